// Moving every entry at once: shift, scaling about a fixed point, rotation;
// the preview pass, the question and the applying pass; what each kind of
// entry moves; the out-of-map message; the polar angle.
#include "entries/MoveEntries.h"
#include "mapview/RedrawFixture.h"
#include "mapview/frmMoveObjects.h"
#include "platform/runtime/StringTable.h"
#include "support/TestEnv.h"

#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <cmath>

using namespace redrawfixture;

namespace {

// Rounded to 14 decimals, about 3e-15 below the true value, which is far inside the 1e-12 the
// angle test allows.
constexpr double kPi = 3.14159265358979;

// The ID doubles as the entry's text, so a message that names the entry can be compared by its ID.
// xline and yline are the second point of the row; what they mean for a move depends on typ.
Row entry(const QString& id, int typ, int x, int y, int xline = 0, int yline = 0)
{
    return {id, id, QStringLiteral("Arial"), 10, 0, 15, 0, x, y, xline, yline, typ};
}

forms::Map& open(const QVector<Row>& rows)
{
    forms::Map& map = openMap(rows, QSize(800, 600));
    // These two are the limits for the out-of-map message, so they are set to the size of the
    // picture. The tests near 800 and 600 rely on it.
    doc::nMapWidth = 800;
    doc::nMapHeight = 600;
    return map;
}

// Runs a move and answers its question.
void moveAll(float a, float b, short mode, int answer = ui::vbYes)
{
    // The question comes up inside the call, after the preview pass, so its answer must be waiting
    // beforehand. Moves that show more messages queue their answers themselves.
    testenv::host().answerMessage(answer);
    entries::Move_Eintraege(a, b, mode);
}

// Index 0 is the header, so row 1 is the first entry given to open(). The four values come back
// joined as "x|y|xline|yline".
QString place(int row)
{
    return rowsInFile(entryDbPath(), "\"Xmap\", \"Ymap\", \"Xline\", \"Yline\"")[row];
}

QString vertices(const QString& table)
{
    // Runs whatever waits in the event queue before the file is read through a second connection.
    QCoreApplication::processEvents();
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(entryDbPath()).constData(), &db);
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = "SELECT group_concat(xf || ',' || yf, ' ') FROM \"" + table.toUtf8() + "\"";
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    sqlite3_step(st);
    // Copied into a string here, because SQLite's text pointer ends with the statement finalized
    // in the next step.
    const QString out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

}  // namespace

// The angle starts at the positive v axis and grows towards positive u: (1, 0) gives a quarter
// turn, (0, -1) a half turn. Results lie above -pi and up to pi. A u of -0.0 must still give +pi,
// where a plain atan2 would give -pi, and (0, 0) gives 0.
TEST(MoveEntries, PolarAngle)
{
    const struct {
        float u, v;
        double angle;
    } cases[] = {{1, 0, kPi / 2}, {0, -1, kPi}, {-0.0f, -1, kPi}, {0, 0, 0}, {-1, -1, -3 * kPi / 4},
                 {1, 1, kPi / 4}, {-1, 0, -kPi / 2}, {1, -1, 3 * kPi / 4}};
    for (auto c : cases)
        EXPECT_NEAR(entries::Get_Polarwinkel(c.u, c.v), c.angle, 1e-12) << c.u << "," << c.v;
}

// In mode 2 the two numbers are percentages for x and y. With 200 and 100 a text at 40|30 goes to
// 80|30 and its second point from 60|50 to 120|50. The types 11 and 15 keep their places.
TEST(MoveEntries, RelativeAboutTheOriginScalesPointsAndFeet)
{
    open({header(), entry(QStringLiteral("Text1"), 1, 40, 30, 60, 50), entry(QStringLiteral("Mass"), 11, 100, 100),
          entry(QStringLiteral("X15"), 15, 200, 100)});
    moveAll(200, 100, 2);
    EXPECT_EQ(testenv::host().messages(), QStringList{vb::LoadResString(755)});
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Einträge verschieben"));
    EXPECT_EQ(place(1), QStringLiteral("80|30|120|50"));
    EXPECT_EQ(place(2), QStringLiteral("100|100|0|0"));
    EXPECT_EQ(place(3), QStringLiteral("200|100|0|0"));
    EXPECT_EQ(::Tbl->Tag, QStringLiteral("Dirty"));
}

