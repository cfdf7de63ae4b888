// The calibration dialog: the modeless window, on top of the others, that
// leads the user through a calibration of the open map (choose the system,
// set the reference points, look at the preview, set the options, save).
//
// Its pages lie in one stack: the page "in view" is the stack's current
// one, and "moved out of view" is the empty page. Each page has a shown
// test, which other windows ask instead of reading a left edge.
//
// Controls keep the short state words (their Tag) that the dialog and the
// map window share; a click handler that finds "No" in its control's word
// returns at once, since the program itself is selecting that control.
// Selecting an option, a tab or a list entry by code runs its handler at
// once, before the next statement (Qt's signals are synchronous); an
// option's handler runs only when it turns from cleared to selected.
#pragma once

#include "common/MetricValue.h"
#include "common/PictureBox.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/ColourControls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Tagged.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace tiklon::forms {

using PictureBox = common::PictureBox;

// The guidance line: its background colour and its second display setting
// (0 normal, 1 the error look of the corner check: a dark red frame, seen
// on the light red of an error too).
class InfoLabel : public ui::Tagged<QLabel> {
    Q_OBJECT
public:
    explicit InfoLabel(QWidget* parent);
    gdi::VbColor BackColor() const { return back_; }
    void setBackColor(gdi::VbColor colour);
    int Appearance() const { return appearance_; }
    void setAppearance(int appearance);
    // The text exactly as set; on screen a carriage return breaks the line.
    void setText(const QString& text);
    QString text() const { return text_; }

private:
    void restyle();
    QString text_;
    gdi::VbColor back_ = 0x800000;  // navy, as designed
    int appearance_ = 0;
};

class frmGrid : public ui::Form<QDialog> {
    Q_OBJECT
public:
    frmGrid();

    // --- public variables ---------------------------------------------------------
    QString txtGeo;
    QString OW_Sign;
    QString NS_Sign;
    std::int16_t Breite = 0;  // grid line width, pixels
    std::int16_t Farb = 0;  // palette index of the grid lines
    std::int16_t Stil = 0;  // line style of the grid lines
    std::int16_t nRfpt = 0;  // points of the geographic scheme

    // The dialog's state word: "Off", "On", "No", "dirty", "Ja", "Nein" or empty.
    QString Tag;

    // --- controls -----------------------------------------------------------------
    QTabBar* tbsOptions = nullptr;  // tabs 0 "KS", 1 "REF", 2 "OPT"
    QStackedWidget* pages = nullptr;
    QWidget* noPage = nullptr;  // in view while every page is hidden

    // The coordinate-system page.
    QGroupBox* fraGridTyp = nullptr;
    ui::Tagged<QRadioButton>* optUTM = nullptr;
    ui::Tagged<QRadioButton>* optGK = nullptr;
    ui::Tagged<QRadioButton>* optGeogr = nullptr;
    QButtonGroup* systemGroup = nullptr;
    QLabel* lblnZonen = nullptr;
    QLineEdit* txtnZonen = nullptr;

    // The pages 1 (options), 2 (geographic points), 3 (metric corners); index 0 unused.
    std::array<QWidget*, 4> picOptions{};

    // Options page.
    QGroupBox* fraLine = nullptr;
    ui::ColourButton* cmdStil = nullptr;
    ui::ColourButton* cmdFarbe = nullptr;
    ui::ColourButton* cmdLineBreite = nullptr;
    QLabel* imgStil = nullptr;
    QLabel* imgBreite = nullptr;
    QLabel* imgFarb = nullptr;
    QGroupBox* fraGrid = nullptr;
    QComboBox* cmbBeschrift = nullptr;
    QPushButton* cmdSchrift = nullptr;
    QCheckBox* chkOnOff = nullptr;
    QGroupBox* fraGridWeite = nullptr;
    ui::Tagged<QComboBox>* cmbGridSize = nullptr;

