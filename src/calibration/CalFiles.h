// The calibration files of the open map: finding them beside the map,
// offering several in the chooser, and the tool's help.
#pragma once

#include <QString>

namespace tiklon {

inline QString strCalFolder; // folder of the map image, ending with "/"
inline QString strCalBase; // the map's file name up to its first "."
inline QString strCalFile; // the calibration file to read

// The calibration files of strMapPath: the names in its folder that end in
// "cal" (any case) and contain the map's base name (exact case), in name
// order. Returns the empty text for none (then the first "*acl" file, if
// any), the full path of the one file, or "many" after offering the names
// in the chooser. Enables "aus&wählen" only for "many". An eleventh name is
// a failure: the box titled "GetCalFileName", and the empty text.
QString getCalFileName();

// The chooser's OK: reads the chosen file and redraws; the window stays open.
void frmDialog_btnOK_Click();

// Opens the tool's help at `sPage`, or at its start page for the empty text.
void Show_Hilfe(const QString& sPage);

} // namespace tiklon
