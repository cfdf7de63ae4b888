// Editing the example map with its demo tables, through the real commands
// and windows: activating a text or a line, marking, the font window and its
// symbol chooser, the property transfer, the toolbar at the left. Each test
// checks what the user then sees; when VK_SHOT_DIR names a folder
// (scripts/screenshots) it also writes the scene as docs/ shows it, with the
// map and the program folder under the neutral home of VK_SHOT_HOME.

#include "document/LoadTableFixture.h"
#include "document/MapOpening.h"
#include "entries/Activation.h"
#include "exchange/DataLinks.h"
#include "exchange/NotePad.h"
#include "exchange/NoteText.h"
#include "entries/FigureWindows.h"
#include "entries/FillWindow.h"
#include "entries/FontCode.h"
#include "entries/LineAreaWindows.h"
#include "entries/LineStyleWindow.h"
#include "entries/LinesAreas.h"
#include "entries/PropertyWindows.h"
#include "entries/FontWindow.h"
#include "entries/WidthWindow.h"
#include "mapview/Redraw.h"
#include "entries/PropTransfer.h"
#include "entries/SymbolWindow.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/PopupMenus.h"
#include "mainwindow/ToolbarActions.h"
#include "common/ProgramIcon.h"
#include "mainwindow/frmMapStart.h"
#include "mainwindow/frmOptions.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/ControlDrag.h"
#include "mapview/MapFixture.h"
#include "mapview/TextBox.h"
#include "mapview/Zoom.h"
#include "platform/gdi/SurfaceTypes.h"
#include "platform/runtime/Screen.h"
#include "platform/ui/Application.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/TestUiHost.h"
#include "platform/ui/Toolbar.h"

#include "support/ExampleFiles.h"

#include <QApplication>
#include <QComboBox>
#include <functional>
#include <QIcon>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTranslator>
#include <gtest/gtest.h>

#include <QCursor>

using namespace fixture;

namespace {

const QString kExamples = testenv::examplesFolder();

// Writes a picture when scripts/screenshots asks for them.
void savePicture(const QImage& picture, const char* name)
{
    const QString dir = qEnvironmentVariable("VK_SHOT_DIR");
    if (!dir.isEmpty()) {
        EXPECT_TRUE(picture.save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"))) << name;
    }
}

// The main window as drawn, with the given top-level windows over it at
// their places.
QImage mainWithWindows(std::initializer_list<QWidget*> windows = {})
{
    QCoreApplication::processEvents();
    QImage shot = frmMDI->grab().toImage();
    QPainter painter(&shot);
    const QPoint origin = frmMDI->geometry().topLeft();
    for (QWidget* w : windows)
        if (w && w->isVisible() && w->isWindow())
            painter.drawPixmap(w->geometry().topLeft() - origin, w->grab());
    return shot;
}

// How many pixels of `area` differ between two pictures of the same size.
int changedPixels(const QImage& before, const QImage& after, const QRect& area)
{
    int n = 0;
    const QRect r = area & before.rect() & after.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += (before.pixel(x, y) & 0xffffffu) != (after.pixel(x, y) & 0xffffffu);
    return n;
}

QImage shownMap()
{
    return Map->surface().screenImage().copy();
}

// The bookmark of the first row with this text (and this ID, when given);
// the row stays current.
QString bookmarkOf(const QString& eintrag, const QString& id = {})
{
    dao::Recordset& rs = doc::rsMapData;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        if (rs.Fields("Eintrag").Value().toString() == eintrag &&
            (id.isEmpty() || rs.Fields("ID").Value().toString() == id))
            return rs.Bookmark();
    return {};
}

class EditingPictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        // What the program's start sets up: the band round the in-place box
        // and the windows' icon.
        hHatchBrush = gdi::CreateHatchBrush(gdi::HS_FDIAGONAL, 0);
        icon = QApplication::windowIcon();
        programicon::install();
        translator = ui::installTranslations();  // Qt's own texts in German ("Umschalt+Einfg")
        installTemplate();
        maps = folder.path();
        if (!qEnvironmentVariableIsEmpty("VK_SHOT_DIR")) {
            const QString shown = useShotFolders();
            if (!shown.isEmpty()) {
                // Each picture starts from an empty map folder, as on a user's first day.
                maps = shown;
                for (const QString& name : QDir(maps).entryList(QDir::Files))
                    QFile::remove(maps + QLatin1Char('/') + name);
            }
        }
        map = maps + QStringLiteral("/Karte.bmp");
        QFile::remove(map);
        ASSERT_TRUE(QFile::copy(kExamples + QStringLiteral("/Karte.bmp"), map));
    }
    void TearDown() override
    {
        if (frmFlKord.loaded())
            frmFlKord.unload();
        ::frmEigenschaften.unload();
        ::frmFigur.unload();
        ::frmOptions.unload();
        ::frmFill.unload();
        ::frmLnStil.unload();
        ::frmSymbol.unload();
        ::frmSchrift.unload();
        ::frmPropTransfer.unload();
        frmMDI->setToolbarAlign(1);
        if (::Map.loaded()) {
            ::Map->FlKorr = false;
            ::Map->PolyAkt = false;
        }
        frmMDI->PolyDraw = -1;
        hHatchBrush.reset();
        QApplication::setWindowIcon(icon);
        if (translator) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }

