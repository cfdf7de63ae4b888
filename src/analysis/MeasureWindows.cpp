#include "analysis/MeasureWindows.h"

#include "common/LineControl.h"
#include "mainwindow/frmMDI.h"
#include "mapview/ControlPlace.h"
#include "mapview/Map.h"
#include "mapview/ScaleBox.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

const bool registered = doc::registerToolWindowForm(doc::ToolWindow::frmMass, ::frmMass) &&
                        doc::registerToolWindowForm(doc::ToolWindow::frmDistanz, ::frmDistanz);

}  // namespace

namespace forms {

frmMass::frmMass() : doc::ToolWindowForm(QStringLiteral("frmMass"), QStringLiteral("Maßstab"), &frmMDI::frmMassShow)
{
    (void)registered;
    auto named = [](auto* w, const char* name) {
        w->setObjectName(QString::fromUtf8(name));
        return w;
    };
    auto* layout = new QGridLayout(this);
    optHorizontal = named(new QRadioButton(QStringLiteral("horizontal"), this), "optHorizontal");
    optVertikal = named(new QRadioButton(QStringLiteral("vertikal"), this), "optVertikal");
    optHorizontal->setChecked(true);
    cmbKarte = named(new QComboBox(this), "cmbKarte");
    cmbKarte->addItems({QStringLiteral("Pixel"), QStringLiteral("Millimeter")});
    txtMass1 = named(new QLineEdit(this), "txtMass1");
    Combo = named(new QComboBox(this), "Combo");
    Combo->addItems({QStringLiteral("Millimeter"), QStringLiteral("Zentimeter"), QStringLiteral("Meter"),
                     QStringLiteral("Kilometer")});
    Combo->setCurrentIndex(2);
    txtMass2 = named(new QLineEdit(QStringLiteral("?"), this), "txtMass2");
    lblMass = named(new QLabel(QStringLiteral("Maßstab = 1 : ?"), this), "lblMass");
    btnDel = named(new QPushButton(QStringLiteral("Löschen"), this), "btnDel");
    layout->addWidget(optHorizontal, 0, 0);
    layout->addWidget(optVertikal, 0, 1);
    layout->addWidget(txtMass1, 1, 0);
    layout->addWidget(cmbKarte, 1, 1);
    layout->addWidget(txtMass2, 2, 0);
    layout->addWidget(Combo, 2, 1);
    layout->addWidget(lblMass, 3, 0, 1, 2);
    layout->addWidget(btnDel, 4, 1);
}

void frmMass::Form_Unload(int& Cancel)
{
    doc::ToolWindowForm::Form_Unload(Cancel);
    // Closing hides the scale-bar box.
    vb::ignoreErrors([] {
        if (::Map.loaded())
            ::Map->pic->hide();
    });
}

void frmMass::MassLinie(int nMode)
{
    if (nMode < 4)
        return;
    vb::Steps step(0, ui::vbExclamation);
    step.withTitle(QStringLiteral("Maßstab - Fehler")).withText([](const vb::VbError& e) {
        return vb::Str(static_cast<long long>(e.number())) + QChar(13) + e.description();
    });
    if (nMode >= 5)
        step([this] { Mass_Zeichnen(); });
    if (!::Map.loaded())
        return;
    forms::Map& m = *::Map;
    const mapview::ControlPlace p = mapview::placeOf(m.pic);
    step([&] {
        if (optVertikal->isChecked()) {
            m.Line1->setPoints(p.Left - 10, p.Top, p.Left + p.Width + 10, p.Top);
            m.Line2->setPoints(p.Left - 10, p.Top + p.Height, p.Left + p.Width + 10, p.Top + p.Height);
        } else {
            m.Line1->setPoints(p.Left, p.Top - 10, p.Left, p.Top + 30);
            m.Line2->setPoints(p.Left + p.Width, p.Top - 10, p.Left + p.Width, p.Top + 30);
        }
    });
    step([&] {
        m.Line1->show();
        m.Line2->show();
    });
    step([this] { txtMass2->setFocus(); });
}

void frmMass::Mass_Zeichnen()
{
    if (!::Map.loaded())
        return;
    forms::Map& m = *::Map;
    gdi::Surface& s = m.pic->surface();
    const mapview::ControlPlace p = mapview::placeOf(m.pic);
    s.Cls();
    s.setDrawMode(gdi::DrawMode::CopyPen);
    const gdi::VbColor green = gdi::vbRGB(0, 255, 0), black = gdi::vbRGB(0, 0, 0);
    const bool vertical = optVertikal->isChecked();
    const double length = vertical ? p.Height : p.Width;
    const double field = length / 5;
    auto band = [&](double from, double to, gdi::VbColor colour) {
        if (vertical)
            s.Line(3, from, 13, to, colour, gdi::LineBox::BF);
        else
            s.Line(from, 3, to, 13, colour, gdi::LineBox::BF);
    };
    band(0, length, green);
    for (int k : {0, 2, 4})
        band(k * field, (k + 1) * field, black);
    m.pic->update();
    MassLinie(4);
}

frmDistanz::frmDistanz()
    : doc::ToolWindowForm(QStringLiteral("frmDistanz"), QStringLiteral("Distanz"), &frmMDI::DistanzShow)
{
    (void)registered;
}

}  // namespace forms
