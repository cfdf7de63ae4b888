/*
 * Runs the options dialog, whose controls mostly act on the toolbar, the main window and the
 * position unit as soon as they are clicked. Form_Load first reads the current state into the
 * option buttons, with Tag set to "No" so that the position handlers stay idle meanwhile. Position
 * changes go through toTopOrBottom() or toSide(), which move the bar, fit the windows again and
 * store the choice. cmdApply_Click repeats the toolbar page as a whole from its controls or saves
 * the palette, while OK and Cancel just close. Most actions run inside step(), so a failing one
 * does not stop those after it.
 */
#include "mainwindow/frmOptions.h"

#include "coordinates/GridValues.h"
#include "document/ToolWindows.h"
#include "entries/ColourWindow.h"
#include "entries/Palette.h"
#include "exchange/NotePad.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/Settings.h"
#include "mainwindow/WindowArrangement.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/UiHost.h"
#include "platform/ui/WindowKeys.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace forms {

namespace {

// Registered during static initialization, before any dialog exists. The function answers null
// while the dialog is not loaded and calls get() only once loaded() has said yes.
const bool frmOptionsRegistered = doc::registerToolWindow(doc::ToolWindow::frmOptions, []() -> QWidget* {
    return ::frmOptions.loaded() ? ::frmOptions.get() : nullptr;
});

// Every handler goes on after a failing step and reports nothing.
void step(const std::function<void()>& fn)
{
    // An error ends only the function passed in, so whatever must still happen after a failure
    // needs a step of its own.
    vb::ignoreErrors(fn);
}

forms::frmMDI& mdi()
{
    return *::frmMDI;
}

// Needs a loaded main window: several callers fetch the reference outside step(), where an error
// would not be swallowed.
ui::Toolbar& toolbar()
{
    return *::frmMDI->Toolbar1;
}

void clearCaptions()
{
    ui::Toolbar& bar = toolbar();
    // Toolbar buttons count from 1. Each has its own step, so one that fails does not keep the
    // others from losing their caption.
    for (int index = 1; index <= bar.count(); ++index)
        step([&] { bar.Buttons(index).setCaption(QString()); });
    step([&] { bar.sync(); });
}

// The toolbar's move or hiding changes the client area, which has no
// scroll bars: the windows are fitted into it again, as for the status bar.
void fitWindows()
{
    // The main window lays out its new client area first.
    step([] { mdi().layout()->activate(); });
    step([] { Fenster_Einpassen(); });
}

// Brings back captions and pictures alike, so a caller that wants the bar without one of them has
// to remove it afterwards, as cmdApply_Click does.
void rebuildToolbar()
{
    // Emptied first, so that the layout functions below do not find the mode of an earlier layout
    // in the tag.
    step([] { mainwindow::setToolbarTag(QString()); });
    if (mdi().Karte) {
        step([] { mainwindow::Set_Toolbar(true, 0); });
        return;
    }
    // Without a map only "Karte" is offered (the other keys act on a map
    // window), and the menus the layout enabled go back as the map's closing leaves them.
    step([] { mainwindow::Set_NoMapToolbar(); });
    step([] { exchange::Set_TextMenus(); });
}

void removePictures()
{
    ui::Toolbar& bar = toolbar();
    // The image list is taken off as well as the image number of each button; only
    // rebuildToolbar() puts pictures back here.
    step([&] { bar.setImageList(nullptr); });
    for (int index = 1; index <= bar.count(); ++index)
        step([&] { bar.Buttons(index).setImage(0); });
    step([&] { bar.sync(); });
}

// The palette picture of page 2: the 16 standard colours of the palette.
QPixmap palettePicture()
{
    QPixmap picture(128, 64);
    QPainter p(&picture);
    const QColor colours[16] = {Qt::black, Qt::darkBlue, Qt::darkGreen, Qt::darkCyan, Qt::darkRed, Qt::darkMagenta,
                                Qt::darkYellow, Qt::lightGray, Qt::darkGray, Qt::blue, Qt::green, Qt::cyan, Qt::red,
                                Qt::magenta, Qt::yellow, Qt::white};
    for (int i = 0; i < 16; ++i) {
        // Two rows of eight fields, 16 wide and 32 high. Index 10 is column 2 in row 1, so its
        // field starts at x 32, y 32. The fields cover the 128 x 64 pixels completely, which
        // matters because a new QPixmap starts with undefined content.
        const QRect field((i % 8) * 16, (i / 8) * 32, 16, 32);
        p.fillRect(field, colours[i]);
        p.setPen(Qt::gray);
        // drawRect() draws its right and bottom lines one pixel outside the given size; the -1
        // keeps them within the field.
        p.drawRect(field.adjusted(0, 0, -1, -1));
    }
    return picture;
}

// The layout installs itself on the box. add() relies on it and would dereference null for a box
// without one.
QGroupBox* frame(const QString& caption, QWidget* parent)
{
    auto* box = new QGroupBox(caption, parent);
    new QVBoxLayout(box);
    return box;
}

// Adding to the layout also makes the box the widget's parent. The widget comes back with its own
// type, so that creating, adding and storing it fit into one line.
template <class W>
W* add(QGroupBox* box, W* widget)
{
    box->layout()->addWidget(widget);
    return widget;
}

}  // namespace

