// The scale window and the distance window.
#pragma once

#include "document/ToolWindowForm.h"

#include <array>
#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace forms {

// "Maßstab der Karte": the map's scale. The user lays the ruler Map.pic (a
// bar of five fields with the end marks Line1 and Line2) along a stretch of
// known length, types what it measures in nature and saves the scale row
// (analysis::Set_Massstab). Line1's first point carries the ruler's anchor,
// the top-left corner of the painted bar, between layouts. The window's Tag
// tells what it is doing: "In" while it loads, empty when nothing changed
// since it opened or saved, "Cg" after a change, "No" after a failed save.
class frmMass : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmMass();
    void Form_Load() override;
    // Never cancels: asks message 411 when the window changed, then hides
    // the ruler and redraws the map.
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

    QString Tag;
    // False while the load presets the orientation: the option handlers
    // then leave the ruler alone.
    bool Scaledirection = false;

    QLineEdit* txtMass1 = nullptr;  // length on the map
    QComboBox* cmbKarte = nullptr;  // unit on the map: "Pixel", "Millimeter"
    QLabel* Label1 = nullptr;
    QLineEdit* txtMass2 = nullptr;  // length in nature, "?" while not given
    QComboBox* Combo = nullptr;  // unit in nature
    QLabel* Label2 = nullptr;
    QRadioButton* optHorizontal = nullptr;
    QRadioButton* optVertikal = nullptr;
    QLabel* Image1 = nullptr;  // instruction picture 107 or 108
    QLabel* lblMass = nullptr;  // the printed scale
    QLabel* lblDruckFak = nullptr;  // the print factor
    QPushButton* btnOK = nullptr;  // "Sichern"
    QPushButton* btnDel = nullptr;  // "Löschen", enabled while a scale row exists
    QPushButton* btnSchlsn = nullptr;  // "Schließen"
    QPushButton* btnHelp = nullptr;

    // The ruler's length in window pixels as the layout uses it; the map
    // window's edge pulling writes it, a typed length does not.
    std::int16_t Mass_Laenge = 0;
    // One field of the bar: the ruler's length / 5.
    float Teilstrecke = 0;

    // The ruler's actions by mode: 0 a fresh ruler at the map window's
    // drawing position, 1 the stored one (the entry recordset stands on the
    // scale row), then layout, length, painting and end marks; 4 the end
    // marks around the box (the window counts as changed, the focus goes to
    // txtMass2); 5 and above paint first; 2, 3 and negative modes do nothing.
    // Failures are reported ("Maßstab - Fehler") and the next step runs.
    void MassLinie(int nMode);
    // Lays the box out from the anchor and Mass_Laenge and shows it.
    void Mass_Show();
    // Paints the bar: a band from 3 to 13 pixels across, five equal fields
    // black, green, black, green, black on grey; then MassLinie 4.
    void Mass_Zeichnen();

    void btnOK_Click();
    // Deletes the scale row (the first with Typ 11), whichever entry is active.
    void btnDel_Click();
    void btnSchlsn_Click();
    void btnHelp_Click();
    void cmbKarte_Click();
    void Combo_Change();
    void txtMass1_Change();
    void txtMass2_Change();
    // The typed length becomes the ruler's length along its orientation:
    // map pixels, or millimetres of the map image.
    void txtMass1_LostFocus();
    void optHorizontal_Click();
    void optVertikal_Click();

private:
    void showInstruction(int picture);
};

// "Distanz der Einträge ": distances between entries clicked on the map.
// The points and the computation are analysis::Distanz_Punkt and
// Distanz_Berechnen; this window holds the mode and shows the read-out.
class frmDistanz : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmDistanz();
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void cmdClose_Click();
    void cmdHelp_Click();
    // The height and the buttons' top in twips, and how many rows of the
    // read-out show (0, 1 or all 5), as the point count lays them out.
    void layOut(int heightTwips, int buttonTopTwips, int rows);

    QRadioButton* optEinfach = nullptr;
    QRadioButton* optPolygon = nullptr;
    QRadioButton* optBundel = nullptr;
    // Label 0 to 4 name the values, Label 5 is the instruction.
    std::array<QLabel*, 6> Label{};
    QLabel* lblDist = nullptr;
    QLabel* lblZahl = nullptr;
    QLabel* lblSum = nullptr;
    QLabel* lblMean = nullptr;
    QLabel* lblStreuung = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    // Pixels the instruction needs beyond its design height in this font:
    // what lies below it moves down by them.
    int instructionGrowth_ = 0;
};

}  // namespace forms

inline ui::FormRef<forms::frmMass> frmMass;
inline ui::FormRef<forms::frmDistanz> frmDistanz;
