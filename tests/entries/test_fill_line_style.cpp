// The fill window, the line-style window and the labels of lines and areas:
// what each choice writes into the row (read back from the file), what the
// map then shows, the windows' messages and their opening and closing.
#include "entries/Activation.h"
#include "entries/ColourWindow.h"
#include "entries/FontWindow.h"
#include "entries/FillWindow.h"
#include "entries/LineAreaWindows.h"
#include "entries/LineEndsWindow.h"
#include "entries/LineStyleWindow.h"
#include "entries/LinesAreas.h"
#include "entries/Palette.h"
#include "entries/PolyLabels.h"
#include "entries/WidthWindow.h"
#include "entries/WindowPlace.h"
#include "mainwindow/ObjectMenu.h"
#include "mapview/PixelColours.h"
#include "mapview/RedrawFixture.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/MenuItem.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace redrawfixture;
using namespace pixelcolours;

namespace {

constexpr int Red = 12, Yellow = 14, Black = 0, White = 15;

// A line or area: label hidden at (150, 90), no frame (RA -101: width 1).
Row poly(const QString& id, int yline, int typ = 4, int groesse = -8, const QString& eintrag = QStringLiteral("Wiese"))
{
    return {id, eintrag, QStringLiteral("Arial"), groesse, Red, Yellow, -101, 150, 90, 1, yline, typ};
}

// A figure at (300, 300), 60 × 40, filled by its Schrift code.
Row figure(const QString& id, const QString& schrift, int typ = 20)
{
    return {id, QStringLiteral("Fig"), schrift, 10, Red, Yellow, -101, 300, 300, 60, 40, typ};
}

void squareTable(const char* name, int x, int y)
{
    nextMapSql << pointTableSql(QString::fromLatin1(name),
                                {QPoint(x, y), QPoint(x + 100, y), QPoint(x + 100, y + 100), QPoint(x, y + 100)});
}

void lineTable(const char* name, int y)
{
    nextMapSql << pointTableSql(QString::fromLatin1(name), {QPoint(20, y), QPoint(220, y), QPoint(300, y + 40)});
}

// Makes a row the active entry: current in the recordset and kept by the map.
void makeCurrent(const QString& bookmark)
{
    Map->Lesezeichen = bookmark;
    doc::rsMapData.setBookmark(bookmark);
}

// A column of one row (counted from 1, the header row 1), from the file.
QString fieldOf(int row, const char* column)
{
    return rowsInFile(entryDbPath(), column).at(row - 1);
}

QRgb at(int x, int y)
{
    return Map->surface().screenImage().pixel(x, y) | 0xff000000u;
}

class FillAndStyle : public ::testing::Test {
protected:
    void SetUp() override { entries::setStandardPalette(); }
    void TearDown() override
    {
        ::frmFill.unload();
        ::frmLnStil.unload();
        ::frmFarb.unload();
        frmMDI->Karte = false;
    }
};

}  // namespace

