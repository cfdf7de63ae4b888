// The geographic reference points of the calibration dialog: the point
// schematic, selecting a point, taking it, the question after a point was
// placed on the map, the status-bar hints, and the point options (scheme,
// straight lines, hemispheres, degree form).
#include "calibration/frmGrid.h"

#include "calibration/CalFileWriter.h"
#include "calibration/CalibrationModel.h"
#include "calibration/DegreeTexts.h"
#include "calibration/GeoReference.h"
#include "calibration/Graticule.h"
#include "calibration/Map.h"
#include "calibration/MapDrawing.h"
#include "calibration/frmInfo.h"
#include "calibration/frmMDI.h"
#include "common/StandardColours.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/UiHost.h"

#include <QAction>

#include <cmath>
#include <limits>

namespace tiklon::forms {

namespace {

// Indices into standardColour for the dots of the schematic: a point whose Status is set is drawn
// with 9, one still open with 12. Draw_picGeo and the repaint at the end of Geo_Rfpt_Take both use
// them, so a dot keeps its meaning between the two.
constexpr int kLightBlue = 9;
constexpr int kLightRed = 12;

// The fixed layout of P1 to P9 (index 1 to 9).
struct PointPlace {
    // Row and column count from 1, and the point number is 3 * (row - 1) + column: P6 has row 2
    // and column 3.
    int row, column;
    int scrollX, scrollY;  // percent of the map's width and height
    // The two other points of the same row, which share the latitude, and of the same column,
    // which share the longitude. For P6 these are P4, P5 and P3, P9.
    std::int16_t rowOthers[2], columnOthers[2];
    bool corner;  // selectable among four corner points
};
// Entry 0 stays empty so that a point number from 1 to 9 indexes the table directly. The rows must
// stay in the order P1 to P9, because nothing in an entry names its point.
constexpr PointPlace kPlaces[10] = {
    {},
    {1, 1, 0, 0, {2, 3}, {4, 7}, true},
    {1, 2, 50, 0, {1, 3}, {5, 8}, false},
    {1, 3, 100, 0, {1, 2}, {6, 9}, true},
    {2, 1, 0, 50, {5, 6}, {1, 7}, false},
    {2, 2, 50, 50, {4, 6}, {2, 8}, false},
    {2, 3, 100, 50, {4, 5}, {3, 9}, false},
    {3, 1, 0, 100, {8, 9}, {1, 4}, true},
    {3, 2, 50, 100, {7, 9}, {2, 5}, false},
    {3, 3, 100, 100, {7, 8}, {3, 6}, true},
};

const QString kChooseHint = QStringLiteral("Referenzpunkt im gelben Fenster oben rechts auswählen und definieren.\n");

// Sets both roles because Qt fills a line edit with Base, while a combo box may be drawn with
// Button. Working on a copy of the current palette keeps the widget's other colours.
void paintBox(QWidget* box, QColor colour)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Button, colour);
    box->setPalette(palette);
}

}  // namespace

// --- the schematic --------------------------------------------------------------------------

