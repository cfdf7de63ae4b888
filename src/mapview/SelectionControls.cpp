// The handles, the frame label and the grid-square label of the map window:
// their presses start a resize of the frame, the move of the active entry
// or of a whole line or area, pop up the entry's menu, or activate the grid
// square under the pointer. The live feedback of the drags is
// Form_DragOver's (DragFeedback.cpp), their drops Form_DragDrop's.
#include "document/CurrentRow.h"
#include "document/EntryDatabase.h"
#include "document/TypCode.h"
#include "entries/Activation.h"
#include "entries/FieldValues.h"
#include "entries/LineAreaWindows.h"
#include "entries/LinesAreas.h"
#include "entries/MarkedGroup.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/PopupMenus.h"
#include "mainwindow/frmMDI.h"
#include "mapview/ControlDrag.h"
#include "mapview/ControlPlace.h"
#include "mapview/DragFeedback.h"
#include "mapview/EntryRegions.h"
#include "mapview/GridSquareFeedback.h"
#include "mapview/Handles.h"
#include "mapview/Map.h"
#include "mapview/TextStore.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/PanelStatusBar.h"

#include <QRect>

namespace forms {

void Map::lblHandle_MouseDown(int Index, int, int, float X, float Y)
{
    QLabel* handle = lblHandle.at(size_t(Index));
    const bool wholeLine = mapview::handlesFrameLineOrArea(*this);
    // What the controls have now comes back if the drag is cancelled.
    drag().arm(wholeLine ? static_cast<QWidget*>(lblShape) : handle);
    if (!wholeLine) {
        XDrag = mapview::leftOf(handle);
        YDrag = mapview::topOf(handle);
        // The frame label shows the frame being resized with a thin border.
        lblShape->setFrameStyle(QFrame::Box | QFrame::Plain);
        lblShape->setLineWidth(1);
        HandleNr = Index;
        // Disabled, so that the drag-over and the drop reach the map.
        handle->setEnabled(false);
        drag().begin(handle, QPointF(X, Y), Index);
        lblShape->setEnabled(false);
        return;
    }
    // The outline follows the pointer's travel from the press point itself,
    // wherever inside the handle it was pressed.
    XDrag = mapview::leftOf(handle) + X;
    YDrag = mapview::topOf(handle) + Y;
    if (::frmFlKord.loaded())
        ::frmFlKord.unload();
    entries::Draw_Poly(false, 3);
    mapview::keepPressOutline();
    PolyAkt = true;
    mapview::setDragMode(lblShape, 0);
    const QLabel* h0 = lblHandle[0];
    const QLabel* h2 = lblHandle[2];
    const QLabel* h4 = lblHandle[4];
    mapview::setLeft(lblShape, mapview::leftOf(h0));
    mapview::setTop(lblShape, mapview::topOf(h0));
    mapview::setWidth(lblShape, mapview::leftOf(h2) + float(h2->width()) - mapview::leftOf(h0));
    mapview::setHeight(lblShape, mapview::topOf(h4) + float(h4->height()) - mapview::topOf(h0));
    lblShape->setEnabled(false);
    lblShape->show();
    lblShape->raise();
    HandleNr = Index;
    Text2->hide();
    // The label is held where the pointer holds the handle.
    const QPointF grab = QPointF(handle->pos()) + QPointF(X, Y) - QPointF(lblShape->pos());
    drag().begin(lblShape, grab, Index);
}

void Map::lblHandle_MouseMove(int, int, int, float, float)
{
    if (mapview::handlesFrameLineOrArea(*this))
        return;
    lblShape->setEnabled(true);
    lblShape->show();
}

void Map::lblShape_MouseDown(int Button, int, float X, float Y)
{
    if (Button == 2) {
        mainwindow::Show_EintragPopup();
        return;
    }
    if (mapview::takeStaleControl(*this, lblShape))
        return;
    drag().arm(lblShape);
    XDrag = X;
    YDrag = Y;
    PolyAkt = false;
    // A figure being drawn has no row to look at yet.
    if (lblShape->Tag != QLatin1String("Neu")
        && doc::typMarked(entries::int16Of(doc::rsMapData.Fields("Typ").Value())))
        entries::Check_Markierte();
    ui::setMouseIcon(lblShape, ui::resourceCursor(106));
    ui::setMousePointer(lblShape, ui::vbCustom);
    drag().begin(lblShape, QPointF(X, Y));
    lblShape->setEnabled(false);
}

void Map::lblShape_MouseMove(int, int, float, float)
{
    ui::PanelStatusBar* bar = ::frmMDI->InfoBar;
    if (bar->Tag == QLatin1String("MV"))
        return;
    bar->setPanelText(1, QStringLiteral("Karteneintrag verschieben: Linke Maustaste drücken und bewegen."));
    bar->setPanelText(2, QStringLiteral("Rechte Maustaste: Menü "));
    bar->setPanelText(3, QStringLiteral(" Bearbeitung des aktivierten Karteneintrags beenden"));
    bar->Tag = QStringLiteral("MV");
}

void Map::lblShape_MouseUp(int, int, float, float)
{
    mainwindow::Show_EintragPopup();
}

void Map::lblShape_DblClick()
{
    mainwindow::Show_EintragPopup();
}

void Map::lblPLQ_MouseDown(int, int Shift, float, float)
{
    // A failure hides the label and shows its text; OK goes on with the next
    // step, Cancel goes to the end, which puts the menu item's caption back.
    vb::Steps step(0, ui::vbOKCancel + ui::vbInformation);
    step.withTitle(QStringLiteral("Fehler: Planquadrat")).withText([this](const vb::VbError& e) {
        vb::ignoreErrors([this] { lblPLQ->hide(); });
        return e.description();
    });
    [&] {
        if (lblPLQ->text().isEmpty()) {
            step([&] { lblPLQ->setText(QStringLiteral("unsichtbares Planquadrat!")); });
            return;
        }
        // The square the label stands over, as the pointer's move placed it.
        // Its caption may name another one by now: a redraw since that move
        // (the window's activation by this very press, a table choice)
        // renames it after the first square it draws.
        const QRect placed = lblPLQ->geometry();
        mapview::GridSquareCell* cell =
            mapview::gridSquareAt(placed.x() + placed.width() / 2.0, placed.y() + placed.height() / 2.0);
        if (!cell)
            return;
        // A square whose row went since the redraw (deleted, the table read
        // again) is no square: the label goes, as over the empty map.
        if (const std::optional<vb::VbError> missing =
                vb::attempt([&] { doc::rsMapData.setBookmark(cell->Bookmark); });
            missing && doc::namesNoRow(*missing)) {
            vb::ignoreErrors([this] { lblPLQ->hide(); });
            return;
        }
        step([&] { lblPLQ->setText(cell->Label); });
        int typ = 0;
        QString eintrag;
        step([&] {
            doc::rsMapData.setBookmark(cell->Bookmark);
            typ = entries::int16Of(doc::rsMapData.Fields("Typ").Value());
            eintrag = doc::rsMapData.Fields("Eintrag").Value().toString();
        });
        if (step.left() || (typ != 16 && typ != -16))
            return;
        if (typ == -16) {
            step([&] { ::frmMDI->mnuObjVisNo->setCaption(QStringLiteral("aktuelles Objekt sichtbar machen")); });
            step([&] { lblPLQ->setText(eintrag); });
            step([&] { cell->Bookmark = doc::rsMapData.Bookmark(); });
        }
        const QString bookmark = cell->Bookmark;
        // The typing waiting in the box is its own entry's, not the square's.
        step([] { mapview::Store_WaitingText(); });
        step([&] {
            doc::rsMapData.setBookmark(bookmark);
            Lesezeichen = bookmark;
            entries::Activate_Rect();
        });
        step([] {
            forms::frmMDI& mdi = *::frmMDI;
            for (ui::MenuItem* item : {mdi.mnuObjVis, mdi.mnuObjVisNo, mdi.mnuObjActiv, mdi.mnuObjActNo, mdi.mnuFigFill,
                                  mdi.mnuFigKorr})
                item->setEnabled(true);
        });
        step([] { mainwindow::Set_Toolbar(true, 4); });
        if (Shift != 1) {
            // The figure toolbar names the item for figures; a hidden square's
            // pop-up offers to show it.
            if (typ == -16)
                step([] { ::frmMDI->mnuObjVisNo->setCaption(QStringLiteral("aktuelles Objekt sichtbar machen")); });
            step([] { mainwindow::Show_EintragPopup(); });
        } else {
            step([this] { Mark_Obj(); });
            step([&] { lblPLQ->setText(eintrag); });
        }
    }();
    vb::ignoreErrors([] { ::frmMDI->mnuObjVisNo->setCaption(QStringLiteral("aktuelles Objekt unsichtbar machen")); });
}

}  // namespace forms
