// A paste into every box the user types in, with a clipboard that offers
// nothing: empty as the X11 clipboard is after a start or after another
// program ended (no format at all), cleared, or emptied by the clipboard
// window's "Zwischenablage löschen". The program goes on, what was typed
// stays, and "Objekt > Einfügen" does nothing; with text on the clipboard
// every box pastes it as before. The example map with its text demo,
// through the real menus and windows.

#include "document/LoadTableFixture.h"
#include "document/MapOpening.h"
#include "entries/FontWindow.h"
#include "exchange/NotePad.h"
#include "exchange/NoteText.h"
#include "exchange/frmClipboard.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "mapview/MapFixture.h"
#include "mapview/Redraw.h"
#include "mapview/TextBox.h"
#include "mapview/Zoom.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/TestUiHost.h"
#include "table/SqlWindow.h"
#include "table/Tbl.h"

#include "support/ExampleFiles.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace fixture;

namespace {

const QString kExamplesFolder = testenv::examplesFolder();
const QString kTextDemo = QStringLiteral("Demo_4_Text_Symbol.MDB");

// What the clipboard offers when the paste comes.
enum class Offer { Nothing, Cleared, EmptiedByItsWindow, Text };

struct ClipboardState {
    const char* name;
    Offer offer;
};

const ClipboardState kStates[] = {
    {"offering no format", Offer::Nothing},
    {"cleared", Offer::Cleared},
    {"emptied by Zwischenablage loeschen", Offer::EmptiedByItsWindow},
    {"holding text", Offer::Text},
};

const QString kCopied = QStringLiteral("Wald");

void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

void setOffer(Offer offer)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    switch (offer) {
    case Offer::Nothing:
        // What the X11 clipboard hands out when no program owns it.
        clipboard->setMimeData(new QMimeData);
        break;
    case Offer::Cleared:
        clipboard->setText(QStringLiteral("vorher"));
        clipboard->clear();
        break;
    case Offer::EmptiedByItsWindow:
        // Text copied elsewhere, shown by "Objekt > Einfügen", deleted there.
        clipboard->setText(QStringLiteral("vorher"));
        ::frmMDI->mnuEintrPaste_Click();
        settle();
        ASSERT_TRUE(::frmClipboard.loaded());
        ::frmClipboard->btnDelete->click();
        settle();
        ASSERT_FALSE(::frmClipboard.loaded());
        break;
    case Offer::Text: clipboard->setText(kCopied); break;
    }
}

// The keys a user pastes with. Shift+Ins is also the shortcut of "Objekt >
// Einfügen", which takes a clipboard holding text to its window.
struct PasteKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

const PasteKey kKeys[] = {
    {"Ctrl+V", Qt::Key_V, Qt::ControlModifier},
    {"Shift+Ins", Qt::Key_Insert, Qt::ShiftModifier},
};

// A box the user types in: opened, then read back.
struct Road {
    const char* name;
    std::function<QWidget*()> open;  // the box, with the keyboard
    std::function<QString()> text;   // what it holds
    // Shift+Ins pastes here too rather than reaching "Objekt > Einfügen"
    // (every box but the map's own text box, where it is that command's key).
    bool shiftInsPastes = false;
};

class PasteRoads : public ::testing::Test {
protected:
    void SetUp() override
    {
        QApplication::setQuitOnLastWindowClosed(false);
        installTemplate();
        map = folder.path() + QStringLiteral("/Karte.bmp");
        demo = folder.path() + QLatin1Char('/') + kTextDemo;
        ASSERT_TRUE(QFile::copy(kExamplesFolder + QStringLiteral("/Karte.bmp"), map));
        ASSERT_TRUE(QFile::copy(kExamplesFolder + QLatin1Char('/') + kTextDemo, demo));
        QFile::setPermissions(demo, QFile::ReadOwner | QFile::WriteOwner);
        frmMDI->resize(QSize(1200, 900));
        frmMDI->show();
        settle();
        ASSERT_EQ(doc::Open_Karte(map), doc::OpenResult::Opened);
        testenv::host().answerFile(demo);
        frmMDI->mnuTableLoad_Click();
        settle();
        ASSERT_EQ(Tbl->DBGrid1->Caption(), demo);
        testenv::host().reset();
    }
    void TearDown() override
    {
        QGuiApplication::clipboard()->clear();
        ::frmClipboard.destroy();
        ::frmSql.destroy();
        ::frmSchrift.destroy();
        testenv::host().reset();
    }

