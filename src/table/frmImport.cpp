/*
 * Lets the user take entries from another map database into the open one. The chosen MDB is
 * compacted into a working copy, whose table MapData is bound to the data control Dt and shown in
 * the grid DBSource. From there the user takes all rows, a filtered set or single rows picked in
 * the grid, and may enter changes for the imported entries. A source has to be loaded first,
 * because the three options stay disabled until btnFile_Click has succeeded. The handlers share
 * ImportState (source path and picked list positions) and the flag busy_, which keeps loading,
 * filtering and undoing from running into each other.
 */
#include "table/frmImport.h"

#include "document/EntryDatabase.h"
#include "mainwindow/HelpCommands.h"
#include "mainwindow/WindowArrangement.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "platform/dao/Engine.h"
#include "platform/gdi/Fonts.h"
#include "platform/dao/QueryParameters.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/SharedState.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/Strings.h"
#include "platform/ui/EditableCombo.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/UiHost.h"
#include "table/ImportRules.h"
#include "table/Tbl.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QSet>
#include <QTableView>

namespace table::import {

namespace {
// One state for the whole program, not one per window: it outlives frmImport, so FilterClear has
// to set the list positions back for each new source.
ImportState gState;
// Initialised at program start for its side effect: it registers the function that puts gState
// back to its defaults together with the other shared state.
const bool gReset = vb::registerSharedState([] { gState = ImportState(); });
}  // namespace

// Hands out a reference, so what callers write stays. Naming gReset here makes the constant count
// as used, since nothing reads its value.
ImportState& state()
{
    (void)gReset;
    return gState;
}

// The path is the same for every source, so there is one working copy at a time. Whoever makes a
// new one must first close and delete the old one, as btnFile_Click does.
QString importCopyPath()
{
    return vb::ProgramFolder() + QStringLiteral("/Import.MDB");
}

}  // namespace table::import

