// The picture and the reference point on the map window: the picture is
// dragged, opened in a paint program by a double click, replaced from the
// clipboard or given its pop-up; the reference point is dragged to move the
// foot of the active text's reference line (or, with the vertex editor open,
// a vertex) and removed with the right button. Positions are window pixels
// from the control's corner; the grab offsets Map.XDrag/YDrag too.
#include "document/EntryDatabase.h"
#include "entries/DropEntry.h"
#include "entries/FieldValues.h"
#include "entries/ReferencePoint.h"
#include "exchange/PaintPrograms.h"
#include "exchange/frmClipboard.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/PopupMenus.h"
#include "mainwindow/frmMDI.h"
#include "mapview/ControlDrag.h"
#include "mapview/ControlPlace.h"
#include "mapview/Handles.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/PanelStatusBar.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

namespace {

int currentTyp()
{
    return entries::int16Of(doc::rsMapData.Fields("Typ").Value());
}

void writeHint(const QString& code, const QString& p1, const QString& p2, const QString& p3)
{
    ui::PanelStatusBar* bar = ::frmMDI->InfoBar;
    if (!code.isEmpty() && bar->Tag == code)
        return;
    bar->setPanelText(1, p1);
    bar->setPanelText(2, p2);
    bar->setPanelText(3, p3);
    if (!code.isEmpty())
        bar->Tag = code;
}

}  // namespace

