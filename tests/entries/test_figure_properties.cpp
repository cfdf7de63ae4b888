// The figure properties window: the figure's box and the angle picked on the
// map or typed, the rotated outline, the construction parts and the area of a
// rotated figure as rows in the database file, the move of a figure's rows
// and the window's part scan, preview, "Übernehmen" and "Zurück".
#include "analysis/Measuring.h"
#include "document/EntryDatabase.h"
#include "entries/EntryCommands.h"
#include "entries/FigureWindows.h"
#include "entries/LinesAreas.h"
#include "mainwindow/MenuStates.h"
#include "mapview/RedrawFixture.h"
#include "platform/gdi/Surface.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/MenuItem.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <cmath>

using namespace redrawfixture;

namespace {

// A figure's place and size come as left, top, width and height, so its centre is at x + w / 2 and
// y + h / 2. Many expected numbers below rest on this.
Row figure(const QString& id, int typ, int x, int y, int w, int h, const QString& schrift = QStringLiteral("F 1"))
{
    return {id, QStringLiteral("Figur"), schrift, 0, 1, 14, -101, x, y, w, h, typ};
}

// A row belonging to a figure: it is tied to it by the figure's name in the ID, after "Text > " or
// "Achse>". For an axis, Schrift also tells whether its label is shown: "ohne" means none, a font
// name like the default means there is one.
Row part(const QString& id, const QString& eintrag, int typ, const QString& schrift = QStringLiteral("Arial-T"))
{
    return {id, eintrag, schrift, 8, 0, 14, 100, 10, 10, 5, 5, typ};
}

QStringList ids()
{
    return idsInFile(entryDbPath());
}

QString field(const QString& id, const char* name)
{
    // Asks for the ID together with the wanted column, because rowsInFile returns each row as one
    // text joined by "|". The first part is compared with the ID and everything after it is
    // returned.
    const QStringList r = rowsInFile(entryDbPath(), (QByteArray("\"ID\", \"") + name + "\"").constData());
    for (const QString& row : r)
        if (row.section(u'|', 0, 0) == id)
            return row.section(u'|', 1);
    // A text that no field holds, so that a row that is gone can't be mistaken for an empty field.
    return QStringLiteral("<none>");
}

class FigureProperties : public ::testing::Test {
protected:
    // The window shows angles in the style of "90,000", so the decimal comma must not depend on
    // the machine that runs the tests.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void TearDown() override
    {
        // Cleared first: if a test stops while the hook still raises an error, later moves of
        // figure rows would fail too.
        entries::detail::figureRowsHook = nullptr;
        if (::frmEigenschaften.loaded())
            ::frmEigenschaften.unload();
        QCoreApplication::processEvents();
        frmMDI->Karte = false;
    }
    // Opens the window on the row with this ID.
    static forms::frmEigenschaften& openOn(forms::Map& map, const QString& id)
    {
        // The order counts: the window reads its figure and looks for the parts when it is shown,
        // so the row has to be active by then.
        selectEntry(map, id);
        ::frmEigenschaften->show();
        return *::frmEigenschaften;
    }
    // The window isn't closed at once by "Übernehmen"; the tests run the pending events before
    // they expect it to be unloaded.
    static void settle() { QCoreApplication::processEvents(); }
};

}  // namespace

// --- the box, the angle, the outline ---------------------------------------------------

TEST_F(FigureProperties, BoxCentreAndHalfAxesComeFromTheRow)
{
    forms::Map& map = openMap({header(), figure(QStringLiteral("Figur1"), 20, 100, 50, 40, 60)});
    // From the box 100, 50, 40, 60: the centre is 100 + 40 / 2 = 120 and 50 + 60 / 2 = 80, the
    // halves are 20 and 30, and the turning radius is the larger half.
    forms::frmEigenschaften& w = openOn(map, QStringLiteral("Figur1"));
    EXPECT_FLOAT_EQ(w.dMitteX, 120);
    EXPECT_FLOAT_EQ(w.dMitteY, 80);
    EXPECT_FLOAT_EQ(w.dHalbA, 20);
    EXPECT_FLOAT_EQ(w.dHalbB, 30);
    EXPECT_FLOAT_EQ(w.dDrehRadius, 30);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Figur1 - Figur"));
    EXPECT_TRUE(frmMDI->Eigenschaftenfrm());
}

