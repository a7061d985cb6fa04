// calc/pass/tests/far_book.h — books whose ranges pass the cell limit on
// their area while the cells that hold values do not, and the check that a
// formula over them gives what its bounded twin gives, with the speed
// devices on and off.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "calc/tests/recalc_fixture.h"

namespace calvix::calc::testing {

// A bold style on one cell of Sheet1 that holds no value.
void put_bold_alone(Document& doc, std::string_view a1);

// rows x cols numbers 1, 2, ... row by row from A1 of Sheet1.
void put_block(Document& doc, std::uint32_t rows, std::uint32_t cols);

struct FarFormula {
    const char* formula;  // on Sheet2, over Sheet1
    const char* expected;
    // The twin over the same book, ranges written small enough; none: the
    // same formula over the book with its far cell brought near.
    const char* twin = nullptr;
};

struct FarBook {
    const char* name;
    // Fills Sheet1 (and Sheet2 past its first column); `near` brings the
    // far cell near (row 20).
    std::function<void(Document&, bool near)> fill;
    std::vector<FarFormula> formulas;
};

// Each formula of the book, on Sheet2 from A1 down, with the devices on and
// off, over the book and as its twin.
void expect_far_book(const FarBook& book);

}  // namespace calvix::calc::testing
