// The rows of the demo tables. Positions come from the example map's places,
// so the labels sit on what they name.
#include "DemoTables.h"

#include "mapview/Figures.h"
#include "platform/gdi/Region.h"
#include "platform/runtime/Cp1252.h"

#include <cmath>
#include <numbers>

namespace examples {

namespace {

// Frame codes: end-mark step 1, a width and a palette colour; negative when
// the frame is hidden.
constexpr int frame(int width, int colour) { return 1000 + width * 100 + colour; }
// With frame() as defined above this is -1100. The colour takes the last two digits, so it has to
// stay below 100, and the width digit is kept although the frame is hidden.
constexpr int kNoFrame = -frame(1, 0);

// Palette indexes of the standard palette.
enum Colour { Black = 0, Blue = 1, Green = 2, Red = 4, Brown = 6, Grey = 8, LightBlue = 9, LightCyan = 11, LightRed = 12,
              Magenta = 13, Yellow = 14, White = 15 };

// The other text and symbol helpers end here. The defaults give black on white without a visible
// frame, and a typ of 0 means no reference line.
Row text(QPoint at, const QString& s, const QString& font, int size, int vg = Black, int hg = White,
         int ra = kNoFrame, int typ = 0)
{
    // Row is filled by position, and nine of its fields are plain ints, so two swapped values
    // would still compile. The order has to follow the struct: size, the two colours, frame,
    // position, line end, typ.
    return Row{QStringLiteral("Text"), s, font, size, vg, hg, ra, at.x(), at.y(), 0, 0, typ};
}

// A name printed straight onto the map: transparent, no frame.
Row name(QPoint at, const QString& s, int size, int vg, const QString& style = {})
{
    // The style codes go between the family and the transparency mark: a style of "-B-I" gives
    // "Arial-B-I-T".
    return text(at, s, QStringLiteral("Arial") + style + QStringLiteral("-T"), size, vg);
}

// A framed white box, for titles and notes.
Row note(QPoint at, const QString& s, int size, const QString& style = {}, int ra = frame(1, Black))
{
    // Without the "-T" code the background colour is painted, so the white box covers the map
    // beneath it.
    return text(at, s, QStringLiteral("Arial") + style, size, Black, White, ra);
}

// A character of the symbol font, given by its byte.
Row symbol(QPoint at, unsigned char byte, int size, int vg, bool transparent = true, int hg = White)
{
    // The entry stores the character that the byte stands for in Windows-1252, and the font turns
    // it into a picture: 0x28 is stored as "(", 0xAB as "«".
    return text(at, QString(vb::cp1252::toUnicode(byte)),
                transparent ? QStringLiteral("Wingdings-T") : QStringLiteral("Wingdings"), size, vg, hg);
}

// A text with a reference line to a foot point; typ 1 a plain line, 2 an
// arrow, 3 an angled line.
Row pointer(QPoint at, const QString& s, QPoint foot, int typ)
{
    // Built as an ordinary framed text first. The foot point is added afterwards because text()
    // leaves both line fields at 0.
    Row r = text(at, s, QStringLiteral("Arial"), 10, Black, White, frame(1, Black), typ);
    r.xline = foot.x();
    r.yline = foot.y();
    return r;
}

// A picture entry with a plain reference line (Größe 1) to a foot point,
// framed in black.
Row pictureEntry(QPoint at, const QString& path, QPoint foot)
{
    // The entry field holds the picture's path instead of a text, and the font field holds only a
    // dash. The line fields carry the foot point, as in pointer().
    return Row{QStringLiteral("Bild"), path, QStringLiteral("-"), 1, Black, White, frame(1, Black), at.x(), at.y(),
               foot.x(), foot.y(), 5};
}

// The rotation part of a font code, as the number-to-text form writes it:
// a blank before a positive angle.
QString angleCode(int degrees)
{
    // QString::number supplies the minus itself, so only angles from 0 upwards need the blank: 15
    // becomes "< 15", -48 becomes "<-48".
    return QStringLiteral("<") + (degrees >= 0 ? QStringLiteral(" ") : QString()) + QString::number(degrees);
}

// A name laid along a line of the map, reading from `from` towards `to`,
// standing just above the line at the given fraction of its length.
Row alongLine(QPointF from, QPointF to, qreal fraction, const QString& s, int size, int vg, const QString& style)
{
    // Map y grows downwards, so dy is negated to get a counter-clockwise angle. From (580, 1055)
    // to (740, 1000) dir is (160, -55), which gives about 18.97 and is rounded to 19 degrees.
    const QPointF dir = to - from;
    const qreal a = std::atan2(-dir.y(), dir.x());
    const int degrees = int(std::lround(a * 180 / std::numbers::pi));
    // Height of the text box at zoom 100 % on a 96 dpi screen, and the
    // direction from the text's top to its foot.
    const qreal height = size * 96.0 / 72.0 * 1.15;
    // At 0 degrees this is (0, 1), straight down. At 90 degrees it is (1, 0), because a text
    // reading upwards has its foot on the right.
    const QPointF down(std::sin(a), std::cos(a));
    // The entry's position is the top of the text, so the anchor goes back from the line by the
    // text height plus a gap of 3 pixels. For the line above at fraction 0.1 and size 12, the
    // height is 18.4, the point on the line (596, 1049.5) and the anchor about (589, 1029).
    const QPointF anchor = from + dir * fraction - down * (height + 3);
    // The angle code comes last, after the style and transparency codes, as in the other rotated
    // texts of these tables.
    return text(anchor.toPoint(), s, QStringLiteral("Arial") + style + QStringLiteral("-T") + angleCode(degrees),
                size, vg);
}

// The scale bar: 200 m at 1 : 5000, at the same place in every table.
Row scaleBar()
{
    // Rounded once and used twice, so that the length stored in the frame field and the distance
    // between the two x positions agree exactly. In this row the frame field is therefore a pixel
    // length and not a frame code.
    const int length = int(std::lround(2 * kPixelsPer100m));
    const QPoint at(775, 1150);
    return Row{QStringLiteral("Maßstab"), QStringLiteral("Meter"), QStringLiteral("200"), 200, LightBlue, 0,
               length, at.x(), at.y(), at.x() + length, at.y() + 10, 11};
}

// Shared by the tables whose heading is a single line. The overview builds its own two-line
// heading at the same position.
Row title(const QString& s) { return note({890, 16}, s, 14, QStringLiteral("-B"), frame(2, Black)); }

// Labels are given as offsets from the named places, so they follow when a place is moved on the
// example map. The title and the scale bar have fixed positions.
std::vector<Row> demoTest()
{
    return {
        title(QStringLiteral("Demo 1: Test")),
        name(place::forest + QPoint(-40, 170), QStringLiteral("Wald"), 14, Black, QStringLiteral("-I")),
        name(place::upperMeadow, QStringLiteral("Wiese"), 12, Green),
        name(place::pond + QPoint(-25, -10), QStringLiteral("Teich"), 14, Blue, QStringLiteral("-I")),
        name(place::streamUpper + QPoint(25, -150), QStringLiteral("Bach"), 11, Blue, QStringLiteral("-I")),
        name(place::forestPath + QPoint(105, 200), QStringLiteral("Weg"), 10, Black),
        note(place::lowerMeadow + QPoint(-60, 40), QStringLiteral("Testeintrag mit Rahmen"), 10),
        symbol(place::viewpoint + QPoint(20, -32), 0xAB, 18, LightRed),
        name(place::viewpoint + QPoint(45, -26), QStringLiteral("Aussicht"), 10, Black),
        scaleBar(),
    };
}

// Returns only the texts and symbols. demoTables() inserts the lines, areas and figures directly
// behind the first row, so the heading has to stay first.
std::vector<Row> demoOverview()
{
    // Upper left corner of the legend. Its heading and all its rows are placed from here, so the
    // legend can be moved as a whole.
    const QPoint legend(16, 1018);
    // One legend line is two rows, a symbol on an opaque background and its label. For i = 2 the
    // symbol is at (20, 1098) and the label at (46, 1101).
    auto legendRow = [&](int i, unsigned char byte, int colour, const QString& s) {
        const QPoint at = legend + QPoint(4, 28 + 26 * i);
        return std::vector<Row>{symbol(at, byte, 14, colour, false),
                                text(at + QPoint(26, 3), s, QStringLiteral("Arial"), 10)};
    };
    // The texts on the map are followed by the symbols and the legend heading. A "\r\n" inside an
    // entry starts a new line within the same box.
    std::vector<Row> rows = {
        note({890, 16}, QStringLiteral("Übersichtskarte Mühlbachtal\r\nMaßstab 1 : 5000"), 14, QStringLiteral("-B"),
             frame(2, Black)),
        name(place::forest + QPoint(-130, 190), QStringLiteral("Buchenwald"), 16, Black, QStringLiteral("-B-I")),
        name(place::hut + QPoint(-88, -12), QStringLiteral("Waldhütte"), 10, Black),
        name(place::pond + QPoint(-45, -12), QStringLiteral("Mühlteich"), 14, Blue, QStringLiteral("-I")),
        name(place::streamUpper + QPoint(25, -160), QStringLiteral("Mühlbach"), 12, Blue, QStringLiteral("-I")),
        name(place::upperMeadow + QPoint(40, 20), QStringLiteral("Obere Wiese"), 12, Green),
        name(place::lowerMeadow + QPoint(-80, 0), QStringLiteral("Untere Wiese"), 12, Green),
        name(place::farm + QPoint(30, 75), QStringLiteral("Hof Berger"), 12, Black, QStringLiteral("-B")),
        name(place::chapel + QPoint(28, -7), QStringLiteral("Kapelle"), 10, Black),
        name(place::roadWest + QPoint(-60, -23), QStringLiteral("Talstraße"), 10, Black),
        name(place::fieldWest + QPoint(110, -5), QStringLiteral("Acker"), 10, Brown, QStringLiteral("-I")),
        name(place::fieldEast + QPoint(0, -20), QStringLiteral("Acker"), 10, Brown, QStringLiteral("-I")),
        name(place::fieldNorth, QStringLiteral("Acker"), 10, Brown, QStringLiteral("-I")),
        name(place::copse + QPoint(-20, -10), QStringLiteral("Gehölz"), 10, Black, QStringLiteral("-I")),
        symbol(place::viewpoint + QPoint(20, -32), 0xAB, 18, LightRed),
        symbol(place::forestPath + QPoint(40, 335), 0x4F, 16, LightBlue),
        symbol(place::farm + QPoint(160, -30), 0x28, 16, Black),
        note(legend, QStringLiteral("Zeichenerklärung"), 10, QStringLiteral("-B")),
    };
    // Bytes and colours repeat those of the three symbols placed on the map above. A change to one
    // has to be made in both places, or the legend no longer explains what is shown.
    for (auto part : {legendRow(0, 0xAB, LightRed, QStringLiteral("Aussichtspunkt")),
                      legendRow(1, 0x4F, LightBlue, QStringLiteral("Treffpunkt")),
                      legendRow(2, 0x28, Black, QStringLiteral("Telefon"))})
        rows.insert(rows.end(), part.begin(), part.end());
    // Added after the legend, so it is the last row of the finished table as well.
    rows.push_back(scaleBar());
    return rows;
}

// A line or area entry: its label is not drawn (negative Größe), its point
// table named by its ID up to a line-end code.
Row polyRow(const QString& id, const QString& eintrag, QPoint at, int typ, int xline, int yline, int vg, int hg,
            int ra)
{
    // The position is the caller's point and the size is fixed at -1. The callers' xline and yline
    // are small settings here, not the foot point of a reference line.
    return Row{id, eintrag, QStringLiteral("Arial"), -1, vg, hg, ra, at.x(), at.y(), xline, yline, typ};
}

// The lines and areas of the overview: a smoothed brook, a dashed path, a
// framed road, an arrow to the farm, a smoothed transparent pond and a
// filled field.
void addOverviewLines(std::vector<Row>& rows, std::vector<PointTable>& tables)
{
    // These vertices are a coarse trace of the painted brook. They are separate numbers, so
    // changing the curve in the map painting does not move them, while the path and the road below
    // take some of their points from the named places.
    const std::vector<QPoint> brook{{1237, 5}, {1216, 120}, {1262, 235}, {1185, 397}, {1113, 580}};
    const std::vector<QPoint> path{place::forestPath, {480, 430}, {400, 380}, place::hut};
    const std::vector<QPoint> road{place::roadWest, {548, 940}, place::bridge, {1200, 820}, place::roadEast};
    const std::vector<QPoint> arrow{{1180, 1030}, {1290, 960}};
    const std::vector<QPoint> pond{{910, 690}, {960, 610}, {1060, 575}, {1180, 610},
                                   {1235, 680}, {1180, 750}, {1060, 785}, {950, 760}};
    const std::vector<QPoint> field{{880, 1050}, {1110, 1040}, {1130, 1150}, {870, 1160}};
    // The vertices are held by reference, so the vectors above must outlive the array. They do, as
    // all of them are locals of this function.
    struct Poly {
        const char* id;
        const char* name;
        const char* eintrag;
        const std::vector<QPoint>& vertices;
        int typ, xline, yline, vg, hg, ra;
    };
    // The second column has to equal the ID up to its line-end code, since that is how an entry
    // finds its point table. The two differ only for "Linie4 - P0011L006B004", whose table is
    // "Linie4".
    const Poly polys[] = {
        {"Linie1", "Linie1", "Mühlbach", brook, 40, 4, 1, LightBlue, White, kNoFrame},
        {"Linie2", "Linie2", "Waldweg", path, 4, 2, 2, Black, White, kNoFrame},
        {"Linie3", "Linie3", "Talstraße", road, 4, 5, 1, Yellow, White, frame(1, Black)},
        {"Linie4 - P0011L006B004", "Linie4", "Zum Hof", arrow, 4, 2, 1, LightRed, White, kNoFrame},
        {"Flaeche1", "Flaeche1", "Mühlteich", pond, 40, 2, -1, Blue, LightCyan, frame(1, Blue)},
        {"Flaeche2", "Flaeche2", "Acker", field, 4, 1, 1, Brown, Yellow, frame(1, Brown)},
    };
    // Each shape gives one row and one point table. The row is placed at the first vertex, so the
    // vertex lists must not be empty.
    for (const Poly& p : polys) {
        rows.push_back(polyRow(QString::fromUtf8(p.id), QString::fromUtf8(p.eintrag), p.vertices.front(), p.typ,
                               p.xline, p.yline, p.vg, p.hg, p.ra));
        // The vertices are copied into the table, which therefore stays valid after the local
        // vectors are gone.
        tables.push_back({QString::fromUtf8(p.name), p.vertices});
    }
}

// Sample plots of each figure kind, hatched, with the textures the map
// window stores at 100 % and frame width 2 (spacing 8, diagonals 12).
void addOverviewFigures(std::vector<Row>& rows, std::vector<PointTable>& tables)
{
    // The position is the upper left corner of the figure's bounding box, w and h are its size in
    // map pixels.
    struct Figure {
        const char* eintrag;
        QPoint at;
        int w, h, typ, pattern, vg, hg, ra;
    };
    const Figure figures[] = {
        {"Probefläche 1", place::upperMeadow + QPoint(-70, 40), 160, 90, 20, 2, Green, Yellow, frame(2, Green)},
        {"Probefläche 2", place::lowerMeadow + QPoint(40, -130), 90, 90, 21, 6, Brown, White, frame(2, Brown)},
        {"Probefläche 3", place::fieldNorth + QPoint(-90, 60), 150, 80, 22, 4, Red, White, frame(2, Red)},
        {"Probefläche 4", place::copse + QPoint(-170, -90), 70, 70, 23, 7, Blue, LightCyan, frame(2, Blue)},
    };
    // The counter makes the IDs "Figur1" to "Figur4". The same ID names the row and its point
    // table, which ties the two together.
    int n = 0;
    for (const Figure& f : figures) {
        const QString id = QStringLiteral("Figur") + QString::number(++n);
        // The fields are used differently from a text row: the font field holds the hatch pattern,
        // such as "F 2", and the line fields hold width and height instead of a foot point.
        rows.push_back(Row{id, QString::fromUtf8(f.eintrag), QStringLiteral("F ") + QString::number(f.pattern), 0,
                           f.vg, f.hg, f.ra, f.at.x(), f.at.y(), f.w, f.h, f.typ});
        const int x = f.at.x(), y = f.at.y();
        // Types 22 and 23 are hatched inside an ellipse, 20 and 21 inside a rectangle. Both
        // regions use the same bounding box.
        const gdi::Region region = f.typ >= 22 ? gdi::CreateEllipticRgn(x, y, x + f.w, y + f.h)
                                               : gdi::CreateRectRgn(x, y, x + f.w, y + f.h);
        // The first point is an extra entry far off the map and not the end of a hatch line. Its 8
        // equals the spacing passed to walkHatch below, so a change to one concerns the other.
        std::vector<QPoint> points{{-16000, 8}};
        // The walked area is one pixel larger than the figure on each side, while the region
        // passed along describes the figure itself.
        mapview::walkHatch(region, x - 1, y - 1, x + f.w + 1, y + f.h + 1, 8, 12, f.pattern,
                           [&](int a, int b, int c, int d) {
                               // Both ends of a hatch line are stored one after the other. With
                               // the extra entry in front, the pairs start at index 1 and the list
                               // has an odd length.
                               points.emplace_back(a, b);
                               points.emplace_back(c, d);
                           });
        tables.push_back({id, points});
    }
}

// Two rows are prepared before the list because they need field values that the helpers do not
// offer. The other entries invite the user to try the steps described in the box.
std::vector<Row> demoEditing()
{
    Row inactive = note({20, 1040}, QStringLiteral("Inaktiver Eintrag:\r\nlässt sich nicht anklicken"), 10,
                        QStringLiteral("-I"), frame(1, Grey));
    // Only the leading minus in the ID distinguishes the inactive entry from a normal text. The
    // grey text and frame merely make it look inactive.
    inactive.id = QStringLiteral("-Text");
    inactive.vg = Grey;
    Row hidden = note({20, 1100}, QStringLiteral("Ich war ausgeblendet."), 10, {}, frame(1, Black));
    // A typ of -1 takes the place of the usual 0 and marks the row as hidden. Its frame and
    // colours stay those of a visible note, ready for when it is shown again.
    hidden.typ = -1;
    return {
        title(QStringLiteral("Demo 3: Einträge bearbeiten")),
        note({880, 60},
             QStringLiteral("So bearbeiten Sie einen Eintrag:\r\n"
                            "1. Eintrag anklicken: er wird aktiviert.\r\n"
                            "2. Text im Textfeld ändern und\r\n"
                            "    mit Umschalt + Eingabe speichern.\r\n"
                            "3. Mit der Maus an eine neue Stelle ziehen.\r\n"
                            "4. Strg + Entf löscht den aktiven Eintrag."),
             10, {}, frame(2, LightBlue)),
        text(place::pond + QPoint(-60, -12), QStringLiteral("Klick mich an!"), QStringLiteral("Arial-B"), 12,
             LightRed, White, frame(1, LightRed)),
        text(place::lowerMeadow + QPoint(-80, 20), QStringLiteral("Zieh mich an den Teich"), QStringLiteral("Arial"),
             11, Black, Yellow, frame(1, Black)),
        text(place::upperMeadow + QPoint(-110, 80), QStringLiteral("Ändere meinen Text"), QStringLiteral("Arial"),
             11, Blue, White, frame(2, LightBlue)),
        text(place::fieldNorth + QPoint(-40, 120), QStringLiteral("Lösch mich"), QStringLiteral("Arial-B"), 11,
             White, Red),
        symbol(place::upperMeadow + QPoint(-60, 0), 0x7C, 20, Magenta),
        name(place::upperMeadow + QPoint(-28, 6), QStringLiteral("Symbole bearbeiten Sie wie Texte."), 10, Black),
        inactive,
        hidden,
        scaleBar(),
    };
}

// Fills the table from two lists, one of font samples and one of symbols, so that a further sample
// needs only a new list line and room on the map.
std::vector<Row> demoTextSymbol()
{
    struct Sample {
        const char16_t* s;
        const char16_t* font;
        int size, vg, hg, ra;
    };
    // Each text describes its own font code, colours or frame, so the two have to be changed
    // together.
    const Sample samples[] = {
        {u"Arial", u"Arial", 12, Black, White, frame(1, Black)},
        {u"Arial fett", u"Arial-B", 12, Black, White, frame(1, Black)},
        {u"Arial kursiv", u"Arial-I", 12, Black, White, frame(1, Black)},
        {u"Arial unterstrichen", u"Arial-U", 12, Black, White, frame(1, Black)},
        {u"Times New Roman", u"Times New Roman", 13, Black, White, frame(1, Black)},
        {u"Courier New", u"Courier New", 12, Black, White, frame(1, Black)},
        {u"Transparent: ohne Hintergrund", u"Arial-B-T", 12, Black, White, kNoFrame},
        {u"Breiter farbiger Rahmen", u"Arial", 12, Red, Yellow, frame(3, Red)},
        {u"Weiß auf Blau", u"Arial-B", 12, White, Blue, kNoFrame},
        {u"Rot auf Gelb", u"Arial-B", 12, LightRed, Yellow, kNoFrame},
    };
    struct Sym {
        unsigned char byte;
        int colour;
        const char16_t* label;
    };
    // The number in the label is the byte in decimal, for example 0xAB = 171 and 0x4F = 79.
    const Sym symbols[] = {
        {0xAB, LightRed, u"Stern (Zeichen 171)"},  {0x55, Black, u"Kreuz (Zeichen 85)"},
        {0x4F, LightBlue, u"Fahne (Zeichen 79)"},   {0x28, Black, u"Telefon (Zeichen 40)"},
        {0x2A, Blue, u"Brief (Zeichen 42)"},        {0x52, Red, u"Sonne (Zeichen 82)"},
        {0x54, LightBlue, u"Schneeflocke (Zeichen 84)"}, {0x51, Grey, u"Flugzeug (Zeichen 81)"},
    };

    std::vector<Row> rows = {title(QStringLiteral("Demo 4: Texte und Symbole"))};
    // The samples stand in one column 32 pixels apart; the tenth is at y = 60 + 9 * 32 = 348.
    int y = 60;
    for (const Sample& s : samples) {
        rows.push_back(text({900, y}, QString::fromUtf16(s.s), QString::fromUtf16(s.font), s.size, s.vg, s.hg, s.ra));
        y += 32;
    }
    // Size * 4 / 3 converts points to pixels at 96 dpi, so the texts end near the same height, y =
    // 700: 8 pt starts at 690, 24 pt at 668. The step grows with the size, which puts them at x =
    // 215, 269, 335 and 419.
    int x = 215;
    for (int size : {8, 12, 18, 24}) {
        rows.push_back(name({x, 700 - size * 4 / 3}, QString::number(size) + QStringLiteral(" pt"), size, Black));
        x += 30 + size * 3;
    }
    for (size_t i = 0; i < std::size(symbols); ++i) {
        const QPoint at(i < 4 ? 180 : 400, 735 + 37 * int(i % 4));
        rows.push_back(symbol(at, symbols[i].byte, 20, symbols[i].colour));
        rows.push_back(name(at + QPoint(36, 7), QString::fromUtf16(symbols[i].label), 10, Black));
    }
    rows.push_back(name({20, 1030}, QStringLiteral("Symbole sind Texte in der Schrift Wingdings."), 10, Black,
                        QStringLiteral("-I")));
    // The same star at the viewpoint as in the first two tables.
    rows.push_back(symbol(place::viewpoint + QPoint(20, -32), 0xAB, 18, LightRed));
    rows.push_back(symbol(place::upperMeadow + QPoint(200, 40), 0x7B, 16, Magenta));
    rows.push_back(scaleBar());
    return rows;
}

// The two bridge positions are found only while the map is painted, where the ways cross the
// brook. The landmarks must therefore come from a finished paintExampleMap() call.
std::vector<Row> demoAdjust(const Landmarks& landmarks)
{
    // A turned text points from the corner of its box nearest the foot.
    Row chapel = pointer(place::chapel + QPoint(-230, 60), QStringLiteral("Kapelle"), place::chapel, 1);
    // The font code becomes "Arial< 15". It is appended here because pointer() takes no style or
    // angle.
    chapel.schrift += angleCode(15);
    // The end points passed to alongLine() repeat neighbouring points of the painted brook, road
    // and paths, and have to follow when those curves change. They are ordered from left to right,
    // some against the direction of the painted curve, so that no name stands upside down.
    return {
        title(QStringLiteral("Demo 5: Texte justieren")),
        note({880, 60},
             QStringLiteral("Strg + Pfeiltaste verschiebt den aktiven\r\n"
                            "Eintrag um ein Pixel.\r\n"
                            "Drehen: im Fenster \u201ESchrift\u201C auf \u201ERotieren\u201C\r\n"
                            "klicken und einen Winkel wählen."),
             10, {}, frame(2, LightBlue)),
        alongLine({580, 1055}, {740, 1000}, 0.1, QStringLiteral("Mühlbach"), 12, Blue, QStringLiteral("-I")),
        alongLine({1190, 380}, {1260, 250}, 0.05, QStringLiteral("Mühlbach"), 12, Blue, QStringLiteral("-I")),
        alongLine({350, 932}, {700, 902}, 0.15, QStringLiteral("Talstraße"), 10, Black, {}),
        alongLine({520, 430}, {600, 520}, 0.15, QStringLiteral("Waldweg"), 10, Black, QStringLiteral("-I")),
        alongLine({900, 500}, {1050, 470}, 0.1, QStringLiteral("Teichweg"), 10, Black, QStringLiteral("-I")),
        text(place::fieldNorth + QPoint(-60, 220), QStringLiteral("45° gedreht"), QStringLiteral("Arial-B") + angleCode(45),
             12, Red, White, frame(1, Red)),
        text({1560, 520}, QStringLiteral("senkrecht"), QStringLiteral("Arial-B-T") + angleCode(90), 12),
        pointer({960, 380}, QStringLiteral("Fußgängerbrücke"), landmarks.footbridge, 1),
        pointer({690, 800}, QStringLiteral("Brücke"), landmarks.roadBridge, 2),
        pointer(place::surveyPoint + QPoint(110, -80), QStringLiteral("Vermessungspunkt"), place::surveyPoint, 3),
        chapel,
        pictureEntry({690, 680}, QString::fromUtf16(kPondPictureEntry), place::pond + QPoint(-145, 20)),
        note(place::lowerMeadow + QPoint(-120, 30),
             QStringLiteral("Mehrzeiliger Text:\r\njede Zeile beginnt\r\nam linken Rand."), 10),
        scaleBar(),
    };
}

}  // namespace

// Uses the entry fields for data about the table: the names of table and map in the text fields,
// the map's pixel size in place of a position.
Row headerRow(const QString& tableName)
{
    // For "Demo_1_Test.MDB" the second field becomes "Beispiele/Demo_1_Test.MDB".
    return Row{QStringLiteral("!Unbekannt"), QStringLiteral("Beispiele/") + tableName, QStringLiteral("Beispiele/Karte.bmp"),
               0, 0, 0, 0, kMapWidth, kMapHeight, 2, 1000, -1};
}

std::vector<DemoTable> demoTables(const Landmarks& landmarks)
{
    // Rows and point tables of the overview are collected separately, because they go into the
    // middle of the row list and not at its end.
    std::vector<Row> overviewLines;
    std::vector<PointTable> overviewTables;
    // Both calls append to the same two vectors, so the figures come after the lines and areas.
    addOverviewLines(overviewLines, overviewTables);
    addOverviewFigures(overviewLines, overviewTables);
    // Must not be empty, because the insertion below skips one row to keep the heading in front.
    std::vector<Row> overview = demoOverview();
    // Lines, areas and figures first: the texts are drawn over them.
    overview.insert(overview.begin() + 1, overviewLines.begin(), overviewLines.end());
    // Only the overview has lines, areas and figures and passes point tables. The other four leave
    // that list at its empty default.
    return {
        {QStringLiteral("Demo_1_Test.MDB"), demoTest()},
        {QStringLiteral("Demo_2_Übersicht.MDB"), overview, overviewTables},
        {QStringLiteral("Demo_3_Eintrag_bearbeiten.MDB"), demoEditing()},
        {QStringLiteral("Demo_4_Text_Symbol.MDB"), demoTextSymbol()},
        {QStringLiteral("Demo_5_Text_justieren.MDB"), demoAdjust(landmarks)},
    };
}

}  // namespace examples
