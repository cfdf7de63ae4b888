/*
 * Builds the fill window and turns its clicks into stored styles. Loading reads the style code of
 * the current row, selects the matching options and paints the samples; a row without a code gets
 * a message instead. A click on an option or a sample fetches the colours with Get_Farben,
 * refreshes the open colour and width windows and calls Set_Fuellung in mode 2, which reads the
 * checked options back from this window. The options must therefore be set before that call. The
 * click handlers for pattern and style return at once while the fill flag of frmMDI is off.
 */
#include "entries/FillWindow.h"

#include "document/EntryDatabase.h"
#include "document/TypCode.h"
#include "entries/ColourWindow.h"
#include "entries/EntryAttributes.h"
#include "entries/FieldValues.h"
#include "entries/FillPattern.h"
#include "entries/FillStore.h"
#include "entries/LinesAreas.h"
#include "entries/WidthWindow.h"
#include "mainwindow/HelpCommands.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/MousePointer.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The registration runs during static initialisation, before any window exists. The constructor
// names the constant so that it counts as used.
const bool fillWindowRegistered = doc::registerToolWindowForm(doc::ToolWindow::frmFill, ::frmFill);

using entries::int16Of;
using entries::textOf;

// The design's twips at 15 a pixel: the sizes the layouts keep as minimums.
constexpr int px(int twips)
{
    // The division drops the remainder: 972 twips become 64 pixels, and the row gap of 65 twips
    // becomes 4.
    return twips / 15;
}

// The arrow pointer, which the map window gets back when the window closes.
constexpr int kArrowPointer = 1;

// A sample: the pattern in the fill colour over the back colour, framed in
// the border colour. Row 0 shows the back colour only, row 7 is solid.
class FillSample : public ui::ColourSwatch {
public:
    // The row must lie between 0 and 7, because paintEvent uses it as an index without a check.
    FillSample(int row, QWidget* parent) : ui::ColourSwatch(parent), row_(row) {}

protected:
    void paintEvent(QPaintEvent* event) override
    {
        (void)event;
        static constexpr std::array<Qt::BrushStyle, 8> kPatterns = {
            Qt::NoBrush,      Qt::HorPattern,   Qt::VerPattern,       Qt::BDiagPattern /* rises to the right */,
            Qt::FDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern, Qt::SolidPattern};
        QPainter p(this);
        // A one-pixel pen draws the right and bottom edges just outside the rectangle it is given.
        // Taking one pixel off keeps them visible: a 41 by 17 sample uses a 40 by 16 rectangle.
        const QRect r = rect().adjusted(0, 0, -1, -1);
        // The back colour goes first because hatch brushes paint just their lines and leave the
        // gaps as they are.
        p.fillRect(r, gdi::toQColor(BackColor()));
        if (kPatterns[size_t(row_)] != Qt::NoBrush)
            p.fillRect(r, QBrush(gdi::toQColor(FillColor()), kPatterns[size_t(row_)]));
        p.setPen(gdi::toQColor(BorderColor()));
        p.drawRect(r);
    }

private:
    int row_;
};

using doc::rs;

}  // namespace

namespace forms {

frmFill::frmFill() : doc::ToolWindowForm(QStringLiteral("frmFill"), QStringLiteral("Fläche füllen"))
{
    (void)fillWindowRegistered;
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);

