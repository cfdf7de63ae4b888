// The width window's bars and read-out, the line-ends window's controls and
// the code it writes into a line's ID, and the info window's closing.
#include "common/PictureBox.h"
#include "common/StyleFields.h"
#include "entries/Activation.h"
#include "entries/InfoWindow.h"
#include "entries/LineAreaWindows.h"
#include "entries/LineEndsWindow.h"
#include "entries/WidthWindow.h"
#include "mainwindow/MenuStates.h"
#include "mapview/RedrawFixture.h"
#include "mapview/RedrawState.h"
#include "platform/ui/Toolbar.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <gtest/gtest.h>

using namespace redrawfixture;

namespace {

// Makes a row the active entry: current in the recordset and kept by the
// map window, so a redraw returns to it.
void makeCurrent(const QString& bookmark)
{
    Map->Lesezeichen = bookmark;
    doc::rsMapData.setBookmark(bookmark);
}

Row line(const QString& id)
{
    return {id, QStringLiteral(" Hecke "), QStringLiteral("Arial"), 10, 0, 15, 100, 100, 100, 2, 1, 4};
}

// Point tables for the lines named.
void pointTables(std::initializer_list<const char*> names)
{
    for (const char* name : names)
        nextMapSql << pointTableSql(QString::fromLatin1(name), {QPoint(20, 20), QPoint(120, 60), QPoint(220, 30)});
}

QString idOf(int row)
{
    return idsInFile(entryDbPath()).at(row - 1);
}

}  // namespace

TEST(WidthWindow, ClicksChooseTheBarsByTwips)
{
    openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("a"), 10, 10)});
    forms::frmDrawBreite& w = *::frmDrawBreite;
    EXPECT_EQ(w.txtBreite->text(), QStringLiteral("Breite"));
    EXPECT_EQ(w.Frame1->outlined(), -1);
    EXPECT_TRUE(frmMDI->DrawBreitefrm());
    const struct {
        double x;
        int width;
        const char* shown;
    } cases[] = {{100, 1, "0,4"}, {364, 1, "0,4"}, {365, 2, "0,9"}, {1419, 7, "3,1"}, {1420, 8, "3,5"}, {1790, 8, "3,5"}};
    for (const auto& c : cases) {
        w.Frame1_MouseDown(1, 0, c.x, 300);
        EXPECT_EQ(Map->DrawBreite, c.width) << c.x;
        EXPECT_EQ(w.txtBreite->text(), QString::fromLatin1(c.shown)) << c.x;
        EXPECT_EQ(w.StrichBrPix, 25 * c.width);
        EXPECT_EQ(w.Frame1->outlined(), c.width - 1);
        EXPECT_EQ(w.shp(c.width - 1).BorderStyle(), 1);
    }
}

// A figure without a frame keeps it hidden when its width is chosen, though
// the activation's redraw ended on a framed row.
TEST(WidthWindow, AWidthKeepsTheFiguresFrameHiddenOrShownAsItsRowHasIt)
{
    const struct {
        int ra;
        const char* written;
    } cases[] = {{-102, "-702"}, {105, "705"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ra);
        nextMapSql << QStringLiteral("CREATE TABLE \"Figur1\" (\"xf\" SMALLINT, \"yf\" SMALLINT);"
                                     "INSERT INTO \"Figur1\" VALUES (-16000, -1);");
        openMap({header(),
                 {QStringLiteral("Figur1"), QStringLiteral("Rechteck"), QStringLiteral("F 1"), 0, 0, 14, c.ra, 100, 100, 80,
                  50, 20},
                 {QStringLiteral("Text"), QStringLiteral("Hallo"), QStringLiteral("Arial"), 10, 0, 15, c.ra < 0 ? 214 : -214,
                  300, 300, 0, 0, 0}});
        // Made active as a press on it does.
        frmMDI->mdiArea->setActiveSubWindow(mapfixture::frameOf(*Map));
        QCoreApplication::processEvents();
        makeCurrent(QStringLiteral("2"));
        entries::Activate_Rect();
        ASSERT_EQ(doc::rsMapData.Fields("ID").Value().toString(), QStringLiteral("Figur1"));
        forms::frmDrawBreite& w = *::frmDrawBreite;
        w.show();
        // A redraw, as scrolling makes it, ends on the text's frame.
        mapview::Redraw_Map();
        w.Frame1_MouseDown(1, 0, 1419, 300);
        EXPECT_EQ(rowsInFile(entryDbPath(), "\"RA\"").at(1), QString::fromLatin1(c.written));
        EXPECT_EQ(rowsInFile(entryDbPath(), "\"RA\"").at(2), QString::number(c.ra < 0 ? 214 : -214));
        ::frmDrawBreite.unload();
        frmMDI->Karte = false;
    }
}

