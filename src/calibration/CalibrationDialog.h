// What the tool's map window and redraw ask of the calibration dialog
// (frmGrid). The dialog comes with a later issue; until then these are the
// least forms its callers need, and frmMDI->Gridfrm stays False.
#pragma once

#include <QString>

#include <cstdint>

namespace tiklon::dialog {

// frmGrid.Draw_Lines: marks the dialog's metric reference points and draws
// the grid they give. Draws nothing until the dialog exists.
void Draw_Lines(bool onMap);

// Whether the dialog shows its page of geographic reference points. Until
// the dialog exists it has no other page, so the page counts as shown.
bool geoPointsPageShown();

// The controls of the dialog that the main window's grid menus and
// reference-point commands set: the geographic test button, the hint line
// and the OK button. Only called while the dialog is open; until it exists
// there is nothing to set.
void setGeoTestEnabled(bool enabled);
void setInfoText(const QString& text);
void setOkEnabled(bool enabled);

// "Koordinatennetz erstellen": shows the dialog with its map overview
// (Fill_picKarte for corner 0). Nothing to show until the dialog exists.
void showForCreating();
// Hides the dialog's pages and brings back its coordinate-system page
// (ResetpicOptions). Nothing to reset until the dialog exists.
void resetPages();
// Whether the geographic calibration (optGeogr) is chosen; until the dialog
// exists no calibration kind is chosen.
bool geographicChosen();
// Empties the metric corner fields (Reset_UTM). Waits for the dialog.
void Reset_UTM();
// Takes the geographic reference point named in the coordinate box
// (Geo_Rfpt_Take). Waits for the dialog.
void Geo_Rfpt_Take();
// The colour and line-width windows for the grid beside the dialog
// (cmdFarbe_Click, cmdLineBreite_Click). Wait for those windows.
void cmdFarbe_Click();
void cmdLineBreite_Click();

// frmGrid.loaded(): whether the dialog exists. The model's procedures touch
// the dialog only then and never create it. False until the dialog exists.
bool loaded();
// The rest is only called while the dialog is loaded.
// The line style chosen for the grid (frmGrid.Stil).
std::int16_t Stil();
// The degree form options optGeoDEC and optGeoGMS.
bool decimalFormatChosen();
bool gmsFormatChosen();
// cmdOK's caption: "Sichern" light red, or "Ok" in the frame's colour.
void setOkCaption(const QString& caption, bool highlighted);
// The state words of the dialog (its Tag) and of its point frame
// fraGeoPoints.
void setTag(const QString& word);
void setPointsFrameTag(const QString& word);
// The point page back to no point chosen: the floating point label freed
// and hidden, the schematic redrawn (Draw_picGeo), the degree templates set
// (Set_Geo_TextFelder) and put into the degree boxes, the pixel boxes and
// txtGeo emptied.
void resetPointPage();

}  // namespace tiklon::dialog
