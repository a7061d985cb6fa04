// A large document is destroyed on the release thread: whatever still shares
// its versions (a snapshot, a copy handed out) keeps them whole.
#include <gtest/gtest.h>

#include <utility>

#include "core/background_release.h"
#include "engine/document.h"
#include "model/cells/formula.h"
#include "model/workbook.h"

namespace calvix::engine {
namespace {

model::Workbook big_workbook(std::uint32_t rows) {
    model::Workbook book;
    model::Sheet& sheet = book.sheet_mut(0);
    for (std::uint32_t r = 0; r < rows; ++r) {
        model::Cell number;
        number.value = Value::number(r);
        EXPECT_TRUE(sheet.set_cell(r, 0, std::move(number)));
        model::Cell formula;
        formula.formula =
            model::FormulaPtr::make(model::Formula::from_text("A" + std::to_string(r + 1) + "*2"));
        EXPECT_TRUE(sheet.set_cell(r, 1, std::move(formula)));
    }
    return book;
}

TEST(DocumentReleaseTest, SharedVersionsOutliveALargeDocument) {
    WorkbookPtr snapshot;
    {
        Document doc(big_workbook(40'000), "Big", std::nullopt, false);
        snapshot = doc.workbook_ptr();
        // The snapshot shares the version the document was made with, so
        // this makes the document a version of its own.
        model::Cell text;
        text.value = Value::text_from_str("x");
        ASSERT_TRUE(doc.workbook_mut().sheet_mut(0).set_cell(0, 2, std::move(text)));
        EXPECT_TRUE(doc.edited());
    }
    wait_for_background_release();
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot.use_count(), 1u);
    const model::Sheet& sheet = snapshot->sheet(0);
    EXPECT_EQ(sheet.cells().len(), 80'000u);
    model::CellPtr last = sheet.cells().get(39'999, 1);
    ASSERT_NE(last, nullptr);
    ASSERT_TRUE(last->value.is_number());
    EXPECT_EQ(last->value.as_number(), 79'998);  // the recalculated value
    EXPECT_EQ(sheet.cells().get(0, 2), nullptr);
}

}  // namespace
}  // namespace calvix::engine
