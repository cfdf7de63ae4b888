#include "entries/GotoEntry.h"

#include "document/EntryDatabase.h"
#include "entries/Activation.h"
#include "entries/FieldValues.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Handles.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "mapview/MapCoords.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"

#include <QMdiSubWindow>

namespace entries {

namespace {

// The map window to the top left of the window area and in front, active.
void bringMapWindowForward()
{
    auto* frame = qobject_cast<QMdiSubWindow*>(::Map->parentWidget());
    if (!frame)
        return;
    frame->move(0, 1);
    frame->raise();
    ::frmMDI->mdiArea->setActiveSubWindow(frame);
}

}  // namespace

bool outOfView(int windowX, int windowY, int shownWidth, int shownHeight)
{
    return windowX < 0 || windowY < 0 || windowX > shownWidth || windowY > shownHeight;
}

void Goto_Eintrag()
{
    if (!::Map.loaded())
        return;
    forms::Map& m = *::Map;
    dao::Recordset& rs = doc::rsMapData;
    QString row;
    vb::ignoreErrors([&] {
        row = rs.Bookmark();
        m.Lesezeichen = row;
    });
    QString id;
    vb::ignoreErrors([&] { id = textOf(rs.Fields("ID").Value()); });
    if (id.isEmpty())
        return;
    int t = 0;
    vb::ignoreErrors([&] { t = int16Of(rs.Fields("Typ").Value()); });
    if (t != 15) {
        int xmap = 0, ymap = 0;
        bool read = vb::ignoreErrors([&] {
            xmap = int16Of(rs.Fields("Xmap").Value());
            ymap = int16Of(rs.Fields("Ymap").Value());
        });
        bool out = false;
        if (read)
            read = vb::ignoreErrors([&] {
                out = outOfView(mapview::mapToWindow(xmap, m.SX, m.Bzf), mapview::mapToWindow(ymap, m.SY, m.Bzf),
                                m.ViewBr, m.ViewHo);
            });
        if (read && out) {
            // The entry's place on the zoomed map, as the scroll bars count.
            int nX = 0, nY = 0;
            vb::ignoreErrors([&] {
                nX = vb::CInt(static_cast<float>(xmap) / m.Bzf);
                nY = vb::CInt(static_cast<float>(ymap) / m.Bzf);
            });
            vb::ignoreErrors([] { bringMapWindowForward(); });
            vb::ignoreErrors([&] { m.ScrollMap(nX, nY); });
        }
    }
    // The frame of a line, area or figure active before goes with its
    // handles (every redraw would draw it again), as a click on the map
    // takes it away before it picks the next entry.
    if (mapview::handleFrameShown()) {
        vb::ignoreErrors([&] {
            m.PolyAkt = false;
            mapview::Show_Handles(0);
        });
        vb::ignoreErrors([] { mapview::Redraw_Map(); });
    }
    // Activation takes the current row: the scrolling's redraw keeps it, but
    // the row is made current again in case a step on the way moved it.
    vb::ignoreErrors([&] { rs.setBookmark(row); });
    vb::ignoreErrors([] { Activate_Rect(); });
}

}  // namespace entries
