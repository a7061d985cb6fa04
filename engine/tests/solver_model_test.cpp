// engine/tests/solver_model_test.cpp — the solver model: its parameters and
// their fixed messages, its hidden "solver_" names saved and read back, and
// its compilation into bounds, integer flags and constraint rows.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "engine/command_families/solver/solver_params.h"
#include "engine/command_families/solver/solver_problem.h"
#include "engine/tests/engine_fixture.h"
#include "model/defined_name.h"

namespace calvix::engine {
namespace solver_model_tests {

using namespace test;

// Rows and columns count from 0, so (0, 1) is B1. ASSERT_TRUE needs a void function, and on
// failure it returns from this helper only: the test is marked failed, but its caller carries on.
void put_formula(model::Sheet& sheet, std::uint32_t row, std::uint32_t col, std::string_view text) {
    ASSERT_TRUE(sheet.set_cell(row, col, formula_cell(text)));
}

// Sheet1: B1 = SUM(A1:A3) (the objective), A1:A3 constants, C1 = 5;
// "My Data": B5 = A1*2.
model::Workbook sample_book() {
    model::Workbook book;
    model::Sheet& s = book.sheet_mut(0);
    put_formula(s, 0, 1, "SUM(A1:A3)");
    // Fills A1, A2 and A3 with 1, 2 and 3, which makes B1 a sum of 6. EXPECT is used here because
    // this function returns a value, and the ASSERT macros do not compile in such a function.
    for (std::uint32_t r = 0; r < 3; ++r) EXPECT_TRUE(s.set_value(r, 0, Value::number(r + 1.0)));
    EXPECT_TRUE(s.set_value(0, 2, Value::number(5)));
    const auto second = book.add_sheet("My Data");
    EXPECT_TRUE(second);
    put_formula(book.sheet_mut(*second), 4, 1, "A1*2");
    return book;
}

// Gives a test its own engine with sample_book() open, so nothing carries over between fixtures.
// book() hands out a const reference to the engine's workbook; tests that save a solver model
// first copy it and write to the copy, while parse() keeps reading the engine's cells.
struct Fixture {
    Engine engine;
    Fixture() { open(engine, sample_book()); }
    const model::Workbook& book() { return active(engine).workbook(); }
    calvix::Expected<SolverModel, CommandError> parse(Json params) {
        return solver_model_from_params(engine, params);
    }
};

// The smallest parameter set the tests build on. It parses as it stands, so a test that patches
// one key knows that an error comes from that key.
Json base() {
    return Json{{"objective", "B1"}, {"variables", "A1:A3"}};
}

// Calling error() is only meaningful on a failed result, so success is turned into a marker text.
// A case that wrongly parses then shows up as a readable mismatch.
std::string error_text(const calvix::Expected<SolverModel, CommandError>& r) {
    return r ? std::string("(no error)") : r.error().text();
}

TEST(SolverParams, FixedMessages) {
    struct Case {
        Json patch;
        std::string want;  // a part of the error text
    };
    // Several rows pin the order of the checks. `B1:B150,B1:B150` names 150 distinct cells but
    // lists 300, so the limit of 200 applies before duplicates are dropped, and before the formula
    // in B1 is noticed. One reference to the other sheet gets the sheet message, but a list that
    // mixes sheets gets the general reference message. The goal is quoted with its leading space,
    // while the method is quoted in lower case.
    const Case cases[] = {
        {{{"objective", "B1:B2"}}, "The objective must be a single cell."},
        {{{"objective", "Nowhere!B1"}}, "The objective must be a single cell."},
        {{{"objective", ""}}, "The objective must be a single cell."},
        {{{"objective", "C1"}}, "The objective cell must contain a formula."},
        {{{"goal", " max"}}, "unknown goal ` max` (max, min or value)"},
        {{{"goal", "value"}}, "goal `value` needs a number in `value`"},
        {{{"variables", "B1:B150,B1:B150"}}, "Too many variable cells (at most 200)."},
        {{{"variables", "A1:XFD1048576"}}, "Too many variable cells (at most 200)."},
        {{{"variables", "'My Data'!A1"}},
         "The variable cells must be on the objective cell's sheet."},
        {{{"variables", "A1,'My Data'!A2"}}, "The variable cells must be a reference like B2:B4."},
        {{{"variables", "nonsense"}}, "The variable cells must be a reference like B2:B4."},
        {{{"variables", "A1,B1"}}, "Variable cells must hold constants, not formulas."},
        {{{"constraints", nullptr}}, "`constraints` must be an array"},
        {{{"constraints", Json::array({"A1 ~ 3"})}}, "not a constraint: `A1 ~ 3`"},
        {{{"constraints", Json::array({Json{{"lhs", "A1"}, {"op", "<>"}, {"rhs", 1}}})}},
         "unknown constraint relation `<>`"},
        {{{"constraints", Json::array({7})}},
         "a constraint is a string like \"B5 <= 10\" or {lhs, op, rhs}"},
        {{{"constraints", Json::array({Json{{"lhs", "A1"}, {"op", "<="}, {"rhs", true}}})}},
         "missing the constraint's right side"},
        {{{"constraints", Json::array({"C1 int"})}},
         "Integer and binary constraints must be on variable cells."},
        {{{"constraints", Json::array({"A1:A3 <= C1:C2"})}},
         "The constraint's two sides must be the same size (or the right side one cell)."},
        {{{"constraints", Json::array({"'My Data'!A1 <= 3"})}},
         "Constraint cells must be on the objective cell's sheet."},
        {{{"constraints", Json::array({"A1 <= Nowhere!C1"})}}, "no sheet named `Nowhere`"},
        {{{"method", "Quantum"}}, "unknown method `quantum` (grg, simplex or evolutionary)"},
    };
    for (const Case& c : cases) {
        Fixture f;
        Json params = base();
        // update() replaces whole top-level keys, so a patch swaps one parameter and leaves the
        // others of base() in place.
        params.update(c.patch);
        const auto got = f.parse(params);
        // Searches for a part of the text, because some messages may carry more around the wanted
        // words.
        EXPECT_NE(error_text(got).find(c.want), std::string::npos)
            << c.patch.dump() << " gave " << error_text(got);
    }
}

TEST(SolverParams, RelationWords) {
    using R = ConstraintRelation;
    struct Case {
        std::string_view text;
        std::optional<R> want;
    };
    // Case and outer spaces do not matter, but the rest must match in full: `< =` with an inner
    // space and `ints` are refused. Strict `<` and `>` have no relation to map to and give
    // nullopt; they are not loosened to `<=` or `>=`.
    const Case cases[] = {
        {"<=", R::Le},         {"=<", R::Le},          {"LE", R::Le},        {"\u2264", R::Le},
        {"=", R::Eq},          {"==", R::Eq},          {" eq ", R::Eq},      {">=", R::Ge},
        {"=>", R::Ge},         {"GE", R::Ge},          {"\u2265", R::Ge},    {" >= ", R::Ge},
        {"int", R::Int},       {"Integer", R::Int},    {"bin", R::Bin},      {"BINARY", R::Bin},
        {"<", std::nullopt},   {">", std::nullopt},    {"gt", std::nullopt}, {"", std::nullopt},
        {"< =", std::nullopt}, {"ints", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_constraint_relation(c.text), c.want) << c.text;
}

TEST(SolverParams, VariableCellsErrorKeepsOnlyTheCountRefusal) {
    struct Case {
        CommandError given;
        std::string_view want;
    };
    // The count refusal is recognised by its lower-case wording inside a `data.solver` error. The
    // same words with a capital T, or in a plain message error, fall back to the reference
    // message. Rewording the resolver's refusal would therefore change what the user sees here.
    const Case cases[] = {
        {CommandError::invalid("data.solver", "too many cells (at most 200)"),
         "Too many variable cells (at most 200)."},
        {CommandError::invalid("data.solver", "no sheet named `X`"),
         "The variable cells must be a reference like B2:B4."},
        {CommandError::invalid("data.solver", "not a reference: `Q`"),
         "The variable cells must be a reference like B2:B4."},
        {CommandError::invalid("data.solver", "Too many cells"),
         "The variable cells must be a reference like B2:B4."},
        {CommandError::message("too many cells"),
         "The variable cells must be a reference like B2:B4."},
    };
    for (const Case& c : cases) {
        const CommandError got = variable_cells_error(c.given);
        EXPECT_EQ(got.kind(), CommandError::Kind::Message) << c.want;
        EXPECT_EQ(got.text(), c.want);
    }
}

TEST(SolverStorage, StripReferenceList) {
    struct Case {
        std::string text;
        std::string_view want;
    };
    // Each piece loses its sheet prefix, dollar signs and outer blanks, the no-break space
    // included. The `!` inside the quoted name 'A!B' must not be taken for the end of the sheet
    // prefix. Empty pieces stay, so `$A$1,,$B$2` keeps both commas and a trailing comma survives.
    const Case cases[] = {
        {"Sheet1!$B$2:$B$4, Sheet1!$C$1", "B2:B4,C1"},
        {"'Q1 Data'!$A$1", "A1"},
        {"'A!B'!$C$3", "C3"},
        {"", ""},
        {"a, b", "a,b"},
        {"$A$1,,$B$2", "A1,,B2"},
        {"$A$1,", "A1,"},
        {" \u00a0$D$4 ", "D4"},
    };
    for (const Case& c : cases) EXPECT_EQ(strip_reference_list(c.text), c.want) << c.text;
}

TEST(SolverParams, ConstraintCountLimits) {
    Fixture f;
    Json params = base();
    params["constraints"] = Json::array();
    // 1001 entries is one over the limit on the number of constraints, even though they all repeat
    // the same text.
    for (int i = 0; i < 1001; ++i) params["constraints"].push_back("A1 <= 3");
    EXPECT_EQ(error_text(f.parse(params)), "Too many constraints (at most 1000).");
    // Only two constraints, each under 1000 cells, but 600 + 401 = 1001: the cell limit is on the
    // sum over all constraints. The message differs from the one above by the word `cells`.
    params["constraints"] = Json::array({"D1:D600 <= 1", "D1:D401 <= 2"});
    EXPECT_EQ(error_text(f.parse(params)), "Too many constraints (at most 1000 cells).");
}

TEST(SolverParams, WholeSheetIsRefusedWithoutListingCells) {
    Fixture f;
    // The range spans 1,048,576 rows by 16,384 columns, about 17 billion cells. The refusal has to
    // come from the size of the range; building the list first would break the one-second bound
    // below. steady_clock is used since it cannot be set back during the test.
    const auto t0 = std::chrono::steady_clock::now();
    const auto got = resolve_solver_cells(f.book(), "A1:XFD1048576", 0, 1000);
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().detail(), "too many cells (at most 1000)");
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(1));
}

TEST(SolverParams, ReadsGoalsVariablesAndOptions) {
    Fixture f;
    Json params = base();
    params["goal"] = "MAXIMIZE";
    // A2 is named twice. The parsed list holds it once, in order of first appearance, while
    // variables_text keeps the text as written.
    params["variables"] = "A1:A3,A2";
    params["method"] = "Simplex-LP";
    // Out-of-range options are pulled to a limit and not refused: 5 becomes 10, and 1e12 becomes
    // 4294967295, the largest 32-bit unsigned value. `50%` reads as 0.5, and the unreadable `abc`
    // gives way to 50.
    params["populationSize"] = 5;
    params["mutationRate"] = "50%";
    params["randomSeed"] = 1e12;
    params["generationsWithoutImprovement"] = "abc";
    auto m = f.parse(params);
    ASSERT_TRUE(m) << error_text(m);
    EXPECT_EQ(m->goal.kind, SolverGoalKind::Max);
    EXPECT_EQ(m->method, SolverMethod::Simplex);
    EXPECT_EQ(m->variables, (std::vector<CellRef>{{0, 0}, {1, 0}, {2, 0}}));
    EXPECT_EQ(m->variables_text, "A1:A3,A2");
    EXPECT_EQ(m->evolutionary.population_size, 10u);
    EXPECT_EQ(m->evolutionary.mutation_rate, 0.5);
    EXPECT_EQ(m->evolutionary.random_seed, 4294967295u);
    EXPECT_EQ(m->evolutionary.generations_without_improvement, 50u);

    // Starts again from base() so the options above do not leak into the second parse. The goal
    // may be written in two words, and its number may come as text with blanks around it.
    params = base();
    params["goal"] = "value of";
    params["value"] = " 12.5 ";
    m = f.parse(params);
    ASSERT_TRUE(m) << error_text(m);
    EXPECT_EQ(m->goal.kind, SolverGoalKind::Target);
    EXPECT_EQ(m->goal.target, 12.5);
}

TEST(SolverParams, ConstraintForms) {
    Fixture f;
    struct Case {
        Json value;
        ConstraintRelation relation;
        ConstraintRhs::Kind rhs;
        std::string lhs_text, rhs_text;
    };
    // Covers the string and object forms. In `A1 == =C1` the relation is `==` and the second
    // equals sign belongs to the right side, where it is dropped. `A3bin` needs no space before
    // the word. Integer and binary constraints have no right side, so their text is empty. In the
    // last row both `rhs` and `value` are given, and `rhs` wins.
    const Case cases[] = {
        {"A1 <= 10", ConstraintRelation::Le, ConstraintRhs::Kind::Number, "A1", "10"},
        {"A1:A3 >= C1", ConstraintRelation::Ge, ConstraintRhs::Kind::Cells, "A1:A3", "C1"},
        {"A1 == =C1", ConstraintRelation::Eq, ConstraintRhs::Kind::Cells, "A1", "C1"},
        {"A1 = 4", ConstraintRelation::Eq, ConstraintRhs::Kind::Number, "A1", "4"},
        {"A1 \u2265 2", ConstraintRelation::Ge, ConstraintRhs::Kind::Number, "A1", "2"},
        {"A1:A2 integer", ConstraintRelation::Int, ConstraintRhs::Kind::None, "A1:A2", ""},
        {"A3bin", ConstraintRelation::Bin, ConstraintRhs::Kind::None, "A3", ""},
        {Json{{"cell", "A2"}, {"relation", "GE"}, {"value", 2.5}}, ConstraintRelation::Ge,
         ConstraintRhs::Kind::Number, "A2", "2.5"},
        {Json{{"lhs", "A2"}, {"op", "<="}, {"rhs", "C1"}, {"value", 3}}, ConstraintRelation::Le,
         ConstraintRhs::Kind::Cells, "A2", "C1"},
    };
    for (const Case& c : cases) {
        const auto got = parse_constraint(f.book(), 0, c.value);
        ASSERT_TRUE(got) << c.value.dump() << ": " << got.error().text();
        EXPECT_EQ(got->relation, c.relation) << c.value.dump();
        EXPECT_EQ(got->rhs.kind, c.rhs) << c.value.dump();
        EXPECT_EQ(got->lhs_text, c.lhs_text) << c.value.dump();
        EXPECT_EQ(got->rhs_text, c.rhs_text) << c.value.dump();
    }
}

TEST(SolverStorage, RoundTripsEveryRelationGoalAndMethod) {
    for (const char* goal : {"max", "min", "value"}) {
        for (const char* method : {"grg", "simplex", "evolutionary"}) {
            Fixture f;
            Json params = base();
            params["goal"] = goal;
            // 0.075 has no exact binary form, so it tests that a number written out as a name's
            // text reads back unchanged.
            params["value"] = 0.075;
            params["method"] = method;
            params["nonNegative"] = false;
            params["populationSize"] = 40;
            params["randomSeed"] = 7;
            params["requireBounds"] = false;
            params["constraints"] =
                Json::array({"A1 <= 10", "A2 = C1", "A1:A3 >= -2.5", "A1:A2 int", "A3 bin"});
            const auto m = f.parse(params);
            ASSERT_TRUE(m) << error_text(m);
            // Saves into a copy. The parses further down still run against the engine's own
            // workbook, so what they return depends on the loaded JSON and not on names left in
            // that book.
            model::Workbook book = f.book();
            save_solver_model(book, *m);
            const auto loaded = load_solver_model(book, 0);
            ASSERT_TRUE(loaded);
            Json again = *loaded;
            if (std::string(method) != "evolutionary") {
                // Only the evolutionary model stores its options.
                EXPECT_FALSE(loaded->contains("populationSize"));
                // Puts back what was not stored. Otherwise these options would be missing from the
                // second parse, and the comparison of the evolutionary settings below expects 40,
                // 7 and false.
                again["populationSize"] = 40;
                again["randomSeed"] = 7;
                again["requireBounds"] = false;
            }
            auto back = f.parse(again);
            ASSERT_TRUE(back) << error_text(back);
            EXPECT_EQ(back->constraints, m->constraints) << goal << method;
            EXPECT_EQ(back->goal, m->goal) << goal << method;
            EXPECT_EQ(back->method, m->method);
            EXPECT_EQ(back->variables, m->variables);
            EXPECT_EQ(back->non_negative, m->non_negative);
            EXPECT_EQ(back->evolutionary, m->evolutionary);
            // The in-memory form reads back to the same model too.
            auto direct = f.parse(solver_model_to_json(book, *m));
            ASSERT_TRUE(direct) << error_text(direct);
            EXPECT_EQ(direct->constraints, m->constraints);
        }
    }
}

TEST(SolverStorage, StoredTextsAndQuotedSheets) {
    Fixture f;
    model::Workbook book = f.book();
    SolverModel m;
    m.objective_sheet = 1;
    m.objective = {4, 1};
    // The variable list and its text differ on purpose: the list holds A1 alone, the text also
    // names column B. The saved name contains both, which shows that saving works from the text.
    m.variables = {{0, 0}};
    m.variables_text = "A1, B:B";
    SolverConstraint c;
    c.lhs = {{0, 0}};
    c.lhs_text = "A1";
    c.relation = ConstraintRelation::Int;
    m.constraints = {c};
    c.relation = ConstraintRelation::Bin;
    m.constraints.push_back(c);
    save_solver_model(book, m);
    EXPECT_EQ(find_name_text(book, 1, "solver_opt"), "'My Data'!$B$5");
    // Each piece gets its own quoted sheet prefix, and the whole column `B:B` is written out with
    // its first and last row. The upper-case name shows that lookup ignores case.
    EXPECT_EQ(find_name_text(book, 1, "SOLVER_ADJ"), "'My Data'!$A$1,'My Data'!$B$1:$B$1048576");
    EXPECT_EQ(find_name_text(book, 1, "solver_rel1"), "4");
    // Relation code 4 stands for an integer constraint. Its right side is stored as a text
    // literal, so the quote marks are part of the formula.
    EXPECT_EQ(find_name_text(book, 1, "solver_rhs1"), "\"integer\"");
    EXPECT_EQ(find_name_text(book, 1, "solver_rhs2"), "\"binary\"");
    EXPECT_EQ(find_name_text(book, 1, "solver_val"), "0");
    EXPECT_FALSE(find_name_text(book, 1, "solver_ssz"));
    EXPECT_FALSE(find_name_text(book, 0, "solver_opt"));
    // sample_book() defines no names of its own, so the loop sees just the saved ones. Adding a
    // visible name to that book would make this check fail.
    for (const auto& n : *book.names) {
        EXPECT_TRUE(n.hidden);
        EXPECT_EQ(n.scope, std::optional<std::uint64_t>(1));
    }
    const auto loaded = load_solver_model(book, 1);
    ASSERT_TRUE(loaded);
    // Loading strips the sheet, as the caller already named it by index. The direct JSON form
    // below keeps the prefix, because it has to say which sheet the objective is on.
    EXPECT_EQ((*loaded)["objective"], "B5");
    EXPECT_EQ((*loaded)["constraints"], Json::array({"A1 int", "A1 bin"}));
    EXPECT_EQ(solver_model_to_json(book, m)["objective"], "'My Data'!B5");
}

TEST(SolverStorage, SavingAgainLeavesNoStaleNamesAndOtherSheetsAlone) {
    Fixture f;
    model::Workbook book = f.book();
    // A name with the same text but scoped to the second sheet. Saving for the first sheet must
    // match on scope as well as name, or this one would be replaced or removed.
    model::DefinedName other;
    other.name = "solver_opt";
    other.scope = 1;
    other.set_formula("'My Data'!$B$5");
    book.names.write().push_back(other);
    Json params = base();
    params["constraints"] = Json::array({"A1 <= 1", "A1 <= 2", "A1 <= 3", "A1 <= 4", "A1 <= 5"});
    save_solver_model(book, *f.parse(params));
    EXPECT_TRUE(find_name_text(book, 0, "solver_lhs5"));
    // Goes from five constraints to two, so the numbered names 3 to 5 must be deleted and not
    // merely left beyond the new count.
    params["constraints"] = Json::array({"A1 <= 1", "A1 <= 2"});
    save_solver_model(book, *f.parse(params));
    EXPECT_FALSE(find_name_text(book, 0, "solver_lhs3"));
    EXPECT_FALSE(find_name_text(book, 0, "solver_lhs5"));
    EXPECT_EQ(find_name_text(book, 0, "solver_num"), "2");
    EXPECT_EQ(find_name_text(book, 1, "solver_opt"), "'My Data'!$B$5");
}

// Builds a name as it might stand in a workbook. The formula field is assigned directly, so texts
// such as `many` or one with a leading `=` are kept exactly as given. Scope 0 is the first sheet,
// and nullopt makes the name workbook-level.
model::DefinedName hidden(std::string name, std::string formula,
                          std::optional<std::uint64_t> scope = 0) {
    model::DefinedName n;
    n.name = std::move(name);
    n.scope = scope;
    n.hidden = true;
    n.formula = std::move(formula);
    return n;
}

TEST(SolverStorage, HostileNamesLoadAsFarAsTheyRead) {
    model::Workbook book = sample_book();
    auto& names = book.names.write();
    names.push_back(hidden("SOLVER_OPT", "=Sheet1!$B$1"));
    // The count claims far more entries than exist and exceeds the limit of 1000 constraints.
    // Loading still succeeds. Entry 2 has relation 6 and no right side, entry 3 has no left side;
    // both are skipped without ending the scan, so entry 4 is still read.
    names.push_back(hidden("solver_num", "2500"));
    names.push_back(hidden("solver_lhs1", "Sheet1!$A$1"));
    names.push_back(hidden("solver_rel1", "1"));
    names.push_back(hidden("solver_rhs1", "Sheet1!$C$1"));
    names.push_back(hidden("solver_lhs2", "Sheet1!$A$2"));
    names.push_back(hidden("solver_rel2", "6"));
    names.push_back(hidden("solver_rel3", "3"));  // no left side
    names.push_back(hidden("solver_lhs4", "Sheet1!$A$3"));
    names.push_back(hidden("solver_rel4", "3"));
    names.push_back(hidden("solver_rhs4", "10"));
    // 7 is no known goal code, and the goal falls back to max. The variables, method and sign
    // names are absent, which gives an empty text, grg and true.
    names.push_back(hidden("solver_typ", "7"));
    const auto loaded = load_solver_model(book, 0);
    ASSERT_TRUE(loaded);
    EXPECT_EQ((*loaded)["constraints"], Json::array({"A1 <= C1", "A3 >= 10"}));
    EXPECT_EQ((*loaded)["goal"], "max");
    EXPECT_EQ((*loaded)["variables"], "");
    EXPECT_EQ((*loaded)["method"], "grg");
    EXPECT_EQ((*loaded)["nonNegative"], true);

    // A negative or unreadable count is taken as zero. Entry 1 is otherwise complete, as relation
    // 4 needs no right side, so an empty array shows that the count decided the result.
    for (const char* count : {"-3", "many"}) {
        model::Workbook b = sample_book();
        b.names.write().push_back(hidden("solver_opt", "Sheet1!$B$1", std::nullopt));
        b.names.write().push_back(hidden("solver_num", count));
        b.names.write().push_back(hidden("solver_lhs1", "Sheet1!$A$1"));
        b.names.write().push_back(hidden("solver_rel1", "4"));
        const auto l = load_solver_model(b, 0);
        ASSERT_TRUE(l) << "a workbook-level objective is found too";
        EXPECT_EQ((*l)["constraints"], Json::array()) << count;
    }
    model::Workbook empty = sample_book();
    // An objective name that holds only blanks counts as no saved model at all.
    empty.names.write().push_back(hidden("solver_opt", "  "));
    EXPECT_FALSE(load_solver_model(empty, 0));
}

TEST(SolverProblemTest, BoundsFlagsAndRows) {
    Fixture f;
    Json params = base();
    // Constraints with a number on variable cells tighten the box, and the tightest one holds. For
    // A3, `>= 2` gives a lower bound of 2 and `bin` brings 0 to 1, so lower stays 2 and upper
    // becomes 1. For A2, `>= 2` and `<= -1` leave 2 and -1.
    params["constraints"] =
        Json::array({"A1 <= 10", "A1 <= C1", "A2:A3 >= 2", "A3 bin", "C1 <= A2", "A2 <= -1"});
    auto m = f.parse(params);
    ASSERT_TRUE(m) << error_text(m);
    const SolverProblem p = compile_solver_problem(*m);
    EXPECT_EQ(p.upper[0], 10.0);
    EXPECT_EQ(p.lower[0], 0.0);  // non-negativity
    EXPECT_EQ(p.lower[1], 2.0);
    EXPECT_EQ(p.upper[1], -1.0);  // an empty box, left for solve to refuse
    EXPECT_EQ(p.lower[2], 2.0);
    EXPECT_EQ(p.upper[2], 1.0);
    EXPECT_EQ(p.integer, (std::vector<std::uint8_t>{0, 0, 1}));
    // A constraint becomes a row when it cannot be a plain bound: `A1 <= C1` has a cell on the
    // right, and in `C1 <= A2` the left cell is not a variable. The rows keep the order of the
    // constraints.
    ASSERT_EQ(p.rows.size(), 2u);
    EXPECT_TRUE(p.rows[0].rhs_is_cell);
    EXPECT_EQ(p.rows[0].rhs_cell, (CellRef{0, 2}));
    EXPECT_EQ(p.rows[0].kind, RowKind::AtMost);
    EXPECT_EQ(p.rows[1].lhs, (CellRef{0, 2}));
    EXPECT_EQ(p.rows[1].rhs_cell, (CellRef{1, 0}));

    params["nonNegative"] = false;
    // With non-negativity off, the 0 below A1 can only come from `bin`. A2 has no constraint and
    // stays open downwards.
    params["constraints"] = Json::array({"A1 bin"});
    const SolverProblem q = compile_solver_problem(*f.parse(params));
    EXPECT_EQ(q.lower[0], 0.0);
    EXPECT_EQ(q.upper[0], 1.0);
    EXPECT_EQ(q.lower[1], -std::numeric_limits<double>::infinity());
}

}  // namespace solver_model_tests
}  // namespace calvix::engine
