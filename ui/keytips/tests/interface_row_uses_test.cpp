// The keytips' uses of ids, and the interface rows against them: the
// keytips of ids no command holds are exactly those that run only when a
// command is present, or that open a ribbon control.
#include "ui/keytips/interface_row_uses.h"

#include <gtest/gtest.h>

#include <set>

#include "ui/command_rows/interface_rows.h"
#include "ui/keytips/keytip_table.h"

namespace calvix::ui::keytips {
namespace {

TEST(InterfaceRowUses, EveryKeytipButTabsAndGroupsIsAUse) {
    const std::vector<RowUse> uses = keytip_row_uses();
    std::size_t at = 0;
    for (const KeytipEntry& e : keytip_table()) {
        if (e.kind == 7 || e.kind == 8) continue;
        ASSERT_LT(at, uses.size());
        EXPECT_EQ(uses[at].id, e.target) << e.keys;
        EXPECT_EQ(uses[at].dialog, e.kind == 3 || e.kind == 4) << e.keys;
        ++at;
    }
    EXPECT_EQ(at, uses.size());
}

TEST(InterfaceRowUses, EveryDialogAKeyOpensIsAUse) {
    std::set<std::string_view> named;
    for (const RowUse& use : shortcut_row_uses()) {
        EXPECT_TRUE(use.dialog) << use.id;
        named.insert(use.id);
    }
    const std::set<std::string_view> expected = {
        "comment",   "deleteCells",  "errorChecking",  "find",       "formatCells",
        "goTo",      "insertCells",  "insertFunction", "insertLink", "nameManager",
        "pasteName", "pasteSpecial", "spelling",       "statistics",
    };
    EXPECT_EQ(named, expected);
}

TEST(InterfaceRowUses, KeytipsOfIdsNoCommandHoldsDoNothingOrOpenAControl) {
    std::set<std::string_view> later;
    for (const KeytipEntry& e : keytip_table()) {
        if (e.kind == 3 || e.kind == 4 || e.kind == 7 || e.kind == 8) continue;
        const InterfaceRow* row = find_interface_row(e.target);
        ASSERT_NE(row, nullptr) << e.keys;
        // A plain command keytip on such an id would report an unknown
        // command; one of kind 5 runs nothing until the registry has it.
        if (row->kind == RowKind::Later) {
            EXPECT_EQ(e.kind, 5u) << e.keys;
            later.insert(e.target);
        }
        if (row->kind == RowKind::Control) EXPECT_EQ(e.kind, 6u) << e.keys;
    }
    const std::set<std::string_view> expected = {
        "data.analyzeData",
        "data.autoOutline",
        "data.cancelRefresh",
        "data.clearOutline",
        "data.clearValidationCircles",
        "data.connectionProperties",
        "data.dataSourceSettings",
        "data.existingConnections",
        "data.fromAccess",
        "data.fromDatabase",
        "data.fromHtml",
        "data.fromOtherSources",
        "data.fromSqlServer",
        "data.fromTable",
        "data.fromText",
        "data.fromTextLegacy",
        "data.fromWeb",
        "data.powerQueryEditor",
        "data.recentSources",
        "data.refreshStatus",
        "formulas.removePrecedentArrows",
        "home.borderLineColor",
        "home.borderLineStyle",
        "home.eraseBorder",
        "home.fillAcrossWorksheets",
        "home.selectObjects",
        "insert.equation",
        "insert.object",
        "insert.screenshot",
        "insert.timeline",
        "insert.wordArt",
        "review.showChanges",
        "review.smartLookup",
        "review.translate",
        "ui.search",
        "view.focusCell",
        "view.navigation",
        "view.resetWindowPosition",
    };
    EXPECT_EQ(later, expected);
}

}  // namespace
}  // namespace calvix::ui::keytips
