#include "mapview/Map.h"

#include "common/MapWindowFrame.h"
#include "common/ZoomLevels.h"
#include "entries/MapWindowLink.h"
#include "exchange/NotePad.h"
#include "mainwindow/ToolbarActions.h"
#include "mainwindow/frmMDI.h"
#include "mapview/ControlDrag.h"
#include "mapview/EntryRegions.h"
#include "mapview/KindSteps.h"
#include "mapview/Handles.h"
#include "mapview/MapClosing.h"
#include "common/LineControl.h"
#include "mapview/TextBox.h"
#include "mapview/ViewRebuild.h"
#include "platform/gdi/DrawTarget.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/MdiChild.h"
#include "platform/ui/MousePointer.h"
#include "platform/help/Help.h"
#include "platform/runtime/App.h"
#include "table/Tbl.h"

#include <QCursor>
#include <QMdiArea>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QTextDocument>
#include <QResizeEvent>

#include <cmath>
#include <tuple>

namespace {

// The picture control shows its picture at the zoom. The label's own scaling
// makes the whole enlarged picture at every new size, hundreds of megabytes
// at 1600 % that take seconds; only the part being painted is scaled here.
class PicturePartPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        auto* label = static_cast<QLabel*>(watched);
        const QPixmap pixmap = label->pixmap();
        const QRect box = label->contentsRect();
        if (!label->hasScaledContents() || pixmap.isNull() || box.isEmpty())
            return false;
        const QRectF part = QRectF(static_cast<QPaintEvent*>(event)->rect()) & QRectF(box);
        if (part.isEmpty())
            return true;
        const double sx = pixmap.width() / double(box.width());
        const double sy = pixmap.height() / double(box.height());
        const QRectF source((part.x() - box.x()) * sx, (part.y() - box.y()) * sy, part.width() * sx,
                            part.height() * sy);
        QPainter painter(label);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(part, pixmap, source);
        return true;
    }
};

// Clips the picture control again whenever it or a scroll bar moves, is
// sized, shown or hidden.
class PictureClip : public QObject {
public:
    PictureClip(forms::Map* map) : QObject(map), map_(map) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            map_->clipPictureControl();
            break;
        default:
            break;
        }
        return false;
    }

private:
    forms::Map* map_;
};

}  // namespace

