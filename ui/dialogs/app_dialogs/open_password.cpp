// ui/dialogs/app_dialogs/open_password.cpp — the password prompt of an
// encrypted workbook: the file's name for its note, and its form.
#include "ui/dialogs/app_dialogs/open_password.h"

#include <nlohmann/json.hpp>

#include "core/unicode.h"
#include "engine/command_families/command_ids.h"

namespace calvix::ui::dialogs {

namespace {

// The file's name for the prompt: the last part of "path" (of "name"
// without a path); "This workbook" without either or for a part that is no
// valid text.
std::string protected_file_name(const Json& params) {
    std::string source;
    if (params.contains("path") && params["path"].is_string())
        source = params["path"].get<std::string>();
    else if (params.contains("name") && params["name"].is_string())
        source = params["name"].get<std::string>();
    const std::size_t slash = source.find_last_of("/\\");
    std::string last = slash == std::string::npos ? source : source.substr(slash + 1);
    if (last.empty() || !is_well_formed_utf8(last)) return "This workbook";
    return last;
}

}  // namespace

Dialog open_password_dialog(const Json& params) {
    Json values = params;
    values["password"] = "";
    return Dialog::form_dialog(
        DialogId::OpenPassword, "Password", engine::command_ids::kFileOpen,
        {{DialogField::Kind::Note, {}, "'" + protected_file_name(params) + "' is protected."},
         {DialogField::Kind::Password, "password", "Password:"}},
        std::move(values));
}

}  // namespace calvix::ui::dialogs
