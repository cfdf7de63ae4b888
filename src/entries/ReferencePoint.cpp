#include "entries/ReferencePoint.h"

#include "document/EntryDatabase.h"
#include "entries/DropEntry.h"
#include "entries/EntryAttributes.h"
#include "entries/FieldValues.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/MapCoords.h"
#include "mapview/ReferenceLines.h"
#include "mapview/TextEintrag.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "table/Tbl.h"

#include <QWidget>

#include <cmath>

namespace entries {

namespace {

// The ID with a leading corner digit 1 to 4 dropped (after a "-" too), for
// the IDs of texts; any other ID as it is.
QString withoutCorner(const QString& id)
{
    if (!id.contains(QLatin1String("Text")) || mapview::storedCorner(id) == 0)
        return id;
    QString shortened = id;
    shortened.remove(id.startsWith(u'-') ? 1 : 0, 1);
    return shortened;
}

}  // namespace

QString idForMovedText(const QString& id, int typ, const QString& eintrag, const QString& schrift, int groesse,
                       int xmap, int ymap, int xline, int yline)
{
    const QString shortened = withoutCorner(id);
    // A rotated text draws its line from the box corner nearest the foot.
    if (xline < 1 || !schrift.contains(u'<') || !shortened.contains(QLatin1String("Text")) ||
        mapview::rotatedLineForm(typ) == mapview::RotatedLineForm::None)
        return shortened;
    return mapview::idWithCorner(
        shortened, mapview::nearestCornerOfText(eintrag, schrift, groesse, xmap, ymap, xline, yline));
}

namespace {
constexpr int kMarkerToFoot = 8;  // the marker's left and top lie this far from its point
}  // namespace

QPoint footOfMarkerAt(QPointF corner, const QWidget& marker, bool vertexEditor)
{
    const QPointF offset = vertexEditor ? QPointF(marker.width() / 2.0, marker.height() / 2.0)
                                        : QPointF(kMarkerToFoot, kMarkerToFoot);
    const QPointF foot = corner + offset;
    return QPoint(int(std::lround(foot.x())), int(std::lround(foot.y())));
}

void Set_Fusspunkt(int x, int y)
{
    doc::WriteWithoutUndo noUndo;
    forms::Map& m = *::Map;
    dao::Recordset& rs = doc::rsMapData;
    // A failing step shows its description and the next one runs.
    vb::Steps step(207, ui::vbOKOnly + ui::vbExclamation);
    step.withText([](const vb::VbError& e) { return e.description(); });

    step([&] { rs.setBookmark(m.Lesezeichen); });
    int typ = 0;
    bool header = false;
    step([&] {
        typ = int16Of(rs.Fields("Typ").Value());
        header = textOf(rs.Fields("ID").Value()).startsWith(QLatin1Char('!'));
    });
    // The map's header row is no entry: it never gets a foot point.
    if (typ == 11 || header)
        return;
    step([&] { m.imgRfLine->move(x - kMarkerToFoot, y - kMarkerToFoot); });
    if (!mapview::Get_MapKoord(x, y))
        return;
    // The vertex editor takes the point for the vertex it edits; the foot
    // point stays.
    if (::frmMDI->FlchKord()) {
        Save_Eckpunkt();
        return;
    }
    if (typ == 4 || typ == 40)
        return;
    bool same = false;
    step([&] {
        const QVariant xline = rs.Fields("Xline").Value(), yline = rs.Fields("Yline").Value();
        same = !xline.isNull() && !yline.isNull() && xline.toInt() == mapview::nMapX &&
               yline.toInt() == mapview::nMapY;
    });
    if (same)
        return;

    QString id, newId;
    step([&] {
        id = textOf(rs.Fields("ID").Value());
        newId = idForMovedText(id, typ, textOf(rs.Fields("Eintrag").Value()), textOf(rs.Fields("Schrift").Value()),
                               int16Of(rs.Fields("Größe").Value()), int16Of(rs.Fields("Xmap").Value()),
                               int16Of(rs.Fields("Ymap").Value()), mapview::nMapX, mapview::nMapY);
    });
    step([&] {
        rs.Edit();
        rs.Fields("Xline").setValue(mapview::nMapX);
        rs.Fields("Yline").setValue(mapview::nMapY);
    });
    step([&] {
        if (newId != id)
            rs.Fields("ID").setValue(newId);
    });
    step([&] {
        rs.Update();
        if (::Tbl.loaded())
            ::Tbl->Tag = QStringLiteral("Dirty");
    });
}

void Start_Bezugspunkt()
{
    forms::Map& m = *::Map;
    vb::ignoreErrors([&] {
        m.imgRfLine->show();
        m.imgRfLine->raise();
    });
    vb::ignoreErrors([&] { m.Text2->hide(); });
    m.BezugPunkt = true;
    vb::ignoreErrors([&] {
        const QRect box = m.Text2->geometry();
        const int left = box.left(), top = box.top(), height = box.height();
        gdi::Surface& s = m.surface();
        // The first side with room: left, below, above.
        if (left - 100 > 0) {
            m.imgRfLine->move(left - 100, top);
            s.Line(m.imgRfLine->x(), top, left, top);
        } else if (top + height + 100 < s.ScaleHeight()) {
            m.imgRfLine->move(left, top + height + 100);
            s.Line(left, m.imgRfLine->y(), left, top);
        } else if (top - 100 > 0) {
            m.imgRfLine->move(left, top - 100);
            s.Line(left, m.imgRfLine->y(), left, top);
        }
    });
    vb::ignoreErrors([&] { m.Text2->show(); });
    vb::ignoreErrors([&] {
        m.imgRfLine->setToolTip(QStringLiteral("Bezugspunkt verschieben: linke Maustaste drücken und bewegen | "
                                               "Feinpositionierung: Pfeiltasten | Taste ENTF: entfernen"));
    });
}

bool Delete_Fusspunkt()
{
    doc::WriteWithoutUndo noUndo;
    dao::Recordset& rs = doc::rsMapData;
    const QString text = QStringLiteral("Fußpunkt für den Text: \n") + textOf(rs.Fields("Eintrag").Value()) +
                         QStringLiteral("\n entfernen?");
    vb::nMsgAnswer =
        vb::MsgBox(text, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, QStringLiteral("Fußpunkt"));
    if (vb::nMsgAnswer != ui::vbYes)
        return false;
    // A foot point already gone is not written again: a write that changes
    // nothing must not take the undo offered before it.
    const bool gone = rs.Fields("Xline").Value().toInt() == 0 && rs.Fields("Yline").Value().toInt() == 0;
    if (!gone) {
        rs.Edit();
        rs.Fields("Xline").setValue(0);
        rs.Fields("Yline").setValue(0);
        rs.Update();
    }
    if (::Tbl.loaded())
        ::Tbl->Tag = QStringLiteral("Dirty");
    if (::Map.loaded())
        ::Map->imgRfLine->hide();
    return true;
}

void Msg_Keine_Bezugslinie()
{
    vb::MsgBox(vb::LoadResString(241), ui::vbOKOnly + ui::vbInformation, vb::LoadResString(242));
}

}  // namespace entries
