/*
 * Builds the preview window for the printed map and turns the ways of sizing it into one shared
 * print factor, doc::dDruckfaktor. A typed factor, height or width, a spin bar, a page count or a
 * drag of the handle sets that factor, fills in the dependent boxes and marks the pages outdated.
 * btnShow_Click then has Druck_Vorschau draw the pages, and paintEvent copies sheet_ to the
 * screen. Tag decides whether a size box's change is acted on, so code that writes those boxes
 * sets it to "No" first. The window may be closed during a drawing, which is why handlers test
 * ::frmSeiten.loaded() afterwards.
 */
#include "printing/frmSeiten.h"

#include "common/PictureBox.h"
#include "document/EntryDatabase.h"
#include "document/MapOpening.h"
#include "analysis/ScaleEntry.h"
#include "printing/ScaleValues.h"
#include "document/TextHelpers.h"
#include "document/ToolWindowForm.h"
#include "entries/FontCode.h"
#include "mainwindow/HelpCommands.h"
#include "mainwindow/frmMDI.h"
#include "mapview/MapClosing.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/UiHost.h"
#include "printing/MapPrint.h"
#include "printing/PageFit.h"
#include "printing/PageSetup.h"
#include "printing/PageValues.h"
#include "printing/PreviewLink.h"
#include "printing/PreviewSummary.h"
#include "printing/PrintPreview.h"
#include "printing/Printer.h"
#include "printing/frmRand.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace forms {

namespace {

// Runs during static initialisation; the constant exists only so that the call has a place at
// namespace scope.
const bool frmSeitenRegistered = doc::registerToolWindowForm(doc::ToolWindow::frmSeiten, ::frmSeiten);

QString fmt(double v, const char* mask)
{
    return vb::Format(v, QString::fromUtf8(mask));
}

// A typed or dragged print factor ends where its store does (thousandths in
// a 16-bit field): beyond it "Ok" could not keep it, and a factor of 1000 cut
// a small map into tens of thousands of pages that the preview drew one by one.
double factorInRange(double factor)
{
    // The lower end also keeps the factor above zero: an entry of 0 becomes 0.05, and one of 40
    // becomes 32.767.
    return std::clamp(factor, 0.05, 32.767);
}

// The factor as the preview writes it: a point as the decimal separator.
QString factorText(double v, const char* mask)
{
    return fmt(v, mask).replace(u',', u'.');
}

// A twip is 1/1440 inch, so 15 twips per pixel give 96 dots per inch.
double dpiOf(const QWidget* w)
{
    return 1440.0 / ui::twipsPerPixelX(w);
}

}  // namespace

