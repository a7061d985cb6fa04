// Tests of Value, ErrorKind and Array: construction, sharing and structural equality.
#include "core/value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace calvix {
namespace {

// Pins down how values share storage, when two of them are equal, and how arrays keep their shape.
// Sharing is watched through use_count and same_storage, which expose the reference count that
// copies, moves and threads change. Arrays are first tested as plain row-major blocks, then with a
// rest: a value standing for elements past the stored block, set by with_rest or with_column_rests
// and read back through element, whole and transpose. Equality covers kind, shape, contents and
// rest.
Value num(double x) {
    return Value::number(x);
}
Value txt(std::string_view s) {
    return Value::text_from_str(s);
}

TEST(ErrorKindTest, LiteralsInOrder) {
    // The enumerators' numeric order is part of what is tested, so a new kind needs its literal at
    // the matching place; the loop runs to kErrorKindCount, not to the end of this list.
    const char* expected[] = {"#NULL!", "#DIV/0!",       "#VALUE!", "#REF!",  "#NAME?", "#NUM!",
                              "#N/A",   "#GETTING_DATA", "#SPILL!", "#CALC!", "#CIRC!"};
    for (int i = 0; i < kErrorKindCount; ++i) {
        EXPECT_EQ(error_literal(static_cast<ErrorKind>(i)), expected[i]) << i;
    }
}

TEST(ValueTest, CopyingSharesTextStorage) {
    Value a = txt("hello");
    EXPECT_EQ(a.use_count(), 1u);
    {
        Value b = a;
        EXPECT_TRUE(a.same_storage(b));
        EXPECT_EQ(a.use_count(), 2u);
        // A move hands the reference over without counting: `b` becomes Empty and the two holders
        // are now `a` and `c`.
        Value c = std::move(b);
        EXPECT_TRUE(b.is_empty());
        EXPECT_EQ(a.use_count(), 2u);
    }
    // The inner scope has ended, so the reference held by `c` is gone.
    EXPECT_EQ(a.use_count(), 1u);
    EXPECT_EQ(a.as_text(), "hello");
}

TEST(ValueTest, EmptyTextIsNotEmpty) {
    Value e = txt("");
    EXPECT_TRUE(e.is_text());
    EXPECT_EQ(e.as_text().size(), 0u);
    // A text of no characters and a value of no kind stay distinct.
    EXPECT_FALSE(e.eq(Value()));
}

TEST(ValueTest, TextFromStringConsumes) {
    std::string s = "owned text that is long enough to be on the heap";
    Value v = Value::text_from_string(std::move(s));
    EXPECT_EQ(v.as_text(), "owned text that is long enough to be on the heap");
}

TEST(ValueTest, CountIsAtomicAcrossThreads) {
    Value shared = txt("shared");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Capturing by value gives each thread a reference of its own, and the 4 x 10000 copies
        // then raise and lower one count concurrently.
        threads.emplace_back([shared] {
            for (int i = 0; i < 10000; ++i) {
                Value copy = shared;
                (void)copy;
            }
        });
    }
    // The count is read only after every thread has ended; a single lost update would leave it
    // different from 1.
    for (auto& th : threads) th.join();
    EXPECT_EQ(shared.use_count(), 1u);
}

TEST(ArrayTest, FromVecChecksShape) {
    EXPECT_FALSE(Array::from_vec(0, 0, {}).has_value());
    // Zero rows are refused even though 0 x 3 elements matches the empty list.
    EXPECT_FALSE(Array::from_vec(0, 3, {}).has_value());
    std::vector<Value> five{num(1), num(2), num(3), num(4), num(5)};
    EXPECT_FALSE(Array::from_vec(2, 3, five).has_value());
    // Rows times columns overflows size_t here, and the shape must still be refused.
    EXPECT_FALSE(Array::from_vec(std::numeric_limits<std::size_t>::max(), 2, five).has_value());
    auto six = five;
    six.push_back(num(6));
    auto a = Array::from_vec(2, 3, six);
    ASSERT_TRUE(a.has_value());
    // Elements lie row by row: row 1, column 0 of three columns is index 1 * 3 + 0 = 3, the fourth
    // value.
    EXPECT_EQ(a->at(1, 0).as_number(), 4);
    // Reading past the last row gives Empty instead of failing.
    EXPECT_TRUE(a->at(2, 0).is_empty());
}

