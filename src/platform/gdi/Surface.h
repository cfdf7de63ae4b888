// A drawing surface as the original's windows, picture boxes and the printer
// offered it: drawing state (colours, fill, pen width, style and raster mode,
// current position, font, transparent text, scale mode) and the drawing
// methods, plus the GDI calls the renderers make on its device context.
//
// Pixel rules kept from the original, since hit regions, frames and the
// not-xor drawing depend on them:
//  - the raster mode (DrawMode) applies to pens and fills, never to text;
//  - DrawStyle 1-4 give dashes only at DrawWidth 1; wider lines are solid
//    with round ends;
//  - PSet with a width draws a filled dot of that diameter;
//  - Line ... B outlines in the line colour and fills by FillColor and
//    FillStyle; BF fills with the line colour; both corners are inside;
//  - GDI rectangles leave out their right and bottom edges, and a one-pixel
//    line leaves out its last pixel, so joins of connected segments are drawn
//    once (not-xor would flip them twice).
//
// An image surface keeps two images: the stored one (persistent drawing,
// AutoRedraw on) and the screen one, which also holds drawing made with
// AutoRedraw off (rubber bands) until the next Refresh. A device surface (the
// printer) records each page and sends it at NewPage/EndDoc; a page that used
// a raster mode is composed as an image first, since printers know none: at
// its first raster drawing, what was recorded is played into the page's image
// and the rest of the page is painted straight into it.
#pragma once

#include "platform/gdi/Region.h"
#include "platform/gdi/SurfaceTypes.h"
#include "platform/gdi/TextSprites.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QStaticText>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class QPaintDevice;

namespace gdi {

struct DrawCanvas;
class StripQueue;

class Surface {
public:
    // An image surface of the given size in pixels (a window, picture box,
    // export picture or preview page).
    explicit Surface(QSize pixels, double dpiX = 96.0, double dpiY = 96.0);
    // A device surface over a printer or another paint device; the device
    // must outlive the surface's document.
    explicit Surface(QPaintDevice* device);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // --- identity --------------------------------------------------------
    const QString& Name() const { return name_; }
    void setName(const QString& name) { name_ = name; }

    // --- drawing state ---------------------------------------------------
    VbColor ForeColor() const { return foreColor_; }
    void setForeColor(VbColor c);
    VbColor FillColor() const { return fillColor_; }
    void setFillColor(VbColor c);
    VbColor BackColor() const { return backColor_; }
    // Like the original's, changing the back colour clears the surface.
    void setBackColor(VbColor c);
    int FillStyle() const { return fillStyle_; }
    void setFillStyle(int style);
    int DrawWidth() const { return drawWidth_; }
    void setDrawWidth(int width);
    int DrawStyle() const { return drawStyle_; }
    void setDrawStyle(int style);
    int DrawMode() const { return drawMode_; }
    void setDrawMode(int mode);
    double CurrentX() const { return currentX_; }
    double CurrentY() const { return currentY_; }
    void setCurrentX(double x) { currentX_ = x; }
    void setCurrentY(double y) { currentY_ = y; }
    bool FontTransparent() const { return fontTransparent_; }
    void setFontTransparent(bool t) { fontTransparent_ = t; }

    // --- font ------------------------------------------------------------
    // The surface's own font; setting one of its parts selects it again
    // (a rotated font selected with SelectFont is dropped).
    QString FontName() const { return ownFont_.name; }
    void setFontName(const QString& name);
    // The size as the surface realises it: whole device pixels.
    double FontSize() const;
    void setFontSize(double points);
    bool FontBold() const { return ownFont_.bold(); }
    void setFontBold(bool b);
    bool FontItalic() const { return ownFont_.italic; }
    void setFontItalic(bool b);
    bool FontUnderline() const { return ownFont_.underline; }
    void setFontUnderline(bool b);
    bool FontStrikethru() const { return ownFont_.strikethrough; }
    void setFontStrikethru(bool b);
    int FontCharset() const { return ownFont_.charset; }
    void setFontCharset(int charset);
    // The font in effect (SelectObject of a font): returns the one it replaces.
    const FontSpec& Font() const { return font_; }
    FontSpec SelectFont(const FontSpec& font);

