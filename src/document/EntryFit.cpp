#include "document/EntryFit.h"

#include "document/EntryDatabase.h"
#include "document/MapDocument.h"
#include "document/MapScale.h"
#include "entries/FieldValues.h"
#include "mapview/Map.h"
#include "platform/dao/Fields.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/Strings.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/UiHost.h"
#include "table/Tbl.h"

#include <QLabel>

#include <algorithm>
#include <optional>

namespace doc {

namespace {

using vb::CR;

QVariant field(const dao::Recordset& rs, const char* name)
{
    return rs.Fields(name).Value();
}

QString text(const QVariant& value)
{
    return dao::types::isNull(value) ? QString() : value.toString();
}

void hideReport(forms::Map& map)
{
    QLabel* label = map.lblShape;
    label->hide();
    label->setText(QString());
    // Back on the map window, where the label frames the active entry.
    if (label->parentWidget() != &map)
        label->setParent(&map);
}

// The report over the map: a white box across the top of the window, at
// least as wide as the window allows and as wide as its longest line. Over
// a map window too small for it, it lies over the main window's window
// area at the same place, so that none of it is cut off.
void showReport(forms::Map& map, const QString& report)
{
    QLabel* label = map.lblShape;
    QString shown = report;
    shown.replace(CR, QStringLiteral("\n"));
    label->setText(shown);
    label->setWordWrap(true);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setMargin(6);
    int widest = 0;
    const QFontMetrics metrics(label->font());
    for (const QString& line : shown.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const int textWidth = widest + 2 * (label->margin() + label->frameWidth()) + 4;
    QWidget* area = map.parentWidget() ? map.parentWidget()->parentWidget() : nullptr;
    const int room = area ? area->width() - 20 : textWidth;
    const int width = std::max({200, map.width() - 20, std::min(textWidth, room)});
    QPoint at(10, 10);
    if (area && width > map.width() - 20) {
        at = map.mapTo(area, at);
        at.setX(std::clamp(at.x(), 0, std::max(0, area->width() - width)));
        label->setParent(area);
    }
    label->setFixedWidth(width);
    label->adjustSize();
    label->move(at);
    label->raise();
    label->show();
}

}  // namespace

int Check_Karte_Eintraege()
{
    forms::Map& map = *::Map;
    map.surface().Cls();
    map.surface().setAutoRedraw(true);
    map.surface().setFontSize(8);

    rsMapData = ::Tbl->Data1->recordset();
    dao::Recordset& rs = rsMapData;
    rs.MoveFirst();

    const QVariant storedWidth = field(rs, "Xmap");
    const QVariant storedHeight = field(rs, "Ymap");
    const int height = dao::types::isNull(storedHeight) ? 0 : storedHeight.toInt();
    if (height <= 10)
        return 1;
    const bool widthAgrees = dao::types::isNull(storedWidth) || storedWidth.toInt() == nMapWidth;
    if (widthAgrees && height == nMapHeight) {
        hideReport(map);
        return 1;
    }

    const int width = dao::types::isNull(storedWidth) ? 0 : storedWidth.toInt();
    QString report = vb::LoadResString(472) + vb::LoadResString(471) + vb::LoadResString(474) + text(field(rs, "Schrift")) + vb::LoadResString(478);
    report += vb::LoadResString(475) + vb::Str(width) + QStringLiteral("    Xmap");
    report += vb::LoadResString(476) + QLatin1Char(' ') + vb::Str(height) + QStringLiteral("    Ymap");
    report += vb::LoadResString(473) + strMapPath + vb::LoadResString(479);
    report += vb::LoadResString(475) + vb::Str(nMapWidth) + vb::LoadResString(476) + QLatin1Char(' ') + vb::Str(nMapHeight);
    report += vb::LoadResString(477) + vb::LoadResString(485);
    const QString source = text(field(rs, "Eintrag"));

    // Entries beyond the image; scale bars and coordinate-grid rows do not count.
    int beyond = 0;
    int maxX = 0;
    int maxY = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QVariant typ = field(rs, "Typ");
        if (!dao::types::isNull(typ) && (typ.toInt() == TypMassstab || typ.toInt() == TypGitter))
            continue;
        int x = 0;
        int y = 0;
        try {
            x = entries::int16Of(field(rs, "Xmap"));
            y = entries::int16Of(field(rs, "Ymap"));
        } catch (const vb::VbError& e) {
            // The opening's question names the table and the row, so the
            // user can find the value that does not fit.
            throw vb::VbError(e.number(), e.description() + failedRowText(rs), e.source());
        }
        if (x > nMapWidth || y > nMapHeight)
            ++beyond;
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    if (beyond > 0) {
        report += CR + vb::Str(beyond) + vb::LoadResString(1080);
        // A quotient only where its maximum is above 0: entries beyond the
        // image in one direction only may all lie at 0 in the other.
        std::optional<double> factor;
        if (maxX > 0)
            factor = double(nMapWidth) / maxX * 100.0;
        if (maxY > 0)
            factor = std::max(factor.value_or(double(nMapHeight) / maxY * 100.0), double(nMapHeight) / maxY * 100.0);
        if (factor)
            report += vb::LoadResString(1082) + vb::Format(*factor, QStringLiteral("##0.0")) + QStringLiteral("%");
    }

    rs.MoveFirst();
    showReport(map, report);
    vb::MsgBox(vb::LoadResString(70) + CR + source + CR + QStringLiteral("paßt nicht!"), ui::vbExclamation + ui::vbOKOnly, vb::LoadResString(472));
    hideReport(map);
    return -1;
}

}  // namespace doc
