// The metafile reader: its size rule and the player, on a white map
// background and a transparent picture-entry background.
#include "FuzzSupport.h"

#include "platform/gdi/WmfReader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startInput();
    const QByteArray bytes = fuzz::bytesOf(data, size);
    try {
        (void)gdi::readWmfInfo(bytes);
    } catch (const vb::VbError& e) {
        fuzz::expectError(e, {481}, "readWmfInfo");
    }
    try {
        (void)gdi::renderWmf(bytes, Qt::white);
    } catch (const vb::VbError& e) {
        fuzz::expectError(e, {481, 7}, "renderWmf");
    }
    return 0;
}
