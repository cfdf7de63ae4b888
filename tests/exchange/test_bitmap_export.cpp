// The bitmap export: the size dialog, the notice window, the three modes and
// the entries in the picture, probed by their pixels in the saved file.
#include "coordinates/GridLines.h"
#include "coordinates/GridState.h"
#include "document/EntryDbFixture.h"
#include "document/MapOpening.h"
#include "document/MapWindowFixture.h"
#include "entries/Palette.h"
#include "exchange/BitmapExport.h"
#include "exchange/ExportEntries.h"
#include "exchange/ExportValues.h"
#include "exchange/dlgBMP.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "table/Tbl.h"
#include "exchange/frmBMP.h"
#include "mapview/Map.h"
#include "platform/gdi/BmpFile.h"
#include "platform/gdi/Image.h"
#include "platform/gdi/Surface.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/FormGeometry.h"
#include "printing/LineEndShapes.h"
#include "printing/PageValues.h"
#include "printing/frmBMP_Info.h"
#include "support/Shots.h"
#include "support/TestEnv.h"
#include "support/WindowEnds.h"

#include <QApplication>
#include <QFile>
#include <QImageReader>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTimer>

#include <functional>
#include <unistd.h>

namespace {

using fixture::Row;
const QRgb kGreen = qRgb(60, 140, 60);

// A palette colour as the picture's pixel.
QRgb pal(int index)
{
    const gdi::VbColor c = entries::arrPalette(index);
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

Row row(const QString& id, const QString& eintrag, const QString& schrift, int groesse, int vg, int hg, int ra, int x,
        int y, int xline, int yline, int typ)
{
    return {id, eintrag, schrift, groesse, vg, hg, ra, x, y, xline, yline, typ};
}

class BitmapExportTest : public fixture::MapWindowTest {
protected:
    void SetUp() override { MapWindowTest::SetUp(); }
    void TearDown() override
    {
        exchange::nExportScreenWidth = 0;
        gdi::setImageMemoryCeiling(0);
        driver.reset();
        if (::dlgBMP.loaded())
            ::dlgBMP.unload();
        MapWindowTest::TearDown();
    }

    // Opens the map with these entries after the header row; point tables
    // as (name, vertices).
    void open(const QVector<Row>& rows, const QVector<std::pair<QString, QVector<QPoint>>>& tables = {},
              QSize mapSize = QSize(1000, 750), int openingQuestions = 0)
    {
        // The map window's own questions when it first draws the map.
        for (int i = 0; i < openingQuestions; ++i)
            testenv::host().answerMessage(ui::vbNo);
        Row head = fixture::header(mdb, 1, 1000, -1);
        head[7] = mapSize.width();
        head[8] = mapSize.height();
        QVector<Row> all{head};
        all += rows;
        fixture::makeEntryDb(mdb, all);
        for (const auto& [name, points] : tables) {
            fixture::exec(mdb, QStringLiteral("CREATE TABLE \"%1\" (\"xf\" SMALLINT, \"yf\" SMALLINT)").arg(name));
            for (const QPoint& p : points)
                fixture::exec(mdb,
                              QStringLiteral("INSERT INTO \"%1\" VALUES (%2, %3)").arg(name).arg(p.x()).arg(p.y()));
        }
        ASSERT_EQ(doc::Open_Karte(map), doc::OpenResult::Opened);
        testenv::host().reset();
        doc::dSchriftFaktor = 1;
    }

    // The preview page at the screen width given: XStrtch = 1000 / width.
    QImage previewPage(int screenWidth = 1000)
    {
        exchange::nExportScreenWidth = screenWidth;
        int mode = 2;
        exchange::Export_Bitmap(mode);
        EXPECT_EQ(mode, 2);
        return QImage(vb::ProgramFolder() + QStringLiteral("/Temp.bmp"));
    }

    // The user's export at the dialog's proposal, into out; the mode it
    // leaves.
    int userExport(const QString& out)
    {
        testenv::host().answerFile(out);
        driveUserExport({});
        int mode = 1;
        exchange::Export_Bitmap(mode);
        return mode;
    }

    // The user's export into out: at the map's own size when width is null,
    // else stretched or proportional to the millimetres typed (a null
    // height leaves the height box alone).
    QImage sizedExport(const QString& out, bool stretch, const char* width, const char* height)
    {
        testenv::host().answerFile(out);
        driveUserExport([=](forms::dlgBMP& d) {
            if (!width)
                return;
            (stretch ? d.optStretch : d.optProp)->click();
            d.txtBildbr_Click();
            d.txtBildbr->setText(QString::fromLatin1(width));
            if (height) {
                d.txtBildho_Click();
                d.txtBildho->setText(QString::fromLatin1(height));
            }
        });
        int mode = 1;
        exchange::Export_Bitmap(mode);
        driver.reset();
        return QImage(out);
    }

    // Answers the size dialog once it shows (configure, then press the
    // button) and confirms the notice window; the file dialog answers path.
    void driveUserExport(const std::function<void(forms::dlgBMP&)>& configure, const QString& button = "Speichern")
    {
        driver = std::make_unique<QTimer>();
        driver->setInterval(1);
        QObject::connect(driver.get(), &QTimer::timeout, [this, configure, button] {
            if (::dlgBMP.loaded() && ::dlgBMP->isVisible()) {
                forms::dlgBMP& d = *::dlgBMP;
                if (configure)
                    configure(d);
                if (button == QLatin1String("Speichern"))
                    d.btnOK->click();
                else if (button == QLatin1String("Abbrechen"))
                    d.btnBreak->click();
                else
                    d.close();
                return;
            }
            if (::frmBMP_Info.loaded() && ::frmBMP_Info->isVisible() && !::frmBMP_Info->Ok) {
                if (waitForFullBar && ::frmBMP_Info->progressWidth() < ::frmBMP_Info->frameWidth())
                    return;
                noticeSeen = true;
                ::frmBMP_Info->btnOK->click();
            }
        });
        driver->start();
    }

    std::unique_ptr<QTimer> driver;
    bool noticeSeen = false;
    // Confirms the notice only once its bar is full.
    bool waitForFullBar = false;
};

// ---------------------------------------------------------------- size dialog

class SizeDialogTest : public BitmapExportTest {
protected:
    void SetUp() override
    {
        BitmapExportTest::SetUp();
        // 2100 × 2970 pixels at 254 pixels per inch: A4, 210 × 297 mm.
        QImage image(2100, 2970, QImage::Format_RGB888);
        image.fill(kGreen);
        gdi::saveBmp(image, map, 10000, 10000);
        open({}, {}, QSize(2100, 2970));
        dialog = ::dlgBMP.get();
        dialog->Form_Load();
    }
    forms::dlgBMP* dialog = nullptr;
};

TEST_F(SizeDialogTest, OpensWithTheMapsSizeInMillimetres)
{
    // 2100 × 2970 pixels at the screen's resolution, whole millimetres.
    const auto mm = [](int px, double twips) {
        return vb::Str(static_cast<long long>(std::floor(px * twips / 1440.0 * 25.4 + 1e-9)));
    };
    EXPECT_EQ(dialog->txtBildbr->text(), mm(2100, vb::TwipsPerPixelX()));
    EXPECT_EQ(dialog->txtBildho->text(), mm(2970, vb::TwipsPerPixelY()));
    EXPECT_FALSE(dialog->txtBildbr->isEnabled());
    EXPECT_FALSE(dialog->txtBildho->isEnabled());
    EXPECT_TRUE(dialog->optOrig->isChecked());
    exchange::nBildModus = 1;
    dialog->btnOK_Click();
    EXPECT_EQ(exchange::nBildModus, 1);
    EXPECT_EQ(exchange::nBildBreite, 2100);
    EXPECT_EQ(exchange::nBildHoehe, 2970);
    EXPECT_EQ(exchange::XStrtch, 1.0f);
    EXPECT_EQ(exchange::YStrtch, 1.0f);
}

// The size shown and the size typed are at one resolution, whatever the
// file records: the shown millimetres typed back, proportional or
// stretched, give the original's pixels (less the whole millimetre cut).
TEST_F(BitmapExportTest, TheShownSizeTypedBackGivesTheOriginalsPixels)
{
    const struct {
        int pixelsPerMetre;
        bool proportional;
    } cases[] = {{11811, true}, {11811, false}, {10000, true}, {3780, false}, {0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pixelsPerMetre);
        SCOPED_TRACE(c.proportional);
        // The program never writes the open map's picture: the map before
        // is closed first.
        if (::Map.loaded()) {
            if (::Tbl.loaded())
                ::Tbl->Tag = QStringLiteral("Clean");
            ::Map.unload();
        }
        QImage image(1600, 1200, QImage::Format_RGB888);
        image.fill(kGreen);
        gdi::saveBmp(image, map, c.pixelsPerMetre, c.pixelsPerMetre);
        open({}, {}, QSize(1600, 1200));
        forms::dlgBMP& d = *::dlgBMP;
        d.Form_Load();
        const QString width = d.txtBildbr->text();
        const QString height = d.txtBildho->text();
        (c.proportional ? d.optProp : d.optStretch)->click();
        d.txtBildbr_Click();
        d.txtBildbr->setText(width.trimmed());
        if (!c.proportional) {
            d.txtBildho_Click();
            d.txtBildho->setText(height.trimmed());
        }
        d.btnOK_Click();
        EXPECT_EQ(exchange::nBildModus, 2);
        // One millimetre is at most 4 screen pixels.
        EXPECT_LE(exchange::nBildBreite, 1600);
        EXPECT_GE(exchange::nBildBreite, 1596);
        EXPECT_LE(exchange::nBildHoehe, 1200);
        EXPECT_GE(exchange::nBildHoehe, 1196);
        ::dlgBMP.unload();
    }
}

TEST_F(SizeDialogTest, ProportionalWidthGivesTheHeightAndNothingComesBack)
{
    dialog->optProp->click();
    dialog->txtBildbr_Click();
    dialog->txtBildbr->setText(QStringLiteral("105"));
    // 105 / (2100 / 2970) = 148.5, halves to even.
    EXPECT_EQ(dialog->txtBildho->text(), QStringLiteral(" 148"));
    EXPECT_EQ(dialog->txtBildbr->text(), QStringLiteral("105"));
}

TEST_F(SizeDialogTest, SpinBarsStepByOneWithinTheirLimits)
{
    dialog->optProp->click();
    dialog->txtBildbr_Click();
    dialog->txtBildbr->setText(QStringLiteral("10"));
    dialog->VScroll1->setValue(0);  // the upper arrow
    EXPECT_EQ(dialog->txtBildbr->text(), QStringLiteral(" 11"));
    EXPECT_EQ(dialog->VScroll1->value(), 1);
    dialog->VScroll1->setValue(2);  // the lower arrow, twice
    dialog->VScroll1->setValue(2);
    EXPECT_EQ(dialog->txtBildbr->text(), QStringLiteral(" 10"));
    dialog->txtBildbr->setText(QStringLiteral("20000"));
    dialog->VScroll1->setValue(0);
    EXPECT_EQ(dialog->txtBildbr->text(), QStringLiteral(" 20000"));
}

TEST_F(SizeDialogTest, TypedSizesTakeCommaAndPointAndGiveTheStretch)
{
    struct Case {
        const char* width;
        const char* height;
        int pixelsW, pixelsH;
    } cases[] = {{"100", "50", 378, 189}, {"12,5", "12.5", 47, 47}};
    for (const Case& c : cases) {
        dialog->Form_Load();
        dialog->optStretch->click();
        dialog->Tag.clear();
        dialog->txtBildbr->setText(QString::fromUtf8(c.width));
        dialog->txtBildho->setText(QString::fromUtf8(c.height));
        dialog->btnOK_Click();
        EXPECT_EQ(exchange::nBildModus, 2) << c.width;
        EXPECT_EQ(exchange::nBildBreite, c.pixelsW) << c.width;
        EXPECT_EQ(exchange::nBildHoehe, c.pixelsH) << c.width;
        EXPECT_FLOAT_EQ(exchange::XStrtch, float(2100.0 / c.pixelsW)) << c.width;
        EXPECT_FLOAT_EQ(exchange::YStrtch, float(2970.0 / c.pixelsH)) << c.width;
    }
}

TEST_F(SizeDialogTest, FoldingTheNoticeSetsTheDialogsHeight)
{
    auto twips = [](int px) { return int(std::lround(vb::pixelsToTwipsY(px))); };
    dialog->btnHinweis_Click();
    EXPECT_EQ(dialog->hinweisTag, QStringLiteral("off"));
    EXPECT_TRUE(dialog->lblHinweis->text().isEmpty());
    EXPECT_EQ(dialog->btnHinweis->y(), dialog->lblHinweis->y());
    EXPECT_NEAR(ui::formHeight(dialog), twips(dialog->btnHinweis->y()) + twips(dialog->btnHinweis->height()) + 500,
                15);
    dialog->btnHinweis_Click();
    EXPECT_EQ(dialog->hinweisTag, QStringLiteral("on"));
    EXPECT_EQ(dialog->lblHinweis->text(), vb::LoadResString(378));
    EXPECT_EQ(dialog->btnHinweis->y(), dialog->lblHinweis->y() + dialog->lblHinweis->height());
    EXPECT_NEAR(ui::formHeight(dialog),
                twips(dialog->lblHinweis->y()) + twips(dialog->lblHinweis->height()) +
                    twips(dialog->btnHinweis->height()) + 500,
                15);
}

// The dialog over the example map (docs/bitmap-export-dialog.png): the
// original size in millimetres, the sizes locked until a mode asks for them.
TEST_F(BitmapExportTest, TheSizeDialogOfTheExampleMapOffersItsOriginalSize)
{
    QFile::remove(map);
    ASSERT_TRUE(QFile::copy(QStringLiteral(VK_BIN_DIR "/Beispiele/Karte.bmp"), map));
    QFile::setPermissions(map, QFile::ReadOwner | QFile::WriteOwner);
    open({}, {}, QSize(1600, 1200));
    forms::dlgBMP& d = *::dlgBMP;
    d.Form_Load();
    d.show();
    QApplication::processEvents();
    EXPECT_TRUE(d.optOrig->isChecked());
    EXPECT_FALSE(d.txtBildbr->isEnabled());
    EXPECT_FALSE(d.txtBildho->isEnabled());
    // The map's 4 : 3 in whole millimetres.
    const int width = d.txtBildbr->text().trimmed().toInt();
    const int height = d.txtBildho->text().trimmed().toInt();
    EXPECT_GT(width, 0);
    EXPECT_NEAR(width * 3, height * 4, 4);
    EXPECT_EQ(d.lblHinweis->text(), vb::LoadResString(378));
    EXPECT_TRUE(shots::save(d, "bitmap-export-dialog"));
}

// ---------------------------------------------------------------- notice window

TEST_F(BitmapExportTest, NoticeWindowOkFollowsLoadingAndClosing)
{
    forms::frmBMP_Info& info = *::frmBMP_Info;
    EXPECT_FALSE(info.Ok);
    EXPECT_TRUE(::frmMDI->frmBMP_InfoShow());
    info.show();
    info.close();
    EXPECT_TRUE(info.Ok);  // closing by the frame counts as confirmed
    EXPECT_FALSE(::frmMDI->frmBMP_InfoShow());
    QApplication::processEvents();
}

// ---------------------------------------------------------------- mode 1

TEST_F(BitmapExportTest, ProposedNames)
{
    struct Case {
        const char* map;
        const char* proposal;
    } cases[] = {{"/k/Wald.BMP", "/k/Wald&Einträge"},
                 {"/k/Wald.bmp", "/k/Wald&Einträge"},
                 {"/k/Wald.gif", "/k/Wald.gif&Einträge"},
                 {".bmp", ".bmp&Einträge"}};
    for (const Case& c : cases)
        EXPECT_EQ(exchange::proposedPictureName(QString::fromUtf8(c.map)), QString::fromUtf8(c.proposal));
}

TEST_F(BitmapExportTest, CancelledDialogDoesNothing)
{
    open({fixture::text(QStringLiteral("Text1"), QStringLiteral("Hallo"), 100, 100)});
    const float bzf = ::Map->Bzf;
    driveUserExport({}, QStringLiteral("Abbrechen"));
    int mode = 1;
    exchange::Export_Bitmap(mode);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(exchange::nBildModus, 0);
    EXPECT_FALSE(noticeSeen);
    EXPECT_FALSE(::frmBMP_Info.loaded());
    EXPECT_EQ(::Map->Bzf, bzf);
    EXPECT_TRUE(testenv::host().shown().isEmpty());
}

TEST_F(BitmapExportTest, HiddenRowsOnlyGiveTheMapImageItself)
{
    open({row("Text1", "Versteckt", "Arial", 12, 0, 15, -1, 100, 100, 0, 0, -1)});
    const QString out = dir + QStringLiteral("/Bild.bmp");
    EXPECT_EQ(userExport(out), 1);
    EXPECT_TRUE(noticeSeen);
    QImageReader reader(out);
    const QImage picture = reader.read();
    ASSERT_FALSE(picture.isNull()) << reader.errorString().toStdString();
    const QImage original(map);
    EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB32), original.convertToFormat(QImage::Format_RGB32));
    const gdi::BmpHeader header = gdi::readBmpHeader(out);
    EXPECT_EQ(header.xPelsPerMeter.value_or(0), 11811);  // the map's own 300 dpi
    // Where ImageMagick is installed, it reads the file as a 24-bit bitmap.
    const QString identify = QStandardPaths::findExecutable(QStringLiteral("identify"));
    if (!identify.isEmpty()) {
        QProcess p;
        p.start(identify, {QStringLiteral("-format"), QStringLiteral("%w %h %z %m"), out});
        ASSERT_TRUE(p.waitForFinished(20000));
        EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).startsWith(QStringLiteral("1000 750 8 BMP")));
    }
    EXPECT_FALSE(::frmBMP_Info.loaded());
    EXPECT_EQ(::frmBMP->pic->surface().pixelSize(), QSize(1, 1));  // the picture given back
}

