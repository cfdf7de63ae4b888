/*
 * Shows a hint window with a map's size and the display's colour depth, followed by the first tip
 * from a text file. Show_FarbtiefeTipp reads the depth of the primary screen, hands it back to its
 * caller and passes it to tipps::showHint, which builds the text and decides whether the window
 * opens. The window is shown first and given its text by showText afterwards, which sizes it from
 * its laid-out parts and its frame. ShowTipps on the main window is the shared switch:
 * cmdNever_Click clears it and showHint tests it.
 */
#include "mainwindow/frmTipps.h"

#include "mainwindow/HelpCommands.h"
#include "mainwindow/Settings.h"
#include "mainwindow/frmMDI.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/UiHost.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace forms {

frmTipps::frmTipps()
{
    setObjectName(QStringLiteral("frmTipps"));
    setWindowTitle(QStringLiteral("Tipps & Tricks"));
    setMinimumWidth(420);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    lblTipp = new QLabel(QStringLiteral("Tipps:"), this);
    lblTipp->setObjectName(QStringLiteral("lblTipp"));
    lblTipp->setWordWrap(true);
    lblTipp->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    textArea_ = new QScrollArea(this);
    textArea_->setObjectName(QStringLiteral("textArea"));
    textArea_->setFrameShape(QFrame::NoFrame);
    // The label follows the viewport's width and wraps there, so the text only ever needs to
    // scroll vertically.
    textArea_->setWidgetResizable(true);
    textArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    textArea_->setWidget(lblTipp);
    cmdNever = new QPushButton(QStringLiteral("Diese Hinweise in Zukunft nicht mehr anzeigen"), this);
    cmdNever->setObjectName(QStringLiteral("cmdNever"));
    cmdHelp = new QPushButton(QStringLiteral("Hilfe"), this);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    cmdClose = new QPushButton(QStringLiteral("Schließen"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setDefault(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Image1, 0, 0, Qt::AlignTop);
    grid->addWidget(textArea_, 0, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdNever);
    buttons->addStretch();
    buttons->addWidget(cmdHelp);
    buttons->addWidget(cmdClose);
    grid->addLayout(buttons, 1, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    connect(cmdNever, &QPushButton::clicked, this, &frmTipps::cmdNever_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmTipps::cmdHelp_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmTipps::cmdClose_Click);
}

void frmTipps::Form_Load()
{
    // Qt hides a visible window when its flags change, so this is done on loading and not after
    // the show.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    adjustSize();
    centreOnMainWindow();
}

// Centred on the (maximised) main window, in screen coordinates, and kept
// on the screen.
void frmTipps::centreOnMainWindow()
{
    QPoint at(::frmMDI->width() / 2 - width() / 2, ::frmMDI->height() / 2 - height() / 2);
    if (const QScreen* s = screen()) {
        const QRect room = s->availableGeometry();
        const QSize outer = frameGeometry().size().expandedTo(size());
        // QRect::right() is left plus width minus 1, hence the + 1. The inner std::max keeps the
        // upper bound from falling below the lower one, which std::clamp does not allow; a window
        // wider than the screen starts at its left edge.
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - outer.width())));
        at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() + 1 - outer.height())));
    }
    move(at);
}

void frmTipps::showText(const QString& text)
{
    lblTipp->setText(text);
    // The text's height at the width the label gets; the window takes it,
    // at most what the screen leaves (the frame and the buttons counted).
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect room = s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
    // Two fifths of the screen: 1920 pixels give 768, while 1000 would give 400 and is raised to
    // the minimum of 420.
    const int width = std::clamp(room.width() * 2 / 5, minimumWidth(), std::max(minimumWidth(), room.width() - 40));
    resize(width, height());
    // Lays the parts out at the new width now; otherwise the sizes read below would be the old
    // ones.
    layout()->activate();
    // Room for the scroll bar is always taken off, so the measured height suffices whether or not
    // the bar appears.
    const int textWidth = textArea_->viewport()->width() - textArea_->verticalScrollBar()->sizeHint().width();
    const int textHeight = lblTipp->heightForWidth(std::max(1, textWidth));
    const int frame = std::max(0, frameGeometry().height() - height());
    const int besides = height() - textArea_->height();
    // With 1040 pixels of screen, a frame of 30 and 60 for margins and buttons, the text area gets
    // at most 950; a text of 300 makes it 302 and the window 362.
    const int most = std::max(40, room.height() - frame - besides);
    textArea_->setMinimumHeight(std::min(textHeight + 2, most));
    textArea_->setMinimumWidth(0);
    layout()->activate();
    resize(width, besides + std::min(textHeight + 2, most));
    centreOnMainWindow();
}

void frmTipps::cmdNever_Click()
{
    ::frmMDI->ShowTipps = false;
    mainwindow::Set_Ini(QStringLiteral("TippsNo"));
    close();
}

// An error raised while the help opens is swallowed, and the hint stays open.
void frmTipps::cmdHelp_Click()
{
    // The help's start page.
    vb::ignoreErrors([] { Show_Hilfe(QString()); });
}

void frmTipps::cmdClose_Click()
{
    close();
}

}  // namespace forms

namespace tipps {

QString tipsFile()
{
    return vb::inProgramFolder(QStringLiteral("Tipps.txt"));
}

QString firstTip(const QString& path)
{
    QString tip;
    bool started = false;
    for (const QString& line : vb::readTextLines(path)) {
        if (line.contains(QLatin1String("Tipp 2")))
            break;
        if (started)
            tip += line;
        // Tested after the append, so the marker line itself is left out: "Tipp 1", "A", "B",
        // "Tipp 2" gives "AB".
        if (line.contains(QLatin1String("Tipp 1")))
            started = true;
    }
    return tip;
}

QString sizeAndDepthText(int mapWidth, int mapHeight, int depth)
{
    return vb::LoadResString(497) + vb::LoadResString(475) + vb::Str(mapWidth) + vb::LoadResString(476)
        + vb::Str(mapHeight) + vb::LoadResString(500) + vb::Str(depth) + vb::LoadResString(501);
}

void showHint(int depth, int mapWidth, int mapHeight)
{
    if (depth <= 8)
        return;
    QString text = sizeAndDepthText(mapWidth, mapHeight, depth);
    // No tips file, or one that cannot be read: no window, no message.
    if (!vb::ignoreErrors([&] { text += firstTip(tipsFile()); }))
        return;
    if (!::frmMDI->ShowTipps)
        return;
    frmTipps->setWindowTitle(vb::LoadResString(502));
    frmTipps->show();
    frmTipps->showText(text);
}

}  // namespace tipps

void Show_FarbtiefeTipp(qint16& nFarbtiefe, int nMapWidth, int nMapHeight)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the depth is 0, and showHint then returns at once.
    nFarbtiefe = qint16(screen ? screen->depth() : 0);
    tipps::showHint(nFarbtiefe, nMapWidth, nMapHeight);
}
