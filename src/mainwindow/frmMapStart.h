// The start window: the program's title and version, a button that opens the
// "&Karte" menu, a hint on the settings manual, and a butterfly that flies
// across the window in two alternating pictures.
#pragma once

#include "platform/ui/Forms.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace startwindow {

// A control's rectangle in twips.
struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};

// The animation's state: the two pictures, their steps and the timer.
struct Flight {
    Rect bfly1{4800, 120, 972, 972};  // the moving frame
    Rect bfly2{4800, 1320, 972, 972};  // one step behind
    bool bfly1Visible = true;
    bool bfly2Visible = true;
    int Vert = 10;  // vertical step, twips per tick (positive = down)
    int Horiz = 10;  // horizontal step (positive = right)
    int BSize = 5;  // change of the size per tick
    int interval = 200;  // the timer's interval in milliseconds
};

// One tick: the butterfly B moves past the title L and the start button S in
// a window of outer size w x h (twips).
void tick(Flight& flight, const Rect& title, const Rect& button, int w, int h);

// The settings hint of lblInfo.
QString settingsHint();

}  // namespace startwindow

namespace forms {

class frmMapStart : public ui::Form<QWidget> {
    Q_OBJECT
public:
    frmMapStart();
    ~frmMapStart() override;

    QLabel* Label1 = nullptr;
    QPushButton* StartButton = nullptr;
    QLabel* lblInfo = nullptr;
    QLabel* Bfly1 = nullptr;
    QLabel* Bfly2 = nullptr;
    QTimer* Timer1 = nullptr;

    void Form_Load() override;
    void Form_Resize();
    void Form_Unload(int& Cancel) override;
    void StartButton_Click();
    void Timer1_Timer();

    // The butterfly's flight; its steps Vert, Horiz and BSize are the
    // window's public variables.
    startwindow::Flight flight;
    // Title and button in twips; kept in twips since the layout and the
    // flight compute in twips.
    startwindow::Rect label1Rect{360, 0, 3375, 2775};
    startwindow::Rect buttonRect{360, 2400, 2892, 612};

    // The window's outer size in twips.
    int outerWidth() const;
    int outerHeight() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* frame() const;
    void place(QWidget* control, const startwindow::Rect& rect);
    void showFlight();
};

}  // namespace forms

inline ui::FormRef<forms::frmMapStart> frmMapStart;
