// The numbered string table: long user messages are loaded by number.
// Each program has its own table (one number can hold different texts in the
// two), compiled in as a Qt resource: number, tab, text, one entry a line.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

namespace vb {

enum class StringTable {
    Velkor,  // ":/strings.tsv"
    Tiklon,  // ":/strings-tiklon.tsv"
};

// Chooses the table of the running program (the calibration tool chooses its
// own at start); the main program's is the default.
void setStringTable(StringTable table);
StringTable stringTable();

// The text of entry n of the chosen table; an unknown number is error 326.
QString LoadResString(int n);

// Reads the table format: "number<TAB>text" lines; in the text "\n" is a line
// feed, "\t" a tab and "\\" a backslash, any other backslash stands for itself.
// Empty lines and lines starting with "#" are skipped. Malformed lines and
// repeated numbers are reported in problems (when given) and left out.
QHash<int, QString> parseStringTable(const QByteArray& data, QStringList* problems = nullptr);

}  // namespace vb
