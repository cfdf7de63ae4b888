// The about box, the version record of both programs, and the message for a
// file the program may not use.
#include "common/FileVersion.h"
#include "common/frmAbout.h"
#include "mainwindow/FileAccessMessage.h"
#include "platform/runtime/App.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

QString buildVersion()
{
    return QStringLiteral("%1.%2.0.%3").arg(vb::App::Major()).arg(vb::App::Minor()).arg(vb::App::Revision());
}

TEST(AboutBox, ShowsTheBuildsVersionAndItsTexts)
{
    // The expected window title contains the application title, so it is set before the form is
    // looked at.
    ui::setAppTitle(QStringLiteral("Velkor"));
    EXPECT_EQ(frmAbout->windowTitle(), QStringLiteral("Info zu Velkor"));
    EXPECT_EQ(frmAbout->lblVersion->text(), QStringLiteral("Version ") + vb::App::VersionText());
    EXPECT_EQ(vb::App::VersionText(), QStringLiteral(VK_PROJECT_VERSION));
    EXPECT_TRUE(frmAbout->lblTitle->text().startsWith(QStringLiteral("Programmierer: ")));
    EXPECT_TRUE(frmAbout->lblTitle->text().contains(QStringLiteral("Tel.: ")));
    EXPECT_EQ(frmAbout->lblDescription->text(),
              QStringLiteral("Eingescannte Karten (z.B. Flur- oder Wirtschaftskarten) und Bilder (Bitmaps) können "
                             "mit VELKOR bearbeitet werden. Texte, Symbole, Linien und Flächen können als Overlays "
                             "über eine Karte gelegt, verschoben, korrigiert, berechnet oder wieder gelöscht "
                             "werden. Ausdruck der Kartenblätter in nahezu beliebiger Größe."));
    EXPECT_EQ(frmAbout->lblDisclaimer->text(), QString());
    EXPECT_EQ(frmAbout->cmdSysInfo->text(), QStringLiteral("&Systeminfo..."));
    frmAbout->cmdOK->click();
}

// Both tests overwrite PATH, which belongs to the whole process. TearDown puts the old value back
// even when an ASSERT has ended the test early, so later tests search the usual folders again.
class SysInfo : public ::testing::Test {
protected:
    void SetUp() override { oldPath_ = qgetenv("PATH"); }
    void TearDown() override { qputenv("PATH", oldPath_); }
    QByteArray oldPath_;
};

TEST_F(SysInfo, WithoutAnInformationProgramTheButtonSaysSo)
{
    // With the temporary folder as the whole search path, an information program installed on the
    // machine cannot be found and change the result.
    qputenv("PATH", testenv::tempDir().toLocal8Bit());
    ui::setAppTitle(QStringLiteral("Velkor"));
    // The answer has to be waiting before the click, because the box is shown and answered inside
    // it.
    testenv::host().answerMessage(ui::vbOK);
    frmAbout->cmdSysInfo->click();
    const auto* shown = testenv::host().lastMessage();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text, QStringLiteral("Systeminformationen sind momentan nicht verfügbar"));
    EXPECT_EQ(shown->style, ui::vbOKOnly);
    EXPECT_EQ(shown->title, QStringLiteral("Velkor"));
}

TEST_F(SysInfo, AnInstalledInformationProgramIsStarted)
{
    const QString bin = testenv::tempDir();
    const QString program = bin + QStringLiteral("/hardinfo");
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    // A newly created file has no execute bit, so it is set here; without it the script would not
    // count as a program that can be started.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // PATH holds this one folder, so the full path expected below can only be the script just
    // written.
    qputenv("PATH", bin.toLocal8Bit());
    frmAbout->StartSysInfo();
    const auto started = testenv::host().shown(ui::TestUiHost::Kind::Process);
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started.first().text, program);
    EXPECT_EQ(started.first().style, ui::vbNormalFocus);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

