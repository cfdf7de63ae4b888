// The toolbar's hints: what a move over a button writes into the status
// bar, once per hint code, and the help topic it sets.
#include "mainwindow/MenuStates.h"
#include "mainwindow/ToolbarActions.h"
#include "mainwindow/frmMDI.h"
#include "mapview/RedrawFixture.h"
#include "mapview/RedrawState.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <gtest/gtest.h>

using namespace redrawfixture;

namespace {

ui::Toolbar& bar()
{
    return *frmMDI->Toolbar1;
}

ui::PanelStatusBar& status()
{
    return *frmMDI->InfoBar;
}

void moveTo(int position)
{
    bar().sync();
    QApplication::processEvents();  // the toolbar lays its shown buttons out
    ui::ToolbarButton& b = bar().Buttons(position);
    mainwindow::Toolbar1_MouseMove(0, 0, float(b.Left() + b.Width() / 2.0), float(b.Top() + b.Height() / 2.0));
}

void moveOver(const QString& key)
{
    moveTo(bar().Buttons(key).Index());
}

QStringList panels()
{
    return {status().panelText(1), status().panelText(2), status().panelText(3)};
}

void setPanels(const QString& text)
{
    for (int i = 1; i <= 3; ++i)
        status().setPanelText(i, text);
}

// The normal layout on an open map, with marked entries when asked.
void normalLayout(int marked = 0)
{
    openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("Amsel"), 50, 50)});
    mapview::nMarkedCount = marked;
    mainwindow::setToolbarTag(QString());
    mainwindow::Set_Toolbar(true, 0);
    bar().sync();
    QApplication::processEvents();
}

const QString kF1 = QStringLiteral("F1 - Hilfe");

}  // namespace

TEST(ToolbarHints, RowsOfTheTableWithCodeAndTopic)
{
    normalLayout(3);
    const struct {
        const char* key;
        QStringList panels;
        const char* code;
        int help;
    } cases[] = {
        {"Map", {QStringLiteral("Karte und Einträge werden neu gezeichnet"), QString(), kF1}, "Mlo", 37},
        {"Tbl",
         {QStringLiteral("Tabelle der Karteneinträge    einblenden"), kF1, QString()},
         "Ton",
         50},
        {"Fl",
         {QStringLiteral("Fläche entwerfen"),
          QStringLiteral("Das gezeichnete Polygon können Sie anschließend verformen, verschieben, füllen, abändern, "
                         "abrunden oder wieder löschen"),
          QString()},
         "Fl",
         190},
        {"Text",
         {QStringLiteral("Text an der markierten Position in die Karte einfügen"), QString(), kF1},
         "Tx",
         27},
        {"Gruppe",
         {QStringLiteral("Die markierten Einträge können einer Linie / Fläche zugeordnet oder gruppiert werden."),
          QString(), kF1},
         "Gr",
         150},
        {"gleich",
         {QStringLiteral("vertikalen Abstand ausgleichen "),
          QStringLiteral("zwischen oberstem und unterstem markierten Eintrag "), kF1},
         "gl",
         155},
    };
    for (const auto& c : cases) {
        frmMDI->HelpContextID = 0;
        moveOver(QString::fromLatin1(c.key));
        EXPECT_EQ(panels(), c.panels) << c.key;
        EXPECT_EQ(status().Tag, QString::fromUtf8(c.code)) << c.key;
        EXPECT_EQ(frmMDI->HelpContextID, c.help) << c.key;
    }
    // The table button takes panel 1 as its tooltip.
    EXPECT_EQ(bar().Buttons(QStringLiteral("Tbl")).ToolTipText(), QStringLiteral("Tabelle der Karteneinträge    einblenden"));
}

TEST(ToolbarHints, OneCodeIsWrittenOnce)
{
    normalLayout(3);
    // Many moves over one button write once.
    moveOver(QStringLiteral("Fl"));
    setPanels(QStringLiteral("anders"));
    moveOver(QStringLiteral("Fl"));
    moveOver(QStringLiteral("Fl"));
    EXPECT_EQ(panels(), QStringList(3, QStringLiteral("anders")));

    // "rechts" and "unmark" share their code: the first hint stays.
    moveOver(QStringLiteral("rechts"));
    const QStringList rechts = panels();
    EXPECT_EQ(rechts[0], QStringLiteral("markierte Einträge rechtsbündig ausrichten "));
    moveOver(QStringLiteral("unmark"));
    EXPECT_EQ(panels(), rechts);
    EXPECT_EQ(status().Tag, QStringLiteral("re"));

    // A key without a row empties the panels and keeps the code; moving
    // back writes nothing.
    moveOver(QStringLiteral("Fl"));
    ASSERT_EQ(bar().Buttons(6).Style(), ui::ToolbarButton::tbrSeparator);
    moveTo(6);
    EXPECT_EQ(panels(), QStringList(3, QString()));
    EXPECT_EQ(status().Tag, QStringLiteral("Fl"));
    moveOver(QStringLiteral("Fl"));
    EXPECT_EQ(panels(), QStringList(3, QString()));

    // "Scale" leaves panel 3 as it was.
    status().setPanelText(3, QStringLiteral("drei"));
    moveOver(QStringLiteral("Scale"));
    EXPECT_EQ(panels(), (QStringList{QStringLiteral(" Maßstab bearbeiten"), QString(), QStringLiteral("drei")}));
}

