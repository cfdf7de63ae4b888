/*
 * Turns one text row of the redraw into a painted box and text on the map surface. drawTextEntry
 * gathers the row's fields and the already decoded shared variables into a TextRow, and
 * Draw_TextRow sets the font, measures, tests visibility and paints. The order is fixed: the
 * measured size depends on the font, and both the visibility tests and the box depend on the size.
 * Results go back through shared variables such as nBoxBreite and nLineCount as well as through
 * the returned step. A missing font only queues a question here, and its answer may later store
 * waiting typing and open the font window.
 */
#include "mapview/TextRender.h"

#include "document/EntryDatabase.h"
#include "entries/Activation.h"
#include "entries/EntryAttributes.h"
#include "entries/FontCode.h"
#include "entries/FontWindow.h"
#include "mapview/KindSteps.h"
#include "mapview/Map.h"
#include "mapview/RedrawQuestions.h"
#include "mapview/RedrawRow.h"
#include "mapview/RedrawState.h"
#include "mapview/ReferenceLines.h"
#include "mapview/TextEintrag.h"
#include "mapview/TextStore.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/Surface.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/UiHost.h"

#include <QHash>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace mapview {

namespace {

bool isLabelOfLineOrArea(int rowTyp)
{
    return rowTyp == 4 || rowTyp == 40;
}

// A map uses few font codes; decoding every row's anew was a share of each
// redraw. A code that fails to decode is not kept and fails again. The
// reference holds until the next call.
const entries::FontCode& decodedFontCode(const QString& schrift)
{
    // One cache for each thread, so no lock is needed.
    thread_local QHash<QString, entries::FontCode> decoded;
    if (auto it = decoded.constFind(schrift); it != decoded.constEnd())
        return *it;
    entries::FontCode code = entries::decodeFontCode(schrift);
    // Dropping everything at 4096 codes bounds the memory. It also ends the life of entries handed
    // out before, so a caller copies what it needs.
    if (decoded.size() >= 4096)
        decoded.clear();
    return *decoded.insert(schrift, std::move(code));
}

}  // namespace

float textFontSize(int groesse, float bzf)
{
    // Größe 20 at bzf 2 gives 10 points, while Größe 3 gives 12 points at every zoom. bzf is a
    // divisor and must not be 0.
    return groesse > 3 ? static_cast<float>(groesse) / bzf : 12.0f;
}

QSizeF textExtentAtZoom1(const QString& text, const QString& schrift, int groesse)
{
    const entries::FontCode code = entries::decodeFontCode(schrift);
    // A scratch surface of the map window's resolution, set up as the text
    // step of the redraw sets the map surface.
    gdi::Surface s(QSize(1, 1));
    s.setFontUnderline(code.underline);
    s.setFontItalic(code.italic);
    s.setFontBold(code.bold);
    // The order of face, character set and face again matches Draw_TextRow. Change both together,
    // or the measured extent no longer fits the drawn text.
    const QString face = gdi::fontInstalled(code.face) ? code.face : QStringLiteral("Arial");
    s.setFontName(face);
    if (s.FontCharset() != code.charset) {
        s.setFontCharset(code.charset);
        s.setFontName(face);
    }
    // The size is narrowed to 16 bits as in Draw_TextRow, so both ask for the same one. With a
    // divisor of 1, Größe 14 stays 14 points.
    s.setFontSize(textFontSize(static_cast<short>(groesse), 1.0f));
    return {s.TextWidth(text), s.TextHeight(text)};
}

