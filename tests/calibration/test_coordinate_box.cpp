// The geographic reference points on the map window: the marks, placing a
// point (with the yes/no window frmInfo), making a taken point current,
// the coordinate box's text entries, key filter and change handler, the
// map window's keys and the drops of the box.
#include "GridDialogFixture.h"

#include "calibration/frmInfo.h"
#include "common/StandardColours.h"
#include "common/ViewMapping.h"
#include "platform/gdi/SurfaceTypes.h"
#include "platform/runtime/Numbers.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/KeyArguments.h"
#include "platform/ui/TestUiHost.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace tooltest;

namespace {

// The box text separates its three lines with two characters each. Every caret offset below counts
// both, so a single line feed here would shift all of them.
const QString CRLF = QStringLiteral("\r\n");

// A decimal template text of P1.
QString decimalText(const char* lon = "+012,500000", const char* lat = "+51,000000")
{
    // With the default values the longitude sign stands at offset 11 (P1 is 2, the break 2, the
    // caption 7) and the latitude sign at 31 (11 for the longitude, 2 for the break, 7 for the
    // caption). The typing cases rely on both offsets, so the captions must keep their length of
    // seven characters.
    return QStringLiteral("P1") + CRLF + QStringLiteral("Länge :") + QString::fromUtf8(lon) + CRLF +
           QStringLiteral("Breite:") + QString::fromUtf8(lat);
}

// Same layout for degrees, minutes and seconds. It takes ready QStrings because the values hold
// characters outside ASCII.
QString gmsText(const QString& lon, const QString& lat)
{
    return QStringLiteral("P1") + CRLF + QStringLiteral("Länge :") + lon + CRLF + QStringLiteral("Breite:") + lat;
}

using GeoPoints = GridDialog;

// --- marks -------------------------------------------------------------------------------

TEST_F(Tool, ReferenceMarkArmsFollowTheZoomCircleStays)
{
    // The arm is 10 divided by the zoom factor: 10 / 0.5 gives 20 and 10 / 10 gives 1. The circle
    // ignores the factor, so the pixel at 105 is looked up in all three cases.
    struct Case {
        float bzf;
        int arm;
    };
    tiklon::forms::Map& m = openPattern(400, 300);
    for (const Case c : {Case{1, 10}, Case{0.5f, 20}, Case{10, 1}}) {
        SCOPED_TRACE(c.bzf);
        m.Bzf = c.bzf;
        // Colour 0 and width 1 make the circle and the dot single black pixels that can be
        // compared exactly.
        m.surface().setForeColor(0);
        m.surface().setDrawWidth(1);
        m.SetRfPt(100, 60);
        // QLineF compares start and end separately, so the direction counts too: Line2 runs left
        // to right, Line1 from bottom to top.
        EXPECT_EQ(lineOf(*m.Line2), QLineF(100 - c.arm, 60, 100 + c.arm, 60));
        EXPECT_EQ(lineOf(*m.Line1), QLineF(100, 60 + c.arm, 100, 60 - c.arm));
        EXPECT_TRUE(m.Line1->isVisible() && m.Line2->isVisible());
        EXPECT_EQ(shown(105, 60), 0xff000000u);  // the circle, radius 5
        EXPECT_EQ(shown(100, 60), 0xff000000u);  // the dot
    }
}

TEST_F(Tool, CurrentPointMarkTwiceRestoresThePicture)
{
    tiklon::forms::Map& m = openPattern(400, 300);
    m.Bzf = 1;
    // Centre, three pixels to the right and three pixels up: the samples taken before the mark is
    // drawn, to be found again after the second call.
    const QRgb before[] = {shown(100, 50), shown(103, 50), shown(100, 47)};
    // The argument is a map position, so the scroll offset is added. At factor 1 it drops out
    // again and XCross is the plain window position 100.
    m.RfPt_Activate(100 + m.SX, 50 + m.SY);
    EXPECT_NE(shown(100, 50), before[0]);
    EXPECT_EQ(m.XCross, 100);
    EXPECT_EQ(m.YCross, 50);
    m.RfPt_Activate(100 + m.SX, 50 + m.SY);
    EXPECT_EQ(shown(100, 50), before[0]);
    EXPECT_EQ(shown(103, 50), before[1]);
    EXPECT_EQ(shown(100, 47), before[2]);
    // The draw mode must read 13 once both calls are done, whatever mode the mark itself was drawn
    // with. Later drawing on the surface depends on it.
    EXPECT_EQ(m.surface().DrawMode(), 13);
}

// --- placing a point ---------------------------------------------------------------------------

TEST_F(GeoPoints, PlacingStoresThePointAndShowsItsBox)
{
    // Window to map is position times factor plus scroll offset: 100 * 2 + 30 = 230 and 50 * 2 +
    // 40 = 140. The box's own place is stored ten map pixels further in both directions, here 240
    // and 150.
    struct Case {
        float bzf;
        int sx, sy;
        qint32 xPix, yPix, xTxt, yTxt;
        const char* xText;
        const char* yText;
    };
    // The second point lies past 32767 pixels: stored whole.
    const Case cases[] = {{2, 30, 40, 230, 140, 240, 150, " 230", " 140"},
                          {1, 39900, 0, 40000, 50, 40010, 60, " 40000", " 50"}};
    frmGrid& d = openGeo();
    tiklon::forms::Map& m = *tiklon::Map;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xText);
        // An empty position in the dialog lets the point be placed without a question. In the
        // second case the record still holds 230 and 140 from the first, so it is this text and
        // not the record that decides.
        d.txt_Geo_X_Pix->clear();
        m.Bzf = c.bzf;
        m.SX = c.sx;
        m.SY = c.sy;
        // Set_Geo_Ref_Pos takes its position by reference and can write to it, so variables are
        // needed here.
        float x = 100;
        float y = 50;
        m.Set_Geo_Ref_Pos(x, y);
        const tiklon::GeoRfptRecord& p = tiklon::arrGeoRfPkt[1];
        EXPECT_EQ(p.xPix, c.xPix);
        EXPECT_EQ(p.yPix, c.yPix);
        EXPECT_EQ(p.xTxt, c.xTxt);
        EXPECT_EQ(p.yTxt, c.yTxt);
        // The dialog shows a number with a leading blank in the place of the sign, as Str does in
        // Visual Basic. Comparisons have to include it.
        EXPECT_EQ(d.txt_Geo_X_Pix->text(), QString::fromLatin1(c.xText));
        EXPECT_EQ(d.txt_Geo_Y_Pix->text(), QString::fromLatin1(c.yText));
        EXPECT_EQ(m.Grid, 18);
        EXPECT_EQ(m.Text2->Tag, QStringLiteral("Change"));
        EXPECT_TRUE(m.Text2->isVisible());
        // The new template goes to the box and to the clipboard alike.
        EXPECT_EQ(m.boxText(), decimalText());
        EXPECT_EQ(ui::clipboardText(), decimalText());
        // The mark is kept in window pixels: XCross stays 100 although the stored position is 230
        // or 40000.
        EXPECT_EQ(m.XCross, 100);
        EXPECT_EQ(m.YCross, 50);
        EXPECT_TRUE(testenv::host().messages().isEmpty());
    }
}