TEST_F(BitmapExportTest, TheMapsOwnPathInOtherCaseIsAskedAbout)
{
    open({});
    const QString out = dir + QStringLiteral("/Bild.bmp");
    testenv::host().answerFile(map.toLower()).answerMessage(ui::vbYes).answerFile(out);
    driveUserExport({});
    int mode = 1;
    exchange::Export_Bitmap(mode);
    const ui::TestUiHost::Shown shownAsked = testenv::host().shown(ui::TestUiHost::Kind::Message).at(0);
    const auto* asked = &shownAsked;
    EXPECT_EQ(asked->title, QStringLiteral("ungültiger Dateiname"));
    // Said in words: the file is the open map's and is not replaced; the
    // question is whether to choose another name.
    EXPECT_EQ(asked->text, map.toLower()
                               + QStringLiteral("\rDiese Datei gehört zur geöffneten Karte und wird nicht überschrieben.\r"
                                                "Bitte wählen Sie einen anderen Dateinamen.\r\r"
                                                "Möchten Sie einen anderen Dateinamen wählen?"));
    EXPECT_TRUE(QFile::exists(out));
    EXPECT_EQ(testenv::host().shown(ui::TestUiHost::Kind::File).size(), 2);
}

// The map's own picture is refused before anything offers to replace it;
// another existing file is replaced only after the question in words.
TEST_F(BitmapExportTest, TheMapsPictureIsRefusedAndAnotherFileReplacedOnlyWhenAsked)
{
    open({});
    QFile picture(map);
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    const QByteArray before = picture.readAll();
    picture.close();
    const QString out = dir + QStringLiteral("/Alt.bmp");
    {
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("alt");
    }
    const QString replace = out + QStringLiteral("\rDiese Datei existiert bereits.\rSoll sie überschrieben werden?");
    // The picture, Yes (another name); the old file, No (the dialog again);
    // the old file, Yes.
    testenv::host().answerFile(map).answerMessage(ui::vbYes).answerFile(out).answerMessage(ui::vbNo).answerFile(out).answerMessage(ui::vbYes);
    driveUserExport({});
    int mode = 1;
    exchange::Export_Bitmap(mode);
    const QStringList shown = testenv::host().messages();
    ASSERT_GE(shown.size(), 3) << shown.join(u'|').toStdString();
    EXPECT_EQ(shown[0], vb::writeRefusal(map) + QStringLiteral("\r\rMöchten Sie einen anderen Dateinamen wählen?"));
    EXPECT_TRUE(shown[0].contains(QStringLiteral("das Bild der geöffneten Karte"))) << shown[0].toStdString();
    EXPECT_EQ(shown[1], replace);
    EXPECT_EQ(shown[2], replace);
    EXPECT_EQ(testenv::host().shown(ui::TestUiHost::Kind::File).size(), 3);
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    EXPECT_EQ(picture.readAll(), before);
    picture.close();
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().startsWith("BM"));
}

