// "Eigenschaften": the figure properties window. It shows which construction
// parts (centre, foci, axes) the active figure has, turns the figure by an
// angle typed or picked on the map, previews the result on the map window
// and writes it with an undo point (FigureProperties.cpp, FigureParts.cpp).
#pragma once

#include "document/ToolWindowForm.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace forms {

class frmEigenschaften : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmEigenschaften();

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void setVisible(bool visible) override;

    // "Dreh" while the rotation angle is picked on the map, else empty.
    QString Tag;

    // --- geometry (map pixels unless said otherwise) -----------------------
    // Reads the figure's box, centre and half axes from the current row.
    void GetAbmessungen();
    // Takes the map window's current drawing position as the pressed point
    // of the angle picking: the angle from the centre, the guide line.
    void GetWinkel();
    // Starts the angle picking: the guide circle around the figure.
    void Start_Winkelwahl();
    // Evaluates txtWinkel into dWinkel, dSinW, dCosW. False when the user
    // cancelled the error message.
    bool Calc_Drehwinkel();
    // The rotated outline of a rectangle or an ellipse about the centre,
    // drawn on the map window; recorded into entries::arrPunkte (map pixels)
    // while frmMDI.PolyDraw is 2, else only counted in entries::nPunkte.
    void Draw_RechteckGedreht(float cx, float cy, float a, float b);
    void Draw_EllipseGedreht(float cx, float cy, float a, float b);

    // --- construction parts ------------------------------------------------
    // Applies the window: a rotated figure becomes an area, the ticked parts
    // are written, and when rows were added the figure's rows move on top.
    void DrawFigNeu();
    // Moves the rows that name the figure sFigId to the end of the table in
    // one transaction and writes the count into the figure's own row.
    void AddRowsX(QString& sFigId);
    // Deletes the long ("La") or short ("Qa") axis row after a question.
    bool Delete_FigurTeil(const QString& sCode);
    bool Draw_Querachse();
    bool Draw_Laengsachse();
    bool Draw_Brennpunkte();

    // --- handlers ------------------------------------------------------------
    void cmdPreview_Click();
    void cmdApply_Click();
    void cmdBack_Click();
    // A check box's click, by the user or by a value set from code.
    void checkClicked(QCheckBox* box);
    // Sets a check box's value (0, 1, 2) as code did: a change runs its
    // click handler.
    void setValue(QCheckBox* box, int value);
    static int value(const QCheckBox* box);
    // Whether cmdPreview shows the light red of "preview needed".
    bool previewMarked() const { return previewMarked_; }

    // --- fields ------------------------------------------------------------
    QString strFigBookmark;
    QString strFigId;
    int nFigTyp = 0;
    int nTeile = 0;
    int nHatMitte = 0, nHatFokus = 0, nHatLaengsachse = 0, nHatQuerachse = 0;
    float dFigX = 0, dFigY = 0, dFigBreite = 0, dFigHoehe = 0;
    float dDrehRadius = 0, dHalbA = 0, dHalbB = 0, dMitteX = 0, dMitteY = 0;
    float dWinkel = 0, dSinW = 0, dCosW = 0;
    float dKlickX = 0, dKlickY = 0;
    float dPunktX = 0, dPunktY = 0, dDrehX = 0, dDrehY = 0, dLetztX = 0, dLetztY = 0;
    int nUmrissPunkt = 0;
    QString strTeilText;
    float dFokusX = 0, dFokusY = 0, dFokusAbstand = 0;

    // --- controls ------------------------------------------------------------
    QGroupBox* Frame2 = nullptr;
    QPushButton* cmdFarbe = nullptr;
    QPushButton* cmdMuster = nullptr;
    QPushButton* cmdChangeFigur = nullptr;
    QPushButton* cmdBack = nullptr;
    QPushButton* cmdHelp = nullptr;
    QGroupBox* Frame1 = nullptr;
    QCheckBox* ckMittelpunkt = nullptr;
    QCheckBox* ckFokus = nullptr;
    QCheckBox* ckText = nullptr;
    QGroupBox* fraAchsen = nullptr;
    QCheckBox* ckLaengsachse = nullptr;
    QCheckBox* ckQuerachse = nullptr;
    QCheckBox* ckAchsenText = nullptr;
    QPushButton* cmdPreview = nullptr;
    QPushButton* cmdApply = nullptr;
    QGroupBox* fraWinkel = nullptr;
    QLabel* lblWinkel = nullptr;
    QLineEdit* txtWinkel = nullptr;
    QLabel* lblInfo = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Draw_Drehkreis();
    void Dreh_Punkt();
    void Start_Umriss();
    void Next_Umriss();
    void markPreview();
    void setPreviewColour(bool marked);
    void axisClicked(QCheckBox* box, int& existed, const QString& code);
    void axisLabelClicked();
    bool convertToArea(const QString& figId, const QString& figEintrag, const QVariantList& colours, int fill,
                       bool& added);
    bool writePart(const QString& figId, const QString& label, bool axis, float x1, float y1, float x2, float y2);
    void computeAxis(bool major);

    bool previewMarked_ = false;
    bool refused_ = false;  // not a figure: the window closes as it opens
    bool placed_ = false;   // framed and put at (1, 1) after its first showing
};

}  // namespace forms

inline ui::FormRef<forms::frmEigenschaften> frmEigenschaften;

namespace entries {

// The rotation angle the figure window shows for a press at (dx, dy) window
// pixels from the figure's centre: 90 minus the bearing, -90 up to below 270.
double figureAngleOf(int dx, int dy);

// The figure ID of a figure row's ID: the text before the first "<".
QString figureIdOf(const QString& id);

// The base kind of a figure Typ (marks and sign taken off), 0 for no figure.
int figureBaseType(int typ);

namespace detail {
// A map pixel as a window pixel of the map window, not rounded.
double wx(double mapX);
double wy(double mapY);
// Called after the rows of a figure were deleted and before they are
// written again; tests make the move fail there.
extern void (*figureRowsHook)();
}  // namespace detail

}  // namespace entries
