// ui/app_state/panes_state.h — PanesState: what the App keeps for the panes and
// the print dialog beside the windows' own dialogs: the task pane shown
// beside the grid, the File › Print page's choices and the shell's print
// threads with the last status reported, and the cell menu's memory of a
// pivot's data cells.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "ui/printing/print_dialog.h"

namespace calvix::ui {

struct PanesState {
    // The task pane shown beside the grid, by name ("comments" …); none.
    std::optional<std::string> task_pane;

    printing::PrintDialog print_dialog;
    std::optional<printing::PrintStatus> last_print_status;
    // The shell's print threads; empty until the program installs them.
    printing::PrintHooks print_hooks;

    // The data cells of the last pivot the cell menu asked about, as offsets
    // from its report's top-left cell (none: they could not be computed), for
    // that document's edit count, sheet and pivot; any edit moves the count
    // on, so the answer is never stale.
    struct PivotDetailsCache {
        std::uint64_t document = 0;
        std::uint64_t edit_count = 0;
        std::uint64_t sheet = 0;
        std::uint64_t pivot = 0;
        std::optional<std::set<std::pair<std::uint32_t, std::uint32_t>>> cells;
    };
    std::optional<PivotDetailsCache> pivot_details_cache;
};

// The user's message for a submitted, failed or stopped print job.
std::string print_status_message(const printing::PrintStatus& status, std::uint8_t language);

}  // namespace calvix::ui
