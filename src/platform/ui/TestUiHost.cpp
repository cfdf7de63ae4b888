/*
 * Plays the user's part in dialogs, pop-ups and program starts, without showing anything. A test
 * queues answers in script_; a dialog call records itself in shown_, takes the front answer if its
 * kind fits, and hands it back, raises a VbError or falls back as for Cancel. Random answers are
 * made up only while the queue is empty, so a script has priority. Processes and documents have a
 * default outcome and need no answer. The order of the queue matters, because one call can use up
 * several answers: a refused file raises a message box and then the same dialog again.
 */
#include "platform/ui/TestUiHost.h"

#include "platform/runtime/VbError.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/PrinterSetup.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPrinter>
#include <QTimer>

namespace ui {

QString TestUiHost::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Message: return QStringLiteral("message box");
    case Kind::Input: return QStringLiteral("input box");
    case Kind::File: return QStringLiteral("file dialog");
    case Kind::Color: return QStringLiteral("colour dialog");
    case Kind::Font: return QStringLiteral("font dialog");
    case Kind::Print: return QStringLiteral("print dialog");
    case Kind::Process: return QStringLiteral("process");
    case Kind::Document: return QStringLiteral("document");
    case Kind::Help: return QStringLiteral("help");
    case Kind::Popup: return QStringLiteral("pop-up menu");
    }
    // Reached only by a value outside the enum. With no default case, a compiler that warns about
    // enum switches can point out a new kind that has no name yet.
    return {};
}

TestUiHost& TestUiHost::answerMessage(int code)
{
    return answerMessage(code, {});
}

// The code is not checked here, because the valid buttons depend on the style of the box that will
// come; messageBox checks it then. It also runs `meanwhile`, after the box is recorded and before
// its answer is returned.
TestUiHost& TestUiHost::answerMessage(int code, std::function<void()> meanwhile)
{
    Answer a;
    a.kind = Kind::Message;
    a.code = code;
    a.meanwhile = std::move(meanwhile);
    script_ << a;
    return *this;
}

TestUiHost& TestUiHost::answerInput(const QString& text)
{
    Answer a;
    a.kind = Kind::Input;
    a.text = text;
    script_ << a;
    return *this;
}

// Only the cancel mark is stored. What Esc gives depends on the box, so messageBox fills in the
// code when the box is there.
TestUiHost& TestUiHost::pressEscape()
{
    Answer a;
    a.kind = Kind::Message;
    a.cancel = true;
    script_ << a;
    return *this;
}

TestUiHost& TestUiHost::cancelInput()
{
    Answer a;
    a.kind = Kind::Input;
    a.cancel = true;
    script_ << a;
    return *this;
}

// The filter index travels in `code`, which fileDialog reads by sign: above 0 it is the chosen
// filter, 0 keeps the index of the request, and below 0 it is an error to raise (failFile).
TestUiHost& TestUiHost::answerFile(const QString& path, int filterIndex)
{
    Answer a;
    a.kind = Kind::File;
    a.text = path;
    a.code = filterIndex;
    script_ << a;
    return *this;
}

TestUiHost& TestUiHost::cancelFile()
{
    Answer a;
    a.kind = Kind::File;
    a.cancel = true;
    script_ << a;
    return *this;
}

TestUiHost& TestUiHost::failFile(int errorNumber)
{
    Answer a;
    a.kind = Kind::File;
    // Stored negative to tell it from a filter index: failFile(75) queues -75, and fileDialog
    // raises VbError 75. The error number must therefore be positive.
    a.code = -errorNumber;
    script_ << a;
    return *this;
}

TestUiHost& TestUiHost::answerColor(std::uint32_t color)
{
    Answer a;
    a.kind = Kind::Color;
    a.color = color;
    script_ << a;
    return *this;
}

TestUiHost& TestUiHost::cancelColor()
{
    Answer a;
    a.kind = Kind::Color;
    a.cancel = true;
    script_ << a;
    return *this;
}

TestUiHost& TestUiHost::answerFont(const FontRequest& font)
{
    Answer a;
    a.kind = Kind::Font;
    a.font = font;
    script_ << a;
    return *this;
}