void queueMissingFontQuestion(const TextRow& row, const QString& face)
{
    // The question runs after the redraw, when the row is gone, so the lambda holds its own copies
    // and no reference to the row.
    const QString id = row.id, text = row.text, bookmark = row.bookmark;
    redrawQuestions().add(RedrawQuestion{bookmark, 0, [id, text, face, bookmark] {
                                             // Tested when the question is asked, not when it is
                                             // queued, so a Cancel also silences the questions
                                             // already waiting behind it.
                                             if (strMsg == QLatin1String("No"))
                                                 return QuestionOutcome{};
                                             // strMsg serves as message and as stop mark. Every
                                             // answer but Cancel leaves the message text in it,
                                             // which does not stop the next question.
                                             strMsg = id + u'\r' + text + u'\r' + face + u'\r' +
                                                      vb::LoadResString(459) + vb::LoadResString(458);
                                             vb::nMsgAnswer = vb::MsgBox(QString(u'\r') + strMsg, ui::vbYesNoCancel,
                                                                         vb::LoadResString(110));
                                             if (vb::nMsgAnswer == ui::vbCancel) {
                                                 strMsg = QStringLiteral("No");
                                                 return QuestionOutcome{};
                                             }
                                             if (vb::nMsgAnswer != ui::vbYes)
                                                 return QuestionOutcome{};
                                             // Yes makes the text the active entry and
                                             // opens the font window to change its font;
                                             // its "Übernehmen" stores and redraws.
                                             // Typing waiting in the box is stored
                                             // into its own entry first.
                                             vb::ignoreErrors([] { Store_WaitingText(); });
                                             // Comes after the store above because boxRow falls
                                             // back to Lesezeichen: set earlier, it could send the
                                             // waiting text into this row. Activate_Rect follows
                                             // once the bookmark and the record both stand on the
                                             // row.
                                             vb::ignoreErrors([&] {
                                                 if (::Map.loaded())
                                                     ::Map->Lesezeichen = bookmark;
                                                 doc::rsMapData.setBookmark(bookmark);
                                                 entries::Activate_Rect();
                                             });
                                             if (!::Map.loaded())
                                                 return QuestionOutcome{true, false};
                                             vb::ignoreErrors([&] {
                                                 forms::frmSchrift& font = *::frmSchrift;
                                                 font.show();
                                                 font.setWindowTitle(QStringLiteral("Schrift ändern: ") + face);
                                                 font.txtMuster->setText(text);
                                                 font.cmdTake->setEnabled(true);
                                                 font.cmdTake->setStyleSheet(
                                                     QStringLiteral("background-color: rgb(255, 0, 0);"));
                                             });
                                             // With this state word a later store counts as a
                                             // change, so Text_StorePoint takes the row's own
                                             // position and not the box's corner. It has its own
                                             // guard and is therefore set even when a step of the
                                             // font window fails.
                                             vb::ignoreErrors([] { ::Map->Text2->Tag = QStringLiteral("Change"); });
                                             return QuestionOutcome{true, false};
                                         }});
}

