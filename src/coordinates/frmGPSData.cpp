/*
 * Turns typed or clicked coordinates into a map pixel and marks it, moves an entry there or sets a
 * grid-square corner. Both btnShow_Click and btnTake_Click run GridPix first; it leaves the pixel
 * in nPosX and nPosY and the values it read in the nRead and sngRead members. The map's Grid
 * number (18 for degrees, 20 and 22 for metres) selects the reading, the captions and the start
 * texts. A take that wrote a position sets bMoveTaken, which btnSetback_Click needs for its undo.
 * Map clicks arrive the other way, through Take_Klick_Koordinaten into the fields.
 */
#include "coordinates/frmGPSData.h"

#include "common/DegreeTexts.h"
#include "common/StandardColours.h"
#include "coordinates/GeoPosition.h"
#include "coordinates/GridValues.h"
#include "coordinates/MetricGrid.h"
#include "coordinates/PositionTexts.h"
#include "document/EntryDatabase.h"
#include "entries/EntryCommands.h"
#include "entries/FieldValues.h"
#include "gridsquares/frmRaster.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Handles.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "platform/gdi/SurfaceTypes.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/Strings.h"
#include "platform/ui/PanelStatusBar.h"
#include "platform/ui/WindowKeyboard.h"
#include "table/Tbl.h"

#include <QCheckBox>
#include <algorithm>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace coordinates {

namespace {

// Gives 0 without a map. That is none of the kinds 18, 20 and 22, so the fields then keep their
// texts and GridPix finds no position.
int mapGrid()
{
    return ::Map.loaded() ? ::Map->Grid : 0;
}

// Brings text to width characters: too long keeps the first (keepLeft) or
// the last ones; too short (below `shortest`) is completed to `shortest`
// with the first missing characters of the mask.
QString fitted(const QString& text, int width, int shortest, bool keepLeft, const QString& mask)
{
    if (text.size() > width)
        return keepLeft ? vb::Left(text, width) : vb::Right(text, width);
    // The typed characters stay in front and the mask fills up behind them: "654" with shortest 6
    // and a mask of zeros becomes "654000".
    if (text.size() < shortest)
        return text + vb::Left(mask, shortest - int(text.size()));
    return text;
}

// The window point of a map pixel.
void windowPoint(int mx, int my, std::int16_t& wx, std::int16_t& wy)
{
    // The map is used here without a test, so callers make sure it is loaded. With mx 1200, SX 200
    // and Bzf 2 the result is wx 500.
    const forms::Map& map = *::Map;
    wx = vb::CInt((mx - map.SX) / double(map.Bzf));
    wy = vb::CInt((my - map.SY) / double(map.Bzf));
}

QString withDecimalPoint(QString text)
{
    // Just the first comma is replaced, which is enough for one formatted number: "12,925000"
    // becomes "12.925000". Text without a comma comes back unchanged.
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma >= 0)
        text[comma] = QLatin1Char('.');
    return text;
}

}  // namespace

QString Fit_GridField(const QString& text, int field, int grid)
{
    // A metric value is never cut: its zone digits and the blanks between
    // its digit groups belong to it, and the one reading takes every form.
    // A short one is completed as before: typed digits are its leading ones.
    // Degrees are taken whole as typed, in every form the reading takes
    // ("13", "12,925000123", "12°55'30"): a template would pad or cut them.
    if (grid != 20 && grid != 22)
        return text;
    // The width passed is at least the text's own length, so fitted can only lengthen it here:
    // "5511" becomes "5511000", an empty field "0000000", and "55 11 000" stays as it is.
    if (field == 1)
        return fitted(text, int(std::max<qsizetype>(7, text.size())), 7, true, QStringLiteral("0000000"));
    // Six digits for the Rechtswert: "654" becomes "654000", while "32654000" with its zone digits
    // is longer than six and stays whole.
    return fitted(text, int(std::max<qsizetype>(6, text.size())), 6, false, QStringLiteral("000000"));
}