TEST(ArrayTest, EmptyRowAndColumnHoldCalc) {
    // An array always has an element to show, so an empty list becomes 1 x 1 holding an error.
    for (const Array& a : {Array::row_of({}), Array::column_of({})}) {
        EXPECT_EQ(a.rows, 1u);
        EXPECT_EQ(a.cols, 1u);
        ASSERT_EQ(a.data.size(), 1u);
        EXPECT_TRUE(a.data[0].eq(Value::error(ErrorKind::Calc)));
    }
    Array r = Array::row_of({num(1), num(2)});
    EXPECT_EQ(r.rows, 1u);
    EXPECT_EQ(r.cols, 2u);
    Array c = Array::column_of({num(1), num(2)});
    EXPECT_EQ(c.rows, 2u);
    EXPECT_EQ(c.cols, 1u);
}

TEST(ArrayTest, Transpose) {
    auto a = *Array::from_vec(2, 3, {num(0), num(1), num(2), num(10), num(11), num(12)});
    Array t = a.transpose();
    EXPECT_EQ(t.rows, 3u);
    EXPECT_EQ(t.cols, 2u);
    // Row 2, column 1 comes from row 1, column 2 of the source, index 1 * 3 + 2 = 5, which holds
    // 12.
    EXPECT_EQ(t.at(2, 1).as_number(), 12);
    EXPECT_EQ(t.at(0, 1).as_number(), 10);
    // A short array still transposes; missing positions are Empty.
    Array broken;
    // The fields are set by hand because from_vec would refuse one element for a 2 x 2 shape.
    broken.rows = 2;
    broken.cols = 2;
    broken.data = {num(1)};
    Array bt = broken.transpose();
    ASSERT_EQ(bt.data.size(), 4u);
    // This place takes the source's row 1, column 0, which lies past its single element.
    EXPECT_TRUE(bt.data[1].is_empty());
}

TEST(ValueTest, ToScalar) {
    // Claims one element but stores none, so to_scalar has to check the data and not the shape.
    Array none;
    none.rows = 1;
    none.cols = 1;
    EXPECT_TRUE(Value::from_array(none).to_scalar().is_empty());
    auto a = *Array::from_vec(2, 2, {num(7), num(8), num(9), num(10)});
    EXPECT_EQ(Value::from_array(a).to_scalar().as_number(), 7);
    Value xy = txt("xy");
    EXPECT_TRUE(xy.to_scalar().same_storage(xy));
    Value nested = Value::from_array(Array::single(Value::from_array(Array::single(num(1)))));
    // Only one level is taken off: the first element is itself an array and is returned as such.
    EXPECT_TRUE(nested.to_scalar().is_array());
}

TEST(ValueTest, StructuralEquality) {
    const double nan = std::nan("");
    // Equality never converts: true differs from 1, and texts differ by case. Numbers compare as
    // doubles do, so 0 equals -0 and NaN differs from itself. A row and a column with the same
    // elements differ by shape.
    struct Case {
        Value a, b;
        bool equal;
    } cases[] = {
        {num(0), num(-0.0), true},
        {num(nan), num(nan), false},
        {txt("abc"), txt("ABC"), false},
        {txt("abc"), txt("abc"), true},
        {txt(""), Value(), false},
        {Value(), Value(), true},
        {Value::error(ErrorKind::NA), Value::error(ErrorKind::NA), true},
        {Value::error(ErrorKind::NA), Value::error(ErrorKind::Value), false},
        {Value::boolean(true), num(1), false},
        {Value::from_array(Array::row_of({num(1), num(2)})),
         Value::from_array(Array::column_of({num(1), num(2)})), false},
        {Value::from_array(Array::row_of({num(1), txt("x")})),
         Value::from_array(Array::row_of({num(1), txt("x")})), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.eq(c.b), c.equal);
        // Asked both ways round, since equality must be symmetric.
        EXPECT_EQ(c.b.eq(c.a), c.equal);
    }
}

