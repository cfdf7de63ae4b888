// The paint programs: the search window's list in the settings file, the
// search over a generated folder tree, and the opener that starts a program
// with the map or a picture entry's file.
#include "common/CalibrationFileWriter.h"
#include "document/RecentMaps.h"
#include "exchange/PaintPrograms.h"
#include "exchange/frmGPS.h"
#include "exchange/ProgramSearch.h"
#include "mainwindow/Settings.h"
#include "mainwindow/frmMDI.h"
#include "mapview/InPlaceFixture.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/QtUiHost.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

using namespace redrawfixture;
using namespace inplace;

namespace {

const QString kLf = QStringLiteral("\n");

QByteArray iniBytes()
{
    QFile f(mainwindow::iniPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeIni(const QByteArray& bytes)
{
    QFile f(mainwindow::iniPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// An executable file (content irrelevant for the search).
void makeProgram(const QString& path, const QByteArray& content = "#!/bin/sh\n")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::ExeUser);
}

// A small picture file for a picture entry.
void writePond(const QString& file)
{
    QImage pond(40, 30, QImage::Format_RGB888);
    pond.fill(Qt::cyan);
    ASSERT_TRUE(pond.save(file, "BMP"));
}

QStringList listTexts()
{
    QStringList texts;
    for (int i = 0; i < ::frmMalprg->lstMalprg->count(); ++i)
        texts << ::frmMalprg->lstMalprg->item(i)->text();
    return texts;
}

QList<qint64> listData()
{
    QList<qint64> data;
    for (int i = 0; i < ::frmMalprg->lstMalprg->count(); ++i)
        data << ::frmMalprg->lstMalprg->item(i)->data(Qt::UserRole).toLongLong();
    return data;
}

class PaintPrograms : public ::testing::Test {
protected:
    void TearDown() override
    {
        ::frmMalprg.destroy();
        ::frmMalprgOpen.destroy();
        ::frmGPS.destroy();
        exchange::setGpsSearchLabels(nullptr);
        if (frmMDI.loaded())
            frmMDI->Malprog = false;
    }

    // The search window over `root`, searching for `name`.
    static forms::frmMalprg& search(const QString& root, const QString& name)
    {
        forms::frmMalprg& w = *::frmMalprg;
        w.txtDrv->setText(root);
        w.txtMalprg->setText(name);
        w.btnSuch_Click();
        return w;
    }
};

}  // namespace

// --- the list in the settings file --------------------------------------------

TEST_F(PaintPrograms, TheListComesFromTheMpgLinesAndSavingKeepsEveryOtherLine)
{
    writeIni("TLB: vbAlignTop\r\nMPG: gimp          =/usr/bin/gimp\r\nTipps: TippsNo\r\n"
             "MPG:krita         =/usr/bin/krita\r\nDGS:  25\r\n");
    forms::frmMalprg& w = *::frmMalprg;
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(frmMDI->Malprog);
    // The second line loses its first character after "MPG:".
    EXPECT_EQ(listTexts(), (QStringList{QStringLiteral("gimp          =/usr/bin/gimp"),
                                        QStringLiteral("rita         =/usr/bin/krita")}));
    EXPECT_EQ(w.txtMalprg->text(), QStringLiteral("Alle Malprogramme"));
    EXPECT_FALSE(w.btnOK->isEnabled());
    EXPECT_EQ(w.lblBFly->text(), QStringLiteral("Sie können weitere Malprogramme suchen und für VELKOR verfügbar machen."));

    // The new lines stand where the first old one stood.
    w.lstMalprg->takeItem(1);
    w.btnOK_Click();
    EXPECT_FALSE(::frmMalprg.loaded());
    EXPECT_FALSE(frmMDI->Malprog);
    EXPECT_EQ(iniBytes(), QByteArray("TLB: vbAlignTop\r\nMPG: gimp          =/usr/bin/gimp\r\nTipps: TippsNo\r\n"
                                     "DGS:  25\r\n"));
    // An empty list leaves every other line.
    ::frmMalprg->lstMalprg->clear();
    ::frmMalprg->btnOK_Click();
    EXPECT_EQ(iniBytes(), QByteArray("TLB: vbAlignTop\r\nTipps: TippsNo\r\nDGS:  25\r\n"));
    EXPECT_TRUE(testenv::host().shown().isEmpty());
}

TEST_F(PaintPrograms, AMissingSettingsFileIsAnEmptyListWithoutAMessage)
{
    QFile::remove(mainwindow::iniPath());
    forms::frmMalprg& w = *::frmMalprg;
    EXPECT_EQ(w.lstMalprg->count(), 0);
    EXPECT_TRUE(testenv::host().shown().isEmpty());
    // Saving creates it with the paint-program lines alone.
    w.lstMalprg->addItem(QStringLiteral("gimp =/usr/bin/gimp"));
    w.btnOK_Click();
    EXPECT_EQ(iniBytes(), QByteArray("MPG: gimp =/usr/bin/gimp\r\n"));
}

TEST_F(PaintPrograms, RemovingNeedsASelectionAndClosingAsksToSave)
{
    const QByteArray before("MPG: a =/x/a\r\nMPG: b =/x/b\r\n");
    writeIni(before);
    forms::frmMalprg& w = *::frmMalprg;
    w.btnDel_Click();
    EXPECT_EQ(w.lstMalprg->count(), 2);
    EXPECT_FALSE(w.bDirty);

    w.lstMalprg->setCurrentRow(0);
    w.lstMalprg_Click();
    EXPECT_FALSE(w.btnDel->isHidden());
    EXPECT_EQ(w.lblBFly->text(), QStringLiteral("\rAusgewähltes Malprogramm von der Liste entfernen ->"));
    w.btnDel_Click();
    EXPECT_EQ(listTexts(), QStringList{QStringLiteral("b =/x/b")});
    EXPECT_TRUE(w.bDirty);
    EXPECT_FALSE(w.btnOK->isEnabled());

    testenv::host().answerMessage(ui::vbNo);
    EXPECT_TRUE(::frmMalprg.unload());
    const auto* q = testenv::host().lastMessage();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->text, QStringLiteral("Die Liste der verfügbaren Malprogramme wurde verändert. \n\n"
                                      "Möchten Sie die veränderte Liste sichern?"));
    EXPECT_EQ(q->title, QStringLiteral("Malprogramme sichern?"));
    EXPECT_EQ(q->style, ui::vbYesNo + ui::vbQuestion);
    EXPECT_EQ(iniBytes(), before);

    // Yes saves.
    ::frmMalprg->lstMalprg->setCurrentRow(0);
    ::frmMalprg->btnDel_Click();
    testenv::host().answerMessage(ui::vbYes);
    EXPECT_TRUE(::frmMalprg.unload());
    EXPECT_EQ(iniBytes(), QByteArray("MPG: b =/x/b\r\n"));
}

// --- the search ---------------------------------------------------------------

TEST_F(PaintPrograms, TheSearchFindsRootProgramsFirstAndRecordsEachOnce)
{
    const QString root = testenv::tempDir();
    makeProgram(root + QStringLiteral("/aaa/mspaint"));
    makeProgram(root + QStringLiteral("/zphotopaint"));  // PAINT and PHOTO: one line
    makeProgram(root + QStringLiteral("/IMAGEWIN"));  // never added
    makeProgram(root + QStringLiteral("/org.gimp.GIMP"));
    makeProgram(root + QStringLiteral("/bbb/ccc/krita"));
    makeProgram(root + QStringLiteral("/bbb/PaintTool1234"));  // 13 characters
    makeProgram(root + QStringLiteral("/bbb/PaintTool12345"));  // 14 characters
    QFile plain(root + QStringLiteral("/paint.txt"));  // not executable
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    ASSERT_TRUE(QFile::link(root, root + QStringLiteral("/loop")));  // a link to a folder: skipped

    forms::frmMalprg& w = search(root, QStringLiteral("Alle Malprogramme"));
    const QString r = root + QLatin1Char('/');
    EXPECT_EQ(listTexts(), (QStringList{
                               QStringLiteral("org.gimp.GIMP =") + r + QStringLiteral("org.gimp.GIMP"),
                               QStringLiteral("zphotopaint =  ") + r + QStringLiteral("zphotopaint"),
                               QStringLiteral("mspaint =      ") + r + QStringLiteral("aaa/mspaint"),
                               QStringLiteral("PaintTool1234 =") + r + QStringLiteral("bbb/PaintTool1234"),
                               QStringLiteral("PaintTool12345 ") + r + QStringLiteral("bbb/PaintTool12345"),
                               QStringLiteral("krita =        ") + r + QStringLiteral("bbb/ccc/krita"),
                           }));
    EXPECT_EQ(listData(), (QList<qint64>{100, 200, 300, 400, 500, 600}));
    EXPECT_EQ(w.lblBFly->text(), QStringLiteral("Suche beendet\n6 neue Malprogramme gefunden."));
    EXPECT_TRUE(w.bDirty);
    EXPECT_TRUE(w.btnOK->isEnabled());
    EXPECT_EQ(w.btnSuch->text(), QStringLiteral("Suche"));
    EXPECT_TRUE(frmMDI->Malprog);

    // A second search adds nothing.
    w.bDirty = false;
    search(root, QStringLiteral("Alle Malprogramme"));
    EXPECT_EQ(w.lstMalprg->count(), 6);
    EXPECT_EQ(w.lblBFly->text(), QStringLiteral("Suche beendet\nKein neues Malprogramm gefunden."));
    EXPECT_FALSE(w.bDirty);

    // Lower case asks for one program of that name: there is none.
    search(root, QStringLiteral("alle malprogramme"));
    EXPECT_EQ(w.lstMalprg->count(), 6);
    EXPECT_EQ(w.lblBFly->text(), QStringLiteral("Suche beendet\nProgramm alle malprogramme nicht gefunden."));
}

TEST_F(PaintPrograms, OneProgramEndsAtItsFirstFolderInListOrder)
{
    const QString root = testenv::tempDir();
    makeProgram(root + QStringLiteral("/b/ccc/kolourpaint"));
    makeProgram(root + QStringLiteral("/a/z/kolourpaint"));
    makeProgram(root + QStringLiteral("/c/kolourpaint"));
    forms::frmMalprg& w = search(root, QStringLiteral("kolourpaint"));
    EXPECT_EQ(listTexts(), QStringList{QStringLiteral("kolourpaint =  ") + root + QStringLiteral("/c/kolourpaint")});
    EXPECT_EQ(w.lblBFly->text(), QStringLiteral("Programm kolourpaint gefunden."));
}

TEST_F(PaintPrograms, CancelEndsTheSearchAtItsNextCheckAndKeepsTheFinds)
{
    const QString root = testenv::tempDir();
    makeProgram(root + QStringLiteral("/gimp"));
    makeProgram(root + QStringLiteral("/sub/krita"));
    forms::frmMalprg& w = *::frmMalprg;
    // Pressed while the search serves the event queue after the root folder.
    QTimer::singleShot(0, &w, [&w] {
        EXPECT_EQ(w.btnSuch->text(), QStringLiteral("Abbrechen"));
        EXPECT_FALSE(w.btnClose->isEnabled());
        w.btnSuch_Click();
    });
    search(root, QStringLiteral("Alle Malprogramme"));
    EXPECT_EQ(listTexts(), QStringList{QStringLiteral("gimp =         ") + root + QStringLiteral("/gimp")});
    EXPECT_EQ(w.lblBFly->text(), QStringLiteral("Suche abgebrochen\n1 neues Malprogramm gefunden."));
    EXPECT_TRUE(w.bDirty);
    EXPECT_TRUE(frmMDI->Malprog);
    EXPECT_TRUE(w.btnClose->isEnabled());
}

TEST_F(PaintPrograms, WhileTheGpsWindowIsOpenFindsGoToItsLabels)
{
    struct Fake : exchange::GpsSearchLabels {
        QStringList header, info;
        void setHeader(const QString& t) override { header << t; }
        void setInfo(const QString& t) override { info << t; }
    } fake;
    exchange::setGpsSearchLabels(&fake);
    const QString root = testenv::tempDir();
    makeProgram(root + QStringLiteral("/bin/G7toWin"));
    ::frmGPS.get();
    ASSERT_TRUE(frmMDI->GPSfrm());
    frmMDI->Malprog = false;
    QString folders = root;
    QString program = QStringLiteral("G7toWin");
    exchange::Suche_Programm(folders, program);
    const QString path = root + QStringLiteral("/bin/G7toWin");
    EXPECT_EQ(fake.info, QStringList{path});
    ASSERT_EQ(fake.header.size(), 2);
    EXPECT_EQ(fake.header[0], QStringLiteral("Velkor sucht das Programm G7toWin.exe\rDurchsuchter Ordner:\r") + root
                                  + QStringLiteral("/bin/"));
    EXPECT_EQ(fake.header[1], QStringLiteral("GPS-Programm gefunden: \r") + path);
    EXPECT_EQ(program, QStringLiteral("G7toWin"));
}

TEST_F(PaintPrograms, ADriveLetterMeansTheFoldersOfPath)
{
    const QString root = testenv::tempDir();
    makeProgram(root + QStringLiteral("/one/pinta"));
    makeProgram(root + QStringLiteral("/two/pinta-extra"));
    const QByteArray oldPath = qgetenv("PATH");
    // A folder that cannot be listed is passed over.
    qputenv("PATH", (root + QStringLiteral("/two:") + root + QStringLiteral("/missing:") + root
                     + QStringLiteral("/one"))
                        .toUtf8());
    frmMDI->Malprog = true;
    ::frmMalprg.get();
    QString folders = QStringLiteral("C");
    QString program = QStringLiteral("Alle Malprogramme");
    exchange::Suche_Programm(folders, program);
    qputenv("PATH", oldPath);
    EXPECT_EQ(folders, root + QStringLiteral("/two:") + root + QStringLiteral("/missing:") + root
                           + QStringLiteral("/one"));
    EXPECT_EQ(listTexts(), (QStringList{QStringLiteral("pinta-extra =  ") + root + QStringLiteral("/two/pinta-extra"),
                                        QStringLiteral("pinta =        ") + root + QStringLiteral("/one/pinta")}));
}

// --- the opener ----------------------------------------------------------------

TEST_F(PaintPrograms, TheOpenerReadsItsListAndRefusesATextWithoutEquals)
{
    writeIni("  MPG:   gimp =/opt/My Tools/gimp\r\nMPG: paint =/a,b\r\nX MPG: no\r\n");
    forms::frmMalprgOpen& w = *::frmMalprgOpen;
    ASSERT_EQ(w.cmbPrgList->count(), 2);
    EXPECT_EQ(w.cmbPrgList->itemText(0), QStringLiteral("gimp =/opt/My Tools/gimp"));
    EXPECT_EQ(w.cmbPrgList->itemText(1), QStringLiteral("paint =/a"));
    EXPECT_TRUE(testenv::host().shown().isEmpty());

    w.cmbPrgList->setEditText(QStringLiteral("PaintTool12345 /x/PaintTool12345"));
    testenv::host().answerMessage(ui::vbOK);
    w.btnOpen_Click();
    EXPECT_EQ(testenv::host().lastMessage()->text, QStringLiteral("Bitte wählen Sie ein Malprogramm aus der Liste aus."));
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Malprogramm öffnen."));
    EXPECT_EQ(testenv::host().lastMessage()->style, ui::vbExclamation);
    EXPECT_TRUE(::frmMalprgOpen.loaded());
    EXPECT_TRUE(testenv::host().shown(ui::TestUiHost::Kind::Process).isEmpty());
}

TEST_F(PaintPrograms, WithoutProgramsTheOpenerOffersTheSearch)
{
    QFile::remove(mainwindow::iniPath());
    testenv::host().answerMessage(ui::vbNo);
    ::frmMalprgOpen->show();
    const auto* q = testenv::host().lastMessage();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->text, QStringLiteral("Für VELKOR sind noch keine Malprogramme registriert.\n"
                                      " Sollen jetzt geeignete Malprogramme auf ihrem PC gesucht werden?"));
    EXPECT_EQ(q->style, ui::vbYesNo + ui::vbInformation);
    EXPECT_FALSE(frmMDI->Malprog);
    EXPECT_TRUE(::frmMalprgOpen->isVisible());
    EXPECT_EQ(::frmMalprgOpen->cmbPrgList->count(), 0);
    ::frmMalprgOpen.destroy();

