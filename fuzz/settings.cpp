// The settings file: read as text lines and parsed as the start-up read does.
#include "FuzzSupport.h"

#include "mainwindow/Settings.h"
#include "platform/runtime/FileOps.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startInput();
    const mainwindow::IniSettings s =
        mainwindow::parseIni(vb::readTextLines(fuzz::writeInput(data, size, QStringLiteral("Velkor.ini"))));
    if (s.toolbarAlign && (*s.toolbarAlign < 1 || *s.toolbarAlign > 4))
        std::abort();
    return 0;
}
