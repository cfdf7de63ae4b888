// The toolbar's release: the hit test, and the action of each key. Most keys
// start the command of a menu item (called directly, whatever the item's
// state) or a procedure of another part of the program; "Ok", "Akt", "Lupe",
// "Rahmen", "Tbl" and "Gruppe" are put together here.
#include "mainwindow/ToolbarActions.h"

#include "analysis/LineAreaReports.h"
#include "analysis/MeasureWindows.h"
#include "document/EntryDatabase.h"
#include "common/StandardColours.h"
#include "entries/ColourWindow.h"
#include "entries/Corners.h"
#include "entries/DeleteEntry.h"
#include "entries/EntryAttributes.h"
#include "entries/FieldValues.h"
#include "entries/FontCode.h"
#include "entries/FontWindow.h"
#include "entries/InfoWindow.h"
#include "entries/LineAreaWindows.h"
#include "entries/LineEndsWindow.h"
#include "entries/LineWidthWindow.h"
#include "entries/LinesAreas.h"
#include "entries/Palette.h"
#include "entries/PictureInsert.h"
#include "entries/PolyLabels.h"
#include "entries/ReferenceLineWindow.h"
#include "entries/ReferencePoint.h"
#include "entries/TextEntry.h"
#include "entries/VertexCorrection.h"
#include "entries/WidthWindow.h"
#include "entries/frmDigi.h"
#include "exchange/DataLinks.h"
#include "mainwindow/LoadedMap.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/PopupMenus.h"
#include "mainwindow/WindowArrangement.h"
#include "mainwindow/frmMDI.h"
#include "mapview/EntryRegions.h"
#include "mapview/Handles.h"
#include "mapview/Map.h"
#include "mapview/TextBox.h"
#include "mapview/TextStore.h"
#include "mapview/Redraw.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/Strings.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/PanelStatusBar.h"
#include "platform/ui/UiHost.h"

#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>

#include <chrono>
#include <thread>

namespace mainwindow {

std::function<void()> aktPause = [] {
    // A monotonic clock: the pause ends whatever the time of day.
    std::this_thread::sleep_until(std::chrono::steady_clock::now() + std::chrono::seconds(2));
};

namespace {

// The last visible button that starts before the pointer along the bar, on a
// line that starts at or before it across the bar. A bar too short for its
// buttons lays the rest out in further rows or columns (wrapped, or expanded
// by its extension button): a later line starting beyond the pointer is
// passed over, or a press in the first column would act as a button of the
// last one.
int lastStartedBefore(const QList<ButtonBox>& buttons, bool row, double x, double y)
{
    const double along = row ? x : y;
    const double across = row ? y : x;
    for (int index = int(buttons.size()); index >= 1; --index) {
        const ButtonBox& b = buttons[index - 1];
        if (!b.visible || across < (row ? b.top : b.left))
            continue;
        if (along > (row ? b.left : b.top))
            return index;
    }
    return 0;
}

}  // namespace

int releaseHit(const QList<ButtonBox>& buttons, int align, double x, double y)
{
    const bool row = align == 1 || align == 2;
    if (!row && align != 3 && align != 4)
        return 0;
    const int index = lastStartedBefore(buttons, row, x, y);
    if (index == 0)
        return 0;
    const ButtonBox& b = buttons[index - 1];
    const bool beyond = row ? b.left + b.width < x : b.top + b.height < y;
    return beyond ? 0 : index;
}

int moveHit(const QList<ButtonBox>& buttons, bool vertical, double x, double y)
{
    return lastStartedBefore(buttons, !vertical, x, y);
}

QList<ButtonBox> toolbarBoxes()
{
    ui::Toolbar& bar = *::frmMDI->Toolbar1;
    bar.sync();
    QList<ButtonBox> boxes;
    for (int index = 1; index <= bar.count(); ++index) {
        const ui::ToolbarButton& b = bar.Buttons(index);
        // A button the bar has no room for stands in its overflow menu, not
        // at the place its widget last had: a release there is not on it.
        const bool shown = b.Visible() && b.widget() && b.widget()->isVisibleTo(&bar);
        boxes.append({shown, double(b.Left()), double(b.Top()), double(b.Width()), double(b.Height())});
    }
    return boxes;
}

namespace {

// The map window, when it is open: never opened by looking.
// The steps of one click: a failure shows its description and "Werkzeugleiste"
// with OK (go on) and Cancel (leave the click, no repaint); after "Linie" has
// started, failures pass in silence.
class Click {
public:
    Click() : steps_(463)
    {
        steps_.withText([](const vb::VbError& e) { return e.description() + vb::LoadResString(463); });
    }

