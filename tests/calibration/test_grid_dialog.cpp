// The calibration dialog: opening, the choice of the coordinate system, the
// corner check, the step button, the tabs, closing, the overview picture
// and the hover label over the point schematic.
#include "GridDialogFixture.h"

#include "calibration/CalFileWriter.h"
#include "calibration/CalFiles.h"
#include "calibration/CalibrationModel.h"
#include "calibration/frmGrid.h"
#include "common/StandardColours.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/PanelStatusBar.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QRadioButton>
#include <QTest>

using namespace tooltest;
using tiklon::forms::frmGrid;

namespace {

// The corner instruction the metric choice leaves in the guidance line.
QString cornerHint()
{
    // Put together from the numbered texts, so the comparison follows a change of wording. UTM and
    // Gauss-Krueger both end with this guidance.
    return res(640) + res(642) + res(646) + res(650) + res(652) + res(655);
}

TEST_F(GridDialog, OpeningWithoutCalibrationWaitsForTheSystem)
{
    tiklon::forms::Map& map = openPattern(200, 150);
    // Set beforehand because opening without a calibration has to clear it. The dialog's reference
    // is taken after the menu click, which loads the form.
    tiklon::frmMDI->GridDirty = true;
    ui::setMousePointer(&map, ui::vbDefault);
    tiklon::frmMDI->mnuGridmake_Click();
    frmGrid& d = *tiklon::frmGrid;

    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(tiklon::frmMDI->Gridfrm);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Koordinatennetz erstellen"));
    EXPECT_EQ(d.tbsOptions->currentIndex(), 0);
    EXPECT_TRUE(d.pageShown(d.fraGridTyp));
    EXPECT_EQ(d.lblInfo->text(), QStringLiteral("Bitte wählen Sie ein Koordinatensystem aus."));
    EXPECT_FALSE(d.cmdApply->isEnabled());
    EXPECT_FALSE(d.cmdOK->isEnabled());
    EXPECT_FALSE(tiklon::frmMDI->GridDirty);
    EXPECT_EQ(d.Tag, QStringLiteral("Off"));
    EXPECT_EQ(d.Farb, 12);
    EXPECT_EQ(d.Breite, 1);
    EXPECT_EQ(d.cmbGridSize->count(), 12);
    EXPECT_EQ(d.cmbGridSize->itemText(11), QStringLiteral("1 m"));
    EXPECT_EQ(d.txtX[0]->toolTip(),
              QStringLiteral("Geben Sie hier den Rechtswert  der Koordinaten für den linken oberen Referenzpunkt ein."));
    EXPECT_EQ(d.optUTM->toolTip(), QStringLiteral("metrisches quadratisches Koordinatennetz"));
    EXPECT_TRUE(d.optRefpt[0]->isChecked());
    // Corner a was selected from the start: its click did not run.
    EXPECT_EQ(ui::mousePointer(&map), ui::vbDefault);
    EXPECT_TRUE(tiklon::frmMDI->button(QStringLiteral("Farbe"))->isEnabled());
    EXPECT_TRUE(tiklon::frmMDI->button(QStringLiteral("Breite"))->isEnabled());
}

TEST_F(GridDialog, OpeningWithUtmCalibrationShowsItsCorners)
{
    tiklon::forms::Map& map = openPattern(200, 150);
    tiklon::Dim_Geo_Linien();
    map.Grid = 20;
    // Two eastings for the west and east corners. Corner i gets x = 345 + i and y = 20 · i, so
    // corner a has y = 0, which counts as not placed and leaves "00000" in its box, while corner d
    // shows " 60".
    const char* const eastings[] = { "496500", "512300", "496500", "512300" };
    for (std::size_t i = 0; i < 4; ++i) {
        tiklon::arrGeoRfPkt[i].LonText = QString::fromLatin1(eastings[i]);
        tiklon::arrGeoRfPkt[i].LatText = QStringLiteral("5326700");
        tiklon::arrGeoRfPkt[i].xPix = qint32(345 + i);
        tiklon::arrGeoRfPkt[i].yPix = qint32(20 * i);
    }
    // Both marks are set to show that they survive: opening on a loaded metric calibration leaves
    // them alone, while opening without one clears the change mark.
    tiklon::frmMDI->GridDirty = true;
    tiklon::bGeoCalLoaded = true;
    tiklon::frmMDI->mnuGridmake_Click();
    frmGrid& d = *tiklon::frmGrid;

    EXPECT_TRUE(d.optUTM->isChecked());
    EXPECT_EQ(d.tbsOptions->currentIndex(), 1);
    EXPECT_TRUE(d.pageShown(d.picOptions[3]));
    // The texts as read, without the record's padding; an unplaced pixel
    // keeps the box's initial text.
    EXPECT_EQ(d.txtX[0]->text(), QStringLiteral("496500"));
    EXPECT_EQ(d.txtPix_Y[0]->text(), QStringLiteral("00000"));
    // Trimmed because the later records may carry padding; for corner a the exact text is checked
    // above.
    EXPECT_EQ(d.txtX[1]->text().trimmed(), QStringLiteral("512300"));
    EXPECT_EQ(d.txtY[2]->text().trimmed(), QStringLiteral("5326700"));
    EXPECT_EQ(d.txtPix_X[0]->text(), QStringLiteral(" 345"));
    EXPECT_EQ(d.txtPix_Y[3]->text(), QStringLiteral(" 60"));
    EXPECT_TRUE(d.cmdApply->isEnabled());
    EXPECT_TRUE(tiklon::frmMDI->GridDirty);
    EXPECT_TRUE(tiklon::bGeoCalLoaded);
}

TEST_F(GridDialog, OpeningWithGeographicCalibrationKeepsTheLoadedDatum)
{
    tiklon::strKartendatum = QStringLiteral("Potsdam");
    tiklon::bGeoCalLoaded = true;
    // The page's list stands on WGS-84, yet the datum of the loaded file must not be replaced by
    // it. The option stays unticked and bGeoCalLoaded is used up by the opening; StepBack opens
    // with 18 without setting that mark and finds the option ticked.
    frmGrid& d = open(18);
    ASSERT_EQ(d.cmbGeoDatum->count(), 5);
    EXPECT_EQ(d.cmbGeoDatum->itemText(0), QStringLiteral("European_1950"));
    EXPECT_EQ(d.cmbGeoDatum->currentText(), QStringLiteral("WGS-84"));
    EXPECT_EQ(tiklon::strKartendatum, QStringLiteral("Potsdam"));
    EXPECT_FALSE(d.optGeogr->isChecked());
    EXPECT_FALSE(tiklon::bGeoCalLoaded);
    // A later choice from the list takes effect.
    d.cmbGeoDatum->setCurrentIndex(3);
    // The handler is called by hand after the entry is set. From this moment the list's text, and
    // no longer the file's, is the datum.
    d.cmbGeoDatum_Click();
    EXPECT_EQ(tiklon::strKartendatum, QStringLiteral("WGS-72"));
}

TEST_F(GridDialog, FreshUtmShowsTheCornerPage)
{
    frmGrid& d = open();
    d.optUTM->click();
    EXPECT_EQ(d.tbsOptions->currentIndex(), 1);
    EXPECT_TRUE(d.pageShown(d.picOptions[3]));
    EXPECT_EQ(d.txtZone->text(), QStringLiteral("32"));
    // The zeros have the length of a finished entry, six places for the Rechtswert and seven for
    // the Hochwert, and are treated as an empty corner.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(d.txtX[i]->text(), QStringLiteral("000000")) << i;
        EXPECT_EQ(d.txtY[i]->text(), QStringLiteral("0000000")) << i;
    }
    EXPECT_EQ(d.lblInfo->text(), cornerHint());
    EXPECT_FALSE(d.lblnZonen->isHidden());
    EXPECT_FALSE(d.txtnZonen->isHidden());
    EXPECT_TRUE(d.cmdApply->isEnabled());
    EXPECT_EQ(d.cmdApply->BackColor(), common::standardColour(12));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("UTM - Koordinatennetz erstellen"));
}

