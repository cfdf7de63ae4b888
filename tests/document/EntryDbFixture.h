// Entry databases built in code for the tests, and a dump of every table's
// rows straight from SQLite (independent of the database layer under test).
#pragma once

#include "document/EntryDatabase.h"
#include "document/MapDocument.h"
#include "platform/runtime/ProgramFolder.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <QVector>
#include <gtest/gtest.h>
#include <ostream>
#include <sqlite3.h>

// Readable texts in the failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace fixture {

inline QString musterSource()
{
    return QStringLiteral(VK_BIN_DIR "/MUSTER.MDB");
}

// Puts the template into the test's program folder.
inline void installTemplate()
{
    const QString target = testenv::programFolder() + QStringLiteral("/MUSTER.MDB");
    QFile::remove(target);
    ASSERT_TRUE(QFile::copy(musterSource(), target));
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
}

// Runs SQL on a database file; fails the test on an error.
inline void exec(const QString& path, const QString& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    const QString text = error ? QString::fromUtf8(error) : QString();
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << text.toStdString() << " in " << sql.toStdString();
}

inline QString quoted(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("NULL");
    if (v.typeId() == QMetaType::QString)
        return QStringLiteral("'") + v.toString().replace(QLatin1Char('\''), QStringLiteral("''"))
            + QStringLiteral("'");
    return v.toString();
}

// The twelve standard fields of a row.
using Row = QVariantList;

// A header row naming the save target.
inline Row header(const QString& saveTarget, int xline = 1, int yline = 1000, int typ = -1)
{
    return {QStringLiteral("!Unbekannt"), saveTarget, QStringLiteral("Karte.bmp"), 0, 0, 0, 0, 1000, 750,
            xline, yline, typ};
}

inline Row text(const QString& id, const QString& eintrag, int x, int y)
{
    return {id, eintrag, QStringLiteral("Arial"), 12, 0, 15, 0, x, y, 0, 0, 1};
}

inline void insertRows(const QString& path, const QString& table, const QVector<Row>& rows)
{
    for (const Row& row : rows) {
        QStringList values;
        for (const QVariant& v : row)
            values << quoted(v);
        exec(path, QStringLiteral("INSERT INTO \"%1\" VALUES (%2)").arg(table, values.join(QLatin1Char(','))));
    }
}

// An entry database made from the template, with these rows in MapData.
inline void makeEntryDb(const QString& path, const QVector<Row>& rows)
{
    QFile::remove(path);
    ASSERT_TRUE(QFile::copy(musterSource(), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    insertRows(path, QStringLiteral("MapData"), rows);
}

// A point table of a line, area or figure.
inline void addPointTable(const QString& path, const QString& name, int vertices = 2)
{
    exec(path, QStringLiteral("CREATE TABLE \"%1\" (\"xf\" SMALLINT, \"yf\" SMALLINT)").arg(name));
    for (int i = 0; i < vertices; ++i)
        exec(path, QStringLiteral("INSERT INTO \"%1\" VALUES (%2, %3)").arg(name).arg(i * 10).arg(i * 20));
}

// Every table (by name) with its declaration and every row in rowid order.
inline QStringList dump(const QString& path)
{
    // The database layer commits its writes when the program next waits for events.
    QCoreApplication::processEvents();
    QStringList out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {QStringLiteral("<cannot open>")};
    }
    QStringList tables;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT name, sql FROM sqlite_master WHERE type='table' ORDER BY name", -1, &st, nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        out << QStringLiteral("TABLE ") + QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        tables << name;
    }
    sqlite3_finalize(st);
    for (const QString& table : tables) {
        const QByteArray sql = QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table).toUtf8();
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            continue;
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList cells;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                if (sqlite3_column_type(st, i) == SQLITE_NULL)
                    cells << QStringLiteral("NULL");
                else
                    cells << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
            }
            out << table + QStringLiteral(": ") + cells.join(QLatin1Char('|'));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// The rows of MapData only, cells joined by "|".
inline QStringList mapRows(const QString& path)
{
    QStringList rows;
    for (const QString& line : dump(path))
        if (line.startsWith(QLatin1String("MapData: ")))
            rows << line.mid(9);
    return rows;
}

