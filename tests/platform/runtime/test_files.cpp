// File operations raise the original's numbers; text files are Windows-1252
// with CR LF lines.
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/VbError.h"
#include "support/SmallDisk.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testenv::errorOf;

// Checks reading, writing, copying, renaming, deleting and comparing files against real files in
// temporary folders. The helpers here go through QFile and chmod directly, so that setting up and
// inspecting a file does not depend on the functions under test. A typical test puts bytes on
// disk, takes away a permission or arranges a write failure, runs the operation through errorOf or
// attempt, and then compares the error number and the raw bytes left behind. Permission bits and
// arranged failures outlast the call, so they are undone where later steps need normal conditions.
QString writeRaw(const QString& path, const QByteArray& bytes)
{
    // Closed when it goes out of scope, so the bytes are written out before the caller uses the
    // path. WriteOnly truncates, so an existing file is replaced.
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

// A file that cannot be opened records a test failure with its path and yields an empty array; the
// calling test goes on.
QByteArray readRaw(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// The ASSERT leaves only this helper, not the calling test, and needs a void function to compile.
void setMode(const QString& path, mode_t mode)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

TEST(Files, ReadingRaisesTheOriginalsNumbers)
{
    const QString dir = testenv::tempDir();
    const QString file = writeRaw(dir + QStringLiteral("/a.txt"), "x");
    const QString unreadable = writeRaw(dir + QStringLiteral("/secret.txt"), "x");
    setMode(unreadable, 0200);
    // Opening a FIFO for reading normally blocks until a writer appears, so the readers have to
    // refuse it without waiting.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir + QStringLiteral("/pipe")).constData(), 0600), 0);

    // 53 is a missing file in an existing folder, 76 a missing folder or a file used as one. 52 is
    // an impossible name: empty, with a NUL, or 300 characters long where common Linux file
    // systems allow 255 bytes. 70 is a missing read permission, 75 a folder or pipe in place of a
    // file.
    const struct {
        QString path;
        int number;
    } cases[] = {
        {dir + QStringLiteral("/missing.txt"), 53},
        {dir + QStringLiteral("/nofolder/a.txt"), 76},
        {file + QStringLiteral("/a.txt"), 76},
        {QString(), 52},
        {dir + QStringLiteral("/a") + QChar(0) + QStringLiteral("b"), 52},
        {dir + QLatin1Char('/') + QString(300, QLatin1Char('x')), 52},
        {unreadable, 70},
        {dir, 75},
        {dir + QStringLiteral("/pipe"), 75},  // never hangs
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf([&] { vb::readFileBytes(c.path); }), c.number) << c.path.toStdString();
        EXPECT_EQ(errorOf([&] { vb::readTextLines(c.path); }), c.number) << c.path.toStdString();
    }
    EXPECT_EQ(vb::readFileBytes(file), QByteArray("x"));
}

TEST(Files, WritingRaisesTheOriginalsNumbersAndKeepsTheOldFile)
{
    const QString dir = testenv::tempDir();
    const QString readOnly = writeRaw(dir + QStringLiteral("/ro.txt"), "old");
    setMode(readOnly, 0444);
    const QString lockedDir = dir + QStringLiteral("/locked");
    ASSERT_TRUE(QDir().mkpath(lockedDir));
    const QString inLocked = writeRaw(lockedDir + QStringLiteral("/kept.txt"), "old");
    // Blocks creating, renaming and deleting entries in the folder, while kept.txt itself stays
    // writable. A 75 for that file therefore comes from the folder.
    setMode(lockedDir, 0555);

    const struct {
        QString path;
        int number;
    } cases[] = {
        {readOnly, 75},
        {lockedDir + QStringLiteral("/new.txt"), 75},
        {dir + QStringLiteral("/nofolder/a.txt"), 76},
        {dir, 75},
        {QString(), 52},
    };
    for (const auto& c : cases) {
        // Whole write, append and plain open must agree on the number for the same path.
        EXPECT_EQ(errorOf([&] { vb::writeTextLines(c.path, {QStringLiteral("neu")}); }), c.number)
            << c.path.toStdString();
        EXPECT_EQ(errorOf([&] { vb::appendTextLines(c.path, {QStringLiteral("neu")}); }), c.number)
            << c.path.toStdString();
        QFile f(c.path);
        EXPECT_EQ(errorOf([&] { vb::openFile(f, QIODevice::WriteOnly); }), c.number) << c.path.toStdString();
    }
    // Replacing a whole file goes through a new file in its folder.
    EXPECT_EQ(errorOf([&] { vb::writeTextLines(inLocked, {QStringLiteral("neu")}); }), 75);
    EXPECT_EQ(readRaw(readOnly), QByteArray("old"));
    EXPECT_EQ(readRaw(inLocked), QByteArray("old"));
    EXPECT_FALSE(QFile::exists(lockedDir + QStringLiteral("/new.txt")));
    // Hidden files are listed too, so a temporary file with a leading dot would be noticed.
    EXPECT_EQ(QDir(lockedDir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("kept.txt")});
    // Without write permission on the folder the file in it could not be deleted later.
    setMode(lockedDir, 0755);
}

TEST(Files, WriteViaANamedCopyReplacesTheFileOrKeepsItWhole)
{
    const QString dir = testenv::tempDir();
    const QString path = writeRaw(dir + QStringLiteral("/a.ini"), "old");
    // A copy left by an earlier run must not block the write; it is overwritten and then gone.
    const QString temp = writeRaw(dir + QStringLiteral("/a.temp"), "left over");
    vb::writeFileVia(path, temp, "new\r\n");
    EXPECT_EQ(readRaw(path), QByteArray("new\r\n"));
    EXPECT_FALSE(QFile::exists(temp));

    // The target need not exist beforehand.
    vb::writeFileVia(dir + QStringLiteral("/b.ini"), temp, "b");
    EXPECT_EQ(readRaw(dir + QStringLiteral("/b.ini")), QByteArray("b"));

    // A rename alone needs only the folder's permission and would replace a read-only file, so the
    // target's own mode has to be checked as well.
    setMode(path, 0444);
    EXPECT_EQ(errorOf([&] { vb::writeFileVia(path, temp, "x"); }), 75);
    // Made writable again before the folder is locked, so that the second 75 can come only from
    // the folder.
    setMode(path, 0644);
    setMode(dir, 0555);
    EXPECT_EQ(errorOf([&] { vb::writeFileVia(path, temp, "x"); }), 75);
    setMode(dir, 0755);
    EXPECT_EQ(readRaw(path), QByteArray("new\r\n"));
    EXPECT_FALSE(QFile::exists(temp));
}

TEST(TextFiles, WriteCrLfInWindows1252)
{
    const QString path = testenv::tempDir() + QStringLiteral("/Velkor.ini");
    vb::writeTextLines(path, {QStringLiteral("TLB: vbAlignTop"), QStringLiteral("Größe \u20AC"), QString()});
    // Each entry gets its own CR LF, the empty last one too, hence the two line ends at the close.
    // The literal is split after \xDF because the following "e" would otherwise be read as another
    // hex digit.
    EXPECT_EQ(readRaw(path), QByteArray("TLB: vbAlignTop\r\nGr\xF6\xDF" "e \x80\r\n\r\n"));
    vb::appendTextLines(path, {QStringLiteral("Ü")});
    EXPECT_EQ(readRaw(path).right(3), QByteArray("\xDC\r\n"));
}

TEST(TextFiles, UnencodableTextLeavesTheFileUntouched)
{
    const QString path = writeRaw(testenv::tempDir() + QStringLiteral("/Map.txt"), "alt\r\n");
    // The Polish letter has no Windows-1252 byte. The error has to come before the file is
    // truncated or extended, or the old line would not survive as checked below.
    EXPECT_EQ(errorOf([&] { vb::writeTextLines(path, {QStringLiteral("Wa\u0142brzych")}); }), 5);
    EXPECT_EQ(errorOf([&] { vb::appendTextLines(path, {QStringLiteral("Wa\u0142brzych")}); }), 5);
    EXPECT_EQ(readRaw(path), QByteArray("alt\r\n"));
}

TEST(TextFiles, ReadAnyLineEndWithOrWithoutTheLast)
{
    // CR LF, LF and CR each end a line, and CR LF counts once. LF followed by CR is two ends, so
    // "a\n\rb" has an empty line in the middle. A final line end adds no further line: "a\r\n" is
    // one line, "\r\n" one empty line, and an empty file has none.
    const struct {
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"a\n\rb", {"a", "", "b"}},
        {"x\xDC\x80", {QStringLiteral("xÜ\u20AC")}},
    };
    const QString path = testenv::tempDir() + QStringLiteral("/t.txt");
    for (const auto& c : cases) {
        writeRaw(path, c.bytes);
        EXPECT_EQ(vb::readTextLines(path), c.lines) << c.bytes.toStdString();
    }
}

