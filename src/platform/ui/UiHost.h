// Everything that asks the user or leaves the program goes through one host:
// message and input boxes, the common dialogs, processes, documents, help.
// The program installs the Qt host; tests install the scripted test host.
#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <functional>

class QWidget;

namespace ui {

class MenuItem;

// Message-box styles and answers keep the original's numbers, so the styles
// written in the program (48, 54, 4 + 32 + 256 ...) work unchanged.
enum MsgStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCancelTryContinue = 6,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
    vbDefaultButton4 = 768,
    vbSystemModal = 4096,
    vbMsgBoxHelpButton = 16384,
};

enum MsgAnswer : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
    vbTryAgain = 10,
    vbContinue = 11,
};

// The answers a button set offers, in button order.
QVector<int> buttonsOf(int style);
// The answer of the default button of a style.
int defaultAnswerOf(int style);
// The answer Escape or the window's close button gives (Cancel or No when
// the set has one, else OK); the test host also gives it for an unscripted box.
int escapeAnswerOf(int style);
// The German caption of an answer's button.
QString buttonCaption(int answer);

// A message may join its lines with CR, LF or CR LF; each is one line break.
QString normalizeLineBreaks(const QString& text);

struct MessageRequest {
    QString prompt;
    int style = vbOKOnly;
    QString title;  // empty: the program's name
    QString helpFile;
    int helpContext = 0;
    // What Esc and the window's close box answer; 0: the style's
    // (escapeAnswerOf). A question with no Cancel may still be left by Esc
    // without its "Nein" (vbCancel here).
    int escapeAnswer = 0;
};

// The answer Esc and the close box give for a request.
int escapeAnswerOf(const MessageRequest& request);

struct InputRequest {
    QString prompt;
    QString title;
    QString defaultText;
};

// Why a file chosen in a dialog may not be written; empty when it may. A
// dialog given one refuses such a file at once, showing that text, and lets
// the user choose again; it is never offered for replacing first.
using FileRefusal = std::function<QString(const QString& path)>;

// The original's common file dialog: filter "Text (*.txt)|*.txt|Alle (*.*)|*.*".
struct FileDialogRequest {
    enum Mode { Open, Save };
    Mode mode = Open;
    QString title;
    QString filter;
    int filterIndex = 1;  // 1-based, as the original
    QString defaultExt;  // without the dot
    QString initDir;
    QString fileName;
    int flags = 0;
    bool cancelError = true;  // cancel raises error 32755
    bool confirmOverwrite = true;  // a save dialog asks before an existing file is chosen
    FileRefusal refusal;  // a save dialog's refused files (see FileRefusal)
};

struct FileDialogResult {
    QString fileName;  // full path
    QString fileTitle;  // name without the folder
    int filterIndex = 1;
};

struct ColorRequest {
    std::uint32_t color = 0;  // red + 256 * green + 65536 * blue
    QVector<std::uint32_t> customColors;
    int flags = 0;
    bool cancelError = true;
};

struct FontRequest {
    QString name;
    double size = 8.25;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethru = false;
    std::uint32_t color = 0;
    int flags = 0;
    bool cancelError = true;
};

struct PrintRequest {
    int fromPage = 1;
    int toPage = 1;
    int minPage = 1;
    int maxPage = 1;
    int copies = 1;
    bool allPages = true;
    int flags = 0;
    bool cancelError = true;
    // A print into a file: its refused files (see FileRefusal), shown under
    // `title`.
    FileRefusal refusal;
    QString title;
    // The file a print into a file goes to, as the scripted host's answer
    // chooses it (the real dialog sets the printer's own); empty: unchanged.
    QString outputFile;
};

// Which mouse buttons choose an item of a context menu, the original's PopupMenu flags.
enum PopupFlags : int {
    vbPopupMenuLeftButton = 0,  // only the left button chooses an item
    vbPopupMenuRightButton = 2,  // the right button chooses too
};

// A menu of a window shown as a context menu: the submenu of `menu`, its
// top-left corner at a point of the screen (the pointer), moved only as far
// as the screen's edges need.
struct PopupRequest {
    MenuItem* menu = nullptr;
    QPoint at;  // global pixels
    int flags = 0;
    MenuItem* defaultItem = nullptr;  // shown in bold
};

