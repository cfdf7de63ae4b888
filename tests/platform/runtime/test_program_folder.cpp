// The program folder, its files, the entry-database template and screen units.
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/Screen.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Exercises the choice, first filling and upgrading of the program folder in temporary folders,
// reads the entry-database template through the sqlite3 shell, and checks the twip conversion and
// event processing. kStaged is the share folder beside the build's bin folder and serves as the
// real source of files; other tests build small sources of their own so that every byte is known.
// Results are read back raw and compared, so line ends and encodings count. The selected program
// folder and XDG_DATA_HOME are shared by the whole process, so the test that changes them restores
// both before its checks.
const QString kStaged = QStringLiteral(VK_BIN_DIR "/../share/velkor");

QByteArray readRaw(const QString& path)
{
    // Opened without the Text flag, so "\r\n" reaches the comparison unchanged. A failed open is
    // recorded but does not stop the caller, which goes on with an empty array.
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// Runs the sqlite3 shell on a database; returns its output.
QString sqlite(const QString& db, const QString& sql)
{
    QProcess p;
    // With -bail the shell stops at the first failing statement, which shows up in the exit code.
    // The arguments go as a list, so the SQL needs no quoting for a command shell.
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), db, sql});
    // The exit code and the output are complete only once the process has ended; the wait gives up
    // after 10 seconds.
    EXPECT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // Drops the line break the shell puts after the last row, so expected strings are written
    // without it. Blanks inside the output stay.
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

TEST(ProgramFolder, TestsGetTheirOwnFolder)
{
    EXPECT_EQ(vb::ProgramFolder(), testenv::programFolder());
    // A bare name is joined to the program folder with a slash, while an absolute path comes back
    // as it is.
    EXPECT_EQ(vb::inProgramFolder(QStringLiteral("TEMP.MDB")), testenv::programFolder() + QStringLiteral("/TEMP.MDB"));
    EXPECT_EQ(vb::inProgramFolder(QStringLiteral("/maps/Wald.MDB")), QStringLiteral("/maps/Wald.MDB"));
}

TEST(ProgramFolder, TheBuildTreeIsAWorkingProgramFolder)
{
    for (const char* name : {"MUSTER.MDB", "Velkor.ini"}) {
        // Both places count: the bin folder is where the template tests open MUSTER.MDB, and the
        // staged folder is what the filling tests copy from.
        EXPECT_TRUE(QFile::exists(QStringLiteral(VK_BIN_DIR "/") + QLatin1String(name))) << name;
        EXPECT_TRUE(QFile::exists(kStaged + QLatin1Char('/') + QLatin1String(name))) << name;
    }
}

TEST(ProgramFolder, FirstStartFillsTheFolderAndKeepsTheUsersFiles)
{
    // The test does not create this subfolder; fillProgramFolder has to.
    const QString folder = testenv::tempDir() + QStringLiteral("/Velkor");
    ASSERT_TRUE(vb::fillProgramFolder(folder, kStaged));
    EXPECT_EQ(readRaw(folder + QStringLiteral("/MUSTER.MDB")), readRaw(kStaged + QStringLiteral("/MUSTER.MDB")));
    EXPECT_EQ(readRaw(folder + QStringLiteral("/Velkor.ini")), QByteArray("TLB: vbAlignTop\r\nTipps: TippsYes\r\n"));

    // The user's settings stay; a deleted template comes back.
    QFile ini(folder + QStringLiteral("/Velkor.ini"));
    // WriteOnly empties the file first, so only the new line is left in it.
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("Tipps: TippsNo\r\n");
    // Closing flushes the line to disk before the second filling looks at the file.
    ini.close();
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/MUSTER.MDB")));
    // One call meets both cases: Velkor.ini exists and must be skipped, MUSTER.MDB is missing and
    // must be copied again. Copying without looking would bring "TLB: vbAlignTop" back.
    ASSERT_TRUE(vb::fillProgramFolder(folder, kStaged));
    EXPECT_EQ(readRaw(folder + QStringLiteral("/Velkor.ini")), QByteArray("Tipps: TippsNo\r\n"));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/MUSTER.MDB")));
}

