// functions/tests/shared_index_test.cpp — the indexes a pass shares over its
// range arrays: random tables of mixed cells (numbers close to each other,
// numeric and date texts, wildcard characters, cases and non-ASCII folding,
// blanks, empty texts, logicals, errors) searched with and without them must
// give the same results for every criterion and lookup; the sorted view of
// a range's numbers answers comparison criteria as the scan does.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "functions/criteria/criteria_index.h"
#include "functions/criteria/sorted_numbers.h"
#include "functions/criteria/wildcard.h"
#include "functions/lookup/exact_index.h"
#include "functions/shared_indexes.h"
#include "functions/tests/fn_call.h"
#include "functions/tests/fn_test_values.h"
#include "functions/tests/sharing_context.h"

namespace calvix::functions {
namespace {

using namespace testing;

std::vector<Value> cell_pool(bool with_nan) {
    std::vector<Value> pool{num(0), num(-0.0), num(1), num(1 + 1e-15), num(1.0000000001), num(5),
                            num(2.5), num(-3), num(45306), num(1e308), num(0.1 + 0.2), num(0.3),
                            // Texts: cases, patterns taken literally, numbers and dates as text.
                            txt("a"), txt("A"), txt("abc"), txt("ABC"), txt("ab*"), txt("a?c"),
                            txt("~"), txt("*"), txt("5"), txt(" 5 "), txt("5.0"), txt("1/15/2024"),
                            txt("TRUE"), txt("true"), txt("#N/A"), txt(""),
                            txt("Stra\xC3\x9F"
                                "e"),
                            txt("STRASSE"), txt("\xE2\x84\xAA"), txt("k"), txt("K"),
                            txt("\xC3\x89t\xC3\xA9"), txt("\xC3\xA9T\xC3\x89"), txt("50%"),
                            boolean(true), boolean(false), err(ErrorKind::NA), err(ErrorKind::Div0),
                            err(ErrorKind::Value), Value(), Value(), Value(),
                            // A cell holding an array is tested by its first element.
                            arr(1, 1, {num(5)})};
    if (with_nan) pool.push_back(num(std::nan("")));
    return pool;
}

std::vector<Value> criteria_pool() {
    return {num(5),
            num(1),
            num(0),
            num(45306),
            num(1 + 1e-15),
            num(0.3),
            txt("a"),
            txt("A*"),
            txt("a?c"),
            txt("=a"),
            txt("<>a"),
            txt(">a"),
            txt("<=5"),
            txt(">=1"),
            txt("=5"),
            txt("5"),
            txt(" 5 "),
            txt("TRUE"),
            txt("=true"),
            txt("<>TRUE"),
            txt("#N/A"),
            txt("<#N/A"),
            txt(""),
            txt("="),
            txt("<>"),
            txt("<"),
            txt(">"),
            txt("~*"),
            txt("50~%"),
            txt("1/15/2024"),
            txt("k"),
            txt("K"),
            txt("stra\xC3\x9F"
                "e"),
            txt("\xC3\xA9t\xC3\xA9"),
            txt("abc"),
            txt("=1"),
            txt("0.3"),
            boolean(true),
            boolean(false),
            err(ErrorKind::NA),
            err(ErrorKind::Div0),
            Value()};
}

// Same kind, and numbers alike to the bit.
bool same(const Value& a, const Value& b) {
    if (a.is_number() && b.is_number())
        return std::bit_cast<std::uint64_t>(a.as_number()) ==
               std::bit_cast<std::uint64_t>(b.as_number());
    return a.kind() == b.kind() && a.eq(b);
}

Value random_range(std::mt19937& rng, const std::vector<Value>& pool, std::size_t rows,
                   std::size_t cols) {
    std::vector<Value> cells;
    // Few distinct values per range, so that buckets hold several positions.
    std::vector<Value> few;
    for (int i = 0; i < 8; ++i) few.push_back(pool[rng() % pool.size()]);
    for (std::size_t i = 0; i < rows * cols; ++i)
        cells.push_back(rng() % 4 == 0 ? pool[rng() % pool.size()] : few[rng() % few.size()]);
    return arr(rows, cols, std::move(cells));
}

// Calls `name` plainly and with shared indexes (twice: building them, then
// reading them) and expects the same value each time.
void expect_same_with_indexes(const char* name, const std::vector<FunctionArg>& args,
                              int& indexed_calls) {
    const Value plain = call_named(name, args);
    SharingContext sharing;
    const Value first = call_named_in(name, args, sharing);
    const Value again = call_named_in(name, args, sharing);
    std::string trace = name;
    for (const FunctionArg& a : args) trace += " " + show(a.value);
    EXPECT_TRUE(same(plain, first)) << trace << ": " << show(first) << " vs " << show(plain);
    EXPECT_TRUE(same(plain, again)) << trace << ": " << show(again) << " vs " << show(plain);
    if (sharing.asked > 0) ++indexed_calls;
}

TEST(SharedIndexes, ConditionalAggregatesMatchThePlainScan) {
    std::mt19937 rng(20261218);
    const std::vector<Value> crits = criteria_pool();
    const char* const ifs[] = {"SUMIFS", "AVERAGEIFS", "MAXIFS", "MINIFS"};
    int indexed = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        const std::vector<Value> pool = cell_pool(trial % 10 == 0);
        const std::size_t rows = 1 + rng() % 30;
        const std::size_t cols = 1 + rng() % 2;
        const auto range = [&] { return cells(random_range(rng, pool, rows, cols)); };
        const auto crit = [&] { return written(crits[rng() % crits.size()]); };
        const std::size_t pairs = 1 + rng() % 3;
        const FunctionArg values = range();
        std::vector<FunctionArg> args{values};
        std::vector<FunctionArg> counts;
        for (std::size_t p = 0; p < pairs; ++p) {
            // Sometimes the value range doubles as a criteria range.
            const FunctionArg r = rng() % 4 == 0 ? values : range();
            const FunctionArg c = crit();
            args.insert(args.end(), {r, c});
            counts.insert(counts.end(), {r, c});
        }
        expect_same_with_indexes(ifs[trial % 4], args, indexed);
        expect_same_with_indexes("COUNTIFS", counts, indexed);
        expect_same_with_indexes("COUNTIF", {counts[0], counts[1]}, indexed);
        // SUMIF with a sum range of another shape than the range.
        const FunctionArg sum = cells(random_range(rng, pool, 1 + rng() % 30, 1 + rng() % 2));
        expect_same_with_indexes("SUMIF", {counts[0], counts[1], sum}, indexed);
        expect_same_with_indexes("AVERAGEIF", {counts[0], counts[1]}, indexed);
    }
    EXPECT_GT(indexed, 1000);
}

// Cells for the sorted view: numbers that add up exactly in any order
// (with `inexact`, some that round), numbers within the comparison's
// tolerance of 5 and of 0, and, as asked, numeric texts and errors, beside
// texts, blanks and logicals.
std::vector<Value> sorted_view_pool(bool inexact, bool numeric_texts, bool errors) {
    // 5 + 2^-40 lies outside the tolerance of 5, 5 - 2^-44 within it.
    std::vector<Value> pool{num(0),
                            num(-0.0),
                            num(1),
                            num(-3),
                            num(5),
                            num(5),
                            num(12),
                            num(2.5),
                            num(0.25),
                            num(-7.75),
                            num(45306),
                            num(0.125),
                            num(5 + std::ldexp(1.0, -40)),
                            num(5 - std::ldexp(1.0, -44)),
                            txt("a"),
                            txt("ABC"),
                            txt(""),
                            Value(),
                            Value(),
                            boolean(true),
                            boolean(false)};
    if (inexact)
        pool.insert(pool.end(), {num(0.1), num(0.3), num(1.0 / 3), num(1e15), num(5 * (1 + 1e-14)),
                                 num(5 * (1 - 1e-14)), num(5 + 1e-12)});
    if (numeric_texts) pool.insert(pool.end(), {txt("5"), txt("50%"), txt("1/15/2024")});
    if (errors) pool.insert(pool.end(), {err(ErrorKind::NA), err(ErrorKind::Div0)});
    return pool;
}

// Comparison criteria the view answers (number operands, dates and
// percentages read from the text), and a few it leaves to the scan.
const std::vector<Value> kComparisonCriteria{txt("<5"),
                                             txt("<=5"),
                                             txt(">5"),
                                             txt(">=5"),
                                             txt("<>5"),
                                             txt("<>0"),
                                             txt(">0"),
                                             txt("<=0"),
                                             txt(">-3"),
                                             txt("<=2.5"),
                                             txt(">0.25"),
                                             txt(">=45306"),
                                             txt(">=1/15/2024"),
                                             txt("<50%"),
                                             txt("<>1/15/2024"),
                                             txt(">1e15"),
                                             txt("<5.00000000000005"),
                                             txt(">=4.99999999999995"),
                                             txt("<>12"),
                                             txt(">0.1"),
                                             txt("<=0.3"),
                                             txt(">a"),
                                             txt("<>"),
                                             txt("<>a*"),
                                             num(5),
                                             txt(""),
                                             txt("=5")};

// The criterion over the range through COUNTIF, SUMIF, AVERAGEIF and
// COUNTIFS, and through SUMIFS and AVERAGEIFS whose value range is the
// criteria range itself, the very array, the same with shared indexes.
void expect_criterion_same_with_indexes(const Value& range, const Value& c, int& indexed) {
    const std::vector<FunctionArg> args{cells(range), written(c)};
    for (const char* name : {"COUNTIF", "SUMIF", "AVERAGEIF", "COUNTIFS"})
        expect_same_with_indexes(name, args, indexed);
    const std::vector<FunctionArg> ifs{cells(range), cells(range), written(c)};
    expect_same_with_indexes("SUMIFS", ifs, indexed);
    expect_same_with_indexes("AVERAGEIFS", ifs, indexed);
}

TEST(SortedNumbers, ComparisonCriteriaMatchThePlainScan) {
    std::mt19937 rng(20270103);
    int indexed = 0;
    int counted = 0;
    int summed = 0;
    for (int trial = 0; trial < 400; ++trial) {
        const std::vector<Value> pool =
            sorted_view_pool(trial % 3 == 0, trial % 4 == 1, trial % 5 == 2);
        const Value range = random_range(rng, pool, 1 + rng() % 60, 1 + rng() % 2);
        const SortedNumbers view(range.as_array());
        for (const Value& c : kComparisonCriteria) {
            expect_criterion_same_with_indexes(range, c, indexed);
            const Criterion criterion = *criterion_from_value(c);
            counted += view.count(criterion).has_value() ? 1 : 0;
            summed += view.numbers(criterion).has_value() ? 1 : 0;
        }
    }
    // The view answered most of the counts, and the sums of exact numbers.
    EXPECT_GT(counted, 4000);
    EXPECT_GT(summed, 2000);
}

// Sums are answered only where no order of adding could round; counts
// always.
TEST(SortedNumbers, SumsThatCouldRoundAreLeftToTheWalk) {
    const Criterion above_zero = *criterion_from_value(txt(">0"));
    const Value rounding = arr(3, 1, {num(0.1), num(0.2), num(0.3)});
    const SortedNumbers inexact(rounding.as_array());
    EXPECT_EQ(inexact.count(above_zero), 3u);
    EXPECT_FALSE(inexact.numbers(above_zero).has_value());
    const Value past_integers = arr(2, 1, {num(9007199254740992.0), num(1)});
    EXPECT_FALSE(SortedNumbers(past_integers.as_array()).numbers(above_zero).has_value());
    const Value quarters = arr(4, 1, {num(0.5), num(0.25), txt("x"), num(-1)});
    const auto sum = SortedNumbers(quarters.as_array()).numbers(above_zero);
    ASSERT_TRUE(sum.has_value() && sum->has_value());
    EXPECT_EQ((*sum)->count, 2u);
    EXPECT_EQ((*sum)->sum, 0.75);
}

// Numbers near the top of the range: running sums in ascending order leave
// it (-2^1023 twice is -inf, and the difference of two such sums NaN) where
// the cells' own order, or any sum SUMIF takes, does not; and sums that
// leave it in every order. Every criterion gives what the walk gives.
TEST(SortedNumbers, SumsNearTheTopOfTheRangeMatchTheWalk) {
    const double top = std::ldexp(1.0, 1023);
    const double largest = std::numeric_limits<double>::max();
    std::vector<std::vector<Value>> ranges = {
        {num(top), num(-top), num(-top)},
        {num(-top), num(-top), num(top), num(0)},
        {num(largest), num(-largest), num(largest)},
        {num(top), num(top)},
        {num(largest), num(1), num(-largest)},
        {num(top), num(std::ldexp(1.0, 1022)), num(-top), num(-std::ldexp(1.0, 1022))},
    };
    for (std::vector<Value>& r : ranges) r.resize(r.size() + 40, num(0));
    int indexed = 0;
    for (const std::vector<Value>& r : ranges) {
        const Value range = arr(r.size(), 1, r);
        for (const char* op : {">", ">=", "<", "<=", "<>"}) {
            for (const double k : {-1e308, -100.0, -1.0, 0.0, 1.0, 1e308}) {
                expect_criterion_same_with_indexes(range, txt(op + show(num(k))), indexed);
            }
        }
    }
    // The range: one selection, 2^1023, for every threshold from
    // -99 to 200, and the view declines the sums where they could leave
    // the range.
    std::vector<Value> cells_y{num(top), num(-top), num(-top)};
    cells_y.resize(1100, num(0));
    const Value y = arr(cells_y.size(), 1, cells_y);
    const SortedNumbers view(y.as_array());
    for (int row = 1; row <= 300; ++row) {
        const Value c = txt(">" + std::to_string(row - 100));
        EXPECT_EQ(show(call_named("SUMIF", {cells(y), written(c)})), show(num(top)));
        SharingContext sharing;
        EXPECT_EQ(show(call_named_in("SUMIF", {cells(y), written(c)}, sharing)), show(num(top)));
        EXPECT_FALSE(view.numbers(*criterion_from_value(c)).has_value());
        EXPECT_EQ(view.count(*criterion_from_value(c)), row < 100 ? 1098u : 1u);
    }
}

// "<>" with a number meets every error, so SUMIF gives the first one in the
// cells' order; a text that reads as a number leaves "<>" to the scan.
TEST(SortedNumbers, NotEqualMeetsErrorsAndBlanks) {
    const Value range =
        arr(6, 1, {num(5), Value(), err(ErrorKind::Div0), txt("a"), err(ErrorKind::NA), num(2)});
    const SortedNumbers view(range.as_array());
    const Criterion not_five = *criterion_from_value(txt("<>5"));
    EXPECT_EQ(view.count(not_five), 5u);
    const auto selected = view.numbers(not_five);
    ASSERT_TRUE(selected.has_value());
    ASSERT_FALSE(selected->has_value());
    EXPECT_EQ(selected->error(), ErrorKind::Div0);
    const Value numeric_text = arr(2, 1, {num(5), txt("5")});
    EXPECT_FALSE(SortedNumbers(numeric_text.as_array()).count(not_five).has_value());
}

TEST(SharedIndexes, ExactLookupsMatchThePlainScan) {
    std::mt19937 rng(181220);
    const std::vector<Value> values = criteria_pool();
    int indexed = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        const std::vector<Value> pool = cell_pool(trial % 10 == 0);
        const std::size_t len = 1 + rng() % 40;
        const FunctionArg keys = cells(random_range(rng, pool, len, 1));
        const FunctionArg row_keys = cells(random_range(rng, pool, 1, len));
        const FunctionArg back = cells(random_range(rng, pool, len, 1));
        const FunctionArg table = cells(random_range(rng, pool, len, 2));
        const FunctionArg wide = cells(random_range(rng, pool, 2, len));
        // The lookup value: from the pool, or one of the keys themselves.
        const Value v = rng() % 2 == 0 ? values[rng() % values.size()]
                                       : keys.value.as_array().data[rng() % len];
        if (v.is_array() || v.is_error()) continue;
        const FunctionArg value = written(v);
        expect_same_with_indexes("MATCH", {value, keys, n(0)}, indexed);
        expect_same_with_indexes("MATCH", {value, row_keys, n(0)}, indexed);
        expect_same_with_indexes("VLOOKUP", {value, table, n(2), b(false)}, indexed);
        expect_same_with_indexes("HLOOKUP", {value, wide, n(2), b(false)}, indexed);
        for (const double match_mode : {0.0, 2.0, -1.0, 1.0}) {
            for (const double search_mode : {1.0, -1.0}) {
                expect_same_with_indexes(
                    "XMATCH", {value, rng() % 2 ? keys : row_keys, n(match_mode), n(search_mode)},
                    indexed);
                expect_same_with_indexes(
                    "XLOOKUP", {value, keys, back, t("none"), n(match_mode), n(search_mode)},
                    indexed);
            }
        }
    }
    EXPECT_GT(indexed, 1000);
}

