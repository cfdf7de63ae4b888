/*
 * Runs the programs under test on an X server of their own and looks at the result from outside,
 * through command-line tools. The Display constructor starts Xvfb and then openbox; after that
 * nearly every query and input goes through run(), which starts one tool with DISPLAY set and
 * blocks until it ends. Waiting is polling: the waitFor methods of Display hand a query to
 * waitUntil. Program keeps a reference to its Display, which must therefore outlive it, and
 * prepare() has to fill the folder before start() can run the program from it. The pictures come
 * from xwd dumps that are decoded here by hand.
 */
#include "Desktop.h"

#include "support/ProgramFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <bit>

namespace desktop {

namespace {

// focusedText() takes this text on the clipboard as "no copy has happened yet", so a field holding
// exactly this text would read as empty.
const QString kClipboardMarker = QStringLiteral("<desktop: nothing copied>");

}  // namespace

QStringList missingTools()
{
    QStringList missing;
    for (const char* tool : {"Xvfb", "openbox", "xdotool", "xclip", "xprop", "xwd"})
        if (QStandardPaths::findExecutable(QString::fromUtf8(tool)).isEmpty())
            missing << QString::fromUtf8(tool);
    return missing;
}

// The condition is tested before the clock, so it runs at least once even with a limit of 0. The
// time is looked at only between two tests, so a slow condition can overrun the limit by its own
// duration.
bool waitUntil(const std::function<bool()>& condition, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (true) {
        if (condition())
            return true;
        if (clock.elapsed() > ms)
            return false;
        QThread::msleep(40);
    }
}

// name_ doubles as the success flag behind ok(). It is set as soon as the server is known, because
// run() needs it for the openbox probe, and cleared again when openbox fails; failure_ then holds
// the reason.
Display::Display()
{
    // The server names its display through a pipe once it listens.
    server_ = std::make_unique<QProcess>();
    server_->setProgram(QStringLiteral("Xvfb"));
    // With -displayfd 1 the server picks a free display number itself and writes it to its
    // standard output, so several test runs side by side do not collide.
    server_->setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                           QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                           QStringLiteral("tcp")});
    // Standard output must carry nothing but the number; standard error stays apart for the
    // failure text.
    server_->setProcessChannelMode(QProcess::SeparateChannels);
    server_->start();
    if (!server_->waitForStarted(5000)) {
        failure_ = QStringLiteral("Xvfb did not start: ") + server_->errorString();
        return;
    }
    QString number;
    // The number may arrive in pieces, so only the newline ends the wait: "1" followed by "2\n" is
    // display 12, not display 1. A server that has died ends the wait as well.
    waitUntil(
        [&] {
            server_->waitForReadyRead(40);
            number += QString::fromUtf8(server_->readAllStandardOutput());
            return number.contains(QLatin1Char('\n')) || server_->state() != QProcess::Running;
        },
        10000);
    number = number.trimmed();
    if (number.isEmpty()) {
        failure_ = QStringLiteral("Xvfb named no display: ") + QString::fromUtf8(server_->readAllStandardError());
        return;
    }
    const QString display = QLatin1Char(':') + number;
    name_ = display;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    // The window manager has taken the screen once it names itself (on a
    // loaded machine that may take a while). Now and then openbox never
    // does on a loaded machine: it is started once more.
    bool took = false;
    // Only an openbox that is still running but silent gets the second attempt. One that has ended
    // makes the wait below return true, which leaves the loop, and the state test after it reports
    // the failure.
    for (int attempt = 0; attempt < 2 && !took; ++attempt) {
        if (windowManager_) {
            windowManager_->kill();
            windowManager_->waitForFinished(3000);
        }
        windowManager_ = std::make_unique<QProcess>();
        windowManager_->setProcessEnvironment(env);
        windowManager_->setProcessChannelMode(QProcess::MergedChannels);
        windowManager_->start(QStringLiteral("openbox"), {});
        if (!windowManager_->waitForStarted(5000)) {
            failure_ = QStringLiteral("openbox did not start");
            name_.clear();
            return;
        }
        took = waitUntil(
            [&] {
                // xprop prints "window id # 0x..." once the property is set; its answer for a
                // missing property has no "#".
                return windowManager_->state() != QProcess::Running
                       || run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                              .contains(QLatin1Char('#'));
            },
            40000);
    }
    if (!took || windowManager_->state() != QProcess::Running) {
        failure_ = QStringLiteral("openbox took no screen (%1): %2")
                       .arg(windowManager_->state() == QProcess::Running ? QStringLiteral("still running")
                                                                           : QStringLiteral("ended"),
                            QString::fromLocal8Bit(windowManager_->readAll()).trimmed());
        name_.clear();
    }
}

