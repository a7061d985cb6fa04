// The tab-separated text of a range: the cut of large ranges, hidden rows,
// empty cells, quoting, number formats and the formula view.
#include "engine/display/range_text.h"

#include <gtest/gtest.h>

#include "model/cells/formula.h"

namespace calvix::engine {
namespace {

TEST(RangeTextTest, LargeRangesAreCutToAFixedBlock) {
    struct Case {
        RangeRef range;
        RangeRef written;
    };
    const Case cases[] = {
        // exactly 2,000,000 cells: whole
        {{{0, 0}, {1999, 999}}, {{0, 0}, {1999, 999}}},
        {{{0, 0}, {399'999, 4}}, {{0, 0}, {399'999, 4}}},
        // 2,000,001 cells and more: the 2000 × 1000 block from the start
        {{{0, 0}, {2'000'000, 0}}, {{0, 0}, {1999, 999}}},
        {{{0, 0}, {kLastRow, 1}}, {{0, 0}, {1999, 999}}},
        // the block stops at the grid's edge
        {{{kLastRow - 999, 0}, {kLastRow, kLastCol}}, {{kLastRow - 999, 0}, {kLastRow, 999}}},
        {{{0, kLastCol - 5}, {kLastRow, kLastCol}}, {{0, kLastCol - 5}, {1999, kLastCol}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(clipboard_text_range(c.range), c.written) << c.range.to_a1();
}

TEST(RangeTextTest, RowsFieldsAndQuoting) {
    model::Workbook book;
    model::Sheet& s = book.sheet_mut(0);
    (void)s.set_value(0, 0, Value::number(1.5));
    (void)s.set_value(0, 2, Value::text_from_str("tab\there"));
    (void)s.set_value(1, 0, Value::text_from_str("hidden"));
    model::LineInfo hidden;
    hidden.hidden = true;
    s.rows.write()[1] = hidden;
    s.cols.write()[1] = hidden;  // hidden columns still give their field
    (void)s.set_value(2, 1, Value::text_from_str("q\"uote"));
    (void)s.set_value(3, 2, Value::text_from_str("cr\ronly"));
    const std::uint32_t pct = book.styles.write().with_num_fmt_text(0, "0%");
    (void)s.set_cell(4, 0, model::Cell{Value::number(0.25), {}, pct});
    EXPECT_EQ(range_to_tsv(book, 0, RangeRef{{0, 0}, {4, 2}}),
              "1.5\t\t\"tab\there\"\n"
              "\t\"q\"\"uote\"\t\n"
              "\t\tcr\ronly\n"
              "25%\t\t\n");
    EXPECT_EQ(range_to_tsv(book, 7, RangeRef{{0, 0}, {0, 0}}), "");
}

TEST(RangeTextTest, FormulaViewShowsFormulasUnlessHidden) {
    model::Workbook book;
    model::Sheet& s = book.sheet_mut(0);
    model::Cell f;
    f.formula = model::FormulaPtr::make(model::Formula::from_text("1+1"));
    f.value = Value::number(2);
    (void)s.set_cell(0, 0, f);
    s.show_formulas = true;
    EXPECT_EQ(range_to_tsv(book, 0, RangeRef{{0, 0}, {0, 0}}), "=1+1\n");
    model::Style hide;
    hide.protection.hidden = true;
    f.style = book.styles.write().intern(hide);
    (void)book.sheet_mut(0).set_cell(0, 0, f);
    book.sheet_mut(0).protection.write() = model::SheetProtection{};
    EXPECT_EQ(range_to_tsv(book, 0, RangeRef{{0, 0}, {0, 0}}), "2\n");
}

}  // namespace
}  // namespace calvix::engine
