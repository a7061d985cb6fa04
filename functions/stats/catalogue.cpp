// functions/stats/catalogue.cpp — the rows of the statistical section.
#include "functions/stats/catalogue.h"

#include "functions/limits.h"
#include "functions/stats/descriptive.h"
#include "functions/stats/distributions.h"
#include "functions/stats/hypothesis_tests.h"
#include "functions/stats/paired.h"
#include "functions/stats/ranks.h"
#include "functions/stats/regression.h"

namespace calvix::functions {

namespace {

using namespace stats;
using C = FunctionCategory;
// Short names keep each row of the table on one line. S marks a position that takes a single
// value, such as k in LARGE or x in FORECAST. A list with one entry covers every position, so {S}
// is enough for all four arguments of NORM.DIST. Where positions differ, the list names each one
// in signature order, optional ones included: RANK has {S, W, S} for number, ref and order. When
// an argument is added to such a row, its kind has to be added too.
constexpr ArgKind S = ArgKind::Scalar;
// W marks a position that is handed over whole, as a range or array, which the functions over data
// sets need. {W} alone covers any number of arguments, as in MEDIAN, and also the pairs of arrays
// in CORREL or SLOPE. Mixed rows put it only where the data goes: PROB takes two whole ranges and
// then two single limits, {W, W, S, S}. Swapping S and W in a row still compiles, since both are
// the same type, but changes what the implementation is given.
constexpr ArgKind W = ArgKind::Whole;
// The maximum for functions whose argument list is open, the rows with a signature ending in an
// ellipsis. The other rows give an exact maximum, which has to agree with the signature: arguments
// in square brackets count towards max_args but not min_args. BETA.DIST has four required and two
// bracketed arguments, so its row says 4 and 6.
constexpr std::uint32_t kAny = kUnlimitedArgs;

}  // namespace

// GCC 12 warns of every field a designated initializer leaves out, which is
// what the rows' form is for.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
std::vector<FunctionEntry> statistical_section() {
    // Category of the current function names. The rows below use designated initializers, which
    // C++ accepts only in the order the fields are declared in FunctionEntry, so a flag added to a
    // row must go in its proper place. A field left out keeps its default, so the rule flags
    // appear only on rows that set them. Those flags tell the evaluator how it may call the
    // function or shorten the work, so they have to match what the implementation really does.
    // Each call builds the whole list anew and returns it by value.
    const C St = C::Statistical;
    // Category of the older names kept beside the current ones. Except for TDIST and BETADIST,
    // each shares its implementation with a current name, so changing fn_stdev_s changes both
    // STDEV and STDEV.S. Some shared functions must cope with two argument counts: NORMSDIST
    // passes one argument and NORM.S.DIST two, and LOGNORMDIST, HYPGEOMDIST and NEGBINOMDIST
    // likewise have no cumulative argument. BETADIST cannot share, because its fourth argument is
    // the lower bound where BETA.DIST has cumulative. Flags are not shared between rows:
    // reads_rest is written on both PERCENTILE and PERCENTILE.INC, and a change to one needs the
    // same change to the other.
    const C Co = C::Compatibility;
    // clang-format off
    return {
        {.name = "AVERAGE", .arg_kinds = {W}, .signature = "AVERAGE(number1, [number2], ...)", .description = "Arithmetic mean of the numbers.", .min_args = 1, .max_args = kAny, .implementation = fn_average, .category = St, .stored_cell_walk = StoredCellWalk::Average, .worker_safe = true},
        {.name = "AVERAGEA", .arg_kinds = {W}, .signature = "AVERAGEA(value1, [value2], ...)", .description = "Mean counting text as 0 and logical values as 1 or 0.", .min_args = 1, .max_args = kAny, .implementation = fn_averagea, .category = St},
        {.name = "MEDIAN", .arg_kinds = {W}, .signature = "MEDIAN(number1, [number2], ...)", .description = "Middle value of the numbers.", .min_args = 1, .max_args = kAny, .implementation = fn_median, .category = St, .reads_rest = true},
        {.name = "MODE", .arg_kinds = {W}, .signature = "MODE(number1, [number2], ...)", .description = "Most frequently occurring number.", .min_args = 1, .max_args = kAny, .implementation = fn_mode_sngl, .category = Co, .reads_rest = true},
        {.name = "MODE.SNGL", .arg_kinds = {W}, .signature = "MODE.SNGL(number1, [number2], ...)", .description = "Most frequently occurring number.", .min_args = 1, .max_args = kAny, .implementation = fn_mode_sngl, .category = St, .reads_rest = true},
        {.name = "MODE.MULT", .arg_kinds = {W}, .signature = "MODE.MULT(number1, [number2], ...)", .description = "Vertical array of all the most frequent numbers.", .min_args = 1, .max_args = kAny, .implementation = fn_mode_mult, .category = St, .reads_rest = true},
        {.name = "STDEV", .arg_kinds = {W}, .signature = "STDEV(number1, [number2], ...)", .description = "Sample standard deviation.", .min_args = 1, .max_args = kAny, .implementation = fn_stdev_s, .category = Co},
        {.name = "STDEV.S", .arg_kinds = {W}, .signature = "STDEV.S(number1, [number2], ...)", .description = "Sample standard deviation.", .min_args = 1, .max_args = kAny, .implementation = fn_stdev_s, .category = St},
        {.name = "STDEV.P", .arg_kinds = {W}, .signature = "STDEV.P(number1, [number2], ...)", .description = "Population standard deviation.", .min_args = 1, .max_args = kAny, .implementation = fn_stdev_p, .category = St},
        {.name = "STDEVP", .arg_kinds = {W}, .signature = "STDEVP(number1, [number2], ...)", .description = "Population standard deviation.", .min_args = 1, .max_args = kAny, .implementation = fn_stdev_p, .category = Co},
        {.name = "STDEVA", .arg_kinds = {W}, .signature = "STDEVA(value1, [value2], ...)", .description = "Sample standard deviation counting text as 0 and logical values as 1 or 0.", .min_args = 1, .max_args = kAny, .implementation = fn_stdeva, .category = St},
        {.name = "STDEVPA", .arg_kinds = {W}, .signature = "STDEVPA(value1, [value2], ...)", .description = "Population standard deviation counting text as 0 and logical values as 1 or 0.", .min_args = 1, .max_args = kAny, .implementation = fn_stdevpa, .category = St},
        {.name = "VAR", .arg_kinds = {W}, .signature = "VAR(number1, [number2], ...)", .description = "Sample variance.", .min_args = 1, .max_args = kAny, .implementation = fn_var_s, .category = Co},
        {.name = "VAR.S", .arg_kinds = {W}, .signature = "VAR.S(number1, [number2], ...)", .description = "Sample variance.", .min_args = 1, .max_args = kAny, .implementation = fn_var_s, .category = St},
        {.name = "VAR.P", .arg_kinds = {W}, .signature = "VAR.P(number1, [number2], ...)", .description = "Population variance.", .min_args = 1, .max_args = kAny, .implementation = fn_var_p, .category = St},
        {.name = "VARP", .arg_kinds = {W}, .signature = "VARP(number1, [number2], ...)", .description = "Population variance.", .min_args = 1, .max_args = kAny, .implementation = fn_var_p, .category = Co},
        {.name = "VARA", .arg_kinds = {W}, .signature = "VARA(value1, [value2], ...)", .description = "Sample variance counting text as 0 and logical values as 1 or 0.", .min_args = 1, .max_args = kAny, .implementation = fn_vara, .category = St},
        {.name = "VARPA", .arg_kinds = {W}, .signature = "VARPA(value1, [value2], ...)", .description = "Population variance counting text as 0 and logical values as 1 or 0.", .min_args = 1, .max_args = kAny, .implementation = fn_varpa, .category = St},
        {.name = "MIN", .arg_kinds = {W}, .signature = "MIN(number1, [number2], ...)", .description = "Smallest number (0 when there are none).", .min_args = 0, .max_args = kAny, .implementation = fn_min, .category = St, .worker_safe = true, .reads_rest = true, .summarises_one_range = true},
        {.name = "MINA", .arg_kinds = {W}, .signature = "MINA(value1, [value2], ...)", .description = "Smallest value counting text as 0 and logical values as 1 or 0.", .min_args = 1, .max_args = kAny, .implementation = fn_mina, .category = St, .reads_rest = true},
        {.name = "MAX", .arg_kinds = {W}, .signature = "MAX(number1, [number2], ...)", .description = "Largest number (0 when there are none).", .min_args = 1, .max_args = kAny, .implementation = fn_max, .category = St, .worker_safe = true, .reads_rest = true, .summarises_one_range = true},
        {.name = "MAXA", .arg_kinds = {W}, .signature = "MAXA(value1, [value2], ...)", .description = "Largest value counting text as 0 and logical values as 1 or 0.", .min_args = 1, .max_args = kAny, .implementation = fn_maxa, .category = St, .reads_rest = true},
        {.name = "LARGE", .arg_kinds = {W, S}, .signature = "LARGE(array, k)", .description = "k-th largest value of a data set.", .min_args = 2, .max_args = 2, .implementation = fn_large, .category = St, .reads_rest = true},
        {.name = "SMALL", .arg_kinds = {W, S}, .signature = "SMALL(array, k)", .description = "k-th smallest value of a data set.", .min_args = 2, .max_args = 2, .implementation = fn_small, .category = St, .reads_rest = true},
        {.name = "RANK", .arg_kinds = {S, W, S}, .signature = "RANK(number, ref, [order])", .description = "Rank of a number within a list.", .min_args = 2, .max_args = 3, .implementation = fn_rank_eq, .category = Co, .reads_rest = true},
        {.name = "RANK.EQ", .arg_kinds = {S, W, S}, .signature = "RANK.EQ(number, ref, [order])", .description = "Rank of a number within a list; ties get the top rank.", .min_args = 2, .max_args = 3, .implementation = fn_rank_eq, .category = St, .reads_rest = true},
        {.name = "RANK.AVG", .arg_kinds = {S, W, S}, .signature = "RANK.AVG(number, ref, [order])", .description = "Rank of a number within a list; ties get the average rank.", .min_args = 2, .max_args = 3, .implementation = fn_rank_avg, .category = St, .reads_rest = true},
        {.name = "PERCENTILE", .arg_kinds = {W, S}, .signature = "PERCENTILE(array, k)", .description = "k-th percentile, k from 0 to 1 inclusive.", .min_args = 2, .max_args = 2, .implementation = fn_percentile_inc, .category = Co, .reads_rest = true},
        {.name = "PERCENTILE.INC", .arg_kinds = {W, S}, .signature = "PERCENTILE.INC(array, k)", .description = "k-th percentile, k from 0 to 1 inclusive.", .min_args = 2, .max_args = 2, .implementation = fn_percentile_inc, .category = St, .reads_rest = true},
        {.name = "PERCENTILE.EXC", .arg_kinds = {W, S}, .signature = "PERCENTILE.EXC(array, k)", .description = "k-th percentile, k strictly between 0 and 1.", .min_args = 2, .max_args = 2, .implementation = fn_percentile_exc, .category = St, .reads_rest = true},
        {.name = "QUARTILE", .arg_kinds = {W, S}, .signature = "QUARTILE(array, quart)", .description = "Quartile (0–4) of a data set.", .min_args = 2, .max_args = 2, .implementation = fn_quartile_inc, .category = Co, .reads_rest = true},
        {.name = "QUARTILE.INC", .arg_kinds = {W, S}, .signature = "QUARTILE.INC(array, quart)", .description = "Quartile (0–4) of a data set.", .min_args = 2, .max_args = 2, .implementation = fn_quartile_inc, .category = St, .reads_rest = true},
        {.name = "QUARTILE.EXC", .arg_kinds = {W, S}, .signature = "QUARTILE.EXC(array, quart)", .description = "Quartile (1–3) of a data set, exclusive method.", .min_args = 2, .max_args = 2, .implementation = fn_quartile_exc, .category = St, .reads_rest = true},
        {.name = "PERCENTRANK", .arg_kinds = {W, S, S}, .signature = "PERCENTRANK(array, x, [significance])", .description = "Rank of a value in a data set as a fraction from 0 to 1 inclusive.", .min_args = 2, .max_args = 3, .implementation = fn_percentrank_inc, .category = Co},
        {.name = "PERCENTRANK.INC", .arg_kinds = {W, S, S}, .signature = "PERCENTRANK.INC(array, x, [significance])", .description = "Rank of a value in a data set as a fraction from 0 to 1 inclusive.", .min_args = 2, .max_args = 3, .implementation = fn_percentrank_inc, .category = St},
        {.name = "PERCENTRANK.EXC", .arg_kinds = {W, S, S}, .signature = "PERCENTRANK.EXC(array, x, [significance])", .description = "Rank of a value in a data set as a fraction strictly between 0 and 1.", .min_args = 2, .max_args = 3, .implementation = fn_percentrank_exc, .category = St},
        {.name = "COUNT", .arg_kinds = {W}, .signature = "COUNT(value1, [value2], ...)", .description = "Counts the numbers among the values.", .min_args = 1, .max_args = kAny, .implementation = fn_count, .category = St, .stored_cell_walk = StoredCellWalk::Count, .worker_safe = true, .reads_rest = true, .reads_column_rests = true},
        {.name = "COUNTA", .arg_kinds = {W}, .signature = "COUNTA(value1, [value2], ...)", .description = "Counts the values that are not empty.", .min_args = 1, .max_args = kAny, .implementation = fn_counta, .category = St, .worker_safe = true, .reads_rest = true, .reads_column_rests = true, .summarises_one_range = true},
        {.name = "COUNTBLANK", .arg_kinds = {W}, .signature = "COUNTBLANK(range)", .description = "Counts empty cells and empty text in a range.", .min_args = 1, .max_args = 1, .implementation = fn_countblank, .category = St, .reads_rest = true, .reads_column_rests = true, .sees_whole_range = true, .summarises_one_range = true},
        {.name = "CORREL", .arg_kinds = {W}, .signature = "CORREL(array1, array2)", .description = "Correlation coefficient of two data sets.", .min_args = 2, .max_args = 2, .implementation = fn_correl, .category = St},
        {.name = "PEARSON", .arg_kinds = {W}, .signature = "PEARSON(array1, array2)", .description = "Pearson product-moment correlation coefficient.", .min_args = 2, .max_args = 2, .implementation = fn_correl, .category = St},
        {.name = "RSQ", .arg_kinds = {W}, .signature = "RSQ(known_ys, known_xs)", .description = "Square of the Pearson correlation coefficient.", .min_args = 2, .max_args = 2, .implementation = fn_rsq, .category = St},
        {.name = "SLOPE", .arg_kinds = {W}, .signature = "SLOPE(known_ys, known_xs)", .description = "Slope of the least-squares regression line.", .min_args = 2, .max_args = 2, .implementation = fn_slope, .category = St},
        {.name = "INTERCEPT", .arg_kinds = {W}, .signature = "INTERCEPT(known_ys, known_xs)", .description = "Intercept of the least-squares regression line.", .min_args = 2, .max_args = 2, .implementation = fn_intercept, .category = St},
        {.name = "STEYX", .arg_kinds = {W}, .signature = "STEYX(known_ys, known_xs)", .description = "Standard error of the predicted y for each x of the regression.", .min_args = 2, .max_args = 2, .implementation = fn_steyx, .category = St},
        {.name = "FORECAST", .arg_kinds = {S, W, W}, .signature = "FORECAST(x, known_ys, known_xs)", .description = "Value along a linear trend.", .min_args = 3, .max_args = 3, .implementation = fn_forecast_linear, .category = Co},
        {.name = "FORECAST.LINEAR", .arg_kinds = {S, W, W}, .signature = "FORECAST.LINEAR(x, known_ys, known_xs)", .description = "Value along a linear trend.", .min_args = 3, .max_args = 3, .implementation = fn_forecast_linear, .category = St},
        {.name = "TREND", .arg_kinds = {W}, .signature = "TREND(known_ys, [known_xs], [new_xs], [const])", .description = "Values along a least-squares linear fit.", .min_args = 1, .max_args = 4, .implementation = fn_trend, .category = St},
        {.name = "GROWTH", .arg_kinds = {W}, .signature = "GROWTH(known_ys, [known_xs], [new_xs], [const])", .description = "Values along a least-squares exponential fit.", .min_args = 1, .max_args = 4, .implementation = fn_growth, .category = St},
        {.name = "LINEST", .arg_kinds = {W}, .signature = "LINEST(known_ys, [known_xs], [const], [stats])", .description = "Least-squares line coefficients and optional regression statistics.", .min_args = 1, .max_args = 4, .implementation = fn_linest, .category = St},
        {.name = "LOGEST", .arg_kinds = {W}, .signature = "LOGEST(known_ys, [known_xs], [const], [stats])", .description = "Exponential curve coefficients and optional regression statistics.", .min_args = 1, .max_args = 4, .implementation = fn_logest, .category = St},
        {.name = "COVARIANCE.P", .arg_kinds = {W}, .signature = "COVARIANCE.P(array1, array2)", .description = "Population covariance.", .min_args = 2, .max_args = 2, .implementation = fn_covariance_p, .category = St},
        {.name = "COVARIANCE.S", .arg_kinds = {W}, .signature = "COVARIANCE.S(array1, array2)", .description = "Sample covariance.", .min_args = 2, .max_args = 2, .implementation = fn_covariance_s, .category = St},
        {.name = "COVAR", .arg_kinds = {W}, .signature = "COVAR(array1, array2)", .description = "Population covariance.", .min_args = 2, .max_args = 2, .implementation = fn_covariance_p, .category = Co},
        {.name = "DEVSQ", .arg_kinds = {W}, .signature = "DEVSQ(number1, [number2], ...)", .description = "Sum of squared deviations from the mean.", .min_args = 1, .max_args = kAny, .implementation = fn_devsq, .category = St},
        {.name = "AVEDEV", .arg_kinds = {W}, .signature = "AVEDEV(number1, [number2], ...)", .description = "Mean of the absolute deviations from the mean.", .min_args = 1, .max_args = kAny, .implementation = fn_avedev, .category = St},
        {.name = "GEOMEAN", .arg_kinds = {W}, .signature = "GEOMEAN(number1, [number2], ...)", .description = "Geometric mean.", .min_args = 1, .max_args = kAny, .implementation = fn_geomean, .category = St},
        {.name = "HARMEAN", .arg_kinds = {W}, .signature = "HARMEAN(number1, [number2], ...)", .description = "Harmonic mean.", .min_args = 1, .max_args = kAny, .implementation = fn_harmean, .category = St},
        {.name = "TRIMMEAN", .arg_kinds = {W, S}, .signature = "TRIMMEAN(array, percent)", .description = "Mean after trimming a fraction of points from both ends.", .min_args = 2, .max_args = 2, .implementation = fn_trimmean, .category = St},
        {.name = "KURT", .arg_kinds = {W}, .signature = "KURT(number1, [number2], ...)", .description = "Kurtosis of a data set.", .min_args = 1, .max_args = kAny, .implementation = fn_kurt, .category = St},
        {.name = "SKEW", .arg_kinds = {W}, .signature = "SKEW(number1, [number2], ...)", .description = "Skewness of a sample.", .min_args = 1, .max_args = kAny, .implementation = fn_skew, .category = St},
        {.name = "SKEW.P", .arg_kinds = {W}, .signature = "SKEW.P(number1, [number2], ...)", .description = "Skewness of a population.", .min_args = 1, .max_args = kAny, .implementation = fn_skew_p, .category = St},
        {.name = "STANDARDIZE", .arg_kinds = {S}, .signature = "STANDARDIZE(x, mean, standard_dev)", .description = "Normalised value of x for a distribution of the given mean and standard deviation.", .min_args = 3, .max_args = 3, .implementation = fn_standardize, .category = St},
        {.name = "FREQUENCY", .arg_kinds = {W}, .signature = "FREQUENCY(data_array, bins_array)", .description = "Counts how many values fall into each bin, as a vertical array.", .min_args = 2, .max_args = 2, .implementation = fn_frequency, .category = St, .reads_rest = true},
        {.name = "PROB", .arg_kinds = {W, W, S, S}, .signature = "PROB(x_range, prob_range, lower_limit, [upper_limit])", .description = "Probability that values fall between two limits.", .min_args = 3, .max_args = 4, .implementation = fn_prob, .category = St},
        {.name = "NORM.DIST", .arg_kinds = {S}, .signature = "NORM.DIST(x, mean, standard_dev, cumulative)", .description = "Normal density or cumulative probability.", .min_args = 4, .max_args = 4, .implementation = fn_norm_dist, .category = St},
        {.name = "NORMDIST", .arg_kinds = {S}, .signature = "NORMDIST(x, mean, standard_dev, cumulative)", .description = "Normal density or cumulative probability.", .min_args = 4, .max_args = 4, .implementation = fn_norm_dist, .category = Co},
        {.name = "NORM.INV", .arg_kinds = {S}, .signature = "NORM.INV(probability, mean, standard_dev)", .description = "Inverse of the cumulative normal distribution.", .min_args = 3, .max_args = 3, .implementation = fn_norm_inv, .category = St},
        {.name = "NORMINV", .arg_kinds = {S}, .signature = "NORMINV(probability, mean, standard_dev)", .description = "Inverse of the cumulative normal distribution.", .min_args = 3, .max_args = 3, .implementation = fn_norm_inv, .category = Co},
        {.name = "NORM.S.DIST", .arg_kinds = {S}, .signature = "NORM.S.DIST(z, cumulative)", .description = "Standard normal density or cumulative probability.", .min_args = 2, .max_args = 2, .implementation = fn_norm_s_dist, .category = St},
        {.name = "NORMSDIST", .arg_kinds = {S}, .signature = "NORMSDIST(z)", .description = "Cumulative standard normal probability.", .min_args = 1, .max_args = 1, .implementation = fn_norm_s_dist, .category = Co},
        {.name = "NORM.S.INV", .arg_kinds = {S}, .signature = "NORM.S.INV(probability)", .description = "Inverse of the cumulative standard normal distribution.", .min_args = 1, .max_args = 1, .implementation = fn_norm_s_inv, .category = St},
        {.name = "NORMSINV", .arg_kinds = {S}, .signature = "NORMSINV(probability)", .description = "Inverse of the cumulative standard normal distribution.", .min_args = 1, .max_args = 1, .implementation = fn_norm_s_inv, .category = Co},
        {.name = "T.DIST", .arg_kinds = {S}, .signature = "T.DIST(x, deg_freedom, cumulative)", .description = "Student's t density or left-tailed probability.", .min_args = 3, .max_args = 3, .implementation = fn_t_dist, .category = St},
        {.name = "T.DIST.2T", .arg_kinds = {S}, .signature = "T.DIST.2T(x, deg_freedom)", .description = "Two-tailed Student's t probability.", .min_args = 2, .max_args = 2, .implementation = fn_t_dist_2t, .category = St},
        {.name = "T.DIST.RT", .arg_kinds = {S}, .signature = "T.DIST.RT(x, deg_freedom)", .description = "Right-tailed Student's t probability.", .min_args = 2, .max_args = 2, .implementation = fn_t_dist_rt, .category = St},
        {.name = "TDIST", .arg_kinds = {S}, .signature = "TDIST(x, deg_freedom, tails)", .description = "One- or two-tailed Student's t probability.", .min_args = 3, .max_args = 3, .implementation = fn_tdist, .category = Co},
        {.name = "T.INV", .arg_kinds = {S}, .signature = "T.INV(probability, deg_freedom)", .description = "Left-tailed inverse of Student's t distribution.", .min_args = 2, .max_args = 2, .implementation = fn_t_inv, .category = St},
        {.name = "T.INV.2T", .arg_kinds = {S}, .signature = "T.INV.2T(probability, deg_freedom)", .description = "Two-tailed inverse of Student's t distribution.", .min_args = 2, .max_args = 2, .implementation = fn_t_inv_2t, .category = St},
        {.name = "TINV", .arg_kinds = {S}, .signature = "TINV(probability, deg_freedom)", .description = "Two-tailed inverse of Student's t distribution.", .min_args = 2, .max_args = 2, .implementation = fn_t_inv_2t, .category = Co},
        {.name = "T.TEST", .arg_kinds = {W, W, S, S}, .signature = "T.TEST(array1, array2, tails, type)", .description = "Probability associated with Student's t-test.", .min_args = 4, .max_args = 4, .implementation = fn_t_test, .category = St},
        {.name = "TTEST", .arg_kinds = {W, W, S, S}, .signature = "TTEST(array1, array2, tails, type)", .description = "Probability associated with Student's t-test.", .min_args = 4, .max_args = 4, .implementation = fn_t_test, .category = Co},
        {.name = "CHISQ.DIST", .arg_kinds = {S}, .signature = "CHISQ.DIST(x, deg_freedom, cumulative)", .description = "Chi-squared density or left-tailed probability.", .min_args = 3, .max_args = 3, .implementation = fn_chisq_dist, .category = St},
        {.name = "CHISQ.DIST.RT", .arg_kinds = {S}, .signature = "CHISQ.DIST.RT(x, deg_freedom)", .description = "Right-tailed chi-squared probability.", .min_args = 2, .max_args = 2, .implementation = fn_chisq_dist_rt, .category = St},
        {.name = "CHIDIST", .arg_kinds = {S}, .signature = "CHIDIST(x, deg_freedom)", .description = "Right-tailed chi-squared probability.", .min_args = 2, .max_args = 2, .implementation = fn_chisq_dist_rt, .category = Co},
        {.name = "CHISQ.INV", .arg_kinds = {S}, .signature = "CHISQ.INV(probability, deg_freedom)", .description = "Inverse of the left-tailed chi-squared probability.", .min_args = 2, .max_args = 2, .implementation = fn_chisq_inv, .category = St},
        {.name = "CHISQ.INV.RT", .arg_kinds = {S}, .signature = "CHISQ.INV.RT(probability, deg_freedom)", .description = "Inverse of the right-tailed chi-squared probability.", .min_args = 2, .max_args = 2, .implementation = fn_chisq_inv_rt, .category = St},
        {.name = "CHIINV", .arg_kinds = {S}, .signature = "CHIINV(probability, deg_freedom)", .description = "Inverse of the right-tailed chi-squared probability.", .min_args = 2, .max_args = 2, .implementation = fn_chisq_inv_rt, .category = Co},
        {.name = "CHISQ.TEST", .arg_kinds = {W}, .signature = "CHISQ.TEST(actual_range, expected_range)", .description = "Chi-squared test of independence.", .min_args = 2, .max_args = 2, .implementation = fn_chisq_test, .category = St},
        {.name = "CHITEST", .arg_kinds = {W}, .signature = "CHITEST(actual_range, expected_range)", .description = "Chi-squared test of independence.", .min_args = 2, .max_args = 2, .implementation = fn_chisq_test, .category = Co},
        {.name = "F.DIST", .arg_kinds = {S}, .signature = "F.DIST(x, deg_freedom1, deg_freedom2, cumulative)", .description = "F density or left-tailed probability.", .min_args = 4, .max_args = 4, .implementation = fn_f_dist, .category = St},
        {.name = "F.DIST.RT", .arg_kinds = {S}, .signature = "F.DIST.RT(x, deg_freedom1, deg_freedom2)", .description = "Right-tailed F probability.", .min_args = 3, .max_args = 3, .implementation = fn_f_dist_rt, .category = St},
        {.name = "FDIST", .arg_kinds = {S}, .signature = "FDIST(x, deg_freedom1, deg_freedom2)", .description = "Right-tailed F probability.", .min_args = 3, .max_args = 3, .implementation = fn_f_dist_rt, .category = Co},
        {.name = "F.INV", .arg_kinds = {S}, .signature = "F.INV(probability, deg_freedom1, deg_freedom2)", .description = "Inverse of the left-tailed F probability.", .min_args = 3, .max_args = 3, .implementation = fn_f_inv, .category = St},
        {.name = "F.INV.RT", .arg_kinds = {S}, .signature = "F.INV.RT(probability, deg_freedom1, deg_freedom2)", .description = "Inverse of the right-tailed F probability.", .min_args = 3, .max_args = 3, .implementation = fn_f_inv_rt, .category = St},
        {.name = "FINV", .arg_kinds = {S}, .signature = "FINV(probability, deg_freedom1, deg_freedom2)", .description = "Inverse of the right-tailed F probability.", .min_args = 3, .max_args = 3, .implementation = fn_f_inv_rt, .category = Co},
        {.name = "F.TEST", .arg_kinds = {W}, .signature = "F.TEST(array1, array2)", .description = "Two-tailed probability that the variances of two data sets differ.", .min_args = 2, .max_args = 2, .implementation = fn_f_test, .category = St},
        {.name = "FTEST", .arg_kinds = {W}, .signature = "FTEST(array1, array2)", .description = "Two-tailed probability that the variances of two data sets differ.", .min_args = 2, .max_args = 2, .implementation = fn_f_test, .category = Co},
        {.name = "BINOM.DIST", .arg_kinds = {S}, .signature = "BINOM.DIST(number_s, trials, probability_s, cumulative)", .description = "Binomial probability.", .min_args = 4, .max_args = 4, .implementation = fn_binom_dist, .category = St},
        {.name = "BINOMDIST", .arg_kinds = {S}, .signature = "BINOMDIST(number_s, trials, probability_s, cumulative)", .description = "Binomial probability.", .min_args = 4, .max_args = 4, .implementation = fn_binom_dist, .category = Co},
        {.name = "BINOM.DIST.RANGE", .arg_kinds = {S}, .signature = "BINOM.DIST.RANGE(trials, probability_s, number_s, [number_s2])", .description = "Probability of a number of successes falling in a range.", .min_args = 3, .max_args = 4, .implementation = fn_binom_dist_range, .category = St},
        {.name = "BINOM.INV", .arg_kinds = {S}, .signature = "BINOM.INV(trials, probability_s, alpha)", .description = "Smallest number of successes whose cumulative binomial probability reaches alpha.", .min_args = 3, .max_args = 3, .implementation = fn_binom_inv, .category = St},
        {.name = "CRITBINOM", .arg_kinds = {S}, .signature = "CRITBINOM(trials, probability_s, alpha)", .description = "Smallest number of successes whose cumulative binomial probability reaches alpha.", .min_args = 3, .max_args = 3, .implementation = fn_binom_inv, .category = Co},
        {.name = "POISSON.DIST", .arg_kinds = {S}, .signature = "POISSON.DIST(x, mean, cumulative)", .description = "Poisson probability.", .min_args = 3, .max_args = 3, .implementation = fn_poisson_dist, .category = St},
        {.name = "POISSON", .arg_kinds = {S}, .signature = "POISSON(x, mean, cumulative)", .description = "Poisson probability.", .min_args = 3, .max_args = 3, .implementation = fn_poisson_dist, .category = Co},
        {.name = "EXPON.DIST", .arg_kinds = {S}, .signature = "EXPON.DIST(x, lambda, cumulative)", .description = "Exponential density or cumulative probability.", .min_args = 3, .max_args = 3, .implementation = fn_expon_dist, .category = St},
        {.name = "EXPONDIST", .arg_kinds = {S}, .signature = "EXPONDIST(x, lambda, cumulative)", .description = "Exponential density or cumulative probability.", .min_args = 3, .max_args = 3, .implementation = fn_expon_dist, .category = Co},
        {.name = "GAMMA", .arg_kinds = {S}, .signature = "GAMMA(x)", .description = "Gamma function value.", .min_args = 1, .max_args = 1, .implementation = fn_gamma, .category = St},
        {.name = "GAMMA.DIST", .arg_kinds = {S}, .signature = "GAMMA.DIST(x, alpha, beta, cumulative)", .description = "Gamma density or cumulative probability.", .min_args = 4, .max_args = 4, .implementation = fn_gamma_dist, .category = St},
        {.name = "GAMMADIST", .arg_kinds = {S}, .signature = "GAMMADIST(x, alpha, beta, cumulative)", .description = "Gamma density or cumulative probability.", .min_args = 4, .max_args = 4, .implementation = fn_gamma_dist, .category = Co},
        {.name = "GAMMA.INV", .arg_kinds = {S}, .signature = "GAMMA.INV(probability, alpha, beta)", .description = "Inverse of the cumulative gamma distribution.", .min_args = 3, .max_args = 3, .implementation = fn_gamma_inv, .category = St},
        {.name = "GAMMAINV", .arg_kinds = {S}, .signature = "GAMMAINV(probability, alpha, beta)", .description = "Inverse of the cumulative gamma distribution.", .min_args = 3, .max_args = 3, .implementation = fn_gamma_inv, .category = Co},
        {.name = "GAMMALN", .arg_kinds = {S}, .signature = "GAMMALN(x)", .description = "Natural logarithm of the gamma function.", .min_args = 1, .max_args = 1, .implementation = fn_gammaln, .category = St},
        {.name = "GAMMALN.PRECISE", .arg_kinds = {S}, .signature = "GAMMALN.PRECISE(x)", .description = "Natural logarithm of the gamma function.", .min_args = 1, .max_args = 1, .implementation = fn_gammaln, .category = St},
        {.name = "BETA.DIST", .arg_kinds = {S}, .signature = "BETA.DIST(x, alpha, beta, cumulative, [A], [B])", .description = "Beta distribution density or probability.", .min_args = 4, .max_args = 6, .implementation = fn_beta_dist, .category = St},
        {.name = "BETADIST", .arg_kinds = {S}, .signature = "BETADIST(x, alpha, beta, [A], [B])", .description = "Cumulative beta probability.", .min_args = 3, .max_args = 5, .implementation = fn_betadist, .category = Co},
        {.name = "BETA.INV", .arg_kinds = {S}, .signature = "BETA.INV(probability, alpha, beta, [A], [B])", .description = "Inverse of the cumulative beta distribution.", .min_args = 3, .max_args = 5, .implementation = fn_beta_inv, .category = St},
        {.name = "BETAINV", .arg_kinds = {S}, .signature = "BETAINV(probability, alpha, beta, [A], [B])", .description = "Inverse of the cumulative beta distribution.", .min_args = 3, .max_args = 5, .implementation = fn_beta_inv, .category = Co},
        {.name = "LOGNORM.DIST", .arg_kinds = {S}, .signature = "LOGNORM.DIST(x, mean, standard_dev, cumulative)", .description = "Lognormal density or cumulative probability.", .min_args = 4, .max_args = 4, .implementation = fn_lognorm_dist, .category = St},
        {.name = "LOGNORMDIST", .arg_kinds = {S}, .signature = "LOGNORMDIST(x, mean, standard_dev)", .description = "Cumulative lognormal probability.", .min_args = 3, .max_args = 3, .implementation = fn_lognorm_dist, .category = Co},
        {.name = "LOGNORM.INV", .arg_kinds = {S}, .signature = "LOGNORM.INV(probability, mean, standard_dev)", .description = "Inverse of the cumulative lognormal distribution.", .min_args = 3, .max_args = 3, .implementation = fn_lognorm_inv, .category = St},
        {.name = "LOGINV", .arg_kinds = {S}, .signature = "LOGINV(probability, mean, standard_dev)", .description = "Inverse of the cumulative lognormal distribution.", .min_args = 3, .max_args = 3, .implementation = fn_lognorm_inv, .category = Co},
        {.name = "WEIBULL.DIST", .arg_kinds = {S}, .signature = "WEIBULL.DIST(x, alpha, beta, cumulative)", .description = "Weibull density or cumulative probability.", .min_args = 4, .max_args = 4, .implementation = fn_weibull_dist, .category = St},
        {.name = "WEIBULL", .arg_kinds = {S}, .signature = "WEIBULL(x, alpha, beta, cumulative)", .description = "Weibull density or cumulative probability.", .min_args = 4, .max_args = 4, .implementation = fn_weibull_dist, .category = Co},
        {.name = "HYPGEOM.DIST", .arg_kinds = {S}, .signature = "HYPGEOM.DIST(sample_s, number_sample, population_s, number_pop, cumulative)", .description = "Hypergeometric probability.", .min_args = 5, .max_args = 5, .implementation = fn_hypgeom_dist, .category = St},
        {.name = "HYPGEOMDIST", .arg_kinds = {S}, .signature = "HYPGEOMDIST(sample_s, number_sample, population_s, number_pop)", .description = "Hypergeometric probability.", .min_args = 4, .max_args = 4, .implementation = fn_hypgeom_dist, .category = Co},
        {.name = "NEGBINOM.DIST", .arg_kinds = {S}, .signature = "NEGBINOM.DIST(number_f, number_s, probability_s, cumulative)", .description = "Negative binomial probability.", .min_args = 4, .max_args = 4, .implementation = fn_negbinom_dist, .category = St},
        {.name = "NEGBINOMDIST", .arg_kinds = {S}, .signature = "NEGBINOMDIST(number_f, number_s, probability_s)", .description = "Negative binomial probability.", .min_args = 3, .max_args = 3, .implementation = fn_negbinom_dist, .category = Co},
        {.name = "CONFIDENCE", .arg_kinds = {S}, .signature = "CONFIDENCE(alpha, standard_dev, size)", .description = "Half-width of a confidence interval for a population mean, normal distribution.", .min_args = 3, .max_args = 3, .implementation = fn_confidence_norm, .category = Co},
        {.name = "CONFIDENCE.NORM", .arg_kinds = {S}, .signature = "CONFIDENCE.NORM(alpha, standard_dev, size)", .description = "Half-width of a confidence interval for a population mean, normal distribution.", .min_args = 3, .max_args = 3, .implementation = fn_confidence_norm, .category = St},
        {.name = "CONFIDENCE.T", .arg_kinds = {S}, .signature = "CONFIDENCE.T(alpha, standard_dev, size)", .description = "Half-width of a confidence interval for a population mean, Student's t distribution.", .min_args = 3, .max_args = 3, .implementation = fn_confidence_t, .category = St},
        {.name = "Z.TEST", .arg_kinds = {W, S, S}, .signature = "Z.TEST(array, x, [sigma])", .description = "One-tailed probability of a z-test.", .min_args = 2, .max_args = 3, .implementation = fn_z_test, .category = St},
        {.name = "ZTEST", .arg_kinds = {W, S, S}, .signature = "ZTEST(array, x, [sigma])", .description = "One-tailed probability of a z-test.", .min_args = 2, .max_args = 3, .implementation = fn_z_test, .category = Co},
        {.name = "FISHER", .arg_kinds = {S}, .signature = "FISHER(x)", .description = "Fisher transformation.", .min_args = 1, .max_args = 1, .implementation = fn_fisher, .category = St},
        {.name = "FISHERINV", .arg_kinds = {S}, .signature = "FISHERINV(y)", .description = "Inverse of the Fisher transformation.", .min_args = 1, .max_args = 1, .implementation = fn_fisherinv, .category = St},
        {.name = "PHI", .arg_kinds = {S}, .signature = "PHI(x)", .description = "Density of the standard normal distribution.", .min_args = 1, .max_args = 1, .implementation = fn_phi, .category = St},
        {.name = "GAUSS", .arg_kinds = {S}, .signature = "GAUSS(z)", .description = "Probability that a standard normal value falls between the mean and z.", .min_args = 1, .max_args = 1, .implementation = fn_gauss, .category = St},
    };
    // clang-format on
}
#pragma GCC diagnostic pop

}  // namespace calvix::functions
