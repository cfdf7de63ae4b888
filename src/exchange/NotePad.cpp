#include "exchange/NotePad.h"

#include "mainwindow/MenuStates.h"
#include "mainwindow/frmMDI.h"
#include "platform/ui/MdiChild.h"

#include <QMap>
#include <QPointer>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace forms {

frmNotePad::frmNotePad()
{
    setObjectName(QStringLiteral("frmNotePad"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Text1 = new QTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setAcceptRichText(false);
    layout->addWidget(Text1);
}

frmNotePad::~frmNotePad()
{
    ui::releaseMdiFrame(this);
}

}  // namespace forms

namespace exchange {

namespace {

QMap<int, QPointer<forms::frmNotePad>>& windows()
{
    static QMap<int, QPointer<forms::frmNotePad>> list;
    return list;
}

}  // namespace

forms::frmNotePad& arrNotePad(int index)
{
    QPointer<forms::frmNotePad>& slot = windows()[index];
    if (!slot) {
        slot = new forms::frmNotePad;
        ui::addMdiChild(::frmMDI->mdiArea, slot.data());
    }
    return *slot;
}

QList<forms::frmNotePad*> textWindows()
{
    QList<forms::frmNotePad*> open;
    for (const QPointer<forms::frmNotePad>& window : std::as_const(windows())) {
        if (window)
            open << window.data();
    }
    return open;
}

int textWindowCount()
{
    return int(textWindows().size());
}

bool Set_TextMenus()
{
    forms::frmMDI& m = *::frmMDI;
    const int count = textWindowCount();
    bTextWindow = count;
    if (count < 1) {
        bTextWindow = 0;
        for (ui::MenuItem* item : {m.mnuFClose, m.mnuFSave, m.mnuFSaveAs, m.mnuSavePic, m.mnuMalprg, m.mnuPrintTxt,
                                   m.mnuEdit, m.mnuSearch, m.mnuEOptions})
            item->setEnabled(false);
        m.mnuRecentFile(1)->setChecked(false);
    }
    if (!m.Karte) {
        mainwindow::Set_MapMenus(false);
        mainwindow::Set_FlaecheMenus(false);
        mainwindow::Set_LinieMenus(false);
        // The colour and line-width windows close here once they exist.
        if (count < 1) {
            m.mnuWindow->setEnabled(false);
            return false;
        }
    }
    return true;
}

void Edit_Copy() {}

void FindInTextWindow(const QString& sText)
{
    if (bTextWindow < 1 || sText.isEmpty())
        return;
    // Only a window that is open: looking must not open an empty one.
    const QPointer<forms::frmNotePad> window = windows().value(bTextWindow);
    if (!window)
        return;
    QTextEdit* box = window->Text1;
    const qsizetype at = box->toPlainText().indexOf(sText);
    if (at < 0)
        return;
    QTextCursor cursor(box->document());
    cursor.setPosition(int(at + sText.size() - 1));
    cursor.setPosition(int(at + sText.size()), QTextCursor::KeepAnchor);
    cursor.insertText(QStringLiteral(" "));
}

}  // namespace exchange