void Take_Klick_Koordinaten()
{
    // These tests come before the dialog and the map are dereferenced below. GPSfrm() alone is not
    // enough, as it counts the GPS window too.
    if (!::frmMDI->GPSfrm() || !::frmGPSData.loaded() || !::Map.loaded())
        return;
    forms::frmGPSData& dialog = *::frmGPSData;
    if (!dialog.ckMausclick->isChecked())
        return;
    forms::Map& map = *::Map;
    // An error during the conversion is dropped without a message; a click on the map should not
    // open an error box.
    vb::ignoreErrors([&] {
        // 32-bit like every map position of the map window, so maps over
        // 32767 pixels convert too.
        const std::int32_t x = vb::CLng(map.XCross * double(map.Bzf) + map.SX);
        // The reverse of windowPoint: YCross 300 with Bzf 2 and SY 100 gives map pixel 700.
        const std::int32_t y = vb::CLng(map.YCross * double(map.Bzf) + map.SY);
        if (map.Grid == 18) {
            double lon = 0;
            double lat = 0;
            // This return leaves just the lambda. A point without a geographic position keeps the
            // texts the fields had.
            if (Format_GeoPosition(x, y, lon, lat) != 1)
                return;
            // The program's number format gives a decimal comma; the fields
            // are read with a point.
            dialog.txtRW->setText(withDecimalPoint(vb::Format(lon, QStringLiteral("000.000000"))));
            dialog.txtHW->setText(withDecimalPoint(vb::Format(lat, QStringLiteral(" 00.000000"))));
        } else if (map.Grid == 20 || map.Grid == 22) {
            map.ShapeX = x;
            map.ShapeY = y;
            double rechts = 0;
            double hoch = 0;
            Pixel_To_Koord(x, y, rechts, hoch);
            // The zeros in the formats set a minimum of six and seven digits, the same lengths
            // Fit_GridField completes to. A Rechtswert of 4500 is written as "004500".
            dialog.txtRW->setText(vb::Format(rechts, QStringLiteral("000000")));
            dialog.txtHW->setText(vb::Format(hoch, QStringLiteral("0000000")));
        }
    });
}

}  // namespace coordinates

