// The full redraw over an open map: what it skips and counts, the hit
// regions it leaves, the status text, marking frames, and the questions of
// bad rows, asked after the walk.
#include "RedrawFixture.h"
#include "entries/Palette.h"
#include "mapview/Redraw.h"
#include "mapview/RedrawState.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/FormGeometry.h"
#include "printing/PageBorders.h"
#include "table/Tbl.h"

#include <gtest/gtest.h>

using namespace redrawfixture;

namespace {

QStringList regionBookmarks()
{
    QStringList out;
    for (int i = 1; i <= mapview::regionCount(); ++i)
        out << mapview::arrRegion.at(i).Bookmark;
    return out;
}

QString panel3()
{
    return frmMDI->InfoBar->panelText(3);
}

int inkAround(forms::Map& map, int x0, int y0, int x1, int y1, QRgb background)
{
    const QImage image = map.surface().screenImage();
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            n += (image.pixel(x, y) | 0xff000000u) != (background | 0xff000000u);
    return n;
}

}  // namespace

TEST(Redraw, HiddenInactiveAndVisibleEntries)
{
    forms::Map& map = openMap({header(), text(QStringLiteral("Text0"), QStringLiteral("versteckt"), 50, 50, -5),
                               text(QStringLiteral("-Text1"), QStringLiteral("inaktiv"), 60, 60),
                               text(QStringLiteral("Text2"), QStringLiteral("zwei"), 100, 100),
                               text(QStringLiteral("Text3"), QStringLiteral("drei"), 200, 150)});
    EXPECT_EQ(panel3(), QStringLiteral("1 Objekt unsichtbar  1 Objekt inaktiv"));
    EXPECT_EQ(map.RcNr, 2);
    EXPECT_EQ(regionBookmarks(), (QStringList{QStringLiteral("4"), QStringLiteral("5")}));
    EXPECT_EQ(mapview::arrRegion.hit(100, 100), 1);
    EXPECT_EQ(mapview::arrRegion.hit(201, 151), 2);
    EXPECT_EQ(mapview::arrRegion.hit(60, 60), 0);  // the inactive entry is drawn but not hit
    EXPECT_TRUE(mapview::arrRegion.overEntries(200, 150));
    EXPECT_TRUE(frmMDI->mnuObjVis->Enabled());
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST(Redraw, NoMapOpenTouchesNothing)
{
    forms::Map& map = openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("a"), 10, 10)});
    ASSERT_EQ(map.RcNr, 1);
    frmMDI->Karte = false;
    mapview::Redraw_Map();
    EXPECT_EQ(map.RcNr, 1);
    EXPECT_EQ(mapview::regionCount(), 1);
}

TEST(Redraw, MinimisedWindowComesBackWithoutDrawing)
{
    forms::Map& map = openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("a"), 10, 10)});
    ui::setWindowState(&map, ui::vbMinimized);
    QCoreApplication::processEvents();
    ASSERT_EQ(ui::WindowState(&map), ui::vbMinimized);
    mapview::Redraw_Map();
    EXPECT_EQ(ui::WindowState(&map), ui::vbNormal);
    EXPECT_EQ(map.RcNr, 0);
}

TEST(Redraw, OnlyTheHeaderRow)
{
    forms::Map& map = openMap({header()});
    frmMDI->InfoBar->setPanelText(3, QStringLiteral("vorher"));
    mapview::Redraw_Map();
    EXPECT_EQ(map.RcNr, 0);
    EXPECT_EQ(mapview::nHiddenCount, 0);
    EXPECT_EQ(mapview::nInactiveCount, 0);
    EXPECT_EQ(panel3(), QStringLiteral("vorher"));  // no counts: the panel keeps its text
}

