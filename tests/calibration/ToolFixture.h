// What the calibration tool's tests share: the tool's string table, its
// start-up with a command line, and small map pictures written on demand.
#pragma once

#include "calibration/Map.h"
#include "calibration/MapDrawing.h"
#include "calibration/frmMDI.h"
#include "common/LineControl.h"
#include "platform/gdi/BmpFile.h"
#include "platform/runtime/App.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/FormGeometry.h"
#include "support/TestEnv.h"

#include <QImage>
#include <QLineF>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>

namespace tooltest {

// A picture whose every pixel tells where it lies (red x, green y, blue a
// mix), so probes see whether a window pixel shows the right map pixel.
inline QImage patternPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        uchar* line = picture.scanLine(y);
        for (int x = 0; x < width; ++x) {
            line[3 * x] = uchar(x % 251);
            line[3 * x + 1] = uchar(y % 241);
            line[3 * x + 2] = uchar((x / 251 * 37 + y / 241 * 91) % 256);
        }
    }
    return picture;
}

// A line control's end points.
inline QLineF lineOf(const mapview::LineControl& line)
{
    return QLineF(line.X1, line.Y1, line.X2, line.Y2);
}

class Tool : public ::testing::Test {
protected:
    void SetUp() override
    {
        vb::setStringTable(vb::StringTable::Tiklon);
        vb::App::setArguments({});
    }

    // The main window's start-up with these arguments.
    tiklon::forms::frmMDI& start(const QStringList& arguments = {})
    {
        vb::App::setArguments(arguments);
        tiklon::frmMDI->MDIForm_Load();
        return *tiklon::frmMDI;
    }

    // A 24-bit bitmap with the given resolution, in a temporary folder.
    static QString writeBitmap(const QString& name, const QImage& picture, qint32 xPels = 11811,
                               qint32 yPels = 11811)
    {
        const QString path = testenv::tempDir() + QLatin1Char('/') + name;
        gdi::saveBmp(picture, path, xPels, yPels);
        return path;
    }

    // Starts the tool with a pattern map of this size.
    tiklon::forms::Map& openPattern(int width, int height)
    {
        start({writeBitmap(QStringLiteral("Muster.bmp"), patternPicture(width, height))});
        return *tiklon::Map;
    }

    // The map at 200 %, both scroll bars at `value`; false when that did
    // not scroll the view.
    static bool zoomedAndScrolled(tiklon::forms::Map& m, int value)
    {
        tiklon::frmMDI->mnuZoom200_Click();
        m.HScroller->setValue(value);
        m.VScroller->setValue(value);
        return m.Bzf == 0.5f && m.SX > 0 && m.SY > 0;
    }

    // The colour the map window shows at a window pixel.
    static QRgb shown(int x, int y) { return tiklon::Map->surface().screenImage().pixel(x, y) | 0xff000000u; }
};

}  // namespace tooltest
