// The program's message boxes as the user sees them: a long line is not
// broken, and the parts of lines after a tab stand in one column.
#include "platform/ui/QtUiHost.h"
#include "platform/ui/WindowSystem.h"
#include "support/WindowEnds.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTextDocument>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Shows the box through the real host and looks at it while it is open.
void showAndLook(const QString& text, const std::function<void(QMessageBox&, QLabel&)>& look,
                 const QString& title = QStringLiteral("Hinweise"))
{
    bool looked = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box) {
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            if (label) {
                look(*box, *label);
                looked = true;
            }
            box->done(0);
        }
    });
    ui::QtUiHost host;
    ui::MessageRequest request;
    request.prompt = text;
    request.style = ui::vbExclamation;
    request.title = title;
    host.messageBox(request);
    EXPECT_TRUE(looked);
}

}  // namespace

TEST(MessageBox, ALongFirstLineIsNotBroken)
{
    const QString first = QStringLiteral("/home/kartierung/Projekte/Feldkartierung 2026/Gebiet Nord/Karten/"
                                         "Übersichtskarte_Wald.bmp");
    showAndLook(first + QStringLiteral("\rKeine Bitmap!\r"), [&](QMessageBox&, QLabel& label) {
        const int needed = QFontMetrics(label.font()).horizontalAdvance(first);
        EXPECT_GE(label.width(), needed);
    });
}

TEST(MessageBox, PartsAfterATabStandInOneColumn)
{
    const QString text = QStringLiteral("Achtung!\r\rHorizontale Auflösung der Karte: \t 11811 Bildpunkte pro Meter"
                                        " =  300 dpi\rVertikale Auflösung der Karte:   \t 23622 Bildpunkte pro "
                                        "Meter =  600 dpi\r\rEnde");
    showAndLook(text, [&](QMessageBox& box, QLabel&) {
        EXPECT_EQ(box.textFormat(), Qt::RichText);
        QTextDocument doc;
        doc.setHtml(box.text());
        const QString shown = doc.toPlainText();
        EXPECT_TRUE(shown.contains(QStringLiteral("Achtung!")));
        EXPECT_TRUE(shown.contains(QStringLiteral(" 11811 Bildpunkte pro Meter =  300 dpi")));
        EXPECT_TRUE(shown.contains(QStringLiteral("Ende")));
        // Two rows of one table: their second cells begin at one x.
        EXPECT_TRUE(box.text().contains(QStringLiteral("<table")));
        EXPECT_EQ(box.text().count(QStringLiteral("<tr>")), 2);
    });
}

// A short question's box is wide enough for its title in the frame, beside
// the frame's icon and buttons.
TEST(MessageBox, AShortQuestionShowsItsTitleWhole)
{
    const QString title = QStringLiteral("Karteneintrag löschen");
    showAndLook(
        QStringLiteral("Acker löschen ?"),
        [&](QMessageBox& box, QLabel&) {
            QFont bold = box.font();
            bold.setBold(true);
            EXPECT_GE(box.width(), QFontMetrics(bold).horizontalAdvance(title) + 100);
        },
        title);
}

// A box shown while a tool window kept on top is open stays on top too, so
// it does not open hidden behind that window; otherwise it is an ordinary
// window.
TEST(MessageBox, StaysAboveAToolWindowKeptOnTop)
{
    for (const bool topmostOpen : {false, true}) {
        QWidget tool(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
        if (topmostOpen)
            tool.show();
        showAndLook(QStringLiteral("Import beendet."), [&](QMessageBox& box, QLabel&) {
            EXPECT_EQ(box.windowFlags().testFlag(Qt::WindowStaysOnTopHint), topmostOpen);
        });
    }
}

// However a box goes - its Cancel (or only) button, Esc, the close box, its
// window destroyed by another X client - the wait for it returns with the
// Cancel answer, or OK for a box with only "OK".
TEST(MessageBox, EveryEndGivesTheCancelAnswer)
{
    using windowends::End;
    ui::followWindowSystemDestroy();  // as both programs' main does
    struct Case {
        int style;
        int answer;
        const char* button;
    };
    const Case cases[] = {{ui::vbYesNoCancel, ui::vbCancel, "Abbrechen"},
                          {ui::vbOKCancel, ui::vbCancel, "Abbrechen"},
                          {ui::vbYesNo, ui::vbNo, "Nein"},
                          {ui::vbOKOnly, ui::vbOK, "OK"}};
    for (const Case& c : cases) {
        for (End how : {End::Button, End::Esc, End::CloseBox, End::SystemDestroyed}) {
            SCOPED_TRACE(std::to_string(c.style) + " " + windowends::nameOf(how));
            bool ended = false;
            QTimer driver;
            driver.setInterval(1);
            QObject::connect(&driver, &QTimer::timeout, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box || ended)
                    return;
                ended = true;
                QAbstractButton* button = nullptr;
                for (QAbstractButton* b : box->buttons())
                    if (b->text() == QLatin1String(c.button))
                        button = b;
                ASSERT_NE(button, nullptr);
                windowends::end(box, how, button);
            });
            driver.start();
            windowends::Watchdog watchdog("a message box");
            ui::QtUiHost host;
            ui::MessageRequest request;
            request.prompt = QStringLiteral("Frage");
            request.style = c.style;
            request.title = QStringLiteral("Titel");
            EXPECT_EQ(host.messageBox(request), c.answer);
            EXPECT_TRUE(ended);
        }
    }
}
