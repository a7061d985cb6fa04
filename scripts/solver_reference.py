#!/usr/bin/python3
# Checks the solver against SciPy: each case runs analysis_probe's solve mode
# on a generated model and compares with the same model solved by
# scipy.optimize: Simplex LP, integer and binary models against linprog and
# milp (HiGHS; objectives within 1e-6 relative when both are optimal,
# infeasible and unbounded alike), GRG Nonlinear on smooth convex models
# against minimize (within 1e-4 relative), and each Limits report limit
# against the minimum or maximum HiGHS finds for that variable with the
# others fixed (1e-6 relative).
#
#   scripts/solver_reference.py [BUILD_DIR]   (default: build)
#
# Installs python3-scipy when it is missing. Exit 0 when every case agrees, 1
# when one differs, 2 when the check cannot run.
import json
import math
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from reference_packages import ensure_packages  # noqa: E402

PACKAGES = ["python3-scipy"]



ensure_packages("solver_reference", ["scipy"], PACKAGES)

import numpy as np  # noqa: E402
from scipy.optimize import Bounds, LinearConstraint, linprog, milp, minimize  # noqa: E402

LP_REL = 1e-6
GRG_REL = 1e-4
PROBE = None


class Mismatch(Exception):
    pass


def probe(model):
    out = subprocess.run([PROBE, "solve", json.dumps(model)], capture_output=True, text=True)
    if out.returncode != 0:
        raise Mismatch(f"the probe failed: {out.stdout.strip()} {out.stderr.strip()}")
    return json.loads(out.stdout)


def close(a, b, rel):
    return abs(a - b) <= rel * max(1.0, abs(a), abs(b))


def scipy_parts(model):
    """The model as linprog/milp arrays: minimise cc·x, A_ub x <= b_ub, A_eq x = b_eq."""
    n = len(model["c"])
    sign = -1.0 if model.get("goal", "max") == "max" else 1.0
    cc = sign * np.array(model["c"], dtype=float)
    a_ub, b_ub, a_eq, b_eq = [], [], [], []
    for row, rhs, op in zip(model.get("A", []), model.get("b", []), model.get("ops", [])):
        if op == "<=":
            a_ub.append(row)
            b_ub.append(rhs)
        elif op == ">=":
            a_ub.append([-v for v in row])
            b_ub.append(-rhs)
        else:
            a_eq.append(row)
            b_eq.append(rhs)
    upper = model.get("upper", [None] * n)
    bounds = [(0.0, u) for u in upper]
    for j in model.get("bin", []):
        bounds[j] = (0.0, 1.0)
    return sign, cc, a_ub, b_ub, a_eq, b_eq, bounds


def reference_lp(model):
    sign, cc, a_ub, b_ub, a_eq, b_eq, bounds = scipy_parts(model)
    integral = set(model.get("int", [])) | set(model.get("bin", []))
    if integral:
        cons = []
        if a_ub:
            cons.append(LinearConstraint(np.array(a_ub), -np.inf, np.array(b_ub)))
        if a_eq:
            cons.append(LinearConstraint(np.array(a_eq), np.array(b_eq), np.array(b_eq)))
        lo = np.array([b[0] for b in bounds])
        hi = np.array([np.inf if b[1] is None else b[1] for b in bounds])
        integrality = np.array([1 if j in integral else 0 for j in range(len(cc))])
        r = milp(cc, constraints=cons, bounds=Bounds(lo, hi), integrality=integrality)
        status = {0: "optimal", 2: "infeasible", 3: "unbounded"}.get(r.status, f"status {r.status}")
        if r.status == 4:
            # HiGHS may end an integer model whose relaxation is unbounded
            # without telling unbounded from infeasible: the relaxation decides.
            relaxed = linprog(cc, A_ub=a_ub or None, b_ub=b_ub or None, A_eq=a_eq or None,
                              b_eq=b_eq or None, bounds=bounds, method="highs")
            if relaxed.status == 3:
                status = "unbounded"
        return status, (sign * r.fun if r.status == 0 else None)
    r = linprog(cc, A_ub=a_ub or None, b_ub=b_ub or None, A_eq=a_eq or None, b_eq=b_eq or None,
                bounds=bounds, method="highs")
    status = {0: "optimal", 2: "infeasible", 3: "unbounded"}.get(r.status, f"status {r.status}")
    return status, (sign * r.fun if r.status == 0 else None)


def check_lp(model):
    got = probe(model)["result"]
    want_status, want = reference_lp(model)
    if got["status"] != want_status:
        raise Mismatch(f"status {got['status']} against {want_status}")
    if want_status == "optimal" and not close(got["objective"], want, LP_REL):
        raise Mismatch(f"objective {got['objective']} against {want}")