frmSeiten::frmSeiten()
    : ui::Form<QWidget>(::frmMDI.get(), Qt::Window), sheet_(QSize(800, 600), dpiOf(::frmMDI.get()), dpiOf(::frmMDI.get()))
{
    setObjectName(QStringLiteral("frmSeiten"));
    setWindowTitle(QStringLiteral("Druckvorschau"));
    // It fills the screen's work area, over the main window's head too.
    ui::placesItself(this);
    // Without tracking, Qt reports moves only while a button is held, and mouseMoveEvent could not
    // end the "Fak" state on a plain move.
    setMouseTracking(true);
    sheet_.setScaleMode(gdi::ScaleMode::Millimetres);
    sheet_.setBackColor(gdi::vbRGB(255, 255, 255));
    sheet_.setAutoRedraw(true);

    Picture1 = new common::PictureBox(QSize(10, 10), gdi::vbRGB(255, 255, 255), this);
    Picture1->setToolTip(QStringLiteral("Linke Maustaste drücken und ziehen"));
    Picture1->surface().setScaleMode(gdi::ScaleMode::Millimetres);
    // The press that starts a resize drag lands on the handle, not on the window; eventFilter
    // picks it up there.
    Picture1->installEventFilter(this);
    Picture1->setCursor(Qt::SizeFDiagCursor);
    Picture1->setVisible(false);

    auto label = [&](const char* text, const char* tip = nullptr) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        if (tip)
            l->setToolTip(QString::fromUtf8(tip));
        l->adjustSize();
        return l;
    };
    auto edit = [&](const char* name, const char* tip, const char* text = "") {
        auto* e = new QLineEdit(QString::fromUtf8(text), this);
        e->setObjectName(QString::fromUtf8(name));
        e->setToolTip(QString::fromUtf8(tip));
        e->setFixedWidth(70);
        return e;
    };
    auto button = [&](const char* name, const char* text, const char* tip) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromUtf8(name));
        b->setToolTip(QString::fromUtf8(tip));
        b->setFixedWidth(110);
        return b;
    };
    Label = label("Karte kleiner oder größer drucken ? ");
    txtFaktor = edit("txtFaktor", "Vergrößerung der Karte", "1.00");
    lblFaktor = label("Faktor");
    txtHoehe = edit("txtHoehe", "Höhe der ausgedruckten Karte in cm");
    lblHoehe = label("cm hoch ");
    txtBreite = edit("txtBreite", "Breite der ausgedruckten Karte in cm");
    lblBreite = label("cm breit ");
    for (int i = 0; i < 4; ++i) {
        auto* bar = new QScrollBar(Qt::Vertical, this);
        bar->setObjectName(QStringLiteral("btnSpin%1").arg(i));
        // The bar rests at 1 in the middle of 0 to 2, so one click reaches 0 (up) or 2 (down).
        // btnSpin_Change reads the direction from that and puts the bar back to 1.
        bar->setRange(0, 2);
        bar->setValue(1);
        bar->setPageStep(1);
        bar->setFixedSize(16, 30);
        btnSpin[std::size_t(i)] = bar;
        // Connected after the range and value are set: Tag is still empty here, so an earlier
        // connection would let setValue(1) run the handler on a half-built window.
        connect(bar, &QScrollBar::valueChanged, this, [this, i] { btnSpin_Change(i); });
    }
    lblklein = label("kleiner", "Karte kleiner drucken");
    lblgross = label("größer", "Karte größer drucken");
    lblMass = label("Maßstab 1 : ?");
    lblMass->setMinimumWidth(150);
    Label2 = label("Anzahl der DruckSeiten:");
    Label2->setMinimumWidth(150);
    cmbPages = new QComboBox(this);
    cmbPages->setToolTip(QStringLiteral("Karte an wieviele Druckseiten anpassen? Bitte auswählen"));
    cmbPages->setFixedWidth(50);
    btnShow = button("btnShow", "Vorschau", "Neue Druckvorschau");
    Ok_Butt = button("Ok_Butt", "übernehmen", "Einstellungen für den Drucker übernehmen");
    btnDruck = button("btnDruck", "drucken", "gesamte Karte oder einzelne Seiten mit Einträgen ausdrucken");
    btnDF = button("btnDF", "Druckformat", "Drucker, Hoch- oder Querformat");
    btnRAND = button("btnRAND", "Seitenrand", "Ränder der Druckseiten einstellen");
    btnFtSize = button("btnFtSize", "Schriftgröße", "im Druck verändern");
    btnFtSize->setFixedWidth(80);
    lblFtSizeFak = label("Faktor:", "Ist die Schrift im Ausdruck zu klein oder zu groß?");
    txtFtSize = edit("txtFtSize", "Hier Faktor der Druckschriftgrößerung eingeben.", "1.0");
    txtFtSize->setFixedWidth(40);
    // Whether this box is visible is also the state btnFtSize_Click goes by: hidden means the next
    // click opens it, visible means the next click takes its value.
    txtFtSize->setVisible(false);
    btnHelp = button("btnHelp", "Hilfe", "Hilfe zur Druckeinstellung");
    btnClose = button("btnClose", "schließen", "Druckvorschau beenden");
    lblDrucker = label("Drucker:");
    lblDrucker->setMinimumWidth(150);
    lblDrucker->setMinimumHeight(34);
    // A QLabel has no clicked signal, so the filter watches for the mouse release and opens the
    // printer choice from there.
    lblDrucker->installEventFilter(this);
    for (QWidget* w : {static_cast<QWidget*>(txtFaktor), static_cast<QWidget*>(txtHoehe)})
        w->setFixedHeight(22);
    txtFaktor->installEventFilter(this);

    // The size boxes are connected only now, so the texts they were created with do not count as
    // edits.
    connect(txtFaktor, &QLineEdit::textChanged, this, [this] { txtFaktor_Change(); });
    connect(txtHoehe, &QLineEdit::textChanged, this, [this] { txtHoehe_Change(); });
    connect(txtBreite, &QLineEdit::textChanged, this, [this] { txtBreite_Change(); });
    // activated comes from the user's choice only, so clearing, filling and selecting in
    // Calc_Pages does not run the handler.
    connect(cmbPages, &QComboBox::activated, this, [this](int i) { cmbPages_Click(i); });
    connect(btnShow, &QPushButton::clicked, this, [this] { btnShow_Click(); });
    connect(Ok_Butt, &QPushButton::clicked, this, [this] { Ok_Butt_Click(); });
    connect(btnDruck, &QPushButton::clicked, this, [] { printing::Karte_Drucken(); });
    connect(btnDF, &QPushButton::clicked, this, [this] { btnDF_Click(); });
    connect(btnRAND, &QPushButton::clicked, this, [this] { btnRAND_Click(); });
    connect(btnFtSize, &QPushButton::clicked, this, [this] { btnFtSize_Click(); });
    connect(btnHelp, &QPushButton::clicked, this, [] { vb::ignoreErrors([] { Show_Hilfe(QStringLiteral("Druck.htm")); }); });
    connect(btnClose, &QPushButton::clicked, this, [] { ::frmSeiten.unload(); });
}