// The bearing runs clockwise from the top, with dy negative upwards as on the screen. The figure's
// angle is 90 minus it and isn't brought into one turn: (-5, 5) has the bearing -135 and so the
// angle 225, not -135. No distance at all counts as bearing 0, angle 90.
TEST_F(FigureProperties, BearingAndAngleOfAPress)
{
    const struct {
        int dx, dy;
        double bearing;
    } cases[] = {{0, -5, 0}, {5, 0, 90}, {0, 5, 180}, {-5, 0, -90}, {5, -5, 45}, {5, 5, 135}, {-5, 5, -135},
                 {-5, -5, -45}, {0, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_NEAR(analysis::Get_Winkel(c.dx, c.dy), c.bearing, 1e-9) << c.dx << "," << c.dy;
        EXPECT_NEAR(entries::figureAngleOf(c.dx, c.dy), 90 - c.bearing, 1e-9);
    }
}

// The same offsets from the centre must give the same angle at each zoom and scroll position, so
// GetWinkel has to convert the figure's centre to the view before it compares.
TEST_F(FigureProperties, PressesAroundTheCentreGiveTheAngleAtAnyZoom)
{
    forms::Map& map = openMap({header(), figure(QStringLiteral("Figur1"), 22, 200, 150, 100, 60)});
    forms::frmEigenschaften& w = openOn(map, QStringLiteral("Figur1"));
    const struct {
        int dx, dy;
        const char* text;
    } cases[] = {{40, 0, "0,000"},     {0, -40, "90,000"},   {-40, 0, "180,000"}, {0, 40, "-90,000"},
                 {-30, -30, "135,000"}, {-30, 30, "225,000"}, {30, 30, "-45,000"}, {0, 0, "90,000"}};
    const struct {
        float bzf;
        int sx, sy;
    } views[] = {{1, 0, 0}, {2, 10, 20}, {0.5f, 0, 0}};
    for (const auto& v : views) {
        map.Bzf = v.bzf;
        map.SX = v.sx;
        map.SY = v.sy;
        w.Start_Winkelwahl();
        EXPECT_EQ(w.Tag, QStringLiteral("Dreh"));
        // The centre in map units is (250, 180). Scroll comes off before the zoom divides: for
        // zoom 2 and scroll 10, 20 it appears at ((250 - 10) / 2, (180 - 20) / 2) = (120, 80).
        const double xc = (250 - v.sx) / v.bzf, yc = (180 - v.sy) / v.bzf;
        for (const auto& c : cases) {
            // The press is passed through the surface's current position, which is where GetWinkel
            // takes it from; it has no parameters.
            map.surface().setCurrentX(xc + c.dx);
            map.surface().setCurrentY(yc + c.dy);
            w.GetWinkel();
            EXPECT_EQ(w.txtWinkel->text(), QString::fromLatin1(c.text)) << c.dx << "," << c.dy << " zoom " << v.bzf;
        }
        EXPECT_TRUE(w.cmdPreview->isEnabled());
        EXPECT_TRUE(w.previewMarked());
    }
    EXPECT_EQ(w.lblInfo->text(), vb::LoadResString(1700));
    // Outside the angle picking a press changes nothing.
    w.Tag.clear();
    // The "90,000" expected below is left from the last case, the press on the centre itself. With
    // the Tag cleared, GetWinkel must not touch it.
    map.surface().setCurrentX(10);
    w.GetWinkel();
    EXPECT_EQ(w.txtWinkel->text(), QStringLiteral("90,000"));
}

// Guide lines go from the centre to the press. Checking a point halfway along the first one, (290,
// 210), shows whether it is drawn and, after the second press, whether the map beneath is back
// exactly as it was.
TEST_F(FigureProperties, ASecondPressRemovesTheFirstGuideLine)
{
    forms::Map& map = openMap({header(), figure(QStringLiteral("Figur1"), 22, 200, 200, 100, 100)});
    forms::frmEigenschaften& w = openOn(map, QStringLiteral("Figur1"));
    w.Start_Winkelwahl();
    // The centre is at (250, 250); the first press up and right.
    const QPoint onFirst(250 + 40, 250 - 40);
    const QRgb before = mapfixture::shownAt(map, onFirst.x(), onFirst.y());
    map.surface().setCurrentX(250 + 80);
    map.surface().setCurrentY(250 - 80);
    w.GetWinkel();
    EXPECT_NE(mapfixture::shownAt(map, onFirst.x(), onFirst.y()), before);
    map.surface().setCurrentX(250 - 80);
    map.surface().setCurrentY(250 + 80);
    w.GetWinkel();
    EXPECT_EQ(mapfixture::shownAt(map, onFirst.x(), onFirst.y()), before);
    EXPECT_NE(mapfixture::shownAt(map, 250 - 40, 250 + 40), before);
    EXPECT_EQ(w.txtWinkel->text(), QStringLiteral("225,000"));
}

// Comma and point both count as the decimal sign, and reading stops at the first character that no
// longer fits: "1,5,3" gives 1.5 and "abc" gives 0.
TEST_F(FigureProperties, TypedAnglesAreEvaluated)
{
    forms::Map& map = openMap({header(), figure(QStringLiteral("Figur1"), 20, 100, 100, 40, 20)});
    forms::frmEigenschaften& w = openOn(map, QStringLiteral("Figur1"));
    const struct {
        const char* text;
        float angle;
        bool rotated;
    } cases[] = {{"0", 0, false}, {"0.000", 0, false}, {"16,365", 16.365f, true}, {"16.365", 16.365f, true},
                 {"1,5,3", 1.5f, true}, {"abc", 0, false}, {"180", 180, true}};
    for (const auto& c : cases) {
        w.txtWinkel->setText(QString::fromLatin1(c.text));
        ASSERT_TRUE(w.Calc_Drehwinkel()) << c.text;
        EXPECT_FLOAT_EQ(w.dWinkel, c.angle) << c.text;
        // A sine other than 0 serves as the sign that the figure is turned. 180 counts as turned,
        // since pi is only approximated and the computed sine is tiny but not exactly 0.
        EXPECT_EQ(w.dSinW != 0, c.rotated) << c.text;
        EXPECT_NEAR(w.dSinW, std::sin(c.angle * 3.14159265 / 180), 1e-6) << c.text;
    }
    // "0,000" leaves the angle as it was and turns nothing.
    w.txtWinkel->setText(QStringLiteral("0,000"));
    // The 180 still in dWinkel comes from the last case of the table, so only the sine and cosine
    // say that nothing is to be turned.
    ASSERT_TRUE(w.Calc_Drehwinkel());
    EXPECT_EQ(w.dSinW, 0.0f);
    EXPECT_EQ(w.dCosW, 1.0f);
    EXPECT_FLOAT_EQ(w.dWinkel, 180);
    // An angle beyond a 32-bit number: message 1702; OK goes on, Cancel stops.
    w.txtWinkel->setText(QStringLiteral("1e40"));
    // Two answers for two calls, used in this order. 1e40 lies beyond the largest float, about
    // 3.4e38; the return value tells the caller whether to go on.
    testenv::host().answerMessage(ui::vbOK).answerMessage(ui::vbCancel);
    EXPECT_TRUE(w.Calc_Drehwinkel());
    EXPECT_FALSE(w.Calc_Drehwinkel());
    EXPECT_EQ(testenv::host().lastMessage()->title, vb::LoadResString(10));
    EXPECT_EQ(testenv::host().messages().last(), vb::LoadResString(1702));
}

TEST_F(FigureProperties, RotatedOutlines)
{
    forms::Map& map = openMap({header(), figure(QStringLiteral("Figur1"), 20, 80, 90, 40, 20)});
    forms::frmEigenschaften& w = openOn(map, QStringLiteral("Figur1"));
    // A quarter turn makes the corners easy to follow. With sine 1 and cosine 0, the corner (-20,
    // -10) goes to x = -10 and y = 20, the first point expected below.
    w.txtWinkel->setText(QStringLiteral("90"));
    ASSERT_TRUE(w.Calc_Drehwinkel());
    // PolyDraw 2 makes the drawing methods record their points in arrPunkte; with -1 they only
    // draw and count.
    frmMDI->PolyDraw = 2;
    w.Draw_RechteckGedreht(0, 0, 20, 10);
    // Four corners and the first one again, which closes the outline. arrPunkte is filled from
    // index 1, hence the i + 1 in the loop and the size of one more than nPunkte for the ellipses.
    ASSERT_EQ(entries::nPunkte, 5);
    const QPoint expected[] = {{-10, 20}, {-10, -20}, {10, -20}, {10, 20}, {-10, 20}};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(entries::arrPunkte.at(size_t(i + 1)) - QPoint(100, 100), expected[i]) << i;

    const struct {
        float a, b;
        int points;
    } ellipses[] = {{100, 50, 101}, {5, 3, 21}};
    w.txtWinkel->setText(QStringLiteral("30"));
    ASSERT_TRUE(w.Calc_Drehwinkel());
    for (const auto& e : ellipses) {
        // A preview counts, the recording keeps the same points.
        frmMDI->PolyDraw = -1;
        // The count is set back before the preview so that points from the rectangle or the
        // ellipse before don't add to it.
        entries::nPunkte = 0;
        w.Draw_EllipseGedreht(0, 0, e.a, e.b);
        // The number of steps follows the size: 100 for the large ellipse and 20 for the small
        // one, plus the closing point.
        EXPECT_EQ(entries::nPunkte, e.points) << e.a;
        frmMDI->PolyDraw = 2;
        w.Draw_EllipseGedreht(0, 0, e.a, e.b);
        ASSERT_EQ(entries::nPunkte, e.points) << e.a;
        ASSERT_EQ(int(entries::arrPunkte.size()), e.points + 1);
        const QPoint first = entries::arrPunkte[1], last = entries::arrPunkte[size_t(e.points)];
        // The last point comes from its own calculation after a full turn and is rounded, so it
        // may lie one pixel beside the first.
        EXPECT_LE(std::abs(first.x() - last.x()), 1) << e.a;
        EXPECT_LE(std::abs(first.y() - last.y()), 1) << e.a;
    }
    // Back to the resting value. PolyDraw belongs to the main window and would otherwise still ask
    // for recording in the next test.
    frmMDI->PolyDraw = -1;
}

// --- construction parts ------------------------------------------------------------------

TEST_F(FigureProperties, AngleZeroWritesOnlyThePartsAndTwiceAddsNoRows)
{
    forms::Map& map = openMap({header(), figure(QStringLiteral("Figur3"), 22, 100, 100, 100, 50),
                               text(QStringLiteral("Text1"), QStringLiteral("Amsel"), 5, 5)});
    for (int round = 0; round < 2; ++round) {
        // After the first round the figure's row has another ID. The "< 4" counts its parts: one
        // axis and three labels for M, F1 and F2.
        forms::frmEigenschaften& w = openOn(map, round == 0 ? QStringLiteral("Figur3") : QStringLiteral("Figur3< 4"));
        // The second time the window finds the parts ticked.
        if (round == 0) {
            w.ckMittelpunkt->click();
            w.ckLaengsachse->click();
            w.ckFokus->click();
        }
        using F = forms::frmEigenschaften;
        EXPECT_EQ(F::value(w.ckMittelpunkt) + F::value(w.ckLaengsachse) + F::value(w.ckFokus), 3) << round;
        testenv::host().answerMessage(ui::vbOK);
        w.cmdApply_Click();
        settle();
        EXPECT_FALSE(::frmEigenschaften.loaded());
        // The figure's row moves to the end with its parts behind it, so Text1 now comes first.
        // The list is the same in both rounds: a second "Übernehmen" replaces the parts instead of
        // adding four more.
        EXPECT_EQ(ids(), (QStringList{QStringLiteral("!Unbekannt"), QStringLiteral("Text1"), QStringLiteral("Figur3< 4"),
                                      QStringLiteral("Achse>Figur3"), QStringLiteral("Text > Figur3"),
                                      QStringLiteral("Text > Figur3"), QStringLiteral("Text > Figur3")}))
            << round;
    }
    // The foci of a 100 x 50 box at Xmap 100: sqrt(25² + 12.5²) left and right of 150.
    const QStringList r = rowsInFile(entryDbPath(), "\"Eintrag\", \"Xmap\", \"Ymap\", \"Xline\", \"Yline\", \"Typ\"");
    // For an axis, Xmap, Ymap and Xline, Yline are its two ends. The long axis runs through the
    // centre's height, 100 + 50 / 2 = 125, from the box's left edge to its right.
    EXPECT_EQ(r[3], QStringLiteral("Figur3 - Längsachse|100|125|200|125|7"));
    // A label keeps the point it belongs to in Xline and Yline, here the centre (150, 125), and
    // stands 5 to the right of it and 5 below.
    EXPECT_EQ(r[4], QStringLiteral("M|155|130|150|125|0"));
    EXPECT_EQ(r[5], QStringLiteral("F1|127|130|122|125|0"));
    EXPECT_EQ(r[6], QStringLiteral("F2|183|130|178|125|0"));
    // The figure stays as it was.
    EXPECT_EQ(field(QStringLiteral("Figur3< 4"), "Typ"), QStringLiteral("22"));
}

TEST_F(FigureProperties, ARotatedRectangleBecomesAnAreaHatchedLikeTheFigure)
{
    // An earlier area with another pattern: finishing the new area takes its
    // look from there before the figure's fill is written.
    nextMapSql << pointTableSql(QStringLiteral("Flaeche9"), {{10, 10}, {60, 10}, {60, 60}});
    forms::Map& map = openMap({header(), figure(QStringLiteral("Figur3"), 20, 100, 100, 100, 50, QStringLiteral("F 7")),
                               {QStringLiteral("Flaeche9"), QStringLiteral("Flaeche9"), QStringLiteral("Arial"), -8, 0,
                                15, 100, 10, 10, 1, 3, 4}});
    forms::frmEigenschaften& w = openOn(map, QStringLiteral("Figur3"));
    w.txtWinkel->setText(QStringLiteral("30"));
    // The preview draws and counts the outline. DrawFigNeu then records it and writes the rows,
    // after which PolyDraw and PolyNew must be back at rest, or the next press on the map would be
    // taken as part of a polygon.
    w.cmdPreview_Click();
    EXPECT_EQ(entries::nPunkte, 5);
    w.DrawFigNeu();
    EXPECT_TRUE(w.lblInfo->text().startsWith(QStringLiteral(" Die ursprüngliche Figur wurde ausgeblendet")));
    EXPECT_EQ(frmMDI->PolyDraw, -1);
    EXPECT_FALSE(frmMDI->PolyNew);
    const QStringList r = rowsInFile(entryDbPath(), "\"ID\", \"Eintrag\", \"VG\", \"HG\", \"RA\", \"Yline\", \"Typ\"");
    ASSERT_EQ(r.size(), 4);
    // The figure moved on top with its area, hidden, and counts the area.
    EXPECT_EQ(r[2], QStringLiteral("Figur3< 1|Figur|1|14|-101|50|-20"));
    // The new area takes its colours and frame code from the figure, and its pattern number 7 from
    // the figure's "F 7". Flaeche9 would have given colours 0 and 15 and pattern 3. The figure's
    // name behind the table name ties the area to it.
    EXPECT_EQ(r[3], QStringLiteral("Flaeche1-Figur3|Figur3-Figur|1|14|-101|-7|4"));
    const QVector<QPoint> table = pointsInFile(QStringLiteral("Flaeche1"));
    ASSERT_GE(table.size(), 5);
    // The four corners turned by 30° about (150, 125), and the first again.
    const double c = std::cos(30 * 3.14159265 / 180), s = std::sin(30 * 3.14159265 / 180);
    // The corners relative to the centre, in the order in which the outline is stored.
    const double corners[5][2] = {{-50, -25}, {50, -25}, {50, 25}, {-50, 25}, {-50, -25}};
    for (int i = 0; i < 5; ++i) {
        // For the first corner: 0.866 * -50 + 150 + 0.5 * -25 = 94.2, and below 125 + 0.5 * 50 -
        // 0.866 * 25 = 128.3, so the table has to begin with (94, 128). The signs of the sine are
        // those for a y axis that points down.
        const double x = c * corners[i][0] + 150 + s * corners[i][1];
        const double y = 125 - s * corners[i][0] + c * corners[i][1];
        EXPECT_EQ(table[i], QPoint(int(std::nearbyint(x)), int(std::nearbyint(y)))) << i;
    }
    // The outline may be followed by the points of the fill texture; an x of -16000 separates the
    // two.
    EXPECT_TRUE(table.size() == 5 || table[5].x() == -16000);
    // The texture stands as the area's own fill computes it.
    selectEntry(map, QStringLiteral("Flaeche1-Figur3"));
    const QVector<QPoint> stored = pointsInFile(QStringLiteral("Flaeche1"));
    // Fills the area again from its stored outline and pattern. If the table doesn't change, the
    // texture written by DrawFigNeu already matched the row's own pattern.
    entries::Draw_Poly(false, 3);
    EXPECT_EQ(pointsInFile(QStringLiteral("Flaeche1")), stored);
}

TEST_F(FigureProperties, PartCountsGoOnlyIntoTheFiguresOwnRow)
{
    forms::Map& map = openMap({header(), figure(QStringLiteral("Figur3"), 20, 100, 100, 40, 20),
                               figure(QStringLiteral("Figur30"), 21, 300, 100, 40, 40),
                               text(QStringLiteral("Text1"), QStringLiteral("Amsel"), 5, 5)});
    forms::frmEigenschaften& w = openOn(map, QStringLiteral("Figur3"));
    w.ckMittelpunkt->click();
    testenv::host().answerMessage(ui::vbOK);
    w.cmdApply_Click();
    settle();
    // Figur30's row moves and counts as its ID begins with Figur3, but keeps its ID.
    EXPECT_EQ(ids(), (QStringList{QStringLiteral("!Unbekannt"), QStringLiteral("Text1"), QStringLiteral("Figur3< 2"),
                                  QStringLiteral("Figur30"), QStringLiteral("Text > Figur3")}));
}

TEST_F(FigureProperties, AnApostropheInTheIdIsTakenLiterally)
{
    // FigXur3 is the decoy: it differs only where the apostrophe stands and would be moved and
    // counted too if that character were searched for as a wildcard. It has to stay where it is,
    // and the count has to be 1.
    forms::Map& map = openMap({header(), figure(QStringLiteral("Fig'ur3"), 20, 100, 100, 40, 20),
                               figure(QStringLiteral("FigXur3"), 20, 300, 100, 40, 20)});
    forms::frmEigenschaften& w = openOn(map, QStringLiteral("Fig'ur3"));
    w.ckMittelpunkt->click();
    testenv::host().answerMessage(ui::vbOK);
    w.cmdApply_Click();
    settle();
    EXPECT_EQ(ids(), (QStringList{QStringLiteral("!Unbekannt"), QStringLiteral("FigXur3"), QStringLiteral("Fig'ur3< 1"),
                                  QStringLiteral("Text > Fig'ur3")}));
}

TEST_F(FigureProperties, AFailedMoveKeepsEveryRow)
{
    // Runs once the rows are in the table, as the UPDATE has to find the label. The extra column
    // stands for one a user has added, which the program doesn't know by name.
    nextMapSql << QStringLiteral("ALTER TABLE \"MapData\" ADD COLUMN \"Art\" TEXT;"
                                 "UPDATE \"MapData\" SET \"Art\" = 'Vogel' WHERE \"ID\" = 'Text > Figur3';");
    forms::Map& map = openMap({header(), figure(QStringLiteral("Figur3"), 20, 100, 100, 40, 20),
                               part(QStringLiteral("Text > Figur3"), QStringLiteral("M"), 0),
                               text(QStringLiteral("Text1"), QStringLiteral("Amsel"), 5, 5)});
    forms::frmEigenschaften& w = openOn(map, QStringLiteral("Figur3"));
    // The hook breaks off the move in the middle of its work. The rows must then be as before in
    // number and order, neither lost nor doubled.
    entries::detail::figureRowsHook = [] { vb::raise(3021); };
    QString id = QStringLiteral("Figur3");
    w.AddRowsX(id);
    EXPECT_EQ(ids(), (QStringList{QStringLiteral("!Unbekannt"), QStringLiteral("Figur3"), QStringLiteral("Text > Figur3"),
                                  QStringLiteral("Text1")}));
    entries::detail::figureRowsHook = nullptr;
    // The same call without the error, with the same variable. AddRowsX takes the ID by reference
    // and hands back the new one, "Figur3< 1", which a caller needs to find the row again.
    w.AddRowsX(id);
    EXPECT_EQ(ids(), (QStringList{QStringLiteral("!Unbekannt"), QStringLiteral("Text1"), QStringLiteral("Figur3< 1"),
                                  QStringLiteral("Text > Figur3")}));
    EXPECT_EQ(id, QStringLiteral("Figur3< 1"));
    // User columns and every field go with the row.
    EXPECT_EQ(rowsInFile(entryDbPath()).at(3), QStringLiteral("Text > Figur3|M|Arial-T|8|0|14|100|10|10|5|5|0|Vogel"));
}

// The count behind "<" goes down by one, and at zero the whole ending is dropped. The 12 is there
// so that a count of two digits is read as a number: 12 gives 11.
TEST_F(FigureProperties, RemovingAnAxisCountsDownOrKeepsTheBox)
{
    const struct {
        const char* figure;
        int answer;
        const char* after;
        bool deleted;
    } cases[] = {{"Figur3< 12", ui::vbYes, "Figur3< 11", true},
                 {"Figur3< 1", ui::vbYes, "Figur3", true},
                 {"Figur3< 1", ui::vbNo, "Figur3< 1", false}};
    for (const auto& c : cases) {
        forms::Map& map =
            openMap({header(), figure(QString::fromLatin1(c.figure), 22, 100, 100, 80, 40),
                     part(QStringLiteral("Achse>Figur3"), QStringLiteral("Figur3 - Längsachse"), 7, QStringLiteral("ohne"))});
        forms::frmEigenschaften& w = openOn(map, QString::fromLatin1(c.figure));
        // The box is ticked by the scan at opening, not by the test. The click below is therefore
        // one that unticks it, and that is what asks for the deletion.
        ASSERT_EQ(forms::frmEigenschaften::value(w.ckLaengsachse), 1);
        EXPECT_FALSE(w.cmdPreview->isEnabled());
        testenv::host().answerMessage(c.answer);
        w.ckLaengsachse->click();
        const ui::TestUiHost::Shown* shown = testenv::host().lastMessage();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->title, QStringLiteral("Längsachse löschen"));
        // Position 1 is the row after the header: the deletion renames the figure in place and
        // doesn't move it to the end.
        EXPECT_EQ(ids().at(1), QString::fromLatin1(c.after));
        EXPECT_EQ(ids().size(), c.deleted ? 2 : 3);
        // With "No" the click has already unticked the box, so the window has to tick it again to
        // match the axis that is still there.
        EXPECT_EQ(forms::frmEigenschaften::value(w.ckLaengsachse), c.deleted ? 0 : 1);
        EXPECT_TRUE(w.ckLaengsachse->isEnabled());
        EXPECT_EQ(w.nHatLaengsachse, c.deleted ? 0 : 1);
        ::frmEigenschaften.unload();
    }
}