    // The example map in a main window of this size, as "Karte > Öffnen"
    // leaves it; `bare` gets what the map window shows before any table.
    void openExample(QSize size)
    {
        frmMDI->resize(size);
        frmMDI->show();
        QCoreApplication::processEvents();
        ASSERT_EQ(doc::Open_Karte(map), doc::OpenResult::Opened);
        QCoreApplication::processEvents();
        bare = shownMap();
    }

    // A demo table loaded by "Einträge > Laden" from the map's folder.
    void loadDemo(const QString& name)
    {
        QString path = maps + QLatin1Char('/') + name;
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(kExamples + QLatin1Char('/') + name, path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        // The example map's own entries are kept beside it, and the message says where.
        testenv::host().answerFile(path).answerMessage(ui::vbOK);
        frmMDI->mnuTableLoad_Click();
        QCoreApplication::processEvents();
        EXPECT_EQ(Tbl->DBGrid1->Caption(), path);
        for (const QString& shown : testenv::host().messages())
            EXPECT_TRUE(shown.startsWith(QStringLiteral("Die bisherigen Einträge der Karte wurden in folgender Datei "
                                                        "gesichert:")))
                << shown.toStdString();
        testenv::host().reset();
    }

    // The row with this text made the active entry, as a click on it does
    // (the map window active first).
    void activate(const QString& eintrag)
    {
        frmMDI->mdiArea->setActiveSubWindow(mapfixture::frameOf(*Map));
        QCoreApplication::processEvents();
        const QString bookmark = bookmarkOf(eintrag);
        ASSERT_FALSE(bookmark.isEmpty()) << eintrag.toStdString();
        doc::rsMapData.setBookmark(bookmark);
        entries::Activate_Rect();
        QCoreApplication::processEvents();
    }

    // Marks the row with this text, as a click on it in the mark mode does.
    void mark(const QString& eintrag, const QString& id = {})
    {
        const QString bookmark = bookmarkOf(eintrag, id);
        ASSERT_FALSE(bookmark.isEmpty()) << eintrag.toStdString();
        doc::rsMapData.setBookmark(bookmark);
        Map->Mark_Obj();
        QCoreApplication::processEvents();
    }

    // The Typ of the row with this text (bookmarkOf leaves the row current).
    int typOf(const QString& eintrag)
    {
        if (bookmarkOf(eintrag).isEmpty())
            return -1;
        return doc::rsMapData.Fields("Typ").Value().toInt();
    }

    QRect windowRect(int x, int y, int w, int h)
    {
        return QRect(mapfixture::windowPointOf(*Map, x, y), QSize(int(w / Map->Bzf), int(h / Map->Bzf)));
    }

    MapFolder folder;
    QIcon icon;
    QTranslator* translator = nullptr;
    QString maps;
    QString map;
    QImage bare;
};

}  // namespace

// Demo 2 draws its lines, areas and figures over the picture: the pond's
// area and the first trial plot change what the map window shows.
TEST_F(EditingPictures, TheSecondDemoDrawsItsLinesAreasAndFigures)
{
    openExample(QSize(1600, 1000));
    loadDemo(QStringLiteral("Demo_2_Übersicht.MDB"));
    EXPECT_EQ(Tbl->DBGrid1->model()->rowCount(),
              mapRows(kExamples + QStringLiteral("/Demo_2_Übersicht.MDB")).size());
    EXPECT_GT(changedPixels(bare, shownMap(), windowRect(800, 600, 200, 150)), 5000) << "the pond's area";
    EXPECT_GT(changedPixels(bare, shownMap(), windowRect(680, 300, 140, 80)), 2000) << "the trial plot";
    savePicture(mainWithWindows(), "lines-areas-example-map");

    // At 75 %, the whole width of the map in its window.
    frmMDI->resize(1230, 980);
    QCoreApplication::processEvents();
    mapview::Set_Zoom(100.0f / 75.0f);
    QCoreApplication::processEvents();
    EXPECT_FLOAT_EQ(Map->Bzf, 100.0f / 75.0f);
    EXPECT_EQ(Map->SX, 0);
    QMdiSubWindow* frame = mapfixture::frameOf(*Map);
    savePicture(frame->grab().toImage(), "figures-example-map");
}

