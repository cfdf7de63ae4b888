// The BMP/RLE decoder as map opening reads a file (row blocks from the open
// file) and as the metafile player decodes a bitmap it holds (from memory).
#include "FuzzSupport.h"

#include "platform/gdi/BmpFile.h"

#include <QFile>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startInput();
    try {
        (void)gdi::decodeBmp(data, qint64(size));
    } catch (const vb::VbError& e) {
        fuzz::expectError(e, {481, 7}, "decodeBmp");
    }
    QFile file(fuzz::writeInput(data, size, QStringLiteral("Karte.bmp")));
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    try {
        (void)gdi::readBmp(file);
    } catch (const vb::VbError& e) {
        fuzz::expectError(e, {481, 7}, "readBmp");
    }
    return 0;
}
