/*
 * Bounds-checked lookup in the standard colour table; a bad index raises before the array is read.
 */
#include "common/StandardColours.h"

#include "platform/runtime/VbError.h"

namespace common {

std::int32_t standardColour(int n)
{
    if (n < 0 || n > 15)
        vb::raise(vb::err::InvalidCall);
    return kStandardColours[static_cast<std::size_t>(n)];
}

}  // namespace common
