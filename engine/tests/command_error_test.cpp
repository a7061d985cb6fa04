// Display texts of command errors.
#include "engine/command_kit/command_error.h"

#include <gtest/gtest.h>

namespace calvix::engine {
namespace {

TEST(CommandErrorTest, DisplayTexts) {
    struct Case {
        // Built by one of the factory functions, which sets the kind together with the words.
        CommandError error;
        const char* text;
    };
    // Some factories wrap their argument in a fixed sentence, while message, protection and
    // occupied give it back word for word. The braces in "Plain {} text `x`" come out unchanged,
    // so a message is not used as a format pattern. An empty argument keeps the sentence around
    // it: approve("") has two spaces after its colon.
    const Case cases[] = {
        {CommandError::unknown_command("Edit.FillDown"), "unknown command `Edit.FillDown`"},
        {CommandError::not_available("home.bold", "Finish or stop the macro first"),
         "command `home.bold` is not available right now: Finish or stop the macro first"},
        {CommandError::invalid("sheet", "no such sheet"),
         "invalid parameters for `sheet`: no such sheet"},
        {CommandError::invalid_fmt("range", std::string("not a range: ``")),
         "invalid parameters for `range`: not a range: ``"},
        {CommandError::no_workbook(), "no workbook open"},
        {CommandError::message(""), ""},
        {CommandError::message("Plain {} text `x`"), "Plain {} text `x`"},
        {CommandError::confirm("Replace the sheet?"),
         "confirm: Replace the sheet? (run again with `overwrite: true`)"},
        {CommandError::approve(""), "approve:  (run again with `approve: true`)"},
        {CommandError::internal("cell.set", "boom"),
         "internal error in `cell.set` (the workbook was kept as it was): boom"},
        {CommandError::needs_password("dir/locked.xlsx"),
         "'dir/locked.xlsx' is password-protected. Enter its password to open it."},
        {CommandError::protection("The workbook is protected and cannot be changed."),
         "The workbook is protected and cannot be changed."},
        {CommandError::occupied("The output range A1 already holds data."),
         "The output range A1 already holds data."},
    };
    for (const Case& c : cases) EXPECT_EQ(c.error.text(), c.text);
    // The same words under another kind are another error.
    EXPECT_NE(CommandError::protection("x"), CommandError::message("x"));
}

TEST(CommandErrorTest, AStepTravelsBesideTheText) {
    // The words begin like a step on purpose: step() stays empty until with_step sets it.
    const CommandError plain = CommandError::message("Step 2: no sheet");
    EXPECT_EQ(plain.step(), "") << "the words are not read for a step";
    // with_step returns a named copy, so its result has to be kept; calling it for its effect on
    // plain would do nothing.
    const CommandError named = plain.with_step("2.then.1");
    EXPECT_EQ(named.step(), "2.then.1");
    EXPECT_EQ(named.text(), plain.text()) << "the text stays word for word";
    EXPECT_EQ(named.kind(), CommandError::Kind::Message);
    // Kind and text were just found equal, so it is the step that makes the two errors differ.
    EXPECT_NE(named, plain);
    EXPECT_EQ(plain.step(), "") << "the copy was named, not the original";
    const CommandError confirm = CommandError::confirm("Overwrite?").with_step("3");
    EXPECT_EQ(confirm.step(), "3");
    EXPECT_EQ(confirm.text(), "confirm: Overwrite? (run again with `overwrite: true`)");
    // arg() gives the bare question, without the "confirm:" prefix and the hint on running again
    // that text() adds.
    EXPECT_EQ(confirm.arg(), "Overwrite?");
}

}  // namespace
}  // namespace calvix::engine
