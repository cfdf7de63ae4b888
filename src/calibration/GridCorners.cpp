// The metric corner rows: choosing a corner, taking a clicked map position
// into it, typing its Rechtswert and Hochwert in overwrite mode, the zone
// and zone-count boxes, and clearing the rows; also the layout button of
// the geographic page.
#include "calibration/CalibrationDialog.h"
#include "calibration/CalibrationModel.h"
#include "calibration/Map.h"
#include "calibration/MapDrawing.h"
#include "calibration/frmGrid.h"
#include "calibration/frmMDI.h"
#include "common/MetricValue.h"
#include "common/StandardColours.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/UiHost.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tiklon::forms {

namespace {

// Per corner a, b, c, d: where the map is scrolled (scroll-bar values of
// 0 to 100) and the side words of the instruction (string numbers).
struct CornerPlace {
    int across;
    int down;
    int side1;
    int side2;
};
constexpr CornerPlace kCorners[4] = {
    { 0, 0, 642, 646 },
    { 100, 100, 644, 648 },
    { 0, 100, 642, 648 },
    { 100, 0, 644, 646 },
};

// A UTM Rechtswert has six digits; a Gauss-Krueger one seven, the first
// being the zone digit.
constexpr int kEastingLength = 6;
constexpr int kGkEastingLength = 7;
constexpr int kNorthingLength = 7;

const char kCornerLetters[4] = { 'a', 'b', 'c', 'd' };

QString cornerName(std::size_t i)
{
    return QStringLiteral("Eckpunkt ") + QLatin1Char(kCornerLetters[i]);
}

}  // namespace

void frmGrid::optRefpt_Click(int Index)
{
    if (Tag == QLatin1String("No") || Index < 0 || Index > 3)
        return;
    const std::size_t i = std::size_t(Index);
    const CornerPlace& place = kCorners[i];
    const QString sides = vb::LoadResString(place.side1) + vb::LoadResString(place.side2);
    vb::Steps step(0);
    step.withText([](const vb::VbError& e) { return e.description() + QStringLiteral("\rBezugspunkte, UTM - Eingabe"); })
        .withTitle(vb::LoadResString(10));
    step([&] {
        for (QLineEdit* box : { txtX[i], txtY[i], txtPix_X[i], txtPix_Y[i] })
            box->setEnabled(true);
    });
    std::int16_t code = 0;
    step([&] { code = Check_Eingabe(); });
    nEckpunkte = code;
    if (code == -1)
        return;
    if (code != 0) {
        if (!step([&] {
                Tag.clear();
                txtPix_X[i]->setToolTip(vb::LoadResString(688));
                txtPix_Y[i]->setToolTip(vb::LoadResString(690));
                lblInfo->setBackColor(common::standardColour(9));
                lblInfo->setAppearance(0);
                cmdApply->setText(QStringLiteral("Vorschau"));
                Draw_Lines(false);
            }))
            return;
    }
    if (!step([&] { lblInfo->setText(vb::LoadResString(640) + sides + vb::LoadResString(650) + vb::LoadResString(652) + vb::LoadResString(653)); }))
        return;
    if (!step([&] {
            txtX[i]->setToolTip(vb::LoadResString(670) + vb::LoadResString(672) + vb::LoadResString(676) + sides + vb::LoadResString(678));
            txtY[i]->setToolTip(vb::LoadResString(670) + vb::LoadResString(674) + vb::LoadResString(676) + sides + vb::LoadResString(678));
        }))
        return;
    if (!step([&] {
            if (!tiklon::Map.loaded())
                return;
            forms::Map& map = *tiklon::Map;
            Tag = QStringLiteral("No");
            map.HScroller->setValue(place.across);
            Tag.clear();
            map.VScroller->setValue(place.down);
        }))
        return;
    if (!step([&] { Fill_picKarte(Index); }))
        return;
    step([] {
        if (tiklon::Map.loaded())
            ui::setMousePointer(tiklon::Map.get(), ui::vbCrosshair);
    });
}

