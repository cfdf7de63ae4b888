/*
 * Builds the line-style window and turns its option clicks into immediate writes to the active
 * line. Loading first lets LineStil bring the row's values into the shared state and the options,
 * then runs the base class's load and places the window. After that each click passes through
 * optionClicked, which refreshes the colours from the line and hands over to Set_Fuellung. The
 * steps of loading, closing and clicking ignore their errors one by one, so a failed step does not
 * hold back those after it.
 */
#include "entries/LineStyleWindow.h"

#include "common/StyleFields.h"
#include "document/EntryDatabase.h"
#include "entries/EntryAttributes.h"
#include "entries/FieldValues.h"
#include "entries/FillStore.h"
#include "entries/FillWindow.h"
#include "entries/LineEndsWindow.h"
#include "entries/LineStyle.h"
#include "entries/WindowPlace.h"
#include "mainwindow/HelpCommands.h"
#include "mainwindow/frmMDI.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/ui/FormGeometry.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The initialiser runs for its side effect, registering the global form reference under its
// tool-window key during static initialisation. The constructor's cast to void merely counts as a
// use of the constant.
const bool lineStyleWindowRegistered = doc::registerToolWindowForm(doc::ToolWindow::frmLnStil, ::frmLnStil);

using entries::textOf;

// The design's twips at 15 a pixel: the sizes the layouts keep as minimums.
constexpr int px(int twips)
{
    // Integer division drops the fraction: 1572 twips are 104.8 pixels and give 104.
    return twips / common::kStyleTwips;
}

}  // namespace

