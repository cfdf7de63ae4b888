#include "document/UserColumns.h"

#include "document/EntryDatabase.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "platform/dao/Engine.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/Strings.h"
#include "platform/ui/UiHost.h"
#include "table/ColumnDialogs.h"
#include "table/Tbl.h"

#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace doc {

namespace {

using vb::CR;
const QString kRemoveTitle = QStringLiteral("Spalte in der Tabelle löschen");

// The user column's position in MapData, or -1 when the name is a standard
// field or no field of the table.
int userColumnPosition(const QString& name)
{
    if (name.isEmpty() || Is_StandardField(name))
        return -1;
    int position = -1;
    vb::ignoreErrors([&] {
        dao::Database db = dao::OpenDatabase(EntryDatabasePath(), true);
        struct Closer {
            dao::Database& db;
            ~Closer() { vb::ignoreErrors([&] { db.Close(); }); }
        } closer{db};
        position = db.GetTableDef(QStringLiteral("MapData")).indexOf(name);
    });
    return position >= StandardFieldCount ? position : -1;
}

}  // namespace

bool Is_StandardField(const QString& name)
{
    static const QStringList standard{
        QStringLiteral("ID"), QStringLiteral("Eintrag"), QStringLiteral("Schrift"), QStringLiteral("Größe"),
        QStringLiteral("VG"), QStringLiteral("HG"),      QStringLiteral("RA"),      QStringLiteral("Xmap"),
        QStringLiteral("Ymap"), QStringLiteral("Xline"), QStringLiteral("Yline"),   QStringLiteral("Typ")};
    return standard.contains(name.trimmed(), Qt::CaseInsensitive);
}

QString UserColumnName(const QString& title)
{
    const QString name = title.trimmed();
    if (name.isEmpty())
        return vb::LoadResString(249);
    if (name == QLatin1String("Comment"))
        return QStringLiteral("Komment");
    return name;
}

int UserColumnWidth(const QString& text)
{
    const double value = vb::Val(text);
    // Beyond any field width: the layer caps text widths anyway.
    const int width = value >= 1e6 ? 1000000 : vb::CLng(value);
    return width < 1 ? 10 : width;
}

void Add_Spalte()
{
    forms::frmSpalteApp& dialog = *frmSpalteApp;
    // Edits the table still holds are committed before it is closed; a
    // failure ends the command with the table and the dialog open.
    if (auto failure = Flush_Tabelle()) {
        vb::MsgBox(failure->description(), ui::vbExclamation, vb::LoadResString(250));
        return;
    }
    QString title;
    dao::FieldDef field;
    bool appended = false;
    vb::Steps step(0, ui::vbOKCancel + ui::vbDefaultButton2 + ui::vbExclamation);
    step.withText([](const vb::VbError& e) { return e.description(); }).withTitle(vb::LoadResString(250));
    step([] {
        Close_Tabelle(0);
        Map->Neu = false;
    });
    step([] { dbMap = dao::OpenDatabase(EntryDatabasePath()); });
    step([&] {
        title = UserColumnName(dialog.txtTitel->text());
        int type = dao::dbText;
        if (dialog.optInteger->isChecked())
            type = dao::dbLong;
        if (dialog.optZahl->isChecked())
            type = dao::dbSingle;
        if (dialog.optText->isChecked())
            type = dao::dbText;
        field = dao::FieldDef::make(title, type, UserColumnWidth(dialog.txtBreite->text()));
        field.allowZeroLength = type == dao::dbText;
    });
    step([&] {
        dbMap.AppendField(QStringLiteral("MapData"), field);
        appended = true;
    });
    // Committed here, so that a failing write is shown, not lost.
    step([] { dbMap.Close(); });
    step([&] {
        if (appended && field.type != dao::dbText)
            Tbl->DBGrid1->setFieldAlignment(title, 1);
        Tbl->DBGrid1->ReBind();
    });
    step([] { Close_Tabelle(0); });
    step([] { frmSpalteApp.unload(); });
    step([] { Open_Tabelle(1); });
    const bool completed = !step.left();
    // The column takes no undo record of its own: the copy "Rückgängig"
    // restores has no such column, and would drop it with what it holds.
    if (appended)
        withdrawUndo();
    frmMDI->mnuSpaltDelete->setEnabled(true);
    if (!completed) {
        frmSpalteApp.unload();
        // The table was closed for the change; the entries stay reachable.
        vb::ignoreErrors([] { Open_Tabelle(1); });
    }
}

void Delete_Spalte()
{
    const int selected = Tbl->ColSelected;
    const QString name = selected >= 0 && selected < Tbl->DBGrid1->columnCount()
        ? Tbl->DBGrid1->columnCaption(selected)
        : QString();
    if (userColumnPosition(name) < 0) {
        vb::MsgBox(QStringLiteral("Bitte wählen Sie eine Spalte rechts von der Spalte 'Typ' aus."), ui::vbInformation,
                   kRemoveTitle);
        return;
    }
    if (auto failure = Flush_Tabelle()) {
        vb::MsgBox(failure->description(), ui::vbExclamation, kRemoveTitle);
        return;
    }

    Close_Tabelle(0);
    Map->Neu = false;
    std::optional<vb::VbError> failure = vb::attempt([&] {
        dbMap = dao::OpenDatabase(EntryDatabasePath());
        dbMap.DeleteField(QStringLiteral("MapData"), name);
        dbMap.Close();
    });
    if (failure) {
        vb::ignoreErrors([] { dbMap.Close(); });
        vb::MsgBox(name + CR + QStringLiteral("Die Spalte konnte nicht entfernt werden:") + CR + failure->description(),
                   ui::vbExclamation, kRemoveTitle);
        Open_Tabelle(1);
        return;
    }
    // The copy "Rückgängig" restores still holds the column: nothing may
    // bring a removed column back unasked.
    withdrawUndo();
    Close_Tabelle(0);
    Open_Tabelle(1);

    Tbl->DBGrid1->setFieldAlignment(name, 0);
    Tbl->DBGrid1->ReBind();
    if (Tbl->DBGrid1->columnCount() <= StandardFieldCount) {
        frmMDI->mnuSpaltDelete->setEnabled(false);
        frmSpalteDel.unload();
        return;
    }
    if (frmSpalteDel.loaded()) {
        frmSpalteDel->comRemove->setEnabled(false);
        frmSpalteDel->Label1->setText(QStringLiteral("Folgende Spalte wurde entfernt:") + CR + name);
    }
}

}  // namespace doc
