// The reference-line window: the kind shown and stored, the transparent pen
// and the end-mark size in RA, deleting the foot point, the kind picture,
// and entries that carry no reference line.
#include "entries/Activation.h"
#include "entries/EntryAttributes.h"
#include "entries/ReferenceLineWindow.h"
#include "mapview/RedrawFixture.h"
#include "platform/runtime/StringTable.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <gtest/gtest.h>

using namespace redrawfixture;

namespace {

// Makes a row the active entry: current in the recordset and kept by the
// map window, so a redraw returns to it.
void makeCurrent(const QString& bookmark)
{
    Map->Lesezeichen = bookmark;
    doc::rsMapData.setBookmark(bookmark);
}

Row entry(const QString& id, int typ, int groesse = 10, int ra = 0, int xline = 150, int yline = 150)
{
    return {id, id + QStringLiteral(" text"), QStringLiteral("Arial"), groesse, 0, 15, ra, 100, 100, xline, yline, typ};
}

QString fieldOf(int row, const char* name)
{
    return rowsInFile(entryDbPath(), (QByteArray("\"") + name + "\"").constData()).at(row - 1);
}

forms::frmRfline& openOn(int row)
{
    makeCurrent(QString::number(row));
    forms::frmRfline& w = *::frmRfline;
    w.show();
    return w;
}

}  // namespace

TEST(ReferenceLineWindow, LoadingShowsTheKindAndWritesNothingThenTheUsersChoiceStores)
{
    QImage picture(40, 30, QImage::Format_RGB888);
    picture.fill(Qt::blue);
    const QString dir = testenv::tempDir();
    picture.save(dir + QStringLiteral("/Teich.bmp"));
    nextMapFolder = dir;
    Row bild = entry(QStringLiteral("Bild1"), 5, 0);
    bild[1] = QStringLiteral("Teich.bmp");
    openMap({header(), entry(QStringLiteral("Text1"), 0), entry(QStringLiteral("Text2"), 101), bild,
             entry(QStringLiteral("Text3"), 2)});
    const QStringList before = rowsInFile(entryDbPath());
    forms::frmRfline& w = openOn(2);
    EXPECT_TRUE(frmMDI->RfLinefrm());
    EXPECT_TRUE(w.optLine->isChecked());
    EXPECT_EQ(w.optLine->text(), QStringLiteral("Linie einfach"));
    EXPECT_EQ(rowsInFile(entryDbPath()), before);

    w.optPfeil->click();
    EXPECT_EQ(fieldOf(2, "Typ"), QStringLiteral("2"));
    EXPECT_EQ(w.Label1->text(), QStringLiteral("Pfeilbreite"));
    w.optLine->click();
    EXPECT_EQ(fieldOf(2, "Typ"), QStringLiteral("1"));
    EXPECT_EQ(w.Label1->text(), QStringLiteral("Bezugskreisgröße"));

    // A marked text loses its mark with the kind.
    makeCurrent(QStringLiteral("3"));
    w.optPfeil->click();
    EXPECT_EQ(fieldOf(3, "Typ"), QStringLiteral("2"));

    // A picture keeps its kind in Größe, never in Typ.
    makeCurrent(QStringLiteral("4"));
    w.optRect->click();
    EXPECT_EQ(fieldOf(4, "Größe"), QStringLiteral("3"));
    EXPECT_EQ(fieldOf(4, "Typ"), QStringLiteral("5"));
    EXPECT_TRUE(testenv::host().messages().isEmpty());

    // Reopened on an arrow text: "Pfeil" shown, the slider captioned for it.
    ::frmRfline.unload();
    EXPECT_FALSE(frmMDI->RfLinefrm());
    forms::frmRfline& again = openOn(5);
    EXPECT_TRUE(again.optPfeil->isChecked());
    EXPECT_EQ(again.Label1->text(), QStringLiteral("Pfeilbreite"));
}

