// The figure window frmFigur: kind boxes, size boxes in millimetres and the
// colour, fill and width buttons of a new or the active figure.
#include "document/EntryDatabase.h"
#include "entries/EntryAttributes.h"
#include "entries/EntryCommands.h"
#include "entries/FigureEntry.h"
#include "entries/FillWindow.h"
#include "entries/Palette.h"
#include "entries/PropertyWindows.h"
#include "entries/WidthWindow.h"
#include "mainwindow/HelpCommands.h"
#include "mainwindow/frmMDI.h"
#include "common/LineControl.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "mapview/ShapeCode.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/UiHost.h"
#include "table/Tbl.h"

#include <QGroupBox>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

// Runs the window in which the user picks a figure's kind and sees its size. Form_Load has two
// modes, chosen by the Tag of Map.lblShape: "Neu" asks for a kind for a new figure, anything else
// offers the colour, fill and width buttons for an existing one. A click in the kind frame passes
// from eventFilter through frameForm_MouseUp to Checkbox_MouseUp, which ticks the box, fits the
// dragged frame, applies it with Set_Figur, redraws the map and, for a new figure, has Make_Figur
// store it. The window's own Tag is "1" from construction and "0" once it unloads; the size boxes
// consult it before applying anything themselves.
constexpr int kT = 15;  // twips per pixel of the window's layout

// The icon beside a kind box: rectangle, square, oval, circle.
QPixmap kindIcon(int kind)
{
    QPixmap pix(36, 22);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(255, 255, 160));
    // Kinds 1 and 3 have equal sides and get a 19 by 19 box, the others 33 by 16; from kind 2 on
    // the shape is round.
    const QRect r = kind == 1 || kind == 3 ? QRect(8, 1, 19, 19) : QRect(1, 3, 33, 16);
    if (kind >= 2)
        p.drawEllipse(r);
    else
        p.drawRect(r);
    return pix;
}

// The error box of loading and of a kind choice: the description, OK and
// Cancel, titled "Fehler:    "; Cancel leaves the handler.
vb::Steps windowSteps()
{
    // A step returns false when the user chose to leave, so handlers test the result wherever
    // later steps depend on it.
    vb::Steps step(0, ui::vbOKCancel + ui::vbExclamation);
    step.withTitle(QStringLiteral("Fehler:    ")).withText([](const vb::VbError& e) { return e.description(); });
    return step;
}

}  // namespace