namespace {

using vb::CR;

// Marlett's enlarge ('u') and shrink ('t') arrows as the characters our fonts hold.
QString sizeArrow(unsigned char code)
{
    return QString(QChar(gdi::symbolChar(QStringLiteral("Marlett"), code)));
}

// Qt fills a child widget's background with its Window colour only when autoFillBackground is on,
// so setting the palette alone would leave a label uncoloured.
void paint(QWidget* w, QPalette::ColorRole role, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(role, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void unpaint(QWidget* w)
{
    // An empty palette drops the widget's own colours, so it takes those of its parent again.
    w->setPalette(QPalette());
    w->setAutoFillBackground(false);
}

table::import::ImportState& st()
{
    return table::import::state();
}

}  // namespace

namespace forms {

// Creates the controls at fixed positions, then makes room for longer captions, and connects the
// signals last, so that nothing done while building runs a handler.
frmImport::frmImport()
    : doc::ToolWindowForm(QStringLiteral("frmImport"), QStringLiteral("Karteneinträge importieren"))
{
    setFont(QFont(QStringLiteral("Arial")));
    const double tx = ui::twipsPerPixelX(this);
    const double ty = ui::twipsPerPixelY(this);
    // Takes twips and cuts down to whole pixels. With 15 twips to the pixel, btnFile's left of 240
    // and width of 1815 become 16 and 121.
    const auto place = [tx, ty](QWidget* w, int l, int t, int wd, int h) {
        w->setGeometry(int(l / tx), int(t / ty), int(wd / tx), int(h / ty));
    };
    resize(int(11652 / tx), int(5232 / ty));
    const auto named = [](QWidget* w, const char* name) { w->setObjectName(QLatin1String(name)); };

    lblInfo = new QLabel(vb::LoadResString(810), this);
    named(lblInfo, "lblInfo");
    lblInfo->setWordWrap(true);
    lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(lblInfo, 2760, 120, 8415, 495);

    btnFile = new QPushButton(QStringLiteral("Quelldatei auswählen"), this);
    named(btnFile, "btnFile");
    btnFile->setDefault(true);
    place(btnFile, 240, 240, 1815, 375);

    lblPfeil = new QLabel(QStringLiteral("\u2B07"), this);
    named(lblPfeil, "lblPfeil");
    place(lblPfeil, 240, 720, 255, 255);
    lblPfeil->hide();
    lblMarkDs = new QLabel(this);
    named(lblMarkDs, "lblMarkDs");
    paint(lblMarkDs, QPalette::Window, QColor(255, 255, 0));
    place(lblMarkDs, 600, 720, 10575, 255);
    lblMarkDs->hide();

    // Dt must exist before the grid, which takes it in its constructor. Both are children of the
    // window, which deletes them.
    Dt = new dao::DataControl(this);
    Dt->setObjectName(QStringLiteral("Dt"));
    DBSource = new table::DBGrid(Dt, this);
    named(DBSource, "DBSource");
    DBSource->setCaption(QStringLiteral("Quelle: Datensatz"));
    DBSource->AllowUpdate = true;
    DBSource->AllowAddNew = true;
    DBSource->AllowDelete = false;
    DBSource->TextEditors = true;
    DBSource->ReBind();
    paint(DBSource->view(), QPalette::Base, QColor(0, 255, 255));
    place(DBSource, 120, 960, 11055, 975);
    DBSource->hide();

    // The window-control arrows, drawn from a font we ship rather than Marlett.
    btnSize = new QPushButton(sizeArrow('u'), this);
    named(btnSize, "btnSize");
    btnSize->setToolTip(QStringLiteral("Tabelle vergrößern"));
    place(btnSize, 120, 1920, 11055, 250);
    btnSize->hide();

    frAction = new QGroupBox(this);
    named(frAction, "frAction");
    place(frAction, 120, 2040, 11055, 615);
    frAction->setEnabled(false);
    optAll = new QRadioButton(QStringLiteral("Alle Einträge importieren"), frAction);
    named(optAll, "optAll");
    place(optAll, 120, 120, 3255, 375);
    optFilter = new QRadioButton(QStringLiteral("Bestimmte Einträge herausfiltern"), frAction);
    named(optFilter, "optFilter");
    place(optFilter, 3840, 120, 3135, 375);
    optSelect = new QRadioButton(QStringLiteral("Einzelne Einträge selektieren"), frAction);
    named(optSelect, "optSelect");
    place(optSelect, 7560, 120, 3015, 375);
    // Disabled one by one as well as through the frame. Qt keeps a child that was disabled itself
    // disabled when its parent is enabled, so btnFile_Click has to enable the frame and each
    // option.
    for (QRadioButton* o : {optAll, optFilter, optSelect})
        o->setEnabled(false);

    frFilter = new QGroupBox(this);
    named(frFilter, "frFilter");
    place(frFilter, 120, 2760, 6375, 1695);
    // An editable list whose items the window itself replaces.
    const auto editableList = [&named](QWidget* parent, const char* name, const QString& text) {
        auto* box = new QComboBox(parent);
        named(box, name);
        ui::editableAsTyped(box);
        // Enter in the edit field must not append the typed text as a new item. The lists hold one
        // item per field in field order, and the stored positions rely on that.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setEditText(text);
        return box;
    };
    cmbFilter = editableList(frFilter, "cmbFilter", QStringLiteral("Filter"));
    place(cmbFilter, 120, 240, 3135, 330);
    btnTakeFilter = new QPushButton(QStringLiteral("Filter übernehmen"), frFilter);
    named(btnTakeFilter, "btnTakeFilter");
    place(btnTakeFilter, 3600, 240, 2415, 255);
    lblFilter = new QLabel(QStringLiteral("Tragen Sie hier die Zeichen oder Werte ein, die aus der Quelldatei "),
                           frFilter);
    named(lblFilter, "lblFilter");
    lblFilter->setWordWrap(true);
    place(lblFilter, 120, 840, 3255, 735);
    optFilterYes = new QRadioButton(QStringLiteral("herausgefiltert werden sollen."), frFilter);
    named(optFilterYes, "optFilterYes");
    place(optFilterYes, 3480, 720, 2655, 375);
    optFilterExcl = new QRadioButton(QStringLiteral("nicht importiert werden sollen."), frFilter);
    named(optFilterExcl, "optFilterExcl");
    place(optFilterExcl, 3480, 1200, 2535, 375);
    frFilter->setEnabled(false);

    frChange = new QGroupBox(this);
    named(frChange, "frChange");
    place(frChange, 7080, 2760, 4095, 1695);
    cmbChange = editableList(frChange, "cmbChange", QStringLiteral("Einträge unverändert importieren"));
    place(cmbChange, 120, 600, 3735, 330);
    lblChange = new QLabel(QStringLiteral("Tragen Sie hier Zeichen oder Werte ein, die beim Import der Einträge "
                                          "verändert werden sollen."),
                           frChange);
    named(lblChange, "lblChange");
    lblChange->setWordWrap(true);
    place(lblChange, 120, 960, 3735, 615);
    frChange->setEnabled(false);
    // A child of the window although it is drawn over frChange: inside the frame it would be
    // disabled along with it and could never switch it on.
    chkChange = new QCheckBox(QStringLiteral("Importierte Einträge verändern"), this);
    named(chkChange, "chkChange");
    place(chkChange, 7200, 2880, 2655, 375);
    chkChange->setEnabled(false);

    const auto button = [&](const char* name, const QString& caption, int left, int width) {
        auto* b = new QPushButton(caption, this);
        named(b, name);
        place(b, left, 4680, width, 255);
        return b;
    };
    btnEnd = button("btnEnd", QStringLiteral("Abbrechen"), 120, 1695);
    btnHelp = button("btnHelp", QStringLiteral("Hilfe"), 2400, 1695);
    btnAdd = button("btnAdd", QStringLiteral("Importieren"), 4680, 1815);
    btnAdd->setToolTip(QStringLiteral("Die ausgewählten Einträge in die Karte hineinschreiben"));
    btnAdd->setEnabled(false);
    btnReset = button("btnReset", QStringLiteral("Rückgängig: Import"), 7080, 1815);
    btnReset->setToolTip(QStringLiteral("Die zuletzt hinzugeladenen Einträge werden wieder entfernt."));
    btnReset->setEnabled(false);

    // The captions whole in this system's font: controls widen to their text;
    // what lies below the notice moves down by what its lines need more, the
    // two lower frames grow together to the taller one's text, and the
    // buttons below them move down by that.
    const auto moveBelow = [this](int top, int by) {
        // Direct children only: controls inside a frame move with the frame and would otherwise be
        // shifted twice. The window grows by the same amount, so the lowest buttons stay visible.
        for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->y() >= top)
                w->move(w->x(), w->y() + by);
        resize(width(), height() + by);
    };
    // Taken before fitToText changes the label's height. The old bottom edge decides which
    // controls lie below the notice.
    const int noticeBottom = lblInfo->y() + lblInfo->height();
    if (const int grown = ui::fitToText(lblInfo); grown > 0)
        moveBelow(noticeBottom, grown);
    for (QWidget* w : std::initializer_list<QWidget*>{btnFile, optAll, optFilter, optSelect, btnTakeFilter,
                                                       optFilterYes, optFilterExcl, chkChange, btnEnd, btnHelp,
                                                       btnAdd, btnReset, lblFilter, lblChange})
        ui::fitToText(w);
    // The frames' planned bottom: their present top, which includes any shift made for the notice,
    // plus the designed 1695 twips. At 15 twips to the pixel that is 113 pixels, so if the taller
    // frame now needs 130, everything below moves down by 17.
    const int framesBottom = frFilter->y() + int(1695 / ty);
    const int frameHeight = std::max(frFilter->height(), frChange->height());
    frFilter->resize(frFilter->width(), frameHeight);
    frChange->resize(frChange->width(), frameHeight);
    if (const int grown = frFilter->y() + frameHeight - framesBottom; grown > 0)
        moveBelow(framesBottom, grown);

    // The buttons' own clicked runs the handler; a handler the code calls runs once.
    connect(btnFile, &QPushButton::clicked, this, [this] { btnFile_Click(); });
    connect(btnTakeFilter, &QPushButton::clicked, this, [this] { btnTakeFilter_Click(); });
    connect(btnSize, &QPushButton::clicked, this, [this] { btnSize_Click(); });
    connect(btnReset, &QPushButton::clicked, this, [this] { btnReset_Click(); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelp_Click(); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAdd_Click(); });
    connect(btnEnd, &QPushButton::clicked, this, [] { ::frmImport.unload(); });
    connect(optAll, &QRadioButton::clicked, this, [this] { optAll_Click(); });
    connect(optFilter, &QRadioButton::clicked, this, [this] { optFilter_Click(); });
    connect(optSelect, &QRadioButton::clicked, this, [this] { optSelect_Click(); });
    connect(chkChange, &QCheckBox::clicked, this, [this] { chkChange_Click(); });
    // activated comes only from a choice by the user, so the setCurrentIndex calls in FilterClear
    // and replaceItem do not alter the stored position.
    connect(cmbFilter, qOverload<int>(&QComboBox::activated), this, [this](int i) { cmbFilter_Click(i); });
    // textEdited is sent for typing but not for text set by the program. That lets replaceItem
    // write the text back without calling this handler again.
    connect(cmbFilter->lineEdit(), &QLineEdit::textEdited, this, [this] { cmbFilter_Change(); });
    connect(cmbChange, qOverload<int>(&QComboBox::activated), this, [this](int i) { cmbChange_Click(i); });
    connect(cmbChange->lineEdit(), &QLineEdit::textEdited, this, [this] { cmbChange_Change(); });
    // Rows are picked through the row headers (Ctrl adds rows).
    DBSource->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The connection belongs to the view's present selection model. Giving the view another model
    // would replace the selection model, and this would have to be connected again.
    connect(DBSource->view()->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        QList<int> rows;
        // selectedRows returns only rows selected in full, so a single marked cell does not count
        // as a picked entry.
        for (const QModelIndex& index : DBSource->view()->selectionModel()->selectedRows())
            rows << index.row();
        // Dt gets the rows before the handler runs, because DBSource_SelChange counts what Dt
        // holds.
        Dt->setSelectedRows(rows);
        DBSource_SelChange();
    });
    // The picked rows are kept as row numbers. After a reset the same numbers may stand for other
    // entries, so they are dropped.
    connect(Dt, &dao::DataControl::reset, this, [this] { Dt->setSelectedRows({}); });
}

// Closes the recordset before the database it came from. Each has its own ignoreErrors, so a
// failure with the first does not keep the second open. After Form_Unload dbSource is empty and
// its part is skipped.
frmImport::~frmImport()
{
    vb::ignoreErrors([this] {
        if (Dt->recordset())
            Dt->recordset().Close();
    });
    vb::ignoreErrors([this] {
        if (dbSource)
            dbSource.Close();
    });
}

void frmImport::placeOnTop(bool onTop)
{
    vb::ignoreErrors([this, onTop] {
        // Read before the flag is changed, because Qt hides a window when its flags are set.
        // Without the show below, a visible window would vanish. A hidden one is shown only when
        // it is to be on top.
        const bool visible = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
        move(0, 1);
        if (visible || onTop)
            show();
        if (onTop)
            raise();
        else
            lower();
    });
}

void frmImport::Form_Load()
{
    ToolWindowForm::Form_Load();
    vb::ignoreErrors([] { ::frmMDI->AForm = true; });
    vb::ignoreErrors([this] {
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
        show();
    });
    lblInfo->setText(vb::LoadResString(810));
}

void frmImport::Form_Unload(int& Cancel)
{
    vb::ignoreErrors([this] {
        if (Dt->recordset())
            Dt->recordset().Close();
    });
    vb::ignoreErrors([this] {
        if (dbSource)
            dbSource.Close();
        // Leaves an empty handle, so that later tests of dbSource do not try to close the same
        // database again.
        dbSource = dao::Database();
    });
    vb::ignoreErrors([] {
        if (::frmMDI.loaded())
            ::frmMDI->show();
        if (::Map.loaded())
            ::Map->show();
    });
    ToolWindowForm::Form_Unload(Cancel);
}

// Fills both lists anew from the bound recordset, one item per field in field order, for example
// "Eintrag = *". Patterns typed before are lost. Dt must have an open recordset.
void frmImport::FilterClear()
{
    // Positions count from 1, and -1 means that no field is picked. Until the user picks one,
    // typing in the lists changes no item.
    st().nFilterItem = -1;
    st().nChangeItem = -1;
    const QSignalBlocker b1(cmbFilter);
    const QSignalBlocker b2(cmbChange);
    cmbFilter->clear();
    cmbChange->clear();
    for (const dao::FieldDef& f : Dt->recordset().FieldDefs()) {
        cmbFilter->addItem(f.name + QStringLiteral(" = *"));
        cmbChange->addItem(f.name + QStringLiteral(" = *"));
    }
    cmbFilter->setCurrentIndex(-1);
    cmbChange->setCurrentIndex(-1);
    cmbFilter->setEditText(QStringLiteral("Filter"));
    cmbChange->setEditText(QStringLiteral("importierten Eintrag verändern"));
}

// Gives the columns equal widths and aligns them right. ReBind comes first because it makes the
// columns that are set up here.
void frmImport::buildColumns()
{
    DBSource->ReBind();
    const int n = Dt->recordset().FieldCount();
    const double width = DBSource->width() * ui::twipsPerPixelX(this);
    // Twips, with 700 and two further shares left free. A grid of 11055 twips with 12 fields gives
    // (11055 - 700) / 14, rounded to 740 for each column.
    const int w = int(std::nearbyint((width - 700) / (n + 2)));
    // The second bound covers a grid that shows fewer columns than the recordset has fields.
    for (int i = 0; i < n && i < DBSource->columnCount(); ++i) {
        DBSource->setColumnVisible(i, true);
        DBSource->setColumnWidth(i, w);
        DBSource->setFieldAlignment(DBSource->columnCaption(i), 1);
    }
}

// To be called after Dt was given another recordset: the rows are read again, and the widths and
// alignments are set anew for its fields.
void frmImport::showRows()
{
    DBSource->Refresh();
    buildColumns();
}

// Puts the full table back in place of a filter's result. dbSource must already be open on the
// working copy. Errors are left to the callers, which run this inside a step or ignoreErrors.
void frmImport::bindWholeSource()
{
    Dt->setDatabaseName(table::import::importCopyPath());
    Dt->setRecordSource(QStringLiteral("MapData"));
    // A handed recordset (a filter's) is replaced by the table again.
    Dt->setRecordset(dbSource.OpenRecordset(QStringLiteral("MapData"), dao::dbOpenTable));
}

// Compacts the source into Import.MDB and binds Dt to that copy: the source
// file itself is only read.
bool frmImport::loadSource()
{
    const QString copy = table::import::importCopyPath();
    dao::CompactDatabase(st().strSourcePath, copy);
    // Hidden while the data behind it changes. btnFile_Click shows it again once the source's
    // first row has been checked.
    DBSource->hide();
    dbSource = dao::OpenDatabase(copy);
    bindWholeSource();
    // There is no false result: a failure leaves by an exception, and the caller's own flag then
    // stays false.
    return true;
}

// Runs the whole change of source: choose the file, release the old copy, make and bind the new
// one, check its first row, then enable the options. Dialogs and messages let other events through
// meanwhile, so busy_ turns away a second click.
void frmImport::btnFile_Click()
{
    if (busy_)
        return;
    busy_ = true;
    vb::Steps step(0);
    step.withTitle(vb::LoadResString(722)).withText([](const vb::VbError& e) { return vb::LoadResString(720) + CR + e.description(); });
    // Every way out after busy_ was set has to go through this. Otherwise the flag would stay on
    // and loading, filtering and undoing would be refused from then on.
    const auto endChoice = [this] {
        vb::ignoreErrors([] { ::frmMDI->show(); });
        placeOnTop(true);
        busy_ = false;
    };
    // The undo point of every import from this source.
    step([] { doc::Close_Tabelle(0); });
    step([] { doc::Open_Tabelle(1); });
    QString folder;
    step([&folder] {
        const QString own = doc::strMdbPath;
        // The dialog starts in the open map's folder: "D:/Karten/a.mdb" gives "D:/Karten/", and a
        // path without a slash gives an empty folder.
        const qsizetype slash = own.lastIndexOf(QLatin1Char('/'));
        folder = slash < 0 ? QString() : own.left(slash + 1);
    });
    // The main window and this one stay shown under the file dialog.
    QString chosen;
    step([&] {
        ui::FileDialogRequest request;
        request.mode = ui::FileDialogRequest::Open;
        request.title = vb::LoadResString(726);
        request.defaultExt = QStringLiteral("MDB");
        request.filter = QStringLiteral("Datenbank (*.MDB)|*.MDB");
        request.initDir = folder;
        request.cancelError = false;
        chosen = ui::host().fileDialog(request).fileName;
    });
    if (step.left() || chosen.isEmpty()) {
        endChoice();
        return;
    }
    // The open map's own database, by the file it names, not by its spelling.
    if (doc::SameFile(chosen, doc::strMdbPath)) {
        vb::MsgBox(vb::LoadResString(724), ui::vbOKOnly + ui::vbInformation, vb::LoadResString(722));
        endChoice();
        return;
    }
    // Stored only after the checks, so a cancelled or refused choice leaves the previous source's
    // path in place.
    st().strSourcePath = chosen;
    // The old recordset and database must be closed before the next step, which deletes the file
    // they have open.
    step([this] {
        if (Dt->recordset())
            Dt->recordset().Close();
        if (dbSource)
            dbSource.Close();
        dbSource = dao::Database();
        DBSource->ReBind();
    });
    // DAO's CompactDatabase does not write over an existing file, so the copy of the previous
    // source has to go first.
    step([] {
        const QString copy = table::import::importCopyPath();
        if (QFile::exists(copy))
            vb::Kill(copy);
    });
    placeOnTop(true);
    bool loaded = false;
    step([&] { loaded = loadSource(); });
    if (!loaded) {
        endChoice();
        return;
    }
    QString header;
    // Starts as true so that an error while reading the first row ends the choice just as an empty
    // Eintrag does. In either case the code below, which shows the grid and enables the options,
    // is not reached.
    bool blank = true;
    step([&] {
        dao::Recordset rs = Dt->recordset();
        rs.MoveFirst();
        header = rs.Fields("Eintrag").Value().toString();
        blank = header.trimmed().isEmpty();
    });
    if (step.left() || blank) {
        endChoice();
        return;
    }
    step([&] {
        // The file chosen: the header row names where the source was saved,
        // which a copied or moved database no longer is.
        DBSource->setCaption(QStringLiteral("Quelle: ") + st().strSourcePath);
        DBSource->show();
        buildColumns();
    });
    // The lists take their items from the new source's fields, so this can only follow loadSource.
    step([this] {
        FilterClear();
        showRows();
    });
    step([this] {
        frAction->setEnabled(true);
        for (QRadioButton* o : {optAll, optFilter, optSelect}) {
            o->setEnabled(true);
            paint(o, QPalette::Window, QColor(255, 0, 0));
        }
        btnTakeFilter->setEnabled(false);
    });
    step([this] {
        // The option may still be set from an earlier source. "Alle Einträge" needs nothing more
        // and can be imported at once; the other two wait for a filter or a selection.
        if (optAll->isChecked()) {
            btnAdd->setEnabled(true);
            cmbFilter->setEnabled(false);
        } else {
            cmbFilter->setEnabled(true);
            btnAdd->setEnabled(false);
        }
    });
    step([this] {
        lblInfo->setText(vb::LoadResString(733));
        chkChange->setEnabled(true);
        btnSize->show();
    });
    endChoice();
}

// Ends a filter without result: the grid goes back to the whole table instead of staying empty,
// importing is blocked, and Enter leads to the filter button for another try.
void frmImport::showNothingFound(int count)
{
    vb::ignoreErrors([this] {
        bindWholeSource();
        showRows();
    });
    lblInfo->setText(QString::number(count) + vb::LoadResString(729) + CR + vb::LoadResString(730));
    vb::MsgBox(vb::LoadResString(728), ui::vbOKOnly + ui::vbInformation, vb::LoadResString(730));
    btnAdd->setEnabled(false);
    btnTakeFilter->setDefault(true);
}

// Binds the whole table, trims the text fields in the copy, builds a query from the list's items
// and shows its result in the grid. Each return after busy_ was set has to clear it first.
void frmImport::btnTakeFilter_Click()
{
    if (busy_)
        return;
    busy_ = true;
    QString stepText = QStringLiteral("Datenbank öffnen");
    vb::Steps step(0);
    // stepText is captured by reference, so an error message names the step that was running when
    // it occurred, not the one set here.
    step.withTitle(vb::LoadResString(732)).withText([&stepText](const vb::VbError& e) {
        return vb::LoadResString(734) + vb::LoadResString(1475) + CR + stepText + CR + e.description();
    });
    step([this] {
        bindWholeSource();
        Dt->recordset().MoveFirst();
    });
    // Blanks around ID, Eintrag and Schrift go, in the copy the grid shows.
    step([&stepText, this] {
        stepText = QStringLiteral("Leerzeichen entfernen");
        dao::Recordset rs = dbSource.OpenRecordset(QStringLiteral("MapData"), dao::dbOpenTable);
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            // Edit is called at most once per row, and only when something changes. With " 12" in
            // the first field and "Berlin" in the second, the row is opened once, the first field
            // is written and Update follows; a row without outer blanks is not written at all.
            bool editing = false;
            for (int i = 0; i < 3 && i < rs.FieldCount(); ++i) {
                const QVariant v = rs.Fields(i).Value();
                // Null has no text to trim, and a number field is left as it is.
                if (dao::types::isNull(v) || v.typeId() != QMetaType::QString)
                    continue;
                const QString text = v.toString();
                if (text.isEmpty() || (!text.startsWith(QLatin1Char(' ')) && !text.endsWith(QLatin1Char(' '))))
                    continue;
                if (!editing)
                    rs.Edit();
                editing = true;
                rs.Fields(i).setValue(vb::Trim(text));
            }
            if (editing)
                rs.Update();
        }
    });
    table::FilterQuery query;
    QStringList items;
    // All items are handed over, not just the picked one, so conditions typed for several fields
    // go into the same query.
    for (int i = 0; i < cmbFilter->count(); ++i)
        items << cmbFilter->itemText(i);
    bool built = false;
    if (!step.left()) {
        step([&] {
            stepText = QStringLiteral("SELECT * FROM MapData WHERE ");
            try {
                table::buildFilter(items, Dt->recordset().FieldDefs(), query);
            } catch (...) {
                // Takes over the text buildFilter had reached before the error goes on, so that
                // the message shows it.
                stepText = query.stepText;
                throw;
            }
            stepText = query.stepText;
            built = true;
        });
    }
    if (step.left()) {
        busy_ = false;
        return;
    }
    paint(lblInfo, QPalette::Window, QColor(255, 255, 0));
    // Without any condition no query is opened. The case is reported as nothing found, not
    // answered with the whole table.
    if (!built || query.count == 0) {
        showNothingFound(0);
        busy_ = false;
        return;
    }
    bool opened = false;
    step([&] {
        Dt->setRecordset(dao::OpenRecordsetWith(dbSource, query.sql, query.parameters));
        showRows();
        paint(btnAdd, QPalette::Button, QColor(255, 0, 0));
        btnAdd->setEnabled(true);
        btnAdd->setDefault(true);
        opened = true;
    });
    if (step.left()) {
        busy_ = false;
        return;
    }
    // Stays 0 when the count cannot be read, so a failed count ends like an empty result.
    // showNothingFound then disables btnAdd, which the step above had enabled.
    int found = 0;
    if (opened)
        vb::ignoreErrors([&] { found = Dt->recordset().RecordCount(); });
    if (found < 1) {
        showNothingFound(0);
        busy_ = false;
        return;
    }
    lblInfo->setText(QString::number(found) + vb::LoadResString(729) + vb::LoadResString(731));
    vb::ignoreErrors([this] { Dt->recordset().MoveFirst(); });
    busy_ = false;
}

