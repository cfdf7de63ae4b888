#include "platform/ui/TestUiHost.h"

#include "platform/runtime/VbError.h"
#include "platform/ui/MenuItem.h"

#include <QFileInfo>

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
    return {};
}

TestUiHost& TestUiHost::answerMessage(int code)
{
    return answerMessage(code, {});
}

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

TestUiHost& TestUiHost::cancelInput()
{
    Answer a;
    a.kind = Kind::Input;
    a.cancel = true;
    script_ << a;
    return *this;
}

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

TestUiHost& TestUiHost::failProcess(int errorNumber)
{
    Answer a;
    a.kind = Kind::Process;
    a.code = errorNumber;
    a.cancel = true;
    script_ << a;
    return *this;
}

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

const TestUiHost::Shown* TestUiHost::lastMessage() const
{
    for (auto it = shown_.crbegin(); it != shown_.crend(); ++it)
        if (it->kind == Kind::Message)
            return &*it;
    return nullptr;
}

void TestUiHost::reset()
{
    script_.clear();
    shown_.clear();
    popups_.clear();
}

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
    if (script_.first().kind != kind) {
        fail(QStringLiteral("the script expected a %1, but a %2 came: %3")
                 .arg(kindName(script_.first().kind), kindName(kind), description));
        return std::nullopt;
    }
    return script_.takeFirst();
}

int TestUiHost::messageBox(const MessageRequest& request)
{
    Shown s{Kind::Message, request.title, request.prompt, request.style, QString()};
    const QString description = QStringLiteral("[%1] %2").arg(request.title, request.prompt);
    int answer = escapeAnswerOf(request.style);
    const std::optional<Answer> a = take(Kind::Message, description);
    if (a) {
        if (buttonsOf(request.style).contains(a->code))
            answer = a->code;
        else
            fail(QStringLiteral("answer %1 is not a button of style %2: %3")
                     .arg(a->code).arg(request.style).arg(description));
    }
    s.answer = answer;
    shown_ << s;
    if (a && a->meanwhile)
        a->meanwhile();
    return answer;
}

QString TestUiHost::inputBox(const InputRequest& request)
{
    Shown s{Kind::Input, request.title, request.prompt, 0, request.defaultText};
    shown_ << s;
    auto a = take(Kind::Input, QStringLiteral("[%1] %2").arg(request.title, request.prompt));
    if (!a || a->cancel)
        return QString();
    return a->text;
}

FileDialogResult TestUiHost::fileDialog(const FileDialogRequest& request)
{
    Shown s{Kind::File, request.title, request.filter, int(request.mode),
            request.initDir + QLatin1Char('|') + request.fileName};
    shown_ << s;
    auto a = take(Kind::File, QStringLiteral("[%1] %2").arg(request.title, request.filter));
    if (a && a->code < 0)
        throw vb::VbError(-a->code, QStringLiteral("Dateidialog-Fehler"));
    if (!a || a->cancel) {
        if (request.cancelError)
            throw vb::VbError(vb::err::DialogCancel, QStringLiteral("Abbrechen wurde gewählt."));
        return {};
    }
    FileDialogResult r;
    r.fileName = request.mode == FileDialogRequest::Save
                     ? withDefaultExtension(a->text, request.defaultExt)
                     : a->text;
    r.fileTitle = QFileInfo(r.fileName).fileName();
    r.filterIndex = a->code > 0 ? a->code : request.filterIndex;
    return r;
}

bool TestUiHost::colorDialog(ColorRequest& request)
{
    shown_ << Shown{Kind::Color, {}, {}, 0, QString::number(request.color)};
    auto a = take(Kind::Color, QStringLiteral("initial %1").arg(request.color));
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
    auto a = take(Kind::Font, request.name);
    if (!a || a->cancel) {
        if (request.cancelError)
            throw vb::VbError(vb::err::DialogCancel, QStringLiteral("Abbrechen wurde gewählt."));
        return false;
    }
    const bool cancelError = request.cancelError;
    request = a->font;
    request.cancelError = cancelError;
    return true;
}

bool TestUiHost::printDialog(PrintRequest& request)
{
    shown_ << Shown{Kind::Print, {}, {}, 0,
                    QStringLiteral("%1-%2").arg(request.minPage).arg(request.maxPage)};
    auto a = take(Kind::Print, QStringLiteral("pages %1-%2").arg(request.minPage).arg(request.maxPage));
    if (!a || a->cancel) {
        if (request.cancelError)
            throw vb::VbError(vb::err::DialogCancel, QStringLiteral("Abbrechen wurde gewählt."));
        return false;
    }
    const bool cancelError = request.cancelError;
    request = a->print;
    request.cancelError = cancelError;
    return true;
}

std::int64_t TestUiHost::startProcess(const QString& program, const QStringList& arguments, int windowStyle)
{
    shown_ << Shown{Kind::Process, {}, program, windowStyle, arguments.join(QLatin1Char('\x1f'))};
    if (!script_.isEmpty() && script_.first().kind == Kind::Process) {
        const Answer a = script_.takeFirst();
        if (a.cancel)
            throw vb::VbError(a.code, QStringLiteral("Datei nicht gefunden: ") + program);
        return a.pid;
    }
    return 1;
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
        if (!child->Visible())
            continue;
        out.append({child->objectName(), child->Caption(), child->Enabled(), child->Checked(), level});
        const bool enabled = parentsEnabled && child->Enabled();
        if (enabled && !child->isSeparator())
            reachable.append(child);
        collectVisible(child, level + 1, out, reachable, enabled);
    }
}

}  // namespace

MenuItem* TestUiHost::popupMenu(const PopupRequest& request)
{
    Popup p;
    p.menu = request.menu ? request.menu->objectName() : QString();
    p.defaultItem = request.defaultItem ? request.defaultItem->objectName() : QString();
    p.atMouse = request.atMouse;
    p.x = request.x;
    p.y = request.y;
    p.flags = request.flags;
    QList<MenuItem*> reachable;
    if (request.menu)
        collectVisible(request.menu, 0, p.items, reachable, true);
    shown_ << Shown{Kind::Popup, {}, p.menu, request.flags, p.defaultItem};
    popups_ << p;
    const std::optional<Answer> a = take(Kind::Popup, p.menu);
    if (!a || a->cancel)
        return nullptr;
    MenuItem* chosen = nullptr;
    for (MenuItem* item : std::as_const(reachable))
        if (item->objectName() == a->text)
            chosen = item;
    if (!chosen) {
        fail(QStringLiteral("the pop-up %1 offers no enabled item %2").arg(p.menu, a->text));
        return nullptr;
    }
    popups_.last().chosen = a->text;
    // The command runs while the menu is up, as a real click runs it.
    request.menu->setPoppedUp(true);
    chosen->trigger();
    request.menu->setPoppedUp(false);
    return chosen;
}

}  // namespace ui