TEST(Redraw, RowsByKindSizeAndPlace)
{
    // The map is 800 × 600 and fits the window at 100 %: nViewRight 800, nViewBottom 600.
    forms::Map& map = openMap({header(),
                               text(QStringLiteral("Text1"), QStringLiteral("am Rand"), 800, 10),  // 2: in view, no corner in the window
                               text(QStringLiteral("Text2"), QStringLiteral("daneben"), 801, 10),  // 3: right of the view
                               text(QStringLiteral("Text3"), QStringLiteral("darunter"), 10, 601),  // 4: below
                               text(QStringLiteral("Text4"), QStringLiteral("klein"), 10, 10, 0, -1),  // 5: Größe < 0
                               text(QStringLiteral("Np"), QStringLiteral("Nordpfeil"), 20, 20, 12),  // 6: not drawn
                               text(QStringLiteral("X"), QStringLiteral("nie"), 30, 30, 9),  // 7: not drawn
                               text(QStringLiteral("Text5"), QStringLiteral("markiert"), 40, 40, 104),  // 8: drawn
                               text(QStringLiteral("Text6"), QStringLiteral("links"), -30, 40)});  // 9: ends left of the window
    ASSERT_EQ(map.SX, 0);
    EXPECT_EQ(mapview::nViewRight, 800);
    EXPECT_EQ(mapview::nViewBottom, 600);
    // Rows 2 and 9 pass the row loop's tests; the text step leaves them out.
    EXPECT_EQ(regionBookmarks(), (QStringList{QStringLiteral("8")}));
    EXPECT_EQ(mapview::nHiddenCount, 0);
    EXPECT_EQ(mapview::nMarkedCount, 1);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST(Redraw, MarkedEntryGetsItsDottedFramesOutsideItsBox)
{
    // A white map: the inverting frames show dark. The row's box at window
    // (100, 100); its frame of width 1 leaves the pen at 1: frames 6 and 9
    // pixels outside.
    forms::Map& map = openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("a"), 100, 100, 200)});
    const QRgb white = qRgb(255, 255, 255);
    EXPECT_GT(inkAround(map, 94, 94, 94 + 12, 94, white), 3);
    EXPECT_GT(inkAround(map, 91, 91, 91 + 18, 91, white), 3);
    EXPECT_EQ(inkAround(map, 92, 96, 93, 104, white), 0);
    EXPECT_EQ(inkAround(map, 95, 96, 98, 104, white), 0);
    EXPECT_EQ(mapview::nMarkedCount, 1);
}

TEST(Redraw, GridSquaresAreRecordedAsCellsWithoutRegions)
{
    Row cell = text(QString(QStringLiteral("Plan")) + QChar(31), QStringLiteral(" A-1 "), 100, 100, 16);
    cell[9] = 50;  // Xline: the side of a square
    cell[10] = 50;
    forms::Map& map = openMap({header(), cell});
    EXPECT_EQ(map.RcNr, 0);
    EXPECT_EQ(map.Planqadr, 1);
    EXPECT_EQ(map.PqBr, 50);
    EXPECT_EQ(map.lblPLQ->text(), QStringLiteral(" A-1 "));
    ASSERT_EQ(mapview::arrRegion2.size(), 1u);
    EXPECT_EQ(mapview::arrRegion2[0].Label, QStringLiteral("A-1"));
    EXPECT_EQ(mapview::arrRegion2[0].X, 100);
    EXPECT_EQ(mapview::arrRegion2[0].Bookmark, QStringLiteral("2"));
}

TEST(Redraw, PageCutLinesWhenTheOptionIsOn)
{
    printing::arrPageX = {400};
    frmMDI->Blattschnittlinien = true;
    forms::Map& map = openMap({header()});
    const QImage image = map.surface().screenImage();
    EXPECT_EQ(image.pixel(400, 300) | 0xff000000u, qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(300, 300) | 0xff000000u, qRgb(255, 255, 255));
}

// --- bad rows ---------------------------------------------------------------

