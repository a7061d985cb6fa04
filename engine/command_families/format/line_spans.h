// engine/command_families/format/line_spans.h — the rows or columns a sizing, hiding or
// AutoFit command works on ("rows" / "cols" text, or the selection) and the
// protection check those commands share.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "core/expected.h"
#include "engine/command_kit/command_error.h"

namespace calvix::engine {
class Engine;
}

namespace calvix::engine::format {

// One inclusive span of line indices.
struct LineSpan {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
};

struct LineTarget {
    std::size_t sheet = 0;
    std::vector<LineSpan> spans;
};

// The target sheet and spans: "rows" (rows true) or "cols" as text such as
// "2:5", "B:B,D:F" or "Sheet2!2:5", else the selection of the active sheet.
[[nodiscard]] calvix::Expected<LineTarget, CommandError> line_spans_arg(
    const Engine& engine, const nlohmann::json& params, bool rows);

// Nothing when sheet `sheet` is unprotected or its protection allows
// formatting rows (rows true) or columns; else the refusal naming the action.
[[nodiscard]] calvix::Expected<void, CommandError> check_line_protection(const Engine& engine,
                                                                         std::size_t sheet,
                                                                         bool rows);

// Column width in characters → pixels (8.43 → 64).
float chars_to_pixels(double chars);

}  // namespace calvix::engine::format