    // Geographic points page.
    QGroupBox* fraGeogr = nullptr;
    QCheckBox* chkGerade = nullptr;
    QPushButton* cmdnRfpt = nullptr;
    QGroupBox* fraGeoTxt = nullptr;
    QCheckBox* chkScroll = nullptr;
    QLineEdit* txtGeoBr = nullptr;
    QLineEdit* txtGeoLg = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lblGeoLg = nullptr;
    QComboBox* cmbGeoNS = nullptr;
    QComboBox* cmbGeoWO = nullptr;
    QLineEdit* txt_Geo_X_Pix = nullptr;
    QLineEdit* txt_Geo_Y_Pix = nullptr;
    QLabel* lbl_Geo_MapPos = nullptr;
    QLabel* lbl_Geo_X_Pixel = nullptr;
    ui::Tagged<QGroupBox>* fraGeoEingabe = nullptr;
    ui::Tagged<QRadioButton>* optGeoDEC = nullptr;
    ui::Tagged<QRadioButton>* optGeoGMS = nullptr;
    PictureBox* picGeo = nullptr;
    // The page's bottom strip, where a wrong key in a degree box is reported.
    QLabel* lblKeyMessage = nullptr;
    ui::Tagged<QLabel>* lblTikLonPkt = nullptr;  // frame shown: the selected state
    ui::Tagged<QComboBox>* cmbGeoDatum = nullptr;
    QLabel* Label8 = nullptr;
    ui::Tagged<QGroupBox>* fraGeoPoints = nullptr;
    QCheckBox* chkVerzerr = nullptr;
    ui::ColourButton* cmdGeoTest = nullptr;  // "Testen": the check log
    QRadioButton* optGeo4Pt = nullptr;
    QRadioButton* optGeo9Pt = nullptr;
    QRadioButton* optGeoAxe = nullptr;

    // Metric corners page.
    QGroupBox* fraUTM = nullptr;
    QLineEdit* txtZone = nullptr;
    QLabel* lblMeridian = nullptr;
    QLabel* lblMittelMeridian = nullptr;
    QLabel* lblZone = nullptr;
    QComboBox* cmbDatum = nullptr;
    QLabel* lblDatum = nullptr;
    std::array<QRadioButton*, 4> optRefpt{};
    QButtonGroup* cornerGroup = nullptr;
    std::array<QLineEdit*, 4> txtX{};  // Rechtswert
    std::array<QLineEdit*, 4> txtY{};  // Hochwert
    std::array<QLineEdit*, 4> txtPix_X{};
    std::array<QLineEdit*, 4> txtPix_Y{};
    PictureBox* picKarte = nullptr;
    QLabel* lblUTM = nullptr;
    QLabel* lblEckpunkte = nullptr;
    QLabel* lblRechts = nullptr;
    QLabel* lblHoch = nullptr;
    QLabel* lblPixelX = nullptr;
    QLabel* lblPix_X = nullptr;
    QLabel* lblPix_Y = nullptr;

    // Below the pages.
    InfoLabel* lblInfo = nullptr;
    ui::ColourButton* cmdOK = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdCancel = nullptr;
    ui::ColourButton* cmdApply = nullptr;

    // --- pages --------------------------------------------------------------------
    // Whether a page (fraGridTyp or picOptions(i)) is in view.
    bool pageShown(const QWidget* page) const;
    void showPage(QWidget* page);
    // Whether tab 1 carries its highlight (a reference tab clicked without a system).
    bool tab1Highlighted() const { return tab1Highlighted_; }
    // Selects a tab by code (0 to 2) and runs the tab click, as a click does.
    void selectTab(int index);
    // Selects an option by code with its Tag set to "No", so its click does nothing.
    static void selectQuietly(ui::Tagged<QRadioButton>* option);
    // Clears the three system options without running anything.
    void clearSystemOptions();
    // The buttons below the system page: "Abbrechen", and "Weiter>>" off
    // until a system is chosen.
    void systemChoiceButtons();
    // Clears one option (the others stay) without running anything.
    void clearOption(QRadioButton* option);
    // The map window's grid kind; 0 while no map window is loaded.
    static int mapGrid();
    static void setMapGrid(int kind);
    // The option of a grid kind (18, 20, 22); nullptr for any other.
    ui::Tagged<QRadioButton>* optionOf(int kind) const;
    // The buttons' normal colour: that of the frame fraGrid.
    gdi::VbColor normalButtonColour() const;

