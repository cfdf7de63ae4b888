// The hit regions of the entries drawn on the map window: one region per
// drawn entry in drawing order (a later one lies on top), and the union that
// the pointer-over test asks. Hits are answered from a grid index over the
// regions' boxes, so a store of 10,000 regions is built in a few milliseconds
// and answers a hit in microseconds; a union of that many QRegions would take
// far longer.
#pragma once

#include "platform/gdi/Region.h"

#include <QString>

#include <vector>

namespace gdi {

// One hit region (`EntryRegion`).
struct EntryRegion {
    Region hRgn;
    QString Bookmark;  // the entry row's bookmark, as `Map.Lesezeichen` holds it
    int Kind = 0;      // 0 the entry itself, 500 the foot of its reference line
};

class RegionStore {
public:
    // Registers a region: the count grows by one and the region joins the
    // union. Returns the new count. More than 32767 regions overflow (error 6).
    int add(Region region, QString bookmark, int kind = 0);

    // The number of regions (`Map.RcNr`).
    int count() const { return static_cast<int>(entries_.size()); }
    // Region i, 1 to count().
    const EntryRegion& at(int i) const;

    // Frees every region and the union (`Delete_Regions`).
    void clear();

    // The topmost region that holds the point, 1 to count(); 0 when none does.
    int hit(int x, int y) const;

    // Whether the point lies in the union (`PtInRegion` on `rgnEintraege`).
    bool overEntries(int x, int y) const;

    // Replaces the union by the given region (the vertex region of a line or
    // area, or a new empty one); regions registered afterwards join it.
    void resetUnion(Region region = {});

private:
    struct Index {
        QRect bounds;
        int cell = 32;
        int cols = 0, rows = 0;
        std::vector<int> start;   // per cell, into items; size cols*rows+1
        std::vector<int> items;   // region indexes (0-based), ascending per cell
        std::vector<int> large;   // regions spanning many cells, ascending
    };

    void build() const;
    int topmost(int x, int y, int from) const;

    std::vector<EntryRegion> entries_;
    std::vector<QRect> boxes_;
    int unionFrom_ = 0;   // regions from this index on belong to the union
    Region unionExtra_;
    mutable Index index_;
    mutable bool dirty_ = true;
};

}  // namespace gdi
