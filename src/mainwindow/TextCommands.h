// The commands of the main window's menu "&Daten" on the text windows: new,
// open, close, save, the edit commands, the search and the recent text files.
#pragma once

namespace forms {
class frmMDI;
}

namespace mainwindow {

// "Speichern &unter": saves the active text window's text under a name the
// save dialog gives and records it among the recent text files. An empty
// text shows no dialog.
void mnuFSaveAs_Click();
// "&Drucken": the current text window's whole text on the program's printer,
// after the printer dialog (a selection only presets its choice), an empty
// line first; a line that does not fit starts the next page.
void mnuPrintTxt_Click();
// "&Löschen": the active entry with the map window active (after its
// question), the selection with a text window active.
void mnuEDelete_Click();

// Connects the items of "&Daten" to their commands.
void connectTextCommands(forms::frmMDI& main);

}  // namespace mainwindow
