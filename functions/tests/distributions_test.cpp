// functions/tests/distributions_test.cpp — densities, probabilities and
// inverses of the distributions, their domain errors, count truncation,
// legacy names and the order of argument and domain errors.
#include "functions/stats/distributions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "functions/tests/stats_values.h"

namespace calvix::functions {
namespace {

using namespace testing;

// Checks the distribution functions at four levels of strictness: closeness to reference values,
// displayed text for edges and errors, equal text between two names, and exact equality with
// recorded doubles. The calls go through the function name, so argument reading is tested along
// with the mathematics. For the recorded results, rows of plain doubles are turned into arguments
// one call at a time and matched by position with a list of results. The order in which rows are
// generated is therefore part of the expected data. A row may carry its own tolerance as a last
// number.
TEST(Distributions, ValuesAgainstHighPrecisionReferences) {
    expect_near_calls({
        {"NORM.DIST", {n(42), n(40), n(1.5), flag(true)}, 0.908788780274132130},
        {"NORMDIST", {n(42), n(40), n(1.5), flag(false)}, 0.109340049783995747},
        {"NORM.S.DIST", {n(0.75), flag(false)}, 0.301137432154804405},
        {"LOGNORM.DIST", {n(4), n(3.5), n(1.2), flag(true)}, 0.0390835557068004733},
        {"LOGNORM.DIST", {n(4), n(3.5), n(1.2), flag(false)}, 0.0176175966818192237},
        {"GAUSS", {n(2)}, 0.477249868051820793},
        {"PHI", {n(0.75)}, 0.301137432154804405},
        {"T.DIST", {n(60), n(1), flag(true)}, 0.994695326367376729},
        {"T.DIST", {n(-1.5), n(7), flag(true)}, 0.0886492434949850166},
        {"T.DIST", {n(0.8), n(7), flag(false)}, 0.271312505116542895},
        {"T.DIST.RT", {n(-1), n(5)}, 0.818391266175438687},
        {"CHISQ.DIST", {n(0.5), n(1), flag(true)}, 0.520499877813046538},
        {"CHISQ.DIST", {n(2), n(3), flag(false)}, 0.207553748710297352},
        {"CHISQ.DIST.RT", {n(3), n(10)}, 0.981424063777859326},
        {"F.DIST", {n(15.2069), n(6), n(4), flag(true)}, 0.990000043002762688},
        {"GAMMA.DIST", {n(10.00001131), n(9), n(2), flag(true)}, 0.0680940038697873311},
        {"GAMMADIST", {n(10.00001131), n(9), n(2), flag(false)}, 0.0326391304182940015},
        {"BINOM.DIST", {n(3), n(10), n(0.5), flag(true)}, 0.171875},
        {"POISSON.DIST", {n(2), n(5), flag(true)}, 0.124652019483081141},
        {"POISSON", {n(2), n(5), flag(false)}, 0.0842243374885683387},
        {"POISSON.DIST", {n(2000), n(1900), flag(true)}, 0.988975663729506548, 1e-11},
        {"HYPGEOM.DIST", {n(1), n(4), n(8), n(20), flag(false)}, 0.363261093911248710},
        {"NEGBINOM.DIST", {n(10), n(5), n(0.25), flag(false)}, 0.0550486603751778603},
        {"NEGBINOM.DIST", {n(10), n(5), n(0.25), flag(true)}, 0.313514058478176594},
        {"BETA.DIST", {n(2), n(8), n(10), flag(true), n(1), n(3)}, 0.6854705810546875},
        {"BETADIST", {n(2), n(8), n(10), n(1), n(3)}, 0.6854705810546875},
        {"EXPON.DIST", {n(0.2), n(10), flag(true)}, 0.864664716763387308},
        {"EXPONDIST", {n(0.2), n(10), flag(false)}, 1.35335283236612692},
        {"WEIBULL.DIST", {n(105), n(20), n(100), flag(true)}, 0.929581, 1e-6},
        {"WEIBULL", {n(105), n(20), n(100), flag(false)}, 0.035589, 1e-4},
        {"GAMMA", {n(-0.5)}, -3.54490770181103205},
        {"GAMMALN", {n(4.5)}, 2.45373657084244222},
    });
}

// Several probabilities are results of the previous test, so the inverse must lead back to the
// original x: NORM.INV of 0.9087... with mean 40 and deviation 1.5 returns 42. Right-tail names
// take the complement, which is why FINV at 0.05 and F.INV at 0.95 expect the same number.
TEST(Distributions, InversesRoundTrip) {
    expect_near_calls({
        {"NORM.INV", {n(0.908788780274132130), n(40), n(1.5)}, 42.0},
        {"NORM.S.INV", {n(0.975)}, 1.959963984540054},
        {"LOGINV", {n(0.0390835557068004733), n(3.5), n(1.2)}, 4.0},
        {"T.INV", {n(0.0886492434949850166), n(7)}, -1.5, 1e-11},
        {"T.INV.2T", {n(0.05), n(10)}, 2.228138851986274, 1e-12},
        {"TINV", {n(0.05), n(10)}, 2.228138851986274, 1e-12},
        {"CHISQ.INV", {n(0.520499877813046538), n(1)}, 0.5, 1e-12},
        {"CHIINV", {n(0.05), n(4)}, 9.487729036781154, 1e-12},
        {"F.INV", {n(0.95), n(5), n(10)}, 3.325834530413011, 1e-11},
        {"FINV", {n(0.05), n(5), n(10)}, 3.325834530413011, 1e-11},
        {"GAMMA.INV", {n(0.0680940038697873311), n(9), n(2)}, 10.00001131, 1e-11},
        {"BETA.INV", {n(0.6854705810546875), n(8), n(10), n(1), n(3)}, 2.0, 1e-12},
    });
    // T.INV is odd around 0.5.
    const Value lo = call_named("T.INV", {n(0.25), n(7)});
    // The probabilities 0.25 and 0.75 lie equally far from the centre, so the two quantiles must
    // be exact negatives of each other.
    const Value hi = call_named("T.INV", {n(0.75), n(7)});
    ASSERT_TRUE(lo.is_number() && hi.is_number());
    // Equality is exact on purpose: solving each tail on its own could leave the two results apart
    // in the last bit, and a tolerance would hide that.
    EXPECT_EQ(lo.as_number(), -hi.as_number());
}

// At the lower end of the support a density may be infinite, finite or zero depending on the
// shape. CHISQ.DIST at 0 gives #NUM! for 1 degree of freedom, 0.5 for 2 and 0 for 3, and the F,
// gamma and beta rows follow the same split. Inverses at probability 0 or 1 return an end of the
// support if it is finite, as BETA.INV does with 1 and 5, and #NUM! if it is not. GAMMA of 172 is
// 171!, which is too large for a double.
TEST(Distributions, EdgesAndDomainErrors) {
    expect_calls({
        {"NORM.DIST", {n(1), n(0), n(0), flag(true)}, "#NUM!"},
        {"NORM.INV", {n(0), n(0), n(1)}, "#NUM!"},
        {"NORM.S.INV", {n(1)}, "#NUM!"},
        {"LOGNORM.DIST", {n(0), n(0), n(1), flag(true)}, "#NUM!"},
        {"T.DIST.2T", {n(-1), n(5)}, "#NUM!"},
        {"TDIST", {n(-1), n(5), n(1)}, "#NUM!"},
        {"TDIST", {n(1), n(5), n(3)}, "#NUM!"},
        {"CHISQ.DIST", {n(0), n(2), flag(false)}, "0.5"},
        {"CHISQ.DIST", {n(0), n(1), flag(false)}, "#NUM!"},
        {"CHISQ.DIST", {n(0), n(3), flag(false)}, "0"},
        {"CHISQ.DIST", {n(1), n(2e10), flag(true)}, "#NUM!"},
        {"F.DIST", {n(0), n(2), n(5), flag(false)}, "1"},
        {"F.DIST", {n(0), n(1), n(5), flag(false)}, "#NUM!"},
        {"F.DIST", {n(0), n(3), n(5), flag(true)}, "0"},
        {"F.DIST.RT", {n(0), n(3), n(4)}, "1"},
        {"FDIST", {n(1), n(0.5), n(4)}, "#NUM!"},
        {"GAMMA.DIST", {n(0), n(1), n(2), flag(false)}, "0.5"},
        {"GAMMA.DIST", {n(0), n(0.5), n(2), flag(false)}, "#NUM!"},
        {"CHISQ.INV.RT", {n(1), n(4)}, "0"},
        {"T.INV.2T", {n(1), n(10)}, "0"},
        {"CHISQ.INV", {n(0), n(4)}, "0"},
        {"F.INV", {n(0), n(2), n(3)}, "0"},
        {"GAMMA.INV", {n(0), n(2), n(3)}, "0"},
        {"BETA.INV", {n(0), n(2), n(3), n(1), n(5)}, "1"},
        {"BETA.INV", {n(1), n(2), n(3), n(1), n(5)}, "5"},
        {"T.INV", {n(0.5), n(7)}, "0"},
        {"T.INV", {n(1), n(7)}, "#NUM!"},
        {"BINOM.INV", {n(10), n(0.5), n(0)}, "0"},
        {"BINOM.INV", {n(1), n(0.5), n(0.9)}, "1"},
        {"CRITBINOM", {n(10), n(0.5), n(0.5)}, "5"},
        {"BINOM.INV", {n(10), n(1.5), n(0.5)}, "#NUM!"},
        {"POISSON.DIST", {n(3), n(0), flag(true)}, "1"},
        {"POISSON.DIST", {n(0), n(0), flag(false)}, "1"},
        {"POISSON.DIST", {n(2), n(0), flag(false)}, "0"},
        {"POISSON.DIST", {n(-1), n(2), flag(false)}, "#NUM!"},
        {"HYPGEOM.DIST", {n(0), n(15), n(8), n(20), flag(false)}, "#NUM!"},
        {"HYPGEOM.DIST", {n(5), n(4), n(8), n(20), flag(false)}, "#NUM!"},
        {"BETA.DIST", {n(1), n(8), n(10), flag(true), n(3), n(3)}, "#NUM!"},
        {"BETA.DIST", {n(0), n(1), n(3), flag(false)}, "3"},
        {"BETA.DIST", {n(1), n(2), n(0.5), flag(false)}, "#NUM!"},
        {"GAMMA", {n(0)}, "#NUM!"},
        {"GAMMA", {n(-2)}, "#NUM!"},
        {"GAMMA", {n(172)}, "#NUM!"},
        {"GAMMALN", {n(0)}, "#NUM!"},
        {"GAMMALN.PRECISE", {n(1)}, "0"},
        {"EXPON.DIST", {n(0), n(1), flag(true)}, "0"},
        {"EXPON.DIST", {n(-1), n(1), flag(true)}, "#NUM!"},
        {"WEIBULL.DIST", {n(1), n(0), n(1), flag(true)}, "#NUM!"},
        {"NORM.S.DIST",
         {written(row_of({-1, 0, 1})), flag(true)},
         "{0.158655253931457,0.5,0.841344746068543}"},
    });
}

// The older names lack some arguments of the newer ones, so each pair also fixes which value the
// missing argument stands for.
TEST(Distributions, CountsTruncateAndLegacyNamesShareTheirBodies) {
    // Compares displayed text, not bits, so two errors also count as equal. The message names both
    // functions because a row may compare one function with itself.
    const auto same = [](const char* a, std::vector<FunctionArg> aa, const char* b,
                         std::vector<FunctionArg> bb) {
        EXPECT_EQ(show(call_named(a, aa)), show(call_named(b, bb))) << a << " vs " << b;
    };
    // Successes and trials are truncated before use: 2.9 of 10.7 is computed as 2 of 10.
    same("BINOM.DIST", {n(2.9), n(10.7), n(0.5), flag(false)}, "BINOM.DIST",
         {n(2), n(10), n(0.5), flag(false)});
    // Truncation goes toward zero and happens before the range check, so -0.5 becomes 0 and is
    // accepted. Rounding down would give -1.
    same("BINOM.DIST", {n(-0.5), n(10), n(0.5), flag(false)}, "BINOM.DIST",
         {n(0), n(10), n(0.5), flag(false)});
    // NORMSDIST has no flag and is the cumulative form.
    same("NORMSDIST", {n(1.5)}, "NORM.S.DIST", {n(1.5), flag(true)});
    same("LOGNORMDIST", {n(4), n(3.5), n(1.2)}, "LOGNORM.DIST", {n(4), n(3.5), n(1.2), flag(true)});
    // HYPGEOMDIST and NEGBINOMDIST have no flag either, but stand for the mass, so their partners
    // pass false.
    same("HYPGEOMDIST", {n(1), n(4), n(8), n(20)}, "HYPGEOM.DIST",
         {n(1), n(4), n(8), n(20), flag(false)});
    same("NEGBINOMDIST", {n(10), n(5), n(0.25)}, "NEGBINOM.DIST",
         {n(10), n(5), n(0.25), flag(false)});
    // The third argument of TDIST is the number of tails, and 2 selects the two-tailed form.
    same("TDIST", {n(1), n(5), n(2)}, "T.DIST.2T", {n(1), n(5)});
    // The argument order differs: the range form takes trials, probability and then successes,
    // while BINOM.DIST takes successes first. Without an upper bound the range is a single mass.
    same("BINOM.DIST.RANGE", {n(60), n(0.75), n(48)}, "BINOM.DIST",
         {n(48), n(60), n(0.75), flag(false)});
    // Fixes the actual value, since the comparisons above would also pass if both sides were wrong
    // in the same way: 45 / 1024 = 0.0439453125.
    EXPECT_EQ(show(call_named("BINOM.DIST", {n(2), n(10), n(0.5), flag(false)})), "0.0439453125");

    // BINOM.DIST.RANGE over a range is a plain sum of the masses.
    double sum = 0.0;
    // The masses are added from the lowest count upward. Floating-point addition depends on order,
    // so another order here could change the last bits of the sum.
    for (int k = 45; k <= 50; ++k)
        sum += call_named("BINOM.DIST", {n(k), n(60), n(0.75), flag(false)}).as_number();
    const Value range = call_named("BINOM.DIST.RANGE", {n(60), n(0.75), n(45), n(50)});
    ASSERT_TRUE(range.is_number());
    // Exact equality holds only while the range form adds the same masses in the same ascending
    // order. A sum taken as a difference of two cumulative values would be likely to fail here.
    EXPECT_EQ(range.as_number(), sum);
    // Reversed bounds are an error rather than an empty sum of 0, and an omitted upper bound
    // behaves as if it had not been given.
    expect_calls({
        {"BINOM.DIST.RANGE", {n(60), n(0.75), n(50), n(45)}, "#NUM!"},
        {"BINOM.DIST.RANGE",
         {n(60), n(0.75), n(45), omitted()},
         show(call_named("BINOM.DIST", {n(45), n(60), n(0.75), flag(false)}))},
    });
}

// Each row breaks more than one rule or pairs a bad argument with a good one, so the error that
// comes out shows which check ran first. In CHISQ.DIST a negative x loses to an unreadable flag,
// but 0 degrees of freedom wins over it. TDIST likewise rejects 0 degrees of freedom before it
// reads the text given for the tails.
TEST(Distributions, OrderOfArgumentFlagAndDomainErrors) {
    expect_calls({
        // Degrees of freedom are checked before the flag is read.
        {"T.DIST", {n(1), n(0.5), flag(true)}, "#NUM!"},
        {"T.DIST", {n(1), n(0.5), written(txt("maybe"))}, "#NUM!"},
        {"T.DIST", {n(1), n(5), written(txt("maybe"))}, "#VALUE!"},
        {"CHISQ.DIST", {n(-1), n(0), written(txt("maybe"))}, "#NUM!"},
        {"CHISQ.DIST", {n(-1), n(2), written(txt("maybe"))}, "#VALUE!"},
        // Elsewhere the flag comes before the domain.
        {"NORM.DIST", {n(1), n(0), n(-1), written(txt("maybe"))}, "#VALUE!"},
        {"GAMMA.DIST", {n(-1), n(1), n(1), written(err(ErrorKind::NA))}, "#N/A"},
        // Reader errors come first, in argument order.
        {"NORM.DIST",
         {written(txt("x")), written(err(ErrorKind::Ref)), n(1), flag(true)},
         "#VALUE!"},
        {"BETA.DIST", {n(0.5), n(1), n(1), flag(true), written(txt("x"))}, "#VALUE!"},
        {"TDIST", {n(1), n(0), written(txt("x"))}, "#NUM!"},
    });
}

}  // namespace
}  // namespace calvix::functions