    QTableView* grid() const { return Tbl->DBGrid1->view(); }

    // The row with this text (and what an earlier case typed behind it),
    // made the active entry by a click on its box.
    QWidget* mapBox(const QString& eintrag)
    {
        frmMDI->mdiArea->setActiveSubWindow(mapfixture::frameOf(*Map));
        settle();
        dao::Recordset& rs = doc::rsMapData;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            if (rs.Fields("Eintrag").Value().toString().startsWith(eintrag))
                break;
        if (rs.Eof())
            return nullptr;
        const QPoint at = mapfixture::windowPointOf(*Map, rs.Fields("Xmap").Value().toInt(),
                                                     rs.Fields("Ymap").Value().toInt()) +
                          QPoint(4, 4);
        // A click beside every entry first: the entry is then chosen anew.
        for (const QPoint& p : {mapfixture::windowPointOf(*Map, 700, 500), at}) {
            const QPoint onMain = Map->mapTo(frmMDI.get(), p);
            QTest::mouseMove(frmMDI->windowHandle(), onMain);
            QTest::mousePress(frmMDI->windowHandle(), Qt::LeftButton, {}, onMain);
            QTest::mouseRelease(frmMDI->windowHandle(), Qt::LeftButton, {}, onMain);
            settle();
        }
        if (!Map->Text2->isVisible())
            return nullptr;
        QTest::keyClick(Map->Text2, Qt::Key_End);
        return Map->Text2;
    }

    // The table's cell editor over the Eintrag cell of the first entry.
    QWidget* cellEditor()
    {
        ui::setWindowState(Tbl.get(), ui::vbNormal);
        const QModelIndex cell = grid()->model()->index(1, 1);
        grid()->scrollTo(cell);
        settle();
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualRect(cell).center());
        settle();
        if (!Tbl->Text1->isVisible())
            return nullptr;
        Tbl->Text1->setFocus(Qt::OtherFocusReason);
        Tbl->Text1->end(false);
        return Tbl->Text1;
    }

    std::vector<Road> roads()
    {
        return {
            {"text window of Daten > Neu",
             [] {
                 ::frmMDI->mnuFNew->trigger();
                 settle();
                 forms::frmNotePad* w = exchange::currentNotePad();
                 if (!w)
                     return static_cast<QWidget*>(nullptr);
                 QWidget* box = w->Text1->editor();
                 box->setFocus(Qt::OtherFocusReason);
                 return box;
             },
             [] { return exchange::currentNotePad()->Text1->toPlainText(); }, true},
            {"in-place box of a text on the map", [this] { return mapBox(QStringLiteral("Courier New")); },
             [] { return mapview::boxText(Map->Text2); }},
            {"sample of the Schrift window",
             [this] {
                 if (!mapBox(QStringLiteral("Courier New")))
                     return static_cast<QWidget*>(nullptr);
                 entries::Show_Schrift();
                 settle();
                 QPlainTextEdit* box = ::frmSchrift->txtMuster;
                 box->setFocus(Qt::OtherFocusReason);
                 box->moveCursor(QTextCursor::End);
                 return static_cast<QWidget*>(box);
             },
             [] { return ::frmSchrift->txtMuster->toPlainText(); }, true},
            {"cell editor of the table", [this] { return cellEditor(); }, [] { return Tbl->Text1->text(); }, true},
            {"statement of the SQL window",
             [] {
                 forms::frmSql* f = frmSql.get();
                 f->show();
                 settle();
                 f->cmbSqlText->setEditText(QStringLiteral("SELECT"));
                 f->cmbSqlText->setFocus(Qt::OtherFocusReason);
                 f->cmbSqlText->lineEdit()->end(false);
                 return static_cast<QWidget*>(f->cmbSqlText->lineEdit());
             },
             [] { return ::frmSql->cmbSqlText->currentText(); }, true},
        };
    }

    MapFolder folder;
    QString map;
    QString demo;
};

}  // namespace

