// The colour window: the palette's hit test, choosing the colour kind and
// the frame switch, carrying colours and frames into entries by their kind,
// the waypoint-import mode, and palette editing with its shutdown question.
#include "common/StyleFields.h"
#include "document/EntryDatabase.h"
#include "entries/Activation.h"
#include "entries/ColourWindow.h"
#include "entries/EntryAttributes.h"
#include "entries/FillWindow.h"
#include "entries/Palette.h"
#include "exchange/frmWpImport.h"
#include "gridsquares/frmRaster.h"
#include "mapview/RedrawFixture.h"
#include "mapview/TextBox.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/ColourControls.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/MenuItem.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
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

Row entry(const QString& id, const QString& eintrag, int vg, int hg, int ra, int typ, int xline = 0, int yline = 0)
{
    return {id, eintrag, QStringLiteral("Arial"), 10, vg, hg, ra, 100, 100, xline, yline, typ};
}

// One column of every row, in record order (row 1 the header).
QStringList column(const char* name)
{
    return rowsInFile(entryDbPath(), (QByteArray("\"") + name + "\"").constData());
}

// The centre of palette field i, in twips inside the frame.
QPointF fieldCentre(int i)
{
    return QRectF(common::paletteFieldTwips(i)).center();
}

forms::frmFarb& openOn(const QString& bookmark)
{
    makeCurrent(bookmark);
    forms::frmFarb& f = *::frmFarb;
    f.show();
    return f;
}

void press(forms::frmFarb& f, int field, int shift = 0)
{
    const QPointF at = fieldCentre(field);
    f.Frame2_MouseDown(1, shift, at.x(), at.y());
}

}  // namespace

