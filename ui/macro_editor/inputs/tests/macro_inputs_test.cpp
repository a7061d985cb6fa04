// ui/macro_editor/inputs/tests/macro_inputs_test.cpp — new inputs' names,
// removing one, the write-back's consistency rules, the example's column
// count, the column types read from cells and the example taken from the
// selection.
#include "ui/macro_editor/inputs/macro_inputs.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/app/tests/app_fixture.h"
#include "ui/panes/macro_editor_state.h"

namespace calvix::ui {
namespace {

using model::ColType;

// Only the name is set; the tests using it either look at names and positions or let the code
// under test fill in the shape.
model::NamedInput named(std::string name) {
    model::NamedInput i;
    i.name = std::move(name);
    return i;
}

TEST(MacroInputs, NewInputsTakeTheNextFreeNameUpToTheLimit) {
    model::Macro m;
    EXPECT_EQ(add_macro_input(m), 0u);
    EXPECT_EQ(m.inputs[0].name, "Input2");
    EXPECT_EQ(m.inputs[0].rows, (model::CountBounds{1, 0}));
    // The lower-case "input3" still blocks "Input3", so the first free name is "Input4".
    m.inputs = {named("Input2"), named("input3")};
    EXPECT_EQ(next_input_name(m), "Input4");
    // At the limit the call must refuse without touching the list, hence the size check after it.
    m.inputs.assign(kMaxMacroInputs, named("x"));
    EXPECT_EQ(add_macro_input(m), std::nullopt);
    EXPECT_EQ(m.inputs.size(), kMaxMacroInputs);

    // Removing index 2 leaves a, b and selects 1; removing index 0 then leaves b and selects 0;
    // index 5 is out of range and changes nothing.
    m.inputs = {named("a"), named("b"), named("c")};
    EXPECT_EQ(remove_macro_input(m, 2), 1u);
    EXPECT_EQ(remove_macro_input(m, 0), 0u);
    EXPECT_EQ(remove_macro_input(m, 5), std::nullopt);
    ASSERT_EQ(m.inputs.size(), 1u);
    EXPECT_EQ(m.inputs[0].name, "b");
}

TEST(MacroInputs, AnEditedInputIsMadeConsistentBeforeItIsStored) {
    model::NamedInput stored;
    stored.rows = {10, 20};
    stored.cols = {1, 0};
    stored.colTypes = {ColType::Text, ColType::Number, ColType::Date};
    model::NamedInput edited = stored;
    // "least" still equals the stored 10, so "most" counts as the edited side and "least" comes
    // down to 5.
    edited.rows.most = 5;  // "at most" changed below "at least"
    EXPECT_EQ(consistent_input(edited, stored).rows, (model::CountBounds{5, 5}));
    stored.rows = {5, 5};
    edited = stored;
    // Now "least" differs from the stored 5, so "most" is raised to 8 instead.
    edited.rows.least = 8;
    EXPECT_EQ(consistent_input(edited, stored).rows, (model::CountBounds{8, 8}));
    edited = stored;
    // Three types against at most two columns: the third is cut and the order of the others is
    // kept.
    edited.cols.most = 2;
    EXPECT_EQ(consistent_input(edited, stored).colTypes,
              (std::vector<ColType>{ColType::Text, ColType::Number}));
    edited = stored;
    edited.kind = model::InputKind::Cell;
    edited.header = true;
    const model::NamedInput cell = consistent_input(edited, stored);
    EXPECT_EQ(cell.rows, (model::CountBounds{1, 1}));
    EXPECT_EQ(cell.cols, (model::CountBounds{1, 1}));
    EXPECT_FALSE(cell.header);
    EXPECT_EQ(cell.colTypes, std::vector<ColType>{ColType::Text});
}

// An entry that does not read is skipped, so "nonsense, D1" is counted from D1. B to U gives 20,
// which shows that this count is not capped at 16 as the pane's type rows are.
TEST(MacroInputs, TheExampleGivesTheColumnCountOfItsFirstReference) {
    const std::pair<std::string_view, std::optional<std::uint32_t>> cases[] = {
        {"A1:C10", 3u}, {"Sheet2!B1:U4", 20u}, {"nonsense, D1", 1u}, {"  ", std::nullopt}};
    for (const auto& [text, count] : cases) EXPECT_EQ(example_column_count(text), count) << text;
}

// The first two cases differ only in B2. With 31 below "Age" the first row is a header and the
// types come from row 2; with "old" there is no header and row 1 is data as well. The third has a
// number and a text in column A, which is mixed, and nothing in column B, and both give Any. The
// fourth has a blank between two truth values, which does not spoil Bool.
TEST(MacroInputs, ColumnTypesAreReadFromTheCells) {
    test::AppFixture f;
    struct Case {
        std::vector<std::pair<std::string, std::string>> cells;
        std::string range;
        InferredColumns inferred;
    };
    const Case cases[] = {
        {{{"A1", "Name"}, {"B1", "Age"}, {"A2", "Ann"}, {"B2", "31"}},
         "A1:B2",
         {true, {ColType::Text, ColType::Number}}},
        {{{"A1", "Name"}, {"B1", "Age"}, {"A2", "Ann"}, {"B2", "old"}},
         "A1:B2",
         {false, {ColType::Text, ColType::Text}}},
        {{{"A1", "5"}, {"A2", "x"}}, "A1:B2", {false, {ColType::Any, ColType::Any}}},
        {{{"A1", "TRUE"}, {"A3", "FALSE"}}, "A1:A3", {false, {ColType::Bool}}},
    };
    for (const Case& c : cases) {
        // A fresh document for each case keeps cells written by the one before from affecting the
        // guess.
        f.run("file.new");
        for (const auto& [cell, input] : c.cells)
            f.run("cell.set", Json{{"cell", cell}, {"input", input}});
        const engine::Document& doc = **f.app.engine->active_document();
        EXPECT_EQ(infer_columns(doc.workbook().sheet(0), *parse_range_ref(c.range)), c.inferred)
            << c.range;
    }
    const engine::Document& doc = **f.app.engine->active_document();
    // A to Z is 26 columns, so this checks the cap; the cells left by the last case do not matter
    // to the count.
    EXPECT_EQ(infer_columns(doc.workbook().sheet(0), *parse_range_ref("A1:Z3")).types.size(),
              kInferColumns);
}

TEST(MacroInputs, TheSelectionBecomesTheExampleAndShapesTheFirstInput) {
    test::AppFixture f;
    MacroEditorState state;
    state.macro.inputs = {named("Input")};
    f.run("selection.set", Json{{"range", "B2:D9"}});
    use_selection_as_example(*f.app.engine, state);
    EXPECT_EQ(state.example, "B2:D9");
    const model::NamedInput& first = state.macro.inputs[0];
    EXPECT_EQ(first.kind, model::InputKind::Range);
    EXPECT_EQ(first.rows, (model::CountBounds{1, 0}));
    EXPECT_EQ(first.cols, (model::CountBounds{3, 3}));
    // There was no default range before, and taking the selection does not create one.
    EXPECT_FALSE(first.defaultRef);
    EXPECT_TRUE(state.modified);
    // With a default in place, the second selection has to replace it along with the example, and
    // a single cell has to turn the input into a Cell.
    state.macro.inputs[0].defaultRef = "B2:D9";
    f.run("selection.set", Json{{"cell", "C5"}});
    use_selection_as_example(*f.app.engine, state);
    EXPECT_EQ(state.example, "C5");
    EXPECT_EQ(state.macro.inputs[0].kind, model::InputKind::Cell);
    EXPECT_EQ(state.macro.inputs[0].cols, (model::CountBounds{1, 1}));
    EXPECT_EQ(state.macro.inputs[0].defaultRef, "C5");
}

}  // namespace
}  // namespace calvix::ui
