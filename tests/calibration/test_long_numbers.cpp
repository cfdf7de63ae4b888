// Numbers beyond 32 bits typed into the corner rows' boxes (the boxes take
// every key: a long value arrives whole for the one reading to refuse). The
// press on the map and the typing into another corner go on as a user
// expects: the press names the overflow as its error and, answered "Nein",
// places the corner; a Rechtswert too long for any zone is refused by name.
#include "GridDialogFixture.h"

#include "platform/runtime/SharedState.h"

#include <QTest>

using namespace tooltest;

namespace {

class LongNumbers : public GridDialog {};

// The pixel box of corner a holds 300000000000000; a click on the map at
// the corner's place asks about the overflow, and "Nein" goes on: the click
// places the corner and the next corner is typed as usual.
TEST_F(LongNumbers, APressOnTheMapAfterAPixelBeyond32BitsPlacesTheCorner)
{
    frmGrid& d = open();
    d.optUTM->click();
    ASSERT_TRUE(d.optRefpt[0]->isChecked());
    type(d.txtPix_X[0], "3000000000");
    ASSERT_GT(d.txtPix_X[0]->text().size(), 10);
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbNo);
    const QPoint at = window(20, 20);
    QTest::mouseClick(tiklon::Map.get(), Qt::LeftButton, {}, at);
    const ui::TestUiHost::Shown* asked = testenv::host().lastMessage();
    ASSERT_NE(asked, nullptr);
    EXPECT_TRUE(asked->text.contains(QStringLiteral("Überlauf"))) << asked->text.toStdString();
    EXPECT_EQ(d.txtPix_X[0]->text(), QStringLiteral(" 20"));
    EXPECT_EQ(d.txtPix_Y[0]->text(), QStringLiteral(" 20"));
    // The next step of the road: the corner's Rechtswert typed.
    type(d.txtX[0], "4965");
    EXPECT_EQ(d.txtX[0]->text(), QStringLiteral("496500"));
}

// A value beyond 32 bits (or a position off the map) typed into a box of
// corner b on the Gauss-Krueger page: typing corner a afterwards works, "Vorschau" refuses corner b by
// name and offers no save; the value typed anew gives the preview and
// "Sichern".
TEST_F(LongNumbers, AValueBeyond32BitsIsRefusedByNameAndTheRoadGoesOn)
{
    const struct {
        const char* name;
        int box;  // 0 Rechtswert, 1 Hochwert, 2 X, 3 Y
        const char* typed;
        const char* said;
    } cases[] = {
        {"Rechtswert", 0, "1234567890123", "Rechtswert"},
        {"Hochwert", 1, "1234567890123", "Hochwert"},
        {"X-Position", 2, "1234567890123", "X-Position"},
        {"Y-Position", 3, "1234567890123", "Y-Position"},
        // Within 32 bits but off the map (200 × 150): no corner lies there.
        {"X beyond the map", 2, "99999100", "X-Position 99999100"},
        {"Y above the map", 3, "-71400", "Y-Position -71400"},
        {"X with a letter", 2, "12a", "X-Position 12a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frmGrid& d = open();
        d.optGK->click();
        clickWindow(d, 20, 20);
        type(d.txtX[0], "4470500");
        type(d.txtY[0], "5326700");
        d.optRefpt[1]->click();
        const QPoint b = window(180, 130);
        testenv::host().reset();
        clickWindow(d, b.x(), b.y());
        const std::array<QLineEdit*, 4> boxes{d.txtX[1], d.txtY[1], d.txtPix_X[1], d.txtPix_Y[1]};
        type(d.txtX[1], "4472100");
        type(d.txtY[1], "5325600");
        boxes[std::size_t(c.box)]->setText(QString());
        type(boxes[std::size_t(c.box)], c.typed);
        // The other corner stays typable.
        type(d.txtX[0], "4470500");
        EXPECT_EQ(d.txtX[0]->text(), QStringLiteral("4470500"));
        testenv::host().reset();
        testenv::host().answerMessage(ui::vbOK);
        d.cmdApply->click();
        const ui::TestUiHost::Shown* said = testenv::host().lastMessage();
        ASSERT_NE(said, nullptr);
        EXPECT_TRUE(said->text.contains(QLatin1String(c.said))) << said->text.toStdString();
        EXPECT_TRUE(said->text.contains(QStringLiteral("Eckpunkt b"))) << said->text.toStdString();
        EXPECT_EQ(testenv::host().messages().size(), 1) << testenv::host().messages().join(u'|').toStdString();
        EXPECT_NE(d.cmdOK->text(), QStringLiteral("Sichern"));
        // Typed anew, the corner builds the preview.
        const std::array<QString, 4> good{QStringLiteral("4472100"), QStringLiteral("5325600"), QStringLiteral(" 180"),
                                          QStringLiteral(" 130")};
        boxes[std::size_t(c.box)]->setText(good[std::size_t(c.box)]);
        testenv::host().reset();
        d.cmdApply->click();
        EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'|').toStdString();
        EXPECT_EQ(d.cmdOK->text(), QStringLiteral("Sichern"));
        // The dialog closed without saving, for the next case.
        testenv::host().reset();
        testenv::host().answerMessage(ui::vbNo);
        ui::unloadAllForms(ui::vbFormCode, true);
        testenv::host().reset();
    }
}

