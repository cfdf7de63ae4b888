/*
 * Lays a grid of squares over the map in a tabbed window: the user sets size, area, corners and
 * labels, sees a preview drawn on the map window, and then takes the grid into the entry table.
 * btnVorschau_Click reads the size, previewArea turns size and area into window pixels and row and
 * column counts, and previewDraw draws them. btnTake_Click relies on those results: takeRows
 * converts them back to map pixels and writes one header row (Typ 17) followed by the squares (Typ
 * 16). The first character of Prop is the shared state: '0' loaded but not set up, '1' designing a
 * new grid, '3' a grid stands in the table. Raster_bearbeiten reads the header row back into the
 * options, and Delete_Raster removes the grid's rows.
 */
#include "gridsquares/frmRaster.h"

#include "analysis/ScaleEntry.h"
#include "common/StandardColours.h"
#include "coordinates/frmGPSData.h"
#include "document/CurrentRow.h"
#include "document/EntryDatabase.h"
#include "entries/ColourWindow.h"
#include "entries/EntryCommands.h"
#include "entries/FontWindow.h"
#include "entries/Palette.h"
#include "entries/EntryAttributes.h"
#include "gridsquares/RasterMenus.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "platform/gdi/Surface.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/EditableCombo.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/UiHost.h"
#include "platform/ui/WindowKeyboard.h"
#include "printing/frmBMP_Info.h"
#include "table/Tbl.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <optional>
#include <vector>

namespace gridsquares {

// Numbers columns from 1 with 52 letters, capitals first, and puts the label of the full blocks
// before them in front by calling itself. Column 1 is "A", 52 is "z", 53 is "AA", 105 is "BA",
// 2756 is "zz" and 2757 is "AAA". A column below 1 gives an empty label.
QString columnLabel(int column)
{
    static const QString letters =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    if (column < 1)
        return {};
    // Column 53 gives (53 - 1) / 52 = block 1 and letter index 0, hence "A" before "A"; columns 1
    // to 52 give block 0 and stay one letter long.
    const int block = (column - 1) / 52;
    const QChar letter = letters.at((column - 1) % 52);
    if (block == 0)
        return QString(letter);
    // The prefix is the block's own letter; blocks beyond 52 repeat the
    // scheme on the prefix so that every column stays distinct.
    return columnLabel(block) + letter;
}

// Reads the number at the start of a text: leading blanks, one sign, then digits and points; the
// first other character ends it. "   500 * 500" gives 500 and "12,5" gives 12, because a comma
// ends the number. Text without a readable number, such as "" or "1.2.3", gives 0, so a caller
// cannot tell it from a typed 0.
double leadingNumber(const QString& text)
{
    int i = 0;
    while (i < text.size() && text.at(i) == u' ')
        ++i;
    int j = i;
    if (j < text.size() && (text.at(j) == u'-' || text.at(j) == u'+'))
        ++j;
    while (j < text.size() && (text.at(j).isDigit() || text.at(j) == u'.'))
        ++j;
    bool ok = false;
    const double v = text.mid(i, j - i).toDouble(&ok);
    return ok ? v : 0.0;
}

}  // namespace gridsquares

