// ui/dialogs/charts/rules_manager.cpp — the rules manager's body. The rules
// are kept by the sheet behind a shared, copy-on-write handle; the cached
// listing holds that handle, so the same handle means the same rules and a
// freed list can never be mistaken for a new one.
#include "ui/dialogs/charts/rules_manager.h"

#include <imgui.h>

#include <nlohmann/json.hpp>

#include "engine/command_families/command_ids.h"
#include "engine/command_kit/command_registry.h"
#include "engine/engine.h"
#include "model/rules/conditional_format.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/dialogs_context.h"
#include "ui/dialogs/window.h"
#include "ui/toolkit/context.h"

namespace calvix::ui::dialogs {

namespace {

// Draws one row per conditional formatting rule and turns a button click into a command.
// rules_listing supplies the rows, going back to the command's handler only when the document,
// sheet or rule handle differs from the cached one. The dialog never edits the rules itself: it
// sends an index to the command, and the changed handle then makes a later frame read a fresh
// listing.
constexpr const char* kCommand = engine::command_ids::kHomeManageRules;

struct RulesCache {
    std::uint64_t document = 0;
    std::size_t sheet = 0;
    Cow<std::vector<model::CondFormat>> rules;
    Json listing = Json::array();
};

// Calls the handler directly with empty parameters, which asks for the listing rather than an
// edit. An unregistered command, an error or an answer without a "rules" array all come back as an
// empty array.
Json read_listing(engine::Engine& engine) {
    const engine::CommandDef* def = engine::find_command(kCommand);
    if (!def || !def->run) return Json::array();
    auto answer = def->run(engine, Json::object());
    if (!answer || !answer->is_object()) return Json::array();
    auto it = answer->find("rules");
    return it != answer->end() && it->is_array() ? std::move(*it) : Json::array();
}

}  // namespace

// The kind is the first key of the "rule" object, and ranges that are not strings are skipped: at
// index 2, ranges "B2:B5", 7 and "D1" end the label with "applies to B2:B5,D1". A malformed
// element still gets a numbered row.
std::string rule_row_label(std::size_t index, const Json& element) {
    std::string kind;
    if (element.is_object())
        if (auto rule = element.find("rule");
            rule != element.end() && rule->is_object() && !rule->empty())
            kind = rule->begin().key();
    std::string ranges;
    if (element.is_object())
        if (auto list = element.find("ranges"); list != element.end() && list->is_array())
            for (const Json& r : *list) {
                if (!r.is_string()) continue;
                if (!ranges.empty()) ranges += ",";
                ranges += r.get<std::string>();
            }
    return std::to_string(index + 1) + ". " + kind + "  applies to " + ranges;
}

const Json& rules_listing(const DialogsContext& host, toolkit::Context& context) {
    // Static because the function returns a reference, which must outlive the call when there is
    // no document or sheet to list.
    static const Json kEmpty = Json::array();
    auto doc = host.engine.active_document();
    if (!doc) return kEmpty;
    const model::Workbook& wb = (*doc)->workbook();
    const std::size_t sheet = (*doc)->active_sheet();
    if (sheet >= wb.sheets.size()) return kEmpty;
    const auto& rules = wb.sheet(sheet).cond_formats;
    auto cache = context.memory().get_or_insert_shared<RulesCache>(
        toolkit::id_of("calvix.rules_manager"), [] { return std::make_shared<RulesCache>(); });
    if (cache->document != (*doc)->id || cache->sheet != sheet || !cache->rules.same(rules) ||
        cache->listing.is_null()) {
        cache->document = (*doc)->id;
        cache->sheet = sheet;
        // Keeps a handle to the rules, not only their listing, so the next frame's same() has
        // something to compare with.
        cache->rules = rules;
        cache->listing = read_listing(host.engine);
    }
    return cache->listing;
}

void rules_manager_dialog(BodyFrame& frame) {
    const DialogsContext& host = frame.host;
    const Json& listing = rules_listing(host, frame.context);
    if (listing.empty()) {
        ImGui::TextUnformatted("There are no conditional formatting rules on this sheet.");
        return;
    }
    // Holds at most one edit per frame. Indexes refer to the listing as drawn, and a second edit
    // would be counted against rules the first had already shifted.
    std::optional<Json> change;
    for (std::size_t i = 0; i < listing.size(); ++i) {
        // The buttons have the same names in each row, so the row index is what keeps their ImGui
        // ids apart.
        ImGui::PushID(static_cast<int>(i));
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted(rule_row_label(i, listing[i]).c_str());
        ImGui::SameLine();
        if (ImGui::ArrowButton("##up", ImGuiDir_Up)) change = Json{{"moveUp", i}};
        ImGui::SameLine();
        if (ImGui::ArrowButton("##down", ImGuiDir_Down)) change = Json{{"moveDown", i}};
        ImGui::SameLine();
        // The command counts from 0 while the label counts from 1: Delete on the row shown as "3."
        // sends {"delete": 2}.
        if (ImGui::SmallButton("Delete")) change = Json{{"delete", i}};
        ImGui::PopID();
    }
    // Sent after the rows: the listing the rows read stays whole this frame.
    if (change) host.commands.dispatch(kCommand, std::move(*change));
}

}  // namespace calvix::ui::dialogs