TEST(ProgramFolder, CopiesAreWritableEvenFromAReadOnlyInstall)
{
    const QString source = testenv::tempDir();
    QDir().mkpath(source + QStringLiteral("/Beispiele"));
    QFile f(source + QStringLiteral("/Beispiele/Karte.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    // The byte must be on disk before the file is made read-only and copied.
    f.close();
    ::chmod(QFile::encodeName(f.fileName()).constData(), 0444);
    const QString folder = testenv::tempDir();
    ASSERT_TRUE(vb::fillProgramFolder(folder, source));
    const QString copy = folder + QStringLiteral("/Beispiele/Karte.txt");
    EXPECT_EQ(readRaw(copy), QByteArray("x"));
    // QFile::copy hands the source's permissions on, so a copy of a 0444 file stays unwritable
    // unless the owner's write permission is added afterwards.
    EXPECT_TRUE(QFile::permissions(copy) & QFile::WriteOwner);
    // A source folder that does not exist is reported as failure, even though the target is
    // already filled.
    EXPECT_FALSE(vb::fillProgramFolder(folder, source + QStringLiteral("/none")));
}

// Writes bytes to folder/name, making its folders.
void put(const QString& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = folder + QLatin1Char('/') + name;
    // The name may hold subfolders, as in "help/html/Farbe.html"; mkpath also succeeds when they
    // are already there.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // ASSERT leaves only this helper, so the calling test goes on after a failed open.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(ProgramFolder, AnUpgradeRenewsTheHelpAndManualAndNothingElse)
{
    // The source plays the new version and the folder below the user's older one. Between them
    // they hold a changed, an unchanged and a dropped help file, a changed manual, and files of
    // the user that must survive.
    const QString source = testenv::tempDir();
    put(source, QStringLiteral("help/Velkor.html"), "neue Startseite");
    put(source, QStringLiteral("help/html/Farbe.html"), "neue Farben");
    put(source, QStringLiteral("help/TikLon/TikLonHilfe.html"), "gleich");
    put(source, QStringLiteral("Velkor-Einstellungen.pdf"), "%PDF neu");
    put(source, QStringLiteral("Velkor.ini"), "TLB: vbAlignTop\r\n");
    put(source, QStringLiteral("MUSTER.MDB"), "Vorlage neu");

    const QString folder = testenv::tempDir();
    put(folder, QStringLiteral("help/Velkor.html"), "alte Startseite");
    // The old text is longer than the new one, so overwriting without truncating would leave its
    // tail behind. The \xe4 is a single byte that is not valid UTF-8 here, which would expose a
    // detour through text.
    put(folder, QStringLiteral("help/html/Farbe.html"), "alte Farben, l\xe4nger als die neuen");
    // Has no counterpart in the source, so the refresh must delete it.
    put(folder, QStringLiteral("help/html/Entfallen.htm"), "fallen gelassen");
    put(folder, QStringLiteral("help/TikLon/TikLonHilfe.html"), "gleich");
    put(folder, QStringLiteral("Velkor-Einstellungen.pdf"), "%PDF alt");
    put(folder, QStringLiteral("Velkor.ini"), "Tipps: TippsNo\r\n");
    put(folder, QStringLiteral("MUSTER.MDB"), "Vorlage des Benutzers");
    // Also missing from the source, but outside help, so removing dropped files must not extend to
    // the folder's top level.
    put(folder, QStringLiteral("Wald.MDB"), "Eintr\xe4ge");

    ASSERT_TRUE(vb::refreshProgramFiles(folder, source));
    EXPECT_EQ(readRaw(folder + QStringLiteral("/help/Velkor.html")), QByteArray("neue Startseite"));
    EXPECT_EQ(readRaw(folder + QStringLiteral("/help/html/Farbe.html")), QByteArray("neue Farben"));
    EXPECT_EQ(readRaw(folder + QStringLiteral("/Velkor-Einstellungen.pdf")), QByteArray("%PDF neu"));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/help/html/Entfallen.htm")));
    EXPECT_EQ(readRaw(folder + QStringLiteral("/help/TikLon/TikLonHilfe.html")), QByteArray("gleich"));
    // The user's files stay byte for byte.
    EXPECT_EQ(readRaw(folder + QStringLiteral("/Velkor.ini")), QByteArray("Tipps: TippsNo\r\n"));
    EXPECT_EQ(readRaw(folder + QStringLiteral("/MUSTER.MDB")), QByteArray("Vorlage des Benutzers"));
    EXPECT_EQ(readRaw(folder + QStringLiteral("/Wald.MDB")), QByteArray("Eintr\xe4ge"));
    // No temporary file is left behind.
    EXPECT_EQ(QDir(folder + QStringLiteral("/help/html")).entryList(QDir::Files), QStringList{QStringLiteral("Farbe.html")});
}

TEST(Template, MapDataFieldsInOrderWithSizesAndDefaults)
{
    const QString db = QStringLiteral(VK_BIN_DIR "/MUSTER.MDB");
    // ifnull is needed because joining NULL with || gives NULL, and group_concat skips NULLs: a
    // column without a default would vanish from the list. With it, ID comes out as
    // "ID:TEXT(100):" with nothing after the last colon.
    EXPECT_EQ(sqlite(db, QStringLiteral("SELECT group_concat(name || ':' || type || ':' || ifnull(dflt_value, ''), ' ') "
                                        "FROM pragma_table_info('MapData')")),
              QStringLiteral("ID:TEXT(100): Eintrag:TEXT(255): Schrift:TEXT(100): Größe:SMALLINT:10 VG:SMALLINT:0 "
                             "HG:SMALLINT:15 RA:SMALLINT:0 Xmap:SMALLINT:0 Ymap:SMALLINT:0 Xline:SMALLINT:0 "
                             "Yline:SMALLINT:0 Typ:SMALLINT:0"));
    EXPECT_EQ(sqlite(db, QStringLiteral("SELECT count(*) FROM MapData")), QStringLiteral("0"));
}

TEST(Template, ANewRowTakesDefaultsThatStoreATextCompletely)
{
    // The row goes into a copy, because the template in the build tree must stay empty for the
    // count above.
    const QString db = testenv::tempDir() + QStringLiteral("/Neu.MDB");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VK_BIN_DIR "/MUSTER.MDB"), db));
    // INSERT prints nothing, so the output is the one row of the SELECT. With the defaults Typ 0
    // and Größe 10 it reads "integer|0|10|integer".
    const QString row = sqlite(db, QStringLiteral("INSERT INTO MapData (ID) VALUES ('Text'); "
                                                  "SELECT typeof(Typ), Typ, Größe, typeof(RA) FROM MapData"));
    const QStringList fields = row.split(QLatin1Char('|'));
    // Stops here on a wrong field count, since the indexing below needs all four.
    ASSERT_EQ(fields.size(), 4) << row.toStdString();
    EXPECT_EQ(fields[0], QStringLiteral("integer"));
    EXPECT_NE(fields[1].toInt(), 17);
    EXPECT_GT(fields[2].toInt(), 0);
    EXPECT_EQ(fields[3], QStringLiteral("integer"));
}

