// Texts and pictures with a reference line are hit wherever the map window
// paints them: box, line, arrow, bubble and foot, at every zoom, on a map in
// pixels and on a calibrated (metric) map. The example map with its demo of
// reference lines, and a few more forms added to its table.

#include "common/LineControl.h"
#include "coordinates/CalFile.h"
#include "document/EntryDatabase.h"
#include "document/LoadTableFixture.h"
#include "document/MapOpening.h"
#include "mainwindow/frmMDI.h"
#include "mapview/EntryRegions.h"
#include "mapview/Map.h"
#include "mapview/MapFixture.h"
#include "mapview/Redraw.h"
#include "mapview/TextBox.h"
#include "mapview/Zoom.h"
#include "platform/gdi/Surface.h"
#include "platform/runtime/Numbers.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/TestUiHost.h"
#include "support/ExampleFiles.h"
#include "support/ExampleCalibration.h"
#include "table/Tbl.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>

using namespace fixture;

namespace {

const QString kExampleFolder = testenv::examplesFolder();
const QString kAdjustDemo = QStringLiteral("Demo_5_Text_justieren.MDB");

// The forms the demo lacks: a Typ 7 text and turned texts with a bubble and
// an angled line, each with its foot.
const char* const kMoreForms[] = {
    "INSERT INTO MapData (ID, Eintrag, Schrift, Größe, VG, HG, RA, Xmap, Ymap, Xline, Yline, Typ) "
    "VALUES ('Text', 'Sieben', 'Arial', 10, 0, 15, 1100, 230, 300, 380, 420, 7)",
    "INSERT INTO MapData (ID, Eintrag, Schrift, Größe, VG, HG, RA, Xmap, Ymap, Xline, Yline, Typ) "
    "VALUES ('Text', 'Blase gedreht', 'Arial< 20', 10, 0, 15, 1100, 1180, 900, 1330, 1060, 2)",
    "INSERT INTO MapData (ID, Eintrag, Schrift, Größe, VG, HG, RA, Xmap, Ymap, Xline, Yline, Typ) "
    "VALUES ('Text', 'Winkel gedreht', 'Arial< 30', 10, 0, 15, 1100, 250, 1120, 120, 980, 3)",
};

void addMoreForms(const QString& path, const QString& picture)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    // The pond's picture beside the copied map.
    const QByteArray pictureRow = "UPDATE MapData SET Eintrag = '" + picture.toUtf8() + "' WHERE Typ = 5";
    QList<QByteArray> statements{pictureRow};
    for (const char* sql : kMoreForms)
        statements << QByteArray(sql);
    for (const QByteArray& sql : statements) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
    }
    sqlite3_close(db);
}

struct FootEntry {
    QString bookmark;
    QString eintrag;
    int typ = 0;
};

// The rows with a foot (Xline above 0) that are texts or pictures.
std::vector<FootEntry> entriesWithAFoot()
{
    std::vector<FootEntry> out;
    dao::Recordset& rs = doc::rsMapData;
    for (rs.MoveFirst(), rs.MoveNext(); !rs.Eof(); rs.MoveNext()) {
        const int typ = rs.Fields("Typ").Value().toInt();
        if (rs.Fields("Xline").Value().toInt() > 0 && (typ <= 3 || typ == 5 || typ == 7))
            out.push_back({rs.Bookmark(), rs.Fields("Eintrag").Value().toString(), typ});
    }
    return out;
}

void setTyp(const QString& bookmark, int typ)
{
    dao::Recordset& rs = doc::rsMapData;
    rs.setBookmark(bookmark);
    rs.Edit();
    rs.Fields("Typ").setValue(typ);
    rs.Update();
}

