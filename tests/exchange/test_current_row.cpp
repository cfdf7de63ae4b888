// The shared entry recordset's current row after the commands that walk it:
// each walk leaves it on the active entry (Map.Lesezeichen), so the commands
// that read the current row's place or content work straight after any of
// them — the figure naming, linking a source file, the area statistics and
// the table's Esc question.
#include "analysis/LineAreaReports.h"
#include "analysis/Overview.h"
#include "analysis/PopulationWindows.h"
#include "document/CurrentRow.h"
#include "document/DatabaseMaintenance.h"
#include "document/EntryDatabase.h"
#include "document/MapScale.h"
#include "exchange/DataLinks.h"
#include "exchange/KolvaniFile.h"
#include "exchange/NotePad.h"
#include "exchange/NoteText.h"
#include "exchange/frmGPS.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Figures.h"
#include "printing/frmBMP_Info.h"
#include "mapview/RedrawFixture.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MenuItem.h"
#include "support/TestEnv.h"
#include "table/Tbl.h"

#include <QApplication>
#include <QFile>
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace redrawfixture;

namespace {

using Kind = ui::TestUiHost::Kind;

Row area(const QString& id, const QString& eintrag)
{
    return {id, eintrag, QStringLiteral("Arial-B"), 1, 0, 15, 0, 0, 0, 0, 0, 4};
}

Row scaleBar()
{
    return {QStringLiteral("Maßstab"), QStringLiteral("Meter"), QStringLiteral("50"), 50, 9, 0, 100, 10, 10, 110, 10, 11};
}

QString writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = testenv::tempDir() + QLatin1Char('/') + name;
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    return path;
}

// The map: a header, the scale bar, two areas and a text; the area "Wiese"
// is the active entry.
forms::Map& openTheMap()
{
    nextMapSql = {pointTableSql(QStringLiteral("Flaeche1"), {{0, 0}, {20, 0}, {20, 10}, {0, 10}}),
                  pointTableSql(QStringLiteral("Flaeche2"), {{50, 50}, {70, 50}, {70, 60}}),
                  pointTableSql(QStringLiteral("Linie1"), {{100, 100}, {160, 180}})};
    forms::Map& map = openMap({header(), scaleBar(), area(QStringLiteral("Flaeche1"), QStringLiteral("Wiese")),
                               area(QStringLiteral("Flaeche2"), QStringLiteral("Moor")),
                               area(QStringLiteral("Linie1"), QStringLiteral("Bach")),
                               text(QStringLiteral("Text"), QStringLiteral("Talstraße"), 300, 200)});
    map.MASS = 0.5;
    map.MASSEINHT = QStringLiteral(" m");
    selectEntry(map, QStringLiteral("Flaeche1"));
    testenv::host().reset();
    return map;
}

QString activeBookmark()
{
    return ::Map->Lesezeichen;
}

struct Walk {
    const char* name;
    std::function<void()> run;
};

void PrintTo(const Walk& walk, std::ostream* os)
{
    *os << walk.name;
}

std::vector<Walk> walks()
{
    return {
        {"KolvaniExport",
         [] {
             testenv::host().answerFile(testenv::tempDir() + QStringLiteral("/Karte.kvx")).answerMessage(ui::vbOK);
             exchange::Export_Kolv();
         }},
        {"KolvaniImport",
         [] {
             const QString kvx = writeFile(QStringLiteral("eins.kvx"),
                                           "Map = x,  Overlay = y,  Import = z\r\r\n\r\n"
                                           "T-1;Amsel;Arial;20;1;16;;1.0;5;6;0;0;10;\r\r\n");
             testenv::host().answerFile(kvx).answerMessage(ui::vbOK);
             exchange::Import_Kolv();
         }},
        {"Overview", [] { analysis::Show_Uebersicht(); }},
        {"LineLengths", [] { analysis::Calc_Linien_Txt(); }},
        {"GpsConflictList", [] { ::frmGPS->Old_Objects(); }},
        {"ScaleReading", [] { doc::Read_Massstab(); }},
        {"UnusedPointTables", [] { doc::Delete_OrphanTables(); }},
        {"FigureName", [] { (void)mapview::Get_FigurName(); }},
        {"Redraw", [] { mapview::Redraw_Map(); }},
        {"ExcelExport", [] { exchange::Export_Pendrix(); }},
        {"PopulationParameters",
         [] {
             // No entry is assigned to an area: the areas are measured all the same.
             testenv::host().answerMessage(ui::vbYes);
             ::frmPopOptions->optFlch->setChecked(true);
             ::frmPopOptions->cmdOK_Click();
         }},
    };
}

