// Walking the shared entry recordset row by row under a procedure's own
// error handling: each row's work and each move to the next row are steps.
#pragma once

#include <functional>
#include <optional>

namespace dao {
class Field;
class Recordset;
}

namespace entries {

// Runs one step under the procedure's error handling; false when the
// procedure is left (Cancel), true when it goes on (also after OK).
using StepRunner = std::function<bool(const std::function<void()>&)>;

// From the current row of rs to its end: visit for each row (returning
// whether the walk goes on), then the move to the next row, each through
// step. A failing visit goes on with the move; a failing move, a visit that
// returns false or a step that leaves the procedure ends the walk. Returns
// false only when the procedure was left.
bool walkRows(dao::Recordset& rs, const StepRunner& step, const std::function<bool()>& visit);

// The Typ in the field when the row is marked (100 or more); empty for any
// other row, an empty Typ included. A Typ that is no 16-bit number fails.
std::optional<int> markedTyp(const dao::Field& typ);

}  // namespace entries
