// engine/macros/recorder/step_templates.h — a macro step's parameters
// resolved just before the step runs: tokens under reference keys, "{{…}}"
// templates in texts, and the one-member objects {"$ref": …} (a reference,
// written out as its text) and {"$text": …} (a text taken as written).
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "core/expected.h"
#include "engine/limits.h"
#include "engine/macros/recorder/macro_refs.h"

namespace calvix::engine {

// The parameters with every relative reference resolved to reference text.
[[nodiscard]] calvix::Expected<nlohmann::json, ResolveError> resolve_step_params(
    const nlohmann::json& params, const StepContext& context);

// `text` with each "{{reference}}" replaced by its text ("{{{{" writes "{{").
[[nodiscard]] calvix::Expected<std::string, ResolveError> fill_text_template(
    std::string_view text, const StepContext& context);

// A token, "Sheet!range", an A1 range on the context sheet, or a defined
// name or table.
[[nodiscard]] calvix::Expected<SheetRange, ResolveError> resolve_step_reference(
    std::string_view text, const StepContext& context);

// The A1 text of the range, with the quoted sheet name and "!" unless it lies
// on the context sheet.
std::string sheet_range_text(const SheetRange& range, const StepContext& context);

// True for a parameter key that names a cell or range ("range", "to",
// "sourceRange", "outputRef" …), ASCII letters compared without case.
bool is_reference_param(std::string_view key);

}  // namespace calvix::engine
