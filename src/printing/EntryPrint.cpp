#include "printing/EntryPrint.h"

#include "coordinates/GeoGrid.h"
#include "document/CurrentRow.h"
#include "document/EntryDatabase.h"
#include "document/MapOpening.h"
#include "document/TypCode.h"
#include "entries/EntryAttributes.h"
#include "entries/FontCode.h"
#include "entries/Palette.h"
#include "gridsquares/GridLabels.h"
#include "mainwindow/frmMDI.h"
#include "mainwindow/frmTipps.h"
#include "mapview/Map.h"
#include "mapview/RedrawState.h"
#include "mapview/ReferenceLines.h"
#include "platform/dao/Recordset.h"
#include "platform/gdi/KeptPen.h"
#include "platform/gdi/Surface.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/Strings.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/UiHost.h"
#include "printing/EntryKinds.h"
#include "printing/KindRules.h"
#include "printing/MapPrint.h"
#include "printing/PageValues.h"
#include "printing/PixelRounding.h"
#include "printing/PrintPreview.h"
#include "printing/PrintWindows.h"
#include "printing/Printer.h"
#include "printing/RotTextPrint.h"
#include "table/Tbl.h"

#include <QFontMetricsF>
#include <QPlainTextEdit>

#include <cmath>
#include <unordered_map>
#include <vector>

namespace printing {

namespace {

using namespace kinds;
using vb::CR;

// The fitted size of each row, so a row spread over several pages is
// fitted once per run.
std::unordered_map<int, float>& fittedSizes()
{
    static std::unordered_map<int, float> sizes;
    return sizes;
}

bool quickSizeSearch = true;

// A user's stop in one of the pass's questions.
struct PassAborted {};

class EntryPass {
public:
    explicit EntryPass(gdi::Surface& s) : s_(s) {}
    bool run();

private:
    void printRow(int rowKey);
    void printText(int rowKey);
    void printRotated();
    void gridRow(short typ);
    void gridLabels();
    void printCourse();
    void printFigure();
    void printPicture();
    PrintedEntry printedEntry();
    void referenceLine(double w, double h, double gap);
    void blankMargins();
    QVariant field(const char* name) { return rs().Fields(QString::fromUtf8(name)).Value(); }
    short int16(const char* name) { return short(field(name).toInt()); }
    static dao::Recordset& rs() { return doc::rsMapData; }

