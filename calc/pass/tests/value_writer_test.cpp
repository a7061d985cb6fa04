// calc/pass/tests/value_writer_test.cpp — a pass's values written band by band on
// several threads give what the one-thread write gives: every cell, the
// cells left without a value, a value held by no stored cell, a NaN stored as
// #NUM!, and an earlier version of the workbook untouched, sharing every band
// whose values did not change.
#include "calc/pass/value_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "calc/base/formula_map.h"
#include "calc/base/pass_tables.h"
#include "calc/tests/recalc_scenarios.h"
#include "model/workbook.h"

namespace calvix::calc {
namespace {

using testing::dump;
using testing::first_difference;

// Two sheets: rows 0-299 of columns A-C on the first, rows 60-200 of column B
// on the second, all numbers.
model::Workbook make_book() {
    model::Workbook book = model::Workbook::without_sheets();
    for (const char* name : {"One", "Two"}) {
        const auto added = book.add_sheet(name);
        EXPECT_TRUE(added.has_value());
    }
    for (std::uint32_t r = 0; r < 300; ++r)
        for (std::uint32_t c = 0; c < 3; ++c) {
            model::Cell cell;
            cell.value = Value::number(r * 10.0 + c);
            (void)book.sheet_mut(0).set_cell(r, c, std::move(cell));
        }
    for (std::uint32_t r = 60; r <= 200; ++r) {
        model::Cell cell;
        cell.value = Value::number(-1.0 * r);
        (void)book.sheet_mut(1).set_cell(r, 1, std::move(cell));
    }
    return book;
}

// The seeds: columns B and C of the first sheet, column B of the second, and
// a few positions without a stored cell (one on a sheet that does not
// exist).
std::vector<CellKey> make_seeds() {
    std::vector<CellKey> seeds;
    for (std::uint32_t r = 0; r < 300; ++r) {
        seeds.push_back({0, r, 1});
        seeds.push_back({0, r, 2});
    }
    seeds.push_back({0, 700, 1});
    for (std::uint32_t r = 60; r <= 200; ++r) seeds.push_back({1, r, 1});
    seeds.push_back({1, 5000, 0});
    seeds.push_back({7, 3, 3});
    return seeds;
}

struct Pass {
    explicit Pass(const std::vector<CellKey>& seeds) {
        FormulaMap::Builder builder;
        for (const CellKey& k : seeds) builder.add(k);
        formulas = std::move(builder).build();
        flags.emplace(formulas);
        memo.emplace(*flags);
    }
    FormulaMap formulas;
    std::optional<SlotFlags> flags;
    std::optional<CellMemo> memo;
};

// Values for the seeds: rows 128-191 of the first sheet keep what they hold
// (their band changes nothing), and so do rows 64-99 (their band changes
// from its middle on); every seventh seed has no value, one is a NaN and one
// a text.
void fill_memo(Pass& pass, const std::vector<CellKey>& seeds) {
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        const CellKey& k = seeds[i];
        if (i % 7 == 3) continue;
        Value v = Value::number(static_cast<double>(i) * 0.5);
        const bool kept = (k.row >= 128 && k.row < 192) || (k.row >= 64 && k.row < 100);
        if (k.sheet == 0 && kept) v = Value::number(k.row * 10.0 + k.col);
        if (k.sheet == 1 && k.row == 100)
            v = Value::number(std::numeric_limits<double>::quiet_NaN());
        if (k.sheet == 0 && k.row == 17 && k.col == 2) v = Value::text_from_str("seventeen");
        pass.memo->assign_slot(i, std::move(v));
    }
}

TEST(ValueWriterTest, WritingBandsAtOnceGivesWhatOneThreadWrites) {
    const std::vector<CellKey> seeds = make_seeds();
    Pass pass(seeds);
    fill_memo(pass, seeds);

    model::Workbook alone = make_book();
    write_values(alone, seeds, {}, *pass.memo, 0, seeds.size());
    const std::string want = dump(alone);
    EXPECT_NE(want, dump(make_book()));

    for (const unsigned threads : {1u, 2u, 3u, 8u, 64u}) {
        SCOPED_TRACE(threads);
        model::Workbook book = make_book();
        const model::Workbook earlier = book;
        const std::string before = dump(earlier);
        write_values_at_once(book, seeds, {}, *pass.memo, threads);
        EXPECT_EQ(first_difference(dump(book), want), "");
        EXPECT_EQ(first_difference(dump(earlier), before), "");
        // The band of rows 128-191 changed nothing: still the earlier one's.
        EXPECT_EQ(book.sheet(0).cells().band(2), earlier.sheet(0).cells().band(2));
        EXPECT_NE(book.sheet(0).cells().band(1), earlier.sheet(0).cells().band(1));
        EXPECT_EQ(book.sheet(0).cells().len(), earlier.sheet(0).cells().len());
    }
    EXPECT_TRUE(alone.sheet(1).value_at(100, 1).is_error());
}

TEST(ValueWriterTest, SlotsBesideTheSeedsAndRepeatedSeeds) {
    // Seeds with repeats and a seed left out of the map (npos): the slots
    // lead to the values.
    std::vector<CellKey> seeds = make_seeds();
    std::vector<CellKey> mapped;
    std::vector<std::size_t> slots;
    std::vector<CellKey> with_repeats;
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        with_repeats.push_back(seeds[i]);
        if (i % 50 == 0) with_repeats.push_back(seeds[i]);
    }
    for (std::size_t i = 0; i < with_repeats.size(); ++i) {
        const bool left_out = i % 11 == 5;
        if (!left_out && (mapped.empty() || mapped.back() != with_repeats[i]))
            mapped.push_back(with_repeats[i]);
        slots.push_back(left_out ? FormulaMap::npos : mapped.size() - 1);
    }
    Pass pass(mapped);
    fill_memo(pass, mapped);

    model::Workbook alone = make_book();
    write_values(alone, with_repeats, slots, *pass.memo, 0, with_repeats.size());
    for (const unsigned threads : {2u, 5u}) {
        SCOPED_TRACE(threads);
        model::Workbook book = make_book();
        write_values_at_once(book, with_repeats, slots, *pass.memo, threads);
        EXPECT_EQ(first_difference(dump(book), dump(alone)), "");
    }
}

}  // namespace
}  // namespace calvix::calc
