// ui/app/dialogs.cpp — opening dialogs and the File view by id and by name.
#include <filesystem>

#include "engine/command_kit/command_error.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "ui/app/app.h"
#include "ui/app/named_openings.h"
#include "ui/app_state/backstage_state.h"
#include "ui/app_state/names.h"
#include "ui/dialogs/command_result_view.h"

namespace calvix::ui {

std::optional<Dialog> App::build_dialog(std::optional<DialogId> id, const std::string& name,
                                        Json params) {
    if (panels.open_dialog) return panels.open_dialog(*this, id, std::move(params));
    // Without the dialog framework (the App's own tests) the prompts the
    // App's flows open are kept as records of their values, and the result
    // views are drawn; any other name says it is not available.
    if (id == DialogId::SaveChanges || id == DialogId::OpenPassword) {
        Dialog d;
        d.name = dialog_wire_name(*id);
        d.values = params.is_object() ? std::move(params) : Json::object();
        return d;
    }
    if (id)
        if (std::optional<Dialog> view = open_result_dialog(*engine, *id)) return view;
    const std::string shown = id ? std::string(dialog_wire_name(*id)) : name;
    message_box = MessageBox{
        "Tessary", "The dialog " + quote_name(shown) + " is not available in this version yet."};
    return std::nullopt;
}

void App::open_dialog(DialogId id, Json params) {
    open_dialog_by_name(std::string(dialog_wire_name(id)), std::move(params));
}

void App::open_dialog_by_name(const std::string& name, Json params) {
    if (auto error = commit_text_box_edit()) {
        message_box = MessageBox{"Text Box", strip_command_prefix(*error)};
        return;
    }
    // The one place a name arriving as data meets its id; a name that is no
    // id's opens nothing. A picker, the File view or the sheet protection's
    // choice may answer the id, or name the dialog to open instead.
    std::optional<DialogId> id = dialog_id_of(name);
    if (id && answer_named_opening(*this, *id, params)) return;
    if (dialog_is(dialog, DialogId::MacroEditor)) {
        message_box = MessageBox{"Macro",
                                 "Close the macro step editor first: it keeps its window until it "
                                 "closes itself, so its steps and debug run are not lost."};
        return;
    }
    // The dialog open before goes, whether or not the name opens one.
    std::optional<Dialog> opened = build_dialog(id, name, std::move(params));
    if (dialog) dialog->wipe_passwords();
    dialog = std::move(opened);
}

void App::open_backstage(BackstagePage page) {
    if (!finish_cell_edit(0, 0, false, false)) return;
    if (backstage)
        backstage->page = page;
    else
        backstage = BackstageState(page);
}

void App::close_backstage() {
    backstage.reset();
}

}  // namespace calvix::ui