// "Grid > Koordinatennetz > löschen" while the dialog shows the points:
// the choice of the system starts afresh, as after a new calibration file,
// with the buttons of that page, no OK taking the empty page and nothing
// left to save on closing.
TEST_F(GridDialog, DeletingTheCalibrationShowsTheSystemChoiceAgain)
{
    // The calibration is already UTM, so the click on the same system goes to its page without the
    // question about replacing it.
    frmGrid& d = open(20);
    d.optUTM->click();
    ASSERT_TRUE(d.pageShown(d.picOptions[3]));
    ASSERT_EQ(d.cmdApply->text(), QStringLiteral("Vorschau"));
    tiklon::strMapPath = testenv::tempDir() + QStringLiteral("/Karte.bmp");
    // Answers are queued before the action because the question is asked inside the menu handler.
    testenv::host().answerMessage(ui::vbYes);
    tiklon::frmMDI->mnuGridDel_Click();
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Grid entfernen"));
    EXPECT_EQ(tiklon::Map->Grid, 0);
    EXPECT_TRUE(d.pageShown(d.fraGridTyp));
    EXPECT_EQ(d.tbsOptions->currentIndex(), 0);
    for (QRadioButton* option : {static_cast<QRadioButton*>(d.optUTM), static_cast<QRadioButton*>(d.optGK),
                                 static_cast<QRadioButton*>(d.optGeogr)})
        EXPECT_FALSE(option->isChecked()) << option->objectName().toStdString();
    EXPECT_EQ(d.lblInfo->text(), res(1360));
    EXPECT_FALSE(d.cmdOK->isEnabled());
    EXPECT_EQ(d.cmdCancel->text(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(d.cmdApply->text(), QStringLiteral("Weiter>>"));
    EXPECT_FALSE(d.cmdApply->isEnabled());
    // One message in all: the deletion's own question. Going back to the choice page must not
    // bring a second one about unsaved changes.
    EXPECT_EQ(testenv::host().messages().size(), 1);
    EXPECT_FALSE(tiklon::frmMDI->GridDirty);
    // A system chosen now goes on to its page.
    d.optGK->click();
    EXPECT_TRUE(d.pageShown(d.picOptions[3]));
    EXPECT_EQ(d.fraUTM->title(), QStringLiteral("GK-Referenzpunkte festlegen"));
}

// The deletion takes the chosen system's caption and the points' hints in
// the status bar with it, whichever system was chosen.
TEST_F(GridDialog, DeletingTheCalibrationResetsCaptionAndStatusBar)
{
    const struct {
        const char* name;
        // A pointer to member, since every round opens the dialog anew and the button has to be
        // looked up in that one. A plain pointer taken earlier would belong to no open dialog.
        ui::Tagged<QRadioButton>* frmGrid::*option;
    } cases[] = {
        {"UTM", &frmGrid::optUTM},
        {"Gauss-Krüger", &frmGrid::optGK},
        {"geographisch", &frmGrid::optGeogr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frmGrid& d = open();
        (d.*c.option)->click();
        // The hints the step button leaves for the page shown.
        d.Info();
        // First make sure that there is a hint and a caption to take away; otherwise the checks
        // after the deletion would pass without proving anything.
        ui::PanelStatusBar& bar = *tiklon::frmMDI->InfoBar;
        ASSERT_FALSE(bar.panelText(3).isEmpty());
        ASSERT_NE(d.windowTitle(), QStringLiteral("Koordinatennetz erstellen"));
        tiklon::strMapPath = testenv::tempDir() + QStringLiteral("/Karte.bmp");
        testenv::host().answerMessage(ui::vbYes);
        tiklon::frmMDI->mnuGridDel_Click();
        EXPECT_TRUE(d.pageShown(d.fraGridTyp));
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Koordinatennetz erstellen"));
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(bar.panelText(i), QString()) << i;
        EXPECT_EQ(ui::mousePointer(tiklon::Map.get()), ui::vbDefault);
        testenv::host().reset();
    }
}

// The layout button moves the entry frame beside the point schematic or
// widens it above it; in neither place does it lie over the schematic, whose
// points stay in reach of the mouse.
TEST_F(GridDialog, TheEntryFrameNeverCoversThePointSchematic)
{
    frmGrid& d = openGeo();
    // Drawing the schematic gives the points their places in arrRefPkt, which are read below. The
    // dialog is shown because the positions are those of a laid out window.
    d.Draw_picGeo();
    d.show();
    // Round 0 checks the opening state without a click. After that the frame is widened on every
    // second click, so at 2 and 4, which fits the sequence in LayoutButtonWidensTheEntryFrame.
    for (int click = 0; click <= 4; ++click) {
        SCOPED_TRACE(click);
        if (click > 0)
            d.cmdnRfpt_Click();
        // A changed layout takes effect later, through events. Without these two calls the
        // rectangles would still be those of the previous round.
        d.fraGeogr->layout()->activate();
        QApplication::processEvents();
        EXPECT_EQ(d.entryWidened(), click % 2 == 0 && click > 0);
        // Both rectangles are brought into the dialog's coordinates, since the two widgets may sit
        // in different parents and their own positions could not be compared.
        const QRect frame(d.fraGeoTxt->mapTo(&d, QPoint()), d.fraGeoTxt->size());
        const QRect schematic(d.picGeo->mapTo(&d, QPoint()), d.picGeo->size());
        EXPECT_FALSE(frame.intersects(schematic));
        for (int k = 1; k <= 3; ++k) {
            // xPic and yPic are the corner of the point's box, and ten pixels further lies a spot
            // inside it. childAt names the widget the mouse would meet there: the schematic or
            // something on it, but not the entry frame.
            const tiklon::RefPointRecord& point = tiklon::arrRefPkt[std::size_t(k)];
            const QPoint at = d.picGeo->mapTo(&d, QPoint(point.xPic + 10, point.yPic + 10));
            const QWidget* hit = d.childAt(at);
            EXPECT_TRUE(hit == d.picGeo || (hit && d.picGeo->isAncestorOf(hit))) << "P" << k;
        }
    }
}

TEST_F(GridDialog, FreshGaussKruegerKeepsTypedValues)
{
    frmGrid& d = open();
    // Entered before a system is chosen. Row b must keep these texts, even with six places where
    // Gauss-Krueger has seven, while the untouched row a gets seven zeros.
    d.txtX[1]->setText(QStringLiteral("123456"));
    d.txtY[1]->setText(QStringLiteral("5000000"));
    d.optGK->click();
    EXPECT_EQ(d.txtZone->text(), QStringLiteral("4"));
    // Gauss-Krueger zones are three degrees wide and numbered by their meridian: 4 · 3 = 12.
    EXPECT_EQ(d.lblMeridian->text(), QStringLiteral("12°"));
    EXPECT_EQ(d.txtX[0]->text(), QStringLiteral("0000000"));
    EXPECT_EQ(d.txtX[1]->text(), QStringLiteral("123456"));
    EXPECT_EQ(d.txtY[1]->text(), QStringLiteral("5000000"));
    EXPECT_EQ(d.tbsOptions->currentIndex(), 1);
    EXPECT_TRUE(d.pageShown(d.picOptions[3]));
    EXPECT_EQ(d.fraUTM->title(), QStringLiteral("GK-Referenzpunkte festlegen"));
    // Two corners on one side only: the step button's check.
    EXPECT_EQ(d.lblInfo->text(), cornerHint());
}

TEST_F(GridDialog, ReplacingAnotherKindAsksFirst)
{
    frmGrid& d = open(20);
    tiklon::strCalFile = testenv::tempDir() + QStringLiteral("/Muster.cal");
    testenv::host().answerMessage(ui::vbCancel);
    d.optGK->click();
    const ui::TestUiHost::Shown* question = testenv::host().lastMessage();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->title, QStringLiteral("Neue Kalibrierungsdatei?"));
    // The third button of Yes, No and Cancel is the default one, so pressing Enter changes
    // nothing.
    EXPECT_EQ(question->style, ui::vbYesNoCancel + ui::vbDefaultButton3 + ui::vbInformation);
    const QStringList lines = question->text.split(QLatin1Char('\r'));
    // An assertion, since the lines are read by index up to 13 below. The message separates its
    // lines with a bare carriage return.
    ASSERT_EQ(lines.size(), 14);
    EXPECT_EQ(lines[0], QStringLiteral("Für die Karte wurden bereits UTM  Koordinaten definiert."));
    EXPECT_EQ(lines[2], QStringLiteral("und statt dessen ein anderes Gauß-Krüger  Koordinatensystem definieren?"));
    EXPECT_EQ(lines[3], QString());
    EXPECT_EQ(lines[6], tiklon::strCalFile);
    EXPECT_EQ(lines[13], QStringLiteral("Mit 'Abbrechen'wird nichts verändert."));
    // Cancel: the UTM option again, without its click.
    EXPECT_TRUE(d.optUTM->isChecked());
    // Cancel has to restore three things: the ticked option, the kind of grid and the page. The
    // option is set back without its click, which would leave the choice page.
    EXPECT_EQ(tiklon::Map->Grid, 20);
    EXPECT_TRUE(d.pageShown(d.fraGridTyp));
}

TEST_F(GridDialog, GeographicCalibrationCancelledKeepsIt)
{
    frmGrid& d = open(18);
    ASSERT_TRUE(d.optGeogr->isChecked());
    testenv::host().answerMessage(ui::vbCancel);
    d.optUTM->click();
    EXPECT_TRUE(d.optGeogr->isChecked());
    EXPECT_FALSE(d.optUTM->isChecked());
    EXPECT_EQ(tiklon::Map->Grid, 18);
    // With the old calibration kept there is no step to take from here, so the button stays off
    // and the general invitation to choose stands in the guidance line.
    EXPECT_FALSE(d.cmdApply->isEnabled());
    EXPECT_EQ(d.lblInfo->text(), res(1360));
    // Its click would have brought the point page back.
    EXPECT_TRUE(d.pageShown(d.fraGridTyp));
    EXPECT_FALSE(d.pageShown(d.picOptions[2]));
}

TEST_F(GridDialog, MetricCalibrationReplacedByGeographic)
{
    // What is expected after each answer. No offers the old file for moving and ticks UTM again;
    // Yes ticks nothing. The grid's mark is 0 after both, so neither answer keeps the metric grid.
    struct Case {
        int answer;
        bool folderOpened;
        bool utmSelected;
        bool geoSelected;
    };
    open();
    // open() is used here for the map. The dialog goes away again because each round has to open
    // it with the mark already at 20.
    tiklon::frmGrid.destroy();
    // After Yes no option is ticked: the user chooses afresh.
    for (const Case c : { Case{ ui::vbNo, true, true, false }, Case{ ui::vbYes, false, false, false } }) {
        SCOPED_TRACE(c.answer);
        tiklon::Map->Grid = 20;
        tiklon::frmMDI->mnuGridmake_Click();
        frmGrid& d = *tiklon::frmGrid;
        const QString folder = testenv::tempDir();
        // Set after the dialog is open. The folder shown after No is the part of this path before
        // the file name, with the slash at its end.
        tiklon::strCalFile = folder + QStringLiteral("/Muster.cal");
        testenv::host().reset();
        testenv::host().answerMessage(c.answer);
        d.optGeogr->click();
        EXPECT_EQ(tiklon::Map->Grid, 0);
        EXPECT_EQ(d.optUTM->isChecked(), c.utmSelected);
        EXPECT_EQ(d.optGeogr->isChecked(), c.geoSelected);
        EXPECT_TRUE(d.pageShown(d.fraGridTyp));
        const QList<ui::TestUiHost::Shown> documents = testenv::host().shown(ui::TestUiHost::Kind::Document);
        if (c.folderOpened) {
            ASSERT_EQ(documents.size(), 1);
            EXPECT_EQ(documents[0].text, folder + QLatin1Char('/'));
            const QString cr = QStringLiteral("\r");
            EXPECT_EQ(d.lblInfo->text(),
                      QStringLiteral("Sie können die Datei mit den UTM Koordinaten") + cr + tiklon::strCalFile + cr
                          + QStringLiteral("in einen anderen Ordner verschieben") + cr
                          + QStringLiteral("und so die Einstellungen für die UTM  Koordinaten retten.") + cr
                          + QStringLiteral("Anschließend schließen Sie wieder den Explorer (=Dateimanager)."));
            EXPECT_TRUE(d.cmdApply->isEnabled());
        } else {
            EXPECT_TRUE(documents.isEmpty());
        }
        // Nothing is written.
        EXPECT_FALSE(QFile::exists(tiklon::strCalFile));
        // Without this the next round would find the dialog still loaded, with the last round's
        // options.
        tiklon::frmGrid.destroy();
    }
}

// "Ja" discards the metric calibration: the user chooses the system afresh,
// on the choice page under its own tab with no option ticked, and choosing
// "geografisch" then sets up the geographic points as on a map without a
// calibration, with no trace of the discarded corners.
TEST_F(GridDialog, YesToANewCalibrationFileStartsTheChoiceAfresh)
{
    frmGrid& fresh = open();
    fresh.optGeogr->click();
    // The text is copied before this dialog is destroyed, because the reference fresh is invalid
    // afterwards. It is the yardstick for the guidance after the discarded calibration.
    const QString freshInfo = fresh.lblInfo->text();
    ASSERT_TRUE(fresh.pageShown(fresh.picOptions[2]));
    tiklon::frmGrid.destroy();

    tiklon::Map->Grid = 20;
    tiklon::frmMDI->mnuGridmake_Click();
    frmGrid& d = *tiklon::frmGrid;
    // Two complete corners, so that something of the old calibration would be left over if the Yes
    // branch failed to clear the rows.
    fillRow(d, 0, "496500", "5326700", "20", "30");
    fillRow(d, 1, "497500", "5325700", "145", "130");
    tiklon::strCalFile = testenv::tempDir() + QStringLiteral("/Muster.cal");
    testenv::host().answerMessage(ui::vbYes);
    d.optGeogr->click();
    EXPECT_EQ(tiklon::Map->Grid, 0);
    EXPECT_EQ(d.tbsOptions->currentIndex(), 0);
    EXPECT_TRUE(d.pageShown(d.fraGridTyp));
    for (QRadioButton* option : {static_cast<QRadioButton*>(d.optUTM), static_cast<QRadioButton*>(d.optGK),
                                 static_cast<QRadioButton*>(d.optGeogr)})
        EXPECT_FALSE(option->isChecked()) << option->objectName().toStdString();
    EXPECT_EQ(d.lblInfo->text(), res(1360));
    EXPECT_FALSE(d.cmdOK->isEnabled());
    // Compared by value: the cleared boxes hold zeros, and how many of them does not matter here.
    EXPECT_EQ(frmGrid::boxValue(d.txtX[0]), 0);
    EXPECT_EQ(frmGrid::boxValue(d.txtPix_X[1]), 0);

    // The mark is 0 now, so the same click that asked before goes straight to the page. No further
    // answer is queued, and the last box found below is still the one from the first click.
    d.optGeogr->click();
    EXPECT_EQ(d.tbsOptions->currentIndex(), 1);
    EXPECT_TRUE(d.pageShown(d.picOptions[2]));
    EXPECT_EQ(d.lblInfo->text(), freshInfo);
    EXPECT_FALSE(d.cmdOK->isEnabled());
    // The replace question was the last box shown.
    const ui::TestUiHost::Shown* last = testenv::host().lastMessage();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->title, QStringLiteral("Neue Kalibrierungsdatei?"));
}

TEST_F(GridDialog, DatumBoxes)
{
    frmGrid& d = open();
    QAction* ok = tiklon::frmMDI->button(QStringLiteral("Ok"));
    // Two buttons go together, the dialog's OK and the one in the tool bar. Both have to stay off
    // for a text that equals the present datum apart from blanks and go on for a different one.
    ok->setEnabled(false);
    tiklon::strKartendatum = QStringLiteral("Potsdam");
    d.cmbDatum->setEditText(QStringLiteral(" Potsdam "));
    d.cmbDatum_Change();
    EXPECT_EQ(tiklon::strKartendatum, QStringLiteral("Potsdam"));
    EXPECT_FALSE(d.cmdOK->isEnabled());
    EXPECT_FALSE(ok->isEnabled());

    d.cmbDatum->setEditText(QStringLiteral("WGS-72"));
    d.cmbDatum_Change();
    EXPECT_EQ(tiklon::strKartendatum, QStringLiteral("WGS-72"));
    EXPECT_TRUE(d.cmdOK->isEnabled());
    EXPECT_TRUE(ok->isEnabled());

    // The geographic box with its word "No" leaves the datum.
    d.cmbGeoDatum->addItem(QStringLiteral("European_1979"));
    // The list is filled with the geographic page and is still empty here, so the name just added
    // is entry 0. The word "No" lets the program set an entry without changing the datum; once it
    // is cleared the same call takes effect.
    d.cmbGeoDatum->Tag = QStringLiteral("No");
    d.cmbGeoDatum->setCurrentIndex(0);
    d.cmbGeoDatum_Click();
    EXPECT_EQ(tiklon::strKartendatum, QStringLiteral("WGS-72"));
    d.cmbGeoDatum->Tag.clear();
    d.cmbGeoDatum_Click();
    EXPECT_EQ(tiklon::strKartendatum, QStringLiteral("European_1979"));
}

// A geographic calibration made first, without a datum ever chosen, names
// the datum its page shows.
TEST_F(GridDialog, AGeographicFileNamesTheDatumThePageShows)
{
    frmGrid& d = open();
    // Emptied so that the name in the file cannot come from an earlier test. It has to come from
    // the list, and the global must hold it afterwards too.
    tiklon::strKartendatum.clear();
    d.optGeogr->click();
    ASSERT_EQ(d.cmbGeoDatum->currentText(), QStringLiteral("WGS-84"));
    testenv::host().reset();
    ASSERT_TRUE(tiklon::Write_GeoCalFile());
    QFile f(tiklon::strCalFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    // The second line is read below. Its beginning is enough: what follows "F:" is not fixed by
    // this test, and a carriage return could remain after splitting at the line feed.
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[1].startsWith("Grid = GEO D:WGS-84 F:")) << lines[1].toStdString();
    EXPECT_EQ(tiklon::strKartendatum, QStringLiteral("WGS-84"));
}

// A datum picked on the UTM page stays there: switching to the geographic
// system writes the datum the geographic page shows, and back on the UTM
// page its own datum counts again.
TEST_F(GridDialog, SwitchingTheSystemTakesTheDatumOfItsPage)
{
    frmGrid& d = open();
    tiklon::strKartendatum.clear();
    d.optUTM->click();
    ASSERT_TRUE(d.pageShown(d.picOptions[3]));
    // The datum is one global for both systems, while each page has its own box. Changing the
    // system therefore has to load the global from the box of the page shown, or the geographic
    // file would be written with Potsdam.
    d.cmbDatum->setEditText(QStringLiteral("Potsdam"));
    d.cmbDatum_Change();
    ASSERT_EQ(tiklon::strKartendatum, QStringLiteral("Potsdam"));
    d.selectTab(0);
    d.optGeogr->click();
    ASSERT_EQ(d.cmbGeoDatum->currentText(), QStringLiteral("WGS-84"));
    EXPECT_EQ(tiklon::strKartendatum, QStringLiteral("WGS-84"));
    testenv::host().reset();
    ASSERT_TRUE(tiklon::Write_GeoCalFile());
    QFile f(tiklon::strCalFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[1].startsWith("Grid = GEO D:WGS-84 F:")) << lines[1].toStdString();
    d.selectTab(0);
    // Back on the UTM page its box still holds Potsdam, and the global follows it. This is the way
    // back that would fail if switching overwrote the other page's box.
    d.optUTM->click();
    EXPECT_EQ(d.cmbDatum->currentText(), QStringLiteral("Potsdam"));
    EXPECT_EQ(tiklon::strKartendatum, QStringLiteral("Potsdam"));
}

TEST_F(GridDialog, CornerCheck)
{
    struct Row {
        const char *x, *y, *px, *py;
    };
    // The two basic rows. The check judges by the numbers, so strings of zeros in any length count
    // as empty; a row whose numbers cancel out, as 5 and −5, does so as well.
    const Row empty{ "000000", "0000000", "00000", "00000" };
    const Row full{ "496500", "5326700", "120", "80" };
    struct Case {
        const char* name;
        std::array<Row, 4> rows;
        int selected;  // the corner selected before the check
        // The digits of the complete corners in a row: a, b and c give 123, b alone gives 2, none
        // gives 0. A row filled in part gives −1 whatever the others hold.
        int code;
        int faulty;  // the marked row, -1 none
        QString text;  // the guidance after a fault
    };
    const gdi::VbColor white = common::standardColour(15);
    const gdi::VbColor yellow = common::standardColour(14);
    const gdi::VbColor red = common::standardColour(12);
    // A faulty row shows one of two texts: a missing coordinate gives the first, even when nothing
    // but a position was entered, and a missing position the second. In the last case d is
    // complete, but the check stops at c before it gets there.
    const Case cases[] = {
        { "all empty", { empty, empty, empty, empty }, 0, 0, -1, {} },
        { "a and b", { full, full, empty, empty }, 0, 12, -1, {} },
        { "a, b and c", { full, full, full, empty }, 1, 123, -1, {} },
        { "only b", { empty, full, empty, empty }, 0, 2, -1, {} },
        { "adding up to 0", { Row{ "5", "-5", "0", "0" }, empty, empty, empty }, 0, 0, -1, {} },
        { "a without Hochwert", { Row{ "496500", "0000000", "120", "80" }, full, empty, empty }, 2, -1, 0,
          res(686) + res(658) },
        { "only a position", { Row{ "000000", "0000000", "120", "80" }, empty, empty, empty }, 0, -1, 0,
          res(686) + res(658) },
        { "c without position", { full, empty, Row{ "496500", "5326700", "0", "00000" }, full }, 0, -1, 2, res(683) },
    };
    frmGrid& d = open();
    // Enabled as a box: the page itself may be out of view.
    const auto enabled = [&](const QLineEdit* box) { return box->isEnabledTo(d.picOptions[3]); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 4; ++i) {
            fillRow(d, i, c.rows[std::size_t(i)].x, c.rows[std::size_t(i)].y, c.rows[std::size_t(i)].px,
                    c.rows[std::size_t(i)].py);
            for (QLineEdit* box : { d.txtX[std::size_t(i)], d.txtY[std::size_t(i)], d.txtPix_X[std::size_t(i)],
                                    d.txtPix_Y[std::size_t(i)] }) {
                // A colour left over shows which rows the check looked at.
                frmGrid::setBoxColour(box, common::standardColour(7));
                box->setEnabled(true);
            }
        }
        // The selected corner decides which clean row stays enabled, so it differs between the
        // cases.
        d.optRefpt[std::size_t(c.selected)]->setChecked(true);
        // Markers for the guidance and the cancel button: they must survive a check without fault
        // and be replaced by one with a fault.
        d.lblInfo->setText(QStringLiteral("vorher"));
        d.cmdCancel->setText(QStringLiteral("Abbrechen"));

        EXPECT_EQ(d.Check_Eingabe(), c.code);
        // A word left standing here would make the following corner clicks do nothing.
        EXPECT_EQ(d.Tag, QString());
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const std::size_t k = std::size_t(i);
            // The faulty row is opened and selected so that it can be corrected at once. The
            // coordinates turn yellow and the position red, whichever of them is missing.
            if (i == c.faulty) {
                EXPECT_EQ(frmGrid::boxColour(d.txtX[k]), yellow);
                EXPECT_EQ(frmGrid::boxColour(d.txtY[k]), yellow);
                EXPECT_EQ(frmGrid::boxColour(d.txtPix_X[k]), red);
                EXPECT_EQ(frmGrid::boxColour(d.txtPix_Y[k]), red);
                EXPECT_TRUE(enabled(d.txtX[k]));
                EXPECT_TRUE(enabled(d.txtPix_Y[k]));
                EXPECT_TRUE(d.optRefpt[k]->isChecked());
            } else if (c.faulty >= 0 && i > c.faulty) {
                // Rows after the fault are not looked at.
                EXPECT_EQ(frmGrid::boxColour(d.txtX[k]), common::standardColour(7));
                EXPECT_TRUE(enabled(d.txtX[k]));
            } else {
                // Rows passed by the check turn white and are closed except the one selected
                // before. In the last case a stays open although the selection has moved on to c,
                // and b is closed.
                EXPECT_EQ(frmGrid::boxColour(d.txtX[k]), white);
                EXPECT_EQ(frmGrid::boxColour(d.txtPix_Y[k]), white);
                EXPECT_EQ(enabled(d.txtX[k]), i == c.selected);
                EXPECT_EQ(enabled(d.txtPix_Y[k]), i == c.selected);
            }
        }
        if (c.faulty >= 0) {
            EXPECT_EQ(d.lblInfo->text(), c.text);
            EXPECT_EQ(d.lblInfo->Appearance(), 1);
            EXPECT_EQ(d.lblInfo->BackColor(), red);
            // With the new caption the cancel button offers to clear the entry instead of leaving.
            EXPECT_EQ(d.cmdCancel->text(), QStringLiteral("Löschen"));
        } else {
            EXPECT_EQ(d.lblInfo->text(), QStringLiteral("vorher"));
            EXPECT_EQ(d.cmdCancel->text(), QStringLiteral("Abbrechen"));
        }
    }
}

