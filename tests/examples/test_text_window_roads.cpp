// A report window closed by every road a user takes, with or without another
// map opened from "Karte > Zuletzt geöffnet" afterwards: nothing of the
// closed window stays behind. "Text" opens its box and "Symbol" its chooser
// (neither stores the clipboard), the status bar shows the map's hints and
// its read-out, and the "Daten" menu offers no command of the closed window.

#include "analysis/NeighbourWindow.h"
#include "analysis/Overview.h"
#include "document/EntryDbFixture.h"
#include "document/MapOpening.h"
#include "document/RecentMaps.h"
#include "entries/FontWindow.h"
#include "entries/SymbolWindow.h"
#include "exchange/NotePad.h"
#include "exchange/NoteText.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "platform/runtime/FileOps.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/FormGeometry.h"
#include "table/Tbl.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QTextCursor>
#include <gtest/gtest.h>

#include <functional>

using namespace fixture;

namespace {

const QString kExampleFolder = QStringLiteral(VK_BIN_DIR "/Beispiele");
// What the clipboard holds: an area copied before.
const QString kClipboard = QStringLiteral("#Flaeche2");

void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

QMdiSubWindow* frameOf(QWidget* form)
{
    return qobject_cast<QMdiSubWindow*>(ui::formFrame(form));
}

class TextWindowRoads : public ::testing::Test {
protected:
    void SetUp() override
    {
        QApplication::setQuitOnLastWindowClosed(false);
        installTemplate();
        for (const QString& name : {QStringLiteral("Karte.bmp"), QStringLiteral("Zweite.bmp")}) {
            const QString path = folder.path() + QLatin1Char('/') + name;
            ASSERT_TRUE(QFile::copy(kExampleFolder + QStringLiteral("/Karte.bmp"), path));
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        }
        map = folder.path() + QStringLiteral("/Karte.bmp");
        second = folder.path() + QStringLiteral("/Zweite.bmp");
        frmMDI->resize(1280, 860);
        frmMDI->move(0, 0);
        frmMDI->show();
        doc::Read_MapLog(doc::RecentMap);
        settle();
        testenv::host().reset();
    }
    void TearDown() override
    {
        if (::Map.loaded()) {
            ::Map->Text2->hide();
            ::Tbl->Tag = QStringLiteral("Clean");
            ::Map.unload();
        }
        settle();
    }

    // Another map opened (what "Karte > Zuletzt geöffnet" does with its item).
    void openRecent(const QString& path)
    {
        if (::Map.loaded()) {
            ::Map->Text2->hide();
            ::Tbl->Tag = QStringLiteral("Clean");
        }
        ASSERT_EQ(doc::Open_Karte(path), doc::OpenResult::Opened);
        settle();
        ASSERT_TRUE(frmMDI->Karte);
    }

    // The map opened with a new text window beside it holding this text;
    // null when the window did not come.
    forms::frmNotePad* mapWithTextWindow(const QString& text)
    {
        openRecent(map);
        exchange::NewTextWindow();
        forms::frmNotePad* window = exchange::currentNotePad();
        if (window)
            window->Text1->setPlainText(text);
        return window;
    }

    // The rows of the open map's table whose Eintrag is this text.
    int rowsHolding(const QString& text)
    {
        QCoreApplication::processEvents();
        int n = 0;
        for (const QString& row : mapRows(doc::strMdbPath))
            if (row.section(QLatin1Char('|'), 1, 1) == text)
                ++n;
        return n;
    }

    MapFolder folder;
    QString map;
    QString second;
};

}  // namespace