// --- the window ------------------------------------------------------------------------------

TEST_F(FigureProperties, ThePartScanTicksWhatFollowsTheFigure)
{
    // The order of the rows matters, since a figure's parts are looked for directly behind its
    // row. The label of Figur6 stands behind Text1 for this reason: it belongs to the figure by
    // name but isn't reached.
    forms::Map& map =
        openMap({header(), figure(QStringLiteral("Figur3< 5"), 22, 100, 100, 80, 40),
                 part(QStringLiteral("Text > Figur3"), QStringLiteral("M"), 0),
                 part(QStringLiteral("Text > Figur3"), QStringLiteral("F1"), 0),
                 part(QStringLiteral("Text > Figur3"), QStringLiteral("F2"), 0),
                 part(QStringLiteral("Achse>Figur3"), QStringLiteral("Figur3 - Längsachse"), 7, QStringLiteral("ohne")),
                 part(QStringLiteral("Achse>Figur3"), QStringLiteral("Figur3 - Querachse"), 7),
                 figure(QStringLiteral("Figur4"), 20, 300, 100, 40, 20),
                 part(QStringLiteral("Text > Figur4"), QStringLiteral("M"), 0),
                 figure(QStringLiteral("Figur5< 2"), 23, 300, 300, 40, 40),
                 part(QStringLiteral("Achse>Figur5"), QStringLiteral("Figur5 - Längsachse"), 7, QStringLiteral("ohne")),
                 figure(QStringLiteral("Figur6< 1"), 21, 400, 300, 40, 40),
                 text(QStringLiteral("Text1"), QStringLiteral("Amsel"), 5, 5),
                 part(QStringLiteral("Text > Figur6"), QStringLiteral("M"), 0)});
    const struct {
        const char* id;
        int mitte, fokus, laengs, quer, achsenText;
        bool fokusOn, axesOn, angleOn;
    } cases[] = {
        {"Figur3< 5", 1, 1, 1, 1, 1, true, true, true},
        // No "<": nothing is looked for.
        {"Figur4", 0, 0, 0, 0, 0, false, true, true},
        // A circle: its axes are ticked and enabled again, the angle stays off.
        {"Figur5< 2", 0, 0, 1, 0, 0, false, true, false},
        // The scan stops at the first row that is no part.
        {"Figur6< 1", 0, 0, 0, 0, 0, false, true, true},
    };
    // The labels box is ticked as soon as one axis has a label: Figur3 has one axis with "ohne"
    // and one with a font and gives 1, while Figur5 has only the unlabelled one and gives 0.
    for (const auto& c : cases) {
        forms::frmEigenschaften& w = openOn(map, QString::fromLatin1(c.id));
        using F = forms::frmEigenschaften;
        EXPECT_EQ(F::value(w.ckMittelpunkt), c.mitte) << c.id;
        EXPECT_EQ(F::value(w.ckFokus), c.fokus) << c.id;
        EXPECT_EQ(F::value(w.ckLaengsachse), c.laengs) << c.id;
        EXPECT_EQ(F::value(w.ckQuerachse), c.quer) << c.id;
        EXPECT_EQ(F::value(w.ckAchsenText), c.achsenText) << c.id;
        // 2 is the grayed third state, neither ticked nor unticked.
        EXPECT_EQ(F::value(w.ckText), 2) << c.id;
        EXPECT_EQ(w.ckFokus->isEnabled(), c.fokusOn) << c.id;
        EXPECT_EQ(w.ckLaengsachse->isEnabled(), c.axesOn) << c.id;
        EXPECT_EQ(w.txtWinkel->isEnabled(), c.angleOn) << c.id;
        // Ticking the boxes while loading must not count as a change by the user, or the preview
        // would be offered with nothing to show.
        EXPECT_FALSE(w.cmdPreview->isEnabled()) << c.id;
        EXPECT_FALSE(w.previewMarked()) << c.id;
        EXPECT_FALSE(w.cmdApply->isEnabled()) << c.id;
        // The recordset is back on the figure.
        EXPECT_EQ(doc::rsMapData.Fields("ID").Value().toString(), QString::fromLatin1(c.id));
        ::frmEigenschaften.unload();
    }
    EXPECT_FALSE(frmMDI->Eigenschaftenfrm());
}