// Activating a text of demo 4 opens its in-place box with the text and lays
// the toolbar out for texts.
TEST_F(EditingPictures, AnActivatedTextGetsItsBoxAndTheTextToolbar)
{
    openExample(QSize(1026, 794));
    loadDemo(QStringLiteral("Demo_4_Text_Symbol.MDB"));
    activate(QStringLiteral("Arial kursiv"));
    EXPECT_EQ(mainwindow::toolbarTag(), QStringLiteral("Text"));
    EXPECT_EQ(frmMDI->Toolbar1->Buttons(1).Key(), QStringLiteral("Ok"));
    EXPECT_TRUE(Map->Text2->isVisible());
    EXPECT_EQ(mapview::boxText(Map->Text2), QStringLiteral("Arial kursiv"));
    const QImage shot = mainWithWindows();
    savePicture(shot, "toolbar-text-layout");
    // The box at the right with the toolbar above it.
    const QRect box = QRect(Map->Text2->mapTo(frmMDI.get(), QPoint(0, 0)), Map->Text2->size());
    EXPECT_TRUE(shot.rect().contains(box));
    savePicture(shot.copy(QRect(shot.width() - 700, 0, 700, 300)), "text-box-example-map");
}

// Activating a line of demo 2 lays the toolbar out for lines.
TEST_F(EditingPictures, AnActivatedLineGetsTheLineToolbar)
{
    openExample(QSize(1000, 700));
    loadDemo(QStringLiteral("Demo_2_Übersicht.MDB"));
    activate(QStringLiteral("Waldweg"));
    EXPECT_EQ(mainwindow::toolbarTag(), QStringLiteral("Ln"));
    EXPECT_EQ(frmMDI->Toolbar1->Buttons(1).Key(), QStringLiteral("Ok"));
    const QImage shot = mainWithWindows();
    const int bottom = frmMDI->Toolbar1->geometry().bottom() + 1;
    EXPECT_GT(bottom, 40);
    savePicture(shot.copy(0, 0, shot.width(), bottom), "toolbar-line-layout");
}

// Marked texts show their dashed frames and the marking buttons join the
// normal toolbar.
TEST_F(EditingPictures, MarkedTextsAddTheAlignButtons)
{
    openExample(QSize(1600, 1000));
    loadDemo(QStringLiteral("Demo_2_Übersicht.MDB"));
    const QImage before = shownMap();
    for (const char* t : {"Waldhütte", "Buchenwald", "Mühlteich"})
        mark(QString::fromUtf8(t), QStringLiteral("Text"));
    for (const char* t : {"Waldhütte", "Buchenwald"})
        EXPECT_GE(typOf(QString::fromUtf8(t)), 100) << t;
    bookmarkOf(QStringLiteral("Mühlteich"), QStringLiteral("Text"));
    EXPECT_GE(doc::rsMapData.Fields("Typ").Value().toInt(), 100);
    bookmarkOf(QStringLiteral("Mühlteich"), QStringLiteral("Flaeche1"));
    EXPECT_EQ(doc::rsMapData.Fields("Typ").Value().toInt(), 40) << "the pond's area stays unmarked";
    EXPECT_EQ(mainwindow::toolbarTag(), QStringLiteral("Norm"));
    bool align = false;
    for (int i = 1; i <= frmMDI->Toolbar1->count(); ++i)
        align = align || frmMDI->Toolbar1->Buttons(i).Caption() == QStringLiteral("rechts");
    EXPECT_TRUE(align);
    EXPECT_GT(changedPixels(before, shownMap(), windowRect(100, 400, 180, 80)), 50) << "the frame round Buchenwald";
    savePicture(mainWithWindows(), "toolbar-normal-marked");
}

// "Optionen": the toolbar moved to the left edge says that it shows
// pictures only, and does so.
TEST_F(EditingPictures, TheToolbarAtTheLeftShowsOnlyPictures)
{
    openExample(QSize(1600, 1000));
    forms::frmOptions& options = *::frmOptions;
    testenv::host().answerMessage(ui::vbOK);
    options.optLinks->click();
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(testenv::host().messages()[0],
              QStringLiteral("Bei seitlicher Anordnung der Symbolleiste werden nur Symbole ohne Text angezeigt."));
    ::frmOptions.unload();
    QCoreApplication::processEvents();
    EXPECT_EQ(frmMDI->toolbarAlign(), 3);
    EXPECT_EQ(frmMDI->Toolbar1->orientation(), Qt::Vertical);
    for (int i = 1; i <= frmMDI->Toolbar1->count(); ++i)
        EXPECT_EQ(frmMDI->Toolbar1->Buttons(i).Caption(), QString()) << i;
    EXPECT_LT(frmMDI->Toolbar1->width(), 60);
    savePicture(mainWithWindows(), "toolbar-left");
}

