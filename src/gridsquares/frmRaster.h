// The grid-square wizard "Raster-  oder Planquadrate erstellen": the user
// chooses the side of a square, the area (whole map, a part, free squares)
// and its corners, previews the grid on the map window, takes it into the
// entry table and later edits its labels, font and colour. A modeless tool
// window kept on top; the map window's pointer handling hands it the
// corners picked on the map (Tag, X_Begin … Y_End, Take_Bereich).
#pragma once

#include "document/ToolWindowForm.h"
#include "platform/ui/ColourControls.h"
#include "platform/ui/Tagged.h"

#include <QRadioButton>
#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace forms {

class frmRaster : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmRaster();

    // Corner input by mouse or coordinate window: empty waits for P1, "1"
    // holds P1, "2" both from the coordinate window, "New" both from the mouse.
    QString Tag;

    // --- public variables ---------------------------------------------------
    // Ten digits: [0] "0" loaded, "1" new design, "3" a grid exists; [1]
    // area kind, [2] corner input, [3] label mode of an edited grid; [5] and
    // [8] kept by the font window.
    QString Prop = QStringLiteral("0000000000");
    // Side of a square in the scale's unit; below 1 no size (the notice
    // window's cancel sets -1 while a take-over runs).
    short Rastersize = 0;
    float RastersizePix = 0;  // side in window pixels
    // P1 (top left) and P2 (bottom right), window pixels.
    int X_Begin = 0;
    int Y_Begin = 0;
    int X_End = 0;
    int Y_End = 0;
    QString SchriftArt;
    short SchriftSize = 0;

    // Results of the preview read by the take-over.
    int nBereichBreite = 0;
    int nBereichHoehe = 0;
    short nSpalten = 0;
    short nZeilen = 0;
    bool bZuKlein = false;
    QString strMeldung;
    int nAntwort = 0;

    // --- controls -----------------------------------------------------------
    QTabWidget* TabStrip = nullptr;
    QWidget* fraSize = nullptr;
    QWidget* fraBereich = nullptr;
    QWidget* fraEckpkt = nullptr;
    QWidget* fraSchrift = nullptr;
    QWidget* fraInfo = nullptr;
    QLabel* lblSize = nullptr;
    QComboBox* cmbSize = nullptr;
    QLabel* lblBereich = nullptr;
    QRadioButton* optGesamt = nullptr;
    QRadioButton* optTeil = nullptr;
    QRadioButton* optFree = nullptr;
    QGroupBox* fraP1P2 = nullptr;
    QRadioButton* optMap = nullptr;
    QRadioButton* optMass = nullptr;
    QRadioButton* optPixel = nullptr;
    QRadioButton* optKoordinaten = nullptr;
    QLineEdit* txt1x = nullptr;
    QLineEdit* txt1y = nullptr;
    QLineEdit* txt2x = nullptr;
    QLineEdit* txt2y = nullptr;
    QLabel* lbl1x = nullptr;
    QLabel* lbl1y = nullptr;
    QLabel* lbl2x = nullptr;
    QLabel* lbl2y = nullptr;
    QPushButton* btnGetTxt = nullptr;
    QLabel* lblEckpkt = nullptr;
    QRadioButton* optNoSchrift = nullptr;
    QRadioButton* optRandSchrift = nullptr;
    QRadioButton* optPlqRandSchrift = nullptr;
    QRadioButton* optZentrSchrift = nullptr;
    // Opens the colour window; its tag "cg" while a pick recolours the grid.
    ui::Tagged<ui::ColourButton>* btnFarbe = nullptr;
    QPushButton* btnSchrift = nullptr;
    QLabel* lblBeschriftung = nullptr;
    QLabel* imgSchrift = nullptr;
    QLabel* lblInfo = nullptr;
    ui::ColourButton* btnVorschau = nullptr;
    ui::ColourButton* btnTake = nullptr;
    QPushButton* btnCancel = nullptr;
    QLabel* Image1 = nullptr;

    // The illustration numbers shown (109 … 115), for the tests.
    int imageNumber() const { return image_; }
    int patternNumber() const { return pattern_; }

    // --- life-cycle and procedures --------------------------------------------
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

    void Raster_Ini();
    void Raster_bearbeiten();
    void Delete_Raster();
    void Set_Buttons(short& mode);
    void Eckpunkt_Eingabe();
    void Take_Bereich();
    void btnVorschau_Click();
    void btnTake_Click();
    void btnCancel_Click();
    void btnFarbe_Click();
    void btnSchrift_Click();
    void btnGetTxt_Click();
    void cmbSize_Click();
    // Selects a tab the way the user does (its handler runs); index 0 … 4.
    void selectTab(int index);
    void TabStrip_Click();
    void optGesamt_Click();
    void optTeil_Click();
    void optFree_Click();
    void optMap_Click();
    void optKoordinaten_MouseDown();
    void optPixel_Click();
    void optMass_Click();
    // The four label options (mode 1 … 4).
    void labelOption_Click(int mode);
    void Set_Beschriftung(short& nArt);
    void Check_Beschriftung();

    // True while the take-over writes; an unload asked for meanwhile waits
    // until it has returned.
    bool taking() const { return taking_; }
    // Unloads the wizard now, or when the running take-over has returned.
    static void unloadWhenIdle();

private:
    void Set_Eckpunkte();
    void Show_Koordinatenfenster();
    void showImage(int number);
    void showSizeTab();
    void rebuildSizeList();
    void setHint(const QString& text);
    void backToWindowColour(ui::ColourButton* button);
    // The preview's steps after the size: false when it stopped.
    bool previewArea();
    void previewDraw(int& passes, int& prefix);
    void takeRows();

    QString RastersizeText;
    int image_ = 0;
    int pattern_ = 0;
    bool taking_ = false;
    bool bZuviele_ = false;  // the last preview counted too many squares
    bool unloadPending_ = false;
};

}  // namespace forms

inline ui::FormRef<forms::frmRaster> frmRaster;

namespace gridsquares {

// The column part of a square's label, column counted from 1: 1–52 "A"–"Z",
// "a"–"z"; each further block of 52 the same letters behind the letter of
// the block ("A" for 53–104, "B" for 105–156, …).
QString columnLabel(int column);

// The leading number of a size text, blanks skipped, reading stopped at the
// first other character; 0 without one.
double leadingNumber(const QString& text);

}  // namespace gridsquares