void frmGrid::Draw_picGeo()
{
    // Redraws the whole schematic for the scheme chosen by the option buttons and renews the
    // page's texts. The setup steps up to the -1 reset end the method when they report false, so
    // nothing is drawn on a surface that was not prepared; what was done before that point stays.
    vb::Steps step(0, ui::vbOKCancel + ui::vbExclamation);
    step.withText([](const vb::VbError& e) { return e.description(); }).withTitle(vb::LoadResString(10));
    gdi::Surface& s = picGeo->surface();
    if (!step([this] { showPage(picOptions[2]); }))
        return;
    if (!step([this] { lblInfo->setText(vb::LoadResString(1580)); }))
        return;
    if (!step([this] { setWindowTitle(QStringLiteral("geografisches Koordinatennetz erstellen")); }))
        return;
    if (!step([this] { cmdApply->setText(QStringLiteral("<< Zurück")); }))
        return;
    if (!step([&] { s.Cls(); }))
        return;
    // The points are indexed 1 to 9, so both arrays need ten entries; they are dimensioned here if
    // either is still shorter.
    if (arrGeoRfPkt.size() < 10 || arrRefPkt.size() < 10) {
        if (!step([] { Dim_Geo_Linien(); }))
            return;
    }
    double W = 0;
    double H = 0;
    if (!step([&] {
            W = s.ScaleWidth();
            H = s.ScaleHeight();
            s.Cls();
            s.setDrawMode(gdi::DrawMode::CopyPen);
            s.setForeColor(0);
            s.setDrawWidth(1);
        }))
        return;
    // The axis scheme with straight lines has four points as well, so nRfpt 4 stands for two
    // different drawings. The drawing below therefore asks optGeo4Pt again before it draws
    // corners. With none of the three buttons chosen, nRfpt keeps its former value.
    if (!step([this] {
            if (optGeo4Pt->isChecked())
                nRfpt = 4;
            else if (optGeoAxe->isChecked())
                nRfpt = chkGerade->isChecked() ? 4 : 5;
            else if (optGeo9Pt->isChecked())
                nRfpt = 9;
        }))
        return;
    // The x bounds from an earlier drawing are wiped first. A point that the current scheme does
    // not draw then keeps -1 in xPic and xPic2, while mark() enters real bounds for the ones it
    // draws.
    if (!step([] {
            for (int k = 1; k <= 9; ++k) {
                RefPointRecord& point = arrRefPkt[std::size_t(k)];
                point.xPic = -1;
                point.xPic2 = -1;
            }
        }))
        return;

    // Draws one dot with its name and records the rectangle around it, from 10 left and above to
    // 15 right and below. P1 at (19, 11) in the corner scheme gets x from 9 to 34 and y from 1 to
    // 26. The pen goes back to width 1 and black at the end, because lines drawn after a mark rely
    // on it.
    const auto mark = [&](int k, double x, double y) {
        RefPointRecord& point = element(arrRefPkt, k);
        s.setDrawWidth(5);
        s.setForeColor(common::standardColour(point.Status ? kLightBlue : kLightRed));
        s.PSet(x, y);
        point.Name = QStringLiteral("P") + QString::number(k);
        s.setCurrentX(x + 4);
        s.setCurrentY(y + 2);
        s.Print(point.Name.text());
        point.xPic = std::int16_t(vb::CInt(x - 10));
        point.yPic = std::int16_t(vb::CInt(y - 10));
        point.xPic2 = std::int16_t(vb::CInt(x + 15));
        point.yPic2 = std::int16_t(vb::CInt(y + 15));
        s.setDrawWidth(1);
        s.setForeColor(0);
    };
    // nearbyint rounds a half to the even neighbour in the default rounding mode, so a width of
    // 201 gives 100 as the centre.
    const double xc = std::nearbyint(W / 2);
    const double yc = std::nearbyint(H / 2);

    step([&] {
        // Corner scheme: four slightly tilted lines, with the dots at fixed offsets near their
        // crossings. The upper line falls from y 10 to y 20 and the left one runs from x 20 to x
        // 10, so they meet close to (19, 11), where P1 is put. Changing a line means moving the
        // two dots on it as well.
        if (nRfpt == 4 && optGeo4Pt->isChecked()) {
            s.Line(0, 10, W, 20);
            s.Line(0, H - 30, W, H - 20);
            s.Line(20, 0, 10, H);
            s.Line(W - 30, 0, W - 20, H);
            mark(1, 19, 11);
            mark(3, W - 28, 18);
            mark(7, 12, H - 30);
            mark(9, W - 22, H - 22);
        } else if (nRfpt == 4) {
            const auto defined = [](int k) { return element(arrRefPkt, k).Status; };
            bool horizontal = true;
            bool vertical = true;
            // Decides which axis is still offered. The empty branch is deliberate: with P2 and P4
            // both taken, both axes stay. Otherwise P4 or P6 alone hides the vertical axis, and
            // failing that P2 or P8 hides the horizontal one. With only P6 taken, P2 and P8 are
            // not marked and keep their bounds of -1. With none taken, both axes are drawn.
            if (defined(2) && defined(4)) {
            } else if (defined(4) || defined(6)) {
                vertical = false;
            } else if (defined(2) || defined(8)) {
                horizontal = false;
            }
            if (horizontal) {
                s.Line(0, yc - 5, W, yc + 5);
                mark(4, 15, yc - 5);
                mark(6, W - 15, yc + 4);
            }
            if (vertical) {
                s.Line(xc + 5, 0, xc - 5, H);
                mark(2, xc + 3, 15);
                mark(8, xc - 3, H - 15);
            }
        } else if (nRfpt == 5) {
            // The curved parallel is an arc around a centre 4 * H above the picture, with the
            // radius chosen so that it passes through the middle (xc, yc). d is about how much
            // higher the arc lies at x 30 and W - 30. For W 200 and H 100, r is 450 and d is
            // sqrt(450² + 70²) - 450, rounded to 5, so P4 lies at (30, 45) and P5 at (100, 50).
            const double r = 4 * H + yc;
            const double d = std::nearbyint(std::sqrt(r * r + (xc - 30) * (xc - 30)) - r);
            s.Circle(xc, -4 * H, r);
            s.Line(xc, 0, xc, H);
            mark(2, xc, 11);
            mark(4, 30, yc - d);
            mark(5, xc, yc);
            mark(6, W - 30, yc - d);
            mark(8, xc, H - 25);
        } else if (nRfpt == 9) {
            // Three arcs around one centre above the picture. They cross the middle meridian at y
            // 20, H / 2 and H - 20: for H 100 the radii 420, 450 and 480 minus 400 give 20, 50 and
            // 80.
            const double r1 = 4 * H + 20;
            const double r2 = 5 * H - 20;
            s.Circle(W / 2, -4 * H, r1);
            s.Circle(W / 2, -4 * H, (r1 + r2) / 2);
            s.Circle(W / 2, -4 * H, r2);
            s.Line(W / 2, 0, W / 2, H);
            // The side meridians, row by row from the top; where the right
            // one meets an arc's black pixel lie that arc's three points.
            const double R = 2 * W + 30;
            // Counts the arcs the right meridian has met. The rows run downwards (y = H - i), so
            // the first hit yields P3, P2 and P1, the second P6, P5 and P4, the third P9, P8 and
            // P7. A fourth hit would give k 12 and ends the drawing of the meridians.
            int c = 0;
            for (int i = int(std::nearbyint(H)); i >= 0; --i) {
                const double y = H - i;
                const double x = std::sqrt(R * R - double(i) * i) - (W + 60);
                // The pixel is tested before the meridian's own black dot is set on this row; the
                // other way round the test would meet that dot in place of an arc. This also means
                // the arcs must already be on the surface when the loop starts.
                if (s.Point(x, y) == 0) {
                    ++c;
                    const int k = 3 * c;
                    if (k > 9)
                        return;
                    mark(k, x, y);
                    // The arcs sag towards the middle, since their centre lies above the picture,
                    // so the middle point is put 5 lower than the two side points.
                    mark(k - 1, W / 2, y + 5);
                    mark(k - 2, W - x, y);
                }
                s.PSet(x, y, 0);
                s.PSet(W - x, y, 0);
            }
        }
    });
    picGeo->update();
}

void frmGrid::Show_RefPkt(int n)
{
    // Places the selection label just beside the dot: xPic is the dot's x minus 10, so adding 12
    // puts the label 2 to the right, and likewise 2 below. The text matters beyond display,
    // because lblTikLonPkt_Click reads the point number from it. A blank name is replaced by
    // refPointCaption(n).
    vb::ignoreErrors([&] {
        const RefPointRecord& point = element(arrRefPkt, n);
        const QString name = point.Name.text();
        lblTikLonPkt->move(point.xPic + 12, point.yPic + 12);
        lblTikLonPkt->setText(name.trimmed().isEmpty() ? refPointCaption(n) : name);
        lblTikLonPkt->adjustSize();
        lblTikLonPkt->show();
    });
}

void frmGrid::Info()
{
    vb::ignoreErrors([this] {
        forms::frmMDI& main = *tiklon::frmMDI;
        // The point hints and the crosshair apply only while the page of the geographic points is
        // both enabled and shown. In the other case panels 1 and 2 are emptied and a loaded map
        // gets the default pointer back.
        const bool geo = picOptions[2]->isEnabled() && pageShown(picOptions[2]);
        main.InfoBar->setPanelText(1, geo ? vb::LoadResString(664) : QString());
        main.InfoBar->setPanelText(2, geo ? vb::LoadResString(666) : QString());
        if (tiklon::Map.loaded())
            ui::setMousePointer(tiklon::Map.get(), geo ? ui::vbCrosshair : ui::vbDefault);
        main.InfoBar->setPanelText(3, vb::LoadResString(668));
        main.InfoBar->Tag = QStringLiteral("Grd");
    });
}

