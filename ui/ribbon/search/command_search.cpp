// ui/ribbon/search/command_search.cpp — the command search dialog.
#include "ui/ribbon/search/command_search.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/command_kit/command_registry.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/dialog.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/app_state/window_state.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"
#include "ui/ribbon/search/command_search_state.h"
#include "ui/toolkit/context.h"

namespace calvix::ui {

namespace {

// Runs one full pass of the search per frame: list keys are taken out of the input, the query
// field is drawn, the enabled commands are filtered, and the selection is moved, shown and stored.
// The query, focus flag and selection live in the dialog's typed state between frames, while the
// hits are rebuilt each time. The window function wraps the body and handles the close button and
// Escape.
constexpr float kListHeight = 320;
constexpr float kRowHeight = 20;

// Only the text is folded here, so the query must arrive folded: "Bold" would never match a label
// that has become "bold".
bool folded_contains(std::string_view text, std::string_view folded_query) {
    return fold_ascii(text).find(folded_query) != std::string::npos;
}

// The tests run in the reverse of the order in which moved_selection applies the keys, so with
// Down and End in one frame both settle on End.
SearchNavigation last_navigation(const ListNavigation& keys) {
    // The row is kept in view as the last key of the frame left it.
    if (keys.end) return SearchNavigation::End;
    if (keys.home) return SearchNavigation::Home;
    if (keys.page_up) return SearchNavigation::PageUp;
    if (keys.page_down) return SearchNavigation::PageDown;
    if (keys.up) return SearchNavigation::Up;
    if (keys.down) return SearchNavigation::Down;
    return SearchNavigation::None;
}

}  // namespace

std::string fold_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::vector<CommandSearchResult> search_commands(std::span<const engine::CommandInfo> infos,
                                                 std::string_view folded_query, std::size_t limit) {
    std::vector<CommandSearchResult> hits;
    for (const engine::CommandInfo& info : infos) {
        // The limit counts hits, not commands looked at, so disabled and unmatched ones use up
        // none of it; a limit of 0 gives an empty list.
        if (hits.size() >= limit) break;
        if (!info.enabled) continue;
        if (!folded_query.empty() && !folded_contains(info.label, folded_query) &&
            !folded_contains(info.id, folded_query))
            continue;
        CommandSearchResult hit{std::string(info.id), std::string(info.label), {}};
        for (std::size_t i = 0; i < info.menu.size(); ++i) {
            if (i > 0) hit.path += " \u203a ";
            hit.path += info.menu[i];
        }
        hits.push_back(std::move(hit));
    }
    return hits;
}

ListNavigation take_list_navigation_keys(toolkit::Context& context) {
    toolkit::Modifiers ctrl;
    ctrl.ctrl = true;
    ListNavigation keys;
    const auto take = [&](toolkit::Key key, toolkit::Modifiers m) {
        // Drains the key: several presses queued in one frame count as one step, and none is left
        // for the query field drawn later.
        bool any = false;
        while (context.consume_key(key, m)) any = true;
        return any;
    };
    keys.down = take(toolkit::Key::ArrowDown, {});
    keys.up = take(toolkit::Key::ArrowUp, {});
    // Home and End are taken with Ctrl only, which leaves the plain keys to the text cursor of the
    // query.
    keys.home = take(toolkit::Key::Home, ctrl);
    keys.end = take(toolkit::Key::End, ctrl);
    keys.page_up = take(toolkit::Key::PageUp, {});
    keys.page_down = take(toolkit::Key::PageDown, {});
    return keys;
}

std::size_t moved_selection(std::size_t selected, std::size_t hits, std::size_t page,
                            const ListNavigation& keys) {
    const std::size_t last = hits == 0 ? 0 : hits - 1;
    if (keys.down) selected = std::min(last, selected + 1);
    if (keys.up) selected = selected == 0 ? 0 : selected - 1;
    if (keys.page_down) selected = std::min(last, selected + page);
    // Compared before subtracting, because the unsigned index would wrap below zero: from 3 with a
    // page of 12 the result is 0.
    if (keys.page_up) selected = selected < page ? 0 : selected - page;
    if (keys.home) selected = 0;
    if (keys.end) selected = last;
    // Needed even when no key was pressed, as a longer query may have shortened the list: a
    // selection of 7 over 3 hits becomes 2. With no hits the result is 0, which names no hit, so
    // the caller must still compare it with the hit count.
    return std::min(selected, last);
}

void command_search_dialog(const RibbonContext& ribbon, toolkit::Context& context) {
    Dialog& dialog = *ribbon.window.dialog;
    // 1. The list keys never reach the query field.
    const ListNavigation keys = take_list_navigation_keys(context);
    // 2. The query field, focused on the first frame.
    CommandSearchState& state = command_search_state(dialog);
    std::string query = state.query.text();
    if (!state.focus_requested) {
        ImGui::SetKeyboardFocusHere();
        state.focus_requested = true;
    }
    ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x);
    if (ImGui::InputTextWithHint("##command_search_query",
                                 "Type a command, e.g. freeze, chart, bold\u2026", &query))
        state.query.set(query);
    // 3. The hits, over a catalogue built afresh.
    const std::vector<engine::CommandInfo> infos =
        engine::command_infos(engine::command_registry().defs(), ribbon.engine);
    const std::vector<CommandSearchResult> hits =
        search_commands(infos, fold_ascii(query), kCommandSearchLimit);
    // 4. The selection.
    const float pitch =
        std::max(kRowHeight, ImGui::GetTextLineHeight()) + ImGui::GetStyle().ItemSpacing.y;
    // With a text line of 13 and a spacing of 4 the pitch is 20 + 4 = 24, so 320 / 24 gives 13
    // whole rows and a page of 12. The page is at least 1, so the page keys still move when rows
    // are very tall.
    const auto rows = static_cast<std::size_t>(std::floor(kListHeight / pitch));
    const std::size_t page = std::max<std::size_t>(rows > 0 ? rows - 1 : 0, 1);
    std::size_t selected = moved_selection(state.selected, hits.size(), page, keys);
    // 5–7. The rows.
    bool run = false;
    // At least 1, because ImGui reads a child height of 0 as the space that remains; 5 hits at a
    // pitch of 24 give 120.
    const float list_height =
        std::min(kListHeight, std::max(1.0f, pitch * static_cast<float>(hits.size())));
    ImGui::BeginChild("command_search_hits", ImVec2(0, list_height));
    command_search_rows(hits, selected, run, last_navigation(keys));
    ImGui::EndChild();
    state.selected = selected;
    // 8. Enter.
    if (context.consume_key(toolkit::Key::Enter)) run = true;
    // 9. The run, after the dialog has closed.
    if (run && selected < hits.size()) {
        const std::string id = hits[selected].id;
        // Closing after the dispatch instead could close a dialog the command had just opened.
        // `dialog` and `state` belong to what is reset here, so neither may be used from this
        // point on.
        ribbon.window.dialog.reset();
        ribbon.commands.dispatch(id, Json::object());
    }
}

void command_search_window(const RibbonContext& ribbon, toolkit::Context& context) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ImVec2(viewport->GetCenter().x, viewport->Pos.y + 60),
                            ImGuiCond_Appearing, ImVec2(0.5f, 0));
    ImGui::SetNextWindowSize(ImVec2(520, 0), ImGuiCond_Always);
    ImGui::SetNextWindowFocus();
    bool open = true;
    // The dialog's title, in the interface language, over a window id of
    // its own.
    const std::string label =
        std::string(tr(ribbon.window.dialog->title, ribbon.settings.language)) +
        "###calvix.command_search";
    if (ImGui::Begin(label.c_str(), &open,
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_AlwaysAutoResize |
                         ImGuiWindowFlags_NoSavedSettings))
        command_search_dialog(ribbon, context);
    ImGui::End();
    // The body may have closed the dialog, or its command may have put another in its place, so
    // the id is tested first: the close flag and Escape then leave a new dialog alone.
    if (dialog_is(ribbon.window.dialog, DialogId::CommandSearch) &&
        (!open || context.consume_key(toolkit::Key::Escape)))
        ribbon.window.dialog.reset();
}

}  // namespace calvix::ui
