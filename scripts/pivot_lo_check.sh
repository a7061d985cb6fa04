#!/usr/bin/env bash
# Checks Tessary's pivot statistics against LibreOffice Calc: the peer script
# (scripts/pivot_lo_peer.py) generates a 10,000-row source and has Calc pivot
# it through UNO; the pivot suite then computes the same report from the
# same CSV and compares every item's Sum, Count, Average and StdDev to 15
# significant digits.
#
#   scripts/pivot_lo_check.sh [BUILD_DIR]   (default: build)
#
# Installs libreoffice-calc-nogui and python3-uno (without recommended
# packages) when they are missing. Exit 0 when every item agrees, 1 on a
# difference, 2 when the check cannot run.
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
tests=$build/engine/engine_pivot_tests
if [[ ! -x $tests ]]; then
    echo "pivot_lo_check: $tests is not built" >&2
    exit 2
fi

source scripts/calc_peer.sh
ensure_calc pivot_lo_check
/usr/bin/python3 -c "import uno" 2>/dev/null || install_peer_package pivot_lo_check python3-uno

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The system interpreter: the one python3-uno installs the bridge for.
if ! /usr/bin/python3 scripts/pivot_lo_peer.py "$work"; then
    echo "pivot_lo_check: the LibreOffice side failed" >&2
    exit 2
fi
if PIVOT_PEER_DIR=$work "$tests" --gtest_filter='PivotPeer.*' >"$work/log" 2>&1 &&
    grep -q '\[  PASSED  \] 1 test' "$work/log"; then
    echo "pivot_lo_check: every item agrees with LibreOffice Calc"
    exit 0
fi
cat "$work/log"
exit 1
