/*
 * Writes a report on the map into a text window: its size in pixels, millimetres and scale units,
 * then a table of its entries by kind and visibility. Show_Uebersicht opens the window, settles
 * the scale factor and the map size, and then walks the entry table, passing the rows to
 * countOverviewRow. The counts go to a local writer that clears the text and builds it from the
 * start, so it can run again when fitting the window has changed the entry table. The map's size
 * is shared through doc::nMapWidth and doc::nMapHeight.
 */
#include "analysis/Overview.h"

#include "analysis/Measuring.h"
#include "analysis/ReportText.h"
#include "analysis/ReportWriter.h"
#include "analysis/ScaleEntry.h"
#include "document/CurrentRow.h"
#include "document/EntryDatabase.h"
#include "document/TypCode.h"
#include "exchange/NotePad.h"
#include "exchange/NoteText.h"
#include "mapview/Map.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/FormGeometry.h"

#include <QFile>
#include <QFileInfo>
#include <QTextEdit>

namespace analysis {

namespace {

// P(n): the number with its sign place, right-aligned in 10 characters.
QString P(long long n)
{
    // A longer number is not cut but pushes the columns after it to the right.
    return vb::Str(n).rightJustified(10, QLatin1Char(' '));
}

QString dashes()
{
    return QString(60, QLatin1Char('-'));
}

double pixelsToMm(double pixels)
{
    // Pixels become twips, 1440 twips make an inch and an inch is 25.4 mm: at 15 twips per pixel,
    // 96 pixels are 1440 twips and so 25.4 mm.
    return pixels * vb::TwipsPerPixelX() / 1440.0 * 25.4;
}

double mmToPixels(double mm)
{
    // The inverse of pixelsToMm: at 15 twips per pixel 100 mm are 377.95 pixels, left unrounded
    // for the caller.
    return mm / 25.4 * 1440.0 / vb::TwipsPerPixelX();
}

}  // namespace

void countOverviewRow(OverviewCounts& c, int typ, const QString& id)
{
    const doc::TypCode t = doc::readTyp(typ);
    const int hidden = t.hidden ? 1 : 0;
    // Stays null for lines, areas and the kinds not counted here, so that the shared counting
    // below is skipped for them.
    int* row = nullptr;
    if (doc::isTextKind(t.kind))
        row = c.texts;
    else if (t.kind == doc::TypBild)
        row = c.pictures;
    else if (doc::isFigureKind(t.kind))
        row = c.figures;
    if (row) {
        // A marked entry counts twice, by its visibility and in column 2: a hidden marked text
        // raises texts[1] and texts[2]. The three columns therefore must not be added up.
        ++row[hidden];
        if (t.marked)
            ++row[2];
        return;
    }
    // Lines and areas have no column of marked ones: a marked one counts as
    // shown. Each counts once, as an area when its ID names one (as the
    // register groups it), else as a line.
    if (doc::isPolyKind(t.kind)) {
        if (id.contains(QLatin1String("Flaeche")))
            ++c.areas[hidden];
        else
            ++c.lines[hidden];
    }
}

void Show_Uebersicht()
{
    Store_TypingBeforeReport();
    // Counting walks the shared record set to its end; the guard restores the current row on every
    // way out.
    doc::CurrentRowGuard keepCurrentRow;
    forms::Map& m = *::Map;
    vb::Steps step(0, ui::vbOKCancel + ui::vbInformation);
    step.withTitle(vb::LoadResString(339)).withText([](const vb::VbError& e) {
        return vb::Str(static_cast<long long>(e.number())) + QLatin1Char('\r') + e.description();
    });
    // A failed opening that is answered with OK still leaves this null, so both the step's result
    // and the pointer are tested.
    forms::frmNotePad* window = nullptr;
    if (!step([&] {
            window = exchange::Open_ReportWindow(reportFile(QStringLiteral("OverView.inf")));
        }) ||
        !window)
        return;
    float f = 0;
    // f is the length of one map pixel: in scale units with a scale set, otherwise in printed
    // millimetres. Check_Massstab runs before the scale is read.
    step([&] {
        Check_Massstab();
        f = m.Masstab ? m.MASS : float(printedMmPerMapPixel());
    });
    double widthMm = 0, heightMm = 0;
    step([&] {
        doc::nMapHeight = m.MapClip[0].Height();
        doc::nMapWidth = m.MapClip[0].Width();
        widthMm = pixelsToMm(doc::nMapWidth);
        heightMm = pixelsToMm(doc::nMapHeight);
    });
    ReportWriter w(window->Text1->richText());
    step([&] { ui::setWindowState(window, ui::vbMaximized); });
    const QString crlf = QStringLiteral("\r\n");
    const QString lf = QStringLiteral("\n");
    const QString tab = QStringLiteral("\t");
    const bool scale = m.Masstab;
    auto res = [](int n) { return vb::LoadResString(n); };
    // Two stops between 11 and 12 characters let the rows whose label ends
    // at 10 or 11 characters with three tabs meet those with one tab at 20.
    const std::vector<double> stops = {11.5, 12, 20, 33, 43, 53, 63, 73, 83, 93};

    // The whole text for these counts; false when a step before the table
    // of counts was cancelled.
    const auto write = [&](const OverviewCounts& c) -> bool {
        // Clearing first lets a second call replace the text instead of adding to it.
        step([&] {
            w.clear();
            w.setColour(9);
            w.setFont(QStringLiteral("Courier"), 10);
        });
        if (!step([&] {
                w.setBold(true);
                w.setUnderline(true);
                w.insert(res(340) + lf);
            }))
            return false;
        if (!step([&] {
                w.setTabStops(stops);
                w.setBold(false);
                w.setUnderline(false);
                w.insert(lf + m.windowTitle());
            }))
            return false;
        if (!step([&] { w.insert(tab + lf + dashes()); }) || !step([&] { w.insert(crlf + crlf + res(341)); }))
            return false;
        if (!step([&] {
                w.setColour(0);
                w.insert(res(312) + QStringLiteral("  Pixel") + tab + QStringLiteral("   mm  ") + tab +
                         m.MASSEINHT);
            }))
            return false;
        // With f = 0.5 a width of 600 pixels shows 300 in the last column. Both size rows fill
        // that column even without a scale, unlike the three conversion rows after them.
        if (!step([&] {
                w.insert(crlf + res(342) + res(344) + P(doc::nMapWidth) + Format_Zahl(widthMm) +
                         Format_Zahl(double(doc::nMapWidth) * f));
            }))
            return false;
        if (!step([&] {
                w.insert(crlf + res(343) + res(344) + P(doc::nMapHeight) + Format_Zahl(heightMm) +
                         Format_Zahl(double(doc::nMapHeight) * f));
            }))
            return false;
        if (!step([&] {
                w.insert(crlf + res(353) + P(100) + Format_Zahl(pixelsToMm(100)) +
                         (scale ? Format_Zahl(100.0 * f) : QString()));
            }))
            return false;
        if (!step([&] {
                // The last column uses the rounded count, so it belongs to the whole pixels
                // printed beside it.
                const int n = vb::CInt(mmToPixels(100));
                w.insert(crlf + res(354) + P(n) + Format_Zahl(100) + (scale ? Format_Zahl(double(n) * f) : QString()));
            }))
            return false;
        if (!step([&] {
                // q is the number of pixels that make 100 units. At f = 0.3 it is 333.33: the
                // millimetres use that value, but the last column uses the rounded 333 and shows
                // 99.9.
                const float q = 100.0f / f;
                const int n = vb::CInt(double(q));
                w.insert(crlf + res(355) + m.MASSEINHT.trimmed() + QStringLiteral("    =") + tab + tab + tab + P(n) +
                         Format_Zahl(pixelsToMm(q)) + (scale ? Format_Zahl(double(n) * f) : QString()));
            }))
            return false;
        if (!step([&] { w.insert(tab + lf + dashes()); }))
            return false;
        if (!scale && !step([&] { w.insert(lf + res(310) + tab + lf + dashes()); }))
            return false;

        const QString none = QStringLiteral("         -");
        // The marked total leaves out lines and areas, which have no such count.
        const QString rows[] = {
            lf + crlf + QStringLiteral("Anzahl der") + tab + tab + tab + res(347),
            crlf + res(348) + P(c.texts[0]) + P(c.texts[1]) + P(c.texts[2]),
            crlf + res(349) + P(c.pictures[0]) + P(c.pictures[1]) + P(c.pictures[2]),
            crlf + res(608) + P(c.figures[0]) + P(c.figures[1]) + P(c.figures[2]),
            crlf + res(351) + P(c.lines[0]) + P(c.lines[1]) + none,
            crlf + res(350) + P(c.areas[0]) + P(c.areas[1]) + none,
            crlf + res(352) + P(c.texts[0] + c.pictures[0] + c.figures[0] + c.lines[0] + c.areas[0]) +
                P(c.texts[1] + c.pictures[1] + c.figures[1] + c.lines[1] + c.areas[1]) +
                P(c.texts[2] + c.pictures[2] + c.figures[2]),
            tab + lf + dashes(),
        };
        // A cancel inside the table stops the rows but still returns true, so the caller goes on
        // to fit the window.
        for (const QString& row : rows)
            if (!step([&] { w.insert(row); }))
                break;
        return true;
    };

    const auto countEntries = [&] {
        OverviewCounts c;
        // The walk is one step: a failing row ends it, and the counts reached so far are returned.
        step([&] {
            dao::Recordset& rs = doc::rsMapData;
            rs.MoveFirst();
            if (!rs.Eof())
                rs.MoveNext();  // the map's header row
            while (!rs.Eof()) {
                // A null ID becomes an empty text, so a row of a line or area kind without an ID
                // counts as a line.
                const QVariant id = rs.Fields("ID").Value();
                countOverviewRow(c, rs.Fields("Typ").Value().toInt(), id.isNull() ? QString() : id.toString());
                rs.MoveNext();
            }
        });
        return c;
    };
    const OverviewCounts counted = countEntries();
    if (!write(counted))
        return;
    // Fitting the windows around the report redraws the map, whose questions
    // about damaged entries may delete rows: the figures shown are those of
    // the table the command leaves. The columns keep their width.
    exchange::fitMaximisedReportWindow(window);
    // The recount comes first, and the window must still be among the open text windows before
    // write touches it again.
    if (const OverviewCounts now = countEntries(); now != counted && exchange::textWindows().contains(window))
        write(now);
}

}  // namespace analysis
