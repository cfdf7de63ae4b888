#include "platform/ui/QtUiHost.h"
#include "platform/ui/PrinterSetup.h"

#include "platform/help/HelpWindow.h"

#include "platform/runtime/Screen.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/MenuPlace.h"

#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QDialogButtonBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <algorithm>

#include <sys/syscall.h>
#include <unistd.h>

namespace ui {

namespace {
QWidget* dialogParent()
{
    return raisingWindow();
}

// A box shown while a tool window kept on top is open (the GPS window, the
// scale window) would open behind it, out of the user's sight, when its
// parent is the main window: it stays on top as well.
void keepAboveTopmost(QWidget& dialog)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &dialog && w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
            dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
            return;
        }
}

// F1 in a common dialog is F1 in the window it was opened from: that
// window's help page (the dialogs have none of their own).
class HelpOfRaiser : public QObject {
public:
    HelpOfRaiser(QWidget* dialog, QWidget* raiser) : QObject(dialog), raiser_(raiser) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !raiser_)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F1 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        (void)watched;
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QCoreApplication::sendEvent(raiser_->window(), &f1);
        return true;
    }

private:
    QPointer<QWidget> raiser_;
};

// The common dialogs (colours, fonts, files, printing) as the program's own
// windows: above a window kept on top, whole on the screen and clear of the
// main window's title and menu bar, F1 as in the window that opened them.
void likeOwnWindow(QDialog& dialog)
{
    keepAboveTopmost(dialog);
    keepWithinScreen(&dialog);
    if (QWidget* raiser = dialogParent()) {
        auto* help = new HelpOfRaiser(&dialog, raiser);
        // On the dialog and every control in it: the key goes to the focus.
        dialog.installEventFilter(help);
        for (QWidget* child : dialog.findChildren<QWidget*>())
            child->installEventFilter(help);
    }
}

QString titleOr(const QString& title)
{
    return title.isEmpty() ? appTitle() : title;
}

// A box as wide as a short question cuts its title in the frame to
// "Karte… ntrag": the box is widened until the title fits beside the
// frame's icon and buttons (as window managers draw it, in bold).
void fitTitle(QMessageBox& box, QLabel& label, int most)
{
    constexpr int kFrameButtons = 120;
    QFont bold = box.font();
    bold.setBold(true);
    const int needed = QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + kFrameButtons;
    const int width = box.sizeHint().width();
    if (width < needed)
        label.setMinimumWidth(std::min(label.minimumWidth() + needed - width, std::max(0, most)));
}

// A message box wraps a line wider than half the screen (at most 500
// pixels), which breaks paths and the lines of reports. Its text keeps its
// own lines up to the width the box may take on the screen.
void fitLongLines(QMessageBox& box)
{
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label)
        return;
    const QFontMetrics metrics(label->font());
    int widest = 0;
    for (const QString& line : label->text().split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->availableGeometry().width() : 1024;
    // The box's own upper bound, less room for its icon and margins.
    const int most = (screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000)) - 120;
    label->setMinimumWidth(std::min(widest + 4, std::max(0, most)));
    fitTitle(box, *label, most);
}

// Lines with a tab are shown as rows of a table, so that the parts after
// the tab line up in a column whatever the font; the original relied on
// the system font's tab stops. Other texts stay plain.
void alignTabbedLines(QMessageBox& box, const QString& text)
{
    if (!text.contains(QLatin1Char('\t')))
        return;
    const auto cell = [](const QString& part) {
        return QStringLiteral("<td style=\"white-space:pre\">") + part.toHtmlEscaped() + QStringLiteral("</td>");
    };
    QString html;
    bool inTable = false;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.contains(QLatin1Char('\t'))) {
            if (!inTable)
                html += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\">");
            inTable = true;
            html += QStringLiteral("<tr>");
            for (const QString& part : line.split(QLatin1Char('\t')))
                html += cell(part);
            html += QStringLiteral("</tr>");
            continue;
        }
        if (inTable)
            html += QStringLiteral("</table>");
        inTable = false;
        html += QStringLiteral("<span style=\"white-space:pre-wrap\">") + line.toHtmlEscaped() + QStringLiteral("</span>");
        if (i + 1 < lines.size() && !lines[i + 1].contains(QLatin1Char('\t')))
            html += QStringLiteral("<br>");
    }
    if (inTable)
        html += QStringLiteral("</table>");
    box.setTextFormat(Qt::RichText);
    box.setText(html);
}

