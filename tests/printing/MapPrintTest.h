// A map printed to a PDF file: the standard palette, rows added to its
// table, a 2 × 2 page layout, the print dialog's range and message 11.
#pragma once

#include "PdfProbe.h"
#include "PrintFixture.h"

#include "entries/Palette.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/UiHost.h"
#include "printing/PageSetup.h"

#include <QPrinter>

#include <cmath>

namespace printfixture {

class MapPrintTest : public PrintTest {
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        entries::setStandardPalette();
        pdf = dir + QStringLiteral("/Karte.pdf");
        Printer.device().setOutputFileName(pdf);
    }

    // Landscape, 10 mm margins, the 1000 × 750 map printed 400 × 300 mm
    // (0.4 mm per map pixel): 2 × 2 A4 pages of 268.6 × 181.4 mm, page 1
    // showing map pixels up to 671 across and 453 down.
    void landscape2x2(int margin = 10)
    {
        const int factor = int(std::lround(400.0 / doc::dMapWidthMM * 1000));
        setHeader({{"Xline", 2}, {"Yline", factor}, {"Größe", margin}, {"VG", margin}, {"HG", margin}, {"RA", margin}});
        printing::Get_Druckeinstellung();
        printing::Set_Druckseite();
        ASSERT_EQ(::Map->X_Seiten, 2);
        ASSERT_EQ(::Map->Y_Seiten, 2);
    }

    // Appends rows to the open map's table (the twelve standard fields).
    void addRows(const QVector<fixture::Row>& rows)
    {
        static const char* names[] = {"ID", "Eintrag", "Schrift", "Größe", "VG", "HG",
                                      "RA", "Xmap",    "Ymap",    "Xline", "Yline", "Typ"};
        dao::Recordset& rs = doc::rsMapData;
        for (const fixture::Row& row : rows) {
            rs.AddNew();
            for (int i = 0; i < 12; ++i)
                rs.Fields(QString::fromUtf8(names[i])) = row[i];
            rs.Update();
        }
    }

    static ui::PrintRequest range(int from, int to)
    {
        ui::PrintRequest r;
        r.allPages = false;
        r.fromPage = from;
        r.toPage = to;
        return r;
    }

    int count11() const
    {
        int n = 0;
        for (const auto& s : testenv::host().shown(ui::TestUiHost::Kind::Message))
            if (s.text == vb::LoadResString(11) && s.title == QStringLiteral("Karte drucken"))
                ++n;
        return n;
    }

    QString pdf;
};

}  // namespace printfixture
