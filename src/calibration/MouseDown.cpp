// A press and a release on the map window. The press decides by the
// calibration dialog (its system and page), the magnifier, the coordinate
// box and the map window's pointer, which doubles as the mode: 0 nothing
// to place, 2 (cross) a point is to be placed or is being moved, 99 (hand)
// the pointer rests on a point or a label.
#include "calibration/CalibrationModel.h"
#include "calibration/Map.h"
#include "calibration/MapDrawing.h"
#include "calibration/MapMouse.h"
#include "calibration/frmGrid.h"
#include "calibration/frmInfo.h"
#include "calibration/frmMDI.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/MouseArguments.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/UiHost.h"
#include "platform/ui/WindowKeys.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace tiklon {

// --- rules without a window -----------------------------------------------------------

float snapMagnifierFactor(float factor)
{
    for (const float step : {32.0f, 16.0f, 8.0f, 4.0f, 2.0f, 1.0f, 0.5f, 0.25f, 0.125f, 0.0625f}) {
        if (factor == step)
            return factor;
    }
    if (factor > 8)
        return 8;
    if (factor > 2)
        return 2;
    if (factor > 0.5f)
        return 1;
    if (factor >= 0.125f)
        return factor;
    return 0.25f;
}

std::optional<float> magnifierZoom(float b, int button)
{
    if (button == 1)
        return std::max(b / 2, 0.0625f);
    if (button == 2) {
        float z = b + b;
        if (z == 0.26f)
            z = 0.25f;
        return std::min(z, 32.0f);
    }
    return std::nullopt;
}

int magnifierScrollValue(float b, float window, int offset, int client, int extentMapPixels)
{
    if (extentMapPixels == 0)
        vb::raise(11);
    const double target =
        double(b) * window + offset + (double(window) - (client - 20) / 2.0) * double(b) / 5.0;
    const double p = std::clamp(100.0 * target / extentMapPixels, 0.0, 100.0);
    return int(std::nearbyint(p));
}

bool onEditedPoint(float x, float y, int px, int py)
{
    return px - 5 < x && x < px + 5 && py - 5 < y && y < py + 5;
}

bool PressTrap::operator()(const std::function<void()>& statement)
{
    if (left_)
        return false;
    const std::optional<vb::VbError> error = vb::attempt(statement);
    if (!error)
        return true;
    const int n = error->number();
    if (n <= 0 || n == vb::err::SubscriptOutOfRange || n == vb::err::TypeMismatch)
        return true;
    if (n == vb::err::ObjectNotSet)
        vb::ignoreErrors([] { Redraw_Map(); });
    strMsg = error->description() + QLatin1Char('\r') + vb::LoadResString(89);
    // "Abbrechen" ends the program: Esc must not, it goes on as "Nein".
    vb::nMsgAnswer = vb::MsgBoxEscaping(strMsg, ui::vbYesNoCancel + ui::vbExclamation + ui::vbDefaultButton2,
                                        vb::errorReportTitle(2090), ui::vbNo);
    if (vb::nMsgAnswer == ui::vbNo)
        return true;
    left_ = true;
    // Unloaded once the press is handled: the map window is still in it.
    if (vb::nMsgAnswer == ui::vbYes)
        QTimer::singleShot(0, qApp, [] { Map.unload(); });
    else
        QTimer::singleShot(0, qApp, [] { frmMDI.unload(); });
    return false;
}

}  // namespace tiklon

