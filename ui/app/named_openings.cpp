// ui/app/named_openings.cpp — the names the App answers before a dialog
// opens, each step its own function, and their rows.
#include "ui/app/named_openings.h"

#include <algorithm>
#include <iterator>

#include "engine/command_families/command_ids.h"
#include "engine/engine.h"
#include "model/workbook.h"
#include "ui/app/app.h"
#include "ui/app_state/backstage_state.h"
#include "ui/app_state/names.h"
#include "ui/app_state/path_pick.h"
#include "ui/app_state/typed_path.h"

namespace calvix::ui {

namespace {

// The pickers answer in a later frame; the chosen path is then opened or
// saved to, and a picker that could not start asks for it typed.
bool pick_file_to_open(App& app, DialogId&, const Json&) {
    ask_for_path(app, open_request());
    return true;
}

bool pick_path_to_save_as(App& app, DialogId&, const Json&) {
    std::string suggested = "Book1";
    if (auto doc = app.engine->active_document()) suggested = (*doc)->display_name();
    ask_for_path(app, save_as_request(), suggested);
    return true;
}

bool show_options(App& app, DialogId&, const Json&) {
    app.open_backstage(BackstagePage::Options);
    return true;
}

// The File view on the page the parameters name, else its home page.
bool show_backstage(App& app, DialogId&, const Json& params) {
    BackstagePage page = BackstagePage::Home;
    if (params.is_object())
        if (auto it = params.find("page"); it != params.end() && it->is_string())
            page = parse_backstage_page(it->get<std::string>()).value_or(page);
    app.open_backstage(page);
    return true;
}

// Protect Sheet on a protected sheet is Unprotect Sheet, and a sheet
// protected without a password is unprotected at once, with no dialog.
bool sheet_protection_first(App& app, DialogId& id, const Json&) {
    const model::Sheet* sheet = nullptr;
    if (auto doc = app.engine->active_document()) {
        const model::Workbook& wb = (*doc)->workbook();
        if ((*doc)->active_sheet() < wb.sheets.size()) sheet = &wb.sheet((*doc)->active_sheet());
    }
    if (!sheet || !sheet->protection->has_value()) return false;
    id = DialogId::UnprotectSheet;
    if ((*sheet->protection)->has_password()) return false;
    app.dispatch(engine::command_ids::kReviewUnprotectSheet, Json::object());
    return true;
}

constexpr NamedOpening kRows[] = {
    {.id = DialogId::Open, .answer = pick_file_to_open},
    {.id = DialogId::SaveAs, .answer = pick_path_to_save_as},
    {.id = DialogId::Options, .answer = show_options},
    {.id = DialogId::Backstage, .answer = show_backstage},
    {.id = DialogId::ProtectSheet, .answer = sheet_protection_first},
    {.id = DialogId::UnprotectSheet, .answer = sheet_protection_first},
};

// Every row has an id of its own and a step.
constexpr bool rows_are_sound() {
    for (std::size_t i = 0; i < std::size(kRows); ++i) {
        if (kRows[i].answer == nullptr) return false;
        for (std::size_t j = 0; j < i; ++j)
            if (kRows[j].id == kRows[i].id) return false;
    }
    return true;
}
static_assert(rows_are_sound(), "a named opening repeats an id or lacks its step");

}  // namespace

std::span<const NamedOpening> named_openings() noexcept {
    return kRows;
}

bool answer_named_opening(App& app, DialogId& id, const Json& params) {
    const auto it = std::ranges::find(kRows, id, &NamedOpening::id);
    return it != std::end(kRows) && it->answer(app, id, params);
}

}  // namespace calvix::ui
