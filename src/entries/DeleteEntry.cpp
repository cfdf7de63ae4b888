#include "entries/DeleteEntry.h"

#include "analysis/MeasureWindows.h"
#include "document/EntryDatabase.h"
#include "document/MapScale.h"
#include "document/TypCode.h"
#include "entries/FieldValues.h"
#include "entries/FontCode.h"
#include "entries/LineAreaWindows.h"
#include "entries/LinesAreas.h"
#include "exchange/NotePad.h"
#include "gridsquares/RasterMenus.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Handles.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/Strings.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/PanelStatusBar.h"
#include "table/Tbl.h"

#include <QPushButton>

namespace entries {

namespace {

using vb::CR;

bool isLineOrArea(int n)
{
    return n == 4 || n == 40;
}

// What the question needs of the active row.
struct ActiveRow {
    int n = 0;  // Typ as stored
    QString id, eintrag, schrift;
    int groesse = 0;
};

// The hint for a map that holds only its header row: nothing to delete yet.
void hintNoEntries()
{
    vb::MsgBox(QStringLiteral("Texte, Symbole und Bilder setzen Sie über das Menü \"Objekt\" mit \"Text\", "
                              "\"Symbol\" und \"Bild\" in die Karte."),
               ui::vbOKOnly + ui::vbInformation, QStringLiteral("Die Karte enthält noch keine Einträge"));
}

// The deletion of one entry: an explicit list of steps, each reported
// ("Programmfehler  206") with the next one going on.
class Deletion {
public:
    explicit Deletion(DeleteTarget target) : target_(target)
    {
        step_.withText([](const vb::VbError& e) { return e.description(); });
    }

    void run();

private:
    enum class Went { On, ToEnd, Stop };
    Went referenceLineOnly();
    Went inPlaceControls();
    bool readActiveRow();
    bool isHeaderRow();
    void deleteRow();
    void lineAreaTail(bool deleted);
    void end();

