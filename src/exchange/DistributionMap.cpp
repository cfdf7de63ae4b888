/*
 * Swaps the texts of map entries for the values of one column of a linked source file, and puts
 * the former texts back. Make_Verbreitungskarte runs in two steps: called with 0 it takes the
 * file's path from the header row's ID, parses the file and shows it as a table in frmVList; a
 * click on a column head calls it again with that column's number. Column 1 restores, higher ones
 * exchange while frmVerbr shows progress and takes the wish to stop. Path, column positions and
 * names pass from the first step to the second in file-level variables, which is why an exchange
 * needs a table built before it. An entry's former text survives in its ID field, and the
 * restoring relies on that.
 */
#include "exchange/DistributionMap.h"

#include "common/SplitPath.h"
#include "document/CurrentRow.h"
#include "document/EntryDatabase.h"
#include "document/TypCode.h"
#include "exchange/NotePad.h"
#include "gridsquares/RasterMenus.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "platform/dao/DataControl.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Fields.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableModel.h"
#include "platform/help/Help.h"
#include "platform/runtime/Cp1252.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/Strings.h"
#include "platform/ui/UiHost.h"
#include "platform/ui/WindowKeyboard.h"
#include "table/Tbl.h"

#include <QApplication>
#include <QFileInfo>
#include <QHash>
#include <QHeaderView>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QPushButton>
#include <QTableView>
#include <algorithm>
#include <cmath>
#include <set>