TEST_F(GeoPoints, MovingAPlacedPointAsksAndOnlyYesMovesIt)
{
    frmGrid& d = openGeo();
    tiklon::forms::Map& m = *tiklon::Map;
    // Every end but "Ja" answers "Nein", and the wait for it returns.
    for (const char* answer : {"Nein", "close", "Esc", "deleted", "destroyed", "Ja"}) {
        SCOPED_TRACE(answer);
        // With factor 1 and no scrolling, window and map positions are the same, so 120 and 80 can
        // be compared directly. Point, texts and Tag are set anew on each pass, so no answer
        // builds on the one before.
        m.Bzf = 1;
        m.SX = 0;
        m.SY = 0;
        tiklon::arrGeoRfPkt[1].xPix = 20;
        tiklon::arrGeoRfPkt[1].yPix = 30;
        d.txt_Geo_X_Pix->setText(QStringLiteral(" 20"));
        d.txt_Geo_Y_Pix->setText(QStringLiteral(" 30"));
        // An answer left from an earlier question must not count.
        d.Tag = QStringLiteral("Ja");
        // The answer has to be arranged before the call, since Set_Geo_Ref_Pos comes back only
        // after the question has ended. The window is gone by then, which is why its text is read
        // from infoText.
        answerInfo(QString::fromLatin1(answer));
        float x = 120;
        float y = 80;
        m.Set_Geo_Ref_Pos(x, y);
        EXPECT_TRUE(infoText.startsWith(QStringLiteral("Referenzpunkt: P1\r") + vb::LoadResString(944)));
        // The old positions are trimmed, while the new ones keep their leading blank. That is why
        // two blanks stand before 120 and 80.
        EXPECT_TRUE(infoText.endsWith(
            QStringLiteral("alte X-Position: 20 --> neue X-Position:  120\ralte Y-Position: 30 --> neue Y-Position:  80")))
            << infoText.toStdString();
        EXPECT_FALSE(tiklon::frmInfo.loaded());
        if (QLatin1String(answer) == QLatin1String("Ja")) {
            EXPECT_EQ(tiklon::arrGeoRfPkt[1].xPix, 120);
            EXPECT_EQ(d.txt_Geo_X_Pix->text(), QStringLiteral(" 120"));
        } else {
            EXPECT_EQ(d.Tag, QStringLiteral("Nein"));
            EXPECT_EQ(tiklon::arrGeoRfPkt[1].xPix, 20);
            EXPECT_EQ(tiklon::arrGeoRfPkt[1].yPix, 30);
            EXPECT_EQ(d.txt_Geo_X_Pix->text(), QStringLiteral(" 20"));
            // After a refusal the arguments have been overwritten: x is the old 20, y is 35, five
            // more than the stored 30. A caller that goes on using them no longer has the 120 and
            // 80 it passed.
            EXPECT_EQ(x, 20);
            EXPECT_EQ(y, 35);
        }
    }
}

// --- the question window -------------------------------------------------------------------------

