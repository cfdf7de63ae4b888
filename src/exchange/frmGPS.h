// The GPS window "Karteneinträge importieren": starts the GPS transfer
// programs, reads a waypoint or track file into its list (every point with
// its flag: on the map, outside it, in another zone, or on top of an
// existing entry), sums the list up and hands the importable points to the
// import (GpsImport.cpp) through the options window frmWpImport. The
// readers live in GpsWaypoints.cpp and GpsTracks.cpp; they share the state
// below. On top of the main window, asked for by frmMDI.GPSfrm().
#pragma once

#include "platform/ui/Forms.h"

#include <QDialog>
#include <QHash>
#include <QString>

#include <cstdint>
#include <vector>

class QAction;
class QGroupBox;
class QLabel;
class QListView;
class QMenu;
class QPushButton;

namespace exchange {
class GpsListModel;
struct GpsRow;

// An existing entry with a name and a position, for the conflict test.
struct OldObjectRecord {
    QString Name;  // at most 30 characters, without trailing blanks
    std::int16_t X = 0;
    std::int16_t Y = 0;
};

// The file chosen last for a GPS, overlay or CSV import.
extern QString strImportFile;
}  // namespace exchange

namespace forms {

class frmGPS : public ui::Form<QDialog> {
    Q_OBJECT
    // F1's help page follows what the window shows (an overlay import, a
    // reader's failure).
    Q_PROPERTY(int HelpContextID MEMBER HelpContextID)
public:
    frmGPS();
    ~frmGPS() override;

    // --- controls ---
    QListView* Text1 = nullptr;
    exchange::GpsListModel* list = nullptr;
    QPushButton* cmdWeiter = nullptr;
    QGroupBox* Frame1 = nullptr;  // conflicts with existing entries
    QGroupBox* Frame2 = nullptr;  // "Dateikopf"
    QGroupBox* Frame3 = nullptr;  // points outside the map
    QLabel* lblHeader = nullptr;
    QLabel* lblInfo = nullptr;
    QLabel* lblInfo2 = nullptr;
    QWidget* heads = nullptr;  // holds the column heads over the list
    QLabel *lblID = nullptr, *lblZone = nullptr, *lblEintrag = nullptr, *lblRechtswert = nullptr,
           *lblHochwert = nullptr, *lblKommentar = nullptr;
    QLabel *lbl_xPix = nullptr, *lbl_yPix = nullptr;  // pixel columns of the overlay list
    QLabel *lblPosExist = nullptr, *lblSamePos = nullptr, *lblNamePosExist = nullptr, *lblsameNamePos = nullptr,
           *lblNameExist = nullptr, *lblSameName = nullptr;
    QLabel *lblzulinks = nullptr, *lblsmblinks = nullptr, *lblzurechts = nullptr, *lblsmbrechts = nullptr,
           *lblzuoben = nullptr, *lblsmboben = nullptr, *lblzuunten = nullptr, *lblsmbunten = nullptr;
    QLabel *lblObjOk = nullptr, *lblsmbOk = nullptr;
    // --- menus ---
    QAction *mnuGPS = nullptr, *mnuLoadWp = nullptr, *mnuWpImport = nullptr, *mnuExportWp = nullptr,
            *mnuSaveWp = nullptr, *mnuLoadTrack = nullptr, *mnuTrackImport = nullptr, *mnuRouten = nullptr,
            *mnuGPShelp = nullptr;
    QMenu *mnuWaypoints = nullptr, *mnuTracks = nullptr;

    int HelpContextID = 65;  // the help page F1 opens; a reader's failure names its own

