#include "platform/ui/Application.h"

#include "platform/ui/Clipboard.h"
#include "platform/ui/Forms.h"
#include "platform/ui/WindowKeys.h"

#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/SharedState.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMouseEvent>
#include <QPointer>
#include <QThread>
#include <QTranslator>

#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace ui {

namespace detail {
std::vector<QPointer<QObject>>& eventReceivers();
int& activationChanges();
void noteActivation(QObject* receiver);
}  // namespace detail

namespace {

struct PressWatch {
    QPointer<QWidget> widget;
    std::function<void(QPoint)> seen;
};

std::vector<PressWatch>& pressWatches()
{
    static std::vector<PressWatch> watches;
    return watches;
}

// The toolkit gives a press's focus only for the user's own (spontaneous) presses.
void notePressBeforeFocus(QObject* receiver, QEvent* event)
{
    auto& watches = pressWatches();
    if (watches.empty() || !event->spontaneous())
        return;
    std::erase_if(watches, [](const PressWatch& w) { return !w.widget; });
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    // A copy: a watcher may add or drop watches.
    for (const PressWatch& w : std::vector<PressWatch>(watches))
        if (w.widget == receiver)
            w.seen(at);
}

}  // namespace

void watchPressBeforeFocus(QWidget* widget, std::function<void(QPoint)> seen)
{
    pressWatches().push_back({widget, std::move(seen)});
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    // Only the windows' thread is tracked: an object made on a worker
    // thread gets its events (its move to the main thread among them)
    // there, and the list is the windows' thread's alone.
    if (QThread::currentThread() != thread())
        return QApplication::notify(receiver, event);
    auto& receivers = detail::eventReceivers();
    receivers.emplace_back(receiver);
    struct Pop {
        std::vector<QPointer<QObject>>& list;
        ~Pop() { list.pop_back(); }
    } pop{receivers};
    // Qt hands the focus from one window to the next holding both: a
    // window unloaded by the focus events of either (the next one's
    // activation reading its map, say) may not be freed before Qt is done.
    const QEvent::Type type = event->type();
    if (receiver->isWindowType() &&
        (type == QEvent::FocusIn || type == QEvent::FocusOut || type == QEvent::FocusAboutToChange)) {
        struct Depth {
            int& n;
            explicit Depth(int& d) : n(d) { ++n; }
            ~Depth() { --n; }
        } depth(detail::activationChanges());
        return QApplication::notify(receiver, event);
    }
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        notePressBeforeFocus(receiver, event);
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::KeyPress)
        detail::noteUserInput(event);
    // Taken as the box takes a paste of no text: nothing happens.
    if ((type == QEvent::KeyPress || type == QEvent::MouseButtonRelease) && isPasteOfNothing(receiver, event)) {
        event->accept();
        return true;
    }
    if (type == QEvent::WindowStateChange) {
        const bool handled = QApplication::notify(receiver, event);
        detail::noteSubWindowStateChange(receiver);
        return handled;
    }
    if (type == QEvent::WindowActivate)
        detail::noteActivation(receiver);
    else if (event->type() == QEvent::Show)
        detail::noteWindowShown(receiver);
    return QApplication::notify(receiver, event);
}

void preferX11()
{
    const bool platformChosen = std::getenv("QT_QPA_PLATFORM") != nullptr;
    const bool hasX11 = std::getenv("DISPLAY") != nullptr;
    const bool hasWayland = std::getenv("WAYLAND_DISPLAY") != nullptr;
    if (!platformChosen && hasX11 && hasWayland)
        setenv("QT_QPA_PLATFORM", "xcb", 1);
}

void useGermanNumbers()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

QTranslator* installTranslations()
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

void shutdownForms()
{
    if (programEnded())
        destroyAllForms();
    else
        unloadAllForms(vbAppWindows, true);
    // Windows unloaded from inside their own last event.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The module variables let go of what they hold (the map's database
    // among them) now, while all they reach is alive: the exit handlers
    // then destroy only empty ones.
    vb::resetSharedState();
}

namespace {

QString userRecord()
{
    return vb::ProgramFolder() + QStringLiteral("/.Velkor.pid");
}

// The record this process holds locked, for its whole life. The system lets
// go of the lock when the process ends, however it ends: a record left by a
// killed run never keeps a start out, whatever id it names.
struct FolderClaim {
    QString path;
    int fd = -1;
};

FolderClaim& folderClaim()
{
    static FolderClaim claim;
    return claim;
}

// The id written in an open record: 0 for none.
qint64 recordedId(int fd)
{
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    return n > 0 ? QByteArray(text, int(n)).trimmed().toLongLong() : 0;
}

}  // namespace

qint64 claimProgramFolder()
{
    const QString path = userRecord();
    FolderClaim& claim = folderClaim();
    if (claim.fd >= 0 && claim.path == path)
        return 0;
    releaseProgramFolder();
    // Not handed on to the programs this one starts: the lock ends with it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A folder without a record (read-only) goes unguarded, as before the lock.
    if (fd < 0)
        return 0;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        const qint64 holder = recordedId(fd);
        ::close(fd);
        // The holder may not have written its id yet.
        return held ? (holder > 0 ? holder : -1) : 0;
    }
    // The id is for the message of a refused start only: the lock decides.
    const QByteArray id = QByteArray::number(qint64(::getpid())) + '\n';
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, id.constData(), size_t(id.size()), 0) != id.size()) {
        // A record that cannot be written (a full disk) still guards the folder.
    }
    claim.path = path;
    claim.fd = fd;
    return 0;
}

void releaseProgramFolder()
{
    FolderClaim& claim = folderClaim();
    if (claim.fd < 0)
        return;
    // The file stays: removing it could let two starts lock two different files.
    if (::ftruncate(claim.fd, 0) != 0) {
        // An old id in an unlocked record is harmless.
    }
    ::close(claim.fd);
    claim = FolderClaim();
}

}  // namespace ui
