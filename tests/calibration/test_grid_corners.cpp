// The calibration dialog's metric corners and grid: the grid drawing with
// its labels and clipping, choosing a corner, taking a clicked position,
// overwrite typing, the zone boxes, clearing the rows, and the OK button's
// geographic branches.
#include "GridDialogFixture.h"

#include "calibration/CalFileWriter.h"
#include "common/StandardColours.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/MousePointer.h"

#include <QFile>
#include <QGridLayout>
#include <QTest>

using namespace tooltest;

namespace {

// The alpha byte is part of the constant because shown() results are compared as whole 32-bit
// values. labelAt forces the same alpha onto its expected pixels for that reason.
constexpr QRgb kBlack = 0xff000000u;

// --- the grid drawing ------------------------------------------------------------------------

class GridDrawing : public Tool {
protected:
    // A pattern map of 400 × 300 at 100 %, the pen black.
    tiklon::forms::Map& map()
    {
        // The pen settings below decide the exact pixel value a line leaves on the surface. With
        // any other colour or style the comparisons with kBlack would fail although the lines
        // stood in the right place.
        tiklon::forms::Map& m = openPattern(400, 300);
        m.Bzf = 1;
        m.DrawBreite = 1;
        gdi::Surface& s = m.surface();
        s.setForeColor(0);
        s.setDrawMode(13);
        s.setDrawStyle(0);
        // These three are globals that outlive the map, so they get fixed values for each test.
        // nGwidth is the coordinate step from one line to the next: with 1000 and a base of
        // 496000, the line to the right reads R497 000. A test that wants another inclination or
        // label step must set it after calling map().
        tiklon::dInclin = 0;
        tiklon::nGwidth = 1000;
        tiklon::nLabel = 1;
        return m;
    }

    // (x, y) is the pixel where the two base lines cross, e0 and n0 are the coordinates labelled
    // there. The one spacing is passed for both directions, so the grid drawn here is square.
    static void draw(qint32 x, qint32 y, float spacing = 100, qint32 e0 = 496000, qint32 n0 = 5326000)
    {
        tiklon::Draw_GridLabels(QStringLiteral("Map"), x, y, spacing, spacing, e0, n0);
    }

    // Whether the label text stands with its top-left corner at (x, y):
    // the same text printed alone on the map window's font, pen and
    // background gives the same pixels.
    static bool labelAt(int x, int y, const QString& text)
    {
        // The font and colours are read from the map window when this is called, not when the
        // label was printed. Call it straight after the drawing, before anything changes the font,
        // or the reference text comes out different.
        gdi::Surface& s = tiklon::Map->surface();
        const int w = int(s.TextWidth(text));
        const int h = int(s.TextHeight(text));
        // The two spare pixels each way keep the text from being cut at the edge of the reference
        // surface. The comparison below covers just the measured w × h, so the margin has no
        // influence on the result.
        gdi::Surface alone(QSize(w + 2, h + 2));
        alone.setBackColor(s.BackColor());
        alone.setForeColor(s.ForeColor());
        alone.setFontName(s.FontName());
        alone.setFontSize(s.FontSize());
        // Set outright instead of copied from the map window: a completed drawing leaves that
        // window with transparent text, while its labels were printed opaque. Colours and font
        // must stand before Cls and Print, which use them.
        alone.setFontTransparent(false);
        alone.Cls();
        alone.setCurrentX(0);
        alone.setCurrentY(0);
        alone.Print(text);
        const QImage expected = alone.screenImage();
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                if ((expected.pixel(i, j) | 0xff000000u) != shown(x + i, y + j))
                    return false;
        return true;
    }

