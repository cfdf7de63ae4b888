/*
 * Answers which registered region lies topmost under a point by searching a uniform grid over the
 * regions' bounding boxes. Adding or clearing only marks the grid stale, and the next query that
 * needs it rebuilds it whole, so a long run of additions costs one build. Entries and boxes are
 * parallel vectors whose shared index is also the drawing order; callers see that index plus one.
 * The pointer-over test runs the same search, cut off below the index where the union begins, and
 * asks one extra region besides.
 */
#include "platform/gdi/RegionStore.h"

#include "platform/runtime/VbError.h"

#include <algorithm>

namespace gdi {

namespace {
// The region count is a 16-bit number in the original.
constexpr int kMaxRegions = 32767;
// A region covering more cells than this is kept in a list of its own, so one
// huge region cannot fill every cell.
constexpr int kLargeCells = 64;
// The grid aims at about this many cells along its longer side.
constexpr int kCellsAcross = 128;
}  // namespace

int RegionStore::add(Region region, QString bookmark, int kind)
{
    if (count() >= kMaxRegions)
        throw vb::VbError(vb::err::Overflow, QStringLiteral("Überlauf"));
    // The box is read before the next line moves the region away.
    boxes_.push_back(region.boundingRect());
    entries_.push_back(EntryRegion{std::move(region), std::move(bookmark), kind});
    dirty_ = true;
    return count();
}

const EntryRegion& RegionStore::at(int i) const
{
    if (i < 1 || i > count())
        throw vb::VbError(vb::err::SubscriptOutOfRange,
                          QStringLiteral("Index außerhalb des gültigen Bereichs"));
    return entries_[static_cast<size_t>(i - 1)];
}

void RegionStore::clear()
{
    entries_.clear();
    boxes_.clear();
    unionFrom_ = 0;
    unionExtra_ = Region();
    dirty_ = true;
}

void RegionStore::resetUnion(Region region)
{
    // Regions already registered leave the union but can still be hit. With 5 registered, the next
    // one gets index 5 and is the first to join. The boxes stay as they are, so the grid remains
    // valid.
    unionFrom_ = count();
    unionExtra_ = std::move(region);
}

void RegionStore::build() const
{
    Index ix;
    for (const QRect& b : boxes_)
        if (!b.isEmpty())
            ix.bounds = ix.bounds.isNull() ? b : ix.bounds.united(b);
    if (!ix.bounds.isNull()) {
        const int longer = std::max(ix.bounds.width(), ix.bounds.height());
        // Rounded up, but never below 16 pixels: bounds of 4000 by 1000 give cells of 32 and a
        // grid of 125 by 32.
        ix.cell = std::max(16, (longer + kCellsAcross - 1) / kCellsAcross);
        ix.cols = (ix.bounds.width() + ix.cell - 1) / ix.cell;
        ix.rows = (ix.bounds.height() + ix.cell - 1) / ix.cell;
    }
    const size_t cells = static_cast<size_t>(ix.cols) * static_cast<size_t>(ix.rows);
    // Without any non-empty box this is a single zero, which keeps the reads of the last element
    // below valid.
    ix.start.assign(cells + 1, 0);

    auto span = [&](const QRect& b, int& c0, int& c1, int& r0, int& r1) {
        c0 = (b.left() - ix.bounds.left()) / ix.cell;
        c1 = (b.right() - ix.bounds.left()) / ix.cell;
        r0 = (b.top() - ix.bounds.top()) / ix.cell;
        r1 = (b.bottom() - ix.bounds.top()) / ix.cell;
    };
    std::vector<char> isLarge(boxes_.size(), 0);
    // Two passes over the boxes: count per cell, then fill; regions arrive
    // in drawing order, so every cell lists them ascending.
    for (size_t i = 0; i < boxes_.size(); ++i) {
        const QRect& b = boxes_[i];
        if (b.isEmpty())
            continue;
        int c0, c1, r0, r1;
        span(b, c0, c1, r0, r1);
        // A box over 8 by 8 cells stays in the grid; one over 9 by 8 goes to the large list.
        if ((c1 - c0 + 1) * (r1 - r0 + 1) > kLargeCells) {
            isLarge[i] = 1;
            ix.large.push_back(static_cast<int>(i));
            continue;
        }
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                ++ix.start[static_cast<size_t>(r * ix.cols + c) + 1];
    }
    // Counts were stored one slot up, so the running sum yields each cell's first item: counts 2,
    // 0, 3 become 0, 2, 2, 5.
    for (size_t c = 1; c <= cells; ++c)
        ix.start[c] += ix.start[c - 1];
    ix.items.resize(static_cast<size_t>(ix.start[cells]));
    std::vector<int> fill(ix.start.begin(), ix.start.end() - 1);
    for (size_t i = 0; i < boxes_.size(); ++i) {
        const QRect& b = boxes_[i];
        if (b.isEmpty() || isLarge[i])
            continue;
        int c0, c1, r0, r1;
        span(b, c0, c1, r0, r1);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                ix.items[static_cast<size_t>(fill[static_cast<size_t>(r * ix.cols + c)]++)] =
                    static_cast<int>(i);
    }
    index_ = std::move(ix);
    dirty_ = false;
}

int RegionStore::topmost(int x, int y, int from) const
{
    if (dirty_)
        build();
    const Index& ix = index_;
    // Also keeps the cell number below inside the grid.
    if (ix.bounds.isNull() || !ix.bounds.contains(x, y))
        return 0;
    const int c = (x - ix.bounds.left()) / ix.cell;
    const int r = (y - ix.bounds.top()) / ix.cell;
    const size_t cellNo = static_cast<size_t>(r * ix.cols + c);
    // Walk the cell's list and the large list from the top down together.
    int a = ix.start[cellNo + 1] - 1;
    const int aEnd = ix.start[cellNo];
    int l = static_cast<int>(ix.large.size()) - 1;
    while (a >= aEnd || l >= 0) {
        int i;
        if (l < 0 || (a >= aEnd && ix.items[static_cast<size_t>(a)] > ix.large[static_cast<size_t>(l)]))
            i = ix.items[static_cast<size_t>(a--)];
        else
            i = ix.large[static_cast<size_t>(l--)];
        // Both lists descend, so whatever remains is lower still.
        if (i < from)
            break;
        const size_t k = static_cast<size_t>(i);
        if (boxes_[k].contains(x, y) && entries_[k].hRgn.contains(x, y))
            return i + 1;
    }
    return 0;
}

int RegionStore::hit(int x, int y) const
{
    return topmost(x, y, 0);
}

bool RegionStore::overEntries(int x, int y) const
{
    return unionExtra_.contains(x, y) || topmost(x, y, unionFrom_) != 0;
}

}  // namespace gdi