// The font window of a text, its rotation part open at 45°: the preview
// turns, nothing is stored before "Übernehmen".
TEST_F(EditingPictures, TheFontWindowTurnsItsPreview)
{
    openExample(QSize(1026, 794));
    loadDemo(QStringLiteral("Demo_4_Text_Symbol.MDB"));
    activate(QStringLiteral("Arial kursiv"));
    entries::Show_Schrift();
    forms::frmSchrift& font = *::frmSchrift;
    EXPECT_TRUE(font.optKursiv->isChecked());
    font.cmdRotate->click();
    const int i = font.cmbWinkel->findText(QStringLiteral("45"));
    ASSERT_GE(i, 0);
    font.cmbWinkel->setCurrentIndex(i);
    QCoreApplication::processEvents();
    EXPECT_EQ(entries::nWinkel, 45);
    EXPECT_TRUE(font.cmdTake->isEnabled());
    doc::rsMapData.setBookmark(bookmarkOf(QStringLiteral("Arial kursiv")));
    EXPECT_EQ(doc::rsMapData.Fields("Schrift").Value().toString(), QStringLiteral("Arial-I"));
    savePicture(font.grab().toImage(), "font-window-rotation");
}

// The symbol chooser of a Wingdings symbol shows the Wingdings set on its
// symbol tab.
TEST_F(EditingPictures, TheSymbolChooserOfAWingdingsSymbol)
{
    openExample(QSize(1026, 794));
    loadDemo(QStringLiteral("Demo_4_Text_Symbol.MDB"));
    activate(QStringLiteral("«"));
    entries::Show_Schrift();
    forms::frmSchrift& font = *::frmSchrift;
    EXPECT_EQ(font.cmbFont->currentText(), QStringLiteral("Wingdings"));
    font.cmdZeichen->click();
    forms::frmSymbol& chooser = *::frmSymbol;
    chooser.rgcard->setCurrentIndex(1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(chooser.windowTitle().startsWith(QStringLiteral("Schriftart: Wingdings"))) << chooser.windowTitle().toStdString();
    // The pointer over the star: its cell is highlighted.
    chooser.Form_MouseMove(0, 0, float(chooser.arrZeichenX[171] - 1), float(chooser.arrZeilenY[3] + 2));
    EXPECT_EQ(chooser.nZeichen, 171);
    const QImage shot = mainWithWindows({&font, &chooser});
    const QPoint origin = frmMDI->geometry().topLeft();
    const QRect both = font.geometry().united(chooser.geometry()).translated(-origin);
    savePicture(shot.copy(both.adjusted(0, 0, 100, 0)), "symbol-chooser-wingdings");
}

// "Eigenschaften übertragen" from the active text to a marked one: the
// marked text takes its colours, the window says how many changed.
TEST_F(EditingPictures, ThePropertyTransferToAMarkedText)
{
    openExample(QSize(1026, 794));
    loadDemo(QStringLiteral("Demo_4_Text_Symbol.MDB"));
    mark(QStringLiteral("Rot auf Gelb"));
    activate(QStringLiteral("Weiß auf Blau"));
    forms::frmPropTransfer& w = *::frmPropTransfer;
    w.show();
    EXPECT_EQ(w.lblMuster->text(), QStringLiteral("Weiß auf Blau"));
    w.optMarked->setChecked(true);
    w.OKButton->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.lblInfo->text(), QStringLiteral(" 1 Karteneinträge wurden verändert."));
    doc::rsMapData.setBookmark(bookmarkOf(QStringLiteral("Rot auf Gelb")));
    EXPECT_EQ(doc::rsMapData.Fields("VG").Value().toInt(), 15);
    EXPECT_EQ(doc::rsMapData.Fields("HG").Value().toInt(), 1);
    savePicture(w.grab().toImage(), "property-transfer");
}

// "Probefläche 2" of demo 2 keeps its name through every command that
// changes the figure: the fifth bar of the width window, a fill pattern,
// a kind chosen in the figure window and a dragged frame each write what they
// change, never the kind word over the user's label.
TEST_F(EditingPictures, AFigureKeepsItsNameThroughEveryChange)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    struct Road {
        const char* name;
        std::function<void()> run;
        const char* field;
        QVariant expected;
    };
    const Road roads[] = {
        {"Breite, fifth bar",
         [] {
             ::frmDrawBreite->show();
             ::frmDrawBreite->Frame1_MouseDown(1, 0, 850, 100);
         },
         "RA", 1506},
        {"Füllen",
         [] {
             ::frmFill->show();
             ::frmFill->OptBut[3]->click();
         },
         "Schrift", QStringLiteral("F 4")},
        {"figure window, the square chosen again",
         [] {
             ::frmFigur->show();
             ::frmFigur->Checkbox_MouseUp(1, 1, 0, 0, 0);
         },
         "Typ", 21},
        {"dragged frame",
         [] {
             Map->lblShape->move(Map->lblShape->pos() + QPoint(20, 0));
             Map->lblShape->Tag = QStringLiteral("Change");
             mapview::Make_Figur();
         },
         "Xmap", 440},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        openExample(QSize(1600, 1000));
        loadDemo(QStringLiteral("Demo_2_Übersicht.MDB"));
        activate(QStringLiteral("Probefläche 2"));
        ASSERT_FALSE(Map->lblShape->isHidden());
        road.run();
        QCoreApplication::processEvents();
        const QString bookmark = bookmarkOf(QStringLiteral("Probefläche 2"), QStringLiteral("Figur2"));
        ASSERT_FALSE(bookmark.isEmpty()) << "the figure lost its name";
        EXPECT_EQ(doc::rsMapData.Fields(road.field).Value().toString(), road.expected.toString());
        EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("|").toStdString();
        ::frmDrawBreite.unload();
        ::frmFill.unload();
        ::frmFigur.unload();
        Tbl->Tag = QStringLiteral("Clean");
        Map.unload();
    }
}