TEST_F(GridDialog, StepButtonJudgesTheCorners)
{
    // The same values go into every filled row. That does no harm because these cases are refused
    // for which corners they have, before any values are compared.
    const char* const full[] = { "496500", "5326700", "120", "80" };
    struct Case {
        const char* name;
        std::vector<int> rows;
        int code;
        QString text;
    };
    // Corners on one side, a and c on the left or b and d on the right, cannot give the grid's
    // scale in both directions, and get a text of their own. One corner or none gets the shorter
    // request.
    const Case cases[] = {
        { "a and c", { 0, 2 }, 13, res(1254) },
        { "b and d", { 1, 3 }, 24, res(1254) },
        { "only d", { 3 }, 4, res(1252) },
        { "none", {}, 0, res(1252) },
    };
    frmGrid& d = open();
    d.optUTM->click();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 4; ++i)
            fillRow(d, i, "000000", "0000000", "00000", "00000");
        for (int i : c.rows)
            fillRow(d, i, full[0], full[1], full[2], full[3]);
        // The button acts by its caption, which earlier clicks may have changed.
        d.cmdApply->setText(QStringLiteral("Vorschau"));
        d.cmdApply->click();
        EXPECT_EQ(d.nEckpunkte, c.code);
        EXPECT_EQ(d.lblInfo->text(), c.text);
        EXPECT_FALSE(d.cmdOK->isEnabled());
    }
    // A usable pair: the guidance line loses any error look and turns light blue.
    fillRow(d, 0, full[0], full[1], full[2], full[3]);
    // Corner b now lies right of and below a, with its Rechtswert greater and its Hochwert
    // smaller, as the preview requires. The appearance set next stands for a fault shown earlier
    // and has to disappear.
    fillRow(d, 1, "512300", "5312000", "180", "140");
    d.lblInfo->setAppearance(1);
    d.cmdApply->click();
    EXPECT_EQ(d.nEckpunkte, 12);
    EXPECT_EQ(d.lblInfo->Appearance(), 0);
    EXPECT_EQ(d.lblInfo->BackColor(), common::standardColour(9));
    EXPECT_EQ(d.cmdCancel->text(), QStringLiteral("Löschen"));
}

