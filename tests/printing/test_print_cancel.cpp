// Cancelling a print of the visible section from its progress window: the
// button, Esc and the window's close button stop it while the entries are
// printed, no part of the PDF is left, message 11 says so, and the next
// print is whole.
#include "MapPrintTest.h"

#include "mainwindow/PrintMenu.h"
#include "printing/PrintWindows.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>

using namespace printing;
using printfixture::MapPrintTest;
using namespace pdfprobe;

namespace {

class PrintCancel : public MapPrintTest {
protected:
    void SetUp() override
    {
        MapPrintTest::SetUp();
        // Enough texts that the entry pass takes a while after the map picture.
        QVector<fixture::Row> rows;
        for (int i = 0; i < 1500; ++i)
            rows.append(fixture::text(QStringLiteral("T%1").arg(i), QStringLiteral("Eintrag%1").arg(i),
                                      20 + (i * 37) % 900, 20 + (i * 53) % 700));
        addRows(rows);
    }

    // The files of the folder apart from the map's own.
    QStringList printFiles() const
    {
        QStringList files = QDir(dir).entryList(QDir::Files | QDir::Hidden);
        files.removeIf([](const QString& name) { return name.startsWith(QLatin1String("Wald.")); });
        return files;
    }
};

// How many progress marks the window shows: the run writes two before the
// entry pass, the pass its own.
int marks()
{
    return ::frmPRN.loaded() ? int(::frmPRN->lblProgress->text().count(QLatin1Char('*'))) : 0;
}

}  // namespace

TEST_F(PrintCancel, TheSectionPrintStopsAtTheProgressWindowsCancel)
{
    const struct {
        const char* name;
        std::function<void(forms::frmPRN&)> cancel;
    } ways[] = {
        {"Abbrechen", [](forms::frmPRN& w) { QTest::mouseClick(w.butCMD, Qt::LeftButton); }},
        {"Esc",
         [](forms::frmPRN& w) {
             QKeyEvent down(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(w.butCMD, &down);
             QKeyEvent up(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(w.butCMD, &up);
         }},
        {"closing the window", [](forms::frmPRN& w) { w.close(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        const QString target = dir + QStringLiteral("/Ausschnitt.pdf");
        const QStringList before = printFiles();
        bool cancelled = false;
        bool boxOverProgress = false;
        QTimer poll;
        poll.setInterval(1);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (cancelled || marks() < 3 || !::frmPRN->isVisible())
                return;
            cancelled = true;
            way.cancel(*::frmPRN);
        });
        testenv::host().reset();
        testenv::host().answerFile(target).answerMessage(ui::vbOK, [&] {
            boxOverProgress = ::frmPRN.loaded() && ::frmPRN->isVisible();
        });
        poll.start();
        mainwindow::mnuPrintScreen_Click();
        poll.stop();
        ASSERT_TRUE(cancelled) << "the entry pass was over before the cancel";
        EXPECT_EQ(count11(), 1);
        EXPECT_EQ(testenv::host().messages(), QStringList{vb::LoadResString(11)});
        EXPECT_FALSE(boxOverProgress) << "message 11 shown under the progress window";
        EXPECT_FALSE(QFile::exists(target));
        EXPECT_EQ(printFiles(), before) << "a part of the PDF is left";
        EXPECT_FALSE(::frmPRN.loaded());

        // The next print goes through whole.
        testenv::host().reset();
        testenv::host().answerFile(target);
        mainwindow::mnuPrintScreen_Click();
        EXPECT_TRUE(testenv::host().messages().isEmpty())
            << testenv::host().messages().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(pdfComplete(target));
        EXPECT_TRUE(pdfText(target, 1).contains(QStringLiteral("Eintrag")));
        QFile::remove(target);
    }
}
