// The toolbar's mouse handling: the action of a released button, the
// magnifier switch on "Lupe", and the status-bar hints while the pointer
// moves over the buttons. Qt names the button under the pointer, so
// disabled buttons and separators are found too.
#include "calibration/frmMDI.h"

#include "calibration/CalibrationDialog.h"
#include "calibration/CalibrationModel.h"
#include "calibration/Map.h"
#include "calibration/MapDrawing.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/UiHost.h"

#include <QAction>
#include <QMenuBar>

namespace tiklon::forms {

namespace {

struct Hint
{
    QString code;
    QString panel1;
    QString panel2;
    QString panel3;
    int helpContext = -1; // -1: unchanged
};

QString help()
{
    return vb::LoadResString(40);
}

// The hint of a button; empty code for the separators.
Hint hintFor(const frmMDI& main, const QString& key)
{
    if (key == QLatin1String("Map")) {
        if (!main.karte)
            return { QStringLiteral("Mlo"), vb::LoadResString(60), {}, help(), 35 };
        return { QStringLiteral("Mlo"), vb::LoadResString(62), {}, help(), 37 };
    }
    if (key == QLatin1String("Ok"))
        return { QStringLiteral("Ok"), main.button(key)->toolTip(), {}, {}, -1 };
    if (key == QLatin1String("Grid"))
        return { QStringLiteral("Grd"), QStringLiteral("Koordinatensystem erstellen"), {}, {}, -1 };
    if (key == QLatin1String("Del"))
        return { QStringLiteral("Del"), vb::LoadResString(1014) + vb::LoadResString(63), {}, {}, 1 };
    if (key == QLatin1String("Reset"))
        return { QStringLiteral("Res"), vb::LoadResString(684), vb::LoadResString(685), {}, 1 };
    if (key == QLatin1String("LnDigi"))
        return { QStringLiteral("Dig"), QStringLiteral("geografische Koordinatenlinie digitalisieren"), {},
            {}, 1 };
    if (key == QLatin1String("Schrift")) {
        // The coordinate box is asked about only when the map window exists.
        const bool boxShown = tiklon::Map.loaded() && tiklon::Map->Text2->isVisible();
        return { QStringLiteral("Fo"), vb::LoadResString(boxShown ? 68 : 69), {}, help(), 90 };
    }
    if (key == QLatin1String("Farbe"))
        return { QStringLiteral("fa"), QStringLiteral("Farbe der Koordinatenlinien wählen"), {}, help(), 80 };
    if (key == QLatin1String("Breite"))
        return { QStringLiteral("br"), QStringLiteral("Breite der Koordinatenlinien wählen"), {}, help(),
            180 };
    if (key == QLatin1String("Lupe"))
        return { QStringLiteral("Lp"), vb::LoadResString(52) + vb::LoadResString(441),
            vb::LoadResString(75) + vb::LoadResString(442), help(), 17 };
    return {};
}

} // namespace

void frmMDI::Toolbar1_MouseMove(QAction* hit)
{
    if (!hit)
        return;
    const Hint hint = hintFor(*this, hit->objectName());
    if (hint.code.isEmpty()) {
        // A separator clears the panels and keeps the code on record.
        vb::ignoreErrors([this] {
            for (int i = 1; i <= 3; ++i)
                InfoBar->setPanelText(i, QString());
        });
        return;
    }
    if (InfoBar->Tag == hint.code)
        return;
    vb::ignoreErrors([&] {
        InfoBar->setPanelText(1, hint.panel1);
        InfoBar->setPanelText(2, hint.panel2);
        InfoBar->setPanelText(3, hint.panel3);
    });
    if (hint.helpContext >= 0)
        HelpContextID = hint.helpContext;
    if (hit->objectName() == QLatin1String("Map"))
        vb::ignoreErrors([&] { hit->setToolTip(vb::LoadResString(karte ? 61 : 60)); });
    InfoBar->Tag = hint.code;
}

void frmMDI::Toolbar1_MouseUp(int Button, QAction* hit)
{
    if (!hit || !hit->isEnabled() || !hit->isVisible())
        return;
    // A failure asks whether to go on with the next statement.
    bool left = false;
    const auto step = [&left](const std::function<void()>& body) {
        if (left)
            return;
        const std::optional<vb::VbError> error = vb::attempt(body);
        if (!error)
            return;
        strMsg = error->description() + QStringLiteral("\nWerkzeugleiste");
        vb::nMsgAnswer = vb::MsgBox(strMsg, ui::vbOKCancel + ui::vbInformation, vb::errorReportTitle(463));
        left = vb::nMsgAnswer != ui::vbOK;
    };
    const QString key = hit->objectName();
    if (key == QLatin1String("Ok")) {
        step([this] { mnuRfpTake_Click(); });
    } else if (key == QLatin1String("Grid")) {
        step([this] { mnuGridmake_Click(); });
    } else if (key == QLatin1String("Map")) {
        if (!karte) {
            // No key sending here: the "&Karte" menu opens directly.
            step([this] { menuBar()->setActiveAction(mnuKarte); });
        } else {
            step([] { Redraw_Map(); });
        }
    } else if (key == QLatin1String("Del")) {
        vb::ignoreErrors([] { Delete_Eintrag(); });
    } else if (key == QLatin1String("Farbe") || key == QLatin1String("Breite")) {
        // Both windows belong to the calibration dialog, which opens first.
        if (!Gridfrm)
            step([this] { mnuGridmake_Click(); });
        step([&key] {
            if (key == QLatin1String("Farbe"))
                dialog::cmdFarbe_Click();
            else
                dialog::cmdLineBreite_Click();
        });
    } else if (key == QLatin1String("Reset")) {
        step([] { Reset_RefPoints(true); });
    } else if (key == QLatin1String("Lupe")) {
        if (Button == 2) {
            step([this] { popUpZoomMenu(); });
        } else if (buttonTag(hit) == QLatin1String("aus")) {
            step([this] {
                ui::setMouseIcon(this, ui::resourceCursor(103));
                ui::setMousePointer(this, ui::vbCustom);
            });
            step([hit] { setButtonTag(hit, QStringLiteral("ein")); });
        } else {
            step([this] { ui::setMousePointer(this, ui::vbDefault); });
            step([hit] { setButtonTag(hit, QStringLiteral("aus")); });
            step([] { Redraw_Map(); });
        }
    }
}

} // namespace tiklon::forms