// A program file with a version record, as the build writes it.
QString programWithRecord(const QString& folder, const QString& name, quint16 w1, quint16 w2, quint16 w3,
                          quint16 w4, quint32 type)
{
    // The filler surrounds the record, so the reader has to search for it. The two inserts below
    // make the file longer and replace none of these bytes.
    QByteArray bytes(1000, 'x');
    QByteArray record("VK_VERSION_INFO");
    record.append('\0');
    // Appends a 32-bit value with its low byte first: 0xFEEF04BD goes out as BD 04 EF FE.
    auto word = [&record](quint32 v) {
        for (int b = 0; b < 4; ++b)
            record.append(char((v >> (8 * b)) & 0xFF));
    };
    word(0xFEEF04BD);
    word(0x00010000);
    // Two 16-bit parts share a word, the first in the upper half: 1 and 2 give 0x00010002. The
    // pair of words is written twice with equal values, so the expected version is the same
    // whichever copy is read.
    word((quint32(w1) << 16) | w2);
    word((quint32(w3) << 16) | w4);
    word((quint32(w1) << 16) | w2);
    word((quint32(w3) << 16) | w4);
    // These zeros keep the type at its place: nine words precede it, so it starts 16 + 36 = 52
    // bytes into the record.
    for (int i = 0; i < 3; ++i)
        word(0);
    word(type);
    for (int i = 0; i < 3; ++i)
        word(0);
    // A marker without the signature first: it must be passed over.
    bytes.insert(100, QByteArray("VK_VERSION_INFO") + '\0' + QByteArray(52, '\0'));
    // Inserted after the marker at 100, so the record starts at exactly 600. In the opposite order
    // the 68 bytes of the marker would push it to 668.
    bytes.insert(600, record);
    const QString path = folder + QLatin1Char('/') + name;
    // The local file object closes the file when the function returns, so the bytes are written
    // out before a caller reads the path.
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

TEST(FileVersion, ReadsTheRecordOfAProgramFile)
{
    const QString path = programWithRecord(testenv::tempDir(), QStringLiteral("TikLon.exe"), 1, 2, 0, 3, 1);
    const FileVersionRecord v = Get_FileVersion(path);
    EXPECT_EQ(v.FileName, QStringLiteral("TikLon.exe"));
    EXPECT_EQ(v.FileType, QStringLiteral("Anwendung"));
    EXPECT_EQ(v.FileVersion, QStringLiteral("1.2.0.3"));
    EXPECT_EQ(v.FullPath, path);
}

TEST(FileVersion, WordsAbove32767AreNegative)
{
    const QString path = programWithRecord(testenv::tempDir(), QStringLiteral("p"), 40000, 1, 65535, 7, 2);
    const FileVersionRecord v = Get_FileVersion(path);
    // Each part is read as a signed 16-bit number: 40000 - 65536 = -25536 and 65535 - 65536 = -1,
    // while 1 and 7 stay as they are.
    EXPECT_EQ(v.FileVersion, QStringLiteral("-25536.1.-1.7"));
    EXPECT_EQ(v.FileType, QStringLiteral("Dynamic Link Library (DLL)"));
}

TEST(FileVersion, MissingFileOrRecordGivesUnknown)
{
    const QString folder = testenv::tempDir();
    // Three ways to have no record: no such file, a readable file without one, and a folder. Each
    // must give the same defaults and still return the path that was asked for.
    for (const QString& path : {folder + QStringLiteral("/fehlt"), QString::fromLatin1(VK_SOURCE_DIR "/README.md"),
                                folder}) {
        const FileVersionRecord v = Get_FileVersion(path);
        EXPECT_EQ(v.FileType, QStringLiteral("Unbekannt")) << path.toStdString();
        EXPECT_EQ(v.FileVersion, QStringLiteral("0.0.0.0"));
        EXPECT_EQ(v.FullPath, path);
    }
    // A name without any folder must come back whole, although there is no separator to cut at.
    EXPECT_EQ(Get_FileVersion(QStringLiteral("TikLon.exe")).FileName, QStringLiteral("TikLon.exe"));
}

TEST(FileVersion, TypeNames)
{
    // The position in the list is the type number. Types 6 and 8 have no name and give an empty
    // text, unlike 0, which is named "Unbekannt".
    const QStringList names = {"Unbekannt", "Anwendung", "Dynamic Link Library (DLL)", "Geräte Treiber",
                               "Schriftart", "Virtueller Geräte Treiber", "", "Static Library", ""};
    for (int type = 0; type < names.size(); ++type)
        EXPECT_EQ(fileTypeName(quint32(type)), names[type]) << type;
    EXPECT_EQ(fileTypeName(1000), QString());
}

// The parameter is the program's file name; it serves both to build the path and as the expected
// FileName.
class BuiltPrograms : public ::testing::TestWithParam<const char*> {};

TEST_P(BuiltPrograms, CarryTheBuildsVersionRecord)
{
    const QString path = QStringLiteral(VK_BIN_DIR "/") + QString::fromLatin1(GetParam());
    const FileVersionRecord v = Get_FileVersion(path);
    EXPECT_EQ(v.FileName, QString::fromLatin1(GetParam()));
    EXPECT_EQ(v.FileType, QStringLiteral("Anwendung"));
    EXPECT_EQ(v.FileVersion, buildVersion());
}

INSTANTIATE_TEST_SUITE_P(Both, BuiltPrograms, ::testing::Values("velkor", "tiklon"));

TEST(FileAccessMessage, AppendsTheAdviceAndShowsIt)
{
    // The call extends this variable in place, so comparing the box with it afterwards checks that
    // the box shows the extended text.
    QString text = QStringLiteral("/karten/Wald.MDB");
    testenv::host().answerMessage(ui::vbOK);
    Msg_Kein_Dateizugriff(text);
    const auto* shown = testenv::host().lastMessage();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text, text);
    EXPECT_EQ(shown->style, ui::vbExclamation);
    EXPECT_EQ(shown->title, QStringLiteral("Windows: Kein Dateizugriff erlaubt   224"));
    // The lines are parted by a bare carriage return, so ten parts mean nine breaks. The count is
    // asserted first because the checks below index into the list.
    const QStringList lines = text.split(QLatin1Char('\r'));
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[0], QStringLiteral("/karten/Wald.MDB"));
    EXPECT_EQ(lines[1], QString());
    EXPECT_EQ(lines[2], QStringLiteral("Linux - Dateirechte:"));
    EXPECT_EQ(lines[3], QStringLiteral("Der Zugriff auf diese Ordner und/oder Dateien ist nicht erlaubt."));
    EXPECT_EQ(lines[7], QString());
}

TEST(FileAccessMessage, AnEmptyTextStartsWithTwoLineBreaks)
{
    QString text;
    testenv::host().answerMessage(ui::vbOK);
    Msg_Kein_Dateizugriff(text);
    // The caller's text is the first line and a blank one follows. With an empty text both are
    // empty, which leaves two breaks in front of the heading.
    EXPECT_TRUE(text.startsWith(QStringLiteral("\r\rLinux - Dateirechte:\r")));
}

}  // namespace
