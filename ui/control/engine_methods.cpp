// ui/control/engine_methods.cpp — the control methods that work on the
// engine and on files: "command" and its aliases, the four engine queries,
// the journal, the command catalogue, and opening, saving and quitting.
#include <array>
#include <nlohmann/json.hpp>

#include "engine/command_families/command_ids.h"
#include "engine/command_families/window/window_param.h"
#include "engine/command_kit/command_infos.h"
#include "engine/command_kit/command_registry.h"
#include "engine/command_kit/flat_reply.h"
#include "engine/engine.h"
#include "engine/journal.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/control_context.h"
#include "ui/app_state/ui_command_rows.h"
#include "ui/app_state/window_state.h"
#include "ui/control/cell_get_reply.h"
#include "ui/control/control_dispatch.h"
#include "ui/control/method_params.h"
#include "ui/i18n/tr.h"
#include "ui/toolkit/context.h"

namespace calvix::ui::control {

namespace {

// The catalogue record of one of the interface's own commands.
Json ui_command_record(const UiCommandRow& row) {
    // A row whose parameter text is made at run time sets params_text, and that function wins over
    // the fixed `params`. `enabled` is always true here, and `ui` marks the record as the
    // interface's own among the engine's.
    const std::string params = row.params_text ? row.params_text() : std::string(row.params);
    return Json{
        {"id", row.id}, {"label", row.label}, {"params", params}, {"enabled", true}, {"ui", true}};
}

// Folds only A to Z. The bytes of other UTF-8 letters pass unchanged, so a search for "é" does not
// find "É".
std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// The needle must already be in lower case, since only the record's side is folded here. An empty
// needle is found in any string.
bool record_matches(const Json& record, const std::string& needle) {
    auto has = [&](const Json& text) {
        return text.is_string() &&
               ascii_lower(text.get_ref<const std::string&>()).find(needle) != std::string::npos;
    };
    // A const operator[] needs its key to exist, so each record must carry `id` and `label`.
    // `menu` is optional and is therefore looked up with find.
    if (has(record["id"]) || has(record["label"])) return true;
    const auto menu = record.find("menu");
    if (menu != record.end() && menu->is_array()) {
        for (const Json& step : *menu) {
            if (has(step)) return true;
        }
    }
    return false;
}

// Refusals clear `repaint` because nothing has changed yet. Once the command is handed on, the
// flag is left as it was.
ControlOutcome run_command_method(MethodCall& call) {
    auto id = text_param(call.params, "command");
    if (!id) id = text_param(call.params, "id");
    if (!id) {
        call.repaint = false;
        return control_error_reply("missing `command`");
    }
    // An absent or null inner `params` becomes an empty object. Any other value is passed on as it
    // stands, even when it is not an object.
    Json params = Json::object();
    if (call.params.is_object()) {
        const auto inner = call.params.find("params");
        if (inner != call.params.end() && !inner->is_null()) params = *inner;
    }
    // The window selector is read from the outer params, beside `command`, and not from the inner
    // `params` that go to the command.
    const auto target = engine::parse_window_selector(call.params);
    if (!target) {
        call.repaint = false;
        return control_error_reply(target.error().text());
    }
    return control_command_outcome(call.control, *target, *id, std::move(params));
}

// Lets a command id be a template argument, which a string literal cannot be. N counts the closing
// null, so `text` stays a null-terminated string.
template <std::size_t N>
struct QueryName {
    char text[N];
    constexpr QueryName(const char (&s)[N]) { std::copy_n(s, N, text); }
};

template <QueryName Name>
ControlOutcome run_query(MethodCall& call) {
    // `taken` is made before the method runs and must live until control_reply has used it, so
    // these three steps keep their order.
    engine::TakeFlatReply taken(call.control.engine, Name.text);
    MethodResult result =
        run_control_method(call.control, Name.text, call.params, MethodMode::Query);
    return control_reply(std::move(result), taken);
}

// Entries keep the journal's order and use the keys run_command_method reads, so {"command": ...,
// "params": ...} can be sent back as a request.
ControlOutcome run_journal(MethodCall& call) {
    Json out = Json::array();
    for (const engine::JournalEntry& entry : call.control.engine.journal.entries) {
        out.push_back(Json{{"command", entry.id}, {"params", entry.params.get()}});
    }
    return control_ok_reply(std::move(out));
}

ControlOutcome run_commands(MethodCall& call) {
    Json records = Json::array();
    const auto& registry = engine::command_registry();
    for (const engine::CommandInfo& info :
         engine::command_infos(registry.defs(), call.control.engine)) {
        records.push_back(engine::command_info_json(info));
    }
    for (const UiCommandRow& row : ui_command_rows())
        if (row.listed) records.push_back(ui_command_record(row));
    // The search runs after both lists are joined, so it covers engine and interface commands
    // alike. With "Save" the needle is "save", which matches a label "Save As".
    if (const auto search = text_param(call.params, "search")) {
        const std::string needle = ascii_lower(*search);
        Json kept = Json::array();
        // Matching records are moved out, which leaves nulls behind in `records`; the whole array
        // is replaced just below.
        for (Json& record : records) {
            if (record_matches(record, needle)) kept.push_back(std::move(record));
        }
        records = std::move(kept);
    }
    return control_ok_reply(std::move(records));
}

ControlOutcome run_open(MethodCall& call) {
    const auto path = text_param(call.params, "path");
    if (!path) {
        call.repaint = false;
        return control_error_reply("missing `path`");
    }
    const auto password = text_param(call.params, "password");
    const ControlContext& control = call.control;
    auto result = control.commands.try_command(
        engine::command_ids::kFileOpen,
        Json{{"path", *path}, {"password", password ? Json(*password) : Json()}});
    // after_open runs only for a workbook that did open, and before the queued interface requests
    // are drained.
    if (result) control.services.after_open(*path, *result);
    control.services.drain_ui_requests();
    // The box is taken out of the window whether or not the open succeeded, so its text goes into
    // the reply instead of waiting on the screen.
    const std::optional<MessageBox> message =
        std::exchange(control.window.message_box, std::nullopt);
    if (!result) return control_error_reply(strip_command_prefix(result.error().text()));
    // The workbook opened: import notes are part of the success, not an
    // error; any other message raised while opening is still reported as one.
    const Json* notes = nullptr;
    // `notes` points into `result`, which must stay alive and unmoved until the reply has copied
    // them. An empty `warnings` array counts as no notes.
    if (result->is_object())
        if (const auto it = result->find("warnings");
            it != result->end() && it->is_array() && !it->empty())
            notes = &*it;
    if (message && !notes) return control_error_reply(message->text);
    const auto doc = control.engine.active_document();
    Json reply{{"title", doc ? Json((*doc)->display_name()) : Json()}};
    if (notes) reply["warnings"] = *notes;
    return control_ok_reply(std::move(reply));
}

// A missing `path` is sent to the command as an explicit null.
ControlOutcome run_save(MethodCall& call) {
    const auto path = text_param(call.params, "path");
    return control_reply(method_result(call.control.commands.try_command(
        engine::command_ids::kFileSave, Json{{"path", path ? Json(*path) : Json()}})));
}

// Only sets two flags, one on the control context and one among the frame's commands, so the reply
// is still returned in the normal way.
ControlOutcome run_quit(MethodCall& call) {
    call.control.quitting = true;
    call.context.commands().close = true;
    return control_ok_reply(Json());
}

// A query's id stands twice in its row, as the method name and as the template argument, and the
// two must agree.
constexpr MethodRow kRows[] = {
    {"command", run_command_method},
    {"engine.execute", run_command_method},
    {"ui.menu.invoke", run_command_method},
    {engine::command_ids::kCellGet, run_cell_get},
    {engine::command_ids::kSheetRead, run_query<engine::command_ids::kSheetRead>},
    {engine::command_ids::kSelectionStats, run_query<engine::command_ids::kSelectionStats>},
    {engine::command_ids::kDocumentInspect, run_query<engine::command_ids::kDocumentInspect>},
    {"engine.journal", run_journal},
    {"engine.commands", run_commands},
    {"app.open", run_open},
    {"app.save", run_save},
    {"app.quit", run_quit},
};

}  // namespace

// The span refers to a constant table with static storage, so it stays valid after the call.
std::span<const MethodRow> engine_method_rows() {
    return kRows;
}

}  // namespace calvix::ui::control
