// The scale window's ruler on the map window: the box Map.pic with the bar
// of five fields, its end marks Line1 and Line2, laying it out fresh or
// where the scale row says, turning it, and a typed length. Positions are
// window pixels of the map window; the stored row is in map pixels, through
// the one window-to-map rule of the map window.
#include "analysis/MeasureWindows.h"
#include "analysis/ScaleEntry.h"
#include "common/LineControl.h"
#include "document/EntryDatabase.h"
#include "document/TextHelpers.h"
#include "mapview/ControlPlace.h"
#include "mapview/Map.h"
#include "mapview/MapCoords.h"
#include "platform/gdi/SurfaceTypes.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Screen.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// A box size the control cannot take is the runtime's invalid property value.
float boxLength(double value)
{
    // Written as a negated test so that NaN is refused along with negative values; 0 and 32767
    // still pass.
    if (!(value >= 0) || value > 32767)
        throw vb::VbError(gdi::kInvalidPropertyValue, gdi::invalidPropertyValueText());
    return float(value);
}

}  // namespace

namespace forms {

// Lays out and paints the ruler in stages chosen by nMode. Mode 0 starts a fresh ruler and mode 1
// takes it from the current scale row; both then place the box through Mass_Show and refresh the
// length and the caption. Mode 4 sets only the end marks. Higher modes, such as 5 after a typed
// length and 6 after saving, repaint the bar in the box as it stands. Negative modes, 2 and 3 do
// nothing.
void frmMass::MassLinie(int nMode)
{
    if (nMode < 0 || nMode == 2 || nMode == 3 || !::Map.loaded())
        return;
    forms::Map& m = *::Map;
    vb::Steps step(0, ui::vbExclamation);
    step.withTitle(QStringLiteral("Maßstab - Fehler")).withText([](const vb::VbError& e) {
        return vb::Str(static_cast<long long>(e.number())) + QChar(13) + e.description();
    });
    if (nMode == 0) {
        step([&] {
            gdi::Surface& s = m.surface();
            double x = s.CurrentX(), y = s.CurrentY();
            const double width = s.ScaleWidth(), height = s.ScaleHeight();
            // If either coordinate lies outside its range, both fall back to 10, 50. On a surface
            // 800 wide, x may run from 1 to 750, and the fresh ruler gets a length of 160.
            if (!(x >= 1 && x <= width - 50)) {
                x = 10;
                y = 50;
            }
            if (!(y >= 1 && y <= height - 5)) {
                x = 10;
                y = 50;
            }
            m.Line1->setPoints(float(x), float(y), m.Line1->X2, m.Line1->Y2);
            Mass_Laenge = vb::CInt(width / 5);
        });
    } else if (nMode == 1) {
        // The row is not searched for: the recordset must already stand on it. The flag stays
        // false when reading Typ fails, so nothing is drawn from a row of another kind.
        bool scaleRow = false;
        step([&] { scaleRow = doc::rsMapData.Fields("Typ").Value().toInt() == doc::TypMassstab; });
        if (!scaleRow)
            return;
        step([&] {
            const dao::Recordset& rs = doc::rsMapData;
            const int xmap = rs.Fields("Xmap").Value().toInt(), ymap = rs.Fields("Ymap").Value().toInt();
            const int xline = rs.Fields("Xline").Value().toInt(), yline = rs.Fields("Yline").Value().toInt();
            using mapview::mapToWindow;
            using mapview::Range;
            m.Line1->setPoints(float(mapToWindow(xmap, m.SX, m.Bzf, Range::Long)),
                               float(mapToWindow(ymap, m.SY, m.Bzf, Range::Long)), m.Line1->X2, m.Line1->Y2);
            m.Line2->setPoints(float(mapToWindow(xline, m.SX, m.Bzf, Range::Long)),
                               float(mapToWindow(yline, m.SY, m.Bzf, Range::Long)), m.Line2->X2, m.Line2->Y2);
        });
        // The X distance is the length for both directions, as Set_Massstab stores it: Line1 at
        // 100 and Line2 at 350 give 250.
        step([&] { Mass_Laenge = vb::CInt(double(m.Line2->X1) - m.Line1->X1); });
    }
    if (nMode <= 1) {
        // Mass_Show comes first because the length and the caption are both read from the size of
        // the box it sets.
        step([&] { Mass_Show(); });
        step([] { analysis::Show_Laenge(); });
        // The caption is the scale of the ruler as it now lies.
        step([] { analysis::Show_Massstab(); });
    }
    // Mass_Zeichnen ends by calling MassLinie(4), so leaving mode 4 out here is what stops the two
    // from calling each other without end.
    if (nMode != 4)
        step([&] { Mass_Zeichnen(); });

    // The end marks around the box.
    const mapview::ControlPlace p = mapview::placeOf(m.pic);
    step([&] {
        Tag = QStringLiteral("Cg");
        m.Line1->show();
        m.Line2->show();
    });
    // A horizontal box at 100, 200 and 250 wide gets marks at x 100 and x 350, each from y 190 to
    // 230. This overwrites the anchor in Line1, so Mass_Show must have used it before.
    step([&] {
        if (optVertikal->isChecked()) {
            m.Line1->setPoints(p.Left - 10, p.Top, p.Left + p.Width + 10, p.Top);
            m.Line2->setPoints(p.Left - 10, p.Top + p.Height, p.Left + p.Width + 10, p.Top + p.Height);
        } else {
            m.Line1->setPoints(p.Left, p.Top - 10, p.Left, p.Top + 30);
            m.Line2->setPoints(p.Left + p.Width, p.Top - 10, p.Left + p.Width, p.Top + 30);
        }
    });
    step([&] {
        m.Line1->show();
        m.Line2->show();
    });
    step([this] { txtMass2->setFocus(); });
}

// Takes the anchor from the start of Line1, the length from Mass_Laenge and the direction from the
// option button, so these must be set before the call.
void frmMass::Mass_Show()
{
    if (!::Map.loaded())
        return;
    forms::Map& m = *::Map;
    mapview::ScaleBox* box = m.pic;
    gdi::Surface& s = box->surface();
    // The map opening's notice panel leaves a background and a text of its
    // own in the box (the original printed them into its drawing).
    vb::ignoreErrors([&] {
        box->setAutoFillBackground(false);
        s.setPicture(QImage());
        for (QLabel* notice : box->findChildren<QLabel*>())
            notice->hide();
    });
    vb::ignoreErrors([&] { box->show(); });
    vb::ignoreErrors([&] {
        s.setBackColor(gdi::vbRGB(192, 192, 192));
        s.Cls();
        s.setAutoRedraw(true);
    });
    const float x = m.Line1->X1, y = m.Line1->Y1;
    vb::ignoreErrors([&] {
        // The length is checked before the first setter, so a refused one leaves the box where it
        // was.
        const float length = boxLength(Mass_Laenge);
        if (optHorizontal->isChecked()) {
            mapview::setLeft(box, x);
            // The bar is drawn 3 pixels inside the box, so the box starts 3 earlier to bring the
            // bar's edge onto the anchor: with y 50 the box begins at 47 and the bar covers 50 to
            // 60.
            mapview::setTop(box, y - 3);
            mapview::setWidth(box, length);
            mapview::setHeight(box, 17);
        } else {
            mapview::setLeft(box, x - 3);
            mapview::setTop(box, y);
            mapview::setWidth(box, 17);
            mapview::setHeight(box, length);
        }
    });
    vb::ignoreErrors([&] {
        box->show();
        box->raise();
    });
}

void frmMass::Mass_Zeichnen()
{
    if (!::Map.loaded())
        return;
    forms::Map& m = *::Map;
    gdi::Surface& s = m.pic->surface();
    const mapview::ControlPlace p = mapview::placeOf(m.pic);
    s.Cls();
    s.setDrawMode(gdi::DrawMode::CopyPen);
    const gdi::VbColor green = gdi::vbRGB(0, 255, 0), black = gdi::vbRGB(0, 0, 0);
    const bool vertical = optVertikal->isChecked();
    const double length = vertical ? p.Height : p.Width;
    Teilstrecke = float(length / 5);
    auto band = [&](double from, double to, gdi::VbColor colour) {
        if (vertical)
            s.Line(3, from, 13, to, colour, gdi::LineBox::BF);
        else
            s.Line(from, 3, to, 13, colour, gdi::LineBox::BF);
    };
    band(0, length, green);
    // Black fields go over the green bar: a length of 250 has fields of 50, with black at 0 to 50,
    // 100 to 150 and 200 to 250.
    for (int k : {0, 2, 4})
        band(k * double(Teilstrecke), (k + 1) * double(Teilstrecke), black);
    m.pic->update();
    MassLinie(4);
}

void frmMass::optHorizontal_Click()
{
    if (!Scaledirection || !::Map.loaded())
        return;
    forms::Map& m = *::Map;
    vb::ignoreErrors([&] { showInstruction(107); });
    const mapview::ControlPlace p = mapview::placeOf(m.pic);
    // Keeps the bar's top-left corner in place while turning: in a vertical box it lies 3 pixels
    // from the left and at the top, and Mass_Show puts the horizontal bar on that very point.
    m.Line1->setPoints(p.Left + 3, p.Top, m.Line1->X2, m.Line1->Y2);
    Mass_Show();
    vb::ignoreErrors([&] { Mass_Zeichnen(); });
}

void frmMass::optVertikal_Click()
{
    if (!Scaledirection || !::Map.loaded())
        return;
    forms::Map& m = *::Map;
    vb::ignoreErrors([&] { showInstruction(108); });
    const mapview::ControlPlace p = mapview::placeOf(m.pic);
    // The counterpart for a horizontal box, whose bar starts at its left edge and 3 pixels down.
    // X1 already holds that left edge, since MassLinie set the end mark there.
    m.Line1->setPoints(m.Line1->X1, p.Top + 3, m.Line1->X2, m.Line1->Y2);
    Mass_Show();
    vb::ignoreErrors([&] { Mass_Zeichnen(); });
}

void frmMass::txtMass1_LostFocus()
{
    if (!::Map.loaded())
        return;
    forms::Map& m = *::Map;
    // Undoes rulerMapLength: 500 typed map pixels with a Bzf of 2 make the box 250 long. A
    // negative or infinite result is thrown out by boxLength, applied is then false, and ruler and
    // caption stay as they were.
    const bool applied = vb::ignoreErrors([&] {
        const double typed = doc::Val_Komma(txtMass1->text());
        const double mapPixels = analysis::typedMapPixels(typed, cmbKarte->currentIndex() == 1);
        // Typed pixels are map pixels, as the box shows them.
        const float length = boxLength(mapPixels / double(m.Bzf));
        if (optHorizontal->isChecked())
            mapview::setWidth(m.pic, length);
        else
            mapview::setHeight(m.pic, length);
    });
    if (applied) {
        // Mode 5 repaints without Mass_Show, which would set the box back to the length in
        // Mass_Laenge.
        vb::ignoreErrors([&] { MassLinie(5); });
        analysis::Show_Massstab();
    }
}

}  // namespace forms
