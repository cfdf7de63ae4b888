// Writing a measuring report into a text window's box: pieces appended at
// the end with the character format in force (font, size, standard colour,
// bold, underline). CR LF and a lone CR of the string table's texts become
// one line break, as the rich-text box showed them.
#pragma once

#include <QString>
#include <QTextCharFormat>

class QTextEdit;

namespace analysis {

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

}  // namespace analysis
