#include "entries/DeleteEntry.h"

#include "document/EntryDatabase.h"
#include "entries/FieldValues.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "table/Tbl.h"

namespace entries {

namespace {
const QChar CR(13);
}  // namespace

QString deleteQuestionText(int n, const QString& id, const QString& eintrag, const QString& schrift,
                           int groesse)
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
    return first + eintrag + vb::LoadResString(204);
}

void Delete_Eintrag()
{
    if (!::Map.loaded())
        return;
    forms::Map& m = *::Map;
    dao::Recordset rs = doc::rsMapData;
    vb::Steps step(206, ui::vbOKOnly + ui::vbExclamation);
    step.withText([](const vb::VbError& e) { return e.description(); });

    int n = 0;
    QString id, eintrag, schrift;
    int groesse = 0;
    bool found = false;
    step([&] {
        rs.setBookmark(m.Lesezeichen);
        n = int16Of(rs.Fields("Typ").Value());
        id = textOf(rs.Fields("ID").Value());
        eintrag = textOf(rs.Fields("Eintrag").Value());
        schrift = textOf(rs.Fields("Schrift").Value());
        groesse = int16Of(rs.Fields("Größe").Value());
        found = true;
    });
    if (!found)
        return;
    // The mark does not change what is deleted: the active row itself.
    if (n >= 100)
        n %= 100;

    bool yes = eintrag == QLatin1String("Entwurf");
    if (!yes) {
        // The header row is never deleted.
        if (id.startsWith(QLatin1Char('!'))) {
            bool header = false;
            step([&] {
                rs.MoveFirst();
                header = rs.Bookmark() == m.Lesezeichen;
                rs.setBookmark(m.Lesezeichen);
            });
            if (header)
                return;
        }
        yes = vb::MsgBox(deleteQuestionText(n, id, eintrag, schrift, groesse),
                         ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, vb::LoadResString(205)) == ui::vbYes;
    }
    if (yes) {
        step([&] {
            if (n == 4 || n == 40)
                Delete_Table(id);
            else if (n == 11)
                m.Masstab = false;
        });
        step([&] {
            rs.setBookmark(m.Lesezeichen);
            rs.Delete();
        });
        step([&] {
            m.Text2->hide();
            m.imgBild->hide();
            m.imgRfLine->hide();
        });
        vb::ignoreErrors([&] {
            rs.MoveLast();
            m.Lesezeichen = rs.Bookmark();
        });
        vb::ignoreErrors([&] {
            if (::Tbl.loaded())
                ::Tbl->Tag = QStringLiteral("Dirty");
        });
    } else if (n == 4 || n == 40) {
        step([&] { m.Text2->hide(); });
    }
    step([&] { m.Text2->Tag = QStringLiteral("Text2"); });
    step([] { mapview::Redraw_Map(); });
}

void Delete_Table(const QString& sTable)
{
    vb::ignoreErrors([&] {
        if (doc::dbMap.TableExists(sTable))
            doc::dbMap.DeleteTableDef(sTable);
    });
}

}  // namespace entries