namespace forms {

using coordinates::Fit_GridField;

namespace {

// This caption is also a state: btnSetback_Click compares the button's text with it to tell an
// undo from a plain clearing. Set the caption through this constant, or the undo no longer runs.
const QString kZuruecksetzen = QStringLiteral("Zurücksetzen");

QString message(int n)
{
    return vb::LoadResString(n);
}

QLabel* label(const QString& name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QLineEdit* field(const QString& name, const QString& text, const QString& tip, QWidget* parent)
{
    auto* f = new QLineEdit(text, parent);
    f->setObjectName(name);
    f->setToolTip(tip);
    return f;
}

QPushButton* button(const QString& name, const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Push buttons in a QDialog are auto-default otherwise, and Enter in a value field would press
    // one of them.
    b->setAutoDefault(false);
    return b;
}

bool isOneOf(int typ, std::initializer_list<int> kinds)
{
    return std::find(kinds.begin(), kinds.end(), typ) != kinds.end();
}

}  // namespace

frmGPSData::frmGPSData()
{
    ui::giveHelpTopic(this, 58);
    setObjectName(QStringLiteral("frmGPSData"));
    setWindowTitle(QStringLiteral("Koordinateneingabe "));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // The map must stay clickable while the dialog is open, since ckMausclick takes positions from
    // clicks on it.
    setModal(false);

    const QString rwTip = QStringLiteral("Geben Sie hier einen sechstelligen Rechtswert ein, z.B. R654000");
    const QString hwTip = QStringLiteral("Geben Sie hier einen siebenstelligen Hochwert ein, z.B. H5511000");
    lblZonelbl = label(QStringLiteral("lblZonelbl"), QStringLiteral("Zone:"), this);
    lblZone = label(QStringLiteral("lblZone"), QString(), this);
    lblDatumlbl = label(QStringLiteral("lblDatumlbl"), QStringLiteral("Datum:"), this);
    // A start text only; Form_Load replaces it with strKartendatum.
    lblDatum = label(QStringLiteral("lblDatum"), QStringLiteral("WGS84"), this);
    lblRW = label(QStringLiteral("lblRW"), QStringLiteral("Rechtswert\n (nach Osten):"), this);
    txtR = field(QStringLiteral("txtR"), QStringLiteral("R:"), rwTip, this);
    txtRW = field(QStringLiteral("txtRW"), QStringLiteral("500000"), rwTip, this);
    lblHW = label(QStringLiteral("lblHW"), QStringLiteral("Hochwert \n(nach Norden):"), this);
    txtH = field(QStringLiteral("txtH"), QStringLiteral("H:"), hwTip, this);
    txtHW = field(QStringLiteral("txtHW"), QStringLiteral("5000000"), hwTip, this);
    btnShow = button(QStringLiteral("btnShow"), QStringLiteral("In der Karte zeigen"), this);
    btnSetback = button(QStringLiteral("btnSetback"), kZuruecksetzen, this);
    btnSetback->setEnabled(false);
    btnTake = button(QStringLiteral("btnTake"), QStringLiteral("Position übernehmen"), this);
    btnTake->setEnabled(false);
    btnBreak = button(QStringLiteral("btnBreak"), QStringLiteral("Abbrechen"), this);
    ckMausclick = new QCheckBox(QStringLiteral("Koordinateneingabe per Mausklick"), this);
    ckMausclick->setObjectName(QStringLiteral("ckMausclick"));
    ckMausclick->setToolTip(QStringLiteral("betrifft Mausclick auf die Karte"));
    lblInfo = label(QStringLiteral("lblInfo"), QStringLiteral("Info: Loadres (792)"), this);
    lblInfo->setWordWrap(true);
    lblInfo->setMinimumHeight(90);
    // Wide enough for the longest caption, "Geografische Koordinateneingabe".
    setMinimumWidth(400);
    lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A label paints its palette's Window colour only with this set, and setInfo shows its warning
    // colour that way.
    lblInfo->setAutoFillBackground(true);

    // The sign fields are narrow; the value fields wide enough for their masks.
    for (QLineEdit* sign : {txtR, txtH})
        sign->setFixedWidth(28);
    for (QLineEdit* value : {txtRW, txtHW}) {
        value->setFixedWidth(120);
        // Keys and focus changes of the two value fields are handled in eventFilter, so both can
        // stay plain QLineEdit objects.
        value->installEventFilter(this);
    }

    auto* grid = new QGridLayout(this);
    auto* zoneRow = new QHBoxLayout;
    zoneRow->addWidget(lblZonelbl);
    zoneRow->addWidget(lblZone, 1);
    zoneRow->addWidget(lblDatumlbl);
    zoneRow->addWidget(lblDatum, 1);
    grid->addLayout(zoneRow, 0, 0, 1, 3);
    grid->addWidget(lblRW, 1, 0);
    grid->addWidget(txtR, 1, 1);
    grid->addWidget(txtRW, 1, 2);
    grid->addWidget(lblHW, 2, 0);
    grid->addWidget(txtH, 2, 1);
    grid->addWidget(txtHW, 2, 2);
    grid->addWidget(btnShow, 3, 0);
    grid->addWidget(btnSetback, 3, 1, 1, 2);
    grid->addWidget(btnTake, 4, 0);
    grid->addWidget(btnBreak, 4, 1, 1, 2);
    grid->addWidget(ckMausclick, 5, 0, 1, 3);
    grid->addWidget(lblInfo, 6, 0, 1, 3);

    // The signals are connected after the fields have their first texts, so building the dialog
    // does not run the change handlers.
    connect(txtR, &QLineEdit::textChanged, this, [this] { txtR_Change(); });
    connect(txtH, &QLineEdit::textChanged, this, [this] { txtH_Change(); });
    connect(btnShow, &QPushButton::clicked, this, [this] { btnShow_Click(); });
    connect(btnSetback, &QPushButton::clicked, this, [this] { btnSetback_Click(); });
    connect(btnTake, &QPushButton::clicked, this, [this] { btnTake_Click(); });
    connect(btnBreak, &QPushButton::clicked, this, [this] { btnBreak_Click(); });
}

void frmGPSData::Form_Load()
{
    move(1, 1);
    btnTake->setEnabled(false);
    // Show and Take stay off until a key is pressed in a value field or one of them is left; see
    // keyDown and lostFocus.
    btnShow->setEnabled(false);
    show();
    lblZone->setText(coordinates::strGridZone);
    lblDatum->setText(coordinates::strKartendatum);
    setInfo(message(792), false);
    Set_Eingabefelder();
}

void frmGPSData::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // The raster's Tag counts the corners taken so far. Clearing it makes the next dialog start
    // with the first corner instead of completing a half-picked square.
    if (::frmMDI->Rasterfrm())
        ::frmRaster->Tag.clear();
}

void frmGPSData::Set_Eingabefelder()
{
    const int grid = coordinates::mapGrid();
    // Without a map, or with another grid kind, the captions, start texts and field contents stay
    // as they were.
    if (grid != 18 && grid != 20 && grid != 22)
        return;
    const bool geographic = grid == 18;
    if (geographic) {
        setWindowTitle(QStringLiteral("Geografische Koordinateneingabe"));
        // Changing the sign field runs txtR_Change, which writes the caption of lblRW; that is why
        // this branch sets no caption itself. The same holds for txtH and lblHW.
        txtR->setText(QStringLiteral("+"));
        txtR->setEnabled(true);
        strRWStart = QStringLiteral("000.000000");
        txtRW->setToolTip(QStringLiteral("Geben Sie hier die geografische Länge ein, z.B 006.231460"));
        txtH->setText(QStringLiteral("+"));
        txtH->setEnabled(true);
        strHWStart = QStringLiteral("00.000000");
        txtHW->setToolTip(QStringLiteral("Geben Sie hier die geografische Breite ein, z.B 46.675500"));
    } else {
        setWindowTitle(grid == 20 ? QStringLiteral("UTM - Koordinateneingabe")
                                  : QStringLiteral("Gauß-Krüger Koordinateneingabe"));
        lblRW->setText(QStringLiteral("Rechtswert\n (nach Osten)"));
        // "R" is neither sign, so txtR_Change leaves the caption set just above alone.
        txtR->setText(QStringLiteral("R"));
        txtR->setEnabled(false);
        strRWStart = QStringLiteral("600000");
        txtRW->setToolTip(QStringLiteral("Geben Sie hier einen") +
                          (grid == 20 ? QStringLiteral(" sechstelligen ") : QStringLiteral(" sechs- oder siebenstelligen ")) +
                          QStringLiteral("Rechtswert ein, z.B. R 654000"));
        lblHW->setText(QStringLiteral("Hochwert\n(nach Norden)"));
        txtH->setText(QStringLiteral("H"));
        txtH->setEnabled(false);
        strHWStart = QStringLiteral("5000000");
        txtHW->setToolTip(QStringLiteral("Geben Sie hier einen siebenstelligen Hochwert ein, z.B. H 5511000"));
    }
    // The start texts are kept in members because keyDown compares the fields with them later.
    // Setting a text raises no key event, so this does not enable any button.
    txtRW->setText(strRWStart);
    txtHW->setText(strHWStart);
}

void frmGPSData::txtR_Change()
{
    // Any other content, such as an empty field while the sign is being replaced, keeps the last
    // caption.
    if (txtR->text() == u"+")
        lblRW->setText(QStringLiteral("östl. Länge"));
    else if (txtR->text() == u"-")
        lblRW->setText(QStringLiteral("westl. Länge"));
}

void frmGPSData::txtH_Change()
{
    if (txtH->text() == u"+")
        lblHW->setText(QStringLiteral("nördl. Breite"));
    else if (txtH->text() == u"-")
        lblHW->setText(QStringLiteral("südl. Breite"));
}

void frmGPSData::setInfo(const QString& text, bool warning)
{
    // Starting from the dialog's own palette each time removes the colour of an earlier warning
    // when a plain text follows.
    QPalette p = palette();
    if (warning)
        p.setColor(QPalette::Window, gdi::toQColor(common::standardColour(14)));
    lblInfo->setPalette(p);
    lblInfo->setText(text);
}

// --- the value fields ------------------------------------------------------

void frmGPSData::keyDown(QLineEdit* other, const QString& otherStart)
{
    // The key has not reached its box yet, so the typed field counts as changed and only the other
    // one is compared. A first digit in txtRW while txtHW still holds "5000000" enables just
    // btnSetback; once txtHW differs, Show and Take follow.
    btnSetback->setEnabled(true);
    if (other->text() != otherStart) {
        btnShow->setEnabled(true);
        btnTake->setEnabled(true);
    }
}

void frmGPSData::lostFocus(QLineEdit* field, bool latitudeField)
{
    // The text is completed first, so GridPix later reads the same value the user sees in the
    // field.
    field->setText(Fit_GridField(field->text(), latitudeField ? 1 : 0, coordinates::mapGrid()));
    // Enabled even when both fields still hold their start texts. Whether the values give a
    // position is decided in GridPix, not here.
    btnShow->setEnabled(true);
    btnTake->setEnabled(true);
    btnSetback->setEnabled(true);
}

void frmGPSData::txtRW_KeyDown()
{
    keyDown(txtHW, strHWStart);
}

void frmGPSData::txtHW_KeyDown()
{
    keyDown(txtRW, strRWStart);
}

void frmGPSData::txtRW_LostFocus()
{
    lostFocus(txtRW, false);
    // Puts back the general text that the six-digit hint of txtRW_GotFocus replaced. txtHW shows
    // no hint of its own, so leaving it restores nothing.
    setInfo(message(792), false);
}

void frmGPSData::txtHW_LostFocus()
{
    lostFocus(txtHW, true);
}

void frmGPSData::txtRW_GotFocus()
{
    const int grid = coordinates::mapGrid();
    // The hint is about zone digits and so appears for metric grids only. It sets just the text;
    // the background stays as the last setInfo left it.
    if (grid == 20 || grid == 22)
        lblInfo->setText(QStringLiteral(
            "Geben Sie hier maximal 6 Ziffern ein. Sofern der vorliegende Rechtswert größer ist, geben Sie nur die "
            "letzten 6 Ziffern ein. Die übrigen vorangestellten Ziffern bezeichnen die Zone."));
}

bool frmGPSData::eventFilter(QObject* watched, QEvent* event)
{
    const bool rw = watched == txtRW;
    // Events of other watched objects go on to the base class.
    if (!rw && watched != txtHW)
        return ui::Form<QDialog>::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        // The key itself edits the box as in every box (typing, Backspace,
        // Delete, a selection replaced); the buttons follow the typing.
        auto* key = static_cast<QKeyEvent*>(event);
        // Tab and Backtab move the focus and edit nothing, so they do not count as typing.
        if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
            rw ? txtRW_KeyDown() : txtHW_KeyDown();
        return false;
    }
    case QEvent::FocusIn:
        if (rw)
            txtRW_GotFocus();
        return false;
    case QEvent::FocusOut:
        // Qt sends FocusOut also when the window is deactivated, so a click on the map window
        // completes a short metric value as well.
        rw ? txtRW_LostFocus() : txtHW_LostFocus();
        return false;
    default:
        return false;
    }
}