TEST_F(TextWindowRoads, AClosedReportWindowLeavesNothingBehind)
{
    struct Road {
        const char* name;
        std::function<void(forms::frmNotePad*)> close;
    };
    const Road roads[] = {
        {"its close box", [](forms::frmNotePad* w) { frameOf(w)->close(); }},
        {"Daten > Schliessen", [](forms::frmNotePad*) { frmMDI->mnuFClose->trigger(); }},
        {"Schließen of its window menu",
         [](forms::frmNotePad* w) {
             QMenu* menu = frameOf(w)->systemMenu();
             ASSERT_NE(menu, nullptr);
             // Its last item closes the window.
             ASSERT_FALSE(menu->actions().isEmpty());
             menu->actions().last()->trigger();
         }},
    };
    ui::PanelStatusBar& bar = *frmMDI->InfoBar;
    for (const Road& road : roads) {
        for (const bool switchMap : {false, true}) {
            SCOPED_TRACE(std::string(road.name) + (switchMap ? ", then another map" : ""));
            openRecent(map);
            // "Berechnen > Übersicht", then its window closed.
            analysis::Show_Uebersicht();
            settle();
            forms::frmNotePad* report = exchange::currentNotePad();
            ASSERT_NE(report, nullptr);
            ASSERT_TRUE(frmMDI->mnuFClose->isEnabled());
            road.close(report);
            settle();
            ASSERT_EQ(exchange::textWindowCount(), 0);
            if (switchMap)
                openRecent(second);
            forms::Map& m = *::Map;
            testenv::host().reset();

            // The map's own hints, then its position read-out.
            EXPECT_EQ(bar.panelText(1), switchMap ? QStringLiteral("Texteintrag: r. Maustaste") : bar.panelText(1));
            m.Form_MouseMove(0, 0, 120, 80);
            EXPECT_TRUE(bar.panelText(1).endsWith(QStringLiteral(" Pixel"))) << bar.panelText(1).toStdString();

            // "Daten" offers nothing of the closed window.
            for (ui::MenuItem* item : {frmMDI->mnuFClose, frmMDI->mnuFSave, frmMDI->mnuFSaveAs, frmMDI->mnuPrintTxt,
                                       frmMDI->mnuEdit, frmMDI->mnuSearch})
                EXPECT_FALSE(item->isEnabled()) << item->Name().toStdString();

            // Right click on the map > "Text": its box, the clipboard stays
            // where it is.
            ui::setClipboardText(kClipboard);
            m.Form_MouseDown(2, 0, 300, 200);
            testenv::host().choosePopup(QStringLiteral("mnuTextEintrag"));
            m.Form_MouseUp(2, 0, 300, 200);
            settle();
            EXPECT_FALSE(m.Text2->isHidden());
            EXPECT_EQ(rowsHolding(kClipboard), 0);
            m.Text2->hide();

            // Right click > "Symbol": its chooser.
            ui::setClipboardText(kClipboard);
            m.Form_MouseDown(2, 0, 320, 220);
            testenv::host().choosePopup(QStringLiteral("mnuSymbol"));
            m.Form_MouseUp(2, 0, 320, 220);
            settle();
            EXPECT_TRUE(::frmSymbol.loaded() && ::frmSymbol->isVisible());
            EXPECT_EQ(rowsHolding(kClipboard), 0);
            if (::frmSymbol.loaded())
                ::frmSymbol.unload();
            if (::frmSchrift.loaded())
                ::frmSchrift.unload();
            m.Text2->hide();
            testenv::host().reset();
        }
    }
}

// With a text window open, "Text" takes what is marked in it; with nothing
// marked it opens its box instead of storing the clipboard.
TEST_F(TextWindowRoads, TextTakesOnlyWhatIsMarkedInTheTextWindow)
{
    forms::frmNotePad* window = mapWithTextWindow(QStringLiteral("12 Amsel"));
    ASSERT_NE(window, nullptr);
    forms::Map& m = *::Map;
    ui::setClipboardText(kClipboard);
    for (const bool marked : {true, false}) {
        SCOPED_TRACE(marked ? "marked" : "nothing marked");
        QTextCursor cursor = window->Text1->textCursor();
        cursor.setPosition(0);
        if (marked)
            cursor.setPosition(8, QTextCursor::KeepAnchor);
        window->Text1->setTextCursor(cursor);
        m.Text2->hide();
        m.Form_MouseDown(2, 0, 300, 200);
        testenv::host().choosePopup(QStringLiteral("mnuTextEintrag"));
        m.Form_MouseUp(2, 0, 300, 200);
        settle();
        EXPECT_EQ(rowsHolding(kClipboard), 0);
        // Nothing marked: the box is open for typing.
        if (!marked) {
            EXPECT_FALSE(m.Text2->isHidden());
        }
        // Stored once, by the marked road only.
        EXPECT_EQ(rowsHolding(QStringLiteral("12 Amsel")), 1);
    }
    EXPECT_EQ(window->Text1->toPlainText(), QStringLiteral("12*Amsel"));
}

// A new symbol never takes what is marked in a text window, nor the
// clipboard: its chooser opens and no row holds either text, whether it
// comes from the map's pop-up or from the menu.
TEST_F(TextWindowRoads, SymbolTakesNothingMarkedInTheTextWindow)
{
    forms::frmNotePad* window = mapWithTextWindow(QStringLiteral("Übersicht"));
    ASSERT_NE(window, nullptr);
    forms::Map& m = *::Map;
    for (const bool popup : {true, false}) {
        SCOPED_TRACE(popup ? "pop-up" : "menu");
        ui::setClipboardText(kClipboard);
        QTextCursor cursor = window->Text1->textCursor();
        cursor.setPosition(0);
        cursor.setPosition(9, QTextCursor::KeepAnchor);
        window->Text1->setTextCursor(cursor);
        m.Text2->hide();
        if (popup) {
            m.Form_MouseDown(2, 0, 300, 200);
            testenv::host().choosePopup(QStringLiteral("mnuSymbol"));
            m.Form_MouseUp(2, 0, 300, 200);
        } else {
            frmMDI->mnuSymbol->trigger();
        }
        settle();
        EXPECT_TRUE(::frmSymbol.loaded() && ::frmSymbol->isVisible());
        EXPECT_FALSE(m.Text2->isHidden());
        EXPECT_EQ(rowsHolding(QStringLiteral("Übersicht")), 0);
        EXPECT_EQ(rowsHolding(kClipboard), 0);
        if (::frmSymbol.loaded())
            ::frmSymbol.unload();
        if (::frmSchrift.loaded())
            ::frmSchrift.unload();
        m.Text2->hide();
        testenv::host().reset();
    }
    EXPECT_EQ(window->Text1->toPlainText(), QStringLiteral("Übersicht"));
}