// --- the question after a placement ------------------------------------------------------------

void frmGrid::Quest_Take_Rfpt()
{
    // Asks whether the position just placed should be taken, if the take command is enabled at
    // all. "Ja" runs the take and returns; another answer, or a disabled command, falls through to
    // the discarding steps at the end.
    vb::Steps step(0, ui::vbOKCancel + ui::vbInformation);
    step.withText([](const vb::VbError& e) { return e.description(); })
        .withTitle(QStringLiteral("Fehler: Referenzpunkt übernehmen"));
    if (tiklon::frmMDI->mnuRfpTake->Enabled()) {
        step([] {
            forms::frmInfo& info = *tiklon::frmInfo;
            info.setWindowTitle(QStringLiteral("Koordinaten übernehmen?"));
            info.setMessage(tiklon::Map->boxText().left(2) + vb::LoadResString(1624));
            info.showModal();
        });
        // When the handler has left the procedure, the placement is neither taken nor discarded,
        // so the answer in Tag is not looked at.
        if (step.left())
            return;
        if (Tag == QLatin1String("Ja")) {
            // The point taken is the one the coordinate box names ("P7"):
            // the frame's word is emptied by every check of the points and
            // set to "All" or emptied by the take itself.
            const QString number = tiklon::Map->boxText().mid(1, 1);
            step([] { tiklon::frmMDI->mnuRfpTake_Click(); });
            step([this, number] {
                lblInfo->setText(QStringLiteral("Referenzpunkt P") + number + QStringLiteral(" wurde übernommen."));
            });
            return;
        }
    }
    // The placement is discarded.
    step([] { Set_ToolbarState(false); });
    // An empty Tag means that no point is selected. Without this the next click on the label would
    // count as the second click and release a selection instead of starting one.
    step([this] {
        lblTikLonPkt->Tag.clear();
        lblTikLonPkt->setFrameShape(QFrame::NoFrame);
    });
    step([] { tiklon::Map->Text2->hide(); });
    step([this] {
        // Emptying the pixel boxes also blocks a take: Geo_Rfpt_Take refuses to go on while either
        // of them is empty. The values stored in the point's record are not touched here.
        txt_Geo_X_Pix->clear();
        txt_Geo_Y_Pix->clear();
    });
    step([] { Redraw_Map(); });
}

// --- selecting a point -----------------------------------------------------------------------