// Each box keeps what was typed whatever the clipboard offers, and takes
// the text on it when it holds one.
TEST_F(PasteRoads, APasteIntoABoxKeepsWhatWasTypedAndTakesOnlyText)
{
    for (const Road& road : roads()) {
        for (const ClipboardState& state : kStates) {
            for (const PasteKey& key : kKeys) {
                if (state.offer == Offer::Text && key.key == Qt::Key_Insert && !road.shiftInsPastes)
                    continue;
                SCOPED_TRACE(std::string(road.name) + ", clipboard " + state.name + ", " + key.name);
                QWidget* box = road.open();
                ASSERT_NE(box, nullptr);
                QTest::keyClicks(box, QStringLiteral(" Notiz"));
                const QString typed = road.text();
                ASSERT_TRUE(typed.endsWith(QStringLiteral(" Notiz"))) << typed.toStdString();
                testenv::host().reset();
                setOffer(state.offer);
                box->activateWindow();
                box->setFocus(Qt::OtherFocusReason);
                QTest::keyClick(box, key.key, key.modifiers);
                settle();
                EXPECT_EQ(road.text(), state.offer == Offer::Text ? typed + kCopied : typed);
                EXPECT_EQ(testenv::host().messages(), QStringList());
                EXPECT_FALSE(::frmClipboard.loaded());
                // Back to where the next case starts: the map drawn afresh
                // without the box, so every entry has its hit region again.
                mapview::hideInPlaceControls(*Map);
                Map->Text2->Tag = QStringLiteral("Text2");
                mapview::Redraw_Map();
                Tbl->hideEditor();
                ::frmSql.destroy();
                ::frmSchrift.destroy();
                if (forms::frmNotePad* w = exchange::currentNotePad()) {
                    // Its question about the typed text answered "Nein".
                    testenv::host().answerMessage(ui::vbNo);
                    w->close();
                }
                settle();
                testenv::host().reset();
            }
        }
    }
}

// "Objekt > Einfügen" and its Shift+Ins with nothing to paste: no window,
// no message, and the table as it was.
TEST_F(PasteRoads, ObjectPasteWithNothingOnTheClipboardDoesNothing)
{
    const QStringList before = mapRows(demo);
    for (const ClipboardState& state : kStates) {
        if (state.offer == Offer::Text)
            continue;
        SCOPED_TRACE(state.name);
        setOffer(state.offer);
        testenv::host().reset();
        ::frmMDI->mnuEintrPaste_Click();
        settle();
        frmMDI->mdiArea->setActiveSubWindow(mapfixture::frameOf(*Map));
        Map->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(frmMDI.get(), Qt::Key_Insert, Qt::ShiftModifier);
        settle();
        EXPECT_FALSE(::frmClipboard.loaded());
        EXPECT_FALSE(::frmMDI->mnuEintrPaste->isEnabled());
        EXPECT_EQ(testenv::host().messages(), QStringList());
    }
    EXPECT_EQ(mapRows(demo), before);
}

// Shift+Ins in a text window pastes there as Ctrl+V does, whatever the
// clipboard holds: no clipboard window takes the keyboard, and the next
// key goes on into the text, not onto the map as a new entry.
TEST_F(PasteRoads, ShiftInsInATextWindowPastesAndTheNextKeyStaysInIt)
{
    const QStringList before = mapRows(demo);
    QImage picture(8, 6, QImage::Format_RGB888);
    picture.fill(Qt::red);
    const struct {
        const char* name;
        std::function<void()> offer;
        QString pasted;
    } offers[] = {
        {"text", [] { QGuiApplication::clipboard()->setText(kCopied); }, kCopied},
        {"picture", [&] { QGuiApplication::clipboard()->setImage(picture); }, QString()},
    };
    for (const auto& offer : offers) {
        SCOPED_TRACE(offer.name);
        ::frmMDI->mnuFNew->trigger();
        settle();
        forms::frmNotePad* w = exchange::currentNotePad();
        ASSERT_NE(w, nullptr);
        w->Text1->setFocus(Qt::OtherFocusReason);
        settle();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Notiz "));
        offer.offer();
        testenv::host().reset();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert, Qt::ShiftModifier);
        settle();
        EXPECT_FALSE(::frmClipboard.loaded());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Ende"));
        settle();
        EXPECT_EQ(w->Text1->toPlainText(), QStringLiteral("Notiz ") + offer.pasted + QStringLiteral(" Ende"));
        EXPECT_EQ(testenv::host().messages(), QStringList());
        EXPECT_EQ(mapRows(demo), before);
        EXPECT_FALSE(QFileInfo::exists(vb::ProgramFolder() + QStringLiteral("/PicImport")));
        testenv::host().answerMessage(ui::vbNo);
        w->close();
        settle();
        testenv::host().reset();
    }
}