class ReferenceHits : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        installTemplate();
        map = folder.path() + QStringLiteral("/Karte.bmp");
        demo = folder.path() + QLatin1Char('/') + kAdjustDemo;
        ASSERT_TRUE(QFile::copy(kExampleFolder + QStringLiteral("/Karte.bmp"), map));
        ASSERT_TRUE(QFile::copy(kExampleFolder + QLatin1Char('/') + kAdjustDemo, demo));
        QFile::setPermissions(demo, QFile::ReadOwner | QFile::WriteOwner);
        const QString pond = folder.path() + QStringLiteral("/Teich.bmp");
        ASSERT_TRUE(QFile::copy(kExampleFolder + QStringLiteral("/Teich.bmp"), pond));
        addMoreForms(demo, pond);
        metric = QLatin1String(GetParam()) == QLatin1String("MetricMap");
        if (metric) {
            ASSERT_TRUE(testenv::writeCalibrationFile(folder.path() + QStringLiteral("/Karte.cal"),
                                                  testenv::exampleUtmCalibration()));
        }
        frmMDI->resize(QSize(1200, 900));
        frmMDI->show();
        QCoreApplication::processEvents();
        ASSERT_EQ(doc::Open_Karte(map), doc::OpenResult::Opened);
        if (metric) {
            ASSERT_TRUE(Load_CalFile());
            ASSERT_EQ(Map->Grid, 20);
        }
        testenv::host().answerFile(demo);
        frmMDI->mnuTableLoad_Click();
        QCoreApplication::processEvents();
        ASSERT_EQ(Tbl->DBGrid1->Caption(), demo);
        testenv::host().reset();
    }

    // The map drawn afresh with no entry active.
    QImage redrawn()
    {
        mapview::hideInPlaceControls(*Map);
        Map->Text2->Tag = QStringLiteral("Text2");
        // Nor the click mark of the last press.
        Map->Line1->hide();
        Map->Line2->hide();
        mapview::Redraw_Map();
        QCoreApplication::processEvents();
        return Map->surface().screenImage().copy();
    }

    // Scrolls the map so that the map pixel stands near the window's centre:
    // the window point follows a bar's value linearly.
    void centreOn(int mapX, int mapY)
    {
        for (QScrollBar* bar : {Map->HScroller, Map->VScroller}) {
            if (bar->isHidden())
                continue;
            const bool across = bar == Map->HScroller;
            auto at = [&](int value) {
                bar->setValue(value);
                QCoreApplication::processEvents();
                const QPoint p = mapfixture::windowPointOf(*Map, mapX, mapY);
                return double(across ? p.x() : p.y());
            };
            const double centre = (across ? Map->ViewBr : Map->ViewHo) / 2.0;
            const double low = at(bar->minimum()), high = at(bar->maximum());
            const double value = low == high ? bar->minimum()
                                             : bar->minimum() + (low - centre) / (low - high) * (bar->maximum() - bar->minimum());
            at(std::clamp(int(std::lround(value)), bar->minimum(), bar->maximum()));
        }
    }

    MapFolder folder;
    QString map;
    QString demo;
    bool metric = false;
};

