#include "exchange/NotePad.h"

#include "exchange/NoteText.h"

#include "common/SplitPath.h"
#include "document/EntryDatabase.h"
#include "document/FileUtils.h"
#include "entries/ColourWindow.h"
#include "entries/WidthWindow.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/TextCommands.h"
#include "mainwindow/WindowArrangement.h"
#include "mainwindow/frmMDI.h"
#include "mainwindow/frmMapStart.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "platform/dao/Engine.h"
#include "platform/gdi/Fonts.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Cp1252.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/SharedState.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/MdiChild.h"
#include "platform/ui/PanelStatusBar.h"
#include "platform/ui/UiHost.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>

namespace exchange {

namespace {

struct Slot {
    QPointer<forms::frmNotePad> window;
    bool bChanged = false;
    QString inFile;  // the text its file holds, as the box shows it; empty for a new text
};

// Element 0 never holds a window; slots are appended and never given back.
QList<Slot>& slotList()
{
    static QList<Slot> list{Slot{}};
    return list;
}

QString& strSuchtext()
{
    static QString text;
    return text;
}

// The window made current last; it may have closed since.
QPointer<forms::frmNotePad>& madeCurrent()
{
    static QPointer<forms::frmNotePad> window;
    return window;
}

bool isOpen(const forms::frmNotePad* window)
{
    return window && !window->closed();
}

const bool notePadRegistered = vb::registerSharedState([] {
    for (Slot& s : slotList()) {
        if (s.window)
            delete s.window.data();
    }
    slotList() = QList<Slot>{Slot{}};
    madeCurrent().clear();
    bNotePadTakeText = false;
    strSuchtext().clear();
});

// The box's text is now the one of its file (loaded or just saved).
void noteTextInFile(const forms::frmNotePad* window)
{
    if (window && window->slot >= 1 && window->slot < slotList().size())
        slotList()[window->slot].inFile = window->Text1->toPlainText();
}

// Whether the window holds text that is in no file: typing or marks that
// were taken back again leave nothing to save, nor does a new text of blanks only.
bool holdsUnsavedText(const forms::frmNotePad* window)
{
    if (window->slot < 1 || window->slot >= slotList().size())
        return true;
    const QString& inFile = slotList()[window->slot].inFile;
    const QString text = window->Text1->toPlainText();
    if (inFile.isEmpty())
        return !text.trimmed().isEmpty();
    return text != inFile;
}

QString saveTitle()
{
    return QStringLiteral("Daten sichern");
}

}  // namespace

int GetTextWindowSlot(const QString& kind)
{
    (void)kind;
    slotList().append(Slot{});
    return int(slotList().size()) - 1;
}

int textWindowSlots()
{
    return int(slotList().size()) - 1;
}

forms::frmNotePad* notePad(int index)
{
    if (index < 1 || index >= slotList().size())
        return nullptr;
    forms::frmNotePad* window = slotList()[index].window.data();
    return isOpen(window) ? window : nullptr;
}

forms::frmNotePad* currentNotePad()
{
    if (forms::frmNotePad* window = madeCurrent().data(); isOpen(window))
        return window;
    const QList<forms::frmNotePad*> open = textWindows();
    return open.isEmpty() ? nullptr : open.last();
}

void makeCurrent(forms::frmNotePad* window)
{
    madeCurrent() = window;
}

forms::frmNotePad& arrNotePad(int index)
{
    // Element 0 is no slot, yet the update information shows its text there
    // when no text window is current, and reuses it.
    index = std::max(index, 0);
    while (slotList().size() <= index)
        slotList().append(Slot{});
    QPointer<forms::frmNotePad>& window = slotList()[index].window;
    // A closed window still waiting to be destroyed is no window of the slot.
    if (!isOpen(window)) {
        auto* form = new forms::frmNotePad;
        form->slot = index;
        window = form;
        form->Form_Load();
        ui::addMdiChild(::frmMDI->mdiArea, form);
        // The window the user activates is the one every text-window command
        // acts on (copy for "Text", search, close, print, save), not merely
        // the one opened last.
        QObject::connect(::frmMDI->mdiArea, &QMdiArea::subWindowActivated, form, [form](QMdiSubWindow* active) {
            if (active && active->widget() == form && isOpen(form))
                makeCurrent(form);
        });
        // The top left corner of the main window's area.
        vb::ignoreErrors([form] {
            ui::setFormTop(form, 0);
            ui::setFormLeft(form, 0);
        });
    }
    return *window;
}

QList<forms::frmNotePad*> textWindows()
{
    QList<forms::frmNotePad*> open;
    for (const Slot& s : std::as_const(slotList())) {
        if (isOpen(s.window))
            open << s.window.data();
    }
    return open;
}

QString currentSelection()
{
    forms::frmNotePad* window = currentNotePad();
    if (!window)
        return {};
    return window->Text1->textCursor().selectedText().trimmed();
}

int textWindowCount()
{
    return int(textWindows().size());
}

bool notePadChanged(int index)
{
    return index >= 1 && index < slotList().size() && slotList()[index].bChanged;
}

void setNotePadChanged(int index, bool changed)
{
    if (index >= 1 && index < slotList().size())
        slotList()[index].bChanged = changed;
}

namespace {

// The box holds its file's text (loaded, read again or just saved):
// nothing to save.
void markHoldsItsFile(forms::frmNotePad* window)
{
    window->Text1->document()->setModified(false);
    setNotePadChanged(window->slot, false);
    noteTextInFile(window);
}

// The runtime's codec: CR LF, LF or CR end a line; the box knows LF only.
void toBoxLineEnds(QString& text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// The width of a new text: so many characters of the box's font.
constexpr int kUsableColumns = 50;
// Lines looked at for the longest one in a long plain text.
constexpr int kMeasuredLines = 2000;

// The width of the widest line of the box's text.
int longestLine(NoteText* box)
{
    QTextDocument* document = box->document();
    if (box->richText())
        return int(std::ceil(document->idealWidth()));
    // A plain box's layout knows only the lines it has shown.
    const QFontMetrics metrics(box->font());
    const QString tab(8, QLatin1Char(' '));
    int widest = 0;
    int lines = 0;
    for (QTextBlock block = document->begin(); block.isValid() && lines < kMeasuredLines;
         block = block.next(), ++lines)
        widest = std::max(widest, metrics.horizontalAdvance(block.text().replace(QLatin1Char('\t'), tab)));
    return widest + 2 * int(std::ceil(document->documentMargin()));
}

}  // namespace

int textWindowWidth(forms::frmNotePad* window)
{
    NoteText* box = window->Text1;
    QAbstractScrollArea* editor = box->editor();
    const int usable = kUsableColumns * QFontMetrics(box->font()).horizontalAdvance(QLatin1Char('0'));
    // Everything around the text: the window's frame, the box's border and
    // the vertical scroll bar, whether it shows yet or not.
    QScrollBar* bar = editor->verticalScrollBar();
    const int around = ui::formFrame(window)->width() - editor->viewport()->width()
                       + (bar->isVisible() ? 0 : bar->sizeHint().width());
    return std::max(usable, longestLine(box)) + around;
}

void NewTextWindow()
{
    const int slot = GetTextWindowSlot(QStringLiteral("TXT"));
    vb::ignoreErrors([&] {
        forms::frmNotePad& window = arrNotePad(slot);
        makeCurrent(&window);
        window.Tag = QString::number(slot);
        window.setWindowTitle(QStringLiteral("OhneName:") + QString::number(slot));
        window.show();
    });
    vb::ignoreErrors([] { ::Fenster_Einpassen(); });
    vb::ignoreErrors([] { mainwindow::Enable_TextMenus(); });
}

namespace {

// The text windows' own commands; off while none is open.
void switchOffTextMenus()
{
    forms::frmMDI& m = *::frmMDI;
    for (ui::MenuItem* item : {m.mnuFClose, m.mnuFSave, m.mnuFSaveAs, m.mnuPrintTxt, m.mnuEdit, m.mnuSearch,
                               m.mnuEOptions})
        vb::ignoreErrors([&] { item->setEnabled(false); });
    vb::ignoreErrors([&] { m.mnuRecentFile(1)->setChecked(false); });
}

}  // namespace

void syncTextMenus()
{
    if (textWindowCount() > 0)
        return;
    switchOffTextMenus();
    if (!::frmMDI->Karte)
        vb::ignoreErrors([] { ::frmMDI->mnuWindow->setEnabled(false); });
}

bool Set_TextMenus()
{
    forms::frmMDI& m = *::frmMDI;
    const QList<forms::frmNotePad*> open = textWindows();
    // The window the user made current stays so; else the newest open one.
    makeCurrent(currentNotePad());
    const int count = int(open.size());
    if (count < 1) {
        switchOffTextMenus();
        for (ui::MenuItem* item : {m.mnuSavePic, m.mnuMalprg})
            vb::ignoreErrors([&] { item->setEnabled(false); });
    }
    if (!m.Karte) {
        vb::ignoreErrors([] { mainwindow::Set_MapMenus(false); });
        vb::ignoreErrors([] { mainwindow::Set_FlaecheMenus(false); });
        vb::ignoreErrors([] { mainwindow::Set_LinieMenus(false); });
        if (m.Farbfrm())
            vb::ignoreErrors([] { ::frmFarb.unload(); });
        if (m.DrawBreitefrm())
            vb::ignoreErrors([] { ::frmDrawBreite.unload(); });
        if (count < 1) {
            m.mnuWindow->setEnabled(false);
            return false;
        }
    }
    return true;
}

QString textFileCaption(const QString& path, bool* source)
{
    struct Rule {
        const char* marker;
        int stringId;
    };
    static const Rule rules[] = {{".src", 190}, {".inf", 340}, {".stk", 259}, {".erg", 346}};
    if (source)
        *source = false;
    for (const Rule& rule : rules) {
        const QString lower = QString::fromLatin1(rule.marker);
        // Only a marker from the path's second character on counts.
        if (path.indexOf(lower) >= 1 || path.indexOf(lower.toUpper()) >= 1) {
            if (source)
                *source = rule.stringId == 190;
            return vb::LoadResString(rule.stringId) + path.toUpper();
        }
    }
    return {};
}

QString textFilePath(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isRelative())
        return path;
    return vb::inProgramFolder(path);
}

namespace {

// Bound of what a text window loads: a text file of this program is a
// list or a report, far below it.
constexpr qint64 kMaxTextFileBytes = 16 * 1024 * 1024;

// Whether a file of size bytes, whose content is bytes when read, is a text
// a window can show: no NUL byte, no absurd size. A long line is text too.
bool looksLikeText(qint64 size, const QByteArray& bytes)
{
    return size <= kMaxTextFileBytes && !bytes.contains('\0');
}

// A control character other than tab and line break: the shaper draws it
// as a box, the unshaped path not at all.
bool showsControlCharacters(const QString& text)
{
    const ushort* p = text.utf16();
    bool found = false;
    // No early exit: a branch-free pass over a long file is quicker.
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        const char16_t u = p[i];
        found |= (u < 0x20 && u != u'\t' && u != u'\n') || (u >= 0x7f && u < 0xa0);
    }
    return found;
}

// Steps 3 to 7 of the loader and what follows the reading: a new current
// window bound to path. read fills it from the file.
forms::frmNotePad* openBoundWindow(const QString& path, bool read, PreparedText* prepared = nullptr)
{
    forms::frmMDI& m = *::frmMDI;
    const QString shownPath = path;
    const auto report = [&](const vb::VbError& error) {
        vb::MsgBox(shownPath + QLatin1Char('\r') + error.description(), ui::vbExclamation, vb::LoadResString(188));
    };
    const auto step = [&](const std::function<void()>& f) {
        try {
            f();
        } catch (const vb::VbError& error) {
            report(error);
        }
    };
    QString text;
    if (read) {
        // Opening and reading are the two steps that can fail on a file.
        step([&] {
            QFile file(textFilePath(path));
            vb::openFile(file, QIODevice::ReadOnly);
        });
        bool refused = false;
        step([&] {
            const QString file = textFilePath(path);
            if (!looksLikeText(QFileInfo(file).size(), {}))
                refused = true;
            else {
                const QByteArray bytes = vb::readFileBytes(file);
                refused = !looksLikeText(bytes.size(), bytes);
                if (!refused)
                    text = vb::cp1252::decode(bytes);
            }
        });
        // A picture or a database would hang the box for minutes: no window.
        if (refused) {
            vb::MsgBox(shownPath + QLatin1Char('\r') + QStringLiteral("Die Datei ist keine Textdatei und wird nicht geladen."), ui::vbExclamation,
                       vb::LoadResString(188));
            return nullptr;
        }
    }
    const int slot = GetTextWindowSlot(QStringLiteral("TXT"));
    m.DocName = path;
    m.AForm = true;
    forms::frmNotePad* window = &arrNotePad(slot);
    makeCurrent(window);
    // The reports write formatted text with tab stops per line.
    if (!read)
        window->useRichText();
    window->Tag = path;
    window->FileName = textFilePath(path);
    window->show();
    if (read) {
        toBoxLineEnds(text);
        if (!showsControlCharacters(text)) {
            // Shaping a Windows-1252 text in the box's monospace face (no
            // kerning, no ligatures) changes no pixel, yet it makes up most
            // of laying a long file out, which a search or a scroll to its
            // end waits for. Scripts that need shaping keep it.
            QFont font = window->Text1->font();
            font.setStyleStrategy(QFont::PreferNoShaping);
            window->Text1->setFont(font);
        }
        window->Text1->setPlainText(text, prepared);
    }
    markHoldsItsFile(window);
    Set_TextMenus();
    const QString caption = textFileCaption(path);
    if (!caption.isEmpty())
        window->setWindowTitle(caption);
    // A loaded file takes the strip beside the map, as wide as its lines; a
    // report is fitted once it is written (fitReportWindow).
    if (read)
        vb::ignoreErrors([] { ::Fenster_Einpassen(); });
    mainwindow::Add_RecentFile(path);
    vb::ignoreErrors([] { mainwindow::Enable_TextMenus(); });
    vb::ignoreErrors([&] { m.mnuRecentFile(1)->setChecked(true); });
    return window;
}

}  // namespace