[[noreturn]] void raiseCancel()
{
    throw vb::VbError(vb::err::DialogCancel, QStringLiteral("Abbrechen wurde gewählt."));
}

QColor toQColor(std::uint32_t c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

std::uint32_t fromQColor(const QColor& c)
{
    return std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8) | (std::uint32_t(c.blue()) << 16);
}
}  // namespace

int QtUiHost::messageBox(const MessageRequest& request)
{
    QMessageBox box(dialogParent());
    keepAboveTopmost(box);
    box.setWindowTitle(titleOr(request.title));
    box.setText(normalizeLineBreaks(request.prompt));
    switch (request.style & 0x70) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    const QVector<int> answers = buttonsOf(request.style);
    const int defaultAnswer = defaultAnswerOf(request.style);
    const int escapeAnswer = escapeAnswerOf(request);
    QHash<QAbstractButton*, int> codes;
    for (int answer : answers) {
        QMessageBox::ButtonRole role = QMessageBox::AcceptRole;
        if (answer == vbCancel || answer == vbNo || answer == vbAbort)
            role = QMessageBox::RejectRole;
        QPushButton* b = box.addButton(buttonCaption(answer), role);
        codes.insert(b, answer);
        if (answer == defaultAnswer)
            box.setDefaultButton(b);
        if (answer == escapeAnswer)
            box.setEscapeButton(b);
    }
    if (!answers.contains(escapeAnswer)) {
        // Esc and the close box answer what no button offers: a hidden button stands for them.
        QPushButton* escape = box.addButton(buttonCaption(escapeAnswer), QMessageBox::RejectRole);
        escape->hide();
        codes.insert(escape, escapeAnswer);
        box.setEscapeButton(escape);
    }
    fitLongLines(box);
    alignTabbedLines(box, normalizeLineBreaks(request.prompt));
    if (request.style & vbMsgBoxHelpButton) {
        // The help button shows the page and leaves the box open, as the original did.
        QPushButton* help = box.addButton(QStringLiteral("Hilfe"), QMessageBox::HelpRole);
        help->disconnect();
        const QString file = request.helpFile;
        const QString topic = QString::number(request.helpContext);
        QObject::connect(help, &QPushButton::clicked, [this, file, topic] { showHelp(file, topic); });
    }
    box.exec();
    return codes.value(box.clickedButton(), escapeAnswer);
}

