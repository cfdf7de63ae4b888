// The zoom levels both programs' map windows keep: level 0 the map image,
// 1 half and 2 a quarter of it (built once), 3 the image reduced for one
// other factor (rebuilt when the factor changes). Reduced views are made by
// scaling once and keeping the result, never by shrinking the full image on
// every redraw.
#pragma once

#include "platform/gdi/MapClip.h"

#include <functional>

namespace vb {
class Steps;
}

namespace zoom {

// The percentage a zoom factor (map pixels per window pixel) shows: 100 /
// factor, rounded half to even.
int percentOf(float factor);

// The code a level-3 picture is tagged with: the whole part of 100 × factor.
int factorCode(float factor);

// Which level shows a factor, and for level 3 what it is made from.
struct LevelChoice {
    int level = 0;  // 0 up to factor 1, 1 at exactly 2, 2 at exactly 4, else 3
    int source = -1;  // level 3's source: 0 below 2, 1 below 4, else 2
    float relative = 1;  // level 3's reduction of its source
};
LevelChoice chooseLevel(float factor);

// Whether level 3 holds the picture built for this factor.
bool levelCurrent(const gdi::PictureClipArray& clips, int level, float factor);

// A level picture's size: the source's divided by `by`, each side rounded
// half to even (a 1001-pixel side halves to 500).
QSize reducedSize(QSize source, float by);

// Levels 1 and 2 hold their picture once their tag reads "1".
bool halfLevelBuilt(const gdi::PictureClipArray& clips, int level);

// The level build: makes level `target` from level `source` at `size` and
// tags it with the factor code, unless its tag already holds that code.
// `beforeScaling` runs just before a picture is scaled (the callers' status
// hint). When the smooth reduction cannot be made, the nearest-pixel one is
// tried; a failure of both is the caller's VbError.
void buildLevel(gdi::PictureClipArray& clips, int target, int source, QSize size, float factor,
                const std::function<void()>& beforeScaling);

// Levels 1 and 2 for a factor of 2 or more, each made once from the level
// before it and then tagged "1"; `kn` names the level being made. The build
// and the tagging of each level are steps of the caller's `step`.
void buildHalfLevels(gdi::PictureClipArray& clips, float factor, int& kn, vb::Steps& step,
                     const std::function<void()>& beforeScaling);

}  // namespace zoom