TEST_F(FigureProperties, UntickingTheAxisLabelsWritesOhneIntoThisFiguresAxesOnly)
{
    forms::Map& map =
        openMap({header(), figure(QStringLiteral("Figur3< 2"), 22, 100, 100, 80, 40),
                 part(QStringLiteral("Achse>Figur3"), QStringLiteral("Figur3 - Längsachse"), 7),
                 part(QStringLiteral("Achse>Figur3"), QStringLiteral("Figur3 - Querachse"), 7),
                 figure(QStringLiteral("Figur4< 1"), 22, 300, 100, 80, 40),
                 part(QStringLiteral("Achse>Figur4"), QStringLiteral("Figur4 - Längsachse"), 7)});
    forms::frmEigenschaften& w = openOn(map, QStringLiteral("Figur3< 2"));
    ASSERT_EQ(forms::frmEigenschaften::value(w.ckAchsenText), 1);
    // The click alone writes to the file, without preview or "Übernehmen". Figur4's axis is last
    // in the list below and has to keep its "Arial-T".
    w.ckAchsenText->click();
    const QStringList r = rowsInFile(entryDbPath(), "\"Schrift\"");
    EXPECT_EQ(r, (QStringList{QStringLiteral("Karte.bmp"), QStringLiteral("F 1"), QStringLiteral("ohne"),
                              QStringLiteral("ohne"), QStringLiteral("F 1"), QStringLiteral("Arial-T")}));
    EXPECT_TRUE(w.previewMarked());
}

