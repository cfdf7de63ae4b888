// The symbol faces the original's texts use, as tables of Unicode look-alikes
// keyed by the Windows-1252 byte of the stored character. Every look-alike is
// a character of DejaVu Sans, which draws them.
#include "platform/gdi/Fonts.h"

namespace gdi {

namespace {

// Wingdings, bytes 0x20 to 0xFF.
constexpr char16_t kWingdings[224] = {
    // 0x20
    u' ', u'\u270F', u'\u2702', u'\u2701', u'\u26AF', u'\u260A', u'\u25A4', u'\u25AE',
    u'\u260E', u'\u2706', u'\u2709', u'\u2709', u'\u25A3', u'\u25A3', u'\u25A3', u'\u25A3',
    // 0x30
    u'\u25AC', u'\u25AD', u'\u25A4', u'\u25A4', u'\u2750', u'\u25A6', u'\u25B3', u'\u2328',
    u'\u229A', u'\u25CD', u'\u25AD', u'\u229F', u'\u25D8', u'\u25D9', u'\u2707', u'\u270D',
    // 0x40
    u'\u270D', u'\u270C', u'\u270C', u'\u261D', u'\u261F', u'\u261C', u'\u261E', u'\u261D',
    u'\u261F', u'\u261D', u'\u263A', u'\u263B', u'\u2639', u'\u2604', u'\u2620', u'\u2690',
    // 0x50
    u'\u2690', u'\u2708', u'\u263C', u'\u2666', u'\u2744', u'\u271D', u'\u271E', u'\u2629',
    u'\u2720', u'\u2721', u'\u262A', u'\u262F', u'\u2638', u'\u2638', u'\u2648', u'\u2649',
    // 0x60
    u'\u264A', u'\u264B', u'\u264C', u'\u264D', u'\u264E', u'\u264F', u'\u2650', u'\u2651',
    u'\u2652', u'\u2653', u'&', u'&', u'\u25CF', u'\u274D', u'\u25A0', u'\u25A1',
    // 0x70
    u'\u25A1', u'\u2751', u'\u2752', u'\u29EB', u'\u29EB', u'\u25C6', u'\u2756', u'\u25C6',
    u'\u2327', u'\u25B3', u'\u2318', u'\u2740', u'\u273F', u'\u275D', u'\u275E', u'\u25AF',
    // 0x80
    u'\u2299', u'\u2460', u'\u2461', u'\u2462', u'\u2463', u'\u2464', u'\u2465', u'\u2466',
    u'\u2467', u'\u2468', u'\u2469', u'\u25CF', u'\u2776', u'\u2777', u'\u2778', u'\u2779',
    // 0x90
    u'\u277A', u'\u277B', u'\u277C', u'\u277D', u'\u277E', u'\u277F', u'\u2619', u'\u2767',
    u'\u2619', u'\u2767', u'\u2766', u'\u2766', u'\u2767', u'\u2619', u'\u00B7', u'\u2022',
    // 0xA0
    u'\u25AA', u'\u25CB', u'\u25EF', u'\u25EF', u'\u25C9', u'\u25CE', u'\u274D', u'\u25AA',
    u'\u25FB', u'\u2726', u'\u2726', u'\u2605', u'\u2736', u'\u2734', u'\u2739', u'\u2735',
    // 0xB0
    u'\u2295', u'\u2295', u'\u25C7', u'\u2311', u'?', u'\u272A', u'\u2730', u'\u25F7',
    u'\u25F7', u'\u25F7', u'\u25F6', u'\u25F6', u'\u25F6', u'\u25F5', u'\u25F5', u'\u25F5',
    // 0xC0
    u'\u25F4', u'\u25F4', u'\u25F4', u'\u21B2', u'\u21B3', u'\u21B0', u'\u21B1', u'\u21B0',
    u'\u21B1', u'\u21B2', u'\u21B4', u'\u2766', u'\u2767', u'\u2766', u'\u2767', u'\u2766',
    // 0xD0
    u'\u2767', u'\u2766', u'\u2767', u'\u2766', u'\u2767', u'\u232B', u'\u2326', u'\u25C0',
    u'\u25B6', u'\u25B2', u'\u25BC', u'\u2B05', u'\u27A1', u'\u2B06', u'\u2B07', u'\u2190',
    // 0xE0
    u'\u2192', u'\u2191', u'\u2193', u'\u2196', u'\u2197', u'\u2199', u'\u2198', u'\u2B05',
    u'\u27A1', u'\u2B06', u'\u2B07', u'\u2B09', u'\u2B08', u'\u2B0B', u'\u2B0A', u'\u21E6',
    // 0xF0
    u'\u21E8', u'\u21E7', u'\u21E9', u'\u2B04', u'\u21F3', u'\u2B00', u'\u2B01', u'\u2B03',
    u'\u2B02', u'\u25AD', u'\u25AB', u'\u2717', u'\u2713', u'\u2612', u'\u2611', u'\u229E',
};

// Symbol (Greek letters and mathematical signs), bytes 0x20 to 0xFF; 0 keeps
// the character.
constexpr char16_t kSymbol[224] = {
    // 0x20
    u' ', u'!', u'\u2200', u'#', u'\u2203', u'%', u'&', u'\u220B',
    u'(', u')', u'\u2217', u'+', u',', u'\u2212', u'.', u'/',
    // 0x30
    u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7',
    u'8', u'9', u':', u';', u'<', u'=', u'>', u'?',
    // 0x40
    u'\u2245', u'\u0391', u'\u0392', u'\u03A7', u'\u0394', u'\u0395', u'\u03A6', u'\u0393',
    u'\u0397', u'\u0399', u'\u03D1', u'\u039A', u'\u039B', u'\u039C', u'\u039D', u'\u039F',
    // 0x50
    u'\u03A0', u'\u0398', u'\u03A1', u'\u03A3', u'\u03A4', u'\u03A5', u'\u03C2', u'\u03A9',
    u'\u039E', u'\u03A8', u'\u0396', u'[', u'\u2234', u']', u'\u22A5', u'_',
    // 0x60
    u'\u203E', u'\u03B1', u'\u03B2', u'\u03C7', u'\u03B4', u'\u03B5', u'\u03C6', u'\u03B3',
    u'\u03B7', u'\u03B9', u'\u03D5', u'\u03BA', u'\u03BB', u'\u03BC', u'\u03BD', u'\u03BF',
    // 0x70
    u'\u03C0', u'\u03B8', u'\u03C1', u'\u03C3', u'\u03C4', u'\u03C5', u'\u03D6', u'\u03C9',
    u'\u03BE', u'\u03C8', u'\u03B6', u'{', u'|', u'}', u'\u223C', 0,
    // 0x80
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0x90
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0xA0
    u'\u20AC', u'\u03D2', u'\u2032', u'\u2264', u'\u2044', u'\u221E', u'\u0192', u'\u2663',
    u'\u2666', u'\u2665', u'\u2660', u'\u2194', u'\u2190', u'\u2191', u'\u2192', u'\u2193',
    // 0xB0
    u'\u00B0', u'\u00B1', u'\u2033', u'\u2265', u'\u00D7', u'\u221D', u'\u2202', u'\u2022',
    u'\u00F7', u'\u2260', u'\u2261', u'\u2248', u'\u2026', u'|', u'\u2500', u'\u21B5',
    // 0xC0
    u'\u2135', u'\u2111', u'\u211C', u'\u2118', u'\u2297', u'\u2295', u'\u2205', u'\u2229',
    u'\u222A', u'\u2283', u'\u2287', u'\u2284', u'\u2282', u'\u2286', u'\u2208', u'\u2209',
    // 0xD0
    u'\u2220', u'\u2207', u'\u00AE', u'\u00A9', u'\u2122', u'\u220F', u'\u221A', u'\u22C5',
    u'\u00AC', u'\u2227', u'\u2228', u'\u21D4', u'\u21D0', u'\u21D1', u'\u21D2', u'\u21D3',
    // 0xE0
    u'\u25CA', u'\u27E8', u'\u00AE', u'\u00A9', u'\u2122', u'\u2211', u'\u239B', u'\u239C',
    u'\u239D', u'\u23A1', u'\u23A2', u'\u23A3', u'\u23A7', u'\u23A8', u'\u23A9', u'\u23AA',
    // 0xF0
    0, u'\u27E9', u'\u222B', u'\u2320', u'\u23AE', u'\u2321', u'\u239E', u'\u239F',
    u'\u23A0', u'\u23A4', u'\u23A5', u'\u23A6', u'\u23AB', u'\u23AC', u'\u23AD', 0,
};

// Marlett: only the window-control glyphs; other bytes keep the character.
char16_t marlett(unsigned char b)
{
    // The match is on the exact byte, so case matters: 'r' gives the closing cross while 'R' falls
    // to the default. No table offset is involved, so the whole range 0 to 255 may be passed in.
    switch (b) {
    case '0': return u'\u2581';  // minimise
    case '1': return u'\u25A1';  // maximise
    case '2': return u'\u2750';  // restore
    case 'r': return u'\u2715';  // close
    // The digits 3 to 6 are the large solid triangles, pointing left, right, up and down in that
    // order.
    case '3': return u'\u25C0';
    case '4': return u'\u25B6';
    case '5': return u'\u25B2';
    case '6': return u'\u25BC';
    // The small solid triangles, up for 't' and down for 'u'; they are separate characters from
    // the large ones under '5' and '6'.
    case 't': return u'\u25B4';
    case 'u': return u'\u25BE';
    // A check mark, and on the next line a filled circle.
    case 'a': return u'\u2713';
    case 'n': return u'\u25CF';
    // Zero is a signal and not a character to draw: it means the same as a 0 entry in kSymbol,
    // that this byte has no symbol.
    default: return 0;
    }
}

}  // namespace

// Chooses the table by face name and indexes it by the byte less 0x20, the first byte the two
// arrays cover. For example byte 0x4A in Wingdings reads entry 42, the smiling face U+263A, and
// byte 0x61 in Symbol reads entry 65, the Greek alpha U+03B1. The face alone decides which table
// applies, so the same byte gives different characters in different faces.
char16_t symbolChar(const QString& face, unsigned char byte)
{
    // Blanks around the name and differences of case do not matter, but the rest must match in
    // full: "Wingdings 2" is not taken for "Wingdings" and ends at the final return with 0.
    const QString f = face.trimmed();
    // Marlett can go ahead of the range check because its switch handles every byte value; control
    // bytes simply reach its default.
    if (f.compare(QLatin1String("Marlett"), Qt::CaseInsensitive) == 0)
        return marlett(byte);
    // Both arrays begin at 0x20, so a smaller byte would index before their start: 0x1F would give
    // -1. The upper end needs no check, since an unsigned char stops at 0xFF, which is entry 223,
    // the last of 224.
    if (byte < 0x20)
        return 0;
    // This table has no 0 entries, so every byte from 0x20 up yields a character, and 0xB4 yields
    // a plain question mark. Several bytes share one look-alike, such as 0x2A and 0x2B, so a
    // look-alike does not always lead back to a single byte.
    if (f.compare(QLatin1String("Wingdings"), Qt::CaseInsensitive) == 0)
        return kWingdings[byte - 0x20];
    // This table has gaps: bytes 0x7F to 0x9F, 0xF0 and 0xFF hold 0, which is returned as it
    // stands.
    if (f.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0)
        return kSymbol[byte - 0x20];
    // A face without a table gives the same 0 as a gap in a table, so the result alone does not
    // tell the two cases apart.
    return 0;
}

}  // namespace gdi
