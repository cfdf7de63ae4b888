// The GPS window's waypoint reader on a file, as the window reads it, on a
// UTM or a geographic map (by the input's first byte): every failure goes
// through the reader's own message, nothing may escape it or crash.
#include "GpsFuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    gpsfuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startInput();
    gpsfuzz::useGrid(size > 0 && (data[0] & 1));
    exchange::strImportFile = fuzz::writeInput(data, size, QStringLiteral("Punkte.wpt"));
    ::frmGPS->Read_Wegpunkte();
    return 0;
}
