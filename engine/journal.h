// engine/journal.h — the journal of commands that ran (JournalEntry,
// Journal) and the macro recorder's steps with their context
// (RecordedCommand, MacroRecorder), with their limits and byte costs.
//
// Sizes are the lengths of compact JSON texts, counted by a writer that
// builds no text and walks with its own stack (core/json_value.h), so huge or
// deeply nested parameters cost no recursion and no copy of their text.
// Passwords never reach either record: `redact_passwords` drops them at every
// depth.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/json_value.h"
#include "engine/selection.h"

namespace calvix::engine {

// The journal keeps at most this many entries; a longer one is cut to the
// newest kJournalKeepEntries.
inline constexpr std::size_t kJournalMaxEntries = 10'000;
inline constexpr std::size_t kJournalKeepEntries = 5'000;
// Once the byte total passes kJournalMaxBytes it is cut to at most
// kJournalKeepBytes (the newest entry always stays).
inline constexpr std::uint64_t kJournalMaxBytes = 67'108'864;
inline constexpr std::uint64_t kJournalKeepBytes = 33'554'432;
// A recording keeps at most this many steps and this many bytes of steps and
// attached values together.
inline constexpr std::size_t kRecorderMaxSteps = 100'000;
inline constexpr std::uint64_t kRecorderMaxBytes = 67'108'864;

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

// One step offered to the macro recorder, with the context it ran in.
struct RecordedCommand {
    std::uint64_t doc = 0;
    std::uint64_t sheet = 0;
    std::string sheet_name;
    Selection selection;
    std::string id;
    JsonValue params;

    // {"doc","sheet","sheetName","selection","id","params"} in that order.
    std::string to_json() const;
    // The length of to_json(), counted without building the text.
    std::uint64_t byte_cost() const;
};

// (command id, parameters) of the commands a recorded macro or script ran.
using AttachedCommands = std::vector<std::pair<std::string, JsonValue>>;

struct MacroRecorder {
    std::vector<RecordedCommand> steps;
    std::vector<std::uint64_t> sequence;
    std::uint64_t refused = 0;
    std::uint64_t bytes = 0;
    std::map<std::size_t, AttachedCommands> attached;
    std::uint64_t recording_number = 0;
    std::uint64_t next_sequence = 0;
};

// The parameters a recorder keeps for a command that answered `result`: a
// toggle whose result reports its new state under "on" replays as that state
// (the boolean is added to an object without "on", or makes null {"on": …});
// other parameters as given.
JsonValue record_toggle_state(const JsonValue& params, const nlohmann::json& result);

// The next recording number of the process (1 for the first recording).
std::uint64_t next_recording_number();

// Keeps the step unless a limit is reached; gives whether it was kept.
bool recorder_push(MacroRecorder& recorder, RecordedCommand step);
// Attaches `commands` to the newest step when the byte limit allows.
void recorder_attach(MacroRecorder& recorder, AttachedCommands commands);
// Removes the steps of document `doc` recorded at or after `sequence` of
// recording `recording` (all of them when the recording is another).
void recorder_rollback(MacroRecorder& recorder, std::uint64_t recording, std::uint64_t sequence,
                       std::uint64_t doc);

}  // namespace calvix::engine