    // Pixels in the rectangle that show the label box's background.
    static int labelPixels(int x, int y, int w, int h)
    {
        // Counts pixels of exactly the background colour, so it answers whether a label box is
        // there without knowing its text. Zero in a rectangle beside a line means that line has no
        // label.
        const QRgb back = gdi::toQColor(tiklon::Map->surface().BackColor()).rgb() | 0xff000000u;
        int n = 0;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                n += shown(i, j) == back;
        return n;
    }
};

TEST_F(GridDrawing, LabelsGroupTheDigits)
{
    // Groups of three are counted from the right and the first group is not padded: 5326700 gives
    // "H5 326 700", 12000 gives "H12 000" and 0 stays a single digit. The letter stands directly
    // before the first digit.
    const struct {
        char letter;
        long long value;
        const char* text;
    } cases[] = { { 'R', 496500, "R496 500" }, { 'H', 5326700, "H5 326 700" }, { 'R', 0, "R0" }, { 'H', 12000, "H12 000" } };
    for (const auto& c : cases)
        EXPECT_EQ(tiklon::Grid_Label(c.letter, c.value), QString::fromLatin1(c.text));
}

TEST_F(GridDrawing, ClippingMovesEndsOntoTheWindow)
{
    // The two check functions take no size of their own, so the window's bounds must be set before
    // the first call. The expected values below hold for 400 × 300.
    tiklon::Set_GridWindow(400, 300);
    struct Case {
        const char* name;
        // Chooses the function under test: true for Check_X_Points, which brings x onto the left
        // or right edge, false for Check_Y_Points, which brings y onto the top or bottom edge.
        bool rLine;
        qint32 x, y;
        double t;
        bool inside;
        qint32 xOut, yOut;
    };
    // For an R line the end slides by (x − edge) / t in y: from x = 420 with t = 0.1 that is 20 /
    // 0.1 = 200, giving (400, 200). For an H line x changes by (edge − y) / t: from (200, −10) it
    // becomes 200 + 10 / 0.1 = 300. The end counts as inside when the other coordinate still lies
    // in the window; y = 500 does not. With t = 0 there is nothing to slide along, so the point
    // stays unchanged and outside.
    const Case cases[] = {
        { "R inside", true, 100, 0, 0.1, true, 100, 0 },
        { "R beyond the right edge", true, 420, 0, 0.1, true, 400, 200 },
        { "R moved past the bottom", true, 420, 300, 0.1, false, 400, 500 },
        { "R beyond the left edge", true, -10, 0, -0.1, true, 0, 100 },
        { "R moved below the window", true, 450, 0, -0.1, false, 400, -500 },
        { "R unrotated beside the window", true, 420, 0, 0.0, false, 420, 0 },
        { "H inside", false, 0, 50, 0.1, true, 0, 50 },
        { "H above the top", false, 200, -10, 0.1, true, 300, 0 },
        { "H below the bottom", false, 0, 320, -0.1, true, 200, 300 },
        { "H moved beside the window", false, 0, 350, 0.1, false, -500, 300 },
        { "H unrotated above the top", false, 0, -5, 0.0, false, 0, -5 },
        { "R pushed out of range", true, 500, 0, 1e-12, false, 400, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qint32 x = c.x;
        qint32 y = c.y;
        // Both functions take x and y by reference and move them, so the table's start values are
        // copied first and the copies are compared afterwards.
        const bool inside = c.rLine ? tiklon::Check_X_Points(x, y, c.t) : tiklon::Check_Y_Points(x, y, c.t);
        EXPECT_EQ(inside, c.inside);
        // For this case the shift would be 100 / 1e-12 = 1e14, far beyond 32 bits. Just the
        // refusal is checked; the xOut and yOut of that row are fillers and no expectation.
        if (std::string(c.name) == "R pushed out of range")
            continue;
        EXPECT_EQ(x, c.xOut);
        EXPECT_EQ(y, c.yOut);
    }
}

TEST_F(GridDrawing, LinesAndLabelsOfAnUnrotatedGrid)
{
    // The map is used through the globals from here on, so the returned reference is not kept. The
    // host is reset after opening so that the message check below speaks for the drawing alone.
    map();
    testenv::host().reset();
    draw(120, 140);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    // R lines every 100 pixels through x = 120, H lines through y = 140.
    for (const int x : { 20, 120, 220, 320 })
        EXPECT_EQ(shown(x, 100), kBlack) << x;
    for (const int y : { 40, 140, 240 })
        EXPECT_EQ(shown(300, y), kBlack) << y;
    // A pixel halfway between the lines at 20 and 120, off every H line. Without it a window
    // painted black all over would pass the checks above.
    EXPECT_NE(shown(70, 100), kBlack);
    // The labels: R on the top edge, H on the left edge; the first line
    // left of the base carries E0 − spacing, the first above N0 + spacing.
    EXPECT_TRUE(labelAt(120, 0, QStringLiteral("R496 000")));
    // Rightward the Rechtswert grows by nGwidth per line, but the Hochwert grows upward while
    // pixel y grows downward: the line at y = 40 reads 5 327 000 and the one at y = 240 reads 5
    // 325 000.
    EXPECT_TRUE(labelAt(220, 0, QStringLiteral("R497 000")));
    EXPECT_TRUE(labelAt(0, 140, QStringLiteral("H5 326 000")));
    EXPECT_TRUE(labelAt(0, 40, QStringLiteral("H5 327 000")));
    EXPECT_TRUE(labelAt(0, 240, QStringLiteral("H5 325 000")));
    EXPECT_TRUE(labelAt(20, 0, QStringLiteral("R495 000")));
    // The drawing ends with transparent text and a solid pen.
    EXPECT_TRUE(tiklon::Map->surface().FontTransparent());
    // The tolerance of half a point allows for the size the font system really delivers. 8 is the
    // size at zoom 1; ZoomAndWidth covers the other zooms.
    EXPECT_NEAR(tiklon::Map->surface().FontSize(), 8.0, 0.5);

    // A base line within a label's width of the left edge: drawn, not labelled.
    tiklon::Redraw_Map();
    // The map was redrawn just before, so lines and labels of the first drawing cannot satisfy the
    // checks below. The base at x = 30 loses its label, while above a line at x = 20 left of the
    // base kept one: the limit tested here concerns the base line.
    draw(30, 140);
    EXPECT_EQ(shown(30, 100), kBlack);
    EXPECT_EQ(labelPixels(30, 0, 15, 6), 0);
    EXPECT_TRUE(labelAt(130, 0, QStringLiteral("R497 000")));
}

TEST_F(GridDrawing, EveryNthLineIsLabelled)
{
    // Counting starts at the base line and runs both ways. With base 200, spacing 60 and a step of
    // 3 the labelled lines are 200 − 180 = 20, 200 and 200 + 180 = 380. A step of 0 switches the
    // labels off.
    const struct {
        int nLabel;
        std::vector<int> labelled;  // of the R lines at 20, 80, 140, 200, 260, 320, 380
    } cases[] = { { 0, {} }, { 1, { 20, 80, 140, 200, 260, 320, 380 } }, { 3, { 20, 200, 380 } } };
    map();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nLabel);
        tiklon::Redraw_Map();
        // Set after map(), which puts the label step back to 1. The redraw before it removes the
        // labels of the previous case, which would otherwise still be counted.
        tiklon::nLabel = std::int16_t(c.nLabel);
        draw(200, 150, 60);
        for (const int x : { 20, 80, 140, 200, 260, 320, 380 }) {
            const bool expected = std::find(c.labelled.begin(), c.labelled.end(), x) != c.labelled.end();
            // The rectangle starts two pixels right of the line, so it samples the label box and
            // not the line itself. Whether any background pixel shows is enough; the texts are
            // checked in the other tests.
            EXPECT_EQ(labelPixels(x + 2, 0, 15, 6) > 0, expected) << x;
        }
    }
}

