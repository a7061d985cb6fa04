// functions/tests/lookup_matching_test.cpp — the exact, sorted and
// mode-driven searches of the lookup functions: worked cases, and random
// unsorted data against a literal reading of the search steps.
#include "functions/lookup/lookup_matching.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/compare_values.h"
#include "functions/tests/fn_test_values.h"

namespace calvix::functions {
namespace {

using namespace testing;
using Values = std::vector<Value>;
using Pos = std::optional<std::size_t>;

// Checks the searches beneath the lookup functions in two ways: tables of worked cases, and random
// data compared with plain versions of the same steps or with another form of the same call.
// Outcomes pass through show_match, so the two result types can be compared as text and a failure
// prints readably. Positions count from 0 here. The random part matters because a binary search
// over unsorted data has no obvious right answer: the result depends on which positions are
// probed, and the tests pin that down.
Values nums(std::initializer_list<double> xs) {
    Values out;
    for (double x : xs) out.push_back(num(x));
    return out;
}

// "not found", "at 3", "failed #VALUE!".
std::string show_match(const LookupOutcome& o) {
    switch (o.kind) {
        case LookupOutcome::Kind::NotFound:
            return "not found";
        case LookupOutcome::Kind::Found:
            return "at " + std::to_string(o.position);
        case LookupOutcome::Kind::Failed:
            return "failed " + err(o.error).display_text();
    }
    // Reached only if kind holds none of the listed values; it keeps every path returning a
    // string.
    return "?";
}
std::string show_match(const Pos& p) {
    // The wording must stay the same as in the overload for LookupOutcome, because results of both
    // types are compared as strings.
    return p ? "at " + std::to_string(*p) : "not found";
}

// The first equal candidate wins and kinds must agree: the number 1 equals neither the text "1"
// nor TRUE, and a blank equals neither 0 nor empty text. A tilde makes the next wildcard literal,
// so ~* skips "a*" and finds "*".
TEST(FindExact, EqualityByKindCaseAndWildcards) {
    struct Case {
        Value value;
        Values candidates;
        Pos expected;
    };
    // The entries are close on purpose: "ab" skips "ab " for its trailing space and finds "AB",
    // and "a?" finds it too because the first two have three characters.
    const Values texts = {txt("ab "), txt("abc"), txt("AB"), txt("*")};
    const Case cases[] = {
        {txt("a*"), {num(1), txt("ABC")}, 1},
        {txt("~*"), {txt("a*"), txt("x"), txt("*")}, 2},
        {txt("ab"), texts, 2},
        {txt("a?"), texts, 2},
        {num(1), {txt("1"), boolean(true), num(1)}, 2},
        {num(1), {txt("1"), boolean(true)}, std::nullopt},
        {Value(), {num(0), txt(""), boolean(false), Value()}, 3},
        {boolean(false), {num(0), boolean(false)}, 1},
        {err(ErrorKind::NA), {err(ErrorKind::Value), err(ErrorKind::NA)}, 1},
        // An error among the candidates does not stop the search.
        {num(7), {err(ErrorKind::Div0), num(7)}, 1},
        {num(7), {arr(1, 1, {num(7)})}, std::nullopt},
        {num(7), {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.display_text());
        EXPECT_EQ(show_match(find_exact(c.value, c.candidates)), show_match(c.expected));
    }
}

// An ascending search returns the last value not above the one sought, and a descending search the
// last value not below it. So 2 over {1,2,2,2,3} gives 3, the end of the run, and 6 over {9,7,5,3}
// descending gives 1. Blanks and errors as the lookup value find nothing, even when an equal
// candidate exists.
TEST(FindSorted, ApproximateSearchSkipsOtherKinds) {
    struct Case {
        Value value;
        Values candidates;
        bool descending;
        Pos expected;
    };
    const Case cases[] = {
        {num(2), nums({1, 2, 2, 2, 3}), false, 3},
        {num(4), nums({1, 3, 5}), false, 1},
        {num(0), nums({1, 3, 5}), false, std::nullopt},
        {num(9), nums({1, 3, 5}), false, 2},
        {num(4), {num(1), txt("xy"), num(3), num(5)}, false, 2},
        {num(5), {txt("ab"), txt("cd")}, false, std::nullopt},
        {Value(), nums({1, 3, 5}), false, std::nullopt},
        {err(ErrorKind::NA), {err(ErrorKind::NA)}, false, std::nullopt},
        {num(6), nums({9, 7, 5, 3}), true, 1},
        {num(10), nums({9, 7, 5, 3}), true, std::nullopt},
        // The run of equal values ends at the text, though a 2 follows.
        {num(2), {num(2), num(2), txt("xy"), num(2)}, false, 1},
        {txt("b"), {txt("A"), num(5), txt("B"), txt("c")}, false, 2},
        {boolean(true), {num(1), boolean(false), txt("z")}, false, 1},
        {num(3), {}, false, std::nullopt},
        // Blanks among numbers are passed over.
        {num(4), {num(1), Value(), Value(), num(3), Value(), num(8)}, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.display_text() + (c.descending ? " descending" : ""));
        EXPECT_EQ(show_match(find_sorted(c.value, c.candidates, c.descending)),
                  show_match(c.expected));
    }
}

// The result tells where the first value lies relative to the second along the line, so descending
// swaps the sign for 1 against 2. A blank gives 1 in both directions and is not swapped.
TEST(OrderAgainst, BlanksLastInBothDirections) {
    EXPECT_EQ(order_against(Value(), num(1), false), 1);
    EXPECT_EQ(order_against(Value(), num(1), true), 1);
    EXPECT_EQ(order_against(num(1), num(2), false), -1);
    EXPECT_EQ(order_against(num(1), num(2), true), 1);
    EXPECT_EQ(order_against(txt("ABC"), txt("abc"), false), 0);
    EXPECT_EQ(order_against(txt("a"), num(100), false), 1);
    // Numbers are compared without the tolerance of compare_values.
    EXPECT_EQ(order_against(num(1.0 + 1e-15), num(1.0), false), 1);
}

// Modes are checked before the candidates are looked at: an empty list with modes 3 and 0 still
// fails with #VALUE!, while valid modes over it report not found.
TEST(FindByModes, LinearAndBinaryModes) {
    struct Case {
        Value value;
        Values candidates;
        std::int64_t match_mode, search_mode;
        std::string expected;
    };
    // Unsorted on purpose. For 25 the linear search must weigh every number and keep the closest:
    // 20 at position 3 for next smaller, although 10 comes first, and 30 at position 2 for next
    // larger. The text takes no part.
    const Values mixed = {num(10), txt("ab"), num(30), num(20)};
    // Equal candidates are settled by direction in the linear search: for 2 over {3,3}, next
    // larger gives 0 forwards and 1 backwards. In the binary search over {1,2,2,4}, exact and next
    // larger give the first 2, next smaller the last; on descending data the last two change
    // places.
    const Case cases[] = {
        {num(1), nums({1}), 3, 1, "failed #VALUE!"},
        {num(1), nums({1}), 0, 0, "failed #VALUE!"},
        {num(1), {}, 3, 0, "failed #VALUE!"},
        {num(1), {}, 0, 1, "not found"},
        {num(1), {}, 0, 2, "not found"},
        {num(1), {}, -1, -2, "not found"},
        {num(5), nums({5, 7, 5}), 0, -1, "at 2"},
        {num(5), nums({5, 7, 5}), 0, 1, "at 0"},
        {num(25), mixed, -1, 1, "at 3"},
        {num(25), mixed, 1, 1, "at 2"},
        {num(40), mixed, 1, 1, "not found"},
        {num(2), nums({3, 3}), 1, 1, "at 0"},
        {num(2), nums({3, 3}), 1, -1, "at 1"},
        // Next smaller or larger considers only the lookup value's kind.
        {txt("b"), {num(1), txt("a"), txt("c")}, -1, 1, "at 1"},
        {Value(), {num(1), Value()}, -1, 1, "at 1"},
        {Value(), {num(1)}, -1, 1, "not found"},
        {num(2), nums({1, 2, 2, 4}), 0, 2, "at 1"},
        {num(2), nums({1, 2, 2, 4}), -1, 2, "at 2"},
        {num(2), nums({1, 2, 2, 4}), 1, 2, "at 1"},
        {num(3), nums({1, 2, 2, 4}), 0, 2, "not found"},
        {num(3), nums({1, 2, 2, 4}), -1, 2, "at 2"},
        {num(3), nums({1, 2, 2, 4}), 1, 2, "at 3"},
        {num(0), nums({1, 2, 2, 4}), -1, 2, "not found"},
        {num(5), nums({1, 2, 2, 4}), 1, 2, "not found"},
        {num(3), nums({4, 2, 2, 1}), -1, -2, "at 1"},
        {num(3), nums({4, 2, 2, 1}), 1, -2, "at 0"},
        {num(2), nums({4, 2, 2, 1}), -1, -2, "at 1"},
        {num(2), nums({4, 2, 2, 1}), 1, -2, "at 2"},
        // Wildcards only in linear search with match_mode 2.
        {txt("a*"), {txt("x"), txt("abc")}, 2, 1, "at 1"},
        {txt("a*"), {txt("x"), txt("abc")}, 0, 1, "not found"},
        {txt("a?"), {txt("ab")}, 2, 1, "at 0"},
        {txt("a?"), {txt("ab")}, 2, 2, "not found"},
        {txt("a*"), {txt("a*"), txt("abc")}, 2, 2, "at 0"},
        // A blank candidate never counts as equal in the binary search.
        {Value(), {num(1), Value()}, 0, 2, "not found"},
        {Value(), {num(1), Value()}, 0, 1, "at 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.display_text() + " modes " + std::to_string(c.match_mode) + " " +
                     std::to_string(c.search_mode) + " over " +
                     std::to_string(c.candidates.size()));
        EXPECT_EQ(show_match(find_by_modes(c.value, c.candidates, c.match_mode, c.search_mode)),
                  c.expected);
    }
}

// ---------------------------------------------------------------------------
// Literal readings of the search steps, written with signed indices and no
// shared helpers, for comparison on random data.

int plain_order(const Value& x, const Value& v) {
    // Two numbers are compared directly, because compare_values has a tolerance that would make 1
    // + 1e-15 equal to 1.
    if (x.is_number() && v.is_number()) {
        const double a = x.as_number(), b = v.as_number();
        return a < b ? -1 : a > b ? 1 : 0;
    }
    // The callers test for exactly -1, 0 and 1, so the cast relies on compare_values using those
    // numbers.
    return static_cast<int>(compare_values(x, v));
}

Pos plain_find_sorted(const Value& v, const Values& c, bool descending) {
    const long long n = static_cast<long long>(c.size());
    const ValueKind k = v.kind();
    if (n == 0 || !(k == ValueKind::Number || k == ValueKind::Text || k == ValueKind::Bool))
        return std::nullopt;
    // The order a value has when it lies before the target in the line: smaller when ascending,
    // larger when descending.
    const int b = descending ? 1 : -1;
    long long lo = 0, hi = n - 1;
    Pos best;
    while (true) {
        const long long half = (hi - lo) / 2;
        const long long mid = lo + half;
        // Walks left from the middle to the nearest value of the sought kind, staying inside the
        // window. With lo at 0 this can end at -1, which needs a signed index.
        long long p = mid;
        while (p >= lo && c[p].kind() != k) --p;
        // The left half holds nothing comparable, so it is dropped and the search goes on to the
        // right of the middle.
        if (p < lo) {
            lo = mid + 1;
            if (mid >= hi) break;
            continue;
        }
        const int o = plain_order(c[p], v);
        if (o == b) {
            // Remembered as the answer so far. For 4 over {1,"xy",3,5} the middle is the text, the
            // walk lands on 1 and stores 0, then 3 stores 2, and 5 ends the search with 2.
            best = static_cast<std::size_t>(p);
            lo = mid + 1;
            if (lo > hi) break;
        } else if (o == 0) {
            while (p + 1 < n && c[p + 1].kind() == k && plain_order(c[p + 1], v) == 0) ++p;
            // The run may have been followed past hi to the end of the line, but it stops at
            // another kind: {2,2,"xy",2} gives 1 for 2.
            return static_cast<std::size_t>(p);
        } else {
            if (p == 0) break;
            // The cut is at p, not at the middle, since everything between them was of another
            // kind.
            hi = p - 1;
            if (lo > hi) break;
        }
    }
    return best;
}

std::string plain_binary_by_modes(const Value& v, const Values& c, int match_mode, bool reverse) {
    const long long n = static_cast<long long>(c.size());
    // Must come first, because bound tests position 0 even when it never halves.
    if (n == 0) return "not found";
    auto ord = [&](long long i) {
        // Answered before the sign is flipped, so blanks sort last in a descending line as well.
        if (c[i].is_empty()) return 1;
        const int o = plain_order(c[i], v);
        return reverse ? -o : o;
    };
    // Returns the number of leading positions that pass the test when the line is sorted. On
    // unsorted data the answer depends on the probes, so the way size and base change is part of
    // what is being checked and cannot be swapped for another binary search.
    auto bound = [&](auto test) {
        long long size = n, base = 0;
        while (size > 1) {
            const long long half = size / 2, mid = base + half;
            if (test(mid)) base = mid;
            size -= half;
        }
        return test(base) ? base + 1 : base;
    };
    // L is the first position not before the value and U the first one after it. For 2 over
    // {1,2,2,4}, L is 1 and U is 3, so exact and next larger give 1 and next smaller gives U - 1,
    // which is 2.
    const long long L = bound([&](long long i) { return ord(i) == -1; });
    const long long U = bound([&](long long i) { return ord(i) != 1; });
    auto at = [](long long i) { return "at " + std::to_string(i); };
    // Reversal swaps the sides. For 3 over {4,2,2,1} descending, next smaller uses L, which is 1,
    // the first 2.
    const bool lower_side = (match_mode == 1) != reverse;  // first value not below / not above
    if (match_mode == 0) return L < n && ord(L) == 0 ? at(L) : "not found";
    if (lower_side) return L < n ? at(L) : "not found";
    return U >= 1 ? at(U - 1) : "not found";
}

// A random value of a small domain, so that equal values and runs are common.
Value random_value(std::mt19937& gen) {
    // Out of twenty draws on average twelve are numbers from 0 to 7, three are letters from a to
    // d, two are blanks, two are logicals and one is an error, so most lines are numeric with
    // gaps.
    const int pick = static_cast<int>(gen() % 20);
    if (pick < 12) return num(static_cast<double>(gen() % 8));
    if (pick < 15) return txt(std::string(1, static_cast<char>('a' + gen() % 4)));
    if (pick < 17) return Value();
    if (pick < 19) return boolean(gen() % 2 == 0);
    return err(ErrorKind::NA);
}

TEST(LookupSearches, RandomUnsortedDataFollowTheSteps) {
    // The fixed seed repeats the same rounds on every run, so the round number in a failure
    // message leads back to its data.
    std::mt19937 gen(20261217);
    for (int round = 0; round < 4000; ++round) {
        // Lengths run from 0 to 12, so empty lines are covered.
        Values c(gen() % 13);
        for (Value& v : c) v = random_value(gen);
        const Value v = random_value(gen);
        SCOPED_TRACE("round " + std::to_string(round));
        for (bool descending : {false, true})
            ASSERT_EQ(show_match(find_sorted(v, c, descending)),
                      show_match(plain_find_sorted(v, c, descending)));
        // Mode 2 is handed to the plain version as 0, because the binary search takes wildcards as
        // ordinary text and so behaves as exact.
        for (int match_mode : {-1, 0, 1, 2})
            for (int search_mode : {2, -2})
                ASSERT_EQ(show_match(find_by_modes(v, c, match_mode, search_mode)),
                          plain_binary_by_modes(v, c, match_mode == 2 ? 0 : match_mode,
                                                search_mode == -2));
    }
}

// A line given as its stored candidates and a rest repeated to its full
// length is searched as the whole line written out.
TEST(FindSorted, ALineWithARestIsSearchedWhole) {
    std::mt19937 gen(20270103);
    for (int round = 0; round < 4000; ++round) {
        Values stored(gen() % 9);
        for (Value& v : stored) v = random_value(gen);
        const Value rest = random_value(gen);
        // Adds 0 to 39 places, so a line with no rest at all also occurs.
        const std::size_t total = stored.size() + gen() % 40;
        Values whole = stored;
        // Appends copies of the rest up to the total. With stored {1}, a total of 5 and a rest of
        // 2, searching for 2 must give 4, the last repeated place, which was never stored.
        whole.resize(total, rest);
        const Value v = random_value(gen);
        SCOPED_TRACE("round " + std::to_string(round));
        for (bool descending : {false, true})
            ASSERT_EQ(show_match(find_sorted(v, stored, total, rest, descending)),
                      show_match(plain_find_sorted(v, whole, descending)));
    }
}

// A line given as its stored candidates and its length, blank past them, is
// searched by every mode as the whole line written out.
TEST(FindByModes, ALineWithBlanksPastItIsSearchedWhole) {
    // Here find_by_modes is compared with itself on the line written out, which also covers the
    // linear modes that plain_binary_by_modes does not handle.
    std::mt19937 gen(20270104);
    for (int round = 0; round < 4000; ++round) {
        Values stored(gen() % 9);
        for (Value& v : stored) v = random_value(gen);
        const std::size_t total = stored.size() + gen() % 40;
        Values whole = stored;
        // A blank lookup value can match in this tail: with stored {1} and a total of 3, an exact
        // linear search gives 1 forwards and 2 backwards.
        whole.resize(total, Value());
        const Value v = random_value(gen);
        SCOPED_TRACE("round " + std::to_string(round));
        for (int match_mode : {-1, 0, 1, 2})
            for (int search_mode : {1, -1, 2, -2})
                ASSERT_EQ(show_match(find_by_modes(v, stored, match_mode, search_mode, total)),
                          show_match(find_by_modes(v, whole, match_mode, search_mode)));
    }
}

// On ascending numbers with other kinds scattered between them, the sorted
// search finds the last number not above the value, whatever the foreign
// kinds are.
TEST(FindSorted, SortedNumbersAmongOtherKinds) {
    std::mt19937 gen(7);
    for (int round = 0; round < 2000; ++round) {
        Values c;
        double next = 0;
        const std::size_t n = 1 + gen() % 20;
        for (std::size_t i = 0; i < n; ++i) {
            if (gen() % 3 == 0) {
                c.push_back(gen() % 2 ? txt("t") : Value());
            } else {
                // Grows by 1 to 3 at a time, so the numbers rise strictly and no two are equal.
                next += 1 + gen() % 3;
                c.push_back(num(next));
            }
        }
        // Values from 0 to 39 can fall below the first number, between two or beyond the last, so
        // not found is tested as well.
        const double v = static_cast<double>(gen() % 40);
        Pos expected;
        // A full scan that overwrites its answer, leaving the last number not above v or nothing
        // if there is none.
        for (std::size_t i = 0; i < c.size(); ++i)
            if (c[i].is_number() && c[i].as_number() <= v) expected = i;
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_EQ(show_match(find_sorted(num(v), c, false)), show_match(expected));
    }
}

}  // namespace
}  // namespace calvix::functions