TEST(RedrawBadRows, DeletionQuestionComesAfterTheWalkAndYesDeletesExactlyThatRow)
{
    Row bad = text(QStringLiteral("Text2"), QStringLiteral("kaputt"), 100, 100);
    bad[4] = 99;  // VG: no palette entry (error 9)
    int regionsAtQuestion = -1;
    {
        Observe observe([&] {
            if (regionsAtQuestion < 0)
                regionsAtQuestion = mapview::regionCount();
        });
        testenv::host().answerMessage(ui::vbYes).answerMessage(ui::vbYes);
        openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("eins"), 10, 10), bad,
                 text(QStringLiteral("Text3"), QStringLiteral("drei"), 300, 300)});
    }
    // All three rows had their regions when the question came.
    EXPECT_EQ(regionsAtQuestion, 3);
    const QStringList shown = testenv::host().messages();
    ASSERT_EQ(shown.size(), 2);
    const QChar cr(13);
    EXPECT_EQ(shown[0], vb::errorText(9) + cr + QStringLiteral("kaputt") + cr + QStringLiteral("Karteneintrag löschen ?"));
    EXPECT_EQ(shown[1], QStringLiteral("Text") + cr + QStringLiteral("kaputt\n\nSoll dieser Eintrag gelöscht werden?"));
    EXPECT_EQ(testenv::host().shown()[1].title, QStringLiteral("Karteneintrag löschen"));
    EXPECT_EQ(idsInFile(entryDbPath()),
              (QStringList{QStringLiteral("!Unbekannt"), QStringLiteral("Text1"), QStringLiteral("Text3")}));
    // One redraw followed: the deleted row has no region any more.
    EXPECT_EQ(regionBookmarks(), (QStringList{QStringLiteral("2"), QStringLiteral("4")}));
}

TEST(RedrawBadRows, NoToTheDeletionQuestionKeepsTheRowAndAsksOnce)
{
    Row bad = text(QStringLiteral("Text1"), QStringLiteral("kaputt"), 100, 100);
    bad[5] = 40;  // HG
    testenv::host().answerMessage(ui::vbNo);
    openMap({header(), bad});
    EXPECT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(idsInFile(entryDbPath()), (QStringList{QStringLiteral("!Unbekannt"), QStringLiteral("Text1")}));
    frmMDI->Karte = false;  // the row is still bad: closing the windows would redraw and ask again
}

TEST(RedrawBadRows, SingleBadRowWithAStaleActiveEntryAsksNothing)
{
    Row bad = text(QStringLiteral("Text1"), QStringLiteral("leer"), 100, 100);
    bad[4] = QVariant();  // VG Null: counted, no question of its own
    forms::Map& map = openMap({header(), bad, text(QStringLiteral("Text2"), QStringLiteral("b"), 10, 10)});
    map.Lesezeichen = QStringLiteral("9999");
    testenv::host().reset();
    mapview::Redraw_Map();
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    EXPECT_FALSE(frmMDI->mnuTabRep->Enabled());
    EXPECT_EQ(map.RcNr, 2);
}

TEST(RedrawBadRows, SecondBadRowBringsTheRepairQuestionWhoseYesDeletesThatRow)
{
    Row first = text(QStringLiteral("Text1"), QStringLiteral("eins"), 100, 100);
    first[4] = QVariant();
    Row second = text(QStringLiteral("Text2"), QStringLiteral("zwei"), 120, 120);
    second[5] = QVariant();
    testenv::host().answerMessage(ui::vbYes).answerMessage(ui::vbYes);
    forms::Map& map = openMap({header(), first, text(QStringLiteral("Text3"), QStringLiteral("gut"), 10, 10), second,
                               text(QStringLiteral("Text4"), QStringLiteral("auch gut"), 20, 20)});
    const auto& shown = testenv::host().shown();
    ASSERT_EQ(shown.size(), 2);
    const QChar cr(13);
    EXPECT_EQ(shown[0].text, vb::errorText(94) + cr +
                                 QStringLiteral("Wahrscheinlich ist die Tabelle bzw. die Datenbank beschädigt\nF1 - Hilfe") +
                                 cr + QStringLiteral("Text2") + cr + QStringLiteral("zwei") + cr +
                                 QStringLiteral("Soll dieser Eintrag gelöscht werden?"));
    EXPECT_TRUE(frmMDI->mnuTabRep->Enabled());
    // Exactly the remembered row is deleted, not the active entry.
    EXPECT_EQ(idsInFile(entryDbPath()), (QStringList{QStringLiteral("!Unbekannt"), QStringLiteral("Text1"),
                                                     QStringLiteral("Text3"), QStringLiteral("Text4")}));
    EXPECT_EQ(map.RcNr, 3);
}

