/*
 * Computes, shows and stores the map's scale from the ruler box on the map window. Lengths pass
 * through three units: rulerMapLength turns the box's window pixels into map pixels,
 * printedMmPerMapPixel turns those into printed millimetres, and Get_Massstab_Text sets them
 * against the length in nature. Set_Massstab checks its lengths and coordinates first, then writes
 * the row, and only after a successful write changes the scale values shared with the map window
 * and the printing module. The two Show functions do nothing unless both windows are loaded.
 */
#include "analysis/ScaleEntry.h"

#include "analysis/MeasureWindows.h"
#include "common/LineControl.h"
#include "document/CurrentRow.h"
#include "document/EntryDatabase.h"
#include "document/MapOpening.h"
#include "document/TextHelpers.h"
#include "entries/FieldValues.h"
#include "mapview/ControlPlace.h"
#include "mapview/Map.h"
#include "mapview/MapCoords.h"
#include "mapview/Zoom.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/SharedState.h"
#include "printing/ScaleValues.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cfloat>
#include <cmath>

namespace analysis {

namespace {

const bool scaleEntryRegistered = vb::registerSharedState([] {
    printing::nMassKarte = 0;
    printing::dMassNatur = 0;
    printing::strMassEinheit.clear();
});

// 1440 twips and 25.4 mm both make an inch, so a millimetre is about 56.7 twips.
const double kTwipsPerMm = 1440.0 / 25.4;

}  // namespace

// The match is exact, so callers trim the combo box's text first. The 0 for an unknown unit is a
// mark that Get_Massstab_Text tests for, not a usable factor.
double natureUnitFactor(const QString& unit)
{
    if (unit == QLatin1String("Millimeter"))
        return 1;
    if (unit == QLatin1String("Zentimeter"))
        return 10;
    if (unit == QLatin1String("Meter"))
        return 1000;
    if (unit == QLatin1String("Kilometer"))
        return 1000000;
    return 0;
}

namespace {

QString unitSuffix(const QString& unit)
{
    if (unit == QLatin1String("Zentimeter"))
        return QStringLiteral(" cm");
    if (unit == QLatin1String("Meter"))
        return QStringLiteral(" m");
    if (unit == QLatin1String("Kilometer"))
        return QStringLiteral(" km");
    return QStringLiteral(" mm");
}

bool isScaleRow(const dao::Recordset& rs)
{
    bool ok = false;
    // A Typ that does not convert to a number leaves ok false, so the row is passed over instead
    // of raising an error.
    const int typ = rs.Fields("Typ").Value().toInt(&ok);
    return ok && typ == doc::TypMassstab;
}

bool fitsInt16(double v)
{
    // Rounds before comparing, as the callers do before their cast: 32767.4 fits, 32767.6 becomes
    // 32768 and does not. NaN and infinity fail the first test.
    return std::isfinite(v) && std::nearbyint(v) >= INT16_MIN && std::nearbyint(v) <= INT16_MAX;
}

// What Set_Massstab writes, computed in full before the row is touched.
struct ScaleRow {
    std::int16_t mapLength = 0;
    float nature = 0;
    bool horizontal = true;
    int x = 0, y = 0;
};

}  // namespace

bool findScaleRow(dao::Recordset& rs)
{
    rs.MoveFirst();
    for (; !rs.Eof(); rs.MoveNext())
        if (isScaleRow(rs))
            return true;
    return false;
}

void Check_Massstab()
{
    doc::CurrentRowGuard keepCurrentRow;
    (void)scaleEntryRegistered;
    vb::ignoreErrors([] {
        forms::Map& m = *::Map;
        dao::Recordset& rs = doc::rsMapData;
        // Masstab is cleared only once MoveFirst has gone through; if that fails, the old flag
        // stays.
        rs.MoveFirst();
        m.Masstab = false;
        for (; !rs.Eof(); rs.MoveNext())
            if (isScaleRow(rs))
                m.Masstab = true;
    });
}

double printedMmPerMapPixel()
{
    // A map 2000 pixels wide and 500 mm across gives 0.25 mm a pixel, and a print factor of 2
    // makes it 0.5. Without a known size, 15 twips per screen pixel would give about 0.265 mm
    // before the factor.
    const double perPixel = doc::nMapWidth > 0 && doc::dMapWidthMM > 0
                                ? double(doc::dMapWidthMM) / doc::nMapWidth
                                : vb::TwipsPerPixelX() / kTwipsPerMm;
    return doc::dDruckfaktor * perPixel;
}

QString Get_Massstab_Text(const QString& unit, std::int16_t mapLength, float natureLength)
{
    const QString none = QStringLiteral("Maßstab = 1 : ?");
    const double k = natureUnitFactor(unit);
    const double printed = mapLength * printedMmPerMapPixel();
    if (k == 0 || !(printed != 0))
        return none;
    // With 500 map pixels at 0.25 mm the printed length is 125 mm; 5 Kilometer are 5 000 000 mm,
    // so the ratio is 40000. A negative length in nature ends below 1 and gives the "?" text.
    const double ratio = double(natureLength) * k / printed;
    if (!std::isfinite(ratio) || ratio < 1)
        return none;
    return QStringLiteral("Maßstab = 1 : ") + vb::Format(ratio, QStringLiteral("# ### ###"));
}

double rulerMapLength(bool horizontal)
{
    const forms::Map& m = *::Map;
    const mapview::ControlPlace box = mapview::placeOf(m.pic);
    return (horizontal ? box.Width : box.Height) * double(m.Bzf);
}

void Show_Massstab()
{
    if (!::frmMass.loaded() || !::Map.loaded())
        return;
    vb::ignoreErrors([] {
        forms::frmMass& w = *::frmMass;
        if (w.txtMass2->text().contains(QLatin1Char('?')))
            return;
        const double length = rulerMapLength(w.optHorizontal->isChecked());
        const double nature = doc::Val_Komma(w.txtMass2->text());
        // Both ranges are tested before the casts below, because converting a value outside the
        // target type's range is undefined.
        if (!fitsInt16(length) || !std::isfinite(nature) || std::abs(nature) > FLT_MAX) {
            w.lblMass->setText(QStringLiteral("Maßstab = 1 : ?"));
            return;
        }
        w.lblMass->setText(Get_Massstab_Text(w.Combo->currentText().trimmed(), std::int16_t(std::nearbyint(length)),
                                             float(nature)));
    });
}

void Set_Massstab()
{
    doc::WriteWithoutUndo noUndo;
    forms::frmMass& w = *::frmMass;
    forms::Map& m = *::Map;
    const QChar cr(13);
    auto refuse = [&](const QString& text) {
        vb::MsgBox(text, ui::vbQuestion, QStringLiteral("Maßstab sichern nicht möglich!"));
        w.Tag = QStringLiteral("No");
    };
    auto tooLarge = [&] {
        refuse(QStringLiteral("Länge auf dem Papier: ") + w.txtMass1->text() + QStringLiteral(" mm") + cr +
               QStringLiteral("Strecke in der Natur: ") + w.txtMass2->text() + cr +
               QStringLiteral("Bitte geben Sie kleinere Zahlenwerte als 30000 an."));
        vb::ignoreErrors([&] { w.txtMass2->setFocus(); });
    };

    // Steps 1 to 3 and 9 to 10: everything checked before the row is touched,
    // so a refused save writes nothing.
    ScaleRow row;
    const mapview::ControlPlace box = mapview::placeOf(m.pic);
    // The direction comes from the box's tag, not from the option buttons, so the caller must have
    // set the tag before saving.
    if (m.pic->Tag == QLatin1String("H"))
        row.horizontal = true;
    else if (m.pic->Tag == QLatin1String("V"))
        row.horizontal = false;
    else
        return refuse(QStringLiteral("Maßstab vertikal oder horizontal?"));
    const double length = rulerMapLength(row.horizontal);
    if (!fitsInt16(length))
        return tooLarge();
    row.mapLength = std::int16_t(std::nearbyint(length));
    const double nature = doc::Val_Komma(w.txtMass2->text());
    // Größe keeps the nature length as a 16-bit number.
    if (!std::isfinite(nature) || std::abs(nature) > FLT_MAX || !fitsInt16(nature))
        return tooLarge();
    row.nature = float(nature);
    // A ruler of 0.4 map pixels has been rounded to 0 and is refused here. A mapLength of at least
    // 1 also keeps the later division for m.MASS valid.
    if (row.nature <= 0 || row.mapLength < 1) {
        refuse(QStringLiteral("Länge auf dem Papier: ") + w.txtMass1->text() + QLatin1Char(' ') +
               w.cmbKarte->currentText() + cr +
               QStringLiteral("Bitte geben Sie an, wie lang diese Strecke in der Natur ist."));
        vb::ignoreErrors([&] {
            QPalette p = w.txtMass2->palette();
            p.setColor(QPalette::Base, QColor(255, 255, 0));
            w.txtMass2->setPalette(p);
            w.txtMass2->setFocus();
        });
        return;
    }
    // The bar's top-left corner: the box moves 3 pixels down (horizontal) or
    // the anchor 13 pixels right (vertical) once the row is stored.
    const float windowX = row.horizontal ? m.Line1->X1 : m.Line1->X1 + 13;
    // The 13 follows from the layout: MassLinie puts a vertical ruler's Line1 10 pixels left of
    // the box, and Mass_Zeichnen draws the bar 3 pixels inside it. With the box at 100, Line1->X1
    // is 90 and the bar begins at 103.
    const float windowY = row.horizontal ? box.Top + 3 : box.Top;
    if (!mapview::Get_MapKoord(int(std::nearbyint(windowX)), int(std::nearbyint(windowY))))
        return tooLarge();
    // Get_MapKoord leaves its result in the shared nMapX and nMapY, so they are copied before
    // another call can change them.
    row.x = mapview::nMapX;
    row.y = mapview::nMapY;
    // The far corner has to fit 16 bits as well: x 32500 with a length of 500 ends at 33000 and is
    // refused.
    if (row.x + row.mapLength > INT16_MAX || row.y + 10 > INT16_MAX)
        return tooLarge();

    // Steps 4 to 11: the first Typ 11 row is edited, else one is added. A
    // failing write is undone: nothing of the scale changes.
    dao::Recordset& rs = doc::rsMapData;
    bool isNew = false;
    try {
        if (findScaleRow(rs)) {
            rs.Edit();
        } else {
            rs.MoveLast();
            rs.AddNew();
            isNew = true;
        }
        rs.Fields("ID") = QStringLiteral("Maßstab");
        rs.Fields("Eintrag") = w.Combo->currentText();
        rs.Fields("Schrift") = w.txtMass2->text();
        rs.Fields("VG") = 9;
        rs.Fields("HG") = row.horizontal ? 0 : 1;
        rs.Fields("RA") = int(row.mapLength);
        rs.Fields("Größe") = double(row.nature);
        rs.Fields("Xmap") = row.x;
        rs.Fields("Ymap") = row.y;
        // The length goes into Xline for a vertical ruler too: MassLinie(1) reads it back as the
        // distance in X, whatever the direction.
        rs.Fields("Xline") = row.x + row.mapLength;
        rs.Fields("Yline") = row.y + 10;
        rs.Fields("Typ") = int(doc::TypMassstab);
        rs.Update();
    } catch (const vb::VbError& e) {
        // Cancelling has its own error guard, so a second failure here cannot keep the message for
        // the first from being shown.
        vb::ignoreErrors([&] {
            if (rs.EditMode() != 0)
                rs.CancelUpdate();
        });
        vb::MsgBox(e.description() + cr + QStringLiteral("Fehler beim Lesen der Tabelle."), ui::vbExclamation,
                   QStringLiteral("Maßstab"));
        w.Tag = QStringLiteral("No");
        return;
    }

    // Steps 11 to 16: from here on failures are ignored.
    m.Masstab = true;
    vb::ignoreErrors([&] {
        // After Update, a DAO recordset does not stand on the row just added. The move makes the
        // bookmark taken below that of the scale row; an edited row is current already.
        if (isNew)
            rs.MoveLast();
    });
    vb::ignoreErrors([] { entries::setTableDirty(); });
    vb::ignoreErrors([&] { mapview::makeRowActive(m, rs.Bookmark()); });
    const QString unit = w.Combo->currentText().trimmed();
    // Nature length for one map pixel: 5 over 500 pixels gives 0.01, in the unit that MASSEINHT
    // names.
    vb::ignoreErrors([&] { m.MASS = float(doc::Val_Komma(w.txtMass2->text()) / row.mapLength); });
    m.MASSEINHT = unitSuffix(unit);
    printing::nMassKarte = row.mapLength;
    printing::dMassNatur = row.nature;
    // The print preview reads the unit with the lengths: it follows the save.
    printing::strMassEinheit = unit;
    vb::ignoreErrors([&] { w.lblMass->setText(Get_Massstab_Text(unit, row.mapLength, row.nature)); });
    vb::ignoreErrors([&] {
        if (row.horizontal)
            mapview::setTop(m.pic, box.Top + 3);
        else
            m.Line1->setPoints(m.Line1->X1 + 13, m.Line1->Y1, m.Line1->X2, m.Line1->Y2);
    });
    vb::ignoreErrors([&] { w.MassLinie(6); });
    // MassLinie sets the window's tag to "Cg", so the tag can be emptied only after it has run.
    w.Tag.clear();
    vb::ignoreErrors([&] { w.btnDel->setEnabled(true); });
}

double rulerBoxLength(double mapPixels, bool millimetres)
{
    // Inverse of typedMapPixels: at 0.2646 mm a pixel, 250 map pixels show as 66.15 mm, and typing
    // 66.15 leads back to 250. Both must use the same factor, or leaving the box would change the
    // ruler.
    return millimetres ? mapPixels * printedMmPerMapPixel() : mapPixels;
}

double typedMapPixels(double typed, bool millimetres)
{
    return millimetres ? typed / printedMmPerMapPixel() : typed;
}

void Show_Laenge()
{
    if (!::frmMass.loaded() || !::Map.loaded())
        return;
    vb::ignoreErrors([] {
        forms::frmMass& w = *::frmMass;
        const double mapPixels = rulerMapLength(w.optHorizontal->isChecked());
        // Index 1 of cmbKarte is the millimetre choice; txtMass1_LostFocus reads the typed length
        // by the same index.
        if (w.cmbKarte->currentIndex() == 1)
            w.txtMass1->setText(vb::Format(rulerBoxLength(mapPixels, true), QStringLiteral("###0.0")));
        else
            w.txtMass1->setText(vb::Str(static_cast<long long>(vb::CLng(mapPixels))));
    });
}

}  // namespace analysis
