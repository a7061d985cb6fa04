// model/tests/auto_filter_test.cpp — the names of the filter criterion kinds
// and finding the condition of a sheet column through its offset.
#include "model/objects/auto_filter.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/tests/enum_names_check.h"

namespace calvix::model {
namespace {

using FC = FilterCriterion;

TEST(AutoFilterTest, CriterionKindNamesAndAlternatives) {
    testing::expect_enum_names<FC::Kind>(
        {"Values", "Custom", "Top10", "AboveAverage", "FillColor", "FontColor", "Icon"});
    const FC criteria[] = {
        FC{FC::Values{{"East"}, true}},
        FC{FC::Custom{{">=", "100"}, std::nullopt, true}},
        FC{FC::Top10{false, true, 10}},
        FC{FC::AboveAverage{false}},
        FC{FC::FillColor{Color::rgb(0xFF0000)}},
        FC{FC::FontColor{Color::theme(4)}},
        FC{FC::Icon{"3Arrows", 2}},
    };
    for (std::size_t i = 0; i < std::size(criteria); ++i) {
        EXPECT_EQ(enum_index(criteria[i].kind()), i);
    }
}

TEST(AutoFilterTest, OffsetZeroIsTheFirstColumnOfTheRange) {
    const FC east{FC::Values{{"East"}, false}};
    const FC top{FC::Top10{false, false, 3}};
    AutoFilter filter;
    filter.range = RangeRef{{4, 3}, {40, 6}};  // D5:G41
    filter.criteria = {{0, east}, {2, top}};
    EXPECT_EQ(filter.criterion_for_column(3), &filter.criteria[0].second);  // D
    EXPECT_EQ(filter.criterion_for_column(4), nullptr);                     // E: no entry
    EXPECT_EQ(filter.criterion_for_column(5), &filter.criteria[1].second);  // F
    EXPECT_EQ(filter.criterion_for_column(0), nullptr);                     // left of the range
    EXPECT_EQ(filter.criterion_for_column(2), nullptr);

    // The same list on a range starting at column A.
    filter.range = RangeRef{{0, 0}, {40, 3}};
    EXPECT_EQ(filter.criterion_for_column(0), &filter.criteria[0].second);
    EXPECT_EQ(filter.criterion_for_column(2), &filter.criteria[1].second);
    EXPECT_EQ(filter.criterion_for_column(3), nullptr);
}

TEST(AutoFilterTest, EntriesOutsideTheRangeOrRepeatedDoNotLeak) {
    AutoFilter filter;
    filter.range = RangeRef{{0, 1}, {10, 2}};  // B1:C11, offsets 0 and 1
    filter.criteria = {{5, FC{FC::AboveAverage{true}}},
                       {1, FC{FC::AboveAverage{true}}},
                       {1, FC{FC::AboveAverage{false}}}};
    EXPECT_EQ(filter.criterion_for_column(6), nullptr);  // offset 5 lies past the range
    EXPECT_EQ(filter.criterion_for_column(2), &filter.criteria[1].second);  // the first entry
    // The shared lookup used for a table's own filter has no right edge.
    EXPECT_EQ(criterion_at(filter.criteria, 1, 6), &filter.criteria[0].second);
    EXPECT_EQ(criterion_at(filter.criteria, 1, 0), nullptr);
    EXPECT_EQ(criterion_at({}, 0, 0), nullptr);
}

}  // namespace
}  // namespace calvix::model
