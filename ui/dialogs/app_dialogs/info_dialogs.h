// ui/dialogs/app_dialogs/info_dialogs.h — the read-only information
// dialogs: About with the maker's web link, the agent control help, and the
// report viewers that show a command's JSON result (statistics,
// accessibility, the sheet's comments).
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ui/dialogs/window.h"

namespace calvix::engine {
class Document;
}

namespace calvix::ui::dialogs {

// The report text of `value` (pretty JSON, two blanks per level; null for
// none), split into lines, each cut to 1,000 characters: made once per
// payload, then only the lines in view are laid out.
std::vector<std::string> report_lines(const nlohmann::json& value);

// The comments of the document's active sheet in cell order: "cell" (A1),
// "author" and "text" each; null without a document or active sheet.
nlohmann::json sheet_comments_json(const engine::Document* document);

// "… engine commands are available. See docs/mcp.md and docs/control-protocol.md."
std::string agents_command_line(std::size_t command_count);

// Whether `name` is a report viewer ("comments" included, though its name
// opens the comments pane: its body is used where a report is wanted).
bool is_report_dialog(std::string_view name) noexcept;

void about_body(BodyFrame& frame);
void agents_body(BodyFrame& frame);
void report_body(BodyFrame& frame);

}  // namespace calvix::ui::dialogs
