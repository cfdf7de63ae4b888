/*
 * Offers the standard colours for the grid and applies a pick at once. Form_Load presses the
 * toolbar's "Farbe" button, has the tool windows placed, and takes the starting colours from the
 * map's text box and the shared colour numbers. A press on the palette goes through
 * Frame2_MouseDown, which stores the field number, redraws the map while the calibration dialog is
 * open, and enables that dialog's OK button. showForGrid narrows the loaded window to the single
 * row for the line colour.
 */
#include "calibration/CalFiles.h"
#include "calibration/CalibrationDialog.h"
#include "calibration/CalibrationModel.h"
#include "calibration/Map.h"
#include "calibration/MapDrawing.h"
#include "calibration/ToolWindows.h"
#include "calibration/frmGrid.h"
#include "calibration/frmMDI.h"
#include "common/StandardColours.h"
#include "common/StyleFields.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/ColourControls.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/UiHost.h"
#include "platform/ui/WindowKeyboard.h"

#include <QAction>
#include <algorithm>

#include <QLabel>
#include <QPushButton>

namespace tiklon::forms {

namespace {

using common::kStyleTwips;

QRect twips(int left, int top, int width, int height)
{
    // The layout is given in twips and divided down to pixels. Integer division cuts towards zero,
    // so a measure that is no multiple of kStyleTwips loses its remainder.
    return { left / kStyleTwips, top / kStyleTwips, width / kStyleTwips, height / kStyleTwips };
}

void setLabelBack(QLabel* label, int standard)
{
    // The colour number holds red in the lowest byte, then green, then blue: 0x0000FF is pure red.
    // QColor wants the three parts separately, hence the shifts.
    const std::int32_t c = common::standardColour(standard);
    // Without this a label does not paint its own background and the palette change below would
    // stay invisible.
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
    label->setPalette(p);
}

// The load handler's and the pick's failure report: OK goes on, Cancel
// leaves.
vb::Steps farbSteps()
{
    vb::Steps steps(0, ui::vbOKCancel + ui::vbExclamation);
    steps.withText([](const vb::VbError& e) { return e.description(); }).withTitle(vb::LoadResString(10));
    return steps;
}

}  // namespace

frmFarb::frmFarb()
{
    ui::giveHelpTopic(this, 80);
    setObjectName(QStringLiteral("frmFarb"));
    setWindowTitle(QStringLiteral("Farbe"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    setFixedSize(3600 / kStyleTwips, 1440 / kStyleTwips);
    // The two helpers make a named child at a fixed place. The window is the parent, so Qt deletes
    // the children with it.
    const auto colourButton = [this](const char* name, const QRect& r, const char* tip) {
        auto* b = new ui::ColourButton(this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(r);
        b->setToolTip(QString::fromUtf8(tip));
        return b;
    };
    const auto label = [this](const char* name, const QString& text, const QRect& r) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(r);
        return l;
    };
    btnVG = colourButton("btnVG", twips(120, 120, 495, 255), "Vordergrundfarbe ");
    lblVG = label("lblVG", QStringLiteral("Vordergrund"), twips(720, 120, 975, 255));
    btnHG = colourButton("btnHG", twips(120, 360, 495, 255), "Hintergrundfarbe ");
    lblHG = label("lblHG", QStringLiteral("Hintergrund"), twips(720, 360, 975, 255));
    btnRA = colourButton("btnRA", twips(120, 600, 495, 255), "Rahmenfarbe");
    lblRA = label("lblRA", QStringLiteral("Rahmen"), twips(720, 600, 975, 255));
    btnHelp = new QPushButton(QStringLiteral("Hilfe"), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnHelp->setGeometry(twips(0, 960, 1815, 255));
    btnPalette = new QPushButton(QStringLiteral("Palette ändern"), this);
    btnPalette->setObjectName(QStringLiteral("btnPalette"));
    btnPalette->setGeometry(twips(0, 1200, 1815, 255));
    // The frame's caption line lies above the client area.
    Frame2 = new common::PaletteFields(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setGeometry(twips(1800, -120, 1815, 1575));
    connect(Frame2, &common::PaletteFields::pressed, this,
            [this](int button, double x, double y) { Frame2_MouseDown(button, x, y); });
    connect(Frame2, &common::PaletteFields::hovered, this, [this] { Frame2_MouseMove(); });
    connect(btnHG, &QPushButton::clicked, this, [this] { btnHG_Click(); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { ui::showWindowHelp(this); });
}

void frmFarb::Form_Load()
{
    vb::Steps step = farbSteps();
    // A starting position only; Set_ToolWindowPos below arranges the tool windows.
    step([this] { move(1, 1); });
    // The toolbar's "Farbe" stays pressed while the window is open.
    step([] {
        QAction* button = tiklon::frmMDI->button(QStringLiteral("Farbe"));
        forms::frmMDI::setButtonTag(button, QStringLiteral("ein"));
        button->setCheckable(true);
        button->setChecked(true);
    });
    step([] { Set_ToolWindowPos(); });
    step([this] { Frame2->clearSelection(); });
    step([this] {
        btnPalette->setText(QStringLiteral("Palette ändern"));
        show();
    });
    // Translates the text box's colours back into standard colour numbers, but only while the box
    // is visible. A colour outside the 16 leaves nVG or nHG as it was, and if two entries were
    // equal the higher number would win. The frame number nRA then follows the background.
    step([] {
        const Map& m = *tiklon::Map;
        if (!m.Text2->isVisible())
            return;
        for (int i = 0; i < 16; ++i) {
            if (m.boxForeColor() == common::standardColour(i))
                nVG = std::int16_t(i);
            if (m.boxBackColor() == common::standardColour(i))
                nHG = std::int16_t(i);
        }
        nRA = nHG;
    });
    // The number is about to index arrPalette, so it is forced into 0 to 15 first: 20 becomes 15,
    // -1 becomes 0. The result is written back to the shared nFarbeHG and is also what
    // frmFarbNumbers.HG receives.
    step([] { nFarbeHG = std::clamp<std::int16_t>(nFarbeHG, 0, 15); });
    step([this] { btnHG->setBackColor(element(arrPalette, nFarbeHG)); });
    step([] { frmFarbNumbers.HG = nFarbeHG; });
    step([this] { frmFarb_Caption(); });
    step([] { tiklon::Map->SchriftPerspex = false; });
}

// Undoes what Form_Load did to the toolbar button, tag and pressed state alike. Cancel is left as
// it came, so this handler does not hold the window open.
void frmFarb::Form_Unload(int& Cancel)
{
    (void)Cancel;
    vb::ignoreErrors([] {
        QAction* button = tiklon::frmMDI->button(QStringLiteral("Farbe"));
        forms::frmMDI::setButtonTag(button, QStringLiteral("aus"));
        button->setChecked(false);
    });
}

void frmFarb::Frame2_MouseDown(int Button, double X, double Y)
{
    (void)Button;
    vb::Steps step = farbSteps();
    const int field = common::paletteField(X, Y);
    step([&] { Frame2->select(field); });
    step([&] {
        // While the dialog is open the picked field becomes the grid's colour. nGridHG is set
        // before Redraw_Map, so the redraw runs with the new number in place.
        if (tiklon::frmMDI->Gridfrm) {
            btnHG->setBackColor(common::standardColour(field));
            nGridHG = std::int16_t(field);
            Redraw_Map();
        } else {
            nVG = nFarbeVG;
            nHG = nFarbeHG;
        }
    });
    // Kept as designed: with the dialog closed this loads and shows it.
    step([] {
        // This must be asked before the next line, because the access through the arrow loads the
        // dialog and loaded() would then be true in either case. A dialog that was loaded already
        // is not shown again.
        const bool wasLoaded = tiklon::frmGrid.loaded();
        tiklon::frmGrid->cmdOK->setEnabled(true);
        if (!wasLoaded)
            tiklon::frmGrid->show();
    });
}

void frmFarb::Frame2_MouseMove()
{
    vb::ignoreErrors([this] { HelpContextID = 80; });
    const QStringList hints = common::paletteHints();
    // The panels count from 1 and the hints from 0. Each panel is set on its own, so a failure at
    // one does not keep the others from their text.
    for (int i = 0; i < 3; ++i)
        vb::ignoreErrors([&] { tiklon::frmMDI->InfoBar->setPanelText(i + 1, hints[i]); });
}

// Marks the background row as the current one by giving its label colour 15 and the other two
// colour 7. The stored colour numbers do not change here.
void frmFarb::btnHG_Click()
{
    vb::ignoreErrors([this] { Frame2->setToolTip(QStringLiteral("Wählen Sie hier die Farbe der Koordinaten aus")); });
    vb::ignoreErrors([this] {
        setLabelBack(lblHG, 15);
        setLabelBack(lblVG, 7);
        setLabelBack(lblRA, 7);
    });
}

// The title changes only while the map's text box is visible; otherwise the window keeps the one
// it has. A box tagged "Neu" also has its text put into the title.
void frmFarb::frmFarb_Caption()
{
    vb::ignoreErrors([this] {
        lblVG->setEnabled(true);
        lblHG->setEnabled(true);
    });
    vb::ignoreErrors([this] {
        const Map& m = *tiklon::Map;
        if (!m.Text2->isVisible())
            return;
        if (m.Text2->Tag == QLatin1String("Neu"))
            setWindowTitle(QStringLiteral(" Farbe für: Text ") + m.Text2->toPlainText());
        else
            setWindowTitle(QStringLiteral(" Farbe für Text: "));
    });
}

// Belongs after Form_Load, which sets btnHG's colour and may set the title itself and would
// overwrite what is done here.
void frmFarb::showForGrid()
{
    vb::ignoreErrors([this] {
        setWindowTitle(QStringLiteral("Farbe des Koordinatennetzes"));
        // Follows the title change, so that the window is fitted to the new text and not to the
        // old one.
        ui::fitToTitle(this);
        btnVG->hide();
        lblVG->hide();
        btnRA->hide();
        lblRA->hide();
        lblHG->setText(QStringLiteral("Linienfarbe"));
        setLabelBack(lblHG, 15);
    });
    vb::ignoreErrors([this] {
        // The dialog is touched only if it is loaded already, since the arrow access would
        // otherwise load it. Its own Farb then replaces the colour that Form_Load took from
        // nFarbeHG.
        if (tiklon::frmGrid.loaded())
            btnHG->setBackColor(common::standardColour(tiklon::frmGrid->Farb));
    });
    // Only the top edge is lined up with the dialog; the left edge stays where the placement put
    // it.
    vb::ignoreErrors([this] {
        if (tiklon::frmGrid.loaded())
            ui::setFormTop(this, ui::formTop(&*tiklon::frmGrid));
    });
}

}  // namespace tiklon::forms
