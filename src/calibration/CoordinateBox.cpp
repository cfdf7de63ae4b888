// The map window's coordinate box Text2 and the window's keys and drops:
// the template key filter, the change handler that hands the degrees to
// the calibration dialog, the box's frame, and the drag of the box.
//
// The box holds plain line breaks; the procedures count character
// positions with CR LF between the lines (the longitude's sign at 12), so
// every read and write of the text goes through boxText()/setBoxText().
#include "calibration/CalFiles.h"
#include "calibration/CalibrationDialog.h"
#include "calibration/CalibrationModel.h"
#include "calibration/Map.h"
#include "calibration/MapDrawing.h"
#include "calibration/frmGrid.h"
#include "calibration/frmMDI.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/Strings.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/KeyArguments.h"
#include "platform/ui/MouseArguments.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/UiHost.h"

#include <QApplication>
#include <QMdiArea>
#include <QPointer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTimer>

namespace tiklon::forms {

namespace {

using vb::CR;
// Raised by Text2_Change when "Breite:" is not where the template puts it, and caught by the same
// handler, which then starts the repair.
constexpr int kBadText = 5010;
constexpr int kNoCurrentRecord = 3021;
// Raised by setBoxCaret for a position outside the text, such as the -1 that Backspace asks for at
// caret 0.
constexpr int kInvalidProperty = 380;

// Only the first character decides between the fixed template with its overwriting keys and free
// text.
bool isTemplate(const QString& text)
{
    return text.startsWith(QLatin1Char('P'));
}

// The point number a label caption names ("P1" … "P9"), or 0, quietly.
int pointNamed(const QString& caption)
{
    // Takes a whole box text as well as a caption, since just the first two characters count: "P3"
    // followed by the coordinate lines gives 3, "P0" gives 0.
    const QString name = caption.trimmed();
    if (name.size() < 2 || name.at(0) != QLatin1Char('P') || !name.at(1).isDigit() || name.at(1) == QLatin1Char('0'))
        return 0;
    return name.at(1).digitValue();
}

}  // namespace

// --- the box's text in the procedures' counting -----------------------------------

namespace {

// The box's text with its no-break spaces (toPlainText turns them into
// blanks) and a plain line break between its lines.
QString rawBoxText(const QPlainTextEdit* box)
{
    QString text = box->document()->toRawText();
    // One separator becomes one character, so indexes in this text equal QTextCursor positions,
    // which boxCaret relies on.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

}  // namespace

// With "P1" at positions 1 and 2, CR LF at 3 and 4 and "Länge :" at 5 to 11, the longitude's sign
// stands at 12. With a single line break it would stand at 11, and the fixed positions used below
// would no longer fit.
QString Map::boxText() const
{
    QString text = rawBoxText(Text2);
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

void Map::setBoxText(const QString& text)
{
    QString plain = text;
    // Pairs go first; otherwise the next replacement would turn each CR LF into two breaks. A lone
    // CR, which the repair in Text2_Change puts between the lines, also becomes a break.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // The same text again is no change, as the box never reported one.
    if (plain == rawBoxText(Text2))
        return;
    // Replaces the whole document and puts the caret back to the start, so callers that care about
    // the caret set it afterwards.
    Text2->setPlainText(plain);
}

// Adds one for each line break before the caret. At the start of the second line after "P1" the
// cursor position is 3, and the result is 3 + 1 = 4.
int Map::boxCaret() const
{
    const int position = Text2->textCursor().position();
    const QString plain = rawBoxText(Text2);
    return position + int(plain.left(position).count(QLatin1Char('\n')));
}

// The reverse of boxCaret: position 4 after "P1" and CR LF has one pair before it and becomes
// cursor position 3. The end of the text is a valid position, anything past it raises 380.
void Map::setBoxCaret(int position)
{
    const QString text = boxText();
    if (position < 0 || position > text.size())
        vb::raise(kInvalidProperty);
    // A CR LF pair is one break in the box; a caret between them stands
    // before the break.
    const int plain = position - int(text.left(position).count(QStringLiteral("\r\n")));
    QTextCursor cursor = Text2->textCursor();
    cursor.setPosition(plain);
    Text2->setTextCursor(cursor);
}

// Changes the two palette roles that boxForeColor and boxBackColor read, and leaves the rest of
// the palette alone.
void Map::setBoxColours(gdi::VbColor fore, gdi::VbColor back)
{
    QPalette palette = Text2->palette();
    palette.setColor(QPalette::Text, gdi::toQColor(fore));
    palette.setColor(QPalette::Base, gdi::toQColor(back));
    Text2->setPalette(palette);
}

gdi::VbColor Map::boxForeColor() const
{
    return gdi::fromQRgb(Text2->palette().color(QPalette::Text).rgb());
}

gdi::VbColor Map::boxBackColor() const
{
    return gdi::fromQRgb(Text2->palette().color(QPalette::Base).rgb());
}

// --- change and click --------------------------------------------------------------

void Map::Text2_Change()
{
    // The box's Tag steers this handler. "No" switches it off, "Change" passes the degrees on to
    // the dialog, and "Neu" stays as it is and only sizes the box. Any other tag sizes the box too
    // and then becomes "Change", so the next edit reaches the dialog.
    if (Text2->Tag == QLatin1String("No"))
        return;
    QString format;
    const std::optional<vb::VbError> error = vb::attempt([&] {
        // While the main window has its Gridfrm flag set, a change of the text counts as an
        // unsaved change of the calibration.
        if (tiklon::frmMDI->Gridfrm) {
            Set_ToolbarState(true);
            if (dialog::loaded())
                dialog::setTag(QStringLiteral("dirty"));
            tiklon::frmMDI->GridDirty = true;
        }
        // Decimal commas, one per nested change; a point at the very start stays.
        if (nGeoFormat) {
            for (;;) {
                QString text = boxText();
                // Counted from 1, so no point gives 0 and a point as first character gives 1, and
                // both end the loop. The text is read anew each round because setBoxText can run
                // this handler again, which may already have replaced the remaining points.
                const int p = int(text.indexOf(QLatin1Char('.'))) + 1;
                if (p <= 1)
                    break;
                text[p - 1] = QLatin1Char(',');
                setBoxText(text);
            }
        }
        gdi::Surface& s = surface();
        const QString text = boxText();
        if (Text2->Tag == QLatin1String("Change")) {
            format = nGeoFormat ? QStringLiteral("DEC") : QStringLiteral("GMS");
            // The longitude starts at position 12. In decimal form its 11 characters end at 22, CR
            // LF takes 23 and 24, "Breite:" 25 to 31, and the latitude starts at 32. With 14
            // characters in the other form everything moves by 3, to 35.
            const int length = nGeoFormat ? 11 : 14;
            const int latitudeAt = nGeoFormat ? 32 : 35;
            const bool dialogOpen = tiklon::frmGrid.loaded();
            if (dialogOpen)
                tiklon::frmGrid->txtGeoLg->setText(text.mid(11, length));
            // Position just behind "Breite:", counted from 1: found at index 24, it gives 24 + 1 +
            // 7 = 32. A missing word gives 7. Either way an inserted or lost character shows up as
            // a mismatch. By then the longitude has already gone to the dialog.
            const int p = int(text.indexOf(QStringLiteral("Breite:"))) + 1 + 7;
            if (p != latitudeAt)
                vb::raise(kBadText);
            if (dialogOpen)
                tiklon::frmGrid->txtGeoBr->setText(text.mid(p - 1));
            Text2->resize(Text2->width(), vb::CLng(4 * s.TextHeight(QStringLiteral("A"))));
            return;
        }
        if (Text2->Tag != QLatin1String("Neu"))
            Text2->Tag = QStringLiteral("Change");
        // The box gets the width of its text plus 7 pixels and the height of four lines. The frame
        // is drawn afterwards, because it is placed around the new geometry.
        Text2->resize(vb::CLng(s.TextWidth(text) + 7), vb::CLng(4 * s.TextHeight(QStringLiteral("A"))));
        AktFrame();
        // The font window's sample follows the box once that window exists.
    });
    if (!error)
        return;
    vb::MsgBox(QStringLiteral("Text fehlerhaft:") + CR + boxText(), ui::vbOKOnly, QStringLiteral("Fehler"));
    // A repair whose own text fails again keeps that text: the stored
    // point cannot repair it, and a second rebuild would never end.
    if (repairing_ || !tiklon::frmGrid.loaded())
        return;
    frmGrid& d = *tiklon::frmGrid;
    // The point comes from the dialog's label and not from the box, whose text has just proved
    // unusable.
    const int n = pointNamed(d.lblTikLonPkt->text());
    if (n < 1 || n >= int(arrGeoRfPkt.size()))
        return;
    const GeoRfptRecord& point = arrGeoRfPkt[size_t(n)];
    // The stored texts are taken as they are: the file reader's template
    // check would refuse a two-digit latitude typed without its blank.
    const QString lon = point.LonText.trimmed();
    const QString lat = point.LatText.trimmed();
    // Set before the text is written, since the write runs this handler again. ignoreErrors keeps
    // a failure from skipping the line that clears the flag, which would block later repairs.
    repairing_ = true;
    vb::ignoreErrors([&] {
        setBoxText(d.lblTikLonPkt->text().trimmed() + CR + vb::LoadResString(1620) + lon + CR +
                   vb::LoadResString(1622) + lat);
    });
    repairing_ = false;
}

// Each statement ignores its own error, so a failing status bar does not keep Text_Eintrag from
// running. The surface's current position passed to it is the one AktFrame sets 3 pixels inside
// the box's corner.
void Map::Text2_Click()
{
    vb::ignoreErrors([] { tiklon::frmMDI->ShowInfo = true; });
    vb::ignoreErrors([] {
        ui::PanelStatusBar* bar = tiklon::frmMDI->InfoBar;
        bar->setPanelText(1, vb::LoadResString(125));
        bar->setPanelText(2, vb::LoadResString(1380) + vb::LoadResString(1384) + vb::LoadResString(1382));
    });
    vb::ignoreErrors([this] { Text_Eintrag(vb::CInt(surface().CurrentX()), vb::CInt(surface().CurrentY())); });
}

// --- keys -----------------------------------------------------------------------------

void Map::Text2_KeyPress(int& KeyAscii)
{
    // KeyAscii goes both ways: set to 0, the key is used up and eventFilter keeps it from the box.
    // The returns inside leave only this lambda, so the error message and the keyPreview line
    // after it still have their turn.
    const std::optional<vb::VbError> error = vb::attempt([&] {
        const QString s = boxText();
        if (isTemplate(s)) {
            const int c = boxCaret();
            const int length = int(s.size());
            // Position, counted from 1, of the character the key acts on, which is the one right
            // of the caret. Caret 12 gives 13, the first character after the sign. A caret before
            // 11 gives 11, the colon, so a digit typed there changes nothing and the caret lands
            // at 11, right before the sign. At the end of the text it stays on the last character.
            const int p = c < 11 ? 11 : (c < length ? c + 1 : c);
            const QChar at = p >= 1 && p <= length ? s.at(p - 1) : QChar();
            // Swaps one character for another, so the length stays and "Breite:" keeps its place.
            // The tag is set first, because the change handler passes degrees to the dialog only
            // under "Change". The caret is lost here, and callers set it again.
            const auto overwrite = [&](QChar typed) {
                Text2->Tag = QStringLiteral("Change");
                QString text = s;
                text[p - 1] = typed;
                setBoxText(text);
            };
            const bool dialogOpen = tiklon::frmMDI->Gridfrm && tiklon::frmGrid.loaded();
            switch (KeyAscii) {
            case ui::vbKeyEscape:
                Delete_Eintrag();
                return;
            // Steps back without deleting, since a removed character would shift the fixed
            // positions.
            case ui::vbKeyBack:
                KeyAscii = 0;
                setBoxCaret(c - 1);
                return;
            // With Gridfrm set, Return takes the point just as the menu command does.
            case ui::vbKeyReturn:
                if (tiklon::frmMDI->Gridfrm)
                    tiklon::frmMDI->mnuRfpTake_Click();
                KeyAscii = 0;
                setBoxCaret(p);
                return;
            case '+':
            case '-': {
                const bool plus = KeyAscii == '+';
                const QChar other = plus ? QLatin1Char('-') : QLatin1Char('+');
                // A sign key acts only on the opposite sign: "+" typed on "-" flips it, and
                // anywhere else the caret just moves on.
                if (at != other) {
                    KeyAscii = 0;
                    setBoxCaret(p);
                    return;
                }
                if (!dialogOpen)
                    break;  // as in free mode
                frmGrid& d = *tiklon::frmGrid;
                // The longitude's sign is at 12 and the latitude's at 32 or 35, so 15 tells the
                // two apart. The hemisphere box in the dialog is set to match the new sign.
                if (p >= 15)
                    d.cmbGeoNS->setCurrentText(plus ? QStringLiteral("Nord") : QStringLiteral("Süd"));
                else
                    d.cmbGeoWO->setCurrentText(plus ? QStringLiteral("Ost") : QStringLiteral("West"));
                overwrite(QChar(KeyAscii));
                KeyAscii = 0;
                setBoxCaret(p);
                return;
            }
            default:
                if ((KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == 'N' || KeyAscii == 'O' || KeyAscii == 'S' ||
                    KeyAscii == 'W') {
                    // A digit typed over a digit replaces it. On any other character, such as a
                    // decimal comma, the text stays and the caret passes over it.
                    if (at.isDigit())
                        overwrite(QChar(KeyAscii));
                    KeyAscii = 0;
                    setBoxCaret(p);
                    return;
                }
                vb::MsgBox(QStringLiteral("Ungültiges Zeichen"), ui::vbOKOnly + ui::vbExclamation,
                           vb::LoadResString(82));
                KeyAscii = 0;
                setBoxCaret(p);
                return;
            }
        }
        // Free mode: the box grows with its text.
        if (KeyAscii == ui::vbKeyEscape) {
            Delete_Eintrag();
            return;
        }
        gdi::Surface& surf = surface();
        surf.setFontSize(Text2->font().pointSizeF());
        // Margin of three times the point size, room for the character that is only now being
        // typed. At 10 points it is 30 pixels: a text of 80 pixels widens a 100-pixel box to 110.
        // The box never shrinks here.
        const int m = vb::CInt(Text2->font().pointSizeF() * 3);
        const double width = surf.TextWidth(s);
        if (width + m >= Text2->width())
            Text2->resize(vb::CLng(width + m), Text2->height());
    });
    if (error && error->number() != 0)
        vb::MsgBox(vb::Str(error->number()) + error->description(), ui::vbOKOnly + ui::vbExclamation,
                   vb::LoadResString(82));
    keyPreview = true;
}

// Sees keys typed in the map window and, ahead of the box, those typed in it. KeyCode set to 0
// means the key is used up; left alone, a key typed in the box goes on to Text2_KeyPress or to the
// box itself.
void Map::Form_KeyDown(int& KeyCode, int Shift)
{
    // Bit 2 of Shift stands for Ctrl.
    const bool ctrl = (Shift & 2) != 0;
    bool ended = false;
    // A failing statement is reported and the next one runs; 3021 ends the
    // handler without a word.
    const auto step = [&](const std::function<void()>& body) {
        if (ended)
            return;
        const std::optional<vb::VbError> error = vb::attempt(body);
        if (!error)
            return;
        if (error->number() == kNoCurrentRecord) {
            ended = true;
            return;
        }
        strMsg = vb::Str(error->number()) + error->description();
        vb::MsgBox(strMsg, ui::vbOKOnly + ui::vbExclamation, vb::LoadResString(82));
    };
    // With the "Lupe" button switched on, Escape sets pointer and button back and redraws; the
    // switch below, where Escape deletes the entry, is not reached.
    QAction* lupe = tiklon::frmMDI->button(QStringLiteral("Lupe"));
    if (lupe && frmMDI::buttonTag(lupe) == QLatin1String("ein") && KeyCode == ui::vbKeyEscape) {
        step([] { ui::setMousePointer(tiklon::frmMDI.get(), ui::vbDefault); });
        step([lupe] { frmMDI::setButtonTag(lupe, QStringLiteral("aus")); });
        step([] { Redraw_Map(); });
        return;
    }
    if (KeyCode == ui::vbKeyPause) {
        step([] {
            const QString text = vb::LoadResString(80);
            // No is the default button, so a stray Return does not close the map. After No the key
            // runs on through the rest of the handler.
            vb::nMsgAnswer = vb::MsgBox(text, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, text);
        });
        if (vb::nMsgAnswer == ui::vbYes) {
            // Unloaded once this key's event is done: the window is still
            // handling it.
            QTimer::singleShot(0, qApp, [] { tiklon::Map.unload(); });
            return;
        }
    }
    const auto finish = [this] { keyPreview = true; };
    if (ended)
        return;
    if (KeyCode == ui::vbKeyF1) {
        vb::ignoreErrors([this] { setFocus(); });
        vb::ignoreErrors([] { Show_Hilfe(QString()); });
        finish();
        return;
    }
    if (Text2->isVisible()) {
        // Line breaks count as two characters here. From 254 characters on, the key is answered
        // with a message and used up.
        if (boxText().size() > 253) {
            step([] {
                vb::MsgBox(vb::LoadResString(934), ui::vbOKOnly + ui::vbInformation, vb::LoadResString(936));
            });
            KeyCode = 0;
            finish();
            return;
        }
    } else if (!imgRfLine->isVisible()) {
        finish();
        return;
    }
    // With BezugPunkt set, a plain arrow key moves the reference line by one pixel. Otherwise it
    // takes Ctrl to move the box, together with imgBild when visible; a plain arrow keeps its
    // KeyCode and moves the caret in the box.
    const auto nudge = [&](int dx, int dy) {
        if (BezugPunkt) {
            step([&] { imgRfLine->move(imgRfLine->pos() + QPoint(dx, dy)); });
            KeyCode = 0;
        } else if (ctrl) {
            step([&] {
                if (Text2->isVisible())
                    Text2->move(Text2->pos() + QPoint(dx, dy));
                if (imgBild->isVisible())
                    imgBild->move(imgBild->pos() + QPoint(dx, dy));
            });
            KeyCode = 0;
        }
    };
    switch (KeyCode) {
    // KeyCode stays set, so a Return typed in the box goes on to Text2_KeyPress after the redraw
    // and can take the point there.
    case ui::vbKeyReturn:
        step([] { Redraw_Map(); });
        break;
    case ui::vbKeyEscape:
        step([] { Delete_Eintrag(); });
        KeyCode = 0;
        break;
    // Deletes the entry as a whole, and only when the box is empty or Ctrl is held. The key is
    // used up in any case, so the box does not remove a single character from the template.
    case ui::vbKeyDelete:
        step([&] {
            if (Text2->isVisible() && (boxText().isEmpty() || ctrl))
                Delete_Eintrag();
        });
        KeyCode = 0;
        break;
    case ui::vbKeyLeft: nudge(-1, 0); break;
    case ui::vbKeyRight: nudge(1, 0); break;
    case ui::vbKeyUp: nudge(0, -1); break;
    case ui::vbKeyDown: nudge(0, 1); break;
    default: break;
    }
    // An end by error 3021 leaves keyPreview as it was.
    if (!ended)
        finish();
}

namespace {

// The character a key types, as the original's KeyAscii; 0 for none.
int keyAsciiOf(const QKeyEvent* event)
{
    // These keys are mapped by name, the others by the text they produce. Arrow and function keys
    // produce none and give 0, which lets eventFilter pass them to the box.
    switch (event->key()) {
    case Qt::Key_Backspace: return ui::vbKeyBack;
    case Qt::Key_Return:
    case Qt::Key_Enter: return ui::vbKeyReturn;
    case Qt::Key_Escape: return ui::vbKeyEscape;
    default: break;
    }
    const QString text = event->text();
    return text.size() == 1 ? text.at(0).unicode() : 0;
}

}  // namespace

// Serves keys that arrive while the map window itself has the focus. The changed KeyCode has no
// further use here, as no box is waiting for the key.
void Map::keyPressEvent(QKeyEvent* event)
{
    int KeyCode = ui::vbKeyCode(event->key());
    Form_KeyDown(KeyCode, ui::vbShift(event->modifiers()));
    event->accept();
}

// Watches the box and its viewport, because a QPlainTextEdit receives its mouse events on the
// viewport. Returning true keeps an event from the box, returning false lets the box handle it as
// well.
bool Map::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != Text2 && watched != Text2->viewport())
        return ui::Form<QWidget>::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The key preview: the window sees the key before the box.
        int KeyCode = ui::vbKeyCode(key->key());
        // The handlers can open message boxes and so run a nested event loop in which this window
        // may be destroyed. The guarded pointer is tested before a member is used again.
        const QPointer<Map> self(this);
        Form_KeyDown(KeyCode, ui::vbShift(key->modifiers()));
        if (!self || KeyCode == 0)
            return true;
        int KeyAscii = keyAsciiOf(key);
        if (KeyAscii == 0)
            return false;
        Text2_KeyPress(KeyAscii);
        return !self || KeyAscii == 0;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The drag offsets are kept in twips: at 15 twips per pixel, a grab 10 pixels into the box
        // gives 150. The drop handlers divide by the same factor.
        const double f = ui::twipsPerPixelY(this);
        // The grab point inside the box itself, its border included.
        const QPoint at = static_cast<QWidget*>(watched)->mapTo(Text2, mouse->position().toPoint());
        Text2_MouseDown(mouse->button() == Qt::RightButton ? 2 : 1, float(at.x() * f), float(at.y() * f));
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && boxDragging_) {
        // The release may still go to the pressed (now hidden) box.
        endBoxDrag(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    }
    if (event->type() == QEvent::MouseMove) {
        if (!boxDragging_)
            Text2_MouseMove();
        return false;
    }
    if (event->type() == QEvent::FocusIn)
        AktFrame();
    return false;
}

// --- mouse and drag --------------------------------------------------------------------

void Map::Text2_MouseDown(int Button, float X, float Y)
{
    if (Button == 2) {
        // The box is disabled while Text_Eintrag runs. Enabling it is a statement of its own, so
        // it also happens when the call fails.
        vb::ignoreErrors([this] { Text2->setEnabled(false); });
        vb::ignoreErrors([this] { Text_Eintrag(vb::CInt(surface().CurrentX()), vb::CInt(surface().CurrentY())); });
        vb::ignoreErrors([this] { Text2->setEnabled(true); });
        return;
    }
    // XDrag and YDrag hold the grab point inside the box. Both drop handlers subtract them, or the
    // box would jump with its corner to the pointer.
    vb::ignoreErrors([&] {
        XDrag = X;
        YDrag = Y;
    });
    vb::ignoreErrors([this] {
        XCross = vb::CInt(Text2->x());
        YCross = vb::CInt(Text2->y());
    });
    vb::ignoreErrors([this] { setCursor(ui::resourceCursor(106)); });
    vb::ignoreErrors([this] {
        Text2->hide();
        boxDragging_ = true;
        // The map holds the mouse until the release decides the target.
        grabMouse();
    });
    vb::ignoreErrors([] {
        ui::PanelStatusBar* bar = tiklon::frmMDI->InfoBar;
        // The bar's tag names the text it shows, so the panels are written once and not again at
        // every event.
        if (bar->Tag == QLatin1String("Dg"))
            return;
        bar->Tag = QStringLiteral("Dg");
        bar->setPanelText(1, vb::LoadResString(443));
        bar->setPanelText(2, QString());
        bar->setPanelText(3, QString());
    });
}

// Also clears BezugPunkt, so from here on the arrow keys in Form_KeyDown no longer move the
// reference line.
void Map::Text2_MouseMove()
{
    vb::ignoreErrors([this] { Text2->viewport()->setCursor(Qt::IBeamCursor); });
    BezugPunkt = false;
    tiklon::frmMDI->HelpContextID = 30;
    vb::ignoreErrors([] {
        ui::PanelStatusBar* bar = tiklon::frmMDI->InfoBar;
        if (bar->Tag == QLatin1String("Tx"))
            return;
        bar->Tag = QStringLiteral("Tx");
        bar->setPanelText(1, QStringLiteral("Geben Sier die Koordinatenwerte ein"));
        bar->setPanelText(2, vb::LoadResString(125));
        bar->setPanelText(3, QString());
    });
}

// Gives the mouse back first, then looks for the target from the inside out: the box's old
// rectangle, the map, the main window's area. A release anywhere else shows the box again at its
// old place.
void Map::endBoxDrag(QPoint globalPos)
{
    boxDragging_ = false;
    releaseMouse();
    unsetCursor();
    const QPoint local = mapFromGlobal(globalPos);
    // A hidden widget keeps its geometry, so a short drag that ends over the old rectangle is
    // still recognised. This handler expects twips, whereas Form_DragDrop below takes pixels.
    if (Text2->geometry().contains(local)) {
        const double f = ui::twipsPerPixelY(this);
        const QPoint inBox = local - Text2->pos();
        Text2_DragDrop(Text2, float(inBox.x() * f), float(inBox.y() * f));
        Text2->show();
        return;
    }
    if (rect().contains(local)) {
        Form_DragDrop(Text2, float(local.x()), float(local.y()));
        return;
    }
    QMdiArea* area = tiklon::frmMDI->mdiArea;
    if (area->viewport()->rect().contains(area->viewport()->mapFromGlobal(globalPos))) {
        // The question is asked once, at the release; No keeps the box.
        vb::nMsgAnswer = 0;
        tiklon::frmMDI->MDIForm_DragOver(QStringLiteral("Text2"));
        if (vb::nMsgAnswer == ui::vbYes)
            return;
    }
    Text2->show();
}

void Map::Text2_DragDrop(QWidget* source, float X, float Y)
{
    if (source == imgRfLine) {
        Text2->hide();
        return;
    }
    vb::Steps step(129, ui::vbOKOnly + ui::vbExclamation);
    step.withText([](const vb::VbError& e) { return e.description() + CR; });
    step([&] {
        const double f = ui::twipsPerPixelY(this);
        // Box position plus the distance dragged. At 15 twips per pixel, a box at 200 grabbed at
        // 150 and dropped at 300 goes to 200 + 150 / 15 = 210.
        X = float(source->x() + (X - XDrag) / f);
        Y = float(source->y() + (Y - YDrag) / f);
    });
    step([&] { Text2->move(vb::CLng(X), vb::CLng(Y)); });
    // A box tagged "Neu" is only moved; Drop_TextBox and the redraw are for entries that are
    // already placed.
    if (Text2->Tag == QLatin1String("Neu"))
        return;
    step([&] { Drop_TextBox(QStringLiteral("Text2"), X, Y); });
    step([] { Redraw_Map(); });
    step([this] { Text2->setToolTip(QString()); });
    step([this] {
        Text2->unsetCursor();
        unsetCursor();
    });
}

void Map::Form_DragDrop(QWidget* source, float X, float Y)
{
    if (source != Text2)
        return;
    vb::Steps step(0, ui::vbOKOnly);
    step.withText([](const vb::VbError& e) {
            return QStringLiteral("Error: ") + QString::number(e.number()) + QStringLiteral(", ") + e.description();
        })
        .withTitle(QStringLiteral("Map - DragFehler"));
    // Has to run before the move below, because it saves the text under the position the box still
    // has.
    step([this] {
        if (Text2->Tag == QLatin1String("Neu") || Text2->Tag == QLatin1String("Change")) {
            const QString text = boxText();
            ui::setClipboardText(text.trimmed());
            Save_TextEintrag(vb::CLng(Text2->x()), vb::CLng(Text2->y()), text);
        }
    });
    step([&] {
        const double f = ui::twipsPerPixelY(this);
        // The drop point is in pixels, the grab offset in twips. With 310 and 150 at 15 twips per
        // pixel the left edge lands at 310 - 10 = 300, and the grabbed spot stays under the
        // pointer.
        X = float(X - XDrag / f);
        Y = float(Y - YDrag / f);
    });
    step([&] { Text2->move(vb::CLng(X), vb::CLng(Y)); });
    step([&] { Drop_TextBox(QStringLiteral("Text2"), X, Y); });
    step([this] { Text2->setEnabled(true); });
    step([] { Redraw_Map(); });
    step([this] {
        // Without a number in the point frame the box's text names the point.
        bool numbered = false;
        // Set_RfptButtons also writes "All" or an empty text into this tag. Neither converts to a
        // number, and the box's own text then decides.
        int n = tiklon::frmGrid.loaded() ? tiklon::frmGrid->fraGeoPoints->Tag.trimmed().toInt(&numbered) : 0;
        if (!numbered)
            n = pointNamed(boxText());
        // A number outside the records raises error 9 here, before RfPt_Activate is called.
        const GeoRfptRecord& point = element(arrGeoRfPkt, n);
        RfPt_Activate(point.xPix, point.yPix);
    });
    step([this] {
        if (Text2->isVisible())
            Text2->setFocus();
    });
}

// --- the frame ---------------------------------------------------------------------------

void Map::AktFrame()
{
    // Draws around the box on the map's surface, so it is called again when the box changes size
    // or gets the focus. A hidden box gets no frame.
    if (!Text2->isVisible())
        return;
    gdi::Surface& s = surface();
    vb::Steps step(0, ui::vbOKCancel);
    step.withText([](const vb::VbError& e) {
            return QStringLiteral("Error: ") + vb::Str(e.number()) + CR + e.description();
        })
        .withTitle(QStringLiteral("Fehler: AktFrame"));
    const QRect box = Text2->geometry();
    // A negative nRA leaves out the border line, and with it the text position set below; the
    // hatched frame is drawn regardless.
    if (nRA >= 0) {
        int w = 0;
        step([&] {
            s.setFillColor(element(arrPalette, nHG));
            w = vb::CInt(s.DrawWidth() / 2.0);
        });
        step([&] {
            // Half the line width outside the box. With a draw width of 4, w is 2, and a box at
            // 100 that is 50 wide covers pixels 100 to 149, so the line runs from 98 to 151.
            s.Line(box.left() - w, box.top() - w, box.left() + box.width() + w - 1, box.top() + box.height() + w - 1,
                   element(arrPalette, nRA), gdi::LineBox::B);
        });
        // Leaves the current position 3 pixels inside the box's corner, where Text2_Click and the
        // right mouse button pick it up for Text_Eintrag.
        step([&] {
            s.setForeColor(element(arrPalette, nVG));
            s.setCurrentX(box.left() + 3);
            s.setCurrentY(box.top() + 3);
        });
    }
    step([&] {
        // Static, so the brush is created on the first call and reused instead of being made at
        // each redraw.
        static const gdi::Brush hatch = gdi::CreateHatchBrush(gdi::HS_FDIAGONAL, 0);
        // Four nested rectangles make a hatched band outside the border; a draw width of 2 puts
        // them 8 to 11 pixels from the box. FrameRect leaves out the right and bottom edge, so the
        // - 1 used for the line above is not needed.
        for (int i = s.DrawWidth() + 6; i <= s.DrawWidth() + 9; ++i)
            s.FrameRect(box.left() - i, box.top() - i, box.left() + box.width() + i, box.top() + box.height() + i,
                        hatch);
    });
    // The steps above drew on the surface; this asks Qt to repaint the window.
    update();
}

}  // namespace tiklon::forms