void frmGrid::cmdnRfpt_Click()
{
    vb::ignoreErrors([this] {
        auto* grid = qobject_cast<QGridLayout*>(fraGeogr->layout());
        if (!grid)
            return;
        grid->removeWidget(fraGeoTxt);
        if (cmdnRfpt->text() == QLatin1String("<<<<<")) {
            // From the frame's left edge, in the row above the schematic:
            // lying over it, it would hide its points from the mouse.
            grid->addWidget(fraGeoTxt, 0, 0, 1, 3);
            cmdnRfpt->setText(QStringLiteral(">>>>>"));
        } else {
            grid->addWidget(fraGeoTxt, 1, 1, 1, 2);
            cmdnRfpt->setText(QStringLiteral("<<<<<"));
        }
    });
}

bool frmGrid::entryWidened() const
{
    auto* grid = qobject_cast<QGridLayout*>(fraGeogr->layout());
    const int index = grid ? grid->indexOf(fraGeoTxt) : -1;
    if (index < 0)
        return false;
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(index, &row, &column, &rows, &columns);
    return column == 0;
}

void frmGrid::Set_Text()
{
    if (!tiklon::Map.loaded())
        return;
    forms::Map& map = *tiklon::Map;
    vb::Steps step(0);
    step.withText([](const vb::VbError& e) { return e.description(); })
        .withTitle(vb::LoadResString(87) + QStringLiteral(" Set_Text 699"));
    for (std::size_t i = 0; i < 4; ++i) {
        if (!step([&] {
                if (optRefpt[i]->isChecked()) {
                    cornerEdited();
                    setBoxColour(txtX[i], common::standardColour(14));
                    setBoxColour(txtY[i], common::standardColour(14));
                    txtPix_X[i]->setText(vb::Str((long long)map.ShapeX));
                    txtPix_Y[i]->setText(vb::Str((long long)map.ShapeY));
                } else {
                    for (QLineEdit* box : { txtX[i], txtY[i], txtPix_X[i], txtPix_Y[i] })
                        setBoxColour(box, common::standardColour(15));
                }
            }))
            return;
    }
    // The cross at the click, as two strokes over the map, and a circle.
    if (!step([&] {
            const int arm = vb::CLng(10 / double(map.Bzf));
            map.showCross(map.XCross, map.YCross, arm, common::standardColour(12));
            map.surface().setForeColor(common::standardColour(12));
            map.surface().Circle(map.XCross, map.YCross, 10);
        }))
        return;
    if (!step([&] {
            const QString next =
                QStringLiteral("\nNachdem Sie mindestens zwei Referenzpunkte eingetragen haben,\nwählen Sie 'Vorschau' rechts unten.");
            if (txtX[3]->isEnabled()) {
                lblInfo->setBackColor(common::standardColour(9));
                lblInfo->setText(next);
            } else {
                lblInfo->setText(QStringLiteral("Sie haben eine Position auf der Karte ausgewählt.\n") + valueLengthHint().mid(1)
                                 + QStringLiteral("und wählen Sie dann den nächsten Referenzpunkt.") + next);
                lblInfo->setAppearance(0);
                lblInfo->setBackColor(common::standardColour(9));
            }
        }))
        return;
    if (!step([] { Redraw_Map(); }))
        return;
    step([this] { Draw_Lines(false); });
}

// --- typing the coordinates ------------------------------------------------------------------

void frmGrid::cornerEdited()
{
    if (tiklon::frmMDI.loaded())
        tiklon::frmMDI->GridDirty = true;
}

namespace {
// The box's position after the last key typed into it while it has the
// keyboard; none after a Backspace.
constexpr const char* kTypedEnd = "typedEnd";
}  // namespace

