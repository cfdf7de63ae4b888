// The steps of Set_Toolbar that its layouts share: the button reset, the
// ten entry buttons, the curve button and the polygon tail of the area, line
// and figure layouts. They write the button at the call's current position.
//
// One error handling covers a whole call ("AktFehler"): no current row is
// passed over in silence, a Null text and any other failure ask "Programm
// beenden ?"; Yes leaves the toolbar half built, No goes on with the next
// step. A failing test takes the branch written first.
#pragma once

#include <QString>

#include <functional>

namespace mainwindow {

class ToolbarCall {
public:
    ToolbarCall(bool bFlag, qint16 nMode) : bFlag(bFlag), nMode(nMode) {}

    bool bFlag;
    qint16 nMode;
    int position = 0;  // where the next shared button step writes
    bool entryFlag = false;  // an entry is being edited
    QString word;  // "Texteintrag", "Symbol", "Bildeintrag" or empty

    // Runs one step unless the call has been left. Returns whether it goes on.
    bool step(const std::function<void()>& fn);
    // A test of the row: its result, or true (the branch written first) when
    // reading the row fails.
    bool test(const std::function<bool()>& condition);
    // Yes was answered to the error box: every later step is skipped.
    bool left() const { return left_; }

private:
    bool left_ = false;
};

// The current row's fields, as the layouts read them: without a current row
// the database's 3021, a Null text the runtime's 94.
qint16 rowTyp();
QString rowEintrag();

void Reset_Toolbar(ToolbarCall& call);
void Disable_MarkMenus();
void Set_Separator(ToolbarCall& call);
void Set_FarbeButton(ToolbarCall& call);
void Set_VisButton(ToolbarCall& call);
void Set_AktButton(ToolbarCall& call);
void Set_DelButton(ToolbarCall& call);
void Set_VorButton(ToolbarCall& call);
void Set_BackButton(ToolbarCall& call);
void Set_DuplButton(ToolbarCall& call);
void Set_CpyButton(ToolbarCall& call);
void Set_LupeButton(ToolbarCall& call);

// Position 3 of the area and line layouts: the curve button, and the two
// corner items named for what the corner command would do next.
void Set_CurveButton(ToolbarCall& call);
// The end of the area, line and figure layouts, from one position after
// their last own button; a grid square ends after the delete button.
void polygonTail(ToolbarCall& call);

}  // namespace mainwindow
