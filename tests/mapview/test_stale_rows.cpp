// A remembered row (the active entry, the hit regions of the last redraw)
// whose row went by any road: the next press or command acts as with no row
// there, never with an error box, and changes no other row.

#include "document/CurrentRow.h"
#include "document/EntryDatabase.h"
#include "document/MapOpening.h"
#include "document/MapWindowFixture.h"
#include "exchange/BitmapExport.h"
#include "mainwindow/frmMDI.h"
#include "mapview/EntryRegions.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "mapview/Zoom.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/ui/TestUiHost.h"
#include "support/ExportWindows.h"
#include "table/SqlWindow.h"
#include "table/Tbl.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <tuple>

namespace {

const QString kOak = QStringLiteral("Eiche");
const QString kHeaderNotMarked =
    QStringLiteral("Die erste Zeile der Tabelle beschreibt die Karte und kann nicht markiert werden.");

// Eintrag|Typ of every entry row (the header left out), in table order.
QString entriesShown()
{
    QStringList out;
    dao::Recordset& rs = doc::rsMapData;
    for (rs.MoveFirst(), rs.MoveNext(); !rs.Eof(); rs.MoveNext())
        out << rs.Fields("Eintrag").Value().toString() + QLatin1Char('|') + rs.Fields("Typ").Value().toString();
    doc::restoreCurrentRow();
    return out.join(QLatin1Char(','));
}

// A window point whose topmost hit region is the row with this text, the
// nearest to the middle of the region's box.
std::optional<QPoint> pointOn(const QString& eintrag)
{
    dao::Recordset& rs = doc::rsMapData;
    QString bookmark;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        if (rs.Fields("Eintrag").Value().toString() == eintrag)
            bookmark = rs.Bookmark();
    doc::restoreCurrentRow();
    const gdi::RegionStore& store = mapview::arrRegion;
    std::optional<QPoint> best;
    for (int i = 1; i <= store.count(); ++i) {
        if (store.at(i).Bookmark != bookmark)
            continue;
        const QRect box = store.at(i).hRgn.boundingRect();
        const QPoint middle = box.center();
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (store.hit(x, y) == i
                    && (!best || (QPoint(x, y) - middle).manhattanLength() < (*best - middle).manhattanLength()))
                    best = QPoint(x, y);
    }
    return best;
}

// The text turned by 20 degrees (its font name carries the angle).
fixture::Row turned(fixture::Row row)
{
    row[2] = QStringLiteral("Arial< 20");
    return row;
}

// What the table holds after a reader, and the box it showed (if any).
struct Outcome {
    QString entries;
    QString message;
};

// A road on which the active entry's row goes (or its hit region is left
// over), and what each reader does afterwards.
struct Road {
    const char* name;
    std::function<void()> run;
    Outcome shiftClick;  // Shift+click where the entry was
    Outcome click;  // a click there
    Outcome mark;  // "Markieren" on the active entry
    bool redraws = true;  // the road draws the map afresh: every region names a row
};

void press(QPoint at, int shift)
{
    // The pointer shows over what it stands on first.
    Map->Form_MouseMove(0, shift, float(at.x()), float(at.y()));
    Map->Form_MouseDown(1, shift, float(at.x()), float(at.y()));
    Map->Form_MouseUp(1, shift, float(at.x()), float(at.y()));
    QApplication::processEvents();
}

void runSql(const QString& statement)
{
    table::mnuSQL_Click();
    QApplication::processEvents();
    forms::frmSql* f = frmSql.get();
    f->cmbSqlText->setEditText(statement);
    f->btnApply_Click();
    QApplication::processEvents();
}

class StaleRows : public fixture::MapWindowTest {
protected:
    // The map with Buche and the turned Eiche, drawn, and Eiche made the
    // active entry by a click; its text box closed again as Esc closes it.
    void openWithTheOakActive()
    {
        fixture::makeEntryDb(mdb, {fixture::header(mdb), fixture::text(QStringLiteral("Text1"), QStringLiteral("Buche"), 600, 500),
                                   turned(fixture::text(QStringLiteral("Text2"), kOak, 200, 150))});
        ASSERT_EQ(doc::Open_Karte(map), doc::OpenResult::Opened);
        mapview::Redraw_Map();
        QApplication::processEvents();
        const std::optional<QPoint> at = pointOn(kOak);
        ASSERT_TRUE(at);
        oak = *at;
        press(oak, 0);
        ASSERT_EQ(doc::currentBookmark(doc::rsMapData), QStringLiteral("3"));
        mapview::hideInPlaceControls(*Map);
    }

