// The scale-bar box on the map while the scale window is open: the pointer
// over its middle and ends, moving it, resizing it by an end with the
// measuring line and the rubber band, the lengths and the scale passed to
// the scale window, the hint; the scale row becoming the active entry.
#include "InPlaceFixture.h"
#include "analysis/MeasureWindows.h"
#include "analysis/ScaleEntry.h"
#include "common/LineControl.h"
#include "document/EntryDatabase.h"
#include "document/TextHelpers.h"
#include "entries/GotoEntry.h"
#include "exchange/ExportValues.h"
#include "mapview/ControlDrag.h"
#include "mapview/ControlPlace.h"
#include "platform/dao/Recordset.h"
#include "platform/runtime/Numbers.h"
#include "printing/PrintPreview.h"
#include "printing/ScaleValues.h"
#include "printing/frmSeiten.h"
#include "platform/ui/PanelStatusBar.h"
#include "support/TestEnv.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <cmath>

using namespace inplace;

namespace {

class ScaleBox : public InPlace {
protected:
    void TearDown() override
    {
        close();
        InPlace::TearDown();
    }

    // Closes the scale window without its save question (the box's work
    // counts as a change of the scale).
    static void close()
    {
        if (!::frmMass.loaded())
            return;
        ::frmMass->Tag.clear();
        ::frmMass.unload();
    }

    // The map at 100 %, the scale window open, the box at (100, 200) with
    // the given length across.
    forms::Map& open(float width = 150)
    {
        forms::Map& map = mapWith({});
        map.XPelsPerMeter = 11811;
        ::frmMass->show();
        // The main window active again, as after a click into the map.
        frmMDI->activateWindow();
        QCoreApplication::processEvents();
        mapview::setLeft(map.pic, 100);
        mapview::setTop(map.pic, 200);
        mapview::setWidth(map.pic, width);
        mapview::setHeight(map.pic, 17);
        map.pic->show();
        map.pic->Tag.clear();
        return map;
    }
};

}  // namespace

TEST_F(ScaleBox, ThePointerOverTheMiddleAndTheEnds)
{
    forms::Map& map = open();
    struct Case {
        float x;
        int pointer;
    };
    // Width 150: the ends are below 10 and from 140 on.
    const Case cases[] = {{5, ui::vbSizeWE}, {9.4f, ui::vbSizeWE}, {10, ui::vbCustom}, {139, ui::vbCustom},
                          {140, ui::vbSizeWE}, {149, ui::vbSizeWE}};
    for (const Case& c : cases) {
        map.pic_MouseMove(0, 0, c.x, 8);
        EXPECT_EQ(ui::mousePointer(map.pic), c.pointer) << c.x;
    }
    // A vertical bar: its ends along Y, the north-south arrow.
    ::frmMass->optVertikal->setChecked(true);
    mapview::setHeight(map.pic, 150);
    map.pic_MouseMove(0, 0, 8, 3);
    EXPECT_EQ(ui::mousePointer(map.pic), ui::vbSizeNS);
    map.pic_MouseMove(0, 0, 8, 75);
    EXPECT_EQ(ui::mousePointer(map.pic), ui::vbCustom);
}

TEST_F(ScaleBox, TheHintIsWrittenOnce)
{
    forms::Map& map = open();
    frmMDI->InfoBar->Tag.clear();
    map.pic_MouseMove(0, 0, 50, 8);
    EXPECT_EQ(frmMDI->InfoBar->Tag, QStringLiteral("Maß"));
    EXPECT_EQ(frmMDI->InfoBar->panelText(1),
              QStringLiteral("linke Maustaste:  Maßstab verschieben oder  <- Länge -> ändern."));
    EXPECT_EQ(frmMDI->InfoBar->panelText(2), QString());
    frmMDI->InfoBar->setPanelText(1, QStringLiteral("anders"));
    map.pic_MouseMove(0, 0, 60, 8);
    EXPECT_EQ(frmMDI->InfoBar->panelText(1), QStringLiteral("anders"));
}