void frmGrid::lblTikLonPkt_Click()
{
    // Selects the point named by the label's caption, or releases it. The label's Tag carries the
    // state: empty for no selection, "Fix" for a point being edited, "Def" when Geo_Rfpt_Take
    // calls this method to release the point it has just taken. A selection fills the boxes in
    // several passes, where a later pass may overwrite an earlier one, so their order matters.
    vb::Steps step(0, ui::vbOKCancel + ui::vbInformation);
    step.withText([](const vb::VbError& e) { return e.description(); })
        .withTitle(QStringLiteral("Fehler: Referenzpunkt aktivieren"));
    const bool mapLoaded = tiklon::Map.loaded();

    // 1. A position shown on the map and not taken yet.
    if (mapLoaded && !tiklon::Map->Text2->isHidden() && lblTikLonPkt->Tag != QLatin1String("Def")) {
        Map& m = *tiklon::Map;
        // With the take command disabled, the open box is only hidden and the click carries on as
        // a selection. With it enabled, a box not marked "Old" leads to the question, and this
        // click ends there. A box marked "Old" stays open and the selection goes on. "Def" is kept
        // out above, so a finished take does not raise the question again.
        if (!tiklon::frmMDI->mnuRfpTake->Enabled()) {
            step([&] { m.Text2->hide(); });
            step([] { Redraw_Map(); });
        } else if (m.Text2->Tag != QLatin1String("Old")) {
            step([this] { Quest_Take_Rfpt(); });
            return;
        }
    }
    const QString caption = lblTikLonPkt->text();

    // 2. A point the scheme does not offer.
    if (caption.isEmpty() && !optGeo9Pt->isChecked()) {
        int answer = 0;
        step([&] {
            answer = vb::MsgBox(QStringLiteral("Nur 4 Punkte sind derzeit veränderbar.") + QStringLiteral("\r") +
                                    QStringLiteral("Wollen Sie auch diesen Referenzpunkt verändern?"),
                                ui::vbYesNoCancel + ui::vbInformation, QStringLiteral("Referenzpunkt ändern"));
        });
        // Unticking the straight lines has to come first, because chkGerade_Click is what enables
        // the nine-point button. The handler is called directly, as setChecked emits no clicked
        // signal in Qt. Whatever the answer, this click selects no point; the user clicks again.
        if (answer == ui::vbYes) {
            step([this] {
                chkGerade->setChecked(false);
                chkGerade_Click();
            });
            step([this] { optGeo9Pt->setChecked(true); });
        }
        step([] { Redraw_Map(); });
        return;
    }

    // 3. The point the caption names; a caption that names none changes nothing.
    int n = 0;
    // Accepts exactly "P" and a digit from 1 to 9 after trimming. "P7 " gives 7, while "P0", "P10"
    // and an empty caption leave n at 0 and end the click before anything is changed. This also
    // keeps the index into kPlaces within its table.
    const QString name = caption.trimmed();
    if (name.size() == 2 && name[0] == QLatin1Char('P') && name[1] >= QLatin1Char('1') && name[1] <= QLatin1Char('9'))
        n = name[1].digitValue();
    if (n == 0)
        return;
    const PointPlace& place = kPlaces[n];
    // Slots 1 and 2 receive the partners whose degrees may be known already: for P6, arrGeoA gets
    // 4 and 5 (same latitude) and arrGeoB gets 3 and 9 (same longitude). fromPartners reads these
    // slots further down.
    arrGeoA[1] = place.rowOthers[0];
    arrGeoA[2] = place.rowOthers[1];
    arrGeoB[1] = place.columnOthers[0];
    arrGeoB[2] = place.columnOthers[1];
    // In the corner scheme only P1, P3, P7 and P9 can be selected.
    if (optGeo4Pt->isChecked() && !place.corner)
        return;

    // 4.
    if (!step([this] {
            // The pixel position of the point edited before must not remain, or it could be taken
            // for the new one. A stored position is filled in again further down; after a release
            // the boxes stay empty.
            txt_Geo_X_Pix->clear();
            txt_Geo_Y_Pix->clear();
        }))
        return;

    // 5. A second click releases the selection.
    if (!lblTikLonPkt->Tag.isEmpty()) {
        // The steps of the release do not depend on one another and their results are not tested.
        // Pointer, label, hint and entry boxes go back to the state without a selection.
        step([&] {
            if (mapLoaded)
                ui::setMousePointer(tiklon::Map.get(), ui::vbDefault);
        });
        step([this] {
            lblTikLonPkt->Tag.clear();
            lblTikLonPkt->setToolTip(QStringLiteral("Referenzpunkt auswählen: Maustaste drücken"));
            lblTikLonPkt->setFrameShape(QFrame::NoFrame);
            lblTikLonPkt->hide();
        });
        step([this] { lblInfo->setText(kChooseHint); });
        step([this] {
            fraGeoTxt->setTitle(QStringLiteral("Länge und Breite"));
            // Painting the boxes in the frame's own background colour makes them look inactive;
            // the selection branch paints and enables them again.
            const QColor frame = fraGeoTxt->palette().color(QPalette::Window);
            for (QWidget* box : std::initializer_list<QWidget*>{ txtGeoBr, txtGeoLg, cmbGeoWO, cmbGeoNS })
                paintBox(box, frame);
            for (QWidget* box : std::initializer_list<QWidget*>{ fraGeoTxt, txtGeoBr, txtGeoLg, cmbGeoWO, cmbGeoNS })
                box->setEnabled(false);
        });
        return;
    }

    // 6. The point selected.
    const QString padded = caption.leftJustified(3, QLatin1Char(' '), true);
    // "Fix" is what makes the next click a release. The caption was padded to three characters, so
    // "P7" brings along the blank that separates it from the following words of the tool tip.
    if (!step([&] {
            lblTikLonPkt->Tag = QStringLiteral("Fix");
            lblTikLonPkt->setToolTip(QStringLiteral("Referenzpunkt ") + padded + QStringLiteral("in der Karte anklicken"));
            lblTikLonPkt->setFrameShape(QFrame::Box);
        }))
        return;
    if (!step([&] {
            fraGeoTxt->setTitle(caption + QStringLiteral(": Länge und Breite eingeben"));
            for (QWidget* box : std::initializer_list<QWidget*>{ txtGeoBr, txtGeoLg, cmbGeoWO, cmbGeoNS })
                paintBox(box, gdi::toQColor(common::standardColour(15)));
            for (QWidget* box : std::initializer_list<QWidget*>{ fraGeoTxt, txtGeoLg, txtGeoBr, cmbGeoWO, cmbGeoNS })
                box->setEnabled(true);
            txt_Geo_X_Pix->setVisible(true);
            txt_Geo_Y_Pix->setVisible(true);
        }))
        return;
    if (!step([this] {
            // Starts from the blank forms of the current degree format, such as "+000,000000" for
            // a decimal longitude. Degrees known from taken partners replace them below.
            txtGeoLg->setText(strGeoText1);
            txtGeoBr->setText(strGeoText2);
        }))
        return;
    if (!step([&] {
            const GeoRfptRecord& point = element(arrGeoRfPkt, n);
            // Only a negative value means West or Süd; zero counts as Ost and Nord.
            cmbGeoWO->setCurrentText(point.Lon < 0 ? QStringLiteral("West") : QStringLiteral("Ost"));
            cmbGeoNS->setCurrentText(point.Lat < 0 ? QStringLiteral("Süd") : QStringLiteral("Nord"));
        }))
        return;
    // Scrolling to the point's region.
    if (!step([&] {
            // "NoMove" suppresses the scrolling once and is used up here. The returns inside this
            // lambda end only the scrolling step, and the rest of the selection still follows.
            if (fraGeoEingabe->Tag == QLatin1String("NoMove")) {
                fraGeoEingabe->Tag.clear();
                return;
            }
            if (!mapLoaded)
                return;
            Map& m = *tiklon::Map;
            // With neither scroll bar showing there is nothing to scroll, so the option is
            // disabled as well.
            if (m.HScroller->isHidden() && m.VScroller->isHidden()) {
                chkScroll->setEnabled(false);
                return;
            }
            chkScroll->setEnabled(true);
            if (!chkScroll->isChecked())
                return;
            const GeoRfptRecord& point = element(arrGeoRfPkt, n);
            int x = place.scrollX;
            int y = place.scrollY;
            // An open point is looked for in its usual region of the map, for example P3 at 100
            // percent across and 0 down. A taken point is located by its stored pixel instead:
            // xPix 600 on a map 2400 wide gives 25. The size checks keep the division away from
            // zero.
            if (element(arrRefPkt, n).Status && nMapWidth > 0 && nMapHeight > 0) {
                x = vb::CInt(double(point.xPix) / nMapWidth * 100);
                y = vb::CInt(double(point.yPix) / nMapHeight * 100);
            }
            // The bars count in their own units; the percentages are of their range.
            const auto toBar = [](QScrollBar* bar, int percent) {
                // A bar running from 0 to 800 is set to 200 for 25 percent. Adding the minimum
                // keeps this right for a range that does not start at 0.
                return bar->minimum() + vb::CLng(double(bar->maximum() - bar->minimum()) * percent / 100.0);
            };
            m.HScroller->setValue(toBar(m.HScroller, x));
            m.VScroller->setValue(toBar(m.VScroller, y));
        }))
        return;
    if (!step([&] {
            GeoRfptRecord& point = element(arrGeoRfPkt, n);
            // A point without a stored latitude or longitude text cannot count as taken, so Status
            // is withdrawn. This has to come before the last step, which chooses its message and
            // pointer by Status.
            if (point.LatText.trimmed().isEmpty()) {
                txtGeoBr->setText(strGeoText2);
                element(arrRefPkt, n).Status = false;
            }
            if (point.LonText.trimmed().isEmpty()) {
                txtGeoLg->setText(strGeoText1);
                element(arrRefPkt, n).Status = false;
            }
        }))
        return;
    // Known degrees from the partners: the column gives the longitude, the
    // row the latitude; a later partner wins.
    if (!step([&] {
            const auto fromPartners = [](const std::array<std::int16_t, 4>& partners, QLineEdit* box,
                                         QComboBox* hemisphere, bool latitude) {
                for (int k = 1; k <= 2; ++k) {
                    const int m = partners[std::size_t(k)];
                    // Only partners that were taken themselves are used. For P1 the longitude can
                    // come from P4 and P7, and with both taken P7's value stands. A value of
                    // exactly 0 copies the text but leaves the hemisphere list as it is.
                    if (!element(arrRefPkt, m).Status)
                        continue;
                    const GeoRfptRecord& other = element(arrGeoRfPkt, m);
                    box->setText(latitude ? other.LatText : other.LonText);
                    const double value = latitude ? other.Lat : other.Lon;
                    if (value < 0)
                        hemisphere->setCurrentText(latitude ? QStringLiteral("Süd") : QStringLiteral("West"));
                    else if (value > 0)
                        hemisphere->setCurrentText(latitude ? QStringLiteral("Nord") : QStringLiteral("Ost"));
                }
            };
            fromPartners(arrGeoB, txtGeoLg, cmbGeoWO, false);
            fromPartners(arrGeoA, txtGeoBr, cmbGeoNS, true);
        }))
        return;
    if (!step([&] {
            const GeoRfptRecord& point = element(arrGeoRfPkt, n);
            // A stored 0 stands for a position not set, so the box stays empty and Geo_Rfpt_Take
            // will ask for the position.
            if (point.xPix != 0)
                txt_Geo_X_Pix->setText(vb::Str((long long)point.xPix));
            if (point.yPix != 0)
                txt_Geo_Y_Pix->setText(vb::Str((long long)point.yPix));
        }))
        return;
    if (!step([&] {
            optGeogr->Tag.clear();
            // Records the number of the point being edited. The same Tag can hold "All" instead,
            // which Geo_Rfpt_Take tests before it writes the calibration file.
            fraGeoPoints->Tag = QString::number(n);
        }))
        return;
    step([&] {
        // A taken point can be confirmed at once, so OK is enabled and the pointer stays normal.
        // An open one still needs a click on the map, hence the crosshair and the request to look
        // the point up.
        if (element(arrRefPkt, n).Status) {
            if (mapLoaded) {
                // The redraw draws every placed point with its coordinate box.
                Redraw_Map();
                ui::setMousePointer(tiklon::Map.get(), ui::vbDefault);
            }
            cmdOK->setEnabled(true);
            lblInfo->setText(QStringLiteral("Referenzpunkt ") + caption +
                             QStringLiteral("\nSie können die Werte (Länge, Breite) \nund / oder die Position des "
                                            "Referenzpunktes ändern."));
        } else {
            lblInfo->setText(QStringLiteral("Referenzpunkt ") + caption + QStringLiteral(" in der Karte aufsuchen,") +
                             QStringLiteral("\r") + QStringLiteral("Maustaste drücken") + QStringLiteral("\r") +
                             QStringLiteral("und die entsprechende geografische Länge und Breite eintragen."));
            if (mapLoaded)
                ui::setMousePointer(tiklon::Map.get(), ui::vbCrosshair);
        }
    });
}

