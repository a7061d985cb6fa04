// engine/command_kit/command_registry.h — CommandRegistry: the ordered list of
// command records and the lookup by id.
//
// The program has one registry, built once behind a one-time guard on first
// use and read without locks afterwards (`command_registry`). Tests build
// small registries of their own and hand them to run_command.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "engine/command_kit/command_def.h"

namespace calvix::engine {

class CommandRegistry {
  public:
    // An empty registry.
    CommandRegistry() = default;
    // A registry of `defs` in their order; fails naming the first id that
    // is empty or given twice.
    [[nodiscard]] static calvix::Expected<CommandRegistry, std::string> make(
        std::vector<CommandDef> defs);

    // The record whose id equals `id` byte for byte, or nullptr. A linear
    // scan in registry order: the first match wins.
    const CommandDef* find(std::string_view id) const noexcept;

    const std::vector<CommandDef>& defs() const noexcept { return defs_; }
    std::size_t size() const noexcept { return defs_.size(); }

  private:
    std::vector<CommandDef> defs_;
};

// The program's registry, built on first use (thread-safe) from
// `build_command_records`.
const CommandRegistry& command_registry();

// The records of every command, in registry order, or why the rows they come
// from cannot make a registry (check_rows). Defined with the command
// families.
[[nodiscard]] calvix::Expected<std::vector<CommandDef>, std::string> build_command_records();

// `command_registry().find(id)`: the record with that id, or nullptr.
const CommandDef* find_command(std::string_view id);

// How command `id` of the program's registry uses files; None for an id it
// does not hold.
FileUse command_file_use(std::string_view id);

}  // namespace calvix::engine
