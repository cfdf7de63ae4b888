// What one feature leaves for the next on the same map: the drawing state a
// text leaves for a grid square after it, the grid-square label after a
// redraw, the report of hidden entries once they are shown again, and the
// handles of a figure when a picture is inserted.
#include "InPlaceFixture.h"
#include "PixelColours.h"
#include "entries/PictureInsert.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/RasterCommands.h"
#include "mapview/Redraw.h"
#include "platform/ui/PanelStatusBar.h"
#include "platform/ui/Toolbar.h"
#include "table/EntryLists.h"

#include <QLabel>
#include <gtest/gtest.h>

using namespace inplace;
using namespace pixelcolours;

namespace {

const QString kPlan = QStringLiteral("Plan") + QChar(31);
const QRgb kSky = qRgb(170, 200, 255);

// The grid's header row: labels in the squares (state 4), black on white.
Row gridHeader(int typ = 17)
{
    return {kPlan, QStringLiteral("   40 * 40 m"), QStringLiteral("Arial"), 8, 0, 15, 0, 104, 4, 0, 0, typ};
}

Row square(const QString& label, int x, int y, int typ = 16)
{
    return {kPlan, label, QStringLiteral("0 - m"), 40, 0, 15, 0, x, y, 40, 40, typ};
}

// A framed text on a white box with a black frame, without a reference line.
Row framedText(const QString& eintrag, int x, int y)
{
    return {QStringLiteral("Text1"), eintrag, QStringLiteral("Arial"), 10, 0, 15, 0, x, y, 0, 0, 1};
}

QRgb shown(forms::Map& map, int x, int y)
{
    return map.surface().screenImage().pixel(x, y) | 0xff000000u;
}

bool anyShown(forms::Map& map, QRect r, QRgb colour)
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (shown(map, x, y) == (colour | 0xff000000u))
                return true;
    return false;
}

// Pixels of the map's own colour inside a square's inner part (its frame
// and its centred label left out).
int skyInside(forms::Map& map, int x, int y)
{
    int n = 0;
    for (const QPoint p : {QPoint(x + 4, y + 4), QPoint(x + 35, y + 4), QPoint(x + 4, y + 35), QPoint(x + 35, y + 35)})
        n += shown(map, p.x(), p.y()) == (kSky | 0xff000000u);
    return n;
}

forms::Map& mapOf(const QVector<Row>& rows)
{
    QVector<Row> all{header()};
    all += rows;
    forms::Map& map = openMap(all, QSize(800, 600), kSky);
    frmMDI->mnuRasterAktiv->Tag = QStringLiteral("1");
    frmMDI->mnuRasterEinblenden->Tag = QStringLiteral("1");
    return map;
}

class BetweenFeatures : public ::testing::Test {
protected:
    void SetUp() override { setPalette(); }
    void TearDown() override
    {
        hHatchBrush.reset();
        frmMDI->Karte = false;
    }
};

}  // namespace

// A grid square drawn right after a framed text is an outline with the map
// showing through, as the squares before the text are.
TEST_F(BetweenFeatures, AGridSquareAfterAFramedTextIsAnOutline)
{
    for (const bool textFirst : {false, true}) {
        QVector<Row> rows{gridHeader(), square(QStringLiteral("A-1"), 100, 100)};
        if (textFirst)
            rows << framedText(QStringLiteral("Hütte"), 400, 300) << square(QStringLiteral("B-1"), 140, 100);
        else
            rows << square(QStringLiteral("B-1"), 140, 100) << framedText(QStringLiteral("Hütte"), 400, 300);
        forms::Map& map = mapOf(rows);
        // The text itself is drawn as before: a white box inside its frame.
        EXPECT_TRUE(anyShown(map, QRect(400, 300, 40, 20), qRgb(255, 255, 255)));
        EXPECT_EQ(skyInside(map, 100, 100), 4) << "text first " << textFirst;
        EXPECT_EQ(skyInside(map, 140, 100), 4) << "text first " << textFirst;
        // Its outline is there.
        EXPECT_EQ(shown(map, 160, 100), qRgb(0, 0, 0) | 0xff000000u) << "text first " << textFirst;
        frmMDI->Karte = false;
    }
}

// The label that follows the pointer over the squares goes with every
// redraw, and comes back with the name of the square under the pointer.
TEST_F(BetweenFeatures, TheGridSquareLabelGoesWithARedrawAndComesBackRight)
{
    forms::Map& map = mapOf({gridHeader(), square(QStringLiteral("A-1"), 100, 100), square(QStringLiteral("B-1"), 140, 100),
                             square(QStringLiteral("C-1"), 180, 100), square(QStringLiteral("A-2"), 100, 140),
                             square(QStringLiteral("B-2"), 140, 140), square(QStringLiteral("C-2"), 180, 140)});
    QLabel* label = map.lblPLQ;
    map.Form_MouseMove(0, 0, 200, 160);
    ASSERT_FALSE(label->isHidden());
    EXPECT_EQ(label->text(), QStringLiteral("C-2"));

    // A redraw, as undo, paste, a search or printing end with.
    mapview::Redraw_Map();
    EXPECT_TRUE(label->isHidden()) << label->text().toStdString();
    map.Form_MouseMove(0, 0, 201, 161);
    ASSERT_FALSE(label->isHidden());
    EXPECT_EQ(label->text(), QStringLiteral("C-2"));
    EXPECT_NEAR(label->x() + label->width() / 2.0, 200, 1);

    // Hiding the squares takes the label with them; the pointer over where
    // they were brings none back.
    mainwindow::mnuRasterEinblenden_Click();
    EXPECT_TRUE(label->isHidden()) << label->text().toStdString();
    map.Form_MouseMove(0, 0, 150, 120);
    EXPECT_TRUE(label->isHidden()) << label->text().toStdString();
    // Shown again: the square under the pointer names itself.
    mainwindow::mnuRasterEinblenden_Click();
    EXPECT_TRUE(label->isHidden());
    map.Form_MouseMove(0, 0, 150, 121);
    ASSERT_FALSE(label->isHidden());
    EXPECT_EQ(label->text(), QStringLiteral("B-1"));
}