TEST_F(BitmapExportTest, LinksToTheMapPictureAreAskedAboutAndNeverWrittenOver)
{
    open({});
    const QString sym = dir + QStringLiteral("/Verweis.bmp");
    const QString hard = dir + QStringLiteral("/Hart.bmp");
    ASSERT_TRUE(QFile::link(map, sym));
    ASSERT_EQ(::link(QFile::encodeName(map).constData(), QFile::encodeName(hard).constData()), 0);
    QFile picture(map);
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    const QByteArray before = picture.readAll();
    picture.close();
    for (const QString& link : {sym, hard}) {
        SCOPED_TRACE(link.toStdString());
        // Yes to the question shows the dialog again; its cancel ends the export.
        testenv::host().reset();
        testenv::host().answerFile(link).answerMessage(ui::vbYes).cancelFile();
        driveUserExport({});
        int mode = 1;
        exchange::Export_Bitmap(mode);
        ASSERT_FALSE(testenv::host().messages().isEmpty());
        EXPECT_EQ(testenv::host().shown(ui::TestUiHost::Kind::Message).at(0).title, QStringLiteral("ungültiger Dateiname"));
        EXPECT_EQ(testenv::host().shown(ui::TestUiHost::Kind::File).size(), 2);
        ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
        EXPECT_EQ(picture.readAll(), before);
        picture.close();
    }
}

TEST_F(BitmapExportTest, OutOfMemoryInTheUsersExportIsSaid)
{
    open({});
    gdi::setImageMemoryCeiling(1000);
    testenv::host().answerMessage(ui::vbOK);
    driveUserExport({});
    int mode = 1;
    exchange::Export_Bitmap(mode);
    EXPECT_EQ(mode, -1);
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_TRUE(testenv::host().messages()[0].startsWith(vb::LoadResString(380)));
    EXPECT_TRUE(testenv::host().shown(ui::TestUiHost::Kind::File).isEmpty());
}

// ---------------------------------------------------------------- modes 2 and 3