TEST_F(FillAndStyle, AreaPatternAndCoveringAreWrittenAtOnceAndDrawn)
{
    squareTable("Flaeche1", 100, 100);
    openMap({header(), poly(QStringLiteral("Flaeche1"), -6)});
    makeCurrent(QStringLiteral("2"));
    EXPECT_EQ(at(150, 150), kYellow);  // transparent over white: the background colour
    forms::frmFill& w = *::frmFill;
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Flaeche1 füllen"));
    EXPECT_TRUE(frmMDI->Fillfrm());
    EXPECT_TRUE(frmMDI->AForm);
    EXPECT_TRUE(w.optTransparent->isChecked());
    EXPECT_EQ(w.selectedPattern(), 5);
    // The samples: yellow ground, red pattern.
    EXPECT_EQ(w.Shape[3]->BackColor(), entries::arrPalette(Yellow));
    EXPECT_EQ(w.Shape[3]->FillColor(), entries::arrPalette(Red));

    w.OptBut[7]->click();
    EXPECT_EQ(fieldOf(2, "Yline"), QStringLiteral("-8"));
    EXPECT_EQ(at(150, 150), kRed);
    EXPECT_EQ(::Tbl->Tag, QStringLiteral("Dirty"));
    w.optOpaque->click();
    EXPECT_EQ(fieldOf(2, "Yline"), QStringLiteral("8"));
    EXPECT_EQ(at(150, 150), kRed);
    // The colours and the frame are written as they were.
    EXPECT_EQ(fieldOf(2, "VG") + fieldOf(2, "HG") + fieldOf(2, "RA"), QStringLiteral("1214-101"));
    // The first pattern: the background colour only.
    w.OptBut[0]->click();
    EXPECT_EQ(fieldOf(2, "Yline"), QStringLiteral("1"));
    EXPECT_EQ(at(150, 150), kYellow);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// The fill window writes an area's width and frame colour; what the user left
// keeps its stored digits, and an area owns no reference-line digits.
TEST_F(FillAndStyle, FillingKeepsTheFrameDigitsTheAreaOwns)
{
    const struct {
        int stored, after;
    } cases[] = {{14, 14}, {-14, -14}, {305, 305}, {0, 0}, {1214, 214}, {-10307, -307}};
    QVector<Row> rows{header()};
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const QString id = QStringLiteral("Flaeche%1").arg(i + 1);
        squareTable(id.toLatin1().constData(), 100 + 10 * i, 100);
        Row area = poly(id, -6);
        area[6] = cases[i].stored;
        rows << area;
    }
    openMap(rows);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].stored);
        makeCurrent(QString::number(i + 2));
        ::frmFill->show();
        ::frmFill->OptBut[7]->click();
        EXPECT_EQ(fieldOf(i + 2, "Yline"), QStringLiteral("-8"));
        EXPECT_EQ(fieldOf(i + 2, "RA"), QString::number(cases[i].after));
        ::frmFill.unload();
    }
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(FillAndStyle, FigureCodeGoesToSchriftWithItsSignPosition)
{
    openMap({header(), figure(QStringLiteral("Figur3"), QStringLiteral("F3"))});
    makeCurrent(QStringLiteral("2"));
    forms::frmFill& w = *::frmFill;
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Figur3 füllen"));
    EXPECT_TRUE(w.optOpaque->isChecked());
    EXPECT_EQ(w.selectedPattern(), 2);
    w.OptBut[0]->click();
    EXPECT_EQ(fieldOf(2, "Schrift"), QStringLiteral("F 1"));
    w.optTransparent->click();
    EXPECT_EQ(fieldOf(2, "Schrift"), QStringLiteral("F-1"));
    EXPECT_EQ(fieldOf(2, "Yline"), QStringLiteral("40"));
}

// The caption names the entry as the user knows it: a grid square by its
// label, never by the control character its ID starts with.
TEST_F(FillAndStyle, TheCaptionNamesTheEntryWithoutControlCharacters)
{
    Row square = figure(QString(QChar(31)) + QStringLiteral("Plan7"), QStringLiteral("F3"), 16);
    square[1] = QStringLiteral("C-3");
    Row marked = square;
    marked[0] = QString(QChar(31)) + QStringLiteral("Plan8");
    marked[1] = QStringLiteral("D-4");
    marked[11] = 116;
    openMap({header(), square, marked, figure(QStringLiteral("Figur3"), QStringLiteral("F3"))});
    const QVector<QPair<QString, QString>> cases = {
        {"2", "C-3 füllen"}, {"3", "D-4 füllen"}, {"4", "Figur3 füllen"}};
    for (const auto& [bookmark, caption] : cases) {
        makeCurrent(bookmark);
        ::frmFill->show();
        EXPECT_EQ(::frmFill->windowTitle(), caption) << bookmark.toStdString();
        ::frmFill.unload();
    }
}

