/*
 * Brings the shared recordset rsMapData back to the active entry after a command has walked it:
 * the guard can first note the current row in Map.Lesezeichen, and its destructor returns there
 * through restoreCurrentRow.
 */
#include "document/CurrentRow.h"

#include "document/EntryDatabase.h"
#include "mapview/Map.h"
#include "platform/runtime/VbError.h"

namespace doc {

QString currentBookmark(const dao::Recordset& rs)
{
    try {
        if (!rs || !rs.isOpen() || rs.Bof() || rs.Eof())
            return {};
        return rs.Bookmark();
    } catch (const vb::VbError&) {
        return {};
    }
}

void restoreCurrentRow()
{
    dao::Recordset& rs = rsMapData;
    // Runs inside the guard's destructor, where an escaping exception would end the program, so
    // failures are swallowed.
    try {
        if (!rs || !rs.isOpen())
            return;
        if (rs.EditMode() != 0)
            return;  // a row being written is its writer's to finish
        const QString wanted = ::Map.loaded() ? ::Map->Lesezeichen : QString();
        if (!wanted.isEmpty()) {
            try {
                rs.setBookmark(wanted);
                return;
            } catch (const vb::VbError&) {
                // gone: the last row below
            }
        }
        // With no rows there is nothing to move to, and Lesezeichen keeps its old value.
        if (rs.RecordCount() == 0)
            return;
        rs.MoveLast();
        if (::Map.loaded())
            ::Map->Lesezeichen = rs.Bookmark();
    } catch (const vb::VbError&) {
    } catch (const std::bad_alloc&) {
    }
}

CurrentRowGuard::CurrentRowGuard(Start start)
{
    if (start != NoteCurrent || !::Map.loaded())
        return;
    // Without a current row, such as past the end, the earlier Lesezeichen stays the place to
    // return to.
    if (const QString here = currentBookmark(rsMapData); !here.isEmpty())
        ::Map->Lesezeichen = here;
}

CurrentRowGuard::~CurrentRowGuard()
{
    restoreCurrentRow();
}

}  // namespace doc