    Frame1 = new QGroupBox(QStringLiteral("Füllmuster"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setMinimumSize(px(1215), px(2895));
    // Presses inside the group box reach the form through eventFilter, which makes the whole
    // pattern area clickable and not just the small option circles.
    Frame1->installEventFilter(this);
    auto* rows = new QGridLayout(Frame1);
    rows->setHorizontalSpacing(px(20));
    rows->setVerticalSpacing(px(320 - 255));
    for (int i = 0; i < 8; ++i) {
        // Radio buttons with the same parent exclude each other. The patterns belong to Frame1 and
        // the two style options to Frame2, so one choice of each can stand at the same time.
        auto* option = new QRadioButton(Frame1);
        option->setObjectName(QStringLiteral("OptBut%1").arg(i));
        OptBut[size_t(i)] = option;
        auto* sample = new FillSample(i, Frame1);
        sample->setObjectName(QStringLiteral("Shape%1").arg(i));
        sample->setMinimumSize(px(615), px(255));
        // A press on a sample is a press in the frame.
        sample->setAttribute(Qt::WA_TransparentForMouseEvents);
        Shape[size_t(i)] = sample;
        rows->addWidget(option, i, 0);
        rows->addWidget(sample, i, 1);
        // The signal is clicked and not toggled: setChecked from code then runs no handler, which
        // showCode and Set_Fuellung rely on when they display a stored style without writing it
        // again.
        connect(option, &QRadioButton::clicked, this, [this, i] { OptBut_Click(i); });
    }
    OptBut[0]->setChecked(true);
    outer->addWidget(Frame1);

    auto* right = new QVBoxLayout;
    Frame2 = new QGroupBox(QStringLiteral("Stil"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setMinimumSize(px(1332), px(972));
    auto* covering = new QVBoxLayout(Frame2);
    optTransparent = new QRadioButton(QStringLiteral("Transparent"), Frame2);
    optTransparent->setObjectName(QStringLiteral("optTransparent"));
    optTransparent->setToolTip(QStringLiteral("Die Fläche ist durchscheinend."));
    optOpaque = new QRadioButton(QStringLiteral("Deckend"), Frame2);
    optOpaque->setObjectName(QStringLiteral("optOpaque"));
    optOpaque->setToolTip(QStringLiteral("Die Fläche deckt den Hintergrund ab"));
    optTransparent->setChecked(true);
    covering->addWidget(optTransparent);
    covering->addWidget(optOpaque);
    covering->addStretch();
    connect(optOpaque, &QRadioButton::clicked, this, [this] { optOpaque_Click(); });
    connect(optTransparent, &QRadioButton::clicked, this, [this] { optTransparent_Click(); });
    right->addWidget(Frame2);
    const auto button = [this, right](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setMinimumSize(px(1212), px(330));
        right->addSpacing(px(150));
        right->addWidget(b);
        return b;
    };
    btnFarbe = button("btnFarbe", QStringLiteral("Farbe"));
    btnStrichbr = button("btnStrichbr", QStringLiteral("Strichbreite"));
    btnHelp = button("btnHelp", QStringLiteral("Hilfe"));
    btnTake = button("btnTake", QStringLiteral("Schließen"));
    btnTake->setDefault(true);
    right->addStretch();
    outer->addLayout(right);
    setMinimumSize(px(2628), px(3000));
    connect(btnFarbe, &QPushButton::clicked, this, [this] { btnFarbe_Click(); });
    connect(btnStrichbr, &QPushButton::clicked, this, [this] { btnStrichbr_Click(); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelp_Click(); });
    connect(btnTake, &QPushButton::clicked, this, [] { ::frmFill.unload(); });
}

void frmFill::Form_Load()
{
    forms::frmMDI& mdi = *::frmMDI;
    vb::ignoreErrors([this] {
        if (::Map.loaded())
            ui::setMousePointer(::Map.get(), ui::vbDefault);
        ui::setMousePointer(this, ui::vbDefault);
    });
    vb::ignoreErrors([this] {
        // A grid square's ID starts with a control character the caption
        // cannot show: the square is named as on the map ("C-3").
        const int typ = rs().Fields("Typ").Value().toInt();
        const bool square = typ == 16 || typ == 116 || typ == 216;
        setWindowTitle(textOf(rs().Fields(square ? "Eintrag" : "ID").Value()) + QStringLiteral(" füllen"));
    });
    vb::ignoreErrors([] {
        if (::Map.loaded())
            ::Map->Neu = false;
    });
    vb::ignoreErrors([this] {
        adjustSize();
        move(1, 1);
    });
    // Beside the colour window's place, which loading it gives even while
    // it is not shown: left of it, or right of it without room there.
    vb::ignoreErrors([&] {
        QWidget* colour = ::frmFarb.get();
        // While the colour window is already showing, the button that opens it is disabled.
        btnFarbe->setEnabled(!colour->isVisible());
        // Kept beyond this method because showEvent places the window a second time.
        colourPlace_ = {ui::formLeft(colour), ui::formWidth(colour)};
        placeBesideColourWindow();
    });
    // Empty both for a row type without a fill and after a failed field read; either way the
    // message appears and loading ends early.
    std::optional<int> code;
    vb::ignoreErrors([&] {
        code = entries::fillCodeOfRow(int16Of(rs().Fields("Typ").Value()), int16Of(rs().Fields("Yline").Value()),
                                      textOf(rs().Fields("Schrift").Value()));
    });
    if (!code) {
        vb::ignoreErrors([] {
            vb::MsgBox(textOf(rs().Fields("Eintrag").Value()) + QChar(13) + vb::LoadResString(630),
                       ui::vbOKOnly + ui::vbInformation, vb::LoadResString(10));
        });
        return;
    }
    entries::nLinienStil = *code;
    showCode(*code);
    // Open only with a fill to show: a row without one leaves it closed.
    doc::ToolWindowForm::Form_Load();
    mdi.AForm = true;
    // Set_FillMuster does nothing while the fill flag is off, so it comes after the base class has
    // done its part of the loading.
    vb::ignoreErrors([] { entries::Set_FillMuster(); });
}

void frmFill::Form_Unload(int& Cancel)
{
    // Each step ignores its own errors, so a failure in one does not keep the later ones from
    // running. The colour window is closed along with this one.
    vb::ignoreErrors([] {
        if (::Map.loaded())
            ui::setMousePointer(::Map.get(), kArrowPointer);
    });
    vb::ignoreErrors([] { ::frmFarb.unload(); });
    vb::ignoreErrors([&] { doc::ToolWindowForm::Form_Unload(Cancel); });
    vb::ignoreErrors([] { doc::Show_ToolWindows(); });
}

// Needs the place noted by Form_Load and does nothing without it. With the colour window at 300
// and a width of 180 here, the left edge becomes 120. With the colour window at 100 and 200 wide,
// the result would be -80, so the window goes to its right at 300.
void frmFill::placeBesideColourWindow()
{
    if (!colourPlace_)
        return;
    const auto [colourLeft, colourWidth] = *colourPlace_;
    int left = colourLeft - ui::formWidth(this);
    if (left < 0)
        left = colourLeft + colourWidth;
    ui::setFormLeft(this, left);
}

void frmFill::showEvent(QShowEvent* event)
{
    doc::ToolWindowForm::showEvent(event);
    // Shown, the window has its final width: the place is taken again with it.
    vb::ignoreErrors([this] { placeBesideColourWindow(); });
    // Used up after the first showing: a later show without a new load leaves the window where the
    // user has moved it.
    colourPlace_.reset();
}

// Returns -1 when no pattern is selected, which is possible after showCode met a code outside the
// eight patterns; Set_Fuellung then stores pattern 1.
int frmFill::selectedPattern() const
{
    for (int i = 0; i < 8; ++i)
        if (OptBut[size_t(i)]->isChecked())
            return i;
    return -1;
}

// Code -4 selects "Transparent" and pattern 3. Codes 0 and 9 count as opaque and give the indexes
// -1 and 8, for which no pattern exists.
void frmFill::showCode(int code)
{
    (code < 0 ? optTransparent : optOpaque)->setChecked(true);
    const int index = std::abs(code) - 1;
    if (index >= 0 && index < 8) {
        OptBut[size_t(index)]->setChecked(true);
        return;
    }
    // No pattern for this code: none stays selected.
    for (QRadioButton* option : OptBut) {
        // Qt does not let the checked button of an exclusive group be unchecked, so the exclusion
        // is lifted for the moment of clearing and restored at once.
        option->setAutoExclusive(false);
        option->setChecked(false);
        option->setAutoExclusive(true);
    }
}

void frmFill::refreshColourWindows()
{
    const forms::frmMDI& mdi = *::frmMDI;
    vb::ignoreErrors([&] {
        // The loaded test comes before the access because reaching a window through its reference
        // loads it, and a refresh should not create one.
        if (mdi.Farbfrm() && ::frmFarb.loaded())
            ::frmFarb->Set_Farben();
    });
    vb::ignoreErrors([&] {
        if (mdi.DrawBreitefrm() && ::frmDrawBreite.loaded())
            ::frmDrawBreite->Set_DrawBreite();
    });
}

void frmFill::OptBut_Click(int Index)
{
    if (!::frmMDI->Fillfrm())
        return;
    // This value has no sign yet. With "Transparent" checked, a click on pattern 3 sets 4 here,
    // while Set_Fuellung builds -4 from the two option groups and stores that.
    entries::nLinienStil = Index + 1;
    vb::ignoreErrors([] { entries::Get_Farben(); });
    refreshColourWindows();
    vb::ignoreErrors([] {
        // Set_Fuellung takes the mode by reference and may set it to -1, hence a variable; the
        // result is not needed here.
        short mode = 2;
        entries::Set_Fuellung(mode);
    });
}

void frmFill::optOpaque_Click()
{
    if (!::frmMDI->Fillfrm())
        return;
    vb::ignoreErrors([] { entries::Get_Farben(); });
    refreshColourWindows();
    vb::ignoreErrors([] { entries::Set_FillMuster(); });
    // While the window is hidden, the change stops at the samples and the row is not written.
    if (!isVisible())
        return;
    // Set_FillMuster has moved the recordset to the active entry and decoded its RA again, so the
    // colours are fetched once more before they are stored.
    vb::ignoreErrors([] { entries::Get_Farben(); });
    vb::ignoreErrors([] {
        short mode = 2;
        entries::Set_Fuellung(mode);
    });
}

void frmFill::optTransparent_Click()
{
    if (!::frmMDI->Fillfrm())
        return;
    vb::ignoreErrors([] { entries::Get_Farben(); });
    vb::ignoreErrors([] { entries::Set_FillMuster(); });
    // Fetched again after the samples were painted, for the same reason as in optOpaque_Click;
    // here the colour and width windows are refreshed after this second fetch.
    vb::ignoreErrors([] { entries::Get_Farben(); });
    refreshColourWindows();
    vb::ignoreErrors([] {
        short mode = 2;
        entries::Set_Fuellung(mode);
    });
}

void frmFill::btnFarbe_Click()
{
    vb::ignoreErrors([] { ::frmFarb->show(); });
    vb::ignoreErrors([] {
        // An unmarked grid square has no frame colour of its own.
        if (int16Of(rs().Fields("Typ").Value()) != 16)
            return;
        ::frmFarb->btnRA->hide();
        ::frmFarb->lblRA->hide();
    });
}

void frmFill::btnStrichbr_Click()
{
    vb::ignoreErrors([] { ::frmDrawBreite->show(); });
}

void frmFill::btnHelp_Click()
{
    vb::ignoreErrors([] { Show_Hilfe(QStringLiteral("Poly_Chge.htm#PolyFill")); });
}

// Takes y in twips from the top of Frame1. The tops of the samples are converted to twips as well,
// since fillRowAt compares the two directly.
void frmFill::Frame1_MouseDown(int Button, int Shift, double x, double y)
{
    (void)Button;
    (void)Shift;
    (void)x;
    std::array<double, 8> tops{};
    const double twips = ui::twipsPerPixelY(this);
    for (int i = 0; i < 8; ++i)
        tops[size_t(i)] = Shape[size_t(i)]->y() * twips;
    const int row = entries::fillRowAt(y, tops);
    // setChecked emits no clicked signal, so the handler is called by hand. The option must be
    // checked first because Set_Fuellung reads the selection from it.
    OptBut[size_t(row)]->setChecked(true);
    OptBut_Click(row);
}

bool frmFill::eventFilter(QObject* watched, QEvent* event)
{
    // The position arrives in pixels of Frame1 and is passed on in twips. Returning true ends the
    // handling of the press here; other events go on to the base class.
    if (watched == Frame1 && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        const QPointF at = press->position();
        Frame1_MouseDown(int(press->button()), 0, at.x() * ui::twipsPerPixelX(this), at.y() * ui::twipsPerPixelY(this));
        return true;
    }
    return doc::ToolWindowForm::eventFilter(watched, event);
}

void frmFill::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Queued: the button unloads the window, which must not go inside its own event.
        QMetaObject::invokeMethod(btnTake, &QPushButton::click, Qt::QueuedConnection);
        return;
    }
    doc::ToolWindowForm::keyPressEvent(event);
}

}  // namespace forms

namespace entries {

// Searches from the bottom up for the first top above y, so the tops must ascend. With tops 300,
// 620 and 940 at the start, y 700 gives row 1. The comparison is strict: y 620 still belongs to
// row 0, as does anything above the first sample.
int fillRowAt(double y, const std::array<double, 8>& rowTops)
{
    for (int row = 7; row >= 1; --row)
        if (y > rowTops[size_t(row)])
            return row;
    return 0;
}

std::optional<int> fillCodeOfRow(int typ, int yline, const QString& schrift)
{
    if (typ == 4 || typ == 40)
        return yline;
    // Marked grid squares and figures are read like unmarked ones: Typ 116 counts as 16, and
    // Schrift "F-4" gives -4.
    const int base = doc::unmarkTyp(typ);
    if (base == doc::TypPlanquadrat || (base >= doc::TypRechteck && base <= 24))
        return int(vb::CInt(vb::Val(schrift.mid(1))));
    // An empty result means that the row has no fill at all, which differs from code 0, for which
    // the window does open.
    return std::nullopt;
}

}  // namespace entries
