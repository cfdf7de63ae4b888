#include "mapview/Scrolling.h"

#include "document/EntryDatabase.h"

#include "mainwindow/ToolbarButtons.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Handles.h"
#include "common/LineControl.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "mapview/ViewRebuild.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/UiHost.h"
#include "table/Tbl.h"

#include <cmath>
#include <cstdlib>
#include <functional>

namespace mapview {

QString scrollErrorText(const QString& description)
{
    // Only commands the menu carries out are advised ("Sichern als" and
    // "Tabelle wiederherstellen" have none yet).
    return description + QStringLiteral("\n\n\nWenn der gleiche Fehler wiederholt auftritt,\n"
                                        "ist vielleicht die Datenbank beschädigt.\n\n"
                                        "Empfehlung:\n"
                                        "Reparieren Sie die aktuelle Datenbank mit 'Tabelle reparieren'.") +
           QStringLiteral("\n\n\nHinweis: Datenbanken können beschädigt werden z.B. durch Stromausfall während eines "
                          "Schreibvorgangs, schadhafte Festplatte usw.");
}

namespace {

using Direction = ScrollDirection;

// The row the entry table stands on is a line or area with angular corners.
bool currentRowIsAngularPolygon()
{
    dao::Recordset& rs = doc::rsMapData;
    if (!rs.isOpen() || rs.Eof() || rs.Bof())
        return false;
    try {
        return rs.Fields(QStringLiteral("Typ")).Value().toInt() == 4;
    } catch (const vb::VbError&) {
        return false;
    }
}

// The shown part of the level picture, stretched to the view.
QImage shownClip(forms::Map& m, gdi::StretchQuality quality)
{
    return stretchedClip(m.MapClip[m.kn], QSize(m.ViewBr, m.ViewHo), quality);
}

gdi::StretchQuality quality()
{
    return frmMDI->Hell ? gdi::StretchQuality::Fine : gdi::StretchQuality::Coarse;
}

bool inView(forms::Map& m)
{
    return m.ViewBr > 0 && m.ViewHo > 0;
}

// The clip origin when the thumb was pressed: the preview moves it, and a
// release where the drag started brings no change notification.
int originAtPress[2] = {0, 0};

int& pressedOrigin(Direction d)
{
    return originAtPress[d.across ? 0 : 1];
}

void pressThumb(Direction d)
{
    forms::Map& m = *::Map;
    vb::ignoreErrors([&] { pressedOrigin(d) = d.origin(m.MapClip[m.kn]); });
}

// A release at the value the bar had: no change handler runs, so the
// preview is taken back here. The picture and the entries drawn before the
// drag come back from the stored image.
void releaseThumb(Direction d)
{
    forms::Map& m = *::Map;
    QScrollBar* bar = d.bar(m);
    if (bar->sliderPosition() != bar->value())
        return;  // the change handler does the full update
    vb::ignoreErrors([&] { d.origin(m.MapClip[m.kn]) = pressedOrigin(d); });
    vb::ignoreErrors([&] {
        gdi::Surface& surface = m.surface();
        surface.setAutoRedraw(true);
        surface.Refresh();
    });
    m.update();
}

void track(Direction d)
{
    forms::Map& m = *::Map;
    previewThumb(&m, m.surface(), d.bar(m), d.unit(m), d.origin(m.MapClip[m.kn]), QSize(m.ViewBr, m.ViewHo),
                 [&m] { return shownClip(m, quality()); });
}

void showClip()
{
    forms::Map& m = *::Map;
    gdi::Surface& surface = m.surface();
    if (!inView(m))
        return;
    if (m.Bzf != 1 && frmMDI->Hell) {
        surface.setAutoRedraw(true);
        surface.PaintPicture(shownClip(m, gdi::StretchQuality::Fine), 0, 0, m.ViewBr, m.ViewHo);
        surface.setPicture(surface.Image());
    } else {
        surface.setPicture(shownClip(m, gdi::StretchQuality::Coarse));
    }
}

void change(Direction d)
{
    forms::Map& m = *::Map;
    QScrollBar* bar = d.bar(m);
    if (bar->isHidden())
        return;
    ScrollTrap step(d, [] { Update_MapView(); }, scrollErrorText);
    const auto pointers = [&m](int pointer) {
        ui::setMousePointer(&m, pointer);
        ui::setScreenMousePointer(pointer);
    };
    step([&] { pointers(ui::vbHourglass); });
    // An existing figure's frame follows it (the redraw places it again).
    const bool follows = frameFollowsEntry();
    step([&] {
        if (m.PolyAkt && !follows) {
            m.PolyAkt = false;
            Show_Handles(0);
        }
    });
    step([&] {
        m.Line2->hide();
        m.Line1->hide();
    });
    int oldOrigin = 0;
    step([&] { oldOrigin = d.origin(m.MapClip[m.kn]); });
    step([&] {
        if (!m.lblShape->isVisible() || follows)
            return;
        m.lblShape->hide();
        Show_Handles(0);
        if (!currentRowIsAngularPolygon())
            Make_Figur();
    });
    step([&] {
        m.XCross = 0;
        m.YCross = 0;
    });
    step([&] {
        gdi::PictureClip& level = m.MapClip[m.kn];
        d.origin(level) = vb::CLng(double(bar->value()) * double(d.unit(m)));
    });
    bool finished = false;
    step([&] {
        gdi::PictureClip& level = m.MapClip[m.kn];
        if (d.origin(level) + d.extent(level) > d.size(level) || bar->value() == bar->maximum()) {
            // The far end shows the picture's edge exactly, whatever the rounding.
            d.origin(level) = d.size(level) - d.extent(level);
            if (d.across && d.origin(level) < 1)
                d.origin(level) = 1;
            bar->setSingleStep(1);
            if (!m.isEnabled())
                finished = true;
        } else if (bar->value() == 0) {
            bar->setSingleStep(1);
        }
    });
    if (!finished) {
        step([&] {
            m.Text2->hide();
            m.imgRfLine->hide();
        });
        if (!d.across)
            step([] {
                if (::Tbl.loaded())
                    ::Tbl->lower();
            });
        step([&] {
            gdi::PictureClip& level = m.MapClip[m.kn];
            if (std::abs(oldOrigin - d.origin(level)) < d.extent(level) / 3.0)
                bar->setSingleStep(doubledArrowStep(bar->singleStep()));
        });
        step([] { showClip(); });
        step([] { Set_ScrollOffsets(); });
        step([] { Redraw_Map(); });
        step([] {
            if (mainwindow::magnifierOn())
                Delete_Regions();
        });
    }
    vb::ignoreErrors([&] {
        m.Eckneu = true;
        pointers(ui::vbDefault);
    });
}

constexpr Direction kAcross{true};
constexpr Direction kDown{false};

}  // namespace

void Show_ClipPicture()
{
    showClip();
    Set_ScrollOffsets();
}

}  // namespace mapview