namespace forms {

Map::Map()
{
    setObjectName(QStringLiteral("Map"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Every movement over the drawing area reaches Form_MouseMove, also with no button held.
    setMouseTracking(true);
    // A press gives the window the keyboard, so its keys reach Form_KeyDown.
    setFocusPolicy(Qt::ClickFocus);
    surface_ = std::make_unique<gdi::Surface>(QSize(std::max(1, width()), std::max(1, height())));
    surface_->setName(gdi::target::Map);
    surface_->setKeepTextSprites(true);  // the redraw draws the same texts again
    gdi::registerDrawTarget(gdi::target::Map, surface_.get());
    buildControls();
    drag_ = std::make_unique<mapview::ControlDrag>(*this);
    mapview::addDropTargets(*this);
    linkEntryProcedures(true);
    connectScrollers();
    mapview::addMapWindow(::frmMDI->mdiArea, this, [this] { Form_Activate(); });
}

Map::~Map()
{
    mapview::unwireTextBox(*this);
    linkEntryProcedures(false);
    ui::releaseMdiFrame(this);
    delete Line1;
    delete Line2;
}

void Map::buildControls()
{
    pic = new mapview::ScaleBox(this);
    pic->setObjectName(QStringLiteral("pic"));
    pic->hide();

    Text2 = new ui::Tagged<QPlainTextEdit>(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setToolTip(QStringLiteral("Sie können Text, Schriftart und Farben verändern oder diesen Eintrag "
                                     "verschieben bzw. löschen - F1 Hilfe"));
    Text2->Tag = QStringLiteral("Text2");
    // A bare box: the entry procedures size it to the text it holds.
    Text2->setFrameShape(QFrame::NoFrame);
    Text2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text2->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text2->document()->setDocumentMargin(0);
    Text2->hide();

    // Range 0 to 100, 100 the far end; the view rebuild places and sizes them.
    for (QScrollBar** bar : {&HScroller, &VScroller}) {
        const bool across = bar == &HScroller;
        *bar = new QScrollBar(across ? Qt::Horizontal : Qt::Vertical, this);
        (*bar)->setObjectName(across ? QStringLiteral("HScroller") : QStringLiteral("VScroller"));
        (*bar)->setRange(0, 100);
        (*bar)->setPageStep(10);
        (*bar)->setSingleStep(2);
        (*bar)->hide();
    }

    lblPLQ = new QLabel(QStringLiteral("Planquadrat"), this);
    lblPLQ->setObjectName(QStringLiteral("lblPLQ"));
    lblPLQ->hide();
    // Black opaque squares, clockwise from the top-left corner, each with
    // the sizing pointer of its place.
    constexpr int pointers[8] = {ui::vbSizeNWSE, ui::vbSizeNS, ui::vbSizeNESW, ui::vbSizeWE,
                                 ui::vbSizeNWSE, ui::vbSizeNS, ui::vbSizeNESW, ui::vbSizeWE};
    for (int i = 0; i < int(lblHandle.size()); ++i) {
        QLabel* handle = new QLabel(this);
        lblHandle[size_t(i)] = handle;
        handle->setObjectName(QStringLiteral("lblHandle%1").arg(i));
        handle->resize(mapview::kHandleSize, mapview::kHandleSize);
        handle->setAutoFillBackground(true);
        mapview::setHandleColour(handle, Qt::black);
        ui::setMousePointer(handle, pointers[i]);
        handle->hide();
    }
    lblShape = new ui::Tagged<QLabel>(this);
    lblShape->setObjectName(QStringLiteral("lblShape"));
    lblShape->hide();
    Shape = new QFrame(this);
    Shape->setObjectName(QStringLiteral("Shape"));
    Shape->hide();
    Line1 = new mapview::LineControl(this, QStringLiteral("Line1"));
    Line2 = new mapview::LineControl(this, QStringLiteral("Line2"));
    imgBild = new ui::Tagged<QLabel>(this);
    imgBild->setObjectName(QStringLiteral("imgBild"));
    imgBild->hide();
    imgBild->installEventFilter(new PicturePartPaint(imgBild));
    auto* clip = new PictureClip(this);
    for (QWidget* watched : {static_cast<QWidget*>(imgBild), static_cast<QWidget*>(HScroller),
                             static_cast<QWidget*>(VScroller)})
        watched->installEventFilter(clip);
    imgRfLine = new QLabel(this);
    imgRfLine->setObjectName(QStringLiteral("imgRfLine"));
    {
        // A red ring on white, 14 × 14; its left and top lie 8 pixels left
        // of and above the foot point.
        QPixmap marker(14, 14);
        marker.fill(Qt::white);
        QPainter p(&marker);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::red, 2));
        p.drawEllipse(QRectF(2, 2, 10, 10));
        p.end();
        imgRfLine->setPixmap(marker);
        imgRfLine->setFixedSize(14, 14);
    }
    imgRfLine->setToolTip(
        QStringLiteral("Bezugspunkt verschieben: linke Maustaste drücken und Maus bewegen | Taste ENTF: entfernen"));
    imgRfLine->hide();
    mapview::wireTextBox(*this);
    mapview::wireEntryControls(*this);
}

void Map::clipPictureControl()
{
    if (!imgBild)
        return;
    QRect area = rect();
    if (HScroller && HScroller->isVisibleTo(this))
        area.setBottom(std::min(area.bottom(), HScroller->y() - 1));
    if (VScroller && VScroller->isVisibleTo(this))
        area.setRight(std::min(area.right(), VScroller->x() - 1));
    const QRect shown = area.translated(-imgBild->pos()) & imgBild->rect();
    if (shown == imgBild->rect())
        imgBild->clearMask();
    else if (shown.isEmpty())
        imgBild->setMask(QRegion(-1, -1, 1, 1));  // an empty mask would be none
    else
        imgBild->setMask(QRegion(shown));
}

void Map::paintEvent(QPaintEvent* event)
{
    mapview::paintMapSurface(this, *surface_, event->rect());
    QPainter painter(this);
    Line1->paint(painter);
    Line2->paint(painter);
    drag_->paint(painter);
}

void Map::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    mapview::fitMapSurface(this, *surface_);
    Form_Resize();
}

}  // namespace forms

