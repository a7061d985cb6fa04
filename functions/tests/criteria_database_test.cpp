// functions/tests/criteria_database_test.cpp — the database functions: field
// choice, criteria rows, computed conditions and the twelve reductions.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/plain_evaluation.h"
#include "functions/call.h"
#include "functions/catalogue.h"
#include "functions/tests/fn_call.h"
#include "functions/tests/fn_test_values.h"

namespace calvix::functions {
namespace {

using namespace testing;

// Fruit, Sales, 2024 (a number header), Note.
const Value kDb = arr(6, 4,
                      {
                          txt("Fruit"),     txt("Sales"), num(2024), txt("Note"),
                          txt("Apple"),     num(10),      num(1),    txt("a"),
                          txt("apples"),    num(20),      txt("5"),  Value(),
                          txt("Pineapple"), num(30),      num(3),    err(ErrorKind::NA),
                          txt("app"),       num(40),      Value(),   txt(""),
                          txt("Pear"),      num(50),      num(5),    txt("b"),
                      });

Value criteria(std::size_t rows, std::size_t cols, std::vector<Value> cells) {
    return arr(rows, cols, std::move(cells));
}

std::string run(const char* name, const Value& field, const Value& crit) {
    return show(call_named(name, {cells(kDb), written(field), cells(crit)}));
}

TEST(Database, CriteriaRowsSelectRecords) {
    const Value fruit_app = criteria(2, 1, {txt("Fruit"), txt("app")});
    const Value fruit_eq_app = criteria(2, 1, {txt("Fruit"), txt("=app")});
    const Value fruit_ne_app = criteria(2, 1, {txt("Fruit"), txt("<>app")});
    const Value header_only = criteria(1, 1, {txt("Fruit")});
    const Value blank_rows =
        criteria(3, 2, {txt("Fruit"), txt("Sales"), Value(), Value(), Value(), Value()});
    const Value either = criteria(3, 1, {txt("Sales"), txt("<15"), txt(">45")});
    const Value both = criteria(2, 2, {txt("Fruit"), txt("Sales"), txt("ap"), txt(">15")});
    const Value empty_text = criteria(2, 1, {txt("Note"), txt("")});
    EXPECT_EQ(run("DSUM", txt("Sales"), fruit_app), "70");  // Apple, apples, app
    EXPECT_EQ(run("DSUM", txt("Sales"), fruit_eq_app), "40");
    EXPECT_EQ(run("DSUM", txt("Sales"), fruit_ne_app), "110");
    EXPECT_EQ(run("DSUM", txt("Sales"), header_only), "150");
    EXPECT_EQ(run("DSUM", txt("Sales"), blank_rows), "150");
    EXPECT_EQ(run("DSUM", txt("Sales"), either), "60");
    EXPECT_EQ(run("DSUM", txt("Sales"), both), "60");
    // An empty-text criteria cell selects every record whose field is text.
    EXPECT_EQ(run("DSUM", txt("Sales"), empty_text), "100");
}

TEST(Database, FieldChoice) {
    const Value all = criteria(1, 1, {txt("Fruit")});
    EXPECT_EQ(run("DSUM", txt(" sales "), all), "150");
    EXPECT_EQ(run("DSUM", txt("2024"), all), "9");
    EXPECT_EQ(run("DSUM", num(3), all), "9");
    EXPECT_EQ(run("DSUM", num(2.9), all), "150");
    EXPECT_EQ(run("DCOUNTA", num(1), all), "5");
    for (const Value& bad : {num(0), num(-1), num(5), boolean(true), txt("Price")}) {
        SCOPED_TRACE(bad.display_text());
        EXPECT_EQ(run("DSUM", bad, all), "#VALUE!");
    }
    EXPECT_EQ(run("DSUM", err(ErrorKind::Ref), all), "#REF!");
    EXPECT_EQ(run("DSUM", Value(), all), "#VALUE!");
    EXPECT_EQ(show(call_named("DSUM", {cells(err(ErrorKind::Null)), written(num(1)),
                                       cells(err(ErrorKind::NA))})),
              "#NULL!");
    EXPECT_EQ(show(call_named("DSUM", {cells(kDb), written(num(1)), cells(err(ErrorKind::NA))})),
              "#N/A");
}

TEST(Database, Reductions) {
    const Value all = criteria(1, 1, {txt("Fruit")});
    const Value apples = criteria(2, 1, {txt("Fruit"), txt("apple")});
    const Value pear = criteria(2, 1, {txt("Fruit"), txt("pear")});
    const Value none = criteria(2, 1, {txt("Fruit"), txt("kiwi")});
    const Value year = txt("2024");
    EXPECT_EQ(run("DAVERAGE", txt("Sales"), all), "30");
    EXPECT_EQ(run("DAVERAGE", txt("Sales"), none), "#DIV/0!");
    EXPECT_EQ(run("DMAX", year, all), "5");
    EXPECT_EQ(run("DMIN", txt("Sales"), none), "0");
    EXPECT_EQ(run("DPRODUCT", year, all), "15");
    EXPECT_EQ(run("DPRODUCT", year, none), "0");
    // "5" as text is skipped by the sums and counted by DCOUNTA.
    EXPECT_EQ(run("DSUM", year, apples), "1");
    EXPECT_EQ(run("DCOUNT", year, all), "3");
    EXPECT_EQ(run("DCOUNTA", year, all), "4");
    EXPECT_EQ(run("DCOUNTA", txt("Note"), all), "4");
    EXPECT_EQ(run("DCOUNT", Value(), apples), "2");
    EXPECT_EQ(run("DVAR", txt("Sales"), all), "250");
    EXPECT_EQ(run("DVARP", txt("Sales"), all), "200");
    EXPECT_EQ(run("DSTDEV", txt("Sales"), pear), "#DIV/0!");
    EXPECT_EQ(run("DSTDEVP", txt("Sales"), pear), "0");
    EXPECT_EQ(run("DSTDEV", txt("Sales"), apples), "7.07106781186548");
    EXPECT_EQ(run("DGET", txt("Sales"), apples), "#NUM!");
    EXPECT_EQ(run("DGET", txt("Fruit"), pear), "\"Pear\"");
    EXPECT_EQ(run("DGET", txt("Note"), criteria(2, 1, {txt("Fruit"), txt("pine")})), "#N/A");
    EXPECT_EQ(run("DGET", year, criteria(2, 1, {txt("Fruit"), txt("=app")})), "#VALUE!");
    // Two records, one with an empty field cell: the other one's value.
    EXPECT_EQ(run("DGET", txt("Note"), criteria(2, 1, {txt("Fruit"), txt("apple")})), "\"a\"");
    EXPECT_EQ(run("DGET", Value(), pear), "#VALUE!");
    EXPECT_EQ(run("DSUM", Value(), pear), "#VALUE!");
}

// Answers computed criteria with a predicate over the record number, and
// records what it was asked.
class ComputedCriteria final : public EvalContext {
  public:
    explicit ComputedCriteria(std::function<std::optional<bool>(std::uint64_t)> answer)
        : answer_(std::move(answer)) {}
    bool is_1904() const override { return false; }
    double now() const override { return 0; }
    double random_number() override { return 0.5; }
    std::optional<bool> eval_criteria_formula(std::uint64_t i, std::uint64_t j, const Array&,
                                              std::uint64_t k) override {
        asked.push_back({i, j, k});
        return answer_(k);
    }
    bool has_callable() const override { return false; }
    std::optional<Value> apply_callable(const Value&) override { return std::nullopt; }

