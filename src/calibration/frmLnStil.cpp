/*
 * Offers the line style and the opaque or transparent drawing of the map's grid lines, and applies
 * each choice at the click. A style click stores its index in the dialog's Stil, in nGridLnStil
 * and in the map surface, then redraws; it does nothing unless Gridfrm is set. The background
 * choice goes into bGridTransparent and redraws without that condition. Nothing is held back until
 * closing, so there is no pending state to commit or undo.
 */
#include "calibration/CalFiles.h"
#include "calibration/CalibrationModel.h"
#include "calibration/Map.h"
#include "calibration/MapDrawing.h"
#include "calibration/ToolWindows.h"
#include "calibration/frmGrid.h"
#include "calibration/frmMDI.h"
#include "common/StyleFields.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/ui/WindowKeyboard.h"

#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace tiklon::forms {

namespace {

using common::kStyleTwips;

}  // namespace

frmLnStil::frmLnStil()
{
    ui::giveHelpTopic(this, 180);
    setObjectName(QStringLiteral("frmLnStil"));
    setWindowTitle(QStringLiteral("Linienstil"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    setFixedSize(3000 / kStyleTwips, 1920 / kStyleTwips);
    auto* frame1 = new QGroupBox(this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    frame1->setGeometry(60 / kStyleTwips, 0, 1620 / kStyleTwips, 1500 / kStyleTwips);
    // Five rows of 240 twips: the tops run 180, 420, 660, 900, 1140 and the last row ends at 1380,
    // inside the frame's 1500. An option and its sample share the row's top, and i is also the
    // style index passed on.
    for (int i = 0; i < 5; ++i) {
        auto* option = new QRadioButton(frame1);
        option->setObjectName(QStringLiteral("optLnStil%1").arg(i));
        option->setGeometry(60 / kStyleTwips, (180 + 240 * i) / kStyleTwips, 300 / kStyleTwips, 240 / kStyleTwips);
        option->setToolTip(i == 0 ? QStringLiteral("Linie - nur alle Linienbreiten gültig")
                                  : QStringLiteral("Strichmuster - nur für kleinste Linienbreite gültig"));
        QLabel* line = common::lineStyleSample(i, frame1);
        line->setGeometry(360 / kStyleTwips, (180 + 240 * i) / kStyleTwips, 1080 / kStyleTwips, 240 / kStyleTwips);
        optLnStil[std::size_t(i)] = option;
        // clicked comes from the user, not from setChecked, so the preselections below change no
        // setting and redraw nothing. i is captured by value because the handler outlives the
        // loop.
        connect(option, &QRadioButton::clicked, this, [this, i] { optLnStil_Click(i); });
    }
    optLnStil[0]->setChecked(true);
    auto* frame3 = new QGroupBox(this);
    frame3->setObjectName(QStringLiteral("Frame3"));
    // Radio buttons exclude each other within one parent; this second frame keeps the background
    // choice independent of the five styles.
    frame3->setGeometry(60 / kStyleTwips, 1500 / kStyleTwips, 1620 / kStyleTwips, 390 / kStyleTwips);
    optOpaque = new QRadioButton(QStringLiteral("Deckend"), frame3);
    optOpaque->setObjectName(QStringLiteral("optOpaque"));
    optOpaque->setToolTip(QStringLiteral("Linie deckt den Hintergrund ab"));
    optOpaque->setGeometry(60 / kStyleTwips, 60 / kStyleTwips, 750 / kStyleTwips, 300 / kStyleTwips);
    optTransparent = new QRadioButton(QStringLiteral("Transparent"), frame3);
    optTransparent->setObjectName(QStringLiteral("optTransparent"));
    optTransparent->setToolTip(QStringLiteral("Linie ist durchscheinend"));
    optTransparent->setGeometry(810 / kStyleTwips, 60 / kStyleTwips, 780 / kStyleTwips, 300 / kStyleTwips);
    optTransparent->setChecked(true);
    connect(optOpaque, &QRadioButton::clicked, this, [this] { optOpaque_Click(); });
    connect(optTransparent, &QRadioButton::clicked, this, [this] { optTransparent_Click(); });
    auto* frame2 = new QGroupBox(this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    frame2->setGeometry(1740 / kStyleTwips, 0, 1200 / kStyleTwips, 1890 / kStyleTwips);
    // Places a button by its row: the tops run 120, 540, 960, 1380 twips, and the last ends at
    // 1740 within the frame's 1890. The frame is the Qt parent and so deletes the buttons.
    const auto button = [frame2](const char* name, const QString& text, int row) {
        auto* b = new QPushButton(text, frame2);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(60 / kStyleTwips, (120 + 420 * row) / kStyleTwips, 1080 / kStyleTwips, 360 / kStyleTwips);
        return b;
    };
    btnEckpunkte = button("btnEckpunkte", QStringLiteral("Endpunkte... ->"), 0);
    btnEckpunkte->setToolTip(QStringLiteral("Gestaltung der Linien-Endpunkte "));
    btnTake = button("btnTake", QStringLiteral("Übernehmen"), 1);
    btnHelp = button("btnHelp", QStringLiteral("Hilfe"), 2);
    btnBreak = button("btnBreak", QStringLiteral("Abbrechen"), 3);
    // Both only close: a choice is in force from its click on.
    connect(btnTake, &QPushButton::clicked, this, &QWidget::close);
    connect(btnBreak, &QPushButton::clicked, this, &QWidget::close);
    connect(btnHelp, &QPushButton::clicked, this, [this] { ui::showWindowHelp(this); });
}

// The title, the AForm flag and the position are guarded separately, so a failure in one leaves
// the others in effect. While Gridfrm is set, the end point button is disabled.
void frmLnStil::Form_Load()
{
    vb::ignoreErrors([this] {
        if (tiklon::frmMDI->Gridfrm) {
            setWindowTitle(QStringLiteral("Linienstil - Koordinaten"));
            btnEckpunkte->setEnabled(false);
        } else {
            setWindowTitle(QStringLiteral("Linienstil - "));
        }
    });
    vb::ignoreErrors([] { tiklon::frmMDI->AForm = true; });
    vb::ignoreErrors([this] { move(1, 1); });
}

// Cancel is left as it came, so this handler never holds the window open.
void frmLnStil::Form_Unload(int& Cancel)
{
    (void)Cancel;
    vb::ignoreErrors([] { Restore_ZOrder(); });
}

void frmLnStil::optLnStil_Click(int Index)
{
    if (!tiklon::frmMDI->Gridfrm)
        return;
    // The stores are guarded one by one, so a failed one does not stop the rest. Choosing the
    // third option, Index 2, puts 2 into Stil, nGridLnStil and the surface's draw style.
    vb::ignoreErrors([&] {
        if (tiklon::frmGrid.loaded())
            tiklon::frmGrid->Stil = std::int16_t(Index);
    });
    vb::ignoreErrors([&] { nGridLnStil = std::int16_t(Index); });
    vb::ignoreErrors([&] { tiklon::Map->surface().setDrawStyle(Index); });
    // Comes last so that the redraw runs with the new style already stored.
    vb::ignoreErrors([] { Redraw_Map(); });
}

void frmLnStil::optOpaque_Click()
{
    // The flag has to change before the redraw, otherwise the map would be drawn with the previous
    // choice.
    bGridTransparent = false;
    Redraw_Map();
}

void frmLnStil::optTransparent_Click()
{
    bGridTransparent = true;
    Redraw_Map();
}

}  // namespace tiklon::forms
