// engine/tests/format_fixture.h — helpers of the formatting command tests:
// the style at an A1 cell, protecting a sheet, and the last undo label.
#pragma once

#include "core/cell_ref.h"
#include "engine/command_kit/param_readers.h"
#include "engine/tests/edit_fixture.h"
#include "model/protection/sheet_protection.h"

namespace calvix::engine::test {

class FormatTest : public EditTest {
  protected:
    const model::Style& style(const std::string& a1, std::size_t sheet_index = 0) {
        const CellRef at = *parse_cell_ref(a1);
        return wb().styles->get(wb().sheet(sheet_index).style_at(at.row, at.col));
    }
    // Protects sheet 0, allowing what `allow` sets.
    void protect(void (*allow)(model::SheetProtection&) = nullptr) {
        model::SheetProtection p;
        if (allow) allow(p);
        doc().workbook_mut().sheet_mut(0).protection.write() = p;
    }
    std::string last_undo_label() {
        return doc().undo.empty() ? std::string() : doc().undo[doc().undo.size() - 1].label;
    }
    void select(const std::string& range) { ok("selection.set", Json{{"range", range}}); }
};

}  // namespace calvix::engine::test
