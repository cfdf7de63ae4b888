/*
 * Splits a frame code into its parts, replaces one part by digit position, or builds a whole code,
 * with no state kept between calls. Negative codes are worked on as a magnitude and the sign is
 * put back at the end. The merge for storing decodes both codes to compare their meaning, but
 * copies raw digits.
 */
#include "entries/FrameCode.h"

#include "document/TypCode.h"
#include "platform/runtime/VbError.h"

#include <cstdlib>

namespace entries {

namespace {
[[noreturn]] void overflow()
{
    vb::raise(vb::err::Overflow);
}

short toShort(int value)
{
    if (value < -32768 || value > 32767)
        overflow();
    return static_cast<short>(value);
}
}  // namespace

FrameParts decodeFrameCode(short code)
{
    FrameParts p;
    int v = code;
    if (v < 0) {
        p.shown = false;
        if (v == -32768)
            overflow();
        v = -v;
    }
    // Each step takes the leading digit and leaves the rest for the next, so the order matters:
    // -12305 gives hidden, PenNotXor, end mark 2, width 3, colour 5.
    if (v >= 10000) {
        p.drawModus = PenNotXor;
        v %= 10000;
    }
    if (v >= 1000) {
        p.rfIcpt = static_cast<short>(v / 1000);
        v %= 1000;
    }
    if (v >= 100) {
        p.drawBreite = static_cast<short>(v / 100);
        v %= 100;
    }
    if (p.drawBreite > 8)
        p.drawBreite = 8;
    if (p.drawBreite < 1)
        p.drawBreite = 1;
    p.colour = static_cast<short>(v > 15 ? 0 : v);
    return p;
}

short rewriteFrameCode(short code, FramePart part, int value, bool hidden)
{
    if (value < 0)
        vb::raise(vb::err::InvalidCall);
    if (code == -32768)
        overflow();
    char digits[6];
    int magnitude = std::abs(int(code));
    for (int i = 4; i >= 0; --i) {
        digits[i] = char('0' + magnitude % 10);
        magnitude /= 10;
    }
    digits[5] = '\0';

    // The part's text: one digit, or the colour formatted "00".
    const int position = static_cast<int>(part) - 1;
    const int length = part == FramePart::Colour ? 2 : 1;
    const QByteArray text = part == FramePart::Colour && value < 10
                                ? QByteArray("0") + QByteArray::number(value)
                                : QByteArray::number(value);
    // Extra characters are dropped, not carried: colour 123 is written as "12".
    for (int i = 0; i < length && i < text.size(); ++i)
        digits[position + i] = text[i];

    int result = 0;
    for (int i = 0; i < 5; ++i)
        result = result * 10 + (digits[i] - '0');
    // The sign comes from `hidden` alone, and a first digit of 4 or more overflows here.
    return toShort(hidden ? -result : result);
}

short composeFrameCode(int endMark, int width, int colour, bool hidden)
{
    const long long v = static_cast<long long>(endMark) * 1000 + static_cast<long long>(width) * 100 + colour;
    if (v < -32768 || v > 32767)
        overflow();
    return toShort(static_cast<int>(hidden ? -v : v));
}

bool ownsReferenceLineDigits(int typ)
{
    const int base = doc::typKind(typ);
    return !(doc::isPolyKind(base) || doc::isFigureKind(base) || base == doc::TypBild
             || base == doc::TypPlanquadrat);
}

short keptFrameCode(short stored, short composed, bool referenceLine)
{
    const FrameParts was = decodeFrameCode(stored);
    const FrameParts now = decodeFrameCode(composed);
    const int old = std::abs(int(stored));
    const int made = std::abs(int(composed));
    // Equal decoded values keep the stored digits; `digits` is the modulus, 10 or 100.
    const auto pick = [&](bool same, int divisor, int digits) {
        return (same ? old : made) / divisor % digits;
    };
    // Stored 5 and composed 1103 give 3: width and end mark both read as 1, so their stored zeros
    // stay, and only the colour changes.
    int v = pick(was.drawBreite == now.drawBreite, 100, 10) * 100 + pick(was.colour == now.colour, 1, 100);
    if (referenceLine)
        v += pick(was.drawModus == now.drawModus, 10000, 10) * 10000 + pick(was.rfIcpt == now.rfIcpt, 1000, 10) * 1000;
    // Digits mixed from two valid codes can still exceed 16 bits: 30005 with 19000 makes 39000.
    return toShort(composed < 0 ? -v : v);
}

}  // namespace entries