    void closeMap()
    {
        testenv::host().reset();
        vb::ignoreErrors([] {
            if (::frmSql.loaded())
                ::frmSql.unload();
        });
        if (::Tbl.loaded() && ::Tbl->Tag == QLatin1String("Dirty"))
            testenv::host().answerMessage(ui::vbNo);
        vb::ignoreErrors([] {
            if (::Map.loaded())
                ::Map.unload();
        });
        QApplication::processEvents();
        testenv::host().reset();
    }

    QPoint oak;
};

}  // namespace

// The bitmap export drew its texts' hit regions, without a row, over the map
// window's entries (a Shift+click there then read no row: error box 2090).
// A road that deletes the row redraws, so a press there hits nothing, and
// the active entry becomes the table window's row or none (the header row).
TEST_F(StaleRows, APressOrCommandOnARowThatWentActsAsWithNoRow)
{
    const QString other = dir + QStringLiteral("/Andere.MDB");
    const QString both = QStringLiteral("Buche|1,Eiche|1");
    const QString oakMarked = QStringLiteral("Buche|1,Eiche|201");
    const QString beech = QStringLiteral("Buche|1");
    const QString beechMarked = QStringLiteral("Buche|201");
    const QString lime = QStringLiteral("Linde|1");
    const std::vector<Road> roads = {
        {"map and entries exported as a picture",
         [this] {
             // A new file each time: replacing one would ask first.
             QFile::remove(dir + QStringLiteral("/Bild.bmp"));
             testenv::host().answerFile(dir + QStringLiteral("/Bild.bmp"));
             testenv::ExportWindowsAnswered answered;
             int mode = 1;
             exchange::Export_Bitmap(mode);
         },
         {oakMarked, {}}, {both, {}}, {oakMarked, {}}},
        {"the picture of the print preview",
         [] {
             int mode = 2;
             exchange::Export_Bitmap(mode);
         },
         {oakMarked, {}}, {both, {}}, {oakMarked, {}}},
        {"SQL window deletes the row",
         [] { runSql(QStringLiteral("Delete * from [MapData] where Eintrag = 'Eiche'")); },
         {beech, {}}, {beech, {}}, {beech, kHeaderNotMarked}},
        {"table window deletes the row (Esc)",
         [] {
             Tbl->Data1->setCurrentRow(2);
             testenv::host().answerMessage(ui::vbYes);
             int esc = 27;
             Tbl->DBGrid1_KeyPress(esc);
         },
         {beech, {}}, {beech, {}}, {beechMarked, {}}},
        {"another table read",
         [other] {
             // The map's own entries are kept beside it; the message is answered.
             testenv::host().answerFile(other).answerMessage(ui::vbOK);
             frmMDI->mnuTableLoad_Click();
         },
         {lime, {}}, {lime, {}}, {lime, kHeaderNotMarked}},
        {"the row deleted with no redraw since",
         [] {
             doc::rsMapData.setBookmark(QStringLiteral("3"));
             doc::rsMapData.Delete();
             doc::restoreCurrentRow();
         },
         {beech, {}}, {beech, {}}, {beechMarked, {}}, false},
    };
    for (const Road& road : roads) {
        const std::vector<std::tuple<const char*, std::function<void(QPoint)>, Outcome>> readers = {
            {"Shift+click", [](QPoint at) { press(at, 1); }, road.shiftClick},
            {"click", [](QPoint at) { press(at, 0); }, road.click},
            {"Markieren", [](QPoint) { frmMDI->mnuMark_Click(); }, road.mark},
        };
        for (const auto& [reader, read, expected] : readers) {
            SCOPED_TRACE(std::string(road.name) + " then " + reader);
            fixture::Row otherHeader = fixture::header(other);
            otherHeader[2] = QStringLiteral("Wald.bmp");
            fixture::makeEntryDb(other, {otherHeader, fixture::text(QStringLiteral("Text1"), QStringLiteral("Linde"), 600, 500)});
            openWithTheOakActive();
            testenv::host().reset();
            road.run();
            QApplication::processEvents();
            mapview::hideInPlaceControls(*Map);
            testenv::host().reset();
            // Every hit region names a row of the open table.
            for (int i = 1; road.redraws && i <= mapview::arrRegion.count(); ++i) {
                const QString bookmark = mapview::arrRegion.at(i).Bookmark;
                EXPECT_TRUE(vb::ignoreErrors([&] { doc::rsMapData.setBookmark(bookmark); }))
                    << "region " << i << " '" << bookmark.toStdString() << "'";
            }
            doc::restoreCurrentRow();
            if (!expected.message.isEmpty())
                testenv::host().answerMessage(ui::vbOK);
            read(oak);
            const QStringList messages = testenv::host().messages();
            EXPECT_EQ(messages, expected.message.isEmpty() ? QStringList() : QStringList{expected.message});
            ASSERT_TRUE(Map.loaded());
            EXPECT_EQ(entriesShown(), expected.entries);
            closeMap();
        }
    }
}
