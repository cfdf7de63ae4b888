// The one reading of a metric coordinate value (Rechtswert, Hochwert) in
// both programs: typed into tiklon's corner boxes or velkor's coordinate
// entry, imported from a CSV list or a GPS file, or read from a calibration
// file. A Rechtswert may carry its zone digits in front (Gauss-Krueger
// 4564000 or 564000, UTM 33352500 or 352500) and blanks between its digit
// groups as the grid labels and the read-out print them ("4 564 000",
// "352 500"). The reading gives the value in the form the map's own
// reference uses, so a value compares with that reference whatever form it
// was typed in, or names what is wrong with it.
#pragma once

#include <QString>

namespace metric {

// The whole-number part of a Rechtswert above this carries the zone.
inline constexpr double kZoneFactor = 1000000.0;

// How the map's calibration writes its reference Rechtswert: with its zone
// digits in front (Gauss-Krueger "R: 4564000" as tiklon writes it now) or
// without them (older files, and UTM, whose zone stands apart).
struct MapForm {
    int zone = 0;              // the map's zone; 0 when the map names none
    bool zoneInFront = false;  // values are given with the zone digits
};

// The form a calibration's reference Rechtswert and its zone give: a
// reference of seven or more whole digits carries the zone in front (its
// leading digits are then the map's zone).
MapForm formOf(double referenceRechts, int zone);

enum class Fault {
    None,
    Empty,          // nothing but blanks
    NotANumber,     // a character that is no digit, blank or decimal sign
    TooManyDigits,  // more zone digits than a zone has, or a Hochwert over 7 digits
    OtherZone,      // zone digits in front that name another zone
};

struct Reading {
    Fault fault = Fault::None;
    double value = 0;  // in the map's form; 0 when refused
    int zoneGiven = 0; // the zone the value names in front (0: none)
    bool ok() const { return fault == Fault::None; }
};

// A Rechtswert in the map's form: without zone digits it gets the map's
// zone in front when the map gives its values so; with them, they must be
// the map's zone, and are taken off when the map's values have none.
Reading readRechtswert(const QString& text, const MapForm& form);

// A calibration's reference Rechtswert, kept in the form it is written in
// (that form is the map's, see formOf): zone digits in front must name the
// map's zone where the map names one (`zone` above 0).
Reading readReference(const QString& text, int zone);

// A Hochwert: digits (blanks between groups, a decimal comma or point), at
// most seven whole digits.
Reading readHochwert(const QString& text);

// The German refusal for a reading that failed, naming the value as it was
// given: `what` is "Rechtswert" or "Hochwert", `where` an optional place
// after the value (" von Eckpunkt a"). Empty for a reading that succeeded.
QString refusalText(const Reading& reading, const QString& what, const QString& text, const MapForm& form,
                    const QString& where = QString());

// A value's digits without blanks, whole metres or with its decimals (a
// point), as a box or a file holds it: 4564000, 352500.5.
QString valueText(double value);

}  // namespace metric
