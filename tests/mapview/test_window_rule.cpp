// Every top-level window with buttons follows one rule: shown, it lies whole
// on the screen, clear of the main window's title bar and menu bar, and has
// the keyboard; F1 shows its help page (its "Hilfe" button the same one);
// Esc presses its "Abbrechen" (or "Schließen", "Ende", "Beenden"), or closes
// it like its close box where it has none, and changes no entry; Enter
// presses the focused button, and with the focus on a check box or text box
// its default button ("OK", "Übernehmen" where it names none); the close box
// closes it. A tool window without push buttons closes on Esc and shows its
// page on F1 too. A window the program moves over the main window's head
// comes below it. And F1 over a menu item closes the menu.
#include "RedrawFixture.h"
#include "analysis/MeasureWindows.h"
#include "analysis/NeighbourWindow.h"
#include "analysis/PopulationWindows.h"
#include "common/frmAbout.h"
#include "common/frmDialog.h"
#include "coordinates/frmGPSData.h"
#include "document/MapOpening.h"
#include "document/SafeMode.h"
#include "document/frmMapNeu.h"
#include "entries/ColourWindow.h"
#include "entries/FigureWindows.h"
#include "entries/FillWindow.h"
#include "entries/FontWindow.h"
#include "entries/InfoWindow.h"
#include "entries/LineAreaWindows.h"
#include "entries/LineEndsWindow.h"
#include "entries/LineStyleWindow.h"
#include "entries/PropTransfer.h"
#include "entries/PropertyWindows.h"
#include "entries/ReferenceLineWindow.h"
#include "entries/SymbolWindow.h"
#include "entries/WidthWindow.h"
#include "entries/frmDigi.h"
#include "exchange/DistributionMap.h"
#include "exchange/PaintPrograms.h"
#include "exchange/dlgBMP.h"
#include "exchange/frmBMP.h"
#include "exchange/frmCSVImport.h"
#include "exchange/frmClipboard.h"
#include "exchange/frmGPS.h"
#include "exchange/frmWpImport.h"
#include "exchange/frmXL_Col_Exchg.h"
#include "gridsquares/frmRaster.h"
#include "mainwindow/RasterCommands.h"
#include "mainwindow/frmMapStart.h"
#include "mainwindow/frmOptions.h"
#include "mainwindow/frmTipps.h"
#include "mapview/frmBildZoom.h"
#include "mapview/frmMapSize.h"
#include "platform/ui/FormGeometry.h"
#include "mapview/ControlDrag.h"
#include "mapview/frmMoveObjects.h"
#include "platform/help/Help.h"
#include "platform/runtime/App.h"
#include "support/HelpFiles.h"
#include "printing/PrintWindows.h"
#include "printing/frmBMP_Info.h"
#include "printing/frmRand.h"
#include "printing/frmSeiten.h"
#include "table/ColumnDialogs.h"
#include "table/SearchReplace.h"
#include "table/SqlWindow.h"
#include "table/frmImport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QLayout>
#include <QScreen>
#include <QTest>
#include <functional>

using namespace redrawfixture;

namespace {

struct RuledWindow {
    const char* caption;
    std::function<void()> open;        // the user's road to the window
    std::function<QWidget*()> window;  // null once unloaded
    std::function<void()> unload;      // what the test leaves open goes
    // The button Esc presses (its caption), "" where Esc closes the window
    // like its close box, "-" for a window without push buttons (Esc closes
    // it; a tool window among them takes the keyboard, the others leave it).
    const char* cancel;
    // The help page F1 shows, below the help's folder, with its anchor.
    const char* page;
    // The button Enter presses with the focus on a check box or text box
    // (the window's default), "" for none.
    const char* enterPresses;
    // Enter on the focused cancel button presses it (a print run's window
    // takes no key but Esc).
    bool enter = true;
};

template <class F>
RuledWindow ruled(const char* caption, ui::FormRef<F>& ref, const char* cancel, const char* page,
                  const char* enterPresses = "", std::function<void()> open = {}, bool enter = true)
{
    if (!open)
        open = [&ref] { ref->show(); };
    return {caption, std::move(open), [&ref]() -> QWidget* { return ref.loaded() ? ref.get() : nullptr; },
            [&ref] { ref.unload(-1); }, cancel, page, enterPresses, enter};
}

enum class Road { Esc, Enter, EnterInField, CloseBox };

// The shipped help in the test's program folder, the program's help file.
void installHelp()
{
    testhelp::installShippedHelp();
    vb::App::setHelpFile(help::mainHelpFile());
}

// The main program's help page F1 or "Hilfe" showed.
QString pageShown()
{
    return testhelp::pageShown(help::mainHelpFile());
}

// A check box or text box of the window a user may type Enter into.
QWidget* fieldOf(QWidget* window)
{
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisibleTo(window) || !w->isEnabled())
            continue;
        auto* edit = qobject_cast<QLineEdit*>(w);
        if (qobject_cast<QCheckBox*>(w) || (edit && !edit->isReadOnly()))
            return w;
    }
    return nullptr;
}

