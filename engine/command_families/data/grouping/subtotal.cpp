// engine/command_families/data/grouping/subtotal.cpp — subtotal rows by running commands.
#include "engine/command_families/data/grouping/subtotal.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/command_families/command_ids.h"
#include "engine/command_families/data/data_args.h"
#include "engine/command_kit/param_readers.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// Groups neighbouring rows with the same text in one column, then inserts a formula row below each
// group and a grand one at the end. run_subtotal resolves the sheet and range and hands them to
// subtotal_over, which finds all the groups before it changes anything, because the edits move
// rows. Each edit is a registry command run through `step`, in an order that keeps the recorded
// row numbers valid. A failing step returns at once, leaving the later ones unrun.
struct Aggregate {
    int number = 9;
    std::string_view label = "Total";
};

// A missing, non-string or unknown `function` gives the defaults of Aggregate; names match
// exactly, so "Max" does too.
Aggregate aggregate(const Json& params) {
    const auto it = params.is_object() ? params.find("function") : params.end();
    if (!params.is_object() || it == params.end() || !it->is_string()) return {};
    const std::string& f = it->get_ref<const std::string&>();
    if (f == "average") return {1, "Average"};
    if (f == "count") return {3, "Count"};
    if (f == "max") return {4, "Max"};
    if (f == "min") return {5, "Min"};
    if (f == "product") return {6, "Product"};
    return {};
}

// The text a row is grouped by.
std::string group_key(const model::Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    const Value v = sheet.value_at(row, col);
    if (v.is_error()) return std::string(error_literal(v.as_error()));
    return v.to_text().value_or("");
}

struct Group {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    std::string key;
};

std::string cell_a1(std::uint32_t row, std::uint32_t col) {
    return CellRef{row, col}.to_a1();
}

// Zero-based rows become one-based text: 4 and 6 give "5:7". The sums are 64-bit, so adding 1
// can't wrap.
std::string rows_text(std::uint32_t first, std::uint32_t last) {
    return std::to_string(std::uint64_t{first} + 1) + ":" + std::to_string(std::uint64_t{last} + 1);
}

std::string subtotal_formula(int number, std::uint32_t first, std::uint32_t last,
                             std::uint32_t col) {
    return "=SUBTOTAL(" + std::to_string(number) + "," +
           RangeRef{{first, col}, {last, col}}.to_a1() + ")";
}

}  // namespace

CommandResult subtotal_over(Engine& engine, std::size_t sheet_index, const RangeRef& range,
                            const Json& params, const CommandRegistry& registry) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const model::Sheet* sheet = (*doc)->workbook().find_sheet(sheet_index);
    if (!sheet) return std::unexpected(CommandError::no_workbook());
    const std::uint32_t r0 = range.start.row, c0 = range.start.col;
    const std::uint32_t r1 = range.end.row, c1 = range.end.col;

    bool header = true;
    if (auto h = param_bool(params, "header")) header = *h;
    // 64-bit, as is the loop counter below, so that stepping past the highest row can't wrap to 0.
    // With r0 equal to r1 and a header, d0 passes r1 and no group forms.
    const std::uint64_t d0 = std::uint64_t{r0} + (header ? 1 : 0);
    std::uint32_t by = c0;
    if (params.is_object())
        if (const auto it = params.find("groupBy"); it != params.end())
            by = parse_column_param(*it, c0).value_or(c0);
    const Aggregate agg = aggregate(params);
    std::vector<std::uint32_t> columns{c1};
    if (params.is_object())
        if (const auto it = params.find("columns"); it != params.end() && it->is_array())
            columns = parse_column_list(*it, c0);

    // A header without data rows leaves nothing to total.
    std::vector<Group> groups;
    for (std::uint64_t row = d0; row <= r1; ++row) {
        const auto r = static_cast<std::uint32_t>(row);
        std::string key = group_key(*sheet, r, by);
        // Only the previous group is compared, so equal keys must be adjacent to share one: A, A,
        // B, A makes three groups.
        if (groups.empty() || key != groups.back().key)
            groups.push_back({r, r, std::move(key)});
        else
            groups.back().last = r;
    }
    if (groups.empty()) return Json{{"groups", 0}};

    const Json sheet_param = static_cast<std::uint64_t>(sheet_index);
    // Adds the sheet index to the parameters of every step, so that each names its sheet instead
    // of leaving it out.
    auto step = [&](std::string_view id, Json p) -> CommandResult {
        p["sheet"] = sheet_param;
        return run_command(engine, id, std::move(p), registry);
    };
    // The subtotal rows go below their groups, so the outline's summary position has to say the
    // same.
    if (!sheet->summary_below) {
        if (auto r = step(command_ids::kDataOutlineSettings, Json{{"summaryBelow", true}}); !r)
            return r;
    }
    const std::string label(agg.label);
    // Bottom up, because an inserted row shifts everything below it: the groups still to do lie
    // above and keep their recorded rows.
    for (auto g = groups.rbegin(); g != groups.rend(); ++g) {
        const std::uint32_t row = g->last + 1;  // the new row below the group
        if (auto r = step(command_ids::kHomeInsertRows, Json{{"rows", rows_text(row, row)}}); !r)
            return r;
        if (auto r = step(command_ids::kCellSet,
                          Json{{"cell", cell_a1(row, by)}, {"input", g->key + " " + label}});
            !r)
            return r;
        for (const std::uint32_t c : columns) {
            const Json input = subtotal_formula(agg.number, g->first, g->last, c);
            if (auto r =
                    step(command_ids::kCellSet, Json{{"cell", cell_a1(row, c)}, {"input", input}});
                !r)
                return r;
        }
        const std::string bold_range = RangeRef{{row, c0}, {row, c1}}.to_a1();
        if (auto r = step(command_ids::kHomeBold, Json{{"range", bold_range}, {"on", true}}); !r)
            return r;
        if (auto r = step(command_ids::kDataGroup, Json{{"rows", rows_text(g->first, g->last)}});
            !r)
            return r;
    }
    const auto count = static_cast<std::uint32_t>(groups.size());
    // One row was added per group, so the last subtotal is at r1 + count. With data in rows 1 to 4
    // and two groups, that is row 6, and the grand total goes to row 7.
    const std::uint32_t grand = r1 + count + 1;
    if (auto r = step(command_ids::kHomeInsertRows, Json{{"rows", rows_text(grand, grand)}}); !r)
        return r;
    if (auto r = step(command_ids::kCellSet,
                      Json{{"cell", cell_a1(grand, by)}, {"input", "Grand " + label}});
        !r)
        return r;
    for (const std::uint32_t c : columns) {
        // The range runs over the subtotal rows too; SUBTOTAL leaves out cells that hold SUBTOTAL
        // themselves, so no value counts twice. In the case above it covers rows 1 to 6.
        const Json input =
            subtotal_formula(agg.number, static_cast<std::uint32_t>(d0), r1 + count, c);
        if (auto r =
                step(command_ids::kCellSet, Json{{"cell", cell_a1(grand, c)}, {"input", input}});
            !r)
            return r;
    }
    return Json{{"groups", groups.size()}};
}

CommandResult run_subtotal(Engine& engine, const Json& params, const CommandRegistry& registry) {
    if (!engine.has_active_document()) return std::unexpected(CommandError::no_workbook());
    auto target = data_target_arg(engine, params, command_ids::kDataSubtotal);
    if (!target) return std::unexpected(target.error());
    return subtotal_over(engine, target->first, target->second, params, registry);
}

CommandResult data_subtotal(Engine& engine, const Json& params) {
    return run_subtotal(engine, params);
}

}  // namespace calvix::engine
