// Activating an entry: the in-place control for each kind, the shared
// variables and menus, the foot-point marker, the question for a faulty row,
// and the fill window's samples.
#include "analysis/MeasureWindows.h"
#include "entries/Activation.h"
#include "entries/EntryAttributes.h"
#include "entries/FillPattern.h"
#include "entries/FontCode.h"
#include "entries/LineAreaWindows.h"
#include "entries/Palette.h"
#include "exchange/PaintPrograms.h"
#include "mapview/RedrawFixture.h"
#include "mapview/ControlDrag.h"
#include "mapview/PictureEntry.h"
#include "mapview/RedrawState.h"
#include "mapview/ShapeCode.h"
#include "platform/runtime/StringTable.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace redrawfixture;

namespace {

// Makes the row of the bookmark current and activates it. The map window
// is the active window first, as after a click on the map: activating the
// window rebuilds the view, which hides the in-place box.
void activate(const QString& bookmark)
{
    frmMDI->mdiArea->setActiveSubWindow(mapfixture::frameOf(*Map));
    QCoreApplication::processEvents();
    doc::rsMapData.setBookmark(bookmark);
    entries::Activate_Rect();
}

// A font code the map was not opened with (a redraw would ask about a
// missing face).
void setSchrift(const QString& bookmark, const QString& schrift)
{
    frmMDI->mdiArea->setActiveSubWindow(mapfixture::frameOf(*Map));
    QCoreApplication::processEvents();
    doc::rsMapData.setBookmark(bookmark);
    doc::rsMapData.Edit();
    doc::rsMapData.Fields("Schrift").setValue(schrift);
    doc::rsMapData.Update();
}

Row figure(int typ)
{
    return {QStringLiteral("Figur1"), QStringLiteral("Teich"), QStringLiteral("F 1"), 10, 0, 15, 0,
            100, 100, 60, 40, typ};
}

}  // namespace

TEST(Activation, KindOfATyp)
{
    const struct {
        int typ, kind;
    } cases[] = {{1, 1}, {201, 1}, {-101, 1}, {115, 15}, {215, 15}, {500, 0}, {40, 40}, {-40, 40}, {224, 24}};
    for (const auto& c : cases)
        EXPECT_EQ(entries::activationKind(c.typ), c.kind) << c.typ;
}

TEST(Activation, HeaderRowOnlyRedraws)
{
    forms::Map& map = openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("eins"), 10, 10)});
    map.Lesezeichen = QStringLiteral("2");
    mapview::Delete_Regions();
    activate(QStringLiteral("1"));
    EXPECT_EQ(map.RcNr, 1);  // redrawn
    EXPECT_EQ(map.Lesezeichen, QStringLiteral("2"));
    EXPECT_TRUE(map.Text2->isHidden());
    EXPECT_EQ(map.Text2->Tag, QStringLiteral("Old"));
}

TEST(Activation, MarkedTextIsShownInTheBoxAtItsPlace)
{
    forms::Map& map = openMap({header(), text(QStringLiteral("Text1"), QStringLiteral(" Amsel "), 100, 60, 201)});
    activate(QStringLiteral("2"));
    EXPECT_EQ(map.Lesezeichen, QStringLiteral("2"));
    EXPECT_EQ(map.Text2->pos(), QPoint(96, 56));
    EXPECT_FALSE(map.Text2->isHidden());
    EXPECT_EQ(map.Text2->toPlainText(), QStringLiteral("Amsel"));
    EXPECT_EQ(map.Text2->Tag, QStringLiteral("Old"));
    EXPECT_EQ(map.Tag, QStringLiteral("Text2"));
    EXPECT_EQ(frmMDI->Toolbar1->Tag, QStringLiteral("Text"));
    EXPECT_TRUE(frmMDI->mnuRfLine->Enabled());
    EXPECT_TRUE(map.imgRfLine->isHidden());  // no foot point
}

TEST(Activation, BoxFontFollowsTheZoom)
{
    forms::Map& map = openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("Amsel"), 100, 60, 0, -12)});
    for (const auto& c : {std::pair{0.5f, 24.0}, std::pair{2.0f, 12.0}, std::pair{1.0f, 12.0}}) {
        map.Bzf = c.first;
        activate(QStringLiteral("2"));
        EXPECT_EQ(map.Text2->font().pointSizeF(), c.second) << c.first;
        EXPECT_EQ(entries::nSchriftGroesse, 12);
    }
}

