// What every test gets: the offscreen platform, the German locale, the
// scripted ui host, a fresh temporary program folder, no windows left over
// and module variables back at their start values.
#pragma once

#include "platform/ui/TestUiHost.h"

#include "platform/runtime/VbError.h"

#include <QString>
#include <functional>

namespace testenv {

// The scripted host of the running test.
ui::TestUiHost& host();

// The temporary program folder of the running test.
QString programFolder();

// A fresh temporary folder that lives until the test ends.
QString tempDir();

// The error number a call raises; 0 when it raises none.
inline int errorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const vb::VbError& e) {
        return e.number();
    }
    return 0;
}

}  // namespace testenv