frmSeiten::~frmSeiten() = default;

// An inch is 25.4 mm: at 96 dots per inch, 10 mm are about 37.8 pixels. The result is not rounded;
// callers that place widgets round it themselves.
double frmSeiten::mmToPx(double mm) const
{
    return mm * dpiOf(this) / 25.4;
}

double frmSeiten::pxToMm(double px) const
{
    return px * 25.4 / dpiOf(this);
}

// Tag is still "No" when this returns, because Calc_Pages keeps a "No" it finds. The height,
// width, spin and page list handlers therefore do nothing until a step such as btnShow_Click sets
// "Ok".
void frmSeiten::Form_Load()
{
    if (Tag == QLatin1String("No"))
        return;
    vb::ignoreErrors([&] {
        ui::setMousePointer(this, ui::vbHourglass);
        ui::setScreenMousePointer(ui::vbHourglass);
    });
    Tag = QStringLiteral("No");
    Repaint = true;
    Halt = false;
    Dirty = false;
    // What page setup and the margins dialog ask of the open preview.
    printing::PreviewLink& link = printing::previewLink();
    // The callbacks reach the window through the global form and not through this. Form_Unload
    // replaces the link with an empty one, so they are not kept beyond the window.
    link.fontFactorText = [] { return ::frmSeiten->txtFtSize->text(); };
    link.showPrinter = [](const QString& name) { ::frmSeiten->lblDrucker->setText(QStringLiteral("Drucker:\n") + name); };
    link.calcPages = [] { ::frmSeiten->Calc_Pages(); };
    link.marginsChanged = [] {
        ::frmSeiten->Repaint = true;
        ::frmSeiten->Set_btnShow(true);
        ::frmSeiten->Dirty = true;
    };
    // The box holds the stored factor from the start: a take-over reads it,
    // and its design value "1.0" had reset a stored factor to 1.
    vb::ignoreErrors([&] { showFontFactor(); });
    vb::ignoreErrors([&] { Calc_Pages(); });
}

// Cancel is left untouched: the answer decides only whether the settings are taken over, and the
// window closes either way as far as this handler is concerned.
void frmSeiten::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    (void)Cancel;
    (void)UnloadMode;
    if (!Dirty)
        return;
    // The pages are drawn anew to show what the question is about, unless
    // the map itself is closing: the preview goes with it, and a small page
    // or a large factor had it draw thousands of pages before the map closed.
    if (outdated_ && !mapview::mapClosing())
        btnShow_Click();
    const int answer = vb::MsgBox(vb::LoadResString(418), ui::vbYesNo + ui::vbQuestion,
                                  QStringLiteral("Druckereinstellungen sichern?"));
    if (answer == ui::vbYes)
        Ok_Butt_Click();
}

