// "Karte & Einträge als Bitmap speichern": the size dialog of the bitmap
// export. The user keeps the map image's own pixel size or types a size in
// millimetres, stretched freely or in the map's proportions. The answer goes
// to the export through nBildModus, nBildBreite, nBildHoehe and the stretch
// factors of frmBMP (ExportValues.h).
#pragma once

#include "platform/ui/Forms.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace forms {

// The scanned map's width or height in millimetres, at the resolution its
// file records (the screen's when it records none).
double scannedMillimetres(bool vertical);

class dlgBMP : public ui::Form<QDialog> {
    Q_OBJECT
public:
    dlgBMP();

    QLabel* Label1 = nullptr;
    QRadioButton* optOrig = nullptr;
    QRadioButton* optStretch = nullptr;
    QRadioButton* optProp = nullptr;
    QLineEdit* txtBildbr = nullptr;
    QLabel* Label2 = nullptr;
    QScrollBar* VScroll1 = nullptr;
    QLineEdit* txtBildho = nullptr;
    QLabel* Label3 = nullptr;
    QScrollBar* VScroll2 = nullptr;
    QLabel* lblHinweis = nullptr;
    QPushButton* btnHinweis = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnBreak = nullptr;
    QLabel* Image1 = nullptr;
    // "Br" after a click into the width box, "Ho" after one into the height box.
    QString Tag;
    QString hinweisTag;  // btnHinweis.Tag: "on" or "off"

    void Form_Load() override;
    void optOrig_Click();
    void optStretch_Click();
    void optProp_Click();
    void txtBildbr_Click();
    void txtBildho_Click();
    void txtBildbr_Change();
    void txtBildho_Change();
    void VScroll1_Change();
    void VScroll2_Change();
    void btnHinweis_Click();
    void btnOK_Click();
    void btnBreak_Click();

    // Shows the dialog modally until it goes. Only "Speichern" answers: any
    // other end (Esc, the close box, the window gone) cancels (nBildModus 0).
    void showModal();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void spin(QScrollBar* bar, QLineEdit* box);
    void sizeBoxChanged(bool width);
    void fillMapSize();
    void setSizeEnabled(bool on);

    float aspect_ = 1;
    float typedWidth_ = 0;
    float typedHeight_ = 0;
    bool reentry_ = false;
    bool saved_ = false;
};

}  // namespace forms

inline ui::FormRef<forms::dlgBMP> dlgBMP;
