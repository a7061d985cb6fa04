// engine/cmd/query/query_handlers.cpp — the table of the query handlers.
#include "engine/cmd/query/query_handlers.h"

#include "engine/commands/list_commands.h"

namespace calvix::engine {

namespace {

// Each entry pairs a query's id with its function: "cell.get" leads to get_cell.
constexpr HandlerEntry kHandlers[] = {
    {"document.inspect", inspect_document},
    {"sheet.read", read_sheet},
    {"cell.get", get_cell},
    {"selection.stats", selection_stats_query},
    {"history.list", list_history},
    {"app.commands", list_commands},
};

}  // namespace

// The span refers to a static array, so it stays valid for the whole run.
std::span<const HandlerEntry> query_handlers() {
    return kHandlers;
}

}  // namespace calvix::engine
