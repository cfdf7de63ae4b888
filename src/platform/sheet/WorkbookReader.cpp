// Reading an .xlsx file into the sheet model. Whatever the model cannot hold
// is named in the result, so that the file is never rewritten from a model
// that dropped it; the values are still read, for those who only look.
#include "platform/sheet/Workbook.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <minizip/unzip.h>

#include <cmath>

namespace sheet {

namespace {

// Owns the minizip handle from construction to destruction, hence no copies. The handle holds one
// current entry, so names() and read() both move it although they are const; a read() inside the
// loop of names() would lose its place.
class Zip {
public:
    explicit Zip(const QString& file) : zip_(unzOpen64(QFile::encodeName(file).constData())) {}
    ~Zip()
    {
        if (zip_)
            unzClose(zip_);
    }
    Zip(const Zip&) = delete;
    Zip& operator=(const Zip&) = delete;
    bool isOpen() const { return zip_ != nullptr; }
    QStringList names() const
    {
        QStringList list;
        if (unzGoToFirstFile(zip_) != UNZ_OK)
            return list;
        do {
            char name[1024];
            unz_file_info64 info;
            if (unzGetCurrentFileInfo64(zip_, &info, name, sizeof name, nullptr, 0, nullptr, 0) == UNZ_OK)
                list << QString::fromUtf8(name);
        } while (unzGoToNextFile(zip_) == UNZ_OK);
        return list;
    }
    // The part's bytes; nullopt when it is missing or broken.
    std::optional<QByteArray> read(const QString& name) const
    {
        // The last argument asks for an exact match of upper and lower case.
        if (unzLocateFile(zip_, name.toUtf8().constData(), 1) != UNZ_OK)
            return std::nullopt;
        unz_file_info64 info;
        // An entry that claims more than 1 GiB (1 << 30 bytes) is refused before memory is taken
        // for it. The limit also keeps the size within the int that unzReadCurrentFile returns.
        if (unzGetCurrentFileInfo64(zip_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
            info.uncompressed_size > (std::uint64_t(1) << 30) || unzOpenCurrentFile(zip_) != UNZ_OK)
            return std::nullopt;
        QByteArray bytes(qsizetype(info.uncompressed_size), Qt::Uninitialized);
        const int got = unzReadCurrentFile(zip_, bytes.data(), unsigned(bytes.size()));
        // minizip reports a wrong checksum only when an entry read to its end is closed, so the
        // result of closing belongs to the test below. An error code from reading is negative and
        // fails the size comparison.
        const bool crcOk = unzCloseCurrentFile(zip_) == UNZ_OK;
        if (got != bytes.size() || !crcOk)
            return std::nullopt;
        return bytes;
    }

private:
    unzFile zip_;
};

// A missing attribute arrives as an empty view and so counts as false.
bool truth(const QStringView v)
{
    return v == u"1" || v == u"true";
}

// libxlsxwriter and others escape control characters as _xHHHH_.
QString unescape(QString text)
{
    if (!text.contains(QLatin1String("_x")))
        return text;
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString out;
    qsizetype last = 0;
    // Copies the text between matches and turns each match into one UTF-16 unit. "a_x000A_b"
    // becomes a, a line feed and b. An escaped underscore protects what follows it: in
    // "_x005F_x0041_" the first match uses up the second underscore, so the result is the literal
    // "_x0041_".
    for (auto it = escape.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(last, m.capturedStart() - last);
        out += QChar(char16_t(m.captured(1).toUInt(nullptr, 16)));
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}

QString builtinNumberFormat(int id, bool& known)
{
    static const QHash<int, QString> formats = {
        {0, QString()},           {1, QStringLiteral("0")},          {2, QStringLiteral("0.00")},
        {3, QStringLiteral("#,##0")}, {4, QStringLiteral("#,##0.00")}, {9, QStringLiteral("0%")},
        {10, QStringLiteral("0.00%")}, {11, QStringLiteral("0.00E+00")}, {12, QStringLiteral("# ?/?")},
        {13, QStringLiteral("# ?" "?/?" "?")}, {14, QStringLiteral("m/d/yy")}, {15, QStringLiteral("d-mmm-yy")},
        {16, QStringLiteral("d-mmm")}, {17, QStringLiteral("mmm-yy")}, {18, QStringLiteral("h:mm AM/PM")},
        {19, QStringLiteral("h:mm:ss AM/PM")}, {20, QStringLiteral("h:mm")}, {21, QStringLiteral("h:mm:ss")},
        {22, QStringLiteral("m/d/yy h:mm")}, {45, QStringLiteral("mm:ss")}, {46, QStringLiteral("[h]:mm:ss")},
        {47, QStringLiteral("mm:ss.0")}, {48, QStringLiteral("##0.0E+0")}, {49, QStringLiteral("@")},
    };
    const auto it = formats.constFind(id);
    known = it != formats.constEnd();
    return known ? *it : QString();
}

// The starting values are the default font of libxlsxwriter. readStyles compares with the same two
// values and leaves the cell's font fields unset when they match.
struct Font {
    QString name = QStringLiteral("Calibri");
    double size = 11;
    std::optional<std::uint32_t> colour;
    bool bold = false, italic = false;
};

// One edge of a border while it is being read; an empty style means no line.
struct Side {
    QString style;
    std::optional<std::uint32_t> colour;
};

// Collects what the sheets refer to by index, then reads the sheets. readSharedStrings and
// readStyles must run before readSheet, which looks into strings_, richStrings_ and xfs_. The Zip
// is held by reference and must outlive the reader.
class Reader {
public:
    explicit Reader(const Zip& zip) : zip_(zip) {}

    // The first thing found that the model cannot hold; empty: none.
    QString notCarried;
    // A loss does not stop the reading, so the values still arrive. Only the first reason is kept;
    // later ones have no effect on it.
    void lose(const QString& what)
    {
        if (notCarried.isEmpty())
            notCarried = what;
    }

    bool readWorkbook(Workbook& book, std::vector<std::pair<QString, QString>>& sheets, int& active);
    void readSharedStrings();
    void readStyles();
    void readSheet(const QByteArray& xml, const QString& part, Worksheet& ws);

private:
    // A colour element: RGB, none for the automatic or default text colour.
    std::optional<std::uint32_t> colour(QXmlStreamReader& x, const QString& where)
    {
        // Looks at attributes only and does not move the stream, so the caller's loop goes on as
        // usual.
        const auto a = x.attributes();
        if (a.hasAttribute(QLatin1String("rgb"))) {
            const QString rgb = a.value(QLatin1String("rgb")).toString();
            // The last six digits are the colour, and an alpha value in front is dropped:
            // "FF336699" becomes 0x336699.
            return std::uint32_t(rgb.right(6).toUInt(nullptr, 16));
        }
        const QStringView theme = a.value(QLatin1String("theme"));
        const QStringView indexed = a.value(QLatin1String("indexed"));
        if (truth(a.value(QLatin1String("auto"))) || theme == u"1" || indexed == u"64" ||
            (theme.isEmpty() && indexed.isEmpty()))
            return std::nullopt;
        // Any other theme or palette entry would need a table the reader does not have, so the
        // colour is left out and reported.
        lose(QStringLiteral("Farbe aus Design oder Palette (%1)").arg(where));
        return std::nullopt;
    }

    const Zip& zip_;
    QStringList strings_;
    // Indices into strings_ of items with formatting runs or phonetic hints. They count as a loss
    // only once a cell uses them.
    QSet<int> richStrings_;
    std::vector<Cell> xfs_;  // the format of each cell format index
};

// Fills sheets with pairs of sheet name and part path in workbook order, and active with the
// stored tab index, not yet checked against the number of sheets. Returns false when one of the
// two parts cannot be read or the workbook XML is malformed.
bool Reader::readWorkbook(Workbook& book, std::vector<std::pair<QString, QString>>& sheets, int& active)
{
    (void)book;
    const auto rels = zip_.read(QStringLiteral("xl/_rels/workbook.xml.rels"));
    const auto wb = zip_.read(QStringLiteral("xl/workbook.xml"));
    if (!rels || !wb)
        return false;
    QHash<QString, QString> targets;
    for (QXmlStreamReader x(*rels); !x.atEnd();) {
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"Relationship") {
            QString target = x.attributes().value(QLatin1String("Target")).toString();
            // Targets are either absolute in the package or relative to xl/. Both
            // "/xl/worksheets/sheet1.xml" and "worksheets/sheet1.xml" become
            // "xl/worksheets/sheet1.xml", the form in which Zip::read looks up entries.
            target = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
            targets.insert(x.attributes().value(QLatin1String("Id")).toString(), target);
        }
    }
    // Elements outside this set are reported and skipped with all they contain. Defined names are
    // an example: definedNames is not listed, so a workbook that has them is not carriable.
    static const QSet<QString> known = {
        QStringLiteral("workbook"),     QStringLiteral("fileVersion"),  QStringLiteral("workbookPr"),
        QStringLiteral("bookViews"),    QStringLiteral("workbookView"), QStringLiteral("sheets"),
        QStringLiteral("sheet"),        QStringLiteral("calcPr"),       QStringLiteral("fileRecoveryPr"),
        QStringLiteral("fileSharing"),  QStringLiteral("AlternateContent"), QStringLiteral("revisionPtr"),
        QStringLiteral("extLst"),
    };
    QXmlStreamReader x(*wb);
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString name = x.name().toString();
        if (!known.contains(name)) {
            lose(QStringLiteral("Arbeitsmappe: %1").arg(name));
            x.skipCurrentElement();
        } else if (name == u"AlternateContent" || name == u"extLst" || name == u"fileSharing") {
            // Skipped as a whole, so that the elements inside are not checked against the set and
            // not reported.
            x.skipCurrentElement();
        } else if (name == u"workbookView") {
            active = x.attributes().value(QLatin1String("activeTab")).toInt();
        } else if (name == u"sheet") {
            const auto a = x.attributes();
            const QStringView state = a.value(QLatin1String("state"));
            if (!state.isEmpty() && state != u"visible")
                lose(QStringLiteral("ausgeblendetes Blatt"));
            QString id;
            // The relationship id has a namespace prefix, usually r:id. Comparing the local name
            // finds it whatever the prefix is, and does not confuse it with sheetId.
            for (const auto& attribute : a)
                if (attribute.name() == u"id")
                    id = attribute.value().toString();
            // An id without a relationship gives an empty path; the sheet still keeps its place in
            // the list.
            sheets.emplace_back(a.value(QLatin1String("name")).toString(), targets.value(id));
        }
    }
    return !x.hasError();
}

void Reader::readSharedStrings()
{
    // The part is optional: a workbook without shared texts may lack it.
    const auto bytes = zip_.read(QStringLiteral("xl/sharedStrings.xml"));
    if (!bytes)
        return;
    QXmlStreamReader x(*bytes);
    QString current;
    bool inItem = false;
    while (!x.atEnd()) {
        const auto token = x.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (x.name() == u"si") {
                inItem = true;
                current.clear();
            } else if (x.name() == u"t" && inItem) {
                // Formatted items hold one t per run, and all of them are appended: runs "ab" and
                // "cd" give "abcd". The text survives that way, and only the formatting is lost.
                current += x.readElementText();
            } else if (x.name() == u"r") {
                // The item is appended at its end tag, so the present size of strings_ is the
                // index it will get.
                richStrings_.insert(int(strings_.size()));
            } else if (x.name() == u"rPh" || x.name() == u"phoneticPr") {
                richStrings_.insert(int(strings_.size()));
                // Phonetic text has t elements of its own, which would otherwise end up in the
                // cell's text.
                x.skipCurrentElement();
            }
        } else if (token == QXmlStreamReader::EndElement && x.name() == u"si") {
            // Each item is appended, even an empty one, since cells refer to it by position.
            // Escapes are resolved after the runs are joined.
            strings_ << unescape(current);
            inItem = false;
        }
    }
}

// Makes one pass over the styles part. Number formats, fonts, fills and borders are gathered in
// lists by position, and each xf of cellXfs is then resolved against them into a Cell that holds
// only a format. This relies on the order of the file format, which puts cellXfs behind the lists
// it refers to.
void Reader::readStyles()
{
    const auto bytes = zip_.read(QStringLiteral("xl/styles.xml"));
    if (!bytes)
        return;
    QHash<int, QString> numberFormats;
    std::vector<Font> fonts;
    std::vector<std::optional<std::uint32_t>> fills;
    std::vector<std::optional<std::uint32_t>> borders;
    QXmlStreamReader x(*bytes);
    // The section tells which list a child element belongs to, since names such as color occur in
    // several of them.
    enum { None, Fonts, Fills, Borders, CellXfs } section = None;
    Side sides[4];
    int side = -1;
    while (!x.atEnd()) {
        const auto token = x.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (x.name() == u"fonts" || x.name() == u"fills" || x.name() == u"borders" || x.name() == u"cellXfs")
                section = None;
            if (x.name() == u"border" && section == Borders) {
                // The model holds one thin border of one colour all round.
                bool all = true, none = true;
                // The border is judged at its end tag, when all four edges are known. Four thin
                // edges of one colour are carried, and so are four empty ones. Three thin edges
                // and an empty one make both flags false and count as a loss, as do four thin
                // edges in differing colours.
                for (const Side& s : sides) {
                    all = all && s.style == u"thin" && s.colour == sides[0].colour;
                    none = none && s.style.isEmpty();
                }
                if (!all && !none)
                    lose(QStringLiteral("Rahmen"));
                // Thin edges without a colour of their own are stored as black (0), because an
                // empty optional means no border in the model. An entry is added in every case, so
                // that positions keep matching borderId.
                borders.push_back(all ? (sides[0].colour ? sides[0].colour : std::uint32_t(0)) : std::nullopt);
            }
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = x.name();
        const auto a = x.attributes();
        if (name == u"numFmt") {
            numberFormats.insert(a.value(QLatin1String("numFmtId")).toInt(),
                                 a.value(QLatin1String("formatCode")).toString());
        } else if (name == u"fonts") {
            section = Fonts;
        } else if (name == u"fills") {
            section = Fills;
        } else if (name == u"borders") {
            section = Borders;
        } else if (name == u"cellXfs") {
            section = CellXfs;
        } else if (name == u"cellStyleXfs" || name == u"cellStyles" || name == u"tableStyles" ||
                   name == u"extLst" || name == u"mruColors") {
            // Skipped without a loss. The xf elements inside cellStyleXfs are not cell formats and
            // must not shift the indices of xfs_.
            x.skipCurrentElement();
        } else if (name == u"dxf" || name == u"indexedColors") {
            lose(QStringLiteral("Formatvorlage: %1").arg(name));
            // A dxf can contain number formats and fonts of its own; skipping it keeps them out of
            // the lists here.
            x.skipCurrentElement();
        } else if (section == Fonts) {
            if (name == u"font") {
                fonts.emplace_back();
            } else if (fonts.empty()) {
                // Guards the calls to back() below against a property that comes before any font.
                continue;
            } else if (name == u"b") {
                // The element alone switches the property on: <b/> is bold, <b val="0"/> is not.
                fonts.back().bold = !a.hasAttribute(QLatin1String("val")) || truth(a.value(QLatin1String("val")));
            } else if (name == u"i") {
                fonts.back().italic = !a.hasAttribute(QLatin1String("val")) || truth(a.value(QLatin1String("val")));
            } else if (name == u"sz") {
                fonts.back().size = a.value(QLatin1String("val")).toDouble();
            } else if (name == u"name") {
                fonts.back().name = a.value(QLatin1String("val")).toString();
            } else if (name == u"color") {
                fonts.back().colour = colour(x, QStringLiteral("Schrift"));
            } else if (name != u"family" && name != u"scheme" && name != u"charset") {
                // Underline, strikethrough and the like have no field in the model. They count as
                // lost unless the value switches them off; <u/> without a value is on.
                const bool off = a.hasAttribute(QLatin1String("val")) &&
                                 (a.value(QLatin1String("val")) == u"none" || a.value(QLatin1String("val")) == u"0" ||
                                  a.value(QLatin1String("val")) == u"false");
                if (!off)
                    lose(QStringLiteral("Schriftattribut %1").arg(name));
            }
        } else if (section == Fills) {
            if (name == u"patternFill") {
                const QStringView type = a.value(QLatin1String("patternType"));
                // Every fill adds exactly one entry, whether the model can hold it or not, so that
                // positions keep matching fillId.
                fills.push_back(std::nullopt);
                if (!type.isEmpty() && type != u"none" && type != u"gray125" && type != u"solid")
                    lose(QStringLiteral("Füllmuster"));
            } else if (name == u"fgColor" && !fills.empty()) {
                // In a solid fill the foreground colour is the visible one, so bgColor is not
                // read.
                fills.back() = colour(x, QStringLiteral("Füllung"));
            } else if (name == u"gradientFill") {
                // The empty entry keeps the fills behind the gradient at their right index.
                fills.push_back(std::nullopt);
                lose(QStringLiteral("Farbverlauf"));
                x.skipCurrentElement();
            }
        } else if (section == Borders) {
            if (name == u"border") {
                // The four edges are reused for each border; without the reset a border would
                // inherit lines from the one before.
                for (Side& s : sides)
                    s = Side();
                side = -1;
            } else if (name == u"left" || name == u"start") {
                side = 0;
            } else if (name == u"right" || name == u"end") {
                side = 1;
            } else if (name == u"top") {
                side = 2;
            } else if (name == u"bottom") {
                side = 3;
            } else if (name == u"diagonal") {
                // With no edge selected, the colour inside a diagonal is not taken for that of the
                // bottom edge.
                side = -1;
                if (!a.value(QLatin1String("style")).isEmpty())
                    lose(QStringLiteral("Diagonale"));
            } else if (name == u"color" && side >= 0) {
                sides[side].colour = colour(x, QStringLiteral("Rahmen"));
            }
            // Runs for the same element that has just chosen the edge above. The style "none" is
            // left as the empty text, so that the check at the end tag sees one form of a missing
            // line.
            if ((name == u"left" || name == u"start" || name == u"right" || name == u"end" || name == u"top" ||
                 name == u"bottom") &&
                a.value(QLatin1String("style")) != u"none")
                sides[side].style = a.value(QLatin1String("style")).toString();
        } else if (section == CellXfs) {
            if (name == u"xf") {
                Cell c;
                const int fmt = a.value(QLatin1String("numFmtId")).toInt();
                bool builtin = false;
                c.numberFormat = builtinNumberFormat(fmt, builtin);
                // Numbers outside the built-in table must be declared in this part; one that is
                // found in neither place is reported and leaves the format empty.
                if (!builtin) {
                    if (numberFormats.contains(fmt))
                        c.numberFormat = numberFormats.value(fmt);
                    else
                        lose(QStringLiteral("Zahlenformat %1").arg(fmt));
                }
                // A declared "General" is treated like number 0, so that both give the same empty
                // format.
                if (c.numberFormat == u"General")
                    c.numberFormat.clear();
                const std::size_t font = a.value(QLatin1String("fontId")).toUInt();
                if (font < fonts.size()) {
                    const Font& f = fonts[font];
                    // Only what differs from Calibri 11 is stored. Ordinary cells then keep an
                    // empty font name and size 0, which the writer leaves to its own default.
                    if (f.name != u"Calibri")
                        c.fontName = f.name;
                    if (f.size != 11)
                        c.fontSize = f.size;
                    c.fontColour = f.colour;
                    c.bold = f.bold;
                    c.italic = f.italic;
                }
                const std::size_t fill = a.value(QLatin1String("fillId")).toUInt();
                if (fill < fills.size())
                    c.fill = fills[fill];
                const std::size_t border = a.value(QLatin1String("borderId")).toUInt();
                if (border < borders.size())
                    c.border = borders[border];
                // Added for every xf, because the position in xfs_ is the number that a cell's s
                // attribute names.
                xfs_.push_back(c);
            } else if (name == u"alignment" && !xfs_.empty()) {
                // The alignment is a child of the xf just added, so it goes to the last entry.
                const QStringView h = a.value(QLatin1String("horizontal"));
                if (h == u"left")
                    xfs_.back().alignment = Left;
                else if (h == u"center")
                    xfs_.back().alignment = Centred;
                else if (h == u"right")
                    xfs_.back().alignment = Right;
                else if (h == u"general")
                    xfs_.back().alignment = General;
                else if (!h.isEmpty())
                    lose(QStringLiteral("Ausrichtung %1").arg(h));
                // The remaining attributes are harmless only at their default: wrapText="0" or
                // indent="0" passes, wrapText="1" or indent="2" is a loss.
                for (const auto& attribute : a) {
                    const QStringView n = attribute.name();
                    const QStringView v = attribute.value();
                    if (n == u"horizontal" || (n == u"vertical" && v == u"bottom") ||
                        ((n == u"wrapText" || n == u"shrinkToFit" || n == u"justifyLastLine") && !truth(v)) ||
                        ((n == u"indent" || n == u"textRotation" || n == u"relativeIndent" ||
                          n == u"readingOrder") &&
                         v.toInt() == 0))
                        continue;
                    lose(QStringLiteral("Ausrichtung %1").arg(n));
                }
            } else if (name == u"protection") {
                // Cells are locked and their formulas visible by default, so only a departure from
                // that is reported.
                if (a.value(QLatin1String("locked")) == u"0" || a.value(QLatin1String("locked")) == u"false" ||
                    truth(a.value(QLatin1String("hidden"))))
                    lose(QStringLiteral("Zellschutz"));
            }
        }
    }
}

double storedWidthToCharacters(double stored)
{
    // The writer stores whole pixels of a 7-pixel digit with 5 pixels of
    // padding; this is its inverse.
    const double pixels = std::round(stored * 7);
    // A width of 8.43 is stored as 64 pixels / 7, about 9.14; times 7 and rounded this is 64
    // again, and (64 - 5) / 7 gives 8.43. Below one character the scale is 12 pixels to the
    // character, so 6 pixels are 0.5. At 12 pixels both formulas give 1.
    return pixels >= 12 ? (pixels - 5) / 7 : pixels / 12;
}

// Reads one sheet part into ws. row and column hold the current position, which serves the cells
// and rows that come without a reference. What the model lacks is reported through lose, and
// reading goes on behind it.
void Reader::readSheet(const QByteArray& xml, const QString& part, Worksheet& ws)
{
    static const QSet<QString> known = {
        QStringLiteral("worksheet"),  QStringLiteral("sheetPr"),       QStringLiteral("pageSetUpPr"),
        QStringLiteral("outlinePr"),  QStringLiteral("dimension"),     QStringLiteral("sheetViews"),
        QStringLiteral("sheetFormatPr"), QStringLiteral("cols"),       QStringLiteral("col"),
        QStringLiteral("sheetData"),  QStringLiteral("row"),           QStringLiteral("c"),
        QStringLiteral("v"),          QStringLiteral("f"),             QStringLiteral("is"),
        QStringLiteral("t"),          QStringLiteral("printOptions"),  QStringLiteral("pageMargins"),
        QStringLiteral("pageSetup"),  QStringLiteral("headerFooter"),
    };
    QXmlStreamReader x(xml);
    int row = 0, column = 0;
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = x.name();
        const auto a = x.attributes();
        // Cells come first and are read up to their end tag by the inner loop, so the outer loop
        // does not see their children.
        if (name == u"c") {
            const QStringView ref = a.value(QLatin1String("r"));
            if (!ref.isEmpty()) {
                qsizetype i = 0;
                // Splits the reference at its first character that is not a letter: "BC12" gives
                // column 2 * 26 + 3 = 55 and row 12.
                while (i < ref.size() && ref[i].isLetter())
                    ++i;
                column = columnNumber(ref.left(i).toString());
                if (i < ref.size())
                    row = ref.mid(i).toInt();
            } else {
                // A cell without a reference follows the one before it; the row element set column
                // to 0, so the first such cell lands in column 1.
                ++column;
            }
            Cell c;
            const QStringView style = a.value(QLatin1String("s"));
            if (!style.isEmpty()) {
                const std::size_t s = style.toUInt();
                // Starts from a copy of the format; value and formula are put on top. An index
                // beyond the list leaves the cell without a format.
                if (s < xfs_.size())
                    c = xfs_[s];
            }
            const QString type = a.value(QLatin1String("t")).toString();
            QString v;
            bool hasValue = false;
            while (x.readNextStartElement()) {
                if (x.name() == u"v") {
                    v = x.readElementText();
                    hasValue = true;
                } else if (x.name() == u"f") {
                    const auto fa = x.attributes();
                    // Shared and array formulas reach beyond their own cell, which the model
                    // cannot express. The text found here is still kept.
                    if (!fa.value(QLatin1String("t")).isEmpty() && fa.value(QLatin1String("t")) != u"normal")
                        lose(QStringLiteral("geteilte Formel in %1").arg(ws.name()));
                    c.formula = x.readElementText();
                } else if (x.name() == u"is") {
                    while (x.readNextStartElement()) {
                        if (x.name() == u"t") {
                            v += x.readElementText();
                        } else {
                            lose(QStringLiteral("formatierter Text in %1").arg(ws.name()));
                            x.skipCurrentElement();
                        }
                    }
                    hasValue = true;
                } else {
                    lose(QStringLiteral("%1 in einer Zelle").arg(x.name()));
                    x.skipCurrentElement();
                }
            }
            // Without a v or is element the value stays invalid, which the model reads as an empty
            // cell, though its format is kept.
            if (hasValue) {
                if (type == u"s") {
                    const int index = v.toInt();
                    // The string table marked this text as formatted; only now that a cell uses it
                    // does it become a loss. The plain text is stored all the same.
                    if (richStrings_.contains(index))
                        lose(QStringLiteral("formatierter Text in %1").arg(ws.name()));
                    // value() gives an empty text for an index outside the list. The strings were
                    // unescaped when the table was read, so this must not happen again here.
                    c.value = strings_.value(index);
                } else if (type == u"str" || type == u"inlineStr") {
                    c.value = unescape(v);
                } else if (type.isEmpty() || type == u"n") {
                    c.value = v.toDouble();
                } else {
                    lose(QStringLiteral("Zelltyp %1").arg(type));
                    // Other types, such as booleans and errors, have no counterpart in the model.
                    // Their raw text is kept for readers of the values: a true cell arrives as the
                    // text "1".
                    c.value = v;
                }
            }
            // Positions count from 1; a reference that could not be read gives 0 and the cell is
            // left out.
            if (row > 0 && column > 0)
                ws.cell(row, column) = c;
            continue;
        }
        if (!known.contains(name.toString())) {
            lose(QStringLiteral("%1 in %2").arg(name, ws.name()));
            x.skipCurrentElement();
        } else if (name == u"sheetViews") {
            x.skipCurrentElement();
        } else if (name == u"pageSetUpPr") {
            if (truth(a.value(QLatin1String("fitToPage"))))
                lose(QStringLiteral("Seitenanpassung"));
        } else if (name == u"row") {
            // A row without a number follows the previous one. The column restarts for cells that
            // have no reference.
            row = a.value(QLatin1String("r")).isEmpty() ? row + 1 : a.value(QLatin1String("r")).toInt();
            column = 0;
            if (truth(a.value(QLatin1String("hidden"))))
                lose(QStringLiteral("ausgeblendete Zeilen"));
            // The model has no place for heights, formats or outline levels of rows.
            if (truth(a.value(QLatin1String("customHeight"))) || truth(a.value(QLatin1String("customFormat"))) ||
                a.value(QLatin1String("outlineLevel")).toInt() > 0)
                lose(QStringLiteral("Zeilenformat"));
        } else if (name == u"col") {
            if (truth(a.value(QLatin1String("hidden"))))
                lose(QStringLiteral("ausgeblendete Spalten"));
            if (a.value(QLatin1String("style")).toInt() != 0 || a.value(QLatin1String("outlineLevel")).toInt() > 0)
                lose(QStringLiteral("Spaltenformat"));
            const int first = a.value(QLatin1String("min")).toInt();
            // 16384 is the last column of a sheet, XFD.
            const int last = std::min(a.value(QLatin1String("max")).toInt(), 16384);
            if (a.hasAttribute(QLatin1String("width")) && last - first < 1024)
                for (int col = first; col <= last; ++col)
                    ws.setColumnWidth(col, storedWidthToCharacters(a.value(QLatin1String("width")).toDouble()));
        } else if (name == u"printOptions") {
            for (const auto& attribute : a)
                if (truth(attribute.value()))
                    lose(QStringLiteral("Druckoptionen"));
        } else if (name == u"pageMargins") {
            PageSetup& p = ws.page;
            p.left = a.value(QLatin1String("left")).toDouble();
            p.right = a.value(QLatin1String("right")).toDouble();
            p.top = a.value(QLatin1String("top")).toDouble();
            p.bottom = a.value(QLatin1String("bottom")).toDouble();
            p.header = a.value(QLatin1String("header")).toDouble();
            p.footer = a.value(QLatin1String("footer")).toDouble();
        } else if (name == u"pageSetup") {
            PageSetup& p = ws.page;
            p.landscape = a.value(QLatin1String("orientation")) == u"landscape";
            // A missing paper size converts to 0, which is the model's value for the printer's
            // default.
            p.paper = a.value(QLatin1String("paperSize")).toInt();
            // The scale is taken only when present, since a missing one would convert to 0 and
            // replace the default of 100.
            if (a.hasAttribute(QLatin1String("scale")))
                p.scale = a.value(QLatin1String("scale")).toInt();
        } else if (name == u"headerFooter") {
            // Each child holds the text of one header or footer. Empty ones carry nothing and are
            // no loss.
            while (x.readNextStartElement())
                if (!x.readElementText().isEmpty())
                    lose(QStringLiteral("Kopf- oder Fußzeile"));
        }
    }
    // Cells read before the XML error stay in the sheet, but the workbook is no longer carriable.
    if (x.hasError())
        lose(QStringLiteral("%1: %2").arg(part, x.errorString()));
}

}  // namespace

