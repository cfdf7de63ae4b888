// The frame, outline and line width of the active entry: what the width
// window shows, and what choosing a width writes into the entry.

#include "document/EntryDatabase.h"
#include "document/EntryDbFixture.h"
#include "entries/EntryAttributes.h"
#include "entries/EntryCommands.h"
#include "entries/Palette.h"
#include "entries/PropertyWindows.h"
#include "mapview/Map.h"
#include "table/Tbl.h"

#include <gtest/gtest.h>

using namespace fixture;

namespace {

// Builds a row in which only the ID, RA, Xline and Typ vary; the ID also fills the second column.
// The values are positional, so their order must match Row.
Row entry(const QString& id, int ra, int xline, int typ)
{
    return {id, id, QStringLiteral("Arial"), 12, 0, 15, ra, 100, 100, xline, 0, typ};
}

// Gives each test a fresh table with one entry per kind, since Typ decides the caption and the
// field that takes the width. Tests choose a row with activate(), call entries::Set_Breite with 0
// to show or 1 to write, and read the result back with field().
class FrameWidth : public MapTest {
protected:
    void SetUp() override
    {
        MapTest::SetUp();
        // The header is row 1, so the entries get bookmarks 2 to 6 in this order; activate() and
        // the literal bookmark "4" further down rely on it.
        makeEntryDb(mdb, {header(mdb), entry(QStringLiteral("Text1"), 305, 0, 1),
                          entry(QStringLiteral("Bild1"), 305, 0, 5), entry(QStringLiteral("Linie1"), 0, -3, 4),
                          entry(QStringLiteral("Figur1"), 1200, 0, 21), entry(QStringLiteral("Masstab"), 0, 0, 11)});
        addPointTable(mdb, QStringLiteral("Linie1"), 3);
        doc::Open_Tabelle(0);
        ASSERT_TRUE(Map->DF);
        // The boxes start hidden, so a test that finds one shown knows that it or the code under
        // test showed it.
        Map->Text2->hide();
        Map->imgBild->hide();
        Map->lblShape->hide();
        Tbl->Tag.clear();
    }
    void TearDown() override
    {
        // The width window is a global and would carry its caption and text into the next test.
        if (::frmDrawBreite.loaded())
            ::frmDrawBreite.unload();
    }

