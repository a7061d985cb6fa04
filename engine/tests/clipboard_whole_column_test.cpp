// Copies and pastes of whole-column arrays: what a paste keeps stays the
// size of the used cells, the text flavour of a whole column's spill is
// every row's text though the rows past the used ones are written as one
// repeated line, and a paste that cannot fit in memory is refused with
// nothing changed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/limits.h"
#include "core/tests/address_space_cap.h"
#include "engine/command_kit/run_command.h"
#include "engine/tests/edit_fixture.h"
#include "engine/tests/engine_fixture.h"
#include "engine/tests/heap_in_use.h"

namespace calvix::engine::test {
namespace {

// B1:B10 the numbers 1 to 10 and {=B:B*1+1} over E:E, with E1:E1048576
// copied.
void open_copied_array(Engine& engine) {
    model::Workbook book;
    for (std::uint32_t r = 0; r < 10; ++r)
        (void)book.sheet_mut(0).set_value(r, 1, Value::number(r + 1));
    put_whole_column_array(book.sheet_mut(0), 4, "=B:B*1+1");
    open(engine, std::move(book));
    const auto copied = run_command(engine, "edit.copy", Json{{"range", "E1:E1048576"}});
    ASSERT_TRUE(copied) << copied.error().text();
}

// Pasting the copied array again and again keeps little each time: the
// recalculated columns are not copied into every version.
TEST(ClipboardWholeColumnTest, PastesOfAWholeColumnArrayKeepLittle) {
    Engine engine;
    open_copied_array(engine);
    const std::int64_t start = heap_in_use();
    const char* const targets[] = {"G1", "H1", "I1", "J1", "K1"};
    for (const char* at : targets) {
        const auto pasted = run_command(engine, "edit.paste", Json{{"at", at}});
        ASSERT_TRUE(pasted) << at << ": " << pasted.error().text();
    }
    EXPECT_EQ(number_at(engine, 4, 4), 6.0);
    if (start == 0) GTEST_SKIP() << "the heap is not glibc's here";
    const std::int64_t per_paste = (heap_in_use() - start) / 5;
    EXPECT_LT(per_paste, std::int64_t{24} << 20);
}

class WholeColumnTextTest : public EditTest {};

// The text of C1:D900000: a whole column's spill in C (=A:A*2 over A1:A10),
// an array in D that ends at row 500,000, a hidden row and a row with a
// number format of its own among the rows past the used ones.
TEST_F(WholeColumnTextTest, EveryRowHasItsOwnTextPastTheUsedRows) {
    for (int r = 1; r <= 10; ++r) set("A" + std::to_string(r), r);
    set("C1", "=A:A*2");
    ok("selection.set", Json{{"range", "D1:D500000"}, {"active", "D1"}});
    ok("cell.set", Json{{"cell", "D1"}, {"input", "=A1:A500000+1"}, {"array", true}});
    ok("home.numberFormat", Json{{"range", "400000:400000"}, {"code", "0.00"}});
    doc().workbook_mut().sheet_mut(0).rows.write()[299999].hidden = true;
    const Json copied = ok("edit.copy", Json{{"range", "C1:D900000"}});

    std::string expected;
    for (int r = 1; r <= 900000; ++r) {
        if (r == 300000) continue;
        if (r <= 10) {
            expected += std::to_string(2 * r) + "\t" + std::to_string(r + 1) + "\n";
        } else if (r == 400000) {
            expected += "0.00\t1.00\n";
        } else {
            expected += r <= 500000 ? "0\t1\n" : "0\t\n";
        }
    }
    const std::string& text = copied["text"].get_ref<const std::string&>();
    ASSERT_EQ(text.size(), expected.size());
    EXPECT_TRUE(text == expected);
}

// A spill of whole columns side by side whose rests differ (a blank column,
// a computed one of zeros) shows, copies, undoes and redoes as the same stack
// with every row stored does.
TEST_F(WholeColumnTextTest, ColumnsWithOtherRestsSpillAsTheirRowsStored) {
    for (int r = 1; r <= 3; ++r) {
        set("A" + std::to_string(r), r);
        set("B" + std::to_string(r), 10 * r);
    }
    set("G1", "=CHOOSEROWS(HSTACK($A:$A,$B:$B*1),SEQUENCE(1048576))");
    set("D1", "=HSTACK($A:$A,$B:$B*1)");
    const auto same_as_stored = [&] {
        for (const char* row : {"1", "3", "4", "1048576"}) {
            EXPECT_EQ(shown(std::string("D") + row), shown(std::string("G") + row)) << row;
            EXPECT_EQ(shown(std::string("E") + row), shown(std::string("H") + row)) << row;
        }
        const std::string spilled = ok("edit.copy", Json{{"range", "D1:E6"}})["text"];
        const std::string stored = ok("edit.copy", Json{{"range", "G1:H6"}})["text"];
        EXPECT_EQ(spilled, stored);
    };
    same_as_stored();
    EXPECT_EQ(shown("E2"), "20");
    ok("edit.undo");
    EXPECT_EQ(shown("E2"), "");
    EXPECT_EQ(shown("D1048576"), "");
    ok("edit.redo");
    same_as_stored();
    set("B5", 7);
    EXPECT_EQ(shown("E5"), "7");
    same_as_stored();
}

// Under a memory limit that leaves no room for its values, a paste of the
// whole column's values fails with the memory message, and the sheet, the
// undo list and the process go on as before; with room again it is made.
TEST(ClipboardWholeColumnTest, APasteThatCannotFitIsRefusedWithNothingChanged) {
    if (heap_in_use() == 0) GTEST_SKIP() << "an address-space limit means nothing here";
    // A child of its own that has freed nothing big: memory the tests before
    // freed would serve the paste under any limit.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Engine engine;
            open_copied_array(engine);
            const std::size_t steps = active(engine).undo.size();
            if (!memory_limit::cap_address_space(std::uint64_t{16} << 20)) std::exit(2);
            const auto pasted =
                run_command(engine, "edit.pasteSpecial", Json{{"at", "G1"}, {"what", "values"}});
            if (pasted || pasted.error().text().find("not enough memory") == std::string::npos)
                std::exit(3);
            const model::Sheet& sheet = active(engine).workbook().sheet(0);
            if (sheet.cells().get(4, 6) != nullptr || sheet.cells().get(500, 6) != nullptr)
                std::exit(4);
            if (active(engine).undo.size() != steps) std::exit(5);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    Engine engine;
    open_copied_array(engine);
    ASSERT_TRUE(run_command(engine, "edit.pasteSpecial", Json{{"at", "G1"}, {"what", "values"}}));
    EXPECT_EQ(number_at(engine, 4, 6), 6.0);
    EXPECT_EQ(number_at(engine, 500, 6), 1.0);
}

}  // namespace
}  // namespace calvix::engine::test
