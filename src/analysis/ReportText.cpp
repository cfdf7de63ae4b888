/*
 * Appends formatted text to a text box and gives the statistics reports their shared helpers. The
 * setters of ReportText change only format_, and put inserts with whatever format_ holds at that
 * moment, so a setter must run before the text it is meant for. The free functions turn stored
 * values, colours and sheets into what a report needs and pass bad input on as a VbError.
 * openReportSheet and reportCell work together: the first may hand over a null sheet, the second
 * turns it into error 91.
 */
#include "analysis/ReportText.h"

#include "common/StandardColours.h"
#include "document/EntryDatabase.h"
#include "entries/EntryAttributes.h"
#include "exchange/ResultWorkbook.h"
#include "platform/sheet/Workbook.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/SurfaceTypes.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/VbError.h"

#include <QFile>
#include <QFileInfo>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace analysis {

ReportText::ReportText(QTextEdit* box) : box_(box) {}

void ReportText::font(const QString& face, double size)
{
    format_.setFontFamilies({gdi::drawingFamily(face)});
    format_.setFontPointSize(size);
}

void ReportText::colour(int standardIndex)
{
    format_.setForeground(gdi::toQColor(common::standardColour(standardIndex)));
}

void ReportText::bold(bool on)
{
    format_.setFontWeight(on ? QFont::Bold : QFont::Normal);
}

void ReportText::underline(bool on)
{
    format_.setFontUnderline(on);
}

void ReportText::put(const QString& text)
{
    if (!box_)
        return;
    QString shown = text;
    // CR LF goes first: replacing lone CRs first would turn each CR LF into two line breaks.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QTextCursor cursor(box_->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(shown, format_);
    // The report is the program's text, not a change of the user's.
    box_->document()->setModified(false);
}

QString reportFile(const QString& name)
{
    const QString path = QFileInfo(doc::strMdbPath).absolutePath() + QLatin1Char('/') + name;
    // Only a missing file is made: a report saved there before keeps its
    // bytes until its window is saved. A link counts as there when the file
    // it names is.
    if (!QFileInfo::exists(path))
        vb::writeFileBytes(path, QByteArray());
    return path;
}

QString dashRule()
{
    return QStringLiteral("\t\n") + QString(60, QLatin1Char('-'));
}

QString equalsRule()
{
    return QStringLiteral("\t\n") + QString(60, QLatin1Char('='));
}

vb::Steps reportSteps(int titleString)
{
    vb::Steps steps(0);
    steps.withTitle(vb::LoadResString(titleString)).withText([](const vb::VbError& e) {
        return vb::Str(static_cast<long long>(e.number())) + QChar(13) + e.description();
    });
    return steps;
}

int wholeValue(const QVariant& value)
{
    // Blank text is sorted out before toInt, which would fail on it as well and give error 13
    // instead of 94.
    if (!value.isValid() || value.isNull() || value.toString().trimmed().isEmpty())
        throw vb::VbError(94, QStringLiteral("Unzulässige Verwendung von Null"));
    bool ok = false;
    const int n = value.toInt(&ok);
    if (!ok)
        throw vb::VbError(13, QStringLiteral("Typen unverträglich"));
    return n;
}

std::uint32_t sheetColour(int standardIndex)
{
    const std::uint32_t c = std::uint32_t(common::standardColour(standardIndex));
    // standardColour keeps red in the low byte, the sheets want it in the high one: the outer
    // bytes swap and green stays. Pure red 0x0000FF becomes 0xFF0000.
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

int frameIndex(int ra, int hg)
{
    // RA 5 gives 5; RA -5 or 105 gives HG, taken as it is.
    entries::nRA = short(ra >= 0 && ra <= 15 ? ra : hg);
    return entries::nRA;
}

sheet::Worksheet* openReportSheet(const QString& name)
{
    exchange::Add_Worksheet(name);
    return exchange::objWorksheet;
}

sheet::Cell& reportCell(sheet::Worksheet* ws, int row, int column)
{
    if (!ws)
        throw vb::VbError(91, QStringLiteral("Objektvariable oder With-Blockvariable nicht festgelegt"));
    return ws->cell(row, column);
}

}  // namespace analysis
