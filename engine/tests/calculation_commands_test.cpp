// Calculation options, calculate now and sheet, the formula view and Convert
// to Number, run through the registry on a blank workbook.
#include <cmath>

#include "engine/tests/edit_fixture.h"
#include "model/defined_name.h"

namespace calvix::engine::test {
namespace {

// Runs the calculation commands on a small sheet and compares shown values, settings and the
// length of the undo list before and after. Most checks first make a formula stale in manual mode,
// since only a stale cell can show whether a command recalculated. The helper `text` plants
// number-like text for the conversion tests, and `number` reads the outcome. Undo counts are taken
// just before the command under test, so the setup steps do not enter into them.
class CalculationTest : public EditTest {
  protected:
    // A text constant written straight into the sheet (typing would read it).
    void text(const std::string& a1, std::string_view s, std::uint32_t style = 0) {
        // The result of the parse is dereferenced unchecked, so callers must pass a valid
        // single-cell address.
        const CellRef at = *parse_cell_ref(a1);
        model::Cell c;
        c.value = Value::text_from_str(s);
        c.style = style;
        (void)doc().workbook_mut().sheet_mut(0).set_cell(at.row, at.col, std::move(c));
    }
    // Needs a cell that is stored: `cell` gives null for an absent one, and this follows the
    // pointer without a check.
    const Value& value(const std::string& a1) { return cell(a1)->value; }
    // The stored number, NaN for any other value.
    double number(const std::string& a1) {
        // NaN equals nothing, itself included, so an EXPECT_EQ on a cell that is still text fails
        // instead of matching by chance.
        return value(a1).is_number() ? value(a1).as_number() : std::nan("");
    }
};

TEST_F(CalculationTest, OptionsReadEachValueOnItsOwn) {
    struct Case {
        Json params;
        const char* key;
        Json expected;
    };
    // Out-of-range counts are pulled to the nearest limit (0 to 1, 100000 to 32767), while a
    // negative, fractional or quoted count leaves the default 100. A negative maxChange loses its
    // sign. Mode names are matched with their case: "Manual" is ignored and "manual" is taken,
    // though the reply spells it "Manual".
    const Case cases[] = {
        {{{"maxIterations", 0}}, "maxIterations", 1},
        {{{"maxIterations", 100000}}, "maxIterations", 32767},
        {{{"maxIterations", -5}}, "maxIterations", 100},
        {{{"maxIterations", 2.5}}, "maxIterations", 100},
        {{{"maxIterations", "10"}}, "maxIterations", 100},
        {{{"maxChange", -0.01}}, "maxChange", 0.01},
        {{{"maxChange", "1"}}, "maxChange", 0.001},
        {{{"mode", "Manual"}}, "mode", "Automatic"},
        {{{"mode", "manual"}}, "mode", "Manual"},
        {{{"mode", "automaticExceptTables"}}, "mode", "AutomaticExceptTables"},
        {{{"iterative", 1}}, "iterative", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params.dump());
        // Back to the defaults for each row, so that an ignored value shows as the default and not
        // as what the row before had set.
        doc().workbook_mut().calc = model::CalcSettings{};
        EXPECT_EQ(ok("formulas.calculationOptions", c.params)[c.key], c.expected);
    }
    doc().workbook_mut().calc = model::CalcSettings{};
    EXPECT_EQ(ok("formulas.calculationOptions"), (Json{{"mode", "Automatic"},
                                                       {"iterative", false},
                                                       {"maxIterations", 100},
                                                       {"maxChange", 0.001}}));
}

TEST_F(CalculationTest, OptionsRecalculateOnlyWhenAsked) {
    // Manual mode has to come before the entries: B1 is computed as 2 when it is entered, then
    // stays 2 while A1 moves on to 5.
    ok("formulas.calculationOptions", {{"mode", "manual"}});
    set("A1", 1);
    set("B1", "=A1*2");
    set("A1", 5);
    ASSERT_EQ(shown("B1"), "2") << "manual mode leaves dependents as they were";
    const std::size_t undo = doc().undo.size();

    ok("formulas.calculationOptions", {{"iterative", true}});
    EXPECT_EQ(shown("B1"), "2") << "iteration changed in manual mode recalculates nothing";
    EXPECT_EQ(doc().undo.size(), undo + 1) << "an undoable change of the settings";

    ok("formulas.calculationOptions", {{"mode", "automaticExceptTables"}});
    EXPECT_EQ(shown("B1"), "2") << "this mode alone recalculates nothing";
    // Iteration is already on and the mode is no longer manual, so this change brings the stale B1
    // up to 5 * 2 = 10.
    ok("formulas.calculationOptions", {{"maxIterations", 50}});
    EXPECT_EQ(shown("B1"), "10") << "an iteration change outside manual mode recalculates";

    // B1 is made stale once more, so that the switch back to automatic has something to catch up
    // on: 7 * 2 = 14.
    ok("formulas.calculationOptions", {{"mode", "manual"}});
    set("A1", 7);
    ok("formulas.calculationOptions", {{"mode", "automatic"}});
    EXPECT_EQ(shown("B1"), "14");
    set("A1", 8);  // automatic again: B1 follows
    EXPECT_EQ(shown("B1"), "16");

    // Counted after all the mode changes, because `iterative` is already true by now and neither
    // call below may add a step.
    const std::size_t before = doc().undo.size();
    ok("formulas.calculationOptions", {{"iterative", true}});
    EXPECT_EQ(doc().undo.size(), before) << "setting the value it has changes nothing";
    ok("formulas.calculationOptions");
    EXPECT_EQ(doc().undo.size(), before);
}

TEST_F(CalculationTest, CalculateNowAndSheetRecalculateFullyWithoutUndo) {
    for (const char* id : {"formulas.calculateNow", "formulas.calculateSheet"}) {
        SCOPED_TRACE(id);
        // Both commands start from the same stale state. On the second pass, entering the formulas
        // again brings them back to 2 and 20 even in manual mode.
        ok("formulas.calculationOptions", {{"mode", "manual"}});
        set("A1", 1);
        set("B1", "=A1+1");
        set("C1", "=B1*10");
        set("A1", 4);
        // (1 + 1) * 10 from the old A1. If this were already 50, the command below would prove
        // nothing.
        ASSERT_EQ(shown("C1"), "20");
        const std::size_t undo = doc().undo.size();
        const Json r = ok(id);
        EXPECT_EQ(shown("B1"), "5");
        // C1 reads B1, so 50 appears only if B1 was brought to 5 before C1 was computed.
        EXPECT_EQ(shown("C1"), "50");
        // B1 and C1 at least; the exact count is left open.
        EXPECT_GE(r["cells"].get<int>(), 2);
        EXPECT_EQ(doc().undo.size(), undo);
    }
}

TEST_F(CalculationTest, ShowFormulasTogglesAndTheCurrentValueIsNoStep) {
    // Without `on` the command flips the current state, and the reply gives the state after it.
    EXPECT_EQ(ok("formulas.showFormulas"), (Json{{"on", true}}));
    EXPECT_TRUE(sheet().show_formulas);
    EXPECT_EQ(ok("formulas.showFormulas"), (Json{{"on", false}}));
    const std::size_t undo = doc().undo.size();
    EXPECT_EQ(undo, 2u) << "each toggle is one undo step";
    // Keeping this handle lets the test tell an unchanged workbook from a new version with equal
    // content.
    const auto version = doc().workbook_ptr();
    EXPECT_EQ(ok("formulas.showFormulas", {{"on", false}}), (Json{{"on", false}}));
    EXPECT_EQ(doc().undo.size(), undo);
    EXPECT_TRUE(doc().workbook_ptr().same(version)) << "nothing published";
    ok("formulas.showFormulas", {{"on", true}});
    ok("formulas.showFormulas", {{"on", true}});
    EXPECT_TRUE(sheet().show_formulas);
    EXPECT_EQ(doc().undo.size(), undo + 1);
}

TEST_F(CalculationTest, ConvertToNumberTakesPlainNumbersOnly) {
    text("A1", "1,234");
    text("A2", "(12)");
    text("A3", "abc");
    set("A4", "=\"5\"");
    text("A5", "-0");
    text("A6", "2024-01-05");
    text("A7", "1/2");
    set("B1", "=SUM(A1:A5)");
    // The three are A1, A2 and A5. A4 is passed over because it holds a formula, even though its
    // result is the text 5; the date and the fraction also stay text.
    EXPECT_EQ(ok("formulas.convertToNumber", {{"range", "A1:A7"}}), (Json{{"converted", 3}}));
    EXPECT_EQ(number("A1"), 1234);
    EXPECT_EQ(number("A2"), -12);
    EXPECT_TRUE(value("A3").is_text());
    EXPECT_TRUE(cell("A4")->has_formula());
    ASSERT_TRUE(value("A5").is_number());
    // -0.0 compares equal to 0, so only the sign bit can tell the two apart.
    EXPECT_FALSE(std::signbit(value("A5").as_number())) << "no negative zero";
    EXPECT_TRUE(value("A6").is_text());
    EXPECT_TRUE(value("A7").is_text());
    // 1234 - 12 + 0 = 1222. SUM skips the text in A3 and the text result of A4.
    EXPECT_EQ(shown("B1"), "1222") << "recalculation starts from the converted cells";
}

TEST_F(CalculationTest, ConvertToNumberKeepsStyleAndCountsOverlapsOnce) {
    // The format "@" marks a cell as text. Conversion changes the value alone, so C1 ends as the
    // number 42 still carrying this format.
    const std::uint32_t style = doc().workbook_mut().styles.write().with_num_fmt_text(0, "@");
    for (int r = 1; r <= 5; ++r) text("A" + std::to_string(r), std::to_string(r));
    text("C1", "42", style);
    // The two ranges list seven positions, but A2 and A3 lie in both, so five cells are converted.
    EXPECT_EQ(ok("formulas.convertToNumber", {{"range", "A1:A3,A2:A5"}}), (Json{{"converted", 5}}));
    EXPECT_EQ(ok("formulas.convertToNumber", {{"range", "C:C"}}), (Json{{"converted", 1}}));
    EXPECT_EQ(number("C1"), 42);
    // Rows and columns count from 0 here: (0, 2) is C1.
    EXPECT_EQ(sheet().style_at(0, 2), style);
    EXPECT_EQ(num_fmt("C1"), "@");
}

TEST_F(CalculationTest, ConvertToNumberWithNothingToConvertIsNoStep) {
    EXPECT_EQ(ok("formulas.convertToNumber", {{"range", "A1:D9"}}), (Json{{"converted", 0}}));
    text("A1", "7");
    const std::size_t undo = doc().undo.size();
    // A1 could be converted but lies outside the given range, so the count is 0 and no step is
    // made.
    EXPECT_EQ(ok("formulas.convertToNumber", {{"range", "Z100:Z200"}}), (Json{{"converted", 0}}));
    EXPECT_EQ(doc().undo.size(), undo);
    ok("selection.set", {{"range", "A1"}});
    EXPECT_EQ(ok("formulas.convertToNumber"), (Json{{"converted", 1}})) << "the selection";
    EXPECT_EQ(doc().undo.size(), undo + 1);
    // An unknown sheet name is refused; the command does not fall back to the current sheet.
    EXPECT_NE(fails("formulas.convertToNumber", {{"sheet", "Nowhere"}}), "");
}

}  // namespace
}  // namespace calvix::engine::test
