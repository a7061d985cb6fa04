// engine/tests/flat_reply_test.cpp — who receives a flat reply: only the
// command waited for, run at the top level, hands it over, once; a command
// run inside another, another command (with a flat reply of its own or
// without one), a refused command and every command after the wait still
// answer with their JSON trees.
#include "engine/command_kit/flat_reply.h"

#include <gtest/gtest.h>

#include "engine/tests/edit_fixture.h"
#include "model/defined_name.h"

namespace calvix::engine::test {
namespace {

class FlatReplyTest : public EditTest {
  protected:
    FlatReplyTest() {
        set("A1", 7);
        doc().workbook_mut().names.write().push_back(
            model::DefinedName{.name = "Seven", .formula = "Sheet1!$A$1"});
    }
};

TEST_F(FlatReplyTest, TheTopCommandHandsItsRowsOver) {
    TakeFlatReply taken(engine, "formulas.nameManager");
    const Json answer = ok("formulas.nameManager");
    EXPECT_TRUE(answer.is_null());
    ASSERT_TRUE(taken.reply());
    EXPECT_EQ(flat_reply_json(*taken.reply()),
              (Json::parse(R"([{"comment":"","name":"Seven","refersTo":"=Sheet1!$A$1",)"
                           R"("scope":"Workbook","value":7.0}])")));
    // Handed over once: the next command answers with its tree.
    EXPECT_EQ(ok("formulas.nameManager").size(), 1u);
}

TEST_F(FlatReplyTest, ACommandInsideAnotherAnswersWithItsTree) {
    TakeFlatReply taken(engine, "formulas.nameManager");
    Json inner;
    const CommandHandler body = [&](Engine& e, const Json&) -> CommandResult {
        auto listed = run_command(e, "formulas.nameManager", Json::object());
        if (listed) inner = *listed;
        return Json();
    };
    ASSERT_TRUE(run_command_with(engine, "cell.get", Json{{"cell", "A1"}}, body));
    EXPECT_FALSE(taken.reply());
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_EQ(inner[0]["name"], "Seven");
}

TEST_F(FlatReplyTest, OtherAndRefusedCommandsLeaveTheWaitOpen) {
    {
        TakeFlatReply taken(engine, "sheet.read");
        EXPECT_EQ(ok("cell.get", Json{{"cell", "A1"}})["value"], 7.0);
        EXPECT_EQ(ok("formulas.nameManager").size(), 1u);
        fails("sheet.read", Json{{"range", "A1:ZZ100000"}});
        EXPECT_FALSE(taken.reply());
        EXPECT_TRUE(ok("sheet.read", Json{{"range", "A1"}}).is_null());
        ASSERT_TRUE(taken.reply());
        EXPECT_EQ(flat_reply_json(*taken.reply())["values"], Json::parse("[[7.0]]"));
    }
    EXPECT_EQ(engine.flat_reply_taker, nullptr);
    EXPECT_EQ(ok("sheet.read", Json{{"range", "A1"}})["values"], Json::parse("[[7.0]]"));
}

}  // namespace
}  // namespace calvix::engine::test
