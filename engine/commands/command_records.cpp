// engine/commands/command_records.cpp — the list of command records the
// program's registry is built from.
#include "engine/commands/command_registry.h"

namespace calvix::engine {

// The command families add their records here, in registry order.
std::vector<CommandSpec> build_command_records() {
    return {};
}

}  // namespace calvix::engine
