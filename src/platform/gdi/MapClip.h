// The zoom-level pictures of a map window: four pictures with a text tag
// each (level 0 the map at full size, 1 half, 2 a quarter, 3 any other
// reduction). The map window decides what goes where; these are the
// operations on one picture.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>

namespace gdi {

// Smooth ("fein") or nearest-pixel ("grob") scaling.
enum class StretchQuality { Fine, Coarse };

class PictureClip {
public:
    QString Tag = QStringLiteral("0");

    // The clip rectangle in the picture's own pixels (the part a map window
    // shows), and the size it is stretched to when taken out by Clip(); a
    // stretch size of 0 keeps the clip's own.
    int ClipX = 0;
    int ClipY = 0;
    int ClipWidth = 0;
    int ClipHeight = 0;
    int StretchX = 0;
    int StretchY = 0;

    const QImage& Picture() const { return picture_; }
    void setPicture(QImage picture) { picture_ = std::move(picture); }
    void clear() { picture_ = QImage(); }
    bool isEmpty() const { return picture_.isNull(); }

    int Width() const { return picture_.width(); }
    int Height() const { return picture_.height(); }
    QSize size() const { return picture_.size(); }

    // The whole picture reduced (or enlarged) to `target`. Fine averages
    // the covered pixels, coarse takes the nearest one and keeps the
    // picture's format. Throws VbError 480 when the copy cannot be made.
    QImage reduced(QSize target, StretchQuality quality = StretchQuality::Fine) const;

    // The `region` of the picture (its own pixels) stretched to `target`,
    // as an RGB32 image; parts of the region outside the picture are white.
    // Throws VbError 480 when the result cannot be made.
    QImage clipStretched(const QRect& region, QSize target, StretchQuality quality) const;

    // The clip rectangle stretched to StretchX × StretchY, as clipStretched.
    QImage Clip(StretchQuality quality) const;

private:
    QImage picture_;
};

class PictureClipArray {
public:
    static constexpr int Count = 4;

    // Elements 0 to 3; any other index is VbError 9.
    PictureClip& operator[](int index);
    const PictureClip& operator[](int index) const;

    // Every picture cleared and every tag "0", as a new map window has them.
    void clearAll();

private:
    std::array<PictureClip, Count> clips_;
};

}  // namespace gdi
