// The help menu's commands and the ways into the help: pages, the settings
// manual, the update information.
#pragma once

#include <QString>

// Shows a page of the program's help ("Poly_Chge.htm#PolyFill"), or its
// start page when the page is empty. What a missing page shows is the help
// window's business.
void Show_Hilfe(const QString& sPage);

// Opens the settings manual "Velkor-Einstellungen.pdf" of the program folder
// in the desktop's program for it; a missing folder or file or a refused
// hand-over is reported, titled "Fehler".
void Show_Einstellungen();

namespace mainwindow {

// What the update information names. The defaults are the running
// program's own: the updater and the calibration tool beside it, the help's
// start page, the update page of the build's web host.
struct UpdateFiles {
    QString updater;
    QString program;
    QString tool;
    QString helpStart;
    QString report;  // Version.txt in the program folder
    QString page;  // the update page; empty when the build names no host
};
UpdateFiles runningUpdateFiles();

// The update page, "<host>/Velkor/Neues.html"; empty without a host.
QString updatePageAddress();

// "&Update": starts the updater; when it cannot start, shows the installed
// versions in a text window, sends the user to the update page and writes
// them to Version.txt.
void mnuUpdate_Click(const UpdateFiles& files = runningUpdateFiles());

}  // namespace mainwindow
