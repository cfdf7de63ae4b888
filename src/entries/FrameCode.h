// The frame code `RA`: one signed 16-bit number that packs whether the frame
// is shown, how the reference line is drawn, its end-mark step, the frame or
// outline width and the frame colour. Every renderer decodes it; writers
// change single parts by position or compose a whole code.
//
// Layout of the magnitude, read as five digits "00000":
//   digit 1      reference line drawn with the not-xor pen (when not 0)
//   digit 2      end-mark step of the reference line (0 reads as 1)
//   digit 3      frame or outline width 1..8 (0 reads as 1, 9 as 8)
//   digits 4-5   frame colour, a palette index (above 15 reads as 0)
// A negative code hides the frame.
#pragma once

namespace entries {

// Pen modes of the reference line, the raster-operation numbers.
inline constexpr short PenNotXor = 10;
inline constexpr short PenCopy = 13;

// A decoded frame code.
struct FrameParts {
    bool shown = true;  // bRahmen
    short drawModus = PenCopy;  // nDrawModus
    short rfIcpt = 1;  // Map.RfIcpt, 1..9
    short drawBreite = 1;  // Map.DrawBreite, nDrawBreite, 1..8
    short colour = 0;  // nRA, nFarbeRA, 0..15
};

// Decodes a code. -32768 has no 16-bit magnitude: overflow (error 6).
FrameParts decodeFrameCode(short code);

// The parts a positional writer can replace, by their first digit position.
enum class FramePart { Transparent = 1, EndMark = 2, Width = 3, Colour = 4 };

// Replaces one part of a code in place and keeps the others: the magnitude
// is written as "00000", the part's characters are overwritten (digit 1, 2
// and 3 take one character, the colour two as "00"; a longer value is cut
// to the part's length), and the result is negative when `hidden`.
// A negative value is an invalid call (error 5); a result beyond 16 bits
// is an overflow (error 6).
short rewriteFrameCode(short code, FramePart part, int value, bool hidden);

// Builds a whole code: end-mark step × 1000 + width × 100 + colour,
// negated when hidden. Parts a writer does not compose are passed as 0.
// A result beyond 16 bits is an overflow (error 6).
short composeFrameCode(int endMark, int width, int colour, bool hidden);

// Whether an entry of this kind (Typ, marked or hidden alike) draws a
// reference line from digits 1 and 2: every kind but lines, areas,
// pictures, figures and grid squares, which own only digits 3 to 5.
bool ownsReferenceLineDigits(int typ);

// What a writer that composed a whole code stores over the stored one: a
// part it left at the value the stored code decodes to keeps the stored
// digits (a width digit 0 read as 1 stays 0), a changed part takes the
// composed digits, and digits 1 and 2 are 0 for an entry that does not own
// them. The sign is the composed code's.
short keptFrameCode(short stored, short composed, bool referenceLine);

}  // namespace entries