void frmSeiten::Form_Unload(int& Cancel)
{
    (void)Cancel;
    ui::setMousePointer(this, ui::vbHourglass);
    try {
        // The test for a factor above 0 guards the division, and the one for a loaded map keeps
        // the closing window from touching a map that is gone.
        if (doc::dDruckfaktor > 0 && ::Map.loaded())
            ::Map->surface().setFontSize(entries::nSchriftGroesse / doc::dDruckfaktor);
    } catch (const vb::VbError&) {
    }
    // Page setup and the margins dialog must find no callbacks once the window they would write to
    // is closing.
    printing::previewLink() = printing::PreviewLink{};
    vb::ignoreErrors([] { ::frmRand.unload(); });
    Printer.KillDoc();
    if (::frmMDI->Blattschnittlinien && ::Map.loaded())
        vb::ignoreErrors([] { mapview::Redraw_Map(); });
    // Printing from the preview minimised the main window: it comes back
    // maximised, and the program's own state says so, so that a later
    // show does not minimise it again.
    vb::ignoreErrors([] {
        if (ui::WindowState(::frmMDI.get()) != ui::vbMinimized)
            return;
        if (::Map.loaded())
            ::Map->NeuSize = false;
        ui::setWindowState(::frmMDI.get(), ui::vbMaximized);
        if (::Map.loaded())
            ui::setWindowState(::Map.get(), ui::vbNormal);
    });
    // Ends the screen hourglass that Form_Load switched on; 0 is the default pointer.
    ui::setScreenMousePointer(0);
}

// The guide lines are painted over the copied image and never into sheet_, so the next paint
// during a drag shows them at the new place without leaving traces on the pages.
void frmSeiten::paintEvent(QPaintEvent* event)
{
    (void)event;
    QPainter p(this);
    p.drawImage(0, 0, sheet_.screenImage());
    if (guides_) {
        p.setPen(Qt::black);
        const QPointF end(mmToPx(guideX_), mmToPx(guideY_));
        p.drawLine(QPointF(end.x(), 0), end);  // lnHoch
        p.drawLine(QPointF(0, end.y()), end);  // lnBreit
    }
}

// The surface grows but never shrinks, each side on its own: a window of 900 x 500 over a surface
// of 800 x 600 gives 900 x 600.
void frmSeiten::resizeEvent(QResizeEvent* event)
{
    ui::Form<QWidget>::resizeEvent(event);
    if (size().width() > sheet_.pixelSize().width() || size().height() > sheet_.pixelSize().height())
        sheet_.resize(size().expandedTo(sheet_.pixelSize()));
}

// While a factor is being typed, Tag is "Fak" and txtFaktor_Change only marks the preview. The
// first move that arrives here outside a drag sets "Ok" and calls the handler again, so a
// half-typed "1." does not resize the map.
void frmSeiten::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_) {
        dragOver(pxToMm(event->position().x()), pxToMm(event->position().y()));
        return;
    }
    if (::frmMDI->Randfrm() && ::frmRand.loaded())
        ::frmRand->raise();
    if (Tag == QLatin1String("Fak")) {
        Tag = QStringLiteral("Ok");
        txtFaktor_Change();
    }
}

// The grab is released before the drop, since dragDrop draws all pages and the user must be able
// to reach the buttons meanwhile.
void frmSeiten::mouseReleaseEvent(QMouseEvent* event)
{
    (void)event;
    if (dragging_) {
        releaseMouse();
        dragDrop();
    }
}

bool frmSeiten::eventFilter(QObject* watched, QEvent* event)
{
    // A button text beginning with A is "Abbrechen", which means that pages are being drawn; both
    // other texts begin with V. No drag may start during a drawing.
    if (watched == Picture1 && event->type() == QEvent::MouseButtonPress && !btnShow->text().startsWith(u'A')) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::LeftButton) {
            dragStart();
            // dragStart has just hidden the handle, so the window takes the mouse itself to
            // receive the moves and the release.
            grabMouse();
            return true;
        }
    }
    if (watched == lblDrucker && event->type() == QEvent::MouseButtonRelease)
        btnDF_Click();
    // The user's focus only: the window's own activation is no edit.
    if (watched == txtFaktor &&
        ((event->type() == QEvent::FocusIn &&
          static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
          static_cast<QFocusEvent*>(event)->reason() != Qt::OtherFocusReason) ||
         event->type() == QEvent::MouseButtonPress))
        Tag = QStringLiteral("Fak");
    return ui::Form<QWidget>::eventFilter(watched, event);
}

