/*
 * Keeps three views of one line width in step: the outlined bar, the millimetre text and the map's
 * DrawBreite. A press travels from Frame1_MouseDown to the map's value, then the text, and last to
 * the active entry. Set_DrawBreite goes the other way, from the map's value to the bars and the
 * text, and applies nothing. WidthBarRef has no state of its own; it reads and sets the single
 * outline that Frame1 holds.
 */
#include "entries/WidthWindow.h"

#include "common/StyleFields.h"
#include "entries/EntryCommands.h"
#include "mainwindow/WindowArrangement.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/WindowKeyboard.h"

#include <QLabel>
#include <QLineEdit>

namespace {

const bool widthWindowRegistered = doc::registerToolWindowForm(doc::ToolWindow::frmDrawBreite, ::frmDrawBreite);

constexpr int kT = common::kStyleTwips;

}  // namespace

namespace forms {

int WidthBarRef::BorderStyle() const
{
    return window_.Frame1->outlined() == index_ ? 1 : 0;
}

void WidthBarRef::setBorderStyle(int style)
{
    // Frame1 holds one outlined index, -1 for none. Style 0 on a bar that is not the outlined one
    // does nothing, so clearing bar 2 cannot wipe the outline of bar 5.
    if (style != 0)
        window_.Frame1->outline(index_);
    else if (window_.Frame1->outlined() == index_)
        window_.Frame1->outline(-1);
}

frmDrawBreite::frmDrawBreite()
    : doc::ToolWindowForm(QStringLiteral("frmDrawBreite"), QStringLiteral("Linienbreite"))
{
    ui::giveHelpTopic(this, 180);
    (void)widthWindowRegistered;
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // Whole-number division: a fraction of a pixel is dropped.
    setFixedSize(2160 / kT, 1260 / kT);
    Frame1 = new common::WidthBars(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(60 / kT, 0, 1800 / kT, 780 / kT);
    connect(Frame1, &common::WidthBars::pressed, this,
            [this](int button, double x, double y) { Frame1_MouseDown(button, 0, x, y); });
    txtBreite = new QLineEdit(QStringLiteral("Breite"), this);
    txtBreite->setObjectName(QStringLiteral("txtBreite"));
    txtBreite->setGeometry(260 / kT, 840 / kT, 720 / kT, 300 / kT);
    lblmm = new QLabel(QStringLiteral("Millimeter"), this);
    lblmm->setObjectName(QStringLiteral("lblmm"));
    lblmm->setGeometry(1040 / kT, 840 / kT, 1080 / kT, 300 / kT);
}

void frmDrawBreite::Form_Load()
{
    doc::ToolWindowForm::Form_Load();
    vb::ignoreErrors([this] { move(1, 1); });
    vb::ignoreErrors([] { ::Set_ToolWindowPos(); });
}

void frmDrawBreite::Frame1_MouseDown(int Button, int Shift, double X, double Y)
{
    (void)Button;
    (void)Shift;
    (void)Y;
    vb::ignoreErrors([this] { Frame1->outline(-1); });
    const int p = common::widthBar(X);
    vb::ignoreErrors([&] {
        // Bars count from 0, widths from 1: bar 2 gives 25 * 3 = 75 twips and DrawBreite 3.
        StrichBrPix = short(25 * (p + 1));
        Frame1->outline(p);
        ::Map->DrawBreite = p + 1;
    });
    vb::ignoreErrors([this] { StrichBr = common::twipsToMm(StrichBrPix); });
    vb::ignoreErrors([this] {
        StrichBrTx = common::widthText(StrichBr);
        txtBreite->setText(StrichBrTx);
    });
    // Must stay last, since it applies the DrawBreite set above.
    vb::ignoreErrors([] { entries::Set_Breite(1); });
}

void frmDrawBreite::Set_DrawBreite()
{
    if (!::frmMDI.loaded() || !::frmMDI->DrawBreitefrm())
        return;
    vb::ignoreErrors([this] { Frame1->outline(-1); });
    vb::ignoreErrors([this] {
        const int d = ::Map->DrawBreite;
        // A value outside 1 to 8 outlines no bar and leaves StrichBrPix alone, so the text below
        // repeats the width held before.
        if (d >= 1 && d <= 8) {
            StrichBrPix = short(25 * d);
            Frame1->outline(d - 1);
        }
    });
    vb::ignoreErrors([this] {
        StrichBr = common::twipsToMm(StrichBrPix);
        StrichBrTx = common::widthText(StrichBr);
        txtBreite->setText(StrichBrTx);
    });
}

WidthBarRef frmDrawBreite::shp(int i)
{
    if (i < 0 || i >= common::kWidthBars)
        vb::raise(340, QStringLiteral("Steuerelementfeld-Element '%1' existiert nicht").arg(i));
    return {*this, i};
}

}  // namespace forms