TEST_F(GridDrawing, ZoomAndWidth)
{
    // Zoom 2 takes the font from 8 down to 6, while zoom 0.5 leaves it at 8. A line width of 10 at
    // zoom 1 is drawn as 1, whereas 5 at zoom 0.5 is kept.
    const struct {
        float bzf;
        int breite;
        double font;
        int width;
    } cases[] = { { 2, 1, 6, 1 }, { 1, 10, 8, 1 }, { 0.5F, 5, 8, 5 } };
    tiklon::forms::Map& m = map();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bzf);
        m.Bzf = c.bzf;
        m.DrawBreite = c.breite;
        // No redraw between the cases: the checks read the font size and pen width the drawing
        // leaves on the surface, not its pixels.
        draw(100, 100);
        EXPECT_NEAR(m.surface().FontSize(), c.font, 0.5);
        EXPECT_EQ(m.surface().DrawWidth(), c.width);
    }
}

TEST_F(GridDrawing, TurnedGridAndEdgeLabels)
{
    map();
    // Must follow map(), which sets the inclination to 0.
    tiklon::dInclin = 0.2;
    draw(200, 150);
    // The base R line x(y) = 200 + (150 − y)·0.2 and H line y(x) = 150 + (x − 200)·0.2.
    EXPECT_EQ(shown(220, 50), kBlack);
    // The formula above gives 200 + (150 − 299) · 0.2 = 170.2, so pixel 170, on the last row of
    // the window. The H line's points follow likewise: x = 100 gives y = 130 and x = 350 gives y =
    // 180.
    EXPECT_EQ(shown(170, 300 - 1), kBlack);
    EXPECT_EQ(shown(100, 130), kBlack);
    EXPECT_EQ(shown(350, 180), kBlack);

    // An H line whose left end lies at or below bottom − 15 is labelled at bottom − 15.
    tiklon::dInclin = 0;
    tiklon::Redraw_Map();
    // 295 lies below 300 − 15 = 285, so the label moves up to 285. Printed at the line itself,
    // most of it would fall outside the window.
    draw(200, 295);
    EXPECT_TRUE(labelAt(0, 300 - 15, QStringLiteral("H5 326 000")));
}

TEST_F(GridDrawing, GridLeftOfTheWindowIsSkippedToItsFirstLine)
{
    map();
    testenv::host().reset();
    // Eleven lines lie hidden left of the window before −1080 + 11 · 100 = 20 comes into view.
    // Their number has to count in the coordinate: the line at 120 is the twelfth, so 496000 + 12
    // · 1000 = 508000. Starting the count at the window's edge would shift every label.
    draw(-1080, 130);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    // Lines at -1080 + k·100: the first visible one at x = 20, too close
    // to the edge for its label; the next one carries E0 + 12 spacings.
    EXPECT_EQ(shown(20, 250), kBlack);
    EXPECT_EQ(shown(120, 250), kBlack);
    EXPECT_EQ(labelPixels(20, 0, 15, 6), 0);
    EXPECT_TRUE(labelAt(120, 0, QStringLiteral("R508 000")));
}

