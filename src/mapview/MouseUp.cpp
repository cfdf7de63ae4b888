// The map window's release, click and double click, and how Qt's mouse
// events become them: a press gives Form_MouseDown, its release
// Form_MouseUp and then Form_Click (when released over the window); Qt's
// double-click event gives Form_DblClick only, and the release after it
// Form_MouseUp only.
#include "document/EntryDatabase.h"
#include "entries/LinesAreas.h"
#include "entries/PictureInsert.h"
#include "entries/LineAreaWindows.h"
#include "gridsquares/frmRaster.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/PopupMenus.h"
#include "mainwindow/frmMDI.h"
#include "common/LineControl.h"
#include "mapview/Map.h"
#include "mapview/MouseSteps.h"
#include "mapview/Redraw.h"
#include "mapview/TextStore.h"
#include "platform/help/Help.h"
#include "platform/runtime/App.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Strings.h"
#include "platform/ui/MouseArguments.h"
#include "table/Tbl.h"

#include <QMouseEvent>
#include <QPointer>

namespace {

}  // namespace

namespace forms {

void Map::Form_MouseUp(int Button, int Shift, float X, float Y)
{
    // The first step ignores failures.
    bool end = false;
    vb::ignoreErrors([&] {
        nDragMoves = 0;
        end = Lupe;
    });
    if (end)
        return;
    // From here a failure is reported and the next statement runs.
    vb::Steps step(109, ui::vbOKOnly + ui::vbExclamation);
    forms::frmMDI& mdi = *::frmMDI;
    const auto ends = [&](const std::function<void()>& statement) {
        step(statement);
        return end;
    };
    if (ends([&] { end = mdi.Digifrm() || mdi.Eigenschaftenfrm(); }))
        return;
    // Picking the grid-square area on the map.
    if (ends([&] {
            if (!mdi.Rasterfrm())
                return;
            end = true;
            if (!::frmRaster->optMap->isChecked())
                return;
            XCross = vb::CInt(double(X));
            YCross = vb::CInt(double(Y));
            if (::frmRaster->Tag == QLatin1String("1")) {
                ::frmRaster->Take_Bereich();
                ::frmRaster->Tag = QStringLiteral("New");
            }
        }))
        return;
    // Resizing the scale bar ends.
    if (ends([&] {
            if (!mdi.frmMassShow())
                return;
            end = true;
            pic->Tag.clear();
            Line1->show();
            Line2->show();
        }))
        return;
    // Shift alone: the insertion point, and with the right button a picture there.
    if (ends([&] {
            if (Shift != 1)
                return;
            end = true;
            XCross = vb::CInt(double(X));
            YCross = vb::CInt(double(Y));
            if (Button == 2) {
                int x = XCross;
                int y = YCross;
                QString file;
                entries::Insert_Bild(x, y, file);
            }
        }))
        return;
    if (Button != 2)
        return;
    // Right button while drawing: the drawing is finished, as the keyboard
    // drawing window's Enter does; unloading that window ends the drawing state.
    if (ends([&] {
            if (mdi.PolyDraw > 0) {
                end = true;
                ::frmFigurDraw->show();
                ::frmFigurDraw->setFocus();
                ::frmFigurDraw->Finish_Drawing();
                ::frmFigurDraw.unload();
            } else if (mdi.PolyDraw == 0) {
                // The release of the press that just finished a drawing.
                end = true;
                mdi.PolyDraw = -1;
            }
        }))
        return;
    if (ends([&] { end = !lblHandle[0]->isHidden(); }))
        return;
    // A text being typed is confirmed, as Enter with a modifier stores it;
    // the box goes.
    bool textBox = false;
    step([&] { textBox = !Text2->isHidden(); });
    if (textBox) {
        step([&] {
            if (mapview::isWaitingWord(Text2->Tag))
                mapview::Store_TextBox(mapview::ClipboardText::Trimmed);
        });
        step([&] { Text2->Tag = QStringLiteral("Text2"); });
        step([&] { Text2->hide(); });
        step([] { mapview::Redraw_Map(); });
        return;
    }
    // Otherwise the pop-up for inserting an entry at this point.
    step([&] {
        surface().setCurrentX(X);
        surface().setCurrentY(Y);
    });
    step([&] { mainwindow::Show_EinfuegenPopup(); });
    step([] { mainwindow::Set_Toolbar(true, 1); });
}

void Map::Form_Click()
{
    vb::Steps step(0, ui::vbOKOnly);
    step.withTitle(QStringLiteral("Map - ClickFehler"));
    step.withText([](const vb::VbError& error) {
        return QStringLiteral("Error: ") + QString::number(error.number()) + QStringLiteral(", ") +
               error.description();
    });
    step([] {
        vb::App::setHelpFile(help::mainHelpFile());
        ::frmMDI->HelpContextID = 20;
    });
    step([&] { BezugPunkt = false; });
    // A text still waiting in the box is stored; the box stays shown.
    step([&] {
        if (!Text2->isHidden() && mapview::isWaitingWord(Text2->Tag) && !vb::Trim(Text2->toPlainText()).isEmpty())
            mapview::Store_TextBox(mapview::ClipboardText::AsTyped);
    });
    // The text box disables the table's grid while a text is edited. With the
    // reference-line window open its close button is shown as the way out,
    // which comes with that window.
    step([] {
        if (!::frmMDI->RfLinefrm() && ::Tbl.loaded())
            ::Tbl->DBGrid1->setEnabled(true);
    });
}

void Map::Form_DblClick()
{
    // No error handling of its own: a failure ends it.
    vb::ignoreErrors([&] {
        if (!PolyAkt)
            return;
        const double typ = mapview::typOf(doc::rsMapData);
        if (typ != 4 && typ != 40) {
            PolyAkt = false;
            return;
        }
        if (::frmMDI->PolyDraw < 1)
            mainwindow::Show_PolyPopup(entries::strPunkttabelle);
    });
}

void Map::mousePressEvent(QMouseEvent* event)
{
    // Taken here, so the movements while the button is held come here too,
    // also outside the window.
    event->accept();
    releaseOfDoubleClick_ = false;
    const QPointF at = event->position();
    Form_MouseDown(ui::vbButtons(event->button()), ui::vbShift(event->modifiers()), float(at.x()), float(at.y()));
}

void Map::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    releaseOfDoubleClick_ = true;
    Form_DblClick();
}

void Map::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const QPointF at = event->position();
    const bool click = !releaseOfDoubleClick_ && rect().contains(at.toPoint());
    releaseOfDoubleClick_ = false;
    // A handler may close the map.
    const QPointer<Map> self(this);
    Form_MouseUp(ui::vbButtons(event->button()), ui::vbShift(event->modifiers()), float(at.x()), float(at.y()));
    if (click && self)
        Form_Click();
}

}  // namespace forms
