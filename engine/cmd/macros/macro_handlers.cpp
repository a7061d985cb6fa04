// engine/cmd/macros/macro_handlers.cpp — the macro family's built handlers by
// command id. Running, checking and debugging macros need the macro runtime
// and are not available until one is registered.
#include "engine/cmd/macros/macro_handlers.h"

#include <array>

#include "engine/cmd/macros/macro_runtime.h"

namespace calvix::engine {

std::span<const HandlerEntry> macro_handlers() {
    static constexpr std::array<HandlerEntry, 9> kHandlers{{
        {"macro.list", macro_list},
        {"macro.get", macro_get},
        {"macro.save", macro_save},
        {"macro.delete", macro_delete},
        {"macro.rename", macro_rename},
        {"macro.record", macro_record},
        {"macro.run", macro_run, macro_runtime_enabled},
        {"macro.check", macro_check, macro_runtime_enabled},
        {"macro.debug", macro_debug, macro_runtime_enabled},
    }};
    return kHandlers;
}

}  // namespace calvix::engine
