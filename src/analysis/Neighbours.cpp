/*
 * Measures how far each text, symbol or picture lies from its n nearest fellows and writes the
 * result as a fixed-width text report. Calc_Nachbarn drives it: it collects the entries from the
 * shared recordset, settles n, has nearestNeighbours find the indices and distances, and passes
 * both to neighbourReport. The neighbours travel as one flat list with n elements per entry, so
 * search and report must be given the same n and the same entry order. Long reports are built by
 * several threads but handed to the sink in list order. After the text window has loaded the file,
 * the entries are collected again and the report is rewritten if they changed.
 */
#include "analysis/Neighbours.h"

#include "analysis/Measuring.h"
#include "analysis/NeighbourWindow.h"
#include "analysis/ScaleEntry.h"
#include "document/CurrentRow.h"
#include "document/EntryDatabase.h"
#include "document/TextHelpers.h"
#include "document/TypCode.h"
#include "entries/FieldValues.h"
#include "exchange/NotePad.h"
#include "exchange/NoteText.h"
#include "mapview/Map.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/UiHost.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>

namespace analysis {

namespace {

// The texts, symbols and pictures, also marked ones.
bool participates(int typ)
{
    const doc::TypCode t = doc::readTyp(typ);
    return !t.hidden && (doc::isTextKind(t.kind) || t.kind == doc::TypBild);
}

// The ordering of the neighbours: distance, then list order among equals.
bool nearer(const Neighbour& a, const Neighbour& b)
{
    // The index breaks ties, so two candidates are never equal and the result does not depend on
    // the order in which the search visits the cells.
    return a.distance < b.distance || (a.distance == b.distance && a.index < b.index);
}

// The default argument builds a locale on each call; the row loop passes its own instead.
QString fixed1(double value, const QString& mask, const QLocale& locale = QLocale())
{
    return vb::Format(value, mask, locale);
}

QString padLeft(const QString& text, int width)
{
    return text.size() < width ? text.rightJustified(width, QLatin1Char(' ')) : text;
}

// The report lines of entries from to to - 1, their means into means.
QStringList neighbourRows(const std::vector<NeighbourEntry>& entries, const std::vector<Neighbour>& neighbours, int n,
                          float f, bool detail, std::size_t from, std::size_t to, std::vector<double>& means)
{
    using doc::Align_Left;
    using doc::Align_Right;
    QStringList lines;
    // A detailed entry takes three lines: the names, the distances and a blank one.
    lines.reserve(qsizetype((to - from) * (detail ? 3 : 1)));
    // Built once: the masks serve every row.
    const QString maskDistance = QStringLiteral("########0.0");
    const QString maskSum = QStringLiteral("#############0.0");
    const QString maskMean = QStringLiteral("##########0.0");
    // The default locale, taken once: building it for every number made the
    // parts built side by side wait on its shared lock.
    const QLocale locale;
    for (std::size_t i = from; i < to; ++i) {
        // Entry i owns n consecutive elements: with n = 3, entry 2 starts at element 6.
        const Neighbour* row = neighbours.data() + i * std::size_t(n);
        QString values;
        // Room for n columns of 10, the sum in 15 and the mean in 10.
        values.reserve(10 * n + 25);
        double sum = 0;
        for (int k = 0; k < n; ++k) {
            // Distances turn from map pixels into units here. The sum adds the unrounded values:
            // with f = 0.5, 10 and 20 pixels give 5.0 and 10.0, sum 15.0, mean 7.5.
            const double d = double(f) * row[k].distance;
            values += Align_Right(fixed1(d, maskDistance, locale), 10);
            sum += d;
        }
        const double mean = sum / n;
        // Each call writes only the elements from to to - 1, so parallel calls can share the
        // vector without a lock as long as nobody resizes it.
        means[i] = mean;
        values += Align_Right(fixed1(sum, maskSum, locale), 15) + Align_Right(fixed1(mean, maskMean, locale), 10);
        if (detail) {
            QString names = Align_Left(entries[i].name, 10);
            // Each neighbour's name stands in the same column as its distance in the line below.
            for (int k = 0; k < n; ++k)
                names += Align_Right(entries[std::size_t(row[k].index)].name, 10);
            lines << names << Align_Left(QStringLiteral("Distanz:"), 10) + values << QString();
        } else {
            lines << Align_Left(entries[i].name, 10) + values;
        }
    }
    return lines;
}

}  // namespace

std::vector<Neighbour> nearestNeighbours(const std::vector<QPoint>& points, int n)
{
    const int count = int(points.size());
    std::vector<Neighbour> result;
    // Also catches the empty list, so points[0] exists below, and guarantees each point at least n
    // others to find.
    if (n < 1 || count <= n)
        return result;
    result.resize(std::size_t(count) * std::size_t(n));

    // Square cells holding about n points each over the points' bounding box.
    int minX = points[0].x(), maxX = minX, minY = points[0].y(), maxY = minY;
    for (const QPoint& p : points) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    // The + 1 keeps the area above zero when all points share a row, a column or one spot; double
    // keeps the product from overflowing an int.
    const double area = double(maxX - minX + 1) * double(maxY - minY + 1);
    // For 1000 points, n = 5 and a box of 1000 by 800 this is the root of 4000, rounded up to 64,
    // which gives 16 columns and 13 rows.
    const int cell = std::max(1, int(std::ceil(std::sqrt(area * n / count))));
    const int cols = (maxX - minX) / cell + 1;
    const int rows = (maxY - minY) / cell + 1;
    // Points of each cell in list order (counting sort).
    std::vector<int> start(std::size_t(cols) * std::size_t(rows) + 1, 0);
    auto cellOf = [&](const QPoint& p) { return ((p.y() - minY) / cell) * cols + (p.x() - minX) / cell; };
    // Counts go one place to the right, so that the running sum below turns them into start
    // positions.
    for (const QPoint& p : points)
        ++start[std::size_t(cellOf(p)) + 1];
    // Afterwards cell c owns members start[c] to start[c + 1] - 1: counts 2, 0, 3 become 0, 2, 2,
    // 5.
    for (std::size_t c = 1; c < start.size(); ++c)
        start[c] += start[c - 1];
    std::vector<int> members(static_cast<std::size_t>(count));
    {
        // A working copy, because filling advances the positions while the search still needs
        // start. The last element is only an end mark and is left out.
        std::vector<int> fill(start.begin(), start.end() - 1);
        for (int j = 0; j < count; ++j)
            members[std::size_t(fill[std::size_t(cellOf(points[std::size_t(j)]))]++)] = j;
    }

    std::vector<Neighbour> best;
    // One more than n, because a candidate is inserted before the surplus one is dropped.
    best.reserve(std::size_t(n) + 1);
    for (int i = 0; i < count; ++i) {
        const QPoint p = points[std::size_t(i)];
        const int cx = (p.x() - minX) / cell;
        const int cy = (p.y() - minY) / cell;
        best.clear();
        // Only the entry itself is left out, by index; another entry on the same spot counts as a
        // neighbour at distance 0.
        auto consider = [&](int j) {
            if (j == i)
                return;
            const double dx = double(p.x() - points[std::size_t(j)].x());
            const double dy = double(p.y() - points[std::size_t(j)].y());
            const Neighbour candidate{j, std::sqrt(dx * dx + dy * dy)};
            // best stays sorted, so its last element is the one a new candidate has to beat once
            // the list is full.
            if (int(best.size()) == n && !nearer(candidate, best.back()))
                return;
            best.insert(std::upper_bound(best.begin(), best.end(), candidate, nearer), candidate);
            if (int(best.size()) > n)
                best.pop_back();
        };
        // Searches square rings of cells outward from the point's own cell.
        for (int ring = 0;; ++ring) {
            // Every point outside rings 0 to ring - 1 lies at least
            // (ring - 1) * cell away; stop once the list is full and nearer
            // than that (equal would still let an earlier entry in).
            if (int(best.size()) == n && best.back().distance < double(ring - 1) * cell)
                break;
            // By now the rings have covered the whole grid, and since there are more than n points
            // the list is full.
            if (ring > cols && ring > rows)
                break;
            for (int y = cy - ring; y <= cy + ring; ++y) {
                if (y < 0 || y >= rows)
                    continue;
                const bool edgeRow = y == cy - ring || y == cy + ring;
                // Top and bottom rows are walked whole, the rows between only at their two ends,
                // so no cell is visited twice: ring 2 has 5 + 5 + 3 * 2 = 16 cells.
                for (int x = cx - ring; x <= cx + ring; x += edgeRow ? 1 : 2 * ring) {
                    if (x >= 0 && x < cols) {
                        const int c = y * cols + x;
                        for (int k = start[std::size_t(c)]; k < start[std::size_t(c) + 1]; ++k)
                            consider(members[std::size_t(k)]);
                    }
                    if (ring == 0)
                        break;
                }
            }
        }
        // Copies exactly n elements, which fills the row of entry i completely.
        std::copy(best.begin(), best.end(), result.begin() + std::ptrdiff_t(i) * n);
    }
    return result;
}

QStringList neighbourReport(const std::vector<NeighbourEntry>& entries, const std::vector<Neighbour>& neighbours,
                            int n, float f, const QString& unit, bool detail, const ReportLinesSink& sink)
{
    using doc::Align_Left;
    using doc::Align_Right;
    QStringList lines;
    lines << QStringLiteral("Distanz zu den ") + vb::Str(n) + QStringLiteral(" naechstgelegenen Eintraegen.");
    lines << QStringLiteral("Masseinheit: ") + unit;
    lines << QString();
    QString head = Align_Right(QStringLiteral("Nachbar:"), 10);
    for (int k = 1; k <= n; ++k)
        head += Align_Right(vb::Str(k), 10);
    lines << head + Align_Right(QStringLiteral("Summe"), 15) + Align_Right(QStringLiteral("Mittel"), 10);
    // The width is the name column of 10, n columns of 10 and the sum's 15, so "S" ends under
    // "Summe": at column 75 for n = 5.
    lines << Align_Right(QStringLiteral("S"), 10 * n + 25) + Align_Right(QStringLiteral("S/") + QString::number(n), 10);
    lines << QStringLiteral("Eintrag");
    lines << QString();
    // sink may be empty, and calling an empty std::function throws, hence the test before each
    // use.
    if (sink)
        sink(lines);
    // Rows are independent: a long report is built in runs by a few threads
    // side by side, handed on and joined in list order; the means are summed
    // in list order after.
    const std::size_t total = entries.size();
    // Sized before any thread starts, because the rows store their means by index.
    std::vector<double> means(total);
    // A scale that is not finite makes Format raise its error: that stays on
    // this thread.
    const bool parallel = total >= 4096 && std::isfinite(f);
    // hardware_concurrency may return 0 when the number is unknown; the clamp then gives one
    // worker.
    const std::size_t threads = parallel ? std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4) : 1;
    // Short runs, so the first ones can be handed on while the rest are built.
    const std::size_t runs = parallel ? 32 : 1;
    std::vector<QStringList> runLines(runs);
    if (!parallel) {
        runLines[0] = neighbourRows(entries, neighbours, n, f, detail, 0, total, means);
        if (sink)
            sink(runLines[0]);
    } else {
        std::vector<std::exception_ptr> failures(runs);
        std::vector<char> done(runs, 0);
        std::mutex mutex;
        std::condition_variable finished;
        std::atomic<std::size_t> next{0};
        auto build = [&] {
            // The atomic counter gives each run to exactly one thread. Neighbouring runs share
            // their bound, so no entry is lost or doubled: of 5000 entries, run 0 takes 0 to 155
            // and run 1 starts at 156.
            for (std::size_t run = next++; run < runs; run = next++) {
                try {
                    runLines[run] = neighbourRows(entries, neighbours, n, f, detail, total * run / runs,
                                                  total * (run + 1) / runs, means);
                } catch (...) {
                    // An exception leaving a thread's function would end the program, so it is
                    // kept for the calling thread.
                    failures[run] = std::current_exception();
                }
                {
                    // Setting the flag under the mutex keeps the wait below from missing it, and
                    // makes the finished lines visible to the waiting thread.
                    const std::lock_guard<std::mutex> lock(mutex);
                    done[run] = 1;
                }
                finished.notify_all();
            }
        };
        std::vector<std::thread> workers;
        for (std::size_t t = 0; t < threads; ++t)
            workers.emplace_back(build);
        bool failed = false;
        // Waits for the runs in list order, whichever finishes first, and calls sink on this
        // thread only. After a failure nothing more is handed on, but the loop still waits for the
        // remaining runs.
        for (std::size_t run = 0; run < runs; ++run) {
            {
                std::unique_lock<std::mutex> lock(mutex);
                finished.wait(lock, [&] { return done[run] != 0; });
            }
            failed = failed || failures[run];
            if (sink && !failed)
                sink(runLines[run]);
        }
        // Must come before the rethrow: destroying a thread that has not been joined ends the
        // program.
        for (std::thread& worker : workers)
            worker.join();
        // With several failures, the one of the earliest run is reported.
        for (const std::exception_ptr& failure : failures)
            if (failure)
                std::rethrow_exception(failure);
    }
    for (const QStringList& run : runLines)
        lines += run;
    // Added in a fixed order because floating-point sums depend on it; the result is the same
    // however the threads ran.
    double totalOfMeans = 0;
    for (double mean : means)
        totalOfMeans += mean;
    const QString maskDistance = QStringLiteral("########0.0");
    const int count = int(entries.size());
    QStringList foot;
    foot << QString();
    foot << QString(8, QLatin1Char(' ')) + QStringLiteral("Anzahl der Einträge:") +
                padLeft(vb::Format(count, QStringLiteral("########0")), 10);
    // The mean of the entries' means: 4.0 and 6.0 give 5.0. An empty list shows 0 instead of
    // dividing by zero.
    foot << QString(13, QLatin1Char(' ')) + QStringLiteral("mittlere Distanz:") +
                padLeft(fixed1(count ? totalOfMeans / count : 0, maskDistance), 10);
    foot << QString();
    if (sink)
        sink(foot);
    lines += foot;
    return lines;
}

