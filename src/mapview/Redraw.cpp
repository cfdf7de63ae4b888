#include "mapview/Redraw.h"

#include "analysis/Distance.h"
#include "coordinates/GeoGrid.h"
#include "document/CurrentRow.h"
#include "document/EntryDatabase.h"
#include "document/ToolWindows.h"
#include "document/TypCode.h"
#include "entries/DeleteEntry.h"
#include "entries/EntryAttributes.h"
#include "entries/FontCode.h"
#include "entries/LinesAreas.h"
#include "entries/Palette.h"
#include "gridsquares/GridLabels.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/frmMDI.h"
#include "mapview/DragFeedback.h"
#include "mapview/Handles.h"
#include "mapview/KindSteps.h"
#include "mapview/Map.h"
#include "mapview/MapCoords.h"
#include "mapview/MouseSteps.h"
#include "mapview/PageCuts.h"
#include "mapview/RedrawEnd.h"
#include "mapview/RedrawQuestions.h"
#include "mapview/RedrawRow.h"
#include "mapview/RedrawState.h"
#include "mapview/ViewRebuild.h"
#include "printing/PageBorders.h"
#include "platform/runtime/SharedState.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/FormGeometry.h"
#include "table/Tbl.h"

#include <cmath>
#include <new>

namespace mapview {

namespace {

const gdi::VbColor kLightGrey = gdi::vbRGB(192, 192, 192);
const gdi::VbColor kBlue = gdi::vbRGB(0, 0, 255);

// A redraw asked for while one draws runs after it; one asked for while the
// questions are asked is left to the answers.
enum class Phase { Idle, Drawing, Asking };
Phase phase = Phase::Idle;
bool requestedWhileDrawing = false;
// The hidden and inactive report the last redraw put into the status bar.
QString lastCountReport;
const bool lastCountReportRegistered = vb::registerSharedState([] { lastCountReport.clear(); });
// Redraws in a row that only a drawing step asked for: a step that asks on
// every redraw must not keep the program redrawing.
constexpr int kMaxRequestedRounds = 2;

// The steps of a row, in order. A failing step goes to the error handling,
// which either goes on with the next step or ends the row.
enum RowStep {
    StepHidden,  // a negative Typ hides the row
    StepForeColour,
    StepBackColour,
    StepFrame,
    StepLineArea,  // lines and areas draw themselves, then their label as a text
    StepSize,  // a negative Größe: not drawn
    StepInView,  // right of or below the view: not drawn
    StepWindowPosition,
    StepWidth,
    StepRowState,
    StepKind,  // the drawing of the row's kind
    StepCellState,  // grid squares: the grid-square state and label
    StepCellLabel,
    StepRegion,  // the hit region, or the cell record of a grid square
    StepMark,  // the marking frame
    StepCount
};

enum class Flow { Next, NextRow, EndWalk };

class FullRedraw {
public:
    FullRedraw() : m_(*::Map), s_(m_.surface()), questions_(redrawQuestions()),
                   errors_(questions_, [this] { return reopenTable(); })
    {
    }

    // Returns whether the answers to the questions changed the entries.
    bool run();

private:
    bool prepare();
    void prepStep(const std::function<void()>& body);
    void walk();
    Flow rowStep(int step, RedrawRow& row);
    Flow dispatch(RedrawRow& row);
    void endSteps();
    bool reopenTable();

