// The menu commands of the line and area reports: "&Linien" ->Textdatei and
// -> EXCEL, "&Flächen" ->&Textdatei, and "EXCEL &Kataster" of "&Tabelle".
#pragma once

namespace forms {
class frmMDI;
}

namespace mainwindow {

void connectLineAreaReports(forms::frmMDI& main);

}  // namespace mainwindow
