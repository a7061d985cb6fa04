// engine/command_families/whatif/scenarios/scenario_commands.cpp — the four scenario
// commands over the stored list.
#include "engine/command_families/whatif/scenarios/scenario_commands.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "core/cell_ref.h"
#include "core/unicode.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/edit/cell_entry.h"
#include "engine/command_families/whatif/scenarios/scenario_store.h"
#include "engine/command_families/whatif/whatif_params.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/document.h"
#include "engine/engine.h"
#include "engine/hidden_names/data_name.h"
#include "engine/limits.h"

namespace calvix::engine {

namespace {

// Adds, lists, applies and deletes scenarios by loading the workbook's whole list and working on
// that copy. Adding and deleting store the whole list back inside a commit, while applying writes
// cells and leaves the list alone. Parameters are checked before the commit starts, so a refusal
// there changes nothing. Adding treats name and sheet together as the key; showing and deleting
// look a name up on the active sheet first, then on the others. Changing cells are kept as text
// without a sheet name, so applying has to put the sheet back in front.
std::string cells_to_text(const std::vector<CellRef>& cells) {
    std::string out;
    for (const CellRef& c : cells) {
        if (!out.empty()) out += ',';
        // Rows count from 0 in the model and from 1 in the text: row 4, column 1 gives "B5".
        // Widening comes before the addition, so the largest row cannot wrap to 0.
        out += column_letters(c.col) + std::to_string(std::uint64_t{c.row} + 1);
    }
    return out;
}

// An empty string means there is no active sheet.
std::string active_sheet_name(const model::Workbook& wb) {
    const model::Sheet* s = wb.find_sheet(wb.active_sheet.get());
    return s ? s->name : std::string();
}

// The whole list travels with the index, so a caller can erase the record and store the rest
// without a second load.
struct Found {
    std::vector<ScenarioRecord> list;
    std::size_t index = 0;
};

calvix::Expected<Found, CommandError> find_scenario(const model::Workbook& wb,
                                                    const nlohmann::json& params,
                                                    std::string_view subject) {
    const auto name = param_str(params, "name");
    if (!name) return std::unexpected(CommandError::invalid(subject, "missing `name`"));
    Found found{load_scenarios(wb)};
    const std::string sheet = active_sheet_name(wb);
    // Pass 0 wants the name on the active sheet, pass 1 takes the first match on whatever sheet.
    // With "Best" stored for Sheet1 and then Sheet2, an active Sheet2 finds index 1, and an active
    // Sheet3 finds index 0.
    for (std::size_t pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < found.list.size(); ++i) {
            const ScenarioRecord& s = found.list[i];
            if (same_data_key(s.name, *name) && (pass == 1 || same_data_key(s.sheet, sheet))) {
                found.index = i;
                return found;
            }
        }
    }
    return std::unexpected(
        CommandError::invalid_fmt(subject, "no scenario named `" + std::string(*name) + "`"));
}

// Storing replaces the whole list, so `list` must hold the scenarios of the other sheets too, not
// just the changed one. `result` becomes the command's reply if the commit succeeds.
CommandResult store_list(Engine& engine, const std::vector<ScenarioRecord>& list,
                         nlohmann::json result) {
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        store_scenarios(tx.workbook, list);
        return result;
    });
}

}  // namespace

CommandResult scenario_add(Engine& engine, const nlohmann::json& params) {
    constexpr std::string_view kSubject = command_ids::kDataScenarioAdd;
    const auto given = param_str(params, "name");
    const std::string name = given ? std::string(trim_white_space(*given)) : std::string();
    // Trimming comes first, so a name of nothing but white space counts as missing.
    if (name.empty()) return std::unexpected(CommandError::invalid(kSubject, "missing `name`"));
    if (count_lead_bytes_up_to(name, kMaxScenarioNameChars) > kMaxScenarioNameChars)
        return std::unexpected(
            CommandError::invalid(kSubject, "the name is too long (255 characters max)"));
    const auto changing = param_str(params, "changing");
    if (!changing) return std::unexpected(CommandError::invalid(kSubject, "missing `changing`"));
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const model::Workbook& wb = (*doc)->workbook();
    auto cells = parse_cell_list_param(wb, *changing, kSubject, kMaxChangingCells);
    if (!cells) return std::unexpected(cells.error());
    if (cells->second.empty())
        return std::unexpected(CommandError::invalid(kSubject, "no changing cells"));
    // The cell list decides the sheet, which need not be the active one.
    const model::Sheet& sheet = wb.sheet(cells->first);

    ScenarioRecord record;
    record.name = name;
    record.sheet = sheet.name;
    // Written from the parsed cells, not copied from the parameter, so the text has the order and
    // count that the values are matched against.
    record.changing = cells_to_text(cells->second);
    const auto values = params.find("values");
    // Given values pair with the cells by position, so the counts must agree: two values for three
    // cells are refused. A `values` that is absent or not an array means the cells' present values
    // are recorded instead.
    if (values != params.end() && values->is_array()) {
        if (values->size() != cells->second.size())
            return std::unexpected(CommandError::invalid_fmt(
                kSubject, std::to_string(values->size()) + " values for " +
                              std::to_string(cells->second.size()) + " changing cells"));
        for (const nlohmann::json& v : *values) record.values.emplace_back(v);
    } else {
        // value_at gives what the cell holds as a value, so a formula cell contributes its result,
        // not its formula.
        for (const CellRef& c : cells->second)
            record.values.emplace_back(value_to_json_scalar(sheet.value_at(c.row, c.col)));
    }
    record.comment = std::string(param_str(params, "comment").value_or(""));
    const bool replace = param_bool(params, "replace").value_or(false);

    std::vector<ScenarioRecord> list = load_scenarios(wb);
    // The same name on another sheet is a different scenario and does not clash.
    auto same = std::find_if(list.begin(), list.end(), [&](const ScenarioRecord& s) {
        return same_data_key(s.name, record.name) && same_data_key(s.sheet, record.sheet);
    });
    // Replacing keeps the record's place in the list and skips the limit check, so it still works
    // when the list is full.
    if (same != list.end()) {
        if (!replace)
            return std::unexpected(CommandError::message("A scenario named '" + record.name +
                                                         "' already exists on this sheet."));
        *same = record;
    } else {
        if (list.size() >= kMaxScenarios)
            return std::unexpected(CommandError::invalid(kSubject, "too many scenarios"));
        list.push_back(record);
    }
    return store_list(engine, list, scenario_to_json(record));
}

