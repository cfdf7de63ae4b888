// Distribution maps from a source-data file of the field-data program
// FELDOK: the observation table Qdata (in QDATA.MDB of the program folder),
// shown in the observation window frmVList, and the exchange of the map's
// entry texts for one column's values, with the progress window frmVerbr
// and the information file Verbrtg.inf.
#pragma once

#include "document/ToolWindowForm.h"
#include "platform/ui/Forms.h"

#include <QString>
#include <QStringList>
#include <QVector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace dao {
class DataControl;
class TableModel;
}  // namespace dao

namespace exchange {

// A source-data file as the observation table reads it.
struct SourceLayout {
    QStringList titles;  // title lines without the byte 177
    QVector<int> positions;  // 1-based start of data column k at [k]; [n + 1] 0: to the end
    QStringList names;  // field names of the data columns 5 and more
    QVector<QStringList> rows;  // the values of each data line, trimmed
    int lineCount = 0;  // the count at the end of the file
    bool hasHeader = false;
};

// Reads the lines of a source-data file (the eight leading numbers first).
// Only the first header block names the columns; later ones renew the
// positions.
SourceLayout readSourceLayout(const QStringList& lines);

// The observation table's database: QDATA.MDB in the program folder.
QString qdataPath();

// nCol 0 or less reads the linked source file into the observation table and
// shows it; 1 or more exchanges the entries' texts for that column's values
// (1 restores them). A stop confirmed with Yes sets nCol to 1.
void Make_Verbreitungskarte(int& nCol);

}  // namespace exchange

namespace forms {

// The observation window "Verbreitungskarte  erstellen".
class frmVList : public ui::Form<QWidget> {
    Q_OBJECT
public:
    frmVList();
    QLabel* Info = nullptr;
    QLabel* Txt = nullptr;
    QTableView* Tbl = nullptr;
    dao::DataControl* QLD = nullptr;
    dao::TableModel* model = nullptr;
    // The grid's header click: the exchange of that column, then the redraw.
    void Tbl_HeadClick(int column);
};

// The progress window "Verbreitung erstellen".
class frmVerbr : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmVerbr();
    bool Abbruch = false;
    QPushButton* CMD = nullptr;
    QLabel* Nr = nullptr;
    QLabel* Belg = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLabel* lblQuelle = nullptr;  // the drawn texts
    QLabel* lblSpalte = nullptr;
    QLabel* lblHinweis = nullptr;
    QLabel* lblBalken = nullptr;
    QLabel* lblWarten = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace forms

inline ui::FormRef<forms::frmVList> objVList;
inline ui::FormRef<forms::frmVerbr> frmVerbr;