TEST_F(ScaleBox, ANarrowBoxPressedBetweenItsEndsResizesFromTheLeft)
{
    forms::Map& map = open(18);
    // Width 18: X from 8 to below 11 is an end for the pointer and the left
    // end for the press.
    map.pic_MouseMove(0, 0, 9, 8);
    ASSERT_EQ(ui::mousePointer(map.pic), ui::vbSizeWE);
    map.pic_MouseDown(1, 0, 9, 8);
    EXPECT_EQ(map.pic->Tag, QStringLiteral("ML"));
    EXPECT_EQ(map.Line2->X1, 118.0f);
    EXPECT_EQ(map.Line1->X2, 100.0f);
    EXPECT_FALSE(map.Line1->isHidden());
    EXPECT_EQ(map.pic->surface().DrawMode(), gdi::DrawMode::NotXorPen);
    EXPECT_FALSE(map.pic->surface().AutoRedraw());
    map.pic_MouseUp(1, 0, 9, 8);
}

TEST_F(ScaleBox, AnEndPressedLaysTheMeasuringLineFromTheFixedEnd)
{
    struct Case {
        bool vertical;
        QPointF at;  // in the box
        const char* tag;
        QLineF line1, line2;
    };
    // The box at (100, 200): 150 × 17 across, 17 × 150 down.
    const Case cases[] = {
        {false, {3, 8}, "ML", {250, 208, 100, 208}, {250, 190, 250, 227}},
        {false, {145, 8}, "MR", {100, 208, 250, 208}, {100, 190, 100, 227}},
        {true, {8, 3}, "MO", {108, 350, 108, 200}, {90, 350, 127, 350}},
        {true, {8, 145}, "MU", {108, 200, 108, 350}, {90, 200, 127, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        forms::Map& map = open();
        if (c.vertical) {
            ::frmMass->optVertikal->setChecked(true);
            mapview::setWidth(map.pic, 17);
            mapview::setHeight(map.pic, 150);
        }
        map.pic_MouseMove(0, 0, float(c.at.x()), float(c.at.y()));
        map.pic_MouseDown(1, 0, float(c.at.x()), float(c.at.y()));
        EXPECT_EQ(map.pic->Tag, QLatin1String(c.tag));
        EXPECT_EQ(QLineF(map.Line1->X1, map.Line1->Y1, map.Line1->X2, map.Line1->Y2), c.line1);
        EXPECT_EQ(QLineF(map.Line2->X1, map.Line2->Y1, map.Line2->X2, map.Line2->Y2), c.line2);
        map.pic_MouseUp(1, 0, float(c.at.x()), float(c.at.y()));
        close();
    }
}

TEST_F(ScaleBox, APressInTheMiddleDragsTheBox)
{
    forms::Map& map = open();
    const QPoint middle(100 + 50, 200 + 8);
    map.pic_MouseMove(0, 0, 50, 8);
    ASSERT_EQ(ui::mousePointer(map.pic), ui::vbCustom);
    pressAt(map, middle);
    EXPECT_TRUE(map.drag().active());
    EXPECT_EQ(map.drag().source(), map.pic);
    EXPECT_TRUE(map.pic->Tag.isEmpty());
    moveTo(map, middle + QPoint(40, 30));
    releaseAt(map, middle + QPoint(40, 30));
    EXPECT_FALSE(map.drag().active());
    EXPECT_EQ(map.pic->pos(), QPoint(140, 230));
    EXPECT_EQ(map.pic->size(), QSize(150, 17));
    // The ends marked around the box's new place.
    EXPECT_EQ(QLineF(map.Line1->X1, map.Line1->Y1, map.Line1->X2, map.Line1->Y2), QLineF(140, 220, 140, 260));
    EXPECT_EQ(QLineF(map.Line2->X1, map.Line2->Y1, map.Line2->X2, map.Line2->Y2), QLineF(290, 220, 290, 260));
    EXPECT_TRUE(testenv::host().messages().isEmpty());

    // Let go over the box itself: it moves by the pointer's travel.
    map.XDrag = 50;
    map.YDrag = 8;
    map.pic_DragDrop(map.pic, 60, 4);
    EXPECT_EQ(map.pic->pos(), QPoint(150, 226));
}

TEST_F(ScaleBox, ResizingPassesTheLengthAndTheScale)
{
    struct Case {
        int unit;  // 0 pixels, 1 millimetres
        QString length;
    };
    // 500 m over 250 pixels (66,1 printed mm: the map prints at the
    // screen's resolution, whatever its file's 11811 pixels per metre say):
    // the scale is the printed one of the bar, whichever unit the length is
    // shown in.
    const Case cases[] = {{0, QStringLiteral("250")}, {1, QStringLiteral("66,1")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        forms::Map& map = open();
        forms::frmMass& mass = *::frmMass;
        mass.cmbKarte->setCurrentIndex(c.unit);
        mass.Combo->setCurrentText(QStringLiteral("Meter"));
        mass.txtMass2->setText(QStringLiteral("500"));
        map.pic_MouseMove(0, 0, 145, 8);
        map.pic_MouseDown(1, 0, 145, 8);
        ASSERT_EQ(map.pic->Tag, QStringLiteral("MR"));
        // The pointer 251 pixels from the fixed left end on the axis.
        map.pic_MouseMove(1, 0, 251, 8);
        EXPECT_EQ(mass.Mass_Laenge, 250);
        EXPECT_EQ(map.pic->width(), 250);
        EXPECT_EQ(ui::mousePointer(map.pic), ui::vbSizeWE);
        EXPECT_EQ(mass.txtMass1->text(), c.length);
        EXPECT_EQ(mass.lblMass->text(), analysis::Get_Massstab_Text(QStringLiteral("Meter"), 250, 500));
        map.pic_MouseUp(1, 0, 251, 8);
        EXPECT_TRUE(map.pic->Tag.isEmpty());
        close();
    }
}

// The length box has one conversion, the caption's: at rest, while
// dragged and typed back it gives the same length for the same ruler, in
// map pixels or printed millimetres, zoomed or not, and the millimetres
// are those the caption's "1 : n" divides by.
TEST_F(ScaleBox, TheLengthBoxAgreesWithTheCaptionAtRestDraggedAndTyped)
{
    struct Case {
        int unit;  // 0 pixels, 1 millimetres
        float bzf;
    };
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{0, 2}, Case{1, 2}}) {
        SCOPED_TRACE(testing::Message() << "unit " << c.unit << ", Bzf " << c.bzf);
        forms::Map& map = open();
        map.Bzf = c.bzf;
        forms::frmMass& mass = *::frmMass;
        mass.cmbKarte->setCurrentIndex(c.unit);
        mass.Combo->setCurrentText(QStringLiteral("Meter"));
        mass.txtMass2->setText(QStringLiteral("500"));
        map.pic_MouseMove(0, 0, 145, 8);
        map.pic_MouseDown(1, 0, 145, 8);
        map.pic_MouseMove(1, 0, 251, 8);
        const double dragged = doc::Val_Komma(mass.txtMass1->text());
        const QString caption = mass.lblMass->text();
        map.pic_MouseUp(1, 0, 251, 8);
        const double mapPixels = 250.0 * c.bzf;
        const double want = c.unit == 1 ? mapPixels * analysis::printedMmPerMapPixel() : mapPixels;
        EXPECT_NEAR(dragged, want, 0.05);
        // At rest.
        mass.cmbKarte_Click();
        EXPECT_NEAR(doc::Val_Komma(mass.txtMass1->text()), dragged, 0.05);
        if (c.unit == 1) {
            // 500 m over that many printed millimetres.
            const double ratio = 500.0 * 1000 / (mapPixels * analysis::printedMmPerMapPixel());
            EXPECT_EQ(caption, QStringLiteral("Maßstab = 1 : ") + vb::Format(ratio, QStringLiteral("# ### ###")));
        }
        // The shown length typed back leaves the ruler as long as it was.
        mass.txtMass1->setText(mass.txtMass1->text());
        mass.txtMass1_LostFocus();
        EXPECT_NEAR(map.pic->width(), 250, 1);
        EXPECT_EQ(mass.lblMass->text(), caption);
        map.Bzf = 1;
        close();
    }
}

TEST_F(ScaleBox, TheScaleWhileDraggingIsTheSavedOneAndThePreviews)
{
    // Zoomed out (a window pixel is two map pixels) and printed at 1,5: the
    // caption is the printed map's scale, as saving and the preview give it.
    forms::Map& map = open();
    dao::Recordset& rs = doc::rsMapData;
    rs.MoveFirst();
    rs.Edit();
    rs.Fields("Yline") = 1500;
    rs.Update();
    doc::dDruckfaktor = 1.5;
    map.Bzf = 2;
    forms::frmMass& mass = *::frmMass;
    mass.Combo->setCurrentText(QStringLiteral("Meter"));
    mass.txtMass2->setText(QStringLiteral("500"));
    map.pic_MouseMove(0, 0, 145, 8);
    map.pic_MouseDown(1, 0, 145, 8);
    map.pic_MouseMove(1, 0, 251, 8);
    const QString dragged = mass.lblMass->text();
    EXPECT_EQ(dragged, analysis::Get_Massstab_Text(QStringLiteral("Meter"), 500, 500));
    map.pic_MouseUp(1, 0, 251, 8);

    map.pic->Tag = QStringLiteral("H");
    analysis::Set_Massstab();
    EXPECT_EQ(testenv::host().messages(), QStringList());
    EXPECT_EQ(mass.lblMass->text(), dragged);
    EXPECT_EQ(printing::nMassKarte, 500);

    // The preview draws from the work bitmap the map's drawing leaves.
    QImage work(1000, 750, QImage::Format_RGB888);
    work.fill(Qt::white);
    ASSERT_TRUE(work.save(printing::tempBitmapPath(), "BMP"));
    exchange::nBildBreite = work.width();
    printing::previewWorkArea = QRect(0, 0, 1280, 1024);
    printing::Druck_Vorschau(1);
    printing::previewWorkArea.reset();
    exchange::nBildBreite = 0;
    EXPECT_EQ(testenv::host().messages(), QStringList());
    ASSERT_TRUE(::frmSeiten.loaded());
    EXPECT_EQ(::frmSeiten->lblMass->text(), dragged);
    ::frmSeiten->Dirty = false;
    ::frmSeiten.unload();
    map.Bzf = 1;
}

TEST_F(ScaleBox, FarOffTheAxisTheCrosshairAndTheStraightDistance)
{
    forms::Map& map = open();
    forms::frmMass& mass = *::frmMass;
    map.pic_MouseMove(0, 0, 145, 8);
    map.pic_MouseDown(1, 0, 145, 8);
    map.pic_MouseMove(1, 0, 200, 33);  // 25 pixels below the axis
    EXPECT_EQ(ui::mousePointer(map.pic), ui::vbCrosshair);
    EXPECT_EQ(mass.Mass_Laenge, qint16(std::nearbyint(std::hypot(200.0, 25.0) - 1)));
    EXPECT_EQ(map.pic->width(), mass.Mass_Laenge);
    // "?" as the length in nature: the scale stays as it was.
    EXPECT_EQ(mass.lblMass->text(), QStringLiteral("Maßstab = 1 : ?"));
    EXPECT_EQ(mass.txtMass1->text(), QString::number(mass.Mass_Laenge));
    map.pic_MouseUp(1, 0, 200, 33);
    // Released: the bar painted, black, green, black …, and the ends marked.
    const QImage bar = map.pic->surface().Image();
    const int w = map.pic->width();
    EXPECT_EQ(bar.pixel(w / 10, 8) | 0xff000000u, qRgb(0, 0, 0));
    EXPECT_EQ(bar.pixel(3 * w / 10, 8) | 0xff000000u, qRgb(0, 255, 0));
    EXPECT_EQ(bar.pixel(w / 10, 1) | 0xff000000u, qRgb(192, 192, 192));
    EXPECT_EQ(map.Line2->X1, 100.0f + float(w));
}

TEST_F(ScaleBox, ALeftEndMovesTheBoxAndKeepsTheRightEnd)
{
    forms::Map& map = open();
    map.pic_MouseMove(0, 0, 3, 8);
    map.pic_MouseDown(1, 0, 3, 8);
    ASSERT_EQ(map.pic->Tag, QStringLiteral("ML"));
    // 51 pixels further left than the box's left edge.
    map.pic_MouseMove(1, 0, -51, 8);
    EXPECT_EQ(::frmMass->Mass_Laenge, 200);
    EXPECT_EQ(map.pic->geometry(), QRect(50, 200, 200, 17));
    map.pic_MouseUp(1, 0, -51, 8);
}

TEST_F(ScaleBox, ChangingTheOrientationEndsTheResizeAtTheNextMove)
{
    forms::Map& map = open();
    map.pic_MouseMove(0, 0, 145, 8);
    map.pic_MouseDown(1, 0, 145, 8);
    ASSERT_EQ(map.pic->Tag, QStringLiteral("MR"));
    ::frmMass->optVertikal->setChecked(true);
    frmMDI->InfoBar->Tag.clear();
    map.pic_MouseMove(1, 0, 300, 8);
    EXPECT_TRUE(map.pic->Tag.isEmpty());
    EXPECT_EQ(map.pic->width(), 150);
    EXPECT_TRUE(frmMDI->InfoBar->Tag.isEmpty());
}

// The scale window's opening and the scale's store make the scale row the
// active entry: the box, picture or frame of the entry before goes (its
// typing stored first), so no drag of it can drop on the scale row.
TEST_F(ScaleBox, TheScaleBecomingActiveTakesAnotherEntrysControlsAway)
{
    enum class Road { Opening, Store };
    struct Case {
        const char* name;
        Row row;
        const char* typed;
    };
    const Row scale{QStringLiteral("Maßstab"), QStringLiteral("Meter"), QStringLiteral("200"), 200, 9, 0, 150,
                    100, 500, 250, 510, 11};
    const Case cases[] = {
        {"picture", {QStringLiteral("Bild1"), QStringLiteral("Bild.bmp"), QStringLiteral("-"), 0, 0, 15, 0, 300, 200, 0, 0, 5}, ""},
        {"figure", {QStringLiteral("Figur1"), QStringLiteral("Teich"), QStringLiteral("F 1"), 10, 12, 14, 0, 500, 300, 80, 60, 20}, ""},
        {"text", text(QStringLiteral("Text1"), QStringLiteral("Eins"), 200, 100), "Zwei"},
    };
    for (const Road road : {Road::Opening, Road::Store}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (road == Road::Opening ? " opening" : " store"));
            QImage picture(40, 30, QImage::Format_RGB888);
            picture.fill(qRgb(0, 128, 255));
            const QString folder = testenv::tempDir();
            ASSERT_TRUE(picture.save(folder + QStringLiteral("/Bild.bmp")));
            nextMapFolder = folder;
            QVector<Row> entries{c.row};
            if (road == Road::Opening)
                entries << scale;
            forms::Map& map = mapWith(entries);
            map.XPelsPerMeter = 11811;
            if (road == Road::Store)
                ::frmMass->show();
            selectEntry(map, c.row[0].toString());
            entries::Goto_Eintrag();
            if (*c.typed)
                QTest::keyClicks(map.Text2, QString::fromUtf8(c.typed));
            const bool shown = !map.Text2->isHidden() || !map.imgBild->isHidden() || !map.lblShape->isHidden();
            ASSERT_TRUE(shown);
            if (road == Road::Opening) {
                ::frmMass->show();
            } else {
                forms::frmMass& mass = *::frmMass;
                mapview::setLeft(map.pic, 100);
                mapview::setTop(map.pic, 500);
                mapview::setWidth(map.pic, 150);
                mapview::setHeight(map.pic, 17);
                map.pic->show();
                mass.Combo->setCurrentText(QStringLiteral("Meter"));
                mass.txtMass2->setText(QStringLiteral("500"));
                mass.btnOK_Click();
            }
            EXPECT_TRUE(map.Text2->isHidden());
            EXPECT_TRUE(map.imgBild->isHidden());
            EXPECT_TRUE(map.lblShape->isHidden());
            for (QLabel* handle : map.lblHandle)
                EXPECT_TRUE(handle->isHidden());
            doc::rsMapData.setBookmark(map.Lesezeichen);
            EXPECT_EQ(doc::rsMapData.Fields("Typ").Value().toInt(), 11);
            // The entry before stands where it stood, with what was typed.
            EXPECT_EQ(field(1, "\"Xmap\"||'|'||\"Ymap\"||'|'||\"Eintrag\""),
                      c.row[7].toString() + u'|' + c.row[8].toString() + u'|' + c.row[1].toString()
                          + QString::fromUtf8(c.typed));
            EXPECT_TRUE(testenv::host().messages().isEmpty());
            close();
        }
    }
}
