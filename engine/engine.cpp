// engine/engine.cpp — the Engine's documents: adding, removing, finding the
// active one, and the blank workbook of start-up and "file.new"; and the
// functions of engine/engine_access.h and engine/dialog_request.h.
#include "engine/engine.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/command_families/slicer/slicer_items.h"
#include "engine/dialog_request.h"
#include "engine/engine_access.h"
#include "model/workbook.h"

namespace calvix::engine {

// Keeps the open documents in a list and ties windows, undo groups and the macro run to them by
// document id. Ids are used because a document's index shifts when an earlier one is removed, so
// active_doc, which is an index, is looked up again after a removal. Adding a document opens a
// window for it, and removing one takes its windows, undo groups and macro run along. The free
// functions at the end give access to an Engine's state without calling its members, and queue
// dialog requests.
Engine::Engine() : prefs(default_options()) {}
Engine::~Engine() = default;

// The pointer leads into the documents list, so it must not be kept across a call that adds or
// removes a document.
calvix::Expected<Document*, CommandError> Engine::active_document() {
    if (!has_active_document()) return std::unexpected(CommandError::no_workbook());
    return &documents[active_doc];
}

calvix::Expected<const Document*, CommandError> Engine::active_document() const {
    if (!has_active_document()) return std::unexpected(CommandError::no_workbook());
    return &documents[active_doc];
}

Document* Engine::document_by_id(std::uint64_t id, std::size_t* index) {
    // The const overload does the search. Casting const away is valid because this Engine is not
    // const here.
    return const_cast<Document*>(std::as_const(*this).document_by_id(id, index));
}

const Document* Engine::document_by_id(std::uint64_t id, std::size_t* index) const {
    for (std::size_t i = 0; i < documents.size(); ++i) {
        if (documents[i].id != id) continue;
        // Written only on a hit; after a miss the caller's variable keeps its old value.
        if (index) *index = i;
        return &documents[i];
    }
    return nullptr;
}

std::size_t Engine::add_document(Document document) {
    const std::uint64_t doc_id = document.id;
    documents.push_back(std::move(document));
    // Opened after the push, when the id can already be found in the list.
    open_window(doc_id);
    return documents.size() - 1;
}

void Engine::remove_document(std::size_t index) {
    if (index >= documents.size()) return;
    {
        // The block ends this object's life before the slicer items are released below; while it
        // lived, its versions would still be held.
        Document removed = std::move(documents[index]);
        documents.erase(documents.begin() + static_cast<std::ptrdiff_t>(index));
        // Read from the moved-out document, since after the erase the index names the next
        // document or the end.
        const std::uint64_t doc_id = removed.id;
        std::erase_if(undo_groups, [&](const UndoGroup& g) { return g.document == doc_id; });
        if (macro_run && macro_run->document == doc_id) macro_run.reset();
        std::erase_if(windows, [&](const Window& w) { return w.document == doc_id; });

        // An active window that is still there belongs to another document, whose index may have
        // dropped by one: with three documents, removing index 0 turns 2 into 1. If it went with
        // the removed document, another window is activated instead.
        const Window* active = active_window ? window_by_id(*active_window) : nullptr;
        if (active) {
            std::size_t doc_index = 0;
            if (document_by_id(active->document, &doc_index)) active_doc = doc_index;
        } else {
            activate_best_window();
        }
        // `removed` is released last, here.
    }
    // Its versions gone, the slicer items cached for them go too, whichever
    // thread asked for them.
    release_unheld_slicer_items();
}

std::size_t new_blank_workbook(Engine& engine) {
    std::uint64_t n = 1;
    for (;; ++n) {
        const std::string title = "Book" + std::to_string(n);
        // Only documents without a path hold their title. With unsaved Book1 and Book3 open, the
        // new one becomes Book2.
        const bool taken =
            std::any_of(engine.documents.begin(), engine.documents.end(),
                        [&](const Document& d) { return !d.path && d.title == title; });
        if (!taken) break;
    }
    model::Workbook workbook;
    // The preference is held to 1 to 255, so 0 gives one sheet and 1000 gives 255.
    const std::uint64_t wanted =
        std::clamp<std::uint64_t>(engine.prefs.sheets_in_new_workbook, 1, 255);
    while (workbook.sheets.size() < wanted) {
        // A sheet that cannot be added ends the loop, and the workbook opens with fewer sheets
        // than wanted.
        if (!workbook.add_sheet(workbook.next_sheet_name())) break;
    }
    return engine.add_document(
        Document(std::move(workbook), "Book" + std::to_string(n), std::nullopt, false));
}

// The counter holds the last number given, so one that starts at 0 gives 1 first. A
// compare-and-exchange loop is used in place of fetch_add because the count must stop at its
// maximum and not wrap to 0; once there, the same number is returned again. Relaxed order is
// enough, as the counter guards no other data.
std::uint64_t next_process_number(std::atomic<std::uint64_t>& counter) noexcept {
    std::uint64_t current = counter.load(std::memory_order_relaxed);
    for (;;) {
        const std::uint64_t next = saturating_inc(current);
        // A failed exchange, spurious ones included, loads the counter's present value into
        // current, so the next round starts from that.
        if (counter.compare_exchange_weak(current, next, std::memory_order_relaxed)) return next;
    }
}

void Engine::start_recording() {
    // emplace discards a recorder that is already held, so starting again begins an empty
    // recording with a new number.
    recorder.emplace();
    recorder->recording_number = next_recording_number();
}

// -- engine/engine_access.h: each forwards to the Engine's own member ------

calvix::Expected<Document*, CommandError> active_document(Engine& engine) {
    return engine.active_document();
}

calvix::Expected<const Document*, CommandError> active_document(const Engine& engine) {
    return engine.active_document();
}

Document* document_by_id(Engine& engine, std::uint64_t id) {
    return engine.document_by_id(id);
}

const Document* document_by_id(const Engine& engine, std::uint64_t id) {
    return engine.document_by_id(id);
}

std::optional<std::uint64_t> active_window(const Engine& engine) {
    return engine.active_window;
}

const Window* window_by_id(const Engine& engine, std::uint64_t id) {
    return engine.window_by_id(id);
}

bool format_painter_loaded(const Engine& engine) {
    return engine.format_painter != nullptr;
}

void clear_format_painter(Engine& engine) {
    engine.format_painter.reset();
}

const std::string& ink_tool(const Engine& engine) {
    return engine.ink_tool;
}

const Prefs& prefs(const Engine& engine) {
    return engine.prefs;
}

Prefs& prefs(Engine& engine) {
    return engine.prefs;
}

void set_input_mode(Engine& engine, InputMode mode) {
    engine.input_mode = mode;
}

bool clipboard_held(const Engine& engine) {
    return engine.clipboard != nullptr;
}

bool comments_pane_shown(const Engine& engine) {
    return engine.comments_pane_shown;
}

bool rulers_hidden(const Engine& engine) {
    return engine.rulers_hidden;
}

bool any_document_edited(const Engine& engine) {
    // edited() compares version handles, so a document undone back to its saved version does not
    // count.
    return std::ranges::any_of(engine.documents, [](const Document& d) { return d.edited(); });
}

bool macro_run_held(const Engine& engine) {
    // A run that has finished but has not been reset gives false.
    return engine.macro_run && !engine.macro_run->finished;
}

// -- engine/dialog_request.h ----------------------------------------------

void request_dialog(Engine& engine, RequestedDialog dialog) {
    // Without arguments the request still carries a JSON object, an empty one and not null.
    request_dialog(engine, dialog, JsonValue(nlohmann::json::object()));
}

void request_dialog(Engine& engine, RequestedDialog dialog, JsonValue args) {
    // Nothing is opened here: the request joins the end of ui_requests, so requests stay in the
    // order they were made.
    engine.ui_requests.push_back(UiRequest::open_dialog(dialog, std::move(args)));
}

}  // namespace calvix::engine