TEST(Activation, MissingFaceIsReportedAndKeptInStrSchrift)
{
    openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("Amsel"), 100, 60)});
    setSchrift(QStringLiteral("2"), QStringLiteral("Keine Solche Schrift-B"));
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbOK);
    activate(QStringLiteral("2"));
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_EQ(testenv::host().lastMessage()->text,
              QStringLiteral("Keine Solche Schrift\r") + vb::LoadResString(459));
    EXPECT_EQ(testenv::host().lastMessage()->title, vb::LoadResString(110));
    EXPECT_EQ(testenv::host().lastMessage()->style, ui::vbOKOnly + ui::vbInformation);
    EXPECT_EQ(entries::strSchrift, QStringLiteral("Keine Solche Schrift"));
}

TEST(Activation, KindsThatRunOnlyTheCommonSteps)
{
    forms::Map& map = openMap({header(), text(QStringLiteral("X"), QStringLiteral("a"), 10, 10, 15),
                               text(QStringLiteral("X"), QStringLiteral("b"), 10, 10, 115),
                               text(QStringLiteral("X"), QStringLiteral("c"), 10, 10, 215)});
    frmMDI->Toolbar1->Tag = QStringLiteral("Norm");
    for (const char* bookmark : {"2", "3", "4"}) {
        activate(QString::fromUtf8(bookmark));
        EXPECT_EQ(map.Lesezeichen, QString::fromUtf8(bookmark));
        EXPECT_TRUE(map.Text2->isHidden());
        EXPECT_EQ(frmMDI->Toolbar1->Tag, QStringLiteral("Norm"));
    }
}

TEST(Activation, FigureFramesAndAFaultyFigure)
{
    forms::Map& map = openMap({header(), figure(24), figure(30), text(QStringLiteral("Text1"), QStringLiteral("a"), 10, 10)});
    activate(QStringLiteral("2"));
    EXPECT_EQ(mapview::shapeCode(*map.Shape), 4);  // rounded rectangle
    EXPECT_EQ(map.Shape->geometry(), QRect(100, 100, 60, 40));
    EXPECT_FALSE(map.lblShape->isHidden());
    EXPECT_EQ(map.lblShape->Tag, QStringLiteral("Old"));
    EXPECT_FALSE(frmMDI->mnuRfLine->Enabled());

    // Kind 30 has no frame form: the question, then the deletion's own.
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbYes).answerMessage(ui::vbYes);
    activate(QStringLiteral("3"));
    ASSERT_EQ(testenv::host().messages().size(), 2);
    EXPECT_EQ(testenv::host().shown()[0].title, QStringLiteral("Fehlerhafter Karteneintrag: Activate_Rect"));
    EXPECT_EQ(testenv::host().shown()[0].style, ui::vbYesNo + ui::vbInformation);
    EXPECT_TRUE(testenv::host().shown()[0].text.endsWith(QStringLiteral("\rSoll dieser Eintrag gelöscht werden?")));
    EXPECT_EQ(testenv::host().shown()[1].title, vb::LoadResString(205));
    EXPECT_EQ(idsInFile(entryDbPath()),
              (QStringList{QStringLiteral("!Unbekannt"), QStringLiteral("Figur1"), QStringLiteral("Text1")}));
    EXPECT_EQ(rowsInFile(entryDbPath(), "\"Typ\"")[1], QStringLiteral("24"));
}

TEST(Activation, AssignmentMenusFollowTheId)
{
    openMap({header(), text(QStringLiteral("Text1>Linie2"), QStringLiteral("a"), 10, 10),
             text(QStringLiteral("Text2"), QStringLiteral("b"), 10, 10),
             text(QStringLiteral("Maßstab"), QStringLiteral("c"), 10, 10, 11)});
    activate(QStringLiteral("2"));
    EXPECT_TRUE(frmMDI->mnuAdd->Enabled());
    EXPECT_TRUE(frmMDI->mnuAdNo->Enabled());
    EXPECT_FALSE(frmMDI->mnuAdFlche->Enabled());
    EXPECT_FALSE(frmMDI->mnuAdLine->Enabled());
    activate(QStringLiteral("3"));
    EXPECT_FALSE(frmMDI->mnuAdNo->Enabled());
    EXPECT_TRUE(frmMDI->mnuAdFlche->Enabled());
    EXPECT_TRUE(frmMDI->mnuAdLine->Enabled());
    // The scale bar only shows the scale window.
    activate(QStringLiteral("4"));
    EXPECT_FALSE(frmMDI->mnuAdd->Enabled());
    EXPECT_TRUE(frmMass.loaded());
    EXPECT_TRUE(frmMDI->frmMassShow());
}

