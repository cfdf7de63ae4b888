// The scale window and its ruler: opening with and without a scale row,
// saving (the row, the scale state, the printed scale), saving again,
// refused and failed saves, deleting, closing with the save question, the
// ruler's modes, fields and turning, and the lengths shown and typed.
#include "document/CurrentRow.h"
#include "analysis/MeasureWindows.h"
#include "analysis/ScaleEntry.h"
#include "common/LineControl.h"
#include "document/MapOpening.h"
#include "mapview/ControlPlace.h"
#include "mapview/RedrawFixture.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "printing/ScaleValues.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace redrawfixture;

namespace {

// Separates the lines within the messages, so the expected texts of the refused and failed saves
// are joined with it.
const QChar cr(13);

// A scale row as Set_Massstab writes it.
Row scaleRow(int xmap, int ymap, int length, int hg = 0, const QString& nature = QStringLiteral("500"),
             const QString& unit = QStringLiteral("Meter"), int typ = 11)
{
    // The fourth value stays 500 whatever nature says, which lets a test tell the numeric field
    // from the text field. hg 0 is a horizontal bar and 1 a vertical one. The end point is always
    // xmap + length and ymap + 10, even for hg 1, so a vertical bar's height has to come from the
    // length and not from the y difference.
    return {QStringLiteral("Maßstab"), unit, nature, 500, 9, hg, length, xmap, ymap, xmap + length, ymap + 10, typ};
}

// The tests share state outside the fixture: the window ::frmMass, the print factor and map width
// in doc, and the values in printing. SetUp therefore sets the doc values before each test, and
// TearDown makes sure no window is left for the next one.
class ScaleWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Print factor 1 and 800 pixels at 96 per inch, which is about 211.67 mm. With these
        // values 378 map pixels come to 100.0125 mm on paper, the length behind most of the
        // expected numbers below.
        doc::dDruckfaktor = 1;
        doc::nMapWidth = 800;
        doc::dMapWidthMM = float(800 * 25.4 / 96);
    }
    void TearDown() override
    {
        // An emptied Tag means nothing is unsaved, so the unload raises no save question that no
        // test has answered. loaded() is asked first because reaching through ::frmMass after an
        // unload brings the window back.
        if (::frmMass.loaded()) {
            ::frmMass->Tag.clear();
            ::frmMass.unload();
        }
    }

    forms::Map& open(const QVector<Row>& rows)
    {
        forms::Map& map = openMap(rows);
        // 11811 pixels per metre is about 300 per inch, deliberately unlike the 96 of the map
        // width. A length worked out from the wrong resolution then shows: 100 mm would be 1181
        // pixels instead of 378.
        map.XPelsPerMeter = 11811;
        return map;
    }

    // A fresh ruler at (10, 50) of the given length in map pixels, at 100 %.
    forms::frmMass& ruler(forms::Map& map, int length)
    {
        forms::frmMass& w = *::frmMass;
        map.surface().setCurrentX(0);  // not usable: the ruler starts at (10, 50)
        // The order matters. Mode 0 lays a bar of default length, index 0 makes the length box
        // count in pixels, and only leaving the box applies the typed number to the bar.
        // Afterwards Tag is "Cg", so a test that unloads the window itself must expect the save
        // question.
        w.MassLinie(0);
        w.cmbKarte->setCurrentIndex(0);
        w.txtMass1->setText(QString::number(length));
        w.txtMass1_LostFocus();
        return w;
    }

    static QString scaleText(double ratio)
    {
        // Blanks that the pattern leaves before a short number are kept, so the result can be
        // compared untrimmed with what Get_Massstab_Text returns.
        return QStringLiteral("Maßstab = 1 : ") + vb::Format(ratio, QStringLiteral("# ### ###"));
    }
};

}  // namespace

