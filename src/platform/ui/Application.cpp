#include "platform/ui/Application.h"

#include "platform/ui/Forms.h"

#include "platform/runtime/FileOps.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/SharedState.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QThread>
#include <QTranslator>

#include <QFile>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace ui {

namespace detail {
std::vector<QPointer<QObject>>& eventReceivers();
void noteActivation(QObject* receiver);
}  // namespace detail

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
    if (event->type() == QEvent::WindowActivate)
        detail::noteActivation(receiver);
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

// The id a program folder's record names: 0 for none.
qint64 recordedUser()
{
    QFile record(userRecord());
    return record.open(QIODevice::ReadOnly) ? record.readAll().trimmed().toLongLong() : 0;
}

// A process of another user counts as running too.
bool running(qint64 pid)
{
    return pid > 0 && pid <= INT_MAX && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

}  // namespace

qint64 claimProgramFolder()
{
    const qint64 recorded = recordedUser();
    if (recorded != ::getpid() && running(recorded))
        return recorded;
    vb::writeFileBytes(userRecord(), QByteArray::number(qint64(::getpid())) + '\n');
    return 0;
}

void releaseProgramFolder()
{
    if (recordedUser() == ::getpid())
        QFile::remove(userRecord());
}

}  // namespace ui
