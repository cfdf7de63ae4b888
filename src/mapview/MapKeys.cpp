// The map window's keys: they finish, cancel, delete and nudge the entry
// edited in place (the text box Text2, the picture imgBild, the reference
// point imgRfLine). The window previews the keys typed into its controls, so
// it can swallow them before the text box types them.
//
// Failures: "no current record" ends the handling silently; any other
// failure is shown (number and description, "Texteingabe") and the next
// step runs. The magnifier and the drawing window's focus skip theirs.
#include "document/EntryDatabase.h"
#include "document/TypCode.h"
#include "entries/DeleteEntry.h"
#include "entries/FieldValues.h"
#include "entries/LineAreaWindows.h"
#include "entries/LinesAreas.h"
#include "mainwindow/HelpCommands.h"
#include "mainwindow/ToolbarButtons.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Handles.h"
#include "mapview/Map.h"
#include "mapview/MouseSteps.h"
#include "mapview/Redraw.h"
#include "mapview/TextBox.h"
#include "mapview/TextStore.h"
#include "platform/dao/DaoError.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/KeyArguments.h"
#include "platform/ui/MouseArguments.h"
#include "platform/ui/MousePointer.h"
#include "table/Tbl.h"

#include <QKeyEvent>

namespace {

class KeySteps {
public:
    bool operator()(const std::function<void()>& fn)
    {
        if (left_)
            return false;
        const std::optional<vb::VbError> e = vb::attempt(fn);
        if (!e)
            return true;
        if (e->number() == dao::err::NoCurrentRecord) {
            left_ = true;
            return false;
        }
        vb::MsgBox(QString::number(e->number()) + e->description(), ui::vbOKOnly + ui::vbExclamation,
                   vb::LoadResString(82));
        return true;
    }
    bool left() const { return left_; }

private:
    bool left_ = false;
};

// What follows the key's own step.
enum class Then {
    Return,  // nothing more, not even the key preview
    Swallow,  // the key goes no further
    Finish,  // the key reaches the control
    DrawingWindow,  // the keyboard drawing window takes the focus, then finish
    ReferenceLine,  // the reference line goes, then swallow
};

void tableDirty()
{
    if (::Tbl.loaded())
        ::Tbl->Tag = QStringLiteral("Dirty");
}

// Text, symbol and picture kinds, marked or not: the kinds with a reference line.
bool hasReferenceLine(int typ)
{
    const doc::TypCode t = doc::readTyp(typ);
    return !t.hidden && (doc::isTextKind(t.kind) || t.kind == doc::TypBild);
}

class KeyDown {
public:
    KeyDown(forms::Map& map, int& keyCode, int shift) : m_(map), key_(keyCode), shift_(shift) {}

    void run();

private:
    bool magnifier();
    Then byKey(bool textBox, bool picture);
    Then enter();
    Then nudge(bool across, int d);
    Then deleteKey(bool textBox, bool picture);
    void removeReferenceLine();