TEST_F(BitmapExportTest, PreviewPageAtTheScreensWidth)
{
    QImage image(4000, 3000, QImage::Format_RGB888);
    image.fill(kGreen);
    gdi::saveBmp(image, map, 3780, 3780);
    open({}, {}, QSize(4000, 3000));
    const QImage page = previewPage(1280);
    EXPECT_EQ(page.size(), QSize(1285, 965));
    EXPECT_EQ(exchange::nBildBreite, 1280);
    EXPECT_EQ(exchange::nBildHoehe, 960);
    EXPECT_FLOAT_EQ(exchange::XStrtch, 3.125f);
    EXPECT_DOUBLE_EQ(printing::dPrintZoom, 3.125);
    EXPECT_EQ(page.pixel(1279, 959), kGreen);
    EXPECT_EQ(page.pixel(1282, 500), qRgb(255, 255, 255));  // the white strip
    EXPECT_EQ(page.pixel(500, 962), qRgb(255, 255, 255));
}

TEST_F(BitmapExportTest, OutOfMemoryOnThePreviewPageIsSilent)
{
    open({});
    gdi::setImageMemoryCeiling(1000);
    exchange::nExportScreenWidth = 1000;
    int mode = 2;
    exchange::Export_Bitmap(mode);
    EXPECT_EQ(mode, -1);
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(BitmapExportTest, PrintedPageAndAUserExportAfterIt)
{
    open({fixture::text(QStringLiteral("Text1"), QStringLiteral("W"), 500, 400)});
    exchange::PagePicture page;
    page.width = 250;
    page.height = 200;
    page.mapX = 400;
    page.mapY = 300;
    page.mapWidth = 500;
    page.mapHeight = 400;
    page.zoom = 2;
    page.dotsPerMetre = 23622;
    QImage inMemory;
    EXPECT_EQ(exchange::Export_PageBitmap(page, inMemory), 3);
    const QString druck = vb::ProgramFolder() + QStringLiteral("/Druck.bmp");
    const QImage printed(druck);
    EXPECT_EQ(printed.size(), QSize(250, 200));
    // The picture handed back is the one saved.
    EXPECT_EQ(inMemory.convertToFormat(QImage::Format_RGB32), printed.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(gdi::readBmpHeader(druck).xPelsPerMeter.value_or(0), 23622);
    // The text's white box at ((500 - 400) / 2, (400 - 300) / 2).
    EXPECT_EQ(printed.pixel(51, 51), qRgb(255, 255, 255));
    EXPECT_EQ(printed.pixel(48, 48), kGreen);

    // The next export draws at origin 0, 0 again.
    const QImage preview = previewPage(1000);
    EXPECT_EQ(preview.pixel(501, 401), qRgb(255, 255, 255));
    EXPECT_EQ(preview.pixel(101, 101), kGreen);
}

// A printed page's picture at a printer's resolution puts squares further
// right beyond 16 bits of pixels; they are not drawn as a box from the
// picture's origin (an edge down the sheet's middle or its left edge).
TEST_F(BitmapExportTest, APagePictureShowsNoEdgeOfASquareFarBeyondIt)
{
    const QString plan = QStringLiteral("Plan") + QChar(31);
    QVector<Row> rows{{plan, QStringLiteral("100 m"), QStringLiteral("Arial"), 12, 0, 15, 0, 0, 1, 1000, 750, 17}};
    for (int c = 0; c < 5; ++c)
        rows << Row{plan, QString(QChar('A' + c)) + QStringLiteral("-1"), QStringLiteral("0 - m"), 100, 0, 15, 0,
                    c * 100, 0, 100, 100, 16};
    open(rows);
    // Inside square A-1, 100 picture pixels per map pixel: D-1 begins at
    // picture pixel 25000 and ends past 32767.
    exchange::PagePicture page;
    page.width = 200;
    page.height = 200;
    page.mapX = 50;
    page.mapY = 50;
    page.mapWidth = 2;
    page.mapHeight = 2;
    page.zoom = 0.01;
    page.dotsPerMetre = 47244;
    QImage picture;
    ASSERT_EQ(exchange::Export_PageBitmap(page, picture), 3);
    int drawn = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            drawn += (picture.pixel(x, y) | 0xff000000u) != kGreen;
    EXPECT_EQ(drawn, 0);
}

TEST_F(BitmapExportTest, FontFactorIsKeptInRange)
{
    open({});
    struct Case {
        float in, out;
    } cases[] = {{0.1f, 1}, {5, 3}, {0.2f, 0.2f}, {3, 3}};
    for (const Case& c : cases) {
        doc::dSchriftFaktor = c.in;
        previewPage();
        EXPECT_FLOAT_EQ(doc::dSchriftFaktor, c.out) << c.in;
    }
}

// ---------------------------------------------------------------- entries

TEST_F(BitmapExportTest, TextsWithAndWithoutFrames)
{
    // Unframed (RA -1): a white box; framed (RA 12 = red frame) without a
    // reference point: box and frame; framed with one: neither.
    open({row("T1", "Hallo", "Arial", 20, 0, 15, -1, 100, 100, 0, 0, 1),
          row("T2", "Hallo", "Arial", 20, 0, 15, 12, 100, 300, 0, 0, 1),
          row("T3", "Hallo", "Arial", 20, 0, 15, 12, 100, 500, 300, 700, 1)});
    const QImage page = previewPage();
    EXPECT_EQ(page.pixel(101, 101), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(100, 300), pal(12));
    EXPECT_EQ(page.pixel(101, 301), qRgb(255, 255, 255));
}

TEST_F(BitmapExportTest, FontSizeFollowsStretchAndFactor)
{
    open({row("T1", "MMMMMMMMMM", "Arial", 20, 0, 15, -1, 0, 0, 0, 0, 1)});
    // At stretch 2 a size 20 text measures as a size 10 text at stretch 1.
    const QImage half = previewPage(500);
    int widthHalf = 0;
    while (widthHalf < half.width() && half.pixel(widthHalf, 1) == qRgb(255, 255, 255))
        ++widthHalf;
    gdi::Surface probe(QSize(10, 10));
    probe.setFontName(QStringLiteral("Arial"));
    probe.setFontSize(10);
    EXPECT_NEAR(widthHalf, probe.TextWidth(QStringLiteral("MMMMMMMMMM")) + 4, 2);
}

TEST_F(BitmapExportTest, ScaleBarSegmentsAndLabel)
{
    open({row("Massstab", "m", "Arial", 1000, 0, 0, -1, 100, 100, 600, 110, 11)});
    const QImage page = previewPage();
    const QRgb black = qRgb(0, 0, 0), yellow = qRgb(255, 255, 0);
    struct Probe {
        int x;
        QRgb colour;
    } probes[] = {{150, black}, {250, yellow}, {350, black}, {450, yellow}, {550, black}};
    for (const Probe& p : probes)
        EXPECT_EQ(page.pixel(p.x, 105), p.colour) << p.x;
    // The label " 1000 m" starts 10 pixels below the bar's second point.
    bool label = false;
    for (int y = 120; y < 150 && !label; ++y)
        for (int x = 300; x < 400 && !label; ++x)
            label = page.pixel(x, y) != kGreen;
    EXPECT_TRUE(label);
}

TEST_F(BitmapExportTest, FiguresAndGridSquares)
{
    // Typ 120 is drawn like 20 (filled red, F 1 with HG 12); a figure
    // without "F" is not drawn; an unfilled framed ellipse.
    open({row("Figur1", "Rechteck", "F 1", 0, 0, 12, -1, 100, 100, 50, 50, 120),
          row("Figur2", "Rechteck", "", 0, 0, 12, 0, 300, 100, 50, 50, 20),
          row("Figur3", "Ellipse", "F 0", 0, 0, 12, 9, 500, 100, 100, 50, 22)},
         {{QStringLiteral("Figur1"), {QPoint(-16000, -1)}},
          {QStringLiteral("Figur2"), {QPoint(-16000, -1)}},
          {QStringLiteral("Figur3"), {QPoint(-16000, -1)}}});
    const QImage page = previewPage();
    EXPECT_EQ(page.pixel(125, 125), pal(12));
    EXPECT_EQ(page.pixel(325, 125), kGreen);
    EXPECT_EQ(page.pixel(550, 125), kGreen);  // unfilled inside
    bool framed = false;  // the frame at the ellipse's left end
    for (int x = 497; x <= 503; ++x)
        framed = framed || page.pixel(x, 125) == pal(9);
    EXPECT_TRUE(framed);
}

TEST_F(BitmapExportTest, LinesAndAreas)
{
    const QVector<QPoint> square{{100, 100}, {300, 100}, {300, 300}, {100, 300}};
    open({row("Flaeche1", "Fl", "Arial", 0, 0, 12, 0, 100, 100, 1, 0, 40),
          row("Flaeche2", "Fl", "Arial", 0, 0, 12, 0, 400, 100, 1, 1, 4),
          row("Linie3", "Li", "Arial", 0, 9, 15, -1, 0, 500, 6, 1, 4)},
         {{QStringLiteral("Flaeche1"), square},
          {QStringLiteral("Flaeche2"), {{400, 100}, {600, 100}, {600, 300}, {400, 300}}},
          {QStringLiteral("Linie3"), {{50, 600}, {900, 600}}}});
    const QImage page = previewPage(500);  // both stretch factors 2
    EXPECT_EQ(page.pixel(100, 100), kGreen);  // pattern 0: nothing at all
    EXPECT_EQ(page.pixel(250, 100), pal(12));  // pattern 1: HG
    // Xline 6 at factors 2: 3 pixels wide, centred on y 300.
    EXPECT_EQ(page.pixel(200, 300), pal(9));
    EXPECT_EQ(page.pixel(200, 299), pal(9));
    EXPECT_EQ(page.pixel(200, 301), pal(9));
    EXPECT_EQ(page.pixel(200, 303), kGreen);
}

TEST_F(BitmapExportTest, NoExportWritesTheTable)
{
    // A line without width, an area with a hatch: the table and the map
    // window's view are as before.
    open({row("Linie1", "Li", "Arial", 0, 9, 15, -1, 0, 0, 0, -3, 4),
          row("Flaeche2", "Fl", "Arial", 0, 0, 12, 0, 0, 0, 1, 2, 4)},
         {{QStringLiteral("Linie1"), {{10, 10}, {500, 10}}},
          {QStringLiteral("Flaeche2"), {{100, 100}, {600, 100}, {600, 500}, {100, 500}}}});
    ::Map->SX = 7;
    ::Map->SY = 9;
    const QStringList before = fixture::dump(mdb);
    previewPage();
    const QString out = dir + QStringLiteral("/Bild.bmp");
    testenv::host().answerFile(out);
    driveUserExport({});
    int mode = 1;
    exchange::Export_Bitmap(mode);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(fixture::dump(mdb), before);
    EXPECT_EQ(::Map->SX, 7);
    EXPECT_EQ(::Map->SY, 9);
    // The hatch was drawn: some pixel inside in VG (black).
    const QImage picture(out);
    bool hatched = false;
    for (int y = 150; y < 450 && !hatched; ++y)
        hatched = picture.pixel(300, y) == qRgb(0, 0, 0) || picture.pixel(301, y) == qRgb(0, 0, 0);
    EXPECT_TRUE(hatched);
}

TEST_F(BitmapExportTest, MissingLineTableIsAskedAboutAfterTheWalk)
{
    QVector<Row> rows{row("Linie9", "Weg", "Arial", 0, 0, 15, -1, 0, 0, 1, 1, 4)};
    for (int i = 0; i < 50; ++i)
        rows << row(QStringLiteral("T%1").arg(i), "X", "Arial", 10, 0, 15, -1, 10 + i * 18, 300, 0, 0, 1);
    open(rows, {}, QSize(1000, 750), 1);
    int drawnWhenAsked = 0;
    testenv::host().answerMessage(ui::vbNo, [&] {
        const QImage& shown = ::frmBMP->pic->surface().Image();
        for (int i = 0; i < 50; ++i)
            drawnWhenAsked += shown.pixel(11 + i * 18, 301) == qRgb(255, 255, 255) ? 1 : 0;
    });
    previewPage();
    EXPECT_EQ(drawnWhenAsked, 50);
    ASSERT_EQ(testenv::host().messages().size(), 1);
    EXPECT_TRUE(testenv::host().messages()[0].contains(QStringLiteral("Soll dieses Polygon gelöscht werden?")));
}

TEST_F(BitmapExportTest, UnreadablePicturesBecomePlaceholdersNamedOnce)
{
    open({row("Bild1", "fehlt1.bmp", "Arial", 0, 0, 15, -1, 100, 100, 0, 0, 5),
          row("Bild2", "fehlt2.bmp", "Arial", 0, 0, 15, -1, 200, 100, 0, 0, 5),
          row("Bild3", "fehlt3.bmp", "Arial", 0, 0, 15, -1, 300, 100, 0, 0, 5)},
         {}, QSize(1000, 750), 3);
    testenv::host().answerMessage(ui::vbOK);
    const QImage page = previewPage();
    ASSERT_EQ(testenv::host().messages().size(), 1);
    for (const char* name : {"fehlt1.bmp", "fehlt2.bmp", "fehlt3.bmp"})
        EXPECT_TRUE(testenv::host().messages()[0].contains(QLatin1String(name)));
    EXPECT_EQ(page.pixel(110, 105), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(100, 110), qRgb(255, 0, 0));
}

}  // namespace

namespace {

// Whether any pixel of the rectangle has the colour (or, with `other`, any
// colour but it).
bool anyPixel(const QImage& img, const QRect& r, QRgb colour, bool other = false)
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if ((img.pixel(x, y) == colour) != other)
                return true;
    return false;
}

TEST_F(BitmapExportTest, TwoLineTextStartsBothLinesAtItsCorner)
{
    open({row("T1", QStringLiteral("MMM\r\nMMM"), "Arial", 20, 0, 15, -1, 100, 100, 0, 0, 1)});
    const QImage page = previewPage();
    gdi::Surface probe(QSize(10, 10));
    probe.setFontName(QStringLiteral("Arial"));
    probe.setFontSize(20);
    const int lh = int(std::nearbyint(probe.TextHeight(QStringLiteral("A"))));
    const QRgb black = qRgb(0, 0, 0);
    EXPECT_TRUE(anyPixel(page, QRect(100, 100, 80, lh), black));
    EXPECT_TRUE(anyPixel(page, QRect(100, 100 + lh, 80, lh), black));
    // Not inset: the first line's ink begins within a few pixels of x 100.
    EXPECT_TRUE(anyPixel(page, QRect(100, 100, 5, 2 * lh), black));
}

TEST_F(BitmapExportTest, UprightScaleBarNearTheRightEdgeHasItsLabelLeft)
{
    open({row("Massstab", "m", "Arial", 500, 0, 1, -1, 980, 300, 1180, 310, 11)});
    const QImage page = previewPage();
    // The bar from x 980 to 990, its first segment black; the label in the
    // bar's blue, turned upward from X - 15 = 965, not right of the bar.
    EXPECT_EQ(page.pixel(985, 320), qRgb(0, 0, 0));
    EXPECT_TRUE(anyPixel(page, QRect(966, 320, 12, 160), qRgb(0, 0, 255)));
    EXPECT_FALSE(anyPixel(page, QRect(992, 320, 8, 160), kGreen, true));
}

// The coordinate grid's labels stand at their lines in an export of any
// size, stretched or not, as on the map window: a top label starts at its
// meridian, a left label (turned) ends at its parallel.
TEST_F(BitmapExportTest, GridLabelsStandAtTheirLinesAtEverySize)
{
    open({});
    using coordinates::GridPoint;
    gridlines::store({{GridPoint{-20, 250}, GridPoint{1020, 250}}, {GridPoint{-20, 500}, GridPoint{1020, 500}}},
                     {{GridPoint{300, -20}, GridPoint{300, 770}}, {GridPoint{700, -20}, GridPoint{700, 770}}});
    ::Map->Grid = 20;
    doc::bGridShow = true;
    coordinates::strGridFont = QStringLiteral("Arial");
    coordinates::dGridFontSize = 8;
    coordinates::nGeoVG = 12;
    const auto red = [](QRgb p) { return qRed(p) > 180 && qRed(p) - qGreen(p) > 60 && qRed(p) - qBlue(p) > 60; };
    // The map is 264.6 × 198.4 mm at the screen's 96 dpi.
    const struct {
        const char* name;
        bool stretch;
        const char *width, *height;
    } sizes[] = {{"proportional, half", false, "132", nullptr},
                 {"stretched, flat", true, "264", "99"},
                 {"stretched, narrow", true, "132", "198"}};
    for (const auto& c : sizes) {
        SCOPED_TRACE(c.name);
        // A file of its own for each size: replacing one would ask first.
        const QString out = dir + QStringLiteral("/Gitter_%1.bmp").arg(&c - sizes);
        const QImage picture = sizedExport(out, c.stretch, c.width, c.height);
        ASSERT_FALSE(picture.isNull());
        ASSERT_EQ(exchange::nBildModus, 2);
        // The picture's lines, where Print_Gitter draws them.
        for (int mapX : {300, 700}) {
            const int x = int(std::lround(mapX / exchange::XStrtch));
            SCOPED_TRACE(mapX);
            int first = -1;
            for (int px = x - 20; px < x + 40 && first < 0; ++px)
                for (int py = 0; py < 16; ++py)
                    if (picture.valid(px, py) && red(picture.pixel(px, py))) {
                        first = px;
                        break;
                    }
            ASSERT_GE(first, 0) << "no label at the top";
            EXPECT_NEAR(first, x, 3);
        }
        for (int mapY : {250, 500}) {
            const int y = int(std::lround(mapY / exchange::YStrtch));
            SCOPED_TRACE(mapY);
            int last = -1;
            for (int py = y - 60; py < y + 40; ++py)
                for (int px = 0; px < 16; ++px)
                    if (picture.valid(px, py) && red(picture.pixel(px, py)))
                        last = py;
            ASSERT_GE(last, 0) << "no label at the left";
            EXPECT_NEAR(last, y, 3);
        }
    }
    ::Map->Grid = 0;
    doc::bGridShow = false;
    coordinates::nGeoVG = 0;
}

// A grid label's white box on the export is as wide as its text, as on the
// map window: the blanks that pad a stored label to its width made a box
// several times as wide, over the entries beside the label.
TEST_F(BitmapExportTest, GridLabelBoxesAreAsWideAsTheirText)
{
    open({});
    using coordinates::GridPoint;
    gridlines::store({}, {{GridPoint{300, -20}, GridPoint{300, 770}}});
    ::Map->Grid = 20;
    doc::bGridShow = true;
    coordinates::strGridFont = QStringLiteral("Arial");
    coordinates::dGridFontSize = 8;
    coordinates::nGeoVG = 12;
    const QImage page = previewPage();
    ASSERT_FALSE(page.isNull());
    // The white box of "L1" starts at its line; beyond its text the map.
    int white = 0;
    int whiteEnd = 300;
    for (int x = 300; x < 420; ++x)
        if ((page.pixel(x, 4) | 0xff000000u) == 0xffffffffu) {
            ++white;
            whiteEnd = x;
        }
    EXPECT_GT(white, 0) << "no label box";
    EXPECT_LT(whiteEnd - 300, 30) << "the box reaches beyond its text";
    ::Map->Grid = 0;
    doc::bGridShow = false;
    coordinates::nGeoVG = 0;
}

// The grid's labels on an export are transparent when the calibration says
// so ("Transparenz =Wahr"), as on the map window, at its own size and
// stretched alike; opaque ones keep their white ground. A stretched export
// had put every top label on a white box over the entries beneath.
TEST_F(BitmapExportTest, GridLabelsFollowTheCalibrationsTransparency)
{
    open({});
    using coordinates::GridPoint;
    gridlines::store({}, {{GridPoint{300, -20}, GridPoint{300, 770}}, {GridPoint{700, -20}, GridPoint{700, 770}}});
    ::Map->Grid = 20;
    doc::bGridShow = true;
    coordinates::strGridFont = QStringLiteral("Arial");
    coordinates::dGridFontSize = 8;
    coordinates::nGeoVG = 12;
    const auto white = [](QRgb p) { return qRed(p) > 240 && qGreen(p) > 240 && qBlue(p) > 240; };
    const struct {
        const char* name;
        bool own, stretch;
        const char *width, *height;
        bool transparent;
    } cases[] = {{"own size, transparent", true, false, nullptr, nullptr, true},
                 {"stretched 200 x 50, transparent", false, true, "200", "50", true},
                 {"stretched 200 x 50, opaque", false, true, "200", "50", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        coordinates::bGridTransparent = c.transparent;
        const QString out = dir + QStringLiteral("/Transparenz_%1.bmp").arg(&c - cases);
        const QImage picture = sizedExport(out, c.stretch, c.own ? nullptr : c.width, c.height);
        ASSERT_FALSE(picture.isNull());
        ASSERT_EQ(exchange::nBildModus, c.own ? 1 : 2);
        // The top labels stand right of their lines, in the first rows: the
        // green map shows between their letters, or their white ground.
        int whites = 0;
        for (int mapX : {300, 700}) {
            const int x = int(std::lround(mapX / exchange::XStrtch));
            for (int px = x - 4; px < x + 40; ++px)
                for (int py = 0; py < 16; ++py)
                    if (picture.valid(px, py) && white(picture.pixel(px, py)))
                        ++whites;
        }
        if (c.transparent)
            EXPECT_EQ(whites, 0);
        else
            EXPECT_GT(whites, 20);
    }
    coordinates::bGridTransparent = false;
    ::Map->Grid = 0;
    doc::bGridShow = false;
    coordinates::nGeoVG = 0;
}

// At its own size the export writes its side labels upright and centred on
// their lines, as the map window does: a line close below the top keeps its
// label (it was dropped for want of room the label needs only when turned).
TEST_F(BitmapExportTest, AtItsOwnSizeTheSideLabelsStandWhereTheWindowsDo)
{
    open({});
    using coordinates::GridPoint;
    gridlines::store({{GridPoint{-20, 10}, GridPoint{1020, 10}}, {GridPoint{-20, 300}, GridPoint{1020, 300}}}, {});
    ::Map->Grid = 20;
    doc::bGridShow = true;
    coordinates::strGridFont = QStringLiteral("Arial");
    coordinates::dGridFontSize = 8;
    coordinates::nGeoVG = 12;
    coordinates::nGridVG = 12;
    coordinates::nLabel = 1;
    mapview::Redraw_Map();
    const QImage window = ::Map->surface().screenImage();
    const QImage picture = sizedExport(dir + QStringLiteral("/Seiten.bmp"), false, nullptr, nullptr);
    ASSERT_FALSE(picture.isNull());
    const auto redRows = [](const QImage& image, int y0, int y1) {
        QList<int> rows;
        for (int y = y0; y <= y1; ++y)
            // Within the first letter ("B" of "B1"), left of the line's run.
            for (int x = 1; x < 8; ++x)
                if (image.valid(x, y) && qRed(image.pixel(x, y)) > 200 && qGreen(image.pixel(x, y)) < 120) {
                    rows << y;
                    break;
                }
        return rows;
    };
    for (const int line : {10, 300}) {
        SCOPED_TRACE(line);
        const QList<int> onWindow = redRows(window, line - 15, line + 15);
        const QList<int> onPicture = redRows(picture, line - 15, line + 15);
        ASSERT_FALSE(onWindow.isEmpty());
        ASSERT_FALSE(onPicture.isEmpty());
        EXPECT_NEAR(onPicture.first(), onWindow.first(), 1);
        EXPECT_NEAR(onPicture.last(), onWindow.last(), 1);
    }
    ::Map->Grid = 0;
    doc::bGridShow = false;
    coordinates::nGeoVG = 0;
    coordinates::strGridFont.clear();
    coordinates::dGridFontSize = 0;
}

// The grid squares' numbers along the map edge stand at the picture's edge,
// as on paper, and step right only of a coordinate grid label in their way
// (they had all stood right of the grid labels' whole strip).
TEST_F(BitmapExportTest, GridSquareNumbersStandAtTheEdgeBesideTheGridsLabels)
{
    const QString plan = QStringLiteral("Plan") + QChar(31);
    open({row(plan, "   100 * 100 m", "Arial", 12, 9, 15, 0, 104, 2, 0, 0, 17),
          row(plan, "A-1", "0 - m", 100, 9, 15, 0, 100, 0, 100, 100, 16),
          row(plan, "A-2", "0 - m", 100, 9, 15, 0, 100, 100, 100, 100, 16),
          row(plan, "A-3", "0 - m", 100, 9, 15, 0, 100, 200, 100, 100, 16)});
    using coordinates::GridPoint;
    // A parallel through row 3: its label stands at the left edge there.
    gridlines::store({{GridPoint{-20, 250}, GridPoint{1020, 250}}}, {});
    ::Map->Grid = 20;
    doc::bGridShow = true;
    coordinates::strGridFont = QStringLiteral("Arial");
    coordinates::dGridFontSize = 8;
    coordinates::nGeoVG = 12;
    const QString out = dir + QStringLiteral("/Planquadrate.bmp");
    ASSERT_EQ(userExport(out), 1);
    driver.reset();
    const QImage picture(out);
    ASSERT_FALSE(picture.isNull());
    const auto blue = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const QRgb p = picture.pixel(x, y);
                const QRgb c = pal(9);
                n += std::abs(qRed(p) - qRed(c)) < 50 && std::abs(qGreen(p) - qGreen(c)) < 50 &&
                     std::abs(qBlue(p) - qBlue(c)) < 50;
            }
        return n;
    };
    // Row 2 has no grid label beside it: its number at the edge.
    EXPECT_GT(blue(0, 110, 14, 190), 0);
    // Row 3's number stands right of the grid's label "B1", not over it.
    EXPECT_EQ(blue(0, 235, 14, 265), 0);
    EXPECT_GT(blue(15, 225, 60, 275), 0);
    ::Map->Grid = 0;
    doc::bGridShow = false;
    coordinates::nGeoVG = 0;
}

