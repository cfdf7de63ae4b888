// The running program as the original runtime's App object described it:
// its version (from the build), its help file and its command line.
#pragma once

#include <QString>
#include <QStringList>

namespace vb::App {

// The build's version: the project version's three parts.
int Major();
int Minor();
int Revision();
// "Major.Minor.Revision", as the about box and the start window show it.
QString VersionText();

// The maker's web host for the update page, a build setting; empty when the
// build names none.
QString UpdateHost();

// The help file that F1 opens; set at start-up.
QString HelpFile();
void setHelpFile(const QString& path);

// The program's command-line arguments after its own name, as the shell
// split them. The programs set them at start; tests set their own.
QStringList arguments();
void setArguments(const QStringList& arguments);

}  // namespace vb::App