TEST_F(GridDialog, StepButtonWithGeographicPoints)
{
    frmGrid& d = open();
    // 18 sends the button down the geographic way, where nine points are judged instead of four
    // corners. One missing point, here P5, is enough to refuse.
    tiklon::Map->Grid = 18;
    for (int n = 1; n <= 9; ++n)
        tiklon::arrRefPkt[std::size_t(n)].Status = n != 5;
    d.lblInfo->setText(QStringLiteral("P9"));
    d.cmdApply->setText(QStringLiteral("Vorschau"));
    // The handler is called directly, since click() does nothing on a button that is switched off.
    d.cmdApply_Click();
    EXPECT_EQ(d.lblInfo->text(), res(1252));
    EXPECT_FALSE(d.cmdOK->isEnabled());

    tiklon::arrRefPkt[5].Status = true;
    d.lblInfo->setText(QStringLiteral("P9"));
    d.cmdApply_Click();
    // On success the text is appended to what the guidance says already, so "P9" has to remain in
    // front; the refusal above replaced it.
    EXPECT_EQ(d.lblInfo->text(), QStringLiteral("P9") + res(1710));
    EXPECT_TRUE(d.cmdOK->isEnabled());
}

TEST_F(GridDialog, StepBack)
{
    frmGrid& d = open(18);
    ASSERT_TRUE(d.optGeogr->isChecked());
    // On the reference tab: one tab back and forward again as "Weiter>>",
    // the point page rebuilt.
    d.cmdApply->setText(QStringLiteral("<< Zurück"));
    // Emptied so that the text found afterwards must come from the rebuilt page.
    d.lblInfo->setText(QString());
    d.cmdApply->click();
    EXPECT_EQ(d.tbsOptions->currentIndex(), 1);
    EXPECT_TRUE(d.optGeogr->isChecked());
    EXPECT_TRUE(d.pageShown(d.picOptions[2]));
    EXPECT_EQ(d.cmdApply->text(), QStringLiteral("Vorschau"));
    EXPECT_EQ(d.lblInfo->text(), res(1252));

    // Elsewhere: no system, the step button off.
    d.selectTab(2);
    // Something typed for a point, to show that going back from another tab empties the entry as
    // well as the choice.
    d.txt_Geo_X_Pix->setText(QStringLiteral("12"));
    d.cmdApply->setText(QStringLiteral("<< Zurück"));
    d.cmdApply->click();
    EXPECT_TRUE(d.txt_Geo_X_Pix->text().isEmpty());
    EXPECT_FALSE(d.optGeogr->isChecked());
    EXPECT_EQ(d.cmdApply->text(), QStringLiteral("Weiter>>"));
    EXPECT_FALSE(d.cmdApply->isEnabled());
    EXPECT_FALSE(d.pageShown(d.picOptions[1]));
}

