// What the tool's map window, menus, redraw and model ask of the
// calibration dialog (frmGrid, calibration/frmGrid.h), so that they need
// not include the dialog's controls.
#pragma once

#include <QString>

#include <cstdint>

namespace tiklon::dialog {

// frmGrid.Draw_Lines: marks the dialog's metric reference points and draws
// the grid they give (the grid lines themselves: Draw_GridLabels). The
// redraw passes fewCornersMessage false: a redraw before two corners are
// placed would otherwise ask the user on every scroll.
void Draw_Lines(bool onMap, bool fewCornersMessage = true);

// Whether the dialog shows its page of geographic reference points; true
// while the dialog is not loaded.
bool geoPointsPageShown();

// The controls of the dialog that the main window's grid menus and
// reference-point commands set: the geographic test button, the hint line
// and the OK button. Only called while the dialog is open.
void setGeoTestEnabled(bool enabled);
void setInfoText(const QString& text);
void setOkEnabled(bool enabled);
// The dialog window as a whole (the line fit's completion enables it).
void setDialogEnabled(bool enabled);

// "Koordinatennetz erstellen": shows the dialog (loading it shown) with its
// map overview (Fill_picKarte for corner 0).
void showForCreating();
// Hides the dialog's pages (ResetpicOptions); loads the dialog hidden when
// it is not loaded.
void resetPages();
// Whether the geographic calibration (optGeogr) is chosen; false while the
// dialog is not loaded.
bool geographicChosen();
// Empties the metric corner fields (Reset_UTM) while the dialog is loaded.
void Reset_UTM();
// Takes the geographic reference point named in the coordinate box
// (Geo_Rfpt_Take).
void Geo_Rfpt_Take();
// The dialog's colour and line-width buttons (frmGrid.cmdFarbe_Click,
// frmGrid.cmdLineBreite_Click), which the toolbar runs too; they load the
// dialog when it is not loaded.
void cmdFarbe_Click();
void cmdLineBreite_Click();

// frmGrid.loaded(): whether the dialog exists. The model's procedures touch
// the dialog only then and never create it.
bool loaded();
// The rest is only called while the dialog is loaded.
// The line style chosen for the grid (frmGrid.Stil).
std::int16_t Stil();
// The degree form options optGeoDEC and optGeoGMS.
bool decimalFormatChosen();
bool gmsFormatChosen();
// The datum the geographic page's box shows.
QString geoDatumShown();
// cmdOK's caption: "Sichern" light red, or "Ok" in the frame's colour.
void setOkCaption(const QString& caption, bool highlighted);
// The state words of the dialog (its Tag) and of its point frame
// fraGeoPoints.
void setTag(const QString& word);
void setPointsFrameTag(const QString& word);
// The point page back to no point chosen: the floating point label freed
// and hidden, the schematic redrawn (Draw_picGeo), the degree templates set
// (Set_Geo_TextFelder), the pixel boxes and txtGeo emptied.
void resetPointPage();

// What the geographic line fit and the check log use of the dialog.
// The point count of the geographic scheme (frmGrid.nRfpt) and whether
// "5 Achsenpunkte" is chosen.
std::int16_t nRfpt();
bool geoAxeChosen();
// frmGrid.Set_Geotext: the texts of point n from its degrees.
void Set_Geotext(std::int16_t n);
// "Testen" light red (a check-log entry waits) or in the frame's colour.
void setGeoTestHighlight(bool highlighted);
// The information line's text and its key word (lblInfo.Tag).
QString infoText();
void setInfoTag(const QString& word);

}  // namespace tiklon::dialog
