/*
 * Turns one control into a frame around all marked entries, so that the group can be dragged as a
 * whole. Check_Markierte walks the rows, gathers their bounding box and lays the control over it,
 * recording in groupFrame the frame's corner and the control's former place. The other functions
 * answer only for the control that holds this record. ownPlaceAfterGroupMove reads it and
 * takeGroupFrameCorner clears it, so the own place has to be asked for first.
 */
#include "entries/MarkedGroup.h"

#include "document/CurrentRow.h"
#include "document/EntryDatabase.h"
#include "document/MapDocument.h"
#include "entries/FieldValues.h"
#include "entries/RowWalk.h"
#include "mapview/Map.h"
#include "mapview/PictureEntry.h"
#include "mapview/TextRender.h"
#include "platform/gdi/PictureCache.h"
#include "platform/gdi/Surface.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/SharedState.h"

#include <algorithm>
#include <cmath>

namespace entries {

namespace {

struct GroupFrame {
    const QWidget* control = nullptr;
    // Top-left of the frame as placed, the point from which a later move is measured.
    QPoint corner;
    QRect own;  // the control on its own entry, before the frame
};
std::optional<GroupFrame> groupFrame;

const bool markedGroupRegistered = vb::registerSharedState([] { groupFrame.reset(); });

}  // namespace

void Check_Markierte(QWidget* dragged)
{
    doc::CurrentRowGuard keepCurrentRow;
    (void)markedGroupRegistered;
    forms::Map& m = *::Map;
    dao::Recordset& rs = doc::rsMapData;
    vb::Steps step(0, ui::vbOKCancel + ui::vbInformation);
    step.withTitle(QStringLiteral("Fehler - Übersicht erstellen "))
        .withText([](const vb::VbError& e) { return vb::Str(e.number()) + u'\r' + e.description(); });
    // Dropped before the walk, so that an early return leaves no frame of an earlier group behind.
    groupFrame.reset();

    // Far beyond any left or top edge of the shown section.
    int minLeft = vb::nearestInt(m.frameGeometry().width() * m.surface().TwipsPerPixelX());
    int minTop = vb::nearestInt(m.frameGeometry().height() * m.surface().TwipsPerPixelY());
    int maxRight = 0, maxBottom = 0;
    if (!step([&] { rs.MoveFirst(); }))
        return;
    const dao::Field typField = rs.Fields("Typ");
    const bool goesOn = walkRows(rs, [&step](const std::function<void()>& fn) { return step(fn); }, [&] {
        const std::optional<int> marked = markedTyp(typField);
        // An unmarked row adds nothing to the box, but the walk goes on.
        if (!marked)
            return true;
        const int typ = *marked;
        // Relative to the map pixel at the view's top-left corner.
        const int x0 = int16Of(rs.Fields("Xmap").Value()) - m.SX;
        const int y0 = int16Of(rs.Fields("Ymap").Value()) - m.SY;
        const QSize size = markedEntrySize(typ, textOf(rs.Fields("Eintrag").Value()),
                                     textOf(rs.Fields("Schrift").Value()), int16Of(rs.Fields("Größe").Value()));
        maxRight = std::max(maxRight, x0 + size.width());
        minLeft = std::min(minLeft, x0);
        maxBottom = std::max(maxBottom, y0 + size.height());
        minTop = std::min(minTop, y0);
        return true;
    });
    if (!goesOn)
        return;

    const double z = m.Bzf;
    // Without a dragged control the picture box serves as frame, or Text2 while the picture box is
    // hidden.
    QWidget* control = dragged ? dragged : m.imgBild->isHidden() ? static_cast<QWidget*>(m.Text2) : m.imgBild;
    step([&] {
        // Read before setGeometry overwrites it; ownPlaceAfterGroupMove starts from this place.
        const QRect own = control->geometry();
        control->hide();
        // Dividing by z turns map pixels into window pixels. With edges 100 and 300 and z = 2, the
        // frame starts at 44 and is 110 wide, which leaves 6 pixels before the group and 4 after
        // it.
        control->setGeometry(vb::nearestInt(minLeft / z - 6), vb::nearestInt(minTop / z - 6), vb::nearestInt((maxRight - minLeft) / z + 10),
                             vb::nearestInt((maxBottom - minTop) / z + 10));
        groupFrame = GroupFrame{control, control->pos(), own};
    });
}

std::optional<QPoint> takeGroupFrameCorner(const QWidget* control)
{
    if (!groupFrame || groupFrame->control != control)
        return std::nullopt;
    const QPoint corner = groupFrame->corner;
    groupFrame.reset();
    return corner;
}

std::optional<QRect> ownPlaceAfterGroupMove(const QWidget* control, QPoint frameCorner)
{
    if (!groupFrame || groupFrame->control != control)
        return std::nullopt;
    // Shifts the own place by the frame's travel: a frame moved from (44, 34) to (64, 34) takes an
    // own place at (50, 40) to (70, 40).
    return groupFrame->own.translated(frameCorner - groupFrame->corner);
}

bool holdsGroupFrame(const QWidget* control)
{
    return groupFrame && groupFrame->control == control;
}

void forgetGroupFrame()
{
    groupFrame.reset();
}

QSize markedEntrySize(int typ, const QString& eintrag, const QString& schrift, int groesse)
{
    // These two are measured by their picture, where a null image counts as 0 by 0; other types by
    // their text at zoom 1, rounded to whole pixels.
    if (typ == 105 || typ == 205) {
        const QImage picture = gdi::cachedPicture(mapview::resolvePicturePath(eintrag, doc::strMapPath));
        return picture.size();
    }
    const QSizeF size = mapview::textExtentAtZoom1(eintrag, schrift, groesse);
    return QSize(vb::nearestInt(size.width()), vb::nearestInt(size.height()));
}

}  // namespace entries