TEST_F(BitmapExportTest, GridSquaresInTheMiddleModeAndMarkedOnes)
{
    open({row(QStringLiteral("Plan\x1f"), "200 m", "Arial", 12, 0, 15, -1, 0, 4, 1000, 750, 17),
          row(QStringLiteral("Plan\x1f"), "A-1", "", 100, 0, 15, 0, 100, 100, 100, 100, 16),
          row(QStringLiteral("Plan\x1f"), "B-1", "", 100, 0, 15, 0, 300, 100, 100, 100, 116)});
    const QImage page = previewPage();
    EXPECT_TRUE(anyPixel(page, QRect(130, 140, 40, 20), kGreen, true));   // the label
    EXPECT_FALSE(anyPixel(page, QRect(295, 95, 110, 110), kGreen, true));  // 116: nothing
}

TEST_F(BitmapExportTest, PictureFrameLiesThePageFactorOutside)
{
    const QString file = dir + QStringLiteral("/Teich.bmp");
    QImage small(40, 30, QImage::Format_RGB888);
    small.fill(qRgb(200, 30, 30));
    ASSERT_TRUE(small.save(file, "BMP"));
    open({row("Bild1", file, "Arial", 0, 0, 15, 0, 100, 100, 0, 0, 5)});
    printing::dPrtLineWidthX = 3;
    printing::dPrtLineWidthY = 3;
    const QImage page = previewPage();
    printing::dPrtLineWidthX = printing::dPrtLineWidthY = 0.1f;
    EXPECT_EQ(page.pixel(110, 110), qRgb(200, 30, 30));
    EXPECT_EQ(page.pixel(97, 110), pal(0));   // left edge X - 3
    EXPECT_EQ(page.pixel(110, 97), pal(0));   // top edge Y - 3
    EXPECT_EQ(page.pixel(99, 110), kGreen);
}

