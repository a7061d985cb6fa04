// engine/cmd/review_commands.cpp — the records of the review family: protection, statistics,
// accessibility, comment navigation and notes (11), in registry order.
#include "engine/cmd/command_families.h"

namespace calvix::engine {

namespace {

// Declares the review commands as constant rows that review_commands() hands out as a view.
// Designated initializers leave each unnamed field at its CommandRow default, and they must follow
// the struct's member order to compile: id, label, menu, params, check, flags. No row here sets a
// handler through run. The four rows that only report are flagged Query, while the two comment
// navigation rows share RowCheck::Comments with RowFlags::RecordOnly, so a change to one of them
// normally belongs in the other too.
constexpr CommandRow kRows[] = {
    {.id = "review.protectSheet",
     .label = "Protect Sheet…",
     .menu = {"Review", "Protect"},
     .params = "{password?, formatCells?, formatColumns?, formatRows?, insertRows?, "
               "insertColumns?, deleteRows?, deleteColumns?, sort?, autofilter?}"},
    {.id = "review.unprotectSheet",
     .label = "Unprotect Sheet",
     .menu = {"Review", "Protect"},
     .params = "{password?}"},
    {.id = "review.protectWorkbook",
     .label = "Protect Workbook",
     .menu = {"Review", "Protect"},
     .params = "{on?: bool (default: toggle), password?} (structure protection; unprotecting needs "
               "the password when one was set)"},
    {.id = "review.workbookStatistics",
     .label = "Workbook Statistics",
     .menu = {"Review", "Proofing"},
     .flags = RowFlags::Query},
    {.id = "review.allowEditRanges",
     .label = "Allow Edit Ranges…",
     .menu = {"Review", "Protect"},
     .flags = RowFlags::UndoOnly},
    {.id = "review.checkAccessibility",
     .label = "Check Accessibility",
     .menu = {"Review", "Accessibility"},
     .flags = RowFlags::Query},
    {.id = "review.previousComment",
     .label = "Previous Comment",
     .menu = {"Review", "Comments"},
     .params = "{} → {sheet, cell}",
     .check = RowCheck::Comments,
     .flags = RowFlags::RecordOnly},
    {.id = "review.nextComment",
     .label = "Next Comment",
     .menu = {"Review", "Comments"},
     .params = "{} → {sheet, cell}",
     .check = RowCheck::Comments,
     .flags = RowFlags::RecordOnly},
    {.id = "review.showComments",
     .label = "Show Comments",
     .menu = {"Review", "Comments"},
     .flags = RowFlags::Query},
    {.id = "review.showAllNotes",
     .label = "Show All Notes",
     .menu = {"Review", "Notes"},
     .flags = RowFlags::Query},
    {.id = "review.convertToComments",
     .label = "Convert to Comments",
     .menu = {"Review", "Notes"},
     .params = "{} (every note in the workbook) → {converted}"},
};

}  // namespace

// The span points into a constant array with static storage, so it stays valid for the whole run
// and callers own nothing. Its length follows the array, so a new row needs no change here.
std::span<const CommandRow> review_commands() {
    return kRows;
}

}  // namespace calvix::engine
