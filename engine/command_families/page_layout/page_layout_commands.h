// engine/command_families/page_layout/page_layout_commands.h — the handlers of the Page
// Layout ribbon's page setup groups. Private to engine/command_families/page_layout.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>
#include <utility>

#include "core/expected.h"
#include "core/function_ref.h"
#include "engine/command_kit/command_error.h"
#include "model/page_setup.h"

namespace calvix::engine {

class Engine;

enum class TitleAxis : std::uint8_t { Rows, Cols };

// What a print-titles parameter asks: nothing, clearing (`requested` with no
// span) or the band (first, last), 0-based.
struct PrintTitlesRequest {
    bool requested = false;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> span;
};

// Reads `name` of `params` for `axis`: absent asks nothing, null or blank
// text clears, a range without a sheet prefix gives its rows or columns;
// any other value is an invalid-parameters error.
[[nodiscard]] calvix::Expected<PrintTitlesRequest, CommandError> print_titles_arg(
    const nlohmann::json& params, std::string_view name, TitleAxis axis);

struct RenderedPdf;

// The print job: the arguments read for `command`, the active document's
// pages composed and drawn into one PDF.
calvix::Expected<RenderedPdf, CommandError> print_document_to_pdf(const Engine& engine,
                                                                  const nlohmann::json& params,
                                                                  std::string_view command);

// Adds to a print command's reply the warning that the page limits cut
// its job; the reply of a whole job stays as it is.
void add_print_cut_warning(nlohmann::json& reply, bool cut);

namespace page_layout {

// Runs `change` inside `commit` on the page setup of the workbook's active
// sheet ("no such sheet" past the last one); null on success.
CommandResult edit_active_print(Engine& engine, FunctionRef<void(model::PrintSettings&)> change);

// Each changes one group of the active sheet's page setup, ignoring or
// replacing what it cannot use, and returns null.
CommandResult orientation(Engine& engine, const nlohmann::json& params);
CommandResult size(Engine& engine, const nlohmann::json& params);
CommandResult margins(Engine& engine, const nlohmann::json& params);
CommandResult scale_to_fit(Engine& engine, const nlohmann::json& params);
CommandResult print_area(Engine& engine, const nlohmann::json& params);
CommandResult print_titles(Engine& engine, const nlohmann::json& params);
// Checks every given setting of one sheet, then sets them all; answers the
// sheet's whole page setup.
CommandResult page_setup(Engine& engine, const nlohmann::json& params);
// Inserts breaks above and left of a cell, removes them, or resets all.
CommandResult breaks(Engine& engine, const nlohmann::json& params);
// Sets whole header and footer texts and flags, and one section of one of
// them; answers the sheet's headers, footers and flags.
CommandResult header_footer(Engine& engine, const nlohmann::json& params);
// The invalid-parameters error of a `page` that names no pair of texts.
CommandError header_footer_page_error(std::string_view page);
// "file.printPreview": the pages a print job would print, not drawn.
CommandResult print_preview(Engine& engine, const nlohmann::json& params);
// "file.exportPdf": the job's PDF written to `path`, else returned as Base64.
CommandResult export_pdf(Engine& engine, const nlohmann::json& params);
// "file.print": the job's PDF as Base64, also written to `path` when given.
CommandResult print(Engine& engine, const nlohmann::json& params);

}  // namespace page_layout

}  // namespace calvix::engine
