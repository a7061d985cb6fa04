// engine/command_families/window/window_commands.cpp — the window commands. Every check
// comes before the first change, so a refused command leaves the windows as
// they were.
#include "engine/command_families/window/window_commands.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/command_families/command_ids.h"
#include "engine/command_families/window/window_param.h"
#include "engine/command_kit/param_readers.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "engine/window_json.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// Whether "window" or "doc" names a target (present and not null).
bool names_window(const Json& params) {
    // A null counts as absent, so {"window": null} lets unhide_window go on to "index" or to its
    // own choice of a hidden window.
    return param_member(params, "window", NullIs::Absent) ||
           param_member(params, "doc", NullIs::Absent);
}

Json window_list(const Engine& engine) {
    Json list = Json::array();
    for (Json& entry : window_list_json(engine)) list.push_back(std::move(entry));
    return list;
}

// Shows the window and brings it forward.
void show_window(Engine& engine, std::uint64_t id) {
    for (Window& w : engine.windows)
        if (w.id == id) w.hidden = false;
    engine.activate_window(id, true);
}

}  // namespace

namespace window {

CommandResult new_window(Engine& engine, const Json&) {
    auto id = engine.new_window();
    if (!id) return std::unexpected(id.error());
    const Window* window = engine.window_by_id(*id);
    // The lookup and the title may both come back empty; the result then carries document 0 or an
    // empty title instead of failing after the window was made.
    return Json{{"doc", window ? window->document : 0},
                {"title", engine.window_title(*id).value_or(std::string())},
                {"window", *id}};
}

// Works out the layout name and the order of the windows and returns both; no window position is
// set here. An unknown `arrange` is refused before anything else is read, and a missing one means
// tiled.
CommandResult arrange_all(Engine& engine, const Json& params) {
    std::string mode = "tiled";
    if (const auto text = param_str(params, "arrange")) {
        if (*text != "tiled" && *text != "horizontal" && *text != "vertical" && *text != "cascade")
            return std::unexpected(CommandError::invalid_fmt(
                command_ids::kViewArrangeAll,
                "`arrange` must be tiled, horizontal, vertical or cascade, not `" +
                    std::string(*text) + "`"));
        mode = *text;
    }
    const bool active_workbook = param_bool(params, "activeWorkbook").value_or(false);
    const Window* active =
        engine.active_window ? engine.window_by_id(*engine.active_window) : nullptr;
    std::optional<std::uint64_t> active_doc;
    if (active) active_doc = active->document;
    std::vector<std::uint64_t> ids =
        windows_to_arrange(engine.windows, active_workbook, active_doc);
    // Moves the active window to the front and keeps the others in order: with 8 active, [3, 5, 8]
    // becomes [8, 3, 5]. An active window that isn't in the list leaves the order alone.
    if (active) {
        const auto it = std::find(ids.begin(), ids.end(), active->id);
        if (it != ids.end()) std::rotate(ids.begin(), it, it + 1);
    }
    return Json{{"arrange", mode}, {"windows", ids}};
}

CommandResult hide_window(Engine& engine, const Json& params) {
    const auto id = resolve_window_param(engine, command_ids::kViewHideWindow, params);
    if (!id) return std::unexpected(id.error());
    engine.hide_window(*id);
    return Json();
}

// The window "index" picks: the document's last hidden window, else its best
// window; none when the document has no window.
[[nodiscard]] calvix::Expected<std::optional<std::uint64_t>, CommandError> window_of_document_at(
    const Engine& engine, std::uint32_t index) {
    // The index is a place in engine.documents, not a window id, and one past the end is an error.
    // A document without windows is not: it gives an empty result.
    if (index >= engine.documents.size())
        return std::unexpected(
            CommandError::invalid(command_ids::kViewUnhideWindow, "no such window"));
    const std::uint64_t doc = engine.documents[index].id;
    std::optional<std::uint64_t> hidden;
    // The loop runs on after a match, so the last hidden window in list order wins: with 4 and 7
    // hidden in that order, 7.
    for (const Window& w : engine.windows)
        if (w.document == doc && w.hidden) hidden = w.id;
    if (hidden) return hidden;
    // last_window_of gives a place in engine.windows, which is turned into the window's id here.
    if (const auto best = last_window_of(engine.windows, doc)) return engine.windows[*best].id;
    return std::nullopt;
}

// A named window or document comes first, then "index", then the choice among hidden windows. When
// none of them yields a window, nothing changes and the command still succeeds with a null result.
CommandResult unhide_window(Engine& engine, const Json& params) {
    std::optional<std::uint64_t> target;
    if (names_window(params)) {
        const auto id = resolve_window_param(engine, command_ids::kViewUnhideWindow, params);
        if (!id) return std::unexpected(id.error());
        target = *id;
    } else if (const auto index = param_u32(params, "index")) {
        auto found = window_of_document_at(engine, *index);
        if (!found) return std::unexpected(found.error());
        target = *found;
    } else {
        // The most recently active of the hidden windows.
        const auto best = best_window(engine.windows, [](const Window& w) { return w.hidden; });
        if (best) target = engine.windows[*best].id;
    }
    if (target) show_window(engine, *target);
    return Json();
}

// A named target is also unhidden, since show_window does both. The list is built afterwards, so
// it reflects the switch; without a target the command only lists.
CommandResult switch_windows(Engine& engine, const Json& params) {
    if (names_window(params)) {
        const auto id = resolve_window_param(engine, command_ids::kViewSwitchWindows, params);
        if (!id) return std::unexpected(id.error());
        show_window(engine, *id);
    }
    return window_list(engine);
}

CommandResult list_windows(Engine& engine, const Json&) {
    return window_list(engine);
}

CommandResult ruler(Engine& engine, const Json& params) {
    // Without "on" this is a toggle, because the stored flag has the opposite sense: hidden true
    // gives on true, which then stores hidden false.
    const bool on = param_bool(params, "on").value_or(engine.rulers_hidden);
    engine.rulers_hidden = !on;
    return Json{{"on", on}};
}

// Acts as a toggle on the active sheet's frozen panes by running the freeze or unfreeze command
// with empty parameters, whose result is returned as it is. A sheet that isn't found counts as not
// frozen.
CommandResult split(Engine& engine, const Json&) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(doc.error());
    const model::Sheet* sheet = (*doc)->workbook().find_sheet((*doc)->active_sheet());
    const bool frozen = sheet && sheet->freeze;
    return run_command(engine,
                       frozen ? command_ids::kViewUnfreezePanes : command_ids::kViewFreezePanes,
                       Json::object());
}