// Binding the table again removes a filter's result, and FilterClear discards the typed patterns.
// No further choice is needed, so btnAdd is enabled directly.
void frmImport::optAll_Click()
{
    vb::ignoreErrors([this] {
        bindWholeSource();
        showRows();
    });
    for (QWidget* w : std::initializer_list<QWidget*>{frFilter, cmbFilter, lblFilter, optFilterYes, optFilterExcl,
                                                      frChange, cmbChange, lblChange, btnTakeFilter})
        w->setEnabled(false);
    lblPfeil->hide();
    lblMarkDs->hide();
    chkChange->setEnabled(true);
    vb::ignoreErrors([this] { FilterClear(); });
    lblInfo->setText(vb::LoadResString(741));
    btnAdd->setEnabled(true);
}

// The filter frame serves the filter and the single selection alike.
void frmImport::filterOptionChosen(bool selection)
{
    // btnTakeFilter is left out on purpose of order: it becomes available in cmbFilter_Change,
    // once a picked item has been edited.
    for (QWidget* w : std::initializer_list<QWidget*>{frFilter, cmbFilter, lblFilter, optFilterYes, optFilterExcl})
        w->setEnabled(true);
    // One of the two must be set for the filter to have a direction. A choice made earlier is
    // kept.
    if (!optFilterYes->isChecked() && !optFilterExcl->isChecked())
        optFilterYes->setChecked(true);
    lblPfeil->setVisible(selection);
    lblMarkDs->setVisible(selection);
    chkChange->setEnabled(true);
    // Stays off until btnTakeFilter_Click has found rows or the user has picked rows in the grid.
    btnAdd->setEnabled(false);
}

