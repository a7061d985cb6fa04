// engine/command_families/pivot/pivot_details_command.cpp — "pivot.showDetails": the
// source records behind one value cell of a report listed on a new sheet
// before the current one.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/command_families/edit/cell_batch.h"
#include "engine/command_families/pivot/pivot_handlers.h"
#include "engine/command_families/pivot/pivot_routines.h"
#include "engine/command_families/sheet/tabs/sheet_insert.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"
#include "engine/limits.h"
#include "engine/pivot/pivot_probes.h"
#include "engine/text_metrics/estimate_text_width.h"
#include "model/objects/pivot_table.h"
#include "model/workbook.h"
#include "numfmt/format_cache.h"
#include "numfmt/rendered_text.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;
// Widths are estimated from the first records only; every record is written.
constexpr std::size_t kWidthSampleRecords = 1'000;
// Lists the source records behind one report cell on a new sheet. The command looks on the active
// sheet for the pivot whose last rendered range holds the cell, converts the cell to an offset
// within that report and fetches the matching records. Unsuitable cells, disabled details and a
// protected workbook are all refused before commit is called. Inside commit the sheet is inserted
// first, and write_details then settles styles and column widths before it writes the cells.
constexpr float kColumnPadding = 14.0f;

// Writes the header row and the records onto the new sheet `at`, each field
// with its number format, and widens the columns to fit.
calvix::Expected<void, CommandError> write_details(Transaction& tx, std::size_t at,
                                                   const PivotDetails& details) {
    const PivotCache& cache = details.cache;
    const std::size_t width = cache.width();
    model::StyleTable& styles = tx.workbook.styles.write();
    // This is a copy, so base_code below keeps viewing valid text while with_num_fmt_text adds to
    // the style table.
    const model::Style base = styles.get(0);
    const std::string_view base_code = base.num_fmt.view();
    // Style 0 is the default. A column keeps it when its source has no number format or the same
    // one as the default, so no extra style is made for it.
    std::vector<std::uint32_t> field_style(width, 0);
    for (std::size_t j = 0; j < width; ++j) {
        const std::string& code = cache.number_formats[j];
        if (!code.empty() && code != base_code) field_style[j] = styles.with_num_fmt_text(0, code);
    }
    const bool date1904 = model::is_1904(tx.workbook.date_system);
    std::vector<float> widths(width);
    // Measures each column from its header and the rendered text of the sampled records, because
    // the formatted text, not the raw value, is what has to fit.
    for (std::size_t j = 0; j < width; ++j) {
        float widest = estimate_text_width(cache.names[j], base.font.size, false);
        const auto format = numfmt::compile_number_format_cached(
            cache.number_formats[j].empty() ? "General" : cache.number_formats[j]);
        const std::size_t sample = std::min(details.records.size(), kWidthSampleRecords);
        for (std::size_t k = 0; k < sample; ++k) {
            const Value& v = cache.record(details.records[k])[j];
            const float w =
                estimate_text_width(format->render(v, date1904).text, base.font.size, false);
            if (!std::isnan(w)) widest = std::max(widest, w);
        }
        // The padding is added before the cap, so no estimate exceeds kMaxPivotColumnWidth. A
        // widest text of 80 gives 80 + 14 = 94, if the cap allows it.
        widths[j] = std::min(widest + kColumnPadding, kMaxPivotColumnWidth);
    }
    auto sheet = tx.sheet_mut(at);
    if (!sheet) return std::unexpected(sheet.error());
    {
        auto& cols = (*sheet)->cols.write();
        // Only widens: a column that is already wide enough gets no entry of its own.
        for (std::size_t j = 0; j < width; ++j)
            if (widths[j] > (*sheet)->col_width(static_cast<std::uint32_t>(j)))
                cols[static_cast<std::uint32_t>(j)].size = widths[j];
    }
    CellBatch batch(**sheet);
    for (std::size_t j = 0; j < width; ++j)
        if (auto w = batch.add({0, static_cast<std::uint32_t>(j)},
                               model::Cell{Value::text_from_str(cache.names[j]), {}, 0});
            !w)
            return std::unexpected(CommandError::message(w.error()));
    // The header takes row 0, so record k lands on row k + 1. details.records holds indexes into
    // the cache, not the records themselves.
    for (std::size_t k = 0; k < details.records.size(); ++k) {
        const auto record = cache.record(details.records[k]);
        const auto row = static_cast<std::uint32_t>(k + 1);
        for (std::size_t j = 0; j < width; ++j) {
            // An empty value is skipped only in a default-styled column. In a formatted column the
            // cell is still written so that it carries the number format.
            if (record[j].is_empty() && field_style[j] == 0) continue;
            if (auto w = batch.add({row, static_cast<std::uint32_t>(j)},
                                   model::Cell{record[j], {}, field_style[j]});
                !w)
                return std::unexpected(CommandError::message(w.error()));
        }
    }
    batch.finish();
    return {};
}

}  // namespace

CommandResult pivot_show_details_command(Engine& engine, const Json& params) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const model::Workbook& wb = (*doc)->workbook();
    const std::size_t active = (*doc)->active_sheet();
    if (active >= wb.sheets.size()) return std::unexpected(CommandError::no_workbook());
    auto given = cell_arg_active(engine, params, "cell");
    if (!given) return std::unexpected(given.error());
    const CellRef cell = given->value_or((*doc)->selection.active);
    const auto& pivots = *wb.sheet(active).pivots;
    // A pivot without a recorded last range can't match. If ranges overlap, the first one in
    // stored order wins.
    auto found = std::ranges::find_if(pivots, [&](const model::PivotTable& p) {
        return p.last_range && p.last_range->contains(cell);
    });
    if (found == pivots.end()) return std::unexpected(show_details_unavailable());
    const RangeRef& range = *found->last_range;
    // The lookup takes an offset from the report's top left corner, not a sheet address: for a
    // report starting at A3, cell B5 becomes row 2, column 1.
    auto details = pivot_show_details_records(wb, *found, active, cell.row - range.start.row,
                                              cell.col - range.start.col);
    // There are three outcomes: an error, success with no details, and success with records. The
    // order of the checks decides the message: a cell with no details is reported as unavailable
    // even when details are turned off, and turned-off details hide a lookup error.
    if (details && !*details) return std::unexpected(show_details_unavailable());
    if (!found->enable_show_details)
        return std::unexpected(
            CommandError::message("Show Details is turned off for this PivotTable."));
    if (!details) return std::unexpected(CommandError::message(details.error()));
    if (wb.protected_structure)
        return std::unexpected(
            CommandError::protection("The workbook is protected and cannot be changed."));
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        // Inserting at the active index puts the list in front of the report's sheet, which moves
        // one place to the right.
        auto at = insert_sheet(tx, std::min(active, tx.workbook.sheets.size()),
                               tx.workbook.next_sheet_name());
        if (!at) return std::unexpected(at.error());
        if (auto written = write_details(tx, *at, **details); !written)
            return std::unexpected(written.error());
        tx.structural = true;
        return Json{{"sheet", tx.workbook.sheet(*at).name},
                    {"records", (*details)->records.size()}};
    });
}

}  // namespace calvix::engine
