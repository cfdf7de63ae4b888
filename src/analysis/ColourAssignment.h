// Which text and symbol entries stand on which colour of the base map: the
// entries of four display states are listed with the base image's colour at
// their reference point in the result workbook's sheet "Zuordnung", then
// summed by text against the map's colours, light to dark.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace analysis {

// A leading number split off a text: "13P.mont." gives 13 and leaves
// "P.mont."; a text that does not begin with a digit gives 1 and stays. An
// empty text is error 5, a number beyond 32767 error 6.
std::int16_t Is_Zahl(QString& text);

// One counted entry of the last run.
struct ZuordEintrag {
    QString Art;  // up to 80 characters; compared as if padded with blanks
    std::int16_t Anzahl = 0;
    std::int32_t Farbe = 0;  // colour value, red in the low byte; -1 the end marker
    std::int16_t VG = 0, HG = 0, RA = 0;
    std::int16_t Helligkeit = 0;
    bool Erfasst = false;
    bool marker = false;  // the end marker "zusammen", which sorts last
};

// The colour assignment report. Shows frmZuord and runs with its options;
// lets events through after every record and stops when frmZuord is no
// longer shown. One run at a time: a call during a run does nothing.
void Zuordnung_XL();
// Whether a run is going on.
bool zuordnungRunning();

}  // namespace analysis