// --- conversion, show and take ---------------------------------------------

void frmGPSData::GridPix(bool& bOk)
{
    using namespace coordinates;
    // Both are reset before anything can fail: each early return below leaves the take disabled
    // and bOk false, and only the path that has drawn the mark sets them again.
    btnTake->setEnabled(false);
    bOk = false;
    vb::Steps step(1705);
    // A step whose code fails reports with this title and text and gives false, after which the
    // method returns. The text is kept in strFehlerText, which btnTake_Click also uses.
    step.withTitle(message(10) + QStringLiteral(" 1705")).withText([this](const vb::VbError& e) {
        strFehlerText = message(702) + message(1475) + e.description();
        return strFehlerText;
    });
    const int grid = mapGrid();
    std::int16_t status = 0;
    // The conversion runs in a lambda, and a return there leaves only the lambda. It therefore
    // records its outcome in these variables, and the messages are chosen below. -1 means that no
    // foreign zone was given.
    std::int32_t otherZone = -1;
    QString refusal;
    float x = 0;
    float y = 0;
    if (!step([&] {
            if (grid == 18) {
                // Each value read whole, in decimal degrees or degrees,
                // minutes and seconds; another form is named, not guessed.
                const degrees::DegreeReading lonRead = degrees::readDegrees(txtRW->text(), false);
                const degrees::DegreeReading latRead = degrees::readDegrees(txtHW->text(), true);
                if (!lonRead.ok || !latRead.ok) {
                    // When both values are unreadable, the longitude's refusal is the one shown.
                    refusal = !lonRead.ok ? lonRead.refusal : latRead.refusal;
                    return;
                }
                sngReadLon = float(lonRead.value);
                sngReadLat = float(latRead.value);
                // The conversion gets working copies; the members keep the typed degrees for
                // showTakeFailure.
                float lon = sngReadLon;
                float lat = sngReadLat;
                status = Grad_To_Pixel(lon, lat, x, y);
            } else if (grid == 20 || grid == 22) {
                // The one reading: with or without the zone digits, blanks
                // between the digit groups; another zone is named and
                // nothing shown.
                const metric::MapForm form = mapForm();
                const QString typed = txtRW->text();
                const metric::Reading rechts = metric::readRechtswert(typed, form);
                const metric::Reading hoch = metric::readHochwert(txtHW->text());
                // Tested ahead of the general faults because its message names both zones rather
                // than using refusalText.
                if (rechts.fault == metric::Fault::OtherZone) {
                    otherZone = rechts.zoneGiven;
                    return;
                }
                if (!rechts.ok() || !hoch.ok()) {
                    refusal = !rechts.ok() ? metric::refusalText(rechts, QStringLiteral("Rechtswert"), typed, form)
                                           : metric::refusalText(hoch, QStringLiteral("Hochwert"), txtHW->text(), form);
                    return;
                }
                // A map whose reference has no zone digits shows the value without them.
                if (rechts.zoneGiven != 0 && !form.zoneInFront)
                    txtRW->setText(metric::valueText(rechts.value));
                nReadRechts = vb::CLng(rechts.value);
                nReadHoch = vb::CLng(hoch.value);
                // The metric conversion fills 16-bit pixels, the geographic one floats. Copying
                // them to x and y lets both kinds share the code below.
                std::int16_t px = 0;
                std::int16_t py = 0;
                status = Koord_To_Pixel(nReadRechts, nReadHoch, px, py);
                x = px;
                y = py;
            }
        }))
        return;
    // 1 is the one status that counts as converted. A map of another grid kind leaves status at 0
    // and ends with the general message 808.
    if (status == 1) {
        if (!step([&] {
                nPosX = vb::CInt(x);
                nPosY = vb::CInt(y);
                // The second half of the text depends on what a take will do: set a grid-square
                // corner (793) or move an entry (795).
                setInfo(message(794) + message(::frmMDI->Rasterfrm() ? 793 : 795), false);
            }))
            return;
        // The mark is drawn before bOk is set, so a failure while drawing also refuses the
        // position.
        if (!step([&] {
                std::int16_t wx = 0;
                std::int16_t wy = 0;
                windowPoint(nPosX, nPosY, wx, wy);
                gdi::Surface& surface = ::Map->surface();
                surface.setDrawWidth(10);
                surface.PSet(wx, wy);
                ::Map->update();
            }))
            return;
        bOk = true;
        btnTake->setEnabled(true);
        btnSetback->setEnabled(true);
        return;
    }
    btnTake->setEnabled(false);
    // The most specific reason comes first: a foreign zone, then an unreadable value, then the
    // conversion's status. Zone digits 33 typed on a map in zone 32 end here with both numbers.
    if (otherZone >= 0) {
        setInfo(message(799) + message(672) + QStringLiteral("liegt in Zone ") + QString::number(otherZone) +
                    QStringLiteral(", die Karte in Zone ") + QString::number(nGridZone) + QLatin1Char('!'),
                true);
        return;
    }
    if (!refusal.isEmpty()) {
        setInfo(refusal, true);
        return;
    }
    QString text = message(808);
    // The status doubles as a message number, except that 800 uses 801. Up to 802 it concerns the
    // Rechtswert or longitude, above that the Hochwert or latitude. On a metric map 804 gives the
    // messages 799, 674, 800, 804 and 809 joined together.
    if (status == 800 || status == 802 || status == 804 || status == 806) {
        // A degree is no Rechtswert: a geographic map names the longitude
        // or latitude typed.
        const QString subject = grid == 18 ? (status <= 802 ? QStringLiteral("Eingegebene Länge")
                                                            : QStringLiteral("Eingegebene Breite"))
                                           : message(799) + message(status <= 802 ? 672 : 674);
        text = subject + message(800) + message(status == 800 ? 801 : status) + message(809);
    }
    setInfo(text, true);
}

