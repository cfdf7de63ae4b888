// The exchange file of the sibling program "Kolvani" (".kvx"): the export of
// every entry of the open map and the import of such a file's entries.
//
// A known limit of the format: a text of kind 3 and the north arrow (12) are
// both written "12"; a north arrow comes back as a text.
#pragma once

#include <QString>
#include <QStringList>

namespace exchange {

// The sibling program's colour number of a palette index 0..15; any other
// value as its plain number.
QString KolvColor(int index);

// An entry text in the file's one-line form: a text with CR becomes
// "<HTML>" + its pieces (blanks trimmed) joined by "<BR>" + "</HTML>".
QString getEintrag(const QString& text);

// The inverse of getEintrag for the import: a text "<HTML>...</HTML>" without
// its tags, each "<BR>" (with the line feed after it) a CR LF; any other
// text unchanged.
QString kolvText(const QString& text);

// The line-end code of a line's ID ("Linie3 - P0110L005B003" gives
// "PAEf>L050B015"); "-" without a suffix.
QString kolvLineEndCode(const QString& id);
// The ID suffix of a line-end code, its inverse; "" for "-" or "".
QString kolvLineEndSuffix(const QString& code);

// A font code in the file's form: "-T" taken out (transparent set), the
// rotation after "<" negated and written with three digits at least.
QString kolvFontCode(const QString& schrift, bool& transparent);

// The entry type of a type code of the file (the inverse of the export's
// table); a negative code keeps its sign.
int kolvEntryType(int code);

// The 13 fields of an entry line, or an empty list for any other line. A ";"
// inside the text: with more fields than the export writes, field 1 stays,
// fields 3 to 13 are counted back from the final ";" and the rest is field 2.
QStringList kolvFields(const QString& line);

// The commands of the main window's "-> Kolvani-Datei *.kvx" and
// "Kolvani Overlay-Datei *.kvx".
void Export_Kolv();
void Import_Kolv();
// The save and open dialogs: the chosen path, "" when cancelled.
QString Get_Kolv_ExportName();
QString Get_Kolv_ImportName();

namespace detail {
// The save (export) or open (import) dialog with its questions: an existing
// file before an export, a missing one before an import.
QString askKolvFile(bool forExport);
}  // namespace detail

}  // namespace exchange
