// The line-ends window "Linien-Endpunkte" (frmLineEndpunkte): arrows, circles
// or rectangles at the ends of the active line, shown on a sample and
// written into the line's ID by "Übernehmen" (Save_LinienEnden).
#pragma once

#include "document/ToolWindowForm.h"

#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

namespace common {
class PictureBox;
}

namespace forms {

class frmLineEndpunkte : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmLineEndpunkte();

    QGroupBox* frameForm = nullptr;
    QRadioButton* optNoEnd = nullptr;
    QRadioButton* optPfeil = nullptr;
    QRadioButton* optKreis = nullptr;
    QRadioButton* optRect = nullptr;
    QGroupBox* frameFill = nullptr;
    QRadioButton* optfilled = nullptr;
    QRadioButton* opthohl = nullptr;
    QGroupBox* framePos = nullptr;
    QCheckBox* chkAnfang = nullptr;
    QCheckBox* chkEnde = nullptr;
    QRadioButton* optGesamt = nullptr;
    QRadioButton* optTeilstrecke = nullptr;
    QSlider* sldLaenge = nullptr;
    QLineEdit* txtLaenge = nullptr;
    QSlider* sldBreite = nullptr;
    QLineEdit* txtBreite = nullptr;
    common::PictureBox* pic = nullptr;
    QLabel* lblLine = nullptr;
    QPushButton* btnTeak = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnHelp = nullptr;

    // The loading flag: "1" until the first preview fills the controls from
    // the line, "0" after.
    QString Tag;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void shapeClicked(QRadioButton* chosen);
};

}  // namespace forms

inline ui::FormRef<forms::frmLineEndpunkte> frmLineEndpunkte;

namespace entries {

// The line-end code the window's controls make ("P1011L005B002"), or
// nothing when no shape is chosen; "" when "Keine" is chosen.
std::optional<QString> lineEndSuffix(const forms::frmLineEndpunkte& window);
// While the loading flag is set: fills the window's controls from the
// active line's code (read by position from the first "-"; a size below
// 1 mm becomes 5; strPunkttabelle gets the line's name) and clears the flag.
// Every call: draws the sample in millimetres in the line's colour and
// enables the eight controls that need a shape, or disables them for
// "Keine". "No current record" passes over; another failure asks
// "Error: ..." (OK goes on, Cancel leaves).
void Show_LinienEnden();
// Writes the active line's ID from the window's controls (the name before
// the first "-" after its first character, " - " and the code, or the bare
// name for "Keine"), marks the table "Dirty" and redraws the map; nothing
// when no shape is chosen. Failures pass over; a failed write is dropped.
void Save_LinienEnden();

}  // namespace entries
