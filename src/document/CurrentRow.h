// The current row of the shared entry recordset between commands. Every
// command that walks rsMapData leaves it on the active entry
// (Map.Lesezeichen), or on the last row when there is none, however the
// walk ends: later commands read the current row's bookmark.
#pragma once

#include "platform/dao/Recordset.h"
#include "platform/runtime/VbError.h"

#include <QString>

namespace doc {

// The bookmark of rs's current row; "" when it has none (an empty table,
// before the first or after the last row, a deleted row). Never fails.
QString currentBookmark(const dao::Recordset& rs);

// Whether a failed move to a bookmark says that no row has it (any more): a
// malformed bookmark, a deleted row, or one of a table read since. A
// remembered row that fails so is treated as no row at all.
bool namesNoRow(const vb::VbError& failure);

// Puts rsMapData on Map.Lesezeichen; on its last row when that is empty
// or names no row any more (Map.Lesezeichen then follows). Never fails.
void restoreCurrentRow();

// Opens the entry table again after a closing that kept it the same table
// (an undo point, a compaction, a hand-over to another program): the active
// entry stays the active entry and the current row, or the last row when it
// is gone. The opening alone makes the grid's first row the active entry, as
// it must for a table just loaded. Errors of the opening pass on.
void reopenKeepingActiveEntry();

// Restores the current row (restoreCurrentRow) when it goes out of scope:
// one at the top of a walk covers every way out of it. A command that only
// needs the current row's place starts with NoteCurrent, so it never asks
// for a bookmark the recordset does not have.
class CurrentRowGuard {
public:
    // What the guard does first.
    enum Start {
        Keep,  // nothing: the walk comes back to Map.Lesezeichen
        NoteCurrent,  // the current row, when there is one, becomes Map.Lesezeichen
    };
    explicit CurrentRowGuard(Start start = Keep);
    ~CurrentRowGuard();
    CurrentRowGuard(const CurrentRowGuard&) = delete;
    CurrentRowGuard& operator=(const CurrentRowGuard&) = delete;
};

}  // namespace doc