void frmImport::optFilter_Click()
{
    filterOptionChosen(false);
    lblInfo->setText(vb::LoadResString(739));
}

void frmImport::optSelect_Click()
{
    filterOptionChosen(true);
    lblMarkDs->setText(vb::LoadResString(752));
    lblInfo->clear();
    // Removes the yellow that an earlier filter run gave the notice.
    unpaint(lblInfo);
}

void frmImport::chkChange_Click()
{
    const bool on = chkChange->isChecked();
    cmbChange->setEditText(on ? QStringLiteral("importierte Einträge verändern:")
                              : QStringLiteral("Einträge unverändert importieren"));
    for (QWidget* w : std::initializer_list<QWidget*>{frChange, cmbChange, lblChange})
        w->setEnabled(on);
}

namespace {

// Replaces the picked item by the edited text, keeping one item per field.
void replaceItem(QComboBox* box, int position)
{
    // The position counts from 1. Nothing picked (-1) or a position beyond the list changes
    // nothing.
    if (position < 1 || position > box->count())
        return;
    QLineEdit* edit = box->lineEdit();
    const QString text = edit->text();
    // setEditText puts the cursor at the end, so without restoring it, typing in the middle of a
    // pattern would jump after each character.
    const int cursor = edit->cursorPosition();
    const QSignalBlocker block(box);
    // At position 2, typing "Eintrag = B*" replaces the item at index 1 and makes it current
    // again. The number of items and their order stay the same.
    box->removeItem(position - 1);
    box->insertItem(position - 1, text);
    box->setCurrentIndex(position - 1);
    box->setEditText(text);
    edit->setCursorPosition(cursor);
}

}  // namespace

