// The area digitiser "Fläche digitalisieren": while it is open, a press of
// the right (any but the left) button on the map traces the outline of the
// region of similar colour around the pressed pixel (entries/ColourTrace);
// the window shows the sampled colours, the number of boundary points and the
// colour tolerance, which re-traces when moved; "Übernehmen" makes an area
// entry of the outline, "Neu" discards the marks, "Beenden" closes.
#pragma once

#include "document/ToolWindowForm.h"
#include "entries/ColourTrace.h"

#include <cstdint>
#include <vector>

class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;

namespace common {
class PictureBox;
}

namespace forms {

class frmDigi : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmDigi();

    QLabel* Label1 = nullptr;
    QLabel* lblFarben = nullptr;
    QLabel* lblPoints = nullptr;
    // The strip of sampled colours, one column per ring entry.
    common::PictureBox* pic = nullptr;
    QGroupBox* Frame1 = nullptr;
    QSlider* Slider1 = nullptr;
    QPushButton* btnEnd = nullptr;
    QPushButton* cmdTake = nullptr;
    QPushButton* btnNeu = nullptr;

    // The pressed pixel, in window pixels of the map window; the trace moves
    // Yp to its start point.
    std::int16_t Xp = 0;
    std::int16_t Yp = 0;
    // The pressed pixel of the last trace: the new area's label position and
    // the slider's re-trace start there.
    std::int16_t nKlickX = 0;
    std::int16_t nKlickY = 0;
    // The traced boundary in map-window pixels: points 1 to nRandpunkte are
    // elements 0 to nRandpunkte - 1. Kept after a failed trace as far as it
    // got.
    std::vector<entries::BoundaryPoint> arrRandpunkte;
    std::int16_t nRandpunkte = 0;
    // A finished trace may be redone with another tolerance. Kept while the
    // window is closed.
    static inline bool bRetrace = false;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

    // Traces the region around (Xp, Yp) with the slider's tolerance.
    void Digi_Trace_RGB();
    static std::int16_t GetRGB(std::int32_t colour, std::int16_t component)
    {
        return entries::GetRGB(colour, component);
    }
    static std::int16_t Entfernung(float dx, float dy) { return entries::Entfernung(dx, dy); }

    void btnNeu_Click();
    void btnEnd_Click();
    // The take-over: a new area entry with the traced outline.
    void cmdTake_Click();
    void Slider1_Change();

private:
    void showTraceEnd(entries::TraceEnd end);
    void drawColourStrip(const entries::ColourSample& sample);
    void finishTrace();
};

}  // namespace forms

inline ui::FormRef<forms::frmDigi> frmDigi;