    // --- scale -----------------------------------------------------------
    ScaleMode scaleMode() const { return scaleMode_; }
    void setScaleMode(ScaleMode mode) { scaleMode_ = mode; }
    void setScaleMode(int mode);
    double ScaleX(double value, ScaleMode from, ScaleMode to) const;
    double ScaleY(double value, ScaleMode from, ScaleMode to) const;
    double ScaleWidth() const;
    double ScaleHeight() const;
    double TwipsPerPixelX() const { return 1440.0 / dpiX_; }
    double TwipsPerPixelY() const { return 1440.0 / dpiY_; }
    QSize pixelSize() const { return size_; }

    // --- drawing methods (coordinates in the scale mode) -------------------
    // Line between two points; the second becomes the current position.
    void Line(double x1, double y1, double x2, double y2,
              std::optional<VbColor> color = {}, LineBox box = LineBox::None);
    // Line for each of the lines in turn (no box), as that many Line calls
    // draw them; the last one's end becomes the current position. One call
    // for the thousands of segments of a redraw's hatches.
    void Lines(std::span<const QLineF> lines, std::optional<VbColor> color = {});
    // Line from the current position.
    void LineFromCurrent(double x2, double y2, std::optional<VbColor> color = {},
                         LineBox box = LineBox::None);
    // Circle, ellipse (aspect = height / width) or arc (angles in radians;
    // a negative angle also draws the radius to it).
    void Circle(double x, double y, double radius, std::optional<VbColor> color = {},
                std::optional<double> start = {}, std::optional<double> end = {},
                std::optional<double> aspect = {});
    void PSet(double x, double y, std::optional<VbColor> color = {});
    // Prints at the current position with the font in effect, then moves to
    // the start of the next line (or, without a line end, behind the text).
    void Print(const QString& text = {}, bool lineEnd = true);
    double TextWidth(const QString& text);
    // TextWidth without keeping the text in the font's text cache: for a
    // text measured once at each of many sizes (the printed size search).
    double MeasureTextWidth(const QString& text);
    // MeasureTextWidth for a size search, without making the font in effect:
    // the text's glyphs, laid out once per face and style, are measured by a
    // copy of the face at the font's size. Gives what MeasureTextWidth gives;
    // a text whose glyphs do not add up to Qt's own width of it at the layout
    // size is measured the plain way.
    double MeasureTextWidthQuick(const QString& text);
    double TextHeight(const QString& text);
    // A picture, whole or a part of it, stretched into a rectangle. Sizes and
    // source values left out take the picture's own.
    void PaintPicture(const QImage& picture, double x, double y,
                      std::optional<double> width = {}, std::optional<double> height = {},
                      std::optional<double> srcX = {}, std::optional<double> srcY = {},
                      std::optional<double> srcWidth = {}, std::optional<double> srcHeight = {});
    // Clears to the back colour and the background picture; position (0, 0).
    void Cls();
    // The colour of one pixel, or -1 outside the surface.
    VbColor Point(double x, double y);

    // --- image surface ---------------------------------------------------
    // The background picture under all drawing; setting it clears.
    const QImage& Picture() const { return picture_; }
    void setPicture(const QImage& picture);
    bool AutoRedraw() const { return autoRedraw_; }
    void setAutoRedraw(bool on);
    // Texts drawn again at every redraw (the map window's) are drawn once
    // into sprites and blitted afterwards, which draws each text with one
    // blit instead of glyph by glyph; an image surface only, off by default.
    void setKeepTextSprites(bool on);
    // The current image as a picture: the stored image with persistent
    // drawing on, what the screen shows with it off.
    QImage Image();
    // What the screen shows (the window paints this).
    QImage screenImage();
    // The screen shows the stored image again (drops drawing made with
    // persistent drawing off).
    void Refresh();
    // Changes the size, keeping what is drawn where it lies.
    void resize(QSize pixels);
    // On an image surface, boxes, lines and whole circles drawn while this is
    // on may be kept and drawn together later, in strips of the picture on
    // several threads (a redraw's thousands of figures); the picture is the
    // same. Anything else drawn or read, and switching it off, draws what was
    // kept first.
    void setStripDrawing(bool on);

