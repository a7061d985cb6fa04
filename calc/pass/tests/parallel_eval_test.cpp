// calc/pass/tests/parallel_eval_test.cpp — a pass evaluated on several threads
// first gives exactly what the pass on one thread gives: every value, spill
// and circular reference (in order), the evaluation count and the index's
// answers to a later edit; and the workers finish what they may and leave
// the rest pending.
#include "calc/pass/parallel_eval.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "calc/pass/calc_host.h"
#include "calc/pass/recalc.h"
#include "calc/tests/recalc_fixture.h"
#include "calc/tests/recalc_scenarios.h"
#include "model/workbook.h"

namespace calvix::calc {
namespace {

using testing::column;
using testing::Document;
using testing::dump;
using testing::first_difference;
using testing::keys;
using testing::Scenario;

// Workbooks that meet what the threads must leave to the pass's own thread,
// beside the shared scenarios.
const std::vector<Scenario>& threaded_scenarios() {
    // Each entry is a name for the failure trace, a function that fills the document, and the one
    // edit that run() makes after the full recalculation, so every scenario tests a full pass and
    // then an incremental one. The list is built on the first call and shared afterwards.
    static const std::vector<Scenario> all = {
        {"rows whose first cells read themselves, read by the rest of the row",
         [](Document& d) {
             for (int r = 1; r <= 600; ++r) {
                 const std::string n = std::to_string(r);
                 // The column with the formula rotates with the row: B in row 1, C in row 2, A in
                 // row 3. B1 is =A1*2+B1 and C2 is =SUM(A2:C2), both reading themselves, while C5
                 // is =A5*2+B5, which reads two stored numbers and gives 15.
                 const char own = "ABC"[r % 3];
                 for (char c = 'A'; c <= 'C'; ++c)
                     d.put(column(c, r), c == own ? (r % 2 ? "=A" + n + "*2+B" + n
                                                           : "=SUM(A" + n + ":C" + n + ")")
                                                  : std::to_string(r));
                 // D reads the whole row and E reads D, so what a circular cell gives has to reach
                 // formulas that are not themselves part of the circle.
                 d.put(column('D', r), "=SUM(A" + n + ":C" + n + ")");
                 d.put(column('E', r), "=D" + n + "+1");
             }
         },
         {{"A7", "1"}}},
        {"a cell reading itself read before its turn by a later kind of formula",
         [](Document& d) {
             // A1 cannot be finished on a thread; it reads B400, which
             // reads itself: the one thread meets B400's reference first.
             d.put("A1", "=INDIRECT(\"B400\")+1");
             for (int r = 2; r <= 800; ++r) d.put(column('B', r), "=" + std::to_string(r) + "*2");
             // This must come after the loop, which has already put =400*2 in B400; in the other
             // order the self-reference would be overwritten.
             d.put("B400", "=B400+1");
             // C1 and B1 read each other, a second circle beside B400's own, so the order in which
             // the circular cells are reported matters too.
             d.put("C1", "=B1+1");
             d.put("B1", "=C1+1");
         },
         {{"B2", "=5"}}},
        {"an array placed over cells that formulas on threads read",
         [](Document& d) {
             // With A1:A300 filled by the array, B1:B300 give 2 to 301 and the other 600 formulas
             // read blanks and give 1, so C1 is 45,450 + 600 = 46,050. The edit shrinks the array
             // to five rows: B6:B300 must drop back to 1, and C1 becomes 20 + 895 = 915.
             for (int r = 1; r <= 900; ++r) d.put(column('B', r), "=A" + std::to_string(r) + "+1");
             d.put("A1", "=SEQUENCE(300)");
             d.put("C1", "=SUM(B1:B900)");
         },
         {{"A1", "=SEQUENCE(5)"}}},
        {"a chain across every stretch, errors and texts among the inputs",
         [](Document& d) {
             d.put("A1", "1");
             for (int r = 2; r <= 2'000; ++r) {
                 d.put(column('A', r), "=" + column('A', r - 1) + "+1");
                 // The error is tested first, so row 350, a multiple of both 50 and 70, gets =1/0
                 // and not the text. The text makes the product in C an error as well.
                 d.put(column('B', r), r % 50 == 0 ? "=1/0" : r % 70 == 0 ? "word" : "2");
                 d.put(column('C', r), "=B" + std::to_string(r) + "*A" + std::to_string(r));
                 // Both branches are taken: C10 is 20, so D10 is -0.2, while C51 is 102, so D51 is
                 // 2. In row 50 the error in C is the condition itself and passes through.
                 d.put(column('D', r), "=IF(C" + std::to_string(r) + ">100,LEN(\"ab\"),-C" +
                                           std::to_string(r) + "%)");
             }
         },
         {{"A1", "7"}}},
        {"random numbers among formulas the threads finish",
         [](Document& d) {
             for (int r = 1; r <= 700; ++r) {
                 // Seven rows of A draw a random number, and B and C of those rows depend on the
                 // draw. The draws must happen in the one-thread order, or both the values and the
                 // final random state would differ.
                 d.put(column('A', r), r % 100 == 0 ? "=RAND()" : "=ROW()*0+" + std::to_string(r));
                 d.put(column('B', r), "=A" + std::to_string(r) + "*3");
                 d.put(column('C', r),
                       r % 7 == 0 ? "=RANDBETWEEN(1,6)" : "=ABS(-B" + std::to_string(r) + ")");
             }
         },
         {{"A3", "=4"}}},
        {"formulas reading far back, behind slow searches in the first rows",
         [](Document& d) {
             // The threads done first take over the ends of the slow
             // stretch: what they finish there must not rest on values
             // another thread finished.
             for (int r = 1; r <= 4'000; ++r) {
                 const std::string n = std::to_string(r);
                 d.put(column('A', r), "k" + std::to_string(r % 29));
                 d.put(column('C', r), std::to_string(r % 13));
                 // Above row 300 each formula reaches back 300 rows, so a cell near the end rests
                 // on a long trail: B4000 reads B3700, and so on through 13 steps down to B100.
                 d.put(column('B', r),
                       r <= 300 ? "=C" + n + "*2" : "=B" + std::to_string(r - 300) + "+C" + n);
                 if (r <= 400)
                     d.put(column('D', r), "=SUMIFS(C1:C4000,A1:A4000,A" + n +
                                               ")+COUNTIFS(A1:A4000,A" + n + ",C1:C4000,\">3\")");
             }
         },
         {{"C5", "7"}}},
        {"criteria searches over large ranges, some of formula cells",
         [](Document& d) {
             for (int r = 1; r <= 3'000; ++r) {
                 const std::string n = std::to_string(r);
                 d.put(column('A', r), "k" + std::to_string(r % 37));
                 // Every 211th row holds a text, so E in that row, which doubles B, is an error
                 // that the searches over E can meet.
                 d.put(column('B', r), r % 211 == 0 ? "x" : std::to_string(r % 97));
                 d.put(column('C', r), std::to_string(r % 50));
                 d.put(column('E', r), "=B" + n + "*2");
             }
             for (int r = 1; r <= 800; ++r) {
                 const std::string n = std::to_string(r);
                 const std::string key = "\"k" + std::to_string(r % 37) + "\"";
                 std::string f;
                 // Five kinds of search take turns down column G: bounded ranges with a joined
                 // criterion, a wildcard (k1* also matches k10 to k19), averages over the formula
                 // cells of E, whole columns, and criteria that are an array or another result.
                 switch (r % 5) {
                     case 0:
                         f = "=SUMIFS(B1:B3000,A1:A3000," + key + ",C1:C3000,\">=\"&" +
                             std::to_string(r % 50) + ")";
                         break;
                     case 1:
                         f = "=COUNTIFS(A1:A3000,\"k1*\",B1:B3000,\"<\"&" + std::to_string(r % 97) +
                             ")";
                         break;
                     case 2:
                         f = "=AVERAGEIFS(E1:E3000,A1:A3000,A" + n + ")";
                         break;
                     case 3:
                         f = "=MAXIFS(C:C,A:A," + key + ")+MINIFS(B:B,C:C,\"<\"&" +
                             std::to_string(r % 50) + ")";
                         break;
                     default:
                         // Rows 4 and 404 give an array of criteria. The other rows of this kind
                         // take theirs from the cell above, so G9 cannot be worked out before G8,
                         // which is itself a search.
                         f = r % 400 == 4 ? "=SUM(SUMIFS(B1:B3000,A1:A3000,{\"k1\",\"k2\"}))"
                                          : "=SUMIFS(E:E,C:C,G" + std::to_string(r - 1) + ")";
                 }
                 d.put(column('G', r), f);
             }
         },
         {{"A5", "k3"}}},
    };
    return all;
}

// What one run leaves to compare: the first four fields are read after the full recalculation, the
// last two after the edit. The circular cells are kept as text in their reported order, so a
// different order counts as a difference.
struct Outcome {
    std::string cells;
    std::string circular;
    std::uint64_t evaluated = 0;
    std::uint64_t random_state = 0;
    std::string after_edit;
    std::uint64_t evaluated_by_edit = 0;
};

// Fills a fresh document, recalculates it in full, makes the scenario's edit and records both
// states. Nothing carries over between runs, so two outcomes can differ only through the thread
// settings.
Outcome run(const Scenario& scenario, unsigned threads, std::size_t beside_from) {
    Document doc;
    doc.state.eval_threads = threads;
    // A threshold of 1 sends even the smallest scenario to the threads; the largest possible value
    // keeps the one-thread run from ever reaching it.
    doc.state.parallel_from = threads > 1 ? 1 : std::numeric_limits<std::size_t>::max();
    doc.state.beside_from = beside_from;
    // A fixed time keeps formulas that read the clock from differing between two runs made at
    // different moments.
    doc.state.fixed_now = 45000.25;
    scenario.fill(doc);
    doc.recalc_all();
    // The outcome has to be taken before the edit, which changes the workbook and the state in
    // place.
    Outcome out{dump(doc.wb()),
                keys(doc.state.circular),
                doc.state.evaluated,
                doc.state.random_state,
                {},
                0};
    doc.edit(scenario.edit);
    out.after_edit = dump(doc.wb()) + keys(doc.state.circular);
    out.evaluated_by_edit = doc.state.evaluated;
    return out;
}

void expect_same(const Outcome& threaded, const Outcome& alone) {
    // An empty string means the dumps agree; otherwise the message shows where they first part
    // instead of printing two whole workbooks.
    EXPECT_EQ(first_difference(threaded.cells, alone.cells), "");
    EXPECT_EQ(threaded.circular, alone.circular);
    EXPECT_EQ(threaded.evaluated, alone.evaluated);
    EXPECT_EQ(threaded.random_state, alone.random_state);
    EXPECT_EQ(first_difference(threaded.after_edit, alone.after_edit), "");
    EXPECT_EQ(threaded.evaluated_by_edit, alone.evaluated_by_edit);
}

TEST(ParallelEvalTest, GivesWhatTheOneThreadPassGives) {
    std::vector<Scenario> all = testing::scenarios();
    all.insert(all.end(), threaded_scenarios().begin(), threaded_scenarios().end());
    for (const Scenario& scenario : all) {
        SCOPED_TRACE(scenario.name);
        // The one-thread outcome is made once per scenario and serves as the reference for four
        // threaded runs: two and five threads, each with the index rebuilt beside the evaluation
        // and without.
        const Outcome alone = run(scenario, 1, std::numeric_limits<std::size_t>::max());
        for (const unsigned threads : {2u, 5u}) {
            SCOPED_TRACE(threads);
            expect_same(run(scenario, threads, std::numeric_limits<std::size_t>::max()), alone);
            // With the index rebuilt beside the evaluation, as large opens do.
            expect_same(run(scenario, threads, 0), alone);
        }
    }
}

// A pass counts a formula that searches ranges by criteria as many
// formulas of arithmetic, and stops counting once the count is enough.
TEST(ParallelEvalTest, PassWorkWeighsCriteriaSearches) {
    const auto work = [](int rows, const std::string& formula) {
        Document doc;
        for (int r = 1; r <= rows; ++r) doc.put(column('B', r), formula);
        return pass_work(collect_formulas(doc.wb()), 32'768);
    };
    // The count stops at 32,768, so 1,100 formulas reach it only if each weighs about 30: at 29
    // they would come to 31,900.
    EXPECT_EQ(work(1'100, "=SUMIFS(A:A,A:A,\">1\")"), 32'768u);
    // The search is found inside a larger expression, and a range of nine cells weighs enough as
    // well.
    EXPECT_EQ(work(1'100, "=2*COUNTIFS(A1:A9,1)"), 32'768u);
    // IFS shares its ending with the criteria functions but searches no range, so each formula
    // counts as one.
    EXPECT_EQ(work(1'100, "=SUM(A:A)+IFS(A1>0,1)"), 1'100u);
    // Too few formulas to be looked at, whatever they call.
    EXPECT_EQ(work(1'000, "=SUMIFS(A:A,A:A,\">1\")"), 1'000u);
}

// The host of a full pass over the document's workbook, before evaluation.
struct Pass {
    explicit Pass(Document& doc)
        : map(collect_formulas(doc.wb())), host(doc.wb(), map, random, 45000.0) {}
    // Members are initialised in the order they are declared, so random and map must stay above
    // host, whose constructor is given both.
    std::uint64_t random = 1;
    FormulaMap map;
    CalcHost host;
};

TEST(ParallelEvalTest, WorkersFinishWhatReadsOnlyFinalValues) {
    Document doc;
    for (int r = 1; r <= 400; ++r) {
        const std::string n = std::to_string(r);
        doc.put(column('A', r), n);
        doc.put(column('B', r), "=A" + n + "*2");                // reads a stored cell
        doc.put(column('C', r), "=SUM(A" + n + ":B" + n + ")");  // and a finished formula
        doc.put(column('D', r), "=RAND()");                      // never on a worker
        doc.put(column('E', r), "=D" + n + "+1");                // reads a pending formula
    }
    Pass pass(doc);
    ASSERT_TRUE(may_evaluate_in_parallel(pass.host));
    const ParallelOutcome outcome = evaluate_in_parallel(pass.host, 4);
    // B and C finish, 400 each. D draws random numbers and E reads D, so those 800 stay pending,
    // although E's own formula is plain arithmetic.
    EXPECT_EQ(outcome.finished, 800u);
    EXPECT_TRUE(outcome.may_spill);
    EXPECT_EQ(pass.host.pending.size(), 800u);
    // Still the starting value: no worker drew a random number.
    EXPECT_EQ(pass.random, 1u);
    const std::size_t c7 = pass.map.slot_of(testing::at("C7"));
    ASSERT_NE(pass.host.memo.find_slot(c7), nullptr);
    // A7 is 7 and B7 is 14, so C7 is 21. The value is looked up by the formula's slot in the
    // pass's memo, where finished results are handed over.
    EXPECT_EQ(testing::show(*pass.host.memo.find_slot(c7)), "21");
}

// The last thread held back (as while the index is rebuilt beside the
// pass): the others take over its pieces, and what they leave it when it
// comes is finished all the same.
TEST(ParallelEvalTest, ALastThreadHeldBackLeavesNothingUndone) {
    // With no delay the last thread joins almost at once; with 30 ms the others have time to take
    // over its pieces. The totals must be the same both ways.
    for (const int held_ms : {0, 30}) {
        SCOPED_TRACE(held_ms);
        Document doc;
        for (int r = 1; r <= 2000; ++r) {
            const std::string n = std::to_string(r);
            doc.put(column('A', r), n);
            doc.put(column('B', r), "=A" + n + "*2");
            doc.put(column('C', r), "=SUM(A" + n + ":B" + n + ")");
        }
        Pass pass(doc);
        // Atomic because the callback may run on a thread other than the test's own.
        std::atomic<int> calls{0};
        const ParallelOutcome outcome = evaluate_in_parallel(pass.host, 4, [&] {
            ++calls;
            std::this_thread::sleep_for(std::chrono::milliseconds(held_ms));
        });
        EXPECT_EQ(calls.load(), 1);
        EXPECT_EQ(outcome.finished, 4000u);
        EXPECT_EQ(pass.host.pending.size(), 0u);
        const std::size_t c1999 = pass.map.slot_of(testing::at("C1999"));
        ASSERT_NE(pass.host.memo.find_slot(c1999), nullptr);
        // 1999 + 3998, from a row near the end of the sheet.
        EXPECT_EQ(testing::show(*pass.host.memo.find_slot(c1999)), "5997");
    }
}

TEST(ParallelEvalTest, AnArrayResultHandsNothingOver) {
    Document doc;
    for (int r = 1; r <= 300; ++r) doc.put(column('A', r), "=" + std::to_string(r) + "+1");
    // The result is three rows high and would fill B150:B152. That one array withdraws the 300
    // plain results too: nothing is finished, the memo stays empty and all 301 formulas remain
    // pending for the pass's own thread.
    doc.put("B150", "=A1:A3*2");
    Pass pass(doc);
    const ParallelOutcome outcome = evaluate_in_parallel(pass.host, 3);
    EXPECT_EQ(outcome.finished, 0u);
    EXPECT_EQ(pass.host.pending.size(), 301u);
    EXPECT_TRUE(pass.host.memo.empty());
}

TEST(ParallelEvalTest, TreesLeftToThePassOwnThread) {
    // Each formula holds something the workers must not take on, such as a random draw, a
    // reference worked out at run time, a defined name, a spill reference, a range across sheets,
    // an intersection, the clock or an array.
    const char* const unsafe[] = {
        "=RAND()",
        "=INDIRECT(\"A1\")",
        "=OFFSET(A1,1,0)",
        "=Rate*2",
        "=LAMBDA(x,x)(1)",
        "=LET(x,1,x)",
        "=A1#",
        "=Sheet1:Two!A1",
        "={1,2}",
        "=A1:A2 A1",
        "=NOW()",
        "=SEQUENCE(2)",
    };
    for (const char* text : unsafe) {
        const model::Formula f = model::Formula::from_text(text);
        // Stops here if the text did not parse, since the next line reads through the tree
        // pointer.
        ASSERT_TRUE(f.parsed_tree() != nullptr) << text;
        EXPECT_FALSE(worker_safe_tree(f.parsed_tree()->root())) << text;
    }
    // The counterpart of the list: comparison, ranges, percent, negation, joining and ordinary
    // functions together must be accepted, so a check that refused every tree would fail here.
    const model::Formula plain = model::Formula::from_text("=IF(A1>0,SUM(A1:C9)*2,-B2%)&\"x\"");
    ASSERT_TRUE((plain.parsed_tree() != nullptr));
    EXPECT_TRUE(worker_safe_tree(plain.parsed_tree()->root()));
}

}  // namespace
}  // namespace calvix::calc
