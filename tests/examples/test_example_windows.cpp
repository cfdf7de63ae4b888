// The measuring and digitising windows on the example map in the main
// window, as a user opens them: the distance of a path over the demo's
// entries, the scale ruler with a typed length, the lake traced by the area
// digitiser. These are the pictures under docs/: with VK_SHOT_DIR set
// (scripts/screenshots) each is written there, under X as the window
// manager shows it, from the neutral folders of VK_SHOT_HOME.

#include "analysis/Distance.h"
#include "analysis/MeasureWindows.h"
#include "document/LoadTableFixture.h"
#include "document/MapOpening.h"
#include "entries/frmDigi.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "platform/gdi/Surface.h"
#include "platform/runtime/ProgramFolder.h"
#include "support/ExampleFiles.h"
#include "support/Shots.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace fixture;

namespace {

const QString kExamples = testenv::examplesFolder();

class ExampleWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        installTemplate();
        QString maps = folder.path();
        if (shots::wanted()) {
            const QString shown = useShotFolders();
            if (!shown.isEmpty())
                maps = shown;
        }
        map = maps + QStringLiteral("/Karte.bmp");
        for (const char* name : { "Karte.bmp", "Karte.MDB", "Karte.cal" })
            QFile::remove(maps + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(QFile::copy(kExamples + QStringLiteral("/Karte.bmp"), map));
        frmMDI->resize(1280, 860);
        frmMDI->move(0, 0);
        frmMDI->show();
        ASSERT_EQ(doc::Open_Karte(map), doc::OpenResult::Opened);
        testenv::host().reset();
    }
    void TearDown() override
    {
        if (::frmDistanz.loaded())
            ::frmDistanz.unload();
        if (::frmDigi.loaded())
            ::frmDigi.unload();
        if (::frmMass.loaded()) {
            ::frmMass->Tag.clear();
            ::frmMass.unload();
        }
    }

    // Demo table 4 loaded from the program folder's examples, as
    // "Einträge > Laden" does.
    static void loadDemoFour()
    {
        const QString examples = vb::ProgramFolder() + QStringLiteral("/Beispiele");
        QDir().mkpath(examples);
        const QString demo = examples + QStringLiteral("/Demo_4_Text_Symbol.MDB");
        QFile::remove(demo);
        ASSERT_TRUE(QFile::copy(kExamples + QStringLiteral("/Demo_4_Text_Symbol.MDB"), demo));
        QFile::setPermissions(demo, QFile::ReadOwner | QFile::WriteOwner);
        testenv::host().answerFile(demo);
        frmMDI->mnuTableLoad_Click();
        QCoreApplication::processEvents();
    }

    MapFolder folder;
    QString map;
};

} // namespace

// "Berechnen > Distanz > Polygon" over three of the demo's entries: "Rot auf
// Gelb", the "{" symbol and "24 pt"; the legs in the map's scale unit, the
// newest one drawn red on the map.
TEST_F(ExampleWindows, TheDistanceOfAPathOverTheDemosEntries)
{
    loadDemoFour();
    frmMDI->mnuDistPoly->trigger();
    ASSERT_TRUE(Map->Masstab);
    forms::frmDistanz& w = *::frmDistanz;
    EXPECT_TRUE(w.optPolygon->isChecked());
    for (const QPoint& p : { QPoint(900, 348), QPoint(1020, 340), QPoint(419, 668) }) {
        int x = p.x();
        int y = p.y();
        analysis::Distanz_Punkt(x, y);
        mapview::Redraw_Map();
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'|').toStdString();
    EXPECT_EQ(w.lblZahl->text(), QStringLiteral(" 2"));
    EXPECT_TRUE(w.lblDist->text().endsWith(Map->MASSEINHT.trimmed())) << w.lblDist->text().toStdString();
    EXPECT_FALSE(w.lblDist->text().startsWith(QStringLiteral("0,00"))) << w.lblDist->text().toStdString();
    EXPECT_NE(w.lblSum->text(), w.lblDist->text());
    // The newest leg, from (1020, 340) to (419, 668): red at its middle.
    ASSERT_EQ(Map->SX, 0);
    int red = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            red += Map->surface().Point((1020 + 419) / 2 + dx, (340 + 668) / 2 + dy)
                == gdi::VbColor(0x0000FF);
    EXPECT_GT(red, 0);
    // docs/distance-window.png
    EXPECT_TRUE(shots::screen(*frmMDI, QStringLiteral("distance-window.png")));
}

