// Which cells count as check boxes: the cell's own style first, then its
// row's, then its column's; only the exact code "checkbox".
#include "ui/grid/keyboard/checkbox_cell.h"

#include <gtest/gtest.h>

#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/app/tests/app_fixture.h"

namespace calvix::ui::test {
namespace {

struct CheckboxFixture : AppFixture {
    model::Workbook& book() { return (*app.engine->active_document())->workbook_mut(); }
    model::Sheet& sheet() { return book().sheet_mut(0); }
    std::uint32_t style(std::string_view code) {
        return book().styles.write().with_num_fmt_text(0, code);
    }
    bool at(const std::string& cell) {
        select(cell);
        return is_checkbox_cell((*app.engine->active_document())->workbook().sheet(0), *app.engine);
    }
};

TEST(CheckboxCell, TheEffectiveStylesCodeDecides) {
    CheckboxFixture f;
    const std::uint32_t box = f.style("checkbox");
    f.sheet().cols.write()[1].style = box;
    EXPECT_TRUE(f.at("B5"));
    EXPECT_FALSE(f.at("C5"));
    // The row's style wins over the column's.
    f.sheet().rows.write()[5].style = f.style("0.00");
    EXPECT_FALSE(f.at("B6"));
    // A stored cell's own style wins, even style 0.
    f.run("cell.set", Json{{"cell", "B7"}, {"input", "1"}});
    (void)f.sheet().set_cell_style(6, 1, 0);
    EXPECT_FALSE(f.at("B7"));
    (void)f.sheet().set_cell_style(6, 1, box);
    EXPECT_TRUE(f.at("B7"));
    for (std::string_view code : {"Checkbox", "checkbox;@"}) {
        (void)f.sheet().set_cell_style(6, 1, f.style(code));
        EXPECT_FALSE(f.at("B7")) << code;
    }
    // An index past the table is judged by style 0.
    (void)f.sheet().set_cell_style(6, 1, 100000);
    EXPECT_FALSE(f.at("B7"));
}

}  // namespace
}  // namespace calvix::ui::test