// --- taking a point -------------------------------------------------------------------------

void frmGrid::Geo_Rfpt_Take()
{
    // Takes the point being edited into the calibration. The point, its position and its degrees
    // are checked before Lat, Lon or the pixel are stored; then the degrees are passed to the row
    // and column and the lines refitted. Up to the release of the selection a failing step ends
    // the method, and what was stored before it stays. The refreshing afterwards carries on past
    // failures.
    vb::Steps step(0, ui::vbOKCancel + ui::vbInformation);
    step.withText([](const vb::VbError& e) { return e.description(); })
        .withTitle(QStringLiteral("Fehler: geografische Koordinaten sichern"));
    Map& m = *tiklon::Map;

    // 1. A complete calibration is written before it changes. The word
    // "All" alone does not make it complete (an interval choice sets it
    // whatever the points): with a point missing nothing is written, or the
    // file would lose the points it holds.
    const auto pointsComplete = [] {
        // An array too short to hold point k counts as incomplete. The size is tested first, so
        // the missing element is not read.
        for (std::size_t k = 1; k <= 9; ++k)
            if (k >= arrRefPkt.size() || !arrRefPkt[k].Status)
                return false;
        return true;
    };
    if (fraGeoPoints->Tag == QLatin1String("All") && pointsComplete()) {
        // If writing fails, the take ends here, before the new values replace those that should
        // have been saved.
        if (!step([] { Write_GeoCalFile(); }))
            return;
    }
    // 2. The point the coordinate box names; with the box closed (the
    // position typed into the pixel boxes) the point being edited, never
    // the one a closed box named last.
    const bool boxOpen = !m.Text2->isHidden();
    int n = 0;
    // The digit is the second character of the box's text: "P7" gives 7. Text without a digit
    // there gives 0 through Val, and the range check below turns it away before n is used as an
    // index.
    if (!step([&] { n = boxOpen ? vb::CInt(vb::Val(m.boxText().mid(1, 1))) : currentGeoPoint(); }))
        return;
    if (n <= 0 || n > 9) {
        vb::MsgBox(QStringLiteral("Bitte wählen Sie einen Referenzpunkt P in der Karte aus."), ui::vbInformation,
                   QStringLiteral("Welcher Referenzpunkt?"));
        return;
    }
    // 3. The box's place in map pixels.
    if (boxOpen && !step([&] {
            GeoRfptRecord& point = element(arrGeoRfPkt, n);
            // With the box at x 100, Bzf 2 and SX 300, xTxt becomes 500. A closed box has no place
            // to convert; its label position is derived from the pixel further down.
            point.xTxt = vb::CLng(double(m.Text2->x()) * m.Bzf + m.SX);
            point.yTxt = vb::CLng(double(m.Text2->y()) * m.Bzf + m.SY);
        }))
        return;
    // 4.
    if (txt_Geo_X_Pix->text().isEmpty() || txt_Geo_Y_Pix->text().isEmpty()) {
        vb::MsgBox(QStringLiteral("Bitte suchen Sie den Referenzpunkt P") + QString::number(n) +
                       QStringLiteral(" in der Karte") + QStringLiteral("\r") +
                       QStringLiteral("und drücken Sie dort die linke Maustaste."),
                   ui::vbInformation, QStringLiteral("Wo liegt der Referenzpunkt auf der Karte?"));
        return;
    }
    // 5. The degrees, each read whole; a text of another form is named and
    // nothing is taken.
    for (QLineEdit* box : {txtGeoLg, txtGeoBr}) {
        // An empty answer means that the box was accepted. The longitude is checked before the
        // latitude, and the first refusal ends the take while the record still holds its old
        // degrees.
        const QString refusal = settleDegreeBox(box);
        if (!refusal.isEmpty()) {
            vb::MsgBox(refusal, ui::vbInformation, QStringLiteral("Ungültige Gradangabe"));
            return;
        }
    }
    // Read only after both boxes have been settled, so the texts shared along row and column are
    // those that passed the check.
    const QString latText = txtGeoBr->text();
    const QString lonText = txtGeoLg->text();
    double lat = 0;
    double lon = 0;
    if (!step([&] {
            if (optGeoGMS->isChecked()) {
                // The hemisphere gives the sign; the text's own sign (which
                // the hemisphere list has already set) must not turn it back.
                lat = std::fabs(Grad_GMSToDec(latText));
                if (cmbGeoNS->currentText() == QStringLiteral("Süd"))
                    lat = -lat;
                lon = std::fabs(Grad_GMSToDec(lonText));
                if (cmbGeoWO->currentText() == QLatin1String("West"))
                    lon = -lon;
            } else {
                // In the decimal form the sign comes from the text itself and the hemisphere lists
                // are not consulted. Val knows only the point as decimal sign, so the text passes
                // through Komma_Punkt first.
                lat = vb::Val(Komma_Punkt(latText));
                lon = vb::Val(Komma_Punkt(lonText));
            }
        }))
        return;
    // 6.
    if (!step([&] {
            GeoRfptRecord& point = element(arrGeoRfPkt, n);
            point.Lat = lat;
            point.Lon = lon;
        }))
        return;
    // 7. The pixel: a whole 32-bit number, or the stored one stays.
    const auto pixel = [](const QLineEdit* box) -> qint32 {
        if (const std::optional<qint32> value = wholePixel(box))
            return *value;
        // Parsed a second time only to choose the error: "3000000000" is a whole number but too
        // large for 32 bits and gives Overflow, while "12a" gives TypeMismatch. A number too long
        // even for 64 bits also ends as TypeMismatch.
        bool whole = false;
        box->text().trimmed().toLongLong(&whole);
        vb::raise(whole ? vb::err::Overflow : vb::err::TypeMismatch);
    };
    if (!step([&] {
            const qint32 x = pixel(txt_Geo_X_Pix);
            GeoRfptRecord& point = element(arrGeoRfPkt, n);
            // GridDirty is set only when the value really differs, so taking a point again at the
            // same pixel does not by itself mark the grid as changed.
            if (x != point.xPix) {
                point.xPix = x;
                tiklon::frmMDI->GridDirty = true;
            }
        }))
        return;
    if (!step([&] {
            const qint32 y = pixel(txt_Geo_Y_Pix);
            GeoRfptRecord& point = element(arrGeoRfPkt, n);
            if (y != point.yPix) {
                point.yPix = y;
                tiklon::frmMDI->GridDirty = true;
            }
        }))
        return;
    // Without a box its label takes the place a click would give it.
    if (!boxOpen && !step([&] {
            GeoRfptRecord& point = element(arrGeoRfPkt, n);
            // Only a label without any place gets one: a point at pixel (600, 400) has its label
            // at (610, 410). A place stored earlier, from an open box, is kept.
            if (point.xTxt == 0 && point.yTxt == 0) {
                point.xTxt = vb::CLng(double(point.xPix) + 10);
                point.yTxt = vb::CLng(double(point.yPix) + 10);
            }
        }))
        return;
    // From here on the point counts as taken for its partners, the schematic and the completeness
    // check. It is set only after degrees and pixel have been stored.
    if (!step([&] { element(arrRefPkt, n).Status = true; }))
        return;
    // 8. Its row and column.
    const int r = kPlaces[n].row;
    const int c = kPlaces[n].column;
    if (!step([&] {
            // These variables only satisfy the parameter list; their contents are not read
            // afterwards.
            QString a, b, d;
            std::int16_t p1 = 0, p2 = 0, p3 = 0;
            Get_RfptName(std::int16_t(r), kLatitude, a, b, d, p1, p2, p3);
            Get_RfptName(std::int16_t(c), kLongitude, a, b, d, p1, p2, p3);
        }))
        return;
    // 9. The latitude along the row, the longitude down the column.
    // One point of the row (latitude) or of the column (longitude) gets the
    // kept text and value; its info text is rebuilt with its other text.
    const auto share = [&](int other, bool latitude) {
        GeoRfptRecord& point = element(arrGeoRfPkt, other);
        vb::FixedText<15>& stored = latitude ? point.LatText : point.LonText;
        const QString& kept = latitude ? latText : lonText;
        // The new text is put through the same 15-character form before comparing, so padding or
        // cutting by the fixed length does not look like a change. The number is assigned in
        // either case, even when the text is the same.
        if (stored.text() != vb::FixedText<15>(kept).text()) {
            stored = kept;
            tiklon::frmMDI->GridDirty = true;
        }
        (latitude ? point.Lat : point.Lon) = latitude ? lat : lon;
        // The latitude sign carries a trailing blank because a latitude has one digit less than a
        // longitude, as in the forms "+ 00" and "+000".
        if (latitude)
            NS_Sign = lat < 0 ? QStringLiteral("- ") : QStringLiteral("+ ");
        else
            OW_Sign = lon < 0 ? QStringLiteral("-") : QStringLiteral("+");
        const QString lonPart = latitude ? point.LonText.trimmed() : lonText;
        const QString latPart = latitude ? latText : point.LatText.trimmed();
        point.InfoText = (QStringLiteral("P") + QString::number(other) + QStringLiteral("\r") +
                          vb::LoadResString(1620) + lonPart + QStringLiteral("\r") + vb::LoadResString(1622) + latPart)
                             .trimmed();
    };
    // Taking P5 gives its latitude to P4 and P6 and its longitude to P2 and P8. The partners
    // receive text and value but no Status, so they still have to be taken or completed
    // themselves.
    for (int k = 1; k <= 3; ++k) {
        if (!step([&] { share(arrGeoA[std::size_t(k)], true); }) || !step([&] { share(arrGeoB[std::size_t(k)], false); }))
            return;
    }
    // 10. The lines refitted.
    if (!step([&] { Make_Ref_Geolines(std::int16_t(r), std::int16_t(c)); }))
        return;
    // Refits all three rows and columns, and the second pass starts only after they have all been
    // refitted once. The lines of the point itself were already done above.
    if (optGeo4Pt->isChecked()) {
        for (int pass = 0; pass < 2; ++pass) {
            for (std::int16_t j = 1; j <= 3; ++j) {
                if (!step([j] { Make_Ref_Geolines(j, j); }))
                    return;
            }
        }
    }
    // 11.
    if (!step([&] {
            m.Grid = 18;
            // Comes after the sharing, so the info text of the taken point is the one set here.
            // With the box closed, the same layout is built from the point number and the two
            // texts.
            element(arrGeoRfPkt, n).InfoText = boxOpen ? m.boxText()
                                                       : (QStringLiteral("P") + QString::number(n) + QStringLiteral("\r")
                                                          + vb::LoadResString(1620) + lonText.trimmed() + QStringLiteral("\r")
                                                          + vb::LoadResString(1622) + latText.trimmed());
            m.Text2->hide();
        }))
        return;
    // 12. The selection released.
    if (!step([this] {
            // A non-empty Tag sends the click handler into its release branch, and "Def" keeps it
            // from asking about the placement. The handler also empties the pixel boxes, so their
            // values must have been stored by now.
            lblTikLonPkt->Tag = QStringLiteral("Def");
            lblTikLonPkt_Click();
        }))
        return;

    // 13. From here on failures are passed over.
    vb::ignoreErrors([&] {
        gdi::Surface& s = picGeo->surface();
        const RefPointRecord& point = element(arrRefPkt, n);
        s.setDrawWidth(5);
        s.setForeColor(common::standardColour(kLightBlue));
        // Colours the dot as taken without redrawing the schematic. The name falls on the spot
        // where mark() printed it: xPic + 14 is the dot's x plus 4, and yPic + 12 its y plus 2.
        s.PSet(point.xPic + 12, point.yPic + 10);
        s.setCurrentX(point.xPic + 14);
        s.setCurrentY(point.yPic + 12);
        s.Print(point.Name.text());
        s.setDrawWidth(1);
        s.setForeColor(0);
        picGeo->update();
    });
    vb::ignoreErrors([&] { element(arrRefPkt, n).Status = true; });
    // 14. The axis scheme: the missing points completed from the axes
    // (straight or curved graticule), then the lines refitted.
    if (optGeoAxe->isChecked()) {
        vb::ignoreErrors([this] { Draw_picGeo(); });
        // Compared with Qt::Checked on purpose: the grey state counts as curved lines here, as it
        // does in chkGerade_Click.
        if (chkGerade->checkState() == Qt::Checked)
            vb::ignoreErrors([this] { Ergaenz_Eck_Points(); });
        else
            vb::ignoreErrors([this] { Ergaenz_Curved_Eck_Points(); });
        for (std::int16_t j = 1; j <= 3; ++j)
            vb::ignoreErrors([j] { Make_Ref_Geolines(j, j); });
    }
    // 15.
    vb::ignoreErrors([] { Complete_GeoLines(); });
    // 16.
    bool complete = false;
    // If the check itself fails, complete stays false and the branch for missing points runs.
    vb::ignoreErrors([&] { complete = Set_RfptButtons(); });
    if (complete) {
        vb::ignoreErrors([this] {
            // Without an interval there is no graticule to renew. The list is enabled just for the
            // call of its handler and disabled again afterwards.
            if (dDiv > 0) {
                cmbGridSize->setEnabled(true);
                cmbGridSize_Click();
                cmbGridSize->setEnabled(false);
            }
        });
        vb::ignoreErrors([] { Redraw_Map(); });
    } else {
        vb::ignoreErrors([] { Redraw_Map(); });
        // The placement has been used, so taking stays disabled until another one is made. While
        // it is disabled, Quest_Take_Rfpt asks nothing and the label's click handler merely hides
        // an open box.
        vb::ignoreErrors([] { tiklon::frmMDI->mnuRfpTake->setEnabled(false); });
        vb::ignoreErrors([] {
            if (QAction* ok = tiklon::frmMDI->button(QStringLiteral("Ok")))
                ok->setEnabled(false);
        });
        vb::ignoreErrors([this] { cmdOK->setEnabled(false); });
    }
}