TEST_F(GeoPoints, QuestionWindowForAMetricCorner)
{
    frmGrid& d = open(20);
    tiklon::forms::Map& m = *tiklon::Map;
    d.Tag = QStringLiteral("No");  // selecting the corner runs nothing
    d.optRefpt[2]->setChecked(true);
    d.Tag.clear();
    // The coordinates are padded on purpose. The question has to show them trimmed.
    fillRow(d, 2, " 496500 ", "  5326000", "1200", "800");
    // The new position comes from ShapeX and ShapeY by the same rule as for placing: 100 * 2 + 50
    // = 250 and 40 * 2 + 0 = 80.
    m.ShapeX = 100;
    m.ShapeY = 40;
    m.Bzf = 2;
    m.SX = 50;
    m.SY = 0;
    // The window is built on this first access and composes its text from the dialog and the map
    // at that moment. Corner, row, shape and zoom must therefore all be set before it.
    tiklon::forms::frmInfo& info = *tiklon::frmInfo;
    EXPECT_EQ(info.message(), vb::LoadResString(944) + QStringLiteral("\rRechtswert: 496500\rHochwert  : 5326000") +
                                  QStringLiteral("\ralte X-Position: 1200 --> neue X-Position:  250") +
                                  QStringLiteral("\ralte Y-Position: 800 --> neue Y-Position:  80"));
    EXPECT_EQ(info.cmdHelp->text(), QStringLiteral("Ja"));
    EXPECT_EQ(info.cmdInfo->text(), QStringLiteral("Nein"));
    // isHidden tells whether the button itself was hidden. isVisible would be false for both
    // buttons here, because the window has not been shown.
    EXPECT_FALSE(info.cmdInfo->isHidden());
    // The question also marks the two pixel boxes of the corner concerned in the dialog, so the
    // user sees which values would be replaced.
    EXPECT_EQ(frmGrid::boxColour(d.txtPix_X[2]), common::standardColour(12));
    EXPECT_EQ(frmGrid::boxColour(d.txtPix_Y[2]), common::standardColour(12));
    EXPECT_EQ(info.windowTitle(), vb::LoadResString(946));
    EXPECT_TRUE(tiklon::frmMDI->Infofrm());
    // The answer travels through the dialog's Tag, the same one that holds "Nein" after a refused
    // move. Infofrm is true while the window is loaded and drops back with the unload.
    info.cmdHelp->click();
    EXPECT_EQ(d.Tag, QStringLiteral("Ja"));
    tiklon::frmInfo.unload();
    EXPECT_FALSE(tiklon::frmMDI->Infofrm());
}

TEST_F(GeoPoints, QuestionWindowWithoutACornerOffersOk)
{
    frmGrid& d = open(20);
    // "No" keeps the option handlers quiet while the corners are cleared. It has to be gone again
    // before the question window is built.
    d.Tag = QStringLiteral("No");
    for (QRadioButton* option : d.optRefpt)
        d.clearOption(option);
    d.Tag.clear();
    tiklon::forms::frmInfo& info = *tiklon::frmInfo;
    // Without a selected corner there is no position to compare, so the window turns into a
    // notice: resource text 948 follows 944, and one button labelled Ok remains.
    EXPECT_EQ(info.message(), vb::LoadResString(944) + vb::LoadResString(948));
    EXPECT_TRUE(info.cmdInfo->isHidden());
    EXPECT_EQ(info.cmdHelp->text(), QStringLiteral("Ok"));
}

// The question with the old and new positions shows whole, its buttons
// below it, the window within the screen's available area wherever the
// dialog stands, and it opens whole there once framed.
TEST_F(GeoPoints, QuestionWindowShowsItsWholeTextOnTheScreen)
{
    frmGrid& d = openGeo();
    tiklon::forms::Map& m = *tiklon::Map;
    const QRect area = ui::workArea(&d);
    d.txt_Geo_X_Pix->setText(QStringLiteral(" 20"));
    d.txt_Geo_Y_Pix->setText(QStringLiteral(" 30"));
    m.Bzf = 1;
    m.SX = 0;
    m.SY = 0;
    // Positions of four digits make the lines of the question longer than in the tests above.
    m.ShapeX = 2000;
    m.ShapeY = 1500;
    // The dialog stands at the top, half below the bottom edge, and with just its uppermost 20
    // pixels inside. In all three cases half of it is also past the right edge, so a window placed
    // simply relative to the dialog would leave the screen.
    for (const int top : {area.top(), area.bottom() - d.frameGeometry().height() / 2, area.bottom() - 20}) {
        SCOPED_TRACE(top);
        d.move(area.right() - d.frameGeometry().width() / 2, top);
        tiklon::forms::frmInfo& info = *tiklon::frmInfo;
        info.show();
        // The pending events are handled first, so that size and frame are settled before
        // frameGeometry is read.
        QCoreApplication::processEvents();
        // Makes sure the long question is shown. With the short notice the size checks below would
        // prove little.
        ASSERT_TRUE(info.message().contains(QStringLiteral("neue X-Position:"))) << info.message().toStdString();
        EXPECT_TRUE(area.contains(info.frameGeometry()))
            << info.frameGeometry().x() << "," << info.frameGeometry().y() << " " << info.frameGeometry().width()
            << "x" << info.frameGeometry().height();
        QLabel* label = info.Label1;
        // sizeHint is the room the whole text needs. A smaller label would cut lines off.
        EXPECT_GE(label->width(), label->sizeHint().width());
        EXPECT_GE(label->height(), label->sizeHint().height());
        EXPECT_TRUE(info.rect().contains(label->geometry()));
        for (QPushButton* button : {info.cmdHelp, info.cmdInfo}) {
            EXPECT_TRUE(info.rect().contains(button->geometry())) << button->text().toStdString();
            // Measured against the height the text needs, not the height the label happens to
            // have, so a label that is too low cannot hide an overlap.
            EXPECT_GE(button->y(), label->y() + label->sizeHint().height()) << button->text().toStdString();
        }
        // Unloading makes the next pass build the window again and work out its place for the
        // moved dialog.
        tiklon::frmInfo.unload();
    }
}

// --- making a point current ------------------------------------------------------------------------

