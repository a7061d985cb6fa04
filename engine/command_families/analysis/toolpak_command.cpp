// engine/command_families/analysis/toolpak_command.cpp — choosing the tool, placing its
// report, refusing occupied output cells and writing the report in one
// commit.
#include "engine/command_families/analysis/toolpak_command.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "core/json_value.h"
#include "core/unicode.h"
#include "engine/command_families/analysis/toolpak_kit.h"
#include "engine/command_families/edit/cell_batch.h"
#include "engine/command_families/solver/solver_services.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/dialog_request.h"
#include "engine/document.h"
#include "engine/engine_access.h"
#include "engine/limits.h"
#include "model/sheet_values.h"
#include "model/styles/style_table.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// One row ties together the id that requests and results use, the label shown in the listing, and
// the function that builds the report; adding a row is enough to list, match and run a tool. The
// table has static storage, so pointers handed out by find_toolpak_tool stay valid.
constexpr ToolPakTool kTools[] = {
    {"anovaSingle", "Anova: Single Factor", anova_single_factor_tool},
    {"correlation", "Correlation", correlation_tool},
    {"covariance", "Covariance", covariance_tool},
    {"descriptive", "Descriptive Statistics", descriptive_statistics_tool},
    {"exponentialSmoothing", "Exponential Smoothing", exponential_smoothing_tool},
    {"fTest", "F-Test Two-Sample for Variances", f_test_tool},
    {"histogram", "Histogram", histogram_tool},
    {"movingAverage", "Moving Average", moving_average_tool},
    {"rankPercentile", "Rank and Percentile", rank_percentile_tool},
    {"regression", "Regression", regression_tool},
    {"tTestPaired", "t-Test: Paired Two Sample for Means", t_test_paired_tool},
    {"tTestEqual", "t-Test: Two-Sample Assuming Equal Variances", t_test_equal_tool},
    {"tTestUnequal", "t-Test: Two-Sample Assuming Unequal Variances", t_test_unequal_tool},
};

// The letters and digits of `text`, lower-cased.
std::string tool_key(std::string_view text) {
    // "F-Test Two-Sample for Variances" becomes "ftesttwosampleforvariances", so spacing, hyphens
    // and capitals in a request don't matter. The loop lowers A to Z and leaves other characters
    // as they are.
    std::string key = alnum_key(text);
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return key;
}

// Besides returning the list, this asks for the tool dialog, so a call that names no tool is not a
// pure query.
Json listing(Engine& engine) {
    request_dialog(engine, RequestedDialog::AnalysisToolPak);
    Json tools = Json::array();
    for (const ToolPakTool& tool : kTools)
        tools.push_back(Json{{"id", tool.id}, {"label", tool.label}});
    return Json{{"tools", std::move(tools)}};
}

// Where the report goes. When new_sheet is set, the sheet doesn't exist yet: `sheet` is then the
// index it will get, and the report starts at the top-left cell.
struct Placement {
    std::size_t sheet = 0;
    std::optional<std::string> new_sheet;
    std::uint32_t top = 0;
    std::uint32_t left = 0;
};

// Decides the destination without changing the workbook, so a refusal here leaves nothing to undo.
// An explicit new sheet comes first, then a given range, and a new sheet again when neither is
// asked for.
calvix::Expected<Placement, CommandError> choose_output(const model::Workbook& book,
                                                        const Json& params) {
    // `output` decides whenever it is a text, even a blank one.
    const std::optional<std::string_view> output =
        param_str(params, "output") ? param_str(params, "output", TextForm::Trimmed)
                                    : param_str(params, "outputRange", TextForm::Trimmed);
    // Lower-cased so that "newSheet" and "Range" match the lower-case words compared below.
    std::string to(param_str(params, "outputTo").value_or(""));
    for (char& c : to)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // Asking for a range without giving one is an error; otherwise it would fall through to the
    // new-sheet branch.
    if (to == "range" && !output)
        return std::unexpected(
            CommandError::invalid(kToolPakCommand, "missing `output` (the output range)"));
    Placement place;
    if (to == "newsheet" || !output) {
        if (book.protected_structure)
            return std::unexpected(
                CommandError::protection("The workbook is protected and cannot be changed."));
        std::string name = std::string(
            param_str(params, "newSheet", TextForm::Trimmed).value_or(book.next_sheet_name()));
        // The name is checked now, but the sheet is added inside the commit, after the remaining
        // checks have passed.
        if (auto ok = book.check_sheet_name(name, std::nullopt); !ok)
            return std::unexpected(CommandError::message(ok.error()));
        // The index just past the last sheet, which is where the commit looks for the sheet after
        // adding it.
        place.sheet = book.sheets.size();
        place.new_sheet = std::move(name);
        return place;
    }
    // The start corner alone matters: an output of B2:D9 places the report at B2, and its size
    // comes from the grid.
    auto parsed = parse_range_param(book, *output, kToolPakCommand);
    if (!parsed) return std::unexpected(parsed.error());
    place.sheet = parsed->first;
    place.top = parsed->second.start.row;
    place.left = parsed->second.start.col;
    return place;
}