// As a tool window with the main window as parent, the dialog stays above it and is destroyed with
// it at the latest.
frmOptions::frmOptions() : ui::Form<QWidget>(::frmMDI.get(), Qt::Tool)
{
    (void)frmOptionsRegistered;
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Optionen"));
    auto* layout = new QVBoxLayout(this);
    tbsOptions = new QTabBar(this);
    tbsOptions->setObjectName(QStringLiteral("tbsOptions"));
    tbsOptions->setFocusPolicy(Qt::NoFocus);
    // The order must match picOptions: tbsOptions_Click pairs tab and page by index, and
    // cmdApply_Click tests for the indexes 0 and 2.
    const struct {
        const char* caption;
        const char* key;
        const char* tip;
    } tabs[] = {
        {"Symbolleiste", "Symbole", "Optionen für die Symbolleiste festlegen"},
        {"Statusleiste", "Status", "Statusleiste am unteren Bildschirmrand"},
        {"Farbpalette", "Farbe", "Farbpalette ändern"},
        {"Sonstiges", "Sonst", "Farbpalette, Blattschnittlinien"},
    };
    for (const auto& t : tabs) {
        const int i = tbsOptions->addTab(QString::fromUtf8(t.caption));
        tbsOptions->setTabData(i, QString::fromUtf8(t.key));
        tbsOptions->setTabToolTip(i, QString::fromUtf8(t.tip));
    }
    layout->addWidget(tbsOptions);
    auto* pages = new QWidget(this);
    auto* pagesLayout = new QVBoxLayout(pages);
    pagesLayout->setContentsMargins(0, 0, 0, 0);
    // All pages share one layout; they appear in the same place because tbsOptions_Click hides all
    // but one.
    for (size_t i = 0; i < picOptions.size(); ++i) {
        picOptions[i] = new QWidget(pages);
        picOptions[i]->setObjectName(QStringLiteral("picOptions(%1)").arg(i));
        new QVBoxLayout(picOptions[i]);
        pagesLayout->addWidget(picOptions[i]);
    }
    layout->addWidget(pages, 1);

    // Page 0: the toolbar.
    fraSample1 = frame(QStringLiteral("Einstellungen für die Symbol- oder Werkzeugleiste"), picOptions[0]);
    picOptions[0]->layout()->addWidget(fraSample1);
    auto* row = new QHBoxLayout;
    fraPosition = new QGroupBox(QStringLiteral("Position auf dem Bildschirm"), fraSample1);
    new QVBoxLayout(fraPosition);
    optOben = add(fraPosition, new QRadioButton(QStringLiteral("Oben")));
    optUnten = add(fraPosition, new QRadioButton(QStringLiteral("Unten")));
    optLinks = add(fraPosition, new QRadioButton(QStringLiteral("am linken Rand")));
    optRechts = add(fraPosition, new QRadioButton(QStringLiteral("am rechten Rand")));
    fraAspekt = new QGroupBox(QStringLiteral("Darstellung"), fraSample1);
    new QVBoxLayout(fraAspekt);
    optRelief = add(fraAspekt, new QRadioButton(QStringLiteral("Relief - 3D")));
    optFlach = add(fraAspekt, new QRadioButton(QStringLiteral("flach - 2D")));
    static_cast<QVBoxLayout*>(fraAspekt->layout())->addStretch();
    row->addWidget(fraPosition);
    row->addWidget(fraAspekt);
    static_cast<QVBoxLayout*>(fraSample1->layout())->addLayout(row);
    ckText = add(fraSample1, new QCheckBox(QStringLiteral("mit Text")));
    ckBild = add(fraSample1, new QCheckBox(QStringLiteral("mit Bildsymbolen (Icons)")));
    ckSichtbar = add(fraSample1, new QCheckBox(QStringLiteral("sichtbar")));

    // Page 1: the status bar.
    fraStatus = frame(QStringLiteral("Status- oder Infoleiste am unteren Bildschirmrand"), picOptions[1]);
    picOptions[1]->layout()->addWidget(fraStatus);
    ckShow = add(fraStatus, new QCheckBox(QStringLiteral("anzeigen / ausblenden")));
    fraPosMouse = frame(QStringLiteral("Einheiten der Position des Mauszeigers (Cursor):"), picOptions[1]);
    picOptions[1]->layout()->addWidget(fraPosMouse);
    optKoord = add(fraPosMouse, new QRadioButton(QStringLiteral("Koordinaten (Länge und Breite) sofern definiert")));
    optMetr = add(fraPosMouse,
                  new QRadioButton(QStringLiteral("metrischen Einheiten (mm, cm, m, km) falls Maßstab vorh. ")));
    optPixel = add(fraPosMouse, new QRadioButton(QStringLiteral("Pixel (Bildpunkte)")));

    // Page 2: the palette.
    fraPalette = frame(QStringLiteral("Farbpalette:"), picOptions[2]);
    picOptions[2]->layout()->addWidget(fraPalette);
    cmdPalStandart = add(fraPalette, new QPushButton(QStringLiteral("Standartfarben")));
    cmdPalChange = add(fraPalette, new QPushButton(QStringLiteral("Farbpalette ändern")));
    Image1 = add(fraPalette, new QLabel);
    Image1->setPixmap(palettePicture());

    // Page 3: other settings.
    fraSample3 = frame(QStringLiteral("sonstige Einstellungen:"), picOptions[3]);
    picOptions[3]->layout()->addWidget(fraSample3);
    ckTipps = add(fraSample3, new QCheckBox(QStringLiteral("Tipps und Tricks beim Starten des Programms anzeigen")));
    ckNoSpace =
        add(fraSample3, new QCheckBox(QStringLiteral("Leerzeichen aus dem Text in der Zwischenablage entfernen")));
    ckBlattschnitt =
        add(fraSample3, new QCheckBox(QStringLiteral("Blattschnittlinien der Druckseiten in die Karte einblenden")));
    // The stretch at the end takes up the spare height, so the boxes stay at the top of their
    // page.
    for (QWidget* page : picOptions)
        static_cast<QVBoxLayout*>(page->layout())->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdApply = new QPushButton(QStringLiteral("Übernehmen"), this);
    cmdCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    buttons->addWidget(cmdApply);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdOK);
    layout->addLayout(buttons);
    ui::answerKeyboard(this, {cmdCancel, nullptr, 140});

    // The fixed values of every opening; only the option buttons and the
    // enabling follow the current state (Form_Load).
    for (QCheckBox* box : {ckText, ckBild, ckSichtbar, ckShow})
        box->setChecked(true);
    // Exclusion works among buttons with the same parent, so position, look and mouse unit each
    // keep a choice of their own.
    for (QRadioButton* opt : {optOben, optUnten, optLinks, optRechts, optRelief, optFlach, optKoord, optMetr, optPixel})
        opt->setAutoExclusive(true);

    // Clicks only: a state the code sets runs no handler of its own.
    const auto on = [this](QAbstractButton* button, void (frmOptions::*handler)()) {
        connect(button, &QAbstractButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    on(optOben, &frmOptions::optOben_Click);
    on(optUnten, &frmOptions::optUnten_Click);
    on(optLinks, &frmOptions::optLinks_Click);
    on(optRechts, &frmOptions::optRechts_Click);
    on(optRelief, &frmOptions::optRelief_Click);
    on(optFlach, &frmOptions::optFlach_Click);
    on(ckText, &frmOptions::ckText_Click);
    on(ckSichtbar, &frmOptions::ckSichtbar_Click);
    on(ckShow, &frmOptions::ckShow_Click);
    on(optPixel, &frmOptions::optPixel_Click);
    on(optMetr, &frmOptions::optMetr_Click);
    on(optKoord, &frmOptions::optKoord_Click);
    on(cmdPalChange, &frmOptions::cmdPalChange_Click);
    on(cmdPalStandart, &frmOptions::cmdPalStandart_Click);
    on(ckTipps, &frmOptions::ckTipps_Click);
    on(ckNoSpace, &frmOptions::ckNoSpace_Click);
    on(ckBlattschnitt, &frmOptions::ckBlattschnitt_Click);
    on(cmdApply, &frmOptions::cmdApply_Click);
    on(cmdCancel, &frmOptions::cmdCancel_Click);
    on(cmdOK, &frmOptions::cmdOK_Click);
    // Unlike the clicks, this signal also comes when code changes the tab, which is how Ctrl+Tab
    // in keyPressEvent reaches the pages.
    connect(tbsOptions, &QTabBar::currentChanged, this, [this] { tbsOptions_Click(); });
    // The first tab became current before the signal was connected, so the first page has to be
    // selected by hand.
    tbsOptions_Click();
}

void frmOptions::Form_Load()
{
    frmMDI& m = mdi();
    // adjustSize() comes first, since centring needs the final size: a form 6000 wide on a screen
    // of 28800 goes to left 11400.
    step([&] {
        adjustSize();
        ui::setFormLeft(this, (ui::screenWidthTwips(this) - ui::formWidth(this)) / 2.0);
        ui::setFormTop(this, (m.maxHeight - ui::formHeight(this)) / 2.0);
    });
    m.Optionfrm = -1;
    m.AForm = true;
    // While Tag holds "No", toTopOrBottom() and toSide() return at once; it is cleared at the end,
    // when the controls show the current state.
    Tag = QStringLiteral("No");
    step([&] { (toolbar().Style() == 1 ? optFlach : optRelief)->setChecked(true); });
    step([&] {
        // The codes are 1 top, 2 bottom, 3 left and 4 right. At a side the text box is switched
        // off and disabled, because such a bar carries no captions.
        switch (m.toolbarAlign()) {
        case 3:
        case 4:
            ((m.toolbarAlign() == 3) ? optLinks : optRechts)->setChecked(true);
            ckText->setChecked(false);
            ckText->setEnabled(false);
            break;
        case 2:
            optUnten->setChecked(true);
            ckText->setEnabled(true);
            break;
        default:
            optOben->setChecked(true);
            ckText->setEnabled(true);
            break;
        }
    });
    step([&] {
        // The same codes that the three unit handlers write: 0 pixels, 1 metric, 3 coordinates.
        // With another value no button is selected.
        switch (coordinates::nPosEinheit) {
        case 0:
            optPixel->setChecked(true);
            break;
        case 1:
            optMetr->setChecked(true);
            break;
        case 3:
            optKoord->setChecked(true);
            break;
        default:
            break;
        }
    });
    // Read through the loaded map window only: looking must not open one.
    const bool loaded = ::Map.loaded();
    // Metric units need a scale in the map. The test of loaded comes first, so the map is not
    // touched when there is none.
    step([&] { optMetr->setEnabled(loaded && ::Map->Masstab); });
    step([&] {
        // Without a map the grid counts as 0, which is not among the accepted values, so
        // coordinates cannot be chosen.
        const int grid = loaded ? ::Map->Grid : 0;
        optKoord->setEnabled(grid == 18 || grid == 20 || grid == 22);
    });
    Tag.clear();
}

void frmOptions::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // When the main window has already gone there is no flag to reset, and mdi() must not be
    // called.
    if (!::frmMDI.loaded())
        return;
    // Takes back the -1 from Form_Load before the tool windows are shown again.
    mdi().Optionfrm = 0;
    step([] { doc::Show_ToolWindows(); });
}

