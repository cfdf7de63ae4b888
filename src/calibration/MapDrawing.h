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
inline std::int16_t nFarbeVG = 0;  // colour numbers chosen for the entry
inline std::int16_t nFarbeHG = 0;
inline std::array<gdi::VbColor, 17> arrPalette{};
inline QString strMsg;  // prompt of the last message box
// The window or map position last converted (Get_WinKoord, Get_MapKoord).
inline int nMapX = 0;
inline int nMapY = 0;

// Label font of the grid; empty until the font window sets it.
inline QString strGridLabelFont;
inline std::int16_t nGridLabelA = 0;  // size, points
inline bool nGridLabelB = false;  // italic
inline std::int16_t nGridLabelC = 0;  // bold
inline std::int16_t nGridLabelD = 0;  // transparent text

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
void Delete_Regions();
// The window position of a map pixel, into nMapX, nMapY and Map.ShapeX,
// Map.ShapeY; failures leave the previous values.
void Get_WinKoord(int x, int y);
// Deletes the map window's current reference point after a question, or
// drops a coordinate box not yet taken. Waits for the reference points on
// the map: there is no current point yet, so it does nothing.
void Delete_Eintrag();

}  // namespace tiklon
