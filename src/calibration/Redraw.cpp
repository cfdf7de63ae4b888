// The redraw of the calibration over the map picture: a metric grid, or the
// labelled reference points and the graticule of a geographic calibration,
// with the labels' hit regions for the calibration dialog.
#include "calibration/CalibrationDialog.h"
#include "calibration/CalibrationModel.h"
#include "calibration/Graticule.h"
#include "calibration/Map.h"
#include "calibration/MapDrawing.h"
#include "calibration/frmMDI.h"
#include "common/StandardColours.h"
#include "common/ViewMapping.h"
#include "platform/gdi/Fonts.h"
#include "platform/help/Help.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/SharedState.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/Strings.h"
#include "platform/ui/UiHost.h"

#include <QStringList>

namespace tiklon {

namespace {

using vb::CR;
constexpr int kOverflow = 6;

const bool redrawRegistered = vb::registerSharedState([] {
    strMapPath.clear();
    nMapWidth = 0;
    nMapHeight = 0;
    dMapHeightMm = 0;
    nSchriftGroesse = 0;
    nFarbeVG = 0;
    nFarbeHG = 0;
    arrPalette.fill(0);
    strMsg.clear();
    nMapX = 0;
    nMapY = 0;
    strGridLabelFont.clear();
    nGridLabelSize = 0;
    bGridLabelItalic = false;
    nGridLabelBold = 0;
    nGridLabelTransp = 0;
    nRgbVG = 0;
    nRgbHG = 0;
    nRgbRA = 0;
    bRahmen = false;
    nBoxBreite = 0;
    nBoxHoehe = 0;
    arrRegion.clear();
    rgnEintraege.reset();
    rgnEintrag.reset();
});

// Leaves the redraw for its end steps (Cancel in the second failure box).
struct ToEndSteps {};

// The redraw's failure handling. An overflow restarts the drawing once;
// every other failure is counted, some with a message of their own, and
// from the second counted failure on the user may leave the redraw.
class RedrawTrap {
public:
    // Runs a step; false when the redraw restarts.
    void operator()(const std::function<void()>& body, const QString& label = {})
    {
        const std::optional<vb::VbError> error = vb::attempt(body);
        if (!error)
            return;
        if (error->number() == kOverflow && !restarted_) {
            restarted_ = true;
            throw Restart{};
        }
        report(*error, label);
    }

    struct Restart {};

private:
    void report(const vb::VbError& error, const QString& label)
    {
        const int n = error.number();
        static const int silent[] = {5, 94, 3021, 3159, 6149, -2147217903};
        if (n == 53) {
            // The entry's deletion comes with the text entries' issue.
            vb::nMsgAnswer = vb::MsgBox(error.description() + CR + label + CR + vb::LoadResString(140) +
                                            vb::LoadResString(144),
                                        ui::vbYesNo, QStringLiteral("Fehler"));
        } else if (std::find(std::begin(silent), std::end(silent), n) == std::end(silent)) {
            vb::MsgBox(QStringLiteral("Fehler: ") + vb::Str(n) + CR + error.description(),
                       ui::vbOKOnly + ui::vbExclamation, QStringLiteral("Fehler"));
        }
        if (++counted_ < 2)
            return;
        // The main program's help, where the original named its Windows help file.
        const QString helpFile = help::mainHelpFile();
        const int answer = vb::MsgBox(error.description() + CR + vb::LoadResString(40),
                                      ui::vbOKCancel + ui::vbExclamation + ui::vbMsgBoxHelpButton,
                                      QStringLiteral("Fehler"), helpFile, 57);
        if (answer != ui::vbOK)
            throw ToEndSteps{};
    }

    bool restarted_ = false;
    int counted_ = 0;
};

// A label cut into its lines at each carriage return (the line feed after
// it is skipped).
QStringList labelLines(const QString& text)
{
    QStringList lines = text.split(CR);
    for (int i = 1; i < lines.size(); ++i) {
        if (lines[i].startsWith(QLatin1Char('\n')))
            lines[i].remove(0, 1);
    }
    return lines;
}

class Redraw {
public:
    Redraw() : m(*Map), surface(m.surface()) {}

    void run();

private:
    forms::Map& m;
    gdi::Surface& surface;
    RedrawTrap trap;
    // Labels whose font was missing, asked about after the drawing.
    QList<int> fontFailures;