TEST_F(ScaleWindow, AMapWithoutAScaleOpensEmpty)
{
    open({header()});
    forms::frmMass& w = *::frmMass;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Maßstab der Karte"));
    EXPECT_EQ(w.lblMass->text(), QStringLiteral("Maßstab = 1 : ?"));
    EXPECT_EQ(w.txtMass2->text(), QStringLiteral("?"));
    EXPECT_EQ(w.Combo->currentText(), QStringLiteral("Meter"));
    EXPECT_EQ(w.cmbKarte->currentText(), QStringLiteral("Pixel"));
    // There is no scale row to delete. The button is enabled once the map holds one.
    EXPECT_FALSE(w.btnDel->isEnabled());
    EXPECT_TRUE(w.optHorizontal->isChecked());
    // 107 is the picture for a horizontal ruler, 108 the one for a vertical ruler.
    EXPECT_EQ(w.Image1->property("picture").toInt(), 107);
    EXPECT_FALSE(w.Image1->pixmap().isNull());
    EXPECT_EQ(w.lblDruckFak->text(), QStringLiteral("incl. Druckfaktor = 1,00 (Menü: Karte - Druckvorschau)"));
    EXPECT_TRUE(w.Tag.isEmpty());
    EXPECT_TRUE(frmMDI->frmMassShow());
    EXPECT_TRUE(frmMDI->AForm);
    // For printing, no scale means a length and a nature of 0; the unit still reads Meter.
    EXPECT_EQ(printing::nMassKarte, 0);
    EXPECT_EQ(printing::dMassNatur, 0.0f);
    EXPECT_EQ(printing::strMassEinheit, QStringLiteral("Meter"));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(ScaleWindow, AStoredScaleOpensWithItsValuesAndRuler)
{
    struct Case {
        const char* name;
        Row row;
        QString nature;  // shown in txtMass2
        QString unit;  // selected in Combo, empty for none
        bool vertical;
        // The ruler is 17 thick and begins 3 before the stored point, measured across its
        // direction: a horizontal bar stored at (100, 200) has its top at 197, a vertical one its
        // left edge at 97.
        QRect box;
    };
    // This column of the header row holds the print factor in thousandths, so 1500 is shown as
    // 1,50 in the caption.
    Row header15 = header();
    header15[10] = 1500;
    // "viel" is not a number, so the shown nature falls back to the row's numeric 500. "Meile" is
    // not among the units of the box, which then has nothing selected, while the ruler is still
    // laid as usual.
    const Case cases[] = {
        {"horizontal", scaleRow(100, 200, 378), QStringLiteral("500"), QStringLiteral("Meter"), false,
         QRect(100, 197, 378, 17)},
        {"vertical", scaleRow(100, 200, 150, 1), QStringLiteral("500"), QStringLiteral("Meter"), true,
         QRect(97, 200, 17, 150)},
        {"nature from Größe", scaleRow(100, 200, 378, 0, QStringLiteral("viel")), QStringLiteral("500"),
         QStringLiteral("Meter"), false, QRect(100, 197, 378, 17)},
        {"unknown unit", scaleRow(100, 200, 378, 0, QStringLiteral("500"), QStringLiteral("Meile")),
         QStringLiteral("500"), QString(), false, QRect(100, 197, 378, 17)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forms::Map& map = open({header15, text(QStringLiteral("Text1"), QStringLiteral("eins"), 10, 10), c.row});
        // Each case needs a newly opened window that reads its own row, hence the unload at the
        // end of the loop. That unload asks nothing because Tag is still empty.
        forms::frmMass& w = *::frmMass;
        EXPECT_EQ(w.txtMass2->text(), c.nature);
        EXPECT_EQ(w.Combo->currentText(), c.unit);
        EXPECT_EQ(w.optVertikal->isChecked(), c.vertical);
        EXPECT_EQ(w.Image1->property("picture").toInt(), c.vertical ? 108 : 107);
        EXPECT_TRUE(w.btnDel->isEnabled());
        EXPECT_EQ(map.pic->geometry(), c.box);
        EXPECT_TRUE(map.Line1->isVisible());
        // vb::Str puts a blank before a positive number, so the box reads " 378". Comparing with
        // QString::number would fail.
        EXPECT_EQ(w.txtMass1->text(), vb::Str(c.vertical ? 150 : 378));
        EXPECT_EQ(w.lblDruckFak->text(), QStringLiteral("incl. Druckfaktor = 1,50 (Menü: Karte - Druckvorschau)"));
        // Header, text and scale are rows 1, 2 and 3, so the active entry's bookmark stands on the
        // scale row.
        EXPECT_EQ(map.Lesezeichen, QStringLiteral("3"));
        EXPECT_TRUE(w.Tag.isEmpty());  // the load's mode 1 counts as no change
        EXPECT_EQ(printing::nMassKarte, c.vertical ? 150 : 378);
        EXPECT_EQ(printing::dMassNatur, 500.0f);
        EXPECT_TRUE(testenv::host().messages().isEmpty());
        ::frmMass.unload();
    }
}

TEST_F(ScaleWindow, SavingWritesTheScaleRowAndTheScale)
{
    forms::Map& map = open({header(), text(QStringLiteral("Text1"), QStringLiteral("eins"), 10, 10)});
    forms::frmMass& w = ruler(map, 378);
    w.Combo->setCurrentText(QStringLiteral("Meter"));
    w.txtMass2->setText(QStringLiteral("500"));
    // "Cg" marks an unsaved change and is what makes closing ask. A successful save has to take it
    // away, or the window could not close silently below.
    EXPECT_EQ(w.Tag, QStringLiteral("Cg"));
    w.btnOK_Click();

    EXPECT_FALSE(::frmMass.loaded());  // saved: closed without a question
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    const QStringList rows = rowsInFile(entryDbPath());
    ASSERT_EQ(rows.size(), 3);
    // The bar starts at (10, 50) and is 378 long, so the end point is 10 + 378 = 388 and 50 + 10 =
    // 60. The 0 after the 9 is the horizontal orientation, and the last field, 11, marks the row
    // as a scale that counts.
    EXPECT_EQ(rows[2], QStringLiteral("Maßstab|Meter|500|500|9|0|378|10|50|388|60|11"));
    EXPECT_TRUE(map.Masstab);
    // MASS is the natural length of one map pixel: 500 m over 378 pixels is about 1.32 m. Its unit
    // is kept as a short form with a leading blank, ready to follow a number.
    EXPECT_FLOAT_EQ(map.MASS, 500.0f / 378);
    EXPECT_EQ(map.MASSEINHT, QStringLiteral(" m"));
    EXPECT_EQ(map.Lesezeichen, QStringLiteral("3"));
    // The table is marked as changed only once the row is written; the failed write further down
    // leaves this mark as it was.
    EXPECT_EQ(::Tbl->Tag, QStringLiteral("Dirty"));
    EXPECT_EQ(printing::nMassKarte, 378);
    EXPECT_EQ(printing::dMassNatur, 500.0f);
    EXPECT_EQ(printing::strMassEinheit, QStringLiteral("Meter"));
    EXPECT_FALSE(frmMDI->frmMassShow());
    // isHidden asks for the box's own state. isVisible would also be false when merely a parent
    // window is not shown.
    EXPECT_TRUE(map.pic->isHidden());
}

TEST_F(ScaleWindow, ThePrintedScaleFollowsThePrintFactorAndTheMapSize)
{
    // The pattern has no decimals, so the value is rounded to a whole number: 4999.375 becomes 4
    // 999.
    EXPECT_EQ(vb::Format(4999.375, QStringLiteral("# ### ###")).trimmed(), QStringLiteral("4 999"));
    struct Case {
        double factor;
        float widthMM;
        QString number;
    };
    // The scale is the natural length in millimetres over the printed length. 500 m is 500000 mm
    // and 378 pixels print as 100.0125 mm, giving 4999.375. Factor 2 doubles the printed length
    // and halves the scale to 2499.7, shown as 2 500. At 300 pixels per inch the bar prints as
    // only 32.004 mm, which gives 15 623.
    const Case cases[] = {{1, float(800 * 25.4 / 96), QStringLiteral("4 999")},
                          {2, float(800 * 25.4 / 96), QStringLiteral("2 500")},
                          {1, float(800 * 25.4 / 300), QStringLiteral("15 623")}};
    for (const Case& c : cases) {
        doc::dDruckfaktor = c.factor;
        doc::dMapWidthMM = c.widthMM;
        const QString shown = analysis::Get_Massstab_Text(QStringLiteral("Meter"), 378, 500);
        EXPECT_TRUE(shown.startsWith(QStringLiteral("Maßstab = 1 : "))) << shown.toStdString();
        // The fixed beginning is 14 characters long. What follows may be padded by the number
        // pattern, hence the trim.
        EXPECT_EQ(shown.mid(14).trimmed(), c.number);
    }
    // The last case left another map width behind, and the checks below count on 100.0125 mm for
    // 378 pixels again.
    doc::dDruckfaktor = 1;
    doc::dMapWidthMM = float(800 * 25.4 / 96);
    // The question mark stands for every scale that cannot be given: an unknown unit, a bar of
    // length 0, which would mean dividing by zero, or a ratio under 1, as with 50 mm over 100.0125
    // mm.
    const QString none = QStringLiteral("Maßstab = 1 : ?");
    EXPECT_EQ(analysis::Get_Massstab_Text(QStringLiteral("Meile"), 378, 500), none);
    EXPECT_EQ(analysis::Get_Massstab_Text(QStringLiteral("Meter"), 0, 500), none);
    EXPECT_EQ(analysis::Get_Massstab_Text(QStringLiteral("Millimeter"), 378, 50), none);  // below 1
    // 1 km is 1000000 mm; over 100.0125 mm that is 9998.75, shown rounded as 9 999.
    EXPECT_EQ(analysis::Get_Massstab_Text(QStringLiteral("Kilometer"), 378, 1),
              scaleText(1000000 / (378 * 25.4 / 96)));
}

TEST_F(ScaleWindow, SavingAgainEditsTheSameRow)
{
    forms::Map& map = open({header(), scaleRow(10, 50, 378)});
    forms::frmMass& w = *::frmMass;
    // Only nature and unit change. The ruler keeps the place and length it read from the stored
    // row, so those columns must come out the same.
    w.txtMass2->setText(QStringLiteral("12,5"));
    w.Combo->setCurrentText(QStringLiteral("Kilometer"));
    w.btnOK_Click();
    EXPECT_FALSE(::frmMass.loaded());
    const QStringList rows = rowsInFile(entryDbPath());
    ASSERT_EQ(rows.size(), 2);
    // Größe keeps a whole number (12,5 rounds to 12); Schrift the text as typed.
    EXPECT_EQ(rows[1], QStringLiteral("Maßstab|Kilometer|12,5|12|9|0|378|10|50|388|60|11"));
    // The scale itself is worked out from the typed 12,5 and not from the rounded 12 in the
    // numeric column.
    EXPECT_FLOAT_EQ(map.MASS, 12.5f / 378);
    EXPECT_EQ(map.MASSEINHT, QStringLiteral(" km"));
    EXPECT_EQ(printing::strMassEinheit, QStringLiteral("Kilometer"));
}

TEST_F(ScaleWindow, AMarkedOrHiddenBarIsPassedOverAndASaveAddsARow)
{
    // Both bars have a type other than 11 (111 and -11), so neither counts as the map's scale:
    // nothing is found, nothing can be deleted, and saving must not overwrite either of them.
    forms::Map& map = open({header(), scaleRow(10, 50, 100, 0, QStringLiteral("5"), QStringLiteral("Meter"), 111),
                            scaleRow(10, 80, 100, 0, QStringLiteral("5"), QStringLiteral("Meter"), -11)});
    // The check looks through the table for a scale row and records the result in map.Masstab. It
    // moves the shared record position while doing so and has to put it back, since other code
    // works on the current row.
    analysis::Check_Massstab();
    EXPECT_FALSE(map.Masstab);
    // The walk came back to the active entry.
    EXPECT_EQ(doc::currentBookmark(doc::rsMapData), map.Lesezeichen);
    forms::frmMass& w = *::frmMass;
    EXPECT_FALSE(w.btnDel->isEnabled());
    ruler(map, 200);
    w.txtMass2->setText(QStringLiteral("20"));
    w.btnOK_Click();
    const QStringList rows = rowsInFile(entryDbPath(), "\"Typ\"");
    // The two old bars keep their types and the new row of type 11 is added at the end. The -2
    // belongs to the header row.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("-2"), QStringLiteral("111"), QStringLiteral("-11"),
                                 QStringLiteral("11")}));
    analysis::Check_Massstab();
    EXPECT_TRUE(map.Masstab);
}

