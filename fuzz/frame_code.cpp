// The frame code RA as a row holds it (a number, or text in a damaged
// table): read as the renderers read it, decoded, and rewritten part by part
// as the editors do.
#include "FuzzSupport.h"

#include "entries/EntryAttributes.h"
#include "entries/FieldValues.h"
#include "entries/FrameCode.h"

#include <QVariant>
#include <cstring>

// Cuts each input into a few control values and one database field, turns the field into a 16-bit
// code and feeds that to the decoders and the rewriter. A refusal with a listed error number is
// accepted; another number aborts, as does a decoded part out of range.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::init();
    return 0;
}

namespace {
template <typename T>
T take(const uint8_t*& data, size_t& size)
{
    // Zero-filled first, so a short input still gives a defined value: with two bytes left, an
    // int32_t gets those two and zeros for the rest.
    T v{};
    const size_t n = std::min(size, sizeof(T));
    std::memcpy(&v, data, n);
    data += n;
    size -= n;
    return v;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startInput();
    const auto kind = take<uint8_t>(data, size);
    const auto part = take<uint8_t>(data, size);
    const auto value = take<int32_t>(data, size);
    QVariant field;
    switch (kind % 4) {
    case 0: field = QVariant(take<qint64>(data, size)); break;
    case 1: field = QVariant(take<double>(data, size)); break;
    case 2: field = QVariant(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size))); break;
    default: field = QVariant(take<int32_t>(data, size) != 0); break;
    }
    short ra = 0;
    try {
        ra = entries::int16Of(field);
    } catch (const vb::VbError& e) {
        // 6 overflow, 13 not a number.
        fuzz::expectError(e, {6, 13}, "int16Of");
        // Without a code there is nothing to decode.
        return 0;
    }
    // Each call has its own try, so one refusal does not skip the next call.
    try {
        entries::Decode_RA(ra);
    } catch (const vb::VbError& e) {
        fuzz::expectError(e, {6}, "Decode_RA");
    }
    try {
        const entries::FrameParts p = entries::decodeFrameCode(ra);
        if (p.colour < 0 || p.colour > 15 || p.drawBreite < 1 || p.drawBreite > 8 || p.rfIcpt < 1 || p.rfIcpt > 9)
            std::abort();
    } catch (const vb::VbError& e) {
        fuzz::expectError(e, {6}, "decodeFrameCode");
    }
    // Part 0x86 gives 134 % 4 = 2, so FramePart 3, with the flag set by bit 0x80.
    try {
        (void)entries::rewriteFrameCode(ra, entries::FramePart(1 + part % 4), value, (part & 0x80) != 0);
    } catch (const vb::VbError& e) {
        fuzz::expectError(e, {5, 6}, "rewriteFrameCode");
    }
    // Splits value into decimal pairs: 123456 gives 56, 34 and 12. A negative value gives negative
    // parts.
    try {
        (void)entries::composeFrameCode(value % 100, (value / 100) % 100, (value / 10000) % 100, (part & 0x40) != 0);
    } catch (const vb::VbError& e) {
        fuzz::expectError(e, {6}, "composeFrameCode");
    }
    return 0;
}
