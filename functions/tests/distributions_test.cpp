// functions/tests/distributions_test.cpp — densities, probabilities and
// inverses of the distributions, their domain errors, count truncation,
// legacy names and the order of argument and domain errors.
#include "functions/stats/distributions.h"

#include <gtest/gtest.h>

#include "functions/tests/stats_values.h"

namespace calvix::functions {
namespace {

using namespace testing;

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
    const Value hi = call_named("T.INV", {n(0.75), n(7)});
    ASSERT_TRUE(lo.is_number() && hi.is_number());
    EXPECT_EQ(lo.as_number(), -hi.as_number());
}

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

TEST(Distributions, CountsTruncateAndLegacyNamesShareTheirBodies) {
    const auto same = [](const char* a, std::vector<FunctionArg> aa, const char* b,
                         std::vector<FunctionArg> bb) {
        EXPECT_EQ(show(call_named(a, aa)), show(call_named(b, bb))) << a << " vs " << b;
    };
    same("BINOM.DIST", {n(2.9), n(10.7), n(0.5), flag(false)}, "BINOM.DIST",
         {n(2), n(10), n(0.5), flag(false)});
    same("BINOM.DIST", {n(-0.5), n(10), n(0.5), flag(false)}, "BINOM.DIST",
         {n(0), n(10), n(0.5), flag(false)});
    same("NORMSDIST", {n(1.5)}, "NORM.S.DIST", {n(1.5), flag(true)});
    same("LOGNORMDIST", {n(4), n(3.5), n(1.2)}, "LOGNORM.DIST", {n(4), n(3.5), n(1.2), flag(true)});
    same("HYPGEOMDIST", {n(1), n(4), n(8), n(20)}, "HYPGEOM.DIST",
         {n(1), n(4), n(8), n(20), flag(false)});
    same("NEGBINOMDIST", {n(10), n(5), n(0.25)}, "NEGBINOM.DIST",
         {n(10), n(5), n(0.25), flag(false)});
    same("TDIST", {n(1), n(5), n(2)}, "T.DIST.2T", {n(1), n(5)});
    same("BINOM.DIST.RANGE", {n(60), n(0.75), n(48)}, "BINOM.DIST",
         {n(48), n(60), n(0.75), flag(false)});
    EXPECT_EQ(show(call_named("BINOM.DIST", {n(2), n(10), n(0.5), flag(false)})), "0.0439453125");

    // BINOM.DIST.RANGE over a range is a plain sum of the masses.
    double sum = 0.0;
    for (int k = 45; k <= 50; ++k)
        sum += call_named("BINOM.DIST", {n(k), n(60), n(0.75), flag(false)}).as_number();
    const Value range = call_named("BINOM.DIST.RANGE", {n(60), n(0.75), n(45), n(50)});
    ASSERT_TRUE(range.is_number());
    EXPECT_EQ(range.as_number(), sum);
    expect_calls({
        {"BINOM.DIST.RANGE", {n(60), n(0.75), n(50), n(45)}, "#NUM!"},
        {"BINOM.DIST.RANGE",
         {n(60), n(0.75), n(45), omitted()},
         show(call_named("BINOM.DIST", {n(45), n(60), n(0.75), flag(false)}))},
    });
}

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