// The window manager goes first, while its server still answers. Each process gets 3 seconds to
// end after terminate() before it is killed.
Display::~Display()
{
    for (QProcess* p : {windowManager_.get(), server_.get()}) {
        if (!p || p->state() == QProcess::NotRunning)
            continue;
        p->terminate();
        if (!p->waitForFinished(3000)) {
            p->kill();
            p->waitForFinished(3000);
        }
    }
}

QProcessEnvironment Display::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), name_);
    // A Wayland session of the surrounding desktop could otherwise draw a toolkit's windows there
    // instead of on this display.
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

// Blocks for up to 10 seconds. A tool that cannot start gives the same empty string as one that
// prints nothing, and its standard error is not passed on. A tool that crashed sets the exit code
// to -1.
QString Display::run(const QString& tool, const QStringList& arguments, int* exitCode) const
{
    QProcess p;
    p.setProcessEnvironment(environment());
    p.start(tool, arguments);
    p.waitForFinished(10000);
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

void Display::keys(const QStringList& keys) const
{
    // Each key pressed and released on its own, modifiers with it, as the user types.
    run(QStringLiteral("xdotool"), QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60")} + keys);
}

void Display::type(const QString& text) const
{
    run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), text});
}

// Output that is no number, such as the empty text of a failed call, converts to 0, which
// windowName() and the callers take as "no window".
WindowId Display::activeWindow() const
{
    return run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}).toULongLong();
}

QString Display::windowName(WindowId id) const
{
    if (id == 0)
        return {};
    return run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), QString::number(id)});
}

// The pattern may match anywhere in the name; anchor it with ^ and $ to demand the whole title.
// Every visible window of the process costs a further xdotool call for its name.
QVector<WindowId> Display::windows(const QString& pattern, qint64 pid) const
{
    // xdotool's search by process and name together also gives windows
    // whose name does not match: the names are compared here.
    const QRegularExpression name(pattern);
    QVector<WindowId> found;
    const QString out = run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                        QStringLiteral("--pid"), QString::number(pid)});
    for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const WindowId id = line.trimmed().toULongLong();
        if (name.match(windowName(id)).hasMatch())
            found << id;
    }
    return found;
}

// When several windows match, the last one of xdotool's list is taken. 0 means the time ran out.
WindowId Display::waitForWindow(const QString& pattern, qint64 pid, int ms) const
{
    WindowId id = 0;
    waitUntil(
        [&] {
            const QVector<WindowId> found = windows(pattern, pid);
            id = found.isEmpty() ? 0 : found.last();
            return id != 0;
        },
        ms);
    return id;
}

// Compares the whole title, unlike the pattern of windows(). run() trims the title it reads, so a
// name given with outer spaces is never met.
bool Display::waitForActive(const QString& name, int ms) const
{
    return waitUntil([&] { return activeWindowName() == name; }, ms);
}

// xprop lists the windows in hexadecimal while xdotool prints decimal numbers; both become the
// same WindowId. For example 0x1200003 loses its "0x" and is read in base 16 as 18874371.
QVector<WindowId> Display::stacking() const
{
    QVector<WindowId> ids;
    const QString out = run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    static const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
    for (auto it = hex.globalMatch(out); it.hasNext();)
        ids << it.next().captured().mid(2).toULongLong(nullptr, 16);
    return ids;
}

// A window missing from the list gives false, so a false result alone does not prove that `upper`
// lies below `lower`.
bool Display::above(WindowId upper, WindowId lower) const
{
    const QVector<WindowId> order = stacking();
    const qsizetype u = order.indexOf(upper);
    const qsizetype l = order.indexOf(lower);
    return u >= 0 && l >= 0 && u > l;
}

