/*
 * Evaluates the map's areas one after another and writes a block for each into a result sheet:
 * sizes, assigned entries, density, species shares and, if ticked, diversity indices.
 * Calc_PopParameter first reads the entry table into memory, together with an index from
 * assignment names to rows, and then evaluates the current row and the visible areas after it. The
 * blocks share one running row counter, and fixed offsets from a block's heading row place its
 * parts. Calc_Diversitaet reads the species counts back from the sheet, so it has to run after the
 * species table is written. The work is cut into steps, so that a failure can be passed over or
 * can end the run.
 */
#include "analysis/PopParameters.h"

#include "analysis/AssignedEntries.h"
#include "analysis/Measuring.h"
#include "analysis/PopulationWindows.h"
#include "analysis/ReportText.h"
#include "document/CurrentRow.h"
#include "document/EntryDatabase.h"
#include "document/TypCode.h"
#include "document/ToolWindows.h"
#include "entries/LinesAreas.h"
#include "exchange/ResultWorkbook.h"
#include "mapview/Map.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/sheet/Workbook.h"
#include "printing/PageValues.h"

#include <QCheckBox>
#include <QHash>
#include <QSet>
#include <QPlainTextEdit>

#include <algorithm>
#include <cmath>
#include <vector>

namespace analysis {

namespace {

using vb::raise;

const QString kDiversityFormat = QStringLiteral("#0.000 000");

// Colours of the blocks, as plain RGB.
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kDarkRed = 0x9B0000;
constexpr std::uint32_t kGreen = 0x009600;
constexpr std::uint32_t kBlack = 0x000000;

// The report's 16-bit row counter moved on by `by`; beyond 32767 an overflow.
void advance(int& row, int by)
{
    // Tested before the addition, so a failing call leaves row as it was: at 32766 a move by 2
    // raises the error and row stays 32766. This also keeps the later cast back to 16 bits from
    // wrapping.
    if (row + by > 32767)
        raise(6);
    row += by;
}

// The value of a count cell as a number: an empty cell is 0, a text that is
// no number a type mismatch.
double cellNumber(sheet::Worksheet* ws, int row, int column)
{
    const sheet::Cell* c = ws ? ws->find(row, column) : nullptr;
    if (!ws)
        raise(91);
    if (!c || !c->value.isValid() || c->value.isNull())
        return 0;
    if (c->value.typeId() != QMetaType::QString)
        return c->value.toDouble();
    const QString text = c->value.toString().trimmed();
    // A text of blanks is a type mismatch, unlike a cell without a value, which has already
    // returned 0.
    if (text.isEmpty())
        raise(13);
    return vb::CDbl(text);
}

// A message text's carriage returns as blanks, as the cells take them.
QString cellText(const QString& text)
{
    QString t = text;
    t.replace(QChar(13), QLatin1Char(' '));
    return t;
}

// The rows of MapData the report needs, read once per run.
struct PopRow {
    QString bookmark;
    QString id;
    QVariant eintrag;
    int typ = 0;
    // typ is 0 for a null field, so this flag tells a missing Typ from a stored 0.
    bool typNull = true;
};

bool isAreaId(const QString& id)
{
    // The search for '>' starts at the second character: ">Fl1" is taken as an area, "Fl1>2" is
    // not.
    return id.contains(QLatin1String("Fl")) && id.indexOf(QLatin1Char('>'), 1) < 0;
}

bool diversityTicked()
{
    // loaded() is asked first, so the window is not reached through -> unless it is there. A
    // partly checked box counts as ticked.
    return ::frmPopOptions.loaded() && ::frmPopOptions->chkDiversitaet->checkState() != Qt::Unchecked;
}

}  // namespace

// --- Diversity indices -----------------------------------------------------------

void Calc_Diversitaet(std::int16_t& row, std::int16_t first, std::int16_t last)
{
    // An empty species table arrives as last = first - 1 and passes this test. Both loops then do
    // nothing, species stays 0 and the Hmax step raises error 11.
    if (first < 1 || last < 2)
        return;
    vb::Steps step(0);
    step.withTitle(QStringLiteral("Fehler")).withText([](const vb::VbError& e) {
        return vb::Str(static_cast<long long>(e.number())) + QChar(13) + e.description();
    });
    sheet::Worksheet* ws = exchange::objWorksheet;
    auto cell = [&ws](int r, int c) -> sheet::Cell& { return reportCell(ws, r, c); };
    // The work is done in int, so that advance can see a sum beyond 32767; leave copies the row
    // back to the caller on each exit.
    int r = row;
    auto next = [&r] { advance(r, 1); };
    auto leave = [&] { row = std::int16_t(r); };

    std::int16_t total = 0;
    std::int16_t species = 0;
    for (int i = first; i <= last; ++i)
        if (!step([&] {
                // The sum is formed in double, so that a total too large for 16 bits reaches CInt
                // as an error instead of wrapping. A row whose count cannot be read is not counted
                // as a species, because the increment follows the sum. A cancel in this loop
                // leaves the sheet and row unchanged.
                total = vb::CInt(double(total) + cellNumber(ws, i, 3));
                ++species;
            }))
            return leave();

    // Writing starts from last, not from the row passed in: with last = 20 the total stands in row
    // 23. The caller's own totals row at last + 1 is thus kept.
    r = last;
    step([&] { advance(r, 3); });
    step([&] {
        cell(r, 1).italic = true;
        cell(r, 1).value = QStringLiteral("Summe Individuen:");
        cell(r, 3).italic = true;
        cell(r, 3).value = int(total);
    });
    step([&] {
        advance(r, 2);
        cell(r, 1).bold = true;
        cell(r, 1).value = QStringLiteral("Diversität:");
        cell(r, 3).value = QStringLiteral("Shannon-Wiener-Index");
    });
    step([&] {
        next();
        const char* heads[] = {"Art", "pi", "pi*log pi"};
        for (int c = 1; c <= 3; ++c) {
            cell(r, c).italic = true;
            cell(r, c).alignment = sheet::Centred;
            cell(r, c).value = QString::fromUtf8(heads[c - 1]);
        }
    });
    if (step.left())
        return leave();

    double sum = 0;
    for (int i = first; i <= last; ++i) {
        double p = 0;
        // Name, share and logarithm are separate steps, so a failure in one still lets the others
        // fill their cells in this row.
        step([&] { next(); });
        step([&] {
            const sheet::Cell* name = ws->find(i, 2);
            cell(r, 1).value = name ? name->value : QVariant();
        });
        step([&] {
            // A floating-point division by 0 gives no error in C++, so the division error is
            // raised by hand.
            if (total == 0)
                raise(11);
            p = cellNumber(ws, i, 3) / total;
            cell(r, 2).numberFormat = kDiversityFormat;
            cell(r, 2).value = p;
        });
        step([&] {
            // p is still 0 when the step before has failed; this step then fails too, leaves its
            // cell empty and adds nothing to sum.
            if (p <= 0)
                raise(5);  // the logarithm of 0 (or of a negative share)
            // The natural logarithm: a share of 0.5 gives 0.5 * -0.693 = -0.347. Two such species
            // sum to -0.693, and the change of sign after the loop makes HS 0.693.
            const double t = p * std::log(p);
            cell(r, 3).numberFormat = kDiversityFormat;
            cell(r, 3).value = t;
            sum += t;
        });
        if (step.left())
            return leave();
    }

    const double hs = -1 * sum;
    double hmax = 0;
    step([&] {
        next();
        cell(r, 2).bold = true;
        cell(r, 2).value = QStringLiteral("HS =");
        cell(r, 3).bold = true;
        cell(r, 3).numberFormat = kDiversityFormat;
        cell(r, 3).value = hs;
    });
    step([&] {
        next();
        cell(r, 2).value = QStringLiteral("Hmax =");
    });
    step([&] {
        if (species == 0)
            raise(11);
        // Equals ln S, the index when all species are equally frequent: four species give 1.386.
        hmax = -1 * std::log(1 / double(species));
        cell(r, 3).numberFormat = kDiversityFormat;
        cell(r, 3).value = hmax;
    });
    step([&] {
        next();
        cell(r, 1).value = QStringLiteral("Artenverteilung:");
        cell(r, 2).value = QStringLiteral("Eveness:");
    });
    step([&] {
        // A single species has Hmax = ln 1 = 0, so no evenness can be formed and its cell stays
        // empty. The same happens when the Hmax step has failed.
        if (hmax == 0)
            raise(11);
        // Two species with 3 and 1 individuals have HS = 0.562 and Hmax = 0.693, which gives
        // 0.811.
        const float e = float(hs / hmax);
        cell(r, 3).numberFormat = kDiversityFormat;
        cell(r, 3).value = double(e);
    });
    step([&] { cell(r, 4).value = QStringLiteral("HS/Hmax"); });
    leave();
}

// --- Population parameters -------------------------------------------------------

void Calc_PopParameter()
{
    Store_TypingBeforeReport();
    doc::CurrentRowGuard keepCurrentRow;
    vb::Steps step = reportSteps(kStatisticsTitle);
    dao::Recordset& rs = doc::rsMapData;
    forms::Map& m = *::Map;
    // Null until the first area opens the sheet. The cell helper holds it by reference and so sees
    // the sheet as soon as it is set.
    sheet::Worksheet* ws = nullptr;
    auto cell = [&ws](int r, int c) -> sheet::Cell& { return reportCell(ws, r, c); };
    // Font colour of columns A to F of rows from..to, whatever they hold.
    auto colourRows = [&](int from, int to, std::uint32_t colour) {
        for (int r = from; r <= to; ++r)
            for (int c = 1; c <= 6; ++c)
                cell(r, c).fontColour = colour;
    };

    // 1. Start.
    step([&] {
        if (m.Text2)
            m.Text2->setEnabled(false);
    });
    // Without a current row (the table walked to its end) no area is selected.
    QString start;
    vb::ignoreErrors([&] { start = rs.Bookmark(); });
    bool sheetReady = false;
    // Set by an entry for which speciesCount reports digits and kept for the rest of the run; it
    // decides whether text 954 is added at the end.
    bool digitSeen = false;
    int r = 0;

    // The whole table once: every later walk of the run reads these rows.
    std::vector<PopRow> rows;
    // Index of the row that was current at the start; -1 when no row read carries its bookmark.
    int current = -1;
    QHash<QString, std::vector<int>> assignedTo;  // assignment name -> rows, in table order
    step([&] {
        // A negative record count would turn into a huge size_t, hence the lower bound of 0.
        rows.reserve(std::size_t(std::max(0, rs.RecordCount())));
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            PopRow row;
            row.bookmark = rs.Bookmark();
            row.id = rs.Fields("ID").Value().toString();
            row.eintrag = rs.Fields("Eintrag").Value();
            const QVariant typ = rs.Fields("Typ").Value();
            row.typNull = !typ.isValid() || typ.isNull();
            row.typ = row.typNull ? 0 : typ.toInt();
            // rows.size() is the index this row is about to get, so current and assignedTo must be
            // filled before the push_back. That call also moves the row's contents away.
            if (row.bookmark == start)
                current = int(rows.size());
            if (const QString target = entries::assignmentTarget(row.id); !target.isEmpty())
                assignedTo[target].push_back(int(rows.size()));
            rows.push_back(std::move(row));
        }
        // The walk has left the table at its end, so the starting row is made current again.
        if (!start.isEmpty())
            rs.setBookmark(start);
    });
    auto noArea = [] {
        vb::MsgBox(vb::LoadResString(612) + vb::LoadResString(1340) + vb::LoadResString(611),
                   ui::vbInformation + ui::vbOKOnly, vb::LoadResString(610));
    };

