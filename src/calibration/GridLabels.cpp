// The metric grid on the calibration tool's map window: the R lines
// (constant Rechtswert) and H lines (constant Hochwert) through the
// reference crossing, each clipped to the window, and the labels of every
// n-th line at the window's edges. Nothing is kept after a call.
#include "calibration/CalibrationModel.h"
#include "calibration/Map.h"
#include "calibration/MapDrawing.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/UiHost.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace tiklon {

namespace {

// The clipping window in window pixels; left and top stay 0.
qint32 winLeft = 0;
qint32 winTop = 0;
qint32 winRight = 0;
qint32 winBottom = 0;

constexpr int kLineLimit = 500;

qint32 nearest(double v)
{
    return vb::CLng(v);
}

struct End {
    qint32 x = 0;
    qint32 y = 0;
};

// One call of the drawing: the window state and the two families.
class GridDrawing {
public:
    GridDrawing(gdi::Surface& surface, qint32 xr, qint32 yr, float sx, float sy, qint32 e0, qint32 n0)
        : s_(surface), xr_(xr), yr_(yr), sx_(sx), sy_(sy), e0_(e0), n0_(n0)
    {
    }

    void run()
    {
        const forms::Map& map = *tiklon::Map;
        if (!step([&] {
                Set_GridWindow(nearest(nMapWidth / double(map.Bzf)), nearest(nMapHeight / double(map.Bzf)));
            }))
            return;
        if (!step([&] {
                x1_ = nearest(xr_ / double(map.Bzf));
                y1_ = nearest(yr_ / double(map.Bzf));
                dx_ = sx_ / map.Bzf;
                dy_ = sy_ / map.Bzf;
            }))
            return;
        if (!step([&] {
                s_.setFontName(QStringLiteral("Arial"));
                s_.setFontSize(map.Bzf > 1 ? 6 : 8);
                s_.setFontBold(false);
            }))
            return;
        if (!step([&] { s_.setDrawWidth(map.DrawBreite >= 2 && map.DrawBreite <= 9 ? map.DrawBreite : 1); }))
            return;
        if (!step([&] { s_.setFontTransparent(false); }))
            return;
        // Lines that never move apart would all lie on the base line and
        // the limit question would come back for ever.
        if (!(dx_ > 0) || !(dy_ > 0)) {
            finish();
            return;
        }
        if (!rFamily() || !hFamily())
            return;
        finish();
    }

private:
    // A failing step asks OK (go on with the next step) or Cancel (end).
    bool step(const std::function<void()>& body)
    {
        if (cancelled_)
            return false;
        try {
            body();
            return true;
        } catch (const vb::VbError& e) {
            vb::nMsgAnswer = vb::MsgBox(vb::LoadResString(698) + e.description(), ui::vbOKCancel + ui::vbInformation,
                                        vb::LoadResString(10) + QStringLiteral(" 698"));
            if (vb::nMsgAnswer == ui::vbCancel) {
                cancelled_ = true;
                return false;
            }
            return true;
        }
    }

    void finish()
    {
        s_.setFontTransparent(true);
        s_.setDrawStyle(0);
    }

    // The limit question for the line just stepped, then the next line.
    bool countLine()
    {
        if (n_ > kLineLimit && !step([] { vb::raise(5000); }))
            return false;
        ++n_;
        return true;
    }

    enum class Family { R, H };

    // Draws line i between its unclipped ends and labels it; false when
    // the drawing was cancelled.
    bool lineStep(Family family, long i, End a, End b)
    {
        bool inA = false;
        bool inB = false;
        if (family == Family::R) {
            inA = Check_X_Points(a.x, a.y, dInclin);
            inB = Check_X_Points(b.x, b.y, dInclin);
        } else {
            inA = Check_Y_Points(a.x, a.y, dInclin);
            inB = Check_Y_Points(b.x, b.y, dInclin);
        }
        if (!inA && !inB) {
            n_ = 1;
            return true;
        }
        if (!step([&] { s_.Line(a.x, a.y, b.x, b.y); }))
            return false;
        if (nLabel < 1)
            counter_ = -1;
        else if (nLabel == 1 || counter_ == nLabel)
            counter_ = 1;
        else
            ++counter_;
        if (counter_ == 1) {
            double x = 0;
            double y = 0;
            bool write = true;
            if (family == Family::R) {
                if (a.y > winTop) {
                    x = b.x;
                    y = b.y - 15;
                } else {
                    x = a.x;
                    y = a.y;
                }
                write = i < 0 ? x <= last_ - w_ : x >= last_ + w_;
            } else {
                if (a.x > winLeft) {
                    x = b.x - w_;
                    y = b.y;
                } else {
                    x = a.x;
                    y = a.y;
                }
                if (y >= winBottom - 15)
                    y = winBottom - 15;
                if (y <= 0)
                    write = false;
                else if (i < 0)
                    write = y <= last_ - h_;
                else if (i > 0)
                    write = y >= last_ + h_;
            }
            if (write) {
                const QString text = family == Family::R ? Grid_Label('R', e0_ + (long long)i * nGwidth)
                                                         : Grid_Label('H', n0_ - (long long)i * nGwidth);
                last_ = std::nearbyint(family == Family::R ? x : y);
                if (!step([&] {
                        s_.setCurrentX(x);
                        s_.setCurrentY(y);
                        s_.Print(text);
                    }))
                    return false;
            }
        }
        return countLine();
    }

