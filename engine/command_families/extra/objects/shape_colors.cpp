// engine/command_families/extra/objects/shape_colors.cpp — shape_fill and shape_outline.
#include "engine/command_families/extra/objects/shape_colors.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/command_families/command_ids.h"
#include "engine/command_families/insert/object_commands.h"
#include "engine/command_kit/param_readers.h"
#include "engine/command_kit/run_command.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"
#include "model/sheet_objects.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// Sets the fill or the outline of the shape `id` names (else the last one).
CommandResult set_shape_color(Engine& engine, const Json& params,
                              model::Color model::Shape::*field) {
    const auto hex = param_str(params, "color");
    // A missing colour and one that doesn't parse end the same way: the shape goes back to the
    // automatic colour, with no error.
    const auto rgb = hex ? model::parse_rgb_hex(*hex) : std::nullopt;
    const model::Color color = rgb ? model::Color::rgb(*rgb) : model::Color::automatic();
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const std::size_t s = (*doc)->workbook().active_sheet.get();
    std::optional<std::uint32_t> id;
    if (params.is_object())
        if (const auto it = params.find("id"); it != params.end()) id = saturated_id(*it);
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        // The sheet index was read before the transaction began, so it is checked again against
        // the workbook being edited.
        if (s >= tx.workbook.sheets.size())
            return std::unexpected(CommandError::message("no such sheet"));
        model::Sheet& sheet = tx.workbook.sheet_mut(s);
        const auto& shapes = *sheet.shapes;
        std::optional<std::size_t> at;
        if (id) {
            // An id that matches no shape leaves `at` empty and ends in the error below; it
            // doesn't fall back to the last shape.
            const auto it = std::find_if(shapes.begin(), shapes.end(),
                                         [&](const model::Shape& sh) { return sh.id == *id; });
            if (it != shapes.end()) at = static_cast<std::size_t>(it - shapes.begin());
        } else if (!shapes.empty()) {
            // The list runs back to front, so the last shape is the one drawn on top.
            at = shapes.size() - 1;
        }
        if (!at) return std::unexpected(CommandError::invalid("shape", "no such shape"));
        // The shape is carried here as an index, not an iterator, because write() may give the
        // sheet its own copy of a shared list.
        sheet.shapes.write()[*at].*field = color;
        return Json();
    });
}

}  // namespace

CommandResult shape_fill(Engine& engine, const Json& params) {
    // A missing `kind` differs from "shape" too, so it also goes to the chart command with the
    // parameters unchanged.
    if (param_str(params, "kind") != std::optional<std::string_view>("shape"))
        return run_command(engine, command_ids::kChartFormatSelection, params);
    return set_shape_color(engine, params, &model::Shape::fill);
}

// Unlike the fill, the outline doesn't look at `kind`: the call always addresses a drawn shape.
CommandResult shape_outline(Engine& engine, const Json& params) {
    return set_shape_color(engine, params, &model::Shape::line);
}

}  // namespace calvix::engine
