// The application object the benchmarks of this folder share: a widget
// application on the offscreen platform, made on first use (fonts need a
// GUI application, the map window a widget one).
#pragma once

#include <QApplication>

#include <cstdlib>

namespace bench {

inline void ensureApp()
{
    static int argc = 1;
    static char name[] = "bench_draw";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance())
        return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QT_FONT_DPI", "96", 0);
    new QApplication(argc, argv);
}

}  // namespace bench
