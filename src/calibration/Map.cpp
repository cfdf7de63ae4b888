/*
 * Builds the map window, keeps its drawing surface matched to the window size, and turns window
 * events into calls on the shared view code. Resize and activation both end in Update_MapView,
 * which lays out and redraws from Bzf, kn and the MapClip levels held here. ReduceMap selects or
 * builds the level picture for the current zoom, and ScrollMap moves the view through the scroll
 * bars, whose change signals run the change handlers. The Tag and NeuSize members decide whether a
 * resize leads to a rebuild.
 */
#include "calibration/Map.h"

#include "calibration/CalibrationModel.h"
#include "calibration/MapDrawing.h"
#include "calibration/frmGrid.h"
#include "calibration/frmMDI.h"
#include "common/LineControl.h"
#include "common/MapWindowFrame.h"
#include "common/ZoomLevels.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/MdiChild.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/UiHost.h"

#include <QMdiArea>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

namespace tiklon::forms {

Map::Map()
{
    setObjectName(QStringLiteral("Map"));
    setWindowTitle(frmMDI::designCaption());
    // Qt does not clear the background before painting with this attribute, so paintEvent has to
    // cover the whole exposed rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // At least 1 × 1, so that a window without a size still gets a usable surface. This size
    // stands until the first resize event clears surfaceSized_.
    surface_ = std::make_unique<gdi::Surface>(QSize(std::max(1, width()), std::max(1, height())));
    buildControls();
    // The read-out and the hints follow the pointer without a button held.
    setMouseTracking(true);
    // Reaches the MDI area through the main window, which must therefore exist before a map window
    // is constructed.
    mapview::addMapWindow(tiklon::frmMDI->mdiArea, this, [this] { Form_Activate(); });
    connect(HScroller, &QScrollBar::sliderMoved, this, [this] { HScroller_Scroll(); });
    connect(VScroller, &QScrollBar::sliderMoved, this, [this] { VScroller_Scroll(); });
    // With tracking off, a drag sends sliderMoved while it lasts and valueChanged on release. A
    // setValue from code, as in ScrollMap, also arrives here, but only when the value really
    // changes.
    connect(HScroller, &QScrollBar::valueChanged, this, [this] { HScroller_Change(); });
    connect(VScroller, &QScrollBar::valueChanged, this, [this] { VScroller_Change(); });
}

Map::~Map()
{
    ui::releaseMdiFrame(this);
    // The two lines are deleted by hand; the labels, the text box and the scroll bars are Qt
    // children and go with the window.
    delete Line1;
    delete Line2;
}

void Map::buildControls()
{
    pic = new QLabel(this);
    pic->setObjectName(QStringLiteral("pic"));
    pic->setAutoFillBackground(true);
    pic->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pic->setContentsMargins(1, 10, 0, 0);
    pic->hide();

    Text2 = new ui::Tagged<QPlainTextEdit>(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setFont(QFont(QStringLiteral("Courier New")));
    Text2->setToolTip(QStringLiteral("Sie können Text, Schriftart und Farben verändern oder diesen Eintrag "
                                     "verschieben bzw. löschen - F1 Hilfe"));
    // Sized to its text by the procedures (text width + 7): a one-pixel
    // border and a small margin, no wrapping and no scroll bars, as the
    // original's box.
    Text2->setFrameStyle(QFrame::Box | QFrame::Plain);
    Text2->setLineWidth(1);
    Text2->document()->setDocumentMargin(2);
    Text2->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text2->hide();
    Text2->installEventFilter(this);
    // Both filters are needed: in a Qt scroll area the mouse events go to the viewport, while the
    // keys go to the box itself.
    Text2->viewport()->installEventFilter(this);
    connect(Text2, &QPlainTextEdit::textChanged, this, [this] { Text2_Change(); });

    // Positions 0 to 100, 100 the far edge; the view layout places them.
    for (ui::Tagged<QScrollBar>** bar : {&HScroller, &VScroller}) {
        const bool across = bar == &HScroller;
        *bar = new ui::Tagged<QScrollBar>(across ? Qt::Horizontal : Qt::Vertical, this);
        (*bar)->setObjectName(across ? QStringLiteral("HScroller") : QStringLiteral("VScroller"));
        (*bar)->setRange(0, 100);
        (*bar)->setPageStep(10);
        (*bar)->setSingleStep(2);
        // The change comes once, when a dragged thumb is let go.
        (*bar)->setTracking(false);
        (*bar)->hide();
    }

    Line1 = new mapview::LineControl(this, QStringLiteral("Line1"));
    Line2 = new mapview::LineControl(this, QStringLiteral("Line2"));
    for (mapview::LineControl* line : {Line1, Line2})
        line->setBorderColor(Qt::blue);
    imgRfLine = new ui::Tagged<QLabel>(this);
    imgRfLine->setObjectName(QStringLiteral("imgRfLine"));
    imgRfLine->Tag = QStringLiteral("RfLine");
    imgRfLine->setToolTip(
        QStringLiteral("Bezugspunkt verschieben: linke Maustaste drücken und Maus bewegen | Taste ENTF: entfernen"));
    imgRfLine->hide();
    imgBild = new QLabel(this);
    imgBild->setObjectName(QStringLiteral("imgBild"));
    imgBild->hide();
}

gdi::Surface& Map::surface()
{
    if (!surfaceSized_) {
        // Set before the fitting, so that a nested call to surface() returns the surface at once
        // instead of recursing.
        surfaceSized_ = true;
        mapview::fitMapSurface(this, *surface_);
    }
    return *surface_;
}

void Map::paintEvent(QPaintEvent* event)
{
    // Calling surface() here also carries out a resize still pending. The lines then go on the
    // widget, not on the surface, so moving them leaves the stored drawing untouched.
    mapview::paintMapSurface(this, surface(), event->rect());
    QPainter painter(this);
    Line1->paint(painter);
    Line2->paint(painter);
}

void Map::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Cleared before Form_Resize, so that a redraw started from there already draws on a surface
    // of the new size.
    surfaceSized_ = false;
    Form_Resize();
}


void Map::Form_Load()
{
    vb::Steps step(87, ui::vbOKOnly + ui::vbExclamation);
    step([this] { Bzf = 1; });
    step([] { tiklon::frmMDI->HelpContextID = 1; });
    step([this] {
        DrawBreite = 2;
        surface().setDrawWidth(2);
    });
    step([this] { MapClip.clearAll(); });
    // Showing the window can deliver a resize event; NeuSize starts false, so Form_Resize then
    // returns before any rebuild with the empty clips.
    step([this] { show(); });
    step([] {
        forms::frmMDI& main = *tiklon::frmMDI;
        main.mnuPosPix->setChecked(true);
        main.mnuPosMeter->setChecked(false);
        main.mnuPosKoordinaten->setChecked(false);
    });
    step([] { tiklon::frmMDI->karte = true; });
}

void Map::Form_Activate()
{
    Tag = QStringLiteral("Map");
    vb::ignoreErrors([] { Update_MapView(); });
}

void Map::Form_Resize()
{
    // The word "MDI" is left standing; any other value becomes "Map", which asks the rebuild to
    // redraw.
    if (Tag != QLatin1String("MDI"))
        Tag = QStringLiteral("Map");
    if (!NeuSize)
        return;
    vb::Steps step(117, ui::vbOKOnly + ui::vbExclamation);
    // A return inside a step leaves only that lambda, so this flag carries the decision out to the
    // method.
    bool done = false;
    step([&] {
        // Maximised and larger than the shown picture both ways: a rebuild only.
        if (ui::WindowState(this) != ui::vbMaximized)
            return;
        const gdi::PictureClip& level = MapClip[kn];
        // Window pixels times Bzf: at Bzf 2 an 800-pixel width counts as 1600, which exceeds a
        // level 1500 wide. Both directions must exceed, and the NeuSize and cross resets below are
        // then skipped.
        if (width() * Bzf > level.Width() && height() * Bzf > level.Height()) {
            Update_MapView();
            done = true;
        }
    });
    if (done)
        return;
    step([] { Update_MapView(); });
    step([this] {
        // Once maximised and rebuilt, further resizes stop at the NeuSize check until other code
        // sets it again.
        if (ui::WindowState(this) == ui::vbMaximized)
            NeuSize = false;
    });
    step([this] {
        XCross = 0;
        YCross = 0;
    });
}

// Cancel is left untouched, so this handler does not hold up the closing.
void Map::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // A failing step is reported and the next one runs, so the window always
    // finishes unloading.
    const auto step = [](const std::function<void()>& body) {
        if (const std::optional<vb::VbError> error = vb::attempt(body))
            vb::MsgBox(error->description(), ui::vbExclamation, QStringLiteral("Karte schliessen"));
    };
    step([] { Delete_Regions(); });
    step([this] { MapClip.clearAll(); });
    step([this] {
        pic->clear();
        surface().setPicture(QImage());
    });
    // The calibration dialog cannot outlive the map: it closes here, after
    // its own closing check.
    step([] {
        if (tiklon::frmGrid.loaded())
            tiklon::frmGrid.unload();
    });
    step([] { Reset_RefPoints(false); });
    step([] { tiklon::frmMDI->karte = false; });
    step([] { tiklon::frmMDI->enableButtons(false); });
}