bool Load_TextFile(const QString& path, PreparedText* prepared)
{
    return openBoundWindow(path, true, prepared) != nullptr;
}

void reloadLoadedText(forms::frmNotePad* window)
{
    if (!window || !textWindows().contains(window))
        return;
    QString text = vb::cp1252::decode(vb::readFileBytes(window->FileName));
    toBoxLineEnds(text);
    window->Text1->setPlainText(text);
    markHoldsItsFile(window);
}

forms::frmNotePad* Open_ReportWindow(const QString& path)
{
    return openBoundWindow(path, false);
}

void fitReportWindow(forms::frmNotePad* window)
{
    if (!window || !textWindows().contains(window))
        return;
    makeCurrent(window);
    vb::ignoreErrors([] { ::Fenster_Einpassen(); });
}

void fitMaximisedReportWindow(forms::frmNotePad* window)
{
    fitReportWindow(window);
    if (window && textWindows().contains(window))
        vb::ignoreErrors([window] { ui::setWindowState(window, ui::vbMaximized); });
}

void Edit_Copy()
{
    forms::frmNotePad* window = currentNotePad();
    if (!window)
        return;
    vb::ignoreErrors([&] {
        exchange::NoteText* box = window->Text1;
        QTextCursor cursor = box->textCursor();
        QString s = cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        if (s.isEmpty())
            return;
        const qsizetype n = s.size();
        qsizetype lead = 0;
        while (lead < s.size() && s[lead] == QLatin1Char(' '))
            ++lead;
        s.remove(0, lead);
        const int start = int(cursor.selectionStart() + (n - s.size()));
        cursor.setPosition(start);
        box->setTextCursor(cursor);
        while (!s.isEmpty() && s.back() == QLatin1Char(' '))
            s.chop(1);
        ui::setClipboardText(s);
        const qsizetype p = s.indexOf(QLatin1Char(' '));
        if (p >= 0) {
            QTextCursor mark(box->document());
            mark.setPosition(int(start + p));
            mark.setPosition(int(start + p + 1), QTextCursor::KeepAnchor);
            mark.insertText(QStringLiteral("*"));
        }
        setNotePadChanged(window->slot, true);
    });
}