TEST(FileStatements, KillNameFileCopyFileLen)
{
    const QString dir = testenv::tempDir();
    const QString a = writeRaw(dir + QStringLiteral("/a.MDB"), "aaaa");
    const QString b = writeRaw(dir + QStringLiteral("/b.MDB"), "bb");

    EXPECT_EQ(vb::FileLen(a), 4);
    EXPECT_EQ(errorOf([&] { vb::FileLen(dir + QStringLiteral("/none")); }), 53);

    // Name never replaces a file.
    EXPECT_EQ(errorOf([&] { vb::Name(a, b); }), 58);
    EXPECT_EQ(readRaw(a), QByteArray("aaaa"));
    EXPECT_EQ(readRaw(b), QByteArray("bb"));
    // A missing source is 53, a missing folder on the target side 76.
    EXPECT_EQ(errorOf([&] { vb::Name(dir + QStringLiteral("/none"), dir + QStringLiteral("/c")); }), 53);
    EXPECT_EQ(errorOf([&] { vb::Name(a, dir + QStringLiteral("/nofolder/c")); }), 76);
    vb::Name(a, dir + QStringLiteral("/a_err.mdb"));
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_EQ(readRaw(dir + QStringLiteral("/a_err.mdb")), QByteArray("aaaa"));

    // FileCopy replaces the target, but not the source itself.
    vb::FileCopy(dir + QStringLiteral("/a_err.mdb"), b);
    EXPECT_EQ(readRaw(b), QByteArray("aaaa"));
    // Refused because opening the target for writing could empty the source. The next line spells
    // the same file differently, so comparing the path strings would not be enough.
    EXPECT_EQ(errorOf([&] { vb::FileCopy(b, b); }), 70);
    EXPECT_EQ(errorOf([&] { vb::FileCopy(b, dir + QStringLiteral("/./b.MDB")); }), 70);
    EXPECT_EQ(errorOf([&] { vb::FileCopy(dir + QStringLiteral("/none"), b); }), 53);
    const QString ro = writeRaw(dir + QStringLiteral("/ro.MDB"), "ro");
    setMode(ro, 0444);
    EXPECT_EQ(errorOf([&] { vb::FileCopy(b, ro); }), 75);
    EXPECT_EQ(readRaw(ro), QByteArray("ro"));

    // Kill: missing 53, read-only 75.
    EXPECT_EQ(errorOf([&] { vb::Kill(dir + QStringLiteral("/none")); }), 53);
    EXPECT_EQ(errorOf([&] { vb::Kill(dir + QStringLiteral("/nofolder/none")); }), 76);
    // POSIX lets a read-only file be deleted when its folder is writable, so this refusal depends
    // on a check of the file's own mode.
    EXPECT_EQ(errorOf([&] { vb::Kill(ro); }), 75);
    EXPECT_TRUE(QFile::exists(ro));
    vb::Kill(b);
    EXPECT_FALSE(QFile::exists(b));
}

