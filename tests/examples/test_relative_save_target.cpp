// A table whose header row names its save target relative to the map's
// folder (as a copied or moved map folder keeps it): "Ja" to the closing's
// save question writes the entries there. A path that names no folder here
// is refused aloud, every time it is asked for, and the map's own table keeps
// the entries.

#include "mapview/RedrawFixture.h"

#include "document/EntryDatabase.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "table/Tbl.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace redrawfixture;

namespace {

const QString kSaveTitle = QStringLiteral("Sicherungskopie der Karteneinträge");

// A header row made for the 800 × 600 map, naming this save target.
Row headerNaming(const QString& target)
{
    return {QStringLiteral("!Unbekannt"), target, QStringLiteral("Karte.bmp"), 0, 0, 0, 0, 800, 600, 1, 1000, -2};
}

}  // namespace

TEST(RelativeSaveTarget, YesWritesTheTableTheHeaderNamesOrSaysWhyNot)
{
    const struct {
        const char* entry;
        const char* written;  // relative to the map's folder; "" when refused
        const char* why;
    } cases[] = {
        {"Wald.MDB", "Wald.MDB", ""},
        {"Daten/Wald.MDB", "Daten/Wald.MDB", ""},
        {"./Daten/../Wiese.MDB", "Wiese.MDB", ""},
        {"Fehlt/Wald.MDB", "", "Den Ordner dieser Datei gibt es nicht."},
        {"C:\\Karten\\Wald.MDB", "", "Der Pfad nennt keinen vollständigen Ordner."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        const QString dir = testenv::tempDir();
        ASSERT_TRUE(QDir(dir).mkpath(QStringLiteral("Daten")));
        nextMapFolder = dir;
        openMap({headerNaming(QString::fromUtf8(c.entry)), text(QStringLiteral("Text"), QStringLiteral("Brunnen"), 100, 100)});
        const QString own = entryDbPath();
        const QString written = *c.written ? dir + QLatin1Char('/') + QString::fromUtf8(c.written) : QString();
        if (!written.isEmpty()) {
            EXPECT_EQ(::Tbl->DBGrid1->Caption(), written);
        }
        testenv::host().reset();
        if (written.isEmpty()) {
            // A command's working copy first: the refusal is said once there.
            testenv::host().answerMessage(ui::vbOK);
            doc::Close_Tabelle(0);
            doc::Open_Tabelle(1);
            EXPECT_EQ(testenv::host().messages().size(), 1);
            testenv::host().reset();
        }
        ::Tbl->Tag = QStringLiteral("Dirty");
        // "Ja" to saving; "Ja" to writing the named file; OK to what follows.
        testenv::host().answerMessage(ui::vbYes);
        if (!written.isEmpty())
            testenv::host().answerMessage(ui::vbYes);
        testenv::host().answerMessage(ui::vbOK);
        EXPECT_TRUE(::Map.unload());
        const QStringList ids{QStringLiteral("!Unbekannt"), QStringLiteral("Text")};
        EXPECT_EQ(idsInFile(own), ids);
        if (!written.isEmpty()) {
            EXPECT_EQ(idsInFile(written), ids);
            EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Sicherung der Karteneinträge"));
            continue;
        }
        // Refused: said again, with the reason and where the entries stay.
        const auto* told = testenv::host().lastMessage();
        ASSERT_NE(told, nullptr);
        EXPECT_EQ(told->title, kSaveTitle);
        EXPECT_TRUE(told->text.contains(QString::fromUtf8(c.why))) << told->text.toStdString();
        EXPECT_TRUE(told->text.endsWith(QStringLiteral("Die Karteneinträge bleiben in der Tabelle der Karte:\n") + own))
            << told->text.toStdString();
        EXPECT_EQ(QDir(dir).entryList(QStringList{QStringLiteral("*.MDB")}, QDir::Files),
                  QStringList{QStringLiteral("Karte.MDB")});
    }
}
