// A small file system of its own for the tests of a full disk: a tmpfs with a
// size limit, mounted on a fresh folder while the object lives. Mounting needs
// root; where it is refused the test skips (GTEST_SKIP in the caller).
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <sys/mount.h>
#include <unistd.h>

namespace testenv {

class SmallDisk {
public:
    explicit SmallDisk(int kilobytes)
    {
        if (!dir_.isValid())
            return;
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
        mounted_ = ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~SmallDisk()
    {
        if (mounted_)
            ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    QString path() const { return dir_.path(); }

    // Fills what is left with a file of its own, so the next write fails for
    // want of space; freeSpace() gives a part of it back.
    void fill()
    {
        QFile filler(path() + QStringLiteral("/.filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    void freeSpace() { QFile::remove(path() + QStringLiteral("/.filler")); }

private:
    QTemporaryDir dir_{QDir::tempPath() + QStringLiteral("/vkdiskXXXXXX")};
    bool mounted_ = false;
};

}  // namespace testenv
