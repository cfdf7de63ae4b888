// The calibration dialog's controls and pages. Sizes given in twips are the
// layouts' minimums (15 twips a pixel at 96 dpi).
#include "calibration/frmGrid.h"
#include "platform/ui/EditableCombo.h"
#include "platform/ui/MouseArguments.h"

#include "calibration/CalibrationDialog.h"
#include "platform/runtime/Numbers.h"
#include "platform/ui/WindowKeyboard.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace tiklon::forms {

namespace {

constexpr int kTwipsPerPixel = 15;

// Integer division drops the remainder, so 500 twips give 33 pixels and 2895 give 193. Anything
// under 15 twips becomes 0.
int px(int twips)
{
    return twips / kTwipsPerPixel;
}

// Hands back the same pointer with its concrete type, so a control can be created, named and
// assigned to its member in one expression. The name goes through QLatin1String, so it has to stay
// within Latin-1.
template <class Widget>
Widget* named(Widget* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QLabel* label(const QString& text, const char* name, QWidget* parent)
{
    return named(new QLabel(text, parent), name);
}

// The width is a lower bound, so the layout may stretch the box further. The starting text goes in
// through the constructor, before any handler is connected, and so triggers no change handling.
QLineEdit* box(const QString& text, const char* name, int widthTwips, QWidget* parent)
{
    auto* edit = named(new QLineEdit(text, parent), name);
    edit->setMinimumWidth(px(widthTwips));
    return edit;
}

}  // namespace

// --- guidance line ---------------------------------------------------------------------------

InfoLabel::InfoLabel(QWidget* parent) : ui::Tagged<QLabel>(parent)
{
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The style sheet is built from back_ and appearance_, so it has to be applied once here for
    // the label to have its look before either setter is called.
    restyle();
}

void InfoLabel::setBackColor(gdi::VbColor colour)
{
    back_ = colour;
    restyle();
}

void InfoLabel::setAppearance(int appearance)
{
    appearance_ = appearance;
    restyle();
}

// Keeps two versions of the text: text_ holds it exactly as given, line endings included, while
// the label displays a copy that breaks lines with a plain line feed.
void InfoLabel::setText(const QString& text)
{
    text_ = text;
    QString shown = text;
    // The pair has to be replaced before the single carriage return. In the other order "a\r\nb"
    // would turn into "a\n\nb" and show an empty line.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // The qualified call reaches the base label; an unqualified one would call this method again
    // without end.
    QLabel::setText(shown);
}

// Rebuilds the whole sheet from the two stored fields instead of patching the current one, so
// setBackColor and setAppearance may be called in either order and as often as needed.
void InfoLabel::restyle()
{
    // White text as designed; the error look frames the label in red.
    QString style = QStringLiteral("background-color: %1; color: white; padding: 3px;")
                        .arg(gdi::toQColor(back_).name());
    // Just the value 1 draws the frame. Any other appearance writes "border: none", which also
    // removes a frame set earlier.
    style += appearance_ == 1 ? QStringLiteral(" border: 3px solid #800000;") : QStringLiteral(" border: none;");
    setStyleSheet(style);
}

// --- the window --------------------------------------------------------------------------------

frmGrid::frmGrid()
{
    ui::giveHelpTopic(this, 57);
    setObjectName(QStringLiteral("frmGrid"));
    setWindowTitle(QStringLiteral("Koordinatennetz erstellen"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Non-modal, so the map stays usable while the dialog is open: the reference points are picked
    // by clicking in it.
    setModal(false);

    tbsOptions = named(new QTabBar(this), "tbsOptions");
    tbsOptions->addTab(QStringLiteral("Koordinatensystem"));
    tbsOptions->addTab(QStringLiteral("Referenzpunkte"));
    tbsOptions->addTab(QStringLiteral("Optionen"));
    // Each tab carries a short key besides its caption, so the visible wording can change without
    // touching the key. The indices follow the order of the addTab calls above.
    tbsOptions->setTabData(0, QStringLiteral("KS"));
    tbsOptions->setTabData(1, QStringLiteral("REF"));
    tbsOptions->setTabData(2, QStringLiteral("OPT"));
    tbsOptions->setTabToolTip(1, QStringLiteral("Bezugspunkte für die Kalibrierung der Karte"));
    tbsOptions->setExpanding(false);

    pages = named(new QStackedWidget(this), "pages");
    noPage = named(new QWidget(pages), "noPage");
    // An empty page that can be current when none of the real pages should be visible. Being added
    // first, it is also the one the stack would show by itself.
    pages->addWidget(noPage);
    buildSystemPage();
    buildOptionsPage();
    buildGeoPage();
    buildMetricPage();
    // Needed because a stack keeps its first added page, here noPage, as the current one until
    // told otherwise.
    pages->setCurrentWidget(fraGridTyp);

    // A child of the window and not of a page, so the same guidance line stays visible below
    // whichever page is current.
    lblInfo = named(new InfoLabel(this), "lblInfo");
    lblInfo->setMinimumSize(px(6600), px(1500));

    cmdOK = named(new ui::ColourButton(QStringLiteral("OK"), this), "cmdOK");
    cmdOK->setToolTip(QStringLiteral("Koordinatennetz übernehmen."));
    cmdHelp = named(new QPushButton(QStringLiteral("Hilfe"), this), "cmdHelp");
    cmdCancel = named(new QPushButton(QStringLiteral("Abbrechen"), this), "cmdCancel");
    cmdCancel->setToolTip(QStringLiteral("Alle Werte auf Null setzen"));
    cmdApply = named(new ui::ColourButton(QStringLiteral("Weiter>>"), this), "cmdApply");
    cmdApply->setToolTip(QStringLiteral("Vorschau auf das erstellte Koordinatennetz"));
    // The casts are needed because a braced list in a range-for must hold a single type, and two
    // of the buttons are ColourButton pointers.
    for (QPushButton* button : { static_cast<QPushButton*>(cmdOK), cmdHelp, cmdCancel,
                                 static_cast<QPushButton*>(cmdApply) })
        button->setMinimumWidth(px(1215));

    // Created without a parent; addLayout below hands it to the window's layout, which then owns
    // it.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdHelp);
    buttons->addWidget(cmdCancel);
    buttons->addStretch(1);
    buttons->addWidget(cmdApply);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tbsOptions);
    // The stretch factor gives spare height to the pages, while the tabs, the guidance line and
    // the buttons keep their own.
    layout->addWidget(pages, 1);
    layout->addWidget(lblInfo);
    layout->addLayout(buttons);

    // Comes after all four build methods because it dereferences their controls. It also comes
    // after the default texts and selections are set, so those defaults run none of the connected
    // handlers.
    connectHandlers();
    // The window sees key presses before its controls (Ctrl+Tab).
    installEventFilter(this);
    // findChildren searches the whole tree, including the inner edit fields of the combo boxes,
    // but finds just what exists at this moment. A control created later needs its own
    // installEventFilter call, or eventFilter will not see its events.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    // Enter in a box presses no button.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);
}

// QDialog calls this for the Escape key, and the empty body swallows it. Calling reject() from
// code has no effect either, so cmdCancel is wired to its own handler.
void frmGrid::reject()
{
    // Escape does not close the dialog; its closing goes through the save question.
}

void frmGrid::buildSystemPage()
{
    // This group box is itself the page in the stack. The other three pages are plain widgets,
    // kept in picOptions, with their group boxes inside.
    fraGridTyp = named(new QGroupBox(QStringLiteral("Welches Koordinatennetz wollen Sie erstellen?"), pages),
                       "fraGridTyp");
    fraGridTyp->setMinimumSize(px(6600), px(2400));
    // Without tracking, Qt sends mouse moves to a widget only while a button is held, and the
    // hover branch of eventFilter would not run when the pointer merely passes over. The options
    // below and fraGridWeite need it for the same reason.
    fraGridTyp->setMouseTracking(true);
    optUTM = named(new ui::Tagged<QRadioButton>(QStringLiteral("UTM-Koordinatengitter"), fraGridTyp), "optUTM");
    optUTM->setToolTip(QStringLiteral("rechtwinkliges metrisches System"));
    optGK = named(new ui::Tagged<QRadioButton>(QStringLiteral("Gauss-Krüger Koordinatengitter"), fraGridTyp),
                  "optGK");
    optGeogr = named(new ui::Tagged<QRadioButton>(QStringLiteral("geografische Länge und Breite"), fraGridTyp),
                     "optGeogr");
    optGeogr->setToolTip(QStringLiteral("Winkelgrad "));
    // An explicit group, because clearSystemOptions has to switch its exclusivity off for a
    // moment. No option is checked in this method, so the choice starts out empty.
    systemGroup = new QButtonGroup(this);
    for (QRadioButton* option : { optUTM, optGK, optGeogr }) {
        option->setMouseTracking(true);
        systemGroup->addButton(option);
    }
    lblnZonen = label(QStringLiteral("Anzahl der Zonen:"), "lblnZonen", fraGridTyp);
    txtnZonen = box(QStringLiteral("1"), "txtnZonen", 500, fraGridTyp);
    txtnZonen->setMaximumWidth(px(900));

    auto* layout = new QGridLayout(fraGridTyp);
    layout->addWidget(optGeogr, 0, 0, 1, 3);
    layout->addWidget(optGK, 1, 0, 1, 3);
    layout->addWidget(optUTM, 2, 0, 1, 3);
    layout->addWidget(lblnZonen, 3, 1);
    layout->addWidget(txtnZonen, 3, 2);
    layout->setColumnStretch(0, 1);
    // Row 4 holds nothing and takes all spare height, which keeps the rows above it together at
    // the top.
    layout->setRowStretch(4, 1);
    pages->addWidget(fraGridTyp);
}

void frmGrid::buildOptionsPage()
{
    QWidget* page = named(new QWidget(pages), "picOptions1");
    // The index in picOptions matches the number in the page's object name: 1 for the options, 2
    // for the geographic page, 3 for the metric one. Index 0 is not set by the build methods.
    picOptions[1] = page;

    fraLine = named(new QGroupBox(QStringLiteral("Koordinatenlinien"), page), "fraLine");
    cmdStil = named(new ui::ColourButton(QStringLiteral("Linienstil  >>>"), fraLine), "cmdStil");
    cmdFarbe = named(new ui::ColourButton(QStringLiteral("Linienfarbe  >>>"), fraLine), "cmdFarbe");
    cmdLineBreite = named(new ui::ColourButton(QStringLiteral("Linienbreite  >>>"), fraLine), "cmdLineBreite");
    imgStil = named(new QLabel(fraLine), "imgStil");
    imgBreite = named(new QLabel(fraLine), "imgBreite");
    imgFarb = named(new QLabel(fraLine), "imgFarb");
    auto* lines = new QGridLayout(fraLine);
    lines->addWidget(cmdFarbe, 0, 0);
    lines->addWidget(imgFarb, 0, 1);
    lines->addWidget(cmdLineBreite, 1, 0);
    lines->addWidget(imgBreite, 1, 1);
    lines->addWidget(cmdStil, 2, 0);
    lines->addWidget(imgStil, 2, 1);

    fraGrid = named(new QGroupBox(QStringLiteral("Beschriftung"), page), "fraGrid");
    cmbBeschrift = named(new QComboBox(fraGrid), "cmbBeschrift");
    cmbBeschrift->addItem(QStringLiteral("Jede Linie"));
    // The list index is one less than the interval: index 0 is every line, index 1 is "2." and
    // index 9 is "10.". Inserting or sorting entries would break that relation.
    for (int n = 2; n <= 10; ++n)
        cmbBeschrift->addItem(QString::number(n) + QLatin1Char('.'));
    cmbBeschrift->setToolTip(QStringLiteral("Soll jede Linie beschriftet werden?"));
    cmdSchrift = named(new QPushButton(QStringLiteral("Schriftart"), fraGrid), "cmdSchrift");
    chkOnOff = named(new QCheckBox(QStringLiteral("Koordinaten ausblenden"), fraGrid), "chkOnOff");
    auto* labels = new QVBoxLayout(fraGrid);
    labels->addWidget(cmbBeschrift);
    labels->addWidget(cmdSchrift);
    labels->addWidget(chkOnOff);

    fraGridWeite = named(new QGroupBox(QStringLiteral("Gitterlinienabstand"), page), "fraGridWeite");
    fraGridWeite->setMouseTracking(true);
    cmbGridSize = named(new ui::Tagged<QComboBox>(fraGridWeite), "cmbGridSize");
    // Has to run before setEditText, which does nothing on a combo box that is not editable.
    // connectHandlers later relies on lineEdit() too, and that is null without an edit field.
    ui::editableAsTyped(cmbGridSize);
    // Keeps a typed spacing in the edit field alone; otherwise pressing Enter would add it to the
    // list.
    cmbGridSize->setInsertPolicy(QComboBox::NoInsert);
    cmbGridSize->setEditText(QStringLiteral("GridSize"));
    cmbGridSize->setToolTip(QStringLiteral("Tragen Sie hier den gewünschten Abstand der Gitterlinien ein"));
    auto* spacing = new QVBoxLayout(fraGridWeite);
    spacing->addWidget(cmbGridSize);

    auto* layout = new QGridLayout(page);
    layout->addWidget(fraLine, 0, 0, 2, 1);
    layout->addWidget(fraGrid, 0, 1);
    layout->addWidget(fraGridWeite, 1, 1);
    layout->setRowStretch(2, 1);
    pages->addWidget(page);
}

// Builds the page from nested frames: fraGeogr holds the entry boxes, the input format, the
// schematic and the point scheme. Radio buttons with the same parent exclude each other, so the
// format pair and the three scheme options stay independent without button groups.
void frmGrid::buildGeoPage()
{
    QWidget* page = named(new QWidget(pages), "picOptions2");
    picOptions[2] = page;

    fraGeogr = named(new QGroupBox(QStringLiteral("Referenzpunkte in die Karte eintragen"), page), "fraGeogr");
    chkGerade = named(new QCheckBox(QStringLiteral("Alle Gradllinien sind gerade?"), fraGeogr), "chkGerade");
    cmdnRfpt = named(new QPushButton(QStringLiteral(">>>>>"), fraGeogr), "cmdnRfpt");

    fraGeoTxt = named(new QGroupBox(QStringLiteral("Länge und Breite eingeben"), fraGeogr), "fraGeoTxt");
    chkScroll = named(new QCheckBox(QStringLiteral("Karte automatisch verschieben"), fraGeoTxt), "chkScroll");
    Label1 = label(QStringLiteral("Breite:"), "Label1", fraGeoTxt);
    txtGeoBr = box(QString(), "txtGeoBr", 1600, fraGeoTxt);
    cmbGeoNS = named(new QComboBox(fraGeoTxt), "cmbGeoNS");
    // Index 0 is the positive side, here north and in cmbGeoWO east, which agrees with the signs
    // in the tooltips below. Code that reads the index depends on this order.
    cmbGeoNS->addItems({ QStringLiteral("Nord"), QStringLiteral("Süd") });
    lblGeoLg = label(QStringLiteral("Länge:"), "lblGeoLg", fraGeoTxt);
    txtGeoLg = box(QString(), "txtGeoLg", 1600, fraGeoTxt);
    cmbGeoWO = named(new QComboBox(fraGeoTxt), "cmbGeoWO");
    cmbGeoWO->addItems({ QStringLiteral("Ost"), QStringLiteral("West") });
    lbl_Geo_MapPos = label(QStringLiteral("  Kartenposition:"), "lbl_Geo_MapPos", fraGeoTxt);
    lbl_Geo_X_Pixel = label(QStringLiteral("Pixel:"), "lbl_Geo_X_Pixel", fraGeoTxt);
    txt_Geo_X_Pix = box(QString(), "txt_Geo_X_Pix", 800, fraGeoTxt);
    txt_Geo_X_Pix->setToolTip(QStringLiteral("Bildpunkt X-Achse"));
    txt_Geo_Y_Pix = box(QString(), "txt_Geo_Y_Pix", 800, fraGeoTxt);
    txt_Geo_Y_Pix->setToolTip(QStringLiteral("Bildpunkt Y-Achse"));
    auto* entry = new QGridLayout(fraGeoTxt);
    entry->addWidget(chkScroll, 0, 0, 1, 4);
    entry->addWidget(Label1, 1, 0);
    entry->addWidget(txtGeoBr, 1, 1, 1, 2);
    entry->addWidget(cmbGeoNS, 1, 3);
    entry->addWidget(lblGeoLg, 2, 0);
    entry->addWidget(txtGeoLg, 2, 1, 1, 2);
    entry->addWidget(cmbGeoWO, 2, 3);
    entry->addWidget(lbl_Geo_MapPos, 3, 0);
    entry->addWidget(lbl_Geo_X_Pixel, 3, 1);
    entry->addWidget(txt_Geo_X_Pix, 3, 2);
    entry->addWidget(txt_Geo_Y_Pix, 3, 3);

    fraGeoEingabe = named(new ui::Tagged<QGroupBox>(QStringLiteral("Eingabeformat"), fraGeogr), "fraGeoEingabe");
    optGeoDEC = named(new ui::Tagged<QRadioButton>(QStringLiteral("Grad, dezimal"), fraGeoEingabe), "optGeoDEC");
    optGeoDEC->setToolTip(QStringLiteral("z.B. 1,57736  Grad"));
    optGeoGMS = named(new ui::Tagged<QRadioButton>(QStringLiteral("Grad° Minuten' Sek,dez.\""), fraGeoEingabe),
                      "optGeoGMS");
    // Degrees, minutes and seconds are the starting format, as is the nine-point scheme below.
    // Both are checked before connectHandlers runs, so their click handlers are not called for it.
    optGeoGMS->setChecked(true);
    auto* format = new QVBoxLayout(fraGeoEingabe);
    format->addWidget(optGeoDEC);
    format->addWidget(optGeoGMS);

    // 2895 × 1695 twips, yellow, measured in pixels.
    picGeo = named(new PictureBox(QSize(px(2895), px(1695)), 0x00FFFF, fraGeogr), "picGeo");
    picGeo->surface().setScaleMode(gdi::ScaleMode::Pixels);
    picGeo->setToolTip(QStringLiteral("Referenzpunkt anklicken"));
    lblTikLonPkt = named(new ui::Tagged<QLabel>(QStringLiteral("Referenzpunkt"), picGeo), "lblTikLonPkt");
    lblTikLonPkt->setStyleSheet(QStringLiteral("background-color: white;"));
    lblTikLonPkt->setToolTip(QStringLiteral("diesen Referenzpunkt auswählen: Maustaste drücken"));
    txtGeoBr->setToolTip(QStringLiteral("geogr.Breite in Grad° Minuten' Sekunden\""));
    txtGeoLg->setToolTip(QStringLiteral("geogr. Länge in Grad° Minuten' Sekunden\""));
    cmbGeoNS->setToolTip(QStringLiteral("+nördlich oder -südlich des Äquators?"));
    cmbGeoWO->setToolTip(QStringLiteral("+östlich oder -westlich von Greenwich?"));
    // The label sits directly on the picture and is put in no layout, so its size has to be fitted
    // to the text by hand. It starts hidden.
    lblTikLonPkt->adjustSize();
    lblTikLonPkt->hide();

    Label8 = label(QStringLiteral("Kartendatum:"), "Label8", fraGeogr);
    cmbGeoDatum = named(new ui::Tagged<QComboBox>(fraGeogr), "cmbGeoDatum");
    ui::editableAsTyped(cmbGeoDatum);
    cmbGeoDatum->setEditText(QStringLiteral("WGS-84"));
    cmbGeoDatum->setToolTip(QStringLiteral("Tragen Sie hier das Kartendatum ein"));

    fraGeoPoints = named(new ui::Tagged<QGroupBox>(QStringLiteral("Wieviel Referenzpunkte?"), fraGeogr),
                         "fraGeoPoints");
    chkVerzerr = named(new QCheckBox(QStringLiteral("Verzerrungen zulassen"), fraGeoPoints), "chkVerzerr");
    cmdGeoTest = named(new ui::ColourButton(QStringLiteral("Testen"), fraGeoPoints), "cmdGeoTest");
    optGeo4Pt = named(new QRadioButton(QStringLiteral("4 Eckpunkte"), fraGeoPoints), "optGeo4Pt");
    optGeo4Pt->setToolTip(QStringLiteral("4 Randpunkte: 2 Längen- + 2 Breitengrade "));
    optGeo9Pt = named(new QRadioButton(QStringLiteral("9 Punkte"), fraGeoPoints), "optGeo9Pt");
    optGeo9Pt->setToolTip(QStringLiteral("Auf der Karte schneiden sich 3 Längengrade mit 3 Breitengraden"));
    optGeoAxe = named(new QRadioButton(QStringLiteral("5 Achsenpunkte"), fraGeoPoints), "optGeoAxe");
    optGeoAxe->setToolTip(QStringLiteral("1 Längen-  oder 1 Breitengrad "));
    chkGerade->setToolTip(
        QStringLiteral("Alle auf der Karte aufgedruckten Koordinatenlinien verlaufen schnurgerade"));
    optGeo9Pt->setChecked(true);
    auto* scheme = new QGridLayout(fraGeoPoints);
    scheme->addWidget(optGeo4Pt, 0, 0);
    scheme->addWidget(optGeo9Pt, 1, 0);
    scheme->addWidget(optGeoAxe, 2, 0);
    scheme->addWidget(chkVerzerr, 0, 1);
    scheme->addWidget(cmdGeoTest, 2, 1);

    // Has no parent until addLayout below passes it to the frame's layout.
    auto* datum = new QHBoxLayout;
    datum->addWidget(Label8);
    datum->addWidget(cmbGeoDatum, 1);

    // Row 0 stays empty until the layout button widens the entry frame into
    // it: the widened frame lies above the schematic, never over its points.
    auto* layout = new QGridLayout(fraGeogr);
    layout->addWidget(picGeo, 1, 0, 3, 1);
    layout->addWidget(fraGeoTxt, 1, 1, 1, 2);
    layout->addWidget(fraGeoEingabe, 2, 1);
    layout->addWidget(fraGeoPoints, 2, 2);
    layout->addWidget(chkGerade, 3, 1);
    layout->addWidget(cmdnRfpt, 3, 2);
    layout->addLayout(datum, 4, 0, 1, 3);

    // Lies outside fraGeogr, directly on the page, and starts empty.
    lblKeyMessage = label(QString(), "lblKeyMessage", page);

    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(fraGeogr);
    outer->addWidget(lblKeyMessage);
    pages->addWidget(page);
}

void frmGrid::buildMetricPage()
{
    QWidget* page = named(new QWidget(pages), "picOptions3");
    picOptions[3] = page;

    fraUTM = named(new QGroupBox(QStringLiteral("UTM-Zone und Eckpunkte festlegen"), page), "fraUTM");
    lblZone = label(QStringLiteral("Zone:"), "lblZone", fraUTM);
    txtZone = box(QStringLiteral("32T"), "txtZone", 600, fraUTM);
    txtZone->setToolTip(QStringLiteral("Geben Sie hier die UTM-Zone ein."));
    lblMittelMeridian = label(QStringLiteral("Mittelmeridian"), "lblMittelMeridian", fraUTM);
    lblMeridian = label(QString(), "lblMeridian", fraUTM);
    lblMeridian->setMinimumWidth(px(600));
    lblDatum = label(QStringLiteral("Kartendatum:"), "lblDatum", fraUTM);
    cmbDatum = named(new QComboBox(fraUTM), "cmbDatum");
    // As with cmbGridSize, the box must be editable before setEditText. The text is set after
    // addItems, which would otherwise be free to put the first entry in the field.
    ui::editableAsTyped(cmbDatum);
    cmbDatum->addItems({ QStringLiteral("WGS-84"), QStringLiteral("CH-1903"), QStringLiteral("European_1950"),
                         QStringLiteral("European_1979"), QStringLiteral("Potsdam"), QStringLiteral("WGS-72") });
    cmbDatum->setEditText(QStringLiteral("WGS-84"));
    cmbDatum->setToolTip(QStringLiteral("Tragen Sie hier das Kartendatum ein"));

    // 1340 × 855 twips, light yellow.
    picKarte = named(new PictureBox(QSize(px(1340), px(855)), gdi::vbRGB(255, 255, 192), fraUTM), "picKarte");
    picKarte->setToolTip(QStringLiteral("entsprechenden Referenzpunkt in der geöffneten Karte anklicken"));
    picKarte->surface().setFillStyle(gdi::FillStyle::Solid);

    lblUTM = label(QStringLiteral("UTM - Koordinaten"), "lblUTM", fraUTM);
    lblEckpunkte = label(QStringLiteral("Referenzpunkte"), "lblEckpunkte", fraUTM);
    lblRechts = label(QStringLiteral("Rechtswert "), "lblRechts", fraUTM);
    lblHoch = label(QStringLiteral("Hochwert "), "lblHoch", fraUTM);
    lblPixelX = label(QStringLiteral("Pixel"), "lblPixelX", fraUTM);
    lblPix_X = label(QStringLiteral("X"), "lblPix_X", fraUTM);
    lblPix_Y = label(QStringLiteral("Y"), "lblPix_Y", fraUTM);
    auto* line1 = named(new QFrame(fraUTM), "Line1");
    line1->setFrameShape(QFrame::HLine);

    // The order fixes the meaning of index i in all the corner arrays: 0 and 1 are one diagonal
    // (top left, bottom right), 2 and 3 the other. It is not the order around the map's edge, so
    // neighbouring indices are not always neighbouring corners.
    static const char* const captions[4] = { "a: links oben", "b: rechts unten", "c: links unten", "d: rechts oben" };
    cornerGroup = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        const QByteArray suffix = QByteArray::number(i);
        optRefpt[i] = new QRadioButton(QString::fromUtf8(captions[i]), fraUTM);
        optRefpt[i]->setObjectName(QStringLiteral("optRefpt") + QString::number(i));
        // The button's id equals its corner index, so the group's checked id can be used directly
        // as an index into txtX, txtY, txtPix_X and txtPix_Y.
        cornerGroup->addButton(optRefpt[i], i);
        txtX[i] = box(QStringLiteral("000000"), "txtX", 900, fraUTM);
        txtY[i] = box(QStringLiteral("0000000"), "txtY", 1000, fraUTM);
        txtPix_X[i] = box(QStringLiteral("00000"), "txtPix_X", 700, fraUTM);
        txtPix_Y[i] = box(QStringLiteral("00000"), "txtPix_Y", 700, fraUTM);
        for (QLineEdit* edit : { txtX[i], txtY[i], txtPix_X[i], txtPix_Y[i] }) {
            // box() gave the four boxes of a kind the same name; adding the index makes them
            // distinct, for example txtX0 to txtX3.
            edit->setObjectName(edit->objectName() + QString::number(i));
            // Sets white explicitly, so that boxColour returns a known value from the start and
            // not the base colour of the desktop theme.
            setBoxColour(edit, 0xFFFFFF);
        }
        txtPix_X[i]->setToolTip(QStringLiteral("X-Position auf der Karte (Pixel)"));
        txtPix_Y[i]->setToolTip(QStringLiteral("Y-Position auf der Karte (Pixel)"));
    }
    optRefpt[0]->setChecked(true);
    txtY[0]->setToolTip(QStringLiteral("Geben Sie hier den Hochwert für den 1.Eckpunkt links oben ein."));

    auto* layout = new QGridLayout(fraUTM);
    layout->addWidget(lblZone, 0, 0);
    layout->addWidget(txtZone, 0, 1);
    layout->addWidget(lblMittelMeridian, 0, 2);
    layout->addWidget(lblMeridian, 0, 3);
    layout->addWidget(lblDatum, 1, 0);
    layout->addWidget(cmbDatum, 1, 1, 1, 3);
    layout->addWidget(picKarte, 0, 4, 2, 2, Qt::AlignRight);
    layout->addWidget(line1, 2, 0, 1, 6);
    layout->addWidget(lblEckpunkte, 3, 0);
    layout->addWidget(lblUTM, 3, 1, 1, 2);
    layout->addWidget(lblPixelX, 3, 3, 1, 2);
    layout->addWidget(lblRechts, 4, 1);
    layout->addWidget(lblHoch, 4, 2);
    layout->addWidget(lblPix_X, 4, 3);
    layout->addWidget(lblPix_Y, 4, 4);
    // Corner i takes grid row 5 + i, so the corners fill rows 5 to 8 and the stretch goes to the
    // empty row 9.
    for (int i = 0; i < 4; ++i) {
        layout->addWidget(optRefpt[i], 5 + i, 0);
        layout->addWidget(txtX[i], 5 + i, 1);
        layout->addWidget(txtY[i], 5 + i, 2);
        layout->addWidget(txtPix_X[i], 5 + i, 3);
        layout->addWidget(txtPix_Y[i], 5 + i, 4);
    }
    layout->setRowStretch(9, 1);

    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(fraUTM);
    pages->addWidget(page);
}

// Wires every control once, at the end of construction. The choice of signal matters: toggled and
// textChanged also fire when code changes the control, while activated and textEdited fire for the
// user's actions alone.
void frmGrid::connectHandlers()
{
    // An option's click runs on its change from cleared to selected only.
    connect(optUTM, &QRadioButton::toggled, this, [this](bool on) {
        // Going from one option to another emits toggled twice, once for the cleared button and
        // once for the selected one. The test lets just the selected one through, so one choice
        // runs one click handler.
        if (on)
            optUTM_Click();
    });
    connect(optGK, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            optGK_Click();
    });
    connect(optGeogr, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            optGeogr_Click();
    });
    for (int i = 0; i < 4; ++i) {
        // The index is captured by value, because the loop variable is gone by the time the signal
        // arrives.
        connect(optRefpt[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optRefpt_Click(i);
        });
    }
    // A click on a tab; the code selects tabs through selectTab.
    connect(tbsOptions, &QTabBar::currentChanged, this, [this] { tbsOptions_Click(); });
    connect(cmdApply, &QPushButton::clicked, this, [this] { cmdApply_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
    connect(cmdFarbe, &QPushButton::clicked, this, [this] { cmdFarbe_Click(); });
    connect(cmdLineBreite, &QPushButton::clicked, this, [this] { cmdLineBreite_Click(); });
    connect(cmdStil, &QPushButton::clicked, this, [this] { cmdStil_Click(); });
    connect(cmdSchrift, &QPushButton::clicked, this, [this] { cmdSchrift_Click(); });
    // activated also fires when the entry already shown is picked again, and stays silent when
    // code changes the index.
    connect(cmbBeschrift, &QComboBox::activated, this, [this] { cmbBeschrift_Click(); });
    // A choice from the list is a click; typed text waits for the frame.
    connect(cmbGridSize, &QComboBox::activated, this, [this] { cmbGridSize_Click(); });
    // The datum boxes: typing is a change, a choice from the list a click.
    connect(cmbDatum->lineEdit(), &QLineEdit::textEdited, this, [this] { cmbDatum_Change(); });
    connect(cmbDatum, &QComboBox::activated, this, [this] { cmbDatum_Click(); });
    connect(cmbGeoDatum->lineEdit(), &QLineEdit::textEdited, this, [this] { cmbGeoDatum_Change(); });
    connect(cmbGeoDatum, &QComboBox::activated, this, [this] { cmbGeoDatum_Click(); });
    // A text set by code runs the change handling too, as typing does.
    connect(txtZone, &QLineEdit::textChanged, this, [this] { txtZone_Change(); });
    connect(txtnZonen, &QLineEdit::textChanged, this, [this] { txtnZonen_Change(); });
    connect(cmdnRfpt, &QPushButton::clicked, this, [this] { cmdnRfpt_Click(); });
    // Typed or pasted corner values; overwrite typing marks them in cornerBoxEvent.
    for (std::size_t i = 0; i < 4; ++i)
        for (QLineEdit* edit : { txtX[i], txtY[i], txtPix_X[i], txtPix_Y[i] })
            connect(edit, &QLineEdit::textEdited, this, [] { cornerEdited(); });
    connect(cmdGeoTest, &QPushButton::clicked, this, [this] { cmdGeoTest_Click(); });

    // Marks the spacing as typed by the user. textEdited does not fire for text set by code, so
    // filling the box from the program leaves the Tag alone.
    connect(cmbGridSize->lineEdit(), &QLineEdit::textEdited, this, [this] { cmbGridSize->Tag = QStringLiteral("On"); });
    // The geographic point options.
    connect(chkGerade, &QCheckBox::clicked, this, [this] { chkGerade_Click(); });
    // Applies the same selected-only rule to a handler given as a member pointer. The inner lambda
    // copies the pointer, since it outlives this call.
    const auto onSelect = [this](QRadioButton* option, void (frmGrid::*handler)()) {
        connect(option, &QRadioButton::toggled, this, [this, handler](bool on) {
            if (on)
                (this->*handler)();
        });
    };
    onSelect(optGeo4Pt, &frmGrid::optGeo4Pt_Click);
    onSelect(optGeo9Pt, &frmGrid::optGeo9Pt_Click);
    onSelect(optGeoAxe, &frmGrid::optGeoAxe_Click);
    onSelect(optGeoDEC, &frmGrid::optGeoDEC_Click);
    onSelect(optGeoGMS, &frmGrid::optGeoGMS_Click);
    connect(cmbGeoNS, &QComboBox::activated, this, [this] { cmbGeoNS_Click(); });
    connect(cmbGeoWO, &QComboBox::activated, this, [this] { cmbGeoWO_Click(); });
    // A text set by code runs the check too, before the setting returns.
    connect(txtGeoLg, &QLineEdit::textChanged, this, [this] { txtGeoLg_Change(); });
    connect(txtGeoBr, &QLineEdit::textChanged, this, [this] { txtGeoBr_Change(); });
    // Both pixel boxes share one handler, so it runs separately for each box when code sets X and
    // then Y, and sees the new X beside the old Y in between.
    connect(txt_Geo_X_Pix, &QLineEdit::textChanged, this, [this] { txt_Geo_Pix_Change(); });
    connect(txt_Geo_Y_Pix, &QLineEdit::textChanged, this, [this] { txt_Geo_Pix_Change(); });
    // These are plain callback members and not signals: each holds one function, and assigning
    // again replaces it.
    picGeo->mouseMoved = [this](int x, int y) { picGeo_MouseMove(x, y); };
    picGeo->clicked = [this] { picGeo_Click(); };
}

bool frmGrid::eventFilter(QObject* watched, QEvent* event)
{
    // The corner boxes and then the geographic boxes get the first look at every event. When one
    // of them returns true, the event stops there and neither the Ctrl+Tab test nor the control
    // itself sees it.
    if (cornerBoxEvent(watched, event))
        return true;
    if (geoBoxEvent(watched, event))
        return true;
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Qt reports Tab with Shift held as Key_Backtab, so both keys are tested to catch
        // Ctrl+Shift+Tab as well.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            const int shift = ui::vbShift(key->modifiers());
            // Bit 2 is Ctrl and bit 1 is Shift. Ctrl+Shift+Tab gives 3, and 3 & 2 is not zero, so
            // it is handled here; Shift+Tab gives 1 and goes on to the normal focus change.
            if (shift & 2) {
                // Passes 9, the Tab key code, for both keys; the direction can be told from the
                // Shift bit alone.
                Form_KeyDown(9, shift);
                // Consumes the key, so that Qt does not move the focus in addition.
                return true;
            }
        }
    } else if (event->type() == QEvent::MouseButtonPress) {
        // The pictures beside the style buttons open the same windows.
        if (watched == imgFarb)
            imgFarb_Click();
        else if (watched == imgBreite)
            imgBreite_Click();
        else if (watched == imgStil)
            imgStil_Click();
    } else if (event->type() == QEvent::MouseMove) {
        if (watched == fraGridTyp)
            fraGridTyp_MouseMove();
        else if (watched == fraGridWeite)
            fraGridWeite_MouseMove();
        else if (watched == optUTM)
            optUTM_MouseMove();
        else if (watched == optGK)
            optGK_MouseMove();
        else if (watched == optGeogr)
            optGeogr_MouseMove();
    }
    // The mouse branches fall through to here without consuming the event, so a pressed or hovered
    // control still gets its normal handling.
    return ui::Form<QDialog>::eventFilter(watched, event);
}