    // --- life cycle -----------------------------------------------------------------
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int KeyCode, int Shift);

    // --- the steps --------------------------------------------------------------------
    void cmdApply_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();
    void tbsOptions_Click();
    void fraGridTyp_MouseMove();
    void fraGridWeite_MouseMove();

    // --- the coordinate system ------------------------------------------------------------
    void optUTM_Click();
    void optGK_Click();
    void optGeogr_Click();
    void optUTM_MouseMove();
    void optGK_MouseMove();
    void optGeogr_MouseMove();
    void Quest_New_CalFile(std::int16_t nNewKind);
    void cmbDatum_Change();
    void cmbDatum_Click();
    void cmbGeoDatum_Change();
    void cmbGeoDatum_Click();
    // The zone text changed: strZone, nZoneIndex and the central meridian's
    // label follow it.
    void txtZone_Change();

    // --- pages and pictures -------------------------------------------------------------
    void ResetpicOptions();
    void Switch_Opt(bool bGeo);
    void Show_nZonen(bool bShow);
    void picGeo_MouseMove(int x, int y);
    void picGeo_Click();
    void Fill_picKarte(int nEck);

    // --- the corner rows ----------------------------------------------------------------
    // The corner code of the four rows; a faulty row is marked and gives -1.
    std::int16_t Check_Eingabe();
    // The numeric value of a corner box: its leading number, rounded.
    static std::int32_t boxValue(const QLineEdit* box);
    // The same number without the 32-bit range (boxValue raises 6 beyond
    // it): what only judges a box's text never fails on a long number.
    static double boxNumber(const QLineEdit* box);
    // A box's background as one of the standard colours' values.
    static gdi::VbColor boxColour(const QLineEdit* box);
    static void setBoxColour(QLineEdit* box, gdi::VbColor colour);
    std::int16_t nEckpunkte = 0;  // the corner code of the last check
    // The corners as the last scale check read them: map pixels, Rechtswert, Hochwert.
    std::array<std::int32_t, 4> arrEckPixX{};
    std::array<std::int32_t, 4> arrEckPixY{};
    std::array<std::int32_t, 4> arrEckRW{};
    std::array<std::int32_t, 4> arrEckHW{};
    // The order and scale check of the corners of a code (12, 34, 1234);
    // false when the caller is to stop (a fault shown or a warning answered No).
    bool Pruef_Werte(const std::int16_t& code);
    // Marks the placed corners; with bBerechnen also fits the grid to the
    // first pair of them and draws it on the map; fewer than two placed
    // corners are reported unless fewCornersMessage is false (the redraw).
    void Draw_Lines(bool bBerechnen, bool fewCornersMessage = true);
    // The spacing a text such as "500 m" or "2 km" sets; other texts keep the proposal.
    static std::int32_t gridSizeFromText(const QString& text, std::int32_t proposal);
    // A spacing in metres as the spacing box shows it: " 500m", " 2.5km".
    static QString gridSizeText(std::int32_t width);

    // --- lists --------------------------------------------------------------------------
    // The datum names 0 to 6 ("CH-1903" … "WGS-84", then empty); other
    // indexes give the empty text.
    static QString Kartendatum(int i);
    // The geographic spacings: the divisions of the larger extent of P1-P3
    // and P1-P7 in decimal degrees or in degrees, minutes and seconds,
    // then the spacing in effect. Points without degrees, and a metric
    // grid, leave the list as it is.
    void List_Gitter_Abstand();

    // --- the options page -------------------------------------------------------------
    // The label choice: nLabel, then the grid redrawn (metric) or the
    // graticule rebuilt and redrawn (geographic, with a spacing).
    void cmbBeschrift_Click();
    // A spacing chosen or typed: a graticule's interval (dDiv, strGeoText3)
    // rebuilt, or "Keine Teilung"; the same interval again changes nothing.
    // Then the map redrawn and the calibration marked changed.
    void cmbGridSize_Click();
    // The style windows for the grid: colour (only "Linienfarbe"), line
    // width, line style (only while cmdStil is enabled, with hint 636) and
    // the label font; the pictures beside the buttons do the same.
    void cmdFarbe_Click();
    void cmdLineBreite_Click();
    void cmdStil_Click();
    void cmdSchrift_Click();
    void imgFarb_Click();
    void imgBreite_Click();
    void imgStil_Click();

    // --- choosing and typing corners ---------------------------------------------------------
    // Corner Index chosen: its boxes enabled, a preview of the corners so
    // far, the instruction, the map scrolled to the corner, the cross-hair.
    void optRefpt_Click(int Index);
    // Widens the geographic entry frame over the schematic or puts it back.
    void cmdnRfpt_Click();
    // "Testen": every distance check of every line into a fresh check log,
    // then the offer to show it.
    void cmdGeoTest_Click();
    // The texts of reference point n from its degrees in the chosen form
    // (decimal with a comma), its map label and the label's place; the
    // point becomes defined. NS_Sign and OW_Sign follow its hemispheres.
    void Set_Geotext(std::int16_t n);
    // Whether the entry frame is widened over the schematic.
    bool entryWidened() const;
    // The map click just stored in Map.XCross/YCross (window) and
    // Map.ShapeX/ShapeY (map pixels) goes into the selected corner row.
    void Set_Text();
    // A corner row changed by the user: the calibration is unsaved, so
    // closing asks "Grid sichern?".
    static void cornerEdited();
    // Overwrite typing in a coordinate box: the character right of the
    // caret is typed over, at the end the key is appended; true when the box
    // is not to handle the key itself.
    static bool coordinateKeyPress(QLineEdit* box, QChar typed);
    // Leaving a coordinate box: a shorter number filled with zeros to
    // `limit` digits, then read through the one reading (a Rechtswert in
    // `form`, a Hochwert without one) and shown as its digits when taken; a
    // refused text stays whole for the corner check to refuse.
    static void coordinateLostFocus(QLineEdit* box, int limit, const metric::MapForm* form);
    // The form corner i's Rechtswert is given in: UTM without the zone,
    // Gauss-Krueger with the zone digit in front unless the other corners
    // hold six digits (an older file).
    metric::MapForm cornerForm(std::size_t i) const;
    // Corner i's Rechtswert through the one reading in that form (the box's
    // number when refused: the corner check names why).
    std::int32_t cornerEasting(std::size_t i) const;
    // The places of a Rechtswert box: 6 (UTM) or 7 (Gauss-Krueger, with the
    // zone digit in front).
    int eastingLength() const;
    // The guidance on how many digits the corner boxes take, by the system.
    QString valueLengthHint() const;
    // Why the Rechtswert or Hochwert of corner i cannot be taken: more
    // digits than its system has, or (Gauss-Krueger) a zone digit other than
    // the zone box's, or six digits beside corners with a zone digit.
    // Empty when the values can be taken.
    // A corner position no pixel of the map can have: beyond 32 bits, or
    // with `onMap` before the map's edge or beyond its size (a typed value;
    // a file's corners are taken as written). Empty when it can.
    QString cornerPositionRefusal(std::size_t i, bool onMap) const;
    QString cornerValueRefusal(std::size_t i) const;
    void txtX_LostFocus(int Index);
    void txtY_LostFocus(int Index);
    // Leaving the zone box of a map over several zones offers the next zone.
    void txtZone_LostFocus();
    void txtnZonen_Change();
    // Empties the four corner rows and redraws the map.
    void Reset_UTM();

    // --- geographic degree entry (GeoEntry.cpp) -------------------------------------------
    // The masked overwrite typing of a degree box: KeyCode is the key's
    // code of the original (48-57 digits, 187/189 plus and minus of the
    // main keyboard, 8, 27, 37-40, 46; anything else a wrong key, whose
    // character `keyText` is shown); it becomes 0 unless Esc.
    void GeoTxtEingabe(int& KeyCode, QLineEdit* box, const QString& keyText = {});
    // The change check of a degree box: the limit message and the box's
    // state word "BAD" for a value past 90 (latitude) or 180 (longitude).
    void txtGeoLg_Change();
    void txtGeoBr_Change();
    // A pixel box changed: the hint to choose "OK" and "OK" itself while
    // the position can be taken, else what is missing and "OK" off.
    void txt_Geo_Pix_Change();
    // The geographic point being edited (the number in fraGeoPoints' word), 0 for none.
    int currentGeoPoint() const;
    // Why the pixel boxes' position cannot be taken for the current point
    // (none chosen, not whole pixels inside the map); empty when it can.
    QString typedPositionRefusal() const;
    // A pixel box's text as a whole 32-bit number; none for any other text.
    static std::optional<qint32> wholePixel(const QLineEdit* box);
    // The wrong-key message shown in the page's bottom strip; "" when none.
    QString keyMessage() const;
    // Reads a degree box's text whole: a value is shown in the layout of the
    // current degree form (the hemisphere lists follow a typed sign, a text
    // without one takes theirs); a refused text stays as typed and the
    // refusal is returned (empty when read).
    QString settleDegreeBox(QLineEdit* box);
    // The degree boxes' state words ("BAD" after a refused change).
    QString txtGeoLgTag;
    QString txtGeoBrTag;
    // The empty degree templates of the chosen form; every point's empty
    // texts get them. Texts already there stay, whatever their form.
    void Set_Geo_TextFelder();
    // Gives the degree texts the signs of the chosen hemispheres.
    void Check_Richtung();
    // Called after a point was placed; checks nothing (the placeholder the
    // map window calls).
    void Pruef_Geo_Textfelder();

    // --- geographic points (GeoPoints.cpp) -----------------------------------------------
    // The geographic page set up and the schematic of the chosen point
    // scheme drawn: defined points blue, missing ones red; nRfpt set.
    void Draw_picGeo();
    // The status-bar hints while reference points are placed.
    void Info();
    // Selects the point the label names, or releases the selection.
    void lblTikLonPkt_Click();
    // The point label on the schematic at point n (1 to 9), captioned with
    // its name ("P" and n before the schematic was drawn).
    void Show_RefPkt(int n);
    // Asks whether the point just placed on the map is taken; "Ja" takes it
    // (mnuRfpTake), anything else discards the placement.
    void Quest_Take_Rfpt();
    // Takes the point named in the map's coordinate box: its degrees and
    // pixel, the latitude along its row and the longitude down its column,
    // the lines refitted, the schematic and the buttons updated.
    void Geo_Rfpt_Take();
    // The point options: straight lines, the scheme, the hemispheres and
    // the degree form (which converts every degree text).
    void chkGerade_Click();
    // The axis scheme on a straight graticule: the seven other points from
    // P2 and P8 (or P4 and P6), kept inside the map; the box ends grey.
    void Ergaenz_Eck_Points();
    // The axis scheme on straight or concentric parallels: once the five
    // axis points pass the distance checks, the four corners along the
    // parallels; P4 is offered a corrected position when it lies off.
    void Ergaenz_Curved_Eck_Points();
    void optGeo4Pt_Click();
    void optGeo9Pt_Click();
    void optGeoAxe_Click();
    void cmbGeoNS_Click();
    void cmbGeoWO_Click();
    void optGeoDEC_Click();
    void optGeoGMS_Click();
    // The degree-form option that matches nGeoFormat, selected without
    // converting anything.
    void showGeoFormat();

    // The metric save: checks the corners, fits the grid and writes the
    // metric calibration file; a failure shows one message and changes nothing.
    void saveMetric();
    // The geographic save: the lines refitted, then after Yes the file.
    void saveGeographic();
    // The OK button: "Sichern" saves the chosen kind; "Ok" completes the
    // graticule on the "Optionen" tab, takes the current geographic point,
    // or saves a metric calibration.
    void cmdOK_Click();

    std::int32_t nAntwort = 0;
    QString strMeldung;
    gdi::VbColor nFeldFarbe = 0xFFFFFF;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Keys and focus of the coordinate and zone boxes; true when consumed.
    bool cornerBoxEvent(QObject* watched, QEvent* event);
    // Keys of the two degree boxes, through GeoTxtEingabe; true when consumed.
    bool geoBoxEvent(QObject* watched, QEvent* event);
    void showDegreesInBox(const QString& word);
    void reject() override;

private:
    void buildSystemPage();
    void buildOptionsPage();
    void buildGeoPage();
    void buildMetricPage();
    // The scale comparisons of all four corners; false on a warning answered No.
    bool fourPointCheck();
    void connectHandlers();
    void setTab1Highlight(bool on);
    void showSystemHint(const QString& key, int text);
    // Shows the metric datum box; an empty one gets the kind's usual datum.
    void showDatum(const QString& fallback);
    // The datum becomes the one the shown system's page shows: switching the
    // system never carries another page's datum into the file.
    void takeShownDatum(const QComboBox* box);
    void commonMetricSteps();
    bool tab1Highlighted_ = false;
};

}  // namespace tiklon::forms

namespace tiklon {
inline ui::FormRef<forms::frmGrid> frmGrid;
}
