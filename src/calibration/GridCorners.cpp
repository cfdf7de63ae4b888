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
#include "common/StandardColours.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/UiHost.h"

#include <QGridLayout>
#include <QKeyEvent>

#include <algorithm>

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
constexpr std::int32_t kZoneFactor = 1000000;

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

bool frmGrid::coordinateKeyPress(QLineEdit* box, int limit, QChar typed)
{
    // Every step goes on after a failure, and nothing is reported.
    const QString old = box->text();
    vb::ignoreErrors([&] {
        const int n = std::min(box->cursorPosition() + 1, limit);
        QString text = old;
        if (text.size() >= n)
            text[n - 1] = typed;
        box->setText(text);
        box->setCursorPosition(std::min<int>(n, int(text.size())));
        // Typed, as a full box's consumed key is too: leaving fills it.
        box->setModified(true);
    });
    // The box then handles the key itself, except that a full box takes no
    // further character.
    return typed.unicode() != 8 && box->text().size() >= limit && !box->hasSelectedText();
}

void frmGrid::coordinateLostFocus(QLineEdit* box, int limit)
{
    // Only what the user typed or pasted is filled: a text read from a file
    // stays as read (six Gauss-Krueger digits without the zone digit would
    // gain a seventh). A longer text stays whole: cut, it would name
    // another place; the corner check refuses it instead.
    vb::ignoreErrors([&] {
        const int n = int(box->text().size());
        if (box->isModified() && n < limit)
            box->setText(box->text() + QString(limit - n, QLatin1Char('0')));
    });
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

QString frmGrid::cornerValueRefusal(std::size_t i) const
{
    const std::int64_t east = boxValue(txtX[i]);
    const std::int64_t north = boxValue(txtY[i]);
    const QString corner = cornerName(i);
    if (north >= 10 * std::int64_t(kZoneFactor))
        return QStringLiteral("Der Hochwert ") + txtY[i]->text().trimmed() + QStringLiteral(" von ") + corner
            + QStringLiteral(" hat mehr als sieben Stellen.\nBitte korrigieren Sie den Hochwert.");
    if (!optGK->isChecked()) {
        if (east >= kZoneFactor)
            return QStringLiteral("Der Rechtswert ") + txtX[i]->text().trimmed() + QStringLiteral(" von ") + corner
                + QStringLiteral(" hat mehr als sechs Stellen.\nEin UTM-Rechtswert hat höchstens sechs Stellen, "
                                 "die Zone steht im Feld 'Zone'.");
        return {};
    }
    // Gauss-Krueger: the digits before the last six name the zone.
    const std::int64_t zone = vb::CLng(vb::Val(txtZone->text().trimmed()));
    if (east >= kZoneFactor) {
        if (east / kZoneFactor == zone)
            return {};
        return QStringLiteral("Der Rechtswert ") + txtX[i]->text().trimmed() + QStringLiteral(" von ") + corner
            + QStringLiteral(" liegt in Zone ") + QString::number(east / kZoneFactor)
            + QStringLiteral(", die Karte in Zone ")
            + (txtZone->text().trimmed().isEmpty() ? QStringLiteral("?") : txtZone->text().trimmed())
            + QStringLiteral(".\nEin Gauß-Krüger-Rechtswert hat sieben Stellen, vorne die Zonenziffer.\n"
                             "Bitte korrigieren Sie den Rechtswert oder die Zone.");
    }
    if (east <= 0)
        return {};
    // Six digits (a file written so) are taken only while no other corner
    // carries the zone digit: mixed, the corners lie a zone apart.
    for (std::size_t k = 0; k < 4; ++k) {
        if (k != i && boxValue(txtX[k]) >= kZoneFactor)
            return QStringLiteral("Der Rechtswert ") + txtX[i]->text().trimmed() + QStringLiteral(" von ") + corner
                + QStringLiteral(" hat keine Zonenziffer, der von ") + cornerName(k)
                + QStringLiteral(" hat eine.\nTragen Sie jeden Rechtswert mit sieben Stellen ein, "
                                 "vorne die Zonenziffer.");
    }
    return {};
}

void frmGrid::txtX_LostFocus(int Index)
{
    coordinateLostFocus(txtX[std::size_t(Index)], eastingLength());
}

void frmGrid::txtY_LostFocus(int Index)
{
    coordinateLostFocus(txtY[std::size_t(Index)], kNorthingLength);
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
            coordinateLostFocus(box, limit);
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Backspace) {
            cornerEdited();
            return coordinateKeyPress(box, limit, QChar(8));
        }
        // Only characters: Enter, Escape and Tab keep their meaning.
        const QString text = key->text();
        if (text.size() != 1 || !text[0].isPrint() || (key->modifiers() & Qt::ControlModifier))
            return false;
        cornerEdited();
        return coordinateKeyPress(box, limit, text[0]);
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
