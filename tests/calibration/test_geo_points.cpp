// The geographic reference points of the calibration dialog: typing
// degrees into the masked boxes, the point schematic, the point options,
// selecting and taking a point, and a user's whole road on a conic map.
#include "GridDialogFixture.h"

#include "calibration/CalFileWriter.h"
#include "calibration/GeoReference.h"
#include "calibration/Graticule.h"
#include "common/StandardColours.h"
#include "common/ViewMapping.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/Numbers.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/MousePointer.h"

#include <QFile>
#include <QFocusEvent>

#include <cmath>
#include <functional>
#include <QTest>

using namespace tooltest;
using tiklon::arrGeoRfPkt;
using tiklon::arrRefPkt;

namespace {

const QChar kSec = degrees::kSecondsMark;

// Decodes as UTF-8 because "°" takes more than one byte in the literal. The tables' texts have 13
// characters, so the finished text has 14: caret 13 stands before the closing mark and caret 14
// behind it.
QString gms(const char* text)
{
    return QString::fromUtf8(text) + kSec;
}

// Drives the dialog through its own widgets and handlers, while the points themselves live in the
// globals arrRefPkt (name, state, place in the schematic) and arrGeoRfPkt (degrees, texts, map
// pixels). The helpers keep to the order a user follows: open the page, choose the form, select a
// point, place it.
class GeoPointPage : public GridDialog {
protected:
    // The dialog on its geographic page, reached through the tabs, the
    // schematic drawn.
    frmGrid& geoPage(int width = 400, int height = 300)
    {
        frmGrid& d = open(18, width, height);
        frmGrid::selectQuietly(d.optGeogr);
        d.selectTab(1);
        // Forgets whatever was shown while the dialog opened, so that a later check for no
        // messages speaks of the test's own steps alone.
        testenv::host().reset();
        return d;
    }

    // The degree form chosen without converting anything.
    static void form(frmGrid& d, bool decimal)
    {
        // True means decimal degrees, false degrees, minutes and seconds. The flag goes first
        // because the two calls after it bring the option buttons and the text templates into line
        // with it. Texts already stored in the points are not converted; checking optGeoDEC or
        // optGeoGMS does that.
        tiklon::nGeoFormat = decimal;
        d.showGeoFormat();
        d.Set_Geo_TextFelder();
    }

    // A key pressed in a box with the caret at `caret`.
    static void press(QLineEdit* box, int caret, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // The caret must be set before the key is sent, because the box decides by caret position
        // whether a key replaces a digit, passes a fixed character or changes the sign.
        box->setCursorPosition(caret);
        QTest::keyClick(box, key, mods);
    }

    // The colour of the schematic at the centre of point k's dot.
    static gdi::VbColor dot(frmGrid& d, int k)
    {
        // xPic and yPic are the upper left corner of a dot about 25 pixels wide, so its centre
        // lies near +12 and an offset of +9 is still well inside the coloured area.
        const tiklon::RefPointRecord& p = arrRefPkt[size_t(k)];
        // Beside the centre: the nine-point scan blackens the centre itself.
        return d.picGeo->surface().Point(p.xPic + 9, p.yPic + 9);
    }

    // A point placed on the map for point n: the label selects it, then the
    // press at map pixel (x, y) as the cross pointer's press stores it.
    static void placeOnMap(frmGrid& d, int x, int y)
    {
        // Turns map pixels back into window coordinates: a pixel is Bzf * window + SX, so the
        // window position is (x - SX) / Bzf. With SX 0 and Bzf 1, x = 100 gives 100, and the box
        // is put 4 further at 104. The pixel goes to the point selected before, so select() has to
        // come first.
        tiklon::forms::Map& m = *tiklon::Map;
        float wx = float((x - m.SX) / m.Bzf);
        float wy = float((y - m.SY) / m.Bzf);
        m.Text2->move(vb::CLng(wx + 4), vb::CLng(wy + 4));
        m.Set_Geo_Ref_Pos(wx, wy);
        (void)d;
    }