void frmOptions::tbsOptions_Click()
{
    const int shown = tbsOptions->currentIndex();
    for (int i = 0; i < int(picOptions.size()); ++i) {
        // Only the chosen page is visible and enabled; with no current tab the index is -1 and all
        // pages are hidden.
        picOptions[size_t(i)]->setVisible(i == shown);
        picOptions[size_t(i)]->setEnabled(i == shown);
    }
}

void frmOptions::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::ControlModifier) {
        // Wraps round at the end: from tab 3 of four, next is 4 and the selection returns to 0.
        const int next = tbsOptions->currentIndex() + 1;
        tbsOptions->setCurrentIndex(next >= tbsOptions->count() ? 0 : next);
        return;
    }
    ui::Form<QWidget>::keyPressEvent(event);
}

// "Oben", "Unten": the normal toolbar is built anew and moved; its tag names
// no mode, so the next normal layout is rebuilt once more.
void frmOptions::toTopOrBottom(int align)
{
    if (Tag == QLatin1String("No"))
        return;
    // Rebuilt before the move because a bar coming from a side has lost its captions.
    rebuildToolbar();
    step([align] { mdi().setToolbarAlign(align); });
    fitWindows();
    step([align] {
        mainwindow::Set_Ini(align == 1 ? QStringLiteral("TLB: vbAlignTop") : QStringLiteral("TLB: vbAlignBottom"));
    });
    // Must follow rebuildToolbar(), which empties the tag.
    step([align] { mainwindow::setToolbarTag(align == 1 ? QStringLiteral("oM") : QStringLiteral("uM")); });
    // Undoes the lock that toSide() puts on the text box.
    ckText->setEnabled(true);
}