TEST(WidthWindow, SetDrawBreiteShowsTheWidthAndNothingWhenClosedOrOutOfRange)
{
    openMap({header()});
    forms::frmDrawBreite& w = *::frmDrawBreite;
    Map->DrawBreite = 3;
    w.Set_DrawBreite();
    EXPECT_EQ(w.Frame1->outlined(), 2);
    EXPECT_EQ(w.txtBreite->text(), QStringLiteral("1,3"));
    for (int d : {0, 9}) {
        Map->DrawBreite = d;
        w.Set_DrawBreite();
        EXPECT_EQ(w.Frame1->outlined(), -1) << d;
        EXPECT_EQ(w.txtBreite->text(), QStringLiteral("1,3")) << d;
    }
}

TEST(LineEndsWindow, ShowsTheLinesCodeAndWritesTheControls)
{
    pointTables({"Linie1", "Linie2", "Linie3"});
    openMap({header(), line(QStringLiteral("Linie1 - R1110L005B003")), line(QStringLiteral("Linie2")),
             line(QStringLiteral("Linie3 - P0010L003B003"))});
    makeCurrent(QStringLiteral("2"));
    forms::frmLineEndpunkte& w = *::frmLineEndpunkte;
    w.show();
    EXPECT_EQ(w.Tag, QStringLiteral("0"));
    EXPECT_EQ(w.lblLine->text(), QStringLiteral("Muster für Linie: Hecke"));
    EXPECT_TRUE(w.optRect->isChecked());
    EXPECT_TRUE(w.opthohl->isChecked());
    EXPECT_EQ(w.chkAnfang->checkState(), Qt::Checked);
    EXPECT_EQ(w.chkEnde->checkState(), Qt::Checked);
    EXPECT_TRUE(w.optGesamt->isChecked());
    EXPECT_EQ(w.txtLaenge->text(), QStringLiteral("5"));
    EXPECT_EQ(w.txtBreite->text(), QStringLiteral("3"));
    EXPECT_TRUE(w.frameFill->isEnabled());
    // "Übernehmen" writes the same code back.
    w.btnTeak->click();
    EXPECT_EQ(idOf(2), QStringLiteral("Linie1 - R1110L005B003"));

    // The width slider at 12 and a typed length of 1234.
    w.sldBreite->setValue(12);
    EXPECT_EQ(w.txtBreite->text(), QStringLiteral("12"));
    w.txtLaenge->setText(QStringLiteral("1234"));
    w.btnTeak->click();
    EXPECT_EQ(idOf(2), QStringLiteral("Linie1 - R1110L123B012"));

    // "Keine" leaves the bare ID.
    w.optNoEnd->click();
    EXPECT_FALSE(w.optRect->isChecked());
    EXPECT_FALSE(w.optfilled->isEnabled());
    w.btnTeak->click();
    EXPECT_EQ(idOf(2), QStringLiteral("Linie1"));

    // A line without a code: no shape, grayed boxes; without a shape nothing is written.
    ::frmLineEndpunkte.unload();
    makeCurrent(QStringLiteral("3"));
    forms::frmLineEndpunkte& plain = *::frmLineEndpunkte;
    plain.show();
    EXPECT_FALSE(plain.optPfeil->isChecked() || plain.optKreis->isChecked() || plain.optRect->isChecked());
    EXPECT_EQ(plain.chkAnfang->checkState(), Qt::PartiallyChecked);
    EXPECT_FALSE(plain.chkAnfang->isEnabled());
    const QStringList before = idsInFile(entryDbPath());
    plain.btnTeak->click();
    EXPECT_EQ(idsInFile(entryDbPath()), before);
    // With the boxes still grayed: a mark at the start, end digit 2.
    plain.optKreis->click();
    EXPECT_TRUE(plain.chkAnfang->isEnabled());
    plain.btnTeak->click();
    EXPECT_EQ(idOf(3), QStringLiteral("Linie2 - C0120L003B003"));

    // The arrow code P0010: "Pfeil", "gefüllt", start unticked, end ticked.
    ::frmLineEndpunkte.unload();
    makeCurrent(QStringLiteral("4"));
    forms::frmLineEndpunkte& arrow = *::frmLineEndpunkte;
    arrow.show();
    EXPECT_TRUE(arrow.optPfeil->isChecked());
    EXPECT_TRUE(arrow.optfilled->isChecked());
    EXPECT_EQ(arrow.chkAnfang->checkState(), Qt::Unchecked);
    EXPECT_EQ(arrow.chkEnde->checkState(), Qt::Checked);
}

