// The Top50 ASCII overlay import of the "&Einträge" menu: the codes of an
// overlay's objects (colour, size, fill, font) and the list line of a text or
// figure. The import itself is frmGPS::Import_OVL (OverlayFiles.cpp).
#pragma once

#include <QString>

namespace exchange {

// The palette index of a Col value (1 light red … 6 white; else black).
int overlayColour(int col);
// The fill code of an Area value ("F-1" … "F-2"), empty for any other value.
QString overlayFill(int area);
// The font of a Font value ("Arial", "Symbol", "Courier"), empty otherwise.
QString overlayFont(int font);

// The 60-character list line of a text or figure: ID at column 1, Eintrag
// at 10, longitude at 21 and latitude at 32 ("  0.000000", the locale's
// separator), pixel x at 44 and y at 52 ("    0"); each field written over
// the blanks for its own length, never beyond column 60.
QString overlayListLine(const QString& id, const QString& eintrag, double lon, double lat, int px, int py);

// True for a map with a geographic calibration; otherwise shows the
// missing-grid message ("OVL-Datei importieren"). The overlay command asks it
// before its undo point and frmGPS::Import_OVL.
bool overlayGridReady(bool tell);

}  // namespace exchange
