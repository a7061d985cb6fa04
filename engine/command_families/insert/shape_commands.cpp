// engine/command_families/insert/shape_commands.cpp — "insert.shape", "insert.textBox",
// "insert.icons" and "insert.symbol".
#include "engine/command_families/insert/shape_commands.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/command_families/command_ids.h"
#include "engine/command_families/extra/objects/add_shape.h"
#include "engine/command_families/format/style_args.h"
#include "engine/command_families/insert/object_bounds.h"
#include "engine/command_kit/param_readers.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "model/cells/cell.h"
#include "model/sheet.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;
using model::ShapeKind;

// Builds shapes, text boxes and icons for the active sheet and appends symbols to the active cell.
// The drawing commands ask placement for a sheet, id and cell, fill in a model::Shape from the
// parameters with defaults for whatever is absent, and pass it to commit_add_shape.
// insert_text_box is a thin wrapper that forces the kind and reuses insert_shape. insert_symbol
// draws nothing: it rewrites the cell's input by running the cell-set command.
struct KindName {
    std::string_view name;
    ShapeKind kind;
};
constexpr std::array kShapeKinds{
    KindName{"roundedRectangle", ShapeKind::RoundedRectangle},
    KindName{"ellipse", ShapeKind::Ellipse},
    KindName{"oval", ShapeKind::Ellipse},
    KindName{"triangle", ShapeKind::Triangle},
    KindName{"line", ShapeKind::Line},
    KindName{"arrow", ShapeKind::Arrow},
    KindName{"textBox", ShapeKind::TextBox},
};

// Matching is exact and case-sensitive. "rectangle" has no entry because it is the fallback, which
// also covers a missing or unknown kind.
ShapeKind shape_kind(std::string_view name) {
    for (const KindName& k : kShapeKinds)
        if (k.name == name) return k.kind;
    return ShapeKind::Rectangle;
}

// Gives none both for a missing member and for a colour that does not parse, so in either case the
// caller's default is used.
std::optional<model::Color> color_param(const Json& params, const char* key) {
    const Json* v = param_member(params, key);
    return v ? parse_color_param(*v) : std::nullopt;
}

// Where a new shape goes: the active sheet, the next id and the "at" cell
// (else the active cell).
struct Placement {
    std::size_t sheet = 0;
    std::uint32_t id = 0;
    CellRef cell;
};

[[nodiscard]] calvix::Expected<Placement, CommandError> placement(const Engine& engine,
                                                                  const Json& params) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    Placement p;
    auto id = (*doc)->workbook().next_object_id();
    if (!id) return std::unexpected(CommandError::message(id.error()));
    p.id = *id;
    p.sheet = (*doc)->workbook().active_sheet.get();
    // An "at" that cell_arg rejects fails the command; only an absent one falls back to the active
    // cell.
    auto at = cell_arg(engine, params, "at", p.sheet);
    if (!at) return std::unexpected(at.error());
    p.cell = at->value_or((*doc)->selection.active);
    return p;
}

}  // namespace

CommandResult insert_shape(Engine& engine, const Json& params) {
    const ShapeKind kind = shape_kind(param_str(params, "kind").value_or(""));
    auto at = placement(engine, params);
    if (!at) return std::unexpected(at.error());
    const bool text_box = kind == ShapeKind::TextBox;
    model::Shape shape;
    shape.id = at->id;
    shape.kind = kind;
    shape.anchor.cell = at->cell;
    // Text boxes default to a white fill and grey outline, other kinds to theme colours.
    shape.fill = color_param(params, "fill")
                     .value_or(text_box ? model::Color::rgb(0xFFFFFF) : model::Color::theme(4, 0));
    shape.line =
        color_param(params, "line")
            .value_or(text_box ? model::Color::rgb(0x808080) : model::Color::theme(4, -250));
    shape.anchor.width = object_width(param_f64(params, "width").value_or(144));
    // A line defaults to zero height, which makes it 144 wide and horizontal, where other kinds
    // get 144 by 96.
    shape.anchor.height =
        object_height(param_f64(params, "height").value_or(kind == ShapeKind::Line ? 0 : 96));
    shape.anchor.mode = anchor_mode_arg(params).value_or(model::AnchorMode::MoveAndSize);
    shape.text = model::SharedText(param_str(params, "text").value_or(""));
    return commit_add_shape(engine, at->sheet, std::move(shape), at->id);
}

CommandResult insert_text_box(Engine& engine, const Json& params) {
    // Works on a copy because params is const, and starts from an empty object when params is not
    // one, so that the key can be set. A "kind" sent by the caller is overwritten.
    Json with = params.is_object() ? params : Json::object();
    with["kind"] = "textBox";
    return insert_shape(engine, with);
}

CommandResult insert_icon(Engine& engine, const Json& params) {
    const std::string name(param_str(params, "name").value_or("check"));
    // Icons are square, so one size serves for both sides. It is held between 8 and 1000: a
    // request for 5 gives 8 and one for 5000 gives 1000.
    const double size = std::clamp(param_f64(params, "size").value_or(48), 8.0, 1000.0);
    auto at = placement(engine, params);
    if (!at) return std::unexpected(at.error());
    model::Shape shape;
    shape.id = at->id;
    shape.kind = ShapeKind::Icon;
    shape.anchor.cell = at->cell;
    shape.anchor.dx = 4;
    shape.anchor.dy = 4;
    shape.anchor.width = static_cast<float>(size);
    shape.anchor.height = static_cast<float>(size);
    shape.anchor.mode = anchor_mode_arg(params).value_or(model::AnchorMode::MoveAndSize);
    shape.fill = color_param(params, "color").value_or(model::Color::theme(1, 0));
    shape.line = model::Color::automatic();
    // The icon's name is carried in the shape's text field; nothing here checks that such an icon
    // exists.
    shape.text = model::SharedText(name);
    return commit_add_shape(engine, at->sheet, std::move(shape), at->id);
}

CommandResult insert_symbol(Engine& engine, const Json& params) {
    const std::string symbol(param_str(params, "char").value_or(""));
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const CellRef target = (*doc)->selection.active;
    // Stays empty when the active cell has no content, so the symbol then becomes the whole input.
    std::string input;
    const model::Workbook& wb = (*doc)->workbook();
    if (const model::Sheet* sheet = wb.find_sheet(wb.active_sheet.get()))
        if (model::CellPtr cell = sheet->cells().get(target.row, target.col))
            input = cell->input_text();
    // The symbol goes at the end of the existing input, so "12" with "%" becomes "12%". Running
    // the cell-set command instead of writing the cell here makes this an ordinary cell entry.
    // Without a "char" the existing input is entered again unchanged.
    return run_command(engine, command_ids::kCellSet,
                       Json{{"cell", target.to_a1()}, {"input", input + symbol}});
}

}  // namespace calvix::engine
