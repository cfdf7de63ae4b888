// Picture files built byte by byte for the image tests.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QRect>
#include <QString>
#include <QVector>

#include <functional>
#include <initializer_list>
#include <vector>

namespace fixtures {

// Low byte first, so 0x0102 is stored as 02 01. Bits above 16 are dropped, and a negative value
// keeps its two's complement form: -1 gives FF FF.
inline void put16(QByteArray& b, int v)
{
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}

// Takes 64 bits so that unsigned values above the int range, such as the placeable metafile key,
// pass through unchanged. A negative bitmap height also survives: -21 becomes EB FF FF FF.
inline void put32(QByteArray& b, qint64 v)
{
    put16(b, int(v & 0xFFFF));
    put16(b, int((v >> 16) & 0xFFFF));
}

// Overwrites four bytes in place, low byte first, to falsify a field of a finished file. Positions
// at to at + 3 must already exist.
inline void set32(QByteArray& b, int at, qint64 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// Opening for writing empties an existing file, so a shorter file can follow a longer one under
// the same name. The QFile closes as the function returns, so the bytes are on hand for whoever
// opens the returned path.
inline QString write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// Opened without text mode, so line ends come back as they are stored.
inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// File header and 40-byte information header; pixel data follows.
inline QByteArray bmpHeader(int width, int height, int bits, int compression, const QVector<QRgb>& palette,
                            qint64 imageBytes, int xppm = 0, int yppm = 0)
{
    QByteArray b;
    // Where the pixels begin: with four palette colours 14 + 40 + 16 = 70, with none 54.
    const int offBits = 14 + 40 + int(palette.size()) * 4;
    b.append("BM");
    put32(b, offBits + imageBytes);
    put32(b, 0);
    put32(b, offBits);
    put32(b, 40);
    put32(b, width);
    put32(b, height);
    put16(b, 1);
    put16(b, bits);
    put32(b, compression);
    put32(b, imageBytes);
    put32(b, xppm);
    put32(b, yppm);
    // The number of palette entries that follow; 0 for 24- and 32-bit files.
    put32(b, palette.size());
    put32(b, 0);
    // Palette entries are stored blue, green, red and a zero byte, the reverse of the GIF table
    // further down.
    for (QRgb c : palette) {
        b.append(char(qBlue(c)));
        b.append(char(qGreen(c)));
        b.append(char(qRed(c)));
        b.append('\0');
    }
    return b;
}

using ColorAt = std::function<QRgb(int x, int y)>;
using IndexAt = std::function<int(int x, int y)>;

// 24- or 32-bit uncompressed; a negative height stores the rows top-down.
inline QByteArray bmpRgb(int width, int height, const ColorAt& color, int bits = 24, int xppm = 0, int yppm = 0)
{
    // The sign of height only sets the row order; the header still gets the signed value.
    const int rows = std::abs(height);
    // Rows are padded to a multiple of four bytes. For 37 pixels of 24 bits: (888 + 31) / 32 = 28,
    // times 4 is 112.
    const int stride = ((width * bits + 31) / 32) * 4;
    QByteArray b = bmpHeader(width, height, bits, 0, {}, qint64(stride) * rows, xppm, yppm);
    for (int r = 0; r < rows; ++r) {
        // A positive height stores the bottom row first, so file row 0 holds y = rows - 1.
        const int y = height > 0 ? rows - 1 - r : r;
        // Zero filling supplies both the padding and the unused fourth byte of 32-bit pixels.
        QByteArray row(stride, '\0');
        for (int x = 0; x < width; ++x) {
            const QRgb c = color(x, y);
            const int at = x * bits / 8;
            row[at] = char(qBlue(c));
            row[at + 1] = char(qGreen(c));
            row[at + 2] = char(qRed(c));
        }
        b.append(row);
    }
    return b;
}

// 1-, 4- or 8-bit uncompressed with a palette.
inline QByteArray bmpIndexed(int width, int height, int bits, const QVector<QRgb>& palette, const IndexAt& index)
{
    // The same padding rule: 37 pixels of 4 bits are 148 bits, which take 20 bytes.
    const int stride = ((width * bits + 31) / 32) * 4;
    QByteArray b = bmpHeader(width, height, bits, 0, palette, qint64(stride) * height);
    for (int r = 0; r < height; ++r) {
        const int y = height - 1 - r;
        QByteArray row(stride, '\0');
        for (int x = 0; x < width; ++x) {
            const int bit = x * bits;
            // The leftmost pixel sits in the highest bits. At 4 bits x = 0 shifts by 4 and x = 1
            // by 0; at 1 bit x = 3 shifts by 4.
            const int shift = 8 - bits - (bit % 8);
            // Pixels sharing a byte are merged by OR, which relies on the row starting as zeros
            // and on each index fitting into bits.
            row[bit / 8] = char(uchar(row[bit / 8]) | (index(x, y) << shift));
        }
        b.append(row);
    }
    return b;
}

// RLE8 (bits 8) or RLE4 (bits 4): runs for repeated values, literal stretches
// otherwise, an end-of-line mark per row and the end-of-bitmap mark.
inline QByteArray bmpRle(int width, int height, int bits, const QVector<QRgb>& palette, const IndexAt& index)
{
    // Collected first, because the header needs its final length. As an example, the 8-bit row 1 1
    // 1 3 becomes 03 01, 01 03 and the line end 00 00.
    QByteArray data;
    for (int r = 0; r < height; ++r) {
        const int y = height - 1 - r;
        int x = 0;
        while (x < width) {
            int run = 1;
            // Stops at 254, so the count always fits into one byte.
            while (x + run < width && run < 254 && index(x + run, y) == index(x, y))
                ++run;
            if (run >= 2) {
                data.append(char(run));
                const int v = index(x, y);
                // An RLE4 run alternates between the two halves of its byte, so a single colour
                // has to stand in both: index 2 gives 0x22.
                data.append(char(bits == 4 ? (v << 4) | v : v));
                x += run;
                continue;
            }
            int lit = 1;
            // A literal stretch ends just before two equal neighbours, so that the next turn of
            // the outer loop can code them as a run.
            while (x + lit < width && lit < 254 &&
                   !(x + lit + 1 < width && index(x + lit, y) == index(x + lit + 1, y)))
                ++lit;
            // After a zero byte the counts 0, 1 and 2 mean end of line, end of bitmap and a jump,
            // so one or two pixels cannot be written literally. They go out as runs of length 1.
            if (lit < 3) {
                for (int i = 0; i < lit; ++i) {
                    data.append(char(1));
                    const int v = index(x + i, y);
                    data.append(char(bits == 4 ? v << 4 : v));
                }
            } else {
                data.append('\0');
                data.append(char(lit));
                QByteArray bytes;
                if (bits == 8) {
                    for (int i = 0; i < lit; ++i)
                        bytes.append(char(index(x + i, y)));
                } else {
                    // Two pixels per byte, the left one in the high half; an odd last pixel leaves
                    // the low half 0.
                    for (int i = 0; i < lit; i += 2)
                        bytes.append(char((index(x + i, y) << 4) | (i + 1 < lit ? index(x + i + 1, y) : 0)));
                }
                // Literal data must end on a 16-bit boundary: five 4-bit pixels take three bytes
                // and one of padding.
                if (bytes.size() % 2)
                    bytes.append('\0');
                data.append(bytes);
            }
            x += lit;
        }
        data.append('\0');
        data.append('\0');
    }
    data.append('\0');
    data.append('\1');
    // Compression 1 stands for RLE8 and 2 for RLE4.
    QByteArray b = bmpHeader(width, height, bits, bits == 8 ? 1 : 2, palette, data.size());
    b.append(data);
    return b;
}

// A GIF with one image, 256-entry colour table and 9-bit LZW codes kept from
// growing by a clear code every 100 pixels.
inline QByteArray gif(int width, int height, const QVector<QRgb>& palette, const IndexAt& index)
{
    QByteArray b("GIF89a");
    put16(b, width);
    put16(b, height);
    b.append(char(0xF7));  // global table, 256 entries
    b.append('\0');
    b.append('\0');
    // The table must have all 256 entries that the flags announce, so positions beyond the palette
    // are filled with black.
    for (int i = 0; i < 256; ++i) {
        const QRgb c = i < palette.size() ? palette[i] : qRgb(0, 0, 0);
        b.append(char(qRed(c)));
        b.append(char(qGreen(c)));
        b.append(char(qBlue(c)));
    }
    b.append(',');
    put16(b, 0);
    put16(b, 0);
    put16(b, width);
    put16(b, height);
    // No local colour table and no interlacing, so the rows follow from top to bottom.
    b.append('\0');
    b.append(char(8));  // LZW minimum code size
    std::vector<int> codes;
    int sinceClear = 0;
    // With a minimum code size of 8, code 256 clears the dictionary and 257 ends the data. Codes
    // start at 9 bits.
    codes.push_back(256);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // A decoder adds an entry for every code after the first, starting at 258. After 100
            // pixels it has reached 356, still below 512, where codes would widen to 10 bits.
            if (sinceClear == 100) {
                codes.push_back(256);
                sinceClear = 0;
            }
            // Each pixel is its own code; nothing is compressed, which keeps the file length
            // predictable for cutting.
            codes.push_back(index(x, y));
            ++sinceClear;
        }
    }
    codes.push_back(257);
    QByteArray packed;
    quint32 acc = 0;
    int nbits = 0;
    for (int c : codes) {
        // Codes are packed from the lowest bit up. For 256 followed by 1 the first byte is 00 with
        // one bit left over, and the second is 03. At most 7 bits wait here, so 16 is the most acc
        // holds.
        acc |= quint32(c) << nbits;
        nbits += 9;
        while (nbits >= 8) {
            packed.append(char(acc & 0xFF));
            acc >>= 8;
            nbits -= 8;
        }
    }
    // Flushes the last incomplete byte; its upper bits are 0.
    if (nbits > 0)
        packed.append(char(acc & 0xFF));
    // GIF data comes in blocks that start with a length byte, hence at most 255 bytes each.
    for (int i = 0; i < packed.size(); i += 255) {
        const QByteArray chunk = packed.mid(i, 255);
        b.append(char(chunk.size()));
        b.append(chunk);
    }
    // A block of length 0 ends the pixel data; the trailer after it is the file's last byte.
    b.append('\0');
    b.append(';');
    return b;
}