bool frmGrid::coordinateKeyPress(QLineEdit* box, QChar typed)
{
    // Backspace: written over the character right of the caret, which the
    // box's own Backspace then removes again.
    if (typed.unicode() == 8) {
        box->setProperty(kTypedEnd, -1);
        vb::ignoreErrors([&] {
            const int n = box->cursorPosition() + 1;
            QString text = box->text();
            if (text.size() >= n) {
                text[n - 1] = typed;
                box->setText(text);
                box->setCursorPosition(n);
            }
            box->setModified(true);
        });
        return false;
    }
    // A selection is replaced as in any box.
    if (box->hasSelectedText())
        return false;
    // A typed character overwrites the one right of the caret (the box's
    // template digits); at the end it is appended. No key is dropped and
    // none overwrites the one typed before it: a value longer than the
    // system's digits ("33352500", "4 564 000") arrives whole for the one
    // reading to take or refuse.
    vb::ignoreErrors([&] {
        const int caret = box->cursorPosition();
        QString text = box->text();
        if (caret < text.size())
            text[caret] = typed;
        else
            text.insert(caret, typed);
        box->setText(text);
        box->setCursorPosition(caret + 1);
        box->setModified(true);
        box->setProperty(kTypedEnd, caret + 1);
    });
    return true;
}

void frmGrid::coordinateLostFocus(QLineEdit* box, int limit, const metric::MapForm* form)
{
    // Only what the user typed or pasted is filled and read: a text read
    // from a file stays as read (six Gauss-Krueger digits without the zone
    // digit would gain a seventh). Digits typed are the leading digits of
    // the value: a number of fewer digits gets zeros up to the system's
    // places. A value the one reading takes is then shown in the form the
    // corners are given in; one it refuses stays as typed for the corner
    // check to name what is wrong.
    const int typedEnd = box->property(kTypedEnd).isValid() ? box->property(kTypedEnd).toInt() : -1;
    box->setProperty(kTypedEnd, QVariant());
    vb::ignoreErrors([&] {
        if (!box->isModified())
            return;
        QString text = box->text();
        // Typed over the box's template from its start: the template
        // zeros right of the last key are no digits of the user's, so six
        // keys are six digits, not the leading six of seven.
        if (typedEnd > 0 && typedEnd < text.size()) {
            const QString rest = text.mid(typedEnd);
            if (std::all_of(rest.cbegin(), rest.cend(), [](QChar c) { return c == u'0' || c == u' '; }))
                text.truncate(typedEnd);
        }
        int digits = 0;
        bool plain = true;
        for (const QChar c : text) {
            if (c.isDigit())
                ++digits;
            else if (c != u' ')
                plain = false;
        }
        // Six digits are a whole Rechtswert without its zone digit.
        if (plain && digits < limit && !(form && digits == 6))
            text += QString(limit - digits, QLatin1Char('0'));
        const metric::Reading r =
            form ? metric::readRechtswert(text, *form) : metric::readHochwert(text);
        if (r.ok() && r.value != 0)
            text = metric::valueText(r.value);
        box->setText(text);
    });
}

metric::MapForm frmGrid::cornerForm(std::size_t i) const
{
    metric::MapForm form;
    // Held within the zones' range: a wild text names no zone, it fails no check.
    form.zone = int(std::clamp(vb::Val(txtZone->text().trimmed()), -1.0, 999.0));
    if (!optGK->isChecked())
        return form;  // UTM: the zone stands in its own box
    // Gauss-Krueger: seven digits with the zone digit in front, unless the
    // other corners were given with six (as older files wrote them).
    bool six = false, seven = false;
    for (std::size_t k = 0; k < 4; ++k) {
        if (k == i)
            continue;
        const double v = boxNumber(txtX[k]);
        if (v >= metric::kZoneFactor)
            seven = true;
        else if (v > 0)
            six = true;
    }
    form.zoneInFront = seven || !six;
    return form;
}

std::int32_t frmGrid::cornerEasting(std::size_t i) const
{
    const metric::Reading r = metric::readRechtswert(txtX[i]->text(), cornerForm(i));
    return r.ok() ? vb::CLng(r.value) : boxValue(txtX[i]);
}

int frmGrid::eastingLength() const
{
    return optGK->isChecked() ? kGkEastingLength : kEastingLength;
}

QString frmGrid::valueLengthHint() const
{
    QString hint = vb::LoadResString(658);
    if (optGK->isChecked())
        hint.replace(QStringLiteral("(max. 6 Stellen)"), QStringLiteral("(7 Stellen, vorne die Zonenziffer)"));
    return hint;
}