// "Eigenschaften übertragen" from the text "Acker" to the entries "deren
// Zeichenfolge exakt übereinstimmt": the two other texts take the font,
// size and colours; the area "Acker" keeps its fill, colours and outline.
TEST_F(EditingPictures, ThePropertyTransferLeavesTheAreaOfTheSameName)
{
    openExample(QSize(1600, 1000));
    loadDemo(QStringLiteral("Demo_2_Übersicht.MDB"));
    dao::Recordset& rs = doc::rsMapData;
    auto rowOf = [&](const QString& id, int n) {
        QStringList fields;
        int seen = 0;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            if (rs.Fields("ID").Value().toString() == id && rs.Fields("Eintrag").Value().toString() == u"Acker" &&
                seen++ == n)
                for (const char* f : {"Schrift", "Größe", "VG", "HG", "RA", "Typ"})
                    fields << rs.Fields(f).Value().toString();
        return fields.join(u'|');
    };
    const QString area = rowOf(QStringLiteral("Flaeche2"), 0);
    EXPECT_EQ(area, QStringLiteral("Arial|-1|6|14|1106|4"));
    // The first text "Acker" as the font window leaves it: Arial-B-I-T, 16.
    ASSERT_FALSE(bookmarkOf(QStringLiteral("Acker"), QStringLiteral("Text")).isEmpty());
    rs.Edit();
    rs.Fields("Schrift") = QStringLiteral("Arial-B-I-T");
    rs.Fields("Größe") = 16;
    rs.Fields("VG") = 0;
    rs.Update();
    // A click on it: the text, not the area of the same name.
    frmMDI->mdiArea->setActiveSubWindow(mapfixture::frameOf(*Map));
    rs.setBookmark(bookmarkOf(QStringLiteral("Acker"), QStringLiteral("Text")));
    entries::Activate_Rect();
    QCoreApplication::processEvents();
    ASSERT_EQ(rs.Fields("ID").Value().toString(), QStringLiteral("Text"));
    forms::frmPropTransfer& w = *::frmPropTransfer;
    w.show();
    EXPECT_EQ(w.lblMuster->text(), QStringLiteral("Acker"));
    w.optEquals->setChecked(true);
    w.OKButton->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.lblInfo->text(), QStringLiteral(" 2 Karteneinträge wurden verändert."));
    EXPECT_EQ(rowOf(QStringLiteral("Flaeche2"), 0), area);
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(rowOf(QStringLiteral("Text"), n), QStringLiteral("Arial-B-I-T|16|0|15|-1100|0")) << n;
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("|").toStdString();
}

// "Korrektur" of an area opens its vertex editor; a press near a vertex
// selects it in the editor's table.
TEST_F(EditingPictures, TheVertexEditorOfTheDemosPond)
{
    openExample(QSize(1400, 1000));
    loadDemo(QStringLiteral("Demo_2_Übersicht.MDB"));
    activate(QStringLiteral("Mühlteich"));
    EXPECT_EQ(entries::strPunkttabelle, QStringLiteral("Flaeche1"));
    frmMDI->mnuFlKorr->trigger();
    QCoreApplication::processEvents();
    ASSERT_TRUE(frmFlKord.loaded());
    forms::frmFlKord& editor = *frmFlKord;
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Flaeche1 Korrektur"));
    EXPECT_EQ(editor.Dt->rowCount(), 8);
    EXPECT_TRUE(Map->FlKorr);
    // Map (1180, 610) is the fourth vertex.
    const QPoint p = mapfixture::windowPointOf(*Map, 1181, 611);
    entries::Poly_Punkt_Suchen(p.x(), p.y());
    QCoreApplication::processEvents();
    EXPECT_EQ(editor.Dt->currentRow(), 3);
    EXPECT_EQ(editor.Lz, editor.Dt->bookmarkAt(3));
    // The editor at the left of the pond, the pond's frame beside it.
    editor.move(frmMDI->geometry().topLeft() + Map->mapTo(frmMDI.get(), windowRect(880, 560, 0, 0).topLeft()) -
                QPoint(editor.width(), 0));
    const QImage shot = mainWithWindows({&editor});
    const QPoint origin = frmMDI->geometry().topLeft();
    const QRect around = QRect(editor.geometry().topLeft() - origin - QPoint(20, 40), QSize(640, 330));
    savePicture(shot.copy(around), "vertex-editor");
}

