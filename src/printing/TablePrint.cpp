/*
 * Prints the table window's recordset as a landscape document, laid out in points. One pass over
 * the rows measures the texts, then the columns are split into bands by page width, and each band
 * reads the recordset again from its first row. The surface's CurrentX and CurrentY carry the
 * position from cell to cell, row to row and band to band. Because the passes move the recordset's
 * cursor, the current record and the grid's index are noted beforehand and set back at the end.
 * Orientation, document start, font and scale mode have to be settled in that order before any
 * text is measured.
 */
#include "printing/TablePrint.h"

#include "document/CurrentRow.h"
#include "document/EntryDatabase.h"
#include "mapview/Map.h"
#include "platform/dao/Fields.h"
#include "platform/dao/Recordset.h"
#include "platform/gdi/Surface.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/UiHost.h"
#include "printing/PrintPreview.h"
#include "printing/Printer.h"
#include "table/Tbl.h"

#include <QDateTime>
#include <QFile>
#include <QPrinter>
#include <QTableView>

#include <cmath>
#include <vector>

namespace printing {

namespace {

constexpr double kGap = 10;  // points between columns

// Both the measuring pass and the printing pass take their text from here, so a column's width
// matches what is later printed in it. A null or invalid value gives an empty string.
QString cellText(const dao::Field& field)
{
    const QVariant v = field.Value();
    if (!v.isValid() || v.isNull())
        return {};
    if (field.Type() == dao::dbInteger)
        return QString::number(v.toInt());
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("Wahr") : QStringLiteral("Falsch");
    case QMetaType::Double:
    case QMetaType::Float:
        return vb::CStr(v.toDouble()).trimmed();
    case QMetaType::QDateTime:
        return QLocale().toString(v.toDateTime(), QLocale::ShortFormat);
    case QMetaType::QDate:
        return QLocale().toString(v.toDate(), QLocale::ShortFormat);
    default:
        break;
    }
    // A cell prints on its row's one line: a multi-line text's breaks (CR LF,
    // LF or CR) become blanks, or its further lines would land at the page's
    // left edge over the rows below.
    QString text = v.toString();
    // The pair goes first so that it becomes one blank: "A", CR LF, "B" prints as "A B". Replacing
    // the single characters first would leave two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

// The text output's own page overflow: a line that would pass the
// printable bottom begins a new page at its top.
void lineBreak(gdi::Surface& s, double lineHeight)
{
    // The test takes the bottom of the new line, not its top. With a line height of 10 and a page
    // of 560, a row at 540 is followed by one at 550, which ends exactly at 560 and stays; from
    // 541 a new page begins.
    const double next = s.CurrentY() + lineHeight;
    if (next + lineHeight > s.ScaleHeight()) {
        Printer.NewPage();
        s.setCurrentY(0);
    } else {
        s.setCurrentY(next);
    }
    s.setCurrentX(0);
}

// The printer refused the job; after the document was sent, a PDF output
// must also have its file.
bool printerFailed(bool sent)
{
    QPrinter& device = Printer.device();
    if (device.printerState() == QPrinter::Error || device.printerState() == QPrinter::Aborted)
        return true;
    // The file can only be expected once the document was sent, so the check before printing
    // passes false and looks at the printer's state alone.
    return sent && device.outputFormat() == QPrinter::PdfFormat && !QFile::exists(device.outputFileName());
}

void reportFailure()
{
    vb::MsgBox(QStringLiteral("Die Tabelle konnte nicht gedruckt werden.") + QChar(10) +
                   QStringLiteral("Der Drucker hat das Dokument nicht angenommen: ") + Printer.DeviceName(),
               ui::vbExclamation, vb::LoadResString(457));
}

}  // namespace

void Tabelle_Drucken()
{
    // Lives until the function ends, so its destructor also runs on the early returns below.
    doc::CurrentRowGuard keepCurrentRow;
    const QString message = vb::LoadResString(456);
    const int answer = vb::MsgBox(message, ui::vbYesNo + ui::vbQuestion, vb::LoadResString(457));
    if (answer != ui::vbYes || !::Tbl.loaded())
        return;
    // No print dialog names the file here: the last PDF stays as it is.
    if (!choosePdfFile(vb::LoadResString(457), QStringLiteral("Tabelle")))
        return;
    forms::Tbl& tbl = *::Tbl;
    dao::Recordset rs = tbl.Data1->recordset();
    const bool mapOpen = ::Map.loaded();
    // Noted before the measuring and printing passes move the cursor; the end of the function goes
    // back to this bookmark.
    vb::ignoreErrors([&] {
        if (mapOpen)
            ::Map->Lesezeichen = rs.Bookmark();
    });
    const QModelIndex gridRow = tbl.DBGrid1->view()->currentIndex();
    doc::rsMapData = rs;
    const int count = rs.FieldCount();
    // The lower bound keeps a negative field count from turning into a huge vector size.
    std::vector<double> width(size_t(std::max(count, 0)), 0.0);
    std::vector<double> colX(width.size(), 0.0);
    // A column whose visibility cannot be read keeps this default and is printed.
    std::vector<bool> visible(width.size(), true);
    for (int i = 0; i < count; ++i)
        vb::ignoreErrors([&] { visible[size_t(i)] = tbl.DBGrid1->columnVisible(i); });

    // Set before surface() is called, since that begins the document and the first page must
    // already be landscape.
    vb::ignoreErrors([&] { Printer.setOrientation(vbPRORLandscape); });
    // Opening the surface begins the document; a file the writer refuses
    // is said, and nothing is printed.
    gdi::Surface* opened = nullptr;
    if (const auto refused = vb::attempt([&] { opened = &Printer.surface(); })) {
        vb::MsgBox(QStringLiteral("Die Tabelle konnte nicht gedruckt werden.") + QChar(10) + refused->description(),
                   ui::vbExclamation, vb::LoadResString(457));
        return;
    }
    gdi::Surface& s = *opened;
    // Asked before any output; the document already begun is dropped with KillDoc, so nothing half
    // done is left to send.
    if (printerFailed(false)) {
        Printer.KillDoc();
        reportFailure();
        return;
    }
    // Font and scale mode come before every TextWidth, TextHeight and ScaleWidth below, which
    // would otherwise measure in another font or unit.
    vb::ignoreErrors([&] {
        s.setFontName(QStringLiteral("Arial"));
        s.setFontSize(8);
        s.setScaleMode(gdi::ScaleMode::Points);
        s.setForeColor(gdi::vbRGB(0, 0, 0));
        rs.MoveFirst();
    });
    s.setCurrentY(50);
    // The heading's width is the least a column gets; the pass over the rows can only widen it.
    for (int i = 0; i < count; ++i)
        vb::ignoreErrors([&] { width[size_t(i)] = s.TextWidth(rs.Fields(i).Name()); });
    // The inner ignoreErrors loses a single cell, while an error in moving through the recordset
    // ends the whole pass and keeps the widths found so far.
    vb::ignoreErrors([&] {
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            for (int i = 0; i < count; ++i) {
                if (!visible[size_t(i)])
                    continue;
                vb::ignoreErrors([&] {
                    // Rounded to whole points, so 41.4 counts as 41. The text may then exceed its
                    // column by up to half a point, which the gap between columns takes up.
                    const double w = std::nearbyint(s.TextWidth(cellText(rs.Fields(i))));
                    if (w > width[size_t(i)])
                        width[size_t(i)] = w;
                });
            }
    });
    const double pageWidth = s.ScaleWidth();
    const double lineHeight = s.TextHeight(QStringLiteral("A"));
    int first = 0;
    while (first < count) {
        // A band holds at least its first column, however wide that is, so each turn moves on and
        // the loop ends.
        int last = first;
        colX[size_t(first)] = 0;
        while (last + 1 < count) {
            const double x = colX[size_t(last)] + width[size_t(last)] + kGap;
            if (x > pageWidth)
                break;
            colX[size_t(last + 1)] = x;
            ++last;
        }
        // Stays 0 when the band has no visible column; otherwise it ends up behind the last
        // heading printed, and the rule is drawn that far.
        double headerEnd = 0;
        for (int i = first; i <= last; ++i) {
            if (!visible[size_t(i)])
                continue;
            vb::ignoreErrors([&] {
                s.setCurrentX(colX[size_t(i)]);
                s.Print(rs.Fields(i).Name(), false);
                headerEnd = s.CurrentX();
            });
        }
        // With the current position at 50 and a line height of 10, the rule lies at 62 and the
        // position moves on to 74; the lineBreak before the first row then puts that row at 84.
        const double lineY = s.CurrentY() + lineHeight + 2;
        s.setCurrentX(0);
        s.Line(0, lineY, headerEnd, lineY, gdi::vbRGB(0, 0, 0));
        s.setCurrentX(0);
        s.setCurrentY(lineY + lineHeight + 2);
        vb::ignoreErrors([&] {
            for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
                lineBreak(s, lineHeight);
                // Kept for the whole row, as each cell sets its own position again and a failed
                // cell must not shift the ones after it.
                const double y = s.CurrentY();
                for (int i = first; i <= last; ++i) {
                    if (!visible[size_t(i)])
                        continue;
                    vb::ignoreErrors([&] {
                        const dao::Field f = rs.Fields(i);
                        QString text = cellText(f);
                        // Whole numbers are aligned right by blanks in front. In a column of 40, a
                        // text 12 wide with blanks of 2.2 gets 13 of them and ends at 40.6, less
                        // than one blank past the edge. Empty cells are left out, as they have
                        // nothing to align.
                        if (f.Type() == dao::dbInteger && !text.isEmpty())
                            while (width[size_t(i)] - s.TextWidth(text) > 1)
                                text.prepend(u' ');
                        s.setCurrentX(colX[size_t(i)]);
                        s.setCurrentY(y);
                        s.Print(text, false);
                    });
                }
                // Back to the row's top, so that the next lineBreak advances by exactly one line
                // height.
                s.setCurrentY(y);
            }
        });
        // Leaving before the spacing below keeps the last band from starting another, empty page.
        if (last >= count - 1)
            break;
        first = last + 1;
        lineBreak(s, lineHeight);
        s.setCurrentY(s.CurrentY() + 4 * lineHeight);
    }
    // A PDF not written whole is said with its path; the file named stays as it was.
    if (Printer.finishDocument(vb::LoadResString(457)) && printerFailed(true))
        reportFailure();
    vb::ignoreErrors([&] {
        if (mapOpen && !::Map->Lesezeichen.isEmpty())
            rs.setBookmark(::Map->Lesezeichen);
    });
    // An invalid index means the grid had no current cell, so there is nothing to select again.
    if (gridRow.isValid())
        vb::ignoreErrors([&] { tbl.DBGrid1->view()->setCurrentIndex(gridRow); });
}

}  // namespace printing