// Fills the page list from the newly calculated fits. The rows keep the order of arrPageFit,
// because cmbPages_Click uses the row number as an index into it.
void frmSeiten::Calc_Pages()
{
    cmbPages->clear();
    const QString kept = Tag;
    Tag = QStringLiteral("No");
    printing::Calc_PageFits();
    for (const printing::PageFit& fit : printing::arrPageFit)
        cmbPages->addItem(QString::number(fit.pages));
    // The list shows the pages in force (new margins or another printer
    // change them), not its first entry; a count it does not hold shows none.
    cmbPages->setCurrentIndex(-1);
    showPageCount();
    // The heading's count too: it had kept the count before the new margins
    // or printer until the pages were drawn again.
    showPageCountHeading();
    // A "No" set by the caller stays in force. Any other state becomes "Ok", so a factor edit
    // waiting as "Fak" stops waiting here.
    Tag = kept == QLatin1String("No") ? kept : QStringLiteral("Ok");
}

void frmSeiten::showPageCount()
{
    const int pages = ::Map->Seitenzahl;
    // Three limits hold at once: the first ten fits, the size of the fit table and the rows in the
    // list. The first fit with the same page count wins.
    for (int i = 0; i < 10 && i < int(printing::arrPageFit.size()) && i < cmbPages->count(); ++i) {
        if (printing::arrPageFit[std::size_t(i)].pages == pages) {
            cmbPages->setCurrentIndex(i);
            cmbPages->setCurrentText(QString::number(pages));
            return;
        }
    }
}

void frmSeiten::showPageCountHeading()
{
    // With "Pass" the heading says that a page count was chosen to fit, and that text must not be
    // replaced by the plain count.
    if (Label2Tag != QLatin1String("Pass"))
        Label2->setText(vb::LoadResString(156) + vb::Str(::Map->Seitenzahl));
}

void frmSeiten::showFontFactor()
{
    // A factor of 0 or less counts as not set and leaves the text in the box alone.
    if (doc::dSchriftFaktor > 0)
        txtFtSize->setText(fmt(doc::dSchriftFaktor, "0.00"));
}

void frmSeiten::Set_btnShow(bool outdated)
{
    // Set outside the guarded block, so the state is right even if colouring or moving the button
    // fails. btnDF_Click and Form_QueryUnload rely on it.
    outdated_ = outdated;
    vb::ignoreErrors([&] {
        QPalette p = btnShow->palette();
        p.setColor(QPalette::Button, outdated ? QColor(255, 0, 0) : QColor(192, 192, 192));
        btnShow->setPalette(p);
        btnShow->setAutoFillBackground(true);
        btnShow->setText(outdated ? QStringLiteral("Vorschau neu erstellen") : QStringLiteral("Vorschau"));
        const double label2Top = pxToMm(Label2->y());
        // Millimetres: the button doubles in height when outdated, to go with the longer text.
        const double height = outdated ? 8.89 : 4.445;
        // A heading of two lines keeps the taller button clear of its text.
        const double label2Height = pxToMm(Label2->height());
        // With a heading 4 mm high the offsets are 5 and 4.5, so the first one counts; with 8 mm
        // they are 7 and 8.5, so the second one does. The two meet at a height of 5 mm.
        const double top = outdated ? std::max(label2Top + label2Height / 2 + 3, label2Top + label2Height + 0.5)
                                    : label2Top + label2Height + 3;
        btnShow->setFixedHeight(int(std::lround(mmToPx(height))));
        btnShow->move(btnShow->x(), int(std::lround(mmToPx(top))));
    });
}

