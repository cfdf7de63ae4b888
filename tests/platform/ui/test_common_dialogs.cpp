// The common dialogs of the real host ("Farbauswahl", fonts, files,
// printing) opened from a tool window: clear of the main window's title and
// menu bar, F1 shows the tool window's help page, and when the dialog closes
// the keyboard is back in the tool window, whatever the window manager
// activated meanwhile.

#include "platform/ui/Forms.h"
#include "platform/ui/QtUiHost.h"
#include "platform/ui/TestUiHost.h"
#include "platform/ui/WindowKeyboard.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QColorDialog>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(5);
    }
}

class frmColours : public ui::Form<QWidget> {
public:
    explicit frmColours(QWidget* main) : ui::Form<QWidget>(main, Qt::Tool)
    {
        setObjectName(QStringLiteral("frmFarb"));
        setWindowTitle(QStringLiteral("Farbe"));
        resize(200, 120);
        (new QPushButton(QStringLiteral("Schließen"), this))->move(10, 10);
        ui::giveHelpTopic(this, 55);
    }
};

}  // namespace

TEST(CommonDialogs, TheColourDialogKeepsClearOfTheHeadAnswersF1AndGivesTheKeyboardBack)
{
    QMainWindow main;
    main.setObjectName(QStringLiteral("main"));
    main.menuBar()->addMenu(QStringLiteral("Karte"));
    main.move(0, 0);
    main.resize(900, 700);
    main.show();
    // At the top, where a dialog centred over it would cover the head.
    auto* colours = new frmColours(&main);
    colours->move(0, 0);
    colours->show();
    colours->activateWindow();
    settle();
    ASSERT_EQ(QApplication::activeWindow(), colours);
    testenv::host().reset();

    const int headBottom = main.menuBar()->mapToGlobal(QPoint(0, main.menuBar()->height())).y();
    int dialogTop = -1;
    bool seen = false;
    QTimer::singleShot(200, [&] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = true;
        dialogTop = dialog->frameGeometry().top();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog, Qt::Key_F1);
        // What the window manager does as the dialog closes.
        main.activateWindow();
        dialog->reject();
    });
    ui::QtUiHost host;
    ui::ColorRequest request;
    request.color = 0xFF;
    request.cancelError = false;
    EXPECT_FALSE(host.colorDialog(request));
    settle();

    ASSERT_TRUE(seen);
    EXPECT_GE(dialogTop, headBottom);
    const auto helps = testenv::host().shown(ui::TestUiHost::Kind::Help);
    ASSERT_EQ(helps.size(), 1);
    EXPECT_EQ(helps[0].detail, QStringLiteral("55"));
    EXPECT_EQ(QApplication::activeWindow(), colours);
}
