// The coordinate entry dialog: a position on a calibrated map given by its
// Rechtswert and Hochwert (UTM, Gauss-Krüger) or its longitude and latitude
// in decimal degrees, typed or taken from a click on the map; shown on the
// map, and taken for the active entry or a grid-square corner. A modeless
// window on top at (1, 1), counted by frmMDI.GPSfrm() like the GPS
// window.
#pragma once

#include "platform/ui/Forms.h"

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace forms {

class frmGPSData : public ui::Form<QDialog>
{
    Q_OBJECT
public:
    frmGPSData();

    QLabel* lblZonelbl = nullptr;
    QLabel* lblZone = nullptr;
    QLabel* lblDatumlbl = nullptr;
    QLabel* lblDatum = nullptr;
    QLabel* lblRW = nullptr;
    QLineEdit* txtR = nullptr;
    QLineEdit* txtRW = nullptr;
    QLabel* lblHW = nullptr;
    QLineEdit* txtH = nullptr;
    QLineEdit* txtHW = nullptr;
    QPushButton* btnShow = nullptr;
    QPushButton* btnSetback = nullptr;
    QPushButton* btnTake = nullptr;
    QPushButton* btnBreak = nullptr;
    QCheckBox* ckMausclick = nullptr;
    QLabel* lblInfo = nullptr;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

    // Converts the fields to a map pixel; true when it lies on the map, which
    // is then marked and may be taken.
    void GridPix(bool& bOk);
    void btnShow_Click();
    void btnTake_Click();
    void btnSetback_Click();
    void btnBreak_Click();

    // The value fields' keys (runtime key codes and characters; 0 drops the key).
    void txtRW_KeyDown();
    void txtHW_KeyDown();
    void txtRW_LostFocus();
    void txtHW_LostFocus();
    void txtRW_GotFocus();
    void txtR_Change();
    void txtH_Change();

    // The fields' texts, captions and tips for the grid kind of the open map.
    void Set_Eingabefelder();
    // The info label's text; a warning on light yellow.
    void setInfo(const QString& text, bool warning);

    // The last converted position, map pixels.
    std::int16_t nPosX = 0;
    std::int16_t nPosY = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keyDown(QLineEdit* other, const QString& otherStart);
    void lostFocus(QLineEdit* field, bool latitudeField);
    void showTakeFailure(std::int32_t rechts, std::int32_t hoch, float lon, float lat);

    // A take moved an entry: "Zurücksetzen" undoes it.
    bool bMoveTaken = false;
    QString strRWStart;
    QString strHWStart;
    QString strFehlerText;
    // What GridPix read from the fields, for the status bar of a failed take.
    std::int32_t nReadRechts = 0;
    std::int32_t nReadHoch = 0;
    float sngReadLon = 0;
    float sngReadLat = 0;
};

}  // namespace forms

inline ui::FormRef<forms::frmGPSData> frmGPSData;

namespace coordinates {

// A click on the map for the coordinate entry: while the dialog is open and
// its mouse input ticked, the click (Map.XCross, Map.YCross, window pixels)
// is written into its fields as Rechtswert/Hochwert or degrees.
void Take_Klick_Koordinaten();

// A value field's text brought to its width when it is left: field 0
// Rechtswert or longitude, 1 Hochwert or latitude; grid 18, 20 or 22 (any
// other kind keeps the text). A short metric value is completed, a long one
// kept whole (zone digits, blanks between digit groups).
QString Fit_GridField(const QString& text, int field, int grid);

}  // namespace coordinates