TestUiHost& TestUiHost::cancelFont()
{
    Answer a;
    a.kind = Kind::Font;
    a.cancel = true;
    script_ << a;
    return *this;
}

TestUiHost& TestUiHost::answerPrint(const PrintRequest& print)
{
    Answer a;
    a.kind = Kind::Print;
    a.print = print;
    script_ << a;
    return *this;
}

TestUiHost& TestUiHost::cancelPrint()
{
    Answer a;
    a.kind = Kind::Print;
    a.cancel = true;
    script_ << a;
    return *this;
}

TestUiHost& TestUiHost::answerProcess(std::int64_t pid)
{
    Answer a;
    a.kind = Kind::Process;
    a.pid = pid;
    script_ << a;
    return *this;
}

// Here `cancel` means that the start fails, and `code` keeps its sign, unlike in failFile, since a
// process answer has no other use for it.
TestUiHost& TestUiHost::failProcess(int errorNumber)
{
    Answer a;
    a.kind = Kind::Process;
    a.code = errorNumber;
    a.cancel = true;
    script_ << a;
    return *this;
}

// The name is compared with the objectName of the items when the menu opens, so a wrong name is
// reported only then, by popupMenu.
TestUiHost& TestUiHost::choosePopup(const QString& itemName)
{
    Answer a;
    a.kind = Kind::Popup;
    a.text = itemName;
    script_ << a;
    return *this;
}

TestUiHost& TestUiHost::dismissPopup()
{
    Answer a;
    a.kind = Kind::Popup;
    a.cancel = true;
    script_ << a;
    return *this;
}

// The cancel mark is not read: openDocument takes the mere presence of a document answer at the
// front as the refusal.
TestUiHost& TestUiHost::refuseDocument()
{
    Answer a;
    a.kind = Kind::Document;
    a.cancel = true;
    script_ << a;
    return *this;
}

QList<TestUiHost::Shown> TestUiHost::shown(Kind kind) const
{
    QList<Shown> out;
    for (const Shown& s : shown_)
        if (s.kind == kind)
            out << s;
    return out;
}

QStringList TestUiHost::messages() const
{
    QStringList out;
    for (const Shown& s : shown_)
        if (s.kind == Kind::Message)
            out << s.text;
    return out;
}

// Searches from the newest entry back. The pointer leads into shown_, so it holds only until the
// next recorded call or reset(); copy the entry to keep it longer. Null when no message box has
// come yet.
const TestUiHost::Shown* TestUiHost::lastMessage() const
{
    for (auto it = shown_.crbegin(); it != shown_.crend(); ++it)
        if (it->kind == Kind::Message)
            return &*it;
    return nullptr;
}

// The random mode, the held processes and onFailure stay as they are. dropProcesses() clears the
// held ones, and answerAtRandom with an empty `pick` ends the random mode.
void TestUiHost::reset()
{
    script_.clear();
    shown_.clear();
    popups_.clear();
}

// Returns to the caller unless the handler itself throws, so each caller must go on with a
// fallback result. Without a handler the failure passes silently.
void TestUiHost::fail(const QString& text)
{
    if (onFailure)
        onFailure(text);
}

std::optional<TestUiHost::Answer> TestUiHost::take(Kind kind, const QString& description)
{
    if (script_.isEmpty()) {
        fail(QStringLiteral("unscripted %1: %2").arg(kindName(kind), description));
        return std::nullopt;
    }
    // An answer of another kind stays at the front. It still serves the dialog it was meant for,
    // but until that one comes, every other dialog that goes through take() fails on it.
    if (script_.first().kind != kind) {
        fail(QStringLiteral("the script expected a %1, but a %2 came: %3")
                 .arg(kindName(script_.first().kind), kindName(kind), description));
        return std::nullopt;
    }
    return script_.takeFirst();
}

void TestUiHost::noteRandom(const QString& asked, const QString& answer) const
{
    // Both texts go in with a single arg call, so a "%2" inside a prompt stays as it is and is not
    // replaced by the answer. Long prompts are cut to 120 characters to keep the record short.
    if (random_.note)
        random_.note(QStringLiteral("%1 -> %2").arg(asked.left(120).replace(QLatin1Char('\r'), QLatin1Char(' ')), answer));
}

