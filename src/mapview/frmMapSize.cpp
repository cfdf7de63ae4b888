/*
 * Keeps a scanned map's size in millimetres and its resolution in step while one of six coupled
 * boxes is typed in. Form_Load fills the members from the open map through btnBack_Click, and
 * SchreibWerte shows them. A typed text runs through change and recompute to fromTyped, which
 * works on a copy; only a complete result reaches the members and returns to the boxes. bBereit is
 * the lock of this circle: it must be false while code writes into a box, or the write would count
 * as typing. The map sees nothing until takeValues hands the members over, and btnSave_Click then
 * also writes the file.
 */
#include "mapview/frmMapSize.h"

#include "document/EntryDatabase.h"
#include "document/MapDocument.h"
#include "document/MapOpening.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "platform/gdi/BmpFile.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Strings.h"
#include "printing/PageSetup.h"
#include "platform/ui/WindowKeys.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace forms {

using Values = frmMapSize::Values;

namespace {

// Dots per inch = pixels per metre × this / 100; the window's own factor.
constexpr double kDpiFactor = 2.531645;

// Ends a computation by throwing. The checks that call it run inside recompute, where vb::attempt
// catches the error, so the code after a check may rely on a value above 0.
[[noreturn]] void unusable()
{
    throw vb::VbError(6, vb::errorText(6));
}

// A typed value that can stand: above 0.
double typed(const QLineEdit* box)
{
    const double v = vb::Val(box->text());
    // Written as "not above 0" so that a result that is no number fails too; v <= 0 would let it
    // pass.
    if (!(v > 0))
        unusable();
    return v;
}

// A size or resolution that the other values can be computed from.
float sheet(double millimetres)
{
    // The check follows the conversion because a tiny positive double can become 0 as a float, and
    // fromTyped divides by the result.
    const float v = vb::CSng(millimetres);
    if (!(v > 0))
        unusable();
    return v;
}

// Rounds to whole pixels per metre before checking: 0.4 passes typed() but rounds to 0, and the
// size in millimetres is computed by dividing by this value.
qint32 resolution(double pelsPerMeter)
{
    const qint32 v = vb::CLng(pelsPerMeter);
    if (v <= 0)
        unusable();
    return v;
}

// Rounds to a 16-bit number: 11850 pixels per metre give 11850 * 2.531645 / 100 = 299.99993, so
// 300. A small result is not refused here: 10 pixels per metre give 0.25 and therefore 0 dpi.
qint16 dpi(double pelsPerMeter)
{
    return vb::CInt(pelsPerMeter * kDpiFactor / 100);
}

// The name of a box as the message in valuesUsable shows it. The keys must match the object names
// given in the constructor; a box that is not listed gives an empty string.
QString boxName(const QLineEdit* box)
{
    static const QHash<QString, QString> names{{QStringLiteral("txtBildbr"), QStringLiteral("Breite (Millimeter)")},
                                               {QStringLiteral("txtBildho"), QStringLiteral("Höhe (Millimeter)")},
                                               {QStringLiteral("txthPpM"), QStringLiteral("Pixel pro Meter horizontal")},
                                               {QStringLiteral("txtvPpM"), QStringLiteral("Pixel pro Meter vertikal")},
                                               {QStringLiteral("txthdpi"), QStringLiteral("dpi horizontal")},
                                               {QStringLiteral("txtvdpi"), QStringLiteral("dpi vertikal")}};
    return names.value(box->objectName());
}

}  // namespace