TEST(ReferenceLineWindow, TransparentAndSizeDigitsOfRA)
{
    openMap({header(), entry(QStringLiteral("Text1"), 1, 10, -215), entry(QStringLiteral("Text2"), 1, 10, 0)});
    forms::frmRfline& w = openOn(2);
    EXPECT_FALSE(w.chktransparent->isChecked());
    w.chktransparent->click();
    EXPECT_EQ(fieldOf(2, "RA"), QStringLiteral("-10215"));
    w.chktransparent->click();
    EXPECT_EQ(fieldOf(2, "RA"), QStringLiteral("-215"));

    makeCurrent(QStringLiteral("3"));
    // The keyboard before a press on the slider stores nothing.
    w.Slider1->setValue(6);
    EXPECT_EQ(fieldOf(3, "RA"), QStringLiteral("0"));
    w.Slider1_MouseDown();
    w.Slider1->setValue(4);
    EXPECT_EQ(fieldOf(3, "RA"), QStringLiteral("3000"));
    EXPECT_EQ(Map->RfRadius, 3);

    // Reopening shows the position last set.
    ::frmRfline.unload();
    forms::frmRfline& again = openOn(3);
    EXPECT_EQ(again.Slider1->value(), 4);
    EXPECT_EQ(fieldOf(3, "RA"), QStringLiteral("3000"));
}

TEST(ReferenceLineWindow, DeleteAnsweredNoKeepsTheFootPointAndClearsTheOptions)
{
    openMap({header(), entry(QStringLiteral("Text1"), 1)});
    forms::frmRfline& w = openOn(2);
    testenv::host().answerMessage(ui::vbNo);
    w.cmdDel_Click();
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Fußpunkt"));
    EXPECT_EQ(fieldOf(2, "Xline"), QStringLiteral("150"));
    EXPECT_EQ(fieldOf(2, "Yline"), QStringLiteral("150"));
    EXPECT_FALSE(w.optLine->isChecked() || w.optPfeil->isChecked() || w.optRect->isChecked());
    EXPECT_EQ(fieldOf(2, "Typ"), QStringLiteral("1"));
}

TEST(ReferenceLineWindow, ThirdsOfTheKindPicture)
{
    openMap({header(), entry(QStringLiteral("Text1"), 1)});
    forms::frmRfline& w = openOn(2);
    const int h = w.Image1->height();
    const struct {
        double y;
        QRadioButton* forms::frmRfline::*option;
        const char* typ;
    } cases[] = {{h / 2.0, &forms::frmRfline::optRect, "3"},
                 {h - 2.0, &forms::frmRfline::optPfeil, "2"},
                 {3.0, &forms::frmRfline::optLine, "1"}};
    for (const auto& c : cases) {
        w.Image1_MouseDown(1, 0, 10, c.y);
        EXPECT_TRUE((w.*c.option)->isChecked()) << c.y;
        EXPECT_EQ(fieldOf(2, "Typ"), QString::fromLatin1(c.typ)) << c.y;
    }
}

