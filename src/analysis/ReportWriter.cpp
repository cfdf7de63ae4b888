/*
 * Builds a formatted report at the end of a text box, one insert at a time. The font, colour, bold
 * and underline setters change format_, which insert applies to its own text, so they affect later
 * text alone. Tab stops belong to the paragraph instead: applyTabs writes them into the last one
 * at once, and insert copies them to each paragraph it opens. box_ must point to a live box for as
 * long as the writer is used.
 */
#include "analysis/ReportWriter.h"

#include "common/StandardColours.h"
#include "platform/gdi/Fonts.h"

#include <QFontMetricsF>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextOption>

namespace analysis {

ReportWriter::ReportWriter(QTextEdit* box) : box_(box)
{
    format_.setForeground(Qt::black);
}

void ReportWriter::clear()
{
    box_->clear();
    box_->document()->setModified(false);
}

void ReportWriter::setFont(const QString& face, double points)
{
    QFont font(gdi::drawingFamily(face));
    font.setPointSizeF(points);
    if (face.startsWith(QLatin1String("Courier"), Qt::CaseInsensitive))
        font.setStyleHint(QFont::Monospace);
    // FontPropertiesAll overwrites weight and underline too, so both are copied from format_
    // first; otherwise a change of font would end bold text.
    font.setBold(format_.fontWeight() >= QFont::Bold);
    font.setUnderline(format_.fontUnderline());
    format_.setFont(font, QTextCharFormat::FontPropertiesAll);
    // Stops are counted in widths of "0", so a new font moves them: column 10 lies at 80 when the
    // digit is 8 wide, at 100 when it is 10 wide.
    if (!tabColumns_.empty())
        applyTabs();
}

void ReportWriter::setColour(int standardColour)
{
    const std::int32_t c = common::standardColour(standardColour);
    format_.setForeground(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
}

void ReportWriter::setBold(bool on)
{
    format_.setFontWeight(on ? QFont::Bold : QFont::Normal);
}

void ReportWriter::setUnderline(bool on)
{
    format_.setFontUnderline(on);
}

void ReportWriter::setTabStops(const std::vector<double>& columns)
{
    tabColumns_ = columns;
    applyTabs();
}

void ReportWriter::applyTabs()
{
    const qreal width = QFontMetricsF(format_.font(), box_).horizontalAdvance(QLatin1Char('0'));
    QList<QTextOption::Tab> tabs;
    for (double column : tabColumns_)
        tabs.append(QTextOption::Tab(column * width, QTextOption::LeftTab));
    QTextCursor cursor(box_->document());
    cursor.movePosition(QTextCursor::End);
    QTextBlockFormat block = cursor.blockFormat();
    block.setTabPositions(tabs);
    cursor.setBlockFormat(block);
    box_->document()->setModified(false);
}

void ReportWriter::insert(const QString& text)
{
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QTextCursor cursor(box_->document());
    cursor.movePosition(QTextCursor::End);
    const QStringList pieces = normal.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // "a", LF, "b", LF splits into "a", "b" and an empty piece: two new paragraphs, the last
        // left empty for the next insert.
        if (i > 0)
            cursor.insertBlock(cursor.blockFormat(), format_);
        if (!pieces[i].isEmpty())
            cursor.insertText(pieces[i], format_);
    }
    box_->setTextCursor(cursor);
    // The report is the program's text, not a change of the user's.
    box_->document()->setModified(false);
}

}  // namespace analysis