    // --- state shared by the readers, the summary and the import ---
    QString strLine;
    QString strHeader;
    QString strGpsMeldung;
    QString strListKey;  // character 252 + "W" (waypoints) or "T" (tracks)
    QString strWpZone;
    std::int16_t nWpZone = 0;
    QString strRechts, strHoch;
    std::int32_t lRechtswert = 0, lHochwert = 0;
    std::int16_t nPixX = 0, nPixY = 0;
    std::int16_t nPixStatus = 0;
    QString strDatum;
    QString strKoordFormat;  // "DDD", "DMS" or "UTM"
    bool bDezimalGrad = false;
    bool bDatumOk = false;
    bool bKoordOk = false;
    bool bPCX5 = false;
    QString strID;
    // Column table: first and end column (from 1) of each field of a point line.
    int nColID1 = 0, nColID2 = 0, nColZone1 = 0, nColZone2 = 0, nColX1 = 0, nColX2 = 0, nColY1 = 0, nColY2 = 0;
    int nColDat1 = 0, nColKomm = 0;
    // Columns of the overlay list's pixel fields (0 in the GPS lists).
    int nColPixX = 0, nColPixY = 0;
    double sngColWidth = 0;  // one list character, twips
    int nMarkStart = 0, nMarkLen = 0;
    unsigned char strSymbol = 0;
    // Counters, all 0 at the start of each reading.
    std::int16_t nOk = 0, nWpListed = 0, nProblem = 0, nLinks = 0, nRechts = 0, nOben = 0, nUnten = 0,
                 nSameName = 0, nSamePos = 0, nSameNamePos = 0;
    // Existing entries (element 0 stays empty) and their count.
    std::vector<exchange::OldObjectRecord> arrOldObjects;
    std::int16_t nOldObjects = 0;

    // --- procedures ---
    void Form_Load() override;
    // Grows the window to the height its contents need at its width.
    void fitHeight();
    void Form_Unload(int& Cancel) override;
    void cmdWeiter_Click();
    void mnuGPS_Click();
    void mnuGPShelp_Click();
    void mnuLoadWp_Click();
    void mnuLoadTrack_Click();
    void mnuWpImport_Click();

    // Completes a degrees-minutes-seconds text in place; 1, or -1 on failure.
    static std::int16_t Check_GMS_Format(QString& text);
    // The x and y text to a map pixel; status 1, 800, 802, 804, 806 or -1.
    std::int16_t Get_Pixel(QString& x, QString& y, std::int16_t& px, std::int16_t& py);
    void Import();
    // Reads the overlay strImportFile into texts, lines, areas and figures
    // and lists the texts and figures (OverlayFiles.cpp).
    void Import_OVL();
    void Old_Objects();
    // One position against the map's size: counted, marked, listed.
    void Check_Pix(std::int16_t x, std::int16_t y, const QString& Zeile);
    void Zusammenfassung();
    void Read_Wegpunkte();
    void Read_Track();

    // The flag a position gets from the existing entries: 252 none,
    // else the waypoint ("E", "G", 76) or track (75, 254, 76) flag.
    unsigned char conflictFlag(const QString& name, std::int16_t x, std::int16_t y, bool track);
    // Indexes arrOldObjects for conflictFlag (Old_Objects does it after collecting).
    void buildConflictIndex();

private:
    void loadFile(bool track);
    void resetCounters();
    // The info lines as the window shows them before any reading.
    void clearInfo();
    // A file in the GPS exchange format (XML) is named and refused with the
    // formats the readers take; true when it was.
    bool refusedAsGpx(const QStringList& lines, bool track);
    // Positions outside the map (or another zone): the summary's "außerhalb".
    int outsideCount() const { return nLinks + nRechts + nOben + nUnten; }
    void prepareReading();
    // The column table emptied, so a reading that sets no layout shows no heads.
    void clearColumns();
    // Lays the column heads out over the list: each head over its field,
    // wide enough for its text and its values, clear of its neighbours.
    void placeHeads();
    void setSummaryVisible(bool visible);
    // Shared steps of both readers.
    void addHeader(const QString& line);
    void cutPointFields(exchange::GpsRow& row, bool zone);
    void markRow(exchange::GpsRow& row, unsigned char flag, int firstColumn, int endColumn);
    bool listedAsCutOff(exchange::GpsRow& row);
    bool listedAsOtherZone(exchange::GpsRow& row);
    void flagByStatus(exchange::GpsRow& row, bool track);

    // A geographic track's values stand where the blanks put them: its
    // heads follow the values, not the column table.
    bool headsFollowValues_ = false;
    // Cells of 5 pixels over arrOldObjects; names to their first index.
    QHash<std::int64_t, std::vector<int>> cells_;
    QHash<QString, int> firstName_;
};

}  // namespace forms

inline ui::FormRef<forms::frmGPS> frmGPS;
