// The postcode list conversion on a gazetteer, on a UTM or a geographic map
// (by the input's first byte): it writes the outline file beside the input.
#include "GpsFuzz.h"

#include "exchange/frmCSVImport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    gpsfuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startInput();
    gpsfuzz::useGrid(size > 0 && (data[0] & 1));
    exchange::strImportFile = fuzz::writeInput(data, size, QStringLiteral("Postleitzahlen.txt"));
    ::frmCSVImport->Convert_PLZ_Liste();
    return 0;
}
