#!/usr/bin/python3
# scripts/bench_report.py — the figures of Google Benchmark JSON results
# beside their targets: one line a benchmark (its median when repeated), then
# a line per target met or missed, and a summary.
#
#   scripts/bench_report.py TARGETS RESULT.json...
#
# TARGETS is bench/targets.txt (its header says the format). Exit 0 when
# every target whose benchmark ran is met, 1 when one is missed or a
# benchmark reported an error.
import fnmatch
import json
import statistics
import sys

STANDARD = {
    "name", "family_index", "per_family_instance_index", "run_name", "run_type",
    "repetitions", "repetition_index", "threads", "iterations", "real_time", "cpu_time",
    "time_unit", "aggregate_name", "aggregate_unit", "error_occurred", "error_message",
    "items_per_second", "bytes_per_second", "label",
}
TO_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
SUFFIX = {"k": 1e3, "M": 1e6, "G": 1e9}


def number(text):
    if text and text[-1] in SUFFIX:
        return float(text[:-1]) * SUFFIX[text[-1]]
    return float(text)


def read_targets(path):
    targets = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            name, measure, bound = line.split()
            op, value = bound[:2], number(bound[2:])
            if op not in ("<=", ">="):
                raise SystemExit(f"bench_report: the bound '{bound}' is neither <=N nor >=N")
            targets.append((name, measure, op, value, bound))
    return targets


def figures(paths):
    """run name -> the median of its repetitions (fields of one result), and
    run name -> the error a benchmark reported (kept apart: a user counter
    may have any name)."""
    runs = {}
    for path in paths:
        try:
            with open(path, encoding="utf-8") as f:
                data = json.load(f)
        except (OSError, ValueError) as e:
            print(f"bench_report: {path} is unreadable: {e}", file=sys.stderr)
            continue
        for b in data.get("benchmarks", []):
            if b.get("run_type") == "aggregate":
                continue
            runs.setdefault(b.get("run_name", b["name"]), []).append(b)
    out, failures = {}, {}
    for name, reps in runs.items():
        errors = [r for r in reps if r.get("error_occurred")]
        if errors:
            failures[name] = errors[0].get("error_message", "error")
            continue
        merged = {"time_unit": reps[0].get("time_unit", "ns"), "repetitions": len(reps)}
        for key in reps[0]:
            if key in STANDARD and key not in ("real_time", "cpu_time", "items_per_second",
                                               "bytes_per_second"):
                continue
            values = [r[key] for r in reps if isinstance(r.get(key), (int, float))]
            if values:
                merged[key] = statistics.median(values)
        out[name] = merged
    return out, failures


def measure_of(fig, measure, all_figs):
    ns = fig["real_time"] * TO_NS[fig["time_unit"]]
    if measure.startswith("time_"):
        return ns / TO_NS[measure[5:]]
    if measure.startswith("ratio:"):
        other = [f for n, f in all_figs.items() if fnmatch.fnmatchcase(n, measure[6:])]
        if len(other) != 1:
            return None
        return ns / (other[0]["real_time"] * TO_NS[other[0]["time_unit"]])
    return fig.get(measure)


def short(value):
    for limit, suffix in ((1e9, "G"), (1e6, "M"), (1e3, "k")):
        if abs(value) >= limit:
            return f"{value / limit:.3g}{suffix}"
    return f"{value:.3g}"


def main():
    if len(sys.argv) < 3:
        raise SystemExit("usage: bench_report.py TARGETS RESULT.json...")
    targets = read_targets(sys.argv[1])
    figs, failures = figures(sys.argv[2:])
    missed = met = 0
    for name in sorted(failures):
        print(f"{name}  ERROR {failures[name]}")
    for name in sorted(figs):
        fig = figs[name]
        parts = [f"{fig['real_time']:.4g} {fig['time_unit']}"]
        for key in sorted(fig):
            if key in ("real_time", "cpu_time", "time_unit", "repetitions"):
                continue
            parts.append(f"{key}={short(fig[key])}")
        line = f"{name}  " + "  ".join(parts)
        for tname, measure, op, value, bound in targets:
            if not fnmatch.fnmatchcase(name, tname):
                continue
            got = measure_of(fig, measure, figs)
            if got is None:
                line += f"\n    target {measure} {bound}: not measured"
                missed += 1
                continue
            ok = got <= value if op == "<=" else got >= value
            line += f"\n    target {measure} {bound}: {short(got)} {'met' if ok else 'MISSED'}"
            met += ok
            missed += not ok
        print(line)
    ran = [t for t in targets if any(fnmatch.fnmatchcase(n, t[0]) for n in figs)]
    print(f"{len(figs)} benchmarks; {met} targets met, {missed} missed, "
          f"{len(targets) - len(ran)} not run; {len(failures)} errors")
    return 1 if missed or failures else 0


if __name__ == "__main__":
    sys.exit(main())
