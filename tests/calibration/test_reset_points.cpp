// "Reset: Alle Referenzpunkte löschen" on a map whose geographic calibration
// was read: the points are gone from the dialog, so the next take
// ("Übernehmen", the toolbar's "Ok") has no complete calibration to write
// before it changes; the file stays as it was and comes back at the next
// start.
#include "GridDialogFixture.h"

#include "platform/runtime/SharedState.h"
#include "support/WrittenCalibration.h"

#include <QFile>

using namespace tooltest;

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ResetPoints : public GridDialog {};

TEST_F(ResetPoints, ATakeAfterTheResetWritesNoEmptyCalibrationOverTheFile)
{
    const QString map = writeBitmap(QStringLiteral("Wald.bmp"), patternPicture(1000, 750));
    const QString file = testenv::writeCalibration(map, testenv::CalSystem::Geographic);
    const QByteArray written = bytesOf(file);
    tiklon::forms::frmMDI& main = start({map});
    ASSERT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'|').toStdString();
    ASSERT_EQ(tiklon::Map->Grid, 18);
    ASSERT_TRUE(tiklon::frmGrid.loaded());
    // The points complete, as after a take of the last one.
    ASSERT_TRUE(tiklon::Set_RfptButtons());

    // The toolbar's "Reset", answered "Ja", then its "Ok".
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbYes);
    main.Toolbar1_MouseUp(1, main.button(QStringLiteral("Reset")));
    EXPECT_EQ(tiklon::frmGrid->cmdOK->text(), QStringLiteral("Ok"));
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbOK);
    main.mnuRfpTake_Click();
    EXPECT_EQ(bytesOf(file), written);

    // The program's end and a new start: the calibration comes back.
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbNo);
    main.mnuVelkorFini->trigger();
    EXPECT_EQ(bytesOf(file), written);
    ASSERT_TRUE(ui::programEnded());
    ui::unloadAllForms(ui::vbFormCode, true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    vb::resetSharedState();
    vb::setStringTable(vb::StringTable::Tiklon);
    testenv::host().reset();
    start({map});
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'|').toStdString();
    EXPECT_EQ(tiklon::Map->Grid, 18);
    EXPECT_EQ(tiklon::arrGeoRfPkt[5].LonText.trimmed(), QStringLiteral("+009,100000"));
}

// After the reset and a take that makes the map's kind geographic again, the
// dialog closed with "Grid sichern?" answered "Ja": the points have no place,
// so nothing is written; the tool says so and the dialog stays.
TEST_F(ResetPoints, SavingOnClosingAfterTheResetKeepsTheFileAndSaysSo)
{
    const QString map = writeBitmap(QStringLiteral("Wald.bmp"), patternPicture(1000, 750));
    const QString file = testenv::writeCalibration(map, testenv::CalSystem::Geographic);
    const QByteArray written = bytesOf(file);
    tiklon::forms::frmMDI& main = start({map});
    ASSERT_EQ(tiklon::Map->Grid, 18);
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbYes);
    main.Toolbar1_MouseUp(1, main.button(QStringLiteral("Reset")));
    // As a take of a first point leaves it: the kind geographic, a change.
    tiklon::Map->Grid = 18;
    main.GridDirty = true;
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbYes);
    testenv::host().answerMessage(ui::vbOK);
    tiklon::frmGrid->close();
    EXPECT_EQ(bytesOf(file), written);
    const QStringList said = testenv::host().messages();
    ASSERT_EQ(said.size(), 2) << said.join(u'|').toStdString();
    EXPECT_TRUE(said[1].contains(QStringLiteral("nicht gesichert"))) << said.join(u'|').toStdString();
    EXPECT_TRUE(tiklon::frmGrid.loaded() && tiklon::frmGrid->isVisible());
}

}  // namespace