    End rEnd(double base, long n, qint32 y) const { return End{ nearest(base + double(n) * dx_), y }; }
    End hEnd(qint32 x, double base, long n) const { return End{ x, nearest(base + double(n) * dy_) }; }

    // One direction of a family from the current line number on: side -1
    // is left (R) or up (H), +1 right or down. Lines that do not reach the
    // window yet are skipped; the first invisible line ends the direction.
    bool direction(Family family, double baseA, double baseB, int side)
    {
        for (;;) {
            const long k = side * n_;
            End a;
            End b;
            bool notYet = false;
            if (family == Family::R) {
                a = rEnd(baseA, k, winTop);
                b = rEnd(baseB, k, winBottom);
                notYet = side < 0 ? a.x > winRight && b.x > winRight : a.x < winLeft && b.x < winLeft;
            } else {
                a = hEnd(winLeft, baseA, k);
                b = hEnd(winRight, baseB, k);
                notYet = side < 0 ? a.y > winBottom && b.y > winBottom : a.y < winTop && b.y < winTop;
            }
            if (notYet) {
                if (!countLine())
                    return false;
                continue;
            }
            if (!lineStep(family, k, a, b))
                return false;
            if (n_ == 1)
                return true;
        }
    }

    bool rFamily()
    {
        double xa = 0;
        double xb = 0;
        if (!step([&] {
                const QString sample = QStringLiteral("R") + (e0_ >= 0 ? QStringLiteral(" ") : QString()) + QString::number(e0_);
                w_ = nearest(s_.TextWidth(sample) + 2);
                xa = nearest(x1_ + y1_ * dInclin);
                xb = nearest(x1_ + (double(y1_) - winBottom) * dInclin);
            }))
            return false;
        counter_ = nLabel;
        last_ = 0;
        n_ = 0;
        if (!lineStep(Family::R, 0, End{ qint32(xa), winTop }, End{ qint32(xb), winBottom }))
            return false;
        const double p = std::clamp<double>(last_, winLeft, winRight);
        if (!direction(Family::R, xa, xb, -1))
            return false;
        last_ = p;
        counter_ = 1;
        return direction(Family::R, xa, xb, +1);
    }

    bool hFamily()
    {
        double ya = 0;
        double yb = 0;
        n_ = 0;
        if (!step([&] {
                const QString sample = QStringLiteral("H") + vb::Format((long long)n0_, QStringLiteral("# ### ##0"));
                w_ = nearest(s_.TextWidth(sample));
                h_ = float(s_.TextHeight(sample));
                ya = nearest(y1_ - x1_ * dInclin);
                yb = nearest(y1_ - (double(x1_) - winRight) * dInclin);
            }))
            return false;
        last_ = ya;
        counter_ = nLabel;
        if (!lineStep(Family::H, 0, End{ winLeft, qint32(ya) }, End{ winRight, qint32(yb) }))
            return false;
        if (!direction(Family::H, ya, yb, -1))
            return false;
        last_ = ya;
        counter_ = 1;
        return direction(Family::H, ya, yb, +1);
    }

    gdi::Surface& s_;
    qint32 xr_, yr_;
    float sx_, sy_;
    qint32 e0_, n0_;
    qint32 x1_ = 0, y1_ = 0;
    float dx_ = 0, dy_ = 0;
    long n_ = 0;  // the line being stepped in the current direction
    int counter_ = 0;  // label counter
    double last_ = 0;  // the last label's x (R) or y (H)
    double w_ = 0;  // label spacing width
    float h_ = 0;  // H label height
    bool cancelled_ = false;
};

}  // namespace

void Draw_GridLabels(const QString& target, qint32 x1, qint32 y1, float xLine, float yLine, qint32 x0, qint32 y0)
{
    (void)target;  // the grid always goes to the map window
    if (!Map.loaded())
        return;
    GridDrawing(Map->surface(), x1, y1, xLine, yLine, x0, y0).run();
}

void Set_GridWindow(qint32 right, qint32 bottom)
{
    winLeft = 0;
    winTop = 0;
    winRight = right;
    winBottom = bottom;
}

QString Grid_Label(char letter, long long value)
{
    // The mask's unused leading positions are blanks, which the label drops.
    QString text = vb::Format(value, QStringLiteral("# ### ##0"));
    qsizetype lead = 0;
    while (lead < text.size() && text[lead] == QLatin1Char(' '))
        ++lead;
    return QLatin1Char(letter) + text.mid(lead);
}

bool Check_X_Points(qint32& x, qint32& y, const double& t)
{
    try {
        if (x < winLeft || x > winRight) {
            // An unrotated R line beside the window never enters it.
            if (t == 0)
                return false;
            const qint32 edge = x < winLeft ? winLeft : winRight;
            y = nearest(y + (double(x) - edge) / t);
            x = edge;
        }
        return winTop <= y && y <= winBottom;
    } catch (const vb::VbError&) {
        // An end moved out of range by a nearly flat slope: outside.
        return false;
    }
}

bool Check_Y_Points(qint32& x, qint32& y, const double& t)
{
    try {
        if (y < winTop || y > winBottom) {
            if (t == 0)
                return false;
            const qint32 edge = y < winTop ? winTop : winBottom;
            x = nearest(x - (double(y) - edge) / t);
            y = edge;
            return winLeft <= x && x <= winRight;
        }
        return true;
    } catch (const vb::VbError&) {
        return false;
    }
}

}  // namespace tiklon