TEST_F(GridDialog, Tabs)
{
    frmGrid& d = open();
    // The reference tab before a system: no page, tab 1 highlighted.
    d.tbsOptions->setCurrentIndex(1);
    EXPECT_FALSE(d.pageShown(d.fraGridTyp));
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(d.pageShown(d.picOptions[std::size_t(i)])) << i;
    // The highlight on tab 1 leads back to the choice that has to come first. It goes out as soon
    // as that tab is shown again.
    EXPECT_TRUE(d.tab1Highlighted());
    EXPECT_EQ(d.lblInfo->text(), res(1360));

    // Back to tab 1 with a loaded kind: its option, without its click.
    struct Case {
        int grid;
        QRadioButton* option;
    };
    for (const Case c : { Case{ 18, d.optGeogr }, Case{ 20, d.optUTM }, Case{ 22, d.optGK } }) {
        SCOPED_TRACE(c.grid);
        // The mark is written straight into the map, as if a calibration of this kind had been
        // loaded. Showing the tab then has to tick the matching option without the click that
        // would leave the page again.
        tiklon::Map->Grid = c.grid;
        d.selectTab(0);
        EXPECT_TRUE(c.option->isChecked());
        EXPECT_TRUE(d.cmdApply->isEnabled());
        EXPECT_EQ(d.cmdApply->text(), QStringLiteral("Weiter>>"));
        EXPECT_FALSE(d.tab1Highlighted());
        EXPECT_TRUE(d.pageShown(d.fraGridTyp));
    }

    // The zone and datum texts of the metric pages.
    tiklon::Map->Grid = 0;
    // With the mark back at 0 no calibration is in the way of choosing UTM.
    d.selectTab(0);
    d.optUTM->click();
    // A zone that is a Gauss-Krueger meridian and an empty one both give way to the UTM default
    // 32T. The empty datum box gets WGS-84, whereas a datum already there is kept, as the next
    // lines check.
    for (const char* zone : { "12°", "" }) {
        tiklon::strZone = QString::fromUtf8(zone);
        d.cmbDatum->setEditText(QString());
        d.selectTab(1);
        EXPECT_EQ(d.txtZone->text(), QStringLiteral("32T")) << zone;
        EXPECT_EQ(d.cmbDatum->currentText(), QStringLiteral("WGS-84"));
    }
    d.cmbDatum->setEditText(QStringLiteral("Potsdam"));
    d.selectTab(1);
    EXPECT_EQ(d.cmbDatum->currentText(), QStringLiteral("Potsdam"));

    d.selectTab(0);
    d.optGK->click();
    // Blanks alone count as no datum. The Gauss-Krueger default is Potsdam, not WGS-84, and the
    // zone 5 is valid there and stays.
    d.cmbDatum->setEditText(QStringLiteral("  "));
    tiklon::strZone = QStringLiteral("5");
    d.selectTab(1);
    EXPECT_EQ(d.cmbDatum->currentText(), QStringLiteral("Potsdam"));
    EXPECT_EQ(d.txtZone->text(), QStringLiteral("5"));
    EXPECT_EQ(d.lblUTM->text(), QStringLiteral("GK - Koordinaten"));

    // The options tab.
    d.selectTab(2);
    EXPECT_TRUE(d.pageShown(d.picOptions[1]));
    EXPECT_EQ(d.lblInfo->text(), QStringLiteral("Bitte wählen Sie den Abstand der Gitterlinien aus."));
    EXPECT_TRUE(d.cmdApply->isEnabled());
    EXPECT_EQ(d.cmdApply->text(), QStringLiteral("Vorschau"));
}

