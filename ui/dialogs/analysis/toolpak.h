// ui/dialogs/analysis/toolpak.h — the Analysis ToolPak dialog: the list of
// the thirteen tools, the chosen tool's form with its output options, and
// the question asked when the output range already holds data.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ui/app_state/app_fwd.h"
#include "ui/app_state/dialog.h"

namespace calvix::ui::dialogs {

struct BodyFrame;

struct ToolpakTool {
    std::string_view key;
    std::string_view title;
};

// The thirteen tools in list order.
std::span<const ToolpakTool> toolpak_tools() noexcept;
// The tool with `key`, or none.
const ToolpakTool* find_toolpak_tool(std::string_view key) noexcept;

// A fresh form of `tool` for the selection's address.
Json toolpak_default_values(const std::string& selection, std::string_view tool);
// The form's rows of `tool` (none for a key no tool has).
std::vector<DialogField> toolpak_form(std::string_view tool);

// The record the dialog opens with; a known "tool" in `params` opens its
// form at once.
Dialog toolpak_dialog_record(const std::string& selection, const Json& params);

// What the dialog window does after running the ToolPak's command for the
// kept dialog: the permission to overwrite lasts one run only (a later OK
// to another output range must ask again), and an output range that holds
// data turns into the question. True when the failure was taken so.
bool toolpak_after_run(Dialog& dialog, const CommandOutcome& outcome);

void analysis_toolpak_dialog(BodyFrame& frame);

}  // namespace calvix::ui::dialogs