namespace forms {

void Map::imgBild_DblClick()
{
    if (currentTyp() != 5)
        return;
    const QString eintrag = doc::rsMapData.Fields("Eintrag").Value().toString();
    forms::frmMalprgOpen& open = *::frmMalprgOpen;
    open.setWindowTitle(QStringLiteral("Bildeintrag bearbeiten: ") + eintrag);
    open.optKarte->hide();
    open.optKarte->setChecked(false);
    open.optBild->setChecked(true);
    if (!::frmMDI->Malprog) {
        open.show();
    } else {
        ::frmMalprgOpen.unload();
        ::frmMalprg.get();
    }
}

void Map::imgBild_MouseDown(int Button, int, float X, float Y)
{
    bool picture = false;
    vb::ignoreErrors([&] { picture = ui::clipboardHasImage(); });
    if (picture) {
        vb::ignoreErrors([] { ::frmMDI->mnuEintrPaste->setEnabled(true); });
        if (Button == 2) {
            vb::ignoreErrors([] {
                forms::frmClipboard& window = *::frmClipboard;
                window.show();
                window.setPicture(ui::clipboardImage());
                window.btnReplace->setEnabled(true);
                window.btnInsert->setEnabled(false);
            });
            return;
        }
    }
    if (Button == 2) {
        vb::ignoreErrors([] { mainwindow::Show_TextPopup(); });
        return;
    }
    if (mapview::takeStaleControl(*this, imgBild))
        return;
    drag().arm(imgBild);
    vb::ignoreErrors([&] {
        XDrag = X;
        YDrag = Y;
    });
    // A marked picture takes its group along.
    vb::ignoreErrors([&] { mapview::takeMarkedGroup(*this, imgBild); });
    vb::ignoreErrors([&] {
        ui::setMouseIcon(imgBild, ui::resourceCursor(106));
        ui::setMousePointer(imgBild, ui::vbCustom);
        drag().begin(imgBild, QPointF(XDrag, YDrag));
    });
}

void Map::imgBild_MouseMove(int, int, float, float)
{
    vb::ignoreErrors([&] {
        BezugPunkt = false;
        ::frmMDI->HelpContextID = 30;
    });
    vb::ignoreErrors([] {
        writeHint(QString(), QStringLiteral("Rechte Maustaste: Menü "),
                  QStringLiteral("linke Maustaste:  ") + QStringLiteral("Bild verschieben "),
                  QStringLiteral("Doppelklick: Bild bearbeiten"));
    });
}

void Map::imgBild_DragDrop(QWidget* Source, float X, float Y)
{
    vb::Steps step(127, ui::vbOKOnly + ui::vbExclamation);
    step.withText([](const vb::VbError& e) { return e.description(); });
    // The pointer on the map less the grab: X, Y are measured in the picture.
    // The entry moves by the source's travel from its own place.
    const QPointF to = mapview::movedEntryCorner(
        Source, QPointF(X + mapview::leftOf(imgBild) - XDrag, Y + mapview::topOf(imgBild) - YDrag));
    const float x = float(to.x());
    const float y = float(to.y());
    step([&] {
        mapview::setLeft(Source, x);
        mapview::setTop(Source, y);
    });
    step([&] {
        // A figure's frame label dropped over a picture moves the figure.
        const QString control = Source == lblShape ? QStringLiteral("Shape") : QStringLiteral("imgBild");
        entries::Drop_Eintrag(control, x, y);
    });
    step([] { mapview::Redraw_Map(); });
}

void Map::imgRfLine_MouseDown(int Button, int, float X, float Y)
{
    if (Button == 2) {
        vb::ignoreErrors([] { entries::Delete_Fusspunkt(); });
        return;
    }
    drag().arm(imgRfLine);
    vb::ignoreErrors([&] {
        XDrag = X;
        YDrag = Y;
        footGrab = QPointF(X, Y);
    });
    vb::ignoreErrors([&] {
        XCross = vb::CInt(double(mapview::leftOf(imgRfLine)));
        YCross = vb::CInt(double(mapview::topOf(imgRfLine)));
    });
    vb::ignoreErrors([&] {
        imgRfLine->hide();
        Text2->hide();
    });
    vb::ignoreErrors([] { mainwindow::Set_Toolbar(true, 1); });
    vb::ignoreErrors([&] { drag().begin(imgRfLine, QPointF(X, Y)); });
}

void Map::imgRfLine_MouseMove(int, int, float, float)
{
    vb::ignoreErrors([&] {
        BezugPunkt = true;
        ui::setMouseIcon(this, ui::resourceCursor(107));
        ui::setMousePointer(this, ui::vbCustom);
    });
    vb::ignoreErrors([] {
        if (!::frmMDI->FlchKord()) {
            if (::frmMDI->InfoBar->Tag != QLatin1String("Bz"))
                ::frmMDI->HelpContextID = 10;
            writeHint(QStringLiteral("Bz"), QStringLiteral("ENTF: Bezugspunkt löschen"),
                      QStringLiteral("linke Maustaste:  ") + QStringLiteral("Bezugspunkt verschieben "),
                      QStringLiteral("Feinjustierung: Pfeiltasten"));
        } else {
            writeHint(QStringLiteral("PP"), QStringLiteral("linke Maustaste:  "),
                      QStringLiteral("Eckpunkt verschieben"), QStringLiteral("Feinjustierung: Pfeiltasten"));
        }
    });
}

// The drag's release is taken by the map while it holds the mouse and
// drops on whatever lies under the pointer; nothing is left to do here.
void Map::imgRfLine_MouseUp(int, int, float, float) {}

void Map::imgRfLine_DragDrop(QWidget* Source, float X, float Y)
{
    if (Source != imgRfLine)
        return;
    vb::Steps step(128, ui::vbOKOnly + ui::vbExclamation);
    step.withText([](const vb::VbError& e) { return e.description(); });
    // The foot moves as far as the pointer did: X, Y are measured in the marker.
    step([&] {
        const QPointF corner =
            QPointF(X + mapview::leftOf(imgRfLine), Y + mapview::topOf(imgRfLine)) - footGrab;
        const QPoint foot = entries::footOfMarkerAt(corner, *imgRfLine, ::frmMDI->FlchKord());
        entries::Set_Fusspunkt(foot.x(), foot.y());
    });
    // The reference line follows its foot; the vertex editor draws its own.
    if (!::frmMDI->FlchKord())
        step([] { mapview::Redraw_Map(); });
}

}  // namespace forms