    struct Ask {
        std::uint64_t i, j, k;
        bool operator==(const Ask&) const = default;
    };
    std::vector<Ask> asked;

  private:
    std::function<std::optional<bool>(std::uint64_t)> answer_;
};

TEST(Database, ComputedConditions) {
    // A header naming no field: the context decides per record.
    const Value crit = criteria(2, 2, {txt("Fruit"), txt("Big"), txt("<>Pear"), boolean(true)});
    ComputedCriteria ctx([](std::uint64_t k) { return std::optional<bool>(k % 2 == 0); });
    const std::vector<FunctionArg> args = {cells(kDb), written(txt("Sales")), cells(crit)};
    EXPECT_EQ(show(call_function(*find_function("DSUM"), args, ctx)), "60");
    // The second entry is asked only where the first held (Pear fails first).
    ASSERT_EQ(ctx.asked.size(), 4u);
    EXPECT_EQ(ctx.asked.front(), (ComputedCriteria::Ask{1, 1, 1}));
    // Not available selects nothing.
    ComputedCriteria unavailable([](std::uint64_t) { return std::nullopt; });
    EXPECT_EQ(show(call_function(*find_function("DCOUNT"), args, unavailable)), "0");
}

}  // namespace
}  // namespace calvix::functions

namespace calvix::functions {
namespace {

using namespace testing;

// A result as text, a number by its bits (so -0 and the last bit tell).
std::string exactly(const Value& v) {
    if (!v.is_number()) return show(v);
    return std::to_string(std::bit_cast<std::uint64_t>(v.as_number()));
}

// A database or criteria range that stands for a larger one: the records
// past the stored rows (and the columns past the stored ones) hold the
// rest, which each function counts with their number, and every result is
// what the same call over the whole, every element stored, gives. Rests of
// each kind: blank (a whole column read as far as its used cells), a
// number, an empty text, an error, a header's text.
TEST(Database, RestsCountAsTheRecordsTheyStandFor) {
    const Value crit_ne = criteria(2, 1, {txt("Fruit"), txt("<>Pear")});
    const Value crit_small = criteria(2, 1, {txt("Sales"), txt("<15")});
    const Value crit_large = criteria(2, 1, {txt("Sales"), txt(">15")});
    const Value crit_blank = criteria(2, 1, {txt("Fruit"), txt("=")});
    const std::vector<Value> databases{
        with_rest(kDb, 7, 0, Value()),
        with_rest(kDb, 7, 0, num(2)),
        with_rest(kDb, 3, 2, Value()),
        with_rest(kDb, 3, 2, txt("")),
        with_rest(kDb, 4, 1, err(ErrorKind::NA)),
        with_rest(kDb, 1, 3, txt("Sales")),
        with_rest(kDb, 5, 0, num(-0.0)),
    };
    const std::vector<Value> criterias{
        crit_ne,
        crit_small,
        crit_large,
        crit_blank,
        criteria(1, 1, {txt("Fruit")}),
        // Criteria rows and columns past the stored ones: a blank
        // alternative, and conditions under a blank header.
        with_rest(criteria(2, 1, {txt("Fruit"), txt("Pear")}), 3, 0, Value()),
        with_rest(criteria(2, 1, {txt("Sales"), txt("<15")}), 0, 2, Value()),
        with_rest(criteria(2, 1, {txt("Fruit"), txt("Pear")}), 2, 1, txt(">1")),
    };
    const std::vector<Value> fields{txt("Sales"), num(2), num(6), Value(), txt("Note"), num(3)};
    static const char* const kFunctions[] = {"DSUM",   "DAVERAGE", "DCOUNT", "DCOUNTA",
                                             "DGET",   "DMAX",     "DMIN",   "DPRODUCT",
                                             "DSTDEV", "DSTDEVP",  "DVAR",   "DVARP"};
    for (const char* fn : kFunctions) {
        for (std::size_t d = 0; d < databases.size(); ++d) {
            for (std::size_t c = 0; c < criterias.size(); ++c) {
                for (const Value& field : fields) {
                    SCOPED_TRACE(std::string(fn) + " database " + std::to_string(d) + " criteria " +
                                 std::to_string(c) + " field " + show(field));
                    const std::vector<FunctionArg> args{cells(databases[d]), written(field),
                                                        cells(criterias[c])};
                    const Value devices = call_named(fn, args);
                    Value plain;
                    {
                        const PlainEvaluation off;
                        plain = call_named(fn, args);
                    }
                    EXPECT_EQ(exactly(devices), exactly(plain));
                }
            }
        }
    }
}

}  // namespace
}  // namespace calvix::functions
