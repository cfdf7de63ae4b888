// Writes formatted reports into a text window's box: each piece of text is
// inserted at the end in the format set before it (font, size, colour, bold,
// underline, tab stops). A CR LF, a lone LF or a lone CR is one line break,
// so positions in the box count one character per break. The box stays
// unmodified: only the user's own typing makes closing it ask to save.
#pragma once

#include <QString>
#include <QTextCharFormat>

#include <vector>

class QTextEdit;

namespace analysis {

class ReportWriter {
public:
    explicit ReportWriter(QTextEdit* box);

    // Empties the box; the formats set stay.
    void clear();
    // A face of the original ("Courier" draws with its monospace twin) and
    // its size in points.
    void setFont(const QString& face, double points);
    // One of the 16 standard colours.
    void setColour(int standardColour);
    void setBold(bool on);
    void setUnderline(bool on);
    // Tab stops for this line and the following ones, in widths of a
    // character of the current font from the line's start.
    void setTabStops(const std::vector<double>& columns);
    void insert(const QString& text);

private:
    QTextEdit* box_;
    QTextCharFormat format_;
    std::vector<double> tabColumns_;
    void applyTabs();
};

}  // namespace analysis
