// The marks of the reference points on the map window, the placing of the
// current geographic point, and making a taken point current.
#include "calibration/CalibrationDialog.h"
#include "calibration/CalibrationModel.h"
#include "calibration/Map.h"
#include "calibration/MapDrawing.h"
#include "calibration/frmGrid.h"
#include "calibration/frmInfo.h"
#include "calibration/frmMDI.h"
#include "common/LineControl.h"
#include "common/StandardColours.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/Clipboard.h"

namespace tiklon::forms {

namespace {


}  // namespace

// The strokes are the same two line controls the mouse movement uses for the rubber band and the
// crosshair, so a later movement can move or hide this cross. An arm of 10 at (100, 50) spans 90
// to 110 across and 40 to 60 down.
void Map::showCross(int x, int y, int arm, gdi::VbColor colour)
{
    Line2->setPoints(float(x - arm), float(y), float(x + arm), float(y));
    Line1->setPoints(float(x), float(y + arm), float(x), float(y - arm));
    for (mapview::LineControl* stroke : {Line1, Line2}) {
        stroke->setBorderColor(gdi::toQColor(colour));
        stroke->show();
    }
}

// Starts wherever the preceding drawing left the surface's current position, so the result depends
// on the call made before it.
void Map::sMapLine(float x, float y)
{
    gdi::Surface& s = surface();
    s.Line(s.CurrentX(), s.CurrentY(), x, y);
    update();
}

void Map::SetRfPt(float x, float y)
{
    // Ten map pixels each way, in window pixels: the cross grows with the zoom.
    int arm = 0;
    if (!vb::ignoreErrors([&] {
            // Floating-point division by zero would give infinity instead of an error, so it is
            // raised by hand; the mark is then not drawn at all.
            if (Bzf == 0)
                vb::raise(kDivisionByZero);
            // Bzf is map pixels per window pixel: at 2 the arm is 5 window pixels, at 0.5 it is
            // 20.
            arm = vb::CInt(10 / double(Bzf));
        }))
        return;
    vb::ignoreErrors([&] { showCross(vb::CInt(x), vb::CInt(y), arm, common::standardColour(12)); });
    vb::ignoreErrors([&] { surface().Circle(x, y, 5); });
    vb::ignoreErrors([&] { surface().PSet(x, y); });
    update();
}

// Takes map pixels, unlike SetRfPt, which takes window pixels. Besides drawing the filled disc it
// leaves the centre in XCross and YCross, which the mouse movement compares with the pointer to
// find the edited point.
void Map::RfPt_Activate(qint32 x, qint32 y)
{
    gdi::Surface& s = surface();
    vb::ignoreErrors([&] {
        s.setForeColor(common::standardColour(12));
        s.setFillColor(common::standardColour(12));
        s.setFillStyle(0);
        s.setDrawMode(10);
    });
    float xw = 0;
    float yw = 0;
    vb::ignoreErrors([&] {
        if (Bzf == 0)
            vb::raise(kDivisionByZero);
        // The inverse of window × Bzf + scroll offset: map pixel 500 with offset 100 and zoom 2
        // lies at window pixel 200.
        xw = float(x - SX) / Bzf;
        yw = float(y - SY) / Bzf;
    });
    vb::ignoreErrors([&] { s.Circle(xw, yw, 5); });
    vb::ignoreErrors([&] { s.setDrawMode(13); });
    vb::ignoreErrors([&] { XCross = vb::CInt(xw); });
    vb::ignoreErrors([&] { YCross = vb::CInt(yw); });
    update();
}

// Places the current point at a window position. Both arguments are references: when the move is
// declined they may be overwritten with the window position of the pixel values still in the
// dialog's boxes.
void Map::Set_Geo_Ref_Pos(float& x, float& y)
{
    if (!tiklon::frmGrid.loaded())
        return;  // no point is being placed without the dialog
    frmGrid& d = *tiklon::frmGrid;
    gdi::Surface& s = surface();
    setFocus();
    ShapeX = vb::CInt(x);
    ShapeY = vb::CInt(y);
    const auto lineToBox = [&](double fromX, double fromY) {
        s.Line(fromX, fromY, Text2->x(), Text2->y());
        update();
    };
    // A filled box means the point already has a position, so the new one is only previewed with a
    // cross and a line until the question is answered through the dialog's Tag.
    if (!d.txt_Geo_X_Pix->text().trimmed().isEmpty()) {
        SetRfPt(x, y);
        lineToBox(x, y);
        tiklon::frmInfo->showModal();
        if (d.Tag == QLatin1String("Nein")) {
            // The redraw clears the surface and with it the previewed circle and line, so the old
            // line has to be drawn after it.
            Redraw_Map();
            // The line back to the position the boxes hold, when it lies on
            // the map: a typed value may be anywhere (beyond any window
            // coordinate the surface can take).
            if (d.typedPositionRefusal().isEmpty()) {
                x = float((vb::Val(d.txt_Geo_X_Pix->text()) - SX) / Bzf);
                // The extra 5 is the radius of the point's circle, so the line starts at its lower
                // edge: a typed 300 with offset 100 and zoom 2 gives 105.
                y = float((vb::Val(d.txt_Geo_Y_Pix->text()) - SY) / Bzf + 5);
                lineToBox(x, y);
            }
            return;
        }
    }
    d.lblInfo->setText(vb::LoadResString(1636));
    QFont font(QStringLiteral("Courier New"));
    font.setPointSizeF(10);
    Text2->setFont(font);
    d.Check_Richtung();
    // Carriage returns part the three lines; the redraw cuts a label at the same character.
    const QString text = d.lblTikLonPkt->text().trimmed() + QLatin1Char('\r') +
                         vb::LoadResString(1620) + d.txtGeoLg->text().trimmed() + QLatin1Char('\r') +
                         vb::LoadResString(1622) + d.txtGeoBr->text().trimmed();
    setBoxText(text);
    Text2->Tag = QStringLiteral("Neu");
    Text2_Change();
    // Set a second time so that the tag holds this value whatever Text2_Change did to it.
    Text2->Tag = QStringLiteral("Neu");
    ui::setClipboardText(text);
    Save_TextEintrag(vb::CInt(Text2->x() + 4), vb::CInt(Text2->y() + 4), text);
    // Must precede Redraw_Map below, which draws the reference points and the graticule only for
    // 18.
    Grid = 18;
    Text2->Tag = QStringLiteral("Change");
    // 32-bit throughout, and the record written once all four values are
    // known: a map wider than 32767 pixels never leaves it half written.
    const qint32 px = vb::CLng(double(Bzf) * x + SX);
    const qint32 py = vb::CLng(double(Bzf) * y + SY);
    d.txt_Geo_X_Pix->setText(vb::Str((long long)px));
    d.txt_Geo_Y_Pix->setText(vb::Str((long long)py));
    // The frame's Tag carries the index of the current point in arrGeoRfPkt.
    const int k = vb::CInt(d.fraGeoPoints->Tag);
    GeoRfptRecord& point = element(arrGeoRfPkt, k);
    // The label sits 10 map pixels right of and below the point; the sum is taken in 64 bits so it
    // cannot wrap near the 32-bit limit.
    const qint64 textX = qint64(px) + 10;
    const qint64 textY = qint64(py) + 10;
    point.xPix = px;
    point.yPix = py;
    point.xTxt = vb::CLng(double(textX));
    point.yTxt = vb::CLng(double(textY));
    XCross = vb::CInt(x);
    YCross = vb::CInt(y);
    // Runs after the record is filled, so the label appears at its new place, and before the line
    // and the cross, which its clearing of the surface would wipe out.
    Redraw_Map();
    lineToBox(x, y + 5);
    Text2->show();
    SetRfPt(x, y);
    d.Pruef_Geo_Textfelder();
    // Ends the moving state: while the tag is "Korr", each movement over the map pulls Line1 from
    // the pointer to the box.
    d.optGeogr->Tag.clear();
}

}  // namespace tiklon::forms