TEST(Activation, FootPointMarker)
{
    Row row = text(QStringLiteral("Text1"), QStringLiteral("Amsel"), 200, 60);
    row[9] = 100;
    row[10] = 50;
    forms::Map& map = openMap({header(), row});
    activate(QStringLiteral("2"));
    EXPECT_FALSE(map.imgRfLine->isHidden());
    EXPECT_EQ(map.imgRfLine->pos(), QPoint(92, 42));
    const QStringList stored = rowsInFile(entryDbPath())[1].split(u'|');
    EXPECT_EQ(stored[9], QStringLiteral("100"));
    EXPECT_EQ(stored[10], QStringLiteral("50"));
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Clean"));  // the foot is where it was: nothing written
}

TEST(Activation, PictureOfTheExamplesFolder)
{
    const QString dir = testenv::tempDir();
    QDir(dir).mkpath(QStringLiteral("Beispiele"));
    QImage picture(40, 30, QImage::Format_RGB888);
    picture.fill(qRgb(0, 128, 255));
    ASSERT_TRUE(picture.save(dir + QStringLiteral("/Beispiele/Teich.bmp")));
    nextMapFolder = dir;
    const Row row{QStringLiteral("Bild1"), QStringLiteral("Beispiele/Teich.bmp"), QStringLiteral("-"), 0, 0, 15, 0,
                  50, 70, 0, 0, 5};
    forms::Map& map = openMap({header(), row, text(QStringLiteral("Text1"), QStringLiteral("a"), 10, 10)});
    activate(QStringLiteral("3"));
    ASSERT_FALSE(map.Text2->isHidden());
    testenv::host().reset();
    map.Bzf = 0.5f;
    activate(QStringLiteral("2"));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
    EXPECT_TRUE(map.Text2->isHidden());
    EXPECT_FALSE(map.imgBild->isHidden());
    EXPECT_EQ(map.imgBild->geometry(), QRect(100, 140, 80, 60));
    EXPECT_EQ(map.Lesezeichen, QStringLiteral("2"));
}

// A picture entry at a high zoom: the control shows each part of the
// enlarged picture where it belongs, painting only what is asked for.
TEST(Activation, APictureAtAHighZoomShowsEachPartWhereItBelongs)
{
    const QString dir = testenv::tempDir();
    QImage picture(40, 30, QImage::Format_RGB888);
    picture.fill(qRgb(0, 128, 255));
    for (int y = 15; y < 30; ++y)
        for (int x = 20; x < 40; ++x)
            picture.setPixelColor(x, y, QColor(200, 30, 10));
    ASSERT_TRUE(picture.save(dir + QStringLiteral("/Teich.bmp")));
    nextMapFolder = dir;
    const Row row{QStringLiteral("Bild1"), QStringLiteral("Teich.bmp"), QStringLiteral("-"), 0, 0, 15, 0,
                  50, 70, 0, 0, 5};
    forms::Map& map = openMap({header(), row});
    for (const float bzf : {0.0625f, 0.5f, 2.0f}) {
        SCOPED_TRACE(bzf);
        map.Bzf = bzf;
        activate(QStringLiteral("2"));
        ASSERT_FALSE(map.imgBild->isHidden());
        const QSize size = map.imgBild->size();
        ASSERT_EQ(size, QSize(qRound(40 / bzf), qRound(30 / bzf)));
        // A small part of each quarter, as a repaint of that part asks for it.
        const auto colourAt = [&](double fx, double fy) {
            const QPoint at(int(size.width() * fx), int(size.height() * fy));
            return map.imgBild->grab(QRect(at, QSize(2, 2))).toImage().pixelColor(0, 0);
        };
        EXPECT_EQ(colourAt(0.2, 0.2), QColor(0, 128, 255));
        EXPECT_EQ(colourAt(0.8, 0.8), QColor(200, 30, 10));
        EXPECT_EQ(colourAt(0.8, 0.2), QColor(0, 128, 255));
    }
}