TEST_F(GeoPoints, ActivatingATakenPointShowsItsBox)
{
    openGeo();
    tiklon::forms::Map& m = *tiklon::Map;
    // Map to window is the reverse of placing: (300 - 100) / 0.5 = 400 and (240 - 40) / 0.5 = 400
    // for the mark, (310 - 100) / 0.5 = 420 and (250 - 40) / 0.5 = 420 for the box.
    m.Bzf = 0.5;
    m.SX = 100;
    m.SY = 40;
    tiklon::GeoRfptRecord& p = tiklon::arrGeoRfPkt[1];
    p.xPix = 300;
    p.yPix = 240;
    p.xTxt = 310;
    p.yTxt = 250;
    p.InfoText = decimalText();
    tiklon::Activate_Rect(1);
    EXPECT_EQ(m.XCross, 400);
    EXPECT_EQ(m.YCross, 400);
    EXPECT_EQ(m.Text2->pos(), QPoint(420, 420));
    // "Old" marks a text that came from the record and has not been edited. Typing turns it into
    // "Change".
    EXPECT_EQ(m.Text2->Tag, QStringLiteral("Old"));
    EXPECT_EQ(m.Tag, QStringLiteral("Text2"));
    EXPECT_EQ(m.boxText(), decimalText());
    // focusWidget names the child that has or would get the focus, so the check does not depend on
    // the window being active.
    EXPECT_EQ(m.focusWidget(), m.Text2);
    EXPECT_EQ(m.boxForeColor(), 0);
    EXPECT_EQ(m.boxBackColor(), common::standardColour(15));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// --- text entries ---------------------------------------------------------------------------------

TEST_F(Tool, NewTextResolvesAColourClash)
{
    struct Case {
        int vg, hg, wantVG, wantHG;
    };
    openPattern(200, 150);
    for (int i = 0; i <= 15; ++i)
        tiklon::arrPalette[size_t(i)] = common::standardColour(i);
    // Equal numbers are pulled apart. With 7 and 7 nHG moves on to 8; at the ends nVG jumps to the
    // opposite end instead, so 0 and 0 become 15 and 0, and 15 and 15 become 0 and 15. 3 and 5
    // differ already and stay.
    for (const Case c : {Case{7, 7, 7, 8}, Case{0, 0, 15, 0}, Case{15, 15, 0, 15}, Case{3, 5, 3, 5}}) {
        tiklon::nVG = std::int16_t(c.vg);
        tiklon::nHG = std::int16_t(c.hg);
        tiklon::Text_Eintrag(10, 20);
        EXPECT_EQ(tiklon::nVG, c.wantVG);
        EXPECT_EQ(tiklon::nHG, c.wantHG);
        EXPECT_EQ(tiklon::Map->Text2->pos(), QPoint(10, 20));
        EXPECT_TRUE(tiklon::Map->boxText().isEmpty());
    }
}

TEST_F(Tool, CommittingATextKeepsItVisibleAndInTheView)
{
    tiklon::forms::Map& m = openPattern(200, 150);
    // The clipboard is shared by the whole program. Emptying it keeps the text of an earlier test
    // out of this one.
    ui::setClipboardText(QString());
    m.Text2->Tag = QStringLiteral("Neu");
    tiklon::Save_TextEintrag(0, 0, QString());
    // An empty new entry gets a no-break space, so the box is not left without content. The next
    // commit shows that this filler is dropped once real text follows it.
    EXPECT_EQ(m.boxText(), QString(QChar(0xA0)));

    m.Text2->Tag = QStringLiteral("Change");
    tiklon::Save_TextEintrag(0, 0, QString(QChar(0xA0)) + QStringLiteral("abc"));
    EXPECT_EQ(m.boxText(), QStringLiteral("abc"));
    EXPECT_EQ(m.boxBackColor(), common::standardColour(15));

    // Past the view's bottom and right edge: moved back inside.
    m.Text2->move(m.ViewBr - 5, m.ViewHo - 5);
    m.Text2->Tag = QStringLiteral("Change");
    tiklon::Save_TextEintrag(0, 0, QStringLiteral("xyz"));
    // The box ends one pixel inside the edge: one 20 pixels high in a view of 150 would land at
    // 129. The width follows the same rule.
    EXPECT_EQ(m.Text2->y(), m.ViewHo - m.Text2->height() - 1);
    EXPECT_EQ(m.Text2->x(), m.ViewBr - m.Text2->width() - 1);

    // "Old" takes the font and colours only.
    m.Text2->Tag = QStringLiteral("Old");
    tiklon::Save_TextEintrag(0, 0, QStringLiteral("neu"));
    EXPECT_EQ(m.boxText(), QStringLiteral("xyz"));
}

TEST_F(GeoPoints, DeletingTheEntry)
{
    openGeo();
    tiklon::forms::Map& m = *tiklon::Map;
    m.Text2->show();
    // An entry that is still new goes without a question. One marked "Change" is confirmed first,
    // with its full text as the message.
    m.Text2->Tag = QStringLiteral("Neu");
    tiklon::Delete_Eintrag();
    EXPECT_FALSE(m.Text2->isVisible());
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    EXPECT_EQ(m.Text2->Tag, QStringLiteral("Text2"));

    // "No" must leave position and box as they are, "Yes" sets the position to 0 and hides the
    // box. The Tag falls back to "Text2" after both, so the state is built up again for each pass.
    for (const int answer : {ui::vbNo, ui::vbYes}) {
        tiklon::arrGeoRfPkt[1].xPix = 50;
        m.setBoxText(decimalText());
        m.Text2->show();
        m.Text2->Tag = QStringLiteral("Change");
        testenv::host().answerMessage(answer);
        tiklon::Delete_Eintrag();
        EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Karteneintrag löschen?"));
        EXPECT_EQ(testenv::host().lastMessage()->text, decimalText());
        EXPECT_EQ(tiklon::arrGeoRfPkt[1].xPix, answer == ui::vbYes ? 0 : 50);
        EXPECT_EQ(m.Text2->isVisible(), answer == ui::vbNo);
        EXPECT_EQ(m.Text2->Tag, QStringLiteral("Text2"));
    }
    EXPECT_EQ(m.MASSEINHT, QStringLiteral(" mm"));
}

TEST_F(Tool, DroppedBoxRightOfTheImageStaysOnIt)
{
    tiklon::forms::Map& m = openPattern(200, 150);
    tiklon::Dim_Geo_Linien();
    m.setBoxText(decimalText());
    m.Text2->show();
    m.Text2->setFocus();
    m.Text2->resize(60, 40);
    tiklon::Drop_TextBox(QStringLiteral("Text2"), 250, 30);
    // The box is shown two pixels up and left of the drop point, even beyond the image, which is
    // 200 wide. What is stored differs: x is pulled in to 200 - 60 - 1 = 139, so the box lies
    // within the image, while y stays at the dropped 30.
    EXPECT_EQ(m.Text2->pos(), QPoint(248, 28));
    EXPECT_EQ(tiklon::arrGeoRfPkt[1].xTxt, 200 - 60 - 1);
    EXPECT_EQ(tiklon::arrGeoRfPkt[1].yTxt, 30);
}

TEST(TextEntryColours, ColourNumbersOfStandardColoursOnly)
{
    // The 3 is a value to recognise. 0x123456 is not a standard colour, so nFarbeHG must still
    // hold 3 afterwards, while the other two take on 12 and 15.
    tiklon::nFarbeVG = 3;
    tiklon::nFarbeHG = 3;
    tiklon::nFarbeRA = 3;
    tiklon::Get_FarbIndex(common::standardColour(12), 0x123456, common::standardColour(15));
    EXPECT_EQ(tiklon::nFarbeVG, 12);
    EXPECT_EQ(tiklon::nFarbeHG, 3);
    EXPECT_EQ(tiklon::nFarbeRA, 15);
}

TEST_F(Tool, ScaleUnitAndLineWidthReset)
{
    tiklon::forms::Map& m = openPattern(200, 150);
    // Widths from 1 to 10 are kept. 0 and 11 lie just outside and are both replaced by 2.
    for (const auto& [width, want] : {std::pair{0, 2}, {11, 2}, {1, 1}, {10, 10}}) {
        m.DrawBreite = width;
        tiklon::Reset_MassEinheit();
        EXPECT_EQ(m.DrawBreite, want);
    }
    EXPECT_EQ(m.MASSEINHT, QStringLiteral(" mm"));
    EXPECT_GT(m.MASS, 0);
}

// --- typing into the box --------------------------------------------------------------------------

TEST_F(GeoPoints, TypingOverTheTemplate)
{
    struct Case {
        const char* name;
        int caret;
        int key;  // a Qt key
        const char* typed;
        bool dialogOpen;
        QString text;  // the text afterwards
        int caretAfter;
        const char* message;  // empty: none
    };
    // The latitude starts with a minus so that typing a plus there makes a visible difference.
    const QString start = decimalText("+012,500000", "-51,000000");
    // Keys overwrite the template and do not insert. With the caret at 13 a 7 replaces the 1 of
    // +012, giving +072 and caret 14. A sign counts at 11 and 31; on a digit it just moves the
    // caret on. Before 11 the caret jumps to the longitude, and Backspace steps back without
    // deleting.
    const Case cases[] = {
        {"before 11", 5, Qt::Key_5, "5", true, start, 11, ""},
        {"digit at 14", 13, Qt::Key_7, "7", true, decimalText("+072,500000", "-51,000000"), 14, ""},
        {"minus at the sign", 11, Qt::Key_Minus, "-", true, decimalText("-012,500000", "-51,000000"), 12, ""},
        {"plus at the latitude", 31, Qt::Key_Plus, "+", true, decimalText("+012,500000", "+51,000000"), 32, ""},
        {"plus on a digit", 12, Qt::Key_Plus, "+", true, start, 13, ""},
        {"invalid", 14, Qt::Key_X, "x", true, start, 15, "Ungültiges Zeichen"},
        {"Enter, dialog closed", 14, Qt::Key_Return, "\r", false, start, 15, ""},
        {"Backspace", 14, Qt::Key_Backspace, "\b", true, start, 13, ""},
    };
    frmGrid& d = openGeo();
    tiklon::forms::Map& m = *tiklon::Map;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Just the flag is switched. The dialog object stays alive, so d can still be used in the
        // case with the closed dialog.
        tiklon::frmMDI->Gridfrm = c.dialogOpen;
        // South and east match the signs of the start text, minus for the latitude and plus for
        // the longitude.
        d.cmbGeoNS->setCurrentText(QStringLiteral("Süd"));
        d.cmbGeoWO->setCurrentText(QStringLiteral("Ost"));
        // "No" silences the change handler while the start text is put in. "Old" follows
        // afterwards, so that an edit can be told by the change to "Change".
        m.Text2->Tag = QStringLiteral("No");
        m.setBoxText(start);
        m.Text2->Tag = QStringLiteral("Old");
        m.Text2->show();
        // The caret is set after the text, since setting a text moves it.
        m.setBoxCaret(c.caret);
        testenv::host().reset();
        if (*c.message)
            testenv::host().answerMessage(ui::vbOK);
        QTest::keyClick(m.Text2, Qt::Key(c.key), Qt::NoModifier);
        EXPECT_EQ(m.boxText(), c.text);
        EXPECT_EQ(m.boxCaret(), c.caretAfter);
        if (*c.message) {
            ASSERT_NE(testenv::host().lastMessage(), nullptr);
            EXPECT_EQ(testenv::host().lastMessage()->text, QString::fromUtf8(c.message));
            EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Texteingabe"));
        } else {
            EXPECT_TRUE(testenv::host().messages().isEmpty());
        }
        if (c.text != start) {
            EXPECT_EQ(m.Text2->Tag, QStringLiteral("Change"));
        }
    }
    tiklon::frmMDI->Gridfrm = true;
    m.Text2->Tag = QStringLiteral("No");
    m.setBoxText(start);
    m.Text2->Tag = QStringLiteral("Old");
    m.setBoxCaret(11);
    QTest::keyClick(m.Text2, Qt::Key_Minus);
    // A typed sign also turns the matching selection in the dialog: minus at 11 selects West, plus
    // at 31 selects Nord.
    EXPECT_EQ(d.cmbGeoWO->currentText(), QStringLiteral("West"));
    m.setBoxCaret(31);
    QTest::keyClick(m.Text2, Qt::Key_Plus);
    EXPECT_EQ(d.cmbGeoNS->currentText(), QStringLiteral("Nord"));
}