TEST_F(GridDrawing, PastFiveHundredLinesEachLineAsks)
{
    map();
    testenv::host().reset();
    // 0.5 pixel spacing: 800 R lines right of the base line.
    testenv::host().answerMessage(ui::vbOK).answerMessage(ui::vbOK).answerMessage(ui::vbCancel);
    // The three answers are queued before the call because the drawing asks while it runs. Two
    // times OK lets it go on for one more line each, the third answer stops it, hence exactly
    // three messages.
    draw(0, 0, 0.5F);
    const QStringList messages = testenv::host().messages();
    ASSERT_EQ(messages.size(), 3);
    EXPECT_TRUE(messages.front().startsWith(res(698)));
    EXPECT_EQ(testenv::host().lastMessage()->title, res(10) + QStringLiteral(" 698"));
    EXPECT_EQ(testenv::host().lastMessage()->style, ui::vbOKCancel + ui::vbInformation);
    // Cancel ended the drawing: no H lines, text still opaque.
    EXPECT_NE(shown(300, 100), kBlack);
    EXPECT_FALSE(tiklon::Map->surface().FontTransparent());
}

// --- corners ---------------------------------------------------------------------------------

class Corners : public GridDialog {
protected:
    // Opens the dialog on the UTM corner page with four empty corners. Empty means texts of zeros,
    // not empty boxes: the corner check goes by the values. Tests then fill the rows they need.
    frmGrid& utm()
    {
        frmGrid& d = open();
        d.optUTM->click();
        for (int i = 0; i < 4; ++i)
            fillRow(d, i, "000000", "0000000", "00000", "00000");
        return d;
    }
};

TEST_F(Corners, ChoosingACorner)
{
    frmGrid& d = utm();
    tiklon::forms::Map& map = *tiklon::Map;
    // Reset so that the crosshair found below can come only from the corner's click.
    ui::setMousePointer(&map, ui::vbDefault);

    // No corner filled: instruction for c, no preview.
    testenv::host().reset();
    d.cmdApply->setText(QStringLiteral("Weiter>>"));
    d.optRefpt[2]->click();
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    // The corners are a upper left, b lower right, c lower left and d upper right. The scroll bars
    // checked next bring the chosen one into view: c gives 0 and 100, d later gives 100 and 0.
    EXPECT_EQ(d.lblInfo->text(), res(640) + res(642) + res(648) + res(650) + res(652) + res(653));
    EXPECT_EQ(d.cmdApply->text(), QStringLiteral("Weiter>>"));
    for (QLineEdit* box : { d.txtX[2], d.txtY[2], d.txtPix_X[2], d.txtPix_Y[2] })
        EXPECT_TRUE(box->isEnabled());
    EXPECT_EQ(map.HScroller->value(), 0);
    EXPECT_EQ(map.VScroller->value(), 100);
    EXPECT_EQ(ui::mousePointer(&map), ui::vbCrosshair);
    EXPECT_EQ(d.nEckpunkte, 0);

    // a and b filled: d previews first, and its tooltips name its sides.
    fillRow(d, 0, "496500", "5326700", "20", "20");
    // Corners a and b are complete now, so the check codes them as the digits 1 and 2, read as 12.
    // The same click with no corner filled left the code at 0 and the button at "Weiter>>".
    fillRow(d, 1, "497500", "5325700", "150", "120");
    // A colour the click has to replace; without it the blue could be a leftover.
    d.lblInfo->setBackColor(common::standardColour(12));
    d.optRefpt[3]->click();
    EXPECT_EQ(d.nEckpunkte, 12);
    EXPECT_EQ(d.cmdApply->text(), QStringLiteral("Vorschau"));
    EXPECT_EQ(d.lblInfo->BackColor(), common::standardColour(9));
    EXPECT_EQ(d.txtPix_X[3]->toolTip(), res(688));
    EXPECT_EQ(d.txtX[3]->toolTip(), res(670) + res(672) + res(676) + res(644) + res(646) + res(678));
    EXPECT_EQ(map.HScroller->value(), 100);
    EXPECT_EQ(map.VScroller->value(), 0);

    // b's easting tooltip: two blanks after "Rechtswert".
    d.optRefpt[1]->click();
    EXPECT_EQ(d.txtX[1]->toolTip(),
              QStringLiteral("Geben Sie hier den Rechtswert  der Koordinaten für den rechten unteren Referenzpunkt ein."));

    // A corner filled in part: the click ends after the boxes are enabled.
    fillRow(d, 2, "496500", "0000000", "20", "120");
    // Row c now has a Rechtswert but a zero Hochwert, so the corner check returns −1. The text is
    // kept to show that the check wrote its own.
    const QString before = d.lblInfo->text();
    // 50 is neither end of the scroll bar, so a map scrolled to the chosen corner would show.
    // After a failed check the selection also jumps to the faulty corner c instead of the clicked
    // a.
    map.HScroller->setValue(50);
    d.optRefpt[0]->click();
    EXPECT_EQ(d.nEckpunkte, -1);
    EXPECT_EQ(map.HScroller->value(), 50);
    EXPECT_NE(d.lblInfo->text(), before);  // the corner check's own mark
    EXPECT_TRUE(d.optRefpt[2]->isChecked());

    // While the dialog's word is "No" a click changes nothing.
    fillRow(d, 2, "000000", "0000000", "00000", "00000");
    // The word "No" lets code tick a corner option without the click's work;
    // ClickedPositionGoesIntoTheSelectedRow uses it that way. It must be cleared afterwards, or
    // later clicks would stay without effect.
    d.Tag = QStringLiteral("No");
    d.lblInfo->setText(QStringLiteral("unverändert"));
    d.optRefpt[3]->click();
    EXPECT_EQ(d.lblInfo->text(), QStringLiteral("unverändert"));
    d.Tag.clear();
}