TEST(ColourWindow, PaletteHitTestInTwips)
{
    const struct {
        double x, y;
        int field;
    } cases[] = {{519, 300, 0}, {520, 300, 1}, {919, 300, 1}, {920, 300, 2}, {1320, 300, 3},
                 {519, 1159, 8}, {519, 1160, 12}, {1400, 1500, 15}, {100, 579, 0}, {100, 580, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(common::paletteField(c.x, c.y), c.field) << c.x << "," << c.y;
}

TEST(ColourWindow, FirstPaletteClickSetsTheForegroundOfAFigure)
{
    openMap({header(), entry(QStringLiteral("Figur1"), QStringLiteral("Teich"), 0, 15, 100, 21)});
    entries::setStandardPalette();
    forms::frmFarb& f = openOn(QStringLiteral("2"));
    EXPECT_TRUE(f.btnVG->Tag.isEmpty());
    press(f, 4);
    EXPECT_EQ(f.btnVG->Tag, QStringLiteral("1"));
    EXPECT_EQ(f.VG, 4);
    EXPECT_EQ(entries::nFarbeVG, 4);
    EXPECT_EQ(f.btnVG->BackColor(), entries::arrPalette(4));
    EXPECT_EQ(column("VG").at(1), QStringLiteral("4"));
    // The background kind writes HG.
    f.btnHG_Click();
    press(f, 9);
    EXPECT_EQ(column("HG").at(1), QStringLiteral("9"));
    EXPECT_EQ(column("VG").at(1), QStringLiteral("4"));
}

TEST(ColourWindow, ShiftClickSwitchesTheFrameOnceFromForegroundTwiceFromFrame)
{
    openMap({header(), entry(QStringLiteral("Figur1"), QStringLiteral("Teich"), 0, 15, -203, 21)});
    entries::setStandardPalette();
    // The design caption of the frame label.
    EXPECT_EQ(forms::frmFarb().lblRA->text(), QStringLiteral("Rahmen"));

    forms::frmFarb& f = openOn(QStringLiteral("2"));
    EXPECT_EQ(f.lblRA->text(), QStringLiteral("o. Rahmen"));
    f.btnVG_Click();
    press(f, 7, 1);  // frame kind chosen, frame switched on once
    EXPECT_EQ(f.btnRA->Tag, QStringLiteral("1"));
    EXPECT_EQ(f.lblRA->text(), QStringLiteral("mit Rahmen"));
    EXPECT_EQ(column("RA").at(1), QStringLiteral("207"));

    press(f, 12, 1);  // frame kind already chosen: switched off and on again
    EXPECT_EQ(f.lblRA->text(), QStringLiteral("mit Rahmen"));
    EXPECT_EQ(column("RA").at(1), QStringLiteral("212"));

    // A click on the frame button while the frame kind is chosen switches it off.
    f.btnRA_Click();
    EXPECT_EQ(f.lblRA->text(), QStringLiteral("o. Rahmen"));
    EXPECT_EQ(column("RA").at(1), QStringLiteral("-212"));
}

TEST(ColourWindow, ChangeRahmenRewritesTheColourDigitsAndTheSign)
{
    openMap({header(), entry(QStringLiteral("Text1"), QStringLiteral("a"), 0, 15, 1203, 1),
             entry(QStringLiteral("Text2"), QStringLiteral("b"), 0, 15, 0, 1)});
    forms::frmFarb& f = openOn(QStringLiteral("2"));
    const struct {
        const char* bookmark;
        short colour, n;
        const char* stored;
    } cases[] = {{"2", 7, -1, "-1207"}, {"2", 15, 1, "1215"}, {"3", 0, -1, "0"}, {"3", 3, 1, "3"}};
    for (const auto& c : cases) {
        makeCurrent(QString::fromLatin1(c.bookmark));
        f.RA = c.colour;
        short n = c.n;
        f.Change_Rahmen(n);
        EXPECT_EQ(column("RA").at(QString::fromLatin1(c.bookmark).toInt() - 1), QString::fromLatin1(c.stored))
            << c.bookmark << " " << c.colour;
    }
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST(ColourWindow, CaptionsNameTheEntryByKind)
{
    for (const char* name : {"Linie3", "Flaeche2", "Linie2", "Flaeche4"})
        nextMapSql << pointTableSql(QString::fromLatin1(name), {QPoint(20, 20), QPoint(120, 60), QPoint(220, 30)});
    openMap({header(), entry(QStringLiteral("Linie3 - P1011L005B002"), QStringLiteral("Hecke"), 0, 15, 100, 4, 2),
             entry(QStringLiteral("Flaeche2"), QStringLiteral("Wiese"), 0, 15, 100, 40, 2),
             entry(QString(QChar(31)) + QStringLiteral("Plan1"), QStringLiteral("A1"), 0, 15, 100, 16),
             entry(QStringLiteral("Plan"), QStringLiteral("x"), 0, 15, 100, 17),
             entry(QStringLiteral("Masstab"), QStringLiteral("100 m"), 0, 15, 100, 11),
             entry(QStringLiteral("Linie2"), QStringLiteral("Waldweg"), 0, 15, 100, 4, 2),
             entry(QStringLiteral("-Flaeche4"), QStringLiteral("Acker"), 0, 15, 100, -40, 2),
             entry(QStringLiteral("Text1"), QStringLiteral("Eisvogel"), 0, 15, 100, 1),
             entry(QStringLiteral("Figur1"), QStringLiteral("Teich"), 0, 15, 100, 21)});
    forms::frmFarb& f = openOn(QStringLiteral("2"));
    const struct {
        const char* bookmark;
        QString caption;
    } cases[] = {{"2", QStringLiteral("Farbe für Linie3 - Hecke")},
                 {"3", QStringLiteral("Farbe für Fläche: Wiese")},
                 {"4", QStringLiteral(" Farbe: Planquadrat A1")},
                 {"5", QStringLiteral(" Farbe: Beschriftung der Planquadrate")},
                 {"6", QStringLiteral(" Farbe für: Kein Objekt ausgewählt")},
                 {"7", QStringLiteral("Farbe für Linie: Waldweg")},
                 {"8", QStringLiteral("Farbe für Fläche: Acker")},
                 // No longer active (the box and the frame hidden by a click beside).
                 {"9", QStringLiteral(" Farbe für: Kein Objekt ausgewählt")},
                 {"10", QStringLiteral(" Farbe für: Kein Objekt ausgewählt")}};
    for (const auto& c : cases) {
        makeCurrent(QString::fromLatin1(c.bookmark));
        // The lines and areas are the active entry.
        Map->PolyAkt = true;
        f.frmFarb_Caption();
        EXPECT_EQ(f.windowTitle(), c.caption) << c.bookmark;
    }
    // A click beside: the line is no longer active.
    makeCurrent(QStringLiteral("7"));
    Map->PolyAkt = false;
    f.frmFarb_Caption();
    EXPECT_EQ(f.windowTitle(), QStringLiteral(" Farbe für: Kein Objekt ausgewählt"));
}

TEST(ColourWindow, WholeGridStopsAtTheLabelRowAndMarkedEntriesAreNotWritten)
{
    const QString plan = QString(QChar(31)) + QStringLiteral("Plan");
    openMap({header(), entry(plan + QStringLiteral("0"), QStringLiteral("A0"), 0, 15, 100, 16),
             entry(plan + QStringLiteral("1"), QStringLiteral("A1"), 0, 15, 100, 16),
             entry(plan + QStringLiteral("2"), QStringLiteral("A2"), 0, 15, 100, 116),
             entry(plan + QStringLiteral("3"), QStringLiteral("A3"), 0, 15, 100, 216),
             entry(QStringLiteral("Plan"), QStringLiteral("Beschriftung"), 0, 15, 100, 17),
             entry(plan + QStringLiteral("4"), QStringLiteral("A4"), 0, 15, 100, 16),
             entry(QStringLiteral("Figur1"), QStringLiteral("Teich"), 0, 15, 100, 121)});
    ::frmRaster->btnFarbe->Tag = QStringLiteral("cg");
    forms::frmFarb& f = openOn(QStringLiteral("3"));
    f.btnVG_Click();
    press(f, 5);
    EXPECT_EQ(column("VG"), QStringList({QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("5"),
                                         QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("0"),
                                         QStringLiteral("0"), QStringLiteral("0")}));
    EXPECT_TRUE(::frmRaster->btnFarbe->Tag.isEmpty());

    // An active marked square or marked figure is not written.
    for (const char* bookmark : {"4", "8"}) {
        makeCurrent(QString::fromLatin1(bookmark));
        press(f, 9);
    }
    EXPECT_EQ(column("VG").at(3), QStringLiteral("5"));
    EXPECT_EQ(column("VG").at(7), QStringLiteral("0"));
}

TEST(ColourWindow, PictureWithoutFrameModeShowsMessage23AndWritesNothing)
{
    QImage picture(40, 30, QImage::Format_RGB888);
    picture.fill(Qt::blue);
    const QString dir = testenv::tempDir();
    picture.save(dir + QStringLiteral("/Teich.bmp"));
    nextMapFolder = dir;
    forms::Map& map = openMap({header(), entry(QStringLiteral("Bild1"), QStringLiteral("Teich.bmp"), 0, 15, 100, 5)});
    const QStringList before = rowsInFile(entryDbPath());
    forms::frmFarb& f = openOn(QStringLiteral("2"));
    map.imgBild->show();
    f.btnVG_Click();
    testenv::host().answerMessage(ui::vbOK);
    press(f, 3);
    const auto* shown = testenv::host().lastMessage();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->title, QStringLiteral("Farbe ändern"));
    EXPECT_EQ(shown->text, vb::LoadResString(23) + QStringLiteral("Teich.bmp"));
    EXPECT_TRUE(shown->text.startsWith(QStringLiteral(" Die Farbe eines Bildeintrags kann mit einem Malprogramm,\n")));
    EXPECT_EQ(rowsInFile(entryDbPath()), before);
}

TEST(ColourWindow, WaypointImportModeChangesOnlyTheImportLabels)
{
    openMap({header(), entry(QStringLiteral("Figur1"), QStringLiteral("Teich"), 0, 15, 100, 21)});
    entries::setStandardPalette();
    const QStringList before = rowsInFile(entryDbPath());
    ::frmWpImport->show();
    forms::frmFarb& f = openOn(QStringLiteral("2"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Farbe: Importierte Wegpunkte"));
    f.btnHG_Click();
    press(f, 14);
    EXPECT_EQ(::frmWpImport->lblHG->property("Tag").toString(), QStringLiteral("14"));
    EXPECT_EQ(gdi::fromQRgb(::frmWpImport->lblHG->palette().color(QPalette::Window).rgb()), entries::arrPalette(14));
    EXPECT_EQ(f.btnHG->BackColor(), entries::arrPalette(14));
    EXPECT_EQ(rowsInFile(entryDbPath()), before);
}

TEST(ColourWindow, OpeningOnAScaleBarKeepsTheChosenColours)
{
    openMap({header(), entry(QStringLiteral("Masstab"), QStringLiteral("100 m"), 2, 3, 100, 11)});
    entries::nFarbeVG = 6;
    entries::nFarbeHG = 9;
    forms::frmFarb& f = openOn(QStringLiteral("2"));
    EXPECT_EQ(f.VG, 6);
    EXPECT_EQ(f.HG, 9);
}

TEST(ColourWindow, GrundfarbenSetsTheStandardPalette)
{
    openMap({header()});
    entries::arrPalette(3) = 0x112233;
    forms::frmFarb& f = *::frmFarb;
    f.cmdStandart_Click();
    EXPECT_EQ(entries::arrPalette(3), 0x808000);
    EXPECT_EQ(f.Label1->text(), vb::LoadResString(54));
    EXPECT_FALSE(entries::bPaletteEdit);
}

TEST(ColourWindow, PaletteEditingChangesAFieldSavesAndAsksAtShutdown)
{
    forms::Map& map = openMap({header(), {QStringLiteral("Text1"), QStringLiteral("Amsel"), QStringLiteral("Arial"),
                                          10, 0, 6, 100, 50, 50, 0, 0, 1}});
    entries::setStandardPalette();
    forms::frmFarb& f = openOn(QStringLiteral("2"));
    f.btnPalette_Click();
    EXPECT_TRUE(f.paletteEditing());
    EXPECT_EQ(f.widthTwips(), 6470);
    EXPECT_TRUE(f.btnVG->isHidden());
    EXPECT_FALSE(f.btnPalette->isEnabled());

    // Cancel in the colour dialog changes nothing.
    testenv::host().cancelColor();
    press(f, 6);
    EXPECT_EQ(entries::arrPalette(6), 0x008080);
    EXPECT_FALSE(entries::bPaletteEdit);
    EXPECT_EQ(f.widthTwips(), 6350);
    EXPECT_TRUE(f.paletteEditing());

    // The window stays where it is; the chooser starts at the field's own colour.
    const QPoint placed = f.pos();
    testenv::host().reset();
    testenv::host().answerColor(0x2040F0);
    press(f, 6);
    EXPECT_EQ(entries::arrPalette(6), 0x2040F0);
    EXPECT_EQ(f.fieldColour(6), 0x2040F0);
    EXPECT_EQ(f.Label1->text(), vb::LoadResString(54));
    EXPECT_TRUE(entries::bPaletteEdit);
    EXPECT_EQ(f.pos(), placed);
    const auto chooser = testenv::host().shown(ui::TestUiHost::Kind::Color);
    ASSERT_EQ(chooser.size(), 1);
    EXPECT_EQ(chooser.first().detail, QString::number(0x008080));
    // The entry whose background is index 6 shows the new colour at once, with no redraw of its own.
    const QImage drawn = map.surface().screenImage();
    bool found = false;
    for (int y = 40; y < 80 && !found; ++y)
        for (int x = 40; x < 120 && !found; ++x)
            found = drawn.pixelColor(x, y) == QColor(0xF0, 0x40, 0x20);
    EXPECT_TRUE(found);

    // "Übernehmen" writes the palette file and leaves palette editing.
    f.cmdTake_Click();
    EXPECT_FALSE(entries::bPaletteEdit);
    EXPECT_EQ(f.widthTwips(), 3720);
    EXPECT_FALSE(f.paletteEditing());
    EXPECT_FALSE(f.btnVG->isHidden());
    const QStringList lines = vb::readTextLines(vb::inProgramFolder(QStringLiteral("MAP-Farb")));
    ASSERT_GE(lines.size(), 7);
    EXPECT_EQ(lines.at(6).trimmed(), QString::number(0x2040F0));
}

TEST(ColourWindow, ShutdownAsksOnlyAfterAChangeNotAfterGrundfarben)
{
    openMap({header()});
    // The map window's own closing questions are not asked here.
    frmMDI->Karte = false;
    forms::frmFarb& f = *::frmFarb;
    f.show();
    f.cmdStandart_Click();
    int cancel = 0;
    frmMDI->MDIForm_QueryUnload(cancel, 0);
    EXPECT_FALSE(testenv::host().messages().contains(vb::LoadResString(435)));

    ::frmFarb->show();
    ::frmFarb->btnPalette_Click();
    ::frmFarb->Frame2->select(2);
    testenv::host().answerColor(0x010203);
    entries::Palette_Farbe_Aendern();
    ASSERT_TRUE(entries::bPaletteEdit);
    testenv::host().answerMessage(ui::vbNo);
    frmMDI->MDIForm_QueryUnload(cancel, 0);
    const auto* shown = testenv::host().lastMessage();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text, QStringLiteral("Geänderte Farbpalette abspeichern?"));
    EXPECT_EQ(shown->title, QStringLiteral("Farbpalette"));
    EXPECT_EQ(shown->style, ui::vbYesNo + ui::vbDefaultButton2 + ui::vbQuestion);
    EXPECT_FALSE(::frmFarb.loaded());
}

TEST(ColourWindow, NoMarkedFieldGivesTheHint)
{
    openMap({header()});
    forms::frmFarb& f = *::frmFarb;
    f.btnPalette_Click();
    f.Frame2->clearSelection();
    testenv::host().answerMessage(ui::vbOK);
    entries::Palette_Farbe_Aendern();
    const auto* shown = testenv::host().lastMessage();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->title, QStringLiteral("Aktuelle Farbe in der Farbpalette ändern"));
    EXPECT_EQ(shown->text, QStringLiteral("Keine Farbe ausgewählt.\n\nBitte wählen Sie in der Farbpalette \nbzw. im "
                                          "rechten Farbfeld\neine Farbe aus,\ndie Sie ändern möchten.\n\nMauszeiger "
                                          "auf eine Farbe\nder Farbpalette setzen\n und linke Maustaste drücken."));
    EXPECT_FALSE(entries::bPaletteEdit);
}

TEST(ColourWindow, TextInPlaceIsChangedAndANewTextOnlyTakesTheColoursInItsBox)
{
    forms::Map& map = openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("Amsel"), 100, 100, 1)});
    entries::setStandardPalette();
    forms::frmFarb& f = openOn(QStringLiteral("2"));
    map.Text2->show();
    map.Text2->Tag = QStringLiteral("Old");
    f.btnVG_Click();
    press(f, 12);
    EXPECT_EQ(map.Text2->Tag, QStringLiteral("Change"));
    EXPECT_EQ(column("VG").at(1), QStringLiteral("12"));
    EXPECT_EQ(map.Text2->palette().color(QPalette::Text), QColor(255, 0, 0));

    // A text still being typed: its box shows the colour, no row changes.
    map.Text2->Tag = QStringLiteral("Neu");
    const QStringList before = rowsInFile(entryDbPath());
    f.btnHG_Click();
    press(f, 14);
    EXPECT_EQ(map.Text2->palette().color(QPalette::Base), QColor(255, 255, 0));
    EXPECT_EQ(f.HG, 14);
    EXPECT_EQ(rowsInFile(entryDbPath()), before);
    f.frmFarb_Caption();
    EXPECT_TRUE(f.windowTitle().startsWith(QStringLiteral(" Farbe für: Text ")));
}

