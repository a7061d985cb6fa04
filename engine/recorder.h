// engine/recorder.h — MacroRecorder: the steps a recording keeps with the
// context each ran in (RecordedCommand), the commands a macro or script step
// ran, the limits on what it keeps, and the roll-back of steps made inside a
// cancelled undo group.
//
// Sizes are the lengths of compact JSON texts (core/json_value.h); passwords
// never reach a step (engine/journal.h `redact_passwords`).
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>
#include <vector>

#include "core/json_value.h"
#include "engine/limits.h"
#include "engine/selection.h"

namespace calvix::engine {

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
    // The steps a recording keeps (tests lower it to reach it quickly).
    std::size_t max_steps = kRecorderMaxSteps;
};

// The parameters a recorder keeps for a toggle (a row marked
// `records_toggle_state`) that answered `result`: when the result reports the
// new state under "on", the step replays as that state (the boolean is added
// to an object without "on", or makes null {"on": …}); else as given.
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