namespace forms {

frmFigur::frmFigur() : doc::ToolWindowForm(QStringLiteral("frmFigur"), QStringLiteral("Figur zeichnen"))
{
    setWindowFlag(Qt::Tool);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // Positions and sizes are given in twips and divided down to whole pixels: 2700 by 3900
    // becomes 180 by 260.
    setFixedSize(2700 / kT, 3900 / kT);
    auto* frame = new QGroupBox(QStringLiteral("Figur"), this);
    frame->setObjectName(QStringLiteral("frameForm"));
    frame->setGeometry(120 / kT, 60 / kT, 2460 / kT, 1680 / kT);
    // Boxes and icons let the mouse through, so the frame receives the clicks on them and this
    // filter is the only way to a kind choice.
    frame->installEventFilter(this);
    frameForm = frame;
    static const char* const captions[] = {"Rechteck", "Quadrat", "Ellipse", "Kreis"};
    // The tops of the four rows in twips. figureKindRow turns a click's height back into a row, so
    // the two must agree.
    static const int rows[] = {240, 600, 930, 1300};
    for (int i = 0; i < 4; ++i) {
        auto* box = new QCheckBox(QString::fromLatin1(captions[i]), frame);
        box->setObjectName(QStringLiteral("Checkbox%1").arg(i));
        box->setGeometry(120 / kT, rows[i] / kT, 1300 / kT, 300 / kT);
        // The window ticks the boxes itself, exactly one after a choice.
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The position in the array is the kind number, 0 to 3, which Form_Load compares with the
        // shape code.
        Checkbox[size_t(i)] = box;
        auto* icon = new QLabel(frame);
        icon->setObjectName(QStringLiteral("Shape%1").arg(i));
        icon->setPixmap(kindIcon(i));
        icon->setGeometry(1600 / kT, (rows[i] - 20) / kT, 600 / kT, 340 / kT);
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        Shape[size_t(i)] = icon;
    }
    lblLaenge = new QLabel(QStringLiteral("Länge mm"), this);
    lblLaenge->setGeometry(120 / kT, 1860 / kT, 1200 / kT, 300 / kT);
    txtLaenge = new QLineEdit(QStringLiteral("10"), this);
    txtLaenge->setObjectName(QStringLiteral("txtLaenge"));
    txtLaenge->setGeometry(1380 / kT, 1830 / kT, 1000 / kT, 330 / kT);
    lblBreite = new QLabel(QStringLiteral("Breite mm"), this);
    lblBreite->setGeometry(120 / kT, 2280 / kT, 1200 / kT, 300 / kT);
    txtBreite = new QLineEdit(QStringLiteral("10"), this);
    txtBreite->setObjectName(QStringLiteral("txtBreite"));
    txtBreite->setGeometry(1380 / kT, 2250 / kT, 1000 / kT, 330 / kT);
    // Connected after the boxes got their starting "10", so construction does not set off the
    // change handlers.
    connect(txtLaenge, &QLineEdit::textChanged, this, [this] { txtLaenge_Change(); });
    connect(txtBreite, &QLineEdit::textChanged, this, [this] { txtBreite_Change(); });
    auto button = [this](const char* name, const QString& caption, int x, int y, int w) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(x / kT, y / kT, w / kT, 360 / kT);
        return b;
    };
    btnFarb = button("btnFarb", QStringLiteral("Farbe"), 120, 2700, 1200);
    btnFuell = button("btnFuell", QStringLiteral("Füllung"), 1380, 2700, 1200);
    btnBreite = button("btnBreite", QStringLiteral("Strichbreite"), 120, 3060, 2460);
    lblInfo = new QLabel(QStringLiteral("Figur auswählen"), this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    // The hint lies over the same area as the three buttons above, so Form_Load shows either the
    // hint or the buttons.
    lblInfo->setGeometry(120 / kT, 2680 / kT, 2460 / kT, 700 / kT);
    btnHelp = button("btnHelp", QStringLiteral("Hilfe"), 120, 3440, 1200);
    btnClose = button("btnClose", QStringLiteral("Schließen"), 1380, 3440, 1200);
    connect(btnFarb, &QPushButton::clicked, this, [] { vb::ignoreErrors([] { ::frmFarb->show(); }); });
    connect(btnFuell, &QPushButton::clicked, this, [] { vb::ignoreErrors([] { ::frmFill->show(); }); });
    connect(btnBreite, &QPushButton::clicked, this, [] { vb::ignoreErrors([] { ::frmDrawBreite->show(); }); });
    connect(btnHelp, &QPushButton::clicked, this,
            [] { vb::ignoreErrors([] { ::Show_Hilfe(QStringLiteral("Poly.htm#Figur")); }); });
    connect(btnClose, &QPushButton::clicked, this, [] { vb::ignoreErrors([] { ::frmFigur.unload(); }); });
    // Set before the window is loaded, so that size boxes filled early do not already apply
    // themselves to a figure.
    Tag = QStringLiteral("1");
}

bool frmFigur::eventFilter(QObject* watched, QEvent* event)
{
    // The mouse button is not checked, so releasing any of them chooses a kind.
    if (watched == frameForm && event->type() == QEvent::MouseButtonRelease) {
        const auto* e = static_cast<QMouseEvent*>(event);
        // Event positions are in pixels and the handler expects twips: a click 50 pixels down
        // arrives as 750.
        frameForm_MouseUp(1, 0, float(e->position().x() * kT), float(e->position().y() * kT));
        return true;
    }
    return doc::ToolWindowForm::eventFilter(watched, event);
}

void frmFigur::Form_Load()
{
    // Set again because unloading leaves "0" behind.
    Tag = QStringLiteral("1");
    doc::ToolWindowForm::Form_Load();
    ::frmMDI->AForm = true;
    // Without a map the window only shows itself: it never makes one.
    if (!::Map.loaded())
        return;
    forms::Map& m = *::Map;
    vb::Steps step = windowSteps();
    // The window's horizontal offset inside the map, in pixels; 0 puts it at the left edge.
    int h = 0;
    const bool neu = m.lblShape->Tag == QLatin1String("Neu");
    if (neu) {
        if (!step([&] {
                // Moves the window right of the click when it would reach too near to it: at a
                // width of 180, a click at 200 gives an offset of 300, while one at 400 leaves it
                // at the left edge.
                if (m.Line1->isVisible() && width() + 100 > m.XCross)
                    h = m.XCross + 100;
                btnFarb->hide();
                btnFuell->hide();
                btnBreite->hide();
                lblInfo->setText(QStringLiteral("Bitte wählen Sie oben eine Figur aus."));
                lblInfo->show();
                setWindowTitle(QStringLiteral("Figur zeichnen"));
            }))
            return;
    } else if (!step([&] {
                   setWindowTitle(QStringLiteral("Figur korrigieren"));
                   btnFarb->show();
                   btnFuell->show();
                   btnBreite->show();
                   lblInfo->hide();
                   const QRect r = m.lblShape->geometry();
                   // A frame starting beyond 200 leaves room on the left. Otherwise the window
                   // goes 20 pixels past the frame's right edge: left 100 and width 80 give 200.
                   // The + 1 is needed because QRect's right() is the last pixel inside.
                   h = r.left() > 200 ? 0 : r.right() + 1 + 20;
                   // If the offset would fall outside the map, the window goes back to the left
                   // edge.
                   if (h > m.width())
                       h = 0;
                   entries::Show_FigurGroesse();
               })) {
        return;
    }
    if (!step([&] {
            // Without a visible frame there is no kind to show, and the ticks stay as they are.
            if (!m.lblShape->isVisible())
                return;
            const int kind = mapview::shapeCode(*m.Shape);
            for (int i = 0; i < 4; ++i)
                Checkbox[size_t(i)]->setChecked(i == kind);
        }))
        return;
    // Beside the click or the frame, in screen pixels.
    if (!step([&] { move(m.mapToGlobal(QPoint(h, 1))); }))
        return;
    dao::Recordset& rs = doc::rsMapData;
    if (!step([&] {
            // Only for an ID with "!" are the last row's colours taken over and its bookmark
            // remembered; otherwise the current colours remain.
            if (!rs.Fields("ID").Value().toString().contains(u'!'))
                return;
            rs.MoveLast();
            m.Lesezeichen = rs.Bookmark();
            entries::nFarbeVG = short(rs.Fields("VG").Value().toInt());
            entries::nFarbeHG = short(rs.Fields("HG").Value().toInt());
            entries::nFarbeRA = short(rs.Fields("RA").Value().toInt());
        }))
        return;
    if (!step([&] {
            // A width of 0 would give no usable border, so at least 1 is passed on.
            m.Shape->setProperty("borderWidth", std::max(1, m.DrawBreite));
            m.Shape->setProperty("borderColour", entries::arrPalette(entries::nFarbeVG));
            m.Shape->setProperty("fillColour", entries::arrPalette(entries::nFarbeHG));
            m.Shape->update();
        }))
        return;
    if (!step([&] {
            // From 100 on the value carries two things: the last two digits are the colour index,
            // and the value divided by 100 and rounded is the line width. 312 gives colour 12 and
            // width 3. Smaller values are a colour alone and get width 2.
            if (entries::nFarbeRA >= 100) {
                entries::nRA = short(entries::nFarbeRA % 100);
                m.surface().setDrawWidth(int(std::nearbyint(double(entries::nFarbeRA) / 100)));
            } else {
                entries::nRA = entries::nFarbeRA;
                m.surface().setDrawWidth(2);
            }
            // A value that is no palette index (the last entry read was a
            // scale bar, whose field holds a length) gives no frame colour,
            // not a failing palette read nor a junk frame for the new figure.
            if (entries::nRA > 15)
                entries::nRA = -1;
        }))
        return;
    if (!step([&] {
            // A negative nRA, whether read that way or set just above, falls back to the
            // foreground colour.
            const int colour = entries::arrPalette(entries::nRA >= 0 ? entries::nRA : entries::nFarbeVG);
            QPalette p = m.lblShape->palette();
            p.setColor(QPalette::WindowText, gdi::toQColor(gdi::VbColor(colour)));
            m.lblShape->setPalette(p);
        }))
        return;
    step([&] { m.lblShape->setEnabled(true); });
}

void frmFigur::Form_Unload(int& Cancel)
{
    // From here on a change in a size box applies itself through Set_Figur.
    Tag = QStringLiteral("0");
    doc::ToolWindowForm::Form_Unload(Cancel);
}

// Only Index is used. The order matters: the frame must have its final shape before its size is
// shown and Set_Figur reads it.
void frmFigur::Checkbox_MouseUp(int Index, int Button, int Shift, float X, float Y)
{
    (void)Button;
    (void)Shift;
    (void)X;
    (void)Y;
    // A click that maps to no row ends here, before the row or the undo is touched.
    if (!::Map.loaded() || Index < 0 || Index > 3)
        return;
    forms::Map& m = *::Map;
    dao::Recordset& rs = doc::rsMapData;
    // A choice that changes no row leaves the undo before it.
    doc::UndoOfferScope undo;
    vb::Steps step = windowSteps();
    bool busy = false;
    if (!step([&] {
            // Only an existing grid square needs this preparation: its old state is kept and an
            // undo offered before Set_Figur turns it into a figure. A new frame has no row yet.
            if (m.lblShape->Tag == QLatin1String("Neu"))
                return;
            const int typ = rs.Fields("Typ").Value().toInt();
            if (typ != 16 && typ != 116 && typ != 216)
                return;
            m.Lesezeichen = rs.Bookmark();
            // Remembered so that the pointer is reset at the end only if it was changed here.
            busy = true;
            ui::setMousePointer(&m, ui::vbHourglass);
            ui::setScreenMousePointer(ui::vbHourglass);
            int mode = 0;
            entries::Move_Eintrag(mode);
            doc::offerUndo(QStringLiteral("Planquadrat ändern"));
        }))
        return;
    step([&] {
        for (int i = 0; i < 4; ++i)
            Checkbox[size_t(i)]->setChecked(i == Index);
        chosenKind = Index;
    });
    step([&] {
        int w = m.lblShape->width();
        int h = m.lblShape->height();
        // A 60 by 50 frame becomes 100 by 50 for a rectangle, because its sides differ by less
        // than 20, and 50 by 50 for a square.
        entries::fitFrameToKind(Index, w, h);
        m.lblShape->resize(w, h);
    });
    // The chain stops at the first step the user cancels, so Make_Figur does not store a new
    // figure whose shape or redraw was broken off.
    step([] { entries::Show_FigurGroesse(); }) && step([] { entries::Set_Figur(); }) &&
        step([] { mapview::Redraw_Map(); }) && step([&] {
            if (m.lblShape->Tag == QLatin1String("Neu"))
                mapview::Make_Figur();
        });
    if (busy) {
        ui::setMousePointer(&m, ui::vbDefault);
        ui::setScreenMousePointer(ui::vbDefault);
    }
}

void frmFigur::frameForm_MouseUp(int Button, int Shift, float X, float Y)
{
    (void)Button;
    (void)Shift;
    (void)X;
    // The vertical position alone decides the row, so a click on the icon or beside the caption
    // works like one on the box.
    Checkbox_MouseUp(entries::figureKindRow(int(Y)), 1, 0, 0, 0);
}

// While the window is open a typed size is applied by the next kind choice;
// only a closed window's boxes would apply themselves.
void frmFigur::txtLaenge_Change()
{
    // Show_FigurGroesse also fires this when it fills the boxes. The "1" of an open window keeps
    // that from calling Set_Figur again.
    if (vb::Val(Tag) == 0)
        vb::ignoreErrors([] { entries::Set_Figur(); });
}

void frmFigur::txtBreite_Change()
{
    // Set_Figur applies length and width together, so both boxes share one handler.
    txtLaenge_Change();
}

}  // namespace forms
