/*
 * Shows a start window inside the main window's MDI area, with a title, a button and a butterfly
 * driven by a timer. Form_Load puts the window into a maximized frame, and Form_Resize centres
 * title and button when the size changes. Each timeout hands the flight state, those two
 * rectangles and the outer size to tick(), which only computes; showFlight() then carries the
 * result over to the two picture labels. Positions are kept in twips and become pixels when a
 * control is placed.
 */
#include "mainwindow/frmMapStart.h"

#include "common/ProgramIcon.h"
#include "mainwindow/frmMDI.h"
#include "platform/gdi/Fonts.h"
#include "platform/runtime/App.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/ui/FormGeometry.h"
#include "platform/runtime/Screen.h"

#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace startwindow {

// Vert and Horiz keep their last value unless a branch sets them, so the butterfly drifts on
// between zones. First tick after Form_Load: top 0 gives the steps 20 and 80, left 0 then turns 80
// into 50, and the butterfly ends at left 50, top 20.
void tick(Flight& f, const Rect& L, const Rect& S, int W, int H)
{
    Rect& B = f.bfly1;
    f.interval = 150;
    if (B.top < 10) {
        f.Vert = 20;
        f.Horiz = 80;
    } else if (B.top + B.height + 200 > H) {
        f.Vert = -40;
        f.Horiz = 40;
    } else if (B.top + B.height < L.top) {
        f.Vert = 20;
    } else if (L.top + L.height + S.height < B.top) {
        f.Horiz = 30;
    } else {
        if (B.left + B.width > L.left) {
            if (L.left + L.width > B.left) {
                // Level with the title: settle at its left edge and pause.
                f.Vert = 40;
                f.Horiz = -5;
                if (B.top < S.top) {
                    f.interval = 2000;
                    // With BSize 5 and Horiz -5 the right edge ends this tick exactly at L.left,
                    // which the test above does not count as overlap, so the next tick does not
                    // pause again.
                    B.left = L.left - B.width;
                }
            } else {
                f.Horiz = 50;
            }
        }
        if (L.top + L.height < B.top)
            f.Horiz = 10;
    }
    if (B.left < 10)
        f.Horiz = 50;
    // Tested after the check for left < 10, so this tick still adds the old step; the next one
    // finds the left edge below 10 and flies in with 50.
    if (B.left > W - B.width)
        B.left = -1000;  // in again from the left
    // From 972 in steps of 5 the width swings between 147 and 1202, since a limit is noticed one
    // tick after it was passed.
    if (B.width < 150)
        f.BSize = 5;
    if (B.width > 1200)
        f.BSize = -5;
    B.width += f.BSize;
    B.height = B.width;
    f.bfly2.width = B.width;
    f.bfly2.height = B.height;
    // Copied before the step is added; the other way round both pictures would lie on the same
    // spot.
    f.bfly2.left = B.left;
    B.left += f.Horiz;
    f.bfly2.top = B.top;
    B.top += f.Vert;
    // Wing beats: the two pictures take turns.
    if (f.bfly1Visible) {
        // Both flags start as true, so the first tick hides the first picture; from then on
        // exactly one is shown.
        f.bfly1Visible = false;
        f.bfly2Visible = true;
    } else {
        f.bfly2Visible = false;
        f.bfly1Visible = true;
    }
}


QString settingsHint()
{
    // The original named Windows versions here; the hint names Linux
    // desktops in the same form.
    return QStringLiteral("Bitte klicken Sie auf das Menü 'Hilfe - Einstellungen', bzw. lesen Sie die Datei  ")
        + vb::ProgramFolder() + QStringLiteral("/Velkor-Einstellungen.pdf") + QStringLiteral(",") + QChar(u'\r')
        + QStringLiteral("wenn Sie unter Linux mit GNOME, KDE Plasma, Xfce oder einer anderen "
                         "Arbeitsoberfläche arbeiten.");
}

}  // namespace startwindow

namespace forms {

namespace {

int toPixelsX(double twips)
{
    return int(std::lround(vb::twipsToPixelsX(twips)));
}

int toPixelsY(double twips)
{
    return int(std::lround(vb::twipsToPixelsY(twips)));
}

QFont windowFont(const char* face, double points, bool bold)
{
    QFont font(gdi::drawingFamily(QString::fromLatin1(face)));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

}  // namespace

frmMapStart::frmMapStart()
{
    setObjectName(QStringLiteral("frmMapStart"));
    setWindowTitle(QStringLiteral("Velkor - Info"));
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(grey);
    setFont(windowFont("Arial", 7.8, false));

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setFont(windowFont("Lucida Sans Unicode", 16.2, true));
    QPalette blue = Label1->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 128));
    Label1->setPalette(blue);
    Label1->setText(QStringLiteral("\nZuredavav mit\n\nVELKOR\n\nVersion  "));