// Every pixel the entry paints (found by drawing the map with and without
// it) hits the entry, and its regions reach no further than it paints; a
// press on its line activates it.
TEST_P(ReferenceHits, EveryPaintedPixelHitsItsEntry)
{
    const std::vector<FootEntry> entries = entriesWithAFoot();
    ASSERT_EQ(entries.size(), 8u);

    for (ui::MenuItem* zoom : {frmMDI->mnuZoom25, frmMDI->mnuZoom50, frmMDI->mnuZoom75, frmMDI->mnuZoom100}) {
        zoom->trigger();
        QCoreApplication::processEvents();
        Map->Form_MouseMove(0, 0, 2, 2);
        for (const FootEntry& entry : entries) {
            SCOPED_TRACE(zoom->Caption().toStdString() + " " + entry.eintrag.toStdString());
            // Scrolled so that its foot is in the window.
            doc::rsMapData.setBookmark(entry.bookmark);
            const int footX = doc::rsMapData.Fields("Xline").Value().toInt();
            const int footY = doc::rsMapData.Fields("Yline").Value().toInt();
            const int xmap = doc::rsMapData.Fields("Xmap").Value().toInt();
            const int ymap = doc::rsMapData.Fields("Ymap").Value().toInt();
            centreOn((footX + xmap) / 2, (footY + ymap) / 2);

            // Whatever the last press showed goes first.
            redrawn();
            setTyp(entry.bookmark, entry.typ == 0 ? -100 : -entry.typ);
            const QImage without = redrawn();
            setTyp(entry.bookmark, entry.typ);
            const QImage with = redrawn();
            ASSERT_EQ(with.size(), without.size());

            QRect paintedBox;
            int painted = 0, missed = 0;
            QString firstMisses;
            QPoint onLine(-1, -1);
            double best = 1e9;
            const QPoint foot = mapfixture::windowPointOf(*Map, footX, footY);
            const QPoint box = mapfixture::windowPointOf(*Map, xmap, ymap);
            const QPointF middle = (QPointF(foot) + QPointF(box)) / 2;
            // The map's view: the window's corner beside the scroll bars is no map.
            const QRect view = QRect(0, 0, Map->ViewBr, Map->ViewHo) & with.rect();
            for (int y = view.top(); y <= view.bottom(); ++y)
                for (int x = view.left(); x <= view.right(); ++x) {
                    if (with.pixel(x, y) == without.pixel(x, y))
                        continue;
                    ++painted;
                    paintedBox |= QRect(x, y, 1, 1);
                    const int hit = mapview::arrRegion.hit(x, y);
                    // An entry drawn later lies on top there.
                    if (hit != 0 && mapview::arrRegion.at(hit).Bookmark.toLongLong() > entry.bookmark.toLongLong())
                        continue;
                    if (hit == 0 || mapview::arrRegion.at(hit).Bookmark != entry.bookmark) {
                        if (++missed <= 5)
                            firstMisses += QStringLiteral(" %1,%2").arg(x).arg(y);
                        continue;
                    }
                    if (mapview::arrRegion.at(hit).Kind != mapview::RegionKindEntry)
                        continue;
                    const double d = std::hypot(x - middle.x(), y - middle.y());
                    if (d < best) {
                        best = d;
                        onLine = QPoint(x, y);
                    }
                }
            ASSERT_GT(painted, 20);
            EXPECT_EQ(missed, 0) << "of " << painted << ":" << firstMisses.toStdString();
            // The regions hold what is painted and little more (a Typ 7
            // text's band is 10 pixels wide across its line).
            QRect regions;
            for (int i = 1; i <= mapview::arrRegion.count(); ++i)
                if (mapview::arrRegion.at(i).Bookmark == entry.bookmark &&
                    mapview::arrRegion.at(i).Kind == mapview::RegionKindEntry)
                    regions |= mapview::arrRegion.at(i).hRgn.boundingRect() & view;
            const int margin = entry.typ == 7 ? 6 : 3;
            EXPECT_TRUE(paintedBox.adjusted(-margin, -margin, margin, margin).contains(regions))
                << regions.x() << "," << regions.y() << " " << regions.width() << "x" << regions.height() << " in "
                << paintedBox.x() << "," << paintedBox.y() << " " << paintedBox.width() << "x" << paintedBox.height();

            // A press halfway along its line activates it.
            ASSERT_GE(onLine.x(), 0);
            Map->Lesezeichen.clear();
            Map->Form_MouseMove(0, 0, float(onLine.x()), float(onLine.y()));
            Map->Form_MouseDown(1, 0, float(onLine.x()), float(onLine.y()));
            Map->Form_MouseUp(1, 0, float(onLine.x()), float(onLine.y()));
            Map->Form_Click();
            QCoreApplication::processEvents();
            EXPECT_EQ(Map->Lesezeichen, entry.bookmark) << "pressed at " << onLine.x() << "," << onLine.y();
            if (entry.typ == 5) {
                EXPECT_TRUE(Map->imgBild->isVisible());
            } else {
                EXPECT_TRUE(Map->Text2->isVisible());
                EXPECT_EQ(mapview::boxText(Map->Text2), entry.eintrag);
            }
        }
    }
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(MapKinds, ReferenceHits, ::testing::Values("PixelMap", "MetricMap"));

}  // namespace