inline QString cells(const Row& row)
{
    QStringList out;
    for (const QVariant& v : row)
        out << (v.isNull() ? QStringLiteral("NULL") : v.toString());
    return out.join(QLatin1Char('|'));
}

// Files of a folder, hidden ones included.
inline QStringList filesIn(const QString& folder)
{
    QCoreApplication::processEvents();
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

inline QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Overwrites the first page of a table with garbage, as a bad sector would:
// the file still opens, but reading that table fails. False if the table is
// not in the file.
inline bool damageTablePage(const QString& path, const QString& table)
{
    qint64 page = 0;
    qint64 pageSize = 0;
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master "
                           "WHERE name = ?1", -1, &st, nullptr);
    const QByteArray name = table.toUtf8();
    sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(st) == SQLITE_ROW) {
        page = sqlite3_column_int64(st, 0);
        pageSize = sqlite3_column_int64(st, 1);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    if (page <= 0 || pageSize <= 0)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || !file.seek((page - 1) * pageSize))
        return false;
    return file.write(QByteArray(int(pageSize), '\xAB')) == pageSize;
}

// Another program reading the file and holding its lock while it lives: a
// commit of the database layer cannot finish meanwhile.
class ReadLock {
public:
    explicit ReadLock(const QString& path)
    {
        sqlite3_open(QFile::encodeName(path).constData(), &db_);
        sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db_, "SELECT * FROM MapData", -1, &st_, nullptr);
        held_ = sqlite3_step(st_) == SQLITE_ROW;
    }
    ~ReadLock() { release(); }
    ReadLock(const ReadLock&) = delete;
    ReadLock& operator=(const ReadLock&) = delete;
    bool held() const { return held_; }
    void release()
    {
        if (!db_)
            return;
        sqlite3_finalize(st_);
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* st_ = nullptr;
    bool held_ = false;
};

// A folder for maps whose path holds no character that the file-name check
// flags (the test's own temporary folders have a "-"). Its name varies in
// digits only: captions show the path and windows fit their caption, so
// letters of other widths would move buttons and a walk would not replay.
class MapFolder {
public:
    MapFolder()
    {
        // A name taken by a parallel test is drawn again; an unwritable temp
        // folder ends the tries and the test fails on its first file.
        for (int tries = 0; tries < 1000; ++tries) {
            path_ = QDir::tempPath() + QStringLiteral("/vkmap")
                + QString::number(100000000 + QRandomGenerator::system()->bounded(900000000));
            if (QDir().mkdir(path_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
                break;
        }
    }
    ~MapFolder() { QDir(path_).removeRecursively(); }
    MapFolder(const MapFolder&) = delete;
    MapFolder& operator=(const MapFolder&) = delete;
    QString path() const { return path_; }

private:
    QString path_;
};

// Pictures for the docs show a user's folders, never a test's:
// scripts/screenshots names a home in VK_SHOT_HOME. There the program folder
// becomes the user's data folder (with the template) and maps go into
// "Karten"; returns that map folder, or "" when no picture is being made.
inline QString useShotFolders()
{
    const QString home = qEnvironmentVariable("VK_SHOT_HOME");
    if (home.isEmpty())
        return {};
    const QString program = home + QStringLiteral("/.local/share/Velkor");
    const QString maps = home + QStringLiteral("/Karten");
    QDir().mkpath(program);
    QDir().mkpath(maps);
    QFile::remove(program + QStringLiteral("/MUSTER.MDB"));
    QFile::copy(musterSource(), program + QStringLiteral("/MUSTER.MDB"));
    QFile::setPermissions(program + QStringLiteral("/MUSTER.MDB"), QFile::ReadOwner | QFile::WriteOwner);
    vb::setProgramFolder(program);
    return maps;
}

// A map in its own folder: sets strMapPath and returns the entry database path.
inline QString useMap(const QString& folder, const QString& name = QStringLiteral("Karte.bmp"))
{
    doc::strMapPath = folder + QLatin1Char('/') + name;
    return folder + QLatin1Char('/') + name.left(name.size() - 4) + QStringLiteral(".MDB");
}

// A test on a map "Karte.bmp" in a fresh folder, with the template in the
// program folder; the map's entry database is not made yet.
class MapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        installTemplate();
        dir = folder.path();
        mdb = useMap(dir);
    }

    MapFolder folder;
    QString dir;
    QString mdb;
};

}  // namespace fixture
