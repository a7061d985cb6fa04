// functions/tests/stats_catalogue_test.cpp — the statistical section: its
// names in order, arity, argument kinds and category by group, the telling
// signatures and help texts, and which entries share an implementation.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "functions/catalogue.h"
#include "functions/limits.h"
#include "functions/stats/catalogue.h"
#include "functions/tests/fn_call.h"

namespace calvix::functions {
namespace {

// Checks the statistical rows of the function catalogue against hand-written tables kept here as
// space-separated name lists. Three tests fetch the section afresh from statistical_section(): one
// compares its names with the full ordered list, the others look rows up by name through a map of
// pointers into that section. Between them they cover arity, argument kinds, category, help texts
// and which pairs of names run the same implementation. The last test instead calls a few
// functions by name and compares the shown results. A new or renamed function therefore has to be
// entered in both the ordered list and one of the groups.
constexpr std::uint32_t kAny = kUnlimitedArgs;
using C = FunctionCategory;

// Splits on runs of white space, so the trailing blanks that join the string pieces in the tables
// produce no empty words, and an empty text gives an empty list.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Adjacent literals are joined with nothing between them, so each piece but the last must end in a
// blank. Without it "STDEVPA " and "VAR" would merge into the single name "STDEVPAVAR" and the
// order test would fail.
const std::string kOrder =
    "AVERAGE AVERAGEA MEDIAN MODE MODE.SNGL MODE.MULT STDEV STDEV.S STDEV.P STDEVP STDEVA STDEVPA "
    "VAR VAR.S VAR.P "
    "VARP VARA VARPA MIN MINA MAX MAXA LARGE SMALL RANK RANK.EQ RANK.AVG PERCENTILE PERCENTILE.INC "
    "PERCENTILE.EXC "
    "QUARTILE QUARTILE.INC QUARTILE.EXC PERCENTRANK PERCENTRANK.INC PERCENTRANK.EXC COUNT COUNTA "
    "COUNTBLANK CORREL "
    "PEARSON RSQ SLOPE INTERCEPT STEYX FORECAST FORECAST.LINEAR TREND GROWTH LINEST LOGEST "
    "COVARIANCE.P "
    "COVARIANCE.S COVAR DEVSQ AVEDEV GEOMEAN HARMEAN TRIMMEAN KURT SKEW SKEW.P STANDARDIZE "
    "FREQUENCY PROB NORM.DIST "
    "NORMDIST NORM.INV NORMINV NORM.S.DIST NORMSDIST NORM.S.INV NORMSINV T.DIST T.DIST.2T "
    "T.DIST.RT TDIST T.INV "
    "T.INV.2T TINV T.TEST TTEST CHISQ.DIST CHISQ.DIST.RT CHIDIST CHISQ.INV CHISQ.INV.RT CHIINV "
    "CHISQ.TEST CHITEST "
    "F.DIST F.DIST.RT FDIST F.INV F.INV.RT FINV F.TEST FTEST BINOM.DIST BINOMDIST BINOM.DIST.RANGE "
    "BINOM.INV "
    "CRITBINOM POISSON.DIST POISSON EXPON.DIST EXPONDIST GAMMA GAMMA.DIST GAMMADIST GAMMA.INV "
    "GAMMAINV GAMMALN "
    "GAMMALN.PRECISE BETA.DIST BETADIST BETA.INV BETAINV LOGNORM.DIST LOGNORMDIST LOGNORM.INV "
    "LOGINV WEIBULL.DIST "
    "WEIBULL HYPGEOM.DIST HYPGEOMDIST NEGBINOM.DIST NEGBINOMDIST CONFIDENCE CONFIDENCE.NORM "
    "CONFIDENCE.T Z.TEST "
    "ZTEST FISHER FISHERINV PHI GAUSS";

// One expectation shared by several names. Both argument bounds are inclusive, and kinds holds one
// digit per entry of the row's arg_kinds: 1 for ArgKind::Scalar, 0 for any other kind. The digits
// mirror the stored list, not the argument count: TREND accepts up to four arguments but its kinds
// are just "0".
struct Group {
    std::string names;
    std::uint32_t min_args, max_args;
    std::string kinds;
    FunctionCategory category;
};

// clang-format off
const Group kGroups[] = {
    {"AVERAGE AVERAGEA MEDIAN MODE.SNGL MODE.MULT STDEV.S STDEV.P STDEVA STDEVPA VAR.S VAR.P VARA VARPA MINA MAX MAXA COUNT COUNTA DEVSQ AVEDEV GEOMEAN HARMEAN KURT SKEW SKEW.P", 1, kAny, "0", C::Statistical},
    {"MIN", 0, kAny, "0", C::Statistical},
    {"MODE STDEV STDEVP VAR VARP", 1, kAny, "0", C::Compatibility},
    {"LARGE SMALL PERCENTILE.INC PERCENTILE.EXC QUARTILE.INC QUARTILE.EXC TRIMMEAN", 2, 2, "01", C::Statistical},
    {"PERCENTILE QUARTILE", 2, 2, "01", C::Compatibility},
    {"RANK.EQ RANK.AVG", 2, 3, "101", C::Statistical},
    {"RANK", 2, 3, "101", C::Compatibility},
    {"PERCENTRANK.INC PERCENTRANK.EXC Z.TEST", 2, 3, "011", C::Statistical},
    {"PERCENTRANK ZTEST", 2, 3, "011", C::Compatibility},
    {"COUNTBLANK", 1, 1, "0", C::Statistical},
    {"CORREL PEARSON RSQ SLOPE INTERCEPT STEYX COVARIANCE.P COVARIANCE.S FREQUENCY CHISQ.TEST F.TEST", 2, 2, "0", C::Statistical},
    {"COVAR CHITEST FTEST", 2, 2, "0", C::Compatibility},
    {"FORECAST.LINEAR", 3, 3, "100", C::Statistical},
    {"FORECAST", 3, 3, "100", C::Compatibility},
    {"TREND GROWTH LINEST LOGEST", 1, 4, "0", C::Statistical},
    {"PROB", 3, 4, "0011", C::Statistical},
    {"T.TEST", 4, 4, "0011", C::Statistical},
    {"TTEST", 4, 4, "0011", C::Compatibility},
    {"NORM.S.INV GAMMA GAMMALN GAMMALN.PRECISE FISHER FISHERINV PHI GAUSS", 1, 1, "1", C::Statistical},
    {"NORMSDIST NORMSINV", 1, 1, "1", C::Compatibility},
    {"NORM.S.DIST T.DIST.2T T.DIST.RT T.INV T.INV.2T CHISQ.DIST.RT CHISQ.INV CHISQ.INV.RT", 2, 2, "1", C::Statistical},
    {"TINV CHIDIST CHIINV", 2, 2, "1", C::Compatibility},
    {"STANDARDIZE NORM.INV T.DIST CHISQ.DIST F.DIST.RT F.INV F.INV.RT BINOM.INV POISSON.DIST EXPON.DIST GAMMA.INV LOGNORM.INV CONFIDENCE.NORM CONFIDENCE.T", 3, 3, "1", C::Statistical},
    {"NORMINV TDIST FDIST FINV CRITBINOM POISSON EXPONDIST GAMMAINV LOGNORMDIST LOGINV NEGBINOMDIST CONFIDENCE", 3, 3, "1", C::Compatibility},
    {"BINOM.DIST.RANGE", 3, 4, "1", C::Statistical},
    {"NORM.DIST F.DIST BINOM.DIST GAMMA.DIST LOGNORM.DIST WEIBULL.DIST NEGBINOM.DIST", 4, 4, "1", C::Statistical},
    {"NORMDIST BINOMDIST GAMMADIST WEIBULL HYPGEOMDIST", 4, 4, "1", C::Compatibility},
    {"BETA.INV", 3, 5, "1", C::Statistical},
    {"BETADIST BETAINV", 3, 5, "1", C::Compatibility},
    {"BETA.DIST", 4, 6, "1", C::Statistical},
    {"HYPGEOM.DIST", 5, 5, "1", C::Statistical},
};

// The full signature and description expected of one row, compared character for character.
struct Text { const char* name; const char* signature; const char* description; };
// Rows are found by name, so their order here is free. The ranges in the two quartile texts use an
// en dash, and a plain hyphen in its place would not compare equal.
const Text kTellingRows[] = {
    {"AVERAGE", "AVERAGE(number1, [number2], ...)", "Arithmetic mean of the numbers."},
    {"AVERAGEA", "AVERAGEA(value1, [value2], ...)", "Mean counting text as 0 and logical values as 1 or 0."},
    {"MODE.MULT", "MODE.MULT(number1, [number2], ...)", "Vertical array of all the most frequent numbers."},
    {"MIN", "MIN(number1, [number2], ...)", "Smallest number (0 when there are none)."},
    {"RANK.AVG", "RANK.AVG(number, ref, [order])", "Rank of a number within a list; ties get the average rank."},
    {"PERCENTILE.EXC", "PERCENTILE.EXC(array, k)", "k-th percentile, k strictly between 0 and 1."},
    {"QUARTILE", "QUARTILE(array, quart)", "Quartile (0–4) of a data set."},
    {"QUARTILE.EXC", "QUARTILE.EXC(array, quart)", "Quartile (1–3) of a data set, exclusive method."},
    {"COUNTBLANK", "COUNTBLANK(range)", "Counts empty cells and empty text in a range."},
    {"TREND", "TREND(known_ys, [known_xs], [new_xs], [const])", "Values along a least-squares linear fit."},
    {"LINEST", "LINEST(known_ys, [known_xs], [const], [stats])", "Least-squares line coefficients and optional regression statistics."},
    {"TRIMMEAN", "TRIMMEAN(array, percent)", "Mean after trimming a fraction of points from both ends."},
    {"FREQUENCY", "FREQUENCY(data_array, bins_array)", "Counts how many values fall into each bin, as a vertical array."},
    {"PROB", "PROB(x_range, prob_range, lower_limit, [upper_limit])", "Probability that values fall between two limits."},
    {"T.DIST", "T.DIST(x, deg_freedom, cumulative)", "Student's t density or left-tailed probability."},
    {"BINOM.DIST.RANGE", "BINOM.DIST.RANGE(trials, probability_s, number_s, [number_s2])", "Probability of a number of successes falling in a range."},
    {"BETA.DIST", "BETA.DIST(x, alpha, beta, cumulative, [A], [B])", "Beta distribution density or probability."},
    {"BETADIST", "BETADIST(x, alpha, beta, [A], [B])", "Cumulative beta probability."},
    {"HYPGEOM.DIST", "HYPGEOM.DIST(sample_s, number_sample, population_s, number_pop, cumulative)", "Hypergeometric probability."},
    {"Z.TEST", "Z.TEST(array, x, [sigma])", "One-tailed probability of a z-test."},
    {"GAUSS", "GAUSS(z)", "Probability that a standard normal value falls between the mean and z."},
    {"STDEV.S", "STDEV.S(number1, [number2], ...)", "Sample standard deviation."},
    {"LOGINV", "LOGINV(probability, mean, standard_dev)", "Inverse of the cumulative lognormal distribution."},
    {"FISHER", "FISHER(x)", "Fisher transformation."},
};

// Each word is a pair of names joined by a colon with no blanks around it, since the text is split
// on white space first. A shared implementation does not imply equal arity: NORM.S.DIST takes two
// arguments and NORMSDIST one.
const char* const kShared =
    "MODE:MODE.SNGL STDEV:STDEV.S STDEV.P:STDEVP VAR:VAR.S VAR.P:VARP RANK:RANK.EQ PERCENTILE:PERCENTILE.INC "
    "QUARTILE:QUARTILE.INC PERCENTRANK:PERCENTRANK.INC CORREL:PEARSON FORECAST:FORECAST.LINEAR COVARIANCE.P:COVAR "
    "NORM.DIST:NORMDIST NORM.INV:NORMINV NORM.S.DIST:NORMSDIST NORM.S.INV:NORMSINV T.INV.2T:TINV T.TEST:TTEST "
    "CHISQ.DIST.RT:CHIDIST CHISQ.INV.RT:CHIINV CHISQ.TEST:CHITEST F.DIST.RT:FDIST F.INV.RT:FINV F.TEST:FTEST "
    "BINOM.DIST:BINOMDIST BINOM.INV:CRITBINOM POISSON.DIST:POISSON EXPON.DIST:EXPONDIST GAMMA.DIST:GAMMADIST "
    "GAMMA.INV:GAMMAINV GAMMALN:GAMMALN.PRECISE BETA.INV:BETAINV LOGNORM.DIST:LOGNORMDIST LOGNORM.INV:LOGINV "
    "WEIBULL.DIST:WEIBULL HYPGEOM.DIST:HYPGEOMDIST NEGBINOM.DIST:NEGBINOMDIST CONFIDENCE:CONFIDENCE.NORM Z.TEST:ZTEST";
// clang-format on

std::map<std::string, const FunctionEntry*> by_name(const std::vector<FunctionEntry>& rows) {
    std::map<std::string, const FunctionEntry*> out;
    // The loop variable has to be a reference, otherwise the stored address would be that of a
    // copy. If a name occurs twice the later row replaces the earlier one.
    for (const FunctionEntry& r : rows) out[std::string(r.name)] = &r;
    return out;
}

TEST(StatsCatalogue, NamesInOrder) {
    const std::vector<FunctionEntry> rows = statistical_section();
    std::vector<std::string> names;
    for (const FunctionEntry& r : rows) names.push_back(std::string(r.name));
    // Comparing whole vectors catches a missing, extra, repeated or misplaced name alike.
    EXPECT_EQ(names, words(kOrder));
    EXPECT_TRUE(catalogue_problems(rows).empty());
}

TEST(StatsCatalogue, ArityKindsAndCategoryByGroup) {
    const std::vector<FunctionEntry> rows = statistical_section();
    const auto index = by_name(rows);
    // Counts the names visited in the groups, to be matched with the section's size at the end.
    std::size_t covered = 0;
    for (const Group& g : kGroups) {
        for (const std::string& name : words(g.names)) {
            SCOPED_TRACE(name);
            ++covered;
            // A name the section lacks makes at() throw, which fails the test before any null
            // pointer could be followed.
            const FunctionEntry* r = index.at(name);
            EXPECT_EQ(r->min_args, g.min_args);
            EXPECT_EQ(r->max_args, g.max_args);
            EXPECT_EQ(r->category, g.category);
            EXPECT_FALSE(r->is_volatile);
            std::string kinds;
            // The conditional is evaluated before the append. For RANK.EQ the kinds scalar,
            // non-scalar, scalar build "101".
            for (ArgKind k : r->arg_kinds) kinds += k == ArgKind::Scalar ? '1' : '0';
            EXPECT_EQ(kinds, g.kinds);
        }
    }
    // The loop above only sees names listed in a group, so a row left out of all of them would go
    // unchecked. Here it leaves the count one short; a name listed twice makes it one too high.
    EXPECT_EQ(covered, rows.size());
}

TEST(StatsCatalogue, TellingTextsAndSharedImplementations) {
    const std::vector<FunctionEntry> rows = statistical_section();
    const auto index = by_name(rows);
    for (const Text& t : kTellingRows) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(index.at(t.name)->signature, t.signature);
        EXPECT_EQ(index.at(t.name)->description, t.description);
    }
    for (const FunctionEntry& r : rows) {
        // The opening parenthesis makes the match exact: without it a T.DIST row carrying the
        // signature of T.DIST.2T would still pass.
        EXPECT_TRUE(r.signature.starts_with(std::string(r.name) + "(")) << r.name;
        EXPECT_TRUE(r.description.ends_with(".")) << r.name;
    }
    for (const std::string& pair : words(kShared)) {
        // For "MODE:MODE.SNGL" the colon is at 4, giving "MODE" and, from position 5, "MODE.SNGL".
        // A word without a colon would be compared with itself, because npos + 1 wraps to 0.
        const std::size_t colon = pair.find(':');
        SCOPED_TRACE(pair);
        EXPECT_EQ(index.at(pair.substr(0, colon))->implementation,
                  index.at(pair.substr(colon + 1))->implementation);
    }
    // These look like further old and new pairs but must stay apart. The fourth argument is
    // cumulative in BETA.DIST and the optional [A] in BETADIST.
    EXPECT_NE(index.at("BETA.DIST")->implementation, index.at("BETADIST")->implementation);
    // Both names have the same arity and kinds, so the group table could not reveal a mix-up
    // between them.
    EXPECT_NE(index.at("TDIST")->implementation, index.at("T.DIST")->implementation);
}

TEST(StatsCatalogue, ReachableThroughTheCatalogue) {
    using testing::call_named;
    using testing::show;
    // MIN is the one name in the groups with a minimum of zero arguments, so an empty call yields
    // a number, while MAX requires one and gives an error.
    EXPECT_EQ(show(call_named("MIN", {})), "0");
    EXPECT_EQ(show(call_named("MAX", {})), "#VALUE!");
    // Also shows that a lower-case name with the _xlfn. prefix is resolved. The mean of 1 and 3 is
    // 2, the squared deviations sum to 2, and dividing by n - 1 = 1 gives the square root of 2;
    // the population form would give 1.
    EXPECT_EQ(show(call_named("_xlfn.stdev.s", {FunctionArg{Value::number(1), false},
                                                FunctionArg{Value::number(3), false}})),
              "1.4142135623731");
}

}  // namespace
}  // namespace calvix::functions
