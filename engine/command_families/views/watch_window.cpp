// engine/command_families/views/watch_window.cpp — "formulas.watchWindow": the watched
// cells kept in the hidden name _qv_watch, with their current formulas and
// values. Changing the list is no edit of the sheets: it is written straight
// into the current version, without a commit, an undo step or a journal
// entry, and undo and redo carry it over (kept_view_data.h).
#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/name_compare.h"
#include "core/sheet_name.h"
#include "engine/command_families/views/kept_view_data.h"
#include "engine/command_families/views/view_commands.h"
#include "engine/command_kit/param_readers.h"
#include "engine/engine.h"
#include "engine/hidden_names/hidden_name_store.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

std::vector<std::string> watch_list(const model::Workbook& wb) {
    std::vector<std::string> list;
    const Json stored = load_hidden_json(wb, kWatchSlot);
    if (stored.is_array())
        for (const Json& item : stored)
            if (item.is_string()) list.push_back(item.get<std::string>());
    return list;
}

Json watch_entry(const model::Workbook& wb, const std::string& watched) {
    std::size_t sheet = static_cast<std::size_t>(wb.active_sheet.get());
    std::string_view cell_part = watched;
    if (const std::size_t bang = watched.rfind('!'); bang != std::string::npos) {
        const std::string name = unquote_sheet_name(std::string_view(watched).substr(0, bang));
        if (const auto found = wb.sheet_index(name)) sheet = *found;
        cell_part = std::string_view(watched).substr(bang + 1);
    }
    CellRef at;
    if (const auto prefix = parse_cell_ref_prefix(cell_part); prefix && prefix->rest.empty())
        at = CellRef{prefix->row, prefix->col};
    Json formula = nullptr;
    std::string value;
    if (const model::Sheet* s = wb.find_sheet(sheet)) {
        value = s->value_at(at.row, at.col).display_text();
        if (model::CellPtr c = s->cells().get(at.row, at.col); c && c->has_formula())
            formula = "=" + std::string(c->formula->text());
    }
    return Json{{"cell", watched}, {"formula", std::move(formula)}, {"value", std::move(value)}};
}

}  // namespace

CommandResult watch_window(Engine& engine, const Json& params) {
    auto active = engine.active_document();
    if (!active) return std::unexpected(active.error());
    Document& doc = **active;
    std::vector<std::string> list = watch_list(doc.workbook());
    if (params.is_object()) {
        const auto add = param_str(params, "add");
        const auto remove = param_str(params, "remove");
        if (add && std::find(list.begin(), list.end(), *add) == list.end()) list.emplace_back(*add);
        if (remove) std::erase(list, *remove);
        if (add || remove) store_hidden_json(doc.workbook_mut(), kWatchSlot, Json(list));
    }
    Json out = Json::array();
    for (const std::string& watched : list) out.push_back(watch_entry(doc.workbook(), watched));
    return out;
}

}  // namespace calvix::engine
