// ui/app_state/typed_path.h — a path the user types when the desktop's file
// picker could not be shown: the picker's request kept in a dialog, and
// the typed path then opened, saved or exported as a picked one is.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace calvix::ui {

class AppAccess;
using Json = nlohmann::json;

// What a picker was asked for, in the form the dialog keeps it.
Json open_request();
Json save_as_request();
Json export_request(std::string_view command, std::string_view kind);

// After a picker gave no path: when it could not be shown at all, opens
// the dialog for `request` with the reason and returns true; false when the
// user cancelled it (or the host reports nothing).
bool offer_typed_path(AppAccess& app, Json request);
// The same dialog for a picker that reported why it could not be shown.
bool offer_typed_path(AppAccess& app, Json request, std::string reason);

// Carries out `request` with `path` as if the picker had chosen it; true
// when the file was opened or written.
bool use_typed_path(AppAccess& app, const Json& request, const std::string& path);

// The picker's continuations, shared with the picker's own road.
bool save_as_path(AppAccess& app, std::string path);
bool export_to_path(AppAccess& app, const std::string& command, const std::string& path);

// `path` with the extension `kind`, replacing any other.
std::string with_extension(std::string_view path, std::string_view kind);

}  // namespace calvix::ui