TEST(Template, QdataHasItsTextFieldsAndOneRow)
{
    const QString db = QStringLiteral(VK_BIN_DIR "/MUSTER.MDB");
    EXPECT_EQ(sqlite(db, QStringLiteral("SELECT group_concat(name || ':' || type, ' ') FROM pragma_table_info('Qdata')")),
              QStringLiteral("Nr:TEXT(5) Typ:TEXT(5) Spzf:TEXT(5) Ort:TEXT(60)"));
    // There is no WHERE, so a second row would add a line and break the comparison. The blank
    // after the bar belongs to Ort.
    EXPECT_EQ(sqlite(db, QStringLiteral("SELECT Nr || '|' || Ort FROM Qdata")), QStringLiteral("FSZ| 1"));
}

TEST(Screen, FifteenTwipsAPixelAt96Dpi)
{
    // An inch has 1440 twips, and 1440 / 96 = 15. The conversions follow from that: 3375 / 15 =
    // 225 and 77 * 15 = 1155.
    EXPECT_DOUBLE_EQ(vb::TwipsPerPixelX(), 15.0);
    EXPECT_DOUBLE_EQ(vb::TwipsPerPixelY(), 15.0);
    EXPECT_DOUBLE_EQ(vb::twipsToPixelsX(3375), 225.0);
    EXPECT_DOUBLE_EQ(vb::twipsToPixelsY(2775), 185.0);
    EXPECT_DOUBLE_EQ(vb::pixelsToTwipsX(77), 1155.0);
    EXPECT_DOUBLE_EQ(vb::pixelsToTwipsY(1), 15.0);
}

TEST(Screen, DoEventsRunsWhatIsPending)
{
    bool ran = false;
    // A zero timer does not call its function at once but waits for the event loop, so ran stays
    // false until DoEvents processes events.
    QTimer::singleShot(0, [&] { ran = true; });
    vb::DoEvents();
    EXPECT_TRUE(ran);
}

}  // namespace

namespace {

TEST(ProgramFolder, WithoutTheFilesBesideTheProgramItIsTheUsersDataFolder)
{
    // The test program lies in the build tree, where share/velkor sits as in
    // an installed tree, and its own folder holds no template.
    if (vb::installedDataFolder().isEmpty())
        GTEST_SKIP() << "no share/velkor beside this program";
    const QString home = testenv::tempDir();
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    // Must be set before the folder is chosen, so that the search ends in the temporary home and
    // not in the real user's data.
    qputenv("XDG_DATA_HOME", QFile::encodeName(home));
    // An empty path withdraws the folder set for the tests, and the next ProgramFolder call
    // chooses one by itself.
    vb::setProgramFolder(QString());
    const QString folder = vb::ProgramFolder();
    // The answer is already held in folder, so later tests get their own program folder back
    // whatever the checks below find.
    vb::setProgramFolder(testenv::programFolder());
    qputenv("XDG_DATA_HOME", saved);

    EXPECT_EQ(folder, home + QStringLiteral("/Velkor"));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/MUSTER.MDB")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/Velkor.ini")));
}

}  // namespace

