// The palette file "MAP-Farb": read as map opening reads it.
#include "FuzzSupport.h"

#include "entries/Palette.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/ProgramFolder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startInput();
    const QString path = vb::inProgramFolder(QString::fromLatin1(entries::kPaletteFileName));
    vb::writeFileBytes(path, fuzz::bytesOf(data, size));
    entries::Read_MapFarb();
    // What was read writes back and reads again the same.
    const std::array<std::int32_t, 16> read = [] {
        std::array<std::int32_t, 16> v{};
        for (int i = 0; i < 16; ++i)
            v[std::size_t(i)] = entries::arrPalette(i);
        return v;
    }();
    const std::array<QString, 16> lines = entries::paletteFileLines(entries::arrPalette);
    const auto again = entries::parsePaletteFile(QStringList(lines.begin(), lines.end()).join(QLatin1Char('\n')));
    if (!again || *again != read)
        std::abort();
    return 0;
}
