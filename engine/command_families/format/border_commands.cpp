// engine/command_families/format/border_commands.cpp — "home.borders": a preset of lines
// laid on every cell of the ranges by the cell's place in its range, with
// "none" also clearing the facing lines of the neighbours; "home.drawBorder"
// maps an edge to a preset and runs "home.borders".
#include <nlohmann/json.hpp>

#include "core/limits.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/format/format_handlers.h"
#include "engine/command_families/format/restyle.h"
#include "engine/command_families/format/style_args.h"
#include "engine/command_kit/param_readers.h"
#include "engine/command_kit/run_command.h"
#include "engine/limits.h"
#include "model/styles/border_style_names.h"

namespace calvix::engine::format {

namespace {

// A missing or unrecognised "style" becomes Thin here rather than an error, so a misspelt name
// still draws a line.
model::BorderStyle line_style_param(const Json& params) {
    const std::optional<std::string_view> name = param_str(params, "style");
    return (name ? model::border_style_named(*name) : std::nullopt)
        .value_or(model::BorderStyle::Thin);
}

// Clears `line` of the neighbour's effective style when it has one.
CommandResult clear_facing(model::Sheet& sheet, model::StyleTable& styles, std::uint32_t row,
                           std::uint32_t col, model::BorderLine model::Borders::*line) {
    const std::uint32_t old_id = sheet.style_at(row, col);
    // Only the one line is reset; the neighbour's other lines, font and fill go into the new style
    // as they were.
    const std::uint32_t id = changed_style(
        styles, old_id, [&](model::Style& s) { s.borders.*line = model::BorderLine(); });
    // An equal id means the neighbour had nothing to clear on that side, so no style is written to
    // a cell outside the range.
    if (id != old_id)
        if (auto w = sheet.set_cell_style(row, col, id); !w)
            return std::unexpected(CommandError::message(w.error()));
    return Json();
}

// Restyles the range row by row and returns the first error met. The corners are inclusive and the
// loops stop on equality, so `r.start` must not lie after `r.end` in either direction.
CommandResult border_range(model::Sheet& sheet, model::StyleTable& styles, const RangeRef& r,
                           std::string_view preset, model::BorderStyle style, model::Color color) {
    // Widened to 64 bits before multiplying: 1,048,576 rows by 16,384 columns is 2^34 cells, which
    // would wrap to 0 in 32 bits and pass the limit below. The check comes before the first write,
    // so a range that is too large changes no cell.
    const std::uint64_t cells =
        (std::uint64_t{r.end.row} - r.start.row + 1) * (std::uint64_t{r.end.col} - r.start.col + 1);
    if (cells > kBorderCellsMax)
        return std::unexpected(
            CommandError::invalid(command_ids::kHomeBorders, "selection too large"));
    const bool none = preset == "none";
    for (std::uint32_t row = r.start.row;; ++row) {
        for (std::uint32_t col = r.start.col;; ++col) {
            // In B2:D4, B2 is first row and first column, C2 only first row, and C3 none of the
            // four. In a one-cell range all four hold, which is how "outside" draws a full box
            // around a single cell.
            const BorderEdges at{row == r.start.row, row == r.end.row, col == r.start.col,
                                 col == r.end.col};
            const std::uint32_t id =
                apply_border_preset(styles, sheet.style_at(row, col), preset, style, color, at);
            if (auto w = sheet.set_cell_style(row, col, id); !w)
                return std::unexpected(CommandError::message(w.error()));
            // An edge between two cells can be drawn from either one's style, so clearing the
            // range alone would leave a neighbour's line showing along its border. Edges inside
            // the range need no such step, since the cells on both sides are reset by this loop.
            if (none) {
                CommandResult done = Json();
                // The tests against 0 and the last row or column keep the unsigned neighbour index
                // on the sheet; `row - 1` at row 0 would wrap. A corner cell clears two
                // neighbours, and testing `done` first keeps an earlier failure from being
                // overwritten by a later success.
                if (at.first_row && row > 0)
                    done = clear_facing(sheet, styles, row - 1, col, &model::Borders::bottom);
                if (done && at.last_row && row < kLastRow)
                    done = clear_facing(sheet, styles, row + 1, col, &model::Borders::top);
                if (done && at.first_col && col > 0)
                    done = clear_facing(sheet, styles, row, col - 1, &model::Borders::right);
                if (done && at.last_col && col < kLastCol)
                    done = clear_facing(sheet, styles, row, col + 1, &model::Borders::left);
                if (!done) return done;
            }
            if (col == r.end.col) break;
        }
        if (row == r.end.row) break;
    }
    return Json();
}

}  // namespace

// Returns the id of style `id` with the preset's lines laid over it. Lines the preset does not
// name are kept, so "top" followed by "bottom" leaves both, and an unknown preset matches no
// branch and changes nothing.
std::uint32_t apply_border_preset(model::StyleTable& styles, std::uint32_t id,
                                  std::string_view preset, model::BorderStyle style,
                                  model::Color color, BorderEdges e) {
    using BS = model::BorderStyle;
    return changed_style(styles, id, [&](model::Style& s) {
        model::Borders& b = s.borders;
        const model::BorderLine line{style, color};
        // Presets with a fixed weight take the caller's colour but ignore its line style.
        const model::BorderLine thick{BS::Thick, color};
        const model::BorderLine dbl{BS::Double, color};
        if (preset == "bottom") {
            if (e.last_row) b.bottom = line;
        } else if (preset == "top") {
            if (e.first_row) b.top = line;
        } else if (preset == "left") {
            if (e.first_col) b.left = line;
        } else if (preset == "right") {
            if (e.last_col) b.right = line;
        } else if (preset == "none") {
            // Resets the whole border set, diagonals included, wherever the cell stands in its
            // range.
            b = model::Borders();
        } else if (preset == "all") {
            b.top = b.bottom = b.left = b.right = line;
        } else if (preset == "outside" || preset == "thickOutside") {
            const model::BorderLine l = preset == "outside" ? line : thick;
            if (e.first_row) b.top = l;
            if (e.last_row) b.bottom = l;
            if (e.first_col) b.left = l;
            if (e.last_col) b.right = l;
        } else if (preset == "thickBottom") {
            if (e.last_row) b.bottom = thick;
        } else if (preset == "doubleBottom") {
            if (e.last_row) b.bottom = dbl;
        } else if (preset == "topBottom" || preset == "topThickBottom" ||
                   preset == "topDoubleBottom") {
            // The top line follows the caller's style in all three presets; only the bottom one
            // varies.
            if (e.first_row) b.top = line;
            if (e.last_row)
                b.bottom = preset == "topBottom" ? line : preset == "topThickBottom" ? thick : dbl;
        } else if (preset == "insideHorizontal" || preset == "insideVertical" ||
                   preset == "inside") {
            // Each inner edge is set from both of its cells. Over three rows, the first gets a
            // bottom line, the middle a top and a bottom, and the last a top, leaving the outline
            // untouched. A one-cell range has no inner edges and stays as it was.
            if (preset != "insideVertical") {
                if (!e.first_row) b.top = line;
                if (!e.last_row) b.bottom = line;
            }
            if (preset != "insideHorizontal") {
                if (!e.first_col) b.left = line;
                if (!e.last_col) b.right = line;
            }
        } else if (preset == "diagonalDown") {
            b.diag_down = line;
        } else if (preset == "diagonalUp") {
            b.diag_up = line;
        }
    });
}

// Runs "home.borders": arguments and targets are resolved before the commit starts, then the
// ranges are restyled in one transaction. Without a preset it draws bottom lines, and without a
// colour it uses the default `Color`.
CommandResult borders(Engine& engine, const Json& params) {
    std::string preset = "bottom";
    if (const auto given = param_str(params, "preset")) preset = std::string(*given);
    std::optional<model::Color> color;
    if (params.is_object() && params.contains("color")) color = parse_color_param(params["color"]);
    const model::BorderStyle style = line_style_param(params);
    auto target = style_target(engine, params);
    if (!target) return std::unexpected(target.error());
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        auto sheet = tx.sheet_mut(target->sheet);
        if (!sheet) return std::unexpected(sheet.error());
        model::StyleTable& styles = tx.workbook.styles.write();
        // The cell limit in `border_range` holds for each range by itself, not for their sum.
        for (const RangeRef& r : target->ranges) {
            auto done =
                border_range(**sheet, styles, r, preset, style, color.value_or(model::Color()));
            if (!done) return done;
        }
        return Json();
    });
}

// The four side names pass through unchanged, "outline" becomes "outside", and a missing or
// unknown edge draws "all".
CommandResult draw_border(Engine& engine, const Json& params) {
    std::string_view preset = "all";
    if (const auto given = param_str(params, "edge")) {
        const std::string_view edge = *given;
        if (edge == "top" || edge == "bottom" || edge == "left" || edge == "right")
            preset = edge;
        else if (edge == "outline")
            preset = "outside";
    }
    // The copy carries the colour, line style and target arguments on to "home.borders", while a
    // "preset" given by the caller is overwritten. Params that are not an object are replaced by
    // an empty one, because a string key cannot be set on, say, a JSON array.
    Json with = params.is_object() ? params : Json::object();
    with["preset"] = preset;
    return run_command(engine, command_ids::kHomeBorders, std::move(with));
}

}  // namespace calvix::engine::format
