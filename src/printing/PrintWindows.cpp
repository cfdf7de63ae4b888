/*
 * Two small tool windows around printing, and helpers that keep message boxes usable while the
 * progress window is up. One window lets the user choose the print path and writes each choice
 * straight to the main window's DruckVelkor flag. The other shows progress text and turns Esc, its
 * button or the close box into the flag Abbruch, which asks for a stop but ends nothing by itself.
 * The helpers hide the progress window while a box is open and show it again afterwards.
 */
#include "printing/PrintWindows.h"

#include "mainwindow/frmMDI.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/UiHost.h"
#include "printing/Printer.h"
#include "platform/ui/WindowKeyboard.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace forms {

// ---------------------------------------------------------------- frmDruckpfad

frmDruckpfad::frmDruckpfad() : ui::Form<QWidget>(::frmMDI.get(), Qt::Tool)
{
    ui::giveHelpTopic(this, 70);
    setObjectName(QStringLiteral("frmDruckpfad"));
    setWindowTitle(QStringLiteral("Druckpfad"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    auto* layout = new QVBoxLayout(this);
    optDruckdirekt = new QRadioButton(
        QStringLiteral("direkt zum Drucker  - Stardeinstellung - gestochen scharfer Ausdruck."), this);
    optDruckVelkor = new QRadioButton(
        QStringLiteral("Abbild des Monitors - wenn der Drucker nicht vollkommen grafikfähig ist. "), this);
    btnTake = new QPushButton(QStringLiteral("übernehmen"), this);
    optDruckdirekt->setChecked(true);
    layout->addWidget(optDruckdirekt);
    layout->addWidget(optDruckVelkor);
    layout->addWidget(btnTake, 0, Qt::AlignRight);
    connect(optDruckdirekt, &QRadioButton::clicked, this, [this] { optDruckdirekt_Click(); });
    connect(optDruckVelkor, &QRadioButton::clicked, this, [this] { optDruckVelkor_Click(); });
    connect(btnTake, &QPushButton::clicked, this, [this] { btnTake_Click(); });
}

void frmDruckpfad::Form_Load()
{
    // The constructor presets direct printing, so only the other choice needs restoring.
    // setChecked emits no clicked signal, hence the handler is called by hand.
    if (::frmMDI->DruckVelkor) {
        optDruckVelkor->setChecked(true);
        optDruckVelkor_Click();
    }
}

void frmDruckpfad::optDruckdirekt_Click()
{
    optDruckVelkor->setChecked(false);
    ::frmMDI->DruckVelkor = false;
}

void frmDruckpfad::optDruckVelkor_Click()
{
    optDruckdirekt->setChecked(false);
    ::frmMDI->DruckVelkor = true;
}

// Only closes the window: the radio buttons have already stored the choice when clicked.
void frmDruckpfad::btnTake_Click()
{
    ::frmDruckpfad.unload();
}

// ---------------------------------------------------------------- frmPRN

frmPRN::frmPRN() : ui::Form<QWidget>(::frmMDI.get(), Qt::Tool)
{
    ui::giveHelpTopic(this, 70);
    setObjectName(QStringLiteral("frmPRN"));
    setWindowTitle(QStringLiteral("Drucken"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0, 0, 255));
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    Image1 = new QLabel(this);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_FileIcon).pixmap(16, 16));
    lblBildFak = new QLabel(QStringLiteral("Druckpfad: Bild     Druckschärfe: 3.0"), this);
    top->addWidget(Image1);
    top->addWidget(lblBildFak, 1);
    layout->addLayout(top);
    lblProgress = new QLabel(this);
    lblProgress->setMinimumSize(260, 60);
    lblProgress->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblProgress->setWordWrap(true);
    layout->addWidget(lblProgress, 1);
    butCMD = new QPushButton(QStringLiteral("Abbrechen"), this);
    butCMD->setToolTip(QStringLiteral("Druck abbrechen"));
    // The button can hold the focus and would take Space as a click, so its keys are routed
    // through eventFilter first.
    butCMD->installEventFilter(this);
    layout->addWidget(butCMD, 0, Qt::AlignHCenter);
    connect(butCMD, &QPushButton::clicked, this, [this] { butCMD_Click(); });
}

void frmPRN::Form_Load()
{
    // The final size must be known before centring: over a main window at left 100 and 1000 wide,
    // a 300 wide window lands at 450.
    adjustSize();
    QWidget* main = ::frmMDI.get();
    const QRect r = main->geometry();
    move(r.left() + (r.width() - width()) / 2, r.top() + (r.height() - height()) / 2);
    Abbruch = false;
}

// Only the user's close box is treated as a cancel; an unload from code passes through without
// touching Abbruch.
void frmPRN::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    if (UnloadMode != ui::vbFormControlMenu)
        return;
    Abbruch = true;
    // While a document is being written the run ends it and unloads the
    // window; without one there is nothing to wait for.
    if (Printer.documentOpen())
        Cancel = 1;
}

void frmPRN::butCMD_Click()
{
    Abbruch = true;
}

// Appends to the text shown; without lineEnd the next call continues on the same line.
void frmPRN::Print(const QString& text, bool lineEnd)
{
    lblProgress->setText(lblProgress->text() + text + (lineEnd ? QStringLiteral("\n") : QString()));
}

void frmPRN::Cls()
{
    lblProgress->clear();
}

// Every key typed in the window is consumed; Esc asks to cancel, F1 shows
// the help page.
bool frmPRN::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        // One key stroke can arrive first as ShortcutOverride and then as KeyPress. Both are
        // consumed, but only the second is acted on, so Esc clicks once.
        if (event->type() == QEvent::KeyPress)
            keyPressEvent(static_cast<QKeyEvent*>(event));
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyRelease)
        return true;
    return ui::Form<QWidget>::eventFilter(watched, event);
}

void frmPRN::keyPressEvent(QKeyEvent* event)
{
    // Goes through the button, so Esc takes the same path as the mouse.
    if (event->key() == Qt::Key_Escape)
        butCMD->click();
    else if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier)
        ui::showWindowHelp(this);
    event->accept();
}

}  // namespace forms

namespace printing {

ProgressAside::ProgressAside()
{
    // Remembers whether it hid the window, so that one which was closed or hidden before stays so.
    if (::frmPRN.loaded() && ::frmPRN->isVisible()) {
        wasShown_ = true;
        ::frmPRN->hide();
    }
}

ProgressAside::~ProgressAside()
{
    // The window may have been unloaded while the box was open, so it is looked up again.
    if (wasShown_ && ::frmPRN.loaded())
        ::frmPRN->show();
}

int printRunBox(const QString& text, int style, const QString& title)
{
    // Lives until the function returns, so the progress window comes back only after the box is
    // answered.
    const ProgressAside aside;
    return vb::MsgBox(text, style, title);
}

void printCancelled()
{
    // The document is dropped before the box opens and waits for the user.
    Printer.KillDoc();
    printRunBox(vb::LoadResString(11), ui::vbExclamation, vb::LoadResString(12));
}

}  // namespace printing
