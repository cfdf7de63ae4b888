// What every benchmark program shares. The application object: a widget
// application on the offscreen platform, made on first use (fonts need a
// GUI application, the map window a widget one).
#pragma once

#include <QApplication>
#include <QImage>

#include <cstdlib>

namespace bench {

inline void ensureApp()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance())
        return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QT_FONT_DPI", "96", 0);
    new QApplication(argc, argv);
}

// A 6000 × 4000 map picture with a fine pattern, so scaling does real work.
inline QImage largeMapPicture()
{
    QImage picture(6000, 4000, QImage::Format_RGB888);
    for (int y = 0; y < picture.height(); ++y) {
        uchar* line = picture.scanLine(y);
        for (int x = 0; x < 3 * picture.width(); ++x)
            line[x] = uchar((x * 7 + y * 13) & 0xff);
    }
    return picture;
}

}  // namespace bench
