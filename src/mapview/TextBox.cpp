// The handlers of the in-place text box Text2 and how Qt's events reach
// them. The box lies on the map over the entry being typed; its tag holds
// the edit word ("Neu", "Change", "Old", "Text2") that the store paths read.
#include "mapview/TextBox.h"

#include "document/EntryDatabase.h"
#include "entries/DeleteEntry.h"
#include "entries/FieldValues.h"
#include "entries/FontWindow.h"
#include "entries/PropertyWindows.h"
#include "entries/TextEntry.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/frmMDI.h"
#include "mapview/ControlDrag.h"
#include "mapview/KindSteps.h"
#include "mapview/Handles.h"
#include "mapview/Map.h"
#include "mapview/TextStore.h"
#include "mapview/MapFocus.h"
#include "platform/gdi/Fonts.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/KeyArguments.h"
#include "platform/ui/MouseArguments.h"
#include "platform/ui/MousePointer.h"
#include "table/Tbl.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <utility>

namespace mapview {

namespace {

// The characters behind the box's text, as last put in or read back, and
// the face whose look-alikes the box shows for them.
const char* const kStoredText = "storedText";
const char* const kShownFace = "shownFace";

// The text as it lies in the box, with CR LF between its lines.
QString rawBoxText(const QPlainTextEdit* box)
{
    // The raw text: the plain text would turn the placeholder 160 into a blank.
    const QString raw = box->document()->toRawText();
    QString text;
    text.reserve(raw.size() + 8);
    for (const QChar c : raw) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == u'\n')
            text += QStringLiteral("\r\n");
        else if (c.unicode() != 0xfdd0 && c.unicode() != 0xfdd1)  // frame marks
            text += c;
    }
    return text;
}

QString shownFace(const QPlainTextEdit* box)
{
    const QVariant face = box->property(kShownFace);
    return face.isValid() ? face.toString() : box->font().family();
}

// What the map draws for a stored text in a face: a symbol face's characters
// as their look-alikes, one for one; line ends stay.
QString lookAlikes(const QString& face, const QString& stored)
{
    QString shown = gdi::displayText(face, 0, stored);
    for (qsizetype i = 0; i < stored.size(); ++i)
        if (stored[i] == u'\r' || stored[i] == u'\n')
            shown[i] = stored[i];
    return shown;
}

// The stored characters behind a shown text: where the box still shows the
// text last put in, its own characters (several may share one look-alike);
// what was typed or pasted in between, read back from its look-alikes.
QString storedBehind(const QString& face, const QString& stored, const QString& shown)
{
    const QString was = lookAlikes(face, stored);
    if (was == shown)
        return stored;
    qsizetype head = 0;
    while (head < was.size() && head < shown.size() && was[head] == shown[head])
        ++head;
    qsizetype tail = 0;
    while (tail < was.size() - head && tail < shown.size() - head &&
           was[was.size() - 1 - tail] == shown[shown.size() - 1 - tail])
        ++tail;
    return stored.left(head) + gdi::storedText(face, 0, shown.mid(head, shown.size() - head - tail)) +
           stored.right(tail);
}

// Puts the look-alikes of a stored text into the box, in the face's drawing
// family, without a change event; the caret keeps its place.
void showLookAlikes(QPlainTextEdit* box, const QString& stored)
{
    const QString face = box->font().family();
    box->setProperty(kStoredText, stored);
    box->setProperty(kShownFace, face);
    const QString shown = lookAlikes(face, stored);
    if (rawBoxText(box) == shown)
        return;
    QString lines = shown;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(u'\r', u'\n');
    QTextCursor cursor = box->textCursor();
    const int anchor = cursor.anchor(), position = cursor.position();
    const QSignalBlocker quiet(box);
    QTextCursor all(box->document());
    all.select(QTextCursor::Document);
    all.insertText(lines);
    cursor.setPosition(std::min(anchor, int(lines.size())));
    cursor.setPosition(std::min(position, int(lines.size())), QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
}

// A box in a symbol face draws in the family the map draws that face in.
void useDrawingFamily(QPlainTextEdit* box)
{
    const QString face = box->font().family();
    const QString drawing = gdi::drawingFamily(face);
    if (!gdi::drawsLookAlikes(face) || box->font().families().contains(drawing))
        return;
    QFont f = box->font();
    f.setFamilies({face, drawing});
    box->setFont(f);
}

}  // namespace

QString boxText(const QPlainTextEdit* box)
{
    const QString shown = rawBoxText(box);
    const QVariant stored = box->property(kStoredText);
    return stored.isValid() ? storedBehind(shownFace(box), stored.toString(), shown) : shown;
}

