/*
 * Each control carries its fractional corner and size as dynamic Qt properties on the widget
 * itself, next to its whole-pixel geometry. Setters write both; readers compare the two in kept().
 */
#include "mapview/ControlPlace.h"

#include <QVariant>
#include <QWidget>

#include <cmath>

namespace mapview {

namespace {

constexpr const char* kLeft = "vkLeft";
constexpr const char* kTop = "vkTop";
constexpr const char* kWidth = "vkWidth";
constexpr const char* kHeight = "vkHeight";
constexpr const char* kDragMode = "vkDragMode";

int whole(float v)
{
    // Setters and kept() must round alike, or a value just set would look outdated.
    return static_cast<int>(std::nearbyint(v));
}

// The kept value while the control still stands where it put it, else
// what it shows.
float kept(const QWidget* control, const char* name, int shown)
{
    const QVariant v = control->property(name);
    if (v.isValid()) {
        const float f = v.toFloat();
        // With 117.5 stored and the control at 118, this gives 117.5; after a plain move to 120 it
        // gives 120.
        if (whole(f) == shown)
            return f;
    }
    return float(shown);
}

}  // namespace

float leftOf(const QWidget* control)
{
    return kept(control, kLeft, control->x());
}

float topOf(const QWidget* control)
{
    return kept(control, kTop, control->y());
}

ControlPlace placeOf(const QWidget* control)
{
    return ControlPlace{leftOf(control), topOf(control), kept(control, kWidth, control->width()),
                        kept(control, kHeight, control->height())};
}

void setLeft(QWidget* control, float left)
{
    control->setProperty(kLeft, left);
    // Passing y() back unchanged leaves the stored top's fraction valid.
    control->move(whole(left), control->y());
}

void setTop(QWidget* control, float top)
{
    control->setProperty(kTop, top);
    control->move(control->x(), whole(top));
}

void setWidth(QWidget* control, float width)
{
    control->setProperty(kWidth, width);
    // A width of -3 is stored but shown as 0, so it reads back as 0.
    control->resize(std::max(0, whole(width)), control->height());
}

void setHeight(QWidget* control, float height)
{
    control->setProperty(kHeight, height);
    control->resize(control->width(), std::max(0, whole(height)));
}

int dragMode(const QWidget* control)
{
    // A control never given a mode yields 0, manual.
    return control->property(kDragMode).toInt();
}

void setDragMode(QWidget* control, int mode)
{
    control->setProperty(kDragMode, mode);
}

}  // namespace mapview