// "am linken Rand", "am rechten Rand": a toolbar at the side shows pictures only.
void frmOptions::toSide(int align)
{
    if (Tag == QLatin1String("No"))
        return;
    step([align] { mdi().setToolbarAlign(align); });
    fitWindows();
    step([] { mainwindow::setToolbarTag(QString()); });
    step([align] {
        mainwindow::Set_Ini(align == 3 ? QStringLiteral("TLB: vbAlignLeft") : QStringLiteral("TLB: vbAlignRight"));
    });
    step([] { mainwindow::setToolbarTag(QString()); });
    // Must come after the move and before the box is disabled: ckText_Click reads the new
    // alignment, so a box still checked is unchecked with a message, and in either case the
    // captions go.
    step([this] { ckText_Click(); });
    ckText->setEnabled(false);
}

void frmOptions::optOben_Click()
{
    toTopOrBottom(1);
}

void frmOptions::optUnten_Click()
{
    toTopOrBottom(2);
}

void frmOptions::optLinks_Click()
{
    toSide(3);
}

void frmOptions::optRechts_Click()
{
    toSide(4);
}

// Style 0 is the raised look and 1 the flat one, as Form_Load reads them back.
void frmOptions::optRelief_Click()
{
    step([] { toolbar().setStyle(0); });
}

