// engine/command_families/formulas/paste_names.cpp — "formulas.pasteName" (list the names
// the active sheet sees, insert one into the formula being typed, or write
// the list into the sheet) and "formulas.createFromSelection" (names from the
// labels along the edges of a range).
#include <nlohmann/json.hpp>

#include "core/cell_ref.h"
#include "core/limits.h"
#include "core/name_compare.h"
#include "core/sheet_name.h"
#include "core/unicode.h"
#include "engine/command_families/formulas/formulas_handlers.h"
#include "engine/command_families/formulas/name_rules.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"
#include "model/defined_name.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// Starts from an explicit array so that an empty list is answered as [] and not as null.
Json names_to_json(const std::vector<ScopedName>& names) {
    Json out = Json::array();
    for (const ScopedName& n : names) out.push_back({{"name", n.name}, {"refersTo", n.refers_to}});
    return out;
}

// Rows count from zero here and from one in the text, so row 4 is written as $5 after the column
// letters.
std::string absolute_cell(std::uint32_t row, std::uint32_t col) {
    return "$" + column_letters(col) + "$" + std::to_string(row + 1);
}

// `sheet` already written as a formula writes it; both corners always.
std::string absolute_range_text(std::string_view sheet, const RangeRef& range) {
    return std::string(sheet) + "!" + absolute_cell(range.start.row, range.start.col) + ":" +
           absolute_cell(range.end.row, range.end.col);
}

// Errors are tested first, so an error cell gives its literal as the label. A value with no text
// form gives an empty text.
std::string label_text(const Value& value) {
    if (value.is_error()) return std::string(error_literal(value.as_error()));
    return value.to_text().value_or(std::string());
}

// A name that label_to_name has already accepted, with its sheet-qualified absolute range and no
// leading "=". Its strings are moved on from the candidates to the list to create, and then into
// the workbook.
struct Candidate {
    std::string name;
    std::string refers_to;
};

// Writes one row per name from the "at" cell, or from the active cell without one: the name in the
// first column, its formula in the second. All the room checks come before the commit.
CommandResult paste_list(Engine& engine, const Json& params, const std::vector<ScopedName>& names,
                         Json listed) {
    // This must come before the range below is built: with no names, its size minus one would wrap
    // round to the largest row number.
    if (names.empty())
        return std::unexpected(CommandError::message("This workbook has no names to paste."));
    auto at = cell_arg_active(engine, params, "at");
    if (!at) return std::unexpected(at.error());
    auto active = engine.active_document();
    if (!active) return std::unexpected(active.error());
    const CellRef first = at->value_or((*active)->selection.active);
    // The last row written is first.row + size - 1, so the sum may equal kMaxRows: three names
    // still fit at row kMaxRows - 3. The second column needs first.col + 1, which makes kMaxCols -
    // 2 the last column to start in.
    if (first.row + names.size() > kMaxRows || first.col > kMaxCols - 2)
        return std::unexpected(
            CommandError::message("There isn't room on the sheet for the list of names."));
    const std::size_t sheet = (*active)->active_sheet();
    // Both corners are inclusive. Three names at row 4, column 1 cover rows 4 to 6 and columns 1
    // to 2.
    const RangeRef written{
        first, {first.row + static_cast<std::uint32_t>(names.size()) - 1, first.col + 1}};
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::uint32_t row = first.row + static_cast<std::uint32_t>(i);
            // The pairs hold pointers, so the texts are not copied just to loop over the two
            // columns.
            for (const auto& [col, text] : {std::pair{first.col, &names[i].name},
                                            std::pair{first.col + 1, &names[i].refers_to}}) {
                // The formula is set as a text value, with its "=", and not as a formula of the
                // cell.
                if (auto set = tx.set_value(sheet, row, col, Value::text_from_str(*text)); !set)
                    return std::unexpected(set.error());
            }
        }
        return Json{{"names", std::move(listed)}, {"range", written.to_a1()}};
    });
}

}  // namespace

// Takes one of three paths: "list" writes into the sheet, a "name" asks the UI to insert it, and
// neither just returns the names. The list is built first because each successful reply carries
// it.
CommandResult paste_name(Engine& engine, const Json& params) {
    auto active = engine.active_document();
    if (!active) return std::unexpected(active.error());
    const std::vector<ScopedName> names = names_in_scope((*active)->workbook());
    Json listed = names_to_json(names);
    // When "list" is true, any "name" parameter goes unread.
    if (*param_bool(params, "list", false))
        return paste_list(engine, params, names, std::move(listed));
    if (params.is_object())
        if (auto it = params.find("name"); it != params.end() && it->is_string()) {
            // The string check above is needed because get_ref throws on another type; such a
            // "name" is passed over. The trimmed text may be empty, which counts as no name given.
            const std::string_view wanted = trim_white_space(it->get_ref<const std::string&>());
            if (!wanted.empty()) {
                const auto found = std::ranges::find_if(
                    names, [&](const ScopedName& n) { return eq_ignore_case(n.name, wanted); });
                if (found == names.end())
                    return std::unexpected(CommandError::message(
                        "There's no name \"" + std::string(wanted) + "\" to paste."));
                // Inserts the stored spelling, not the one asked for: "sales" finds "Sales" and
                // inserts "Sales". This only queues a UI request; the workbook is not changed.
                engine.ui_requests.push_back(UiRequest::insert_text(found->name));
            }
        }
    return Json{{"names", std::move(listed)}};
}