frmMapSize::frmMapSize()
    : doc::ToolWindowForm(QStringLiteral("frmMapSize"), QStringLiteral("Größe der Karte"))
{
    auto named = [](auto* w, const char* name) {
        w->setObjectName(QString::fromUtf8(name));
        return w;
    };
    auto* layout = new QVBoxLayout(this);

    auto* frame1 = named(new QGroupBox(QStringLiteral("Breite und Höhe der eingescannten Karte"), this), "Frame1");
    auto* g1 = new QGridLayout(frame1);
    g1->addWidget(new QLabel(QStringLiteral("Bildpunkte (Pixel)"), frame1), 0, 1);
    g1->addWidget(new QLabel(QStringLiteral("Millimeter"), frame1), 0, 2);
    g1->addWidget(new QLabel(QStringLiteral("Breite:"), frame1), 1, 0);
    g1->addWidget(new QLabel(QStringLiteral("Höhe:"), frame1), 2, 0);
    Label4 = named(new QLabel(frame1), "Label4");
    Label5 = named(new QLabel(frame1), "Label5");
    txtBildbr = named(new QLineEdit(frame1), "txtBildbr");
    txtBildho = named(new QLineEdit(frame1), "txtBildho");
    g1->addWidget(Label4, 1, 1);
    g1->addWidget(Label5, 2, 1);
    g1->addWidget(txtBildbr, 1, 2);
    g1->addWidget(txtBildho, 2, 2);
    chkStretch = named(new QCheckBox(QStringLiteral("Karte dehnen oder stauchen"), frame1), "chkStretch");
    g1->addWidget(chkStretch, 3, 0, 1, 3);
    layout->addWidget(frame1);

    auto* frame2 =
        named(new QGroupBox(QStringLiteral("Auflösung: Zahl der Bildpunkte (Pixel) pro Längeneinheit"), this), "Frame2");
    auto* g2 = new QGridLayout(frame2);
    auto* ppmHead = new QLabel(QStringLiteral("PpM"), frame2);
    ppmHead->setToolTip(QStringLiteral("Pixel pro Meter"));
    auto* dpiHead = new QLabel(QStringLiteral("dpi"), frame2);
    dpiHead->setToolTip(QStringLiteral("dots per inch"));
    g2->addWidget(ppmHead, 0, 1);
    g2->addWidget(dpiHead, 0, 2);
    g2->addWidget(new QLabel(QStringLiteral("horizontal:"), frame2), 1, 0);
    g2->addWidget(new QLabel(QStringLiteral("vertikal:"), frame2), 2, 0);
    txthPpM = named(new QLineEdit(frame2), "txthPpM");
    txthdpi = named(new QLineEdit(frame2), "txthdpi");
    txtvPpM = named(new QLineEdit(frame2), "txtvPpM");
    txtvdpi = named(new QLineEdit(frame2), "txtvdpi");
    g2->addWidget(txthPpM, 1, 1);
    g2->addWidget(txthdpi, 1, 2);
    g2->addWidget(txtvPpM, 2, 1);
    g2->addWidget(txtvdpi, 2, 2);
    layout->addWidget(frame2);

    Label12 = named(new QLabel(this), "Label12");
    Label12->setWordWrap(true);
    layout->addWidget(Label12);

    auto* buttons = new QHBoxLayout;
    btnBack = named(new QPushButton(QStringLiteral("Zurücksetzen"), this), "btnBack");
    btnTake = named(new QPushButton(QStringLiteral("Übernehmen"), this), "btnTake");
    btnSave = named(new QPushButton(QStringLiteral("Speichern"), this), "btnSave");
    btnBreak = named(new QPushButton(QStringLiteral("Abbrechen"), this), "btnBreak");
    for (QPushButton* b : {btnBack, btnTake, btnSave, btnBreak})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    // Pairs each box with its handler. textChanged is also emitted by setText, so the handlers run
    // for the window's own writes too and are stopped by the bBereit test in recompute.
    const std::pair<QLineEdit*, void (frmMapSize::*)()> boxes[] = {
        {txtBildbr, &frmMapSize::txtBildbr_Change}, {txtBildho, &frmMapSize::txtBildho_Change},
        {txthdpi, &frmMapSize::txthdpi_Change},     {txthPpM, &frmMapSize::txthPpM_Change},
        {txtvdpi, &frmMapSize::txtvdpi_Change},     {txtvPpM, &frmMapSize::txtvPpM_Change}};
    // The handler pointer is copied into the lambda, because the array is gone by the time a
    // signal arrives.
    for (const auto& entry : boxes)
        connect(entry.first, &QLineEdit::textChanged, this, [this, handler = entry.second] { (this->*handler)(); });
    // Unlike toggled, clicked is not emitted by setChecked, so chkStretch_Click can set the box
    // itself without being called again.
    connect(chkStretch, &QCheckBox::clicked, this, [this] { chkStretch_Click(); });
    // Queued: a button that closes the window is not destroyed in its own signal.
    connect(btnBack, &QPushButton::clicked, this, &frmMapSize::btnBack_Click, Qt::QueuedConnection);
    connect(btnTake, &QPushButton::clicked, this, &frmMapSize::btnTake_Click, Qt::QueuedConnection);
    connect(btnSave, &QPushButton::clicked, this, &frmMapSize::btnSave_Click, Qt::QueuedConnection);
    connect(btnBreak, &QPushButton::clicked, this, &frmMapSize::btnBreak_Click, Qt::QueuedConnection);
    ui::answerKeyboard(this, {btnBreak, nullptr, 37});
}

