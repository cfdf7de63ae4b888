// The entries in the export picture "frmBMP.pic": the entry step for every
// visible row (texts and symbols with their boxes and reference lines, scale
// bars, grid-square header rows, figures and grid squares, pictures, the
// line of Typ 7), the line step for lines and areas (Draw_Linien_Bitmap) and
// the coordinate grid's labels (Draw_Gitter_Bitmap). Positions are picture
// pixels: x = (map x - nPrtOffsetX) / XStrtch, y likewise. Nothing here
// writes the entry table; questions about rows (a line without its point
// table) and the names of unreadable pictures wait for the end of the walk.
#pragma once

#include <QString>

#include <functional>

namespace exchange {

// Runs one step under the export's error handling: it returns when the
// step succeeded or its failure lets the export go on, and throws when the
// export is to end.
using ExportStep = std::function<void(const std::function<void()>&)>;

// Starts a walk: forgets the fonts reported missing, the pictures not
// found and the rows waiting for a question.
void beginExportWalk();
// Ends a walk: one message naming the pictures that could not be read, then
// the deletion question of each line whose point table is missing.
void endExportWalk();

// The entry step for the current row of rsMapData (Typ 0 or above).
void Draw_Eintrag_Bitmap(const ExportStep& step);

// The line or area of the current row; id is its ID without trailing blanks
// and leading "-", optionally with a line-end code.
void Draw_Linien_Bitmap(const QString& id);

// The coordinate grid's labels on the export picture at its size, at the
// picture's stretch along either axis (XStrtch, YStrtch), as its lines.
void Draw_Gitter_Bitmap();

// Picture files that could not be read in the current walk.
const QStringList& missingExportPictures();

}  // namespace exchange
