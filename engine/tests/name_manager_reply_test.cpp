// The Name Manager's reply text, byte for byte, over a listing of names of
// every sort: workbook and sheet scope (two names of one spelling among
// them), a sheet whose name needs quotes and is not ASCII, hidden names left
// out, errors of evaluation and of parsing, texts longer than a short
// string's buffer, escapes and Unicode in names, comments and values, a kept
// tree that no longer matches its text, and the listing with nothing to show.
#include <string>
#include <utility>

#include "engine/limits.h"
#include "engine/tests/edit_fixture.h"
#include "model/defined_name.h"

namespace calvix::engine::test {
namespace {

class NameManagerReplyTest : public EditTest {
  protected:
    std::string reply() { return ok("formulas.nameManager").dump(); }
    void define(const char* name, const char* refers_to, const char* scope = nullptr,
                const char* comment = "") {
        Json params{{"name", name}, {"refersTo", refers_to}, {"comment", comment}};
        if (scope) params["scope"] = scope;
        ok("formulas.defineName", std::move(params));
    }
    // Appended as it is, past the command and its checks: a name read from
    // a file has its text and no kept tree.
    void put(model::DefinedName name) {
        doc().workbook_mut().names.write().push_back(std::move(name));
    }
};

TEST_F(NameManagerReplyTest, VariedNames) {
    (void)doc().workbook_mut().add_sheet("\xC3\x9Cmlaut \xE2\x82\xAC");
    set("A1", 3);
    set("A2", "a text longer than fifteen bytes \xE2\x9C\x93");
    set("B1", "=1/0");
    set("B2", true);
    set("A1", 7, 1);

    define("Total", "=SUM(Sheet1!$A$1:$A$2)", nullptr, "the column's sum");
    define("Local", "=$A$1*2", "\xC3\x9Cmlaut \xE2\x82\xAC",
           "comment \"quoted\", a back\\slash, a tab\t, a newline\n and \x01");
    define("Local", "=Sheet1!$A$1", nullptr, "same spelling, workbook-wide");
    define("Block", "=Sheet1!$A$1:$B$2");
    define("Across", "='\xC3\x9Cmlaut \xE2\x82\xAC'!$A$1:$A$2", "Sheet1");
    define("Divided", "=Sheet1!$B$1");
    define("Gone", "=#REF!");
    define("Unknown", "=NoSuchName+1");
    define("A_name_that_is_quite_a_bit_longer_than_any_short_string_buffer",
           "=\"a constant text that runs well past the short buffer: \xCE\xB1\xCE\xB2\xCE\xB3 "
           "\xF0\x9F\x98\x80\"",
           nullptr, "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x82\xB3\xE3\x83\xA1");
    define("\xC3\xA9t\xC3\xA9", "=Sheet1!$B$2");
    put(model::DefinedName{.name = "_Internal", .formula = "1", .hidden = true});
    put(model::DefinedName{.name = "Raw", .scope = 0, .formula = "Sheet1!$A$1+1"});
    put(model::DefinedName{.name = "Broken", .formula = "SUM(("});
    put(model::DefinedName{
        .name = "_Also_hidden", .scope = 1, .formula = "Sheet1!$A$1", .hidden = true});
    model::DefinedName stale{.name = "Stale"};
    stale.set_formula("1");
    stale.formula = "2";
    put(std::move(stale));

    EXPECT_EQ(
        reply(),
        R"json([{"comment":"the column's sum","name":"Total","refersTo":"=SUM(Sheet1!$A$1:$A$2)","scope":"Workbook","value":3.0},)json"
        R"json({"comment":"comment \"quoted\", a back\\slash, a tab\t, a newline\n and \u0001","name":"Local","refersTo":"=$A$1*2","scope":"Ümlaut €","value":14.0},)json"
        R"json({"comment":"same spelling, workbook-wide","name":"Local","refersTo":"=Sheet1!$A$1","scope":"Workbook","value":3.0},)json"
        R"json({"comment":"","name":"Block","refersTo":"=Sheet1!$A$1:$B$2","scope":"Workbook","value":[[3.0,{"error":"#DIV/0!"}],["a text longer than fifteen bytes ✓",true]]},)json"
        R"json({"comment":"","name":"Across","refersTo":"='Ümlaut €'!$A$1:$A$2","scope":"Sheet1","value":[[7.0],[null]]},)json"
        R"json({"comment":"","name":"Divided","refersTo":"=Sheet1!$B$1","scope":"Workbook","value":{"error":"#DIV/0!"}},)json"
        R"json({"comment":"","name":"Gone","refersTo":"=#REF!","scope":"Workbook","value":{"error":"#REF!"}},)json"
        R"json({"comment":"","name":"Unknown","refersTo":"=NoSuchName+1","scope":"Workbook","value":{"error":"#NAME?"}},)json"
        R"json({"comment":"日本語のコメ","name":"A_name_that_is_quite_a_bit_longer_than_any_short_string_buffer","refersTo":"=\"a constant text that runs well past the short buffer: αβγ 😀\"","scope":"Workbook","value":"a constant text that runs well past the short buffer: αβγ 😀"},)json"
        R"json({"comment":"","name":"été","refersTo":"=Sheet1!$B$2","scope":"Workbook","value":true},)json"
        R"json({"comment":"","name":"Raw","refersTo":"=Sheet1!$A$1+1","scope":"Sheet1","value":4.0},)json"
        R"json({"comment":"","name":"Broken","refersTo":"=SUM((","scope":"Workbook","value":{"error":"#NAME?"}},)json"
        R"json({"comment":"","name":"Stale","refersTo":"=2","scope":"Workbook","value":2.0}])json");
}

// Names over a whole block of columns list their address and the block's
// top-left corner, read without making the block's array, so the reply
// stays small; a value too large to make shows its error on its own row.
TEST_F(NameManagerReplyTest, NamesOverWholeBlocksListAPreview) {
    set("A1", 3);
    set("P1000000", 2);
    for (int i = 0; i < 8; ++i)
        define(("Block" + std::to_string(i)).c_str(), "=Sheet1!$A$1:$P$1000000");
    define("TooLarge", "=SEQUENCE(1000000,17)");
    define("Single", "=Sheet1!$A$1");

    const std::string text = reply();
    EXPECT_LT(text.size(), 32'768u);
    const Json list = Json::parse(text);
    ASSERT_EQ(list.size(), 10u);
    for (int i = 0; i < 8; ++i) {
        const Json& row = list[i];
        EXPECT_EQ(row["refersTo"], "=Sheet1!$A$1:$P$1000000");
        ASSERT_TRUE(row["value"].is_array());
        EXPECT_EQ(row["value"].size(), kMaxNamePreviewElements / 16);
        EXPECT_EQ(row["value"][0].size(), 16u);
        EXPECT_EQ(row["value"][0][0], 3.0);
        EXPECT_EQ(row["value"][0][1], nullptr);
    }
    EXPECT_EQ(list[8]["value"], Json::parse(R"({"error":"#NUM!"})"));
    EXPECT_EQ(list[9]["value"], 3.0);
}

TEST_F(NameManagerReplyTest, NothingToShow) {
    EXPECT_EQ(reply(), "[]");
    put(model::DefinedName{.name = "_Internal", .formula = "1", .hidden = true});
    EXPECT_EQ(reply(), "[]") << "hidden names only";
}

}  // namespace
}  // namespace calvix::engine::test
