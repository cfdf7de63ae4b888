// Pictures for docs/ that tests make when scripts/screenshots asks for them:
// VK_SHOT_DIR names the folder to write into, VK_SHOT_HOME the neutral home
// whose folders a picture may show. A test that builds a documented scene
// writes it there under the picture's name. Without VK_SHOT_DIR nothing is
// written.
#pragma once

#include "platform/runtime/ProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QTest>
#include <QWidget>

#include <initializer_list>

namespace shots {

// Whether the run makes pictures.
inline bool wanted()
{
    return !qEnvironmentVariableIsEmpty("VK_SHOT_DIR");
}

// --- Neutral folders ------------------------------------------------------------------------

// The neutral map folder ($VK_SHOT_HOME/Karten) when pictures are wanted,
// made if missing; otherwise `fallback`.
inline QString mapFolder(const QString& fallback)
{
    const QString home = qEnvironmentVariable("VK_SHOT_HOME");
    if (!wanted() || home.isEmpty())
        return fallback;
    const QString folder = home + QStringLiteral("/Karten");
    QDir().mkpath(folder);
    return folder;
}

// The neutral folders of the picture run (as EntryDbFixture's
// useShotFolders() for the tests that have no such fixture): the program
// folder with the template becomes the current one; returns the emptied map
// folder, or nothing when no pictures are made.
inline QString useFolders()
{
    const QString home = qEnvironmentVariable("VK_SHOT_HOME");
    if (!wanted() || home.isEmpty())
        return {};
    const QString program = home + QStringLiteral("/.local/share/Velkor");
    const QString maps = home + QStringLiteral("/Karten");
    QDir().mkpath(program);
    QDir(maps).removeRecursively();
    QDir().mkpath(maps);
    const QString muster = program + QStringLiteral("/MUSTER.MDB");
    QFile::remove(muster);
    QFile::copy(QStringLiteral(VK_BIN_DIR "/MUSTER.MDB"), muster);
    QFile::setPermissions(muster, QFile::ReadOwner | QFile::WriteOwner);
    vb::setProgramFolder(program);
    return maps;
}

// --- Offscreen: windows as they paint themselves ----------------------------------------------

// Writes the picture as <name>.png into the named folder; true when nothing
// was asked or it was written.
inline bool save(const QImage& picture, const char* name)
{
    if (!wanted())
        return true;
    return picture.save(qEnvironmentVariable("VK_SHOT_DIR") + QLatin1Char('/') + QLatin1String(name) +
                        QStringLiteral(".png"));
}

inline bool save(QWidget& window, const char* name)
{
    if (!wanted())
        return true;
    return save(window.grab().toImage(), name);
}

// The main window with the top-level windows that lie over it, each at its
// place (the offscreen platform draws no window frames).
inline QImage over(QWidget& main, std::initializer_list<QWidget*> windows)
{
    QImage picture = main.grab().toImage();
    QPainter painter(&picture);
    const QPoint origin = main.mapToGlobal(QPoint(0, 0));
    for (QWidget* w : windows)
        if (w && w->isVisible())
            painter.drawImage(w->mapToGlobal(QPoint(0, 0)) - origin, w->grab().toImage());
    return picture;
}

// --- Under X: the screen as the window manager shows it ---------------------------------------

// Lets the window system show and paint what is open.
inline void settle(QWidget& window)
{
    window.show();
    window.raise();
    (void)QTest::qWaitForWindowExposed(&window);
    QTest::qWait(400);
}

inline bool write(const QImage& picture, const QString& name)
{
    return !picture.isNull() && picture.save(qEnvironmentVariable("VK_SHOT_DIR") + QLatin1Char('/') + name);
}

// One window as it paints itself (no frame).
inline bool window(QWidget& w, const QString& name)
{
    if (!wanted())
        return true;
    settle(w);
    return write(w.grab().toImage(), name);
}

// The part of the screen that `w` covers, `margin` pixels around, in
// main's frame coordinates (for screen()).
inline QRect around(QWidget& main, QWidget& w, int margin)
{
    return w.frameGeometry()
        .translated(-main.frameGeometry().topLeft())
        .adjusted(-margin, -margin, margin, margin);
}

// The screen as a user sees it where `main` and the windows open above it
// stand (under X with a window manager: with the frames the manager
// draws). `area` cuts a part, in main's frame coordinates; empty takes
// every shown window.
inline bool screen(QWidget& main, const QString& name, QRect area = {})
{
    if (!wanted())
        return true;
    settle(main);
    QRect all = main.frameGeometry();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != &main && w->isVisible()) {
            w->raise();
            all |= w->frameGeometry();
        }
    }
    QTest::qWait(400);
    QScreen* s = main.screen() ? main.screen() : QGuiApplication::primaryScreen();
    if (!area.isEmpty())
        all = area.translated(main.frameGeometry().topLeft());
    all &= s->geometry();
    return write(s->grabWindow(0, all.x(), all.y(), all.width(), all.height()).toImage(), name);
}

}  // namespace shots