void setBoxText(QPlainTextEdit* box, const QString& text)
{
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(u'\r', u'\n');
    // The stored text goes with the box's face first, so that the change
    // event reads it back whole.
    QString stored = lines;
    stored.replace(u'\n', QStringLiteral("\r\n"));
    box->setProperty(kStoredText, stored);
    box->setProperty(kShownFace, box->font().family());
    box->setPlainText(lookAlikes(box->font().family(), lines));
    // Typing goes on behind the text; the placeholder of a new text alone is
    // selected, so the first key typed replaces it.
    box->moveCursor(QTextCursor::End);
    if (text == QString(QChar(160)))
        box->moveCursor(QTextCursor::Start, QTextCursor::KeepAnchor);
}

namespace {

bool g_controlKey = false;

// The character a key types, as the original's KeyPress received it; 0 for
// a key that types nothing.
int keyAscii(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return ui::vbKeyReturn;
    case Qt::Key_Escape: return ui::vbKeyEscape;
    case Qt::Key_Backspace: return ui::vbKeyBack;
    case Qt::Key_Tab: return 9;
    default: break;
    }
    const QString typed = event->text();
    return typed.isEmpty() ? 0 : typed.front().unicode();
}

bool isPasteShortcut(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Insert && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
}

class TextBoxEvents : public QObject {
public:
    explicit TextBoxEvents(forms::Map& map) : QObject(&map), m_(map) {}

    // Qt signals every setting of the text; the box's change is a change of it.
    void textChanged()
    {
        const QString now = boxText(m_.Text2);
        // What was typed shows as the map will draw it.
        showLookAlikes(m_.Text2, now);
        if (now == last_)
            return;
        last_ = now;
        m_.Text2_Change();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = m_.Text2;
        const bool onBox = watched == box;
        const bool onViewport = watched == box->viewport();
        switch (event->type()) {
        case QEvent::FontChange:
            if (onBox)
                fontChanged();
            return false;
        case QEvent::Hide:
            // A box shown again is opened for its row anew.
            if (onBox)
                setBoxRow(m_, QString());
            return false;
        case QEvent::KeyPress: return key(watched, static_cast<QKeyEvent*>(event));
        case QEvent::FocusIn:
            if (onBox)
                m_.Text2_GotFocus();
            return false;
        case QEvent::ContextMenu: return onBox || onViewport;
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            // Nor is a dropped entry copy typed into the box.
            return (onBox || onViewport) && ui::isEntryCopy(static_cast<QDropEvent*>(event)->mimeData());
        case QEvent::MouseButtonPress:
            if (!onViewport)
                return false;
            doubleClick_ = false;
            mouse(static_cast<QMouseEvent*>(event), &forms::Map::Text2_MouseDown);
            // A box its press took away without a drag (a stale one) gives
            // no menu at the release.
            takenAway_ = box->isHidden() && !m_.drag().active();
            // A box that went (a drag) or was disabled takes no caret.
            return box->isHidden() || !box->isEnabled();
        case QEvent::MouseButtonDblClick:
            if (!onViewport)
                return false;
            doubleClick_ = true;
            m_.Text2_DblClick();
            return false;
        case QEvent::MouseMove:
            if (onViewport)
                mouse(static_cast<QMouseEvent*>(event), &forms::Map::Text2_MouseMove);
            return false;
        case QEvent::MouseButtonRelease: {
            if (!onViewport)
                return false;
            if (std::exchange(takenAway_, false))
                return true;
            auto* e = static_cast<QMouseEvent*>(event);
            const bool click = !doubleClick_ && e->button() == Qt::LeftButton &&
                               box->viewport()->rect().contains(e->position().toPoint());
            doubleClick_ = false;
            const QPointer<QObject> self(this);
            mouse(e, &forms::Map::Text2_MouseUp);
            if (click && self)
                m_.Text2_Click();
            return false;
        }
        default: return false;
        }
    }

private:
    using MouseHandler = void (forms::Map::*)(int, int, float, float);

    // A new face shows the same stored characters in its own look-alikes.
    void fontChanged()
    {
        auto* box = m_.Text2;
        const QString stored = boxText(box);
        useDrawingFamily(box);
        showLookAlikes(box, stored);
    }

    void mouse(const QMouseEvent* e, MouseHandler handler)
    {
        const Qt::MouseButtons buttons = e->type() == QEvent::MouseMove ? e->buttons() : Qt::MouseButtons(e->button());
        const QPointF at = e->position();
        (m_.*handler)(ui::vbButtons(buttons), ui::vbShift(e->modifiers()), float(at.x()), float(at.y()));
    }

