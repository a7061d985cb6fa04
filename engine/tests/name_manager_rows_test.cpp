// The Name Manager builds the value of a name that stands for a range from
// the cells where they are stored; every row must still show what evaluating
// the name gives, as its preview. Compared here, name by name, with one
// evaluate-only session over the listing: ranges with every kind of value, formula results and
// spills, single cells, whole columns and rows (clipped to the used range,
// and down to one cell on an empty sheet), other sheets, sheet-scoped and
// relative names, references made by functions, by other names and by a
// LAMBDA, several areas, constants, formulas, LAMBDAs, errors, text that does
// not parse, and names past the LAMBDA budget (a small one, spent in
// milliseconds: the rows are those the command lists on the full budget).
#include <string>
#include <utility>

#include "calc/base/limits.h"
#include "calc/pass/eval_formula.h"
#include "engine/command_families/formulas/formulas_handlers.h"
#include "engine/helpers/value_json.h"
#include "engine/helpers/value_preview.h"
#include "engine/limits.h"
#include "engine/tests/edit_fixture.h"
#include "engine/tests/lambda_cost.h"
#include "formula/parser.h"
#include "model/defined_name.h"

namespace calvix::engine::test {
namespace {

class NameManagerRowsTest : public EditTest {
  protected:
    NameManagerRowsTest() {
        (void)doc().workbook_mut().add_sheet("Two words");
        (void)doc().workbook_mut().add_sheet("Empty");
        set("A1", 3);
        set("A2", "a text");
        set("A3", -0.5);
        set("B1", "=1/0");
        set("B2", true);
        set("B3", "=\"\"");
        set("C1", "=SEQUENCE(4)");
        set("A40", 7);
        set("A1", 5, 1);
        set("B2", "other sheet", 1);
        // A style only, inside the spill: the spilled value shows there.
        (void)doc().workbook_mut().sheet_mut(0).set_cell(2, 2, model::Cell{Value(), {}, 1});
    }
    void define(const char* name, const char* refers_to, const char* scope = nullptr) {
        Json params{{"name", name}, {"refersTo", refers_to}};
        if (scope) params["scope"] = scope;
        ok("formulas.defineName", std::move(params));
    }
    // Each visible name's value as evaluating it on `budget` shows, in
    // listing order. The names that spend the LAMBDA budget are not
    // evaluated again: their rows must show Fib(15) or #CALC!, and the names
    // after them are evaluated on a spent budget, which is where the listing
    // leaves them.
    Json evaluated_values(const Json& list, std::uint64_t budget) {
        calc::EvalOnlySession session(wb(), budget);
        calc::EvalOnlySession spent(wb(), 0);
        calc::EvalOnlySession* on = &session;
        Json values = Json::array();
        std::size_t row = 0;
        for (const model::DefinedName& name : *wb().names) {
            if (name.hidden) continue;
            const std::size_t at = row++;
            if (name.name.starts_with("Fib15_")) {
                const Json& shown = at < list.size() ? list[at]["value"] : Json();
                EXPECT_TRUE((shown == Json(610.0) || shown == Json{{"error", "#CALC!"}}))
                    << name.name << " " << shown;
                values.push_back(shown);
                on = &spent;
                continue;
            }
            Value value = Value::error(ErrorKind::Name);
            if (auto tree = formula::parse_formula(name.formula, false, true))
                value = on->eval(*tree, {}, name.scope.value_or(doc().active_sheet()), 0, 0);
            values.push_back(value_to_json(
                value_preview(value, {kMaxNamePreviewElements, kMaxNamePreviewTextBytes}).shown));
        }
        return values;
    }
};

TEST_F(NameManagerRowsTest, RowsShowWhatEvaluationGives) {
    const struct {
        const char* name;
        const char* refers_to;
        const char* scope;
    } names[] = {
        {"Block", "=Sheet1!$A$1:$C$4", nullptr},
        {"Wide", "=Sheet1!$A$1:$F$6", nullptr},
        {"Spilled", "=Sheet1!$C$2:$C$5", nullptr},
        {"OneCell", "=Sheet1!$A$2", nullptr},
        {"OneArea", "=Sheet1!$B$2:$B$2", nullptr},
        {"ColumnA", "=Sheet1!$A:$A", nullptr},
        {"Columns", "=Sheet1!$A:$C", nullptr},
        {"RowOne", "=Sheet1!$1:$1", nullptr},
        {"Elsewhere", "='Two words'!$A$1:$B$2", nullptr},
        {"EmptyColumn", "=Empty!$B:$B", nullptr},
        {"EmptyBlock", "=Empty!$A$1:$B$3", nullptr},
        {"Local", "=Sheet1!$A$1:$A$3", "Two words"},
        {"Relative", "=B1:C2", "Two words"},
        {"Offset", "=OFFSET(Sheet1!$A$1,1,0,2,2)", nullptr},
        {"Indexed", "=INDEX(Sheet1!$A$1:$C$4,0,2)", nullptr},
        {"ViaName", "=Block", nullptr},
        {"ViaLambda", "=LAMBDA(r,r)(Sheet1!$A$1:$B$2)", nullptr},
        {"Areas", "=(Sheet1!$A$1:$A$2,Sheet1!$B$1)", nullptr},
        {"Across", "=Sheet1:'Two words'!$A$1:$A$2", nullptr},
        {"Number", "=42", nullptr},
        {"Grid", "={1,\"a\";TRUE,#N/A}", nullptr},
        {"Sum", "=SUM(Sheet1!$A$1:$A$3)", nullptr},
        {"Plus", "=Sheet1!$A$1:$A$2+1", nullptr},
        {"Gone", "=#REF!", nullptr},
        {"Unknown", "=NoSuchName", nullptr},
        {"Fib", "=LAMBDA(n,IF(n<2,n,Fib(n-1)+Fib(n-2)))", nullptr},
    };
    for (const auto& n : names) define(n.name, n.refers_to, n.scope);
    // Past these the budget is spent: the names after them still show their
    // ranges, and a LAMBDA applied to one shows #CALC!.
    for (int i = 0; i < 12; ++i) define(("Fib15_" + std::to_string(i)).c_str(), "=Fib(15)");
    define("LateBlock", "=Sheet1!$A$1:$C$4");
    define("LateColumn", "=Sheet1!$A:$A", "Sheet1");
    define("LateLambda", "=LAMBDA(r,r)(Sheet1!$A$1:$B$2)");
    doc().workbook_mut().names.write().push_back(
        model::DefinedName{.name = "Raw", .formula = "Sheet1!$A$1:$B$2"});
    doc().workbook_mut().names.write().push_back(
        model::DefinedName{.name = "Broken", .formula = "SUM(("});

    // Room for the other names' LAMBDA work and four and a half of these.
    const std::uint64_t one = lambda_cost(wb(), "Fib(15)");
    const std::uint64_t budget = 4 * one + one / 2;
    const Json list = flat_reply_json(name_manager_list(wb(), doc().active_sheet(), budget));
    const Json want = evaluated_values(list, budget);
    ASSERT_EQ(list.size(), want.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(list[i]["value"], want[i]) << list[i]["name"] << " " << list[i]["refersTo"];

    // The comparison means something only if the table reaches what it is
    // meant to: a spilled column, a clipped column, the spent budget.
    const auto value_of = [&](std::string_view name) {
        for (const Json& row : list)
            if (row["name"] == name) return row["value"];
        return Json();
    };
    EXPECT_EQ(value_of("Spilled"), Json::parse("[[2.0],[3.0],[4.0],[null]]"));
    EXPECT_EQ(value_of("ColumnA").size(), 40u);
    EXPECT_EQ(value_of("EmptyColumn"), Json::parse("[[null]]"));
    EXPECT_EQ(value_of("LateBlock").size(), 4u);
    EXPECT_EQ(value_of("LateLambda"), (Json{{"error", "#CALC!"}}));
    EXPECT_EQ(value_of("Fib15_0"), Json(610.0));
    EXPECT_EQ(value_of("Fib15_11"), (Json{{"error", "#CALC!"}}));
}

}  // namespace
}  // namespace calvix::engine::test
