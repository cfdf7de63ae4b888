// The scale-bar box and its four mouse handlers: the middle moves the box
// (a manual drag), an end resizes it with Line1 as the measuring line from
// the fixed end and Line2 across that end, and every length goes to the
// scale window at once: on the map in pixels or millimetres, and the scale
// 1 : n once the length in nature is known. The handlers write nothing into
// MapData; the scale window saves the scale bar.
#include "mapview/ScaleBox.h"

#include "analysis/MeasureWindows.h"
#include "analysis/ScaleEntry.h"
#include "common/LineControl.h"
#include "document/TextHelpers.h"
#include "mainwindow/frmMDI.h"
#include "mapview/ControlDrag.h"
#include "mapview/ControlPlace.h"
#include "mapview/Map.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Screen.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/PanelStatusBar.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>

#include <cmath>

namespace mapview {

ScaleBox::ScaleBox(QWidget* parent) : ui::Tagged<QWidget>(parent), surface_(QSize(1, 1))
{
    setMouseTracking(true);
    surface_.setBackColor(gdi::vbRGB(192, 192, 192));
    surface_.Cls();
}

void ScaleBox::paintEvent(QPaintEvent* event)
{
    (void)event;
    // The map opening uses the box as its notice panel with a background of
    // its own (filled from the palette): that shows, not the bar's drawing.
    if (autoFillBackground())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, surface_.screenImage());
}

void ScaleBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    surface_.resize(size().expandedTo(QSize(1, 1)));
}

namespace {

bool horizontal()
{
    return ::frmMass->optHorizontal->isChecked();
}

// The box's hint, written once while the pointer stays over it.
void scaleHint()
{
    ui::PanelStatusBar* bar = ::frmMDI->InfoBar;
    if (bar->Tag == QStringLiteral("Maß"))
        return;
    bar->setPanelText(1, QStringLiteral("linke Maustaste:  ") +
                             QStringLiteral("Maßstab verschieben oder  <- Länge -> ändern."));
    bar->setPanelText(2, QString());
    bar->setPanelText(3, QString());
    bar->Tag = QStringLiteral("Maß");
}

// A size the box cannot take is the runtime's invalid property value.
float boxSize(double value)
{
    if (value < 0)
        throw vb::VbError(gdi::kInvalidPropertyValue, gdi::invalidPropertyValueText());
    return float(value);
}

}  // namespace

}  // namespace mapview

