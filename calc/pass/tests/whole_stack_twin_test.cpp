// calc/pass/tests/whole_stack_twin_test.cpp — a stack of whole columns whose
// rests differ, read by the functions that read it as its parts (SUM,
// COUNT, TOCOL, TOROW, WRAPROWS, WRAPCOLS, CHOOSEROWS, VSTACK of it), gives bit for
// bit what the stack
// stored whole gives: the same formula with the stack bound by LET, which
// asks for no stack, is the plain twin.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <span>
#include <string>

#include "calc/tests/recalc_fixture.h"
#include "core/value.h"

namespace calvix::calc {
namespace {

using testing::Document;

// What `formula` gives over `stack`, written in place of X.
std::string with_stack(std::string formula, const std::string& stack) {
    for (std::size_t at; (at = formula.find('X')) != std::string::npos;)
        formula.replace(at, 1, stack);
    return formula;
}

bool same_value(const Value& a, const Value& b) {
    if (a.is_number() && b.is_number())
        return std::bit_cast<std::uint64_t>(a.as_number()) ==
               std::bit_cast<std::uint64_t>(b.as_number());
    return same_bits(a, b);
}

// Each formula of `formulas` over each stack of `stacks` beside the same
// formula over the stack bound by LET: the same value, bit for bit. The
// twins of one stack share its binding, stored whole once (as many times
// over, the stored stacks were most of the suite's time): one LET whose
// body picks their values with CHOOSE over the indexes 1 to n, spilled down
// beside the formulas. (VSTACK would answer a twin's error for them all.)
void expect_stacks_read_as_stored(std::span<const char* const> stacks,
                                  std::span<const char* const> formulas) {
    Document doc;
    for (std::uint32_t r = 1; r <= 10; ++r) {
        doc.put("A" + std::to_string(r), std::to_string(r * 3 % 7 + 0.5 * (r % 2)));
        doc.put("B" + std::to_string(r), std::to_string(r));
    }
    doc.put("B4", "x");
    doc.put("B6", "");
    std::uint32_t row = 1;
    for (const char* stack : stacks) {
        std::string picks, twins;
        for (std::size_t i = 0; i < formulas.size(); ++i) {
            picks += (i == 0 ? "" : ";") + std::to_string(i + 1);
            twins += "," + with_stack(std::string(formulas[i]).substr(1), "s");
        }
        doc.put("F" + std::to_string(row),
                "=LET(s," + std::string(stack) + ",CHOOSE({" + picks + "}" + twins + "))");
        for (const char* formula : formulas)
            doc.put("E" + std::to_string(row++), with_stack(formula, stack));
    }
    doc.recalc_all();
    row = 1;
    for (const char* stack : stacks)
        for (const char* formula : formulas) {
            const Value fast = doc.wb().sheet(0).value_at(row - 1, 4);
            const Value plain = doc.wb().sheet(0).value_at(row - 1, 5);
            EXPECT_TRUE(same_value(fast, plain))
                << with_stack(formula, stack) << ": " << testing::show(fast) << " against "
                << testing::show(plain);
            ++row;
        }
}

TEST(WholeStackTwinTest, EveryReaderOfAStackGivesWhatTheStoredStackGives) {
    const char* const stacks[] = {
        "VSTACK($A:$A*1,$B:$B+1)",
        "VSTACK($A:$A*0.1,$B:$B+0.1,7)",  // a rest that rounds, in the middle
        "VSTACK($A:$B,$B:$B+1)",          // a narrower part widened with #N/A
    };
    const char* const formulas[] = {
        "=SUM(X)",
        "=COUNT(X)",
        "=SUM(X,0.3,$A1)",
        "=SUM(TOCOL(X))",
        "=SUM(TOCOL(X,1))",
        "=SUM(TOCOL(X,3))",
        "=COUNT(TOCOL(X,2))",
        "=SUM(CHOOSEROWS(X,1,2,1048577,-1,1048576))",
        "=SUM(VSTACK(X,$A:$A))",
        "=ROWS(CHOOSEROWS(X,-1))",
        "=SUM(TOROW(X))",
        "=SUM(TOROW(X,1))",
        "=COUNT(TOROW(X,2,TRUE))",
        "=SUM(TOCOL(TOROW(X)))",
        "=SUM(WRAPROWS(X,4))",
        "=SUM(WRAPROWS(X,3,0))",
        "=COUNT(WRAPROWS(TOCOL(X,1),5))",
        "=SUM(WRAPROWS(TOROW(X),7,-1))",
        "=SUM(CHOOSEROWS(WRAPROWS(X,4),1,-1,262145))",
        "=SUM(VSTACK(WRAPROWS(X,2),TOROW($A1:$B2)))",
        "=SUM(WRAPCOLS(X,4))",
        "=SUM(WRAPCOLS(X,3,0))",
        "=COUNT(WRAPCOLS(TOROW(X,1),5))",
        "=SUM(TOCOL(WRAPCOLS(X,4)))",
        "=SUM(TOROW(WRAPCOLS(X,7,-1)))",
        "=SUM(CHOOSEROWS(WRAPCOLS(X,6),2,-1))",
        "=SUM(VSTACK(WRAPCOLS(X,2),7))",
    };
    expect_stacks_read_as_stored(stacks, formulas);
}

TEST(WholeStackTwinTest, StacksOfEveryKindOfPartGiveWhatTheStoredStackGives) {
    const char* const stacks[] = {
        "VSTACK($A:$A,$B:$B*1)",
        "VSTACK({1,2;3,4},$A:$A+1)",              // a plain array above
        "VSTACK(1/$A:$A,$B:$B)",                  // an error rest
        "VSTACK(VSTACK($A:$A,$B:$B+1),$A:$A-1)",  // a stack in a stack
        "VSTACK($A:$A&\"\",$B:$B>3)",             // text and logical rests
    };
    const char* const formulas[] = {"=SUM(X)", "=COUNT(TOCOL(X))", "=SUM(WRAPROWS(X,4))",
                                    "=SUM(TOROW(X,1))", "=SUM(WRAPCOLS(X,3))"};
    expect_stacks_read_as_stored(stacks, formulas);
}

}  // namespace
}  // namespace calvix::calc
