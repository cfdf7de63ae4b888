/*
 * Reports which map colours the text entries of the table lie on, as a worksheet. Zuordnung_XL
 * reads the rows once and walks them four times, one section for each kind of entry, writing a
 * line per entry and collecting the counted ones in arrZuord. That list is then sorted by text,
 * its distinct colours become columns, and a summary counts each text per colour. The work runs in
 * steps with a common error text, and step.left() is tested between them to give up the rest.
 * RunEnd tidies up on every way out.
 */
#include "analysis/ColourAssignment.h"

#include "analysis/Measuring.h"
#include "analysis/PopulationWindows.h"
#include "analysis/ReportText.h"
#include "document/CurrentRow.h"
#include "document/EntryDatabase.h"
#include "document/TypCode.h"
#include "entries/Palette.h"
#include "exchange/ResultWorkbook.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/SharedState.h"
#include "platform/runtime/StringTable.h"
#include "platform/sheet/Workbook.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/UiHost.h"
#include "table/Tbl.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <utility>

namespace analysis {

namespace {

using vb::raise;

// Set for the length of a run and cleared by RunEnd. It is needed because the run handles events
// between records, so a click could start a second run inside the first.
bool running = false;

// Registers a callback that clears the flag along with the rest of the shared state.
const bool registered = vb::registerSharedState([] { running = false; });

// Texts are cut or padded with blanks to this width before they are compared, so trailing blanks
// make no difference.
constexpr int kArtWidth = 80;
// The colour value of a reference point outside the base image: no colour
// class has it, and it is not negative (a negative one ends the summary).
constexpr std::int32_t kOutside = 0x1000000;
// These two have red in the high byte, as the sheet takes them. kWhite is compared with colour
// values that have red in the low byte; white is the same in both orders.
constexpr std::uint32_t kBlackRgb = 0x000000;
constexpr std::uint32_t kYellowRgb = 0xFFFF00;
constexpr std::int32_t kWhite = 0xFFFFFF;

// A colour value (red in the low byte) as plain RGB for the sheet.
std::uint32_t rgbOf(std::int32_t colour)
{
    // Swaps the outer bytes and keeps green: 0x332211 becomes 0x112233. Bits above the lower 24
    // are dropped.
    const std::uint32_t c = std::uint32_t(colour) & 0xFFFFFF;
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

std::uint32_t paletteRgb(int index)
{
    return rgbOf(entries::arrPalette(index));
}

bool sameArt(const ZuordEintrag& a, const ZuordEintrag& b)
{
    // The end marker equals only another marker, so a real entry with the text "zusammen" is not
    // merged with it.
    if (a.marker || b.marker)
        return a.marker == b.marker;
    return a.Art.leftJustified(kArtWidth, QLatin1Char(' '), true) ==
           b.Art.leftJustified(kArtWidth, QLatin1Char(' '), true);
}


std::int16_t value16(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        raise(94);
    return vb::CInt(v.toDouble());
}

// The frame colour index of a row's RA.
int frameIndexOf(int ra)
{
    if (ra < 0)
        return 0;
    // Above 15 only the last two digits count, and what is still above 15 falls back to 0: 112
    // gives 12, 120 gives 0, and a negative value gives 0 as well.
    if (ra > 15)
        ra %= 100;
    return ra > 15 ? 0 : ra;
}

// The section a row belongs to (1 normal, 2 marked, 3 inactive, 4 hidden),
// 0 for none.
int sectionOf(const QString& id, int typ)
{
    // The leading "-" decides before Typ is looked at, so an inactive entry is listed in section 3
    // even when it is also marked or hidden. Among the others, hidden goes before marked.
    if (id.startsWith(QLatin1Char('-')))
        return 3;
    const doc::TypCode t = doc::readTyp(typ);
    if (!doc::isTextKind(t.kind))
        return 0;
    return t.hidden ? 4 : t.marked ? 2 : 1;
}

// Indexed by section number. The first two stay empty because the heading of section 1 is part of
// the sheet's header block.
const char* const kHeadings[] = {"", "", " markierte", " nicht aktivierbare", " ausgeblendete (=unsichtbare)"};

// What the run reads of a row, once per run.
struct AssignRow {
    // The fields stay variants, so a null raises its error in the step that uses the value and not
    // while the table is being read.
    QString id;
    QVariant typ, eintrag, xmap, ymap, xline, yline, vg, hg, ra;
};

// Ends a run on every way out: pointers back, the map redrawn, "Ok".
struct RunEnd {
    // Becomes null when the dialog is destroyed during the run, which the destructor tests before
    // touching it.
    QPointer<forms::frmZuord> dialog;
    bool finished = false;
    ~RunEnd()
    {
        // Each action has its own ignoreErrors: an exception leaving a destructor would end the
        // program, and one failure must not keep the later actions from running.
        vb::ignoreErrors([] { ui::setScreenMousePointer(ui::vbDefault); });
        vb::ignoreErrors([] {
            if (::Map.loaded())
                ui::setMousePointer(::Map.get(), ui::vbDefault);
        });
        vb::ignoreErrors([] {
            if (::Map.loaded())
                mapview::Redraw_Map();
        });
        // Only a finished run is written: the sheet of a run cancelled or
        // stopped stays out of the file, so no later report or export of the
        // workbook carries it (the next one reads the file afresh).
        if (finished && exchange::objWorkbook && exchange::objWorksheet)
            if (const auto failure = vb::attempt([] { exchange::objWorkbook->Save(); }))
                vb::MsgBox(failure->description(), ui::vbExclamation,
                           QStringLiteral("Fehler - EXCEL-Arbeitsmappe sichern"));
        exchange::Release_Workbook();
        // Cleared before finishPendingUnload, so that code called from there finds
        // zuordnungRunning() false.
        running = false;
        if (dialog) {
            dialog->cmdOK->setText(QStringLiteral("Ok"));
            dialog->finishPendingUnload();
        }
    }
};

}  // namespace

// Splits leading digits off the text: "13 P.mont." returns 13 and leaves "P.mont." behind, "12"
// returns 12 and leaves an empty text. A text without a leading digit returns 1 and stays as it
// is. Unlike speciesCount, an empty text is an error (5). On an overflow the text is unchanged,
// since it is cut only after the loop.
std::int16_t Is_Zahl(QString& text)
{
    if (text.isEmpty())
        raise(5);
    const QChar first = text.at(0);
    if (first < QLatin1Char('0') || first > QLatin1Char('9'))
        return 1;
    qsizetype n = 0;
    int value = 0;
    while (n < text.size() && text.at(n) >= QLatin1Char('0') && text.at(n) <= QLatin1Char('9')) {
        value = value * 10 + (text.at(n).unicode() - '0');
        // Testing after each digit keeps value within int during the loop and within 16 bits for
        // the cast at the end.
        if (value > 32767)
            raise(6);
        ++n;
    }
    text = text.mid(n).trimmed();
    return std::int16_t(value);
}

bool zuordnungRunning()
{
    return running;
}

void Zuordnung_XL()
{
    Store_TypingBeforeReport();
    doc::CurrentRowGuard keepCurrentRow;
    (void)registered;
    // Returns before RunEnd exists; otherwise the second call would release the workbook and clear
    // the flag of the run still going on.
    if (running)
        return;
    running = true;
    forms::frmZuord* dlgPtr = ::frmZuord.get();
    // From here on a plain return is enough to end the run; the destructor does the tidying.
    RunEnd end{dlgPtr};
    // The dialog can go away while events are handled, so the code below tests this pointer before
    // most uses.
    QPointer<forms::frmZuord> dlg = dlgPtr;
    dao::Recordset& rs = doc::rsMapData;

    // The main window keeps its size and state: the workbook is only
    // written, no spreadsheet program is placed beside it.
    // The dialog with its head line.
    QString head = vb::LoadResString(958) + QLatin1Char('\n') + vb::LoadResString(174) + QLatin1Char('\n');
    QString shownLabel;
    // Sets the label only when its text has changed. progress calls this for each record, but the
    // bar grows by a character only now and then.
    auto showLabel = [&](const QString& text) {
        if (dlg && text != shownLabel) {
            shownLabel = text;
            dlg->Label1->setText(text);
        }
    };
    vb::ignoreErrors([&] {
        dlg->show();
        dlg->raise();
        dlg->setWindowTitle(QStringLiteral("Texteinträge -> Excel"));
    });
    showLabel(head);

    vb::Steps step(0);
    // The text is built when an error occurs. It takes head by reference and so names the phase
    // the run is in at that moment; error 3000 replaces head by a text of its own.
    step.withTitle(vb::LoadResString(446)).withText([&](const vb::VbError& e) {
        showLabel(QStringLiteral("Fehler"));
        if (e.number() == 3000)
            head = vb::LoadResString(966);
        else
            head += QStringLiteral(" Fehler!");
        return vb::Str(static_cast<long long>(e.number())) + QLatin1Char('\n') + e.description() +
               QLatin1Char('\n') + head;
    });
    // Takes a pointer to the member, not the box, so the dialog is tested at each call. Once it is
    // gone, every box reads as not ticked.
    auto ticked = [&dlg](QCheckBox* forms::frmZuord::*box) {
        return dlg && (dlg.data()->*box)->checkState() == Qt::Checked;
    };
    auto stopped = [&dlg] { return !dlg || !dlg->shown(); };

    // 3. Progress.
    int divisor = 1;
    int barLength = 0;
    step([&] {
        // A table of the header row and one entry would divide by 0.
        divisor = std::max(1, rs.RecordCount() - 2);
        // The bar is a string whose length is the full scale. If this step fails, barLength stays
        // 0 and no bar is shown.
        barLength = int(dlg->Fortschr.size());
    });
    auto progress = [&](double done, double of) {
        if (!dlg)
            return;
        // With a bar of 40 characters, 25 of 100 records show 10. A section walks one record more
        // than divisor, but left() stops at the end of the string.
        const int k = vb::CInt(done * barLength / of);
        showLabel(head + dlg->Fortschr.left(std::max(0, k)));
    };

    // 4. The sheet, the pointers, column A.
    sheet::Worksheet* ws = nullptr;
    // Captures ws by reference because the sheet is opened only afterwards.
    auto cell = [&ws](int r, int c) -> sheet::Cell& { return reportCell(ws, r, c); };
    forms::Map* map = ::Map.loaded() ? ::Map.get() : nullptr;
    step([&] { ws = openReportSheet(QStringLiteral("Zuordnung")); });
    // A missing map is reported as error 91. Should the run go on, base below is an empty image
    // and each reference point counts as outside.
    step([&] {
        if (!map)
            raise(91);
        rs.setBookmark(map->Lesezeichen);
    });
    vb::ignoreErrors([&] {
        ui::setScreenMousePointer(ui::vbHourglass);
        if (map)
            ui::setMousePointer(map, ui::vbHourglass);
    });
    step([&] {
        if (ws)
            ws->setColumnWidth(1, 2 * ws->columnWidth(1));
    });

    // 5. The header block.
    step([&] {
        cell(1, 1).alignment = sheet::General;
        cell(1, 1).bold = true;
        cell(1, 1).value = vb::LoadResString(958);
    });
    step([&] { cell(2, 1).value = map ? map->windowTitle() : QString(); });
    step([&] { cell(3, 1).value = ::Tbl.loaded() ? ::Tbl->DBGrid1->Caption() : QString(); });
    step([&] {
        cell(5, 1).alignment = sheet::General;
        cell(5, 1).bold = false;
        cell(5, 1).value = vb::LoadResString(960);
        cell(6, 1).alignment = sheet::General;
        cell(6, 1).value = QStringLiteral("einfache");
        cell(6, 2).alignment = sheet::Left;
        cell(6, 2).value = QStringLiteral("auf dieser");
        cell(6, 3).value = QStringLiteral("gewertet als");
        cell(7, 1).alignment = sheet::General;
        cell(7, 1).value = QStringLiteral("Texteinträge");
        cell(7, 2).alignment = sheet::Left;
        cell(7, 2).value = QStringLiteral("Kartenfarbe:");
        cell(7, 3).alignment = sheet::Centred;
        cell(7, 3).value = QStringLiteral("  Anzahl");
        cell(7, 4).alignment = sheet::Centred;
        cell(7, 4).value = QStringLiteral("Art");
    });
    // The row last written. Code that writes a new line raises it first, so the first entry lands
    // in row 8, below the column headings.
    int row = 7;
    // The counted entries, sorted, with the end marker; used from index 1
    // (element 0 stays empty). They live for this run only.
    std::vector<ZuordEintrag> arrZuord(1);
    bool notCounted = false;

    // The entry table once: the four sections walk these rows.
    std::vector<AssignRow> rows;
    // Copying the rows keeps the section loops off the shared recordset, so its current row may
    // move while events are handled without upsetting the walk.
    step([&] {
        rows.reserve(std::size_t(std::max(0, rs.RecordCount())));
        rs.MoveFirst();
        if (!rs.Eof())
            rs.MoveNext();  // the header row
        for (; !rs.Eof(); rs.MoveNext()) {
            AssignRow r;
            r.id = rs.Fields("ID").Value().toString();
            r.typ = rs.Fields("Typ").Value();
            r.eintrag = rs.Fields("Eintrag").Value();
            r.xmap = rs.Fields("Xmap").Value();
            r.ymap = rs.Fields("Ymap").Value();
            r.xline = rs.Fields("Xline").Value();
            r.yline = rs.Fields("Yline").Value();
            r.vg = rs.Fields("VG").Value();
            r.hg = rs.Fields("HG").Value();
            r.ra = rs.Fields("RA").Value();
            rows.push_back(std::move(r));
        }
    });
    // QImage shares its data by value, so the run keeps this picture even if the map gets another
    // one meanwhile.
    const QImage base = map ? map->MapClip[0].Picture() : QImage();

    // 6., 7. The four sections.
    QCheckBox* forms::frmZuord::*const boxes[] = {nullptr, &forms::frmZuord::chkSichtbar,
                                                  &forms::frmZuord::chkMarkiert, &forms::frmZuord::chkAktivierbar,
                                                  &forms::frmZuord::chkUnsichtbar};
    // Walks all rows once per section, which keeps the table's order within each section. boxes is
    // indexed by the section number, hence its null first element.
    for (int section = 1; section <= 4 && !step.left(); ++section) {
        bool listed = false;
        int counter = 0;
        for (const AssignRow& r : rows) {
            int typ = 0;
            bool inSection = false;
            // If Typ is null this step raises error 94 and inSection stays false, so the row is
            // not listed.
            step([&] {
                typ = value16(r.typ);
                inSection = sectionOf(r.id, typ) == section;
            });
            if (inSection && !step.left()) {
                const bool counted = ticked(boxes[section]);
                int x = 0, y = 0;
                step([&] {
                    const int xl = value16(r.xline), yl = value16(r.yline);
                    // The line point is used as soon as one of its coordinates is at least 1,
                    // otherwise the map position. Xline 0 and Yline 5 give (0, 5); 0 and 0 give
                    // (Xmap, Ymap).
                    if (xl >= 1 || yl >= 1) {
                        x = xl;
                        y = yl;
                    } else {
                        x = value16(r.xmap);
                        y = value16(r.ymap);
                    }
                });
                // The base image's colour, as loaded, under the reference point.
                const bool inside = x >= 0 && y >= 0 && x < base.width() && y < base.height();
                std::int32_t colour = kOutside;
                if (inside) {
                    // Packs the pixel with red in the low byte, the order rgbOf expects: red 200,
                    // green 100, blue 50 give 0x3264C8. The result is at most 0xFFFFFF and so
                    // cannot equal kOutside.
                    const QRgb c = base.pixel(x, y);
                    colour = std::int32_t(qRed(c) | (qGreen(c) << 8) | (qBlue(c) << 16));
                }
                QString text = r.eintrag.isNull() ? QString() : r.eintrag.toString().left(kArtWidth);
                int vg = 0, hg = 0, frame = 0;
                // Raised outside the step, so that an entry whose writing fails still uses up its
                // line and the next one does not overwrite it.
                ++row;
                listed = true;
                step([&] {
                    vg = value16(r.vg);
                    hg = value16(r.hg);
                    frame = frameIndexOf(value16(r.ra));
                    sheet::Cell& a = cell(row, 1);
                    a.fontColour = paletteRgb(vg);
                    a.fill = paletteRgb(hg);
                    a.border = paletteRgb(frame);
                    a.value = text.trimmed();
                });
                step([&] {
                    sheet::Cell& b = cell(row, 2);
                    b.border = kBlackRgb;
                    if (!inside) {
                        b.alignment = sheet::Centred;
                        b.value = QStringLiteral("außerhalb");
                        // Leaves only this step; the entry is still counted below.
                        return;
                    }
                    b.fill = rgbOf(colour);
                    // A white fill looks like an empty cell, so white is also written as a word.
                    if (colour == kWhite) {
                        b.alignment = sheet::Centred;
                        b.fontColour = kBlackRgb;
                        b.value = QStringLiteral("weiss");
                    }
                });
                // An entry whose box is not ticked is listed with "no" but does not enter
                // arrZuord, so the summary leaves it out.
                if (!counted) {
                    step([&] {
                        cell(row, 3).value = QStringLiteral("no");
                        cell(row, 4).value = QStringLiteral("no");
                    });
                    notCounted = true;
                } else {
                    ZuordEintrag e;
                    e.Anzahl = 1;
                    if (ticked(&forms::frmZuord::chkZahl)) {
                        // Set to 0 first, so that an entry on which Is_Zahl fails adds nothing if
                        // the run goes on.
                        e.Anzahl = 0;
                        step([&] { e.Anzahl = Is_Zahl(text); });
                    }
                    // Taken after Is_Zahl has cut the number off, so "13P.mont." and "5P.mont."
                    // fall under the same text in the summary.
                    e.Art = text;
                    e.Farbe = colour;
                    e.VG = std::int16_t(vg);
                    e.HG = std::int16_t(hg);
                    e.RA = std::int16_t(frame);
                    // The sum of the three colour parts, from 0 for black to 765 for white. It
                    // serves only to order the colour columns.
                    e.Helligkeit = inside ? std::int16_t((colour & 0xFF) + ((colour >> 8) & 0xFF) + ((colour >> 16) & 0xFF)) : 0;
                    // A point outside the image makes no colour class.
                    e.Erfasst = !inside;
                    arrZuord.push_back(e);
                    step([&] {
                        cell(row, 3).value = int(e.Anzahl);
                        sheet::Cell& d = cell(row, 4);
                        d.alignment = sheet::Centred;
                        d.fontColour = paletteRgb(vg);
                        d.fill = paletteRgb(hg);
                        d.border = paletteRgb(frame);
                        d.value = e.Art;
                    });
                }
            }
            if (step.left())
                break;
            // 6.9 Progress and events after every record.
            ++counter;
            progress(counter, divisor);
            // Lets the dialog repaint and be closed. If it was closed, the return below leaves
            // finished false and the sheet is not saved.
            vb::DoEvents();
            if (stopped())
                return;
        }
        if (step.left())
            break;
        // 7. The section's end.
        step([&] {
            if (!listed) {
                ++row;
                cell(row, 1).value = QStringLiteral("nicht vorhanden.");
            }
            // Leaves one blank line, then writes the heading of the next section: after a last
            // entry in row 20 the heading is in row 22 and its first entry in row 23. The fourth
            // section has none to announce.
            row += 2;
            if (section < 4) {
                const QString heading = QString::fromUtf8(kHeadings[section + 1]) + QStringLiteral(" Texteinträge");
                cell(row, 1).value = heading + QLatin1Char(':');
                head = heading + QLatin1Char('\n');
                showLabel(head);
            }
        });
    }

    // 8., 9. Sorting and colour classes.
    const int n = int(arrZuord.size()) - 1;
    // Element 0 is a filler, so that class j belongs to sheet column 2 + j.
    std::vector<std::int16_t> classBrightness(1, 0);
    std::vector<std::int32_t> classColour(1, 0);
    if (!step.left()) {
        ZuordEintrag marker;
        marker.Art = QStringLiteral("zusammen");
        // No pixel colour is negative, so this value tells the marker apart when the summary loop
        // looks for its end.
        marker.Farbe = -1;
        marker.marker = true;
        arrZuord.push_back(marker);
        if (dlg)
            dlg->setWindowTitle(QStringLiteral("Karteneinträge werden sortiert."));
        // One sort, whatever the number of entries: by text, stable, the
        // marker last.
        step([&] {
            // The padded texts are made once per entry, not anew in each comparison.
            std::vector<QString> keys(arrZuord.size());
            for (std::size_t i = 1; i < arrZuord.size(); ++i)
                keys[i] = arrZuord[i].Art.leftJustified(kArtWidth, QLatin1Char(' '), true);
            std::vector<std::size_t> order(arrZuord.size() - 1);
            for (std::size_t i = 0; i < order.size(); ++i)
                order[i] = i + 1;
            // Sorts indices, which is cheaper than moving whole entries about. The comparison puts
            // the marker behind all others and not before itself, as a strict ordering requires.
            std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
                const ZuordEintrag& ea = arrZuord[a];
                const ZuordEintrag& eb = arrZuord[b];
                if (ea.marker || eb.marker)
                    return !ea.marker && eb.marker;
                return keys[a] < keys[b];
            });
            std::vector<ZuordEintrag> sorted(1);
            sorted.reserve(arrZuord.size());
            // order holds each index once, so no entry is read again after it has been moved from.
            for (std::size_t i : order)
                sorted.push_back(std::move(arrZuord[i]));
            arrZuord = std::move(sorted);
        });
        // The colour classes: the distinct colours of the counted entries,
        // lightest first; equal brightness in the order of the sorted list.
        step([&] {
            std::vector<std::pair<std::int16_t, std::int32_t>> found;
            for (int i = 1; i <= n; ++i) {
                ZuordEintrag& e = arrZuord[std::size_t(i)];
                // Skips the points outside the image, which were flagged when they were collected.
                if (e.Erfasst)
                    continue;
                e.Erfasst = true;
                const bool known = std::any_of(found.begin(), found.end(), [&](const auto& c) {
                    return c.first == e.Helligkeit && c.second == e.Farbe;
                });
                if (!known)
                    found.emplace_back(e.Helligkeit, e.Farbe);
            }
            // White (765) comes first and black (0) last. Pure red and pure green both have 255
            // and keep the order in which they were found.
            std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
            for (const auto& c : found) {
                classBrightness.push_back(c.first);
                classColour.push_back(c.second);
            }
        });
    }

