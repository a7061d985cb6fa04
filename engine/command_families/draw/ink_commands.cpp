// engine/command_families/draw/ink_commands.cpp — "draw.pen", "draw.eraser", "draw.stroke"
// and "draw.inkToShape".
#include "engine/command_families/draw/ink_commands.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "core/limits.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/extra/objects/add_shape.h"
#include "engine/command_families/extra/objects/ink_shapes.h"
#include "engine/command_families/insert/active_sheet.h"
#include "engine/command_families/insert/object_bounds.h"
#include "engine/command_families/insert/object_commands.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"
#include "engine/helpers/text_pieces.h"
#include "model/geometry.h"
#include "model/sheet.h"
#include "model/styles/color.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// Keeps the pen and eraser state, stores strokes as shapes and turns a stroke into a plain shape.
// draw_stroke packs a stroke into an Ink shape: the points go into its text, the pen colour into
// its line and the pen width into the red byte of its fill. ink_to_shape reads the text back, lets
// classify_ink choose a kind and overwrites the packed fields, so both sides must agree on this
// layout. This constant is used when a colour text cannot be parsed; draw_stroke spells the same
// colour as text for an empty pen colour.
constexpr std::uint32_t kDefaultInk = 0x1F5FC9;

// The new tool: `tool` when turned on, or toggled on; none when turned off,
// or toggled off.
void switch_tool(Engine& engine, const Json& params, std::string_view tool) {
    const auto on = param_bool(params, "on");
    // Turning off clears the tool whichever one is active, so an eraser call with `on` false also
    // drops the pen. Without `on`, calling the eraser while the pen is active switches to the
    // eraser, and calling it again leaves no tool.
    const bool turn_on = on ? *on : engine.ink_tool != tool;
    engine.ink_tool = turn_on ? std::string(tool) : std::string();
}

// Malformed or non-finite entries are skipped instead of failing the stroke, and elements after
// the first two of a point are ignored. The cap counts accepted points; the rest of the array is
// dropped once it is reached.
std::vector<std::pair<double, double>> stroke_points_arg(const Json& params) {
    std::vector<std::pair<double, double>> out;
    if (!params.is_object()) return out;
    const auto it = params.find("points");
    if (it == params.end() || !it->is_array()) return out;
    for (const Json& p : *it) {
        if (out.size() >= kMaxStrokePoints) break;
        if (!p.is_array() || p.size() < 2 || !p[0].is_number() || !p[1].is_number()) continue;
        const double x = p[0].get<double>(), y = p[1].get<double>();
        if (!std::isfinite(x) || !std::isfinite(y)) continue;
        out.emplace_back(x, y);
    }
    return out;
}

// std::to_chars ignores the locale, so the decimal mark is a dot and cannot be mistaken for the
// comma between x and y. The buffer relies on moderate values, which draw_stroke ensures by
// clamping first: 1e300 in fixed notation would need over 300 characters.
void append_one_decimal(std::string& out, double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 1);
    out.append(buf, r.ptr);
}

}  // namespace

std::string ink_point_texts(std::span<const std::pair<double, double>> points, double min_x,
                            double min_y) {
    std::string out;
    // Twelve bytes fit a point such as "123.4,567.8;"; longer ones just make the string grow.
    out.reserve(points.size() * 12);
    for (const auto& [x, y] : points) {
        if (!out.empty()) out += ';';
        append_one_decimal(out, x - min_x);
        out += ',';
        append_one_decimal(out, y - min_y);
    }
    return out;
}

model::ShapeKind classify_ink(std::span<const std::pair<float, float>> points, float width,
                              float height) noexcept {
    using model::ShapeKind;
    if (points.empty()) return ShapeKind::Line;
    // Sides of at least 1 keep a flat or tiny stroke from giving a box without extent.
    const float w = std::max(width, 1.0f), h = std::max(height, 1.0f);
    const float ex = points.back().first - points.front().first;
    const float ey = points.back().second - points.front().second;
    const float d = std::sqrt(ex * ex + ey * ey);
    // A stroke whose ends lie far apart is open and counts as a line. In a 100 by 60 box the limit
    // is 25: a gap of 30 gives Line, a gap of 10 goes on to the corner tests. Written this way
    // round, a NaN distance also ends as Line.
    if (!(std::max(w, h) * 0.25f > d)) return ShapeKind::Line;
    auto hit = [&](float x, float y) { return stroke_passes_near(points, x, y, w, h); };
    const bool bottom_left = hit(0, h), bottom_right = hit(w, h);
    const int corners = int(hit(0, 0)) + int(hit(w, 0)) + int(bottom_left) + int(bottom_right);
    // The rectangle test comes first, since a box drawn through all four corners could also pass
    // the triangle test. One missed corner is tolerated.
    if (corners > 2) return ShapeKind::Rectangle;
    // Only a triangle with its tip at the top middle and a flat base matches; other closed strokes
    // fall through to Ellipse.
    if (hit(w * 0.5f, 0) && bottom_left && bottom_right) return ShapeKind::Triangle;
    return ShapeKind::Ellipse;
}

CommandResult draw_pen(Engine& engine, const Json& params) {
    switch_tool(engine, params, "pen");
    // The text is stored unchecked; draw_stroke parses it when a stroke is made.
    if (auto color = param_str(params, "color")) engine.pen_color = std::string(*color);
    if (auto width = param_f64(params, "width"))
        engine.pen_width = static_cast<float>(std::clamp(*width, 0.5, 40.0));
    // JSON has no NaN or infinity, so a non-finite width is reported as null.
    Json width = std::isfinite(engine.pen_width) ? Json(engine.pen_width) : Json();
    return Json{{"tool", engine.ink_tool}, {"color", engine.pen_color}, {"width", width}};
}

