// chart/tests/book_fixture.h — small workbooks for the chart tests that
// resolve series against cells, written from A1 text.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "core/cell_ref.h"
#include "core/value.h"
#include "model/workbook.h"

namespace calvix::chart::testing {

// Builds a workbook with the named sheets, in order, for put() to fill by sheet index and A1 text.
// A sheet that cannot be added fails the test but does not stop the loop, so later sheets would
// then sit at lower indexes than expected.
inline model::Workbook book(std::initializer_list<const char*> names = {"Sheet1"}) {
    model::Workbook b = model::Workbook::without_sheets();
    for (const char* name : names) EXPECT_TRUE(b.add_sheet(name).has_value());
    return b;
}

// The fatal check on the reference leaves only this function; the calling test runs on. The other
// overloads wrap a number or a text and end here.
inline void put(model::Workbook& b, std::size_t sheet, std::string_view a1, Value v) {
    const auto at = parse_cell_ref(a1);
    ASSERT_TRUE(at.has_value()) << a1;
    EXPECT_TRUE(b.sheet_mut(sheet).set_value(at->row, at->col, std::move(v)));
}

inline void put(model::Workbook& b, std::size_t sheet, std::string_view a1, double x) {
    put(b, sheet, a1, Value::number(x));
}

inline void put(model::Workbook& b, std::size_t sheet, std::string_view a1, std::string_view t) {
    put(b, sheet, a1, Value::text_from_str(t));
}

}  // namespace calvix::chart::testing