namespace forms {

void Map::Form_Load()
{
    // A failing step is reported and the next one runs.
    vb::Steps step(87, ui::vbOKOnly + ui::vbExclamation);
    step([&] {
        twipMapBr = 0;
        twipMapHo = 0;
        Bzf = 1.0f;
        ::frmMDI->HelpContextID = 1;
    });
    step([&] {
        ui::PanelStatusBar* bar = ::frmMDI->InfoBar;
        if (exchange::currentNotePad()) {
            bar->setPanelText(1, QStringLiteral("linke Maustaste:  ") + QStringLiteral("Text im Dokument markieren "));
            bar->setPanelText(2, QStringLiteral("rechte Maustaste: ") + QStringLiteral("In die Karte einfügen "));
        } else {
            bar->setPanelText(1, QStringLiteral("Texteintrag: r. Maustaste"));
            bar->setPanelText(2, QStringLiteral("Bildeintrag: SHIFT + r. Maustaste "));
        }
        bar->setPanelText(3, vb::ProgramFolder() + QStringLiteral("/") +
                                 QStringLiteral("TEMP.MDB = temporäre Sicherungskopie der Tabelle"));
        // The new map's hints start afresh: no read-out or hint code of an
        // earlier map stands.
        bar->setPanelVisible(4, false);
        bar->Tag.clear();
    });
    step([&] {
        DrawBreite = 2;
        surface_->setDrawWidth(2);
        SchriftPerspex = false;
    });
    step([&] {
        ::frmMDI->Hell = true;
        ::frmMDI->mnuBildHell->setChecked(true);
        ::frmMDI->mnuBildDunkel->setChecked(false);
    });
    step([&] { MapClip.clearAll(); });
}

void Map::Form_Activate()
{
    // Coming back while the map or the program closes (a message of the
    // closing is shown): the redraw would reopen the closed table.
    if (mapview::mapClosing() || ui::programEnded())
        return;
    vb::ignoreErrors([] { vb::App::setHelpFile(help::mainHelpFile()); });
    Tag = QStringLiteral("Map");
    // The rebuild hides the active text's box: an activation that leaves
    // the view as it was (the window chosen in "Fenster" after a text was
    // chosen in the table) shows it again where it stood; a changed view
    // stores the typing and ends the editing, as a resize does.
    const bool boxShown = Text2 && Text2->isVisible();
    const bool lineShown = imgRfLine && imgRfLine->isVisible();
    const auto view = [this] { return std::make_tuple(SX, SY, Bzf, kn); };
    const auto before = view();
    vb::ignoreErrors([] { mapview::Update_MapView(); });
    if (boxShown && Text2->isHidden()) {
        if (view() == before) {
            Text2->show();
            if (lineShown)
                imgRfLine->show();
            vb::ignoreErrors([] { mapview::Draw_TextRahmen(); });
        } else {
            // Typing waiting in the box is stored before the editing ends.
            Text2->show();
            vb::ignoreErrors([] { mainwindow::Put_TextBoxAway(); });
        }
    }
    // A press that activates the window arrives after this rebuild, which
    // left the default pointer; the press looks for an entry only under the
    // entry pointer, so the click was lost. The pointer shows again what the
    // mouse stands over, as its last move left it.
    vb::ignoreErrors([this] {
        const QPoint at = mapFromGlobal(QCursor::pos());
        if (rect().contains(at) && mapview::arrRegion.overEntries(at.x(), at.y())) {
            ui::setMouseIcon(this, ui::resourceCursor(107));
            ui::setMousePointer(this, ui::vbCustom);
        }
    });
}

void Map::Form_Resize()
{
    if (Tag != QLatin1String("MDI"))
        Tag = QStringLiteral("Map");
    if (!NeuSize)
        return;
    // The view rebuild takes the in-place box away: the typing waiting in it
    // is stored first, not dropped with the box.
    mainwindow::keepTypingThrough([this] { resizeView(); });
}

void Map::resizeView()
{
    vb::Steps step(117, ui::vbOKOnly + ui::vbExclamation);
    step([&] {
        // An existing figure's frame follows it (the redraw places it again).
        if (PolyAkt && !mapview::frameFollowsEntry()) {
            mapview::Show_Handles(0);
            PolyAkt = false;
        }
    });
    bool done = false;
    step([&] {
        if (ui::WindowState(this) != ui::vbMaximized)
            return;
        if (::frmMDI->SpalteDelfrm()) {
            // Qt cannot change a window's state while it is maximising it:
            // the change follows right after.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    ui::setWindowState(this, ui::vbMinimized);
                    ui::setWindowState(::Tbl.get(), ui::vbMaximized);
                },
                Qt::QueuedConnection);
        }
        // The client area, in map pixels, larger than the level picture both ways.
        const gdi::PictureClip& level = MapClip[kn];
        if (width() * Bzf > level.Width() && height() * Bzf > level.Height()) {
            mapview::Update_MapView();
            done = true;
        }
    });
    if (done)
        return;
    step([] { mapview::Update_MapView(); });
    step([&] {
        XCross = 0;
        YCross = 0;
        Eckneu = true;
        NeuSize = false;
    });
}

