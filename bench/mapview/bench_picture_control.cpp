// A picture entry's control repainted at 1600 % after it took a new size, as
// at every activation and zoom step: a 600 × 400 picture shown 9600 × 6400,
// of which the map window's part is painted.
#include "BenchMap.h"

#include <QImage>
#include <QPixmap>

#include <benchmark/benchmark.h>

namespace {

void BM_PictureControlAtHighZoom(benchmark::State& state)
{
    bench::OpenedMap map(state, 10, 1.0f);
    if (!map)
        return;
    QImage picture(600, 400, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    QLabel& control = *map->imgBild;
    control.setScaledContents(true);
    control.setPixmap(QPixmap::fromImage(picture));
    control.show();
    int step = 0;
    for (auto _ : state) {
        control.setGeometry(0, 0, 9600 + step++ % 2, 6400);
        benchmark::DoNotOptimize(control.grab(QRect(0, 0, 1600, 1000)));
    }
    control.hide();
}
BENCHMARK(BM_PictureControlAtHighZoom)->Unit(benchmark::kMillisecond);

}  // namespace