QString frmGrid::cornerPositionRefusal(std::size_t i, bool onMap) const
{
    for (QLineEdit* box : {txtPix_X[i], txtPix_Y[i]}) {
        const double v = boxNumber(box);
        const qint32 extent = box == txtPix_X[i] ? nMapWidth : nMapHeight;
        const bool beyond = v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max();
        // The file keeps the text as typed: "12a" would not read back.
        static const QRegularExpression whole(QStringLiteral("^-?\\d+$"));
        const bool notWhole = !whole.match(box->text().trimmed()).hasMatch();
        if (beyond || (onMap && (notWhole || v < 0 || (extent > 0 && v > extent))))
            return QStringLiteral("Die %1-Position ").arg(box == txtPix_X[i] ? QStringLiteral("X") : QStringLiteral("Y"))
                + box->text().trimmed() + QStringLiteral(" von ") + cornerName(i)
                + QStringLiteral(" liegt nicht auf der Karte.\nBitte klicken Sie den ") + cornerName(i)
                + QStringLiteral(" auf der Karte an.");
    }
    return {};
}

QString frmGrid::cornerValueRefusal(std::size_t i) const
{
    const QString corner = cornerName(i);
    const QString where = QStringLiteral(" von ") + corner;
    // A zone its system does not have names no meridian, and the file
    // written with it would not read back: UTM zones are 1 to 60, Gauss-
    // Krueger strips 0 to 60 (3 degrees each from Greenwich). No zone at all
    // is left to the reading's default.
    if (const QString zone = txtZone->text().trimmed(); !zone.isEmpty()) {
        const bool utm = !optGK->isChecked();
        // Digits, for UTM perhaps with the latitude band's letter ("32T").
        static const QRegularExpression utmForm(QStringLiteral("^\\d{1,2}[A-Za-z]?$"));
        static const QRegularExpression gkForm(QStringLiteral("^\\d{1,2}$"));
        const double n = vb::Val(zone);
        if (!(utm ? utmForm : gkForm).match(zone).hasMatch() || n < (utm ? 1 : 0) || n > 60)
            return QStringLiteral("Die Zone ") + zone + QStringLiteral(" gibt es nicht: ")
                + (utm ? QStringLiteral("UTM-Zonen reichen von 1 bis 60.")
                       : QStringLiteral("Gauß-Krüger-Zonen reichen von 0 bis 60."))
                + QStringLiteral("\nBitte korrigieren Sie die Zone.");
    }
    const QString northText = txtY[i]->text();
    const metric::Reading north = metric::readHochwert(northText);
    if (!north.ok())
        return metric::refusalText(north, QStringLiteral("Hochwert"), northText, {}, where)
            + QStringLiteral("\nBitte korrigieren Sie den Hochwert.");
    const metric::MapForm form = cornerForm(i);
    const QString eastText = txtX[i]->text();
    const metric::Reading reading = metric::readRechtswert(eastText, form);
    if (!reading.ok()) {
        QString text = metric::refusalText(reading, QStringLiteral("Rechtswert"), eastText, form, where);
        if (reading.fault != metric::Fault::OtherZone)
            return text + QStringLiteral("\nBitte korrigieren Sie den Rechtswert.");
        text += optGK->isChecked()
            ? QStringLiteral("\nEin Gauß-Krüger-Rechtswert hat sieben Stellen, vorne die Zonenziffer.")
            : QStringLiteral("\nEin UTM-Rechtswert hat sechs Stellen; davor darf die Zone stehen.");
        return text + QStringLiteral("\nBitte korrigieren Sie den Rechtswert oder die Zone.");
    }
    // A position beyond 32 bits, where the preview would overflow.
    if (const QString off = cornerPositionRefusal(i, false); !off.isEmpty())
        return off;
    if (!optGK->isChecked())
        return {};
    // A text read from a file or set by code with six digits beside a
    // corner with the zone digit: the corners would lie a zone apart.
    const double east = boxNumber(txtX[i]);
    if (east >= metric::kZoneFactor)
        return {};
    if (east <= 0)
        return {};
    // Six digits (a file written so) are taken only while no other corner
    // carries the zone digit: mixed, the corners lie a zone apart.
    for (std::size_t k = 0; k < 4; ++k) {
        if (k != i && boxNumber(txtX[k]) >= metric::kZoneFactor)
            return QStringLiteral("Der Rechtswert ") + txtX[i]->text().trimmed() + QStringLiteral(" von ") + corner
                + QStringLiteral(" hat keine Zonenziffer, der von ") + cornerName(k)
                + QStringLiteral(" hat eine.\nTragen Sie jeden Rechtswert mit sieben Stellen ein, "
                                 "vorne die Zonenziffer.");
    }
    return {};
}

