#!/usr/bin/python3
# Checks the Data Analysis tools against SciPy and statsmodels: each case runs
# analysis_probe on a workbook generated from a seed and compares the report's
# cells with the same statistics worked out by the reference packages (t-tests
# with the whole-number Welch degrees of freedom, the F-test, ANOVA,
# regression, descriptive statistics, correlation and covariance within 1e-9
# relative, p-values also within 1e-12 absolute) or by the tools' own
# arithmetic written out here (moving averages, exponential smoothing, ranks
# and percentiles, histogram counts: exactly).
#
#   scripts/toolpak_reference.py [BUILD_DIR]   (default: build)
#
# Installs python3-scipy and python3-statsmodels when they are missing. Exit 0
# when every case agrees, 1 when one differs, 2 when the check cannot run.
import json
import math
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from reference_packages import ensure_packages  # noqa: E402

PACKAGES = ["python3-scipy", "python3-statsmodels"]



ensure_packages("toolpak_reference", ["scipy", "statsmodels"], PACKAGES)

import numpy as np  # noqa: E402
import statsmodels.api as sm  # noqa: E402
from scipy import stats  # noqa: E402

REL = 1e-9
ABS_P = 1e-12


class Mismatch(Exception):
    pass


def probe(build, tool, seed, rows, cols, kind="normal", params=None):
    exe = os.path.join(build, "engine", "analysis_probe")
    args = [exe, "tool", tool, str(seed), str(rows), str(cols), kind]
    if params:
        args.append(json.dumps(params))
    out = subprocess.run(args, capture_output=True, text=True)
    if out.returncode != 0:
        raise Mismatch(f"the probe failed: {out.stdout.strip()} {out.stderr.strip()}")
    return json.loads(out.stdout)


class Report:
    def __init__(self, run):
        self.cells = run["report"]
        self.data = run["data"]
        self.percent = sorted(tuple(p) for p in run["percent"])

    def percent_cells(self, want, what):
        if self.percent != sorted(want):
            raise Mismatch(f"the {what} cells shown as percentages are {self.percent}, "
                           f"expected {sorted(want)}")

    def at(self, r, c):
        if r >= len(self.cells) or c >= len(self.cells[r]):
            return None
        return self.cells[r][c]

    def near(self, r, c, want, what, p_value=False):
        got = self.at(r, c)
        if not isinstance(got, (int, float)) or isinstance(got, bool):
            raise Mismatch(f"{what} at ({r}, {c}) is {got!r}, expected {want!r}")
        diff = abs(got - want)
        if diff <= REL * abs(want) or (p_value and diff <= ABS_P) or diff == 0:
            return
        raise Mismatch(f"{what} at ({r}, {c}) is {got!r}, expected {want!r}")

    def exact(self, r, c, want, what):
        got = self.at(r, c)
        if got != want:
            raise Mismatch(f"{what} at ({r}, {c}) is {got!r}, expected {want!r}")


# -- Two samples ------------------------------------------------------------------


def welch_df(x, y):
    a = np.var(x, ddof=1) / len(x)
    b = np.var(y, ddof=1) / len(y)
    df = (a + b) ** 2 / (a * a / (len(x) - 1) + b * b / (len(y) - 1))
    return math.floor(df + 0.5)


