// The scripted host for tests: answers come from a queue the test fills,
// every call is recorded with its exact texts, and a dialog the script has no
// answer for is reported through onFailure (the test support turns that into
// a failed test).
#pragma once

#include "platform/ui/UiHost.h"

#include <QList>
#include <functional>
#include <optional>

namespace ui {

class TestUiHost : public UiHost {
public:
    enum class Kind { Message, Input, File, Color, Font, Print, Process, Document, Help, Popup };

    // One call as the user would have seen it.
    struct Shown {
        Kind kind = Kind::Message;
        QString title;
        QString text;  // prompt, exactly as composed; for files the filter
        int style = 0;  // message style, or file dialog mode
        QString detail;  // default text, initial name, program and arguments ...
        int answer = 0;  // the answer code given (messages)
    };

    // One item of a pop-up as it showed: only the visible ones, submenu items
    // after their submenu one level deeper. Enabled and Checked are the item's own.
    struct PopupItem {
        QString name;  // "mnuJust(2)" for an element of a control array
        QString caption;
        bool enabled = false;
        bool checked = false;
        int level = 0;  // 0 for the items of the popped-up menu
        bool operator==(const PopupItem&) const = default;
    };

    // A pop-up menu as it showed.
    struct Popup {
        QString menu;
        QList<PopupItem> items;
        QString defaultItem;  // its name, empty for none
        QPoint at;  // global pixels, where its top-left corner went (the pointer)
        int flags = 0;
        QString chosen;  // the item chosen, empty when dismissed
    };

    // --- scripting, in the order the dialogs will appear ---
    // A pop-up menu: the item (by name) the user chooses, or none. Choosing
    // an item that is not shown and enabled fails the test.
    TestUiHost& choosePopup(const QString& itemName);
    TestUiHost& dismissPopup();
    TestUiHost& answerMessage(int code);
    // Answers and then does what the user did before pressing the button
    // (closed another program, freed disk space ...).
    TestUiHost& answerMessage(int code, std::function<void()> meanwhile);
    // Esc (or the box's close box) on the next message box: its escape answer.
    TestUiHost& pressEscape();
    TestUiHost& answerInput(const QString& text);
    TestUiHost& cancelInput();
    TestUiHost& answerFile(const QString& path, int filterIndex = 0);
    TestUiHost& cancelFile();
    TestUiHost& failFile(int errorNumber);
    TestUiHost& answerColor(std::uint32_t color);
    TestUiHost& cancelColor();
    TestUiHost& answerFont(const FontRequest& font);
    TestUiHost& cancelFont();
    TestUiHost& answerPrint(const PrintRequest& print);
    TestUiHost& cancelPrint();
    // Processes start nothing in tests; by default they get id 1. These script one.
    TestUiHost& answerProcess(std::int64_t pid);
    TestUiHost& failProcess(int errorNumber);
    // A watched process (startWatchedProcess) ends at once by default, before
    // the start returns. Held, it runs until the test ends it.
    TestUiHost& holdProcesses(bool hold = true);
    // Ends the oldest held process: its end is reported to the program.
    // False when none runs.
    bool endProcess();
    int runningProcesses() const { return int(running_.size()); }
    // Forgets held processes and holds no more (a new test).
    void dropProcesses()
    {
        running_.clear();
        holdProcesses_ = false;
    }
    // Documents open by default; this has the next hand-over refused (no
    // program for the file type, no browser).
    TestUiHost& refuseDocument();

    // Answers every dialog the script has no answer for at random, as a user
    // trying things would: any button of a box, or Esc / the close box; a
    // text or Cancel; a file of the folder, a new name there, or Cancel; a
    // pop-up item or none. A print dialog is cancelled, unless `print` says
    // the program prints into a file: then it prints all pages, a range of
    // them, or is cancelled. `pick(n)` gives a number 0 .. n-1; an empty
    // `pick` ends the mode.
    struct RandomAnswers {
        std::function<int(int)> pick;
        QString folder;  // where files are chosen and new ones named
        QStringList texts;  // typed into input boxes besides the default
        std::function<void(const QString&)> note;  // told each answer made up, for the record
        bool print = false;  // the printer writes a file: print dialogs may print
    };
    void answerAtRandom(RandomAnswers answers) { random_ = std::move(answers); }
    bool answersAtRandom() const { return bool(random_.pick); }

    // --- what happened ---
    const QList<Shown>& shown() const { return shown_; }
    QList<Shown> shown(Kind kind) const;
    // The texts of all message boxes, in order.
    QStringList messages() const;
    const Shown* lastMessage() const;
    const QList<Popup>& popups() const { return popups_; }
    int pendingAnswers() const { return int(script_.size()); }
    // Forgets the record and the script.
    void reset();

    std::function<void(const QString&)> onFailure;

    // UiHost
    int messageBox(const MessageRequest& request) override;
    QString inputBox(const InputRequest& request) override;
    FileDialogResult fileDialog(const FileDialogRequest& request) override;
    bool colorDialog(ColorRequest& request) override;
    bool fontDialog(FontRequest& request) override;
    bool printDialog(PrintRequest& request) override;
    std::int64_t startProcess(const QString& program, const QStringList& arguments,
                              int windowStyle) override;
    std::int64_t startWatchedProcess(const QString& program, const QStringList& arguments, int windowStyle,
                                     std::function<void()> ended) override;
    bool openDocument(const QString& pathOrUrl) override;
    void showHelp(const QString& helpFile, const QString& topic) override;
    MenuItem* popupMenu(const PopupRequest& request) override;

    static QString kindName(Kind kind);

private:
    struct Answer {
        Kind kind = Kind::Message;
        bool cancel = false;
        int code = 0;  // message answer, filter index, or error number to raise
        QString text;
        std::uint32_t color = 0;
        FontRequest font;
        PrintRequest print;
        std::int64_t pid = 0;
        std::function<void()> meanwhile;
    };
    // Takes the next answer when it is of this kind; reports a failure otherwise.
    std::optional<Answer> take(Kind kind, const QString& description);
    void fail(const QString& text);

    // The next answer made up at random; nothing when the mode is off or
    // the script holds answers.
    std::optional<Answer> randomAnswer(Kind kind, int style, const QString& filter, int mode,
                                       const QString& defaultExt, const QString& defaultText);
    void noteRandom(const QString& asked, const QString& answer) const;
    // A choice the dialog's refusal refuses: said in a box; true then.
    bool refusedChoice(const FileRefusal& refusal, const QString& path, const QString& title);
    int pick(int n) const { return n > 1 ? random_.pick(n) : 0; }

    RandomAnswers random_;
    bool holdProcesses_ = false;
    QList<std::function<void()>> running_;
    QList<Answer> script_;
    QList<Shown> shown_;
    QList<Popup> popups_;
};

}  // namespace ui