def check_node_limit(model):
    # With the node limit reached the answer must be feasible and no better
    # than the true optimum.
    got = probe(model)["result"]
    want_status, want = reference_lp(model)
    if got["status"] == "optimal":
        if not close(got["objective"], want, LP_REL):
            raise Mismatch(f"objective {got['objective']} against {want}")
        return
    if got["status"] != "iterationLimit":
        raise Mismatch(f"status {got['status']}")
    if got["objective"] is not None:
        better = got["objective"] > want if model.get("goal", "max") == "max" else got["objective"] < want
        if better and not close(got["objective"], want, LP_REL):
            raise Mismatch(f"objective {got['objective']} beats the optimum {want}")


def check_grg(model):
    got = probe(model)["result"]
    if got["status"] != "converged":
        raise Mismatch(f"status {got['status']}")
    n = len(model["c"])
    c = np.array(model["c"], dtype=float)
    q = np.array(model.get("q", [0.0] * n), dtype=float)
    t = np.array(model.get("t", [0.0] * n), dtype=float)
    sign = -1.0 if model.get("goal", "min") == "max" else 1.0

    def f(x):
        return sign * (c @ x + q @ (x - t) ** 2)

    cons = []
    for row, rhs, op in zip(model.get("A", []), model.get("b", []), model.get("ops", [])):
        a = np.array(row, dtype=float)
        if op == "<=":
            cons.append({"type": "ineq", "fun": lambda x, a=a, rhs=rhs: rhs - a @ x})
        elif op == ">=":
            cons.append({"type": "ineq", "fun": lambda x, a=a, rhs=rhs: a @ x - rhs})
        else:
            cons.append({"type": "eq", "fun": lambda x, a=a, rhs=rhs: a @ x - rhs})
    upper = model.get("upper", [None] * n)
    r = minimize(f, np.zeros(n), method="SLSQP", bounds=[(0.0, u) for u in upper],
                 constraints=cons, options={"ftol": 1e-12, "maxiter": 1000})
    if not r.success:
        raise Mismatch(f"minimize failed: {r.message}")
    want = sign * r.fun
    if not close(got["objective"], want, GRG_REL):
        raise Mismatch(f"objective {got['objective']} against {want}")


def check_limits(model):
    out = probe(dict(model, limits=True))
    got = out["result"]
    if got["status"] != "optimal":
        raise Mismatch(f"status {got['status']}")
    n = len(model["c"])
    x = [got["values"][k] for k in sorted(got["values"], key=lambda k: (len(k), k))]
    sign, cc, a_ub, b_ub, a_eq, b_eq, bounds = scipy_parts(model)
    for i in range(n):
        fixed = [(x[j], x[j]) if j != i else bounds[i] for j in range(n)]
        for side, direction in ((0, 1.0), (1, -1.0)):
            unit = np.zeros(n)
            unit[i] = direction
            r = linprog(unit, A_ub=a_ub or None, b_ub=b_ub or None, A_eq=a_eq or None,
                        b_eq=b_eq or None, bounds=fixed, method="highs")
            limit = out["limits"][i][side]
            if r.status == 3:
                if limit != "Unbounded":
                    raise Mismatch(f"variable {i} limit {side}: {limit} against unbounded")
                continue
            if r.status != 0:
                raise Mismatch(f"variable {i}: HiGHS status {r.status}")
            want = direction * r.fun
            if not isinstance(limit, (int, float)) or not close(limit, want, LP_REL):
                raise Mismatch(f"variable {i} limit {side}: {limit} against {want}")


def random_lp(rng, n, m, mix=False, goal="max"):
    a = np.round(rng.uniform(0.1, 5.0, size=(m, n)), 3)
    b = np.round(rng.uniform(10.0, 50.0, size=m), 3)
    ops = ["<="] * m
    if mix:
        # A lower row that the origin breaks, so phase 1 has work to do.
        ops[-1] = ">="
        b[-1] = round(float(b[-1]) / 10.0, 3)
    return {"c": np.round(rng.uniform(1.0, 9.0, size=n), 3).tolist(), "A": a.tolist(),
            "b": b.tolist(), "ops": ops, "goal": goal, "method": "simplex"}