    testenv::host().answerMessage(ui::vbYes);
    ::frmMalprgOpen.get();
    EXPECT_TRUE(frmMDI->Malprog);
}

namespace {

class Opener : public InPlace {
protected:
    void TearDown() override
    {
        ::frmMalprgOpen.destroy();
        if (frmMDI.loaded())
            frmMDI->Malprog = false;
        InPlace::TearDown();
    }
    forms::frmMalprgOpen& opener()
    {
        writeIni("MPG: my paint =/opt/My Tools/paint\r\n");
        forms::frmMalprgOpen& w = *::frmMalprgOpen;
        w.cmbPrgList->setCurrentIndex(0);
        return w;
    }
};

}  // namespace

TEST_F(Opener, APictureEntryGoesWholeAsOneArgument)
{
    const QString file = testenv::tempDir() + QStringLiteral("/Mein Teich.bmp");
    writePond(file);
    mapWith({{QStringLiteral("Bild1"), file, QStringLiteral("-"), 1, 0, 15, 0, 300, 200, 0, 0, 105}});
    doc::rsMapData.setBookmark(QStringLiteral("2"));
    forms::frmMalprgOpen& w = opener();
    w.optBild->setChecked(true);
    testenv::host().answerMessage(ui::vbOK);
    w.btnOpen_Click();
    EXPECT_EQ(testenv::host().lastMessage()->text, vb::LoadResString(398) + QStringLiteral(" und linke Maustaste drücken."));
    EXPECT_TRUE(testenv::host().shown(ui::TestUiHost::Kind::Process).isEmpty());

    doc::rsMapData.Edit();
    doc::rsMapData.Fields("Typ").setValue(5);
    doc::rsMapData.Update();
    w.btnOpen_Click();
    EXPECT_FALSE(::frmMalprgOpen.loaded());
    const auto started = testenv::host().shown(ui::TestUiHost::Kind::Process);
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0].text, QStringLiteral("/opt/My Tools/paint"));
    EXPECT_EQ(started[0].detail, file);
    EXPECT_EQ(started[0].style, ui::vbMaximizedFocus);
    EXPECT_TRUE(::Map.loaded());
}

