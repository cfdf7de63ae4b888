// Every way the program writes a file for the user follows links first and
// never reaches a protected file (by device and inode); any other file is
// replaced through a temporary file beside the file the link names, so a
// link stays a link.
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/VbError.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

namespace {

// Sends each listed writing function through the same set of links, plain files and hard links,
// and checks what was refused, what was written and what was left behind. Files are set up and
// read back with plain QFile and system calls, so the protection under test does not affect the
// fixtures. A Protection object registers the protected files for one scope, vb::attempt turns a
// refusal into a value, and the files are then compared with their state before the write. The
// second test covers direct names, appending, dangling links and the end of protection.
QByteArray readRaw(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

void writeRaw(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A failed open leaves only this helper, not the test that called it.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void link(const QString& target, const QString& name)
{
    // The target text is stored as given, so a relative one counts from the folder of the link,
    // not from the working directory. The call fails if the name already exists.
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(name).constData()), 0);
}

struct Writer {
    const char* name;
    QByteArray written;  // what the file holds after a write
    std::function<void(const QString& path)> write;
};

// Ties the registration to a scope: it ends with each pass of the loop, and also when an ASSERT
// leaves the test early, so no list outlives the files it names.
struct Protection {
    Protection(const QList<vb::ProtectedFile>& files)
    {
        // The list is handed over as a function that is called later, so it captures files by
        // value; the parameter is gone once the constructor returns.
        vb::protectFiles(QStringLiteral("test"), [files] { return files; });
    }
    // A null function under the same key withdraws the list.
    ~Protection() { vb::protectFiles(QStringLiteral("test"), nullptr); }
};

}  // namespace