// Makes up an answer of the given kind, using only the parameters that kind needs. Fonts and
// pop-ups come back as nothing, because fontDialog and popupMenu need the request or the menu
// items and draw for themselves.
std::optional<TestUiHost::Answer> TestUiHost::randomAnswer(Kind kind, int style, const QString& filter, int mode,
                                                       const QString& defaultExt, const QString& defaultText)
{
    if (!random_.pick || !script_.isEmpty())
        return std::nullopt;
    Answer a;
    a.kind = kind;
    switch (kind) {
    case Kind::Message: {
        // One more choice than buttons: Esc or the window's close box.
        const QVector<int> buttons = buttonsOf(style);
        // With Yes and No there are two buttons, so pick(3) gives 0 or 1 for a button and 2 for
        // Esc.
        const int i = pick(int(buttons.size()) + 1);
        a.code = i < buttons.size() ? buttons[i] : escapeAnswerOf(style);
        a.cancel = i == buttons.size();  // the box's own escape answer (escapeAnswerOf(request))
        break;
    }
    case Kind::Input: {
        QStringList texts = random_.texts;
        texts << defaultText;
        // The default text counts as one of the texts. Two given texts and the default make three,
        // so pick(4) gives 0 to 2 for a text and 3 for Cancel.
        const int i = pick(int(texts.size()) + 1);
        a.cancel = i == texts.size();
        if (!a.cancel)
            a.text = texts[i];
        break;
    }
    case Kind::File: {
        // The patterns of all filters are pooled, so a file that fits any of them can be chosen,
        // whichever filter is set. Without patterns every file of the folder is a candidate.
        QStringList patterns;
        for (const FileFilter& f : parseFilter(filter))
            patterns << f.patterns;
        QStringList files;
        // Sorted by name, so that the same picks give the same files in every run on the same
        // folder.
        const QFileInfoList found = QDir(random_.folder).entryInfoList(QDir::Files, QDir::Name);
        for (const QFileInfo& info : found)
            if (patterns.isEmpty() || matchesPatterns(info.fileName(), patterns))
                files << info.filePath();
        // Two choices more than files: with three files, 0 to 2 is a file, 3 is Cancel and 4 a
        // newly typed name. An empty folder still leaves the last two.
        const int i = pick(int(files.size()) + 2);
        if (i == files.size()) {
            a.cancel = true;
        } else if (i == files.size() + 1) {
            // A name typed anew: saved beside the others, or a file that is not there.
            a.text = random_.folder + (mode == FileDialogRequest::Save ? QStringLiteral("/Neu") : QStringLiteral("/Fehlt"));
            if (!defaultExt.isEmpty())
                a.text += QLatin1Char('.') + defaultExt;
        } else {
            a.text = files[i];
        }
        break;
    }
    case Kind::Color:
        a.cancel = pick(2) == 0;
        // Drawn even after a Cancel, so both outcomes use up the same number of picks and a
        // repeated sequence stays in step. The value lies between 0 and 0xFFFFFF.
        a.color = std::uint32_t(pick(0x1000000));
        break;
    case Kind::Print:
        // The safe default: printDialog overrides it only when random_.print is set.
        a.cancel = true;
        break;
    default:
        return std::nullopt;
    }
    (void)style;
    return a;
}

int TestUiHost::messageBox(const MessageRequest& request)
{
    Shown s{Kind::Message, request.title, request.prompt, request.style, QString()};
    const QString description = QStringLiteral("[%1] %2").arg(request.title, request.prompt);
    // An unscripted box (a test's end unloading its windows) gets the style's
    // escape answer; a scripted or random Esc gets the box's own.
    int answer = escapeAnswerOf(request.style);
    std::optional<Answer> a = randomAnswer(Kind::Message, request.style, {}, 0, {}, {});
    // randomAnswer knows only the style, so its escape code is replaced by the one worked out from
    // the whole request.
    if (a && a->cancel)
        a->code = escapeAnswerOf(request);
    if (a) {
        noteRandom(QStringLiteral("message ") + description, buttonCaption(a->code));
    } else {
        a = take(Kind::Message, description);
        // A scripted Esc gives what Esc gives on this box.
        if (a && a->cancel)
            a->code = escapeAnswerOf(request);
    }
    // A code that no button gives, such as vbYes on a box with only OK, is reported, and the box
    // then returns the style's escape answer set above.
    if (a) {
        // A script answers with a button, or with what Esc gives.
        if (buttonsOf(request.style).contains(a->code) || a->code == escapeAnswerOf(request))
            answer = a->code;
        else
            fail(QStringLiteral("answer %1 is not a button of style %2: %3")
                     .arg(a->code).arg(request.style).arg(description));
    }
    // Recorded before `meanwhile` runs, so that boxes opened by that callback follow this one in
    // the record.
    s.answer = answer;
    shown_ << s;
    if (a && a->meanwhile)
        a->meanwhile();
    return answer;
}

