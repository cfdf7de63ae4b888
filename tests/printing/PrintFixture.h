// An opened map "Wald.bmp" with its entry table and a fixed PDF printer, so
// the page-setup numbers do not depend on the machine's printers.
#pragma once

#include "document/EntryDatabase.h"
#include "document/MapOpening.h"
#include "document/MapWindowFixture.h"
#include "mapview/Map.h"
#include "printing/PageValues.h"
#include "printing/Printer.h"
#include "support/TestEnv.h"

#include <QMarginsF>
#include <QSizeF>

namespace printfixture {

// A4, 600 dpi, 4.3 mm strips left and right, 4.2 mm top and bottom.
inline void useA4Printer()
{
    Printer.useFixedPrinter(QSizeF(210, 297), QMarginsF(4.3, 4.2, 4.3, 4.2), 600, QStringLiteral("Testdrucker A4"));
}

// A printer whose printable area is exactly the paper (no strips).
inline void usePrinter(double widthMm, double heightMm, const QString& name = QStringLiteral("Testdrucker"))
{
    Printer.useFixedPrinter(QSizeF(widthMm, heightMm), QMarginsF(0, 0, 0, 0), 600, name);
}

class PrintTest : public fixture::MapWindowTest {
protected:
    void SetUp() override
    {
        MapWindowTest::SetUp();
        useA4Printer();
        fixture::makeEntryDb(mdb, {fixture::header(mdb, 1, 1000, -1)});
        ASSERT_EQ(doc::Open_Karte(map), doc::OpenResult::Opened);
        testenv::host().reset();
    }

    // Writes header-row fields through the shared recordset.
    void setHeader(const QVector<std::pair<const char*, QVariant>>& values)
    {
        dao::Recordset& rs = doc::rsMapData;
        rs.MoveFirst();
        rs.Edit();
        for (const auto& [name, value] : values)
            rs.Fields(QString::fromUtf8(name)) = value;
        rs.Update();
    }

    QVariant header(const char* name)
    {
        doc::rsMapData.MoveFirst();
        return doc::rsMapData.Fields(QString::fromUtf8(name)).Value();
    }

    // The map measured in map millimetres, as the page setup reads it.
    void mapSize(float widthMm, float heightMm)
    {
        doc::dMapWidthMM = widthMm;
        doc::dMapHeightMM = heightMm;
    }
};

}  // namespace printfixture
