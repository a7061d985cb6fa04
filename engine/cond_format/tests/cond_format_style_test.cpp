// Conditional-format styling of cells: matching, priorities, merging, figures
// over ranges, scales, bars, icons and date periods.
#include "engine/cond_format/cond_format_style.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cell_ref.h"
#include "model/rules/conditional_format.h"
#include "model/workbook.h"

namespace calvix::engine {
namespace {

using model::CfRule;
using model::CondFormat;
using K = model::CfValueKind;

// The text has to be a valid range, because the parse result is dereferenced without a check.
RangeRef r(const char* a1) {
    return *parse_range_ref(a1);
}

// A workbook together with the cache its cells are styled through. Neither `put` nor `add` clears
// that cache, so a cell changed after a call to `at` can still be styled from the earlier values
// until the test calls `cache.clear()`.
struct Book {
    model::Workbook wb;
    CfStatsCache cache;

    model::Sheet& sheet() { return wb.sheet_mut(0); }
    // A failed ASSERT here returns from this helper only, and the calling test runs on.
    void put(std::uint32_t row, std::uint32_t col, Value v) {
        ASSERT_TRUE(sheet().set_value(row, col, std::move(v)));
    }
    // Fills column A downwards from A1, one value per row.
    void column(std::vector<Value> values) {
        for (std::uint32_t i = 0; i < values.size(); ++i) put(i, 0, std::move(values[i]));
    }
    // Rules are appended in call order but carry their own priority, so a test can add them in one
    // order and have them applied in another.
    void add(const char* range, CfRule rule, std::uint32_t priority = 1, bool stop = false) {
        sheet().cond_formats.write().push_back(
            CondFormat{{r(range)}, std::move(rule), priority, stop});
    }
    // Empty when no rule gives the cell anything. The real clock is the default, so a test whose
    // result depends on the date has to pass a fixed one.
    std::optional<CfOutcome> at(std::uint32_t row, std::uint32_t col,
                                const Clock& clock = system_clock()) {
        return cond_format_style(cache, wb, 0, row, col, clock);
    }
    // True only for an outcome that holds a style. A cell with nothing but a colour scale, bar or
    // icon counts as not styled.
    bool styled(std::uint32_t row, std::uint32_t col) {
        const auto out = at(row, col);
        return out && out->style;
    }
};

model::Style bold() {
    model::Style s;
    s.font.bold = true;
    return s;
}
// The pattern is set along with the colour because tests read `fill.pattern` to tell whether this
// style was applied: Solid if it was, None if it was not.
model::Style filled(std::uint32_t rgb) {
    model::Style s;
    s.fill.pattern = model::PatternType::Solid;
    s.fill.fg = model::Color::rgb(rgb);
    return s;
}

// Styles merge property by property, the lower priority number winning where both rules set the
// same one. The priority 2 rule is added first, so a merge by insertion order would fail here.
// Fill and number format come from the italic style, while bold and the font colour, which that
// style leaves unset, are filled in by the other.
TEST(CondFormatStyle, PriorityMergeAndStopIfTrue) {
    Book b;
    b.put(0, 0, Value::number(5));
    model::Style first = filled(0xFF0000);
    first.font.italic = true;
    first.num_fmt = model::SharedText("0.00");
    model::Style second = filled(0x00FF00);
    second.font.bold = true;
    second.font.color = model::Color::rgb(0x0000FF);
    second.num_fmt = model::SharedText("0%");
    b.add("A1", {CfRule::NoBlanks{second}}, 2);
    b.add("A1", {CfRule::NoErrors{first}}, 1);
    auto out = b.at(0, 0);
    ASSERT_TRUE(out && out->style);
    EXPECT_EQ(out->style->fill.fg, model::Color::rgb(0xFF0000));  // the first rule's fill
    EXPECT_TRUE(out->style->font.bold && out->style->font.italic);
    EXPECT_EQ(out->style->font.color, model::Color::rgb(0x0000FF));
    EXPECT_EQ(out->style->num_fmt.view(), "0.00");

    // A scale met before a stopping rule still applies; a later style does not.
    Book s;
    s.put(0, 0, Value::number(5));
    s.add("A1",
          {CfRule::ColorScale{
              {{K{K::Min{}}, model::Color::rgb(0)}, {K{K::Max{}}, model::Color::rgb(0xFFFFFF)}}}},
          1);
    // The last argument makes this the stopping rule. Its own bold still applies, but the fill at
    // priority 3 is not reached, which is why the pattern below stays None.
    s.add("A1", {CfRule::NoErrors{bold()}}, 2, true);
    s.add("A1", {CfRule::NoBlanks{filled(0x123456)}}, 3);
    out = s.at(0, 0);
    ASSERT_TRUE(out && out->style && out->color_scale);
    EXPECT_EQ(out->style->fill.pattern, model::PatternType::None);
    EXPECT_TRUE(out->style->font.bold);
}

TEST(CondFormatStyle, RangeFigureRules) {
    Book b;  // A1:A6 = 1, 2, 2, "a", "A", empty
    b.column({Value::number(1), Value::number(2), Value::number(2), Value::text_from_str("a"),
              Value::text_from_str("A")});
    // Row 6 is A7, just below the rule's range, so A6 is a blank with a filled cell beneath it
    // instead of the end of the data.
    ASSERT_TRUE(b.sheet().set_value(6, 0, Value::number(0)));
    b.add("A1:A6", {CfRule::Duplicate{bold()}});
    // "a" and "A" mark each other, so letter case is ignored. The blank A6 is not a duplicate of
    // anything.
    const bool dup[] = {false, true, true, true, true, false};
    for (std::uint32_t i = 0; i < 6; ++i) EXPECT_EQ(b.styled(i, 0), dup[i]) << i;

    Book u;
    u.column({Value::number(1), Value::number(2), Value::number(2)});
    u.add("A1:A4", {CfRule::Unique{bold()}});
    EXPECT_TRUE(u.styled(0, 0));
    EXPECT_FALSE(u.styled(1, 0));
    EXPECT_FALSE(u.styled(3, 0));  // empty: never marked

    // Ten percent of five cells is half a cell, yet one is still marked, so a small percentage
    // does not round down to nothing.
    Book t;  // top 10 percent of five numbers: only the largest
    t.column(
        {Value::number(3), Value::number(9), Value::number(1), Value::number(7), Value::number(5)});
    t.add("A1:A5", {CfRule::Top10{false, true, 10, bold()}});
    for (std::uint32_t i = 0; i < 5; ++i) EXPECT_EQ(t.styled(i, 0), i == 1) << i;

    // The average of 1, 2, 3 is 2, so the middle cell is the one that tells the `equal` flag
    // apart: it is marked only when that flag is set. With `below` set and `equal` unset, only the
    // 1 is marked.
    struct Avg {
        bool below, equal;
        std::vector<bool> marks;
    };
    for (const Avg& a :
         {Avg{false, false, {false, false, true}}, Avg{false, true, {false, true, true}},
          Avg{true, false, {true, false, false}}}) {
        Book v;
        v.column({Value::number(1), Value::number(2), Value::number(3)});
        v.add("A1:A3", {CfRule::AboveAverage{a.below, a.equal, 0, bold()}});
        for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(v.styled(i, 0), a.marks[i]) << i;
    }
}

TEST(CondFormatStyle, ScalesBarsAndIcons) {
    Book b;
    // The -10 lands in A4, below the rule's range. It must neither get a colour nor lower the
    // minimum: with 0 as the minimum, 50 sits exactly halfway, and green and blue fall from 255 to
    // 127.5, rounded to 128.
    b.column({Value::number(0), Value::number(50), Value::number(100), Value::number(-10)});
    b.add("A1:A3", {CfRule::ColorScale{{{K{K::Min{}}, model::Color::rgb(0xFFFFFF)},
                                        {K{K::Max{}}, model::Color::rgb(0xFF0000)}}}});
    EXPECT_EQ(b.at(1, 0)->color_scale, (model::Rgb{255, 128, 128}));
    EXPECT_EQ(b.at(3, 0), std::nullopt);  // outside the rule's range

    Book d;
    d.column({Value::number(0), Value::number(50), Value::number(100)});
    d.add("A1:A3", {CfRule::DataBar{K{K::Min{}}, K{K::Max{}}, model::Color(), true, false}});
    // The halfway value fills 0.55 rather than 0.5, which fits 0.1 + 0.9 × 0.5: a bar above the
    // minimum starts from a tenth of the width. The minimum itself gets no bar at all, not a
    // tenth.
    EXPECT_FLOAT_EQ(d.at(1, 0)->data_bar->fill, 0.55f);
    EXPECT_FLOAT_EQ(d.at(0, 0)->data_bar->fill, 0.0f);
    // The rule was given a default `Color()`, so this is the colour a bar falls back to.
    EXPECT_EQ(d.at(1, 0)->data_bar->color, (model::Rgb{99, 142, 198}));
    // The bar's last flag is false, and that is what hides the number. The icon rule below passes
    // true in its last place and keeps the number shown.
    EXPECT_TRUE(d.at(1, 0)->hide_value);

    Book n;  // all negative: the minimum is the baseline
    n.column({Value::number(-10), Value::number(-5), Value::number(-1)});
    n.add("A1:A3", {CfRule::DataBar{K{K::Min{}}, K{K::Max{}}, model::Color(), false, true}});
    EXPECT_FLOAT_EQ(n.at(0, 0)->data_bar->fill, 0.0f);
    EXPECT_FLOAT_EQ(n.at(2, 0)->data_bar->fill, 1.0f);

    Book i;  // 0..100 in steps of 10; five arrows at 0, 20, 40, 60, 80 percent
    for (std::uint32_t k = 0; k <= 10; ++k) i.put(k, 0, Value::number(k * 10.0));
    // The empty threshold list leaves the set to its built-in steps. The value 30 is 30 percent of
    // the span, past 20 but short of 40, so it takes icon 1.
    i.add("A1:A11", {CfRule::IconSet{"5Arrows", {}, false, true}});
    EXPECT_EQ(i.at(0, 0)->icon->second, 0u);
    EXPECT_EQ(i.at(3, 0)->icon->second, 1u);
    EXPECT_EQ(i.at(10, 0)->icon->second, 4u);
    EXPECT_FALSE(i.at(10, 0)->hide_value);
    Book i3;
    for (std::uint32_t k = 0; k <= 10; ++k) i3.put(k, 0, Value::number(k * 10.0));
    // Here the third field is true, which turns the icon order round: with three icons, the top
    // value goes from index 2 to 0 and the bottom one from 0 to 2.
    i3.add("A1:A11", {CfRule::IconSet{"3TrafficLights1", {}, true, true}});
    EXPECT_EQ(i3.at(10, 0)->icon->second, 0u);  // reversed
    EXPECT_EQ(i3.at(0, 0)->icon->second, 2u);
}

TEST(CondFormatStyle, ErrorsAndTextRules) {
    Book b;
    b.put(0, 0, Value::error(ErrorKind::Div0));
    b.put(1, 0, Value::text_from_str("Straße"));
    struct Case {
        CfRule rule;
        bool on_error, on_text;
    };
    // An error cell is not blank and contains no text, so NoBlanks and NotContainsText match it,
    // while "DIV" is not found in it and a comparison with 1 fails even for NotEqual. Text is
    // matched without regard to case, one letter for one letter: "ẞE" ends "Straße", but "SSE"
    // does not, because ß is not spread out into two letters.
    const Case cases[] = {
        {{CfRule::Errors{bold()}}, true, false},
        {{CfRule::NotContainsText{"x", bold()}}, true, true},
        {{CfRule::NoBlanks{bold()}}, true, true},
        {{CfRule::CellIs{model::RuleOperator::NotEqual, "1", std::nullopt, bold()}}, false, true},
        {{CfRule::ContainsText{"DIV", bold()}}, false, false},
        {{CfRule::ContainsText{"STRASSE", bold()}}, false, false},
        {{CfRule::BeginsWith{"STR", bold()}}, false, true},
        {{CfRule::EndsWith{"SSE", bold()}}, false, false},
        {{CfRule::EndsWith{"ẞE", bold()}}, false, true},
    };
    // A new book per case keeps each rule alone, with no style merged in from the case before.
    for (const Case& c : cases) {
        Book k;
        k.put(0, 0, Value::error(ErrorKind::Div0));
        k.put(1, 0, Value::text_from_str("Straße"));
        k.add("A1:A2", c.rule);
        EXPECT_EQ(k.styled(0, 0), c.on_error) << static_cast<int>(c.rule.kind());
        EXPECT_EQ(k.styled(1, 0), c.on_text) << static_cast<int>(c.rule.kind());
    }
}

TEST(CondFormatStyle, FormulaRulesMoveFromTheBaseCell) {
    Book b;
    b.column({Value::number(1), Value::number(5), Value::number(9)});
    for (std::uint32_t i = 0; i < 3; ++i) b.put(i, 1, Value::number(4));
    b.add("A1:A3", {CfRule::Expression{"=A1>B1", bold()}});
    // The bounds are given high first, 4 × 2 = 8 and then 2, so Between has to accept them in
    // either order.
    b.add("A1:A3",
          {CfRule::CellIs{model::RuleOperator::Between, "=B1*2", std::string("2"), filled(1)}}, 2);
    EXPECT_EQ(b.at(0, 0), std::nullopt);  // 1 > 4 fails; 2 ≤ 1 fails
    EXPECT_TRUE(b.at(1, 0)->style->font.bold);
    EXPECT_EQ(b.at(1, 0)->style->fill.pattern, model::PatternType::Solid);  // 2 ≤ 5 ≤ 8
    // A3 is 9, above the upper bound of 8, so it gets no fill. Its style exists at all because 9 >
    // 4 makes the first rule match.
    EXPECT_EQ(b.at(2, 0)->style->fill.pattern, model::PatternType::None);
    Book e;  // a formula that fails only fails to match
    // The first formula parses and evaluates to an error, while the second does not parse. Both
    // have to leave the cell without an outcome.
    e.put(0, 0, Value::number(1));
    e.add("A1", {CfRule::Expression{"=1/0", bold()}});
    e.add("A1", {CfRule::Expression{"=(", bold()}});
    EXPECT_EQ(e.at(0, 0), std::nullopt);
}

// A rule's formula reads a whole column as a cell's formula does: all of
// it, the blanks past the sheet's used cells too.
TEST(CondFormatStyle, FormulaRulesSeeWholeColumns) {
    // A column has 1,048,576 rows and B3 is the one filled cell of column B, so 1,048,575 blanks
    // remain. Columns B and C together give 2 × 1,048,576 - 1 = 2,097,151. MATCH finds its first
    // blank in B1, hence 1.
    const char* const formulas[] = {
        "=COUNTBLANK($B:$B)=1048575",         "=SUMPRODUCT(--($B:$B=\"\"))=1048575",
        "=COUNTIF($B:$B,\"\")=1048575",       "=ROWS($B:$B*1)=1048576",
        "=COUNTBLANK(($B:$B,$C:$C))=2097151", "=MATCH(TRUE,INDEX($B:$B=\"\",0),0)=1",
    };
    for (const char* f : formulas) {
        Book b;
        b.put(0, 0, Value::number(1));
        b.put(2, 1, Value::number(5));
        b.add("A1", {CfRule::Expression{f, bold()}});
        EXPECT_TRUE(b.styled(0, 0)) << f;
    }
}

TEST(CondFormatStyle, TimePeriodsUseTheLocalDateOfTheClock) {
    // Milliseconds in a day, the unit the clock counts in. Day 20806 since 1970 is serial 20806 +
    // 25569 = 46375, the "today" of the table.
    constexpr double kDay = 86'400'000.0;
    // Local Saturday 2026-12-19, one minute after midnight.
    const FixedClock clock(20806 * kDay + 60'000.0);
    struct Case {
        const char* period;
        double serial;
        bool match;
    };
    // Weeks run Sunday to Saturday, so with today a Saturday this week is 46369 to 46375 and the
    // next day already belongs to nextWeek. The last seven days include today, which makes 46369
    // the first of them. The month cases sit on the edges: 1 December, 30 November and 1 January.
    // "Today" with a capital matches nothing, as period names are case-sensitive.
    const Case cases[] = {
        {"today", 46375, true},     {"today", 46374, false},    {"yesterday", 46374, true},
        {"tomorrow", 46376, true},  {"thisWeek", 46369, true},  {"thisWeek", 46376, false},
        {"lastWeek", 46368, true},  {"nextWeek", 46376, true},  {"last7Days", 46368, false},
        {"last7Days", 46369, true}, {"thisMonth", 46357, true}, {"lastMonth", 46356, true},
        {"nextMonth", 46388, true}, {"Today", 46375, false},
    };
    for (const Case& c : cases) {
        Book b;
        // The added 0.75 is 18:00, so the match has to go by the date and ignore the time of day.
        b.put(0, 0, Value::number(c.serial + 0.75));
        b.add("A1", {CfRule::TimePeriod{c.period, bold()}});
        const auto out = b.at(0, 0, clock);
        EXPECT_EQ(out.has_value(), c.match) << c.period << " " << c.serial;
    }
}

TEST(CondFormatStyle, DuplicatesCompareTheShownText) {
    // Looks for bold itself rather than for any style: when the rank rule is present it puts a
    // fill on the largest number, and `styled` would take that for a duplicate.
    const auto bold_at = [](Book& b, std::uint32_t row) {
        const auto out = b.at(row, 0);
        return out && out->style && out->style->font.bold;
    };
    struct Case {
        const char* what;
        std::vector<Value> column;
        std::vector<bool> duplicate;
    };
    // Values count as equal when they read the same at 15 significant digits. 0.1 + 0.2 is not the
    // same double as 0.3 but shows as 0.3, and 1e20 + 65536 shows as 1e20. 1.00000000000001e20
    // differs in its fifteenth digit and so stands alone. In the second case a number also meets a
    // text of the same spelling.
    const Case cases[] = {
        {"numbers of one text, numbers alone",
         {Value::number(0.1 + 0.2), Value::number(0.3), Value::number(-0.0), Value::number(0.0),
          Value::number(1e20), Value::number(1e20 + 65536), Value::number(1.00000000000001e20)},
         {true, true, true, true, true, true, false}},
        {"numbers and texts",
         {Value::number(0.1 + 0.2), Value::text_from_str("0.3"), Value::text_from_str("5"),
          Value::number(5), Value::number(1e20), Value::text_from_str("1e+20"), Value::number(7)},
         {true, true, true, true, true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A rank rule over the same cells reads them first; the duplicate
        // rule shares that reading.
        for (const bool shared : {false, true}) {
            Book b;
            b.column(c.column);
            if (shared) b.add("A1:A7", {CfRule::Top10{false, false, 1, filled(0xFF0000)}}, 1);
            b.add("A1:A7", {CfRule::Duplicate{bold()}}, 2);
            for (std::uint32_t i = 0; i < c.duplicate.size(); ++i)
                EXPECT_EQ(bold_at(b, i), c.duplicate[i]) << i << (shared ? " shared" : "");
        }
    }
}

TEST(CondFormatStyle, FiguresComeOnceFromTheCache) {
    Book b;
    b.column({Value::number(1), Value::number(2), Value::number(3)});
    b.add("A1:A3", {CfRule::Top10{false, false, 1, bold()}});
    b.add("C1:C3", {CfRule::NoBlanks{bold()}});
    EXPECT_TRUE(b.styled(2, 0));
    // One entry, not two: the NoBlanks rule over column C does not cover A3 and needs no figures
    // of its range.
    EXPECT_EQ(b.cache.stats.size(), 1u);
    // With fresh figures the 10 would take the top place from the 3 in A3. That A3 stays marked
    // shows that the first reading is used again.
    b.put(0, 0, Value::number(10));  // the cache is now stale by contract
    EXPECT_TRUE(b.styled(2, 0));
    EXPECT_EQ(b.cache.stats.at(0).numbers, (std::vector<double>{1, 2, 3}));
    // A sheet index the workbook does not have gives no outcome, just as a cell that no rule
    // covers does on the next line.
    EXPECT_EQ(cond_format_style(b.cache, b.wb, 7, 0, 0), std::nullopt);
    EXPECT_EQ(b.at(5, 5), std::nullopt);
}

// What a rule's formulas give is kept per cell and per formula: a cell drawn
// again evaluates nothing, and no cell or formula takes another's value.
TEST(CondFormatStyle, FormulaValuesAreKeptPerCellAndFormula) {
    Book b;
    b.column({Value::number(1), Value::number(7), Value::number(3)});
    for (std::uint32_t i = 0; i < 3; ++i) b.put(i, 1, Value::number(2.0 * i));
    b.add("A1:A3", {CfRule::Expression{"=A1>5", bold()}});
    // Between B1-1 and 3: two formulas of one rule, at each cell.
    b.add("B1:B3",
          {CfRule::CellIs{model::RuleOperator::Between, "=B1-1", std::string("=3"), bold()}}, 2);
    // A long text is worked out again each time rather than kept.
    b.put(0, 2, Value::text_from_str(std::string(100, 'x')));
    b.add("C1", {CfRule::CellIs{model::RuleOperator::Equal, "=REPT(\"x\",100)", {}, bold()}}, 3);
    // The second pass asks for the same cells again, so it checks the kept values against the same
    // expected marks.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ((std::vector<bool>{b.styled(0, 0), b.styled(1, 0), b.styled(2, 0)}),
                  (std::vector<bool>{false, true, false}));
        EXPECT_EQ((std::vector<bool>{b.styled(0, 1), b.styled(1, 1), b.styled(2, 1)}),
                  (std::vector<bool>{true, true, false}));
        EXPECT_TRUE(b.styled(0, 2));
    }
    // Three values of the Expression rule plus two bounds at each of three cells make 9. The REPT
    // text is not among them.
    EXPECT_EQ(b.cache.results.size(), 9u);
    // Kept, not evaluated again: a change the cache is not told of stays
    // unseen until it starts over, as its owner makes it for a new version.
    b.put(0, 0, Value::number(9));
    // B3 becomes 3, which lies within its bounds of 2 and 3, but that shows only after the clear.
    b.put(2, 1, Value::number(3));
    EXPECT_FALSE(b.styled(0, 0));
    b.cache.clear();
    EXPECT_TRUE(b.styled(0, 0));
    EXPECT_TRUE(b.styled(2, 1));
}

// A cache serves one sheet of one workbook: another sheet, or another
// workbook, starts it over instead of taking the values kept for the first.
TEST(CondFormatStyle, TheCacheServesOneSheetOfOneWorkbook) {
    Book b;
    // The new workbook already has sheet 0, so the added one is sheet 1. Both carry the same rule
    // over the same cell and differ only in the value of A1, so a result carried across would
    // show.
    ASSERT_TRUE(b.wb.add_sheet("Second"));
    for (std::uint64_t sheet : {0u, 1u})
        b.wb.sheet_mut(sheet).cond_formats.write().push_back(
            CondFormat{{r("A1")}, {CfRule::Expression{"=A1>5", bold()}}, 1, false});
    ASSERT_TRUE(b.wb.sheet_mut(0).set_value(0, 0, Value::number(9)));
    ASSERT_TRUE(b.wb.sheet_mut(1).set_value(0, 0, Value::number(1)));
    EXPECT_TRUE(cond_format_style(b.cache, b.wb, 0, 0, 0));
    EXPECT_FALSE(cond_format_style(b.cache, b.wb, 1, 0, 0));
    // Going back to sheet 0 must give its own result again, not the one just worked out for sheet
    // 1.
    EXPECT_TRUE(cond_format_style(b.cache, b.wb, 0, 0, 0));
    // The copy has the same rules and the last call used the same sheet index, so the sheet number
    // alone cannot tell the cache to start over. The workbook has to be compared too.
    model::Workbook other = b.wb;
    ASSERT_TRUE(other.sheet_mut(0).set_value(0, 0, Value::number(1)));
    EXPECT_FALSE(cond_format_style(b.cache, other, 0, 0, 0));
}

// A formula that reads the clock is evaluated at every call; the others are
// kept, the thresholds of a bar each by its own place.
TEST(CondFormatStyle, OnlyValuesThatDoNotReadTheClockAreKept) {
    constexpr double kDay = 86'400'000.0;
    // Subtracting 25569, the serial of 1970-01-01, turns a date serial into days since 1970. The
    // half day sets the clock to noon, away from either date boundary.
    FixedClock clock((46000 - 25569) * kDay + kDay / 2);
    Book b;
    b.column({Value::number(46000), Value::number(5), Value::number(10)});
    b.add("A1", {CfRule::Expression{"=A1=TODAY()", bold()}});
    b.add("A2:A3",
          {CfRule::DataBar{K{K::Formula{"=0"}}, K{K::Formula{"=10"}}, model::Color(), true, true}});
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_TRUE(b.at(0, 0, clock));
        EXPECT_FLOAT_EQ(b.at(1, 0, clock)->data_bar->fill, 0.55f);
        EXPECT_FLOAT_EQ(b.at(2, 0, clock)->data_bar->fill, 1.0f);
    }
    EXPECT_EQ(b.cache.results.size(), 4u);  // the bar's two thresholds at two cells
    // Only the clock moves, and the cache is not cleared. TODAY() is now 46001 and A1 still holds
    // 46000, so a kept result would wrongly go on matching.
    clock.set((46001 - 25569) * kDay + kDay / 2);
    EXPECT_EQ(b.at(0, 0, clock), std::nullopt);
}

// Positions are counted row by row across the used range, 121 × 16,384 = 1,982,464 for A122. The
// text in the last cell is what stretches that range over the whole sheet, and being text it adds
// no number of its own. As the 5 in A201 is not read, the 2 ranks first.
TEST(CondFormatStyle, RuleFiguresReadAtMostTwoMillionPositionsPerRange) {
    Book b;  // the used range is the whole sheet: 16,384 positions a row
    b.put(0, 0, Value::number(1));
    b.put(121, 0, Value::number(2));  // position 1,982,464: read
    b.put(200, 0, Value::number(5));  // position 3,276,800: past the cap
    b.put(kLastRow, kLastCol, Value::text_from_str("end"));
    b.add("A:XFD", {CfRule::Top10{false, false, 1, bold()}});
    EXPECT_TRUE(b.styled(121, 0));
    EXPECT_EQ(b.cache.stats.at(0).numbers, (std::vector<double>{1, 2}));
}

}  // namespace
}  // namespace calvix::engine