TEST_F(Corners, LayoutButtonWidensTheEntryFrame)
{
    // The caption alone does not tell the state. The dialog starts with ">>>>>" and a narrow
    // frame, yet after two clicks the same caption goes with the widened one. The table therefore
    // checks both after each click.
    frmGrid& d = utm();
    EXPECT_EQ(d.cmdnRfpt->text(), QStringLiteral(">>>>>"));
    EXPECT_FALSE(d.entryWidened());
    const struct {
        const char* caption;
        bool widened;
    } clicks[] = { { "<<<<<", false }, { ">>>>>", true }, { "<<<<<", false }, { ">>>>>", true } };
    for (const auto& c : clicks) {
        d.cmdnRfpt_Click();
        EXPECT_EQ(d.cmdnRfpt->text(), QString::fromLatin1(c.caption));
        EXPECT_EQ(d.entryWidened(), c.widened);
    }
}

TEST_F(Corners, ClickedPositionGoesIntoTheSelectedRow)
{
    frmGrid& d = utm();
    tiklon::forms::Map& map = *tiklon::Map;
    // Numbers from 0 up are written with a leading blank in the place of the sign, so 817 becomes
    // " 817" and 0 becomes " 0", while −3 starts with its minus. The texts must match exactly,
    // blank included.
    const struct {
        const char* name;
        int selected;  // -1: none
        int shapeX, shapeY;
        const char* pixX;
        const char* pixY;
    } cases[] = {
        { "corner b", 1, 817, 0, " 817", " 0" },
        { "negative", 0, -3, 12, "-3", " 12" },
        { "no corner selected", -1, 40, 40, nullptr, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 4; ++i)
            fillRow(d, i, "000000", "0000000", "00000", "00000");
        // Ticking an option would otherwise run the corner's click, which scrolls the map and
        // rewrites the guidance.
        d.Tag = QStringLiteral("No");
        if (c.selected >= 0) {
            d.optRefpt[std::size_t(c.selected)]->setChecked(true);
        } else {
            // An exclusive button group does not let its ticked button be unticked. It is opened
            // for the moment in which all four are cleared and closed again at once.
            d.cornerGroup->setExclusive(false);
            for (QRadioButton* o : d.optRefpt)
                o->setChecked(false);
            d.cornerGroup->setExclusive(true);
        }
        d.Tag.clear();
        // Whether row d's box is enabled decides the guidance: disabled it reports the chosen
        // position, enabled it points to the preview, as the end of this test shows.
        d.txtX[3]->setEnabled(false);
        d.lblInfo->setAppearance(1);
        map.XCross = 30;
        // The cross position and the shape position differ on purpose. The row takes ShapeX and
        // ShapeY, the marker lines are centred on XCross and YCross, so mixing them up would fail
        // one of the checks.
        map.YCross = 40;
        map.ShapeX = c.shapeX;
        map.ShapeY = c.shapeY;
        d.Set_Text();
        for (int i = 0; i < 4; ++i) {
            const std::size_t r = std::size_t(i);
            const bool row = i == c.selected;
            // In the selected row the Rechtswert box turns yellow while its pixel box stays white.
            // With no corner selected no row matches, and every row has to keep its zeros.
            EXPECT_EQ(frmGrid::boxColour(d.txtX[r]), common::standardColour(row ? 14 : 15)) << i;
            EXPECT_EQ(frmGrid::boxColour(d.txtPix_X[r]), common::standardColour(15)) << i;
            if (row) {
                EXPECT_EQ(d.txtPix_X[r]->text(), QString::fromLatin1(c.pixX));
                EXPECT_EQ(d.txtPix_Y[r]->text(), QString::fromLatin1(c.pixY));
            } else {
                EXPECT_EQ(d.txtPix_X[r]->text(), QStringLiteral("00000"));
            }
        }
        EXPECT_TRUE(map.Line1->isVisible());
        // Both lines reach 10 pixels to each side of (30, 40): Line1 upright from y = 50 to 30,
        // Line2 level from x = 20 to 40. They are shown even when no corner is selected and
        // nothing was entered.
        EXPECT_EQ(lineOf(*map.Line1), QLineF(30, 50, 30, 30));
        EXPECT_EQ(lineOf(*map.Line2), QLineF(20, 40, 40, 40));
        EXPECT_EQ(d.lblInfo->Appearance(), 0);
        EXPECT_EQ(d.lblInfo->BackColor(), common::standardColour(9));
        EXPECT_TRUE(d.lblInfo->text().startsWith(QStringLiteral("Sie haben eine Position auf der Karte ausgewählt.\n")));
    }
    // With row d open the guidance points to the preview.
    d.txtX[3]->setEnabled(true);
    d.Set_Text();
    EXPECT_EQ(d.lblInfo->text(), QStringLiteral("\nNachdem Sie mindestens zwei Referenzpunkte eingetragen haben,\n"
                                                "wählen Sie 'Vorschau' rechts unten."));
}