// Every public whole-file write, run against an existing file.
struct Writer {
    const char* name;
    // dir is the folder of the target, for a writer that needs a second name beside it; path is
    // the file to replace.
    std::function<void(const QString& dir, const QString& path)> write;
};

// Brings the writers to one signature so that the tests below can loop over them. A new whole-file
// write added here is run through both the arranged failures and the full disk.
const Writer kWriters[] = {
    {"writeFileBytes", [](const QString&, const QString& p) { vb::writeFileBytes(p, "neuer Inhalt\r\n"); }},
    {"writeFileVia",
     [](const QString& dir, const QString& p) { vb::writeFileVia(p, dir + QStringLiteral("/via.tmp"), "neu"); }},
    {"writeTextLines", [](const QString&, const QString& p) { vb::writeTextLines(p, {QStringLiteral("neu")}); }},
    {"FileCopy",
     [](const QString&, const QString& p) {
         // The source lies elsewhere: only the target's disk is full.
         vb::FileCopy(writeRaw(testenv::tempDir() + QStringLiteral("/quelle.bin"), QByteArray(5000, 'q')), p);
     }},
};

// Runs from opening up to the final rename, since the old file must survive a failure at the last
// step too.
const vb::WriteStep kSteps[] = {vb::WriteStep::Open, vb::WriteStep::Write, vb::WriteStep::Sync,
                                vb::WriteStep::Close, vb::WriteStep::Rename};

