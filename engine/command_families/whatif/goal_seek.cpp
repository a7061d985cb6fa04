// engine/command_families/whatif/goal_seek.cpp — goal seek: the search and its command.
#include "engine/command_families/whatif/goal_seek.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "core/cell_input.h"
#include "core/unicode.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/whatif/whatif_params.h"
#include "engine/commit/transaction.h"
#include "engine/document.h"
#include "engine/engine.h"

namespace calvix::engine {

namespace {

// Searches for the input that brings a formula cell to a target value. The command checks its
// parameters and both cells, then hands the search a function that maps a trial input to a
// residual, computed in a what-if context. The search works on plain doubles and knows nothing of
// cells; a trial that gives no number reaches it as NaN. The best point then goes into the
// document through one commit, converged or not, and the reply is read from the document after
// that commit.
constexpr std::string_view kSubject = command_ids::kDataGoalSeek;

bool finite(double x) {
    return std::isfinite(x);
}

// Negative against zero-or-positive.
bool same_sign_class(double a, double b) {
    return (a < 0) == (b < 0);
}

// Accepts a JSON number or a text that reads as one; a missing `to`, another type or a non-finite
// number gives nullopt. Params that are not an object take the same path as a missing key.
std::optional<double> target_of(const nlohmann::json& params) {
    const auto it = params.is_object() ? params.find("to") : params.end();
    if (it == params.end()) return std::nullopt;
    std::optional<double> to;
    if (it->is_number()) to = it->get<double>();
    if (it->is_string()) {
        const auto read =
            parse_number_text(trim_white_space(it->get_ref<const std::string&>()), false);
        if (read) to = read->number;
    }
    if (to && !finite(*to)) return std::nullopt;
    return to;
}

}  // namespace

GoalSeekOutcome goal_seek_search(double x0, const std::function<double(double)>& f,
                                 std::uint32_t max_iterations, double max_change) {
    const double tol = (finite(max_change) && max_change > 0) ? max_change : 0.001;
    const std::uint32_t limit = std::min<std::uint32_t>(max_iterations, 10'000);
    if (!finite(x0)) x0 = 0;
    const double f0 = f(x0);
    if (finite(f0) && std::abs(f0) <= tol) return {x0, f0, 0, true};

    // The second point needs a distance from the first, or the secant has no slope: 100 gives 101,
    // -50 gives -49.5, and 0, which has no size to scale by, gives 0.01.
    const double x1 = x0 == 0 ? 0.01 : x0 + 0.01 * std::abs(x0);
    const double f1 = f(x1);
    std::uint32_t iterations = 1;
    double best_x = x0, best_f = f0;
    // A finite residual beats a non-finite one, and a tie keeps the earlier point.
    if (finite(f1) && (!finite(f0) || std::abs(f1) < std::abs(f0))) best_x = x1, best_f = f1;

    // The trial at x1 already counts as one, so a limit of 0 or 1 ends here.
    if (max_iterations >= 2) {
        // a and b are the last two trials and feed the secant; lo and hi are the bracket ends,
        // unused until two successive finite residuals differ in sign.
        double a = x0, fa = f0, b = x1, fb = f1;
        bool bracketed = false;
        double lo = 0, flo = 0, hi = 0, fhi = 0;
        std::uint32_t slow = 0;  // bracket updates in a row that did not halve it
        for (;;) {
            if (finite(fb) && std::abs(fb) <= tol) break;
            if (!bracketed && finite(fa) && finite(fb) && !same_sign_class(fa, fb)) {
                bracketed = true;
                lo = a, flo = fa, hi = b, fhi = fb;
            }
            // Where the line through the two trials crosses zero. For f(x) = 3x - 60 from 10: a =
            // 10, fa = -30, b = 10.1, fb = -29.7, so s = 20. Equal or non-finite residuals give
            // NaN, which the branches below replace.
            const double s = (finite(fa) && finite(fb) && fa != fb) ? b - (b - a) * fb / (fb - fa)
                                                                    : std::nan("");
            double x;
            if (bracketed) {
                // The secant must fall strictly inside the bracket; after two updates in a row
                // that did not halve the width, the midpoint is forced.
                x = (slow <= 1 && std::min(lo, hi) < s && s < std::max(lo, hi)) ? s : (lo + hi) / 2;
            } else if (!finite(fb)) {
                // The last trial gave no number, so go halfway back towards the one before: a = 1,
                // b = 5 gives 3.
                x = (a + b) / 2;
            } else if (!finite(s)) {
                // No usable slope: move on by twice the last step, so a = 1, b = 2 gives 4.
                x = b + 2 * (b - a);
            } else {
                // Caps the jump when the line is nearly flat. With a = 0 and b = 0.01 the cap is
                // 2, so s = 500 becomes 2.01.
                const double m = 100 * std::max(std::abs(b - a), 2.2250738585072014e-308) + 1;
                x = std::abs(s - b) <= m ? s : (s > b ? b + m : b - m);
            }
            if (!finite(x)) break;
            const double fx = f(x);
            if (finite(fx) && (!finite(best_f) || std::abs(fx) < std::abs(best_f)))
                best_x = x, best_f = fx;
            if (bracketed) {
                const double width = std::abs(hi - lo);
                if (!finite(fx)) {
                    // Without a residual there is no sign to choose an end by, so the end with the
                    // larger residual moves and keeps its old number for later comparisons.
                    if (std::abs(fhi) > std::abs(flo))
                        hi = x;
                    else
                        lo = x;
                } else if (same_sign_class(fx, flo)) {
                    lo = x, flo = fx;
                } else {
                    hi = x, fhi = fx;
                }
                slow = std::abs(hi - lo) <= width / 2 ? 0 : slow + 1;
            }
            ++iterations;
            // Stops when the bracket is down to rounding size, about 2.2e-13 near 1000, where
            // halving gains nothing.
            if (bracketed && 2.220446049250313e-16 * (std::max(std::abs(lo), std::abs(hi)) + 1) >=
                                 std::abs(hi - lo))
                break;
            if (iterations >= limit) break;
            a = b, fa = fb, b = x, fb = fx;
        }
    }
    // Judged by the best trial, which need not be the last.
    return {best_x, best_f, iterations, finite(best_f) && std::abs(best_f) <= tol};
}

double goal_seek_residual(WhatIfContext& context, const WhatIfCell& set, const WhatIfCell& changing,
                          double target, double x) {
    const WhatIfInput input{changing, whatif_number(x)};
    const auto values = context.evaluate({&input, 1}, {&set, 1});
    if (values.empty() || values.front().kind() != ValueKind::Number) return std::nan("");
    return values.front().as_number() - target;
}

CommandResult goal_seek(Engine& engine, const nlohmann::json& params) {
    auto set = parse_cell_param(engine, params, "set", kSubject);
    if (!set) return std::unexpected(set.error());
    auto changing = parse_cell_param(engine, params, "changing", kSubject);
    if (!changing) return std::unexpected(changing.error());
    const auto target = target_of(params);
    if (!target) return std::unexpected(CommandError::invalid(kSubject, "`to` must be a number"));
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const model::Workbook& book = (*doc)->workbook();

    model::CellPtr set_cell = book.sheet(set->sheet).cells().get(set->row, set->col);
    if (!set_cell || !set_cell->formula)
        return std::unexpected(CommandError::message("Cell must contain a formula."));
    const model::Sheet& changing_sheet = book.sheet(changing->sheet);
    model::CellPtr changing_cell = changing_sheet.cells().get(changing->row, changing->col);
    // The final write would replace a formula here, so it is refused before a trial runs.
    if (changing_cell && changing_cell->formula)
        return std::unexpected(CommandError::message("Cell must contain a value."));
    const Value start = changing_sheet.value_at(changing->row, changing->col);
    // Text, an empty cell or another non-number starts the search at 0.
    const double x0 = start.kind() == ValueKind::Number ? start.as_number() : 0.0;

    GoalSeekOutcome outcome;
    {
        // The block ends the context's life before the commit starts.
        WhatIfContext context(**doc);
        outcome = goal_seek_search(
            x0, [&](double x) { return goal_seek_residual(context, *set, *changing, *target, x); },
            book.calc.max_iterations, book.calc.max_change);
    }

    auto committed = commit(engine, [&](Transaction& tx) -> CommandResult {
        if (auto w = tx.set_value(changing->sheet, changing->row, changing->col,
                                  whatif_number(outcome.x));
            !w)
            return std::unexpected(w.error());
        return nlohmann::json();
    });
    if (!committed) return std::unexpected(committed.error());

    // Fetched again so that the reported result is the one the document holds after the write.
    doc = engine.active_document();
    Value result = Value::empty();
    if (doc)
        if (const model::Sheet* s = (*doc)->workbook().find_sheet(set->sheet))
            result = s->value_at(set->row, set->col);
    nlohmann::json out = nlohmann::json::object();
    out["converged"] = outcome.converged;
    out["iterations"] = outcome.iterations;
    out["result"] = value_to_json_scalar(result);
    out["value"] =
        finite(outcome.x) ? nlohmann::json(outcome.x == 0 ? 0.0 : outcome.x) : nlohmann::json();
    return out;
}

}  // namespace calvix::engine