// Uses Qt's own writer. If Qt has none for the format, the result is an empty array.
inline QByteArray encoded(const QImage& image, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

// Metafile records, written word by word.
class Wmf {
public:
    // Lets callers write the parameters in braces; it forwards to the vector form, which also
    // takes the output of pen(), brush() and font().
    Wmf& record(int function, std::initializer_list<int> params)
    {
        return record(function, std::vector<int>(params));
    }

    // Parameters are written in the order given, so callers must already supply the metafile's
    // order, such as y before x.
    Wmf& record(int function, const std::vector<int>& params)
    {
        QByteArray r;
        // The size counts 16-bit words and includes the three of size and function, so two
        // parameters give 5.
        put32(r, 3 + qint64(params.size()));
        put16(r, function);
        for (int p : params)
            put16(r, p);
        records_.append(r);
        maxRecord_ = std::max<qint64>(maxRecord_, 3 + qint64(params.size()));
        return *this;
    }

    // Appends the bytes as they stand and leaves maxRecord_ alone. Their number should be even,
    // since plain() counts the file in words.
    Wmf& raw(const QByteArray& record)
    {
        records_.append(record);
        return *this;
    }

    // Text as the metafile stores it: bytes packed into words, padded.
    static std::vector<int> textWords(const QByteArray& text)
    {
        std::vector<int> words;
        // The first character goes into the low byte: "abc" becomes 0x6261 and 0x0063.
        for (int i = 0; i < text.size(); i += 2)
            words.push_back(uchar(text[i]) | (i + 1 < text.size() ? uchar(text[i + 1]) << 8 : 0));
        return words;
    }

    // Red in the low byte and green in the high byte of the first word, blue in the second: (220,
    // 20, 30) gives 0x14DC and 0x001E.
    static std::vector<int> colorWords(QRgb c) { return {qRed(c) | (qGreen(c) << 8), qBlue(c)}; }

    // Plain metafile: standard header, the records, the end record.
    QByteArray plain() const
    {
        // The end record goes onto a copy, so plain() can be called again, or more records added
        // afterwards.
        QByteArray body = records_;
        put32(body, 3);
        put16(body, 0);
        QByteArray b;
        put16(b, 1);
        put16(b, 9);
        put16(b, 0x0300);
        // File size in words: the 18-byte header plus the records, end record included.
        put32(b, (18 + body.size()) / 2);
        // A fixed number of object slots. A fixture that keeps more than eight pens, brushes and
        // fonts alive would go past what this header declares.
        put16(b, 8);
        put32(b, std::max<qint64>(maxRecord_, 3));
        put16(b, 0);
        return b + body;
    }

    QByteArray placeable(QRect bounds, int unitsPerInch) const
    {
        QByteArray h;
        put32(h, 0x9AC6CDD7);
        put16(h, 0);
        put16(h, bounds.left());
        put16(h, bounds.top());
        // QRect::right() would be one less than left + width, so the edges are worked out from the
        // size.
        put16(h, bounds.left() + bounds.width());
        put16(h, bounds.top() + bounds.height());
        put16(h, unitsPerInch);
        put32(h, 0);
        int sum = 0;
        // The checksum is the XOR of the ten words before it, so it has to be taken once all of
        // them are in place.
        for (int i = 0; i < 20; i += 2)
            sum ^= uchar(h[i]) | (uchar(h[i + 1]) << 8);
        put16(h, sum);
        return h + plain();
    }

private:
    QByteArray records_;
    // Starts at 3, the length in words of the end record.
    qint64 maxRecord_ = 3;
};

// Common record functions.
enum : int {
    SETBKMODE = 0x0102,
    SETPOLYFILLMODE = 0x0106,
    SETTEXTALIGN = 0x012E,
    SELECTOBJECT = 0x012D,
    DELETEOBJECT = 0x01F0,
    SETBKCOLOR = 0x0201,
    SETTEXTCOLOR = 0x0209,
    SETWINDOWORG = 0x020B,
    SETWINDOWEXT = 0x020C,
    LINETO = 0x0213,
    MOVETO = 0x0214,
    CREATEPENINDIRECT = 0x02FA,
    CREATEFONTINDIRECT = 0x02FB,
    CREATEBRUSHINDIRECT = 0x02FC,
    POLYGON = 0x0324,
    POLYLINE = 0x0325,
    ELLIPSE = 0x0418,
    RECTANGLE = 0x041B,
    TEXTOUT = 0x0521,
    POLYPOLYGON = 0x0538,
    EXTTEXTOUT = 0x0A32,
    DIBSTRETCHBLT = 0x0B41,
    STRETCHDIB = 0x0F43,
};

// a is taken by value, so the caller's vector stays as it was.
inline std::vector<int> cat(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The width is stored as a point, whose y part is the 0 after it.
inline std::vector<int> pen(int style, int width, QRgb c)
{
    return cat({style, width, 0}, Wmf::colorWords(c));
}

inline std::vector<int> brush(int style, QRgb c, int hatch = 0)
{
    return cat(cat({style}, Wmf::colorWords(c)), {hatch});
}

// A font record: height, width, escapement, orientation, weight, italic /
// underline, strike-out / charset, precisions, quality / pitch, face name.
inline std::vector<int> font(int height, int weight, const QByteArray& face, int escapement = 0)
{
    // The terminating zero belongs to the stored name; textWords then pads an odd length to a full
    // word.
    QByteArray name = face;
    name.append('\0');
    // The escapement is passed twice, the second time as the orientation, so characters turn with
    // their line.
    return cat({height, 0, escapement, escapement, weight, 0, 0, 0, 0}, Wmf::textWords(name));
}

// The words of a device-independent bitmap (40-byte header, 24-bit).
inline std::vector<int> dib24(int width, int height, const ColorAt& color)
{
    QByteArray bmp = bmpRgb(width, height, color);
    // Drops the 14-byte file header; a bitmap inside a metafile begins at its information header.
    QByteArray dib = bmp.mid(14);
    return Wmf::textWords(dib);
}

}  // namespace fixtures
