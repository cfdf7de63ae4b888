/*
 * Lets the user run an SQL statement typed or picked from a list against the entry table MapData.
 * A Select fills a result grid and leaves MapData alone until the user takes the result over; an
 * Update or Delete changes MapData at once and redraws the map. run() cuts the statement from its
 * explanation, has its plan checked, stores it as the query "SqlData" and executes that. A
 * selection stays open in rsSqlResult, from which takeOver() later rewrites MapData in one
 * transaction. The flag busy_ keeps the two from overlapping, and the statement list lives in
 * SQL.ini.
 */
#include "table/SqlWindow.h"

#include "document/EntryDatabase.h"
#include "entries/EntryCommands.h"
#include "entries/LinesAreas.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/WindowArrangement.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Handles.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "platform/dao/Database.h"
#include "platform/dao/StatementPlan.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/ui/EditableCombo.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/UiHost.h"
#include "platform/ui/WindowKeyboard.h"
#include "table/ImportRules.h"
#include "table/Tbl.h"

#include <QApplication>
#include <QFont>
#include <QSet>
#include <cmath>

namespace table {

// Each example is a statement, a colon and its explanation, the form sqlStatementOf takes apart.
// No statement may hold a colon of its own, since the first one ends it.
QStringList sqlExamples()
{
    return {
        QStringLiteral("Update [MapData] Set Größe = Größe-1 where ID like 'Text*' : Größe der Schriftart aller "
                       "Texteinträge um 1 Punkt vermindern"),
        QStringLiteral("Select * from [MapData] where ID like 'Text*' order by Eintrag : Texteinträge alphabetisch "
                       "ordnen"),
        QStringLiteral("Select * from [MapData] where Eintrag like '*A*' or Typ = 4 or Typ between 20 and 23 or "
                       "Schrift like 'Wingdings*' : Einträge, die 'A' ('a') enthalten, alle Polygone (Typ 4), alle "
                       "Figuren (Typ20-23), alle Sonderzeichen herausfiltern"),
        QStringLiteral("Select * from [MapData] where Xmap < 320 : Alle Einträge am linken Kartenrand mit "
                       "x-Position < 320 (z.b. Legende) herausfiltern"),
        QStringLiteral("Select * from [MapData] where Xmap > 1490 : Alle Einträge am rechten Kartenrand mit "
                       "x-Position > 1490 (z.b. Legende rechts) herausfiltern"),
        QStringLiteral("Delete * from [MapData] where Xmap > 1490 : Alle Einträge am rechten Kartenrand mit "
                       "x-Position > 1490 (z.b. Legende rechts) löschen"),
    };
}

// "Select * from [MapData] where Xmap < 320 : Legende" gives "Select * from [MapData] where Xmap <
// 320". A line without a colon comes back as it is, untrimmed.
QString sqlStatementOf(const QString& line)
{
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    return colon >= 0 ? line.left(colon).trimmed() : line;
}

// Gives 1 for Update, 2 for Delete and 0 for the rest, judged only by whether the word occurs in
// the text. "update" is looked for first, so a statement with both words counts as 1. A word
// inside a quoted value counts too; sqlRefusal then compares this guess with the real plan.
int sqlKind(const QString& statement)
{
    if (statement.contains(QLatin1String("update"), Qt::CaseInsensitive))
        return 1;
    if (statement.contains(QLatin1String("delete"), Qt::CaseInsensitive))
        return 2;
    return 0;
}

// Returns the message to show, or an empty string when the statement may run. The kind comes from
// the words of the statement, the plan from the database engine, and both must agree: a Select
// with "delete" in a search value arrives as kind 2, writes nothing and is refused.
QString sqlRefusal(int kind, const dao::StatementPlan& plan)
{
    const QString only = QStringLiteral(
        "Hier sind nur Abfragen (Select) und Änderungen (Update, Delete) der Tabelle [MapData] erlaubt.");
    // Inserts and other actions are refused whatever the kind, before the kinds are told apart.
    if (plan.otherActions || !plan.inserted.isEmpty())
        return only;
    // An empty list passes, so a Select, which updates and deletes nothing, gets through to the
    // test of its kind.
    const auto onlyMapData = [](const QStringList& tables) {
        for (const QString& t : tables)
            if (t.compare(QLatin1String("MapData"), Qt::CaseInsensitive) != 0)
                return false;
        return true;
    };
    if (!onlyMapData(plan.updated) || !onlyMapData(plan.deleted))
        return only;
    // A selection must be read-only, return rows and name no written table; failing one of these
    // is enough for a refusal.
    if (kind == 0) {
        if (!plan.readOnly || !plan.returnsRows || !plan.updated.isEmpty() || !plan.deleted.isEmpty())
            return QStringLiteral("Die SQL-Anweisung ist keine Abfrage (Select).\n") + only;
        return {};
    }
    // Just the list that belongs to the kind may be filled: an Update that also deletes rows fits
    // neither path.
    const bool writes = kind == 1 ? !plan.updated.isEmpty() && plan.deleted.isEmpty()
                                  : !plan.deleted.isEmpty() && plan.updated.isEmpty();
    if (plan.readOnly || plan.returnsRows || !writes)
        return (kind == 1 ? QStringLiteral("Die SQL-Anweisung ist keine Update-Anweisung.\n")
                          : QStringLiteral("Die SQL-Anweisung ist keine Delete-Anweisung.\n"))
               + only;
    return {};
}

namespace {

const QString kTitle = QStringLiteral("SQL-Abfrage");
const QChar kBreak(13);

// Form_Load reads this file and btnSave_Click writes it; both must use the same path.
QString iniPath()
{
    return vb::inProgramFolder(QStringLiteral("SQL.ini"));
}

// A recordset that stands at its beginning and its end at once has no rows, and gives 0 without
// asking for RecordCount.
int countRows(dao::Recordset rs)
{
    if (rs.Bof() && rs.Eof())
        return 0;
    return rs.RecordCount();
}

// A failure of a step: its own text and "SQL-Fehler."; true for OK.
bool reportSqlError(const QString& text)
{
    // The answer matters only to the step helper in run(), which goes on after OK. Callers that
    // cannot continue ignore it and return in either case.
    vb::nMsgAnswer = vb::MsgBox(text + kBreak + QStringLiteral("SQL-Fehler."), ui::vbOKCancel + ui::vbQuestion, kTitle);
    return vb::nMsgAnswer == ui::vbOK;
}

}  // namespace

}  // namespace table