namespace {

// A program folder as a user copies build/bin: the programs beside the
// template, settings, recent list and examples.
QString copiedProgramFolder(const QString& root)
{
    const QString exeDir = root + QStringLiteral("/Velkor-Programm");
    QDir().mkpath(exeDir + QStringLiteral("/Beispiele"));
    EXPECT_TRUE(QFile::copy(kStaged + QStringLiteral("/MUSTER.MDB"), exeDir + QStringLiteral("/MUSTER.MDB")));
    EXPECT_TRUE(QFile::copy(kStaged + QStringLiteral("/Beispiele/Karte.bmp"),
                            exeDir + QStringLiteral("/Beispiele/Karte.bmp")));
    // The program's bytes are written as two literals because the E of ELF is a hex digit and
    // would otherwise be read as part of the \x7f escape.
    for (const auto& [name, bytes] : {std::pair{"Velkor.ini", QByteArray("[Optionen]\r\nSchrift=Arial 14\r\n")},
                                      std::pair{"Map.log", QByteArray("recent maps of this user\r\n")},
                                      std::pair{"velkor", QByteArray("\x7f" "ELF program")}}) {
        QFile f(exeDir + QLatin1Char('/') + QLatin1String(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QFile::setPermissions(exeDir + QStringLiteral("/velkor"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return exeDir;
}

TEST(ProgramFolder, AReadOnlyCopiedProgramFolderFillsTheDataFolderWithItsFiles)
{
    const QString root = testenv::tempDir();
    const QString exeDir = copiedProgramFolder(root);
    // Not created here. The second argument of chooseProgramFolder states whether exeDir is
    // writable, so the read-only case needs no change of permissions; the last one names the share
    // folder, empty for none.
    const QString data = root + QStringLiteral("/home/.local/share");

    // Writable, it is its own program folder, as the build tree is.
    EXPECT_EQ(vb::chooseProgramFolder(exeDir, true, data, QString()), exeDir);
    // Choosing a writable folder has no side effect in the data folder.
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("/Velkor")));

    // Read-only, the user's data folder starts with its template, examples,
    // settings and recent list; the programs stay where they are.
    const QString folder = vb::chooseProgramFolder(exeDir, false, data, QString());
    EXPECT_EQ(folder, data + QStringLiteral("/Velkor"));
    for (const char* name : {"MUSTER.MDB", "Beispiele/Karte.bmp", "Velkor.ini", "Map.log"})
        EXPECT_EQ(readRaw(folder + QLatin1Char('/') + QLatin1String(name)),
                  readRaw(exeDir + QLatin1Char('/') + QLatin1String(name)))
            << name;
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/velkor")));
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/Velkor.ini")).isWritable());

    // Once the user works there, a later start keeps the data folder's files.
    QFile ini(folder + QStringLiteral("/Velkor.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("changed in the data folder\r\n");
    ini.close();
    // The same call as before, now with Velkor.ini present in both places: the changed one must
    // win over the one beside the program.
    EXPECT_EQ(vb::chooseProgramFolder(exeDir, false, data, QString()), folder);
    EXPECT_EQ(readRaw(folder + QStringLiteral("/Velkor.ini")), QByteArray("changed in the data folder\r\n"));

    // A copy of build/bin with share/velkor beside it keeps the user's
    // settings and recent list; the share folder adds only what the copy
    // lacks (the help) and renews the help.
    const QString other = root + QStringLiteral("/other/.local/share");
    // A fresh data folder, so filling starts anew. Both sources hold a Velkor.ini and existing
    // files are kept, so the copy's files have to arrive before those of the share folder;
    // otherwise the staged settings would take their place.
    EXPECT_EQ(vb::chooseProgramFolder(exeDir, false, other, kStaged), other + QStringLiteral("/Velkor"));
    for (const char* name : {"Velkor.ini", "Map.log"})
        EXPECT_EQ(readRaw(other + QStringLiteral("/Velkor/") + QLatin1String(name)),
                  readRaw(exeDir + QLatin1Char('/') + QLatin1String(name)))
            << name;
    // The copied folder has no help, so this file can only come from kStaged.
    EXPECT_EQ(readRaw(other + QStringLiteral("/Velkor/help/Velkor.html")),
              readRaw(kStaged + QStringLiteral("/help/Velkor.html")));
}

}  // namespace