    // Selects point n through its label, as a click on the schematic does.
    static void select(frmGrid& d, int n)
    {
        // The click handler takes the point from the label's caption, so the schematic must have
        // been drawn to give the point its name. Calling this for a point that is still selected
        // releases it, as a second click does.
        d.lblTikLonPkt->setText(arrRefPkt[size_t(n)].Name.text());
        d.lblTikLonPkt_Click();
    }
};

// --- degree entry ----------------------------------------------------------------------------

TEST_F(GeoPointPage, KeysTypeOverTheDigitsAndJumpTheFixedPlaces)
{
    frmGrid& d = geoPage();
    form(d, false);
    // The caret before the key and the caret expected after it count characters from 0, with the
    // sign at 0. In both boxes the fixed characters "°", "'" and "," stand at 4, 7 and 10.
    struct Case {
        const char* name;
        bool latitude;
        const char* before;
        int caret;
        Qt::Key key;
        const char* after;
        int caretAfter;
    };
    // The caret never rests in front of a fixed character when moved by key: Right from 3 would
    // reach "°" at 4 and goes on to 5, Left from 5 goes back to 3. Backspace from 8 skips "'" at 7
    // and lands on 6. Delete and Backspace move the caret like Left and remove nothing, so the
    // layout survives them.
    const Case cases[] = {
        // After the sign and two degree digits: the third is replaced ...
        {"third degree digit", false, "+012°30'00,00", 3, Qt::Key_5, "+015°30'00,00", 4},
        // ... a digit before "°" is kept, added where the caret stands ...
        {"added before °", false, "+015°30'00,00", 4, Qt::Key_7, "+0157°30'00,00", 5},
        // ... "°" typed at its place passes it ...
        {"° passes °", false, "+015°30'00,00", 4, Qt::Key_unknown, "+015°30'00,00", 5},
        // ... and the next replaces the first minute digit.
        {"first minute", false, "+015°30'00,00", 5, Qt::Key_4, "+015°40'00,00", 6},
        {"right jumps °", false, "+012°30'00,00", 3, Qt::Key_Right, "+012°30'00,00", 5},
        {"left back over °", false, "+012°30'00,00", 5, Qt::Key_Left, "+012°30'00,00", 3},
        {"right jumps the blank", true, "+ 48°30'00,00", 0, Qt::Key_Right, "+ 48°30'00,00", 2},
        {"left back to the sign", true, "+ 48°30'00,00", 2, Qt::Key_Left, "+ 48°30'00,00", 0},
        {"up like left", true, "+ 48°30'00,00", 1, Qt::Key_Up, "+ 48°30'00,00", 0},
        {"down like right", false, "+012°30'00,00", 1, Qt::Key_Down, "+012°30'00,00", 2},
        {"right at the end", false, "+012°30'00,00", 13, Qt::Key_Right, "+012°30'00,00", 13},
        {"delete moves left", false, "+012°30'00,00", 4, Qt::Key_Delete, "+012°30'00,00", 3},
        {"backspace moves left", false, "+012°30'00,00", 8, Qt::Key_Backspace, "+012°30'00,00", 6},
        {"backspace at 0", true, "+ 48°30'00,00", 0, Qt::Key_Backspace, "+ 48°30'00,00", 0},
        {"minus at 0", true, "+ 48°30'00,00", 0, Qt::Key_Minus, "- 48°30'00,00", 0},
        {"minus elsewhere", true, "+ 48°30'00,00", 3, Qt::Key_Minus, "+ 48°30'00,00", 3},
        {"plus at 0", false, "-012°30'00,00", 0, Qt::Key_Plus, "+012°30'00,00", 0},
        {"digit at the end", false, "+012°30'00,00", 14, Qt::Key_3, "+012°30'00,00\u00A83", 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLineEdit* box = c.latitude ? d.txtGeoBr : d.txtGeoLg;
        box->setText(gms(c.before));
        // Both marks of a change outlive a case, so they are cleared here; otherwise a key that
        // changes nothing would seem to have changed something.
        tiklon::frmMDI->GridDirty = false;
        d.Tag.clear();
        // Key_unknown stands in the table for the degree sign, which is sent as a typed character
        // instead of a key code.
        if (c.key == Qt::Key_unknown) {
            box->setCursorPosition(c.caret);
            QTest::keyClicks(box, QStringLiteral("°"));
        } else {
            press(box, c.caret, c.key);
        }
        // A text that left the layout is shown as it stands.
        EXPECT_EQ(box->text(), QString::fromUtf8(c.after).endsWith(QLatin1Char('3')) ? QString::fromUtf8(c.after) : gms(c.after));
        EXPECT_EQ(box->cursorPosition(), c.caretAfter);
        // Moving the caret or typing a fixed character at its own place must not mark the grid as
        // changed. "° passes °" moves from 4 to 5 with the text the same, so both marks stay
        // clear.
        const bool changed = QLatin1String(c.before) != QLatin1String(c.after);
        EXPECT_EQ(tiklon::frmMDI->GridDirty, changed);
        EXPECT_EQ(d.Tag, changed ? QStringLiteral("dirty") : QString());
    }
    // The minus key at 0 chose the southern hemisphere, the plus key the eastern.
    EXPECT_EQ(d.cmbGeoNS->currentText(), QStringLiteral("Süd"));
    EXPECT_EQ(d.cmbGeoWO->currentText(), QStringLiteral("Ost"));
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(GeoPointPage, WrongKeysAreNamedAndChangeNothing)
{
    frmGrid& d = geoPage();
    form(d, true);
    d.txtGeoLg->setText(QStringLiteral("+012,500000"));
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* shown;
    };
    // The key's character reaches the message as the event carries it: "a" in spite of Shift, and
    // a carriage return for Enter. The digit 5 is refused here because it comes with the keypad
    // modifier, not because of its value.
    const Case cases[] = {
        {"keypad digit", Qt::Key_5, Qt::KeypadModifier, "5"},
        {"letter", Qt::Key_A, Qt::ShiftModifier, "a"},
        {"enter", Qt::Key_Return, Qt::NoModifier, "\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        press(d.txtGeoLg, 2, c.key, c.mods);
        EXPECT_EQ(d.txtGeoLg->text(), QStringLiteral("+012,500000"));
        EXPECT_EQ(d.keyMessage(), QStringLiteral("Ungültiges Zeichen ") + QString::fromLatin1(c.shown) +
                                      QStringLiteral("   - Nur Ziffern sind zulässig."));
    }
    // The next accepted keystroke removes the message.
    press(d.txtGeoLg, 2, Qt::Key_2);
    EXPECT_EQ(d.txtGeoLg->text(), QStringLiteral("+022,500000"));
    EXPECT_TRUE(d.keyMessage().isEmpty());
}

TEST_F(GeoPointPage, ValuesPastTheLimitsAreRefused)
{
    frmGrid& d = geoPage();
    struct Case {
        const char* name;
        bool decimal;
        bool latitude;
        const char* before;
        int caret;
        Qt::Key key;
        const char* title;  // nullptr: accepted
        const char* after;
    };
    // The key at caret 2 replaces the tens digit, and the limit is applied to the value that would
    // result: "+ 48,500000" with 9 would be 98,5 and is refused, with 8 it is 88,5 and stands. For
    // the longitude, 171 with 8 would be 181. A refused key leaves the text as it was.
    const Case cases[] = {
        {"north 95", true, true, "+ 48,500000", 2, Qt::Key_9, "Breitengrad zu groß", "+ 48,500000"},
        {"south 95", true, true, "- 48,500000", 2, Qt::Key_9, "Breitengrad zu groß", "- 48,500000"},
        {"north 88", true, true, "+ 48,500000", 2, Qt::Key_8, nullptr, "+ 88,500000"},
        {"east 181", true, false, "+171,000000", 2, Qt::Key_8, "Längengrad zu groß", "+171,000000"},
        {"east 180,5", true, false, "+170,500000", 2, Qt::Key_8, nullptr, "+180,500000"},
        {"west 190", true, false, "-170,000000", 2, Qt::Key_9, nullptr, "-190,000000"},
        {"gms south 95", false, true, "- 85°00'00,00", 2, Qt::Key_9, nullptr, "- 95°00'00,00"},
        {"gms north 95", false, true, "+ 85°00'00,00", 2, Qt::Key_9, "Breitengrad zu groß", "+ 85°00'00,00"},
        {"gms east 190", false, false, "+170°00'00,00", 2, Qt::Key_9, "Längengrad zu groß", "+170°00'00,00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The form changes from row to row, and the box must be filled after it, because the same
        // key is judged against the layout in force.
        form(d, c.decimal);
        QLineEdit* box = c.latitude ? d.txtGeoBr : d.txtGeoLg;
        const QString before = c.decimal ? QString::fromUtf8(c.before) : gms(c.before);
        box->setText(before);
        // The reset makes the messages counted below belong to this row alone, and an answer is
        // prepared just for the rows that expect a question.
        testenv::host().reset();
        if (c.title)
            testenv::host().answerMessage(ui::vbOK);
        press(box, c.caret, c.key);
        EXPECT_EQ(box->text(), c.decimal ? QString::fromUtf8(c.after) : gms(c.after));
        if (c.title) {
            ASSERT_NE(testenv::host().lastMessage(), nullptr);
            EXPECT_EQ(testenv::host().lastMessage()->title, QString::fromUtf8(c.title));
            EXPECT_EQ(testenv::host().lastMessage()->text,
                      c.latitude ? QStringLiteral("Der Höchstwert des Breitengrads beträgt maximal 90°")
                                 : QStringLiteral("Der Höchstwert des Längengrads beträgt maximal 180°"));
        } else {
            EXPECT_TRUE(testenv::host().messages().isEmpty());
        }
    }
}

TEST_F(GeoPointPage, EscapeSignsTemplatesAndPointTexts)
{
    frmGrid& d = geoPage(400, 300);
    tiklon::forms::Map& m = *tiklon::Map;
    // Esc deletes the map's new entry (the fresh box) and leaves the degrees.
    form(d, true);
    d.txtGeoBr->setText(QStringLiteral("+ 48,500000"));
    // "Neu" marks the map's box as an entry not yet taken. Esc then hides it, although the key was
    // pressed in a degree box of the dialog.
    m.Text2->Tag = QStringLiteral("Neu");
    m.Text2->show();
    press(d.txtGeoBr, 3, Qt::Key_Escape);
    EXPECT_TRUE(m.Text2->isHidden());
    EXPECT_EQ(d.txtGeoBr->text(), QStringLiteral("+ 48,500000"));

    // The hemisphere signs.
    struct Sign {
        const char* ns;
        const char* wo;
        const char* lat;
        const char* lon;
        const char* latAfter;
        const char* lonAfter;
    };
    // The chosen hemisphere wins over the sign in the text: "+ 48,500000" with "Süd" becomes "-
    // 48,500000". A text with no sign gets one put in front, and an empty text stays empty instead
    // of turning into a lone sign.
    const Sign signs[] = {
        {"Süd", "West", "+ 48,500000", "+012,500000", "- 48,500000", "-012,500000"},
        {"Nord", "Ost", "- 48,500000", "-012,500000", "+ 48,500000", "+012,500000"},
        {"Süd", "West", " 48,500000", "012,500000", "- 48,500000", "-012,500000"},
        {"Süd", "West", "", "", "", ""},
    };
    for (const Sign& s : signs) {
        SCOPED_TRACE(s.lat);
        d.txtGeoBr->setText(QString::fromUtf8(s.lat));
        d.txtGeoLg->setText(QString::fromUtf8(s.lon));
        d.cmbGeoNS->setCurrentText(QString::fromUtf8(s.ns));
        d.cmbGeoWO->setCurrentText(QString::fromUtf8(s.wo));
        d.Check_Richtung();
        EXPECT_EQ(d.txtGeoBr->text().trimmed(), QString::fromUtf8(s.latAfter).trimmed());
        EXPECT_EQ(d.txtGeoLg->text(), QString::fromUtf8(s.lonAfter));
    }

    // The templates: the comma form in the decimal form, point texts kept.
    arrGeoRfPkt[2].LonText = gms("+010°00'00,00");
    arrGeoRfPkt[2].LatText = QString();
    d.Set_Geo_TextFelder();
    EXPECT_EQ(tiklon::strGeoText1, QStringLiteral("+000,000000"));
    EXPECT_EQ(tiklon::strGeoText2, QStringLiteral("+ 00,000000"));
    EXPECT_EQ(arrGeoRfPkt[2].LonText.trimmed(), gms("+010°00'00,00"));
    EXPECT_EQ(arrGeoRfPkt[2].LatText.trimmed(), QStringLiteral("+ 00,000000"));
    form(d, false);
    // form() has already filled the empty texts, so this one is emptied again to see the template
    // of the new form arrive.
    arrGeoRfPkt[3].LonText = QString();
    d.Set_Geo_TextFelder();
    EXPECT_EQ(tiklon::strGeoText1, gms("+000°00'00,00"));
    EXPECT_EQ(arrGeoRfPkt[3].LonText.trimmed(), gms("+000°00'00,00"));

    // A point's texts from its degrees.
    form(d, true);
    tiklon::GeoRfptRecord& p = arrGeoRfPkt[4];
    p.Lat = -33.5;
    p.Lon = 18.25;
    // A point at x = 0 and y = 100 puts its label 10 pixels to the right and 10 below, at 10 and
    // 110. Zero is an ordinary position here, and the point still becomes defined.
    p.xPix = 0;
    p.yPix = 100;
    arrRefPkt[4].Status = false;
    d.Set_Geotext(4);
    EXPECT_EQ(p.LatText.trimmed(), QStringLiteral("- 33,500000"));
    EXPECT_EQ(p.LonText.trimmed(), QStringLiteral("+018,250000"));
    EXPECT_EQ(p.InfoText.trimmed(), QStringLiteral("P4\r\nLänge :+018,250000\r\nBreite:- 33,500000"));
    EXPECT_EQ(d.NS_Sign, QStringLiteral("- "));
    EXPECT_EQ(d.OW_Sign, QStringLiteral("+"));
    EXPECT_EQ(p.xTxt, 10);
    EXPECT_EQ(p.yTxt, 110);
    EXPECT_TRUE(arrRefPkt[4].Status);
    // Near the bottom the label stands above the point.
    const double w = m.surface().TextWidth(QStringLiteral("A")) * m.Bzf;
    // The map is 300 high, so y = 295 leaves no room below. The label then goes up by four widths
    // of "A", scaled by Bzf, and 10 more, while its x stays at the point's own 50 without the
    // offset.
    p.xPix = 50;
    p.yPix = 300 - 5;
    d.Set_Geotext(4);
    EXPECT_EQ(p.xTxt, 50);
    EXPECT_EQ(p.yTxt, vb::CLng(p.yPix - 4 * w - 10));
    EXPECT_LT(p.yTxt, p.yPix);
    // In degrees, minutes and seconds.
    form(d, false);
    // The longitude is still 18.25 from above: 0.25 of a degree is 15 minutes, hence 18°15', and
    // 48.5 gives 48°30'.
    p.Lat = 48.5;
    d.Set_Geotext(4);
    EXPECT_EQ(p.LatText.trimmed(), gms("+ 48°30'00,00"));
    EXPECT_EQ(p.LonText.trimmed(), gms("+018°15'00,00"));
}

// Esc in a degree box with the map's box empty asks to delete the chosen
// point by its name; "Nein" keeps it, "Ja" deletes that point alone.
TEST_F(GeoPointPage, EscInADegreeBoxNamesThePointItWouldDelete)
{
    frmGrid& d = geoPage(400, 300);
    tiklon::forms::Map& m = *tiklon::Map;
    form(d, true);
    // Two defined points are needed, so that deleting point 4 can be told from deleting everything
    // or the wrong one.
    for (int n : {4, 5}) {
        arrRefPkt[size_t(n)].Status = true;
        arrGeoRfPkt[size_t(n)].xPix = 100 * n;
        arrGeoRfPkt[size_t(n)].yPix = 150;
        arrGeoRfPkt[size_t(n)].Lat = 48.5;
        arrGeoRfPkt[size_t(n)].LatText = QStringLiteral("+ 48,500000");
        arrGeoRfPkt[size_t(n)].Lon = 10.75;
        arrGeoRfPkt[size_t(n)].LonText = QStringLiteral("+010,750000");
    }
    select(d, 4);
    d.txtGeoBr->setText(QStringLiteral("+ 48,500000"));
    // With the map's box empty, the question has no box text to show and must fall back on the
    // name of the point chosen in the schematic.
    m.setBoxText(QString());
    m.Text2->Tag = QStringLiteral("Text2");
    // Fetched before the loop, because the second pass deletes the point. The check for an empty
    // name keeps the comparison below from passing with nothing in the question.
    const QString name = tiklon::refPointCaption(4);
    ASSERT_FALSE(name.isEmpty());
    // "Nein" comes first: it leaves the point defined, so the second pass can ask about the same
    // point again and delete it.
    for (int answer : {ui::vbNo, ui::vbYes}) {
        SCOPED_TRACE(answer);
        testenv::host().reset();
        testenv::host().answerMessage(answer);
        press(d.txtGeoBr, 3, Qt::Key_Escape);
        ASSERT_NE(testenv::host().lastMessage(), nullptr);
        EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Karteneintrag löschen?"));
        EXPECT_EQ(testenv::host().lastMessage()->text, name);
        EXPECT_EQ(arrRefPkt[4].Status, answer == ui::vbNo);
        EXPECT_TRUE(arrRefPkt[5].Status);
    }
}

// Keys typed over the whole text of each degree box, in either degree form:
// short, whole, long, with a comma, as degrees, minutes and seconds, and a
// metric value of a zone. The box left shows the value read whole in its
// form's layout, or keeps what was typed and names its form; taking the
// point stores the value read, or nothing.
TEST_F(GeoPointPage, EveryTypedDegreeIsReadWholeOrNamed)
{
    frmGrid& d = geoPage();
    // A value of NAN marks a text that cannot be read. Such a row expects the box to keep what was
    // typed, the refusal both as key message and as message box, and nothing stored.
    struct Case {
        bool decimal;
        bool latitude;
        const char* typed;
        const char* shown;  // after leaving
        double value;       // taken; NAN: refused with `refusal`
        const char* refusal;
    };
    // 12°55'30 is 12 + 55/60 + 30/3600 = 12.925, so the same value is reached from either notation
    // and shown in the layout of the form in force. "12,925000123" is cut to six decimals on show;
    // the 1e-6 allowed below covers the rest. 47°75' fails because minutes end at 59.
    const Case cases[] = {
        {true, false, "13", "+013,000000", 13, nullptr},
        {true, false, "12,925000", "+012,925000", 12.925, nullptr},
        {true, false, "12,925000123", "+012,925000", 12.925, nullptr},
        {true, false, "12.925", "+012,925000", 12.925, nullptr},
        {true, false, "12°55'30", "+012,925000", 12.925, nullptr},
        {true, true, "5", "+ 05,000000", 5, nullptr},
        {true, true, "-47,5", "- 47,500000", -47.5, nullptr},
        {false, true, "47°30'", "+ 47°30'00,00\u00A8", 47.5, nullptr},
        {false, false, "12,925", "+012°55'30,00\u00A8", 12.925, nullptr},
        {false, false, "12°55'30", "+012°55'30,00\u00A8", 12.925, nullptr},
        {true, false, "32500400", "32500400", NAN,
         "Die Länge 32500400 ist keine Gradangabe: erlaubt sind Dezimalgrad (z.B. 12,925 oder 12.925) oder "
         "Grad, Minuten und Sekunden (z.B. 12°55'30)."},
        {false, true, "47°75'", "47°75'", NAN, "Die Breite 47°75' ist keine Gradangabe: Minuten und Sekunden reichen bis 59."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        form(d, c.decimal);
        // A click on the label of the point still chosen releases it.
        select(d, 1);
        // When the previous row left point 1 selected, the first click released it and disabled
        // the boxes. A second click selects it again, so each row starts with the point selected.
        if (!d.txtGeoLg->isEnabled())
            select(d, 1);
        // Both boxes get a valid text first, so the coordinate not under test can never be the
        // cause of a refusal.
        d.txtGeoLg->setText(c.decimal ? QStringLiteral("+010,000000") : gms("+010°00'00,00"));
        d.txtGeoBr->setText(c.decimal ? QStringLiteral("+ 50,000000") : gms("+ 50°00'00,00"));
        // Puts the hemispheres back to north and east, since a row such as "-47,5" may have left
        // them changed for the next one.
        d.cmbGeoNS->setCurrentText(QStringLiteral("Nord"));
        d.cmbGeoWO->setCurrentText(QStringLiteral("Ost"));
        d.txt_Geo_X_Pix->setText(QStringLiteral("120"));
        d.txt_Geo_Y_Pix->setText(QStringLiteral("80"));
        // Known stored degrees, 10 and 50, let the refused rows prove that the old value survived
        // the attempt.
        arrGeoRfPkt[1].Lon = 10;
        arrGeoRfPkt[1].Lat = 50;
        testenv::host().reset();
        QLineEdit* box = c.latitude ? d.txtGeoBr : d.txtGeoLg;
        box->setFocus();
        // With the whole text selected, the first key replaces everything. Without the selection
        // the keys would type over single digits of the layout, which is a different path.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        ASSERT_TRUE(box->hasSelectedText());
        QTest::keyClicks(box, QString::fromUtf8(c.typed));
        // Sent straight to the box, so leaving it is handled even if the test window is not the
        // active one and Qt would deliver no focus change.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box, &out);
        EXPECT_EQ(box->text(), QString::fromUtf8(c.shown));
        if (std::isnan(c.value))
            testenv::host().answerMessage(ui::vbOK);
        d.Geo_Rfpt_Take();
        // Read after the take, from the coordinate under test. The other one keeps its prefilled
        // value and is not looked at.
        const double taken = c.latitude ? arrGeoRfPkt[1].Lat : arrGeoRfPkt[1].Lon;
        if (std::isnan(c.value)) {
            EXPECT_EQ(d.keyMessage(), QString::fromUtf8(c.refusal));
            ASSERT_NE(testenv::host().lastMessage(), nullptr);
            EXPECT_EQ(testenv::host().lastMessage()->text, QString::fromUtf8(c.refusal));
            EXPECT_EQ(taken, c.latitude ? 50 : 10);
        } else {
            EXPECT_NEAR(taken, c.value, 1e-6);
            // The pixel from the box arrives together with the degrees, which shows that the whole
            // point was stored and not just its value.
            EXPECT_EQ(arrGeoRfPkt[1].xPix, 120);
        }
    }
}

// P3 clicked on the map (its box open), P1 chosen in the schematic: every
// road to "Karteneintrag löschen?" names the point that "Ja" deletes, and
// deletes that one alone. A degree box of the dialog means the chosen point,
// the map's box, its keys and the toolbar the point the box shows.
TEST_F(GeoPointPage, EveryDeleteQuestionNamesThePointJaDeletes)
{
    frmGrid& d = geoPage(400, 300);
    tiklon::forms::Map& m = *tiklon::Map;
    form(d, true);
    const QString p3Box = QStringLiteral("P3\r\nLänge :+010,750000\r\nBreite:+ 48,500000");
    // Each road is a callable, so keys, map window and toolbar run through the same setup and the
    // same checks. The lambdas capture the dialog and the map by reference, and both outlive the
    // table.
    struct Case {
        const char* road;
        std::function<void()> ask;
        int deleted;
        bool boxText;  // the question shows the box's text, else the point's name
    };
    const Case cases[] = {
        {"Esc in the latitude box", [&] { press(d.txtGeoBr, 3, Qt::Key_Escape); }, 1, false},
        {"Esc in the longitude box", [&] { press(d.txtGeoLg, 3, Qt::Key_Escape); }, 1, false},
        {"Esc in the map's box", [&] { QTest::keyClick(m.Text2, Qt::Key_Escape); }, 3, true},
        {"Ctrl+Entf in the map's box", [&] { QTest::keyClick(m.Text2, Qt::Key_Delete, Qt::ControlModifier); }, 3, true},
        {"Esc on the map window", [&] { QTest::keyClick(&m, Qt::Key_Escape); }, 3, true},
        {"toolbar Del",
         [&] {
             // The button is enabled and shown by hand, because the state of the toolbar is not
             // what is being tested; the handler is then called as a release of mouse button 1
             // would call it.
             QAction* del = tiklon::frmMDI->button(QStringLiteral("Del"));
             del->setEnabled(true);
             del->setVisible(true);
             tiklon::frmMDI->Toolbar1_MouseUp(1, del);
         },
         3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        // The case before has deleted one of the two points, so both are defined anew for every
        // road.
        for (int n : {1, 3}) {
            arrRefPkt[size_t(n)].Status = true;
            arrGeoRfPkt[size_t(n)].xPix = 100 * n;
            arrGeoRfPkt[size_t(n)].yPix = 150;
            arrGeoRfPkt[size_t(n)].Lat = 48.5;
            arrGeoRfPkt[size_t(n)].LatText = QStringLiteral("+ 48,500000");
            arrGeoRfPkt[size_t(n)].Lon = 10.75;
            arrGeoRfPkt[size_t(n)].LonText = QStringLiteral("+010,750000");
        }
        // P3 was clicked on the map: its box shows it ...
        m.Text2->Tag = QStringLiteral("No");
        m.setBoxText(p3Box);
        m.Text2->show();
        m.Text2->Tag = QStringLiteral("Old");
        // ... and P1 is chosen in the schematic.
        d.fraGeoPoints->Tag = QStringLiteral("1");
        testenv::host().reset();
        testenv::host().answerMessage(ui::vbYes);
        c.ask();
        ASSERT_NE(testenv::host().lastMessage(), nullptr);
        EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Karteneintrag löschen?"));
        // A road through a degree box must show the caption of point 1. The other roads show the
        // text of the box, compared without surrounding blanks.
        EXPECT_EQ(testenv::host().lastMessage()->text.trimmed(),
                  c.boxText ? p3Box : tiklon::refPointCaption(c.deleted));
        EXPECT_EQ(arrRefPkt[1].Status, c.deleted != 1);
        EXPECT_EQ(arrRefPkt[3].Status, c.deleted != 3);
    }
}

TEST_F(GeoPointPage, ADecimalLatitudeTypedKeepsTheCommaInTheFile)
{
    frmGrid& d = geoPage();
    form(d, true);
    d.Set_Geo_TextFelder();
    d.txtGeoBr->setText(tiklon::strGeoText2);
    // Position 2 is the first degree digit of "+ 00,000000": 4 and 8 fill 2 and 3, the comma at 4
    // is passed, and 5 lands at position 5. The longitude starts at 1, as it has three degree
    // digits and no blank after the sign.
    d.txtGeoBr->setCursorPosition(2);
    // The comma typed at its place passes it.
    QTest::keyClicks(d.txtGeoBr, QStringLiteral("48,5"));
    EXPECT_EQ(d.txtGeoBr->text(), QStringLiteral("+ 48,500000"));
    d.txtGeoLg->setText(tiklon::strGeoText1);
    d.txtGeoLg->setCursorPosition(1);
    QTest::keyClicks(d.txtGeoLg, QStringLiteral("012,5"));
    EXPECT_EQ(d.txtGeoLg->text(), QStringLiteral("+012,500000"));
    // Every point taken from such texts: the file holds the texts as typed,
    // in the layout of the decimal templates.
    for (int n = 1; n <= 9; ++n) {
        // place() defines the point with its degrees; the two texts are then replaced by those
        // typed above, so the file is written from texts that came through the boxes.
        place(n, 10 + 20 * n, 10 + 15 * n, 12.5, 48.5);
        arrGeoRfPkt[size_t(n)].LatText = d.txtGeoBr->text();
        arrGeoRfPkt[size_t(n)].LonText = d.txtGeoLg->text();
    }
    tiklon::strMapPath = testenv::tempDir() + QStringLiteral("/Karte.bmp");
    ASSERT_TRUE(tiklon::Write_GeoCalFile());
    const QStringList lines = vb::readTextLines(tiklon::Cal_FileName());
    // Counting the lines with the latitude catches both a point that is missing and one written
    // twice. The longitude must stand in the same line.
    int pointLines = 0;
    for (const QString& line : lines) {
        if (!line.contains(QStringLiteral("+ 48,500000")))
            continue;
        ++pointLines;
        EXPECT_TRUE(line.contains(QStringLiteral("+012,500000"))) << line.toStdString();
    }
    EXPECT_EQ(pointLines, 9);
    // A number written with a decimal point anywhere in the file would show that a value had been
    // formatted anew instead of the typed text being used.
    EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("48.5")));
}

// --- the schematic ---------------------------------------------------------------------------

TEST_F(GeoPointPage, TheSchematicShowsThePointsOfEachScheme)
{
    frmGrid& d = geoPage();
    // The option is a pointer to a member of the dialog, so one table can name the radio buttons
    // before a case is applied to the dialog at hand.
    struct Case {
        const char* name;
        QRadioButton* frmGrid::*option;
        bool straight;
        std::vector<int> defined;
        int nRfpt;
        std::vector<int> drawn;
    };
    // With straight lines, one defined axis point settles which axis is used: P4 leaves 4 and 6,
    // P8 leaves 2 and 8. If points of both axes are defined, all four stay. The count remains 4 in
    // each of these cases, even with two dots drawn. Curved axes add the middle point 5.
    const Case cases[] = {
        {"four corners", &frmGrid::optGeo4Pt, true, {}, 4, {1, 3, 7, 9}},
        {"axes, nothing defined", &frmGrid::optGeoAxe, true, {}, 4, {2, 4, 6, 8}},
        {"axes, P4 defined", &frmGrid::optGeoAxe, true, {4}, 4, {4, 6}},
        {"axes, P8 defined", &frmGrid::optGeoAxe, true, {8}, 4, {2, 8}},
        {"axes, P2 and P4", &frmGrid::optGeoAxe, true, {2, 4}, 4, {2, 4, 6, 8}},
        {"curved axes", &frmGrid::optGeoAxe, false, {}, 5, {2, 4, 5, 6, 8}},
        {"nine", &frmGrid::optGeo9Pt, false, {1, 5}, 9, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The scheme on the axes depends on which points are defined, so the state left by the
        // previous case has to go first.
        for (int k = 1; k <= 9; ++k)
            arrRefPkt[size_t(k)].Status = false;
        for (int k : c.defined)
            arrRefPkt[size_t(k)].Status = true;
        // Set before the scheme option, because switching straight lines can itself choose another
        // scheme and disable options, which would undo the choice.
        d.chkGerade->setChecked(c.straight);
        (d.*c.option)->setChecked(true);
        d.Draw_picGeo();
        EXPECT_EQ(d.nRfpt, c.nRfpt);
        for (int k = 1; k <= 9; ++k) {
            SCOPED_TRACE(k);
            const tiklon::RefPointRecord& p = arrRefPkt[size_t(k)];
            // A point outside the scheme is marked with -1 in both x values, so old positions from
            // the previous drawing must not remain.
            const bool drawn = std::find(c.drawn.begin(), c.drawn.end(), k) != c.drawn.end();
            if (!drawn) {
                EXPECT_EQ(p.xPic, -1);
                EXPECT_EQ(p.xPic2, -1);
                continue;
            }
            EXPECT_NEAR(p.xPic2 - p.xPic, 25, 1);
            EXPECT_EQ(p.Name.text(), QStringLiteral("P") + QString::number(k) + QLatin1Char(' '));
            // The colour tells the state: 9 for a defined point, 12 for one still open. In the
            // nine-point case that separates points 1 and 5 from the other seven.
            EXPECT_EQ(dot(d, k), common::standardColour(p.Status ? 9 : 12));
        }
    }
    // Nine points: rows numbered from the top, left to right.
    for (int row = 0; row < 3; ++row) {
        const auto& a = arrRefPkt[size_t(3 * row + 1)];
        const auto& b = arrRefPkt[size_t(3 * row + 2)];
        const auto& c = arrRefPkt[size_t(3 * row + 3)];
        EXPECT_LT(a.xPic, b.xPic);
        EXPECT_LT(b.xPic, c.xPic);
        if (row > 0) {
            EXPECT_LT(arrRefPkt[size_t(3 * row - 2)].yPic, a.yPic);
        }
    }
    // The page set up.
    EXPECT_EQ(d.windowTitle(), QStringLiteral("geografisches Koordinatennetz erstellen"));
    EXPECT_EQ(d.lblInfo->text(), res(1580));
    EXPECT_TRUE(d.pageShown(d.picOptions[2]));
    // The label shows on point 3's dot.
    d.Show_RefPkt(3);
    EXPECT_EQ(d.lblTikLonPkt->text(), QStringLiteral("P3 "));
    // An offset of 12 puts the label at the middle of a dot about 25 pixels wide.
    EXPECT_EQ(d.lblTikLonPkt->pos(), QPoint(arrRefPkt[3].xPic + 12, arrRefPkt[3].yPic + 12));
}

TEST_F(GeoPointPage, TheStatusBarHintsFollowThePage)
{
    frmGrid& d = geoPage();
    d.Info();
    ui::PanelStatusBar& bar = *tiklon::frmMDI->InfoBar;
    EXPECT_EQ(bar.panelText(1), res(664));
    EXPECT_EQ(bar.panelText(2), res(666));
    EXPECT_EQ(bar.panelText(3), res(668));
    EXPECT_EQ(bar.Tag, QStringLiteral("Grd"));
    EXPECT_EQ(ui::mousePointer(tiklon::Map.get()), ui::vbCrosshair);
    // After leaving the options, Info() must empty the hints of the geographic page again and take
    // the cross away, while the third panel keeps its text.
    d.ResetpicOptions();
    d.Info();
    EXPECT_TRUE(bar.panelText(1).isEmpty());
    EXPECT_EQ(bar.panelText(3), res(668));
    EXPECT_EQ(ui::mousePointer(tiklon::Map.get()), ui::vbDefault);
}

// --- the question after a placement -------------------------------------------------------------

TEST_F(GeoPointPage, TheQuestionTakesOrDiscardsThePlacedPoint)
{
    frmGrid& d = geoPage();
    form(d, true);
    d.optGeo9Pt->setChecked(true);
    tiklon::forms::Map& m = *tiklon::Map;
    struct Case {
        const char* answer;  // nullptr: the take command is off, nothing asked
        bool taken;
    };
    // The last row follows "Ja" deliberately: with the take command off nothing is asked, and the
    // placed point is dropped just as after "Nein" or after closing the window.
    const Case cases[] = {{"Nein", false}, {"close", false}, {"Ja", true}, {nullptr, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer ? c.answer : "disabled");
        // Sets the points up anew before each answer, so that the point taken under "Ja" does not
        // count as defined in the last row. The drawing after it renews the names that select()
        // reads.
        tiklon::Dim_Geo_Linien();
        d.Draw_picGeo();
        // A tag left over from the last round would make the click release the point instead of
        // selecting it.
        d.lblTikLonPkt->Tag.clear();
        select(d, 1);
        d.txtGeoBr->setText(QStringLiteral("+ 48,500000"));
        d.txtGeoLg->setText(QStringLiteral("+012,500000"));
        // Comes after the degrees, so that by the time of the question the point has both its
        // texts and its pixel.
        placeOnMap(d, 100, 80);
        ASSERT_TRUE(m.Text2->isVisible());
        if (!c.answer)
            tiklon::Set_ToolbarState(false);
        else
            answerInfo(QString::fromLatin1(c.answer));
        // An empty title after the call is the sign that no question was shown, so the one from
        // the previous row must be wiped.
        infoTitle.clear();
        d.Quest_Take_Rfpt();
        EXPECT_EQ(infoTitle.isEmpty(), c.answer == nullptr);
        EXPECT_EQ(arrRefPkt[1].Status, c.taken);
        EXPECT_TRUE(m.Text2->isHidden());
        EXPECT_FALSE(tiklon::frmMDI->mnuRfpTake->Enabled());
        if (c.taken) {
            EXPECT_EQ(d.lblInfo->text(), QStringLiteral("Referenzpunkt P1 wurde übernommen."));
            EXPECT_EQ(arrGeoRfPkt[1].xPix, 100);
            EXPECT_DOUBLE_EQ(arrGeoRfPkt[1].Lat, 48.5);
        } else {
            // A discarded placement empties the pixel boxes too; otherwise the refused position
            // could still be taken later.
            EXPECT_TRUE(d.txt_Geo_X_Pix->text().isEmpty());
            EXPECT_TRUE(d.txt_Geo_Y_Pix->text().isEmpty());
        }
    }
}

TEST_F(GeoPointPage, TheTakeQuestionShowsWholeAndTheInfoNamesThePointTaken)
{
    frmGrid& d = geoPage();
    form(d, true);
    d.optGeo9Pt->setChecked(true);
    select(d, 7);
    d.txtGeoBr->setText(QStringLiteral("+ 48,500000"));
    d.txtGeoLg->setText(QStringLiteral("+012,500000"));
    placeOnMap(d, 120, 90);
    // Another map datum checks the points again, which empties the frame's
    // point number.
    d.cmbGeoDatum->setCurrentText(QStringLiteral("European_1950"));
    // Called by hand after the text is set. The question and the final hint must then get point 7
    // from somewhere other than the frame's tag.
    d.cmbGeoDatum_Change();
    bool whole = false;
    bool onScreen = false;
    // The callback runs while the question is open, since its geometry can be measured at no other
    // time. The text counts as whole if the label is at least as large as its size hint, lies
    // inside the window and does not overlap the help button.
    answerInfo(QStringLiteral("Ja"), [&](tiklon::forms::frmInfo& info) {
        const QLabel& label = *info.Label1;
        whole = label.width() >= label.sizeHint().width() && label.height() >= label.sizeHint().height() &&
                info.rect().contains(label.geometry()) && !label.geometry().intersects(info.cmdHelp->geometry());
        onScreen = ui::workArea(&info).contains(info.frameGeometry());
    });
    d.Quest_Take_Rfpt();
    EXPECT_EQ(infoTitle, QStringLiteral("Koordinaten übernehmen?"));
    EXPECT_TRUE(infoText.startsWith(QStringLiteral("P7"))) << infoText.toStdString();
    EXPECT_TRUE(whole);
    EXPECT_TRUE(onScreen);
    EXPECT_TRUE(arrRefPkt[7].Status);
    EXPECT_EQ(d.lblInfo->text(), QStringLiteral("Referenzpunkt P7 wurde übernommen."));
}

// --- the options -----------------------------------------------------------------------------

TEST_F(GeoPointPage, StraightLinesSwitchTheSchemes)
{
    frmGrid& d = geoPage();
    d.optGeo9Pt->setChecked(true);
    // The first click turns straight lines on: nine points make no sense there, so the dialog
    // falls back to the four corners. The second click turns them off and brings back nine, with
    // the corner option disabled in turn.
    d.chkGerade->click();
    EXPECT_TRUE(d.optGeo4Pt->isChecked());
    EXPECT_FALSE(d.optGeo9Pt->isEnabled());
    EXPECT_EQ(d.optGeoAxe->text(), QStringLiteral("2 Achsenpunkte"));
    EXPECT_EQ(d.nRfpt, 4);
    d.chkGerade->click();
    EXPECT_TRUE(d.optGeo9Pt->isChecked());
    EXPECT_FALSE(d.optGeo4Pt->isEnabled());
    EXPECT_EQ(d.optGeoAxe->text(), QStringLiteral("5 Achsenpunkte"));
    EXPECT_EQ(d.nRfpt, 9);
    // With curved lines the axes need five points, the middle one included, so the count goes from
    // 9 to 5 and the hint gains a sentence about the points the program adds.
    d.optGeoAxe->setChecked(true);
    EXPECT_EQ(d.nRfpt, 5);
    EXPECT_EQ(d.lblInfo->text(),
              res(1580) + QStringLiteral("\nDie restlichen Referenzpunkte werden vom Programm maßstabsgetreu ergänzt."));
}

TEST_F(GeoPointPage, TheDegreeFormConvertsEveryText)
{
    frmGrid& d = geoPage();
    form(d, false);
    // P1 defined, P2 placed but undefined, P3 at 0/0 with a pixel, the rest empty.
    place(1, 30, 40, 12.5, -48.25);
    tiklon::GeoRfptRecord& p2 = arrGeoRfPkt[2];
    p2.xPix = 50;
    p2.yPix = 60;
    p2.Lon = 13;
    p2.Lat = 47;
    p2.LonText = gms("+013°00'00,00");
    arrGeoRfPkt[3].xPix = 70;
    d.txtGeoLg->setText(gms("+012°30'00,00"));
    d.txtGeoBr->setText(QString());
    d.cmbGeoWO->setCurrentText(QStringLiteral("Ost"));
    // Marks the graticule as incomplete and empties its lines, so any line found after a
    // conversion would have been computed without need.
    tiklon::bGeoLinesComplete = false;
    tiklon::arrBGridLines.clear();

    // Checking the option converts the stored texts, unlike form(), which just switches. 12°30'
    // becomes 12,5 and 48°15' becomes 48,25, with the southern sign kept.
    d.optGeoDEC->setChecked(true);
    EXPECT_TRUE(tiklon::nGeoFormat);
    EXPECT_EQ(tiklon::strGeoText1, QStringLiteral("+000,000000"));
    EXPECT_EQ(d.txtGeoLg->text(), QStringLiteral("+012,500000"));
    EXPECT_EQ(arrGeoRfPkt[1].LonText.trimmed(), QStringLiteral("+012,500000"));
    EXPECT_EQ(arrGeoRfPkt[1].LatText.trimmed(), QStringLiteral("- 48,250000"));
    EXPECT_EQ(arrGeoRfPkt[1].InfoText.trimmed(), QStringLiteral("P1\r\nLänge :+012,500000\r\nBreite:- 48,250000"));
    // An undefined point is cleared, its pixel too.
    EXPECT_EQ(p2.xPix, 0);
    EXPECT_EQ(p2.yPix, 0);
    EXPECT_EQ(p2.Lon, 0);
    EXPECT_EQ(p2.LonText.trimmed(), QStringLiteral("+000,000000"));
    EXPECT_EQ(p2.InfoText.trimmed(), QStringLiteral("P2\r\nLänge :+000,000000\r\nBreite:+ 00,000000"));
    // An incomplete graticule is not computed.
    EXPECT_TRUE(tiklon::arrBGridLines.empty());

    // Back to degrees, minutes, seconds: undefined points and points at 0/0 stay.
    p2.xPix = 50;
    p2.Lon = 13;
    p2.LonText = QStringLiteral("+013,000000");
    arrGeoRfPkt[3].xPix = 70;
    arrGeoRfPkt[3].LonText = QStringLiteral("+000,000000");
    d.txtGeoBr->setText(QString());
    d.optGeoGMS->setChecked(true);
    EXPECT_FALSE(tiklon::nGeoFormat);
    EXPECT_EQ(tiklon::strGeoText2, gms("+ 00°00'00,00"));
    EXPECT_EQ(d.txtGeoLg->text(), gms("+012°30'00,00"));
    // An empty box stays empty in both directions and is not filled with a template or a zero.
    EXPECT_TRUE(d.txtGeoBr->text().isEmpty());
    EXPECT_EQ(arrGeoRfPkt[1].LatText.trimmed(), gms("- 48°15'00,00"));
    EXPECT_EQ(arrGeoRfPkt[1].InfoText.trimmed(),
              QStringLiteral("P1\r\nLänge :") + gms("+012°30'00,00") + QStringLiteral("\r\nBreite:") +
                  gms("- 48°15'00,00"));
    EXPECT_EQ(p2.LonText.trimmed(), gms("+013°00'00,00"));  // xPix and Lon set: converted
    EXPECT_EQ(arrGeoRfPkt[3].LonText.trimmed(), QStringLiteral("+000,000000"));
    EXPECT_TRUE(tiklon::arrBGridLines.empty());
    EXPECT_TRUE(testenv::host().messages().isEmpty());
}

TEST_F(GeoPointPage, ALoadedDialogShowsTheFormInEffect)
{
    for (bool decimal : {true, false}) {
        SCOPED_TRACE(decimal);
        // Set before the dialog is opened, because the option buttons must follow the flag on
        // loading and must not overwrite it.
        tiklon::nGeoFormat = decimal;
        frmGrid& d = open(18);
        place(1, 30, 40, 12.5, 48.5);
        const QString lon = arrGeoRfPkt[1].LonText;
        EXPECT_EQ(d.optGeoDEC->isChecked(), decimal);
        EXPECT_EQ(d.optGeoGMS->isChecked(), !decimal);
        EXPECT_EQ(tiklon::nGeoFormat, decimal);
        EXPECT_EQ(arrGeoRfPkt[1].LonText.text(), lon);
        // The dialog has to be gone before the next round, so that it is loaded afresh and reads
        // the other form.
        ui::unloadAllForms();
    }
}

// --- selecting and taking ----------------------------------------------------------------------

TEST_F(GeoPointPage, SelectingAPoint)
{
    frmGrid& d = geoPage();
    form(d, true);
    d.Set_Geo_TextFelder();
    // In the four-corner scheme only the corners are chosen.
    d.chkGerade->setChecked(true);
    d.optGeo4Pt->setChecked(true);
    // Edge and middle points are not free in the four-corner scheme, and "Referenzpunkt" names no
    // point. The click must leave both tags empty, which means that nothing is selected.
    for (const char* caption : {"P2 ", "P4 ", "P5 ", "P6 ", "P8 ", "Referenzpunkt"}) {
        SCOPED_TRACE(caption);
        d.lblTikLonPkt->setText(QString::fromLatin1(caption));
        d.lblTikLonPkt->Tag.clear();
        d.fraGeoPoints->Tag.clear();
        d.lblTikLonPkt_Click();
        EXPECT_TRUE(d.lblTikLonPkt->Tag.isEmpty());
        EXPECT_TRUE(d.fraGeoPoints->Tag.isEmpty());
    }
    d.lblTikLonPkt->setText(QStringLiteral("P3 "));
    d.lblTikLonPkt_Click();
    // A selected point shows in two places: "Fix" on the label says that one is held, and the
    // frame's tag holds its number. Releasing clears the label's tag.
    EXPECT_EQ(d.lblTikLonPkt->Tag, QStringLiteral("Fix"));
    EXPECT_EQ(d.fraGeoPoints->Tag, QStringLiteral("3"));
    EXPECT_EQ(d.fraGeoTxt->title(), QStringLiteral("P3 : Länge und Breite eingeben"));
    EXPECT_EQ(d.lblTikLonPkt->toolTip(), QStringLiteral("Referenzpunkt P3 in der Karte anklicken"));
    EXPECT_EQ(d.lblTikLonPkt->frameShape(), QFrame::Box);
    EXPECT_TRUE(d.txtGeoBr->isEnabled());
    EXPECT_EQ(d.txtGeoLg->text(), QStringLiteral("+000,000000"));
    EXPECT_EQ(ui::mousePointer(tiklon::Map.get()), ui::vbCrosshair);
    EXPECT_TRUE(d.lblInfo->text().startsWith(QStringLiteral("Referenzpunkt P3  in der Karte aufsuchen,")));
    // A second click releases it.
    d.lblTikLonPkt_Click();
    // Releasing also locks the degree boxes and takes the cross from the map, so no press there
    // can place a point with none selected.
    EXPECT_TRUE(d.lblTikLonPkt->Tag.isEmpty());
    EXPECT_EQ(d.lblInfo->text(), QStringLiteral("Referenzpunkt im gelben Fenster oben rechts auswählen und definieren.\n"));
    EXPECT_FALSE(d.txtGeoBr->isEnabled());
    EXPECT_FALSE(d.fraGeoTxt->isEnabled());
    EXPECT_EQ(ui::mousePointer(tiklon::Map.get()), ui::vbDefault);

    // An empty caption outside the nine-point scheme asks; Yes switches to nine points.
    const int answers[] = {ui::vbNo, ui::vbCancel, ui::vbYes};
    for (int answer : answers) {
        SCOPED_TRACE(answer);
        // Sets the scheme back for every answer, because "Ja" leaves the dialog with nine points
        // and curved lines. "Nein" and cancel must change nothing.
        d.chkGerade->setChecked(true);
        d.optGeo4Pt->setChecked(true);
        d.lblTikLonPkt->setText(QString());
        testenv::host().reset();
        testenv::host().answerMessage(answer);
        d.lblTikLonPkt_Click();
        ASSERT_NE(testenv::host().lastMessage(), nullptr);
        EXPECT_EQ(testenv::host().lastMessage()->text,
                  QStringLiteral("Nur 4 Punkte sind derzeit veränderbar.\rWollen Sie auch diesen Referenzpunkt verändern?"));
        EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Referenzpunkt ändern"));
        EXPECT_EQ(d.optGeo9Pt->isChecked(), answer == ui::vbYes);
        EXPECT_EQ(d.chkGerade->isChecked(), answer != ui::vbYes);
        EXPECT_TRUE(d.lblTikLonPkt->Tag.isEmpty());
    }

    // P5 after P2 and P4: the longitude from its column, the latitude from its row.
    place(2, 200, 20, 12.5, 49);
    place(4, 20, 150, 11, 48.5);
    d.lblTikLonPkt->setText(QStringLiteral("P5 "));
    d.lblTikLonPkt->Tag.clear();
    d.lblTikLonPkt_Click();
    EXPECT_EQ(d.txtGeoLg->text().trimmed(), QStringLiteral("+012,500000"));
    EXPECT_EQ(d.txtGeoBr->text().trimmed(), QStringLiteral("+ 48,500000"));
    d.lblTikLonPkt_Click();
    // P8 and P6 win when they are defined too.
    place(8, 200, 280, 12.75, 48);
    place(6, 380, 150, 13, -48.75);
    d.lblTikLonPkt_Click();
    EXPECT_EQ(d.txtGeoLg->text().trimmed(), QStringLiteral("+012,750000"));
    EXPECT_EQ(d.txtGeoBr->text().trimmed(), QStringLiteral("- 48,750000"));
    EXPECT_EQ(d.cmbGeoNS->currentText(), QStringLiteral("Süd"));
    EXPECT_TRUE(testenv::host().messages().isEmpty() || testenv::host().messages().size() == 1);
}

TEST_F(GeoPointPage, SelectingScrollsUnlessTheMapFitsOrTheMapChose)
{
    // A map larger than the window scrolls to the point's region.
    frmGrid& d = geoPage(3000, 2400);
    tiklon::forms::Map& m = *tiklon::Map;
    ASSERT_FALSE(m.HScroller->isHidden());
    form(d, true);
    d.chkScroll->setChecked(true);
    // Starts at the upper left, so that selecting point 9, the lower right one, has to move both
    // bars to their ends.
    m.HScroller->setValue(0);
    m.VScroller->setValue(0);
    select(d, 9);
    EXPECT_TRUE(d.chkScroll->isEnabled());
    EXPECT_EQ(m.HScroller->value(), m.HScroller->maximum());
    EXPECT_EQ(m.VScroller->value(), m.VScroller->maximum());
    d.lblTikLonPkt_Click();
    // Chosen by the map window: no scrolling, and the word is cleared.
    m.HScroller->setValue(0);
    // The word works once: the selection that finds it does not scroll and clears it, so the next
    // choice in the schematic scrolls again.
    d.fraGeoEingabe->Tag = QStringLiteral("NoMove");
    select(d, 3);
    EXPECT_EQ(m.HScroller->value(), 0);
    EXPECT_TRUE(d.fraGeoEingabe->Tag.isEmpty());
    d.lblTikLonPkt_Click();
    // The next dialog opens with a smaller map, so the old forms must go first. The references d
    // and m are not to be used after this, hence the new name and the fresh look at tiklon::Map.
    ui::unloadAllForms();

    // A map inside the window: no scrolling.
    frmGrid& small = geoPage(200, 150);
    ASSERT_TRUE(tiklon::Map->HScroller->isHidden());
    select(small, 9);
    EXPECT_FALSE(small.chkScroll->isEnabled());
}

// A point picked in the schematic, its place scrolled into view with the
// scroll bar: the view rebuild keeps the cross, so the press places it.
TEST_F(GeoPointPage, APressAfterScrollingToThePointPlacesIt)
{
    frmGrid& d = geoPage(3000, 2400);
    tiklon::forms::Map& m = *tiklon::Map;
    ASSERT_FALSE(m.VScroller->isHidden());
    form(d, true);
    // Switched off so that selecting the point does not scroll by itself, and the movement below
    // is the one the test makes.
    d.chkScroll->setChecked(false);
    select(d, 7);
    ASSERT_EQ(ui::mousePointer(&m), ui::vbCrosshair);
    // Kept to prove that the view really moved. If SY stayed the same, the check of the stored
    // pixel could not tell a scrolled view from an unscrolled one.
    const int before = m.SY;
    m.VScroller->setValue(m.VScroller->maximum());
    ASSERT_NE(m.SY, before);
    EXPECT_EQ(ui::mousePointer(&m), ui::vbCrosshair);
    int button = 1;
    int shift = 0;
    m.Form_MouseDown(button, shift, 50, 60);
    // Placed where the scrolled view shows it.
    EXPECT_TRUE(m.Text2->isVisible());
    // The press at 60 in the window means Bzf * 60 + SY on the map, so the stored pixel has to
    // contain the scrolled distance.
    EXPECT_EQ(arrGeoRfPkt[7].yPix, vb::CLng(double(m.Bzf) * 60 + m.SY));
}

TEST_F(GeoPointPage, TakingAPointPassesItsDegreesAlongItsLines)
{
    frmGrid& d = geoPage();
    form(d, true);
    d.Set_Geo_TextFelder();
    // Points 1 and 7 share the left column with point 4 and start at 11.0, so the new longitude
    // 10.75 must visibly overwrite a value that was already there.
    place(1, 20, 20, 11.0, 49.0);
    place(7, 20, 280, 11.0, 48.0);
    select(d, 4);
    d.txtGeoBr->setText(QStringLiteral("+ 48,500000"));
    d.txtGeoLg->setText(QStringLiteral("+010,750000"));
    placeOnMap(d, 22, 150);
    tiklon::frmMDI->GridDirty = false;
    tiklon::frmMDI->mnuRfpTake_Click();
    // The latitude goes along the row 4, 5, 6 and the longitude along the column 1, 4, 7. Points 5
    // and 6 get no longitude from this take, and they remain at 0.
    for (int n : {4, 5, 6}) {
        SCOPED_TRACE(n);
        EXPECT_DOUBLE_EQ(arrGeoRfPkt[size_t(n)].Lat, 48.5);
        EXPECT_EQ(arrGeoRfPkt[size_t(n)].LatText.trimmed(), QStringLiteral("+ 48,500000"));
    }
    EXPECT_EQ(arrGeoRfPkt[5].Lon, 0);
    EXPECT_EQ(arrGeoRfPkt[6].Lon, 0);
    for (int n : {1, 4, 7}) {
        SCOPED_TRACE(n);
        EXPECT_DOUBLE_EQ(arrGeoRfPkt[size_t(n)].Lon, 10.75);
        EXPECT_EQ(arrGeoRfPkt[size_t(n)].LonText.trimmed(), QStringLiteral("+010,750000"));
    }
    EXPECT_TRUE(arrRefPkt[4].Status);
    EXPECT_EQ(arrGeoRfPkt[4].xPix, 22);
    EXPECT_EQ(arrGeoRfPkt[4].yPix, 150);
    EXPECT_TRUE(tiklon::frmMDI->GridDirty);
    EXPECT_EQ(tiklon::Map->Grid, 18);
    EXPECT_TRUE(tiklon::Map->Text2->isHidden());
    EXPECT_TRUE(d.lblTikLonPkt->Tag.isEmpty());
    EXPECT_EQ(d.picGeo->surface().Point(arrRefPkt[4].xPic + 12, arrRefPkt[4].yPic + 10), common::standardColour(9));
    // Not complete: the take command and OK are off.
    EXPECT_FALSE(tiklon::frmMDI->mnuRfpTake->Enabled());
    EXPECT_FALSE(d.cmdOK->isEnabled());

    // South in degrees, minutes and seconds: a negative latitude.
    form(d, false);
    d.Set_Geo_TextFelder();
    select(d, 2);
    // The text carries a plus sign while the hemisphere box says "Süd", and the result is -33.5:
    // the box decides the sign, and 33°30' gives the amount.
    d.txtGeoBr->setText(gms("+ 33°30'00,00"));
    d.txtGeoLg->setText(gms("+018°15'00,00"));
    d.cmbGeoNS->setCurrentText(QStringLiteral("Süd"));
    d.cmbGeoWO->setCurrentText(QStringLiteral("Ost"));
    placeOnMap(d, 200, 20);
    tiklon::frmMDI->mnuRfpTake_Click();
    EXPECT_DOUBLE_EQ(arrGeoRfPkt[2].Lat, -33.5);
    EXPECT_DOUBLE_EQ(arrGeoRfPkt[2].Lon, 18.25);
    EXPECT_EQ(d.NS_Sign, QStringLiteral("- "));

    // A pixel box that is not a whole number: the message, the stored pixel stays.
    select(d, 2);
    // A placed point asks before it moves.
    answerInfo(QStringLiteral("Ja"));
    // The answer above has to be ready before this call, because point 2 is already defined and
    // the question whether to move it comes during the placement.
    placeOnMap(d, 210, 25);
    // Spoils the pixel box after the placement has filled it, so the take meets text it cannot
    // read as a number. The stored y of 25 then shows that the failed take left the placed
    // position alone.
    d.txt_Geo_X_Pix->setText(QStringLiteral("12x"));
    testenv::host().reset();
    testenv::host().answerMessage(ui::vbOK);
    tiklon::frmMDI->mnuRfpTake_Click();
    ASSERT_NE(testenv::host().lastMessage(), nullptr);
    EXPECT_EQ(testenv::host().lastMessage()->title, QStringLiteral("Fehler: geografische Koordinaten sichern"));
    EXPECT_NE(arrGeoRfPkt[2].xPix, 0);
    EXPECT_EQ(arrGeoRfPkt[2].yPix, 25);
}

// A position typed into the pixel boxes: "OK" is offered exactly while the
// hint asks for it, and takes the position for the point being edited, not
// for the point a closed coordinate box named last.
TEST_F(GeoPointPage, TypedPixelsOfferOkExactlyWhenTheHintAsksForIt)
{
    frmGrid& d = geoPage();
    form(d, true);
    select(d, 1);
    d.txtGeoBr->setText(QStringLiteral("+ 49,000000"));
    d.txtGeoLg->setText(QStringLiteral("+011,000000"));
    // Takes point 1 first, so that the closed coordinate box last named point 1. The typed
    // position further down must still go to point 3.
    placeOnMap(d, 20, 20);
    tiklon::frmMDI->mnuRfpTake_Click();
    ASSERT_TRUE(arrRefPkt[1].Status);
    ASSERT_TRUE(tiklon::Map->Text2->isHidden());

    select(d, 3);
    d.txtGeoBr->setText(QStringLiteral("+ 49,000000"));
    d.txtGeoLg->setText(QStringLiteral("+013,000000"));
    ASSERT_FALSE(d.cmdOK->isEnabled());
    // The map is 400 by 300, and the bounds named are one less on the far side: 399 and 299. Pixel
    // 0 lies outside as well.
    const QString outside = QStringLiteral("Bitte geben Sie die Position des Referenzpunktes in ganzen Pixeln innerhalb "
                                           "der Karte ein:\nX von 1 bis 399, Y von 1 bis 299.");
    const struct {
        const char* name;
        const char* x;
        const char* y;
        bool offered;
    } cases[] = {
        {"x only", "380", "", false},         {"not whole", "380", "2x", false},
        {"right of the map", "400", "22", false}, {"pixel 0", "380", "0", false},
        {"inside the map", "380", "22", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both boxes are emptied and typed anew through the keyboard, x first, so that hint and
        // button follow each keystroke as they would for a user. In the first row y stays empty,
        // and that alone keeps OK off.
        for (const auto& [box, text] : {std::pair{d.txt_Geo_X_Pix, c.x}, std::pair{d.txt_Geo_Y_Pix, c.y}}) {
            box->setFocus();
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Backspace);
            QTest::keyClicks(box, QString::fromLatin1(text));
        }
        EXPECT_EQ(d.lblInfo->text(), c.offered ? res(1636) : outside);
        EXPECT_EQ(d.cmdOK->isEnabled(), c.offered);
    }
    EXPECT_EQ(d.cmdOK->text(), QStringLiteral("Ok"));
    testenv::host().reset();
    d.cmdOK->click();
    EXPECT_TRUE(testenv::host().messages().isEmpty()) << testenv::host().messages().join("|").toStdString();
    EXPECT_TRUE(arrRefPkt[3].Status);
    EXPECT_EQ(arrGeoRfPkt[3].xPix, 380);
    EXPECT_EQ(arrGeoRfPkt[3].yPix, 22);
    EXPECT_DOUBLE_EQ(arrGeoRfPkt[3].Lon, 13.0);
    // Its label beside it, as a click would have put it.
    EXPECT_EQ(arrGeoRfPkt[3].xTxt, 390);
    EXPECT_EQ(arrGeoRfPkt[3].yTxt, 32);
    EXPECT_TRUE(arrGeoRfPkt[3].InfoText.text().startsWith(QStringLiteral("P3\r")));
    EXPECT_EQ(arrGeoRfPkt[1].xPix, 20);
    EXPECT_EQ(arrGeoRfPkt[1].yPix, 20);

    // No point being edited: the hint says so and OK stays off.
    d.fraGeoPoints->Tag.clear();
    d.txt_Geo_X_Pix->setText(QStringLiteral("100"));
    d.txt_Geo_Y_Pix->setText(QStringLiteral("100"));
    EXPECT_TRUE(d.lblInfo->text().startsWith(QStringLiteral("Bitte wählen Sie zuerst den Referenzpunkt aus")));
    EXPECT_FALSE(d.cmdOK->isEnabled());
}

TEST_F(GeoPointPage, TakingAPointOfACompleteCalibrationWritesTheFileFirst)
{
    frmGrid& d = geoPage();
    form(d, true);
    tiklon::strMapPath = testenv::tempDir() + QStringLiteral("/Karte.bmp");
    // Three columns and three rows give all nine points; row 1 and column 1 give point 3 * 1 + 1 +
    // 1 = 5 at pixel 200/150 with 12 and 48.5 degrees, the one changed below.
    const double lons[] = {11, 12, 13};
    const double lats[] = {49, 48.5, 48};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            place(3 * r + c + 1, 20 + 180 * c, 20 + 130 * r, lons[c], lats[r]);
    ASSERT_TRUE(tiklon::Set_RfptButtons());
    ASSERT_EQ(d.fraGeoPoints->Tag, QStringLiteral("All"));
    const QString file = tiklon::Cal_FileName();
    // Removes a file from an earlier run, so that finding one afterwards proves that the take
    // wrote it.
    QFile::remove(file);
    select(d, 5);
    answerInfo(QStringLiteral("Ja"));
    placeOnMap(d, 205, 152);
    // The point check after the placement finds every point defined.
    ASSERT_TRUE(tiklon::Set_RfptButtons());
    d.txtGeoBr->setText(QStringLiteral("+ 48,600000"));
    tiklon::frmMDI->mnuRfpTake_Click();
    ASSERT_TRUE(QFile::exists(file));
    // The file holds the values before the take.
    const QString text = vb::readTextLines(file).join(QLatin1Char('\n'));
    // The order is file first, then the change: point 5 stands in the file with 48,5, while 48.6
    // and the new pixel 205 are found in memory.
    EXPECT_TRUE(text.contains(QStringLiteral("R5  +012,000000    + 48,500000"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("48,600000")));
    EXPECT_DOUBLE_EQ(arrGeoRfPkt[5].Lat, 48.6);
    EXPECT_EQ(arrGeoRfPkt[5].xPix, 205);
}

// --- a user's road -----------------------------------------------------------------------------

TEST_F(GeoPointPage, AUsersRoadOnTheConicSheet)
{
    QFile f(QStringLiteral(VK_FIXTURES_DIR "/calibration/sheets/lcc-points.tsv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    struct Point {
        int n;
        double lon, lat;
        int x, y;
    };
    std::vector<Point> points;
    int width = 0;
    int height = 0;
    // The table is split at tabs: a row "M" holds width and height of the map, a row "P" the
    // number, longitude, latitude, x and y of a point. An empty line still gives one empty field,
    // so v[0] can be read and the line is passed over.
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QList<QByteArray> v = raw.split('\t');
        if (v[0] == "M") {
            width = v[1].toInt();
            height = v[2].toInt();
        } else if (v[0] == "P") {
            points.push_back({v[1].toInt(), v[2].toDouble(), v[3].toDouble(), v[4].toInt(), v[5].toInt()});
        }
    }
    ASSERT_EQ(points.size(), 9u);
    // Opens without geoPage(), since the way to the geographic page is part of this test: the
    // system is chosen by its option, with the dialog's own reaction to it.
    frmGrid& d = open(0, width, height);
    tiklon::strMapPath = testenv::tempDir() + QStringLiteral("/Muster.bmp");
    // The geographic system, nine points.
    testenv::host().reset();
    d.optGeogr->setChecked(true);
    d.selectTab(1);
    d.optGeo9Pt->setChecked(true);
    form(d, true);
    d.Set_Geo_TextFelder();
    testenv::host().reset();
    for (const Point& p : points) {
        SCOPED_TRACE(p.n);
        select(d, p.n);
        ASSERT_EQ(d.lblTikLonPkt->Tag, QStringLiteral("Fix"));
        // The degrees typed over the templates.
        d.txtGeoLg->setText(tiklon::strGeoText1);
        d.txtGeoBr->setText(tiklon::strGeoText2);
        d.txtGeoLg->setFocus();
        d.txtGeoLg->setCursorPosition(1);
        // The padding makes the typed text fit the template exactly: three whole digits, the
        // separator and six decimals are 10 characters, so 12.5 becomes "012,500000". The latitude
        // has two whole digits and 9 characters, and starts at 2 behind sign and blank.
        QTest::keyClicks(d.txtGeoLg, QString::asprintf("%010.6f", p.lon).replace(QLatin1Char('.'), QLatin1Char(',')));
        d.txtGeoBr->setCursorPosition(2);
        QTest::keyClicks(d.txtGeoBr, QString::asprintf("%09.6f", p.lat).replace(QLatin1Char('.'), QLatin1Char(',')));
        // Placed with the mouse, taken with F2.
        placeOnMap(d, p.x, p.y);
        ASSERT_TRUE(tiklon::frmMDI->mnuRfpTake->Enabled());
        // The command is triggered through its action after the shortcut has been checked, so the
        // result does not depend on which window would receive the F2 key.
        QAction* take = tiklon::frmMDI->mnuRfpTake;
        EXPECT_EQ(take->shortcut(), QKeySequence(Qt::Key_F2));
        take->trigger();
        EXPECT_TRUE(arrRefPkt[size_t(p.n)].Status);
        // Compared as exact doubles: the degrees pass through text with six decimals and must come
        // back as the value read from the table.
        EXPECT_DOUBLE_EQ(arrGeoRfPkt[size_t(p.n)].Lon, p.lon);
        EXPECT_DOUBLE_EQ(arrGeoRfPkt[size_t(p.n)].Lat, p.lat);
    }
    // Becomes true with the ninth point, and the OK button then offers to save the calibration
    // instead of taking a point.
    EXPECT_TRUE(tiklon::bGeoLinesComplete);
    EXPECT_EQ(d.cmdOK->text(), QStringLiteral("Sichern"));
    // "Sichern": the file's point lines carry the table's degrees and pixels.
    testenv::host().answerMessage(ui::vbYes);
    d.cmdOK->click();
    const QStringList lines = vb::readTextLines(tiklon::Cal_FileName());
    for (const Point& p : points) {
        SCOPED_TRACE(p.n);
        const QString lon = vb::Format(p.lon, QStringLiteral("000.000000"));
        const QString lat = vb::Format(p.lat, QStringLiteral("00.000000"));
        // A point counts as found when one and the same line holds its longitude, latitude, x and
        // y; the four values spread over different lines would not do.
        bool found = false;
        for (const QString& line : lines) {
            if (line.contains(lon) && line.contains(lat) && line.contains(QString::number(p.x)) &&
                line.contains(QString::number(p.y)))
                found = true;
        }
        EXPECT_TRUE(found);
    }
    // The graticule is drawn.
    EXPECT_FALSE(tiklon::writtenGeoLabels().empty());
}

}  // namespace
