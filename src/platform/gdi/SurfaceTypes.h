// Values the drawing surfaces share with their callers: colour numbers,
// draw modes and styles, scale modes, fonts, pens and brushes, in the
// original's numbering so that stored values and constants carry over.
#pragma once

#include <QColor>
#include <QString>

#include <cstdint>
#include <optional>

namespace gdi {

// Error numbers the surfaces raise (besides vb::err).
inline constexpr int kInvalidPropertyValue = 380;
QString invalidPropertyValueText();  // "Ungültiger Eigenschaftswert"

// A colour number: red + 256 × green + 65536 × blue.
using VbColor = std::int32_t;

inline constexpr VbColor vbRGB(int r, int g, int b)
{
    return static_cast<VbColor>((r & 0xff) | ((g & 0xff) << 8) | ((b & 0xff) << 16));
}
inline QRgb toQRgb(VbColor c)
{
    return qRgb(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff);
}
inline QColor toQColor(VbColor c)
{
    return QColor(toQRgb(c));
}
inline VbColor fromQRgb(QRgb c)
{
    return vbRGB(qRed(c), qGreen(c), qBlue(c));
}

// DrawMode: the sixteen binary raster operations of the pen.
namespace DrawMode {
inline constexpr int Blackness = 1;
inline constexpr int NotMergePen = 2;
inline constexpr int MaskNotPen = 3;
inline constexpr int NotCopyPen = 4;
inline constexpr int MaskPenNot = 5;
inline constexpr int Invert = 6;
inline constexpr int XorPen = 7;
inline constexpr int NotMaskPen = 8;
inline constexpr int MaskPen = 9;
inline constexpr int NotXorPen = 10;
inline constexpr int Nop = 11;
inline constexpr int MergeNotPen = 12;
inline constexpr int CopyPen = 13;
inline constexpr int MergePenNot = 14;
inline constexpr int MergePen = 15;
inline constexpr int Whiteness = 16;
}  // namespace DrawMode

// DrawStyle, also the low bits of a GDI pen style.
namespace DrawStyle {
inline constexpr int Solid = 0;
inline constexpr int Dash = 1;
inline constexpr int Dot = 2;
inline constexpr int DashDot = 3;
inline constexpr int DashDotDot = 4;
inline constexpr int Invisible = 5;
inline constexpr int InsideSolid = 6;
}  // namespace DrawStyle

// FillStyle: the two the system uses.
namespace FillStyle {
inline constexpr int Solid = 0;
inline constexpr int Transparent = 1;
}  // namespace FillStyle

// ScaleMode: the units a surface's coordinates are given in.
enum class ScaleMode { Twips = 1, Points = 2, Pixels = 3, Millimetres = 6 };

// The box option of the Line method.
enum class LineBox { None, B, BF };

// A font as a surface selects it: either the surface's own font (size in
// points) or one made from a LOGFONT (height in device pixels, escapement).
struct FontSpec {
    QString name = QStringLiteral("MS Sans Serif");
    double size = 8.25;   // points; used when height is 0
    int height = 0;       // LOGFONT lfHeight: below 0 the character height in device pixels
    int weight = 400;     // 400 normal, 700 bold
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    int charset = 0;      // Windows character set (0 ANSI, 2 symbol, 161 Greek …)
    int escapement = 0;   // tenths of a degree, counter-clockwise on the screen

    bool bold() const { return weight >= 600; }
    bool operator==(const FontSpec&) const = default;
};

// The LOGFONT record that the renderers fill for a rotated font.
struct LogFont {
    int lfHeight = 0;
    int lfWidth = 0;
    int lfEscapement = 0;
    int lfOrientation = 0;
    int lfWeight = 0;
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = 0;
    QString lfFaceName;
};

// CreateFontIndirect: the font a LOGFONT describes.
FontSpec CreateFontIndirect(const LogFont& lf);

// GDI pen style flags.
namespace PS {
inline constexpr int Solid = 0;
inline constexpr int Dash = 1;
inline constexpr int Dot = 2;
inline constexpr int DashDot = 3;
inline constexpr int DashDotDot = 4;
inline constexpr int Null = 5;
inline constexpr int InsideFrame = 6;
inline constexpr int StyleMask = 0xf;
inline constexpr int EndcapRound = 0x0;
inline constexpr int EndcapSquare = 0x100;
inline constexpr int EndcapFlat = 0x200;
inline constexpr int EndcapMask = 0xf00;
inline constexpr int JoinRound = 0x0;
inline constexpr int JoinBevel = 0x1000;
inline constexpr int JoinMiter = 0x2000;
inline constexpr int JoinMask = 0xf000;
inline constexpr int Geometric = 0x10000;
}  // namespace PS

// A geometric pen (ExtCreatePen): width in device pixels; dashes scale with it.
struct GeometricPen {
    int style = PS::Solid;  // low bits: PS::Solid … PS::InsideFrame
    int width = 1;
    VbColor color = 0;
    Qt::PenCapStyle cap = Qt::RoundCap;
    Qt::PenJoinStyle join = Qt::RoundJoin;
};

// ExtCreatePen with a solid brush; nothing when the style cannot be made
// (a negative style code, a user style without its dash array).
std::optional<GeometricPen> ExtCreatePen(int style, int width, VbColor color);

// GDI brushes: solid, or the forward-diagonal hatch of the selection band.
inline constexpr int HS_FDIAGONAL = 2;
struct Brush {
    bool hatched = false;
    VbColor color = 0;
};
Brush CreateSolidBrush(VbColor color);
// Only HS_FDIAGONAL is offered; another style is an invalid call (error 5).
Brush CreateHatchBrush(int style, VbColor color);

// SetBkMode values.
inline constexpr int BK_TRANSPARENT = 1;
inline constexpr int BK_OPAQUE = 2;

}  // namespace gdi
