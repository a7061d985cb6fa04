// The numbers of a range or an array are added in one order on every path a
// workbook takes: an edit that recalculates one formula, Calculate Now (in
// whose pass an array spills), a saved file opened afresh, and the plain
// evaluation. Each case's cells add differently in any other order, so a
// path that sums a range alone, or counts a rest after every stored row,
// shows in the last bits.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/plain_evaluation.h"
#include "engine/files/tests/temp_folder.h"
#include "engine/tests/edit_fixture.h"

namespace calvix::engine::test {
namespace {

struct OrderCase {
    const char* what;
    // The cells as typed, in turn; the last one typed is the formula read.
    std::vector<std::pair<const char*, const char*>> cells;
    // The cell typed again for the edit path.
    const char* retyped;
    // Row-major addition of the cells' numbers: a number written to read
    // back bit for bit, or an error.
    const char* expected;
};

// The value as compared: a number with every digit it needs to read back
// bit for bit, the text of anything else.
std::string exact(const Value& v) {
    if (!v.is_number()) return v.display_text();
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", v.as_number());
    return text;
}

// The expected value as exact() writes it.
std::string exact(const char* expected) {
    char* end = nullptr;
    const double x = std::strtod(expected, &end);
    if (end == expected || *end != '\0') return expected;
    return exact(Value::number(x));
}

class AdditionOrderTest : public EditTest {
  protected:
    Value formula_value(const OrderCase& c) {
        const CellRef at = *parse_cell_ref(c.cells.back().first);
        return wb().sheet(0).value_at(at.row, at.col);
    }
};

TEST_F(AdditionOrderTest, EveryPathAddsInPositionOrder) {
    const TempFolder dir;
    const OrderCase cases[] = {
        {"a cell, then a range, an array spilling in the pass",
         {{"C2", "1"},
          {"A3", "1E16"},
          {"A4", "-1E16"},
          {"E1", "=SEQUENCE(2)"},
          {"F4", "=SUM(C2,A3:A4)"}},
         "C2",
         "0"},
        {"the same, bounded twin without the spill",
         {{"C2", "1"}, {"A3", "1E16"}, {"A4", "-1E16"}, {"F4", "=SUM(C2,A3:A4)"}},
         "C2",
         "0"},
        {"a running sum that overflows inside the range",
         {{"C2", "=2^1023"},
          {"A3", "=2^1023"},
          {"A4", "=-2^1023"},
          {"E1", "=SEQUENCE(2)"},
          {"F4", "=SUM(C2,A3:A4)"}},
         "C2",
         "#NUM!"},
        {"the range along a row, the far cell in another column",
         {{"C2", "1"},
          {"A3", "1E16"},
          {"B3", "-1E16"},
          {"E1", "=SEQUENCE(2)"},
          {"F4", "=AVERAGE(C2,A3:B3)"}},
         "C2",
         "0"},
        {"a block, the far cell on another row and column",
         {{"C2", "1"},
          {"A3", "1E16"},
          {"B4", "-1E16"},
          {"E1", "=SEQUENCE(2)"},
          {"F4", "=SUM(C2,A3:B4)"}},
         "C2",
         "0"},
        {"the rest of a whole column, SUMPRODUCT",
         {{"C1", "0"}, {"E1", "=SUMPRODUCT(C:C+0.1)"}},
         "C1",
         "104857.60000161563"},
        {"the rest of a whole column, SUM",
         {{"C1", "0"}, {"E1", "=SUM(C:C+0.1)"}},
         "C1",
         "104857.60000161563"},
        {"the same, bounded twin",
         {{"C1", "0"}, {"E1", "=SUMPRODUCT(C1:C20+0.1)"}},
         "C1",
         "2.0000000000000004"},
        {"a whole column, the far cell on another row, SUMPRODUCT",
         {{"C1", "1E16"}, {"C5", "-1E16"}, {"E1", "=SUMPRODUCT(C:C+0.1)"}},
         "C1",
         "104857.1000016156"},
        {"a whole column, the far cell on another row, SUM",
         {{"C1", "1E16"}, {"C5", "-1E16"}, {"E2", "=SUM(C:C+0.1)"}},
         "C1",
         "104857.1000016156"},
        {"the same, bounded twin",
         {{"C1", "1E16"}, {"C5", "-1E16"}, {"E2", "=SUM(C1:C20+0.1)"}},
         "C1",
         "1.5000000000000002"},
        {"the rest right of whole rows, SUM",
         {{"A1", "1E16"}, {"A2", "-1E16"}, {"C5", "=SUM(1:2+0.1)"}},
         "A1",
         "1638.2999999996055"},
        {"the rest right of whole rows, SUMPRODUCT",
         {{"A1", "1E16"}, {"A2", "-1E16"}, {"C5", "=SUMPRODUCT(1:2+0.1)"}},
         "A1",
         "1638.2999999996055"},
        {"the rest right of whole rows, AGGREGATE",
         {{"A1", "1E16"}, {"A2", "-1E16"}, {"C5", "=AGGREGATE(9,6,1:2+0.1)"}},
         "A1",
         "1638.2999999996055"},
        {"whole rows, the far cell in another column",
         {{"A1", "1E16"}, {"B2", "-1E16"}, {"C5", "=SUM(1:2+0.1)"}},
         "A1",
         "1638.1999999996056"},
        {"the same, bounded twin",
         {{"A1", "1E16"}, {"B2", "-1E16"}, {"C5", "=SUM(A1:T2+0.1)"}},
         "A1",
         "1.8000000000000005"},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.what);
        new_blank_workbook(engine);
        for (const auto& [cell, input] : c.cells) set(cell, input);
        const std::string want = exact(c.expected);
        EXPECT_EQ(exact(formula_value(c)), want) << "as typed";

        const char* again = nullptr;
        for (const auto& [cell, input] : c.cells)
            if (std::string_view(cell) == c.retyped) again = input;
        ASSERT_NE(again, nullptr);
        set(c.retyped, again);
        EXPECT_EQ(exact(formula_value(c)), want) << "after an edit";

        ok("formulas.calculateNow");
        EXPECT_EQ(exact(formula_value(c)), want) << "after Calculate Now";

        const std::string path = dir.file("order.json");
        ok("file.saveAs", {{"path", path}});
        Engine fresh;
        ASSERT_TRUE(run_command(fresh, "file.open", {{"path", path}}).has_value());
        const CellRef at = *parse_cell_ref(c.cells.back().first);
        const Document& reopened = fresh.documents.at(fresh.active_doc);
        EXPECT_EQ(exact(reopened.workbook().sheet(0).value_at(at.row, at.col)), want)
            << "opened afresh";

        const PlainEvaluation plain;
        ok("formulas.calculateNow");
        EXPECT_EQ(exact(formula_value(c)), want) << "by the plain evaluation";
    }
}

}  // namespace
}  // namespace calvix::engine::test