// "Objekt > Maßstab" on a map without a scale: the ruler on the map, 411
// pixels typed for 500 m.
TEST_F(ExampleWindows, TheScaleWindowWithItsRuler)
{
    frmMDI->mnuScale_Click();
    ASSERT_TRUE(::frmMass.loaded());
    forms::frmMass& w = *::frmMass;
    EXPECT_TRUE(w.isVisible());
    w.cmbKarte->setCurrentIndex(0);
    w.txtMass1->setText(QStringLiteral("411"));
    w.txtMass1_LostFocus();
    w.Combo->setCurrentText(QStringLiteral("Meter"));
    w.txtMass2->setText(QStringLiteral("500"));
    QCoreApplication::processEvents();
    EXPECT_EQ(w.cmbKarte->currentText(), QStringLiteral("Pixel"));
    // Typed, not yet saved: the scale is shown once it is stored.
    EXPECT_EQ(w.Tag, QStringLiteral("Cg"));
    EXPECT_EQ(w.lblMass->text(), QStringLiteral("Maßstab = 1 : ?"));
    EXPECT_EQ(Map->pic->width(), 411);
    EXPECT_TRUE(Map->pic->isVisible());
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'|').toStdString();
    // docs/scale-window.png: the band of the screen with the window and the
    // ruler.
    if (shots::wanted()) {
        shots::settle(w);
        const QRect all = frmMDI->frameGeometry() | w.frameGeometry();
        const QRect band(all.left(), all.top(), all.width(), w.frameGeometry().bottom() + 1 - all.top());
        EXPECT_TRUE(shots::screen(*frmMDI, QStringLiteral("scale-window.png"),
            band.translated(-frmMDI->frameGeometry().topLeft())));
    }
}

// "Fläche > Digitalisieren", the lake scrolled into view, a right click
// into it: its shore traced.
TEST_F(ExampleWindows, DigitisingTracesTheLakesShore)
{
    frmMDI->mnuFl_Digi_Click();
    forms::frmDigi& d = *::frmDigi;
    ASSERT_EQ(Map->Bzf, 1.0f);
    // Map pixels to the map window's.
    const auto shown
        = [](int x, int y) { return QPoint(int((x - Map->SX) / Map->Bzf), int((y - Map->SY) / Map->Bzf)); };
    const QRect inside = Map->rect().adjusted(60, 60, -120, -120);
    for (int v = 0; v <= Map->HScroller->maximum() && shown(1065, 680).x() > inside.right(); ++v)
        Map->HScroller->setValue(v);
    for (int v = 0; v <= Map->VScroller->maximum() && shown(1065, 680).y() > inside.bottom(); ++v)
        Map->VScroller->setValue(v);
    const QPoint click = shown(1065, 680);
    ASSERT_TRUE(inside.contains(click)) << click.x() << "," << click.y();
    Map->Form_MouseDown(2, 0, float(click.x()), float(click.y()));
    Map->Form_MouseUp(2, 0, float(click.x()), float(click.y()));
    QCoreApplication::processEvents();
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'|').toStdString();
    ASSERT_GT(d.nRandpunkte, 20);
    // The shore lies around the click, within the lake's extent.
    QRect box;
    for (int i = 0; i < d.nRandpunkte; ++i)
        box |= QRect(d.arrRandpunkte[size_t(i)].x, d.arrRandpunkte[size_t(i)].y, 1, 1);
    EXPECT_TRUE(box.contains(click));
    EXPECT_TRUE(QRect(shown(880, 550), shown(1260, 790)).contains(box))
        << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
    EXPECT_TRUE(d.cmdTake->isEnabled());
    // docs/digitise-window.png: the window moved beside the lake, as a user
    // would, and the two together.
    if (shots::wanted()) {
        const QPoint lake = Map->mapToGlobal(shown(880, 550));
        d.move(lake.x() - d.frameGeometry().width() - 20, lake.y());
        shots::settle(d);
        const QRect part = d.frameGeometry()
            | QRect(Map->mapToGlobal(shown(860, 530)), Map->mapToGlobal(shown(1280, 810)));
        EXPECT_TRUE(shots::screen(*frmMDI, QStringLiteral("digitise-window.png"),
            part.translated(-frmMDI->frameGeometry().topLeft())));
    }
}
