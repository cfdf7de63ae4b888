// The start-up's reading of the command line.
#pragma once

#include <QString>
#include <QStringList>

namespace mainwindow {

// The map path of the command line: the first argument, taken whole (the
// shell has split the arguments and kept quoted blanks), when it contains
// ".bmp" in any letter case; else "". A bare file name lies in the program
// folder; a relative path is taken from startFolder, the folder the program
// was started from.
QString GetCommandLine(const QStringList& arguments, const QString& startFolder);

}  // namespace mainwindow