TEST(RedrawBadRows, RepairQuestionAnsweredNoDeletesNothing)
{
    Row first = text(QStringLiteral("Text1"), QStringLiteral("eins"), 100, 100);
    first[4] = QVariant();
    Row second = text(QStringLiteral("Text2"), QStringLiteral("zwei"), 120, 120);
    second[4] = QVariant();
    testenv::host().answerMessage(ui::vbNo);
    openMap({header(), first, second});
    EXPECT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(idsInFile(entryDbPath()).size(), 3);
    frmMDI->Karte = false;
}

TEST(RedrawBadRows, OverflowSkipsTheRowQuietly)
{
    // At 25 % a map pixel beyond 4 × 32767 cannot be a window pixel... but
    // stored positions are 16-bit, so the overflow comes from the view: a
    // row far left of a scrolled view at 200 %.
    forms::Map& map = openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("weit"), -32000, 10),
                               text(QStringLiteral("Text2"), QStringLiteral("nah"), 10, 10)},
                              QSize(800, 600));
    map.Bzf = 0.5f;
    map.SX = 0;
    mapview::Redraw_Map();
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    EXPECT_EQ(regionBookmarks(), (QStringList{QStringLiteral("3")}));
}

TEST(Redraw, FrameCodeOfEachRowReachesTheMapWindow)
{
    Row framed = text(QStringLiteral("Text1"), QStringLiteral("a"), 10, 10);
    framed[6] = 2305;  // RA: end mark 2, width 3, colour 5
    forms::Map& map = openMap({header(), framed});
    EXPECT_EQ(map.DrawBreite, 3);
    EXPECT_EQ(map.RfIcpt, 2);
    // The text's frame leaves the pen at the frame's width.
    EXPECT_EQ(map.surface().DrawWidth(), 3);
}

TEST(RedrawBadRows, ClosedEntryTableIsReopenedAndTheMapDrawn)
{
    openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("a"), 10, 10),
             text(QStringLiteral("Text2"), QStringLiteral("b"), 20, 20)});
    doc::rsMapData.Close();
    mapview::Redraw_Map();
    EXPECT_TRUE(testenv::host().messages().isEmpty());  // one error in this redraw: passed over
    EXPECT_EQ(regionBookmarks(), (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_TRUE(doc::rsMapData.isOpen());
}

// A palette file whose values are no colours is refused at reading, with a
// note naming it: the redraw then draws every row in the standard colours and
// never offers to delete sound rows as if the database were damaged.
TEST(Redraw, ADamagedPaletteFileNeverOffersToDeleteRows)
{
    QByteArray palette = " -5 \r\n 2147483647 \r\n";
    for (int i = 2; i < 16; ++i)
        palette += " " + QByteArray::number(i * 1000) + " \r\n";
    vb::writeFileBytes(testenv::programFolder() + QStringLiteral("/MAP-Farb"), palette);
    testenv::host().answerMessage(ui::vbOK);
    entries::Read_MapFarb();

    forms::Map& map = openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("Eiche"), 100, 100),
                               {QStringLiteral("Text2"), QStringLiteral("Buche"), QStringLiteral("Arial"), 10, 1, 0,
                                0, 200, 150, 0, 0, 0}});

    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_TRUE(testenv::host().messages().first().contains(QStringLiteral("/MAP-Farb\n")));
    EXPECT_EQ(entries::arrPalette(0), 0);  // standard black
    EXPECT_EQ(idsInFile(entryDbPath()),
              (QStringList{QStringLiteral("!Unbekannt"), QStringLiteral("Text1"), QStringLiteral("Text2")}));
    EXPECT_EQ(map.RcNr, 2);
}