TEST_F(Tool, FreeTextWidensTheBox)
{
    tiklon::forms::Map& m = openPattern(400, 300);
    // "No": the change handler's own sizing stays out of the way.
    m.Text2->Tag = QStringLiteral("No");
    m.setBoxText(QStringLiteral("abcdef"));
    m.Text2->show();
    // Far too narrow for the text, so the next key has to widen the box.
    m.Text2->resize(10, 30);
    m.setBoxCaret(6);
    const int size = tiklon::Map->Text2->font().pointSize();
    m.surface().setFontSize(size);
    // The width is measured on the text before the key arrives, "abcdef" without the g, plus three
    // times the font size as reserve. The surface needs the box's font size first, because the
    // measuring is done there.
    const int want = vb::CLng(m.surface().TextWidth(QStringLiteral("abcdef")) + vb::CInt(size * 3.0));
    QTest::keyClick(m.Text2, Qt::Key_G);
    EXPECT_EQ(m.boxText(), QStringLiteral("abcdefg"));
    EXPECT_EQ(m.Text2->width(), want);
    // A box that is already wide enough keeps its width: typing widens but does not shrink it.
    m.Text2->resize(500, 30);
    QTest::keyClick(m.Text2, Qt::Key_H);
    EXPECT_EQ(m.Text2->width(), 500);
}

