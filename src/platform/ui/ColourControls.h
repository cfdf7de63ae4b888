// Controls that show colours as the original's shapes and buttons did: a
// swatch (shape) with a back, fill and border colour, and a button painted
// in one colour. Colours are the runtime's 0x00BBGGRR values.
#pragma once

#include "platform/gdi/SurfaceTypes.h"

#include <QFrame>
#include <QPushButton>

namespace ui {

class ColourSwatch : public QFrame {
    Q_OBJECT
public:
    using QFrame::QFrame;

    gdi::VbColor BackColor() const { return back_; }
    void setBackColor(gdi::VbColor c);
    gdi::VbColor FillColor() const { return fill_; }
    void setFillColor(gdi::VbColor c);
    gdi::VbColor BorderColor() const { return border_; }
    void setBorderColor(gdi::VbColor c);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    gdi::VbColor back_ = 0xFFFFFF;
    gdi::VbColor fill_ = 0;
    gdi::VbColor border_ = 0;
};

class ColourButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

    gdi::VbColor BackColor() const { return back_; }
    void setBackColor(gdi::VbColor c);

private:
    gdi::VbColor back_ = 0xC0C0C0;
};

}  // namespace ui
