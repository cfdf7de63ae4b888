// Pictures for docs/: scripts/screenshots names a folder in VK_SHOT_DIR, and
// a test that builds a documented scene writes it there under the picture's
// name. Without the variable nothing is written.
#pragma once

#include "platform/runtime/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QWidget>

#include <initializer_list>

namespace shots {

// Whether the run makes pictures.
inline bool wanted()
{
    return !qEnvironmentVariableIsEmpty("VK_SHOT_DIR");
}

// The neutral folders of the picture run (VK_SHOT_HOME, as EntryDbFixture's
// useShotFolders() for the tests that have no such fixture): the program
// folder with the template becomes the current one; returns the map folder,
// or nothing when no pictures are made.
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

// Writes the picture as docs/<name>.png into the named folder; true when
// nothing was asked or it was written.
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

}  // namespace shots