// The buckets hold every position a criterion can accept, whatever else.
TEST(CriteriaIndex, BucketsHoldEveryMatch) {
    const std::vector<Value> pool = cell_pool(false);
    const Value range = arr(pool.size(), 1, pool);
    SharedIndexes shared;
    for (const Value& c : criteria_pool()) {
        const calvix::Expected<Criterion, ErrorKind> criterion = criterion_from_value(c);
        ASSERT_TRUE(criterion.has_value());
        const std::optional<CriteriaFamily> family = criteria_family(*criterion);
        if (!family) continue;
        const auto found =
            shared_criteria_index(shared, range.as_array(), *family).candidates(*criterion);
        ASSERT_TRUE(found.has_value()) << show(c);
        for (std::size_t i = 0; i < pool.size(); ++i) {
            if (!criterion_matches(*criterion, pool[i])) continue;
            EXPECT_NE(std::find(found->begin(), found->end(), std::uint32_t(i)), found->end())
                << show(c) << " accepts " << show(pool[i]) << " outside its bucket";
        }
    }
}

// A NaN cell orders equal to every number criterion, so the number buckets
// give way to the plain scan.
TEST(CriteriaIndex, NanInTheRangeLeavesNumbersToTheScan) {
    const Value range = arr(3, 1, {num(1), num(std::nan("")), txt("a")});
    SharedIndexes shared;
    const Criterion five = *criterion_from_value(num(5));
    EXPECT_FALSE(shared_criteria_index(shared, range.as_array(), CriteriaFamily::Number)
                     .candidates(five)
                     .has_value());
    const Criterion a = *criterion_from_value(txt("A"));
    const auto texts =
        shared_criteria_index(shared, range.as_array(), CriteriaFamily::Text).candidates(a);
    ASSERT_TRUE(texts.has_value());
    EXPECT_EQ(std::vector<std::uint32_t>(texts->begin(), texts->end()),
              std::vector<std::uint32_t>{2});
}