void Map::ReduceMap()
{
    const float z = Bzf;
    // Returns before the hourglass is set, so the pointer needs no resetting on this path.
    if (MapClip[0].isEmpty())
        return;  // no picture to reduce
    auto hint = [] {
        ui::PanelStatusBar* bar = tiklon::frmMDI->InfoBar;
        // The tag marks the hint as already showing, so repeated calls while several levels are
        // built write the panels once.
        if (bar->Tag == QLatin1String("Zm"))
            return;
        bar->setPanelText(1, vb::LoadResString(1090));
        bar->setPanelText(2, vb::LoadResString(174));
        bar->setPanelText(3, QString());
        bar->Tag = QStringLiteral("Zm");
    };
    auto pointers = [this](int pointer) {
        ui::setMousePointer(this, pointer);
        ui::setScreenMousePointer(pointer);
    };
    vb::Steps step(0, ui::vbOKCancel + ui::vbExclamation);
    step.withTitle(QStringLiteral("Karte zoomen: Reduce_Map"));
    step([&] { pointers(ui::vbHourglass); });
    // At 100 % or enlarged the full picture, level 0, serves directly and Bzm equals Bzf: at 0.5,
    // 800 window pixels show 400 picture pixels.
    if (z <= 1) {
        // The view layout that every caller runs next resets the pointers.
        step([&] {
            kn = 0;
            Bzm = z;
        });
        return;
    }
    // The hint lasts as long as the zoom: the panels then show again what they showed.
    ui::PanelStatusBar* bar = tiklon::frmMDI->InfoBar;
    // Saved before any level is built, because the hint overwrites all three panels and the tag.
    const QStringList shown{bar->panelText(1), bar->panelText(2), bar->panelText(3)};
    const QString shownTag = bar->Tag;
    // Runs before the choice is applied, since level 3 is reduced from the picture in
    // choice.source, which may be one of the half levels.
    zoom::buildHalfLevels(MapClip, z, kn, step, hint);
    // Level 3 counts as made only for this very factor (its tag).
    const zoom::LevelChoice choice = zoom::chooseLevel(z);
    step([&] {
        kn = choice.level;
        if (choice.level == 3) {
            const QSize size = zoom::reducedSize(MapClip[choice.source].size(), choice.relative);
            zoom::buildLevel(MapClip, 3, choice.source, size, z, hint);
        }
    });
    step([&] { pointers(ui::vbDefault); });
    // Restores only if this call put the hint up; a hint already standing beforehand is left
    // alone.
    if (bar->Tag == QLatin1String("Zm") && shownTag != QLatin1String("Zm")) {
        for (int panel = 1; panel <= 3; ++panel)
            bar->setPanelText(panel, shown[panel - 1]);
        bar->Tag = shownTag;
    }
}

void Map::ScrollMap(int x, int y)
{
    // Each axis has its own error guard, so a failure in one still lets the other scroll.
    vb::ignoreErrors([&] {
        if (!HScroller->isVisible())
            return;
        // Puts the point a fifth of the clip width from the left edge. At Bzf 1 with x 900,
        // ClipWidth 500 and Xunit 10: (900 - 100) / 10 = 80.
        double v = (x - MapClip[kn].ClipWidth / 5.0) / Xunit;
        if (Bzf < 1)
            v *= Bzf;
        // Points near an edge give positions outside the bar's 0 to 100 and are held at the end.
        HScroller->setValue(vb::CLng(std::clamp(v, 0.0, 100.0)));
    });
    vb::ignoreErrors([&] {
        if (!VScroller->isVisible())
            return;
        // Vertically the point is centred: y 900, ClipHeight 400 and Yunit 10 give (900 - 200) /
        // 10 = 70.
        double v = (y - MapClip[kn].ClipHeight / 2.0) / Yunit;
        if (Bzf < 1)
            v *= Bzf;
        VScroller->setValue(vb::CLng(std::clamp(v, 0.0, 100.0)));
    });
}

}  // namespace tiklon::forms
