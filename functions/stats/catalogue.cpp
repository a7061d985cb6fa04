// functions/stats/catalogue.cpp — the rows of the statistical section.
#include "functions/stats/catalogue.h"

#include "functions/limits.h"
#include "functions/section_row.h"
#include "functions/stats/catalogue_row.h"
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
constexpr std::uint32_t kAny = kUnlimitedArgs;

constexpr auto row = catalogue_row;

// A row whose calls the evaluator may answer by walking the stored cells of
// the areas given, without reading them into arrays.
FunctionEntry walked(FunctionEntry row, StoredCellWalk walk) {
    row.stored_cell_walk = walk;
    return row;
}

}  // namespace

std::vector<FunctionEntry> statistical_section() {
    const C St = C::Statistical;
    const C Co = C::Compatibility;
    // clang-format off
    return {
        worker_safe(walked(row("AVERAGE", "0", 1, kAny, St, fn_average, "AVERAGE(number1, [number2], ...)", "Arithmetic mean of the numbers."), StoredCellWalk::Average)),
        row("AVERAGEA", "0", 1, kAny, St, fn_averagea, "AVERAGEA(value1, [value2], ...)", "Mean counting text as 0 and logical values as 1 or 0."),
        row("MEDIAN", "0", 1, kAny, St, fn_median, "MEDIAN(number1, [number2], ...)", "Middle value of the numbers."),
        row("MODE", "0", 1, kAny, Co, fn_mode_sngl, "MODE(number1, [number2], ...)", "Most frequently occurring number."),
        row("MODE.SNGL", "0", 1, kAny, St, fn_mode_sngl, "MODE.SNGL(number1, [number2], ...)", "Most frequently occurring number."),
        row("MODE.MULT", "0", 1, kAny, St, fn_mode_mult, "MODE.MULT(number1, [number2], ...)", "Vertical array of all the most frequent numbers."),
        row("STDEV", "0", 1, kAny, Co, fn_stdev_s, "STDEV(number1, [number2], ...)", "Sample standard deviation."),
        row("STDEV.S", "0", 1, kAny, St, fn_stdev_s, "STDEV.S(number1, [number2], ...)", "Sample standard deviation."),
        row("STDEV.P", "0", 1, kAny, St, fn_stdev_p, "STDEV.P(number1, [number2], ...)", "Population standard deviation."),
        row("STDEVP", "0", 1, kAny, Co, fn_stdev_p, "STDEVP(number1, [number2], ...)", "Population standard deviation."),
        row("STDEVA", "0", 1, kAny, St, fn_stdeva, "STDEVA(value1, [value2], ...)", "Sample standard deviation counting text as 0 and logical values as 1 or 0."),
        row("STDEVPA", "0", 1, kAny, St, fn_stdevpa, "STDEVPA(value1, [value2], ...)", "Population standard deviation counting text as 0 and logical values as 1 or 0."),
        row("VAR", "0", 1, kAny, Co, fn_var_s, "VAR(number1, [number2], ...)", "Sample variance."),
        row("VAR.S", "0", 1, kAny, St, fn_var_s, "VAR.S(number1, [number2], ...)", "Sample variance."),
        row("VAR.P", "0", 1, kAny, St, fn_var_p, "VAR.P(number1, [number2], ...)", "Population variance."),
        row("VARP", "0", 1, kAny, Co, fn_var_p, "VARP(number1, [number2], ...)", "Population variance."),
        row("VARA", "0", 1, kAny, St, fn_vara, "VARA(value1, [value2], ...)", "Sample variance counting text as 0 and logical values as 1 or 0."),
        row("VARPA", "0", 1, kAny, St, fn_varpa, "VARPA(value1, [value2], ...)", "Population variance counting text as 0 and logical values as 1 or 0."),
        worker_safe(row("MIN", "0", 0, kAny, St, fn_min, "MIN(number1, [number2], ...)", "Smallest number (0 when there are none).")),
        row("MINA", "0", 1, kAny, St, fn_mina, "MINA(value1, [value2], ...)", "Smallest value counting text as 0 and logical values as 1 or 0."),
        worker_safe(row("MAX", "0", 1, kAny, St, fn_max, "MAX(number1, [number2], ...)", "Largest number (0 when there are none).")),
        row("MAXA", "0", 1, kAny, St, fn_maxa, "MAXA(value1, [value2], ...)", "Largest value counting text as 0 and logical values as 1 or 0."),
        row("LARGE", "01", 2, 2, St, fn_large, "LARGE(array, k)", "k-th largest value of a data set."),
        row("SMALL", "01", 2, 2, St, fn_small, "SMALL(array, k)", "k-th smallest value of a data set."),
        row("RANK", "101", 2, 3, Co, fn_rank_eq, "RANK(number, ref, [order])", "Rank of a number within a list."),
        row("RANK.EQ", "101", 2, 3, St, fn_rank_eq, "RANK.EQ(number, ref, [order])", "Rank of a number within a list; ties get the top rank."),
        row("RANK.AVG", "101", 2, 3, St, fn_rank_avg, "RANK.AVG(number, ref, [order])", "Rank of a number within a list; ties get the average rank."),
        row("PERCENTILE", "01", 2, 2, Co, fn_percentile_inc, "PERCENTILE(array, k)", "k-th percentile, k from 0 to 1 inclusive."),
        row("PERCENTILE.INC", "01", 2, 2, St, fn_percentile_inc, "PERCENTILE.INC(array, k)", "k-th percentile, k from 0 to 1 inclusive."),
        row("PERCENTILE.EXC", "01", 2, 2, St, fn_percentile_exc, "PERCENTILE.EXC(array, k)", "k-th percentile, k strictly between 0 and 1."),
        row("QUARTILE", "01", 2, 2, Co, fn_quartile_inc, "QUARTILE(array, quart)", "Quartile (0–4) of a data set."),
        row("QUARTILE.INC", "01", 2, 2, St, fn_quartile_inc, "QUARTILE.INC(array, quart)", "Quartile (0–4) of a data set."),
        row("QUARTILE.EXC", "01", 2, 2, St, fn_quartile_exc, "QUARTILE.EXC(array, quart)", "Quartile (1–3) of a data set, exclusive method."),
        row("PERCENTRANK", "011", 2, 3, Co, fn_percentrank_inc, "PERCENTRANK(array, x, [significance])", "Rank of a value in a data set as a fraction from 0 to 1 inclusive."),
        row("PERCENTRANK.INC", "011", 2, 3, St, fn_percentrank_inc, "PERCENTRANK.INC(array, x, [significance])", "Rank of a value in a data set as a fraction from 0 to 1 inclusive."),
        row("PERCENTRANK.EXC", "011", 2, 3, St, fn_percentrank_exc, "PERCENTRANK.EXC(array, x, [significance])", "Rank of a value in a data set as a fraction strictly between 0 and 1."),
        worker_safe(walked(row("COUNT", "0", 1, kAny, St, fn_count, "COUNT(value1, [value2], ...)", "Counts the numbers among the values."), StoredCellWalk::Count)),
        worker_safe(row("COUNTA", "0", 1, kAny, St, fn_counta, "COUNTA(value1, [value2], ...)", "Counts the values that are not empty.")),
        row("COUNTBLANK", "0", 1, 1, St, fn_countblank, "COUNTBLANK(range)", "Counts empty cells and empty text in a range."),
        row("CORREL", "0", 2, 2, St, fn_correl, "CORREL(array1, array2)", "Correlation coefficient of two data sets."),
        row("PEARSON", "0", 2, 2, St, fn_correl, "PEARSON(array1, array2)", "Pearson product-moment correlation coefficient."),
        row("RSQ", "0", 2, 2, St, fn_rsq, "RSQ(known_ys, known_xs)", "Square of the Pearson correlation coefficient."),
        row("SLOPE", "0", 2, 2, St, fn_slope, "SLOPE(known_ys, known_xs)", "Slope of the least-squares regression line."),
        row("INTERCEPT", "0", 2, 2, St, fn_intercept, "INTERCEPT(known_ys, known_xs)", "Intercept of the least-squares regression line."),
        row("STEYX", "0", 2, 2, St, fn_steyx, "STEYX(known_ys, known_xs)", "Standard error of the predicted y for each x of the regression."),
        row("FORECAST", "100", 3, 3, Co, fn_forecast_linear, "FORECAST(x, known_ys, known_xs)", "Value along a linear trend."),
        row("FORECAST.LINEAR", "100", 3, 3, St, fn_forecast_linear, "FORECAST.LINEAR(x, known_ys, known_xs)", "Value along a linear trend."),
        row("TREND", "0", 1, 4, St, fn_trend, "TREND(known_ys, [known_xs], [new_xs], [const])", "Values along a least-squares linear fit."),
        row("GROWTH", "0", 1, 4, St, fn_growth, "GROWTH(known_ys, [known_xs], [new_xs], [const])", "Values along a least-squares exponential fit."),
        row("LINEST", "0", 1, 4, St, fn_linest, "LINEST(known_ys, [known_xs], [const], [stats])", "Least-squares line coefficients and optional regression statistics."),
        row("LOGEST", "0", 1, 4, St, fn_logest, "LOGEST(known_ys, [known_xs], [const], [stats])", "Exponential curve coefficients and optional regression statistics."),
        row("COVARIANCE.P", "0", 2, 2, St, fn_covariance_p, "COVARIANCE.P(array1, array2)", "Population covariance."),
        row("COVARIANCE.S", "0", 2, 2, St, fn_covariance_s, "COVARIANCE.S(array1, array2)", "Sample covariance."),
        row("COVAR", "0", 2, 2, Co, fn_covariance_p, "COVAR(array1, array2)", "Population covariance."),
        row("DEVSQ", "0", 1, kAny, St, fn_devsq, "DEVSQ(number1, [number2], ...)", "Sum of squared deviations from the mean."),
        row("AVEDEV", "0", 1, kAny, St, fn_avedev, "AVEDEV(number1, [number2], ...)", "Mean of the absolute deviations from the mean."),
        row("GEOMEAN", "0", 1, kAny, St, fn_geomean, "GEOMEAN(number1, [number2], ...)", "Geometric mean."),
        row("HARMEAN", "0", 1, kAny, St, fn_harmean, "HARMEAN(number1, [number2], ...)", "Harmonic mean."),
        row("TRIMMEAN", "01", 2, 2, St, fn_trimmean, "TRIMMEAN(array, percent)", "Mean after trimming a fraction of points from both ends."),
        row("KURT", "0", 1, kAny, St, fn_kurt, "KURT(number1, [number2], ...)", "Kurtosis of a data set."),
        row("SKEW", "0", 1, kAny, St, fn_skew, "SKEW(number1, [number2], ...)", "Skewness of a sample."),
        row("SKEW.P", "0", 1, kAny, St, fn_skew_p, "SKEW.P(number1, [number2], ...)", "Skewness of a population."),
        row("STANDARDIZE", "1", 3, 3, St, fn_standardize, "STANDARDIZE(x, mean, standard_dev)", "Normalised value of x for a distribution of the given mean and standard deviation."),
        row("FREQUENCY", "0", 2, 2, St, fn_frequency, "FREQUENCY(data_array, bins_array)", "Counts how many values fall into each bin, as a vertical array."),
        row("PROB", "0011", 3, 4, St, fn_prob, "PROB(x_range, prob_range, lower_limit, [upper_limit])", "Probability that values fall between two limits."),
        row("NORM.DIST", "1", 4, 4, St, fn_norm_dist, "NORM.DIST(x, mean, standard_dev, cumulative)", "Normal density or cumulative probability."),
        row("NORMDIST", "1", 4, 4, Co, fn_norm_dist, "NORMDIST(x, mean, standard_dev, cumulative)", "Normal density or cumulative probability."),
        row("NORM.INV", "1", 3, 3, St, fn_norm_inv, "NORM.INV(probability, mean, standard_dev)", "Inverse of the cumulative normal distribution."),
        row("NORMINV", "1", 3, 3, Co, fn_norm_inv, "NORMINV(probability, mean, standard_dev)", "Inverse of the cumulative normal distribution."),
        row("NORM.S.DIST", "1", 2, 2, St, fn_norm_s_dist, "NORM.S.DIST(z, cumulative)", "Standard normal density or cumulative probability."),
        row("NORMSDIST", "1", 1, 1, Co, fn_norm_s_dist, "NORMSDIST(z)", "Cumulative standard normal probability."),
        row("NORM.S.INV", "1", 1, 1, St, fn_norm_s_inv, "NORM.S.INV(probability)", "Inverse of the cumulative standard normal distribution."),
        row("NORMSINV", "1", 1, 1, Co, fn_norm_s_inv, "NORMSINV(probability)", "Inverse of the cumulative standard normal distribution."),
        row("T.DIST", "1", 3, 3, St, fn_t_dist, "T.DIST(x, deg_freedom, cumulative)", "Student's t density or left-tailed probability."),
        row("T.DIST.2T", "1", 2, 2, St, fn_t_dist_2t, "T.DIST.2T(x, deg_freedom)", "Two-tailed Student's t probability."),
        row("T.DIST.RT", "1", 2, 2, St, fn_t_dist_rt, "T.DIST.RT(x, deg_freedom)", "Right-tailed Student's t probability."),
        row("TDIST", "1", 3, 3, Co, fn_tdist, "TDIST(x, deg_freedom, tails)", "One- or two-tailed Student's t probability."),
        row("T.INV", "1", 2, 2, St, fn_t_inv, "T.INV(probability, deg_freedom)", "Left-tailed inverse of Student's t distribution."),
        row("T.INV.2T", "1", 2, 2, St, fn_t_inv_2t, "T.INV.2T(probability, deg_freedom)", "Two-tailed inverse of Student's t distribution."),
        row("TINV", "1", 2, 2, Co, fn_t_inv_2t, "TINV(probability, deg_freedom)", "Two-tailed inverse of Student's t distribution."),
        row("T.TEST", "0011", 4, 4, St, fn_t_test, "T.TEST(array1, array2, tails, type)", "Probability associated with Student's t-test."),
        row("TTEST", "0011", 4, 4, Co, fn_t_test, "TTEST(array1, array2, tails, type)", "Probability associated with Student's t-test."),
        row("CHISQ.DIST", "1", 3, 3, St, fn_chisq_dist, "CHISQ.DIST(x, deg_freedom, cumulative)", "Chi-squared density or left-tailed probability."),
        row("CHISQ.DIST.RT", "1", 2, 2, St, fn_chisq_dist_rt, "CHISQ.DIST.RT(x, deg_freedom)", "Right-tailed chi-squared probability."),
        row("CHIDIST", "1", 2, 2, Co, fn_chisq_dist_rt, "CHIDIST(x, deg_freedom)", "Right-tailed chi-squared probability."),
        row("CHISQ.INV", "1", 2, 2, St, fn_chisq_inv, "CHISQ.INV(probability, deg_freedom)", "Inverse of the left-tailed chi-squared probability."),
        row("CHISQ.INV.RT", "1", 2, 2, St, fn_chisq_inv_rt, "CHISQ.INV.RT(probability, deg_freedom)", "Inverse of the right-tailed chi-squared probability."),
        row("CHIINV", "1", 2, 2, Co, fn_chisq_inv_rt, "CHIINV(probability, deg_freedom)", "Inverse of the right-tailed chi-squared probability."),
        row("CHISQ.TEST", "0", 2, 2, St, fn_chisq_test, "CHISQ.TEST(actual_range, expected_range)", "Chi-squared test of independence."),
        row("CHITEST", "0", 2, 2, Co, fn_chisq_test, "CHITEST(actual_range, expected_range)", "Chi-squared test of independence."),
        row("F.DIST", "1", 4, 4, St, fn_f_dist, "F.DIST(x, deg_freedom1, deg_freedom2, cumulative)", "F density or left-tailed probability."),
        row("F.DIST.RT", "1", 3, 3, St, fn_f_dist_rt, "F.DIST.RT(x, deg_freedom1, deg_freedom2)", "Right-tailed F probability."),
        row("FDIST", "1", 3, 3, Co, fn_f_dist_rt, "FDIST(x, deg_freedom1, deg_freedom2)", "Right-tailed F probability."),
        row("F.INV", "1", 3, 3, St, fn_f_inv, "F.INV(probability, deg_freedom1, deg_freedom2)", "Inverse of the left-tailed F probability."),
        row("F.INV.RT", "1", 3, 3, St, fn_f_inv_rt, "F.INV.RT(probability, deg_freedom1, deg_freedom2)", "Inverse of the right-tailed F probability."),
        row("FINV", "1", 3, 3, Co, fn_f_inv_rt, "FINV(probability, deg_freedom1, deg_freedom2)", "Inverse of the right-tailed F probability."),
        row("F.TEST", "0", 2, 2, St, fn_f_test, "F.TEST(array1, array2)", "Two-tailed probability that the variances of two data sets differ."),
        row("FTEST", "0", 2, 2, Co, fn_f_test, "FTEST(array1, array2)", "Two-tailed probability that the variances of two data sets differ."),
        row("BINOM.DIST", "1", 4, 4, St, fn_binom_dist, "BINOM.DIST(number_s, trials, probability_s, cumulative)", "Binomial probability."),
        row("BINOMDIST", "1", 4, 4, Co, fn_binom_dist, "BINOMDIST(number_s, trials, probability_s, cumulative)", "Binomial probability."),
        row("BINOM.DIST.RANGE", "1", 3, 4, St, fn_binom_dist_range, "BINOM.DIST.RANGE(trials, probability_s, number_s, [number_s2])", "Probability of a number of successes falling in a range."),
        row("BINOM.INV", "1", 3, 3, St, fn_binom_inv, "BINOM.INV(trials, probability_s, alpha)", "Smallest number of successes whose cumulative binomial probability reaches alpha."),
        row("CRITBINOM", "1", 3, 3, Co, fn_binom_inv, "CRITBINOM(trials, probability_s, alpha)", "Smallest number of successes whose cumulative binomial probability reaches alpha."),
        row("POISSON.DIST", "1", 3, 3, St, fn_poisson_dist, "POISSON.DIST(x, mean, cumulative)", "Poisson probability."),
        row("POISSON", "1", 3, 3, Co, fn_poisson_dist, "POISSON(x, mean, cumulative)", "Poisson probability."),
        row("EXPON.DIST", "1", 3, 3, St, fn_expon_dist, "EXPON.DIST(x, lambda, cumulative)", "Exponential density or cumulative probability."),
        row("EXPONDIST", "1", 3, 3, Co, fn_expon_dist, "EXPONDIST(x, lambda, cumulative)", "Exponential density or cumulative probability."),
        row("GAMMA", "1", 1, 1, St, fn_gamma, "GAMMA(x)", "Gamma function value."),
        row("GAMMA.DIST", "1", 4, 4, St, fn_gamma_dist, "GAMMA.DIST(x, alpha, beta, cumulative)", "Gamma density or cumulative probability."),
        row("GAMMADIST", "1", 4, 4, Co, fn_gamma_dist, "GAMMADIST(x, alpha, beta, cumulative)", "Gamma density or cumulative probability."),
        row("GAMMA.INV", "1", 3, 3, St, fn_gamma_inv, "GAMMA.INV(probability, alpha, beta)", "Inverse of the cumulative gamma distribution."),
        row("GAMMAINV", "1", 3, 3, Co, fn_gamma_inv, "GAMMAINV(probability, alpha, beta)", "Inverse of the cumulative gamma distribution."),
        row("GAMMALN", "1", 1, 1, St, fn_gammaln, "GAMMALN(x)", "Natural logarithm of the gamma function."),
        row("GAMMALN.PRECISE", "1", 1, 1, St, fn_gammaln, "GAMMALN.PRECISE(x)", "Natural logarithm of the gamma function."),
        row("BETA.DIST", "1", 4, 6, St, fn_beta_dist, "BETA.DIST(x, alpha, beta, cumulative, [A], [B])", "Beta distribution density or probability."),
        row("BETADIST", "1", 3, 5, Co, fn_betadist, "BETADIST(x, alpha, beta, [A], [B])", "Cumulative beta probability."),
        row("BETA.INV", "1", 3, 5, St, fn_beta_inv, "BETA.INV(probability, alpha, beta, [A], [B])", "Inverse of the cumulative beta distribution."),
        row("BETAINV", "1", 3, 5, Co, fn_beta_inv, "BETAINV(probability, alpha, beta, [A], [B])", "Inverse of the cumulative beta distribution."),
        row("LOGNORM.DIST", "1", 4, 4, St, fn_lognorm_dist, "LOGNORM.DIST(x, mean, standard_dev, cumulative)", "Lognormal density or cumulative probability."),
        row("LOGNORMDIST", "1", 3, 3, Co, fn_lognorm_dist, "LOGNORMDIST(x, mean, standard_dev)", "Cumulative lognormal probability."),
        row("LOGNORM.INV", "1", 3, 3, St, fn_lognorm_inv, "LOGNORM.INV(probability, mean, standard_dev)", "Inverse of the cumulative lognormal distribution."),
        row("LOGINV", "1", 3, 3, Co, fn_lognorm_inv, "LOGINV(probability, mean, standard_dev)", "Inverse of the cumulative lognormal distribution."),
        row("WEIBULL.DIST", "1", 4, 4, St, fn_weibull_dist, "WEIBULL.DIST(x, alpha, beta, cumulative)", "Weibull density or cumulative probability."),
        row("WEIBULL", "1", 4, 4, Co, fn_weibull_dist, "WEIBULL(x, alpha, beta, cumulative)", "Weibull density or cumulative probability."),
        row("HYPGEOM.DIST", "1", 5, 5, St, fn_hypgeom_dist, "HYPGEOM.DIST(sample_s, number_sample, population_s, number_pop, cumulative)", "Hypergeometric probability."),
        row("HYPGEOMDIST", "1", 4, 4, Co, fn_hypgeom_dist, "HYPGEOMDIST(sample_s, number_sample, population_s, number_pop)", "Hypergeometric probability."),
        row("NEGBINOM.DIST", "1", 4, 4, St, fn_negbinom_dist, "NEGBINOM.DIST(number_f, number_s, probability_s, cumulative)", "Negative binomial probability."),
        row("NEGBINOMDIST", "1", 3, 3, Co, fn_negbinom_dist, "NEGBINOMDIST(number_f, number_s, probability_s)", "Negative binomial probability."),
        row("CONFIDENCE", "1", 3, 3, Co, fn_confidence_norm, "CONFIDENCE(alpha, standard_dev, size)", "Half-width of a confidence interval for a population mean, normal distribution."),
        row("CONFIDENCE.NORM", "1", 3, 3, St, fn_confidence_norm, "CONFIDENCE.NORM(alpha, standard_dev, size)", "Half-width of a confidence interval for a population mean, normal distribution."),
        row("CONFIDENCE.T", "1", 3, 3, St, fn_confidence_t, "CONFIDENCE.T(alpha, standard_dev, size)", "Half-width of a confidence interval for a population mean, Student's t distribution."),
        row("Z.TEST", "011", 2, 3, St, fn_z_test, "Z.TEST(array, x, [sigma])", "One-tailed probability of a z-test."),
        row("ZTEST", "011", 2, 3, Co, fn_z_test, "ZTEST(array, x, [sigma])", "One-tailed probability of a z-test."),
        row("FISHER", "1", 1, 1, St, fn_fisher, "FISHER(x)", "Fisher transformation."),
        row("FISHERINV", "1", 1, 1, St, fn_fisherinv, "FISHERINV(y)", "Inverse of the Fisher transformation."),
        row("PHI", "1", 1, 1, St, fn_phi, "PHI(x)", "Density of the standard normal distribution."),
        row("GAUSS", "1", 1, 1, St, fn_gauss, "GAUSS(z)", "Probability that a standard normal value falls between the mean and z."),
    };
    // clang-format on
}

}  // namespace calvix::functions
