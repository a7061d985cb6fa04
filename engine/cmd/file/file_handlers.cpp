// engine/cmd/file/file_handlers.cpp — the file family's built handlers by id.
#include "engine/cmd/file/file_handlers.h"

namespace calvix::engine {

namespace {

// Pairs file and window command ids with the functions that run them. file_commands() receives
// this table beside its rows, so an id must be spelled the same in both.
constexpr HandlerEntry kHandlers[] = {
    {"file.new", file_new},
    {"file.open", file_open},
    {"file.save", file_save},
    {"file.saveAs", file_save_as},
    {"file.saveBytes", file_save_bytes},
    {"file.close", file_close},
    {"file.exportCsv", file_export_csv},
    {"file.exportHtml", file_export_html},
    {"file.properties", file_properties},
    {"file.options", file_options},
    {"window.activate", window_activate},
    {"window.close", window_close},
};

}  // namespace

std::span<const HandlerEntry> file_handlers() {
    // The span views a constant with static storage, so it never dangles.
    return kHandlers;
}

}  // namespace calvix::engine
