// The menu-state procedures against their tables: each changes exactly its
// items; the recent text files.
#include "MenuSnapshot.h"
#include "document/MapDocument.h"
#include "document/RecentMaps.h"
#include "mainwindow/MenuStates.h"
#include "mainwindow/frmMDI.h"
#include "platform/runtime/VbError.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using menusnapshot::Menus;
using menusnapshot::menus;

// Says which state of a menu item a row speaks of: enabled (E), visible (V) or checked (C). Both
// set() and the expected-value expression in the table test treat C as the remaining case, so a
// further enumerator needs a branch in both places.
enum Property { E, V, C };

// One row of a procedure's table: the item, the property set, and whether it
// takes the argument's negation.
struct Row {
    // Doubles as the lookup name for item() and the key into the menu snapshot. An element of a
    // control array is therefore written with its index, as in "mnuMapFile(1)".
    const char* item;
    Property property;
    // When true, the procedure writes the opposite of its argument: Set_ObjektMenus(true) must
    // leave mnuAdd disabled.
    bool negated;
};

// Finds a menu item from its table spelling. For "mnuMapFile(1)" the parenthesis is at index 10,
// so the name is "mnuMapFile", and the rest "1)" loses its last character and becomes index 1. An
// unknown name is reported by the expectation, which does not stop the test, so rows must name
// existing items.
ui::MenuItem* item(const QString& name)
{
    // Without a parenthesis indexOf gives -1, which selects the lookup by name alone.
    const qsizetype open = name.indexOf(QLatin1Char('('));
    ui::MenuItem* found = open < 0 ? frmMDI->menuItem(name)
                                   : frmMDI->menuItem(name.left(open), name.mid(open + 1).chopped(1).toInt());
    EXPECT_TRUE(found) << name.toStdString();
    return found;
}

// Writes the state through the item's own setter, so the starting position of a run does not
// depend on the procedure being tested.
void set(const Row& row, bool value)
{
    ui::MenuItem* i = item(QString::fromLatin1(row.item));
    if (row.property == E)
        i->setEnabled(value);
    else if (row.property == V)
        i->setVisible(value);
    else
        i->setChecked(value);
}

struct ProcedureCase {
    const char* name;
    // Takes a bool for each procedure. Enable_TextMenus has no parameter and is wrapped in a
    // lambda that ignores it.
    std::function<void(bool)> call;
    QList<Row> rows;
};

// All rows follow the argument directly. The only tick, on mnuMapFile(1), also depends on the open
// map's path matching that item's data, which the test arranges first.
const Row kMapRows[] = {{"mnuEintraege", E, false}, {"mnuMapClose", E, false},   {"mnu_Grid", E, false},
                        {"mnuObjekt", E, false},    {"mnuPrinter", E, false},    {"mnuZoom", E, false},
                        {"mnuBlattschnitt", E, false}, {"mnuScale", E, false},  {"mnuTable", E, false},
                        {"mnuWindow", E, false},    {"mnuMapFile(1)", C, false}, {"mnuStat", E, false},
                        {"mnuSavePic", E, false},   {"mnuMalprg", E, false},     {"mnuFile", E, false},
                        {"mnuDruckpfad", E, false}, {"mnuMapSize", E, false}};

// The two halves move in opposite directions: with true the first seven items are hidden and the
// last six are enabled.
const Row kMarkRows[] = {{"mnuMark", V, true},       {"mnuAdd", V, true},        {"mnuAdGroup", V, true},
                         {"mnuJustieren", V, true},  {"mnuUnmark", V, true},     {"mnuRfLine", V, true},
                         {"mnuEintrPaste", V, true}, {"mnuEintrDupl", E, false}, {"mnuEintrCopy", E, false},
                         {"mnuObjVis", E, false},    {"mnuObjVisNo", E, false},  {"mnuObjActiv", E, false},
                         {"mnuObjActNo", E, false}};