void frmGPSData::btnShow_Click()
{
    bool ok = false;
    GridPix(ok);
    // GridPix has already shown the reason, so nothing more is said here.
    if (!ok)
        return;
    vb::ignoreErrors([&] {
        std::int16_t wx = 0;
        std::int16_t wy = 0;
        coordinates::windowPoint(nPosX, nPosY, wx, wy);
        gdi::Surface& surface = ::Map->surface();
        // GridPix has drawn the point; this adds a ring around it. Mode 10 is meant for the ring
        // and its centre, and 13 is set after them for later drawing.
        surface.setDrawMode(10);
        surface.setDrawWidth(3);
        surface.setForeColor(common::standardColour(12));
        surface.Circle(wx, wy, 10);
        surface.setDrawWidth(1);
        surface.PSet(wx, wy);
        surface.setDrawMode(13);
        ::Map->update();
    });
    btnSetback->setEnabled(true);
    // With this caption btnSetback_Click clears the fields and redraws the map but undoes no
    // earlier take.
    btnSetback->setText(QStringLiteral("Zurück"));
}

// Puts the position of a take that found no entry into the main window's status bar. On grid 18
// only lon and lat are used, otherwise only rechts and hoch, so the unused pair may hold old
// values.
void frmGPSData::showTakeFailure(std::int32_t rechts, std::int32_t hoch, float lon, float lat)
{
    using namespace coordinates;
    const int grid = mapGrid();
    ui::PanelStatusBar* bar = ::frmMDI->InfoBar;
    // A geographic grid shows the typed degrees as the read-out writes them;
    // metres would name values the fields do not hold.
    bar->setPanelText(1, grid == 18 ? Format_GradText(lon, false) + QStringLiteral("  ") + Format_GradText(lat, true)
                                    : Metric_PositionText(rechts, hoch));
    bar->setPanelText(2, Zone_DatumText());
    bar->setPanelText(3, Grid_KindText(grid));
}