void frmMapSize::Form_Load()
{
    doc::ToolWindowForm::Form_Load();
    bBereit = false;
    btnBack_Click();
}

void frmMapSize::SchreibWerte()
{
    // With the handlers active, the first box written would start a new computation while the
    // other boxes still show old values, and that computation would write the boxes again.
    bBereit = false;
    const std::pair<QLineEdit*, QString> texts[] = {
        {txtBildbr, vb::Format(double(Bildbr), QStringLiteral("###0.0"))},
        {txtBildho, vb::Format(double(Bildho), QStringLiteral("###0.0"))},
        {txthdpi, vb::Format(double(hdpi), QStringLiteral("####0"))},
        {txtvdpi, vb::Format(double(vdpi), QStringLiteral("####0"))},
        {txthPpM, vb::Format(double(hPpM), QStringLiteral("######0"))},
        {txtvPpM, vb::Format(double(vPpM), QStringLiteral("######0"))}};
    for (const auto& entry : texts) {
        QLineEdit* const box = entry.first;
        const QString& text = entry.second;
        // Each box has its own guard, so one that cannot be written neither stops the others nor
        // keeps bBereit from being set again.
        vb::ignoreErrors([&] {
            // The caret stays after what was typed, so a number can be typed
            // digit by digit into a box that is rewritten at each digit.
            const int caret = box == typing_ ? box->cursorPosition() : -1;
            box->setText(text);
            // The rewritten text can be shorter than the typed one: "007" in a dpi box becomes
            // "7", and the caret moves from 3 to 1. The value -1 marks the boxes nobody is typing
            // in.
            if (caret >= 0)
                box->setCursorPosition(std::min(caret, int(text.size())));
        });
    }
    bBereit = true;
}

