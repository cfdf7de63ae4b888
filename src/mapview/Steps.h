// TEMPORARY until the runtime's error patterns land.
#pragma once

#include "platform/runtime/VbError.h"
#include "platform/ui/UiHost.h"

#include <functional>
#include <initializer_list>
#include <new>

namespace steps {

using Step = std::function<void()>;

inline bool runOne(const Step& s, vb::VbError* failed)
{
    try {
        s();
        return true;
    } catch (const vb::VbError& e) {
        if (failed)
            *failed = e;
    } catch (const std::bad_alloc&) {
        if (failed)
            *failed = vb::VbError(7, QStringLiteral("Nicht genügend Speicher"));
    }
    return false;
}

inline void ignoring(std::initializer_list<Step> list)
{
    for (const Step& s : list)
        runOne(s, nullptr);
}

inline QString Str(int n)
{
    return n >= 0 ? QStringLiteral(" %1").arg(n) : QString::number(n);
}

inline void reporting(int procedure, std::initializer_list<Step> list)
{
    for (const Step& s : list) {
        vb::VbError e(0, {});
        if (!runOne(s, &e))
            vb::MsgBox(QStringLiteral("Fehler:    ") + Str(e.number()) + QChar(13) + e.description(),
                       ui::vbExclamation, QStringLiteral("Programmfehler ") + Str(procedure));
    }
}

}  // namespace steps

namespace steps {

// Runs the steps; a failing one shows `report(error)`'s box with OK and
// Cancel. OK goes on with the next step, Cancel stops: returns false.
inline bool okCancel(std::initializer_list<Step> list, const std::function<int(const vb::VbError&)>& report)
{
    for (const Step& s : list) {
        vb::VbError e(0, {});
        if (!runOne(s, &e) && report(e) != ui::vbOK)
            return false;
    }
    return true;
}

}  // namespace steps

namespace vb {
inline int nMsgAnswer = 0;  // TEMPORARY
}