    bool operator()(const std::function<void()>& fn)
    {
        if (silent_) {
            vb::ignoreErrors(fn);
            return true;
        }
        const bool on = steps_(fn);
        if (steps_.lastAnswer() != 0)
            vb::nMsgAnswer = steps_.lastAnswer();
        return on;
    }

    void beSilent() { silent_ = true; }
    bool left() const { return !silent_ && steps_.left(); }

private:
    vb::Steps steps_;
    bool silent_ = false;
};

// Pops up a submenu at the mouse with one of its items disabled meanwhile.
// The item gets back the state it had: enabled afterwards without an active
// entry, it would act on whatever row is current.
void popupWithout(Click& step, ui::MenuItem* menu, ui::MenuItem* without)
{
    const bool was = without->Enabled();
    step([&] { without->setEnabled(false); });
    step([&] { vb::PopupMenuAtMouse(menu, 0); });
    step([&] {
        if (!without->Enabled())
            without->setEnabled(was);
    });
}

// The end of an entry's editing mode: its reference point, handles, toolbar
// and status-bar caption go, and the colour and width windows, whose clicks
// would change whatever entry is current next, close.
void endEditing(Click& step)
{
    step([] { loadedMap().imgRfLine->hide(); });
    step([] { mapview::Show_Handles(0); });
    step([] { mapview::Redraw_Map(); });
    step([] { setToolbarTag(QString()); });
    step([] { Set_Toolbar(true, 0); });
    step([] {
        ui::PanelStatusBar& bar = *::frmMDI->InfoBar;
        for (int i = 1; i <= 3; ++i)
            bar.setPanelText(i, QString());
        bar.Tag.clear();
    });
    step([] { ::frmFarb.unload(); });
    step([] { ::frmDrawBreite.unload(); });
}

// "Ok": ends the edit of the active entry, storing a new or changed text.
void finishEdit(Click& step)
{
    // The box is stored before anything else ends: ending a vertex
    // correction redraws the map, which puts the box away with its text.
    bool textShown = false;
    step([&] { textShown = !loadedMap().Text2->isHidden(); });
    if (textShown) {
        const QString tag = loadedMap().Text2->Tag;
        if (tag == QLatin1String("Neu") || tag == QLatin1String("Change")) {
            // Stored where every store of the box stores it: a changed text
            // at its own place, not at the box's corner.
            step([] { mapview::Store_TextBox(mapview::ClipboardText::Trimmed); });
            // A new text left blank is no entry.
            step([] { mapview::dropBlankNewText(); });
        }
    }
    // A vertex correction ends with the edit, as its own "Ende" ends it.
    step([] {
        if (::frmFlKord.loaded())
            ::frmFlKord->btnEnd_Click();
    });
    step([] { loadedMap().setFocus(); });
    step([] { loadedMap().imgBild->hide(); });
    if (textShown)
        step([] { loadedMap().Text2->hide(); });
    endEditing(step);
}

// "Akt" with the tag "Akt": shows what is deactivated, pauses, deactivates.
void deactivate(Click& step, ui::ToolbarButton& button)
{
    forms::frmMDI& m = *::frmMDI;
    step([&] { ui::setMousePointer(&m, ui::vbHourglass); });
    step([] { ui::setMousePointer(&loadedMap(), ui::vbHourglass); });
    step([&] { button.setImage(42); });
    step([&] { m.Toolbar1->sync(); });
    step([] { vb::DoEvents(); });
    step([&] {
        m.InfoBar->setPanelText(1, entries::textOf(currentField("ID")));
        m.InfoBar->setPanelText(2, entries::shownEntryText(entries::textOf(currentField("Eintrag")),
                                                           entries::textOf(currentField("Schrift"))));
        m.InfoBar->setPanelText(3, QStringLiteral("deaktiviert"));
        // No events run during the pause: the bar is painted now, or the
        // user would see the texts only when the entry is already gone.
        m.InfoBar->repaint();
    });
    step([] { aktPause(); });
    step([&] { m.mnuObjActNo_Click(); });
    step([&] { ui::setMousePointer(&m, ui::vbDefault); });
    step([] { ui::setMousePointer(&loadedMap(), ui::vbDefault); });
}

// "Rahmen": the colour window for the frame colour, then the width window
// for the frame's width.
void frameButton(Click& step)
{
    step([] { ::frmFarb->show(); });
    // The frame and the background it is compared with below are the
    // current row's, not what the last redraw left.
    step([] { entries::Get_Farben(); });
    step([] { ::frmFarb->btnRA_Click(); });
    step([] {
        forms::Map& mw = loadedMap();
        if (mw.Text2->isHidden())
            return;
        const QString text = mw.Text2->Tag == QLatin1String("Neu") ? mw.Text2->toPlainText()
                                                                    : entries::textOf(currentField("Eintrag"));
        ::frmFarb->setWindowTitle(QStringLiteral("Rahmenfarbe für Text: ") + text.left(5));
    });
    step([] {
        if (entries::nRA >= 15 || entries::nRA == entries::nHG) {
            ::frmFarb->btnRA->setBackColor(common::standardColour(8));
            entries::nRA = 8;
            entries::nFarbeRA = 8;
        } else {
            ::frmFarb->btnRA->setBackColor(entries::arrPalette(entries::nRA));
        }
    });
    step([] { ::frmFarb->lblRA->setText(QStringLiteral("mit Rahmen")); });
    step([] { entries::Show_Linienbreite(1); });
    step([] { ::frmDrawBreite->setWindowTitle(QStringLiteral("Rahmenbreite")); });
}

void magnifier(Click& step, ui::ToolbarButton& button)
{
    forms::frmMDI& m = *::frmMDI;
    if (button.Tag() == QLatin1String("aus")) {
        step([&] {
            ui::setMouseIcon(&m, ui::resourceCursor(103));
            ui::setMouseIcon(m.Toolbar1, ui::resourceCursor(103));
        });
        step([&] {
            ui::setMousePointer(&m, ui::vbCustom);
            ui::setMousePointer(m.Toolbar1, ui::vbCustom);
        });
        step([&] {
            button.setTag(QStringLiteral("ein"));
            button.setValue(1);
        });
        step([] { loadedMap().Lupe = true; });
        step([] { mapview::Delete_Regions(); });
        return;
    }
    // The toolbar's pointer goes back with the window's: a lens left over
    // the buttons would promise a magnifier that is off.
    step([&] {
        ui::setMousePointer(&m, ui::vbDefault);
        ui::setMousePointer(m.Toolbar1, ui::vbDefault);
    });
    step([&] {
        button.setTag(QStringLiteral("aus"));
        button.setValue(0);
    });
    step([] { loadedMap().Lupe = false; });
    step([&] {
        for (int i = 1; i <= 3; ++i)
            m.InfoBar->setPanelText(i, QString());
    });
    step([] { mapview::Redraw_Map(); });
}

// "LnBez", "FlBez": the entry keys switch the label and, with the right
// button, choose the font of a shown label. Returns whether the toolbar is
// repainted: after the font window opened.
bool labelButton(Click& step, const QString& key, bool right)
{
    step([&] { ::frmMDI->runEntryKey(key, right); });
    if (!right)
        return false;
    bool shown = false;
    step([&] { shown = entries::int16Of(currentField("Größe")) >= 0; });
    return shown;
}

// Runs the key's action; returns whether the toolbar is repainted after it.
bool dispatch(Click& step, ui::ToolbarButton& button, int Button)
{
    forms::frmMDI& m = *::frmMDI;
    const QString key = button.Key();
    const bool right = Button == 2;
    const auto is = [&key](const char* k) { return key == QLatin1String(k); };
    const auto command = [&](ui::MenuItem* item) { step([item] { item->runCommand(); }); };
    const QString table = entries::strPunkttabelle;

    if (is("Ok")) {
        finishEdit(step);
    } else if (is("Map")) {
        if (m.Karte) {
            step([] { ui::setFormHeight(&loadedMap(), ui::formHeight(&loadedMap()) - 20); });
            step([] { Fenster_Einpassen(); });
        } else {
            // The start window's button does the same: "&Karte" opens.
            step([&] { m.menuBar()->setActiveAction(m.mnuKarte); });
        }
    } else if (is("SAV")) {
        command(m.mnuTableSave->Enabled() ? m.mnuTableSave : m.mnuTableSaveAs);
    } else if (is("Daten")) {
        step([] { exchange::Open_Quelldatei(); });
    } else if (is("Excel")) {
        step([] { exchange::Export_Pendrix(); });
    } else if (is("Tbl")) {
        if (button.Tag() == QLatin1String("Off")) {
            step([] { Tabelle_EinAus(QStringLiteral("On")); });
            step([] { setToolbarTag(QStringLiteral("On")); });
        } else {
            step([] { Tabelle_EinAus(QStringLiteral("Off")); });
        }
        return false;
    } else if (is("Linie")) {
        step.beSilent();
        command(m.mnuLnDraw);
    } else if (is("Fl")) {
        command(m.mnuFlDraw);
    } else if (is("Fd")) {
        step([] { ::frmDigi->show(); });
    } else if (is("Fig")) {
        command(m.mnuFigDraw);
    } else if (is("Bild")) {
        step([] {
            int x = loadedMap().XCross;
            int y = loadedMap().YCross;
            QString file;
            entries::Insert_Bild(x, y, file);
        });
    } else if (is("Text")) {
        command(m.mnuTextEintrag);
    } else if (is("Symb")) {
        command(m.mnuSymbol);
    } else if (is("Scale")) {
        step([] { ::frmMass->show(); });
        step([] { ::frmMass->MassLinie(0); });
        return false;
    } else if (is("Akt")) {
        if (button.Tag() == QLatin1String("Akt"))
            deactivate(step, button);
        else
            popupWithout(step, m.mnuObjActiv, m.mnuObjActNo);
    } else if (is("Vis")) {
        if (button.Tag() == QLatin1String("Aus"))
            command(m.mnuObjVisNo);
        else
            popupWithout(step, m.mnuObjVis, m.mnuObjVisNo);
    } else if (is("Del")) {
        command(m.mnuDelEintrg);
    } else if (is("Farbe")) {
        step([] { ::frmFarb->show(); });
    } else if (is("Breite")) {
        step([] { entries::Show_Linienbreite(1); });
    } else if (is("Rahmen")) {
        frameButton(step);
    } else if (is("Schrift")) {
        step([] { entries::Show_Schrift(); });
    } else if (is("Rfline")) {
        step([] { ::frmRfline->show(); });
        step([] {
            if (loadedMap().imgRfLine->isHidden())
                entries::Start_Bezugspunkt();
        });
        return false;
    } else if (is("LnStil")) {
        command(m.mnuLnStil);
    } else if (is("LnEnd")) {
        step([] { ::frmLineEndpunkte->show(); });
        step([] { entries::Show_LinienEnden(); });
        step([] { ::frmLineEndpunkte->raise(); });
    } else if (is("Fill")) {
        step([] { ::frmFill->show(); });
    } else if (is("Curve")) {
        step([] { entries::Toggle_Kanten(); });
    } else if (is("LnKorr")) {
        step([] { entries::Poly_Korrektur(1); });
    } else if (is("PKorr")) {
        // A figure's table names neither a line nor an area.
        if (const int kind = entries::correctionKind(table))
            step([kind] { entries::Poly_Korrektur(kind); });
    } else if (is("LnBez") || is("FlBez")) {
        return labelButton(step, key, right);
    } else if (is("LnCalc")) {
        step([] { analysis::Calc_Linien_Txt(); });
    } else if (is("FlCalc")) {
        const int kind = entries::correctionKind(table);
        if (kind == 1)
            step([] { analysis::Calc_Linien_XL(); });
        else if (kind == 2)
            step([] { analysis::Calc_Flaechen_Txt(); });
    } else if (is("Lupe")) {
        if (right)
            step([&] { vb::PopupMenuAtMouse(m.mnuZoom, 0); });
        else
            magnifier(step, button);
        return false;
    } else if (is("Gruppe")) {
        if (button.Value() == 0) {
            step([] { Show_MarkPopup(); });
        } else {
            step([] {
                if (::frmInfo.loaded())
                    ::frmInfo.unload();
            });
            step([&] { button.setValue(0); });
        }
    } else if (is("Mark")) {
        // Typing waiting in the box is the entry's text: stored, then marked.
        bool entry = true;
        step([&] { entry = mapview::Store_TypingBeforeCommand(); });
        if (entry)
            step([] { loadedMap().Mark_Obj(); });
    } else if (is("MarkDel")) {
        step([] { entries::Delete_Markierte(); });
    } else if (is("unmark")) {
        step([] { Set_MarkButtons(false); });
    } else if (is("vor") || is("back") || is("Cpy") || is("Dupl") || is("links") || is("rechts") || is("oben") ||
               is("unten") || is("gleich")) {
        step([&] { m.runEntryKey(key, right); });
    }
    // Any other key (a separator, a placeholder) runs nothing.
    return true;
}

}  // namespace

void Toolbar1_MouseUp(int Button, int /*Shift*/, float X, float Y)
{
    ui::Toolbar& bar = *::frmMDI->Toolbar1;
    int hit = 0;
    vb::ignoreErrors([&] { hit = releaseHit(toolbarBoxes(), bar.Align(), X, Y); });
    if (hit == 0)
        return;
    // As before a menu command: typing waiting in a window is stored first.
    ui::storeWaitingTyping();
    Click step;
    const bool repaint = dispatch(step, bar.Buttons(hit), Button);
    if (repaint && !step.left())
        step([&] { bar.Refresh(); });
}

void Toolbar1_ButtonClick(int index)
{
    vb::ignoreErrors([index] {
        ui::ToolbarButton& button = ::frmMDI->Toolbar1->Buttons(index);
        if (button.Key() == QLatin1String("Lupe"))
            vb::PopupMenuAtMouse(::frmMDI->mnuZoom, 0);
    });
}

void End_Editing()
{
    Click step;
    step.beSilent();
    endEditing(step);
}

void Put_TextBoxAway()
{
    if (!::Map.loaded() || !::Map->Text2 || ::Map->Text2->isHidden())
        return;
    vb::ignoreErrors([] { mapview::Store_TypingBeforeCommand(); });
    End_Editing();
}

void keepTypingThrough(const std::function<void()>& command)
{
    vb::ignoreErrors([] { mapview::Store_TypingAndEnd(); });
    const bool boxShown = ::Map.loaded() && ::Map->Text2 && ::Map->Text2->isVisible();
    command();
    if (boxShown && ::Map.loaded() && ::Map->Text2->isHidden())
        vb::ignoreErrors([] { End_Editing(); });
}

}  // namespace mainwindow