// Drops everything typed in the window and reads the open map's values again, which also makes it
// the first filling for Form_Load. The stretch check box keeps its state.
void frmMapSize::btnBack_Click()
{
    bBereit = false;
    // The refused text is about to be overwritten. If the pointer stayed set, btnTake_Click and
    // btnSave_Click would go on complaining about that box.
    unusable_ = nullptr;
    // The image's width over its height in pixels, the ratio that couple keeps. If this throws,
    // the member keeps its former value, at first 0, which couple refuses.
    vb::ignoreErrors([this] { Seitenverhaeltnis = vb::CSng(double(doc::nMapWidth) / double(doc::nMapHeight)); });
    vb::ignoreErrors([this] {
        if (::Map->Resolve)
            Label12->setText(QStringLiteral("Bitte ändern Sie diese Einstellungen nur dann, ") + vb::LF +
                             QStringLiteral("wenn es unbedingt erforderlich ist.") + vb::LF +
                             QStringLiteral("Verwenden Sie die Druckvorschau,") + vb::LF +
                             QStringLiteral(" wenn Sie die Größe der ausgedruckten Karte verändern möchten."));
        else
            Label12->setText(QStringLiteral("Bitte korrigieren Sie die Auflösung (dpi oder PpM), ") + vb::LF +
                             QStringLiteral("oder messen Sie die Breite bzw. Höhe der eingescannten Kartenvorlage") +
                             vb::LF + QStringLiteral(" und tragen sie den entsprechenden Wert ein."));
    });
    vb::ignoreErrors([this] {
        Label4->setText(vb::Format(double(doc::nMapWidth), QStringLiteral("#####0")));
        Label5->setText(vb::Format(double(doc::nMapHeight), QStringLiteral("#####0")));
    });
    // A resolution whose dpi value does not fit into 16 bits makes dpi() throw. The separate
    // guards then leave only that member at its former value.
    vb::ignoreErrors([this] { hdpi = dpi(::Map->XPelsPerMeter); });
    vb::ignoreErrors([this] { vdpi = dpi(::Map->YPelsPerMeter); });
    Bildbr = doc::dMapWidthMM;
    Bildho = doc::dMapHeightMM;
    hPpM = ::Map->XPelsPerMeter;
    vPpM = ::Map->YPelsPerMeter;
    SchreibWerte();
}

void frmMapSize::recompute(QLineEdit* box, const std::function<void(Values&, bool)>& compute)
{
    if (!bBereit)
        return;
    // Locked for the whole computation. On success SchreibWerte unlocks at its end; the failing
    // branch does not call it and has to unlock by itself.
    bBereit = false;
    typing_ = box;
    Values v{Bildbr, Bildho, hPpM, vPpM, hdpi, vdpi};
    // vb::attempt is true when the computation threw. The members were not touched then, because
    // compute works on the copy v.
    if (vb::attempt([&] { compute(v, chkStretch->isChecked()); })) {
        // Nothing is computed; the other boxes keep their values.
        unusable_ = box;
        bBereit = true;
    } else {
        // Usable input in one box clears the note even if another box was refused before, since
        // SchreibWerte rewrites all six and so replaces the refused text.
        unusable_ = nullptr;
        Bildbr = v.br;
        Bildho = v.ho;
        hPpM = v.hPpM;
        vPpM = v.vPpM;
        hdpi = v.hdpi;
        vdpi = v.vdpi;
        SchreibWerte();
    }
    typing_ = nullptr;
}

