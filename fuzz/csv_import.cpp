// The CSV import window on a file: the reading, then the import of what it
// read, on a UTM or a geographic map (by the input's first byte). Every
// failure goes through the window's own messages; nothing may escape or crash.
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
    exchange::strImportFile = fuzz::writeInput(data, size, QStringLiteral("Daten.csv"));
    forms::frmCSVImport& w = *::frmCSVImport;
    if (w.Read_CSV())
        w.mnuImport_Click();
    return 0;
}