// --- the change handler ---------------------------------------------------------------------------

TEST_F(GeoPoints, ChangeHandlerHandsDegreesToTheDialog)
{
    frmGrid& d = openGeo();
    tiklon::forms::Map& m = *tiklon::Map;
    // "Neu": the box only.
    m.Text2->Tag = QStringLiteral("Neu");
    // The decimal point becomes a comma in the box itself, while the dialog keeps its +012,500000.
    // The entry still counts as an unsaved change, hence the dirty marks.
    m.setBoxText(decimalText("+012.5", "+51,0"));
    EXPECT_EQ(m.boxText(), decimalText("+012,5", "+51,0"));
    EXPECT_EQ(d.txtGeoLg->text(), QStringLiteral("+012,500000"));
    EXPECT_EQ(m.Text2->Tag, QStringLiteral("Neu"));
    EXPECT_TRUE(tiklon::frmMDI->GridDirty);
    EXPECT_EQ(d.Tag, QStringLiteral("dirty"));
    // "Change": the degrees go to the dialog.
    m.Text2->Tag = QStringLiteral("Change");
    m.setBoxText(decimalText("+013.250000", "+50,500000"));
    EXPECT_EQ(d.txtGeoLg->text(), QStringLiteral("+013,250000"));
    EXPECT_EQ(d.txtGeoBr->text(), QStringLiteral("+50,500000"));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(GeoPoints, AShortenedLongitudeIsRepairedFromThePoint)
{
    frmGrid& d = openGeo();
    tiklon::forms::Map& m = *tiklon::Map;
    // Switches to degrees, minutes and seconds. showGeoFormat has to follow so that the dialog
    // takes on the new format.
    tiklon::nGeoFormat = false;
    d.showGeoFormat();
    const QString seconds(QChar(168));
    const QString lon = QStringLiteral("+012°30'00,00") + seconds;
    const QString lat = QStringLiteral("+51°00'00,00") + seconds;
    // These two texts are what the repair draws on. The box text cannot supply them, since it is
    // the damaged one.
    tiklon::arrGeoRfPkt[1].LonText = lon;
    tiklon::arrGeoRfPkt[1].LatText = lat;
    m.Text2->Tag = QStringLiteral("Change");
    // One zero of the seconds is missing. That moves everything after it forward by one: the
    // latitude starts at 33 instead of 34.
    const QString shortened = gmsText(QStringLiteral("+012°30'0,00") + seconds, lat);
    testenv::host().answerMessage(ui::vbOK);
    m.setBoxText(shortened);
    EXPECT_EQ(testenv::host().messages(), QStringList{QStringLiteral("Text fehlerhaft:\r") + shortened});
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Fehler"));
    EXPECT_EQ(m.boxText(), gmsText(lon, lat));
    EXPECT_EQ(d.txtGeoLg->text(), lon);
    EXPECT_EQ(d.txtGeoBr->text(), lat);

    // A caption that names no point: the box keeps its text, one message.
    d.lblTikLonPkt->setText(QStringLiteral("Referenzpunkt"));
    // Clears the first message, so that the count below covers this attempt alone.
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbOK);
    m.setBoxText(shortened);
    EXPECT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(m.boxText(), shortened);
}