TEST(Activation, RedrawFontQuestionActivatesTheText)
{
    forms::Map& map = openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("Amsel"), 100, 60)});
    setSchrift(QStringLiteral("2"), QStringLiteral("Keine Solche Schrift"));
    testenv::host().reset();
    // Yes to the redraw's question; the activation then says the face is missing.
    testenv::host().answerMessage(ui::vbYes).answerMessage(ui::vbOK);
    mapview::Redraw_Map();
    EXPECT_EQ(map.Lesezeichen, QStringLiteral("2"));
    EXPECT_FALSE(map.Text2->isHidden());
    EXPECT_EQ(map.Text2->toPlainText(), QStringLiteral("Amsel"));
    EXPECT_EQ(testenv::host().messages().size(), 2);
}

TEST(FillSamples, ClosedWindowChangesNothing)
{
    openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("a"), 10, 10)});
    doc::rsMapData.setBookmark(QStringLiteral("2"));
    entries::nHG = 3;
    entries::nFarbeHG = 7;
    entries::Set_FillMuster();
    EXPECT_EQ(doc::rsMapData.Bookmark(), QStringLiteral("2"));
    EXPECT_EQ(entries::nHG, 3);
    EXPECT_FALSE(frmFill.loaded());
}

TEST(FillSamples, OtherRowsOutlineAndTheActiveRowAfterwards)
{
    Row active = figure(20);
    active[6] = 104;  // outline colour 4
    Row other = figure(21);
    other[6] = 109;  // outline colour 9
    forms::Map& map = openMap({header(), active, other});
    // The window opens for the active figure.
    map.Lesezeichen = QStringLiteral("2");
    doc::rsMapData.setBookmark(QStringLiteral("2"));
    frmFill->show();
    ASSERT_TRUE(frmMDI->Fillfrm());
    map.Lesezeichen = QStringLiteral("2");
    doc::rsMapData.setBookmark(QStringLiteral("3"));
    entries::nFarbeHG = 14;
    entries::nFarbeVG = 1;
    entries::Set_FillMuster();
    for (ui::ColourSwatch* sample : frmFill->Shape) {
        EXPECT_EQ(sample->BackColor(), entries::arrPalette(14));
        EXPECT_EQ(sample->BorderColor(), entries::arrPalette(9));
        EXPECT_EQ(sample->FillColor(), entries::arrPalette(1));
    }
    EXPECT_EQ(entries::nHG, 14);
    EXPECT_EQ(entries::nRA, 4);  // decoded again from the active entry
    EXPECT_EQ(doc::rsMapData.Bookmark(), QStringLiteral("2"));
    EXPECT_EQ(entries::nFarbeRA, 4);  // the active entry's outline decoded again
    frmFill.unload();
    EXPECT_FALSE(frmMDI->Fillfrm());
}

TEST(Activation, FromAnotherWindowTheBoxStays)
{
    forms::Map& map = openMap({header(), text(QStringLiteral("Text1"), QStringLiteral("Amsel"), 100, 60)});
    frmMDI->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(Tbl->parentWidget()));
    QCoreApplication::processEvents();
    doc::rsMapData.setBookmark(QStringLiteral("2"));
    entries::Activate_Rect();
    EXPECT_FALSE(map.Text2->isHidden());
    EXPECT_EQ(map.Text2->toPlainText(), QStringLiteral("Amsel"));
    EXPECT_EQ(frmMDI->mdiArea->activeSubWindow(), mapfixture::frameOf(map));
}