namespace exchange {

namespace {

const QChar kSeparator(0x00B1);  // byte 177 of the source file, "±"
const QChar kPassOver(0x00F9);  // byte 249, "ù"

// The runtime's Mid: 1-based start, a start beyond the end gives "".
QString mid(const QString& s, int start, int length = -1)
{
    // The check comes first because QString::mid would take a negative index for 0 or less. A
    // negative length means the rest of the line.
    if (start < 1 || start > s.size() || length == 0)
        return {};
    return length < 0 ? s.mid(start - 1) : s.mid(start - 1, length);
}

// Line 1 or 2 of a header block with the byte 177 at position 35.
QString withSeparator(QString line)
{
    // Position 35 is index 34. A shorter line is padded to 35 characters first, so the write stays
    // inside the string; a longer one keeps its other characters.
    if (line.size() < 35)
        line = line.leftJustified(35, u' ');
    line[34] = kSeparator;
    return line;
}

// --- the exchange state, kept from the first call to the second ---------------
QString strQuelldatei;
// Taken from SourceLayout::lineCount; it scales the progress bar and nothing else.
int nQuellZeilen = 0;
QVector<int> arrSpaltenPos;
QStringList arrSpaltenName;  // the observation table's field names of columns 5 and more

// Path and line count stay as they are: the next build overwrites both. Without positions and
// names no column can be exchanged until then.
void clearState()
{
    arrSpaltenPos.clear();
    arrSpaltenName.clear();
}

// Names the source file in the message, then drops the columns already read, so that no run starts
// from the layout of a file that failed.
void sourceFileFailure()
{
    vb::MsgBox(vb::LoadResString(162) + strQuelldatei + QLatin1Char('\r') + vb::LoadResString(163) + QLatin1Char('\r') +
                   QStringLiteral("Sie müssen zuerst Nisthöhlennummern, Standorte, Beobachtungspunkte oder Meßstellen "
                                  "aus einer ASCII-Datei in eine Karte mit VELKOR importieren, dann können Sie diese "
                                  "primären Karteneinträge gegen die Beobachtungen an diesen Punkten austauschen."),
               ui::vbOKOnly + ui::vbInformation + ui::vbMsgBoxHelpButton, vb::LoadResString(161),
               help::mainHelpFile() + QStringLiteral("::/html/importData.htm"), 0);
    clearState();
}

// Shows the error and leaves the exchange state alone; the callers go on after it.
void generalFailure(const vb::VbError& error)
{
    vb::MsgBox(error.description(), ui::vbOKOnly + ui::vbExclamation, vb::LoadResString(161));
}

// The source file's lines; false after the source-file failure was shown.
bool readSource(QStringList& lines)
{
    try {
        lines = vb::readTextLines(strQuelldatei);
        return true;
    } catch (const vb::VbError&) {
        sourceFileFailure();
        return false;
    }
}

// Builds the observation table in QDATA.MDB from the layout.
void writeObservationTable(const SourceLayout& layout)
{
    const QString path = qdataPath();
    if (!QFileInfo::exists(path))
        dao::CreateDatabase(path);
    dao::Database db = dao::OpenDatabase(path);
    // In a database just created there is no such table yet; that error is passed over.
    vb::ignoreErrors([&] { db.DeleteTableDef(QStringLiteral("Qdata")); });
    dao::TableDef def;
    def.name = QStringLiteral("Qdata");
    def.fields = {dao::FieldDef::make(QStringLiteral("Nr"), dao::dbText, 5),
                  dao::FieldDef::make(QStringLiteral("Typ"), dao::dbText, 5),
                  dao::FieldDef::make(QStringLiteral("Spzf"), dao::dbText, 5),
                  dao::FieldDef::make(QStringLiteral("Ort"), dao::dbText, 60)};
    for (dao::FieldDef& f : def.fields)
        f.allowZeroLength = true;
    db.CreateTableDef(def);
    arrSpaltenName.clear();
    for (const QString& wanted : layout.names) {
        // A name the database refuses, or one that repeats, gets "-2", "-3" ...
        QString name = wanted;
        // The first try uses the name as read, each refusal the next suffix: "Eier", "Eier-2",
        // "Eier-3" up to "Eier-999". When that is refused too, the error goes to the caller.
        for (int n = 2;; ++n) {
            try {
                dao::FieldDef field = dao::FieldDef::make(name, dao::dbText, 80);
                field.allowZeroLength = true;
                db.AppendField(def.name, field);
                break;
            } catch (const vb::VbError&) {
                if (n > 999)
                    throw;
                name = wanted + u'-' + QString::number(n);
            }
        }
        arrSpaltenName << name;
    }
    db.BeginTrans();
    dao::Recordset rs = db.OpenRecordset(def.name, dao::dbOpenTable);
    const QStringList fixed = {QStringLiteral("Nr"), QStringLiteral("Typ"), QStringLiteral("Spzf"),
                               QStringLiteral("Ort")};
    for (const QStringList& values : layout.rows) {
        rs.AddNew();
        for (int k = 0; k < values.size(); ++k) {
            // Values 0 to 3 belong to the fixed fields, value 4 to the first name in
            // arrSpaltenName. The names as stored are needed here, since a repeated one got a
            // suffix.
            const QString field = k < 4 ? fixed[k] : arrSpaltenName.value(k - 4);
            // A value that cannot be stored is left out of its row.
            vb::ignoreErrors([&] { rs.Fields(field).setValue(values[k]); });
        }
        rs.Update();
    }
    rs.Close();
    db.CommitTrans();
    db.Close();
}

// --- the entries of the open map, indexed by their trimmed text ----------------

struct EntryRow {
    QString bookmark;
    QString id;
    QString eintrag;
    int typ = 0;
    bool found = false;
};

// Maps each trimmed entry text to the ordered row numbers that hold it. It refers to the caller's
// vector, which must outlive it, and rows added later are not indexed. Row 0, the header row, is
// included.
class EntryIndex {
public:
    explicit EntryIndex(QVector<EntryRow>& rows) : rows_(rows)
    {
        for (int r = 0; r < rows_.size(); ++r)
            byText_[vb::Trim(rows_[r].eintrag)].insert(r);
    }
    // The first row in table order whose trimmed text is the key, or -1.
    int first(const QString& key) const
    {
        // A text whose last row was changed leaves an empty set behind, so finding the key is not
        // enough.
        const auto it = byText_.constFind(key);
        return it == byText_.constEnd() || it->empty() ? -1 : *it->begin();
    }
    // To be called after the row has its new text, with the old one in `before`. This is what
    // serves duplicates: with "12" in rows 3 and 8, the first source line for "12" changes row 3
    // and the second finds row 8, unless the new text is "12" again.
    void changed(int r, const QString& before)
    {
        byText_[vb::Trim(before)].erase(r);
        byText_[vb::Trim(rows_[r].eintrag)].insert(r);
    }

private:
    QVector<EntryRow>& rows_;
    QHash<QString, std::set<int>> byText_;
};

// Copies the entries in table order with their bookmarks, so that they can be searched in memory
// and written later in any order. Element 0 is the header row, which is why other loops start at
// 1. The guard brings the recordset back to its current row after the walk.
QVector<EntryRow> readEntries(dao::Recordset& rs)
{
    doc::CurrentRowGuard keepCurrentRow;
    QVector<EntryRow> rows;
    const dao::Field id = rs.Fields("ID");
    const dao::Field eintrag = rs.Fields("Eintrag");
    const dao::Field typ = rs.Fields("Typ");
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        rows.push_back({rs.Bookmark(), id.Value().toString(), eintrag.Value().toString(), typ.Value().toInt()});
    return rows;
}

// Moves the recordset to the row and leaves it there. Without `withId` the stored ID is untouched,
// whatever row.id holds. Errors go to the caller, which passes over them so that one refused row
// does not end the run.
void writeRow(dao::Recordset& rs, const EntryRow& row, bool withId)
{
    rs.setBookmark(row.bookmark);
    rs.Edit();
    if (withId)
        rs.Fields("ID").setValue(row.id);
    rs.Fields("Eintrag").setValue(row.eintrag);
    rs.Update();
}

// The tag sits on the table window; while that is not loaded nothing is marked.
void markDirty()
{
    if (::Tbl.loaded())
        ::Tbl->Tag = QStringLiteral("Dirty");
}

// An ID without its leading "-" and its corner digit (a digit before a letter).
QString bareId(const QString& id)
{
    QString s = vb::Trim(id);
    if (s.startsWith(u'-'))
        s.remove(0, 1);
    // The second character decides: "2Text7" becomes "Text7", while the number "12" stays whole
    // because a digit follows its first digit.
    if (s.size() > 1 && s[0] >= u'1' && s[0] <= u'4' && s[1].isLetter())
        s.remove(0, 1);
    return s;
}

// A grid square keeps its name behind the grid's ID while it shows a value;
// texts keep theirs in the ID itself.
bool isSquare(const EntryRow& row)
{
    return doc::typKind(row.typ) == doc::TypPlanquadrat;
}

// Puts the former texts back: texts and symbols (hidden or marked too) whose
// ID is neither an unexchanged text ("Text...") nor a number ("Numm..."),
// and the names of the grid squares a run changed. Returns the rows written.
int restoreTexts(dao::Recordset& rs)
{
    const QString grid = gridsquares::squareId();
    int restored = 0;
    QVector<EntryRow> rows = readEntries(rs);
    for (int r = 1; r < rows.size(); ++r) {
        EntryRow& row = rows[r];
        if (isSquare(row)) {
            // An ID that is just the grid's own carries no name, so this square was not changed.
            // If squareId() gives "R1", the ID "R14711" puts "4711" back as the text and "R1" as
            // the ID.
            if (!row.id.startsWith(grid) || row.id.size() == grid.size())
                continue;
            row.eintrag = row.id.mid(grid.size());
            row.id = grid;
            if (vb::ignoreErrors([&] { writeRow(rs, row, true); }))
                ++restored;
            markDirty();
            continue;
        }
        if (!doc::isTextKind(doc::typKind(row.typ)))
            continue;
        QString id = bareId(row.id);
        if (id.startsWith(QLatin1String("Text")) || id.startsWith(QLatin1String("Numm")))
            continue;
        // What follows a ">" is not part of the former text: "Amsel>x" gives "Amsel". A ">" in
        // first place cuts nothing, as the text would be empty.
        const int gt = int(id.indexOf(u'>'));
        if (gt >= 1)
            id.truncate(gt);
        if (id == row.eintrag)
            continue;
        // The ID is not written, so it goes on holding the former text and a later exchange and
        // restoring still work.
        row.eintrag = id;
        if (vb::ignoreErrors([&] { writeRow(rs, row, false); }))
            ++restored;
        markDirty();
    }
    return restored;
}

// The value of a source line for the column starting at s.
QString lineValue(const QString& line, int s)
{
    // A column is 14 characters wide: for s = 36 positions 36 to 49 are taken. A line of up to 50
    // characters gives all it has from there.
    return line.size() > s + 14 ? mid(line, s, 14) : mid(line, s);
}

// Column numbers start at 1. Column 5 is the first name in arrSpaltenName; a number beyond the
// list gives an empty name.
QString columnName(int nCol)
{
    switch (nCol) {
    case 1:
        return QStringLiteral("Nr");
    case 2:
        return QStringLiteral("Typ");
    case 3:
        return QStringLiteral("Spzf");
    case 4:
        return QStringLiteral("Ort");
    default:
        return arrSpaltenName.value(nCol - 5);
    }
}

// The copy the next save writes: the database file's own extension replaced.
QString newCopyName(const QString& caption)
{
    const QFileInfo info(caption);
    const QString name = info.fileName();
    // The last dot counts, so "maps/Map.1990.mdb" becomes "maps/Map.1990-new.MDB". A dot in first
    // place is no extension and the name stays whole. Run on its own result, it adds "-new" once
    // more.
    const int dot = int(name.lastIndexOf(u'.'));
    const QString base = dot > 0 ? name.left(dot) : name;
    const int cut = int(caption.size() - name.size());
    return caption.left(cut) + base + QStringLiteral("-new.MDB");
}

void showProgress(forms::frmVerbr& w, int nCol, const QString& name)
{
    w.Nr->setText(QStringLiteral("ID"));
    w.Belg->setText(QStringLiteral("Belegung"));
    w.lblQuelle->setText(vb::LoadResString(170) + strQuelldatei);
    w.lblSpalte->setText(vb::LoadResString(171) + QString::number(nCol) + u'\n' + name.left(15));
    w.lblHinweis->setText(vb::LoadResString(172));
    w.lblBalken->setText(vb::LoadResString(173));
    w.lblWarten->setText(vb::LoadResString(174));
    // Clears a stop left over from an earlier run; otherwise the new one would ask at its first
    // line.
    w.Abbruch = false;
    w.show();
    w.raise();
    w.setFocus();
}

// Runs the restoring for column 1, otherwise the exchange: each source line gives a key and a
// value, the entry whose text is the key gets the value. The report goes to "Verbrtg.inf" in the
// database's folder and is opened at the end. After a confirmed stop nCol comes back as 1.
void exchangeColumn(int& nCol)
{
    const QString name = columnName(nCol);
    // A reference, not a copy: the table is closed and reopened below, and the run must write to
    // what doc::rsMapData holds afterwards.
    dao::Recordset& rs = doc::rsMapData;
    // A run that writes nothing leaves the undo before it.
    doc::UndoOfferScope undo;
    // The undo snapshot before the run's first change, restore runs included.
    vb::ignoreErrors([] {
        doc::Close_Tabelle(0);
        doc::Open_Tabelle(1);
    });
    doc::offerUndo(QStringLiteral("Verbreitungskarte"));
    // The header row's Eintrag stays the save target: the column name is not
    // written there.
    markDirty();
    if (nCol == 1) {
        // The user is told what came back, or that nothing did.
        const int restored = restoreTexts(rs);
        if (restored == 0)
            vb::MsgBox(QStringLiteral("Es gibt keine Originaleinträge, die wiederhergestellt werden können."),
                       ui::vbOKOnly + ui::vbInformation, vb::LoadResString(165));
        else
            vb::MsgBox(QString::number(restored)
                           + (restored == 1 ? QStringLiteral(" Originaleintrag wurde in die Karte wiederhergestellt.")
                                            : QStringLiteral(" Originaleinträge wurden in die Karte wiederhergestellt.")),
                       ui::vbOKOnly + ui::vbInformation, vb::LoadResString(165));
        return;
    }
    QStringList lines;
    if (!readSource(lines))
        return;
    QString folder, file = doc::Get_MdbName();
    paths::Split_Path(file, folder);
    if (!folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += u'/';
    const QString infoPath = folder + QStringLiteral("Verbrtg.inf");
    QString info = vb::LoadResString(303) + QStringLiteral("\r\n\r\n");
    // Replaces the report of an earlier run before the exchange starts. A failure is shown but
    // does not hold up the exchange.
    try {
        vb::writeFileBytes(infoPath, vb::cp1252::encode(info));
    } catch (const vb::VbError& error) {
        generalFailure(error);
    }
    const int s = arrSpaltenPos.value(nCol);
    forms::frmVerbr& w = *::frmVerbr;
    if (::Tbl.loaded())
        ::Tbl->DBGrid1->setVisible(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    showProgress(w, nCol, name);
    QVector<EntryRow> rows = readEntries(rs);
    EntryIndex index(rows);
    int nAusgetauscht = 0;
    bool stopped = false;
    // The run's writes go into one transaction. It is committed after a stop as well; the
    // restoring then writes the former texts over them.
    doc::dbMap.BeginTrans();
    // Counts lines so that the first six, the file's head, are passed over. Normally c is 2 at
    // lines[1] and reaches 7 at lines[6]; a leading "FELDOK" line is not counted, and reading
    // starts at lines[7].
    int c = 1;
    if (!lines.isEmpty() && lines[0].contains(QLatin1String("FELDOK")))
        c = 0;
    for (int i = 1; i < lines.size(); ++i) {
        // Lets the progress window repaint and its button and keys arrive. The window may also be
        // closed here, so it must be checked before `w` is touched again.
        QCoreApplication::processEvents();
        if (!::frmVerbr.loaded())
            break;
        if (w.Abbruch) {
            // "... abbrechen? Wenn Sie 'Nein' wählen, wird der Austausch fortgesetzt": Esc stops.
            if (vb::MsgBoxEscaping(vb::LoadResString(175), ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2,
                                   vb::LoadResString(179), ui::vbYes)
                == ui::vbYes) {
                nCol = 1;
                stopped = true;
                break;
            }
            w.Abbruch = false;
        }
        ++c;
        if (nQuellZeilen > 0) {
            // With c = 30 of 60 lines the bar has 10 stars and 10 points. c can run past
            // nQuellZeilen; the clamp keeps both lengths between 0 and 20.
            const int stars = std::clamp(int(std::nearbyint(double(c) / nQuellZeilen * 20)), 0, 20);
            w.lblBalken->setText(u'[' + QString(stars, u'*') + QString(20 - stars, u'.') + u']');
        }
        const QString& line = lines[i];
        const QString v = lineValue(line, s);
        // Left out are the file's head, values marked to be passed over and lines with the
        // separator, which are header lines of a block.
        if (c < 7 || v.startsWith(kPassOver) || line.contains(kSeparator))
            continue;
        const QString k1 = vb::Trim(line.left(4));
        if (k1.isEmpty())
            continue;
        // The key is first tried with its addition from positions 6 to 10, then without: "12" and
        // "A" look for "12A" and, if no entry has that text, for "12". With a blank addition both
        // keys are equal and one try is enough.
        QString k = k1 + vb::Trim(mid(line, 6, 5));
        for (;;) {
            w.Text1->setText(k);
            w.Text2->setText(v);
            const int r = index.first(k);
            if (r >= 0) {
                EntryRow& row = rows[r];
                row.found = true;
                const QString id4 = vb::Trim(row.id).left(4);
                // An ID with "!" is the header row's link to the source file. It is indexed like
                // the others but must not be overwritten.
                if (!id4.startsWith(u'!')) {
                    const QString before = row.eintrag;
                    // The former text goes into the ID on the first exchange alone, while the ID
                    // is still a generic one. Once it holds a former text it stays, or the
                    // restoring would bring back an exchanged value. A square gets its name behind
                    // the grid's ID, since restoreTexts recognises it by that start.
                    const bool newId = id4 == u"Text" || id4 == u"Numm" ||
                                       (isSquare(row) && row.id == gridsquares::squareId());
                    if (newId)
                        row.id = isSquare(row) ? row.id + before : before;
                    row.eintrag = vb::Trim(v);
                    vb::ignoreErrors([&] { writeRow(rs, row, newId); });
                    // Must follow the change of row.eintrag, because the index reads the new text
                    // from the row.
                    index.changed(r, before);
                    ++nAusgetauscht;
                }
                break;
            }
            if (k == k1)
                break;
            k = k1;
        }
    }
    vb::ignoreErrors([] { doc::dbMap.CommitTrans(); });
    QApplication::restoreOverrideCursor();
    if (::Tbl.loaded()) {
        vb::ignoreErrors([] { ::Tbl->Data1->Refresh(); });
        ::Tbl->DBGrid1->setVisible(true);
    }
    markDirty();
    if (::frmVerbr.loaded())
        w.hide();
    // restoreTexts goes by the IDs, so values from earlier runs are taken back too, not just those
    // of the run stopped. No report is completed and the save target stays.
    if (stopped) {
        restoreTexts(rs);
        return;
    }
    info += QStringLiteral("\r\n") + vb::LoadResString(306) + QStringLiteral(" ") + QString::number(nAusgetauscht) +
            QStringLiteral("\r\n");
    QStringList missing;
    static const QStringList kNeverListed = {"4", "40", "-4", "-40", "5", "-5", "11", "-11"};
    // Lists the entries no source line named. The header row is left out by starting at 1, the
    // types in kNeverListed by their number.
    for (int r = 1; r < rows.size(); ++r)
        if (!rows[r].found && !kNeverListed.contains(QString::number(rows[r].typ)))
            missing << vb::Trim(rows[r].eintrag) + QStringLiteral("\r\n");
    info += QStringLiteral("\r\n") + strQuelldatei + QStringLiteral("\r\n") + vb::LoadResString(missing.isEmpty() ? 357 : 304) +
            QStringLiteral("\r\n") + missing.join(QString());
    if (::Tbl.loaded()) {
        // The next save writes this copy without asking again.
        const QString copy = newCopyName(::Tbl->DBGrid1->Caption());
        ::Tbl->DBGrid1->setCaption(copy);
        doc::Note_SaveTargetChosen(copy);
    }
    try {
        vb::writeFileBytes(infoPath, vb::cp1252::encode(info));
    } catch (const vb::VbError& error) {
        generalFailure(error);
    }
    Load_TextFile(infoPath);
}

// The first step: reads the link in the header row, parses the file and fills the list window with
// it. Positions and line count are kept for the column chosen later.
void buildObservationTable()
{
    doc::CurrentRowGuard keepCurrentRow;
    dao::Recordset& rs = doc::rsMapData;
    // A table with only its header row holds no entries.
    if (!rs || rs.RecordCount() < 2) {
        vb::MsgBox(vb::LoadResString(158), ui::vbOKOnly + ui::vbInformation, vb::LoadResString(159));
        return;
    }
    forms::frmVList& w = *::objVList;
    w.show();
    // Hidden while the table behind it is replaced, and shown again at the end even if that
    // failed.
    w.Tbl->setVisible(false);
    rs.MoveFirst();
    const QString id = rs.Fields("ID").Value().toString();
    if (!id.startsWith(u'!')) {
        vb::MsgBox(vb::LoadResString(163), ui::vbOKOnly + ui::vbInformation, vb::LoadResString(161));
        ::objVList.unload();
        clearState();
        return;
    }
    // The link is "!" followed by the path.
    strQuelldatei = id.mid(1);
    w.Txt->setText(vb::LoadResString(160) + u'\n' + strQuelldatei);
    QStringList lines;
    if (!readSource(lines))
        return;
    const SourceLayout layout = readSourceLayout(lines);
    for (const QString& title : layout.titles)
        w.Txt->setText(w.Txt->text() + u'\n' + title);
    arrSpaltenPos = layout.positions;
    nQuellZeilen = layout.lineCount;
    try {
        // The window lets go of the table before it is made anew.
        dao::Database shown = w.QLD->database();
        if (shown.isOpen())
            shown.Close();
        writeObservationTable(layout);
        w.QLD->setDatabaseName(qdataPath());
        w.QLD->setRecordSource(QStringLiteral("Qdata"));
        w.QLD->Refresh();
    } catch (const vb::VbError& error) {
        generalFailure(error);
    }
    w.Tbl->setVisible(true);
}

}  // namespace

QString qdataPath()
{
    return vb::inProgramFolder(QStringLiteral("QDATA.MDB"));
}

SourceLayout readSourceLayout(const QStringList& lines)
{
    SourceLayout layout;
    // The eight leading numbers, separated by commas, blanks or line ends.
    int numbers = 0;
    int i = 0;
    // Whole lines are used up: "1, 2, 3" and "4 5 6 7 8" are two lines of numbers, and the first
    // block starts at the third.
    while (i < lines.size() && numbers < 8) {
        const QStringList items =
            lines[i].split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts);
        numbers += int(items.size());
        ++i;
    }
    int n = 0;
    int count = 0;
    for (; i < lines.size(); ++i) {
        const QString& line = lines[i];
        ++count;
        if (line.contains(QLatin1String("FELDOK"))) {
            count = 0;
        } else if (count > 16) {
        } else if (count == 2 || count == 3) {
            if (!line.contains(kSeparator))
                layout.titles << line;
        } else if (count == 4) {
            // The separator is set at position 35 in both lines, so the search for the first value
            // column finds one there even if the file has none.
            const QString h1 = withSeparator(line);
            const QString h2 = withSeparator(lines.value(i + 1));
            // Its length gives the column count: 79 characters make (79 - 34) / 15 + 4 = 7
            // columns, four fixed and three with values. There are at least the four fixed ones.
            const QString h3 = lines.value(i + 2);
            i += 2;
            count += 2;
            const bool first = !layout.hasHeader;
            if (first)
                n = std::max(4, int(std::lround((h3.size() - 34) / 15.0 + 4)));
            layout.hasHeader = true;
            // Index 0 is unused. With more than four columns the slot n + 1 stays 0, which marks
            // the last column as open to the line's end.
            QVector<int> pos(n + 2, 0);
            const int fixed[] = {1, 5, 10, 15, 35};
            for (int k = 1; k <= 5 && k <= n + 1; ++k)
                pos[k] = fixed[k - 1];
            int s = 33;
            for (int k = 4; k <= n - 1; ++k) {
                // p is the separator's position counted from 1 and thus also the index of the
                // character after it. A separator at position 35 gives p = 35 and a column start
                // of 36; the next search begins behind it, and one at position 50 gives 51.
                const int p = int(h1.indexOf(kSeparator, std::max(0, s - 1))) + 1;
                pos[k + 1] = p + 1;
                s = p + 1;
                if (!first)
                    continue;
                const QString a = vb::Trim(h1.mid(p, 14));
                const QString b = vb::Trim(h2.mid(p, 14));
                // The two header lines make one name, blanks and points becoming "-": "Anz." over
                // "Eier" gives "Anz-/Eier". With an empty upper line the lower one stands alone.
                QString name = vb::Trim(a.isEmpty() ? b : a + u'/' + b);
                name.replace(u' ', u'-').replace(u'.', u'-');
                layout.names << name;
            }
            layout.positions = pos;
        } else if (count >= 7 && layout.hasHeader) {
            QStringList values;
            const QVector<int>& pos = layout.positions;
            for (int k = 1; k <= n; ++k) {
                const int to = pos[k + 1];
                // A column runs up to the next one's start: 36 and 51 give 15 characters, the
                // separator's place included. Without a next start the rest of the line is taken;
                // a start at or before the column's own gives an empty value.
                const int length = to < 1 ? -1 : to - pos[k];
                values << (length == 0 || (to >= 1 && length < 0) ? QString()
                                                                  : vb::Trim(mid(line, pos[k], length)));
            }
            layout.rows << values;
        }
    }
    layout.lineCount = count;
    return layout;
}

// Up to 0 nCol builds the table, 1 restores the former texts, and anything higher exchanges for
// that column. After a column was chosen the state is cleared on each way out, cancelling
// included, so the next exchange starts with a new build.
void Make_Verbreitungskarte(int& nCol)
{
    if (nCol <= 0) {
        try {
            buildObservationTable();
        } catch (const vb::VbError&) {
            sourceFileFailure();
        }
        return;
    }
    const bool restoring = nCol == 1;
    const QString name = columnName(nCol);
    // Restoring reads no source file; the name merely gets it past the check for an empty path.
    if (restoring)
        strQuelldatei = QStringLiteral("NoFile");
    if (strQuelldatei.isEmpty()) {
        vb::MsgBox(vb::LoadResString(163), ui::vbOKOnly + ui::vbInformation, vb::LoadResString(161));
        ::objVList.unload();
        clearState();
        return;
    }
    int answer;
    if (restoring) {
        if (::Tbl.loaded())
            ::Tbl->DBGrid1->setVisible(true);
        answer = vb::MsgBox(vb::LoadResString(164), ui::vbOKCancel + ui::vbInformation, vb::LoadResString(165));
    } else {
        answer = vb::MsgBox(vb::LoadResString(166) + strQuelldatei + vb::LoadResString(167) + QStringLiteral(" ") + QString::number(nCol) +
                                u'\r' + name,
                            ui::vbOKCancel + ui::vbInformation, vb::LoadResString(161));
    }
    // Hidden before the long run and also after cancelling, as the columns it shows are no longer
    // held.
    if (::objVList.loaded())
        ::objVList->hide();
    if (answer == ui::vbCancel) {
        clearState();
        return;
    }
    dao::Recordset& rs = doc::rsMapData;
    // Refused when there are neither entries nor an open text window.
    if ((!rs || rs.RecordCount() == 0) && exchange::textWindowCount() == 0) {
        vb::MsgBox(vb::LoadResString(168), ui::vbOKOnly + ui::vbInformation, vb::LoadResString(169));
        clearState();
        return;
    }
    try {
        exchangeColumn(nCol);
    } catch (const vb::VbError& error) {
        generalFailure(error);
    }
    clearState();
}

}  // namespace exchange

namespace forms {

// The data control feeds the model and the model the view. The control has no database yet:
// buildObservationTable gives it one and refreshes it. It is read-only, as the table is there just
// to choose a column.
frmVList::frmVList()
{
    setObjectName(QStringLiteral("frmVList"));
    setWindowFlag(Qt::Window, true);
    setWindowTitle(QStringLiteral("Verbreitungskarte  erstellen"));
    resize(640, 320);
    Txt = new QLabel(vb::LoadResString(160), this);
    Txt->setGeometry(8, 4, 624, 60);
    Txt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Tbl = new QTableView(this);
    Tbl->setGeometry(8, 68, 624, 220);
    Tbl->setToolTip(QStringLiteral("Mauszeiger in die oberste Zeile einer Spalte setzen und linke Maustaste drücken"));
    Info = new QLabel(QStringLiteral("  Wählen Sie bitte eine Spalte aus - Taste F1 -> Hilfe"), this);
    Info->setGeometry(8, 292, 624, 20);
    QLD = new dao::DataControl(this);
    QLD->setReadOnly(true);
    model = new dao::TableModel(QLD, this);
    Tbl->setModel(model);
    // The exchange hides this window: it runs after the click has returned.
    connect(Tbl->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { Tbl_HeadClick(column); }, Qt::QueuedConnection);
}

// The view counts columns from 0, the exchange from 1: the head "Nr" is column 1 and restores, the
// fifth head passes 5, the first value column. The map is redrawn after each call, cancelled ones
// included, if it is loaded and a map is open.
void frmVList::Tbl_HeadClick(int column)
{
    vb::ignoreErrors([column] {
        int nCol = column + 1;
        exchange::Make_Verbreitungskarte(nCol);
        if (::Map.loaded() && ::frmMDI.loaded() && ::frmMDI->Karte)
            mapview::Redraw_Map();
    });
}

namespace {
// Registers the window while the program's static objects are set up, with no call needed. The
// constructor names the constant so that it counts as used.
const bool distributionMapRegistered = doc::registerToolWindowForm(doc::ToolWindow::frmVerbr, ::frmVerbr);
}

// Lays out the progress window with fixed places. Its texts are placeholders until showProgress
// and the exchange loop fill them: Text1 with the key looked for, Text2 with the new value.
frmVerbr::frmVerbr()
    : doc::ToolWindowForm(QStringLiteral("frmVerbr"), QStringLiteral("Verbreitung erstellen"))
{
    ui::giveHelpTopic(this, 61);
    (void)distributionMapRegistered;
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    setWindowTitle(QStringLiteral("Verbreitung erstellen"));
    setFixedSize(262, 330);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(8);
    QFont courier(QStringLiteral("Courier New"));
    courier.setPointSize(8);
    const auto label = [&](int x, int y, int w, int h, const QFont& font) {
        auto* l = new QLabel(this);
        l->setGeometry(x, y, w, h);
        l->setFont(font);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return l;
    };
    lblQuelle = label(1, 1, 260, 48, arial);
    lblQuelle->setWordWrap(true);
    lblSpalte = label(0, 50, 260, 30, arial);
    lblHinweis = label(0, 82, 260, 30, arial);
    lblBalken = label(60, 240, 200, 16, courier);
    lblWarten = label(100, 270, 120, 16, courier);
    Nr = label(64, 121, 40, 20, arial);
    Belg = label(170, 121, 64, 20, arial);
    Text1 = new QLineEdit(QStringLiteral("Text1"), this);
    Text1->setGeometry(16, 145, 114, 30);
    Text1->setFont(courier);
    Text1->setToolTip(QStringLiteral("alter Karteneintrag"));
    Text2 = new QLineEdit(QStringLiteral("Text2"), this);
    Text2->setGeometry(145, 145, 114, 30);
    Text2->setFont(courier);
    Text2->setToolTip(QStringLiteral("neuer Karteneintrag"));
    CMD = new QPushButton(QStringLiteral("Abbrechen"), this);
    CMD->setGeometry(72, 288, 153, 33);
    CMD->setToolTip(QStringLiteral("Austausch der Karteinträge beenden"));
    // Sets a flag and nothing more. The exchange loop reads it at its next source line and asks
    // before it stops.
    connect(CMD, &QPushButton::clicked, this, [this] { Abbruch = true; });
}

// Esc acts like the button. Each key is accepted without going to the base class, so none is
// passed on to a parent.
void frmVerbr::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        Abbruch = true;
    event->accept();
}

}  // namespace forms