// The caption names the entry the colours are for: the window is wide
// enough to show it, and back to its layout's width for a short one.
TEST(ColourWindow, TheWindowIsWideEnoughForItsCaption)
{
    forms::Map& map = openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("Amsel"), 100, 100, 1)});
    forms::frmFarb& f = openOn(QStringLiteral("2"));
    const int layoutWidth = forms::frmFarb::kDesignWidthTwips / common::kStyleTwips;
    // The text is not being edited: the window names no entry, wide enough for that.
    EXPECT_EQ(f.windowTitle(), QStringLiteral(" Farbe für: Kein Objekt ausgewählt"));
    EXPECT_EQ(f.width(), std::max(layoutWidth, ui::titleWidth(&f)));
    map.Text2->show();
    map.Text2->Tag = QStringLiteral("Neu");
    mapview::setBoxText(map.Text2, QStringLiteral("Am Mühlbach entlang zur Waldhütte"));
    f.frmFarb_Caption();
    ASSERT_EQ(f.windowTitle(), QStringLiteral(" Farbe für: Text Am Mühlbach entlang zur Waldhütte"));
    EXPECT_GT(ui::titleWidth(&f), layoutWidth);
    EXPECT_GE(f.width(), ui::titleWidth(&f));
    // The window manager writes the caption in the desktop's font, bold, not
    // in the small font of the window's controls.
    QFont desktop = QApplication::font();
    desktop.setBold(true);
    EXPECT_GT(f.width(), QFontMetrics(desktop).horizontalAdvance(f.windowTitle()));
    EXPECT_EQ(f.minimumWidth(), f.maximumWidth());
    // The wider window shows no controls of palette editing.
    for (QWidget* control : {static_cast<QWidget*>(f.Label1), static_cast<QWidget*>(f.cmdStandart),
                             static_cast<QWidget*>(f.cmdTake), static_cast<QWidget*>(f.cmdPaletteClose)})
        EXPECT_TRUE(control->isHidden()) << control->objectName().toStdString();

    // Palette editing widens it further and shows them; closing the palette
    // gives the layout's width back for the short caption.
    f.btnPalette_Click();
    EXPECT_EQ(f.width(), std::max(f.widthTwips() / common::kStyleTwips, ui::titleWidth(&f)));
    EXPECT_FALSE(f.cmdStandart->isHidden());
    EXPECT_FALSE(f.cmdPaletteClose->isHidden());
    f.cmdPaletteClose_Click();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Farbe"));
    EXPECT_EQ(f.width(), layoutWidth);
    EXPECT_TRUE(f.cmdStandart->isHidden());
}