TEST(ExactIndex, FirstAndLastOfEqualValues) {
    const Value line = arr(6, 1, {txt("b"), num(0), txt("B"), num(-0.0), Value(), txt("\xC3\x9F")});
    const ExactIndex index(line.as_array(), true, 0);
    EXPECT_EQ(index.find(txt("b"), false), 0u);
    EXPECT_EQ(index.find(txt("b"), true), 2u);
    EXPECT_EQ(index.find(num(-0.0), false), 1u);
    EXPECT_EQ(index.find(num(0), true), 3u);
    EXPECT_EQ(index.find(Value(), false), 4u);
    // Full lowercase forms: the sharp s has no upper-case partner here.
    EXPECT_EQ(index.find(txt("SS"), false), std::nullopt);
    EXPECT_EQ(index.find(num(std::nan("")), false), std::nullopt);
    // The row of the table past its data reads blank, as the lookups read it.
    EXPECT_EQ(index.find(txt("1"), false), std::nullopt);
}

// Searches of stretches of a line (other starts, other ends, nested) through
// the index of the whole line give what a scan of the stretch alone gives:
// values held once, twice and many times, inside and outside the stretch,
// both ways.
TEST(ExactIndex, StretchesOfTheLineMatchTheirOwnScan) {
    std::mt19937 rng(20261229);
    for (int trial = 0; trial < 300; ++trial) {
        const std::vector<Value> pool = cell_pool(trial % 10 == 0);
        const std::size_t len = 1 + rng() % 60;
        const Value line = random_range(rng, pool, len, 1);
        const std::vector<Value>& keys = line.as_array().data;
        const ExactIndex index(line.as_array(), true, 0);
        for (int probe = 0; probe < 40; ++probe) {
            const std::size_t from = rng() % len;
            const std::size_t to = from + rng() % (len - from);
            const Value wanted = rng() % 3 == 0 ? pool[rng() % pool.size()] : keys[rng() % len];
            if (wanted.is_array()) continue;
            for (const bool backward : {false, true}) {
                std::optional<std::size_t> scanned;
                for (std::size_t k = from; k <= to; ++k) {
                    const std::size_t i = backward ? from + to - k : k;
                    if (lookup_values_equal(wanted, keys[i], false)) {
                        scanned = i;
                        break;
                    }
                }
                EXPECT_EQ(index.find_between(wanted, backward, from, to), scanned)
                    << show(wanted) << " in " << from << ".." << to << " of " << show(line)
                    << (backward ? " backward" : "");
            }
        }
    }
}

}  // namespace
}  // namespace calvix::functions