namespace forms {


// Builds the window as a tool window of the main window. Positions are given in twips and cut to
// whole pixels: at 15 twips per pixel the width 14820 becomes 988 and the height 3036 becomes 202.
frmSql::frmSql() : ui::Form<QWidget>(::frmMDI.get(), Qt::Tool)
{
    ui::giveHelpTopic(this, 55);
    setObjectName(QStringLiteral("frmSql"));
    setWindowTitle(QStringLiteral("SQL-Abfrage"));
    setFont(QFont(QStringLiteral("Arial")));
    const double tx = ui::twipsPerPixelX(this);
    const double ty = ui::twipsPerPixelY(this);
    const auto place = [tx, ty](QWidget* w, int l, int t, int wd, int h) {
        w->setGeometry(int(l / tx), int(t / ty), int(wd / tx), int(h / ty));
    };
    resize(int(14820 / tx), int(3036 / ty));

    cmbSqlText = new QComboBox(this);
    cmbSqlText->setObjectName(QStringLiteral("cmbSqlText"));
    // A statement runs as typed or as chosen in the open list: no stored
    // statement is completed into a typed one or comes in by a stray key.
    ui::choosesOnlyInOpenList(cmbSqlText);
    // Enter in an editable combo box would otherwise add the typed text to the list. Here items
    // come only from Form_Load and btnSave_Click.
    cmbSqlText->setInsertPolicy(QComboBox::NoInsert);
    place(cmbSqlText, 120, 120, 12970, 310);

    // The grid is bound to this control, so run() changes what the grid shows by giving the
    // control another recordset.
    sqlDt = new dao::DataControl(this);
    sqlDt->setObjectName(QStringLiteral("sqlDt"));
    sqlGrid = new table::DBGrid(sqlDt, this);
    sqlGrid->setObjectName(QStringLiteral("sqlGrid"));
    sqlGrid->setCaption(QStringLiteral("Ergebnis der SQL-Abfrage"));
    place(sqlGrid, 120, 600, 12970, 1340);

    const auto button = [&](const char* name, const QString& caption, const QString& tip, int top) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(tip);
        place(b, 13200, top, 1570, 370);
        return b;
    };
    btnApply = button("btnApply", QStringLiteral("Anwenden"), QStringLiteral("SQL-Abfrage starten"), 120);
    btnTake = button("btnTake", QStringLiteral("Übernehmen"), QStringLiteral("Ergebnis der Abfrage sichern "), 720);
    btnSave = button("btnSave", QStringLiteral("Speichern"), QStringLiteral("SQL-Anweisung speichern "), 1320);
    btnDeleteSql = button("btnDeleteSql", QStringLiteral("Löschen"), QStringLiteral("SQL-Anweisung löschen"), 1920);
    // Both stay off until a run has ended well; run() switches them off again at its start, so an
    // early return leaves them off.
    btnTake->setEnabled(false);
    btnSave->setEnabled(false);

