// Every top-level window with buttons follows one rule: shown, it lies whole
// on the screen, clear of the main window's title bar and menu bar, and has
// the keyboard; F1 opens its help page; Esc presses its "Abbrechen" (or
// "Schließen", "Ende", "Beenden"), or closes it like its close box where it
// has none, and changes no entry; Enter presses the focused button; the
// close box closes it. A tool window without push buttons closes on Esc. A
// window the program moves over the main window's head comes below it. And
// F1 over a menu item closes the menu.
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
#include "platform/runtime/App.h"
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
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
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
    // like its close box, "-" for a window without push buttons (it takes
    // no keyboard; Esc closes it).
    const char* cancel;
    int help;  // F1's topic; 0: its "Hilfe" button, if it has one
    // Enter on the focused cancel button presses it (a print run's window
    // takes no key but Esc).
    bool enter = true;
};

template <class F>
RuledWindow ruled(const char* caption, ui::FormRef<F>& ref, const char* cancel, std::function<void()> open = {},
                  int help = 0, bool enter = true)
{
    if (!open)
        open = [&ref] { ref->show(); };
    return {caption, std::move(open), [&ref]() -> QWidget* { return ref.loaded() ? ref.get() : nullptr; },
            [&ref] { ref.unload(-1); }, cancel, help, enter};
}

enum class Road { Esc, Enter, CloseBox };

