// The font code of a row's Schrift, read as text from the database: decoded
// as the redraw does (failures raised) and as Decode_Schrift does (step by
// step, a failed step skipped).
#include "FuzzSupport.h"

#include "entries/FieldValues.h"
#include "entries/FontCode.h"
#include "platform/runtime/ErrorReport.h"

#include <QVariant>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startInput();
    const QString code = entries::textOf(QVariant(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size))));
    try {
        const entries::FontCode font = entries::decodeFontCode(code);
        (void)entries::encodeFontCode(font);
    } catch (const vb::VbError& e) {
        fuzz::expectError(e, {6}, "decodeFontCode");
    }
    entries::FontCode into;
    entries::decodeFontCode(code, into, [](const std::function<void()>& step) {
        if (auto e = vb::attempt(step))
            fuzz::expectError(*e, {6}, "decodeFontCode step");
        return true;
    });
    return 0;
}
