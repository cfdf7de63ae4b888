#include "mapview/frmBildZoom.h"

#include "document/TextHelpers.h"
#include "document/ToolWindows.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/ViewRebuild.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Screen.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/WindowKeyboard.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace mapview {

QString zoomFactorText(float zf)
{
    return vb::Format(zf, QStringLiteral("0.00"));
}

float typedZoomFactor(const QString& text)
{
    return boundedTypedFactor(float(doc::Val_Komma(text)));
}

float boundedTypedFactor(float zf)
{
    if (!(zf >= 0.1f))  // also a text that is no number
        return 0.1f;
    return std::min(zf, 10.0f);
}

}  // namespace mapview

namespace {

const bool frmBildZoomRegistered = doc::registerToolWindow(doc::ToolWindow::frmBildZoom, []() -> QWidget* {
    return ::frmBildZoom.loaded() ? ::frmBildZoom.get() : nullptr;
});

// Map pixels per window pixel of a factor, as the window computes it.
float zoomOf(float zf)
{
    return 100.0f / (zf * 100.0f);
}

}  // namespace

namespace forms {

frmBildZoom::frmBildZoom() : ui::Form<QWidget>(::frmMDI.get(), Qt::Tool)
{
    ui::giveHelpTopic(this, 17);
    (void)frmBildZoomRegistered;
    setObjectName(QStringLiteral("frmBildZoom"));
    setWindowTitle(QStringLiteral("Bildschirm  Zoomfaktor  "));

    Label1 = new QLabel(QStringLiteral("Faktor für die Vergrößerung der Karte auf dem Bildschirm angeben. "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Fak = new QLineEdit(QStringLiteral("1.00"), this);
    Fak->setObjectName(QStringLiteral("Fak"));
    Command1 = new QPushButton(QStringLiteral("Ok"), this);
    Command1->setObjectName(QStringLiteral("Command1"));

    auto* spins = new QHBoxLayout;
    spins->setSpacing(2);
    // Left to right under the digits: units, tenths, hundredths.
    for (int i = 2; i >= 0; --i) {
        auto* spin = new common::SpinControl(this);
        spin->setObjectName(QStringLiteral("Zspin%1").arg(i));
        Zspin[size_t(i)] = spin;
        spins->addWidget(spin);
        connect(spin, &common::SpinControl::Change, this, [this, i] { Zspin_Change(i); });
    }
    spins->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Fak);
    layout->addLayout(spins);
    layout->addWidget(Command1);

    connect(Fak, &QLineEdit::textChanged, this, [this] { Fak_Change(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    // The caption must fit the title bar.
    ui::fitToTitle(this);
    // Its size is known before it is shown: the menu places it by its width.
    adjustSize();
}

void frmBildZoom::Form_Load()
{
    vb::ignoreErrors([&] { Zf = (100.0f / ::Map->Bzf) / 100.0f; });
    vb::ignoreErrors([&] { Fak->setText(mapview::zoomFactorText(Zf)); });
    vb::ignoreErrors([] { ::frmMDI->AForm = true; });
    FakChange = false;
}

void frmBildZoom::Fak_Change()
{
    FakChange = true;
}

void frmBildZoom::Zspin_Change(int Index)
{
    if (Index < 0 || Index > 2)
        return;
    if (Spb) {
        finishSpin(Index);
        return;
    }
    common::SpinControl& spin = *Zspin[size_t(Index)];
    forms::Map& map = *::Map;
    const float step = float(std::pow(10.0, Index)) * 0.01f;
    vb::ignoreErrors([&] {
        if (spin.Value() >= 1) {
            Zf -= step;
            return;
        }
        Zf += step;
        // The map grows: the window may take up to the main window's client
        // area, above the minimised windows' icons.
        map.NeuSize = false;
        QMdiArea* area = ::frmMDI->mdiArea;
        if (ui::formWidth(&map) < ui::innerWidthTwips(area))
            ui::setFormWidth(&map, ui::innerWidthTwips(area));
        const int room = ui::heightAboveIconsTwips(area, &map);
        if (ui::formHeight(&map) < room)
            ui::setFormHeight(&map, room);
    });
    Zf = std::clamp(Zf, 0.1f, 9.0f);
    vb::ignoreErrors([&] { map.Bzf = zoomOf(Zf); });
    vb::ignoreErrors([&] { map.ReduceMap(); });
    Spb = true;
    // The spin rests at 1 between clicks. A spin that a click has just brought
    // to 1 reports no second change, so its reset is finished here; otherwise
    // the guard would stay set and swallow the next click.
    if (spin.Value() == 1)
        finishSpin(Index);
    else
        spin.setValue(1);
}

void frmBildZoom::finishSpin(int Index)
{
    common::SpinControl& spin = *Zspin[size_t(Index)];
    vb::ignoreErrors([&] {
        spin.setEnabled(false);
        spin.Max = 10;
    });
    vb::ignoreErrors([] { mapview::Update_MapView(); });
    vb::ignoreErrors([&] { Fak->setText(mapview::zoomFactorText(Zf)); });
    vb::ignoreErrors([&] { spin.setEnabled(true); });
    vb::ignoreErrors([] { vb::DoEvents(); });
    Spb = false;
}

void frmBildZoom::Command1_Click()
{
    close();
}

void frmBildZoom::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    (void)Cancel;
    (void)UnloadMode;
    if (FakChange)
        vb::ignoreErrors([&] { Zf = mapview::typedZoomFactor(Fak->text()); });
    Zf = mapview::boundedTypedFactor(Zf);
    // Closing the window never opens a map window.
    if (!::Map.loaded())
        return;
    forms::Map& map = *::Map;
    vb::ignoreErrors([&] { map.Bzf = zoomOf(Zf); });
    // The level picture is built for the typed factor as for a spin, so the
    // entries keep lining up with the picture.
    vb::ignoreErrors([&] { map.ReduceMap(); });
    vb::ignoreErrors([] { mapview::Update_MapView(); });
}

void frmBildZoom::Form_Unload(int& Cancel)
{
    (void)Cancel;
    vb::ignoreErrors([] { ::frmMDI->AForm = false; });
}

}  // namespace forms
