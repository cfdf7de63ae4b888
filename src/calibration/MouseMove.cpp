// The mouse moving over the map window: the hover and rubber band of the
// point being edited, scrolling at the window's edges while a button is
// held, the hints, the hand pointer over labels, the crosshair, and the
// position read-out in the status bar. It changes no calibration data.
//
// It runs at every movement, so hints and fixed panels are written only
// when the status bar's tag (the code of what it shows) differs.
#include "calibration/CalibrationModel.h"
#include "calibration/DegreeTexts.h"
#include "calibration/Map.h"
#include "calibration/MapDrawing.h"
#include "calibration/MapMouse.h"
#include "calibration/frmGrid.h"
#include "calibration/frmMDI.h"
#include "common/LineControl.h"
#include "common/MetricPosition.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/MouseArguments.h"
#include "platform/ui/MousePointer.h"

#include <QMouseEvent>

#include <cmath>

namespace tiklon::forms {

namespace {

const QString kDistanceHint = QStringLiteral(" Abstand vom linken oberen Karteneck ");

// Writes a hint's panels once per code; panel 4 (the datum) is hidden.
void showHint(const QString& code, const QString& p1, const QString& p2, const QString& p3)
{
    ui::PanelStatusBar* bar = tiklon::frmMDI->InfoBar;
    if (bar->Tag == code)
        return;
    bar->setPanelText(1, p1);
    bar->setPanelText(2, p2);
    bar->setPanelText(3, p3);
    bar->setPanelVisible(4, false);
    bar->Tag = code;
}

// The map pixel under a window position by the one rule (window × Bzf +
// scroll offset), rounded as the press rounds it, so the read-out names
// the pixel a press there takes.
double mapPixel(float zoom, float window, int offset)
{
    return std::nearbyint(double(zoom) * double(window) + offset);
}

}  // namespace

void Map::Form_MouseMove(int Button, int Shift, float X, float Y)
{
    (void)Shift;
    forms::frmMDI& main = *tiklon::frmMDI;
    ui::PanelStatusBar* bar = main.InfoBar;
    vb::Steps step(104, ui::vbOKCancel + ui::vbExclamation);

    if (Button == 1) {
        step([&] {
            for (QScrollBar* scroller : {static_cast<QScrollBar*>(VScroller), static_cast<QScrollBar*>(HScroller)}) {
                if (scroller->singleStep() >= 2)
                    scroller->setSingleStep(1);
            }
        });
    }

    // The point being edited: the hand over it, its rubber band while moved.
    if (main.Gridfrm && tiklon::frmGrid.loaded() && !Text2->isHidden()) {
        frmGrid& d = *tiklon::frmGrid;
        const QString hover = d.optGeogr->Tag;
        if (onEditedPoint(X, Y, XCross, YCross)) {
            if (hover.isEmpty()) {
                step([&] {
                    ui::setMouseIcon(this, ui::resourceCursor(107));
                    ui::setMousePointer(this, ui::vbCustom);
                });
                step([&] { d.lblInfo->setText(vb::LoadResString(1632)); });
                step([&] { d.optGeogr->Tag = QStringLiteral("RfPos"); });
                return;
            }
            if (hover == QLatin1String("RfPos"))
                return;
        }
        if (hover == QLatin1String("RfPos")) {
            step([&] { ui::setMousePointer(this, ui::vbDefault); });
            step([&] {
                d.lblInfo->setText(vb::LoadResString(1630) + QLatin1Char('\r') + vb::LoadResString(1635));
            });
            step([&] { d.optGeogr->Tag.clear(); });
            return;
        }
        if (hover == QLatin1String("Korr")) {
            step([&] {
                Line1->setPoints(X, Y, float(Text2->x()), float(Text2->y()));
                Line1->show();
            });
            step([&] { d.lblInfo->setText(vb::LoadResString(1632)); });
            return;
        }
    }

    // A button held: only the scrolling at the edges, one step a movement.
    if (Button != 0) {
        const auto edge = [&](ui::Tagged<QScrollBar>* scroller, float at, int extent) {
            if (scroller->isHidden())
                return;
            int by = 0;
            if (at > extent - 50) {
                if (scroller->value() < 100)
                    by = 1;
            } else if (at < 50) {
                if (scroller->value() >= 1)
                    by = -1;
            }
            if (by == 0)
                return;
            step([&] { scroller->Tag = QStringLiteral("1"); });
            step([&] { scroller->setValue(scroller->value() + by); });
            step([&] { surface().setDrawStyle(0); });
        };
        edge(HScroller, X, width());
        edge(VScroller, Y, height());
        return;
    }

    if (!Text2->isHidden()) {
        step([&] {
            if (!boxText().isEmpty())
                showHint(QStringLiteral("Tx1"), vb::LoadResString(1635), QString(), QString());
        });
        return;
    }
    if (frmMDI::buttonTag(main.button(QStringLiteral("Lupe"))) == QLatin1String("ein")) {
        step([] {
            showHint(QStringLiteral("lp"), vb::LoadResString(52) + vb::LoadResString(441),
                     vb::LoadResString(75) + vb::LoadResString(442), vb::LoadResString(444));
        });
        return;
    }

    step([&] {
        XDrag = X;
        YDrag = Y;
    });
    if (ui::mousePointer(this) != ui::vbCrosshair) {
        step([&] {
            Line1->hide();
            Line2->hide();
        });
        bool onLabel = false;
        step([&] { onLabel = rgnEintraege && gdi::PtInRegion(*rgnEintraege, vb::CLng(X), vb::CLng(Y)); });
        if (onLabel) {
            step([] {
                showHint(QStringLiteral("Rg"), vb::LoadResString(52), vb::LoadResString(140) + vb::LoadResString(440),
                         QString());
            });
            step([&] {
                ui::setMouseIcon(this, ui::resourceCursor(107));
                ui::setMousePointer(this, ui::vbCustom);
            });
            return;
        }
        step([&] {
            ui::setMousePointer(this, ui::vbDefault);
            ui::setScreenMousePointer(ui::vbDefault);
        });
    } else {
        step([&] {
            Line1->setPoints(X, 0, X, float(height()));
            Line2->setPoints(0, Y, float(width()), Y);
            Line1->show();
            Line2->show();
        });
    }

    // The read-out in the unit ticked first.
    if (main.mnuPosPix->Checked()) {
        step([&] {
            const QString mask = QStringLiteral("#####0");
            bar->setPanelText(1, QStringLiteral("|_ ") + vb::Format(mapPixel(Bzf, X, SX), mask) +
                                     QStringLiteral(" : ") + vb::Format(mapPixel(Bzf, Y, SY), mask) +
                                     QStringLiteral(" Pixel"));
            bar->setPanelText(2, kDistanceHint);
            bar->setPanelText(3, QString());
            bar->Tag = QStringLiteral("0");
        });
        return;
    }
    if (main.mnuPosMeter->Checked()) {
        step([&] {
            // Until a scale is set, a map pixel measures one screen pixel.
            const float mass = MASS != 0 ? MASS
                                         : float(surface().ScaleX(1, gdi::ScaleMode::Pixels,
                                                                  gdi::ScaleMode::Millimetres));
            const QString mask = QStringLiteral("#####0.0");
            const float x = (Bzf * X + float(SX)) * mass;
            const float y = (Bzf * Y + float(SY)) * mass;
            bar->setPanelText(1, QStringLiteral("|_ ") + vb::Format(x, mask) + QStringLiteral(" : ") +
                                     vb::Format(y, mask) + QStringLiteral(" mm"));
            bar->setPanelText(2, kDistanceHint);
            bar->setPanelText(3, QString());
            bar->Tag = QStringLiteral("0");
        });
        return;
    }
    if (!main.mnuPosKoordinaten->Checked())
        return;
    if (Grid == 18) {
        if (r == -1)
            return;
        if (!bGeoLinesComplete) {
            // Without the whole graticule the read-out falls back to pixels.
            step([&] {
                main.mnuPosKoordinaten->setChecked(false);
                main.mnuPosKoordinaten->setEnabled(false);
                main.mnuPosPix->setChecked(true);
            });
            return;
        }
        step([&] {
            if (bar->Tag == QLatin1String("Ggr"))
                return;
            bar->setPanelText(1, QStringLiteral("Geografische Koordinaten"));
            bar->setPanelText(4, strKartendatum.trimmed());
            bar->setPanelVisible(4, true);
            bar->Tag = QStringLiteral("Ggr");
        });
        step([&] {
            ShapeX = vb::CLng(mapPixel(Bzf, X, SX));
            ShapeY = vb::CLng(mapPixel(Bzf, Y, SY));
        });
        step([&] {
            double lon = 0;
            double lat = 0;
            r = Format_GeoPosition(ShapeX, ShapeY, lon, lat);
        });
        return;
    }
    if (Grid != 20 && Grid != 22)
        return;
    step([&] {
        const double mx = vb::CLng(X - nGridX1) * double(Bzf);
        const double my = vb::CLng(Y - nGridY1) * double(Bzf);
        const double east = (my * dInclin + mx) * dGridDist + nGridX0;
        const double north = (mx * dInclin - my) * dGridDist + nGridY0;
        bar->setPanelText(1, common::Metric_PositionText(east, north));
    });
    step([&] {
        if (bar->Tag == QLatin1String("G"))
            return;
        if (Grid == 20) {
            bar->setPanelText(2, QStringLiteral(" Zone: ") + strZone);
            bar->setPanelText(3, QStringLiteral(" UTM-Koordinaten "));
        } else {
            bar->setPanelText(2, QStringLiteral("Zone: ") + strZone + QStringLiteral("  Mittelmeridian:") + strMeridian +
                                     QStringLiteral("°"));
            bar->setPanelText(3, QStringLiteral(" GK-Koordinaten "));
        }
        bar->Tag = QStringLiteral("G");
    });
}

void Map::mouseMoveEvent(QMouseEvent* event)
{
    // While the coordinate box is dragged the release decides; no feedback.
    if (boxDragging_)
        return;
    const QPointF at = event->position();
    Form_MouseMove(ui::vbButtons(event->buttons()), ui::vbShift(event->modifiers()), float(at.x()),
                   float(at.y()));
}

}  // namespace tiklon::forms
