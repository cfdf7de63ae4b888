/*
 * Builds the text block that lists the print settings in force, from the map's size to the font
 * factor. It reads them from the document and page globals, the printer and the open map, so these
 * must be up to date, and a map must exist, before the call. Most rows share one layout made by
 * small lambdas: padded label, tab, value, tab, unit.
 */
#include "printing/PreviewSummary.h"

#include "document/EntryDatabase.h"
#include "document/MapOpening.h"
#include "document/TextHelpers.h"
#include "mapview/Map.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "printing/PageValues.h"
#include "printing/Printer.h"

#include <QLocale>
#include <QString>

namespace printing {

namespace {

// The print factor as the user reads numbers: "0,75", "1,5", "2".
QString summaryFactor(double factor)
{
    // For a whole number the pattern leaves the decimal sign at the end: with a German locale 2
    // gives "2," and loses the comma below, while 0.75 stays "0,75".
    QString text = vb::Format(factor, QStringLiteral("0.###"));
    const QString point = QLocale().decimalPoint();
    if (text.endsWith(point))
        text.chop(point.size());
    return text;
}

}  // namespace

QString Summary_Text(bool saved, const QString& printedHeight, const QString& printedWidth)
{
    const QChar CR(13);
    const QChar TAB(9);
    // Decoding comes before padding, so an umlaut counts as one character of the 20, not as two
    // bytes.
    auto label = [](const char* text) { return QString::fromUtf8(text).leftJustified(20); };
    auto cm = [](double mm) { return vb::Format(mm / 10, QStringLiteral("0.0")); };
    auto line = [&](const char* text, const QString& value, const char* unit) {
        return label(text) + TAB + value + TAB + QString::fromUtf8(unit) + CR;
    };
    // "gespeichert" only when the header row holds the settings.
    QString s = saved ? vb::LoadResString(409)
                      : QStringLiteral("Folgende Druckeinstellungen\nwurden übernommen, aber nicht gespeichert: ");
    s += QString(CR) + CR;
    s += QStringLiteral("Ursprüngliche Größe der Karte:") + CR;
    s += line("Höhe", cm(doc::dMapHeightMM), "cm");
    s += line("Breite", cm(doc::dMapWidthMM), "cm") + CR;
    s += line("Vergrößerung:", summaryFactor(doc::dDruckfaktor), "fach") + CR;
    s += label("ergibt:") + CR;
    // Both values arrive as finished centimetre texts and must not pass through cm().
    s += line("Druckhöhe", printedHeight, "cm");
    s += line("DruckBreite", printedWidth, "cm") + CR;
    s += QStringLiteral("Seitenränder:") + CR;
    // The strip is added to the margin while both are millimetres: 10 and 4 give 14, shown as
    // "1,4".
    s += line("Links:", cm(nRandLinks + double(dHardclipLR)), "cm");
    s += line("Rechts:", cm(nRandRechts + double(dHardclipLR)), "cm");
    s += line("Oben:", cm(nRandOben + double(dHardclipOU)), "cm");
    s += line("Unten:", cm(nRandUnten + double(dHardclipOU)), "cm") + CR;
    const QString orientation = Printer.Orientation() == vbPRORPortrait ? QStringLiteral("hoch") : QStringLiteral("quer");
    s += label("Druckformat:") + doc::Align_Right(orientation, 15) + CR + CR;
    s += vb::LoadResString(156) + vb::Str(::Map->Seitenzahl) + CR + CR;
    s += QStringLiteral("Druckschrift vergößern:") +
         doc::Align_Right(QStringLiteral("* ") + vb::Format(doc::dSchriftFaktor, QStringLiteral("0.00")), 15);
    return s;
}

}  // namespace printing
