/*
 * Lets the user pick the width of the grid lines by pressing one of the sample bars. A press runs
 * from the WidthBars signal to Frame1_MouseDown, which stores the width in frmDrawBreiteValues and
 * in the map window's DrawBreite, shows it in millimetres and calls Set_Breite. Loading and
 * unloading the window press and release the toolbar's "Breite" button.
 */
#include "calibration/Map.h"
#include "calibration/MapDrawing.h"
#include "calibration/ToolWindows.h"
#include "calibration/frmMDI.h"
#include "common/StyleFields.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/WindowKeyboard.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace tiklon::forms {

namespace {

using common::kStyleTwips;

void setBreiteButton(bool pressed)
{
    QAction* button = tiklon::frmMDI->button(QStringLiteral("Breite"));
    // A QAction shows a checked state only while it is checkable, so this comes first.
    button->setCheckable(true);
    button->setChecked(pressed);
}

}  // namespace

frmDrawBreite::frmDrawBreite()
{
    ui::giveHelpTopic(this, 180);
    // Shown, it has the keyboard: Esc then closes it, not the calibration
    // dialog behind it.
    ui::takeKeyboardWhenShown(this);
    setObjectName(QStringLiteral("frmDrawBreite"));
    setWindowTitle(QStringLiteral("Linienbreite"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    setFixedSize(1920 / kStyleTwips, 1260 / kStyleTwips);
    Frame1 = new common::WidthBars(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(60 / kStyleTwips, 0, 1800 / kStyleTwips, 780 / kStyleTwips);
    connect(Frame1, &common::WidthBars::pressed, this,
            [this](int button, double x, double y) { Frame1_MouseDown(button, x, y); });
    txtBreite = new QLineEdit(QStringLiteral("Breite"), this);
    txtBreite->setObjectName(QStringLiteral("txtBreite"));
    txtBreite->setReadOnly(true);
    txtBreite->setGeometry(260 / kStyleTwips, 840 / kStyleTwips, 720 / kStyleTwips, 300 / kStyleTwips);
    lblmm = new QLabel(QStringLiteral("Millimeter"), this);
    lblmm->setObjectName(QStringLiteral("lblmm"));
    lblmm->setGeometry(1040 / kStyleTwips, 840 / kStyleTwips, 840 / kStyleTwips, 300 / kStyleTwips);
    // The unit stays whole in wider system fonts: the window grows to it.
    lblmm->resize(std::max(lblmm->width(), lblmm->sizeHint().width()), lblmm->height());
    // QRect's right() is the last pixel inside the label, hence the + 1 to reach its edge; 60
    // twips of margin follow. The window only grows here, it never gets narrower than designed.
    setFixedSize(std::max(width(), lblmm->geometry().right() + 1 + 60 / kStyleTwips), height());
    ui::fitToTitle(this);
}

void frmDrawBreite::Form_Load()
{
    vb::ignoreErrors([this] { move(1, 1); });
    vb::ignoreErrors([] { setBreiteButton(true); });
    vb::ignoreErrors([this] {
        show();
        raise();
    });
}

void frmDrawBreite::Form_Unload(int& Cancel)
{
    (void)Cancel;
    vb::ignoreErrors([] { setBreiteButton(false); });
}

void frmDrawBreite::Frame1_MouseDown(int Button, double X, double Y)
{
    (void)Button;
    (void)Y;
    vb::ignoreErrors([this] { Frame1->outline(-1); });
    const int k = common::widthBar(X);
    BreiteValues& v = frmDrawBreiteValues;
    vb::ignoreErrors([&] {
        // Bars count from 0 and each adds 25 twips: bar 3 gives 25 * 4 = 100 twips, about 1.76 mm,
        // and DrawBreite 4. The twips are stored first, because the millimetres and then the
        // read-out are derived from them in the steps below.
        v.StrichBrPix = std::int16_t(25 * (k + 1));
        Frame1->outline(k);
        tiklon::Map->DrawBreite = k + 1;
    });
    vb::ignoreErrors([&] { v.StrichBr = common::twipsToMm(v.StrichBrPix); });
    vb::ignoreErrors([&] {
        v.StrichBrTx = common::widthText(v.StrichBr);
        txtBreite->setText(v.StrichBrTx);
    });
    // Called last, when DrawBreite and the public values already hold the new choice.
    vb::ignoreErrors([] { Set_Breite(1); });
}

}  // namespace tiklon::forms
