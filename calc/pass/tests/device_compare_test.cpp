// calc/pass/tests/device_compare_test.cpp — every speed device against the
// plain evaluation (core/plain_evaluation.h): workbooks over whole columns
// and rows recalculated with the devices on and off, every cell compared bit
// for bit after every round of edits (calc/tests/device_compare.h).
#include "calc/tests/device_compare.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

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

// Each script, on one thread and on four, gives the same cells both ways.
void expect_same(std::vector<Script> scripts) {
    for (Script& s : scripts)
        for (const unsigned threads : {1u, 4u}) {
            s.threads = threads;
            const std::string d = device_testing::compare(s);
            EXPECT_TRUE(d.empty()) << d << "\n" << device_testing::script_text(s);
        }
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

TEST(DevicesAgainstPlain, ArraysOfSeveralRowsInCriteriaColumns) {
    const std::vector<std::vector<const char*>> books = {
        {"=SUMIFS(C:C,A:A,\"k1\")", "=COUNTIFS(A:A,\"k1\",C:C,\">0\")", "=MINIFS(C:C,A:A,\"k2\")",
         "=ROWS(GROUPBY(A:A,C:C,SUM,0,0))"},
        {"=AVERAGEIFS(B:B,C:C,\">0\")", "=MAXIFS(B:B,A:A,\"k1\")", "=SUMIFS(B:B,C:C,\">0\")"},
        {"=SUMIF(C:C,\">0\",B:B)", "=SUMPRODUCT(C:C,B:B)", "=XLOOKUP(2,C:C,A:A)"},
    };
    std::vector<Script> scripts;
    for (const auto& formulas : books) {
        const Round book = criteria_book(formulas);
        for (const std::vector<CellWrite>& spills : std::vector<std::vector<CellWrite>>{
                 {formula("C6", "=SEQUENCE(3)")},
                 {formula("B6", "=SORT(C1:C3)")},
                 {formula("B8", "=SORT(C1:C3)")},
                 {formula("A8", "=SEQUENCE(3)")},
                 {legacy("B8", "B9", "=C1:C2*3")},
                 // One row, and a spill in a column not read.
                 {formula("C6", "=SEQUENCE(1,1)")},
                 {formula("F6", "=SEQUENCE(3)")},
             })
            scripts.push_back(Script{{book, edit(spills)}});
        // Two spills one after the other, then the workbook recalculated
        // whole, as a file opened afresh is.
        scripts.push_back(
            Script{{book, edit({formula("C6", "=SEQUENCE(3)")}),
                    edit({formula("B10", "=SORT(C1:C3)")}), Round{Round::Kind::RecalcAll, {}}}});
    }
    expect_same(std::move(scripts));
}

// ROW of a whole column beside an array with a rest, by = and <>, where one
// number inside the run equals the rest.
TEST(DevicesAgainstPlain, LineNumbersEqualToARest) {
    Round book;
    for (int r = 1; r <= 10; ++r) {
        book.writes.push_back(number(("A" + std::to_string(r)).c_str(), r));
        book.writes.push_back(number(("B" + std::to_string(r)).c_str(), r));
    }
    const char* const formulas[] = {
        "=SUM(--(ROW(A:A)=B:B+100))",     "=MATCH(TRUE,ROW(A:A)=B:B+100,0)",
        "=SUM(--(ROW(A:A)<>B:B+100))",    "=SUM(--((B:B*0+500000)=ROW(A:A)))",
        "=XMATCH(TRUE,ROW(A:A)=B:B+100)", "=XLOOKUP(TRUE,ROW(A:A)=B:B+100,ROW(A:A))",
        "=MAX(--(ROW(A:A)=B:B+100))",     "=ROWS(FILTER(ROW(A:A),ROW(A:A)<>B:B+100))",
        "=SUM(--(ROW(A:A)<B:B+100))",     "=SUM(--(ROW(A:A)>=B:B+100))",
    };
    int row = 1;
    for (const char* f : formulas)
        book.writes.push_back(formula(("D" + std::to_string(row++)).c_str(), f));
    expect_same({Script{{book}}});
}

// Running sums of the sorted view that leave the range of doubles.
TEST(DevicesAgainstPlain, SortedSumsNearTheTopOfTheRange) {
    const double top = 8.98846567431158e307;  // 2^1023
    for (const int last : {1100, 1000}) {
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
            book.writes.push_back(
                formula(("H" + std::to_string(r)).c_str(), fs[(r - 1) * 3 / 300]));
        SCOPED_TRACE(last);
        expect_same({Script{{book}}});
    }
}

// The generated workbooks of a fixed run of seeds.
constexpr std::uint64_t kFirstSeed = 1;
constexpr std::uint64_t kSeeds = 40;

TEST(DevicesAgainstPlain, GeneratedWorkbooks) {
    for (std::uint64_t seed = kFirstSeed; seed < kFirstSeed + kSeeds; ++seed) {
        Choices choices(seed);
        const Script s = device_testing::generated(choices);
        const std::string d = device_testing::compare(s);
        EXPECT_TRUE(d.empty()) << "seed " << seed << ": " << d << "\n"
                               << device_testing::script_text(s);
    }
}

// Not part of the run: seeds from CALVIX_DEVICE_SEED (the first, default 1)
// on, CALVIX_DEVICE_CASES of them (default 1000), each difference printed
// with its seed, to look further than the fixed run does.
TEST(DevicesAgainstPlain, DISABLED_SearchSeeds) {
    const char* first = std::getenv("CALVIX_DEVICE_SEED");
    const char* cases = std::getenv("CALVIX_DEVICE_CASES");
    const std::uint64_t from = first ? std::strtoull(first, nullptr, 10) : 1;
    const std::uint64_t n = cases ? std::strtoull(cases, nullptr, 10) : 1000;
    for (std::uint64_t seed = from; seed < from + n; ++seed) {
        Choices choices(seed);
        const Script s = device_testing::generated(choices);
        const std::string d = device_testing::compare(s);
        if (!d.empty()) std::printf("seed %llu: %s\n", (unsigned long long)seed, d.c_str());
    }
}

}  // namespace
}  // namespace calvix::calc
