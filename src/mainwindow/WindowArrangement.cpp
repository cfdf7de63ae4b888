#include "mainwindow/WindowArrangement.h"

#include "document/ToolWindows.h"
#include "entries/ColourWindow.h"
#include "exchange/NotePad.h"
#include "mainwindow/frmMDI.h"
#include "mainwindow/ToolbarActions.h"
#include "mapview/Map.h"
#include "mapview/ViewRebuild.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/WindowKeys.h"
#include "table/ColumnDialogs.h"
#include "table/Tbl.h"

#include <QAction>
#include <QMdiSubWindow>

#include <algorithm>
#include <functional>

namespace {

constexpr int errCantSizeWhileMinMax = 384;
// The narrowest strip of the current text window, in twips.
constexpr int kTextStrip = 2000;

// The toolbar button "Tbl" exists only in some toolbar layouts; every
// access to it ignores failures.
void tableButton(const std::function<void(ui::ToolbarButton&)>& set)
{
    vb::ignoreErrors([&] { set(::frmMDI->Toolbar1->Buttons(QStringLiteral("Tbl"))); });
}

// The border around the map window's inner area, in twips.
int frameWidth(QWidget* form)
{
    return ui::formWidth(form) - ui::innerWidthTwips(form);
}

int frameHeight(QWidget* form)
{
    return ui::formHeight(form) - ui::innerHeightTwips(form);
}

void setTableButtonState(bool on)
{
    tableButton([on](ui::ToolbarButton& button) {
        button.setTag(on ? QStringLiteral("On") : QStringLiteral("Off"));
        button.setValue(on ? 1 : 0);
    });
}

// A failing step of the fitting: a window that is minimised or maximised
// cannot be moved; the active child is made normal when it is maximised.
// Anything else is reported. Either way the fitting goes on.
void fittingStep(const std::function<void()>& step)
{
    const auto failure = vb::attempt(step);
    if (!failure)
        return;
    if (failure->number() == errCantSizeWhileMinMax) {
        vb::ignoreErrors([] {
            QMdiSubWindow* active = ::frmMDI->mdiArea->activeSubWindow();
            if (active && active->isMaximized())
                ui::showInState(active, ui::vbNormal);
        });
        return;
    }
    vb::MsgBox(vb::Str(failure->number()) + QStringLiteral("\r") + failure->description(), ui::vbExclamation,
               vb::LoadResString(87) + QStringLiteral(" 186"));
}

// A child window lying outside the main window's visible area (which has no
// scroll bars) is moved back into it, at the left edge.
void keepInArea(QWidget* form)
{
    QWidget* frame = ui::formFrame(form);
    const QRect area = ::frmMDI->mdiArea->viewport()->rect();
    if (!frame->isVisible() || frame->isMinimized() || area.contains(frame->geometry()))
        return;
    const int top = std::clamp(frame->y(), 0, std::max(0, area.height() - frame->height()));
    frame->move(0, top);
    if (frame->width() > area.width() || frame->height() > area.height() - top)
        frame->resize(std::min(frame->width(), area.width()), std::min(frame->height(), area.height() - top));
}

// Setting a window's size raises its resize handling at once, and the table
// window's handling fits again: a nested pass would only repeat this one.
bool fitting = false;
// The window menu's arrangement is under way.
bool held = false;

}  // namespace

void holdWindowFitting(bool hold)
{
    held = hold;
}