QString QtUiHost::inputBox(const InputRequest& request)
{
    QInputDialog dialog(dialogParent());
    keepAboveTopmost(dialog);
    dialog.setWindowTitle(titleOr(request.title));
    dialog.setLabelText(normalizeLineBreaks(request.prompt));
    dialog.setTextValue(request.defaultText);
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

namespace {

// A save dialog that refuses a file at once (the refusal shown, the dialog
// stays for another choice), before its own question to replace it.
class RefusingFileDialog : public QFileDialog {
public:
    RefusingFileDialog(QWidget* parent, const QString& title, QtUiHost& host, const FileDialogRequest& request)
        : QFileDialog(parent, title), host_(host), request_(request)
    {
    }

    void accept() override
    {
        if (request_.refusal && acceptMode() == AcceptSave && !refused(host_, request_.refusal,
                                                                       selectedFiles().value(0), request_.title))
            return;
        QFileDialog::accept();
    }

    // Shows the refusal of path, if any; true when path may be taken.
    static bool refused(QtUiHost& host, const FileRefusal& refusal, const QString& path, const QString& title)
    {
        const QString why = path.isEmpty() ? QString() : refusal(path);
        if (why.isEmpty())
            return true;
        host.messageBox({why, vbExclamation, title, {}, 0});
        return false;
    }

private:
    QtUiHost& host_;
    const FileDialogRequest& request_;
};

}  // namespace

FileDialogResult QtUiHost::fileDialog(const FileDialogRequest& request)
{
    const FocusReturn focusReturn;
    RefusingFileDialog dialog(dialogParent(), request.title, *this, request);
    likeOwnWindow(dialog);
    dialog.setAcceptMode(request.mode == FileDialogRequest::Save ? QFileDialog::AcceptSave
                                                                  : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.mode == FileDialogRequest::Save ? QFileDialog::AnyFile
                                                                : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    const QStringList filters = qtNameFilters(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        const int index = qBound(1, request.filterIndex, int(filters.size())) - 1;
        dialog.selectNameFilter(filters[index]);
    }
    if (!request.defaultExt.isEmpty())
        dialog.setDefaultSuffix(request.defaultExt);
    QString dir = request.initDir;
    if (dir.isEmpty() && !request.fileName.isEmpty())
        dir = QFileInfo(request.fileName).absolutePath();
    if (!dir.isEmpty())
        dialog.setDirectory(dir);
    if (!request.fileName.isEmpty())
        dialog.selectFile(QFileInfo(request.fileName).fileName());

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        if (request.cancelError)
            raiseCancel();
        return {};
    }
    FileDialogResult result;
    result.fileName = dialog.selectedFiles().first();
    if (result.fileName.contains(QChar(0)))
        throw vb::VbError(vb::err::DialogInvalidName, QStringLiteral("Ungültiger Dateiname."));
    result.fileTitle = QFileInfo(result.fileName).fileName();
    result.filterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    if (result.filterIndex < 1)
        result.filterIndex = 1;
    return result;
}

bool QtUiHost::colorDialog(ColorRequest& request)
{
    for (int i = 0; i < request.customColors.size() && i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, toQColor(request.customColors[i]));
    const FocusReturn focusReturn;
    QColorDialog dialog(toQColor(request.color), dialogParent());
    likeOwnWindow(dialog);
    const QColor chosen = dialog.exec() == QDialog::Accepted ? dialog.selectedColor() : QColor();
    for (int i = 0; i < request.customColors.size() && i < QColorDialog::customCount(); ++i)
        request.customColors[i] = fromQColor(QColorDialog::customColor(i));
    if (!chosen.isValid()) {
        if (request.cancelError)
            raiseCancel();
        return false;
    }
    request.color = fromQColor(chosen);
    return true;
}

bool QtUiHost::fontDialog(FontRequest& request)
{
    QFont initial(request.name);
    initial.setPointSizeF(request.size > 0 ? request.size : 8.25);
    initial.setBold(request.bold);
    initial.setItalic(request.italic);
    initial.setUnderline(request.underline);
    initial.setStrikeOut(request.strikethru);
    const FocusReturn focusReturn;
    QFontDialog dialog(initial, dialogParent());
    likeOwnWindow(dialog);
    const bool ok = dialog.exec() == QDialog::Accepted;
    const QFont chosen = dialog.selectedFont();
    if (!ok) {
        if (request.cancelError)
            raiseCancel();
        return false;
    }
    request.name = chosen.family();
    request.size = chosen.pointSizeF();
    request.bold = chosen.bold();
    request.italic = chosen.italic();
    request.underline = chosen.underline();
    request.strikethru = chosen.strikeOut();
    return true;
}

bool QtUiHost::printDialog(PrintRequest& request)
{
    // The program's printer when it has one, so the choice stays with it.
    QPrinter own;
    QPrinter& printer = ui::programPrinter() ? *ui::programPrinter() : own;
    const FocusReturn focusReturn;
    QPrintDialog dialog(&printer, dialogParent());
    likeOwnWindow(dialog);
    dialog.setMinMax(request.minPage, request.maxPage);
    dialog.setFromTo(request.fromPage, request.toPage);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    // A refused output file is said before Qt's own checks ask to replace
    // it: its print button goes through the refusal first.
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    if (request.refusal && buttons
        && QObject::disconnect(buttons, SIGNAL(accepted()), &dialog, SLOT(_q_checkFields()))) {
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
            auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
            if (file && file->isEnabled()
                && !RefusingFileDialog::refused(*this, request.refusal, file->text(), request.title)) {
                file->setFocus();
                return;
            }
            QMetaObject::invokeMethod(&dialog, "_q_checkFields");
        });
    }
    if (dialog.exec() != QDialog::Accepted) {
        if (request.cancelError)
            raiseCancel();
        return false;
    }
    request.allPages = dialog.printRange() != QAbstractPrintDialog::PageRange;
    request.fromPage = dialog.fromPage();
    request.toPage = dialog.toPage();
    request.copies = printer.copyCount();
    return true;
}

std::int64_t QtUiHost::startProcess(const QString& program, const QStringList& arguments, int)
{
    QString exe = program;
    if (!QFileInfo(exe).isAbsolute() && !exe.contains(QLatin1Char('/')))
        exe = QStandardPaths::findExecutable(program);
    if (exe.isEmpty() || !QFileInfo(exe).isExecutable())
        throw vb::VbError(vb::err::FileNotFound, QStringLiteral("Datei nicht gefunden: ") + program);
    qint64 pid = 0;
    if (!QProcess::startDetached(exe, arguments, QString(), &pid))
        throw vb::VbError(vb::err::FileNotFound, QStringLiteral("Datei nicht gefunden: ") + program);
    return pid;
}

