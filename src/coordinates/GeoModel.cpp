/*
 * Holds the graticule's model: it sizes the shared arrays, finds the scale of each line family and
 * starts the division into drawn lines. Dim_Geo_Linien has to come first, and the reference points
 * and line values must be filled in before Calc_GeoGrid runs. Calc_GeoGrid puts the spacing into
 * strDiv, and Teilmodus reads it back for latitudes and then longitudes, yielding a mode and a
 * slope for Teil_Breiten and Teil_Laengen. Steps that may fail run through a vb::Steps object,
 * whose last answer ends up in the shared nMsgAnswer.
 */
#include "coordinates/GeoModel.h"

#include "common/StandardColours.h"
#include "coordinates/GeoDivision.h"
#include "coordinates/GeoGrid.h"
#include "coordinates/GridState.h"
#include "document/EntryDatabase.h"
#include "mapview/Map.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/SharedState.h"
#include "platform/runtime/StringTable.h"

#include <QPlainTextEdit>

namespace coordinates {

namespace {

// This leaves the arrays with no elements at all, so Dim_Geo_Linien must size them again before
// index 1 can be used.
const bool geoModelRegistered = vb::registerSharedState([] {
    arrRefPkt.clear();
    arrGeoRfPkt.clear();
    arrBParm.clear();
    arrLParm.clear();
    arrBVerlauf.clear();
    arrLVerlauf.clear();
    arrBPunkte.clear();
    arrLPunkte.clear();
    arrBText.clear();
    arrLText.clear();
    strDiv.clear();
    nTeilmodus = 0;
});

// The failure box of the model's procedures: the description, for some a
// fixed text after it; the answer goes to nMsgAnswer.
vb::Steps modelSteps(const QString& title, const QString& fixedText)
{
    vb::Steps steps(0);
    // The handler outlives this call inside the returned steps, so it captures the text by value.
    steps.withTitle(title).withText([fixedText](const vb::VbError& e) {
        return fixedText.isEmpty() ? e.description() : e.description() + QLatin1Char('\r') + fixedText;
    });
    return steps;
}

}  // namespace

// Cuts or pads with blanks to exactly `length` characters: "52" at length 4 becomes "52" and two
// blanks, "12345" becomes "1234".
QString fixedText(const QString& text, int length)
{
    return text.left(length).leftJustified(length, QLatin1Char(' '));
}

void Dim_Geo_Linien()
{
    vb::Steps step = modelSteps(vb::LoadResString(10),
                                QStringLiteral("fehlerhafte Dimensionierung der Breiten- und Längengrade."));
    // Ten elements make indices 1 to 9 usable, the numbering Teilmodus relies on.
    step([] {
        arrRefPkt.assign(10, RefPointRecord{});
        arrGeoRfPkt.assign(10, GeoRfptRecord{});
    });
    step([] {
        // A width of 1000 gives 1003 samples per line. The clamp keeps a negative sum from turning
        // into a huge std::size_t.
        arrBVerlauf.assign(4, std::vector<std::int16_t>(std::size_t(std::max(0, doc::nMapWidth + 3)), 0));
        arrLVerlauf.assign(4, std::vector<std::int16_t>(std::size_t(std::max(0, doc::nMapHeight + 3)), 0));
    });
    step([] {
        arrBParm.assign(4, GeoLineParam{});
        arrLParm.assign(4, GeoLineParam{});
    });
    step([] {
        // With element 0 alone, the drawing passes, which count from 1 to size - 1, find no line.
        arrBText.assign(1, GridLabelRecord{});
        arrLText.assign(1, GridLabelRecord{});
        arrBPunkte.assign(1, std::vector<GridPoint>(1));
        arrLPunkte.assign(1, std::vector<GridPoint>(1));
    });
    step([] {
        // S = 0 here makes GridDrawing::run skip the latitude pass.
        element(arrBParm, 1).S = 0;
        element(arrBParm, 1).N = 0;
        element(arrLParm, 1).S = 0;
        element(arrLParm, 1).N = 0;
        dDiv = 0;
    });
    vb::nMsgAnswer = step.lastAnswer();
}

// Measures pixels per degree on both sides of the middle line and lets graticule::Teilmodus choose
// the mode from the two gradients. With a division of 0 it returns 0 and leaves `slope` as passed
// in.
std::int16_t Teilmodus(std::int16_t kind, float& slope)
{
    vb::Steps step = modelSteps(QStringLiteral("Teilmodus_Fehler"), {});
    // The division as the locale wrote it into strDiv: read back in the same
    // locale, so that "0,25" is a quarter degree and not 0. Without a
    // division the gradients are not needed, so an incomplete graticule
    // asks nothing.
    double division = 0;
    vb::ignoreErrors([&] { division = vb::CDbl(strDiv); });
    // Text that CDbl rejects also leaves 0, so it counts as no division.
    if (division == 0)
        return 0;
    float g1 = 0, g2 = 0;
    const bool gradients = step([&] {
        // Latitude: points 1, 4, 7 along longitude line 1, the values falling
        // southwards; longitude: points 4, 5, 6 along latitude line 2.
        const bool latitude = kind == 'B';
        std::vector<GeoLineParam>& lines = latitude ? arrBParm : arrLParm;
        const double sign = latitude ? -1 : 1;
        const int p1 = latitude ? 1 : 4, p2 = latitude ? 4 : 5, p3 = latitude ? 7 : 6;
        auto pixel = [&](int p) { return double(latitude ? element(arrGeoRfPkt, p).yPix : element(arrGeoRfPkt, p).xPix); };
        // Latitudes 54 and 53 give -1 * (53 - 54) = 1; with yPix 100 and 300, g1 is 200 pixels per
        // degree.
        const double d1 = sign * (element(lines, 2).dGrad - element(lines, 1).dGrad);
        const double d2 = sign * (element(lines, 3).dGrad - element(lines, 2).dGrad);
        // Floating-point division by zero would give infinity instead of an error, so error 11 is
        // raised explicitly.
        if (d1 == 0 || d2 == 0)
            vb::raise(11);
        g1 = float((pixel(p2) - pixel(p1)) / d1);
        g2 = float((pixel(p3) - pixel(p2)) / d2);
    }) && step.failures() == 0;
    // After OK on a failure there is nothing to interpolate with: no division.
    std::int16_t mode = 0;
    if (gradients)
        step([&] { mode = graticule::Teilmodus(g1, g2, division, slope); });
    vb::nMsgAnswer = step.lastAnswer();
    if (step.left()) {
        // Grid 0 makes coordinateGridShown return false. Calc_GeoGrid still goes on, with mode 0.
        vb::ignoreErrors([] { Map->Grid = 0; });
        return 0;
    }
    return mode;
}

void Calc_GeoGrid(float& div)
{
    vb::Steps step = modelSteps(QStringLiteral("Fehler: geografische Koordinaten unterteilen"), {});
    float slope = 0;
    step([&] { strDiv = vb::CStr(div); });
    step([] { Set_Geo_Ziel(QStringLiteral("Map")); });
    // Mode 2 passes slope 0, which the division takes as circular.
    step([&] {
        nTeilmodus = Teilmodus('B', slope);
        Teil_Breiten(nTeilmodus == 2 ? 0.0f : slope);
    });
    // nTeilmodus is shared by both families, so the latitudes must be divided before this
    // overwrites it; the longitude mode is what remains.
    step([&] {
        nTeilmodus = Teilmodus('L', slope);
        Teil_Laengen(nTeilmodus == 2 ? 0.0f : slope);
    });
    // Replaces any answer the Teilmodus calls stored.
    vb::nMsgAnswer = step.lastAnswer();
}

void Kreis_3Punkte(float x1, float y1, float x2, float y2, float x3, float y3, float& xc, float& yc, float& r)
{
    vb::Steps step = modelSteps(vb::LoadResString(10),
                                QStringLiteral("Kreisbogen der Koordinaten kann nicht berechnet werden."));
    step([&] { graticule::Kreis_3Punkte(x1, y1, x2, y2, x3, y3, xc, yc, r); });
    // The construction mark: a red dashed circle that the next redraw clears.
    step([] {
        if (Map->Text2)
            Map->Text2->hide();
    });
    step([&] {
        gdi::Surface& s = Map->surface();
        // The style is put back after the circle so that later drawing on the map does not inherit
        // the dashes.
        const int style = s.DrawStyle();
        s.setDrawStyle(gdi::DrawStyle::Dash);
        s.Circle(xc, yc, r, common::standardColour(12));
        s.setDrawStyle(style);
        Map->update();
    });
    vb::nMsgAnswer = step.lastAnswer();
}

// Kind 1 selects the longitude labels, any other value the latitude labels.
void Thin_GeoLabels(std::int16_t kind, std::int16_t n)
{
    graticule::Thin_GeoLabels(kind == 1 ? arrLText : arrBText, n, nLabel);
}

}  // namespace coordinates
