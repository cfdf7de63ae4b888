/*
 * Works out how the map is cut into printer pages and keeps the result in shared values. The
 * printer's page less the margins gives the printable area; the print factor and the map's size in
 * millimetres then give page counts, line widths and borders in map pixels. Margins, orientation
 * and factor are read from the first table row; orientation and factor are also written back
 * there, the font factor to Qdata. Start_PageWalk and Next_Seite step through the pages and need
 * the printable area worked out beforehand.
 */
#include "printing/PageSetup.h"

#include "document/CurrentRow.h"
#include "document/EntryDatabase.h"
#include "document/MapOpening.h"
#include "document/TextHelpers.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/SharedState.h"
#include "platform/runtime/Strings.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/PrinterSetup.h"
#include "platform/ui/UiHost.h"
#include "printing/PageBorders.h"
#include "printing/PageValues.h"
#include "printing/Printer.h"
#include "printing/PreviewLink.h"
#include "printing/frmRand.h"
#include "table/Tbl.h"

#include <algorithm>
#include <cmath>

namespace printing {

PreviewLink& previewLink()
{
    static PreviewLink link;
    return link;
}

namespace {

using vb::CR;

const bool pageSetupRegistered = vb::registerSharedState([] {
    nRandLinks = nRandRechts = nRandOben = nRandUnten = 0;
    dSeiteX = dSeiteY = 0;
    dPrintMmPerPixX = dPrintMmPerPixY = 1;
    dPrintZoom = 1;
    dPrtMinX = dPrtMinY = dPrtStepX = dPrtStepY = 0;
    SX_Fak = 1;
    dHardclipLR = dHardclipOU = 0;
    dDruckBreite = dDruckHoehe = 0;
    nDruckBreitePx = nDruckHoehePx = 0;
    dPrtDotsPerMmX = dPrtDotsPerMmY = 0;
    dPrtFactorX = dPrtFactorY = 0;
    nPrtDrawWidth = 1;
    dPrtLineWidthX = dPrtLineWidthY = 0.1f;
    dSeiteDruckBreite = dSeiteDruckHoehe = 0;
    dRestBreite = dRestHoehe = 0;
    nPrintState = 0;
    previewLink() = PreviewLink{};
});

using doc::rs;

// Null is raised as an error, since toInt would make it 0 and a missing setting would pass for a
// stored one.
int fieldInt(const char* name)
{
    const QVariant v = rs().Fields(name).Value();
    if (dao::types::isNull(v))
        throw vb::VbError(vb::err::InvalidUseOfNull, vb::errorText(vb::err::InvalidUseOfNull));
    return v.toInt();
}

// A whole number typed in a text box; anything else is a type mismatch.
int wholeNumber(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok)
        throw vb::VbError(13, vb::errorText(13));
    return v;
}

// VB's assignment of a Single to an Integer: halves to even.
int roundEven(double v)
{
    return int(std::nearbyint(v));
}

// Pages of a printed length on a printable length, as the page loop counts
// them; without a printable length one page.
int countPages(float printed, float printable)
{
    // A printable length of zero or less would never use up w in the loop below. The negated test
    // catches NaN as well.
    if (!(printable > 0))
        return 1;
    int n = 0;
    float w = printed;
    // 400 mm on 190 mm leaves 210, 20 and then -170, so three pages; exactly 380 mm gives two.
    while (w > 0) {
        ++n;
        w -= printable;
    }
    return std::max(n, 1);
}

// The mm width of the paper and of the printable area give the strips.
void readHardclips()
{
    Printer.setScale(PrinterScale::Millimetres);
    // Half the difference between paper and printable area counts for each side: 210 mm paper with
    // 200 mm printable gives 5 mm. The scale is set first because ScaleWidth follows it.
    dHardclipLR = float((PrinterObject::twipsToMm(Printer.PaperWidthTwips()) - Printer.ScaleWidth()) / 2);
    dHardclipOU = float((PrinterObject::twipsToMm(Printer.PaperHeightTwips()) - Printer.ScaleHeight()) / 2);
}

}  // namespace

