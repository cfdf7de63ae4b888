// Which entries belong to an area, line or figure, and the species counts
// read from their texts: one rule for the area statistics, the register and
// the population report.
#pragma once

#include <QString>
#include <QVector>

#include <cstdint>

namespace analysis {

// The name an assignment names a target by, the name of its point table
// (entries::polyTableName): its ID trimmed, without a leading "-" (an
// inactive entry), cut before a "-" at its second position or later (a
// line's line-end suffix, an area's figure): "Linie2 - P011L20B8" gives
// "Linie2", "Flaeche4-Figur1" gives "Flaeche4".
QString assignmentName(const QString& targetId);

// Whether the entry with this ID is assigned to the target: the text after
// the entry's first ">" (at its second character or later) equals the
// target's name exactly, so "Text>Flaeche10" does not belong to "Flaeche1".
bool isAssignedTo(const QString& entryId, const QString& targetId);

// An entry's text read as a count and a species name: a text starting with
// a digit gives its leading digits as the count and the rest, trimmed, as the
// name; any other text (also an empty one) counts 1 under the whole text. A
// count beyond 32767 is an overflow (error 6).
struct SpeciesCount {
    int count = 1;
    QString name;
    bool digits = false;
};
SpeciesCount speciesCount(const QString& trimmedText);

// The species of a list of counts: each name once, with the sum of its
// counts, by falling sum and, for equal sums, by first appearance; names
// summing to 0 are left out. total is the sum of all counts. A sum or the
// total beyond 32767 is an overflow (error 6).
struct SpeciesGroup {
    QString name;
    int sum = 0;
};
QVector<SpeciesGroup> speciesTable(const QVector<SpeciesCount>& counts, int& total);

// The power of ten (1, 10, 100, ...) that brings a positive value to 1 or
// more: the area statistics give densities "per 100 m^2" with it. Error 6
// when it leaves 32 bits, 11 for an infinite value (a division by zero).
std::int32_t powerOfTenFactor(double value);

}  // namespace analysis
