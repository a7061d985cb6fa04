// Paste Names (the list a sheet sees, a name for the formula being typed,
// Paste List with its room checks) and names created from labels.
#include "engine/command_families/formulas/name_rules.h"
#include "engine/tests/edit_fixture.h"
#include "model/defined_name.h"

namespace calvix::engine::test {
namespace {

// Runs the name commands on a document and checks the defined names, the cells and the UI request
// they leave behind. Names are put straight into the workbook, past the commands' own checks, so
// hidden names and two of the same spelling in different scopes can be set up. Pasting draws on
// the names the active sheet sees; creating goes the other way, from labels at the edge of a range
// through label_to_name to new names. Reading a name back finds workbook-wide ones only.
class PasteNamesTest : public EditTest {
  protected:
    // The scope is a sheet index, and leaving it empty makes the name workbook-wide.
    void name(std::string n, std::string formula, std::optional<std::uint64_t> scope = {},
              bool hidden = false) {
        doc().workbook_mut().names.write().push_back(model::DefinedName{
            .name = std::move(n), .scope = scope, .formula = std::move(formula), .hidden = hidden});
    }
    // The spelling must match exactly, case included. A sheet's own name does not count, so
    // "(none)" can appear while such a name exists.
    std::string refers(std::string_view n) {
        for (const auto& d : *wb().names)
            if (d.name == n && !d.scope) return d.formula;
        return "(none)";
    }
};

TEST(NameRules, LabelsBecomeNames) {
    struct Case {
        const char* label;
        std::optional<std::string> name;
    };
    // Blanks at the ends go, and each character a name cannot hold becomes one underscore: the
    // space and the % of "Profit %" give two. A leading digit, or a text that reads as a cell
    // reference in A1 or R1C1 form, gets an underscore in front. Letters outside ASCII stay.
    const Case cases[] = {{"2024", "_2024"},
                          {"Net Sales", "Net_Sales"},
                          {"A1", "_A1"},
                          {"Profit %", "Profit__"},
                          {"#N/A", "_N_A"},
                          {"", std::nullopt},
                          {"  Net  ", "Net"},
                          {"R2C3", "_R2C3"},
                          // Spellings an xlsx file keeps for itself.
                          {"_xlnm._FilterDatabase", "__xlnm._FilterDatabase"},
                          {"_xlnm.Print_Area", "__xlnm.Print_Area"},
                          {"_xlchart.v1.0", "__xlchart.v1.0"},
                          {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"}};
    for (const Case& c : cases) EXPECT_EQ(label_to_name(c.label), c.name) << c.label;
    // A label that is too long gives no name; it is not cut, which could make two labels collide.
    EXPECT_EQ(label_to_name(std::string(300, 'x')), std::nullopt);
}

TEST_F(PasteNamesTest, TheListIsWhatTheSheetSeesSorted) {
    (void)doc().workbook_mut().add_sheet("Two");
    name("cherry", "3");
    name("Banana", "2");
    name("apple", "1");
    name("Rate", "0.1");
    // Sheet 0's own RATE hides the workbook's Rate there, because names match without regard to
    // case.
    name("RATE", "0.2", 0);
    name("Elsewhere", "9", 1);
    name("Hidden", "0", {}, true);
    // Built anew on each call, because the result depends on the active sheet. The refers-to text
    // carries an equals sign that the stored formula lacks.
    const auto list = [&] {
        std::vector<std::string> out;
        for (const auto& n : names_in_scope(wb())) out.push_back(n.name + n.refers_to);
        return out;
    };
    EXPECT_EQ(list(), (std::vector<std::string>{"apple=1", "Banana=2", "cherry=3", "RATE=0.2"}));
    // From the second sheet RATE is out of scope, so the workbook's Rate shows again, and
    // Elsewhere comes into view.
    doc().set_active_sheet(1);
    EXPECT_EQ(list(), (std::vector<std::string>{"apple=1", "Banana=2", "cherry=3", "Elsewhere=9",
                                                "Rate=0.1"}));
}

TEST_F(PasteNamesTest, PasteNameQueuesTheListedSpelling) {
    name("Sales", "Sheet1!$A$1");
    // The given text is trimmed and matched without regard to case, but the name's own spelling is
    // what gets inserted.
    const Json r = ok("formulas.pasteName", {{"name", "  sales "}});
    EXPECT_EQ(r["names"], Json::parse(R"([{"name":"Sales","refersTo":"=Sheet1!$A$1"}])"));
    ASSERT_EQ(engine.ui_requests.size(), 1u);
    EXPECT_EQ(engine.ui_requests[0].kind, UiRequest::Kind::InsertText);
    EXPECT_EQ(engine.ui_requests[0].text, "Sales");
    EXPECT_EQ(fails("formulas.pasteName", {{"name", "Other"}}),
              "There's no name \"Other\" to paste.");
    // Pasting a name only queues text for the formula being typed. The document is unchanged, so
    // there is nothing to undo.
    EXPECT_TRUE(doc().undo.empty());
}

TEST_F(PasteNamesTest, PasteListWritesTextsAndChecksRoom) {
    EXPECT_EQ(fails("formulas.pasteName", {{"list", true}}),
              "This workbook has no names to paste.");
    name("Secret", "1", {}, true);
    // A hidden name does not count, so the workbook still has none to paste.
    EXPECT_EQ(fails("formulas.pasteName", {{"list", true}}),
              "This workbook has no names to paste.");
    name("A_", "1");
    name("B_", "=2");
    name("C_", "Sheet1!$A$1");
    // Three visible names take three rows and two columns, name on the left and text on the right,
    // so D2 gives D2:E4.
    const Json r = ok("formulas.pasteName", {{"list", true}, {"at", "D2"}});
    EXPECT_EQ(r["range"], "D2:E4");
    EXPECT_EQ(shown("D3"), "B_");
    EXPECT_EQ(shown("E4"), "=Sheet1!$A$1");
    EXPECT_FALSE(cell("E4")->has_formula()) << "the refers-to texts are texts";
    const std::string no_room = "There isn't room on the sheet for the list of names.";
    // Three rows from 1048575 would need row 1048577, and a list starting in XFD has no second
    // column. The two calls after these start one row or column earlier and just fit.
    EXPECT_EQ(fails("formulas.pasteName", {{"list", true}, {"at", "A1048575"}}), no_room);
    EXPECT_EQ(fails("formulas.pasteName", {{"list", true}, {"at", "XFD1"}}), no_room);
    ok("formulas.pasteName", {{"list", true}, {"at", "XFC1"}});
    ok("formulas.pasteName", {{"list", true}, {"at", "A1048574"}});
    // One name fits the last row.
    std::erase_if(doc().workbook_mut().names.write(), [](auto& n) { return n.name != "A_"; });
    EXPECT_EQ(ok("formulas.pasteName", {{"list", true}, {"at", "A1048576"}})["range"],
              "A1048576:B1048576");
}

TEST_F(PasteNamesTest, CreateFromSelectionTakesTheEdgeLabels) {
    set("B1", "Net Sales");
    set("C1", 2024);
    set("A2", "Rows");
    set("A3", 7);  // A4 stays empty: no name for row 4
    for (const char* at : {"B2", "B3", "B4", "C2", "C3", "C4"}) set(at, 1);
    set("A5", "=Net_Sales");
    // The formula is entered before its name exists, so the later check proves that creating names
    // recalculates the cells using them.
    ASSERT_EQ(shown("A5"), "#NAME?");
    // Only `left` is passed, yet the top row gives names too, so top labels are on by default. Two
    // columns and two labelled rows make four.
    EXPECT_EQ(ok("formulas.createFromSelection", {{"range", "A1:C4"}, {"left", true}}),
              (Json{{"created", 4}, {"skipped", Json::array()}}));
    // The label's own cell is left out of the range: a column name starts below the top row, a row
    // name to the right of the left column.
    EXPECT_EQ(refers("Net_Sales"), "Sheet1!$B$2:$B$4");
    EXPECT_EQ(refers("_2024"), "Sheet1!$C$2:$C$4");
    EXPECT_EQ(refers("Rows"), "Sheet1!$B$2:$C$2");
    EXPECT_EQ(refers("_7"), "Sheet1!$B$3:$C$3") << "a number label";
    EXPECT_NE(shown("A5"), "#NAME?") << "the new name is calculated, not left #NAME?";

    name("Kept", "99");
    name("Kept", "7", 0);
    set("E1", "Kept");
    set("E2", 5);
    // Without `replace`, a taken name keeps its formula and is reported in `skipped`.
    EXPECT_EQ(ok("formulas.createFromSelection", {{"range", "E1:E2"}}),
              (Json{{"created", 0}, {"skipped", {"Kept"}}}));
    EXPECT_EQ(refers("Kept"), "99");
    ok("formulas.createFromSelection", {{"range", "E1:E2"}, {"replace", true}});
    EXPECT_EQ(refers("Kept"), "Sheet1!$E$2:$E$2");
    // The count covers both scopes. Two means the workbook's name was changed in place, with no
    // third added.
    EXPECT_EQ(std::ranges::count_if(*wb().names, [](auto& n) { return n.name == "Kept"; }), 2)
        << "the sheet's own Kept stays";
    // A single row has labels but no cells below them, so nothing is created and nothing is
    // reported as skipped.
    EXPECT_EQ(ok("formulas.createFromSelection", {{"range", "B1:C1"}}),
              (Json{{"created", 0}, {"skipped", Json::array()}}));
}

// Labels spelled as names an xlsx file keeps for itself make names of
// another spelling, which a saved file keeps as names.
TEST_F(PasteNamesTest, CreateFromSelectionAdjustsNamesTheFileKeeps) {
    set("G1", "_xlnm._FilterDatabase");
    set("H1", "_xlnm.Print_Area");
    for (const char* at : {"G2", "H2"}) set(at, 4);
    EXPECT_EQ(ok("formulas.createFromSelection", {{"range", "G1:H2"}}),
              (Json{{"created", 2}, {"skipped", Json::array()}}));
    EXPECT_EQ(refers("__xlnm._FilterDatabase"), "Sheet1!$G$2:$G$2");
    EXPECT_EQ(refers("__xlnm.Print_Area"), "Sheet1!$H$2:$H$2");
    EXPECT_EQ(refers("_xlnm._FilterDatabase"), "(none)");
    EXPECT_EQ(refers("_xlnm.Print_Area"), "(none)");
}

}  // namespace
}  // namespace calvix::engine::test
