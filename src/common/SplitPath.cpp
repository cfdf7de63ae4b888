/*
 * Separates folder and file name in place, through the caller's two strings.
 */
#include "common/SplitPath.h"

#include "platform/runtime/ProgramFolder.h"

namespace paths {

void Split_Path(QString& path, QString& folder)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0) {
        // The folder must be taken first, since the next line overwrites path.
        folder = path.left(slash + 1);
        path = path.mid(slash + 1);
    } else if (folder.isEmpty()) {
        folder = vb::ProgramFolder();
    }
}

} // namespace paths
