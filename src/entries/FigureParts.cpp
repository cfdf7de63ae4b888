// The construction parts of a figure: its axes, centre and foci as rows of
// their own, the area that replaces a rotated figure, the move of a figure's
// rows to the top of the drawing order, and the removal of one axis.
#include "entries/FigureWindows.h"

#include "document/EntryDatabase.h"
#include "document/TypCode.h"
#include "entries/FieldValues.h"
#include "entries/LinesAreas.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Handles.h"
#include "mapview/Map.h"
#include "platform/gdi/Surface.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Strings.h"
#include "platform/ui/UiHost.h"

#include <QCheckBox>
#include <QLabel>

#include <cmath>

namespace entries::detail {
// Writes the extra rows that belong to a figure in the entry table and keeps them together with
// it. DrawFigNeu reads the figure's row at strFigBookmark, needs Calc_Drehwinkel to succeed, then
// runs the steps chosen by the check boxes: a turned figure goes through convertToArea, while
// axes, centre and foci go through writePart. The drawing methods hand their results on in shared
// fields (dFigX to dFigHoehe, strTeilText, entries::arrPunkte), so each must run before its row is
// written. If a row was added, AddRowsX moves the whole group to the end of the table.
// Delete_FigurTeil takes one axis out again and lowers the count kept after "<" in the figure's
// ID.
void (*figureRowsHook)() = nullptr;
}

namespace {

using doc::rs;

using entries::detail::wx;
using entries::detail::wy;

// The figure ID a figure row names itself with: without a leading "-",
// cut before "<", trimmed.
QString bareFigureId(const QString& id)
{
    // AddRowsX compares IDs in this form, so a row "-F3<2" and the plain ID "F3" count as the same
    // figure.
    QString s = entries::figureIdOf(id);
    if (s.startsWith(u'-'))
        s.remove(0, 1);
    return vb::Trim(s);
}

}  // namespace

