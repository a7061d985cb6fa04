// engine/command_families/review_commands.cpp — the records of the review family: protection,
// statistics, accessibility, comment navigation and notes (11), in registry order.
#include "engine/command_families/command_families.h"
#include "engine/command_families/review/review_handlers.h"

namespace calvix::engine {

namespace {

// A constant table ties each command id to its label, menu place, parameter text and handler, and
// a single accessor hands the table out as a span. A row takes effect through its run pointer,
// whose handler lives elsewhere, so the table itself holds no behaviour. Fields a row leaves out,
// such as flags on the protect rows, keep the defaults of CommandRow. Designated initializers must
// follow the order in which CommandRow declares its fields, so a new row has to keep the order
// used here.
constexpr CommandRow kReviewCommandRows[] = {
    {.id = "review.protectSheet",
     .label = "Protect Sheet…",
     .menu = {"Review", "Protect"},
     .params = "{password?, formatCells?, formatColumns?, formatRows?, insertRows?, "
               "insertColumns?, deleteRows?, deleteColumns?, sort?, autofilter?}",
     .run = protect_sheet},
    {.id = "review.unprotectSheet",
     .label = "Unprotect Sheet",
     .menu = {"Review", "Protect"},
     .params = "{password?}",
     .run = unprotect_sheet},
    {.id = "review.protectWorkbook",
     .label = "Protect Workbook",
     .menu = {"Review", "Protect"},
     .params = "{on?: bool (default: toggle), password?} (structure protection; unprotecting needs "
               "the password when one was set)",
     .run = protect_workbook,
     .records_toggle_state = true},
    {.id = "review.workbookStatistics",
     .label = "Workbook Statistics",
     .menu = {"Review", "Proofing"},
     .params = "{}",
     .flags = RowFlags::Query,
     .run = workbook_statistics},
    {.id = "review.allowEditRanges",
     .label = "Allow Edit Ranges…",
     .menu = {"Review", "Protect"},
     .params = "{action?: list (default) | add | modify | delete | unlock, title?, range?, "
               "password?, newTitle?, sheet?} → ranges",
     .flags = RowFlags::UndoOnly,
     .run = allow_edit_ranges},
    {.id = "review.checkAccessibility",
     .label = "Check Accessibility",
     .menu = {"Review", "Accessibility"},
     .params = "{} → issues",
     .flags = RowFlags::Query,
     .run = check_accessibility},
    {.id = "review.previousComment",
     .label = "Previous Comment",
     .menu = {"Review", "Comments"},
     .params = "{} → {sheet, cell}",
     .check = RowCheck::Comments,
     .flags = RowFlags::RecordOnly,
     .run = previous_comment},
    {.id = "review.nextComment",
     .label = "Next Comment",
     .menu = {"Review", "Comments"},
     .params = "{} → {sheet, cell}",
     .check = RowCheck::Comments,
     .flags = RowFlags::RecordOnly,
     .run = next_comment},
    {.id = "review.showComments",
     .label = "Show Comments",
     .menu = {"Review", "Comments"},
     .params = "{on?: bool} (toggles the Comments pane)",
     .flags = RowFlags::Query,
     .run = show_comments},
    {.id = "review.showAllNotes",
     .label = "Show All Notes",
     .menu = {"Review", "Notes"},
     .params = "{on?: bool}",
     .flags = RowFlags::Query,
     .run = show_all_notes},
    {.id = "review.convertToComments",
     .label = "Convert to Comments",
     .menu = {"Review", "Notes"},
     .params = "{} (every note in the workbook) → {converted}",
     .run = convert_to_comments},
};

}  // namespace

// The span refers to the table and copies nothing; the table has static storage, so the span stays
// valid for the whole run. Its length comes from the array type, so a row can be added or removed
// without a count to update here. Rows come out in the order they are written above, and moving
// one changes the order callers see.
std::span<const CommandRow> review_commands() {
    return kReviewCommandRows;
}

}  // namespace calvix::engine