// Choosing a kind stores it only into texts and pictures; other entries keep
// their kind and point table, and activating an entry while the window is
// open shows its kind without storing anything.
TEST(ReferenceLineWindow, OtherEntriesAreRefusedAndActivationStoresNothing)
{
    openMap({header(), entry(QStringLiteral("Flaeche1"), 40, 10, 100, 2, 1), entry(QStringLiteral("Plan1"), 16),
             entry(QStringLiteral("Np"), 12), entry(QStringLiteral("Achse>Figur1"), 7, 10, 0, 0, 0),
             entry(QStringLiteral("Text9"), 0, 10, 0, 0, 0), entry(QStringLiteral("Text1"), 2)});
    forms::frmRfline& w = openOn(7);
    const QStringList before = rowsInFile(entryDbPath());
    for (int row : {2, 3, 4}) {
        makeCurrent(QString::number(row));
        testenv::host().answerMessage(ui::vbOK);
        w.optLine->click();
        const auto* shown = testenv::host().lastMessage();
        ASSERT_NE(shown, nullptr) << row;
        EXPECT_EQ(shown->title, QStringLiteral("Kein Fußpunkt"));
        EXPECT_TRUE(shown->text.endsWith(QStringLiteral("\n") + vb::LoadResString(700))) << row;
        EXPECT_EQ(shown->style, ui::vbOKOnly + ui::vbInformation);
    }
    EXPECT_EQ(rowsInFile(entryDbPath()), before);

    // Activating a Typ 7 and a Typ 0 row selects "Linie einfach" and stores nothing.
    const int messages = testenv::host().messages().size();
    for (int row : {5, 6}) {
        frmMDI->mdiArea->setActiveSubWindow(mapfixture::frameOf(*Map));
        QCoreApplication::processEvents();
        makeCurrent(QString::number(row));
        entries::Activate_Rect();
        EXPECT_TRUE(w.optLine->isChecked()) << row;
    }
    EXPECT_EQ(fieldOf(5, "Typ"), QStringLiteral("7"));
    EXPECT_EQ(fieldOf(6, "Typ"), QStringLiteral("0"));
    EXPECT_EQ(fieldOf(6, "Xline"), QStringLiteral("0"));
    EXPECT_EQ(testenv::host().messages().size(), messages);
}

TEST(ReferenceLineWindow, AKindForATextWithoutFootPointSetsItAtTheMark)
{
    forms::Map& map = openMap({header(), entry(QStringLiteral("Text1"), 0, 10, 0, 0, 0)});
    forms::frmRfline& w = openOn(2);
    map.imgRfLine->move(200, 150);
    map.imgRfLine->show();
    w.optPfeil->click();
    EXPECT_EQ(fieldOf(2, "Typ"), QStringLiteral("2"));
    EXPECT_EQ(fieldOf(2, "Xline"), QStringLiteral("200"));
    EXPECT_EQ(fieldOf(2, "Yline"), QStringLiteral("150"));
}

// The window acts on the active entry, whatever row another command left
// current: the header row is refused and keeps its fields, and a text that
// is active gets the kind while the current row stays as it was.
TEST(ReferenceLineWindow, TheKindGoesToTheActiveEntryNeverToTheHeaderRow)
{
    struct Case {
        int active;
        int current;
        bool stored;
    };
    forms::Map& map = openMap({header(), entry(QStringLiteral("Text1"), 0, 10, 0, 0, 0),
                               entry(QStringLiteral("Text2"), 1, 10, 0, 0, 0)});
    forms::frmRfline& w = openOn(2);
    for (const Case c : {Case{1, 2, false}, Case{2, 3, true}, Case{3, 1, true}}) {
        SCOPED_TRACE(testing::Message() << "active " << c.active << ", current " << c.current);
        w.optLine->setChecked(true);
        map.imgRfLine->move(200, 150);
        map.imgRfLine->show();
        const QStringList before = rowsInFile(entryDbPath());
        map.Lesezeichen = QString::number(c.active);
        doc::rsMapData.setBookmark(QString::number(c.current));
        testenv::host().reset();
        if (!c.stored)
            testenv::host().answerMessage(ui::vbOK);
        w.optPfeil->click();
        const QStringList after = rowsInFile(entryDbPath());
        for (int row = 1; row <= 3; ++row) {
            if (c.stored && row == c.active) {
                EXPECT_EQ(fieldOf(row, "Typ"), QStringLiteral("2"));
                EXPECT_EQ(fieldOf(row, "Xline"), QStringLiteral("200"));
            } else {
                EXPECT_EQ(after.at(row - 1), before.at(row - 1)) << row;
            }
        }
        if (!c.stored) {
            ASSERT_NE(testenv::host().lastMessage(), nullptr);
            EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Kein Fußpunkt"));
        }
    }
}