TEST(WholeFileWrites, AFailureAtAnyStepLeavesTheOldFileByteIdenticalAndNamesPathAndReason)
{
    const QByteArray old("Die alte Notiz mit 31 Bytes.\r\n!");
    for (const Writer& w : kWriters) {
        for (const vb::WriteStep step : kSteps) {
            // A new folder for each of the 20 combinations of four writers and five steps, so a
            // leftover file can be traced to the one that made it.
            const QString dir = testenv::tempDir();
            const QString path = writeRaw(dir + QStringLiteral("/Notiz.txt"), old);
            vb::failNextWrites(step, ENOSPC);
            const auto failure = vb::attempt([&] { w.write(dir, path); });
            // Disarms the failure before the assertions, because a failing ASSERT leaves the test
            // at once and would carry the setting into later tests.
            vb::failNextWrites(step, 0, 0);
            const std::string what = std::string(w.name) + " step " + std::to_string(int(step));
            // Has to be an ASSERT: the lines below dereference the result.
            ASSERT_TRUE(failure) << what;
            EXPECT_EQ(failure->number(), 61) << what;
            EXPECT_TRUE(failure->description().contains(path)) << what << failure->what();
            EXPECT_TRUE(failure->description().contains(QStringLiteral("kein Platz"))) << what;
            EXPECT_EQ(readRaw(path), old) << what;
            // No temporary file is left beside it.
            EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Notiz.txt")})
                << what;
        }
    }
}

TEST(WholeFileWrites, AppendingReportsAFailedWriteOrSyncWithThePath)
{
    // Appending is checked for the error and the path only; neither the number nor the bytes left
    // in the file are pinned here.
    for (const vb::WriteStep step : {vb::WriteStep::Write, vb::WriteStep::Sync}) {
        const QString path = writeRaw(testenv::tempDir() + QStringLiteral("/Karte.map"), "alt\r\n");
        vb::failNextWrites(step, EIO);
        const auto failure = vb::attempt([&] { vb::appendTextLines(path, {QStringLiteral("neu")}); });
        vb::failNextWrites(step, 0, 0);
        ASSERT_TRUE(failure);
        EXPECT_TRUE(failure->description().contains(path));
    }
}

