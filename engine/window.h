// engine/window.h — Window and WindowView: the windows that show documents,
// and the view state (selection, active sheet, per-sheet selections) that a
// window keeps while another window of its document is live.
//
// Invariant after every window operation of the Engine: each document has
// exactly one window without a stored view (its view is live in the
// Document), and the active window, when there is one, is such a window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/selection.h"

namespace calvix::engine {

class Document;

struct WindowView {
    Selection selection;
    std::string sheet_name;
    std::uint64_t sheet_index = 0;
    std::vector<Selection> sheet_selections;

    // A copy of the document's live view; the document is not changed. The
    // name is empty when the active sheet index names no sheet.
    static WindowView capture(const Document& document);
    // Makes this view live in the document: the active sheet is the view's
    // index when that sheet still has the view's name, else the first sheet
    // of that name, else the index, capped at the last sheet; written in
    // place (no new version).
    void restore(Document& document) const;
};

struct Window {
    std::optional<WindowView> view;
    std::uint64_t id = 0;
    std::uint64_t document = 0;
    // 0 until first activated with stamping.
    std::uint64_t stamp = 0;
    bool hidden = false;
};

// The best of `windows` (visible before hidden, then the greatest stamp, a
// tie to the later one), among those `accept` lets through; its position.
template <class Accept>
std::optional<std::size_t> best_window(const std::vector<Window>& windows, Accept accept) {
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        if (!accept(windows[i])) continue;
        if (best) {
            const Window& b = windows[*best];
            const bool b_visible = !b.hidden, w_visible = !windows[i].hidden;
            if (b_visible != w_visible ? b_visible : b.stamp > windows[i].stamp) continue;
        }
        best = i;
    }
    return best;
}

// The window to bring forward for a document: best_window among its windows.
std::optional<std::size_t> last_window_of(const std::vector<Window>& windows, std::uint64_t doc);
// Among the document's windows, hidden or not, the greatest stamp (a tie to
// the later one).
std::optional<std::size_t> most_recent_window_of(const std::vector<Window>& windows,
                                                 std::uint64_t doc);
// The ids of the visible windows in order; with `active_workbook` only those
// of `active_doc` (none without it).
std::vector<std::uint64_t> windows_to_arrange(const std::vector<Window>& windows,
                                              bool active_workbook,
                                              std::optional<std::uint64_t> active_doc);

// What resolve_window is given: nothing, a window id or a document id.
struct WindowTarget {
    enum class Kind : std::uint8_t { None, Window, Document } kind = Kind::None;
    std::uint64_t id = 0;
};

}  // namespace calvix::engine
