// Small lists and JSON forms.
#include "engine/helpers/small_lists.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/expected.h"
#include "model/workbook.h"

namespace calvix::engine {
namespace {

using nlohmann::json;

TEST(SmallLists, IdentityMatrixRows) {
    using M = std::vector<std::vector<double>>;
    EXPECT_EQ(identity_matrix(3, 0, 3), (M{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}));
    // The last two arguments are a half-open range of rows: from 1 up to but not including 2 gives
    // the middle row alone, still at the full width of 3.
    EXPECT_EQ(identity_matrix(3, 1, 2), (M{{0, 1, 0}}));
    EXPECT_EQ(identity_matrix(3, 2, 2), M{});
    // A start past the end gives no rows, as an empty range does.
    EXPECT_EQ(identity_matrix(3, 3, 1), M{});
}

TEST(SmallLists, PivotTotalsAndMacroInputs) {
    // The number beside each label is the position of the name in the input list.
    EXPECT_EQ(pivot_total_items({"Sum of Sales", "Count"}),
              (std::vector<PivotTotalItem>{{"Total Sum of Sales", 0}, {"Total Count", 1}}));
    model::Workbook wb;
    ASSERT_TRUE(wb.add_sheet("My Data"));
    const std::vector<ResolvedInput> inputs = {{"Here", 0, RangeRef{{1, 1}, {3, 2}}},
                                               {"There", 1, RangeRef{{0, 0}, {0, 0}}}};
    // The input on sheet 0 is written as a bare range, the one on sheet 1 with its sheet name,
    // quoted because of the space. A one-cell range is written as A1, not A1:A1.
    EXPECT_EQ(macro_inputs_json(inputs, wb), json({{"Here", "B2:C4"}, {"There", "'My Data'!A1"}}));
}

// A writer that records its calls as text.
struct TextWriter {
    std::string out;
    void begin_object() { out += '{'; }
    void end_object() { out += '}'; }
    // Writes no separator: the comma in the expected text comes from the value callback.
    void key(std::string_view k) { out += std::string(k) + ':'; }
};

TEST(SmallLists, CellKeyedMapInCellOrderStopsAtFirstError) {
    // Listed out of order on purpose. Cells sort by row, then column, so B1 {0, 1} comes before A2
    // {1, 0}, and column 26 is written as AA.
    std::map<CellRef, int> map = {{{9, 26}, 3}, {{0, 1}, 2}, {{1, 0}, 1}};
    TextWriter w;
    const auto ok = write_cell_keyed_map(w, map, [](TextWriter& t, const int& v) {
        t.out += std::to_string(v) + ',';
        return calvix::Expected<void, std::string>();
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(w.out, "{B1:2,A2:1,AA10:3,}");
    TextWriter failing;
    // The value 1 belongs to A2, the second entry written, so the failure comes after one success;
    // the callback's error must come back unchanged.
    const auto bad = write_cell_keyed_map(failing, map, [](TextWriter&, const int& v) {
        return v == 1 ? calvix::Expected<void, std::string>(std::unexpected("bad"))
                      : calvix::Expected<void, std::string>();
    });
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error(), "bad");
}

}  // namespace
}  // namespace calvix::engine
