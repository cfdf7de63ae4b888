// The ";"-separated files of the CSV import, the postcode outline and the
// CSV export, as pure functions the windows and the fuzz targets share:
// decoding, lines, cells, numbers, the header scan and the outline rules.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace exchange {

// UTF-8 with a byte-order mark (dropped), or UTF-8 that decodes cleanly and
// holds bytes above 127; anything else is Windows-1252.
QString decodeImportText(const QByteArray& bytes);

// The file's lines (CR LF, LF or CR) without those empty or holding only
// blanks, each with its file line number (from 1) and the blank lines left
// out right before it, as they were: inside a text that runs over lines
// they belong to the text.
struct ListedLine {
    QString text;
    int fileLine = 0;
    QStringList blanksBefore{};
    // The file's characters between the previous listed line and this one
    // exactly (line breaks and blank lines): a quoted text is read whole.
    QString gapBefore{};
};
std::vector<ListedLine> listedLines(const QString& text);

// Cells at ";", each trimmed of blanks. A cell that starts with a quote runs
// to its closing quote: it may hold ";" and doubled quotes, the quotes go.
QStringList csvCells(const QString& line);

// The leading decimal number of a text (blanks first skipped, an optional
// sign, a point or, when `comma`, a comma as decimal separator, an optional
// exponent "e"); 0 without one, infinite when too large for a double.
double leadingNumber(const QString& text, bool comma = true);

// What the header scan found.
struct CsvLayout {
    int plainText = 0;  // cell index of the plain text column
    std::array<int, 10> numbered{};  // cell index of text column n (1..9), -1 none
    int lastNumber = 0;  // number of the last numbered text cell read
    int x = 0, y = 0;
    QString type;  // "GEO", "UTM", "GAUSS" or ""
    bool hasEintrag = false, hasX = false, hasY = false;
    int firstData = 0;  // list index of the first data row
    int endData = -1;  // list index after the last data row; -1 the list's end
    // The CSV export's own file: its head names the system, zone and datum;
    // the text is the cell after "Nr", the coordinates the last two cells.
    bool exportForm = false;
    int zone = -1;  // the head's zone, -1 when it names none
    QString datum;  // the head's datum
    // The export's head says that texts holding a separator, a quote, a
    // line break or blanks at an end are quoted; older files quote nothing.
    bool quotedTexts = false;
    CsvLayout() { numbered.fill(-1); }
};

// The export's first line ("Export der Datei: … in eine CSV-Datei.").
inline constexpr char kCsvExportStart[] = "Export der Datei: ";

// Ends the export's first line when a text of the file is quoted: files
// without it are read as they always were, a leading quote being text.
inline constexpr char kCsvQuotedNote[] =
    " Texte mit \";\", Anführungszeichen, Zeilenumbruch oder Leerzeichen am Rand stehen in "
    "Anführungszeichen.";

// The export's cell of an entry text: the text itself, or quoted (quotes
// doubled, everything else kept) when the unquoted form would not read back
// the same. `quoted` is set when it is.
QString csvExportText(const QString& text, bool& quoted);

// Scans the listed lines from the top up to the first with an "#Eintrag"
// cell. A line's last cell only names what the cells before it did not (a
// line without a trailing ";" ends with a header cell). A file the CSV
// export wrote is read by its own head instead.
CsvLayout scanCsvHeader(const std::vector<ListedLine>& lines);

// One data row as its cells give it; `complete` is false when the row has
// fewer cells than its text, X or Y column needs.
struct CsvRow {
    QString text;
    QString xCell, yCell;
    bool complete = true;
    QString fault;  // why an incomplete row cannot be placed, when more is known than its length
};
CsvRow csvRow(const CsvLayout& layout, const QStringList& cells);

// The data row of a listed line: by the layout's columns, or for the
// export's own file cut from the line's end, so that a ";" in a text stays
// in the text.
CsvRow csvRowOf(const CsvLayout& layout, const QString& line);

// The data row that starts at listed line `at` (below `end`) and the index
// after it. The export writes a text with line breaks as it is, so its row
// runs on over the next lines until its cells are complete (a line that
// starts a row of its own, "12 ; …", is never taken in); they are joined
// with CR LF again, the blank lines between them included.
CsvRow csvRowAt(const CsvLayout& layout, const std::vector<ListedLine>& lines, size_t at, size_t end, size_t& next);

// Whether a longitude and latitude can be converted at all (a few hundred
// degrees at most); values beyond would not fit the conversion's floats.
bool plausibleDegrees(double lon, double lat);

// A longitude or latitude cell of a "#GEO" list: decimal degrees ("9,05",
// "-8.25") or degrees, minutes and seconds as the CSV export writes them
// ("-008°15'00,00¨"; a double quote for the seconds mark too). False for any
// other text: its leading digits would name another place.
bool degreeCell(const QString& cell, double& degrees);

// The refusal of such a cell, naming the forms that are read.
QString degreeCellRefusal(const QString& what, const QString& cell);

// --- postcode outline ---

// The conversion of one gazetteer: its line rules, the thinning and the cut
// at the left and top edges. `toPixel` gives the map pixel of a longitude and
// latitude; `mark` is told every kept point.
class PostcodeOutline {
public:
    using ToPixel = std::function<void(float lon, float lat, float& x, float& y)>;
    using Mark = std::function<void(int x, int y)>;
    PostcodeOutline(ToPixel toPixel, Mark mark) : toPixel_(std::move(toPixel)), mark_(std::move(mark)) {}
    // The output lines for one non-empty input line.
    QStringList line(const QString& text);

private:
    void point(const QString& text, QString& xs, QString& ys);
    ToPixel toPixel_;
    Mark mark_;
    int lastX_ = 0, lastY_ = 0;
    bool inside_ = false;
    bool pending_ = false;
    QString pendingLine_;
};

// The outline file's name: the input less its last four characters, then "-out.csv".
QString outlineFileName(const QString& input);

}  // namespace exchange