TEST(ColourWindow, AreaInVertexEditingWithEqualColoursAndANegativePattern)
{
    nextMapSql << pointTableSql(QStringLiteral("Flaeche1"), {QPoint(20, 20), QPoint(220, 60), QPoint(120, 200)});
    forms::Map& map = openMap({header(), entry(QStringLiteral("Flaeche1"), QStringLiteral("Wiese"), 3, 0, 100, 40, 2, -3)});
    entries::setStandardPalette();
    forms::frmFarb& f = openOn(QStringLiteral("2"));
    map.PolyAkt = true;
    f.btnVG_Click();
    press(f, 0);  // the foreground equals the background 0
    EXPECT_EQ(column("Yline").at(1), QStringLiteral("-1"));
    EXPECT_EQ(column("VG").at(1), QStringLiteral("15"));
    EXPECT_EQ(column("HG").at(1), QStringLiteral("0"));
}

// A line made active by a press: its frame button shows its own frame colour,
// a palette click shows the new colour on the screen at once, and each click
// writes the other colour as the line has it, though the activation's
// redraw walked on to a row with other colours.
TEST(ColourWindow, ALinesColoursAreItsOwnAndShownAtOnce)
{
    nextMapSql << pointTableSql(QStringLiteral("Linie1"), {QPoint(20, 100), QPoint(300, 100)})
               << pointTableSql(QStringLiteral("Flaeche2"), {QPoint(100, 300), QPoint(200, 300), QPoint(150, 400)});
    forms::Map& map = openMap({header(), entry(QStringLiteral("Linie1"), QStringLiteral("Bach"), 2, 15, 214, 4, 3, 1),
                               entry(QStringLiteral("Flaeche2"), QStringLiteral("Wiese"), 9, 11, 305, 4, 1, 1)});
    entries::setStandardPalette();
    mapview::Redraw_Map();
    // Made active as a press on it does.
    frmMDI->mdiArea->setActiveSubWindow(mapfixture::frameOf(map));
    QCoreApplication::processEvents();
    makeCurrent(QStringLiteral("2"));
    entries::Activate_Rect();
    ASSERT_EQ(doc::rsMapData.Fields("ID").Value().toString(), QStringLiteral("Linie1"));
    QCoreApplication::processEvents();
    // What the screen shows of the map window, from the main window's backing store.
    const auto shown = [&map](int x, int y) {
        QCoreApplication::processEvents();
        const QPoint p = map.mapTo(frmMDI.get(), QPoint(x, y));
        return frmMDI->screen()->grabWindow(frmMDI->winId(), p.x(), p.y(), 1, 1).toImage().pixel(0, 0) | 0xff000000u;
    };
    const auto colours = [] { return column("VG").at(1) + u'|' + column("HG").at(1) + u'|' + column("RA").at(1); };
    const QRgb green = QColor(gdi::toQColor(entries::arrPalette(2))).rgb() | 0xff000000u;
    ASSERT_EQ(shown(150, 100), green);

    forms::frmFarb& f = *::frmFarb;
    f.show();
    EXPECT_EQ(f.btnRA->BackColor(), entries::arrPalette(14));
    EXPECT_EQ(f.btnVG->BackColor(), entries::arrPalette(2));
    f.btnVG_Click();
    press(f, 12);
    EXPECT_EQ(colours(), QStringLiteral("12|15|214"));
    EXPECT_EQ(shown(150, 100), QColor(gdi::toQColor(entries::arrPalette(12))).rgb() | 0xff000000u);
    // A redraw between two clicks, then the frame colour.
    mapview::Redraw_Map();
    f.btnRA_Click();
    press(f, 1);
    EXPECT_EQ(colours(), QStringLiteral("12|15|201"));
    mapview::Redraw_Map();
    f.btnHG_Click();
    press(f, 7);
    EXPECT_EQ(colours(), QStringLiteral("12|7|201"));
    // The area after it kept its own.
    EXPECT_EQ(column("VG").at(2) + u'|' + column("HG").at(2) + u'|' + column("RA").at(2), QStringLiteral("9|11|305"));
    ::frmFarb.unload();
}

