// A save or an export the user points at a file the open map works in (its
// entry database, the working copy) is refused, and the file keeps its rows.
#include "document/EntryDatabase.h"
#include "document/EntryDbFixture.h"
#include "document/MapOpening.h"
#include "document/MapWindowFixture.h"
#include "document/FileUtils.h"
#include "exchange/BitmapExport.h"
#include "exchange/KolvaniFile.h"
#include "exchange/NotePad.h"
#include "exchange/dlgBMP.h"
#include "platform/runtime/StringTable.h"
#include "printing/frmBMP_Info.h"
#include "support/TestEnv.h"

#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Presses "Speichern" in the size dialog and "OK" under the notice, as the
// bitmap export asks for them before its file dialog.
class ExportWindowsAnswered {
public:
    ExportWindowsAnswered()
    {
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [] {
            if (::dlgBMP.loaded() && ::dlgBMP->isVisible())
                ::dlgBMP->btnOK->click();
            else if (::frmBMP_Info.loaded() && ::frmBMP_Info->isVisible() && !::frmBMP_Info->Ok)
                ::frmBMP_Info->btnOK->click();
        });
        timer_.start();
    }
    ~ExportWindowsAnswered()
    {
        if (::dlgBMP.loaded())
            ::dlgBMP.unload();
    }

private:
    QTimer timer_;
};

struct Road {
    const char* name;
    // Runs the road with the user naming `target`; returns the message expected first.
    std::function<QString(const QString& target)> run;
};

class OwnFiles : public fixture::MapWindowTest {};

}  // namespace

TEST_F(OwnFiles, NoSaveOrExportReplacesTheFilesTheOpenMapWorksIn)
{
    fixture::makeEntryDb(mdb, {fixture::header(mdb), fixture::text(QStringLiteral("Text1"), QStringLiteral("Eiche"), 100, 100)});
    ASSERT_EQ(doc::Open_Karte(map), doc::OpenResult::Opened);
    const std::vector<Road> roads = {
        {"bitmap export",
         [](const QString& target) {
             // No to "choose another name?" ends the export.
             testenv::host().answerFile(target).answerMessage(ui::vbNo);
             ExportWindowsAnswered answered;
             int mode = 1;
             exchange::Export_Bitmap(mode);
             return target + vb::LoadResString(366);
         }},
        {"text window save",
         [](const QString& target) {
             QString file = target;
             testenv::host().answerMessage(ui::vbOK);
             EXPECT_FALSE(exchange::Save_Quelldatei(nullptr, file));
             return doc::ownFileRefusal(target);
         }},
        {"Kolvani export",
         [](const QString& target) {
             // The dialog again, then cancelled.
             testenv::host().answerFile(target).answerMessage(ui::vbOK).cancelFile();
             exchange::Export_Kolv();
             return doc::ownFileRefusal(target);
         }},
    };
    for (const QString& target : {mdb, doc::WorkingCopyPath()}) {
        for (const Road& road : roads) {
            SCOPED_TRACE(road.name + std::string(" into ") + target.toStdString());
            testenv::host().reset();
            const QStringList before = fixture::dump(target);
            ASSERT_GT(before.size(), 2);
            const QString expected = road.run(target);
            const QStringList shown = testenv::host().messages();
            ASSERT_FALSE(shown.isEmpty());
            EXPECT_EQ(shown.first(), expected);
            EXPECT_EQ(fixture::dump(target), before);
        }
    }
}