// Expects doc::dDruckfaktor to be set and Tag to be "No", as btnSpin_Change and cmbPages_Click
// leave them. With another tag the setText calls would run the boxes' own handlers and calculate
// the factor back from rounded texts.
void frmSeiten::Set_Anzeige(bool pagesChosen)
{
    vb::ignoreErrors([&] {
        txtFaktor->setText(factorText(doc::dDruckfaktor, "0.000"));
        // The map size is in millimetres and the box in centimetres: 250 mm at a factor of 1.5
        // shows 37.5.
        txtBreite->setText(fmt(doc::dMapWidthMM * doc::dDruckfaktor / 10, "0.0"));
        txtHoehe->setText(fmt(doc::dMapHeightMM * doc::dDruckfaktor / 10, "0.0"));
    });
    printing::Druck_Vorschau(2);
    if (!::frmSeiten.loaded())
        return;
    // Taking over and printing stay disabled until btnShow_Click has drawn pages that match the
    // new factor.
    Ok_Butt->setEnabled(false);
    btnDruck->setEnabled(false);
    Set_btnShow(true);
    Tag = QStringLiteral("Ok");
    Dirty = true;
    // Label2Tag remembers which heading stands, so the text is loaded only when the kind of choice
    // changes.
    if (pagesChosen && Label2Tag != QLatin1String("Pass")) {
        Label2->setText(vb::LoadResString(157));
        Label2Tag = QStringLiteral("Pass");
    } else if (!pagesChosen && Label2Tag != QLatin1String("NoP")) {
        Label2->setText(vb::LoadResString(156));
        Label2Tag = QStringLiteral("NoP");
    }
}

// Rules dotted lines every 3 mm across the outdated pages, down to the handle's corner: with the
// handle at 20.4 mm the last line is at 18. They go into sheet_ itself, so Lined keeps them from
// being drawn twice until btnShow_Click clears it.
void frmSeiten::Linieren()
{
    if (Lined)
        return;
    sheet_.setDrawStyle(gdi::DrawStyle::Dot);
    const double right = pxToMm(Picture1->x());
    const int bottom = int(std::lround(pxToMm(Picture1->y())));
    for (int y = 3; y <= bottom; y += 3)
        sheet_.Line(3, y, right, y, gdi::vbRGB(0, 0, 0));
    // The style belongs to the shared surface; left on Dot, it would also apply to what is drawn
    // there next.
    sheet_.setDrawStyle(gdi::DrawStyle::Solid);
    Lined = true;
    update();
}

// The common end of the handlers that change the factor.
void frmSeiten::afterSizeChange()
{
    Ok_Butt->setEnabled(false);
    btnDruck->setEnabled(false);
    Set_btnShow(true);
    Tag = QStringLiteral("Ok");
    Dirty = true;
    Linieren();
}

void frmSeiten::txtFaktor_Change()
{
    // Comes before the test of Tag, so the button also turns red for a factor still being typed
    // and for one written by the program, as during a drag.
    vb::ignoreErrors([&] { Set_btnShow(true); });
    if (Tag == QLatin1String("No") || Tag == QLatin1String("Fak"))
        return;
    Tag = QStringLiteral("No");
    doc::dDruckfaktor = factorInRange(doc::Val_Komma(txtFaktor->text()));
    vb::ignoreErrors([&] {
        txtBreite->setText(fmt(doc::dMapWidthMM * doc::dDruckfaktor / 10, "0.0"));
        txtHoehe->setText(fmt(doc::dMapHeightMM * doc::dDruckfaktor / 10, "0.0"));
    });
    printing::Druck_Vorschau(2);
    // The drawing's end shows the preview as current; it is outdated.
    if (::frmSeiten.loaded())
        afterSizeChange();
}

// Unlike the factor box, this one acts on each keystroke. The typed box itself is not rewritten,
// which leaves the user's text and cursor alone.
void frmSeiten::txtHoehe_Change()
{
    if (Tag == QLatin1String("No"))
        return;
    Tag = QStringLiteral("No");
    if (doc::dMapHeightMM > 0)
        doc::dDruckfaktor = factorInRange(doc::Val_Komma(txtHoehe->text()) * 10 / doc::dMapHeightMM);
    vb::ignoreErrors([&] {
        txtFaktor->setText(factorText(doc::dDruckfaktor, "0.000"));
        txtBreite->setText(fmt(doc::dMapWidthMM * doc::dDruckfaktor / 10, "0.0"));
    });
    printing::Druck_Vorschau(2);
    if (::frmSeiten.loaded())
        afterSizeChange();
}

// Works like the height box but does not call Druck_Vorschau, so the window cannot have been
// closed by the time afterSizeChange runs.
void frmSeiten::txtBreite_Change()
{
    if (Tag == QLatin1String("No"))
        return;
    Tag = QStringLiteral("No");
    if (doc::dMapWidthMM > 0)
        doc::dDruckfaktor = factorInRange(doc::Val_Komma(txtBreite->text()) * 10 / doc::dMapWidthMM);
    vb::ignoreErrors([&] {
        txtFaktor->setText(factorText(doc::dDruckfaktor, "0.00"));
        txtHoehe->setText(fmt(doc::dMapHeightMM * doc::dDruckfaktor / 10, "0.0"));
    });
    afterSizeChange();
}