TEST(ProtectedFiles, NoWriterReachesAProtectedFileAndALinkStaysALink)
{
    const std::vector<Writer> writers = {
        {"writeFileBytes", "neu", [](const QString& p) { vb::writeFileBytes(p, "neu"); }},
        {"writeTextLines", "neu\r\n", [](const QString& p) { vb::writeTextLines(p, {QStringLiteral("neu")}); }},
        {"writeFileVia", "neu",
         [](const QString& p) { vb::writeFileVia(p, QFileInfo(p).absolutePath() + QStringLiteral("/via.tmp"), "neu"); }},
        {"FileWriter", "neu",
         [](const QString& p) {
             vb::FileWriter w(p);
             w.write("neu");
             w.commit();
         }},
        {"FileCopy", "neu",
         [](const QString& p) {
             // The source lies in sub, which the loop creates beforehand. The listing of dir is
             // not recursive, so this extra file does not disturb the check for leftovers.
             const QString from = QFileInfo(p).absolutePath() + QStringLiteral("/sub/quelle.bin");
             writeRaw(from, "neu");
             vb::FileCopy(from, p);
         }},
        {"openFile", "neu",
         [](const QString& p) {
             // The destructor of f flushes and closes it when the lambda returns, before the test
             // reads the result.
             QFile f(p);
             vb::openFile(f, QIODevice::WriteOnly | QIODevice::Truncate);
             f.write("neu");
         }},
    };
    // The first three must be refused as links, HardLinkToTable as the same file under another
    // name; LinkToOrdinary, NewFile and Replaced must succeed.
    enum Case { LinkToTable, LinkToWorkingCopy, LinkToPicture, LinkToOrdinary, NewFile, Replaced, HardLinkToTable };
    const std::vector<std::pair<Case, const char*>> cases = {
        {LinkToTable, "link to the open table"}, {LinkToWorkingCopy, "link to TEMP.MDB"},
        {LinkToPicture, "link to the picture"},  {LinkToOrdinary, "link to an ordinary file"},
        {NewFile, "new file"},                   {Replaced, "existing file replaced"},
        {HardLinkToTable, "another name of the table"},
    };
    // Six writers times seven cases make 42 passes, each setting up its files anew.
    for (const Writer& writer : writers) {
        for (const auto& [kind, caseName] : cases) {
            SCOPED_TRACE(std::string(writer.name) + ", " + caseName);
            const QString dir = testenv::tempDir();
            const QString program = dir + QStringLiteral("/Programm");
            ASSERT_TRUE(QDir().mkpath(program));
            const QString table = dir + QStringLiteral("/Wald.MDB");
            // Lies in a subfolder and is linked by its absolute path below, while the other links
            // use relative ones, so both forms are followed.
            const QString working = program + QStringLiteral("/TEMP.MDB");
            const QString picture = dir + QStringLiteral("/Wald.bmp");
            const QString ordinary = dir + QStringLiteral("/sub/ziel.txt");
            ASSERT_TRUE(QDir().mkpath(dir + QStringLiteral("/sub")));
            writeRaw(table, "SQLite format 3 table");
            writeRaw(working, "SQLite format 3 working copy");
            writeRaw(picture, "BM picture");
            writeRaw(ordinary, "alt");
            Protection protection({{table, QStringLiteral("die Eintragstabelle der geöffneten Karte")},
                                   {working, QStringLiteral("die Arbeitskopie der Eintragstabelle")},
                                   {picture, QStringLiteral("das Bild der geöffneten Karte")}});
            // The name handed to every writer. The cases differ only in what stands there before
            // the write.
            const QString name = dir + QStringLiteral("/Wald.csv");
            QString refusedTarget;
            QString what;
            switch (kind) {
            case LinkToTable: link(QStringLiteral("Wald.MDB"), name); refusedTarget = table;
                what = QStringLiteral("die Eintragstabelle der geöffneten Karte"); break;
            case LinkToWorkingCopy: link(working, name); refusedTarget = working;
                what = QStringLiteral("die Arbeitskopie der Eintragstabelle"); break;
            // The link says "./Wald.bmp", but the message is expected to name the plain path
            // dir/Wald.bmp, so the target has to be tidied as well as resolved.
            case LinkToPicture: link(QStringLiteral("./Wald.bmp"), name); refusedTarget = picture;
                what = QStringLiteral("das Bild der geöffneten Karte"); break;
            case LinkToOrdinary: link(QStringLiteral("sub/ziel.txt"), name); break;
            case NewFile: break;
            case Replaced: writeRaw(name, "alt"); break;
            // A hard link has no target to follow and its path differs from the table's, so only
            // the comparison of device and inode can recognise it. refusedTarget and what stay
            // empty because its message is spelled out separately.
            case HardLinkToTable:
                ASSERT_EQ(::link(QFile::encodeName(table).constData(), QFile::encodeName(name).constData()), 0);
                break;
            }
            const QByteArray tableBefore = readRaw(table), workingBefore = readRaw(working), pictureBefore = readRaw(picture);
            // Taken after the setup and before the write. Hidden and System are included so that a
            // leftover whose name begins with a dot, or a broken link, would show up.
            const QStringList filesBefore = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);

            const auto error = vb::attempt([&] { writer.write(name); });

            // Checked in every case, since a write that is allowed must not touch the protected
            // files either.
            EXPECT_EQ(readRaw(table), tableBefore);
            EXPECT_EQ(readRaw(working), workingBefore);
            EXPECT_EQ(readRaw(picture), pictureBefore);
            const QString reached = QFileInfo(name).isSymLink() ? QFileInfo(name).symLinkTarget() : name;
            if (kind == LinkToTable || kind == LinkToWorkingCopy || kind == LinkToPicture) {
                ASSERT_TRUE(error.has_value());
                EXPECT_EQ(error->number(), 70);
                EXPECT_EQ(error->description(),
                          QStringLiteral("Die Datei wurde nicht geschrieben: ") + name + QStringLiteral("\nSie verweist auf ")
                              + refusedTarget + QStringLiteral(", ") + what
                              + QStringLiteral(".\nDiese Datei wird nicht überschrieben. Bitte wählen Sie einen "
                                               "anderen Dateinamen."));
                // Asking beforehand gives the same text as the failed write, so a caller can show
                // it without trying.
                EXPECT_EQ(vb::writeRefusal(name), error->description());
                EXPECT_TRUE(QFileInfo(name).isSymLink());
                // Canonical paths are compared so that links higher up in the temporary path make
                // no difference.
                EXPECT_EQ(QFileInfo(reached).canonicalFilePath(), QFileInfo(refusedTarget).canonicalFilePath());
                // Nothing left behind: no temporary file.
                EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                          filesBefore);
            } else if (kind == HardLinkToTable) {
                ASSERT_TRUE(error.has_value());
                EXPECT_EQ(error->number(), 70);
                EXPECT_EQ(error->description(),
                          QStringLiteral("Die Datei wurde nicht geschrieben: ") + name
                              + QStringLiteral("\nSie ist dieselbe Datei wie ") + table
                              + QStringLiteral(", die Eintragstabelle der geöffneten Karte.\nDiese Datei wird nicht "
                                               "überschrieben. Bitte wählen Sie einen anderen Dateinamen."));
            } else {
                EXPECT_FALSE(error.has_value()) << (error ? error->description().toStdString() : std::string());
                // Reads through a link if there is one, so this alone would also pass if the link
                // had been replaced by a file.
                EXPECT_EQ(readRaw(name), writer.written);
                if (kind == LinkToOrdinary) {
                    EXPECT_TRUE(QFileInfo(name).isSymLink());
                    // Shows that the bytes went into the linked file: for writeTextLines,
                    // sub/ziel.txt changes from "alt" to "neu\r\n".
                    EXPECT_EQ(readRaw(ordinary), writer.written);
                }
                EXPECT_TRUE(vb::writeRefusal(name).isEmpty());
            }
        }
    }
}