namespace forms {

// --- the axes and the foci ------------------------------------------------------

// The end points of the long (major) or short axis into dFigX .. dFigHoehe.
// Equal half axes are taken as a wide figure: the long axis along the width.
void frmEigenschaften::computeAxis(bool major)
{
    const double a = dHalbA, b = dHalbB, cx = dMitteX, cy = dMitteY, c = dCosW, s = dSinW;
    // True when the wanted axis runs along the width. With half axes 30 and 50 the long axis gives
    // false and takes the height direction, and the short one gives true and takes the width.
    const bool alongWidth = (dHalbA >= dHalbB) == major;
    if (alongWidth) {
        // Here dFigBreite and dFigHoehe hold the second end point, not a width and height. Centre
        // (100,100), half axis 50 and no rotation give (50,100) to (150,100); the sine terms have
        // opposite signs because y grows downwards.
        dFigX = float(cx - a * c);
        dFigY = float(cy + a * s);
        dFigBreite = float(cx + a * c);
        dFigHoehe = float(cy - a * s);
    } else {
        // The direction (s, c) is perpendicular to (c, -s) used above, so the two axes stay at
        // right angles whatever the rotation.
        dFigX = float(cx - b * s);
        dFigY = float(cy - b * c);
        dFigBreite = float(cx + b * s);
        dFigHoehe = float(cy + b * c);
    }
    gdi::Surface& g = ::Map->surface();
    g.setDrawMode(13);
    g.Line(wx(dFigX), wy(dFigY), wx(dFigBreite), wy(dFigHoehe));
    // DrawFigNeu stores this text as the row's Eintrag. writePart finds an existing axis by the
    // exact text and Delete_FigurTeil searches it for the axis word, so changed wording would
    // leave rows already stored unfound.
    strTeilText = strFigId + (major ? QStringLiteral(" - Längsachse") : QStringLiteral(" - Querachse"));
    // The caption starts at the left end of the axis. When both ends have the same x, the second
    // end point is taken.
    if (dFigX < dFigBreite) {
        g.setCurrentX(wx(dFigX));
        g.setCurrentY(wy(dFigY));
    } else {
        g.setCurrentX(wx(dFigBreite));
        g.setCurrentY(wy(dFigHoehe));
    }
    // The box governs only the printed caption; strTeilText is set in either case because the row
    // needs it.
    if (value(ckAchsenText) > 0)
        g.Print(strTeilText);
    ::Map->update();
}

bool frmEigenschaften::Draw_Querachse()
{
    // The result is constant. An error in the drawing leaves as an exception, which the guarded
    // step in DrawFigNeu absorbs before any row is written.
    computeAxis(false);
    return true;
}

bool frmEigenschaften::Draw_Laengsachse()
{
    computeAxis(true);
    return true;
}

// The focal distance is kept as it was specified, from the sum of the
// squared half axes (not their difference); equal half axes are a wide figure.
bool frmEigenschaften::Draw_Brennpunkte()
{
    // Slots 1 and 2 take F1 and F2 so that the index matches the label; slot 0 stays unused.
    // DrawFigNeu reads both points from here after the call.
    entries::arrPunkte.assign(3, QPoint());
    const double a = dHalbA, b = dHalbB, cx = dMitteX, cy = dMitteY, co = dCosW, si = dSinW;
    dFokusAbstand = float(std::sqrt((a / 2) * (a / 2) + (b / 2) * (b / 2)));
    const double c = dFokusAbstand;
    const bool wide = dHalbA >= dHalbB;
    gdi::Surface& g = ::Map->surface();
    for (int i = 1; i <= 2; ++i) {
        // Each focus is guarded on its own, so an error at F1 does not keep F2 from being computed
        // and drawn.
        vb::ignoreErrors([&] {
            // F1 takes the negative side: with a positive cosine it lies left of the centre on a
            // wide figure and above it on a tall one. F2 mirrors it.
            const double sign = i == 1 ? -1 : 1;
            if (wide) {
                dFokusX = float(cx + sign * c * co);
                dFokusY = float(cy - sign * c * si);
            } else {
                dFokusX = float(cx + sign * c * si);
                dFokusY = float(cy + sign * c * co);
            }
            strTeilText = i == 1 ? QStringLiteral("F1") : QStringLiteral("F2");
            // The stored point is rounded to whole map pixels for the row, while the mark on the
            // surface uses the unrounded position.
            entries::arrPunkte[size_t(i)] = QPoint(vb::CLng(dFokusX), vb::CLng(dFokusY));
            const double x = wx(dFokusX), y = wy(dFokusY);
            g.setDrawMode(10);
            g.PSet(x, y);
            g.setDrawMode(13);
            g.Circle(x, y, 5);
            // This box affects only the text beside the mark; DrawFigNeu writes the F1 and F2 rows
            // whether or not it is ticked.
            if (value(ckText) != 0) {
                g.setCurrentX(x + 10);
                g.setCurrentY(y - 10);
                g.Print(strTeilText);
            }
        });
    }
    ::Map->update();
    return true;
}

// --- writing the parts ---------------------------------------------------------

// Writes one part row, found again from the figure's row on or appended.
// Returns whether a row was added. The table returns to the figure's row.
bool frmEigenschaften::writePart(const QString& figId, const QString& label, bool axis, float x1, float y1, float x2,
                                 float y2)
{
    // For an axis the four numbers are its two end points. For a text only x1 and y1 count, which
    // is why the foci can pass zeros for the rest.
    dao::Recordset& r = rs();
    // The search runs forwards from here, so a part standing before the figure's row is not found.
    // New parts are appended at the end and therefore stay within reach.
    r.setBookmark(strFigBookmark);
    const QString textId = QStringLiteral("Text > ") + figId;
    bool found = false;
    for (; !r.Eof(); r.MoveNext()) {
        const int typ = r.Fields("Typ").Value().toInt();
        const QString e = r.Fields("Eintrag").Value().toString();
        // An axis label already contains the figure ID, so type and label identify it. "M", "F1"
        // and "F2" are the same for every figure, so those texts must match by ID as well.
        if (axis ? typ == 7 && e == label
                 : r.Fields("ID").Value().toString() == textId && doc::isShownText(typ) && e == label) {
            found = true;
            break;
        }
    }
    const bool labelled = value(ckAchsenText) > 0;
    try {
        if (found)
            r.Edit();
        else
            r.AddNew();
        if (axis) {
            r.Fields("ID").setValue(QStringLiteral("Achse>") + figId);
            r.Fields("Eintrag").setValue(label);
            // Without captions the font entry becomes "ohne" and the size is left untouched, so a
            // row found again keeps its earlier size.
            r.Fields("Schrift").setValue(labelled ? QStringLiteral("Arial-T") : QStringLiteral("ohne"));
            if (labelled)
                r.Fields("Größe").setValue(10);
            r.Fields("VG").setValue(0);
            r.Fields("HG").setValue(12);
            r.Fields("RA").setValue(-100);
            r.Fields("Xmap").setValue(vb::CInt(x1));
            r.Fields("Ymap").setValue(vb::CInt(y1));
            r.Fields("Xline").setValue(vb::CInt(x2));
            r.Fields("Yline").setValue(vb::CInt(y2));
            r.Fields("Typ").setValue(7);
        } else {
            // The text sits 5 pixels right of and below the point it names, while Xline and Yline
            // keep the point itself: a centre at (200,150) gives Xmap 205, Ymap 155, Xline 200 and
            // Yline 150.
            const int px = vb::CInt(x1), py = vb::CInt(y1);
            r.Fields("ID").setValue(textId);
            r.Fields("Eintrag").setValue(label);
            r.Fields("Schrift").setValue(QStringLiteral("Arial-T"));
            r.Fields("Größe").setValue(8);
            r.Fields("VG").setValue(0);
            r.Fields("HG").setValue(14);
            r.Fields("RA").setValue(100);
            r.Fields("Xmap").setValue(px + 5);
            r.Fields("Ymap").setValue(py + 5);
            r.Fields("Xline").setValue(px);
            r.Fields("Yline").setValue(py);
            r.Fields("Typ").setValue(0);
        }
        r.Update();
    } catch (...) {
        // The open edit is dropped before the table moves back to the figure's row. The error is
        // then thrown on, so the caller does not count this part as added.
        vb::ignoreErrors([&] {
            if (r.EditMode() != 0)
                r.CancelUpdate();
        });
        vb::ignoreErrors([&] { r.setBookmark(strFigBookmark); });
        throw;
    }
    entries::setTableDirty();
    r.setBookmark(strFigBookmark);
    // A part that was only refreshed returns false, so it alone does not make DrawFigNeu move the
    // figure's rows.
    return !found;
}

// A rotated rectangle, square or ellipse becomes an area along its rotated
// outline (map pixels), in the figure's colours and fill; the figure is
// hidden. A circle has no outline to turn. Returns whether an area was made.
bool frmEigenschaften::convertToArea(const QString& figId, const QString& figEintrag, const QVariantList& colours,
                                     int fill, bool& added)
{
    forms::frmMDI& mdi = *::frmMDI;
    const int kind = entries::figureBaseType(nFigTyp);
    // This leaves before PolyDraw is touched, so an unsuitable kind does not disturb the drawing
    // state.
    if (kind < 20 || kind > 22)
        return false;
    // Errors in the single steps are absorbed so that control still reaches the reset of PolyDraw
    // and PolyNew at the end.
    const auto go = [](const std::function<void()>& fn) { return vb::ignoreErrors(fn); };
    mdi.PolyDraw = 2;
    go([&] {
        if (kind == 22)
            Draw_EllipseGedreht(dMitteX, dMitteY, dHalbA, dHalbB);
        else
            Draw_RechteckGedreht(dMitteX, dMitteY, dHalbA, dHalbB);
    });
    // Poly_Neu names the new area in strNeueTabelle and makes it current;
    // without it no point may go to whatever row is current.
    entries::strNeueTabelle.clear();
    go([] { entries::Poly_Neu(); });
    // The bookmark is taken only if the current row carries the name just issued. An empty one
    // means there is no new area, and everything up to the reset is skipped.
    QString area;
    go([&] {
        if (!entries::strNeueTabelle.isEmpty() && rs().Fields("ID").Value().toString() == entries::strNeueTabelle)
            area = rs().Bookmark();
    });
    bool made = false;
    if (!area.isEmpty()) {
        go([] { entries::Poly_Verschieben(2); });
        go([] {
            int x = 0, y = 0;
            entries::Poly_Eingabe(1, x, y);
        });
        // Only a finished area (the drawing state ended and the row still
        // the new area) takes the figure's look; a failed finish writes nothing.
        go([&] {
            if (mdi.PolyDraw != -1)
                return;
            dao::Recordset& r = rs();
            r.setBookmark(area);
            if (r.Fields("ID").Value().toString() != entries::strNeueTabelle)
                return;
            r.Edit();
            // The area's ID ends with the figure ID, so AddRowsX picks it up as part of the group:
            // "P7" made from figure "F3" becomes "P7-F3".
            r.Fields("ID").setValue(entries::strNeueTabelle + QStringLiteral("-") + figId);
            r.Fields("Eintrag").setValue(figId + QStringLiteral("-") + figEintrag);
            r.Fields("VG").setValue(colours.value(0));
            r.Fields("HG").setValue(colours.value(1));
            r.Fields("RA").setValue(colours.value(2));
            r.Fields("Yline").setValue(fill);
            r.Update();
            entries::setTableDirty();
            // Set straight after the update, so an error in the redraw below no longer counts as a
            // failed conversion and the figure still gets hidden.
            made = true;
            // The finish hatched the area by the template; its own fill
            // needs its texture computed again.
            r.setBookmark(area);
            entries::Draw_Poly(false, 3);
        });
        // The figure is hidden only once its replacement has been stored; otherwise it stays
        // visible and unchanged.
        if (made) {
            go([&] {
                dao::Recordset& r = rs();
                r.setBookmark(strFigBookmark);
                const int typ = r.Fields("Typ").Value().toInt();
                // A figure already hidden is left alone, so hideTyp is not applied to it twice.
                if (!doc::typHidden(typ) && entries::figureBaseType(typ) != 0) {
                    r.Edit();
                    r.Fields("Typ").setValue(doc::hideTyp(typ));
                    r.Update();
                    entries::setTableDirty();
                }
                lblInfo->setText(
                    QStringLiteral(" Die ursprüngliche Figur wurde ausgeblendet und in eine entsprechende Fläche "
                                   "(Polygon) kopiert.") +
                    QChar(10) +
                    QStringLiteral(" Mit 'Objekt - Sichtbar' können Sie die Originalfigur wieder sichtbar machen,") +
                    QChar(10) +
                    QStringLiteral(" oder mit 'Einträge - Rückgängig' die gesamten Umwandlung annullieren. "));
            });
            added = true;
        }
    }
    // Reached with or without an area, so the drawing state set at the start does not outlast the
    // conversion.
    mdi.PolyDraw = -1;
    mdi.PolyNew = false;
    return made;
}

void frmEigenschaften::DrawFigNeu()
{
    if (!::Map.loaded())
        return;
    const auto go = [](const std::function<void()>& fn) { return vb::ignoreErrors(fn); };
    QString figEintrag;
    // These defaults stand in when the figure's row cannot be read completely.
    QVariantList colours{0, 0, 0};
    int fill = 0;
    Tag.clear();
    go([&] {
        dao::Recordset& r = rs();
        r.setBookmark(strFigBookmark);
        strFigId = entries::figureIdOf(r.Fields("ID").Value().toString());
        figEintrag = r.Fields("Eintrag").Value().toString();
        colours = {r.Fields("VG").Value(), r.Fields("HG").Value(), r.Fields("RA").Value()};
        const QString schrift = r.Fields("Schrift").Value().toString();
        // The fill is the last character of the font entry, negated: an ending in "3" gives -3,
        // and an empty entry or one ending in a letter gives 0.
        fill = -int(vb::Val(schrift.right(1)));
    });
    go([] {
        gdi::Surface& g = ::Map->surface();
        g.setFontName(QStringLiteral("Arial"));
        g.setFontSize(8);
        g.setDrawMode(10);
        g.setForeColor(0);
    });
    if (!Calc_Drehwinkel())
        return;
    bool added = false;
    const QString figId = strFigId;
    // A zero sine means the sides lie along the map's own directions, so the figure's row can go
    // on showing it and no area is needed.
    if (dSinW != 0)
        go([&] { convertToArea(figId, figEintrag, colours, fill, added); });
    if (value(ckQuerachse) == 1)
        go([&] {
            // The drawing call fills the end points and strTeilText, which are read afterwards as
            // arguments; the && guarantees that order.
            if (Draw_Querachse() && writePart(figId, strTeilText, true, dFigX, dFigY, dFigBreite, dFigHoehe))
                added = true;
        });
    if (value(ckLaengsachse) == 1)
        go([&] {
            if (Draw_Laengsachse() && writePart(figId, strTeilText, true, dFigX, dFigY, dFigBreite, dFigHoehe))
                added = true;
        });
    if (value(ckMittelpunkt) == 1)
        go([&] {
            // The centre gets a text row only; unlike the foci, no mark is drawn for it here.
            strTeilText = QStringLiteral("M");
            const float x = float(vb::CLng(dMitteX)), y = float(vb::CLng(dMitteY));
            if (writePart(figId, strTeilText, false, x, y, x, y))
                added = true;
        });
    if (value(ckFokus) == 1)
        go([&] {
            if (!Draw_Brennpunkte())
                return;
            // Both rows share one guarded step, so an error while writing F1 also leaves out F2.
            const QPoint f1 = entries::arrPunkte.at(1), f2 = entries::arrPunkte.at(2);
            if (writePart(figId, QStringLiteral("F1"), false, float(f1.x()), float(f1.y()), 0, 0))
                added = true;
            if (writePart(figId, QStringLiteral("F2"), false, float(f2.x()), float(f2.y()), 0, 0))
                added = true;
        });
    go([] { mapview::Show_Handles(0); });
    // strFigId is passed by reference and may come back with the part count appended.
    if (added)
        go([this] { AddRowsX(strFigId); });
}

// --- moving the figure's rows on top -----------------------------------------

// The rows whose ID ends or begins with the figure ID, taken literally, move
// to the end of the table with every field, in one transaction: a failure
// leaves them where they were. Only the figure's own row gets the count.
void frmEigenschaften::AddRowsX(QString& sFigId)
{
    dao::Recordset& r = rs();
    // The scan only collects bookmarks and values. Deleting starts once it is complete, so the
    // walk through the table is not disturbed.
    std::vector<QString> marks;
    std::vector<QVariantList> rows;
    for (r.MoveFirst(); !r.Eof(); r.MoveNext()) {
        const QString id = r.Fields("ID").Value().toString();
        // For figure "F3" the row "F3<2" matches by its beginning, and "Achse>F3", "Text > F3" and
        // "P7-F3" match by their ends.
        if (!id.endsWith(sFigId) && !id.startsWith(sFigId))
            continue;
        marks.push_back(r.Bookmark());
        QVariantList values;
        const int n = r.FieldCount();
        for (int i = 0; i < n; ++i)
            values.append(r.Fields(i).Value());
        rows.push_back(values);
    }
    const int n = int(rows.size());
    if (n >= 1) {
        dao::Database& db = doc::dbMap;
        db.BeginTrans();
        try {
            for (const QString& mark : marks) {
                r.setBookmark(mark);
                r.Delete();
            }
            // If set, the hook runs while the rows are deleted and not yet written back; an
            // exception from it takes the rollback path.
            if (entries::detail::figureRowsHook)
                entries::detail::figureRowsHook();
            // The rows return in the order they were read, so a figure standing before its parts
            // still does, as the forward search in writePart requires.
            for (const QVariantList& values : rows) {
                r.AddNew();
                for (int i = 0; i < values.size(); ++i)
                    r.Fields(i).setValue(values.at(i));
                r.Update();
            }
            db.CommitTrans();
        } catch (...) {
            // A pending AddNew is cancelled before the rollback. The return then skips the count,
            // so sFigId keeps its value.
            vb::ignoreErrors([&] {
                if (r.EditMode() != 0)
                    r.CancelUpdate();
            });
            vb::ignoreErrors([&] { db.Rollback(); });
            vb::ignoreErrors([&] { r.MoveLast(); });
            return;
        }
        entries::setTableDirty();
        r.MoveLast();
    }
    // The count is renewed only when more rows were found than nTeile holds.
    if (n > nTeile) {
        const QString bare = bareFigureId(sFigId);
        // The search goes backwards because the moved rows now stand at the end; the first figure
        // row with the same bare ID is taken.
        for (r.MoveLast(); !r.Bof(); r.MovePrevious()) {
            const QVariant typValue = r.Fields("Typ").Value();
            if (typValue.isNull() || entries::figureBaseType(typValue.toInt()) == 0)
                continue;
            const QString id = r.Fields("ID").Value().toString();
            if (bareFigureId(id) != bare)
                continue;
            // A leading "-" on the row's ID must survive, since bareFigureId has removed it from
            // the text being rebuilt.
            const QString prefix = vb::Trim(id).startsWith(u'-') ? QStringLiteral("-") : QString();
            // The figure itself is not counted: five rows found give a count of 4 after "<".
            sFigId = prefix + bare + QStringLiteral("<") + vb::Str(static_cast<long long>(n - 1));
            r.Edit();
            r.Fields("ID").setValue(sFigId);
            r.Update();
            entries::setTableDirty();
            break;
        }
    }
    r.MoveLast();
}

// --- removing an axis ------------------------------------------------------------

bool frmEigenschaften::Delete_FigurTeil(const QString& sCode)
{
    // Any code other than "La" means the short axis.
    const bool longAxis = sCode == QLatin1String("La");
    const QString description = longAxis ? QStringLiteral("die Längsachse") : QStringLiteral("die Querachse");
    const QString label = longAxis ? QStringLiteral("Längsachse") : QStringLiteral("Querachse");
    const QString title = label + QStringLiteral(" löschen");
    dao::Recordset& r = rs();
    const auto go = [](const std::function<void()>& fn) { return vb::ignoreErrors(fn); };
    QString startId;
    go([&] {
        // The caller must have the figure's row current and strFigId already set; the search
        // starts at this row and the count is corrected on it.
        strFigBookmark = r.Bookmark();
        startId = r.Fields("ID").Value().toString();
    });
    bool found = false;
    go([&] {
        for (; !r.Eof(); r.MoveNext()) {
            if (r.Fields("Typ").Value().toInt() == 7 &&
                r.Fields("ID").Value().toString() == QStringLiteral("Achse>") + strFigId &&
                r.Fields("Eintrag").Value().toString().contains(label)) {
                found = true;
                break;
            }
        }
    });
    bool deleted = false;
    if (found) {
        // Any answer but Yes leaves the axis in place and the count unchanged.
        go([&] {
            const QChar cr(13);
            if (vb::MsgBox(description + cr + QStringLiteral("Möchten Sie dieses Element aus der aktuellen Figur löschen?"),
                           ui::vbYesNo + ui::vbInformation, title) != ui::vbYes)
                return;
            r.Delete();
            entries::setTableDirty();
            deleted = true;
        });
    } else {
        const QChar cr(13);
        vb::MsgBox(label + cr + QStringLiteral("Dieser Eintrag wurde nicht gefunden.") + cr +
                       QStringLiteral("Bitte klicken Sie das entsprechende Objekt an") + cr +
                       QStringLiteral("und entfernen Sie es manuell."),
                   ui::vbOKOnly + ui::vbInformation, title);
    }
    // The table goes back to the figure's row even when nothing was deleted.
    go([&] {
        r.setBookmark(strFigBookmark);
        if (!deleted)
            return;
        const QString id = r.Fields("ID").Value().toString();
        const qsizetype p = id.indexOf(u'<');
        // The count changes only if the bookmark led back to the row the call started on and that
        // row has a count at all.
        if (id != startId || p < 0)
            return;
        // A count of 3 becomes 2. A count of 1 becomes 0, and the "<" is then cut off as well, so
        // "F3<1" turns into "F3".
        const int count = int(vb::Val(id.mid(p + 1))) - 1;
        r.Edit();
        r.Fields("ID").setValue(count < 1 ? id.left(p) : id.left(p + 1) + vb::Str(static_cast<long long>(count)));
        r.Update();
        entries::setTableDirty();
    });
    return deleted;
}

}  // namespace forms