TEST_F(FillAndStyle, OpeningByKindAndCode)
{
    squareTable("Flaeche1", 100, 100);
    lineTable("Linie2", 300);
    openMap({header(), poly(QStringLiteral("Flaeche1"), 0), figure(QStringLiteral("Figur4"), QStringLiteral("F-7"), 221),
             figure(QStringLiteral("Plan1"), QStringLiteral("F2"), 16), poly(QStringLiteral("Linie2"), 3)});
    // Code 0: "Deckend" and no pattern; "Transparent" then writes -1.
    makeCurrent(QStringLiteral("2"));
    ::frmFill->show();
    EXPECT_TRUE(::frmFill->optOpaque->isChecked());
    EXPECT_EQ(::frmFill->selectedPattern(), -1);
    ::frmFill->optTransparent->click();
    EXPECT_EQ(fieldOf(2, "Yline"), QStringLiteral("-1"));
    ::frmFill.unload();
    EXPECT_FALSE(frmMDI->Fillfrm());

    const struct {
        const char* bookmark;
        bool transparent;
        int pattern;
    } cases[] = {{"3", true, 6}, {"4", false, 1}, {"5", false, 2}};
    for (const auto& c : cases) {
        makeCurrent(QString::fromLatin1(c.bookmark));
        forms::frmFill& w = *::frmFill;
        w.show();
        EXPECT_TRUE(frmMDI->Fillfrm()) << c.bookmark;
        EXPECT_EQ(w.optTransparent->isChecked(), c.transparent) << c.bookmark;
        EXPECT_EQ(w.selectedPattern(), c.pattern) << c.bookmark;
        ::frmFill.unload();
    }
    // A line shows its style as a pattern; a choice there rewrites only its colours.
    makeCurrent(QStringLiteral("5"));
    ::frmFill->show();
    ::frmFill->OptBut[6]->click();
    EXPECT_EQ(fieldOf(5, "Yline"), QStringLiteral("3"));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(FillAndStyle, PressInThePatternFrameSelectsTheRowUnderIt)
{
    const std::array<double, 8> design = {240, 560, 880, 1200, 1520, 1840, 2160, 2520};
    const struct {
        double y;
        int row;
    } table[] = {{0, 0}, {560, 0}, {561, 1}, {880, 1}, {1519, 3}, {2160, 5}, {2520, 6}, {2521, 7}, {2890, 7}};
    for (const auto& c : table)
        EXPECT_EQ(entries::fillRowAt(c.y, design), c.row) << c.y;

    squareTable("Flaeche1", 100, 100);
    openMap({header(), poly(QStringLiteral("Flaeche1"), 2)});
    makeCurrent(QStringLiteral("2"));
    forms::frmFill& w = *::frmFill;
    w.show();
    // The window's own rows: the border between rows 6 and 7 is the top of sample 7.
    const double twips = ui::twipsPerPixelY(&w);
    const double border = w.Shape[7]->y() * twips;
    w.Frame1_MouseDown(1, 0, 100, border);
    EXPECT_EQ(w.selectedPattern(), 6);
    EXPECT_EQ(fieldOf(2, "Yline"), QStringLiteral("7"));
    w.Frame1_MouseDown(1, 0, 100, border + 1);
    EXPECT_EQ(w.selectedPattern(), 7);
    EXPECT_EQ(fieldOf(2, "Yline"), QStringLiteral("8"));
    // A real press at the top of the frame, left of the options.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), w.Frame1->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.Frame1, &press);
    EXPECT_EQ(w.selectedPattern(), 0);
    EXPECT_EQ(fieldOf(2, "Yline"), QStringLiteral("1"));
    // On a sample: its row.
    const QPoint onSample = w.Shape[4]->geometry().center();
    QMouseEvent sample(QEvent::MouseButtonPress, QPointF(onSample), w.Frame1->mapToGlobal(QPointF(onSample)),
                       Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.Frame1, &sample);
    EXPECT_EQ(w.selectedPattern(), 4);
    EXPECT_EQ(fieldOf(2, "Yline"), QStringLiteral("5"));
}

TEST_F(FillAndStyle, AnEntryThatCannotBeFilledIsRefusedAndTheWindowStillCloses)
{
    squareTable("Flaeche1", 100, 100);
    openMap({header(), poly(QStringLiteral("Flaeche1"), 3, 140, -8, QStringLiteral("Moor"))});
    makeCurrent(QStringLiteral("2"));
    testenv::host().answerMessage(ui::vbOK);
    forms::frmFill& w = *::frmFill;
    w.show();
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(testenv::host().lastMessage()->text, QStringLiteral("Moor\rObjekt kann nicht schraffiert werden"));
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Fehler:    "));
    EXPECT_EQ(testenv::host().lastMessage()->style, ui::vbOKOnly + ui::vbInformation);
    EXPECT_FALSE(frmMDI->Fillfrm());
    // Inert: a choice writes nothing.
    w.OptBut[7]->click();
    EXPECT_EQ(fieldOf(2, "Yline"), QStringLiteral("3"));
    // The colour window was loaded for its place and goes with the window.
    EXPECT_TRUE(::frmFarb.loaded());
    w.btnTake->click();
    EXPECT_FALSE(::frmFill.loaded());
    EXPECT_FALSE(::frmFarb.loaded());
}

TEST_F(FillAndStyle, ColourWindowPlaceButtonsAndClosing)
{
    squareTable("Flaeche1", 100, 100);
    openMap({header(), poly(QStringLiteral("Flaeche1"), -3), figure(QStringLiteral("Plan2"), QStringLiteral("F2"), 16)});
    makeCurrent(QStringLiteral("2"));
    forms::frmFill& w = *::frmFill;
    w.show();
    QWidget* colour = ::frmFarb.get();
    EXPECT_FALSE(colour->isVisible());
    EXPECT_TRUE(w.btnFarbe->isEnabled());
    // Left of the colour window's place.
    EXPECT_EQ(ui::formLeft(&w), ui::formLeft(colour) - ui::formWidth(&w));
    w.btnFarbe->click();
    EXPECT_TRUE(colour->isVisible());
    EXPECT_TRUE(::frmFarb->btnRA->isVisibleTo(colour));
    // A colour applied to the area keeps its pattern, and the window stays in force.
    ::frmFarb->Apply_Farben();
    EXPECT_EQ(fieldOf(2, "Yline"), QStringLiteral("-3"));
    EXPECT_TRUE(frmMDI->Fillfrm());
    w.OptBut[1]->click();
    EXPECT_EQ(fieldOf(2, "Yline"), QStringLiteral("-2"));
    w.btnStrichbr->click();
    EXPECT_TRUE(::frmDrawBreite.loaded() && ::frmDrawBreite->isVisible());
    w.btnHelp->click();
    const auto helps = testenv::host().shown(ui::TestUiHost::Kind::Help);
    ASSERT_EQ(helps.size(), 1);
    EXPECT_TRUE(helps.last().detail.endsWith(QStringLiteral("Poly_Chge.htm#PolyFill"))) << helps.last().detail.toStdString();
    ::frmDrawBreite.unload();
    ::frmFill.unload();
    EXPECT_FALSE(::frmFarb.loaded());

    // With the colour window shown at the screen's left edge: right of it, "Farbe" off.
    ::frmFarb->show();
    ui::setFormLeft(::frmFarb.get(), 0);
    forms::frmFill& right = *::frmFill;
    right.show();
    EXPECT_FALSE(right.btnFarbe->isEnabled());
    EXPECT_EQ(ui::formLeft(&right), ui::formWidth(::frmFarb.get()));
    // Closing the colour window gives the button back.
    ::frmFarb.unload();
    EXPECT_TRUE(right.btnFarbe->isEnabled());
    ::frmFill.unload();

    // A grid square: the colour window without its frame colour.
    makeCurrent(QStringLiteral("3"));
    ::frmFill->show();
    ::frmFill->btnFarbe->click();
    EXPECT_FALSE(::frmFarb->btnRA->isVisibleTo(::frmFarb.get()));
    EXPECT_FALSE(::frmFarb->lblRA->isVisibleTo(::frmFarb.get()));
}

TEST_F(FillAndStyle, LineStyleWindowLoadsWritesAndCloses)
{
    lineTable("Linie1", 100);
    lineTable("Linie2", 200);
    lineTable("Linie3", 300);
    openMap({header(), poly(QStringLiteral("Linie1"), -3, 4, -8, QStringLiteral(" Bach ")), poly(QStringLiteral("Linie2"), 9),
             poly(QStringLiteral("Linie3"), 0)});
    makeCurrent(QStringLiteral("2"));
    forms::frmLnStil& w = *::frmLnStil;
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Linienstil - Bach"));
    EXPECT_TRUE(frmMDI->LnStilfrm());
    EXPECT_TRUE(frmMDI->AForm);
    EXPECT_TRUE(w.optTransparent->isChecked());
    EXPECT_EQ(w.selectedStyle(), 2);
    // Loading wrote nothing.
    EXPECT_EQ(fieldOf(2, "Yline"), QStringLiteral("-3"));
    w.optOpaque->click();
    EXPECT_EQ(fieldOf(2, "Yline"), QStringLiteral("3"));
    w.optLnStil[4]->click();
    EXPECT_EQ(fieldOf(2, "Yline"), QStringLiteral("5"));
    EXPECT_EQ(::Tbl->Tag, QStringLiteral("Dirty"));
    // "Abbrechen" keeps what was chosen.
    w.btnBreak->click();
    EXPECT_FALSE(::frmLnStil.loaded());
    EXPECT_FALSE(frmMDI->LnStilfrm());
    EXPECT_EQ(fieldOf(2, "Yline"), QStringLiteral("5"));

    const struct {
        const char* bookmark;
        bool opaque;
        int style;
    } cases[] = {{"3", true, 4}, {"4", true, 1}};
    for (const auto& c : cases) {
        makeCurrent(QString::fromLatin1(c.bookmark));
        forms::frmLnStil& s = *::frmLnStil;
        s.show();
        EXPECT_EQ(s.optOpaque->isChecked(), c.opaque) << c.bookmark;
        EXPECT_EQ(s.selectedStyle(), c.style) << c.bookmark;
        ::frmLnStil.unload();
    }

    // The line-end window opens from here and closes with it.
    makeCurrent(QStringLiteral("2"));
    ::frmLnStil->show();
    ::frmLnStil->btnEckpunkte->click();
    ASSERT_TRUE(::frmLineEndpunkte.loaded());
    EXPECT_TRUE(::frmLineEndpunkte->isVisible());
    ::frmLnStil->btnHelp->click();
    const auto helps = testenv::host().shown(ui::TestUiHost::Kind::Help);
    ASSERT_EQ(helps.size(), 1);
    EXPECT_TRUE(helps.last().detail.endsWith(QStringLiteral("Poly_Chge.htm#Linie_gestalten")));
    // Enter presses "Übernehmen".
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(::frmLnStil.get(), &enter);
    QCoreApplication::processEvents();
    EXPECT_FALSE(::frmLnStil.loaded());
    EXPECT_FALSE(::frmLineEndpunkte.loaded());
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(FillAndStyle, LineStyleOnAnAreaShowsTheMessageAndWritesNoStyle)
{
    squareTable("Flaeche1", 100, 100);
    openMap({header(), poly(QStringLiteral("Flaeche1"), -6)});
    makeCurrent(QStringLiteral("2"));
    testenv::host().answerMessage(ui::vbOK);
    forms::frmLnStil& w = *::frmLnStil;
    w.show();
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(testenv::host().lastMessage()->text, QStringLiteral("Flaeche1\nKeine Linie ausgewählt."));
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Fehler: Stil einer Linie ändern"));
    EXPECT_EQ(testenv::host().lastMessage()->style, ui::vbOKOnly + ui::vbExclamation);
    EXPECT_TRUE(frmMDI->LnStilfrm());
    EXPECT_TRUE(w.optTransparent->isChecked());
    EXPECT_EQ(w.selectedStyle(), 0);
    w.optOpaque->click();
    w.optLnStil[3]->click();
    EXPECT_EQ(fieldOf(2, "Yline"), QStringLiteral("-6"));
}

TEST_F(FillAndStyle, OpeningTheLineStyleWindowClosesTheFillWindow)
{
    squareTable("Flaeche1", 100, 100);
    lineTable("Linie2", 300);
    openMap({header(), poly(QStringLiteral("Flaeche1"), -6), poly(QStringLiteral("Linie2"), 1)});
    makeCurrent(QStringLiteral("2"));
    ::frmFill->show();
    ASSERT_TRUE(frmMDI->Fillfrm());
    makeCurrent(QStringLiteral("3"));
    ::frmLnStil->show();
    EXPECT_FALSE(::frmFill.loaded());
    EXPECT_FALSE(frmMDI->Fillfrm());
    EXPECT_TRUE(frmMDI->LnStilfrm());
}

TEST_F(FillAndStyle, AnotherLineActivatedTakesTheShownStateWithTheNextClick)
{
    lineTable("Linie1", 100);
    lineTable("Linie2", 300);
    openMap({header(), poly(QStringLiteral("Linie1"), 3, 4, -8, QStringLiteral("A")),
             poly(QStringLiteral("Linie2"), 1, 4, -8, QStringLiteral("B"))});
    makeCurrent(QStringLiteral("2"));
    forms::frmLnStil& w = *::frmLnStil;
    w.show();
    EXPECT_EQ(w.selectedStyle(), 2);
    frmMDI->mdiArea->setActiveSubWindow(mapfixture::frameOf(*Map));
    QCoreApplication::processEvents();
    doc::rsMapData.setBookmark(QStringLiteral("3"));
    entries::Activate_Rect();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Linienstil - B"));
    EXPECT_EQ(w.selectedStyle(), 2);
    w.optOpaque->click();
    EXPECT_EQ(fieldOf(3, "Yline"), QStringLiteral("3"));
    EXPECT_EQ(fieldOf(2, "Yline"), QStringLiteral("3"));
}

// Every redraw walks the rows and leaves the last one's colours in the
// shared colour state: the line-ends window's "Übernehmen" and a scroll both
// redraw while the line-style window is open. Its clicks write the line's own.
TEST_F(FillAndStyle, StyleClicksAfterARedrawKeepTheLinesOwnColoursAndFrame)
{
    lineTable("Linie3", 100);
    squareTable("Flaeche6", 100, 200);
    squareTable("Flaeche9", 300, 200);
    // Green on white with a yellow frame of width 2; the areas after it
    // have other colours and frames, the last one none.
    openMap({header(),
             {QStringLiteral("Linie3"), QStringLiteral("Bach"), QStringLiteral("Arial"), -8, 2, 15, 214, 150, 90, 2, 1, 4},
             {QStringLiteral("Flaeche6"), QStringLiteral("Wiese"), QStringLiteral("Arial"), -8, 12, 11, 305, 150, 250, 1, 1, 4},
             {QStringLiteral("Flaeche9"), QStringLiteral("Acker"), QStringLiteral("Arial"), -8, 0, 14, -101, 350, 250, 1, 1, 4}});
    makeCurrent(QStringLiteral("2"));
    const auto colours = [] { return fieldOf(2, "VG") + u'|' + fieldOf(2, "HG") + u'|' + fieldOf(2, "RA"); };
    const QString own = QStringLiteral("2|15|214");
    ASSERT_EQ(colours(), own);
    forms::frmLnStil& w = *::frmLnStil;
    w.show();
    w.btnEckpunkte->click();
    ASSERT_TRUE(::frmLineEndpunkte.loaded());
    ::frmLineEndpunkte->optKreis->click();
    ::frmLineEndpunkte->btnTeak->click();
    ASSERT_TRUE(fieldOf(2, "ID").startsWith(QStringLiteral("Linie3 - C")));
    w.optTransparent->click();
    EXPECT_EQ(fieldOf(2, "Yline"), QStringLiteral("-1"));
    EXPECT_EQ(colours(), own);
    // A redraw as scrolling makes it, then "Deckend" and another style.
    mapview::Redraw_Map();
    w.optOpaque->click();
    EXPECT_EQ(fieldOf(2, "Yline"), QStringLiteral("1"));
    EXPECT_EQ(colours(), own);
    mapview::Redraw_Map();
    w.optLnStil[2]->click();
    EXPECT_EQ(fieldOf(2, "Yline"), QStringLiteral("3"));
    EXPECT_EQ(colours(), own);
    // The other rows were not touched.
    EXPECT_EQ(fieldOf(3, "VG") + u'|' + fieldOf(3, "HG") + u'|' + fieldOf(3, "RA"), QStringLiteral("12|11|305"));
    EXPECT_EQ(fieldOf(4, "VG") + u'|' + fieldOf(4, "HG") + u'|' + fieldOf(4, "RA"), QStringLiteral("0|14|-101"));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(FillAndStyle, WindowPlaceBesideTheVertices)
{
    using entries::MainWindowTwips;
    const std::vector<QPoint> none;
    const std::vector<QPoint> span = {QPoint(100, 50), QPoint(300, 80)};
    const std::vector<QPoint> farLeft = {QPoint(10, 50), QPoint(300, 80)};
    const struct {
        const std::vector<QPoint>* points;
        MainWindowTwips main;
        QPoint place;
    } cases[] = {
        {&none, {1500, 3000, 2300, 400, 15}, QPoint(200, 600)},
        {&span, {12000, 9000, 8000, 400, 15}, QPoint(4700, 1400 + 400)},
        {&span, {5000, 9000, 8000, 400, 15}, QPoint(100, 1400 + 400)},
        {&farLeft, {5000, 9000, 8000, 400, 15}, QPoint(0, 1400 + 400)},
        // Too low for the window below the vertices: above them, not below 0.
        {&span, {12000, 3000, 2500, 400, 15}, QPoint(4700, 0 + 400)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(entries::toolWindowPlace(*c.points, c.main), c.place) << c.place.x() << "," << c.place.y();
}

TEST_F(FillAndStyle, LabelsTurnByTheSignOfGroesse)
{
    lineTable("Linie4", 300);
    squareTable("Flaeche1", 100, 200);
    lineTable("Linie5", 400);
    lineTable("Linie6", 450);
    // Only the first line's label stands at (150, 90).
    Row shown = poly(QStringLiteral("-Linie5"), 1, 4, 0);
    Row coded = poly(QStringLiteral("Linie6 - P0110L005B003"), 1, 4, -10);
    shown[7] = coded[7] = 600;
    shown[8] = coded[8] = 420;
    openMap({header(), poly(QStringLiteral("Linie4"), 1, 4, -8, QStringLiteral("Hecke")),
             poly(QStringLiteral("Flaeche1"), 1, 4, -8), shown, coded,
             text(QStringLiteral("Text1"), QStringLiteral("a"), 600, 500)});
    const auto labelInk = [] {
        // The label's place: (150, 90), clear of the line and the area.
        int n = 0;
        const QImage image = Map->surface().screenImage();
        for (int y = 85; y < 110; ++y)
            for (int x = 145; x < 200; ++x)
                n += (image.pixel(x, y) | 0xff000000u) != kWhite;
        return n;
    };
    makeCurrent(QStringLiteral("2"));
    EXPECT_EQ(labelInk(), 0);
    QString ln = QStringLiteral("Ln");
    entries::Poly_Bezeichner(ln);
    EXPECT_EQ(fieldOf(2, "Größe"), QStringLiteral("8"));
    EXPECT_TRUE(frmMDI->mnuLnTitle->Checked());
    EXPECT_EQ(::Tbl->Tag, QStringLiteral("Dirty"));
    EXPECT_GT(labelInk(), 0);
    entries::Poly_Bezeichner(ln);
    EXPECT_EQ(fieldOf(2, "Größe"), QStringLiteral("-8"));
    EXPECT_FALSE(frmMDI->mnuLnTitle->Checked());
    EXPECT_EQ(labelInk(), 0);

    // The line menu's command on an area switches the area's label and mark.
    makeCurrent(QStringLiteral("3"));
    frmMDI->mnuLnTitle_Click();
    EXPECT_EQ(fieldOf(3, "Größe"), QStringLiteral("8"));
    EXPECT_TRUE(frmMDI->mnuFlTitle->Checked());
    EXPECT_FALSE(frmMDI->mnuLnTitle->Checked());

    // Größe 0 stays 0, is written all the same and the table is "Dirty".
    makeCurrent(QStringLiteral("4"));
    ::Tbl->Tag = QStringLiteral("Clean");
    entries::Poly_Bezeichner(ln);
    EXPECT_EQ(fieldOf(4, "Größe"), QStringLiteral("0"));
    EXPECT_EQ(::Tbl->Tag, QStringLiteral("Dirty"));
    EXPECT_TRUE(frmMDI->mnuLnTitle->Checked());

    // A line with its line-end code counts as a line.
    makeCurrent(QStringLiteral("5"));
    entries::Poly_Bezeichner(ln);
    EXPECT_EQ(fieldOf(5, "Größe"), QStringLiteral("10"));

    // The toolbar's keys do the same.
    EXPECT_TRUE(frmMDI->runEntryKey(QStringLiteral("LnBez"), false));
    EXPECT_EQ(fieldOf(5, "Größe"), QStringLiteral("-10"));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(FillAndStyle, LabelCommandOnATextStartsTheVertexCorrection)
{
    lineTable("Linie1", 100);
    openMap({header(), poly(QStringLiteral("Linie1"), 1, 4, -8, QStringLiteral("Hecke")),
             text(QStringLiteral("Text1"), QStringLiteral("a"), 600, 500)});
    makeCurrent(QStringLiteral("3"));
    entries::strPunkttabelle.clear();
    // The correction offers the line; the user takes it.
    testenv::host().answerMessage(ui::vbYes);
    QString ln = QStringLiteral("Ln");
    entries::Poly_Bezeichner(ln);
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(testenv::host().lastMessage()->title, vb::LoadResString(268));
    EXPECT_TRUE(::frmFlKord.loaded());
    ::frmFlKord.unload();
    EXPECT_EQ(fieldOf(2, "Größe"), QStringLiteral("-8"));
    EXPECT_EQ(fieldOf(3, "Größe"), QStringLiteral("10"));
}

TEST_F(FillAndStyle, SamplesShowThePatternInTheForegroundOverTheBackground)
{
    squareTable("Flaeche1", 100, 100);
    openMap({header(), poly(QStringLiteral("Flaeche1"), 4)});
    makeCurrent(QStringLiteral("2"));
    forms::frmFill& w = *::frmFill;
    w.show();
    const QRgb red = gdi::toQColor(entries::arrPalette(Red)).rgb();
    const QRgb yellow = gdi::toQColor(entries::arrPalette(Yellow)).rgb();
    // Along each pattern pixel inside the border: the neighbour one step
    // right and dy down is a pattern pixel too.
    const auto follows = [&](int row, int dy) {
        const QImage image = w.Shape[size_t(row)]->grab().toImage();
        int pattern = 0;
        for (int y = 2; y < image.height() - 2; ++y)
            for (int x = 1; x < image.width() - 2; ++x) {
                if ((image.pixel(x, y) | 0xff000000u) != red)
                    continue;
                ++pattern;
                if ((image.pixel(x + 1, y + dy) | 0xff000000u) != red)
                    return false;
            }
        return pattern > 0;
    };
    EXPECT_TRUE(follows(3, -1));  // code 4 rises to the right
    EXPECT_TRUE(follows(4, 1));  // code 5 falls
    EXPECT_TRUE(follows(1, 0));  // horizontal lines
    EXPECT_TRUE(follows(2, 0) == false);
    const QImage plain = w.Shape[0]->grab().toImage();
    const QImage solid = w.Shape[7]->grab().toImage();
    const QPoint middle = plain.rect().center();
    EXPECT_EQ(plain.pixel(middle) | 0xff000000u, yellow);
    EXPECT_EQ(solid.pixel(middle) | 0xff000000u, red);
}

TEST_F(FillAndStyle, ColourWindowKeepsTheAreaPatternWithoutTheFillWindow)
{
    squareTable("Flaeche1", 100, 100);
    openMap({header(), poly(QStringLiteral("Flaeche1"), -3)});
    makeCurrent(QStringLiteral("2"));
    ::frmFarb->show();
    ::frmFarb->Apply_Farben();
    EXPECT_EQ(fieldOf(2, "Yline"), QStringLiteral("-3"));
    EXPECT_FALSE(frmMDI->Fillfrm());
    EXPECT_FALSE(::frmFill.loaded());
}

TEST_F(FillAndStyle, ToolbarKeysAndTheFontCommand)
{
    squareTable("Flaeche1", 100, 100);
    lineTable("Linie2", 300);
    openMap({header(), poly(QStringLiteral("Flaeche1"), -6), poly(QStringLiteral("Linie2"), 2)});
    makeCurrent(QStringLiteral("2"));
    EXPECT_TRUE(frmMDI->runEntryKey(QStringLiteral("Fill"), false));
    EXPECT_TRUE(::frmFill.loaded() && frmMDI->Fillfrm());
    makeCurrent(QStringLiteral("3"));
    EXPECT_TRUE(frmMDI->runEntryKey(QStringLiteral("LnStil"), false));
    EXPECT_TRUE(::frmLnStil.loaded() && frmMDI->LnStilfrm());
    EXPECT_FALSE(::frmFill.loaded());
    ::frmLnStil.unload();
    // The area's label key with the right button: shown, then its font chosen.
    makeCurrent(QStringLiteral("2"));
    EXPECT_TRUE(frmMDI->runEntryKey(QStringLiteral("FlBez"), true));
    EXPECT_EQ(fieldOf(2, "Größe"), QStringLiteral("8"));
    EXPECT_TRUE(frmMDI->Schriftfrm());
    ::frmSchrift.unload();
    // "&Schrift" on a line with its label hidden shows the label.
    makeCurrent(QStringLiteral("3"));
    mainwindow::mnuSchrift_Click();
    EXPECT_EQ(fieldOf(3, "Größe"), QStringLiteral("8"));
    EXPECT_TRUE(frmMDI->mnuLnTitle->Checked());
    // With the label shown it only opens the font window.
    mainwindow::mnuSchrift_Click();
    EXPECT_EQ(fieldOf(3, "Größe"), QStringLiteral("8"));
    ::frmSchrift.unload();
}
