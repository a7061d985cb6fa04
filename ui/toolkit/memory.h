// ui/toolkit/memory.h — the toolkit's typed per-id memory under the
// interface's names. The memory itself lives in the widget library
// (ostrel-libs/ui/memory.h), which may not reach into the interface's
// layers; the interface keeps calling it toolkit::Memory.
#pragma once

#include "ostrel-libs/ui/memory.h"

namespace calvix::ui::toolkit {

using ostrel::ui::Id;
using ostrel::ui::id_of;
using ostrel::ui::id_with;
using ostrel::ui::Memory;

}  // namespace calvix::ui::toolkit