// Every kind whose activation can fail, answered "Nein" to the question
// whether to delete it, on the user's road: the healthy picture active
// first, then the faulty entry (clicked where the map draws it, else chosen
// in the table), then a click on a healthy text 400 px away, a drag of that
// text and a double click on the healthy picture. The entry under the
// pointer acts each time, the faulty row stays as it was, and nothing the
// failed activation left (box, picture control, frame, handles, the walk's
// end flag of a line or area) stands over the map or keeps entries undrawn.
TEST(Activation, NoToAFailedActivationOfEveryKindLeavesThePressesToTheEntryUnderThePointer)
{
    struct RandomEnds {
        ~RandomEnds() { testenv::host().answerAtRandom({}); }
    } randomEnds;
    const auto row = [&](const char* id, const char* eintrag, const char* schrift, int vg, QVariant x, int y, int xl,
                         int yl, int typ) {
        return Row{QString::fromUtf8(id), QString::fromUtf8(eintrag), QString::fromUtf8(schrift), 10, vg, 15, 0,
                   x, y, xl, yl, typ};
    };
    const QString lineSql = pointTableSql(QStringLiteral("Linie1"), {QPoint(20, 60), QPoint(160, 60)});
    const QString areaSql = pointTableSql(QStringLiteral("Flaeche1"),
                                          {QPoint(20, 20), QPoint(160, 20), QPoint(160, 140), QPoint(20, 140)});
    const struct {
        const char* kind;
        Row faulty;
        QPoint at;  // where the map draws it; none: chosen in the table
        QStringList sql;
    } cases[] = {
        {"text, palette index 44", row("Text1", "Fehler", "Arial", 44, 60, 60, 0, 0, 0), {65, 65}, {}},
        {"symbol, palette index 44", row("Text1", "J", "Wingdings", 44, 60, 60, 0, 0, 0), {65, 65}, {}},
        {"line, palette index 44", row("Linie1", "Bach", "Arial", 44, 20, 60, 3, 1, 4), {}, {lineSql}},
        {"area, palette index 44", row("Flaeche1", "Wiese", "Arial", 44, 20, 20, 1, 1, 40), {90, 90}, {areaSql}},
        {"picture that cannot be read", row("Bild1", "Fehlt.bmp", "-", 0, 60, 60, 0, 0, 5), {65, 65}, {}},
        {"figure of type 30", row("Figur1", "Teich", "F 1", 0, 40, 40, 60, 40, 30), {}, {}},
        {"text without a place", row("Text1", "Fehler", "Arial", 0, QVariant(), 60, 0, 0, 0), {}, {}},
        {"picture without a place", row("Bild1", "Teich.bmp", "-", 0, QVariant(), 60, 0, 0, 5), {}, {}},
        {"figure without a place", row("Figur1", "Teich", "F 1", 0, QVariant(), 40, 60, 40, 20), {}, {}},
        {"scale bar without a place", row("Massstab", "100 m", "Arial", 0, QVariant(), 60, 200, 0, 11), {}, {}},
        {"grid square without a place", row("\x1fPlan1", "A1", "0 - m", 0, QVariant(), 40, 60, 60, 16), {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Apart from the row before: no press of this row makes a double click with its last.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        const QString dir = testenv::tempDir();
        QImage teich(100, 80, QImage::Format_RGB888);
        teich.fill(qRgb(0, 128, 255));
        ASSERT_TRUE(teich.save(dir + QStringLiteral("/Teich.bmp")));
        nextMapFolder = dir;
        nextMapSql = c.sql;
        testenv::host().reset();
        // "Nein" to every question (the second choice of each box).
        testenv::host().answerAtRandom({[](int n) { return std::min(1, n - 1); }, dir, {}, {}, false});
        forms::Map& map = openMap({header(), c.faulty, text(QStringLiteral("Text2"), QStringLiteral("Amsel"), 460, 60),
                                   row("Bild2", "Teich.bmp", "-", 0, 450, 300, 0, 0, 5)});
        // As the map's opening sets them: a drop is kept inside the map.
        doc::nMapWidth = 800;
        doc::nMapHeight = 600;
        const QStringList before = rowsInFile(entryDbPath());
        const auto onMain = [&](QPoint p) { return map.mapTo(frmMDI.get(), p); };
        // A press beside the active entry's control closes it: the user
        // clicks again where nothing came up.
        const auto click = [&](QPoint p, const QString& entry) {
            for (int i = 0; i < 2 && map.Lesezeichen != entry; ++i) {
                QTest::mouseMove(frmMDI->windowHandle(), onMain(p) + QPoint(40, 40));
                QTest::mouseMove(frmMDI->windowHandle(), onMain(p));
                QTest::mouseClick(frmMDI->windowHandle(), Qt::LeftButton, {}, onMain(p));
                QCoreApplication::processEvents();
            }
        };
        frmMDI->mdiArea->setActiveSubWindow(mapfixture::frameOf(map));
        QCoreApplication::processEvents();
        click({500, 340}, QStringLiteral("4"));
        ASSERT_EQ(map.Lesezeichen, QStringLiteral("4"));
        ASSERT_EQ(map.imgBild->geometry(), QRect(450, 300, 100, 80));

        // The opening's redraw may have asked about the faulty row already.
        bool askedBefore = false;
        for (const auto& shown : testenv::host().shown())
            askedBefore = askedBefore || (shown.kind == ui::TestUiHost::Kind::Message && shown.answer == ui::vbNo);
        testenv::host().reset();
        if (c.at.isNull()) {
            Tbl->DBGrid1_SelChange(1);
            QCoreApplication::processEvents();
        } else {
            click(c.at, QStringLiteral("2"));
        }
        EXPECT_EQ(map.Lesezeichen, QStringLiteral("2"));
        // The activation asks, unless the redraw asked about the same row
        // before and was answered "Nein": a kept row is asked about once.
        bool asked = askedBefore;
        for (const auto& shown : testenv::host().shown())
            asked = asked || (shown.kind == ui::TestUiHost::Kind::Message && shown.answer == ui::vbNo);
        EXPECT_TRUE(asked);
        // No control stands over the healthy entries; a picture that cannot
        // be read covers its placeholder alone.
        for (QWidget* control : std::initializer_list<QWidget*>{map.Text2, map.imgBild, map.lblShape, map.Shape,
                                                                map.imgRfLine, map.lblHandle[0], map.lblHandle[4]})
            for (const QRect& healthy : {QRect(456, 56, 60, 24), QRect(450, 300, 100, 80)}) {
                EXPECT_FALSE(control->isVisible() && control->geometry().intersects(healthy))
                    << control->objectName().toStdString() << " " << control->x() << "," << control->y();
            }
        if (QString::fromUtf8(c.kind) == QStringLiteral("picture that cannot be read")) {
            EXPECT_EQ(map.imgBild->geometry(),
                      QRect(60, 60, mapview::kPicturePlaceholder, mapview::kPicturePlaceholder));
        }

        // A click on the text 400 px away activates the text.
        click({465, 65}, QStringLiteral("3"));
        EXPECT_EQ(map.Lesezeichen, QStringLiteral("3"));
        EXPECT_TRUE(map.Text2->isVisible());
        EXPECT_EQ(map.Text2->toPlainText(), QStringLiteral("Amsel"));

        // A drag that starts on the text moves the text by the drag's travel.
        const QPoint from(map.Text2->pos() + QPoint(5, 5));
        QTest::mousePress(frmMDI->windowHandle(), Qt::LeftButton, {}, onMain(from));
        EXPECT_TRUE(map.drag().active());
        QTest::mouseMove(frmMDI->windowHandle(), onMain(from + QPoint(100, 80)));
        QTest::mouseRelease(frmMDI->windowHandle(), Qt::LeftButton, {}, onMain(from + QPoint(100, 80)));
        QCoreApplication::processEvents();
        const QStringList dragged = rowsInFile(entryDbPath());
        ASSERT_EQ(dragged.size(), 4);
        EXPECT_EQ(dragged[1], before[1]);
        EXPECT_EQ(dragged[2], QStringLiteral("Text2|Amsel|Arial|10|0|15|0|560|140|0|0|0"));
        EXPECT_EQ(dragged[3], before[3]);

        // A double click on the healthy picture opens it in the paint program.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        click({500, 340}, QStringLiteral("4"));
        EXPECT_EQ(map.Lesezeichen, QStringLiteral("4"));
        QTest::mouseDClick(frmMDI->windowHandle(), Qt::LeftButton, {}, onMain({500, 340}));
        QCoreApplication::processEvents();
        EXPECT_TRUE(::frmMalprgOpen.loaded());
        if (::frmMalprgOpen.loaded()) {
            EXPECT_EQ(::frmMalprgOpen->windowTitle(), QStringLiteral("Bildeintrag bearbeiten: Teich.bmp"));
            ::frmMalprgOpen.unload();
        }
        const QStringList after = rowsInFile(entryDbPath());
        ASSERT_EQ(after.size(), 4);
        EXPECT_EQ(after[1], before[1]);  // the faulty row as it was
        EXPECT_EQ(after[3], before[3]);  // the picture not moved by the double click
        if (::frmMass.loaded())
            ::frmMass.unload();
    }
}
