// The toolbar control: positions and keys, its errors, how the widgets show
// the properties, and the rectangles in twips.
#include "platform/ui/ImageList.h"
#include "platform/ui/Toolbar.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test builds its own bar, so keys, styles and pictures set in one test don't reach the next.
// The window member has to stay above bar, because members are initialised in declaration order
// and bar takes window.get() as its parent. The main window deletes the bar as its child, so the
// raw pointer must not be deleted here.
struct Window {
    std::unique_ptr<QMainWindow> window = std::make_unique<QMainWindow>();
    ui::Toolbar* bar = new ui::Toolbar(QStringLiteral("Toolbar1"), 29, window.get());
    Window() { window->addToolBar(Qt::TopToolBarArea, bar); }
};

TEST(ToolbarControl, TwentyNineHiddenEnabledButtonsWithoutKeys)
{
    Window w;
    EXPECT_EQ(w.bar->count(), 29);
    EXPECT_EQ(w.bar->actions().size(), 29);
    // Positions run from 1 to 29, while the list from actions() counts from 0: button i is the
    // action at i - 1.
    for (int i = 1; i <= 29; ++i) {
        const ui::ToolbarButton& b = w.bar->Buttons(i);
        EXPECT_EQ(b.Index(), i);
        EXPECT_EQ(b.Key(), QString());
        EXPECT_FALSE(b.Visible());
        EXPECT_TRUE(b.Enabled());
        EXPECT_EQ(b.Style(), 0);
    }
    EXPECT_FALSE(w.bar->isMovable());
    EXPECT_FALSE(w.bar->isFloatable());
    EXPECT_EQ(w.bar->Align(), 1);
}

TEST(ToolbarControl, PositionsAndKeysOutsideTheRowAreErrors)
{
    Window w;
    // errorOf gives the number of the error raised, or 0 when the call went through. The positions
    // 0 and 30 lie just outside 1 to 29.
    EXPECT_EQ(testenv::errorOf([&] { w.bar->Buttons(0); }), 35600);
    EXPECT_EQ(testenv::errorOf([&] { w.bar->Buttons(30); }), 35600);
    EXPECT_EQ(testenv::errorOf([&] { w.bar->Buttons(QStringLiteral("Lupe")); }), 35601);
    // find answers an unknown key with null, where Buttons raises 35601 for the same key.
    EXPECT_EQ(w.bar->find(QStringLiteral("Lupe")), nullptr);

    w.bar->Buttons(19).setKey(QStringLiteral("Lupe"));
    // The addresses are compared, so the key has to lead to the very button at position 19, not to
    // an equal copy.
    EXPECT_EQ(&w.bar->Buttons(QStringLiteral("Lupe")), &w.bar->Buttons(19));
    // The same key again on its own button is no change.
    EXPECT_EQ(testenv::errorOf([&] { w.bar->Buttons(19).setKey(QStringLiteral("Lupe")); }), 0);
    EXPECT_EQ(testenv::errorOf([&] { w.bar->Buttons(3).setKey(QStringLiteral("Lupe")); }), 35602);
    // A refused key must leave the button as it was, here still without a key.
    EXPECT_EQ(w.bar->Buttons(3).Key(), QString());
    // Keys compare exactly.
    EXPECT_EQ(testenv::errorOf([&] { w.bar->Buttons(3).setKey(QStringLiteral("lupe")); }), 0);
    EXPECT_EQ(testenv::errorOf([&] { w.bar->Buttons(4).setStyle(6); }), 380);
}

TEST(ToolbarControl, KeyTagAndVisibilityShowOnTheActions)
{
    Window w;
    ui::ToolbarButton& b = w.bar->Buttons(18);
    b.setKey(QStringLiteral("Tbl"));
    b.setTag(QStringLiteral("Off"));
    b.setVisible(true);
    // The setters alone don't reach the actions at once. Without sync() these checks would need a
    // turn of the event loop first.
    w.bar->sync();
    // Button 18 is the action at 17, as the action list counts from 0.
    QAction* action = w.bar->actions().at(17);
    EXPECT_EQ(action->objectName(), QStringLiteral("Tbl"));
    EXPECT_EQ(action->property("Tag").toString(), QStringLiteral("Off"));
    EXPECT_TRUE(action->isVisible());
}

