// engine/command_families/whatif/scenarios/scenario_store.cpp — reading and writing the
// scenario list in its hidden name.
#include "engine/command_families/whatif/scenarios/scenario_store.h"

#include <nlohmann/json.hpp>

#include "engine/hidden_names/data_name.h"
#include "engine/hidden_names/hidden_name_store.h"
#include "engine/limits.h"
#include "model/defined_name.h"
#include "model/scenario.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

// Keeps the scenario list as JSON text in a hidden workbook name and reads it back. Storing first
// removes both forms an earlier list may have, then writes one: a formula of quoted pieces if it
// is short enough, otherwise an entry in the chunked store. Loading gives an empty list both when
// nothing is stored and when the text does not read, so callers cannot tell the two apart.
constexpr std::string_view kKey = "scenarios";
constexpr std::size_t kPieceChars = 250;
// A formula longer than this does not survive a file: a longer list goes
// into the chunked store, which the reading looks at first.

std::size_t utf8_length(unsigned char lead) {
    // Tells the sequence length from the top bits of the first byte: 0xC3 >> 5 is 6, so 2. A byte
    // that cannot start a sequence counts as 1, so the loops that step by this result always move
    // on.
    return lead < 0x80         ? 1
           : (lead >> 5) == 6  ? 2
           : (lead >> 4) == 14 ? 3
           : (lead >> 3) == 30 ? 4
                               : 1;
}

std::size_t utf16_units(std::string_view text) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = utf8_length(static_cast<unsigned char>(text[i]));
        // A four-byte character takes a surrogate pair in UTF-16: "a" and an emoji of four bytes
        // make 3 units.
        units += n == 4 ? 2 : 1;
        i += n;
    }
    return units;
}

}  // namespace

std::vector<ScenarioRecord> load_scenarios(const model::Workbook& workbook) {
    const auto text = read_hidden_text(workbook, kKey);
    if (!text) return {};
    auto list = read_scenario_list(*text);
    if (!list) return {};
    return std::move(*list);
}

nlohmann::json scenario_to_json(const ScenarioRecord& s) {
    nlohmann::json values = nlohmann::json::array();
    for (const JsonValue& v : s.values) values.push_back(v.get());
    nlohmann::json out = nlohmann::json::object();
    out["name"] = s.name;
    out["sheet"] = s.sheet;
    out["changing"] = s.changing;
    out["values"] = std::move(values);
    out["comment"] = s.comment;
    return out;
}

std::string scenario_store_formula(std::string_view json_text) {
    std::string formula;
    std::size_t i = 0;
    while (i < json_text.size()) {
        std::size_t end = i;
        // Counts characters, not bytes, so a cut does not split a UTF-8 sequence. A text of 600
        // characters gives pieces of 250, 250 and 100.
        for (std::size_t chars = 0; end < json_text.size() && chars < kPieceChars; ++chars)
            end += utf8_length(static_cast<unsigned char>(json_text[end]));
        // A sequence cut short at the end of the text would otherwise put `end` past it.
        end = std::min(end, json_text.size());
        if (!formula.empty()) formula += '&';
        formula += '"';
        for (const char c : json_text.substr(i, end - i)) {
            // Quotes are doubled as in a formula string, so {"a":1} is stored as "{""a"":1}". The
            // doubling is not counted towards the 250.
            if (c == '"') formula += '"';
            formula += c;
        }
        formula += '"';
        i = end;
    }
    return formula.empty() ? std::string("\"\"") : formula;
}

void store_scenarios(model::Workbook& workbook, const std::vector<ScenarioRecord>& scenarios) {
    std::vector<model::DefinedName>& names = workbook.names.write();
    // Removes the workbook-wide name; one with the same spelling but a sheet scope stays.
    std::erase_if(names, [](const model::DefinedName& n) {
        return !n.scope && same_data_key(n.name, model::kScenarioStoreName);
    });
    // The chunked form must go too, or loading would find the old list there before the new
    // formula.
    remove_store_names(names, {std::string(kKey)});
    if (scenarios.empty()) return;
    nlohmann::json list = nlohmann::json::array();
    for (const ScenarioRecord& s : scenarios) list.push_back(scenario_to_json(s));
    std::string text;
    try {
        // Compact output; invalid UTF-8 in a name or comment is replaced instead of raising an
        // exception.
        text = list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (const nlohmann::json::exception&) {
        text = "[]";
    }
    std::string formula = scenario_store_formula(text);
    // Measured on the finished formula, with its doubled quotes and joins, so a JSON text below
    // the limit can still exceed it.
    if (utf16_units(formula) > kMaxStoredFormulaUnits) {
        const HiddenText entry{std::string(kKey), text};
        if (store_hidden_texts(workbook, std::span(&entry, 1))) return;
        formula = scenario_store_formula("[]");
    }
    model::DefinedName name;
    name.name = std::string(model::kScenarioStoreName);
    name.comment = std::string(model::kScenarioStoreComment);
    name.hidden = true;
    name.set_formula(std::move(formula));
    workbook.names.write().push_back(std::move(name));
}

}  // namespace calvix::engine
