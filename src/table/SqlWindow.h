// The window "SQL-Abfrage": runs one SQL statement of the user's on the
// entry table MapData. Update and Delete statements change MapData (never
// its first row); every other statement is a query whose result shows in
// the window's own grid and can be taken over as the map's entries, saved
// under "..._SQL.mdb". Statements are kept in SQL.ini in the program folder.
//
// The user's statement stays within MapData: a query may read any table of
// the entry database, an Update or Delete may write only MapData, and
// nothing else (inserts, schema changes, attaching, pragmas, transactions)
// runs.
#pragma once

#include "platform/dao/DataControl.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/Forms.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

namespace dao {
struct StatementPlan;
}

namespace table {

class DBGrid;

// The six example statements offered when SQL.ini lists none.
QStringList sqlExamples();
// The statement of a list line: the part before the first ":", trimmed; a
// line without ":" as it is.
QString sqlStatementOf(const QString& line);
// How the window classifies a statement: 1 Update, 2 Delete, 0 Select.
int sqlKind(const QString& statement);
// Whether the statement's real kind fits the window's path and stays
// within MapData; "" when it may run, else the reason shown.
QString sqlRefusal(int kind, const dao::StatementPlan& plan);
}  // namespace table

namespace forms {

class frmSql : public ui::Form<QWidget> {
    Q_OBJECT
public:
    frmSql();
    ~frmSql() override;

    QComboBox* cmbSqlText = nullptr;
    table::DBGrid* sqlGrid = nullptr;
    QPushButton* btnApply = nullptr;
    QPushButton* btnTake = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnDeleteSql = nullptr;
    dao::DataControl* sqlDt = nullptr;
    QLabel* lblInfo = nullptr;

    void Form_Load() override;
    void btnApply_Click();
    void btnTake_Click();
    void btnSave_Click();
    void btnDeleteSql_Click();

    // The state of the last run.
    dao::Recordset rsSqlResult;
    int nRowsBefore = 0;
    int nRowsResult = 0;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void run();
    void takeOver();
    void fitColumns();
    // The table's row count and the first hint, as the window opens.
    void showRowCount();
    bool busy_ = false;
};

}  // namespace forms

inline ui::FormRef<forms::frmSql> frmSql;

namespace table {

// The menu command "SQL".
void mnuSQL_Click();

}  // namespace table