// The cells inside `rect` holding a value or a formula, row by row; the
// top-left cell when only a spilled value lies inside.
std::vector<CellRef> occupied_cells(const model::Sheet& sheet, const RangeRef& rect) {
    // Cells are gathered in row-major order, and the commit's merge with the report cells depends
    // on that.
    std::vector<CellRef> out;
    for (const auto& stored : sheet.cells().range_iter(rect))
        if (!stored.cell.value.is_empty() || stored.cell.has_formula())
            out.push_back({stored.row, stored.col});
    // Spilled values need no look once stored content is found, since the caller then already
    // knows that the range is occupied.
    if (!out.empty()) return out;
    const model::SpillValues& spilled = sheet.spill_values.get();
    for (auto it = spilled.lower_bound(rect.start);
         it != spilled.end() && it->first.row <= rect.end.row;) {
        const CellRef at = it->first;
        if (at.col >= rect.start.col && at.col <= rect.end.col) {
            out.push_back(rect.start);
            break;
        }
        // Jumps over cells outside the rectangle's columns instead of stepping through them. For
        // B2:C9, a spilled cell at A3 moves the search to B3, and one at E3 moves it to B4.
        it = at.col < rect.start.col ? spilled.lower_bound(CellRef{at.row, rect.start.col})
                                     : spilled.lower_bound(CellRef{at.row + 1, rect.start.col});
    }
    // The callback stops at the first block cell, and the false result is what shows that one was
    // found.
    if (out.empty() &&
        !model::for_each_block_cell(sheet, rect, [](CellRef, const Value&) { return false; }))
        out.push_back(rect.start);
    return out;
}

}  // namespace

std::span<const ToolPakTool> toolpak_tools() {
    return kTools;
}

const ToolPakTool* find_toolpak_tool(std::string_view request) {
    const std::string key = tool_key(request);
    // A request made of punctuation alone has an empty key and matches no tool.
    if (key.empty()) return nullptr;
    for (const ToolPakTool& tool : kTools)
        if (tool_key(tool.id) == key || tool_key(tool.label) == key) return &tool;
    return nullptr;
}

calvix::Expected<ReportExtent, CommandError> report_extent(const ReportGrid& grid) {
    ReportExtent extent;
    for (const auto& [pos, value] : grid.cells) {
        // Widened to 64 bits before adding 1, so neither these sums nor the product below can
        // wrap.
        extent.rows = std::max<std::uint64_t>(extent.rows, std::uint64_t{pos.row} + 1);
        extent.cols = std::max<std::uint64_t>(extent.cols, std::uint64_t{pos.col} + 1);
    }
    if (extent.rows * extent.cols > kToolPakReportCellLimit)
        return std::unexpected(CommandError::invalid(kToolPakCommand, "the report is too large"));
    return extent;
}