void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// Opens the window by the user's road; nullptr, with the failure noted and
// the window gone, when it does not show.
QWidget* openShown(const RuledWindow& w)
{
    w.open();
    settle();
    QWidget* win = w.window();
    if (win && win->isVisible())
        return win;
    ADD_FAILURE() << "not shown";
    if (win)
        w.unload();
    return nullptr;
}

QWidget* target(QWidget* window)
{
    QWidget* focus = QApplication::focusWidget();
    return focus && focus->window() == window ? focus : window;
}

QString plain(const QAbstractButton* b)
{
    return b->text().remove(QLatin1Char('&')).trimmed();
}

QPushButton* buttonCaptioned(QWidget* window, const QString& caption)
{
    for (QPushButton* b : window->findChildren<QPushButton*>()) {
        if (b->window() == window && b->isVisibleTo(window) && b->isEnabled() && plain(b).compare(caption, Qt::CaseInsensitive) == 0)
            return b;
    }
    return nullptr;
}

bool mapWindowShown()
{
    QWidget* w = ::Map.get();
    if (auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
        w = frame;
    return w->isVisible();
}

// The press that starts a drag of the text box, given to the main window
// as the window system gives it.
QPoint dragPoint()
{
    forms::Map& map = *::Map;
    return map.mapTo(frmMDI.get(), map.Text2->geometry().center());
}

// The window is shown with the keyboard, then a drag begins on the map,
// its button held.
template <class F>
void dragOnMapBehind(ui::FormRef<F>& ref)
{
    ref->show();
    settle();
    QTest::mousePress(frmMDI->windowHandle(), Qt::LeftButton, {}, dragPoint());
    settle();
    // The button held, the text box is dragged.
    if (!::Map->drag().active())
        ::Map->drag().begin(::Map->Text2, QPointF(4, 4));
    EXPECT_TRUE(::Map->drag().active());
}

void endDragOnMap()
{
    if (QGuiApplication::mouseButtons() != Qt::NoButton)
        QTest::mouseRelease(frmMDI->windowHandle(), Qt::LeftButton, {}, dragPoint());
    settle();
}

template <class F>
void openOn(const QString& id, ui::FormRef<F>& ref)
{
    selectEntry(*::Map, id);
    ref->show();
}

const std::vector<RuledWindow>& ruledWindows()
{
    static const std::vector<RuledWindow> windows{
        ruled("Optionen", ::frmOptions, "Abbrechen", "html/Optionen.htm", "OK", [] { frmMDI->mnuOptions->trigger(); }),
        ruled("Größe der Karte", ::frmMapSize, "Abbrechen", "html/Karte.htm#Groesse", "Übernehmen", [] { frmMDI->mnuMapSize_Click(); }),
        ruled("Karteneinträge verschieben", ::frmMoveObjects, "Schließen", "html/Object.htm#Eigenschaften", "", [] { frmMDI->mnMoveObjects_Click(); }),
        ruled("Raster-  oder Planquadrate erstellen", ::frmRaster, "Schließen", "html/koordinaten.htm#Raster", "",
              [] { mainwindow::mnuRasterErstellen_Click(); }),
        ruled("Karteneinträge ersetzen", ::frmReplace, "Abbrechen", "html/Tabelle.htm#Suchen", "", [] { table::mnuReplace_Click(); }),
        ruled("Neue Karte erstellen", ::frmMapNeu, "Abbrechen", "html/Karte.htm#Oeffnen", "Karte erstellen", [] { frmMDI->mnuMapNeu->trigger(); }),
        ruled("Objekt zuordnen", ::frmInfo, "Schließen", "html/Object.htm#Bezugspunkt", "", [] { frmMDI->mnuAdFlche_Click(); }),
        ruled("SQL-Abfrage", ::frmSql, "", "html/Tabelle.htm#Suchen", "", [] { table::mnuSQL_Click(); }),
        // Its distance box keeps the focus from a button set by code.
        ruled("Maßstab der Karte", ::frmMass, "Schließen", "html/Scale.htm", "", {}, false),
        ruled("Bezugslinie", ::frmRfline, "Schließen", "html/Object.htm#Bezugspunkt"),
        ruled("Nachbarschaft", ::frmNachbar, "Abbrechen", "html/Calc.htm"),
        ruled("Distanz der Einträge", ::frmDistanz, "Schließen", "html/Calc.htm"),
        ruled("Populationsparameter", ::frmPopOptions, "Abbrechen", "html/Calc.htm#Population"),
        ruled("Texteinträge den Farben zuordnen", ::frmZuord, "Abbrechen", "html/Calc.htm#Population"),
        ruled("Eigenschaften übertragen", ::frmPropTransfer, "Abbrechen", "html/Object.htm#Eigenschaften"),
        ruled("Figur zeichnen", ::frmFigur, "Schließen", "html/Poly.htm#Figur"),
        ruled("Eigenschaften", ::frmEigenschaften, "", "html/Poly.htm#Figur", "", [] { openOn(QStringLiteral("Figur1"), ::frmEigenschaften); }),
        ruled("Fläche digitalisieren", ::frmDigi, "Beenden", "html/Poly.htm#Digitalisieren"),
        ruled("Linienbreite", ::frmDrawBreite, "-", "html/Poly_Chge.htm#Linie_gestalten"),
        ruled("Eckpunkte", ::frmFlKord, "", "html/Poly_Chge.htm#PolyCorr"),
        ruled("Polygon zeichnen", ::frmFigurDraw, "-", "html/Poly.htm"),
        ruled("Linienstil", ::frmLnStil, "Abbrechen", "html/Poly_Chge.htm#Linie_gestalten", "Übernehmen",
              [] {
                  // Without a line it says so and opens anyway.
                  testenv::host().answerMessage(ui::vbOK);
                  ::frmLnStil->show();
              }),
        ruled("Farbe", ::frmFarb, "", "html/Farbe.html"),
        ruled("Schrift", ::frmSchrift, "Schließen", "html/Text2.htm"),
        ruled("Linien-Endpunkte", ::frmLineEndpunkte, "Schließen", "html/Poly_Chge.htm#Linie_gestalten", "Übernehmen"),
        ruled("Zeichen", ::frmSymbol, "", "html/Text2.htm#Symbol"),
        ruled("Fläche füllen", ::frmFill, "Schließen", "html/Poly_Chge.htm#PolyFill", "Schließen", [] { openOn(QStringLiteral("Figur1"), ::frmFill); }),
        ruled("Verbreitung erstellen", ::frmVerbr, "Abbrechen", "html/import.htm#kvx"),
        ruled("Texteinträge oder Symbole austauschen", ::frmXL_Col_Exchg, "Schließen", "html/Excelimport.html#Excel"),
        ruled("Malprogramm öffnen", ::frmMalprgOpen, "Abbrechen", "html/Druck.htm#Bild", "",
              [] {
                  // No search for paint programs.
                  testenv::host().answerMessage(ui::vbNo);
                  ::frmMalprgOpen->show();
              }),
        ruled("Malprogramm", ::frmMalprg, "Schließen", "html/Druck.htm#Bild"),
        ruled("Bild in der Zwischenablage", ::frmClipboard, "", "html/Object.htm#Bild"),
        // Placed at the corner once shown.
        ruled("Text in der Zwischenablage", ::frmClipboard, "", "html/Object.htm#Bild", "",
              [] { ::frmClipboard->showText(QStringLiteral("Kirche")); }),
        // Esc in the colour window while a drag of the text runs on the map.
        {"Farbe beim Ziehen", [] { dragOnMapBehind(::frmFarb); },
         []() -> QWidget* { return ::frmFarb.loaded() ? ::frmFarb.get() : nullptr; },
         [] {
             endDragOnMap();
             ::frmFarb.unload(-1);
         },
         "", "html/Farbe.html", "", true},
        // Shown again from "Optionen": at the corner, below the menu bar.
        ruled("Farbe aus den Optionen", ::frmFarb, "", "html/Farbe.html", "Übernehmen",
              [] {
                  ::frmOptions->show();
                  ::frmOptions->cmdPalChange_Click();
                  ::frmOptions.unload(-1);
              }),
        ruled("Wegpunkte in die Karte importieren", ::frmWpImport, "", "html/importGPS.htm#Wegpunkte"),
        ruled("Bitmap exportieren", ::dlgBMP, "Abbrechen", "html/Druck.htm#Bild", "Speichern"),
        ruled("GPS", ::frmGPS, "", "html/importGPS.htm", "Weiter  >>"),
        ruled("CSV-Import", ::frmCSVImport, "-", "html/Excelimport.html#CSV"),
        ruled("GPS-Daten", ::frmGPSData, "Abbrechen", "html/koordinaten.htm#Netz"),
        ruled("Druckpfad", ::frmDruckpfad, "", "html/Druck.htm#Drucken", "übernehmen"),
        ruled("Drucken", ::frmPRN, "Abbrechen", "html/Druck.htm#Drucken", "", {}, false),
        ruled("Seitenränder", ::frmRand, "schließen", "html/Druck.htm#Vorschau", "übernehmen"),
        ruled("Druckvorschau", ::frmSeiten, "schließen", "html/Druck.htm", "übernehmen"),
        ruled("Bildinformation", ::frmBMP_Info, "", "html/Druck.htm#Bild", "OK"),
        ruled("Spalte anfügen", ::frmSpalteApp, "Abbrechen", "html/Tabelle.htm#Spalten", "neue Spalte anfügen"),
        ruled("Spalte löschen", ::frmSpalteDel, "Abbrechen", "html/Tabelle.htm#Spalten", "Entfernen"),
        ruled("Spalten ausblenden", ::frmSpltHide, "", "html/Tabelle.htm#Spalten", "Fertig"),
        ruled("Einträge", ::frmEintraege, "-", "html/Object.htm#Sichtbar"),
        ruled("Karteneinträge importieren", ::frmImport, "Abbrechen", "html/import.htm", "Quelldatei auswählen"),
        ruled("Lupe", ::frmBildZoom, "", "html/Karte.htm#Zoom", "Ok"),
        ruled("Tipps", ::frmTipps, "Schließen", "Velkor.html", "Schließen"),
        ruled("Info", ::frmAbout, "", "html/Bedienung.htm", "OK"),
        ruled("Kalibrierungsdateien", ::frmDialog, "Abbrechen", "html/koordinaten.htm#Kalibrieren", "OK"),
        ruled("Karte + Einträge im abgesicherten Modus öffnen", ::frmAbgesichert, "Abbrechen", "html/tableRep.htm#Abgesichert",
              "Weiter >>"),
    };
    return windows;
}

forms::Map& openRuleMap()
{
    const Row figure{QStringLiteral("Figur1"), QStringLiteral("Figur"), QStringLiteral("F 1"), 0, 1, 14, -101,
                     300, 300, 100, 60, 20};
    forms::Map& map = openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("Kirche"), 200, 100), figure},
                              QSize(800, 600), qRgb(255, 255, 255), QSize(760, 560));
    frmMDI->move(0, 0);
    map.MASS = 1;
    map.MASSEINHT = QStringLiteral(" m");
    doc::nMapWidth = 800;
    doc::nMapHeight = 600;
    selectEntry(map, QStringLiteral("Text1"));
    settle();
    return map;
}

}  // namespace

