/*
 * Builds the sorted list of installed font faces on the first call and hands out the same list
 * afterwards. QFontDatabase needs the application object, so that call must come after its
 * creation.
 */
#include "common/FontList.h"

#include "platform/gdi/Fonts.h"

#include <QFontDatabase>
#include <QSet>

namespace common {

const QStringList& fontFaces()
{
    static const QStringList faces = [] {
        QStringList all = gdi::mappedFaces();
        for (const QString& family : QFontDatabase::families())
            if (!QFontDatabase::isPrivateFamily(family))
                all << family;
        QStringList list;
        // Case-folded names catch duplicates; the mapped faces come first, so their spelling wins.
        QSet<QString> seen;
        for (const QString& face : all) {
            if (!gdi::fontInstalled(face) || seen.contains(face.toCaseFolded()))
                continue;
            seen.insert(face.toCaseFolded());
            list << face;
        }
        std::sort(list.begin(), list.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        return list;
    }();
    return faces;
}

}  // namespace common
