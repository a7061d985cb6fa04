// Previews of large values: the shape kept within an element count, the cut
// by the bytes of texts, and texts held to a cell's length.
#include "engine/helpers/value_preview.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "core/cell_text_limit.h"

namespace calvix::engine {
namespace {

Value numbers(std::size_t rows, std::size_t cols) {
    std::vector<Value> data;
    for (std::size_t i = 0; i < rows * cols; ++i) data.push_back(Value::number(double(i)));
    return Value::from_array(Array{rows, cols, std::move(data)});
}

TEST(ValuePreview, ShapeKeepsWholeRowsElseTheFirstRowsStart) {
    const struct {
        std::size_t rows, cols, elements, want_rows, want_cols;
    } cases[] = {
        {3, 2, 10, 3, 2},      {1'000'000, 16, 100, 6, 16},
        {2, 500, 100, 1, 100}, {16, 16, 16, 1, 16},
        {5, 5, 0, 1, 1},       {1, 1, 1, 1, 1},
    };
    for (const auto& c : cases) {
        const PreviewShape got = preview_shape(c.rows, c.cols, c.elements);
        EXPECT_EQ(got.rows, c.want_rows) << c.rows << "x" << c.cols << " in " << c.elements;
        EXPECT_EQ(got.cols, c.want_cols) << c.rows << "x" << c.cols << " in " << c.elements;
    }
}

TEST(ValuePreview, ArraysAreCutToTheirCornerAndSmallOnesShared) {
    const Value small = numbers(3, 2);
    const ValuePreview whole = value_preview(small, {10, 100});
    EXPECT_FALSE(whole.cut());
    EXPECT_EQ(&whole.shown.as_array(), &small.as_array()) << "shared, not copied";

    const Value large = numbers(1000, 4);
    const ValuePreview part = value_preview(large, {10, 100});
    EXPECT_TRUE(part.cut());
    ASSERT_EQ(part.shown.as_array().rows, 2u);
    ASSERT_EQ(part.shown.as_array().cols, 4u);
    EXPECT_EQ(part.shown.as_array().at(1, 3).as_number(), 7);
    EXPECT_EQ(part.extent.get(), nlohmann::json::parse(R"({"columns":4,"rows":1000})"));
}

TEST(ValuePreview, TextsCountTowardTheBoundAndAreHeldToACellsLength) {
    // Rows of texts of 40 bytes: two rows fit 100 bytes; a first row of
    // texts longer than the bound keeps its first element.
    std::vector<Value> texts(6, Value::text_from_str(std::string(20, 'x')));
    const Value rows = Value::from_array(Array{3, 2, texts});
    const ValuePreview two = value_preview(rows, {100, 100});
    EXPECT_TRUE(two.cut());
    EXPECT_EQ(two.shown.as_array().rows, 2u);
    const ValuePreview one = value_preview(rows, {100, 10});
    EXPECT_EQ(one.shown.as_array().rows, 1u);
    EXPECT_EQ(one.shown.as_array().cols, 1u);

    // "é" twice a character: cut between characters, never inside one.
    std::string long_text;
    for (std::size_t i = 0; i < kMaxCellTextChars + 5; ++i) long_text += "\xC3\xA9";
    const Value text = Value::text_from_str(long_text);
    const ValuePreview cut = value_preview(text, {100, 100});
    EXPECT_TRUE(cut.cut());
    EXPECT_EQ(cut.shown.as_text().size(), 2 * kMaxCellTextChars);
    EXPECT_EQ(cut.extent.get()["characters"], kMaxCellTextChars + 5);
    const Value in_array = Value::from_array(Array{1, 1, {text}});
    const ValuePreview element = value_preview(in_array, {100, 1'000'000});
    EXPECT_TRUE(element.cut()) << "an element's long text is cut too";
    EXPECT_EQ(element.shown.as_array().at(0, 0).as_text().size(), 2 * kMaxCellTextChars);
    EXPECT_FALSE(value_preview(Value::number(3), {1, 1}).cut());
}

}  // namespace
}  // namespace calvix::engine