    // 4. One area; false when the run ends (the start row is no area).
    auto evaluate = [&](int index) -> bool {
        // Bound to an element of rows, which must therefore not grow or shrink after the reading
        // loop.
        const PopRow& area = rows[std::size_t(index)];
        if (!isAreaId(area.id)) {
            noArea();
            return false;
        }
        // The sheet is opened for the first real area, so a start row that is none leaves the
        // workbook untouched. Later areas skip this part and go on from the row r has reached.
        if (!sheetReady) {
            step([&] { ws = openReportSheet(QStringLiteral("Flächen")); });
            vb::ignoreErrors([&] {
                if (!start.isEmpty())
                    rs.setBookmark(start);
            });
            step([&] {
                if (ws)
                    ws->setColumnWidth(1, 2 * ws->columnWidth(1));
            });
            r = 1;
            step([&] {
                cell(r, 1).bold = true;
                cell(r, 1).alignment = sheet::General;
                cell(r, 1).value = vb::LoadResString(259);
            });
        }
        step([&] { advance(r, 2); });
        // h anchors the block: units in h + 1, values in h + 2, the number of entries in h + 3,
        // density from h + 5 and the species table from h + 9. In the first block r goes from 1 to
        // 3, which leaves row 1 to the title and row 2 to the upper headings.
        const int h = r;
        step([&] {
            const char* heads[] = {"Karte:", "Natur:", "Karte:", "Natur:"};
            for (int c = 3; c <= 6; ++c)
                cell(h - 1, c).value = QString::fromUtf8(heads[c - 3]);
        });
        step([&] {
            cell(h, 1).bold = true;
            cell(h, 1).alignment = sheet::General;
            cell(h, 1).value = area.id;
            const char* heads[] = {"Größe", "Größe", "Umfang", "Umfang"};
            for (int c = 3; c <= 6; ++c) {
                cell(h, c).alignment = sheet::Centred;
                cell(h, c).value = QString::fromUtf8(heads[c - 3]);
            }
        });
        step([&] {
            cell(h + 1, 1).alignment = sheet::General;
            cell(h + 1, 1).value = QStringLiteral("Maßeinheit");
            // Columns 3 and 5 are in printed millimetres, 4 and 6 in the map's own unit.
            const QString units[] = {QStringLiteral("mm^2"), m.MASSEINHT + QStringLiteral("^2"), QStringLiteral("mm"),
                                     m.MASSEINHT};
            for (int c = 3; c <= 6; ++c) {
                cell(h + 1, c).alignment = sheet::Centred;
                cell(h + 1, c).value = units[c - 3];
            }
        });
        // Set outside a step, so the values row is right even if a heading step has failed.
        r = h + 2;
        sheetReady = true;

        // 3. The measurements; the identifier loses a leading "-" here.
        QString id = area.id;
        std::int32_t areaPixels = 0, outlinePixels = 0;
        double areaNature = 0, outlineNature = 0;
        bool measured = true;
        // id is a copy because the call may change it, while area still refers to the stored row.
        // If the call fails with an error, measured stays true and the sizes keep what they hold.
        step([&] { measured = Calc_Punkttabelle(id, areaPixels, areaNature, outlinePixels, outlineNature); });
        vb::ignoreErrors([&] { rs.setBookmark(area.bookmark); });
        const QString natureUnit = m.MASSEINHT;
        const double p = printing::dPrintMmPerPixX;

        // 4. Values row.
        step([&] {
            cell(r, 1).alignment = sheet::General;
            cell(r, 1).value = id;
            cell(r, 2).alignment = sheet::Right;
            // A null entry gives an empty cell instead of an empty text.
            cell(r, 2).value = area.eintrag.isNull() ? QVariant() : QVariant(area.eintrag.toString());
            if (!measured) {
                cell(r, 3).value = QStringLiteral("Punkttabelle fehlt");
                // Leaves just this step; the test after it ends the block.
                return;
            }
            cell(r, 3).numberFormat = QStringLiteral("### ### ### ##0");
            // An area needs the pixel size twice, an outline once: at 0.25 mm per pixel 10000
            // pixels are 625 square millimetres, and 400 outline pixels are 100 mm.
            cell(r, 3).value = double(areaPixels) * p * p;
            cell(r, 4).alignment = sheet::Right;
            cell(r, 4).numberFormat = QStringLiteral("### ### ### ##0.0");
            cell(r, 4).value = areaNature;
            cell(r, 5).alignment = sheet::Right;
            cell(r, 5).numberFormat = QStringLiteral("### ### ### ##0");
            cell(r, 5).value = double(outlinePixels) * p;
            cell(r, 6).alignment = sheet::General;
            cell(r, 6).numberFormat = QStringLiteral("### ### ### ##0.0");
            cell(r, 6).value = outlineNature;
        });
        if (!measured) {
            // No size, so no density either: the next area follows.
            step([&] { colourRows(h, r, kBlue); });
            return true;
        }

        // 5. The assigned records, by the one assignment rule.
        const std::vector<int>* assigned = nullptr;
        int n = 0;
        step([&] {
            // The lookup uses id as the measuring call left it, brought into the form of the keys
            // by assignmentName. The pointer into the hash stays valid because nothing is added
            // after the reading loop.
            const auto it = assignedTo.constFind(assignmentName(id));
            assigned = it == assignedTo.constEnd() ? nullptr : &it.value();
            const std::size_t count = assigned ? assigned->size() : 0;
            // Counts are held to 16 bits. On overflow n stays 0, and the block ends at the test
            // for 0 below.
            if (count > 32767)
                raise(6);
            n = int(count);
        });
        // 6.
        step([&] {
            r = h + 3;
            cell(r, 1).alignment = sheet::General;
            cell(r, 1).value = vb::LoadResString(328).mid(4);
            cell(r, 2).alignment = sheet::Centred;
            cell(r, 2).value = n;
        });
        step([&] { colourRows(h, h + 3, kBlue); });
        // Without entries there is nothing to relate to the area, and the division by n further
        // down relies on this exit. Returning true lets the run go on with the next area.
        if (n == 0 || step.left())
            return true;

        // 8. Density.
        step([&] {
            r = h + 5;
            cell(r, 1).bold = true;
            cell(r, 1).alignment = sheet::General;
            cell(r, 1).value = QStringLiteral("Populationsdichte:");
        });
        step([&] {
            r = h + 6;
            // An area of 0 costs just this density row; the steps after it still run.
            if (areaNature == 0)
                raise(11);
            // The density is shown per a multiple of the unit so that small values stay readable:
            // 12 entries on 4000 square units give 0.003, which with a factor of 1000 reads as 3
            // per 1000. The label has to name the same factor that multiplies the value.
            const double d = n / areaNature;
            const std::int32_t factor = powerOfTenFactor(d);
            cell(r, 1).alignment = sheet::General;
            cell(r, 1).value = vb::LoadResString(331).mid(1) +
                               vb::Format(double(factor), QStringLiteral("### ### ##0")).trimmed() + natureUnit +
                               QStringLiteral("^2  ");
            cell(r, 2).numberFormat = QStringLiteral("### ### ### ##0.000");
            cell(r, 2).value = double(float(d * factor));
        });
        // 9. Area per entry.
        step([&] {
            r = h + 7;
            // The reciprocal view: 4000 square units with 12 entries are 333.3 per entry. A factor
            // of 1 takes the plain label, another factor is spelled out in it.
            const double a = areaNature / n;
            const std::int32_t factor = powerOfTenFactor(a);
            QString label = natureUnit + QStringLiteral("^2 ");
            label += factor == 1 ? vb::LoadResString(330)
                                 : vb::LoadResString(336) + vb::Str((long long)factor) + vb::LoadResString(331);
            cell(r, 1).alignment = sheet::General;
            cell(r, 1).value = label;
            cell(r, 2).alignment = sheet::Right;
            cell(r, 2).numberFormat = QStringLiteral("### ### ### ##0.0");
            cell(r, 2).value = double(float(a * factor));
        });
        step([&] { colourRows(h + 5, h + 7, kDarkRed); });

        // 10. The species table's heading.
        step([&] {
            r = h + 9;
            cell(r, 1).bold = true;
            cell(r, 1).alignment = sheet::General;
            cell(r, 1).value = QStringLiteral("Populationsparameter:");
            const char* heads[] = {"Arten", "Abundanz", "Dominanz"};
            for (int c = 2; c <= 4; ++c) {
                cell(r, c).alignment = sheet::Centred;
                cell(r, c).value = QString::fromUtf8(heads[c - 2]);
            }
        });
        step([&] {
            // The species loop moves on from this row, so the first species stands in h + 11. That
            // is the first row handed to Calc_Diversitaet, so the two offsets must change
            // together.
            r = h + 10;
            cell(r, 3).alignment = sheet::Centred;
            cell(r, 3).value = QStringLiteral("Anzahl n");
            cell(r, 4).alignment = sheet::Centred;
            cell(r, 4).value = QStringLiteral("Prozent %");
        });

        // 11. The working list, in table order.
        QVector<SpeciesCount> counts;
        if (assigned)
            for (int index : *assigned) {
                if (step.left())
                    break;
                // One step per entry: a null text raises an error and is left out, while the
                // others are still collected. counts can therefore be shorter than n.
                step([&] {
                    const QVariant& text = rows[std::size_t(index)].eintrag;
                    if (!text.isValid() || text.isNull())
                        raise(94);
                    counts.push_back(speciesCount(text.toString().trimmed()));
                    digitSeen = digitSeen || counts.back().digits;
                });
            }
        // 12., 13. Merged by name, listed by falling totals.
        // The percentages in double precision, their total from the listed
        // individuals: all of them listed make exactly 100.
        int listed = 0, listedSum = 0;
        double percentSum = 0;
        // The table is one step: an error at one species ends the list, and the totals below then
        // cover the rows written so far.
        step([&] {
            int total = 0;
            const QVector<SpeciesGroup> groups = speciesTable(counts, total);
            for (const SpeciesGroup& g : groups) {
                const double percent = double(g.sum) * 100 / total;
                advance(r, 1);
                cell(r, 1).alignment = sheet::General;
                cell(r, 1).value = QStringLiteral("Art:");
                cell(r, 2).alignment = sheet::Centred;
                cell(r, 2).value = g.name;
                cell(r, 3).alignment = sheet::Right;
                cell(r, 3).numberFormat = QStringLiteral("### ### ### ##0");
                cell(r, 3).value = g.sum;
                cell(r, 4).alignment = sheet::Right;
                cell(r, 4).numberFormat = QStringLiteral("##0.00");
                cell(r, 4).value = percent;
                ++listed;
                // Tested after the row is written and counted, so on overflow the species is
                // listed but its individuals are missing from listedSum.
                if (listedSum + g.sum > 32767)
                    raise(6);
                listedSum += g.sum;
                // Formed anew from the running sum, not added up from the rows: with 5 and 3 of 8
                // individuals it becomes 62.5 and then 100.
                percentSum = double(listedSum) * 100 / total;
            }
        });
        // 14. Totals.
        const int last = std::max(r, h + 10);
        step([&] {
            // last is at least h + 10, so the totals stay below the table's heading even when no
            // species is listed or a heading step has failed.
            r = last;
            advance(r, 1);
            cell(r, 1).alignment = sheet::General;
            cell(r, 1).value = QStringLiteral("Insgesamt:");
            cell(r, 2).alignment = sheet::Centred;
            cell(r, 2).value = listed;
            cell(r, 3).alignment = sheet::Right;
            cell(r, 3).numberFormat = QStringLiteral("### ### ### ##0");
            cell(r, 3).value = listedSum;
            cell(r, 4).alignment = sheet::Right;
            cell(r, 4).numberFormat = QStringLiteral("##0.00");
            cell(r, 4).value = percentSum;
            for (int c = 1; c <= 4; ++c)
                cell(r, c).italic = true;
        });
        // The range is fixed at nine rows, whatever the number of species; it does not reach the
        // rows of a longer table beyond h + 17.
        step([&] { colourRows(h + 9, h + 17, kGreen); });
        // 15. Diversity.
        bool diversity = false;
        step([&] { diversity = diversityTicked(); });
        if (diversity && !step.left()) {
            // The function takes a 16-bit reference, so r goes in and comes back through a copy.
            // If it returns before writing, r keeps the totals row.
            std::int16_t row = std::int16_t(r);
            Calc_Diversitaet(row, std::int16_t(h + 11), std::int16_t(last));
            r = row;
        }
        return true;
    };

