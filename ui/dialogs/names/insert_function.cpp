// ui/dialogs/names/insert_function.cpp — Insert Function: the search over
// the function catalogue (Spanish names and descriptions included), the
// list of matches, the chosen function's help, and OK starting the formula
// in the active cell. The lower-cased texts of the catalogue are made once
// per language, and the matches again only when the search changes.
#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <map>

#include "core/function_names.h"
#include "core/unicode.h"
#include "engine/document.h"
#include "engine/engine_access.h"
#include "model/workbook.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/dialog.h"
#include "ui/app_state/dialogs_context.h"
#include "ui/app_state/window_state.h"
#include "ui/dialogs/json_reads.h"
#include "ui/dialogs/list_rows.h"
#include "ui/dialogs/names/names_dialogs.h"
#include "ui/formula_text/function_help.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/language.h"
#include "ui/i18n/tr.h"
#include "ui/toolkit/widget_map.h"

namespace calvix::ui::dialogs {

namespace {

// Turns the search text into catalogue positions and a chosen position into the start of a
// formula. Each frame the body asks `cached_matches` for the rows, which runs `function_matches`
// over the lower-cased catalogue only when its key differs. Those rows index `function_help_list`,
// so the lowered texts must keep its order, while `d.selected` is a position within the rows and
// needs both steps to reach a function. The caches are static and so outlive a single dialog.
constexpr std::size_t kMaxFunctionRows = 300;

// The catalogue's names (as shown) and descriptions, lower-cased.
struct LoweredCatalogue {
    std::vector<std::string> names, descriptions;
};

// Keyed by both arguments, since `spanish` decides the names and `language` the descriptions.
// `names[i]` and `descriptions[i]` belong to record i of the help list. The returned reference
// stays valid when another pair is added, because a map does not move its nodes.
const LoweredCatalogue& lowered(bool spanish, std::uint8_t language) {
    static std::map<std::pair<bool, std::uint8_t>, LoweredCatalogue> made;
    auto [it, fresh] = made.try_emplace({spanish, language});
    if (!fresh) return it->second;
    for (const Json& record : function_help_list()) {
        const std::string name = json_text(record, "name");
        it->second.names.push_back(lowercase_full(to_local_function_name(spanish, name)));
        const std::string english = json_text(record, "description");
        const auto local = tr_function_description(language, english);
        // A description without a translation is searched in English.
        it->second.descriptions.push_back(lowercase_full(local ? *local : english));
    }
    return it->second;
}

struct MatchCache {
    // Unset until the first call, so even an empty search is computed once.
    std::optional<std::tuple<std::string, bool, std::uint8_t>> key;
    std::vector<std::size_t> rows;
};

// The reference leads to the one shared cache: a call with another key replaces the rows behind
// it.
const std::vector<std::size_t>& cached_matches(const std::string& search, bool spanish,
                                               std::uint8_t language) {
    static MatchCache c;
    auto key = std::tuple{search, spanish, language};
    if (c.key != key) {
        c.rows = function_matches(search, spanish, language);
        c.key = std::move(key);
    }
    return c.rows;
}

// The name to insert: the Spanish form, unless the workbook has a name or
// a table of that spelling, which the Spanish text would then mean.
std::string inserted_name(const engine::Engine& engine, const std::string& name, bool spanish) {
    // With equal spellings there is nothing to clash, so the workbook is not consulted.
    const std::string_view local = to_local_function_name(spanish, name);
    if (local == name) return name;
    auto doc = engine::active_document(engine);
    if (doc) {
        const model::Workbook& wb = (*doc)->workbook();
        if (wb.find_name(local, (*doc)->active_sheet()) || wb.find_table(local)) return name;
    }
    return std::string(local);
}

}  // namespace

// A category not listed here comes back as a view of the argument, so the caller's text must
// outlive the result.
std::string_view function_category_label(std::string_view category) noexcept {
    if (category == "AddIn") return "Add-in and Automation";
    if (category == "Lookup") return "Lookup & Reference";
    if (category == "DateTime") return "Date & Time";
    if (category == "MathTrig") return "Math & Trig";
    return category;
}

std::vector<std::size_t> function_matches(std::string_view search, bool spanish,
                                          std::uint8_t language) {
    const LoweredCatalogue& catalogue = lowered(spanish, language);
    const std::string needle = lowercase_full(search);
    std::vector<std::size_t> rows;
    // The limit is tested before each record, so the scan stops at the 300th match; an empty
    // search gives the first 300 functions.
    for (std::size_t i = 0; i < catalogue.names.size() && rows.size() < kMaxFunctionRows; ++i)
        if (needle.empty() || catalogue.names[i].find(needle) != std::string::npos ||
            catalogue.descriptions[i].find(needle) != std::string::npos)
            rows.push_back(i);
    return rows;
}

void insert_function_body(BodyFrame& frame) {
    const DialogsContext& host = frame.host;
    Dialog& d = frame.dialog;
    const std::uint8_t lang = host.settings.language;
    const bool spanish = language_from_index(lang) == Language::Spanish;
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(std::string(tr("Search:", lang)).c_str());
    ImGui::SameLine();
    ImGui::SetNextItemWidth(300);
    // The search box takes the keys back from whatever was clicked, but
    // not while a press is held: taking the active item from a button or a
    // row being pressed would lose its click.
    if (ImGui::GetActiveID() != ImGui::GetID("##search") && !ImGui::GetIO().MouseDown[0])
        ImGui::SetKeyboardFocusHere();
    // Must directly follow the focus call, which acts on the next widget, and keep the "##search"
    // id that the test above compares.
    ImGui::InputTextWithHint(
        "##search", std::string(tr("e.g. lookup, average, date", lang)).c_str(), &d.search);
    // Read after the input box, so a letter typed in this frame already filters the list.
    const std::vector<std::size_t>& rows = cached_matches(d.search, spanish, lang);
    const std::vector<Json>& list = function_help_list();
    bool confirm = frame.outcome.confirm;
    clipped_rows("functions", rows.size(), 260, [&](std::size_t i) {
        const Json& record = list[rows[i]];
        std::string shown(to_local_function_name(spanish, json_text(record, "name")));
        // Pads by bytes so that the categories line up: "SUM" gets 15 blanks here and one more
        // below. A longer name is kept whole.
        if (shown.size() < 18) shown.resize(18, ' ');
        shown += " ";
        shown += tr(function_category_label(json_text(record, "category")), lang);
        const bool picked = ImGui::Selectable(shown.c_str(), d.selected == i,
                                              ImGuiSelectableFlags_AllowDoubleClick);
        // Noted under the catalogue's own name, whatever form the row shows.
        toolkit::note_item("item:function=" + json_text(record, "name"));
        if (picked) {
            d.selected = i;
            if (ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) confirm = true;
        }
    });
    // The selection can lie past the end once a search leaves fewer rows: position 5 with 3
    // matches counts as nothing chosen, which guards each `rows[d.selected]` below.
    const bool chosen = d.selected < rows.size();
    if (chosen) {
        const std::string name = json_text(list[rows[d.selected]], "name");
        ImGui::Separator();
        if (auto signature = localized_signature(name, spanish, lang))
            ImGui::TextUnformatted(signature->c_str());
        if (auto description = function_description(name, false, lang))
            ImGui::TextWrapped("%s", description->c_str());
    }
    // A separate outcome carries a double click into the button row and keeps its answer apart
    // from the frame's until the end.
    FormOutcome row;
    row.confirm = confirm;
    dialog_button_row(frame.context, lang, row, frame.take_keys);
    if (row.confirm && chosen && engine::active_document(host.engine)) {
        const std::string name =
            inserted_name(host.engine, json_text(list[rows[d.selected]], "name"), spanish);
        // An edit already holding a formula is extended at its end: "=1+" with SUM becomes
        // "=1+SUM(". Any other edit text is replaced by "=SUM(".
        const bool formula = host.window.cell_edit && host.window.cell_edit->text.starts_with('=');
        const std::string text =
            (formula ? host.window.cell_edit->text : std::string("=")) + name + "(";
        host.services.begin_cell_edit(text, false);
    }
    // A row that no longer keeps the dialog open is passed on as a confirm too; the edit above was
    // started only for `row.confirm`.
    frame.outcome.confirm = row.confirm || !row.keep_open;
}

}  // namespace calvix::ui::dialogs
