// An open map for the tests of the full redraw: a picture in the map
// window, an entry database with given rows bound to the table window and
// rsMapData, the map marked open, and the view rebuilt.
#pragma once

#include "MapFixture.h"
#include "document/EntryDatabase.h"
#include "document/MapDocument.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "mapview/ViewRebuild.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/TestUiHost.h"
#include "table/Tbl.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <ostream>

#include <functional>

// Readable texts in the failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace redrawfixture {

// The twelve standard fields of a row.
using Row = QVariantList;

inline Row header()
{
    return {QStringLiteral("!Unbekannt"), QString(), QStringLiteral("Karte.bmp"), 0, 0, 0, 0, 1000, 750, 1, 1000, -2};
}

// A text entry: palette 0 on 15, no frame colour beyond 0.
inline Row text(const QString& id, const QString& eintrag, int x, int y, int typ = 0, int groesse = 10)
{
    return {id, eintrag, QStringLiteral("Arial"), groesse, 0, 15, 0, x, y, 0, 0, typ};
}

inline QString quoted(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("NULL");
    if (v.typeId() == QMetaType::QString)
        return QStringLiteral("'") + v.toString().replace(QLatin1Char('\''), QStringLiteral("''")) +
               QStringLiteral("'");
    return v.toString();
}

inline void exec(const QString& path, const QString& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    const QString message = error ? QString::fromUtf8(error) : QString();
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message.toStdString();
}

