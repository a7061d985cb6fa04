// engine/cmd/edit/edit_handlers.cpp — the table of built editing handlers.
#include "engine/cmd/edit/edit_handlers.h"

#include "engine/cmd/edit/handler_list.h"

namespace calvix::engine {

namespace {

// Pairs the ids of the core editing commands with their functions in namespace edit and hands the
// pairs out as a span. Clipboard and fill ids live in clipboard_handlers and fill_handlers
// instead. Handlers are found by id, so the spelling here must match the command's record exactly.
constexpr HandlerEntry kHandlers[] = {
    {"cell.set", edit::cell_set},
    {"range.setValues", edit::range_set_values},
    {"range.fill", edit::range_fill},
    {"selection.set", edit::selection_set},
    {"selection.move", edit::selection_move},
    {"selection.next", edit::selection_next},
    {"edit.selectAll", edit::select_all},
    {"selection.currentRegion", edit::select_current_region},
    {"selection.row", edit::select_row},
    {"selection.column", edit::select_column},
    {"edit.goTo", edit::go_to},
    {"edit.goToSpecial", edit::go_to_special},
    {"edit.undo", edit::undo},
    {"edit.redo", edit::redo},
    {"edit.clearAll", edit::clear_all},
    {"edit.clearFormats", edit::clear_formats},
    {"edit.clearContents", edit::clear_contents},
    {"edit.clearComments", edit::clear_comments},
    {"edit.clearHyperlinks", edit::clear_hyperlinks},
    {"edit.find", edit::find},
    {"edit.replace", edit::replace},
    {"edit.formatPainter", edit::format_painter},
    {"edit.beginEdit", edit::begin_edit},
};

}  // namespace

// The span views a constant with static storage, so it stays valid for the whole run.
std::span<const HandlerEntry> edit_core_handlers() {
    return kHandlers;
}

}  // namespace calvix::engine
