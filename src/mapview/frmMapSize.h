// The window "Größe der Karte": how large the scanned map sheet was (width
// and height in millimetres) and the map image's resolution in pixels per
// metre and dots per inch. The six boxes are coupled; "Übernehmen" takes the
// values for the open map in memory, "Speichern" also writes them into the
// bitmap's header. The window closes with the map.
#pragma once

#include "document/ToolWindowForm.h"

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace forms {

class frmMapSize : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmMapSize();

    void Form_Load() override;
    // Writes the six values into their boxes, then lets the boxes' change
    // handlers act again. The box being typed in keeps its caret.
    void SchreibWerte();
    void btnBack_Click();
    void btnTake_Click();
    void btnSave_Click();
    void btnBreak_Click();
    void chkStretch_Click();
    void txtBildbr_Change();
    void txtBildho_Change();
    void txthdpi_Change();
    void txthPpM_Change();
    void txtvdpi_Change();
    void txtvPpM_Change();

    float Bildbr = 0;  // width of the map sheet, millimetres
    float Bildho = 0;  // height
    qint32 hPpM = 0;  // pixels per metre across
    qint32 vPpM = 0;  // and down
    qint16 hdpi = 0;
    qint16 vdpi = 0;
    float Seitenverhaeltnis = 0;  // nMapWidth / nMapHeight
    bool bBereit = false;  // the change handlers may act

    QLabel* Label4 = nullptr;  // the map's width in pixels
    QLabel* Label5 = nullptr;  // its height
    QLabel* Label12 = nullptr;  // the hint
    QLineEdit* txtBildbr = nullptr;
    QLineEdit* txtBildho = nullptr;
    QCheckBox* chkStretch = nullptr;  // "Karte dehnen oder stauchen"
    QLineEdit* txthPpM = nullptr;
    QLineEdit* txthdpi = nullptr;
    QLineEdit* txtvPpM = nullptr;
    QLineEdit* txtvdpi = nullptr;
    QPushButton* btnBack = nullptr;  // "Zurücksetzen"
    QPushButton* btnTake = nullptr;  // "Übernehmen"
    QPushButton* btnSave = nullptr;  // "Speichern"
    QPushButton* btnBreak = nullptr;  // "Abbrechen"

    // The six values, computed together so that a box's change takes all or none.
    struct Values {
        float br = 0, ho = 0;
        qint32 hPpM = 0, vPpM = 0;
        qint16 hdpi = 0, vdpi = 0;
    };

    // What a box holds.
    enum class Box { Millimetres, Dpi, PixelsPerMetre };

private:
    // A box of one axis changed: its axis computed from it, the other axis
    // coupled unless the check box is set.
    void change(QLineEdit* box, bool across, Box kind);
    // Runs a box's computation on a copy of the values (with the check box's
    // state): nothing changes when it cannot be done (a value of 0 or less,
    // a result beyond its type); the box is then noted as unusable until a
    // box gives usable values again.
    void recompute(QLineEdit* box, const std::function<void(Values&, bool stretch)>& compute);
    // False (after saying which box it is) while a box holds an unusable value.
    bool valuesUsable();
    // The new values for the open map, in memory.
    void takeValues();
    bool stretch_ = false;  // the check box's remembered state
    QLineEdit* typing_ = nullptr;  // the box whose change is being handled
    QLineEdit* unusable_ = nullptr;
};

}  // namespace forms

inline ui::FormRef<forms::frmMapSize> frmMapSize;