void frmOptions::optFlach_Click()
{
    step([] { toolbar().setStyle(1); });
}

// Switching text off only clears the captions. Switching it on needs a full rebuild, since the
// cleared captions are not kept anywhere here.
void frmOptions::ckText_Click()
{
    if (!ckText->isChecked()) {
        clearCaptions();
        return;
    }
    const int align = mdi().toolbarAlign();
    // Reached from toSide() while the box is still checked, or by a click after ckSichtbar_Click
    // has enabled the box again.
    if (align == 3 || align == 4) {
        // Set by code: no second run of this handler.
        ckText->setChecked(false);
        step([] {
            vb::MsgBox(vb::LoadResString(508), ui::vbInformation, QStringLiteral("Info"));
        });
        clearCaptions();
        return;
    }
    rebuildToolbar();
}

void frmOptions::ckSichtbar_Click()
{
    const bool on = ckSichtbar->isChecked();
    step([on] { toolbar().setVisible(on); });
    fitWindows();
    // With the bar hidden, the other toolbar controls are locked; ckSichtbar itself stays usable,
    // so the bar can be brought back.
    for (QWidget* w : std::initializer_list<QWidget*>{ckText, ckBild, optOben, optUnten, optLinks, optRechts,
                                                      optRelief, optFlach})
        w->setEnabled(on);
}