TEST_F(GridDialog, CtrlTabWalksTheTabs)
{
    frmGrid& d = open();
    d.optUTM->click();
    d.selectTab(2);
    // Qt reports Shift with Tab as a key of its own, Backtab. It does not move the tabs, so the
    // index stays at 2. Ctrl+Tab walks forward only and goes from the last tab round to the first.
    QTest::keyClick(d.tbsOptions, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(d.tbsOptions->currentIndex(), 2);
    QTest::keyClick(d.tbsOptions, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(d.tbsOptions->currentIndex(), 0);
    EXPECT_TRUE(d.pageShown(d.fraGridTyp));
    // The form's own key handler, called with the key code of Tab and the value 2 for Ctrl, takes
    // the same step, here from 0 to 1.
    d.Form_KeyDown(9, 2);
    EXPECT_EQ(d.tbsOptions->currentIndex(), 1);
}

TEST_F(GridDialog, ClosingAsksWhileChangesAreUnsaved)
{
    struct Case {
        int grid;
        const char* caption;
    };
    open();
    for (const Case c : { Case{ 0, "erstellen" }, Case{ 20, "bearbeiten" } }) {
        SCOPED_TRACE(c.grid);
        // The dialog is opened without a calibration and the mark changed afterwards. That gives
        // the case with 20 the metric save and the caption "bearbeiten", but no corners to save.
        tiklon::Map->Grid = 0;
        tiklon::frmMDI->mnuGridmake_Click();
        tiklon::Map->Grid = c.grid;
        tiklon::forms::frmMDI& main = *tiklon::frmMDI;
        // These are switched on, and "Grid" off, so that the reversal on closing can be seen.
        for (const char* key : { "Schrift", "Farbe", "Breite", "Ok", "Del" })
            main.button(QLatin1String(key))->setEnabled(true);
        main.button(QStringLiteral("Grid"))->setEnabled(false);
        main.GridDirty = true;
        testenv::host().reset();
        // Yes saves and keeps the window; No closes it. The metric save
        // without corners refuses with its message and keeps the mark; a
        // Yes that saved nothing says so.
        testenv::host().answerMessage(ui::vbYes);
        // The refusal of the metric save needs an answer of its own, and the order of the queue is
        // the order of the boxes: question, refusal, notice that nothing was saved, question
        // again.
        if (c.grid == 20)
            testenv::host().answerMessage(ui::vbOK);
        testenv::host().answerMessage(ui::vbOK);
        testenv::host().answerMessage(ui::vbNo);
        // The first attempt takes the Yes, saves nothing and has to keep the window; the second
        // takes the No and closes it without clearing anything up first.
        EXPECT_FALSE(tiklon::frmGrid.unload(ui::vbFormControlMenu));
        EXPECT_TRUE(tiklon::frmGrid.loaded());
        EXPECT_TRUE(main.GridDirty);
        EXPECT_TRUE(tiklon::frmGrid.unload(ui::vbFormControlMenu));
        const QStringList shown = testenv::host().messages();
        // Four boxes with the metric refusal, three without. Counting from the end, as below,
        // finds the notice in either case, since the last box is the second question.
        ASSERT_EQ(shown.size(), c.grid == 20 ? 4 : 3);
        if (c.grid == 20) {
            EXPECT_TRUE(shown[1].startsWith(res(701) + res(702)));
        }
        EXPECT_TRUE(shown[shown.size() - 2].startsWith(QStringLiteral("Die Koordinaten wurden nicht gesichert.\r")))
            << shown[shown.size() - 2].toStdString();
        const ui::TestUiHost::Shown* question = testenv::host().lastMessage();
        EXPECT_EQ(question->title, QStringLiteral("Grid sichern?"));
        EXPECT_EQ(question->style, ui::vbYesNo + ui::vbQuestion);
        EXPECT_EQ(question->text, QStringLiteral("Karte: ") + tiklon::strMapPath
                                      + QStringLiteral("\rDie Koordinaten wurden verändert. Möchten Sie die Änderungen "
                                                       "übernehmen und sichern?"));
        EXPECT_FALSE(tiklon::frmGrid.loaded());
        EXPECT_FALSE(main.Gridfrm);
        for (const char* key : { "Schrift", "Farbe", "Breite", "Ok", "Del" })
            EXPECT_FALSE(main.button(QLatin1String(key))->isEnabled()) << key;
        EXPECT_TRUE(main.button(QStringLiteral("Grid"))->isEnabled());
        // The menu names what it will do next: with a mark of 0 a grid would be made, with 20 the
        // present one edited.
        EXPECT_EQ(main.mnuGridmake->Caption(), QString::fromLatin1(c.caption));
        EXPECT_TRUE(main.mnuGridmake->Enabled());
    }
    // Without changes it closes without a question.
    tiklon::Map->Grid = 0;
    tiklon::frmMDI->mnuGridmake_Click();
    testenv::host().reset();
    EXPECT_TRUE(tiklon::frmGrid.unload(ui::vbFormControlMenu));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(GridDialog, OverviewPictureMarksTheCorner)
{
    frmGrid& d = open();
    // Taken for its size; the places of the four crossings are worked out from it. At 15 twips to
    // the pixel, 100 twips are 6.67, rounded to 7.
    const QImage blank = d.picKarte->surface().screenImage();
    const int w = blank.width();
    const int h = blank.height();
    // The crossings of the edge lines, 100 twips in from each side.
    const QPoint crossings[4] = { { 7, 7 }, { w - 7, h - 7 }, { 7, h - 7 }, { w - 7, 7 } };
    const auto marked = [&](QPoint centre) {
        // A pixel inside the marker, off the edge lines.
        const QRgb pixel = d.picKarte->surface().screenImage().pixel(centre + QPoint(3, 3));
        // The alpha byte is masked out before the comparison with the picture's background colour.
        // The spot three pixels right of and below the crossing lies off both edge lines, so
        // another colour there means the marker.
        return (pixel & 0xffffff) != 0xffffc0;
    };
    for (int corner = 0; corner < 4; ++corner) {
        SCOPED_TRACE(corner);
        d.Fill_picKarte(corner);
        // The other three crossings are looked at as well, since each call has to remove the
        // marker of the one before.
        for (int other = 0; other < 4; ++other)
            EXPECT_EQ(marked(crossings[other]), other == corner) << other;
    }
    // Another index: around the picture's own top-left corner.
    d.Fill_picKarte(7);
    for (const QPoint& crossing : crossings)
        EXPECT_FALSE(marked(crossing));
    // With an index beyond the corners the marker lies at the origin and must touch none of the
    // crossings.
    EXPECT_NE(d.picKarte->surface().screenImage().pixel(2, 2) & 0xffffff, 0xffffc0u);
    // The edge lines are red away from the marker.
    const QImage shown = d.picKarte->surface().screenImage();
    // 6.67 pixels may end up on row 6 or on row 7, so either is accepted. The middle of the width
    // keeps clear of the markers.
    EXPECT_TRUE((shown.pixel(w / 2, 6) & 0xffffff) == 0xfa0000u || (shown.pixel(w / 2, 7) & 0xffffff) == 0xfa0000u);
}

TEST_F(GridDialog, HoverLabelOverThePointSchematic)
{
    frmGrid& d = open();
    const auto box = [](int n, int x1, int y1, int x2, int y2) {
        tiklon::RefPointRecord& point = tiklon::arrRefPkt[std::size_t(n)];
        point.Name = QStringLiteral("P") + QString::number(n);
        point.xPic = std::int16_t(x1);
        point.yPic = std::int16_t(y1);
        point.xPic2 = std::int16_t(x2);
        point.yPic2 = std::int16_t(y2);
    };
    // All nine points get a box that no mouse position in this test falls into. Otherwise places
    // left by another drawing could win over the two set below.
    for (int n = 1; n <= 9; ++n)
        box(n, -1, -1, -1, -1);
    box(1, 10, 10, 30, 30);
    box(2, 20, 20, 40, 40);
    struct Case {
        int x, y;
        const char* label;  // nullptr: hidden
    };
    // The border does not belong to the box: x = 10 is the left edge of P1 and shows nothing. At
    // (25, 25) both boxes match and the search in rising order stops at P1; at (35, 35) only the
    // second one does.
    const Case cases[] = {
        { 10, 15, nullptr },  // on the border
        { 25, 25, "P1 " },  // both boxes: the lower number wins
        { 35, 35, "P2 " },
        { 50, 50, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        d.picGeo_MouseMove(c.x, c.y);
        if (!c.label) {
            EXPECT_TRUE(d.lblTikLonPkt->isHidden());
            continue;
        }
        EXPECT_FALSE(d.lblTikLonPkt->isHidden());
        EXPECT_EQ(d.lblTikLonPkt->text(), QString::fromLatin1(c.label));
    }
    d.picGeo_MouseMove(35, 35);
    // The label stands three pixels left of and above the mouse, so it moves along with it.
    EXPECT_EQ(d.lblTikLonPkt->pos(), QPoint(32, 32));
    // A picked point keeps its label.
    d.lblTikLonPkt->setFrameShape(QFrame::Box);
    // The frame marks a point that was picked. At this place the label would change to P1, as
    // shown above, but the frame holds it.
    d.picGeo_MouseMove(25, 25);
    EXPECT_EQ(d.lblTikLonPkt->text(), QStringLiteral("P2 "));
}

TEST_F(GridDialog, HintsHelpAndCancel)
{
    frmGrid& d = open();
    d.optUTM_MouseMove();
    EXPECT_EQ(d.lblInfo->text(), res(1350));
    // The Tag notes whose hint is being shown. Moving over the frame between the options empties
    // it and brings back the general text.
    EXPECT_EQ(d.lblInfo->Tag, QStringLiteral("UTM"));
    d.optGK_MouseMove();
    EXPECT_EQ(d.lblInfo->Tag, QStringLiteral("GK"));
    d.optGeogr_MouseMove();
    EXPECT_EQ(d.lblInfo->text(), res(1353));
    d.fraGridTyp_MouseMove();
    EXPECT_EQ(d.lblInfo->text(), res(1360));
    EXPECT_TRUE(d.lblInfo->Tag.isEmpty());

    d.cmdHelp->click();
    EXPECT_EQ(testenv::host().shown(ui::TestUiHost::Kind::Help).size(), 1);

    // Without the map's coordinate box, cancel does nothing.
    tiklon::arrRefPkt[3].Status = true;
    // A point is set up as picked so that a cancel that went on would have something to reset. It
    // has to stop earlier.
    d.lblTikLonPkt->setText(QStringLiteral("P3"));
    d.cmdCancel->click();
    EXPECT_TRUE(tiklon::arrRefPkt[3].Status);

    EXPECT_EQ(frmGrid::Kartendatum(0), QStringLiteral("CH-1903"));
    EXPECT_EQ(frmGrid::Kartendatum(5), QStringLiteral("WGS-84"));
    // The names run from 0 to 5. Indices on either side give an empty text instead of reading
    // beyond the list.
    for (int i : { -1, 6, 7 })
        EXPECT_TRUE(frmGrid::Kartendatum(i).isEmpty()) << i;
}

TEST_F(GridDialog, CornerOrderIsChecked)
{
    struct Row {
        const char* x;
        const char* y;
        const char* px;
        const char* py;
    };
    // Four corners in good order: Rechtswert and pixel x grow from left to right, the Hochwert
    // falls while pixel y grows downward. The faulty rows below each change one of these values.
    const Row a{ "400000", "5600000", "100", "100" };
    const Row b{ "402500", "5598000", "1100", "900" };
    const Row c{ "400000", "5598000", "100", "900" };
    const Row d{ "402700", "5600000", "1100", "100" };
    struct Case {
        const char* name;
        std::int16_t code;
        std::array<Row, 4> rows;
        QString text;  // the fault shown; empty when accepted
        // Tells which column must turn red and open in both rows of the pair; the rows are given
        // in marked.
        int boxKind;  // 0 none, 1 pixel x, 2 pixel y, 3 Rechtswert, 4 Hochwert
        std::array<int, 2> marked;
    };
    const Row bLeft{ "402500", "5598000", "90", "900" };
    const Row dBelow{ "402700", "5600000", "1100", "950" };
    const Row bWest{ "399000", "5598000", "1100", "900" };
    const Row bNorth{ "402500", "5600000", "1100", "900" };
    // Pairs are a with b or d with c. Pixel positions are compared on the picture, coordinates
    // against them: bLeft has x = 90 against 100, dBelow y = 950 against 900. An equal Hochwert,
    // as in bNorth, is refused too. Three corners are refused for their number, with no box
    // marked.
    const Case cases[] = {
        { "three corners", 123, { a, b, c, d }, res(689) + res(691), 0, {} },
        { "b left of a", 12, { a, bLeft, c, d }, res(693) + res(692) + res(688), 1, { 0, 1 } },
        { "d below c", 34, { a, b, c, dBelow }, res(695) + res(692) + res(690), 2, { 3, 2 } },
        { "Rechtswert falls to the east", 12, { a, bWest, c, d }, res(694) + res(692), 3, { 0, 1 } },
        { "Hochwert does not fall to the south", 12, { a, bNorth, c, d }, res(696) + res(692), 4, { 0, 1 } },
        { "a and b in order", 12, { a, b, c, d }, {}, 0, {} },
    };
    frmGrid& dlg = open();
    const gdi::VbColor red = common::standardColour(12);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        testenv::host().reset();
        // An answer is queued only where a box is expected; the accepted case must show none.
        if (!k.text.isEmpty())
            testenv::host().answerMessage(ui::vbOK);
        for (int i = 0; i < 4; ++i) {
            const Row& r = k.rows[std::size_t(i)];
            fillRow(dlg, i, r.x, r.y, r.px, r.py);
            for (QLineEdit* box : { dlg.txtX[std::size_t(i)], dlg.txtY[std::size_t(i)], dlg.txtPix_X[std::size_t(i)],
                                    dlg.txtPix_Y[std::size_t(i)] }) {
                // All boxes start white and closed, so that whatever is red or open afterwards was
                // marked by this check.
                frmGrid::setBoxColour(box, common::standardColour(15));
                box->setEnabled(false);
            }
        }
        EXPECT_EQ(dlg.Pruef_Werte(k.code), k.text.isEmpty());
        if (k.text.isEmpty()) {
            EXPECT_TRUE(testenv::host().messages().isEmpty());
            // An accepted check also leaves the texts as numbers in the dialog's arrays.
            EXPECT_EQ(dlg.arrEckPixX[0], 100);
            EXPECT_EQ(dlg.arrEckPixX[1], 1100);
            EXPECT_EQ(dlg.arrEckHW[1], 5598000);
        } else {
            ASSERT_EQ(testenv::host().messages().size(), 1);
            const ui::TestUiHost::Shown* shown = testenv::host().lastMessage();
            EXPECT_EQ(shown->text, k.text);
            EXPECT_EQ(shown->title, QStringLiteral("Fehlerhafte Koordinaten"));
            EXPECT_EQ(shown->style, ui::vbOKOnly + ui::vbInformation);
        }
        for (int i = 0; i < 4; ++i) {
            const std::size_t n = std::size_t(i);
            // The order follows the column numbers 1 to 4 of boxKind; place 0 is filled with a
            // null pointer that the loop never touches.
            const std::array<QLineEdit*, 5> boxes{ nullptr, dlg.txtPix_X[n], dlg.txtPix_Y[n], dlg.txtX[n], dlg.txtY[n] };
            for (int kind = 1; kind <= 4; ++kind) {
                // In cases without a marked column marked holds two zeros, which would name row a.
                // The column number 0 keeps them from matching, because kind starts at 1.
                const bool isMarked = kind == k.boxKind && (i == k.marked[0] || i == k.marked[1]);
                EXPECT_EQ(frmGrid::boxColour(boxes[std::size_t(kind)]) == red, isMarked) << i << " " << kind;
                EXPECT_EQ(boxes[std::size_t(kind)]->isEnabledTo(dlg.picOptions[3]), isMarked) << i << " " << kind;
            }
        }
    }
}

TEST_F(GridDialog, CornerScalesAreCompared)
{
    struct Row {
        const char* x;
        const char* y;
        const char* px;
        const char* py;
    };
    const QString ending = res(1274) + res(1278) + res(1280);
    struct Case {
        const char* name;
        std::array<Row, 4> rows;
        std::vector<int> answers;
        bool result;
        QStringList texts;
    };
    // Between a and b lie 1000 pixels for 2500 metres across and 800 pixels for 2000 metres down,
    // both 2.5 metres per pixel or 250 metres per 100 pixels. The cases stretch one or more of
    // these distances.
    const Row a{ "400000", "5600000", "100", "100" };
    const Row b{ "402500", "5598000", "1100", "900" };
    const Row c{ "400000", "5598000", "100", "900" };
    // Metres per 100 pixels are compared and the deviation is cut to whole percent: 270 against
    // 250 gives 8. Exactly 5 percent, 262.5 against 250, passes without a question. With both
    // pairs stretched opposite sides agree, but 300 down against 250 across makes 20. In the last
    // case 50 of 300 is cut to 16 and 50 of 250 is 20.
    const Case cases[] = {
        { "horizontal, Yes",
          { a, b, c, Row{ "402700", "5600000", "1100", "100" } },
          { ui::vbYes },
          true,
          { res(1260) + res(1264) + res(1266) + "X-Distanz b-a: 100 Pixel = 250 Meter\r"
            + "X-Distanz d-c: 100 Pixel =  270 Meter\r" + res(1274) + res(1276) + res(1280) + "Abweichung = 8 %"
            + res(1270) } },
        { "horizontal, No",
          { a, b, c, Row{ "402700", "5600000", "1100", "100" } },
          { ui::vbNo },
          false,
          { res(1260) + res(1264) + res(1266) + "X-Distanz b-a: 100 Pixel = 250 Meter\r"
            + "X-Distanz d-c: 100 Pixel =  270 Meter\r" + res(1274) + res(1276) + res(1280) + "Abweichung = 8 %"
            + res(1270) } },
        { "vertical 2.5 and 2.75",
          { a, b, Row{ "400000", "5597800", "100", "900" }, Row{ "402500", "5600000", "1100", "100" } },
          { ui::vbYes },
          true,
          { res(1262) + res(1264) + res(1268) + "Y-Distanz c-a: 100 Pixel = 250 Meter\r"
            + "Y-Distanz b-d: 100 Pixel =  275 Meter\r" + ending + "Abweichung = 10 %" + res(1270) } },
        { "exactly 5 percent",
          { a, b, c, Row{ "402625", "5600000", "1100", "100" } },
          {},
          true,
          {} },
        { "both pairs stretched",
          { a, Row{ "402500", "5597600", "1100", "900" }, Row{ "400000", "5597600", "100", "900" },
            Row{ "402500", "5600000", "1100", "100" } },
          { ui::vbYes },
          true,
          { res(1282) + "X-Distanz b-a: 100 Pixel = 250 Meter\r" + "X-Distanz c-d: 100 Pixel = 250 Meter\r" + "\r"
            + "Y-Distanz b-a: 100 Pixel =  300 Meter\r" + "Y-Distanz c-d: 100 Pixel =  300 Meter\r" + ending
            + "Abweichung = 20 %" + res(1270) } },
        { "pair 1 stretched, after the vertical warning",
          { a, Row{ "402500", "5597600", "1100", "900" }, c, Row{ "402500", "5600000", "1100", "100" } },
          { ui::vbYes, ui::vbNo },
          false,
          { res(1262) + res(1264) + res(1268) + "Y-Distanz c-a: 100 Pixel = 300 Meter\r"
                + "Y-Distanz b-d: 100 Pixel =  250 Meter\r" + ending + "Abweichung = 16 %" + res(1270),
            res(1262) + res(1264) + res(1268) + "X-Distanz b-a: 100 Pixel = 250 Meter\r"
                + "Y-Distanz b-a: 100 Pixel =  300 Meter\r" + ending + "Abweichung = 20 %" + res(1270) } },
    };
    frmGrid& dlg = open();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        testenv::host().reset();
        // One answer for each expected question. Yes accepts the deviation and lets the check go
        // on, so a second question can follow; No ends it with false.
        for (int answer : k.answers)
            testenv::host().answerMessage(answer);
        for (int i = 0; i < 4; ++i) {
            const Row& r = k.rows[std::size_t(i)];
            fillRow(dlg, i, r.x, r.y, r.px, r.py);
        }
        // 1234 is the code for four complete corners and leads to the comparison of scales in
        // place of the check of one pair.
        EXPECT_EQ(dlg.Pruef_Werte(1234), k.result);
        EXPECT_EQ(testenv::host().messages(), k.texts);
        for (const ui::TestUiHost::Shown& shown : testenv::host().shown()) {
            EXPECT_EQ(shown.title, QStringLiteral("Referenzpunkte fehlerhaft"));
            EXPECT_EQ(shown.style, ui::vbYesNo + ui::vbInformation);
        }
        // The four-point check leaves every corner in its own row.
        EXPECT_EQ(dlg.arrEckPixY[2], 900);
        // Read back from the row's own text, since the cases give corner d different values.
        EXPECT_EQ(dlg.arrEckRW[3], QByteArray(k.rows[3].x).toInt());
    }
}

TEST_F(GridDialog, StepButtonPreviewsCheckedCorners)
{
    frmGrid& d = open();
    d.optUTM->click();
    fillRow(d, 0, "496500", "5326700", "120", "80");
    // The scales differ, 15800 metres across and 14700 down over 60 pixels each, but with two
    // corners no question about it comes.
    fillRow(d, 1, "512300", "5312000", "180", "140");
    d.cmdApply->setText(QStringLiteral("Vorschau"));
    testenv::host().reset();
    d.cmdApply->click();
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    EXPECT_EQ(d.lblInfo->text(), res(1250) + res(654));
    EXPECT_EQ(d.cmdOK->text(), QStringLiteral("Sichern"));
    EXPECT_TRUE(d.cmdOK->isEnabled());
    // The Tag is "Off" after opening and "On" once a preview has been drawn. The map takes over
    // the line width chosen in the dialog.
    EXPECT_EQ(d.Tag, QStringLiteral("On"));
    EXPECT_EQ(tiklon::Map->DrawBreite, d.Breite);

    // Corner b left of a: the fault is shown and the system choice is back.
    fillRow(d, 1, "512300", "5312000", "100", "140");
    // b now has x = 100 against 120 for a. The mark is set to 20 so that the fall back to 0 can be
    // seen; the faulty pair takes the dialog back to its first page.
    tiklon::Map->Grid = 20;
    d.cmdApply->setText(QStringLiteral("Vorschau"));
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbOK);
    d.cmdApply->click();
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(testenv::host().messages().front(), res(693) + res(692) + res(688));
    EXPECT_EQ(tiklon::Map->Grid, 0);
    EXPECT_TRUE(d.pageShown(d.fraGridTyp));
}

TEST_F(GridDialog, PreviewFitsTheGridToTwoCorners)
{
    struct Case {
        const char* name;
        const char* bx;  // Rechtswert of b
        const char* by;  // Hochwert of b
        // Pixels per metre from a to b: 1000 pixels over 2000 metres give 0.5, over 4000 metres
        // 0.25. The line distance follows from spacing times scale, 1000 · 0.5 = 500 and 2500 ·
        // 0.25 = 625 pixels.
        double pixPerMeter;
        QString shown;  // the spacing box afterwards
        qint32 width;
        float line;
    };
    const Case cases[] = {
        { "0.5 px/m", "402300", "5598200", 0.5, QStringLiteral(" 1000m"), 1000, 500.0F },
        { "0.25 px/m", "404300", "5596200", 0.25, QStringLiteral(" 2.5km"), 2500, 625.0F },
    };
    frmGrid& d = open();
    d.optUTM->click();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tiklon::nMapWidth = 4000;
        tiklon::nMapHeight = 3000;
        for (int i = 0; i < 4; ++i)
            fillRow(d, i, "000000", "0000000", "00000", "00000");
        fillRow(d, 0, "400300", "5600200", "100", "100");
        fillRow(d, 1, c.bx, c.by, "1100", "1100");
        // A text without a number, so that the preview chooses the spacing itself. It writes its
        // choice back into the box, which is why the text is set again for each case.
        d.cmbGridSize->setEditText(QStringLiteral("GridSize"));
        d.Draw_Lines(true);
        EXPECT_DOUBLE_EQ(tiklon::dPixPerMeter, c.pixPerMeter);
        EXPECT_EQ(tiklon::dInclin, 0.0);
        EXPECT_EQ(tiklon::nGwidth, c.width);
        EXPECT_EQ(d.cmbGridSize->currentText(), c.shown);
        EXPECT_FLOAT_EQ(tiklon::dGridXline, c.line);
        EXPECT_EQ(tiklon::dGridYline, tiklon::dGridXline);
        // The crossing at whole kilometres (whole 10 km at the smaller scale)
        // south-west of corner a.
        const qint32 unit = c.pixPerMeter == 0.5 ? 1000 : 10000;
        // The integer division cuts to the whole unit, 400300 to 400000 in both cases. The
        // crossing's pixel is found from a: at 0.5 the remaining 300 metres are 150 pixels, so x =
        // 100 − 150 = −50, and 200 metres give y = 100 + 100 = 200. The crossing may therefore lie
        // outside the map.
        EXPECT_EQ(tiklon::nGridX0, 400300 / unit * unit);
        EXPECT_EQ(tiklon::nGridY0, 5600200 / unit * unit);
        EXPECT_EQ(tiklon::nGridXmap, qRound(100 - (400300 % unit) * c.pixPerMeter));
        EXPECT_EQ(tiklon::nGridYmap, qRound(100 + (5600200 % unit) * c.pixPerMeter));
    }

    // A corner emptied since an earlier run no longer anchors the grid.
    d.arrEckPixX[2] = 50;
    // The arrays keep the numbers of earlier runs, while the boxes of row c are empty. These
    // values lie further left and west than corner a; had they been taken, the base would not be
    // 400000.
    d.arrEckRW[2] = 390123;
    d.cmbGridSize->setEditText(QStringLiteral("GridSize"));
    d.Draw_Lines(true);
    EXPECT_EQ(tiklon::nGridX0, 400000);
}

