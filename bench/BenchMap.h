// An open map for the benchmarks of the map window: a 6000 × 4000 picture in
// a main window whose map view is about 1600 × 1000, and an entry database
// of texts spread over the map (all Arial 10, or a mixed set of faces,
// sizes, styles, angles, marks and frames), opened as the map opening
// leaves it.
#pragma once

#include "BenchApp.h"
#include "document/EntryDatabase.h"
#include "document/MapDocument.h"
#include "entries/Palette.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/ViewRebuild.h"
#include "mapview/Zoom.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/TestUiHost.h"
#include "table/Tbl.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPoint>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <random>

namespace bench {

inline QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// Whether the benchmarks' folder exists (it is made under TMPDIR); stops the
// benchmark with the reason when it does not.
inline bool folderReady(benchmark::State& state)
{
    if (folder().isValid())
        return true;
    const QByteArray why = (QStringLiteral("no folder for the benchmark's files under TMPDIR: ")
                            + folder().errorString()).toUtf8();
    state.SkipWithError(why.constData());
    return false;
}

// One text of the mixed set: face, size, style, angle, mark and frame.
struct MixedText {
    QByteArray schrift;
    int groesse;
    int typ;
    int ra;
};

inline MixedText mixedText(std::mt19937& rng)
{
    static const char* const faces[] = {"Arial", "Times New Roman", "Courier New", "Arial", "Wingdings"};
    static const char* const styles[] = {"", "-B", "-I", "-B-I", "-U", "-T"};
    static const int angles[] = {15, 30, 45, 90, -45, 180, 270};
    std::uniform_int_distribution<int> face(0, 4), style(0, 5), size(6, 30), pick(0, 99), angle(0, 6), kind(0, 3);
    MixedText t;
    t.schrift = faces[face(rng)];
    t.schrift += styles[style(rng)];
    if (pick(rng) < 25)
        t.schrift += "<" + QByteArray::number(angles[angle(rng)]);
    t.groesse = size(rng);
    const int mark = pick(rng);
    t.typ = kind(rng) + (mark < 5 ? 100 : mark < 8 ? 200 : 0);
    t.ra = pick(rng) < 30 ? 100 * (1 + pick(rng) % 3) + pick(rng) % 16 : -1;
    return t;
}

// A new entry database at path, made from the template, with the header row
// of the 6000 × 4000 map, open in a transaction for the rows to come.
inline sqlite3* startEntryDatabase(const QString& path)
{
    ensureApp();  // the template's folder comes from the application
    const QString muster = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/MUSTER.MDB");
    if (!QFile::copy(muster, path))
        std::abort();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_exec(db,
                 "INSERT INTO MapData VALUES ('!Unbekannt','', 'Karte.bmp', 0, 0, 0, 0, 6000, 4000, 1, 1000, -2)",
                 nullptr, nullptr, nullptr);
    return db;
}

// A point table `name` (xf, yf) in db with `count` vertices, the k-th from
// vertex(k), asked in order.
template <typename Vertex>
inline void addPointTable(sqlite3* db, const QByteArray& name, int count, Vertex&& vertex)
{
    sqlite3_exec(db, ("CREATE TABLE \"" + name + "\" (\"xf\" SMALLINT, \"yf\" SMALLINT)").constData(), nullptr,
                 nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, ("INSERT INTO \"" + name + "\" VALUES (?, ?)").constData(), -1, &st, nullptr);
    for (int k = 0; k < count; ++k) {
        const QPoint p = vertex(k);
        sqlite3_bind_int(st, 1, p.x());
        sqlite3_bind_int(st, 2, p.y());
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}

// An entry database with the header row and `rows` texts spread over the
// map: all Arial 10, or the mixed set.
inline QString entryDatabase(int rows, bool mixed = false)
{
    // Nothing is written outside the benchmarks' folder; the opening of
    // an empty path fails and says so.
    if (!folder().isValid())
        return {};
    const QString path =
        folder().path() + QStringLiteral("/Karte%1%2.MDB").arg(rows).arg(mixed ? QStringLiteral("m") : QString());
    if (QFile::exists(path))
        return path;
    sqlite3* db = startEntryDatabase(path);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO MapData VALUES (?, ?, ?, ?, ?, 15, ?, ?, ?, 0, 0, ?)", -1, &st, nullptr);
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> px(0, 5900), py(0, 3950), colour(0, 15), kind(0, 3);
    for (int i = 0; i < rows; ++i) {
        const QByteArray id = QByteArray("Text") + QByteArray::number(i + 1);
        const QByteArray text = QByteArray("Eintrag ") + QByteArray::number(i + 1);
        const MixedText t = mixed ? mixedText(rng) : MixedText{"Arial", 10, kind(rng), 0};
        sqlite3_bind_text(st, 1, id.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, text.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, t.schrift.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 4, t.groesse);
        sqlite3_bind_int(st, 5, colour(rng));
        sqlite3_bind_int(st, 6, t.ra);
        sqlite3_bind_int(st, 7, px(rng));
        sqlite3_bind_int(st, 8, py(rng));
        sqlite3_bind_int(st, 9, t.typ);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

// A template entry database at path, made once: a copy of the database of
// `rows` texts, changed by the SQL.
inline QString derivedDatabase(const QString& path, int rows, const char* sql)
{
    if (QFile::exists(path))
        return path;
    if (!QFile::copy(entryDatabase(rows), path))
        std::abort();
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

// Opens a fresh copy of the template as the entry database of the map
// `name`.bmp in the bench folder, closing the table open before.
inline void openFreshCopy(const QString& templatePath, const QString& name)
{
    const QString mdb = folder().path() + QLatin1Char('/') + name + QStringLiteral(".MDB");
    if (::Tbl.loaded() && doc::rsMapData)
        doc::Close_Tabelle(1);
    QFile::remove(mdb);
    if (!QFile::copy(templatePath, mdb))
        std::abort();
    QFile::setPermissions(mdb, QFile::ReadOwner | QFile::WriteOwner);
    doc::strMapPath = folder().path() + QLatin1Char('/') + name + QStringLiteral(".bmp");
    doc::Open_Tabelle(1);
}

inline forms::Map& mapWindow()
{
    ensureApp();
    static const bool shown = [] {
        vb::setProgramFolder(folder().path());
        frmMDI->resize(1620, 1110);
        frmMDI->show();
        QApplication::processEvents();
        return true;
    }();
    (void)shown;
    // The map opening's benchmark unloads the window: a new one gets the picture again.
    forms::Map* m = Map.get();
    if (m->MapClip[0].Picture().size() != QSize(6000, 4000)) {
        m->MapClip[0].setPicture(bench::largeMapPicture());
        m->Tag = QStringLiteral("Map");
    }
    return *m;
}

// Opens the map with the entry database at the zoom; the view rebuild redraws once.
inline forms::Map& openDatabaseAt(const QString& mdb, float zoom)
{
    forms::Map& map = mapWindow();
    entries::setStandardPalette();
    doc::strMapPath = QFileInfo(mdb).path() + QLatin1Char('/') + QFileInfo(mdb).completeBaseName() +
                      QStringLiteral(".bmp");
    doc::Open_Tabelle(1);
    // The table window lies minimised: the map window takes the main window's height.
    ui::setWindowState(Tbl.get(), ui::vbMinimized);
    frmMDI->Karte = true;
    mapview::Set_Zoom(zoom);
    mapview::Update_MapView();
    return map;
}

// Opens the map with `rows` entries at the zoom.
inline forms::Map& openAt(int rows, float zoom, bool mixed = false)
{
    return openDatabaseAt(entryDatabase(rows, mixed), zoom);
}

// Takes the message boxes a benchmark meets: each gets its escape answer and
// is kept, so a benchmark can tell that its work failed and why.
struct QuietHost : ui::TestUiHost {
    QuietHost()
    {
        onFailure = [](const QString&) {};
    }
};

inline QuietHost& quietHost()
{
    static QuietHost host;
    ui::setHost(&host);
    return host;
}

// The messages kept since the host's last reset, one a line.
inline QString keptMessages()
{
    return quietHost().messages().join(QLatin1Char('\n'));
}

// What a benchmark opened, closed when the benchmark ends: the entry table
// and the map window, so the next benchmark of the program starts as the
// first one did. An opening that fails (no table, or a message on the way)
// stops the benchmark with the message as its error: its loop then runs
// no time, and it reports no time.
class OpenedMap {
public:
    OpenedMap(benchmark::State& state, const QString& mdb, float zoom) : state_(state)
    {
        if (!folderReady(state))
            return;
        quietHost().reset();
        forms::Map& map = openDatabaseAt(mdb, zoom);
        if (!doc::rsMapData || !doc::rsMapData.isOpen() || !quietHost().messages().isEmpty()) {
            fail(QStringLiteral("opening ") + mdb);
            return;
        }
        map_ = &map;
    }
    OpenedMap(benchmark::State& state, int rows, float zoom, bool mixed = false)
        : OpenedMap(state, entryDatabase(rows, mixed), zoom)
    {
    }
    OpenedMap(const OpenedMap&) = delete;
    OpenedMap& operator=(const OpenedMap&) = delete;
    ~OpenedMap() { close(); }

    explicit operator bool() const { return map_ != nullptr; }
    forms::Map& operator*() const { return *map_; }
    forms::Map* operator->() const { return map_; }

    // Stops the benchmark with what went wrong and the messages shown.
    void fail(const QString& what)
    {
        const QString kept = keptMessages();
        const QByteArray text = (what + (kept.isEmpty() ? QString() : QStringLiteral(": ") + kept)).toUtf8();
        if (!state_.error_occurred())
            state_.SkipWithError(text.constData());
        map_ = nullptr;
    }

    // A benchmark's work that showed a message failed.
    bool failedWork(const char* what)
    {
        if (quietHost().messages().isEmpty())
            return false;
        fail(QString::fromUtf8(what));
        return true;
    }

private:
    void close()
    {
        quietHost().reset();
        // The entries are a throwaway copy: closing the map does not keep
        // what the benchmark changed.
        if (::Tbl.loaded() && ::Tbl->Tag != QLatin1String("Clean"))
            quietHost().answerMessage(ui::vbNo);
        if (::Tbl.loaded() && doc::rsMapData)
            doc::Close_Tabelle(1);
        if (::Map.loaded())
            ::Map.unload();
        QApplication::processEvents();
        quietHost().reset();
    }

    benchmark::State& state_;
    forms::Map* map_ = nullptr;
};

}  // namespace bench