// An X clipboard lives only as long as the program that owns it: xclip reads its input to the end
// and then stays in the background as the owner. The comparison goes through clipboard(), which
// trims, so the text must have no white space at its ends to be confirmed.
bool Display::setClipboard(const QString& text) const
{
    QProcess owner;
    owner.setProcessEnvironment(environment());
    owner.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-i")});
    owner.waitForStarted(5000);
    owner.write(text.toUtf8());
    // xclip takes the selection only after the end of its input; without this it would go on
    // reading.
    owner.closeWriteChannel();
    owner.waitForFinished(5000);
    return waitUntil([&] { return clipboard() == text; }, 3000);
}

QString Display::clipboard() const
{
    return run(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-o")});
}

// Replaces the clipboard's content and leaves the field's text selected. If nothing is copied, as
// from an empty field, the marker stays and the result is empty after the 3 seconds.
QString Display::focusedText() const
{
    // A marker on the clipboard first: the copy has come when it is gone.
    setClipboard(kClipboardMarker);
    keys({QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")});
    QString text;
    const bool copied = waitUntil(
        [&] {
            text = clipboard();
            return text != kClipboardMarker;
        },
        3000);
    return copied ? text : QString();
}

void Display::activate(WindowId id) const
{
    run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(id)});
}

bool Display::waitForActiveWindow(WindowId id, int ms) const
{
    return waitUntil([&] { return activeWindow() == id; }, ms);
}

// Also true when no such window was ever shown, so wait for the window to appear before waiting
// for it to go.
bool Display::waitForGone(const QString& pattern, qint64 pid, int ms) const
{
    return waitUntil([&] { return windows(pattern, pid).isEmpty(); }, ms);
}

// The expression demands the words before the number, so the answer for a window without the
// property does not match and gives 0.
WindowId Display::transientFor(WindowId id) const
{
    const QString out = run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(id),
                                                      QStringLiteral("WM_TRANSIENT_FOR")});
    static const QRegularExpression hex(QStringLiteral("window id # (0x[0-9a-fA-F]+)"));
    const auto m = hex.match(out);
    return m.hasMatch() ? m.captured(1).mid(2).toULongLong(nullptr, 16) : 0;
}

// The place may be negative for a window reaching over the left or top edge of the screen, hence
// the optional minus sign. If either line is missing, a null rectangle is returned.
QRect Display::geometry(WindowId id) const
{
    const QString out = run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QString::number(id)});
    static const QRegularExpression place(QStringLiteral("Position: (-?\\d+),(-?\\d+)"));
    static const QRegularExpression size(QStringLiteral("Geometry: (\\d+)x(\\d+)"));
    const auto p = place.match(out);
    const auto g = size.match(out);
    if (!p.hasMatch() || !g.hasMatch())
        return {};
    return QRect(p.captured(1).toInt(), p.captured(2).toInt(), g.captured(1).toInt(), g.captured(2).toInt());
}

// Moving and clicking are one xdotool call, and --sync holds the click back until the pointer has
// moved. Repeated clicks come 80 ms apart, close enough to count as a double click.
void Display::click(WindowId id, int x, int y, int button, int count) const
{
    run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("--window"),
                                    QString::number(id), QString::number(x), QString::number(y),
                                    QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(count),
                                    QStringLiteral("--delay"), QStringLiteral("80"), QString::number(button)});
}