    // --- device surface --------------------------------------------------
    void NewPage();
    void EndDoc();
    void KillDoc();
    // Whether a page was sent to the device since the surface was made: a
    // document that sent none wrote nothing.
    bool pageSent() const { return pageSent_; }
    // Off: a page that used a raster mode stays recorded to its end and is
    // then played into its image as a whole (the plain way, for tests).
    static void setPaintRasterPagesDirectly(bool on);

    // --- GDI on the device context (device pixels) -------------------------
    bool PtVisible(int x, int y) const;
    bool SetPixel(int x, int y, VbColor color);
    // The pen in effect: a geometric pen, or the surface's own (nullopt).
    std::optional<GeometricPen> SelectPen(std::optional<GeometricPen> pen);
    bool Polyline(std::span<const QPoint> points);
    bool Polygon(std::span<const QPoint> points);
    bool PolyBezier(std::span<const QPoint> points);
    bool Rectangle(int left, int top, int right, int bottom);
    bool Ellipse(int left, int top, int right, int bottom);
    void BeginPath();
    void EndPath();
    void CloseFigure();
    bool StrokePath();
    bool FillPath();
    bool StrokeAndFillPath();
    Region PathToRegion();
    // A one-pixel frame just inside the rectangle (right and bottom edges
    // left out), drawn with the brush; raster modes do not apply.
    void FrameRect(int left, int top, int right, int bottom, const Brush& brush);
    int SetBkMode(int mode);
    bool TextOut(int x, int y, const QString& text);

private:
    // What a font keeps of one text: a redraw measures and draws the same
    // texts again.
    struct TextEntry {
        double width = -1;  // in pixels, -1 until measured
        std::optional<QStaticText> laidOut;
        TextSprites::Hint sprite;
    };
    struct CachedFont {
        QFont font;
        double ascent = 0, height = 0;
        double layoutAscent = 0;  // where a laid-out text puts its baseline
        bool mapText = false;     // symbol face or code page: texts are mapped to draw
        // Texts in two generations: a full one becomes the older and the
        // texts still in use move back, so a redraw's working set stays.
        QHash<QString, TextEntry> texts, olderTexts;
    };

    // Painting.
    QPainter& painter();
    void endPainting();
    // Draws what setStripDrawing kept.
    void settle();
    // The painter, the image it paints on and its bounds, for drawing now.
    DrawCanvas canvas();
    // Draws op(canvas) now in the raster mode, or keeps it for the strips;
    // it changes nothing outside rows top..bottom, and `work` is about the
    // pixels it meets.
    template <class Op>
    void drawOrKeep(double top, double bottom, double work, Op&& op);
    // The printer's recorded page: send it, or drop it.
    void sendRecordedPage();
    void startPageImage();
    void forgetRecordedPage();
    void closeDevicePainter();
    QImage& target();
    void touched();
    bool applyPenMode();  // false for the no-op mode
    void useTextComposition();
    QPen ownPen(VbColor color) const;
    QPen geometricPen(const GeometricPen& p) const;
    QPen currentPen() const;
    QBrush currentBrush() const;
    void strokePolyline(const QPen& pen, std::span<const QPoint> pts);
    // Polylines, and the paths of lines (`directRound`), with a round solid
    // pen go straight into the picture's pixels where that is allowed; boxes,
    // circles and ellipses keep the painter's outline.
    void strokeCurve(const QPainterPath& path, const QPen& pen, bool directRound = false);
    void fillArea(const QPainterPath& path, const QBrush& brush);
    void drawText(double px, double py, const QString& text);
    bool drawTextSprite(CachedFont& f, TextEntry& entry, double px, double py, double lift,
                        double advance);
    void clearImage(QImage& img) const;

    // Units.
    double unitsPerPixelX(ScaleMode m) const;
    double unitsPerPixelY(ScaleMode m) const;
    double toPixelX(double v) const;
    double toPixelY(double v) const;
    int pixX(double v) const;
    int pixY(double v) const;