namespace {

// The focused control of the main window's active child window.
QWidget* focusedControl()
{
    QMdiSubWindow* frame = ::frmMDI->mdiArea->activeSubWindow();
    if (!frame || !frame->widget())
        vb::raise(vb::err::ObjectNotSet);
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !frame->widget()->isAncestorOf(focus))
        focus = frame->widget()->focusWidget();
    // A hidden control (the map's text box put away when another entry was
    // chosen) keeps no text the user sees: it is not cut or pasted into.
    if (!focus || !focus->isVisible())
        vb::raise(vb::err::ObjectNotSet);
    return focus;
}

// Replaces the selection of a text control; error 438 when it has none.
void replaceSelection(QWidget* control, const QString& text, QString* selected)
{
    if (auto* edit = qobject_cast<QTextEdit*>(control)) {
        QTextCursor c = edit->textCursor();
        if (selected)
            *selected = c.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        c.insertText(text);
        edit->setTextCursor(c);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
        QTextCursor c = plain->textCursor();
        if (selected)
            *selected = c.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        c.insertText(text);
        plain->setTextCursor(c);
    } else if (auto* line = qobject_cast<QLineEdit*>(control)) {
        if (selected)
            *selected = line->selectedText();
        line->insert(text);
    } else {
        vb::raise(438, QStringLiteral("Objekt unterstützt diese Eigenschaft oder Methode nicht"));
    }
}

}  // namespace