CommandResult draw_eraser(Engine& engine, const Json& params) {
    switch_tool(engine, params, "eraser");
    return Json{{"tool", engine.ink_tool}};
}

CommandResult draw_stroke(Engine& engine, const Json& params) {
    std::vector<std::pair<double, double>> points = stroke_points_arg(params);
    // Only the accepted points count, so three entries of which two are malformed are refused.
    if (points.size() < 2)
        return std::unexpected(
            CommandError::invalid(command_ids::kDrawStroke, "a stroke needs at least two points"));
    std::string color(param_str(params, "color").value_or(""));
    if (!param_str(params, "color"))
        color = engine.pen_color.empty() ? "#1F5FC9" : engine.pen_color;
    const double width =
        param_f64(params, "width").value_or(engine.pen_width > 0 ? engine.pen_width : 2.0);
    auto active = active_sheet_of(engine);
    if (!active) return std::unexpected(active.error());
    const std::size_t s = active->index;
    const model::Sheet* sheet = active->sheet;

    // Points beyond the sheet are brought to its edge, so the anchor's floats
    // stay finite whatever the caller sent.
    const double extent_x = sheet->col_left(kLastCol) + kMaxObjectSide;
    const double extent_y = sheet->row_top(kLastRow) + kMaxObjectSide;
    for (auto& [x, y] : points) {
        x = std::clamp(x, -extent_x, extent_x);
        y = std::clamp(y, -extent_y, extent_y);
    }
    double min_x = points[0].first, min_y = points[0].second;
    double max_x = min_x, max_y = min_y;
    for (const auto& [x, y] : points) {
        min_x = std::min(min_x, x);
        min_y = std::min(min_y, y);
        max_x = std::max(max_x, x);
        max_y = std::max(max_y, y);
    }
    // The origin is held at the sheet's edge, but the points are not moved. With x from -5 to 20,
    // min_x becomes 0, the width is 20 and the first point is written as -5.0.
    min_x = std::max(min_x, 0.0);
    min_y = std::max(min_y, 0.0);

    model::Shape shape;
    shape.kind = model::ShapeKind::Ink;
    const std::uint32_t row =
        model::index_at_offset(min_y, sheet->default_row_height, *sheet->rows, kMaxRows);
    const std::uint32_t col =
        model::index_at_offset(min_x, sheet->default_col_width, *sheet->cols, kMaxCols);
    shape.anchor.cell = CellRef{row, col};
    // The anchor is the cell holding the top left corner plus the remainder: with a column
    // starting at 64 and min_x at 70, dx is 6.
    shape.anchor.dx = static_cast<float>(min_x - sheet->col_left(col));
    shape.anchor.dy = static_cast<float>(min_y - sheet->row_top(row));
    shape.anchor.width = static_cast<float>(std::max(max_x - min_x, 1.0));
    shape.anchor.height = static_cast<float>(std::max(max_y - min_y, 1.0));
    shape.anchor.mode = model::AnchorMode::Absolute;
    shape.text = model::SharedText(ink_point_texts(points, min_x, min_y));
    auto id = active->doc->workbook().next_object_id();
    if (!id) return std::unexpected(CommandError::message(id.error()));
    shape.id = *id;
    // The width is rounded to a whole number from 1 to 40 and shifted into the red byte, so a
    // width of 2 becomes 0x020000. This fill is not a colour to paint with.
    const auto code = static_cast<std::uint32_t>(std::round(std::clamp(width, 0.5, 40.0)));
    shape.fill = model::Color::rgb(code << 16);
    shape.line = model::Color::rgb(model::parse_rgb_hex(color).value_or(kDefaultInk));
    return commit_add_shape(engine, s, std::move(shape), *id);
}

CommandResult ink_to_shape(Engine& engine, const Json& params) {
    std::optional<std::uint32_t> id;
    if (params.is_object())
        if (const auto it = params.find("id"); it != params.end()) id = saturated_id(*it);
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const std::size_t s = (*doc)->workbook().active_sheet.get();
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        auto sheet = tx.sheet_mut(s);
        if (!sheet) return std::unexpected(sheet.error());
        const auto& shapes = *(*sheet)->shapes;
        std::optional<std::size_t> target;
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            if (shapes[i].kind != model::ShapeKind::Ink) continue;
            if (id && shapes[i].id != *id) continue;
            // Without an id the loop runs on, so the last ink shape wins. An id that matches no
            // ink shape leaves the target empty and fails instead of falling back to the last
            // stroke.
            target = i;
            if (id) break;
        }
        if (!target)
            return std::unexpected(
                CommandError::invalid(command_ids::kDrawInkToShape, "no ink stroke to convert"));
        model::Shape& shape = (*sheet)->shapes.write()[*target];
        // The points must be parsed before the text is cleared below.
        const auto points = parse_ink_points(shape.text.view());
        const model::ShapeKind kind = classify_ink(points, shape.anchor.width, shape.anchor.height);
        shape.kind = kind;
        // The old fill held the packed width, so it has to be replaced for every kind. The id,
        // anchor and line colour stay as they were.
        shape.fill = kind == model::ShapeKind::Line ? shape.line : model::Color::automatic();
        shape.text = model::SharedText();
        return Json{{"kind", model::enum_text(kind)}};
    });
}

}  // namespace calvix::engine
