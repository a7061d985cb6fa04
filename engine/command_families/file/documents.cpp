// engine/command_families/file/documents.cpp — "file.new", "file.close", "window.close",
// "window.activate" and "window.list": documents and their windows made,
// switched and closed. None changes a workbook.
//
// Unsaved work is never closed silently: instead of failing, a close that
// would lose it queues the "saveChanges" dialog, closes nothing and answers
// {"closed": false, "dirty": true}; the same command with `force` closes.
#include <nlohmann/json.hpp>

#include "core/json_value.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/file/file_handlers.h"
#include "engine/command_families/window/window_param.h"
#include "engine/command_kit/param_readers.h"
#include "engine/engine.h"
#include "engine/sample/sample_workbooks.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// Counts the entries of engine.windows whose `document` is `doc`. Both closing commands choose
// their path by this number: at two or more a single window goes and the document stays open, so
// nothing has to be asked; below two the document itself would go, and its edits are looked at
// first.
std::size_t windows_of(const Engine& engine, std::uint64_t doc) {
    std::size_t n = 0;
    for (const Window& w : engine.windows)
        if (w.document == doc) ++n;
    return n;
}

// Only queues the request and builds the reply; the caller must return it at once, since nothing
// here stops a close. The reply is a plain result and not an error, so whoever sent the command
// has to read `closed`.
Json ask_to_save(Engine& engine, const Document& doc) {
    engine.ui_requests.push_back(UiRequest::open_dialog(
        RequestedDialog::SaveChanges, JsonValue(Json{{"title", doc.display_name()}})));
    return Json{{"closed", false}, {"dirty", true}};
}

std::optional<std::uint64_t> id_value(const Json& params, const char* key) {
    const Json* it = param_member(params, key);
    if (!it) return std::nullopt;
    if (it->is_number_unsigned()) return it->get<std::uint64_t>();
    if (it->is_number_integer() && it->get<std::int64_t>() >= 0)
        return static_cast<std::uint64_t>(it->get<std::int64_t>());
    return std::nullopt;
}

}  // namespace

CommandResult file_new(Engine& engine, const Json& params) {
    std::size_t index = 0;
    const auto sample = params.is_object() ? params.find("sample") : params.end();
    // A `sample` that is missing or not a string falls through to the blank workbook; a string
    // that names no sample is an error, returned before any document is added.
    if (params.is_object() && sample != params.end() && sample->is_string()) {
        const std::string& name = sample->get_ref<const std::string&>();
        std::optional<model::Workbook> book = new_sample_workbook(name);
        if (!book)
            return std::unexpected(
                CommandError::invalid_fmt(command_ids::kFileNew, "unknown sample `" + name + "`"));
        // No path is given, so a later "file.save" without a path of its own asks for one through
        // the Save As dialog.
        Document doc(std::move(*book), std::string(sample_title(name)), std::nullopt, false);
        doc.scripts_trusted = false;
        index = engine.add_document(std::move(doc));
    } else {
        index = new_blank_workbook(engine);
    }
    // The title is read back from the active document, so this relies on the document just added
    // having become the active one.
    auto active = engine.active_document();
    if (!active) return std::unexpected(active.error());
    return Json{{"index", index}, {"title", (*active)->display_name()}};
}

CommandResult file_close(Engine& engine, const Json& params) {
    // Closes one window when the document has others, unless `document` asks for the whole
    // workbook. The checks run left to right: has_active_document() has to pass before active_doc
    // is used as an index. Edits and `force` play no part here, because the document stays open.
    if (!param_bool(params, "document").value_or(false) && engine.active_window &&
        engine.has_active_document() &&
        windows_of(engine, engine.documents[engine.active_doc].id) >= 2) {
        engine.close_window(*engine.active_window);
        return Json{{"closed", true}, {"document", false}};
    }
    auto active = engine.active_document();
    if (!active) return std::unexpected(active.error());
    if ((*active)->edited() && !param_bool(params, "force").value_or(false))
        return ask_to_save(engine, **active);
    // Reached with a single window left or with `document` set, and only once the edits are absent
    // or `force` has waived them.
    engine.remove_document(static_cast<std::size_t>(engine.active_doc));
    return Json{{"closed", true}};
}

CommandResult window_close(Engine& engine, const Json& params) {
    auto target = resolve_window_param(engine, command_ids::kWindowClose, params);
    if (!target) return std::unexpected(target.error());
    const Window* window = engine.window_by_id(*target);
    if (!window) return std::unexpected(CommandError::no_workbook());
    // Copied out of the window, so the id stays usable after calls that may change the window
    // list.
    const std::uint64_t doc_id = window->document;
    if (windows_of(engine, doc_id) >= 2) {
        engine.close_window(*target);
        return Json{{"closed", true}, {"document", false}};
    }
    const Document* doc = engine.document_by_id(doc_id);
    if (!doc) return std::unexpected(CommandError::no_workbook());
    if (doc->edited() && !param_bool(params, "force").value_or(false)) {
        // "file.save" and "file.close" work on the active document, so the window in question is
        // brought forward before the user is asked about it.
        engine.activate_window(*target, true);
        // Activation may move documents' live views; look the document up again.
        const Document* again = engine.document_by_id(doc_id);
        if (!again) return std::unexpected(CommandError::no_workbook());
        return ask_to_save(engine, *again);
    }
    engine.close_window(*target);
    return Json{{"closed", true}, {"document", true}};
}

CommandResult window_activate(Engine& engine, const Json& params) {
    std::uint64_t chosen = 0;
    const std::optional<std::uint64_t> index = id_value(params, "index");
    // `index` counts only when `window` and `doc` are both absent or null: {"index": 1, "doc": 7}
    // goes by `doc`. An unusable index such as -1 with neither of them ends in the missing
    // `window` error.
    if (index && !param_member(params, "window", NullIs::Absent) &&
        !param_member(params, "doc", NullIs::Absent)) {
        if (*index >= engine.documents.size())
            return std::unexpected(
                CommandError::invalid(command_ids::kWindowActivate, "no such window"));
        // The index is a position among documents, not windows: it leads to a document id, then to
        // a position in engine.windows, then to the window id that activation takes.
        const std::uint64_t doc = engine.documents[*index].id;
        const std::optional<std::size_t> at = last_window_of(engine.windows, doc);
        if (!at)
            return std::unexpected(
                CommandError::invalid(command_ids::kWindowActivate, "no such window"));
        chosen = engine.windows[*at].id;
    } else if (param_member(params, "window", NullIs::Absent) ||
               param_member(params, "doc", NullIs::Absent)) {
        auto target = resolve_window_param(engine, command_ids::kWindowActivate, params);
        if (!target) return std::unexpected(target.error());
        chosen = *target;
    } else {
        return std::unexpected(
            CommandError::invalid(command_ids::kWindowActivate, "missing `window`"));
    }
    // The window is unhidden before it is activated, so choosing a hidden window also shows it
    // again.
    for (Window& w : engine.windows)
        if (w.id == chosen) w.hidden = false;
    engine.activate_window(chosen, true);
    return Json();
}

}  // namespace calvix::engine
