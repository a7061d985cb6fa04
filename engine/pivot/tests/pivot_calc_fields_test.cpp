// Calculated field formulas: compiling, references, evaluation on a
// cell's sums, cycles and the shared LAMBDA budget.
#include "engine/pivot/pivot_calc_fields.h"

#include <bit>
#include <map>
#include <random>

#include "calc/base/limits.h"
#include "calc/pass/eval_formula.h"
#include "core/name_compare.h"
#include "engine/pivot/pivot_aggregate.h"
#include "engine/pivot/pivot_cache.h"
#include "engine/pivot/pivot_compute.h"
#include "engine/pivot/tests/pivot_fixture.h"
#include "model/workbook.h"

namespace calvix::engine {
namespace {

// Stands in for the field lookup that compiling calls. It answers with the spelling of the list,
// not the formula's, which is why "=sales+Sales" yields the single reference "Sales". "Sum" and
// "A1" are listed because they are also a function name and a cell address.
std::optional<std::string> known(std::string_view name) {
    for (const char* f : {"Sales", "Units", "Unit Price", "Unit.Price", "It's", "Sum", "A1"})
        if (eq_ignore_ascii_case(name, f)) return std::string(f);
    // No match is what turns an identifier into the "There's no field named" message, or leaves a
    // cell-like name such as B2 to the message about cells.
    return std::nullopt;
}

TEST(PivotCalcFields, CompileResultsAndMessages) {
    struct Case {
        std::string text;
        std::string error;  // empty: compiles
        std::vector<std::string> refs;
    };
    // Several rows are pairs that differ in one detail. Sum followed by a parenthesis is the
    // function although a field has that name, 1e3 is a number and not a name, and a doubled quote
    // inside a quoted field name stands for one quote. References come in order of first use,
    // without repeats.
    const Case cases[] = {
        {"=Sales*0.1", "", {"Sales"}},
        {"  =  Sales*0.1 ", "", {"Sales"}},
        {"=", "The formula is empty.", {}},
        {"='Unit Price'*Units", "", {"Unit Price", "Units"}},
        {"='Unit Price", "The formula has an unterminated field name.", {}},
        {"='It''s'", "", {"It's"}},
        {"=sales+Sales", "", {"Sales"}},
        {"=Unit.Price", "", {"Unit.Price"}},
        {"=Sum(Sales)", "", {"Sales"}},
        {"=Sales*1e3", "", {"Sales"}},
        {"=\"Sales\"", "", {}},
        {"=\"open", "The formula has an unterminated text value.", {}},
        {"=Sheet1!B2", "A calculated field can't refer to cells or tables; use field names.", {}},
        {"=B2*2", "A calculated field can't refer to cells or tables; use field names.", {}},
        {"=Sales*TaxRate", "There's no field named 'TaxRate'.", {}},
        {"='Nope'", "There's no field named 'Nope'.", {}},
        {"=Sales*(", "The formula contains an error.", {}},
    };
    for (const Case& c : cases) {
        auto got = compile_calc_formula(c.text, known);
        if (c.error.empty()) {
            // The message is streamed when the assertion fails, so error() is read here just when
            // there is no compiled result.
            ASSERT_TRUE(got) << c.text << ": " << got.error();
            EXPECT_EQ(got->refs, c.refs) << c.text;
        } else {
            ASSERT_FALSE(got) << c.text;
            EXPECT_EQ(got.error(), c.error) << c.text;
        }
    }
    // The text has no leading '=' and is nothing but digits, so the length has to be reported
    // ahead of other complaints.
    EXPECT_EQ(compile_calc_formula(std::string(8193, '1'), known).error(),
              "The formula is too long.");
    auto cell = compile_calc_formula("=A1*2", known);  // a field named A1 wins
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->refs, std::vector<std::string>{"A1"});
}

// Checks the lookup from a field name to its sum in one cell: name to source column, column to its
// place in the summarised list, and that place to an accumulator slot. A step that finds nothing
// gives the number 0, not a blank or an error.
TEST(PivotCalcFields, FieldValueIsTheSumOfTheSummarisedSourceField) {
    PivotCache cache;
    cache.names = {"Region", "Sales", "Units", "Cost"};
    // A cell block: Units at slot 0, Sales at slot 2; Cost is summarised but
    // its slot lies past this block.
    std::vector<Accumulator> block(3);
    for (double x : {2.0, 3.0}) block[0].add(Value::number(x));
    for (double x : {10.0, 0.5, 4.0}) block[2].add(Value::number(x));
    // A decoy that no column maps to. Sales is source column 1 and also entry 1 of the column
    // list, so code that used either number as the slot would return 99 instead of 14.5.
    block[1].add(Value::number(99));
    // The two lists run in parallel: source column 2 (Units) has slot 0, column 1 (Sales) slot 2
    // and column 3 (Cost) slot 7. The block holds three accumulators, so slot 7 must be caught by
    // a bounds check before it is read.
    const std::vector<std::size_t> columns{2, 1, 3}, slots{0, 2, 7};
    const CalcFieldContext context{cache, columns, slots};
    struct Case {
        std::string_view name;
        double want;
    };
    const Case cases[] = {
        {"Sales", 14.5}, {"SALES", 14.5},  // ASCII case ignored
        {"units", 5},    {"Region", 0},    // a source field not summarised
        {"Profit", 0},                     // no source field of that name
        {"Cost", 0},                       // no accumulator in this cell
        {"Sales ", 0},
    };
    // The values 14.5 and 5 are exact in binary, so plain equality is enough. "Sales " with its
    // trailing space gives 0, which shows that names are not trimmed.
    for (const Case& c : cases) {
        const Value got = calculated_field_value(context, block, c.name);
        ASSERT_EQ(got.kind(), ValueKind::Number) << c.name;
        EXPECT_EQ(got.as_number(), c.want) << c.name;
    }
    // With an empty block even Sales, whose slot is otherwise valid, has no accumulator and gives
    // 0.
    EXPECT_EQ(calculated_field_value(context, {}, "Sales").as_number(), 0.0);
}

// Makes a pivot table that has nothing but calculated fields. Their order matters to callers,
// since evaluate(), sources() and refers_to_itself() take the position in this list.
model::PivotTable with_calc(std::vector<std::pair<std::string, std::string>> fields) {
    model::PivotTable p;
    for (auto& [name, formula] : fields) p.calculated_fields.push_back({name, formula});
    return p;
}

TEST(PivotCalcFields, NestedFieldsCyclesAndDepth) {
    const model::Workbook wb;
    const std::vector<std::string> cache{"Sales"};
    // Answers 30 for whatever name it is asked, so an expected value depends on how the formulas
    // chain and not on the lookup.
    auto sales = [](std::string_view) { return Value::number(30); };
    calc::EvalOnlySession budget(wb, calc::kLambdaBudget);
    // B stands before the field it reads, so a field may refer to one defined later. A is 30 and B
    // is 30 * 2 = 60.
    const CalcFieldSet nested =
        CalcFieldSet::build(with_calc({{"B", "=A*2"}, {"A", "=Sales"}}), cache);
    EXPECT_EQ(nested.evaluate(0, budget, sales).as_number(), 60);
    // B's own formula names only A. The list of sources is followed through A down to the source
    // field Sales.
    EXPECT_EQ(nested.sources(0), std::vector<std::string>{"Sales"});
    const CalcFieldSet cycle = CalcFieldSet::build(with_calc({{"A", "=B"}, {"B", "=A"}}), cache);
    EXPECT_TRUE(cycle.refers_to_itself(0));
    // A cycle has to end in an error value rather than in endless recursion, and evaluating it is
    // allowed.
    EXPECT_EQ(cycle.evaluate(0, budget, sales).as_error(), ErrorKind::Ref);
    // The two sides of the nesting limit. With 65 fields, F0 reaches Sales through 64 references
    // from one calculated field to the next and gets 30. One more field makes 65 such references
    // and the result is #REF!.
    for (std::size_t n : {65u, 66u}) {
        std::vector<std::pair<std::string, std::string>> chain;
        // Each field reads the one after it and the last reads Sales, so evaluating F0 walks the
        // entire chain.
        for (std::size_t i = 0; i < n; ++i)
            chain.push_back(
                {"F" + std::to_string(i), i + 1 < n ? "=F" + std::to_string(i + 1) : "=Sales"});
        const CalcFieldSet set = CalcFieldSet::build(with_calc(chain), cache);
        const Value v = set.evaluate(0, budget, sales);
        if (n == 65)
            EXPECT_EQ(v.as_number(), 30);
        else
            EXPECT_EQ(v.as_error(), ErrorKind::Ref);
    }
}

// One session is passed to each evaluation, so LAMBDA applications add up across calls instead of
// starting again per cell.
TEST(PivotCalcFields, EvaluationsShareOneBudget) {
    const model::Workbook wb;
    const CalcFieldSet set = CalcFieldSet::build(
        with_calc({{"Heavy", "=REDUCE(0,SEQUENCE(1000),LAMBDA(a,b,a+b))*Sales"}}),
        std::vector<std::string>{"Sales"});
    auto one = [](std::string_view) { return Value::number(1); };
    // Each run applies the LAMBDA 1,000 times and gives 1 + 2 + ... + 1000 = 500500. Two runs use
    // 2,000 of the 2,500, and the third needs 1,000 with 500 left, so it ends in #CALC!.
    calc::EvalOnlySession budget(wb, 2'500);  // room for two runs of a thousand applications
    EXPECT_EQ(set.evaluate(0, budget, one).as_number(), 500500);
    EXPECT_EQ(set.evaluate(0, budget, one).as_number(), 500500);
    const Value third = set.evaluate(0, budget, one);
    ASSERT_EQ(third.kind(), ValueKind::Error);
    EXPECT_EQ(third.as_error(), ErrorKind::Calc);
}

// Draws a cell value of mixed kind: out of 20 picks, 14 are ordinary numbers, one each is the huge
// number, the text, the boolean and an error, and two are blanks.
Value random_amount(std::mt19937_64& rng) {
    const auto pick = rng() % 20;
    // The steps are sixteenths from -60 to 189.9375. Sums of a few such numbers are exact in a
    // double, so rounding does not blur the comparisons.
    if (pick < 14) return Value::number(static_cast<double>(rng() % 4000) / 16 - 60);
    // Two of these make 2e308, above the largest double of about 1.8e308.
    if (pick < 15) return Value::number(1e308);  // sums may overflow to #NUM!
    if (pick < 16) return Value::text_from_str("n/a");
    if (pick < 17) return Value::boolean(true);
    if (pick < 18) return Value::error(rng() % 2 ? ErrorKind::NA : ErrorKind::Div0);
    return Value();
}

// A column only calculated fields read is summed alone: the same Sum as a
// full accumulator fed the same values.
TEST(PivotCalcFields, SumAloneMatchesTheFullAccumulator) {
    // A fixed seed gives the same sequence on each run, so a failing round can be repeated.
    std::mt19937_64 rng(55);
    for (int round = 0; round < 300; ++round) {
        Accumulator full;
        SumAccumulator alone;
        // Between 0 and 11 values, so accumulators that were fed nothing are compared too.
        const auto n = rng() % 12;
        for (std::uint64_t i = 0; i < n; ++i) {
            const Value v = random_amount(rng);
            // The second argument is drawn at random and has no counterpart in the short
            // accumulator: Sum must come out the same whichever way it falls.
            full.add(v, rng() % 2);
            alone.add(v);
        }
        const Value a = finish_aggregate(full, model::PivotFunc::Sum), b = finish_sum(alone);
        // The kind is compared before the payload, so the accessors below are called on values of
        // the kind they read.
        ASSERT_EQ(a.kind(), b.kind()) << round;
        if (a.kind() == ValueKind::Number) ASSERT_EQ(a.as_number(), b.as_number()) << round;
        if (a.kind() == ValueKind::Error) ASSERT_EQ(a.as_error(), b.as_error()) << round;
    }
}

// Each row's calculated values against the formula evaluated on sums made
// the plain way (every record's values into a full accumulator per item),
// on random sources with repeated items, blanks, texts, booleans and errors;
// Sales is also a value field (its accumulator is shared), Units is not.
TEST(PivotCalcFields, ReportValuesMatchThePlainSums) {
    std::mt19937_64 rng(61);
    for (int round = 0; round < 40; ++round) {
        model::Workbook wb;
        model::Sheet& sheet = wb.sheet_mut(0);
        const char* headers[] = {"Name", "Sales", "Units"};
        for (std::uint32_t c = 0; c < 3; ++c)
            ASSERT_TRUE(sheet.set_value(0, c, Value::text_from_str(headers[c])));
        // There are 10 to 89 records but at most nine names, so at least one item collects several
        // records.
        const std::uint32_t rows = 10 + static_cast<std::uint32_t>(rng() % 80);
        for (std::uint32_t r = 1; r <= rows; ++r) {
            ASSERT_TRUE(
                sheet.set_value(r, 0, Value::text_from_string("N" + std::to_string(rng() % 9))));
            ASSERT_TRUE(sheet.set_value(r, 1, random_amount(rng)));
            ASSERT_TRUE(sheet.set_value(r, 2, random_amount(rng)));
        }
        model::PivotTable p;
        // The header occupies the first sheet row, so the range ends one row below the number of
        // records.
        p.source = "Sheet1!A1:C" + std::to_string(rows + 1);
        p.layout = model::PivotLayout::Tabular;
        p.rows.push_back(test::field("Name"));
        // Even rounds add Max of Sales, which needs a full accumulator that the calculated field
        // then reads its sum from. In odd rounds no value field reads Sales directly.
        const bool shared = round % 2 == 0;
        if (shared) p.values.push_back(test::value("Sales", model::PivotFunc::Max, "Max"));
        // Units appears twice, and a sum of zero makes the division fail, so errors arise from the
        // formula as well as from the source.
        p.calculated_fields.push_back({"Ratio", "=Sales/Units+Units"});
        p.values.push_back(test::value("Ratio", model::PivotFunc::Sum, "Ratio"));
        auto cache = build_pivot_cache(wb, p.source, 0);
        ASSERT_TRUE(cache);
        auto report = pivot_compute(wb, p, *cache);
        ASSERT_TRUE(report) << report.error();

        // The reference result, keyed by item label. Looking up a new label creates its pair of
        // empty accumulators.
        std::map<std::string, std::pair<Accumulator, Accumulator>> plain;
        Accumulator all_sales, all_units;
        for (std::size_t r = 0; r < cache->record_count(); ++r) {
            const auto record = cache->record(r);
            // Column 0 holds text in every record, so reading it with as_text() is valid here.
            auto& [sales, units] = plain[std::string(record[0].as_text())];
            sales.add(record[1]);
            units.add(record[2]);
            all_sales.add(record[1]);
            all_units.add(record[2]);
        }
        const CalcFieldSet set = CalcFieldSet::build(p, cache->names);
        calc::EvalOnlySession session(wb, calc::kLambdaBudget);
        // Evaluates field 0, Ratio, on the sums of one item. Any name other than Sales is taken as
        // Units, which is enough because the formula reads just those two.
        auto expected = [&](const Accumulator& sales, const Accumulator& units) {
            return set.evaluate(0, session, [&](std::string_view name) {
                return finish_aggregate(eq_ignore_ascii_case(name, "Sales") ? sales : units,
                                        model::PivotFunc::Sum);
            });
        };
        // Max, when present, comes before Ratio and moves it one column to the right of the
        // labels.
        const std::size_t column = shared ? 2 : 1;
        std::size_t checked = 0;
        for (std::size_t i = 1; i < report->rows.size(); ++i) {
            const Value& label = report->rows[i][0].value;
            // The grand total applies the formula to the sums of all records; it does not add up
            // the rows. For sales 10 and 20 with units 1 and 4, it is 30/5 + 5 = 11, whereas the
            // rows give 11 and 9.
            const Value want = report->row_kinds[i] == kRowGrandTotal
                                   ? expected(all_sales, all_units)
                                   : expected(plain.at(std::string(label.as_text())).first,
                                              plain.at(std::string(label.as_text())).second);
            const Value& got = report->rows[i][column].value;
            ASSERT_EQ(got.kind(), want.kind()) << "round " << round << " row " << i;
            if (want.kind() == ValueKind::Number)
                ASSERT_EQ(got.as_number(), want.as_number()) << "round " << round << " row " << i;
            if (want.kind() == ValueKind::Error)
                ASSERT_EQ(got.as_error(), want.as_error()) << "round " << round << " row " << i;
            ++checked;
        }
        // One row per item plus the grand total. Without this count, a report that lacked rows
        // would pass the loop unnoticed.
        EXPECT_EQ(checked, plain.size() + 1) << round;
    }
}

// Fields whose formulas are plain arithmetic of their fields take the
// short path; each gives, cell after cell, what the same fields give through
// the general evaluator: nested in each other and in fields that are not
// plain, on sums that are numbers, blanks, texts, logicals and errors, in
// both date systems.
TEST(PivotCalcFields, PlainArithmeticMatchesTheGeneralEvaluator) {
    // The positions matter below: Price is 0, Capped 3 and Cycle 6. Over is plain itself but reads
    // Capped, so the short path has to obtain a value from the general one.
    const model::PivotTable pivot = with_calc({
        {"Price", "=Sales/Units"},
        {"Margin", "=(Sales-Cost)/Sales*100%"},
        {"Scaled", "=-Price^2+Margin*1.5"},
        {"Capped", "=IF(Price>10,10,Price)"},  // not plain, read by a plain one
        {"Over", "=Capped-Units&Cost"},
        {"Odd", "=Units>=Cost"},
        {"Cycle", "=Cycle+1"},
    });
    const std::vector<std::string> cache{"Sales", "Units", "Cost"};
    const CalcFieldSet fast = CalcFieldSet::build(pivot, cache);
    // Proves that the short path is really in use; otherwise the comparison would set the general
    // evaluator against itself. Cycle has steps too, so the short path must handle self-reference.
    for (std::size_t f : {0u, 1u, 2u, 4u, 5u, 6u}) ASSERT_TRUE(fast.arithmetic[f]) << f;
    ASSERT_FALSE(fast.arithmetic[3]);
    // A copy without the arithmetic steps falls back to the general evaluator, while formulas and
    // references stay the same.
    CalcFieldSet general = fast;
    for (auto& steps : general.arithmetic) steps.reset();

    std::mt19937_64 rng(73);
    auto amount = [&]() -> Value {
        // One of the texts looks like a date, whose serial number differs between the 1900 and
        // 1904 systems, and the other like a plain number.
        if (rng() % 6 == 0) return Value::text_from_str(rng() % 2 ? "1/3/2024" : "12");
        // Extra zeros make division by zero common in Price and Margin.
        if (rng() % 9 == 0) return Value::number(0);
        return random_amount(rng);
    };
    for (const model::DateSystem system : {model::DateSystem::D1900, model::DateSystem::D1904}) {
        model::Workbook wb;
        wb.date_system = system;
        // Each path has its own session and scratch, so neither can spend the other's budget or
        // pick up its intermediate values. Both live through all 2,000 cells, so a value left over
        // from an earlier cell would show as a difference.
        calc::EvalOnlySession fast_session(wb, calc::kLambdaBudget);
        calc::EvalOnlySession general_session(wb, calc::kLambdaBudget);
        CalcFieldScratch fast_scratch, general_scratch;
        for (int cell = 0; cell < 2000; ++cell) {
            // The three sums are drawn once per cell, so both paths and all fields see the same
            // inputs.
            const Value sums[] = {amount(), amount(), amount()};
            auto source = [&](std::string_view name) {
                for (std::size_t c = 0; c < cache.size(); ++c)
                    if (eq_ignore_ascii_case(name, cache[c])) return sums[c];
                return Value::number(0);
            };
            for (std::size_t f = 0; f < pivot.calculated_fields.size(); ++f) {
                const Value want = general.evaluate(f, general_session, source, general_scratch);
                const Value got = fast.evaluate(f, fast_session, source, fast_scratch);
                ASSERT_EQ(got.kind(), want.kind()) << "field " << f << " cell " << cell;
                // Comparing bits is stricter than ==, which would accept 0.0 for -0.0, and it also
                // lets two identical NaNs count as equal.
                if (want.is_number())
                    ASSERT_EQ(std::bit_cast<std::uint64_t>(got.as_number()),
                              std::bit_cast<std::uint64_t>(want.as_number()))
                        << "field " << f << " cell " << cell;
                if (want.is_error()) ASSERT_EQ(got.as_error(), want.as_error()) << f;
                if (want.is_text()) ASSERT_EQ(got.as_text(), want.as_text()) << f;
                if (want.is_bool()) ASSERT_EQ(got.as_bool(), want.as_bool()) << f;
            }
        }
    }
}

}  // namespace
}  // namespace calvix::engine