// --- the point options -----------------------------------------------------------------------

void frmGrid::chkGerade_Click()
{
    // Wraps the statements one by one, so a failure in one of them does not stop the following
    // ones.
    const auto each = [](const std::function<void()>& body) { vb::ignoreErrors(body); };
    // The grey state (after a completion) counts as not ticked. Straight
    // lines offer four points, curved ones nine; the scheme not offered is
    // switched off after the other is chosen.
    const bool straight = chkGerade->checkState() == Qt::Checked;
    QRadioButton* const offered = straight ? optGeo4Pt : optGeo9Pt;
    QRadioButton* const withdrawn = straight ? optGeo9Pt : optGeo4Pt;
    each([&] {
        chkGerade->setToolTip(straight
                                  ? QStringLiteral("Alle auf der Karte aufgedruckten Koordinatenlinien verlaufen schnurgerade.")
                                  : QStringLiteral("Eine oder mehrere Koordinatenlinien verlaufen auf der Karte gebogen."));
    });
    // The order matters: the offered button must be enabled and chosen before the other is
    // disabled. Disabling first could leave a scheme selected that is no longer available, since a
    // radio button in an exclusive group is released by choosing another one.
    each([&] { offered->setEnabled(true); });
    each([&] { offered->setChecked(true); });
    each([&] { withdrawn->setEnabled(false); });
    each([&] {
        optGeoAxe->setText(straight ? QStringLiteral("2 Achsenpunkte") : QStringLiteral("5 Achsenpunkte"));
        optGeoAxe->setToolTip(straight ? QStringLiteral("1 Längen- oder 1 Breitengrad definieren")
                                       : QStringLiteral("1 Längen- und 1 Breitengrad definieren"));
    });
}