    // Fonts.
    CachedFont& cachedFont();
    // The font's entry of a text; the last one asked for is found without a
    // look-up (a text is measured, then printed).
    TextEntry& textEntry(CachedFont& f, const QString& text);
    double lineWidth(CachedFont& f, const QString& line);
    QString drawnText(CachedFont& f, const QString& text) const;
    void ownFontChanged();

    // State.
    QString name_;
    VbColor foreColor_ = 0;
    VbColor fillColor_ = 0;
    VbColor backColor_ = vbRGB(255, 255, 255);
    int fillStyle_ = FillStyle::Transparent;
    int drawWidth_ = 1;
    int drawStyle_ = DrawStyle::Solid;
    int drawMode_ = DrawMode::CopyPen;
    double currentX_ = 0, currentY_ = 0;
    bool fontTransparent_ = true;
    FontSpec ownFont_;  // the surface's own font (its Font properties)
    FontSpec font_;     // the font in effect
    ScaleMode scaleMode_ = ScaleMode::Pixels;
    std::optional<GeometricPen> pen_;
    bool recordingPath_ = false;
    QPainterPath path_;

    // Device.
    QSize size_;
    double dpiX_ = 96.0, dpiY_ = 96.0;
    QImage stored_;             // image surface: persistent drawing
    QImage screen_;             // image surface: what the screen shows
    bool screenValid_ = false;  // screen_ differs from stored_
    bool autoRedraw_ = true;
    QImage picture_;
    QPaintDevice* device_ = nullptr;  // device surface
    QPicture page_;
    // What was recorded before each picture painted onto the page, with that
    // picture: a recorded picture would store it as PNG, a second time per page.
    struct PagePart {
        QPicture before;
        QImage image;
        QRectF target, source;
    };
    std::vector<PagePart> pageParts_;
    bool pageRaster_ = false;   // the page used a raster mode
    QImage pageImage_;          // such a page, painted straight into its image (kept to the document's end)
    bool pageImaged_ = false;
    bool pageDirty_ = false;
    bool pageSent_ = false;
    std::unique_ptr<QPainter> devicePainter_;

    QPainter painter_;
    QImage* painting_ = nullptr;  // the image painter_ is active on
    bool paintingPage_ = false;

    // What tells cached fonts apart: the face as the font system matches it
    // and the realised size.
    struct FontKey {
        QString face;
        int pixels = 0, weight = 0, charset = 0;
        bool italic = false, underline = false, strikethrough = false;
        bool operator==(const FontKey&) const = default;
        friend size_t qHash(const FontKey& k, size_t seed = 0)
        {
            return qHashMulti(seed, k.face, k.pixels, k.weight, k.charset, k.italic,
                              k.underline, k.strikethrough);
        }
    };
    QHash<FontKey, std::shared_ptr<CachedFont>> fonts_;
    FontKey fontKey();  // the key of the font in effect
    QHash<QString, QString> foldedFaces_;  // face as asked → as matched
    CachedFont* currentFont_ = nullptr;
    // The last fonts looked up: a rotated text switches among a few of them,
    // and building the cache key each time cost as much as drawing.
    struct RecentFont {
        FontSpec wanted;
        CachedFont* font = nullptr;
    };
    std::array<RecentFont, 4> recentFonts_{};
    std::size_t nextRecent_ = 0;
    const CachedFont* painterFont_ = nullptr;  // the font painter_ has set
    // The text entry asked for last (any change of a font's texts drops it).
    const CachedFont* lastEntryFont_ = nullptr;
    QString lastEntryText_;
    TextEntry* lastEntry_ = nullptr;
    // The glyphs and sized faces of MeasureTextWidthQuick (SurfaceQuickWidths.cpp).
    struct QuickWidths;
    struct DropQuickWidths {
        void operator()(QuickWidths* q) const;
    };
    std::unique_ptr<QuickWidths, DropQuickWidths> quick_;
    // Texts drawn once and blitted at later redraws (setKeepTextSprites).
    std::unique_ptr<TextSprites> sprites_;
    // Shapes kept for the strips while setStripDrawing is on.
    std::unique_ptr<StripQueue> strips_;
    bool stripDrawing_ = false;
};

}  // namespace gdi
