// Screen units of the original: window geometry given in twips (1/1440 inch)
// converts to pixels at the screen's logical resolution, 15 twips a pixel at
// 96 dpi.
#pragma once

namespace vb {

// Twips per pixel across and down (15 at 96 dpi); 96 dpi without a screen.
double TwipsPerPixelX();
double TwipsPerPixelY();

double twipsToPixelsX(double twips);
double twipsToPixelsY(double twips);
double pixelsToTwipsX(double pixels);
double pixelsToTwipsY(double pixels);

// Lets pending events run (repaints, a cancel button's click) in a long loop
// on the user-interface thread.
void DoEvents();

}  // namespace vb