namespace calvix::functions {
namespace {

using namespace testing;

// The results of a grid of calls, recorded as exact doubles: the inverters,
// the binomial sums and log-gamma must keep giving these bits.
struct Recorded {
    // Used both to look up the function and to label failures.
    const char* name;
    std::vector<std::vector<double>> calls;  // the arguments of each call
    // Hexadecimal literals state a double exactly, so no decimal rounding comes between the
    // recorded result and the comparison. There must be one entry for each call.
    std::vector<double> bits;                // the recorded results, in order
};

// Runs the calls in order and compares each result with the entry at the same index. With
// last_flag set, the last number of each call is passed as a logical, which lets a table of
// doubles describe functions that end in a cumulative flag.
void expect_recorded(const Recorded& r, bool last_flag) {
    // The loop indexes both lists by the same i, so a shorter list of results would be read past
    // its end. A failed ASSERT returns from this helper only; the calling test goes on with its
    // next table.
    ASSERT_EQ(r.calls.size(), r.bits.size()) << r.name;
    for (std::size_t i = 0; i < r.calls.size(); ++i) {
        std::vector<FunctionArg> args;
        std::string trace = r.name;
        for (std::size_t k = 0; k < r.calls[i].size(); ++k) {
            const double x = r.calls[i][k];
            // Only the last position can be a flag, and only if the caller asked for it; otherwise
            // a final 1.0 stays a plain number.
            const bool is_flag = last_flag && k + 1 == r.calls[i].size();
            args.push_back(is_flag ? flag(x != 0) : n(x));
            trace += " " + show(num(x));
        }
        const Value v = call_named(r.name, args);
        // An error result has no number to compare, so the helper stops here and shows the call
        // together with the error.
        ASSERT_TRUE(v.is_number()) << trace << " gives " << show(v);
        // No tolerance is allowed, so a change in the last bit fails. EXPECT lets the remaining
        // calls run, and the hexadecimal output has the same notation as the tables, which makes
        // the differing digits easy to find.
        EXPECT_EQ(v.as_number(), r.bits[i]) << trace << " gives " << std::hexfloat << v.as_number();
    }
}

// Builds every pair of a first and a second value, with the second varying fastest: {1, 2} and {5,
// 6} give (1,5), (1,6), (2,5), (2,6). The result tables rely on this order. An empty input list
// gives no calls.
std::vector<std::vector<double>> grid(std::vector<double> firsts, std::vector<double> seconds) {
    std::vector<std::vector<double>> out;
    for (double a : firsts) {
        for (double b : seconds) out.push_back({a, b});
    }
    return out;
}

TEST(Distributions, RecordedInverseBits) {
    // Seven probabilities by six degrees of freedom make 42 results, six in a row for each
    // probability. Index 4 * 6 + 1 = 25 is probability 0.5 with 2 degrees of freedom, recorded as
    // 0x1.62e42fefa39eep+0, about 1.386 or 2 ln 2.
    expect_recorded({"CHISQ.INV",
                     grid({1e-12, 0.001, 0.05, 0.3, 0.5, 0.9, 0.999999}, {1, 2, 7, 30, 1000, 1e6}),
                     {0x1.e6234e8103e4cp-80, 0x1.19799812df3bp-39,  0x1.8a0a5b10b3868p-10,
                      0x1.16f26c7ca92f2p+1,  0x1.667988855e8f8p+9,  0x1.e370812c983d4p+19,
                      0x1.a5a85bb017da6p-20, 0x1.064670d979b6ep-9,  0x1.326dc5eaa0083p-1,
                      0x1.72d07eb616398p+3,  0x1.b1bd52943125ap+9,  0x1.e6266e6b938ecp+19,
                      0x1.01b25cb410888p-8,  0x1.a431d5bcc193ap-4,  0x1.156bb8c9b63ccp+1,
                      0x1.27e1f07b58162p+4,  0x1.cfcc1416647f8p+9,  0x1.e7255ed3287d4p+19,
                      0x1.301203f7937b2p-3,  0x1.6d3c324e13f4ep-1,  0x1.2af713fccbb1cp+2,
                      0x1.981fc76ef2e22p+4,  0x1.e8096b7036a98p+9,  0x1.e7eb3ce24bb6cp+19,
                      0x1.d1dada8c3b2bp-2,   0x1.62e42fefa39eep+0,  0x1.9621c547d6c26p+2,
                      0x1.d560629567c96p+4,  0x1.f3aaad41f442p+9,   0x1.e847eaaaac5ccp+19,
                      0x1.5a4f3f769f91ep+1,  0x1.26bb1bbb55516p+2,  0x1.808b9063bf176p+3,
                      0x1.420c562c86224p+5,  0x1.086e546675e7cp+10, 0x1.e92a9a171073ap+19,
                      0x1.7ed99bac4p+4,      0x1.ba18a999p+4,       0x1.442cb5daa3p+5,
                      0x1.482d33dbc5p+6,     0x1.32c9c144cbc2p+10,  0x1.eb92184ef06ccp+19}},
                    false);
    // The right tail has its own table because its bits can differ from the left tail's: with 7
    // degrees of freedom, 0.95 here ends in 3cd, while CHISQ.INV at 0.05 ends in 3cc. At 0.5 the
    // two tables agree.
    expect_recorded(
        {"CHISQ.INV.RT",
         grid({1e-12, 0.05, 0.5, 0.95}, {1, 7, 1000}),
         {0x1.96c0c6227732ap+5, 0x1.1b5a8cefcb42cp+6, 0x1.50e7aef65ef9ep+10, 0x1.ebb4ec31e7f04p+1,
          0x1.c22603ba44f3cp+3, 0x1.0cab7c16d588ep+10, 0x1.d1dada8c3b2bp-2, 0x1.9621c547d6c26p+2,
          0x1.f3aaad41f442p+9, 0x1.01b25cb41089p-8, 0x1.156bb8c9b63cdp+1, 0x1.cfcc1416647f8p+9}},
        false);
    // The calls start empty and are filled below, because shape and scale vary together as pairs
    // and do not form a grid.
    Recorded gamma{"GAMMA.INV",
                   {},
                   {0x1.496fe6cb551fep-14, 0x1.3d31e064c652cp+0, 0x1.f495110f0378bp+2,
                    0x1.d1dada8c3b2bp-3, 0x1.9621c547d6c26p+2, 0x1.3eef18828a968p+3,
                    0x1.a8a2255a6e92p+1, 0x1.279adb6a3558bp+4, 0x1.8f1cb8ed732fp+3}};
    // Probability is the outer loop, so the nine results come in threes. The middle one, 0.5 with
    // shape 3.5 and scale 2, is the chi-square case with 7 degrees of freedom and has the same
    // bits as in the CHISQ.INV table.
    for (double p : {0.01, 0.5, 0.99}) {
        for (auto [a, b] : {std::pair{0.5, 1.0}, {3.5, 2.0}, {100.0, 0.1}})
            gamma.calls.push_back({p, a, b});
    }
    // The last argument is the scale, so it must stay a number.
    expect_recorded(gamma, false);
}

TEST(Distributions, RecordedBinomialBits) {
    // The 90 results follow the nesting of the loops below: trials, successes, probability, then
    // cumulative before mass. Index 18 + 6 + 2 = 26 is the cumulative value for 3 of 10 at 0.4,
    // about 0.382. Rounding is recorded as well: one trial at 0.999 gives 1 - 0.999, whose bits
    // are not those of the literal 0.001.
    Recorded binom{"BINOM.DIST",
                   {},
                   {0x1.ff7ced916872bp-1,
                    0x1.ff7ced916872bp-1,
                    0x1.3333333333333p-1,
                    0x1.3333333333333p-1,
                    0x1.0624dd2f1aa01p-10,
                    0x1.0624dd2f1aa01p-10,
                    0x1.ff7ced916872bp-1,
                    0x1.ff7ced916872bp-1,
                    0x1.3333333333333p-1,
                    0x1.3333333333333p-1,
                    0x1.0624dd2f1aa01p-10,
                    0x1.0624dd2f1aa01p-10,
                    0x1.ff7ced916872bp-1,
                    0x1.ff7ced916872bp-1,
                    0x1.3333333333333p-1,
                    0x1.3333333333333p-1,
                    0x1.0624dd2f1aa01p-10,
                    0x1.0624dd2f1aa01p-10,
                    0x1.fae7299c256e3p-1,
                    0x1.fae7299c256e3p-1,
                    0x1.8c4568d7ea3e2p-8,
                    0x1.8c4568d7ea3e2p-8,
                    0x1.4484bfeebc2fep-100,
                    0x1.4484bfeebc2fep-100,
                    0x1.fffffffe346adp-1,
                    0x1.ffcc925c5b676p-24,
                    0x1.877490e7119e6p-2,
                    0x1.b84d1f28cb61cp-3,
                    0x1.1a995003e006p-63,
                    0x1.1a7e28f9eb3dfp-63,
                    0x1p+0,
                    0x1.8bbea2cef21a1p-87,
                    0x1.fff2419013147p-1,
                    0x1.9c511dc3a41ecp-10,
                    0x1.463598f6a475ep-7,
                    0x1.44be1e3e9ec62p-7,
                    0x1.d89ddce2a53d2p-1,
                    0x1.d89ddce2a53d2p-1,
                    0x1.07b323b23275dp-59,
                    0x1.07b323b23275dp-59,
                    0x1.aac0bf9b9ea4p-798,
                    0x1.aac0bf9b9ea4p-798,
                    0x1.fffffffffffd7p-1,
                    0x1.d62a1f333bc4p-173,
                    0x1.55fe7a2677194p-5,
                    0x1.1a26e6a73e7acp-6,
                    0x1.0358063f9866bp-491,
                    0x1.033c0ae637188p-491,
                    0x1.fffffffffffd7p-1,
                    0x1.043576d4cb071p-781,
                    0x1.ffffffffffe11p-1,
                    0x1.1c92155d88a02p-99,
                    0x1.3b1118ead602dp-4,
                    0x1.2ec705f2d4e55p-4,
                    0x1.788526411ed72p-2,
                    0x1.788526411ed72p-2,
                    0x1.062db54c2da54p-737,
                    0x1.062db54c2da54p-737,
                    0x0p+0,
                    0x0p+0,
                    0x1.ffffffffffb45p-1,
                    0x0p+0,
                    0x1.151279ff15844p-35,
                    0x1.929ba0cd9ae8ep-37,
                    0x0p+0,
                    0x0p+0,
                    0x1.ffffffffffb45p-1,
                    0x0p+0,
                    0x1.ffffffffffe63p-1,
                    0x0p+0,
                    0x1.43bd6cdf705d4p-1,
                    0x1.78e5a293b362p-2,
                    0x1.7a9003462f5aep-15,
                    0x1.7a90034629a1p-15,
                    0x0p+0,
                    0x0p+0,
                    0x0p+0,
                    0x0p+0,
                    0x1p+0,
                    0x0p+0,
                    0x1.b819dd6894686p-318,
                    0x1.3b00579657918p-319,
                    0x0p+0,
                    0x0p+0,
                    0x1p+0,
                    0x0p+0,
                    0x1p+0,
                    0x0p+0,
                    0x1.fffa15bff2e74p-1,
                    0x1.d9b96744b4681p-12}};
    // With 10001 trials some masses are too small for a double and are recorded as 0. At 0
    // successes and probability 0.001 the cumulative and mass entries differ in their last digits,
    // so neither can stand in for the other.
    for (double trials : {1.0, 10.0, 80.0, 1000.0, 10001.0}) {
        // The middle count is rounded down, so 10001 trials give 3000. With one trial all three
        // counts are 0, which is why the first six results appear three times.
        for (double k : {0.0, std::floor(0.3 * trials), trials - 1}) {
            for (double p : {0.001, 0.4, 0.999}) {
                // The values 1 and 0 become TRUE and FALSE in expect_recorded. Swapping them would
                // exchange neighbouring results.
                for (double cumulative : {1.0, 0.0})
                    binom.calls.push_back({k, trials, p, cumulative});
            }
        }
    }
    // Here the last number is the cumulative flag, unlike in the other tables.
    expect_recorded(binom, true);
    // The results are whole counts: 22, 32 and 648.
    expect_recorded({"BINOM.INV",
                     {{80, 0.4, 0.01}, {80, 0.4, 0.5}, {2000, 0.3, 0.99}},
                     {0x1.6p+4, 0x1p+5, 0x1.44p+9}},
                    false);
    // The second range starts at 0 successes, where 0.75 to the power 10000 is far below the
    // smallest double, and the sum must still come to about 0.99.
    expect_recorded({"BINOM.DIST.RANGE",
                     {{80, 0.4, 20, 40}, {10000, 0.25, 0, 2600}},
                     {0x1.f143150f4d523p-1, 0x1.fab0d128d3011p-1}},
                    false);
    // The first entry is ln 2, since gamma of 3 is 2. The log form keeps working where GAMMA
    // itself overflows: at 1000 it gives about 5905.
    expect_recorded(
        {"GAMMALN",
         {{3}, {14}, {15}, {16}, {31}, {81}, {171}, {1000}, {10001}, {1e6}, {3.5}},
         {0x1.62e42fefa39efp-1, 0x1.68d5a9c3b32cep+4, 0x1.930f3df162a43p+4, 0x1.be636a63fd346p+4,
          0x1.2aa208b59d0e5p+6, 0x1.11ac51df89329p+8, 0x1.61495a1a8a1d5p+9, 0x1.711386da7cab6p+12,
          0x1.40bced86b6a5ap+16, 0x1.871921236750dp+23, 0x1.3373018970a3cp+0}},
        false);
}

}  // namespace
}  // namespace calvix::functions