void Edit_Cut()
{
    vb::ignoreErrors([] {
        QWidget* control = focusedControl();
        QString selected;
        replaceSelection(control, QString(), &selected);
        ui::setClipboardText(selected);
    });
}

void Edit_Paste()
{
    try {
        QWidget* control = focusedControl();
        replaceSelection(control, ui::clipboardText(), nullptr);
    } catch (const vb::VbError& error) {
        QString text;
        if (error.number() == vb::err::ObjectNotSet)
            text = QStringLiteral("Keine Quelldatei geladen, keine Karte geladen oder kein Text in der Quelldatei "
                                  "markiert.");
        else if (error.number() == 438)
            text = QStringLiteral("Keine Quelldatei geladen oder kein Text in der Quelldatei markiert.");
        else
            text = QStringLiteral("Fehler:    ") + QLatin1Char(' ') + QString::number(error.number()) +
                   QLatin1Char('\r') + error.description();
        vb::MsgBox(text, ui::vbExclamation, QStringLiteral("Fehler - Eintrag in die Karte"));
    }
}

namespace {

// The folder part of a proposed name is dropped: the dialog proposes the name
// alone.
QString nameAlone(const QString& name)
{
    const qsizetype cut = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    return cut >= 0 ? name.mid(cut + 1) : name;
}

QString folderOf(const QString& name)
{
    const qsizetype cut = name.lastIndexOf(QLatin1Char('/'));
    return cut >= 0 ? name.left(cut + 1) : QString();
}

// The folder the save dialog starts in when a name is asked for: the entry
// database's with a map open, else the program folder.
QString askFolder()
{
    if (::frmMDI->Karte) {
        QString path = doc::Get_MdbName();
        QString folder;
        paths::Split_Path(path, folder);
        return folder;
    }
    return vb::ProgramFolder() + QLatin1Char('/');
}

}  // namespace

