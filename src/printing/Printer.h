// The program's printer settings, as the original's printer object kept
// them between print jobs. The entry table's header row carries the page
// orientation and hands it to the printer when a map opens.
#pragma once

namespace printing {

enum Orientation : int { vbPRORPortrait = 1, vbPRORLandscape = 2 };

class PrinterObject {
public:
    // 1 portrait, 2 landscape.
    int Orientation() const { return orientation_; }
    // Any other value is refused with error 380 (invalid property value).
    void setOrientation(int orientation);

    void reset() { orientation_ = vbPRORPortrait; }

    // Twips per printer pixel: the default printer's resolution, or the
    // screen's when no printer is set up.
    double TwipsPerPixelX() const;
    double TwipsPerPixelY() const;

private:
    int orientation_ = vbPRORPortrait;
};

}  // namespace printing

// The default printer's settings.
extern printing::PrinterObject Printer;
