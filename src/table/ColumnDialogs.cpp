/*
 * Builds the small windows that add, remove and hide columns of the entry table, the stand-by
 * window shown in place of the table, and a list of text entries, and supplies the column menu's
 * handlers. A menu handler shows a dialog without waiting for it, so the user can go on clicking
 * the grid's headers. The remove dialog keeps its choice in ColSelected of the table window, which
 * must be set by a header click before the removal is started. The changes to the columns
 * themselves are made in the document module, called here with errors ignored. The stand-by window
 * works the other way round: a click on it brings the table back and unloads the window.
 */
#include "table/ColumnDialogs.h"

#include "document/CurrentRow.h"
#include "document/EntryDatabase.h"
#include "document/ToolWindows.h"
#include "document/UserColumns.h"
#include "mainwindow/WindowArrangement.h"
#include "mainwindow/frmMDI.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/ui/EditableCombo.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/MdiChild.h"
#include "platform/ui/UiHost.h"
#include "platform/ui/WindowKeyboard.h"
#include "table/Tbl.h"

#include <QHeaderView>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QMdiSubWindow>
#include <QVBoxLayout>

namespace forms {

namespace {

// The constant exists for its initialiser: the call enters the dialog in the tool window registry
// during static initialisation. The function answers null while the dialog is not loaded, so
// asking for it does not have to touch an unloaded form.
const bool columnDialogsRegistered = doc::registerToolWindow(doc::ToolWindow::frmSpalteDel, []() -> QWidget* {
    return ::frmSpalteDel.loaded() ? ::frmSpalteDel.get() : nullptr;
});
const bool registeredHide = doc::registerToolWindow(doc::ToolWindow::frmSpltHide, []() -> QWidget* {
    return ::frmSpltHide.loaded() ? ::frmSpltHide.get() : nullptr;
});
const bool registeredApp = doc::registerToolWindow(doc::ToolWindow::frmSpalteApp, []() -> QWidget* {
    return ::frmSpalteApp.loaded() ? ::frmSpalteApp.get() : nullptr;
});

// The table window as a whole (its frame in the main window).
QWidget* tableWindow()
{
    // Without a frame around it the table form itself is returned, so callers can change the
    // window state in both cases.
    return ::Tbl->parentWidget() ? ::Tbl->parentWidget() : ::Tbl.get();
}

// Word wrap lets the long instructions break over several lines instead of forcing the dialog to
// the width of the whole text.
QLabel* wrappedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

}  // namespace

frmSpalteApp::frmSpalteApp()
{
    ui::giveHelpTopic(this, 52);
    setObjectName(QStringLiteral("frmSpalteApp"));
    setWindowTitle(QStringLiteral("Neue Spalte in der Tabelle anfügen"));
    // Above all other windows, where the window system puts it.
    setWindowFlag(Qt::WindowStaysOnTopHint);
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
    // A layout made without a parent belongs to nobody until addLayout below hands it to the outer
    // one. The radio buttons have the dialog as their parent, not the layout; sharing that parent
    // makes them exclude each other. None is checked here, so the dialog opens without a chosen
    // column type.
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
    ::frmMDI->AForm = true;
}

// Cancel is left untouched, so this handler does not hold up the closing.
void frmSpalteApp::Form_Unload(int& /*Cancel*/)
{
    doc::Show_ToolWindows();
}

void frmSpalteApp::comOK_Click()
{
    // Add_Spalte takes no arguments and reports nothing back here. The handler does not unload the
    // dialog itself, and an error ends the call silently.
    vb::ignoreErrors([] { doc::Add_Spalte(); });
}

void frmSpalteApp::comBreak_Click()
{
    ::frmSpalteApp.unload();
}

frmSpalteDel::frmSpalteDel()
{
    ui::giveHelpTopic(this, 52);
    setObjectName(QStringLiteral("frmSpalteDel"));
    setWindowTitle(QStringLiteral("Tabellenspalte entfernen"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // Narrow as it is, its title bar shows the caption whole.
    ui::keepTitleWhole(this);
    auto* layout = new QVBoxLayout(this);
    // Created empty: Form_Load puts in the instruction and HeadClick replaces it after each header
    // click.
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

// Resets what an earlier use may have left behind: with ColSelected at -1, "Entfernen" asks for a
// column instead of removing the one chosen last time. The label is set here and not in the
// constructor because HeadClick overwrites it.
void frmSpalteDel::Form_Load()
{
    ::Tbl->ColSelected = -1;
    Label1->setText(QStringLiteral("Sie können eine Spalte rechts von der Spalte 'Typ' aus der Tabelle wieder "
                                   "entfernen. Mauszeiger auf die entsprechend Spaltenüberschrift setzen und linke "
                                   "Maustaste drücken."));
    ::frmMDI->AForm = true;
    move(1, 1);
}

// Columns 0 to 11 are the standard ones and are refused. A click on column 11 only changes the
// label, while a click on column 12, the first user column, stores 12 in ColSelected and asks for
// confirmation. Nothing is removed until comRemove is clicked.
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
    // The click on the header went to the table window, so the dialog is brought back to the front
    // with its question.
    raise();
    Label1->setText(QStringLiteral("Wollen Sie die folgende Spalte entfernen?\n\n") + caption);
}

void frmSpalteDel::Form_Unload(int& /*Cancel*/)
{
    doc::Show_ToolWindows();
}

void frmSpalteDel::comRemove_Click()
{
    vb::ignoreErrors([] {
        // Column numbers start at 0, so a negative value means that no header has been chosen.
        // Delete_Spalte gets no argument; the choice stands in the table window's ColSelected.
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

// Needs neither a stored choice nor a confirmation, unlike the remove dialog: its only button
// closes it.
frmSpltHide::frmSpltHide()
{
    ui::giveHelpTopic(this, 52);
    setObjectName(QStringLiteral("frmSpltHide"));
    setWindowTitle(QStringLiteral("Tabellenspalte verbergen"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // Narrow as it is, its title bar shows the caption whole.
    ui::keepTitleWhole(this);
    auto* layout = new QVBoxLayout(this);
    Label1 = wrappedLabel(QStringLiteral("Mauszeiger auf eine Spaltenüberschrift der Tabelle setzen und linke "
                                         "Maustaste drücken. Die entsprechende Spalte wird nicht mehr angezeigt."),
                          this);
    Label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(Label1);
    cmdFertig = new QPushButton(QStringLiteral("Fertig"), this);
    cmdFertig->setObjectName(QStringLiteral("cmdFertig"));
    layout->addWidget(cmdFertig);
    connect(cmdFertig, &QPushButton::clicked, this, &frmSpltHide::cmdFertig_Click);
}

void frmSpltHide::Form_Load()
{
    ::frmMDI->AForm = true;
    move(1, 1);
}

void frmSpltHide::Form_Unload(int& /*Cancel*/)
{
    doc::Show_ToolWindows();
}

void frmSpltHide::cmdFertig_Click()
{
    ::frmSpltHide.unload();
}

frmTblSymb::frmTblSymb()
{
    setObjectName(QStringLiteral("frmTblSymb"));
    setWindowTitle(QStringLiteral("Tabelle der Einträge"));
    setWindowIcon(QIcon::fromTheme(QStringLiteral("x-office-spreadsheet")));
    setFocusPolicy(Qt::ClickFocus);
    // The main window must exist by now, as its MDI area takes this widget in. The returned frame
    // is a widget of its own around this one, so clicks on its title bar do not arrive here and
    // need the event filter.
    QMdiSubWindow* frame = ui::addMdiChild(::frmMDI->mdiArea, this);
    // Only the user's click on the window counts as its taking the focus:
    // the window system activating it as it appears must not show the table.
    frame->installEventFilter(this);
    // The integer division gives a width of 200; the height is the frame's minimum plus 40.
    frame->resize(3000 / 15, frame->minimumSizeHint().height() + 40);
}

frmTblSymb::~frmTblSymb()
{
    ui::releaseMdiFrame(this);
}

void frmTblSymb::placeAtBottom()
{
    // Its bottom edge on the bottom edge of the main window's window area.
    vb::ignoreErrors([this] {
        // Top is the area's inner height less the window's own: 9000 and 1200 give 7800. If a size
        // cannot be had, the window stays where it is.
        ui::setFormTop(this, ui::innerHeightTwips(::frmMDI->mdiArea) - ui::formHeight(this));
    });
}

void frmTblSymb::Form_Load()
{
    placeAtBottom();
}

// Each step ignores its own errors, so a table that cannot be restored does not keep the later
// steps from running. The unload comes last because it takes away the very window this method
// belongs to; nothing that uses the object may follow it.
void frmTblSymb::Form_GotFocus()
{
    placeAtBottom();
    vb::ignoreErrors([] {
        // The table is switched on only if it is minimised; in another state it is left as it is.
        if (ui::WindowState(::Tbl.get()) == ui::vbMinimized)
            Tabelle_EinAus(QStringLiteral("On"));
    });
    vb::ignoreErrors([] { Fenster_Einpassen(); });
    vb::ignoreErrors([] { ::frmTblSymb.unload(); });
}

bool frmTblSymb::eventFilter(QObject* watched, QEvent* event)
{
    // The call is queued because Form_GotFocus unloads this window, which must not happen while
    // its frame is still handling the mouse event. With this as the context object, Qt drops a
    // waiting call if the form is destroyed first. The event itself is passed on, so the frame
    // still reacts to the click.
    if (watched == parentWidget()
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
        QMetaObject::invokeMethod(this, [this] { Form_GotFocus(); }, Qt::QueuedConnection);
    return ui::Form<QWidget>::eventFilter(watched, event);
}

void frmTblSymb::focusInEvent(QFocusEvent* event)
{
    ui::Form<QWidget>::focusInEvent(event);
    // Focus that arrives for another reason, such as ActiveWindowFocusReason, has no effect. The
    // call is queued for the same reason as in eventFilter: the window must outlive its own focus
    // event.
    if (event->reason() == Qt::MouseFocusReason || event->reason() == Qt::TabFocusReason)
        QMetaObject::invokeMethod(this, [this] { Form_GotFocus(); }, Qt::QueuedConnection);
}

frmEintraege::frmEintraege()
{
    ui::giveHelpTopic(this, 165);
    setObjectName(QStringLiteral("frmEintraege"));
    setWindowTitle(QStringLiteral("Karteneinträge"));
    auto* layout = new QVBoxLayout(this);
    // Adds a caption with an editable box below it and returns the box for its member, so the
    // order of the calls is the order on the screen.
    const auto list = [&](const QString& label, const char* name) {
        layout->addWidget(new QLabel(label, this));
        auto* box = new QComboBox(this);
        box->setObjectName(QString::fromLatin1(name));
        ui::editableAsTyped(box);
        layout->addWidget(box);
        return box;
    };
    cmbFigur = list(QStringLiteral("geometrische Figuren"), "cmbFigur");
    cmbFlaechen = list(QStringLiteral("Flächen"), "cmbFlaechen");
    cmbLinien = list(QStringLiteral("Linien"), "cmbLinien");
    cmbText = list(QStringLiteral("Text"), "cmbText");
    cmbText->setEditText(QStringLiteral("Text (Punkte)"));
}

void frmEintraege::Form_Load()
{
    // The walk below moves the current row of a recordset that other code shares, so the guard is
    // held until the method ends.
    doc::CurrentRowGuard keepCurrentRow;
    vb::ignoreErrors([] { doc::rsMapData = ::Tbl->Data1->recordset(); });
    cmbText->clear();
    // One error handler spans the whole walk: a row that cannot be read ends the filling, and the
    // texts found so far stay in the list. If the first moves fail, the list stays empty.
    vb::ignoreErrors([this] {
        dao::Recordset& rs = doc::rsMapData;
        rs.MoveFirst();
        // The first row is the map's header row, not an entry.
        rs.MoveNext();
        while (!rs.Eof()) {
            const QVariant id = rs.Fields(0).Value();
            // The match is case-sensitive and may be anywhere in the ID, so "Text 3" and the
            // inactive "-Text 3" are both listed, but "text 3" is not.
            if (!id.isNull() && id.toString().contains(QLatin1String("Text"))) {
                const QVariant eintrag = rs.Fields(1).Value();
                // A text entry without content still gets an item, an empty one, and equal texts
                // are listed repeatedly.
                cmbText->addItem(eintrag.isNull() ? QString() : eintrag.toString());
            }
            rs.MoveNext();
        }
    });
}

}  // namespace forms

namespace table {

void mnuSpaltInsert_Click()
{
    ::frmSpalteApp->show();
}

void mnuSpaltDelete_Click()
{
    if (::Tbl->DBGrid1->columnCount() >= 12) {
        // The table is maximised before the dialog appears, since the column is chosen by a click
        // on its header.
        ui::showInState(forms::tableWindow(), ui::vbMaximized);
        ::frmSpalteDel->show();
        return;
    }
    vb::MsgBox(QStringLiteral("Alle in der Spalte vorhandenen Spalten werden vom Programm benötigt.\n Es kann "
                              "keine Spalte gelöscht werden."),
               ui::vbInformation, QStringLiteral("Spalte in der Tabelle löschen"));
    ::frmMDI->mnuSpaltDelete->setEnabled(false);
}

void mnuSpaltHide_Click()
{
    // Has its own error handler so that the dialog appears even if the table cannot be maximised.
    vb::ignoreErrors([] { ui::showInState(forms::tableWindow(), ui::vbMaximized); });
    ::frmSpltHide->show();
}

void mnuSpaltShow_Click()
{
    vb::ignoreErrors([] { ui::showInState(forms::tableWindow(), ui::vbMaximized); });
    // An error ends the loop and leaves the remaining columns as they were, but the windows are
    // still fitted afterwards.
    vb::ignoreErrors([] {
        for (int i = 0; i < ::Tbl->DBGrid1->columnCount(); ++i)
            ::Tbl->DBGrid1->setColumnVisible(i, true);
    });
    vb::ignoreErrors([] { Fenster_Einpassen(); });
}

}  // namespace table