void frmSeiten::btnSpin_Change(int index)
{
    if (Tag == QLatin1String("No"))
        return;
    Tag = QStringLiteral("No");
    QScrollBar* bar = btnSpin[std::size_t(index)];
    double f = doc::Val_Komma(txtFaktor->text());
    // Bars 0 to 3 step by 0.001, 0.01, 0.1 and 1.
    const double delta = std::pow(10.0, index) * 0.001;
    // Up gives value 0 and enlarges, down gives 2 and reduces: from 1.25, bar 1 goes to 1.26 or
    // 1.24. The bars stop at 9, earlier than a typed factor does.
    f = bar->value() >= 1 ? f - delta : f + delta;
    // Rounded to the thousandth the box shows.
    doc::dDruckfaktor = std::round(std::clamp(f, 0.05, 9.0) * 1000) / 1000;
    // This fires valueChanged again; the "No" set above makes that nested call return at once.
    bar->setValue(1);
    Set_Anzeige(false);
    if (::frmSeiten.loaded())
        Linieren();
}

void frmSeiten::cmbPages_Click(int index)
{
    if (Tag == QLatin1String("No") || index < 0 || index >= int(printing::arrPageFit.size()))
        return;
    const printing::PageFit fit = printing::arrPageFit[std::size_t(index)];
    doc::dDruckfaktor = fit.factor;
    Tag = QStringLiteral("No");
    txtFaktor->setText(factorText(doc::dDruckfaktor, "0.000"));
    ::Map->Seitenzahl = fit.pages;
    Set_Anzeige(true);
    if (!::frmSeiten.loaded())
        return;
    // Set_Anzeige has just marked the pages outdated, and a chosen page count is drawn without
    // waiting for the button. Dirty stays set, so closing the window still asks about saving.
    btnShow_Click();
    if (::frmSeiten.loaded())
        ::frmSeiten->Tag = QStringLiteral("Ok");
}

// One button both starts and stops a drawing. A click while it reads "Abbrechen" only raises Halt
// and returns, leaving the end of the work to the call that is still drawing.
void frmSeiten::btnShow_Click()
{
    Repaint = true;
    Lined = false;
    if (btnShow->text() == QLatin1String("Abbrechen")) {
        Halt = true;
        return;
    }
    // The factor is read back from the box, so what the box shows is what gets drawn: 1.38888
    // shown as 1.389 is used as 1.389.
    doc::dDruckfaktor = factorInRange(doc::Val_Komma(txtFaktor->text()));
    printing::Druck_Vorschau(9);
    // The window may have been closed while the pages were drawn.
    if (!::frmMDI->Seitenfrm() || !::frmSeiten.loaded())
        return;
    // From here on the members are reached through the global form, because the window may have
    // been replaced during the drawing and this may no longer exist.
    forms::frmSeiten& f = *::frmSeiten;
    f.Halt = false;
    f.Ok_Butt->setEnabled(true);
    f.btnDruck->setEnabled(true);
    f.Set_btnShow(false);
    f.Tag = QStringLiteral("Ok");
}

void frmSeiten::btnDF_Click()
{
    // The pages are cut and drawn anew for the printer and paper chosen, so
    // they are as current as before: a factor typed but not yet shown keeps
    // the button's call, a current preview is not called outdated.
    const bool outdated = outdated_;
    printing::Set_Drucker();
    printing::Druck_Vorschau(9);
    Printer.KillDoc();
    if (::frmSeiten.loaded())
        ::frmSeiten->Set_btnShow(outdated);
}

void frmSeiten::btnRAND_Click()
{
    if (::frmMDI->Randfrm() && ::frmRand.loaded()) {
        ::frmRand->show();
        return;
    }
    ::frmRand->show();
    ::frmRand->raise();
}

