/*
 * Turns GDI-style descriptions of fonts, pens and brushes into the plain values the surfaces draw
 * with. The functions share no state; a pen style that cannot be made comes back as nothing, while
 * a hatch style that is not offered throws.
 */
#include "platform/gdi/SurfaceTypes.h"

#include "platform/runtime/VbError.h"

namespace gdi {

QString invalidPropertyValueText()
{
    return QStringLiteral("Ungültiger Eigenschaftswert");
}

FontSpec CreateFontIndirect(const LogFont& lf)
{
    FontSpec f;
    // The face name field holds 31 characters and its closing zero byte.
    f.name = lf.lfFaceName.left(31);
    f.height = lf.lfHeight;
    // Zero or a negative weight asks for no particular one and becomes 400, the normal weight; 700
    // stays 700.
    f.weight = lf.lfWeight > 0 ? lf.lfWeight : 400;
    f.italic = lf.lfItalic != 0;
    f.underline = lf.lfUnderline != 0;
    f.strikethrough = lf.lfStrikeOut != 0;
    f.charset = lf.lfCharSet;
    f.escapement = lf.lfEscapement;
    return f;
}

std::optional<GeometricPen> ExtCreatePen(int style, int width, VbColor color)
{
    if (style < 0)
        return std::nullopt;
    const int kind = style & PS::StyleMask;
    // The mask leaves 0 to 15, so 7 to 15 are refused here: style 0x10207 gives kind 7 and no pen.
    if (kind > PS::InsideFrame)
        return std::nullopt;
    GeometricPen pen;
    pen.style = kind;
    pen.width = std::max(width, 1);
    pen.color = color;
    switch (style & PS::EndcapMask) {
    case PS::EndcapSquare: pen.cap = Qt::SquareCap; break;
    case PS::EndcapFlat: pen.cap = Qt::FlatCap; break;
    default: pen.cap = Qt::RoundCap; break;
    }
    switch (style & PS::JoinMask) {
    case PS::JoinBevel: pen.join = Qt::BevelJoin; break;
    case PS::JoinMiter: pen.join = Qt::MiterJoin; break;
    default: pen.join = Qt::RoundJoin; break;
    }
    return pen;
}

Brush CreateSolidBrush(VbColor color)
{
    return Brush{false, color};
}

Brush CreateHatchBrush(int style, VbColor color)
{
    if (style != HS_FDIAGONAL)
        throw vb::VbError(vb::err::InvalidCall,
                          QStringLiteral("Ungültiger Prozeduraufruf oder ungültiges Argument"));
    return Brush{true, color};
}

}  // namespace gdi
