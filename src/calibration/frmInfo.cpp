/*
 * Builds the question about moving a point from what the calibration dialog shows, and hands the
 * answer back through that dialog's Tag. Form_Load reads the checked corner row or the geographic
 * point, composes the text and fits the window; the button handlers write their word and only hide
 * the window. showModal encloses this: it clears the Tag, waits, turns a Tag that is still empty
 * into "Nein" and then unloads. Code that touches the dialog first tests that Gridfrm is set and
 * frmGrid is loaded.
 */
#include "calibration/frmInfo.h"

#include "calibration/Map.h"
#include "calibration/MapDrawing.h"
#include "calibration/frmGrid.h"
#include "calibration/frmMDI.h"
#include "common/StandardColours.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/Strings.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/Forms.h"

#include <QCoreApplication>
#include <QPointer>

namespace tiklon::forms {

namespace {

using vb::CR;

// Design sizes in twips at 96 dpi (15 twips a pixel).
constexpr int kTwips = 15;

}  // namespace

frmInfo::frmInfo()
{
    setObjectName(QStringLiteral("frmInfo"));
    setWindowTitle(QStringLiteral("Bezugslinie erstellen - Info"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(3972 / kTwips, 1800 / kTwips);
    Label1 = new QLabel(QStringLiteral("Label1"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // Integer division drops the remainder: this gives 265 by 121 pixels against the window's 264
    // by 120, so the label's filled background covers the whole window.
    Label1->setGeometry(0, 0, 3975 / kTwips, 1815 / kTwips);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setAutoFillBackground(true);
    cmdHelp = new QPushButton(QStringLiteral("Help"), this);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    cmdHelp->setGeometry(2280 / kTwips, 1320 / kTwips, 735 / kTwips, 375 / kTwips);
    cmdInfo = new QPushButton(QStringLiteral("Close"), this);
    cmdInfo->setObjectName(QStringLiteral("cmdInfo"));
    cmdInfo->setGeometry(3120 / kTwips, 1320 / kTwips, 735 / kTwips, 375 / kTwips);
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
    connect(cmdInfo, &QPushButton::clicked, this, [this] { cmdInfo_Click(); });
}

void frmInfo::setMessage(const QString& text)
{
    message_ = text;
    QString shown = text;
    // The pair has to go first: replacing single carriage returns first would turn "\r\n" into two
    // line breaks. message_ keeps the text unconverted.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    Label1->setText(shown);
    // A text replaced after the load (another question) gets its room too.
    if (placed_)
        vb::ignoreErrors([this] { fitToMessage(); });
}

// The label only grows, since its size hint is expanded to its present size; a shorter text set
// later keeps the larger room.
void frmInfo::fitToMessage()
{
    // Over the dialog from its guidance line down, as wide and high as the
    // question and the buttons below it need, kept within the screen.
    Label1->resize(Label1->sizeHint().expandedTo(Label1->size()));
    // The 25 pixel button plus a gap of 15 / 3 = 5 pixels reserves 30 pixels below the text.
    const int buttonsHeight = cmdInfo->height() + kTwips / 3;
    QSize size(Label1->width(), Label1->height() + buttonsHeight);
    if (tiklon::frmMDI->Gridfrm && tiklon::frmGrid.loaded()) {
        const frmGrid& d = *tiklon::frmGrid;
        const int infoTop = d.lblInfo->mapTo(&d, QPoint(0, 0)).y();
        const QRect dialog = d.frameGeometry();
        // Subtracting this window's own frame makes the outer widths match: a 600 pixel dialog and
        // 16 pixels of border give a client width of 584. expandedTo takes the larger value per
        // direction, so a long question may still exceed the dialog.
        size = size.expandedTo(QSize(dialog.width() - (frameGeometry().width() - width()), d.height() - infoTop));
        move(dialog.left(), dialog.top() + infoTop);
    }
    resize(size);
    ui::fitToTitle(this);
    // The buttons sit on the bottom edge, so they are moved after the calls that settle the
    // height; their horizontal places stay.
    cmdInfo->move(cmdInfo->x(), height() - cmdInfo->height());
    cmdHelp->move(cmdHelp->x(), cmdInfo->y());
    Label1->move((width() - Label1->width()) / 2, Label1->y());
    ui::keepOnScreen(this);
    placed_ = true;
}

void frmInfo::Form_Load()
{
    // Each step is guarded by itself, so a failure in one does not keep the later ones from
    // running.
    const auto step = [](const std::function<void()>& body) { vb::ignoreErrors(body); };
    step([] { tiklon::frmMDI->AForm = true; });
    // Without the dialog there is no point to quote: the window gets a fixed place and the text is
    // neither composed nor fitted.
    if (!tiklon::frmMDI->Gridfrm || !tiklon::frmGrid.loaded()) {
        step([this] { move(100, 1); });
        return;
    }
    frmGrid& d = *tiklon::frmGrid;
    QString msg = vb::LoadResString(944);
    QString oldX;
    QString oldY;
    // Uses oldX and oldY by reference, so both branches below must fill them before the call.
    const auto positionLines = [&] {
        step([&] {
            const forms::Map& m = *tiklon::Map;
            // Scales the clicked map pixel, then shifts it: ShapeX 200 with Bzf 0.5 and SX 10 is
            // shown as 110.
            const float newX = float(m.ShapeX) * m.Bzf + float(m.SX);
            const float newY = float(m.ShapeY) * m.Bzf + float(m.SY);
            msg += CR + QStringLiteral("alte X-Position: ") + oldX + QStringLiteral(" --> neue X-Position: ") +
                   vb::Str(newX) + CR + QStringLiteral("alte Y-Position: ") + oldY +
                   QStringLiteral(" --> neue Y-Position: ") + vb::Str(newY);
        });
        // A step apart from the text, so the buttons become "Nein" and "Ja" even when the position
        // lines fail.
        step([this] {
            cmdInfo->setText(QStringLiteral("Nein"));
            cmdInfo->show();
            cmdHelp->setText(QStringLiteral("Ja"));
        });
    };
    if (!d.optGeogr->isChecked()) {
        int corner = -1;
        // Stops at the first checked corner; -1 remains when none is checked.
        for (int i = 0; i <= 3 && corner < 0; ++i) {
            if (d.optRefpt[size_t(i)]->isChecked())
                corner = i;
        }
        if (corner >= 0) {
            const auto c = size_t(corner);
            step([&] {
                msg += CR + QStringLiteral("Rechtswert: ") + d.txtX[c]->text().trimmed() + CR +
                       QStringLiteral("Hochwert  : ") + d.txtY[c]->text().trimmed();
            });
            oldX = d.txtPix_X[c]->text().trimmed();
            oldY = d.txtPix_Y[c]->text().trimmed();
            positionLines();
            // Colours the two pixel boxes of the corner in question, which hold the old position
            // quoted in the text.
            step([&] {
                frmGrid::setBoxColour(d.txtPix_X[c], common::standardColour(12));
                frmGrid::setBoxColour(d.txtPix_Y[c], common::standardColour(12));
            });
        } else {
            // With no corner chosen only one button remains. It is still cmdHelp, so "Ok" leaves
            // "Ja" in the Tag as well.
            msg += vb::LoadResString(948);
            cmdInfo->hide();
            cmdHelp->setText(QStringLiteral("Ok"));
        }
    } else {
        // Rebuilt rather than appended to, because here the point's name stands before the
        // question.
        msg = QStringLiteral("Referenzpunkt: ") + d.lblTikLonPkt->text().trimmed() + CR + msg + CR +
              QStringLiteral("geogr. Länge:  ") + d.txtGeoLg->text().trimmed() + CR +
              QStringLiteral("geogr. Breite: ") + d.txtGeoBr->text().trimmed();
        oldX = d.txt_Geo_X_Pix->text().trimmed();
        oldY = d.txt_Geo_Y_Pix->text().trimmed();
        positionLines();
    }
    step([&] {
        setWindowTitle(vb::LoadResString(946));
        // placed_ is still false on the first load, so this call only sets the text and the
        // fitting happens once, in the step below.
        setMessage(msg);
        Label1->show();
    });
    step([this] { fitToMessage(); });
}

void frmInfo::Form_Unload(int& Cancel)
{
    (void)Cancel;
    vb::ignoreErrors([] { Restore_ZOrder(); });
    vb::ignoreErrors([this] { Label1->hide(); });
}

void frmInfo::cmdHelp_Click()
{
    // The answer must be written before hide(), which ends the wait in showModal, where the Tag is
    // read next.
    if (tiklon::frmMDI->Gridfrm && tiklon::frmGrid.loaded())
        tiklon::frmGrid->Tag = QStringLiteral("Ja");
    // The modal wait unloads the window once it is hidden: not from inside
    // its own button's click.
    hide();
}

void frmInfo::cmdInfo_Click()
{
    if (tiklon::frmMDI->Gridfrm && tiklon::frmGrid.loaded())
        tiklon::frmGrid->Tag = QStringLiteral("Nein");
    hide();
}

void frmInfo::showModal()
{
    // Remembered before the wait; afterwards loaded() is asked again, since the dialog may have
    // gone in the meantime.
    const bool dialogOpen = tiklon::frmMDI->Gridfrm && tiklon::frmGrid.loaded();
    if (dialogOpen)
        tiklon::frmGrid->Tag.clear();
    // The window unloads itself: the pointer tells whether it is still there.
    const QPointer<frmInfo> self(this);
    ui::showModalAndWait(this);
    // The buttons answer into the tag cleared above; an empty tag is a close.
    if (dialogOpen && tiklon::frmGrid.loaded() && tiklon::frmGrid->Tag.isEmpty())
        tiklon::frmGrid->Tag = QStringLiteral("Nein");
    // self turns null if the window was destroyed during the wait, so unload runs only for a
    // window that still exists. Members must not be used after the wait without this test.
    if (self)
        tiklon::frmInfo.unload();
}

}  // namespace tiklon::forms