// Visibility follows the argument except for mnuAdd, whose enabled state is written inverted.
// mnuScale appears here for its visibility and in kMapRows for its enabled state.
const Row kObjektRows[] = {{"mnuTextEintrag", V, false}, {"mnuSymbol", V, false}, {"mnuBildEintrag", V, false},
                           {"mnuFigur", V, false},       {"mnuFlaeche", V, false}, {"mnuLine", V, false},
                           {"mnuScale", V, false},       {"mnuAdd", E, true},      {"mnuSep10", V, false},
                           {"mnuSep11", V, false},       {"mnuSep12", V, false},   {"mnuSep13", V, false}};

// The first two items are enabled when the argument is false, the others when it is true. mnuCalc
// is also in kLinieRows, which does no harm because each case sets its own starting states.
const Row kFlaecheRows[] = {{"mnuFlDraw", E, true},    {"mnuFl_Digi", E, true}, {"mnuFill", E, false},
                            {"mnuFlKorr", E, false},   {"mnuFlSplines", E, false}, {"mnuFlTitle", E, false},
                            {"mnuCalc", E, false},     {"mnuFlTemplate", E, false}};

const Row kLinieRows[] = {{"mnuLnDraw", E, true},  {"mnuLnStil", E, false},  {"mnuLnSplines", E, false},
                          {"mnuLnKorr", E, false}, {"mnuLnTitle", E, false}, {"mnuCalc", E, false}};

const Row kTextRows[] = {{"mnuFClose", E, false}, {"mnuFSave", E, false},  {"mnuFSaveAs", E, false},
                         {"mnuPrintTxt", E, false}, {"mnuEdit", E, false}, {"mnuSearch", E, false},
                         {"mnuEOptions", E, false}, {"mnuWindow", E, false}};

// Takes the array by reference so that N is deduced from the table; adding a row needs no count to
// be changed.
template <size_t N>
QList<Row> rows(const Row (&table)[N])
{
    return QList<Row>(std::begin(table), std::end(table));
}

TEST(MenuStates, EachProcedureChangesExactlyItsItems)
{
    // The first recent map is the open one, so the map menus' tick goes on it.
    frmMDI->mnuMapFile(1)->setData(QStringLiteral("/karten/Wald.bmp"));
    // Must equal the data of mnuMapFile(1), otherwise the "mnuMapFile(1)" row of kMapRows could
    // not expect a tick that follows the argument.
    doc::strMapPath = QStringLiteral("/karten/Wald.bmp");
    const ProcedureCase cases[] = {
        {"Set_MapMenus", mainwindow::Set_MapMenus, rows(kMapRows)},
        {"Set_MarkMenus", mainwindow::Set_MarkMenus, rows(kMarkRows)},
        {"Set_ObjektMenus", mainwindow::Set_ObjektMenus, rows(kObjektRows)},
        {"Set_FlaecheMenus", mainwindow::Set_FlaecheMenus, rows(kFlaecheRows)},
        {"Set_LinieMenus", mainwindow::Set_LinieMenus, rows(kLinieRows)},
        {"Enable_TextMenus", [](bool) { mainwindow::Enable_TextMenus(); }, rows(kTextRows)},
    };
    for (const ProcedureCase& c : cases) {
        for (const bool on : {true, false}) {
            // The wrapper ignores its argument, so a run with false would expect disabled items
            // from a procedure that enables them.
            if (QByteArray(c.name) == "Enable_TextMenus" && !on)
                continue;
            // Every item starts opposite to what the call writes.
            for (const Row& row : c.rows)
                set(row, row.negated ? on : !on);
            // The snapshot is taken after the presets and before the call. Items without a row
            // keep their present state as the expected one, so a procedure that touches an item
            // outside its table fails too.
            Menus expected = menus();
            for (const Row& row : c.rows) {
                const QString name = QString::fromLatin1(row.item);
                // Example: for Set_MarkMenus(true), mnuMark is negated, so it was preset to
                // visible and false is expected here.
                const bool value = row.negated ? !on : on;
                (row.property == E ? expected[name].enabled : row.property == V ? expected[name].visible
                                                                                 : expected[name].checked) = value;
            }
            c.call(on);
            const Menus actual = menus();
            // Walks the whole snapshot and not just the rows, which is what makes the "exactly" of
            // the test name hold.
            for (auto it = expected.cbegin(); it != expected.cend(); ++it)
                EXPECT_EQ(actual.value(it.key()), it.value()) << c.name << "(" << on << "): " << it.key().toStdString();
        }
    }
}