void frmGPSData::btnTake_Click()
{
    bool ok = false;
    // The fields are converted again, as they may have changed since the last Show; the take must
    // not use an old nPosX and nPosY.
    GridPix(ok);
    if (!ok)
        return;
    vb::Steps step(1705);
    step.withTitle(message(10)).withText([this](const vb::VbError& e) {
        strFehlerText += message(707) + message(1475) + e.description();
        return strFehlerText;
    });
    // The undo snapshot comes first, whatever is moved afterwards. It makes the
    // last row current when the header row was: the header row means no entry
    // was activated, which the no-entry message below says. A take that moves
    // nothing (no entry, the place it has) keeps the undo of before.
    doc::UndoOfferScope undo;
    QString headerRow;
    vb::ignoreErrors([&] {
        // The header row is known by an ID starting with "!". Its bookmark is kept so the row can
        // be made current again after Move_Eintrag; headerRow stays empty for an ordinary entry.
        if (doc::rsMapData.Fields("ID").Value().toString().startsWith(QLatin1Char('!')))
            headerRow = doc::rsMapData.Bookmark();
    });
    if (!step([] {
            int mode = 0;
            entries::Move_Eintrag(mode);
        }))
        return;
    // Back on the header row, the Typ test below ends in NoEntry. Without this the last row would
    // be taken for the active entry and could be moved.
    if (!headerRow.isEmpty())
        vb::ignoreErrors([&] { doc::rsMapData.setBookmark(headerRow); });
    // Controls on the map and the raster corners are placed in window pixels, while the record
    // stores the map pixels nPosX and nPosY.
    std::int16_t wx = 0;
    std::int16_t wy = 0;
    coordinates::windowPoint(nPosX, nPosY, wx, wy);
    forms::Map& map = *::Map;

    // With the grid-square window open a take sets a corner and returns before any record is
    // written. An empty Tag means the first corner, "1" the second. At "2" further takes change
    // neither corner until the Tag is cleared.
    if (::frmMDI->Rasterfrm()) {
        forms::frmRaster& raster = *::frmRaster;
        if (raster.Tag.isEmpty()) {
            raster.Tag = QStringLiteral("1");
            raster.X_Begin = wx;
            raster.Y_Begin = wy;
            setInfo(message(1230), false);
            map.surface().setDrawWidth(1);
            map.surface().setDrawMode(10);
            map.XDrag = float(map.XCross);
            map.YDrag = float(map.YCross);
        } else if (raster.Tag == u"1") {
            raster.Tag = QStringLiteral("2");
            raster.X_End = wx;
            raster.Y_End = wy;
            setInfo(message(1232), false);
            raster.btnVorschau->setBackColor(common::standardColour(12));
            raster.btnVorschau->setEnabled(true);
            raster.btnVorschau->setFocus();
        }
        // GridPix has just enabled the take. Switching both off makes the user enter a new
        // position before the next corner.
        btnShow->setEnabled(false);
        btnTake->setEnabled(false);
        return;
    }

    // The step below only decides and writes; the outcome is acted on after it, because a return
    // inside the lambda would not leave the method.
    enum class Next { Move, ReferenceEnd, NoEntry, Nothing };
    Next next = Next::Nothing;
    dao::Recordset& rs = doc::rsMapData;
    // Changes the current record only, so the right row must be current before the call. The
    // pixels stored are those of the map, independent of SX, SY and Bzf, and the table is marked
    // as changed.
    auto writePosition = [&](const char* xField, const char* yField) {
        rs.Edit();
        rs.Fields(xField) = int(nPosX);
        rs.Fields(yField) = int(nPosY);
        rs.Update();
        ::Tbl->Tag = QStringLiteral("Dirty");
    };
    if (!step([&] {
            const int typ = entries::int16Of(rs.Fields("Typ").Value());
            // While the reference line's handle is visible, a take sets the line's end instead of
            // the entry's own place.
            const bool refLine = !map.imgRfLine->isHidden();
            if (isOneOf(typ, {0, 1, 2, 3, 100, 101, 102, 103, 200, 201, 202, 203})) {
                if (refLine) {
                    next = Next::ReferenceEnd;
                } else if (map.Text2->isHidden()) {
                    // For these kinds a hidden Text2 means that no entry is active on the map,
                    // even though a record is current.
                    next = Next::NoEntry;
                } else {
                    map.Text2->move(wx, wy);
                    writePosition("Xmap", "Ymap");
                    next = Next::Move;
                }
            } else if (isOneOf(typ, {5, 105, 205})) {
                if (refLine) {
                    next = Next::ReferenceEnd;
                } else if (map.imgBild->isHidden()) {
                    next = Next::NoEntry;
                } else {
                    writePosition("Xmap", "Ymap");
                    next = Next::Move;
                }
            } else if (typ == doc::HeaderGridShown || typ == doc::HeaderGridHidden) {
                // The map's header row is current: no entry was activated at
                // all, which the no-entry message says.
                next = Next::NoEntry;
            } else if (isOneOf(typ, {20, 21, 22, 23})) {
                // Figures are tested by lblShape alone; the reference line plays no part for them.
                if (map.lblShape->isHidden()) {
                    next = Next::NoEntry;
                } else {
                    writePosition("Xmap", "Ymap");
                    mapview::Set_FigurRegion();
                    map.lblShape->hide();
                    next = Next::Move;
                }
            }
        }))
        return;

    switch (next) {
    // Typ was in none of the lists: no position is written and no message shown.
    case Next::Nothing:
        return;
    case Next::ReferenceEnd:
        if (!step([&] {
                // The end goes to Xline and Yline, so the entry's Xmap and Ymap stay. The handles
                // are hidden only after the record is written, and the code after the switch then
                // makes this take undoable like a move.
                writePosition("Xline", "Yline");
                map.Text2->hide();
                map.imgRfLine->hide();
            }))
            return;
        break;
    case Next::NoEntry:
        // The map's click position is set to the typed place, so it matches the position
        // showTakeFailure writes to the status bar.
        map.XCross = wx;
        map.YCross = wy;
        setInfo(message(920), true);
        showTakeFailure(nReadRechts, nReadHoch, sngReadLon, sngReadLat);
        return;
    case Next::Move:
        break;
    }
    mapview::Redraw_Map();
    // The flag and the caption go together: btnSetback_Click undoes a take only when both are set.
    bMoveTaken = true;
    btnSetback->setText(kZuruecksetzen);
    btnSetback->setEnabled(true);
    setInfo(message(796), false);
    // Keeps the same position from being taken twice. Typing, leaving a field or a new Show
    // enables the button again.
    btnTake->setEnabled(false);
}

