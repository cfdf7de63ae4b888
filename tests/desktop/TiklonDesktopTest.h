// The desktop tests' roads into tiklon's calibration dialog.
#pragma once

#include "DesktopTest.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace tiklondesktop {

inline const QString kUtm = QStringLiteral("UTM - Koordinatennetz erstellen");

// Tiklon on the example map, and the roads into its calibration dialog; each
// step gives the window it reached, 0 when it did not come.
class TiklonDesktop : public DesktopTest {
protected:
    // `beforeStart` may lay files beside the map (a calibration) first.
    desktop::WindowId startOnMap(const std::function<void(const QString& map)>& beforeStart = {})
    {
        tiklon_ = &start(QStringLiteral("tiklon"), [&beforeStart](const QString& folder) {
            const QString map = folder + QStringLiteral("/Beispiele/Karte.bmp");
            if (beforeStart)
                beforeStart(map);
            return QStringList{map};
        });
        main_ = display().waitForWindow(QStringLiteral("^Karte kalibrieren"), tiklon_->pid());
        return main_ != 0 && tiklon_->waitForRest() ? main_ : 0;
    }

    // "Grid > Koordinatennetz > erstellen": the first item of each.
    desktop::WindowId openGridDialog()
    {
        if (startOnMap() == 0)
            return 0;
        display().keys({QStringLiteral("alt+g"), QStringLiteral("Return"), QStringLiteral("Return")});
        const desktop::WindowId dialog =
            display().waitForWindow(QStringLiteral("^Koordinatennetz erstellen$"), tiklon_->pid());
        return dialog != 0 && tiklon_->waitForRest() ? dialog : 0;
    }

    // "UTM-Koordinatengitter", the third choice of the first page.
    desktop::WindowId openUtmPage()
    {
        const desktop::WindowId dialog = openGridDialog();
        if (dialog == 0)
            return 0;
        display().click(dialog, 80, 133);
        return display().waitForActive(kUtm) ? dialog : 0;
    }

    // The tab "Optionen" of a new UTM calibration.
    desktop::WindowId openOptionsPage()
    {
        const desktop::WindowId dialog = openUtmPage();
        if (dialog == 0)
            return 0;
        display().click(dialog, 313, 23);
        return tiklon_->waitForRest() ? dialog : 0;
    }

    desktop::Program& tiklon() { return *tiklon_; }
    desktop::WindowId mainWindow() const { return main_; }

private:
    desktop::Program* tiklon_ = nullptr;
    desktop::WindowId main_ = 0;
};

}  // namespace tiklondesktop

using tiklondesktop::TiklonDesktop;
