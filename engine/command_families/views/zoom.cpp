// engine/command_families/views/zoom.cpp — the zoom of the active sheet: a percentage,
// back to 100 %, or the largest zoom at which the selection fits a view.
// The zoom is written to the document's workbook directly, not through
// `commit`: no guards and no recalculation, and a saved document stays
// clean because its last-saved reference follows the new version.
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/command_families/command_ids.h"
#include "engine/command_families/views/view_commands.h"
#include "engine/command_kit/param_readers.h"
#include "engine/engine.h"
#include "engine/limits.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

constexpr double kMinZoom = 10.0;
constexpr double kDefaultViewWidth = 1200.0;
constexpr double kDefaultViewHeight = 700.0;

}  // namespace

namespace views {

CommandResult zoom(Engine& engine, const Json& params) {
    const std::optional<double> percent = param_f64(params, "percent");
    if (!percent)
        return std::unexpected(CommandError::invalid(command_ids::kViewZoom, "missing `percent`"));
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(doc.error());
    // Raised to the floor first, then lowered to the ceiling, then truncated.
    const auto z =
        static_cast<std::uint16_t>(std::trunc(std::min(std::max(*percent, kMinZoom), kMaxZoom)));
    Document& document = **doc;
    const bool was_clean = !document.edited();
    const std::size_t index = document.active_sheet();
    model::Workbook& book = document.workbook_mut();
    if (index < book.sheets.size()) book.sheet_mut(index).zoom = z;
    if (was_clean) document.saved_workbook = document.workbook_ptr();
    return Json{{"zoom", z}};
}

CommandResult zoom_100(Engine& engine, const Json&) {
    return zoom(engine, Json{{"percent", 100}});
}

CommandResult zoom_to_selection(Engine& engine, const Json& params) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(doc.error());
    const Document& document = **doc;
    const model::Sheet* sheet = document.workbook().find_sheet(document.active_sheet());
    if (!sheet) return std::unexpected(CommandError::message("no such sheet"));
    RangeRef area{document.selection.active, document.selection.active};
    if (!document.selection.ranges.empty()) area = document.selection.ranges.back();
    const std::uint32_t r1 = std::min(area.start.row, area.end.row);
    const std::uint32_t r2 = std::max(area.start.row, area.end.row);
    const std::uint32_t c1 = std::min(area.start.col, area.end.col);
    const std::uint32_t c2 = std::max(area.start.col, area.end.col);
    const double width = std::max(1.0, sheet->col_left(c2 + 1) - sheet->col_left(c1));
    const double height = std::max(1.0, sheet->row_top(r2 + 1) - sheet->row_top(r1));
    const double view_width = param_f64(params, "viewWidth").value_or(kDefaultViewWidth);
    const double view_height = param_f64(params, "viewHeight").value_or(kDefaultViewHeight);
    const double across = view_width / width;
    const double down = view_height / height;
    const double t = (std::isnan(down) ? across : std::min(across, down)) * 100.0;
    const double fitted = std::floor(std::min(std::max(t, kMinZoom), kMaxZoom));
    return zoom(engine, Json{{"percent", std::isnan(fitted) ? kMinZoom : fitted}});
}

}  // namespace views

}  // namespace calvix::engine
