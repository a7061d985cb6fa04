// ui/ribbon/menus/formula_menus.cpp — the Formulas tab's Use in Formula and
// Error Checking drop-downs: the names a formula on the active sheet can
// use, and the error-checking dialog with the circular references.
#include <imgui.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/cell_ref.h"
#include "engine/cmd/formulas/name_rules.h"
#include "engine/engine.h"
#include "ui/app/app.h"
#include "ui/i18n/tr.h"
#include "ui/ribbon/menus/menus.h"
#include "ui/toolkit/context.h"
#include "ui/widgets/combo_instances.h"

namespace calvix::ui {

namespace {

constexpr std::size_t kMaxCircularReferences = 100;

// The names list with the key it was made for: names_in_scope runs only
// when the document, its edit counter or its active sheet changes.
struct NamesCache {
    bool has_document = false;
    std::uint64_t document = 0;
    std::uint64_t edit_count = 0;
    std::size_t active_sheet = 0;
    std::shared_ptr<const std::vector<std::string>> names;
};

std::shared_ptr<const std::vector<std::string>> names_for_menu(const App& app,
                                                               toolkit::Context& context) {
    const toolkit::Id id = toolkit::id_of("calvix.use_in_formula_names");
    NamesCache key;
    auto doc = app.engine->active_document();
    if (doc) {
        key.has_document = true;
        key.document = (*doc)->id;
        key.edit_count = (*doc)->edit_count;
        key.active_sheet = (*doc)->active_sheet();
    }
    if (auto cached = context.memory().get<NamesCache>(id); cached && cached->names) {
        const bool same = cached->has_document == key.has_document &&
                          (!key.has_document || (cached->document == key.document &&
                                                 cached->edit_count == key.edit_count &&
                                                 cached->active_sheet == key.active_sheet));
        if (same) return cached->names;
    }
    auto names = std::make_shared<std::vector<std::string>>();
    if (doc)
        for (engine::ScopedName& n : engine::names_in_scope((*doc)->workbook()))
            names->push_back(std::move(n.name));
    key.names = names;
    context.memory().insert(id, key);
    return names;
}

// The active document's circular references without repeats, at most 100,
// in the order found.
std::vector<CircularReference> circular_reference_cells(const App& app) {
    std::vector<CircularReference> out;
    auto doc = app.engine->active_document();
    if (!doc) return out;
    const model::Workbook& wb = (*doc)->workbook();
    std::set<calc::CellKey> seen;
    for (const calc::CellKey& key : (*doc)->calc.circular) {
        if (out.size() == kMaxCircularReferences) break;
        if (!seen.insert(key).second) continue;
        const model::Sheet* sheet = wb.find_sheet(key.sheet);
        const std::string cell = CellRef{key.row, key.col}.to_a1();
        out.push_back(CircularReference{cell, static_cast<std::uint32_t>(key.sheet),
                                        sheet ? sheet->name + "!" + cell : cell});
    }
    return out;
}

}  // namespace

void use_in_formula_menu(App& app, toolkit::Context& context) {
    const auto names = names_for_menu(app, context);
    for (const std::string& name : *names)
        if (menu_entry_button(context, name).clicked) {
            app.dispatch("formulas.useInFormula", Json{{"name", name}});
            ImGui::CloseCurrentPopup();
        }
    if (!names->empty()) ImGui::Separator();
    if (menu_entry_button(context, tr("Paste Names…", app.ui_state.language)).clicked) {
        app.open_dialog_by_name("pasteName", Json::object());
        ImGui::CloseCurrentPopup();
    }
}

void error_checking_menu(App& app, toolkit::Context& context) {
    const std::uint8_t language = app.ui_state.language;
    const std::string check = std::string(tr("Error Checking", language)) + "…";
    if (menu_entry_button(context, check).clicked) {
        app.open_dialog_by_name("errorChecking", Json::object());
        ImGui::CloseCurrentPopup();
    }
    const std::vector<CircularReference> cells = circular_reference_cells(app);
    const std::string title(tr("Circular References", language));
    // Greyed and closed while there is nothing to list.
    if (!ImGui::BeginMenu(title.c_str(), !cells.empty())) return;
    ImGui::BeginChild("circular_references",
                      ImVec2(240, std::min(400.0f, 26.0f * static_cast<float>(cells.size()) + 8)));
    bool reveal = false;
    circular_reference_items(
        cells,
        [&](std::string_view id, const Json& params) { app.dispatch(std::string(id), params); },
        reveal);
    ImGui::EndChild();
    ImGui::EndMenu();
}

}  // namespace calvix::ui