namespace tiklon {

// Opens the text box on point i of arrGeoRfPkt and marks the point. The map window must be loaded,
// since it is used here without a check.
void Activate_Rect(int i)
{
    forms::Map& m = *Map;
    vb::Steps step(0, ui::vbOKCancel + ui::vbInformation);
    step.withText([](const vb::VbError& e) { return e.description(); })
        .withTitle(QStringLiteral("Error: Activate_Rect"));
    const auto window = [&](qint32 p, int offset) {
        return vb::CLng((double(p) - offset) / double(m.Bzf));
    };
    int boxX = 0;
    int boxY = 0;
    QString text;
    step([&] { m.Text2->Tag = QStringLiteral("Old"); });
    step([&] {
        const GeoRfptRecord& point = element(arrGeoRfPkt, i);
        m.XCross = vb::CInt(double(window(point.xPix, m.SX)));
        m.YCross = vb::CInt(double(window(point.yPix, m.SY)));
    });
    step([&] {
        const GeoRfptRecord& point = element(arrGeoRfPkt, i);
        boxX = window(point.xTxt, m.SX);
        boxY = window(point.yTxt, m.SY);
    });
    step([&] { text = element(arrGeoRfPkt, i).InfoText.trimmed(); });
    step([&] {
        m.Text2->move(boxX, boxY);
        m.Text2->show();
    });
    step([] {
        if (frmMDI->Gridfrm && dialog::loaded())
            dialog::setOkCaption(QStringLiteral("Ok"), false);
    });
    step([&] { m.setBoxColours(0, common::standardColour(15)); });
    // The colour window's buttons follow the box once that window exists.
    step([&] {
        // The surface takes over the box's font because it measures the text for the box's size
        // further down; with another font the box would not fit.
        m.surface().setFontName(m.Text2->font().family());
        m.surface().setFontSize(m.Text2->font().pointSizeF());
    });
    step([&] {
        m.setBoxCaret(0);
        m.setBoxText(text);
        m.Text2->Tag = QStringLiteral("Old");
    });
    step([&] {
        if (m.imgBild->isVisible()) {
            m.imgBild->hide();
            m.imgRfLine->hide();
        }
    });
    step([&] {
        m.Text2->show();
        // Seven pixels are added each way: a text 93 wide and 33 high gets a box of 100 by 40.
        m.Text2->resize(vb::CLng(m.surface().TextWidth(text) + 7), vb::CLng(m.surface().TextHeight(text) + 7));
        m.Text2->setEnabled(true);
    });
    step([&] {
        m.Tag = QStringLiteral("Text2");
        m.Text2->setFocus();
    });
    step([] { nFarbeRA = nRA; });
    step([] {
        if (frmMDI->DrawBreitefrm() && nRA >= 0)
            Set_Breite(0);
    });
    step([&] {
        // The redraw paints label text and label background from these two colours, so they are
        // looked up in the palette here.
        nRgbVG = element(arrPalette, nVG);
        nRgbHG = element(arrPalette, nHG);
        m.surface().setForeColor(nRgbVG);
    });
    // The line-style and colour windows are brought in line once they exist.
    step([&] {
        const GeoRfptRecord& point = element(arrGeoRfPkt, i);
        // Handed over in map pixels, since RfPt_Activate converts them itself; it also sets XCross
        // and YCross anew.
        m.RfPt_Activate(point.xPix, point.yPix);
    });
}

}  // namespace tiklon