def check_t_test(run, kind, alpha=0.05):
    rep = Report(run)
    x, y = np.array(rep.data[0]), np.array(rep.data[1])
    rep.near(3, 1, x.mean(), "mean 1")
    rep.near(3, 2, y.mean(), "mean 2")
    rep.near(4, 1, x.var(ddof=1), "variance 1")
    rep.near(4, 2, y.var(ddof=1), "variance 2")
    if kind == "paired":
        res = stats.ttest_rel(x, y)
        df = len(x) - 1
        rep.near(6, 1, stats.pearsonr(x, y)[0], "Pearson correlation")
        k = 7
    elif kind == "equal":
        res = stats.ttest_ind(x, y, equal_var=True)
        df = len(x) + len(y) - 2
        pooled = ((len(x) - 1) * x.var(ddof=1) + (len(y) - 1) * y.var(ddof=1)) / df
        rep.near(6, 1, pooled, "pooled variance")
        k = 7
    else:
        res = stats.ttest_ind(x, y, equal_var=False)
        df = welch_df(x, y)
        k = 6
    t = res.statistic
    rep.exact(k + 1, 1, float(df), "df")
    rep.near(k + 2, 1, t, "t Stat")
    rep.near(k + 3, 1, stats.t.sf(abs(t), df), "one-tail p", p_value=True)
    rep.near(k + 4, 1, stats.t.ppf(1 - alpha, df), "one-tail critical")
    p_two = 2 * stats.t.sf(abs(t), df)
    if kind != "unequal":
        rep.near(k + 5, 1, res.pvalue, "two-tail p (SciPy)", p_value=True)
    rep.near(k + 5, 1, p_two, "two-tail p", p_value=True)
    rep.near(k + 6, 1, stats.t.ppf(1 - alpha / 2, df), "two-tail critical")


def check_f_test(run, alpha=0.05):
    rep = Report(run)
    x, y = np.array(rep.data[0]), np.array(rep.data[1])
    d1, d2 = len(x) - 1, len(y) - 1
    f = x.var(ddof=1) / y.var(ddof=1)
    rep.near(7, 1, f, "F")
    if f < 1:
        rep.near(8, 1, stats.f.cdf(f, d1, d2), "lower-tail p", p_value=True)
        rep.near(9, 1, stats.f.ppf(alpha, d1, d2), "lower critical")
    else:
        rep.near(8, 1, stats.f.sf(f, d1, d2), "upper-tail p", p_value=True)
        rep.near(9, 1, stats.f.isf(alpha, d1, d2), "upper critical")


def check_anova(run, alpha=0.05):
    rep = Report(run)
    groups = [np.array(g) for g in rep.data]
    k = len(groups)
    res = stats.f_oneway(*groups)
    every = np.concatenate(groups)
    grand = every.mean()
    ssb = sum(len(g) * (g.mean() - grand) ** 2 for g in groups)
    ssw = sum(((g - g.mean()) ** 2).sum() for g in groups)
    dfb, dfw = k - 1, len(every) - k
    for i, g in enumerate(groups):
        rep.near(4 + i, 3, g.mean(), "group average")
        rep.near(4 + i, 4, g.var(ddof=1), "group variance")
    rep.near(8 + k, 1, ssb, "SS between")
    rep.near(8 + k, 4, res.statistic, "F")
    rep.near(8 + k, 5, res.pvalue, "P-value", p_value=True)
    rep.near(8 + k, 6, stats.f.isf(alpha, dfb, dfw), "F crit")
    rep.near(9 + k, 1, ssw, "SS within")
    rep.near(9 + k, 3, ssw / dfw, "MS within")
    rep.near(11 + k, 1, ssb + ssw, "SS total")


# -- Regression -------------------------------------------------------------------