// "Nein" to "Löschen" on the toolbar keeps the active pond and leaves no
// vertex correction behind: the next clicks on it open no vertex editor.
TEST_F(EditingPictures, NoToDeletingAnAreaFromTheToolbarEndsItsCorrection)
{
    openExample(QSize(1400, 1000));
    loadDemo(QStringLiteral("Demo_2_Übersicht.MDB"));
    const QStringList rowsBefore = mapRows(maps + QStringLiteral("/Demo_2_Übersicht.MDB"));
    const QPoint vertex = mapfixture::windowPointOf(*Map, 1181, 611);
    const auto clickAt = [](QPoint p) {
        const QPoint at = Map->mapTo(&*frmMDI, p);
        QTest::mouseMove(frmMDI->windowHandle(), at + QPoint(40, 40));
        QTest::mouseMove(frmMDI->windowHandle(), at);
        QTest::mouseClick(frmMDI->windowHandle(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    };
    activate(QStringLiteral("Mühlteich"));
    ASSERT_EQ(entries::strPunkttabelle, QStringLiteral("Flaeche1"));
    ASSERT_TRUE(Map->PolyAkt);
    ui::Toolbar& bar = *frmMDI->Toolbar1;
    bar.sync();
    ui::ToolbarButton& del = bar.Buttons(QStringLiteral("Del"));
    testenv::host().answerMessage(ui::vbNo);
    mainwindow::Toolbar1_MouseUp(1, 0, float(del.Left() + del.Width() / 2.0), float(del.Top() + del.Height() / 2.0));
    QCoreApplication::processEvents();
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(mapRows(maps + QStringLiteral("/Demo_2_Übersicht.MDB")), rowsBefore);
    EXPECT_FALSE(Map->FlKorr);
    clickAt(vertex);
    EXPECT_FALSE(frmFlKord.loaded());
    clickAt(vertex);
    EXPECT_FALSE(frmFlKord.loaded());
}

// The figure properties window on a trial plot of demo 2: the axes ticked
// and an angle typed, "Vorschau" draws the turned outline on the map.
TEST_F(EditingPictures, TheFigurePropertiesPreviewATurnedEllipse)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    openExample(QSize(1100, 800));
    loadDemo(QStringLiteral("Demo_2_Übersicht.MDB"));
    activate(QStringLiteral("Probefläche 1"));
    ::frmEigenschaften->show();
    forms::frmEigenschaften& w = *::frmEigenschaften;
    QCoreApplication::processEvents();
    const QImage before = shownMap();
    w.ckLaengsachse->click();
    w.ckQuerachse->click();
    w.txtWinkel->setText(QStringLiteral("30"));
    w.cmdPreview->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.Calc_Drehwinkel());
    EXPECT_GT(changedPixels(before, shownMap(), windowRect(700, 280, 260, 210)), 200) << "the turned outline";
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("|").toStdString();
    const QImage shot = mainWithWindows({&w});
    savePicture(shot.copy(0, 0, std::min(shot.width(), 1100), std::min(shot.height(), 800)), "figure-properties");
}

// "Objekt > Text" on the map opens the in-place box; typed lines grow it,
// nothing is stored before Umschalt + Eingabe.
TEST_F(EditingPictures, ATextTypedInPlace)
{
    openExample(QSize(900, 560));
    Map->XCross = 490;
    Map->YCross = 300;
    frmMDI->mnuTextEintrag->trigger();
    QCoreApplication::processEvents();
    ASSERT_TRUE(Map->Text2->isVisible());
    mapview::setBoxText(Map->Text2, QString());
    QTest::keyClicks(Map->Text2, QStringLiteral("Rotkehlchen"));
    QTest::keyClick(Map->Text2, Qt::Key_Return);
    QTest::keyClicks(Map->Text2, QStringLiteral("am Teich"));
    QCoreApplication::processEvents();
    EXPECT_EQ(mapview::boxText(Map->Text2), QStringLiteral("Rotkehlchen\r\nam Teich"));
    EXPECT_GT(Map->Text2->height(), 30);
    doc::rsMapData.MoveLast();
    EXPECT_EQ(doc::rsMapData.Fields("Eintrag").Value().toString(), QString(QChar(160)));
    savePicture(mainWithWindows(), "text-in-place");
}

