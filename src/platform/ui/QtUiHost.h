// The real host: Qt's dialogs, QProcess with argument lists, QDesktopServices.
#pragma once

#include "platform/ui/UiHost.h"

namespace ui {

// The window a box is raised from: the active window, else the window of
// the focus, else the window the last box gave the focus back to (between two
// boxes the window manager may not have activated it again yet).
QWidget* raisingWindow();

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