    // 10.-12. The summary.
    const int classes = int(classColour.size()) - 1;
    // Writes one row of colour fields, class j in column 2 + j. It moves row on by itself and is
    // used both above and below the list of texts.
    auto colourRow = [&] {
        ++row;
        for (int j = 1; j <= classes; ++j) {
            sheet::Cell& c = cell(row, 2 + j);
            c.fill = rgbOf(classColour[std::size_t(j)]);
            c.border = kBlackRgb;
            if (classColour[std::size_t(j)] == kWhite) {
                c.value = QStringLiteral("weiss");
                c.alignment = sheet::Centred;
                c.fontColour = kBlackRgb;
            }
        }
    };
    if (!step.left()) {
        head = QStringLiteral("Zusammenfassung wird erstellt.\n");
        showLabel(head);
        step([&] {
            row += 2;
            cell(row, 1).alignment = sheet::General;
            cell(row, 1).bold = true;
            cell(row, 1).value = QStringLiteral("Zusammenstellung:");
            cell(row, 2).value = QStringLiteral("Anzahl");
            cell(row, 3).value = QStringLiteral("Anzahl");
            ++row;
            cell(row, 1).alignment = sheet::General;
            cell(row, 1).value = QStringLiteral("Eintrag");
            cell(row, 2).value = QStringLiteral("insgesamt");
            cell(row, 3).value = vb::LoadResString(962);
        });
        step(colourRow);
    }
    // Totals wide enough for any table: an overflow would stop at every
    // further entry.
    std::vector<qlonglong> textCounts(std::size_t(classes) + 1, 0), classTotals(std::size_t(classes) + 1, 0);
    qlonglong textTotal = 0, grandTotal = 0;
    bool havePrevious = false;
    // Runs one past the last entry, to the marker. A text's line is written when the next text
    // differs, so the marker is what brings out the last one. For Ahorn, Ahorn, Buche, marker, the
    // Ahorn line is written at i = 3 and the Buche line at i = 4. With no counted entries only the
    // marker is visited and no line appears.
    for (int i = 1; i <= n + 1 && !step.left(); ++i) {
        const ZuordEintrag& e = arrZuord[std::size_t(i)];
        progress(i, n + 1);
        if (havePrevious && !sameArt(e, arrZuord[std::size_t(i) - 1])) {
            // The line takes its colours from the last entry of the group; the others may have had
            // different ones.
            const ZuordEintrag& prev = arrZuord[std::size_t(i) - 1];
            step([&] {
                ++row;
                sheet::Cell& a = cell(row, 1);
                a.fontColour = paletteRgb(prev.VG);
                a.fill = paletteRgb(prev.HG);
                a.border = paletteRgb(prev.RA);
                a.value = prev.Art.trimmed();
                cell(row, 2).value = textTotal;
                for (int j = 1; j <= classes; ++j)
                    cell(row, 2 + j).value = textCounts[std::size_t(j)];
            });
            // Starts the next group at zero; grandTotal and classTotals run on over all groups.
            std::fill(textCounts.begin(), textCounts.end(), 0);
            textTotal = 0;
        }
        step([&] {
            // The totals are raised whatever the colour. An entry outside the image matches no
            // class, so the colour columns of a line can add up to less than its total.
            textTotal += e.Anzahl;
            grandTotal += e.Anzahl;
            for (int j = 1; j <= classes; ++j)
                if (classColour[std::size_t(j)] == e.Farbe) {
                    textCounts[std::size_t(j)] += e.Anzahl;
                    classTotals[std::size_t(j)] += e.Anzahl;
                    break;
                }
        });
        havePrevious = true;
        if (e.Farbe < 0)
            break;
    }
    if (!step.left()) {
        // Repeats the colour fields above the sums, so they can be read without going back to the
        // top of the list.
        step(colourRow);
        step([&] {
            ++row;
            cell(row, 1).bold = true;
            cell(row, 1).value = QStringLiteral("Summe:");
            cell(row, 2).bold = true;
            cell(row, 2).value = grandTotal;
            for (int j = 1; j <= classes; ++j) {
                cell(row, 2 + j).bold = true;
                cell(row, 2 + j).value = classTotals[std::size_t(j)];
            }
        });
        auto yesNo = [&](QCheckBox* forms::frmZuord::*box) {
            return ticked(box) ? QStringLiteral("ja") : QStringLiteral("nein");
        };
        const bool zahl = ticked(&forms::frmZuord::chkZahl);
        step([&] {
            row += 2;
            cell(row, 1).value = QStringLiteral("Optionen:");
            cell(++row, 1).value = QStringLiteral("In der Zusammenfassung sind folgende Texteinträge enthalten");
            const std::pair<const char*, QCheckBox* forms::frmZuord::*> options[] = {
                {"normal sichtbare:", &forms::frmZuord::chkSichtbar},
                {"markierte:", &forms::frmZuord::chkMarkiert},
                {"inaktive:", &forms::frmZuord::chkAktivierbar},
                {"ausgeblendete:", &forms::frmZuord::chkUnsichtbar}};
            for (const auto& option : options) {
                cell(++row, 1).value = QString::fromUtf8(option.first);
                cell(row, 2).value = yesNo(option.second);
            }
            cell(++row, 1).value =
                zahl ? QStringLiteral("vorangestellte Ziffern im Text werden als Zahlen interpretiert.")
                     : QStringLiteral("vorangestellte Ziffern im Text werden nicht abgetrennt und als Zahlen interpretiert.");
            // The sample in the sheet shows what Is_Zahl does: 13 becomes the number and "P.mont."
            // the text.
            if (zahl) {
                ++row;
                cell(row, 1).value = QStringLiteral("z.B.");
                cell(row, 2).fill = kYellowRgb;
                cell(row, 2).alignment = sheet::Centred;
                cell(row, 2).value = QStringLiteral("13P.mont.");
                cell(row, 3).alignment = sheet::Centred;
                cell(row, 3).value = QStringLiteral("=");
                cell(row, 4).value = 13;
                cell(row, 5).fill = kYellowRgb;
                cell(row, 5).alignment = sheet::Centred;
                cell(row, 5).value = QStringLiteral("P.mont.");
            }
            // The note appears only if at least one listed entry was marked "no".
            if (notCounted) {
                row += 2;
                cell(row, 1).value = QStringLiteral(
                    "Hinweis: Die mit 'no' gekennzeichneten Einträge sind in der Zusammenfassung nicht enthalten.");
            }
            row += 2;
            cell(row, 1).value = QStringLiteral("Ende der Auswertung");
        });
        if (!step.left()) {
            showLabel(vb::LoadResString(958) + QLatin1Char('\n') + vb::LoadResString(964));
            if (dlg)
                dlg->setWindowTitle(QStringLiteral("Einträge -> Excel"));
            // Set at the very end, after the last test of step.left(), because RunEnd saves the
            // workbook on the strength of this flag.
            end.finished = true;
        }
    }
}

}  // namespace analysis
