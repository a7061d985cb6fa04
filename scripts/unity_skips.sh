#!/usr/bin/env bash
# scripts/unity_skips.sh — finds the sources that cannot share a unity batch
# and names them in cmake/calvix_unity_skips.cmake.
#
#   scripts/unity_skips.sh [BUILD_DIR]   (default: build)
#
# Compiles every unity batch of the test executables and of the libraries
# (nothing else), takes the sources a failed batch reports errors in (a
# library's batches are already sorted by scripts/unity_groups.py, so a
# library source named here is one whose clash that check cannot see), adds
# their names to the list and compiles again, until every batch compiles (at
# most six rounds: leaving files out changes the batches, which can bring new
# neighbours together). Run it when a batch stops compiling after files were
# added or moved. Exit 0 when every batch compiles, 1 otherwise. The test
# files on the list are sorted into batches by scripts/unity_groups.py: one
# that fails there again is a clash that script does not see yet, to be
# taught to it.
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
list=cmake/calvix_unity_skips.cmake
jobs=${JOBS:-$(nproc)}
log=$(mktemp)
trap 'rm -f "$log"' EXIT

for round in 1 2 3 4 5 6; do
    cmake -S . -B "$build" -G Ninja -DCALVIX_UNITY=ON >/dev/null || exit 1
    mapfile -t batches < <(ninja -C "$build" -t targets all |
        sed -nE 's/^([^:]*\.dir\/Unity\/unity_[^:/]*_cxx\.cxx\.o):.*/\1/p')
    if ninja -C "$build" -k 0 -j "$jobs" "${batches[@]}" >"$log" 2>&1; then
        echo "unity_skips: every batch compiles (round $round)"
        exit 0
    fi
    # The sources named where the errors are, or in the include chain that
    # led to them.
    mapfile -t names < <(grep -E 'error:|In file included from|^ +from ' "$log" |
        grep -oE '[^ :,]+\.cpp' | xargs -r -n1 basename | sort -u)
    if [[ ${#names[@]} -eq 0 ]]; then
        grep -E -A20 '^FAILED' "$log" | head -60
        echo "unity_skips: a batch fails in no source; see above" >&2
        exit 1
    fi
    echo "unity_skips: round $round leaves out ${names[*]}"
    python3 - "$list" "${names[@]}" <<'EOF'
import sys
path, new = sys.argv[1], sys.argv[2:]
text = open(path).read()
head, rest = text.split("set(CALVIX_UNITY_SKIPS\n")
body, tail = rest.split(")", 1)
names = sorted({l.strip() for l in body.splitlines() if l.strip()} | set(new))
open(path, "w").write(head + "set(CALVIX_UNITY_SKIPS\n" + "".join("    " + n + "\n" for n in names) + ")" + tail)
EOF
done
echo "unity_skips: batches still fail after six rounds" >&2
exit 1