// The window style of a started process, the original's numbers.
enum WindowStyle : int { vbHide = 0, vbNormalFocus = 1, vbMinimizedFocus = 2, vbMaximizedFocus = 3 };

class UiHost {
public:
    virtual ~UiHost() = default;

    // Returns the answer code (vbOK ... vbContinue).
    virtual int messageBox(const MessageRequest& request) = 0;
    // Returns the typed text; Cancel returns "" as the original did.
    virtual QString inputBox(const InputRequest& request) = 0;
    // Cancel raises error 32755 when cancelError is set, else returns an empty name.
    virtual FileDialogResult fileDialog(const FileDialogRequest& request) = 0;
    // These return false on cancel when cancelError is not set, and raise 32755 when it is.
    virtual bool colorDialog(ColorRequest& request) = 0;
    virtual bool fontDialog(FontRequest& request) = 0;
    virtual bool printDialog(PrintRequest& request) = 0;
    // Starts a program with an argument list (never a shell string); returns
    // the process id. A missing program raises 53.
    virtual std::int64_t startProcess(const QString& program, const QStringList& arguments,
                                      int windowStyle) = 0;
    // Starts a program as startProcess does, and calls `ended` from the
    // event loop once it has ended, without waiting for it here. A host
    // that cannot watch a process calls `ended` before it returns.
    virtual std::int64_t startWatchedProcess(const QString& program, const QStringList& arguments,
                                             int windowStyle, std::function<void()> ended)
    {
        const std::int64_t pid = startProcess(program, arguments, windowStyle);
        if (ended)
            ended();
        return pid;
    }
    // Opens a file or address in the desktop's program for it.
    virtual bool openDocument(const QString& pathOrUrl) = 0;
    // Shows a help page: a help file and a topic (context number or page name).
    virtual void showHelp(const QString& helpFile, const QString& topic) = 0;
    // Pops up a menu and waits. The chosen item's command runs before the
    // call returns; the result is that item, nullptr when dismissed. While it
    // is up, the menu's own Enabled and Visible do not count for its items.
    virtual MenuItem* popupMenu(const PopupRequest& request) = 0;
};

// The installed host. Without one, a Qt host is made on first use.
UiHost& host();
// Installs a host; the caller keeps ownership. nullptr goes back to the Qt host.
void setHost(UiHost* host);

// The program's name, the default message-box title.
QString appTitle();
void setAppTitle(const QString& title);

}  // namespace ui

namespace vb {

// The original runtime's calls, over the installed host.
int MsgBox(const QString& prompt, int style = ui::vbOKOnly, const QString& title = {},
           const QString& helpFile = {}, int context = 0);
// A box whose Esc and close box answer `escapeAnswer`, whatever its buttons.
int MsgBoxEscaping(const QString& prompt, int style, const QString& title, int escapeAnswer);
QString InputBox(const QString& prompt, const QString& title = {}, const QString& defaultText = {});
// Starts a program; returns its process id (the original's task id).
std::int64_t Shell(const QString& program, const QStringList& arguments,
                   int windowStyle = ui::vbMinimizedFocus);
// Starts a program and has `ended` called once it has ended (UiHost::startWatchedProcess).
std::int64_t ShellWatched(const QString& program, const QStringList& arguments, int windowStyle,
                          std::function<void()> ended);
// A window's PopupMenu: the submenu of `menu` with its top-left corner at the
// pointer. Returns the chosen item.
ui::MenuItem* PopupMenuAtMouse(ui::MenuItem* menu, int flags, ui::MenuItem* defaultItem = nullptr);

}  // namespace vb

namespace ui {

// One entry of an original filter string: its caption and its patterns.
struct FileFilter {
    QString caption;
    QStringList patterns;
};

// Splits "Datenbank (*.MDB)|*.MDB|Alle (*.*)|*.*" into caption/pattern pairs.
QVector<FileFilter> parseFilter(const QString& filter);
// Qt name filters that match the patterns without regard to case.
QStringList qtNameFilters(const QString& filter);
// Whether a file name matches one of the patterns, without regard to case.
bool matchesPatterns(const QString& fileName, const QStringList& patterns);
// Adds the default extension to a name that has none.
QString withDefaultExtension(const QString& path, const QString& defaultExt);

}  // namespace ui