void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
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
        ruled("Optionen", ::frmOptions, "Abbrechen", [] { frmMDI->mnuOptions->trigger(); }, 140),
        ruled("Größe der Karte", ::frmMapSize, "Abbrechen", [] { frmMDI->mnuMapSize_Click(); }, 37),
        ruled("Karteneinträge verschieben", ::frmMoveObjects, "Schließen", [] { frmMDI->mnMoveObjects_Click(); }),
        ruled("Raster-  oder Planquadrate erstellen", ::frmRaster, "Schließen",
              [] { mainwindow::mnuRasterErstellen_Click(); }),
        ruled("Karteneinträge ersetzen", ::frmReplace, "Abbrechen", [] { table::mnuReplace_Click(); }),
        ruled("Neue Karte erstellen", ::frmMapNeu, "Abbrechen", [] { frmMDI->mnuMapNeu->trigger(); }),
        ruled("Objekt zuordnen", ::frmInfo, "Schließen", [] { frmMDI->mnuAdFlche_Click(); }),
        ruled("SQL-Abfrage", ::frmSql, "", [] { table::mnuSQL_Click(); }),
        // Its distance box keeps the focus from a button set by code.
        ruled("Maßstab der Karte", ::frmMass, "Schließen", {}, 0, false),
        ruled("Bezugslinie", ::frmRfline, "Schließen"),
        ruled("Nachbarschaft", ::frmNachbar, "Abbrechen"),
        ruled("Distanz der Einträge", ::frmDistanz, "Schließen"),
        ruled("Populationsparameter", ::frmPopOptions, "Abbrechen"),
        ruled("Texteinträge den Farben zuordnen", ::frmZuord, "Abbrechen"),
        ruled("Eigenschaften übertragen", ::frmPropTransfer, "Abbrechen"),
        ruled("Figur zeichnen", ::frmFigur, "Schließen"),
        ruled("Eigenschaften", ::frmEigenschaften, "", [] { openOn(QStringLiteral("Figur1"), ::frmEigenschaften); }),
        ruled("Fläche digitalisieren", ::frmDigi, "Beenden"),
        ruled("Linienbreite", ::frmDrawBreite, "-"),
        ruled("Eckpunkte", ::frmFlKord, "", {}, 197),
        ruled("Polygon zeichnen", ::frmFigurDraw, "-"),
        ruled("Linienstil", ::frmLnStil, "Abbrechen",
              [] {
                  // Without a line it says so and opens anyway.
                  testenv::host().answerMessage(ui::vbOK);
                  ::frmLnStil->show();
              }),
        ruled("Farbe", ::frmFarb, ""),
        ruled("Schrift", ::frmSchrift, "Schließen"),
        ruled("Linien-Endpunkte", ::frmLineEndpunkte, "Schließen"),
        ruled("Zeichen", ::frmSymbol, "-"),
        ruled("Fläche füllen", ::frmFill, "Schließen", [] { openOn(QStringLiteral("Figur1"), ::frmFill); }),
        ruled("Verbreitung erstellen", ::frmVerbr, "Abbrechen"),
        ruled("Texteinträge oder Symbole austauschen", ::frmXL_Col_Exchg, "Schließen"),
        ruled("Malprogramm öffnen", ::frmMalprgOpen, "Abbrechen",
              [] {
                  // No search for paint programs.
                  testenv::host().answerMessage(ui::vbNo);
                  ::frmMalprgOpen->show();
              }),
        ruled("Malprogramm", ::frmMalprg, "Schließen"),
        ruled("Bild in der Zwischenablage", ::frmClipboard, ""),
        // Placed at the corner once shown.
        ruled("Text in der Zwischenablage", ::frmClipboard, "",
              [] { ::frmClipboard->showText(QStringLiteral("Kirche")); }),
        // Esc in the colour window while a drag of the text runs on the map.
        {"Farbe beim Ziehen", [] { dragOnMapBehind(::frmFarb); },
         []() -> QWidget* { return ::frmFarb.loaded() ? ::frmFarb.get() : nullptr; },
         [] {
             endDragOnMap();
             ::frmFarb.unload(-1);
         },
         "", 0, true},
        // Shown again from "Optionen": at the corner, below the menu bar.
        ruled("Farbe aus den Optionen", ::frmFarb, "",
              [] {
                  ::frmOptions->show();
                  ::frmOptions->cmdPalChange_Click();
                  ::frmOptions.unload(-1);
              }),
        ruled("Wegpunkte in die Karte importieren", ::frmWpImport, ""),
        ruled("Bitmap exportieren", ::dlgBMP, "Abbrechen"),
        ruled("GPS", ::frmGPS, ""),
        ruled("CSV-Import", ::frmCSVImport, "-"),
        ruled("GPS-Daten", ::frmGPSData, "Abbrechen"),
        ruled("Druckpfad", ::frmDruckpfad, ""),
        ruled("Drucken", ::frmPRN, "Abbrechen", {}, 0, false),
        ruled("Seitenränder", ::frmRand, "schließen"),
        ruled("Druckvorschau", ::frmSeiten, "schließen"),
        ruled("Bildinformation", ::frmBMP_Info, ""),
        ruled("Spalte anfügen", ::frmSpalteApp, "Abbrechen"),
        ruled("Spalte löschen", ::frmSpalteDel, "Abbrechen"),
        ruled("Spalten ausblenden", ::frmSpltHide, ""),
        ruled("Einträge", ::frmEintraege, "-"),
        ruled("Karteneinträge importieren", ::frmImport, "Abbrechen"),
        ruled("Lupe", ::frmBildZoom, ""),
        ruled("Tipps", ::frmTipps, "Schließen"),
        ruled("Info", ::frmAbout, ""),
        ruled("Kalibrierungsdateien", ::frmDialog, "Abbrechen"),
        ruled("Karte + Einträge im abgesicherten Modus öffnen", ::frmAbgesichert, "Abbrechen"),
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
    vb::App::setHelpFile(QStringLiteral("Velkor.hlp"));
    for (const RuledWindow& w : ruledWindows()) {
        for (Road road : {Road::Esc, Road::Enter, Road::CloseBox}) {
            SCOPED_TRACE(std::string(w.caption) + " road " + std::to_string(int(road)));
            openRuleMap();
            const int headBottom = frmMDI->menuBar()->mapToGlobal(QPoint(0, frmMDI->menuBar()->height())).y();
            w.open();
            settle();
            QWidget* win = w.window();
            if (!win || !win->isVisible()) {
                ADD_FAILURE() << "not shown";
                if (win)
                    w.unload();
                continue;
            }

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
            } else if (road == Road::Enter) {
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
            // F1: the window's help topic, or its "Hilfe" button.
            QPushButton* help = buttonCaptioned(win, QStringLiteral("Hilfe"));
            if (road == Road::Esc && (w.help > 0 || help)) {
                testenv::host().reset();
                int helpPressed = 0;
                QObject helpGuard;
                if (help)
                    QObject::connect(help, &QAbstractButton::clicked, &helpGuard, [&helpPressed] { ++helpPressed; });
                QTest::keyClick(target(win), Qt::Key_F1);
                settle();
                if (w.help > 0) {
                    const auto helps = testenv::host().shown(ui::TestUiHost::Kind::Help);
                    EXPECT_EQ(helps.size(), 1);
                    if (!helps.isEmpty()) {
                        EXPECT_EQ(helps[0].detail, QString::number(w.help));
                    }
                } else {
                    EXPECT_EQ(helpPressed, 1);
                }
                testenv::host().reset();
                win = w.window();
                if (!win || !win->isVisible()) {
                    ADD_FAILURE() << "F1 closed the window";
                    continue;
                }
                cancel = *w.cancel ? buttonCaptioned(win, QString::fromUtf8(w.cancel)) : nullptr;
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
        w.open();
        settle();
        QWidget* win = w.window();
        if (!win || !win->isVisible()) {
            ADD_FAILURE() << "not shown";
            if (win)
                w.unload();
            continue;
        }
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

// The narrow column windows are as wide as their captions need in the title
// bar (the bold title and the bar's buttons).
TEST(WindowRule, TheColumnWindowsShowTheirCaptionsWhole)
{
    for (const RuledWindow& w : ruledWindows()) {
        if (std::string(w.caption).rfind("Spalte", 0) != 0)
            continue;
        SCOPED_TRACE(w.caption);
        openRuleMap();
        w.open();
        settle();
        QWidget* win = w.window();
        if (!win || !win->isVisible()) {
            ADD_FAILURE() << "not shown";
            if (win)
                w.unload();
            continue;
        }
        EXPECT_GE(win->width(), std::min(ui::titleWidth(win), ui::workArea(win).width()))
            << win->windowTitle().toStdString();
        w.unload();
        settle();
    }
}