TEST(ToolbarHints, PanelFourIsHiddenOnEveryMove)
{
    normalLayout();
    moveOver(QStringLiteral("Fl"));
    status().setPanelVisible(4, true);
    moveOver(QStringLiteral("Fl"));
    EXPECT_FALSE(status().panelVisible(4));
}

TEST(ToolbarHints, WithoutAMap)
{
    frmMDI->show();
    QApplication::processEvents();
    mainwindow::Set_Toolbar(false, 0);
    bar().sync();
    // "Map": its hint, topic 35 and the tooltip 60.
    moveOver(QStringLiteral("Map"));
    EXPECT_EQ(panels(), (QStringList{QStringLiteral("Karte laden "), QString(), kF1}));
    EXPECT_EQ(frmMDI->HelpContextID, 35);
    EXPECT_EQ(bar().Buttons(QStringLiteral("Map")).ToolTipText(), QStringLiteral("Karte laden "));

    // "vor" writes only its code and topic.
    ui::ToolbarButton& b = bar().Buttons(3);
    b.setKey(QStringLiteral("vor"));
    b.setVisible(true);
    setPanels(QStringLiteral("bleibt"));
    moveTo(3);
    EXPECT_EQ(panels(), QStringList(3, QStringLiteral("bleibt")));
    EXPECT_EQ(status().Tag, QStringLiteral("vr"));
    EXPECT_EQ(frmMDI->HelpContextID, 170);

    // "Tbl" writes nothing at all, not even its code.
    ui::ToolbarButton& table = bar().Buttons(QStringLiteral("Tbl"));
    table.setVisible(true);
    moveOver(QStringLiteral("Tbl"));
    EXPECT_EQ(panels(), QStringList(3, QStringLiteral("bleibt")));
    EXPECT_EQ(status().Tag, QStringLiteral("vr"));

    // With a map the "Map" button gets the tooltip 61.
    frmMDI->Karte = true;
    status().Tag.clear();
    moveOver(QStringLiteral("Map"));
    EXPECT_EQ(bar().Buttons(QStringLiteral("Map")).ToolTipText(), QStringLiteral("Karte aktualisieren "));
    EXPECT_EQ(frmMDI->HelpContextID, 37);
    frmMDI->Karte = false;
}

TEST(ToolbarHints, TagsAndRowsChooseTheHint)
{
    openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("Amsel"), 50, 50)});
    mainwindow::Set_Toolbar(true, 1);
    bar().sync();
    QApplication::processEvents();
    // "Akt" with its tag "Akt": the fixed texts.
    moveOver(QStringLiteral("Akt"));
    EXPECT_EQ(panels(), (QStringList{QStringLiteral("aktuellen Karteneintrag de-aktivieren (in den Ruhezustand versetzen)"),
                                     QStringLiteral("Hinweis: de-aktivierte Objekte können nicht bearbeitet werden"),
                                     QString()}));
    // A tag of neither value: no row, the panels are emptied.
    bar().Buttons(QStringLiteral("Vis")).setTag(QStringLiteral("x"));
    moveOver(QStringLiteral("Vis"));
    EXPECT_EQ(panels(), QStringList(3, QString()));
    EXPECT_EQ(status().Tag, QStringLiteral("Akt"));
    // "Rahmen": string 1040 alone in panel 1.
    moveOver(QStringLiteral("Rahmen"));
    EXPECT_EQ(panels(), (QStringList{QStringLiteral("Rahmen um den aktuellen Karteneintrag"),
                                     QStringLiteral("Rahmenbreite und Farbe festlegen"), QString()}));
    // "back": two blanks before "hinten".
    moveOver(QStringLiteral("back"));
    EXPECT_EQ(status().panelText(1),
              QStringLiteral("linke Maustaste: aktuellen Eintrag um eine Ebene nach  hinten verschieben"));
    EXPECT_EQ(frmMDI->HelpContextID, 170);
    // "Schrift" by the text box: hidden here.
    moveOver(QStringLiteral("Schrift"));
    EXPECT_EQ(status().panelText(1), QStringLiteral("Schriftart für den nächsten Texteintrag auswählen"));
}
