// The calibration dialog's pages and pictures: hiding the pages, arming the
// step button, the zone count, the hover label over the point schematic,
// the map overview picture and the datum table.
#include "calibration/frmGrid.h"

#include "calibration/CalibrationModel.h"
#include "calibration/Map.h"
#include "calibration/MapDrawing.h"
#include "calibration/frmInfo.h"
#include "calibration/frmMDI.h"
#include "common/StandardColours.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/StringTable.h"

#include <cmath>

namespace tiklon::forms {

// Looks after the pages and pictures of the calibration dialog. ResetpicOptions clears the stage
// before the tab strip or the step button shows another page. Over the point schematic, mouse
// moves place and name one shared label, and a click on the picture is handed on to that label.
// The remaining code arms the step button, draws the small map overview and names the datums.
void frmGrid::ResetpicOptions()
{
    vb::ignoreErrors([this] { pages->setCurrentWidget(noPage); });
    for (int i = 1; i <= 3; ++i)
        vb::ignoreErrors([this, i] { picOptions[std::size_t(i)]->setEnabled(false); });
}

// bGeo governs just the geographic entry frame; the step button is armed in either case.
void frmGrid::Switch_Opt(bool bGeo)
{
    vb::ignoreErrors([this, bGeo] { fraGeoEingabe->setEnabled(bGeo); });
    vb::ignoreErrors([this] { cmdApply->setBackColor(common::standardColour(12)); });
    vb::ignoreErrors([this] { cmdApply->setEnabled(true); });
    vb::ignoreErrors([this] { cmdApply->setToolTip(QStringLiteral("Referenzpunkte festlegen")); });
}

void frmGrid::Show_nZonen(bool bShow)
{
    lblnZonen->setVisible(bShow);
    txtnZonen->setVisible(bShow);
}

void frmGrid::picGeo_MouseMove(int x, int y)
{
    vb::ignoreErrors([&] {
        // A point picked for editing keeps its label.
        if (!lblTikLonPkt->isHidden() && lblTikLonPkt->frameShape() == QFrame::Box)
            return;
        if (arrRefPkt.empty())
            return;
        // Points count from 1, so record 0 is skipped. Where hit boxes overlap, the lowest number
        // wins.
        for (std::size_t i = 1; i < arrRefPkt.size(); ++i) {
            const RefPointRecord& point = arrRefPkt[i];
            // The border of a hit box does not count.
            if (point.xPic < x && x < point.xPic2 && point.yPic < y && y < point.yPic2) {
                lblTikLonPkt->move(point.xPic + 12, point.yPic + 12);
                lblTikLonPkt->setText(point.Name);
                lblTikLonPkt->adjustSize();
                lblTikLonPkt->show();
                return;
            }
        }
        lblTikLonPkt->hide();
    });
}

void frmGrid::picGeo_Click()
{
    // The click carries no position of its own: it acts through the label as the last mouse move
    // left it.
    lblTikLonPkt_Click();
}

void frmGrid::Fill_picKarte(int nEck)
{
    gdi::Surface& s = picKarte->surface();
    const auto each = [](const std::function<void()>& step) { vb::ignoreErrors(step); };
    each([&] { s.Cls(); });
    const double w = s.ScaleWidth();
    const double h = s.ScaleHeight();
    each([&] {
        const QString text = QStringLiteral("Karte");
        s.setCurrentX(w / 2 - s.TextWidth(text) / 2);
        s.setCurrentY(h / 2 - s.TextHeight(text) / 2);
        s.setForeColor(0);
        s.Print(text);
    });
    each([&] {
        s.setDrawWidth(1);
        s.setDrawMode(gdi::DrawMode::CopyPen);
        s.setForeColor(gdi::vbRGB(250, 0, 0));
    });
    // The map's edges.
    each([&] { s.Line(0, 100, w, 100); });
    each([&] { s.Line(0, h - 100, w, h - 100); });
    each([&] { s.Line(100, 0, 100, h); });
    each([&] { s.Line(w - 100, 0, w - 100, h); });
    double x = 0;
    double y = 0;
    // Corners 0 and 1 lie diagonally opposite, as do 2 and 3. Check_Eingabe counts rows from 1, so
    // its codes 12 and 34 are these diagonals, while 13, 14, 23 and 24 name two corners on one
    // edge.
    switch (nEck) {
    case 0:
        x = 100;
        y = 100;
        break;
    case 1:
        x = w - 100;
        y = h - 100;
        break;
    case 2:
        x = 100;
        y = h - 100;
        break;
    case 3:
        x = w - 100;
        y = 100;
        break;
    default:
        break;
    }
    x = std::nearbyint(x);
    y = std::nearbyint(y);
    each([&] {
        // Drawn last, since this mode combines the pen with the pixels already there, here the
        // crossing edge lines.
        s.setDrawMode(gdi::DrawMode::NotXorPen);
        s.setForeColor(common::standardColour(12));
        s.setFillColor(common::standardColour(10));
        s.Circle(x, y, 75);
    });
    picKarte->update();
}

QString frmGrid::Kartendatum(int i)
{
    // The order is fixed by callers that pass numbers: Form_Load lists 1 to 5, so entry 4 of that
    // list is number 5, "WGS-84".
    static const char* const names[] = { "CH-1903", "European_1950", "European_1979", "Potsdam", "WGS-72", "WGS-84" };
    if (i < 0 || i > 5)
        return QString();
    return QString::fromLatin1(names[i]);
}

}  // namespace tiklon::forms
