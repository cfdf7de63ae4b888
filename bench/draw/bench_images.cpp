// Map images: loading a large scan, building its zoom levels and cutting the
// shown part out of a level.
#include "platform/gdi/BmpFile.h"
#include "platform/gdi/Image.h"
#include "platform/gdi/MapClip.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A 6000 x 4000 24-bit scan with varied pixels, written once per run.
const QString& scanPath()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        QImage image(6000, 4000, QImage::Format_RGB888);
        for (int y = 0; y < image.height(); ++y) {
            uchar* row = image.scanLine(y);
            for (int x = 0; x < image.width() * 3; ++x)
                row[x] = uchar((x * 7 + y * 13) ^ (x >> 5));
        }
        const QString p = dir.path() + "/scan.bmp";
        gdi::saveBmp(image, p, 11811, 11811);
        return p;
    }();
    return path;
}

const gdi::PictureClip& level0()
{
    static const gdi::PictureClip clip = [] {
        gdi::PictureClip c;
        c.setPicture(gdi::loadMapPicture(scanPath()));
        return c;
    }();
    return clip;
}

void BM_LoadBmp24_6000x4000(benchmark::State& state)
{
    scanPath();
    for (auto _ : state) {
        QImage image = gdi::loadMapPicture(scanPath());
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_LoadBmp24_6000x4000)->Unit(benchmark::kMillisecond);

void BM_HalfAndQuarter_6000x4000(benchmark::State& state)
{
    const gdi::PictureClip& full = level0();
    for (auto _ : state) {
        gdi::PictureClip half;
        half.setPicture(full.reduced(QSize(3000, 2000)));
        QImage quarter = half.reduced(QSize(1500, 1000));
        benchmark::DoNotOptimize(quarter.constBits());
    }
}
BENCHMARK(BM_HalfAndQuarter_6000x4000)->Unit(benchmark::kMillisecond);

// A 1600 x 1000 view: arg 0 the zoom in percent (100: a 1:1 cut, 200: a
// 800 x 500 region stretched), arg 1 the quality (0 fine, 1 coarse).
void BM_ClipStretchView1600x1000(benchmark::State& state)
{
    const gdi::PictureClip& full = level0();
    const int zoom = int(state.range(0));
    const auto quality = state.range(1) ? gdi::StretchQuality::Coarse : gdi::StretchQuality::Fine;
    const QRect region(2000, 1500, 1600 * 100 / zoom, 1000 * 100 / zoom);
    for (auto _ : state) {
        QImage view = full.clipStretched(region, QSize(1600, 1000), quality);
        benchmark::DoNotOptimize(view.constBits());
    }
}
BENCHMARK(BM_ClipStretchView1600x1000)
    ->ArgNames({"zoom", "coarse"})
    ->Args({100, 0})
    ->Args({200, 0})
    ->Args({200, 1})
    ->Args({400, 0})
    ->Args({400, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