TEST(MenuStates, ObjektMenusTrueEnablesNothingButDisablesAssigning)
{
    // Starts from enabled, so the false below can only come from the call.
    frmMDI->mnuAdd->setEnabled(true);
    mainwindow::Set_ObjektMenus(true);
    EXPECT_FALSE(frmMDI->mnuAdd->Enabled());
    mainwindow::Set_ObjektMenus(false);
    EXPECT_TRUE(frmMDI->mnuAdd->Enabled());
}

// --- recent text files ------------------------------------------------------------------

QStringList recentPaths()
{
    QStringList out;
    // Reads the data of the visible elements in the control array's order. The caption would not
    // do as a path, since an ampersand is doubled in it.
    for (ui::MenuItem* i : frmMDI->mnuRecentFile.elements())
        if (i->Visible())
            out.append(i->data().toString());
    return out;
}

class RecentFiles : public ::testing::Test {
protected:
    // A seeded log, as the program has one after its start.
    void SetUp() override { doc::Read_MapLog(doc::RecentMap); }
};

TEST_F(RecentFiles, APathWithAnAmpersandIsListedOnce)
{
    const QString path = QStringLiteral("/daten/Wald & Wiese.txt");
    mainwindow::Add_RecentFile(path);
    // The second call must recognise the path although the item's caption spells it differently,
    // with "&&".
    mainwindow::Add_RecentFile(path);
    EXPECT_EQ(recentPaths(), QStringList({path}));
    // A single ampersand in a menu caption marks the shortcut letter, so a literal one has to be
    // doubled.
    EXPECT_EQ(frmMDI->mnuRecentFile(1)->Caption(), QStringLiteral("/daten/Wald && Wiese.txt"));
    EXPECT_TRUE(testenv::host().shown().isEmpty());
}

TEST_F(RecentFiles, LetterCaseMakesAnotherFile)
{
    mainwindow::Add_RecentFile(QStringLiteral("/daten/a.txt"));
    mainwindow::Add_RecentFile(QStringLiteral("/daten/A.txt"));
    // The newest file comes first, and both spellings stay because the comparison respects case.
    EXPECT_EQ(recentPaths(), QStringList({QStringLiteral("/daten/A.txt"), QStringLiteral("/daten/a.txt")}));
}

TEST_F(RecentFiles, AnUnfilledItemCountsByItsDesignCaption)
{
    // The text equals the caption an unused item carries from the design, so it is taken for a
    // file already listed and no item becomes visible.
    mainwindow::Add_RecentFile(QStringLiteral("RecentFile3"));
    EXPECT_TRUE(recentPaths().isEmpty());
}

TEST_F(RecentFiles, AFailureIsReportedAndTheNextStepRuns)
{
    // An element beyond a gap of the control array: reading the gap fails.
    auto* beyond = new ui::MenuItem(QStringLiteral("mnuRecentFile"), 6, QStringLiteral("RecentFile6"), frmMDI.get());
    frmMDI->mnuRecentFile.add(beyond);
    // The expected message text is taken from the error itself, so the test does not repeat its
    // wording.
    QString description;
    try {
        // Index 5 was never added, so reading it throws, just as it will inside Add_RecentFile.
        frmMDI->mnuRecentFile(5);
    } catch (const vb::VbError& e) {
        description = e.description();
    }
    ASSERT_FALSE(description.isEmpty());
    // The answer has to be queued before the call, because the message box appears while
    // Add_RecentFile runs.
    testenv::host().answerMessage(ui::vbOK);
    mainwindow::Add_RecentFile(QStringLiteral("/daten/b.txt"));
    const auto shown = testenv::host().shown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, QStringLiteral("Programmfehler  178"));
    EXPECT_EQ(shown[0].text, description);
    EXPECT_EQ(shown[0].style, ui::vbOKOnly + ui::vbExclamation);
    // The path is listed although a step failed, which shows that the procedure went on after
    // reporting.
    EXPECT_TRUE(recentPaths().contains(QStringLiteral("/daten/b.txt")));
}

}  // namespace
