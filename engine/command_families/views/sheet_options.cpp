// engine/command_families/views/sheet_options.cpp — the sheet view options: frozen panes,
// the display toggles of the active sheet, its two print toggles and the
// workbook-wide display of objects. Each is one small edit inside `commit`,
// so it is undoable and changes no cell (a protected sheet's options change
// all the same).
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/command_families/command_ids.h"
#include "engine/command_families/views/view_commands.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;
using Freeze = std::optional<std::pair<std::uint32_t, std::uint32_t>>;

// Null stands for no frozen panes; otherwise the array is [rows, columns], so a frozen top row
// reads [1, 0].
Json freeze_json(const Freeze& freeze) {
    if (!freeze) return nullptr;
    return Json::array({freeze->first, freeze->second});
}

// Stores `freeze` on sheet `sheet`; "no such sheet" past the last one.
CommandResult freeze_edit(Engine& engine, std::size_t sheet, Freeze freeze) {
    // The sheet index is checked inside the transaction, and its error is passed on as the
    // command's result. The reply repeats the freeze just stored, so a caller need not read the
    // sheet again.
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        auto s = tx.sheet_mut(sheet);
        if (!s) return std::unexpected(s.error());
        (*s)->freeze = freeze;
        return Json{{"freeze", freeze_json(freeze)}};
    });
}

CommandResult fixed_freeze(Engine& engine, const Json& params, Freeze freeze) {
    const auto sheet = sheet_arg(engine, params);
    if (!sheet) return std::unexpected(sheet.error());
    return freeze_edit(engine, *sheet, freeze);
}

// The field of the active sheet a toggle flips.
bool& toggle_field(model::Sheet& sheet, std::string_view field) {
    if (field == "headings") return sheet.show_headings;
    if (field == "zeros") return sheet.show_zeros;
    if (field == "outlineSymbols") return sheet.show_outline_symbols;
    if (field == "rtl") return sheet.right_to_left;
    // The print toggles live in a separately held part of the sheet, which has to be opened with
    // `write()` before a reference into it can be handed out.
    if (field == "printGridlines") return sheet.print.write().gridlines;
    if (field == "printHeadings") return sheet.print.write().headings;
    // "gridlines" has no test of its own: it and any unlisted name end here, so a new toggle needs
    // its own line above.
    return sheet.show_gridlines;
}

}  // namespace

namespace views {

// Works as a toggle when no `cell` key is given: a sheet that already has frozen panes loses them,
// otherwise the split goes at the selection. With a `cell` key it sets the split there, whether or
// not panes are frozen already.
CommandResult freeze_panes(Engine& engine, const Json& params) {
    const auto sheet = sheet_arg(engine, params);
    if (!sheet) return std::unexpected(sheet.error());
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(doc.error());
    const Document& document = **doc;
    const model::Sheet* target = document.workbook().find_sheet(*sheet);
    const bool has_cell_key = params.is_object() && params.contains("cell");
    if (target && target->freeze && !has_cell_key) return freeze_edit(engine, *sheet, {});
    const auto cell = cell_arg(engine, params, "cell", *sheet);
    if (!cell) return std::unexpected(cell.error());
    CellRef at;
    if (*cell) {
        at = **cell;
    } else {
        // The selection belongs to the active sheet, so it can't stand in for a cell on another
        // one.
        if (*sheet != document.active_sheet())
            return std::unexpected(
                CommandError::invalid(command_ids::kViewFreezePanes,
                                      "missing `cell`: the selection is on the active sheet"));
        at = document.selection.active;
    }
    Freeze freeze;
    // The split lies above and to the left of the cell, so its zero-based position is also the
    // count of frozen rows and columns: B3 gives (2, 1). A1 leaves nothing to freeze and stores no
    // freeze.
    if (at.row != 0 || at.col != 0) freeze = std::make_pair(at.row, at.col);
    return freeze_edit(engine, *sheet, freeze);
}

CommandResult freeze_top_row(Engine& engine, const Json& params) {
    return fixed_freeze(engine, params, std::make_pair(1u, 0u));
}

CommandResult freeze_first_column(Engine& engine, const Json& params) {
    return fixed_freeze(engine, params, std::make_pair(0u, 1u));
}

CommandResult unfreeze_panes(Engine& engine, const Json& params) {
    return fixed_freeze(engine, params, {});
}

CommandResult toggle_option(Engine& engine, const Json& params, std::string_view field) {
    const std::optional<bool> on = param_bool(params, "on");
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        auto s = tx.sheet_mut(static_cast<std::size_t>(tx.workbook.active_sheet.get()));
        if (!s) return std::unexpected(s.error());
        bool& flag = toggle_field(**s, field);
        // Without `on` the current value is flipped; the reply then carries the new value, since
        // `flag` refers to the field itself.
        flag = on.value_or(!flag);
        return Json{{"on", flag}};
    });
}

CommandResult show_objects(Engine& engine, const Json& params) {
    const std::optional<bool> on = param_bool(params, "on");
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        // Without `on`, objects are shown only if the state is None; any other state counts as
        // shown and turns to None. Showing again sets All, so a state between the two isn't
        // brought back.
        const bool shown = on.value_or(tx.workbook.show_objects == model::ShowObjects::None);
        tx.workbook.show_objects = shown ? model::ShowObjects::All : model::ShowObjects::None;
        return Json{{"on", shown}};
    });
}

}  // namespace views

}  // namespace calvix::engine
