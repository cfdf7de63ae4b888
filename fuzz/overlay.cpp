// The overlay file's line reader: keys and numbers of every line. The
// import that writes the entries extends this target when it lands.
#include "FuzzSupport.h"

#include "exchange/OverlayFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startInput();
    double sum = 0;
    for (const exchange::OverlayLine& l :
         exchange::overlayLines(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))))
        if (l.hasValue)
            sum += exchange::overlayNumber(l.value);
    (void)sum;
    return 0;
}
