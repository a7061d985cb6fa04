// Objects of one kind: list choice by exact word, writes through anchors.
#include "engine/command_families/extra/objects/drawn_objects.h"

#include <gtest/gtest.h>

#include "model/objects/chart.h"
#include "model/objects/picture.h"
#include "model/objects/shape.h"

namespace calvix::engine {
namespace {

// Pins down which of a sheet's lists objects_of_kind picks for a word, and that the anchors it
// hands out can be written through. This helper keeps just the ids, in list order, so a choice
// compares as a plain vector.
std::vector<std::uint32_t> ids(model::Sheet& s, std::string_view kind) {
    std::vector<std::uint32_t> out;
    for (const auto& [id, anchor] : objects_of_kind(s, kind)) out.push_back(id);
    return out;
}

TEST(DrawnObjects, KindWordChoosesTheList) {
    model::Sheet s("S");
    s.charts.write().emplace_back().id = 1;
    s.images.write().emplace_back().id = 2;
    s.shapes.write().emplace_back().id = 3;
    s.shapes.write().emplace_back().id = 4;
    using V = std::vector<std::uint32_t>;
    EXPECT_EQ(ids(s, "chart"), V{1});
    EXPECT_EQ(ids(s, "image"), V{2});
    // The match is by case, and a word that is neither "chart" nor "image" gives the shapes.
    EXPECT_EQ(ids(s, "Chart"), (V{3, 4}));
    EXPECT_EQ(ids(s, "shape"), (V{3, 4}));
    EXPECT_EQ(ids(s, ""), (V{3, 4}));
    model::Sheet bare("T");
    EXPECT_TRUE(ids(bare, "chart").empty());
}

TEST(DrawnObjects, AnchorsWriteIntoTheSheetNotItsSharedCopy) {
    model::Sheet s("S");
    s.shapes.write().emplace_back().id = 7;
    const model::Sheet before = s;  // shares the shape list
    auto list = objects_of_kind(s, "shape");
    ASSERT_EQ(list.size(), 1u);
    // The anchor is held by reference, so this changes `s` itself. The list must have been
    // separated from the one `before` shares, or the copy would move too.
    list[0].second.get().cell.col = 12;
    EXPECT_EQ(s.shapes->at(0).anchor.cell.col, 12u);
    EXPECT_NE(before.shapes->at(0).anchor.cell.col, 12u);
}

}  // namespace
}  // namespace calvix::engine
