// ui/dialogs/command_result_view.h — the dialogs that only report what one
// command found (workbook statistics, the accessibility check, error
// checking, formula evaluation): which command each runs when it opens, and
// the view that shows the result as indented JSON text. The view keeps
// nothing between frames and never runs the command again.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "core/json_box.h"
#include "ui/command_rows/dialog_id.h"

namespace calvix::engine {
class Engine;
}

namespace calvix::ui {

class AppAccess;
struct Dialog;
namespace toolkit {
class Context;
}

// The title and the command of a result dialog; none for any other dialog.
struct ResultDialog {
    std::string_view title;
    std::string_view command;
};
std::optional<ResultDialog> result_dialog(DialogId id) noexcept;

// The result dialog `id`, its payload the result of its command run now
// (none when the command fails: its error text is dropped and the view
// shows null); none when `id` is no result dialog.
std::optional<Dialog> open_result_dialog(engine::Engine& engine, DialogId id);

// The value as indented JSON (core's pretty_json_text): two blanks a level,
// members by name (byte order), floats in their shortest form that reads
// back (plain from 1e-5 up to 1e16, else with an exponent), non-finite
// floats as null, strings by the one JSON escaper.
std::string pretty_result_text(const nlohmann::json& value);

// One monospace label with the result's text (null when there is none).
void command_result_view(const JsonBox& result, toolkit::Context& context);

// The dialog window of a result dialog; closing it (its close button or
// Escape) drops the dialog.
void show_result_dialog(AppAccess& app, toolkit::Context& context);

}  // namespace calvix::ui
