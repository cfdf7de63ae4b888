#include "exchange/BitmapExport.h"

#include "document/EntryDatabase.h"
#include "document/MapOpening.h"
#include "exchange/ExportValues.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/UiHost.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include <cmath>

namespace exchange {

namespace {

bool fail(const QString& text)
{
    vb::MsgBox(text, ui::vbOKOnly + ui::vbInformation, QStringLiteral("Bitmap"));
    return true;
}

int screenWidthPixels()
{
    if (nExportScreenWidth > 0)
        return nExportScreenWidth;
    if (QScreen* s = QGuiApplication::primaryScreen())
        return s->geometry().width();
    return 1024;
}

}  // namespace

bool Export_Bitmap(int mode)
{
    if (mode != 2)
        return true;
    if (!::Map.loaded() || ::Map->MapClip[0].isEmpty())
        return fail(QStringLiteral("Keine Karte geöffnet."));
    forms::Map& m = *::Map;
    try {
        doc::nMapWidth = m.MapClip[0].Width();
        doc::nMapHeight = m.MapClip[0].Height();
        doc::dMapWidthMM = float(doc::nMapWidth * ui::twipsPerPixelX(&m) / 1440.0 * 25.4);
        doc::dMapHeightMM = float(doc::nMapHeight * ui::twipsPerPixelY(&m) / 1440.0 * 25.4);
        const int width = std::min(screenWidthPixels(), 32767);
        const int height = int(std::lround(double(width) * doc::nMapHeight / doc::nMapWidth));
        if (height < 1 || height > 32767)
            return fail(QStringLiteral("Die Karte ist für die Druckvorschau zu schmal."));

        // The map with its entries as the full redraw draws them: the whole
        // map must lie in the window, from its top-left corner.
        mapview::Redraw_Map();
        const QImage shown = m.surface().Image();
        const int shownW = int(std::floor(doc::nMapWidth / m.Bzf));
        const int shownH = int(std::floor(doc::nMapHeight / m.Bzf));
        if (m.SX != 0 || m.SY != 0 || m.Bzf <= 0 || shownW > shown.width() || shownH > shown.height() || shownW < 1 ||
            shownH < 1)
            return fail(QStringLiteral("Für die Druckvorschau muss die ganze Karte im Kartenfenster zu sehen sein.\n"
                                       "Bitte die Karte verkleinern (Zoom) und die Druckvorschau erneut aufrufen."));
        const QImage picture = shown.copy(0, 0, shownW, shownH)
                                   .scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                   .convertToFormat(QImage::Format_RGB888);
        const QString path = vb::inProgramFolder(QStringLiteral("Temp.bmp"));
        if (!picture.save(path, "BMP"))
            return fail(QStringLiteral("Temp.bmp konnte nicht geschrieben werden:\n") + path);
        nBildBreite = std::int16_t(width);
        nBildHoehe = std::int16_t(height);
        return false;
    } catch (const vb::VbError& e) {
        return fail(e.description());
    } catch (const std::bad_alloc&) {
        return fail(vb::errorText(vb::err::OutOfMemory));
    }
}

}  // namespace exchange