// The drawing derives the number of points from the option buttons again, so the handlers of the
// schemes need to pass nothing on.
void frmGrid::optGeo4Pt_Click()
{
    vb::ignoreErrors([this] { Draw_picGeo(); });
}

void frmGrid::optGeo9Pt_Click()
{
    vb::ignoreErrors([this] { Draw_picGeo(); });
}

void frmGrid::optGeoAxe_Click()
{
    // Drawing comes first because it resets lblInfo to its standard text. In the other order the
    // added sentences would be lost; as it is, repeated clicks do not pile them up.
    vb::ignoreErrors([this] { Draw_picGeo(); });
    vb::ignoreErrors([this] {
        QString text = lblInfo->text();
        if (chkGerade->isChecked())
            text += QStringLiteral("\nDefinieren Sie entweder P2 und P8 \noder P4 und P6.");
        text += QStringLiteral("\nDie restlichen Referenzpunkte werden vom Programm maßstabsgetreu ergänzt.");
        lblInfo->setText(text);
    });
}

void frmGrid::cmbGeoNS_Click()
{
    vb::ignoreErrors([this] { Check_Richtung(); });
}

void frmGrid::cmbGeoWO_Click()
{
    vb::ignoreErrors([this] { Check_Richtung(); });
}

namespace {

// A point's info text: "P3", CR LF, "Länge :" lon, CR LF, "Breite:" lat.
QString pointInfo(int i, const QString& lon, const QString& lat)
{
    return QStringLiteral("P") + QString::number(i) + QStringLiteral("\r\nLänge :") + lon +
           QStringLiteral("\r\nBreite:") + lat;
}

// The degree form's last steps: the line labels, the graticule when it is
// complete, the map.
void afterFormChange(vb::Steps& step)
{
    // Labels the three latitude and three longitude lines anew. A failure here or in the graticule
    // returns before the map is redrawn.
    for (int k = 1; k <= 3; ++k) {
        if (!step([k] { Set_GeoLineLabel(k, kLatitude); }) || !step([k] { Set_GeoLineLabel(k, kLongitude); }))
            return;
    }
    if (bGeoLinesComplete && !step([] { Calc_GeoGrid(dDiv); }))
        return;
    step([] { Redraw_Map(); });
}

}  // namespace

