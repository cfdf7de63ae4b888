// The scale window and the distance window as far as other procedures use
// them so far; their own work comes with measuring.
#pragma once

#include "document/ToolWindowForm.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace forms {

// "Maßstab": defining the map's scale with the scale-bar box Map.pic. So
// far it holds what the box's handlers read and write (orientation, the
// bar's length, the lengths on the map and in nature, the scale caption),
// painting the bar and marking its ends; its own dialog (laying a fresh bar,
// the typed lengths, saving) waits for the scale window's own part, which
// also takes a vertical bar's typed millimetres into the box's Height.
class frmMass : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmMass();
    void Form_Unload(int& Cancel) override;

    // "Löschen": deletes the map's scale bar; disabled when the scale bar
    // is deleted from elsewhere.
    QPushButton* btnDel = nullptr;
    QRadioButton* optHorizontal = nullptr;
    QRadioButton* optVertikal = nullptr;
    QComboBox* cmbKarte = nullptr;  // unit on the map: "Pixel", "Millimeter"
    QLineEdit* txtMass1 = nullptr;  // length on the map
    QComboBox* Combo = nullptr;  // unit in nature
    QLineEdit* txtMass2 = nullptr;  // length in nature, "?" while not given
    QLabel* lblMass = nullptr;  // the scale caption
    qint16 Mass_Laenge = 0;  // the bar's length in window pixels

    // The bar's actions by mode: 4 marks the box's two ends on the map with
    // Line1 and Line2 and puts the focus into txtMass2; 5 and above paint
    // the bar first. Laying a fresh bar (0) and the stored one (1) wait for
    // the scale window's own part; 2, 3 and negative modes do nothing.
    // Failures are reported here ("Maßstab - Fehler").
    void MassLinie(int nMode);
    // Paints the bar into the box: a band from 3 to 13 pixels across its
    // length in five equal fields, black, green, black, green, black; then
    // MassLinie 4.
    void Mass_Zeichnen();
};

// "Distanz": distances between entries.
class frmDistanz : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmDistanz();
};

}  // namespace forms

inline ui::FormRef<forms::frmMass> frmMass;
inline ui::FormRef<forms::frmDistanz> frmDistanz;
