// engine/macros/run/macro_inputs.h — a macro's declared inputs bound to
// ranges of the active workbook and checked against their declarations
// (size, header, column types, blanks), and the output anchor resolved
// against them.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "engine/command_kit/command_error.h"
#include "engine/macros/recorder/macro_refs.h"
#include "model/macros/macro.h"

namespace calvix::engine {

class Engine;

struct BoundMacroInputs {
    std::optional<SheetRange> output_anchor;
    model::Macro macro;
    std::vector<ResolvedInput> inputs;  // in declaration order
    std::uint64_t document = 0;
    bool untrusted = false;
};

// Every declared input bound and checked; one error lists the problems of
// all of them. `inputs` is the run parameter "inputs" (null when absent).
// Reads the workbook and changes nothing.
[[nodiscard]] calvix::Expected<BoundMacroInputs, CommandError> bind_macro_inputs(
    const Engine& engine, const model::Macro& macro, const nlohmann::json& inputs);

// None when `count` fits `bounds`, else the requirement ("at least 2 data
// rows", "exactly 1 column", "at most 5 columns").
std::optional<std::string> check_count_bounds(std::string_view noun, std::uint32_t count,
                                              model::CountBounds bounds);

// {input name: range text}, the sheet named unless it is the active one.
nlohmann::json bound_inputs_json(const model::Workbook& workbook,
                                 const std::vector<ResolvedInput>& inputs);

}  // namespace calvix::engine