TEST(ColourWindow, SavingThePaletteLoadsTheColourWindowOutOfPaletteEditing)
{
    openMap({header()});
    ASSERT_FALSE(::frmFarb.loaded());
    entries::bPaletteEdit = true;
    ASSERT_TRUE(entries::Save_MapFarb());
    ASSERT_TRUE(::frmFarb.loaded());
    EXPECT_EQ(::frmFarb->widthTwips(), 3700);
    EXPECT_FALSE(::frmFarb->paletteEditing());
    EXPECT_FALSE(entries::bPaletteEdit);
}

// A palette field changed while the fill window is open: its samples show
// the new colour at once, like the map, and keep the colours of other fields.
TEST(ColourWindow, PaletteChangeRecoloursTheOpenFillWindow)
{
    Row figure = entry(QStringLiteral("Figur1"), QStringLiteral("Probefläche"), 9, 15, 1206, 21, 40, 30);
    figure[2] = QStringLiteral("F 6");
    forms::Map& map = openMap({header(), figure});
    entries::setStandardPalette();
    map.Lesezeichen = QStringLiteral("2");
    doc::rsMapData.setBookmark(QStringLiteral("2"));
    frmFill->show();
    ASSERT_TRUE(frmMDI->Fillfrm());
    const gdi::VbColor back = frmFill->Shape[7]->BackColor();
    ASSERT_EQ(frmFill->Shape[7]->FillColor(), gdi::VbColor(entries::arrPalette(9)));
    ASSERT_NE(back, gdi::VbColor(entries::arrPalette(9)));

    forms::frmFarb& f = openOn(QStringLiteral("2"));
    f.btnPalette_Click();
    testenv::host().answerColor(0x2040F0);
    press(f, 9);
    ASSERT_EQ(entries::arrPalette(9), 0x2040F0);
    for (ui::ColourSwatch* sample : frmFill->Shape) {
        EXPECT_EQ(sample->FillColor(), gdi::VbColor(0x2040F0));
        EXPECT_EQ(sample->BackColor(), back);
    }
    frmFill.unload();
}