    forms::Map& m_;
    gdi::Surface& s_;
    RedrawQuestions& questions_;
    RowErrors errors_;
    dao::Recordset rs_;
    RedrawRow* row_ = nullptr;  // the row being drawn, while the walk runs
    bool cell_ = false;  // the row is a grid square
};

bool FullRedraw::run()
{
    questions_.clear();
    if (!prepare())
        return false;
    // The walk draws each line and area as an ordinary row, which leaves the
    // last one's table name behind; the line or area being edited keeps its own.
    const QString editedTable = entries::strPunkttabelle;
    {
        // The walk ends at the table's end: the active entry is current again
        // before the questions and whatever comes after the redraw.
        doc::CurrentRowGuard keep;
        walk();
    }
    entries::strPunkttabelle = editedTable;
    phase = Phase::Asking;
    const bool changed = questions_.askAll();
    phase = Phase::Drawing;
    endSteps();
    m_.update();
    return changed;
}

// A failing step of the preparation is handled as an error of no row.
void FullRedraw::prepStep(const std::function<void()>& body)
{
    try {
        body();
    } catch (const vb::VbError& e) {
        errors_.onError(e, FailedRow{});
    } catch (const std::bad_alloc&) {
        errors_.onError(vb::makeError(vb::err::OutOfMemory), FailedRow{});
    }
}

bool FullRedraw::prepare()
{
    strMsg.clear();
    Delete_Regions();
    if (ui::WindowState(&m_) == ui::vbMinimized) {
        ui::setWindowState(&m_, ui::vbNormal);
        return false;
    }
    m_.Planqadr = 0;
    nHiddenCount = 0;
    nInactiveCount = 0;
    Begin_GridSquareCells();
    Begin_GridLabels();

    // The active entry's row. An empty or stale bookmark is no error of the
    // redraw: the row position stays where it was.
    rs_ = doc::rsMapData;
    if (!m_.Lesezeichen.isEmpty()) {
        try {
            rs_.setBookmark(m_.Lesezeichen);
        } catch (const vb::VbError&) {
        }
    }

    prepStep([&] {
        m_.MapPerLevel = mapPerLevel(m_.Bzf);
        Set_ScrollOffsets();
        const gdi::PictureClip& shown = m_.MapClip[m_.kn];
        nViewRight = m_.SX + int(std::nearbyint(double(float(shown.ClipWidth) * m_.MapPerLevel)));
        nViewBottom = m_.SY + int(std::nearbyint(double(float(shown.ClipHeight) * m_.MapPerLevel)));
    });
    prepStep([&] {
        s_.setFontName(QStringLiteral("Arial"));
        s_.setFontSize(12);
    });
    // The back colour clears the surface to it and the view's picture of the map.
    prepStep([&] { s_.setBackColor(kLightGrey); });
    prepStep([&] {
        s_.setForeColor(kBlue);
        s_.setFillStyle(gdi::FillStyle::Transparent);
        s_.setDrawWidth(2);
        s_.setDrawMode(gdi::DrawMode::CopyPen);
        s_.setDrawStyle(gdi::DrawStyle::Solid);
        s_.Cls();
        s_.setAutoRedraw(true);
    });
    prepStep([&] {
        if (!frmMDI->Blattschnittlinien)
            return;
        PageCutView view;
        view.sx = m_.SX;
        view.sy = m_.SY;
        view.viewRight = nViewRight;
        view.viewBottom = nViewBottom;
        view.zoom = m_.Bzf;
        view.scrollBarX = m_.ScrBrX;
        view.scrollBarY = m_.ScrBrY;
        Draw_PageCuts(s_, view, printing::arrPageX, printing::arrPageY);
    });
    prepStep([&] {
        Reset_RegionUnion();
        sngPointRadius = 5.0f / m_.Bzf;
        nMarkedCount = 0;
    });
    try {
        m_.Lesezeichen = rs_.Bookmark();
    } catch (const vb::VbError&) {
    }
    prepStep([&] {
        if (::Tbl.loaded())
            doc::rsMapData = ::Tbl->Data1->recordset();
        rs_ = doc::rsMapData;
        rs_.MoveFirst();
    });
    prepStep([&] {
        if (::Tbl.loaded() && ::Tbl->TblWinState > 0)
            ::Tbl->setVisible(false);
    });
    prepStep([&] {
        coordinates::clearEdgeLabelBoxes(s_);
        if (coordinates::coordinateGridShown())
            coordinates::Draw_GeoGrid(coordinates::GridPart::Lines);
    });
    return true;
}

void FullRedraw::walk()
{
    RedrawRow row(rs_, errors_);
    row_ = &row;
    // The walk's boxes, lines and circles are drawn together in strips of the
    // picture (the figures cover a window many times over); whatever else a
    // row draws or reads draws them first.
    struct StripDrawing {
        gdi::Surface& s;
        explicit StripDrawing(gdi::Surface& surface) : s(surface) { s.setStripDrawing(true); }
        ~StripDrawing()
        {
            try {
                s.setStripDrawing(false);
            } catch (...) {
            }
        }
    } strips(s_);
    for (;;) {
        resetRowState();
        row.next();
        cell_ = false;
        try {
            rs_.MoveNext();
            if (rs_.Eof())
                break;
        } catch (const vb::VbError& e) {
            // The walk cannot go on from here.
            errors_.onError(e, FailedRow{});
            break;
        }
        bool endWalk = false;
        for (int step = 0; step < StepCount; ++step) {
            Flow flow;
            try {
                flow = rowStep(step, row);
            } catch (const vb::VbError& e) {
                flow = errors_.onError(e, row.failed()) == RowFlow::NextRow ? Flow::NextRow : Flow::Next;
            } catch (const std::bad_alloc&) {
                flow = errors_.onError(vb::makeError(vb::err::OutOfMemory), row.failed()) == RowFlow::NextRow
                           ? Flow::NextRow
                           : Flow::Next;
            }
            if (errors_.lost() || flow == Flow::EndWalk) {
                endWalk = true;
                break;
            }
            if (flow == Flow::NextRow)
                break;
        }
        if (endWalk)
            break;
    }
    row_ = nullptr;
    try {
        s_.setStripDrawing(false);
    } catch (const std::bad_alloc&) {
        errors_.onError(vb::makeError(vb::err::OutOfMemory), FailedRow{});
    }
}

Flow FullRedraw::rowStep(int step, RedrawRow& row)
{
    switch (step) {
    case StepHidden:
        if (doc::typHidden(row.Typ())) {
            if (frmMDI->mnuObjVis)
                frmMDI->mnuObjVis->setEnabled(true);
            ++nHiddenCount;
            return Flow::NextRow;
        }
        return Flow::Next;
    case StepForeColour:
    case StepBackColour: {
        const int t = row.Typ();
        if (t == 5 || t == 105 || t == 205)
            return Flow::Next;  // pictures have no colours
        if (step == StepForeColour)
            entries::nRgbVG = entries::arrPalette(row.VG());
        else
            entries::nRgbHG = entries::arrPalette(row.HG());
        return Flow::Next;
    }
    case StepFrame:
        entries::Decode_RA(static_cast<short>(row.RA()));
        return Flow::Next;
    case StepLineArea: {
        const int t = row.Typ();
        if (t != 4 && t != 40)
            return Flow::Next;
        entries::Get_Farben();
        entries::Draw_Poly(false, 1);
        if (entries::bAreaRedraw) {
            entries::bAreaRedraw = false;
            return Flow::EndWalk;
        }
        return Flow::Next;
    }
    case StepSize:
        return row.Groesse() < 0 ? Flow::NextRow : Flow::Next;
    case StepInView:
        nBoxX = row.Xmap();
        if (nBoxX > nViewRight)
            return Flow::NextRow;
        nBoxY = row.Ymap();
        if (nBoxY > nViewBottom)
            return Flow::NextRow;
        return Flow::Next;
    case StepWindowPosition:
        // 32 bits: a large entry whose corner lies far off the window still
        // reaches into it when zoomed in; each kind's extent test decides.
        nBoxX = mapToWindow(nBoxX, m_.SX, m_.Bzf, Range::Long);
        nBoxY = mapToWindow(nBoxY, m_.SY, m_.Bzf, Range::Long);
        return Flow::Next;
    case StepWidth:
        s_.setDrawWidth(m_.Bzf > 1 ? 1 : 2);
        return Flow::Next;
    case StepRowState:
        strEintrag = row.Eintrag();
        nRowXline = row.Xline();
        nRowTyp = row.Typ();
        return Flow::Next;
    case StepKind:
        return dispatch(row);
    case StepCellState:
        if (cell_ && m_.Planqadr == 0)
            m_.Planqadr = 1;
        return Flow::Next;
    case StepCellLabel:
        if (cell_)
            labelGridCell(row);
        return Flow::Next;
    case StepRegion:
        if (cell_)
            Record_GridSquareCell(row.ID(), row.Eintrag(), row.Xline(), row.bookmark());
        else
            Make_EntryRegion(row.ID(), row.bookmark());
        return Flow::Next;
    case StepMark:
        Draw_MarkFrame(s_, nMarkLevel);
        return Flow::Next;
    }
    return Flow::Next;
}

// Takes the mark off the kind and hands the row to its kind's drawing.
Flow FullRedraw::dispatch(RedrawRow& row)
{
    const doc::TypCode code = doc::readTyp(nRowTyp);
    nMarkLevel = code.reference ? 2 : code.marked ? 1 : 0;
    const int t = doc::unmarkTyp(nRowTyp);
    nRowTyp = t;
    KindFlow kind;
    switch (t) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 7:
    case 40:
        kind = drawTextEntry(row);
        break;
    case 5:
        kind = drawPictureEntry(row);
        break;
    case 16:
        if (m_.Planqadr < 0)
            return Flow::NextRow;
        cell_ = true;
        nCellX = nBoxX;
        nCellY = nBoxY;
        kind = drawFigureEntry(row);
        break;
    case 11:
        kind = drawScaleBar(row);
        break;
    case 17:
        kind = drawGridHeader(row);
        break;
    default:
        if (t < 20)
            return Flow::NextRow;  // nothing is drawn for 9, 12 and the unused kinds
        kind = drawFigureEntry(row);
        break;
    }
    return kind == KindFlow::Region ? Flow::Next : Flow::NextRow;
}

// Open_Tabelle mode 1, then back to the row being drawn.
bool FullRedraw::reopenTable()
{
    QString at;
    if (row_) {
        try {
            at = row_->bookmark();
        } catch (const vb::VbError&) {
        }
    }
    try {
        doc::Open_Tabelle(1);
        if (::Tbl.loaded())
            doc::rsMapData = ::Tbl->Data1->recordset();
        rs_ = doc::rsMapData;
        if (!row_)
            return true;  // the preparation moves to the first row itself
        row_->rebind();
        if (at.isEmpty())
            return false;
        rs_.setBookmark(at);
        return true;
    } catch (const vb::VbError&) {
        return false;
    }
}

// The end of the redraw. A failing step ends it quietly.
void FullRedraw::endSteps()
{
    forms::frmMDI& mdi = *frmMDI;
    const std::function<void()> steps[] = {
        [&] {
            if (!mdi.AForm)
                return;
            Raise_ToolWindowsInFront(false);
        },
        // The entry table's grid follows the shared recordset to the active
        // entry (the last row when it is gone); this never fails, so a deleted
        // active entry does not cut the steps after it short.
        [] { doc::restoreCurrentRow(); },
        [&] {
            if (!m_.Text2->isHidden())
                Draw_TextRahmen();
        },
        [&] {
            if (m_.ScrBrX > 0 && m_.ScrBrY > 0)
                s_.Line(m_.VScroller->x(), m_.VScroller->y() + m_.VScroller->height(), s_.ScaleWidth(),
                        s_.ScaleHeight(), kLightGrey, gdi::LineBox::BF);
        },
        // The coordinate grid's labels over the entries (its lines lie under
        // them), before the squares' edge labels, which keep clear of them.
        [&] {
            if (coordinates::coordinateGridShown())
                coordinates::Draw_GeoGrid(coordinates::GridPart::Labels);
        },
        [&] {
            if (m_.Planqadr == 2 || m_.Planqadr == 3)
                gridsquares::Draw_Raster_Beschriftung(s_, m_.Bzf, 3);
        },
        [&] {
            // The report follows the counts: once nothing is hidden or
            // inactive, the last report goes; any other text stays.
            const QString text = hiddenInactiveText(nHiddenCount, nInactiveCount);
            if (!text.isEmpty())
                mdi.InfoBar->setPanelText(3, text);
            else if (!lastCountReport.isEmpty() && mdi.InfoBar->panelText(3) == lastCountReport)
                mdi.InfoBar->setPanelText(3, QString());
            lastCountReport = text;
        },
        [] { mainwindow::Show_HiddenButton(); },
        [] { Follow_ActiveEntry(); },
        [&] {
            if (handleFrameShown()) {
                entries::Draw_HandleRahmen();
                // A figure's frame is no line or area: its drag moves the figure.
                if (handlesFrameLineOrArea(m_))
                    m_.PolyAkt = true;
            }
        },
    };
    for (const auto& step : steps) {
        try {
            step();
        } catch (const vb::VbError&) {
            break;
        } catch (const std::bad_alloc&) {
            break;
        }
    }
    entries::nWinkel = 0;
}

// Phase goes back to idle however the redraw ends.
struct PhaseGuard {
    ~PhaseGuard() { phase = Phase::Idle; }
};

}  // namespace