TEST_F(GridDialog, GridSpacingTexts)
{
    const struct {
        // 777 is the fallback and comes back whenever number or unit is missing, so "500" alone is
        // not read as metres. Kilometres are multiplied by 1000, with or without a blank before
        // the unit.
        const char* text;
        qint32 width;
    } cases[] = { { "2 km", 2000 }, { "1.5km", 1500 }, { "500 m", 500 }, { "500", 777 }, { "m", 777 }, { "GridSize", 777 } };
    for (const auto& c : cases)
        EXPECT_EQ(frmGrid::gridSizeFromText(QString::fromLatin1(c.text), 777), c.width) << c.text;
}

TEST_F(GridDialog, PreviewRefusesFewOrMisorientedCorners)
{
    frmGrid& d = open();
    d.optUTM->click();
    for (int i = 0; i < 4; ++i)
        fillRow(d, i, "000000", "0000000", "00000", "00000");
    fillRow(d, 0, "400300", "5600200", "100", "100");
    // An unusual spacing that has to survive both refusals: a preview that fails must not leave
    // half of a new grid in the globals.
    tiklon::nGwidth = 123;
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbOK);
    d.Draw_Lines(true);
    EXPECT_EQ(testenv::host().messages(), QStringList{ res(708) });
    EXPECT_EQ(tiklon::nGwidth, 123);

    // Only marking: no message.
    testenv::host().reset();
    // The argument decides whether too few corners are reported: true brings the box, false
    // returns without a word.
    d.Draw_Lines(false);
    EXPECT_TRUE(testenv::host().messages().isEmpty());

    // b below a with a greater Hochwert: the Hochwert runs the wrong way.
    fillRow(d, 1, "402300", "5601200", "1100", "1100");
    d.Draw_Lines(true);
    // This fault is shown in the guidance line and on the box, not as a message. Corner b lies
    // below a, yet its Hochwert is 1000 metres greater, so b is selected and its Hochwert marked.
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    EXPECT_EQ(d.lblInfo->text(), res(698) + res(696));
    EXPECT_EQ(frmGrid::boxColour(d.txtY[1]), common::standardColour(12));
    EXPECT_TRUE(d.optRefpt[1]->isChecked());
    EXPECT_EQ(d.cmdCancel->text(), QStringLiteral("Löschen"));
    EXPECT_EQ(tiklon::nGwidth, 123);
}

