// One import run of the import window: the rows of the source (all, the
// filter's or the picked ones) copied into the open map's entry table.

#include "document/EntryDatabase.h"
#include "document/CurrentRow.h"
#include "document/MapScale.h"
#include "mainwindow/WindowArrangement.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "platform/dao/Engine.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/Strings.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/UiHost.h"
#include "table/ImportRules.h"
#include "table/Tbl.h"
#include "table/frmImport.h"

#include <QApplication>
#include <QHash>
#include <QSet>
#include <QTimer>
#include <cstdlib>
#include <functional>

namespace {

using vb::CR;

// Rows between two turns of the event loop.
constexpr int kRowsPerTurn = 256;

void setPointers(int pointer)
{
    vb::ignoreErrors([pointer] {
        if (::Map.loaded())
            ui::setMousePointer(::Map.get(), pointer);
        ui::setScreenMousePointer(pointer);
    });
}

// The duplicate keys and the names in use of the open map's table, kept
// up to date while the run writes.
struct TargetIndex {
    QSet<QString> keys;
    QSet<QString> names;  // bases of the IDs, lower case

    void add(const QVariant* const nine[9], const QString& id)
    {
        const QString key = table::duplicateKey(nine);
        if (!key.isEmpty())
            keys.insert(key);
        names.insert(table::importBase(id).toLower());
    }
};

void indexTarget(dao::Recordset& target, TargetIndex& index)
{
    const int n = target.FieldCount();
    QVariant values[9];
    const QVariant* nine[9] = {};
    for (target.MoveFirst(); !target.Eof(); target.MoveNext()) {
        for (int k = 0; k < 9; ++k) {
            const int f = table::kDuplicateFields[k];
            const QVariant* held = f < n ? target.Fields(f).heldValue() : nullptr;
            values[k] = held ? *held : f < n ? target.Fields(f).Value() : QVariant();
            nine[k] = &values[k];
        }
        index.add(nine, values[0].toString());
    }
}

}  // namespace