    lblInfo = new QLabel(QStringLiteral("Info: "), this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(lblInfo, 240, 2400, 12850, 490);

    // Enter in the statement box runs nothing, and takes no result over.
    ui::enterPressesOnlyTheFocusedButton(this);

    connect(btnApply, &QPushButton::clicked, this, [this] { btnApply_Click(); });
    connect(btnTake, &QPushButton::clicked, this, [this] { btnTake_Click(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSave_Click(); });
    connect(btnDeleteSql, &QPushButton::clicked, this, [this] { btnDeleteSql_Click(); });
}

// A failing Close is swallowed here because an exception leaving a destructor would end the
// program.
frmSql::~frmSql()
{
    // The result grid lets go of its recordset before the control goes.
    vb::ignoreErrors([this] { rsSqlResult.Close(); });
}

void frmSql::Form_Load()
{
    vb::ignoreErrors([this] { setWindowFlag(Qt::WindowStaysOnTopHint, true); });
    showRowCount();
    // An undone query's counts describe a table that is no more.
    doc::onTableRestored(this, [this] {
        // The result on show was selected before the restore, so it may no longer be taken over;
        // showRowCount counts the restored table anew.
        btnTake->setEnabled(false);
        btnSave->setEnabled(false);
        showRowCount();
    });
    QStringList lines;
    // A file that cannot be read leaves the list empty, which leads to the examples below.
    vb::ignoreErrors([&lines] { lines = vb::readTextLines(table::iniPath()); });
    for (const QString& line : std::as_const(lines)) {
        const QString t = line.trimmed();
        // A line needs at least 11 characters after trimming, which drops blank lines and scraps.
        // btnSave_Click writes by the same limit.
        if (t.size() > 10)
            cmbSqlText->addItem(t);
    }
    if (cmbSqlText->count() == 0)
        cmbSqlText->addItems(table::sqlExamples());
    // The box starts empty: a stored statement (the last one is a Delete)
    // runs only when the user chose it from the list.
    cmbSqlText->setEditText(QString());
}

// Counts the entry table into nRowsBefore and puts the number in the label. If the table cannot be
// read, both keep what they held.
void frmSql::showRowCount()
{
    vb::ignoreErrors([this] {
        nRowsBefore = table::countRows(::Tbl->Data1->recordset());
        lblInfo->setText(QStringLiteral("Anzahl der Datensätze in der untenstehenden Tabelle der Einträge = ")
                         + vb::Str(nRowsBefore) + QLatin1Char('\n')
                         + QStringLiteral("Bitte wählen Sie ganz oben eine passende SQL-Anweisung aus und formen "
                                          "Sie diese ggf. um."));
    });
}

// Shares the grid's width among its columns, the second getting three shares and the others one,
// which makes n + 2 shares. With 12 columns and 12960 twips, 700 are held back and 12260 / 14
// rounds to 876; the second column gets 2628.
void frmSql::fitColumns()
{
    vb::ignoreErrors([this] {
        const int n = sqlGrid->columnCount();
        const double width = sqlGrid->width() * ui::twipsPerPixelX(this);
        const int w = int(std::nearbyint((width - 700) / (n + 2)));
        for (int i = 0; i < n; ++i) {
            sqlGrid->setColumnWidth(i, i == 1 ? 3 * w : w);
            sqlGrid->setColumnVisible(i, true);
        }
    });
}

// Gives spare height to the grid and keeps the label below it; the widths stay as they are.
void frmSql::resizeEvent(QResizeEvent* event)
{
    ui::Form<QWidget>::resizeEvent(event);
    // A resize may come before the constructor has made both widgets.
    if (!sqlGrid || !lblInfo)
        return;
    // Twice the label's height is kept free, for the label and the gaps around it. With a window
    // 202 pixels high, the grid at 40 and a label of 32, the grid gets 202 - 40 - 64 = 98.
    const int height = this->height() - sqlGrid->y() - 2 * lblInfo->height();
    if (height > 0)
        sqlGrid->resize(sqlGrid->width(), height);
    // bottom() of a Qt rectangle is its last row inside, hence the + 1 to reach the first row
    // below the grid.
    lblInfo->move(lblInfo->x(), sqlGrid->geometry().bottom() + 1 + int(100 / ui::twipsPerPixelY(this)));
}

// Message boxes inside run() let further clicks through, so busy_ turns away a second start.
// Errors are caught before the flag is reset; one that escaped would leave both buttons dead.
void frmSql::btnApply_Click()
{
    if (busy_)
        return;
    busy_ = true;
    vb::ignoreErrors([this] { run(); });
    busy_ = false;
}

// Runs the statement in the box. The order matters: the old query goes first, then come the row
// count, the undo point, the questions to the user and the check of the plan, and only then is the
// statement stored and executed. Update and Delete finish in their own branch; a Select goes on to
// the result grid.
void frmSql::run()
{
    // The statement as the box held it at the click: no box shown on the
    // way, and nothing typed meanwhile, changes what runs.
    const QString statement = table::sqlStatementOf(cmbSqlText->currentText());
    // A query that changes no row (a selection, a refused statement) leaves the undo before it.
    doc::UndoOfferScope undo;
    const QString title = table::kTitle;
    const QChar br = table::kBreak;
    btnTake->setEnabled(false);
    btnSave->setEnabled(false);
    // The query of an earlier run must go, or a failed save of the new one
    // would run the earlier statement; only a missing one is no failure.
    const std::optional<vb::VbError> kept =
        vb::attempt([] { doc::dbMap.DeleteQueryDef(QStringLiteral("SqlData")); });
    if (kept && kept->number() != dao::err::ItemNotFound) {
        table::reportSqlError(kept->description());
        return;
    }
    nRowsBefore = table::countRows(::Tbl->Data1->recordset());
    // The first row describes the map, so fewer than two rows means there is no entry to work on.
    if (nRowsBefore < 2) {
        vb::nMsgAnswer = vb::MsgBox(QStringLiteral("SQL-Fehler:") + br + QStringLiteral("Zu wenig Datensätze in der Tabelle."),
                                    ui::vbOKOnly + ui::vbExclamation, title);
        return;
    }
    // Each step reports its failure; OK goes on with the next, Cancel ends.
    bool ended = false;
    // Returns true only when fn succeeded. After Cancel, ended is set and later steps are skipped.
    // After OK the run may go on, but a caller that needs the step's outcome tests the return
    // value and leaves anyway.
    const auto step = [&ended](const std::function<void()>& fn) {
        if (ended)
            return false;
        const std::optional<vb::VbError> e = vb::attempt(fn);
        if (e && !table::reportSqlError(e->description()))
            ended = true;
        return !e;
    };
    // The undo point has to be set before Execute below changes a row.
    step([] {
        int mode = 0;
        entries::Move_Eintrag(mode);
        doc::offerUndo(QStringLiteral("SQL-Abfrage"));
    });
    if (ended)
        return;
    // Reached also when the box holds only an explanation, such as " : Text", since the part
    // before the colon is then blank.
    if (statement.trimmed().isEmpty()) {
        vb::nMsgAnswer = vb::MsgBox(QStringLiteral("SQL-Fehler:") + br
                                        + QStringLiteral("Bitte geben Sie eine Sql-Abfrage in das Textfeld ein."),
                                    ui::vbOKOnly + ui::vbQuestion, title);
        return;
    }
    // takeOver() writes the rows in the order of the result, so sorting decides which entry is
    // drawn over another. The user is asked before anything is stored.
    if (statement.contains(QLatin1String("order by"), Qt::CaseInsensitive)) {
        const QStringList warning{QStringLiteral("Warnung:"),
                                  QStringLiteral("Eine SQL-Abfrage mit 'Order by' oder 'Grouping by'"),
                                  QStringLiteral("verändert die Reihenfolge der Datensätze."),
                                  QStringLiteral("Da die Karteneinträge in der Reihenfolge gezeichnet werden"),
                                  QStringLiteral("wie sie in der Tabelle aufgelistet sind"),
                                  QStringLiteral("können Einträge nach vorne und andere nach hinten gerückt,"),
                                  QStringLiteral("bzw. verdeckt werden."),
                                  QStringLiteral("Möchten Sie die Abfrage trotzdem fortsetzen?")};
        vb::nMsgAnswer = vb::MsgBox(warning.join(br), ui::vbYesNo + ui::vbQuestion, title);
        if (vb::nMsgAnswer != ui::vbYes)
            return;
    }
    const int kind = table::sqlKind(statement);
    // The statement's real kind must fit the path its words chose, and it
    // must stay within MapData: a refused statement runs not at all.
    QString refusal;
    // A statement the engine cannot analyse raises here; its description then serves as the
    // refusal and takes the same way out.
    const std::optional<vb::VbError> planFailure = vb::attempt(
        [&] { refusal = table::sqlRefusal(kind, dao::InspectStatement(doc::dbMap, statement)); });
    if (planFailure)
        refusal = planFailure->description();
    if (!refusal.isEmpty()) {
        table::reportSqlError(refusal);
        return;
    }
    // Without its query there is nothing to run, whatever the answer.
    if (!step([&statement] { doc::dbMap.CreateQueryDef(QStringLiteral("SqlData"), statement); }))
        return;

    if (kind == 1 || kind == 2) {
        // The first row describes the map: no statement changes or deletes it.
        QString header;
        // The bookmark of the first row is what the guard below needs to recognise the row.
        // Without it the statement must not run, so a failure ends the run even after OK.
        if (!step([&header] {
                dao::Recordset rs = ::Tbl->Data1->recordset();
                rs.MoveFirst();
                header = rs.Bookmark();
            }))
            return;
        // The guard is a named local so that it stands for as long as Execute runs.
        if (!step([&header] {
                const dao::RowGuard guard(doc::dbMap, QStringLiteral("MapData"), header);
                doc::dbMap.Execute(QStringLiteral("SqlData"));
            }))
            return;
        if (kind == 1) {
            step([] { mapview::Redraw_Map(); });
            lblInfo->setText(QStringLiteral("Datensätze in der untenstehenden Tabelle der Einträge wurden geändert."));
        } else {
            // After a Delete the control is refreshed and doc::rsMapData is set to its recordset
            // again before the map is redrawn, so both speak of the same rows.
            step([] {
                ::Tbl->Data1->Refresh();
                doc::rsMapData = ::Tbl->Data1->recordset();
                mapview::Redraw_Map();
            });
            step([this] { nRowsResult = table::countRows(::Tbl->Data1->recordset()); });
            // Both counts include the map's own first row, which cancels out: 120 before and 112
            // after gives 8 deleted.
            lblInfo->setText(QStringLiteral("Anzahl der gelöschten Datensätze = ") + vb::Str(nRowsBefore - nRowsResult));
        }
        // Only saving the statement is offered. Taking over stays off because MapData has already
        // been changed.
        if (!ended)
            btnSave->setEnabled(true);
        return;
    }

    // The recordset is kept in a member since it must outlive this run: the grid shows it and
    // takeOver() reads it later.
    if (!step([this] {
            rsSqlResult = doc::dbMap.OpenRecordset(QStringLiteral("SqlData"));
            sqlDt->setRecordset(rsSqlResult);
            sqlDt->Refresh();
        }))
        return;
    if (!step([this] { nRowsResult = table::countRows(rsSqlResult); }))
        return;
    // An empty result cannot be taken over, so the run ends with both buttons still off.
    if (nRowsResult == 0) {
        vb::nMsgAnswer = vb::MsgBox(QStringLiteral("SQL-Fehler:") + br + QStringLiteral("Anzahl der resultierenden Datensätze = ")
                                        + vb::Str(nRowsResult) + br + QStringLiteral("Bitte überprüfen Sie die Sql-Abfrage."),
                                    ui::vbOKOnly + ui::vbQuestion, title);
        return;
    }
    // Asks when nothing was filtered out, which also meets a Select that merely sorts the whole
    // table.
    if (nRowsResult == nRowsBefore) {
        vb::nMsgAnswer = vb::MsgBox(
            QStringLiteral("Warnung:") + br + QStringLiteral("Die SQL-Abfrage erzeugt keine Untermenge der Datensätze.") + br
                + QStringLiteral("Die Anzahl der Datensätze (= Karteneinträge) bleibt unverändert: ") + vb::Str(nRowsResult)
                + br + QStringLiteral("Möchten Sie die Abfrage trotzdem fortsetzen?"),
            ui::vbYesNo + ui::vbQuestion, title);
        if (vb::nMsgAnswer != ui::vbYes)
            return;
    }
    // A label breaks its lines at line feeds (message boxes take the carriage return).
    lblInfo->setText(QStringLiteral("ursprüngliche Anzahl der Datensätze: ") + vb::Str(nRowsBefore) + QLatin1Char('\n')
                     + QStringLiteral("Anzahl der ausgewählten Datensätze: ") + vb::Str(nRowsResult));
    // The columns are sized last, because their number follows from the result just bound.
    step([this] {
        sqlGrid->setEnabled(true);
        sqlGrid->ReBind();
        sqlGrid->Refresh();
        fitColumns();
    });
    ::Tbl->Tag = QStringLiteral("Dirty");
    // The last four characters, the file extension, make way for the new ending: "Karte.mdb"
    // becomes "Karte_SQL.mdb". takeOver() uses this caption as its target, so it is more than a
    // heading.
    step([this] {
        const QString caption = ::Tbl->DBGrid1->Caption();
        sqlGrid->setCaption(caption.left(caption.size() - 4) + QStringLiteral("_SQL.mdb"));
    });
    if (ended)
        return;
    btnTake->setEnabled(true);
    btnSave->setEnabled(true);
    raise();
}

// Shares busy_ with btnApply_Click: no new query can replace rsSqlResult while it is being taken
// over, and no take-over starts during a run.
void frmSql::btnTake_Click()
{
    if (busy_)
        return;
    busy_ = true;
    vb::ignoreErrors([this] { takeOver(); });
    busy_ = false;
}

// Makes the selected rows the new content of MapData. It checks the target name, reads the result
// into memory, sets an undo point, overwrites MapData in a transaction, drops point tables no
// longer needed, saves, and reopens and redraws. Up to the commit a failure ends it with a
// message; the stages after that each swallow their own errors, so one that fails does not hold
// back the next.
void frmSql::takeOver()
{
    const QString target = sqlGrid->Caption();
    // Checked first, while nothing has been changed yet.
    const QString reason = doc::Check_SaveTarget(target);
    if (!reason.isEmpty()) {
        vb::MsgBox(reason, ui::vbExclamation, table::kTitle);
        return;
    }
    // The result is read whole before MapData is written (it may be a query
    // of MapData itself), and written in one transaction: a failure leaves
    // MapData as it was.
    QSet<QString> keep{QStringLiteral("Qdata")};
    QVector<QVector<QVariant>> rows;
    QStringList fields;
    const std::optional<vb::VbError> readFailure = vb::attempt([&] {
        // This target is the entry recordset and hides the file name of the same name outside the
        // lambda.
        dao::Recordset target = ::Tbl->Data1->recordset();
        for (const dao::FieldDef& f : target.FieldDefs())
            fields << f.name;
        dao::Recordset rs = rsSqlResult;
        // Holds for each field of MapData its position in the result, or -1 when the result lacks
        // it. Fields are matched by name, so a Select may list its columns in another order.
        QVector<int> at;
        const QVector<dao::FieldDef> resultFields = rs.FieldDefs();
        for (int i = 0; i < fields.size(); ++i) {
            int found = -1;
            for (int j = 0; j < resultFields.size(); ++j)
                if (resultFields[j].name.compare(fields[i], Qt::CaseInsensitive) == 0)
                    found = j;
            // The first twelve fields are required, among them 0 (the ID) and 11 (the type), which
            // the loop below reads through this list. Later fields may be missing and are then
            // filled with an empty value.
            if (found < 0 && i < 12)
                throw vb::VbError(3265, QStringLiteral("Das Element '%1' ist in dieser Auflistung nicht vorhanden.")
                                            .arg(fields[i]));
            at << found;
        }
        if (rs.Bof() && rs.Eof())
            return;
        rs.MoveFirst();
        while (!rs.Eof()) {
            const QString id = rs.Fields(at[0]).Value().toString();
            const int typ = rs.Fields(at[11]).Value().toInt();
            // Coordinate-grid rows (type 15 or -15) are not copied, because those in MapData stay
            // where they are and would otherwise appear twice. Rows whose ID begins with "!" are
            // left out as well.
            if (!id.startsWith(QLatin1Char('!')) && std::abs(typ) != 15) {
                if (table::hasPointTable(typ))
                    keep.insert(entries::polyTableName(id));
                // Whatever its kind, a kept row's ID keeps the table it names.
                if (const QString named = entries::namedPointTable(id); !named.isEmpty())
                    keep.insert(named);
                // The values are put in MapData's field order, so that the write loop can use the
                // same index for both.
                QVector<QVariant> values;
                for (int i : std::as_const(at))
                    values << (i >= 0 ? rs.Fields(i).Value() : QVariant());
                rows << values;
            }
            rs.MoveNext();
        }
    });
    if (readFailure) {
        table::reportSqlError(readFailure->description());
        return;
    }
    // The take-over replaces the entries: its own undo point, since the
    // selection before it changed nothing and offered none.
    doc::UndoOfferScope undo;
    vb::ignoreErrors([] {
        int mode = 0;
        entries::Move_Eintrag(mode);
        doc::offerUndo(QStringLiteral("SQL-Abfrage"));
    });
    dao::Database db = doc::dbMap;
    const std::optional<vb::VbError> writeFailure = vb::attempt([&] {
        db.BeginTrans();
        try {
            const table::QuietGrid quiet;
            dao::Recordset rs = ::Tbl->Data1->recordset();
            // The first row describes the map and is stepped over, so it is neither overwritten
            // nor deleted.
            rs.MoveFirst();
            rs.MoveNext();
            // Looks at the current row of rs, so Eof must be tested before each call.
            const auto isGridRow = [&rs] { return std::abs(rs.Fields(11).Value().toInt()) == 15; };
            // Existing rows are overwritten in place, passing over grid rows. If MapData holds the
            // map row, A, a grid row, B and C, and the result is C, A, then A becomes C, the grid
            // row stays, B becomes A, and the old C is deleted below.
            for (const QVector<QVariant>& values : std::as_const(rows)) {
                while (!rs.Eof() && isGridRow())
                    rs.MoveNext();
                // More rows to write than MapData has room for raises and rolls back the whole
                // take-over.
                if (rs.Eof())
                    throw vb::VbError(3021, QStringLiteral("Kein aktueller Datensatz."));
                rs.Edit();
                for (int i = 0; i < values.size(); ++i)
                    rs.Fields(i).setValue(values[i]);
                rs.Update();
                rs.MoveNext();
            }
            // The rows left over go; the coordinate-grid rows stay.
            while (!rs.Eof()) {
                if (!isGridRow())
                    rs.Delete();
                // Needed after Delete too: a deleted row stays the current one until the recordset
                // moves.
                rs.MoveNext();
            }
            db.CommitTrans();
        } catch (...) {
            // The failure's own cause is shown, not a failed rollback after it.
            vb::ignoreErrors([&db] { db.Rollback(); });
            throw;
        }
    });
    if (writeFailure) {
        // The grid may still show rows from the undone transaction, so it is read again before the
        // message appears.
        vb::ignoreErrors([] { ::Tbl->Data1->Refresh(); });
        table::reportSqlError(writeFailure->description());
        return;
    }
    vb::ignoreErrors([] { ::Tbl->DBGrid1->ReBind(); });
    // Point tables no kept entry needs go; MapData, Qdata and the tables of
    // the engine and the layer stay.
    QStringList drop;
    // The names are collected first and the tables deleted afterwards, so the list of tables does
    // not change while it is being walked.
    vb::ignoreErrors([&] {
        for (const dao::TableDef& def : db.TableDefs()) {
            if (def.isSystem() || def.name == QLatin1String("MapData") || keep.contains(def.name)
                || def.name.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive)
                || def.name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
                continue;
            drop << def.name;
        }
    });
    // Each deletion catches its own error: a table that cannot be deleted does not save the others
    // from going.
    for (const QString& name : std::as_const(drop))
        vb::ignoreErrors([&db, name] { db.DeleteTableDef(name); });
    vb::ignoreErrors([&target] {
        ::Tbl->DBGrid1->setCaption(target);
        int mode = 4;
        doc::Save_Tabelle(mode);
    });
    // The rows hold other entries now: the marks of the entry active before
    // (its handles and the frame the redraw draws between them, its text
    // box, picture and foot point) go with it.
    vb::ignoreErrors([] {
        if (!::Map.loaded())
            return;
        ::Map->PolyAkt = false;
        ::Map->Text2->hide();
        ::Map->imgBild->hide();
        ::Map->imgRfLine->hide();
        mapview::Show_Handles(0);
    });
    vb::ignoreErrors([] { doc::Open_Tabelle(1); });
    vb::ignoreErrors([] { mapview::Redraw_Map(); });
}

// Adds the box's text, explanation included, to the list if it is new, and writes the whole list
// to SQL.ini.
void frmSql::btnSave_Click()
{
    vb::ignoreErrors([this] {
        const QString text = cmbSqlText->currentText();
        bool listed = false;
        for (int i = 0; i < cmbSqlText->count(); ++i)
            if (cmbSqlText->itemText(i) == text)
                listed = true;
        // Text already listed still goes on to the write below, so that removals made by
        // btnDeleteSql_Click reach the file too.
        if (listed)
            lblInfo->setText(QStringLiteral("Aktuelle SQL-Anweisung ist bereits in der Liste enthalten."));
        const QString trimmed = text.trimmed();
        if (trimmed.size() < 10)
            return;
        if (!listed) {
            // The first item added to an empty combo box becomes the current one and replaces the
            // edit text, so the text is put back as typed.
            const QString edit = cmbSqlText->currentText();
            cmbSqlText->addItem(trimmed);
            cmbSqlText->setEditText(edit);
        }
        QStringList lines;
        for (int i = 0; i < cmbSqlText->count(); ++i)
            if (cmbSqlText->itemText(i).trimmed().size() > 10)
                lines << cmbSqlText->itemText(i);
        // The list is kept only when the file took it: a failed write is named.
        if (const auto failure = vb::attempt([&] { vb::writeTextLines(table::iniPath(), lines); })) {
            lblInfo->setText(QStringLiteral("SQL-Anweisungen nicht gespeichert."));
            vb::MsgBox(failure->description() + QStringLiteral("\nDie SQL-Anweisungen wurden nicht gespeichert."),
                       ui::vbExclamation, QStringLiteral("SQL-Anweisungen speichern"));
        }
    });
    vb::ignoreErrors([this] { raise(); });
}

// Removes the statement from the list only if the box matches an item exactly, and only after a
// Yes. With duplicates the first one goes.
void frmSql::btnDeleteSql_Click()
{
    vb::ignoreErrors([this] {
        const QString text = cmbSqlText->currentText();
        int found = -1;
        for (int i = 0; i < cmbSqlText->count() && found < 0; ++i)
            if (cmbSqlText->itemText(i) == text)
                found = i;
        if (found < 0) {
            lblInfo->setText(QStringLiteral("SQL-Anweisung in der Auflistung nicht gefunden."));
            return;
        }
        // Copied before the removal, since the label still names the statement afterwards.
        const QString statement = cmbSqlText->itemText(found);
        vb::nMsgAnswer = vb::MsgBox(statement + table::kBreak + QStringLiteral("Wollen Sie diese SQL-Abfrage wirklich löschen?"),
                                    ui::vbYesNo + ui::vbQuestion, QStringLiteral("SQL-Abfrage löschen"));
        if (vb::nMsgAnswer != ui::vbYes)
            return;
        cmbSqlText->removeItem(found);
        // No other stored statement takes its place in the box.
        cmbSqlText->setEditText(QString());
        lblInfo->setText(QStringLiteral("SQL-Anweisung gelöscht: ") + statement);
        // SQL.ini still holds the statement at this point; the removal lasts only once
        // btnSave_Click has written the list.
        btnSave->setEnabled(true);
    });
}

}  // namespace forms

namespace table {

// The entry table is switched on first, because the window counts and queries the rows of its
// Data1. A failure there or at the toolbar does not keep the window from opening.
void mnuSQL_Click()
{
    vb::ignoreErrors([] { Tabelle_EinAus(QStringLiteral("On")); });
    vb::ignoreErrors([] { mainwindow::setToolbarTag(QStringLiteral("On")); });
    vb::ignoreErrors([] {
        ::frmSql->show();
        ::frmSql->raise();
    });
}

}  // namespace table
