// engine/command_families/views/kept_view_data.h — the program's own data that undo and
// redo carry over: the watch list and the custom views live in hidden names
// of the workbook but are not part of the undo history, so a version put
// back by undo or redo takes them from the version it replaces.
#pragma once

#include <string_view>

namespace calvix::model {
struct Workbook;
}

namespace calvix::engine {

class Document;

// The hidden names of the watch list and the custom views.
inline constexpr std::string_view kWatchSlot = "_qv_watch";
inline constexpr std::string_view kCustomViewsSlot = "_qv_custom_views";

// Gives `document`'s restored workbook the watch list and the custom views
// that `before` (the version current before the undo or redo) held.
void keep_watch_list(const model::Workbook& before, Document& document);

}  // namespace calvix::engine
