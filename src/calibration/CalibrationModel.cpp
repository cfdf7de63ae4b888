/*
 * Empties the calibration's point and line records, and answers which points are defined and which
 * three of them lie on a graticule line. A full reset builds the arrays afresh, clears the nine
 * points, then sets back the menus and the dialog's point page, and redraws the map last so that
 * the drawing finds the emptied state. Points sit at their own number in arrays of ten, and since
 * these have no elements until they are built, the point functions check the size before they
 * touch a record. Dialog and map may be closed; their updates are then left out.
 */
#include "calibration/CalibrationModel.h"

#include "calibration/CalibrationDialog.h"
#include "calibration/Map.h"
#include "calibration/MapDrawing.h"
#include "calibration/frmMDI.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/SharedState.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/UiHost.h"

#include <QAction>

namespace tiklon {

namespace {

// Runs during static initialisation and hands over a function that puts the state back. It leaves
// the vectors with no elements at all, unlike Dim_Geo_Linien, which leaves them at their working
// sizes.
const bool calibrationModelRegistered = vb::registerSharedState([] {
    arrGeoRfPkt.clear();
    arrRefPkt.clear();
    arrBParm.clear();
    arrLParm.clear();
    arrBCourse = {};
    arrLCourse = {};
    arrGeoA = {};
    arrGeoB = {};
    arrBGridLines.clear();
    arrLGridLines.clear();
    arrBGridPts.clear();
    arrLGridPts.clear();
    nBCourseMax = 0;
    nLCourseMax = 0;
    nGwidth = 0;
    dDiv = 0;
    strGeoText3.clear();
    nLabel = 0;
    strGridFont.clear();
    dGridFontSize = 0;
    nGridHG = 0;
    nGridRA = 0;
    nGridRAFile.reset();
    nGridLnStil = 0;
    bGridTransparent = false;
    strKartendatum.clear();
    strZone.clear();
    nZoneIndex = 0;
    nZonen = 0;
    nMeridian = 0;
    strMeridian.clear();
    strMeridianRead.clear();
    strZoneRead.clear();
    nGridXmap = 0;
    nGridYmap = 0;
    nGridX0 = 0;
    nGridY0 = 0;
    nGridX1 = 0;
    nGridY1 = 0;
    dGridXline = 0;
    dGridYline = 0;
    dInclin = 0;
    dPixPerMeter = 0;
    dGridDist = 0;
    nGeoFormat = false;
    strGeoText1.clear();
    strGeoText2.clear();
    bGeoLinesComplete = false;
    bGeoCalLoaded = false;
});


}  // namespace

void Dim_Geo_Linien()
{
    // Element 0 is extra, so that P1 to P9 can be addressed by their number. Fresh names are
    // blank, and refPointCaption then builds the caption from the number.
    arrRefPkt.assign(10, RefPointRecord{});
    arrGeoRfPkt.assign(10, GeoRfptRecord{});
    // resize keeps samples that already exist, so the old course is dropped first or its values
    // would show through. For a map 1000 pixels wide, resize(1002) makes entries 0 to 1002.
    arrBCourse = {};
    arrBCourse.resize(nMapWidth + 2);
    arrLCourse = {};
    arrLCourse.resize(nMapHeight + 2);
    arrBParm.assign(4, GeoLineParam{});
    arrLParm.assign(4, GeoLineParam{});
    // Just the unused element 0 is left, so element(arrBGridLines, 1) raises error 9 until a
    // graticule has been computed.
    arrBGridLines.assign(1, GeoGridLine{});
    arrLGridLines.assign(1, GeoGridLine{});
    arrBGridPts.assign(1, {});
    arrLGridPts.assign(1, {});
    // The records are new, so step and count of line 1 are 0 already.
    nBCourseMax = 0;
    nLCourseMax = 0;
    dDiv = 0;
}

void Reset_RefPoints(bool bAsk)
{
    if (bAsk) {
        vb::nMsgAnswer =
            vb::MsgBox(QStringLiteral("Wollen Sie wirklich die eingegebenen Werte für alle Referenzpunkte löschen?"),
                       ui::vbYesNo + ui::vbQuestion, QStringLiteral("Referenzpunkte Reset"));
        // Any answer but Yes leaves records, menus and display as they were.
        if (vb::nMsgAnswer != ui::vbYes)
            return;
    }
    vb::Steps step(0);
    step.withText([](const vb::VbError& e) { return e.description(); })
        .withTitle(vb::LoadResString(10));
    // Set_RfptButtons, reached through Reset_RfptDisplay, reads the Status flags emptied here, so
    // the clearing has to come before the display steps.
    step([] { Dim_Geo_Linien(); });
    step([] {
        for (int n = 1; n <= 9; ++n)
            Clear_RefPoint(n);
    });
    step([] {
        if (Map.loaded())
            Map->Grid = 0;
    });
    step([] { Set_GridMenus(false); });
    step([] { Reset_RfptDisplay(); });
    step([] {
        if (Map.loaded())
            Map->Text2->hide();
    });
    step([] {
        if (Map.loaded())
            Redraw_Map();
    });
}

// Keeps Name and the hit box in the schematic, so the point holds on to its caption and its place.
// The two arrays are checked separately, since either may be shorter.
void Clear_RefPoint(int n)
{
    if (n < 0)
        return;
    const auto i = std::size_t(n);
    if (i < arrRefPkt.size())
        arrRefPkt[i].Status = false;
    if (i < arrGeoRfPkt.size()) {
        GeoRfptRecord& point = arrGeoRfPkt[i];
        point.xPix = 0;
        point.yPix = 0;
        point.xTxt = 0;
        point.yTxt = 0;
        point.Lat = 0;
        point.Lon = 0;
        point.InfoText = QString();
        point.LatText = QString();
        point.LonText = QString();
    }
}

QString refPointCaption(int n)
{
    if (n < 0 || n >= int(arrRefPkt.size()))
        return {};
    // The fixed-length name "P1 " is trimmed to "P1"; a blank name at index 4 gives "P4".
    const QString name = arrRefPkt[std::size_t(n)].Name.text().trimmed();
    return name.isEmpty() ? QStringLiteral("P") + QString::number(n) : name;
}

// The frame's tag is emptied before the loop, so "All" stands there only after all nine points
// have passed. Each dialog update ignores its own error, so a failing control changes neither the
// next update nor the result.
bool Set_RfptButtons()
{
    const bool open = dialog::loaded();
    if (open)
        vb::ignoreErrors([] { dialog::setPointsFrameTag(QString()); });
    for (std::size_t n = 1; n <= 9; ++n) {
        // Missing records count as undefined points.
        if (n >= arrRefPkt.size() || !arrRefPkt[n].Status) {
            if (open)
                vb::ignoreErrors([] { dialog::setOkCaption(QStringLiteral("Ok"), false); });
            return false;
        }
    }
    if (open) {
        vb::ignoreErrors([] { dialog::setInfoText(vb::LoadResString(1640) + vb::LoadResString(1642)); });
        vb::ignoreErrors([] {
            dialog::setOkCaption(QStringLiteral("Sichern"), true);
            dialog::setOkEnabled(true);
        });
        vb::ignoreErrors([] {
            if (QAction* ok = frmMDI->button(QStringLiteral("Ok")))
                ok->setEnabled(true);
        });
        vb::ignoreErrors([] { dialog::setPointsFrameTag(QStringLiteral("All")); });
    }
    return true;
}

void Get_RfptName(std::int16_t nLine, std::int16_t nKind, QString& sName1, QString& sName2, QString& sName3,
                  std::int16_t& nPkt1, std::int16_t& nPkt2, std::int16_t& nPkt3)
{
    if (nLine < 1 || nLine > 3)
        return;
    std::array<std::int16_t, 4>* numbers = nullptr;
    std::int16_t first = 0;
    std::int16_t stride = 0;
    if (nKind == kLatitude) {
        // Row r: 3(r - 1) + 1 to 3(r - 1) + 3.
        numbers = &arrGeoA;
        first = std::int16_t(3 * (nLine - 1) + 1);
        stride = 1;
    } else if (nKind == kLongitude) {
        // Column c: c, c + 3, c + 6.
        numbers = &arrGeoB;
        first = nLine;
        stride = 3;
    } else {
        return;
    }
    nPkt1 = first;
    nPkt2 = std::int16_t(first + stride);
    nPkt3 = std::int16_t(first + 2 * stride);
    sName1 = QStringLiteral("P%1").arg(nPkt1);
    sName2 = QStringLiteral("P%1").arg(nPkt2);
    sName3 = QStringLiteral("P%1").arg(nPkt3);
    (*numbers)[1] = nPkt1;
    (*numbers)[2] = nPkt2;
    (*numbers)[3] = nPkt3;
}

// Reads the second character and no further: "P7" gives 7, while "P0" and "Px" raise 5010. The
// raise is caught in this same function, so the caller gets the message and -1 instead of an
// error.
std::int16_t Get_RfptNumber(const QString& name)
{
    const auto number = [&]() -> std::int16_t {
        if (!name.startsWith(QLatin1Char('P')))
            vb::raise(5010);
        // A digit gives its value, any other character 0.
        const int n = name.size() > 1 ? std::max(name[1].digitValue(), 0) : 0;
        if (n < 1 || n > 9)
            vb::raise(5010);
        return std::int16_t(n);
    };
    try {
        return number();
    } catch (const vb::VbError& e) {
        vb::nMsgAnswer = vb::MsgBox(e.description() + QStringLiteral("\rNummer des Referenzpunktes kann nicht ermittelt werden."),
                                    ui::vbOKCancel + ui::vbInformation, vb::LoadResString(10));
        return -1;
    }
}

// Expects the points to be cleared already, because the save button is set from their Status.
void Reset_RfptDisplay()
{
    if (!dialog::loaded())
        return;
    vb::ignoreErrors([] { dialog::resetPointPage(); });
    vb::ignoreErrors([] { dialog::setGeoTestEnabled(false); });
    // The points are no longer complete: the dialog's word "All" and its
    // "Sichern" go, or the next take would first write the emptied points
    // over the calibration file.
    vb::ignoreErrors([] { Set_RfptButtons(); });
}

}  // namespace tiklon
