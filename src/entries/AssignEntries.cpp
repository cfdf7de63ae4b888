// Completing an assignment of entries to an area or a line: the target has
// just been activated while the info window holds what is to be assigned.
//
// Lines, areas and figures are never assigned: their ID is (or begins with)
// the name of their own point table, and a ">" appended to it would cut
// them from their vertices. The marked mode passes them over and counts only
// the rows it writes; the single mode says so and writes nothing.
//
// A failed step is reported (OK/Cancel). After a failed positioning nothing
// more is written, whatever the answer, so that no other row's ID is changed.
#include "entries/EntryCommands.h"

#include "document/CurrentRow.h"
#include "document/EntryDatabase.h"
#include "document/TypCode.h"
#include "entries/LinesAreas.h"
#include "entries/PropertyWindows.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/UiHost.h"
#include "table/Tbl.h"

#include <cstdlib>

namespace entries {

namespace {

const QString kMarkedTitle = QStringLiteral("Markierte Einträge zuordnen");

using doc::rs;

// How a failed step ends: OK goes on where that is safe, Cancel ends.
enum class Failed { GoOn, End };

Failed report(const vb::VbError& error)
{
    vb::ignoreErrors([] {
        if (rs().EditMode() != 0)
            rs().CancelUpdate();
    });
    QString eintrag;
    vb::ignoreErrors([&] { eintrag = rs().Fields("Eintrag").Value().toString(); });
    vb::nMsgAnswer = vb::MsgBox(eintrag + QStringLiteral(">Poly\r\nDer Eintrag kann der Fläche nicht zugeordnet werden.\r\n\r") +
                                    error.description(),
                                ui::vbOKCancel + ui::vbQuestion, kMarkedTitle);
    vb::ignoreErrors([] { ::Map->Lesezeichen = rs().Bookmark(); });
    return vb::nMsgAnswer == ui::vbOK ? Failed::GoOn : Failed::End;
}

// Runs a step; false when it failed and the procedure is to end.
bool step(const std::function<void()>& fn, bool endOnFailure = false)
{
    try {
        fn();
        return true;
    } catch (const vb::VbError& e) {
        return report(e) == Failed::GoOn && !endOnFailure;
    }
}

// Lines, areas and figures (grid squares' figures included) keep their ID.
bool assignable(int typ)
{
    const int kind = doc::typKind(typ);
    return !doc::isPolyKind(kind) && (kind < doc::TypRechteck || kind > 25);
}

// Writes the assignment into the current row's ID.
void assignCurrent(const QString& target)
{
    rs().Edit();
    rs().Fields("ID") = assignedId(rs().Fields("ID").Value().toString(), target);
    rs().Update();
    if (::Tbl.loaded())
        ::Tbl->Tag = QStringLiteral("Dirty");
}

void assignSingle(const QString& target)
{
    forms::frmInfo& info = *::frmInfo;
    if (!step([&] { rs().setBookmark(info.Bkm); }, true))
        return;
    // The header row describes the map: it is no entry of an area (it was
    // chosen with its record selector, its box shown as the active entry's).
    bool header = false;
    if (!step([&] { header = rs().Fields("ID").Value().toString().startsWith(QLatin1Char('!')); }, true))
        return;
    if (header) {
        vb::MsgBox(table::headerRowLockedText(), ui::vbInformation, vb::LoadResString(600));
        vb::ignoreErrors([] { ::frmInfo.unload(); });
        return;
    }
    bool canAssign = false;
    if (!step([&] { canAssign = assignable(doc::rsTyp()); }, true))
        return;
    if (!canAssign) {
        vb::MsgBox(QStringLiteral("Linien, Flächen und Figuren können keiner Fläche oder Linie zugeordnet werden.\n"
                                  "Der Eintrag bleibt, wie er ist."),
                   ui::vbInformation, vb::LoadResString(600));
        vb::ignoreErrors([] { ::frmInfo.unload(); });
        return;
    }
    // A failed write confirms nothing.
    if (!step([&] { assignCurrent(target); }, true))
        return;
    vb::ignoreErrors([] { ::frmInfo.unload(); });
    QString eintrag;
    vb::ignoreErrors([&] { eintrag = rs().Fields("Eintrag").Value().toString(); });
    vb::MsgBox(QStringLiteral("Der aktuelle Karteneintrag : ") + eintrag +
                   QStringLiteral("\nwurde diesem Polygon zugeordnet:  ") + target,
               ui::vbInformation, vb::LoadResString(600));
}

void assignMarked(const QString& target, QString name)
{
    doc::CurrentRowGuard keepCurrentRow;
    int count = 0;
    if (!step([&] {
            for (rs().MoveFirst(); !rs().Eof(); rs().MoveNext()) {
                const int t = doc::rsTyp();
                if (doc::typMarked(t) && assignable(t))
                    ++count;
            }
        }, true))
        return;
    if (count == 0) {
        vb::MsgBox(QStringLiteral("Es wurden keine markierten Einträge in der Karte gefunden.\n"), ui::vbInformation,
                   kMarkedTitle);
        return;
    }
    if (name == target)
        name.clear();
    QString question = target + QStringLiteral("  ") + name + QLatin1Char('\r') + vb::Str(count);
    if (target.contains(QLatin1String("Flaeche")))
        question += QStringLiteral("   markierte Objekte  werden dieser Fläche zugeordnet.");
    if (target.contains(QLatin1String("Linie")))
        question += QStringLiteral("  markierte Einträge werden dieser Linie zugeordnet.");
    question += QStringLiteral("\n\nSoll die Zuordnung durchgeführt werden?");
    vb::nMsgAnswer = vb::MsgBox(question, ui::vbYesNo + ui::vbQuestion, kMarkedTitle);
    if (vb::nMsgAnswer != ui::vbYes)
        return;

    int written = 0;
    bool ended = false;
    vb::ignoreErrors([&] { rs().MoveFirst(); });
    while (!ended) {
        bool atEnd = true;
        vb::ignoreErrors([&] { atEnd = rs().Eof(); });
        if (atEnd)
            break;
        ended = !step([&] {
            const int t = doc::rsTyp();
            if (doc::typMarked(t) && assignable(t)) {
                assignCurrent(target);
                ++written;
            }
        });
        if (!ended && !step([] { rs().MoveNext(); }, true))
            ended = true;
    }
    if (ended)
        return;
    if (!step([] { rs().setBookmark(::Map->Lesezeichen); }, true))
        return;
    vb::ignoreErrors([] { ::frmInfo.unload(); });
    vb::MsgBox(vb::Str(written) + QStringLiteral("   markierte Objekte  wurden zugeordnet zur Fläche: ") + target,
               ui::vbInformation, kMarkedTitle);
    forms::frmMDI& mdi = *::frmMDI;
    auto button = [&mdi](const char* key) { return mdi.Toolbar1->find(QString::fromLatin1(key)); };
    vb::ignoreErrors([&] {
        if (ui::ToolbarButton* group = button("Gruppe"))
            group->setValue(0);
    });
    vb::ignoreErrors([] { mainwindow::Set_MarkButtons(false); });
    for (const char* key : {"vor", "hinter"})
        vb::ignoreErrors([&] {
            if (ui::ToolbarButton* b = button(key))
                b->setVisible(true);
        });
}

}  // namespace

QString assignedId(const QString& id, const QString& target)
{
    const qsizetype mark = id.indexOf(QLatin1Char('>'));
    return (mark >= 1 ? id.left(mark) : id) + QLatin1Char('>') + target;
}

void Zuordnen_Eintraege()
{
    doc::WriteWithoutUndo noUndo;
    QString target, name, word;
    if (!step([&] {
            target = Get_PolyTabelle();
            strPunkttabelle = target;
            name = rs().Fields("Eintrag").Value().toString().trimmed();
        }))
        return;
    if (!step([] { rs().setBookmark(::Map->Lesezeichen); }, true))
        return;
    vb::ignoreErrors([&] { word = ::frmInfo->Tag; });

    const bool single = word == QLatin1String("AdObj") || word == QLatin1String("AdObjLin");
    const bool marked = word == QLatin1String("AdMark") || word == QLatin1String("AdMarkLin");
    const bool toLine = word.endsWith(QLatin1String("Lin"));
    if (!(single || marked) || !target.contains(toLine ? QLatin1String("Lin") : QLatin1String("Fl")))
        return;
    if (single)
        assignSingle(target);
    else
        assignMarked(target, name);
}

}  // namespace entries