TEST_F(Corners, TypingOverwrites)
{
    // A typed character replaces the one right of the caret: 1|23456 with 5 gives 15|3456. At the
    // end of the text it is appended, even beyond the full length. Backspace also removes the
    // character right of the caret and leaves the caret in place, so 123|4567 becomes 123|567.
    frmGrid& d = utm();
    struct Case {
        const char* name;
        bool easting;
        const char* before;
        int caret;
        Qt::Key key;
        const char* after;
        int caretAfter;
        bool gk = false;
    };
    const Case cases[] = {
        { "5 after the first digit", true, "123456", 1, Qt::Key_5, "153456", 2 },
        { "full box, caret at the end: appended", true, "123456", 6, Qt::Key_9, "1234569", 7 },
        { "Backspace in a full Hochwert", false, "1234567", 3, Qt::Key_Backspace, "123567", 3 },
        { "short box inserts too", true, "45", 2, Qt::Key_7, "457", 3 },
        { "short box, caret inside", false, "123", 1, Qt::Key_5, "153", 2 },
        { "a letter is not filtered", true, "123456", 0, Qt::Key_A, "a23456", 1 },
        { "Gauss-Krueger: the seventh place", true, "3470500", 6, Qt::Key_9, "3470509", 7, true },
        { "Gauss-Krueger: behind a full box", true, "3470500", 7, Qt::Key_9, "34705009", 8, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ticks the system without its click, which would switch pages and refill the boxes. The
        // system matters because the Rechtswert has six places in UTM and seven in Gauss-Krueger.
        frmGrid::selectQuietly(c.gk ? d.optGK : d.optUTM);
        QLineEdit* box = c.easting ? d.txtX[0] : d.txtY[0];
        box->setEnabled(true);
        box->setText(QString::fromLatin1(c.before));
        box->setCursorPosition(c.caret);
        // Sent as a real key press, so the box's own key handling runs; setText would go round it.
        // The box was enabled above because a disabled one takes no keys.
        QTest::keyClick(box, c.key);
        EXPECT_EQ(box->text(), QString::fromLatin1(c.after));
        EXPECT_EQ(box->cursorPosition(), c.caretAfter);
    }
}

TEST_F(Corners, LeavingACoordinateBoxFillsItsLength)
{
    frmGrid& d = utm();
    // A Gauss-Krueger Rechtswert has seven places; a longer text stays
    // whole for the corner check to refuse.
    const struct {
        // Short entries are filled with zeros on the right: "45" becomes 450000 as a UTM
        // Rechtswert and "347" becomes 3470000 in Gauss-Krueger. The Hochwert has seven places in
        // both systems.
        bool gk;
        bool easting;
        const char* before;
        const char* after;
    } cases[] = { { false, true, "45", "450000" },        { false, true, "12345678", "12345678" },
                  { false, false, "", "0000000" },        { false, false, "5", "5000000" },
                  { false, true, "496500", "496500" },    { false, false, "532670012", "532670012" },
                  { true, true, "347", "3470000" },       { true, true, "3470500", "3470500" },
                  { true, true, "34705001", "34705001" }, { true, false, "5", "5000000" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        frmGrid::selectQuietly(c.gk ? d.optGK : d.optUTM);
        QLineEdit* box = c.easting ? d.txtX[1] : d.txtY[1];
        box->setText(QString::fromLatin1(c.before));
        // setText clears the modified mark, so it has to be set after the text. Filling up depends
        // on that mark, which tells an entry from a text put in by the program.
        box->setModified(true);  // typed or pasted
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box, &out);
        EXPECT_EQ(box->text(), QString::fromLatin1(c.after));
    }
    // Six Gauss-Krueger digits read from a file stay as read.
    d.txtX[1]->setText(QStringLiteral("512300"));
    // The last case left Gauss-Krueger selected, where six places are one short. The plain setText
    // before this left the box unmodified, so the same focus event must not append a zero.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(d.txtX[1], &out);
    EXPECT_EQ(d.txtX[1]->text(), QStringLiteral("512300"));
}

TEST_F(Corners, ZonesAndReset)
{
    frmGrid& d = utm();
    // The number of zones: 16-bit, halves to even, the number ends at the comma.
    const struct {
        const char* text;
        std::int16_t zones;
    } counts[] = { { "2.5", 2 }, { "3.5", 4 }, { "2,5", 2 }, { " 1 ", 1 } };
    for (const auto& c : counts) {
        d.cmdApply->setEnabled(false);
        // Changing the text runs the handler at once. 2.5 and 3.5 go to the even neighbours 2 and
        // 4, and "2,5" is read as 2 since reading stops at the comma. The step button is switched
        // off first to show that the entry switches it on.
        d.txtnZonen->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(tiklon::nZonen, c.zones) << c.text;
        EXPECT_TRUE(d.cmdApply->isEnabled());
    }
    EXPECT_EQ(d.lblInfo->text(),
              QStringLiteral("Sie können jede einzelne Zone kalibrieren, bearbeiten und in einer separaten Datei "
                             "sichern: z.B. 'Kartenname.GK4cal' für die Gauß-Krüger-Zone 4.\rDie Referenzpunkte "
                             "müssen innerhalb der betreffenden Zone liegen."));

    // Sends the focus event by hand with the Tab reason, which stands for moving to another box of
    // the same window. No real focus or active window is needed.
    const auto leaveZone = [&] {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(d.txtZone, &out);
    };
    // One zone: no question.
    testenv::host().reset();
    leaveZone();
    EXPECT_TRUE(testenv::host().messages().isEmpty());

    // Two zones: going over to the map asks nothing; leaving the box
    // within the dialog asks, No keeps the corners, Yes clears all sixteen.
    d.txtnZonen->setText(QStringLiteral("2"));
    // The window reason marks a change to another window, here the map, where the positions are
    // clicked. Asking then would interrupt the entry of every corner.
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(d.txtZone, &away);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    for (const int answer : { ui::vbNo, ui::vbYes }) {
        fillRow(d, 0, "496500", "5326700", "20", "20");
        // A colour differing from nFeldFarbe, so that the Yes branch can show that it resets the
        // boxes' colours along with their texts.
        frmGrid::setBoxColour(d.txtX[0], common::standardColour(14));
        testenv::host().reset();
        testenv::host().answerMessage(answer);
        leaveZone();
        ASSERT_EQ(testenv::host().messages(),
                  QStringList{ QStringLiteral("Möchten Sie die Referenzpunkte für die nächste Zone definieren?") });
        EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Referenzpunkte ergänzen"));
        EXPECT_EQ(testenv::host().lastMessage()->style, ui::vbYesNo + ui::vbInformation);
        EXPECT_EQ(d.nAntwort, answer);
        // No comes first and has to leave the row as filled; the row is filled again at the start
        // of the next round.
        if (answer == ui::vbNo) {
            EXPECT_EQ(d.txtX[0]->text(), QStringLiteral("496500"));
            continue;
        }
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(d.txtX[i]->text(), QStringLiteral("000000"));
            EXPECT_EQ(d.txtY[i]->text(), QStringLiteral("0000000"));
            // Clearing writes six zeros into the pixel boxes, not the five with which the tests
            // fill an empty row. Compare by value where the length does not matter.
            EXPECT_EQ(d.txtPix_X[i]->text(), QStringLiteral("000000"));
            EXPECT_EQ(d.txtPix_Y[i]->text(), QStringLiteral("000000"));
            for (QLineEdit* box : { d.txtX[i], d.txtY[i], d.txtPix_X[i], d.txtPix_Y[i] })
                EXPECT_EQ(frmGrid::boxColour(box), d.nFeldFarbe);
        }
    }
    // The number of zones is a global and also decides the name of a saved file, so a leftover 2
    // would disturb later tests.
    tiklon::nZonen = 0;
}

