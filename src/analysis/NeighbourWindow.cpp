/*
 * Builds the small tool window for the neighbour report and turns its controls into one number N
 * and one choice of layout. The text box holds N. The spin only supplies a direction, and after
 * each click it is put back to its resting value. "Berechnen" checks the scale and hands over to
 * analysis::Calc_Nachbarn, which reads the box and the radio buttons itself and unloads this
 * window when the report is done.
 */
#include "analysis/NeighbourWindow.h"

#include "analysis/Neighbours.h"
#include "analysis/ScaleEntry.h"
#include "analysis/WidgetNames.h"
#include "common/SpinControl.h"
#include "document/TextHelpers.h"
#include "mainwindow/HelpCommands.h"
#include "mainwindow/frmMDI.h"
#include "platform/ui/FormGeometry.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/SharedState.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cmath>

using analysis::named;

namespace {

// Hands over a function that puts both statics back to their starting values; another static added
// to the window needs its line here.
const bool neighbourWindowRegistered = vb::registerSharedState([] {
    forms::frmNachbar::Anzahl = 0;
    forms::frmNachbar::scroll = false;
});

}  // namespace

namespace forms {

frmNachbar::frmNachbar() : ui::Form<QWidget>(::frmMDI.get(), Qt::Tool)
{
    (void)neighbourWindowRegistered;
    setObjectName(QStringLiteral("frmNachbar"));
    setWindowTitle(QStringLiteral("Nachbarschaft"));
    Label1 = named(new QLabel(QStringLiteral("Berechnung des Abstands zu den N nächstgelegenen Einträgen."), this),
                   "Label1");
    Label1->setWordWrap(true);
    Label2 = named(new QLabel(QStringLiteral("N ="), this), "Label2");
    txtZahl = named(new QLineEdit(QStringLiteral("5"), this), "txtZahl", "Anzahl der Nachbarn");
    txtZahl->setFixedWidth(50);
    VScroll = named(new common::SpinControl(this), "VScroll");
    // With the rest at 1 and the minimum at 0 there is room for a step either way, so every click
    // yields a change.
    VScroll->Min = 0;
    VScroll->Max = 10;
    VScroll->setValue(1);  // the rest, before the handler is connected
    optSimple = named(new QRadioButton(QStringLiteral("einfach"), this), "optSimple",
                      "Mittelwert der Entfernung zu allen Nachbarn");
    optDetail = named(new QRadioButton(QStringLiteral("detailliert"), this), "optDetail",
                      "Einzelwerte zu allen Nachbarn auflisten");
    optSimple->setChecked(true);
    btnRechn = named(new QPushButton(QStringLiteral("Berechnen"), this), "btnRechn",
                     "Berechnung der Entfernungen starten");
    btnBreak = named(new QPushButton(QStringLiteral("Abbrechen"), this), "btnBreak");
    btnHelp = named(new QPushButton(QStringLiteral("Hilfe"), this), "btnHelp");

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0, 1, 3);
    auto* number = new QHBoxLayout;
    number->addWidget(Label2);
    number->addWidget(txtZahl);
    number->addWidget(VScroll);
    number->addStretch();
    grid->addLayout(number, 1, 0);
    grid->addWidget(optSimple, 1, 1);
    grid->addWidget(optDetail, 1, 2);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnRechn, btnBreak, btnHelp})
        buttons->addWidget(b);
    grid->addLayout(buttons, 2, 0, 1, 3);

    connect(VScroll, &common::SpinControl::Change, this, [this] { VScroll_Change(); });
    connect(btnRechn, &QPushButton::clicked, this, [this] { btnRechn_Click(); });
    connect(btnBreak, &QPushButton::clicked, this, [this] { btnBreak_Click(); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelp_Click(); });
}

void frmNachbar::Form_Load()
{
    vb::ignoreErrors([this] { adjustSize(); });
}

// setValue(1) at the end raises Change again; scroll marks that second call, which only repaints
// and leaves N alone.
void frmNachbar::VScroll_Change()
{
    if (scroll) {
        vb::ignoreErrors([this] { VScroll->repaint(); });
        vb::ignoreErrors([] { vb::DoEvents(); });
        scroll = false;
        return;
    }
    // Rounded halves to even; a number beyond 16 bits is clamped below like
    // any other.
    double n = std::nearbyint(doc::Val_Komma(txtZahl->text()));
    // Value 0 means plus one and 2 means minus one: a box showing 5 becomes 6 or 4.
    n += VScroll->Value() >= 1 ? -1 : 1;
    // The clamp comes before the cast, so a typed 40000 ends as 99 and fits the 16 bits of Anzahl.
    n = std::clamp(n, 1.0, 99.0);
    Anzahl = std::int16_t(n);
    txtZahl->setText(vb::Str(Anzahl));
    scroll = true;
    VScroll->setValue(1);
    // A click that left the spin at its rest reports no second change.
    scroll = false;
}

void frmNachbar::btnRechn_Click()
{
    // Runs first because Calc_Nachbarn reads the map's scale as it starts; an error here is
    // dropped and the calculation still runs.
    vb::ignoreErrors([] { analysis::Check_Massstab(); });
    analysis::Calc_Nachbarn();
}

void frmNachbar::btnBreak_Click()
{
    ::frmNachbar.unload();
}

void frmNachbar::btnHelp_Click()
{
    vb::ignoreErrors([] { Show_Hilfe(QStringLiteral("Calc.htm")); });
}

}  // namespace forms