TextStep Draw_TextRow(gdi::Surface& map, const TextRow& row, const MapZoom& zoom)
{
    // drawTextEntry fills the row from these same variables, so for its call nothing changes here;
    // any other caller gets them set to its row.
    strEintrag = row.text;
    nRowXline = row.xline;
    nRowTyp = row.rowTyp;
    nBoxX = row.boxX;
    nBoxY = row.boxY;

    const TextFont& font = row.font;
    const bool rotated = font.rotated;
    map.setFontUnderline(font.underline);
    map.setFontItalic(font.italic);
    map.setFontBold(font.bold);
    bSchriftTransparent = font.transparent;

    bFontMissing = !gdi::fontInstalled(font.face);
    // Only the drawing uses the substitute. font.face keeps the wanted name, which the question at
    // the end needs.
    const QString face = bFontMissing ? QStringLiteral("Arial") : font.face;
    map.setFontName(face);
    if (map.FontCharset() != font.charset) {
        map.setFontCharset(font.charset);
        map.setFontName(face);
    }
    map.setFontSize(textFontSize(static_cast<short>(row.groesse), zoom.bzf));

    // Measured with the font just set, so every font setting has to stand above this line.
    nBoxBreite = vb::nearestInt(map.TextWidth(row.text));
    nBoxHoehe = vb::nearestInt(map.TextHeight(row.text));
    // The text ends left of or above the window. At x -50 a width of 40 ends at -10 and is left
    // out; at x -40 it ends at 0 and goes on.
    if (nBoxX + nBoxBreite < 0 || nBoxY + nBoxHoehe < 0)
        return TextStep::NextRow;
    if (!map.PtVisible(nBoxX, nBoxY) && !map.PtVisible(nBoxX + nBoxBreite, nBoxY + nBoxHoehe))
        return TextStep::NextRow;

    // NotXorPen mixes the box with the map below it, CopyPen replaces the map. The box drawing
    // below relies on this mode being set.
    map.setDrawMode(font.transparent ? gdi::DrawMode::NotXorPen : gdi::DrawMode::CopyPen);
    map.setCurrentX(nBoxX);
    map.setCurrentY(nBoxY);

    if (rotated) {
        map.setForeColor(row.rgbVG);
        int footX = 0, footY = 0;
        // The foot goes from map to window pixels: Xline 500 with sx 100 and bzf 2 gives 200. An
        // Xline of 0 means no foot, and both values stay 0.
        if (row.xline != 0) {
            footX = vb::nearestInt((static_cast<float>(row.xline) - static_cast<float>(zoom.sx)) / zoom.bzf);
            footY = vb::nearestInt((static_cast<float>(row.yline) - static_cast<float>(zoom.sy)) / zoom.bzf);
        }
        int angle = font.angle;
        TextEintragRow r;
        r.typ = row.typ;
        r.id = row.id;
        r.bookmark = row.bookmark;
        r.xline = row.xline;
        r.hg = row.hg;
        r.rgbVG = row.rgbVG;
        r.rgbHG = row.rgbHG;
        r.rgbRA = row.rgbRA;
        r.rahmen = row.rahmen;
        r.drawBreite = row.drawBreite;
        r.schriftTransparent = font.transparent;
        Draw_TextEintrag(map, row.text, angle, footX, footY, r);
        return TextStep::NextRow;
    }

    if (row.rahmen) {
        map.setDrawWidth(row.drawBreite);
        // The distance of the text from the box's corner: a frame 2 wide puts the text 3 pixels
        // in, no frame puts it 1 pixel in.
        nLineCount = row.drawBreite + 1;
    } else {
        map.setDrawWidth(1);
        nLineCount = 1;
    }

    // A text with a foot (Xline above 0) gets its box from the reference
    // line; a line or area label with a width in Xline gets none.
    if (row.xline > 0) {
        if (!isLabelOfLineOrArea(row.rowTyp)) {
            ReferenceRow ref;
            ref.typ = row.typ;
            ref.groesse = row.groesse;
            ref.id = row.id;
            ref.bookmark = row.bookmark;
            ref.deferErrors = true;
            Draw_ReferenceLineStep(map, row.rowTyp, row.xline, row.yline, ref, zoom);
        }
    } else {
        map.setForeColor(row.rgbHG);
        // The corners are painted pixels; a pen of width w on a pixel covers
        // (w - 1) / 2 before it and w / 2 after it.
        const int grow = row.rahmen ? 2 * nLineCount : 2;
        // At least 1, so that a frame width of 0 still counts as one pixel. A width of 4 covers 1
        // pixel before the corner and 2 after it.
        const int pen = row.rahmen ? std::max(1, row.drawBreite) : 1;
        // Both corners belong to the rectangle. With x 10, a text 40 wide and a frame of 3,
        // nLineCount is 4 and grow is 8, so it runs from 9 to 59; without a frame it runs from 10
        // to 52.
        rcDrawnBox = QRect(QPoint(nBoxX - (pen - 1) / 2, nBoxY - (pen - 1) / 2),
                           QPoint(nBoxX + nBoxBreite + grow + pen / 2, nBoxY + nBoxHoehe + grow + pen / 2));
        if (row.rahmen) {
            // Twice nLineCount leaves the same margin on both sides of the text.
            const int x2 = nBoxX + nBoxBreite + 2 * nLineCount, y2 = nBoxY + nBoxHoehe + 2 * nLineCount;
            map.setForeColor(row.rgbRA);
            map.setFillColor(row.rgbHG);
            map.setFillStyle(gdi::FillStyle::Solid);
            if (font.transparent) {
                // The ground mixes with the map, the frame is copied in its
                // own colour.
                map.Line(nBoxX, nBoxY, x2, y2, row.rgbHG, gdi::LineBox::BF);
                // The ground is already mixed in, so the outline is drawn with an empty fill; a
                // solid one would cover it. The solid fill and the mixing mode are put back
                // afterwards.
                map.setDrawMode(gdi::DrawMode::CopyPen);
                map.setFillStyle(gdi::FillStyle::Transparent);
                map.Line(nBoxX, nBoxY, x2, y2, {}, gdi::LineBox::B);
                map.setFillStyle(gdi::FillStyle::Solid);
                map.setDrawMode(gdi::DrawMode::NotXorPen);
            } else {
                // One call paints ground and frame together, with the fill colour and fore colour
                // set above.
                map.Line(nBoxX, nBoxY, x2, y2, {}, gdi::LineBox::B);
            }
        } else {
            map.Line(nBoxX, nBoxY, nBoxX + nBoxBreite + 2, nBoxY + nBoxHoehe + 2, row.rgbHG, gdi::LineBox::BF);
        }
    }

    // With its font missing, such a row keeps its box but gets no text and no question here, and
    // bFontMissing is still set on return.
    if (row.rowTyp == 7) {
        nRegionShape = RegionBand;
        if (bFontMissing)
            return TextStep::RegionStep;
    }

    const int xt = nBoxX + nLineCount, yt = nBoxY + nLineCount;
    // Keeps the background of the characters from painting over the box just drawn.
    map.setFontTransparent(true);
    map.setForeColor(row.rgbVG);
    if (!row.text.contains(u'\r')) {
        map.setCurrentX(xt);
        map.setCurrentY(yt);
        map.Print(row.text);
    } else {
        // One rounded height serves all lines, so they are evenly spaced: with a height of 16 the
        // third line stands 32 below the first. The left edge is set anew for each line.
        const int h = vb::nearestInt(map.TextHeight(QStringLiteral("A")));
        const QStringList lines = textLines(row.text);
        for (int k = 0; k < lines.size(); ++k) {
            map.setCurrentX(xt);
            map.setCurrentY(yt + k * h);
            map.Print(lines[k]);
        }
    }

    if (bFontMissing) {
        bFontMissing = false;
        queueMissingFontQuestion(row, font.face);
    }
    return TextStep::RegionStep;
}

