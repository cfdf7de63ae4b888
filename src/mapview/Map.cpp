#include "mapview/Map.h"

#include "common/ZoomLevels.h"
#include "exchange/NotePad.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Handles.h"
#include "mapview/Steps.h"
#include "mapview/ViewRebuild.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/MdiChild.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/App.h"
#include "table/Tbl.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QResizeEvent>

#include <cmath>

namespace forms {

Map::Map()
{
    setObjectName(QStringLiteral("Map"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    surface_ = std::make_unique<gdi::Surface>(QSize(std::max(1, width()), std::max(1, height())));
    surface_->setName(QStringLiteral("Map"));
    buildControls();
    QMdiSubWindow* frame = ui::addMdiChild(frmMDI->mdiArea, this);
    connect(frmMDI->mdiArea, &QMdiArea::subWindowActivated, this, [this, frame](QMdiSubWindow* active) {
        if (active == frame && active)
            Form_Activate();
    });
}

Map::~Map()
{
    ui::releaseMdiFrame(this);
}

void Map::buildControls()
{
    pic = new ui::Tagged<QWidget>(this);
    pic->setObjectName(QStringLiteral("pic"));
    pic->hide();

    Text2 = new ui::Tagged<QPlainTextEdit>(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setToolTip(QStringLiteral("Sie können Text, Schriftart und Farben verändern oder diesen Eintrag "
                                     "verschieben bzw. löschen - F1 Hilfe"));
    Text2->Tag = QStringLiteral("Text2");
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
    for (int i = 0; i < int(lblHandle.size()); ++i) {
        lblHandle[size_t(i)] = new QLabel(this);
        lblHandle[size_t(i)]->setObjectName(QStringLiteral("lblHandle%1").arg(i));
        lblHandle[size_t(i)]->hide();
    }
    lblShape = new ui::Tagged<QLabel>(this);
    lblShape->setObjectName(QStringLiteral("lblShape"));
    lblShape->hide();
    Shape = new QFrame(this);
    Shape->setObjectName(QStringLiteral("Shape"));
    Shape->hide();
    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->hide();
    Line2 = new QFrame(this);
    Line2->setObjectName(QStringLiteral("Line2"));
    Line2->hide();
    imgBild = new QLabel(this);
    imgBild->setObjectName(QStringLiteral("imgBild"));
    imgBild->hide();
    imgRfLine = new QLabel(this);
    imgRfLine->setObjectName(QStringLiteral("imgRfLine"));
    imgRfLine->setToolTip(
        QStringLiteral("Bezugspunkt verschieben: linke Maustaste drücken und Maus bewegen | Taste ENTF: entfernen"));
    imgRfLine->hide();
}

void Map::paintEvent(QPaintEvent* event)
{
    // Paint switches persistent drawing on again; the picture and entries are
    // redrawn by the view rebuild, not here.
    surface_->setAutoRedraw(true);
    QPainter painter(this);
    painter.drawImage(event->rect(), surface_->screenImage(), event->rect());
}

void Map::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    surface_->resize(QSize(std::max(1, width()), std::max(1, height())));
    Form_Resize();
}

}  // namespace forms

namespace forms {

void Map::Form_Load()
{
    steps::reporting(87, {
        [&] {
            twipMapBr = 0;
            twipMapHo = 0;
            Bzf = 1.0f;
            frmMDI->HelpContextID = 1;
        },
        [&] {
            ui::PanelStatusBar* bar = frmMDI->InfoBar;
            if (bTextWindow > 0) {
                bar->setPanelText(1, QStringLiteral("linke Maustaste:  ") + QStringLiteral("Text im Dokument markieren "));
                bar->setPanelText(2, QStringLiteral("rechte Maustaste: ") + QStringLiteral("In die Karte einfügen "));
            } else {
                bar->setPanelText(1, QStringLiteral("Texteintrag: r. Maustaste"));
                bar->setPanelText(2, QStringLiteral("Bildeintrag: SHIFT + r. Maustaste "));
            }
            bar->setPanelText(3, vb::ProgramFolder() + QStringLiteral("/") +
                                     QStringLiteral("TEMP.MDB = temporäre Sicherungskopie der Tabelle"));
        },
        [&] {
            DrawBreite = 2;
            surface_->setDrawWidth(2);
            SchriftPerspex = false;
        },
        [&] {
            frmMDI->Hell = true;
            frmMDI->mnuBildHell->setChecked(true);
            frmMDI->mnuBildDunkel->setChecked(false);
        },
        [&] { MapClip.clearAll(); },
    });
}

void Map::Form_Activate()
{
    steps::ignoring({
        [] { vb::App.HelpFile = vb::ProgramFolder() + QStringLiteral("/VelHelp.chm"); },
        [&] { Tag = QStringLiteral("Map"); },
        [] { mapview::Update_MapView(); },
    });
}

void Map::Form_Resize()
{
    if (Tag != QLatin1String("MDI"))
        Tag = QStringLiteral("Map");
    if (!NeuSize)
        return;
    bool done = false;
    steps::reporting(117, {
        [&] {
            if (PolyAkt) {
                mapview::Show_Handles(0);
                PolyAkt = false;
            }
        },
        [&] {
            if (ui::WindowState(this) != ui::vbMaximized)
                return;
            if (frmMDI->SpalteDelfrm) {
                ui::setWindowState(this, ui::vbMinimized);
                ui::setWindowState(::Tbl.get(), ui::vbMaximized);
            }
            // The client area, in map pixels, larger than the level picture both ways.
            const gdi::PictureClip& level = MapClip[kn];
            if (width() * Bzf > level.Width() && height() * Bzf > level.Height()) {
                mapview::Update_MapView();
                done = true;
            }
        },
    });
    if (done)
        return;
    steps::reporting(117, {
        [] { mapview::Update_MapView(); },
        [&] {
            XCross = 0;
            YCross = 0;
            Eckneu = true;
            NeuSize = false;
        },
    });
}

void Map::ReduceMap()
{
    const float f = Bzf;
    bool done = false;
    auto hint = [] {
        ui::PanelStatusBar* bar = frmMDI->InfoBar;
        if (bar->Tag == QLatin1String("Zm"))
            return;
        bar->setPanelText(1, QStringLiteral("Karte wird gezoomt"));
        bar->setPanelText(2, QStringLiteral("Bitte warten."));
        bar->setPanelText(3, QString());
        bar->Tag = QStringLiteral("Zm");
    };
    auto halfLevel = [&](int i) {
        if (done || f < 2 || zoom::halfLevelBuilt(MapClip, i))
            return;
        const QSize size = zoom::reducedSize(MapClip[i - 1].size(), 2);
        kn = i;
        zoom::buildLevel(MapClip, i, i - 1, size, f, hint);
        MapClip[i].Tag = QStringLiteral("1");
    };
    steps::okCancel(
        {
            [&] {
                ui::setMousePointer(this, ui::vbHourglass);
                ui::setScreenMousePointer(ui::vbHourglass);
            },
            [&] {
                if (f > 1)
                    return;
                kn = 0;
                FensterSize();
                Bzm = Bzf;
                ui::setMousePointer(this, ui::vbDefault);
                ui::setScreenMousePointer(ui::vbDefault);
                done = true;
            },
            [&] { halfLevel(1); },
            [&] { halfLevel(2); },
            [&] {
                if (done)
                    return;
                const zoom::LevelChoice choice = zoom::chooseLevel(f);
                kn = choice.level;
                if (choice.level != 3) {
                    FensterSize();
                    return;
                }
                // Level 3 is kept only when it was built for this very factor;
                // its window-fit size stays that of the level shown before.
                const QSize size = zoom::reducedSize(MapClip[choice.source].size(), choice.relative);
                zoom::buildLevel(MapClip, 3, choice.source, size, f, hint);
            },
            [&] {
                if (done)
                    return;
                ui::setMousePointer(this, ui::vbDefault);
                ui::setScreenMousePointer(ui::vbDefault);
            },
        },
        [](const vb::VbError& e) {
            return vb::MsgBox(QStringLiteral("Fehler:    ") + steps::Str(e.number()) + QChar(13) + e.description(),
                              ui::vbOKCancel + ui::vbExclamation, QStringLiteral("Karte zoomen: Reduce_Map"));
        });
}

void Map::FensterSize()
{
    try {
        const int level = kn;
        const double frameHeight = std::nearbyint(ui::formHeight(this) - ui::innerHeightTwips(this));
        twipMapHo = int(std::nearbyint(MapClip[level].Height() * ui::twipsPerPixelY(this) + frameHeight));
        const double frameWidth = std::nearbyint(ui::formWidth(this) - ui::innerWidthTwips(this));
        twipMapBr = int(std::nearbyint(MapClip[level].Width() * ui::twipsPerPixelX(this) + frameWidth));
    } catch (const vb::VbError& e) {
        vb::MsgBox(e.description(), ui::vbExclamation, QStringLiteral("Fenstergroesse"));
    }
}

}  // namespace forms