// --- the OK button's geographic branches ------------------------------------------------------

class GeographicOk : public GridDialog {
protected:
    // The geographic choice with all six lines fitted.
    frmGrid& fitted()
    {
        frmGrid& d = open();
        d.optGeogr->click();
        // Three lines of latitude and three of longitude, held at indices 1 to 3; index 0 is not
        // used here. T = 1 marks a line as fitted, so no points have to be entered first.
        for (std::size_t i = 1; i <= 3; ++i) {
            tiklon::arrBParm[i].T = 1;
            tiklon::arrLParm[i].T = 1;
        }
        return d;
    }
};

TEST_F(GeographicOk, OptionsTabCompletesTheGraticule)
{
    frmGrid& d = fitted();
    d.selectTab(2);
    // What the OK button does depends on its caption: "Ok" completes the graticule and changes it
    // to "Sichern", and a click under that caption saves. Here no file may exist after the first
    // step.
    d.cmdOK->setText(QStringLiteral("Ok"));
    d.cmdOK->setEnabled(true);
    testenv::host().reset();
    d.cmdOK->click();
    EXPECT_TRUE(tiklon::bGeoLinesComplete);
    EXPECT_EQ(d.cmdOK->text(), QStringLiteral("Sichern"));
    EXPECT_EQ(d.cmdOK->toolTip(), QStringLiteral("Koordinaten sichern"));
    EXPECT_FALSE(QFile::exists(tiklon::Cal_FileName()));
    EXPECT_TRUE(tiklon::frmMDI->mnuPosKoordinaten->Checked());

    // One line unfitted: nothing changes.
    tiklon::arrLParm[2].T = 0;
    d.cmdOK->setText(QStringLiteral("Ok"));
    // The flag was true from the first click. A single unfitted line has to take it back to false,
    // and the caption stays, so saving cannot be reached.
    d.cmdOK->click();
    EXPECT_FALSE(tiklon::bGeoLinesComplete);
    EXPECT_EQ(d.cmdOK->text(), QStringLiteral("Ok"));
}