def check_regression(run, confidence=95.0, origin=False, standardized=True):
    rep = Report(run)
    y = np.array(rep.data[0])
    x = np.column_stack(rep.data[1:])
    design = x if origin else sm.add_constant(x)
    fit = sm.OLS(y, design).fit()
    n, k = len(y), x.shape[1]
    rep.near(4, 1, fit.rsquared, "R Square")
    rep.near(3, 1, math.sqrt(fit.rsquared), "Multiple R")
    rep.near(5, 1, fit.rsquared_adj, "Adjusted R Square")
    rep.near(6, 1, math.sqrt(fit.scale), "Standard Error")
    rep.near(11, 2, fit.ess, "SS regression")
    rep.near(11, 4, fit.fvalue, "F")
    rep.near(11, 5, fit.f_pvalue, "Significance F", p_value=True)
    rep.near(12, 2, fit.ssr, "SS residual")
    rep.near(12, 3, fit.scale, "MS residual")
    rep.exact(12, 1, float(fit.df_resid), "df residual")
    ci95 = fit.conf_int(0.05)
    cic = fit.conf_int(1 - confidence / 100)
    offset = 1 if origin else 0
    for j in range(k + 1):
        if origin and j == 0:
            continue
        i = j - offset
        row = 16 + j
        rep.near(row, 1, fit.params[i], "coefficient")
        rep.near(row, 2, fit.bse[i], "standard error")
        rep.near(row, 3, fit.tvalues[i], "t Stat")
        rep.near(row, 4, fit.pvalues[i], "P-value", p_value=True)
        rep.near(row, 5, ci95[i][0], "Lower 95%")
        rep.near(row, 6, ci95[i][1], "Upper 95%")
        rep.near(row, 7, cic[i][0], "Lower c")
        rep.near(row, 8, cic[i][1], "Upper c")
    r0 = 20 + k
    s_r = math.sqrt(fit.ssr / (n - 1))
    for i in range(n):
        rep.near(r0 + 3 + i, 1, fit.fittedvalues[i], "predicted")
        rep.near(r0 + 3 + i, 2, fit.resid[i], "residual", p_value=True)
        if standardized:
            rep.near(r0 + 3 + i, 3, fit.resid[i] / s_r, "standard residual", p_value=True)


# -- Descriptive statistics ------------------------------------------------------------


def check_descriptive(run, confidence=95.0, kth=2):
    rep = Report(run)
    for v, column in enumerate(rep.data):
        x = np.array(column)
        c = 2 * v + 1
        n = len(x)
        srt = np.sort(x)
        rep.near(2, c, x.mean(), "Mean")
        rep.near(3, c, stats.sem(x), "Standard Error")
        rep.near(4, c, float(np.median(x)), "Median")
        rep.near(6, c, x.std(ddof=1), "Standard Deviation")
        rep.near(7, c, x.var(ddof=1), "Sample Variance")
        rep.near(8, c, stats.kurtosis(x, bias=False), "Kurtosis")
        rep.near(9, c, stats.skew(x, bias=False), "Skewness")
        rep.near(10, c, srt[-1] - srt[0], "Range")
        rep.exact(11, c, float(srt[0]), "Minimum")
        rep.exact(12, c, float(srt[-1]), "Maximum")
        rep.near(13, c, x.sum(), "Sum")
        rep.exact(14, c, float(n), "Count")
        rep.exact(15, c, float(srt[n - kth]), "Largest")
        rep.exact(16, c, float(srt[kth - 1]), "Smallest")
        t = stats.t.ppf(1 - (1 - confidence / 100) / 2, n - 1)
        rep.near(17, c, t * x.std(ddof=1) / math.sqrt(n), "Confidence Level")


def check_matrix(run, covariance):
    rep = Report(run)
    data = np.array(rep.data)
    m = np.cov(data, bias=True) if covariance else np.corrcoef(data)
    k = len(rep.data)
    for e in range(k):
        for i in range(e + 1):
            rep.near(e + 1, i + 1, m[e][i], "covariance" if covariance else "correlation")
        if e + 2 <= k:
            if rep.at(e + 1, e + 2) is not None:
                raise Mismatch(f"the upper triangle at ({e + 1}, {e + 2}) is set")


# -- The exact ones ------------------------------------------------------------------


def forecast_errors(actual, forecasts, m):
    out, c, w = [], 0, 0.0
    for j, f in enumerate(forecasts):
        if f is None or j >= len(actual):
            c, w = 0, 0.0
            out.append({"error": "#N/A"})
            continue
        w += (actual[j] - f) ** 2
        c += 1
        if c < m:
            out.append({"error": "#N/A"})
            continue
        if c > m:
            if forecasts[j - m] is not None:
                w -= (actual[j - m] - forecasts[j - m]) ** 2
            c = m
        out.append(math.sqrt(max(w, 0.0) / m))
    return out