void frmGrid::txtX_LostFocus(int Index)
{
    const metric::MapForm form = cornerForm(std::size_t(Index));
    coordinateLostFocus(txtX[std::size_t(Index)], eastingLength(), &form);
}

void frmGrid::txtY_LostFocus(int Index)
{
    coordinateLostFocus(txtY[std::size_t(Index)], kNorthingLength, nullptr);
}

bool frmGrid::cornerBoxEvent(QObject* watched, QEvent* event)
{
    for (std::size_t i = 0; i < 4; ++i) {
        const bool east = watched == txtX[i];
        if (!east && watched != txtY[i])
            continue;
        QLineEdit* box = east ? txtX[i] : txtY[i];
        const int limit = east ? eastingLength() : kNorthingLength;
        if (event->type() == QEvent::FocusOut) {
            const metric::MapForm form = cornerForm(i);
            coordinateLostFocus(box, limit, east ? &form : nullptr);
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Backspace) {
            cornerEdited();
            return coordinateKeyPress(box, QChar(8));
        }
        // Only characters: Enter, Escape and Tab keep their meaning.
        const QString text = key->text();
        if (text.size() != 1 || !text[0].isPrint() || (key->modifiers() & Qt::ControlModifier))
            return false;
        cornerEdited();
        return coordinateKeyPress(box, text[0]);
    }
    // Only leaving the box for another control of the dialog asks for the
    // next zone: a click on the map to place a corner does not.
    if (watched == txtZone && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            txtZone_LostFocus();
    }
    return false;
}

// --- zones ---------------------------------------------------------------------------------

void frmGrid::txtZone_LostFocus()
{
    if (nZonen <= 1)
        return;
    nAntwort = vb::MsgBox(QStringLiteral("Möchten Sie die Referenzpunkte für die nächste Zone definieren?"),
                          ui::vbYesNo + ui::vbInformation, vb::LoadResString(1676));
    if (nAntwort == ui::vbYes)
        Reset_UTM();
}

void frmGrid::txtnZonen_Change()
{
    vb::ignoreErrors([this] { nZonen = vb::CInt(vb::Val(txtnZonen->text().trimmed())); });
    vb::ignoreErrors([this] { cmdApply->setEnabled(true); });
    vb::ignoreErrors([this] {
        lblInfo->setText(QStringLiteral("Sie können jede einzelne Zone kalibrieren, bearbeiten und in einer separaten "
                                        "Datei sichern: z.B. 'Kartenname.GK4cal' für die Gauß-Krüger-Zone 4.")
                         + QLatin1Char('\r') + QStringLiteral("Die Referenzpunkte müssen innerhalb der betreffenden Zone liegen."));
    });
}

void frmGrid::Reset_UTM()
{
    for (std::size_t i = 0; i < 4; ++i) {
        vb::ignoreErrors([&] {
            txtX[i]->setText(QStringLiteral("000000"));
            txtY[i]->setText(QStringLiteral("0000000"));
            txtPix_X[i]->setText(QStringLiteral("000000"));
            txtPix_Y[i]->setText(QStringLiteral("000000"));
            for (QLineEdit* box : { txtX[i], txtY[i], txtPix_X[i], txtPix_Y[i] })
                setBoxColour(box, nFeldFarbe);
        });
    }
    vb::ignoreErrors([] {
        if (tiklon::Map.loaded())
            Redraw_Map();
    });
}

}  // namespace tiklon::forms