// A zone typed on past its digits ("32" becomes "325892") names no UTM
// zone: "Vorschau" refuses it by name, the zone typed anew gives the grid,
// which is saved, and after the program's end a new start on the map
// reads that file back with its grid.
TEST_F(LongNumbers, AZoneNoSystemHasIsRefusedAndTheSavedGridComesBackAfterANewStart)
{
    frmGrid& d = open();
    d.optUTM->click();
    d.txtZone->setText(QStringLiteral("32"));
    clickWindow(d, 20, 20);
    type(d.txtX[0], "4965");
    type(d.txtY[0], "53267");
    d.optRefpt[1]->click();
    const QPoint b = window(180, 130);
    clickWindow(d, b.x(), b.y());
    type(d.txtX[1], "4981");
    type(d.txtY[1], "53256");
    // Typed on at the zone's end.
    d.txtZone->setFocus();
    d.txtZone->setCursorPosition(2);
    QTest::keyClicks(d.txtZone, QStringLiteral("5892"));
    ASSERT_EQ(d.txtZone->text(), QStringLiteral("325892"));
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbOK);
    d.cmdApply->click();
    const ui::TestUiHost::Shown* said = testenv::host().lastMessage();
    ASSERT_NE(said, nullptr);
    EXPECT_TRUE(said->text.startsWith(QStringLiteral("Die Zone 325892 gibt es nicht"))) << said->text.toStdString();
    EXPECT_NE(d.cmdOK->text(), QStringLiteral("Sichern"));

    // The zone typed anew: preview, save.
    d.txtZone->setText(QStringLiteral("32"));
    testenv::host().reset();
    d.cmdApply->click();
    ASSERT_EQ(d.cmdOK->text(), QStringLiteral("Sichern")) << testenv::host().messages().join(u'|').toStdString();
    d.cmdOK->click();
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'|').toStdString();
    ASSERT_EQ(tiklon::Map->Grid, 20);
    const QString map = tiklon::strMapPath;

    // The program's end through its menu, then a new start on the map.
    tiklon::frmMDI->mnuVelkorFini->trigger();
    ASSERT_TRUE(ui::programEnded());
    ui::unloadAllForms(ui::vbFormCode, true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    vb::resetSharedState();
    vb::setStringTable(vb::StringTable::Tiklon);
    testenv::host().reset();
    start({map});
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'|').toStdString();
    ASSERT_TRUE(tiklon::Map.loaded());
    EXPECT_EQ(tiklon::Map->Grid, 20);
    EXPECT_EQ(tiklon::frmGrid->txtZone->text(), QStringLiteral("32"));
}

// A geographic point's pixel boxes typed far beyond the map, then the point
// placed with the mouse and the question "Koordinaten übernehmen?" answered
// "Nein": the line back to the boxes' position is left out (it lay beyond
// any window coordinate; the sanitizers' build reported the overflow), the
// point keeps the boxes' text and the next take names what is wrong.
TEST_F(LongNumbers, APointPlacedBesideTypedPixelsFarOffTheMapAnsweredNein)
{
    frmGrid& d = openGeo();
    type(d.txt_Geo_X_Pix, "99999999999");
    type(d.txt_Geo_Y_Pix, "99999999999");
    answerInfo(QStringLiteral("Nein"));
    tiklon::forms::Map& m = *tiklon::Map;
    float x = 50, y = 40;
    m.Set_Geo_Ref_Pos(x, y);
    EXPECT_EQ(x, 50.f);
    EXPECT_EQ(y, 40.f);
    EXPECT_FALSE(d.typedPositionRefusal().isEmpty());
}

}  // namespace
