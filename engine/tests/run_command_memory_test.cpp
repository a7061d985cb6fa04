// Memory running out in the bookkeeping after a command succeeded (its
// journal entry, its recorded step, its undo step): the command fails with
// the memory message and its change is taken back, so that no change stays
// without the undo step that would undo it.
#include <gtest/gtest.h>

#include "calc/pass/tests/allocation_ceiling.h"
#include "engine/command_kit/run_command.h"
#include "engine/commit/transaction.h"
#include "engine/tests/edit_fixture.h"

namespace calvix::engine::test {
namespace {

class CommandMemoryTest : public EditTest {
  protected:
    // Runs "cell.set" with a body that writes `value` into A1 and then has
    // the first allocation after it refused: the command's bookkeeping's.
    CommandResult set_then_run_out(double value) {
        const CommandHandler body = [value](Engine& e, const Json&) -> CommandResult {
            auto done = commit(e, [&](Transaction& tx) -> CommandResult {
                if (auto w = tx.set_value(0, 0, 0, Value::number(value)); !w)
                    return std::unexpected(w.error());
                return Json();
            });
            calc::testing::refuse_next_allocation();
            return done;
        };
        auto r = run_command_with(engine, "cell.set", Json{{"cell", "A1"}}, body);
        calc::testing::refuse_next_allocation(false);
        return r;
    }
};

TEST_F(CommandMemoryTest, MemoryRunningOutAfterTheEditTakesTheEditBack) {
    set("A1", 1);
    set("B1", "=A1*2");
    ok("selection.set", Json{{"range", "C3"}});
    const std::size_t steps = doc().undo.size();
    const std::size_t journal = engine.journal.entries.size();
    const WorkbookPtr before = doc().workbook_ptr();

    const CommandResult r = set_then_run_out(5);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().text(),
              "There is not enough memory to finish `cell.set`; the workbook was kept as it "
              "was. Close other workbooks or programs and try again.");
    EXPECT_TRUE(doc().workbook_ptr().same(before));
    EXPECT_EQ(shown("A1"), "1");
    EXPECT_EQ(shown("B1"), "2");
    EXPECT_EQ(doc().undo.size(), steps);
    EXPECT_EQ(engine.journal.entries.size(), journal);
    EXPECT_EQ(doc().selection.active.to_a1(), "C3");

    // The formulas still follow their cells, and the last step is the
    // one before.
    set("A1", 4);
    EXPECT_EQ(shown("B1"), "8");
    ok("edit.undo");
    EXPECT_EQ(shown("A1"), "1");
    EXPECT_EQ(shown("B1"), "2");
}

}  // namespace
}  // namespace calvix::engine::test