TEST(WindowRule, EveryWindowOpensOnScreenTakesTheKeyboardAndEndsAsItsCancelButton)
{
    installHelp();
    for (const RuledWindow& w : ruledWindows()) {
        for (Road road : {Road::Esc, Road::Enter, Road::EnterInField, Road::CloseBox}) {
            SCOPED_TRACE(std::string(w.caption) + " road " + std::to_string(int(road)));
            openRuleMap();
            const int headBottom = frmMDI->menuBar()->mapToGlobal(QPoint(0, frmMDI->menuBar()->height())).y();
            QWidget* win = openShown(w);
            if (!win)
                continue;

            const bool keys = std::string(w.cancel) != "-";
            // Shown: whole on the screen, clear of the main window's head,
            // with the keyboard.
            const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            const QRect outer = win->frameGeometry();
            const QRect fitted(outer.topLeft(), outer.size().boundedTo(screen.size()));
            EXPECT_TRUE(screen.contains(fitted)) << outer.x() << "," << outer.y() << " " << outer.width() << "x"
                                                 << outer.height();
            // The preview places itself over the whole work area, the main
            // window's head too.
            if (std::string(w.caption) != "Druckvorschau" && outer.height() <= screen.bottom() + 1 - headBottom) {
                EXPECT_GE(outer.top(), headBottom);
            }
            if (keys) {
                EXPECT_EQ(QApplication::activeWindow(), win);
                EXPECT_TRUE(win->isAncestorOf(QApplication::focusWidget()));
            } else if (road == Road::Enter || road == Road::EnterInField) {
                w.unload();
                settle();
                continue;
            }

            QPushButton* cancel = *w.cancel && keys ? buttonCaptioned(win, QString::fromUtf8(w.cancel)) : nullptr;
            if (*w.cancel && keys && !cancel) {
                ADD_FAILURE() << "no button " << w.cancel;
                w.unload();
                continue;
            }
            if (road == Road::Esc) {
                // F1 shows the window's page, and so does its "Hilfe".
                testenv::host().reset();
                QTest::keyClick(target(win), Qt::Key_F1);
                settle();
                EXPECT_EQ(pageShown(), QString::fromUtf8(w.page)) << "F1";
                win = w.window();
                if (!win || !win->isVisible()) {
                    ADD_FAILURE() << "F1 closed the window";
                    continue;
                }
                if (QPushButton* help = buttonCaptioned(win, QStringLiteral("Hilfe"))) {
                    help->click();
                    settle();
                    EXPECT_EQ(pageShown(), QString::fromUtf8(w.page)) << "Hilfe";
                }
                win = w.window();
                if (!win || !win->isVisible()) {
                    ADD_FAILURE() << "Hilfe closed the window";
                    continue;
                }
                cancel = *w.cancel ? buttonCaptioned(win, QString::fromUtf8(w.cancel)) : nullptr;
            }
            if (road == Road::EnterInField) {
                // A window with "OK" or "Übernehmen" has a default button.
                if (buttonCaptioned(win, QStringLiteral("OK")) || buttonCaptioned(win, QStringLiteral("Übernehmen"))) {
                    bool hasDefault = false;
                    for (QPushButton* b : win->findChildren<QPushButton*>())
                        hasDefault = hasDefault || (b->window() == win && b->isDefault());
                    EXPECT_TRUE(hasDefault);
                }
                // Enter in a check box or text box (else the window) presses
                // the default button, and only that; its own work is left out.
                QPushButton* byDefault =
                    *w.enterPresses ? buttonCaptioned(win, QString::fromUtf8(w.enterPresses)) : nullptr;
                if (*w.enterPresses && !byDefault) {
                    ADD_FAILURE() << "no button " << w.enterPresses;
                    w.unload();
                    continue;
                }
                int pressedByEnter = 0;
                QObject enterGuard;
                for (QPushButton* b : win->findChildren<QPushButton*>()) {
                    if (b->window() != win)
                        continue;
                    QObject::disconnect(b, &QAbstractButton::clicked, nullptr, nullptr);
                    QObject::connect(b, &QAbstractButton::clicked, &enterGuard,
                                     [&pressedByEnter, b, byDefault] { pressedByEnter += b == byDefault ? 1 : 100; });
                }
                QWidget* field = fieldOf(win);
                if (field)
                    field->setFocus();
                else if (QApplication::focusWidget() && qobject_cast<QPushButton*>(QApplication::focusWidget()))
                    QApplication::focusWidget()->clearFocus();
                QTest::keyClick(field ? field : target(win), Qt::Key_Return);
                settle();
                EXPECT_EQ(pressedByEnter, byDefault ? 1 : 0) << (field ? field->metaObject()->className() : "window");
                if (w.window())
                    w.unload();
                settle();
                continue;
            }

            // Which button the key pressed.
            int pressed = 0;
            QObject guard;
            if (cancel)
                QObject::connect(cancel, &QAbstractButton::clicked, &guard, [&pressed] { ++pressed; });
            const QStringList rowsBefore = rowsInFile(doc::WorkingCopyPath());
            switch (road) {
            case Road::Esc:
                QTest::keyClick(target(win), Qt::Key_Escape);
                break;
            case Road::Enter:
                // Enter presses the focused button: the cancel button, or
                // where there is none, any other.
                if (!cancel || !w.enter) {
                    w.unload();
                    settle();
                    continue;
                }
                cancel->setFocus();
                ASSERT_EQ(QApplication::focusWidget(), cancel);
                QTest::keyClick(cancel, Qt::Key_Return);
                break;
            case Road::EnterInField:
                break;
            case Road::CloseBox:
                win->close();
                break;
            }
            settle();
            if (cancel && road != Road::CloseBox) {
                EXPECT_EQ(pressed, 1);
            } else {
                EXPECT_TRUE(!w.window() || !w.window()->isVisible());
            }
            if (road == Road::Esc) {
                EXPECT_EQ(rowsInFile(doc::WorkingCopyPath()), rowsBefore);
            }
            // Whatever ended the new-map dialog, the map is back and the
            // blank picture gone.
            if (::frmMapNeu.loaded() == false && std::string(w.caption) == "Neue Karte erstellen") {
                EXPECT_TRUE(mapWindowShown());
                EXPECT_FALSE(::frmBMP.loaded());
            }
            if (w.window())
                w.unload();
            settle();
        }
    }
}

