/*
 * Chooses, builds and keeps the reduced pictures of a map. chooseLevel names the level and its
 * source; the half levels a source needs must be built before level 3 is made from them. Tags
 * record what each picture was built for, and the builders skip a level whose tag and picture
 * still match.
 */
#include "common/ZoomLevels.h"

#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/VbError.h"

#include <cmath>

namespace zoom {

int percentOf(float factor)
{
    return vb::CLng(100.0f / factor);
}

int factorCode(float factor)
{
    // Factors that differ only below a hundredth can share a code: 2.501 and 2.509 both give 250.
    return int(std::floor(100.0f * factor));
}

LevelChoice chooseLevel(float factor)
{
    if (factor <= 1)
        return {0, -1, factor};
    if (factor == 2)
        return {1, -1, 1};
    if (factor == 4)
        return {2, -1, 1};
    if (factor < 2)
        return {3, 0, factor};
    if (factor < 4)
        return {3, 1, factor / 2};
    // Level 2 is already reduced by 4, so factor 6 leaves 1.5 to do.
    return {3, 2, factor / 4};
}

bool levelCurrent(const gdi::PictureClipArray& clips, int level, float factor)
{
    bool ok = false;
    const int tag = clips[level].Tag.trimmed().toInt(&ok);
    // A tag that is no number fails through ok, and a matching tag without a picture does not
    // count either.
    return ok && tag == factorCode(factor) && !clips[level].isEmpty();
}

QSize reducedSize(QSize source, float by)
{
    return QSize(vb::CLng(source.width() / by), vb::CLng(source.height() / by));
}

bool halfLevelBuilt(const gdi::PictureClipArray& clips, int level)
{
    return clips[level].Tag.trimmed() == QLatin1String("1") && !clips[level].isEmpty();
}

void buildLevel(gdi::PictureClipArray& clips, int target, int source, QSize size, float factor,
                const std::function<void()>& beforeScaling)
{
    if (levelCurrent(clips, target, factor))
        return;
    if (beforeScaling)
        beforeScaling();
    clips[target].clear();
    QImage picture;
    try {
        picture = clips[source].reduced(size, gdi::StretchQuality::Fine);
    } catch (const vb::VbError&) {
        // The smooth copy could not be made: the plain one needs no scratch picture.
        picture = clips[source].reduced(size, gdi::StretchQuality::Coarse);
    }
    clips[target].setPicture(std::move(picture));
    // Tagged last, so a failed reduction never carries the new code.
    clips[target].Tag = QString::number(factorCode(factor));
}

void buildHalfLevels(gdi::PictureClipArray& clips, float factor, int& kn, vb::Steps& step,
                     const std::function<void()>& beforeScaling)
{
    for (int i = 1; i <= 2 && factor >= 2; ++i) {
        if (halfLevelBuilt(clips, i))
            continue;
        step([&] {
            // Set before the build, so kn already names this level if the build fails.
            kn = i;
            buildLevel(clips, i, i - 1, reducedSize(clips[i - 1].size(), 2), factor, beforeScaling);
        });
        // Replaces the factor code buildLevel left, such as 200, so that halfLevelBuilt accepts
        // the level for every later factor.
        step([&] { clips[i].Tag = QStringLiteral("1"); });
    }
}

}  // namespace zoom
