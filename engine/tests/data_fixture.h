// Helpers of the data tools tests: columns of inputs entered at once and
// read back as shown texts, selections, and the rows that are hidden.
#pragma once

#include <string>
#include <vector>

#include "engine/tests/edit_fixture.h"

namespace calvix::engine::test {

class DataTest : public EditTest {
  protected:
    // Enters `inputs` down from `top` (an empty input leaves the cell blank).
    void column(const std::string& top, const std::vector<Json>& inputs) {
        const CellRef at = *parse_cell_ref(top);
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            if (inputs[i].is_null()) continue;
            set(CellRef{at.row + static_cast<std::uint32_t>(i), at.col}.to_a1(), inputs[i]);
        }
    }
    // The shown texts of `count` cells down from `top`.
    std::vector<std::string> shown_down(const std::string& top, std::size_t count) {
        const CellRef at = *parse_cell_ref(top);
        std::vector<std::string> out;
        for (std::size_t i = 0; i < count; ++i)
            out.push_back(shown(CellRef{at.row + static_cast<std::uint32_t>(i), at.col}.to_a1()));
        return out;
    }
    void select(const std::string& a1, std::string active = "") {
        const RangeRef r = *parse_range_ref(a1);
        const CellRef cell = active.empty() ? r.start : *parse_cell_ref(active);
        doc().selection = Selection{{r}, cell, cell};
    }
    // The 1-based numbers of the hidden rows among rows 1 to `last`.
    std::vector<std::uint32_t> hidden_rows(std::uint32_t last = 40) {
        std::vector<std::uint32_t> out;
        for (std::uint32_t r = 0; r < last; ++r)
            if (sheet().row_hidden(r)) out.push_back(r + 1);
        return out;
    }
};

}  // namespace calvix::engine::test
