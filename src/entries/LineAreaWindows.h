// The tool windows of lines and areas: the vertex editor and the keyboard
// drawing window here, the fill and line-style windows in their own files.
#pragma once

#include "document/ToolWindowForm.h"
#include "entries/FillWindow.h"
#include "entries/LineStyleWindow.h"

class QPushButton;

namespace dao {
class DataControl;
}
namespace table {
class DBGrid;
}

#include <array>
#include <functional>

namespace forms {

// The vertex editor of lines and areas: a grid over the entry's point table
// (xf, yf) with buttons to step through, insert, delete and check vertices.
// The current vertex is marked on the map with Map.imgRfLine.
class frmFlKord : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmFlKord();
    // While false a change of the current row marks nothing on the map.
    bool Repos = false;
    dao::DataControl* Dt = nullptr;
    // The bookmark of the vertex row that a dropped marker writes to.
    QString Lz;
    // The entry's Größe when the editor opened: written back on closing.
    short FlBz = 0;

    table::DBGrid* TblPoly = nullptr;
    QPushButton *btnAdd = nullptr, *btnDel = nullptr, *btn_Back = nullptr, *btnCheck = nullptr,
                *btn_Vor = nullptr, *btnHelp = nullptr, *btnEnd = nullptr;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    // Shows the grid with its two columns bound to xf and yf.
    void showGrid();
    // Marks the current vertex on the map (when Repos is set). Never runs
    // again from inside itself.
    void Dt_Reposition();
    // Notes the vertices as they stand: the texture stored fits them.
    void noteVertices();
    // Lays the edited area's texture anew when its vertices changed since it
    // was last laid (typed in the grid, picked on the map, inserted or
    // deleted); true when it did.
    bool followVertices();
    // Typing waiting in a cell of the grid is stored in its row, and the
    // texture laid and the map drawn for it, now (before another command).
    void storeTyping();

    // The entry the editor was opened for (its bookmark in rsMapData): the
    // texture, the marks, the label size and a deletion go to it, whatever
    // entry another command made the active one meanwhile.
    const QString& editedEntry() const { return entryBookmark_; }
    // Points the editor at another entry; the label size written back on
    // closing is that entry's own, also when the window stayed loaded.
    void setEditedEntry(const QString& bookmark);
    // Runs `fn` with rsMapData on the edited entry, then puts rsMapData back
    // on the active entry. False, running nothing, when that row is gone or
    // names another point table than the grid's.
    bool atEditedEntry(const std::function<void()>& fn);
    // The edited entry's ID, whichever entry is active now; empty when gone.
    QString editedEntryId();

    void btnAdd_Click();
    void btnDel_Click();
    void btn_Back_Click();
    void btn_Vor_Click();
    void btnCheck_Click();
    void btnHelp_Click();
    void btnEnd_Click();
    // The grid's keys; true when the key was taken.
    bool TblPoly_KeyDown(int keyCode, int shift);

    // The self-crossing check's state: idle (the arrows off), running, or
    // stepping (the arrows on, red).
    enum class CheckState { Idle, Running, Stepping };
    CheckState checkState() const { return check_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The topic of the vertex correction, by its number in the help's
    // context table.
    static constexpr int kHelpContext = 197;

private:
    void runCheck();
    void closeCheck();
    void setStepping(bool on);
    CheckState check_ = CheckState::Idle;
    bool stopCheck_ = false;
    QString entryBookmark_;
    // A stored change of a row: the texture follows once the change is done.
    void scheduleFollow();
    // The texture laid and the map drawn for a stored change, at once.
    void followNow();
    // The map drawn anew, the edited outline with its vertex marks over it.
    void redrawEdited();
    bool repositioning_ = false;
    bool following_ = false;
    bool followQueued_ = false;
    // The vertices the stored texture was laid for (once known).
    std::vector<QPoint> laidFor_;
    bool laidForKnown_ = false;
};

// "Polygon zeichnen": the keyboard drawing window of lines, areas and the
// north arrow. It stays on top while frmMDI.PolyDraw is above 0, shows how
// to draw and takes Enter (finish), Delete (take back the last vertex) and
// Ctrl+Delete (remove the whole entry). Closing it ends the drawing state.
class frmFigurDraw : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmFigurDraw();
    // "-1" once the entry was finished or removed whole: Enter and the
    // close box finish nothing more. "No" after the entry being drawn was
    // deleted. Empty when the window opens; taking back a vertex leaves it.
    QString Tag;

    // Prepares the map window and this window for the drawing that
    // frmMDI.PolyDraw names: instructions, caption, place, rubber band.
    void Opening();
    // The Enter key: finishes the entry (Poly_Eingabe with mode 1) unless
    // the tag is "-1" or no vertex is set yet, then redraws; closes the
    // window when the drawing state is still above 0. A draft whose
    // vertices were all taken back goes, with the message saying why.
    void Finish_Drawing();
    // A key with the original's key code and Shift mask.
    void Form_KeyDown(int& KeyCode, int Shift);
    // Unloads the window, unless it is closing already (its own close
    // request runs the finishing, which closes it).
    void closeWindow();
    // The closing effects: no vertex count, frmMDI.PolyDraw -1, PolyNew
    // False, the rubber band hidden, the map's pointer back to the default,
    // the other tool windows to the front.
    static void endDrawingState();

    // The instruction text shown, by drawing state (empty for others).
    static QString instructionText(int polyDraw);
    const QString& shownText() const { return text_; }

    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // A line or area has its draft row (past its first vertex).
    static bool draftPending();
    void takeBackVertex();
    void removeEntry();

    QString text_;
    bool closing_ = false;
    bool busy_ = false;
};

}  // namespace forms

inline ui::FormRef<forms::frmFlKord> frmFlKord;
inline ui::FormRef<forms::frmFigurDraw> frmFigurDraw;