TEST_F(Opener, TheMapClosesAndComesBackOnlyOnYes)
{
    mapWith({});
    const QString map = doc::strMapPath;
    forms::frmMalprgOpen& w = opener();
    w.Tag = map;
    // The start fails: its message comes before the reload question.
    testenv::host().failProcess(53).answerMessage(ui::vbOK).answerMessage(ui::vbNo);
    w.btnOpen_Click();
    EXPECT_FALSE(::Map.loaded());
    EXPECT_FALSE(::frmMalprgOpen.loaded());
    const QStringList texts = testenv::host().messages();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], QStringLiteral(" 53\rDatei nicht gefunden: /opt/My Tools/paint"));
    EXPECT_EQ(texts[1], map + QStringLiteral("\rSoll die Karte erneut geladen werden ?"));
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Karte erneut laden"));
    const auto started = testenv::host().shown(ui::TestUiHost::Kind::Process);
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0].detail, map);
}

TEST_F(Opener, ARealStartHandsTheMapPathToTheProgram)
{
    // The scripted host answers the questions; the start is Qt's own.
    struct RealStart : ui::TestUiHost {
        ui::QtUiHost qt;
        std::int64_t startProcess(const QString& program, const QStringList& arguments, int style) override
        {
            ui::TestUiHost::startProcess(program, arguments, style);
            return qt.startProcess(program, arguments, style);
        }
    } host;
    host.onFailure = testenv::host().onFailure;
    ui::setHost(&host);
    struct Restore {
        ~Restore() { ui::setHost(&testenv::host()); }
    } restore;

    mapWith({});
    const QString dir = testenv::tempDir();
    const QString out = dir + QStringLiteral("/arg.txt");
    const QString script = dir + QStringLiteral("/my paint.sh");
    makeProgram(script, QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1.part' && mv '%1.part' '%1'\n")
                            .arg(out)
                            .toUtf8());
    writeIni(QStringLiteral("MPG: my paint.sh =%1\r\n").arg(script).toUtf8());
    forms::frmMalprgOpen& w = *::frmMalprgOpen;
    w.cmbPrgList->setCurrentIndex(0);
    const QString map = doc::strMapPath;
    w.Tag = map;
    host.answerMessage(ui::vbNo);
    w.btnOpen_Click();
    EXPECT_EQ(host.messages(), QStringList{map + QStringLiteral("\rSoll die Karte erneut geladen werden ?")});
    // The program runs on its own; its file appears whole once it is done.
    for (int i = 0; i < 1000 && !QFileInfo::exists(out); ++i)
        QThread::msleep(10);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), map);
}