// Follows one change from the preview to the closed window and checks what it leaves in the main
// window: the undo item, the items for hidden entries, the toolbar and the active row.
TEST_F(FigureProperties, ApplyLeavesUndoVisibilityAndTheLastRowActive)
{
    forms::Map& map = openMap({header(), figure(QStringLiteral("Figur3"), 22, 100, 100, 100, 50),
                               text(QStringLiteral("Text1"), QStringLiteral("Amsel"), 5, 5)});
    forms::frmEigenschaften& w = openOn(map, QStringLiteral("Figur3"));
    w.ckQuerachse->click();
    w.txtWinkel->setText(QStringLiteral("30"));  // turned: the figure is hidden behind its area
    // "Übernehmen" and "Zurück" become available through the preview, which also takes away the
    // mark that a preview is due.
    w.cmdPreview_Click();
    EXPECT_TRUE(w.cmdApply->isEnabled());
    EXPECT_TRUE(w.cmdBack->isEnabled());
    EXPECT_FALSE(w.previewMarked());
    testenv::host().answerMessage(ui::vbOK);
    w.cmdApply_Click();
    settle();
    const ui::TestUiHost::Shown* shown = testenv::host().lastMessage();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->title, QStringLiteral("Rückgängig: Figur ändern"));
    EXPECT_EQ(testenv::host().messages().last(), vb::LoadResString(1715));
    EXPECT_EQ(frmMDI->mnuReset->Caption(), QStringLiteral("Rückgängig: Figur ändern"));
    EXPECT_TRUE(frmMDI->mnuReset->Enabled());
    EXPECT_EQ(frmMDI->mnuObjVisNo->Caption(), QStringLiteral("Figur wieder sichtbar machen"));
    EXPECT_TRUE(frmMDI->mnuObjVisNo->Enabled());
    EXPECT_TRUE(frmMDI->mnuObjVis->Enabled());
    // The menu's list of hidden entries names the figure just hidden.
    ASSERT_TRUE(frmMDI->mnuObjVisJa->Enabled());
    EXPECT_TRUE(frmMDI->mnuObjVisX(1)->Caption().startsWith(QStringLiteral("Figur3")));
    EXPECT_EQ(mainwindow::toolbarTag(), QStringLiteral("Norm"));
    EXPECT_FALSE(::frmEigenschaften.loaded());
    EXPECT_FALSE(frmMDI->Eigenschaftenfrm());
    // Moves the recordset to its end to learn that row's bookmark. The map must already hold the
    // same one, which here belongs to the axis added last.
    doc::rsMapData.MoveLast();
    EXPECT_EQ(map.Lesezeichen, doc::rsMapData.Bookmark());
    EXPECT_EQ(ids().last(), QStringLiteral("Achse>Figur3"));
}