    // Makes the row with this ID the active entry (rows from 2 in table order).
    static void activate(const QString& id)
    {
        // The list must repeat the order of SetUp: Linie1 has index 2 and so bookmark 4. An
        // unknown ID has index -1 and would select the header, row 1.
        static const QStringList ids = {QStringLiteral("Text1"), QStringLiteral("Bild1"), QStringLiteral("Linie1"),
                                        QStringLiteral("Figur1"), QStringLiteral("Masstab")};
        Map->Lesezeichen = QString::number(ids.indexOf(id) + 2);
    }
    static QVariant field(const QString& id, const char* name)
    {
        // Reads through a recordset of its own, so the position of the shared doc::rsMapData is
        // not used. An ID that is not found gives an invalid QVariant, whose toInt() is 0.
        dao::Recordset rs = doc::dbMap.OpenRecordset(QStringLiteral("MapData"));
        for (; !rs.Eof(); rs.MoveNext())
            if (rs.Fields("ID").Value().toString() == id)
                return rs.Fields(name).Value();
        return {};
    }
    static void setRA(const QString& id, int ra)
    {
        dao::Recordset& rs = doc::rsMapData;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            if (rs.Fields("ID").Value().toString() == id) {
                // A DAO field can be assigned only after Edit, and the change is stored only by
                // Update. The shared recordset is left on the changed row.
                rs.Edit();
                rs.Fields("RA") = ra;
                rs.Update();
                return;
            }
    }
};

TEST_F(FrameWidth, ModeZeroShowsTheWidthInMillimetresAndTheCaptionByKind)
{
    const QStringList shown = {QStringLiteral("0,4"), QStringLiteral("0,9"), QStringLiteral("1,3"),
                               QStringLiteral("1,8"), QStringLiteral("2,2"), QStringLiteral("2,6"),
                               QStringLiteral("3,1"), QStringLiteral("3,5")};
    forms::frmDrawBreite& w = *::frmDrawBreite;
    activate(QStringLiteral("Text1"));
    // Text1 is stored with width digit 3, yet each round shows Map->DrawBreite: mode 0 takes the
    // chosen width, not the row's. Bars count from 0, so width 3 marks bar 2 and shows 1,3.
    for (int width = 1; width <= 8; ++width) {
        Map->DrawBreite = width;
        entries::Set_Breite(0);
        EXPECT_EQ(w.txtBreite->text(), shown.at(width - 1)) << width;
        EXPECT_EQ(w.StrichBrPix, 25 * width);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(w.shp(i).BorderStyle(), i == width - 1 ? 1 : 0) << width << " " << i;
    }
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Rahmenbreite"));

    // A line shows |Xline| and takes it as the chosen width.
    activate(QStringLiteral("Linie1"));
    // DrawBreite still holds 8 from the loop, so the 3 expected next must come from the row's
    // Xline of -3.
    entries::Set_Breite(0);
    EXPECT_EQ(Map->DrawBreite, 3);
    EXPECT_EQ(w.txtBreite->text(), QStringLiteral("1,3"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Strichbreite"));

    activate(QStringLiteral("Figur1"));
    Map->DrawBreite = 2;
    entries::Set_Breite(0);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Linienbreite"));
    EXPECT_EQ(w.txtBreite->text(), QStringLiteral("0,9"));

    // A scale bar marks the first bar and keeps the caption.
    activate(QStringLiteral("Masstab"));
    // DrawBreite is still 2 here, but the scale bar shows 0,4, the text of width 1. The caption is
    // the one left by Figur1.
    entries::Set_Breite(0);
    EXPECT_EQ(w.shp(0).BorderStyle(), 1);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Linienbreite"));
    EXPECT_EQ(w.txtBreite->text(), QStringLiteral("0,4"));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(FrameWidth, ALineWidthOutsideTheBarsReportsAndKeepsTheShownWidth)
{
    forms::frmDrawBreite& w = *::frmDrawBreite;
    activate(QStringLiteral("Text1"));
    Map->DrawBreite = 2;
    entries::Set_Breite(0);
    dao::Recordset& rs = doc::rsMapData;
    // Bookmark 4 is Linie1. Xline 0 has no bar, as the bars stand for widths 1 to 8.
    rs.setBookmark(QStringLiteral("4"));
    rs.Edit();
    rs.Fields("Xline") = 0;
    rs.Update();
    activate(QStringLiteral("Linie1"));
    // Both answers must be queued before the call, because it reports twice.
    testenv::host().answerMessage(ui::vbOK);
    testenv::host().answerMessage(ui::vbOK);
    entries::Set_Breite(0);
    ASSERT_EQ(testenv::host().messages().size(), 2);
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Linienbreite"));
    EXPECT_TRUE(testenv::host().lastMessage()->text.startsWith(QStringLiteral(" 340\r")));
    EXPECT_EQ(w.txtBreite->text(), QStringLiteral("0,9"));
}

struct RaCase {
    int ra;
    int width;
    bool frame;
    int expected;
};

// The frame stays shown or hidden as the row has it; the shared flag may
// hold the opposite, left by a redraw of another row.
TEST_F(FrameWidth, ModeOneWritesOnlyTheWidthDigitWithTheFrameSign)
{
    // The digits above the width stay, as 13220 becoming 13500 shows, but a colour above 15 is
    // written back as 00, so 20 is lost. The sign follows the row: 305 stays positive with the
    // flag false.
    for (const RaCase& c : {RaCase{305, 6, false, 605}, RaCase{-305, 6, true, -605}, RaCase{1220, 5, true, 1500},
                            RaCase{1220, 5, false, 1500}, RaCase{-1220, 5, true, -1500}, RaCase{13220, 5, true, 13500},
                            RaCase{10503, 2, true, 10203}}) {
        SCOPED_TRACE(c.ra);
        setRA(QStringLiteral("Bild1"), c.ra);
        activate(QStringLiteral("Bild1"));
        entries::bRahmen = c.frame;
        Map->DrawBreite = c.width;
        // Cleared in each round, or the mark left by the round before would satisfy the check.
        Tbl->Tag.clear();
        entries::Set_Breite(1);
        EXPECT_EQ(field(QStringLiteral("Bild1"), "RA").toInt(), c.expected);
        EXPECT_EQ(entries::nRA, c.expected);
        EXPECT_EQ(entries::nDrawBreite, c.width);
        // The chosen width stays chosen.
        EXPECT_EQ(Map->DrawBreite, c.width);
        EXPECT_EQ(Tbl->Tag, QStringLiteral("Dirty"));
        EXPECT_FALSE(Map->imgBild->isHidden());
    }
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(FrameWidth, ALineStoresTheWidthInXline)
{
    activate(QStringLiteral("Linie1"));
    Map->DrawBreite = 6;
    entries::Set_Breite(1);
    // The width is stored as a positive number; the minus sign of the former -3 is not carried
    // over.
    EXPECT_EQ(field(QStringLiteral("Linie1"), "Xline").toInt(), 6);
    EXPECT_EQ(field(QStringLiteral("Linie1"), "RA").toInt(), 0);
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Dirty"));
}

TEST_F(FrameWidth, ATextChangesOnlyWhileItsBoxIsShown)
{
    const QStringList before = dump(mdb);
    activate(QStringLiteral("Text1"));
    Map->DrawBreite = 4;
    entries::bRahmen = true;
    entries::Set_Breite(1);
    EXPECT_EQ(dump(mdb), before);

    // A text not stored yet writes no row.
    Map->Text2->Tag = QStringLiteral("Neu");
    Map->Text2->show();
    entries::Set_Breite(1);
    EXPECT_EQ(dump(mdb), before);
    EXPECT_EQ(Map->Text2->Tag, QStringLiteral("Neu"));

    Map->Text2->Tag = QStringLiteral("Old");
    entries::Set_Breite(1);
    // Only with the box shown and a tag other than Neu does 305 become 405; the tag then turns to
    // Change.
    EXPECT_EQ(field(QStringLiteral("Text1"), "RA").toInt(), 405);
    EXPECT_EQ(Map->Text2->Tag, QStringLiteral("Change"));
}

TEST_F(FrameWidth, TheNewFrameIsDrawnAroundTheBoxAndTheOldOneWiped)
{
    Map->Text2->setGeometry(100, 100, 60, 20);
    Map->Text2->Tag = QStringLiteral("Old");
    Map->Text2->show();
    setRA(QStringLiteral("Text1"), 312);
    activate(QStringLiteral("Text1"));
    entries::bRahmen = true;
    gdi::Surface& s = Map->surface();
    // The old frame, width 3, at distance 2 (d of width 3).
    s.setDrawWidth(1);
    // The box spans 100 to 160 across and 100 to 120 down, so a distance of 2 puts the old frame
    // at 98, 98 to 162, 122.
    s.Line(98, 98, 162, 122, 0x0000FF, gdi::LineBox::B);
    Map->DrawBreite = 1;
    entries::Set_Breite(1);
    // Height 110 is halfway down the left side, clear of the corners, so this pixel belonged to
    // the old frame and must be white again.
    EXPECT_EQ(s.Point(98, 110), 0xFFFFFF);
    // Width 1 lies on the box's edge (e = 0), in colour 12.
    EXPECT_EQ(s.Point(100, 110), entries::arrPalette(12));
    EXPECT_EQ(field(QStringLiteral("Text1"), "RA").toInt(), 112);
}

}  // namespace