QString Set_FileDialog(const QString& proposed, const QString& initDir)
{
    ui::FileDialogRequest request;
    request.mode = ui::FileDialogRequest::Save;
    if (proposed.indexOf(QStringLiteral("&Eintr")) >= 1) {
        request.title = vb::LoadResString(366);
        request.defaultExt = QStringLiteral("BMP");
        request.filter = QStringLiteral("Quelldateien (*.bmp)|*.bmp|Alle Dateien (*.*)|*.*");
        // The export asks before it replaces a file, after it has refused the open map's own.
        request.confirmOverwrite = false;
    } else if (proposed.contains(QLatin1Char('.'))) {
        request.title = vb::LoadResString(365);
        request.filter = QStringLiteral("Alle Dateien (*.*)|*.*");
    } else {
        request.title = vb::LoadResString(189);
        request.defaultExt = QStringLiteral("SRC");
        request.filter = QStringLiteral("Quelldateien (*.src)|*.src|Alle Dateien (*.*)|*.*");
    }
    request.fileName = nameAlone(proposed);
    request.initDir = initDir.isEmpty() ? folderOf(proposed) : initDir;
    try {
        return ui::host().fileDialog(request).fileName;
    } catch (const vb::VbError& error) {
        if (error.number() == vb::err::DialogCancel)
            return {};
        return request.fileName;
    }
}

