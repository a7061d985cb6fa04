// ui/app/files.cpp — what the user sees around opening, saving and closing
// workbooks: the recent list, open warnings, the password prompt and the
// save prompt that runs when the program quits.
#include "engine/command_families/command_ids.h"
#include "engine/command_families/file/notes_message.h"
#include "engine/document.h"
#include "engine/engine.h"
#include "ui/app/app.h"
#include "ui/app_state/reply_warnings.h"
#include "ui/toolkit/context.h"

namespace calvix::ui {

void App::open_file(const std::string& path) {
    CommandOutcome result = try_command(engine::command_ids::kFileOpen, Json{{"path", path}});
    if (result) {
        after_open(path, *result);
    } else if (result.error().kind() == engine::CommandError::Kind::NeedsPassword) {
        open_dialog(DialogId::OpenPassword, Json{{"path", path}});
    } else {
        message_box = MessageBox{"Tessary", strip_command_prefix(result.error().text())};
    }
    drain_ui_requests();
}

void App::after_open(const std::optional<std::string>& path, const Json& result) {
    close_backstage();
    if (path) {
        add_recent(ui_state, *path);
    }
    show_open_warnings(result);
}

void App::show_open_warnings(const Json& result) {
    sync_window_state();
    const std::vector<std::string> warnings = reply_warnings(result);
    if (warnings.empty()) {
        notice.reset();
        return;
    }
    // The notice stands for the notes: the message the open raised for them,
    // for runs that show no notice, would tell them a second time.
    if (const std::optional<std::string> raised = engine::open_notes_message(warnings);
        raised && message_box && message_box->text == *raised)
        message_box.reset();
    // The reply says whether the file's macros were kept or dropped; the
    // notes' wording is for the user, not for deciding.
    const auto macros = result.is_object() ? result.find("macros") : result.end();
    if (macros != result.end() && macros->is_string()) {
        const bool dropped = macros->get_ref<const std::string&>() == engine::kOpenMacrosDropped;
        notice = Notice{dropped ? "This workbook's VBA macros could not be loaded and were "
                                  "dropped, so they will not be in the saved file. Keep the "
                                  "original file."
                                : "This workbook contains VBA macros. Tessary keeps them when "
                                  "you save as .xlsm, but does not run them.",
                        NoticeAction{"What this means", DialogId::Macros}, true};
        return;
    }
    std::string text =
        warnings.size() == 1
            ? warnings.front()
            : std::to_string(warnings.size()) +
                  " items in this file were handled differently. First: " + warnings.front();
    notice = Notice{std::move(text), std::nullopt, false};
}

void App::prompt_save_or_quit(toolkit::Context& context) {
    const engine::Document* changed = nullptr;
    for (const engine::Document& doc : engine->documents)
        if (doc.edited()) {
            changed = &doc;
            break;
        }
    if (changed) {
        if (auto at = engine::last_window_of(engine->windows, changed->id)) {
            engine->activate_window(engine->windows[*at].id, true);
            sync_window_state();
            std::string title;
            if (auto doc = engine->active_document()) title = (*doc)->display_name();
            open_dialog(DialogId::SaveChanges, Json{{"title", title}, {"quit", true}});
            return;
        }
    }
    quitting = true;
    context.commands().close = true;
}

bool App::answer_save_changes(std::uint8_t answer, bool quit, toolkit::Context& context) {
    if (answer == 0) {
        if (!finish_cell_edit(0, 0, false, false)) return false;
        dispatch(engine::command_ids::kFileSave, Json::object());
        auto doc = engine->active_document();
        if (!doc || (*doc)->edited()) return true;
    }
    if (answer == 0 || answer == 1) {
        dispatch(engine::command_ids::kFileClose, Json{{"force", true}, {"document", true}});
        if (quit) prompt_save_or_quit(context);
    }
    return true;
}

}  // namespace calvix::ui