// The program moves a shown window to the screen's corner, over the main
// window's title and menu bar: it comes to lie below them.
TEST(WindowRule, AWindowTheProgramMovesOverTheMenuBarComesBelowIt)
{
    for (const RuledWindow& w : ruledWindows()) {
        // The preview places itself over the whole work area.
        if (std::string(w.caption) == "Druckvorschau")
            continue;
        SCOPED_TRACE(w.caption);
        openRuleMap();
        const int headBottom = frmMDI->menuBar()->mapToGlobal(QPoint(0, frmMDI->menuBar()->height())).y();
        QWidget* win = openShown(w);
        if (!win)
            continue;
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        win->move(screen.topLeft());
        settle();
        const QRect outer = win->frameGeometry();
        if (outer.height() <= screen.bottom() + 1 - headBottom) {
            EXPECT_GE(outer.top(), headBottom);
        }
        EXPECT_TRUE(screen.contains(outer.topLeft()));
        w.unload();
        settle();
    }
}

TEST(WindowRule, EnterPressesTheFocusedButton)
{
    openRuleMap();
    // "Verschieben" in the move window.
    frmMDI->mnMoveObjects_Click();
    settle();
    forms::frmMoveObjects& move = *::frmMoveObjects;
    move.btnMove->show();
    int moves = 0;
    QObject::connect(move.btnMove, &QPushButton::clicked, [&moves] { ++moves; });
    move.btnMove->setFocus();
    QTest::keyClick(move.btnMove, Qt::Key_Return);
    settle();
    EXPECT_EQ(moves, 1);
    ::frmMoveObjects.unload();

    // "Weiter >>" and Esc in the safe-mode dialog.
    for (const bool escape : {false, true}) {
        doc::SafeModeChoice = 13;
        forms::frmAbgesichert& safe = *::frmAbgesichert;
        safe.show();
        settle();
        safe.optChoice[1]->setChecked(true);
        if (escape) {
            QTest::keyClick(target(&safe), Qt::Key_Escape);
        } else {
            safe.cmdWeiter->setFocus();
            QTest::keyClick(safe.cmdWeiter, Qt::Key_Return);
        }
        settle();
        EXPECT_FALSE(safe.isVisible());
        EXPECT_EQ(doc::SafeModeChoice, escape ? 4 : 1);
        ::frmAbgesichert.unload();
    }
}