void Fenster_Einpassen()
{
    if (!::frmMDI->Karte || fitting || held)
        return;
    fitting = true;
    struct Reset {
        ~Reset() { fitting = false; }
    } reset;
    const ui::KeyboardStays keyboard;

    QWidget* area = ::frmMDI->mdiArea;
    forms::Map* map = ::Map.get();
    forms::Tbl* tbl = ::Tbl.get();
    const auto clientWidth = [area] { return ui::innerWidthTwips(area); };
    const auto clientHeight = [area] { return ui::innerHeightTwips(area); };

    fittingStep([&] { ui::setWindowState(map, ui::vbNormal); });
    // The current text window takes a strip on the left: 2000 twips, or as
    // wide as its text needs (a report's columns, room for typing a new
    // text), up to half the area. No open text window, no strip.
    if (forms::frmNotePad* text = exchange::currentNotePad()) {
        const int needed = int(exchange::textWindowWidth(text) * ui::twipsPerPixelX(text));
        const int strip = std::max(kTextStrip, std::min(needed, clientWidth() / 2));
        fittingStep([&] {
            ui::setWindowState(text, ui::vbNormal);
            ui::setFormLeft(text, 0);
            ui::setFormWidth(text, strip);
        });
        fittingStep([&] { ui::setFormLeft(tbl, strip); });
        fittingStep([&] { ui::setFormLeft(map, strip); });
        fittingStep([&] {
            map->NeuSize = false;
            ui::setFormWidth(map, clientWidth() - strip);
            map->NeuSize = true;
            ui::setFormWidth(map, clientWidth() - strip);
        });
        fittingStep([&] { ui::setFormWidth(tbl, clientWidth() - strip); });
        fittingStep([&] {
            ui::setFormLeft(text, 0);
            ui::setFormTop(text, 0);
            ui::setFormWidth(text, strip - 5);
            ui::setFormHeight(text, clientHeight());
        });
    }
    fittingStep([&] { ui::setFormLeft(map, 0); });
    fittingStep([&] {
        if (map->twipMapHo < 100)
            map->FensterSize();
    });

    switch (ui::WindowState(tbl)) {
    case ui::vbMinimized: {
        // The map window stays clear of the minimised windows' icons, which
        // would cover its horizontal scroll bar.
        const auto roomHeight = [map] { return ui::heightAboveIconsTwips(::frmMDI->mdiArea, map); };
        fittingStep([&] {
            map->NeuSize = false;
            if (roomHeight() > map->twipMapHo) {
                ui::setFormHeight(map, map->twipMapHo);
            } else {
                ui::setFormHeight(map, roomHeight());
                map->NeuSize = true;
            }
        });
        fittingStep([&] {
            if (clientWidth() > map->twipMapBr) {
                ui::setFormWidth(map, map->twipMapBr);
            } else {
                map->NeuSize = true;
                ui::setFormWidth(map, clientWidth());
            }
        });
        fittingStep([&] { tbl->TblWinState = -1; });
        fittingStep([&] {
            if (map->NeuSize)
                mapview::Update_MapView();
        });
        fittingStep([&] { map->NeuSize = true; });
        setTableButtonState(false);
        fittingStep([&] { tbl->Set_Spalten_Breite(); });
        return;
    }
    case ui::vbMaximized:
        setTableButtonState(true);
        fittingStep([&] { tbl->Set_Spalten_Breite(); });
        return;
    case ui::vbNormal:
        fittingStep([&] { ui::setFormLeft(tbl, 0); });
        fittingStep([&] {
            if (0.8 * clientHeight() < map->twipMapHo)
                ui::setFormHeight(map, 0.75 * clientHeight());
            else
                ui::setFormHeight(map, map->twipMapHo);
        });
        fittingStep([&] { ui::setFormTop(tbl, ui::formHeight(map)); });
        fittingStep([&] { ui::setFormWidth(tbl, clientWidth()); });
        fittingStep([&] { ui::setFormHeight(tbl, clientHeight() - ui::formTop(tbl)); });
        fittingStep([&] { ui::setFormWidth(map, clientWidth()); });
        setTableButtonState(true);
        fittingStep([&] { tbl->Set_Spalten_Breite(); });
        return;
    default:
        return;
    }
}

