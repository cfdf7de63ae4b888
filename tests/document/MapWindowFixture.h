// A map picture in a fresh folder beside the shown main window, for tests
// that open maps as the user does.
#pragma once

#include "document/EntryDbFixture.h"
#include "document/RecentMaps.h"
#include "mainwindow/frmMDI.h"
#include "platform/gdi/BmpFile.h"
#include "support/ShotMainWindow.h"

#include <QApplication>
#include <QDir>
#include <QImage>

namespace fixture {

// A plain green bitmap of the given size at 300 dpi.
inline void writeMapImage(const QString& path, int width = 1000, int height = 750)
{
    constexpr int k300Dpi = 11811;  // pixels per metre
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(qRgb(60, 140, 60));
    gdi::saveBmp(image, path, k300Dpi, k300Dpi);
}

// The map "Wald.bmp" (1000 × 750) in a fresh folder; its entry database
// "Wald.MDB" is not made yet.
class MapWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Closing the last window asks the application to quit; the tests
        // open and close windows freely.
        QApplication::setQuitOnLastWindowClosed(false);
        installTemplate();
        frmMDI->resize(1400, 1150);
        frmMDI->show();
        QApplication::processEvents();
        dir = folder.path();
        // A picture for docs/ shows the neutral folders of the picture run.
        if (qEnvironmentVariableIsSet("VK_SHOT_DIR")) {
            const QString shown = useShotFolders();
            if (!shown.isEmpty()) {
                shots::useProgramIcon();
                QDir(shown).removeRecursively();
                QDir().mkpath(shown);
                dir = shown;
            }
        }
        map = dir + QStringLiteral("/Wald.bmp");
        mdb = dir + QStringLiteral("/Wald.MDB");
        writeMapImage(map, 1000, 750);
        // The start-up reads (and seeds) the log before any map is opened.
        doc::Read_MapLog(doc::RecentMap);
    }

    MapFolder folder;
    QString dir;
    QString map;
    QString mdb;
};

}  // namespace fixture