namespace tiklon::forms {

namespace {

// What follows the geographic branch of a press.
enum class Then { CommonEnding, HitTest, Leave };

bool dialogOpen()
{
    return tiklon::frmMDI->Gridfrm && tiklon::frmGrid.loaded();
}

bool magnifierOn()
{
    return frmMDI::buttonTag(tiklon::frmMDI->button(QStringLiteral("Lupe"))) == QLatin1String("ein");
}

const QString kQuarterWarning1 = QStringLiteral("Warnung:\nDer angeklickte Referenzpunkt liegt nicht im ");
const QString kQuarterWarning2 = QStringLiteral(
    " Viertel der Karte. \nIn diesem Fall wird das Koordinatennetz ungenau! \n\nWollen Sie diesen Referenzpunkt "
    "trotzdem übernehmen?");

// The quarter each corner belongs in: a top left, b bottom right, c bottom
// left, d top right; the middle lines count as inside.
struct Quarter {
    bool left;
    bool top;
};
constexpr Quarter kQuarters[4] = {{true, true}, {false, false}, {true, false}, {false, true}};

int selectedCorner(const frmGrid& d)
{
    for (int i = 0; i < 4; ++i) {
        if (d.optRefpt[size_t(i)]->isChecked())
            return i;
    }
    vb::raise(vb::err::SubscriptOutOfRange);
}

// The geographic press; its caller goes on as the result says.
Then geographicPress(Map& m, PressTrap& step, float X, float Y)
{
    frmGrid& d = *tiklon::frmGrid;
    const int pointer = ui::mousePointer(&m);
    const bool boxShown = !m.Text2->isHidden();
    const auto unframeLabel = [&] { step([&] { d.lblTikLonPkt->setFrameShape(QFrame::NoFrame); }); };
    if (pointer == ui::vbCrosshair) {
        if (d.optGeogr->Tag == QLatin1String("Korr")) {
            // A press without the release that ends a move.
            step([&] { d.Quest_Take_Rfpt(); });
            unframeLabel();
            step([&] { d.optGeogr->Tag.clear(); });
            return Then::Leave;
        }
        step([&] { m.Text2->move(vb::CLng(X + 4), vb::CLng(Y + 4)); });
        step([&] {
            float x = X;
            float y = Y;
            m.Set_Geo_Ref_Pos(x, y);
        });
        return Then::CommonEnding;
    }
    if (pointer == ui::vbCustom) {
        if (!boxShown) {
            step([&] { ui::setMousePointer(&m, ui::vbDefault); });
            return Then::HitTest;
        }
        if (d.optGeogr->Tag != QLatin1String("Korr")) {
            // The point is grabbed: the release puts it down.
            step([&] { d.optGeogr->Tag = QStringLiteral("Korr"); });
            step([&] { ui::setMousePointer(&m, ui::vbCrosshair); });
            return Then::Leave;
        }
    }
    if (!boxShown) {
        unframeLabel();
        return Then::HitTest;
    }
    // A press beside the open point closes it.
    step([&] {
        if (m.Text2->Tag == QLatin1String("Change"))
            d.Quest_Take_Rfpt();
    });
    step([&] { m.Text2->hide(); });
    step([&] {
        // Without a point number in the frame no point loses its place.
        bool numbered = false;
        const int n = d.fraGeoPoints->Tag.trimmed().toInt(&numbered);
        if (!numbered)
            return;
        if (!element(arrRefPkt, n).Status) {
            GeoRfptRecord& point = element(arrGeoRfPkt, n);
            point.xPix = 0;
            point.yPix = 0;
        }
    });
    unframeLabel();
    step([] { Redraw_Map(); });
    step([&] {
        if (!Set_RfptButtons())
            d.lblInfo->setText(vb::LoadResString(1580));
    });
    return Then::Leave;
}

// Point n chosen by its label on the map: the dialog picks it without
// scrolling and shows its stored degrees and pixel.
void choosePoint(Map& m, PressTrap& step, int n)
{
    frmGrid& d = *tiklon::frmGrid;
    step([&] { d.fraGeoPoints->Tag = QString::number(n); });
    step([&] { d.Show_RefPkt(n); });
    step([&] { d.lblTikLonPkt->Tag.clear(); });
    step([&] { m.Text2->hide(); });
    step([&] { d.fraGeoEingabe->Tag = QStringLiteral("NoMove"); });
    step([&] { d.lblTikLonPkt_Click(); });
    step([&] {
        const GeoRfptRecord& point = element(arrGeoRfPkt, n);
        d.txtGeoBr->setText(point.LatText);
        d.txtGeoBr->setEnabled(true);
        d.txtGeoLg->setText(point.LonText);
        d.txtGeoLg->setEnabled(true);
    });
    step([&] {
        const GeoRfptRecord& point = element(arrGeoRfPkt, n);
        d.txt_Geo_X_Pix->setText(vb::Str((long long)point.xPix));
        d.txt_Geo_Y_Pix->setText(vb::Str((long long)point.yPix));
    });
}

}  // namespace

// --- the press -----------------------------------------------------------------------------

void Map::Form_MouseDown(int& Button, int& Shift, float X, float Y)
{
    PressTrap step;
    step([&] {
        XDrag = X;
        YDrag = Y;
    });

    // The hit test of the point labels: the highest number under the
    // pointer wins; a hit frees every region.
    const auto hitTest = [&] {
        step([&] {
            if (ui::mousePointer(this) != ui::vbCustom)
                Text2->hide();
        });
        int hit = 0;
        step([&] {
            const int x = vb::CLng(X);
            const int y = vb::CLng(Y);
            for (int i = int(arrRegion.size()) - 1; i >= 1; --i) {
                const std::optional<gdi::Region>& region = arrRegion[size_t(i)];
                if (region && gdi::PtInRegion(*region, x, y)) {
                    hit = i;
                    return;
                }
            }
        });
        if (hit == 0 || step.left())
            return;
        step([] { Delete_Regions(); });
        if (dialogOpen() && tiklon::frmGrid->optGeogr->isChecked())
            choosePoint(*this, step, hit);
    };
    const auto commonEnding = [&] {
        step([&] { keyPreview = true; });
        step([&] { ui::setMousePointer(this, ui::vbDefault); });
        step([] {
            if (tiklon::frmMDI->Infofrm() && tiklon::frmInfo.loaded()) {
                tiklon::frmInfo->raise();
                ui::askKeyboard(tiklon::frmInfo.get());
            }
        });
    };

    if (dialogOpen() && tiklon::frmGrid->optGeogr->isChecked()) {
        switch (geographicPress(*this, step, X, Y)) {
        case Then::Leave:
            return;
        case Then::HitTest:
            hitTest();
            break;
        case Then::CommonEnding:
            break;
        }
        if (!step.left())
            commonEnding();
        return;
    }
    if (dialogOpen() && (tiklon::frmGrid->optUTM->isChecked() || tiklon::frmGrid->optGK->isChecked())) {
        frmGrid& d = *tiklon::frmGrid;
        if (!d.picOptions[3]->isEnabledTo(&d))
            return;
        if (!placeCorner(X, Y, step) || step.left())
            return;
    }
    if (magnifierOn()) {
        magnifierPress(Button, Shift, X, Y);
        return;
    }
    if (!Text2->isHidden()) {
        closeBox(step);
    } else {
        hitTest();
    }
    if (!step.left())
        commonEnding();
}

bool Map::placeCorner(float X, float Y, PressTrap& step)
{
    frmGrid& d = *tiklon::frmGrid;
    step([&] {
        XCross = vb::CLng(X);
        YCross = vb::CLng(Y);
    });
    int i = 0;
    step([&] { i = selectedCorner(d); });
    int mx = 0;
    int my = 0;
    step([&] {
        ShapeX = vb::CLng(X);
        ShapeY = vb::CLng(Y);
        Get_MapKoord(ShapeX, ShapeY);
        mx = ShapeX;
        my = ShapeY;
    });
    int hx = 0;
    int hy = 0;
    step([&] {
        hx = vb::CLng(MapClip[0].Width() / 2.0);
        hy = vb::CLng(MapClip[0].Height() / 2.0);
    });
    const Quarter q = kQuarters[size_t(i)];
    const bool inQuarter = (q.left ? mx <= hx : mx >= hx) && (q.top ? my <= hy : my >= hy);
    if (!inQuarter) {
        const QString words = QString(q.left ? QStringLiteral(" linken") : QStringLiteral(" rechten")) +
                              (q.top ? QStringLiteral(" oberen") : QStringLiteral(" unteren"));
        step([&] {
            vb::nMsgAnswer = vb::MsgBox(kQuarterWarning1 + words + kQuarterWarning2,
                                        ui::vbYesNo + ui::vbExclamation + ui::vbDefaultButton2,
                                        QStringLiteral("Referenzpunkte der Koordinaten festlegen"));
        });
        if (vb::nMsgAnswer != ui::vbYes)
            return false;
    }
    // A corner with a position asks before it moves. The boxes start as
    // "00000" or "000000": their value, not their text, tells. A value
    // beyond 32 bits is the press's error like any other statement's.
    bool placed = false;
    step([&] { placed = frmGrid::boxValue(d.txtPix_X[size_t(i)]) != 0; });
    if (step.left())
        return false;
    if (placed) {
        step([&] { SetRfPt(X, Y); });
        step([&] {
            ShapeX = vb::CLng(X);
            ShapeY = vb::CLng(Y);
        });
        step([] { tiklon::frmInfo->showModal(); });
        step([&] {
            ShapeX = mx;
            ShapeY = my;
        });
    } else {
        step([&] { d.Tag = QStringLiteral("Ja"); });
    }
    if (d.Tag == QLatin1String("Ja")) {
        step([&] { d.Tag = QStringLiteral("On"); });
        step([&] { d.Set_Text(); });
        step([&] {
            QLineEdit* box = d.txtX[size_t(selectedCorner(d))];
            box->setEnabled(true);
            box->setFocus();
        });
    }
    return true;
}

void Map::closeBox(PressTrap& step)
{
    step([&] { setFocus(); });
    const QString state = Text2->Tag;
    if (state == QLatin1String("Neu") || state == QLatin1String("Change")) {
        step([&] { ui::setClipboardText(boxText()); });
        step([&] { Save_TextEintrag(vb::CLng(Text2->x() + 4), vb::CLng(Text2->y() + 4), boxText()); });
        if (state == QLatin1String("Change"))
            step([] { Show_RahmenInfo(); });
    }
    step([&] { BezugPoss = true; });
    step([&] { Text2->hide(); });
    step([&] { Text2->Tag = QStringLiteral("Text2"); });
    // The redraw may take the frame colour of a label it makes current.
    const std::int16_t frame = nFarbeRA;
    step([] { Redraw_Map(); });
    nFarbeRA = frame;
}

void Map::magnifierPress(int& Button, int Shift, float X, float Y)
{
    // Every failure here is passed over; the next step runs.
    const auto step = [](const std::function<void()>& body) { vb::ignoreErrors(body); };
    if (Shift > 0)
        Button = 3;
    float b = Bzf;
    step([&] {
        b = snapMagnifierFactor(Bzf);
        Bzf = b;
    });
    const std::optional<float> z = magnifierZoom(b, Button);
    if (!z) {
        step([] { tiklon::frmMDI->popUpZoomMenu(); });
        return;
    }
    if (Button == 1) {
        step([&] { NeuSize = false; });
        step([&] { ui::setFormWidth(this, ui::innerWidthTwips(tiklon::frmMDI->mdiArea)); });
        step([&] { ui::setFormHeight(this, ui::innerHeightTwips(tiklon::frmMDI->mdiArea)); });
    }
    // The picture shown before the zoom, in map pixels.
    const gdi::PictureClip& shown = MapClip[kn];
    const auto aim = [&](ui::Tagged<QScrollBar>* bar, float window, int offset, int client, int extent) {
        if (bar->isHidden())
            return;
        step([&] { bar->Tag = QStringLiteral("-1"); });
        step([&] {
            bar->setValue(magnifierScrollValue(b, window, offset, client, vb::CLng(extent * double(MapPerLevel))));
        });
        step([&] { bar->Tag.clear(); });
    };
    aim(HScroller, X, SX, width(), shown.Width());
    aim(VScroller, Y, SY, height(), shown.Height());
    step([&] { Set_Zoom(*z); });
    step([] { Delete_Regions(); });
}

// --- the release ------------------------------------------------------------------------------

void Map::Form_MouseUp(int Button, int Shift, float X, float Y)
{
    (void)Button;
    (void)Shift;
    if (magnifierOn() || !dialogOpen())
        return;
    frmGrid& d = *tiklon::frmGrid;
    if (!d.optGeogr->isChecked() || Text2->isHidden() || ui::mousePointer(this) != ui::vbCrosshair)
        return;
    vb::Steps step(109, ui::vbOKOnly + ui::vbExclamation);
    step([&] { ui::setMousePointer(this, ui::vbDefault); });
    if (d.optGeogr->Tag != QLatin1String("Korr"))
        return;
    // The moved point goes down where the button was let go.
    step([&] { d.optGeogr->Tag.clear(); });
    step([&] {
        float x = X;
        float y = Y;
        Set_Geo_Ref_Pos(x, y);
    });
    step([] { Set_ToolbarState(true); });
}

// --- Qt's events ---------------------------------------------------------------------------------

namespace {

int vbButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

}  // namespace

void Map::mousePressEvent(QMouseEvent* event)
{
    int Button = vbButton(event->button());
    if (Button == 0 || boxDragging_) {
        QWidget::mousePressEvent(event);
        return;
    }
    int Shift = ui::vbShift(event->modifiers());
    const QPointF at = event->position();
    Form_MouseDown(Button, Shift, float(at.x()), float(at.y()));
    event->accept();
}

void Map::mouseReleaseEvent(QMouseEvent* event)
{
    if (boxDragging_) {
        endBoxDrag(event->globalPosition().toPoint());
        return;
    }
    const int Button = vbButton(event->button());
    if (Button == 0) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QPointF at = event->position();
    Form_MouseUp(Button, ui::vbShift(event->modifiers()), float(at.x()), float(at.y()));
    event->accept();
}

}  // namespace tiklon::forms
