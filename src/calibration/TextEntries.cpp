// The text entry of the calibration tool: the coordinate box Text2 with its
// font and colours in the drawing module's variables and its place in the
// current reference point's record. There is no entry table.
#include "calibration/CalibrationModel.h"
#include "calibration/Map.h"
#include "calibration/MapDrawing.h"
#include "calibration/frmGrid.h"
#include "calibration/frmMDI.h"
#include "common/StandardColours.h"
#include "common/ViewMapping.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/SharedState.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/Strings.h"
#include "platform/ui/Clipboard.h"

#include <QApplication>
#include <QTimer>

namespace tiklon {

namespace {

using vb::CR;
const QChar kNoBreakSpace(0xA0);

const bool textEntriesRegistered = vb::registerSharedState([] {
    strSchrift.clear();
    nFarbeRA = 0;
    nVG = 0;
    nHG = 0;
    nRA = -1;
});

// The number of the point a box text names ("P1" … "P9"): its second
// character; anything else is a type mismatch.
int pointOfBoxText(const QString& text)
{
    if (text.size() < 2 || !text.at(1).isDigit())
        vb::raise(vb::err::TypeMismatch);
    return text.at(1).digitValue();
}

}  // namespace

void Get_MapKoord(int x, int y)
{
    if (!Map.loaded())
        return;
    forms::Map& m = *Map;
    const auto convert = [&](int window, int clipOrigin) {
        const std::optional<int> map = mapview::windowToMap(
            window, m.Bzf, mapview::scrollOffset(clipOrigin, m.Bzf), mapview::Range::Long);
        if (!map)
            vb::raise(vb::err::Overflow);
        return *map;
    };
    vb::ignoreErrors([&] { nMapX = convert(x, m.MapClip[m.kn].ClipX); });
    vb::ignoreErrors([&] { nMapY = convert(y, m.MapClip[m.kn].ClipY); });
    m.ShapeX = nMapX;
    m.ShapeY = nMapY;
}

void Text_Eintrag(int x, int y)
{
    forms::Map& m = *Map;
    vb::Steps step(182, ui::vbOKOnly + ui::vbExclamation);
    step([&] { m.keyPreview = true; });
    step([&] { m.Text2->move(x, y); });
    // The colour window's choice is taken over once that window exists.
    step([] {
        if (nVG != nHG)
            return;
        if (nVG <= 0) {
            nVG = 15;
            nHG = 0;
        } else if (nVG >= 15) {
            nVG = 0;
            nHG = 15;
        } else {
            nHG = std::int16_t(15 - nVG);
        }
    });
    step([&] { m.setBoxColours(element(arrPalette, nVG), element(arrPalette, nHG)); });
    step([] {
        if (nSchriftGroesse <= 0)
            nSchriftGroesse = 12;
    });
    step([&] {
        gdi::Surface& s = m.surface();
        m.Text2->resize(vb::CLng(s.TextWidth(QStringLiteral("TTT"))), vb::CLng(s.TextHeight(QStringLiteral("T"))));
        m.setBoxText(QString());
    });
    // The font window's sample colours are taken once that window exists.
    step([&] {
        m.Text2->show();
        m.Text2->setEnabled(true);
        m.Text2->setFocus();
    });
}

void Save_TextEintrag(int x, int y, const QString& sText)
{
    (void)x;
    (void)y;
    forms::Map& m = *Map;
    vb::Steps step(0, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2);
    step.withText([](const vb::VbError& e) {
            return QStringLiteral("Error: ") + vb::Str(e.number()) + CR + e.description() + CR +
                   vb::LoadResString(81);
        })
        .withTitle(QStringLiteral("Fehler"))
        .leaveOn(ui::vbYes);
    QString s = sText;
    const auto state = [&] { return m.Text2->Tag; };
    step([&] {
        if (s.isEmpty())
            s = ui::clipboardText();
    });
    step([&] {
        if (state() == QLatin1String("Neu") && s.trimmed().isEmpty())
            s = QString(kNoBreakSpace);
    });
    step([&] {
        if (state() != QLatin1String("Neu") && s.size() > 1 && s.at(0) == kNoBreakSpace)
            s.remove(0, 1);
    });
    step([&] {
        if (strSchrift.isEmpty())
            strSchrift = m.surface().FontName();
        if (nSchriftGroesse == 0)
            nSchriftGroesse = 10;
    });
    step([] {
        nFarbeVG = nVG;
        nFarbeHG = nHG;
    });
    // The colour window's fields are read once that window exists.
    if (step.left() || state() == QLatin1String("Old"))
        return;
    step([&] {
        if (state() != QLatin1String("Neu"))
            nSchriftGroesse = vb::CInt(m.Text2->font().pointSizeF());
        strSchrift = m.Text2->font().family();
    });
    step([&] {
        m.setBoxColours(m.boxForeColor(), common::standardColour(15));
        m.Text2->resize(vb::CLng(27 * m.surface().TextWidth(QStringLiteral("M"))), m.Text2->height());
        m.Text2->show();
        m.Text2->Tag = QStringLiteral("Text2");
        if (m.boxText() != s)
            m.setBoxText(s);
    });
    step([&] {
        if (m.Text2->height() + m.Text2->y() > m.ViewHo)
            m.Text2->move(m.Text2->x(), m.ViewHo - m.Text2->height() - 1);
    });
    step([&] {
        if (m.Text2->width() + m.Text2->x() > m.ViewBr)
            m.Text2->move(m.ViewBr - m.Text2->width() - 1, m.Text2->y());
    });
}

void Delete_Eintrag(DeleteFrom from)
{
    forms::Map& m = *Map;
    vb::Steps step(206, ui::vbOKOnly + ui::vbExclamation);
    step.withText([](const vb::VbError& e) { return e.description() + CR; });
    if (m.BezugPunkt) {
        step([&] {
            m.BezugPunkt = false;
            m.imgRfLine->hide();
        });
    } else if (m.Text2->Tag == QLatin1String("Neu")) {
        step([&] { m.Text2->hide(); });
    } else {
        // One point is chosen first; the question names it and "Ja" deletes
        // it. The map's roads mean the point the open box shows; a degree
        // box of the dialog (and the map with its box closed) the point
        // chosen in the dialog. Without one nothing is asked.
        QString boxText;
        vb::ignoreErrors([&] { boxText = m.boxText().trimmed(); });
        int boxPoint = 0;
        vb::ignoreErrors([&] {
            if (!boxText.isEmpty())
                boxPoint = pointOfBoxText(boxText);
        });
        int dialogPoint = 0;
        if (frmGrid.loaded())
            vb::ignoreErrors([&] {
                const QString& tag = frmGrid->fraGeoPoints->Tag;
                if (!tag.isEmpty() && tag.front().isDigit())
                    dialogPoint = vb::CInt(tag);
            });
        const bool boxShown = !m.Text2->isHidden() && boxPoint >= 1;
        int n = 0;
        if (from == DeleteFrom::Map && (boxShown || !frmGrid.loaded()))
            n = boxPoint;
        else
            n = dialogPoint;
        if (n < 1 || n > 9)
            n = 0;
        vb::nMsgAnswer = ui::vbNo;
        if (n != 0)
            step([&] {
                // The box's text when it shows that point, else its name.
                const QString named = boxPoint == n ? m.boxText() : refPointCaption(n);
                vb::nMsgAnswer = vb::MsgBox(named, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2,
                                            vb::LoadResString(205));
            });
        if (vb::nMsgAnswer == ui::vbYes) {
            step([&] {
                m.Text2->hide();
                m.imgRfLine->hide();
            });
            step([&] {
                Clear_RefPoint(n);
                Reset_RfptDisplay();
            });
            vb::ignoreErrors([] { Reset_MassEinheit(); });
        }
    }
    vb::ignoreErrors([&] { m.Text2->Tag = QStringLiteral("Text2"); });
    vb::ignoreErrors([] { Redraw_Map(); });
}

void Drop_TextBox(const QString& sControl, float x, float y)
{
    (void)sControl;
    forms::Map& m = *Map;
    vb::Steps step(203, ui::vbOKCancel + ui::vbExclamation);
    step.withText([](const vb::VbError& e) { return vb::Str(e.number()) + e.description(); });
    step([&] {
        nMapX = vb::CInt(x);
        nMapY = vb::CInt(y);
    });
    step([&] {
        m.Text2->move(nMapX - 2, nMapY - 2);
        m.Text2->show();
    });
    step([] { Get_MapKoord(nMapX, nMapY); });
    step([&] {
        // The map window's active control: the box while it has the focus.
        QWidget* active = m.focusWidget() ? m.focusWidget() : static_cast<QWidget*>(m.Text2);
        if (nMapX > nMapWidth)
            nMapX = nMapWidth - active->width() - 1;
        if (nMapY > nMapHeight)
            nMapY = nMapHeight - active->height() - 1;
    });
    int k = 0;
    step([&] { k = pointOfBoxText(m.boxText()); });
    step([&] {
        GeoRfptRecord& point = element(arrGeoRfPkt, k);
        point.xTxt = nMapX;
        point.yTxt = nMapY;
    });
}

void Reset_MassEinheit()
{
    forms::Map& m = *Map;
    vb::Steps step(0, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2);
    step.withText([](const vb::VbError& e) { return e.description() + vb::LoadResString(419); })
        .withTitle(vb::LoadResString(192))
        .leaveOn(ui::vbYes);
    step([&] { m.MASSEINHT = QStringLiteral(" mm"); });
    step([&] { m.MASS = float(m.surface().ScaleX(1, gdi::ScaleMode::Pixels, gdi::ScaleMode::Millimetres)); });
    step([&] {
        if (m.DrawBreite < 1 || m.DrawBreite > 10)
            m.DrawBreite = 2;
    });
    // Unloaded once the running event is done: a key or drop of the map
    // window may have led here.
    if (step.left())
        QTimer::singleShot(0, qApp, [] { Map.unload(); });
}

void Get_FarbIndex(gdi::VbColor c1, gdi::VbColor c2, gdi::VbColor c3)
{
    // The colour window's sixteen fields always show the standard colours.
    for (int i = 0; i <= 15; ++i) {
        const gdi::VbColor field = common::standardColour(i);
        if (field == c1)
            nFarbeVG = std::int16_t(i);
        if (field == c2)
            nFarbeHG = std::int16_t(i);
        if (field == c3)
            nFarbeRA = std::int16_t(i);
    }
}

}  // namespace tiklon