TEST_F(GeographicOk, SaveAsksFirst)
{
    frmGrid& d = fitted();
    // Both answers go through one dialog, No first. After No the button stays enabled and the
    // change mark stands, so saving can be tried again; after Yes both are gone. The caption
    // returns to "Ok" in either case.
    for (const int answer : { ui::vbNo, ui::vbYes }) {
        SCOPED_TRACE(answer);
        const QString file = tiklon::Cal_FileName();
        // A file left by an earlier run would make the No branch fail.
        QFile::remove(file);
        tiklon::frmMDI->GridDirty = true;
        d.cmdOK->setText(QStringLiteral("Sichern"));
        d.cmdOK->setEnabled(true);
        testenv::host().reset();
        testenv::host().answerMessage(answer);
        d.cmdOK->click();
        ASSERT_EQ(testenv::host().messages(), QStringList{ res(1640) });
        EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Grid sichern?"));
        EXPECT_EQ(testenv::host().lastMessage()->style, ui::vbYesNo + ui::vbQuestion);
        EXPECT_EQ(d.cmdOK->text(), QStringLiteral("Ok"));
        EXPECT_EQ(d.cmdOK->BackColor(), d.normalButtonColour());
        if (answer == ui::vbNo) {
            EXPECT_EQ(d.lblInfo->text(), QStringLiteral("Sie haben 'Nein' gewählt:\rDie Koordinaten wurden nicht gesichert!"));
            EXPECT_FALSE(QFile::exists(file));
            EXPECT_TRUE(d.cmdOK->isEnabled());
            EXPECT_TRUE(tiklon::frmMDI->GridDirty);
        } else {
            EXPECT_TRUE(QFile::exists(file));
            EXPECT_FALSE(d.cmdOK->isEnabled());
            EXPECT_FALSE(tiklon::frmMDI->GridDirty);
        }
    }
}

}  // namespace

namespace {

TEST_F(Corners, GaussKruegerZoneFileOfAMapOverTwoZones)
{
    frmGrid& d = open();
    d.optGK->click();
    for (int i = 0; i < 4; ++i)
        fillRow(d, i, "000000", "0000000", "00000", "00000");
    // The map's size is widened by hand so that pixel 1100 lies on it. From a to b there are 1000
    // pixels for 2000 metres in both directions, a fit without inclination.
    tiklon::nMapWidth = 4000;
    tiklon::nMapHeight = 3000;
    fillRow(d, 0, "400300", "5600200", "100", "100");
    fillRow(d, 1, "402300", "5598200", "1100", "1100");
    d.txtZone->setText(QStringLiteral("4"));
    d.txtnZonen->setText(QStringLiteral("2"));
    testenv::host().reset();
    // With more than one zone the file name carries system and zone, here GK4, so that the zones
    // do not overwrite each other. The name without a zone must stay unused.
    d.saveMetric();
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    const QString file = tiklon::Cal_FileName(QStringLiteral("GK4"));
    EXPECT_TRUE(file.endsWith(QStringLiteral("GK4cal")));
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_FALSE(QFile::exists(tiklon::Cal_FileName()));
    // 22 is the mark of a Gauss-Krueger grid; UTM has 20 and geographic 18.
    EXPECT_EQ(tiklon::Map->Grid, 22);
    tiklon::nZonen = 0;
}

}  // namespace