TEST(ProtectedFiles, AProtectedFileNamedDirectlyIsRefusedAndADanglingLinkIsWrittenThrough)
{
    const QString dir = testenv::tempDir();
    const QString table = dir + QStringLiteral("/Wald.MDB");
    writeRaw(table, "SQLite format 3");
    Protection protection({{table, QStringLiteral("die Eintragstabelle der geöffneten Karte")}});
    const auto error = vb::attempt([&] { vb::writeTextLines(table, {QStringLiteral("x")}); });
    ASSERT_TRUE(error.has_value());
    // Named directly, the file gets a third wording, "Sie ist", without a second path, since name
    // and target are the same.
    EXPECT_EQ(error->description(), QStringLiteral("Die Datei wurde nicht geschrieben: ") + table
                                        + QStringLiteral("\nSie ist die Eintragstabelle der geöffneten Karte.\nDiese "
                                                         "Datei wird nicht überschrieben. Bitte wählen Sie einen "
                                                         "anderen Dateinamen."));
    EXPECT_EQ(readRaw(table), "SQLite format 3");
    // Appending would keep the old content but still change the table, so it is refused with the
    // same number 70.
    const auto appended = vb::attempt([&] { vb::appendTextLines(table, {QStringLiteral("x")}); });
    ASSERT_TRUE(appended.has_value());
    EXPECT_EQ(appended->number(), 70);
    EXPECT_EQ(readRaw(table), "SQLite format 3");

    // A link whose file is not there yet: the file is made where it points.
    const QString name = dir + QStringLiteral("/neu.csv");
    // A symbolic link may point to something that does not exist. The folder ziel must follow
    // before the write, as the new file is made inside it.
    link(QStringLiteral("ziel/neu.txt"), name);
    ASSERT_TRUE(QDir().mkpath(dir + QStringLiteral("/ziel")));
    vb::writeFileBytes(name, "neu");
    EXPECT_TRUE(QFileInfo(name).isSymLink());
    EXPECT_EQ(readRaw(dir + QStringLiteral("/ziel/neu.txt")), "neu");
    // The relative text in the link comes back as a full path, although readers of the link itself
    // would see only "ziel/neu.txt".
    EXPECT_EQ(vb::linkTarget(name), dir + QStringLiteral("/ziel/neu.txt"));

    // Unprotected again, the write goes ahead.
    vb::protectFiles(QStringLiteral("test"), nullptr);
    // The same file that was refused above now takes the bytes, so the refusal came from the
    // registration and not from the file. The destructor of protection repeats the withdrawal at
    // the end.
    vb::writeFileBytes(table, "neu");
    EXPECT_EQ(readRaw(table), "neu");
}