TEST_F(FigureProperties, OnlyAFigureOpensTheWindow)
{
    // Plan1 has type 16, which counts as a figure for filling but has no properties here. Figur2
    // has 122, a marked 22.
    forms::Map& map = openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("Amsel"), 5, 5),
                               figure(QStringLiteral("Plan1"), 16, 100, 100, 40, 40),
                               figure(QStringLiteral("Figur2"), 122, 100, 100, 40, 40)});
    for (const char* id : {"Text1", "Plan1"}) {
        testenv::host().answerMessage(ui::vbOK);
        selectEntry(map, QString::fromLatin1(id));
        frmMDI->mnuEigenschaften_Click();
        settle();
        EXPECT_EQ(testenv::host().messages().last(), QStringLiteral("Keine aktive Figur")) << id;
        EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Error"));
        EXPECT_FALSE(::frmEigenschaften.loaded()) << id;
        EXPECT_FALSE(frmMDI->Eigenschaftenfrm()) << id;
    }
    // A marked ellipse is an ellipse.
    forms::frmEigenschaften& w = openOn(map, QStringLiteral("Figur2"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.ckFokus->isEnabled());
    // The header and the three entries: opening the window adds no row.
    EXPECT_EQ(ids().size(), 4);
}

TEST_F(FigureProperties, BackUndoesOnlyWhileTheUndoItemIsOn)
{
    for (bool storedText : {false, true}) {
        forms::Map& map = openMap({header(), figure(QStringLiteral("Figur3"), 22, 100, 100, 100, 50)});
        selectEntry(map, QStringLiteral("Figur3"));
        int mode = 0;
        // Moving the entry sets the point that undo goes back to. The mode has to be a variable
        // because it is passed by reference.
        entries::Move_Eintrag(mode);
        // A change after the undo point.
        dao::Recordset& rs = doc::rsMapData;
        rs.MoveLast();
        // Written straight through the recordset, past the commands that would set a new undo
        // point. Text9 is thus the trace that tells whether undo really went back.
        rs.AddNew();
        rs.Fields("ID").setValue(QStringLiteral("Text9"));
        rs.Fields("Eintrag").setValue(QStringLiteral("später"));
        rs.Fields("Typ").setValue(0);
        rs.Update();
        if (storedText)
            doc::withdrawUndo();  // as storing a text leaves it
        forms::frmEigenschaften& w = openOn(map, QStringLiteral("Figur3"));
        w.ckMittelpunkt->click();
        w.cmdPreview_Click();
        // A message appears only when something is restored, so an answer is queued for that case
        // alone.
        if (!storedText)
            testenv::host().answerMessage(ui::vbOK);
        w.cmdBack->click();
        // If the undo was withdrawn, Text9 has to survive: "Zurück" may not restore an older state
        // that is no longer on offer.
        EXPECT_EQ(ids().contains(QStringLiteral("Text9")), storedText) << storedText;
        if (!storedText) {
            EXPECT_EQ(testenv::host().messages().last(), QStringLiteral("Karteneinträge wieder hergestellt."));
        }
        ::frmEigenschaften.unload();
    }
}

