#include "platform/help/HelpWindow.h"

#include "platform/help/Help.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/UiHost.h"
#include "platform/ui/WindowKeys.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QShortcut>
#include <QTextBrowser>
#include <QTimer>
#include <QWindow>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace help {

namespace {

const char* const kNotFoundProperty = "notFound";

// Pages come from files; a missing one becomes the "not found" page, so that
// back and forward treat it like any other.
class Browser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    QVariant loadResource(int type, const QUrl& name) override
    {
        if (type == QTextDocument::HtmlResource && name.isLocalFile() && !isHelpPage(name.toLocalFile())) {
            setProperty(kNotFoundProperty, true);
            return notFoundHtml(shownName(name));
        }
        if (type == QTextDocument::HtmlResource)
            setProperty(kNotFoundProperty, false);
        return QTextBrowser::loadResource(type, name);
    }

    QString root;

private:
    // Only files below the help's folder are pages; a name that climbs out
    // of it is not found, whatever lies there.
    bool isHelpPage(const QString& path) const
    {
        const QFileInfo file(path);
        const QString base = QFileInfo(root).canonicalFilePath();
        return file.isFile() && !base.isEmpty() &&
               file.canonicalFilePath().startsWith(base + QLatin1Char('/'));
    }

    QString shownName(const QUrl& name) const
    {
        const QString path = QDir::cleanPath(name.toLocalFile());
        const QString relative = QDir(root).relativeFilePath(path);
        return relative.startsWith(QLatin1String("..")) ? path : relative;
    }
};

QPointer<HelpWindow>& theWindow()
{
    static QPointer<HelpWindow> window;
    return window;
}

bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("mailto") || scheme == QLatin1String("ftp");
}

}  // namespace

HelpWindow::HelpWindow()
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Hilfe"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Whole on the screen and clear of the main window's title and menu bar,
    // as every window of the program.
    ui::keepWithinScreen(this);
    // Esc closes it, as it closes the program's other windows.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    back_ = bar->addAction(QStringLiteral("◀ Zurück"));
    forward_ = bar->addAction(QStringLiteral("Vorwärts ▶"));
    QAction* home = bar->addAction(QStringLiteral("Startseite"));
    back_->setShortcut(QKeySequence::Back);
    forward_->setShortcut(QKeySequence::Forward);
    layout->addWidget(bar);

    auto* browser = new Browser(this);
    browser_ = browser;
    browser_->setObjectName(QStringLiteral("HelpBrowser"));
    // Links are followed here: pages in the browser, web addresses outside.
    browser_->setOpenLinks(false);
    browser_->setOpenExternalLinks(false);
    browser_->document()->setDocumentMargin(12);
    layout->addWidget(browser_);

    back_->setEnabled(false);
    forward_->setEnabled(false);
    connect(back_, &QAction::triggered, browser_, &QTextBrowser::backward);
    connect(forward_, &QAction::triggered, browser_, &QTextBrowser::forward);
    connect(home, &QAction::triggered, this, [this] { follow(QUrl::fromLocalFile(startPage_)); });
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpWindow::follow);
    connect(browser_, &QTextBrowser::sourceChanged, this, &HelpWindow::noteShown);
    connect(browser_, &QTextBrowser::historyChanged, this, [this] {
        // Back and forward may move within a page, which sourceChanged skips.
        noteShown(browser_->source());
    });
    resize(820, 700);
}

void HelpWindow::showTopic(const QString& helpFile, const QString& topic)
{
    const Target t = resolve(helpFile, topic);
    root_ = t.root;
    startPage_ = t.startPage;
    static_cast<Browser*>(browser_)->root = root_;
    QUrl url = QUrl::fromLocalFile(t.path());
    if (!t.anchor.isEmpty())
        url.setFragment(t.anchor);
    follow(url);
    QWidget* asking = QApplication::activeWindow();
    if (asking && asking != this)
        asker_ = asking;
    // Asked for from a modal window (F1 or its "Hilfe"), the help stands
    // above it as a modal window of its own: a window beside it could be
    // neither clicked, scrolled nor closed until the modal one closed.
    QWidget* modal = QApplication::activeModalWidget();
    const Qt::WindowModality modality = modal && modal != this ? Qt::ApplicationModal : Qt::NonModal;
    if (windowModality() != modality) {
        // Qt takes a new modality only while the window is hidden.
        hide();
        setWindowModality(modality);
    }
    // Asked for from a window that stays on top (a tool window), the help
    // stays on top too: else it opened under the window that asked.
    const bool onTop = asker_ && asker_->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) != onTop) {
        Qt::WindowFlags flags = windowFlags();
        flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
        if (isVisible() && windowHandle()) {
            // Told to the shown window in place: QWidget's own change hides
            // it and shows it again at once, which the window manager
            // (openbox) took for a window withdrawn: the help was gone.
            overrideWindowFlags(flags);
            windowHandle()->setFlags(flags);
        } else {
            setWindowFlags(flags);
        }
    }
    show();
    raise();
    ui::askKeyboard(this);
}

void HelpWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // After the help is gone from the screen, so that no other window takes the keyboard after it.
    const QPointer<QWidget> asker = asker_;
    if (event->isAccepted() && asker && asker->isVisible())
        QTimer::singleShot(0, asker, [asker] {
            if (asker && asker->isVisible())
                ui::askKeyboard(asker);
        });
}

void HelpWindow::follow(const QUrl& url)
{
    if (isWebAddress(url)) {
        ui::host().openDocument(url.toString());
        return;
    }
    const QUrl target = url.isRelative() ? browser_->source().resolved(url) : url;
    browser_->setSource(target);
    noteShown(target);
}

void HelpWindow::noteShown(const QUrl& url)
{
    if (!url.isLocalFile())
        return;
    const QString path = QDir::cleanPath(url.toLocalFile());
    const QString relative = QDir(root_).relativeFilePath(path);
    page_ = relative.startsWith(QLatin1String("..")) ? path : relative;
    anchor_ = url.fragment();
    // The page's title names the help already where it says "Hilfe".
    const QString title = browser_->documentTitle();
    if (title.isEmpty())
        setWindowTitle(QStringLiteral("Hilfe"));
    else if (title.contains(QLatin1String("Hilfe")))
        setWindowTitle(title);
    else
        setWindowTitle(QStringLiteral("Hilfe – ") + title);
}

bool HelpWindow::showsNotFound() const
{
    return browser_->property(kNotFoundProperty).toBool();
}

QString HelpWindow::plainText() const
{
    return browser_->toPlainText();
}

void showHelpWindow(const QString& helpFile, const QString& topic)
{
    QPointer<HelpWindow>& window = theWindow();
    if (!window)
        window = new HelpWindow;
    window->showTopic(helpFile, topic);
}

HelpWindow* helpWindow()
{
    return theWindow().data();
}

void closeHelpWindow()
{
    QPointer<HelpWindow>& window = theWindow();
    delete window.data();
    window = nullptr;
}

}  // namespace help