TEST_F(Opener, YesToTheReloadQuestionOpensTheMapAgain)
{
    mapWith({});
    const QString map = doc::strMapPath;
    QImage picture(1000, 750, QImage::Format_RGB888);  // the size the entry table names
    picture.fill(Qt::white);
    ASSERT_TRUE(picture.save(map, "BMP"));
    forms::frmMalprgOpen& w = opener();
    w.Tag = map;
    testenv::host().answerMessage(ui::vbYes);
    w.btnOpen_Click();
    EXPECT_TRUE(::Map.loaded());
    EXPECT_EQ(doc::strMapPath, map);
    EXPECT_EQ(testenv::host().pendingAnswers(), 0);
}

// The map back from the paint program keeps its entry databases of the
// recent-maps log: "zuletzt geladen" lists and opens them as before.
TEST_F(Opener, TheMapBackFromThePaintProgramKeepsItsRecentTables)
{
    mapWith({});
    const QString map = doc::strMapPath;
    QImage picture(1000, 750, QImage::Format_RGB888);
    picture.fill(Qt::white);
    ASSERT_TRUE(picture.save(map, "BMP"));
    const QString other = testenv::tempDir() + QStringLiteral("/Andere.MDB");
    QFile::remove(other);
    makeEntryDb(other, {header()});
    doc::Write_MapLog(map, doc::RecentMap);
    doc::Write_MapLog(other, doc::RecentTable);
    doc::Read_MapLog(doc::RecentTable);
    ASSERT_EQ(frmMDI->mnuOverlay(1)->data().toString(), other);
    forms::frmMalprgOpen& w = opener();
    w.Tag = map;
    testenv::host().answerMessage(ui::vbYes);
    w.btnOpen_Click();
    ASSERT_TRUE(::Map.loaded());
    EXPECT_EQ(frmMDI->mnuOverlay(1)->data().toString(), other);
    EXPECT_TRUE(frmMDI->mnuOverlay(1)->Visible());
    EXPECT_TRUE(frmMDI->mnuOverlay(1)->Enabled());
    // The workfile item names the database of the map opened again.
    EXPECT_EQ(frmMDI->mnuOverlay(2)->data().toString(), doc::strMdbPath);
    EXPECT_EQ(testenv::host().pendingAnswers(), 0);
}

