// functions/stats/distributions.h — the probability distributions: density
// or mass, cumulative probability and inverse, for the normal, lognormal,
// Student's t, chi-squared, F, binomial, negative binomial, hypergeometric,
// Poisson, exponential, gamma, beta and Weibull distributions.
//
// Every argument is a scalar position, lifted over arrays by the calling
// routine. Counts are truncated toward zero as soon as they are read. Numbers
// are read left to right, then the cumulative flag, then the domain is
// checked (a few degrees-of-freedom checks come before the flag); a NaN or
// infinite result is #NUM!.
#pragma once

#include "functions/args.h"
#include "functions/eval_context.h"

namespace calvix::functions::stats {

// Normal family (normal_dists.cpp).
Value fn_norm_dist(Args args, EvalContext& context);
Value fn_norm_inv(Args args, EvalContext& context);
Value fn_norm_s_dist(Args args, EvalContext& context);
Value fn_norm_s_inv(Args args, EvalContext& context);
Value fn_lognorm_dist(Args args, EvalContext& context);
Value fn_lognorm_inv(Args args, EvalContext& context);
Value fn_phi(Args args, EvalContext& context);
Value fn_gauss(Args args, EvalContext& context);

// Student's t, chi-squared and F (sampling_dists.cpp).
Value fn_t_dist(Args args, EvalContext& context);
Value fn_t_dist_2t(Args args, EvalContext& context);
Value fn_t_dist_rt(Args args, EvalContext& context);
Value fn_tdist(Args args, EvalContext& context);
Value fn_t_inv(Args args, EvalContext& context);
Value fn_t_inv_2t(Args args, EvalContext& context);
Value fn_chisq_dist(Args args, EvalContext& context);
Value fn_chisq_dist_rt(Args args, EvalContext& context);
Value fn_chisq_inv(Args args, EvalContext& context);
Value fn_chisq_inv_rt(Args args, EvalContext& context);
Value fn_f_dist(Args args, EvalContext& context);
Value fn_f_dist_rt(Args args, EvalContext& context);
Value fn_f_inv(Args args, EvalContext& context);
Value fn_f_inv_rt(Args args, EvalContext& context);

// Discrete distributions (discrete_dists.cpp).
Value fn_binom_dist(Args args, EvalContext& context);
Value fn_binom_dist_range(Args args, EvalContext& context);
Value fn_binom_inv(Args args, EvalContext& context);
Value fn_negbinom_dist(Args args, EvalContext& context);
Value fn_hypgeom_dist(Args args, EvalContext& context);
Value fn_poisson_dist(Args args, EvalContext& context);

// Continuous distributions with shape parameters (shape_dists.cpp).
Value fn_expon_dist(Args args, EvalContext& context);
Value fn_gamma(Args args, EvalContext& context);
Value fn_gamma_dist(Args args, EvalContext& context);
Value fn_gamma_inv(Args args, EvalContext& context);
Value fn_gammaln(Args args, EvalContext& context);
Value fn_beta_dist(Args args, EvalContext& context);
Value fn_betadist(Args args, EvalContext& context);
Value fn_beta_inv(Args args, EvalContext& context);
Value fn_weibull_dist(Args args, EvalContext& context);

}  // namespace calvix::functions::stats
