// An entry database made from the template, with rows the test gives, and
// rsMapData over its MapData.
#pragma once

#include "document/EntryDatabase.h"
#include "platform/dao/Database.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QVariant>
#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>

namespace entrytest {

// One row: field name and value pairs; fields not named keep the template's defaults.
using Row = std::initializer_list<std::pair<const char*, QVariant>>;

class EntryDb {
public:
    explicit EntryDb(std::initializer_list<Row> rows)
    {
        path_ = testenv::tempDir() + QStringLiteral("/Karte.MDB");
        EXPECT_TRUE(QFile::copy(QStringLiteral(VK_BIN_DIR "/MUSTER.MDB"), path_));
        QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        db_ = dao::OpenDatabase(path_);
        doc::rsMapData = db_.OpenRecordset(QStringLiteral("MapData"));
        for (const Row& row : rows) {
            doc::rsMapData.AddNew();
            for (const auto& [name, value] : row)
                doc::rsMapData.Fields(QString::fromUtf8(name)) = value;
            doc::rsMapData.Update();
        }
        if (rows.size() > 0)
            doc::rsMapData.MoveFirst();
    }
    ~EntryDb()
    {
        doc::rsMapData = dao::Recordset();
        db_.Close();
    }

private:
    QString path_;
    dao::Database db_;
};

}  // namespace entrytest
