// The last message-box answer, which both programs keep for a later step to
// look at (the original's shared nMsgAnswer).
#pragma once

#include "platform/runtime/SharedState.h"

namespace vb {

inline int nMsgAnswer = 0;

namespace detail {
inline const bool nMsgAnswerRegistered = registerSharedState([] { nMsgAnswer = 0; });
}  // namespace detail

}  // namespace vb
