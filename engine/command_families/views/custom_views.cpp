// engine/command_families/views/custom_views.cpp — "view.customViews": named views (the
// active sheet, the selection, the zoom and the frozen panes) kept in the
// hidden name _qv_custom_views; save, show and delete, each answering the
// whole collection.
#include <nlohmann/json.hpp>

#include "engine/command_families/command_ids.h"
#include "engine/command_families/views/kept_view_data.h"
#include "engine/command_families/views/view_commands.h"
#include "engine/command_kit/param_readers.h"
#include "engine/command_kit/run_command.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"
#include "engine/helpers/sheet_regions.h"
#include "engine/hidden_names/hidden_name_store.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// The unsigned test comes first so that a value above the signed 64-bit range is accepted without
// being converted. The second test admits non-negative numbers held as signed; 2.0 is a
// floating-point value and is refused.
bool whole_nonneg(const Json& v) {
    return v.is_number_unsigned() || (v.is_number_integer() && v.get<std::int64_t>() >= 0);
}

CommandResult store_views(Engine& engine, const Json& views) {
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        store_hidden_json(tx.workbook, kCustomViewsSlot, views);
        return Json();
    });
}

}  // namespace

CommandResult show_custom_view(Engine& engine, const Json& view, const CommandRegistry& registry) {
    // A stored view that is not an object is passed over as a success, and below a field that is
    // missing or of the wrong type is skipped in the same way, except that a malformed freeze
    // clears the panes.
    if (!view.is_object()) return Json();
    // The sheet is activated before the rest because the freeze step below writes to whichever
    // sheet is active by then.
    if (auto it = view.find("sheet"); it != view.end() && whole_nonneg(*it))
        if (auto r =
                run_command(engine, command_ids::kSheetActivate, Json{{"sheet", *it}}, registry);
            !r)
            return r;
    if (auto it = view.find("selection"); it != view.end() && it->is_string())
        if (auto r =
                run_command(engine, command_ids::kSelectionSet, Json{{"range", *it}}, registry);
            !r)
            return r;
    if (auto it = view.find("zoom"); it != view.end() && whole_nonneg(*it))
        if (auto r = run_command(engine, command_ids::kViewZoom, Json{{"percent", *it}}, registry);
            !r)
            return r;
    if (auto it = view.find("freeze"); it != view.end()) {
        // Left empty unless two usable numbers are found, so null unfreezes the sheet while a
        // missing "freeze" key leaves its panes alone. [1, 2] gives the pair (1, 2).
        std::optional<std::pair<std::uint32_t, std::uint32_t>> freeze;
        const Json& f = *it;
        const auto fits = [](const Json& v) {
            // The bound is 2 to the power 32: without it 4294967296 would be narrowed to 0 and
            // pass as a valid count.
            return whole_nonneg(v) && v.get<std::uint64_t>() < 4'294'967'296ull;
        };
        if (f.is_array() && f.size() >= 2 && fits(f[0]) && fits(f[1]))
            freeze = std::make_pair(f[0].get<std::uint32_t>(), f[1].get<std::uint32_t>());
        auto done = commit(engine, [&](Transaction& tx) -> CommandResult {
            auto sheet = tx.sheet_mut(static_cast<std::size_t>(tx.workbook.active_sheet.get()));
            if (!sheet) return std::unexpected(sheet.error());
            (*sheet)->freeze = freeze;
            return Json();
        });
        if (!done) return done;
    }
    return Json();
}

CommandResult custom_views(Engine& engine, const Json& params) {
    auto active = engine.active_document();
    if (!active) return std::unexpected(active.error());
    const std::optional<Json> stored = load_hidden_object((*active)->workbook(), kCustomViewsSlot);
    // The empty object stands in when nothing could be loaded, so show then answers "no such
    // view", while save and delete test `stored` itself before they write.
    Json views = stored.value_or(Json::object());
    // A store that is there but can't be read is kept: rewriting it would
    // drop every view it holds.
    const auto unreadable = [] {
        return std::unexpected(
            CommandError::message("The stored custom views can't be read; nothing was changed."));
    };
    // One action runs per call: save wins over show, and show over delete. With none of them the
    // call just answers the collection.
    if (const auto name = param_str(params, "save")) {
        if (!stored) return unreadable();
        const Document& doc = **active;
        const std::size_t index = doc.active_sheet();
        const model::Sheet* sheet = doc.workbook().find_sheet(index);
        // An unfrozen sheet is saved as an explicit null, which makes showing the view later
        // remove any panes frozen since.
        Json freeze = nullptr;
        if (sheet && sheet->freeze)
            freeze = Json::array({sheet->freeze->first, sheet->freeze->second});
        // Assigning by name replaces an earlier view of the same name.
        views[*name] = Json{{"freeze", freeze},
                            {"selection", selection_text(doc.selection.ranges)},
                            {"sheet", index},
                            {"zoom", sheet ? sheet->zoom : 100}};
        if (auto done = store_views(engine, views); !done) return done;
    } else if (const auto show = param_str(params, "show")) {
        const auto it = views.find(*show);
        if (it == views.end())
            return std::unexpected(
                CommandError::invalid(command_ids::kViewCustomViews, "no such view"));
        const Json view = *it;
        if (auto done = show_custom_view(engine, view); !done) return done;
    } else if (const auto gone = param_str(params, "delete")) {
        if (!stored) return unreadable();
        // Erasing a name that is not there changes nothing, and the call still succeeds.
        views.erase(*gone);
        if (auto done = store_views(engine, views); !done) return done;
    }
    // The document is fetched again so that the answer comes from the workbook as the commits
    // above left it.
    auto after = engine.active_document();
    if (!after) return std::unexpected(after.error());
    return load_hidden_json((*after)->workbook(), kCustomViewsSlot);
}

}  // namespace calvix::engine