namespace forms {

void frmImport::btnAdd_Click()
{
    doc::CurrentRowGuard keepCurrentRow;
    if (busy_)
        return;
    auto& S = table::import::state();
    dao::Recordset source;
    int sourceRows = 0;
    vb::ignoreErrors([&] {
        source = Dt->recordset();
        sourceRows = source.RecordCount();
    });
    if (sourceRows < 1) {
        vb::MsgBox(vb::LoadResString(744), ui::vbOKOnly + ui::vbInformation, vb::LoadResString(742));
        return;
    }
    busy_ = true;
    // Judged by what reached the file: a run rolled back or given up by a
    // full disk wrote rows and took them back, and leaves the undo before it.
    doc::UndoOfferScope undo;
    struct JudgeByCount {
        doc::UndoOfferScope& undo;
        const decltype(S.nImportCount)& count;
        ~JudgeByCount()
        {
            undo.outcome = count >= 1 ? doc::UndoOfferScope::Outcome::Changed : doc::UndoOfferScope::Outcome::Unchanged;
        }
    } judge{undo, S.nImportCount};
    vb::Steps step(0, ui::vbYesNo + ui::vbInformation);
    step.withTitle(vb::LoadResString(742)).leaveOn(ui::vbYes).withText([&S](const vb::VbError& e) {
        const QString head = e.number() == table::kFaultyGrid ? vb::LoadResString(1060) + CR + S.strSourcePath : e.description();
        return head + CR + CR + vb::Str(S.nImportCount) + vb::LoadResString(736) + vb::LoadResString(737);
    });
    // A step of the run; an item missing from a collection (a source column
    // the target does not have) is passed over in silence.
    const auto run = [&step](const std::function<void()>& fn) {
        return step([&fn] {
            try {
                fn();
            } catch (const vb::VbError& e) {
                if (e.number() != 3265)
                    throw;
            }
        });
    };
    // The run writes in one transaction: the table holds all of it or,
    // after a failure or an end midway, none of it.
    bool inTransaction = false;
    // Yes in a failure question: the run ends at once, its rows undone.
    const auto quit = [this, &inTransaction, &S] {
        if (inTransaction) {
            inTransaction = false;
            vb::ignoreErrors([] { doc::dbMap.Rollback(); });
            S.nImportCount = 0;
            lblInfo->setText(vb::LoadResString(740) + CR + vb::Str(0) + vb::LoadResString(736));
        }
        setPointers(0);
        busy_ = false;
    };

    // A run whose rows never reach the file leaves the table as unchanged as it was.
    QString tagBefore;
    vb::ignoreErrors([&] { tagBefore = ::Tbl->Tag; });
    dao::Recordset target;
    QString kept;
    vb::ignoreErrors([&] {
        target = ::Tbl->Data1->recordset();
        doc::rsMapData = target;
        target.MoveLast();
        kept = target.Bookmark();
    });
    setPointers(11);
    run([] {
        doc::offerUndo(QStringLiteral("Hinzuladen"));
    });
    run([&] {
        target.setBookmark(kept);
        btnReset->setEnabled(true);
    });
    run([&] {
        source.MoveFirst();
        target.MoveFirst();
    });
    if (step.left())
        return quit();

    table::GridCheck check = table::GridCheck::NoConversion;
    table::ImportConversion conv;
    run([&] { check = table::Check_ImportGrid(source, target, conv); });
    if (step.left())
        return quit();
    const bool converting = check == table::GridCheck::Convert;

    bool marker = false;
    const bool selecting = optSelect->isChecked();
    {
        // The table's grid reads the rows once at the end, not per row written.
        table::QuietGrid quiet;
        if (check != table::GridCheck::Stop) {
            S.nImportCount = 0;
            vb::ignoreErrors([&] { target.MoveLast(); });
            vb::ignoreErrors([] { Tabelle_EinAus(QStringLiteral("On")); });
            run([&] {
                doc::dbMap.BeginTrans();
                inTransaction = true;
            });
            if (step.left())
                return quit();
            run([&] {
                target = ::Tbl->Data1->recordset();
                doc::rsMapData = target;
                target.AddNew();
                target.Fields("ID").setValue(QStringLiteral("Import:"));
                target.Fields("Eintrag").setValue(S.strSourcePath);
                target.Fields("Typ").setValue(-1);
                target.Update();
                S.varMarkBookmark = target.LastModified();
                marker = true;
                ::Tbl->Tag = QStringLiteral("Dirty");
            });
            if (step.left())
                return quit();

            TargetIndex index;
            run([&] { indexTarget(target, index); });
            if (step.left())
                return quit();

            const QVector<dao::FieldDef> sourceFields = source.FieldDefs();
            const int nSource = int(sourceFields.size());
            const int nTarget = target.FieldCount();
            QVector<dao::FieldDef> targetFields = target.FieldDefs();
            QStringList rules;
            if (chkChange->isChecked())
                for (int i = 0; i < cmbChange->count(); ++i)
                    rules << cmbChange->itemText(i);

            // The rows to take: the picked ones, or every row after the header row.
            QStringList picked;
            int pickedAt = 0;
            bool ok = true;
            if (selecting) {
                btnAdd->setEnabled(false);
                vb::ignoreErrors([&] { picked = Dt->SelBookmarks(); });
                if (picked.isEmpty()) {
                    vb::MsgBox(vb::LoadResString(748), ui::vbOKOnly + ui::vbInformation, vb::LoadResString(750));
                    S.nImportCount = 0;
                    ok = false;
                }
            } else {
                run([&] {
                    source.MoveFirst();
                    if (!source.Eof() && source.Fields(0).Value().toString().startsWith(QLatin1Char('!')))
                        source.MoveNext();
                });
                if (step.left())
                    return quit();
            }
            // Positions the source on the next row to take; false at the end.
            bool first = true;
            const auto nextRow = [&]() -> bool {
                if (selecting) {
                    while (pickedAt < picked.size() && !step.left()) {
                        const QString mark = picked.at(pickedAt++);
                        bool placed = false;
                        run([&] {
                            source.setBookmark(mark);
                            placed = true;
                        });
                        if (placed)
                            return true;
                    }
                    return false;
                }
                if (!first)
                    run([&] { source.MoveNext(); });
                first = false;
                bool end = true;
                vb::ignoreErrors([&] { end = source.Eof(); });
                return !end && !step.left();
            };

            int processed = 0;
            QVector<QVariant> values(nSource);
            while (ok && nextRow()) {
                if (++processed % kRowsPerTurn == 0)
                    QApplication::processEvents();
                if (!run([&] {
                        for (int i = 0; i < nSource; ++i)
                            values[i] = source.Fields(i).Value();
                    }))
                    return quit();
                const QVariant* nine[9] = {};
                for (int k = 0; k < 9; ++k)
                    nine[k] = table::kDuplicateFields[k] < nSource ? &values[table::kDuplicateFields[k]] : nullptr;
                const QString key = table::duplicateKey(nine);
                if (!key.isEmpty() && index.keys.contains(key)) {
                    const QString eintrag = values.value(1).toString();
                    int answer = vb::MsgBox(eintrag + CR + vb::LoadResString(746) + vb::LoadResString(745),
                                            ui::vbYesNoCancel + ui::vbInformation, vb::LoadResString(742));
                    if (answer == ui::vbYes)
                        answer = vb::MsgBox(eintrag + CR + vb::LoadResString(747) + vb::LoadResString(745),
                                            ui::vbYesNoCancel + ui::vbInformation, vb::LoadResString(742));
                    vb::nMsgAnswer = answer;
                    if (answer == ui::vbCancel)
                        break;
                    if (answer == ui::vbNo)
                        continue;
                }
                const int typ = nSource > 11 && !dao::types::isNull(values[11]) ? int(values[11].toDouble()) : 0;
                // A grid row describes the source map's pixels: with positions
                // converted it would mislead a later import from this map.
                if (converting && std::abs(typ) == 15)
                    continue;

                QVector<QVariant> row = values;
                for (int i = 0; i < nSource && i < rules.size(); ++i) {
                    const bool number = sourceFields[i].attributes & dao::dbFixedField;
                    if (!run([&] { row[i] = table::applyChangeRule(rules.at(i), values[i], number); }))
                        return quit();
                }
                bool renumber = table::hasPointTable(typ);
                if (converting && nSource >= 12) {
                    if (!run([&] { renumber = table::Convert_ImportRow(conv, values, row); }))
                        return quit();
                }
                QString base;
                QString newName;
                if (renumber) {
                    const QString id = values.value(0).toString();
                    base = table::importBase(id);
                    // The next number whose name no entry and no table has yet:
                    // earlier imports keep their point tables.
                    int n = S.nImportNr;
                    do {
                        ++n;
                        newName = base + QLatin1Char('i') + QString::number(n);
                    } while (index.names.contains(newName.toLower()) || doc::dbMap.TableExists(newName));
                    S.nImportNr = n;
                    row[0] = table::importId(base, n, table::importSuffix(id));
                }

                bool added = false;
                run([&] {
                    target.AddNew();
                    added = true;
                });
                if (step.left())
                    return quit();
                for (int i = 0; added && i < nSource && i < nTarget; ++i) {
                    if (!run([&] { target.Fields(i).setValue(row[i]); }))
                        return quit();
                }
                bool written = false;
                if (added) {
                    run([&] {
                        target.Update();
                        written = true;
                    });
                    if (step.left())
                        return quit();
                    if (!written)
                        vb::ignoreErrors([&] { target.CancelUpdate(); });
                }
                if (!written)
                    continue;
                ::Tbl->Tag = QStringLiteral("Dirty");
                ++S.nImportCount;
                {
                    QVariant stored[9];
                    const QVariant* nineStored[9] = {};
                    for (int k = 0; k < 9; ++k) {
                        const int f = table::kDuplicateFields[k];
                        stored[k] = f < nSource ? row[f] : QVariant();
                        if (f < nTarget)
                            vb::ignoreErrors([&] { stored[k] = dao::types::toStored(targetFields[f], stored[k]); });
                        nineStored[k] = &stored[k];
                    }
                    index.add(nineStored, row[0].toString());
                }
                if (!renumber)
                    continue;
                index.names.insert(newName.toLower());
                // Failures of the point table leave it empty, without a question.
                vb::ignoreErrors([&] {
                    dao::TableDef def;
                    def.name = newName;
                    def.fields = {dao::FieldDef::make(QStringLiteral("xf"), dao::dbInteger),
                                  dao::FieldDef::make(QStringLiteral("yf"), dao::dbInteger)};
                    doc::dbMap.CreateTableDef(def);
                });
                vb::ignoreErrors([&] {
                    // The base is data: only a table of that name is read, never a statement.
                    if (!dbSource.TableExists(base))
                        return;
                    dao::Recordset from = dbSource.OpenRecordset(base, dao::dbOpenTable);
                    dao::Recordset to = doc::dbMap.OpenRecordset(newName, dao::dbOpenTable);
                    const int xf = 0;
                    const int yf = 1;
                    for (from.MoveFirst(); !from.Eof(); from.MoveNext()) {
                        QVariant x = from.Fields(xf).Value();
                        QVariant y = from.Fields(yf).Value();
                        if (converting && !dao::types::isNull(x) && x.toDouble() >= 0) {
                            std::int16_t px = 0, py = 0;
                            // A vertex that falls outside the open map is left out.
                            if (table::Convert_ImportPos(conv, vb::CLng(x.toDouble()), vb::CLng(y.toDouble()), px,
                                                         py)
                                != 1)
                                continue;
                            x = int(px);
                            y = int(py);
                        }
                        to.AddNew();
                        to.Fields(xf).setValue(x);
                        to.Fields(yf).setValue(y);
                        to.Update();
                    }
                    from.Close();
                    to.Close();
                });
            }
            if (step.left())
                return quit();
        }

        // Closing stage.
        if (S.nImportCount < 1 && marker) {
            vb::ignoreErrors([&] {
                target.setBookmark(S.varMarkBookmark);
                if (target.Fields("ID").Value().toString() == QLatin1String("Import:"))
                    target.Delete();
            });
        }
        bool commitFailed = false;
        if (inTransaction) {
            inTransaction = false;
            // The count is what reached the file: after a failed commit
            // (its question answered either way) nothing did.
            const int failuresBefore = step.failures();
            run([&S, &commitFailed] {
                try {
                    doc::dbMap.CommitTrans();
                    // Committed now, not when the program next waits: the count below is the file's.
                    if (auto e = doc::Flush_Tabelle())
                        throw *e;
                } catch (const vb::VbError&) {
                    // Rows a lock kept from the file stay held and are retried;
                    // a full disk made SQLite give them up. Judged before the
                    // question, which counts what the file holds: a retry while
                    // it is open may write the held rows.
                    commitFailed = !dao::HasUncommittedChanges(doc::dbMap.Name());
                    if (commitFailed)
                        S.nImportCount = 0;
                    throw;
                }
            });
            if (step.failures() != failuresBefore)
                vb::ignoreErrors([] { doc::dbMap.Rollback(); });
            else
                commitFailed = false;
        }
        if (commitFailed) {
            // The table shown is the file's again, without the rows that never reached it.
            vb::ignoreErrors([&] { ::Tbl->Tag = tagBefore; });
            doc::Reread_Tabelle();
            vb::ignoreErrors([&] { target = ::Tbl->Data1->recordset(); });
        }
        vb::ignoreErrors([&] { target.MoveLast(); });
    }
    if (step.left()) {
        vb::ignoreErrors([this] {
            bindWholeSource();
            showRows();
        });
        lblInfo->setText(vb::LoadResString(740) + CR + vb::Str(S.nImportCount) + vb::LoadResString(736));
        return quit();
    }
    setPointers(0);
    if (selecting)
        btnAdd->setEnabled(false);
    vb::ignoreErrors([this] {
        bindWholeSource();
        showRows();
    });
    if (selecting)
        optSelect_Click();
    const QString count = vb::Str(S.nImportCount);
    lblInfo->setText(vb::LoadResString(S.nImportCount >= 1 ? 738 : 740) + CR + count + vb::LoadResString(736));
    // Titled by what reached the file: no success after a failed commit.
    const int answer = vb::MsgBox(count + vb::LoadResString(736) + vb::LoadResString(737), ui::vbYesNo + ui::vbInformation,
                                  vb::LoadResString(S.nImportCount >= 1 ? 738 : 740));
    vb::nMsgAnswer = answer;
    busy_ = false;
    if (answer == ui::vbYes) {
        // Unloaded once this click has returned: the window must outlive its own handler.
        QTimer::singleShot(0, [] { ::frmImport.unload(); });
    } else if (optFilter->isChecked()) {
        btnAdd->setEnabled(false);
    }
    // The imported rows may hold a scale bar: the map's scale follows at once.
    if (S.nImportCount >= 1)
        vb::ignoreErrors([] { doc::Reread_Massstab(); });
    vb::ignoreErrors([] { mapview::Redraw_Map(); });
}

void frmImport::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    (void)UnloadMode;
    // A run or a source choice under way keeps the window.
    if (busy_)
        Cancel = 1;
}

}  // namespace forms
