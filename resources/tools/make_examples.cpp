// Makes the example map and the demo entry tables at build time:
//   make_examples <template MUSTER.MDB> <output folder>
// The output folder receives Karte.bmp, the demo picture and the five demo
// tables. The tables' header rows name the examples relative to the program
// folder, so the same files serve the build tree and every installed copy.
#include "DemoTables.h"
#include "ExampleMap.h"

#include "platform/gdi/BmpFile.h"
#include "platform/runtime/VbError.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace {

// Converts through UTF-16, which std::filesystem::path turns into the platform's own form, so
// umlauts in a path do not depend on the local 8-bit code page.
std::filesystem::path fsPath(const QString& path)
{
    return std::filesystem::path(path.toStdU16String());
}

// Owns one SQLite connection for the length of a block. Copying is deleted because two owners
// would close the same handle twice. When a call fails, the exception unwinds through the
// destructor, and closing the connection rolls back an open transaction.
class Database {
public:
    explicit Database(const QString& path)
    {
        // Without SQLITE_OPEN_CREATE a missing file is an error, not a new empty database.
        if (sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            fail("open");
    }
    ~Database() { sqlite3_close(db_); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void exec(const char* sql)
    {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(sql);
    }

    // Prepares the statement once and runs it for each row. The parameters are numbered by i, so
    // the order of the two inner lists must match the column list: three texts take 1 to 3, nine
    // integers take 4 to 12.
    void insertRows(const std::vector<examples::Row>& rows)
    {
        sqlite3_stmt* stmt = nullptr;
        const char* sql = "INSERT INTO \"MapData\" (\"ID\", \"Eintrag\", \"Schrift\", \"Größe\", \"VG\", \"HG\", \"RA\", "
                          "\"Xmap\", \"Ymap\", \"Xline\", \"Yline\", \"Typ\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
        if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK)
            fail("prepare");
        for (const examples::Row& r : rows) {
            int i = 0;
            for (const QString* s : {&r.id, &r.eintrag, &r.schrift}) {
                const QByteArray utf8 = s->toUtf8();
                // SQLITE_TRANSIENT makes SQLite copy the bytes: utf8 is gone at the end of this
                // pass, before sqlite3_step reads them.
                sqlite3_bind_text(stmt, ++i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            }
            for (int v : {r.groesse, r.vg, r.hg, r.ra, r.xmap, r.ymap, r.xline, r.yline, r.typ})
                sqlite3_bind_int(stmt, ++i, v);
            if (sqlite3_step(stmt) != SQLITE_DONE) {
                // Finalized before the throw, since sqlite3_close refuses to close a connection
                // that still has a statement.
                sqlite3_finalize(stmt);
                fail("insert");
            }
            sqlite3_reset(stmt);
        }
        sqlite3_finalize(stmt);
    }

    void insertPointTable(const examples::PointTable& table)
    {
        const QByteArray name = table.name.toUtf8();
        // SQL takes no bound parameter for a table name, so the name goes into the text, quoted so
        // that it may hold characters such as blanks.
        exec(QByteArray("CREATE TABLE \"" + name + "\" (\"xf\" SMALLINT, \"yf\" SMALLINT)").constData());
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, QByteArray("INSERT INTO \"" + name + "\" VALUES (?, ?)").constData(), -1, &stmt,
                               nullptr) != SQLITE_OK)
            fail("prepare");
        for (const QPoint& p : table.vertices) {
            sqlite3_bind_int(stmt, 1, p.x());
            sqlite3_bind_int(stmt, 2, p.y());
            if (sqlite3_step(stmt) != SQLITE_DONE) {
                sqlite3_finalize(stmt);
                fail("insert vertex");
            }
            sqlite3_reset(stmt);
        }
        sqlite3_finalize(stmt);
    }

private:
    [[noreturn]] void fail(const char* what)
    {
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db_));
    }
    sqlite3* db_ = nullptr;
};

// A copy of the template with the header row and the entries, put in place
// only once it is complete.
void writeTable(const QString& templatePath, const QString& target, const std::vector<examples::Row>& rows,
                const std::vector<examples::PointTable>& pointTables)
{
    const QString temp = target + QStringLiteral(".tmp");
    // QFile::copy does not overwrite, so a leftover of a broken run has to go first.
    QFile::remove(temp);
    if (!QFile::copy(templatePath, temp))
        throw std::runtime_error("cannot copy the template to " + temp.toStdString());
    // The copy takes over the template's permissions; a read-only template would otherwise give a
    // file that cannot be opened for writing.
    QFile(temp).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    {
        // The inner block closes the connection before the rename, which Windows refuses for an
        // open file.
        Database db(temp);
        // One transaction for all inserts; otherwise SQLite would commit each row on its own,
        // which is much slower.
        db.exec("BEGIN");
        db.insertRows(rows);
        for (const examples::PointTable& table : pointTables)
            db.insertPointTable(table);
        db.exec("COMMIT");
    }
    // Replaces an existing target, which QFile::rename would refuse to do.
    std::filesystem::rename(fsPath(temp), fsPath(target));
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_examples <MUSTER.MDB> <output folder>\n");
        return 2;
    }
    const QString templatePath = QString::fromLocal8Bit(argv[1]);
    const QString outDir = QString::fromLocal8Bit(argv[2]);
    try {
        if (!QDir().mkpath(outDir))
            throw std::runtime_error("cannot make " + outDir.toStdString());

        // The map has to be painted before the tables are built, because painting fills the
        // landmarks that demoTables takes.
        examples::Landmarks landmarks;
        const QImage map = examples::paintExampleMap(&landmarks);
        const qint32 ppm = gdi::pelsPerMeterFromDpi(examples::kMapDpi);
        gdi::saveBmp(map, outDir + QStringLiteral("/Karte.bmp"), ppm, ppm);
        gdi::saveBmp(examples::paintPondPicture(), outDir + u'/' + QString::fromUtf16(examples::kPondPictureName),
                     ppm, ppm);

        for (const examples::DemoTable& table : examples::demoTables(landmarks)) {
            // The header row goes in first, ahead of the table's own entries.
            std::vector<examples::Row> rows{examples::headerRow(table.fileName)};
            rows.insert(rows.end(), table.rows.begin(), table.rows.end());
            writeTable(templatePath, outDir + "/" + table.fileName, rows, table.pointTables);
        }
    } catch (const vb::VbError& e) {
        std::fprintf(stderr, "make_examples: error %d: %s\n", e.number(), e.description().toLocal8Bit().constData());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_examples: %s\n", e.what());
        return 1;
    }
    return 0;
}
