// Picture loading by content, as picture entries and map opening call it:
// BMP, RLE, JPEG, GIF, ICO and WMF told apart by their first bytes.
#include "FuzzSupport.h"

#include "platform/gdi/Image.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startInput();
    const QString path = fuzz::writeInput(data, size, QStringLiteral("Bild.bmp"));
    try {
        (void)gdi::loadPicture(path);
    } catch (const vb::VbError& e) {
        fuzz::expectError(e, {481, 7}, "loadPicture");
    }
    try {
        (void)gdi::loadMapPicture(path);
    } catch (const vb::VbError& e) {
        fuzz::expectError(e, {481, 7}, "loadMapPicture");
    }
    return 0;
}
