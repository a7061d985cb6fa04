// engine/command_families/draw/ink_commands.h — the Draw tab's engine side: the pen and
// eraser tools, ink strokes as shapes, and turning a stroke into the plain
// shape it resembles.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <utility>

#include "engine/command_kit/command_error.h"
#include "engine/limits.h"
#include "model/objects/shape.h"

namespace calvix::engine {

class Engine;

// The ink point text: "x,y" with one decimal each, joined by ";".
std::string ink_point_texts(std::span<const std::pair<double, double>> points, double min_x,
                            double min_y);

// The shape a stroke of `points` in a w × h box resembles.
model::ShapeKind classify_ink(std::span<const std::pair<float, float>> points, float width,
                              float height) noexcept;

// {on?, color?, width?} → {tool, color, width}; engine state only.
CommandResult draw_pen(Engine& engine, const nlohmann::json& params);
// {on?} → {tool}; engine state only.
CommandResult draw_eraser(Engine& engine, const nlohmann::json& params);
// {points, color?, width?} → {"shape": id}.
CommandResult draw_stroke(Engine& engine, const nlohmann::json& params);
// {id?} → {"kind": "Rectangle" | "Ellipse" | "Triangle" | "Line"}.
CommandResult ink_to_shape(Engine& engine, const nlohmann::json& params);

}  // namespace calvix::engine
