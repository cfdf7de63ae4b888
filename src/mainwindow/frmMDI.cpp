/*
 * Builds the main window's fixed parts and answers which tool windows are open. The constructor
 * creates the document area, toolbar and status bar, then the menu items, and only after that
 * connects the commands, which need those items. Events of the area's background arrive through
 * the event filter, which sets the help topic, passes on size changes and lets the menu's help key
 * be handled. The open-window questions keep no state here: they ask the global form references,
 * either directly or through the loaded window's own answer.
 */
#include "mainwindow/frmMDI.h"

#include "analysis/MeasureWindows.h"
#include "common/ToolbarPlace.h"
#include "common/frmAbout.h"
#include "coordinates/frmGPSData.h"
#include "document/RecentMaps.h"
#include "entries/ColourWindow.h"
#include "entries/FigureWindows.h"
#include "entries/FillWindow.h"
#include "entries/FontWindow.h"
#include "entries/InfoWindow.h"
#include "entries/LineAreaWindows.h"
#include "entries/LineEndsWindow.h"
#include "entries/LineStyleWindow.h"
#include "entries/PropTransfer.h"
#include "entries/PropertyWindows.h"
#include "entries/ReferenceLineWindow.h"
#include "entries/SymbolWindow.h"
#include "entries/WidthWindow.h"
#include "entries/frmDigi.h"
#include "exchange/DistributionMap.h"
#include "exchange/frmClipboard.h"
#include "exchange/frmGPS.h"
#include "exchange/frmWpImport.h"
#include "gridsquares/frmRaster.h"
#include "mainwindow/ToolbarActions.h"
#include "mainwindow/WindowMenu.h"
#include "mapview/frmBildZoom.h"
#include "mapview/frmMoveObjects.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ToolbarAlign.h"
#include "printing/frmBMP_Info.h"
#include "printing/frmRand.h"
#include "printing/frmSeiten.h"
#include "table/ColumnDialogs.h"
#include "table/SearchReplace.h"

#include <QEvent>