    // The window sees the key first (its key preview); a key it swallows
    // reaches neither the box's KeyPress nor the box.
    bool key(QObject* watched, QKeyEvent* event)
    {
        if (delivering_)
            return false;  // the control's own handling, below
        const QPointer<forms::Map> map(&m_);
        if (m_.KeyPreview) {
            int code = ui::vbKeyCode(event->key());
            m_.Form_KeyDown(code, ui::vbShift(event->modifiers()));
            if (!map || code == 0)
                return true;
        }
        if (watched == m_.Text2) {
            // A key that closed the box has nothing left to type into.
            if (m_.Text2->isHidden())
                return true;
            // Shift+Ins is the shortcut of "Einfügen", which pastes entries:
            // when the item cannot take it, the box does not paste either.
            if (isPasteShortcut(event))
                return true;
            // An entry copied with "Kopieren" is no text: Ctrl+V pastes
            // only what the user copied as text.
            if (event->matches(QKeySequence::Paste) && ui::clipboardHoldsEntryCopy())
                return true;
            int ascii = keyAscii(event);
            if (ascii != 0) {
                m_.Text2_KeyPress(ascii);
                if (!map || m_.Text2->isHidden())
                    return true;
            }
        }
        // The control handles the key now. One it leaves would go on up to
        // the window, which has seen it already (or, without the preview,
        // must not see it).
        delivering_ = true;
        g_controlKey = true;
        QCoreApplication::sendEvent(watched, event);
        delivering_ = false;
        g_controlKey = false;
        // Delivered, up the windows as far as it went: not once more.
        event->accept();
        return true;
    }

    forms::Map& m_;
    QString last_;
    bool doubleClick_ = false;
    bool takenAway_ = false;
    bool delivering_ = false;
};

// Text_Eintrag at the window's drawing position: with the box shown, the
// entry's pop-up menu.
void textMenu(forms::Map& m)
{
    int x = vb::CInt(m.surface().CurrentX());
    int y = vb::CInt(m.surface().CurrentY());
    entries::Text_Eintrag(x, y);
}

// The map window measures in the box's font.
void measureInBoxFont(forms::Map& m)
{
    const QFont f = m.Text2->font();
    gdi::Surface& s = m.surface();
    s.setFontName(f.family());
    s.setFontSize(f.pointSizeF());
}

}  // namespace

bool controlKeyGoingUp()
{
    return g_controlKey;
}

void wireTextBox(forms::Map& map)
{
    auto* events = new TextBoxEvents(map);
    events->setObjectName(QStringLiteral("textBoxEvents"));
    auto* box = map.Text2;
    box->setContextMenuPolicy(Qt::PreventContextMenu);
    box->viewport()->setMouseTracking(true);
    box->installEventFilter(events);
    box->viewport()->installEventFilter(events);
    map.HScroller->installEventFilter(events);
    map.VScroller->installEventFilter(events);
    QObject::connect(box, &QPlainTextEdit::textChanged, events, [events] { events->textChanged(); });
}

void unwireTextBox(forms::Map& map)
{
    // Deleting a filter takes it off every object it watches.
    delete map.findChild<QObject*>(QStringLiteral("textBoxEvents"), Qt::FindDirectChildrenOnly);
}

}  // namespace mapview