namespace {

// Reads four bytes in either order: 00 00 00 64 is 100 with the most significant byte first and
// 0x64000000 otherwise. The caller must make sure that at + 4 lies within the bytes.
quint32 card32(const QByteArray& bytes, qsizetype at, bool bigEndian)
{
    const auto* b = reinterpret_cast<const uchar*>(bytes.constData() + at);
    return bigEndian ? quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | b[3]
                     : quint32(b[3]) << 24 | quint32(b[2]) << 16 | quint32(b[1]) << 8 | b[0];
}

// For pixels of three bytes: reading four would run past the end at the last pixel. The top byte
// of the result stays 0, so the same colour masks apply.
quint32 card24(const QByteArray& bytes, qsizetype at, bool bigEndian)
{
    const auto* b = reinterpret_cast<const uchar*>(bytes.constData() + at);
    return bigEndian ? quint32(b[0]) << 16 | quint32(b[1]) << 8 | b[2] : quint32(b[2]) << 16 | quint32(b[1]) << 8 | b[0];
}

// The picture of an X window dump of a true-colour window (3 or 4 bytes a
// pixel) and its place on the screen; a null image for anything else.
struct Dump {
    QImage image;
    QPoint place;
};

Dump readDump(const QByteArray& dump)
{
    // The header: 25 numbers of 32 bits, most significant byte first.
    if (dump.size() < 100)
        return {};
    const auto field = [&](int n) { return card32(dump, n * 4, true); };
    const quint32 headerSize = field(0), width = field(4), height = field(5);
    const bool pixelsBigEndian = field(7) != 0;
    const quint32 bytesPerPixel = field(11) / 8, bytesPerLine = field(12), colours = field(19);
    const quint32 masks[3] = {field(14), field(15), field(16)};
    // The pixels follow the header and the colour map of 12 bytes an entry: a header of 120 bytes
    // and 256 entries put the first pixel at 120 + 3072 = 3192.
    const qsizetype start = qsizetype(headerSize) + qsizetype(colours) * 12;
    // A window off the screen dumps as the whole screen: no picture of its own.
    if (width > field(20) || height > field(21))
        return {};
    // These tests make the loops below stay within the dump. The limit of 8192 is tested before
    // width * bytesPerPixel is formed, so that product cannot overflow. A line may be longer than
    // its pixels because of padding, so rows are found by bytesPerLine.
    if ((bytesPerPixel != 3 && bytesPerPixel != 4) || width == 0 || height == 0 || width > 8192 ||
        height > 8192 || bytesPerLine < width * bytesPerPixel || dump.size() < start + qsizetype(bytesPerLine) * height)
        return {};
    // Cuts one colour out by its mask: pixel 0x00123456 with mask 0x00ff0000 is shifted by 16 and
    // gives 0x12. A zero mask has to leave early, since it would ask for a shift by 32, which is
    // undefined.
    const auto channel = [](quint32 pixel, quint32 mask) -> int {
        if (mask == 0)
            return 0;
        return int((pixel & mask) >> std::countr_zero(mask)) & 0xff;
    };
    Dump result;
    // The fields are read as unsigned but hold signed places: 0xfffffff6 is -10, a window that
    // begins left of the screen.
    result.place = QPoint(int(qint32(field(22))), int(qint32(field(23))));
    result.image = QImage(int(width), int(height), QImage::Format_RGB32);
    for (quint32 y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.image.scanLine(int(y)));
        for (quint32 x = 0; x < width; ++x) {
            const qsizetype at = start + qsizetype(y) * bytesPerLine + qsizetype(x) * bytesPerPixel;
            const quint32 pixel = bytesPerPixel == 4 ? card32(dump, at, pixelsBigEndian)
                                                     : card24(dump, at, pixelsBigEndian);
            line[x] = qRgb(channel(pixel, masks[0]), channel(pixel, masks[1]), channel(pixel, masks[2]));
        }
    }
    return result;
}

}  // namespace