void Map::ReduceMap()
{
    const float f = Bzf;
    auto hint = [] {
        ui::PanelStatusBar* bar = ::frmMDI->InfoBar;
        if (bar->Tag == QLatin1String("Zm"))
            return;
        bar->setPanelText(1, QStringLiteral("Karte wird gezoomt"));
        bar->setPanelText(2, QStringLiteral("Bitte warten."));
        bar->setPanelText(3, QString());
        bar->Tag = QStringLiteral("Zm");
    };
    auto pointers = [this](int pointer) {
        ui::setMousePointer(this, pointer);
        ui::setScreenMousePointer(pointer);
    };

    // OK in the error box goes on with the next step, Cancel leaves with the
    // pointers busy (the view rebuild resets them).
    vb::Steps step(0, ui::vbOKCancel + ui::vbExclamation);
    step.withTitle(QStringLiteral("Karte zoomen: Reduce_Map"));
    step([&] { pointers(ui::vbHourglass); });
    if (f <= 1) {
        step([&] { kn = 0; });
        step([&] { FensterSize(); });
        step([&] { Bzm = Bzf; });
        step([&] { pointers(ui::vbDefault); });
        return;
    }
    // The hint lasts as long as the zoom: the panels then show again what
    // they showed, without waiting for the mouse to move.
    ui::PanelStatusBar* bar = ::frmMDI->InfoBar;
    const QStringList shown{bar->panelText(1), bar->panelText(2), bar->panelText(3)};
    const QString shownTag = bar->Tag;
    struct GiveBack {
        ui::PanelStatusBar* bar;
        const QStringList& shown;
        const QString& tag;
        ~GiveBack()
        {
            if (bar->Tag != QLatin1String("Zm") || tag == QLatin1String("Zm"))
                return;
            for (int panel = 1; panel <= 3; ++panel)
                bar->setPanelText(panel, shown[panel - 1]);
            bar->Tag = tag;
        }
    } giveBack{bar, shown, shownTag};
    // Levels 1 and 2, once.
    zoom::buildHalfLevels(MapClip, f, kn, step, hint);
    const zoom::LevelChoice choice = zoom::chooseLevel(f);
    if (choice.level != 3) {
        step([&] { kn = choice.level; });
        step([&] { FensterSize(); });
    } else {
        // Level 3 is kept only when it was built for this very factor; the
        // window-fit size stays that of the level shown before.
        step([&] { kn = 3; });
        step([&] {
            const QSize size = zoom::reducedSize(MapClip[choice.source].size(), choice.relative);
            zoom::buildLevel(MapClip, 3, choice.source, size, f, hint);
        });
    }
    step([&] { pointers(ui::vbDefault); });
}

void Map::FensterSize()
{
    try {
        const int level = kn;
        const int frameHeight = vb::CLng(ui::formHeight(this) - ui::innerHeightTwips(this));
        twipMapHo = vb::CLng(MapClip[level].Height() * ui::twipsPerPixelY(this) + frameHeight);
        const int frameWidth = vb::CLng(ui::formWidth(this) - ui::innerWidthTwips(this));
        twipMapBr = vb::CLng(MapClip[level].Width() * ui::twipsPerPixelX(this) + frameWidth);
    } catch (const vb::VbError& e) {
        vb::MsgBox(e.description(), ui::vbExclamation, QStringLiteral("Fenstergroesse"));
    }
}

}  // namespace forms
