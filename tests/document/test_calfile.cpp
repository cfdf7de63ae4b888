// Finding the calibration files of the open map.
#include "common/frmDialog.h"
#include "document/FileUtils.h"
#include "document/MapDocument.h"
#include "mainwindow/frmMDI.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Checks how doc::getCalFileName finds the calibration files that belong to the open map. Each
// test fills a folder through mapFolder, points doc::strMapPath into it and calls the function.
// The result is an empty string for no match, the full path for a single one and the word "many"
// for several; the several names then stand in frmDialog's combo box, which offered reads back.
// Along the way the tests check shared state the call leaves behind: strCalFolder, strCalBase and
// the menu item mnuChooseGrid.
void touch(const QString& path)
{
    QFile f(path);
    // A fatal assertion leaves only this helper, so after a failure the calling test still runs
    // on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}

// A map folder holding the map image and the given files.
QString mapFolder(const QStringList& files, const QString& sub = QStringLiteral("Karten"))
{
    const QString dir = testenv::tempDir() + QLatin1Char('/') + sub;
    // Makes missing parent folders too, which the nested "Karten.2024/.Kopie" needs.
    QDir().mkpath(dir);
    for (const QString& f : files)
        touch(dir + QLatin1Char('/') + f);
    return dir;
}

// Keeps the list order, so comparing the result checks the sorting as well as the names.
QStringList offered()
{
    QStringList names;
    for (int i = 0; i < frmDialog->cmbFiles->count(); ++i)
        names << frmDialog->cmbFiles->itemText(i);
    return names;
}

TEST(CalFile, NoCalibrationFileGivesAnEmptyResult)
{
    // Near misses: Berg.cal has another base name, Wald.txt another extension.
    const QString dir = mapFolder({QStringLiteral("Wald.bmp"), QStringLiteral("Berg.cal"), QStringLiteral("Wald.txt"),
                                   QStringLiteral("wald.cal")});  // another base name by its letter case
    QDir(dir).mkdir(QStringLiteral("Wald.cal"));  // a folder is no file
    doc::strMapPath = dir + QStringLiteral("/Wald.bmp");
    // Enabled beforehand, so finding it disabled below proves that the call did it.
    frmMDI->mnuChooseGrid->setEnabled(true);

    EXPECT_EQ(doc::getCalFileName(), QString());
    // Folder, with its closing slash, and base name are set even when nothing is found.
    EXPECT_EQ(doc::strCalFolder, dir + QLatin1Char('/'));
    EXPECT_EQ(doc::strCalBase, QStringLiteral("Wald"));
    EXPECT_FALSE(frmMDI->mnuChooseGrid->Enabled());
    EXPECT_FALSE(frmDialog.loaded());
}

TEST(CalFile, OneCalibrationFileGivesItsPath)
{
    // The extension matches in any letter case, the base name only in its own: Wald.CAL counts,
    // wald.cal does not. This needs a file system that tells the two apart.
    const QString dir = mapFolder({QStringLiteral("Wald.bmp"), QStringLiteral("Wald.CAL"), QStringLiteral("wald.cal")});
    doc::strMapPath = dir + QStringLiteral("/Wald.bmp");
    frmMDI->mnuChooseGrid->setEnabled(true);

    EXPECT_EQ(doc::getCalFileName(), dir + QStringLiteral("/Wald.CAL"));
    EXPECT_FALSE(frmMDI->mnuChooseGrid->Enabled());
    EXPECT_FALSE(frmDialog.loaded());
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST(CalFile, SeveralFilesAreOfferedInTheChooserInNameOrder)
{
    // The base name may stand anywhere in the file name (AlterWald), and the extension need only
    // end in "cal" (GK4cal).
    const QString dir = mapFolder({QStringLiteral("Wald.bmp"), QStringLiteral("Wald.cal"), QStringLiteral("Wald.GK4cal"),
                                   QStringLiteral("AlterWald.cal")});
    doc::strMapPath = dir + QStringLiteral("/Wald.bmp");

    EXPECT_EQ(doc::getCalFileName(), QStringLiteral("many"));
    ASSERT_TRUE(frmDialog.loaded());
    EXPECT_TRUE(frmDialog->isVisible());
    EXPECT_FALSE(frmDialog->isModal());
    EXPECT_EQ(frmDialog->windowTitle(), QStringLiteral("Kalibrierungsdateien"));
    EXPECT_TRUE(frmDialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Capitals sort before small letters, so "Wald.G" comes ahead of "Wald.c".
    EXPECT_EQ(offered(), (QStringList{QStringLiteral("AlterWald.cal"), QStringLiteral("Wald.GK4cal"),
                                      QStringLiteral("Wald.cal")}));
    EXPECT_EQ(frmDialog->cmbFiles->currentText(), QString());
    EXPECT_EQ(frmDialog->cmbFiles->placeholderText(), QStringLiteral("Dateien"));
    EXPECT_TRUE(frmMDI->mnuChooseGrid->Enabled());

    // Asking again while the chooser is open offers the names once.
    EXPECT_EQ(doc::getCalFileName(), QStringLiteral("many"));
    EXPECT_EQ(offered().size(), 3);
}

TEST(CalFile, ElevenFilesShowTheMessageAndOfferTheFirstTen)
{
    QStringList files{QStringLiteral("Wald.bmp")};
    // Created in descending order, with numbers padded to two digits: 1 gives Wald01.cal.
    // Unpadded, Wald10 would sort before Wald2.
    for (int i = 11; i >= 1; --i)
        files << QStringLiteral("Wald%1.cal").arg(i, 2, 10, QLatin1Char('0'));
    const QString dir = mapFolder(files);
    doc::strMapPath = dir + QStringLiteral("/Wald.bmp");
    testenv::host().answerMessage(ui::vbOK);

    EXPECT_EQ(doc::getCalFileName(), QStringLiteral("many"));
    const auto* box = testenv::host().lastMessage();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title, QStringLiteral("Module12.getCalFileName"));
    EXPECT_EQ(box->style, ui::vbOKOnly);
    EXPECT_EQ(box->text, QStringLiteral("Zu viele CAL-Dateien im Ordner im Ordner ") + dir
                             + QStringLiteral("/\r\nMaximale Anzahl = 10.  Überflüssige Cal-Dateien bitte entfernen."));
    QStringList firstTen;
    // Wald11.cal, last by name, is the one left out.
    for (int i = 1; i <= 10; ++i)
        firstTen << QStringLiteral("Wald%1.cal").arg(i, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(offered(), firstTen);
    EXPECT_TRUE(frmMDI->mnuChooseGrid->Enabled());
}

TEST(CalFile, NameIsCutAtItsFirstDotNeverAtAFolderDot)
{
    // Cutting at the last dot would give "Karte.alt", which matches just one of these files
    // instead of three.
    const QString dir = mapFolder({QStringLiteral("Karte.alt.bmp"), QStringLiteral("Karte.cal"),
                                   QStringLiteral("Karte.alt.cal"), QStringLiteral("NeueKarte2.cal"),
                                   QStringLiteral("karte.cal")},
                                  QStringLiteral("Karten.2024/.Kopie"));
    doc::strMapPath = dir + QStringLiteral("/Karte.alt.bmp");

    EXPECT_EQ(doc::getCalFileName(), QStringLiteral("many"));
    EXPECT_EQ(doc::strCalBase, QStringLiteral("Karte"));
    EXPECT_EQ(doc::strCalFolder, dir + QLatin1Char('/'));
    EXPECT_EQ(offered(), (QStringList{QStringLiteral("Karte.alt.cal"), QStringLiteral("Karte.cal"),
                                      QStringLiteral("NeueKarte2.cal")}));
}

TEST(CalFile, MapWithoutDotInItsNameInAFolderWithDots)
{
    // With no dot in the name, a search over the whole path would cut at the one in "a.b" and lose
    // the base name.
    const QString dir = mapFolder({QStringLiteral("Wald"), QStringLiteral("Wald.cal")}, QStringLiteral("a.b"));
    doc::strMapPath = dir + QStringLiteral("/Wald");

    EXPECT_EQ(doc::getCalFileName(), dir + QStringLiteral("/Wald.cal"));
    EXPECT_EQ(doc::strCalBase, QStringLiteral("Wald"));
}

}  // namespace