    forms::Map& m = *::Map;
    dao::Recordset& rs = doc::rsMapData;
    DeleteTarget target_;
    vb::Steps step_{206, ui::vbOKOnly + ui::vbExclamation};
    ActiveRow row_;
};

void Deletion::run()
{
    int rows = -1;
    vb::ignoreErrors([&] { rows = rs.RecordCount(); });
    if (rows == 0 || rows == 1) {
        hintNoEntries();
        return;
    }
    if (target_ == DeleteTarget::Active) {
        Went went = referenceLineOnly();
        if (went == Went::On)
            went = inPlaceControls();
        if (went == Went::ToEnd) {
            end();
            return;
        }
    }
    if (!readActiveRow())
        return;
    if (doc::typMarked(row_.n)) {
        if (target_ == DeleteTarget::Active) {
            // A marked entry goes with all marked entries, after their own question.
            Delete_Markierte();
            return;
        }
        row_.n = doc::typKind(row_.n);
    }

    bool yes = row_.eintrag == QLatin1String("Entwurf");
    if (!yes) {
        if (isHeaderRow())
            return;
        // A line, area or figure names the entries assigned to it: they stay behind.
        const int kind = doc::typKind(row_.n);
        const int assigned = isLineOrArea(kind) || doc::isFigureKind(kind) ? assignedEntryCount({row_.id}) : 0;
        vb::nMsgAnswer = vb::MsgBox(
            deleteQuestionText(row_.n, row_.id, shownEntryText(row_.eintrag, row_.schrift), row_.schrift, row_.groesse,
                               assigned),
            ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, vb::LoadResString(205));
        yes = vb::nMsgAnswer == ui::vbYes;
    }
    bool deleted = false;
    if (yes) {
        deleteRow();
        deleted = true;
    }
    // Reading the scale afresh may have closed the map (see deleteRow).
    if (!::Map.loaded())
        return;
    lineAreaTail(deleted);
    end();
}

// With Map.BezugPunkt set only the reference line of the active text goes.
Deletion::Went Deletion::referenceLineOnly()
{
    if (!m.BezugPunkt)
        return Went::On;
    m.BezugPunkt = false;
    step_([&] {
        rs.setBookmark(m.Lesezeichen);
        // A line that is gone already is not written again: no change.
        if (rs.Fields("Xline").Value().toInt() == 0 && rs.Fields("Yline").Value().toInt() == 0)
            return;
        rs.Edit();
        rs.Fields("Xline").setValue(0);
        rs.Fields("Yline").setValue(0);
        rs.Update();
    });
    step_([&] { m.imgRfLine->hide(); });
    setTableDirty();
    return Went::ToEnd;
}

// What the map window shows as active decides whether a row is deleted at
// all: a new figure or text that has no row yet is only given up.
Deletion::Went Deletion::inPlaceControls()
{
    if (!m.lblShape->isHidden()) {
        step_([] { mapview::Show_Handles(0); });
        if (m.lblShape->Tag == QLatin1String("Neu"))
            return Went::ToEnd;
        int n = 0;
        step_([&] {
            rs.setBookmark(m.Lesezeichen);
            n = int16Of(rs.Fields("Typ").Value());
        });
        n = doc::unmarkTyp(n);
        return isLineOrArea(n) || n == 16 || n >= 20 ? Went::On : Went::ToEnd;
    }
    if (!m.imgBild->isHidden())
        return Went::On;
    if (m.Text2->Tag == QLatin1String("Neu")) {
        step_([&] { m.Text2->hide(); });
        return Went::ToEnd;
    }
    return Went::On;
}

// Each field on its own: a faulty row (the redraw's and the activation's
// questions offer to delete those) must still be named and deleted.
bool Deletion::readActiveRow()
{
    if (!step_([&] { rs.setBookmark(m.Lesezeichen); }))
        return false;
    vb::ignoreErrors([&] { row_.n = int16Of(rs.Fields("Typ").Value()); });
    vb::ignoreErrors([&] { row_.id = textOf(rs.Fields("ID").Value()); });
    vb::ignoreErrors([&] { row_.eintrag = textOf(rs.Fields("Eintrag").Value()); });
    vb::ignoreErrors([&] { row_.schrift = textOf(rs.Fields("Schrift").Value()); });
    vb::ignoreErrors([&] { row_.groesse = int16Of(rs.Fields("Größe").Value()); });
    return true;
}

// The header row (the first row, its ID beginning with "!") is never deleted.
bool Deletion::isHeaderRow()
{
    if (!row_.id.startsWith(u'!'))
        return false;
    bool header = false;
    step_([&] {
        rs.MoveFirst();
        header = rs.Bookmark() == m.Lesezeichen;
        rs.setBookmark(m.Lesezeichen);
    });
    return header;
}

void Deletion::deleteRow()
{
    const QString search = row_.id + u'*';
    const int n = row_.n;
    if (isLineOrArea(n)) {
        step_([&] {
            if (::frmMDI->FlchKord())
                ::frmFlKord.unload();
        });
        vb::ignoreErrors([] {
            if (rsPunkte)
                rsPunkte.Close();
        });
    } else if (n == 11) {
        step_([&] {
            if (!::frmMDI->frmMassShow())
                return;
            ::frmMass->btnDel->setEnabled(false);
            ::frmMass.unload();
        });
        step_([&] {
            rs.setBookmark(m.Lesezeichen);
            m.Masstab = false;
        });
    }
    const bool rowGone = step_([&] {
        rs.setBookmark(m.Lesezeichen);
        rs.Delete();
    });
    // The points go only with their row: a row that could not be deleted
    // keeps its line (the drawing state is reset all the same), and a table
    // left behind is dropped when the map closes.
    if (isLineOrArea(n))
        step_([&] { Delete_Table(rowGone ? polyTableName(row_.id) : QString()); });
    step_([&] {
        m.Text2->hide();
        m.imgBild->hide();
        m.imgRfLine->hide();
    });
    step_([&] { exchange::FindInTextWindow(search); });
    // From here on failures pass silently.
    vb::ignoreErrors([&] {
        rs.MoveLast();
        m.Lesezeichen = rs.Bookmark();
    });
    setTableDirty();
    vb::ignoreErrors([] { doc::Read_Massstab(); });
    // The user may have broken off reading the scale, which closes the map
    // window this deletion holds: nothing more of it may be touched.
    if (!::Map.loaded())
        return;
    if (n == 16) {
        vb::ignoreErrors([&] { m.lblPLQ->hide(); });
        vb::ignoreErrors([] { gridsquares::Check_Raster(); });
    }
}

// A line or area, deleted or not: its text box goes, and the keyboard
// drawing window learns that its line is given up. One kept ends its vertex
// correction with its handles, as a press beside it would: a later click in
// it would open the vertex editor unasked. The handles go too, or the
// redraw that follows takes their frame for a correction and sets it again
// (a line or area just drawn keeps them through the question).
void Deletion::lineAreaTail(bool deleted)
{
    if (!isLineOrArea(row_.n))
        return;
    step_([&] { m.Text2->hide(); });
    if (!deleted && !::frmMDI->FlchKord()) {
        m.PolyAkt = false;
        m.FlKorr = false;
        step_([] { mapview::Show_Handles(0); });
    }
    step_([] {
        if (::frmMDI->PolyDraw > 0)
            ::frmFigurDraw->Tag = QStringLiteral("No");
    });
}

void Deletion::end()
{
    step_([&] { m.Text2->Tag = QStringLiteral("Text2"); });
    step_([] { mapview::Redraw_Map(); });
    step_([] { mainwindow::Set_Toolbar(true, 0); });
    // The status bar named the entry being edited: it is gone.
    step_([] { ::frmMDI->InfoBar->clearEntryPanels(); });
}

}  // namespace

int assignedEntryCount(const QStringList& targetIds, bool unmarkedOnly)
{
    QStringList names;
    for (const QString& id : targetIds)
        if (const QString name = polyTableName(id); !name.isEmpty())
            names << name;
    if (names.isEmpty())
        return 0;
    int count = 0;
    vb::ignoreErrors([&] {
        dao::Recordset rs =
            doc::dbMap.OpenRecordset(QStringLiteral("SELECT ID, Typ FROM MapData"), dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            const QVariant id = rs.Fields(0).Value();
            if (id.isNull() || (unmarkedOnly && doc::typMarked(rs.Fields(1).Value().toInt())))
                continue;
            if (const QString target = assignmentTarget(id.toString()); !target.isEmpty() && names.contains(target))
                ++count;
        }
        rs.Close();
    });
    return count;
}

QString assignedEntriesNote(int assigned, bool marked)
{
    if (assigned <= 0)
        return {};
    const QString whom = marked ? QStringLiteral("Den markierten Linien, Flächen und Figuren ")
                                : QStringLiteral("Diesem Eintrag ");
    return whom + (assigned == 1 ? QStringLiteral("ist 1 Eintrag zugeordnet. Er bleibt ohne Zuordnung in der Karte.")
                                 : QStringLiteral("sind ") + QString::number(assigned)
                                       + QStringLiteral(" Einträge zugeordnet. Sie bleiben ohne Zuordnung in der Karte."));
}

QString deleteQuestionText(int n, const QString& id, const QString& eintrag, const QString& schrift,
                           int groesse, int assigned)
{
    QString first;
    if (schrift.contains(QStringLiteral("Wing")))
        first = QStringLiteral("Symbol") + CR;
    else if (n >= 0 && n <= 3)
        first = QStringLiteral("Text") + CR;
    else if (n == 5)
        first = QStringLiteral("Bild") + CR;
    else if (n == 4 || n == 40 || (n >= 20 && n <= 23))
        first = id + CR;
    else if (n == 11)
        first = QStringLiteral("Maßstab ") + vb::Str(groesse) + QLatin1Char(' ');
    else if (n == 16)
        first = QStringLiteral("Planquadrat") + CR;
    else
        first = id + CR + QStringLiteral("Karteneintrag: Unbekannter Typ = ") + vb::Str(n) + CR;
    const QString note = assignedEntriesNote(assigned, false);
    return first + eintrag + (note.isEmpty() ? QString() : CR + CR + note) + vb::LoadResString(204);
}

void Delete_Eintrag()
{
    deleteEntry(DeleteTarget::Active);
}

void deleteEntry(DeleteTarget target)
{
    if (!::Map.loaded())
        return;
    // A deletion takes no undo copy: the record of before would bring the row back.
    doc::WriteWithoutUndo noUndo;
    Deletion(target).run();
}

void Delete_Table(const QString& sTable)
{
    vb::Steps step(2060, ui::vbOKOnly + ui::vbExclamation);
    step.withText([](const vb::VbError& e) { return e.description(); });
    // The name comes from an entry's ID, which the user can type: only a
    // point table may go, never the entry table or another table of the map,
    // and only while no row names it (a draft finished or renamed in the
    // table, a second row with the same ID).
    vb::ignoreErrors([&] {
        if (isPointTableName(sTable) && doc::dbMap.TableExists(sTable) && !pointTableNamed(sTable))
            doc::dbMap.DeleteTableDef(sTable);
    });
    forms::frmMDI& mdi = *::frmMDI;
    step([&] {
        if (mdi.PolyDraw <= 0)
            return;
        if (!::frmFigurDraw.loaded())
            return;
        ::frmFigurDraw->Tag = QStringLiteral("-1");
        ::frmFigurDraw->closeWindow();
    });
    step([] {
        if (::Map.loaded())
            ui::setMousePointer(::Map.get(), ui::vbDefault);
    });
    mdi.PolyDraw = -1;
    mdi.PolyNew = false;
    step([] {
        if (!::Map.loaded())
            return;
        ::Map->PolyAkt = false;
        mapview::Show_Handles(0);
    });
}

}  // namespace entries