namespace {

// The text as the file holds it: Windows-1252, CR LF, one closing line
// break unless the text already ends with one.
QByteArray fileBytes(const QString& text)
{
    QString out = text;
    if (!out.isEmpty() && !out.endsWith(QLatin1Char('\n')))
        out += QLatin1Char('\n');
    out.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return vb::cp1252::encode(out);
}

void showSaveError(const vb::VbError& error)
{
    vb::MsgBox(error.description(), ui::vbOKOnly + ui::vbCritical, QStringLiteral("Text nicht gesichert"));
}

}  // namespace

bool Save_Quelldatei(forms::frmNotePad* window, QString& sFile)
{
    QString folder;
    const auto ask = [&] {
        folder = askFolder();
        sFile = Set_FileDialog(sFile, folder);
    };
    if (sFile.isEmpty())
        ask();
    if (sFile.contains(QStringLiteral("Unbekannt")))
        ask();
    if (sFile.isEmpty()) {
        sFile = QStringLiteral("No Name");
        vb::MsgBox(QStringLiteral("ausgewählter Dateiname: ") + sFile +
                       QStringLiteral("\nBitte wählen Sie einen anderen Dateinamen."),
                   ui::vbExclamation, saveTitle() + QStringLiteral(" nicht möglich."));
        return false;
    }
    // The open map's own files are never replaced by a text.
    if (doc::isOwnFileOfOpenMap(textFilePath(sFile))) {
        vb::MsgBox(doc::ownFileRefusal(textFilePath(sFile)), ui::vbExclamation, saveTitle() + QStringLiteral(" nicht möglich."));
        return false;
    }
    const QString txt = window ? window->Text1->toPlainText() : QString();
    if (txt.isEmpty()) {
        vb::MsgBox(QStringLiteral("Die aktive Datei enthält keine Daten.\nKlicken Sie mit der linken Maustaste\n"
                                  "die Datei an,\ndie Sie sichern wollen.\n      "),
                   ui::vbExclamation, saveTitle());
        return false;
    }
    // A character the file's code page lacks is refused before any file is
    // touched, naming it.
    qsizetype bad = -1;
    if (!vb::cp1252::canEncode(txt, &bad)) {
        vb::MsgBox(QStringLiteral("Das Zeichen \"") + txt.mid(bad, txt[bad].isHighSurrogate() ? 2 : 1) +
                       QStringLiteral("\" kann in der Datei nicht gespeichert werden.\nDie Datei wurde nicht "
                                      "gesichert."),
                   ui::vbExclamation, saveTitle());
        return false;
    }
    const QByteArray bytes = fileBytes(txt);
    const QString written = textFilePath(sFile);
    // A text never replaces a table of entries, also after its map closed
    // (through a link named like the text's own file, too).
    if (dao::IsDatabaseFile(written)) {
        vb::MsgBox(written + QStringLiteral("\rDiese Datei ist eine Datenbank (Tabelle der Karteneinträge) und wird "
                                            "nicht durch einen Text überschrieben.\rBitte wählen Sie einen anderen "
                                            "Dateinamen."),
                   ui::vbExclamation, saveTitle() + QStringLiteral(" nicht möglich."));
        return false;
    }
    try {
        // Into the folder the user chose or nowhere: a missing folder is
        // said ("Der Ordner existiert nicht."), never traded for another.
        vb::writeFileBytes(written, bytes);
    } catch (const vb::VbError& error) {
        showSaveError(error);
        return false;
    }
    window->setWindowTitle(vb::LoadResString(190) + written.toUpper());
    window->FileName = written;
    markHoldsItsFile(window);
    vb::MsgBox(written + QLatin1Char('\r') + QStringLiteral("gesichert."), ui::vbOKOnly, saveTitle());
    return true;
}

