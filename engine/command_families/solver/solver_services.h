// engine/command_families/solver/solver_services.h — small routines kept beside the solver
// for other command families: moving a cell's hyperlink with its row, the
// word of a validation alert, the rectangle of a one-reference text, the
// stateless clock and dice of the ToolPak's function host, and the letter and
// digit key that tool names are compared by.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/cell_ref.h"
#include "model/objects/hyperlink.h"
#include "model/rules/data_validation.h"
#include "model/sheet.h"

namespace calvix::engine {

// The hyperlink of (row, col) in `links`, copied and keyed by its new place
// (base_row + row_offset, col); nothing when the cell has no hyperlink or the
// new row would leave the grid.
std::optional<std::pair<CellRef, model::Hyperlink>> hyperlink_for_move(
    const model::HyperlinkMap& links, std::uint32_t row, std::uint32_t col, std::uint32_t base_row,
    std::uint32_t row_offset);

// "Stop", "Warning" or "Information".
std::string_view validation_style_text(model::ErrorStyle style) noexcept;

// When `text` parses as a formula that is exactly one reference, its
// rectangle with ordered corners (whole rows and columns span the grid); a
// sheet part is ignored. Any other formula or a parse error gives nothing.
std::optional<RangeRef> reference_rect(std::string_view text);

// The ToolPak hands its worksheet functions a host without a clock or a
// random source: NOW is serial 0 and every random draw is 0.5, so a tool's
// output depends on its inputs only.
constexpr double toolpak_host_now() noexcept {
    return 0.0;
}
constexpr double toolpak_host_random() noexcept {
    return 0.5;
}

// `text` with every character that is not an ASCII letter or digit removed,
// the rest kept in order and case.
std::string alnum_key(std::string_view text);

}  // namespace calvix::engine