void frmGrid::optGeoDEC_Click()
{
    // showGeoFormat sets "No" while it ticks the button itself; in that case the option only shows
    // the current form and nothing may be converted.
    if (optGeoDEC->Tag == QLatin1String("No"))
        return;
    vb::Steps step(0, ui::vbOKCancel + ui::vbInformation);
    step.withText([](const vb::VbError& e) { return e.description(); })
        .withTitle(QStringLiteral("Fehler: geogr. Koordinaten -> Dezimalformat"));
    // The flag and the blank forms are switched before anything else, because the loop below
    // writes these forms into the points not taken.
    nGeoFormat = true;
    strGeoText1 = QStringLiteral("+000,000000");
    strGeoText2 = QStringLiteral("+ 00,000000");
    if (!step([this] { txtGeoLg->setText(Format_LaengeDec(Grad_GMSToDec(txtGeoLg->text()))); }))
        return;
    if (!step([this] { txtGeoBr->setText(Format_BreiteDec(Grad_GMSToDec(txtGeoBr->text()))); }))
        return;
    if (!step([this] { Check_Richtung(); }))
        return;
    for (int i = 1; i < int(arrGeoRfPkt.size()); ++i) {
        if (!step([i] {
                GeoRfptRecord& point = arrGeoRfPkt[std::size_t(i)];
                QString lon;
                QString lat;
                // A taken point gets its texts from the stored numbers rather than from the old
                // text, so switching forms back and forth does not add up rounding. A point not
                // taken is reset entirely, including degrees it received from a partner and its
                // pixel position.
                if (i < int(arrRefPkt.size()) && arrRefPkt[std::size_t(i)].Status) {
                    lon = Format_LaengeDec(point.Lon);
                    lat = Format_BreiteDec(point.Lat);
                    point.LonText = lon;
                    point.LatText = lat;
                } else {
                    lon = strGeoText1;
                    lat = strGeoText2;
                    point.Lon = 0;
                    point.LonText = lon;
                    point.Lat = 0;
                    point.LatText = lat;
                    point.xPix = 0;
                    point.yPix = 0;
                }
                point.InfoText = pointInfo(i, lon, lat);
            }))
            return;
    }
    afterFormChange(step);
}

void frmGrid::optGeoGMS_Click()
{
    if (optGeoGMS->Tag == QLatin1String("No"))
        return;
    vb::Steps step(0, ui::vbOKCancel + ui::vbInformation);
    step.withText([](const vb::VbError& e) { return e.description(); })
        .withTitle(QStringLiteral("Fehler: geogr. Koordinaten -> GMS-format"));
    nGeoFormat = false;
    strGeoText1 = QStringLiteral("+000°00'00,00") + degrees::kSecondsMark;
    strGeoText2 = QStringLiteral("+ 00°00'00,00") + degrees::kSecondsMark;
    // An empty box is left alone. The text is handed over with an "x" in front for the longitude,
    // and with a "y" for the latitude in the next step.
    if (!step([this] {
            const QString text = txtGeoLg->text().trimmed();
            if (!text.isEmpty())
                txtGeoLg->setText(Grad_DecToGMS(QStringLiteral("x") + text, 0));
        }))
        return;
    if (!step([this] {
            const QString text = txtGeoBr->text().trimmed();
            if (!text.isEmpty())
                txtGeoBr->setText(Grad_DecToGMS(QStringLiteral("y") + text, 0));
        }))
        return;
    if (!step([this] { Check_Richtung(); }))
        return;
    for (int i = 1; i < int(arrGeoRfPkt.size()); ++i) {
        if (!step([i] {
                GeoRfptRecord& point = arrGeoRfPkt[std::size_t(i)];
                // Points without a position, or with both degrees at 0, keep the texts they have.
                // A point with longitude 0 and latitude 50 is converted, since only both zeros
                // together exclude it. The return ends the work on this one point.
                if (point.xPix == 0 || (point.Lon == 0 && point.Lat == 0))
                    return;
                const QString lon = Format_LaengeDec(point.Lon);
                const QString lat = Format_BreiteDec(point.Lat);
                point.LonText = lon;
                point.LatText = lat;
                point.InfoText = pointInfo(i, lon, lat);
            }))
            return;
    }
    afterFormChange(step);
}

// Ticks the button that matches nGeoFormat without converting anything. The Tag must be set before
// setChecked, so that a handler running on the change leaves at once, and cleared afterwards, or a
// later choice by the user would be ignored too.
void frmGrid::showGeoFormat()
{
    ui::Tagged<QRadioButton>* option = nGeoFormat ? optGeoDEC : optGeoGMS;
    option->Tag = QStringLiteral("No");
    option->setChecked(true);
    option->Tag.clear();
}

}  // namespace tiklon::forms
