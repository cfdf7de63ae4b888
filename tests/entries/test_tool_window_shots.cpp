// Pictures of the property windows for the documentation: runs only when
// VK_SHOT_DIR names a folder (under a real X server), and saves each window
// as the window system draws it.
#include "common/StyleFields.h"
#include "entries/ColourWindow.h"
#include "entries/Palette.h"
#include "entries/ReferenceLineWindow.h"
#include "entries/WidthWindow.h"
#include "mapview/RedrawFixture.h"

#include <QTest>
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

void save(QWidget& window, const QString& name)
{
    window.show();
    window.raise();
    QTest::qWait(300);
    window.grab().save(qEnvironmentVariable("VK_SHOT_DIR") + QLatin1Char('/') + name);
}

}  // namespace

TEST(ToolWindowShots, ColourWidthAndReferenceLineWindows)
{
    if (qEnvironmentVariableIsEmpty("VK_SHOT_DIR"))
        GTEST_SKIP() << "VK_SHOT_DIR not set";
    openMap({header(), {QStringLiteral("Text1"), QStringLiteral("Amsel"), QStringLiteral("Arial"), 10, 0, 14, 207,
                        100, 100, 200, 160, 2}});
    entries::setStandardPalette();
    makeCurrent(QStringLiteral("2"));
    forms::frmFarb& colour = *::frmFarb;
    colour.btnVG_Click();
    colour.Frame2->select(5);
    save(colour, QStringLiteral("colour-window.png"));
    colour.btnPalette_Click();
    save(colour, QStringLiteral("colour-window-palette.png"));
    forms::frmDrawBreite& width = *::frmDrawBreite;
    Map->DrawBreite = 3;
    width.Set_DrawBreite();
    save(width, QStringLiteral("width-window.png"));
    forms::frmRfline& line = *::frmRfline;
    save(line, QStringLiteral("reference-line-window.png"));
}
