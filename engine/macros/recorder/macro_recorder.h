// engine/macros/recorder/macro_recorder.h — turning a recording into a macro:
// one command step per kept command, with sheet and selection steps where
// the recorded context changed, literal texts escaped, and (when recording
// relative to the starting selection) references rewritten as tokens on the
// macro's input.
//
// The recorder never fails: commands that can't be macro steps are listed
// as skipped, commands of other documents or beyond the step limit counted
// as dropped.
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
#include "engine/macros/recorder/file_use.h"
#include "engine/recorder.h"
#include "engine/selection.h"
#include "model/macros/macro.h"

namespace calvix::engine {

// The state captured when a recording starts.
struct RecordingStart {
    std::string sheet_name;
    Selection selection;
    // The declaration of the starting selection, for a relative recording.
    std::optional<model::NamedInput> input;
    std::uint64_t document = 0;
    std::uint64_t sheet = 0;
    bool relative = true;
    // What the caller chose when the recording began.
    std::optional<std::string> name;
    std::optional<std::string> shortcut;  // "Ctrl+Shift+M"
    std::optional<std::string> description;
};

// One recorded command with the context it ran in (the recorder's own step),
// and the commands a "macro.run" or "automate.runScript" entry ran (none when
// it left none).
struct RecordedEntry : RecordedCommand {
    std::optional<AttachedCommands> nested;
};

struct RecorderResult {
    model::Macro macro;
    std::vector<std::string> skipped;
    std::uint64_t dropped = 0;
};

// How a command uses files, by its id (the command rows' `files`).
using FileUseOf = FileUse (*)(std::string_view id);

// The macro recorded from `log`: steps the step policy allows (`files` says
// which commands read or write a file), with context steps inserted.
RecorderResult macro_recorder(std::string name, const RecordingStart& start,
                              const std::vector<RecordedEntry>& log, FileUseOf files);

// The last range of the starting selection, else its active cell.
RangeRef reference_range(const Selection& selection);

// The columns `first`..`last` of an input whose first column is
// `input_first`, counted from 1: "col(2)" for one column, "cols(1..3)" for
// several.
std::string input_column_span(std::uint32_t input_first, std::uint32_t first, std::uint32_t last);

// Texts made literal for the runtime: "{{" doubled, and texts under
// reference keys that read as tokens or templates wrapped in {"$text": …}.
nlohmann::json escape_step_params(const nlohmann::json& value, std::optional<std::string_view> key);

// References under reference keys, and in formulas, rewritten as tokens on
// "Input" relative to `reference`; `uses_input` is set when any was.
nlohmann::json relativize_params(const nlohmann::json& value, const RangeRef& reference,
                                 std::string_view start_sheet, bool same_sheet, bool& uses_input,
                                 std::optional<std::string_view> key);

}  // namespace calvix::engine
