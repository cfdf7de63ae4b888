/*
 * Measures the lines of the entry table or one area or figure and writes the results to a text
 * window or a worksheet. The line reports walk the map recordset, load each line's vertices into
 * the shared point list and turn neighbouring vertices into lengths and directions. The area
 * report measures the current row first, then walks the table for its assigned entries and derives
 * density and dominance from them. The walks move the shared recordset, so the starting row goes
 * into Map.Lesezeichen beforehand and is restored at the end. The work runs in guarded steps: a
 * failing step is reported, and the report goes on unless the user cancels.
 */
#include "analysis/LineAreaReports.h"

#include "analysis/AssignedEntries.h"
#include "analysis/Measuring.h"
#include "analysis/ReportText.h"
#include "common/StandardColours.h"
#include "document/CurrentRow.h"
#include "document/EntryDatabase.h"
#include "document/TextHelpers.h"
#include "document/TypCode.h"
#include "entries/EntryAttributes.h"
#include "entries/LinesAreas.h"
#include "exchange/NotePad.h"
#include "exchange/NoteText.h"
#include "exchange/ResultWorkbook.h"
#include "mapview/Map.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/sheet/Workbook.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/UiHost.h"

#include <QPlainTextEdit>
#include <QTextEdit>

#include <cmath>

