// ui/app_state/typed_path.cpp — the path typed in place of a picker's choice.
#include "ui/app_state/typed_path.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/command_families/command_ids.h"
#include "ui/app_state/app_access.h"
#include "ui/app_state/dialog.h"
#include "ui/app_state/window_state.h"
#include "ui/host/host_hooks.h"
#include "ui/i18n/tr.h"

namespace calvix::ui {

namespace {

// A missing key and a value that is not a string both read as empty text, so callers need no error
// path.
std::string text_of(const Json& request, const char* key) {
    const auto it = request.find(key);
    return it != request.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The dialog's title names what the picker was for.
std::string title_for(const std::string& action) {
    if (action == "open") return "Open";
    if (action == "saveAs") return "Save As";
    return "Export";
}

}  // namespace

Json open_request() {
    return Json{{"action", "open"}};
}

Json save_as_request() {
    return Json{{"action", "saveAs"}};
}

// The views are copied into strings, so the request may outlive the caller's text while a dialog
// keeps it. use_typed_path reads the same three keys back.
Json export_request(std::string_view command, std::string_view kind) {
    return Json{
        {"action", "export"}, {"command", std::string(command)}, {"kind", std::string(kind)}};
}

bool offer_typed_path(AppAccess& app, Json request) {
    if (!hooks_of(app).take_picker_failure) return false;
    // No value here means the picker was shown and gave no path, so no dialog is offered.
    std::optional<std::string> failure = hooks_of(app).take_picker_failure();
    if (!failure) return false;
    return offer_typed_path(app, std::move(request), std::move(*failure));
}

bool offer_typed_path(AppAccess& app, Json request, std::string reason) {
    request["reason"] = std::move(reason);
    request["path"] = "";
    // The title has to be worked out before the request is moved into the dialog on the next line.
    const std::string title = title_for(text_of(request, "action"));
    Dialog d = Dialog::make(DialogId::FilePath, title, std::move(request));
    d.select_all_pending = true;
    window_of(app).dialog = std::move(d);
    return true;
}

// The kind may come without its dot, which replace_extension adds: "report.xlsx" with "pdf" gives
// "report.pdf", and so does plain "report". An empty kind strips the extension.
std::string with_extension(std::string_view path, std::string_view kind) {
    std::filesystem::path target(path);
    target.replace_extension(std::string(kind));
    return target.string();
}

bool save_as_path(AppAccess& app, std::string path) {
    WindowUiState& window = window_of(app);
    // Only a name with no extension at all gains one: "budget" becomes "budget.xlsx", while
    // "budget.v2" is kept as typed.
    if (!std::filesystem::path(path).has_extension()) path += ".xlsx";
    // The command's error, if any, is shown by dispatch in the message box.
    const bool shown_before = window.message_box.has_value();
    app.dispatch(engine::command_ids::kFileSave, Json{{"path", path}});
    // dispatch hands back no result here, so a message box that appears during the call is the
    // sign of failure. A box that was already up is not taken as this save's error.
    return shown_before || !window.message_box;
}

// Unlike the save, this command returns its error, so the message box is filled here, with the
// command prefix stripped from the text.
bool export_to_path(AppAccess& app, const std::string& command, const std::string& path) {
    CommandOutcome r = app.try_command(command, Json{{"path", path}});
    if (r) return true;
    window_of(app).message_box = MessageBox{"Tessary", strip_command_prefix(r.error().text())};
    return false;
}

bool use_typed_path(AppAccess& app, const Json& request, const std::string& path) {
    WindowUiState& window = window_of(app);
    // An empty path does nothing and leaves the File view open, as does an action that matches
    // none of the three below.
    if (path.empty()) return false;
    const std::string action = text_of(request, "action");
    bool done = false;
    if (action == "open") {
        const bool shown_before = window.message_box.has_value();
        app.open_file(path);
        done = shown_before || !window.message_box;
    } else if (action == "saveAs") {
        done = save_as_path(app, path);
    } else if (action == "export") {
        done = export_to_path(app, text_of(request, "command"),
                              with_extension(path, text_of(request, "kind")));
    }
    // The File view the picker was opened from has done its part.
    if (done) app.close_backstage();
    return done;
}

}  // namespace calvix::ui