class AfterAWalk : public ::testing::TestWithParam<Walk> {
protected:
    forms::Map* map = nullptr;
    void SetUp() override { map = &openTheMap(); }

    void walk()
    {
        GetParam().run();
        testenv::host().reset();
    }
};

}  // namespace

TEST_P(AfterAWalk, TheRecordsetStandsOnTheActiveEntry)
{
    const QString active = activeBookmark();
    walk();
    EXPECT_EQ(doc::currentBookmark(doc::rsMapData), active);
    EXPECT_EQ(activeBookmark(), active);
}

TEST_P(AfterAWalk, TheFigureNamingFindsTheNextNumber)
{
    walk();
    QString name;
    try {
        name = mapview::Get_FigurName();
    } catch (const vb::VbError& e) {
        FAIL() << e.number() << " " << e.description().toStdString();
    }
    EXPECT_EQ(name, QStringLiteral("Figur1"));
    EXPECT_EQ(doc::currentBookmark(doc::rsMapData), activeBookmark());
}

TEST_P(AfterAWalk, OpeningASourceFileRecordsTheLink)
{
    walk();
    const QString src = writeFile(QStringLiteral("Feld.src"), "1 Amsel\r\n");
    testenv::host().answerFile(src);
    exchange::Open_Quelldatei();
    EXPECT_TRUE(testenv::host().shown(Kind::Message).isEmpty()) << testenv::host().messages().join(u'|').toStdString();
    EXPECT_TRUE(rowsInFile(entryDbPath()).first().startsWith(QStringLiteral("!") + src + u'|'));
    EXPECT_EQ(doc::currentBookmark(doc::rsMapData), activeBookmark());
}

TEST_P(AfterAWalk, TheAreaStatisticsReportTheActiveArea)
{
    walk();
    analysis::Calc_Flaechen_Txt();
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join(u'|').toStdString();
    forms::frmNotePad* w = exchange::currentNotePad();
    ASSERT_NE(w, nullptr);
    const QString shown = w->Text1->richText()->toPlainText();
    EXPECT_TRUE(shown.contains(QStringLiteral("Bezeichner:         Flaeche1               Wiese")))
        << shown.toStdString();
}

TEST_P(AfterAWalk, TheEscQuestionNamesTheActiveEntry)
{
    walk();
    testenv::host().answerMessage(ui::vbNo);
    int key = 27;
    ::Tbl->DBGrid1_KeyPress(key);
    EXPECT_EQ(testenv::host().messages(), QStringList{QStringLiteral("Wiese löschen ?")});
}

INSTANTIATE_TEST_SUITE_P(Walks, AfterAWalk, ::testing::ValuesIn(walks()),
                         [](const ::testing::TestParamInfo<Walk>& info) { return std::string(info.param.name); });

// A command that only needs the current row's place asks for no bookmark
// when the recordset has no current row: it comes back to the active entry.
TEST(CurrentRow, CommandsNeedingOnlyThePlaceWorkWithoutACurrentRow)
{
    openTheMap();
    const QString active = activeBookmark();
    const std::vector<std::pair<const char*, std::function<void()>>> commands = {
        {"FigureName", [] { EXPECT_EQ(mapview::Get_FigurName(), QStringLiteral("Figur1")); }},
        {"SourceFile",
         [] {
             testenv::host().answerFile(writeFile(QStringLiteral("Quelle.src"), "1 Amsel\r\n"));
             exchange::Open_Quelldatei();
             EXPECT_TRUE(testenv::host().shown(Kind::Message).isEmpty());
         }},
    };
    for (const auto& [name, command] : commands) {
        SCOPED_TRACE(name);
        testenv::host().reset();
        doc::rsMapData.MoveLast();
        doc::rsMapData.MoveNext();
        ASSERT_TRUE(doc::rsMapData.Eof());
        try {
            command();
        } catch (const vb::VbError& e) {
            ADD_FAILURE() << e.number() << " " << e.description().toStdString();
        }
        EXPECT_EQ(doc::currentBookmark(doc::rsMapData), active);
    }
}

// The restore falls back to the last row when the active entry is gone, and
// the active entry follows it.
TEST(CurrentRow, AGoneActiveEntryGivesTheLastRow)
{
    openTheMap();
    doc::rsMapData.setBookmark(activeBookmark());
    doc::rsMapData.Delete();
    doc::restoreCurrentRow();
    doc::rsMapData.MoveLast();
    const QString last = doc::rsMapData.Bookmark();
    doc::rsMapData.MoveFirst();
    doc::rsMapData.setBookmark(activeBookmark());
    EXPECT_EQ(activeBookmark(), last);
    EXPECT_EQ(doc::rsMapData.Fields("Eintrag").Value().toString(), QStringLiteral("Talstraße"));
}

