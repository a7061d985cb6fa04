// The cell menu's Show Details entry: offered on the data cells of a pivot
// report only, never while the pivot turns it off, and asked afresh after
// every edit through the App's cache.
#include <gtest/gtest.h>

#include "ui/grid/menus/grid_menus.h"
#include "ui/grid/tests/grid_fixture.h"

namespace calvix::ui::grid::test {
namespace {

struct DetailsFixture : GridFixture {
    DetailsFixture() {
        const char* rows[][2] = {
            {"Region", "Sales"}, {"East", "10"}, {"West", "20"}, {"East", "5"}};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 2; ++c)
                run("cell.set",
                    Json{{"cell", std::string(1, char('A' + c)) + std::to_string(r + 1)},
                         {"input", rows[r][c]}});
        // Sheet2 gets the report at A3:B6: East B4, West B5, the grand total B6.
        run("insert.pivotTable",
            Json{{"source", "A1:B4"}, {"rows", "Region"}, {"values", "Sales"}});
    }
    bool offered_at(const char* cell) {
        run("selection.set", Json{{"range", cell}});
        return offers_show_details(grid());
    }
};

TEST(ShowDetailsMenu, ValueCellsOfferItAndLabelsDoNot) {
    DetailsFixture f;
    EXPECT_TRUE(f.offered_at("B4"));
    EXPECT_TRUE(f.offered_at("B6"));
    EXPECT_FALSE(f.offered_at("A4"));
    EXPECT_FALSE(f.offered_at("A3"));
    EXPECT_FALSE(f.offered_at("H20"));
}

TEST(ShowDetailsMenu, APivotWithShowDetailsOffNeverOffersIt) {
    DetailsFixture f;
    f.run("pivot.options", Json{{"enableShowDetails", false}});
    EXPECT_FALSE(f.offered_at("B4"));
    EXPECT_FALSE(f.offered_at("B6"));
}

TEST(ShowDetailsMenu, AnEditRecomputesTheCache) {
    DetailsFixture f;
    EXPECT_FALSE(f.offered_at("A4"));
    ASSERT_TRUE(f.app.panes.pivot_details_cache);
    const std::uint64_t before = f.app.panes.pivot_details_cache->edit_count;
    EXPECT_TRUE(f.app.panes.pivot_details_cache->cells);
    // Typing over the report makes its data cells unknown: then every cell
    // of it offers the entry, and the command says the report is stale.
    f.run("cell.set", Json{{"cell", "B5"}, {"input", "99"}});
    EXPECT_TRUE(f.offered_at("A4"));
    EXPECT_NE(f.app.panes.pivot_details_cache->edit_count, before);
    EXPECT_FALSE(f.app.panes.pivot_details_cache->cells);
    f.run("pivot.refresh");
    EXPECT_FALSE(f.offered_at("A4"));
    EXPECT_TRUE(f.offered_at("B5"));
}

}  // namespace
}  // namespace calvix::ui::grid::test