namespace forms {

namespace {

// The toolbar's pictures by number, with the key and tag of each (six have
// neither). They are drawn for this program as SVG files.
const ui::ImageList& toolbarPictures()
{
    struct Row {
        const char* key;
        const char* tag;
        const char* file;
    };
    // A row's position is the picture's number, counted from 1 and repeated at the start of its
    // file name. Inserting or removing a row in the middle would shift all the numbers after it,
    // so a new picture belongs at the end.
    static constexpr Row rows[] = {
        {"Karte", "Ctrgerm.ico", "01-Karte"},      {"Table", "Table.ico", "02-Table"},
        {"", "", "03-save"},                       {"Excel", "Excel.ico", "04-Excel"},
        {"Docl", "Docl.ico", "05-Docl"},           {"Line", "Line.ico", "06-Line"},
        {"Flaeche", "Flaeche.ico", "07-Flaeche"},  {"FlDigi", "FlDigi.ico", "08-FlDigi"},
        {"Figur", "Figur.ico", "09-Figur"},        {"Bild", "Bild.ico", "10-Bild"},
        {"Text", "Text.ico", "11-Text"},           {"Symbol", "Symbol.ico", "12-Symbol"},
        {"Schrift", "Truetype.ico", "13-Schrift"}, {"Scale", "Scale.ico", "14-Scale"},
        {"Farbe", "Farbe.ico", "15-Farbe"},        {"linebr", "linebr.ico", "16-linebr"},
        {"Front", "Front.ico", "17-Front"},        {"Back", "Back.ico", "18-Back"},
        {"Lupe", "Lupe.ico", "19-Lupe"},           {"Right", "Rightassign.ico", "20-Right"},
        {"Left", "Leftassign.ico", "21-Left"},     {"Top", "Topassign.ico", "22-Top"},
        {"Bottom", "Bottomassign.ico", "23-Bottom"}, {"regdist", "regdist.ico", "24-regdist"},
        {"group", "group.ico", "25-group"},        {"cancel", "cancel.ico", "26-cancel"},
        {"unmark", "unmark.ico", "27-unmark"},     {"Stil", "Stil.ico", "28-Stil"},
        {"Korr", "Korr.ico", "29-Korr"},           {"Name", "Bezeichner.ico", "30-Name"},
        {"Calc", "Calc.ico", "31-Calc"},           {"", "", "32-visible"},
        {"Delete", "Delete.ico", "33-Delete"},     {"Dupl", "Dupl.ico", "34-Dupl"},
        {"Copy", "Copy.ico", "35-Copy"},           {"Fuell", "Fuell.ico", "36-Fuell"},
        {"LineEnd", "LineEnd.ico", "37-LineEnd"},  {"Rahmen", "Rahmen.ico", "38-Rahmen"},
        {"", "", "39-footpoint"},                  {"Mark", "Mark.ico", "40-Mark"},
        {"", "", "41-curve"},                      {"", "", "42-active"},
        {"", "", "43-inactive"},
    };
    // Built once, at the first call, and kept until the program ends. The constructor stores the
    // address of this list in ImageList1, so it must not become a temporary or be rebuilt.
    static const ui::ImageList list = [] {
        QList<ui::ImageList::Picture> pictures;
        // The file column becomes a resource path: "01-Karte" turns into ":/icons/01-Karte.svg". A
        // file missing from the resources is not noticed here.
        for (const Row& row : rows)
            pictures.append({QString::fromLatin1(row.key), QString::fromLatin1(row.tag),
                             QStringLiteral(":/icons/") + QString::fromLatin1(row.file) + QStringLiteral(".svg")});
        return ui::ImageList(pictures);
    }();
    return list;
}

}  // namespace

frmMDI::frmMDI()
{
    setObjectName(QStringLiteral("frmMDI"));
    setWindowTitle(QStringLiteral("Velkor"));
    // Has to exist before any filter is installed, because eventFilter uses mdiArea without a null
    // check.
    mdiArea = new QMdiArea(this);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(mdiArea);
    // The background reports the mouse for its help topic.
    mdiArea->viewport()->setMouseTracking(true);
    // The filter sits on the viewport, not on the area, because a scroll area's mouse and paint
    // surface is its viewport. Without the tracking switched on above, moves would arrive only
    // while a button is held.
    mdiArea->viewport()->installEventFilter(this);

    Toolbar1 = new ui::Toolbar(QStringLiteral("Toolbar1"), 29, this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    ImageList1 = &toolbarPictures();
    Toolbar1->setImageList(ImageList1);
    addToolBar(Qt::TopToolBarArea, Toolbar1);

    InfoBar = new ui::PanelStatusBar(4, this);
    InfoBar->setObjectName(QStringLiteral("InfoBar"));
    setStatusBar(InfoBar);
    InfoBar->setPanelText(1, QStringLiteral("Laden Sie bitte eine Karte"));
    InfoBar->setPanelText(2, QStringLiteral("F1 - Hilfe"));
    // The fourth panel shows the map datum; hidden until a map shows it.
    InfoBar->setPanelText(4, QStringLiteral("Kartendatum"));
    InfoBar->setPanelVisible(4, false);
    // Runs after the texts are set, because it copies each panel's text as it is now. Panels count
    // from 1, and the hidden fourth one gets its tip too.
    for (int i = 1; i <= 4; ++i)
        InfoBar->panel(i)->setToolTip(InfoBar->panelText(i));

    // Creates the items that the connect calls below use, so it has to stay ahead of them.
    buildMenuBar();
    connectZoomMenu();
    connectMapMenu();
    connectObjectMenu();
    connectLoadCommands();
    mainwindow::connectToolbarMouse(*this);
    mainwindow::connectWindowMenu(*this);
    resize(1024, 768);
}

// Mouse moves and resizes are only observed: they go on to the base class, and the viewport still
// handles them. Only an event that menuHelpKey accepts is swallowed by returning true. The chain
// also means that menuHelpKey is not asked about the two viewport events handled first.
bool frmMDI::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mdiArea->viewport() && event->type() == QEvent::MouseMove)
        MDIForm_MouseMove();
    else if (watched == mdiArea->viewport() && event->type() == QEvent::Resize)
        clientAreaResized();
    else if (menuHelpKey(watched, event))
        return true;
    return ui::Form<QMainWindow>::eventFilter(watched, event);
}

void frmMDI::MDIForm_MouseMove()
{
    // Set again at each move over the free background, so a topic stored here by other code lasts
    // only until the next such move.
    HelpContextID = 1;
}

int frmMDI::toolbarAlign() const
{
    // A toolbar outside the window's areas counts as at the top.
    const int align = ui::toolbarAlign(Toolbar1);
    return align == 0 ? 1 : align;
}