TEST_F(BitmapExportTest, AreaPatternsByRasterMode)
{
    // -8 with VG 0: not-xor with black inverts; -8 with VG 12 (red): mask.
    // Pattern 2 on the preview page: no hatching is computed.
    const QVector<QPoint> a{{100, 100}, {200, 100}, {200, 200}, {100, 200}};
    const QVector<QPoint> b{{300, 100}, {400, 100}, {400, 200}, {300, 200}};
    const QVector<QPoint> c{{500, 100}, {700, 100}, {700, 300}, {500, 300}};
    open({row("Flaeche1", "Fl", "Arial", 0, 0, 15, -1, 0, 0, 1, -8, 4),
          row("Flaeche2", "Fl", "Arial", 0, 12, 15, -1, 0, 0, 1, -8, 4),
          row("Flaeche3", "Fl", "Arial", 0, 0, 14, -1, 0, 0, 1, 2, 4)},
         {{QStringLiteral("Flaeche1"), a}, {QStringLiteral("Flaeche2"), b}, {QStringLiteral("Flaeche3"), c}});
    const QImage page = previewPage();
    EXPECT_EQ(page.pixel(150, 150), qRgb(255 - 60, 255 - 140, 255 - 60));
    const QRgb red = pal(12);
    EXPECT_EQ(page.pixel(350, 150), qRgb(60 & qRed(red), 140 & qGreen(red), 60 & qBlue(red)));
    EXPECT_FALSE(anyPixel(page, QRect(520, 120, 160, 160), qRgb(0, 0, 0)));
    EXPECT_EQ(page.pixel(600, 200), pal(14));
}

}  // namespace

