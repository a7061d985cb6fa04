// engine/command_families/extra/objects/arrange_commands.cpp — the selection pane, stacking
// order, alignment and quarter turns.
#include "engine/command_families/extra/objects/arrange_commands.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "core/limits.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/extra/objects/drawn_objects.h"
#include "engine/command_families/extra/objects/stacking_order.h"
#include "engine/command_families/insert/active_sheet.h"
#include "engine/command_families/insert/object_commands.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"
#include "model/geometry.h"
#include "model/sheet_objects.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// Lists and rearranges the drawn objects of the active sheet, where shapes, images and charts each
// have a list whose order is the stacking order. The editing commands read their parameters first,
// then pass a callback to edit_active_sheet, which runs it on the working copy inside one commit;
// selection_pane only reads. Parameters that are not an object are replaced by a static empty one,
// so lookups work and the returned reference stays valid.
const Json& object_params(const Json& params) {
    static const Json empty = Json::object();
    return params.is_object() ? params : empty;
}

std::string kind_selector(const Json& params) {
    return std::string(param_str(params, "kind").value_or("shape"));
}

// No value comes back for a missing `id`; a present one is left to saturated_id to judge.
std::optional<std::uint32_t> id_of(const Json& params) {
    const auto it = params.find("id");
    return it == params.end() ? std::nullopt : saturated_id(*it);
}

// Built key by key: an initializer list would copy every value once more.
Json pane_entry(std::string_view kind, std::uint32_t id, std::string name,
                const model::Anchor& anchor) {
    Json e(Json::value_t::object);
    auto& o = e.get_ref<Json::object_t&>();
    o.emplace("kind", kind);
    o.emplace("id", id);
    o.emplace("name", std::move(name));
    o.emplace("at", anchor.cell.to_a1());
    o.emplace("anchorMode", anchor_mode_text(anchor.mode));
    return e;
}

// Edits the active sheet of the working copy ("no such sheet" without it).
CommandResult edit_active_sheet(Engine& engine, FunctionRef<CommandResult(model::Sheet&)> edit) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const std::size_t s = (*doc)->workbook().active_sheet.get();
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        // The index was read before the commit began, so it is checked against the working copy
        // before sheet_mut uses it.
        if (s >= tx.workbook.sheets.size())
            return std::unexpected(CommandError::message("no such sheet"));
        return edit(tx.workbook.sheet_mut(s));
    });
}

template <class T>
void restack(Cow<std::vector<T>>& cow, std::uint32_t id, bool forward, bool to_end) {
    // The search reads through the const view, and write() is called only once the id is found, so
    // an unknown id leaves the list untouched and is not an error.
    const auto& list = *cow;
    const auto it = std::find_if(list.begin(), list.end(), [id](const T& o) { return o.id == id; });
    if (it == list.end()) return;
    const auto index = static_cast<std::size_t>(it - list.begin());
    move_in_stacking_order(cow.write(), index, forward, to_end);
}

CommandResult stack_objects(Engine& engine, const Json& raw, bool forward) {
    const Json& params = object_params(raw);
    const auto id = id_of(params);
    if (!id) return std::unexpected(CommandError::invalid("arrange", "missing `id`"));
    const std::string kind = kind_selector(params);
    // Either flag only means "all the way"; the direction comes from `forward`. `toBack` is looked
    // at only when `toFront` is absent.
    bool to_end = false;
    if (auto front = param_bool(params, "toFront"))
        to_end = *front;
    else if (auto back = param_bool(params, "toBack"))
        to_end = *back;
    return edit_active_sheet(engine, [&](model::Sheet& sheet) -> CommandResult {
        // A kind other than "chart" or "image" is taken as a shape. The order changes within that
        // one list, never between kinds.
        if (kind == "chart")
            restack(sheet.charts, *id, forward, to_end);
        else if (kind == "image")
            restack(sheet.images, *id, forward, to_end);
        else
            restack(sheet.shapes, *id, forward, to_end);
        return Json();
    });
}

}  // namespace

CommandResult selection_pane(Engine& engine, const Json&) {
    auto active = active_sheet_of(engine);
    if (!active) return std::unexpected(active.error());
    const model::Sheet& sheet = *active->sheet;
    Json out = Json::array();
    out.get_ref<Json::array_t&>().reserve(sheet.shapes->size() + sheet.images->size() +
                                          sheet.charts->size());
    // Shapes come first, then images, then charts, each list from back to front as it is stored.
    for (const model::Shape& s : *sheet.shapes)
        out.push_back(pane_entry("shape", s.id,
                                 std::string(model::enum_text(s.kind)) + " " + std::to_string(s.id),
                                 s.anchor));
    for (const model::Image& i : *sheet.images)
        out.push_back(pane_entry("image", i.id, "Picture " + std::to_string(i.id), i.anchor));
    for (const model::Chart& c : *sheet.charts) {
        Json e = pane_entry("chart", c.id, "Chart " + std::to_string(c.id), c.anchor);
        // A chart without a title still gets the key, with null.
        e["title"] = c.title ? Json(*c.title) : Json();
        out.push_back(std::move(e));
    }
    return out;
}

CommandResult bring_forward(Engine& engine, const Json& params) {
    return stack_objects(engine, params, true);
}

CommandResult send_backward(Engine& engine, const Json& params) {
    return stack_objects(engine, params, false);
}

