// calc/pass/tests/far_book.cpp — the far books' fills and their check.
#include "calc/pass/tests/far_book.h"

#include <gtest/gtest.h>

#include <string>

#include "core/plain_evaluation.h"
#include "core/value.h"
#include "model/styles/style.h"
#include "model/workbook.h"

namespace calvix::calc::testing {

// The style is interned first because the cell stores only its index. A failed assertion returns
// from this helper alone, so the caller's fill goes on.
void put_bold_alone(Document& doc, std::string_view a1) {
    model::Style bold;
    bold.font.bold = true;
    const std::uint32_t style = doc.wb().styles.write().intern(bold);
    const CellKey k = at(a1);
    ASSERT_TRUE(doc.wb().sheet_mut(0).set_cell_style(k.row, k.col, style));
}

// Numbers run on across rows: with 16 columns, A2 gets 1 * 16 + 0 + 1 = 17 and P10 gets 160.
void put_block(Document& doc, std::uint32_t rows, std::uint32_t cols) {
    for (std::uint32_t r = 0; r < rows; ++r)
        for (std::uint32_t c = 0; c < cols; ++c)
            doc.book.set(0, r, c, std::to_string(r * cols + c + 1));
}

void expect_far_book(const FarBook& book) {
    for (const bool plain : {false, true})
        for (const bool twin : {false, true}) {
            // Declared ahead of the document so that it stays in scope through the fill, the
            // recalculation and the reads.
            const PlainEvaluation switch_(plain);
            Document doc;
            // Added before the fill, which may write to it; the formulas go to sheet index 1.
            doc.book.add_sheet("Sheet2");
            book.fill(doc, twin);
            const std::vector<FarFormula>& fs = book.formulas;
            // With a null twin the formula itself runs again, so only the fill's near cell
            // differs.
            for (std::uint32_t i = 0; i < fs.size(); ++i)
                doc.book.set(1, i, 0, twin && fs[i].twin ? fs[i].twin : fs[i].formula);
            doc.recalc_all();
            for (std::uint32_t i = 0; i < fs.size(); ++i)
                EXPECT_EQ(show(doc.wb().sheet(1).value_at(i, 0)), fs[i].expected)
                    << book.name << ": " << (twin && fs[i].twin ? fs[i].twin : fs[i].formula)
                    << (plain ? ", plain" : "") << (twin ? ", twin" : "");
        }
}

}  // namespace calvix::calc::testing
