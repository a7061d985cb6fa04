// engine/windows.cpp — the Engine's windows: activating, opening, hiding and
// closing them, moving view state between a document and its windows, and
// their titles.
#include <algorithm>

#include "engine/engine.h"
#include "model/workbook.h"

namespace calvix::engine {

// Moves view state between a document, which holds one live view, and its windows, which store
// theirs while not live. Switching windows saves the document's view into the window that was live
// before restoring the target's, since restoring overwrites the live copy. Opening, hiding and
// closing reach activate_window_at when the active window has to change, and it sets active_window
// and active_doc together. The stamps it hands out record how recently a window was activated and
// decide which one comes forward next.
WindowView WindowView::capture(const Document& document) {
    WindowView view;
    view.selection = document.selection;
    view.sheet_index = document.active_sheet();
    if (const model::Sheet* sheet = document.workbook().find_sheet(view.sheet_index))
        view.sheet_name = sheet->name;
    view.sheet_selections = document.sheet_selections;
    return view;
}

void WindowView::restore(Document& document) const {
    const model::Workbook& book = document.workbook();
    std::uint64_t index = sheet_index;
    const model::Sheet* at = book.find_sheet(index);
    // Sheets may have moved since the capture. For a view of index 2 named "Data", when "Data" now
    // sits at 0 and another sheet at 2, the result is 0. The name is compared again after the
    // lookup so that only an exact match replaces the index.
    if (!at || at->name != sheet_name)
        if (const auto found = book.sheet_index(sheet_name);
            found && book.sheet(*found).name == sheet_name)
            index = *found;
    // An empty workbook gives 0 instead of wrapping below zero; with three sheets a stored index
    // of 5 becomes 2.
    const std::uint64_t last = book.sheets.empty() ? 0 : book.sheets.size() - 1;
    book.active_sheet.set(std::min(index, last));
    document.selection = selection;
    document.sheet_selections = sheet_selections;
}

std::optional<std::size_t> last_window_of(const std::vector<Window>& windows, std::uint64_t doc) {
    return best_window(windows, [&](const Window& w) { return w.document == doc; });
}

std::optional<std::size_t> most_recent_window_of(const std::vector<Window>& windows,
                                                 std::uint64_t doc) {
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        if (windows[i].document != doc) continue;
        if (!best || windows[i].stamp >= windows[*best].stamp) best = i;
    }
    return best;
}

std::vector<std::uint64_t> windows_to_arrange(const std::vector<Window>& windows,
                                              bool active_workbook,
                                              std::optional<std::uint64_t> active_doc) {
    std::vector<std::uint64_t> ids;
    if (active_workbook && !active_doc) return ids;
    for (const Window& w : windows) {
        if (w.hidden) continue;
        if (active_workbook && w.document != *active_doc) continue;
        ids.push_back(w.id);
    }
    return ids;
}

const Window* Engine::window_by_id(std::uint64_t id) const noexcept {
    for (const Window& w : windows)
        if (w.id == id) return &w;
    return nullptr;
}

void Engine::activate_window(std::uint64_t id, bool stamp) {
    for (std::size_t i = 0; i < windows.size(); ++i) {
        if (windows[i].id == id) {
            activate_window_at(i, stamp);
            return;
        }
    }
}

void Engine::activate_window_at(std::size_t index, bool stamp) {
    Window& window = windows[index];
    std::size_t doc_index = 0;
    Document* doc = document_by_id(window.document, &doc_index);
    // A window without a stored view is already live, so there is nothing to swap.
    if (window.view && doc) {
        for (Window& other : windows) {
            if (&other != &window && other.document == window.document && !other.view) {
                // This must come before the restore below, which overwrites the document's
                // selection and active sheet. One capture is enough, as a document has a single
                // live window.
                other.view = WindowView::capture(*doc);
                break;
            }
        }
        window.view->restore(*doc);
        window.view.reset();
    }
    if (stamp) {
        // Counting up before assigning gives the window just activated the greatest stamp; once
        // the counter saturates, ties go to the later window in the list.
        stamp_counter = saturating_inc(stamp_counter);
        window.stamp = stamp_counter;
    }
    active_window = window.id;
    // active_doc is a position in documents, so it keeps its value when the window's document
    // cannot be found.
    if (doc) active_doc = doc_index;
}

void Engine::activate_best_window() {
    // Every window is accepted, so a hidden one is chosen when no visible one is left.
    const auto best = best_window(windows, [](const Window&) { return true; });
    if (best) {
        activate_window_at(*best, true);
    } else {
        active_window.reset();
        active_doc = 0;
    }
}