QString TestUiHost::inputBox(const InputRequest& request)
{
    Shown s{Kind::Input, request.title, request.prompt, 0, request.defaultText};
    // Recorded before an answer is looked for, so the call is in the record even when the script
    // has nothing for it.
    shown_ << s;
    auto a = randomAnswer(Kind::Input, 0, {}, 0, {}, request.defaultText);
    if (a)
        noteRandom(QStringLiteral("input [%1] %2").arg(request.title, request.prompt),
                   a->cancel ? QStringLiteral("Abbrechen") : QLatin1Char('"') + a->text + QLatin1Char('"'));
    else
        a = take(Kind::Input, QStringLiteral("[%1] %2").arg(request.title, request.prompt));
    // Cancel and a missing answer both give a null string. A scripted empty text is passed on just
    // as the test gave it.
    if (!a || a->cancel)
        return QString();
    return a->text;
}

FileDialogResult TestUiHost::fileDialog(const FileDialogRequest& request)
{
    Shown s{Kind::File, request.title, request.filter, int(request.mode),
            request.initDir + QLatin1Char('|') + request.fileName};
    shown_ << s;
    auto a = randomAnswer(Kind::File, 0, request.filter, int(request.mode), request.defaultExt, request.fileName);
    // The file the dialog hands back: a save dialog adds its default
    // extension to a name without one, as the user's dialog does.
    const auto chosenFile = [&request](const QString& text) {
        return request.mode == FileDialogRequest::Save ? withDefaultExtension(text, request.defaultExt) : text;
    };
    if (a)
        noteRandom(QStringLiteral("file dialog [%1] %2").arg(request.title, request.filter),
                   a->cancel ? QStringLiteral("Abbrechen") : chosenFile(a->text));
    else
        a = take(Kind::File, QStringLiteral("[%1] %2").arg(request.title, request.filter));
    // Comes before the cancel check, so a scripted error is raised whatever cancelError says.
    if (a && a->code < 0)
        throw vb::VbError(-a->code, QStringLiteral("Dateidialog-Fehler"));
    // A missing answer has already been reported by take() and then counts as Cancel, so with
    // cancelError set the program also gets the DialogCancel error.
    if (!a || a->cancel) {
        if (request.cancelError)
            throw vb::VbError(vb::err::DialogCancel, QStringLiteral("Abbrechen wurde gewählt."));
        return {};
    }
    FileDialogResult r;
    r.fileName = chosenFile(a->text);
    r.fileTitle = QFileInfo(r.fileName).fileName();
    r.filterIndex = a->code > 0 ? a->code : request.filterIndex;
    // The refusal has its own box, and the repeated call records and answers the dialog anew. A
    // script for a refused name therefore needs three answers in this order: the file, the button
    // of the box, then another file or a Cancel.
    if (request.mode == FileDialogRequest::Save && refusedChoice(request.refusal, r.fileName, request.title))
        return fileDialog(request);  // the dialog stays for another choice
    return r;
}

// The refusal gives its reason as text, and an empty reason accepts the path. No refusal set or an
// empty path also counts as accepted. The box goes through messageBox, so it uses up a message
// answer and appears in messages().
bool TestUiHost::refusedChoice(const FileRefusal& refusal, const QString& path, const QString& title)
{
    const QString why = refusal && !path.isEmpty() ? refusal(path) : QString();
    if (why.isEmpty())
        return false;
    messageBox({why, vbExclamation, title, {}, 0});
    return true;
}