namespace forms {

namespace {

// This grey is also a state: btnVorschau_Click compares the preview button's colour with it to see
// whether the button is highlighted, so highlighting must use a different colour.
constexpr gdi::VbColor kWindowBack = 0xC0C0C0;
const QString kPlan = gridsquares::squareId();

// The corners' tab is there only for a part of the map: without its
// caption it is out of the strip, not an empty tab between its neighbours.
void offerCornersTab(QTabWidget* tabs, bool offered)
{
    // The empty caption is also the sign the rest of the window reads: TabStrip_Click and
    // Eckpunkt_Eingabe take an empty text on tab 2 as "no corners needed". Caption and visibility
    // must therefore change together.
    tabs->setTabText(2, offered ? QStringLiteral("Eckpunkte") : QString());
    tabs->setTabVisible(2, offered);
}

// Rounds halves to the even number, as the whole program's conversions do.
long roundEven(double v)
{
    // 2.5 becomes 2 and 3.5 becomes 4. A plain cast would cut the fraction off and shift the pixel
    // positions computed with it.
    return std::lrint(v);
}

QString res(int n)
{
    return vb::LoadResString(n);
}

using doc::rs;

// Gives the Typ of the current row, or 0 when there is no row or it cannot be read, so a test for
// 17 simply fails then. The sign is kept: a hidden grid's header row carries a negative Typ and
// does not pass that test either.
short typOfCurrent()
{
    short t = 0;
    vb::ignoreErrors([&] { t = short(rs().Fields(QStringLiteral("Typ")).Value().toInt()); });
    return t;
}

void markDirty()
{
    if (::Tbl.loaded())
        ::Tbl->Tag = QStringLiteral("Dirty");
}

// The map window's press raises the wizard through the tool-window list.
const bool frmRasterRegistered = doc::registerToolWindowForm(doc::ToolWindow::frmRaster, ::frmRaster);

// Makes a radio button that does not exclude its neighbours. A click on such a button toggles it,
// so a click on the chosen one would clear it; the click handlers set their own option again for
// that reason.
QRadioButton* option(const QString& name, const QString& text, QWidget* parent)
{
    auto* b = new QRadioButton(text, parent);
    b->setObjectName(name);
    b->setAutoExclusive(false);  // the groups are kept in code, as the handlers clear options
    return b;
}

}  // namespace

// Builds the pages first and connects the signals last. Adding the first tab already changes the
// current tab, and a connected TabStrip_Click would then run on a half-built window.
frmRaster::frmRaster()
    : doc::ToolWindowForm(QStringLiteral("frmRaster"), QStringLiteral("Raster-  oder Planquadrate erstellen"))
{
    ui::giveHelpTopic(this, 59);
    auto* outer = new QVBoxLayout(this);
    TabStrip = new QTabWidget(this);
    TabStrip->setObjectName(QStringLiteral("TabStrip"));
    outer->addWidget(TabStrip, 1);

    // Tab 1: size.
    fraSize = new QGroupBox(QStringLiteral("Seitenlänge eines Planquadrats"));
    {
        auto* l = new QVBoxLayout(fraSize);
        cmbSize = new QComboBox(fraSize);
        cmbSize->setObjectName(QStringLiteral("cmbSize"));
        // A typed size is read as typed: no list line is completed into it
        // ("500" would become "500000 * 500000").
        ui::editableAsTyped(cmbSize);
        cmbSize->setFont(QFont(QStringLiteral("Courier New")));
        cmbSize->setToolTip(
            QStringLiteral("Bitte wählen Sie aus oder tragen Sie hier die Kantenlänge eines Planqaudrats ein"));
        lblSize = new QLabel(fraSize);
        lblSize->setObjectName(QStringLiteral("lblSize"));
        lblSize->setWordWrap(true);
        lblSize->setAutoFillBackground(true);
        l->addWidget(cmbSize);
        l->addWidget(lblSize, 1);
    }
    // Tab 2: area.
    fraBereich = new QGroupBox(QStringLiteral("Verteilung der Planquadrate"));
    {
        auto* l = new QVBoxLayout(fraBereich);
        optGesamt = option(QStringLiteral("optGesamt"), QStringLiteral("als Raster über die gesamte Karte"), fraBereich);
        optTeil = option(QStringLiteral("optTeil"), QStringLiteral("nur über einen kleineren Teilbereich"), fraBereich);
        optFree = option(QStringLiteral("optFree"), QStringLiteral("unzusammenhängend und frei verschiebbar."), fraBereich);
        lblBereich = new QLabel(fraBereich);
        lblBereich->setWordWrap(true);
        l->addWidget(optGesamt);
        l->addWidget(optTeil);
        l->addWidget(optFree);
        l->addWidget(lblBereich, 1);
    }
    // Tab 3: corners.
    fraEckpkt = new QWidget;
    {
        auto* l = new QVBoxLayout(fraEckpkt);
        lblEckpkt = new QLabel(fraEckpkt);
        lblEckpkt->setWordWrap(true);
        lblEckpkt->setObjectName(QStringLiteral("lblEckpkt"));
        fraP1P2 = new QGroupBox(QStringLiteral("Anfang (P1: links oben) und Ende (P2: rechts unten) des Rasterfeldes"),
                                fraEckpkt);
        auto* g = new QGridLayout(fraP1P2);
        optMap = option(QStringLiteral("optMap"), QStringLiteral("Bereich in der Karte auswählen"), fraP1P2);
        optMass = option(QStringLiteral("optMass"), QStringLiteral("Maßeinheiten vom linken oberen Karteneck (s. Maßstab)"),
                         fraP1P2);
        optPixel = option(QStringLiteral("optPixel"), QStringLiteral("Pixel (Bildpunkte) angeben"), fraP1P2);
        optKoordinaten = option(QStringLiteral("optKoordinaten"), QStringLiteral("Koordinaten angeben"), fraP1P2);
        g->addWidget(optMap, 0, 0, 1, 4);
        g->addWidget(optMass, 1, 0, 1, 4);
        g->addWidget(optPixel, 2, 0, 1, 4);
        g->addWidget(optKoordinaten, 3, 0, 1, 4);
        // Takes the member pointers by reference and fills them, placing the label at the given
        // column and its input field one column to the right; the four calls make two rows of two
        // pairs.
        auto field = [&](QLineEdit*& t, QLabel*& lbl, const char* name, const char* caption, int row, int col) {
            lbl = new QLabel(QString::fromUtf8(caption), fraP1P2);
            t = new QLineEdit(fraP1P2);
            t->setObjectName(QString::fromLatin1(name));
            g->addWidget(lbl, row, col);
            g->addWidget(t, row, col + 1);
        };
        field(txt1x, lbl1x, "txt1x", "P1x", 4, 0);
        field(txt1y, lbl1y, "txt1y", "P1y", 4, 2);
        field(txt2x, lbl2x, "txt2x", "P2x", 5, 0);
        field(txt2y, lbl2y, "txt2y", "P2y", 5, 2);
        btnGetTxt = new QPushButton(QStringLiteral("Eingabe übernehmen"), fraP1P2);
        btnGetTxt->setObjectName(QStringLiteral("btnGetTxt"));
        g->addWidget(btnGetTxt, 6, 0, 1, 4);
        l->addWidget(lblEckpkt);
        l->addWidget(fraP1P2, 1);
    }
    // Tab 4: labels.
    fraSchrift = new QGroupBox(QStringLiteral("Beschriftung der Planquadrate"));
    {
        auto* l = new QGridLayout(fraSchrift);
        optNoSchrift = option(QStringLiteral("optNoSchrift"), QStringLiteral("keine Beschriftung"), fraSchrift);
        optRandSchrift = option(QStringLiteral("optRandSchrift"), QStringLiteral("am Kartenrand"), fraSchrift);
        optPlqRandSchrift = option(QStringLiteral("optPlqRandSchrift"), QStringLiteral("am Rand der Planquadrate"),
                                   fraSchrift);
        optZentrSchrift = option(QStringLiteral("optZentrSchrift"), QStringLiteral("in der Mitte"), fraSchrift);
        btnFarbe = new ui::Tagged<ui::ColourButton>(QStringLiteral("Farbe der Gitterlinien"), fraSchrift);
        btnFarbe->setObjectName(QStringLiteral("btnFarbe"));
        btnSchrift = new QPushButton(QStringLiteral("Schriftart"), fraSchrift);
        btnSchrift->setObjectName(QStringLiteral("btnSchrift"));
        lblBeschriftung = new QLabel(fraSchrift);
        lblBeschriftung->setWordWrap(true);
        imgSchrift = new QLabel(fraSchrift);
        imgSchrift->setToolTip(QStringLiteral("Muster der Beschriftung"));
        l->addWidget(optNoSchrift, 0, 0);
        l->addWidget(optRandSchrift, 1, 0);
        l->addWidget(optPlqRandSchrift, 2, 0);
        l->addWidget(optZentrSchrift, 3, 0);
        l->addWidget(imgSchrift, 0, 1, 4, 1);
        l->addWidget(btnFarbe, 4, 0);
        l->addWidget(btnSchrift, 4, 1);
        l->addWidget(lblBeschriftung, 5, 0, 1, 2);
        l->setRowStretch(6, 1);
    }
    // Tab 5: information.
    fraInfo = new QGroupBox(QStringLiteral("Informationen"));
    {
        auto* l = new QVBoxLayout(fraInfo);
        lblInfo = new QLabel(fraInfo);
        lblInfo->setObjectName(QStringLiteral("lblInfo"));
        lblInfo->setWordWrap(true);
        lblInfo->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        l->addWidget(lblInfo, 1);
    }
    struct Tab {
        QWidget* page;
        const char* caption;
        const char* tip;
    };
    // The order of this table gives the tab indexes 0 to 4 that TabStrip_Click, selectTab and
    // offerCornersTab use as plain numbers. Moving a line here means changing those numbers too.
    const Tab tabs[] = {
        {fraSize, "Größe", "Größe eines Planquadrats"},
        {fraBereich, "Bereich", "Planqudrate über die gesamte Karte oder über einen Teilbereich legen"},
        {fraEckpkt, "Eckpunkte", "Position des ersten und des letzten Planquadrats"},
        {fraSchrift, "Beschriftung", "Beschriftung der Planquadrate"},
        {fraInfo, "Info", "Informationen"},
    };
    for (const Tab& t : tabs) {
        const int i = TabStrip->addTab(t.page, QString::fromUtf8(t.caption));
        TabStrip->setTabToolTip(i, QString::fromUtf8(t.tip));
    }

    auto* bottom = new QHBoxLayout;
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(96, 72);
    btnVorschau = new ui::ColourButton(QStringLiteral("Vorschau"), this);
    btnVorschau->setObjectName(QStringLiteral("btnVorschau"));
    btnTake = new ui::ColourButton(QStringLiteral("Übernehmen"), this);
    btnTake->setObjectName(QStringLiteral("btnTake"));
    // The take-over needs the counts and corners a preview computes, so the button stays off until
    // a preview has succeeded.
    btnTake->setEnabled(false);
    btnCancel = new QPushButton(QStringLiteral("Schließen"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    bottom->addWidget(Image1);
    bottom->addStretch(1);
    bottom->addWidget(btnVorschau);
    bottom->addWidget(btnTake);
    bottom->addWidget(btnCancel);
    outer->addLayout(bottom);
    // The window's design size (6045 × 6270 twips) is its least size.
    setMinimumSize(403, 418);

    connect(TabStrip, &QTabWidget::currentChanged, this, [this] { TabStrip_Click(); });
    connect(cmbSize, &QComboBox::activated, this, [this] { cmbSize_Click(); });
    // A typed size is the size, as a chosen line is: the list rebuilt for the
    // scale's unit keeps it, and the take-over stores it.
    connect(cmbSize, &QComboBox::editTextChanged, this, [this](const QString& text) { RastersizeText = text; });
    // Typing a size offers its preview as choosing a line does, also after "<< Zurück".
    connect(cmbSize->lineEdit(), &QLineEdit::textEdited, this, [this] { cmbSize_Click(); });
    // The options are connected by clicked, which Qt does not send for setChecked. Code can
    // therefore set the options, as Raster_bearbeiten does, without running the handlers.
    connect(optGesamt, &QRadioButton::clicked, this, [this] { optGesamt_Click(); });
    connect(optTeil, &QRadioButton::clicked, this, [this] { optTeil_Click(); });
    connect(optFree, &QRadioButton::clicked, this, [this] { optFree_Click(); });
    connect(optMap, &QRadioButton::clicked, this, [this] { optMap_Click(); });
    connect(optKoordinaten, &QRadioButton::clicked, this, [this] { optKoordinaten_MouseDown(); });
    connect(optPixel, &QRadioButton::clicked, this, [this] { optPixel_Click(); });
    connect(optMass, &QRadioButton::clicked, this, [this] { optMass_Click(); });
    connect(optNoSchrift, &QRadioButton::clicked, this, [this] { labelOption_Click(1); });
    connect(optRandSchrift, &QRadioButton::clicked, this, [this] { labelOption_Click(2); });
    connect(optPlqRandSchrift, &QRadioButton::clicked, this, [this] { labelOption_Click(3); });
    connect(optZentrSchrift, &QRadioButton::clicked, this, [this] { labelOption_Click(4); });
    connect(btnFarbe, &QPushButton::clicked, this, [this] { btnFarbe_Click(); });
    connect(btnSchrift, &QPushButton::clicked, this, [this] { btnSchrift_Click(); });
    connect(btnGetTxt, &QPushButton::clicked, this, [this] { btnGetTxt_Click(); });
    connect(btnVorschau, &QPushButton::clicked, this, [this] { btnVorschau_Click(); });
    connect(btnTake, &QPushButton::clicked, this, [this] { btnTake_Click(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancel_Click(); });
}

namespace {
// The wizard's variables outlive the window (a later opening finds them).
struct Kept {
    // Form_Unload fills this struct by position from a braced list, so the order of the fields
    // here and of the values there must stay the same.
    short Rastersize = 0;
    float RastersizePix = 0;
    int X_Begin = 0, Y_Begin = 0, X_End = 0, Y_End = 0;
    int nBereichBreite = 0, nBereichHoehe = 0;
    QString SchriftArt;
    short SchriftSize = 0;
};
Kept kept;
}  // namespace

// Sets Prop to all zeros, which keeps the option handlers from acting, then takes back the values
// the last window left behind. The typed size text is not among them; Raster_Ini and
// Raster_bearbeiten set it.
void frmRaster::Form_Load()
{
    doc::ToolWindowForm::Form_Load();
    Prop = QStringLiteral("0000000000");
    Rastersize = kept.Rastersize;
    RastersizePix = kept.RastersizePix;
    X_Begin = kept.X_Begin;
    Y_Begin = kept.Y_Begin;
    X_End = kept.X_End;
    Y_End = kept.Y_End;
    nBereichBreite = kept.nBereichBreite;
    nBereichHoehe = kept.nBereichHoehe;
    SchriftArt = kept.SchriftArt;
    SchriftSize = kept.SchriftSize;
    showImage(109);
}

// Saves the design before the base class unloads the window, and redraws the map last so that a
// preview still drawn on it goes away. Each step after the saving skips its own errors, so a
// failing colour window or redraw does not keep this window open.
void frmRaster::Form_Unload(int& Cancel)
{
    kept = {Rastersize, RastersizePix, X_Begin, Y_Begin, X_End, Y_End, nBereichBreite, nBereichHoehe,
            SchriftArt, SchriftSize};
    vb::ignoreErrors([] { ::frmFarb.unload(); });
    doc::ToolWindowForm::Form_Unload(Cancel);
    vb::ignoreErrors([] {
        if (::Map.loaded())
            mapview::Redraw_Map();
    });
}

void frmRaster::unloadWhenIdle()
{
    if (!::frmRaster.loaded())
        return;
    // takeRows handles events while it writes, so a request to close can arrive in the middle of
    // it. The window is then only hidden and marked; btnTake_Click unloads it once takeRows has
    // returned. Unloading here would take the window away from under its own running method.
    frmRaster& w = *::frmRaster;
    if (w.taking_) {
        w.unloadPending_ = true;
        w.hide();
        return;
    }
    ::frmRaster.unload();
}

// --- small helpers ------------------------------------------------------------

void frmRaster::showImage(int number)
{
    image_ = number;
    Image1->setPixmap(QPixmap(QStringLiteral(":/gridsquares/%1.svg").arg(number)));
}

void frmRaster::setHint(const QString& text)
{
    lblEckpkt->setText(text);
}

void frmRaster::backToWindowColour(ui::ColourButton* button)
{
    button->setBackColor(kWindowBack);
}

void frmRaster::selectTab(int index)
{
    // Qt reports a tab change only when the index really changes. For the tab already in front the
    // handler is called directly, so its page is refreshed in both cases.
    if (TabStrip->currentIndex() == index)
        TabStrip_Click();
    else
        TabStrip->setCurrentIndex(index);  // the handler runs on the change
}

void frmRaster::rebuildSizeList()
{
    // The sizes carry no unit; the map's scale unit, which starts with a blank (" m"), is added to
    // each line. The numbers are padded so that they line up in the list's fixed-width font.
    static const char* const sizes[] = {"     1 * 1",       "     2 * 2",       "     5 * 5",
                                        "    10 * 10",      "    20 * 20",      "    50 * 50",
                                        "   100 * 100",     "   200 * 200",     "   500 * 500",
                                        "  1000 * 1000",    "  2000 * 2000",    "  5000 * 5000",
                                        " 10000 * 10000",   " 20000 * 20000",   " 50000 * 50000",
                                        "100000 * 100000",  "200000 * 200000",  "500000 * 500000"};
    // Clearing and filling the list changes the edit text, and the connected handler would store
    // each of those texts in RastersizeText. With the signals blocked, the typed or chosen size
    // survives the rebuild and is written back at the end.
    const QSignalBlocker block(cmbSize);
    cmbSize->clear();
    for (const char* s : sizes)
        cmbSize->addItem(QString::fromLatin1(s) + ::Map->MASSEINHT);
    cmbSize->setCurrentIndex(-1);
    // "Größe" stands for "no size yet"; btnVorschau_Click tests for this very word, so both places
    // must change together.
    cmbSize->setEditText(RastersizeText.isEmpty() ? QStringLiteral("Größe") : RastersizeText);
}

// --- the wizard window --------------------------------------------------------

void frmRaster::Raster_Ini()
{
    // Sets the window up for a new grid: whole map, no size, no corners tab. It comes after
    // Form_Load and is what opens the handlers to clicks.
    offerCornersTab(TabStrip, false);
    optGesamt->setChecked(true);
    RastersizeText.clear();
    // Runs before Prop is set. While Prop still begins with '0', the size tab rebuilds its list
    // unconditionally, here with the cleared size text.
    TabStrip_Click();
    optKoordinaten->setVisible(::Map->Grid >= 1);
    vb::ignoreErrors([] { ::Map->Text2->hide(); });
    Prop = QStringLiteral("1000000000");
}

void frmRaster::TabStrip_Click()
{
    // Refreshes the page that has come to the front. It runs on user clicks, through selectTab,
    // and directly after the window's state was changed; texts written to a page's label before
    // this call are replaced by the page's own.
    const int tab = TabStrip->currentIndex();
    switch (tab) {
    case 0:
        btnVorschau->setText(QStringLiteral("Vorschau"));
        backToWindowColour(btnVorschau);
        vb::ignoreErrors([] { analysis::Check_Massstab(); });
        lblSize->setText(res(::Map->Masstab ? 1215 : 1214));
        // Takes away the coloured background that showSizeTab gave the label when a size was
        // missing or had no unit.
        lblSize->setPalette(QPalette());
        // The list follows the map's scale unit, which a loaded table or an
        // import may have changed.
        if (Prop.startsWith(u'0') || cmbSize->currentText() != RastersizeText ||
            !cmbSize->itemText(0).endsWith(::Map->MASSEINHT))
            rebuildSizeList();
        break;
    case 1:
        lblBereich->setText(res(1218));
        if (optGesamt->isChecked()) {
            btnVorschau->setEnabled(true);
            showImage(109);
        } else if (optTeil->isChecked()) {
            showImage(110);
        } else if (optFree->isChecked()) {
            showImage(111);
        }
        break;
    case 2:
        // Without an offered corners tab control goes to the area tab. selectTab runs this handler
        // again for tab 1, so nothing more may happen here.
        if (TabStrip->tabText(2).isEmpty()) {
            selectTab(1);
            return;
        }
        showImage(112);
        if (optMap->isChecked())
            optMap->setChecked(false);
        Eckpunkt_Eingabe();
        Set_Eckpunkte();
        break;
    case 3:
        Check_Beschriftung();
        break;
    case 4:
        lblInfo->setText(res(1210) + res(1212));
        break;
    default:
        break;
    }
}

void frmRaster::cmbSize_Click()
{
    // Takes the chosen line or typed text as the new size and offers a fresh preview. Before the
    // window is set up the text is only stored.
    RastersizeText = cmbSize->currentText();
    if (!Prop.startsWith(u'0')) {
        short mode = 1;
        Set_Buttons(mode);
        // A zero X_End means "no corners yet". For a part of the map whose corners are not typed
        // in, the next previewArea then reads them from the grid in the table or asks for them,
        // rather than using the corners the last preview had fitted to the old size.
        X_End = 0;
    }
}

// mode runs from 1 to 4 in the order of the four label options and is the same number the header
// row stores in Ymap. Modes 2 and 3 share one sample picture. The choice goes into the table at
// once through Set_Beschriftung.
void frmRaster::labelOption_Click(int mode)
{
    if (Prop.startsWith(u'0'))
        return;
    static const int patterns[] = {113, 114, 114, 115};
    pattern_ = patterns[mode - 1];
    imgSchrift->setPixmap(QPixmap(QStringLiteral(":/gridsquares/%1.svg").arg(pattern_)));
    QRadioButton* opts[] = {optNoSchrift, optRandSchrift, optPlqRandSchrift, optZentrSchrift};
    for (int i = 0; i < 4; ++i)
        opts[i]->setChecked(i == mode - 1);
    short nArt = short(mode);
    Set_Beschriftung(nArt);
}

void frmRaster::btnFarbe_Click()
{
    // The tag is set while the colour window opens and stays set only for a grid already in the
    // table (Prop '3'); in any other state it is cleared again at the end.
    backToWindowColour(btnVorschau);
    forms::frmFarb& farb = *::frmFarb;
    // A pick recolours the existing grid only while a grid is being edited;
    // a new design takes the colours at the take-over.
    btnFarbe->Tag = QStringLiteral("cg");
    farb.show();
    for (QWidget* w : std::initializer_list<QWidget*>{farb.lblVG, farb.lblHG, farb.lblRA, farb.btnHG, farb.btnRA})
        if (w)
            w->hide();
    farb.setWindowTitle(QStringLiteral("Planquadrate ") + btnFarbe->text());
    if (!Prop.startsWith(u'3'))
        btnFarbe->Tag.clear();
}

void frmRaster::btnSchrift_Click()
{
    backToWindowColour(btnVorschau);
    vb::ignoreErrors([] { ::frmFarb.unload(); });
    // The font window is opened with the recordset on the grid's header row. Check_Raster moves
    // there when another row is current; if the Typ is still not 17, there is no shown grid (a
    // hidden one has a negative Typ) and the message ends the call.
    if (typOfCurrent() != 17)
        vb::ignoreErrors([] { gridsquares::Check_Raster(); });
    if (typOfCurrent() != 17) {
        vb::MsgBox(res(1289), ui::vbInformation, QStringLiteral("Beschriftung der Planquadrate"));
        return;
    }
    forms::frmSchrift& font = *::frmSchrift;
    font.show();
    vb::ignoreErrors([&] { font.cmdRotate->setEnabled(false); });
}

void frmRaster::btnGetTxt_Click()
{
    // Only checks that all four fields hold something. Whether the values make sense is decided in
    // previewArea, which refuses a P2 coordinate that reads as 0.
    for (QLineEdit* t : {txt1x, txt1y, txt2x, txt2y}) {
        if (t->text().trimmed().isEmpty()) {
            vb::MsgBox(QStringLiteral("Bitte füllen Sie alle vier Eingabefelder P1x,P1y,P2x und P2y für die "
                                      "Eckpunkte des Rasterfeldes aus."),
                       ui::vbInformation, res(10) + QStringLiteral(": Eckpunkte des Rasteerfelds"));
            return;
        }
    }
    btnVorschau_Click();
}

void frmRaster::Set_Buttons(short& mode)
{
    // Puts the buttons into the state after a change of the design: preview offered, take-over
    // withdrawn. Mode 2, used after a finished take-over, turns the preview off as well. Resetting
    // the caption matters, as btnVorschau_Click decides by it whether to draw or to clear.
    btnVorschau->setBackColor(common::standardColour(12));
    btnVorschau->setText(QStringLiteral("Vorschau"));
    btnVorschau->setEnabled(true);
    btnTake->setEnabled(false);
    backToWindowColour(btnTake);
    if (mode == 2) {
        backToWindowColour(btnVorschau);
        btnVorschau->setEnabled(false);
    }
}

void frmRaster::btnCancel_Click()
{
    // Redraws first, so that a preview disappears even if the window is only hidden for now
    // because a take-over is running.
    vb::ignoreErrors([] { mapview::Redraw_Map(); });
    Tag.clear();
    unloadWhenIdle();
}

// --- area and corners -----------------------------------------------------------

void frmRaster::optGesamt_Click()
{
    // A '0' in front means the window is loaded but not yet set up, and the option handlers leave
    // everything as it is.
    if (Prop.startsWith(u'0'))
        return;
    showImage(109);
    optGesamt->setChecked(true);
    for (QRadioButton* b : {optKoordinaten, optPixel, optMass, optFree, optTeil})
        b->setChecked(false);
    short mode = 1;
    Set_Buttons(mode);
    offerCornersTab(TabStrip, false);
}

void frmRaster::optTeil_Click()
{
    if (Prop.startsWith(u'0'))
        return;
    optTeil->setChecked(true);
    optGesamt->setChecked(false);
    optFree->setChecked(false);
    showImage(112);
    // The tab is not offered yet at a first click, so Set_Eckpunkte only sets which corner options
    // are shown. Selecting the tab below runs the same steps again with the input fields.
    Set_Eckpunkte();
    offerCornersTab(TabStrip, true);
    selectTab(2);
    // The preview waits for the corners: Take_Bereich and btnGetTxt_Click each start it themselves
    // when these are given.
    btnVorschau->setEnabled(false);
    backToWindowColour(btnVorschau);
}

void frmRaster::optFree_Click()
{
    if (Prop.startsWith(u'0'))
        return;
    optFree->setChecked(true);
    optGesamt->setChecked(false);
    optTeil->setChecked(false);
    showImage(111);
}

namespace {
// Leaves exactly the chosen button of the group checked, also when the click itself has just
// toggled it off.
void selectOnly(QRadioButton* chosen, std::initializer_list<QRadioButton*> group)
{
    for (QRadioButton* b : group)
        b->setChecked(b == chosen);
}
}  // namespace

void frmRaster::optMap_Click()
{
    if (Prop.startsWith(u'0'))
        return;
    selectOnly(optMap, {optMap, optMass, optPixel, optKoordinaten});
    Eckpunkt_Eingabe();
    // Written after Eckpunkt_Eingabe, which puts its own hint into the same label; the other order
    // would lose this text. The pixel and scale options keep to the same order.
    setHint(res(1294));
    Tag.clear();
}

void frmRaster::optKoordinaten_MouseDown()
{
    if (Prop.startsWith(u'0'))
        return;
    selectOnly(optKoordinaten, {optMap, optMass, optPixel, optKoordinaten});
    Eckpunkt_Eingabe();
}

void frmRaster::optPixel_Click()
{
    if (Prop.startsWith(u'0'))
        return;
    selectOnly(optPixel, {optMap, optMass, optPixel, optKoordinaten});
    Eckpunkt_Eingabe();
    showImage(112);
    setHint(QStringLiteral("Pixel ") + res(1296));
}

void frmRaster::optMass_Click()
{
    if (Prop.startsWith(u'0'))
        return;
    selectOnly(optMass, {optMap, optMass, optPixel, optKoordinaten});
    Eckpunkt_Eingabe();
    showImage(112);
    // The unit is compared with its leading blank, as the map stores it. A unit outside these four
    // shows "?" in the hint; the calculation does not depend on the word.
    const QString unit = ::Map->MASSEINHT;
    QString word = QStringLiteral("?");
    if (unit == u" mm")
        word = QStringLiteral("Millimeter ");
    else if (unit == u" cm")
        word = QStringLiteral("Zentimeter ");
    else if (unit == u" m")
        word = QStringLiteral("Meter ");
    else if (unit == u" km")
        word = QStringLiteral("Kilometer ");
    setHint(word + res(1296));
}

void frmRaster::Eckpunkt_Eingabe()
{
    // The common step of the corner options: closes an open coordinate window, reopens it only for
    // the coordinates option, and shows the four input fields only for pixels and scale units.
    // Without an offered corners tab it does nothing.
    if (TabStrip->tabText(2).isEmpty())
        return;
    showImage(112);
    setHint(res(1291) + res(1292));
    if (::frmMDI->GPSfrm() && ::frmGPSData.loaded())
        vb::ignoreErrors([] { ::frmGPSData.unload(); });
    if (optKoordinaten->isChecked()) {
        // Coordinates need the map's coordinate grid. Without one the option is taken back after
        // the message, so no corner way is left chosen.
        if (::Map->Grid < 1) {
            strMeldung = res(1102);
            vb::MsgBox(strMeldung, ui::vbInformation, QStringLiteral("Keine Koordinaten"));
            optKoordinaten->setChecked(false);
            return;
        }
        setHint(res(1291) + res(1292));
        vb::ignoreErrors([this] { Show_Koordinatenfenster(); });
    }
    const bool typed = optPixel->isChecked() || optMass->isChecked();
    if (typed)
        setHint(res(1291));
    if (optMap->isChecked())
        setHint(res(1291) + res(1294));
    for (QWidget* w : std::initializer_list<QWidget*>{txt1x, txt1y, txt2x, txt2y, lbl1x, lbl1y, lbl2x, lbl2y, btnGetTxt})
        w->setVisible(typed);
}

void frmRaster::Set_Eckpunkte()
{
    // Offers only the ways the map can serve: coordinates need a coordinate grid, scale units need
    // a scale.
    optKoordinaten->setVisible(::Map->Grid >= 1);
    optPixel->setVisible(true);
    optMap->setVisible(true);
    optMass->setVisible(::Map->Masstab);
    setHint(res(1292));
    // isVisible is false as long as the corners page is not in front, even for an option that is
    // offered. Called from the area tab, this opens no coordinate window.
    if (optKoordinaten->isVisible() && optKoordinaten->isChecked())
        vb::ignoreErrors([this] { Show_Koordinatenfenster(); });
    Eckpunkt_Eingabe();
}

void frmRaster::Show_Koordinatenfenster()
{
    forms::frmGPSData& gps = *::frmGPSData;
    // Shown before it is measured, because Qt knows the frame around a window only once the window
    // is on the screen.
    gps.show();
    const QRect own = frameGeometry();
    const int height = gps.frameGeometry().height();
    // Near the top of the screen below the wizard, else above it.
    const int top = own.top() > height ? own.top() - height : own.top() + own.height();
    // With the wizard's top at 500 and a coordinate window 300 high, that window goes to 200,
    // right above. With the top at 100 there is no room, so it goes below the wizard's lower edge.
    gps.move(own.left(), top);
    setHint(res(1292));
}

void frmRaster::Take_Bereich()
{
    // Takes the map's cross as the second corner, in window pixels, and previews at once. The
    // first corner is not touched here, so X_Begin and Y_Begin must be set before the call.
    X_End = ::Map->XCross;
    Y_End = ::Map->YCross;
    btnVorschau_Click();
    // A grid refused as too many squares is not offered for the take-over.
    if (bZuKlein || bZuviele_)
        return;
    btnVorschau->setText(QStringLiteral("<< Zurück"));
    btnVorschau->setEnabled(true);
    btnTake->setEnabled(true);
    vb::ignoreErrors([] { ::Map->surface().setDrawMode(13); });
    raise();
}

// --- preview ------------------------------------------------------------------

void frmRaster::showSizeTab()
{
    // The tab comes first: its handler resets the label's text and background, so the colour here,
    // and any text a caller adds, must follow it.
    selectTab(0);
    QPalette p = lblSize->palette();
    p.setColor(QPalette::Window, gdi::toQColor(common::standardColour(14)));
    lblSize->setPalette(p);
}

namespace {
struct Stop {};  // the preview ends without its end part
// Ends a preview that would give too many squares. It is raised for two reasons: a size that does
// not fit the 16-bit Rastersize (count 0, with a text in why) or an estimate above 2000 squares
// (count filled, why empty).
struct TooMany {
    long count;
    QString why;  // a size past the counter's range: the overflow's text
};
}  // namespace

// One button with two jobs, told apart by its caption: "<< Zurück" wipes the preview and withdraws
// the take-over, any other caption reads the size and draws. Failures from previewArea and
// previewDraw arrive here as exceptions; OK on their message goes on to show the text in the
// information tab, Cancel leaves at once.
void frmRaster::btnVorschau_Click()
{
    int passes = 0;
    int prefix = 0;
    bZuviele_ = false;
    try {
        // strMeldung names the step reached, so the message for a runtime error says where it
        // happened. After success it holds the result, which ends up in lblInfo.
        strMeldung = QStringLiteral("Step: 0");
        if (btnVorschau->text() == u"<< Zurück") {
            mapview::Redraw_Map();
            btnVorschau->setEnabled(false);
            btnVorschau->setText(QStringLiteral("Vorschau"));
            btnTake->setEnabled(false);
            backToWindowColour(btnTake);
            mapview::Redraw_Map();
            strMeldung = QStringLiteral("Raster gelöscht");
        } else {
            strMeldung = QStringLiteral("Step: 1");
            if (btnVorschau->BackColor() != kWindowBack) {
                if (Prop.startsWith(u'3')) {
                    if (::frmMDI->GPSfrm() && ::frmGPSData.loaded())
                        vb::ignoreErrors([] { ::frmGPSData.unload(); });
                    Tag.clear();
                }
                backToWindowColour(btnVorschau);
            }
            const QString size = cmbSize->currentText().trimmed();
            if (size.isEmpty() || size == u"Größe") {
                showSizeTab();
                // The hint is added to the text the tab's handler has just written; before
                // showSizeTab it would be overwritten.
                lblSize->setText(lblSize->text() + res(1222));
                return;
            }
            strMeldung = QStringLiteral("Step: 2");
            double value = 0;
            bool haveValue = true;
            const int star = size.indexOf(u'*');
            // A text without "*" gives its first run of digits, so "ca. 250 m" gives 250 and "12.5
            // m" gives 12. A text with "*" gives the number before it, so "   500 * 500 m" gives
            // 500.
            if (star < 0) {
                int i = 0;
                while (i < size.size() && !(size.at(i) >= u'0' && size.at(i) <= u'9'))
                    ++i;
                int j = i;
                while (j < size.size() && size.at(j) >= u'0' && size.at(j) <= u'9')
                    ++j;
                // Without any digit, the size of the last preview stays in force instead of
                // becoming 0.
                haveValue = j > i;
                value = size.mid(i, j - i).toDouble();
            } else {
                value = gridsquares::leadingNumber(size.left(star));
            }
            if (haveValue) {
                // Tested before the cast to short, which would otherwise turn a large size into a
                // wrong, possibly negative one. 32767 is the largest size accepted; 40000 ends
                // here with the overflow text.
                if (roundEven(value) > 32767 || roundEven(value) < -32768)
                    throw TooMany{0, vb::errorText(6)};
                Rastersize = short(roundEven(value));
            }
            // A size without the map's unit is still used, read in that unit. The label names the
            // number and unit taken, and the preview goes on.
            if (!size.contains(::Map->MASSEINHT)) {
                showSizeTab();
                lblSize->setText(lblSize->text() + res(1220) + QString::number(Rastersize) + ::Map->MASSEINHT);
            }
            // previewArea has already shown its own message when it returns false, so nothing is
            // drawn and the captions stay as they were.
            if (!previewArea())
                return;
            previewDraw(passes, prefix);
            // The caption changes before the count is checked. A grid refused as too many is
            // already drawn, and the next click on the button must clear it.
            btnVorschau->setText(QStringLiteral("<< Zurück"));
            // A rough upper estimate from the rows walked and whole blocks of 54 columns. With up
            // to 52 columns, 37 row passes give 37 * 54 = 1998 and are accepted, 38 give 2052 and
            // are refused. With 60 columns prefix is 1, so 10 passes count as 10 * 2 * 54 = 1080.
            const long count = long(passes) * (prefix + 1) * 54;
            if (count > 2000)
                throw TooMany{count, {}};
            btnTake->setEnabled(true);
            btnTake->setBackColor(common::standardColour(12));
            strMeldung = QStringLiteral("Raster entworfen.");
        }
    } catch (const Stop&) {
        return;
    } catch (const TooMany& t) {
        // Tells Take_Bereich that the grid was refused, as this method returns nothing.
        bZuviele_ = true;
        strMeldung = QStringLiteral("Zuviele Planquadrate.") + QChar(13) + QString::number(t.count) + QChar(13);
        nAntwort = vb::MsgBox(strMeldung + t.why, ui::vbOKCancel + ui::vbInformation, res(10));
        if (nAntwort == ui::vbCancel)
            return;
    } catch (const vb::VbError& e) {
        nAntwort = vb::MsgBox(strMeldung + e.description(), ui::vbOKCancel + ui::vbInformation, res(10));
        if (nAntwort == ui::vbCancel)
            return;
    }
    show();
    raise();
    lblInfo->setText(strMeldung);
}

// Works out the square's side, the area and the counts nSpalten and nZeilen, all in pixels of the
// map window, and fits the area to whole squares. False means the reason has been shown and there
// is nothing to draw.
bool frmRaster::previewArea()
{
    forms::Map& map = *::Map;
    strMeldung = QStringLiteral("Step: 3");
    // Two steps: the scale turns the size into map pixels, the zoom factor turns those into window
    // pixels. A size of 400 with MASS 2 and Bzf 2 gives 400 / 2 / 2 = 100. The fraction is kept,
    // as rounding here would add up over many squares.
    RastersizePix = float(Rastersize / map.MASS / map.Bzf);
    if (optGesamt->isChecked()) {
        // The whole map starts at 0 without the scroll offset. btnTake_Click scrolls to the start
        // for this area, because takeRows adds SX and SY to the corners.
        X_Begin = 0;
        Y_Begin = 0;
        X_End = int(roundEven(doc::nMapWidth / map.Bzf));
        Y_End = int(roundEven(doc::nMapHeight / map.Bzf));
        nBereichBreite = X_End;
        nBereichHoehe = Y_End;
    } else if (optTeil->isChecked()) {
        if (optPixel->isChecked() || optMass->isChecked()) {
            double v[4] = {};
            QLineEdit* f[4] = {txt1x, txt1y, txt2x, txt2y};
            for (int i = 0; i < 4; ++i)
                v[i] = gridsquares::leadingNumber(f[i]->text());
            // leadingNumber gives 0 for unreadable text as well, and a second corner at 0 would
            // leave no area. P1 may be 0, the map's edge.
            if (v[2] == 0 || v[3] == 0) {
                strMeldung = QStringLiteral("Ungültige(r) Wert(e) in den Eingabefeldern P1x,P1y,P2x oder P2y für "
                                            "die Eckpunkte des Rasterfelds.");
                nAntwort = vb::MsgBox(strMeldung, ui::vbInformation, res(10) + QStringLiteral("Eingabewerrte"));
                return false;
            }
            // Typed values count from the map's upper left corner, in scale units or map pixels.
            // With MASS 2, SX 100 and Bzf 2, a P1x of 1000 gives (1000 / 2 - 100) / 2 = 200 in the
            // window; takeRows turns it back with 200 * 2 + 100 = 500 map pixels.
            const double perUnit = optMass->isChecked() ? map.MASS : 1.0;
            X_Begin = int(roundEven((v[0] / perUnit - map.SX) / map.Bzf));
            Y_Begin = int(roundEven((v[1] / perUnit - map.SY) / map.Bzf));
            X_End = int(roundEven((v[2] / perUnit - map.SX) / map.Bzf));
            Y_End = int(roundEven((v[3] / perUnit - map.SY) / map.Bzf));
        } else if (X_End == 0 || Y_End == 0) {
            if (X_End < 1 && typOfCurrent() == 17) {
                // The corners of the grid already in the map.
                vb::ignoreErrors([&] {
                    // The header row holds the lower right corner in Xline and Yline; the row
                    // after it is the first square, whose Xmap and Ymap are the upper left corner.
                    // This relies on takeRows writing the squares directly behind the header. The
                    // bookmark brings the recordset back to the header.
                    const QString header = rs().Bookmark();
                    X_End = int(roundEven((rs().Fields(QStringLiteral("Xline")).Value().toDouble() - map.SX) / map.Bzf));
                    Y_End = int(roundEven((rs().Fields(QStringLiteral("Yline")).Value().toDouble() - map.SY) / map.Bzf));
                    rs().MoveNext();
                    X_Begin = int(roundEven((rs().Fields(QStringLiteral("Xmap")).Value().toDouble() - map.SX) / map.Bzf));
                    Y_Begin = int(roundEven((rs().Fields(QStringLiteral("Ymap")).Value().toDouble() - map.SY) / map.Bzf));
                    rs().setBookmark(header);
                });
            }
            if (X_End == 0 || Y_End == 0) {
                strMeldung = QStringLiteral("Ungültige(r) Wert(e) in den Eingabefeldern P1x,P1y,P2x oder P2y für "
                                            "die Eckpunkte des Rasterfelds.");
                nAntwort = vb::MsgBox(strMeldung, ui::vbInformation, res(10) + QStringLiteral("Eingabewerrte"));
                return false;
            }
        }
        // The distance counts, whichever corner was given first; the end corner is set anew below
        // from the start corner plus this size.
        nBereichBreite = std::abs(X_End - X_Begin);
        nBereichHoehe = std::abs(Y_End - Y_Begin);
    }
    strMeldung = QStringLiteral("Step: 4");
    bZuKlein = false;
    // Brings the information tab to the front before its label is written, since the tab's handler
    // fills in its own text.
    selectTab(4);
    QString info;
    // A square wider or higher than the area is refused, with a separate text for each direction.
    // bZuKlein tells Take_Bereich not to offer the take-over.
    if (RastersizePix > nBereichBreite)
        info = res(1238);
    if (RastersizePix > nBereichHoehe)
        info += res(1240);
    if (!info.isEmpty()) {
        lblInfo->setText(info + res(1242));
        bZuKlein = true;
        Tag.clear();
        mapview::Redraw_Map();
        return false;
    }
    lblInfo->clear();
    strMeldung = QStringLiteral("Step: 5");
    const long side = roundEven(RastersizePix);
    // A side of half a pixel or less rounds to 0, and the remainder taken below would then divide
    // by zero. The exception gives the user a message through btnVorschau_Click instead.
    if (side == 0)
        throw vb::VbError(11, QStringLiteral("Division durch Null"));
    // The count is rounded to the nearest whole number and the area follows it. With a side of
    // 300, a width of 1000 gives 3 columns and shrinks to 900, while 1100 gives 4 columns and
    // grows to 1200, past the chosen corner.
    nSpalten = short(roundEven(nBereichBreite / RastersizePix));
    if (nBereichBreite % side != 0) {
        nBereichBreite = int(roundEven(nSpalten * RastersizePix));
        lblInfo->setText(res(1234));
        selectTab(4);
    }
    nZeilen = short(roundEven(nBereichHoehe / RastersizePix));
    if (nBereichHoehe % side != 0) {
        nBereichHoehe = int(roundEven(nZeilen * RastersizePix));
        lblInfo->setText(res(1234));
    }
    X_End = X_Begin + nBereichBreite;
    Y_End = Y_Begin + nBereichHoehe;
    lblInfo->setText(lblInfo->text() + res(1235) + res(1233));
    return true;
}

// Draws the lines and labels straight onto the map's surface without storing anything, so the next
// redraw removes them. passes returns the row lines walked and prefix the further blocks of
// columns; both serve the caller's estimate of the number of squares.
void frmRaster::previewDraw(int& passes, int& prefix)
{
    forms::Map& map = *::Map;
    strMeldung = QStringLiteral("Step: 6");
    mapview::Redraw_Map();
    // Only two label kinds are written in the preview: along the map edge (2) and in the squares
    // (4). The other choices show the lines alone.
    const int mode = optZentrSchrift->isChecked() ? 4 : optRandSchrift->isChecked() ? 2 : 1;
    // The text height of each row, with index 0 unused and 0 meaning "not shown in the window".
    // The column loop needs them to write the full label in the middle of a square.
    std::vector<int> heights(std::size_t(nZeilen) + 2, 0);
    gdi::Surface& s = map.surface();
    s.setForeColor(0);
    s.setDrawMode(13);
    s.setDrawWidth(2);
    s.setFontName(QStringLiteral("Arial"));
    s.setFontSize(8);
    const int width = int(s.ScaleWidth());
    const int height = int(s.ScaleHeight());
    // Cuts the grid to the part the window shows. The loops still walk from the real start of the
    // grid, so that the numbering stays right.
    auto clip = [&](int& xs, int& xe, int& ys, int& ye) {
        xs = std::max(X_Begin, 0);
        xe = std::min(X_End, width);
        ys = std::max(Y_Begin, 0);
        ye = std::min(Y_End, height);
    };
    int xs, xe, ys, ye;
    clip(xs, xe, ys, ye);
    const int hA = int(roundEven(s.TextHeight(QStringLiteral("A"))));
    // Centres one line of text in the square: a side of 60 and a text height of 14 give 30 - 7 =
    // 23 pixels below the line.
    const int dy = int(roundEven(RastersizePix / 2 - hA / 2.0));
    // Row numbers stand left of the grid when more than one square's width is free there,
    // otherwise at the window's edge. With a side of 60 and a text height of 14, a grid starting
    // at 100 has them at 85, one starting at 40 at 1.
    const int rowX = xs > RastersizePix ? xs - hA - 1 : 1;
    auto print = [&](double x, double y, const QString& text) {
        s.setCurrentX(x);
        s.setCurrentY(y);
        s.Print(text);
    };

    strMeldung = QStringLiteral("Step: 7");
    int row = 0;
    double lastLine = 0;
    // y adds up a fraction, so it may end a little beyond Y_End; the extra pixel in the limit
    // still lets the last line be drawn.
    for (float y = float(Y_Begin); y <= float(Y_End + 1); y += RastersizePix) {
        ++row;
        // Rows above the window are counted but not drawn. Counting before this test keeps the
        // number of the first visible row correct.
        if (y < ys || lastLine > ye)
            continue;
        s.Line(xs, y, xe, y);
        lastLine = y;
        const double textY = y + dy;
        // Stops at the grid's last line or below the window's edge. passes therefore counts at
        // most down to the bottom of the window, not the rows hidden below it.
        if (y + 1 >= Y_End || textY > height)
            break;
        if (mode == 2)
            print(rowX, textY, QString::number(row));
        if (y > 0 && y < RastersizePix && y > Y_Begin && mode == 2) {
            // The window's top edge cuts the row above: its number at x 1.
            const long half = roundEven(y / 2 - hA / 2.0);
            // Picks the place by the room left above the line. With a text height of 14, a line at
            // y 50 puts the number at 32, centred; at 30 it goes to 15, half way; at 25 to 11,
            // directly above the line; at 10 there is no room and -1 leaves the number out.
            double at = -1;
            if (hA < half)
                at = y - (y / 2 - hA / 2.0);
            else if (hA < roundEven(y / 2))
                at = y / 2;
            else if (hA < roundEven(y))
                at = y - hA;
            else if (hA == roundEven(y))
                at = textY;
            if (at >= 0)
                print(1, at, QString::number(row - 1));
        }
        if (row < int(heights.size()))
            heights[std::size_t(row)] = int(textY);
    }
    passes = row;

    int column = 0;
    int nSpalte = 0;
    prefix = 0;
    // Labels start at the middle of the square; their width is not taken into account.
    const int dx = int(roundEven(RastersizePix / 2));
    clip(xs, xe, ys, ye);
    const int colY = ys > RastersizePix ? ys - 5 : 3;
    // One pixel more, so that a last line whose summed position lies slightly beyond the end is
    // still drawn.
    ++xe;
    auto printColumn = [&](double x, const QString& label) {
        if (mode == 2) {
            print(x, colY, label);
        } else if (mode == 4) {
            // Rows the window did not show have no height: no label for them.
            for (int i = 1; i <= nZeilen; ++i)
                if (heights[std::size_t(i)] > 0)
                    print(double(roundEven(x - 2)), heights[std::size_t(i)], label + QString::number(i));
        }
    };
    for (float x = float(X_Begin); x <= float(X_End + 1); x += RastersizePix) {
        ++column;
        // prefix goes up at column 53 and then after every further 53 columns. It serves the
        // estimate of the count alone; the labels themselves come from columnLabel.
        if (++nSpalte == 53) {
            nSpalte = 0;
            ++prefix;
        }
        if (x < xs || x > xe)
            continue;
        s.Line(x, ys, x, ye);
        const double textX = x + dx;
        if (x + 1 >= X_End || textX > width)
            break;
        printColumn(textX, gridsquares::columnLabel(column));
        // The column cut by the window's left edge gets its label in the middle of what is
        // visible: with the line at 40 the label starts at 20.
        if (x > 0 && x < RastersizePix && x > X_Begin)
            printColumn(x / 2, gridsquares::columnLabel(column - 1));
    }
    map.update();
}

void frmRaster::Set_Beschriftung(short& nArt)
{
    // Stores the label mode in the header row's Ymap and redraws the map with it, for as long as
    // this object lives without an undo of its own. The button for the font goes off for mode 1,
    // which has no labels.
    doc::WriteWithoutUndo noUndo;
    btnSchrift->setEnabled(nArt != 1);
    if (nArt <= 0)
        return;
    vb::ignoreErrors([&] {
        // All steps share one error guard: if no grid row is found, the failing bookmark or edit
        // ends the block and neither the table is marked as changed nor the map redrawn.
        if (typOfCurrent() != 17)
            gridsquares::Check_Raster();
        ::Map->Lesezeichen = rs().Bookmark();
        rs().Edit();
        rs().Fields(QStringLiteral("Ymap")).setValue(nArt);
        rs().Update();
        markDirty();
        mapview::Redraw_Map();
        // Goes back to the header row after the redraw, so that a following font or label choice
        // finds it as the current row.
        rs().setBookmark(::Map->Lesezeichen);
    });
}

void frmRaster::Check_Beschriftung()
{
    // Label settings live in the header row, so they can be changed only once the grid is in the
    // table (Prop '3'). Before that the page shows an explanation in their place.
    const bool taken = Prop.startsWith(u'3');
    if (!taken)
        lblBeschriftung->setText(res(1284));
    for (QWidget* w :
         std::initializer_list<QWidget*>{optNoSchrift, optRandSchrift, optPlqRandSchrift, optZentrSchrift, imgSchrift})
        w->setVisible(taken);
    btnSchrift->setEnabled(taken);
    btnFarbe->setEnabled(taken);
    lblBeschriftung->setVisible(!taken);
}

// --- take-over ------------------------------------------------------------------

void frmRaster::btnTake_Click()
{
    // takeRows handles events while it writes, so a second call could arrive before the first has
    // ended; it would write a second grid between the rows of the first.
    if (taking_)
        return;
    // A take-over refused before the grid changed leaves the undo before it.
    doc::UndoOfferScope undo;
    forms::Map& map = *::Map;
    forms::frmMDI& mdi = *::frmMDI;
    // The preview of the whole map counts from the map's corner, while takeRows adds the scroll
    // offset. Scrolling to the start first makes both agree.
    if (optGesamt->isChecked()) {
        vb::ignoreErrors([&] {
            mdi.Karte = false;
            map.HScroller->setValue(0);
            mdi.Karte = true;
            map.VScroller->setValue(0);
        });
    }
    vb::ignoreErrors([] {
        doc::Close_Tabelle(0);
        doc::Open_Tabelle(1);
    });
    doc::offerUndo(QStringLiteral("Raster übernehmen"));

    // A missing size is reported before the existing grid is touched, so the
    // map keeps its grid.
    if (Rastersize < 1) {
        vb::MsgBox(res(1290), ui::vbInformation, res(10));
        return;
    }
    // An existing grid, shown or hidden (a negative value), is replaced only after the user
    // agrees. Delete_Raster must run before the new rows are written, as it removes grid rows by
    // their Typ and would take the new ones too.
    if (map.Planqadr != 0) {
        QString text = res(1236);
        if (map.Planqadr < 0)
            text += res(1239);
        text += res(1237);
        if (vb::MsgBox(text, ui::vbOKCancel + ui::vbInformation, QStringLiteral("Planquadrate bereits vorhanden")) ==
            ui::vbCancel)
            return;
        Delete_Raster();
    }
    taking_ = true;
    // Turns off every button of the window while the rows are written, since clicks are still
    // handled in that time.
    for (QWidget* w : findChildren<QPushButton*>())
        w->setEnabled(false);
    takeRows();
    taking_ = false;
    // A close request that came during the writing is carried out now. The return is needed
    // because the window's members may no longer be used after the unload.
    if (unloadPending_) {
        unloadPending_ = false;
        ::frmRaster.unload();
        return;
    }
    // Preview and take-over are not turned on again here; a change of the design does that through
    // Set_Buttons.
    btnCancel->setEnabled(true);
    btnFarbe->setEnabled(true);
    btnSchrift->setEnabled(true);
    btnGetTxt->setEnabled(true);
}

// Writes the previewed grid into the entry table: header row, then the squares row by row, then
// the other entries are moved behind the grid. It needs the corners, side and counts of the last
// preview, and at the end it passes the new state to the menus, the map and this window.
void frmRaster::takeRows()
{
    doc::CurrentRowGuard keepCurrentRow;
    forms::Map& map = *::Map;
    forms::frmMDI& mdi = *::frmMDI;
    forms::frmFarb& farb = *::frmFarb;
    short nFarbeVG = farb.VG;
    // Colour index 15 is not used for the grid; 8 takes its place, and the colour window's button
    // is changed to show it.
    if (nFarbeVG == 15) {
        nFarbeVG = 8;
        vb::ignoreErrors([&] { farb.btnVG->setBackColor(entries::arrPalette(8)); });
    }
    vb::ignoreErrors([&] { map.surface().setForeColor(entries::arrPalette(nFarbeVG)); });
    short nFarbeHG = farb.HG;
    // Keeps the two colours apart: VG 8 with HG 8 gives HG 15 - 8 = 7. As 15 is odd, the result
    // can never equal the index it was taken from.
    if (nFarbeHG == nFarbeVG)
        nFarbeHG = short(15 - nFarbeVG);
    if (map.DrawBreite < 1)
        map.DrawBreite = 1;

    forms::frmBMP_Info& info = *::frmBMP_Info;
    info.setWindowTitle(QStringLiteral("Planquadrate übernehmen"));
    info.cancelsGridTakeOver = true;
    info.lblHinweis->setText(res(1285));
    info.setProgress(0, 1);
    info.btnOK->setText(QStringLiteral("Abbrechen"));
    info.btnOK->setBackColor(common::standardColour(12));
    info.btnOK->show();
    info.move(info.x(), 0);
    info.show();
    info.raise();
    QApplication::setOverrideCursor(Qt::WaitCursor);

    const float bzf = map.Bzf;
    // The reverse of previewArea: window pixels times the zoom factor plus the scroll offset give
    // map pixels. The scroll position and zoom must still be those of the preview.
    const short x1 = short(roundEven(X_Begin * bzf + map.SX));
    const short x2 = short(roundEven(X_End * bzf + map.SX));
    const short y1 = short(roundEven(Y_Begin * bzf + map.SY));
    const short y2 = short(roundEven(Y_End * bzf + map.SY));
    const float step = bzf * RastersizePix;

    // Packs two choices into one number for the header's Xmap: the hundreds give the area, the
    // last digit the way the corners were given. 204 is a part of the map chosen in the map;
    // Raster_bearbeiten takes the number apart again.
    int areaCode = optGesamt->isChecked() ? 100 : optTeil->isChecked() ? 200 : optFree->isChecked() ? 300 : 0;
    if (optKoordinaten->isChecked())
        areaCode += 1;
    else if (optPixel->isChecked())
        areaCode += 2;
    else if (optMass->isChecked())
        areaCode += 3;
    else if (optMap->isChecked())
        areaCode += 4;
    const int labelMode = optRandSchrift->isChecked()      ? 2
                          : optPlqRandSchrift->isChecked() ? 3
                          : optZentrSchrift->isChecked()   ? 4
                                                           : 1;
    if (SchriftArt.isEmpty())
        SchriftArt = QStringLiteral("Arial");
    if (SchriftSize < 3)
        SchriftSize = 12;

    dao::Database& db = doc::dbMap;
    // Remembers whether the transaction really began, so that the end commits only one that
    // exists; without it the rows are written one by one.
    const bool inTransaction = vb::ignoreErrors([&] { db.BeginTrans(); });
    std::optional<table::QuietGrid> quiet(std::in_place);
    QString headerBookmark;
    // The handler stands outside the loops, so an error ends the writing in either case. With OK
    // the rows written so far are kept and ordered as a grid; with Cancel the remaining steps are
    // left out.
    auto failure = [&](const vb::VbError& e) {
        return vb::MsgBox(e.description(), ui::vbOKCancel + ui::vbInformation, res(10)) == ui::vbCancel;
    };
    auto append = [&](const QString& eintrag, const QString& schrift, int groesse, int ra, double xm, double ym,
                      int xl, int yl, int typ, bool writeLine) {
        rs().MoveLast();
        rs().AddNew();
        rs().Fields(QStringLiteral("ID")).setValue(kPlan);
        rs().Fields(QStringLiteral("Eintrag")).setValue(eintrag);
        rs().Fields(QStringLiteral("VG")).setValue(nFarbeVG);
        rs().Fields(QStringLiteral("HG")).setValue(nFarbeHG);
        rs().Fields(QStringLiteral("RA")).setValue(ra);
        rs().Fields(QStringLiteral("Schrift")).setValue(schrift);
        rs().Fields(QStringLiteral("Größe")).setValue(groesse);
        rs().Fields(QStringLiteral("Xmap")).setValue(xm);
        rs().Fields(QStringLiteral("Ymap")).setValue(ym);
        if (writeLine) {
            rs().Fields(QStringLiteral("Xline")).setValue(xl);
            rs().Fields(QStringLiteral("Yline")).setValue(yl);
        }
        rs().Fields(QStringLiteral("Typ")).setValue(typ);
        rs().Update();
        // After Update a DAO recordset does not stand on the new row. Moving to the end makes the
        // row just added the current one, which the bookmarks taken below depend on.
        rs().MoveLast();
    };
    bool cancelled = false;
    try {
        // The header row uses the fields in its own way: Eintrag holds the size text, Xmap the
        // area code, Ymap the label mode, Xline and Yline the lower right corner.
        // Raster_bearbeiten, Check_Raster and previewArea read them in this meaning.
        append(cmbSize->currentText(), SchriftArt, SchriftSize, entries::nRA, areaCode, labelMode, x2, y2, 17,
               x2 > 0);
        headerBookmark = rs().Bookmark();
        const QString schrift = QStringLiteral("0 -") + map.MASSEINHT;
        int row = 0;
        for (float y = y1; y <= y2; y += step) {
            // The height is the distance between two rounded edges, so neighbouring squares meet
            // without gaps. With a step of 33.4 the edges 0, 33, 67 and 100 give heights of 33, 34
            // and 33.
            const int h = int(roundEven(y + step) - roundEven(y));
            // The limit includes the end line, so the loop would start one row too many: three
            // rows of 100 up to 300 also admit y = 300. The count from the preview stops that, and
            // the columns are limited in the same way.
            if (++row > nZeilen)
                break;
            info.setProgress(row, nZeilen);
            QCoreApplication::processEvents();
            // btnTake_Click lets no size below 1 through, so a value below 1 here was set while
            // events were handled and means that the run is to stop.
            if (Rastersize < 1) {
                cancelled = true;
                break;
            }
            int column = 0;
            for (float x = x1; x <= x2; x += step) {
                if (++column > nSpalten)
                    break;
                const int w = int(roundEven(x + step) - roundEven(x));
                const QString label = gridsquares::columnLabel(column) + u'-' + QString::number(row);
                append(label, schrift, Rastersize, farb.RA, x, y, w, h, 16, true);
            }
        }
        if (!cancelled) {
            map.Lesezeichen = rs().Bookmark();
            markDirty();
            map.Neu = false;
        }
    } catch (const vb::VbError& e) {
        cancelled = failure(e);
    }
    if (!cancelled && Rastersize >= 1) {
        // Bottom layer: every entry between the map's header row and the
        // grid moves behind it, Typ 15 rows keep their place.
        QSet<QString> stay;
        QString last;
        vb::ignoreErrors([&] {
            // Only the header was written, without any square; the order is then left as it is.
            if (rs().Bookmark() == headerBookmark)
                return;
            for (;;) {
                // Each round starts again behind the first row, because a move changes the order
                // of the rows. It ends when no movable entry is left before the Typ 17 row.
                rs().MoveFirst();
                rs().MoveNext();
                while (!rs().Eof()) {
                    const short t = typOfCurrent();
                    if (t == 17)
                        break;
                    if (t != 15 && !stay.contains(rs().Bookmark()))
                        break;
                    rs().MoveNext();
                }
                if (rs().Eof() || typOfCurrent() == 17)
                    break;
                const QString before = rs().Bookmark();
                // The same row coming up twice in a row means the move had no effect. It is
                // remembered and skipped from then on; without that the loop would not end.
                if (before == last) {
                    stay.insert(before);  // the move left it in place
                    continue;
                }
                last = before;
                int mode = 20;
                entries::Move_Eintrag(mode);
                vb::ignoreErrors([&] { map.Lesezeichen = rs().Bookmark(); });
            }
        });
    }
    if (inTransaction)
        vb::ignoreErrors([&] { db.CommitTrans(); });
    // The table display stays quiet until the transaction is closed, and wakes before the map and
    // menus are brought up to date.
    quiet.reset();
    if (!cancelled && Rastersize >= 1) {
        // A provisional "grid shown" for the menus and the redraw; Check_Raster below replaces it
        // by the label mode stored in the header row.
        map.Planqadr = 1;
        vb::ignoreErrors([] { gridsquares::Set_RasterMenus(); });
        mdi.mnuRasterAktiv->Tag = QStringLiteral("1");
        vb::ignoreErrors([] { mapview::Redraw_Map(); });
        Prop[0] = u'3';
        vb::ignoreErrors([] { gridsquares::Check_Raster(); });
        short mode = 2;
        Set_Buttons(mode);
        lblInfo->setText(res(1243));
        Tag = QStringLiteral("New");
    }
    // Qt keeps override cursors on a stack, so this call has to match the one at the start, after
    // a cancelled run as well.
    QApplication::restoreOverrideCursor();
    if (::frmBMP_Info.loaded())
        ::frmBMP_Info.unload();
}

// --- editing and deleting -----------------------------------------------------------

void frmRaster::Raster_bearbeiten()
{
    // Opens the window on the grid in the table. It goes ahead only for a shown grid whose header
    // row is current after Check_Raster; a hidden grid or none returns without a message.
    forms::Map& map = *::Map;
    gridsquares::Check_Raster();
    if (map.Planqadr <= 0 || typOfCurrent() != 17)
        return;
    map.Lesezeichen = rs().Bookmark();
    show();
    // Showing the window runs its load code and may move the recordset, so the header row is made
    // current again before its fields are read.
    rs().setBookmark(map.Lesezeichen);
    const int area = rs().Fields(QStringLiteral("Xmap")).Value().toInt();
    // With no end corner set, the next preview of a part of the map reads the corners from the
    // grid's own rows.
    X_End = 0;
    // Writes one digit of the design into Prop, filling it up to ten characters first: position 1
    // the area, 2 the way of the corners, 3 the label mode. An area code of 204 with label mode 3
    // makes Prop start with "3243" at the end.
    auto put = [this](int pos, int digit) {
        while (Prop.size() < 10)
            Prop += u'0';
        Prop[pos] = QChar(u'0' + digit);
    };
    if (area >= 300) {
        optFree->setChecked(true);
        put(1, 3);
    } else if (area >= 200) {
        optTeil->setChecked(true);
        put(1, 2);
    } else if (area >= 100) {
        optGesamt->setChecked(true);
        put(1, 1);
    }
    QRadioButton* corners[] = {optKoordinaten, optPixel, optMass, optMap};
    // The order of the array matches the digits 1 to 4 that takeRows adds to the area code; 0
    // means none was chosen.
    const int corner = area % 10;
    if (corner >= 1 && corner <= 4) {
        corners[corner - 1]->setChecked(true);
        put(2, corner);
    }
    const int labelMode = rs().Fields(QStringLiteral("Ymap")).Value().toInt();
    QRadioButton* labels[] = {optNoSchrift, optRandSchrift, optPlqRandSchrift, optZentrSchrift};
    optNoSchrift->setChecked(false);
    if (labelMode >= 1 && labelMode <= 4) {
        labels[labelMode - 1]->setChecked(true);
        put(3, labelMode);
    }
    SchriftArt = rs().Fields(QStringLiteral("Schrift")).Value().toString();
    SchriftSize = short(rs().Fields(QStringLiteral("Größe")).Value().toInt());
    rs().setBookmark(map.Lesezeichen);
    // Set before TabStrip_Click, which writes this text into the size field when it rebuilds the
    // list.
    RastersizeText = rs().Fields(QStringLiteral("Eintrag")).Value().toString();
    btnVorschau->setEnabled(false);
    backToWindowColour(btnVorschau);
    btnSchrift->setEnabled(true);
    TabStrip_Click();
    Prop[0] = u'3';
    setWindowTitle(QStringLiteral("Planquadrate bearbeiten"));
}

// Removes the rows of the grid one at a time and keeps the caller's current row where it can. An
// error in one step shows a message: OK goes on with the next step, Cancel leaves the method with
// the rows deleted so far gone.
void frmRaster::Delete_Raster()
{
    doc::CurrentRowGuard keepCurrentRow;
    struct Leave {};
    auto statement = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const vb::VbError& e) {
            if (vb::MsgBox(e.description(), ui::vbOKCancel + ui::vbInformation, res(10)) == ui::vbCancel)
                throw Leave{};
        }
    };
    try {
        statement([] {
            // Starts at the second row, because the first is the map's own header row.
            rs().MoveFirst();
            rs().MoveNext();
        });
        while (!rs().Eof()) {
            // The absolute value also catches the rows of a hidden grid, whose Typ is negative.
            const int t = std::abs(int(typOfCurrent()));
            if (t == 16 || t == 17 || t == 116 || t == 216)
                statement([] { rs().Delete(); });
            // Needed after a deletion too: a deleted row stays the current one in a DAO recordset
            // until the next move, so this skips no row.
            statement([] { rs().MoveNext(); });
        }
        statement([] {
            rs().MoveLast();
            ::Map->Lesezeichen = rs().Bookmark();
        });
        markDirty();
        ::Map->Neu = false;
    } catch (const Leave&) {
    }
}

}  // namespace forms
