// Sorting ranges: the order of mixed values (blanks last both ways), case,
// custom lists and colours, the comparator's consistency, what moves with a
// line (formulas, row records, comments, objects) and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <numeric>
#include <random>

#include "core/unicode.h"
#include "engine/command_families/data/sort/sort_keys.h"
#include "engine/command_kit/param_readers.h"
#include "engine/tests/data_fixture.h"
#include "model/cells/cell_picture.h"
#include "model/objects/comment.h"
#include "model/protection/sheet_protection.h"

namespace calvix::engine::test {
namespace {

using Strings = std::vector<std::string>;

class SortTest : public DataTest {
  protected:
    Json sort_a(const std::string& range, Json key_extra = Json::object(), Json extra = {}) {
        Json key = {{"column", "A"}};
        if (key_extra.is_object()) key.update(key_extra);
        Json params = {{"range", range}, {"header", false}, {"keys", Json::array({key})}};
        if (extra.is_object()) params.update(extra);
        return ok("data.sort", params);
    }
};

TEST_F(SortTest, MixedValuesPutBlanksLastInBothDirections) {
    // 3, b, TRUE, #N/A, an empty text, a blank, A, 1.
    column("A1", {"3", "b", "TRUE", "=NA()", "=\"\"", nullptr, "A", "1"});
    sort_a("A1:A8");
    EXPECT_EQ(shown_down("A1", 8), (Strings{"1", "3", "", "A", "b", "TRUE", "#N/A", ""}));
    EXPECT_EQ(formula_of("A3"), "\"\"");  // the empty text, not the blank
    EXPECT_EQ(cell("A8"), nullptr);
    sort_a("A1:A8", {{"order", "desc"}});
    EXPECT_EQ(shown_down("A1", 8), (Strings{"#N/A", "TRUE", "b", "A", "", "3", "1", ""}));
    EXPECT_EQ(formula_of("A5"), "\"\"");
    EXPECT_EQ(cell("A8"), nullptr);
}

TEST_F(SortTest, EqualKeysKeepTheirOrder) {
    // Errors of different kinds are equal; so are texts differing in case
    // unless case is matched.
    column("A1", {"=NA()", "=1/0"});
    column("B1", {"1", "2"});
    for (const char* order : {"asc", "desc"}) {
        sort_a("A1:B2", {{"order", order}});
        EXPECT_EQ(shown_down("B1", 2), (Strings{"1", "2"})) << order;
    }
    column("A4", {"Apple", "apple"});
    sort_a("A4:A5");
    EXPECT_EQ(shown_down("A4", 2), (Strings{"Apple", "apple"}));
    sort_a("A4:A5", {}, {{"matchCase", true}});
    EXPECT_EQ(shown_down("A4", 2), (Strings{"apple", "Apple"}));
    sort_a("A4:A5", {{"order", "desc"}}, {{"matchCase", true}});
    EXPECT_EQ(shown_down("A4", 2), (Strings{"Apple", "apple"}));
}

TEST_F(SortTest, CustomListsAndNeutralKeys) {
    column("A1", {"x", "High", "LOW", nullptr, "medium", "7"});
    column("B1", {"1", "2", "3", "4", "5", "6"});
    const Json list = Json::array({"Low", "Medium", "High"});
    sort_a("A1:B6", {{"customList", list}});
    EXPECT_EQ(shown_down("B1", 6), (Strings{"3", "5", "2", "1", "6", "4"}));
    // Descending: the unlisted values first in their order, then the list
    // reversed; the blank stays last.
    sort_a("A1:B6", {{"customList", list}, {"order", "desc"}});
    EXPECT_EQ(shown_down("B1", 6), (Strings{"1", "6", "2", "5", "3", "4"}));
    // A neutral first key hands the decision to the next.
    for (const char* by : {"Values", "color", ""}) {
        ok("data.sort", {{"range", "A1:B6"},
                         {"header", false},
                         {"keys", Json::array({{{"column", "A"}, {"by", by}},
                                               {{"column", "B"}, {"order", "desc"}}})}});
        EXPECT_EQ(shown_down("B1", 6), (Strings{"6", "5", "4", "3", "2", "1"})) << by;
    }
}

TEST_F(SortTest, CellColorsInRgbOrderUncolouredLast) {
    column("A1", {"r", "none", "b"});
    auto fill = [&](const char* a1, std::uint32_t rgb) {
        auto& book = doc().workbook_mut();
        model::Style style = book.styles->get(0);
        style.fill.pattern = model::PatternType::Solid;
        style.fill.fg = model::Color::rgb(rgb);
        const std::uint32_t id = book.styles.write().intern(style);
        const CellRef at = *parse_cell_ref(a1);
        (void)book.sheet_mut(0).set_cell_style(at.row, at.col, id);
    };
    fill("A1", 0xFF0000);
    fill("A3", 0x0000FF);
    sort_a("A1:A3", {{"by", "cellColor"}});
    EXPECT_EQ(shown_down("A1", 3), (Strings{"b", "r", "none"}));
}

// The sort ranks each key's values once; its order must be the one the
// comparator of two lines gives, on two keys of mixed values, both ways,
// with and without case.
TEST(SortComparator, TheLineOrderIsTheComparatorsStableOrder) {
    const std::vector<Value> first = {
        Value::number(3),
        Value::text_from_str("b"),
        Value::text_from_str("B"),
        Value(),
        Value::text_from_str("Äpfel"),
        Value::text_from_str("äpfel"),
        Value::boolean(false),
        Value::error(ErrorKind::NA),
        Value::number(3.0000000000000004),
        Value::text_from_str("a"),
        Value::boolean(true),
        Value::text_from_str(""),
        Value::number(-1),
        Value::text_from_str("b"),
        Value::error(ErrorKind::Div0),
        Value::text_from_str("ab"),
    };
    for (const bool descending : {false, true}) {
        for (const bool match_case : {false, true}) {
            std::vector<SortKey> keys(2);
            keys[0].descending = descending;
            keys[1].by = "cellColor";
            SortKeyTable table;
            table.keys = 2;
            for (std::size_t i = 0; i < 64; ++i) {
                SortKeyValue v{first[(i * 7) % first.size()], 0};
                if (v.value.kind() == ValueKind::Text && is_ascii(v.value.as_text())) {
                    v.ascii = true;
                    v.folded = std::string(v.value.as_text());
                    for (char& c : v.folded) c = static_cast<char>(std::tolower(c));
                }
                table.values.push_back(std::move(v));
                table.values.push_back({Value::number(1), static_cast<std::uint32_t>(i % 3)});
            }
            std::vector<std::uint32_t> want(64);
            std::iota(want.begin(), want.end(), 0u);
            std::stable_sort(want.begin(), want.end(), [&](std::uint32_t x, std::uint32_t y) {
                return cell_sort_comparator(table.line(x), table.line(y), keys, match_case) ==
                       Ordering::Less;
            });
            EXPECT_EQ(sorted_line_order(table, keys, match_case), want)
                << "descending " << descending << ", match case " << match_case;
        }
    }
}

// The sort reads its keys straight from the sheet; the order must be the
// one of the table of every line's values, for every kind of key.
TEST_F(SortTest, KeysReadFromTheSheetOrderAsTheTableOfValues) {
    const std::vector<Json> inputs = {"3",     "b",          "B",
                                      nullptr, "\u00C4pfel", "\u00E4pfel",
                                      "FALSE", "=NA()",      "3.0000000000000004",
                                      "a",     "TRUE",       "=\"\"",
                                      "-1",    "b",          "=1/0",
                                      "ab",    "Low",        "high"};
    std::vector<Json> a, b, c;
    for (std::size_t i = 0; i < 90; ++i) {
        a.push_back(inputs[(i * 7) % inputs.size()]);
        b.push_back(inputs[(i * 5 + 3) % inputs.size()]);
        c.push_back(Json(std::to_string(i % 4)));
    }
    column("A1", a);
    column("B1", b);
    column("C1", c);
    ok("home.fillColor", Json{{"range", "C5:C40"}, {"color", "#FF0000"}});
    ok("home.fillColor", Json{{"range", "C20:C30,C70:C80"}, {"color", "#0000FF"}});
    set("E1", "=SEQUENCE(5)");  // spilled values beside the keys
    const RangeRef span = *parse_range_arg("A1:E90");
    for (const bool descending : {false, true}) {
        for (const bool match_case : {false, true}) {
            SortRequest request;
            request.range = span;
            request.match_case = match_case;
            request.keys.resize(4);
            request.keys[0].key_index = 0;
            request.keys[0].descending = descending;
            request.keys[1].key_index = 2;
            request.keys[1].by = "cellColor";
            request.keys[2].key_index = 1;
            request.keys[2].custom_list = std::vector<std::string>{"high", "low", "b"};
            request.keys[2].descending = !descending;
            request.keys[3].key_index = 4;
            request.keys[3].descending = descending;
            const auto table = sort_key_values(wb(), sheet(), span, request);
            const auto want = sorted_line_order(table, request.keys, match_case);
            EXPECT_EQ(span_line_order(wb(), sheet(), span, request), want)
                << "descending " << descending << ", match case " << match_case;
            // One key of values alone, and the columns of the span's first rows.
            std::vector<SortKey> one(request.keys.begin() + 3, request.keys.end());
            std::swap(request.keys, one);
            EXPECT_EQ(span_line_order(wb(), sheet(), span, request),
                      sorted_line_order(sort_key_values(wb(), sheet(), span, request), request.keys,
                                        match_case));
            request.by_columns = true;
            request.keys[0].key_index = 3;
            EXPECT_EQ(span_line_order(wb(), sheet(), span, request),
                      sorted_line_order(sort_key_values(wb(), sheet(), span, request), request.keys,
                                        match_case));
        }
    }
}

// Key cells are read a walk of the store for keys near each other: keys far
// apart, a column keyed twice, keys in either order and a key of spilled
// values must still read what the table of every line's values holds, by
// rows and by columns.
TEST_F(SortTest, KeysFarApartOrRepeatedReadAsTheTableOfValues) {
    const std::vector<Json> inputs = {"7",  "b",    nullptr, "B", "=NA()",
                                      "-2", "TRUE", "a",     "7", "low"};
    const std::uint32_t n = 120;
    for (const char col : std::string("ABDHP")) {
        std::vector<Json> values;
        for (std::uint32_t i = 0; i < n; ++i)
            values.push_back(inputs[(i * (col - 'A' + 3) + col) % inputs.size()]);
        column(std::string(1, col) + "1", values);
    }
    set("J1", "=SEQUENCE(5)");  // a key column of spilled values only
    const RangeRef span = *parse_range_arg("A1:P" + std::to_string(n));
    struct Case {
        bool by_columns;
        std::vector<std::uint32_t> indices;  // the keys' columns, or rows by columns
    };
    const std::vector<Case> cases = {
        {false, {7, 0, 15, 0, 9}},  // far apart, A twice, the spilled J
        {false, {15, 3, 1}},        // descending columns, a gap a walk reads past
        {false, {9}},
        {true, {0, 4, 40, 4, 119}},
        {true, {2, 1, 0}},
    };
    for (const Case& c : cases) {
        SortRequest request;
        request.range = span;
        request.by_columns = c.by_columns;
        for (std::size_t k = 0; k < c.indices.size(); ++k) {
            SortKey key;
            key.key_index = c.indices[k];
            key.descending = k % 2 == 1;
            if (k == 1) key.custom_list = std::vector<std::string>{"low", "b"};
            request.keys.push_back(std::move(key));
        }
        SCOPED_TRACE(std::string(c.by_columns ? "by columns" : "by rows") + ", first key " +
                     std::to_string(c.indices[0]));
        EXPECT_EQ(
            span_line_order(wb(), sheet(), span, request),
            sorted_line_order(sort_key_values(wb(), sheet(), span, request), request.keys, false));
    }
}

// Random lists through the command: every row must land where a plain stable
// sort of the lines by the comparator of two lines' key values puts it. The
// values mix kinds, whole numbers, near numbers (equal as compared) and
// whole numbers past the range where they order exactly, texts differing in case and accents,
// blanks, errors and logicals; keys one to three, either way, with and
// without case, a custom list now and then.
TEST_F(SortTest, RandomListsSortAsAStableSortByTheComparator) {
    const std::vector<Value> whole = {Value::number(3),
                                      Value::number(-1),
                                      Value::number(0),
                                      Value::number(-0.0),
                                      Value::number(12),
                                      Value::number(-7e12),
                                      Value::number(9999999999999.0)};
    const std::vector<Value> near = {
        Value::number(2.5),      Value::number(3.0000000000000004), Value::number(1e15),
        Value::number(1e15 + 1), Value::number(0.1 + 0.2),          Value::number(0.3),
        Value::number(1e-300),
    };
    const std::vector<Value> other = {
        Value::text_from_str("b"),
        Value::text_from_str("B"),
        Value::text_from_str("apple"),
        Value::text_from_str("Apple"),
        Value::text_from_str("\xC3\xA4pfel"),
        Value::text_from_str("\xC3\x84pfel"),
        Value::text_from_str("apfel"),
        Value::text_from_str("ab"),
        Value::text_from_str(""),
        Value::text_from_str("10"),
        Value::boolean(true),
        Value::boolean(false),
        Value::error(ErrorKind::NA),
        Value::error(ErrorKind::Div0),
    };
    std::mt19937 rng(20'261'228);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        engine.active_doc = new_blank_workbook(engine);
        model::Sheet& s = doc().workbook_mut().sheet_mut(0);
        const std::uint32_t lines = 1 + rng() % 300;
        for (std::uint32_t c = 0; c < 5; ++c)
            (void)s.set_value(0, c, Value::text_from_string("H" + std::to_string(c)));
        for (std::uint32_t r = 1; r <= lines; ++r) {
            for (std::uint32_t c = 0; c < 4; ++c) {
                // Even rounds hold whole numbers only, which order exactly.
                const std::uint32_t pick = rng() % 9;
                if (pick == 0) continue;  // a blank
                const std::vector<Value>& from =
                    pick < 4 ? whole : (pick < 6 && round % 2 == 1 ? near : other);
                (void)s.set_value(r, c, from[rng() % from.size()]);
            }
            (void)s.set_value(r, 4, Value::number(r));  // the line's identity
        }
        Json keys = Json::array();
        SortRequest request;
        request.range = RangeRef{{0, 0}, {lines, 4}};
        request.header = true;
        request.match_case = rng() % 2 == 0;
        for (std::uint32_t k = 0, n = 1 + rng() % 3; k < n; ++k) {
            SortKey key;
            key.key_index = rng() % 4;
            key.descending = rng() % 2 == 0;
            Json element = {{"column", std::string(1, static_cast<char>('A' + key.key_index))},
                            {"order", key.descending ? "desc" : "asc"}};
            if (rng() % 5 == 0) {
                key.custom_list = std::vector<std::string>{"apple", "B", "10"};
                element["customList"] = *key.custom_list;
            }
            keys.push_back(element);
            request.keys.push_back(std::move(key));
        }
        const RangeRef span{{1, 0}, {lines, 4}};
        const SortKeyTable table = sort_key_values(wb(), sheet(), span, request);
        std::vector<std::uint32_t> want(lines);
        std::iota(want.begin(), want.end(), 0u);
        std::stable_sort(want.begin(), want.end(), [&](std::uint32_t x, std::uint32_t y) {
            return cell_sort_comparator(table.line(x), table.line(y), request.keys,
                                        request.match_case) == Ordering::Less;
        });
        std::vector<std::vector<Value>> before(lines + 1);
        for (std::uint32_t r = 1; r <= lines; ++r)
            for (std::uint32_t c = 0; c < 5; ++c) before[r].push_back(sheet().value_at(r, c));
        ok("data.sort", {{"range", request.range.to_a1()},
                         {"header", true},
                         {"matchCase", request.match_case},
                         {"keys", keys}});
        for (std::uint32_t i = 0; i < lines; ++i) {
            ASSERT_EQ(sheet().value_at(i + 1, 4).as_number(), want[i] + 1) << "line " << i;
            for (std::uint32_t c = 0; c < 4; ++c)
                ASSERT_TRUE(sheet().value_at(i + 1, c).eq(before[want[i] + 1][c]))
                    << "line " << i << ", column " << c;
        }
        EXPECT_EQ(shown("A1"), "H0");
    }
}

TEST(SortComparator, IsAConsistentOrderOnMixedColumns) {
    // Every triple of a mixed column under every kind of key, both ways:
    // the comparator must be antisymmetric and transitive.
    const std::vector<Value> values = {Value::number(1),
                                       Value::number(-2),
                                       Value::text_from_str("Low"),
                                       Value::text_from_str("b"),
                                       Value::text_from_str(""),
                                       Value::boolean(true),
                                       Value::error(ErrorKind::NA),
                                       Value(),
                                       Value::text_from_str("High"),
                                       Value::error(ErrorKind::Div0)};
    const std::vector<std::uint32_t> ranks = {5, 1, 0, 3, 3, 1, 4, 3, 2, 0};
    for (const char* by : {"values", "list", "cellColor"}) {
        for (const bool descending : {false, true}) {
            SortKey key;
            key.by = std::string(by) == "list" ? "values" : by;
            if (std::string(by) == "list")
                key.custom_list = std::vector<std::string>{"Low", "High"};
            key.descending = descending;
            std::vector<SortKeyValue> kv;
            for (std::size_t i = 0; i < values.size(); ++i) {
                std::uint32_t rank = ranks[i];
                if (key.custom_list)
                    rank =
                        values[i].kind() == ValueKind::Text && values[i].as_text() == "Low"
                            ? 0
                            : (values[i].kind() == ValueKind::Text && values[i].as_text() == "High"
                                   ? 1
                                   : 2);
                kv.push_back({values[i], rank});
            }
            const std::vector<SortKey> keys{key};
            auto cmp = [&](std::size_t a, std::size_t b) {
                return cell_sort_comparator(std::span(&kv[a], 1), std::span(&kv[b], 1), keys,
                                            false);
            };
            const std::size_t n = kv.size();
            for (std::size_t a = 0; a < n; ++a) {
                for (std::size_t b = 0; b < n; ++b) {
                    const Ordering ab = cmp(a, b);
                    ASSERT_EQ(static_cast<int>(ab), -static_cast<int>(cmp(b, a)))
                        << by << descending << a << b;
                    for (std::size_t c = 0; c < n; ++c) {
                        const Ordering bc = cmp(b, c);
                        if (ab != Ordering::Greater && bc != Ordering::Greater && ab == bc)
                            ASSERT_EQ(cmp(a, c), ab) << by << descending << a << b << c;
                        if (ab == Ordering::Less && bc != Ordering::Greater)
                            ASSERT_EQ(cmp(a, c), Ordering::Less) << by << descending << a << b << c;
                    }
                }
            }
            // The blank goes after every other value either way.
            for (std::size_t a = 0; a < n; ++a)
                if (a != 7) EXPECT_EQ(cmp(a, 7), Ordering::Less) << by << descending << a;
        }
    }
}

TEST(SortComparator, CaseTieBreak) {
    EXPECT_EQ(case_tie_break("apple", "Apple"), Ordering::Less);
    EXPECT_EQ(case_tie_break("Apple", "apple"), Ordering::Greater);
    EXPECT_EQ(case_tie_break("aPple", "apPle"), Ordering::Greater);
    EXPECT_EQ(case_tie_break("\xC3\xA4x", "\xC3\x84x"), Ordering::Less);  // äx before Äx
    EXPECT_EQ(case_tie_break("1a", "1a"), Ordering::Equal);
}

// The changed cells a sort reports (the change log a macro's dry run reads):
// every stored cell of the span where it was, then where it went, each in
// row-major order; cells beside the span are not among them.
TEST_F(SortTest, ChangedCellsAreWhereTheCellsWereThenWhereTheyWent) {
    column("A1", {"3", nullptr, "1", "2", "=A1+1"});
    column("B1", {"x", "y", nullptr, "z", nullptr});
    column("C1", {"beside", nullptr, nullptr, nullptr, "beside"});
    const auto stored = [&] {
        std::vector<CellChange> out;
        for (const model::StoredCell c : sheet().cells().range_iter(*parse_range_arg("A1:B5")))
            out.push_back({"Sheet1", c.row, c.col});
        return out;
    };
    std::vector<CellChange> want = stored();
    doc().change_log.emplace();
    sort_a("A1:B5", {{"order", "desc"}});
    const std::vector<CellChange> after = stored();
    want.insert(want.end(), after.begin(), after.end());
    ASSERT_TRUE(doc().change_log);
    EXPECT_EQ(*doc().change_log, want);
    EXPECT_EQ(shown_down("B1", 5), (Strings{"", "x", "z", "", "y"}));
}

TEST_F(SortTest, FormulasMoveWithTheirLines) {
    column("A1", {"4", "3", "2", "1"});
    set("B1", "=A1*2");
    set("C1", "=$A$1*2");
    set("D1", "=A2");  // refers to the row below
    set("F3", "=B1");  // outside the range: unchanged
    ok("data.sort", {{"range", "A1:D4"}, {"header", false}, {"keys", {{{"column", "A"}}}}});
    EXPECT_EQ(formula_of("B4"), "A4*2");
    EXPECT_EQ(shown("B4"), "8");
    EXPECT_EQ(formula_of("C4"), "$A$1*2");
    EXPECT_EQ(formula_of("D4"), "A5");
    EXPECT_EQ(formula_of("F3"), "B1");
    EXPECT_EQ(shown("F3"), "0");  // B1 now belongs to the row of 1, which had no B

    // A reference moved above the first row becomes #REF!.
    column("H1", {"2", "1"});
    set("I2", "=H1");
    ok("data.sort", {{"range", "H1:I2"}, {"header", false}, {"keys", {{{"column", "H"}}}}});
    EXPECT_EQ(formula_of("I1"), "#REF!");
}

TEST_F(SortTest, EachSortedRowIsItsSourceRowAcrossBands) {
    // 150 rows over three bands: keys with ties, texts, blanks, formulas
    // reading a column outside the span, and cells left and right of it.
    const std::uint32_t n = 150;
    for (std::uint32_t r = 1; r <= n; ++r) {
        const std::string row = std::to_string(r);
        set("A" + row, Json(row));
        set("B" + row, Json(std::to_string((r * 37) % 11)));
        if (r % 4 != 0) set("C" + row, Json("t" + std::to_string(r)));
        if (r % 3 == 0) set("D" + row, Json("=A" + row + "*10"));
        if (r % 5 == 0) set("F" + row, Json("x" + row));
    }
    const std::string range = "B1:E" + std::to_string(n);
    const RangeRef span = *parse_range_arg(range);
    SortRequest request;
    request.range = span;
    request.keys.resize(1);
    request.keys[0].key_index = 1;
    request.keys[0].descending = true;
    const std::vector<std::uint32_t> order = span_line_order(wb(), sheet(), span, request);
    const std::vector<std::string> a = shown_down("A1", n), c = shown_down("C1", n),
                                   f = shown_down("F1", n);
    std::vector<std::string> b = shown_down("B1", n), d;
    for (std::uint32_t r = 1; r <= n; ++r) d.push_back(formula_of("D" + std::to_string(r)));
    ok("data.sort",
       {{"range", range}, {"header", false}, {"keys", {{{"column", "B"}, {"order", "desc"}}}}});
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::string row = std::to_string(i + 1);
        SCOPED_TRACE("row " + row);
        EXPECT_EQ(shown("A" + row), a[i]);
        EXPECT_EQ(shown("F" + row), f[i]);
        EXPECT_EQ(shown("B" + row), b[order[i]]);
        EXPECT_EQ(shown("C" + row), c[order[i]]);
        // A moved formula reads the column outside the span at its new row.
        EXPECT_EQ(formula_of("D" + row), d[order[i]].empty() ? "" : "A" + row + "*10");
        if (!d[order[i]].empty()) EXPECT_EQ(shown("D" + row), std::to_string((i + 1) * 10));
    }
}