bool TestUiHost::colorDialog(ColorRequest& request)
{
    shown_ << Shown{Kind::Color, {}, {}, 0, QString::number(request.color)};
    auto a = randomAnswer(Kind::Color, 0, {}, 0, {}, {});
    if (a)
        noteRandom(QStringLiteral("colour dialog"), a->cancel ? QStringLiteral("Abbrechen") : QString::number(a->color));
    else
        a = take(Kind::Color, QStringLiteral("initial %1").arg(request.color));
    // On Cancel the colour in the request stays untouched; it is written only after a real choice.
    if (!a || a->cancel) {
        if (request.cancelError)
            throw vb::VbError(vb::err::DialogCancel, QStringLiteral("Abbrechen wurde gewählt."));
        return false;
    }
    request.color = a->color;
    return true;
}

bool TestUiHost::fontDialog(FontRequest& request)
{
    shown_ << Shown{Kind::Font, {}, {}, 0, request.name};
    // Random mode never invents a font: OK leaves the request as the program filled it in. Hence
    // the draw is made here and not in randomAnswer.
    if (random_.pick && script_.isEmpty()) {
        // The font as offered, or Cancel.
        const bool cancel = pick(2) == 0;
        noteRandom(QStringLiteral("font dialog ") + request.name, cancel ? QStringLiteral("Abbrechen") : QStringLiteral("OK"));
        if (cancel && request.cancelError)
            throw vb::VbError(vb::err::DialogCancel, QStringLiteral("Abbrechen wurde gewählt."));
        return !cancel;
    }
    auto a = take(Kind::Font, request.name);
    if (!a || a->cancel) {
        if (request.cancelError)
            throw vb::VbError(vb::err::DialogCancel, QStringLiteral("Abbrechen wurde gewählt."));
        return false;
    }
    // The scripted font replaces the whole request, but cancelError is the caller's setting and no
    // choice of the user, so it is carried over.
    const bool cancelError = request.cancelError;
    request = a->font;
    request.cancelError = cancelError;
    return true;
}

bool TestUiHost::printDialog(PrintRequest& request)
{
    shown_ << Shown{Kind::Print, {}, {}, 0,
                    QStringLiteral("%1-%2").arg(request.minPage).arg(request.maxPage)};
    auto a = randomAnswer(Kind::Print, 0, {}, 0, {}, {});
    // randomAnswer has marked the answer as cancelled; this draws again with 0 for Cancel, 1 for
    // all pages and 2 for a range. It starts from a copy of the request, so the settings not drawn
    // here keep the program's values.
    if (a && random_.print) {
        const int choice = pick(3);
        a->cancel = choice == 0;
        a->print = request;
        a->print.allPages = choice == 1;
        if (choice == 2) {
            // For pages 3 to 7 the span is 5, so the first page is 3 + pick(5). If that gives 6,
            // the last page is 6 + pick(2), which is 6 or 7 and never before the first.
            const int span = std::max(1, request.maxPage - request.minPage + 1);
            a->print.fromPage = request.minPage + pick(span);
            a->print.toPage = a->print.fromPage + pick(request.maxPage - a->print.fromPage + 1);
        }
        noteRandom(QStringLiteral("print dialog %1-%2").arg(request.minPage).arg(request.maxPage),
                   choice == 0   ? QStringLiteral("Abbrechen")
                   : choice == 1 ? QStringLiteral("alle Seiten")
                                 : QStringLiteral("Seiten %1 bis %2").arg(a->print.fromPage).arg(a->print.toPage));
    } else if (a)
        noteRandom(QStringLiteral("print dialog"), QStringLiteral("Abbrechen"));
    else
        a = take(Kind::Print, QStringLiteral("pages %1-%2").arg(request.minPage).arg(request.maxPage));
    if (!a || a->cancel) {
        if (request.cancelError)
            throw vb::VbError(vb::err::DialogCancel, QStringLiteral("Abbrechen wurde gewählt."));
        return false;
    }
    // The refusal is asked before the printer gets the name, so a refused file never reaches it.
    // As in fileDialog, the repeated call takes a message answer and then another print answer.
    if (!a->print.outputFile.isEmpty()) {
        // As the real dialog's file box: a refused file is said at once.
        if (refusedChoice(request.refusal, a->print.outputFile, request.title))
            return printDialog(request);
        // The name is set only on a printer that already writes PDF; any other printer keeps its
        // output settings.
        if (QPrinter* printer = programPrinter(); printer && printer->outputFormat() == QPrinter::PdfFormat)
            printer->setOutputFileName(a->print.outputFile);
    }
    // Assigning the answer overwrites the whole request, including what the caller set up for the
    // dialog itself. These three are saved first and put back afterwards.
    const bool cancelError = request.cancelError;
    const FileRefusal refusal = request.refusal;
    const QString title = request.title;
    request = a->print;
    request.cancelError = cancelError;
    request.refusal = refusal;
    request.title = title;
    return true;
}