    StartButton = new QPushButton(QStringLiteral("Bitte eine Karte öffnen"), this);
    StartButton->setObjectName(QStringLiteral("StartButton"));
    StartButton->setToolTip(QStringLiteral("Drücken Sie hier die linke Maustaste"));
    StartButton->setFont(windowFont("Arial", 10.2, false));
    connect(StartButton, &QPushButton::clicked, this, &frmMapStart::StartButton_Click);

    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblInfo->setWordWrap(true);

    auto picture = [this](const char* name, int frameNumber) {
        auto* label = new QLabel(this);
        label->setObjectName(QLatin1String(name));
        label->setPixmap(QPixmap::fromImage(programicon::butterfly(frameNumber)));
        // Lets the picture grow and shrink with the label, whose size changes on every tick.
        label->setScaledContents(true);
        return label;
    };
    Bfly1 = picture("Bfly1", 1);
    Bfly2 = picture("Bfly2", 2);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(200);
    connect(Timer1, &QTimer::timeout, this, &frmMapStart::Timer1_Timer);
    Timer1->start();

    place(Label1, label1Rect);
    place(StartButton, buttonRect);
    showFlight();
    resize(toPixelsX(6360), toPixelsY(3144));
}

// The frame is deleted later, not here: as this widget's parent it would delete the widget again
// in the middle of its own destruction.
frmMapStart::~frmMapStart()
{
    // The MDI frame goes with the window.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->deleteLater();
}

void frmMapStart::Form_Load()
{
    flight.Vert = 10;
    flight.Horiz = 10;
    flight.BSize = 5;
    flight.bfly1.left = 0;
    flight.bfly1.top = 0;
    showFlight();

    // Makes the frame this widget's parent, where frame(), Form_Resize and the destructor look for
    // it. Comes before the hint is placed, which needs the width of the maximized window.
    QMdiSubWindow* sub = ::frmMDI->mdiArea->addSubWindow(this);
    sub->setObjectName(QStringLiteral("frmMapStartFrame"));
    sub->setWindowTitle(windowTitle());
    ui::showInState(sub, ui::vbMaximized);

    Label1->setText(Label1->text() + vb::App::VersionText());
    place(lblInfo, {0, 120, int(vb::pixelsToTwipsX(width())), 0});
    // The carriage return breaks the line, as it did in the original's labels.
    lblInfo->setText(startwindow::settingsHint().replace(QLatin1Char('\r'), QLatin1Char('\n')));
    lblInfo->setFixedWidth(width());
    lblInfo->adjustSize();
}

QWidget* frmMapStart::frame() const
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        return sub;
    return const_cast<frmMapStart*>(this);
}

int frmMapStart::outerWidth() const
{
    return int(std::lround(vb::pixelsToTwipsX(frame()->width())));
}

int frmMapStart::outerHeight() const
{
    return int(std::lround(vb::pixelsToTwipsY(frame()->height())));
}

// The height is at least one pixel; lblInfo is placed with height 0 and gets its real height from
// adjustSize().
void frmMapStart::place(QWidget* control, const startwindow::Rect& rect)
{
    control->setGeometry(toPixelsX(rect.left), toPixelsY(rect.top), toPixelsX(rect.width),
                         std::max(1, toPixelsY(rect.height)));
}

void frmMapStart::showFlight()
{
    place(Bfly1, flight.bfly1);
    place(Bfly2, flight.bfly2);
    Bfly1->setVisible(flight.bfly1Visible);
    Bfly2->setVisible(flight.bfly2Visible);
}

void frmMapStart::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmMapStart::Form_Resize()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && !sub->isMaximized())
        ui::showInState(sub, ui::vbMaximized);
    const int W = outerWidth();
    const int H = outerHeight();
    // Example with W 12000 and H 9000: the title goes to left 6000 - 1687 = 4313 and top 4500 -
    // 1387 - 612 = 2501, the button to left 4554 and top 5276. The flight steers by the same two
    // rectangles.
    label1Rect.left = W / 2 - label1Rect.width / 2;
    label1Rect.top = H / 2 - label1Rect.height / 2 - buttonRect.height;
    buttonRect.left = label1Rect.left + label1Rect.width / 2 - buttonRect.width / 2;
    buttonRect.top = label1Rect.top + label1Rect.height;
    place(Label1, label1Rect);
    place(StartButton, buttonRect);
}

void frmMapStart::Form_Unload(int& Cancel)
{
    (void)Cancel;
    Timer1->stop();
}

void frmMapStart::StartButton_Click()
{
    // What Alt+K did: open the main window's "&Karte" menu.
    if (!::frmMDI->Karte)
        ::frmMDI->menuBar()->setActiveAction(::frmMDI->mnuKarte);
}

void frmMapStart::Timer1_Timer()
{
    startwindow::tick(flight, label1Rect, buttonRect, outerWidth(), outerHeight());
    // The interval is set anew on each tick, so the pause of 2000 ms lasts for one beat and the
    // next tick returns to 150.
    Timer1->setInterval(flight.interval);
    showFlight();
    Label1->setVisible(true);
}

}  // namespace forms
