#include "ui/editor/reference_pick.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace calvix::ui {
namespace {

using nlohmann::json;

std::optional<ReferencePick> picking(std::string field, std::string sheet = "Sheet1") {
    ReferencePick pick;
    pick.field = std::move(field);
    pick.caret = 1000;
    pick.sheet_name = std::move(sheet);
    return pick;
}

TEST(ReferencePick, AbsoluteRangeText) {
    EXPECT_EQ(absolute_range_text({{0, 0}, {0, 0}}), "$A$1");
    EXPECT_EQ(absolute_range_text({{0, 0}, {3, 2}}), "$A$1:$C$4");
}

TEST(ReferencePick, PressAndDragWriteAbsoluteRanges) {
    auto pick = picking("source");
    json fields = {{"source", ""}, {"other", 1}};
    pick_reference(pick, fields, 0, 0, "Sheet1", false);
    EXPECT_EQ(fields["source"], "=$A$1");
    pick_reference(pick, fields, 3, 2, "sheet1", true);
    EXPECT_EQ(fields["source"], "=$A$1:$C$4");
    EXPECT_TRUE(pick->changed);
    // A new press replaces the range and sets a new corner.
    pick_reference(pick, fields, 1, 1, "Sheet1", false);
    EXPECT_EQ(fields["source"], "=$B$2");
    EXPECT_EQ(fields["other"], 1);
}

TEST(ReferencePick, OtherSheetsGetAQuotedSheetPart) {
    auto pick = picking("source");
    json fields = {{"source", "=$A$1"}};
    pick->caret = 5;
    pick->span = std::pair<std::size_t, std::size_t>{1, 5};
    pick_reference(pick, fields, 2, 2, "My Data", false);
    EXPECT_EQ(fields["source"], "='My Data'!$C$3");
}

TEST(ReferencePick, FieldThatTakesNoReferenceIsLeftAlone) {
    auto pick = picking("source");
    json fields = {{"source", "A1"}};
    pick_reference(pick, fields, 2, 2, "Sheet1", false);
    EXPECT_EQ(fields["source"], "A1");
    EXPECT_FALSE(pick->changed);
    std::optional<ReferencePick> none;
    pick_reference(none, fields, 2, 2, "Sheet1", false);
    EXPECT_EQ(fields["source"], "A1");
}

}  // namespace
}  // namespace calvix::ui
