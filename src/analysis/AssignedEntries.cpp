/*
 * Matches entries to a target by name and turns entry texts into species sums. speciesCount reads
 * one text, and speciesTable groups a list of such results by name, adding up as it goes. Both
 * pass their numbers through checked16, so a count or sum beyond 16 bits ends in an exception.
 */
#include "analysis/AssignedEntries.h"

#include "entries/LinesAreas.h"
#include "platform/runtime/VbError.h"

#include <algorithm>
#include <cmath>

namespace analysis {

namespace {

int checked16(long long value)
{
    if (value > 32767)
        throw vb::VbError(6, QStringLiteral("Überlauf"));
    return int(value);
}

}  // namespace

QString assignmentName(const QString& targetId)
{
    // Entries are assigned to the name of the target's point table.
    return entries::polyTableName(targetId);
}

bool isAssignedTo(const QString& entryId, const QString& targetId)
{
    // An empty name belongs to nothing; the comparison alone would match it with an empty
    // assignment target.
    const QString name = assignmentName(targetId);
    return !name.isEmpty() && entries::assignmentTarget(entryId) == name;
}

SpeciesCount speciesCount(const QString& trimmedText)
{
    SpeciesCount result;
    qsizetype n = 0;
    while (n < trimmedText.size() && trimmedText[n] >= QLatin1Char('0') && trimmedText[n] <= QLatin1Char('9'))
        ++n;
    if (n == 0) {
        result.name = trimmedText;
        return result;
    }
    result.digits = true;
    long long count = 0;
    for (qsizetype i = 0; i < n; ++i) {
        count = count * 10 + (trimmedText[i].unicode() - '0');
        // Checked after each digit, so count stays below 327680 however long the digit run is.
        checked16(count);
    }
    result.count = int(count);
    result.name = trimmedText.mid(n).trimmed();
    return result;
}

QVector<SpeciesGroup> speciesTable(const QVector<SpeciesCount>& counts, int& total)
{
    QVector<SpeciesGroup> groups;
    long long all = 0;
    total = 0;
    for (const SpeciesCount& c : counts) {
        all += c.count;
        total = checked16(all);
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&c](const SpeciesGroup& g) { return g.name == c.name; });
        if (it == groups.end())
            groups.push_back({c.name, c.count});
        else
            it->sum = checked16((long long)it->sum + c.count);
    }
    total = int(all);
    groups.erase(std::remove_if(groups.begin(), groups.end(), [](const SpeciesGroup& g) { return g.sum == 0; }),
                 groups.end());
    std::stable_sort(groups.begin(), groups.end(),
                     [](const SpeciesGroup& a, const SpeciesGroup& b) { return a.sum > b.sum; });
    return groups;
}

std::int32_t powerOfTenFactor(double value)
{
    // Must come first: NaN would pass both later comparisons and return 1.
    if (!std::isfinite(value))
        throw vb::VbError(11, QStringLiteral("Division durch Null"));
    if (value <= 0)
        throw vb::VbError(6, QStringLiteral("Überlauf"));
    std::int32_t factor = 1;
    // For 0.004 the factor goes 1, 10, 100, 1000 and stops there, as the product is 4.
    while (value * factor < 1) {
        // The limit is 214748364, so 1000000000 is the largest factor reached.
        if (factor > INT32_MAX / 10)
            throw vb::VbError(6, QStringLiteral("Überlauf"));
        factor *= 10;
    }
    return factor;
}

}  // namespace analysis