TEST_F(FigureProperties, AnAxisThatCannotBeFoundIsNamedAndKept)
{
    // The scan takes the row as the figure's axis; its ID is not the one
    // written for an axis, so the removal finds nothing.
    forms::Map& map = openMap({header(), figure(QStringLiteral("Figur3< 1"), 22, 100, 100, 80, 40),
                               part(QStringLiteral("Achse> Figur3"), QStringLiteral("Figur3 - Querachse"), 7)});
    forms::frmEigenschaften& w = openOn(map, QStringLiteral("Figur3< 1"));
    ASSERT_EQ(forms::frmEigenschaften::value(w.ckQuerachse), 1);
    testenv::host().answerMessage(ui::vbOK);
    w.ckQuerachse->click();
    const QChar cr(13);
    EXPECT_EQ(testenv::host().messages().last(),
              QStringLiteral("Querachse") + cr + QStringLiteral("Dieser Eintrag wurde nicht gefunden.") + cr +
                  QStringLiteral("Bitte klicken Sie das entsprechende Objekt an") + cr +
                  QStringLiteral("und entfernen Sie es manuell."));
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Querachse löschen"));
    // Ticked again and still usable, because the axis is still in the file. The count "< 1" in the
    // figure's ID stays for the same reason.
    EXPECT_EQ(forms::frmEigenschaften::value(w.ckQuerachse), 1);
    EXPECT_TRUE(w.ckQuerachse->isEnabled());
    EXPECT_EQ(ids(), (QStringList{QStringLiteral("!Unbekannt"), QStringLiteral("Figur3< 1"), QStringLiteral("Achse> Figur3")}));
}