// The colour window open while another text is chosen (as the table's row
// chooses it): its caption names the new entry, whose colours its swatches
// now change.
TEST(ColourWindow, ChoosingAnotherEntryRenamesTheWindow)
{
    openMap({header(), entry(QStringLiteral("Text"), QStringLiteral("Eisvogel"), 0, 15, -1100, 0),
             entry(QStringLiteral("Text"), QStringLiteral("Bussard"), 0, 15, -1100, 0)});
    makeCurrent(QStringLiteral("2"));
    entries::Activate_Rect();
    forms::frmFarb& f = *::frmFarb;
    f.show();
    f.frmFarb_Caption();
    ASSERT_EQ(f.windowTitle(), QStringLiteral(" Farbe für Text: Eisvogel"));
    makeCurrent(QStringLiteral("3"));
    entries::Activate_Rect();
    EXPECT_EQ(f.windowTitle(), QStringLiteral(" Farbe für Text: Bussard"));
    ::frmFarb.unload();
}

// A colour takes no undo copy of its own: after it, "Rückgängig" of the
// command before would take the colour back too, so it is no longer offered.
// A click on the colour the entry has already changes nothing and keeps it.
TEST(ColourWindow, AColourChangedEndsTheUndoOfTheCommandBefore)
{
    nextMapSql << pointTableSql(QStringLiteral("Linie1"), {QPoint(20, 100), QPoint(300, 100)});
    forms::Map& map = openMap({header(), entry(QStringLiteral("Linie1"), QStringLiteral("Bach"), 2, 15, 214, 4, 3, 1)});
    entries::setStandardPalette();
    frmMDI->mdiArea->setActiveSubWindow(mapfixture::frameOf(map));
    QCoreApplication::processEvents();
    makeCurrent(QStringLiteral("2"));
    entries::Activate_Rect();
    doc::Close_Tabelle(0);
    doc::Open_Tabelle(1);
    makeCurrent(QStringLiteral("2"));
    doc::offerUndo(QStringLiteral("Verschieben"));
    ASSERT_TRUE(frmMDI->mnuReset->Enabled());
    forms::frmFarb& f = *::frmFarb;
    f.show();
    f.btnVG_Click();
    press(f, 2);
    ASSERT_EQ(column("VG").at(1), QStringLiteral("2"));
    EXPECT_TRUE(frmMDI->mnuReset->Enabled()) << "the same colour changed nothing";
    f.btnVG_Click();
    press(f, 12);
    ASSERT_EQ(column("VG").at(1), QStringLiteral("12"));
    EXPECT_FALSE(frmMDI->mnuReset->Enabled());
    EXPECT_EQ(frmMDI->mnuReset->Caption(), QStringLiteral("Rückgängig"));
    ::frmFarb.unload();
}