std::int64_t TestUiHost::startProcess(const QString& program, const QStringList& arguments, int windowStyle)
{
    // The arguments are joined with a control character and not a space, so that "a b" as one
    // argument can be told from "a" and "b" as two.
    shown_ << Shown{Kind::Process, {}, program, windowStyle, arguments.join(QLatin1Char('\x1f'))};
    // Looks at the front of the queue without take(), since a start without a scripted answer is
    // no failure. A process answer waiting behind one of another kind is not used, and the start
    // gets id 1.
    if (!script_.isEmpty() && script_.first().kind == Kind::Process) {
        const Answer a = script_.takeFirst();
        if (a.cancel)
            throw vb::VbError(a.code, QStringLiteral("Datei nicht gefunden: ") + program);
        return a.pid;
    }
    return 1;
}

std::int64_t TestUiHost::startWatchedProcess(const QString& program, const QStringList& arguments, int windowStyle,
                                             std::function<void()> ended)
{
    // A scripted failure throws here, so `ended` is neither called nor kept for a program that
    // never started.
    const std::int64_t pid = startProcess(program, arguments, windowStyle);
    if (!ended)
        return pid;
    // Not held, the end is reported before the caller has received the id, so `ended` cannot count
    // on the caller having stored it.
    if (holdProcesses_)
        running_ << std::move(ended);
    else
        ended();
    return pid;
}

// Affects only later starts. Switching it off does not end the processes already held;
// endProcess() or dropProcesses() does that.
TestUiHost& TestUiHost::holdProcesses(bool hold)
{
    holdProcesses_ = hold;
    return *this;
}

bool TestUiHost::endProcess()
{
    if (running_.isEmpty())
        return false;
    // Taken out of the list before it is called, so the callback sees this process as gone from
    // runningProcesses() and may start or end others itself.
    const std::function<void()> ended = running_.takeFirst();
    ended();
    return true;
}

bool TestUiHost::openDocument(const QString& pathOrUrl)
{
    shown_ << Shown{Kind::Document, {}, pathOrUrl, 0, QString()};
    if (!script_.isEmpty() && script_.first().kind == Kind::Document) {
        script_.removeFirst();
        return false;
    }
    return true;
}

void TestUiHost::showHelp(const QString& helpFile, const QString& topic)
{
    shown_ << Shown{Kind::Help, {}, helpFile, 0, topic};
}

namespace {

// The visible items below `item`, each with the items of its submenu.
void collectVisible(const MenuItem* item, int level, QList<TestUiHost::PopupItem>& out,
                    QList<MenuItem*>& reachable, bool parentsEnabled)
{
    for (MenuItem* child : item->items()) {
        // A hidden item is skipped together with its whole submenu.
        if (!child->Visible())
            continue;
        out.append({child->objectName(), child->Caption(), child->Enabled(), child->Checked(), level});
        // An item can be chosen only when all the submenus above it are enabled too. An enabled
        // item in a disabled submenu is thus listed with enabled = true but is not reachable.
        // Separators are listed as well and never reachable.
        const bool enabled = parentsEnabled && child->Enabled();
        if (enabled && !child->isSeparator())
            reachable.append(child);
        collectVisible(child, level + 1, out, reachable, enabled);
    }
}

}  // namespace

