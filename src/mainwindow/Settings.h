// The main program's settings file "Velkor.ini" in the program folder:
// Windows-1252 text, one setting per line, each recognised by a key
// anywhere in the line ("TLB:", "Tipps:", "DGS:", "FL:", "MPG:").
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace mainwindow {

// Program folder + "/Velkor.ini", and the copy that Set_Ini writes first.
QString iniPath();
QString iniTempPath();

// What the start-up read takes from the file's lines. A setting the lines do
// not hold (or hold damaged) stays unset.
struct IniSettings {
    std::optional<int> toolbarAlign;  // 1 top, 2 bottom, 3 left, 4 right
    std::optional<bool> showTipps;
    std::optional<qint16> digiSlider;
    bool hasFlTemplate = false;  // an area template line is present
};

// Reads the lines in order; a later line overrides an earlier one.
IniSettings parseIni(const QStringList& lines);

// The start-up read: ShowTipps becomes true, then the file's settings go into
// frmMDI (toolbar position, tips, digitising tolerance, and mnuFlTemplateGet
// enabled only when an area template is present). A file that cannot be read
// raises its VbError (53 when missing) and changes nothing else.
void Read_Ini();

// Writes one setting. The argument is the whole line ("TLB: vbAlignLeft",
// "DGS:  25", "FL: ..."), or for the tips the value alone ("TippsYes").
// Every line holding the key is replaced, or the line is appended ("FL:"
// after a "Templates:" line); all other lines keep their bytes. The file is
// rewritten through "Velkor.temp" and an atomic rename. When it cannot be
// written, a message says so, the old file stays whole, and false comes back.
bool Set_Ini(const QString& line);

// The file's lines as they stand; a missing file has none (other read
// failures raise their VbError).
QStringList iniLines();

// The lines with every line holding "MPG:" dropped and one "MPG: " line per
// entry standing where the first dropped line stood (at the end when there
// was none); every other line keeps its place.
QStringList withPaintPrograms(const QStringList& lines, const QStringList& entries);

// The same for the lines of any key ("MPG:", "SNZ:"): one line per entry.
QStringList withKeyedLines(const QStringList& lines, const QString& key, const QStringList& entries);
void Set_IniLines(const QString& key, const QStringList& entries);

// Rewrites the paint-program lines of the file the way Set_Ini rewrites a
// setting; a missing file is created with them alone. Raises the VbError of
// a failed write, and the old file stays whole.
void Set_IniPaintPrograms(const QStringList& entries);

}  // namespace mainwindow
