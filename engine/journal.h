// engine/journal.h — the journal of commands that ran (JournalEntry,
// Journal), with its limits and byte costs; the macro recorder's steps
// (engine/recorder.h) come with it.
//
// Sizes are the lengths of compact JSON texts, counted by a writer that
// builds no text and walks with its own stack (core/json_value.h), so huge or
// deeply nested parameters cost no recursion and no copy of their text.
// Passwords never reach either record: `redact_passwords` drops them at every
// depth.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/json_value.h"
#include "engine/limits.h"
#include "engine/recorder.h"
#include "engine/selection.h"

namespace calvix::engine {

struct JournalEntry {
    std::string id;
    // The redacted parameters (an object when the command got null).
    JsonValue params;
    // How many commands were running around this one (0 for a command the
    // user or an agent ran, 1 or more for one a command ran itself). Not part
    // of the entry's JSON or size.
    std::uint32_t depth = 0;
};

struct Journal {
    std::vector<JournalEntry> entries;
    // One size per entry, parallel to `entries`.
    std::vector<std::uint64_t> sizes;
    std::uint64_t total = 0;
    // Where recording actions for a script began; kept valid when cutting.
    std::optional<std::size_t> mark;

    // Appends an entry of `id` and `params` (already redacted) and applies the
    // count and size rules.
    void add(std::string id, JsonValue params, std::uint32_t depth);
    // Keeps the first `n` entries; gives the new number of entries.
    std::size_t truncate(std::size_t n);
};

// The size of ["id",params] in compact JSON.
std::uint64_t journal_entry_size(std::string_view id, const nlohmann::json& params);
// One size per entry.
std::vector<std::uint64_t> journal_entry_sizes(const std::vector<JournalEntry>& entries);
// A copy of command parameters without any member whose key is "password" or
// ends in "Password", at every depth of objects and lists.
nlohmann::json redact_passwords(const nlohmann::json& params);
// The same, taking the parameters over: uncopied when no key is to go.
nlohmann::json redact_passwords(nlohmann::json&& params);

// The compact JSON text of a selection: {"active":…,"anchor":…,"ranges":[…]}.
nlohmann::json selection_json(const Selection& selection);

}  // namespace calvix::engine