// Showing or hiding the table window, and the fitting that follows.
static void showOrHideTable(const QString& strOnOff)
{
    forms::frmMDI& mdi = *::frmMDI;
    forms::Tbl* tbl = ::Tbl.get();
    forms::Map* map = ::Map.get();
    QWidget* area = mdi.mdiArea;

    if (strOnOff == QLatin1String("On")) {
        vb::ignoreErrors([&] { mdi.mnuDBGridOn->setText(QStringLiteral("&Ausblenden")); });
        tableButton([](ui::ToolbarButton& button) {
            button.setValue(1);
            button.setToolTipText(vb::LoadResString(70) + vb::LoadResString(73));
        });
        vb::ignoreErrors([&] { tbl->TblWinState = 0; });
        vb::ignoreErrors([&] { ui::setFormTop(tbl, ui::formTop(&mdi) + ui::formHeight(&mdi) - 100); });
        vb::ignoreErrors([&] { tbl->setData1Visible(true); });
        vb::ignoreErrors([&] {
            tbl->showInMainWindow();
            ui::setWindowState(tbl, ui::vbNormal);
            ui::formFrame(tbl)->raise();
        });
        vb::ignoreErrors([&] {
            if (ui::WindowState(map) == ui::vbMaximized)
                ui::setWindowState(map, ui::vbNormal);
        });
        vb::ignoreErrors([] { vb::DoEvents(); });
        // The fitting docks the table below the map. The original's table
        // window fitted itself on its new size; a table that was only moved
        // (it stayed normal) would be left below the visible area, which
        // has no scroll bars here.
        vb::ignoreErrors([] { Fenster_Einpassen(); });
        vb::ignoreErrors([&] { keepInArea(tbl); });
        // The stand-by window, when there is one, stands normal again, and
        // out of sight: it stands for the switched-off table only. Sent to
        // the back alone, it could still come up over the table's rows.
        vb::ignoreErrors([] {
            if (!::frmTblSymb.loaded())
                return;
            ui::setWindowState(::frmTblSymb.get(), ui::vbNormal);
            ui::formFrame(::frmTblSymb.get())->hide();
        });
        vb::ignoreErrors([&] { tbl->Set_Spalten_Breite(); });
        return;
    }

    vb::ignoreErrors([&] { mdi.mnuDBGridOn->setText(QStringLiteral("&Einblenden")); });
    tableButton([](ui::ToolbarButton& button) {
        button.setValue(0);
        button.setToolTipText(vb::LoadResString(70) + vb::LoadResString(72));
    });
    vb::ignoreErrors([&] { tbl->TblWinState = 1; });
    vb::ignoreErrors([&] { ui::formFrame(tbl)->lower(); });
    vb::ignoreErrors([&] { tbl->setData1Visible(false); });
    vb::ignoreErrors([&] {
        const bool wasMinimised = ui::WindowState(tbl) == ui::vbMinimized;
        ui::setWindowState(tbl, ui::vbMinimized);
        // The minimised table window's new size starts the fitting.
        if (!wasMinimised)
            Fenster_Einpassen();
    });
    // The stand-by window stands for the switched-off table, minimised but
    // out of sight: the table's own icon is the one the user restores it
    // from, and two icons of one caption could not be told apart.
    vb::ignoreErrors([] {
        ui::setWindowState(::frmTblSymb.get(), ui::vbMinimized);
        ui::formFrame(::frmTblSymb.get())->hide();
    });
    vb::ignoreErrors([&] { ui::setWindowState(map, ui::vbNormal); });
    // Above the row of the minimised windows' icons, the table's among them.
    vb::ignoreErrors([&] { ui::setFormHeight(map, ui::heightAboveIconsTwips(mdi.mdiArea, map)); });
    vb::ignoreErrors([&] { ui::setFormWidth(map, ui::innerWidthTwips(area)); });
    // Shrunk to the picture: its size plus the window's border. (Scaling the
    // outer size by picture / inner size would cut the border's share off
    // the picture.)
    vb::ignoreErrors([&] {
        const gdi::PictureClip& picture = map->MapClip[map->kn];
        const QSize inner = ui::innerPixels(map);
        if (inner.width() > picture.Width())
            ui::setFormWidth(map, picture.Width() * ui::twipsPerPixelX(map) + frameWidth(map));
    });
    vb::ignoreErrors([&] {
        const gdi::PictureClip& picture = map->MapClip[map->kn];
        const QSize inner = ui::innerPixels(map);
        if (inner.height() > picture.Height())
            ui::setFormHeight(map, picture.Height() * ui::twipsPerPixelY(map) + frameHeight(map) + 5);
    });
    // The table's icon goes behind the map window, as the title button
    // leaves it.
    vb::ignoreErrors([&] { ui::formFrame(tbl)->lower(); });
    vb::ignoreErrors([&] { tbl->TblWinState = 1; });
}

void Tabelle_EinAus(const QString& strOnOff)
{
    // The fitting rebuilds the map's view, which takes the in-place box away.
    mainwindow::keepTypingThrough([&] { showOrHideTable(strOnOff); });
}