def cases():
    rng = np.random.default_rng(20261227)
    out = []
    for k in range(8):
        n, m = int(rng.integers(2, 9)), int(rng.integers(2, 7))
        out.append((f"lp {k} ({n}x{m})", random_lp(rng, n, m, mix=k % 2 == 1), check_lp))
    for k in range(4):
        model = random_lp(rng, int(rng.integers(2, 6)), 3, mix=True, goal="min")
        out.append((f"lp min {k}", model, check_lp))
    out.append(("lp equality", {"c": [1, 2, 3], "A": [[1, 1, 1], [1, -1, 0]], "b": [10, 2],
                                "ops": ["=", ">="], "goal": "max", "method": "simplex"}, check_lp))
    out.append(("lp infeasible", {"c": [1, 1], "A": [[1, 1], [1, 1]], "b": [5, 3],
                                  "ops": [">=", "<="], "method": "simplex"}, check_lp))
    out.append(("lp unbounded", {"c": [1, 1], "A": [[1, -1]], "b": [2], "ops": ["<="],
                                 "method": "simplex"}, check_lp))
    out.append(("lp degenerate", {"c": [0.75, -150, 0.02, -6],
                                  "A": [[0.25, -60, -0.04, 9], [0.5, -90, -0.02, 3], [0, 0, 1, 0]],
                                  "b": [0, 0, 1], "ops": ["<=", "<=", "<="],
                                  "method": "simplex"}, check_lp))
    out.append(("lp bounded variables", {"c": [2, 3, 1], "A": [[1, 1, 1]], "b": [10], "ops": ["<="],
                                         "upper": [4, 3, None], "method": "simplex"}, check_lp))
    out.append(("int tie at a half", {"c": [1, 1], "A": [[2, 2]], "b": [5], "ops": ["<="],
                                      "int": [0, 1], "method": "simplex"}, check_lp))
    for k in range(5):
        model = random_lp(rng, int(rng.integers(3, 7)), 3)
        model["int"] = list(range(len(model["c"])))
        out.append((f"integer {k}", model, check_lp))
    for k in range(3):
        n = int(rng.integers(5, 10))
        weights = np.round(rng.uniform(1, 20, size=n), 0).tolist()
        model = {"c": np.round(rng.uniform(1, 30, size=n), 0).tolist(), "A": [weights],
                 "b": [round(sum(weights) / 2, 0)], "ops": ["<="], "bin": list(range(n)),
                 "method": "simplex"}
        out.append((f"binary knapsack {k}", model, check_lp))
    out.append(("integer infeasible", {"c": [1], "A": [[2], [2]], "b": [3, 3.8], "ops": [">=", "<="],
                                       "int": [0], "method": "simplex"}, check_lp))
    out.append(("integer unbounded", {"c": [1, 1], "A": [[1, -1]], "b": [2], "ops": ["<="],
                                      "int": [0, 1], "method": "simplex"}, check_lp))
    out.append(("integer with infeasible branches",
                {"c": [3, 2], "A": [[2, 2], [2, -2]], "b": [9, 1.5], "ops": ["<=", "<="],
                 "int": [0, 1], "method": "simplex"}, check_lp))
    knap = np.round(np.random.default_rng(7).uniform(10, 99, size=35), 0).tolist()
    out.append(("node limit", {"c": knap, "A": [knap], "b": [round(sum(knap) / 2) + 0.5],
                               "ops": ["<="], "int": list(range(35)), "upper": [1] * 35,
                               "method": "simplex"}, check_node_limit))
    for k in range(4):
        n = int(rng.integers(2, 6))
        model = {"c": np.round(rng.uniform(-2, 2, size=n), 3).tolist(),
                 "q": np.round(rng.uniform(0.5, 3, size=n), 3).tolist(),
                 "t": np.round(rng.uniform(-1, 4, size=n), 3).tolist(),
                 "A": [np.round(rng.uniform(0.5, 2, size=n), 3).tolist()],
                 "b": [round(float(rng.uniform(1, 4)), 3)], "ops": ["<="], "goal": "min",
                 "method": "grg"}
        out.append((f"grg convex {k}", model, check_grg))
    out.append(("grg equality", {"c": [0, 0, 0], "q": [1, 1, 1], "t": [3, 2, 1], "A": [[1, 1, 1]],
                                 "b": [3], "ops": ["="], "goal": "min", "method": "grg"}, check_grg))
    for k in range(3):
        model = random_lp(rng, int(rng.integers(2, 5)), 3)
        out.append((f"limits {k}", model, check_limits))
    out.append(("limits unbounded", {"c": [1, 1], "A": [[1, 0]], "b": [4], "ops": ["<="],
                                     "goal": "min", "method": "simplex"}, check_limits))
    return out


def main():
    global PROBE
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    PROBE = os.path.join(build, "engine", "analysis_probe")
    if not os.access(PROBE, os.X_OK):
        print(f"solver_reference: {PROBE} is not built", file=sys.stderr)
        return 2
    failed = 0
    all_cases = cases()
    for name, model, check in all_cases:
        try:
            check(model)
        except Mismatch as e:
            failed += 1
            print(f"FAIL {name}: {e}")
            print(f"     model: {json.dumps(model)}")
    print(f"solver_reference: {len(all_cases) - failed} of {len(all_cases)} cases agree")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