void frmOptions::ckShow_Click()
{
    const bool on = ckShow->isChecked();
    step([on] { mdi().InfoBar->setVisible(on); });
    step([] { Fenster_Einpassen(); });
}

// The unit handlers only change the shared value; nothing is stored or redrawn here.
void frmOptions::optPixel_Click()
{
    coordinates::nPosEinheit = 0;
}

void frmOptions::optMetr_Click()
{
    coordinates::nPosEinheit = 1;
}

void frmOptions::optKoord_Click()
{
    coordinates::nPosEinheit = 3;
}

void frmOptions::cmdPalChange_Click()
{
    // The colour window is shown before it is moved and its own button handler is called, so the
    // palette work itself stays in that window.
    step([] { ::frmFarb->show(); });
    step([] {
        ::frmFarb->move(0, 0);
        ui::keepOnScreen(::frmFarb.get());
    });
    step([] { ::frmFarb->btnPalette_Click(); });
}

void frmOptions::cmdPalStandart_Click()
{
    step([] { ::frmFarb->show(); });
    step([] { ::frmFarb->cmdStandart_Click(); });
}

void frmOptions::ckTipps_Click()
{
    const bool on = ckTipps->isChecked();
    mdi().ShowTipps = on;
    // The main window's flag holds for the running program; this entry records the same choice
    // through Set_Ini.
    step([on] { mainwindow::Set_Ini(on ? QStringLiteral("TippsYes") : QStringLiteral("TippsNo")); });
}

void frmOptions::ckNoSpace_Click()
{
    // The box drives the main window's switch at once.
    mdi().NoSpace = ckNoSpace->isChecked();
}

void frmOptions::ckBlattschnitt_Click()
{
    // Set before the redraw, so that the redraw already finds the new value.
    mdi().Blattschnittlinien = ckBlattschnitt->isChecked();
    // Without a map there is nothing to draw the lines into.
    if (mdi().Karte)
        step([] { mapview::Redraw_Map(); });
}

void frmOptions::cmdApply_Click()
{
    switch (tbsOptions->currentIndex()) {
    case 0: {
        ui::Toolbar& bar = toolbar();
        // A hidden bar ends the work here: pictures, text and position are left as they are.
        if (!ckSichtbar->isChecked()) {
            step([&] { bar.setVisible(false); });
            fitWindows();
            return;
        }
        step([&] { bar.setVisible(true); });
        fitWindows();
        const bool pictures = ckBild->isChecked();
        // Example with text but no pictures: the pictures go, the rebuild for the text brings them
        // back, and the second removal takes them off again. Without text and pictures, removing
        // both in turn is enough.
        if (!pictures)
            removePictures();
        else
            rebuildToolbar();
        if (!ckText->isChecked()) {
            step([] { mainwindow::setToolbarTag(QStringLiteral("oM")); });
            clearCaptions();
        } else {
            rebuildToolbar();
            // The rebuild brings the pictures back; without them asked for
            // they go again.
            if (!pictures)
                removePictures();
        }
        if (optLinks->isChecked()) {
            if (ckText->isChecked()) {
                // Unchecked before the call, so ckText_Click takes its first branch and clears the
                // captions without showing the message.
                ckText->setChecked(false);
                ckText_Click();
            }
            step([] { mdi().setToolbarAlign(3); });
            fitWindows();
            step([] { mainwindow::Set_Ini(QStringLiteral("TLB: vbAlignLeft")); });
            step([] { mainwindow::setToolbarTag(QString()); });
        }
        break;
    }
    // The palette page is the only other one with something to save; the controls of pages 1 and 3
    // have already acted when clicked.
    case 2:
        step([] { entries::Save_MapFarb(); });
        Tag.clear();
        break;
    default:
        break;
    }
}

void frmOptions::cmdOK_Click()
{
    // No control marks the dialog changed, so OK asks nothing and applies
    // nothing: it closes.
    ::frmOptions.unload();
}

// Closes just as OK does. What the clicks have changed stays changed, because the dialog keeps no
// copy of the earlier state.
void frmOptions::cmdCancel_Click()
{
    ::frmOptions.unload();
}

}  // namespace forms