TEST_F(GeoPoints, ChangeHandlerIdlesOnNoAndClosedDialog)
{
    openGeo();
    tiklon::forms::Map& m = *tiklon::Map;
    tiklon::frmMDI->GridDirty = false;
    m.Text2->Tag = QStringLiteral("No");
    m.setBoxText(QStringLiteral("12.5"));
    // With "No" not even the decimal point is replaced, which shows that the handler did nothing
    // at all.
    EXPECT_EQ(m.boxText(), QStringLiteral("12.5"));
    EXPECT_FALSE(tiklon::frmMDI->GridDirty);
    tiklon::frmMDI->Gridfrm = false;
    m.Text2->Tag = QStringLiteral("Neu");
    m.setBoxText(QStringLiteral("abc"));
    EXPECT_FALSE(tiklon::frmMDI->GridDirty);
    // The dialog is in fact still open, so the flag is set back to match it.
    tiklon::frmMDI->Gridfrm = true;
}

// --- the map window's keys --------------------------------------------------------------------------

TEST_F(GeoPoints, MapWindowKeys)
{
    openGeo();
    tiklon::forms::Map& m = *tiklon::Map;
    QAction* lupe = tiklon::frmMDI->button(QStringLiteral("Lupe"));
    tiklon::forms::frmMDI::setButtonTag(lupe, QStringLiteral("ein"));
    // The key is passed by reference. A handler that sets it to 0 swallows it; any other value
    // goes on to the control with the focus.
    int key = ui::vbKeyEscape;
    m.Form_KeyDown(key, 0);
    EXPECT_EQ(tiklon::forms::frmMDI::buttonTag(lupe), QStringLiteral("aus"));
    EXPECT_EQ(key, ui::vbKeyEscape);

    // Too long: every key asks and is swallowed.
    m.Text2->Tag = QStringLiteral("No");
    m.setBoxText(QString(254, QLatin1Char('a')));
    m.Text2->show();
    for (int k : {ui::vbKeyRight, ui::vbKeyDelete, int('A')}) {
        testenv::host().answerMessage(ui::vbOK);
        key = k;
        m.Form_KeyDown(key, 2);
        EXPECT_EQ(key, 0);
        EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Text zu lang"));
        EXPECT_EQ(testenv::host().lastMessage()->text, vb::LoadResString(934));
    }
    // The messages about the long text must be gone, or the check for no message below would fail.
    testenv::host().reset();

    // Delete in a box with text does nothing; Ctrl+Delete asks.
    m.setBoxText(decimalText());
    m.Text2->Tag = QStringLiteral("Change");
    key = ui::vbKeyDelete;
    m.Form_KeyDown(key, 0);
    // Delete is swallowed although nothing happens, so it cannot take a character out of the fixed
    // template.
    EXPECT_EQ(key, 0);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    testenv::host().answerMessage(ui::vbNo);
    key = ui::vbKeyDelete;
    m.Form_KeyDown(key, 2);
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Karteneintrag löschen?"));

    // Ctrl+Right nudges the box and the picture; without Ctrl nothing moves.
    m.Text2->show();
    m.imgBild->show();
    m.Text2->move(40, 50);
    m.imgBild->move(10, 10);
    key = ui::vbKeyRight;
    m.Form_KeyDown(key, 2);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(m.Text2->pos(), QPoint(41, 50));
    EXPECT_EQ(m.imgBild->pos(), QPoint(11, 10));
    key = ui::vbKeyRight;
    m.Form_KeyDown(key, 0);
    EXPECT_EQ(key, ui::vbKeyRight);
    EXPECT_EQ(m.Text2->pos(), QPoint(41, 50));

    // Enter redraws and passes the key on.
    key = ui::vbKeyReturn;
    m.Form_KeyDown(key, 0);
    EXPECT_EQ(key, ui::vbKeyReturn);
    EXPECT_TRUE(m.keyPreview);

    // Pause: No keeps the map window, Yes closes it once the key is handled.
    testenv::host().answerMessage(ui::vbNo).answerMessage(ui::vbYes);
    key = ui::vbKeyPause;
    m.Form_KeyDown(key, 0);
    EXPECT_EQ(testenv::host().lastMessage()->title, vb::LoadResString(80));
    // Closing is put off until the key has been handled. Without running the events, a window
    // still loaded would prove nothing here.
    QApplication::processEvents();
    EXPECT_TRUE(tiklon::Map.loaded());
    key = ui::vbKeyPause;
    tiklon::frmMDI->GridDirty = false;  // closing asks nothing more
    m.Form_KeyDown(key, 0);
    QApplication::processEvents();
    EXPECT_FALSE(tiklon::Map.loaded());
}

// --- drops -------------------------------------------------------------------------------------------