    // The no-scale hint after every area block.
    auto hint = [&] {
        if (m.Masstab)
            return;
        step([&] {
            advance(r, 1);
            cell(r, 1).alignment = sheet::General;
            cell(r, 1).fontColour = kBlack;
            cell(r, 1).value = cellText(vb::LoadResString(310));
        });
    };

    // 2., 3. The selected row first, then every later area of Typ 4 or 40.
    bool goOn = !step.left();
    if (goOn && current < 0) {
        noArea();
        goOn = false;
    }
    if (goOn) {
        // The start row is tested by its ID alone, so it is evaluated even when it is hidden or of
        // another Typ. If it is no area, goOn turns false and just the end steps remain.
        goOn = evaluate(current);
        if (goOn && !step.left())
            hint();
    }
    // Rows before the starting one are not evaluated; to cover the whole map the run has to start
    // at its first area.
    for (int i = current + 1; goOn && !step.left() && i < int(rows.size()); ++i) {
        const PopRow& row = rows[std::size_t(i)];
        // A marked area is drawn as any other: only a hidden one is passed over.
        if (row.typNull || !doc::isPolyKind(doc::typKind(row.typ)) || doc::typHidden(row.typ) || !isAreaId(row.id))
            continue;
        // Together with the two rows evaluate adds itself, the next heading comes four rows down:
        // after row 20 it stands in row 24.
        step([&] { advance(r, 2); });
        // The result can be ignored, since the loop has already made sure that the ID names an
        // area.
        evaluate(i);
        if (!step.left())
            hint();
    }
    // Entries assigned to an area that no row holds any more (deleted, or
    // renamed) belong to no block: they are counted under their area's name,
    // so that no assigned entry leaves the sheet unsaid.
    if (goOn && !step.left()) {
        // Hidden areas and those before the start row are included, though they may have no block:
        // their entries still have an area on the map and are no orphans.
        QSet<QString> areaNames;
        for (const PopRow& row : rows)
            if (isAreaId(row.id) && !row.typNull && doc::isPolyKind(doc::typKind(row.typ)))
                areaNames.insert(assignmentName(row.id));
        QStringList orphans;
        for (const PopRow& row : rows) {
            const QString target = entries::assignmentTarget(row.id);
            // The list keeps each name once, in the order in which the table first mentions it.
            if (!target.isEmpty() && isAreaId(target) && !areaNames.contains(target) && !orphans.contains(target))
                orphans << target;
        }
        if (!orphans.isEmpty()) {
            step([&] {
                advance(r, 2);
                cell(r, 1).bold = true;
                cell(r, 1).alignment = sheet::General;
                cell(r, 1).fontColour = kBlack;
                cell(r, 1).value = QStringLiteral("Zugeordnete Einträge ohne Fläche in der Karte:");
            });
            for (const QString& name : orphans) {
                if (step.left())
                    break;
                step([&] {
                    advance(r, 1);
                    cell(r, 1).alignment = sheet::General;
                    cell(r, 1).value = name;
                    cell(r, 2).alignment = sheet::Centred;
                    cell(r, 2).value = int(assignedTo.value(name).size());
                });
            }
        }
    }
    // 6. End of the table.
    if (goOn && !step.left()) {
        // The closing lines are written just when the run was not cancelled, so a sheet without
        // the final line shows an evaluation that ended early.
        if (digitSeen)
            step([&] {
                advance(r, 2);
                cell(r, 1).fontColour = kBlack;
                cell(r, 1).value = cellText(vb::LoadResString(954));
            });
        step([&] {
            advance(r, 2);
            cell(r, 1).alignment = sheet::General;
            cell(r, 1).fontColour = kBlack;
            cell(r, 1).value = QStringLiteral("Ende der Auswertung");
        });
    }

    // 7. End steps, on every way out; the guard brings the table back to the active entry.
    // The save point of the other reports: a workbook held open elsewhere is
    // asked about, a report moved to another workbook is said.
    vb::ignoreErrors([] {
        // Saving needs both the workbook and the sheet, and it must come before the release. An
        // error here is swallowed so that the release and the closing of the window still take
        // place.
        if (exchange::objWorkbook && exchange::objWorksheet)
            exchange::Save_Workbook();
    });
    exchange::Release_Workbook();
    vb::ignoreErrors([] {
        if (QWidget* info = doc::findToolWindow(doc::ToolWindow::frmInfo))
            info->close();
    });
}

}  // namespace analysis
