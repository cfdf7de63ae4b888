// What the GPS window's two readers and its import share beyond the
// window's state: cutting a field by columns, the rows read so far, and
// rounding a converted pixel.
#pragma once

#include "exchange/GpsList.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace exchange {

inline constexpr unsigned char kFlagOk = 252;
// A point line that ends before its coordinate fields end (a cut-off file).
inline constexpr unsigned char kFlagCut = 251;

// Blanks (only blanks) off both ends, as the runtime's Trim.
inline QString trimBlanks(const QString& text)
{
    qsizetype a = 0, b = text.size();
    while (a < b && text[a] == u' ')
        ++a;
    while (b > a && text[b - 1] == u' ')
        --b;
    return text.mid(a, b - a);
}

// A text whose lines end in carriage returns (as the window keeps them),
// with line breaks a label shows.
inline QString shownLines(QString text)
{
    return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// The field from column a (from 1) with b - a characters, trimmed; a
// column table not set yet gives an empty field.
inline QString cutField(const QString& line, int a, int b)
{
    if (a < 1 || b <= a)
        return {};
    return trimBlanks(line.mid(a - 1, b - a));
}

// A pixel coordinate as a 16-bit whole number (halves to even); beyond 16
// bits it is held at the limit, since such a point lies off the map anyway.
inline std::int16_t pixel16(double v)
{
    if (!std::isfinite(v))
        return 0;
    const double r = std::nearbyint(v);
    return std::int16_t(std::clamp(r, double(std::numeric_limits<std::int16_t>::min()),
                                   double(std::numeric_limits<std::int16_t>::max())));
}

// Marks a map pixel on the map window's screen only (black, width 10): the
// next redraw removes it. Nothing without a map window.
void markScreenDot(int x, int y);

// The rows of one reading; they reach the list at its end (or wherever the
// reading stops), in one insertion.
class RowSink {
public:
    explicit RowSink(GpsListModel& model) : model_(model) {}
    ~RowSink() { flush(); }
    void flush() { model_.appendAll(rows_); }
    void add(GpsRow row) { rows_.push_back(std::move(row)); }

private:
    GpsListModel& model_;
    std::vector<GpsRow> rows_;
};

}  // namespace exchange