// Writes the raw root dump first and then the composed picture. If the root cannot be decoded, the
// method ends without a .png.
void Display::screenshot(const QString& path) const
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    run(QStringLiteral("xwd"), {QStringLiteral("-root"), QStringLiteral("-silent"), QStringLiteral("-out"),
                                path + QStringLiteral(".xwd")});
    // Xvfb's dump of the root shows Qt's tool windows and menus black: their
    // pixels are only in their own dumps. The picture of what the user sees
    // (<path>.png) is composed of every shown window's own dump, the window
    // tree walked parents first, siblings bottom to top.
    const auto dumpOf = [this](const QStringList& window) {
        // Does not go through run(), which decodes the output as UTF-8 and trims it; both would
        // spoil binary data.
        QProcess xwd;
        xwd.setProcessEnvironment(environment());
        xwd.start(QStringLiteral("xwd"), window + QStringList{QStringLiteral("-silent")});
        xwd.waitForFinished(10000);
        return readDump(xwd.readAllStandardOutput());
    };
    const Dump root = dumpOf({QStringLiteral("-root")});
    if (root.image.isNull())
        return;
    QImage screen = root.image;
    // xwininfo lists each window's children top to bottom, indented under it.
    struct Window {
        QString id;
        qsizetype indent = -1;
        std::vector<Window> children;
    };
    Window rootWindow;
    // The chain of ancestors of the line being read. The pointers lead into the children vectors,
    // which may move their elements when they grow; this is harmless because a window is appended
    // only after all entries below its parent have been popped.
    std::vector<Window*> above{&rootWindow};
    const QString tree = run(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
    // The heading lines of xwininfo have words before their window number and do not match, so the
    // root itself never enters the tree.
    static const QRegularExpression line(QStringLiteral("^( *)(0x[0-9a-fA-F]+) "));
    for (const QString& text : tree.split(QLatin1Char('\n'))) {
        const auto m = line.match(text);
        if (!m.hasMatch())
            continue;
        const qsizetype indent = m.captured(1).size();
        // Finds the parent by indentation. With indents 5, 8, 5 the second window becomes a child
        // of the first; the third pops both and lands under the root.
        while (above.size() > 1 && above.back()->indent >= indent)
            above.pop_back();
        above.back()->children.push_back({m.captured(2), indent, {}});
        above.push_back(&above.back()->children.back());
    }
    QPainter painter(&screen);
    // The root entry has an empty id and draws nothing, as its dump is already the background.
    // Children are drawn over their parent, and the list is walked backwards so that the topmost
    // sibling comes last.
    const std::function<void(const Window&)> paint = [&](const Window& w) {
        if (!w.id.isEmpty()) {
            const Dump dump = dumpOf({QStringLiteral("-id"), w.id});
            if (dump.image.isNull())
                return;  // not shown, nor are its children
            painter.drawImage(dump.place, dump.image);
        }
        for (auto it = w.children.rbegin(); it != w.children.rend(); ++it)
            paint(*it);
    };
    paint(rootWindow);
    painter.end();
    screen.save(path + QStringLiteral(".png"));
}

// Decodes on its own, apart from readDump(): only 32 bits a pixel, without the window's place.
// Anything it cannot read gives a null image.
QImage Display::grab(WindowId id) const
{
    QProcess p;
    p.setProcessEnvironment(environment());
    p.start(QStringLiteral("xwd"), {QStringLiteral("-id"), QString::number(id), QStringLiteral("-silent")});
    p.waitForFinished(10000);
    const QByteArray dump = p.readAllStandardOutput();
    // The dump's header: big-endian 32-bit fields, then the colour map and
    // the pixels (a true-colour screen: 32 bits a pixel, read by the masks).
    const auto field = [&dump](int i) -> quint32 {
        if (dump.size() < 4 * (i + 1))
            return 0;
        const auto* b = reinterpret_cast<const uchar*>(dump.constData()) + 4 * i;
        return quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | quint32(b[3]);
    };
    const quint32 headerSize = field(0), width = field(4), height = field(5), msbFirst = field(7),
                  bitsPerPixel = field(11), bytesPerLine = field(12), red = field(14), green = field(15),
                  blue = field(16), colours = field(19);
    const qint64 start = qint64(headerSize) + 12 * qint64(colours);
    // The masks must not be 0: the loop in channel() shifts until a set bit reaches the bottom and
    // would never end.
    if (bitsPerPixel != 32 || width == 0 || height == 0 || red == 0 || green == 0 || blue == 0
        || dump.size() < start + qint64(bytesPerLine) * height)
        return {};
    // Mask and pixel are moved down together: for mask 0x0000ff00 the shift is 8, and pixel
    // 0x00123456 gives 0x34.
    const auto channel = [](quint32 pixel, quint32 mask) {
        int shift = 0;
        while (!(mask & 1u)) {
            mask >>= 1;
            ++shift;
        }
        return int((pixel >> shift) & mask);
    };
    QImage image(int(width), int(height), QImage::Format_RGB32);
    for (quint32 y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const uchar*>(dump.constData()) + start + qint64(y) * bytesPerLine;
        for (quint32 x = 0; x < width; ++x) {
            const uchar* b = line + 4 * x;
            const quint32 pixel = msbFirst ? quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | b[3]
                                           : quint32(b[3]) << 24 | quint32(b[2]) << 16 | quint32(b[1]) << 8 | b[0];
            image.setPixel(int(x), int(y), qRgb(channel(pixel, red), channel(pixel, green), channel(pixel, blue)));
        }
    }
    return image;
}

