// What every random walk guards itself with: a crash handler that prints
// where the walk stood, a watchdog thread that ends a step which never
// returns, and a trap for Qt's warnings (each one a fault). The walks of
// both programs (tests/walk, tests/calibration/walk) use them.
#pragma once

#include <QMessageLogContext>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace walkguard {

// What the crash handler and the watchdog print: the seed, the step and its
// action, and the last answer given inside the step. Written on the main
// thread only.
inline char g_where[1024];
inline char g_inside[512];
inline char g_history[16384];  // the last steps, for the watchdog
inline std::atomic<qint64> g_stepStarted{0};  // ms since the epoch; 0 between steps

inline void setText(char* buffer, std::size_t size, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    const std::size_t n = std::min(size - 1, std::size_t(bytes.size()));
    std::memcpy(buffer, bytes.constData(), n);
    buffer[n] = '\0';
}

inline void walkCrashed(int sig)
{
    static const char head[] = "\nrandom walk crashed at ";
    static const char inside[] = "\n  last answer inside the step: ";
    (void)!write(2, head, sizeof head - 1);
    (void)!write(2, g_where, strnlen(g_where, sizeof g_where));
    (void)!write(2, inside, sizeof inside - 1);
    (void)!write(2, g_inside, strnlen(g_inside, sizeof g_inside));
    (void)!write(2, "\n", 1);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// The crash handler, on a stack of its own (a recursion ends in a stack overflow).
class CrashReport {
public:
    CrashReport()
    {
        stack_.resize(1 << 16);
        stack_t ss{};
        ss.ss_sp = stack_.data();
        ss.ss_size = stack_.size();
        sigaltstack(&ss, &oldStack_);
        struct sigaction sa {};
        sa.sa_handler = walkCrashed;
        sa.sa_flags = SA_ONSTACK | SA_RESETHAND;
        for (int i = 0; i < kCount; ++i)
            sigaction(kSignals[i], &sa, &old_[i]);
    }
    ~CrashReport()
    {
        for (int i = 0; i < kCount; ++i)
            sigaction(kSignals[i], &old_[i], nullptr);
        sigaltstack(&oldStack_, nullptr);
    }
    CrashReport(const CrashReport&) = delete;
    CrashReport& operator=(const CrashReport&) = delete;

private:
    static constexpr int kCount = 4;
    static constexpr int kSignals[kCount] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE};
    struct sigaction old_[kCount] {};
    stack_t oldStack_{};
    std::vector<char> stack_;
};

inline qint64 nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Where the hung main thread waits, when a debugger is at hand (the
// machines that run the walk by hand have one; CI may not).
inline void printMainStack()
{
    const std::string command = "command -v gdb >/dev/null 2>&1 && gdb -p " + std::to_string(getpid()) +
                                " -batch -nx -ex 'thread 1' -ex 'bt 60' </dev/null 1>&2 2>/dev/null";
    (void)!std::system(command.c_str());
}

// Ends the run when a step has not returned within the limit: a hang (a
// wait that never ends, a handler that calls itself) fails with its seed
// and step instead of blocking the test run.
class Watchdog {
public:
    explicit Watchdog(int seconds)
        : thread_([this, seconds] {
              while (!stop_.load()) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(100));
                  const qint64 started = g_stepStarted.load();
                  if (started != 0 && nowMs() - started > qint64(seconds) * 1000) {
                      std::fprintf(stderr, "\nrandom walk hangs: no return within %d s at %s\n"
                                           "  last answer inside the step: %s\n  the last steps:\n  %s\n",
                                   seconds, g_where, g_inside, g_history);
                      std::fflush(stderr);
                      printMainStack();
                      std::_Exit(3);
                  }
              }
          })
    {
    }
    ~Watchdog()
    {
        stop_ = true;
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Qt's warnings while the walk runs; each is a fault. The offscreen
// platform's notes about what it cannot do are no fault of the program.
inline QStringList g_warnings;
inline QtMessageHandler g_beforeWalk = nullptr;

inline void keepWarning(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (g_beforeWalk)
        g_beforeWalk(type, context, text);
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    if (text.startsWith(QLatin1String("This plugin does not support")))
        return;
    g_warnings << text;
    // Under a debugger the warning's stack shows where it came from.
    if (qEnvironmentVariableIntValue("VK_WALK_ABORT_ON_WARNING") != 0)
        std::abort();
}

// A positive whole number from the environment, else the fallback.
inline int envInt(const char* name, int fallback)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok && v > 0 ? v : fallback;
}

}  // namespace walkguard