// --- pages ----------------------------------------------------------------------------------

bool frmGrid::pageShown(const QWidget* page) const
{
    // A null page counts as not shown, and so does the current page while it is disabled.
    // isEnabled() is also false when a parent of the page is disabled.
    return page && pages->currentWidget() == page && page->isEnabled();
}

void frmGrid::showPage(QWidget* page)
{
    // Enabling belongs to showing: a page made current but left disabled would ignore input and
    // pageShown would return false for it. The page must not be null.
    page->setEnabled(true);
    pages->setCurrentWidget(page);
}

// Selects a tab from code and runs the click handler exactly once, even if the tab was current
// already, a case in which currentChanged would not fire.
void frmGrid::selectTab(int index)
{
    {
        // Without the blocker a real change of tab would run tbsOptions_Click through the signal
        // and then again below. The inner braces end the blocking before the handler runs, so tab
        // changes made inside it are signalled as usual.
        const QSignalBlocker quiet(tbsOptions);
        tbsOptions->setCurrentIndex(index);
    }
    tbsOptions_Click();
}

// Selects an option while marking the change as made by code. setChecked emits toggled before it
// returns, so the option's click handler still runs, but finds "No" in Tag. If the option was
// selected already, nothing is emitted.
void frmGrid::selectQuietly(ui::Tagged<QRadioButton>* option)
{
    option->Tag = QStringLiteral("No");
    option->setChecked(true);
    // Must follow setChecked, so that a later click by the user finds an empty Tag. Any text that
    // was in Tag before the call is lost.
    option->Tag.clear();
}

