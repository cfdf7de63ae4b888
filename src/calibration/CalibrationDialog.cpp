/*
 * Gives the tool's map window, menus and model a narrow way to the calibration dialog without its
 * controls. Most functions pass one call or value on to frmGrid; showForCreating, resetPages and
 * resetPointPage put several controls into a consistent state. Reaching through frmGrid can load
 * the dialog, so a few functions test loaded() themselves, and callers of the others have to do so
 * unless loading is wanted.
 */
#include "calibration/CalibrationDialog.h"

#include "calibration/GeoReference.h"
#include "calibration/ToolWindows.h"
#include "calibration/frmMDI.h"
#include "calibration/frmGrid.h"
#include "calibration/Map.h"
#include "common/StandardColours.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/PanelStatusBar.h"
#include "platform/ui/WindowKeys.h"

#include <QSignalBlocker>
#include <QTabBar>

namespace tiklon::dialog {

void Draw_Lines(bool onMap, bool fewCornersMessage)
{
    // Without the dialog there are no reference points to mark, and a redraw must not bring the
    // dialog into being.
    if (frmGrid.loaded())
        frmGrid->Draw_Lines(onMap, fewCornersMessage);
}

bool geoPointsPageShown()
{
    if (!frmGrid.loaded())
        return true;
    return frmGrid->pageShown(frmGrid->picOptions[2]);
}

void setGeoTestEnabled(bool enabled)
{
    // Flag and button are changed together; enabling the button directly elsewhere would leave
    // bGeoTestEnabled behind.
    bGeoTestEnabled = enabled;
    frmGrid->cmdGeoTest->setEnabled(enabled);
}

void setInfoText(const QString& text)
{
    frmGrid->lblInfo->setText(text);
}

void setOkEnabled(bool enabled)
{
    frmGrid->cmdOK->setEnabled(enabled);
}

void setDialogEnabled(bool enabled)
{
    frmGrid->setEnabled(enabled);
}

namespace {

// The caption of the page in view: a system's page keeps naming its system
// when the dialog is shown again.
QString captionOfPage(const forms::frmGrid& d)
{
    // Gauß-Krüger and UTM share this page, so the ticked option decides which of the two the
    // caption names.
    if (d.pageShown(d.picOptions[3]))
        return d.optGK->isChecked() ? QStringLiteral("Gauß-Krüger Koordinatennetz erstellen")
                                    : QStringLiteral("UTM - Koordinatennetz erstellen");
    if (d.pageShown(d.picOptions[2]))
        return QStringLiteral("geografisches Koordinatennetz erstellen");
    return QStringLiteral("Koordinatennetz erstellen");
}

}  // namespace

void showForCreating()
{
    forms::frmGrid& dialog = *frmGrid;
    // A dialog already in view is only raised and keeps its page; the caption is then worked out
    // from that page.
    if (dialog.isHidden())
        dialog.show();
    dialog.raise();
    ui::askKeyboard(&dialog);
    dialog.setWindowTitle(captionOfPage(dialog));
    dialog.Fill_picKarte(0);
}

void resetPages()
{
    forms::frmGrid& d = *frmGrid;
    // Comes first because it hides the pages; showPage below then brings back the one for choosing
    // the system.
    d.ResetpicOptions();
    // The choice of the system starts afresh, as after "Neue
    // Kalibrierungsdatei?": its page under its own tab, nothing ticked, OK
    // off. The points' page would be left empty, its OK taking nothing, and
    // its "<< Zurück" would empty the system page.
    d.showPage(d.fraGridTyp);
    d.systemChoiceButtons();
    {
        // Moving to the first tab would otherwise emit the tab bar's change signal and run
        // whatever is connected to it, although the page has already been set here. The block ends
        // with these braces.
        const QSignalBlocker quiet(d.tbsOptions);
        d.tbsOptions->setCurrentIndex(0);
    }
    d.clearSystemOptions();
    d.lblInfo->setText(vb::LoadResString(1360));
    d.cmdOK->setEnabled(false);
    // The caption and the status bar's point hints of the page left behind go too.
    d.setWindowTitle(QStringLiteral("Koordinatennetz erstellen"));
    ui::PanelStatusBar& bar = *tiklon::frmMDI->InfoBar;
    // The panels are emptied only while the bar is marked "Grd", so texts put there for another
    // purpose stay. Clearing the mark afterwards releases the bar.
    if (bar.Tag == QLatin1String("Grd")) {
        for (int i = 1; i <= 3; ++i)
            bar.setPanelText(i, QString());
        bar.Tag.clear();
    }
    // Tested first, so that resetting the pointer does not load a map window.
    if (tiklon::Map.loaded())
        ui::setMousePointer(tiklon::Map.get(), ui::vbDefault);
}

bool geographicChosen()
{
    return frmGrid.loaded() && frmGrid->optGeogr->isChecked();
}

void Reset_UTM()
{
    if (frmGrid.loaded())
        frmGrid->Reset_UTM();
}

void Geo_Rfpt_Take()
{
    frmGrid->Geo_Rfpt_Take();
}

void cmdFarbe_Click()
{
    frmGrid->cmdFarbe_Click();
}

void cmdLineBreite_Click()
{
    frmGrid->cmdLineBreite_Click();
}

// Tells whether the dialog exists, not whether it is visible: a hidden one still counts, and its
// controls can be read.
bool loaded()
{
    return frmGrid.loaded();
}

std::int16_t Stil()
{
    return frmGrid->Stil;
}

// Not the opposite of gmsFormatChosen: geoValues asks both and writes an empty format when neither
// is ticked.
bool decimalFormatChosen()
{
    return frmGrid->optGeoDEC->isChecked();
}

bool gmsFormatChosen()
{
    return frmGrid->optGeoGMS->isChecked();
}

// Trimmed here because geoValues stores the result in strKartendatum, where a text of blanks
// counts as no datum.
QString geoDatumShown()
{
    return frmGrid->cmbGeoDatum->currentText().trimmed();
}

void setOkCaption(const QString& caption, bool highlighted)
{
    forms::frmGrid& dialog = *frmGrid;
    dialog.cmdOK->setText(caption);
    // The colour is set on both branches, so going back to the plain caption also removes the
    // highlight.
    dialog.cmdOK->setBackColor(highlighted ? common::standardColour(12) : dialog.normalButtonColour());
}

// The window, the points frame and the information line each have a Tag of their own; setting one
// leaves the other two alone. Write_GeoCalFile empties this one and the frame's after a save.
void setTag(const QString& word)
{
    frmGrid->Tag = word;
}

void setPointsFrameTag(const QString& word)
{
    frmGrid->fraGeoPoints->Tag = word;
}

void resetPointPage()
{
    forms::frmGrid& dialog = *frmGrid;
    dialog.lblTikLonPkt->setFrameShape(QFrame::NoFrame);
    dialog.lblTikLonPkt->hide();
    dialog.Draw_picGeo();
    dialog.Set_Geo_TextFelder();
    // Emptied last, so that nothing the two calls above may put into these boxes remains.
    dialog.txt_Geo_X_Pix->clear();
    dialog.txt_Geo_Y_Pix->clear();
    dialog.txtGeo.clear();
}

std::int16_t nRfpt()
{
    return frmGrid->nRfpt;
}

bool geoAxeChosen()
{
    return frmGrid->optGeoAxe->isChecked();
}

void Set_Geotext(std::int16_t n)
{
    frmGrid->Set_Geotext(n);
}

void setGeoTestHighlight(bool highlighted)
{
    forms::frmGrid& dialog = *frmGrid;
    dialog.cmdGeoTest->setBackColor(highlighted ? common::standardColour(12) : dialog.normalButtonColour());
}

// Reads what the label shows at this moment. A caller that wants to restore the text must fetch it
// before setInfoText or resetPages replaces it.
QString infoText()
{
    return frmGrid->lblInfo->text();
}

void setInfoTag(const QString& word)
{
    frmGrid->lblInfo->Tag = word;
}

}  // namespace tiklon::dialog
