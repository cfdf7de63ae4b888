/*
 * Applies the kind chosen in the figure window to the current row of rsMapData and draws the
 * figure's texture. Set_Figur first reduces the row's Typ to a base code and then takes one of
 * four ways: a grid square (16) is turned into a figure, a frame tagged "Neu" is only shaped and
 * shown, an existing figure's row is rewritten from its frame, and with the window closed a grid
 * square keeps its row. All but the new frame go on to the redraw and the texture. The helpers
 * convert between millimetres, window pixels and map pixels and guard point tables of other
 * entries.
 */
#include "entries/FigureEntry.h"

#include "common/ViewMapping.h"
#include "document/EntryDatabase.h"
#include "document/TextHelpers.h"
#include "document/TypCode.h"
#include "entries/EntryAttributes.h"
#include "entries/LinesAreas.h"
#include "entries/Palette.h"
#include "entries/PropertyWindows.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Figures.h"
#include "mapview/Handles.h"
#include "common/LineControl.h"
#include "mapview/Map.h"
#include "mapview/MapCoords.h"
#include "mapview/Redraw.h"
#include "mapview/RedrawState.h"
#include "mapview/ShapeCode.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/Surface.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/UiHost.h"
#include "table/Tbl.h"

#include <cmath>

namespace entries {

namespace {

// The steps of Set_Figur: "no current record" and "table not found" are
// passed over; any other failure asks "Error: n, description" (OK goes
// on, Cancel ends the procedure after the map window is repainted).
class FigurSteps {
public:
    // True means go on, not that the step was completed: after a passed-over error or an OK the
    // caller continues with whatever the step had set before it broke off. After Cancel every
    // later step of the same object is skipped and returns false.
    bool operator()(const std::function<void()>& step)
    {
        if (left_)
            return false;
        try {
            step();
        } catch (const vb::VbError& e) {
            if (e.number() == 3021 || e.number() == 3078)
                return true;
            const int answer =
                vb::MsgBox(QStringLiteral("Error: ") + vb::Str(double(e.number())) + QStringLiteral(", ") +
                               e.description(),
                           ui::vbOKCancel + ui::vbExclamation + ui::vbDefaultButton2, QStringLiteral("Error"));
            if (answer == ui::vbCancel) {
                left_ = true;
                return false;
            }
        }
        return true;
    }

private:
    bool left_ = false;
};

bool figureWindowOpen()
{
    return ::frmMDI.loaded() && ::frmMDI->Figurfrm() && ::frmFigur.loaded();
}

// A map value as a window pixel: (value − offset) / Bzf, rounded.
int toWindow(int value, int offset)
{
    // With Bzf 2 and offset 100 the map value 500 lands on window pixel 200. Lengths are passed
    // with offset 0, because scrolling shifts positions but not sizes.
    return vb::CLng((double(value) - double(offset)) / double(::Map->Bzf));
}

int mapSize(int windowSize)
{
    const std::optional<int> v = mapview::windowToMap(windowSize, ::Map->Bzf, 0);
    // An empty result becomes an overflow error, so that the step around the call reports it and
    // no size is written.
    if (!v)
        vb::raise(vb::err::Overflow);
    return *v;
}

// A table the grid square may replace or drop: a point table (or none at
// all) that names no line, area or figure of the entry table. A label
// like "MapData" or another entry's name leaves that table alone.
bool freePointTable(const QString& name)
{
    if (name.trimmed().isEmpty())
        return false;
    // A name without a table passes this test; an existing table must be a point table.
    if (doc::dbMap.TableExists(name) && !mapview::isPointTable(name))
        return false;
    dao::Recordset& rs = doc::rsMapData;
    // The search moves the current row that Set_Figur goes on reading and writing, so its place is
    // kept here and restored after the loop.
    const QString keep = rs.Bookmark();
    bool named = false;
    const dao::Field id = rs.Fields("ID");
    for (rs.MoveFirst(); !rs.Eof() && !named; rs.MoveNext())
        named = mapview::figureTableName(id.Value().toString(), true).compare(name, Qt::CaseInsensitive) == 0;
    rs.setBookmark(keep);
    return !named && !entries::pointTableNamed(name);
}

// Millimetres to whole pixels on the screen; halves go to the even number.
int mmToPixels(double mm, bool horizontal)
{
    const gdi::Surface& s = ::Map->surface();
    // The length is rounded to whole millimetres before scaling, so 12.4 and 12.5 both give the
    // pixels of 12 mm, and 13.5 those of 14 mm.
    const double whole = std::nearbyint(mm);
    const double px = horizontal ? s.ScaleX(whole, gdi::ScaleMode::Millimetres, gdi::ScaleMode::Pixels)
                                 : s.ScaleY(whole, gdi::ScaleMode::Millimetres, gdi::ScaleMode::Pixels);
    return int(std::nearbyint(px));
}

}  // namespace

// The index is Typ less 20. These words are also stored in Eintrag, where figureEintrag recognises
// them again; a kind outside 0 to 3 gives an empty string.
QString figureKindWord(int kind)
{
    static const char* const words[] = {"Rechteck", "Quadrat", "Ellipse", "Kreis"};
    return kind >= 0 && kind <= 3 ? QString::fromLatin1(words[kind]) : QString();
}

// A label that is still one of the four kind words follows the new kind, while a text of the
// user's own stays: with kind 0 "Kreis" becomes "Rechteck", "Teich" is returned unchanged, and a
// blank label gets the kind word.
QString figureEintrag(const QString& current, int kind)
{
    for (int k = 0; k < 4; ++k)
        if (current.trimmed() == figureKindWord(k))
            return figureKindWord(kind);
    return current.trimmed().isEmpty() ? figureKindWord(kind) : current;
}

// Rectangles and ellipses whose sides differ by less than 20 are stretched to twice their height,
// so 100 x 90 becomes 180 x 90, while a difference of exactly 20 is left alone. Squares and
// circles take the shorter side: 100 x 60 becomes 60 x 60.
void fitFrameToKind(int kind, int& width, int& height)
{
    if (kind == 0 || kind == 2) {
        if (std::abs(width - height) < 20)
            width = 2 * height;
    } else if (kind == 1 || kind == 3) {
        if (height < width)
            width = height;
        else
            height = width;
    }
}

int figureKindRow(int yTwips)
{
    // The limits are tested from the largest down, so the first hit decides: 930 gives row 2, 929
    // row 1, and everything below 600 row 0.
    if (yTwips >= 1300)
        return 3;
    if (yTwips >= 930)
        return 2;
    if (yTwips >= 600)
        return 1;
    return 0;
}

void Show_FigurGroesse()
{
    if (!figureWindowOpen() || !::Map.loaded())
        return;
    // A new figure's frame not yet shown has no size: the boxes keep theirs.
    if (::Map->lblShape->Tag == QLatin1String("Neu") && ::Map->lblShape->isHidden())
        return;
    vb::ignoreErrors([] {
        forms::frmFigur& f = *::frmFigur;
        const gdi::Surface& s = ::Map->surface();
        const QLabel& frame = *::Map->lblShape;
        // Both sizes are converted before either box is written, so a failed conversion leaves
        // both texts as they were.
        const double w = s.ScaleX(frame.width(), gdi::ScaleMode::Pixels, gdi::ScaleMode::Millimetres);
        const double h = s.ScaleY(frame.height(), gdi::ScaleMode::Pixels, gdi::ScaleMode::Millimetres);
        f.txtBreite->setText(vb::Format(w, QStringLiteral("#0.0")));
        f.txtLaenge->setText(vb::Format(h, QStringLiteral("#0.0")));
    });
}

void Set_Figur()
{
    if (!::Map.loaded())
        return;
    forms::Map& m = *::Map;
    forms::frmMDI& mdi = *::frmMDI;
    dao::Recordset& rs = doc::rsMapData;
    QLabel& frame = *m.lblShape;
    const bool open = figureWindowOpen();
    const bool neu = m.lblShape->Tag == QLatin1String("Neu");
    FigurSteps step;
    auto repaint = [&m] { vb::ignoreErrors([&m] { m.update(); }); };

    int base = 0;
    // Without a current record the step is passed over and base stays 0, which counts as neither
    // figure nor grid square.
    if (!step([&] { base = doc::unmarkTyp(rs.Fields("Typ").Value().toInt()); }))
        return repaint();
    const bool figure = base >= 20 && base <= 23;
    int kind = 0;
    if (!open) {
        if (base == 16)
            kind = 0;
        else if (figure)
            kind = base - 20;
        else
            return noActiveFigure();
    } else {
        // Only a figure or a grid square changes; a new frame changes no row.
        if (!neu && !figure && base != 16) {
            ::frmFigur.unload();
            return noActiveFigure();
        }
        forms::frmFigur& f = *::frmFigur;
        step([&] {
            f.lblInfo->hide();
            f.btnFarb->show();
            f.btnFuell->show();
            f.btnBreite->show();
        });
        kind = 0;
        // The first checked box decides; with none checked the kind stays 0, the rectangle.
        for (int i = 0; i < 4; ++i)
            if (f.Checkbox[size_t(i)]->isChecked()) {
                kind = i;
                break;
            }
    }
    const QString kindWord = figureKindWord(kind);
    auto enableMenus = [&] {
        mdi.mnuFigFill->setEnabled(true);
        mdi.mnuFigKorr->setEnabled(true);
    };

    int width = 0, height = 0;  // window pixels
    if (open && !neu && base == 16) {
        // The active grid square becomes a figure.
        QString oldTable;
        QString name;
        // A grid square keeps the name of its point table in Eintrag. It has to be read before the
        // kind word overwrites it below, or the old table could no longer be found and dropped.
        if (!step([&] { oldTable = rs.Fields("Eintrag").Value().toString(); }))
            return repaint();
        if (!step([&] { name = mapview::Get_FigurName(); }) || name.isEmpty())
            return repaint();
        if (!step([&] {
                rs.Edit();
                rs.Fields("ID").setValue(name);
                enableMenus();
                rs.Fields("Eintrag").setValue(kindWord);
                rs.Fields("Typ").setValue(20 + kind);
                rs.Update();
                // The rest of the procedure branches on base. Left at 16, it would take the kind
                // word now in Eintrag for the name of a point table.
                base = doc::unmarkTyp(rs.Fields("Typ").Value().toInt());
            }))
            return repaint();
        // The frame in window pixels, at any zoom and scroll position.
        if (!step([&] {
                width = toWindow(rs.Fields("Xline").Value().toInt(), 0);
                height = toWindow(rs.Fields("Yline").Value().toInt(), 0);
                frame.setGeometry(toWindow(rs.Fields("Xmap").Value().toInt(), m.SX),
                                  toWindow(rs.Fields("Ymap").Value().toInt(), m.SY), width, height);
            }))
            return repaint();
        if (!step([&] { mapview::Make_Punkttabelle(name); }))
            return repaint();
        // The old table goes last, once the row carries its new name and the new table step is
        // through. It stays if it has the same name or another entry still uses it, and a failure
        // here does not stop the figure.
        vb::ignoreErrors([&] {
            if (oldTable.compare(name, Qt::CaseInsensitive) != 0 && doc::dbMap.TableExists(oldTable) &&
                freePointTable(oldTable))
                doc::dbMap.DeleteTableDef(oldTable);
        });
    } else {
        if (!step([&] {
                enableMenus();
                mapview::setShapeCode(*m.Shape, kind);
            }))
            return repaint();
        if (neu) {
            // With Line1 visible the frame starts at the stored click position, otherwise 10
            // pixels beyond the figure window's width: a window 300 wide puts it at x 310.
            step([&] {
                if (m.Line1->isVisible())
                    m.Shape->move(m.XCross, m.YCross);
                else
                    m.Shape->move(::frmFigur->width() + 10, 20);
            });
        } else {
            step([&] {
                width = frame.width();
                height = frame.height();
                // A square or circle takes the shorter side of the frame, so 80 x 50 is stored as
                // 50 x 50.
                if (kind == 1 || kind == 3)
                    width = height = std::min(width, height);
                Show_FigurGroesse();
            });
        }
        if (neu) {
            // The new frame: its kind, colours and the size in the boxes.
            step([&] {
                mapview::setShapeCode(*m.Shape, kind);
                m.Shape->show();
                const int colour = arrPalette(rs.Fields("VG").Value().toInt());
                m.Shape->setProperty("borderColour", colour);
                m.Shape->setProperty("fillColour", colour);
            });
            if (open)
                step([&] {
                    forms::frmFigur& f = *::frmFigur;
                    const int w = mmToPixels(doc::Val_Komma(f.txtBreite->text()), true);
                    const int h = mmToPixels(doc::Val_Komma(f.txtLaenge->text()), false);
                    m.Shape->resize(w, h);
                });
            // A new frame ends here: up to this point only the control has been shaped, and no
            // row, point table or texture is touched.
            step([] { mapview::Show_Handles(1); });
            return repaint();
        }
        if (base != 16) {
            if (!step([&] {
                    // Sets nMapX and nMapY, which the row takes below. This and the size
                    // conversions come before Edit, so that an overflow in them leaves no edit
                    // pending on the row.
                    if (!mapview::Get_MapKoord(frame.x(), frame.y()))
                        vb::raise(vb::err::Overflow);
                    const int xline = mapSize(width);
                    const int yline = mapSize(height);
                    const QString label = figureEintrag(rs.Fields("Eintrag").Value().toString(), kind);
                    rs.Edit();
                    rs.Fields("Eintrag").setValue(label);
                    rs.Fields("Xmap").setValue(mapview::nMapX);
                    rs.Fields("Ymap").setValue(mapview::nMapY);
                    rs.Fields("Xline").setValue(xline);
                    rs.Fields("Yline").setValue(yline);
                    rs.Fields("Typ").setValue(20 + kind);
                    rs.Update();
                    base = doc::unmarkTyp(rs.Fields("Typ").Value().toInt());
                }))
                return repaint();
        } else {
            // Only a grid square with the figure window closed gets here; its size comes from the
            // row, and the row is not written.
            step([&] {
                width = toWindow(rs.Fields("Xline").Value().toInt(), 0);
                height = toWindow(rs.Fields("Yline").Value().toInt(), 0);
            });
        }
    }

    // Finish the row.
    if (!step([&] {
            if (::Tbl.loaded())
                ::Tbl->Tag = QStringLiteral("Dirty");
            m.Shape->move(frame.pos());
            // The redraw can move the current row, so the bookmark is taken before it and set
            // again after it; the reads below depend on that.
            m.Lesezeichen = rs.Bookmark();
            mapview::Redraw_Map();
            rs.setBookmark(m.Lesezeichen);
            m.Shape->resize(width, height);
            m.surface().setDrawWidth(m.Bzf > 1 ? 1 : 2);
            mapview::strEintrag = rs.Fields("Eintrag").Value().toString();
        }))
        return repaint();

    // The texture over the figure's box in window pixels.
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!step([&] {
            // The corner comes from the stored row and not from the frame, so the texture lies
            // where the entry is recorded.
            x1 = toWindow(rs.Fields("Xmap").Value().toInt(), m.SX);
            y1 = toWindow(rs.Fields("Ymap").Value().toInt(), m.SY);
            x2 = x1 + width;
            y2 = y1 + height;
        }))
        return repaint();
    // A box wholly left of or above the window gets no texture: x1 of -80 with width 50 ends at
    // -30.
    if (x2 < 0 || y2 < 0)
        return repaint();
    QString table;
    int regionKind = kind;
    if (!step([&] {
            // A grid square's point table is named by its Eintrag, a figure's is derived from its
            // ID. A name that is refused is cleared, and the empty test below then ends the
            // procedure.
            if (base == 16) {
                table = rs.Fields("Eintrag").Value().toString();
                if (!freePointTable(table))
                    table.clear();  // never another entry's or a foreign table
                else
                    mapview::Make_Punkttabelle(table);
                regionKind = 1;
            } else {
                table = mapview::figureTableName(rs.Fields("ID").Value().toString(), false);
            }
        }))
        return repaint();
    if (table.isEmpty())
        return repaint();
    // rsPunkte is shared with the line and area code, so it is closed before the texture is worked
    // out and again afterwards; a failing close is passed over.
    vb::ignoreErrors([] { rsPunkte.Close(); });
    gdi::Region region;
    if (!step([&] {
            // Kinds 2 and 3 both use the elliptic region, a circle being an ellipse in a square
            // box.
            region = regionKind >= 2 ? gdi::CreateEllipticRgn(x1, y1, x2, y2) : gdi::CreateRectRgn(x1, y1, x2, y2);
        }))
        return repaint();
    if (!step([&] {
            // The number follows a leading letter: "F3" gives 3, and a text without a number gives
            // 0.
            nLinienStil = short(vb::Val(rs.Fields("Schrift").Value().toString().mid(1)));
            Decode_RA();
            m.surface().setDrawWidth(m.DrawBreite);
            strPunkttabelle = table;
            // Error 3078 is one that the steps pass over, so a missing point table skips the
            // texture without a message and the handles are still shown.
            if (!doc::dbMap.TableExists(table))
                vb::raise(3078);
            mapview::Textur_Berechnen(region, x1, y1, x2, y2, nLinienStil, QStringLiteral("Map"));
        }))
        return repaint();
    vb::ignoreErrors([] { rsPunkte.Close(); });
    if (base != 16)
        step([] { mapview::Show_Handles(1); });
}

void noActiveFigure()
{
    vb::MsgBox(QStringLiteral("Keine aktive Figur"), ui::vbInformation, QStringLiteral("Error"));
}

}  // namespace entries