namespace {

TEST_F(BitmapExportTest, LineEndsBySegmentAndStart)
{
    open({row("Linie1 - C0111L005B005", "Li", "Arial", 0, 12, 15, -1, 0, 0, 1, 1, 4),
          row("Linie2 - C0111L005B005", "Li", "Arial", 0, 12, 15, -1, 0, 0, 1, 1, 4),
          row("Linie3 - P0100L005B005", "Li", "Arial", 0, 12, 15, -1, 0, 0, 1, 1, 4)},
         {{QStringLiteral("Linie1"), {{100, 400}, {300, 400}, {500, 400}, {700, 400}}},
          {QStringLiteral("Linie2"), {{100, 600}, {700, 600}}},
          {QStringLiteral("Linie3"), {{100, 200}, {700, 200}}}});
    const QImage page = previewPage();
    const QRgb red = pal(12);
    // Filled circles at the first three of four vertices, at both of two.
    for (int x : {100, 300, 500})
        EXPECT_EQ(page.pixel(x, 395), red) << x;
    EXPECT_EQ(page.pixel(700, 395), kGreen);
    EXPECT_EQ(page.pixel(100, 595), red);
    EXPECT_EQ(page.pixel(700, 595), red);
    // One arrowhead, at vertex 1, laid along the line.
    EXPECT_EQ(page.pixel(112, 197), red);
    EXPECT_EQ(page.pixel(688, 197), kGreen);
    // 5 mm at 96 dpi and stretch 1: half lengths of 9 pixels.
    EXPECT_EQ(printing::nPrtArrowA, 9);
}

// An arrowhead is drawn whole in the line's colour whatever the line's
// style: the dots that cut a dashed line are the background's colour, and
// the head took their colour and pen.
TEST_F(BitmapExportTest, ArrowheadsAreTheLinesColourForEveryStyle)
{
    const struct {
        int style;
        const char* name;
    } styles[] = {{1, "solid"}, {2, "dashed"}, {3, "dotted"}};
    QVector<Row> rows;
    QVector<std::pair<QString, QVector<QPoint>>> tables;
    for (int i = 0; i < 3; ++i) {
        const QString table = QStringLiteral("Linie%1").arg(i + 1);
        rows << row(table + QStringLiteral(" - P0100L010B010"), "Li", "Arial", 0, 12, 15, -1, 0, 0, 1,
                    styles[i].style, 4);
        tables.append({table, {{100, 200 + 200 * i}, {700, 200 + 200 * i}}});
    }
    open(rows, tables);
    const QImage page = previewPage();
    const QRgb red = pal(12);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(styles[i].name);
        const int y = 200 + 200 * i;
        // The head from the line's start, 2 × 19 pixels long and 19 either
        // side at its base: everything well inside it is red.
        int other = 0;
        for (int x = 115; x <= 132; ++x) {
            const int half = (x - 100) * 19 / 38 - 2;
            for (int dy = -half; dy <= half; ++dy)
                other += page.pixel(x, y + dy) != red;
        }
        EXPECT_EQ(other, 0);
    }
}

