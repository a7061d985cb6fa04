// The input a relative recording declares: one cell, or a range whose header
// row and column types are read from the cells.
#include "engine/macros/recorder/recorded_input.h"

#include <gtest/gtest.h>

#include "model/cells/cell.h"
#include "model/sheet.h"
#include "model/styles/style.h"
#include "model/workbook.h"

namespace calvix::engine {
namespace {

using model::ColType;

struct RecordedInput : ::testing::Test {
    model::Workbook book;
    std::uint32_t date_style = 0;

    void SetUp() override {
        model::Style style;
        style.num_fmt = model::SharedText("yyyy-mm-dd");
        date_style = book.styles.write().intern(style);
        // A1:C10: headers, texts in A, dates in B, numbers in C.
        text(0, 0, "Name");
        text(0, 1, "Date");
        text(0, 2, "Amount");
        for (std::uint32_t row = 1; row < 10; ++row) {
            text(row, 0, "n");
            date(row, 1, 45000 + row);
            number(row, 2, row);
        }
    }
    model::Sheet& sheet() { return book.sheet_mut(0); }
    void text(std::uint32_t r, std::uint32_t c, std::string_view t) {
        (void)sheet().set_value(r, c, Value::text_from_str(t));
    }
    void number(std::uint32_t r, std::uint32_t c, double x) {
        (void)sheet().set_value(r, c, Value::number(x));
    }
    void date(std::uint32_t r, std::uint32_t c, double x) {
        model::Cell cell;
        cell.value = Value::number(x);
        cell.style = date_style;
        (void)sheet().set_cell(r, c, cell);
    }
    model::NamedInput infer(std::string_view a1) {
        return infer_recorded_input(book, 0, *parse_range_ref(a1));
    }
};

TEST_F(RecordedInput, HeaderAndTypes) {
    const model::NamedInput input = infer("A1:C10");
    EXPECT_EQ(input.name, "Input");
    EXPECT_EQ(input.kind, model::InputKind::Range);
    EXPECT_TRUE(input.header);
    EXPECT_EQ(input.colTypes,
              (std::vector<ColType>{ColType::Text, ColType::Date, ColType::Number}));
    EXPECT_EQ(input.rows, (model::CountBounds{1, 0}));
    EXPECT_EQ(input.cols, (model::CountBounds{3, 3}));
}

TEST_F(RecordedInput, NoHeaderWhenTheFirstRowIsNotAllText) {
    number(0, 2, 5);  // C1 now a number: C stays number, A and B mix kinds
    const model::NamedInput input = infer("A1:C10");
    EXPECT_FALSE(input.header);
    EXPECT_EQ(input.colTypes, (std::vector<ColType>{ColType::Text, ColType::Any, ColType::Number}));
    // A gap in a column of numbers keeps it number; a date among numbers is any.
    (void)sheet().remove_cell(4, 2);
    date(6, 2, 1);
    EXPECT_TRUE(infer("C2:C10").colTypes.empty());
    EXPECT_EQ(infer("C2:C6").colTypes, (std::vector<ColType>{ColType::Number}));
}

TEST_F(RecordedInput, AllTextEmptyLargeAndSingle) {
    EXPECT_EQ(infer("A1:A10").colTypes, (std::vector<ColType>{ColType::Text}));
    EXPECT_FALSE(infer("A1:A10").header);
    const model::NamedInput empty = infer("E1:F5");
    EXPECT_FALSE(empty.header);
    EXPECT_TRUE(empty.colTypes.empty());
    const model::NamedInput large = infer("A1:OJ251");  // 400 columns by 251 rows
    EXPECT_FALSE(large.header);
    EXPECT_TRUE(large.colTypes.empty());
    EXPECT_EQ(large.cols, (model::CountBounds{400, 400}));
    const model::NamedInput single = infer("B3");
    EXPECT_EQ(single.kind, model::InputKind::Cell);
    EXPECT_EQ(single.rows, (model::CountBounds{1, 1}));
    EXPECT_EQ(single.cols, (model::CountBounds{1, 1}));
    EXPECT_TRUE(single.colTypes.empty());
}

}  // namespace
}  // namespace calvix::engine