TEST(WholeFileWrites, ARealFullDiskKeepsTheOldFile)
{
    testenv::SmallDisk disk(256);
    // Mounting needs rights that an ordinary run lacks, so the test is skipped then rather than
    // failed.
    if (!disk.mounted())
        GTEST_SKIP() << "needs root to mount a small file system";
    const QByteArray old("Die alte Notiz mit 31 Bytes.\r\n!");
    // Must be written before fill(), while there is still room.
    const QString path = writeRaw(disk.path() + QStringLiteral("/Notiz.txt"), old);
    disk.fill();
    for (const Writer& w : kWriters) {
        const auto failure = vb::attempt([&] { w.write(disk.path(), path); });
        ASSERT_TRUE(failure) << w.name;
        EXPECT_EQ(failure->number(), 61) << w.name;
        EXPECT_TRUE(failure->description().contains(path)) << w.name;
        EXPECT_EQ(readRaw(path), old) << w.name;
    }
    // Checked once after all writers: only the file that takes up the space and the old note may
    // remain, so no writer left a temporary file.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral(".filler"), QStringLiteral("Notiz.txt")}));
    // The same write succeeds once there is room, which shows that the failures came from the full
    // disk and not from a state left behind.
    disk.freeSpace();
    vb::writeFileBytes(path, "neu");
    EXPECT_EQ(readRaw(path), QByteArray("neu"));
}

TEST(WholeFileWrites, ALinkIsFollowedAndTheFileKeepsItsPermissions)
{
    const QString dir = testenv::tempDir();
    const QString real = writeRaw(dir + QStringLiteral("/echt.txt"), "alt");
    // An unusual mode, so that a replacement created with default permissions would show.
    setMode(real, 0640);
    const QString link = dir + QStringLiteral("/Verweis.txt");
    ASSERT_TRUE(QFile::link(real, link));
    vb::writeFileBytes(link, "neu");
    EXPECT_EQ(readRaw(real), QByteArray("neu"));
    // Renaming a new file onto the link's own path would turn the link into a plain file and leave
    // the real one with the old text.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &st), 0);
    // The mask drops the file type bits and keeps the permission bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(WholeFileWrites, ReadOnlyTargetsNameTheFileAndTheWriteProtection)
{
    const QString dir = testenv::tempDir();
    const QString path = writeRaw(dir + QStringLiteral("/ro.txt"), "alt");
    setMode(path, 0444);
    const auto failure = vb::attempt([&] { vb::writeFileBytes(path, "neu"); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->number(), 75);
    // Three parts separated by LF: the standard text for 75, the sentence with the path, and the
    // reason.
    EXPECT_EQ(failure->description(), QStringLiteral("Fehler beim Zugriff auf Pfad/Datei\nDie Datei konnte nicht "
                                                     "geschrieben werden: ")
                                          + path + QStringLiteral("\nDie Datei ist schreibgeschützt."));
}

TEST(FileIdentity, LinksAndOtherSpellingsAreTheSameFile)
{
    const QString dir = testenv::tempDir();
    const QString a = writeRaw(dir + QStringLiteral("/Gross.bmp"), "BM");
    // Same bytes as the first file, so equal content must not count as the same file.
    const QString other = writeRaw(dir + QStringLiteral("/Anders.bmp"), "BM");
    const QString sym = dir + QStringLiteral("/Verweis.bmp");
    const QString hard = dir + QStringLiteral("/Hart.bmp");
    ASSERT_TRUE(QFile::link(a, sym));
    // A hard link is a second name for the same inode; resolving symbolic links alone would not
    // reveal it.
    ASSERT_EQ(::link(QFile::encodeName(a).constData(), QFile::encodeName(hard).constData()), 0);
    EXPECT_TRUE(vb::SameFile(a, sym));
    EXPECT_TRUE(vb::SameFile(a, hard));
    EXPECT_TRUE(vb::SameFile(a, dir + QStringLiteral("/./Gross.bmp")));
    EXPECT_FALSE(vb::SameFile(a, other));
    EXPECT_FALSE(vb::SameFile(a, dir + QStringLiteral("/neu.bmp")));
    // A name with a NUL character (a line read from a file that is no text)
    // names no file, not the file before the NUL.
    EXPECT_FALSE(vb::SameFile(a, a + QChar(0) + QStringLiteral("x")));
    // Two names that name no file are not the same file either.
    EXPECT_FALSE(vb::SameFile(dir + QStringLiteral("/x") + QChar(0), dir + QStringLiteral("/y") + QChar(0)));
}

}  // namespace
