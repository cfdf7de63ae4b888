/*
 * Works out the pixel size of a new blank map from its paper size in millimetres, checks the
 * chosen file name and writes the white bitmap. Sizes flow from dinPaper or typedMillimetres
 * through newMapPixels into Save_BlankMap. newMapRefusal rules names out altogether, whereas
 * Ask_ReplaceMap leaves the decision to the user; Save_BlankMap itself asks nothing, so both
 * belong before it.
 */
#include "document/NewMap.h"

#include "document/EntryDatabase.h"

#include "platform/gdi/BmpFile.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/Strings.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/UiHost.h"

#include <QFileInfo>
#include <QImage>

namespace doc {

namespace {

using vb::CR;

// An inch has 1440 twips, so 15 twips per pixel give 96 dpi.
double screenDpiX()
{
    return 1440.0 / vb::TwipsPerPixelX();
}

double screenDpiY()
{
    return 1440.0 / vb::TwipsPerPixelY();
}

}  // namespace

PaperSize dinPaper(int n)
{
    switch (n) {
    case 3:
        return {297, 420};
    case 4:
        return {210, 297};
    case 5:
        return {148, 210};
    case 6:
        return {105, 148};
    default:
        return {};
    }
}

int typedMillimetres(const QString& text)
{
    // Val stops at a comma, so "210,7" counts as 210.
    const double value = vb::Val(text);
    // Tested before CLng because the result must fit a 32-bit number; written as a negated range
    // so that a NaN also ends as 0.
    if (!(value > -2147483648.0 && value < 2147483647.0))
        return 0;
    return int(vb::CLng(value));
}

QSize newMapPixels(int widthMM, int heightMM, double dpiX, double dpiY)
{
    // DIN A6 upright at 96 dpi: 105 / 25.4 x 96 = 396.85 gives 397 pixels, and 148 mm give 559.
    const auto pixels = [](int mm, double dpi) { return int(vb::CLng(mm / 25.4 * dpi)); };
    return {pixels(widthMM, dpiX), pixels(heightMM, dpiY)};
}

QSize newMapPixels(int widthMM, int heightMM)
{
    return newMapPixels(widthMM, heightMM, screenDpiX(), screenDpiY());
}

QString existingEntryDatabase(const QString& mapPath)
{
    const QString mdb = mdbNameFor(mapPath);
    return QFileInfo(mdb).isFile() ? mdb : QString();
}

bool Ask_ReplaceMap(const QString& mapPath)
{
    if (!QFileInfo(mapPath).exists())
        return true;
    QString text = mapPath + CR + QStringLiteral("Diese Datei gibt es bereits.");
    const QString mdb = existingEntryDatabase(mapPath);
    if (!mdb.isEmpty())
        text += CR + CR + QStringLiteral("Zu dieser Karte gibt es die Tabelle der Karteneinträge") + CR + mdb + CR
            + QStringLiteral("Die Karte würde durch ein leeres Bild ersetzt; ihre Einträge lägen dann auf einer leeren "
                             "Karte.");
    text += CR + CR + QStringLiteral("Wollen Sie die Datei durch eine neue, leere Karte ersetzen?");
    // No is the default button, so a hasty Enter keeps the existing file.
    return vb::MsgBox(text, ui::vbYesNo + ui::vbDefaultButton2 + ui::vbExclamation, vb::LoadResString(940))
        == ui::vbYes;
}

QString newMapRefusal(const QString& path)
{
    if (const QString own = vb::writeRefusal(path); !own.isEmpty())
        return own;
    if (QFileInfo(path).isFile() && Is_EntryDatabase(path, false))
        return path + CR + QStringLiteral("Diese Datei ist eine Tabelle der Karteneinträge.") + CR
            + QStringLiteral("Eine neue Karte wird nicht in diese Datei gespeichert; ihre Einträge blieben nicht "
                             "erhalten.")
            + CR + QStringLiteral("Bitte wählen Sie einen anderen Dateinamen.");
    return {};
}

void Save_BlankMap(const QString& path, QSize pixels)
{
    // The image is null for an empty size as well as when memory runs out; a new QImage's pixels
    // are undefined until the fill.
    QImage image(pixels, QImage::Format_RGB888);
    if (image.isNull())
        throw vb::VbError(vb::err::OutOfMemory, vb::errorText(vb::err::OutOfMemory));
    image.fill(Qt::white);
    gdi::saveBmp(image, path, gdi::pelsPerMeterFromDpi(screenDpiX()), gdi::pelsPerMeterFromDpi(screenDpiY()));
}

}  // namespace doc