namespace forms {

void Map::pic_MouseDown(int Button, int Shift, float X, float Y)
{
    (void)Button;
    (void)Shift;
    if (!::frmMass.loaded())
        return;
    vb::ignoreErrors([&] {
        XDrag = X;
        YDrag = Y;
    });
    if (ui::mousePointer(pic) == ui::vbCustom) {
        vb::ignoreErrors([&] {
            drag().arm(pic);
            drag().begin(pic, QPointF(X, Y));
        });
        return;
    }
    // A resize: the pressed end moves, the other stays. Along the bar and
    // across it, for either orientation.
    vb::ignoreErrors([&] {
        const mapview::ControlPlace p = mapview::placeOf(pic);
        const bool across = mapview::horizontal();
        const float start = across ? p.Left : p.Top, length = across ? p.Width : p.Height;
        const float side = across ? p.Top : p.Left, thickness = across ? p.Height : p.Width;
        const bool firstEnd = (across ? X : Y) < 11;
        pic->Tag = across ? (firstEnd ? QStringLiteral("ML") : QStringLiteral("MR"))
                          : (firstEnd ? QStringLiteral("MO") : QStringLiteral("MU"));
        const float fixedEnd = firstEnd ? start + length : start;
        const float freeEnd = firstEnd ? start : start + length;
        auto put = [across](mapview::LineControl* line, float a1, float s1, float a2, float s2) {
            if (across)
                line->setPoints(a1, s1, a2, s2);
            else
                line->setPoints(s1, a1, s2, a2);
        };
        // Line1 the measuring line on the bar's centre line, Line2 across the fixed end.
        put(Line1, fixedEnd, side + 8, freeEnd, side + 8);
        put(Line2, fixedEnd, side - 10, fixedEnd, side + thickness + 10);
    });
    vb::ignoreErrors([&] {
        gdi::Surface& s = pic->surface();
        s.setDrawMode(gdi::DrawMode::NotXorPen);
        // The rubber band shows on the screen only.
        s.setAutoRedraw(false);
        Line1->show();
        Line2->show();
        update();
    });
}

void Map::pic_MouseMove(int Button, int Shift, float X, float Y)
{
    (void)Button;
    (void)Shift;
    if (!::frmMass.loaded())
        return;
    forms::frmMass& mass = *::frmMass;
    const QString tag = pic->Tag;
    if (tag.isEmpty()) {
        vb::ignoreErrors([&] {
            const mapview::ControlPlace p = mapview::placeOf(pic);
            const bool across = mapview::horizontal();
            const int pos = vb::CInt(across ? X : Y);
            const int limit = vb::CInt((across ? p.Width : p.Height) - 10);
            const int edge = across ? ui::vbSizeWE : ui::vbSizeNS;
            if (pos < 10 || pos >= limit) {
                ui::setMousePointer(pic, edge);
            } else {
                ui::setMouseIcon(pic, ui::resourceCursor(106));
                ui::setMousePointer(pic, ui::vbCustom);
            }
        });
        vb::ignoreErrors([] { mapview::scaleHint(); });
        return;
    }
    const bool across = tag == QLatin1String("ML") || tag == QLatin1String("MR");
    if (!across && tag != QLatin1String("MO") && tag != QLatin1String("MU"))
        return;
    // The orientation changed in the middle of the resize: it ends here.
    if (across != mapview::horizontal()) {
        pic->Tag.clear();
        return;
    }
    gdi::Surface& s = pic->surface();
    vb::ignoreErrors([&] {
        const mapview::ControlPlace p = mapview::placeOf(pic);
        Line1->setPoints(Line1->X1, Line1->Y1, p.Left + X, p.Top + Y);
    });
    vb::ignoreErrors([&] {
        const double dx = double(Line1->X2) - Line1->X1, dy = double(Line1->Y2) - Line1->Y1;
        mass.Mass_Laenge = vb::CInt(std::sqrt(dx * dx + dy * dy) - 1);
    });
    vb::ignoreErrors([&] { s.Cls(); });
    vb::ignoreErrors([&] {
        const bool off = std::abs(across ? Y : X) > 20;
        ui::setMousePointer(pic, off ? ui::vbCrosshair : (across ? ui::vbSizeWE : ui::vbSizeNS));
    });
    vb::ignoreErrors([&] {
        const double length = mass.Mass_Laenge;
        QPointF from;
        if (tag == QLatin1String("ML")) {
            mapview::setLeft(pic, mapview::boxSize(Line1->X1 - length));
            mapview::setWidth(pic, mapview::boxSize(Line2->X1 - mapview::leftOf(pic)));
            from = QPointF(mapview::placeOf(pic).Width, 8);
        } else if (tag == QLatin1String("MR")) {
            mapview::setWidth(pic, mapview::boxSize(length));
            from = QPointF(0, 8);
        } else if (tag == QLatin1String("MO")) {
            mapview::setTop(pic, mapview::boxSize(Line1->Y1 - length));
            mapview::setHeight(pic, mapview::boxSize(Line2->Y1 - mapview::topOf(pic)));
            from = QPointF(8, mapview::placeOf(pic).Height);
        } else {
            mapview::setHeight(pic, mapview::boxSize(length));
            from = QPointF(8, 0);
        }
        s.Line(from.x(), from.y(), X, Y, s.ForeColor());
        pic->update();
    });
    vb::ignoreErrors([&] {
        const mapview::ControlPlace p = mapview::placeOf(pic);
        mass.Mass_Laenge = vb::CInt(across ? p.Width : p.Height);
    });
    // The box's length in map pixels or printed millimetres, converted as
    // the caption converts it (a vertical bar by its height).
    vb::ignoreErrors([&] {
        const bool millimetres = mass.cmbKarte->currentIndex() == 1;
        const double length = analysis::rulerBoxLength(analysis::rulerMapLength(across), millimetres);
        mass.txtMass1->setText(vb::Format(length, millimetres ? QStringLiteral("####0.0") : QStringLiteral("#####0")));
    });
    // The printed scale of the bar as it stands, as saving and the print
    // preview give it.
    analysis::Show_Massstab();
    vb::ignoreErrors([] { mapview::scaleHint(); });
}

void Map::pic_MouseUp(int Button, int Shift, float X, float Y)
{
    (void)Button;
    (void)Shift;
    (void)X;
    (void)Y;
    pic->Tag.clear();
    vb::ignoreErrors([&] {
        pic->surface().setDrawMode(gdi::DrawMode::CopyPen);
        pic->surface().setAutoRedraw(true);
    });
    if (::frmMass.loaded())
        ::frmMass->MassLinie(5);
}

void Map::pic_DragDrop(QWidget* Source, float X, float Y)
{
    (void)Source;
    // A failing step is reported with OK and the next one runs.
    vb::Steps step(0, ui::vbOKOnly);
    step.withTitle(QStringLiteral("Map - DragFehler"));
    step([&] {
        const mapview::ControlPlace p = mapview::placeOf(pic);
        mapview::setLeft(pic, p.Left + X - XDrag);
        mapview::setTop(pic, p.Top + Y - YDrag);
    });
    step([] {
        if (::frmMass.loaded())
            ::frmMass->MassLinie(4);
    });
}

}  // namespace forms
