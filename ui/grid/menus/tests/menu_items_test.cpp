// The context menus' entry lists.
#include "ui/grid/menus/menu_items.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/limits.h"

namespace calvix::ui::grid {
namespace {

// Checks the context menus' entry lists as plain data, with no window or frame. The helpers reduce
// a list to its ids or to the index of one id, so a test can compare a whole menu or say that one
// entry directly follows another. This helper dereferences the parse result unchecked, so it takes
// valid range text only.
RangeRef range(std::string_view text) {
    return *parse_range_ref(text);
}

// Separators become "-", so a comparison also fixes where the groups divide.
std::vector<std::string> ids(const std::vector<MenuItem>& items) {
    std::vector<std::string> out;
    for (const MenuItem& m : items) out.push_back(m.separator() ? "-" : m.id);
    return out;
}

// Gives the index of the first match, or -1 when the id is absent, which lets a test assert
// absence too.
std::ptrdiff_t position(const std::vector<MenuItem>& items, std::string_view id) {
    const auto it =
        std::find_if(items.begin(), items.end(), [&](const MenuItem& m) { return m.id == id; });
    return it == items.end() ? -1 : it - items.begin();
}

TEST(MenuItems, InsertCopiedEntryFollowsTheCopyMark) {
    // Both corners are zero-based and inclusive, so this covers every cell of a sheet.
    const RangeRef whole{CellRef{0, 0}, CellRef{kLastRow, kLastCol}};
    struct Case {
        const char* what;
        std::optional<CopyMark> mark;
        std::optional<std::string> label;
    };
    // Whole rows or columns get a label without an ellipsis, while a block gets one, and so does
    // the full sheet. A block cut on this sheet offers no entry; cut elsewhere, it is labelled
    // like a copy.
    const std::vector<Case> cases = {
        {"nothing copied", std::nullopt, std::nullopt},
        {"copied columns", CopyMark{range("A:C"), false, true}, "Insert Copied Cells"},
        {"copied block", CopyMark{range("B2:D5"), false, true}, "Insert Copied Cells\u2026"},
        {"copied sheet", CopyMark{whole, false, true}, "Insert Copied Cells\u2026"},
        {"cut rows here", CopyMark{range("3:4"), true, true}, "Insert Cut Cells"},
        {"cut block here", CopyMark{range("B2:C3"), true, true}, std::nullopt},
        {"cut block elsewhere", CopyMark{range("B2:C3"), true, false}, "Insert Copied Cells\u2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto item = insert_copied_item(c.mark);
        // A missing entry becomes nullopt, so one comparison covers both the label and its
        // absence.
        EXPECT_EQ(item ? std::optional(item->label) : std::nullopt, c.label);
        if (!item) continue;
        const auto cell = cell_menu_items(c.mark, false);
        EXPECT_EQ(position(cell, item->id), position(cell, "ui:insertCells") + 1);
        const auto rows = header_menu_items(c.mark, true);
        EXPECT_EQ(position(rows, item->id), position(rows, "home.insertRows") + 1);
    }
}

TEST(MenuItems, HeadingListsDifferBySort) {
    const auto rows = header_menu_items(std::nullopt, true);
    const auto cols = header_menu_items(std::nullopt, false);
    EXPECT_EQ(rows.size(), 14u);
    // The column list is one longer than the row list, and its sort entry stands between unhide
    // and group.
    EXPECT_EQ(cols.size(), 15u);
    EXPECT_EQ(position(rows, "data.sortAscending"), -1);
    EXPECT_EQ(position(cols, "data.sortAscending"), position(cols, "home.unhideColumns") + 1);
    EXPECT_EQ(position(cols, "data.group"), position(cols, "data.sortAscending") + 1);
}

TEST(MenuItems, CellMenuWithShowDetails) {
    EXPECT_EQ(cell_menu_items(std::nullopt, false).size(), 20u);
    const auto items = cell_menu_items(std::nullopt, true);
    // The extra entry sits between two separators, so the three slots after the last sort entry
    // are checked in turn. The index is signed because position() can return -1, hence the casts.
    const auto at = position(items, "data.sortDescending");
    EXPECT_TRUE(items[static_cast<std::size_t>(at) + 1].separator());
    EXPECT_EQ(items[static_cast<std::size_t>(at) + 2].id, "pivot.showDetails");
    EXPECT_TRUE(items[static_cast<std::size_t>(at) + 3].separator());
}

TEST(MenuItems, FillAndObjectMenus) {
    EXPECT_EQ(ids(fill_menu_items(false)),
              (std::vector<std::string>{"copy", "extend", "formats", "values", "-", "ui:series"}));
    // The true variant holds four more entries than the six listed above.
    EXPECT_EQ(fill_menu_items(true).size(), 10u);
    EXPECT_EQ(ids(object_menu_items("image")), (std::vector<std::string>{"object.delete"}));
    EXPECT_EQ(ids(object_menu_items("chart")),
              (std::vector<std::string>{"object.delete", "-", "ui:selectData", "ui:formatChart"}));
}

}  // namespace
}  // namespace calvix::ui::grid
