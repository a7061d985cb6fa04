// engine/cmd/macros/macro_handlers.cpp — the macro family's built handlers by
// command id. Running, debugging, checking and recording macros need the
// macro runtime and stay not available until it exists.
#include "engine/cmd/macros/macro_handlers.h"

#include <array>

namespace calvix::engine {

std::span<const HandlerEntry> macro_handlers() {
    static constexpr std::array<HandlerEntry, 5> kHandlers{{
        {"macro.list", macro_list},
        {"macro.get", macro_get},
        {"macro.save", macro_save},
        {"macro.delete", macro_delete},
        {"macro.rename", macro_rename},
    }};
    return kHandlers;
}

}  // namespace calvix::engine