namespace analysis {

namespace {

// A heading's entry text right-aligned in n characters after the ID; a text
// that fills them keeps one blank before it, so the two never run together.
QString nameAfterId(const QString& eintrag, int n)
{
    return QLatin1Char(' ') + doc::Align_Right(eintrag, n - 1);
}

// A line entry of the reports: "Linie" in the ID and no ">" after its first
// character (entries assigned to a line are no lines).
bool isLineId(const QString& id)
{
    return id.contains(QLatin1String("Linie")) && id.indexOf(QLatin1Char('>'), 1) < 0;
}

// The segment from vertex i to i + 1 of the loaded point list: offsets in
// 16 bits (overflow error 6 beyond), its length and direction.
struct Segment {
    float length = 0;
    double direction = 0;
};

short offset16(int value)
{
    // The test comes before the cast, which would otherwise wrap silently: 40000 would turn into
    // -25536 and give a wrong length and direction.
    if (value < -32768 || value > 32767)
        throw vb::VbError(6, QStringLiteral("Überlauf"));
    return short(value);
}

// Vertices count from 1, as Load_Punkttabelle stores them; slot 0 is a filler. An index outside
// the list yields the point (0, 0) instead of an error.
QPoint vertex(int i)
{
    const std::vector<QPoint>& p = entries::arrPunkte;
    return i >= 0 && std::size_t(i) < p.size() ? p[std::size_t(i)] : QPoint();
}

// The two vertices need not be neighbours: the reports also call it with the first and last vertex
// to get the direction of the whole line. Offsets of 3 and 4 give length 5 and, with y growing
// downwards, a direction of about 143.13 degrees.
Segment segment(int from, int to)
{
    const QPoint a = vertex(from), b = vertex(to);
    const short dx = offset16(b.x() - a.x());
    const short dy = offset16(b.y() - a.y());
    Segment s;
    s.length = float(std::sqrt(double(dx) * dx + double(dy) * dy));
    s.direction = Get_Winkel(dx, dy);
    return s;
}

// The positions the reports move and put back.
struct SavedPositions {
    QString grid;
    // Stores the recordset's row in Map.Lesezeichen, where restore() looks for it, and keeps a
    // copy in grid to recognise that row during the walk. It must run before the recordset is
    // moved.
    void save(bool reportFailure, vb::Steps& step)
    {
        auto body = [this] {
            dao::Recordset& rs = doc::rsMapData;
            ::Map->Lesezeichen = rs.Bookmark();
            grid = ::Map->Lesezeichen;
        };
        if (reportFailure)
            step(body);
        else
            vb::ignoreErrors(body);
    }
    // The recordset, and with it the table window's grid, back on the row
    // of Map.Lesezeichen.
    static void restore()
    {
        // The target is Map.Lesezeichen and not the copy in grid, so whoever changes that field
        // during a report also changes where the recordset ends up.
        vb::ignoreErrors([] { doc::rsMapData.setBookmark(::Map->Lesezeichen); });
    }
};

// Whole pixels, with the blanks of the number pattern trimmed off because the callers align the
// text themselves.
QString pixelText(double length)
{
    return vb::Format(length, QStringLiteral("### ### ##0")).trimmed();
}

QString valueText(double value)
{
    return doc::Align_Right(Format_Zahl(value), 10);
}

// The unit texts carry a leading blank, and the comparison includes it: "m" without the blank
// would end up as "?".
QString unitLongName(const QString& unit)
{
    if (unit == QLatin1String(" mm"))
        return QStringLiteral("Millimeter");
    if (unit == QLatin1String(" cm"))
        return QStringLiteral("Zentimeter");
    if (unit == QLatin1String(" m"))
        return QStringLiteral("Meter");
    if (unit == QLatin1String(" km"))
        return QStringLiteral("Kilometer");
    return QStringLiteral("?");
}

// With true the box disappears; with false it stays visible and is only disabled. A map without
// the box is passed over.
void hideTextBox(bool hide)
{
    vb::ignoreErrors([hide] {
        if (!::Map->Text2)
            return;
        if (hide)
            ::Map->Text2->setVisible(false);
        else
            ::Map->Text2->setEnabled(false);
    });
}

// Returns null when opening fails, so callers test the window before they touch its text box.
forms::frmNotePad* openReportWindow(const QString& path)
{
    forms::frmNotePad* window = nullptr;
    vb::ignoreErrors([&] { window = exchange::Open_ReportWindow(path); });
    return window;
}

}  // namespace

// --- Line lengths in a text window ------------------------------------------

void Calc_Linien_Txt()
{
    // Typing still open on the map is stored first, so that it is dealt with before the walk moves
    // the recordset.
    Store_TypingBeforeReport();
    doc::CurrentRowGuard keepCurrentRow;
    vb::Steps step = reportSteps(kStatisticsTitle);
    dao::Recordset& rs = doc::rsMapData;
    hideTextBox(true);
    SavedPositions positions;
    positions.save(false, step);

    QString path;
    forms::frmNotePad* window = nullptr;
    step([&] { path = reportFile(QStringLiteral("Linien.stk")); });
    // The factor has to be current before the first row is written, because the row helper
    // multiplies each pixel length by sMassFaktor.
    step([] { Set_MassFaktor(); });
    if (!step.left())
        window = openReportWindow(path);
    step([&] {
        if (!window)
            return;
        ui::setWindowState(window, ui::vbMaximized);
        window->Text1->clear();
    });
    ReportText out(window ? window->Text1->richText() : nullptr);
    const QString unit = ::Map->MASSEINHT;

    // A direction of -1000 means "no direction" and leaves the last column out. It cannot clash
    // with a real one, as Get_Winkel stays above -180 and at most 180.
    auto row = [&](const QString& label, float length, double direction) {
        QString text = doc::Put_InField(label, pixelText(length), 28) + valueText(double(length) * double(sMassFaktor));
        if (direction != -1000)
            text += valueText(direction);
        out.put(text);
    };

    step([&] {
        out.font(QStringLiteral("Courier"), 10);
        out.colour(9);
        out.bold(true);
        out.underline(true);
        out.put(vb::LoadResString(405));
        out.bold(false);
        out.underline(false);
        out.colour(0);
        out.put(QStringLiteral("\n "));
    });

    int lines = 0;
    float sumAll = 0;
    bool atEnd = true;
    // The walk starts on the second row; the first one is not examined as a line.
    step([&] {
        rs.MoveFirst();
        rs.MoveNext();
    });
    while (!step.left()) {
        atEnd = true;
        // A failed end test leaves the loop just like a reached end, since going on without
        // knowing the position could read past the last row.
        if (!step([&] { atEnd = rs.Eof(); }) || atEnd)
            break;
        QString id, eintrag;
        step([&] {
            id = rs.Fields("ID").Value().toString();
            eintrag = rs.Fields("Eintrag").Value().toString();
        });
        if (isLineId(id)) {
            step([&] {
                // The row that was current when the report began gets its own mark. Colour 12
                // carries on into the heading until the heading step switches back to 0.
                if (rs.Bookmark() == positions.grid) {
                    out.colour(12);
                    out.put(QStringLiteral("\nAktuell:\n"));
                }
            });
            step([&] {
                out.put(QStringLiteral("\n "));
                out.bold(true);
                QString heading = doc::Put_InField(QStringLiteral("Linie:"), id, 15);
                // The entry text is added only where it differs from the ID; otherwise the heading
                // would show the same text twice.
                if (eintrag != id.trimmed())
                    heading += nameAfterId(eintrag, 10);
                out.put(heading);
                out.bold(false);
                out.colour(0);
            });
            step([&] {
                out.put(dashRule());
                out.put(doc::Put_InField(vb::LoadResString(312), QStringLiteral("Pixel"), 30) +
                        doc::Align_Right(unit, 8) + doc::Align_Right(QStringLiteral("Winkel"), 12));
                out.put(dashRule());
            });
            const QString table = entries::polyTableName(id);
            step([&] { Load_Punkttabelle(table); });
            // Load_Punkttabelle leaves the number of vertices in nXlsRow. When the table cannot be
            // opened this is 0, so no segment follows and the total reads 0.
            const int n = nXlsRow;
            float lineLength = 0;
            // n vertices make n - 1 segments. Each has a step of its own: an offset of 40000
            // pixels raises error 6 before the length is added, so that segment is missing from
            // both the listing and the total, and the next one still runs.
            for (int i = 1; i <= n - 1 && !step.left(); ++i) {
                step([&] {
                    const Segment s = segment(i, i + 1);
                    lineLength += s.length;
                    row(QStringLiteral("\nTeilstrecke: ") + QString::number(i), s.length, s.direction);
                });
            }
            step([&] {
                out.put(dashRule());
                // The angle of the total row is that of the straight line from first to last
                // vertex, not a mean of the segments. A closed line has no such direction and
                // shows 0, as does one with fewer than two vertices.
                const double chord = n >= 2 ? segment(1, n).direction : 0;
                row(QStringLiteral("\nGesamtlänge:"), lineLength, chord);
            });
            // Kept apart from the total row, so that the line still counts in the grand total and
            // in the number of lines when writing that row fails.
            step([&] {
                sumAll += lineLength;
                out.put(equalsRule());
                out.put(QStringLiteral("\n "));
                ++lines;
            });
        }
        // Without this exit a failing move would leave the recordset on the same row and the loop
        // would report that line again and again.
        if (!step([&] { rs.MoveNext(); }))
            break;
    }

    // After Cancel neither the message nor the legend appears. With no line found the message
    // comes first, and the legend is still written.
    if (!step.left()) {
        if (lines == 0)
            vb::MsgBox(vb::LoadResString(416), ui::vbInformation + ui::vbOKOnly, vb::LoadResString(417));
        // With a single line the grand total would only repeat that line's own total.
        if (lines > 1)
            step([&] {
                row(QStringLiteral("\nInsgesamt  :"), sumAll, -1000);
                out.put(QStringLiteral("\t\n"));
            });
        step([&] {
            out.colour(12);
            out.font(QStringLiteral("Arial"), 10);
            out.put(vb::LoadResString(503));
            out.put(vb::LoadResString(504));
            out.put(unit + QStringLiteral(" = ") + unitLongName(unit));
            out.put(vb::LoadResString(505));
            out.colour(10);
            // Without a map scale the lengths rest on the printed size of a map pixel (see
            // Set_MassFaktor), and the legend gets an extra text for that case.
            if (!::Map->Masstab)
                out.put(QStringLiteral("\n") + vb::LoadResString(310));
            out.put(QStringLiteral("\t\n"));
            out.colour(9);
            out.put(vb::LoadResString(326));
        });
    }

    // End, also after Cancel.
    vb::ignoreErrors([] { exchange::Release_Workbook(); });
    // Reached after Cancel as well, so the table returns to its starting row however the report
    // ended.
    SavedPositions::restore();
    exchange::fitMaximisedReportWindow(window);
}

// --- Line lengths in the sheet "Linien" -------------------------------------

void Calc_Linien_XL()
{
    Store_TypingBeforeReport();
    doc::CurrentRowGuard keepCurrentRow;
    vb::Steps step = reportSteps(kStatisticsTitle);
    dao::Recordset& rs = doc::rsMapData;
    hideTextBox(true);
    SavedPositions positions;
    // Unlike in the text report, a failure to read the starting row is shown to the user here.
    positions.save(true, step);

    // From the first reading of vertices on, failures are passed over.
    bool quiet = false;
    // The switch is looked up at each call, so setting quiet changes the treatment of the steps
    // that follow. From then on errors raise no box and the user has no further occasion to cancel
    // through these steps.
    auto doStep = [&](const std::function<void()>& body) {
        if (quiet)
            return vb::ignoreErrors(body);
        return step(body);
    };
    sheet::Worksheet* ws = nullptr;
    auto cell = [&ws](int r, int c) -> sheet::Cell& { return reportCell(ws, r, c); };

    // Row 3 holds the column headings. The value also serves as a mark: if it is still 3 after the
    // walk, no line was found.
    int rowNo = 3;
    step([&] { ws = openReportSheet(QStringLiteral("Linien")); });
    step([&] {
        cell(1, 1).value = vb::LoadResString(405);
        cell(3, 2).alignment = sheet::Centred;
        cell(3, 2).value = QStringLiteral("Teilstrecken");
        cell(3, 3).alignment = sheet::Centred;
        cell(3, 3).value = QStringLiteral("Pixel");
        cell(3, 4).alignment = sheet::Centred;
        cell(3, 4).value = ::Map->MASSEINHT;
        cell(3, 5).alignment = sheet::General;
        cell(3, 5).value = QStringLiteral("Winkel° zur Vertikalen");
    });

    const float factor = sMassFaktor;
    short segmentNo = 0;
    // Writes into the current row and then moves on to the next. Only segment rows take a number,
    // so sum rows leave column 2 empty; -1000 again stands for "no direction".
    auto valueRow = [&](bool segmentRow, float length, double direction) {
        if (segmentRow) {
            ++segmentNo;
            cell(rowNo, 2).value = int(segmentNo);
        }
        cell(rowNo, 3).numberFormat = QStringLiteral("### ### ##0");
        cell(rowNo, 3).value = double(length);
        cell(rowNo, 4).numberFormat = QStringLiteral("### ### ##0.000");
        // The product is narrowed to single precision before it goes into the cell, so the sheet
        // holds the rounded value and not the full double.
        cell(rowNo, 4).value = double(float(double(length) * double(factor)));
        if (direction != -1000) {
            cell(rowNo, 5).numberFormat = QStringLiteral("##0.000");
            cell(rowNo, 5).value = direction;
        }
        ++rowNo;
    };

    float sumAll = 0;
    step([&] {
        rs.MoveFirst();
        rs.MoveNext();
    });
    while (!step.left()) {
        bool atEnd = true;
        if (!doStep([&] { atEnd = rs.Eof(); }) || atEnd)
            break;
        QString id;
        doStep([&] { id = rs.Fields("ID").Value().toString(); });
        if (isLineId(id)) {
            // rowNo points to the next free row, so this step leaves a blank row between lines.
            // The first line with three vertices has its title and first segment in row 4, its
            // second segment in row 5 and its sum in row 6; the next line starts in row 8.
            ++rowNo;
            doStep([&] {
                sheet::Cell& title = cell(rowNo, 1);
                title.fontColour = sheetColour(wholeValue(rs.Fields("VG").Value()));
                title.fill = sheetColour(wholeValue(rs.Fields("HG").Value()));
                title.fontName = rs.Fields("Schrift").Value().toString();
                title.border = sheetColour(frameIndex(wholeValue(rs.Fields("RA").Value()), wholeValue(rs.Fields("HG").Value())));
                title.bold = true;
                title.alignment = sheet::Left;
                title.value = rs.Fields("Eintrag").Value().toString();
            });
            // Numbering starts again at 1 for each line.
            segmentNo = 0;
            const QString table = entries::polyTableName(id);
            doStep([&] { Load_Punkttabelle(table); });
            // Never set back: it covers the remaining lines and the grand total too, not just the
            // segments of this line.
            quiet = true;
            const int n = nXlsRow;
            float lineLength = 0;
            for (int i = 1; i <= n - 1; ++i)
                doStep([&] {
                    const Segment s = segment(i, i + 1);
                    lineLength += s.length;
                    valueRow(true, s.length, s.direction);
                });
            // A sum row needs at least two segments. With two vertices the only segment row
            // already shows the whole length.
            if (n >= 3)
                doStep([&] {
                    cell(rowNo, 1).alignment = sheet::Left;
                    cell(rowNo, 1).value = QStringLiteral("Summe:");
                    for (int c = 1; c <= 3; ++c)
                        cell(rowNo, c).italic = true;
                    valueRow(false, lineLength, segment(1, n).direction);
                });
            // Outside the guarded step, so the line's length enters the grand total even if its
            // sum row could not be written.
            sumAll += lineLength;
        }
        if (!doStep([&] { rs.MoveNext(); }))
            break;
    }

    if (!step.left()) {
        // Each line found advances rowNo at least once, even one without vertices.
        if (rowNo == 3) {
            vb::MsgBox(vb::LoadResString(416), ui::vbInformation + ui::vbOKOnly, vb::LoadResString(417));
        } else {
            // One blank row is left before the total and another before "Ende": if the next free
            // row is 7, the total goes into row 8 and the end mark into row 10.
            doStep([&] {
                ++rowNo;
                cell(rowNo, 1).value = QStringLiteral("Gesamtsumme aller Längen:");
                valueRow(false, sumAll, -1000);
                ++rowNo;
                cell(rowNo, 1).value = QStringLiteral("Ende");
            });
        }
    }

    // End, also after Cancel.
    SavedPositions::restore();
    // Saving comes before the release, and only when a workbook exists. A failure to save is
    // passed over so that the release still happens.
    vb::ignoreErrors([] {
        if (exchange::objWorkbook)
            exchange::Save_Workbook();
    });
    exchange::Release_Workbook();
}

// --- Area statistics -----------------------------------------------------------

void Calc_Flaechen_Txt()
{
    Store_TypingBeforeReport();
    doc::CurrentRowGuard keepCurrentRow;
    vb::Steps step = reportSteps(kStatisticsTitle);
    dao::Recordset& rs = doc::rsMapData;
    forms::Map& m = *::Map;
    hideTextBox(false);
    // Each later SavedPositions::restore() goes back to this row, so it must be noted before the
    // search for assigned entries moves the recordset.
    step([&] { m.Lesezeichen = rs.Bookmark(); });

    QString id, eintrag, path;
    int typ = 0;
    step([&] {
        id = rs.Fields("ID").Value().toString();
        eintrag = rs.Fields("Eintrag").Value().toString();
        // The kind alone: a marked area (Typ 104) is measured as a shown one.
        typ = doc::typKind(wholeValue(rs.Fields("Typ").Value()));
    });
    step([&] { path = reportFile(QStringLiteral("Flaechen.stk")); });
    // Nothing has to be put back here, as the steps so far only read the current row.
    if (step.left())
        return;

    std::int32_t area = 0, outline = 0;
    double areaUnits = 0, outlineUnits = 0;
    // Kind and ID must both fit. A ">" after the first character marks an entry that is assigned
    // to an area and is no area itself.
    const bool isArea = (typ == 4 || typ == 40) && id.contains(QLatin1String("Fl")) && id.indexOf(QLatin1Char('>'), 1) < 0;
    if (isArea) {
        // The call takes id by reference and strips a leading "-", so the search for assigned
        // entries and the heading below work with the shortened ID. False means that the point
        // table is missing and the user has already been told.
        if (!Calc_Punkttabelle(id, area, areaUnits, outline, outlineUnits)) {
            SavedPositions::restore();
            return;
        }
    } else if (typ >= 20 && typ <= 23) {
        // Reads width and height from the recordset's current row, so it has to run before the
        // walk over the assigned entries.
        Calc_Figur(id, area, areaUnits, outline, outlineUnits);
    } else {
        vb::MsgBox(QStringLiteral("\nEs ist keine Fläche, Figur oder Linie ausgewählt.\nMit der Maus auf das betreffende "
                                  "Objekt klicken \noder auf den linken Rand der Tabelle\nin die Zeile des betreffenden "
                                  "Objekts setzen.\n"),
                   ui::vbInformation + ui::vbOKOnly, QStringLiteral("Flächenstatistik"));
        SavedPositions::restore();
        return;
    }

    // The assigned entries, in row order.
    QVector<QString> assigned;
    // This walk begins at the very first row, unlike those of the line reports. The entry texts
    // are collected now because the species table needs them after the recordset has gone back.
    step([&] {
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            if (isAssignedTo(rs.Fields("ID").Value().toString(), id))
                assigned.push_back(rs.Fields("Eintrag").Value().toString());
        if (assigned.size() > 32767)
            throw vb::VbError(6, QStringLiteral("Überlauf"));
    });
    SavedPositions::restore();
    const int count = int(assigned.size());

    // Opened only after the measurement, so a wrong selection or a missing point table leaves no
    // empty window behind.
    forms::frmNotePad* window = openReportWindow(path);
    step([&] {
        if (window)
            window->Text1->clear();
    });
    ReportText out(window ? window->Text1->richText() : nullptr);
    const QString unit = m.MASSEINHT;
    // Used again for the closing text, because the note on a missing scale switches colour and
    // font in between.
    auto noteStyle = [&out] {
        out.colour(9);
        out.font(QStringLiteral("Courier"), 10);
    };

    step([&] {
        noteStyle();
        out.bold(true);
        out.underline(true);
        out.put(QStringLiteral("Flächenstatistik:\r\n"));
        out.bold(false);
        out.underline(false);
        out.put(m.windowTitle() + QLatin1Char('\t'));
        out.put(doc::Put_InField(QStringLiteral("\r\nBezeichner:      "), id, 30) + nameAfterId(eintrag, 20));
        out.put(dashRule());
    });
    step([&] {
        out.colour(0);
        out.put(doc::Put_InField(vb::LoadResString(312), QStringLiteral("Pixel"), 30) + doc::Align_Right(unit, 20));
    });

    QString areaUnit = unit + QStringLiteral("^2");
    step([&] {
        QString line = doc::Put_InField(QStringLiteral("\r\nFlächengröße: "), pixelText(area), 30) +
                       doc::Align_Right(Format_Zahl(areaUnits), 20) + areaUnit;
        // Above 10000 square metres both the value and its unit are replaced, so density and area
        // per entry below are also in hectares: 25000 becomes 2.5, and 50 entries then give 20 per
        // hectare. Exactly 10000 stays in square metres.
        if (areaUnits > 10000 && unit == QLatin1String(" m")) {
            areaUnits /= 10000;
            areaUnit = QStringLiteral(" Hektar");
            line += QStringLiteral("  =  ") + doc::Align_Right(Format_Zahl(areaUnits), 12) + QStringLiteral(" Hektar");
        }
        out.put(line);
    });
    step([&] {
        QString line = doc::Put_InField(QStringLiteral("\r\nFlächenumfang:"), pixelText(outline), 30) +
                       doc::Align_Right(Format_Zahl(outlineUnits), 20) + unit;
        // The conversion to kilometres is for display only; outlineUnits itself keeps its metres.
        if (outlineUnits > 1000 && unit == QLatin1String(" m"))
            line += QStringLiteral("    =  ") + doc::Align_Right(Format_Zahl(outlineUnits / 1000), 12) +
                    QStringLiteral(" Kilometer");
        out.put(line);
        out.put(dashRule());
    });

    bool digits = false;
    step([&] {
        out.put(doc::Put_InField(QStringLiteral("\r\n\r\nzugeordnete Einträge:"), vb::Str((long long)count), 32));
    });
    // Also keeps the division by count below from meeting a zero.
    if (count >= 1) {
        // A value brought to 1 or more by a power of ten: its text and the factor.
        auto scaled = [](double value, std::int32_t& factor) {
            factor = powerOfTenFactor(value);
            QString text = vb::Format(value * factor, QStringLiteral("## ### ##0.00"));
            if (text.size() < 10)
                text = text.rightJustified(10, QLatin1Char(' '));
            return text;
        };
        step([&] {
            // A floating-point division by zero would yield infinity without an error. Raised by
            // hand, it is reported and only the density line is dropped.
            if (areaUnits == 0)
                throw vb::VbError(11, QStringLiteral("Division durch Null"));
            // The factor moves into the unit: 3 entries on 600 square metres are 0.005 per square
            // metre, which a factor of 1000 turns into 5 entries per 1000 square metres.
            std::int32_t factor = 1;
            const QString text = scaled(count / areaUnits, factor);
            out.put(doc::Put_InField(QStringLiteral("\r\nPopulationsdichte:\t"), text, 28) +
                    QStringLiteral(" Einträge pro ") +
                    vb::Format((long long)factor, QStringLiteral("### ###.#0")).trimmed() + areaUnit);
        });
        step([&] {
            // The same scaling the other way round: 0.05 hectares per entry with a factor of 100
            // reads as 5 hectares for 100 entries.
            std::int32_t factor = 1;
            const QString text = scaled(areaUnits / count, factor);
            QString line = doc::Put_InField(QStringLiteral("\nFläche pro Eintrag:"), text, 32) + areaUnit;
            line += factor == 1 ? QStringLiteral("  pro Eintrag")
                                : QStringLiteral(" für ") + vb::Str((long long)factor) + QStringLiteral(" Einträge");
            out.put(line);
        });
        step([&] {
            out.put(dashRule());
            out.put(QStringLiteral("\r\n\r\n\t\t\t  Abundanz\tDominanz"));
            out.put(QStringLiteral("\r\n\t\t\t      n   \t   %         "));
        });
        step([&] {
            // Each entry text gives a species and a number, and digits at its start count as that
            // number. One entry with such digits is enough to set the flag for the explanation at
            // the end.
            QVector<SpeciesCount> counts;
            for (const QString& text : assigned) {
                counts.push_back(speciesCount(text.trimmed()));
                digits = digits || counts.back().digits;
            }
            int total = 0;
            const QVector<SpeciesGroup> groups = speciesTable(counts, total);
            for (const SpeciesGroup& g : groups) {
                QString name = g.name;
                // Longer names shrink to 18 characters, the first 5 and the last 10 around three
                // dots, so that the ending stays readable.
                if (name.size() > 20)
                    name = name.left(5) + QStringLiteral("...") + name.right(10);
                // Share of the species in the sum of all counts, not in the number of entries: 18
                // out of 72 gives 25.00.
                const double dominance = 100.0 * g.sum / total;
                // The line break stays outside the field: a name as wide as
                // the field wrote over it, and the next species ran on in
                // the same line.
                out.put(QStringLiteral("\n") + doc::Put_InField(QStringLiteral("Art:"), name, std::max(17, int(name.size()))) +
                        doc::Align_Right(QString::number(g.sum), 8) +
                        doc::Align_Right(vb::Format(dominance, QStringLiteral("###0.00")), 11));
            }
        });
        step([&] { out.put(dashRule()); });
    }
    step([&] {
        if (m.Masstab)
            return;
        out.colour(12);
        out.font(QStringLiteral("Arial"), 10);
        out.put(QStringLiteral("\n") + vb::LoadResString(310));
    });
    step([&] {
        out.put(dashRule());
        noteStyle();
        out.put(vb::LoadResString(326));
    });
    step([&] {
        // The explanation appears only if leading digits were really taken as counts in this
        // report.
        if (digits)
            out.put(QStringLiteral(
                "\n\nZiffern am Anfang eines Eintrags interpretiert VELKOR als Zahlen bzw. Häufigkeit \ndes "
                "betreffenden Eintrags bei der Berechnung der Abundanz und Dominanz.\nFalls Sie dies unterdrücken "
                "möchten, stellen Sie die Ziffern an das Ende des Eintrags,\noder schreiben Sie an den Anfang ein "
                "nicht-numerisches Zeichen:\nZ.B. anstelle von 18N die Zeichenfolge N18 oder *18N."));
    });
    SavedPositions::restore();
    exchange::fitReportWindow(window);
}

}  // namespace analysis