void frmGrid::clearSystemOptions()
{
    // An exclusive group refuses to clear its checked button, so the rule has to be lifted first.
    // The toggled signals this causes carry false and therefore run no click handler.
    systemGroup->setExclusive(false);
    for (QRadioButton* option : { optUTM, optGK, optGeogr })
        option->setChecked(false);
    // Has to be restored, or the user could select two systems at once.
    systemGroup->setExclusive(true);
}

std::int32_t frmGrid::boxValue(const QLineEdit* box)
{
    return vb::CLng(vb::Val(box->text()));
}

// Rounds like boxValue but stays in double, so a whole number above 2147483647 still fits.
// nearbyint follows the current rounding mode, which is half to even unless the program changes
// it.
double frmGrid::boxNumber(const QLineEdit* box)
{
    // Halves to the even neighbour, as CLng rounds.
    return std::nearbyint(vb::Val(box->text()));
}

// The counterpart of setBoxColour: it reads back the palette's base colour, so a box's background
// can serve as stored state. Transparency is dropped.
gdi::VbColor frmGrid::boxColour(const QLineEdit* box)
{
    return gdi::fromQRgb(box->palette().color(QPalette::Base).rgb());
}

void frmGrid::setBoxColour(QLineEdit* box, gdi::VbColor colour)
{
    // Works on a copy of the box's palette, so the text and selection colours stay as they are.
    // setColor without a group covers the active, inactive and disabled states, so the colour also
    // holds while the box is disabled.
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, gdi::toQColor(colour));
    box->setPalette(palette);
}

}  // namespace tiklon::forms
