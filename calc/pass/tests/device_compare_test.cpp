// calc/pass/tests/device_compare_test.cpp — every speed device against the
// plain evaluation (core/plain_evaluation.h): workbooks over whole columns
// and rows recalculated with the devices on and off, every cell compared bit
// for bit after every round of edits, and with the workbook recalculated
// whole (calc/tests/device_compare.h, the workbooks of
// calc/tests/device_workbooks.h); over the generated ones, every device the
// comparison covers (core/speed_devices.h) entered with the switch off and
// none with it on.
#include "calc/tests/device_compare.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "calc/base/eval_thread.h"
#include "calc/tests/recalc_fixture.h"
#include "core/plain_evaluation.h"

namespace calvix::calc {
namespace {

using device_testing::CellWrite;
using device_testing::Choices;
using device_testing::Round;
using device_testing::Script;

CellRef cell(const char* a1) {
    const auto ref = parse_cell_ref(a1);
    EXPECT_TRUE(ref.has_value()) << a1;
    return ref ? *ref : CellRef{};
}
CellWrite number(const char* a1, double x) {
    return CellWrite{cell(a1), Value::number(x), {}, {}, false};
}
CellWrite text(const char* a1, const char* t) {
    return CellWrite{cell(a1), Value::text_from_str(t), {}, {}, false};
}
CellWrite formula(const char* a1, std::string f) {
    return CellWrite{cell(a1), Value(), std::move(f), {}, false};
}
CellWrite legacy(const char* first, const char* last, std::string f) {
    return CellWrite{cell(first), Value(), std::move(f), RangeRef{cell(first), cell(last)}, false};
}

Round edit(std::vector<CellWrite> writes) {
    return Round{Round::Kind::Edit, std::move(writes)};
}

// The script's difference on `threads` threads: on more than one, from a
// thread with the evaluation's stack, as the program's passes run; on one,
// on the test's own thread, so that a suite of one-thread cases starts none.
// The doors met count into `use` when given.
std::string difference(Script s, unsigned threads, device_testing::DeviceUse* use = nullptr) {
    s.threads = threads;
    std::string d;
    if (threads > 1) {
        EXPECT_TRUE(run_on_eval_stack([&] { d = device_testing::compare(s, use); }));
    } else {
        d = device_testing::compare(s, use);
    }
    if (!d.empty()) d += "\n" + device_testing::script_text(s);
    return d;
}

// Each script gives the same cells both ways.
void expect_same(const std::vector<Script>& scripts, unsigned threads) {
    for (const Script& s : scripts) EXPECT_EQ(difference(s, threads), "");
}

// The keys and the numbers of three rows, and `formulas` in E: the criteria
// functions and GROUPBY over whole columns.
Round criteria_book(std::vector<const char*> formulas) {
    Round book = edit({
        text("A1", "k1"),
        text("A2", "k2"),
        text("A3", "k1"),
        number("B1", 1),
        number("B2", 2),
        number("B3", 3),
        number("C1", 1),
        number("C2", 2),
        number("C3", 3),
    });
    int row = 1;
    for (const char* f : formulas)
        book.writes.push_back(formula(("E" + std::to_string(row++)).c_str(), f));
    return book;
}

// The issue's books: the criteria functions and GROUPBY over whole columns,
// an array of several rows then standing in a column they read.
std::vector<Script> criteria_scripts() {
    const Round four =
        criteria_book({"=SUMIFS(C:C,A:A,\"k1\")", "=COUNTIFS(A:A,\"k1\",C:C,\">0\")",
                       "=MINIFS(C:C,A:A,\"k2\")", "=ROWS(GROUPBY(A:A,C:C,SUM,0,0))"});
    const Round three = criteria_book(
        {"=AVERAGEIFS(B:B,C:C,\">0\")", "=MAXIFS(B:B,A:A,\"k1\")", "=SUMIFS(B:B,C:C,\">0\")"});
    const CellWrite sequence = formula("C6", "=SEQUENCE(3)");
    return {
        Script{{four, edit({sequence})}},
        // A legacy array and two spills one after the other, then the
        // workbook recalculated whole, as a file opened afresh is.
        Script{{three, edit({legacy("B8", "B9", "=C1:C2*3")}), edit({sequence}),
                edit({formula("B10", "=SORT(C1:C3)")}), Round{Round::Kind::RecalcAll, {}}}},
    };
}

// ROW or COLUMN of a whole line beside an array with a rest, by = and <>,
// where one number inside the run equals the rest.
// One script a formula, so that each shows its own difference.
std::vector<Script> line_numbers_scripts() {
    Round book;
    for (int r = 1; r <= 10; ++r) {
        book.writes.push_back(number(("A" + std::to_string(r)).c_str(), r));
        book.writes.push_back(number(("B" + std::to_string(r)).c_str(), r));
    }
    const char* const formulas[] = {
        "=SUM(--(ROW(A:A)=B:B+100))",
        "=MATCH(TRUE,ROW(A:A)=B:B+100,0)",
        "=SUM(--(ROW(A:A)<>B:B+100))",
        "=SUM(--((B:B*0+500000)=ROW(A:A)))",
    };
    std::vector<Script> scripts;
    for (const char* f : formulas) {
        Round with = book;
        with.writes.push_back(formula("D1", f));
        scripts.push_back(Script{{with}});
    }
    return scripts;
}

// Numbers near the top of the range under a sorted view: 2^1023 and twice
// its negative, then zeros, over more cells than the view starts at (and
// fewer), read by 300 criteria computed from the row.
Script sorted_sums_script(int last) {
    const double top = 8.98846567431158e307;  // 2^1023
    Round book;
    book.writes.push_back(number("Y1", top));
    book.writes.push_back(number("Y2", -top));
    book.writes.push_back(number("Y3", -top));
    for (int r = 4; r <= last; ++r)
        book.writes.push_back(number(("Y" + std::to_string(r)).c_str(), 0));
    const std::string range = "$Y$1:$Y$" + std::to_string(last);
    const std::string fs[] = {"=SUMIF(" + range + ",\">\"&(ROW()-100))",
                              "=SUMIFS(" + range + "," + range + ",\">\"&(ROW()-100))",
                              "=AVERAGEIF(" + range + ",\">\"&(ROW()-100))"};
    for (int r = 1; r <= 300; ++r)
        book.writes.push_back(formula(("H" + std::to_string(r)).c_str(), fs[(r - 1) * 3 / 300]));
    return Script{{book}};
}

// The comparison itself finds a spilled cell that differs, past a spill's
// first band of rows and in a whole column's rest, and names it.
TEST(DevicesAgainstPlain, TheComparisonFindsASpilledCellThatDiffers) {
    const auto first = [](const char* mine, const char* theirs) {
        testing::Document a, b;
        a.put("A1", "1");
        b.put("A1", "1");
        a.put("C1", mine);
        b.put("C1", theirs);
        a.recalc_all();
        b.recalc_all();
        return device_testing::first_difference(a.wb(), b.wb());
    };
    EXPECT_EQ(first("=SEQUENCE(90000)", "=SEQUENCE(90000)"), "");
    EXPECT_EQ(first("=SEQUENCE(90000)", "=SEQUENCE(90000)+(SEQUENCE(90000)=80000)"),
              "C80000: with the devices, 80000 plain 80001");
    EXPECT_EQ(first("=A:A+1", "=A:A+1"), "");
    EXPECT_EQ(first("=A:A+1", "=A:A+1+(ROW(A:A)=1000000)"),
              "C1000000: with the devices, 1 plain 2");
}

TEST(DevicesAgainstPlain, ArraysOfSeveralRowsInCriteriaColumns) {
    expect_same(criteria_scripts(), 1);
}

TEST(DevicesAgainstPlain, LineNumbersBesideARest) {
    expect_same(line_numbers_scripts(), 1);
}

TEST(DevicesAgainstPlain, SortedSumsNearTheTopOfTheRange) {
    expect_same({sorted_sums_script(1100), sorted_sums_script(1000)}, 1);
}

// A -0 stored where a lookup finds its answer: the function's results read
// it as 0, and so does the walk over the stored cells (whole lines, and
// ranges of constants, searched where they are stored).
TEST(DevicesAgainstPlain, NegativeZeroFoundByALookup) {
    const Round book = edit({
        text("A1", "k"),
        CellWrite{cell("B1"), Value::number(-0.0), {}, {}, false},
        CellWrite{cell("G2"), Value::boolean(true), {}, {}, false},
        CellWrite{cell("G3"), Value::number(-0.0), {}, {}, false},
        formula("H5", "=HLOOKUP(TRUE,2:3,2,FALSE)"),
        formula("H6", "=VLOOKUP(\"k\",$A$1:$B$3,2,FALSE)"),
        formula("H7", "=XLOOKUP(TRUE,2:2,3:3)"),
        formula("H8", "=INDEX($B$1:$B$3,MATCH(\"k\",$A$1:$A$3,0))"),
        formula("H9", "=HLOOKUP(TRUE,2:4,2,FALSE)"),
        formula("H10", "=VLOOKUP(\"k\",A:B,2,FALSE)"),
        formula("H11", "=1/HLOOKUP(TRUE,$G$2:$G$3,2,0)"),
    });
    expect_same({Script{{book}}}, 1);
}

// The database functions over whole columns, one script a formula: the
// database A:C holds five records (one without a key, numbers, a number
// stored as text, a logical, -0) under its headers, then a million blank
// records. Criteria that select the blank records and ones that do not, a
// blank alternative, a whole criteria column, a computed condition; fields
// by header, by number past the used columns and rows, and none; a
// whole-row database and a computed one whose rest is an empty text.
std::vector<Script> database_scripts() {
    const Round book = edit({
        text("A1", "key"),
        text("B1", "n"),
        text("C1", "t"),
        text("A2", "k1"),
        number("B2", 1),
        text("C2", "x"),
        text("A3", "k2"),
        number("B3", 2),
        text("A4", "k1"),
        number("B4", 3),
        text("C4", "y"),
        number("B5", 5),
        text("A6", "k3"),
        text("B6", "4"),
        CellWrite{cell("C6"), Value::number(-0.0), {}, {}, false},
        // Selecting the blank records: F, H, J (its blank alternative), L
        // (the rows past the used cells); not selecting them: G, I.
        text("F1", "key"),
        text("F2", "<>k1"),
        text("G1", "key"),
        text("G2", "k1"),
        text("H1", "key"),
        text("H2", "="),
        text("I1", "n"),
        text("I2", ">1"),
        text("J1", "key"),
        text("J2", "k2"),
        text("K1", "blank"),
        formula("K2", "=ISBLANK(A2)"),
        text("L1", "key"),
        text("L2", "k1"),
        text("M1", "keyed"),
        formula("M2", "=ISTEXT(key)"),
    });
    static const char* const kFunctions[] = {"DSUM",   "DAVERAGE", "DCOUNT", "DCOUNTA",
                                             "DGET",   "DMAX",     "DMIN",   "DPRODUCT",
                                             "DSTDEV", "DSTDEVP",  "DVAR",   "DVARP"};
    // Every criteria area for the functions the blank records can change,
    // three (blank records selected, not selected, criteria rows past the
    // used cells) for the others, whose field is blank there. The database
    // is A:B where its third column plays no part: the plain evaluation
    // reads every cell of it.
    static const char* const kCriteria[] = {"F1:F2", "L:L", "G1:G2", "H1:H2", "I1:I2", "J1:J3"};
    std::vector<std::string> formulas;
    for (const char* fn : kFunctions) {
        const std::string name = fn;
        const bool counts = name == "DCOUNT" || name == "DCOUNTA" || name == "DGET";
        for (std::size_t i = 0; i < (counts ? 6 : 3); ++i)
            formulas.push_back("=" + name + "(A:B,\"n\"," + kCriteria[i] + ")");
        formulas.push_back("=" + name + "(1:6,100,F1:F2)");
    }
    for (const char* fn : {"DCOUNT", "DCOUNTA"}) {
        for (const char* criteria : kCriteria)
            formulas.push_back(std::string("=") + fn + "(A:B,," + criteria + ")");
        formulas.push_back(std::string("=") + fn + "(A:C,\"t\",F1:F2)");
    }
    // The computed database: its records past the used cells hold an empty
    // text, which DCOUNTA counts and DGET passes over.
    for (const char* fn : {"DCOUNT", "DCOUNTA", "DGET", "DSUM"})
        formulas.push_back(std::string("=") + fn + "(A:C&\"\",\"t\",F1:F2)");
    formulas.push_back("=DCOUNT(A:C&\"\",,F1:F2)");
    // A computed condition, asked record by record where the count needs
    // it.
    formulas.push_back("=DCOUNT(A:B,,K1:K2)");
    // A computed condition reading a field by its header's name: the
    // records past the used cells of the computed database hold its rest.
    formulas.push_back("=DCOUNT(A:C&\"\",,M1:M2)");
    formulas.push_back("=DGET(A:C,\"t\",H1:H2)");
    std::vector<Script> scripts;
    for (const std::string& f : formulas) {
        Round with = book;
        with.writes.push_back(formula("N1", f));
        scripts.push_back(Script{{with}});
    }
    // A field numbered past the used columns: the formula left of the
    // database B:C, whose records end in B, and the criteria written in it.
    const Round narrow = edit({
        text("B1", "key"),
        text("B2", "k1"),
        text("B3", "k2"),
    });
    for (const char* fn : kFunctions) {
        Round with = narrow;
        with.writes.push_back(formula("A1", std::string("=") + fn + "(B:C,2,{\"key\";\"<>k1\"})"));
        scripts.push_back(Script{{with}});
    }
    return scripts;
}

TEST(DevicesAgainstPlain, DatabaseOverWholeColumns) {
    expect_same(database_scripts(), 1);
}

// Stacks of two whole columns whose rests differ, kept as their parts for
// the functions that read them, A edited below its used rows and within.
TEST(DevicesAgainstPlain, StacksOfWholeColumnsWhoseRestsDiffer) {
    Round book;
    for (int r = 1; r <= 10; ++r) {
        book.writes.push_back(number(("A" + std::to_string(r)).c_str(), r * 0.75));
        book.writes.push_back(number(("B" + std::to_string(r)).c_str(), r));
    }
    const char* const formulas[] = {
        "=SUM(VSTACK($A:$A*1,$B:$B+1))",
        "=SUM(VSTACK($A:$A*0.1,$B:$B+0.1,7))",
        "=COUNT(VSTACK($A:$A,$B:$B*1))",
        "=SUM(TOCOL(VSTACK($A:$A,$B:$B+1),1))",
        "=SUM(TOROW(VSTACK($A:$A*1,$B:$B+0.1)))",
        "=SUM(WRAPROWS(VSTACK($A:$A*1,$B:$B+1),3))",
        "=SUM(WRAPCOLS(VSTACK($A:$A*1,$B:$B+0.1),4,0))",
        "=SUM(CHOOSEROWS(VSTACK($A:$A*1,$B:$B+1),1,-1,1048577))",
    };
    for (int r = 0; r < 8; ++r)
        book.writes.push_back(formula(("E" + std::to_string(r + 1)).c_str(), formulas[r]));
    expect_same({Script{{book, edit({number("A5", 2.5)}), edit({number("A20", 0.1)})}}}, 1);
}

// Readers of a whole column's spill whose rest is not 0 (whole, and a
// fraction that rounds when added up), the spill evaluated again by edits.
TEST(DevicesAgainstPlain, ReadersOfASpillWhoseRestIsNotZero) {
    for (const char* spill : {"=C:C+1", "=C:C+0.1"}) {
        SCOPED_TRACE(spill);
        Round book;
        for (int r = 1; r <= 1100; ++r)
            book.writes.push_back(number(("C" + std::to_string(r)).c_str(), r % 17 + 1));
        book.writes.push_back(formula("K1", spill));
        for (int r = 1; r <= 12; ++r) {
            const std::string n = std::to_string(r);
            book.writes.push_back(formula(("L" + n).c_str(), "=SUM(K:K)-C" + n));
        }
        book.writes.push_back(formula("M1", "=AVERAGE(K:K)"));
        expect_same({Script{{book, edit({number("C5", 41)}), edit({number("C1100", 0.5)})}}}, 1);
    }
}

// A block of numbers 1, 2, … row by row over `cols` columns and ten rows from
// A1.
Round numbered_block(std::uint32_t cols) {
    Round book;
    double n = 1;
    for (std::uint32_t r = 0; r < 10; ++r)
        for (std::uint32_t c = 0; c < cols; ++c)
            book.writes.push_back(CellWrite{CellRef{r, c}, Value::number(n++), {}, {}, false});
    return book;
}

// Sixteen whole columns read where the sheet's last cell holds a value or
// only a format: the used range is the whole sheet. The operators over them
// stand for more elements than an array may store, every one of them stepped
// with the devices off.
TEST(DevicesAgainstPlain, SixteenWholeColumnsAndTheLastCell) {
    const char* const formulas[] = {
        "=COUNTIFS(A:P,\">0\")",   "=SUMIFS(A:P,A:P,\">100\")",   "=MAXIFS(A:P,A:P,\">0\")",
        "=MINIFS(A:P,A:P,\">0\")", "=AVERAGEIFS(A:P,A:P,\">0\")", "=COUNT(VSTACK(A:P))",
        "=SUM(A:P+0.1)",           "=SUMPRODUCT(--(A:P>0))",      "=SUM(IF(A:P>9,A:P,0.1))",
    };
    std::vector<Script> scripts;
    for (const bool bold : {true, false}) {
        Round book = numbered_block(16);
        CellWrite last{cell("XFD1048576"), bold ? Value() : Value::number(1), {}, {}, false};
        last.bold = bold;
        book.writes.push_back(last);
        for (std::size_t i = 0; i < std::size(formulas); ++i)
            book.writes.push_back(formula(("R" + std::to_string(i + 1)).c_str(), formulas[i]));
        scripts.push_back(Script{{book}});
    }
    expect_same(scripts, 1);
}

// Fifteen and seventeen whole columns and a spill of a whole column, read by
// calls that pair their cells with nothing: fifteen columns fit the read
// limit alone and with the spill's column beside them.
TEST(DevicesAgainstPlain, WholeColumnsBesideATallSpill) {
    std::vector<Script> scripts;
    for (const std::uint32_t cols : {15u, 17u}) {
        Round book = numbered_block(cols);
        book.writes.push_back(formula("AH1", "=SEQUENCE(1048576)"));
        const std::string block = std::string("A:") + char('A' + cols - 1);
        std::uint32_t row = 1;
        for (const char* fn : {"COUNTA", "MAX", "MIN", "MEDIAN", "AVERAGEA"})
            book.writes.push_back(formula(("AJ" + std::to_string(row++)).c_str(),
                                          std::string("=") + fn + "(" + block + ",AH:AH)"));
        scripts.push_back(Script{{book}});
    }
    expect_same(scripts, 1);
}

// Sums whose order of addition shows: an edit that types a cell again, and
// rests of a whole column and of whole rows that do not add exactly.
TEST(DevicesAgainstPlain, SumsWhoseOrderShows) {
    const Round book = edit({number("C2", 1), number("A3", 1e16), number("A4", -1e16),
                             formula("E1", "=SEQUENCE(2)"), formula("F4", "=SUM(C2,A3:A4)")});
    const Round rests = edit(
        {number("C1", 0), formula("E1", "=SUMPRODUCT(C:C+0.1)"), formula("E2", "=SUM(C:C+0.1)")});
    const Round rows =
        edit({number("A1", 1e16), number("A2", -1e16), formula("C5", "=SUM(1:2+0.1)"),
              formula("C6", "=SUMPRODUCT(1:2+0.1)")});
    expect_same({Script{{book, edit({number("C2", 1)})}}, Script{{rests}}, Script{{rows}}}, 1);
}

// The generated workbooks of a fixed run of seeds, on as many threads as
// given; the doors they met count into `use`.
constexpr std::uint64_t kFirstSeed = 1;
constexpr std::uint64_t kSeeds = 40;

void expect_generated_same(std::uint64_t first, std::uint64_t count, unsigned threads,
                           device_testing::DeviceUse& use) {
    for (std::uint64_t seed = first; seed < first + count; ++seed) {
        Choices choices(seed);
        const Script s = device_testing::generated(choices);
        EXPECT_EQ(difference(s, threads, &use), "") << "seed " << seed;
    }
}

// Over them, every device the generated comparison covers is entered with
// the switch off and declined with it on: a device they stop reaching, or
// one whose door does not ask, shows here.
TEST(DevicesAgainstPlain, GeneratedWorkbooks) {
    device_testing::DeviceUse use;
    expect_generated_same(kFirstSeed, kSeeds, 1, use);
    EXPECT_EQ(unchecked_devices(DeviceComparison::Generated, use.switch_off, use.switch_on), "")
        << "over the seeds " << kFirstSeed << " to " << kFirstSeed + kSeeds - 1;
}

// On four threads: the shared summaries and arrays of a pass taken apart.
TEST(DevicesAgainstPlainThreads, SortedSumsAndGeneratedWorkbooks) {
    device_testing::DeviceUse use;
    expect_same({sorted_sums_script(1100)}, 4);
    expect_generated_same(kFirstSeed + kSeeds, 2, 4, use);
}

// Not part of the run: seeds from CALVIX_DEVICE_SEED (the first, default 1)
// on, CALVIX_DEVICE_CASES of them (default 1000), on one thread, each
// difference printed with its seed, to look further than the fixed run does
// (with CALVIX_DEVICE_SHOW set, every script too).
TEST(DevicesAgainstPlain, DISABLED_SearchSeeds) {
    const char* first = std::getenv("CALVIX_DEVICE_SEED");
    const char* cases = std::getenv("CALVIX_DEVICE_CASES");
    const std::uint64_t from = first ? std::strtoull(first, nullptr, 10) : 1;
    const std::uint64_t n = cases ? std::strtoull(cases, nullptr, 10) : 1000;
    device_testing::DeviceUse use;
    std::array<std::uint64_t, kSpeedDeviceCount> first_entered{};
    for (std::uint64_t seed = from; seed < from + n; ++seed) {
        Choices choices(seed);
        const Script script = device_testing::generated(choices);
        if (std::getenv("CALVIX_DEVICE_SHOW") != nullptr)
            std::printf("seed %llu:\n%s", (unsigned long long)seed,
                        device_testing::script_text(script).c_str());
        const std::string d = difference(script, 1, &use);
        if (!d.empty()) std::printf("seed %llu: %s\n", (unsigned long long)seed, d.c_str());
        for (std::size_t i = 0; i < kSpeedDeviceCount; ++i)
            if (first_entered[i] == 0 && use.switch_off.entered[i] != 0) first_entered[i] = seed;
        std::fflush(stdout);
    }
    for (const SpeedDeviceInfo& d : kSpeedDevices) {
        const auto i = static_cast<std::size_t>(d.device);
        std::printf(
            "%-34s entered %10llu (switch off, first by seed %llu), declined %10llu (switch on)\n",
            std::string(d.name).c_str(), (unsigned long long)use.switch_off.entered[i],
            (unsigned long long)first_entered[i], (unsigned long long)use.switch_on.declined[i]);
    }
    std::printf(
        "devices unchecked:\n%s",
        unchecked_devices(DeviceComparison::Generated, use.switch_off, use.switch_on).c_str());
}

}  // namespace
}  // namespace calvix::calc