// Runs the tool first, then measures its grid, picks the place and checks the target, and opens a
// transaction last. Failures up to that point return with no cell written.
CommandResult analysis_toolpak(Engine& engine, const Json& params) {
    const std::optional<std::string_view> request = param_str(params, "tool", TextForm::Trimmed);
    if (!request) return listing(engine);
    const ToolPakTool* tool = find_toolpak_tool(*request);
    if (!tool)
        return std::unexpected(CommandError::invalid_fmt(
            kToolPakCommand, "unknown tool `" + std::string(*request) + "`"));
    // The tool reads the workbook and returns a grid with positions relative to its own top-left
    // corner; it knows nothing of the destination.
    auto grid = tool->run(engine, params);
    if (!grid) return std::unexpected(grid.error());

    auto extent = report_extent(*grid);
    if (!extent) return std::unexpected(extent.error());
    const std::uint64_t rows = extent->rows;
    const std::uint64_t cols = extent->cols;

    auto doc = active_document(engine);
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const model::Workbook& book = (*doc)->workbook();
    auto place = choose_output(book, params);
    if (!place) return std::unexpected(place.error());
    // Computed in 64 bits so that a start near the sheet's edge can't wrap past the limit test.
    // The extent is at least 1 × 1, so subtracting 1 is fine: two rows starting on the last row
    // give kLastRow + 1 and are refused.
    const std::uint64_t bottom = std::uint64_t{place->top} + rows - 1;
    const std::uint64_t right = std::uint64_t{place->left} + cols - 1;
    if (bottom > kLastRow || right > kLastCol)
        return std::unexpected(CommandError::message(
            "The report doesn't fit on the sheet below and right of the output cell."));
    const RangeRef rect{{place->top, place->left},
                        {static_cast<std::uint32_t>(bottom), static_cast<std::uint32_t>(right)}};
    const std::string range_text = rect.to_a1();

    // Stays empty for a new sheet, which has nothing to clear.
    std::vector<CellRef> to_clear;
    std::string sheet_name;
    if (place->new_sheet) {
        sheet_name = *place->new_sheet;
    } else {
        const model::Sheet& target = book.sheet(place->sheet);
        sheet_name = target.name;
        // Checks the whole rectangle, including gaps the report leaves blank, because old data
        // there would read as part of the report.
        to_clear = occupied_cells(target, rect);
        if (!to_clear.empty() && !*param_bool(params, "overwrite", false, BoolType::Truthy))
            return std::unexpected(
                CommandError::occupied("The output range " + range_text +
                                       " already holds data; pass overwrite: true to replace it."));
    }

    const Json result{{"tool", tool->id},
                      {"sheet", sheet_name},
                      {"range", range_text},
                      {"rows", rows},
                      {"cols", cols}};
    const std::size_t sheet = place->sheet;
    // The new sheet is added in the same transaction as its cells, so undoing removes both
    // together.
    auto done = commit(engine, [&](Transaction& tx) -> CommandResult {
        if (place->new_sheet) {
            if (auto added = tx.workbook.add_sheet(*place->new_sheet); !added)
                return std::unexpected(CommandError::message(added.error()));
            tx.structural = true;
        }
        auto target = tx.sheet_mut(sheet);
        if (!target) return std::unexpected(target.error());
        // Percent styles from the sheet as it stood before any write.
        std::map<ReportPos, std::uint32_t> percent;
        for (const ReportPos& p : grid->percent_cells) {
            // Repeated positions are styled once, and a position without a report value is passed
            // over. The percent format is laid over the style the cell already has, so its other
            // formatting is kept.
            if (percent.contains(p) || !grid->cells.contains(p)) continue;
            const std::uint32_t base = (*target)->style_at(place->top + p.row, place->left + p.col);
            percent.emplace(p, tx.workbook.styles.write().with_num_fmt_text(base, "0.00%"));
        }
        // Cleared and written cells in one row-major pass, band by band.
        CellBatch batch(**target);
        // Adds the cell to the batch and records it as changed; both writes and clears go through
        // here so that neither step is missed.
        auto put = [&](CellRef at, model::Cell cell) -> calvix::Expected<void, CommandError> {
            if (auto w = batch.add(at, std::move(cell)); !w)
                return std::unexpected(CommandError::message(w.error()));
            tx.record(sheet, at.row, at.col);
            return {};
        };
        // Clearing removes the value or formula but keeps the cell's style.
        auto put_blank = [&](CellRef at) {
            model::Cell blank;
            blank.style = (*target)->style_at(at.row, at.col);
            return put(at, std::move(blank));
        };
        // Merges two row-major lists. If A1, A2 and B2 are occupied and the report writes B1 and
        // B2 from A1 on, the order is: blank A1, write B1, blank A2, write B2.
        auto clear = to_clear.begin();
        for (const auto& [pos, value] : grid->cells) {
            const CellRef at{place->top + pos.row, place->left + pos.col};
            for (; clear != to_clear.end() && *clear < at; ++clear)
                if (auto w = put_blank(*clear); !w) return std::unexpected(w.error());
            // A cell that is both occupied and written is taken off the clear list, so it enters
            // the batch once, with its new value.
            if (clear != to_clear.end() && *clear == at) ++clear;
            model::Cell cell;
            cell.value = value;
            const auto styled = percent.find(pos);
            cell.style =
                styled != percent.end() ? styled->second : (*target)->style_at(at.row, at.col);
            if (auto w = put(at, std::move(cell)); !w) return std::unexpected(w.error());
        }
        // Occupied cells after the last report value are still waiting and are cleared here.
        for (; clear != to_clear.end(); ++clear)
            if (auto w = put_blank(*clear); !w) return std::unexpected(w.error());
        batch.finish();
        return result;
    });
    if (!done) return done;
    // The view moves to the new sheet only after the commit has succeeded; a report placed in a
    // range leaves the active sheet alone.
    if (place->new_sheet) {
        if (auto active = active_document(engine)) (*active)->set_active_sheet(sheet);
    }
    return done;
}

}  // namespace calvix::engine
