// The bitmap window: a plain window with one picture box, in which a
// picture being made (a new blank map) is shown at its true size.
#pragma once

#include "platform/ui/Forms.h"

#include <QImage>
#include <QWidget>

namespace exchange {

// The picture box: it shows its persistent image, white where nothing is drawn.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // Sizes the box and its image; the image is cleared to the back colour.
    void setPictureSize(QSize size);
    void setBackColor(QColor colour);
    // The image the box holds (what saving the picture writes).
    const QImage& Image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
    QColor back_ = Qt::white;
};

}  // namespace exchange

namespace forms {

class frmBMP : public ui::Form<QWidget> {
    Q_OBJECT
public:
    frmBMP();

    exchange::PictureBox* pic = nullptr;

    // Makes the picture box this size and fits the window's inner area to it.
    void setPictureSize(QSize size);
};

}  // namespace forms

inline ui::FormRef<forms::frmBMP> frmBMP;
