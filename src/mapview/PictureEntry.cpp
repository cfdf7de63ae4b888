#include "mapview/PictureEntry.h"

#include "document/MapDocument.h"
#include "entries/EntryAttributes.h"
#include "mapview/KindSteps.h"
#include "mapview/Map.h"
#include "mapview/RedrawQuestions.h"
#include "mapview/RedrawRow.h"
#include "mapview/RedrawState.h"
#include "mapview/ReferenceLines.h"
#include "mapview/TextRender.h"
#include "platform/gdi/PictureCache.h"
#include "platform/gdi/Surface.h"
#include "platform/runtime/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <cmath>

namespace mapview {

namespace {

constexpr gdi::VbColor kWhite = gdi::vbRGB(255, 255, 255);
constexpr gdi::VbColor kRed = gdi::vbRGB(255, 0, 0);

int R(float v)
{
    return static_cast<int>(std::nearbyint(v));
}

// The rows whose missing picture was asked about, for the map they belong to.
QString askedForMap;
QSet<QString> asked;

// Queues the missing picture's question unless this entry was asked about
// since the map was opened. It is not one of the row's errors: it neither
// counts towards the repair question nor ends the row.
void queuePictureQuestion(const vb::VbError& error, RedrawRow& row)
{
    if (askedForMap != doc::strMapPath) {
        asked.clear();
        askedForMap = doc::strMapPath;
    }
    FailedRow failed = row.failed();
    if (failed.bookmark.isEmpty() || asked.contains(failed.bookmark))
        return;
    asked.insert(failed.bookmark);
    redrawQuestions().add(deletionQuestion(error, failed));
}

// A Windows path from a drive, a share or the root ("C:\...", "\\server\...",
// "\..."): not relative, though it does not start with "/".
bool isWindowsAbsolute(const QString& path)
{
    return path.startsWith(QLatin1String("\\")) || (path.size() > 1 && path[1] == u':');
}

}  // namespace

void drawPicturePlaceholder(gdi::Surface& s, double x, double y, double w, double h, double pixel)
{
    s.setDrawMode(gdi::DrawMode::CopyPen);
    s.setDrawWidth(1);
    s.setForeColor(kRed);
    s.setFillColor(kWhite);
    s.setFillStyle(gdi::FillStyle::Solid);
    s.Line(x, y, x + w - pixel, y + h - pixel, {}, gdi::LineBox::B);
    s.setFillStyle(gdi::FillStyle::Transparent);
    s.Line(x, y, x + w - pixel, y + h - pixel);
    s.Line(x + w - pixel, y, x, y + h - pixel);
}

QString resolvePicturePath(const QString& path, const QString& mapPath)
{
    if (path.isEmpty())
        return path;
    const QDir folder = QFileInfo(mapPath).absoluteDir();
    if (QDir::isRelativePath(path) && !isWindowsAbsolute(path)) {
        // Relative to the map's folder, else to the program folder (the
        // example pictures), never to the current folder.
        for (const QDir& base : {folder, QDir(vb::ProgramFolder())}) {
            const QString candidate = base.filePath(path);
            if (QFileInfo::exists(candidate))
                return candidate;
        }
    } else if (QFileInfo::exists(path)) {
        return path;
    }
    const qsizetype cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    const QString name = path.mid(cut + 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return path;
    if (folder.exists(name))
        return folder.filePath(name);
    const QStringList files = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& file : files)
        if (file.compare(name, Qt::CaseInsensitive) == 0)
            return folder.filePath(file);
    return path;
}

void forgetPictureQuestions()
{
    asked.clear();
    askedForMap.clear();
}

KindFlow drawPictureEntry(RedrawRow& row)
{
    forms::Map& m = *::Map;
    gdi::Surface& s = m.surface();
    QImage picture;
    try {
        picture = gdi::cachedPicture(resolvePicturePath(strEintrag, doc::strMapPath));
    } catch (const vb::VbError& error) {
        queuePictureQuestion(error, row);
    }
    const QSize size = picture.isNull() ? QSize(kPicturePlaceholder, kPicturePlaceholder) : picture.size();
    nBoxBreite = R(static_cast<float>(size.width()) / m.Bzf);
    nBoxHoehe = R(static_cast<float>(size.height()) / m.Bzf);
    // A picture has no text lines: the frame margin of the reference line's
    // box must not be whatever the previous text row left behind.
    nLineCount = 1;
    // The reference line lies under the picture.
    if (nRowXline >= 1) {
        ReferenceRow ref;
        ref.typ = row.Typ();
        ref.groesse = row.Groesse();
        ref.id = row.ID();
        ref.bookmark = row.bookmark();
        ref.deferErrors = true;
        Draw_ReferenceLineStep(s, nRowTyp, nRowXline, row.Yline(), ref, MapZoom{m.Bzf, m.SX, m.SY});
    }
    if (nBoxX > R(static_cast<float>(s.ScaleWidth())) || nBoxX < -nBoxBreite ||
        nBoxY > R(static_cast<float>(s.ScaleHeight())) || nBoxY < -nBoxHoehe)
        return KindFlow::NextRow;
    if (picture.isNull())
        drawPicturePlaceholder(s, nBoxX, nBoxY, nBoxBreite, nBoxHoehe, 1);
    else
        s.PaintPicture(picture, nBoxX, nBoxY, nBoxBreite, nBoxHoehe);

    if (entries::bRahmen) {
        s.setDrawWidth(m.DrawBreite);
        const int d = s.DrawWidth();
        nBoxBreite += d - 1;
        nBoxHoehe += d - 1;
        s.setForeColor(entries::nRgbRA);
        s.setFillStyle(gdi::FillStyle::Transparent);
        const float half = static_cast<float>(d) / 2.0f;
        const float x = static_cast<float>(nBoxX) - half, y = static_cast<float>(nBoxY) - half;
        s.Line(x, y, x + static_cast<float>(nBoxBreite), y + static_cast<float>(nBoxHoehe), {}, gdi::LineBox::B);
        // The frame is hit as well: the pixels its pen covers round the picture.
        rcDrawnBox = QRect(QPoint(int(std::floor(x - half)), int(std::floor(y - half))),
                           QPoint(int(std::ceil(x + float(nBoxBreite) + half)), int(std::ceil(y + float(nBoxHoehe) + half))));
    }
    return KindFlow::Region;
}

}  // namespace mapview
