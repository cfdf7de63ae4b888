// Figures (rectangles, squares, ellipses, circles with a dot texture): how
// the figure window and a dragged frame change the active figure, and the
// frame's size in millimetres in the figure window.
#pragma once

class QString;

namespace entries {

// Applies the figure window (kind boxes, size boxes) or the dragged frame
// Map.lblShape to the active figure: with the window closed the row's own
// kind holds; with it open the ticked box. A "Neu" frame only shapes and
// places Map.Shape (Make_Figur stores it). Otherwise the row gets the kind
// and the frame's place and size, is redrawn, its texture recomputed and
// its handles shown. With the window open an active grid square becomes a
// figure with a new name and table. Any other active entry gets "Keine
// aktive Figur" and nothing is written. A label the user gave the figure
// stays (figureEintrag).
void Set_Figur();

// Writes the size of Map.lblShape in screen millimetres ("#0.0") into the
// figure window's size boxes; nothing while the window is closed.
void Show_FigurGroesse();

// The kind word of kind 0 to 3: "Rechteck", "Quadrat", "Ellipse", "Kreis".
QString figureKindWord(int kind);

// The Eintrag a changed figure keeps: the user's own label stays whatever
// the change (width, fill, colour, size, place, kind); an empty one or a
// bare kind word, which the program wrote, follows the kind.
QString figureEintrag(const QString& current, int kind);

// The frame after a kind choice in the figure window: a rectangle or
// ellipse whose sides differ by less than 20 gets twice the height as its
// width; a square or circle takes the shorter side.
void fitFrameToKind(int kind, int& width, int& height);

// "Keine aktive Figur" (title "Error"): the active entry is no figure.
void noActiveFigure();

// The kind row of the figure window's kind frame at y twips.
int figureKindRow(int yTwips);

}  // namespace entries
