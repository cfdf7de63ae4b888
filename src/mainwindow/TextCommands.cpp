#include "mainwindow/TextCommands.h"

#include "document/EntryDatabase.h"
#include "entries/DeleteEntry.h"
#include "exchange/DataLinks.h"
#include "exchange/NotePad.h"
#include "exchange/NoteText.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "printing/Printer.h"
#include "platform/gdi/Surface.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/UiHost.h"

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTextCursor>
#include <QTextEdit>

#include <functional>

namespace mainwindow {

namespace {

QWidget* activeChild()
{
    QMdiSubWindow* frame = ::frmMDI->mdiArea->activeSubWindow();
    return frame ? frame->widget() : nullptr;
}

}  // namespace

void mnuFSaveAs_Click()
{
    try {
        // The text window in front, else the one the user worked in last
        // (the map window may be in front); without one there is nothing to save.
        auto* window = dynamic_cast<forms::frmNotePad*>(activeChild());
        if (!window)
            window = exchange::currentNotePad();
        if (!window)
            return;
        if (window->Text1->toPlainText().isEmpty())
            return;
        QString proposal;
        QString folder;
        if (::frmMDI->Karte) {
            proposal = doc::Get_MdbName();
            proposal = proposal.left(proposal.size() - 3) + QStringLiteral("txt");
            if (proposal.startsWith(QLatin1String("OhneName")))
                proposal = QStringLiteral("Untitled.txt");
        } else {
            // Without a map there is no database to name the file after:
            // the window's own file, else a name in the user's home folder,
            // never the program folder beside the program's own files.
            proposal = window->FileName.isEmpty() ? QStringLiteral("Untitled.txt") : window->FileName;
            if (window->FileName.isEmpty())
                folder = QDir::homePath() + QLatin1Char('/');
        }
        QString path = exchange::Set_FileDialog(proposal, folder);
        if (path.isEmpty())
            return;
        if (exchange::Save_Quelldatei(window, path))
            Add_RecentFile(path);
    } catch (const vb::VbError& error) {
        vb::MsgBox(vb::LoadResString(10) + QLatin1Char(' ') + QString::number(error.number()) + QLatin1Char('\r') +
                       error.description() + QStringLiteral(" Menue Save As..."),
                   ui::vbOKCancel + ui::vbInformation, vb::LoadResString(87) + QStringLiteral(" 134"));
    }
}

void mnuPrintTxt_Click()
{
    // A failure is reported and the next step runs; cancelling the printer
    // dialog ends the command quietly.
    bool ended = false;
    const auto step = [&ended](const std::function<void()>& body) {
        if (ended)
            return;
        try {
            body();
        } catch (const vb::VbError& e) {
            if (e.number() == vb::err::DialogCancel) {
                ended = true;
                return;
            }
            vb::MsgBox(vb::LoadResString(10) + vb::Str(e.number()) + QLatin1Char('\r') + e.description(),
                       ui::vbExclamation, QStringLiteral("Problem - Karte drucken"));
        }
    };
    ui::PrintRequest request;
    request.flags = 264;  // a device context, no page numbers
    QString text;
    // Only an open text window is printed; none is made for it.
    forms::frmNotePad* window = exchange::currentNotePad();
    if (!window)
        return;
    step([&] {
        // A selection only presets the dialog's choice: the whole text is printed.
        const bool selection = window->Text1->textCursor().hasSelection();
        request.flags += selection ? 1 : 0;
        request.allPages = !selection;
        text = window->Text1->toPlainText();
    });
    // A PDF is offered in the map's folder, not among the program's files.
    step([&request] { printing::offerPdfFile(QStringLiteral("Text"), request, {}); });
    step([&] { ui::host().printDialog(request); });
    if (ended)
        return;
    step([&] {
        gdi::Surface& page = ::Printer.surface();
        const QStringList lines = (QStringList() << QString()) + text.split(QLatin1Char('\n'));
        for (const QString& line : lines) {
            // A line that would pass the page's foot starts the next page.
            if (page.CurrentY() > 0 && page.CurrentY() + page.TextHeight(QStringLiteral("X")) > page.ScaleHeight()) {
                ::Printer.NewPage();
                page.setCurrentX(0);
                page.setCurrentY(0);
            }
            page.Print(line);
        }
    });
    step([] { ::Printer.EndDoc(); });
}

void mnuEDelete_Click()
{
    vb::ignoreErrors([] {
        QWidget* child = activeChild();
        if (child && ::Map.loaded() && child == ::Map.get()) {
            entries::Delete_Eintrag();
        } else if (auto* window = dynamic_cast<forms::frmNotePad*>(child)) {
            QTextCursor cursor = window->Text1->textCursor();
            cursor.removeSelectedText();
            window->Text1->setTextCursor(cursor);
        }
    });
}

void connectTextCommands(forms::frmMDI& m)
{
    const auto on = [](ui::MenuItem* item, void (*command)()) {
        item->setCommand([command] { vb::ignoreErrors(command); });
    };
    on(m.mnuFNew, [] { exchange::NewTextWindow(); });
    on(m.mnuFOpen, [] { exchange::Open_Quelldatei(); });
    on(m.mnuFClose, [] {
        if (forms::frmNotePad* window = exchange::currentNotePad())
            window->close();
    });
    // "&Speichern" asks for the name as well.
    m.mnuFSave->setCommand([] { mnuFSaveAs_Click(); });
    m.mnuFSaveAs->setCommand([] { mnuFSaveAs_Click(); });
    on(m.mnuECut, [] { exchange::Edit_Cut(); });
    on(m.mnuECopy, [] { exchange::Edit_Copy(); });
    on(m.mnuEPaste, [] { exchange::Edit_Paste(); });
    on(m.mnuEDelete, [] { mnuEDelete_Click(); });
    on(m.mnuPrintTxt, [] { mnuPrintTxt_Click(); });
    on(m.mnuFind, [] {
        if (forms::frmNotePad* window = exchange::currentNotePad())
            window->Suchstart = 1;
        exchange::Find_Text();
    });
    on(m.mnuFindNext, [] { exchange::Find_Text(); });
    // The recent text files, also those the list adds later: each keeps its
    // real path in its data.
    QObject::connect(m.mnuFile->subMenu(), &QMenu::triggered, &m, [](QAction* action) {
        auto* item = qobject_cast<ui::MenuItem*>(action);
        if (!item || item->Name() != QLatin1String("mnuRecentFile"))
            return;
        const QString path = item->data().toString();
        if (!path.isEmpty())
            vb::ignoreErrors([&] { exchange::Load_TextFile(path); });
    });
}

}  // namespace mainwindow
