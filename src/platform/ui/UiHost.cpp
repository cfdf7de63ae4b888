/*
 * Routes message boxes, input boxes, context menus and process starts to the one installed host,
 * or to a Qt host when none is set. The vb calls pass their arguments on to it; the message and
 * input boxes also hold a FocusReturn across the call, which notes the window and widget in use
 * and gives them the keyboard back afterwards. That choice leans on two remembered windows,
 * written when a FocusReturn ends. The style and filter helpers keep no state: they decode box
 * styles into answers and filter strings into patterns.
 */
#include "platform/ui/UiHost.h"

#include "platform/ui/QtUiHost.h"
#include "platform/ui/WindowKeys.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QPointer>
#include <QWidget>
#include <QRegularExpression>
#include <QTimer>
#include <memory>

namespace ui {

namespace {
UiHost* g_host = nullptr;

UiHost& qtHost()
{
    // Built on the first call, so a program that installs its own host before asking for one never
    // creates it.
    static QtUiHost instance;
    return instance;
}

QString& titleStore()
{
    static QString title = QStringLiteral("Velkor");
    return title;
}

QPointer<QWidget>& lastRaiser()
{
    static QPointer<QWidget> window;
    return window;
}

// The window a box has just given the keyboard back to, until the program
// next waits for events: a box raised right after another (the search
// window's two messages) belongs to it too, though the window manager has
// not activated it again yet.
QPointer<QWidget>& returningTo()
{
    static QPointer<QWidget> window;
    return window;
}
}  // namespace

QWidget* raisingWindow()
{
    // A window opened by the command raising the box (the import window
    // before its result) is where the user is, though not active yet; it
    // comes before the window a file dialog has just given the keyboard
    // back to (the main window, before the overlay import opened its window).
    if (QWidget* awaiting = windowAwaitingKeyboard())
        return awaiting;
    // A window closed since then is passed over; a deleted one has already emptied the QPointer.
    if (QWidget* returning = returningTo(); returning && returning->isVisible())
        return returning;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    if (QWidget* focus = QApplication::focusWidget())
        return focus->window();
    // Last resort, when the application has neither an active window nor a focus widget: the
    // window that last got the keyboard back from a box.
    QWidget* last = lastRaiser();
    return last && last->isVisible() ? last : nullptr;
}

// The initialiser of widget_ reads window_, so window_ must stay declared before it in the class.
FocusReturn::FocusReturn()
    : window_(raisingWindow()), widget_(window_ ? window_->focusWidget() : nullptr)
{
}

FocusReturn::~FocusReturn()
{
    QWidget* window = window_;
    if (!window || !window->isVisible())
        return;
    lastRaiser() = window;
    if (QApplication::activeWindow() != window) {
        askKeyboard(window);
        returningTo() = window;
        // The zero timer runs at the next turn of the event loop, so a second box raised in the
        // same command still finds the window here. With the window as context, the timer is
        // dropped if the window is deleted first.
        QTimer::singleShot(0, window, [] { returningTo().clear(); });
    }
    QWidget* widget = widget_;
    // While the box was up the widget may have been deleted, hidden, disabled or moved to another
    // window; then the focus stays where the window has it.
    if (widget && widget->window() == window && widget->isVisible() && widget->isEnabled()
        && window->focusWidget() != widget)
        widget->setFocus(Qt::ActiveWindowFocusReason);
}

QVector<int> buttonsOf(int style)
{
    // The low three bits pick the button set: 4 + 32 + 256 = 292 gives 4, Yes and No. The
    // unassigned 7 falls to OK alone.
    switch (style & 7) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    case vbCancelTryContinue: return {vbCancel, vbTryAgain, vbContinue};
    default: return {vbOK};
    }
}

int defaultAnswerOf(int style)
{
    const QVector<int> buttons = buttonsOf(style);
    // Bits 8 and 9 hold the default button counted from 0: 292 gives 1, so No in a Yes/No box. A
    // position past the set, such as 256 with OK alone, falls back to the first button.
    const int index = (style >> 8) & 3;
    return index < buttons.size() ? buttons[index] : buttons.first();
}

int escapeAnswerOf(int style)
{
    const QVector<int> buttons = buttonsOf(style);
    if (buttons.contains(vbCancel))
        return vbCancel;
    if (buttons.contains(vbNo))
        return vbNo;
    // Reached by Abort/Retry/Ignore, which has neither Cancel nor No.
    if (buttons.contains(vbIgnore))
        return vbIgnore;
    return buttons.first();
}

int escapeAnswerOf(const MessageRequest& request)
{
    // No answer code is 0, so 0 can stand for "not set".
    return request.escapeAnswer != 0 ? request.escapeAnswer : escapeAnswerOf(request.style);
}

QString buttonCaption(int answer)
{
    // Cancel and Abort share a caption, as do Retry and Try Again, so an answer can't be told from
    // its caption. An unknown code shows its number.
    switch (answer) {
    case vbOK: return QStringLiteral("OK");
    case vbCancel: return QStringLiteral("Abbrechen");
    case vbAbort: return QStringLiteral("Abbrechen");
    case vbRetry: return QStringLiteral("Wiederholen");
    case vbIgnore: return QStringLiteral("Ignorieren");
    case vbYes: return QStringLiteral("Ja");
    case vbNo: return QStringLiteral("Nein");
    case vbTryAgain: return QStringLiteral("Wiederholen");
    case vbContinue: return QStringLiteral("Weiter");
    default: return QString::number(answer);
    }
}

