#include "table/ColumnDialogs.h"

#include "document/ToolWindows.h"
#include "document/UserColumns.h"
#include "mainwindow/frmMDI.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/ui/UiHost.h"
#include "table/Tbl.h"

#include <QHeaderView>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace forms {

namespace {

const bool registered = doc::registerToolWindow(doc::ToolWindow::frmSpalteDel, []() -> QWidget* {
    return ::frmSpalteDel.loaded() ? ::frmSpalteDel.get() : nullptr;
});

QLabel* wrappedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

}  // namespace

frmSpalteApp::frmSpalteApp()
{
    setObjectName(QStringLiteral("frmSpalteApp"));
    setWindowTitle(QStringLiteral("Neue Spalte in der Tabelle anfügen"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(wrappedLabel(QStringLiteral("An die Tabelle der Einträge können Sie  rechts eine neue Spalte "
                                                  "anfügen. Bitte füllen Sie die nachfolgenden Eingabefelder aus."),
                                   this));
    layout->addWidget(new QLabel(QStringLiteral("Titel der neuen Spalte"), this));
    txtTitel = new QLineEdit(QStringLiteral("Titel"), this);
    txtTitel->setObjectName(QStringLiteral("txtTitel"));
    layout->addWidget(txtTitel);
    layout->addWidget(new QLabel(QStringLiteral("Breite der neuen Spalte (max. Anzahl der Zeichen)"), this));
    txtBreite = new QLineEdit(this);
    txtBreite->setObjectName(QStringLiteral("txtBreite"));
    layout->addWidget(txtBreite);
    layout->addWidget(new QLabel(QStringLiteral("Möchten Sie Text oder Zahlen in die neue Spalte schreiben?"), this));
    auto* options = new QHBoxLayout;
    optText = new QRadioButton(QStringLiteral("Text"), this);
    optText->setObjectName(QStringLiteral("optText"));
    optText->setToolTip(QStringLiteral("Die neue Spalte soll Text enthalten"));
    optInteger = new QRadioButton(QStringLiteral("Ganze Zahl"), this);
    optInteger->setObjectName(QStringLiteral("optInteger"));
    optInteger->setToolTip(QStringLiteral("Die neue Spalte soll Ganzzahlen enthalten"));
    optZahl = new QRadioButton(QStringLiteral("Kommazahl"), this);
    optZahl->setObjectName(QStringLiteral("optZahl"));
    optZahl->setToolTip(QStringLiteral("Die neue Spalte soll Kommazahlen enthalten"));
    options->addWidget(optText);
    options->addWidget(optInteger);
    options->addWidget(optZahl);
    layout->addLayout(options);
    auto* buttons = new QHBoxLayout;
    comOK = new QPushButton(QStringLiteral("neue Spalte anfügen"), this);
    comOK->setObjectName(QStringLiteral("comOK"));
    comBreak = new QPushButton(QStringLiteral("Abbrechen"), this);
    comBreak->setObjectName(QStringLiteral("comBreak"));
    buttons->addWidget(comOK);
    buttons->addWidget(comBreak);
    layout->addLayout(buttons);
    connect(comOK, &QPushButton::clicked, this, &frmSpalteApp::comOK_Click);
    connect(comBreak, &QPushButton::clicked, this, &frmSpalteApp::comBreak_Click);
}

void frmSpalteApp::Form_Load()
{
    ::frmMDI->SpalteAppfrm = true;
    ::frmMDI->AForm = true;
}

void frmSpalteApp::Form_Unload(int& /*Cancel*/)
{
    ::frmMDI->SpalteAppfrm = false;
    doc::Show_ToolWindows();
}

void frmSpalteApp::comOK_Click()
{
    vb::ignoreErrors([] { doc::Add_Spalte(); });
}

void frmSpalteApp::comBreak_Click()
{
    ::frmSpalteApp.unload();
}

frmSpalteDel::frmSpalteDel()
{
    setObjectName(QStringLiteral("frmSpalteDel"));
    setWindowTitle(QStringLiteral("Tabellenspalte entfernen"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);
    Label1 = wrappedLabel(QString(), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(Label1);
    auto* buttons = new QHBoxLayout;
    comRemove = new QPushButton(QStringLiteral("Entfernen"), this);
    comRemove->setObjectName(QStringLiteral("comRemove"));
    comRemove->setToolTip(QStringLiteral("Entfernt die markierte Spalte"));
    comBreak = new QPushButton(QStringLiteral("Abbrechen"), this);
    comBreak->setObjectName(QStringLiteral("comBreak"));
    buttons->addWidget(comRemove);
    buttons->addWidget(comBreak);
    layout->addLayout(buttons);
    connect(comRemove, &QPushButton::clicked, this, &frmSpalteDel::comRemove_Click);
    connect(comBreak, &QPushButton::clicked, this, &frmSpalteDel::comBreak_Click);
}

void frmSpalteDel::Form_Load()
{
    ::Tbl->ColSelected = -1;
    Label1->setText(QStringLiteral("Sie können eine Spalte rechts von der Spalte 'Typ' aus der Tabelle wieder "
                                   "entfernen. Mauszeiger auf die entsprechend Spaltenüberschrift setzen und linke "
                                   "Maustaste drücken."));
    ::frmMDI->SpalteDelfrm = true;
    ::frmMDI->AForm = true;
    move(1, 1);
    connect(::Tbl->DBGrid1->view()->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &frmSpalteDel::HeadClick);
}

void frmSpalteDel::HeadClick(int ColIndex)
{
    const QString caption = ::Tbl->DBGrid1->columnCaption(ColIndex);
    if (ColIndex < 12) {
        Label1->setText(caption
                        + QStringLiteral(":  Diese ausgewählte Spalte wird vom Programm benötigt.\n\nBitte wählen "
                                         "sie eine andere Spalte rechts von der Spalte 'Typ'."));
        return;
    }
    ::Tbl->ColSelected = ColIndex;
    comRemove->setEnabled(true);
    raise();
    Label1->setText(QStringLiteral("Wollen Sie die folgende Spalte entfernen?\n\n") + caption);
}

void frmSpalteDel::Form_Unload(int& /*Cancel*/)
{
    ::frmMDI->SpalteDelfrm = false;
    doc::Show_ToolWindows();
}

void frmSpalteDel::comRemove_Click()
{
    vb::ignoreErrors([] {
        if (::Tbl->ColSelected < 0)
            vb::MsgBox(QStringLiteral("Bitte wählen Sie eine Spalte rechts von der Spalte 'Typ' aus."),
                       ui::vbInformation, QStringLiteral("Spalte in der Tabelle löschen"));
        else
            doc::Delete_Spalte();
    });
}

void frmSpalteDel::comBreak_Click()
{
    ::frmSpalteDel.unload();
}

}  // namespace forms

namespace table {

void mnuSpaltInsert_Click()
{
    ::frmMDI->SpalteAppfrm = true;
    ::frmSpalteApp->show();
}

void mnuSpaltDelete_Click()
{
    if (::Tbl->DBGrid1->columnCount() >= 12) {
        QWidget* window = ::Tbl->parentWidget() ? ::Tbl->parentWidget() : ::Tbl.get();
        window->showMaximized();
        ::frmSpalteDel->show();
        return;
    }
    vb::MsgBox(QStringLiteral("Alle in der Spalte vorhandenen Spalten werden vom Programm benötigt.\n Es kann "
                              "keine Spalte gelöscht werden."),
               ui::vbInformation, QStringLiteral("Spalte in der Tabelle löschen"));
    ::frmMDI->mnuSpaltDelete->setEnabled(false);
}

}  // namespace table