namespace {

// A pop-up opened by a press takes the mouse: the release of that button
// goes to the menu, never to the window that was pressed. The answer here
// comes at once, so the release the test sends next is the menu's.
class ReleaseToThePopup : public QObject {
public:
    // Created without a parent and owned by itself: finish() removes it after the release, at a
    // new press or at the first turn of the event loop, whichever comes first.
    explicit ReleaseToThePopup(Qt::MouseButtons held) : held_(held)
    {
        QCoreApplication::instance()->installEventFilter(this);
        // Once the event loop runs again the menu would have had its release.
        QTimer::singleShot(0, this, [this] { finish(); });
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        // The window passes the events on to its widgets and keeps its own
        // state of the buttons: only the widget's part is the menu's.
        if (done_ || !receiver->isWidgetType())
            return false;
        if (event->type() == QEvent::MouseButtonPress) {
            finish();  // a press of its own: the menu is gone
            return false;
        }
        // Only the release of a button that was down when the menu opened is swallowed; that of
        // another button goes on to the widget.
        if (event->type() != QEvent::MouseButtonRelease || !(held_ & static_cast<QMouseEvent*>(event)->button()))
            return false;
        finish();
        return true;
    }

private:
    void finish()
    {
        if (done_)
            return;
        done_ = true;
        QCoreApplication::instance()->removeEventFilter(this);
        // Not a plain delete, because finish() runs inside the object's own event filter or timer
        // callback. Until the deletion, done_ keeps it from acting a second time.
        deleteLater();
    }

    Qt::MouseButtons held_;
    bool done_ = false;
};

}  // namespace

MenuItem* TestUiHost::popupMenu(const PopupRequest& request)
{
    // The buttons are read at the call: a menu opened by the keyboard or from code, with no button
    // down, has no release to catch.
    if (const Qt::MouseButtons held = QGuiApplication::mouseButtons(); held != Qt::NoButton)
        new ReleaseToThePopup(held);
    Popup p;
    p.menu = request.menu ? request.menu->objectName() : QString();
    p.defaultItem = request.defaultItem ? request.defaultItem->objectName() : QString();
    p.at = request.at;
    p.flags = request.flags;
    QList<MenuItem*> reachable;
    if (request.menu)
        collectVisible(request.menu, 0, p.items, reachable, true);
    shown_ << Shown{Kind::Popup, {}, p.menu, request.flags, p.defaultItem};
    popups_ << p;
    std::optional<Answer> a;
    // Only commands are drawn, as an item with a submenu just opens it. A menu without any gives
    // pick(1), which is 0 and equals the size, so it is dismissed.
    if (random_.pick && script_.isEmpty()) {
        // An enabled item that runs a command, or none (Esc, a click beside).
        QList<MenuItem*> commands;
        for (MenuItem* item : std::as_const(reachable))
            if (!item->subMenu())
                commands << item;
        const int i = pick(int(commands.size()) + 1);
        a = Answer{};
        a->kind = Kind::Popup;
        a->cancel = i == commands.size();
        if (!a->cancel)
            a->text = commands[i]->objectName();
        noteRandom(QStringLiteral("pop-up ") + p.menu, a->cancel ? QStringLiteral("none") : a->text);
    } else {
        a = take(Kind::Popup, p.menu);
    }
    if (!a || a->cancel)
        return nullptr;
    MenuItem* chosen = nullptr;
    for (MenuItem* item : std::as_const(reachable))
        if (item->objectName() == a->text)
            chosen = item;
    // The name can be missing because the item is hidden, disabled or below a disabled submenu.
    // The failure is reported and the menu counts as dismissed, with no command run.
    if (!chosen) {
        fail(QStringLiteral("the pop-up %1 offers no enabled item %2").arg(p.menu, a->text));
        return nullptr;
    }
    // Written before the command runs: the command may open a pop-up of its own, and last() would
    // then be that one.
    popups_.last().chosen = a->text;
    // The command runs while the menu is up, as a real click runs it.
    request.menu->setPoppedUp(true);
    // request.menu cannot be null here, since without a menu nothing was reachable and the method
    // has returned above. The poppedUp state encloses the command, so code run by it can see that
    // the menu is still up.
    chosen->trigger();
    request.menu->setPoppedUp(false);
    return chosen;
}

}  // namespace ui