Program::Program(const Display& display, const QString& name) : display_(display), name_(name) {}

// The process is ended here, before the members are destroyed, so it no longer runs when its
// temporary folders are removed.
Program::~Program()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

bool Program::prepare()
{
    return testenv::makeProgramFolder(folder(), {name_});
}

// True means only that the process was launched, not that a window is up; follow it with
// waitForWindow() or waitForRest().
bool Program::start(const QStringList& arguments)
{
    QProcessEnvironment env = display_.environment();
    // Names the X11 platform outright, since the test's own environment may select another one,
    // such as offscreen.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("HOME"), home_.path());
    // Qt asks for a runtime folder of the user's own.
    QDir().mkpath(home_.path() + QStringLiteral("/runtime"));
    // Qt warns about a runtime folder that others can enter, and the warning would turn up in
    // errors().
    QFile::setPermissions(home_.path() + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home_.path() + QStringLiteral("/runtime"));
    // The two XDG folders would take precedence over HOME and lead the program out of its
    // temporary home. The other two are removed so that values set for the test run do not reach
    // the program.
    for (const char* hook : {"VK_CHOOSE_MENU_ITEM", "VK_ANSWER_MESSAGES", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        env.remove(QString::fromUtf8(hook));
    process_.setProcessEnvironment(env);
    process_.setWorkingDirectory(folder());
    process_.start(folder() + QLatin1Char('/') + name_, arguments);
    return process_.waitForStarted(5000);
}

// Adds up the processor ticks used so far and waits until the sum stands still. A program that
// waits without computing therefore counts as resting too.
bool Program::waitForRest(int ms) const
{
    // utime and stime of /proc/<pid>/stat, the 14th and 15th fields.
    const auto used = [this]() -> qint64 {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid()));
        if (!stat.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray line = stat.readAll();
        // The program's name stands in parentheses and may itself hold spaces or parentheses, so
        // splitting begins after the last one. Index 0 is then the third field, which puts the
        // 14th and 15th at 11 and 12.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        return fields.size() > 12 ? fields[11].toLongLong() + fields[12].toLongLong() : -1;
    };
    qint64 last = -1;
    int still = 0;
    return waitUntil(
        [&] {
            const qint64 now = used();
            // The first reading never counts, as `last` starts at -1. A change or a failed read
            // sets the count back to 0, so the eight equal readings have to follow one another.
            still = now >= 0 && now == last ? still + 1 : 0;
            last = now;
            return still >= 8;  // some 300 ms without a tick
        },
        ms);
}

bool Program::waitForEnd(int ms)
{
    // waitForFinished() returns false for a process that is no longer running, so one that has
    // already ended is recognised by its state.
    return process_.state() == QProcess::NotRunning || process_.waitForFinished(ms);
}

// Returns everything written to standard error since the start, not just what is new: each call
// drains the pipe and appends to errors_.
QString Program::errors()
{
    // Without an event loop the pipe is read only inside a wait: what the
    // running program wrote is fetched here, or a warning went unseen.
    if (process_.state() == QProcess::Running) {
        // waitForReadyRead() watches the current read channel only, so standard error is selected
        // for the loop and standard output put back afterwards. The loop ends after 100 ms without
        // new text.
        process_.setReadChannel(QProcess::StandardError);
        while (process_.waitForReadyRead(100)) {
            errors_ += QString::fromUtf8(process_.readAllStandardError());
        }
        process_.setReadChannel(QProcess::StandardOutput);
    }
    // Fetches what is left from a program that has ended, for which the loop above is skipped.
    errors_ += QString::fromUtf8(process_.readAllStandardError());
    return errors_;
}

}  // namespace desktop