bool Save_Quelldatei(QString& sFile)
{
    forms::frmNotePad* window = nullptr;
    if (QMdiSubWindow* frame = ::frmMDI->mdiArea->activeSubWindow())
        window = dynamic_cast<forms::frmNotePad*>(frame->widget());
    if (!window)
        showSaveError(vb::makeError(vb::err::ObjectNotSet));
    return Save_Quelldatei(window, sFile);
}

void Find_Text()
{
    forms::frmNotePad* window = currentNotePad();
    int s = window ? window->Suchstart : 0;
    if (s <= 1)
        s = 1;
    if (s == 1)
        strSuchtext() = vb::InputBox(QStringLiteral("Geben Sie den Suchtext ein:"));
    int pos = 0;
    if (window) {
        const QString text = window->Text1->toPlainText();
        const QString& needle = strSuchtext();
        if (s <= text.size())
            pos = needle.isEmpty() ? s : int(text.indexOf(needle, s - 1)) + 1;
    }
    if (pos != 0) {
        QTextCursor c = window->Text1->textCursor();
        c.setPosition(pos - 1);
        c.setPosition(pos - 1 + int(strSuchtext().size()), QTextCursor::KeepAnchor);
        window->Text1->setTextCursor(c);
        window->Suchstart = pos + 1;
        return;
    }
    vb::MsgBox(QStringLiteral("Zeichenfolge wurde nicht gefunden."), ui::vbOKOnly);
}

void FindInTextWindow(const QString& sText)
{
    forms::frmNotePad* window = currentNotePad();
    if (!window || sText.isEmpty())
        return;
    vb::ignoreErrors([&] {
        exchange::NoteText* box = window->Text1;
        const QString text = box->toPlainText();
        // Only a whole identifier: at the text's start or after white space,
        // so "2*" does not take the mark of "12*".
        qsizetype at = text.indexOf(sText);
        while (at > 0 && !text[at - 1].isSpace())
            at = text.indexOf(sText, at + 1);
        if (at < 0)
            return;
        QTextCursor cursor(box->document());
        cursor.setPosition(int(at + sText.size() - 1));
        cursor.setPosition(int(at + sText.size()), QTextCursor::KeepAnchor);
        cursor.insertText(QStringLiteral(" "));
    });
}

}  // namespace exchange