namespace {

// One axis of the values: across (width, resolution across) or down.
struct Axis {
    // Pointers to members of Values let one function serve both axes: v.*a.mm is br with kAcross
    // and ho with kDown. The other... fields name the axis that couple fills.
    float Values::*mm;
    qint32 Values::*ppm;
    qint16 Values::*dpi;
    float Values::*otherMm;
    qint32 Values::*otherPpm;
    qint16 Values::*otherDpi;
    bool across;
};
// The two tables mirror each other, and their order must follow the fields of Axis; several fields
// share a type, so a swapped pair would still compile.
constexpr Axis kAcross{&Values::br, &Values::hPpM, &Values::hdpi, &Values::ho, &Values::vPpM, &Values::vdpi, true};
constexpr Axis kDown{&Values::ho, &Values::vPpM, &Values::vdpi, &Values::br, &Values::hPpM, &Values::hdpi, false};

double pixels(const Axis& a)
{
    return a.across ? doc::nMapWidth : doc::nMapHeight;
}

// With the aspect kept the other axis follows: its size by the aspect, the
// same resolution.
void couple(Values& v, const Axis& a, bool stretch, float aspect)
{
    if (stretch)
        return;
    if (aspect == 0)
        unusable();
    // For an image of 3000 by 2000 pixels the aspect is 1.5: a width of 300 mm gives a height of
    // 200 mm, and a height of 200 mm gives 300 mm back. Both axes then have 10000 pixels per
    // metre, which is why the resolution can simply be copied.
    v.*a.otherMm = sheet(a.across ? double(v.br) / double(aspect) : double(v.ho) * double(aspect));
    v.*a.otherPpm = v.*a.ppm;
    v.*a.otherDpi = v.*a.dpi;
}

// The axis's values from what was typed into one of its three boxes.
void fromTyped(Values& v, const Axis& a, frmMapSize::Box kind, double typed, bool stretch, float aspect)
{
    switch (kind) {
    case frmMapSize::Box::Millimetres:
        // The typed size stays as it is and is not computed back from the rounded resolution. With
        // 2370 pixels, 200 mm give 2370 * 1000 / 200 = 11850 pixels per metre and 300 dpi.
        v.*a.mm = sheet(typed);
        v.*a.ppm = resolution(pixels(a) * 1000 / double(v.*a.mm));
        v.*a.dpi = dpi(v.*a.ppm);
        break;
    case frmMapSize::Box::Dpi:
        // Checked again after rounding, since a typed 0.4 is above 0 but becomes 0 here. A typed
        // 300 gives 11850 pixels per metre, and 2370 pixels are then 200 mm wide.
        v.*a.dpi = vb::CInt(typed);
        if (v.*a.dpi <= 0)
            unusable();
        v.*a.ppm = resolution(double(v.*a.dpi) / kDpiFactor * 100);
        v.*a.mm = sheet(pixels(a) * 1000 / double(v.*a.ppm));
        break;
    case frmMapSize::Box::PixelsPerMetre:
        // A typed 10000 gives 253 dpi, and 2000 pixels then measure 200 mm.
        v.*a.ppm = resolution(typed);
        v.*a.dpi = dpi(v.*a.ppm);
        v.*a.mm = sheet(pixels(a) * 1000 / double(v.*a.ppm));
        break;
    }
    // Must come last: it derives the other axis from the finished size and resolution of this one.
    couple(v, a, stretch, aspect);
}

}  // namespace

void frmMapSize::change(QLineEdit* box, bool across, Box kind)
{
    // typed(box) is called inside the lambda, so its error too is caught by recompute and marks
    // the box as unusable.
    recompute(box, [this, box, across, kind](Values& v, bool stretch) {
        fromTyped(v, across ? kAcross : kDown, kind, typed(box), stretch, Seitenverhaeltnis);
    });
}

void frmMapSize::txtBildbr_Change()
{
    change(txtBildbr, true, Box::Millimetres);
}

void frmMapSize::txtBildho_Change()
{
    change(txtBildho, false, Box::Millimetres);
}

void frmMapSize::txthdpi_Change()
{
    change(txthdpi, true, Box::Dpi);
}

void frmMapSize::txthPpM_Change()
{
    change(txthPpM, true, Box::PixelsPerMetre);
}

void frmMapSize::txtvdpi_Change()
{
    change(txtvdpi, false, Box::Dpi);
}

void frmMapSize::txtvPpM_Change()
{
    change(txtvPpM, false, Box::PixelsPerMetre);
}

// Switching the check box computes nothing by itself. The other axis follows, or stays, from the
// next typed value on, when recompute reads the box's state.
void frmMapSize::chkStretch_Click()
{
    if (!bBereit)
        return;
    bBereit = false;
    stretch_ = !stretch_;
    chkStretch->setChecked(stretch_);
    bBereit = true;
}

// While a box is refused, the members still hold the last usable values, which are not what that
// box shows. Taking or saving them then would store something the user does not see.
bool frmMapSize::valuesUsable()
{
    if (!unusable_)
        return true;
    vb::MsgBox(QStringLiteral("Der Wert im Feld \"") + boxName(unusable_) +
                   QStringLiteral("\" kann nicht verwendet werden.") + vb::LF +
                   QStringLiteral("Bitte geben Sie eine Zahl größer als 0 ein."),
               ui::vbExclamation, QStringLiteral("Größe der Karte"));
    unusable_->setFocus();
    return false;
}

