/*
 * Builds a small hint window from a label and two buttons, and ties its loading and unloading to
 * the main window. The label stays hidden until showText fills it, fixes its height and fits the
 * window around it. The close button only unloads the default instance; what has to be undone in
 * the main window stands in Form_Unload.
 */
#include "entries/InfoWindow.h"

#include "mainwindow/HelpCommands.h"
#include "mainwindow/frmMDI.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/ui/Toolbar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const bool infoWindowRegistered = doc::registerToolWindowForm(doc::ToolWindow::frmInfo, ::frmInfo);

}  // namespace

namespace forms {

frmInfo::frmInfo()
    : doc::ToolWindowForm(QStringLiteral("frmInfo"), QStringLiteral("Bezugslinie erstellen - Info"))
{
    (void)infoWindowRegistered;
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* box = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Label1"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    // Without this the label would not paint the blue Window colour set below, leaving white text
    // on the window's own background.
    Label1->setAutoFillBackground(true);
    QPalette p = Label1->palette();
    p.setColor(QPalette::Window, Qt::blue);
    p.setColor(QPalette::WindowText, Qt::white);
    Label1->setPalette(p);
    Label1->setMargin(4);
    Label1->setVisible(false);
    box->addWidget(Label1);
    auto* buttons = new QHBoxLayout;
    cmdInfo = new QPushButton(QStringLiteral("Schließen"), this);
    cmdInfo->setObjectName(QStringLiteral("cmdInfo"));
    cmdHelp = new QPushButton(QStringLiteral("Hilfe"), this);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    buttons->addWidget(cmdInfo);
    buttons->addWidget(cmdHelp);
    box->addLayout(buttons);
    connect(cmdInfo, &QPushButton::clicked, this, [this] { cmdInfo_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
}

void frmInfo::Form_Load()
{
    // Each step is guarded by itself, so a failure in one still lets the next ones run.
    vb::ignoreErrors([this] { doc::ToolWindowForm::Form_Load(); });
    vb::ignoreErrors([] { ::frmMDI->AForm = true; });
    vb::ignoreErrors([this] { move(100, 1); });
}

void frmInfo::Form_Unload(int& Cancel)
{
    vb::ignoreErrors([&] { doc::ToolWindowForm::Form_Unload(Cancel); });
    vb::ignoreErrors([] { doc::Show_ToolWindows(); });
    vb::ignoreErrors([] {
        // With the main window not loaded, or no such button found, the pointer is null and
        // nothing is released.
        if (ui::ToolbarButton* group = ::frmMDI.loaded() ? ::frmMDI->Toolbar1->find(QStringLiteral("Gruppe")) : nullptr)
            group->setValue(0);
    });
}

void frmInfo::showText(const QString& text, int labelWidth)
{
    QString lines = text;
    // Pairs go first: replacing single CRs before them would turn "a\r\nb" into "a\n\nb", an extra
    // blank line.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(u'\r', u'\n');
    Label1->setText(lines);
    // At 0 or below the label keeps its width, also one fixed by an earlier call.
    if (labelWidth > 0)
        Label1->setFixedWidth(labelWidth);
    // A wrapped label in a window does not grow by itself: the window keeps
    // the height it had, and the layout cuts the label's first and last lines.
    Label1->setFixedHeight(Label1->heightForWidth(Label1->width()));
    // Made visible before adjustSize, because a layout leaves hidden widgets out of its size.
    Label1->setVisible(true);
    adjustSize();
}

void frmInfo::cmdInfo_Click()
{
    vb::ignoreErrors([] { ::frmInfo.unload(); });
}

void frmInfo::cmdHelp_Click()
{
    vb::ignoreErrors([] { Show_Hilfe(QStringLiteral("Object.htm#Bezugspunkt")); });
}

}  // namespace forms