QString normalizeLineBreaks(const QString& text)
{
    QString out = text;
    // CR LF has to go first; replacing lone CRs before it would turn each pair into two line
    // breaks.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

UiHost& host()
{
    return g_host ? *g_host : qtHost();
}

void setHost(UiHost* h)
{
    // Only the pointer is kept, so the caller must call setHost(nullptr) or install another host
    // before destroying this one.
    g_host = h;
}

QString appTitle()
{
    return titleStore();
}

void setAppTitle(const QString& title)
{
    titleStore() = title;
}

}  // namespace ui

namespace vb {

ui::MenuItem* PopupMenuAtMouse(ui::MenuItem* menu, int flags, ui::MenuItem* defaultItem)
{
    ui::PopupRequest request{menu, QCursor::pos(), flags, defaultItem};
    return ui::host().popupMenu(request);
}

int MsgBox(const QString& prompt, int style, const QString& title, const QString& helpFile, int context)
{
    ui::MessageRequest request;
    request.prompt = prompt;
    request.style = style;
    request.title = title;
    request.helpFile = helpFile;
    request.helpContext = context;
    // Must exist before the box opens, while the raising window can still be found. It is
    // destroyed after the answer is in hand, and also when the host throws.
    const ui::FocusReturn focusReturn;
    return ui::host().messageBox(request);
}

int MsgBoxEscaping(const QString& prompt, int style, const QString& title, int escapeAnswer)
{
    ui::MessageRequest request;
    request.prompt = prompt;
    request.style = style;
    request.title = title;
    // A 0 here leaves the answer to the style, as in MsgBox.
    request.escapeAnswer = escapeAnswer;
    const ui::FocusReturn focusReturn;
    return ui::host().messageBox(request);
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    const ui::FocusReturn focusReturn;
    return ui::host().inputBox({prompt, title, defaultText});
}

std::int64_t Shell(const QString& program, const QStringList& arguments, int windowStyle)
{
    return ui::host().startProcess(program, arguments, windowStyle);
}

std::int64_t ShellWatched(const QString& program, const QStringList& arguments, int windowStyle,
                          std::function<void()> ended)
{
    return ui::host().startWatchedProcess(program, arguments, windowStyle, std::move(ended));
}

}  // namespace vb

namespace ui {

QVector<FileFilter> parseFilter(const QString& filter)
{
    QVector<FileFilter> result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Caption and patterns come in pairs; a last caption without patterns is dropped.
    // "Text|*.txt;*.csv|Alle" gives one entry with two patterns, and an empty filter gives none.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        FileFilter f;
        f.caption = parts[i].trimmed();
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
            f.patterns << p.trimmed();
        result << f;
    }
    return result;
}

namespace {
// "*.MDB" -> "*.[mM][dD][bB]": Qt's filters are case-sensitive on Linux.
QString caseless(const QString& pattern)
{
    QString out;
    for (const QChar c : pattern) {
        // Digits, dots and stars have no case and pass through unchanged.
        if (c.isLetter() && c.toLower() != c.toUpper())
            out += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
        else
            out += c;
    }
    return out;
}
}  // namespace

QStringList qtNameFilters(const QString& filter)
{
    QStringList result;
    for (const FileFilter& f : parseFilter(filter)) {
        QStringList pats;
        // As a wildcard "*.*" demands a dot and would hide a file named "README"; "*" shows it
        // too.
        for (const QString& p : f.patterns)
            pats << (p == QLatin1String("*.*") ? QStringLiteral("*") : caseless(p));
        result << QStringLiteral("%1 (%2)").arg(f.caption, pats.join(QLatin1Char(' ')));
    }
    return result;
}

bool matchesPatterns(const QString& fileName, const QStringList& patterns)
{
    for (const QString& p : patterns) {
        if (p == QLatin1String("*.*") || p == QLatin1String("*"))
            return true;
        const QRegularExpression re(
            QRegularExpression::wildcardToRegularExpression(p, QRegularExpression::UnanchoredWildcardConversion),
            QRegularExpression::CaseInsensitiveOption);
        // The conversion leaves the expression unanchored, so without this "*.mdb" would also
        // accept "a.mdb.bak". pattern() returns the text alone, which is why the case option is
        // given again.
        const QRegularExpression anchored(QRegularExpression::anchoredPattern(re.pattern()),
                                          QRegularExpression::CaseInsensitiveOption);
        if (anchored.match(fileName).hasMatch())
            return true;
    }
    return false;
}

QString withDefaultExtension(const QString& path, const QString& defaultExt)
{
    if (defaultExt.isEmpty())
        return path;
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    // Only a dot after the last slash counts: "/a.b/karte" with "txt" becomes "/a.b/karte.txt".
    // Without a slash the search starts at 0.
    if (path.indexOf(QLatin1Char('.'), slash + 1) >= 0)
        return path;
    QString ext = defaultExt;
    // "txt" and ".txt" thus give the same result, with a single dot.
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    return path + QLatin1Char('.') + ext;
}

}  // namespace ui
