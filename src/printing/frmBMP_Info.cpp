/*
 * A small tool window with a notice, a progress bar and one button. Other code drives the bar
 * through setProgress and reads Ok, which loading sets to false and unloading to true. The button
 * either just closes the window or, with cancelsGridTakeOver set, first ends the grid-square
 * take-over.
 */
#include "printing/frmBMP_Info.h"
#include "platform/ui/FormGeometry.h"

#include "gridsquares/frmRaster.h"
#include "mainwindow/RasterCommands.h"
#include "mainwindow/frmMDI.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/ui/WindowKeyboard.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace forms {

frmBMP_Info::frmBMP_Info() : ui::Form<QWidget>(::frmMDI.get(), Qt::Tool)
{
    ui::giveHelpTopic(this, 75);
    setObjectName(QStringLiteral("frmBMP_Info"));
    setWindowTitle(QStringLiteral("Karte & Einträge als Bitmap speichern"));
    ui::keepTitleWhole(this);
    auto* l = new QVBoxLayout(this);
    lblHinweis = new QLabel(this);
    lblHinweis->setWordWrap(true);
    shpProgress_Frame = new QFrame(this);
    shpProgress_Frame->setFrameShape(QFrame::Box);
    shpProgress_Frame->setFixedSize(300, 16);
    shpProgress = new QFrame(shpProgress_Frame);
    shpProgress->setAutoFillBackground(true);
    QPalette p = shpProgress->palette();
    p.setColor(QPalette::Window, QColor(0, 0, 128));
    shpProgress->setPalette(p);
    shpProgress->setGeometry(0, 0, 1, 16);
    btnOK = new ui::ColourButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    l->addWidget(lblHinweis);
    l->addWidget(shpProgress_Frame);
    l->addWidget(btnOK, 0, Qt::AlignHCenter);
    // Queued, and on the application: the handler unloads this window.
    connect(btnOK, &QPushButton::clicked, qApp, [] {
        if (::frmBMP_Info.loaded())
            ::frmBMP_Info->btnOK_Click();
    }, Qt::QueuedConnection);
}

void frmBMP_Info::showAtTop()
{
    // Shown first: a window placed before it has its frame would put its
    // title bar above the screen's edge.
    show();
    move(x(), 0);
    raise();
}

void frmBMP_Info::setProgress(int done, int total)
{
    // The product is formed in 64 bits, because 300 times a count above about 7 million would
    // overflow an int. 25 of 200 gives 37 pixels, the fraction being cut off; a total of 0 gives 1
    // instead of a division by zero.
    const int w = total > 0 && done > 0 ? int(qint64(shpProgress_Frame->width()) * done / total) : 1;
    shpProgress->setGeometry(0, 0, std::max(1, w), shpProgress_Frame->height());
}

int frmBMP_Info::progressWidth() const
{
    return shpProgress->width();
}

int frmBMP_Info::frameWidth() const
{
    return shpProgress_Frame->width();
}

void frmBMP_Info::Form_Load()
{
    Ok = false;
}

void frmBMP_Info::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // Esc and the window frame close without passing through btnOK_Click, so Ok has to be set here
    // as well.
    Ok = true;
}

void frmBMP_Info::keyPressEvent(QKeyEvent* event)
{
    // Only the plain key closes; Esc with a modifier goes on to the base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    ui::Form<QWidget>::keyPressEvent(event);
}

void frmBMP_Info::btnOK_Click()
{
    // Confirming the export's notice never deletes grid squares.
    if (cancelsGridTakeOver && ::frmMDI->Rasterfrm() && ::frmRaster.loaded()) {
        // Each step has its own ignoreErrors, so one that fails does not keep the next from
        // running.
        vb::ignoreErrors([] { ::frmRaster->Rastersize = -1; });
        vb::ignoreErrors([] { forms::frmRaster::unloadWhenIdle(); });
        vb::ignoreErrors([] { mainwindow::mnuRasterDelete_Click(); });
    }
    // Asked again because the steps above may already have closed this window.
    if (::frmBMP_Info.loaded()) {
        ::frmBMP_Info->Ok = true;
        ::frmBMP_Info.unload();
    }
}

}  // namespace forms