TEST_F(GeoPoints, BoxDroppedOnTheZoomedMapStoresItsPlace)
{
    frmGrid& d = openGeo();
    tiklon::forms::Map& m = *tiklon::Map;
    m.Bzf = 0.5;
    m.MapClip[m.kn].ClipX = 20;  // scrolled
    m.MapClip[m.kn].ClipY = 10;
    tiklon::GeoRfptRecord& p = tiklon::arrGeoRfPkt[1];
    p.xPix = 60;
    p.yPix = 40;
    m.setBoxText(decimalText());
    m.Text2->Tag = QStringLiteral("Text2");
    m.Text2->show();
    // No grip offset, as if the box had been taken at its corner, so the drop point counts
    // unchanged.
    m.XDrag = 0;
    m.YDrag = 0;
    m.Form_DragDrop(m.Text2, 120, 90);
    EXPECT_EQ(m.Text2->pos(), QPoint(118, 88));
    const int sx = mapview::scrollOffset(m.MapClip[m.kn].ClipX, m.Bzf);
    const int sy = mapview::scrollOffset(m.MapClip[m.kn].ClipY, m.Bzf);
    // The stored place comes from the drop point 120, 90 and not from the box's corner at 118, 88.
    // At factor 0.5 that is 60 and 45 plus the scroll offset.
    EXPECT_EQ(p.xTxt, *mapview::windowToMap(120, 0.5f, sx, mapview::Range::Long));
    EXPECT_EQ(p.yTxt, *mapview::windowToMap(90, 0.5f, sy, mapview::Range::Long));
    // The drop moves the box alone. The mark is set at the point's own position, 60 and 40,
    // converted for the window.
    EXPECT_EQ(m.XCross, mapview::mapToWindow(60, m.SX, 0.5f));
    EXPECT_EQ(m.YCross, mapview::mapToWindow(40, m.SY, 0.5f));
    EXPECT_TRUE(testenv::host().messages().isEmpty());

    // No number in the point frame: the box's text names the point.
    d.fraGeoPoints->Tag = QStringLiteral("All");
    m.Form_DragDrop(m.Text2, 100, 80);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    EXPECT_EQ(p.xTxt, *mapview::windowToMap(100, 0.5f, sx, mapview::Range::Long));
}

TEST_F(GeoPoints, NewBoxDroppedOnItselfOnlyMoves)
{
    openGeo();
    tiklon::forms::Map& m = *tiklon::Map;
    m.setBoxText(decimalText());
    m.Text2->Tag = QStringLiteral("Neu");
    m.Text2->move(50, 60);
    m.XDrag = 150;  // 10 pixels in, in twips
    m.YDrag = 150;
    // This handler gets twips relative to the box, unlike Form_DragDrop with its pixels. At 15
    // twips to the pixel 300, 450 is 20, 30; less the grip of 10 the box moves from 50, 60 to 60,
    // 80. A new entry is not stored, so xTxt stays 0.
    m.Text2_DragDrop(m.Text2, 300, 450);
    EXPECT_EQ(m.Text2->pos(), QPoint(60, 80));
    EXPECT_EQ(tiklon::arrGeoRfPkt[1].xTxt, 0);

    // A different control dropped on the box hides it.
    m.Text2_DragDrop(m.imgRfLine, 0, 0);
    EXPECT_FALSE(m.Text2->isVisible());
}

TEST_F(GeoPoints, DraggedBoxReleasedOverTheMapIsPlaced)
{
    openGeo();
    tiklon::forms::Map& m = *tiklon::Map;
    m.Bzf = 1;
    tiklon::arrGeoRfPkt[1].xPix = 30;
    tiklon::arrGeoRfPkt[1].yPix = 30;
    m.setBoxText(decimalText());
    m.Text2->Tag = QStringLiteral("Text2");
    m.Text2->move(20, 20);
    m.Text2->show();
    // Grabbed 5 pixels into the box, let go 100 pixels further right; the
    // release reaches the hidden box, as on a real screen.
    QTest::mousePress(m.Text2->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(m.Text2->isVisible());
    EXPECT_EQ(tiklon::frmMDI->InfoBar->panelText(1), vb::LoadResString(443));
    QTest::mouseRelease(m.Text2->viewport(), Qt::LeftButton, {}, QPoint(105, 5));
    EXPECT_TRUE(m.Text2->isVisible());
    // Release at 20 + 105 = 125 less the grip of 5 gives 120, and 20 + 5 - 5 gives 20 in height.
    // The box is shown two pixels up and left of that, and the record gets 120 and 20 plus the
    // scroll offset.
    EXPECT_EQ(m.Text2->pos(), QPoint(118, 18));
    EXPECT_EQ(tiklon::arrGeoRfPkt[1].xTxt, m.SX + 120);
    EXPECT_EQ(tiklon::arrGeoRfPkt[1].yTxt, m.SY + 20);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(GeoPoints, ReleasedOverTheFreeAreaAsksOnce)
{
    openGeo();
    tiklon::forms::Map& m = *tiklon::Map;
    // A map window narrower than the main window's area: free area right of it.
    ui::setWindowState(&m, ui::vbNormal);
    m.NeuSize = false;
    // The width is in twips: 4500 is 300 pixels at 15 twips to the pixel. The release point is
    // then taken 40 pixels beyond the right edge.
    ui::setFormWidth(&m, 4500);
    const QPoint freeArea(m.width() + 40, 10);
    m.setBoxText(decimalText());
    m.Text2->Tag = QStringLiteral("Text2");
    m.Text2->move(20, 20);
    m.Text2->show();
    const QPoint inBox = m.Text2->viewport()->rect().center();
    // No comes first because it brings the box back, and the second pass needs a visible box to
    // grab. Yes leaves it hidden. The position stays at 20, 20 either way.
    for (const int answer : {ui::vbNo, ui::vbYes}) {
        testenv::host().reset();
        testenv::host().answerMessage(answer);
        QTest::mousePress(m.Text2->viewport(), Qt::LeftButton, {}, inBox);
        EXPECT_FALSE(m.Text2->isVisible());
        // Here the release goes to the map window instead of the hidden box. The question must
        // still come up exactly once.
        QTest::mouseRelease(&m, Qt::LeftButton, {}, freeArea);
        EXPECT_EQ(testenv::host().messages().size(), 1);
        EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Karteneintrag"));
        EXPECT_EQ(m.Text2->isVisible(), answer == ui::vbNo);
        EXPECT_EQ(m.Text2->pos(), QPoint(20, 20));
    }
}

}  // namespace
