// The map window with entries and the in-place controls at work: opening
// the map, starting a text, pressing on the map, reading the rows back.
#pragma once

#include "MapFixture.h"
#include "RedrawFixture.h"
#include "mainwindow/frmMDI.h"
#include "mapview/KindSteps.h"
#include "mapview/TextBox.h"
#include "platform/gdi/SurfaceTypes.h"
#include "platform/ui/MousePointer.h"

#include <QTest>
#include <gtest/gtest.h>

namespace inplace {

using namespace redrawfixture;

inline const QString kPlaceholder(QChar(160));

// The map with these entries after the header, its window the active one.
inline forms::Map& mapWith(const QVector<Row>& entries, QSize mapSize = QSize(1000, 750))
{
    QVector<Row> rows{header()};
    rows += entries;
    forms::Map& map = openMap(rows, mapSize);
    // As opening the map's picture leaves them.
    doc::nMapWidth = mapSize.width();
    doc::nMapHeight = mapSize.height();
    map.NeuSize = true;
    frmMDI->mnuObjekt->setEnabled(true);  // as with a map open
    // The brush of the band, made at the program's start.
    hHatchBrush = gdi::CreateHatchBrush(gdi::HS_FDIAGONAL, 0);
    frmMDI->mdiArea->setActiveSubWindow(mapfixture::frameOf(map));
    QCoreApplication::processEvents();
    return map;
}

// "Objekt - Text" at the window point (x, y): the box opens on a new row
// that holds the placeholder.
inline void newText(forms::Map& map, int x, int y)
{
    map.XCross = x;
    map.YCross = y;
    frmMDI->mnuTextEintrag->trigger();
}

inline void press(forms::Map& map, float x, float y, int shift = 0, bool overEntry = false)
{
    ui::setMousePointer(&map, overEntry ? ui::vbCustom : ui::vbDefault);
    map.Form_MouseDown(1, shift, x, y);
}

// Pointer events go to the main window as the window system gives them, so
// Qt routes them by the grab, as on the screen.
inline QPoint onMain(forms::Map& map, QPoint p)
{
    return map.mapTo(frmMDI.get(), p);
}

inline void pressAt(forms::Map& map, QPoint p, Qt::KeyboardModifiers keys = {})
{
    QTest::mousePress(frmMDI->windowHandle(), Qt::LeftButton, keys, onMain(map, p));
}

inline void moveTo(forms::Map& map, QPoint p)
{
    QTest::mouseMove(frmMDI->windowHandle(), onMain(map, p));
}

inline void releaseAt(forms::Map& map, QPoint p)
{
    QTest::mouseRelease(frmMDI->windowHandle(), Qt::LeftButton, {}, onMain(map, p));
}

inline QStringList rows(const char* columns = "\"Eintrag\"")
{
    return rowsInFile(entryDbPath(), columns);
}

inline QString field(int row, const char* column)
{
    return rows(column).value(row);
}

inline QString boxText(forms::Map& map)
{
    return mapview::boxText(map.Text2);
}

// The band's brush lives only as long as each test.
class InPlace : public ::testing::Test {
protected:
    void TearDown() override { hHatchBrush.reset(); }
};

}  // namespace inplace
