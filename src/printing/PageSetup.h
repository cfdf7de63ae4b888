// Page setup of the open map: the print settings kept in its entry database,
// the printable area and page counts for the current printer, the page grid
// drawn over the map window, and the page walk of the preview and of printing.
#pragma once

class QString;

namespace printing {

// Reads the printer's unprintable strips and the stored settings (factor,
// margins, orientation) into the print state. A failure ends it silently.
void Get_Druckeinstellung();

// Stores orientation and factor in the header row (its Typ, the grid flag,
// stays as it is) and the font factor in Qdata. True when the header row
// was written; a failure there is shown ("Druckfaktor nicht gesichert").
bool Save_Druckeinstellung();

// The printer set-up dialog on the program's printer; a changed printer or
// orientation is saved and the preview's page counts are recounted.
// Cancelling changes nothing.
void Set_Drucker();

// The printable page of the printer, read once for many page counts.
struct PrinterPage {
    float widthMm = 0;  // printable width and height, paper millimetres
    float heightMm = 0;
    int dpi = 0;
};
PrinterPage Read_PrinterPage();

// Printable area, dots per millimetre, printer line width and the pages
// across, down and in all (Map.X_Seiten, Y_Seiten, Seitenzahl). Without a
// printable width (or height) it counts one page across (or down).
void Set_Druckseite();
void Set_Druckseite(const PrinterPage& page);
// The part of it that does not count pages: the printable area inside the
// margins in millimetres and printer dots, dots per millimetre, millimetres
// per map pixel at the print factor and the printer's line width, all from
// the print factor, margins and map factors (dPrtFactorX/Y) in force and the
// printer's page as it is now (its orientation included). Every print run
// calls it once its own factor and orientation are set, before anything of
// a page is drawn.
void Set_Druckbereich(const PrinterPage& page);

// Page counts and page borders (arrPageX, arrPageY) of the page grid that
// the map window draws.
void Set_Seitenraster();

// Steps the page walk one page across (axis "X") or one row down (any
// other axis).
void Next_Seite(const QString& axis);

// Starts a page walk: the values a run resets before its first Next_Seite.
void Start_PageWalk();

}  // namespace printing
