// The tool windows of lines, areas and figures as far as other procedures use
// them so far; each window's own work comes with the editing of lines, areas
// and figures.
#pragma once

#include "document/ToolWindowForm.h"
#include "platform/ui/ColourControls.h"

namespace dao {
class DataControl;
}

#include <array>

namespace forms {

// "Fläche füllen": eight fill patterns, each with a sample beside its button.
class frmFill : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmFill();
    std::array<ui::ColourSwatch*, 8> Shape{};
};

// "Linienstil".
class frmLnStil : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmLnStil();
};

// The vertex editor of lines and areas.
class frmFlKord : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmFlKord();
    bool Repos = false;  // the edited vertex is being placed again
    // The data control over the point table being corrected (fields xf,
    // yf), and the bookmark of the vertex row selected in it. The editor's
    // own work comes with the editing of lines and areas.
    dao::DataControl* Dt = nullptr;
    QString Lz;
};

// "Polygon zeichnen": the keyboard drawing window of lines, areas and the
// north arrow. It stays on top while frmMDI.PolyDraw is above 0, shows how
// to draw and takes Enter (finish), Delete (take back the last vertex) and
// Ctrl+Delete (remove the whole entry). Closing it ends the drawing state.
class frmFigurDraw : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmFigurDraw();
    // "-1" once the entry was finished or a vertex taken back: Enter and the
    // close box finish nothing more. "No" after the entry being drawn was
    // deleted. Empty when the window opens.
    QString Tag;

    // Prepares the map window and this window for the drawing that
    // frmMDI.PolyDraw names: instructions, caption, place, rubber band.
    void Opening();
    // The Enter key: finishes the entry (Poly_Eingabe with mode 1) unless
    // the tag is "-1" or no vertex is set yet, then redraws; closes the
    // window when the drawing state is still above 0.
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
    void takeBackVertex();
    void removeEntry();

    QString text_;
    bool closing_ = false;
    bool busy_ = false;
};

}  // namespace forms

inline ui::FormRef<forms::frmFill> frmFill;
inline ui::FormRef<forms::frmLnStil> frmLnStil;
inline ui::FormRef<forms::frmFlKord> frmFlKord;
inline ui::FormRef<forms::frmFigurDraw> frmFigurDraw;
