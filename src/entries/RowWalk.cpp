#include "entries/RowWalk.h"

#include "platform/dao/Recordset.h"

namespace entries {

bool walkRows(dao::Recordset& rs, const StepRunner& step, const std::function<bool()>& visit)
{
    while (!rs.Eof()) {
        bool goesOn = true;
        if (!step([&] { goesOn = visit(); }))
            return false;
        if (!goesOn)
            return true;
        bool moved = false;
        if (!step([&] {
                rs.MoveNext();
                moved = true;
            }))
            return false;
        if (!moved)
            return true;
    }
    return true;
}

}  // namespace entries