namespace forms {

namespace {

// The help topic of the text windows (that of the "Daten" menu).
constexpr int kTextWindowHelp = 45;

// The status-bar hints over a text window, panels 1 to 3: how its text goes
// onto the map, or only that a map is needed.
QStringList takeOverHints()
{
    if (!::frmMDI->Karte)
        return {vb::LoadResString(85)};
    return {vb::LoadResString(52) + vb::LoadResString(102), vb::LoadResString(75) + vb::LoadResString(103),
            vb::LoadResString(40)};
}

}  // namespace

frmNotePad::frmNotePad()
{
    setObjectName(QStringLiteral("frmNotePad"));
    setWindowTitle(QStringLiteral("Unbekannt"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    menuBar = new QMenuBar(this);
    mnuResultSaveAs = menuBar->addAction(QStringLiteral("Sichern als..."));
    mnuResultSaveAs->setObjectName(QStringLiteral("mnuResultSaveAs"));
    QObject::connect(mnuResultSaveAs, &QAction::triggered, this, [this] { mnuResultSaveAs_Click(); });
    layout->setMenuBar(menuBar);
    // No wrapping, so report columns stay aligned; pasted text comes in
    // plain.
    Text1 = new exchange::NoteText(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    QFont font(gdi::drawingFamily(QStringLiteral("Courier New")));
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(10.2);
    Text1->setFont(font);
    watchTextViewport();
    layout->addWidget(Text1);
}

void frmNotePad::watchTextViewport()
{
    Text1->viewport()->installEventFilter(this);
    Text1->viewport()->setMouseTracking(true);
}

void frmNotePad::useRichText()
{
    // The plain box's viewport goes away with it: its events during that
    // must not reach a filter asking the half-destroyed box.
    Text1->viewport()->removeEventFilter(this);
    Text1->useRichText();
    watchTextViewport();
}

frmNotePad::~frmNotePad()
{
    ui::releaseMdiFrame(this);
}

void frmNotePad::Form_Load()
{
    vb::ignoreErrors([] {
        if (::frmMapStart.loaded())
            ::frmMapStart.unload();
    });
    bNotePadTakeText = true;
    if (::frmMDI->DocName.contains(QStringLiteral(".src")))
        ::frmMDI->NoSpace = true;
}

void frmNotePad::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    (void)UnloadMode;
    if (Tag == QLatin1String("Neu"))
        return;
    // The closing window's own marks and typing count, whichever window is
    // current.
    if (!exchange::notePadChanged(slot) && !Text1->document()->isModified())
        return;
    // Only text that is in no file is worth the question.
    if (!exchange::holdsUnsavedText(this))
        return;
    const QString caption = windowTitle();
    const int answer = vb::MsgBox(QStringLiteral("Der Text in [") + caption + QStringLiteral("] wurde geändert.") +
                                      QLatin1Char('\n') + QStringLiteral("Möchten Sie die Änderungen speichern?"),
                                  ui::vbYesNoCancel + ui::vbExclamation, ::frmMDI->windowTitle());
    if (answer == ui::vbCancel) {
        Cancel = 1;
        return;
    }
    if (answer != ui::vbYes)
        return;
    QString name = FileName;
    if (!exchange::Save_Quelldatei(this, name))
        Cancel = 1;
}

void frmNotePad::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // Its hints leave the status bar with it.
    vb::ignoreErrors([] {
        ui::PanelStatusBar* bar = ::frmMDI->InfoBar;
        const QStringList hints = takeOverHints();
        if (bar->panelText(1) != hints.first())
            return;
        for (int i = 0; i < int(hints.size()); ++i)
            bar->setPanelText(i + 1, QString());
        // The next movement over the map writes its hints afresh.
        bar->Tag.clear();
    });
    ::frmMDI->DocName.clear();
    // From here on the window counts as gone: the current text window, the
    // map's hints and the "Daten" menu ask the windows still open.
    closed_ = true;
    vb::ignoreErrors([] { exchange::syncTextMenus(); });
    // A window closed while maximised must not hold the main window's
    // fitting off.
    ::frmMDI->DocWinstate = 0;
}

void frmNotePad::mnuResultSaveAs_Click()
{
    if (auto* frame = qobject_cast<QMdiSubWindow*>(ui::formFrame(this)))
        ::frmMDI->mdiArea->setActiveSubWindow(frame);
    mainwindow::mnuFSaveAs_Click();
}

void frmNotePad::resizeEvent(QResizeEvent* event)
{
    ui::Form<QWidget>::resizeEvent(event);
    vb::ignoreErrors([this] { ::frmMDI->DocWinstate = ui::WindowState(this); });
}

void frmNotePad::changeEvent(QEvent* event)
{
    ui::Form<QWidget>::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        vb::ignoreErrors([this] { ::frmMDI->DocWinstate = ui::WindowState(this); });
}

void frmNotePad::keyPressEvent(QKeyEvent* event)
{
    // F1 in the text: the text window's page, not the topic the main window
    // last had under the mouse.
    if (event->key() == Qt::Key_F1 && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        ui::host().showHelp(vb::App::HelpFile(), QString::number(kTextWindowHelp));
        return;
    }
    ui::Form<QWidget>::keyPressEvent(event);
}

bool frmNotePad::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Text1->viewport() && event->type() == QEvent::MouseButtonPress) {
        // A click here drops the entry being typed in the map's text box.
        vb::ignoreErrors([] {
            if (::frmMDI->Karte && ::Map.loaded() && !::Map->Text2->isHidden()) {
                ::Map->Text2->hide();
                mapview::Redraw_Map();
            }
        });
    }
    if (watched == Text1->viewport() && event->type() == QEvent::MouseMove) {
        // The hints on how to take text onto the map.
        vb::ignoreErrors([this] {
            ui::PanelStatusBar* bar = ::frmMDI->InfoBar;
            const QStringList hints = takeOverHints();
            for (int i = 0; i < int(hints.size()); ++i)
                bar->setPanelText(i + 1, hints.at(i));
            if (::frmMDI->Karte)
                HelpContextID = 40;
        });
    }
    return ui::Form<QWidget>::eventFilter(watched, event);
}

}  // namespace forms