def check_forecasts(rep, actual, forecasts, m):
    for j, f in enumerate(forecasts):
        rep.exact(j, 0, {"error": "#N/A"} if f is None else f, "forecast")
    for j, e in enumerate(forecast_errors(actual, forecasts, m)):
        rep.exact(j, 1, e, "standard error")


def check_moving_average(run, m):
    rep = Report(run)
    x = rep.data[0]
    forecasts, total = [], 0.0
    for j, v in enumerate(x):
        total += v
        if j >= m:
            total -= x[j - m]
        forecasts.append(total / m if j + 1 >= m else None)
    check_forecasts(rep, x, forecasts, m)
    # The running sum against plain window means.
    for j in range(m - 1, len(x)):
        rep.near(j, 0, float(np.mean(x[j - m + 1:j + 1])), "window mean")


def check_smoothing(run, d):
    rep = Report(run)
    x = rep.data[0]
    forecasts = [None] * len(x)
    for t in range(1, len(x)):
        forecasts[t] = x[0] if t == 1 else d * forecasts[t - 1] + (1 - d) * x[t - 1]
    check_forecasts(rep, x, forecasts, 3)
    fitted = sm.tsa.SimpleExpSmoothing(np.array(x), initialization_method="known",
                                       initial_level=x[0]).fit(smoothing_level=1 - d,
                                                               optimized=False).fittedvalues
    for t in range(1, len(x)):
        rep.near(t, 0, fitted[t], "statsmodels forecast")


def check_rank(run):
    rep = Report(run)
    for g, column in enumerate(rep.data):
        x = np.array(column)
        n = len(x)
        ranks = stats.rankdata(-x, method="min")
        below = stats.rankdata(x, method="min") - 1
        order = sorted(range(n), key=lambda i: (-x[i], i))
        for row, i in enumerate(order, start=1):
            percent = math.floor(1000 * below[i] / (n - 1) + 1e-9) / 1000 if n > 1 else 1.0
            rep.exact(row, 4 * g, float(i + 1), "point")
            rep.exact(row, 4 * g + 1, float(x[i]), "value")
            rep.exact(row, 4 * g + 2, float(ranks[i]), "rank")
            rep.exact(row, 4 * g + 3, percent, "percent")
    rep.percent_cells([(row, 4 * g + 3) for g in range(len(rep.data))
                       for row in range(1, len(rep.data[g]) + 1)], "rank")


def check_histogram(run):
    rep = Report(run)
    # The cells in the order the tool reads them: row by row.
    rows, cols = len(rep.data[0]), len(rep.data)
    sample = [rep.data[c][r] for r in range(rows) for c in range(cols)]
    n = len(sample)
    lo, hi = min(sample), max(sample)
    k = min(max(int(math.floor(math.sqrt(n))), 1), 1000)
    edges = [i * (hi - lo) / k + lo for i in range(k + 1)] if hi != lo else [lo]
    # A bin holds the values above the edge before it, up to its own edge.
    counts = np.bincount(np.digitize(np.array(sample), np.array(edges), right=True),
                         minlength=len(edges) + 1)
    for i, e in enumerate(edges):
        rep.exact(i + 1, 0, e, "bin edge")
        rep.exact(i + 1, 1, float(counts[i]), "count")
    rep.exact(len(edges) + 1, 0, "More", "More")
    rep.exact(len(edges) + 1, 1, float(counts[-1]), "More count")
    # The cumulative column and the table sorted by frequency (stable: equal
    # counts keep bin order, "More" last among its ties).
    labels = edges + ["More"]
    running = 0
    for i, c in enumerate(counts):
        running += int(c)
        rep.exact(i + 1, 2, running / n, "cumulative")
    order = sorted(range(len(counts)), key=lambda i: -int(counts[i]))
    running = 0
    for row, i in enumerate(order, start=1):
        running += int(counts[i])
        rep.exact(row, 3, labels[i], "Pareto bin")
        rep.exact(row, 4, float(counts[i]), "Pareto count")
        rep.exact(row, 5, running / n, "Pareto cumulative")
    rep.percent_cells([(row, col) for row in range(1, len(counts) + 1) for col in (2, 5)],
                      "histogram")


