#include "mainwindow/HelpCommands.h"

#include "common/FileVersion.h"
#include "exchange/NotePad.h"
#include "exchange/NoteText.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/frmMDI.h"
#include "platform/help/Help.h"
#include "platform/runtime/App.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/UiHost.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTextEdit>

void Show_Hilfe(const QString& sPage)
{
    help::showPage(help::mainHelpFile(), sPage);
}

void Show_Einstellungen()
{
    // No owner window: the desktop's viewer stands on its own.
    const QString folder = vb::ProgramFolder();
    const QString manual = folder + QStringLiteral("/Velkor-Einstellungen.pdf");
    QString failure;
    if (!QFileInfo(folder).isDir())
        failure = QStringLiteral("Pfad wurde nicht gefunden");
    else if (!QFileInfo(manual).isFile())
        failure = QStringLiteral("Datei wurde nicht gefunden");
    else if (!ui::host().openDocument(manual))
        failure = QStringLiteral("Datei ist nicht Assizoiert");
    if (!failure.isEmpty())
        vb::MsgBox(failure, ui::vbOKOnly + ui::vbInformation, QStringLiteral("Fehler"));
}

namespace forms {

void frmMDI::keyPressEvent(QKeyEvent* event)
{
    // F1 where no window took it: the topic of the place under the mouse.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        ui::host().showHelp(vb::App::HelpFile(), QString::number(HelpContextID));
        return;
    }
    ui::Form<QMainWindow>::keyPressEvent(event);
}

}  // namespace forms

namespace mainwindow {

UpdateFiles runningUpdateFiles()
{
    // The updater and the tool beside the running program, never through
    // the search path.
    const QString own = QCoreApplication::applicationDirPath();
    return {own + QStringLiteral("/velupd"), QCoreApplication::applicationFilePath(),
            own + QStringLiteral("/tiklon"), help::mainHelpFile(),
            vb::ProgramFolder() + QStringLiteral("/Version.txt"), updatePageAddress()};
}

QString updatePageAddress()
{
    const QString host = vb::App::UpdateHost();
    return host.isEmpty() ? QString() : host + QStringLiteral("/Velkor/Neues.html");
}

namespace {

// The date and time of a file's last change in the locale's short format.
QString changedAt(const QString& path)
{
    const QFileInfo file(path);
    if (!file.exists())
        throw vb::VbError(vb::err::FileNotFound,
                          vb::errorText(vb::err::FileNotFound) + QStringLiteral(": ") + file.fileName());
    return QLocale().toString(file.lastModified(), QLocale::ShortFormat);
}

}  // namespace

void mnuUpdate_Click(const UpdateFiles& files)
{
    // 1. The updater, if it starts, does the rest.
    if (vb::ignoreErrors([&] { ui::host().startProcess(files.updater, {}, ui::vbNormalFocus); }))
        return;
    // 2.
    vb::MsgBox(QStringLiteral("Automatischer Updater 'Velupd.exe' nicht gefunden."), ui::vbInformation,
               QStringLiteral("Velkor-Update"));

    vb::Steps step(0);
    step.withTitle(QStringLiteral("Velkor-Update")).withText([](const vb::VbError& e) { return e.description(); });
    // 3. Lines 1 to 10; a line whose file fails is left out once reported.
    QStringList lines;
    lines << QStringLiteral("Sie arbeiten derzeit mit folgenden Versionen: ") << QString();
    if (!step([&] {
            lines << QStringLiteral("Velkor.exe: ") + vb::App::VersionText() + QStringLiteral("    erstellt am: ") +
                         changedAt(files.program);
        }))
        return;
    if (!step([&] {
            lines << QStringLiteral("TikLon.exe: ") + Get_FileVersion(files.tool).FileVersion +
                         QStringLiteral("  erstellt am: ") + changedAt(files.tool);
        }))
        return;
    if (!step([&] { lines << QStringLiteral("Velkor.hlp: -----    erstellt am: ") + changedAt(files.helpStart); }))
        return;
    const QString& address = files.page;
    lines << QString();
    if (address.isEmpty()) {
        // Without a configured host there is no page to name, to load
        // updates from or to open in a browser.
        lines << QStringLiteral("Für diese Installation ist keine Update-Webseite eingerichtet.");
    } else {
        lines << QStringLiteral("Bitte öffnen Sie am unteren Bildschirmrand die Webseite:")
              << QStringLiteral(" ") + address + QStringLiteral("#Update")
              << QStringLiteral("Vergleichen Sie Versionsnummern und Datum.")
              << QStringLiteral("Laden Sie gegebenfalls die neuesten Updates von dieser Internetseite.");
        // 4. The browser; when it does not start, line 11.
        bool browserStarted = false;
        vb::ignoreErrors([&] { browserStarted = ui::host().openDocument(address); });
        if (!browserStarted)
            lines << QString() << QStringLiteral("Hinweis: Velkor kann den Web-Browser nicht starten.")
                  << QStringLiteral("Bitte öffnen Sie die o.g. Webseite ggf. mit einem anderen Internet-Browser.");
    }
    // 5. A text window of its own over the upper half of the client area:
    // never one holding the user's text.
    if (!step([&] {
            forms::frmNotePad& window = exchange::arrNotePad(exchange::GetTextWindowSlot());
            window.show();
            QMdiArea* area = ::frmMDI->mdiArea;
            if (auto* frame = qobject_cast<QMdiSubWindow*>(window.parentWidget())) {
                ui::showInState(frame, ui::vbNormal);
                frame->setGeometry(0, 0, area->viewport()->width(), area->viewport()->height() / 2);
            }
            window.setWindowTitle(QStringLiteral("Info: Velkor-Update"));
            window.Text1->clear();
            window.Text1->setPlainText(lines.join(QLatin1Char('\n')));
        }))
        return;
    // A text window is open: its commands ("Schliessen", "Speichern", ...) are too.
    vb::ignoreErrors([] { Enable_TextMenus(); });
    // 6. Version.txt, through a temporary file.
    step([&] { vb::writeTextLines(files.report, lines); });
}

}  // namespace mainwindow
