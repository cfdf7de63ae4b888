// The copy slot: the entry last copied, which "Einfügen" pastes. It lives
// beside the entry database because what happens to the table (a load, a new
// table, an undo) decides whether the row it names is still that entry; the
// entry commands fill it, move it along with its entry and read it.
// Implemented in EntryDatabase.cpp.
#pragma once

#include <QString>

namespace doc {

struct CopySlot {
    QString bookmark;  // the copied entry's row; empty before the first copy
    QString map;  // the map whose entry table the bookmark names a row of
    unsigned copies = 0;  // working copies taken before the copy: a later one holds the row
};

// The slot as it stands.
const CopySlot& copySlot();
// The entry of this row of the open map was copied.
void setCopySlot(const QString& bookmark);
// A move carried the copied entry to this row, newer than every working copy
// taken so far.
void moveCopySlot(const QString& bookmark);
// Empties the slot's row (the paste then finds none).
void clearCopySlot();

// The open map's entry table holds another file's rows now (a load, a new
// table): a slot of this map names none of them and is emptied.
void copySlotTableReplaced();
// The open map's entry table was restored from a working copy (this number
// of WorkingCopiesTaken(); an undo): a slot of this map stays only when that
// copy was taken after the entry was copied, and so holds its row.
void copySlotTableRestored(unsigned copy);

}  // namespace doc
