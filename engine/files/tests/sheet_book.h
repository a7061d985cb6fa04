// engine/files/tests/sheet_book.h — a one-sheet workbook the writer tests
// fill cell by cell, with the styles they need.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "model/cells/cell.h"
#include "model/workbook.h"

namespace calvix::engine {

struct SheetBook {
    model::Workbook wb;
    model::Sheet& sheet() { return wb.sheet_mut(0); }
    void put(std::uint32_t r, std::uint32_t c, Value v, std::uint32_t style = 0) {
        ASSERT_TRUE(sheet().set_cell(r, c, model::Cell{std::move(v), {}, style}));
    }
    void text(std::uint32_t r, std::uint32_t c, std::string_view t) {
        put(r, c, Value::text_from_str(t));
    }
    std::uint32_t style(const model::Style& s) { return wb.styles.write().intern(s); }
    std::uint32_t format(std::string_view code) {
        return wb.styles.write().with_num_fmt_text(0, code);
    }
};

}  // namespace calvix::engine