namespace forms {

void Map::Text2_Change()
{
    // A box emptied while its window closes changes no entry.
    if (!mapview::isTheOpenMap(*this))
        return;
    if (Text2->Tag != QLatin1String("Neu"))
        Text2->Tag = QStringLiteral("Change");
    const QString text = mapview::boxText(Text2);
    mapview::measureInBoxFont(*this);
    Text2->resize(vb::nearestInt(surface().TextWidth(text) + 7), vb::nearestInt(surface().TextHeight(text) + 6));
    // The longest text the entry table's text field keeps.
    const int longest = ::Tbl.loaded() ? ::Tbl->Eintragweite : int(text.size());
    if (text.size() > longest) {
        vb::MsgBox(QStringLiteral("Zu viele Zeichen im Textblock!\nMaximale Anzahl der Zeichen in einem Textblock = ") +
                       QString::number(longest + 1),
                   ui::vbOKOnly + ui::vbExclamation, QStringLiteral("Text zu lang"));
        // A line end is not cut in two: half of it would count as a whole one.
        QString kept = text.left(longest);
        if (kept.endsWith(u'\r'))
            kept.chop(1);
        mapview::setBoxText(Text2, kept);
    }
    mapview::Draw_TextRahmen();
    if (::frmMDI->Schriftfrm() && ::frmSchrift.loaded())
        ::frmSchrift->txtMuster->setText(mapview::boxText(Text2));
}

void Map::Text2_KeyPress(int& KeyAscii)
{
    const std::optional<vb::VbError> failure = vb::attempt([&] {
        if (KeyAscii == ui::vbKeyEscape) {
            entries::Delete_Eintrag();
            return;
        }
        // The box widens ahead of the typing; the change fits it afterwards.
        const double size = Text2->font().pointSizeF();
        surface().setFontSize(size);
        const int m = vb::CInt(size * 3);
        const double w = surface().TextWidth(mapview::boxText(Text2));
        if (m + w >= Text2->width())
            Text2->resize(vb::nearestInt(m + w), Text2->height());
    });
    if (!failure)
        return;
    if (failure->number() > 0)
        vb::MsgBox(QString::number(failure->number()) + failure->description(), ui::vbOKOnly + ui::vbExclamation,
                   QStringLiteral("Texteingabe"));
    vb::ignoreErrors([&] { Text2->hide(); });
    vb::ignoreErrors([] {
        if (::Tbl.loaded())
            ::Tbl->DBGrid1->setEnabled(true);
    });
    KeyPreview = true;
}

void Map::Text2_MouseDown(int Button, int, float X, float Y)
{
    if (Button == 2) {
        // Disabled while the entry's menu is up, so the box's own edit menu
        // cannot appear.
        const bool focused = Text2->hasFocus();
        Text2->setEnabled(false);
        vb::ignoreErrors([] { mainwindow::Set_Toolbar(true, 1); });
        vb::ignoreErrors([&] { mapview::textMenu(*this); });
        Text2->setEnabled(true);
        if (focused)
            Text2->setFocus();
        return;
    }
    // Left or middle button: the box is taken for moving. What it has now
    // comes back if the drag is cancelled.
    if (mapview::takeStaleControl(*this, Text2))
        return;
    mapview::ControlDrag& dragging = drag();
    dragging.arm(Text2);
    vb::ignoreErrors([&] {
        XDrag = X;
        YDrag = Y;
    });
    // A marked entry takes the whole group along: the box becomes the frame
    // around it, and the grab keeps the pointer's place on the map, so the
    // group moves by the pointer's travel.
    vb::ignoreErrors([&] { mapview::takeMarkedGroup(*this, Text2); });
    vb::ignoreErrors([&] {
        XCross = vb::CInt(double(Text2->x()));
        YCross = vb::CInt(double(Text2->y()));
    });
    vb::ignoreErrors([&] {
        ui::setMouseIcon(Text2, ui::resourceCursor(106));
        ui::setMousePointer(Text2, ui::vbCustom);
        Text2->hide();
        dragging.begin(Text2, QPointF(XDrag, YDrag));
    });
    vb::ignoreErrors([] {
        ui::PanelStatusBar* bar = ::frmMDI->InfoBar;
        if (bar->Tag == QLatin1String("Dg"))
            return;
        bar->Tag = QStringLiteral("Dg");
        bar->setPanelText(1, QStringLiteral("Feinpositionierung: Tasten STRG + Pfeiltaste drücken"));
        bar->setPanelText(2, QString());
        bar->setPanelText(3, QString());
    });
}

void Map::Text2_MouseMove(int, int, float, float)
{
    vb::ignoreErrors([&] { ui::setMousePointer(this, ui::vbIbeam); });
    vb::ignoreErrors([&] { BezugPunkt = false; });
    vb::ignoreErrors([] { ::frmMDI->HelpContextID = 30; });
    vb::ignoreErrors([] {
        ui::PanelStatusBar* bar = ::frmMDI->InfoBar;
        if (bar->Tag == QLatin1String("Tx"))
            return;
        bar->Tag = QStringLiteral("Tx");
        bar->setPanelText(1, QStringLiteral("Rechte Maustaste: Menü "));
        bar->setPanelText(2, QStringLiteral("l.Maustaste: Texteintrag verschieben "));
        bar->setPanelText(3, QStringLiteral("STRG + ENTF  Texteintrag entfernen"));
    });
}

void Map::Text2_MouseUp(int, int, float, float)
{
    mapview::textMenu(*this);
}

void Map::Text2_Click()
{
    // The map's own click enables the grid again.
    vb::ignoreErrors([] {
        if (::Tbl.loaded())
            ::Tbl->DBGrid1->setEnabled(false);
    });
    vb::ignoreErrors([] {
        ui::PanelStatusBar* bar = ::frmMDI->InfoBar;
        bar->setPanelText(1, QStringLiteral("l.Maustaste: Texteintrag verschieben "));
        bar->setPanelText(2, QStringLiteral("ENTER:") + QStringLiteral("Text") + QStringLiteral(" in die Karte einfügen"));
    });
    vb::ignoreErrors([&] { mapview::textMenu(*this); });
}

void Map::Text2_DblClick()
{
    mapview::textMenu(*this);
}

void Map::Text2_GotFocus()
{
    mapview::Draw_TextRahmen();
}

}  // namespace forms