void frmGPSData::btnSetback_Click()
{
    // The map may have been closed while the dialog stayed open. The fields and buttons are reset
    // even then; only the redraw is left out.
    forms::Map* map = ::Map.loaded() ? ::Map.get() : nullptr;
    if (!::frmMDI->Rasterfrm() && btnSetback->text() == kZuruecksetzen && bMoveTaken) {
        setInfo(message(797), true);
        // Errors while hiding the control are ignored so that the undo after it still runs.
        vb::ignoreErrors([&] {
            // The in-place control of the moved entry goes with the undo.
            if (map)
                if (QWidget* focused = map->focusWidget();
                    focused && (focused == map->Text2 || focused == map->imgBild || focused == map->lblShape))
                    focused->hide();
        });
        ::frmMDI->mnuReset_Click();
    }
    // One take gives one undo; a later press only resets the dialog.
    bMoveTaken = false;
    if (::frmMDI->Rasterfrm())
        ::frmRaster->Tag.clear();
    btnSetback->setText(QStringLiteral("Zurück"));
    btnSetback->setEnabled(false);
    btnShow->setEnabled(false);
    btnTake->setEnabled(false);
    // Writes the start texts back, which is what keyDown compares with to decide when Show and
    // Take may be enabled again.
    Set_Eingabefelder();
    setInfo(message(792), false);
    if (map)
        mapview::Redraw_Map();
}

void frmGPSData::btnBreak_Click()
{
    ::frmGPSData.unload();
}

}  // namespace forms
