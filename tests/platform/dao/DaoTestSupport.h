// Entry databases built in code for the tests of the database layer.
#pragma once

#include "platform/dao/Database.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Engine.h"
#include "platform/runtime/VbError.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

// Readable values in failure messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QVariant& v, std::ostream* os)
{
    *os << (v.isValid() ? v.typeName() : "Null") << "(" << v.toString().toStdString() << ")";
}
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace daotest {

// The twelve fields of an entry table, in their order.
inline QVector<dao::FieldDef> mapDataFields()
{
    using dao::FieldDef;
    return {FieldDef::make("ID", dao::dbText, 50),       FieldDef::make("Eintrag", dao::dbText, 255),
            FieldDef::make("Schrift", dao::dbText, 50),  FieldDef::make("Größe", dao::dbInteger),
            FieldDef::make("VG", dao::dbInteger),        FieldDef::make("HG", dao::dbInteger),
            FieldDef::make("RA", dao::dbInteger),        FieldDef::make("Xmap", dao::dbLong),
            FieldDef::make("Ymap", dao::dbLong),         FieldDef::make("Xline", dao::dbLong),
            FieldDef::make("Yline", dao::dbLong),        FieldDef::make("Typ", dao::dbInteger)};
}

struct Row {
    QString id;
    QString eintrag;
    int xmap = 0;
    int typ = 0;
    int groesse = 10;
};

// A new database at the path with MapData holding the rows.
inline dao::Database makeMapDb(const QString& path, const QVector<Row>& rows)
{
    dao::CreateDatabase(path);
    dao::Database db = dao::OpenDatabase(path);
    db.CreateTableDef({QStringLiteral("MapData"), 0, mapDataFields()});
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("MapData"));
    for (const Row& r : rows) {
        rs.AddNew();
        rs.Fields("ID") = r.id;
        rs.Fields("Eintrag") = r.eintrag;
        rs.Fields("Schrift") = QStringLiteral("Arial");
        rs.Fields("Größe") = r.groesse;
        rs.Fields("Xmap") = r.xmap;
        rs.Fields("Ymap") = 20;
        rs.Fields("Typ") = r.typ;
        rs.Update();
    }
    rs.Close();
    return db;
}

// A point table of 16-bit vertices.
inline void makePointTable(dao::Database& db, const QString& name, int rows)
{
    db.CreateTableDef({name, 0, {dao::FieldDef::make("xf", dao::dbInteger), dao::FieldDef::make("yf", dao::dbInteger)}});
    dao::Recordset rs = db.OpenRecordset(name);
    for (int i = 0; i < rows; ++i) {
        rs.AddNew();
        rs.Fields("xf") = i;
        rs.Fields("yf") = 2 * i;
        rs.Update();
    }
    rs.Close();
}

// The error number a call raises, 0 when it raises none.
inline int errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const vb::VbError& e) {
        return e.number();
    }
    return 0;
}

inline QString errorTextOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const vb::VbError& e) {
        return e.description();
    }
    return {};
}

inline QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The IDs of a recordset from the first row to the last.
inline QStringList ids(dao::Recordset rs, const char* field = "ID")
{
    QStringList out;
    if (rs.RecordCount() == 0)
        return out;
    rs.MoveFirst();
    while (!rs.Eof()) {
        out << rs.Fields(field).Value().toString();
        rs.MoveNext();
    }
    return out;
}

}  // namespace daotest
