// core/plain_evaluation.cpp — the plain-evaluation switch's one state.
#include "core/plain_evaluation.h"

namespace calvix::detail {

std::atomic<bool> g_plain_evaluation{false};

}  // namespace calvix::detail