TEST(ToolbarControl, WidgetsFollowAtTheNextTurnOrOnSync)
{
    Window w;
    ui::ToolbarButton& b = w.bar->Buttons(2);
    b.setCaption(QStringLiteral("Daten & Text"));
    b.setToolTipText(QStringLiteral("Hinweis"));
    b.setVisible(true);
    auto* button = qobject_cast<QToolButton*>(b.widget());
    ASSERT_TRUE(button);
    // The property is already set, but the action is still hidden: the widgets catch up in
    // processEvents() below.
    EXPECT_FALSE(w.bar->actions().at(1)->isVisible());
    QApplication::processEvents();
    EXPECT_TRUE(w.bar->actions().at(1)->isVisible());
    // Qt reads a single & in a button's text as the mark of a shortcut letter, so the caption's &
    // has to be doubled to appear as a character.
    EXPECT_EQ(button->text(), QStringLiteral("Daten && Text"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Hinweis"));
    // The caption decides the layout: with text it stands under the icon, and once the caption is
    // emptied further down only the icon is left.
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);

    b.setStyle(ui::ToolbarButton::tbrDropdown);
    b.setValue(1);
    w.bar->sync();
    EXPECT_EQ(button->popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_TRUE(button->isChecked());
    b.setEnabled(false);
    b.setCaption(QString());
    w.bar->sync();
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
}

TEST(ToolbarControl, AClickDoesNotPressAButtonOfItsOwn)
{
    Window w;
    w.window->show();
    ui::ToolbarButton& b = w.bar->Buttons(1);
    b.setCaption(QStringLiteral("Karte"));
    b.setVisible(true);
    w.bar->sync();
    QApplication::processEvents();
    // No button has position 0, so 0 still standing at the end means that no click was signalled.
    int clicked = 0;
    QObject::connect(w.bar, &ui::Toolbar::ButtonClick, [&](int index) { clicked = index; });
    auto* button = qobject_cast<QToolButton*>(b.widget());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicked, 1);
    // A click only sends the signal. The pressed state follows Value, which the program sets
    // itself, so both stay at 0 here.
    EXPECT_FALSE(button->isChecked());
    EXPECT_EQ(b.Value(), 0);
}

// A button the layout hides while it is held down never gets the release:
// shown again it is drawn up, not pressed. One the program acts on before
// its own handling of the release is drawn up at once.
TEST(ToolbarControl, NoButtonKeepsAPressedLook)
{
    Window w;
    w.window->show();
    ui::ToolbarButton& b = w.bar->Buttons(1);
    b.setCaption(QStringLiteral("Text"));
    b.setVisible(true);
    w.bar->sync();
    QApplication::processEvents();
    auto* button = qobject_cast<QToolButton*>(b.widget());
    // Under the pointer, as when it is pressed.
    QTest::mouseMove(button);
    QApplication::processEvents();
    // The reference picture is taken with the pointer already over the button. Otherwise a hover
    // look could make the pictures differ without any press.
    const QImage up = button->grab().toImage();
    QTest::mousePress(button, Qt::LeftButton);
    ASSERT_TRUE(button->isDown());
    const QImage pressed = button->grab().toImage();
    // If the style drew both states alike, the picture comparisons below would prove nothing, so
    // the test stops here in that case.
    ASSERT_NE(pressed, up);
    // No release has been sent yet: the button has to look up again while the mouse button is
    // still held.
    b.drawReleased();
    EXPECT_EQ(button->grab().toImage(), up);
    // Hidden without a release in between, then shown again: the down state must not survive this.
    b.setVisible(false);
    w.bar->sync();
    QApplication::processEvents();
    b.setVisible(true);
    w.bar->sync();
    QApplication::processEvents();
    EXPECT_FALSE(button->isDown());
    EXPECT_NE(button->grab().toImage(), pressed);

    // Made a separator while held down, and a button again.
    QTest::mousePress(button, Qt::LeftButton);
    ASSERT_TRUE(button->isDown());
    b.setStyle(ui::ToolbarButton::tbrSeparator);
    w.bar->sync();
    // The release arrives while the button is a separator. Turned back into a normal button, it
    // must not still be down.
    QTest::mouseRelease(button, Qt::LeftButton);
    b.setStyle(ui::ToolbarButton::tbrDefault);
    w.bar->sync();
    EXPECT_FALSE(button->isDown());
}

TEST(ToolbarControl, SeparatorsAreNarrowAndTakeNoClicks)
{
    Window w;
    w.window->show();
    for (int i = 1; i <= 3; ++i) {
        w.bar->Buttons(i).setCaption(QStringLiteral("Knopf"));
        w.bar->Buttons(i).setVisible(true);
    }
    // All three buttons have the same caption and are visible, so the style alone accounts for the
    // smaller width of button 2.
    w.bar->Buttons(2).setStyle(ui::ToolbarButton::tbrSeparator);
    w.bar->sync();
    QApplication::processEvents();
    EXPECT_LT(w.bar->Buttons(2).Width(), w.bar->Buttons(1).Width());
    int clicked = 0;
    QObject::connect(w.bar, &ui::Toolbar::ButtonClick, [&](int index) { clicked = index; });
    // The click goes straight to the separator's own widget, so a missing signal can't come from
    // having hit a neighbour.
    QTest::mouseClick(w.bar->Buttons(2).widget(), Qt::LeftButton);
    EXPECT_EQ(clicked, 0);
}

TEST(ToolbarControl, RectanglesInTwips)
{
    Window w;
    w.window->show();
    ui::ToolbarButton& b = w.bar->Buttons(5);
    b.setCaption(QStringLiteral("Karte"));
    b.setVisible(true);
    w.bar->sync();
    QApplication::processEvents();
    // One pixel counts as 15 twips: a widget 40 pixels wide has to report 600. The layout must
    // have run before this, hence sync() and processEvents() above.
    EXPECT_EQ(b.Width(), b.widget()->width() * 15);
    EXPECT_EQ(b.Height(), b.widget()->height() * 15);
    EXPECT_EQ(b.Left(), b.widget()->x() * 15);
    // Button 6 was never made visible and reports no width.
    EXPECT_EQ(w.bar->Buttons(6).Width(), 0);
}

TEST(ToolbarControl, PicturesComeFromTheImageList)
{
    Window w;
    const ui::ImageList list({{QStringLiteral("Lupe"), QStringLiteral("Lupe.ico"), QStringLiteral(":/icons/19-Lupe.svg")}});
    w.bar->setImageList(&list);
    // Picture numbers start at 1 and the list holds one picture, so 2 is the first number outside
    // it and raises the same error as a wrong button position.
    EXPECT_EQ(testenv::errorOf([&] { w.bar->Buttons(1).setImage(2); }), 35600);
    w.bar->Buttons(1).setImage(1);
    w.bar->sync();
    auto* button = qobject_cast<QToolButton*>(w.bar->Buttons(1).widget());
    EXPECT_FALSE(button->icon().isNull());
    // Taking the list away empties the icon but keeps the button's picture number. The list is
    // declared after the window and so is destroyed first, which makes it right to detach it
    // before the test ends.
    w.bar->setImageList(nullptr);
    w.bar->sync();
    EXPECT_TRUE(button->icon().isNull());
    EXPECT_EQ(w.bar->Buttons(1).Image(), 1);
}

}  // namespace

namespace {

// A picture asked for at no size (a hidden or collapsed button) is empty and
// paints on no painter: the test main fails on Qt's painter warnings.
TEST(ToolbarControl, APictureAtNoSizeIsEmpty)
{
    const ui::ImageList list({{QStringLiteral("Lupe"), QStringLiteral("Lupe.ico"), QStringLiteral(":/icons/19-Lupe.svg")}});
    // Both modes are asked for, since a disabled picture may be painted differently. A size with
    // only one side at 0 counts as empty too.
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
        EXPECT_TRUE(list.icon(1).pixmap(QSize(0, 0), mode).isNull());
        EXPECT_TRUE(list.icon(1).pixmap(QSize(0, 16), mode).isNull());
        EXPECT_FALSE(list.icon(1).pixmap(QSize(16, 16), mode).isNull());
    }
}

}  // namespace
