// Tool windows open whole on the screen and clear of the main window's
// head: its title bar with the buttons and its menu bar.
#include "RedrawFixture.h"
#include "analysis/MeasureWindows.h"
#include "analysis/NeighbourWindow.h"
#include "entries/ReferenceLineWindow.h"
#include "mapview/frmMapSize.h"
#include "mapview/frmMoveObjects.h"
#include "table/SqlWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <functional>

using namespace redrawfixture;

namespace {

// Opens six tool windows in turn, each over a freshly opened map, and checks where its outer frame
// lands. A table pairs the call that opens a window with one that fetches its widget, so a single
// loop serves them all; the fetch has to come after the opening.
struct PlacedWindow {
    const char* caption;
    std::function<void()> open;
    std::function<QWidget*()> window;
};

const std::vector<PlacedWindow>& placedWindows()
{
    // The lambdas look up the main window and the forms when called, not when this table is built.
    static const std::vector<PlacedWindow> windows{
        {"Größe der Karte", [] { frmMDI->mnuMapSize_Click(); }, [] { return static_cast<QWidget*>(::frmMapSize.get()); }},
        {"Karteneinträge verschieben", [] { frmMDI->mnMoveObjects_Click(); },
         [] { return static_cast<QWidget*>(::frmMoveObjects.get()); }},
        {"Maßstab der Karte", [] { ::frmMass->show(); }, [] { return static_cast<QWidget*>(::frmMass.get()); }},
        {"Bezugslinie", [] { ::frmRfline->show(); }, [] { return static_cast<QWidget*>(::frmRfline.get()); }},
        {"SQL-Abfrage", [] { ::frmSql->show(); }, [] { return static_cast<QWidget*>(::frmSql.get()); }},
        {"Nachbarschaft", [] { ::frmNachbar->show(); }, [] { return static_cast<QWidget*>(::frmNachbar.get()); }},
    };
    return windows;
}

}  // namespace

TEST(ToolWindowPlaces, EachOpensOnScreenClearOfTheMenuBar)
{
    for (const PlacedWindow& w : placedWindows()) {
        openMap({header()}, QSize(800, 600), qRgb(255, 255, 255), QSize(760, 560));
        frmMDI->move(0, 0);
        QApplication::processEvents();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Taken in global coordinates, as the frame geometry compared with it is.
        const int headBottom = frmMDI->menuBar()->mapToGlobal(QPoint(0, frmMDI->menuBar()->height())).y();
        w.open();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        QWidget* window = w.window();
        ASSERT_TRUE(window->isVisible()) << w.caption;
        const QRect outer = window->frameGeometry();
        // A window wider than the screen starts at its left edge.
        const QRect fitted(outer.topLeft(), outer.size().boundedTo(screen.size()));
        EXPECT_TRUE(screen.contains(fitted)) << w.caption << " at " << outer.x() << "," << outer.y() << " "
                                             << outer.width() << "x" << outer.height();
        // A window too tall for the space below the menu bar is excused from this check. bottom()
        // is the last row inside, hence the + 1: with rows 0 to 599 and the head ending at 50,
        // heights up to 550 must stay clear.
        if (outer.height() <= screen.bottom() + 1 - headBottom) {
            EXPECT_GE(outer.top(), headBottom) << w.caption;
        }
        // Closed before the next round, so the windows do not pile up.
        window->close();
        QApplication::processEvents();
    }
}