// Loads margins, factor and orientation from the table's first row. All steps run in one attempt,
// so a Null field keeps what was read before it and leaves the later settings as they were.
void Get_Druckeinstellung()
{
    doc::CurrentRowGuard keepCurrentRow(doc::CurrentRowGuard::NoteCurrent);
    // Any failure ends the reading where it stands.
    (void)vb::attempt([] {
        readHardclips();
        vb::ignoreErrors([] { ::Map->Lesezeichen = rs().Bookmark(); });
        rs().MoveFirst();
        doc::dDruckfaktor = fieldInt("Yline") / 1000.0;
        nRandLinks = std::int16_t(fieldInt("Größe"));
        nRandRechts = std::int16_t(fieldInt("VG"));
        nRandOben = std::int16_t(fieldInt("HG"));
        nRandUnten = std::int16_t(fieldInt("RA"));
        // With Randfrm set and the margin window loaded, the typed left margin wins over the
        // stored one; text that is no whole number ends the reading.
        if (::frmMDI->Randfrm() && ::frmRand.loaded())
            nRandLinks = std::int16_t(wholeNumber(::frmRand->txtLR->text()));
        if (::Map->Grid > 0) {
            for (double* m : {&nRandLinks, &nRandRechts, &nRandOben, &nRandUnten})
                *m = std::max(*m, 5.0);
        }
        Printer.KillDoc();
        Printer.setOrientation(fieldInt("Xline") == vbPRORLandscape ? vbPRORLandscape : vbPRORPortrait);
        for (double* m : {&nRandLinks, &nRandRechts, &nRandOben, &nRandUnten})
            *m = std::clamp(*m, 0.0, 100.0);
        rs().setBookmark(::Map->Lesezeichen);
    });
}

// Writes orientation and factor to the first row, then the font factor to Qdata. The result tells
// only of the first write; a failure in the Qdata part is passed over silently.
bool Save_Druckeinstellung()
{
    doc::CurrentRowGuard keepCurrentRow(doc::CurrentRowGuard::NoteCurrent);
    vb::ignoreErrors([] { ::Map->Lesezeichen = rs().Bookmark(); });
    bool written = false;
    // Settings stored in the header row take no undo copy of their own: a
    // change ends the undo ("Rückgängig" would take them back with it); the
    // same settings written again (every "OK" of the page set-up) keep it.
    bool changed = false;
    if (const std::optional<vb::VbError> e = vb::attempt([&changed] {
            rs().MoveFirst();
            // Compared before Edit and in the stored thousandths, so a factor of 1.2504 against a
            // stored 1250 is no change.
            changed = rs().Fields("Xline").Value().toInt() != Printer.Orientation()
                || rs().Fields("Yline").Value().toInt() != int(vb::CInt(doc::dDruckfaktor * 1000));
            rs().Edit();
            rs().Fields("Xline") = Printer.Orientation();
            rs().Fields("Yline") = int(vb::CInt(doc::dDruckfaktor * 1000));
            // Typ is the grid flag of the map: the print settings leave it.
            rs().Update();
            ::Tbl->Tag = QStringLiteral("Dirty");
        })) {
        vb::ignoreErrors([] {
            if (rs().EditMode() != 0)
                rs().CancelUpdate();
        });
        vb::MsgBox(QStringLiteral("Druckfaktor nicht gesichert") + vb::Str(e->number()) + CR + e->description(),
                   ui::vbOKOnly + ui::vbExclamation, QStringLiteral("Programmfehler"));
    } else {
        written = true;
    }
    vb::ignoreErrors([] { rs().setBookmark(::Map->Lesezeichen); });
    vb::ignoreErrors([] {
        // Must come before the Qdata step, which stores dSchriftFaktor; without a callback the
        // factor in force is stored.
        if (const auto& text = previewLink().fontFactorText)
            doc::dSchriftFaktor = doc::Val_Komma(text());
    });
    vb::ignoreErrors([&changed] {
        dao::Recordset q = doc::dbMap.OpenRecordset(QStringLiteral("Qdata"));
        q.MoveFirst();
        changed = changed || q.Fields("Nr").Value().toString() != QStringLiteral("FSZ")
            || q.Fields("Ort").Value().toString() != vb::Str(doc::dSchriftFaktor);
        q.Edit();
        q.Fields("Nr") = QStringLiteral("FSZ");
        q.Fields("Ort") = vb::Str(doc::dSchriftFaktor);
        q.Update();
        q.Close();
    });
    if (changed)
        doc::withdrawUndo();
    vb::ignoreErrors([] { Printer.KillDoc(); });
    return written;
}

// Lets the user choose printer, paper and orientation. Settings can be saved and pages recounted
// twice in one call, once for another printer and once for other paper or orientation.
void Set_Drucker()
{
    (void)vb::attempt([] {
        const int keptOrientation = Printer.Orientation();
        const QString keptName = Printer.DeviceName();
        Printer.followDefaultPrinter();

        ui::PrinterSetupRequest request;
        request.printer = &Printer.device();
        request.orientation = keptOrientation;
        request.paper = Printer.PaperSize();
        request.cancelError = true;
        ui::printerSetupDialog(request);
        Printer.applyChoice(request.deviceName, 0);

        PreviewLink& link = previewLink();
        if (Printer.DeviceName() != keptName) {
            Printer.EndDoc();
            if (link.showPrinter)
                link.showPrinter(QStringLiteral("Drucker:") + CR + Printer.DeviceName());
            Save_Druckeinstellung();
            if (link.calcPages)
                link.calcPages();
        }
        // Another paper cuts other pages: the preview recounts them at once.
        const QPageSize keptPaper = Printer.PaperSize();
        // Paper and orientation go onto the printer before the comparison below, since
        // Save_Druckeinstellung takes the orientation from the printer itself.
        Printer.setPaperSize(request.paper);
        if (request.orientation == vbPRORPortrait || request.orientation == vbPRORLandscape)
            Printer.setOrientation(request.orientation);
        if (Printer.Orientation() != keptOrientation || !Printer.PaperSize().isEquivalentTo(keptPaper)) {
            Save_Druckeinstellung();
            if (link.calcPages)
                link.calcPages();
        }
    });
}

