// engine/command_families/format/format_handlers.h — the handlers of the formatting
// commands, each of the form run_command calls, and the pure rules behind
// them that other code and the tests reach.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/cell_ref.h"
#include "core/expected.h"
#include "core/value.h"
#include "engine/command_kit/command_error.h"
#include "model/styles/style.h"
#include "model/styles/style_table.h"
#include "model/styles/theme.h"

namespace calvix::engine {

class Engine;

namespace format {

using Json = nlohmann::json;

// -- On/off formats, fonts, alignment, colours -------------------------------
CommandResult bold(Engine& engine, const Json& params);
CommandResult italic(Engine& engine, const Json& params);
CommandResult strikethrough(Engine& engine, const Json& params);
CommandResult superscript(Engine& engine, const Json& params);
CommandResult subscript(Engine& engine, const Json& params);
CommandResult wrap_text(Engine& engine, const Json& params);
CommandResult shrink_to_fit(Engine& engine, const Json& params);
CommandResult lock_cell(Engine& engine, const Json& params);

CommandResult font_name(Engine& engine, const Json& params);
CommandResult font_size(Engine& engine, const Json& params);
CommandResult increase_font_size(Engine& engine, const Json& params);
CommandResult decrease_font_size(Engine& engine, const Json& params);
CommandResult underline(Engine& engine, const Json& params);
CommandResult double_underline(Engine& engine, const Json& params);

CommandResult align_left(Engine& engine, const Json& params);
CommandResult align_center(Engine& engine, const Json& params);
CommandResult align_right(Engine& engine, const Json& params);
CommandResult justify(Engine& engine, const Json& params);
CommandResult align_top(Engine& engine, const Json& params);
CommandResult align_middle(Engine& engine, const Json& params);
CommandResult align_bottom(Engine& engine, const Json& params);
CommandResult increase_indent(Engine& engine, const Json& params);
CommandResult decrease_indent(Engine& engine, const Json& params);
CommandResult orientation(Engine& engine, const Json& params);

CommandResult font_color(Engine& engine, const Json& params);
CommandResult fill_color(Engine& engine, const Json& params);

// -- Number formats and Format Cells -----------------------------------------
CommandResult number_format(Engine& engine, const Json& params);
CommandResult accounting(Engine& engine, const Json& params);
CommandResult percent(Engine& engine, const Json& params);
CommandResult comma(Engine& engine, const Json& params);
CommandResult increase_decimal(Engine& engine, const Json& params);
CommandResult decrease_decimal(Engine& engine, const Json& params);
CommandResult format_cells(Engine& engine, const Json& params);

// The code of a preset name ("Percentage" → "0.00%"); any other text is
// itself the code.
std::string number_format_preset(std::string_view name);
// `code` with one decimal place more (+1) or fewer (-1) in each section; a
// General code steps from the General text of `value`.
std::string stepped_format_code(std::string_view code, const Value& value, int delta);
// The cells of a one-column range top to bottom, else of a one-row range
// left to right: the forecast sheet's timeline and values. More than 10,001
// cells, or a block of several rows and columns, is refused.
calvix::Expected<std::vector<CellRef>, CommandError> range_line_cells(const RangeRef& range);

// -- Borders, merging --------------------------------------------------------
CommandResult borders(Engine& engine, const Json& params);
CommandResult draw_border(Engine& engine, const Json& params);
struct BorderEdges {
    bool first_row = false, last_row = false, first_col = false, last_col = false;
};
// Style `id` with the lines of `preset` for a cell at `edges` of its range.
std::uint32_t apply_border_preset(model::StyleTable& styles, std::uint32_t id,
                                  std::string_view preset, model::BorderStyle style,
                                  model::Color color, BorderEdges edges);

CommandResult merge_center(Engine& engine, const Json& params);
CommandResult merge_across(Engine& engine, const Json& params);
CommandResult merge_cells(Engine& engine, const Json& params);
CommandResult unmerge_cells(Engine& engine, const Json& params);

// -- Row and column sizes, hiding, AutoFit -----------------------------------
CommandResult row_height(Engine& engine, const Json& params);
CommandResult column_width(Engine& engine, const Json& params);
CommandResult default_width(Engine& engine, const Json& params);
CommandResult hide_rows(Engine& engine, const Json& params);
CommandResult hide_columns(Engine& engine, const Json& params);
CommandResult unhide_rows(Engine& engine, const Json& params);
CommandResult unhide_columns(Engine& engine, const Json& params);
CommandResult autofit_row_height(Engine& engine, const Json& params);
CommandResult autofit_column_width(Engine& engine, const Json& params);

// -- Cell styles -------------------------------------------------------------
CommandResult cell_style(Engine& engine, const Json& params);
CommandResult new_cell_style(Engine& engine, const Json& params);

// The built-in cell style of `name` (exact names; "20% - Accent1" and the
// like), or none.
std::optional<model::Style> builtin_cell_style(std::string_view name, const model::Theme& theme);

}  // namespace format
}  // namespace calvix::engine