    forms::Map& m_;
    int& key_;
    const int shift_;
    KeySteps step_;
};

void KeyDown::run()
{
    if (magnifier())
        return;
    if (key_ == ui::vbKeyPause) {
        int answer = ui::vbNo;
        step_([&] {
            const QString text = vb::LoadResString(80);
            answer = vb::MsgBox(text, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, text);
        });
        if (step_.left())
            return;
        if (answer == ui::vbYes) {
            mapview::Unload_MapLater();
            return;
        }
    }
    Then then = Then::DrawingWindow;
    if (key_ == ui::vbKeyF1) {
        step_([] { Show_Hilfe(QString()); });
        then = Then::Swallow;
    } else {
        bool textBox = false;
        bool picture = false;
        bool marker = false;
        step_([&] {
            textBox = !m_.Text2->isHidden();
            picture = !m_.imgBild->isHidden();
            marker = !m_.imgRfLine->isHidden();
        });
        int length = 0;
        if (textBox)
            step_([&] { length = mapview::boxText(m_.Text2).size(); });
        // Pause answered No goes on to the control, as every key at a full box would not.
        if (textBox && length > 253 && key_ != ui::vbKeyPause) {
            // The box keeps at most 254 characters; the message names 255.
            step_([] {
                vb::MsgBox(vb::LoadResString(934), ui::vbOKOnly + ui::vbInformation, vb::LoadResString(936));
            });
            then = Then::Swallow;
        } else if (textBox || picture || marker) {
            then = byKey(textBox, picture);
        }
    }
    if (step_.left() || then == Then::Return)
        return;
    if (then == Then::ReferenceLine) {
        removeReferenceLine();
        if (step_.left())
            return;
        then = Then::Swallow;
    }
    if (then == Then::Swallow)
        key_ = 0;
    if (then == Then::DrawingWindow) {
        vb::ignoreErrors([] {
            if (::frmMDI->PolyDraw > 0) {
                ::frmFigurDraw->show();
                ::frmFigurDraw->setFocus();
            }
        });
    }
    m_.KeyPreview = true;
}

// Esc switches the magnifier off, whatever else is open; the key goes on to
// the control. Failures here are skipped.
bool KeyDown::magnifier()
{
    bool on = false;
    vb::ignoreErrors([&] { on = key_ == ui::vbKeyEscape && mainwindow::magnifierOn(); });
    if (!on)
        return false;
    vb::ignoreErrors([] { ui::setMousePointer(::frmMDI.get(), ui::vbDefault); });
    vb::ignoreErrors([] { mainwindow::setButtonTag(mainwindow::toolbarButton(QStringLiteral("Lupe")), QStringLiteral("aus")); });
    vb::ignoreErrors([] { mapview::Redraw_Map(); });
    return true;
}

Then KeyDown::byKey(bool textBox, bool picture)
{
    switch (key_) {
    case ui::vbKeyReturn: return enter();
    case ui::vbKeyEscape:
        if (m_.BezugPunkt)
            return Then::ReferenceLine;
        step_([] { entries::Delete_Eintrag(); });
        return Then::Swallow;
    case ui::vbKeyLeft: return nudge(true, -1);
    case ui::vbKeyRight: return nudge(true, 1);
    case ui::vbKeyUp: return nudge(false, -1);
    case ui::vbKeyDown: return nudge(false, 1);
    case ui::vbKeyDelete: return deleteKey(textBox, picture);
    default: return Then::DrawingWindow;
    }
}

// Enter with Shift, Ctrl or Alt stores the text and closes the controls; a
// plain Enter breaks the line in the box.
Then KeyDown::enter()
{
    if (shift_ == 0)
        return Then::Return;
    step_([&] {
        m_.imgBild->hide();
        m_.imgRfLine->hide();
    });
    bool waiting = false;
    step_([&] { waiting = mapview::isWaitingWord(m_.Text2->Tag); });
    if (waiting) {
        step_([] { mapview::Store_TextBox(mapview::ClipboardText::Trimmed); });
        step_([&] { m_.Text2->hide(); });
    }
    step_([] { mapview::Show_Handles(0); });
    step_([] { mapview::Redraw_Map(); });
    return Then::DrawingWindow;
}

// One map pixel in the row and one window pixel on the screen per key,
// whatever the zoom: the reference point's foot while it is being placed,
// else with Ctrl the entry's position. No redraw: the control shows it.
Then KeyDown::nudge(bool across, int d)
{
    doc::WriteWithoutUndo noUndo;
    const char* field = nullptr;
    QWidget* control = nullptr;
    if (m_.BezugPunkt) {
        field = across ? "Xline" : "Yline";
        control = m_.imgRfLine;
    } else if (shift_ & 2) {
        field = across ? "Xmap" : "Ymap";
        step_([&] { control = !m_.Text2->isHidden() ? static_cast<QWidget*>(m_.Text2) : m_.imgBild; });
    } else {
        return Then::Finish;
    }
    dao::Recordset rs = doc::rsMapData;
    step_([&] { rs.Edit(); });
    step_([] { tableDirty(); });
    step_([&] {
        dao::Field f = rs.Fields(QString::fromLatin1(field));
        f.setValue(entries::int16Of(f.Value()) + d);
    });
    step_([&] { rs.Update(); });
    step_([] { tableDirty(); });
    step_([&] {
        if (control && !control->isHidden())
            control->move(control->x() + (across ? d : 0), control->y() + (across ? 0 : d));
    });
    return Then::Swallow;
}

Then KeyDown::deleteKey(bool textBox, bool picture)
{
    if (picture) {
        step_([] { entries::Delete_Eintrag(); });
        return Then::Swallow;
    }
    int typ = 0;
    step_([&] { typ = entries::int16Of(doc::rsMapData.Fields("Typ").Value()); });
    if (typ == 4 || typ == 40) {
        // The vertex selected in the area-coordinates window.
        step_([] {
            if (::frmMDI->FlchKord())
                entries::Poly_Punkt_Loeschen();
        });
        return Then::Swallow;
    }
    bool empty = false;
    if (textBox)
        step_([&] { empty = m_.Text2->document()->isEmpty(); });
    if (textBox && (empty || (shift_ & 2))) {
        step_([] { entries::Delete_Eintrag(); });
        return Then::Swallow;
    }
    if (m_.BezugPunkt)
        return Then::ReferenceLine;
    return Then::DrawingWindow;
}

// Esc or Delete while the reference point is placed: the foot goes from the
// text, symbol or picture (marked ones too).
void KeyDown::removeReferenceLine()
{
    doc::WriteWithoutUndo noUndo;
    dao::Recordset rs = doc::rsMapData;
    int typ = -1;
    step_([&] { typ = entries::int16Of(rs.Fields("Typ").Value()); });
    if (!hasReferenceLine(typ))
        return;
    step_([&] { rs.Edit(); });
    step_([&] {
        rs.Fields("Xline").setValue(0);
        rs.Fields("Yline").setValue(0);
    });
    step_([&] { rs.Update(); });
    step_([&] { m_.Lesezeichen = ::Tbl->Data1->recordset().Bookmark(); });
    step_([] { tableDirty(); });
    step_([&] { m_.imgRfLine->hide(); });
    step_([] { mapview::Redraw_Map(); });
}

}  // namespace

namespace forms {

void Map::Form_KeyDown(int& KeyCode, int Shift)
{
    KeyDown(*this, KeyCode, Shift).run();
}

void Map::keyPressEvent(QKeyEvent* event)
{
    if (mapview::controlKeyGoingUp()) {
        event->ignore();
        return;
    }
    int key = ui::vbKeyCode(event->key());
    Form_KeyDown(key, ui::vbShift(event->modifiers()));
    if (key == 0)
        event->accept();
    else
        ui::Form<QWidget>::keyPressEvent(event);
}

}  // namespace forms
