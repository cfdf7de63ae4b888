// The geographic degree entry of the calibration dialog: the masked
// overwrite typing of the two degree boxes, their limit check, the
// hemisphere signs, the empty templates and a point's texts from its
// degrees.
//
// Degree texts keep a fixed layout: every character has its place, a digit
// is typed over the digit there, and the caret jumps over the fixed places
// ("°", "'", the comma, the blank after a latitude's sign). Decimal texts
// always carry the comma, whatever the locale, so that both programs'
// readers accept what is written.
#include "calibration/frmGrid.h"

#include "calibration/CalibrationModel.h"
#include "calibration/DegreeTexts.h"
#include "calibration/Map.h"
#include "calibration/MapDrawing.h"
#include "calibration/frmMDI.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/KeyArguments.h"
#include "platform/ui/UiHost.h"

#include <QComboBox>
#include <QKeyEvent>

#include <cmath>
#include <limits>
#include <optional>

namespace tiklon::forms {

namespace {

constexpr int kKeyPlus = 187;  // the plus key of the main keyboard
constexpr int kKeyMinus = 189;
constexpr int kKeypad0 = 96;  // the keypad's digits 96 to 105

const QString kDecLongitude = QStringLiteral("+000,000000");
const QString kDecLatitude = QStringLiteral("+ 00,000000");

// The marks a degree text may hold besides its digits.
const QString kDegreeMarks = QStringLiteral(",.\u00B0'\" \u00A8");

QString gmsTemplate(bool latitude)
{
    return (latitude ? QStringLiteral("+ 00°00'00,00") : QStringLiteral("+000°00'00,00")) + degrees::kSecondsMark;
}

// The text still has its template's layout: every fixed place holds its
// mark (digits and the sign may differ). Digits typed in place keep it; a
// degree typed in a form of its own leaves it until the box is left.
bool inTemplateLayout(const QString& text, bool latitude, bool gms)
{
    const QString layout = gms ? gmsTemplate(latitude) : latitude ? kDecLatitude : kDecLongitude;
    if (text.size() != layout.size())
        return false;
    for (int i = 0; i < int(text.size()); ++i) {
        const QChar m = layout.at(i);
        const bool fits = m == QLatin1Char('0')   ? text.at(i).isDigit()
                          : m == QLatin1Char('+') ? text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')
                                                  : text.at(i) == m;
        if (!fits)
            return false;
    }
    return true;
}

// Character i (from 1) of a mask; an empty character beyond its end.
QChar maskAt(const QString& mask, int i)
{
    return i >= 1 && i <= mask.size() ? mask[i - 1] : QChar();
}

bool digitPlace(QChar c)
{
    return c == QLatin1Char('0');
}

bool movablePlace(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('+');
}

}  // namespace

// The map's coordinate box, when shown, shows the point's name and the
// two degree boxes; its state word is "No" while it is rewritten, then `word`.
void frmGrid::showDegreesInBox(const QString& word)
{
    if (!tiklon::Map.loaded() || tiklon::Map->Text2->isHidden())
        return;
    Map& m = *tiklon::Map;
    m.Text2->Tag = QStringLiteral("No");
    m.setBoxText(lblTikLonPkt->text().trimmed() + QStringLiteral("\r") + vb::LoadResString(1620) + txtGeoLg->text() +
                 QStringLiteral("\r") + vb::LoadResString(1622) + txtGeoBr->text());
    m.Text2->Tag = word;
}

// --- keys --------------------------------------------------------------------------------

bool frmGrid::geoBoxEvent(QObject* watched, QEvent* event)
{
    if (watched != txtGeoLg && watched != txtGeoBr)
        return false;
    if (event->type() == QEvent::FocusOut) {
        // What was typed is read whole when the box is left.
        const QString refusal = settleDegreeBox(static_cast<QLineEdit*>(watched));
        if (!refusal.isEmpty())
            lblKeyMessage->setText(refusal);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const int qtKey = key->key();
    // Focus keys and lone modifiers are no typing.
    switch (qtKey) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
        return false;
    default:
        break;
    }
    // Control keys (select all, copy, paste) and Home and End keep their
    // meaning in the box: a pasted text is read whole on leaving as a typed one.
    if ((key->modifiers() & Qt::ControlModifier) || qtKey == Qt::Key_Home || qtKey == Qt::Key_End)
        return false;
    const bool keypad = key->modifiers().testFlag(Qt::KeypadModifier);
    int code = ui::vbKeyOther;
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        code = keypad ? kKeypad0 + (qtKey - Qt::Key_0) : qtKey;
    else if (qtKey == Qt::Key_Plus && !keypad)
        code = kKeyPlus;
    else if (qtKey == Qt::Key_Minus && !keypad)
        code = kKeyMinus;
    else if (qtKey == Qt::Key_Plus || qtKey == Qt::Key_Minus)
        code = qtKey == Qt::Key_Plus ? 107 : 109;
    else
        code = ui::vbKeyCode(qtKey);
    GeoTxtEingabe(code, static_cast<QLineEdit*>(watched), key->text());
    // The box itself never inserts or deletes anything.
    return true;
}

void frmGrid::GeoTxtEingabe(int& KeyCode, QLineEdit* box, const QString& keyText)
{
    const bool gms = optGeoGMS->isChecked();
    QString mask;
    if (box == txtGeoLg)
        mask = gms ? QStringLiteral("+000°00'00s00,00") : QStringLiteral("+000,000000");
    else if (box == txtGeoBr)
        mask = gms ? QStringLiteral("+ 00°00'00s00,00") : QStringLiteral("+ 00,000000");
    const QString old = box->text();
    const int L = int(old.size());
    const int p = box->cursorPosition();
    const bool inLayout = inTemplateLayout(old, box == txtGeoBr, gms);

    // Step 4: the new text written back; a refused one is undone.
    const auto writeBack = [&](const QString& text, int caret) {
        vb::ignoreErrors([&] { box->setText(text); });
        QString& tag = box == txtGeoLg ? txtGeoLgTag : txtGeoBrTag;
        if (tag == QLatin1String("BAD")) {
            vb::ignoreErrors([&] { box->setText(old); });
            tag.clear();
            return;
        }
        vb::ignoreErrors([&] { box->setCursorPosition(caret); });
        vb::ignoreErrors([this] { showDegreesInBox(QStringLiteral("Change")); });
        Tag = QStringLiteral("dirty");
        vb::ignoreErrors([] { tiklon::frmMDI->GridDirty = true; });
        lblKeyMessage->clear();
    };

    switch (KeyCode) {
    case ui::vbKeyEscape:
        vb::ignoreErrors([] { Delete_Eintrag(DeleteFrom::DegreeBox); });
        return;
    case ui::vbKeyDelete:
    case ui::vbKeyBack:
        // A text typed in a form of its own is edited as in any box; the
        // template layout only moves the caret.
        if (box->hasSelectedText() || !inLayout) {
            QString text = old;
            int caret = p;
            if (box->hasSelectedText()) {
                caret = box->selectionStart();
                text.remove(caret, box->selectedText().size());
            } else if (KeyCode == ui::vbKeyBack && p > 0) {
                caret = p - 1;
                text.remove(caret, 1);
            } else if (KeyCode == ui::vbKeyDelete && p < L) {
                text.remove(p, 1);
            }
            writeBack(text, caret);
            break;
        }
        if (p > 0)
            box->setCursorPosition(movablePlace(maskAt(mask, p)) ? p - 1 : p - 2);
        break;
    case ui::vbKeyLeft:
    case ui::vbKeyUp:
        if (p > 0)
            box->setCursorPosition(movablePlace(maskAt(mask, p)) ? p - 1 : p - 2);
        break;
    case ui::vbKeyRight:
    case ui::vbKeyDown:
        if (p >= L - 1)
            box->setCursorPosition(L - 1);
        else
            box->setCursorPosition(movablePlace(maskAt(mask, p + 2)) ? p + 1 : p + 2);
        break;
    case kKeyPlus:
    case kKeyMinus:
        if (p == 0 && !inLayout && !old.startsWith(QLatin1Char('+')) && !old.startsWith(QLatin1Char('-'))) {
            // The sign of a text typed in a form of its own goes in front.
            writeBack(QChar(KeyCode == kKeyMinus ? '-' : '+') + old, 1);
            break;
        }
        if (box->hasSelectedText()) {
            const int caret = box->selectionStart();
            QString text = old;
            text.replace(caret, box->selectedText().size(), QChar(KeyCode == kKeyMinus ? '-' : '+'));
            writeBack(text, caret + 1);
            break;
        }
        if (p == 0) {
            const bool minus = KeyCode == kKeyMinus;
            QString text = old;
            if (!text.isEmpty())
                text[0] = minus ? QLatin1Char('-') : QLatin1Char('+');
            if (box == txtGeoBr)
                cmbGeoNS->setCurrentText(minus ? QStringLiteral("Süd") : QStringLiteral("Nord"));
            else if (box == txtGeoLg)
                cmbGeoWO->setCurrentText(minus ? QStringLiteral("West") : QStringLiteral("Ost"));
            writeBack(text, 0);
        }
        break;
    default: {
        // The character typed: a main keyboard digit or a mark of a degree
        // text. No key is dropped: the reading on leaving takes or names it.
        QChar typed;
        if (KeyCode >= '0' && KeyCode <= '9')
            typed = QChar(KeyCode);
        else if (keyText.size() == 1 && kDegreeMarks.contains(keyText.at(0)))
            typed = keyText.at(0);
        if (typed.isNull()) {
            lblKeyMessage->setText(QStringLiteral("Ungültiges Zeichen ") + keyText.toLower() +
                                   QStringLiteral("   - Nur Ziffern sind zulässig."));
            break;
        }
        QString text = old;
        int caret = p;
        if (box->hasSelectedText()) {
            // A selection is replaced, as in any box.
            caret = box->selectionStart();
            text.replace(caret, box->selectedText().size(), typed);
            writeBack(text, caret + 1);
            break;
        }
        const int q = p + 1;
        if (inLayout && q <= L && (typed == old.at(p) && !digitPlace(maskAt(mask, q)))) {
            // The template's own mark typed at its place: the caret steps over it.
            box->setCursorPosition(q);
            break;
        }
        if (inLayout && q <= L && typed.isDigit() && digitPlace(maskAt(mask, q))) {
            // A digit over a template digit, in place.
            text[q - 1] = typed;
        } else {
            // Anywhere else the character is added where the caret stands.
            text.insert(caret, typed);
        }
        writeBack(text, q);
        break;
    }
    }
    KeyCode = 0;
}

QString frmGrid::keyMessage() const
{
    return lblKeyMessage->text();
}

QString frmGrid::settleDegreeBox(QLineEdit* box)
{
    const bool latitude = box == txtGeoBr;
    const QString text = box->text().trimmed();
    // An empty box holds no value to read (a point not given yet).
    if (text.isEmpty())
        return {};
    const degrees::DegreeReading reading = degrees::readDegrees(text, latitude);
    if (!reading.ok)
        return reading.refusal;
    QComboBox* hemisphere = latitude ? cmbGeoNS : cmbGeoWO;
    const QString south = latitude ? QStringLiteral("Süd") : QStringLiteral("West");
    const QString north = latitude ? QStringLiteral("Nord") : QStringLiteral("Ost");
    double value = reading.value;
    if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')))
        hemisphere->setCurrentText(value < 0 || text.startsWith(QLatin1Char('-')) ? south : north);
    else if (hemisphere->currentText() == south)
        value = -value;
    const bool decimal = !optGeoGMS->isChecked();
    QString shown = latitude ? degrees::latitudeText(value, decimal) : degrees::longitudeText(value, decimal);
    // A southern or western zero keeps the sign its hemisphere gives it.
    if (value == 0 && hemisphere->currentText() == south)
        shown[0] = QLatin1Char('-');
    if (shown != box->text())
        box->setText(shown);
    return {};
}

// --- the limit check -----------------------------------------------------------------------

namespace {

// The end of a change check: an accepted text empties the box's state word,
// a refused one shows the limit and leaves "BAD" for the masked entry.
void settle(bool refused, QString& tag, const QString& limit, const QString& title)
{
    if (!refused) {
        tag.clear();
        return;
    }
    vb::MsgBox(limit, ui::vbInformation, title);
    tag = QStringLiteral("BAD");
}

}  // namespace

void frmGrid::txtGeoBr_Change()
{
    const QString text = txtGeoBr->text();
    bool refused = false;
    // An empty box holds no value, so none too large: emptying it by code
    // (a reset, an empty point) asks nothing. A degree being typed in a
    // form of its own is read whole, and named, when the box is left: a
    // key refused here would cut it.
    if (!text.trimmed().isEmpty() && inTemplateLayout(text, true, optGeoGMS->isChecked())) {
        if (optGeoDEC->isChecked()) {
            // The locale's reading of the number; the sign's blank is no part of it.
            // A text being typed in a form of its own ("12°") is read up to
            // where it stops; the reading on leaving names its form.
            QString number = text;
            number.remove(QLatin1Char(' '));
            vb::ignoreErrors([&] { refused = std::fabs(vb::Val(Komma_Punkt(number))) > 90; });
        }
        if (optGeoGMS->isChecked())
            vb::ignoreErrors([&] { refused = refused || Grad_GMSToDec(text) > 90; });
    }
    settle(refused, txtGeoBrTag, QStringLiteral("Der Höchstwert des Breitengrads beträgt maximal 90°"),
           QStringLiteral("Breitengrad zu groß"));
}

void frmGrid::txtGeoLg_Change()
{
    const QString text = txtGeoLg->text();
    bool refused = false;
    // Whole degrees only: the comma ends the invariant reading. A degree
    // typed in a form of its own is read whole when the box is left.
    const bool layout = inTemplateLayout(text, false, optGeoGMS->isChecked());
    if (layout && optGeoDEC->isChecked())
        vb::ignoreErrors([&] { refused = vb::Val(text) > 180; });
    if (layout && optGeoGMS->isChecked())
        vb::ignoreErrors([&] { refused = refused || Grad_GMSToDec(text) > 180; });
    settle(refused, txtGeoLgTag, QStringLiteral("Der Höchstwert des Längengrads beträgt maximal 180°"),
           QStringLiteral("Längengrad zu groß"));
}

std::optional<qint32> frmGrid::wholePixel(const QLineEdit* box)
{
    bool whole = false;
    const qlonglong value = box->text().trimmed().toLongLong(&whole);
    if (!whole || value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(value);
}

int frmGrid::currentGeoPoint() const
{
    bool numbered = false;
    const int n = fraGeoPoints->Tag.trimmed().toInt(&numbered);
    return numbered && n >= 1 && n <= 9 ? n : 0;
}

QString frmGrid::typedPositionRefusal() const
{
    if (currentGeoPoint() == 0)
        return QStringLiteral("Bitte wählen Sie zuerst den Referenzpunkt aus (im gelben Fenster oben rechts),\n"
                              "dessen Position Sie eingeben.");
    const std::optional<qint32> x = wholePixel(txt_Geo_X_Pix);
    const std::optional<qint32> y = wholePixel(txt_Geo_Y_Pix);
    // Pixel 0 is an unplaced point's.
    const auto inside = [](const std::optional<qint32>& v, qint32 extent) {
        return v && *v > 0 && (extent <= 0 || *v < extent);
    };
    if (inside(x, nMapWidth) && inside(y, nMapHeight))
        return {};
    return QStringLiteral("Bitte geben Sie die Position des Referenzpunktes in ganzen Pixeln innerhalb der Karte ein:\n"
                          "X von 1 bis ")
        + QString::number(nMapWidth - 1) + QStringLiteral(", Y von 1 bis ") + QString::number(nMapHeight - 1)
        + QLatin1Char('.');
}

void frmGrid::txt_Geo_Pix_Change()
{
    vb::ignoreErrors([] { tiklon::frmMDI->GridDirty = true; });
    // Emptied boxes offer nothing to take.
    if (txt_Geo_X_Pix->text().trimmed().isEmpty() && txt_Geo_Y_Pix->text().trimmed().isEmpty())
        return;
    // "OK" follows the hint: it is offered exactly while it can take the
    // position for the current point.
    const QString refusal = typedPositionRefusal();
    vb::ignoreErrors([&] {
        if (refusal.isEmpty()) {
            lblInfo->setText(vb::LoadResString(1636));
            cmdOK->setText(QStringLiteral("Ok"));
            cmdOK->setBackColor(normalButtonColour());
            cmdOK->setEnabled(true);
        } else {
            lblInfo->setText(refusal);
            cmdOK->setEnabled(false);
        }
    });
}

// --- signs and templates ---------------------------------------------------------------------

void frmGrid::Check_Richtung()
{
    vb::ignoreErrors([this] {
        const QString ns = cmbGeoNS->currentText();
        if (ns == QLatin1String("Nord"))
            NS_Sign = QStringLiteral("+");
        else if (ns == QStringLiteral("Süd"))
            NS_Sign = QStringLiteral("-");
        const QString wo = cmbGeoWO->currentText();
        if (wo == QLatin1String("Ost"))
            OW_Sign = QStringLiteral("+");
        else if (wo == QLatin1String("West"))
            OW_Sign = QStringLiteral("-");
    });
    const auto sign = [](QLineEdit* box, const QString& wanted, bool blank) {
        vb::ignoreErrors([&] {
            const QString text = box->text().trimmed();
            if (text.isEmpty() || wanted.isEmpty() || text[0] == wanted[0])
                return;
            if (text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-')))
                box->setText(wanted.left(1) + text.mid(1));
            else
                box->setText(wanted.left(1) + (blank ? QStringLiteral(" ") : QString()) + text);
        });
    };
    sign(txtGeoBr, NS_Sign, true);
    sign(txtGeoLg, OW_Sign, false);
    vb::ignoreErrors([this] { showDegreesInBox(QStringLiteral("Old")); });
}

void frmGrid::Set_Geo_TextFelder()
{
    vb::ignoreErrors([this] {
        if (optGeoDEC->isChecked()) {
            strGeoText1 = kDecLongitude;
            strGeoText2 = kDecLatitude;
            txtGeo = QStringLiteral("Länge: ost 000.000000   Breite: nord 000.000000");
        } else {
            strGeoText1 = gmsTemplate(false);
            strGeoText2 = gmsTemplate(true);
        }
    });
    for (int n = 1; n <= 9; ++n) {
        vb::ignoreErrors([n] {
            GeoRfptRecord& point = element(arrGeoRfPkt, n);
            if (point.LonText.trimmed().isEmpty())
                point.LonText = strGeoText1;
            if (point.LatText.trimmed().isEmpty())
                point.LatText = strGeoText2;
        });
    }
}

void frmGrid::Pruef_Geo_Textfelder() {}

// --- a point's texts ---------------------------------------------------------------------------

void frmGrid::Set_Geotext(std::int16_t n)
{
    GeoRfptRecord& point = element(arrGeoRfPkt, n);
    const bool gms = optGeoGMS->isChecked();
    NS_Sign = point.Lat < 0 ? QStringLiteral("- ") : QStringLiteral("+ ");
    OW_Sign = point.Lon < 0 ? QStringLiteral("-") : QStringLiteral("+");
    const QString lat = degrees::latitudeText(point.Lat, !gms);
    const QString lon = degrees::longitudeText(point.Lon, !gms);
    point.LatText = lat;
    point.LonText = lon;
    point.InfoText = QStringLiteral("P") + QString::number(n) + QStringLiteral("\r") + vb::LoadResString(1620) +
                     point.LonText.trimmed() + QStringLiteral("\r") + vb::LoadResString(1622) +
                     point.LatText.trimmed();
    point.xTxt = point.xPix <= 0 ? point.xPix + 10 : point.xPix;
    point.yTxt = point.yPix + 10;
    vb::ignoreErrors([&] {
        if (!tiklon::Map.loaded())
            return;
        Map& m = *tiklon::Map;
        const double w = m.surface().TextWidth(QStringLiteral("A")) * double(m.Bzf);
        if (point.yTxt + 4 * w >= nMapHeight)
            point.yTxt = vb::CLng(point.yPix - 4 * w - 10);
    });
    element(arrRefPkt, n).Status = true;
}

}  // namespace tiklon::forms