void frmImport::cmbFilter_Click(int index)
{
    // Qt counts items from 0, the state from 1: the first field is stored as 1.
    st().nFilterItem = index + 1;
}

void frmImport::cmbFilter_Change()
{
    vb::ignoreErrors([this] {
        if (st().nFilterItem < 1)
            return;
        replaceItem(cmbFilter, st().nFilterItem);
        btnTakeFilter->setEnabled(true);
    });
}

void frmImport::cmbChange_Click(int index)
{
    st().nChangeItem = index + 1;
}

void frmImport::cmbChange_Change()
{
    vb::ignoreErrors([this] { replaceItem(cmbChange, st().nChangeItem); });
}

// Selection changes arrive under all three options, but they matter only for single entries. One
// row reads "1 Datensatz ausgewählt", three read "3 Datensätze ausgewählt".
void frmImport::DBSource_SelChange()
{
    if (!optSelect->isChecked())
        return;
    const int n = int(Dt->selectedRows().size());
    btnAdd->setEnabled(true);
    lblMarkDs->setText(QString::number(n) + (n == 1 ? QStringLiteral(" Datensatz") : QStringLiteral(" Datensätze"))
                       + QStringLiteral(" ausgewählt"));
}

void frmImport::btnSize_Click()
{
    vb::ignoreErrors([this] {
        const double ty = ui::twipsPerPixelY(this);
        // The arrow on the button is the only record of the grid's size: 'u' means small, 't'
        // enlarged. Text and size must therefore change together.
        if (btnSize->text() == sizeArrow('u')) {
            const int inner = ui::innerHeightTwips(this);
            const int top = int(std::lround(DBSource->y() * ty));
            const int buttonHeight = int(std::lround(btnSize->height() * ty));
            // The grid fills the window down to the button, which moves to the bottom edge. In
            // pixels, an inner height of 348, a top of 64 and a button of 16 give a grid of 268
            // and put the button at 332.
            DBSource->resize(DBSource->width(), int((inner - top - buttonHeight) / ty));
            btnSize->setText(sizeArrow('t'));
            btnSize->move(btnSize->x(), int((inner - buttonHeight) / ty));
            btnSize->setToolTip(QStringLiteral("Tabelle verkleinern"));
        } else {
            // The same 975 twips the constructor gives the grid. The button goes back directly
            // beneath it.
            DBSource->resize(DBSource->width(), int(975 / ty));
            btnSize->setText(sizeArrow('u'));
            btnSize->move(btnSize->x(), DBSource->y() + DBSource->height());
            btnSize->setToolTip(QStringLiteral("Tabelle vergrößern"));
        }
        btnSize->raise();
    });
}

// Refused while a source is being loaded or filtered, and while frmMDI's Karte is not set. The
// table is marked "Dirty" before Save_Tabelle is called.
void frmImport::btnReset_Click()
{
    if (busy_ || !::frmMDI->Karte)
        return;
    ::Tbl->Tag = QStringLiteral("Dirty");
    int mode = 3;
    doc::Save_Tabelle(mode);
}

void frmImport::btnHelp_Click()
{
    vb::ignoreErrors([] { Show_Hilfe(QStringLiteral("import.htm")); });
}

}  // namespace forms

namespace table {

// raise brings the window to the front when it is already open behind others, where show alone
// would change nothing.
void mnuImportMDB_Click()
{
    vb::ignoreErrors([] {
        ::frmImport->show();
        ::frmImport->raise();
    });
}

}  // namespace table
