// The one help window of both programs: a text browser over the help pages
// with back, forward and start page. It is owned by no window, so it stays
// open after the window that asked for it closes; modeless, but modal above
// a modal window that asked for it, so that it can be used there. Esc
// closes it, and the window that asked gets the keyboard back. It works offline; web addresses go to the desktop's browser through
// the ui host. A missing page shows a German "not found" page naming it.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QTextBrowser;
class QAction;
class QUrl;

namespace help {

class HelpWindow : public QWidget {
public:
    HelpWindow();

    // Shows a help file's topic (see Help.h) and brings the window up.
    void showTopic(const QString& helpFile, const QString& topic);

    // What the window shows, relative to the help's root, and its anchor.
    QString currentPage() const { return page_; }
    QString currentAnchor() const { return anchor_; }
    // Whether the page shown is the "not found" page.
    bool showsNotFound() const;
    QString plainText() const;

    QTextBrowser* browser() const { return browser_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void follow(const QUrl& url);
    void noteShown(const QUrl& url);

    QTextBrowser* browser_{};
    QAction* back_{};
    QAction* forward_{};
    QString root_;
    QString startPage_;
    QString page_;
    QString anchor_;
    // The window that had the keyboard when the help was asked for: it gets
    // the keyboard back when the help closes (the window manager would give
    // it to the main window).
    QPointer<QWidget> asker_;
};

// Opens (or raises) the help window at a topic.
void showHelpWindow(const QString& helpFile, const QString& topic);
// The help window, or nullptr while none is open.
HelpWindow* helpWindow();
// Closes it (the end of the program, tests).
void closeHelpWindow();

}  // namespace help