// Unlike the tests that call GetWinkel themselves, this one takes the way of a real press, through
// the map's mouse handler. Before Start_Winkelwahl the same press must leave the initial "0,000".
TEST_F(FigureProperties, APressOnTheMapPicksTheAngleOnlyInTheAnglePicking)
{
    forms::Map& map = openMap({header(), figure(QStringLiteral("Figur1"), 22, 200, 150, 100, 60)});
    forms::frmEigenschaften& w = openOn(map, QStringLiteral("Figur1"));
    // The centre (250, 180) at zoom 1.
    map.Form_MouseDown(1, 0, 250, 120);
    EXPECT_EQ(w.txtWinkel->text(), QStringLiteral("0,000"));
    w.Start_Winkelwahl();
    // 60 straight above the centre gives 90 degrees; the next press, 60 to its left, gives 180.
    map.Form_MouseDown(1, 0, 250, 120);
    EXPECT_EQ(w.txtWinkel->text(), QStringLiteral("90,000"));
    map.Form_MouseDown(1, 0, 190, 180);
    EXPECT_EQ(w.txtWinkel->text(), QStringLiteral("180,000"));
    // The press changed no row.
    EXPECT_EQ(ids(), (QStringList{QStringLiteral("!Unbekannt"), QStringLiteral("Figur1")}));
}
