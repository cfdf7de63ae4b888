// Steps that the map window's mouse handlers (press, release, click) share.
#pragma once

#include <functional>

namespace dao {
class Recordset;
}
namespace vb {
class VbError;
}

namespace mapview {

// Brings each open tool window to the front, in this order: distance, info,
// scale, zoom factor, column removal.
void Raise_OpenToolWindows();

// Recomputes the distances, then brings each open tool window to the front,
// the last on top: distance, info, scale, zoom factor, column removal, line
// style, print preview, hidden and added columns, distribution map, line
// ends; with the flag the options window before them and the property
// transfer after them (the press's order).
void Raise_ToolWindowsInFront(bool withOptionsAndTransfer);

// Closes the map window once the event it is handling is over (its press
// or key asked to close it).
void Unload_MapLater();

// The current row's Typ for comparing with whole numbers; a Null is NaN,
// which equals none of them.
double typOf(const dao::Recordset& rs);

// The statements of one mouse press, run under the press's error routine:
// error numbers below 1, 9 and 13 are passed over (the next statement runs);
// 3167 (the row was deleted) sends the press to the common end's fourth
// step; 91 reopens the table and redraws, 2001 names the missing font, and
// then, as for every other number, the question "... Wollen Sie die Karte
// entladen?": No goes on, Yes closes the map, Cancel ends the program (both
// once the current event is over, since the map window is handling it).
class PressSteps {
public:
    enum class Left { No, Ended, CommonEndStep4 };

    // Runs the statement unless the press has left its path. False when the
    // error routine took the press elsewhere.
    bool operator()(const std::function<void()>& statement);

    Left left = Left::No;
    // The common end's step being run, 0 before the common end.
    int commonEndStep = 0;

private:
    bool errorRoutine(const vb::VbError& error);
};

}  // namespace mapview