// Runs the reader in its required order and turns its findings into the result. An early return
// leaves the state at Unreadable and this workbook's sheets untouched.
Workbook::LoadResult Workbook::load(const QString& file)
{
    LoadResult result;
    Zip zip(file);
    if (!zip.isOpen()) {
        result.reason = QStringLiteral("keine .xlsx-Arbeitsmappe");
        return result;
    }
    Reader reader(zip);
    // Lists the parts that the model covers or that may be dropped. Any other entry is a loss, for
    // instance xl/charts/chart1.xml or the relationships of a single sheet; entries ending in a
    // slash are folders and do not count.
    static const QRegularExpression carried(QStringLiteral(
        R"(^(\[Content_Types\]\.xml|_rels/\.rels|docProps/[^/]+\.xml|xl/workbook\.xml|xl/_rels/workbook\.xml\.rels|)"
        R"(xl/styles\.xml|xl/sharedStrings\.xml|xl/theme/theme\d+\.xml|xl/calcChain\.xml|xl/worksheets/sheet\d+\.xml)$)"));
    for (const QString& name : zip.names())
        if (!name.endsWith(QLatin1Char('/')) && !carried.match(name).hasMatch())
            reader.lose(QStringLiteral("Teil %1").arg(name));
    std::vector<std::pair<QString, QString>> parts;
    int active = 0;
    if (!reader.readWorkbook(*this, parts, active)) {
        result.reason = QStringLiteral("keine .xlsx-Arbeitsmappe");
        return result;
    }
    reader.readSharedStrings();
    reader.readStyles();
    // The old sheets go only after the workbook part has been read successfully. References to
    // them are invalid from here on.
    sheets_.clear();
    for (const auto& [name, part] : parts) {
        Worksheet& ws = add(name);
        const auto xml = zip.read(part);
        if (!xml) {
            // The sheet stays in the list, empty, so the positions of the others still fit the
            // active index.
            reader.lose(QStringLiteral("Teil %1").arg(part));
            continue;
        }
        reader.readSheet(*xml, part, ws);
    }
    // The stored index may lie outside the list. The inner max keeps the upper bound at 0 for a
    // workbook without sheets, because std::clamp needs bounds in order.
    active_ = std::clamp(active, 0, std::max(0, count() - 1));
    // Whole requires that no step reported anything; a single loss is enough for NotCarriable.
    result.state = reader.notCarried.isEmpty() ? Loaded::Whole : Loaded::NotCarriable;
    result.reason = reader.notCarried;
    return result;
}

}  // namespace sheet
