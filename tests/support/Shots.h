// Pictures for docs/ that tests make when scripts/screenshots asks for them:
// VK_SHOT_DIR names the folder to write into, VK_SHOT_HOME the neutral home
// whose folders a picture may show. Without VK_SHOT_DIR nothing is written.
#pragma once

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QTest>
#include <QWidget>

namespace shots {

// Whether the pictures are to be written.
inline bool wanted()
{
    return !qEnvironmentVariableIsEmpty("VK_SHOT_DIR");
}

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

} // namespace shots