TEST(WindowRule, HelpOverAMenuItemClosesTheMenu)
{
    openRuleMap();
    vb::App::setHelpFile(QStringLiteral("Velkor.hlp"));
    testenv::host().reset();
    QMenu* menu = frmMDI->mnuKarte->subMenu();
    menu->popup(QPoint(10, 10));
    settle();
    ASSERT_TRUE(menu->isVisible());
    menu->setActiveAction(frmMDI->mnuZoom);
    QTest::keyClick(menu, Qt::Key_F1);
    settle();
    const auto helps = testenv::host().shown(ui::TestUiHost::Kind::Help);
    ASSERT_EQ(helps.size(), 1);
    EXPECT_EQ(helps[0].detail, QStringLiteral("17"));
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// "Objekt > Symbol" opens the font window and the symbol chooser; the
// keyboard is in the chooser, where Esc closes it and F1 shows its page.
TEST(WindowRule, TheSymbolCommandLeavesTheKeyboardInTheChooser)
{
    installHelp();
    openRuleMap();
    selectEntry(*::Map, QStringLiteral("Text1"));
    frmMDI->mnuSymbol_Click();
    settle();
    ASSERT_TRUE(::frmSymbol.loaded() && ::frmSymbol->isVisible());
    ASSERT_TRUE(::frmSchrift.loaded() && ::frmSchrift->isVisible());
    EXPECT_EQ(QApplication::activeWindow(), ::frmSymbol.get());
    EXPECT_TRUE(::frmSymbol->isAncestorOf(QApplication::focusWidget()));
    testenv::host().reset();
    QTest::keyClick(target(::frmSymbol.get()), Qt::Key_F1);
    settle();
    EXPECT_EQ(pageShown(), QStringLiteral("html/Text2.htm#Symbol"));
    QTest::keyClick(target(::frmSymbol.get()), Qt::Key_Escape);
    settle();
    EXPECT_TRUE(!::frmSymbol.loaded() || !::frmSymbol->isVisible());
}

// Every window is as wide as its caption needs in the title bar (the bold
// title and the bar's buttons), up to the screen's width, and no narrower
// than its contents; a caption that grows while the window is shown (an
// entry's name after "Linienstil - ") widens it too.
TEST(WindowRule, EveryWindowShowsItsCaptionWhole)
{
    const auto whole = [](QWidget* win, const char* when) {
        EXPECT_GE(win->width(), std::min(ui::titleWidth(win), ui::workArea(win).width()))
            << when << ": " << win->windowTitle().toStdString();
        if (win->layout()) {
            EXPECT_GE(win->width(), win->layout()->totalMinimumSize().width()) << when;
        }
    };
    for (const RuledWindow& w : ruledWindows()) {
        SCOPED_TRACE(w.caption);
        openRuleMap();
        QWidget* win = openShown(w);
        if (!win)
            continue;
        whole(win, "shown");
        // A window whose layout fixes its size to the contents keeps its
        // one caption.
        if (win->layout() && win->layout()->sizeConstraint() == QLayout::SetFixedSize) {
            w.unload();
            settle();
            continue;
        }
        win->setWindowTitle(win->windowTitle() + QStringLiteral(" - Wanderweg am Nordufer des Teiches"));
        settle();
        whole(win, "caption grown");
        w.unload();
        settle();
    }
}