namespace {

// Ends whatever a command left waiting for the user: a window shown modally
// closes, as if the user closed it at once.
class ModalCloser {
public:
    ModalCloser()
    {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->hide();
            // The picture notice waits for its button.
            if (::frmBMP_Info.loaded())
                ::frmBMP_Info->Ok = true;
        });
        timer_.start();
    }

private:
    QTimer timer_;
};

// The commands that leave the program or its map: their ending is tested
// on its own.
bool endsTheProgramOrMap(const QString& name)
{
    static const QStringList names{QStringLiteral("mnuVelkorFini"), QStringLiteral("mnuMapClose")};
    // The recent maps open another map.
    return names.contains(name) || name.startsWith(QStringLiteral("mnuMapFile"));
}

// The commands whose work is to choose another entry: a new text, symbol or
// copy, and the scale window, which edits the scale bar.
bool choosesAnotherEntry(const QString& name)
{
    static const QStringList names{QStringLiteral("mnuTextEintrag"), QStringLiteral("mnuSymbol"),
                                   QStringLiteral("mnuEintrDupl"), QStringLiteral("mnuScale")};
    return names.contains(name);
}

}  // namespace

// Every command of the main window's menus, chosen between choosing a row
// and Esc in the table, leaves the chosen entry active and the recordset on
// it: Esc asks about the chosen entry. Dialogs get the answer of Esc.
TEST(EveryMenuCommand, LeavesTheChosenEntryActiveAndCurrent)
{
    auto report = std::move(testenv::host().onFailure);
    testenv::host().onFailure = [](const QString&) {};
    ModalCloser closer;
    QStringList ran;
    QStringList off;
    QStringList names;
    openTheMap();
    for (ui::MenuItem* item : ::frmMDI->findChildren<ui::MenuItem*>())
        if (!item->menu() && !item->isSeparator() && !endsTheProgramOrMap(item->objectName()))
            names << item->objectName();
    names.removeDuplicates();
    for (const QString& name : names) {
        openTheMap();
        // The menus as they stand with a map open and an area chosen.
        mainwindow::Set_MapMenus(true);
        mainwindow::Set_FlaecheMenus(true);
        mainwindow::Set_MarkMenus(true);
        ui::MenuItem* item = ::frmMDI->findChild<ui::MenuItem*>(name);
        if (!item || !item->isEnabled())
            continue;
        ran << name;
        const QString chosen = ::Map->Lesezeichen;
        try {
            item->trigger();
            QCoreApplication::processEvents();
        } catch (const vb::VbError& e) {
            off << name + QStringLiteral(" (error %1)").arg(e.number());
            continue;
        }
        if (::Map.loaded() && doc::dbMap.isOpen() && doc::rsMapData.isOpen()) {
            if (doc::currentBookmark(doc::rsMapData) != ::Map->Lesezeichen)
                off << name + QStringLiteral(" (current row)");
            if (!choosesAnotherEntry(name) && ::Map->Lesezeichen != chosen) {
                off << name + QStringLiteral(" (active entry)");
            } else if (!choosesAnotherEntry(name)) {
                testenv::host().reset();
                testenv::host().answerMessage(ui::vbNo);
                int key = 27;
                ::Tbl->DBGrid1_KeyPress(key);
                if (testenv::host().messages() != QStringList{QStringLiteral("Wiese löschen ?")})
                    off << name + QStringLiteral(" (Esc: ") + testenv::host().messages().join(u'|') + u')';
            }
        }
        testenv::host().reset();
        ::Tbl->Tag = QStringLiteral("Clean");
        ui::unloadAllForms(ui::vbFormCode, true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    testenv::host().onFailure = std::move(report);
    testenv::host().reset();
    // Most of the menus ran (the fixture's map has no grid, no marks ...).
    EXPECT_GT(ran.size(), 80) << ran.join(u' ').toStdString();
    EXPECT_TRUE(off.isEmpty()) << off.join(u' ').toStdString();
}

// The compaction's report shows with the chosen entry current: the table
// read afresh does not stand on its first row meanwhile.
TEST(CurrentRow, TheCompactionReportShowsWithTheChosenEntryCurrent)
{
    openTheMap();
    const QString chosen = activeBookmark();
    QString meanwhile;
    testenv::host().answerMessage(ui::vbOK, [&] { meanwhile = doc::currentBookmark(doc::rsMapData); });
    doc::Compress_Tabelle();
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_TRUE(testenv::host().messages().first().contains(QStringLiteral("komprimiert:")));
    EXPECT_EQ(meanwhile, chosen);
    EXPECT_EQ(activeBookmark(), chosen);
}