    gdi::Surface& s_;
    double kx_ = 1;
    double ky_ = 1;
    float textX_ = 0, textY_ = 0, textW_ = 0, textH_ = 0;
    bool secondPoint_ = false;
    int basisTyp_ = 0;
    int penWidth_ = 1;
    QString text_;
};

// The pass's report of a failure: OK goes on with the next step, Cancel
// stops the print.
bool stopsAfter(const vb::VbError& e)
{
    const int answer = printRunBox(vb::Str(static_cast<long long>(e.number())) + CR + e.description(),
                                   ui::vbOKCancel + ui::vbInformation, vb::LoadResString(10));
    return answer == ui::vbCancel;
}

bool EntryPass::run()
{
    doc::CurrentRowGuard keepCurrentRow;
    s_.setScaleMode(MM);
    const double mapPerMm =
        ::Map.loaded() ? ::Map->surface().ScaleX(100, MM, PX) / 100.0 : 96.0 / 25.4;
    kx_ = s_.ScaleX(100, MM, PX) / 100.0 / mapPerMm;
    const double mapPerMmY =
        ::Map.loaded() ? ::Map->surface().ScaleY(100, MM, PX) / 100.0 : 96.0 / 25.4;
    ky_ = s_.ScaleY(100, MM, PX) / 100.0 / mapPerMmY;
    dPageEndX = dSeiteDruckBreite + float(nRandLinks);
    dPageEndY = dSeiteDruckHoehe + float(nRandOben);
    bGridOnPrint = true;
    coordinates::clearEdgeLabelBoxes(s_);
    if (doc::bGridShow)
        Print_Gitter_Drucker();

    if (::Tbl.loaded())
        doc::rsMapData = ::Tbl->Data1->recordset();
    int rows = 0;
    rs().MoveFirst();
    while (!rs().Eof()) {
        ++rows;
        rs().MoveNext();
    }
    rs().MoveFirst();
    if (!rs().Eof() && field("ID").toString().startsWith(QLatin1Char('!')))
        rs().MoveNext();
    const int startPage = Printer.Page();
    int done = 0;
    int starsShown = 0;
    int rowKey = 0;
    try {
        while (!rs().Eof()) {
            ++rowKey;
            const short typ = int16("Typ");
            if (!doc::typHidden(typ)) {
                try {
                    // Each row finds the pen of the page and of the map
                    // window as the pass set them, whatever the last row set.
                    const gdi::KeptPen keptPage(&s_);
                    const gdi::KeptPen keptMap(::Map.loaded() && &::Map->surface() != &s_ ? &::Map->surface()
                                                                                          : nullptr);
                    printRow(rowKey);
                } catch (const vb::VbError& e) {
                    if (e.number() == vb::err::DialogCancel)
                        throw PassAborted{};
                    if (stopsAfter(e))
                        throw PassAborted{};
                }
                ++done;
                const int due = rows > 0 ? nearest(double(done) / rows * 20) : 0;
                if (due > starsShown) {
                    vb::ignoreErrors([] { ::frmPRN->Print(QStringLiteral("*"), false); });
                    starsShown = due;
                }
            }
            // The progress window repaints and its cancel is heard; a few
            // dozen rows between are enough.
            if (rowKey % 32 == 0) {
                vb::DoEvents();
                if (::frmPRN.loaded() && ::frmPRN->Abbruch)
                    throw PassAborted{};
            }
            // A sheet the printer began by itself: Qt printers never do, so
            // the page number is the only witness.
            if (Printer.Page() > startPage) {
                const ProgressAside aside;
                qint16 depth = 0;
                Show_FarbtiefeTipp(depth, doc::nMapWidth, doc::nMapHeight);
                if (depth <= 8)
                    vb::MsgBox(vb::LoadResString(414) + vb::LoadResString(11), ui::vbInformation,
                               vb::LoadResString(9));
                const int answer = vb::MsgBox(QStringLiteral("Ein Problem ist aufgetreten beim Druck") + CR +
                                                  QStringLiteral("des folgenden Karteneintrags:") + CR +
                                                  field("Eintrag").toString() + CR +
                                                  QStringLiteral("Möchten Sie den Druck fortsetzen?"),
                                              ui::vbYesNo + ui::vbInformation, vb::LoadResString(9));
                if (answer == ui::vbNo)
                    throw PassAborted{};
            }
            rs().MoveNext();
        }
    } catch (const PassAborted&) {
        printCancelled();
        return false;
    }
    if (auto failure = vb::attempt([this] { gridLabels(); })) {
        if (stopsAfter(*failure)) {
            printCancelled();
            return false;
        }
    }
    blankMargins();
    bGridOnPrint = false;
    if (doc::bGridShow)
        Print_Gitter_Drucker();
    bGridOnPrint = true;
    return true;
}

void EntryPass::printRow(int rowKey)
{
    const double perPixX = dPrintMmPerPixX;
    const double perPixY = dPrintMmPerPixY;
    textX_ = float(int16("Xmap") * perPixX - dSeiteX + nRandLinks);
    textY_ = float(int16("Ymap") * perPixY - dSeiteY + nRandOben);
    text_ = field("Eintrag").toString();
    if (::frmMDI.loaded() && ::frmMDI->NoSpace)
        text_ = text_.trimmed();
    const short typ = int16("Typ");
    // A line or area draws its course before its text (marked ones only
    // their text).
    if (typ == 4 || typ == 40)
        printCourse();
    if (text_.isEmpty())
        return;
    const short xline = int16("Xline");
    secondPoint_ = xline > 0;
    textW_ = float(xline * perPixX - dSeiteX + nRandLinks);
    textH_ = float(int16("Yline") * perPixY - dSeiteY + nRandOben);
    entries::Get_Farben();
    entries::nRgbVG = entries::arrPalette(entries::nVG);
    entries::nRgbHG = entries::arrPalette(entries::nHG);
    penWidth_ = entries::bRahmen ? std::max(1, nearest(entries::nDrawBreite * kx_ * dPrtRunFactor)) : 1;
    s_.setDrawWidth(penWidth_);
    basisTyp_ = doc::unmarkTyp(typ);
    switch (basisTyp_) {
    case 17:
        gridRow(typ);
        return;
    case 16:
        printFigure();
        return;
    case 5:
        printPicture();
        return;
    case 11: {
        PrintedEntry e = printedEntry();
        ScaleBar_Print(e);
        return;
    }
    case 9:
    case 15:
    case 18:
        return;
    case 7:
        s_.setForeColor(gdi::VbColor(entries::nRgbVG));
        s_.setFillColor(gdi::VbColor(entries::nRgbHG));
        s_.setDrawStyle(0);
        s_.Line(textX_, textY_, textW_, textH_);
        break;
    default:
        // A smoothed line's or area's label (40) is a text, as a straight
        // one's (4): among the figures it was not printed at all.
        if (basisTyp_ >= 20 && !doc::isPolyKind(basisTyp_)) {
            printFigure();
            return;
        }
        break;
    }
    printText(rowKey);
}

// The line or area of the row from its point table.
void EntryPass::printCourse()
{
    QString name = field("ID").toString();
    while (name.endsWith(u' '))
        name.chop(1);
    if (name.startsWith(u'-'))
        name.remove(0, 1);
    Poly_Print(name);
}

PrintedEntry EntryPass::printedEntry()
{
    PrintedEntry e;
    e.text = text_;
    e.x = textX_;
    e.y = textY_;
    e.w = textW_;
    e.h = textH_;
    e.basisTyp = basisTyp_;
    e.kx = kx_;
    e.ky = ky_;
    e.penWidth = &penWidth_;
    return e;
}

// A figure or grid square; one lying exactly on a limit is printed.
void EntryPass::printFigure()
{
    if (textX_ > dPageEndX || textY_ > dPageEndY)
        return;
    PrintedEntry e = printedEntry();
    Fig_Print(e);
}

void EntryPass::printPicture()
{
    PrintedEntry e = printedEntry();
    PassHooks hooks;
    hooks.stopsAfter = stopsAfter;
    hooks.referenceLine = [this](float x, float y, double w, double h) {
        textX_ = x;
        textY_ = y;
        referenceLine(w, h, s_.ScaleX(kx_, PX, MM));
    };
    if (!Picture_Print(e, hooks))
        throw PassAborted{};
}

void EntryPass::printText(int rowKey)
{
    const short groesse = int16("Größe");
    if (groesse < 1)
        return;
    if (basisTyp_ == 4 || basisTyp_ == 40)
        textW_ = 0;
    // The row's styles, not through the in-place box: that keeps the text
    // being edited, whose store reads them.
    entries::FontCode styles;
    entries::Decode_Schrift(styles);
    if (basisTyp_ == 7 && entries::strSchrift == QLatin1String("ohne"))
        return;
    s_.setFontName(entries::strSchrift);
    s_.setFontUnderline(styles.underline);
    s_.setFontItalic(styles.italic);
    s_.setFontBold(styles.bold);
    s_.setFontCharset(entries::nCharset);
    s_.setFontName(entries::strSchrift);
    if (entries::nWinkel == 0 && (textX_ > dPageEndX || textY_ > dPageEndY))
        return;
    Schrift_Anpassen(text_, groesse, rowKey);
    const bool transparent = ::Map.loaded() && ::Map->SchriftTransparent;
    double w = 0;
    double h = 0;
    for (;;) {
        s_.setForeColor(gdi::VbColor(entries::nRgbHG));
        s_.setFillColor(gdi::VbColor(entries::nRgbHG));
        s_.setFillStyle(0);
        s_.setDrawStyle(0);
        s_.setDrawMode(transparent ? 10 : 13);
        if (entries::nWinkel != 0) {
            printRotated();
            return;
        }
        w = s_.TextWidth(text_);
        h = s_.TextHeight(text_);
        if (textX_ + w < 0 || textY_ + h < 0)
            return;
        if (textY_ + h < dPageEndY)
            break;
        // Named as the map shows it: a symbol by its look-alike, not its stored character.
        const int answer = printRunBox(entries::shownEntryText(text_, field("Schrift").toString()) +
                                           vb::LoadResString(7) + vb::Str(static_cast<long long>(nSeitenNr)) +
                                           vb::LoadResString(8),
                                       ui::vbYesNoCancel + ui::vbQuestion, vb::LoadResString(9));
        if (answer == ui::vbCancel)
            throw PassAborted{};
        if (answer != ui::vbYes)
            return;
        textY_ = float(dPageEndY - h - 1);
    }
    const double innerGap = s_.ScaleX(kx_ + (entries::bRahmen ? penWidth_ : 0), PX, MM);
    s_.setDrawWidth(innerGap < 1 ? 1 : nearest(innerGap));
    const double gap = s_.ScaleX(kx_, PX, MM) * dPrtRunFactor + innerGap;
    const double right = textX_ + w + 2 * gap;
    const double bottom = textY_ + h + 2 * gap;
    // A not-xor pen in white changes no pixel: drawing nothing for it spares
    // composing the whole page as an image (its texts stay text).
    const auto drawBox = [&](std::int32_t colour, gdi::LineBox kind) {
        if (transparent && (colour & 0xFFFFFF) == 0xFFFFFF)
            return;
        s_.Line(textX_, textY_, right, bottom, gdi::VbColor(colour), kind);
    };
    if (secondPoint_) {
        referenceLine(w, h, gap);
    } else if (entries::bRahmen) {
        drawBox(entries::nRgbHG, gdi::LineBox::BF);
        // The outline only: a not-xor fill of the box a second time would
        // give back the bare map, where the map window shows the box.
        s_.setFillStyle(gdi::FillStyle::Transparent);
        // The frame as wide as the map window draws it, scaled to the page
        // (the box's own pen is the inner gap, a hairline on paper).
        s_.setDrawWidth(penWidth_);
        // The frame in its own colour, copied: only the box's ground mixes
        // with the map.
        s_.setDrawMode(13);
        drawBox(entries::nRgbRA, gdi::LineBox::B);
        s_.setDrawMode(transparent ? 10 : 13);
    } else if (!(::Map.loaded() && ::Map->SchriftPerspex)) {
        drawBox(entries::nRgbHG, gdi::LineBox::BF);
    }
    const double tx = textX_ + gap;
    const double ty = textY_ + gap;
    s_.SetBkMode(1);
    // Text output takes no raster mode (GDI's ROP2 does not apply to text).
    s_.setDrawMode(13);
    s_.setForeColor(gdi::VbColor(entries::nRgbVG));
    s_.setFontName(entries::strSchrift);
    s_.setFontCharset(entries::nCharset);
    s_.setFontName(entries::strSchrift);
    // Line breaks are CR LF: the character after each CR is skipped.
    const QStringList lines = text_.contains(CR) ? text_.split(CR) : QStringList{text_};
    const double lineHeight = nearest(s_.TextHeight(QStringLiteral("A")));
    for (int i = 0; i < lines.size(); ++i) {
        s_.setCurrentX(tx);
        s_.setCurrentY(ty + lineHeight * i);
        s_.Print(i == 0 ? lines[i] : lines[i].mid(1));
    }
}

// The row of a grid of squares: the labelling mode of the squares that
// follow; modes 2 and 3 start a new collection of their edge labels in the
// row's font on paper.
void EntryPass::gridRow(short typ)
{
    s_.setFontName(field("Schrift").toString());
    s_.setFontSize(int16("Größe"));
    if (!::Map.loaded())
        return;
    forms::Map& map = *::Map;
    map.Planqadr = nearest((typ > 0 ? 1 : typ < 0 ? -1 : 0) * int16("Ymap"));
    if (map.Planqadr == 1)
        return;
    // A new grid's squares start their rounding afresh.
    clearPixelRecord();
    if (map.Planqadr == 2 || map.Planqadr == 3)
        gridsquares::Begin_Raster_Beschriftung(s_.FontName(), nearest(s_.FontSize() * dPrtRunFactor));
    gridsquares::nGridTextColor = entries::arrPalette(int16("VG"));
}

// The collected grid-square labels along the page's edges.
void EntryPass::gridLabels()
{
    if (!::Map.loaded() || (::Map->Planqadr != 2 && ::Map->Planqadr != 3))
        return;
    s_.setScaleMode(MM);
    // Along the page's map area, inside its margins.
    gridsquares::Draw_Raster_Beschriftung(s_, float(1.0 / dPrintMmPerPixX),
                                          gridLabelSides(::Map->Seitenzahl, dPrtMinX, dPrtMinY, nSeitenNr),
                                          QPointF(nRandLinks, nRandOben));
}

// A turned text draws its own box and reference line.
void EntryPass::printRotated()
{
    RotTextEntry e;
    e.text = text_;
    e.x = textX_;
    e.y = textY_;
    e.footX = textW_;
    e.footY = textH_;
    e.penWidth = &penWidth_;
    e.vg = entries::nRgbVG;
    e.hg = entries::nRgbHG;
    e.ra = entries::nRgbRA;
    e.rahmen = entries::bRahmen;
    e.drawBreite = ::Map.loaded() ? ::Map->DrawBreite : 1;
    e.transparent = ::Map.loaded() && ::Map->SchriftTransparent;
    e.xline = int16("Xline");
    e.yline = int16("Yline");
    e.xmap = int16("Xmap");
    e.ymap = int16("Ymap");
    e.id = field("ID").toString();
    e.typ = int16("Typ");
    e.hgIndex = int16("HG");
    e.schrift = field("Schrift").toString();
    e.groesse = int16("Größe");
    s_.setCurrentX(textX_);
    s_.setCurrentY(textY_);
    RotText_Print(s_, entries::nWinkel, e);
    s_.setScaleMode(MM);
}

void EntryPass::referenceLine(double w, double h, double gap)
{
    if (basisTyp_ == 4 || basisTyp_ == 7 || basisTyp_ == 40)
        return;
    if (textW_ <= nRandLinks)
        return;
    const bool transparent = ::Map.loaded() && ::Map->SchriftTransparent;
    s_.setDrawMode(transparent ? 10 : 13);
    s_.setFillStyle(1);
    int boxLeft = nearest(s_.ScaleX(textX_, MM, PX));
    int boxTop = nearest(s_.ScaleY(textY_, MM, PX));
    int footX = nearest(s_.ScaleX(textW_, MM, PX));
    int footY = nearest(s_.ScaleY(textH_, MM, PX));
    int boxWidth = nearest(s_.ScaleX(w, MM, PX));
    int boxHeight = nearest(s_.ScaleY(h, MM, PX));
    // The print's own box margin; the map window's stays as it is.
    const int keptLineCount = mapview::nLineCount;
    mapview::nLineCount = nearest(s_.ScaleX(gap, MM, PX));
    forms::Map& map = *::Map;
    map.RfRadius = nearest(map.RfIcpt * dPrtRunFactor * kx_);
    s_.setScaleMode(PX);
    s_.setDrawWidth(map.DrawBreite >= 2 ? map.DrawBreite : 1);
    mapview::ReferenceRow row;
    row.typ = int16("Typ");
    row.groesse = int16("Größe");
    row.id = field("ID").toString();
    const std::optional<vb::VbError> failure = vb::attempt([&] {
        mapview::Draw_Bezugslinie(QStringLiteral("Printer"), footX, footY, boxLeft, boxTop, boxWidth, boxHeight,
                                  row);
    });
    mapview::nLineCount = keptLineCount;
    s_.setScaleMode(MM);
    if (failure)
        throw *failure;
}

void EntryPass::blankMargins()
{
    if (::Map.loaded())
        ::Map->surface().setScaleMode(PX);
    const gdi::VbColor white(0xFFFFFF);
    s_.setForeColor(white);
    s_.setFillColor(white);
    s_.setFillStyle(0);
    s_.setDrawMode(13);
    s_.setDrawStyle(0);
    s_.setDrawWidth(2);
    // The margins are millimetres: a renderer before may have left the
    // printer in dots, where the boxes covered a sliver of the margin.
    s_.setScaleMode(MM);
    const double sw = s_.ScaleWidth();
    const double sh = s_.ScaleHeight();
    auto box = [&](double x, double y, double w, double h) {
        s_.Line(x, y, x + w, y + h, white, gdi::LineBox::BF);
    };
    // The left and upper boxes start 1 mm outside the printable area and
    // reach the map area's edge: a box of the margin's own size stopped
    // 1 mm short of it, and entries crossing those edges printed there.
    if (nRandLinks > 0)
        box(-1, -1, nRandLinks + 1, sh + 2);
    if (nRandRechts > 0)
        box(sw - nRandRechts, -1, nRandRechts + 1, sh + 2);
    if (nRandOben > 0)
        box(-1, -1, sw + 2, nRandOben + 1);
    if (nRandUnten > 0)
        box(-1, sh - nRandUnten, sw + 2, nRandUnten + 1);
}

}  // namespace

bool Eintraege_Drucken()
{
    gdi::Surface& s = Printer.surface();
    return EntryPass(s).run();
}

int gridLabelSides(int pages, double minX, double minY, int page)
{
    int sides = 0;
    if (pages > 1) {
        if (minY == 0)
            sides = 1;
        if (minX == 0)
            sides = 2;
        if (minX == 0 && minY == 0)
            sides = 3;
        if (page == 1)
            sides = 3;
    }
    return sides;
}

void resetFittedSizes()
{
    fittedSizes().clear();
}

void fitFontSize(const FontFitDevice& d, float start, float scr)
{
    d.setSize(start);
    float prt = d.share();
    float prevPrt = 0;
    float prevFS = d.size();
    constexpr int kMaxPasses = 200;
    if (prt < scr) {
        float fs = d.size();
        for (int pass = 0; pass < kMaxPasses; ++pass) {
            prt = d.share();
            if (prt >= scr)
                break;
            prevFS = d.size();
            for (int k = 1; k <= 100; ++k) {
                fs += float(k) / 10.0f;
                if (fs > prevFS) {
                    d.setSize(fs);
                    break;
                }
            }
            prevPrt = prt;
        }
    } else if (prt > scr) {
        for (int pass = 0; pass < kMaxPasses; ++pass) {
            prt = d.share();
            if (prt <= scr)
                break;
            prevFS = d.size();
            for (int k = 1; k <= 100; ++k) {
                d.setSize(d.size() - float(k) / 10.0f);
                if (d.size() < prevFS)
                    break;
            }
            prevPrt = prt;
        }
    }
    if (std::fabs(prt - scr) > std::fabs(prevPrt - scr))
        d.setSize(prevFS);
}

void setQuickSizeSearch(bool on)
{
    quickSizeSearch = on;
}

double printedFontFactor()
{
    return doc::dSchriftFaktor < 0.2 ? 1.0 : std::min(doc::dSchriftFaktor, 3.0);
}

void Schrift_Anpassen(const QString& text, int groesse, int rowKey)
{
    gdi::Surface& s = Printer.surface();
    // The font factor of the page set-up enlarges the texts as the preview
    // shows them.
    const double fontFactor = printedFontFactor();
    const float start = float(groesse * fontFactor) * dPrtRunFactor;
    auto& sizes = fittedSizes();
    if (rowKey >= 0) {
        if (auto it = sizes.find(rowKey); it != sizes.end()) {
            s.setFontSize(it->second);
            return;
        }
    }
    // The screen's share, measured on a 96-dpi surface as the map window shows it.
    static gdi::Surface screen(QSize(1, 1), 96.0, 96.0);
    try {
        if (doc::nMapWidth <= 0 || !(doc::dMapWidthMM > 0))
            throw vb::makeError(11);
        screen.setScaleMode(PX);
        screen.setFontName(s.FontName());
        screen.setFontSize(groesse * fontFactor);
        const float mmW = doc::dMapWidthMM * dPrtRunFactor;
        const float scr = float(screen.MeasureTextWidth(text)) / float(doc::nMapWidth);
        FontFitDevice device{[&] { return float(s.FontSize()); }, [&](float v) { s.setFontSize(v); }, [&] {
                                 const double w = quickSizeSearch ? s.MeasureTextWidthQuick(text)
                                                                  : s.MeasureTextWidth(text);
                                 return float(w) / mmW;
                             }};
        fitFontSize(device, start, scr);
    } catch (const vb::VbError&) {
        s.setFontSize(start);
    }
    if (rowKey >= 0)
        sizes[rowKey] = float(s.FontSize());
}

}  // namespace printing
