/*
 * Reads a Windows metafile held in memory and either reports its size or paints it into an image.
 * The bytes are first split into records whose parameters still point into the caller's buffer.
 * The logical rectangle that fills the picture then comes from the placeable header or, without
 * one, from playing the records once with no painter. Rendering plays them with a painter, in file
 * order, because each record acts on the state and the object table left by those before it.
 * Unusable input leaves through damaged() or truncated(), which do not return.
 */
#include "platform/gdi/WmfReader.h"

#include "platform/gdi/BmpFile.h"
#include "platform/gdi/Image.h"
#include "platform/runtime/Cp1252.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <optional>
#include <variant>
#include <vector>

namespace gdi {

namespace {

constexpr quint32 kPlaceableKey = 0x9AC6CDD7;

// Record functions.
enum : quint16 {
    META_EOF = 0x0000,
    META_SAVEDC = 0x001E,
    META_CREATEPALETTE = 0x00F7,
    META_SETBKMODE = 0x0102,
    META_SETPOLYFILLMODE = 0x0106,
    META_SETSTRETCHBLTMODE = 0x0107,
    META_RESTOREDC = 0x0127,
    META_SELECTOBJECT = 0x012D,
    META_SETTEXTALIGN = 0x012E,
    META_DIBCREATEPATTERNBRUSH = 0x0142,
    META_DELETEOBJECT = 0x01F0,
    META_CREATEPATTERNBRUSH = 0x01F9,
    META_SETBKCOLOR = 0x0201,
    META_SETTEXTCOLOR = 0x0209,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_LINETO = 0x0213,
    META_MOVETO = 0x0214,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_POLYGON = 0x0324,
    META_POLYLINE = 0x0325,
    META_ELLIPSE = 0x0418,
    META_RECTANGLE = 0x041B,
    META_TEXTOUT = 0x0521,
    META_POLYPOLYGON = 0x0538,
    META_ROUNDRECT = 0x061C,
    META_CREATEREGION = 0x06FF,
    META_DIBBITBLT = 0x0940,
    META_EXTTEXTOUT = 0x0A32,
    META_DIBSTRETCHBLT = 0x0B41,
    META_STRETCHDIB = 0x0F43,
};

// For contents that contradict the format, such as a negative count or a record too short for its
// function; truncated() is for a file that stops before its headers or its own sizes say it
// should.
[[noreturn]] void damaged()
{
    throwInvalidPicture(QStringLiteral("die Metafile-Datei (WMF) ist beschädigt."));
}

[[noreturn]] void truncated()
{
    throwInvalidPicture(QStringLiteral("die Metafile-Datei (WMF) ist unvollständig (abgeschnitten)."));
}

quint16 rd16(const uchar* p)
{
    return quint16(p[0] | (p[1] << 8));
}

quint32 rd32(const uchar* p)
{
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

// The parameters of one record, read with bounds checks: a record too short
// for what its function needs makes the file damaged, never a stray read.
struct Params {
    const uchar* data = nullptr;
    // Counts 16-bit words after the record's six-byte head, so every index below is a word index,
    // not a byte offset.
    qint64 words = 0;

    quint16 u(qint64 i) const
    {
        if (i < 0 || i >= words)
            damaged();
        return rd16(data + 2 * i);
    }
    qint16 s(qint64 i) const { return qint16(u(i)); }
    // The low word comes first: words 0x00C6, 0x0088 give 0x008800C6. Both halves go through the
    // check in u().
    quint32 u32(qint64 i) const { return quint32(u(i)) | (quint32(u(i + 1)) << 16); }
    QColor color(qint64 i) const
    {
        // Red and green share the first word, blue is the low byte of the second: 0x2010, 0x0030
        // give red 0x10, green 0x20, blue 0x30.
        const quint16 lo = u(i), hi = u(i + 1);
        return QColor(lo & 0xFF, lo >> 8, hi & 0xFF);
    }
    QPoint yx(qint64 i) const { return QPoint(s(i + 1), s(i)); }  // stored y first
    // The start is in words but the length in bytes, since strings may have an odd length. In a
    // record of 5 words, 8 bytes from word 1 just fit (2 + 8 = 10) and 9 are damaged.
    const uchar* bytes(qint64 wordIndex, qint64 count) const
    {
        if (wordIndex < 0 || count < 0 || 2 * wordIndex + count > 2 * words)
            damaged();
        return data + 2 * wordIndex;
    }
    // What is left of the record from that word on, in bytes. The floor of 0 keeps a short record
    // from giving a negative length; bytes() still refuses a start beyond the end.
    qint64 bytesFrom(qint64 wordIndex) const { return std::max<qint64>(0, 2 * (words - wordIndex)); }
};

struct Record {
    quint16 function;
    Params params;
};

// The records hold raw pointers into the file's bytes, so the QByteArray given to parse() must
// stay alive and unchanged for as long as they are played.
struct Parsed {
    WmfInfo info;
    std::vector<Record> records;
};

// Checks the headers and each record's length before any record is played, so a Params never
// reaches past the buffer. What a record's words mean is left to the player.
Parsed parse(const QByteArray& file)
{
    const auto* data = reinterpret_cast<const uchar*>(file.constData());
    const qint64 size = file.size();
    Parsed parsed;
    qint64 pos = 0;
    if (size >= 4 && rd32(data) == kPlaceableKey) {
        if (size < 22)
            truncated();
        parsed.info.placeable = true;
        const auto s16 = [&](int at) { return int(qint16(rd16(data + at))); };
        // The corners are signed and may be stored in reverse order; layoutOf() takes right minus
        // left from them and keeps the sign.
        parsed.info.bounds = QRect(QPoint(s16(6), s16(8)), QPoint(s16(10), s16(12)));
        parsed.info.unitsPerInch = rd16(data + 14);
        pos = 22;
    }
    if (size - pos < 18)
        truncated();
    const quint16 type = rd16(data + pos);
    const quint16 headerWords = rd16(data + pos + 2);
    if ((type != 1 && type != 2) || headerWords != 9)
        damaged();
    // The header gives the size in words, counted from its own start and so without the 22
    // placeable bytes. It is compared before pos moves on; the loop below ends at the end record,
    // not at this size.
    const qint64 declaredWords = rd32(data + pos + 6);
    if (pos + 2 * declaredWords > size)
        truncated();
    pos += 18;
    bool ended = false;
    while (!ended) {
        if (size - pos < 6)
            truncated();
        const qint64 words = rd32(data + pos);
        const quint16 function = rd16(data + pos + 4);
        // A record's length includes its own three-word head. A smaller value would make words - 3
        // negative, and 0 would keep the loop on the same record for ever.
        if (words < 3)
            damaged();
        if (2 * words > size - pos)
            truncated();
        parsed.records.push_back({function, Params{data + pos + 6, words - 3}});
        // Bytes after the end record are ignored, while a file that runs out before one is
        // reported as truncated at the top of the loop.
        ended = function == META_EOF;
        pos += 2 * words;
    }
    return parsed;
}

// Windows-1252 text as the metafile stores it.
QString fromCp1252(const uchar* p, qint64 n)
{
    return vb::cp1252::decode(QByteArrayView(reinterpret_cast<const char*>(p), qsizetype(n)));
}

// A device-independent bitmap inside a record, decoded through the BMP
// reader after putting a file header in front of it.
QImage decodeDib(const uchar* dib, qint64 size)
{
    // The oldest header is 12 bytes long and has its bit depth at byte 10, so this length must be
    // certain before anything is read; the longer headers are checked again up to byte 36 below.
    if (size < 12)
        damaged();
    const quint32 headerSize = rd32(dib);
    qint64 colors = 0;
    int entry = 4;
    qint64 masks = 0;
    if (headerSize == 12) {
        const int bits = rd16(dib + 10);
        // Up to 8 bits a pixel there is a full colour table, here with 3 bytes an entry: 4 bits
        // give 16 entries, 48 bytes.
        colors = bits <= 8 ? (qint64(1) << bits) : 0;
        entry = 3;
    } else {
        if (size < 36)
            damaged();
        const int bits = rd16(dib + 14);
        const quint32 compression = rd32(dib + 16);
        const quint32 used = rd32(dib + 32);
        // A stored count of 0 stands for the full table of the depth, 256 entries at 8 bits and
        // none above that. The cap of 256 keeps a wild count from pushing the pixel offset away.
        colors = used ? std::min<qint64>(used, 256) : (bits <= 8 ? (qint64(1) << bits) : 0);
        // With compression 3 a 40-byte header is followed by three 4-byte colour masks; longer
        // headers hold the masks themselves.
        masks = (compression == 3 && headerSize == 40) ? 12 : 0;
    }
    // Where the pixels start, counted from the file header added below. An 8-bit bitmap with a
    // 40-byte header and a full table has them at 14 + 40 + 256 × 4 = 1078.
    const qint64 offBits = 14 + qint64(headerSize) + masks + colors * entry;
    QByteArray bmp(14, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    const auto put32 = [&](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            bmp[at + i] = char(v >> (8 * i));
    };
    put32(2, quint32(14 + size));
    put32(10, quint32(offBits));
    bmp.append(reinterpret_cast<const char*>(dib), qsizetype(size));
    return decodeBmp(bmp);
}

// The width is in logical units and is scaled when the pen is used, not when it is selected, so a
// later window change alters the drawn width.
struct Pen {
    int style = 0;  // PS_SOLID
    int width = 0;
    QColor color = Qt::black;
};

// A pattern that is not null takes the place of the colour, except for the null and hatched
// styles, which brush() looks at first.
struct Brush {
    int style = 0;  // BS_SOLID
    QColor color = Qt::white;
    int hatch = 0;
    QImage pattern;
};

// A positive height is that of the whole text cell, a negative one that of the characters, and 0
// asks for a default; drawText() treats the three differently.
struct Font {
    int height = 0;
    int escapement = 0;
    int weight = 0;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QString face;
};

// Fills a slot of the object table for kinds that are not drawn. Selecting one changes nothing,
// since META_SELECTOBJECT looks for pens, brushes and fonts.
struct Placeholder {};
using Object = std::variant<Placeholder, Pen, Brush, Font>;

// Everything a save record copies and a restore record brings back. The object table and the
// measured box lie outside it, so a restore leaves them as they are.
struct DcState {
    QPoint windowOrg;
    QSize windowExt;
    QPoint position;
    Pen pen;
    Brush brush;
    Font font;
    QColor textColor = Qt::black;
    QColor bkColor = Qt::white;
    bool opaqueBk = true;
    int textAlign = 0;
    Qt::FillRule fillRule = Qt::OddEvenFill;
    bool smoothStretch = false;
};

// Plays the records. Without a painter it only measures: the first window
// it is given and the box of everything it would draw.
class Player {
public:
    // The window passed in holds until the file sets its own. The parsed records are kept by
    // reference and must outlive the player.
    Player(const Parsed& parsed, QPainter* painter, QSize device, QRect window)
        : parsed_(parsed), painter_(painter), device_(device)
    {
        dc_.windowOrg = window.topLeft();
        dc_.windowExt = window.size();
    }

    void run()
    {
        for (const Record& r : parsed_.records)
            play(r);
    }

    // The window in force at the first drawing wins. The first usable extent stands in when
    // nothing was drawn or drawing began before any extent was set; with no extent at all the
    // caller turns to drawnBox().
    std::optional<QRect> frameWindow() const { return frameWindow_ ? frameWindow_ : firstWindow_; }
    QRect drawnBox() const { return QRect(minX_, minY_, maxX_ - minX_, maxY_ - minY_); }

private:
    const Parsed& parsed_;
    QPainter* painter_;
    QSize device_;
    DcState dc_;
    std::vector<DcState> saved_;
    // A slot's position is the number by which the file calls the object; an empty slot is one
    // whose object was deleted and may be filled again.
    std::vector<std::optional<Object>> objects_;
    std::optional<QRect> firstWindow_;  // the first window extent the file sets
    std::optional<QRect> frameWindow_;
    bool drawn_ = false;
    int minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;

    // Device pixels for one logical unit. A negative extent gives a negative scale, which mirrors
    // the axis; an extent of 0 counts as scale 1 to avoid dividing by zero.
    double sx() const { return dc_.windowExt.width() ? double(device_.width()) / dc_.windowExt.width() : 1.0; }
    double sy() const { return dc_.windowExt.height() ? double(device_.height()) / dc_.windowExt.height() : 1.0; }

    QPoint map(QPoint p) const
    {
        // With the origin at x = 100, an extent of 200 and a device 400 wide, the scale is 2 and x
        // = 150 lands on pixel 100.
        return QPoint(int(std::lround((p.x() - dc_.windowOrg.x()) * sx())),
                      int(std::lround((p.y() - dc_.windowOrg.y()) * sy())));
    }

    // The device rectangle from (left, top) up to, not including, (right,
    // bottom).
    QRect mapRect(int left, int top, int right, int bottom) const
    {
        const QPoint a = map(QPoint(left, top));
        const QPoint b = map(QPoint(right, bottom));
        // A mirrored axis swaps the mapped corners, so the smaller one becomes the origin and the
        // size is taken without its sign.
        return QRect(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
    }

    // Drawing reaches the measuring box first; only then, with a painter,
    // the picture.
    bool note(std::initializer_list<QPoint> points)
    {
        for (const QPoint& p : points)
            note(p);
        // Tells the caller whether to go on and paint. Calls on painter_ must stay behind this
        // answer or a test of the pointer, since it is null while measuring.
        return painter_ != nullptr;
    }
    void note(const QPoint& p)
    {
        // The first point sets all four sides; starting from the zeros in the fields would pull
        // the origin into the box of a drawing that lies far from it.
        if (!drawn_) {
            drawn_ = true;
            minX_ = maxX_ = p.x();
            minY_ = maxY_ = p.y();
            if (firstWindow_)  // the frame is the window in force when drawing starts
                frameWindow_ = QRect(dc_.windowOrg, dc_.windowExt);
        } else {
            minX_ = std::min(minX_, p.x());
            maxX_ = std::max(maxX_, p.x());
            minY_ = std::min(minY_, p.y());
            maxY_ = std::max(maxY_, p.y());
        }
    }

    QPen pen() const
    {
        const int type = dc_.pen.style & 0x0F;
        if (type == 5)  // PS_NULL
            return Qt::NoPen;
        // Zero or less gives the one-pixel pen, and the floor of 1 keeps a scaled-down pen
        // visible: width 3 at scale 0.1 rounds to 0 and is drawn with 1. The absolute value is for
        // mirrored windows.
        const int width = dc_.pen.width <= 0 ? 1 : std::max(1, int(std::lround(dc_.pen.width * std::fabs(sx()))));
        QPen pen(dc_.pen.color, width);
        // Dashes only for thin pens, as GDI draws them.
        if (dc_.pen.width <= 1) {
            static const Qt::PenStyle styles[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                                  Qt::DashDotLine, Qt::DashDotDotLine};
            // Five styles have an entry in the table. Type 5 has already returned, and higher ones
            // stay solid rather than read past its end.
            if (type < 5)
                pen.setStyle(styles[type]);
        }
        const int cap = dc_.pen.style & 0x0F00;
        pen.setCapStyle(cap == 0x0100 ? Qt::SquareCap : cap == 0x0200 ? Qt::FlatCap : Qt::RoundCap);
        // A one-pixel pen fills its corners whatever the join.
        const int join = dc_.pen.style & 0xF000;
        pen.setJoinStyle(width <= 1 || join == 0x2000 ? Qt::MiterJoin : join == 0x1000 ? Qt::BevelJoin : Qt::RoundJoin);
        return pen;
    }

    QBrush brush() const
    {
        switch (dc_.brush.style) {
        case 1:  // BS_NULL
            return Qt::NoBrush;
        case 2: {  // BS_HATCHED
            static const Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                                     Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
            // The clamp keeps a hatch number from the file inside the six entries: 9 is drawn as
            // 5, the diagonal cross.
            return QBrush(dc_.brush.color, hatches[std::clamp(dc_.brush.hatch, 0, 5)]);
        }
        default:
            if (!dc_.brush.pattern.isNull())
                return QBrush(dc_.brush.pattern);
            return QBrush(dc_.brush.color);
        }
    }

    // Runs `draw` once or twice, so it must do nothing but paint the shape with the pen and brush
    // set here.
    void fillShape(const std::function<void()>& draw)
    {
        // A hatched brush on an opaque background first fills with the
        // background colour.
        if (dc_.brush.style == 2 && dc_.opaqueBk) {
            // No outline in this first pass: the real pen follows in the second, over the
            // background and the hatch lines.
            painter_->setPen(Qt::NoPen);
            painter_->setBrush(dc_.bkColor);
            draw();
        }
        painter_->setPen(pen());
        painter_->setBrush(brush());
        draw();
    }

    Object* object(quint16 index)
    {
        // The index comes straight from the file. An unknown or deleted object gives null, and
        // selecting it then leaves the current one in force.
        if (index >= objects_.size() || !objects_[index])
            return nullptr;
        return &*objects_[index];
    }

    void addObject(Object object)
    {
        // The lowest free slot must be taken, as Windows does, because the file counts on it:
        // after objects 0, 1 and 2 and the deletion of 1, the next one made is number 1.
        for (auto& slot : objects_) {
            if (!slot) {
                slot = std::move(object);
                return;
            }
        }
        objects_.emplace_back(std::move(object));
    }

    QString text(const uchar* p, qint64 n) const
    {
        // Face names sit in a fixed field padded with zero bytes, so the name ends at the first
        // zero or, without one, at the field's end.
        qint64 len = 0;
        while (len < n && p[len] != 0)
            ++len;
        return fromCp1252(p, len);
    }

    void drawText(QPoint logical, const QString& s, const QRect* opaqueRect, const QRect* clipRect)
    {
        const bool updateCp = dc_.textAlign & 1;
        // With this flag the text starts at the current position and the point in the record is
        // ignored.
        if (updateCp)
            logical = dc_.position;
        // The starting point alone enters the measured box; the text's extent does not, as it
        // depends on the font made below.
        if (!note({logical}))
            return;
        QFont font(dc_.font.face.isEmpty() ? QStringLiteral("Arial") : dc_.font.face);
        const double scale = std::fabs(sy());
        int pixels = dc_.font.height == 0 ? 16 : int(std::lround(std::abs(dc_.font.height) * scale));
        font.setPixelSize(std::max(1, pixels));
        if (dc_.font.height > 0) {  // cell height: leading included
            const QFontMetrics cell(font);
            const int cellHeight = cell.ascent() + cell.descent();
            // The font is first made at the cell height and then shrunk by the ratio measured: if
            // 20 pixels give a cell of 23, the size becomes 20 × 20 / 23, rounded to 17.
            if (cellHeight > 0)
                font.setPixelSize(std::max(1, int(std::lround(double(pixels) * pixels / cellHeight))));
        }
        if (dc_.font.weight > 0)
            font.setWeight(QFont::Weight(std::clamp(dc_.font.weight, 1, 1000)));
        font.setItalic(dc_.font.italic);
        font.setUnderline(dc_.font.underline);
        font.setStrikeOut(dc_.font.strikeOut);
        font.setStyleStrategy(QFont::NoAntialias);
        const QFontMetrics fm(font);
        const int width = fm.horizontalAdvance(s);

        painter_->save();
        // Filled before the translation and rotation below, because the rectangle is already in
        // device pixels and stays upright even under turned text.
        if (opaqueRect)
            painter_->fillRect(*opaqueRect, dc_.bkColor);
        if (clipRect)
            painter_->setClipRect(*clipRect);
        painter_->translate(map(logical));
        // Escapement counts tenths of a degree counter-clockwise, while Qt turns clockwise for
        // positive angles: 900 becomes -90.
        painter_->rotate(-dc_.font.escapement / 10.0);
        const int h = dc_.textAlign & 6;
        // The two bits are compared as a whole because centred (6) contains the bit for
        // right-aligned (2).
        const int dx = h == 6 ? -width / 2 : h == 2 ? -width : 0;
        const int v = dc_.textAlign & 24;
        // Qt places text by its baseline. A top-aligned point therefore moves down by the ascent,
        // a bottom-aligned one up by the descent, and one on the baseline (24, which contains the
        // 8) stays.
        const int dy = v == 24 ? 0 : v == 8 ? -fm.descent() : fm.ascent();
        if (dc_.opaqueBk)
            painter_->fillRect(QRect(dx, dy - fm.ascent(), width, fm.ascent() + fm.descent()), dc_.bkColor);
        painter_->setFont(font);
        painter_->setPen(dc_.textColor);
        painter_->drawText(QPoint(dx, dy), s);
        painter_->restore();
        // The advance was measured in device pixels and the position is logical, so it is divided
        // by the scale: 60 pixels at scale 0.5 move it by 120 units.
        if (updateCp && sx() != 0)
            dc_.position.rx() += int(std::lround(width / sx()));
    }

    // Source rectangle in the bitmap's own top-down pixels; StretchDIBits
    // counts its y from the bottom row.
    void drawBitmap(const QImage& bitmap, QRect dest, QRect source, quint32 rop)
    {
        // The far corner is built from origin plus size because QRect's own right() and bottom()
        // lie one less. While measuring, this returns before the bitmap, then still null, is
        // looked at.
        if (!note({dest.topLeft(), QPoint(dest.x() + dest.width(), dest.y() + dest.height())}))
            return;
        if (bitmap.isNull())
            return;
        const QPoint a = map(dest.topLeft());
        const QPoint b = map(QPoint(dest.x() + dest.width(), dest.y() + dest.height()));
        QImage image = bitmap.copy(source);
        if (image.isNull())
            return;
        // A negative size or a mirrored window puts the second corner before the first; the pixels
        // are flipped here because the target rectangle is normalised and no longer shows it.
        image = image.mirrored(b.x() < a.x(), b.y() < a.y());
        const QRect target = QRect(a, b).normalized();
        painter_->save();
        switch (rop) {
        case 0x008800C6:  // SRCAND
            painter_->setCompositionMode(QPainter::RasterOp_SourceAndDestination);
            break;
        case 0x00EE0086:  // SRCPAINT
            painter_->setCompositionMode(QPainter::RasterOp_SourceOrDestination);
            break;
        case 0x00660046:  // SRCINVERT
            painter_->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            break;
        // Other codes keep the painter's ordinary mode and are drawn as a plain picture.
        default:
            break;
        }
        painter_->setRenderHint(QPainter::SmoothPixmapTransform, dc_.smoothStretch);
        painter_->drawImage(QRect(target.topLeft(), QSize(target.width(), target.height())), image);
        painter_->restore();
    }

    std::vector<QPoint> points(const Params& p, qint64 at, qint64 count)
    {
        // Must come before the reserve: a negative count turned into size_t would ask for an
        // enormous block. A count larger than the record is caught by p.s() in the loop.
        if (count < 0)
            damaged();
        std::vector<QPoint> pts;
        pts.reserve(size_t(count));
        for (qint64 i = 0; i < count; ++i)
            pts.emplace_back(p.s(at + 2 * i), p.s(at + 2 * i + 1));
        return pts;
    }

    QPolygon devicePolygon(const std::vector<QPoint>& pts)
    {
        QPolygon poly;
        poly.reserve(qsizetype(pts.size()));
        for (const QPoint& pt : pts) {
            // Points are noted here in logical units, so the poly records feed the measuring pass
            // merely by building their polygon, before they look at painter_.
            note(pt);
            poly.append(map(pt));
        }
        return poly;
    }

    // Runs in both passes. State and object records act the same with or without a painter, so
    // that the measuring pass sees the windows the painting pass will use.
    void play(const Record& r)
    {
        const Params& p = r.params;
        switch (r.function) {
        case META_SETWINDOWORG:
            dc_.windowOrg = p.yx(0);
            break;
        case META_SETWINDOWEXT: {
            const QPoint ext = p.yx(0);
            dc_.windowExt = QSize(ext.x(), ext.y());
            // An extent with a zero side cannot frame a picture, so it is put in force but not
            // kept as the first window.
            if (!firstWindow_ && ext.x() != 0 && ext.y() != 0)
                firstWindow_ = QRect(dc_.windowOrg, dc_.windowExt);
            break;
        }
        case META_SETBKMODE:
            dc_.opaqueBk = p.u(0) == 2;
            break;
        case META_SETBKCOLOR:
            dc_.bkColor = p.color(0);
            break;
        case META_SETTEXTCOLOR:
            dc_.textColor = p.color(0);
            break;
        case META_SETTEXTALIGN:
            dc_.textAlign = p.u(0);
            break;
        case META_SETPOLYFILLMODE:
            dc_.fillRule = p.u(0) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
            break;
        case META_SETSTRETCHBLTMODE:
            dc_.smoothStretch = p.u(0) == 4;  // HALFTONE
            break;
        case META_SAVEDC:
            saved_.push_back(dc_);
            break;
        case META_RESTOREDC: {
            const int n = p.s(0);
            // A negative number counts back from the latest save, a positive one is the save's own
            // number from 1. With three saved, -2 gives index 1 and 1 gives index 0; one out of
            // range is ignored.
            const qint64 index = n < 0 ? qint64(saved_.size()) + n : qint64(n) - 1;
            if (index >= 0 && index < qint64(saved_.size())) {
                dc_ = saved_[size_t(index)];
                // The restored state and those saved after it are dropped, so the next save takes
                // their place.
                saved_.resize(size_t(index));
            }
            break;
        }
        case META_CREATEPENINDIRECT:
            addObject(Pen{p.u(0), p.s(1), p.color(3)});
            break;
        case META_CREATEBRUSHINDIRECT:
            addObject(Brush{p.u(0), p.color(1), p.u(3), {}});
            break;
        case META_DIBCREATEPATTERNBRUSH: {
            Brush brush;
            // The bitmap starts at word 2, and it is decoded while measuring too, so a broken one
            // already stops that pass.
            if (p.u(0) == 5)  // BS_DIBPATTERNPT: a DIB follows
                brush.pattern = decodeDib(p.bytes(2, p.bytesFrom(2)), p.bytesFrom(2));
            else
                brush.color = Qt::black;
            addObject(brush);
            break;
        }
        case META_CREATEFONTINDIRECT: {
            Font font;
            font.height = p.s(0);
            font.escapement = p.s(2);
            font.weight = p.s(4);
            // Two byte-sized flags share this word, italic in the low byte and underline in the
            // high one; strike-out is the low byte of the next.
            const quint16 flags = p.u(5);
            font.italic = flags & 0xFF;
            font.underline = flags >> 8;
            font.strikeOut = p.u(6) & 0xFF;
            const qint64 faceBytes = std::min<qint64>(32, p.bytesFrom(9));
            font.face = text(p.bytes(9, faceBytes), faceBytes);
            addObject(font);
            break;
        }
        case META_CREATEPALETTE:
        case META_CREATEPATTERNBRUSH:
        case META_CREATEREGION:
            addObject(Placeholder{});  // keeps the object numbers right
            break;
        case META_SELECTOBJECT:
            if (Object* o = object(p.u(0))) {
                // The object is copied into the state, so deleting it or reusing its slot
                // afterwards does not change what is drawn with it.
                if (auto* pen = std::get_if<Pen>(o))
                    dc_.pen = *pen;
                else if (auto* brush = std::get_if<Brush>(o))
                    dc_.brush = *brush;
                else if (auto* font = std::get_if<Font>(o))
                    dc_.font = *font;
            }
            break;
        case META_DELETEOBJECT: {
            const quint16 index = p.u(0);
            // The slot is emptied, not erased: erasing it would renumber the objects behind it,
            // which the file still calls by their old numbers.
            if (index < objects_.size())
                objects_[index].reset();
            break;
        }
        case META_MOVETO:
            dc_.position = p.yx(0);
            break;
        case META_LINETO: {
            const QPoint to = p.yx(0);
            if (note({dc_.position, to})) {
                painter_->setPen(pen());
                painter_->drawLine(map(dc_.position), map(to));
            }
            // Moved in both passes and after the drawing, since the line needs the old position
            // and the next one starts from here.
            dc_.position = to;
            break;
        }
        case META_POLYLINE: {
            const QPolygon poly = devicePolygon(points(p, 1, p.s(0)));
            if (painter_) {
                painter_->setPen(pen());
                painter_->drawPolyline(poly);
            }
            break;
        }
        case META_POLYGON: {
            const QPolygon poly = devicePolygon(points(p, 1, p.s(0)));
            if (painter_)
                fillShape([&] { painter_->drawPolygon(poly, dc_.fillRule); });
            break;
        }
        case META_POLYPOLYGON: {
            const int count = p.s(0);
            if (count < 0)
                damaged();
            QPainterPath path;
            path.setFillRule(dc_.fillRule);
            // The point counts of all polygons come first, then their points. With two polygons
            // the points start at word 3, and four points in the first put the second at word 11.
            qint64 at = 1 + count;
            for (int i = 0; i < count; ++i) {
                const int n = p.s(1 + i);
                QPolygon poly = devicePolygon(points(p, at, n));
                at += 2 * qint64(n);
                if (!poly.isEmpty()) {
                    // addPolygon leaves the outline open, so the first point is repeated to have
                    // the last edge stroked. All polygons share one path so that the fill rule can
                    // make holes where they overlap.
                    poly.append(poly.first());
                    path.addPolygon(poly);
                }
            }
            if (painter_)
                fillShape([&] { painter_->drawPath(path); });
            break;
        }
        case META_RECTANGLE:
        case META_ELLIPSE:
        case META_ROUNDRECT: {
            // A rounded rectangle has its corner height and width in front of the four edges,
            // which moves these by two words.
            const qint64 o = r.function == META_ROUNDRECT ? 2 : 0;
            const int bottom = p.s(o), right = p.s(o + 1), top = p.s(o + 2), left = p.s(o + 3);
            if (!note({QPoint(left, top), QPoint(right, bottom)}))
                break;
            // GDI leaves out the right and bottom edges.
            const QRect d = mapRect(left, top, right, bottom);
            // Qt's one-pixel outline reaches one pixel beyond the given size: a mapped width of 10
            // becomes 9 and paints 10 columns. The floor of 0 covers shapes that shrink to
            // nothing.
            const QRect shape(d.topLeft(), QSize(std::max(0, d.width() - 1), std::max(0, d.height() - 1)));
            if (r.function == META_RECTANGLE) {
                fillShape([&] { painter_->drawRect(shape); });
            } else if (r.function == META_ELLIPSE) {
                fillShape([&] { painter_->drawEllipse(shape); });
            } else {
                // The record holds the full width and height of the corner ellipse, Qt wants
                // radii: a width of 20 at scale 1.5 gives 15.
                const double rx = std::fabs(p.s(1) * sx()) / 2, ry = std::fabs(p.s(0) * sy()) / 2;
                fillShape([&] { painter_->drawRoundedRect(shape, rx, ry); });
            }
            break;
        }
        case META_TEXTOUT: {
            const int n = p.s(0);
            if (n < 0)
                damaged();
            // The string is padded to whole words and the point follows it: 5 characters take 3
            // words, so the point is at word 4.
            const qint64 strWords = (n + 1) / 2;
            const QString s = fromCp1252(p.bytes(1, n), n);
            drawText(p.yx(1 + strWords), s, nullptr, nullptr);
            break;
        }
        case META_EXTTEXTOUT: {
            const QPoint at = p.yx(0);
            const int n = p.s(2);
            const quint16 options = p.u(3);
            if (n < 0)
                damaged();
            // The rectangle is there only when one of its two flags is set; the string then starts
            // at word 8 instead of 4. Unlike the shape records, it is stored left, top, right,
            // bottom.
            qint64 strAt = 4;
            QRect rect;
            const bool hasRect = options & 0x0006;  // ETO_OPAQUE | ETO_CLIPPED
            if (hasRect) {
                rect = mapRect(p.s(4), p.s(5), p.s(6), p.s(7));
                strAt = 8;
            }
            const QString s = fromCp1252(p.bytes(strAt, n), n);
            drawText(at, s, hasRect && (options & 2) ? &rect : nullptr, hasRect && (options & 4) ? &rect : nullptr);
            break;
        }
        case META_STRETCHDIB: {
            const quint32 rop = p.u32(0);
            const int srcH = p.s(3), srcW = p.s(4), ySrc = p.s(5), xSrc = p.s(6);
            const int dstH = p.s(7), dstW = p.s(8);
            const QPoint dst = p.yx(9);
            // Decoding is left out while measuring, where the destination rectangle is all that
            // counts.
            const QImage bitmap = painter_ ? decodeDib(p.bytes(11, p.bytesFrom(11)), p.bytesFrom(11)) : QImage();
            // Turns a y counted from the bottom row into one from the top: in a bitmap 100 rows
            // high, 30 rows from y 0 start at row 70.
            const int top = bitmap.height() - ySrc - srcH;
            drawBitmap(bitmap, QRect(dst, QSize(dstW, dstH)), QRect(xSrc, top, srcW, srcH), rop);
            break;
        }
        case META_DIBSTRETCHBLT:
        case META_DIBBITBLT: {
            const bool stretch = r.function == META_DIBSTRETCHBLT;
            const qint64 fixedWords = stretch ? 10 : 8;
            if (p.words <= fixedWords)  // no bitmap: a pattern fill, not played
                break;
            const quint32 rop = p.u32(0);
            int srcH, srcW, ySrc, xSrc, dstH, dstW;
            QPoint dst;
            if (stretch) {
                srcH = p.s(2), srcW = p.s(3), ySrc = p.s(4), xSrc = p.s(5);
                dstH = p.s(6), dstW = p.s(7);
                dst = p.yx(8);
            } else {
                ySrc = p.s(2), xSrc = p.s(3);
                // This record has a single size, so source and destination share it and any
                // scaling comes from the window mapping alone.
                srcH = dstH = p.s(4);
                srcW = dstW = p.s(5);
                dst = p.yx(6);
            }
            const QImage bitmap =
                painter_ ? decodeDib(p.bytes(fixedWords, p.bytesFrom(fixedWords)), p.bytesFrom(fixedWords)) : QImage();
            drawBitmap(bitmap, QRect(dst, QSize(dstW, dstH)), QRect(xSrc, ySrc, srcW, srcH), rop);
            break;
        }
        default:
            break;  // records that do not change the picture
        }
    }
};

struct Layout {
    WmfInfo info;
    QRect window;  // the logical rectangle that fills the picture
};

// Settles size and window before anything is painted. A placeable file is laid out from its header
// without playing a record, so a record too short for its function shows up there only on
// rendering.
Layout layoutOf(const Parsed& parsed)
{
    Layout layout;
    layout.info = parsed.info;
    if (parsed.info.placeable) {
        const QRect b = parsed.info.bounds;
        const int inch = parsed.info.unitsPerInch;
        const qint64 dx = qint64(b.right()) - b.left();
        const qint64 dy = qint64(b.bottom()) - b.top();
        if (inch <= 0 || dx == 0 || dy == 0)
            damaged();
        // Logical units become pixels at 96 to the inch: 2880 units at 1440 to the inch are 2
        // inches, 192 pixels.
        layout.info.pixelSize = QSize(int(std::lround(std::fabs(double(dx)) * 96.0 / inch)),
                                      int(std::lround(std::fabs(double(dy)) * 96.0 / inch)));
        // The signed differences are kept, so bounds stored in reverse give a negative extent and
        // with it a mirrored picture.
        layout.window = QRect(b.left(), b.top(), int(dx), int(dy));
    } else {
        // A device and a window of one unit each make the scale 1 until the file sets its own
        // extent. The box is noted in logical units and does not depend on it.
        Player measure(parsed, nullptr, QSize(1, 1), QRect(0, 0, 1, 1));
        measure.run();
        if (const auto frame = measure.frameWindow()) {
            layout.window = *frame;
        } else {
            const QRect box = measure.drawnBox();
            // A drawing of a single point, or none at all, has a box of size 0; it is widened to 1
            // so that the picture keeps at least one pixel.
            layout.window = QRect(box.topLeft(), QSize(std::max(1, box.width()), std::max(1, box.height())));
        }
        layout.info.bounds = layout.window;
        layout.info.pixelSize = QSize(std::abs(layout.window.width()), std::abs(layout.window.height()));
    }
    // Catches bounds so small that they round to no pixels and a window whose extent was 0 when
    // drawing began.
    if (layout.info.pixelSize.width() <= 0 || layout.info.pixelSize.height() <= 0)
        damaged();
    return layout;
}

}  // namespace

WmfInfo readWmfInfo(const QByteArray& file)
{
    return layoutOf(parse(file)).info;
}

QImage renderWmf(const QByteArray& file, QColor background)
{
    const Parsed parsed = parse(file);
    const Layout layout = layoutOf(parsed);
    const QSize size = layout.info.pixelSize;
    requireImageMemory(size.width(), size.height(), 4);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        throwOutOfMemory();
    // 96 dots an inch divided by 0.0254 metres is 3779.5, rounded up.
    image.setDotsPerMeterX(3780);  // 96 dpi
    image.setDotsPerMeterY(3780);
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Starts from the layout's window, so a file that never sets one still fills the image; window
    // records in the file replace it as they are played.
    Player player(parsed, &painter, size, layout.window);
    player.run();
    return image;
}

}  // namespace gdi
