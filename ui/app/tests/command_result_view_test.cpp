// The result dialogs: the JSON text their view shows, and opening and
// closing one in frames.
#include "ui/dialogs/command_result_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app_fixture.h"

namespace calvix::ui::test {
namespace {

// Pins the exact text that pretty_result_text writes for JSON values, then the lookup from a
// DialogId to its command and title, and last the life of one dialog inside an AppFixture. The two
// text tests are tables of whole strings, so a change of indent, key order, escaping or float form
// fails with the expected text as its trace. The last test runs the same engine command by itself
// and judges the dialog's payload by that outcome.
TEST(CommandResultView, WritesIndentedJson) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        Json value;
        const char* text;
    };
    // Keys come out in byte order whatever the order given, so "B" stands before "a" and "b".
    // Empty containers stay on one line. Control characters below 0x20 are escaped, while 0x7f and
    // UTF-8 bytes pass through unchanged. JSON has no NaN or infinity, so these become null.
    const Case cases[] = {
        {Json(), "null"},
        {Json::object(), "{}"},
        {Json::array(), "[]"},
        {Json{{"b", 1}, {"a", Json::array({true, "x\ty"})}},
         "{\n  \"a\": [\n    true,\n    \"x\\ty\"\n  ],\n  \"b\": 1\n}"},
        {Json{{"b", 1}, {"B", 2}, {"a", Json::object()}},
         "{\n  \"B\": 2,\n  \"a\": {},\n  \"b\": 1\n}"},
        {Json::array({Json::array({Json::array()})}), "[\n  [\n    []\n  ]\n]"},
        {Json(-42), "-42"},
        {Json(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
        {Json(false), "false"},
        {Json("q\"b\\\b\f\n\r\x01\x1f\x7f \xC3\xA9"),
         "\"q\\\"b\\\\\\b\\f\\n\\r\\u0001\\u001f\x7f \xC3\xA9\""},
        {Json(nan), "null"},
        {Json::array({inf, -inf}), "[\n  null,\n  null\n]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(pretty_result_text(c.value), c.text);
    }
}

TEST(CommandResultView, FloatsInTheirShortestForm) {
    struct Case {
        double value;
        const char* text;
    };
    // Plain digits are used from 1e-5 up to just below 1e16: 1e-5 gives "0.00001" but 9.99e-6
    // keeps its exponent, and 9999999999999998.0 is written out but 1e16 is not.
    for (const Case& c :
         {Case{0.0, "0.0"}, Case{-0.0, "-0.0"}, Case{1.0, "1.0"}, Case{0.1, "0.1"},
          Case{123.45, "123.45"}, Case{-0.5, "-0.5"}, Case{1e-5, "0.00001"},
          Case{9.99e-6, "9.99e-6"}, Case{2.5e-7, "2.5e-7"}, Case{1e21, "1e21"}, Case{1e16, "1e16"},
          Case{9999999999999998.0, "9999999999999998.0"}, Case{1.5e300, "1.5e300"},
          Case{0.1 + 0.2, "0.30000000000000004"}, Case{5e-324, "5e-324"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(pretty_result_text(Json(c.value)), c.text);
    }
}

TEST(CommandResultView, TheFourDialogsNameTheirCommands) {
    EXPECT_EQ(result_dialog(DialogId::Statistics)->command, "review.workbookStatistics");
    EXPECT_EQ(result_dialog(DialogId::Accessibility)->title, "Accessibility");
    EXPECT_EQ(result_dialog(DialogId::ErrorChecking)->command, "formulas.errorChecking");
    EXPECT_EQ(result_dialog(DialogId::EvaluateFormula)->title, "Evaluate Formula");
    EXPECT_FALSE(result_dialog(DialogId::FormatCells));
}

TEST(CommandResultView, ADialogOpensWithWhatItsCommandGaveAndCloses) {
    AppFixture f;
    // The parameters given here must not reach the dialog: its values are an empty object
    // afterwards.
    f.app.open_dialog(DialogId::Statistics, Json{{"ignored", 1}});
    ASSERT_TRUE(f.app.dialog);
    EXPECT_EQ(f.app.dialog->name, "statistics");
    EXPECT_EQ(*f.app.dialog->values, Json::object());
    // The command's own answer decides the result: a refusal leaves none.
    const auto answer =
        engine::run_command_text(*f.app.engine, "review.workbookStatistics", Json::object());
    EXPECT_EQ(f.app.dialog->payload.has_value(), answer.has_value());
    EXPECT_FALSE(f.app.message_box);
    f.frames(2);
    ASSERT_TRUE(f.app.dialog);
    f.frame(key(toolkit::Key::Escape));
    EXPECT_FALSE(f.app.dialog);
}

}  // namespace
}  // namespace calvix::ui::test
