/*
 * Walks a recordset from its current row to the end, handing the visit and the move to the
 * caller's step runner, and reads the Typ of marked rows.
 */
#include "entries/RowWalk.h"

#include "document/TypCode.h"
#include "entries/FieldValues.h"
#include "platform/dao/Recordset.h"

namespace entries {

bool walkRows(dao::Recordset& rs, const StepRunner& step, const std::function<bool()>& visit)
{
    while (!rs.Eof()) {
        // A visit that throws leaves this true, so the walk passes over that row.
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
        // The move failed but the procedure goes on; looping again would visit the same row
        // without end.
        if (!moved)
            return true;
    }
    return true;
}

std::optional<int> markedTyp(const dao::Field& typ)
{
    const QVariant value = typ.Value();
    if (value.isNull())
        return std::nullopt;
    const int t = int16Of(value);
    return doc::typMarked(t) ? std::optional<int>(t) : std::nullopt;
}

}  // namespace entries
