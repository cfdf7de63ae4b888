/*
 * Builds the calibration tool's main window in code and runs its toolbar. A constant table lists
 * the buttons; the constructor turns it into actions, adds the status bar and the menu, and then
 * ties menu items to handlers. Mouse input on the toolbar passes through eventFilter, which finds
 * the button under the pointer and hands it on, while a completed click arrives through the
 * action's own signal. State sits in the widgets: key, tag and caption are kept on the action, and
 * the menu ticks record the toolbar's look, so handlers read them before they change anything.
 */
#include "calibration/frmMDI.h"

#include "calibration/Map.h"
#include "calibration/MapDrawing.h"
#include "calibration/ToolWindows.h"
#include "calibration/frmInfo.h"
#include "common/ToolbarPlace.h"
#include "common/frmAbout.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/ui/MenuPlace.h"
#include "platform/ui/ToolbarAlign.h"
#include "platform/ui/UiHost.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>

namespace tiklon::forms {

namespace {

// The toolbar's buttons in order: key and caption; an empty caption marks a
// separator.
struct ButtonRow {
    // Becomes the action's object name, which button(key) compares exactly, and picks the picture
    // in buttonImage.
    const char* key;
    // Also kept on the action as a property, so the text can be brought back after it was cleared.
    const char* caption;
    const char* tooltip;
};
// The position matters: button(int) counts these rows from 1, separators included, so "Lupe" is 10
// and "Reset" is 15. A row put in between shifts the numbers after it. Keys must stay distinct, as
// the lookup stops at the first match.
const ButtonRow kButtons[] = {
    {"Map", "Karte", "Karte neu zeichnen"},
    {"Grid", "Grid", "Koordinatennetz erstellen"},
    {"Sep_1", "", ""},
    {"LnDigi", "Digi", "Koordinatenlinie automatisch digitalisieren"},
    {"Schrift", "Schrift", "Schriftart oder Symbol"},
    {"Sep_2", "", ""},
    {"Farbe", "Farbe", "Farbe des aktuellen Karteneintrags"},
    {"Breite", "Breite", "Linienbreite"},
    {"Sep3", "", ""},
    {"Lupe", "Lupe", "Karte zoomen"},
    {"Sep_3", "", ""},
    {"Ok", "Ok", "Referenzpunkt übernehmen"},
    {"Sep4", "", ""},
    {"Del", "Del", "Aktuellen Referenzpunkt löschen"},
    {"Reset", "Reset", "Alle Referenzpunkte löschen"},
};

// The image of a button (ImageList1): small pictograms drawn for the tool.
QIcon buttonImage(const QString& key)
{
    // All coordinates below lie on this 24 by 24 canvas. A key without a branch leaves it fully
    // transparent.
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    if (key == QLatin1String("Map")) {
        p.setBrush(QColor(222, 236, 200));
        p.drawPolygon(QPolygonF({QPointF(3, 5), QPointF(9, 3), QPointF(15, 5), QPointF(21, 3), QPointF(21, 19),
                                 QPointF(15, 21), QPointF(9, 19), QPointF(3, 21)}));
        p.setPen(QPen(QColor(40, 110, 200), 1.5));
        p.drawLine(QPointF(5, 15), QPointF(19, 9));
    } else if (key == QLatin1String("Grid")) {
        p.setPen(QPen(QColor(200, 0, 0), 1.5));
        // Gives 5, 12 and 19: three lines each way, 7 apart.
        for (int i = 5; i <= 19; i += 7) {
            p.drawLine(i, 3, i, 21);
            p.drawLine(3, i, 21, i);
        }
    } else if (key == QLatin1String("LnDigi")) {
        p.drawPolyline(QPolygonF({QPointF(3, 19), QPointF(9, 9), QPointF(15, 15), QPointF(21, 4)}));
        // The white fill hides the line under the corner marks, so they are drawn after it. A mark
        // is centred on its point: (9, 9) gives a square from 7 to 11.
        p.setBrush(Qt::white);
        for (const QPointF& pt : {QPointF(3, 19), QPointF(9, 9), QPointF(15, 15), QPointF(21, 4)})
            p.drawRect(QRectF(pt.x() - 2, pt.y() - 2, 4, 4));
    } else if (key == QLatin1String("Schrift")) {
        QFont font(QStringLiteral("Times New Roman"));
        font.setPixelSize(20);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, QStringLiteral("A"));
    } else if (key == QLatin1String("Farbe")) {
        const QColor colours[] = {QColor(220, 0, 0), QColor(0, 160, 0), QColor(0, 0, 220), QColor(240, 200, 0)};
        for (int i = 0; i < 4; ++i) {
            p.setBrush(colours[i]);
            // i % 2 is the column and i / 2 the row, so i = 3 puts the yellow square at (12, 12).
            // A step of 9 with a side of 8 leaves a gap of 1.
            p.drawRect(QRectF(3 + (i % 2) * 9, 3 + (i / 2) * 9, 8, 8));
        }
    } else if (key == QLatin1String("Breite")) {
        for (int i = 0; i < 3; ++i) {
            // Widths 1, 3 and 5 at heights 6, 12 and 18. The flat cap keeps the thick lines from
            // running past x = 4 and x = 20.
            p.setPen(QPen(Qt::black, 1 + 2 * i, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(4, 6 + i * 6, 20, 6 + i * 6);
        }
    } else if (key == QLatin1String("Lupe")) {
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(QColor(210, 235, 255));
        p.drawEllipse(QRectF(3, 3, 12, 12));
        p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(14, 14), QPointF(21, 21));
    } else if (key == QLatin1String("Ok")) {
        p.setPen(QPen(QColor(0, 140, 0), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawPolyline(QPolygonF({QPointF(4, 13), QPointF(10, 19), QPointF(20, 5)}));
    } else if (key == QLatin1String("Del")) {
        p.setPen(QPen(QColor(200, 0, 0), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(5, 5, 19, 19);
        p.drawLine(19, 5, 5, 19);
    } else if (key == QLatin1String("Reset")) {
        p.setPen(QPen(Qt::black, 2));
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The
        // arc starts at 30 degrees and runs for 300, which leaves a gap of 60 degrees on the
        // right; the arrowhead sits at its upper end.
        p.drawArc(QRectF(4, 4, 16, 16), 30 * 16, 300 * 16);
        p.setBrush(Qt::black);
        p.drawPolygon(QPolygonF({QPointF(17, 2), QPointF(22, 8), QPointF(15, 9)}));
    }
    return QIcon(pixmap);
}

}  // namespace

// The widgets made here belong to this window through Qt's parent relation and are deleted with
// it; the member pointers own nothing. The menu has to be built before connectCommands, which goes
// through mnu pointers that start as null.
frmMDI::frmMDI()
{
    setObjectName(QStringLiteral("frmMDI"));
    setWindowTitle(designCaption());
    mdiArea = new QMdiArea(this);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(mdiArea);
    // The viewport is the area the child windows get; it is laid out after
    // the area's own resize, so its resize is the one to follow.
    mdiArea->viewport()->installEventFilter(this);

    buildToolbar();

    InfoBar = new ui::PanelStatusBar(4, this);
    InfoBar->setObjectName(QStringLiteral("InfoBar"));
    setStatusBar(InfoBar);
    InfoBar->setPanelText(1, QStringLiteral("Laden Sie bitte eine Karte"));
    InfoBar->setPanelText(2, QStringLiteral("F1 - Hilfe"));
    InfoBar->setPanelText(4, QStringLiteral("Kartendatum"));
    // Panel 3 has no text at this point and gets no tooltip.
    for (int i : {1, 2, 4})
        InfoBar->panel(i)->setToolTip(InfoBar->panelText(i));

    buildMenuBar();
    connectCommands();
    resize(1024, 768);
}

QString frmMDI::designCaption()
{
    return QStringLiteral("Karte kalibrieren - Koordinatensystem erstellen");
}

// Turns kButtons into actions in table order and gives them their starting state. The event
// filters come last, because they go on the widgets the toolbar has made for the finished actions.
void frmMDI::buildToolbar()
{
    Toolbar1 = new QToolBar(QStringLiteral("Toolbar1"), this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    addToolBar(Qt::TopToolBarArea, Toolbar1);
    for (const ButtonRow& row : kButtons) {
        const QString key = QString::fromLatin1(row.key);
        QAction* action = nullptr;
        // A separator gets a name and a place in buttons_ like the rest, but no click handler.
        if (*row.caption == 0) {
            action = Toolbar1->addSeparator();
        } else {
            action = Toolbar1->addAction(buttonImage(key), QString::fromUtf8(row.caption));
            // The action is captured by value, so each connection passes its own button.
            connect(action, &QAction::triggered, this, [this, action] { Toolbar1_ButtonClick(action); });
        }
        action->setObjectName(key);
        // mnuToolbar_Text_Click empties the visible text; this copy is what it restores.
        action->setProperty("Caption", QString::fromUtf8(row.caption));
        // Set explicitly, because Qt would otherwise derive the tooltip from the text, which can
        // be cleared.
        action->setToolTip(QString::fromUtf8(row.tooltip));
        buttons_.append(action);
    }
    // The magnifier is drawn pressed while it is on.
    button(QStringLiteral("Lupe"))->setCheckable(true);
    // Runs after setCheckable, since setButtonTag sets the pressed look only on a checkable
    // button.
    for (const char* key : {"Farbe", "Breite", "Lupe"})
        setButtonTag(button(QString::fromLatin1(key)), QStringLiteral("aus"));
    // The hints follow the pointer over every button, disabled ones and
    // separators included, and a release anywhere on the toolbar is seen.
    Toolbar1->setMouseTracking(true);
    Toolbar1->installEventFilter(this);
    for (QAction* action : std::as_const(buttons_)) {
        if (QWidget* widget = Toolbar1->widgetForAction(action)) {
            // Without tracking, Qt sends move events only while a mouse button is held, and no
            // hint would follow a free pointer.
            widget->setMouseTracking(true);
            widget->installEventFilter(this);
        }
    }
}

// Index 4 gives buttons_[3], "LnDigi". An index outside the list gives nullptr, so a caller has to
// check before using the result.
QAction* frmMDI::button(int index) const
{
    return index >= 1 && index <= buttons_.size() ? buttons_[index - 1] : nullptr;
}

// The comparison is case-sensitive. An unknown key gives nullptr, which buttonTag and setButtonTag
// both accept.
QAction* frmMDI::button(const QString& key) const
{
    for (QAction* action : buttons_) {
        if (action->objectName() == key)
            return action;
    }
    return nullptr;
}

// Empty for a null button and also for one that was never tagged, so an empty result does not mean
// "aus".
QString frmMDI::buttonTag(const QAction* button)
{
    return button ? button->property("Tag").toString() : QString();
}

// The tag is the leading state and the pressed look follows it: "ein" presses a checkable button,
// any other word releases it. setChecked does not emit triggered, so setting a tag never starts a
// click.
void frmMDI::setButtonTag(QAction* button, const QString& tag)
{
    if (!button)
        return;
    button->setProperty("Tag", tag);
    if (button->isCheckable())
        button->setChecked(tag == QLatin1String("ein"));
}

void frmMDI::enableButtons(bool enabled)
{
    for (int i = 2; i <= buttons_.size(); ++i)
        buttons_[i - 1]->setEnabled(enabled);
}

// Asks for the actual place on each call instead of keeping a copy. placeToolbarAtEdge depends on
// this, as the answer changes in the middle of its steps.
int frmMDI::toolbarAlign() const
{
    // A toolbar outside the window's areas counts as at the top.
    const int align = ui::toolbarAlign(Toolbar1);
    return align == 0 ? 1 : align;
}

void frmMDI::setToolbarAlign(int align)
{
    // Moves the toolbar; it keeps its visibility.
    if (toolbarplace::place(this, Toolbar1, align))
        Toolbar1->setVisible(mnuToolbar_visible->Checked());
}

// With the tag at "ein" and the button released by Qt's own toggle, setChecked presses it again.
// This has to come before the menu, which blocks until it is closed and would otherwise show the
// wrong look meanwhile.
void frmMDI::Toolbar1_ButtonClick(QAction* button)
{
    // The click toggled the button by itself after the release had set it:
    // the pressed look follows the tag again.
    if (button && button->isCheckable())
        button->setChecked(buttonTag(button) == QLatin1String("ein"));
    vb::ignoreErrors([&] {
        if (button && button->objectName() == QLatin1String("Lupe"))
            popUpZoomMenu();
    });
}

// Lends the zoom items to a temporary menu and puts their state back afterwards. The popup does
// not own the items, so they outlive it.
void frmMDI::popUpZoomMenu()
{
    // The submenu is disabled in the menu bar; as a pop-up of its own its
    // items count by their own settings.
    const QList<ui::MenuItem*> items = mnuZoom->items();
    QMenu popup(this);
    popup.setObjectName(QStringLiteral("mnuZoomPopup"));
    for (ui::MenuItem* item : items) {
        // The cast reaches QAction's own setEnabled, which is not virtual. That changes Qt's flag
        // and leaves the setting that Enabled() reports for the restore below.
        static_cast<QAction*>(item)->setEnabled(item->Enabled() && item->Visible());
        popup.addAction(item);
    }
    // Blocks until the menu has closed; the items must keep their lent state until then.
    ui::execMenuAt(&popup, QCursor::pos());
    // Goes through the item's own setEnabled with its unchanged setting, which replaces the state
    // lent to the popup.
    for (ui::MenuItem* item : items)
        item->setEnabled(item->Enabled());
}

// Qt emits triggered for a user's choice, not for setChecked, so handlers can set ticks without
// starting one another.
void frmMDI::connectCommands()
{
    // The handlers take no parameters; Qt drops the checked flag that triggered carries.
    const auto on = [this](ui::MenuItem* item, void (frmMDI::*handler)()) {
        connect(item, &QAction::triggered, this, handler);
    };
    on(mnuMapLoad, &frmMDI::mnuMapLoad_Click);
    on(mnuVelkorFini, &frmMDI::mnuVelkorFini_Click);
    on(mnuInfo, &frmMDI::mnuInfo_Click);
    on(mnuGridonoff, &frmMDI::mnuGridonoff_Click);
    on(mnuGridmake, &frmMDI::mnuGridmake_Click);
    on(mnuGridDel, &frmMDI::mnuGridDel_Click);
    on(mnuChooseGrid, &frmMDI::mnuChooseGrid_Click);
    on(mnuGridXYInput, &frmMDI::mnuGridXYInput_Click);
    on(mnuReset, &frmMDI::mnuReset_Click);
    on(mnuRfpTake, &frmMDI::mnuRfpTake_Click);
    on(mnuPosPix, &frmMDI::mnuPosPix_Click);
    on(mnuPosMeter, &frmMDI::mnuPosMeter_Click);
    on(mnuPosKoordinaten, &frmMDI::mnuPosKoordinaten_Click);
    on(mnuVelHelp, &frmMDI::mnuVelHelp_Click);
    // A submenu title is opened rather than triggered, so its handler hangs on the moment before
    // the list appears.
    connect(mnuOptions->subMenu(), &QMenu::aboutToShow, this, &frmMDI::mnuOptions_Click);
    on(mnuWCascade, &frmMDI::mnuWCascade_Click);
    on(mnuWTileH, &frmMDI::mnuWTileH_Click);
    on(mnuWTileV, &frmMDI::mnuWTileV_Click);
    on(mnuZoom10, &frmMDI::mnuZoom10_Click);
    on(mnuZoom25, &frmMDI::mnuZoom25_Click);
    on(mnuZoom50, &frmMDI::mnuZoom50_Click);
    on(mnuZoom75, &frmMDI::mnuZoom75_Click);
    on(mnuZoom100, &frmMDI::mnuZoom100_Click);
    on(mnuZoom200, &frmMDI::mnuZoom200_Click);
    on(mnuZoomBreite, &frmMDI::mnuZoomBreite_Click);
    on(mnuZoomHoehe, &frmMDI::mnuZoomHoehe_Click);
    on(mnuZoomFak, &frmMDI::mnuZoomFak_Click);
    on(mnuToolbar_top, &frmMDI::mnuToolbar_top_Click);
    on(mnuToolbar_bottom, &frmMDI::mnuToolbar_bottom_Click);
    on(mnuToolbar_left, &frmMDI::mnuToolbar_left_Click);
    on(mnuToolbar_right, &frmMDI::mnuToolbar_right_Click);
    on(mnuToolbar_Text, &frmMDI::mnuToolbar_Text_Click);
    on(mnuToolbar_Icons, &frmMDI::mnuToolbar_Icons_Click);
    on(mnuToolbar_visible, &frmMDI::mnuToolbar_visible_Click);
}

void frmMDI::mnuInfo_Click()
{
    vb::ignoreErrors([] { ::frmAbout->show(); });
}

void frmMDI::mnuGridonoff_Click()
{
    // Only the caption swaps.
    tiklon::Toggle_GridMenu();
}

void frmMDI::mnuWCascade_Click()
{
    vb::ignoreErrors([this] { mdiArea->cascadeSubWindows(); });
}

void frmMDI::mnuWTileH_Click()
{
    vb::ignoreErrors([this] { mdiArea->tileSubWindows(); });
}

void frmMDI::mnuWTileV_Click()
{
    vb::ignoreErrors([this] { mdiArea->tileSubWindows(); });
}

// --- toolbar placement and look ---------------------------------------------------

void frmMDI::mnuToolbar_top_Click()
{
    placeToolbarAtEdge(1, mnuToolbar_top);
}

void frmMDI::mnuToolbar_bottom_Click()
{
    placeToolbarAtEdge(2, mnuToolbar_bottom);
}

void frmMDI::mnuToolbar_left_Click()
{
    placeToolbarAtEdge(3, mnuToolbar_left);
}

void frmMDI::mnuToolbar_right_Click()
{
    placeToolbarAtEdge(4, mnuToolbar_right);
}

// Moves the toolbar and forces the matching look: icons alone at a side, texts back at top or
// bottom, even if the user had switched them off. It presets the text tick to the opposite of the
// wanted result and lets mnuToolbar_Text_Click flip it. The order differs on purpose: coming from
// the left to the top, the move must be done first, or that handler would still see a side edge,
// show its message and switch the texts off.
void frmMDI::placeToolbarAtEdge(int align, ui::MenuItem* item)
{
    const bool side = align >= 3;
    if (side) {
        // The texts go without the message a side edge gives otherwise.
        vb::ignoreErrors([this] { toolbarTag = QStringLiteral("oM"); });
        // The tick is set so that the toggle in the next step switches the texts off, whatever
        // they were before.
        vb::ignoreErrors([this] { mnuToolbar_Text->setChecked(true); });
        vb::ignoreErrors([this] { mnuToolbar_Text_Click(); });
        vb::ignoreErrors([&] { setToolbarAlign(align); });
    } else {
        vb::ignoreErrors([&] { setToolbarAlign(align); });
        vb::ignoreErrors([this] { toolbarTag.clear(); });
        vb::ignoreErrors([this] { mnuToolbar_Text->setChecked(false); });
        vb::ignoreErrors([this] { mnuToolbar_Text_Click(); });
    }
    vb::ignoreErrors([&] {
        // The four ticks act as one choice: setting the chosen one clears the other three.
        for (ui::MenuItem* placement : {mnuToolbar_top, mnuToolbar_bottom, mnuToolbar_right, mnuToolbar_left})
            placement->setChecked(placement == item);
    });
    // Cleared only after the move. Left at "oM", it would silence the message when the user next
    // asks for texts at a side edge.
    if (side)
        vb::ignoreErrors([this] { toolbarTag.clear(); });
}

// Works in two steps that share the tick. At a side edge the first step sets it, so the second
// always takes the switch-off branch. Example: toolbar on the left, texts off, user clicks; the
// message appears, the tick goes on, then off again, and the toolbar stays with icons only.
void frmMDI::mnuToolbar_Text_Click()
{
    vb::ignoreErrors([this] {
        if (toolbarAlign() >= 3) {
            if (toolbarTag != QLatin1String("oM"))
                vb::MsgBox(QStringLiteral(
                               "Bei seitlicher Anordnung der Symbolleiste werden nur Symbole ohne Text angezeigt."),
                           ui::vbInformation, QStringLiteral("Info"));
            mnuToolbar_Text->setChecked(true);
        }
    });
    vb::ignoreErrors([this] {
        if (mnuToolbar_Text->Checked()) {
            mnuToolbar_Text->setChecked(false);
            for (QAction* action : buttons_)
                action->setText(QString());
            Toolbar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
        } else {
            mnuToolbar_Text->setChecked(true);
            toolbarTag.clear();
            // Switching the texts on again brings the design captions back.
            for (QAction* action : buttons_)
                action->setText(action->property("Caption").toString());
            // Both ticks together decide the style: with pictures on, the text goes under them;
            // with pictures off, it stands alone.
            Toolbar1->setToolButtonStyle(mnuToolbar_Icons->Checked() ? Qt::ToolButtonTextUnderIcon
                                                                     : Qt::ToolButtonTextOnly);
        }
    });
}

// The tick holds the state before the click, so a set tick means switch off. Pictures are not
// stored when removed; buttonImage draws them again from the action's object name, which therefore
// has to remain the key.
void frmMDI::mnuToolbar_Icons_Click()
{
    vb::ignoreErrors([this] {
        if (mnuToolbar_Icons->Checked()) {
            mnuToolbar_Icons->setChecked(false);
            for (QAction* action : buttons_)
                action->setIcon(QIcon());
            if (mnuToolbar_Text->Checked())
                Toolbar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
        } else {
            toolbarTag.clear();
            mnuToolbar_Icons->setChecked(true);
            // Switching the images on again brings them back.
            for (QAction* action : buttons_) {
                // A separator has no branch in buttonImage and would get an empty picture.
                if (!action->isSeparator())
                    action->setIcon(buttonImage(action->objectName()));
            }
            Toolbar1->setToolButtonStyle(mnuToolbar_Text->Checked() ? Qt::ToolButtonTextUnderIcon
                                                                   : Qt::ToolButtonIconOnly);
        }
    });
}

// The tick and the real visibility must change together: setToolbarAlign reads the tick to decide
// whether a moved toolbar is shown.
void frmMDI::mnuToolbar_visible_Click()
{
    vb::ignoreErrors([this] {
        const bool show = !mnuToolbar_visible->Checked();
        mnuToolbar_visible->setChecked(show);
        Toolbar1->setVisible(show);
    });
}

bool frmMDI::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && ui::activatedFromAnotherForm()) {
        // After the activation itself, as a child window's activation
        // followed its main window's.
        QTimer::singleShot(0, this, [this] {
            // Checked when the timer fires, not when it is set: by then the focus may have moved
            // on or the map may be gone. With this window as context, Qt drops the call if the
            // window is destroyed first.
            if (!isActiveWindow() || !tiklon::Map.loaded() || !mdiArea->activeSubWindow())
                return;
            if (mdiArea->activeSubWindow()->widget() == tiklon::Map.get())
                tiklon::Map->Form_Activate();
        });
    }
    return ui::Form<QMainWindow>::event(event);
}

// Watches the toolbar, its child widgets and the viewport of the child window area. It only
// observes: no branch returns early, so the buttons still get their events and the click follows
// the release handled here.
bool frmMDI::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Each click starts afresh: its release is not handled yet.
        if (widget && (widget == Toolbar1 || widget->parentWidget() == Toolbar1))
            handledRelease_ = 0;
    }
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonRelease) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && (widget == Toolbar1 || widget->parentWidget() == Toolbar1)) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // Positions arrive in the sender's coordinates, while actionAt expects the toolbar's.
            // A pressed button also receives a release made elsewhere, so hit is what lies under
            // the pointer, possibly another button or nullptr.
            QAction* hit = Toolbar1->actionAt(widget->mapTo(Toolbar1, mouse->position().toPoint()));
            if (event->type() == QEvent::MouseMove) {
                Toolbar1_MouseMove(hit);
            } else if ((widget == Toolbar1 && handledRelease_ == 0)
                       || (widget->isEnabled() && qobject_cast<QToolButton*>(widget))) {
                // A release on a separator or a disabled button reaches the
                // toolbar itself; it is handled once, there. A release a
                // button ignored (the right button) goes on to the toolbar
                // too, and was handled at the button.
                if (widget != Toolbar1)
                    handledRelease_ = 1;
                // 1 stands for the left button and for any other not named below.
                int button = 1;
                if (mouse->button() == Qt::RightButton)
                    button = 2;
                else if (mouse->button() == Qt::MiddleButton)
                    button = 4;
                Toolbar1_MouseUp(button, hit);
            }
        }
    }
    // The area for the child windows changes with the window and with the
    // toolbar's place and visibility; each change fits the map window.
    if (watched == mdiArea->viewport() && event->type() == QEvent::Resize)
        MDIForm_Resize();
    return ui::Form<QMainWindow>::eventFilter(watched, event);
}

}  // namespace tiklon::forms

namespace tiklon::forms {

// Like the four queries after it, this asks the form reference at the moment of the call, so
// opening or closing a tool window needs no flag update here.
bool frmMDI::Farbfrm() const
{
    return tiklon::frmFarb.isOpen();
}

bool frmMDI::DrawBreitefrm() const
{
    return tiklon::frmDrawBreite.isOpen();
}

bool frmMDI::LnStilfrm() const
{
    return tiklon::frmLnStil.isOpen();
}

bool frmMDI::Schriftfrm() const
{
    return tiklon::frmSchrift.isOpen();
}

bool frmMDI::Infofrm() const
{
    return tiklon::frmInfo.isOpen();
}

}  // namespace tiklon::forms
