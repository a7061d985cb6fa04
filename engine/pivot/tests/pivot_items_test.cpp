// Item keys, labels and order, and the aggregation of value cells.
#include "engine/pivot/pivot_items.h"

#include <bit>
#include <cmath>
#include <map>
#include <random>
#include <sstream>

#include "engine/pivot/pivot_aggregate.h"
#include "engine/pivot/tests/pivot_fixture.h"

namespace calvix::engine {
namespace {

using G = model::DateGroup;
using F = model::PivotFunc;

// Checks the steps from a cell value to a pivot number. A value first becomes an item with a key,
// which decides identity, and a label, which is what is shown. ItemIndex gives each distinct key a
// position in order of first appearance, and build_item_tree groups records by those positions,
// level by level, and sorts the groups. The aggregate tests stand apart: they feed an Accumulator
// and read it through finish_aggregate. The last two tests compare order and positions with a
// plain sort and a plain map.
TEST(PivotItems, KeysAndLabelsOfEachKind) {
    const model::Workbook wb;
    struct Case {
        Value value;
        G group;
        std::string key, label;
        std::uint8_t rank_class;
        bool plain;
    };
    const double jan1 = 45292;  // 1 January 2024
    // The first letter of a key tells the kind, so the text TRUE and the boolean TRUE are separate
    // items. An ungrouped number's key is the double's bit pattern, not its shown text. -5 under
    // Years is no date and falls back to an ungrouped number, the one case here with the plain
    // flag set.
    const Case cases[] = {
        {Value(), G::None, "b", "(blank)", kItemBlank, false},
        {Value::number(jan1), G::Months, "g1", "Jan", kItemNumber, false},
        {Value::number(jan1), G::Quarters, "g1", "Qtr1", kItemNumber, false},
        {Value::number(jan1), G::Days, "g101", "1-Jan", kItemNumber, false},
        {Value::number(jan1), G::Years, "g2024", "2024", kItemNumber, false},
        {Value::number(-5), G::Years, "n" + std::to_string(std::bit_cast<std::uint64_t>(-5.0)),
         "-5", kItemNumber, true},
        {Value::boolean(true), G::None, "lTRUE", "TRUE", kItemBool, false},
        {Value::text_from_str("EAST"), G::None, "teast", "EAST", kItemText, false},
        {Value::error(ErrorKind::NA), G::None, "e#N/A", "#N/A", kItemError, false},
    };
    for (const Case& c : cases) {
        const PivotItem item = pivot_item_for_value(wb, c.value, c.group, "General", 7);
        EXPECT_EQ(item.key, c.key) << c.label;
        EXPECT_EQ(item.label, c.label);
        EXPECT_EQ(item.rank_class, c.rank_class) << c.label;
        EXPECT_EQ(item.plain_number, c.plain) << c.label;
        EXPECT_EQ(item.first_record, 7u);
    }
    EXPECT_EQ(pivot_item_for_value(wb, Value::number(jan1), G::None, "0.00", 0).label, "45292.00");
}

TEST(PivotItems, OneItemPerKeyNotPerLabel) {
    const model::Workbook wb;
    ItemIndex index(wb, G::None, "0.00");
    EXPECT_EQ(index.intern(Value::text_from_str("East"), 0), 0u);
    EXPECT_EQ(index.intern(Value::text_from_str("EAST"), 1), 0u);
    // Both numbers show as 1.00 but differ in their bits, so they get positions 1 and 2. East and
    // EAST fold to one key and share position 0 and the first label.
    EXPECT_EQ(index.intern(Value::number(1.001), 2), 1u);
    EXPECT_EQ(index.intern(Value::number(1.002), 3), 2u);
    EXPECT_EQ(index.items()[1].label(), index.items()[2].label());  // both "1.00"
    EXPECT_EQ(index.items()[0].label(), "East");
}

TEST(PivotItems, FieldItemsInItemOrder) {
    const model::Workbook wb =
        test::book({{"F"}, {10.0}, {2.0}, {"b"}, {"A"}, {true}, {"x"}, {2.0}});
    model::Workbook with_blank = wb;
    // Rows count from 0 here: x in row 6 becomes blank, the second 2 in row 7 becomes #N/A, and a
    // new 2 goes to row 8, so the value 2 still occurs twice.
    ASSERT_TRUE(with_blank.sheet_mut(0).set_value(6, 0, Value()));
    ASSERT_TRUE(with_blank.sheet_mut(0).set_value(7, 0, Value::error(ErrorKind::NA)));
    ASSERT_TRUE(with_blank.sheet_mut(0).set_value(8, 0, Value::number(2)));
    ASSERT_TRUE(with_blank.sheet_mut(0).set_value(0, 1, Value::text_from_str("G")));
    ASSERT_TRUE(with_blank.sheet_mut(0).set_value(6, 1, Value::number(1)));
    auto cache = build_pivot_cache(with_blank, "A1:B9", 0);
    ASSERT_TRUE(cache);
    // Kinds come in a fixed order: numbers by value (2 before 10, unlike text order), texts
    // without regard to case, booleans, errors, and the blank last. The repeated 2 is listed once.
    EXPECT_EQ(pivot_field_items(with_blank, *cache, 0, G::None, 100),
              (std::vector<std::string>{"2", "10", "A", "b", "TRUE", "#N/A", "(blank)"}));
    EXPECT_EQ(pivot_field_items(with_blank, *cache, 0, G::None, 2),
              (std::vector<std::string>{"2", "10"}));
}

TEST(PivotItems, ItemTreeGroupsSortsAndDropsShortKeys) {
    const model::Workbook wb;
    std::vector<ItemIndex> indexes;
    indexes.emplace_back(wb, G::None, "General");
    indexes.emplace_back(wb, G::None, "General");
    const char* outer[] = {"b", "a", "B", "c"};
    const double inner[] = {2, 1, 3, 0};
    std::vector<std::vector<std::uint32_t>> keys;
    // Outside, b, a, B, c take the positions 0, 1, 0, 2; inside, 2, 1, 3, 0 take 0 to 3. The
    // records thus hold (0,0), (1,1), (0,2) and (2,3).
    for (std::size_t r = 0; r < 4; ++r)
        keys.push_back({indexes[0].intern(Value::text_from_str(outer[r]), r),
                        indexes[1].intern(Value::number(inner[r]), r)});
    keys.push_back({indexes[0].intern(Value::text_from_str("a"), 4)});  // no second level
    // Spans do not own their numbers, so keys must be complete before they are made and must
    // outlive them.
    std::vector<std::span<const std::uint32_t>> all;
    for (const auto& k : keys) all.emplace_back(k);
    auto labels = [&](const std::vector<PivotNode>& nodes, std::size_t level) {
        std::vector<std::string> out;
        for (const PivotNode& n : nodes) out.emplace_back(indexes[level].items()[n.item].label());
        return out;
    };
    using S = model::PivotSort;
    const std::vector<S> asc{S::Asc, S::Asc}, desc{S::Desc, S::Desc}, none{S::None, S::None};
    const auto tree = build_item_tree(all, 0, asc, indexes);
    EXPECT_EQ(labels(tree, 0), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(labels(tree[1].children, 1), (std::vector<std::string>{"2", "3"}));  // b and B
    EXPECT_EQ(tree[0].children.size(), 1u);  // the short key drops out below
    EXPECT_EQ(labels(build_item_tree(all, 0, desc, indexes), 0),
              (std::vector<std::string>{"c", "b", "a"}));
    // Without sorting, the groups stand in order of first appearance.
    EXPECT_EQ(labels(build_item_tree(all, 0, none, indexes), 0),
              (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_TRUE(build_item_tree({}, 0, asc, indexes).empty());
    // No key has a third level, so nothing is left to group.
    EXPECT_TRUE(build_item_tree(all, 2, asc, indexes).empty());
}

Accumulator feed(std::initializer_list<Value> values) {
    Accumulator acc;
    for (const Value& v : values) acc.add(v);
    return acc;
}

// A stream prints 6 significant digits by default, so 32/7 compares as 4.57143 and rounding in the
// last bits does not matter. Kinds other than number and error give ?, which no case expects.
std::string shown(const Value& v) {
    if (v.kind() == ValueKind::Error) return std::string(error_literal(v.as_error()));
    if (v.kind() == ValueKind::Number) {
        std::ostringstream out;
        out << v.as_number();
        return out.str();
    }
    return "?";
}

TEST(PivotAggregate, FunctionsOverTheEdgeCases) {
    const Value na = Value::error(ErrorKind::NA), div0 = Value::error(ErrorKind::Div0);
    auto n = [](double x) { return Value::number(x); };
    auto t = [](const char* s) { return Value::text_from_str(s); };
    struct Case {
        Accumulator acc;
        F func;
        std::string want;
    };
    // Texts, booleans and errors add to Count, empty cells do not. Sum and Min return the first
    // error met: #DIV/0! before #REF!. The eight numbers have mean 5 and squared deviations
    // 9+1+1+1+0+0+4+16 = 32, so VarP is 32/8 = 4, StdDevP 2 and Var 32/7. A single number leaves
    // Var a divisor of 0, hence #DIV/0!, while StdDevP is 0. Adding 1e308 twice overflows a
    // double, which gives #NUM! even for the average, though 1e308 itself would fit.
    const Case cases[] = {
        {feed({t("a"), t("b")}), F::Count, "2"},
        {feed({t("a"), t("b")}), F::CountNumbers, "0"},
        {feed({t("a"), t("b")}), F::Sum, "0"},
        {feed({t("a"), t("b")}), F::Average, "#DIV/0!"},
        {feed({t("a"), t("b")}), F::Max, "0"},
        {feed({n(5), na, n(7)}), F::Count, "3"},
        {feed({n(5), na, n(7)}), F::CountNumbers, "2"},
        {feed({n(5), na, n(7)}), F::Sum, "#N/A"},
        {feed({div0, Value::error(ErrorKind::Ref)}), F::Min, "#DIV/0!"},
        {feed({n(3), Value(), n(4)}), F::Count, "2"},
        {feed({n(8)}), F::StdDev, "#DIV/0!"},
        {feed({n(8)}), F::Var, "#DIV/0!"},
        {feed({n(8)}), F::StdDevP, "0"},
        {feed({n(8)}), F::Product, "8"},
        {feed({n(2), n(4), n(4), n(4), n(5), n(5), n(7), n(9)}), F::VarP, "4"},
        {feed({n(2), n(4), n(4), n(4), n(5), n(5), n(7), n(9)}), F::StdDevP, "2"},
        {feed({n(2), n(4), n(4), n(4), n(5), n(5), n(7), n(9)}), F::Var, shown(n(32.0 / 7))},
        {feed({n(-2), n(0)}), F::Product, "0"},
        {feed({n(-2), n(0)}), F::Min, "-2"},
        {feed({Value::boolean(true), Value::boolean(false)}), F::Count, "2"},
        {feed({Value::boolean(true), Value::boolean(false)}), F::Sum, "0"},
        {feed({n(1e308), n(1e308)}), F::Sum, "#NUM!"},
        {feed({n(1e308), n(1e308)}), F::Average, "#NUM!"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(shown(finish_aggregate(cases[i].acc, cases[i].func)), cases[i].want) << i;
    // -2 times 0 is negative zero in floating point; the result must come without the sign, or it
    // would show as -0.
    const Value negative_zero = finish_aggregate(feed({n(-2), n(0)}), F::Product);
    EXPECT_FALSE(std::signbit(negative_zero.as_number()));
}

}  // namespace
}  // namespace calvix::engine

namespace calvix::engine {
namespace {

TEST(PivotItems, TextOrderIsByteOrderOfTheFoldedLabelAtAnyLength) {
    // Texts alike for 16 bytes and more, prefixes of each other, NUL bytes
    // and bytes above 0x7F: the sorted tree must match a plain sort of the
    // folded labels.
    const std::vector<std::string> texts = {
        "region 1234567890123",
        "Region 1234567890124",
        "region 123456789012",
        "region 12345678",
        "region 1234567",
        std::string("ab\0", 3),
        "ab",
        std::string("ab\0c", 4),
        "\xC3\xA9t\xC3\xA9",
        "zz",
        "region 2",
        "REGION 1234567890123x",
    };
    const model::Workbook wb;
    std::vector<ItemIndex> indexes;
    indexes.emplace_back(wb, model::DateGroup::None, "General");
    std::vector<std::vector<std::uint32_t>> keys;
    for (std::size_t r = 0; r < texts.size(); ++r)
        keys.push_back({indexes[0].intern(Value::text_from_str(texts[r]), r)});
    std::vector<std::span<const std::uint32_t>> all;
    for (const auto& k : keys) all.emplace_back(k);
    std::vector<std::string> want;
    for (const IndexedItem& item : indexes[0].items()) want.emplace_back(item.sort_text);
    // std::string compares bytes as unsigned, so the text starting with 0xC3 goes after zz. want
    // is taken from the index's own sort_text, so this checks the order and not the folding.
    std::ranges::sort(want);
    const std::vector<model::PivotSort> asc{model::PivotSort::Asc}, desc{model::PivotSort::Desc};
    std::vector<std::string> got;
    for (const PivotNode& n : build_item_tree(all, 0, asc, indexes))
        got.emplace_back(indexes[0].items()[n.item].sort_text);
    EXPECT_EQ(got, want);
    got.clear();
    for (const PivotNode& n : build_item_tree(all, 0, desc, indexes))
        got.emplace_back(indexes[0].items()[n.item].sort_text);
    // An exact reversal works because no two of the texts fold alike.
    std::ranges::reverse(want);
    EXPECT_EQ(got, want);
}

// The index against one map from item keys to positions in first
// appearance, on random values: ASCII and other texts in several cases
// (the same spelling in shared and in separate storage, temporary texts
// whose storage is freed and reused), numbers, booleans, errors, blanks.
TEST(PivotItems, IndexMatchesAPlainMapOfKeys) {
    const model::Workbook wb;
    std::mt19937_64 rng(61);
    const char* words[] = {"East", "EAST", "east",      "eAsT",     "West",  "north",
                           "Süd",  "SÜD",  "süd",       "Ärger",    "ärger", "",
                           "A",    "a",    "Region 12", "REGION 12"};
    std::vector<Value> shared;
    for (const char* w : words) shared.push_back(Value::text_from_str(w));
    for (int round = 0; round < 20; ++round) {
        ItemIndex index(wb, G::None, "0.0");
        std::map<std::string, std::uint32_t> plain;
        // A freed text's storage may be reused by the next text with another spelling, so an index
        // that knew texts by address alone could answer with the wrong item.
        std::vector<Value> kept;
        for (std::uint64_t r = 0; r < 400; ++r) {
            const auto pick = rng() % 10;
            Value v = pick < 3   ? shared[rng() % shared.size()]
                      : pick < 6 ? Value::text_from_str(words[rng() % std::size(words)])
                      : pick < 7 ? Value::number(static_cast<double>(rng() % 40) / 8)
                      : pick < 8 ? Value::boolean(rng() % 2)
                      : pick < 9 ? Value::error(rng() % 2 ? ErrorKind::NA : ErrorKind::Div0)
                                 : Value();
            const std::string key = pivot_item_for_value(wb, v, G::None, "0.0", r).key;
            // plain.size() is read before the insertion, so a new key gets the next position, 0,
            // 1, 2 and so on, and a known key keeps its own.
            const auto expected =
                plain.try_emplace(key, static_cast<std::uint32_t>(plain.size())).first->second;
            ASSERT_EQ(index.intern(v, r), expected) << "round " << round << " record " << r;
            // Some texts stay alive, the others free their storage at once.
            if (rng() % 2) kept.push_back(std::move(v));
        }
        ASSERT_EQ(index.size(), plain.size());
        for (const auto& [key, position] : plain) EXPECT_EQ(index.items()[position].key, key);
    }
}

}  // namespace
}  // namespace calvix::engine