namespace forms {

frmLnStil::frmLnStil()
    : doc::ToolWindowForm(QStringLiteral("frmLnStil"), QStringLiteral("Linienstil"))
{
    (void)lineStyleWindowRegistered;
    // Set before the window is first shown, because changing window flags hides a visible widget.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    auto* left = new QVBoxLayout;

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setMinimumSize(px(1572), px(1452));
    auto* styles = new QGridLayout(Frame1);
    styles->setHorizontalSpacing(px(120));
    for (int i = 0; i < 5; ++i) {
        // Radio buttons exclude one another within the same parent. The styles belong to Frame1
        // and the coverings to Frame3, so the two choices stay independent.
        auto* option = new QRadioButton(Frame1);
        option->setObjectName(QStringLiteral("optLnStil%1").arg(i));
        option->setMinimumSize(px(252), px(252));
        option->setToolTip(i == 0 ? QStringLiteral("Linie - nur alle Linienbreiten gültig")
                                  : QStringLiteral("Strichmuster - nur für kleinste Linienbreite gültig"));
        optLnStil[size_t(i)] = option;
        Linie[size_t(i)] = common::lineStyleSample(i, Frame1);
        styles->addWidget(option, i, 0);
        styles->addWidget(Linie[size_t(i)], i, 1);
        // The handler needs no index, since the whole state is read back from the window. The loop
        // counter is both grid row and style index, which keeps each sample beside its option.
        connect(option, &QRadioButton::clicked, this, [this] { optionClicked(); });
    }
    // Together with the transparent default below, this decides what loading does in a newly built
    // window: LineStil skips options already selected, so a solid transparent line (Yline -1)
    // loads without running the click handler, while an opaque one runs it.
    optLnStil[0]->setChecked(true);
    left->addWidget(Frame1);

    Frame3 = new QGroupBox(this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Frame3->setMinimumSize(px(1572), px(732));
    auto* covering = new QVBoxLayout(Frame3);
    optTransparent = new QRadioButton(QStringLiteral("Transparent"), Frame3);
    optTransparent->setObjectName(QStringLiteral("optTransparent"));
    optTransparent->setToolTip(QStringLiteral("Linie ist durchscheinend"));
    optOpaque = new QRadioButton(QStringLiteral("Deckend"), Frame3);
    optOpaque->setObjectName(QStringLiteral("optOpaque"));
    optOpaque->setToolTip(QStringLiteral("Linie deckt den Hintergrund ab"));
    optTransparent->setChecked(true);
    covering->addWidget(optTransparent);
    covering->addWidget(optOpaque);
    connect(optTransparent, &QRadioButton::clicked, this, [this] { optionClicked(); });
    connect(optOpaque, &QRadioButton::clicked, this, [this] { optionClicked(); });
    left->addWidget(Frame3);
    outer->addLayout(left);

    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setMinimumSize(px(1572), px(2172));
    auto* buttons = new QVBoxLayout(Frame2);
    const auto button = [this, buttons](const char* name, const QString& text) {
        auto* b = new QPushButton(text, Frame2);
        b->setObjectName(QLatin1String(name));
        b->setMinimumSize(px(1332), px(372));
        buttons->addWidget(b);
        // The design places the buttons 480 twips apart from top to top; less the height of 372
        // this leaves 108 twips, or 7 pixels.
        buttons->addSpacing(px(480 - 372));
        return b;
    };
    btnEckpunkte = button("btnEckpunkte", QStringLiteral("Endpunkte... ->"));
    btnEckpunkte->setToolTip(QStringLiteral("Gestaltung der Linien-Endpunkte "));
    btnBreak = button("btnBreak", QStringLiteral("Abbrechen"));
    btnHelp = button("btnHelp", QStringLiteral("Hilfe"));
    btnTake = button("btnTake", QStringLiteral("Übernehmen"));
    btnTake->setDefault(true);
    buttons->addStretch();
    outer->addWidget(Frame2);
    setMinimumSize(px(3264), px(2220));

    connect(btnEckpunkte, &QPushButton::clicked, this, [this] { btnEckpunkte_Click(); });
    // Both only close: every choice was written when it was made.
    connect(btnBreak, &QPushButton::clicked, this, [] { ::frmLnStil.unload(); });
    connect(btnTake, &QPushButton::clicked, this, [] { ::frmLnStil.unload(); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelp_Click(); });
}

void frmLnStil::Form_Load()
{
    // The options are selected while the open flag is still off.
    vb::ignoreErrors([] {
        // LineStil takes its mode by reference, so a variable is needed. Mode 2 would return
        // before reading the colours.
        short mode = 1;
        entries::LineStil(mode);
    });
    vb::ignoreErrors([this] {
        setWindowTitle(QStringLiteral("Linienstil - ") + textOf(doc::rsMapData.Fields("Eintrag").Value()).trimmed());
    });
    vb::ignoreErrors([] {
        if (::frmFill.loaded())
            ::frmFill.unload();
    });
    vb::ignoreErrors([this] { doc::ToolWindowForm::Form_Load(); });
    vb::ignoreErrors([] { ::frmMDI->AForm = true; });
    // Beside the line, where it stays, on top.
    vb::ignoreErrors([this] {
        // The size must be settled first, because x goes into Get_FensterPos as the window's width
        // and comes back as its left position.
        adjustSize();
        short x = short(ui::formWidth(this));
        short y = 0;
        entries::Get_FensterPos(x, y);
        ui::setFormLeft(this, x);
        ui::setFormTop(this, y);
    });
}

void frmLnStil::Form_Unload(int& Cancel)
{
    // The line-end window is opened from this one and is closed with it, before the base class
    // handles the unload and may set Cancel.
    vb::ignoreErrors([] { ::frmLineEndpunkte.unload(); });
    vb::ignoreErrors([&] { doc::ToolWindowForm::Form_Unload(Cancel); });
    vb::ignoreErrors([] { doc::Show_ToolWindows(); });
}

int frmLnStil::selectedStyle() const
{
    // The frame allows one checked style at a time, so the search order does not matter. Dash-dot
    // returns 3, for code 4.
    for (int i = 0; i < 5; ++i)
        if (optLnStil[size_t(i)]->isChecked())
            return i;
    return -1;
}

void frmLnStil::optionClicked()
{
    // The style is written with the line's own colours and frame: a redraw
    // since the window opened left another row's in the shared colour state.
    vb::ignoreErrors([] {
        // While LineStil is still selecting options the flag is off and this is skipped: the
        // shared state then already holds the values just read from the row.
        if (::frmMDI->LnStilfrm())
            entries::Get_Farben();
    });
    vb::ignoreErrors([] {
        short mode = 2;
        entries::Set_Fuellung(mode);
    });
}

void frmLnStil::btnEckpunkte_Click()
{
    // Raised last, so that the window ends up in front whatever filling it did to the stacking
    // order.
    vb::ignoreErrors([] { ::frmLineEndpunkte->show(); });
    vb::ignoreErrors([] { entries::Show_LinienEnden(); });
    vb::ignoreErrors([] { ::frmLineEndpunkte->raise(); });
}

void frmLnStil::btnHelp_Click()
{
    vb::ignoreErrors([] { Show_Hilfe(QStringLiteral("Poly_Chge.htm#Linie_gestalten")); });
}

void frmLnStil::keyPressEvent(QKeyEvent* event)
{
    // Qt reports the main key as Key_Return and the one on the number pad as Key_Enter.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Queued: the button unloads the window, which must not go inside its own event.
        QMetaObject::invokeMethod(btnTake, &QPushButton::click, Qt::QueuedConnection);
        // The key is used up here; passing it on as well could let the base class act on it a
        // second time.
        return;
    }
    doc::ToolWindowForm::keyPressEvent(event);
}

}  // namespace forms