// The shift is multiplied by the zoom: 10 at zoom 2 moves each stored point by 20. Marks (201,
// 124) and negative types do not keep an entry from moving.
TEST(MoveEntries, ShiftAtZoomTwoMovesEveryKindOfPointByTheZoomedAmount)
{
    // The third argument adds a second part to the outline. In the table the parts are divided by
    // the row -16000,0, which is no point and must not be shifted.
    nextMapSql << pointTableSql(QStringLiteral("Linie1"), {QPoint(100, 100), QPoint(150, 120)}, {QPoint(5, 5)})
               << pointTableSql(QStringLiteral("Linie3"), {QPoint(300, 300)});
    forms::Map& map =
        open({header(), entry(QStringLiteral("Text1"), 201, 40, 30, 60, 50), entry(QStringLiteral("Linie1"), 4, 100, 100, 2, 1),
              entry(QStringLiteral("-Linie3 - P0110L005B003"), -104, 300, 300, 3, 2),
              entry(QStringLiteral("Figur1"), 124, 200, 200, 60, 40), entry(QStringLiteral("Raster1"), 16, 400, 400, 50, 50),
              entry(QStringLiteral("!Raster"), 17, 7, 9, 500, 500), entry(QStringLiteral("Hidden"), -1, 10, 10)});
    // Set after the map is open and before the move, which reads the zoom to turn the shift into
    // map units.
    map.Bzf = 2;
    moveAll(10, 10, 1);
    // A text moves with both of its points. Lines, figures and typ 16 keep Xline and Yline, while
    // typ 17 is the reverse: its Xmap and Ymap stay 7|9 and only the second pair goes from 500 to
    // 520.
    EXPECT_EQ(place(1), QStringLiteral("60|50|80|70"));
    EXPECT_EQ(place(2), QStringLiteral("120|120|2|1"));
    EXPECT_EQ(place(3), QStringLiteral("320|320|3|2"));
    EXPECT_EQ(place(4), QStringLiteral("220|220|60|40"));
    EXPECT_EQ(place(5), QStringLiteral("420|420|50|50"));
    EXPECT_EQ(place(6), QStringLiteral("7|9|520|520"));
    EXPECT_EQ(place(7), QStringLiteral("30|30|0|0"));
    EXPECT_EQ(vertices(QStringLiteral("Linie1")), QStringLiteral("120,120 170,140 -16000,0 25,25"));
    // The ID "-Linie3 - P0110L005B003" leads to the table Linie3: the leading minus and the suffix
    // are not part of the table name.
    EXPECT_EQ(vertices(QStringLiteral("Linie3")), QStringLiteral("320,320"));
}

// Scaling and rotation work about a point taken from the dialog. The entry lying there, known by
// its bookmark in FixLsz, is left out completely, so its second point at 150|150 stays as well.
TEST(MoveEntries, TheFixedPointEntryStaysInScalingAndRotation)
{
    open({header(), entry(QStringLiteral("Fix"), 1, 100, 100, 150, 150), entry(QStringLiteral("Text2"), 1, 200, 100)});
    forms::frmMoveObjects& dialog = *::frmMoveObjects;
    dialog.FixLsz = QStringLiteral("2");
    dialog.FixEintrag = QStringLiteral("Fix");
    dialog.XFix = 100;
    dialog.YFix = 100;
    moveAll(150, 100, 2);
    EXPECT_EQ(place(1), QStringLiteral("100|100|150|150"));
    // 100 + (200 - 100) * 1.5 = 250; in y the distance to the fixed point is 0.
    EXPECT_EQ(place(2), QStringLiteral("250|100|0|0"));

    // A drag of Text2 to (100, 250): a quarter turn and a longer distance.
    doc::rsMapData.setBookmark(QStringLiteral("3"));
    moveAll(100, 250, 3);
    EXPECT_EQ(place(1), QStringLiteral("100|100|150|150"));
    EXPECT_EQ(place(2), QStringLiteral("100|250|0|0"));
    // Seen from the fixed point, Text2 went from (150, 0) to (0, 150). The polar angle falls from
    // pi/2 to 0, hence -pi/2. Both distances are 150, so the stretch is 0.
    EXPECT_NEAR(dialog.Bogen, -kPi / 2, 1e-9);
    EXPECT_NEAR(dialog.Dehn, 0.0, 1e-9);
    EXPECT_EQ(dialog.txtWinkel->text(), QStringLiteral("-90.0"));
    EXPECT_EQ(dialog.txtDehn->text(), QStringLiteral("0.00"));

    // Dragging the fixed point itself moves nothing.
    testenv::host().reset();
    doc::rsMapData.setBookmark(QStringLiteral("2"));
    short mode = 3;
    float a = 300, b = 300;
    testenv::host().answerMessage(ui::vbOK);
    entries::Move_Eintraege(a, b, mode);
    // One message only: without a distance from the fixed point there is no angle to work with, so
    // the call ends before the question.
    EXPECT_EQ(testenv::host().messages(), QStringList{vb::LoadResString(753)});
    EXPECT_EQ(place(1), QStringLiteral("100|100|150|150"));
    ::frmMoveObjects.unload();
}

