// ui/grid/menus/menu_items.cpp — the context menus' entry lists.
#include "ui/grid/menus/menu_items.h"

#include <algorithm>

#include "core/limits.h"
#include "engine/command_families/command_ids.h"

namespace calvix::ui::grid {

namespace {

// Builds each context menu's entries as a fresh list of label and id pairs, with no state kept
// between calls. The builders start from a fixed list and then adapt it: the cell and heading
// menus splice extra entries in next to an entry found by its id, while the fill and object menus
// append theirs. The copy mark decides the insert-copied entry for both the cell and heading menus
// through one shared function, so the two menus agree on it. An id is either a command id, a fill
// mode or a "ui:" string.
const MenuItem kSeparator{"-", ""};

// Inserts `item` right after the entry with id `after`.
void insert_after(std::vector<MenuItem>& items, std::string_view after, MenuItem item) {
    const auto it =
        std::find_if(items.begin(), items.end(), [&](const MenuItem& m) { return m.id == after; });
    // When no entry has the id, the item goes to the end of the list, so a renamed anchor id moves
    // an entry without any error.
    items.insert(it == items.end() ? it : it + 1, std::move(item));
}

}  // namespace

std::optional<MenuItem> insert_copied_item(const std::optional<CopyMark>& mark) {
    if (!mark) return std::nullopt;
    const RangeRef& r = mark->range;
    // Rows means the range spans the full width, as with rows 3 to 5 from column 0 to kLastCol;
    // the height does not matter.
    const bool rows = r.start.col == 0 && r.end.col == kLastCol;
    const bool cols = r.start.row == 0 && r.end.row == kLastRow;
    // Exactly one must hold. A whole-sheet range makes both true, so it counts as neither rows nor
    // columns and is treated like an ordinary block.
    const bool lines = rows != cols;
    // A cut within the same document is offered only for whole rows or columns; a cut block such
    // as B2:C4 yields no entry. A cut from another document falls through and is labelled as
    // copied.
    if (mark->cut && mark->same_document) {
        if (lines) return MenuItem{"Insert Cut Cells", engine::command_ids::kHomeInsertCopiedCells};
        return std::nullopt;
    }
    if (lines) return MenuItem{"Insert Copied Cells", engine::command_ids::kHomeInsertCopiedCells};
    // An ordinary block gets a "ui:" id instead of the insert command's id that whole rows and
    // columns get.
    return MenuItem{"Insert Copied Cells\u2026", "ui:insertPaste"};
}

std::vector<MenuItem> cell_menu_items(const std::optional<CopyMark>& mark, bool show_details) {
    std::vector<MenuItem> items = {
        {"Cut", engine::command_ids::kEditCut},
        {"Copy", engine::command_ids::kEditCopy},
        {"Paste", engine::command_ids::kEditPaste},
        {"Paste Special\u2026", "ui:pasteSpecial"},
        kSeparator,
        {"Insert\u2026", "ui:insertCells"},
        {"Delete\u2026", "ui:deleteCells"},
        {"Clear Contents", engine::command_ids::kEditClearContents},
        kSeparator,
        {"Filter by Selected Cell's Value", "ui:filterValue"},
        {"Sort A to Z", engine::command_ids::kDataSortAscending},
        {"Sort Z to A", engine::command_ids::kDataSortDescending},
        kSeparator,
        {"New Comment", "ui:newComment"},
        {"New Note", "ui:newNote"},
        kSeparator,
        {"Format Cells\u2026", "ui:formatCells"},
        {"Pick From Drop-down List\u2026", "ui:pickList"},
        {"Define Name\u2026", "ui:defineName"},
        {"Link\u2026", "ui:insertLink"},
    };
    // The anchor is the id of the Insert entry above, so the two must change together.
    if (auto insert = insert_copied_item(mark)) insert_after(items, "ui:insertCells", *insert);
    if (show_details) {
        // Both insertions use the same anchor, so the one made last ends up nearest to it. The
        // result reads Sort Z to A, separator, Show Details, then the separator already in the
        // list.
        insert_after(items, engine::command_ids::kDataSortDescending,
                     MenuItem{"Show Details", engine::command_ids::kPivotShowDetails});
        insert_after(items, engine::command_ids::kDataSortDescending, kSeparator);
    }
    return items;
}

std::vector<MenuItem> header_menu_items(const std::optional<CopyMark>& mark, bool rows) {
    // Kept in a variable because the id serves twice: as the Insert entry's id and, below, as the
    // anchor for the insert-copied entry.
    const char* insert =
        rows ? engine::command_ids::kHomeInsertRows : engine::command_ids::kHomeInsertColumns;
    std::vector<MenuItem> items = {
        {"Cut", engine::command_ids::kEditCut},
        {"Copy", engine::command_ids::kEditCopy},
        {"Paste", engine::command_ids::kEditPaste},
        kSeparator,
        {"Insert", insert},
        {"Delete",
         rows ? engine::command_ids::kHomeDeleteRows : engine::command_ids::kHomeDeleteColumns},
        {"Clear Contents", engine::command_ids::kEditClearContents},
        kSeparator,
        {"Format Cells\u2026", "ui:formatCells"},
        rows ? MenuItem{"Row Height\u2026", "ui:rowHeight"}
             : MenuItem{"Column Width\u2026", "ui:columnWidth"},
        rows ? MenuItem{"AutoFit Row Height", engine::command_ids::kHomeAutofitRowHeight}
             : MenuItem{"AutoFit Column Width", engine::command_ids::kHomeAutofitColumnWidth},
        {"Hide", rows ? engine::command_ids::kHomeHideRows : engine::command_ids::kHomeHideColumns},
        {"Unhide",
         rows ? engine::command_ids::kHomeUnhideRows : engine::command_ids::kHomeUnhideColumns},
    };
    // Only column headings offer sorting; Group follows for both kinds.
    if (!rows) items.push_back({"Sort A to Z", engine::command_ids::kDataSortAscending});
    items.push_back({"Group", engine::command_ids::kDataGroup});
    if (auto copied = insert_copied_item(mark)) insert_after(items, insert, *copied);
    return items;
}

std::vector<MenuItem> fill_menu_items(bool date_source) {
    std::vector<MenuItem> items = {{"Copy Cells", "copy"},
                                   {"Fill Series", "extend"},
                                   {"Fill Formatting Only", "formats"},
                                   {"Fill Without Formatting", "values"}};
    // The date steps go in before the separator is added, so they stay in one block with the other
    // fill modes.
    if (date_source) {
        items.insert(items.end(), {{"Fill Days", "days"},
                                   {"Fill Weekdays", "weekdays"},
                                   {"Fill Months", "months"},
                                   {"Fill Years", "years"}});
    }
    items.push_back(kSeparator);
    items.push_back({"Series\u2026", "ui:series"});
    return items;
}

std::vector<MenuItem> object_menu_items(std::string_view kind) {
    std::vector<MenuItem> items = {{"Delete", engine::command_ids::kObjectDelete}};
    // Any other kind, known or not, gets Delete alone.
    if (kind == "chart") {
        items.push_back(kSeparator);
        items.push_back({"Select Data\u2026", "ui:selectData"});
        items.push_back({"Format Chart Area\u2026", "ui:formatChart"});
    }
    return items;
}

}  // namespace calvix::ui::grid
