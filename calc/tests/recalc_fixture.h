// calc/tests/recalc_fixture.h — a document to recalculate in tests: a
// workbook with its CalcState, cells typed as text ("=A1*2", "5", "" to
// clear), edits that recalculate from the cells they changed, and the values
// and spill maps read back as short texts.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/deps/calc_state.h"
#include "calc/pass/recalc.h"
#include "calc/tests/eval_fixture.h"
#include "core/cell_ref.h"
#include "model/cells/formula.h"

namespace calvix::calc::testing {

// A1-style address of a 0-based cell, for messages.
inline CellKey at(std::string_view a1, std::uint64_t sheet = 0) {
    const auto ref = parse_cell_ref(a1);
    EXPECT_TRUE(ref.has_value()) << a1;
    return ref ? CellKey{sheet, ref->row, ref->col} : CellKey{};
}

struct Document {
    EvalBook book;
    CalcState state;
    Clock const* clock = &system_clock();

    model::Workbook& wb() { return book.wb; }

    // Sets cells without recalculating ("" removes the cell).
    void put(std::string_view a1, std::string_view text, std::uint64_t sheet = 0) {
        const CellKey k = at(a1, sheet);
        if (text.empty()) {
            book.wb.sheet_mut(sheet).remove_cell(k.row, k.col);
        } else {
            book.set(sheet, k.row, k.col, text);
        }
    }
    // Sets `text` as the legacy array formula of `block`, without
    // recalculating.
    void put_array(const RangeRef& block, std::string_view text, std::uint64_t sheet = 0) {
        model::Formula f = model::Formula::from_text(text);
        f.set_array(block);
        model::Cell cell;
        cell.formula = model::FormulaPtr::make(std::move(f));
        EXPECT_TRUE(
            book.wb.sheet_mut(sheet).set_cell(block.start.row, block.start.col, std::move(cell)));
    }
    void recalc_all() { calc::recalc_all(state, book.wb, *clock); }

    // Sets cells and recalculates from them, as a command's commit does.
    void edit(std::vector<std::pair<std::string_view, std::string_view>> cells) {
        std::vector<CellKey> changed;
        for (const auto& [a1, text] : cells) {
            put(a1, text);
            changed.push_back(at(a1));
        }
        calc::recalc_changed(state, book.wb, changed, *clock);
    }
    void edit(std::string_view a1, std::string_view text) { edit({{a1, text}}); }

    // The value the cell shows (stored, else spilled), as a short text.
    std::string shown(std::string_view a1, std::uint64_t sheet = 0) {
        const CellKey k = at(a1, sheet);
        return show(book.wb.sheet(sheet).value_at(k.row, k.col));
    }
    // The spill range stored for the anchor, "" for none.
    std::string spill_of(std::string_view a1, std::uint64_t sheet = 0) {
        const CellKey k = at(a1, sheet);
        for (const auto& [range, anchor] : *book.wb.sheet(sheet).spill_ranges)
            if (anchor == CellRef{k.row, k.col}) return range.to_a1();
        return "";
    }
};

}  // namespace calvix::calc::testing