# -- The cases ----------------------------------------------------------------------


def cases():
    out = []
    for seed in (1, 2, 3):
        out += [
            (f"tTestPaired seed {seed}", ("tTestPaired", seed, 25, 2, "normal"),
             lambda r: check_t_test(r, "paired")),
            (f"tTestEqual seed {seed}", ("tTestEqual", seed, 30, 2, "normal"),
             lambda r: check_t_test(r, "equal")),
            (f"tTestUnequal seed {seed}", ("tTestUnequal", seed, 40, 2, "normal"),
             lambda r: check_t_test(r, "unequal")),
            (f"fTest seed {seed}", ("fTest", seed, 20 + seed, 2, "normal"), check_f_test),
            (f"anovaSingle seed {seed}", ("anovaSingle", seed, 15, 2 + seed, "normal"), check_anova),
            (f"regression seed {seed}",
             ("regression", seed, 40, 1 + 2 * seed, "linear",
              {"standardizedResiduals": True, "confidence": 99}),
             lambda r: check_regression(r, 99.0)),
            (f"descriptive seed {seed}",
             ("descriptive", seed, 30, 3, "normal",
              {"confidence": 99, "kthLargest": 2, "kthSmallest": 2}),
             lambda r: check_descriptive(r, 99.0)),
            (f"correlation seed {seed}", ("correlation", seed, 50, 4, "normal"),
             lambda r: check_matrix(r, False)),
            (f"covariance seed {seed}", ("covariance", seed, 50, 4, "normal"),
             lambda r: check_matrix(r, True)),
            (f"movingAverage seed {seed}",
             ("movingAverage", seed, 30, 1, "normal", {"interval": 2 + seed, "standardErrors": True}),
             (lambda m: lambda r: check_moving_average(r, m))(2 + seed)),
            (f"exponentialSmoothing seed {seed}",
             ("exponentialSmoothing", seed, 30, 1, "normal",
              {"damping": 0.2 * seed, "standardErrors": True}),
             (lambda d: lambda r: check_smoothing(r, d))(0.2 * seed)),
            (f"rankPercentile seed {seed}", ("rankPercentile", seed, 20, 2, "int"), check_rank),
            (f"histogram seed {seed}", ("histogram", seed, 40, 2, "normal",
                                        {"cumulative": True, "pareto": True}), check_histogram),
        ]
    out.append(("regression through the origin", ("regression", 4, 30, 3, "linear",
                                                   {"constantZero": True, "residuals": True}),
                lambda r: check_regression(r, 95.0, origin=True, standardized=False)))
    out.append(("histogram with ties", ("histogram", 5, 30, 1, "int",
                                         {"cumulative": True, "pareto": True}), check_histogram))
    return out


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    if not os.access(os.path.join(build, "engine", "analysis_probe"), os.X_OK):
        print(f"toolpak_reference: {build}/engine/analysis_probe is not built", file=sys.stderr)
        return 2
    failed = 0
    all_cases = cases()
    for name, args, check in all_cases:
        try:
            check(probe(build, *args))
        except Mismatch as e:
            failed += 1
            print(f"toolpak_reference: {name}: {e}")
    if failed:
        print(f"toolpak_reference: {failed} of {len(all_cases)} cases differ")
        return 1
    print(f"toolpak_reference: {len(all_cases)} cases agree")
    return 0


if __name__ == "__main__":
    sys.exit(main())