// After No the entry table is as before, but the snapshot in TEMP.MDB takes in the edit made since
// the map was opened.
TEST(MoveEntries, NoKeepsTheTableAndRenewsTheSnapshot)
{
    open({header(), entry(QStringLiteral("Text1"), 1, 40, 30)});
    doc::rsMapData.MoveLast();
    doc::rsMapData.Edit();
    doc::rsMapData.Fields("Eintrag") = QStringLiteral("neu");
    doc::rsMapData.Update();
    const QStringList before = rowsInFile(entryDbPath());
    moveAll(10, 10, 1, ui::vbNo);
    EXPECT_EQ(rowsInFile(entryDbPath()), before);
    const QStringList snapshot = rowsInFile(testenv::programFolder() + QStringLiteral("/TEMP.MDB"), "\"Eintrag\"");
    EXPECT_EQ(snapshot.value(1), QStringLiteral("neu"));

    // Mode 0 writes nothing and asks nothing.
    testenv::host().reset();
    // The record set is untouched by this mode, and since no answer is queued, a question would
    // show up in the message list.
    short mode = 0;
    float a = 10, b = 10;
    entries::Move_Eintraege(a, b, mode);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    EXPECT_EQ(rowsInFile(entryDbPath()), before);
}

// Rand would go to 810|610 on a map of 800 by 600. Each axis gives its own message, in the preview
// and again when applying, with the question in between: five messages in all. Innen stays inside
// and gives none.
TEST(MoveEntries, LeavingTheMapAsksInBothPassesOncePerAxis)
{
    open({header(), entry(QStringLiteral("Rand"), 1, 790, 590), entry(QStringLiteral("Innen"), 1, 700, 100)});
    const QString outside = QStringLiteral("Rand") + vb::LoadResString(761) + QLatin1Char('"');
    testenv::host().answerMessage(ui::vbOK).answerMessage(ui::vbOK).answerMessage(ui::vbYes);
    testenv::host().answerMessage(ui::vbOK).answerMessage(ui::vbOK);
    short mode = 1;
    float a = 20, b = 20;
    entries::Move_Eintraege(a, b, mode);
    EXPECT_EQ(testenv::host().messages(),
              (QStringList{outside, outside, vb::LoadResString(755), outside, outside}));
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Fehler - Einträge verschieben"));
    // OK in the message only confirms it; the entry is still written outside the map.
    EXPECT_EQ(place(1), QStringLiteral("810|610|0|0"));

    // The map's own width and height are inside; Cancel ends without applying.
    testenv::host().reset();
    open({header(), entry(QStringLiteral("Rand"), 1, 790, 590), entry(QStringLiteral("Weit"), 1, 0, 0)});
    // 790 + 10 and 590 + 10 meet the limits exactly, and only values beyond them count as outside,
    // so the question is the only message.
    moveAll(10, 10, 1);
    EXPECT_EQ(testenv::host().messages(), QStringList{vb::LoadResString(755)});
    EXPECT_EQ(place(1), QStringLiteral("800|600|0|0"));
    testenv::host().reset();
    // Rand now stands at 800|600, so 20 more leads outside. Cancel at the first message ends the
    // preview, and neither the second axis nor the question follows.
    testenv::host().answerMessage(ui::vbCancel);
    mode = 1;
    entries::Move_Eintraege(a, b, mode);
    EXPECT_EQ(testenv::host().messages(), QStringList{QStringLiteral("Rand") + vb::LoadResString(761) + u'"'});
    EXPECT_EQ(place(1), QStringLiteral("800|600|0|0"));
}