TEST_F(BitmapExportTest, LineEndLengthsBelowOneMillimetreCountAsOne)
{
    for (const char* id : {"Linie1 - P0100L0.5B005", "Linie1 - P0100LabcB005"}) {
        open({row(id, "Li", "Arial", 0, 12, 15, -1, 0, 0, 1, 1, 4)},
             {{QStringLiteral("Linie1"), {{100, 200}, {700, 200}}}});
        previewPage();
        // 1 mm = 3.78 pixels, half of it rounded.
        EXPECT_EQ(printing::nPrtArrowA, 2) << id;
        ::Map.unload();
        QFile::remove(mdb);
    }
}

}  // namespace

namespace {

TEST_F(BitmapExportTest, TheNoticeWaitsWithAFullBar)
{
    open({fixture::text(QStringLiteral("Text1"), QStringLiteral("Hallo"), 100, 100)});
    const QString out = dir + QStringLiteral("/Bild.bmp");
    testenv::host().answerFile(out);
    waitForFullBar = true;
    driveUserExport({});
    int mode = 1;
    exchange::Export_Bitmap(mode);
    EXPECT_TRUE(noticeSeen);
    EXPECT_TRUE(QFile::exists(out));
}

// Both windows the export waits on, ended every way: the size dialog
// ("Speichern", "Abbrechen") cancels the export however it goes but by
// "Speichern"; the notice, whose only answer is OK, goes on to the file
// dialog however it goes. Each wait returns.
TEST_F(BitmapExportTest, EveryEndOfItsWaitingWindowsGivesTheirAnswer)
{
    using windowends::End;
    open({fixture::text(QStringLiteral("Text1"), QStringLiteral("Hallo"), 100, 100)});
    const QString out = dir + QStringLiteral("/Bild.bmp");
    for (End how : windowends::kAll) {
        SCOPED_TRACE(windowends::nameOf(how));
        // The size dialog.
        testenv::host().reset();
        QFile::remove(out);
        QTimer sizeDriver;
        sizeDriver.setInterval(1);
        QObject::connect(&sizeDriver, &QTimer::timeout, [&] {
            if (::dlgBMP.loaded() && ::dlgBMP->isVisible()) {
                sizeDriver.stop();
                windowends::end(::dlgBMP.get(), how, ::dlgBMP->btnBreak);
            }
        });
        sizeDriver.start();
        {
            windowends::Watchdog watchdog("the size dialog");
            int mode = 1;
            exchange::Export_Bitmap(mode);
        }
        EXPECT_EQ(exchange::nBildModus, 0);
        EXPECT_FALSE(::frmBMP_Info.loaded());
        EXPECT_TRUE(testenv::host().shown(ui::TestUiHost::Kind::File).isEmpty());
        EXPECT_FALSE(QFile::exists(out));

        // The notice after "Speichern".
        testenv::host().reset();
        testenv::host().answerFile(out);
        bool noticeEnded = false;
        QTimer noticeDriver;
        noticeDriver.setInterval(1);
        QObject::connect(&noticeDriver, &QTimer::timeout, [&] {
            if (::dlgBMP.loaded() && ::dlgBMP->isVisible()) {
                ::dlgBMP->btnOK->click();
            } else if (!noticeEnded && ::frmBMP_Info.loaded() && ::frmBMP_Info->isVisible()) {
                noticeEnded = true;
                noticeDriver.stop();
                windowends::end(::frmBMP_Info.get(), how, ::frmBMP_Info->btnOK);
            }
        });
        noticeDriver.start();
        {
            windowends::Watchdog watchdog("the notice");
            int mode = 1;
            exchange::Export_Bitmap(mode);
            EXPECT_EQ(mode, 1);
        }
        EXPECT_TRUE(noticeEnded);
        EXPECT_EQ(testenv::host().shown(ui::TestUiHost::Kind::File).size(), 1);
        EXPECT_TRUE(QFile::exists(out));
        QCoreApplication::processEvents();
        EXPECT_FALSE(::frmBMP_Info.loaded());
    }
}

TEST_F(BitmapExportTest, TheThirdUnexpectedErrorEndsTheExport)
{
    // Figures 30000 map pixels wide at stretch 0.5 overflow 16 bits (error 6).
    QVector<Row> rows;
    for (int i = 0; i < 4; ++i)
        rows << row(QStringLiteral("Figur%1").arg(i), "F", "F 1", 0, 0, 12, -1, 10, 10 + i * 50, 30000, 20, 20);
    open(rows);
    testenv::host().answerMessage(ui::vbOK).answerMessage(ui::vbOK).answerMessage(ui::vbOK);
    exchange::nExportScreenWidth = 2000;
    int mode = 2;
    exchange::Export_Bitmap(mode);
    EXPECT_EQ(mode, -1);
    const QStringList texts = testenv::host().messages();
    ASSERT_EQ(texts.size(), 3);
    for (const QString& t : texts)
        EXPECT_TRUE(t.startsWith(vb::LoadResString(10) + QStringLiteral(" 6"))) << t.toStdString();
}

}  // namespace

TEST_F(BitmapExportTest, APicturesReferenceLineLeavesThePictureWithoutABoxBesideIt)
{
    // A 40 × 30 picture at (100, 100) pointing at (400, 400). A box laid from
    // the picture's centre reached to (162, 147): white, framed, beside it.
    const QString file = dir + QStringLiteral("/Teich.bmp");
    QImage small(40, 30, QImage::Format_RGB888);
    small.fill(qRgb(200, 30, 30));
    ASSERT_TRUE(small.save(file, "BMP"));
    open({row("Bild1", file, "Arial", 1, 0, 15, -1, 100, 100, 400, 400, 5)});
    const auto check = [](const QImage& page) {
        ASSERT_FALSE(page.isNull());
        EXPECT_EQ(page.pixel(110, 110), qRgb(200, 30, 30));
        EXPECT_FALSE(anyPixel(page, QRect(150, 108, 16, 14), kGreen, true)) << "beside the picture";
        EXPECT_FALSE(anyPixel(page, QRect(102, 138, 20, 12), kGreen, true)) << "below the picture";
        // The line itself runs on to the foot.
        EXPECT_TRUE(anyPixel(page, QRect(262, 257, 20, 20), kGreen, true));
    };
    {
        SCOPED_TRACE("the preview's page");
        check(previewPage(1000));
    }
    {
        SCOPED_TRACE("the user's export");
        const QString out = dir + QStringLiteral("/Bild.bmp");
        EXPECT_EQ(userExport(out), 1);
        check(QImage(out));
    }
}