void mnuDBGridOn_Click()
{
    // Without a map there is no table to show (and none may be made).
    if (!::frmMDI->Karte || !::Tbl.loaded())
        return;
    // A table the user minimised is hidden too (the fitting found it so).
    const bool hidden = ::Tbl->TblWinState == 1 || ui::WindowState(::Tbl.get()) == ui::vbMinimized;
    Tabelle_EinAus(hidden ? QStringLiteral("On") : QStringLiteral("Off"));
}

namespace {

// Always on top of the other windows, at its size.
void makeTopmost(QWidget* window)
{
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        return;
    const bool visible = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (visible)
        window->show();
}

}  // namespace

int toolColumnLeft()
{
    QWidget* colour = doc::findToolWindow(doc::ToolWindow::frmFarb);
    const int colourWidth = colour ? ui::formWidth(colour) : forms::frmFarb::kDesignWidthTwips;
    return vb::CLng(ui::innerWidthTwips(::frmMDI->mdiArea) - colourWidth - 1000);
}

void Set_ToolWindowPos()
{
    forms::frmMDI& mdi = *::frmMDI;
    QWidget* area = mdi.mdiArea;
    // Placing a tool window never loads the map window (the colour window
    // also opens without a map).
    forms::Map* map = ::Map.loaded() ? ::Map.get() : nullptr;
    using doc::ToolWindow;

    // 32-bit throughout: the original's 16-bit positions overflowed on
    // screens wider than about 2500 pixels. Reading the colour window's
    // width must not load it: without it the column stands where it would
    // with the colour window at its opening width (a left edge 1000 twips
    // from the right edge put the width window off the screen).
    QWidget* colour = doc::findToolWindow(ToolWindow::frmFarb);
    const int X = toolColumnLeft();
    int Y = 0;

    if (mdi.Schriftfrm() && map) {
        if (QWidget* font = doc::findToolWindow(ToolWindow::frmSchrift)) {
            const double cy = map->surface().CurrentY() + 50;
            const double cx = map->surface().CurrentX() + 50;
            int y = vb::CLng(ui::formTop(map) + ui::formTop(&mdi) + cy * ui::twipsPerPixelY(map));
            y = vb::CLng(double(y) + ui::formHeight(&mdi) - ui::innerHeightTwips(area));
            if (!(ui::formTop(font) + ui::formHeight(font) < y)) {
                const int x1 = vb::CLng(cx * ui::twipsPerPixelX(map));
                if (ui::formWidth(font) + 100 < x1) {
                    ui::setFormLeft(font, 0);
                } else {
                    ui::setFormLeft(font, ui::formLeft(map) + ui::formLeft(&mdi) + x1);
                    if (ui::formLeft(font) + ui::formWidth(font) > ui::screenWidthTwips(font))
                        ui::setFormLeft(font, 0);
                }
                ui::keepOnScreen(font);
            }
            if (mdi.Symbolfrm()) {
                if (QWidget* symbol = doc::findToolWindow(ToolWindow::frmSymbol)) {
                    const int top = ui::formTop(symbol);
                    if (top > y || top + ui::formHeight(symbol) < y)
                        return;
                    ui::setFormTop(symbol, double(y) + 200);
                    ui::keepOnScreen(symbol);
                }
            }
        }
    }
    if (mdi.Farbfrm() && colour) {
        makeTopmost(colour);
        ui::setFormTop(colour, 0);
        ui::setFormLeft(colour, X);
        // The column starts where the screen rule lets it: below the main
        // window's menu bar, wholly on a narrow screen.
        ui::keepOnScreen(colour);
        Y = ui::formTop(colour) + ui::formHeight(colour);
    }
    if (mdi.LnStilfrm()) {
        if (QWidget* style = doc::findToolWindow(ToolWindow::frmLnStil)) {
            makeTopmost(style);
            ui::setFormTop(style, Y);
            ui::setFormLeft(style, X);
            ui::keepOnScreen(style);
            Y = ui::formTop(style) + ui::formHeight(style);
        }
    }
    if (mdi.DrawBreitefrm()) {
        if (QWidget* width = doc::findToolWindow(ToolWindow::frmDrawBreite)) {
            makeTopmost(width);
            ui::setFormLeft(width, X);
            ui::setFormTop(width, Y);
            ui::keepOnScreen(width);
        }
    }
}