// Takes the same numbers that toolbarAlign returns, 1 to 4. When place returns false, the
// toolbar's visibility is left untouched.
void frmMDI::setToolbarAlign(int align)
{
    // Moves the toolbar when the window already holds it.
    if (toolbarplace::place(this, Toolbar1, align))
        Toolbar1->show();
}

void frmMDI::mnuInfo_Click()
{
    ::frmAbout->show();
}

}  // namespace forms

namespace forms {

// The questions whether a tool window is open: each asks the window (its
// default instance loaded, and its unload not run), so that no flag can
// outlive or miss the window it stands for. A tool window counts from its
// load until its unload; any other window until its unload starts.

namespace {

// The order of the two tests matters: the window is asked only once loaded() has confirmed an
// instance, so a mere question never reaches through an empty reference. The cast is needed
// because the reference comes in as const while the window is reached through its non-const arrow.
template <class T>
bool isOpenForm(const ui::FormRef<T>& ref)
{
    return ref.loaded() && const_cast<ui::FormRef<T>&>(ref)->isOpen();
}

}  // namespace

bool frmMDI::Farbfrm() const
{
    return isOpenForm(::frmFarb);
}

bool frmMDI::DrawBreitefrm() const
{
    return isOpenForm(::frmDrawBreite);
}

bool frmMDI::LnStilfrm() const
{
    return isOpenForm(::frmLnStil);
}

bool frmMDI::Symbolfrm() const
{
    return isOpenForm(::frmSymbol);
}

bool frmMDI::Infofrm() const
{
    return isOpenForm(::frmInfo);
}

bool frmMDI::Digifrm() const
{
    return isOpenForm(::frmDigi);
}

bool frmMDI::EndPunktfrm() const
{
    return isOpenForm(::frmLineEndpunkte);
}

bool frmMDI::Figurfrm() const
{
    return isOpenForm(::frmFigur);
}

bool frmMDI::PropTransferfrm() const
{
    return isOpenForm(::frmPropTransfer);
}

bool frmMDI::RfLinefrm() const
{
    return isOpenForm(::frmRfline);
}

bool frmMDI::Verbrfrm() const
{
    return isOpenForm(::frmVerbr);
}

bool frmMDI::Clipboardfrm() const
{
    return isOpenForm(::frmClipboard);
}

bool frmMDI::WpImportfrm() const
{
    return isOpenForm(::frmWpImport);
}

bool frmMDI::BildZoomShow() const
{
    // Here isOpen belongs to the reference, not to the window, so no loaded() test is needed
    // first.
    return ::frmBildZoom.isOpen();
}

bool frmMDI::DistanzShow() const
{
    return isOpenForm(::frmDistanz);
}

// Can be false while the window is already loaded, since the window counts as open only once it
// has found the row's fill. Do not read false as proof that no instance exists.
bool frmMDI::Fillfrm() const
{
    return isOpenForm(::frmFill);
}

bool frmMDI::FlchKord() const
{
    return isOpenForm(::frmFlKord);
}

// Turns false once the window's change is applied, which need not be the moment it disappears.
bool frmMDI::Eigenschaftenfrm() const
{
    return isOpenForm(::frmEigenschaften);
}

bool frmMDI::frmMassShow() const
{
    return isOpenForm(::frmMass);
}

bool frmMDI::frmBMP_InfoShow() const
{
    return ::frmBMP_Info.isOpen();
}

bool frmMDI::SpalteAppfrm() const
{
    return ::frmSpalteApp.isOpen();
}

bool frmMDI::SpalteDelfrm() const
{
    return ::frmSpalteDel.isOpen();
}

bool frmMDI::SpltHidefrm() const
{
    return ::frmSpltHide.isOpen();
}

bool frmMDI::MoveObjects() const
{
    return isOpenForm(::frmMoveObjects);
}

bool frmMDI::Randfrm() const
{
    return ::frmRand.isOpen();
}

bool frmMDI::Replacefrm() const
{
    return isOpenForm(::frmReplace);
}

bool frmMDI::Schriftfrm() const
{
    return isOpenForm(::frmSchrift);
}

bool frmMDI::Seitenfrm() const
{
    return ::frmSeiten.isOpen();
}

bool frmMDI::Rasterfrm() const
{
    return isOpenForm(::frmRaster);
}

// The GPS import and the coordinate entry share the one question.
bool frmMDI::GPSfrm() const
{
    // True when either window is open, so a caller cannot tell from it which of the two it is.
    return ::frmGPS.isOpen() || ::frmGPSData.isOpen();
}

}  // namespace forms
