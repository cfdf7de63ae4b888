/*
 * Asks for the size of the exported picture and leaves the answer in the shared variables of
 * ExportValues.h. Form_Load shows the map's own size with the size boxes locked, and the three
 * option handlers switch between original, stretched and proportional. Typing and the small scroll
 * bars both end in sizeBoxChanged, which in proportional mode works out the other box from
 * aspect_. Tag names the box the user is in and stops the two boxes from recalculating each other.
 * btnOK_Click turns millimetres into pixels and sets saved_, without which showModal reports a
 * cancel.
 */
#include "exchange/dlgBMP.h"

#include "document/EntryDatabase.h"
#include "document/MapOpening.h"
#include "document/TextHelpers.h"
#include "exchange/ExportValues.h"
#include "mapview/Map.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/Forms.h"
#include "platform/ui/WindowKeyboard.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>

#include <cmath>

namespace forms {

namespace {

// The form helpers count in twips, Qt in pixels: at 15 twips to the pixel a height of 24 becomes
// 360.
int twipsY(int pixels)
{
    return int(std::lround(vb::pixelsToTwipsY(pixels)));
}

}  // namespace

dlgBMP::dlgBMP() : ui::Form<QDialog>(nullptr)
{
    ui::giveHelpTopic(this, 75);
    setObjectName(QStringLiteral("dlgBMP"));
    setWindowTitle(QStringLiteral("Karte & Einträge als Bitmap speichern"));
    setFixedWidth(460);
    ui::keepTitleWhole(this);
    Label1 = new QLabel(QStringLiteral("In welcher Größe soll das Bild abgespeichert werden?"), this);
    Label1->setGeometry(12, 10, 436, 20);
    optOrig = new QRadioButton(QStringLiteral("Bild in Originalgröße abspeichern"), this);
    optOrig->setGeometry(20, 36, 300, 22);
    optStretch = new QRadioButton(QStringLiteral("Bild dehnen oder stauchen"), this);
    optStretch->setGeometry(20, 60, 300, 22);
    optProp = new QRadioButton(QStringLiteral("Bild proportional vergößern oder verkleinern"), this);
    optProp->setGeometry(20, 84, 320, 22);
    // Each option clears the other two itself, as the handlers say.
    for (QRadioButton* o : {optOrig, optStretch, optProp})
        o->setAutoExclusive(false);
    txtBildbr = new QLineEdit(QStringLiteral("Breite"), this);
    txtBildbr->setGeometry(40, 116, 70, 22);
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setGeometry(112, 114, 16, 26);
    Label2 = new QLabel(QStringLiteral("mm Breite"), this);
    Label2->setGeometry(134, 118, 80, 20);
    txtBildho = new QLineEdit(QStringLiteral("Höhe"), this);
    txtBildho->setGeometry(230, 116, 70, 22);
    VScroll2 = new QScrollBar(Qt::Vertical, this);
    VScroll2->setGeometry(302, 114, 16, 26);
    Label3 = new QLabel(QStringLiteral("mm Höhe"), this);
    Label3->setGeometry(324, 118, 80, 20);
    // Resting at 1 leaves the bar one step each way: the upper arrow takes it to 0, the lower to
    // 2. spin reads the direction from that.
    for (QScrollBar* bar : {VScroll1, VScroll2}) {
        bar->setRange(0, 32767);
        bar->setSingleStep(1);
        bar->setValue(1);
    }
    Image1 = new QLabel(this);
    Image1->setGeometry(380, 40, 64, 64);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(48, 48));
    lblHinweis = new QLabel(this);
    lblHinweis->setWordWrap(true);
    lblHinweis->setGeometry(12, 150, 436, 110);
    lblHinweis->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    btnHinweis = new QPushButton(this);
    btnHinweis->setObjectName(QStringLiteral("btnHinweis"));
    btnHinweis->setGeometry(12, 260, 28, 24);
    btnOK = new QPushButton(QStringLiteral("Speichern"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(260, 262, 90, 26);
    // Enter saves, wherever the focus is.
    btnOK->setDefault(true);
    btnBreak = new QPushButton(QStringLiteral("Abbrechen"), this);
    btnBreak->setObjectName(QStringLiteral("btnBreak"));
    btnBreak->setGeometry(358, 262, 90, 26);
    // QLineEdit has no click signal, so eventFilter watches both boxes to keep Tag up to date.
    txtBildbr->installEventFilter(this);
    txtBildho->installEventFilter(this);

    // The connections follow the start values, so building the dialog runs no Change handler. The
    // options use clicked, which setChecked does not emit; the handlers can therefore switch each
    // other's buttons without calling one another.
    connect(optOrig, &QRadioButton::clicked, this, [this] { optOrig_Click(); });
    connect(optStretch, &QRadioButton::clicked, this, [this] { optStretch_Click(); });
    connect(optProp, &QRadioButton::clicked, this, [this] { optProp_Click(); });
    connect(txtBildbr, &QLineEdit::textChanged, this, [this] { txtBildbr_Change(); });
    connect(txtBildho, &QLineEdit::textChanged, this, [this] { txtBildho_Change(); });
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });
    connect(VScroll2, &QScrollBar::valueChanged, this, [this] { VScroll2_Change(); });
    connect(btnHinweis, &QPushButton::clicked, this, [this] { btnHinweis_Click(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOK_Click(); });
    connect(btnBreak, &QPushButton::clicked, this, [this] { btnBreak_Click(); });
}

bool dlgBMP::eventFilter(QObject* watched, QEvent* event)
{
    // Focus counts as well as the mouse, so a box reached with the Tab key also becomes the
    // leading one. The event is passed on below, as the box still has to act on it.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn) {
        if (watched == txtBildbr)
            txtBildbr_Click();
        else if (watched == txtBildho)
            txtBildho_Click();
    }
    return ui::Form<QDialog>::eventFilter(watched, event);
}

