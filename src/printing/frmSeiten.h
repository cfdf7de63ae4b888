// The print preview "Druckvorschau": the map's printed pages side by side,
// the ways of changing the layout (page count, printed size, factor and its
// digits, the resize handle, font factor, printer, margins) and the
// take-over of the settings with a summary. The drawing itself is
// Druck_Vorschau's (PrintPreview.h); the window keeps what it draws in a
// surface of its own, measured in millimetres.
#pragma once

#include "platform/gdi/Surface.h"
#include "platform/ui/Forms.h"

#include <QWidget>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace common {
class PictureBox;
}

namespace forms {

class frmSeiten : public ui::Form<QWidget> {
    Q_OBJECT
public:
    frmSeiten();
    ~frmSeiten() override;

    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

    // The page surface while the pages are drawn ("PageView"), afterwards
    // the resize handle at the printed map's bottom-right corner.
    common::PictureBox* Picture1 = nullptr;
    QLabel* Label = nullptr;
    QLineEdit* txtFaktor = nullptr;
    QLabel* lblFaktor = nullptr;
    QLineEdit* txtHoehe = nullptr;
    QLabel* lblHoehe = nullptr;
    QLineEdit* txtBreite = nullptr;
    QLabel* lblBreite = nullptr;
    std::array<QScrollBar*, 4> btnSpin{};
    QLabel* lblklein = nullptr;
    QLabel* lblgross = nullptr;
    QLabel* lblMass = nullptr;
    QLabel* Label2 = nullptr;
    QString Label2Tag;  // "Pass" or "NoP"
    QComboBox* cmbPages = nullptr;
    QPushButton* btnShow = nullptr;
    QPushButton* Ok_Butt = nullptr;
    QPushButton* btnDruck = nullptr;
    QPushButton* btnDF = nullptr;
    QPushButton* btnRAND = nullptr;
    QPushButton* btnFtSize = nullptr;
    QLabel* lblFtSizeFak = nullptr;
    QLineEdit* txtFtSize = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* btnClose = nullptr;
    QLabel* lblDrucker = nullptr;

    // The window's own drawing (the pages), in millimetres.
    gdi::Surface& sheet() { return sheet_; }

    // Stop request for a preview being drawn.
    bool Halt = false;
    // The preview must be drawn again before the settings are taken over.
    bool Repaint = false;
    // Settings changed and not yet taken over.
    bool Dirty = false;
    // The outdated pages are ruled over.
    bool Lined = false;
    // "No" the program writes into the boxes, "Ok" edits apply at once,
    // "Fak" edits of the factor wait for the next mouse move, "Del" the
    // opening command closes the window.
    QString Tag;

    void Ok_Butt_Click();
    void Set_Anzeige(bool pagesChosen);
    void Linieren();
    void Calc_Pages();
    // Selects the page list's entry of the map's page count (Map.Seitenzahl);
    // without one the list is left as it is. Callers set the tag "No".
    void showPageCount();
    // The heading beside the page list with the count in force, unless
    // fitting pages was chosen.
    void showPageCountHeading();
    // The font-factor box shows the factor in force (above 0).
    void showFontFactor();
    void Set_btnShow(bool outdated);
    bool btnShowOutdated() const { return outdated_; }

    void btnShow_Click();
    void btnDF_Click();
    void btnRAND_Click();
    void btnFtSize_Click();
    void cmbPages_Click(int index);
    void btnSpin_Change(int index);
    void txtFaktor_Change();
    void txtHoehe_Change();
    void txtBreite_Change();

    // The handle drag in window millimetres: start, a position, the drop.
    void dragStart();
    void dragOver(double x, double y);
    void dragDrop();

    // Millimetres of the window and pixels of the screen.
    double mmToPx(double mm) const;
    double pxToMm(double px) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setFactorText(const QString& text);
    void afterSizeChange();

    gdi::Surface sheet_;
    bool outdated_ = false;
    bool dragging_ = false;
    double dragFactor_ = 1;
    double dragRatio_ = 1;
    double dragX_ = 0;
    double dragY_ = 0;
    // The guide lines lnHoch and lnBreit: shown, and their common end.
    bool guides_ = false;
    double guideX_ = 0;
    double guideY_ = 0;
};

}  // namespace forms

inline ui::FormRef<forms::frmSeiten> frmSeiten;
