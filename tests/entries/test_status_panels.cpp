// Who writes the status bar's panels while an entry is edited, and when they
// are taken back: a new entry names no row of the entry before it, a grid
// square is named as such, and a closed scale window is named no more.
// A text or symbol made by keys alone goes to the middle of the map window.
#include "analysis/MeasureWindows.h"
#include "document/EntryDatabase.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/frmMDI.h"
#include "mapview/RedrawFixture.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/PanelStatusBar.h"

#include <gtest/gtest.h>

using namespace redrawfixture;

namespace {

QString panel(int i)
{
    return frmMDI->InfoBar->panelText(i);
}

forms::Map& openActiveMap(const QVector<Row>& rows)
{
    forms::Map& map = openMap(rows);
    frmMDI->mdiArea->setActiveSubWindow(mapfixture::frameOf(map));
    frmMDI->mnuObjekt->setEnabled(true);
    QCoreApplication::processEvents();
    return map;
}

// Makes the row with this ID current.
void selectRow(const QString& id)
{
    dao::Recordset& rs = doc::rsMapData;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        if (rs.Fields("ID").Value().toString() == id)
            return;
    FAIL() << "no row " << id.toStdString();
}

struct NewEntryCase {
    const char* name;
    const char* kind;
    void (*command)();
};

class NewEntryPanels : public ::testing::TestWithParam<NewEntryCase> {};

}  // namespace

// Placing a new text or symbol names the kind, not the entry before it.
TEST_P(NewEntryPanels, NameNoEntryBeforeIt)
{
    const NewEntryCase& c = GetParam();
    forms::Map& map = openActiveMap({header(), text(QStringLiteral("Text1"), QStringLiteral("Kirche"), 40, 30)});
    selectRow(QStringLiteral("Text1"));
    map.XCross = 60;
    map.YCross = 50;

    c.command();

    EXPECT_EQ(panel(1), QString::fromUtf8(c.kind));
    EXPECT_FALSE(panel(2).contains(QStringLiteral("Kirche"))) << panel(2).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Commands, NewEntryPanels,
                         ::testing::Values(NewEntryCase{"Symbol", "Symbol", [] { frmMDI->mnuSymbol->trigger(); }},
                                           NewEntryCase{"Text", "Text", [] { frmMDI->mnuTextEintrag->trigger(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EditPanels, AGridSquareIsNamedAsOne)
{
    openActiveMap({header(), text(QStringLiteral("Plan\x1f"), QStringLiteral("B 2"), 40, 30, 16),
                   text(QStringLiteral("Figur1"), QStringLiteral("Haus"), 80, 30, 21)});
    selectRow(QStringLiteral("Plan\x1f"));
    mainwindow::Set_Toolbar(true, 4);
    EXPECT_EQ(panel(1), QStringLiteral("Planquadrat"));
    EXPECT_EQ(panel(2), QStringLiteral("B 2 bearbeiten"));
    selectRow(QStringLiteral("Figur1"));
    mainwindow::Set_Toolbar(true, 4);
    EXPECT_EQ(panel(1), QStringLiteral("Figur"));
    EXPECT_EQ(panel(2), QStringLiteral("Haus bearbeiten"));
}

// Closing the scale window ends the scale's editing: the toolbar returns to
// the normal layout and the panels it wrote are empty again.
TEST(EditPanels, TheClosedScaleWindowIsNamedNoMore)
{
    openActiveMap({header(), text(QStringLiteral("Massstab"), QStringLiteral("Maßstab"), 40, 30, 11)});
    selectRow(QStringLiteral("Massstab"));
    mainwindow::Set_Toolbar(true, 1);
    ASSERT_EQ(panel(2), QStringLiteral("Maßstab bearbeiten"));
    ::frmMass->show();
    QCoreApplication::processEvents();
    ::frmMass->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel(1).isEmpty()) << panel(1).toStdString();
    EXPECT_TRUE(panel(2).isEmpty()) << panel(2).toStdString();
    EXPECT_EQ(mainwindow::toolbarTag(), QStringLiteral("Norm"));
}

// A text written by keys alone, with no press on the map since it opened,
// stands in the middle of what the map window shows.
TEST_P(NewEntryPanels, ByKeysAloneStandsInTheMiddleOfTheView)
{
    const NewEntryCase& c = GetParam();
    forms::Map& map = openActiveMap({header()});
    ASSERT_EQ(map.XCross, 0);
    ASSERT_EQ(map.YCross, 0);
    const QSize inner = ui::innerPixels(&map);
    const QSize picture(map.MapClip[map.kn].Width(), map.MapClip[map.kn].Height());
    const QSize shown = inner.boundedTo(picture);

    c.command();

    EXPECT_EQ(map.Text2->pos(), QPoint(shown.width() / 2, shown.height() / 2));
    EXPECT_NE(map.Text2->pos(), QPoint(0, 0));
}