namespace {

// Draws the pop-up menu as the window system shows it, then leaves it as a
// user pressing Escape does.
class PopupPainter : public ui::TestUiHost {
public:
    QImage* target = nullptr;
    QStringList shown;
    ui::MenuItem* popupMenu(const ui::PopupRequest& request) override
    {
        QMenu* menu = request.menu ? request.menu->subMenu() : nullptr;
        if (menu && target) {
            QAction* const oldDefault = menu->defaultAction();
            menu->setDefaultAction(request.defaultItem);
            request.menu->setPoppedUp(true);
            menu->ensurePolished();
            menu->adjustSize();
            const QPoint at = frmMDI->mapFromGlobal(request.at);
            for (QAction* a : menu->actions())
                if (a->isVisible() && !a->isSeparator())
                    shown << a->text().remove(QLatin1Char('&'));
            // The main window as it is while the menu is up (the cross at the click).
            *target = frmMDI->grab().toImage();
            QPainter painter(target);
            painter.drawPixmap(at, menu->grab());
            request.menu->setPoppedUp(false);
            menu->setDefaultAction(oldDefault);
        }
        return testenv::host().popupMenu(request);
    }
    int messageBox(const ui::MessageRequest& request) override { return testenv::host().messageBox(request); }
};

}  // namespace

// A right click on the map beside every entry offers "Objekt einfügen" with
// the kinds a user can place there.
TEST_F(EditingPictures, TheInsertPopupOverTheMap)
{
    openExample(QSize(1000, 700));
    QImage shot;
    PopupPainter painter;
    painter.target = &shot;
    testenv::host().dismissPopup();
    ui::setHost(&painter);
    QCursor::setPos(Map->mapToGlobal(QPoint(340, 40)));
    Map->Form_MouseDown(2, 0, 340, 40);
    Map->Form_MouseUp(2, 0, 340, 40);
    ui::setHost(&testenv::host());
    EXPECT_EQ(Map->XCross, 340);
    EXPECT_EQ(Map->YCross, 40);
    ASSERT_FALSE(shot.isNull()) << "no pop-up";
    EXPECT_EQ(painter.shown.value(0), QStringLiteral("Objekt einfügen"));
    EXPECT_TRUE(painter.shown.contains(QStringLiteral("Linie")));
    EXPECT_TRUE(painter.shown.contains(QStringLiteral("Text")));
    EXPECT_EQ(frmMDI->mnuEintrPaste->shortcut().toString(QKeySequence::NativeText), QStringLiteral("Umschalt+Einfg"));
    const QPoint corner = Map->mapTo(frmMDI.get(), QPoint(0, 0));
    savePicture(shot.copy(QRect(corner + QPoint(0, 0), QSize(760, 320))), "popup-insert");
}

// "Objekt > Fläche > Zeichnen": each press on the map sets a vertex into the
// new area's point table; the hint window lists the keys, the rubber band
// follows the pointer.
TEST_F(EditingPictures, DrawingAnAreaVertexByVertex)
{
    openExample(QSize(1600, 1000));
    frmMDI->mnuFlDraw->trigger();
    QCoreApplication::processEvents();
    ASSERT_TRUE(frmFigurDraw.loaded());
    EXPECT_EQ(frmFigurDraw->windowTitle(), QStringLiteral("Fläche entwerfen"));
    const QImage before = shownMap();
    for (const QPoint p : {QPoint(700, 380), QPoint(850, 350), QPoint(930, 480), QPoint(800, 570)})
        Map->Form_MouseDown(1, 0, float(p.x()), float(p.y()));
    Map->Form_MouseMove(0, 0, 720, 520);
    QCoreApplication::processEvents();
    const QString table = entries::strNeueTabelle;
    EXPECT_TRUE(table.startsWith(QStringLiteral("Flaeche"))) << table.toStdString();
    int vertices = 0;
    for (const QString& line : dump(maps + QStringLiteral("/Karte.MDB")))
        vertices += line.startsWith(table + QStringLiteral(": "));
    EXPECT_EQ(vertices, 4);
    EXPECT_GT(changedPixels(before, shownMap(), QRect(700, 350, 230, 220)), 300) << "the drawn sides";
    savePicture(mainWithWindows({frmFigurDraw.get()}), "area-drawing");
    frmFigurDraw->Tag = QStringLiteral("-1");
    frmFigurDraw.unload();
}

// The line-style window of the demo's forest path and the fill window of its
// pond: each choice is written into the entry's row at once.
TEST_F(EditingPictures, TheFillAndLineStyleWindows)
{
    openExample(QSize(1600, 1000));
    loadDemo(QStringLiteral("Demo_2_Übersicht.MDB"));
    activate(QStringLiteral("Waldweg"));
    ::frmLnStil->show();
    forms::frmLnStil& style = *::frmLnStil;
    EXPECT_EQ(style.windowTitle(), QStringLiteral("Linienstil - Waldweg"));
    style.optLnStil[2]->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(style.selectedStyle(), 2);
    bookmarkOf(QStringLiteral("Waldweg"));
    EXPECT_EQ(std::abs(doc::rsMapData.Fields("Yline").Value().toInt()), 3);

    activate(QStringLiteral("Mühlteich"));
    ::frmFill->show();
    forms::frmFill& fill = *::frmFill;
    fill.OptBut[3]->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(fill.selectedPattern(), 3);
    bookmarkOf(QStringLiteral("Mühlteich"));
    EXPECT_NE(doc::rsMapData.Fields("Yline").Value().toInt(), -1);
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("|").toStdString();
    savePicture(mainWithWindows({::frmLnStil.loaded() ? ::frmLnStil.get() : nullptr, &fill}),
                "fill-and-line-style-windows");
}