// --- the redraw's step for text rows -----------------------------------------

KindFlow drawTextEntry(RedrawRow& row)
{
    forms::Map& m = *::Map;
    const QString schrift = row.Schrift();
    // This reference ends with the next decode, so its values are copied into t. A code that
    // cannot be decoded fails here, before anything is drawn.
    const entries::FontCode& code = decodedFontCode(schrift);
    TextRow t;
    t.font.face = code.face;
    t.font.bold = code.bold;
    t.font.italic = code.italic;
    t.font.underline = code.underline;
    t.font.transparent = code.transparent;
    t.font.charset = code.charset;
    t.font.rotated = schrift.contains(u'<');
    t.font.angle = code.angle;
    // Text, type, position and colours come from shared variables, which must already hold this
    // row's values when the step is called.
    t.text = strEintrag;
    t.groesse = row.Groesse();
    t.typ = row.Typ();
    t.rowTyp = nRowTyp;
    t.xline = nRowXline;
    t.boxX = nBoxX;
    t.boxY = nBoxY;
    t.rgbVG = entries::nRgbVG;
    t.rgbHG = entries::nRgbHG;
    t.rgbRA = entries::nRgbRA;
    t.rahmen = entries::bRahmen;
    t.drawBreite = m.DrawBreite;
    // Read only where the drawing needs them, as the row's other fields.
    if (t.font.rotated) {
        // Set for rotated texts only; after any other text it keeps its earlier value.
        entries::nWinkel = code.angle;
        t.hg = row.HG();
    }
    // The foot of a reference line (rotated or not).
    if (t.xline != 0)
        t.yline = row.Yline();
    t.id = row.ID();
    t.bookmark = row.bookmark();
    const TextStep next = Draw_TextRow(m.surface(), t, MapZoom{m.Bzf, m.SX, m.SY});
    // Draw_TextRow sets the flag before its visibility tests, so a row left out as not visible
    // changes it too.
    m.SchriftTransparent = bSchriftTransparent;
    return next == TextStep::RegionStep ? KindFlow::Region : KindFlow::NextRow;
}

}  // namespace mapview