namespace {

// Runs `ended` once no modal window of this program is up: a reload the
// process end asks for must not slip in under a dialog the user is in.
// The window in the way is watched: once it hides or goes, the check runs
// again (another may have come up under it). Nothing polls.
void runWhenNoModal(const std::function<void()>& ended)
{
    QWidget* inTheWay = QApplication::activePopupWidget();
    if (!inTheWay)
        inTheWay = QApplication::activeModalWidget();
    if (!inTheWay) {
        ended();
        return;
    }
    struct Gone : QObject {
        std::function<void()> ended;
        bool fired = false;
        void again()
        {
            if (fired)
                return;
            fired = true;
            QTimer::singleShot(0, qApp, [e = ended] { runWhenNoModal(e); });
            deleteLater();
        }
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Hide)
                again();
            return false;
        }
    };
    auto* watch = new Gone;
    watch->ended = ended;
    inTheWay->installEventFilter(watch);
    QObject::connect(inTheWay, &QObject::destroyed, watch, [watch] { watch->again(); });
}

}  // namespace

std::int64_t QtUiHost::startWatchedProcess(const QString& program, const QStringList& arguments, int windowStyle,
                                           std::function<void()> ended)
{
    const std::int64_t pid = startProcess(program, arguments, windowStyle);
    if (!ended)
        return pid;
    int fd = -1;
#ifdef SYS_pidfd_open
    fd = int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
#endif
    if (fd < 0) {
        // Already gone, or a system that cannot watch it: told at once.
        QTimer::singleShot(0, qApp, [ended] { runWhenNoModal(ended); });
        return pid;
    }
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier, fd, ended] {
        notifier->setEnabled(false);
        ::close(fd);
        notifier->deleteLater();
        runWhenNoModal(ended);
    });
    return pid;
}

bool QtUiHost::openDocument(const QString& pathOrUrl)
{
    const QUrl url = pathOrUrl.contains(QStringLiteral("://")) ? QUrl(pathOrUrl)
                                                               : QUrl::fromLocalFile(pathOrUrl);
#if defined(Q_OS_LINUX)
    // Without the desktop's launcher no program takes the file: refused as
    // such (the caller says so), not left to Qt's warning on the terminal.
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
        return false;
#endif
    return QDesktopServices::openUrl(url);
}

void QtUiHost::showHelp(const QString& helpFile, const QString& topic)
{
    help::showHelpWindow(helpFile, topic);
}

namespace {

// A pop-up that only the left button may choose from: the right button's
// release chooses nothing (Qt lets both buttons choose on Linux).
class LeftButtonOnly : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        return event->type() == QEvent::MouseButtonRelease
               && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
    }
};

// The menus of a pop-up: the root's submenu and every submenu below it.
void collectMenus(const MenuItem* item, QList<QMenu*>& out)
{
    if (!item->subMenu())
        return;
    out.append(item->subMenu());
    for (const MenuItem* child : item->items())
        collectMenus(child, out);
}

}  // namespace

MenuItem* QtUiHost::popupMenu(const PopupRequest& request)
{
    MenuItem* root = request.menu;
    QMenu* menu = root ? root->subMenu() : nullptr;
    if (!menu)
        return nullptr;
    // The bold default and the free root hold only while the menu is up.
    QAction* const oldDefault = menu->defaultAction();
    menu->setDefaultAction(request.defaultItem);
    root->setPoppedUp(true);
    LeftButtonOnly leftOnly;
    QList<QMenu*> menus;
    if (!(request.flags & vbPopupMenuRightButton)) {
        collectMenus(root, menus);
        for (QMenu* m : std::as_const(menus))
            m->installEventFilter(&leftOnly);
    }
    // The chosen item's handlers run inside, before it returns.
    QAction* chosen = execMenuAt(menu, request.at);
    for (QMenu* m : std::as_const(menus))
        m->removeEventFilter(&leftOnly);
    root->setPoppedUp(false);
    menu->setDefaultAction(oldDefault);
    return qobject_cast<MenuItem*>(chosen);
}

}  // namespace ui