TEST_F(SortTest, FormulasReadingSortedValuesShowWhatAWholeRecalculationShows) {
    // Values only in the range and no spill on the sheet, so the sort
    // recalculates from the cells it moved; a small range, and one of 5,000
    // lines taken as blocks.
    for (const std::uint32_t lines : {5u, 5'000u}) {
        SCOPED_TRACE(lines);
        const std::string last = std::to_string(lines);
        for (std::uint32_t r = 0; r < lines; ++r) {
            const std::string row = std::to_string(r + 1);
            set("A" + row, Json((r * 7919) % lines));
            // Blank keys go last: B2, blank, is given a text by the sort.
            if (r % 4 != 1) set("B" + row, "t" + std::to_string((r * 31) % 11));
        }
        const std::vector<std::pair<std::string, std::string>> formulas = {
            {"D1", "=A1"},
            {"D2", "=SUM(A1:A" + last + ")/A1"},
            {"D3", "=MATCH(\"t3\",B1:B" + last + ",0)"},
            {"D4", "=INDEX(A1:A" + last + ",2)&B2"},
            {"D5", "=D1*2+A3"},
            {"D6", "=COUNTIF(A1:A3,\">1\")"},
            {"D7", "=SUM(D1:D6)"},
            {"D8", "=B2&\"!\""},
        };
        for (const auto& [at, text] : formulas) set(at, text);
        const auto shown_formulas = [&] {
            std::vector<std::string> out;
            for (const auto& [at, text] : formulas) out.push_back(shown(at));
            return out;
        };
        const std::vector<std::string> before = shown_formulas();
        for (const char* order : {"desc", "asc"}) {
            ok("data.sort", {{"range", "A1:B" + last},
                             {"header", false},
                             {"keys", {{{"column", "B"}, {"order", order}}, {{"column", "A"}}}}});
            const std::vector<std::string> sorted = shown_formulas();
            ok("formulas.calculateNow");
            EXPECT_EQ(sorted, shown_formulas()) << order;
            EXPECT_NE(sorted, before) << order;
        }
        ok("edit.undo");
        ok("edit.undo");
        EXPECT_EQ(shown_formulas(), before);
    }
}

TEST_F(SortTest, DynamicFormulasKeepTheirFlagAndArraysRefuse) {
    column("A1", {"2", "1"});
    {
        // A dynamic-array formula as files bring them.
        model::Formula f = model::Formula::from_text("SEQUENCE(1,2)");
        f.set_dynamic(true);
        model::Cell c;
        c.formula = model::FormulaPtr::make(std::move(f));
        (void)doc().workbook_mut().sheet_mut(0).set_cell(0, 1, std::move(c));
    }
    ok("data.sort", {{"range", "A1:B2"}, {"header", false}, {"keys", {{{"column", "A"}}}}});
    ASSERT_TRUE(cell("B2") && cell("B2")->has_formula());
    EXPECT_TRUE(cell("B2")->formula->dynamic());

    column("E1", {"3", "2", "1"});
    select("F1:F2");
    ok("cell.set", {{"cell", "F1"}, {"input", "=E1:E2*2"}, {"array", true}});
    ASSERT_TRUE(cell("F1")->formula->array());
    for (const char* range : {"E1:F3", "E2:F3", "E1:E1", "F1:F1"}) {
        if (std::string(range) == "E1:E1") continue;  // outside the array block
        EXPECT_EQ(fails("data.sort",
                        {{"range", range}, {"header", false}, {"keys", {{{"column", "E"}}}}}),
                  "You can't change part of an array.")
            << range;
    }
    EXPECT_EQ(shown_down("E1", 3), (Strings{"3", "2", "1"}));
}

// A sort that would move any cell of a dynamic spill (its anchor, which
// holds the formula, or a cell its result fills) is refused as one that cuts
// a legacy array is, by every sort command, and leaves the sheet and the
// undo list as they were; a sort of the cells the spill reads goes through.
TEST_F(SortTest, ASortMeetingASpillIsRefused) {
    column("A1", {"3", "1", "2"});
    set("C1", "=A1:A3*10");
    ASSERT_EQ(shown_down("C1", 3), (Strings{"30", "10", "20"}));
    struct Case {
        const char* id;
        const char* range;
    };
    const Case cases[] = {
        {"data.sort", "C1:C3"},          {"data.sort", "C2:C3"},
        {"data.sort", "C1:C2"},          {"data.sort", "A1:C3"},
        {"data.sortAscending", "C1:C3"}, {"data.sortDescending", "C1:C3"},
        {"data.sortAscending", "C3"},    {"data.sortDescending", "A1:D3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + c.range);
        const std::size_t steps = doc().undo.size();
        Json params = {{"range", c.range}};
        if (std::string(c.id) == "data.sort")
            params.update({{"header", false}, {"keys", {{{"column", "C"}}}}});
        EXPECT_EQ(fails(c.id, params), "You can't change part of an array.");
        EXPECT_EQ(doc().undo.size(), steps);
        EXPECT_EQ(formula_of("C1"), "A1:A3*10");
        EXPECT_EQ(cell("C3"), nullptr);
        EXPECT_EQ(shown_down("C1", 3), (Strings{"30", "10", "20"}));
    }
    // The cells the spill reads sort, and the spill follows them.
    sort_a("A1:A3");
    EXPECT_EQ(shown_down("C1", 3), (Strings{"10", "20", "30"}));
}

// The filter menu's sort of a list that holds a spill: refused the same way.
TEST_F(SortTest, TheFilterMenusSortOfAListWithASpillIsRefused) {
    column("A1", {"N", "3", "1", "2"});
    column("B1", {"Id", "7", "8", "9"});
    set("C1", "Ten");
    set("C2", "=A2:A4*10");
    select("A2");
    EXPECT_EQ(ok("data.filter"), (Json{{"filter", true}, {"range", "A1:C4"}}));
    for (const char* id : {"data.sortAscending", "data.sortDescending"}) {
        EXPECT_EQ(fails(id, Json{{"column", "A"}}), "You can't change part of an array.") << id;
        EXPECT_EQ(shown_down("A2", 3), (Strings{"3", "1", "2"})) << id;
        EXPECT_EQ(shown_down("C2", 3), (Strings{"30", "10", "20"})) << id;
    }
}

// A whole column's spill, sorted from its heading or from a cell of it.
TEST_F(SortTest, AWholeColumnSpillIsNotSorted) {
    for (int r = 1; r <= 10; ++r) set("A" + std::to_string(r), r);
    set("C1", "=A:A*2");
    ASSERT_EQ(shown("C10"), "20");
    for (const char* id : {"data.sortAscending", "data.sortDescending"}) {
        for (const char* range : {"C:C", "C5"}) {
            SCOPED_TRACE(std::string(id) + " " + range);
            select(range);
            EXPECT_EQ(fails(id, Json::object()), "You can't change part of an array.");
            EXPECT_EQ(formula_of("C1"), "A:A*2");
            EXPECT_EQ(shown("C10"), "20");
            EXPECT_EQ(cell(std::string("C") + std::to_string(kMaxRows - 9)), nullptr);
        }
    }
}

TEST_F(SortTest, RowRecordsAndAttachmentsMove) {
    column("A1", {"2", "1", "3"});
    auto& s = doc().workbook_mut().sheet_mut(0);
    s.rows.write()[0].size = 30.0f;
    s.rows.write()[0].custom = true;
    s.rows.write()[1].hidden = true;
    s.comments.write()[CellRef{0, 0}] = model::Comment{};
    ok("data.sort", {{"range", "A1:A3"}, {"header", false}, {"keys", {{{"column", "A"}}}}});
    const model::LineMap& rows = *sheet().rows;
    ASSERT_TRUE(rows.contains(1));
    EXPECT_EQ(rows.at(1).size, 30.0f);  // the height went with the 2
    EXPECT_TRUE(rows.at(1).hidden);     // row 2 stays hidden
    EXPECT_FALSE(rows.at(0).size.has_value());
    EXPECT_FALSE(rows.at(0).hidden);
    EXPECT_TRUE(sheet().comments->contains(CellRef{1, 0}));
    EXPECT_FALSE(sheet().comments->contains(CellRef{0, 0}));
}

// A picture in a cell goes with its line, and the place it left keeps none.
TEST_F(SortTest, CellPicturesMoveWithTheirLines) {
    column("A1", {"2", "1", "3"});
    model::Sheet& s = doc().workbook_mut().sheet_mut(0);
    ASSERT_TRUE(s.set_cell_picture(
        0, 1, model::CellPicturePtr::make(model::CellPicture{{}, "image/png", "p"})));
    ok("data.sort", {{"range", "A1:B3"}, {"header", false}, {"keys", {{{"column", "A"}}}}});
    EXPECT_EQ(shown_down("A1", 3), (Strings{"1", "2", "3"}));
    std::vector<CellRef> places;
    for (const auto& [at, picture] : *sheet().cell_pictures) places.push_back(at);
    EXPECT_EQ(places, (std::vector<CellRef>{CellRef{1, 1}}));
}

TEST_F(SortTest, AlreadySortedChangesNothing) {
    column("A1", {"1", "2", "3"});
    const std::size_t undo = doc().undo.size();
    EXPECT_EQ(sort_a("A1:A3"), (Json{{"sorted", "A1:A3"}}));
    EXPECT_EQ(doc().undo.size(), undo);
    // A header on a two-row range leaves one line: nothing moves.
    column("C1", {"9", "8"});
    EXPECT_EQ(
        ok("data.sort", {{"range", "C1:C2"}, {"header", true}, {"keys", {{{"column", "C"}}}}}),
        (Json{{"sorted", "C2"}}));
    EXPECT_EQ(shown_down("C1", 2), (Strings{"9", "8"}));
}

TEST_F(SortTest, OneColumnSortsClampTheirColumnAndGuessTheHeader) {
    column("A1", {"Name", "b", "a"});
    column("B1", {"N", "1", "2"});
    column("C1", {"K", "5", "4"});
    select("A1", "E1");
    struct Case {
        Json params;
        Strings column_a;
    };
    const Case cases[] = {
        {{{"range", "A1:C3"}, {"column", 10}}, {"Name", "a", "b"}},  // clamped to C
        {{{"range", "A1:C3"}, {"column", "B"}}, {"Name", "b", "a"}},
        {{{"range", "A1:C3"}}, {"Name", "a", "b"}},  // active column E → C
    };
    for (const Case& c : cases) {
        ok("data.sortDescending", {{"range", "A1:C3"}, {"column", "A"}});  // b, a
        ok("data.sortAscending", c.params);
        EXPECT_EQ(shown_down("A1", 3), c.column_a) << c.params.dump();
    }
}

TEST_F(SortTest, KeysAndRefusals) {
    column("A1", {"2", "1"});
    engine.ui_requests.clear();
    EXPECT_EQ(ok("data.sort", {{"range", "A1:A2"}, {"keys", Json::array()}}), Json());
    ASSERT_EQ(engine.ui_requests.size(), 1u);
    EXPECT_EQ(engine.ui_requests[0].dialog, "sort");
    EXPECT_EQ(shown_down("A1", 2), (Strings{"2", "1"}));

    Json keys = Json::array();
    for (int i = 0; i < 64; ++i) keys.push_back({{"column", "A"}});
    keys.push_back({{"column", "12"}});  // unusable: skipped
    ok("data.sort", {{"range", "A1:A2"}, {"header", false}, {"keys", keys}});
    EXPECT_EQ(shown_down("A1", 2), (Strings{"1", "2"}));
    keys.push_back({{"column", "A"}});
    EXPECT_EQ(fails("data.sort", {{"range", "A1:A2"}, {"keys", keys}}),
              CommandError::invalid("data.sort", "too many sort levels (64 max)").text());
    EXPECT_EQ(fails("data.sort",
                    {{"range", "A1:B2"}, {"orientation", "columns"}, {"keys", {{{"row", 0}}}}}),
              CommandError::invalid("data.sort", "sort key row must be 1 or greater").text());
    EXPECT_EQ(fails("data.sortAscending", {{"range", "Sheet9!A1:A2"}}).empty(), false);

    doc().workbook_mut().sheet_mut(0).merges.write().push_back(*parse_range_ref("A2:B2"));
    EXPECT_EQ(
        fails("data.sort", {{"range", "A1:A2"}, {"header", false}, {"keys", {{{"column", "A"}}}}}),
        "To do this, all the merged cells need to be the same size.");
    // Touching only the header line does not matter.
    EXPECT_TRUE(
        run("data.sort", {{"range", "A2:A4"}, {"header", true}, {"keys", {{{"column", "A"}}}}}));

    doc().workbook_mut().sheet_mut(0).protection.write() = model::SheetProtection{};
    EXPECT_EQ(fails("data.sort", {{"range", "D1:D2"}, {"keys", {{{"column", "D"}}}}}),
              "Sorting isn't allowed on this protected sheet (Review \u203A Unprotect Sheet).");
}

}  // namespace
}  // namespace calvix::engine::test