void dlgBMP::setSizeEnabled(bool on)
{
    for (QWidget* w : {static_cast<QWidget*>(txtBildbr), static_cast<QWidget*>(txtBildho),
                       static_cast<QWidget*>(VScroll1), static_cast<QWidget*>(VScroll2)})
        w->setEnabled(on);
}

// The scanned map's size in millimetres: its pixels at the resolution its
// file records, else at the screen's.
double scannedMillimetres(bool vertical)
{
    // With no map loaded the resolution counts as 0 and the document's own millimetres are
    // returned. Otherwise 3000 pixels at 11811 pixels per metre give about 254 mm.
    const int ppm = ::Map.loaded() ? (vertical ? ::Map->YPelsPerMeter : ::Map->XPelsPerMeter) : 0;
    const int pixels = vertical ? doc::nMapHeight : doc::nMapWidth;
    if (ppm > 0 && pixels > 0)
        return pixels * 1000.0 / ppm;
    return vertical ? doc::dMapHeightMM : doc::dMapWidthMM;
}

// The original size at the screen's resolution: the resolution "Speichern"
// turns typed millimetres into pixels with, so the shown size typed back
// gives the original's pixels.
void dlgBMP::fillMapSize()
{
    vb::ignoreErrors([&] {
        // At 15 twips to the pixel, 1000 pixels give 264.58 mm and the box shows 264. The tiny
        // addend keeps a whole result that floating point left just below its number from losing a
        // millimetre. Width and height are guarded apart, so an error in one still lets the other
        // box be filled.
        const double mm = doc::nMapWidth * vb::TwipsPerPixelX() / 1440.0 * 25.4;
        txtBildbr->setText(vb::Str(static_cast<long long>(std::floor(mm + 1e-9))));
    });
    vb::ignoreErrors([&] {
        const double mm = doc::nMapHeight * vb::TwipsPerPixelY() / 1440.0 * 25.4;
        txtBildho->setText(vb::Str(static_cast<long long>(std::floor(mm + 1e-9))));
    });
}