void Redraw_Map()
{
    if (phase == Phase::Drawing) {
        requestedWhileDrawing = true;
        return;
    }
    if (phase == Phase::Asking)
        return;  // the answer that changed the entries brings its redraw
    if (!frmMDI.loaded() || !frmMDI->Karte || !::Map.loaded())
        return;
    int requestedRounds = 0;
    for (;;) {
        requestedWhileDrawing = false;
        bool changed;
        {
            PhaseGuard guard;
            phase = Phase::Drawing;
            changed = FullRedraw().run();
        }
        if (changed) {
            requestedRounds = 0;
            continue;
        }
        if (!requestedWhileDrawing || ++requestedRounds > kMaxRequestedRounds)
            break;
    }
}

// --- what the answers of the questions do ------------------------------------

bool deleteEntryRow(const QString& bookmark)
{
    if (bookmark.isEmpty() || !::Map.loaded())
        return false;
    ::Map->Lesezeichen = bookmark;
    entries::deleteEntry(entries::DeleteTarget::Row);
    // The row is gone when its bookmark names no row any more.
    try {
        dao::Recordset rs = doc::rsMapData;
        const QString keep = rs.Bookmark();
        bool gone = false;
        try {
            rs.setBookmark(bookmark);
        } catch (const vb::VbError& e) {
            gone = e.number() == 3167;
        }
        rs.setBookmark(keep);
        return gone;
    } catch (const vb::VbError&) {
        return true;  // no current row left to compare with: redraw anyway
    }
}

void enableTableRepair()
{
    if (frmMDI->mnuTabRep)
        frmMDI->mnuTabRep->setEnabled(true);
}

}  // namespace mapview