TEST_F(Opener, TheMapComesBackWithItsCoordinateGrid)
{
    mapWith({});
    const QString map = doc::strMapPath;
    QImage picture(1000, 750, QImage::Format_RGB888);
    picture.fill(Qt::white);
    ASSERT_TRUE(picture.save(map, "BMP"));
    const QString cal = calfile::baseName(map) + QStringLiteral("cal");
    QFile::remove(cal);
    ASSERT_TRUE(QFile::copy(QStringLiteral(VK_FIXTURES_DIR "/calibration/utm32.cal"), cal));
    forms::frmMalprgOpen& w = opener();
    w.Tag = map;
    testenv::host().answerMessage(ui::vbYes);
    w.btnOpen_Click();
    ASSERT_TRUE(::Map.loaded());
    EXPECT_EQ(::Map->Grid, 20);
    EXPECT_EQ(frmMDI->mnuGridonoff->Caption(), QStringLiteral("ausblenden"));
    EXPECT_EQ(testenv::host().pendingAnswers(), 0);
    QFile::remove(cal);
}

TEST_F(Opener, AFailedStartOfAPictureEndsTheCommandOnEitherAnswer)
{
    const QString file = testenv::tempDir() + QStringLiteral("/Teich.bmp");
    writePond(file);
    mapWith({{QStringLiteral("Bild1"), file, QStringLiteral("-"), 1, 0, 15, 0, 300, 200, 0, 0, 5}});
    for (int answer : {ui::vbOK, ui::vbCancel}) {
        testenv::host().reset();
        doc::rsMapData.setBookmark(QStringLiteral("2"));
        forms::frmMalprgOpen& w = opener();
        w.optBild->setChecked(true);
        w.Tag = doc::strMapPath;
        testenv::host().failProcess(53).answerMessage(answer);
        w.btnOpen_Click();
        EXPECT_EQ(testenv::host().messages(),
                  QStringList{QStringLiteral(" 53\rDatei nicht gefunden: /opt/My Tools/paint")});
        EXPECT_EQ(testenv::host().shown(ui::TestUiHost::Kind::Process).size(), 1);
        EXPECT_TRUE(::Map.loaded());  // the map stays open
    }
}
