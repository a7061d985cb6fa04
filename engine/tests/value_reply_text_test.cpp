// engine/tests/value_reply_text_test.cpp — the text a caller reads from the
// replies that carry many cell values ("formulas.evaluateFormula" and
// "formulas.nameManager"), byte for byte against texts kept here: numbers
// whole and fractional, texts with escapes, booleans, errors, empty cells,
// ranges of one and of several columns, a range shown as the step of two
// functions, and arrays.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/tests/edit_fixture.h"
#include "model/defined_name.h"

namespace calvix::engine::test {
namespace {

// Pins the exact reply text of two commands over one small grid of mixed values. The constructor
// fills the grid through the edit helpers, reply() runs a command that must succeed and dumps its
// JSON, and the tests compare that string with stored text. Both tests read the same cells, so
// changing one cell alters expected texts in both.
class ValueReplyTextTest : public EditTest {
  protected:
    // A1:C4 holds one value of each kind; A4 and C4 stay empty.
    ValueReplyTextTest() {
        set("A1", 1);
        set("A2", 2.5);
        set("A3", "say \"hi\"\n\xC3\xA9");
        set("B1", true);
        set("B2", "=1/0");
        set("B3", -0.125);
        set("B4", "=NA()");
        set("C1", 1e300);
        set("C2", "=\"\"");
        set("C3", false);
    }
    // The comparison is on text, so number form and key order count too: the expected replies have
    // their keys in alphabetical order, whatever order the parameters were given in.
    std::string reply(std::string_view id, Json params = Json::object()) {
        return ok(id, std::move(params)).dump();
    }
};

TEST_F(ValueReplyTextTest, EvaluateFormulaReplies) {
    // In the first case SUM takes 1 + 2.5 = 3.5, passing over the text and the empty cell. COUNTA
    // finds 10 of 12 cells filled, since errors and the empty text in C2 count but A4 and C4 do
    // not, and the result is 13.5.
    const struct {
        const char* formula;
        // Steps list an operand before the expression using it, and the right side of an operator
        // before the left. A range becomes a list of rows, even when one column wide, but the
        // single cell B3:B3 is a plain value. A range used by two functions appears once for each,
        // and an array constant gets no step of its own.
        const char* text;
    } cases[] = {
        {"=COUNTA(A1:C4)+SUM(A1:A4)",
         R"json({"formula":"=COUNTA(A1:C4)+SUM(A1:A4)","result":13.5,"steps":[{"expression":"A1:A4","value":[[1.0],[2.5],["say \"hi\"\né"],[null]]},{"expression":"SUM(A1:A4)","value":3.5},{"expression":"A1:C4","value":[[1.0,true,1e+300],[2.5,{"error":"#DIV/0!"},""],["say \"hi\"\né",-0.125,false],[null,{"error":"#N/A"},null]]},{"expression":"COUNTA(A1:C4)","value":10.0},{"expression":"COUNTA(A1:C4)+SUM(A1:A4)","value":13.5}]})json"},
        {"=ROWS(A1:C4)*2",
         R"json({"formula":"=ROWS(A1:C4)*2","result":8.0,"steps":[{"expression":"A1:C4","value":[[1.0,true,1e+300],[2.5,{"error":"#DIV/0!"},""],["say \"hi\"\né",-0.125,false],[null,{"error":"#N/A"},null]]},{"expression":"ROWS(A1:C4)","value":4.0},{"expression":"ROWS(A1:C4)*2","value":8.0}]})json"},
        {"=IFERROR(B2,\"x\")&A3",
         R"json({"formula":"=IFERROR(B2,\"x\")&A3","result":"xsay \"hi\"\né","steps":[{"expression":"A3","value":"say \"hi\"\né"},{"expression":"B2","value":{"error":"#DIV/0!"}},{"expression":"IFERROR(B2,\"x\")","value":"x"},{"expression":"IFERROR(B2,\"x\")&A3","value":"xsay \"hi\"\né"}]})json"},
        {"=SUM({1,2;3,4})+MAX(B3:B3)",
         R"json({"formula":"=SUM({1,2;3,4})+MAX(B3:B3)","result":9.875,"steps":[{"expression":"B3:B3","value":-0.125},{"expression":"MAX(B3:B3)","value":-0.125},{"expression":"SUM({1,2;3,4})","value":10.0},{"expression":"SUM({1,2;3,4})+MAX(B3:B3)","value":9.875}]})json"},
        {"=SEQUENCE(2,2)",
         R"json({"formula":"=SEQUENCE(2,2)","result":[[1.0,2.0],[3.0,4.0]],"steps":[{"expression":"SEQUENCE(2,2)","value":[[1.0,2.0],[3.0,4.0]]}]})json"},
        {"=ROWS(B1:B4)+COUNTA(B1:B4)",
         R"json({"formula":"=ROWS(B1:B4)+COUNTA(B1:B4)","result":8.0,"steps":[{"expression":"B1:B4","value":[[true],[{"error":"#DIV/0!"}],[-0.125],[{"error":"#N/A"}]]},{"expression":"COUNTA(B1:B4)","value":4.0},{"expression":"B1:B4","value":[[true],[{"error":"#DIV/0!"}],[-0.125],[{"error":"#N/A"}]]},{"expression":"ROWS(B1:B4)","value":4.0},{"expression":"ROWS(B1:B4)+COUNTA(B1:B4)","value":8.0}]})json"},
        {"=B4",
         R"json({"formula":"=B4","result":{"error":"#N/A"},"steps":[{"expression":"B4","value":{"error":"#N/A"}}]})json"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reply("formulas.evaluateFormula", {{"formula", c.formula}}), c.text) << c.formula;
}

TEST_F(ValueReplyTextTest, NameManagerReply) {
    (void)doc().workbook_mut().add_sheet("Two");
    const struct {
        const char* name;
        const char* refers_to;
        // Null means the scope is not sent at all, and the reply then reads "Workbook".
        const char* scope;
        const char* comment;
    } names[] = {
        {"Block", "=Sheet1!$A$1:$C$4", nullptr, "every kind"},
        {"Column", "=Sheet1!$B$1:$B$4", "Two", ""},
        {"Half", "=Sheet1!$A$2/2", nullptr, "tab\there"},
        {"Word", "=\"w\"&\"\xE2\x82\xAC\"", "Sheet1", ""},
        {"Grid", "={1,\"a\";TRUE,#N/A}", nullptr, ""},
    };
    for (const auto& n : names) {
        Json params{{"name", n.name}, {"refersTo", n.refers_to}, {"comment", n.comment}};
        if (n.scope) params["scope"] = n.scope;
        ok("formulas.defineName", std::move(params));
    }
    // This name goes straight into the workbook's list, not through the command. Its formula is
    // stored without the equals sign, which the reply adds, and as it cannot be parsed its value
    // is shown as #NAME?.
    doc().workbook_mut().names.write().push_back(
        model::DefinedName{.name = "Broken", .formula = "SUM(("});
    // Names come back in the order they were added, not sorted: Half stands before Word and Grid.
    // Half gives 2.5 / 2 = 1.25, and the semicolon in Grid starts a second row.
    EXPECT_EQ(
        reply("formulas.nameManager"),
        R"json([{"comment":"every kind","name":"Block","refersTo":"=Sheet1!$A$1:$C$4","scope":"Workbook","value":[[1.0,true,1e+300],[2.5,{"error":"#DIV/0!"},""],["say \"hi\"\né",-0.125,false],[null,{"error":"#N/A"},null]]},{"comment":"","name":"Column","refersTo":"=Sheet1!$B$1:$B$4","scope":"Two","value":[[true],[{"error":"#DIV/0!"}],[-0.125],[{"error":"#N/A"}]]},{"comment":"tab\there","name":"Half","refersTo":"=Sheet1!$A$2/2","scope":"Workbook","value":1.25},{"comment":"","name":"Word","refersTo":"=\"w\"&\"€\"","scope":"Sheet1","value":"w€"},{"comment":"","name":"Grid","refersTo":"={1,\"a\";TRUE,#N/A}","scope":"Workbook","value":[[1.0,"a"],[true,{"error":"#N/A"}]]},{"comment":"","name":"Broken","refersTo":"=SUM((","scope":"Workbook","value":{"error":"#NAME?"}}])json");
}

}  // namespace
}  // namespace calvix::engine::test
