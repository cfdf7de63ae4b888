// The one reading of a metric coordinate value: every form a user types,
// a list carries or a file holds, in the map's own reference form.
#include "common/MetricValue.h"

#include <gtest/gtest.h>

namespace {

using metric::Fault;

// The second argument is the zone the map names. Digits in front of the last six, as the 4 in
// 4564000, mean that the map's values carry their zone; 564000 and 352500 have none. The zone is
// kept in the form either way, so a reader can still check or add it later.
TEST(MetricValue, TheMapsFormFollowsItsReference)
{
    const metric::MapForm gk = metric::formOf(4564000, 4);
    EXPECT_TRUE(gk.zoneInFront);
    EXPECT_EQ(gk.zone, 4);
    const metric::MapForm old = metric::formOf(564000, 4);
    EXPECT_FALSE(old.zoneInFront);
    EXPECT_EQ(old.zone, 4);
    const metric::MapForm utm = metric::formOf(352500, 33);
    EXPECT_FALSE(utm.zoneInFront);
    EXPECT_EQ(utm.zone, 33);
}

TEST(MetricValue, RechtswertInEveryFormGivesTheMapsForm)
{
    // gk7 and gk6 are the same zone 4 and differ only in whether the zone digit stands in front,
    // so a text tried against both shows the digit being added or taken off.
    const metric::MapForm gk7{4, true}, gk6{4, false}, utm{33, false};
    struct Case {
        const char* text;
        metric::MapForm form;
        Fault fault;
        double value;
    };
    // With gk7, 564000 becomes 4 * 1000000 + 564000 = 4564000; with gk6, 4564000 loses the 4000000
    // again. One blank between groups and blanks at the ends are taken, two in a row are not. A
    // leading 0 counts as no zone, so 0564000 still gets the 4. 123352500 has three digits before
    // the last six, one more than a zone may have.
    const Case cases[] = {
        {"4564000", gk7, Fault::None, 4564000},
        {"564000", gk7, Fault::None, 4564000},
        {"4 564 000", gk7, Fault::None, 4564000},
        {" 564 000 ", gk7, Fault::None, 4564000},
        {"4563817,5", gk7, Fault::None, 4563817.5},
        {"4512345,6", gk6, Fault::None, 512345.6},
        {"32352500.25", metric::MapForm{32, false}, Fault::None, 352500.25},
        {"563570.25", gk7, Fault::None, 4563570.25},
        {"4564000", gk6, Fault::None, 564000},
        {"564000", gk6, Fault::None, 564000},
        {"4 564 000", gk6, Fault::None, 564000},
        {"33352500", utm, Fault::None, 352500},
        {"352 500", utm, Fault::None, 352500},
        {"33 352 500", utm, Fault::None, 352500},
        {"352500", utm, Fault::None, 352500},
        {"0564000", gk7, Fault::None, 4564000},
        {"000000", gk7, Fault::None, 0},  // an empty box stays 0
        {"3564000", gk7, Fault::OtherZone, 0},
        {"3564000", gk6, Fault::OtherZone, 0},
        {"32352500", utm, Fault::OtherZone, 0},
        {"4965000", utm, Fault::OtherZone, 0},
        {"123352500", utm, Fault::TooManyDigits, 0},
        {"45a4000", gk7, Fault::NotANumber, 0},
        {"4  564000", gk7, Fault::NotANumber, 0},
        {"-564000", gk7, Fault::NotANumber, 0},
        {"1e400", gk7, Fault::NotANumber, 0},
        {"012°55'48,22\"", gk7, Fault::NotANumber, 0},
        {"", gk7, Fault::Empty, 0},
        {"  ", gk7, Fault::Empty, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const metric::Reading r = metric::readRechtswert(QString::fromUtf8(c.text), c.form);
        // The value is compared for refused texts too: each of them must give 0 beside its fault.
        EXPECT_EQ(r.fault, c.fault);
        EXPECT_DOUBLE_EQ(r.value, c.value);
    }
}

// A calibration's reference is taken in the form it is written in: it sets
// the map's form. Zone digits must be the map's zone where it names one.
TEST(MetricValue, AReferenceKeepsItsOwnForm)
{
    struct Case {
        const char* text;
        int zone;
        Fault fault;
        double value;
    };
    // No form is passed, only the zone, because the form follows from this very value. So 564000
    // stays 564000 in zone 4, where readRechtswert with zoneInFront would make it 4564000. A zone
    // of -1 switches the zone comparison off.
    const Case cases[] = {
        {" 4564000", 4, Fault::None, 4564000},
        {" 564000", 4, Fault::None, 564000},
        {"4 564 000", 4, Fault::None, 4564000},
        {"32500000", 32, Fault::None, 32500000},
        {"500000", 32, Fault::None, 500000},
        {"4000000", 4, Fault::None, 4000000},
        {"0", 4, Fault::None, 0},
        {"4564000", -1, Fault::None, 4564000},  // a zone text without digits: the reference's zone
        {"4564000", 3, Fault::OtherZone, 0},
        {"123456789", 4, Fault::TooManyDigits, 0},
        {"45G4000", 4, Fault::NotANumber, 0},
        {"", 4, Fault::Empty, 0},
    };
    for (const Case& c : cases) {
        const metric::Reading r = metric::readReference(QString::fromUtf8(c.text), c.zone);
        EXPECT_EQ(r.fault, c.fault) << c.text;
        EXPECT_DOUBLE_EQ(r.value, c.value) << c.text;
    }
}

TEST(MetricValue, HochwertTakesBlanksAndAtMostSevenDigits)
{
    struct Case {
        const char* text;
        Fault fault;
        double value;
    };
    // A Hochwert has no zone, so no form is needed. Only the digits before the comma count towards
    // the seven: 5633351,5 passes with eight digits in all, 53267000 does not.
    const Case cases[] = {
        {"5635367", Fault::None, 5635367}, {"5 635 367", Fault::None, 5635367},
        {"5635 367", Fault::None, 5635367}, {"5633351,5", Fault::None, 5633351.5},
        {"0000000", Fault::None, 0},       {"53267000", Fault::TooManyDigits, 0},
        {"56x5367", Fault::NotANumber, 0}, {"", Fault::Empty, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const metric::Reading r = metric::readHochwert(QString::fromUtf8(c.text));
        EXPECT_EQ(r.fault, c.fault);
        EXPECT_DOUBLE_EQ(r.value, c.value);
    }
}

TEST(MetricValue, ARefusalNamesWhatIsWrong)
{
    const metric::MapForm gk7{4, true};
    // The reading holds just a fault and a value, so the typed text is passed again to be quoted,
    // and the form to name the map's zone.
    const auto rechts = [&](const char* text) {
        const QString t = QString::fromUtf8(text);
        return metric::refusalText(metric::readRechtswert(t, gk7), QStringLiteral("Rechtswert"), t, gk7);
    };
    EXPECT_EQ(rechts("3564000"), QStringLiteral("Der Rechtswert 3564000 liegt in Zone 3, die Karte in Zone 4."));
    EXPECT_EQ(rechts("123564000"),
              QStringLiteral("Der Rechtswert 123564000 hat zu viele Stellen: sechs, vorne höchstens zwei Ziffern der "
                             "Zone."));
    EXPECT_EQ(rechts("45x"), QStringLiteral("Der Rechtswert 45x ist keine Zahl: erlaubt sind Ziffern, Leerzeichen "
                                           "zwischen den Zifferngruppen und ein Dezimalkomma."));
    // A reading without a fault gives an empty text, which a caller can take as "nothing to
    // report".
    EXPECT_EQ(rechts("4564000"), QString());
    const QString h = QStringLiteral("53267000");
    // The optional last argument goes in directly after the quoted value and therefore brings its
    // own leading blank.
    EXPECT_EQ(metric::refusalText(metric::readHochwert(h), QStringLiteral("Hochwert"), h, gk7,
                                  QStringLiteral(" von Eckpunkt a")),
              QStringLiteral("Der Hochwert 53267000 von Eckpunkt a hat mehr als sieben Stellen."));
}

TEST(MetricValue, ValueTextHasNoBlanks)
{
    // A whole value shows no decimals. A fraction is written with a point, although the readers
    // also take a comma.
    EXPECT_EQ(metric::valueText(4564000), QStringLiteral("4564000"));
    EXPECT_EQ(metric::valueText(352500.5), QStringLiteral("352500.5"));
}

}  // namespace
