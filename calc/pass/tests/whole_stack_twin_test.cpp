// calc/pass/tests/whole_stack_twin_test.cpp — a stack of whole columns whose
// rests differ, read by the functions that read it as its parts (SUM,
// COUNT, TOCOL, CHOOSEROWS, VSTACK of it), gives bit for bit what the stack
// stored whole gives: the same formula with the stack bound by LET, which
// asks for no stack, is the plain twin.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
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

TEST(WholeStackTwinTest, StacksReadAsPartsGiveWhatTheStoredStackGives) {
    const char* const stacks[] = {
        "VSTACK($A:$A*1,$B:$B+1)",
        "VSTACK($A:$A,$B:$B*1)",
        "VSTACK($A:$A*0.1,$B:$B+0.1,7)",
        "VSTACK($A:$B,$B:$B+1)",                  // a narrower part widened with #N/A
        "VSTACK({1,2;3,4},$A:$A+1)",              // a plain array above
        "VSTACK(1/$A:$A,$B:$B)",                  // an error rest
        "VSTACK(VSTACK($A:$A,$B:$B+1),$A:$A-1)",  // a stack in a stack
        "VSTACK($A:$A&\"\",$B:$B>3)",             // text and logical rests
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
    };
    Document doc;
    for (std::uint32_t r = 1; r <= 10; ++r) {
        doc.put("A" + std::to_string(r), std::to_string(r * 3 % 7 + 0.5 * (r % 2)));
        doc.put("B" + std::to_string(r), std::to_string(r));
    }
    doc.put("B4", "x");
    doc.put("B6", "");
    std::uint32_t row = 1;
    for (const char* stack : stacks)
        for (const char* formula : formulas) {
            const std::string n = std::to_string(row++);
            doc.put("E" + n, with_stack(formula, stack));
            doc.put("F" + n, "=LET(s," + std::string(stack) + "," +
                                 with_stack(std::string(formula).substr(1), "s") + ")");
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

}  // namespace
}  // namespace calvix::calc
