#include "entries/PropertyWindows.h"

#include "entries/EntryAttributes.h"
#include "entries/FontCode.h"
#include "entries/Palette.h"
#include "entries/EntryCommands.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/Toolbar.h"

#include <QGridLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

const bool registered = doc::registerToolWindowForm(doc::ToolWindow::frmFarb, ::frmFarb) &&
                        doc::registerToolWindowForm(doc::ToolWindow::frmDrawBreite, ::frmDrawBreite) &&
                        doc::registerToolWindowForm(doc::ToolWindow::frmLineEndpunkte, ::frmLineEndpunkte) &&
                        doc::registerToolWindowForm(doc::ToolWindow::frmInfo, ::frmInfo);

}  // namespace

namespace forms {

frmFarb::frmFarb() : doc::ToolWindowForm(QStringLiteral("frmFarb"), QStringLiteral("Farbe"), &frmMDI::Farbfrm)
{
    (void)registered;
    auto* grid = new QGridLayout(this);
    btnVG = new ui::ColourButton(QStringLiteral("Vordergrund"), this);
    btnVG->setObjectName(QStringLiteral("btnVG"));
    btnHG = new ui::ColourButton(QStringLiteral("Hintergrund"), this);
    btnHG->setObjectName(QStringLiteral("btnHG"));
    btnRA = new ui::ColourButton(QStringLiteral("Rahmen"), this);
    btnRA->setObjectName(QStringLiteral("btnRA"));
    grid->addWidget(btnVG, 0, 0, 1, 4);
    grid->addWidget(btnHG, 1, 0, 1, 4);
    grid->addWidget(btnRA, 2, 0, 1, 4);
    for (int i = 0; i < 16; ++i) {
        auto* swatch = new ui::ColourSwatch(this);
        swatch->setObjectName(QStringLiteral("shpFarb%1").arg(i));
        swatch->setFixedSize(20, 20);
        shpFarb[size_t(i)] = swatch;
        grid->addWidget(swatch, 3 + i / 4, i % 4);
    }
}

void frmFarb::Form_Load()
{
    doc::ToolWindowForm::Form_Load();
    for (int i = 0; i < 16; ++i) {
        const gdi::VbColor c = entries::arrPalette(i);
        shpFarb[size_t(i)]->setBackColor(c);
        shpFarb[size_t(i)]->setFillColor(c);
    }
}

void frmFarb::Set_Farben()
{
    btnVG->setBackColor(entries::arrPalette(entries::nFarbeVG));
    btnHG->setBackColor(entries::arrPalette(entries::nFarbeHG));
    btnRA->setBackColor(entries::arrPalette(entries::nFarbeRA));
}

void frmFarb::frmFarb_Caption() {}

namespace {
// Screen pixels of a bar (15 twips each).
int barPixels(int twips)
{
    return std::max(1, (twips + 7) / 15);
}
}  // namespace

WidthBar::WidthBar(int twips, QWidget* parent) : QFrame(parent), twips_(twips)
{
    setFixedSize(120, barPixels(twips) + 8);
}

void WidthBar::setBorderStyle(int style)
{
    borderStyle_ = style;
    update();
}

void WidthBar::setFillColor(gdi::VbColor c)
{
    fill_ = c;
    update();
}

void WidthBar::paintEvent(QPaintEvent* event)
{
    (void)event;
    QPainter p(this);
    const int thick = barPixels(twips_);
    p.fillRect(QRect(6, (height() - thick) / 2, width() - 12, thick), gdi::toQColor(fill_));
    if (borderStyle_ == 1) {
        p.setPen(Qt::black);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void WidthBar::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    if (onClick)
        onClick();
}

frmDrawBreite::frmDrawBreite()
    : doc::ToolWindowForm(QStringLiteral("frmDrawBreite"), QStringLiteral("Linienbreite"), &frmMDI::DrawBreitefrm)
{
    auto* box = new QVBoxLayout(this);
    for (int i = 0; i < 8; ++i) {
        auto* bar = new WidthBar(25 * (i + 1), this);
        bar->setObjectName(QStringLiteral("shp%1").arg(i));
        // The chosen width goes to the map window first, then to the entry.
        bar->onClick = [this, i] {
            if (::Map.loaded())
                ::Map->DrawBreite = i + 1;
            for (WidthBar* b : bars_)
                b->setBorderStyle(0);
            bars_[size_t(i)]->setBorderStyle(1);
            entries::Set_Breite(1);
        };
        bars_[size_t(i)] = bar;
        box->addWidget(bar);
    }
    txtBreite = new QLineEdit(this);
    txtBreite->setObjectName(QStringLiteral("txtBreite"));
    txtBreite->setReadOnly(true);
    box->addWidget(txtBreite);
}

WidthBar& frmDrawBreite::shp(int i)
{
    if (i < 0 || i >= int(bars_.size()))
        vb::raise(340, QStringLiteral("Steuerelementfeld-Element '%1' existiert nicht").arg(i));
    return *bars_[size_t(i)];
}

frmFigur::frmFigur() : doc::ToolWindowForm(QStringLiteral("frmFigur"), QStringLiteral("Figur"), &frmMDI::Figurfrm) {}

frmRfline::frmRfline()
    : doc::ToolWindowForm(QStringLiteral("frmRfline"), QStringLiteral("Bezugslinie"), &frmMDI::RfLinefrm)
{
    auto* box = new QVBoxLayout(this);
    optLine = new QRadioButton(QStringLiteral("Linie"), this);
    optLine->setObjectName(QStringLiteral("optLine"));
    optPfeil = new QRadioButton(QStringLiteral("Pfeil"), this);
    optPfeil->setObjectName(QStringLiteral("optPfeil"));
    optRect = new QRadioButton(QStringLiteral("Winkel"), this);
    optRect->setObjectName(QStringLiteral("optRect"));
    for (QRadioButton* b : {optLine, optPfeil, optRect})
        box->addWidget(b);
    cmdClose = new QPushButton(QStringLiteral("Schließen"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    box->addWidget(cmdClose);
    connect(cmdClose, &QPushButton::clicked, this, [this] { close(); });
}

frmLineEndpunkte::frmLineEndpunkte()
    : doc::ToolWindowForm(QStringLiteral("frmLineEndpunkte"), QStringLiteral("Linienenden"), &frmMDI::EndPunktfrm)
{
    auto* box = new QVBoxLayout(this);
    lblLine = new QLabel(this);
    lblLine->setObjectName(QStringLiteral("lblLine"));
    box->addWidget(lblLine);
}

frmInfo::frmInfo() : doc::ToolWindowForm(QStringLiteral("frmInfo"), QStringLiteral("Zuordnung"), &frmMDI::Infofrm)
{
    auto* box = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    box->addWidget(Label1);
}

void frmInfo::Form_Unload(int& Cancel)
{
    doc::ToolWindowForm::Form_Unload(Cancel);
    vb::ignoreErrors([this] { Label1->setVisible(false); });
    vb::ignoreErrors([] {
        if (ui::ToolbarButton* group = ::frmMDI.loaded() ? ::frmMDI->Toolbar1->find(QStringLiteral("Gruppe")) : nullptr)
            group->setValue(0);
    });
    vb::ignoreErrors([] { doc::Show_ToolWindows(); });
}

}  // namespace forms