TEST(MoveEntries, TheShiftPreviewDrawsRedOnTheMap)
{
    forms::Map& map = open({header(), entry(QStringLiteral("Text1"), 1, 100, 100)});
    QImage seen;
    // The callback runs while the question is open, the one moment when the preview stands on the
    // map. No then keeps the table as it was.
    testenv::host().answerMessage(ui::vbNo, [&] { seen = map.surface().screenImage(); });
    short mode = 1;
    float a = 50, b = 0;
    entries::Move_Eintraege(a, b, mode);
    ASSERT_FALSE(seen.isNull());
    EXPECT_EQ(seen.pixel(150, 100), qRgb(255, 0, 0));
}

// Two ways to break off the applying pass are told apart: the user's Cancel keeps the rows already
// written, an unexpected error takes all of them back.
TEST(MoveEntries, TheApplyingPassIsOneTransaction)
{
    // Cancel in an error message keeps what was written before it.
    open({header(), entry(QStringLiteral("Eins"), 1, 100, 100), entry(QStringLiteral("Rand"), 1, 790, 100),
          entry(QStringLiteral("Drei"), 1, 300, 100)});
    const QString outside = QStringLiteral("Rand") + vb::LoadResString(761) + QLatin1Char('"');
    // OK in the preview, Yes to the question, Cancel when Rand comes up again in the applying
    // pass. Eins was written by then, Rand was not, and Drei is never reached.
    testenv::host().answerMessage(ui::vbOK).answerMessage(ui::vbYes).answerMessage(ui::vbCancel);
    short mode = 1;
    float a = 20, b = 0;
    entries::Move_Eintraege(a, b, mode);
    EXPECT_EQ(testenv::host().messages(), (QStringList{outside, vb::LoadResString(755), outside}));
    EXPECT_EQ(place(1), QStringLiteral("120|100|0|0"));
    EXPECT_EQ(place(2), QStringLiteral("790|100|0|0"));
    EXPECT_EQ(place(3), QStringLiteral("300|100|0|0"));

    // A failure nobody was asked about undoes every row of the pass.
    testenv::host().reset();
    open({header(), entry(QStringLiteral("Eins"), 1, 100, 100), entry(QStringLiteral("Zwei"), 1, 200, 100),
          entry(QStringLiteral("Drei"), 1, 300, 100)});
    const QStringList before = rowsInFile(entryDbPath());
    int applied = 0;
    // Called after each applied row. Throwing at the second means that two rows were already
    // changed when the error comes, so a rollback has something to undo.
    entries::detail::afterAppliedRow = [&] {
        if (++applied == 2)
            throw vb::VbError(3026, QStringLiteral("Datenträger voll"));
    };
    testenv::host().answerMessage(ui::vbYes).answerMessage(ui::vbOK);
    mode = 1;
    entries::Move_Eintraege(a, b, mode);
    // The hook is global and refers to the local counter; left in place, it would be called by
    // later moves after that counter is gone.
    entries::detail::afterAppliedRow = nullptr;
    EXPECT_EQ(testenv::host().messages().size(), 2);
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Fehler - Einträge verschieben"));
    EXPECT_EQ(rowsInFile(entryDbPath()), before);
    // The record set shows the rows as they are.
    doc::rsMapData.setBookmark(QStringLiteral("2"));
    // Besides the file, the record set must have dropped the undone values: Eins reads 100 again,
    // not the 120 it had during the pass.
    EXPECT_EQ(doc::rsMapData.Fields("Xmap").Value().toInt(), 100);
}