// The window's start state (both boxes grayed) shows a mark at the start of
// the sample, writes it (start digit 1, end digit 2) and the map draws it
// there and nothing at the end.
TEST(LineEndsWindow, GrayedBoxesMarkTheStartOnTheSampleAndOnTheMap)
{
    nextMapSql << pointTableSql(QStringLiteral("Linie1"), {QPoint(40, 40), QPoint(140, 40), QPoint(240, 40)});
    openMap({header(), line(QStringLiteral("Linie1"))});
    makeCurrent(QStringLiteral("2"));
    // Dark pixels in a box of the map window or of the sample.
    const auto dark = [](const QImage& image, const QRect& box) {
        int n = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                n += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        return n;
    };
    const QRect start(30, 30, 21, 21), end(230, 30, 21, 21);
    const QImage before = Map->surface().screenImage();
    ASSERT_NEAR(dark(before, start), dark(before, end), 2);

    const char* const letters[] = {"P", "C", "R"};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(letters[k]);
        const QString code = QStringLiteral("Linie1 - ") + QLatin1String(letters[k]) + QStringLiteral("0120L003B003");
        forms::frmLineEndpunkte& w = *::frmLineEndpunkte;
        w.show();
        ASSERT_EQ(w.chkAnfang->checkState(), Qt::PartiallyChecked);
        ASSERT_EQ(w.chkEnde->checkState(), Qt::PartiallyChecked);
        (k == 0 ? w.optPfeil : k == 1 ? w.optKreis : w.optRect)->click();
        const QImage sample = w.pic->surface().screenImage();
        const int third = sample.width() / 3;
        const QRect left(0, 0, third, sample.height()), right(sample.width() - third, 0, third, sample.height());
        EXPECT_GT(dark(sample, left), dark(sample, right) + 10);
        w.btnTeak->click();
        EXPECT_EQ(idOf(2), code);
        const QImage shown = Map->surface().screenImage();
        EXPECT_GT(dark(shown, start), dark(before, start) + 10);
        EXPECT_EQ(dark(shown, end), dark(before, end));
        // The code read back keeps the boxes as they were written.
        ::frmLineEndpunkte.unload();
        forms::frmLineEndpunkte& again = *::frmLineEndpunkte;
        again.show();
        EXPECT_EQ(again.chkAnfang->checkState(), Qt::Checked);
        EXPECT_EQ(again.chkEnde->checkState(), Qt::PartiallyChecked);
        again.btnTeak->click();
        EXPECT_EQ(idOf(2), code);
        // Back to a line without marks for the next shape.
        again.optNoEnd->click();
        again.btnTeak->click();
        ASSERT_EQ(idOf(2), QStringLiteral("Linie1"));
        ::frmLineEndpunkte.unload();
    }
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST(LineEndsWindow, SegmentOptionsDoNotRedrawTheSample)
{
    pointTables({"Linie1"});
    openMap({header(), line(QStringLiteral("Linie1 - P0110L005B003"))});
    makeCurrent(QStringLiteral("2"));
    forms::frmLineEndpunkte& w = *::frmLineEndpunkte;
    w.show();
    const QImage sample = w.pic->surface().screenImage();
    w.optTeilstrecke->click();
    EXPECT_EQ(w.pic->surface().screenImage(), sample);
    // A shape change does.
    w.optKreis->click();
    EXPECT_NE(w.pic->surface().screenImage(), sample);
}

TEST(InfoWindow, ClosingKeepsOtherToolWindowsReleasesGruppeAndKeepsBkm)
{
    pointTables({"Linie1"});
    openMap({header(), line(QStringLiteral("Linie1"))});
    makeCurrent(QStringLiteral("2"));
    ::frmLineEndpunkte->show();
    forms::frmInfo& info = *::frmInfo;
    EXPECT_EQ(info.windowTitle(), QStringLiteral("Bezugslinie erstellen - Info"));
    EXPECT_TRUE(frmMDI->Infofrm());
    EXPECT_TRUE(frmMDI->AForm);
    info.Bkm = QStringLiteral("2");
    // The group button stands in the toolbar while entries are marked.
    mapview::nMarkedCount = 3;
    mainwindow::setToolbarTag(QString());
    mainwindow::Set_Toolbar(true, 0);
    mapview::nMarkedCount = 0;
    ui::ToolbarButton* group = frmMDI->Toolbar1->find(QStringLiteral("Gruppe"));
    ASSERT_NE(group, nullptr);
    group->setValue(1);
    info.cmdInfo_Click();
    EXPECT_FALSE(::frmInfo.loaded());
    EXPECT_FALSE(frmMDI->Infofrm());
    EXPECT_TRUE(frmMDI->AForm);
    EXPECT_EQ(group->Value(), 0);
    EXPECT_EQ(::frmInfo->Bkm, QStringLiteral("2"));

    // Without another tool window AForm goes.
    ::frmLineEndpunkte.unload();
    ::frmInfo.unload();
    EXPECT_FALSE(frmMDI->AForm);
}