CommandResult align_objects(Engine& engine, const Json& raw) {
    const Json& params = object_params(raw);
    const std::string kind = kind_selector(params);
    // A set, so an id given twice counts as one object. Entries that are negative or not integers
    // are passed over.
    std::set<std::uint32_t> ids;
    if (const auto it = params.find("ids"); it != params.end() && it->is_array())
        for (const Json& v : *it) {
            if (v.is_number_unsigned())
                ids.insert(static_cast<std::uint32_t>(v.get<std::uint64_t>()));
            else if (v.is_number_integer() && v.get<std::int64_t>() >= 0)
                ids.insert(static_cast<std::uint32_t>(v.get<std::int64_t>()));
        }
    const std::string align(param_str(params, "align").value_or("left"));
    return edit_active_sheet(engine, [&](model::Sheet& sheet) -> CommandResult {
        // An object to align with its absolute top left corner. The pointer leads into the sheet's
        // own list, so nothing may be added to or removed from that list while it is in use.
        struct Kept {
            model::Anchor* anchor;
            double x, y;
        };
        std::vector<Kept> kept;
        for (auto& [id, anchor] : objects_of_kind(sheet, kind)) {
            if (!ids.contains(id)) continue;
            model::Anchor& a = anchor.get();
            kept.push_back(
                {&a, sheet.col_left(a.cell.col) + a.dx, sheet.row_top(a.cell.row) + a.dy});
        }
        // One object alone has nothing to line up with, so the command succeeds without a change.
        if (kept.size() < 2) return Json();
        // The box starts inside out, at plus and minus infinity, so that the first real edge
        // replaces each bound. NaN edges are skipped and cannot spoil the box for the others.
        double left = std::numeric_limits<double>::infinity(), top = left;
        double right = -left, bottom = -left;
        for (const Kept& k : kept) {
            if (!std::isnan(k.x)) left = std::min(left, k.x);
            if (!std::isnan(k.y)) top = std::min(top, k.y);
            const double r = k.x + k.anchor->width, b = k.y + k.anchor->height;
            if (!std::isnan(r)) right = std::max(right, r);
            if (!std::isnan(b)) bottom = std::max(bottom, b);
        }
        // Objects at x 10, width 20, and x 50, width 40, give left 10, right 90 and cx 50.
        // "center" then puts them at 40 and 30, "right" at 70 and 50.
        const double cx = (left + right) * 0.5, cy = (top + bottom) * 0.5;
        // Positions are read from the geometry before any anchor changes.
        for (const Kept& k : kept) {
            // Each alignment changes one axis and keeps the other. A word not tested below centres
            // the objects vertically.
            double x = k.x, y = k.y;
            const double w = k.anchor->width, h = k.anchor->height;
            if (align == "left")
                x = left;
            else if (align == "center")
                x = cx - w * 0.5;
            else if (align == "right")
                x = right - w;
            else if (align == "top")
                y = top;
            else if (align == "bottom")
                y = bottom - h;
            else
                y = cy - h * 0.5;
            // The absolute position is turned back into a cell and an offset within it. With
            // columns 64 wide, x 70 falls in column 1 with dx 6.
            const std::uint32_t row =
                model::index_at_offset(y, sheet.default_row_height, *sheet.rows, kMaxRows);
            const std::uint32_t col =
                model::index_at_offset(x, sheet.default_col_width, *sheet.cols, kMaxCols);
            k.anchor->cell = CellRef{row, col};
            // The inverse of how x was read above, so the same geometry gives the same position
            // again.
            k.anchor->dx = static_cast<float>(x - sheet.col_left(col));
            k.anchor->dy = static_cast<float>(y - sheet.row_top(row));
        }
        return Json();
    });
}

CommandResult group_objects(Engine& engine, const Json& params) {
    // A copy, because `params` is const and "align" is overwritten whatever the caller sent. The
    // rest follows align_objects, including its rule of doing nothing for fewer than two objects.
    Json with = params.is_object() ? params : Json::object();
    with["align"] = "left";
    return align_objects(engine, with);
}

CommandResult rotate_shape(Engine& engine, const Json& raw) {
    const Json& params = object_params(raw);
    // A null `flip` counts as absent; every other value, even false, is refused before anything is
    // edited.
    if (const auto it = params.find("flip"); it != params.end() && !it->is_null())
        return std::unexpected(CommandError::invalid(
            command_ids::kArrangeRotate, "`flip` is not supported: shapes have no flip state"));
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const auto id = id_of(params);
    return edit_active_sheet(engine, [&](model::Sheet& sheet) -> CommandResult {
        const auto& shapes = *sheet.shapes;
        std::optional<std::size_t> at;
        // With an id, the first shape carrying it is taken. Without one it is the last in the
        // list, which is the frontmost; an empty list leaves `at` unset and ends in the error.
        if (id) {
            for (std::size_t i = 0; i < shapes.size() && !at; ++i)
                if (shapes[i].id == *id) at = i;
        } else if (!shapes.empty()) {
            at = shapes.size() - 1;
        }
        if (!at) return std::unexpected(CommandError::invalid("shape", "no such shape"));
        // The shape is found by index because write() may give the list new storage, after which
        // `shapes` should no longer be used.
        model::Anchor& a = sheet.shapes.write()[*at].anchor;
        // The quarter turn is a swap of the sides: 100 by 40 becomes 40 by 100. The cell and
        // offsets stay, so the top left corner holds still, and a second turn restores the size.
        std::swap(a.width, a.height);
        return Json();
    });
}

}  // namespace calvix::engine
