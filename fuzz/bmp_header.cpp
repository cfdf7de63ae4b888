// The BMP header reader behind the resolution check of map opening: the
// check itself, with its warnings answered.
#include "FuzzSupport.h"

#include "document/MapResolution.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startInput();
    // It reports through messages and never raises.
    (void)doc::Check_BitmapAufloesung(fuzz::writeInput(data, size, QStringLiteral("Karte.bmp")));
    return 0;
}
