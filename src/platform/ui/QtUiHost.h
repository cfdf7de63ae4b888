// The real host: Qt's dialogs, QProcess with argument lists, QDesktopServices.
#pragma once

#include "platform/ui/UiHost.h"

#include <QPointer>

namespace ui {

// The window a box is raised from: a window just shown that waits for the
// keyboard (windowAwaitingKeyboard), else the active window, else the window of
// the focus, else the window the last box gave the focus back to (between two
// boxes the window manager may not have activated it again yet).
QWidget* raisingWindow();

// Held while a box or dialog is up. When it closes, the window manager
// activates whichever window it likes (openbox the main window), and the
// user's next keys would go there, into the table's cells or the map's box.
// The keyboard goes back to the window and the control that raised it,
// whatever the box or dialog.
class FocusReturn {
public:
    FocusReturn();
    ~FocusReturn();
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

private:
    QPointer<QWidget> window_;
    QPointer<QWidget> widget_;
};

class QtUiHost : public UiHost {
public:
    int messageBox(const MessageRequest& request) override;
    QString inputBox(const InputRequest& request) override;
    FileDialogResult fileDialog(const FileDialogRequest& request) override;
    bool colorDialog(ColorRequest& request) override;
    bool fontDialog(FontRequest& request) override;
    bool printDialog(PrintRequest& request) override;
    std::int64_t startProcess(const QString& program, const QStringList& arguments,
                              int windowStyle) override;
    // Watches the started program through a process file descriptor: its
    // end wakes the event loop, nothing polls. The program stays detached,
    // so it lives on when this program ends first.
    std::int64_t startWatchedProcess(const QString& program, const QStringList& arguments, int windowStyle,
                                     std::function<void()> ended) override;
    bool openDocument(const QString& pathOrUrl) override;
    void showHelp(const QString& helpFile, const QString& topic) override;
    MenuItem* popupMenu(const PopupRequest& request) override;
};

}  // namespace ui