// Once hidden entries are shown again, the status bar no longer reports
// them and the toolbar's "Ein" goes; hiding brings both back.
TEST_F(BetweenFeatures, TheHiddenReportAndTheEinButtonFollowTheHiddenEntries)
{
    mapOf({gridHeader(), square(QStringLiteral("A-1"), 100, 100), square(QStringLiteral("B-1"), 140, 100),
           framedText(QStringLiteral("Weg"), 400, 300),
           {QStringLiteral("Text2"), QStringLiteral("Steg"), QStringLiteral("Arial"), 10, 0, 15, 0, 300, 300, 0, 0, -1}});
    // The lists of hidden and inactive entries, as opening a map builds them.
    List_Unsichtbare();
    List_Inaktive();
    mainwindow::setToolbarTag(QString());
    mainwindow::Set_Toolbar(true, 0);
    mapview::Redraw_Map();
    ui::PanelStatusBar& bar = *frmMDI->InfoBar;
    ui::ToolbarButton& ein = frmMDI->Toolbar1->Buttons(17);
    ASSERT_EQ(ein.Key(), QStringLiteral("Vis"));
    EXPECT_EQ(bar.panelText(3), QStringLiteral("1 Objekt unsichtbar"));
    EXPECT_TRUE(ein.Visible());

    // "Alle Einträge sichtbar machen".
    frmMDI->mnuObjVisAll_Click();
    EXPECT_EQ(bar.panelText(3), QString());
    EXPECT_FALSE(ein.Visible());
    EXPECT_FALSE(frmMDI->mnuObjVisJa->Enabled());

    // The squares hidden and shown again from the grid-square menu.
    mainwindow::mnuRasterEinblenden_Click();
    EXPECT_EQ(bar.panelText(3), QStringLiteral("3 Objekte unsichtbar"));
    EXPECT_TRUE(ein.Visible());
    EXPECT_TRUE(frmMDI->mnuObjVisJa->Enabled());
    mainwindow::mnuRasterEinblenden_Click();
    EXPECT_EQ(bar.panelText(3), QString());
    EXPECT_FALSE(ein.Visible());
    EXPECT_FALSE(frmMDI->mnuObjVisJa->Enabled());

    // Another text in the panel is not the redraw's to take away.
    bar.setPanelText(3, QStringLiteral("gedruckt"));
    mapview::Redraw_Map();
    EXPECT_EQ(bar.panelText(3), QStringLiteral("gedruckt"));
}

// A picture inserted while a figure is being edited ends that editing: no
// handle or frame of the figure stays over the map, and the toolbar is the
// normal one again.
TEST_F(BetweenFeatures, InsertingAPictureEndsTheEditingOfAFigure)
{
    forms::Map& map = mapWith({{QStringLiteral("Figur1"), QStringLiteral("Fig"), QStringLiteral("F 1"), 10, 12, 14, 0,
                                300, 300, 60, 40, 20}});
    mainwindow::setToolbarTag(QString());
    mainwindow::Set_Toolbar(true, 0);
    press(map, 330, 320, 0, true);
    ASSERT_FALSE(map.lblHandle[0]->isHidden());
    ASSERT_NE(mainwindow::toolbarTag(), QStringLiteral("Norm"));

    QImage picture(QSize(40, 20), QImage::Format_RGB888);
    picture.fill(qRgb(0, 0, 255));
    const QString file = testenv::tempDir() + QStringLiteral("/blau.bmp");
    ASSERT_TRUE(picture.save(file, "BMP"));
    int x = 100, y = 100;
    QString path = file;
    entries::Insert_Bild(x, y, path);

    for (QLabel* handle : map.lblHandle)
        EXPECT_TRUE(handle->isHidden());
    EXPECT_TRUE(map.lblShape->isHidden());
    EXPECT_EQ(mainwindow::toolbarTag(), QStringLiteral("Norm"));
    EXPECT_EQ(rowsInFile(entryDbPath(), "\"ID\"").last(), QStringLiteral("Bild"));
    EXPECT_EQ(shown(map, 110, 110), qRgb(0, 0, 255) | 0xff000000u);
    // The figure is drawn, without the handles' frame round it.
    EXPECT_EQ(shown(map, 296, 296), shown(map, 200, 200));
}
