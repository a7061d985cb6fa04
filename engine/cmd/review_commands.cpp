// engine/cmd/review_commands.cpp — the records of the review family: protection, statistics,
// accessibility, comment navigation and notes (11), in registry order.
#include "engine/cmd/command_families.h"

namespace calvix::engine {

namespace {

constexpr CommandRow kRows[] = {
    {{},
     "review.protectSheet",
     "Protect Sheet…",
     {"Review", "Protect"},
     "{password?, formatCells?, formatColumns?, formatRows?, insertRows?, insertColumns?, "
     "deleteRows?, deleteColumns?, sort?, autofilter?}",
     RowCheck::Workbook,
     RowFlags::RecordUndo},
    {{},
     "review.unprotectSheet",
     "Unprotect Sheet",
     {"Review", "Protect"},
     "{password?}",
     RowCheck::Workbook,
     RowFlags::RecordUndo},
    {{},
     "review.protectWorkbook",
     "Protect Workbook",
     {"Review", "Protect"},
     "{on?: bool (default: toggle), password?} (structure protection; unprotecting needs the "
     "password when one was set)",
     RowCheck::Workbook,
     RowFlags::RecordUndo},
    {{},
     "review.workbookStatistics",
     "Workbook Statistics",
     {"Review", "Proofing"},
     "",
     RowCheck::Workbook,
     RowFlags::Query},
    {{},
     "review.allowEditRanges",
     "Allow Edit Ranges…",
     {"Review", "Protect"},
     "",
     RowCheck::Workbook,
     RowFlags::UndoOnly},
    {{},
     "review.checkAccessibility",
     "Check Accessibility",
     {"Review", "Accessibility"},
     "",
     RowCheck::Workbook,
     RowFlags::Query},
    {{},
     "review.previousComment",
     "Previous Comment",
     {"Review", "Comments"},
     "{} → {sheet, cell}",
     RowCheck::Comments,
     RowFlags::RecordOnly},
    {{},
     "review.nextComment",
     "Next Comment",
     {"Review", "Comments"},
     "{} → {sheet, cell}",
     RowCheck::Comments,
     RowFlags::RecordOnly},
    {{},
     "review.showComments",
     "Show Comments",
     {"Review", "Comments"},
     "",
     RowCheck::Workbook,
     RowFlags::Query},
    {{},
     "review.showAllNotes",
     "Show All Notes",
     {"Review", "Notes"},
     "",
     RowCheck::Workbook,
     RowFlags::Query},
    {{},
     "review.convertToComments",
     "Convert to Comments",
     {"Review", "Notes"},
     "{} (every note in the workbook) → {converted}",
     RowCheck::Workbook,
     RowFlags::RecordUndo},
};

}  // namespace

std::vector<CommandDef> review_commands() {
    return later_commands(kRows);
}

}  // namespace calvix::engine