// The scale is set on every reading, because Set_Druckbereich leaves the printer in pixels and
// ScaleWidth would then not be in millimetres.
PrinterPage Read_PrinterPage()
{
    Printer.setScale(PrinterScale::Millimetres);
    PrinterPage page;
    page.widthMm = float(Printer.ScaleWidth());
    page.heightMm = float(Printer.ScaleHeight());
    page.dpi = Printer.resolution();
    return page;
}

void Set_Druckseite()
{
    Set_Druckseite(Read_PrinterPage());
}

void Set_Druckseite(const PrinterPage& page)
{
    if (doc::dDruckfaktor < 0.01)
        doc::dDruckfaktor = 1.0;
    // Error 11 is VB's division by zero; the float divisions below would not raise it by
    // themselves.
    if (doc::nMapWidth == 0 || doc::nMapHeight == 0)
        throw vb::VbError(11, vb::errorText(11));
    const float f = float(doc::dDruckfaktor);
    // Map millimetres per map pixel at factor 1. Set_Druckbereich multiplies them by the print
    // factor, so they must be set before it runs.
    dPrtFactorX = doc::dMapWidthMM / float(doc::nMapWidth);
    dPrtFactorY = doc::dMapHeightMM / float(doc::nMapHeight);
    Set_Druckbereich(page);

    forms::Map& map = *::Map;
    map.X_Seiten = countPages(doc::dMapWidthMM * f, dDruckBreite);
    map.Y_Seiten = countPages(doc::dMapHeightMM * f, dDruckHoehe);
    map.Seitenzahl = map.X_Seiten * map.Y_Seiten;
}

void Set_Druckbereich(const PrinterPage& page)
{
    const float f = float(doc::dDruckfaktor);
    // The margins come off the printable area, not the paper. Margins wider than that give a
    // negative size, which countPages treats as one page.
    dDruckBreite = page.widthMm - float(nRandLinks + nRandRechts);
    dDruckHoehe = page.heightMm - float(nRandOben + nRandUnten);

    Printer.setScale(PrinterScale::Pixels);
    const float dotsPerMm = float(page.dpi / 25.4);
    // At 600 dpi a millimetre has 23.622 dots, so 190 mm become 4488 whole dots. The resolution is
    // then taken back from the rounded number (23.621), so that dots and millimetres of the area
    // agree.
    nDruckBreitePx = roundEven(dDruckBreite * dotsPerMm);
    nDruckHoehePx = roundEven(dDruckHoehe * dotsPerMm);
    // Without a printable area the printer's own resolution stands.
    dPrtDotsPerMmX = dDruckBreite > 0 ? float(nDruckBreitePx) / dDruckBreite : dotsPerMm;
    dPrtDotsPerMmY = dDruckHoehe > 0 ? float(nDruckHoehePx) / dDruckHoehe : dotsPerMm;

    dPrintMmPerPixX = double(f * dPrtFactorX);
    dPrintMmPerPixY = double(f * dPrtFactorY);

    const int drawBreite = ::Map.loaded() ? ::Map->DrawBreite : 0;
    // The map's line width in pixels is scaled to the print: 2 pixels at 0.25 mm each and 23.62
    // dots per mm give 11.8, so 12 dots. The x scale serves for both axes.
    nPrtDrawWidth = std::max(1, roundEven(drawBreite * dPrtDotsPerMmX * float(dPrintMmPerPixX)));
    Printer.setDrawWidth(nPrtDrawWidth);
    dPrtLineWidthX = std::max(0.1f, float(nPrtDrawWidth) / dPrtDotsPerMmX);
    dPrtLineWidthY = std::max(0.1f, float(nPrtDrawWidth) / dPrtDotsPerMmY);
}