// The dpi members are not handed over; they are derived from the pixels per metre and computed
// anew at each loading.
void frmMapSize::takeValues()
{
    forms::Map& m = *::Map;
    m.XPelsPerMeter = hPpM;
    m.YPelsPerMeter = vPpM;
    doc::dMapWidthMM = Bildbr;
    doc::dMapHeightMM = Bildho;
}

namespace {

// The page grid anew and the map redrawn (the window may be gone already).
void afterChange()
{
    // The page counts are set to 0 before Set_Seitenraster runs. The steps are guarded separately,
    // so the map is redrawn even if one before it fails.
    vb::ignoreErrors([] {
        ::Map->X_Seiten = 0;
        ::Map->Y_Seiten = 0;
    });
    vb::ignoreErrors([] { printing::Set_Seitenraster(); });
    vb::ignoreErrors([] { mapview::Redraw_Map(); });
}

}  // namespace

void frmMapSize::btnTake_Click()
{
    if (!valuesUsable())
        return;
    // The values must be taken before the window is unloaded, because they are read from its
    // members. What follows the unloading uses no member.
    vb::ignoreErrors([this] { takeValues(); });
    vb::ignoreErrors([] { ::frmMapSize.unload(); });
    afterChange();
    vb::MsgBox(QStringLiteral("Die neuen Werte wurden von VELKOR übernommen."), ui::vbOKOnly + ui::vbInformation,
               QStringLiteral("Info"));
}

void frmMapSize::btnSave_Click()
{
    if (!valuesUsable())
        return;
    const QString path = doc::strMapPath;
    // Only a bitmap keeps its size in its file: no question about a part
    // that is not there.
    if (!gdi::storesBmpResolution(path)) {
        vb::MsgBox(path + vb::LF + QStringLiteral("Nur Karten im BMP-Format speichern ihre Größe.") + vb::LF
                       + QStringLiteral("Diese Karte ist keine BMP-Datei; ihre Datei bleibt unverändert."),
                   ui::vbOKOnly + ui::vbExclamation, QStringLiteral("Kartengröße kann nicht gesichert werden."));
        return;
    }
    const int answer = vb::MsgBox(path + vb::LF + QStringLiteral("Der Informationsteil dieser Datei wird überschrieben,") +
                                      vb::LF + QStringLiteral("wenn Sie die Karte verändern.") + vb::LF + vb::LF +
                                      QStringLiteral("Wollen Sie die Größe der Karte wirklich verändern? "),
                                  ui::vbYesNo + ui::vbInformation, QStringLiteral("Kartengröße verändern."));
    // Nothing has been changed up to this point, so any answer but Yes leaves both the open map
    // and the file as they were.
    if (answer != ui::vbYes)
        return;
    // A failing step says so; OK goes on with the next, Cancel ends the command.
    vb::Steps step(0, ui::vbOKCancel + ui::vbExclamation);
    step.withTitle(QStringLiteral("Kartengröße kann nicht gesichert werden.")).withText([](const vb::VbError& e) {
        return QStringLiteral("Möglicherweise ist die Karte schreibgeschützt.") + vb::LF +
               QStringLiteral("Entfernen Sie bitte den Schreibschutz.") + QChar(13) + e.description();
    });
    // Memory comes first, then the file: if the writing fails and the user cancels, the open map
    // already has the new values and the window stays open.
    if (!step([this] { takeValues(); }))
        return;
    // Only a real bitmap's resolution fields are written; any other file is
    // refused whole (error 321) and stays as it was.
    if (!step([&] { gdi::writeBmpResolution(path, hPpM, vPpM); }))
        return;
    if (!step([] { ::frmMapSize.unload(); }))
        return;
    afterChange();
}

void frmMapSize::btnBreak_Click()
{
    ::frmMapSize.unload();
}

}  // namespace forms