// A 2 x 1 block standing for a 4 x 2 whole whose other elements are 0.
Value column_with_rest() {
    // The counts are rows and columns added to the block, not the final size: 2 + 2 rows and 1 + 1
    // columns.
    return with_rest(Value::from_array(Array::column_of({num(1), num(2)})), 2, 1, num(0));
}

TEST(ArrayTest, RestStandsForTheElementsPastTheStoredBlock) {
    const Value v = column_with_rest();
    const Array& a = v.as_array();
    EXPECT_EQ(a.rows, 2u);
    EXPECT_EQ(a.full_rows(), 4u);
    EXPECT_EQ(a.full_cols(), 2u);
    // The whole has 4 x 2 = 8 elements, of which 2 are stored.
    EXPECT_EQ(a.rest_cells(), 6u);
    EXPECT_EQ(a.element(1, 0).as_number(), 2);
    EXPECT_EQ(a.element(1, 1).as_number(), 0);
    EXPECT_EQ(a.element(3, 0).as_number(), 0);
    // The rest ends with the whole: row 4 is outside it and reads as Empty, not 0.
    EXPECT_TRUE(a.element(4, 0).is_empty());

    // The argument is the most elements the caller accepts; 8 is exactly enough, and the limit
    // guards against filling in a huge rest.
    const std::optional<Array> whole = a.whole(8);
    ASSERT_TRUE(whole.has_value());
    EXPECT_FALSE(whole->has_rest());
    // Row by row, the stored 1 and 2 are now two apart, each followed by the 0 of the added
    // column.
    const double expected[] = {1, 0, 2, 0, 0, 0, 0, 0};
    ASSERT_EQ(whole->data.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(whole->data[i].as_number(), expected[i]) << i;
    EXPECT_FALSE(a.whole(7).has_value());  // more elements than allowed

    const Array t = a.transpose();
    EXPECT_EQ(t.full_rows(), 2u);
    EXPECT_EQ(t.full_cols(), 4u);
    // Transposing swaps the rest's extent as well: this is row 3, column 1 of the source.
    EXPECT_EQ(t.element(1, 3).as_number(), 0);
}

TEST(ArrayTest, RestTakesPartInEquality) {
    const Value plain = Value::from_array(Array::column_of({num(1), num(2)}));
    EXPECT_TRUE(column_with_rest().eq(column_with_rest()));
    // The stored blocks match in all three checks below; what differs is having a rest at all,
    // then its value, then its number of rows.
    EXPECT_FALSE(column_with_rest().eq(plain));
    EXPECT_FALSE(column_with_rest().eq(with_rest(plain, 2, 1, num(1))));
    EXPECT_FALSE(column_with_rest().eq(with_rest(plain, 3, 1, num(0))));
}

// A shared block is copied before the rest is set: the other owner's array
// keeps its shape.
TEST(ArrayTest, WithRestLeavesASharedBlockAlone) {
    // Holding `plain` keeps the block's count above one, which forces with_rest to copy.
    const Value plain = Value::from_array(Array::column_of({num(1), num(2)}));
    const Value more = with_rest(plain, 5, 0, Value());
    EXPECT_FALSE(plain.as_array().has_rest());
    EXPECT_EQ(more.as_array().full_rows(), 7u);
    // A value that is no array becomes the stored 1 x 1 block itself.
    EXPECT_EQ(with_rest(num(3), 1, 1, Value()).as_array().element(0, 0).as_number(), 3);
}

// A 1 x 2 block {1, 2} standing for 4 rows whose column 0 holds `left` and
// column 1 `right` below it.
Value columns_with_rests(Value left, Value right) {
    // One rest is given for each column, and 3 is the number of rows added below the stored one.
    return with_column_rests(Value::from_array(Array::row_of({num(1), num(2)})), 3,
                             {std::move(left), std::move(right)});
}

// Rests that differ by column stand below the stored rows each in its own
// column; rests that are one value make a uniform rest.
TEST(ArrayTest, RestsByColumnStandInTheirColumns) {
    const Value v = columns_with_rests(Value(), num(0));
    const Array& a = v.as_array();
    EXPECT_FALSE(a.uniform_rest());
    // Setting rests stores no further elements: the 6 others exist only as the two rest values.
    EXPECT_EQ(a.data.size(), 2u);
    EXPECT_EQ(a.full_rows(), 4u);
    EXPECT_EQ(a.full_cols(), 2u);
    EXPECT_EQ(a.rest_cells(), 6u);
    EXPECT_EQ(a.element(0, 1).as_number(), 2);
    EXPECT_TRUE(a.element(3, 0).is_empty());
    EXPECT_EQ(a.element(3, 1).as_number(), 0);
    EXPECT_TRUE(a.element(4, 1).is_empty());  // beyond the whole
    std::uint64_t counted = 0;
    std::vector<std::string> order;
    // The callback gets each rest with the number of elements it stands for, going through the
    // columns from left to right; here the numbers must add up to 2 columns x 3 rows = 6.
    a.for_each_rest([&](const Value& rest, std::uint64_t n) {
        counted += n;
        order.push_back(rest.is_empty() ? "blank" : "0");
    });
    EXPECT_EQ(counted, 6u);
    EXPECT_EQ(order, (std::vector<std::string>{"blank", "0"}));

    const std::optional<Array> whole = a.whole(8);
    ASSERT_TRUE(whole.has_value());
    ASSERT_EQ(whole->data.size(), 8u);
    // Filling in the whole must agree with element at every position, stored or not; same_bits is
    // used because the left column's rest is Empty and has no number to compare.
    for (std::size_t r = 0; r < 4; ++r)
        for (std::size_t c = 0; c < 2; ++c)
            EXPECT_TRUE(same_bits(whole->data[r * 2 + c], a.element(r, c))) << r << "," << c;

    EXPECT_TRUE(columns_with_rests(num(0), num(0)).as_array().uniform_rest());
    EXPECT_EQ(columns_with_rests(num(0), num(0)).as_array().rest().as_number(), 0);
    // A uniform rest set over it replaces the rests by column.
    const Value uniform = with_rest(columns_with_rests(Value(), num(0)), 1, 0, num(5));
    EXPECT_TRUE(uniform.as_array().uniform_rest());
    // Row 1 is the first below the stored row; its column 0 was Empty before the uniform rest took
    // over.
    EXPECT_EQ(uniform.as_array().element(1, 0).as_number(), 5);
}

TEST(ArrayTest, RestsByColumnTakePartInEquality) {
    const Value v = columns_with_rests(Value(), num(0));
    EXPECT_TRUE(v.eq(columns_with_rests(Value(), num(0))));
    // The same two rests in swapped columns make a different array.
    EXPECT_FALSE(v.eq(columns_with_rests(num(0), Value())));
    EXPECT_FALSE(v.eq(columns_with_rests(num(0), num(0))));
    // A uniform rest against rests by column, asked from the other side than the line above.
    EXPECT_FALSE(columns_with_rests(num(0), num(0)).eq(v));
    // Rests by column take heap storage beyond what a uniform rest needs, and heap_bytes must
    // count it.
    EXPECT_GT(v.heap_bytes(), columns_with_rests(num(0), num(0)).heap_bytes());
}

}  // namespace
}  // namespace calvix
