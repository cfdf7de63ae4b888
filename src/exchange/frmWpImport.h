// The waypoint import window "Wegpunkte in die Karte importieren": which
// listed points the import takes (all, the selected rows, or one by one
// with a question each), and the colours and font of the new text entries.
// The colour window and the font window write into its swatches and font
// labels while it is open (frmMDI.WpImportfrm()); the import reads them.
#pragma once

#include "document/ToolWindowForm.h"

#include <QLabel>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace forms {

class frmWpImport : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmWpImport();

    QRadioButton* optAll = nullptr;
    QRadioButton* optMark = nullptr;
    QRadioButton* optEinzel = nullptr;
    QGroupBox* fraOptions = nullptr;
    QLabel* lblFont = nullptr;  // the labels' font name
    QLabel* lblFontSize = nullptr;  // their size
    // Colour swatches: the colour as background, its palette index in the "Tag" property.
    QLabel* lblVG = nullptr;
    QLabel* lblHG = nullptr;
    QLabel* lblRA = nullptr;
    QLabel *lblVGtxt = nullptr, *lblHGtxt = nullptr, *lblRAtxt = nullptr;
    QPushButton* cmdFarbe = nullptr;
    QPushButton* cmdSchrift = nullptr;
    QPushButton* cmdImport = nullptr;

    void Form_Load() override;
    void cmdImport_Click();
    void optMark_Click();
    // A click on a swatch or its caption: 0 foreground, 1 background, 2 frame.
    void swatch_Click(int which);
    void font_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace forms

inline ui::FormRef<forms::frmWpImport> frmWpImport;
