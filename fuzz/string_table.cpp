// The string-table parser (the tables are compiled in, but a table built
// from a damaged or edited file must still be read safely).
#include "FuzzSupport.h"

#include "platform/runtime/StringTable.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startInput();
    QStringList problems;
    (void)vb::parseStringTable(fuzz::bytesOf(data, size), &problems);
    return 0;
}