void Calc_Nachbarn()
{
    Store_TypingBeforeReport();
    // Set up before collect() moves the shared recordset through to its end.
    doc::CurrentRowGuard keepCurrentRow;
    forms::frmNachbar& w = *::frmNachbar;
    forms::Map& m = *::Map;
    vb::Steps step(307, ui::vbOKOnly + ui::vbExclamation);
    // Starts from the last N, which stays in force if the typed text cannot be converted.
    int n = forms::frmNachbar::Anzahl;
    step([&] { n = vb::CInt(vb::Val(w.txtZahl->text())); });
    // A typed N below 1 counts as 1: every entry needs a neighbour.
    n = std::max(n, 1);
    forms::frmNachbar::Anzahl = std::int16_t(n);
    const float f = m.Masstab ? m.MASS : float(printedMmPerMapPixel());

    // The participating entries as the table holds them.
    const auto collect = [&] {
        // Lives outside the step, so a failure part way still returns the rows read so far.
        std::vector<NeighbourEntry> found;
        step([&] {
            dao::Recordset& rs = doc::rsMapData;
            rs.MoveFirst();
            while (!rs.Eof()) {
                if (participates(rs.Fields("Typ").Value().toInt())) {
                    const QPoint map(entries::int16Of(rs.Fields("Xmap").Value()),
                                     entries::int16Of(rs.Fields("Ymap").Value()));
                    // An Xline of 1 or more makes (Xline, Yline) the measured point, otherwise the
                    // map position counts: Xline 120 and Yline 80 give (120, 80).
                    const int xline = rs.Fields("Xline").Value().toInt();
                    const QPoint point =
                        xline >= 1 ? QPoint(entries::int16Of(rs.Fields("Xline").Value()),
                                            entries::int16Of(rs.Fields("Yline").Value()))
                                   : map;
                    found.push_back({rs.Fields("Eintrag").Value().toString().left(29), point});
                }
                rs.MoveNext();
            }
        });
        return found;
    };
    const std::vector<NeighbourEntry> entries = collect();
    const int count = int(entries.size());
    const QString title = vb::LoadResString(285);
    if (count < 2) {
        vb::MsgBox(vb::Str(count) + vb::LoadResString(284).section(QLatin1Char('\n'), 0, 0) +
                       QStringLiteral("\n\nFür die Berechnung sind mindestens zwei Texte, Symbole oder Bilder "
                                      "nötig."),
                   ui::vbOKOnly + ui::vbInformation, title);
        return;
    }
    // An entry cannot have more neighbours than there are others: 4 entries with N = 5 go on with
    // 3 if the user agrees. Cancel leaves the typed text in the box.
    if (count <= n) {
        n = count - 1;
        forms::frmNachbar::Anzahl = std::int16_t(n);
        const int answer =
            vb::MsgBox(vb::Str(count) + vb::LoadResString(284) + vb::Str(n), ui::vbOKCancel + ui::vbInformation, title);
        if (answer == ui::vbCancel)
            return;
        w.txtZahl->setText(vb::Str(n));
    }
    // Read now, because the window is unloaded before the second report needs it.
    const bool detail = w.optDetail->isChecked();
    const auto pointsOf = [](const std::vector<NeighbourEntry>& list) {
        std::vector<QPoint> points;
        points.reserve(list.size());
        for (const NeighbourEntry& e : list)
            points.push_back(e.point);
        return points;
    };
    const QString path = vb::inProgramFolder(QStringLiteral("Distanz.erg"));
    bool written = false;
    // The text window's document is filled from the report while the file is
    // written and read back; the window takes it only if the file holds the
    // same text.
    std::unique_ptr<exchange::PreparedText> prepared;
    step([&] {
        prepared = std::make_unique<exchange::PreparedText>();
        const QStringList report =
            neighbourReport(entries, nearestNeighbours(pointsOf(entries), n), n, f, m.MASSEINHT, detail,
                            [&](const QStringList& run) {
                                // Joining an empty run would still add a line break, and the
                                // prepared text would differ from the file.
                                if (!run.isEmpty())
                                    prepared->append(run.join(QLatin1Char('\n')) + QLatin1Char('\n'));
                            });
        prepared->finish();
        vb::writeTextLines(path, report);
        // Reached only when the file has been written; a step that failed earlier leaves it false
        // and nothing is loaded.
        written = true;
    });
    m.Neu = false;
    step([] { ::frmNachbar.unload(); });
    if (!written)
        return;
    step([&] { exchange::Load_TextFile(path, prepared.get()); });
    // Loading fits the windows around the report and redraws the map, whose
    // questions about damaged entries may delete rows: the report then lists
    // the entries the command leaves.
    const std::vector<NeighbourEntry> left = collect();
    // With unchanged entries the report already fits, and with fewer than two there is nothing to
    // compare, so the first report stays.
    if (left == entries || left.size() < 2)
        return;
    forms::frmNotePad* window = exchange::currentNotePad();
    // Only a window that shows this very file may be reloaded; another text could be current by
    // now.
    if (!window || QFileInfo(window->FileName) != QFileInfo(path))
        return;
    step([&] {
        // Deleted rows can make n too large again: 5 entries left with n = 5 give 4, this time
        // without a question.
        const int k = std::min(n, int(left.size()) - 1);
        const QStringList report = neighbourReport(left, nearestNeighbours(pointsOf(left), k), k, f, m.MASSEINHT, detail);
        vb::writeTextLines(path, report);
        exchange::reloadLoadedText(window);
    });
}

}  // namespace analysis