// Collects a candidate for each usable label on the chosen edges, sorts the candidates into those
// to create and those to skip, then adds the first group in one commit. The new names carry no
// scope, so they belong to the workbook level.
CommandResult create_from_selection(Engine& engine, const Json& params) {
    auto ranges = ranges_arg(engine, params);
    if (!ranges) return std::unexpected(ranges.error());
    // Only the first range is used; any others are ignored.
    const RangeRef given = ranges->empty() ? RangeRef{} : ranges->front();
    const bool top = *param_bool(params, "top", true), left = *param_bool(params, "left", false),
               bottom = *param_bool(params, "bottom", false),
               right = *param_bool(params, "right", false),
               replace = *param_bool(params, "replace", false),
               force = *param_bool(params, "force", false);
    auto active = engine.active_document();
    if (!active) return std::unexpected(CommandError::no_workbook());
    const model::Workbook& wb = (*active)->workbook();
    const model::Sheet* sheet = wb.find_sheet((*active)->active_sheet());
    if (!sheet) return std::unexpected(CommandError::no_workbook());
    // The corners may come in any order, so they are put in order before the edges are worked out.
    const std::uint32_t r1 = std::min(given.start.row, given.end.row);
    const std::uint32_t r2 = std::max(given.start.row, given.end.row);
    const std::uint32_t c1 = std::min(given.start.col, given.end.col);
    const std::uint32_t c2 = std::max(given.start.col, given.end.col);
    // Signed: a flag on a one-line range leaves no data.
    const std::int64_t dr1 = std::int64_t(r1) + top, dr2 = std::int64_t(r2) - bottom;
    // Each flag counts as 0 or 1 and takes its edge off the data. For B2:D5 with top and left,
    // rows 1 to 4 become 2 to 4 and columns 1 to 3 become 2 to 3, which leaves C3:D5.
    const std::int64_t dc1 = std::int64_t(c1) + left, dc2 = std::int64_t(c2) - right;
    std::vector<Candidate> candidates;
    if (dr1 <= dr2 && dc1 <= dc2) {
        const std::string quoted = quote_sheet_name(sheet->name);
        // A label that gives no valid name is dropped here and does not appear in "skipped".
        const auto add = [&](std::uint32_t row, std::uint32_t col, const RangeRef& data) {
            if (auto name = label_to_name(label_text(sheet->value_at(row, col))))
                candidates.push_back({std::move(*name), absolute_range_text(quoted, data)});
        };
        // Used only when both data spans are non-empty, so the values passed lie inside the given
        // range and can't be negative.
        const auto u = [](std::int64_t v) { return static_cast<std::uint32_t>(v); };
        const auto column_data = [&](std::uint32_t c) {
            return RangeRef{{u(dr1), c}, {u(dr2), c}};
        };
        const auto row_data = [&](std::uint32_t r) { return RangeRef{{r, u(dc1)}, {r, u(dc2)}}; };
        // The loops run over the data span only, so a corner where two label edges meet is never
        // read as a label. For B2:D5 with top and left, C2 names C3:C5 and B3 names C3:D3, while
        // B2 is left out.
        if (top)
            for (std::int64_t c = dc1; c <= dc2; ++c) add(r1, u(c), column_data(u(c)));
        if (bottom)
            for (std::int64_t c = dc1; c <= dc2; ++c) add(r2, u(c), column_data(u(c)));
        if (left)
            for (std::int64_t r = dr1; r <= dr2; ++r) add(u(r), c1, row_data(u(r)));
        if (right)
            for (std::int64_t r = dr1; r <= dr2; ++r) add(u(r), c2, row_data(u(r)));
    }
    std::vector<Candidate> create;
    Json skipped = Json::array();
    for (Candidate& c : candidates) {
        // "force" lifts only this test and "replace" only the next. A workbook name holding
        // program data is also a taken name, so replacing one needs both flags.
        const bool data = !force && is_program_data_name(wb, c.name);
        const bool taken = !replace && std::ranges::any_of(*wb.names, [&](const auto& n) {
            return !n.scope && same_name(n.name, c.name);
        });
        if (data || taken)
            skipped.push_back(c.name);
        else
            create.push_back(std::move(c));
    }
    const std::size_t created = create.size();
    // With nothing to create, the answer is given without a commit.
    if (create.empty()) return Json{{"created", 0}, {"skipped", std::move(skipped)}};
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        auto& names = tx.workbook.names.write();
        for (Candidate& c : create) {
            // Clearing the old entry first keeps one workbook-level name for each spelling; names
            // scoped to a sheet stay. It also settles equal labels within one run: the later one
            // replaces the earlier, in the order top, bottom, left, right. It has to run before
            // c.name is moved from.
            std::erase_if(names, [&](const model::DefinedName& n) {
                return !n.scope && same_name(n.name, c.name);
            });
            model::DefinedName entry;
            entry.name = std::move(c.name);
            entry.set_formula(std::move(c.refers_to));
            names.push_back(std::move(entry));
        }
        // New names may give formulas that named them #NAME? a value.
        tx.structural = true;
        return Json{{"created", created}, {"skipped", std::move(skipped)}};
    });
}

}  // namespace calvix::engine