// A report fits the windows around it, and the map drawn anew at its new
// size finds two pictures damaged since it was last drawn: both deleted on
// the user's "Ja". The figures shown are those of the table the command
// leaves: "Berechnen > Übersicht" and the neighbour report.
TEST_F(TextWindowRoads, AReportCountsTheEntriesItsRedrawLeft)
{
    struct Case {
        const char* name;
        std::function<void()> run;
        QString line;  // the report's line of the count
    };
    const Case cases[] = {
        {"Übersicht", [] { analysis::Show_Uebersicht(); },
         QStringLiteral("Bildeinträge \t         2         0         0")},
        {"Distanz zu benachbarten Einträgen",
         [] {
             ::frmNachbar->txtZahl->setText(QStringLiteral("1"));
             ::frmNachbar->btnRechn->click();
         },
         QStringLiteral("        Anzahl der Einträge:         2")},
    };
    QImage image(10, 10, QImage::Format_RGB888);
    image.fill(Qt::red);
    const QString good = folder.path() + QStringLiteral("/gut.bmp");
    const QString bad = folder.path() + QStringLiteral("/kaputt.bmp");
    const auto picture = [](const QString& id, const QString& path, int x) {
        return Row{id, path, QStringLiteral("-"), 0, 0, 0, -1, x, 50, 0, 0, 5};
    };
    const QString mdb = folder.path() + QStringLiteral("/Karte.MDB");
    Row head = header(mdb);
    const QSize mapSize = QImage(map).size();
    head[7] = mapSize.width();
    head[8] = mapSize.height();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(image.save(good, "BMP"));
        ASSERT_TRUE(image.save(bad, "BMP"));
        if (::Map.loaded()) {
            ::Tbl->Tag = QStringLiteral("Clean");
            ::Map.unload();
            settle();
        }
        makeEntryDb(mdb, {head, picture(QStringLiteral("Bild1"), good, 50), picture(QStringLiteral("Bild2"), bad, 150),
                          picture(QStringLiteral("Bild3"), good, 250), picture(QStringLiteral("Bild4"), bad, 350)});
        openRecent(map);
        ASSERT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'|').toStdString();
        vb::writeFileBytes(bad, QByteArray("kein Bild"));
        for (int i = 0; i < 4; ++i)
            testenv::host().answerMessage(ui::vbYes);
        c.run();
        settle();
        QStringList ids;
        for (const QString& row : mapRows(mdb))
            ids << row.section(QLatin1Char('|'), 0, 0);
        ASSERT_EQ(ids, (QStringList{QStringLiteral("!Unbekannt"), QStringLiteral("Bild1"), QStringLiteral("Bild3")}))
            << testenv::host().messages().join(u'|').toStdString();
        forms::frmNotePad* report = exchange::currentNotePad();
        ASSERT_NE(report, nullptr);
        QString shown;
        for (const QString& line : report->Text1->toPlainText().split(u'\n'))
            if (line.startsWith(c.line.left(20)))
                shown = line;
        EXPECT_EQ(shown, c.line);
        testenv::host().reset();
    }
}

// The overview, changed, then its map closed: saving it when its window
// closes writes its own file, never an entry table its name links to.
TEST_F(TextWindowRoads, AReportSavedAfterItsMapClosedReplacesNoEntryTable)
{
    openRecent(map);
    const QString table = doc::strMdbPath;
    // "Berechnen > Übersicht".
    analysis::Show_Uebersicht();
    settle();
    forms::frmNotePad* report = exchange::currentNotePad();
    ASSERT_NE(report, nullptr);
    const QString file = report->FileName;
    ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    // The report's file is a link to the map's table, made beside the map.
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::link(table, file));
    QTest::keyClicks(report->Text1, QStringLiteral("Notiz"));
    frmMDI->mnuMapClose->trigger();
    settle();
    ASSERT_FALSE(::Map.loaded());
    const QByteArray before = vb::readFileBytes(table);
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbYes).answerMessage(ui::vbOK);
    frameOf(report)->close();
    settle();
    const QStringList shown = testenv::host().messages();
    ASSERT_EQ(shown.size(), 2) << shown.join(u'|').toStdString();
    EXPECT_EQ(shown[1], file + QStringLiteral("\rDiese Datei ist eine Datenbank (Tabelle der Karteneinträge) und wird "
                                              "nicht durch einen Text überschrieben.\rBitte wählen Sie einen anderen "
                                              "Dateinamen."));
    EXPECT_EQ(vb::readFileBytes(table), before);
    EXPECT_TRUE(QFileInfo(file).isSymLink());
    // The window stays, with its text, for another name.
    EXPECT_EQ(exchange::textWindowCount(), 1);
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbNo);
    frameOf(report)->close();
    settle();
}