// Fills arrPageX and arrPageY with the places where pages cut the map. Unlike Set_Druckseite it
// takes the pixel size from the loaded picture and shows a failure instead of throwing it.
void Set_Seitenraster()
{
    if (dDruckBreite < 1) {
        vb::ignoreErrors([] { Get_Druckeinstellung(); });
        vb::ignoreErrors([] {
            Printer.setScale(PrinterScale::Millimetres);
            dDruckBreite = float(Printer.ScaleWidth()) - float(nRandLinks + nRandRechts);
            dDruckHoehe = float(Printer.ScaleHeight()) - float(nRandOben + nRandUnten);
        });
    }
    const std::optional<vb::VbError> failure = vb::attempt([] {
        forms::Map& map = *::Map;
        // 32-bit sizes: the map window opens maps over 32767 pixels.
        doc::nMapWidth = map.MapClip[0].Picture().width();
        doc::nMapHeight = map.MapClip[0].Picture().height();
        if (doc::dDruckfaktor < 0.1)
            doc::dDruckfaktor = 0.1;
        // A map or printable area of no size ends it, as a division by zero did.
        if (doc::nMapWidth <= 0 || doc::nMapHeight <= 0 || !(dDruckBreite > 0) || !(dDruckHoehe > 0))
            return;
        const float f = float(doc::dDruckfaktor);
        dPrintMmPerPixX = double(f * doc::dMapWidthMM / float(doc::nMapWidth));
        dPrintMmPerPixY = double(f * doc::dMapHeightMM / float(doc::nMapHeight));
        if (!(dPrintMmPerPixX > 0) || !(dPrintMmPerPixY > 0))
            return;
        map.X_Seiten = int(doc::dMapWidthMM * f / dDruckBreite) + 1;
        map.Y_Seiten = int(doc::dMapHeightMM * f / dDruckHoehe) + 1;
        map.Seitenzahl = map.X_Seiten * map.Y_Seiten;
        auto borders = [](int pages, double step) {
            std::vector<int> out;
            out.reserve(std::size_t(pages));
            long long border = 0;
            for (int k = 1; k <= pages; ++k) {
                // Each border is rounded from the one before it: a step of 760.4 gives 760, 1520
                // and 2280. The clamp keeps a huge border within int.
                border = std::llround(std::nearbyint(double(border) + step));
                out.push_back(int(std::clamp<long long>(border, INT_MIN, INT_MAX)));
            }
            return out;
        };
        arrPageX = borders(map.X_Seiten, double(dDruckBreite) / dPrintMmPerPixX);
        arrPageY = borders(map.Y_Seiten, double(dDruckHoehe) / dPrintMmPerPixY);
    });
    if (failure)
        vb::MsgBox(QStringLiteral("Error: ") + vb::Str(failure->number()) + CR + failure->description(),
                   ui::vbOKCancel + ui::vbExclamation, QStringLiteral("Programmfehler  224"));
}

// Must run before the first Next_Seite of a run. With start and step at 0, the first call on
// either axis takes the full map size as what is left, so dRestBreite needs no reset here.
void Start_PageWalk()
{
    nPrintState = 0;
    dPrtMinX = dPrtMinY = dPrtStepX = dPrtStepY = 0;
    dRestHoehe = doc::dMapHeightMM;
}

// Moves to the next page along x or, for any other axis value, to the next row. Starts, steps and
// rests are map millimetres without the print factor; the printed sizes include it. A map 400 mm
// wide at factor 1 on 190 mm gives the starts 0, 190 and 380 with steps 190, 190 and 20.
void Next_Seite(const QString& axis)
{
    if (dPrintZoom == 0)
        dPrintZoom = 1.0;
    const float f = float(doc::dDruckfaktor);
    if (axis == QLatin1String("X")) {
        dPrtMinX += dPrtStepX;
        if (dPrtMinX == 0)
            dRestBreite = doc::dMapWidthMM;
        if (dRestBreite == 0) {
            dRestBreite = doc::dMapWidthMM;
            dPrtMinX = 0;
            dSeiteX = 0;
            dPrtStepX = 0;
        }
        // At factor 2 a printable 190 mm holds 95 mm of map. If less than that is left, the page
        // is printed only as wide as the rest.
        dSeiteDruckBreite = float(dDruckBreite / f) < dRestBreite ? dDruckBreite : dRestBreite * f;
        const float step = dSeiteDruckBreite / f;
        dPrtStepX = step;
        dRestBreite -= step;
        ++nPrintState;
        return;
    }
    dPrtMinY += dPrtStepY;
    if (dPrtMinY == 0)
        dRestHoehe = doc::dMapHeightMM;
    if (dRestHoehe <= 0) {
        dSeiteY = 0;
        dPrtMinY = 0;
        dPrtStepY = 0;
        dRestHoehe = doc::dMapHeightMM;
    }
    dSeiteDruckHoehe = float(dDruckHoehe / f) < dRestHoehe ? dDruckHoehe : dRestHoehe * f;
    const float step = dSeiteDruckHoehe / f;
    dPrtStepY = step;
    // A new row begins at the left edge: with both at 0, the next x call takes the whole width
    // again.
    dPrtStepX = 0;
    dPrtMinX = 0;
    dRestHoehe -= step;
}

}  // namespace printing