// "Figur" from the pop-up of a right click on the map: choosing a kind in
// the figure window writes the new figure at the click, 10 mm wide.
TEST_F(EditingPictures, ANewFigureFromTheFigureWindow)
{
    openExample(QSize(1400, 1000));
    testenv::host().choosePopup(QStringLiteral("mnuPopFigur"));
    Map->Form_MouseDown(2, 0, 700, 480);
    Map->Form_MouseUp(2, 0, 700, 480);
    QCoreApplication::processEvents();
    ASSERT_TRUE(::frmFigur.loaded());
    forms::frmFigur& w = *::frmFigur;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Figur zeichnen"));
    const QImage before = shownMap();
    w.Checkbox_MouseUp(2, 1, 0, 0, 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.Checkbox[2]->isChecked());
    const QStringList rows = mapRows(maps + QStringLiteral("/Karte.MDB"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("Figur1|Ellipse|"))) << rows[1].toStdString();
    EXPECT_GT(changedPixels(before, shownMap(), windowRect(700, 480, 40, 40)), 200) << "the ellipse";
    savePicture(mainWithWindows({&w}), "figure-window-new-figure");
}

// Dragging the active text of demo 3: its outline follows the pointer over
// the map, the drop moves the entry by the pointer's travel.
TEST_F(EditingPictures, DraggingATextShowsItsOutline)
{
    openExample(QSize(1100, 1200));
    loadDemo(QStringLiteral("Demo_3_Eintrag_bearbeiten.MDB"));
    const QString moved = QStringLiteral("Zieh mich an den Teich");
    activate(moved);
    ASSERT_TRUE(Map->Text2->isVisible());
    const int x = doc::rsMapData.Fields("Xmap").Value().toInt();
    const int y = doc::rsMapData.Fields("Ymap").Value().toInt();
    const QPoint box = Map->Text2->pos();
    const QSize size = Map->Text2->size();
    const auto onMain = [](QPoint p) { return Map->mapTo(frmMDI.get(), p); };
    QTest::mousePress(frmMDI->windowHandle(), Qt::LeftButton, {}, onMain(box + QPoint(5, 5)));
    ASSERT_TRUE(Map->drag().active());
    const QPoint travel(300, -150);
    QTest::mouseMove(frmMDI->windowHandle(), onMain(box + QPoint(5, 5) + travel));
    EXPECT_EQ(Map->drag().outline(), QRect(box + travel, size));
    const QImage shown = Map->grab().toImage();
    const QRect around = QRect(0, box.y() - 400, 900, 560) & shown.rect();
    EXPECT_EQ(around.size(), QSize(900, 560));
    savePicture(shown.copy(around), "text-drag");
    QTest::mouseRelease(frmMDI->windowHandle(), Qt::LeftButton, {}, onMain(box + QPoint(5, 5) + travel));
    EXPECT_FALSE(Map->drag().active());
    bookmarkOf(moved);
    EXPECT_EQ(doc::rsMapData.Fields("Xmap").Value().toInt(), x + int(travel.x() * Map->Bzf));
    EXPECT_EQ(doc::rsMapData.Fields("Ymap").Value().toInt(), y + int(travel.y() * Map->Bzf));
}

// "Daten > Quelldatei öffnen" of a species list beside the example map: the
// list opens in a text window of its own, named after the file, and the map
// keeps the file as its source.
TEST_F(EditingPictures, ASourceFileOpensInATextWindowBesideTheMap)
{
    openExample(QSize(1600, 1100));
    const QString source = maps + QStringLiteral("/Karte.SRC");
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("FELDOK Quelldatei\r\n\r\n  Nr  Art\r\n  11  Fringilla coelebs\r\n  12* Parus major\r\n"
                "  13  Turdus merula\r\n  14  Erithacus rubecula\r\n  15  Sylvia atricapilla\r\n"
                "  16  Phylloscopus collybita\r\n  17  Motacilla alba\r\n  18  Gr\xfcnfink\r\n");
    }
    testenv::host().answerFile(source);
    exchange::Open_Quelldatei();
    QCoreApplication::processEvents();
    forms::frmNotePad* w = exchange::currentNotePad();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Quelldaten: ") + source.toUpper());
    EXPECT_TRUE(w->Text1->toPlainText().contains(QStringLiteral("18  Grünfink")));
    const QStringList rows = mapRows(maps + QStringLiteral("/Karte.MDB"));
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_TRUE(rows.first().contains(QStringLiteral("!") + source)) << rows.first().toStdString();
    savePicture(mainWithWindows(), "text-window-source-file");
}
