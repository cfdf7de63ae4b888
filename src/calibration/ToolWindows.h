// The tool windows for the grid's look beside the calibration dialog: the
// colour window frmFarb, the line-style window frmLnStil, the font window
// frmSchrift and the width window frmDrawBreite; their placement in a column
// beside the dialog, all on top of other windows.
#pragma once

#include "platform/ui/Forms.h"

#include <QDialog>
#include <QPoint>
#include <QSize>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QFont;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace common {
class PaletteFields;
class WidthBars;
}  // namespace common
namespace ui {
class ColourButton;
}

namespace tiklon {

// --- placement -------------------------------------------------------------------
// A window's outer rectangle in twips, 32-bit.
struct TwipsRect {
    qint32 left = 0;
    qint32 top = 0;
    qint32 width = 0;
    qint32 height = 0;
};

// Where the column windows go (their sizes in column order): from the
// dialog's top at its right edge; once a window would leave the screen the
// column continues right-aligned against the dialog's left edge. Without a
// dialog the column stands at the screen's left edge 0.
std::vector<QPoint> toolColumn(const std::optional<TwipsRect>& dialog, const std::vector<QSize>& windows,
                               qint32 screenWidth);

// Places the open tool windows: the font window beside the map's drawing
// position, the colour, line-style and width windows in the column. The
// screen width in twips is the form's screen unless given.
void Set_ToolWindowPos(std::optional<qint32> screenWidth = {});

// The colour window's public numbers, kept outside the window so that
// setting them never loads it.
struct FarbNumbers {
    std::int16_t VG = 0;
    std::int16_t HG = 0;
    std::int16_t RA = 0;
};
inline FarbNumbers frmFarbNumbers;

// The width window's public values.
struct BreiteValues {
    float StrichBr = 0;  // millimetres
    std::int16_t StrichBrPix = 0;  // twips of the chosen bar
    QString StrichBrTx;  // the read-out
};
inline BreiteValues frmDrawBreiteValues;

}  // namespace tiklon

namespace tiklon::forms {

// Colour window: the 16 standard colours; a pick colours the grid.
class frmFarb : public ui::Form<QDialog> {
    Q_OBJECT
public:
    frmFarb();

    ui::ColourButton* btnVG = nullptr;
    QLabel* lblVG = nullptr;
    ui::ColourButton* btnHG = nullptr;
    QLabel* lblHG = nullptr;
    ui::ColourButton* btnRA = nullptr;
    QLabel* lblRA = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* btnPalette = nullptr;  // no action in the tool
    common::PaletteFields* Frame2 = nullptr;
    int HelpContextID = 0;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    // A press on the palette at (x, y) twips.
    void Frame2_MouseDown(int Button, double X, double Y);
    void Frame2_MouseMove();
    void btnHG_Click();
    void frmFarb_Caption();
    // Turns the window into the grid-line chooser (the dialog's colour
    // button): caption, only the background row, dialog colour.
    void showForGrid();
};

// Line-style window: five styles and opaque or transparent, applied at once.
class frmLnStil : public ui::Form<QDialog> {
    Q_OBJECT
public:
    frmLnStil();

    std::array<QRadioButton*, 5> optLnStil{};
    QRadioButton* optOpaque = nullptr;
    QRadioButton* optTransparent = nullptr;
    QPushButton* btnEckpunkte = nullptr;
    QPushButton* btnTake = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* btnBreak = nullptr;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void optLnStil_Click(int Index);
    void optOpaque_Click();
    void optTransparent_Click();
};

// Width window: eight sample bars for the width of the grid lines.
class frmDrawBreite : public ui::Form<QDialog> {
    Q_OBJECT
public:
    frmDrawBreite();

    common::WidthBars* Frame1 = nullptr;
    QLineEdit* txtBreite = nullptr;
    QLabel* lblmm = nullptr;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Frame1_MouseDown(int Button, double X, double Y);
};

// Font window: the grid's label font ("Grid") or the coordinate box's text.
class frmSchrift : public ui::Form<QDialog> {
    Q_OBJECT
public:
    frmSchrift();

    bool Ini = false;
    bool Eintrag_Active = false;

    QComboBox* cmbFont = nullptr;
    QComboBox* cmbFontsize = nullptr;
    QRadioButton* optNorm = nullptr;
    QRadioButton* optKursiv = nullptr;
    QCheckBox* chkFett = nullptr;
    QCheckBox* chkTransp = nullptr;
    QLineEdit* txtMuster = nullptr;
    QPushButton* cmdFarbe = nullptr;
    QPushButton* cmdTake = nullptr;
    QPushButton* cmdClose = nullptr;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Set_Buttons(bool bOn);
    void cmbFont_Click();
    void cmbFontsize_Click();
    void optNorm_Click();
    void optKursiv_Click();
    void chkFett_Click();
    void chkTransp_Click();
    void txtMuster_Change();
    void cmdFarbe_Click();
    void cmdTake_Click();

private:
    // A change of the sample's font; then the take button unless loading.
    void changeSample(const std::function<void(QFont&)>& change);
};

}  // namespace tiklon::forms

namespace tiklon {
inline ui::FormRef<forms::frmFarb> frmFarb;
inline ui::FormRef<forms::frmLnStil> frmLnStil;
inline ui::FormRef<forms::frmDrawBreite> frmDrawBreite;
inline ui::FormRef<forms::frmSchrift> frmSchrift;

// The label faces for the font list: the main program's list, shared.
QStringList labelFonts();
}  // namespace tiklon
