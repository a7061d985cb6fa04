// engine/command_families/query/document_query.cpp — "document.inspect": a summary of the
// active document. Its size grows only with names, tables, charts and merges,
// and with sheets up to kMaxInspectedSheets: other objects are counted and at
// most 20 undo and redo labels are listed.
#include <nlohmann/json.hpp>

#include "engine/command_families/query/query_handlers.h"
#include "engine/command_families/query/sheet_summary.h"
#include "engine/engine.h"
#include "engine/limits.h"
#include "model/enum_text.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

constexpr std::size_t kLabelsShown = 20;

}  // namespace

CommandResult inspect_document(Engine& engine, const Json&) {
    auto found = engine.active_document();
    if (!found) return std::unexpected(found.error());
    const Document& doc = **found;
    const model::Workbook& book = doc.workbook();

    Json sheets = Json::array();
    const std::size_t shown_sheets = std::min(book.sheets.size(), kMaxInspectedSheets);
    for (std::size_t i = 0; i < shown_sheets; ++i)
        sheets.push_back(sheet_summary_json(*book.sheets[i], *book.theme));
    Json names = Json::array();
    for (const model::DefinedName& name : *book.names) names.push_back(name_summary_json(name));
    std::string selection;
    for (const RangeRef& range : doc.selection.ranges) {
        if (!selection.empty()) selection += ',';
        selection += range.to_a1();
    }

    Json out = Json::object();
    out["activeCell"] = doc.selection.active.to_a1();
    out["activeSheet"] = doc.active_sheet();
    out["calcMode"] = std::string(model::enum_text(book.calc.mode));
    out["dirty"] = doc.edited();
    out["mode"] = std::string(model::enum_text(engine.input_mode));
    out["names"] = std::move(names);
    out["path"] = doc.path ? Json(*doc.path) : Json(nullptr);
    out["redo"] = undo_history_labels(doc.redo, kLabelsShown);
    out["selection"] = std::move(selection);
    out["sheets"] = std::move(sheets);
    // The first sheets stand for a workbook of very many; the reply says how
    // many there are in all.
    if (shown_sheets < book.sheets.size())
        out["sheetsTruncated"] = Json{{"sheets", book.sheets.size()}};
    out["theme"] = book.theme->name;
    out["title"] = doc.display_name();
    out["trust"] = doc.from_file ? "fromFile" : "local";
    out["undo"] = undo_history_labels(doc.undo, kLabelsShown);
    return out;
}

}  // namespace calvix::engine
