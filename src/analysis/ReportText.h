// Writing a measuring report into a text window's box: pieces appended at
// the end with the character format in force (font, size, standard colour,
// bold, underline). CR LF and a lone CR of the string table's texts become
// one line break, as the rich-text box showed them. The box stays
// unmodified: only the user's own typing makes closing it ask to save.
#pragma once

#include <QString>
#include <QTextCharFormat>
#include <QVariant>

#include <cstdint>

class QTextEdit;

namespace sheet {
struct Cell;
class Worksheet;
}  // namespace sheet

namespace vb {
class Steps;
}

namespace analysis {

// The string-table title of the statistics reports' messages.
inline constexpr int kStatisticsTitle = 338;

class ReportText {
public:
    explicit ReportText(QTextEdit* box);
    void font(const QString& face, double size);
    // Standard colour 0 to 15 (error 5 outside).
    void colour(int standardIndex);
    void bold(bool on);
    void underline(bool on);
    void put(const QString& text);

private:
    QTextEdit* box_;
    QTextCharFormat format_;
};

// The report file in the folder of the map's entry database; made empty
// when missing, an existing one is left as it is.
QString reportFile(const QString& name);

// Rules of the report texts: a tab, a line feed and 60 "-" or "=".
QString dashRule();
QString equalsRule();

// The reports' failure box: Str(number), CR and the description under the
// string-table title; OK goes on with the next step, Cancel leaves.
vb::Steps reportSteps(int titleString);

// A stored whole number the reports need: Null or empty is error 94, a text
// error 13.
int wholeValue(const QVariant& value);

// Standard colour 0 to 15 as plain RGB (0xRRGGBB) for the sheets; error 5
// outside.
std::uint32_t sheetColour(int standardIndex);

// The frame colour index of the sheets: RA from 0 to 15, else HG (a hidden
// frame or a composite code); left in entries::nRA.
int frameIndex(int ra, int hg);

// The report's sheet of that name in the result workbook (Add_Worksheet).
sheet::Worksheet* openReportSheet(const QString& name);
// A cell of the report's sheet; error 91 when no sheet could be opened.
sheet::Cell& reportCell(sheet::Worksheet* ws, int row, int column);

}  // namespace analysis
