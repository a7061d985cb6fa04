// engine/command_families/file/properties.cpp — "file.properties" (the document
// properties that travel inside the workbook, set as one undo step) and
// "file.options" (the calculation settings, with the options dialog asked
// for).
#include <cmath>
#include <nlohmann/json.hpp>

#include "core/json_value.h"
#include "engine/command_families/file/file_handlers.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// Writes all six properties, whichever of them a command set, so the reply shows the full state
// after the change.
Json props_json(const model::DocProps& p) {
    return Json{{"author", p.author},     {"company", p.company}, {"description", p.description},
                {"keywords", p.keywords}, {"subject", p.subject}, {"title", p.title}};
}

// Automatic leaves the switch for the last return, which also answers a value outside the listed
// modes.
std::string_view mode_name(model::CalcMode mode) {
    switch (mode) {
        case model::CalcMode::AutomaticExceptTables:
            return "automaticExceptTables";
        case model::CalcMode::Manual:
            return "manual";
        case model::CalcMode::Automatic:
            break;
    }
    return "automatic";
}

}  // namespace

CommandResult file_properties(Engine& engine, const Json& params) {
    // Checked before commit, so without a workbook no transaction is started.
    if (!engine.has_active_document()) return std::unexpected(CommandError::no_workbook());
    // The edits are made on the transaction's workbook, and the reply is built inside the same
    // callback, so it shows the values just written.
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        model::DocProps& props = tx.workbook.props.write();
        if (params.is_object()) {
            const std::pair<const char*, std::string*> fields[] = {
                {"title", &props.title},       {"subject", &props.subject},
                {"author", &props.author},     {"company", &props.company},
                {"keywords", &props.keywords}, {"description", &props.description},
            };
            // A key for which param_str gives nothing keeps its old value, so a command may set
            // one property and leave the other five. With no object at all nothing is assigned,
            // and the reply reports the current properties.
            for (const auto& [key, field] : fields) {
                if (const auto text = param_str(params, key)) *field = std::string(*text);
            }
        }
        return props_json(props);
    });
}

CommandResult file_options(Engine& engine, const Json&) {
    // The dialog is queued before the workbook check, so it is asked for even when no document is
    // open; the reply then carries a null `calculation`.
    engine.ui_requests.push_back(
        UiRequest::open_dialog(RequestedDialog::Options, JsonValue(Json::object())));
    if (!engine.has_active_document()) return Json{{"calculation", nullptr}};
    const model::CalcSettings& calc = engine.documents[engine.active_doc].workbook().calc;
    // JSON has no form for infinity or NaN, so a limit that is not finite is reported as null.
    Json max_change = std::isfinite(calc.max_change) ? Json(calc.max_change) : Json();
    return Json{{"calculation",
                 {{"iterative", calc.iterative},
                  {"maxChange", std::move(max_change)},
                  {"maxIterations", calc.max_iterations},
                  {"mode", mode_name(calc.mode)}}}};
}

}  // namespace calvix::engine