// Reads without a commit. The filter defaults to the active sheet, and "*" lists the scenarios of
// every sheet.
CommandResult scenario_manager(Engine& engine, const nlohmann::json& params) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const model::Workbook& wb = (*doc)->workbook();
    // Copied into its own string because the fallback name is a temporary.
    const std::string filter(param_str(params, "sheet").value_or(active_sheet_name(wb)));
    nlohmann::json kept = nlohmann::json::array();
    for (const ScenarioRecord& s : load_scenarios(wb))
        if (filter == "*" || same_data_key(s.sheet, filter)) kept.push_back(scenario_to_json(s));
    return nlohmann::json{{"scenarios", std::move(kept)}};
}

CommandResult scenario_show(Engine& engine, const nlohmann::json& params) {
    constexpr std::string_view kSubject = command_ids::kDataScenarioShow;
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const model::Workbook& wb = (*doc)->workbook();
    auto found = find_scenario(wb, params, kSubject);
    if (!found) return std::unexpected(found.error());
    const ScenarioRecord scenario = found->list[found->index];
    // The record holds a sheet name while cells are written by sheet index, so the name is
    // resolved on each call and may no longer match a sheet.
    const auto sheet = wb.sheet_index(scenario.sheet);
    if (!sheet)
        return std::unexpected(CommandError::invalid_fmt(
            kSubject, "the scenario's sheet `" + scenario.sheet + "` no longer exists"));
    // The stored cells are read on the scenario's own sheet.
    const std::string prefixed_text = [&] {
        std::string quoted = "'";
        for (const char c : scenario.sheet) {
            // An apostrophe inside a quoted sheet name is doubled: Bob's becomes 'Bob''s'!.
            if (c == '\'') quoted += '\'';
            quoted += c;
        }
        return quoted + "'!";
    }();
    std::string cells_text;
    // Puts the sheet in front of each piece and drops blank ones: "B2, ,C5" on Data becomes
    // 'Data'!B2,'Data'!C5.
    for (std::string_view rest = scenario.changing;;) {
        const std::size_t comma = rest.find(',');
        const std::string_view piece = trim_white_space(rest.substr(0, comma));
        if (!piece.empty()) {
            if (!cells_text.empty()) cells_text += ',';
            cells_text += prefixed_text + std::string(piece);
        }
        // Must come before remove_prefix: without a comma, npos + 1 wraps to 0, nothing would be
        // removed and the loop would not end.
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    auto cells = parse_cell_list_param(wb, cells_text, kSubject, kMaxChangingCells);
    if (!cells) return std::unexpected(cells.error());
    // A stored list may have unequal lengths; three cells with two values write the first two.
    const std::size_t count = std::min(cells->second.size(), scenario.values.size());
    auto committed = commit(engine, [&](Transaction& tx) -> CommandResult {
        for (std::size_t i = 0; i < count; ++i) {
            const CellRef at = cells->second[i];
            const nlohmann::json& value = scenario.values[i].get();
            // Numbers skip the text route below, so the cell gets the very double that the record
            // holds.
            if (value.is_number()) {
                if (auto w =
                        tx.set_value(*sheet, at.row, at.col, Value::number(value.get<double>()));
                    !w)
                    return std::unexpected(w.error());
                continue;
            }
            auto entered =
                interpret_cell_entry(json_to_cell_text(value), *sheet, at.row, at.col, tx.workbook);
            if (!entered) return std::unexpected(entered.error());
            // When the entry yields no cell, the old one is removed, not left in place.
            auto written = *entered ? tx.set_cell(*sheet, at.row, at.col, std::move(**entered))
                                    : tx.remove_cell(*sheet, at.row, at.col);
            if (!written) return std::unexpected(written.error());
        }
        return scenario_to_json(scenario);
    });
    return committed;
}

CommandResult scenario_delete(Engine& engine, const nlohmann::json& params) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    // Uses the same lookup as showing, so a name that the active sheet lacks can delete another
    // sheet's scenario.
    auto found = find_scenario((*doc)->workbook(), params, command_ids::kDataScenarioDelete);
    if (!found) return std::unexpected(found.error());
    // Copied before the erase, which moves later records into this slot or ends the record's life.
    const std::string name = found->list[found->index].name;
    found->list.erase(found->list.begin() + static_cast<std::ptrdiff_t>(found->index));
    return store_list(engine, found->list, nlohmann::json{{"deleted", name}});
}

}  // namespace calvix::engine
