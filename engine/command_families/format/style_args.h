// engine/command_families/format/style_args.h — the style arguments of the formatting
// commands: the colour parameter reader, the checkbox test of a cell, the
// partial style of "home.formatCells" merged into each target style, and
// the style object of "home.conditionalFormat" with its colour shorthands.
//
// A partial style is any JSON value that, merged into the JSON form of a
// whole style (`json_merge`, engine/json_format/style_values.h), reads back as
// a style. Nothing here changes a workbook except through the style table a
// caller hands over.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>

#include "core/expected.h"
#include "engine/command_kit/command_error.h"
#include "model/sheet.h"
#include "model/styles/color.h"
#include "model/styles/style.h"
#include "model/styles/style_table.h"

namespace calvix::engine {

// A colour parameter: "auto", "automatic" or "none" in any letter case give
// the automatic colour; other text is a hexadecimal RGB colour ("#RRGGBB",
// "RRGGBB", or eight digits whose first pair is dropped); {"theme": index,
// "tint": t} gives a theme colour (the index taken at most 11, the tint
// clamped to -1..1 and kept in thousandths). None for anything else, null
// and unreadable text included.
std::optional<model::Color> parse_color_param(const nlohmann::json& value);

// Whether the cell draws as a checkbox: its effective style (the stored
// cell's, else its row's, else its column's, else 0) has the number format
// "checkbox".
bool is_checkbox_cell(const model::StyleTable& styles, const model::Sheet& sheet, std::uint32_t row,
                      std::uint32_t col);

// The check "home.formatCells" makes before it changes anything: the partial
// style merged into the active cell's style must read as a style; otherwise
// invalid parameters with the reader's message.
[[nodiscard]] calvix::Expected<void, CommandError> check_format_style(const model::Style& active,
                                                                      const nlohmann::json& patch);

// The index of the style at `index` changed by the partial style, interned
// in `styles` (an equal style's index, or the style appended). A style whose
// merge does not read stays as it is: `index` is returned unchanged. The
// formatting edit calls it once per distinct index among its targets.
std::uint32_t restyle_index(model::StyleTable& styles, std::uint32_t index,
                            const nlohmann::json& patch);

// The format of a new conditional-format rule from the rule's "style": none
// for null (the rule's preset decides), else the style object with its colour
// shorthands expanded, merged into the default style. Fails with invalid
// parameters for "home.conditionalFormat".
[[nodiscard]] calvix::Expected<std::optional<model::Style>, CommandError> conditional_format_style(
    const nlohmann::json& style);

}  // namespace calvix::engine