void dlgBMP::Form_Load()
{
    vb::ignoreErrors([&] { ui::setFormTop(this, 500); });
    vb::ignoreErrors([&] {
        if (doc::nMapHeight == 0)
            vb::raise(11);
        // Width over height: a map of 3000 by 2000 pixels gives 1.5. With a height of 0 the error
        // raised above skips this line and the former value stays.
        aspect_ = float(doc::nMapWidth) / float(doc::nMapHeight);
    });
    setSizeEnabled(false);
    optStretch->setChecked(false);
    optProp->setChecked(false);
    optOrig->setChecked(true);
    reentry_ = false;
    {
        // Blocked signals keep this reset from being taken for a click on an arrow, which would
        // change the number in the box.
        const QSignalBlocker b1(VScroll1), b2(VScroll2);
        VScroll1->setValue(1);
        VScroll2->setValue(1);
    }
    hinweisTag = QStringLiteral("on");
    btnHinweis->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    btnHinweis->setVisible(true);
    lblHinweis->setText(vb::LoadResString(378));
    // One map pixel to one picture pixel. btnOK_Click does not touch the factors when the original
    // size is chosen.
    exchange::XStrtch = 1;
    exchange::YStrtch = 1;
    fillMapSize();
}

void dlgBMP::optOrig_Click()
{
    // The options must be switched before fillMapSize: its setText runs the Change handlers, which
    // do nothing as long as neither optStretch nor optProp is checked.
    optOrig->setChecked(true);
    optStretch->setChecked(false);
    optProp->setChecked(false);
    fillMapSize();
    setSizeEnabled(false);
}

void dlgBMP::optStretch_Click()
{
    optStretch->setChecked(true);
    optOrig->setChecked(false);
    optProp->setChecked(false);
    setSizeEnabled(true);
    VScroll1->setValue(1);
}

void dlgBMP::optProp_Click()
{
    // Choosing the option changes no number yet; the proportion is applied when a box next
    // changes.
    optProp->setChecked(true);
    optOrig->setChecked(false);
    optStretch->setChecked(false);
    setSizeEnabled(true);
}

void dlgBMP::txtBildbr_Click()
{
    // From now on txtBildho_Change is passed over, until the height box is entered. While Tag is
    // still empty, both handlers react.
    Tag = QStringLiteral("Br");
}

void dlgBMP::txtBildho_Click()
{
    Tag = QStringLiteral("Ho");
}

void dlgBMP::sizeBoxChanged(bool width)
{
    // Any error (a number beyond 16 bits, an aspect of 0) ends the rule silently.
    vb::ignoreErrors([&] {
        if (optProp->isChecked()) {
            if (width) {
                // The shared sizes hold millimetres while the user types; btnOK_Click replaces
                // them with pixels.
                const std::int16_t w = vb::CInt(doc::Val_Komma(txtBildbr->text()));
                if (aspect_ == 0)
                    vb::raise(11);
                // With an aspect of 1.5, a width of 300 gives a height of 200; in the other branch
                // a height of 200 gives 300 back.
                const std::int16_t h = vb::CInt(double(w) / double(aspect_));
                exchange::nBildBreite = w;
                exchange::nBildHoehe = h;
                // This setText fires txtBildho_Change, which Tag "Br" stops; without that the
                // rounded height would in turn rewrite the width being typed.
                txtBildho->setText(vb::Str(static_cast<long long>(h)));
            } else {
                const std::int16_t h = vb::CInt(doc::Val_Komma(txtBildho->text()));
                const std::int16_t w = vb::CInt(double(h) * double(aspect_));
                exchange::nBildBreite = w;
                exchange::nBildHoehe = h;
                txtBildbr->setText(vb::Str(static_cast<long long>(w)));
            }
        } else if (optStretch->isChecked()) {
            exchange::nBildBreite = vb::CInt(doc::Val_Komma(txtBildbr->text()));
            exchange::nBildHoehe = vb::CInt(doc::Val_Komma(txtBildho->text()));
        }
    });
}

void dlgBMP::txtBildbr_Change()
{
    if (Tag != QLatin1String("Ho"))
        sizeBoxChanged(true);
}

void dlgBMP::txtBildho_Change()
{
    if (Tag != QLatin1String("Br"))
        sizeBoxChanged(false);
}