namespace forms {

void Map::connectScrollers()
{
    for (QScrollBar* bar : {HScroller, VScroller}) {
        // The change comes once, when the thumb is let go; the drag itself
        // only previews.
        bar->setTracking(false);
    }
    connect(HScroller, &QScrollBar::sliderPressed, this, [] { mapview::pressThumb(mapview::kAcross); });
    connect(VScroller, &QScrollBar::sliderPressed, this, [] { mapview::pressThumb(mapview::kDown); });
    connect(HScroller, &QScrollBar::sliderReleased, this, [] { mapview::releaseThumb(mapview::kAcross); });
    connect(VScroller, &QScrollBar::sliderReleased, this, [] { mapview::releaseThumb(mapview::kDown); });
    connect(HScroller, &QScrollBar::sliderMoved, this, [this] { HScroller_Scroll(); });
    connect(VScroller, &QScrollBar::sliderMoved, this, [this] { VScroller_Scroll(); });
    connect(HScroller, &QScrollBar::valueChanged, this, [this] { HScroller_Change(); });
    connect(VScroller, &QScrollBar::valueChanged, this, [this] { VScroller_Change(); });
}

void Map::HScroller_Scroll()
{
    mapview::track(mapview::kAcross);
}

void Map::VScroller_Scroll()
{
    mapview::track(mapview::kDown);
}

void Map::HScroller_Change()
{
    mapview::change(mapview::kAcross);
}

void Map::VScroller_Change()
{
    mapview::change(mapview::kDown);
}

}  // namespace forms