// The entry database of the test's map, made from the template with these rows.
inline void makeEntryDb(const QString& path, const QVector<Row>& rows)
{
    QFile::remove(path);
    ASSERT_TRUE(QFile::copy(QStringLiteral(VK_BIN_DIR "/MUSTER.MDB"), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QStringList inserts;
    for (const Row& row : rows) {
        QStringList values;
        for (const QVariant& v : row)
            values << quoted(v);
        inserts << QStringLiteral("INSERT INTO \"MapData\" VALUES (%1);").arg(values.join(QLatin1Char(',')));
    }
    exec(path, QStringLiteral("BEGIN;") + inserts.join(QString()) + QStringLiteral("COMMIT;"));
}

// The rows a query gives, read straight from the file: the columns of each
// row joined by "|".
inline QStringList queryInFile(const QString& path, const QString& query)
{
    QCoreApplication::processEvents();  // the database layer commits lazily
    QStringList rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {QStringLiteral("<cannot open>")};
    }
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = query.toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        st = nullptr;
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        QStringList fields;
        for (int i = 0; i < sqlite3_column_count(st); ++i)
            fields << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
        rows << fields.join(u'|');
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

// MapData's rows in record order, read straight from the file: the given
// columns of each row joined by "|".
inline QStringList rowsInFile(const QString& path, const char* columns = "*")
{
    return queryInFile(path, QStringLiteral("SELECT %1 FROM \"MapData\" ORDER BY rowid").arg(QString::fromUtf8(columns)));
}

// The IDs of MapData's rows in record order, read straight from the file.
inline QStringList idsInFile(const QString& path)
{
    return rowsInFile(path, "\"ID\"");
}

// The entry database of a map at doc::strMapPath in a fresh folder, with
// these rows, opened into the table window (which lies minimised, so that
// the map window takes the main window's height).
// A folder for the next map instead of a fresh one (files the rows name
// can be put there first).
inline QString nextMapFolder;
// Statements run on the next map's entry database before it is opened (the
// point tables of lines and areas).
inline QStringList nextMapSql;

// The statements that make the point table of a line or area: its vertices,
// then, when given, a separator row and the texture segments' ends.
inline QString pointTableSql(const QString& name, std::initializer_list<QPoint> vertices,
                             std::initializer_list<QPoint> texture = {})
{
    QString sql = QStringLiteral("CREATE TABLE \"%1\" (\"xf\" SMALLINT, \"yf\" SMALLINT);").arg(name);
    auto add = [&](QPoint p) {
        sql += QStringLiteral("INSERT INTO \"%1\" VALUES (%2, %3);").arg(name).arg(p.x()).arg(p.y());
    };
    for (const QPoint& p : vertices)
        add(p);
    if (texture.size() > 0) {
        add(QPoint(-16000, 0));
        for (const QPoint& p : texture)
            add(p);
    }
    return sql;
}

inline void openEntryTable(const QVector<Row>& rows)
{
    const QString dir = nextMapFolder.isEmpty() ? testenv::tempDir() : nextMapFolder;
    nextMapFolder.clear();
    doc::strMapPath = dir + QStringLiteral("/Karte.bmp");
    makeEntryDb(dir + QStringLiteral("/Karte.MDB"), rows);
    if (!nextMapSql.isEmpty())
        exec(dir + QStringLiteral("/Karte.MDB"), nextMapSql.join(QString()));
    nextMapSql.clear();
    doc::Open_Tabelle(1);
    ui::setWindowState(::Tbl.get(), ui::vbMinimized);
}

// A map of this picture, its entry database with the rows, opened as the
// map opening leaves it: table bound, map marked open, view rebuilt (which
// redraws). Returns the map window.
inline forms::Map& openMap(const QVector<Row>& rows, const QImage& picture, QSize mainSize = QSize(1400, 1150))
{
    forms::Map& map = mapfixture::openMap(picture, mainSize);
    map.Bzf = 1;
    map.kn = 0;
    openEntryTable(rows);
    map.Tag = QStringLiteral("Map");
    // The view settles first (the window system reports its sizes), then one
    // redraw draws the entries.
    mapview::Update_MapView();
    QCoreApplication::processEvents();
    frmMDI->Karte = true;
    mapview::Redraw_Map();
    return map;
}

// The same with a map of one colour.
inline forms::Map& openMap(const QVector<Row>& rows, QSize mapSize = QSize(800, 600),
                           QRgb colour = qRgb(255, 255, 255), QSize mainSize = QSize(1400, 1150))
{
    QImage picture(mapSize, QImage::Format_RGB888);
    picture.fill(colour);
    return openMap(rows, picture, mainSize);
}

inline QString entryDbPath()
{
    return QFileInfo(doc::strMapPath).path() + QStringLiteral("/Karte.MDB");
}

// Makes the row with this ID the current row of the entry recordset and the
// active entry of the map.
inline void selectEntry(forms::Map& map, const QString& id)
{
    dao::Recordset& rs = doc::rsMapData;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        if (rs.Fields("ID").Value().toString() == id)
            break;
    ASSERT_FALSE(rs.Eof()) << id.toStdString();
    map.Lesezeichen = rs.Bookmark();
}

// A point table's rows, read straight from the file; empty when it is missing.
inline QVector<QPoint> pointsInFile(const QString& table)
{
    QCoreApplication::processEvents();
    QVector<QPoint> points;
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(entryDbPath()).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = "SELECT xf, yf FROM \"" + table.toUtf8() + "\" ORDER BY rowid";
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            points << QPoint(sqlite3_column_int(st, 0), sqlite3_column_int(st, 1));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return points;
}

// A host that also tells, at each message box, what the test wants to know
// about the moment it was shown.
class ObservingHost : public ui::TestUiHost {
public:
    std::function<void()> onMessage;
    int messageBox(const ui::MessageRequest& request) override
    {
        if (onMessage)
            onMessage();
        return testenv::host().messageBox(request);
    }
};

// Installs an observing host for one scope, passing the answers on to the
// test's own scripted host.
struct Observe {
    ObservingHost host;
    explicit Observe(std::function<void()> f)
    {
        host.onMessage = std::move(f);
        ui::setHost(&host);
    }
    ~Observe() { ui::setHost(&testenv::host()); }
};

}  // namespace redrawfixture
