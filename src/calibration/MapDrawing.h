// The calibration tool's map drawing: loading the map image, the zoom, the
// view layout and the redraw of the calibration over the map, with the
// module variables they share with the rest of the tool.
#pragma once

#include "platform/gdi/Region.h"
#include "platform/gdi/SurfaceTypes.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tiklon {

// --- shared variables of the map drawing, for the whole run -----------------
inline QString strMapPath;  // full path of the map image
inline qint32 nMapWidth = 0;  // size of the map image, pixels
inline qint32 nMapHeight = 0;
inline float dMapHeightMm = 0;  // the image's height in mm at screen resolution; -1 after a failed load
inline std::int16_t nSchriftGroesse = 0;  // font size of the current text entry
inline QString strSchrift;  // font name of the current text entry
inline std::int16_t nFarbeVG = 0;  // colour numbers chosen for the entry
inline std::int16_t nFarbeHG = 0;
inline std::int16_t nFarbeRA = 0;
// Colour numbers of the entry as drawn: text, background, frame (negative:
// no frame).
inline std::int16_t nVG = 0;
inline std::int16_t nHG = 0;
inline std::int16_t nRA = -1;
inline std::array<gdi::VbColor, 17> arrPalette{};
inline QString strMsg;  // prompt of the last message box
// The window or map position last converted (Get_WinKoord, Get_MapKoord).
inline int nMapX = 0;
inline int nMapY = 0;

// Label font of the grid; empty until the font window sets it.
inline QString strGridLabelFont;
inline std::int16_t nGridLabelSize = 0;  // size, points
inline bool bGridLabelItalic = false;  // italic
inline std::int16_t nGridLabelBold = 0;  // bold
inline std::int16_t nGridLabelTransp = 0;  // transparent text

// Label drawing state.
inline gdi::VbColor nRgbVG = 0;  // label text
inline gdi::VbColor nRgbHG = 0;  // label box fill
inline gdi::VbColor nRgbRA = 0;  // label box frame
inline bool bRahmen = false;
inline int nBoxBreite = 0;
inline int nBoxHoehe = 0;

// Hit regions of the labels drawn while the calibration dialog is open,
// indexed by point number (slot 0 unused), and their union.
inline std::vector<std::optional<gdi::Region>> arrRegion;
inline std::optional<gdi::Region> rgnEintraege;
inline std::optional<gdi::Region> rgnEintrag;

// --- map image (loading and bitmap check) -------------------------------------
// Loads an image into the map window and lays out the view. A failure shows
// in dMapHeightMm (-1) and, where the user leaves the load, in the map
// window being unloaded.
void Load_MapImage(const QString& path);
// Reads a bitmap's header: size, resolution and the distortion warning.
// Returns whether the header gave the pixel size.
bool Check_BitmapAufloesung(const QString& path);
// The open-file dialog of "&Öffnen": the chosen image, or the empty text
// when the user cancels (nothing changes then).
QString chooseMapFile();
// Loads the chosen image and its calibration file. When the image cannot
// be loaded and the user answers OK, the previous map is loaded again.
void Open_MapFile(const QString& chosen);

// --- zoom --------------------------------------------------------------------
void Set_Zoom(float fac);
void Uncheck_ZoomMenus();

// --- view layout and redraw --------------------------------------------------
void Update_MapView();
void Redraw_Map();
// The metric read-out's values from the grid as drawn: metres per map pixel
// (`dGridDist`) and the reference crossing's window position (`nGridX1`,
// `nGridY1`). Nothing without a line spacing.
void Set_GridReadout();
void Delete_Regions();
// The window position of a map pixel, into nMapX, nMapY and Map.ShapeX,
// Map.ShapeY; failures leave the previous values.
void Get_WinKoord(int x, int y);
// The map pixel under window (x, y), into nMapX, nMapY and Map.ShapeX,
// Map.ShapeY: window × Bzf + scroll offset, as every conversion does.
void Get_MapKoord(int x, int y);

// --- text entries: the coordinate box ---------------------------------------------
// A new, empty text in the box at window (x, y), in the open tool windows'
// colours, focused.
void Text_Eintrag(int x, int y);
// Commits sText (the clipboard's text when empty) into the box and keeps
// the box inside the view; x and y are not used.
void Save_TextEintrag(int x, int y, const QString& sText);
// Where a delete was asked for: the map window (its keys, the box on the
// map, the toolbar) or the calibration dialog's degree boxes.
enum class DeleteFrom { Map, DegreeBox };
// Ends the placing of a reference line, drops a new box, or after "Ja"
// clears a reference point: from the map the point its box shows (the
// dialog's chosen point with the box closed), from a degree box the
// dialog's chosen point. The question names that point; then redraws.
void Delete_Eintrag(DeleteFrom from = DeleteFrom::Map);
// The box dropped at window (x, y): shown there and its place stored, in
// map pixels, with the point its text names.
void Drop_TextBox(const QString& sControl, float x, float y);
// Scale unit back to millimetres; a line width outside 1 to 10 becomes 2.
void Reset_MassEinheit();
// The colour numbers (0 to 15) of three colours among the standard colours
// the colour window shows, into nFarbeVG, nFarbeHG, nFarbeRA; a colour that
// is none of them leaves its number.
void Get_FarbIndex(gdi::VbColor c1, gdi::VbColor c2, gdi::VbColor c3);
// Makes the taken reference point i current: its box at its place, black
// on white, focused, and the current-point mark.
void Activate_Rect(int i);
// The width read-out: mode 0 shows Map.DrawBreite in the width window,
// mode 1 applies it to the grid (dialog open) or marks the coordinate box
// changed; other modes do nothing.
void Set_Breite(int mode);
// The current text's frame and colours to the style windows: draw width,
// chosen colour numbers, the colour window's numbers (also while it is
// closed) and the open colour and width windows' read-outs.
void Show_RahmenInfo();
// Brings the information or line-style window left open to the front;
// frmMDI.AForm tells whether one is.
void Restore_ZOrder();

}  // namespace tiklon