CommandResult view_normal(Engine& engine, const Json& params) {
    return set_sheet_view(engine, params, 0);
}

CommandResult view_page_layout(Engine& engine, const Json& params) {
    return set_sheet_view(engine, params, 1);
}

CommandResult view_page_break_preview(Engine& engine, const Json& params) {
    return set_sheet_view(engine, params, 2);
}

}  // namespace window

CommandResult set_sheet_view(Engine& engine, const Json& params, std::uint8_t mode) {
    const auto sheet = sheet_arg(engine, params);
    if (!sheet) return std::unexpected(sheet.error());
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(doc.error());
    // Mode 1 is page layout and 2 page break preview; any other number falls to normal, which the
    // view commands above ask for with 0.
    const model::SheetView view = mode == 1   ? model::SheetView::PageLayout
                                  : mode == 2 ? model::SheetView::PageBreakPreview
                                              : model::SheetView::Normal;
    Document& document = **doc;
    // Read before workbook_mut and the view change, because it must tell whether the document had
    // edits before this command.
    const bool was_clean = !document.edited();
    model::Workbook& book = document.workbook_mut();
    if (*sheet < book.sheets.size()) book.sheet_mut(*sheet).view = view;
    // For a document without edits the changed workbook becomes the saved one, so the view switch
    // is part of it. One with edits keeps its old saved workbook; replacing it would take those
    // edits for saved.
    if (was_clean) document.saved_workbook = document.workbook_ptr();
    return Json{{"view", std::string(model::enum_text(view))}};
}

}  // namespace calvix::engine
