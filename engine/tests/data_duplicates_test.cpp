// Removing duplicate rows: keys compared as shown and lower-cased, the
// first row kept, kept rows closed up with their formulas, comments and
// links, cells beside the block left alone, and the column refusals.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <unordered_set>

#include "core/unicode.h"
#include "engine/tests/data_fixture.h"
#include "model/objects/comment.h"
#include "numfmt/number_format.h"
#include "numfmt/rendered_text.h"

namespace calvix::engine::test {
namespace {

using Strings = std::vector<std::string>;

class DuplicatesTest : public DataTest {
  protected:
    void format(const std::string& a1, std::string_view code) {
        auto& book = doc().workbook_mut();
        const std::uint32_t style = book.styles.write().with_num_fmt_text(0, code);
        const CellRef at = *parse_cell_ref(a1);
        (void)book.sheet_mut(0).set_cell_style(at.row, at.col, style);
    }
};

TEST_F(DuplicatesTest, KeysAreShownTextsLowerCased) {
    struct Case {
        Json first, second;
        std::string first_format, second_format;
        bool duplicates;
    };
    const Case cases[] = {
        {"Apple", "APPLE", "", "", true},
        {"a", "'a ", "", "", false},
        {"10", "'10", "", "", true},
        {"0.5", "0.5", "0%", "", false},
        {"1", "1.0001", "0.0", "0.0", true},
        {nullptr, "=\"\"", "", "", true},
        {"TRUE", "'true", "", "", true},
        {"=NA()", "'#N/A", "", "", true},
        {"\xC3\x84pfel", "\xC3\xA4PFEL", "", "", true},
    };
    for (const Case& c : cases) {
        engine.active_doc = new_blank_workbook(engine);
        column("A1", {"x", c.first, c.second});
        if (!c.first_format.empty()) format("A2", c.first_format);
        if (!c.second_format.empty()) format("A3", c.second_format);
        const Json r = ok("data.removeDuplicates", {{"range", "A2:A3"}, {"header", false}});
        EXPECT_EQ(r["removed"], c.duplicates ? 1 : 0) << c.first.dump() << " " << c.second.dump();
        EXPECT_EQ(r["remaining"], c.duplicates ? 1 : 2) << c.first.dump();
    }
}

TEST_F(DuplicatesTest, NumbersMatchTheTextTheyShowUnderGeneral) {
    // Each number against the text General shows for it (a duplicate) and
    // against that text with one more character (not one).
    const numfmt::NumberFormatPtr general = numfmt::compile_number_format("General");
    for (const double x : {1.0,
                           -1.0,
                           7.0,
                           42.0,
                           -45.0,
                           100.0,
                           123456789.0,
                           -999999999.0,
                           999999999.0,
                           1e9,
                           -1e9,
                           12345678901.0,
                           123456789012.0,
                           0.0,
                           -0.0,
                           2.5,
                           -0.125,
                           1e-7,
                           3.0000000000000004,
                           1e15,
                           4294967296.0}) {
        const std::string text = general->render(Value::number(x), false).text;
        for (const bool same : {true, false}) {
            engine.active_doc = new_blank_workbook(engine);
            auto& s = doc().workbook_mut().sheet_mut(0);
            (void)s.set_value(0, 0, Value::number(x));
            (void)s.set_value(1, 0, Value::text_from_string(same ? std::string(text) : text + "0"));
            const Json r = ok("data.removeDuplicates", {{"range", "A1:A2"}, {"header", false}});
            EXPECT_EQ(r["removed"], same ? 1 : 0) << x << " shown as " << text;
        }
    }
}

TEST_F(DuplicatesTest, ManyRowsKeepTheFirstOfEachKeyAcrossBandsGapsAndSpills) {
    // 300 rows over several bands of the store: keys in A and C (B between
    // them is no key), some rows wholly empty, some with only one key cell.
    std::vector<Json> a{"A"}, b{"B"}, c{"C"};
    std::vector<std::string> expected_a{"A"}, expected_b{"B"};
    std::set<std::pair<std::string, std::string>> seen;
    for (int r = 0; r < 300; ++r) {
        const std::string ka = r % 50 == 7 ? "" : "k" + std::to_string(r % 41);
        const std::string kc = r % 3 == 0 ? "" : std::to_string(r % 5);
        a.push_back(ka.empty() ? Json(nullptr) : Json(ka));
        c.push_back(kc.empty() ? Json(nullptr) : Json(kc));
        b.push_back(Json(std::to_string(r)));
        if (seen.insert({ka, kc}).second) {
            expected_a.push_back(ka);
            expected_b.push_back(std::to_string(r));
        }
    }
    column("A1", a);
    column("B1", b);
    column("C1", c);
    const Json r = ok("data.removeDuplicates",
                      {{"range", "A1:C301"}, {"header", true}, {"columns", {"A", "C"}}});
    EXPECT_EQ(r["remaining"], seen.size());
    EXPECT_EQ(r["removed"], 300 - seen.size());
    EXPECT_EQ(shown_down("A1", expected_a.size()), expected_a);
    EXPECT_EQ(shown_down("B1", expected_b.size()), expected_b);
    EXPECT_EQ(shown("B" + std::to_string(expected_b.size() + 1)), "");

    // A spilled value is a key as the sheet shows it.
    engine.active_doc = new_blank_workbook(engine);
    set("A1", "k");
    set("A2", "=SEQUENCE(2)");
    set("A4", "2");
    EXPECT_EQ(shown("A3"), "2");
    EXPECT_EQ(ok("data.removeDuplicates", {{"range", "A1:A4"}, {"header", true}})["removed"], 1);
}

// Random lists: the rows kept must be the first of each key made plainly from
// the shown texts lower-cased, closed up in order with the cells of the
// columns that are no key, and the reply must count them. Five columns put
// 320 cells in a band, so the cell store's leaves of 256 cut rows apart.
TEST_F(DuplicatesTest, RandomListsKeepTheFirstRowOfEachShownKey) {
    const std::vector<Json> pool = {"a",   "A",   "b",    "\xC3\xA4", "\xC3\x84", "1",
                                    "1.0", "'1",  "TRUE", "'true",    "=NA()",    "'#N/A",
                                    "2.5", "x y", "X Y",  nullptr};
    std::mt19937 rng(4242);
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        engine.active_doc = new_blank_workbook(engine);
        const std::uint32_t lines = 1 + rng() % 200;
        std::vector<Json> a{"A"}, b{"B"}, c{"C"}, d{"D"}, e{"E"};
        for (std::uint32_t r = 0; r < lines; ++r) {
            a.push_back(pool[rng() % pool.size()]);
            b.push_back(pool[rng() % 4]);
            c.push_back(pool[rng() % pool.size()]);
            d.push_back(std::to_string(r));  // the row's identity, never a key
            e.push_back("e" + std::to_string(r));
        }
        column("A1", a);
        column("B1", b);
        column("C1", c);
        column("D1", d);
        column("E1", e);
        std::vector<std::string> key_columns;
        for (const char* col : {"A", "B", "C"})
            if (rng() % 2 == 0) key_columns.push_back(col);
        if (key_columns.empty()) key_columns.push_back("C");
        std::vector<std::string> want;
        std::unordered_set<std::string> seen;
        for (std::uint32_t r = 2; r <= lines + 1; ++r) {
            std::string key;
            for (const std::string& col : key_columns)
                key += lowercase_full(shown(col + std::to_string(r))) + '\x1f';
            if (seen.insert(key).second) want.push_back(shown("D" + std::to_string(r)));
        }
        const Json reply =
            ok("data.removeDuplicates", {{"range", "A1:E" + std::to_string(lines + 1)},
                                         {"header", true},
                                         {"columns", key_columns}});
        EXPECT_EQ(reply, (Json{{"removed", lines - want.size()}, {"remaining", want.size()}}));
        want.insert(want.begin(), "D");
        want.resize(lines + 1);
        EXPECT_EQ(shown_down("D1", lines + 1), want);
        // The last column travels with its row.
        std::vector<std::string> want_e{"E"};
        for (std::size_t i = 1; i < want.size() && !want[i].empty(); ++i)
            want_e.push_back("e" + want[i]);
        want_e.resize(lines + 1);
        EXPECT_EQ(shown_down("E1", lines + 1), want_e);
    }
}

TEST_F(DuplicatesTest, KeptRowsCloseUpWithWhatTheyCarry) {
    // A header, then a, b, a, c, b in A with numbers in B; a formula in C.
    column("A1", {"K", "a", "b", "a", "c", "b"});
    column("B1", {"N", "1", "2", "3", "4", "5"});
    set("C5", "=A5&B5");
    set("D3", "beside");
    auto& s = doc().workbook_mut().sheet_mut(0);
    s.comments.write()[CellRef{4, 0}] = model::Comment{};  // on c, kept
    s.comments.write()[CellRef{3, 0}] = model::Comment{};  // on the second a, removed
    select("A1:C6");
    EXPECT_EQ(ok("data.removeDuplicates", {{"columns", {"A"}}}),
              (Json{{"removed", 2}, {"remaining", 3}}));
    EXPECT_EQ(shown_down("A1", 6), (Strings{"K", "a", "b", "c", "", ""}));
    EXPECT_EQ(shown_down("B1", 6), (Strings{"N", "1", "2", "4", "", ""}));
    // The kept formula reads its own row's cells where it now stands.
    EXPECT_EQ(formula_of("C4"), "A4&B4");
    EXPECT_EQ(shown("C4"), "c4");
    EXPECT_EQ(shown("D3"), "beside");  // outside the block: stays
    EXPECT_TRUE(sheet().comments->contains(CellRef{3, 0}));
    EXPECT_EQ(sheet().comments->size(), 1u);
}

TEST_F(DuplicatesTest, KeyColumnsAndRefusals) {
    column("A1", {"a", "a", "a"});
    column("B1", {"1", "2", "1"});
    column("C1", {"x", "y", "z"});
    // C then A removes what A then C removes.
    EXPECT_EQ(ok("data.removeDuplicates",
                 {{"range", "A1:C3"}, {"header", false}, {"columns", {"B", 0}}})["removed"],
              1);
    EXPECT_EQ(shown_down("C1", 3), (Strings{"x", "y", ""}));
    const std::string refused =
        CommandError::invalid("data.removeDuplicates",
                              "`columns` must name at least one column of the range")
            .text();
    EXPECT_EQ(fails("data.removeDuplicates", {{"range", "A1:C3"}, {"columns", {5}}}), refused);
    EXPECT_EQ(fails("data.removeDuplicates", {{"range", "A1:C3"}, {"columns", {"E"}}}), refused);
    EXPECT_EQ(fails("data.removeDuplicates", {{"range", "A1:C3"}, {"columns", Json::array()}}),
              refused);
    // A single text instead of an array means every column.
    EXPECT_EQ(ok("data.removeDuplicates",
                 {{"range", "A1:C2"}, {"header", false}, {"columns", "A"}})["removed"],
              0);
    // A header on one row, and a range away from the data.
    EXPECT_EQ(ok("data.removeDuplicates", {{"range", "A1:C1"}, {"header", true}}),
              (Json{{"removed", 0}, {"remaining", 0}}));
    EXPECT_EQ(ok("data.removeDuplicates", {{"range", "H10:J20"}, {"header", false}}),
              (Json{{"removed", 0}, {"remaining", 1}}));
    // The table command passes its parameters on.
    EXPECT_EQ(ok("table.removeDuplicates", {{"range", "A1:C2"}, {"header", false}}),
              (Json{{"removed", 0}, {"remaining", 2}}));
}

TEST_F(DuplicatesTest, WholeColumnsClipToTheUsedRows) {
    column("A1", {"H", "1", "1", "2"});
    EXPECT_EQ(ok("data.removeDuplicates", {{"range", "A:A"}}),
              (Json{{"removed", 1}, {"remaining", 2}}));
}

}  // namespace
}  // namespace calvix::engine::test