void dlgBMP::spin(QScrollBar* bar, QLineEdit* box)
{
    // This is the nested call from setValue(1) below, not a click: it lets pending events through,
    // clears the flag and leaves the number alone.
    if (reentry_) {
        QApplication::processEvents();
        reentry_ = false;
        return;
    }
    vb::ignoreErrors([&] {
        int n = vb::CInt(doc::Val_Komma(box->text()));
        // From 120 the upper arrow (bar at 0) gives 121 and the lower one (bar at 2) gives 119.
        n += bar->value() < 1 ? 1 : -1;
        // The limits hold after the step, so a box with 3 in it jumps to 10 at either arrow.
        n = std::clamp(n, 10, 20000);
        box->setText(vb::Str(static_cast<long long>(n)));
    });
    // Set before the bar goes back to rest, since that move raises valueChanged again. It happens
    // even when the number above could not be read, so the next click finds the bar at 1.
    reentry_ = true;
    bar->setValue(1);
    // Qt raises no change when the bar already rests at 1.
    reentry_ = false;
}

void dlgBMP::VScroll1_Change()
{
    spin(VScroll1, txtBildbr);
}

void dlgBMP::VScroll2_Change()
{
    spin(VScroll2, txtBildho);
}

void dlgBMP::btnHinweis_Click()
{
    vb::ignoreErrors([&] {
        // hinweisTag is the state of the hint: each click flips it, empties or refills the label,
        // moves the arrow button to the label's top or bottom and fits the window's height to
        // that.
        if (hinweisTag == QLatin1String("on")) {
            hinweisTag = QStringLiteral("off");
            btnHinweis->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
            lblHinweis->setText(QString());
            btnHinweis->move(btnHinweis->x(), lblHinweis->y());
            ui::setFormHeight(this, twipsY(btnHinweis->y()) + twipsY(btnHinweis->height()) + 500);
        } else {
            hinweisTag = QStringLiteral("on");
            btnHinweis->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
            lblHinweis->setText(vb::LoadResString(378));
            btnHinweis->move(btnHinweis->x(), lblHinweis->y() + lblHinweis->height());
            ui::setFormHeight(this, twipsY(lblHinweis->y()) + twipsY(lblHinweis->height()) +
                                        twipsY(btnHinweis->height()) + 500);
        }
        // Both buttons share the arrow button's row, so they follow it up or down; otherwise the
        // shortened window would cut them off.
        const int buttonsTop = btnHinweis->y();
        btnOK->move(btnOK->x(), buttonsTop);
        btnBreak->move(btnBreak->x(), buttonsTop);
    });
}

void dlgBMP::btnOK_Click()
{
    if (optOrig->isChecked()) {
        exchange::nBildModus = 1;
        // The pixel counts are taken directly, as the millimetres in the boxes are rounded down.
        exchange::nBildBreite = doc::nMapWidth;
        exchange::nBildHoehe = doc::nMapHeight;
    } else {
        exchange::nBildModus = 2;
        typedWidth_ = float(doc::Val_Komma(txtBildbr->text()));
        typedHeight_ = float(doc::Val_Komma(txtBildho->text()));
        // Screen pixels at 25.4 mm to the inch; 32-bit, the export refuses
        // a size the picture cannot have.
        vb::ignoreErrors([&] {
            // At 15 twips to the pixel, 254 mm are 10 inches or 960 pixels.
            exchange::nBildBreite = vb::CLng(typedWidth_ / 25.4 * 1440.0 / vb::TwipsPerPixelX());
        });
        vb::ignoreErrors([&] {
            exchange::nBildHoehe = vb::CLng(typedHeight_ / 25.4 * 1440.0 / vb::TwipsPerPixelY());
        });
        // The factor is map pixels per picture pixel: 3000 over 960 gives 3.125. A size of 0 is
        // left out of the division and the factor keeps its value.
        if (exchange::nBildBreite != 0)
            exchange::XStrtch = float(double(doc::nMapWidth) / double(exchange::nBildBreite));
        if (exchange::nBildHoehe != 0)
            exchange::YStrtch = float(double(doc::nMapHeight) / double(exchange::nBildHoehe));
    }
    // Set before hide, because hiding ends the modal wait and showModal then reads it.
    saved_ = true;
    hide();
}

void dlgBMP::btnBreak_Click()
{
    exchange::nBildModus = 0;
    hide();
}

void dlgBMP::showModal()
{
    // The dialog can be destroyed while the wait runs. The guarded pointer is then null and must
    // be tested before saved_, a member of the vanished object.
    const QPointer<dlgBMP> self(this);
    saved_ = false;
    ui::showModalAndWait(this);
    if (!self || !saved_)
        exchange::nBildModus = 0;
}

}  // namespace forms