void frmSeiten::btnFtSize_Click()
{
    // Kept for comparison, so that closing the box with an unchanged factor does not draw the
    // pages again. While a drawing runs, btnShow_Click is not called either, since it would take
    // the call as a request to stop.
    const float before = doc::dSchriftFaktor;
    const bool taking = txtFtSize->isVisible();
    vb::ignoreErrors([&] {
        if (!taking) {
            showFontFactor();
        } else {
            doc::dSchriftFaktor = doc::Val_Komma(txtFtSize->text());
        }
    });
    txtFtSize->setVisible(!taking);
    lblFtSizeFak->setVisible(!taking);
    // A factor taken shows on the pages at once, as "Vorschau" would show
    // it; the pages drawn before it stood unchanged and unmarked.
    if (taking && doc::dSchriftFaktor != before && btnShow->text() != QLatin1String("Abbrechen"))
        btnShow_Click();
}

void frmSeiten::Ok_Butt_Click()
{
    // The pages are brought up to date first, so that what is saved belongs to the layout the user
    // sees.
    if (Repaint)
        printing::Druck_Vorschau(9);
    if (!::frmSeiten.loaded())
        return;
    // Each step has its own guard, so a failure in one does not hold up the next. If saving
    // throws, saved stays false and the summary is told so.
    bool saved = false;
    vb::ignoreErrors([&] { saved = printing::Save_Druckeinstellung(); });
    vb::ignoreErrors([] { printing::Get_Druckeinstellung(); });
    vb::ignoreErrors([&] {
        vb::MsgBox(printing::Summary_Text(saved, txtHoehe->text(), txtBreite->text()), ui::vbInformation,
                   QStringLiteral("Druckereinstellung"));
    });
    vb::ignoreErrors([] { printing::Set_Seitenraster(); });
    Dirty = false;
}

// Records the factor and the handle's position at the start. dragOver measures from these fixed
// values and not from the previous move, so rounding does not add up along the way.
void frmSeiten::dragStart()
{
    dragFactor_ = doc::dDruckfaktor;
    guideX_ = pxToMm(Picture1->x());
    guideY_ = pxToMm(Picture1->y());
    guides_ = true;
    // dragOver writes all three size boxes; without "No" each write would run that box's handler
    // in the middle of the drag.
    Tag = QStringLiteral("No");
    dragRatio_ = guideY_ > 0 ? guideX_ / guideY_ : 1;
    dragX_ = guideX_;
    dragY_ = guideY_;
    Picture1->setFixedSize(int(std::lround(mmToPx(1))), int(std::lround(mmToPx(1))));
    Picture1->setVisible(false);
    dragging_ = true;
    update();
}

void frmSeiten::dragOver(double x, double y)
{
    // Keeps the map's proportions by following whichever direction reaches further. From a handle
    // at 200, 100 (ratio 2), the pointer at 150, 120 gives a limit of 240, so x becomes 240 and
    // the factor grows by 1.2. At 260, 120 the limit is passed, so y becomes 130 and the factor
    // grows by 1.3.
    const double limit = std::round(dragRatio_ * y);
    if (x <= limit)
        x = limit;
    else
        y = x / dragRatio_;
    guideX_ = x;
    guideY_ = y;
    // Only the factor is limited; the guide lines go on following the pointer. A handle that
    // started at the left edge leaves the factor as it is.
    if (dragX_ > 0)
        doc::dDruckfaktor = factorInRange(dragFactor_ * x / dragX_);
    txtFaktor->setText(factorText(doc::dDruckfaktor, "0.000"));
    txtBreite->setText(fmt(doc::dMapWidthMM * doc::dDruckfaktor / 10, "0.0"));
    txtHoehe->setText(fmt(doc::dMapHeightMM * doc::dDruckfaktor / 10, "0.0"));
    lblMass->setText(analysis::Get_Massstab_Text(printing::strMassEinheit, printing::nMassKarte, printing::dMassNatur));
    update();
}

void frmSeiten::dragDrop()
{
    // Cleared before the pages are drawn, so that mouse moves arriving meanwhile do not change the
    // factor again.
    dragging_ = false;
    Tag = QStringLiteral("Ok");
    Picture1->move(int(std::lround(mmToPx(guideX_))), int(std::lround(mmToPx(guideY_))));
    guides_ = false;
    // Takes the factor from the text dragOver last wrote into the box. Dirty is then set through
    // the global form, and only if the window is still loaded.
    btnShow_Click();
    if (::frmSeiten.loaded())
        ::frmSeiten->Dirty = true;
}

}  // namespace forms
