// What the undo history keeps of large array results: an edit that
// recalculates a whole-column array keeps the old array once, the history
// counts it, so its byte bound holds the process's heap, and an array the
// edit did not change costs the history nothing. The heap is read from the
// allocator (glibc's figures), so builds whose sanitizer or allocator serves
// malloc instead skip the heap checks.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/limits.h"
#include "engine/command_kit/run_command.h"
#include "engine/limits.h"
#include "engine/tests/engine_fixture.h"
#include "engine/tests/heap_in_use.h"
#include "engine/undo.h"

namespace calvix::engine {
namespace {

using namespace test;
using Json = nlohmann::json;

// B1 = 1, and at row 1 of each column in `columns` the legacy array
// `formula` over that whole column.
model::Workbook arrays_book(std::string_view columns, std::string_view formula) {
    model::Workbook book;
    (void)book.sheet_mut(0).set_value(0, 1, Value::number(1));
    for (const char column : columns)
        put_whole_column_array(book.sheet_mut(0), static_cast<std::uint32_t>(column - 'A'),
                               formula);
    return book;
}

void set_b1(Engine& engine, int value) {
    const auto done =
        run_command(engine, "cell.set", Json{{"cell", "B1"}, {"input", std::to_string(value)}});
    ASSERT_TRUE(done) << done.error().text();
}

// The bytes of a whole column of numbers held as values.
constexpr std::uint64_t kColumnBytes = std::uint64_t{kLastRow + 1} * sizeof(Value);

// Each edit of B1 gives the array new values: the version before keeps the
// old ones, and its undo entry counts them.
TEST(UndoArrayMemoryTest, AnEntryCountsTheArrayValuesItAloneKeeps) {
    Engine engine;
    open(engine, arrays_book("C", "=ROW($A:$A)+$B$1"));
    for (int i = 2; i <= 4; ++i) {
        set_b1(engine, i);
        EXPECT_EQ(number_at(engine, 4, 2), 5.0 + i);
        EXPECT_EQ(number_at(engine, kLastRow, 2), kLastRow + 1.0 + i);
        const UndoEntry& last = active(engine).undo[active(engine).undo.size() - 1];
        EXPECT_GE(last.cost, kColumnBytes) << "edit " << i;
        EXPECT_LT(last.cost, 2 * kColumnBytes) << "edit " << i;
    }
}

// The heap held by the history follows what it counts, and the counted
// bound drops old entries: 200 edits leave the process within the bound.
TEST(UndoArrayMemoryTest, ManyEditsOfAWholeColumnArrayStayWithinTheBound) {
    Engine engine;
    open(engine, arrays_book("C", "=ROW($A:$A)+$B$1"));
    const std::int64_t start = heap_in_use();
    if (start == 0) GTEST_SKIP() << "the heap is not glibc's here";
    // The current version's array, and one being made beside it.
    const auto slack = static_cast<std::int64_t>(2 * kColumnBytes + (8u << 20));
    for (int i = 2; i <= 201; ++i) {
        set_b1(engine, i);
        const std::uint64_t counted = active(engine).undo.cost_from(0);
        ASSERT_LE(counted, kMaxUndoBytes + 2 * kColumnBytes) << "edit " << i;
        const std::int64_t grown = heap_in_use() - start;
        ASSERT_LE(grown, static_cast<std::int64_t>(counted) + slack)
            << "edit " << i << ": the history holds more than it counts";
    }
    EXPECT_EQ(number_at(engine, 9, 2), 211.0);
    EXPECT_LT(active(engine).undo.size(), kMaxUndoEntries);
}

// Arrays the edit did not change stay one object in both versions: an edit
// that recalculates one array beside three others keeps that one's old
// values alone.
TEST(UndoArrayMemoryTest, ArraysAnEditDidNotChangeAreSharedNotCopied) {
    Engine engine;
    model::Workbook book = arrays_book("DEF", "=ROW($A:$A)*2");
    put_whole_column_array(book.sheet_mut(0), 2, "=ROW($A:$A)+$B$1");
    open(engine, std::move(book));
    set_b1(engine, 2);  // the first edit's allocations settle
    const std::int64_t start = heap_in_use();
    for (int i = 3; i <= 6; ++i) {
        set_b1(engine, i);
        EXPECT_EQ(number_at(engine, 4, 2), 5.0 + i);
        EXPECT_EQ(number_at(engine, 4, 5), 10.0);
        const UndoEntry& last = active(engine).undo[active(engine).undo.size() - 1];
        EXPECT_LT(last.cost, 2 * kColumnBytes) << "edit " << i;
    }
    if (start == 0) GTEST_SKIP() << "the heap is not glibc's here";
    const std::int64_t per_edit = (heap_in_use() - start) / 4;
    EXPECT_LT(per_edit, static_cast<std::int64_t>(kColumnBytes + kColumnBytes / 2));
}

}  // namespace
}  // namespace calvix::engine