TEST_F(GridDialog, MetricSaveRefusesUnsuitableCorners)
{
    struct Case {
        const char* name;
        std::vector<int> rows;
        // 5000 stands for no corner at all and 5005 for corners that make no usable pair; the two
        // differ in the first part of the message.
        int error;  // 0: ends silently after the corner check's own mark
        bool partial;
    };
    const Case cases[] = {
        { "no corner", {}, 5000, false },
        { "only b", { 1 }, 5005, false },
        { "a and c", { 0, 2 }, 5005, false },
        { "c in part", { 0, 1 }, 0, true },
    };
    frmGrid& d = open();
    d.optUTM->click();
    const QString file = tiklon::Cal_FileName();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 4; ++i)
            fillRow(d, i, "000000", "0000000", "00000", "00000");
        // Corner a gets a position of its own and the others share one, which is enough since the
        // save is refused before the fit.
        for (int i : c.rows)
            fillRow(d, i, "496500", "5326700", i == 0 ? "120" : "180", i == 0 ? "80" : "140");
        if (c.partial)
            fillRow(d, 2, "496500", "0000000", "120", "140");
        tiklon::frmMDI->GridDirty = true;
        testenv::host().reset();
        // The row filled in part ends without a box, so no answer may be left waiting in the queue
        // for that case.
        if (c.error != 0)
            testenv::host().answerMessage(ui::vbOK);
        d.saveMetric();
        EXPECT_FALSE(QFile::exists(file));
        // In every one of these cases the change mark has to stay, so that closing still asks.
        EXPECT_TRUE(tiklon::frmMDI->GridDirty);
        if (c.error == 0) {
            EXPECT_TRUE(testenv::host().messages().isEmpty());
            continue;
        }
        ASSERT_EQ(testenv::host().messages().size(), 1);
        const QString first = c.error == 5000 ? res(701) : res(653) + res(655);
        EXPECT_TRUE(testenv::host().messages().front().startsWith(first + res(702) + res(703)));
        EXPECT_EQ(testenv::host().lastMessage()->title, res(10) + QStringLiteral(" 703"));
    }
}

TEST_F(GridDialog, MetricSaveWritesTheFittedGrid)
{
    frmGrid& d = open();
    d.optUTM->click();
    tiklon::nMapWidth = 4000;
    tiklon::nMapHeight = 3000;
    for (int i = 0; i < 4; ++i)
        fillRow(d, i, "000000", "0000000", "00000", "00000");
    fillRow(d, 0, "400300", "5600200", "100", "100");
    fillRow(d, 1, "402300", "5598200", "1100", "1100");
    d.txtZone->setText(QStringLiteral("32"));
    // A spacing left from an earlier file is not what the new lines show.
    tiklon::dDiv = 1000;
    // The spacing typed here must reach both Gwidth and Div in the file. The 1000 set just before
    // would show up as Div if the old value were written.
    d.cmbGridSize->setEditText(QStringLiteral("500 m"));
    tiklon::frmMDI->GridDirty = true;
    testenv::host().reset();
    // Under this caption the click saves. For a metric grid it does so without a question, as the
    // empty message list shows.
    d.cmdOK->setText(QStringLiteral("Sichern"));
    d.cmdOK->setEnabled(true);
    d.cmdOK->click();
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    const QString file = tiklon::Cal_FileName();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(f.readAll());
    // The line ends on both sides make sure that whole lines are compared. VG holds the corner
    // code 12. The blanks are part of the format: a positive number may bring one of its own in
    // the place of the sign, and one half is written without its zero.
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nVG = 12\r\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nGwidth =  500\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nDiv =  500\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nInclin =  0\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nPixPerMeter = .5\r\n")));
    EXPECT_EQ(tiklon::dDiv, 500.0F);
    EXPECT_EQ(tiklon::Map->Grid, 20);
    EXPECT_FALSE(tiklon::frmMDI->GridDirty);
    EXPECT_EQ(d.lblInfo->text(), res(1720) + file + res(1722));

    // A map over two zones gets a file per zone.
    tiklon::nZonen = 2;
    // The same corners are saved once more, now with two zones. The name gains the system and the
    // number of the zone box, UTM32.
    d.saveMetric();
    EXPECT_TRUE(QFile::exists(tiklon::Cal_FileName(QStringLiteral("UTM32"))));
    tiklon::nZonen = 0;
}

TEST_F(GridDialog, ZoneShowsItsCentralMeridian)
{
    // In Gauss-Krueger the meridian is three times the zone, 4 · 3 = 12. In UTM it is 6 · zone −
    // 183, so 32 gives 9 and 1 gives −177; the letter behind the number is ignored. Without a
    // number a question mark stands there.
    const struct {
        bool utm;
        const char* zone;
        const char* label;
    } cases[] = { { false, "4", " 12°" }, { true, "32T", " 9°" }, { true, "", "?°" }, { false, "  ", "?°" },
                  { true, "1", "-177°" } };
    frmGrid& d = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        // The ticked system chooses the formula, so it has to be set before the zone. Changing the
        // text then works out the label, and each case's text differs from the one before, so the
        // change is always noticed.
        frmGrid::selectQuietly(c.utm ? d.optUTM : d.optGK);
        d.txtZone->setText(QString::fromLatin1(c.zone));
        EXPECT_EQ(d.lblMeridian->text(), QString::fromUtf8(c.label));
        // The global keeps the zone without blanks around it; a text of two blanks becomes empty.
        EXPECT_EQ(tiklon::strZone, QString::fromLatin1(c.zone).trimmed());
    }
}

}  // namespace
