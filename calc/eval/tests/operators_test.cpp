// calc/eval/tests/operators_test.cpp — operator rules on values: coercion, error
// order, arithmetic edge results, concatenation, comparison, broadcasting
// shapes, unary operators, TEXT and IF over arrays, single_value.
#include "calc/eval/operators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calc/base/limits.h"
#include "calc/eval/broadcast.h"

namespace calvix::calc {
namespace {

Value num(double x) {
    return Value::number(x);
}
Value txt(std::string_view s) {
    return Value::text_from_str(s);
}
Value boolean(bool b) {
    return Value::boolean(b);
}
Value err(ErrorKind e) {
    return Value::error(e);
}
// A default-constructed Value is the empty value. It is a kind of its own here: added to 1 it
// counts as 0, whereas empty text in the same place gives #VALUE!.
Value empty() {
    return Value();
}
// A rows × cols array of the values, row by row.
Value arr(std::size_t rows, std::size_t cols, std::vector<Value> values) {
    // The result of from_vec is dereferenced without a check, so a caller passes exactly rows ×
    // cols values, as arr(2, 3, ...) does with its six.
    return Value::from_array(*Array::from_vec(rows, cols, std::move(values)));
}
Value row(std::vector<Value> values) {
    return Value::from_array(Array::row_of(std::move(values)));
}
Value column(std::vector<Value> values) {
    return Value::from_array(Array::column_of(std::move(values)));
}

// These are built through err during static initialisation, before the test bodies that read them
// run. They are const because they are shared between tests.
const Value kNA = err(ErrorKind::NA);
const Value kValue = err(ErrorKind::Value);
const Value kDiv0 = err(ErrorKind::Div0);
const Value kNum = err(ErrorKind::Num);
const Value kRef = err(ErrorKind::Ref);

// A readable form of a value for failure messages: {1,2;3,4} for arrays,
// texts in quotes.
std::string show(const Value& v) {
    // Texts and empty values are caught before display_text, so a failure message tells the text
    // "1" from the number 1, and "" from no value.
    if (v.is_text()) return "\"" + std::string(v.as_text()) + "\"";
    if (v.is_empty()) return "<empty>";
    if (!v.is_array()) return v.display_text();
    const Array& a = v.as_array();
    std::string out = "{";
    for (std::size_t r = 0; r < a.rows; ++r) {
        if (r > 0) out += ";";
        for (std::size_t c = 0; c < a.cols; ++c) {
            if (c > 0) out += ",";
            // The recursion prints an array held as an element in its own braces, so a row holding
            // {4,5} and then 1 reads {{4,5},1}.
            out += show(a.at(r, c));
        }
    }
    return out + "}";
}

// Uses EXPECT, not ASSERT, so one failing table row is reported under its label and the rows after
// it still run. The check rests on Value::eq, under which not-a-number does not equal itself, so
// an expected value must not hold one.
void expect_same(const Value& got, const Value& want, const char* what) {
    EXPECT_TRUE(got.eq(want)) << what << ": got " << show(got) << ", want " << show(want);
}

// One table row: the operator applied to left and right in that order must give expected. The
// label is what a failure message shows, so it has to identify the row by itself.
struct BinaryCase {
    const char* what;
    BinaryOp op;
    Value left;
    Value right;
    Value expected;
};

// Single values go through broadcast_binary here as well as arrays, so each table also checks that
// the broadcasting entry gives plain results for plain operands. The date flag is false
// throughout. Operands are passed as const lvalues, so the table keeps its own hold on each array,
// and writing a result over an operand is left to the ownership tests.
void check_binary(const std::vector<BinaryCase>& cases) {
    for (const auto& c : cases)
        expect_same(broadcast_binary(c.op, c.left, c.right, false), c.expected, c.what);
}

TEST(Operators, ArithmeticCoercesTextBoolAndEmpty) {
    // The rows separate three things that look like nothing: an empty value counts as 0, FALSE
    // counts as 0, but empty text is a text that does not read as a number and gives #VALUE!.
    // Number texts may carry blanks, a percent sign, separators or a currency sign: "50%" + 0 is
    // 0.5 and "$12.50" - 0.5 is 12.
    check_binary({
        {"text 1 + text 2", BinaryOp::Add, txt("1"), txt("2"), num(3)},
        {"blanks round a number text", BinaryOp::Mul, txt("  3 "), num(2), num(6)},
        {"letters + 1", BinaryOp::Add, txt("abc"), num(1), kValue},
        {"TRUE + TRUE", BinaryOp::Add, boolean(true), boolean(true), num(2)},
        {"FALSE * 5", BinaryOp::Mul, boolean(false), num(5), num(0)},
        {"empty + 1", BinaryOp::Add, empty(), num(1), num(1)},
        {"percent text", BinaryOp::Add, txt("50%"), num(0), num(0.5)},
        {"thousands separators", BinaryOp::Add, txt("1,000"), num(1), num(1001)},
        {"currency", BinaryOp::Sub, txt("$12.50"), num(0.5), num(12)},
        {"empty text is not a number", BinaryOp::Add, txt(""), num(1), kValue},
    });
    // Arrays reaching the scalar form are read by their first element.
    EXPECT_TRUE(binary_op(BinaryOp::Add, num(1), row({num(5), num(6)}), false).eq(num(6)));
    // Reading the first element goes down through nesting: the left operand's first element is
    // itself the array {4}, which is read as 4, and 4 * 2 is 8. The 9 beside it plays no part.
    EXPECT_TRUE(binary_op(BinaryOp::Mul, row({row({num(4)}), num(9)}), num(2), false).eq(num(8)));
}

TEST(Operators, OperandErrorsComeFirstLeftBeforeRight) {
    // An error value on either side outranks a failed coercion on the other: "abc" + #DIV/0! gives
    // #DIV/0!, although the left text would fail with #VALUE! by itself. So both operands are
    // looked at for errors before either is turned into a number. Only between two error values
    // does left come before right. Comparisons, concatenation and the reference operators pass
    // errors on in the same way.
    check_binary({
        {"#N/A + #DIV/0!", BinaryOp::Add, kNA, kDiv0, kNA},
        {"letters + #DIV/0!", BinaryOp::Add, txt("abc"), kDiv0, kDiv0},
        {"letters + letters", BinaryOp::Add, txt("abc"), txt("xyz"), kValue},
        {"1 + letters", BinaryOp::Add, num(1), txt("xyz"), kValue},
        {"errors are not compared", BinaryOp::Eq, kNA, kNA, kNA},
        {"right error in a comparison", BinaryOp::Lt, num(1), kRef, kRef},
        {"concatenation", BinaryOp::Concat, txt("a"), kNum, kNum},
        {"a reference operator with an error", BinaryOp::Range, num(1), kRef, kRef},
    });
    // An array whose first element is an error fails like that error; the
    // left failure wins even when the right side also fails.
    EXPECT_TRUE(binary_op(BinaryOp::Add, row({kNum}), txt("abc"), false).eq(kNum));
    // Compare this with "abc" + #DIV/0! in the table. Here the right operand is an array, not an
    // error value, so its #NUM! would appear only when its first element is read, and by then the
    // left text has already failed with #VALUE!.
    EXPECT_TRUE(binary_op(BinaryOp::Add, txt("abc"), row({kNum}), false).eq(kValue));
}

TEST(Operators, ArithmeticEdgeResults) {
    // A result that is not finite becomes #NUM!: 1e308 / 1e-308 would be 1e616, beyond the range
    // of a double. Zero divisors are the separate case #DIV/0!, and 0^-1 belongs to them because
    // it means 1/0, while 0^0 is #NUM!. A negative base works with a whole exponent, (-2)^3 = -8,
    // but (-8)^(1/3) is #NUM! even though -2 is a real cube root.
    check_binary({
        {"1/0", BinaryOp::Div, num(1), num(0), kDiv0},
        {"0/0", BinaryOp::Div, num(0), num(0), kDiv0},
        {"1/empty", BinaryOp::Div, num(1), empty(), kDiv0},
        {"7/2", BinaryOp::Div, num(7), num(2), num(3.5)},
        {"0^0", BinaryOp::Pow, num(0), num(0), kNum},
        {"0^-1", BinaryOp::Pow, num(0), num(-1), kDiv0},
        {"0^2", BinaryOp::Pow, num(0), num(2), num(0)},
        {"2^10", BinaryOp::Pow, num(2), num(10), num(1024)},
        {"(-8)^(1/3)", BinaryOp::Pow, num(-8), num(1.0 / 3.0), kNum},
        {"(-2)^3", BinaryOp::Pow, num(-2), num(3), num(-8)},
        {"10^400", BinaryOp::Pow, num(10), num(400), kNum},
        {"overflowing product", BinaryOp::Mul, num(1e308), num(10), kNum},
        {"overflowing sum", BinaryOp::Add, num(1.7e308), num(1.7e308), kNum},
        {"overflowing quotient", BinaryOp::Div, num(1e308), num(1e-308), kNum},
        {"5-7", BinaryOp::Sub, num(5), num(7), num(-2)},
    });
    // Negative zero never comes out of an operator.
    for (const Value& v :
         {binary_op(BinaryOp::Mul, num(-0.0), num(1), false),
          binary_op(BinaryOp::Sub, num(-0.0), num(0), false),
          binary_op(BinaryOp::Div, num(-0.0), num(5), false),
          apply_unary(num(0), op_neg, false, false), apply_unary(empty(), op_neg, false, false)}) {
        // ASSERT stops the test here if an operator returned something other than a number, since
        // the next lines read the value as one.
        ASSERT_TRUE(v.is_number());
        EXPECT_EQ(v.as_number(), 0);
        // The equality above cannot tell the zeros apart, because -0.0 == 0 holds in floating
        // point; the sign bit is what decides. In plain double arithmetic each of the five
        // expressions gives -0.0, for example -0.0 * 1 or the negation of 0, so the operators have
        // to normalise the zero themselves.
        EXPECT_FALSE(std::signbit(v.as_number()));
    }
}

TEST(Operators, StepsAreUsableDirectly) {
    // numeric_operands does the coercion and then calls the step it is given, with the left
    // operand first: "4" and TRUE become 4 and 1, and op_sub gives 3.
    EXPECT_TRUE(numeric_operands(txt("4"), boolean(true), false, op_sub).eq(num(3)));
    EXPECT_TRUE(numeric_operands(txt("x"), txt("y"), false, op_add).eq(kValue));
    // The steps take plain doubles that are already coerced and return a Value, which is how a
    // step can answer with an error instead of an infinity.
    EXPECT_TRUE(op_div(1, 0).eq(kDiv0));
    EXPECT_TRUE(op_pow(0, -2).eq(kDiv0));
    EXPECT_TRUE(op_percent(50).eq(num(0.5)));
}

TEST(Operators, DateSystemDecidesHowDateTextReads) {
    // 2 January 1904 is day 1 of the 1904 system and day 1463 of the 1900 one.
    EXPECT_TRUE(binary_op(BinaryOp::Add, txt("1904-01-02"), num(0), true).eq(num(1)));
    // The flag alone moves the result by 1462 days, 1463 - 1, for the same text. Passing the wrong
    // flag therefore gives a plausible number and not an error.
    EXPECT_TRUE(binary_op(BinaryOp::Add, txt("1904-01-02"), num(0), false).eq(num(1463)));
    // apply_unary takes keep_text before the date flag, so false, true means: coerce the text, and
    // read it in the 1904 system. Day 1 negated is -1. Both are plain bools, so the compiler does
    // not notice if they are swapped.
    EXPECT_TRUE(apply_unary(txt("1904-01-02"), op_neg, false, true).eq(num(-1)));
}

TEST(Operators, Concatenation) {
    // Numbers are joined in General form, not with all their digits: 1/3 keeps fifteen of them,
    // and 1e15 already switches to the exponent form 1E+15. Logicals join as TRUE or FALSE, and an
    // empty value adds nothing, so two of them give empty text.
    check_binary({
        {"text & number", BinaryOp::Concat, txt("a"), num(1.5), txt("a1.5")},
        {"number & bool", BinaryOp::Concat, num(1.5), boolean(true), txt("1.5TRUE")},
        {"FALSE & empty", BinaryOp::Concat, boolean(false), empty(), txt("FALSE")},
        {"empty & empty", BinaryOp::Concat, empty(), empty(), txt("")},
        {"General form", BinaryOp::Concat, num(1.0 / 3.0), txt(""), txt("0.333333333333333")},
        {"large number", BinaryOp::Concat, num(1e15), txt(""), txt("1E+15")},
        {"UTF-8 kept", BinaryOp::Concat, txt("né"), txt("€"), txt("né€")},
    });
    // Three parts joined left to right with no separators.
    const Value ab = binary_op(BinaryOp::Concat, txt("x"), num(1.5), false);
    EXPECT_TRUE(binary_op(BinaryOp::Concat, ab, boolean(true), false).eq(txt("x1.5TRUE")));
    // Arrays reaching the scalar form give their first element's text.
    EXPECT_TRUE(
        binary_op(BinaryOp::Concat, row({txt("p"), txt("q")}), txt("!"), false).eq(txt("p!")));
}

TEST(Operators, ConcatenationByteLimit) {
    // The limit is pinned first because the sizes below are chosen around it: half is 65,534
    // bytes, and two halves fill the limit exactly.
    ASSERT_EQ(kMaxJoinBytes, 131068u);
    const std::string half(kMaxJoinBytes / 2, 'a');
    const Value at_limit = binary_op(BinaryOp::Concat, txt(half), txt(half), false);
    ASSERT_TRUE(at_limit.is_text());
    // The limit is inclusive: a result of exactly 131,068 bytes is still a text. The next two
    // checks reach 131,069 bytes, once by adding one byte to a full text and once with a longer
    // right half, and both give #VALUE!.
    EXPECT_EQ(at_limit.as_text().size(), kMaxJoinBytes);
    EXPECT_TRUE(binary_op(BinaryOp::Concat, at_limit, txt("b"), false).eq(kValue));
    EXPECT_TRUE(binary_op(BinaryOp::Concat, txt(half), txt(half + "b"), false).eq(kValue));
    // Bytes count, not characters: 43,690 three-byte characters are 131,070 bytes.
    std::string euros;
    // This needs the euro sign to be encoded as UTF-8 in the literal, where it takes three bytes.
    // In another encoding the size worked out above would not hold.
    for (int i = 0; i < 43690; ++i) euros += "€";
    // The right side adds nothing, so it is the size of the result that is checked, even when one
    // operand already exceeds the limit alone. A count of characters, 43,690, would have passed.
    EXPECT_TRUE(binary_op(BinaryOp::Concat, txt(euros), empty(), false).eq(kValue));
}

TEST(Operators, Comparison) {
    const Value t = boolean(true);
    const Value f = boolean(false);
    // Between kinds the order is numbers, then texts, then logicals, whatever their contents:
    // 1e300 is less than "" and "zzz" is less than FALSE. A number text is not coerced here, so
    // "1" is not equal to 1, unlike in arithmetic. An empty value takes on the kind of the other
    // side and equals "", 0 and FALSE alike. Letter case is ignored, and a text that is the start
    // of a longer one comes first.
    check_binary({
        {"a = A", BinaryOp::Eq, txt("a"), txt("A"), t},
        {"ABC = abc", BinaryOp::Eq, txt("ABC"), txt("abc"), t},
        {"text 1 = 1", BinaryOp::Eq, txt("1"), num(1), f},
        {"text 1 <> 1", BinaryOp::Ne, txt("1"), num(1), t},
        {"1 < any text", BinaryOp::Lt, num(1e300), txt(""), t},
        {"text < TRUE", BinaryOp::Lt, txt("zzz"), t, t},
        {"text < FALSE", BinaryOp::Lt, txt("zzz"), f, t},
        {"empty = empty text", BinaryOp::Eq, empty(), txt(""), t},
        {"empty = 0", BinaryOp::Eq, empty(), num(0), t},
        {"empty = FALSE", BinaryOp::Eq, empty(), f, t},
        {"empty < 1", BinaryOp::Lt, empty(), num(1), t},
        {"empty > -1", BinaryOp::Gt, empty(), num(-1), t},
        {"0.1+0.2 = 0.3", BinaryOp::Eq, num(0.1 + 0.2), num(0.3), t},
        {"1 = 1.0000000001", BinaryOp::Eq, num(1), num(1.0000000001), f},
        {"ab < abc", BinaryOp::Lt, txt("ab"), txt("abc"), t},
        {"abc > ab", BinaryOp::Gt, txt("abc"), txt("ab"), t},
        {"FALSE < TRUE", BinaryOp::Lt, f, t, t},
        {"2 >= 2", BinaryOp::Ge, num(2), num(2), t},
        {"2 <= 2", BinaryOp::Le, num(2), num(2), t},
        {"3 <= 2", BinaryOp::Le, num(3), num(2), f},
        {"1 >= 2", BinaryOp::Ge, num(1), num(2), f},
        {"2 <> 2", BinaryOp::Ne, num(2), num(2), f},
        {"1 > 2", BinaryOp::Gt, num(1), num(2), f},
    });
}

// Comparing number arrays element by element orders each pair exactly as
// the comparison of two single values does, near the tolerance too: pairs
// within 1e-13 of each other compare after rounding to 15 digits.
TEST(Broadcast, NumberComparisonsAgreeWithSingleValues) {
    // The pairs sit on both sides of the rounding rule. -5 and -5.000000000000001 are about 1e-15
    // apart and both round to -5 at fifteen digits, so they count as equal. 1e-300 and 2e-300 are
    // far closer in absolute terms, yet rounding keeps significant digits, so they stay different.
    // The rest cover both zeros, a subnormal number and not-a-number on either side.
    const std::vector<std::pair<double, double>> pairs = {
        {1, 2},
        {2, 1},
        {0.0, -0.0},
        {0.1 + 0.2, 0.3},
        {1, 1 + 1e-14},
        {1, 1 + 2e-13},
        {1e-300, 2e-300},
        {-5, -5.000000000000001},
        {123456789012345.6, 123456789012345.7},
        {9.999999999999995e22, 1e23},
        {0, 1e-320},
        {std::nan(""), 1},
        {1, std::nan("")},
    };
    // Both lists are kept after the columns are built from copies of them, because the loop below
    // feeds the same pairs one by one to binary_op.
    std::vector<Value> left;
    std::vector<Value> right;
    for (const auto& [x, y] : pairs) {
        left.push_back(num(x));
        right.push_back(num(y));
    }
    const Value la = column(left);
    const Value ra = column(right);
    for (const BinaryOp op :
         {BinaryOp::Eq, BinaryOp::Ne, BinaryOp::Lt, BinaryOp::Gt, BinaryOp::Le, BinaryOp::Ge}) {
        const Value got = broadcast_binary(op, la, ra, false);
        // An array beside one number is a different shape from two equal columns, so it is checked
        // by itself. The elements are the left halves of the pairs, each compared with 1.
        const Value against_scalar = broadcast_binary(op, la, num(1), false);
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            // binary_op supplies the expected answer, so this loop proves only that the array and
            // single-value forms agree. A mistake made in both would pass here; the fixed answers
            // after the loop guard against that for the rounding rule.
            const Value want = binary_op(op, left[i], right[i], false);
            EXPECT_TRUE(got.as_array().data[i].eq(want))
                << "operator " << int(op) << ", pair " << i << ": got "
                << show(got.as_array().data[i]);
            EXPECT_TRUE(against_scalar.as_array().data[i].eq(binary_op(op, left[i], num(1), false)))
                << "operator " << int(op) << ", pair " << i << " against 1";
        }
    }
    // The rounding rule shows: these are equal, yet plainly apart numbers are not.
    EXPECT_TRUE(broadcast_binary(BinaryOp::Eq, row({num(0.1 + 0.2), num(1)}),
                                 row({num(0.3), num(1 + 2e-13)}), false)
                    .eq(row({boolean(true), boolean(false)})));
}

// Every pair of kinds (logicals and empty values beside numbers, texts that
// read as numbers or not, texts equal but for case, errors) gives, element
// by element, what the operator gives the two values alone.
TEST(Broadcast, MixedKindsAgreeWithSingleValues) {
    // The twelve kinds are paired each with each, in both orders and with themselves, giving 144
    // pairs per operator. Having two different errors matters: #N/A with #DIV/0! and the reverse
    // must each keep the left one. "k1" and "K1" are equal only when case is ignored. A new kind
    // added to this list is paired with the others by the loops.
    const std::vector<Value> kinds{num(2),    num(-0.0), boolean(true), boolean(false),
                                   empty(),   txt("3"),  txt("x"),      txt(""),
                                   txt("k1"), txt("K1"), kNA,           kDiv0};
    std::vector<Value> left;
    std::vector<Value> right;
    for (const Value& l : kinds) {
        for (const Value& r : kinds) {
            left.push_back(l);
            right.push_back(r);
        }
    }
    const Value la = column(left);
    const Value ra = column(right);
    // Concatenation and the reference operators are not in this list; their array results are
    // checked in other tests.
    for (const BinaryOp op :
         {BinaryOp::Add, BinaryOp::Sub, BinaryOp::Mul, BinaryOp::Div, BinaryOp::Pow, BinaryOp::Eq,
          BinaryOp::Ne, BinaryOp::Lt, BinaryOp::Gt, BinaryOp::Le, BinaryOp::Ge}) {
        const Value got = broadcast_binary(op, la, ra, false);
        // The elements are read by index next, so a result that is not an array has to end the
        // test first.
        ASSERT_TRUE(got.is_array());
        for (std::size_t i = 0; i < left.size(); ++i) {
            const Value want = binary_op(op, left[i], right[i], false);
            EXPECT_TRUE(got.as_array().data[i].eq(want))
                << "operator " << int(op) << ": " << show(left[i]) << " with " << show(right[i])
                << " gave " << show(got.as_array().data[i]) << ", alone " << show(want);
        }
    }
}

TEST(Operators, ReferenceOperatorsReachingValuesGiveValueError) {
    // Two plain values cannot form a reference, so each element gives #VALUE! and the result keeps
    // the array's shape instead of shrinking to one error. An operand that is an error still goes
    // first: the table above has 1 with #REF! under Range giving #REF!.
    for (BinaryOp op : {BinaryOp::Range, BinaryOp::Union, BinaryOp::Intersect}) {
        EXPECT_TRUE(binary_op(op, num(1), num(2), false).eq(kValue));
        EXPECT_TRUE(
            broadcast_binary(op, row({num(1), num(2)}), num(2), false).eq(row({kValue, kValue})));
    }
}

TEST(Broadcast, Shapes) {
    // Each dimension of the result is the larger of the two. An operand with one row or one column
    // is repeated along that dimension; any other shortfall is filled with #N/A. In the last case
    // the 2x1 column is repeated across both columns, giving 1+10 and 1+20, then 2+30 and 2+40,
    // but it has two rows, not one, so the third row is #N/A twice.
    check_binary({
        {"row + column", BinaryOp::Add, row({num(1), num(2), num(3)}), column({num(10), num(20)}),
         arr(2, 3, {num(11), num(12), num(13), num(21), num(22), num(23)})},
        {"shorter row pads with #N/A", BinaryOp::Add, row({num(1), num(2)}),
         row({num(1), num(2), num(3)}), row({num(2), num(4), kNA})},
        {"longer left row", BinaryOp::Add, row({num(1), num(2), num(3)}), row({num(1), num(2)}),
         row({num(2), num(4), kNA})},
        {"1x3 against 3x1", BinaryOp::Mul, row({num(1), num(2), num(3)}),
         column({num(1), num(10), num(100)}),
         arr(3, 3,
             {num(1), num(2), num(3), num(10), num(20), num(30), num(100), num(200), num(300)})},
        {"2x2 against 3x3", BinaryOp::Mul, arr(2, 2, {num(1), num(2), num(3), num(4)}),
         arr(3, 3, {num(1), num(1), num(1), num(1), num(1), num(1), num(1), num(1), num(1)}),
         arr(3, 3, {num(1), num(2), kNA, num(3), num(4), kNA, kNA, kNA, kNA})},
        {"1x1 stretches both ways", BinaryOp::Sub, arr(2, 2, {num(1), num(2), num(3), num(4)}),
         row({num(1)}), arr(2, 2, {num(0), num(1), num(2), num(3)})},
        {"same shape", BinaryOp::Div, arr(2, 2, {num(1), num(2), num(3), num(4)}),
         arr(2, 2, {num(1), num(0), num(3), num(2)}), arr(2, 2, {num(1), kDiv0, num(1), num(2)})},
        {"2x3 column-stretched against 2x1", BinaryOp::Add,
         arr(2, 3, {num(1), num(2), num(3), num(4), num(5), num(6)}), column({num(10), num(20)}),
         arr(2, 3, {num(11), num(12), num(13), num(24), num(25), num(26)})},
        {"2x1 against 3x2", BinaryOp::Add, column({num(1), num(2)}),
         arr(3, 2, {num(10), num(20), num(30), num(40), num(50), num(60)}),
         arr(3, 2, {num(11), num(21), num(32), num(42), kNA, kNA})},
    });
}

TEST(Broadcast, ArrayAgainstScalarKeepsOperandOrder) {
    // An error as the single operand does not collapse the result: each element is worked out by
    // the pairwise rules. With {#N/A, 1, "z"} + #DIV/0! the first element keeps its own left
    // error, while "z" gives #DIV/0!, because an error value comes before a failed coercion.
    // Subtraction and power show that the array's side is respected: 10 - {1,2} is {9,8}, and the
    // reverse is {-9,-8}.
    check_binary({
        {"scalar - array", BinaryOp::Sub, num(10), row({num(1), num(2)}), row({num(9), num(8)})},
        {"array - scalar", BinaryOp::Sub, row({num(1), num(2)}), num(10), row({num(-9), num(-8)})},
        {"array ^ scalar", BinaryOp::Pow, column({num(2), num(3)}), num(2),
         column({num(4), num(9)})},
        {"array & text", BinaryOp::Concat, row({num(1), txt("x"), empty()}), txt("!"),
         row({txt("1!"), txt("x!"), txt("!")})},
        {"text & array", BinaryOp::Concat, txt("<"), row({boolean(true)}), row({txt("<TRUE")})},
        {"array > scalar", BinaryOp::Gt, row({num(1), num(2), txt("a")}), num(1),
         row({boolean(false), boolean(true), boolean(true)})},
        {"scalar error fills the array", BinaryOp::Add, row({num(1), num(2)}), kDiv0,
         row({kDiv0, kDiv0})},
        {"left element error wins", BinaryOp::Add, row({kNA, num(1), txt("z")}), kDiv0,
         row({kNA, kDiv0, kDiv0})},
        {"error scalar on the left", BinaryOp::Add, kRef, row({kNA, num(1)}), row({kRef, kRef})},
        {"text elements coerce", BinaryOp::Add, row({txt("1"), txt("abc"), boolean(true), empty()}),
         num(1), row({num(2), kValue, num(2), num(1)})},
        {"nested array element reads its first element", BinaryOp::Add,
         row({row({num(4), num(5)}), num(1)}), num(1), row({num(5), num(2)})},
    });
}

TEST(Broadcast, ResultSizeIsCheckedBeforeAllocating) {
    ASSERT_EQ(kMaxBroadcastCells, 16'000'000u);
    // The limit is inclusive: 4000 × 4000 is exactly 16,000,000 cells and is allowed, while one
    // more row makes 16,004,000 and gives no size at all.
    EXPECT_EQ(broadcast_cells(4000, 4000), std::optional<std::size_t>(16'000'000));
    EXPECT_EQ(broadcast_cells(4001, 4000), std::nullopt);
    // This product does not fit in size_t. The answer has to be "no size", not the wrapped number.
    EXPECT_EQ(broadcast_cells(SIZE_MAX / 2, 3), std::nullopt);
    // No rows means no cells, however large the other dimension is, so this counts as a valid size
    // of 0 and not as an overflow.
    EXPECT_EQ(broadcast_cells(0, SIZE_MAX), std::optional<std::size_t>(0));
    EXPECT_EQ(broadcast_dim(1, 7), 7u);
    EXPECT_EQ(broadcast_dim(7, 1), 7u);
    // Neither extent is 1, yet the pair is not refused: the larger one is taken, and the cells
    // that the shorter operand lacks become #N/A.
    EXPECT_EQ(broadcast_dim(2, 3), 3u);
    EXPECT_EQ(broadcast_dim(3, 2), 3u);

    // 1 × 16,001 against 1,000 × 1 would be 16,001,000 cells: one #NUM!.
    const Value wide = Value::from_array(Array::row_of(std::vector<Value>(16001, num(1))));
    const Value tall = Value::from_array(Array::column_of(std::vector<Value>(1000, num(2))));
    EXPECT_TRUE(broadcast_binary(BinaryOp::Add, wide, tall, false).eq(kNum));
    EXPECT_TRUE(broadcast_binary(BinaryOp::Concat, tall, wide, false).eq(kNum));
    // The condition and both branches count towards the size. Here it is the true branch that
    // makes 16,001 columns by 1,000 rows, and in the next line the false branch, so neither can be
    // left out of the check.
    EXPECT_TRUE(broadcast_if(wide, tall, num(0)).eq(kNum));
    EXPECT_TRUE(broadcast_if(wide, num(0), tall).eq(kNum));
    EXPECT_TRUE(broadcast_text_format(wide, tall, false).eq(kNum));

    // Shapes whose product overflows (an array that only claims its size).
    Array claims;
    // 2^40 rows by 2^40 columns is 2^80, which wraps to 0 in a 64-bit size_t and would look like a
    // small result. The arrays hold no elements, so the call must answer from the dimensions
    // alone; reading a cell would go outside the data.
    claims.rows = std::size_t(1) << 40;
    claims.cols = 1;
    Array claims_wide;
    claims_wide.rows = 1;
    claims_wide.cols = std::size_t(1) << 40;
    EXPECT_TRUE(broadcast_binary(BinaryOp::Add, Value::from_array(claims),
                                 Value::from_array(claims_wide), false)
                    .eq(kNum));
}

TEST(Broadcast, LargeNumberArraysStayExact) {
    std::vector<Value> a;
    std::vector<Value> b;
    for (int i = 0; i < 1000; ++i) {
        a.push_back(num(i));
        // The divisors 2i + 1 are odd and so never 0, except at index 500, where a 0 is planted.
        // One error in the middle of a long run of numbers must stay in its own place: element 3
        // is still 3/7 and only element 500 is #DIV/0!.
        b.push_back(num(i == 500 ? 0 : 2 * i + 1));
    }
    const Value left = Value::from_array(Array::row_of(std::move(a)));
    const Value right = Value::from_array(Array::row_of(std::move(b)));
    const Value quotient = broadcast_binary(BinaryOp::Div, left, right, false);
    ASSERT_TRUE(quotient.is_array());
    const Array& q = quotient.as_array();
    ASSERT_EQ(q.data.size(), 1000u);
    EXPECT_TRUE(q.at(0, 500).eq(kDiv0));
    EXPECT_TRUE(q.at(0, 3).eq(num(3.0 / 7.0)));
    // Operands are shared, not consumed: the inputs are unchanged and still
    // hold one reference each.
    EXPECT_EQ(left.use_count(), 1u);
    EXPECT_TRUE(left.as_array().at(0, 999).eq(num(999)));
}

TEST(Broadcast, AnArrayOwnedByTheCallAloneHoldsTheResult) {
    // Moved in with no other owner and shaped like the result: written over.
    Value left = row({num(1), txt("2"), row({num(5)}), txt("x")});
    // The address is noted before the move, since the variable is not to be read afterwards.
    // Finding the same address in the result proves that no new array was made, which equal
    // contents alone could not show.
    const Array* storage = &left.as_array();
    Value sum = broadcast_binary(BinaryOp::Add, std::move(left), num(10), false);
    ASSERT_TRUE(sum.is_array());
    EXPECT_EQ(&sum.as_array(), storage);
    expect_same(sum, row({num(11), num(12), num(15), kValue}), "reused left");

    // The right operand is reused when the left one cannot be.
    const Value kept = row({num(1), num(2)});
    Value right = row({num(4), num(8)});
    storage = &right.as_array();
    Value quotient = broadcast_binary(BinaryOp::Div, kept, std::move(right), false);
    EXPECT_EQ(&quotient.as_array(), storage);
    expect_same(quotient, row({num(0.25), num(0.25)}), "reused right");
    expect_same(kept, row({num(1), num(2)}), "shared operand untouched");
    // The count is back to 1, so the call kept no hold on the operand once it returned.
    EXPECT_EQ(kept.use_count(), 1u);
}

TEST(Broadcast, SharedOrDifferentlyShapedArraysAreNotWrittenOver) {
    // Held elsewhere too: the other holder still sees the old elements.
    Value left = column({num(1), num(2)});
    // Copying a Value adds an owner to the same array and does not copy the elements. Moving left
    // into the call below therefore still leaves two owners, and the result must go elsewhere.
    const Value other_holder = left;
    const Value product = broadcast_binary(BinaryOp::Mul, std::move(left), num(3), false);
    expect_same(product, column({num(3), num(6)}), "product");
    expect_same(other_holder, column({num(1), num(2)}), "other holder");

    // One array on both sides (x+x): two owners, neither reused.
    Value both = row({num(1), num(2)});
    const Array* storage = &both.as_array();
    const Value twice = broadcast_binary(BinaryOp::Add, both, both, false);
    EXPECT_NE(&twice.as_array(), storage);
    expect_same(twice, row({num(2), num(4)}), "x+x");
    expect_same(both, row({num(1), num(2)}), "x");

    // A stretched operand is smaller than the result: a new array is made.
    Value tall = column({num(1), num(2)});
    storage = &tall.as_array();
    const Value grid =
        broadcast_binary(BinaryOp::Sub, std::move(tall), row({num(10), num(20)}), false);
    EXPECT_NE(&grid.as_array(), storage);
    // Each row takes one element of the column against both numbers: 1-10 and 1-20, then 2-10 and
    // 2-20. Two slots cannot hold four results, even though the column was handed over alone.
    expect_same(grid, arr(2, 2, {num(-9), num(-19), num(-8), num(-18)}), "stretched");
}

TEST(Unary, Operators) {
    struct Case {
        const char* what;
        Value operand;
        // A step maps one double to a Value. A lambda without captures fits too, as the last case
        // shows: 1e308 times 10 overflows and comes back as #NUM!.
        UnaryStep step;
        // When true, a text passes through unchanged, even one that reads as a number, so +"12"
        // stays text. Logicals are still turned into numbers: +FALSE is 0.
        bool keep_text;
        Value expected;
    };
    // The percent sign in a text is read first and the operator applied afterwards, so "50%"
    // becomes 0.5 and then 0.005. Nested arrays are mapped element by element and keep their
    // shape, unlike in the binary operators, where a nested array is read as its first element.
    const std::vector<Case> cases = {
        {"negate array", row({num(1), txt("2"), txt("abc")}), op_neg, false,
         row({num(-1), num(-2), kValue})},
        {"plus keeps text", txt("abc"), op_plus, true, txt("abc")},
        {"plus keeps number text as text", txt("12"), op_plus, true, txt("12")},
        {"negate letters", txt("abc"), op_neg, false, kValue},
        {"50%", num(50), op_percent, false, num(0.5)},
        {"percent of text 50%", txt("50%"), op_percent, false, num(0.005)},
        {"percent of text with blanks", txt(" 20 "), op_percent, false, num(0.2)},
        {"negate TRUE", boolean(true), op_neg, false, num(-1)},
        {"plus FALSE", boolean(false), op_plus, true, num(0)},
        {"negate error", kRef, op_neg, false, kRef},
        {"plus error", kNA, op_plus, true, kNA},
        {"percent of empty", empty(), op_percent, false, num(0)},
        {"plus array keeps texts", row({txt("a"), num(1), kNA}), op_plus, true,
         row({txt("a"), num(1), kNA})},
        {"nested arrays map too", row({num(1), column({num(2), txt("3")})}), op_neg, false,
         row({num(-1), column({num(-2), num(-3)})})},
        {"shape kept", arr(2, 2, {num(1), num(2), num(3), num(4)}), op_percent, false,
         arr(2, 2, {num(0.01), num(0.02), num(0.03), num(0.04)})},
        {"non-finite result", num(1e308), [](double x) { return op_mul(x, 10); }, false, kNum},
    };
    for (const auto& c : cases)
        expect_same(apply_unary(c.operand, c.step, c.keep_text, false), c.expected, c.what);
}

TEST(TextOverArrays, FormatsEachElement) {
    struct Case {
        const char* what;
        Value value;
        Value format;
        Value expected;
    };
    // The value's error comes before the format's, in the same left-to-right order as the
    // operators. Arrays of values and of formats are paired by the broadcasting rules: three
    // numbers against two formats leave the third without one, which gives #N/A. A number given as
    // format is used as its text, so 0 acts as "0" and 0.25 is shown as 0.
    const std::vector<Case> cases = {
        {"two numbers, one decimal", row({num(1), num(2)}), txt("0.0"),
         row({txt("1.0"), txt("2.0")})},
        {"error value before error format", kNA, kRef, kNA},
        {"error format", num(1), kRef, kRef},
        {"thousands", num(1234.5), txt("#,##0.00"), txt("1,234.50")},
        {"array of formats", num(1), row({txt("0"), txt("0.0")}), row({txt("1"), txt("1.0")})},
        {"number format text", num(0.25), num(0), txt("0")},
        {"errors inside the array", row({num(1), kDiv0}), txt("0"), row({txt("1"), kDiv0})},
        {"pairs padded with #N/A", row({num(1), num(2), num(3)}), row({txt("0"), txt("0.0")}),
         row({txt("1"), txt("2.0"), kNA})},
    };
    for (const auto& c : cases)
        expect_same(broadcast_text_format(c.value, c.format, false), c.expected, c.what);
    EXPECT_TRUE(format_text_value(num(2), txt("0%"), false).eq(txt("200%")));
}

TEST(IfOverArrays, PicksEachBranchElement) {
    const Value t = boolean(true);
    const Value f = boolean(false);
    struct Case {
        const char* what;
        Value condition;
        Value yes;
        Value no;
        Value expected;
    };
    // Only the branch that is picked matters for each element: a missing cell or an error in the
    // other one is not seen. In the three-way case the shapes 1x2, 2x1 and 3x1 give 3x2. In its
    // third row the true column finds no third element in the first branch and gives #N/A, while
    // the false column takes 7. Conditions are read as logicals: "false", empty and -0.0 are
    // false, not-a-number is true, and "abc" is #VALUE!.
    const std::vector<Case> cases = {
        {"letters condition", row({t, f, txt("abc")}), num(1), num(2),
         row({num(1), num(2), kValue})},
        {"column against row", column({t, f}), row({num(1), num(2)}), num(0),
         arr(2, 2, {num(1), num(2), num(0), num(0)})},
        {"shorter branch pads with #N/A", row({t, t, t}), row({num(1), num(2)}), num(0),
         row({num(1), num(2), kNA})},
        {"padding of the unused branch does not matter", row({f, f, f}), row({num(1), num(2)}),
         num(0), row({num(0), num(0), num(0)})},
        {"error condition", row({kDiv0, t}), num(1), num(2), row({kDiv0, num(1)})},
        {"numbers and text as logicals", row({num(2), num(0), txt("false"), empty()}), txt("y"),
         txt("n"), row({txt("y"), txt("n"), txt("n"), txt("n")})},
        {"three-way fold", row({t, f}), column({num(1), num(2)}), column({num(5), num(6), num(7)}),
         arr(3, 2, {num(1), num(5), num(2), num(6), kNA, num(7)})},
        {"branch errors are taken as they are", row({t, f}), kRef, num(0), row({kRef, num(0)})},
        {"branches of the condition's shape", row({t, f, kNA, num(-1)}),
         row({num(1), num(2), num(3), num(4)}), row({num(5), num(6), num(7), num(8)}),
         row({num(1), num(6), kNA, num(4)})},
        {"not-a-number condition is true", row({num(std::nan("")), num(-0.0)}), num(1), num(2),
         row({num(1), num(2)})},
        {"nested array condition reads its first element", row({row({f, t}), t}), num(1), num(2),
         row({num(2), num(1)})},
    };
    for (const auto& c : cases)
        expect_same(broadcast_if(c.condition, c.yes, c.no), c.expected, c.what);
}

// An operand handed over alone may hold the result; one still held elsewhere
// must come out unchanged, whichever operand it is.
TEST(IfOverArrays, WritesOnlyOverArraysItOwnsAlone) {
    const Value t = boolean(true);
    const Value f = boolean(false);
    // Worked out from the makers below: TRUE takes 1, FALSE takes 6, the error in the condition
    // stays, and TRUE takes 4. All three operands contribute, so a result written over any one of
    // them differs from it somewhere.
    const Value expected = row({num(1), num(6), kDiv0, num(4)});
    // Each call builds a new array. That gives the checks an untouched copy to compare with, and
    // gives the calls below operands that nobody else holds.
    const auto condition = [&] { return row({t, f, kDiv0, t}); };
    const auto yes = [] { return row({num(1), num(2), num(3), num(4)}); };
    const auto no = [] { return row({num(5), num(6), num(7), num(8)}); };

    // Everything shared: nothing may change.
    const Value held_condition = condition();
    const Value held_yes = yes();
    const Value held_no = no();
    expect_same(broadcast_if(held_condition, held_yes, held_no), expected, "all shared");
    expect_same(held_condition, condition(), "shared condition kept");
    expect_same(held_yes, yes(), "shared true branch kept");
    expect_same(held_no, no(), "shared false branch kept");

    // The condition handed over alone becomes the result.
    Value lone_condition = condition();
    const Value* slots = lone_condition.as_array().data.data();
    const Value reused = broadcast_if(std::move(lone_condition), held_yes, held_no);
    expect_same(reused, expected, "condition reused");
    // The address of the elements is compared here, so the result must use the very slots the
    // condition had, overwritten one by one.
    EXPECT_EQ(reused.as_array().data.data(), slots);

    // A branch handed over alone holds the result; the shared condition
    // and other branch stay as they were.
    expect_same(broadcast_if(held_condition, yes(), held_no), expected, "true branch reused");
    expect_same(broadcast_if(held_condition, held_yes, no()), expected, "false branch reused");
    expect_same(held_condition, condition(), "condition kept after branch reuse");
    expect_same(held_yes, yes(), "true branch kept after reuse of the other");
}

// IF over a comparison in one pass gives exactly what the comparison's
// array of logicals handed to broadcast_if gives, for every comparison,
// whether the shapes line up (one pass) or not (broadcast in full).
TEST(IfOverComparison, GivesWhatTheConditionArrayGives) {
    struct Case {
        const char* what;
        Value left;
        Value right;
        Value yes;
        Value no;
    };
    // Not-a-number is compared but never picked: it equals nothing, itself
    // included, so a result holding it could not be checked.
    const Value numbers = column({num(-1), num(0), num(0.3), num(2), num(std::nan(""))});
    // The same column as the one above with 4 in place of not-a-number, so it can be picked into a
    // result and still be checked.
    const Value picks = column({num(-1), num(0), num(0.3), num(2), num(4)});
    const Value near =
        column({num(0.1 + 0.2), num(1e300), num(-0.0), num(2.0000000000000004), num(1)});
    const Value mixed = column({txt("b"), empty(), boolean(true), kDiv0, num(3)});
    // The cases mix shapes that line up element for element with ones that stretch or pad. In the
    // case with errors on both sides, {#REF!, 1, "a"} against {#N/A, #N/A, #VALUE!} gives #REF!,
    // #N/A, #VALUE! under each comparison, because an error is never picked over. "b" against "B"
    // is there for the rule that case is ignored.
    const std::vector<Case> cases = {
        {"column against a number", numbers, num(0), picks, num(0)},
        {"number against a column", num(0.3), numbers, num(1), picks},
        {"numbers within the tolerance", near,
         column({num(0.3), num(1e300), num(0), num(2), num(1)}), txt("y"), txt("n")},
        {"text, empty, logicals and errors", mixed, txt("B"), mixed, num(-1)},
        {"the same against a number", mixed, num(0), mixed, num(-1)},
        {"a number against the same", num(0), mixed, num(1), mixed},
        {"errors on the right come after the left's", row({kRef, num(1), txt("a")}),
         row({kNA, kNA, kValue}), num(1), num(2)},
        {"absent branches stay logicals", numbers, num(1), boolean(true), boolean(false)},
        {"empty branch places", numbers, num(1), empty(), num(0)},
        {"column against a row stretches", column({num(1), num(2)}), row({num(1), num(2), num(3)}),
         num(1), num(0)},
        {"shorter branch pads with #N/A", row({num(1), num(2), num(3)}), num(0),
         row({num(7), num(8)}), num(0)},
        {"branch wider than the condition", column({num(1), num(-1)}), num(0),
         arr(2, 2, {num(1), num(2), num(3), num(4)}), num(0)},
        {"nested array elements", row({row({num(5)}), num(5)}), num(5), num(1), num(0)},
    };
    const BinaryOp ops[] = {BinaryOp::Eq, BinaryOp::Ne, BinaryOp::Lt,
                            BinaryOp::Gt, BinaryOp::Le, BinaryOp::Ge};
    for (const auto& c : cases) {
        for (const BinaryOp op : ops) {
            for (const bool date1904 : {false, true}) {
                const Value want =
                    broadcast_if(broadcast_binary(op, c.left, c.right, date1904), c.yes, c.no);
                const Value got = broadcast_if_compared(op, c.left, c.right, c.yes, c.no, date1904);
                expect_same(got, want, c.what);
            }
        }
    }
}

// The same array as compared operand and branch (a range read once for
// both): with no other owner the result goes over it; held elsewhere, it
// comes out unchanged.
TEST(IfOverComparison, WritesOverAnArraySharedOnlyBetweenItsOperands) {
    const auto values = [] { return column({num(3), num(-1), txt("x"), kDiv0, num(0)}); };
    // With "greater than 0" as the condition, 3 is kept, -1 and 0 become 0, and the error stays.
    // "x" is kept because a text ranks above any number.
    const Value expected = column({num(3), num(0), txt("x"), kDiv0, num(0)});

    Value operand = values();
    Value branch = operand;
    const Value* slots = operand.as_array().data.data();
    // Both handles have to be moved. Together they are then the array's only two owners, and both
    // belong to the call; if either stayed behind in this function, the array would count as held
    // elsewhere.
    const Value alone = broadcast_if_compared(BinaryOp::Gt, std::move(operand), num(0),
                                              std::move(branch), num(0), false);
    expect_same(alone, expected, "read once, owned by the call");
    EXPECT_EQ(alone.as_array().data.data(), slots);
    // The two handles passed in have shrunk to one: the result is the array's only owner, and
    // nothing is left over from the second operand.
    EXPECT_EQ(alone.use_count(), 1u);

    const Value held = values();
    expect_same(broadcast_if_compared(BinaryOp::Gt, held, num(0), held, num(0), false), expected,
                "held elsewhere");
    expect_same(held, values(), "the held array is kept");
    Value other = held;
    // Only one handle is moved, and held still owns the array, so it must not be written over. The
    // comparison is 0 > element: it is true for -1 alone, which becomes 9, and the others come
    // from the false branch.
    expect_same(broadcast_if_compared(BinaryOp::Gt, num(0), held, num(9), std::move(other), false),
                column({num(3), num(9), txt("x"), kDiv0, num(0)}),
                "false branch shared with the right side");
    expect_same(held, values(), "the held array is kept again");

    // The same for IF over an array condition that is also its branch.
    Value condition = column({num(2), num(0), boolean(true)});
    // One array serves as condition and branch, so each slot has to be read in both roles before
    // its result is stored there. 2 counts as true and picks itself, 0 counts as false and becomes
    // 9, and TRUE stays a logical.
    Value picked = condition;
    const Value* condition_slots = condition.as_array().data.data();
    const Value over = broadcast_if(std::move(condition), std::move(picked), num(9));
    expect_same(over, column({num(2), num(9), boolean(true)}), "condition read once as its branch");
    EXPECT_EQ(over.as_array().data.data(), condition_slots);
}

TEST(SingleValue, OneCellOrNone) {
    EXPECT_TRUE(single_value(row({num(7)}))->eq(num(7)));
    // Two cells have no single value, which is told by an empty optional and not by an error
    // value. Callers therefore have to test the result before using it.
    EXPECT_FALSE(single_value(row({num(7), num(8)})).has_value());
    // An array without cells does give a value, the empty one. The optional is filled here, unlike
    // in the two-cell case above.
    EXPECT_TRUE(single_value(Value::from_array(Array{}))->is_empty());
    EXPECT_TRUE(single_value(txt("x"))->eq(txt("x")));
    EXPECT_TRUE(single_value(kNA)->eq(kNA));
}

TEST(AppendText, GrowsOnce) {
    std::string buffer = "ab";
    append_text(buffer, "cd");
    // Appending an empty part is allowed and leaves the buffer as it was.
    append_text(buffer, "");
    EXPECT_EQ(buffer, "abcd");
}

}  // namespace
}  // namespace calvix::calc
