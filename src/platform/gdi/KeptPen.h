// The pen and brush of a surface, kept while a renderer draws one part of an
// entry and put back when it is done. A surface's drawing state is shared by
// every entry drawn on it: a part that changes the width, mode or colours and
// leaves them would draw the next entry (or the next command's marks) with
// them. The text position and the font are the caller's, not kept here.
#pragma once

#include "platform/gdi/Surface.h"

namespace gdi {

class KeptPen {
public:
    explicit KeptPen(Surface* s) : s_(s)
    {
        if (!s_)
            return;
        fore_ = s_->ForeColor();
        fill_ = s_->FillColor();
        fillStyle_ = s_->FillStyle();
        width_ = s_->DrawWidth();
        style_ = s_->DrawStyle();
        mode_ = s_->DrawMode();
        transparent_ = s_->FontTransparent();
    }
    ~KeptPen()
    {
        if (!s_)
            return;
        // Putting back values the surface held cannot fail for a reason the
        // drawing could report; a destructor must not throw anyway.
        try {
            s_->setForeColor(fore_);
            s_->setFillColor(fill_);
            s_->setFillStyle(fillStyle_);
            s_->setDrawWidth(width_);
            s_->setDrawStyle(style_);
            s_->setDrawMode(mode_);
            s_->setFontTransparent(transparent_);
        } catch (...) {
        }
    }
    KeptPen(const KeptPen&) = delete;
    KeptPen& operator=(const KeptPen&) = delete;

private:
    Surface* s_;
    VbColor fore_{};
    VbColor fill_{};
    int fillStyle_ = 0;
    int width_ = 1;
    int style_ = 0;
    int mode_ = 0;
    bool transparent_ = false;
};

}  // namespace gdi