TEST_F(ScaleWindow, RefusedSavesWriteNothing)
{
    struct Case {
        const char* name;
        // Runs after a valid ruler, a nature of 500 and the orientation "H" are in place, so each
        // case spoils exactly one condition and its message can be put down to that.
        std::function<void(forms::Map&, forms::frmMass&)> prepare;
        QString text;
    };
    // A number too large for the row and a missing nature are different refusals with different
    // texts. A nature of 0 and a negative one are treated alike, as not given.
    const Case cases[] = {
        {"beyond 32767",
         [](forms::Map& map, forms::frmMass&) { map.SX = 32500; },
         QStringLiteral("Länge auf dem Papier: 378 mm") + cr + QStringLiteral("Strecke in der Natur: 500") + cr +
             QStringLiteral("Bitte geben Sie kleinere Zahlenwerte als 30000 an.")},
        {"nature too large",
         [](forms::Map&, forms::frmMass& w) { w.txtMass2->setText(QStringLiteral("40000")); },
         QStringLiteral("Länge auf dem Papier: 378 mm") + cr + QStringLiteral("Strecke in der Natur: 40000") + cr +
             QStringLiteral("Bitte geben Sie kleinere Zahlenwerte als 30000 an.")},
        {"no nature length",
         [](forms::Map&, forms::frmMass& w) { w.txtMass2->setText(QStringLiteral("0")); },
         QStringLiteral("Länge auf dem Papier: 378 Pixel") + cr +
             QStringLiteral("Bitte geben Sie an, wie lang diese Strecke in der Natur ist.")},
        {"negative",
         [](forms::Map&, forms::frmMass& w) { w.txtMass2->setText(QStringLiteral("-5")); },
         QStringLiteral("Länge auf dem Papier: 378 Pixel") + cr +
             QStringLiteral("Bitte geben Sie an, wie lang diese Strecke in der Natur ist.")},
        {"no orientation",
         [](forms::Map& map, forms::frmMass&) { map.pic->Tag = QStringLiteral("X"); },
         QStringLiteral("Maßstab vertikal oder horizontal?")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forms::Map& map = open({header()});
        forms::frmMass& w = ruler(map, 378);
        w.txtMass2->setText(QStringLiteral("500"));
        // Set_Massstab takes the orientation from the box's Tag. The test calls it directly and
        // not through the button, which would set the Tag, so it has to be set here.
        map.pic->Tag = QStringLiteral("H");
        c.prepare(map, w);
        // The answer has to be waiting before the call, because the message is raised and answered
        // inside it.
        testenv::host().answerMessage(ui::vbOK);
        analysis::Set_Massstab();
        ASSERT_NE(testenv::host().lastMessage(), nullptr);
        EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Maßstab sichern nicht möglich!"));
        EXPECT_EQ(testenv::host().lastMessage()->text, c.text);
        // "No" reports that nothing was saved. After a refusal btnOK_Click leaves the window open
        // and Tag empty, as checked below, so the typed values can be corrected.
        EXPECT_EQ(w.Tag, QStringLiteral("No"));
        EXPECT_EQ(rowsInFile(entryDbPath()).size(), 1);
        EXPECT_FALSE(map.Masstab);
        if (c.text.contains(QStringLiteral("wie lang"))) {
            // The nature box turns yellow to show which entry is missing.
            EXPECT_EQ(w.txtMass2->palette().color(QPalette::Base), QColor(255, 255, 0));
        }
        // "Sichern" keeps the window open with the typed values (it sets the
        // orientation itself).
        if (map.pic->Tag != QLatin1String("X")) {
            testenv::host().answerMessage(ui::vbOK);
            w.btnOK_Click();
            EXPECT_TRUE(::frmMass.loaded());
            EXPECT_TRUE(w.Tag.isEmpty());
            EXPECT_EQ(rowsInFile(entryDbPath()).size(), 1);
        }
        map.SX = 0;
        ::frmMass.unload();
        // Clears the recorded messages, so that lastMessage in the next case cannot be one from
        // this case.
        testenv::host().reset();
    }
}

TEST_F(ScaleWindow, AFailedWriteChangesNoScaleState)
{
    forms::Map& map = open({header()});
    // The trigger makes the database itself refuse the insert. The entries are valid and pass the
    // checks before it, so this reaches the failure at the moment of writing, which the refused
    // saves never do.
    exec(entryDbPath(), QStringLiteral("CREATE TRIGGER keep BEFORE INSERT ON MapData "
                                       "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));
    // The trigger is put into the file from outside, so the table is closed and opened again
    // before the save goes through it.
    doc::Close_Tabelle(1);
    doc::Open_Tabelle(1);
    // Taken after the reopening, so that the comparison at the end covers only what the save does.
    const QString tableState = ::Tbl->Tag;
    const float mass = map.MASS;
    forms::frmMass& w = ruler(map, 378);
    w.txtMass2->setText(QStringLiteral("500"));
    map.pic->Tag = QStringLiteral("H");
    testenv::host().answerMessage(ui::vbOK);
    analysis::Set_Massstab();
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Maßstab"));
    // Only the closing line is fixed here; the text before it is left open.
    EXPECT_TRUE(testenv::host().lastMessage()->text.endsWith(cr + QStringLiteral("Fehler beim Lesen der Tabelle.")));
    // A failed write reports back just like a refusal. The scale, the table's changed mark and the
    // printing values may change only after the row is really written, or the map would show a
    // scale that its table does not hold.
    EXPECT_EQ(w.Tag, QStringLiteral("No"));
    EXPECT_FALSE(map.Masstab);
    EXPECT_EQ(map.MASS, mass);
    EXPECT_EQ(::Tbl->Tag, tableState);
    EXPECT_EQ(printing::nMassKarte, 0);
    EXPECT_EQ(rowsInFile(entryDbPath()).size(), 1);
    EXPECT_FALSE(w.btnDel->isEnabled());
}

TEST_F(ScaleWindow, DeleteOffersTheScaleRowWhateverIsActive)
{
    forms::Map& map = open({header(), scaleRow(10, 50, 378), text(QStringLiteral("Text1"), QStringLiteral("eins"), 10, 10)});
    ::frmMass->show();
    // Makes the text the active entry, so a delete that simply took the active row would remove
    // Text1.
    selectEntry(map, QStringLiteral("Text1"));
    testenv::host().answerMessage(ui::vbYes);
    ::frmMass->btnDel_Click();
    ASSERT_EQ(testenv::host().messages().size(), 1);
    // The question names the scale row and not the active text.
    EXPECT_TRUE(testenv::host().messages()[0].startsWith(QStringLiteral("Maßstab ")));
    // The header, whose name is "!Unbekannt", and the text remain. Deleting the scale also closes
    // the window and clears map.Masstab.
    EXPECT_EQ(idsInFile(entryDbPath()), (QStringList{QStringLiteral("!Unbekannt"), QStringLiteral("Text1")}));
    EXPECT_FALSE(::frmMass.loaded());
    EXPECT_FALSE(map.Masstab);
}

TEST_F(ScaleWindow, ClosingAsksOnlyWhenChanged)
{
    forms::Map& map = open({header()});
    // Unchanged since it opened: no question.
    ::frmMass->show();
    ::frmMass->btnSchlsn_Click();
    EXPECT_FALSE(::frmMass.loaded());
    EXPECT_TRUE(testenv::host().messages().isEmpty());

    // A fresh ruler is a change: message 411, No closes without saving.
    ruler(map, 378);
    ::frmMass->txtMass2->setText(QStringLiteral("500"));
    testenv::host().answerMessage(ui::vbNo);
    ::frmMass.unload();
    // The question comes from the unload itself, so it appears whichever way the window is closed
    // and not just through its button.
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Maßstab sichern?"));
    EXPECT_EQ(testenv::host().lastMessage()->text, vb::LoadResString(411));
    EXPECT_TRUE(vb::LoadResString(411).startsWith(
        QStringLiteral("Möchten Sie den veränderten Maßstab in die Karte übernehmen?\n\nHinweis:\n")));
    EXPECT_EQ(testenv::host().lastMessage()->style, ui::vbYesNo + ui::vbQuestion);
    EXPECT_EQ(rowsInFile(entryDbPath()).size(), 1);
    // Answering No still closes completely: the ruler and its end marks leave the map and only the
    // header row is in the file.
    EXPECT_FALSE(frmMDI->frmMassShow());
    EXPECT_TRUE(map.pic->isHidden());
    EXPECT_TRUE(map.Line1->isHidden());

    // Yes saves.
    testenv::host().reset();
    // The window was unloaded above; ruler brings up a new one and marks it as changed again.
    ruler(map, 378);
    ::frmMass->txtMass2->setText(QStringLiteral("500"));
    testenv::host().answerMessage(ui::vbYes);
    ::frmMass.unload();
    EXPECT_EQ(rowsInFile(entryDbPath()).size(), 2);
    EXPECT_TRUE(map.Masstab);
}

TEST_F(ScaleWindow, TheRulerStartsWhereTheMapWasDrawnOrAtTheCorner)
{
    forms::Map& map = open({header()});
    forms::frmMass& w = *::frmMass;
    gdi::Surface& s = map.surface();
    const int width = int(s.ScaleWidth()), height = int(s.ScaleHeight());
    struct Case {
        double x, y;
        QPoint anchor;
    };
    // The last drawing position is used as long as a ruler can begin there: x above 0 and at most
    // width - 50, y at most height - 5. The last case lies exactly on both limits and is still
    // accepted, while one pixel further in either direction sends the ruler to (10, 50).
    const Case cases[] = {{200, 300, {200, 300}},          {0, 300, {10, 50}},
                          {width - 49.0, 300, {10, 50}},   {200, height - 4.0, {10, 50}},
                          {width - 50.0, height - 5.0, {width - 50, height - 5}}};
    // The map opening's notice left in the box does not cover the bar.
    auto* notice = new QLabel(QStringLiteral("Karte.MDB"), map.pic);
    notice->setObjectName(QStringLiteral("picText"));
    notice->show();
    for (const Case& c : cases) {
        s.setCurrentX(c.x);
        s.setCurrentY(c.y);
        w.MassLinie(0);
        EXPECT_TRUE(notice->isHidden());
        // A fresh ruler is a fifth of the visible width long, rounded to whole pixels; a surface
        // 800 wide gives 160. Near the right edge it keeps this length and is not shortened to
        // fit.
        EXPECT_EQ(map.pic->geometry(), QRect(c.anchor.x(), c.anchor.y() - 3, vb::CInt(width / 5.0), 17)) << c.x;
        EXPECT_EQ(w.Mass_Laenge, vb::CInt(width / 5.0));
        EXPECT_EQ(w.Tag, QStringLiteral("Cg"));
        // Line1 marks the start of the ruler and Line2 its end. For the anchor (200, 300) the box
        // top is at 297, so the first mark runs from 287 to 327.
        EXPECT_TRUE(map.Line1->isVisible() && map.Line2->isVisible());
        // Horizontal end marks: 10 above the box, 30 below its top.
        EXPECT_EQ(QLineF(map.Line1->X1, map.Line1->Y1, map.Line1->X2, map.Line1->Y2),
                  QLineF(c.anchor.x(), c.anchor.y() - 13, c.anchor.x(), c.anchor.y() + 27));
        EXPECT_EQ(w.txtMass1->text(), vb::Str(vb::CInt(width / 5.0)));
    }
}

// "Objekt > Maßstab" lays a fresh ruler where the map was drawn: the window
// shows that ruler's length and the scale it would give, never the stored
// bar's scale beside another bar's length.
TEST_F(ScaleWindow, TheMenuShowsTheScaleOfTheRulerItLays)
{
    forms::Map& map = open({header(), scaleRow(100, 200, 378)});
    ::frmMass.unload();
    map.surface().setCurrentX(0);  // the ruler starts at the corner
    frmMDI->mnuScale_Click();
    forms::frmMass& w = *::frmMass;
    const int length = vb::CInt(map.surface().ScaleWidth() / 5.0);
    // Guards the test itself: if a fifth of the surface happened to be 378, the fresh ruler could
    // not be told from the stored one.
    ASSERT_NE(length, 378);
    EXPECT_EQ(map.pic->width(), length);
    EXPECT_EQ(w.txtMass1->text(), vb::Str(length));
    // The nature of 500 and the unit come from the stored row, but the length is that of the ruler
    // just laid.
    EXPECT_EQ(w.lblMass->text(), analysis::Get_Massstab_Text(QStringLiteral("Meter"), std::int16_t(length), 500));
    // At the stored place the ruler gives the stored scale.
    doc::rsMapData.MoveLast();
    // Mode 1 lays the ruler from the current row, so the record position must be on the scale row
    // first. On a row of another kind it does nothing.
    w.MassLinie(1);
    EXPECT_EQ(w.lblMass->text(), analysis::Get_Massstab_Text(QStringLiteral("Meter"), 378, 500));
}

TEST_F(ScaleWindow, TheBarHasFiveFieldsOnGrey)
{
    forms::Map& map = open({header()});
    forms::frmMass& w = ruler(map, 250);
    const QImage bar = map.pic->surface().Image();
    ASSERT_EQ(bar.size(), QSize(250, 17));
    // qRgb yields fully opaque colours. The comparisons below force the pixel's alpha to the same
    // value, so only red, green and blue decide.
    const QRgb grey = qRgb(192, 192, 192), black = qRgb(0, 0, 0), green = qRgb(0, 255, 0);
    for (int field = 0; field < 5; ++field) {
        // The middle of each 50 pixel field: 25, 75, 125, 175 and 225. This keeps the samples off
        // the borders between fields.
        const int x = field * 50 + 25;
        for (int y : {0, 1, 2, 14, 15, 16})
            EXPECT_EQ(bar.pixel(x, y) | 0xff000000u, grey) << field << " " << y;
        // Rows 3 to 12 carry the colours, black and green in turn beginning with black, between
        // grey margins above and below.
        for (int y = 3; y <= 12; ++y)
            EXPECT_EQ(bar.pixel(x, y) | 0xff000000u, field % 2 == 0 ? black : green) << field << " " << y;
    }
    // The length of one field: 250 / 5.
    EXPECT_FLOAT_EQ(w.Teilstrecke, 50);
}

TEST_F(ScaleWindow, TurningKeepsTheCornerAndTheLength)
{
    forms::Map& map = open({header()});
    forms::frmMass& w = *::frmMass;
    map.surface().setCurrentX(200);
    map.surface().setCurrentY(300);
    w.MassLinie(0);
    const int length = w.Mass_Laenge;
    w.optVertikal->click();
    // What stays is the anchor (200, 300), not the corner of the box: the shift of 3 moves from y
    // to x. The box now reaches from x 197 to 214, so marks going 10 beyond each side run from 187
    // to 224.
    EXPECT_EQ(map.pic->geometry(), QRect(197, 300, 17, length));
    EXPECT_EQ(w.Image1->property("picture").toInt(), 108);
    // Vertical end marks: across the ends, 10 beyond each side.
    EXPECT_EQ(QLineF(map.Line2->X1, map.Line2->Y1, map.Line2->X2, map.Line2->Y2),
              QLineF(187, 300 + length, 224, 300 + length));
    w.optHorizontal->click();
    EXPECT_EQ(map.pic->geometry(), QRect(200, 297, length, 17));
    EXPECT_EQ(w.Image1->property("picture").toInt(), 107);
}

TEST_F(ScaleWindow, ScrollAndNegativeModesAndOtherRowsChangeNothing)
{
    forms::Map& map = open({header(), text(QStringLiteral("Text1"), QStringLiteral("eins"), 10, 10)});
    forms::frmMass& w = *::frmMass;
    map.surface().setCurrentX(200);
    map.surface().setCurrentY(300);
    w.MassLinie(0);
    // Laying the ruler set "Cg". With Tag emptied, a mode that wrongly counts as a change can be
    // seen.
    w.Tag.clear();
    const QRect box = map.pic->geometry();
    const QLineF line1(map.Line1->X1, map.Line1->Y1, map.Line1->X2, map.Line1->Y2);
    selectEntry(map, QStringLiteral("Text1"));
    // Puts the record position on the text row. That is why mode 1, which would lay a stored bar,
    // has nothing to lay here.
    doc::rsMapData.setBookmark(map.Lesezeichen);
    for (int mode : {2, 3, -1, 1}) {
        w.MassLinie(mode);
        EXPECT_EQ(map.pic->geometry(), box) << mode;
        EXPECT_EQ(QLineF(map.Line1->X1, map.Line1->Y1, map.Line1->X2, map.Line1->Y2), line1) << mode;
        EXPECT_TRUE(w.Tag.isEmpty()) << mode;
    }
}

TEST_F(ScaleWindow, AStoredRulerAtAnotherZoom)
{
    forms::Map& map = open({header(), scaleRow(100, 200, 150, 1)});
    ::frmMass.unload();
    // Changed while the window is closed, so that opening it lays the stored bar at the new zoom.
    map.Bzf = 2;
    ::frmMass->show();
    // At 2 the stored place and length are halved: (100, 200) becomes (50, 100) and 150 becomes
    // 75. The thickness of 17 and the shift of 3 are not scaled, which gives x 47.
    EXPECT_EQ(map.pic->geometry(), QRect(47, 100, 17, 75));
    // The box gives map pixels and not the 75 on the screen, so the shown length does not depend
    // on the zoom.
    EXPECT_EQ(::frmMass->txtMass1->text(), QStringLiteral(" 150"));
    ::frmMass->Tag.clear();
    map.Bzf = 1;
}

TEST_F(ScaleWindow, LengthsShownAndTyped)
{
    forms::Map& map = open({header()});
    forms::frmMass& w = ruler(map, 250);
    // Shown: millimetres at the screen's resolution, or map pixels.
    w.cmbKarte->setCurrentIndex(1);
    // 250 pixels at 96 per inch are 250 * 25.4 / 96 = 66.15 mm, shown with one decimal.
    EXPECT_EQ(w.txtMass1->text(), QStringLiteral("66,1"));
    map.Bzf = 2;
    w.cmbKarte->setCurrentIndex(0);
    // The bar is still 250 long on the screen, but at 2 each of its pixels stands for two map
    // pixels.
    EXPECT_EQ(w.txtMass1->text(), QStringLiteral(" 500"));
    map.Bzf = 1;

    // Typed millimetres are printed millimetres, as the caption counts
    // them: the map's printed width over its pixels (the map-size window's
    // 800 px on 67,7 mm, or the screen's resolution), whatever resolution
    // the image file names.
    struct Case {
        float widthMM;
        int width;
    };
    // 800 pixels on 67.7 mm are 11.811 per millimetre, so 100 mm make 1181. On 211.67 mm they are
    // 3.78 per millimetre, which makes 378.
    for (const Case& c : {Case{float(800 * 1000.0 / 11811), 1181}, Case{float(800 * 25.4 / 96), 378}}) {
        doc::dMapWidthMM = c.widthMM;
        // The unit is chosen before typing, because the number is read in the selected unit when
        // the box loses focus. Each round ends on pixels, which the typed lengths after the loop
        // rely on.
        w.cmbKarte->setCurrentIndex(1);
        w.txtMass1->setText(QStringLiteral("100"));
        w.txtMass1_LostFocus();
        EXPECT_EQ(map.pic->width(), c.width) << c.widthMM;
        w.cmbKarte->setCurrentIndex(0);
        EXPECT_EQ(w.txtMass1->text(), vb::Str(c.width));
    }
    // Typed pixels are map pixels; the length the layout keeps stays.
    const int kept = w.Mass_Laenge;
    map.Bzf = 2;
    w.txtMass1->setText(QStringLiteral("300"));
    w.txtMass1_LostFocus();
    // 300 map pixels at 2 cover 150 on the screen.
    EXPECT_EQ(map.pic->width(), 150);
    EXPECT_EQ(w.Mass_Laenge, kept);
    // A vertical ruler takes it as its height.
    map.Bzf = 1;
    w.optVertikal->click();
    w.txtMass1->setText(QStringLiteral("120"));
    w.txtMass1_LostFocus();
    EXPECT_EQ(map.pic->height(), 120);
    EXPECT_EQ(map.pic->width(), 17);
    // A length that is no size leaves the ruler.
    w.txtMass1->setText(QStringLiteral("-4"));
    w.txtMass1_LostFocus();
    // The negative entry is passed over silently: the height of 120 stays and no message appears.
    EXPECT_EQ(map.pic->height(), 120);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(ScaleWindow, TheRulerStaysWhenTheMapWindowIsActivated)
{
    forms::Map& map = open({header()});
    forms::frmMass& w = *::frmMass;
    map.surface().setCurrentX(200);
    map.surface().setCurrentY(300);
    w.MassLinie(0);
    const QRect box = map.pic->geometry();
    // Called directly to stand for the user clicking into the map. Activation must neither hide
    // the ruler nor move it, since it is placed on the map while the scale window is open.
    map.Form_Activate();
    EXPECT_FALSE(map.pic->isHidden());
    EXPECT_EQ(map.pic->geometry(), box);
}

TEST_F(ScaleWindow, HelpOpensTheScalePage)
{
    open({header()});
    ::frmMass->btnHelp_Click();
    const auto helps = testenv::host().shown(ui::TestUiHost::Kind::Help);
    ASSERT_EQ(helps.size(), 1);
    // The page name may be recorded in either part of the help request, so both are searched
    // together and printed if the check fails.
    EXPECT_TRUE((helps[0].text + helps[0].detail).contains(QStringLiteral("Scale.htm")))
        << (helps[0].text + QStringLiteral(" | ") + helps[0].detail).toStdString();
}
