// The real host's watched start: the program runs detached, the start does
// not wait for it, and its end is reported through the event loop.
#include "platform/ui/QtUiHost.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QString script(const QString& name, const QByteArray& body)
{
    const QString path = testenv::tempDir() + QLatin1Char('/') + name;
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("#!/bin/sh\n" + body);
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    return path;
}

TEST(WatchedProcess, ItsEndIsReportedOnceItHasEnded)
{
    const QString mark = testenv::tempDir() + QStringLiteral("/fertig");
    const QString program = script(QStringLiteral("kurz.sh"), "sleep 0.3\n: > \"$1\"\n");
    ui::QtUiHost host;
    int reports = 0;
    bool markAtReport = false;
    QEventLoop loop;
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    host.startWatchedProcess(program, {mark}, ui::vbNormalFocus, [&] {
        ++reports;
        markAtReport = QFile::exists(mark);
        loop.quit();
    });
    // The start returns at once; nothing is reported before the end.
    EXPECT_LT(clock.elapsed(), 250);
    EXPECT_EQ(reports, 0);
    loop.exec();
    EXPECT_EQ(reports, 1);
    // What the program did before it ended is there when the end is told.
    EXPECT_TRUE(markAtReport);
    // Nothing further comes.
    QEventLoop after;
    QTimer::singleShot(200, &after, &QEventLoop::quit);
    after.exec();
    EXPECT_EQ(reports, 1);
}

// An end that comes while a dialog of the program is up waits for it: the
// report comes once the dialog is gone, not under it.
TEST(WatchedProcess, AnEndUnderADialogIsReportedWhenTheDialogGoes)
{
    const QString program = script(QStringLiteral("sofort.sh"), "exit 0\n");
    ui::QtUiHost host;
    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    int reports = 0;
    host.startWatchedProcess(program, {}, ui::vbNormalFocus, [&] { ++reports; });
    QEventLoop under;
    QTimer::singleShot(1000, &under, &QEventLoop::quit);
    under.exec();
    EXPECT_EQ(reports, 0);
    dialog.hide();
    QEventLoop after;
    QTimer::singleShot(300, &after, &QEventLoop::quit);
    after.exec();
    EXPECT_EQ(reports, 1);
}

}  // namespace

// A document handed to the desktop where no launcher is installed: refused,
// without a warning on the terminal.
TEST(OpenDocument, WithoutALauncherIsRefusedWithoutAWarning)
{
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", testenv::tempDir().toLocal8Bit());
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler before = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtDebugMsg && type != QtInfoMsg)
            warnings << text;
    });
    ui::QtUiHost host;
    const QString file = testenv::tempDir() + QStringLiteral("/Karte.xlsx");
    QFile(file).open(QIODevice::WriteOnly);
    const bool opened = host.openDocument(file);
    qInstallMessageHandler(before);
    qputenv("PATH", path);
    EXPECT_FALSE(opened);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'|').toStdString();
}
