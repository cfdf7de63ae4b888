// The example map opened and left through the main window by every road a
// user takes: the map window keeps clear of the minimised table's icon (it
// would cover the map's horizontal scroll bar), and once no map is open the
// status bar shows nothing of the map that went.

#include "document/LoadTableFixture.h"
#include "document/MapOpening.h"
#include "document/frmMapNeu.h"
#include "mainwindow/WindowArrangement.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/ui/FormGeometry.h"
#include "table/Tbl.h"

#include "support/ExampleFiles.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <functional>

using namespace fixture;

namespace {

const QString kExampleFolder = testenv::examplesFolder();

void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

class MapRoads : public ::testing::Test {
protected:
    void SetUp() override
    {
        installTemplate();
        map = folder.path() + QStringLiteral("/Karte.bmp");
        ASSERT_TRUE(QFile::copy(kExampleFolder + QStringLiteral("/Karte.bmp"), map));
        frmMDI->resize(1280, 860);
        frmMDI->move(0, 0);
        frmMDI->show();
        settle();
        testenv::host().reset();
    }
    void TearDown() override
    {
        if (::Map.loaded()) {
            ::Tbl->Tag = QStringLiteral("Clean");
            ::Map.unload();
        }
        settle();
    }

    void open()
    {
        ASSERT_EQ(doc::Open_Karte(map), doc::OpenResult::Opened);
        settle();
    }

    MapFolder folder;
    QString map;
};

QWidget* shownAt(QPoint atInArea)
{
    return frmMDI->mdiArea->viewport()->childAt(atInArea);
}

bool belongsTo(QWidget* seen, QWidget* frame)
{
    return seen && (seen == frame || frame->isAncestorOf(seen));
}

}  // namespace

// The table window minimised (by the opening, by "Tabelle > Ausblenden", by
// its own title button), then the main window resized or the windows
// cascaded: the map window ends above the row of the icons, its horizontal
// scroll bar shows whole, and the table's icon shows too.
TEST_F(MapRoads, TheMapWindowStaysClearOfTheMinimisedTablesIcon)
{
    struct Road {
        const char* name;
        std::function<void()> take;
    };
    const auto showTable = [] {
        frmMDI->mnuDBGridOn->trigger();
        settle();
        ASSERT_EQ(ui::WindowState(::Tbl.get()), ui::vbNormal);
    };
    const Road roads[] = {
        {"opening the map", [] {}},
        {"Tabelle > Ausblenden",
         [&] {
             showTable();
             frmMDI->mnuDBGridOn->trigger();
         }},
        {"the table's minimise button",
         [&] {
             showTable();
             QWidget* frame = ui::formFrame(::Tbl.get());
             frame->setWindowState(frame->windowState() | Qt::WindowMinimized);
         }},
        {"the main window resized", [] { frmMDI->resize(1200, 800); }},
        {"Fenster > überlappend", [] { frmMDI->mnuWCascade->trigger(); }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        open();
        road.take();
        settle();
        ASSERT_EQ(ui::WindowState(::Tbl.get()), ui::vbMinimized);
        QWidget* mapFrame = ui::formFrame(::Map.get());
        QWidget* tableIcon = ui::formFrame(::Tbl.get());
        const QRect mapRect = mapFrame->geometry();
        const QRect iconRect = tableIcon->geometry();
        EXPECT_FALSE(mapRect.intersects(iconRect))
            << "map " << mapRect.top() << ".." << mapRect.bottom() << ", icon from " << iconRect.top();
        // The picture is larger than the area: the scroll bar shows, whole.
        QScrollBar* bar = ::Map->HScroller;
        ASSERT_TRUE(bar->isVisible());
        const QPoint barMiddle = bar->mapTo(frmMDI->mdiArea->viewport(), bar->rect().center());
        EXPECT_TRUE(belongsTo(shownAt(barMiddle), mapFrame));
        EXPECT_TRUE(belongsTo(shownAt(iconRect.center()), tableIcon));
        ::Tbl->Tag = QStringLiteral("Clean");
        ASSERT_TRUE(::Map.unload());
        settle();
        frmMDI->resize(1280, 860);
        settle();
    }
}

// Every road out of a map leaves the status bar as without one: the request
// to load a map, no read-out, no hint, the datum panel hidden; the next map
// opened shows its own hints.
TEST_F(MapRoads, NoHintOrReadOutOfTheMapStaysWhenItGoes)
{
    const QString broken = folder.path() + QStringLiteral("/Kaputt.bmp");
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("BM") + QByteArray(4000, '\x5a'));
    }
    struct Road {
        const char* name;
        bool mapBefore;
        std::function<void()> take;
    };
    const auto openBroken = [&] {
        // "OK" to the message that the picture cannot be read.
        testenv::host().answerMessage(ui::vbOK);
        EXPECT_NE(doc::Open_Karte(broken), doc::OpenResult::Opened);
        EXPECT_TRUE(testenv::host().lastMessage() &&
                    testenv::host().lastMessage()->text.contains(QStringLiteral("beschädigt")));
    };
    const Road roads[] = {
        {"Karte > Schliessen", true, [] { frmMDI->mnuMapClose->trigger(); }},
        {"the map window's close box", true, [] { ui::formFrame(::Map.get())->close(); }},
        {"another map that fails to open", true, openBroken},
        {"a first map that fails to open", false, openBroken},
        {"Karte > Neu, Abbrechen", false,
         [] {
             frmMDI->mnuMapNeu->trigger();
             settle();
             ASSERT_TRUE(::frmMapNeu.loaded());
             ::frmMapNeu->cmdBreak->click();
         }},
    };
    ui::PanelStatusBar& bar = *frmMDI->InfoBar;
    const QString workingCopy =
        vb::ProgramFolder() + QStringLiteral("/TEMP.MDB = temporäre Sicherungskopie der Tabelle");
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        if (road.mapBefore) {
            open();
            // The pointer over the map: the position read-out, and the datum
            // as a map with geographic coordinates shows it.
            ::Map->Form_MouseMove(0, 0, 120, 80);
            bar.setPanelText(4, QStringLiteral("Potsdam"));
            bar.setPanelVisible(4, true);
            ASSERT_TRUE(bar.panelText(1).endsWith(QStringLiteral(" Pixel"))) << bar.panelText(1).toStdString();
        }
        road.take();
        settle();
        testenv::host().reset();
        ASSERT_FALSE(frmMDI->Karte);
        ASSERT_FALSE(::Map.loaded());
        EXPECT_EQ(bar.panelText(1), QStringLiteral("Bitte eine Karte laden"));
        EXPECT_EQ(bar.panelText(2), QStringLiteral("F1 - Hilfe"));
        EXPECT_EQ(bar.panelText(3), workingCopy);
        EXPECT_FALSE(bar.panelVisible(4));

        // The next map opened: its own hints, then its read-out.
        open();
        EXPECT_EQ(bar.panelText(1), QStringLiteral("Texteintrag: r. Maustaste"));
        EXPECT_FALSE(bar.panelVisible(4));
        ::Tbl->Tag = QStringLiteral("Clean");
        ASSERT_TRUE(::Map.unload());
        settle();
    }
}
