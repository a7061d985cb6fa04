// engine/json_format/macro_records.h — macro definitions in the JSON form:
// reading a macro, its inputs, steps and output rule from in-memory JSON
// values, writing them to the file text or to a JSON value, and the size
// check every stored definition passes.
//
// Readers take the value and may take it apart. Every key of a macro, an
// input and an output rule has a default; a step needs its "type" and the
// keys its kind requires. Keys are visited in the value's (sorted) order and
// the first fault ends the read, so when several keys are wrong the one
// first in byte order is named. A read returns the whole record or an error
// without a position.
//
// Writers leave out what reads back as its default: "shortcut", "anchor" and
// "defaultRef" when absent, and in a step "enabled" when true, "breakpoint"
// when false, "note" when empty and "rollback" when false. The file text
// lists the keys in declaration order, a JSON value in byte order.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>
#include <vector>

#include "core/expected.h"
#include "engine/json_format/json_error.h"
#include "model/macros/macro.h"

namespace calvix::engine {

class JsonWriter;
class JsonValueWriter;

JsonResult<model::Macro> macro_from_json_value(nlohmann::json value);
JsonResult<model::NamedInput> named_input_from_json_value(nlohmann::json value);
JsonResult<model::OutputRule> output_rule_from_json_value(nlohmann::json value);
JsonResult<model::OnConflict> on_conflict_from_json_value(const nlohmann::json& value);

// One step: an object with "enabled", "breakpoint" and "note" beside the keys
// of its kind. A step whose nested lists would stand deeper than Repeat and
// If steps may nest is refused with the nesting message.
JsonResult<model::Step> step_from_json_value(nlohmann::json value);

// The keys of a step object other than its own three, in name order.
using JsonEntries = std::vector<std::pair<std::string, nlohmann::json>>;
// The step's kind from those entries: "type" (a name, or its index 0 to 3)
// picks the kind; keys of other kinds are skipped. `depth` is the nesting of
// the step (1 for a top-level step).
JsonResult<model::StepKind> step_kind_from_entries(JsonEntries entries, std::uint32_t depth = 1);

void write_macro(JsonWriter& writer, const model::Macro& macro);
void write_macro(JsonValueWriter& writer, const model::Macro& macro);
void write_step(JsonWriter& writer, const model::Step& step);
void write_step(JsonValueWriter& writer, const model::Step& step);
void write_output_rule(JsonWriter& writer, const model::OutputRule& output);
void write_output_rule(JsonValueWriter& writer, const model::OutputRule& output);

nlohmann::json to_json_value(const model::Macro& macro);
nlohmann::json to_json_value(const model::Step& step);
nlohmann::json to_json_value(const model::OutputRule& output);
nlohmann::json to_json_value(model::OnConflict policy);

// The compact text of to_json_value (no white space, keys in byte order):
// the text that storage, the size limit and run approvals use.
std::string macro_json_text(const model::Macro& macro);

// Nothing when the macro passes its rules (Macro::validate), its compact
// text has at most kMacroJsonChars characters and its JSON value nests at
// most kMacroJsonDepth deep; else the first problem.
[[nodiscard]] calvix::Expected<void, std::string> check_macro_size(const model::Macro& macro);

}  // namespace calvix::engine
