// The calibration-file reader of the main program, on a file as the program
// reads it: every failure must be one of the reader's own or a runtime
// error reported through its message, never a crash.
#include "FuzzSupport.h"

#include "coordinates/CalFile.h"
#include "coordinates/GridState.h"
#include "mapview/Map.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startInput();
    // Each input starts without a grid, as Load_CalFile does.
    Map->Grid = 0;
    coordinates::strCalFile = fuzz::writeInput(data, size, QStringLiteral("Karte.cal"));
    // The reader reports its failures itself; nothing may escape it.
    Read_CalFile();
    return 0;
}