    void drawMetric();
    void drawGeographic();
    void drawLabel(int i);
    void askFontQuestions();
    void endSteps();
};

void Redraw::run()
{
    strMsg.clear();
    Delete_Regions();
    arrRegion.assign(11, std::nullopt);
    m.RcNr = 0;
    vb::ignoreErrors([&] {
        const gdi::PictureClip& clip = m.MapClip[m.kn];
        m.MapPerLevel = mapview::mapPerLevel(m.Bzf);
        m.SX = mapview::scrollOffset(clip.ClipX, m.Bzf);
        m.SY = mapview::scrollOffset(clip.ClipY, m.Bzf);
    });
    // The label font: the grid's label font once the font window set one.
    Set_GridLabelFont(surface);
    vb::ignoreErrors([&] { surface.setFillStyle(1); });
    vb::ignoreErrors([&] { surface.setDrawWidth(2); });
    vb::ignoreErrors([&] { surface.Cls(); });
    rgnEintraege = gdi::CreateRectRgn(-10, -10, -10, -10);
    try {
        for (;;) {
            try {
                fontFailures.clear();
                trap([&] { surface.setDrawWidth(m.Bzf > 1 ? 1 : 2); });
                if (m.Grid == 20 || m.Grid == 22)
                    drawMetric();
                else if (m.Grid == 18)
                    drawGeographic();
                break;
            } catch (const RedrawTrap::Restart&) {
                // The drawing starts again at the restart point.
            }
        }
        askFontQuestions();
    } catch (const ToEndSteps&) {
        endSteps();
    }
    m.update();
}

void Redraw::drawMetric()
{
    if (frmMDI->Gridfrm) {
        trap([] { dialog::Draw_Lines(true, false); });
        return;
    }
    // A loaded grid has a spacing in metres and in pixels; an unrotated grid
    // has dInclin exactly 0 and is drawn all the same.
    if (nGridX0 == 0 || nGridY0 == 0 || nGwidth == 0 || dGridXline == 0)
        return;
    trap([] { Set_GridReadout(); });
    trap([&] {
        m.DrawBreite = drawnWidth(nGridRA);
        surface.setDrawWidth(m.DrawBreite);
    });
    trap([&] {
        surface.setForeColor(common::standardColour(nGridHG));
        surface.setDrawStyle(nGridLnStil);
        surface.setDrawMode(bGridTransparent ? 10 : 13);
    });
    // The drawing takes the crossing in map pixels from the shown part's
    // origin and divides by the zoom itself.
    trap([&] {
        Draw_GridLabels(QStringLiteral("Map"), nGridXmap - m.SX, nGridYmap - m.SY, dGridXline, dGridYline, nGridX0,
                        nGridY0);
    });
}

void Redraw::drawGeographic()
{
    for (int i = 1; i < int(arrGeoRfPkt.size()); ++i) {
        const GeoRfptRecord& point = arrGeoRfPkt[size_t(i)];
        if (point.xPix != 0 && point.InfoText.trimmed().contains(QLatin1Char('P'))) {
            // Black on white; the back colour is left alone, since setting
            // it clears the surface, and the label's text is transparent.
            trap([&] { surface.setForeColor(0); });
            m.RcNr = i;
            drawLabel(i);
        }
        if (i > 20)
            return;  // the graticule is not drawn then
    }
    trap([] { Draw_GeoGrid(); });
}

void Redraw::drawLabel(int i)
{
    const GeoRfptRecord& point = arrGeoRfPkt[size_t(i)];
    // The label keeps its own text whatever the failures say.
    const QString label = point.InfoText.trimmed();
    const QStringList lines = labelLines(label);
    surface.setFontBold(false);
    if (gdi::fontInstalled(QStringLiteral("Courier New"))) {
        surface.setFontName(QStringLiteral("Courier New"));
    } else {
        fontFailures.append(i);
        surface.setFontName(QStringLiteral("Courier"));
    }
    double lineHeight = 0;
    trap([&] {
        lineHeight = vb::CInt(surface.TextHeight(QStringLiteral("A")));
        double widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, surface.TextWidth(line));
        nBoxBreite = vb::CInt(widest);
        nBoxHoehe = vb::CInt(lineHeight * lines.size());
    }, label);
    const double xT = (double(point.xTxt) - m.SX) / m.Bzf;
    const double yT = (double(point.yTxt) - m.SY) / m.Bzf;
    if (xT + nBoxBreite < 0 || yT + nBoxHoehe < 0)
        return;
    const auto visible = [&](double x, double y) {
        return surface.PtVisible(vb::CLng(x), vb::CLng(y));
    };
    if (!visible(xT, yT) && !visible(xT + nBoxBreite, yT + nBoxHoehe))
        return;
    if (frmMDI->Gridfrm && !dialog::geoPointsPageShown())
        return;
    trap([&] {
        surface.setDrawMode(m.SchriftTransparent ? 10 : 13);
        surface.setCurrentX(xT);
        surface.setCurrentY(yT);
    }, label);
    if (point.xPix > 0) {
        trap([&] {
            const double xP = (double(point.xPix) - m.SX) / m.Bzf;
            const double yP = (double(point.yPix) - m.SY) / m.Bzf;
            surface.setDrawWidth(1);
            surface.Circle(xP, yP, 5);
            surface.PSet(xP, yP);
            surface.Line(xP, yP + 5, xT, yT);
        }, label);
    } else if (point.xPix < 0) {
        trap([&] {
            surface.setForeColor(nRgbHG);
            if (bRahmen) {
                surface.setDrawWidth(m.DrawBreite);
                surface.setForeColor(nRgbRA);
                surface.setFillColor(nRgbHG);
                surface.setFillStyle(0);
                surface.Line(xT, yT, xT + nBoxBreite, yT + nBoxHoehe, {}, gdi::LineBox::B);
            } else {
                surface.Line(xT - 1, yT - 1, xT + nBoxBreite, yT + nBoxHoehe, nRgbHG, gdi::LineBox::BF);
            }
        }, label);
    }
    trap([&] {
        surface.setFontTransparent(true);
        surface.setForeColor(nRgbVG);
        for (int k = 0; k < lines.size(); ++k) {
            surface.setCurrentX(xT);
            surface.setCurrentY(yT + k * lineHeight);
            surface.Print(lines[k], false);
        }
    }, label);
    if (!frmMDI->Gridfrm)
        return;
    trap([&] {
        if (m.RcNr >= int(arrRegion.size()))
            arrRegion.resize(arrRegion.size() + 10);
        if (m.RcNr >= int(arrRegion.size()))
            throw vb::VbError(9, vb::errorText(9));
        nBoxBreite = std::max(nBoxBreite, 3);
        nBoxHoehe = std::max(nBoxHoehe, 3);
        const gdi::Region region = gdi::CreateRectRgn(vb::CLng(xT), vb::CLng(yT), vb::CLng(xT + nBoxBreite),
                                                      vb::CLng(yT + nBoxHoehe));
        arrRegion[size_t(m.RcNr)] = region;
        rgnEintraege = gdi::CombineRgn(*rgnEintraege, region, gdi::RGN_OR);
    }, label);
}

void Redraw::askFontQuestions()
{
    // Asked after the drawing, one per label whose font was missing.
    for (int i : std::as_const(fontFailures)) {
        if (strMsg == QLatin1String("No"))
            return;
        strMsg = arrGeoRfPkt[size_t(i)].InfoText.trimmed() + CR + QStringLiteral("Courier New") + CR +
                 vb::LoadResString(459) + vb::LoadResString(458);
        const int answer = vb::MsgBox(CR + strMsg, ui::vbYesNoCancel, QStringLiteral("Fehler"));
        if (answer == ui::vbYes) {
            // The font window comes with its own issue; the point is made
            // current and its box marked for the change.
            vb::ignoreErrors([i] { Activate_Rect(i); });
            m.Text2->Tag = QStringLiteral("Change");
            return;
        }
        if (answer == ui::vbCancel)
            strMsg = QStringLiteral("No");
    }
}

void Redraw::endSteps()
{
    vb::ignoreErrors([&] {
        m.Neu = false;
        if (m.ScrBrX > 0 && m.ScrBrY > 0) {
            const int left = m.VScroller->x();
            const int top = m.VScroller->height();
            surface.Line(left, top, m.width(), m.height(), common::standardColour(7), gdi::LineBox::BF);
        }
    });
}

}  // namespace

