// calc/pass/tests/array_shape_recalc_test.cpp — the array-shaping functions in
// cells: their results spill, an edit of a source cell recalculates only what
// reads it and re-spills, a blocked spill shows #SPILL! until the blocker is
// cleared, and RANDARRAY joins every recalculation.
#include <gtest/gtest.h>

#include "calc/pass/recalc.h"
#include "calc/tests/recalc_fixture.h"

namespace calvix::calc {
namespace {

using testing::Document;

TEST(ArrayShapeRecalc, EditsReSpillIncrementally) {
    Document doc;
    doc.put("A1", "1");
    doc.put("A2", "2");
    doc.put("A3", "3");
    doc.put("B1", "2");
    doc.put("C1", "=VSTACK(A1:A2,A3*10)");
    doc.put("D1", "=SEQUENCE(B1,1,5)");
    doc.put("E1", "=SUM(C1:C3)");
    doc.put("F1", "=D2+0");
    doc.put("G1", "=7");
    doc.recalc_all();
    EXPECT_EQ(doc.spill_of("C1"), "C1:C3");
    EXPECT_EQ(doc.shown("C3"), "30");
    EXPECT_EQ(doc.spill_of("D1"), "D1:D2");
    EXPECT_EQ(doc.shown("E1"), "33");
    EXPECT_EQ(doc.shown("F1"), "6");

    // A source cell of the stack: the stack and its reader, which reads the
    // spilled cells and so runs once more after the spill changed them; the
    // sequence and the other formulas not at all.
    doc.edit("A2", "20");
    EXPECT_EQ(doc.state.evaluated, 3u);
    EXPECT_EQ(doc.shown("C2"), "20");
    EXPECT_EQ(doc.shown("E1"), "51");

    // The sequence grows and shrinks with its count; a freed cell reads blank.
    doc.edit("B1", "3");
    EXPECT_EQ(doc.spill_of("D1"), "D1:D3");
    EXPECT_EQ(doc.shown("D3"), "7");
    doc.edit("B1", "1");
    EXPECT_EQ(doc.spill_of("D1"), "D1");
    EXPECT_EQ(doc.shown("D2"), "<empty>");
    EXPECT_EQ(doc.shown("F1"), "0");
    doc.edit("B1", "0");
    EXPECT_EQ(doc.shown("D1"), "#CALC!");
}

TEST(ArrayShapeRecalc, ABlockedSpillClearsWhenUnblocked) {
    Document doc;
    doc.put("A1", "1");
    doc.put("A2", "2");
    doc.put("C1", "=TOROW(A1:A2)");
    doc.put("C3", "=SUM(C1:D1)");
    doc.recalc_all();
    EXPECT_EQ(doc.spill_of("C1"), "C1:D1");
    EXPECT_EQ(doc.shown("C3"), "3");

    doc.edit("D1", "x");
    EXPECT_EQ(doc.shown("C1"), "#SPILL!");
    EXPECT_EQ(doc.spill_of("C1"), "");
    EXPECT_EQ(doc.shown("C3"), "#SPILL!");

    doc.edit("D1", "");
    EXPECT_EQ(doc.spill_of("C1"), "C1:D1");
    EXPECT_EQ(doc.shown("D1"), "2");
    EXPECT_EQ(doc.shown("C3"), "3");

    // An edit of a source re-spills the unblocked array.
    doc.edit("A2", "5");
    EXPECT_EQ(doc.shown("D1"), "5");
    EXPECT_EQ(doc.shown("C3"), "6");
}

TEST(ArrayShapeRecalc, RandomArraysJoinEveryRecalculation) {
    Document doc;
    doc.put("A1", "=RANDARRAY(2,2,1,6,TRUE)");
    doc.put("C1", "=1+1");
    doc.recalc_all();
    EXPECT_EQ(doc.spill_of("A1"), "A1:B2");
    // An edit nobody reads still evaluates the volatile formula (twice: a
    // pass that placed spills evaluates the volatile formulas once more),
    // and not C1.
    doc.edit("Z9", "1");
    EXPECT_EQ(doc.state.evaluated, 2u);
    EXPECT_EQ(doc.spill_of("A1"), "A1:B2");
}

}  // namespace
}  // namespace calvix::calc