void Engine::activate_document(std::size_t index) {
    if (index >= documents.size()) return;
    const std::uint64_t doc_id = documents[index].id;
    // When a window of this document is already in front, it stays there and is not stamped again,
    // rather than giving way to another window of the same document.
    if (index == active_doc && active_window) {
        const Window* w = window_by_id(*active_window);
        if (w && w->document == doc_id) return;
    }
    if (const auto best = last_window_of(windows, doc_id)) activate_window_at(*best, true);
}

calvix::Expected<std::uint64_t, CommandError> Engine::new_window() {
    const Window* active = active_window ? window_by_id(*active_window) : nullptr;
    if (!active || !has_active_document()) return std::unexpected(CommandError::no_workbook());
    const std::uint64_t doc_id = active->document;
    if (const Document* doc = document_by_id(doc_id)) {
        // The live window has to store its view here: the new window starts without one, so
        // activate_window_at skips its swap and would leave two live windows. The document itself
        // is untouched, so the new window opens on the same view.
        for (Window& w : windows) {
            if (w.document == doc_id && !w.view) {
                w.view = WindowView::capture(*doc);
                break;
            }
        }
    }
    return open_window(doc_id);
}

std::uint64_t Engine::open_window(std::uint64_t doc) {
    Window window;
    window.id = next_window_id;
    window.document = doc;
    next_window_id = saturating_inc(next_window_id);
    // Growing the vector may move the windows, so pointers into it do not survive this call; the
    // new window is reached by position afterwards.
    windows.push_back(std::move(window));
    activate_window_at(windows.size() - 1, true);
    return windows.back().id;
}

void Engine::hide_window(std::uint64_t id) {
    auto it =
        std::find_if(windows.begin(), windows.end(), [&](const Window& w) { return w.id == id; });
    if (it == windows.end()) return;
    it->hidden = true;
    // If no visible window remains, the hidden one stays active.
    if (active_window == id &&
        std::any_of(windows.begin(), windows.end(), [](const Window& w) { return !w.hidden; }))
        activate_best_window();
}

void Engine::close_window(std::uint64_t id) {
    auto it =
        std::find_if(windows.begin(), windows.end(), [&](const Window& w) { return w.id == id; });
    if (it == windows.end()) return;
    const std::uint64_t doc_id = it->document;
    const bool others = std::any_of(windows.begin(), windows.end(), [&](const Window& w) {
        return w.id != id && w.document == doc_id;
    });
    // Closing the last window of an open document removes the document. The code below handles a
    // window with siblings, or one whose document is not found.
    if (!others) {
        std::size_t doc_index = 0;
        if (document_by_id(doc_id, &doc_index)) {
            remove_document(doc_index);
            return;
        }
    }
    // Read before the erase, which invalidates the iterator.
    const bool was_live = !it->view;
    windows.erase(it);
    if (was_live) {
        // The document would otherwise be left without a live window. The most recently stamped
        // sibling takes over, even a hidden one, and this happens whether or not the closed window
        // was the active one.
        if (const auto next = most_recent_window_of(windows, doc_id)) {
            Window& w = windows[*next];
            if (Document* doc = document_by_id(doc_id); doc && w.view) w.view->restore(*doc);
            w.view.reset();
        }
    }
    if (active_window == id) activate_best_window();
}

calvix::Expected<std::uint64_t, CommandError> Engine::resolve_window(WindowTarget target) const {
    switch (target.kind) {
        case WindowTarget::Kind::None:
            if (!active_window) return std::unexpected(CommandError::no_workbook());
            return *active_window;
        case WindowTarget::Kind::Window:
            if (window_by_id(target.id)) return target.id;
            return std::unexpected(
                CommandError::message("no open window has id " + std::to_string(target.id)));
        case WindowTarget::Kind::Document:
            if (const auto best = last_window_of(windows, target.id)) return windows[*best].id;
            return std::unexpected(
                CommandError::message("no open workbook has id " + std::to_string(target.id)));
    }
    return std::unexpected(CommandError::no_workbook());
}

std::optional<std::string> Engine::window_title(std::uint64_t id) const {
    const Window* window = window_by_id(id);
    if (!window) return std::nullopt;
    const Document* doc = document_by_id(window->document);
    if (!doc) return std::nullopt;
    std::string base = doc->display_name();
    // The ordinal is the window's place among its document's windows in list order, so the second
    // of two gets ":2" and a lone window gets the bare name. Closing an earlier window renumbers
    // the later ones.
    std::size_t count = 0, ordinal = 0;
    for (const Window& w : windows) {
        if (w.document != window->document) continue;
        ++count;
        if (&w == window) ordinal = count;
    }
    if (count < 2) return base;
    return base + ":" + std::to_string(ordinal);
}

}  // namespace calvix::engine