void Redraw_Map()
{
    if (!frmMDI.loaded() || !frmMDI->karte || !Map.loaded())
        return;
    Redraw().run();
}

void Set_GridReadout()
{
    if (!Map.loaded() || dGridXline == 0)
        return;
    const forms::Map& m = *Map;
    dGridDist = nGwidth / double(dGridXline);
    nGridX1 = mapview::mapToWindow(nGridXmap, m.SX, m.Bzf, mapview::Range::Long);
    nGridY1 = mapview::mapToWindow(nGridYmap, m.SY, m.Bzf, mapview::Range::Long);
}

void Delete_Regions()
{
    vb::Steps step(423, ui::vbOKCancel + ui::vbInformation);
    step.withText([](const vb::VbError& e) { return vb::Str(e.number()) + CR + e.description(); });
    step([] { rgnEintraege.reset(); });
    step([] { rgnEintrag.reset(); });
    step([] {
        const int last = Map.loaded() ? Map->RcNr : 0;
        for (int i = 1; i <= last && i < int(arrRegion.size()); ++i)
            arrRegion[size_t(i)].reset();
    });
    step([] {
        if (Map.loaded())
            Map->RcNr = 0;
    });
}

void Get_WinKoord(int x, int y)
{
    if (!Map.loaded())
        return;
    forms::Map& m = *Map;
    vb::ignoreErrors([&] {
        const gdi::PictureClip& clip = m.MapClip[m.kn];
        nMapX = mapview::mapToWindow(x, mapview::scrollOffset(clip.ClipX, m.Bzf), m.Bzf, mapview::Range::Long);
    });
    vb::ignoreErrors([&] {
        const gdi::PictureClip& clip = m.MapClip[m.kn];
        nMapY = mapview::mapToWindow(y, mapview::scrollOffset(clip.ClipY, m.Bzf), m.Bzf, mapview::Range::Long);
    });
    m.ShapeX = nMapX;
    m.ShapeY = nMapY;
}

}  // namespace tiklon
