#!/usr/bin/env bash
# Checks that every C++ source of the repository is formatted as .clang-format
# says; lists the files that are not. Exits non-zero when any file differs.
# Formatting them: git ls-files -z '*.h' '*.cpp' | xargs -0 clang-format -i
#
# clang-format checks a hundred files a call, as many calls at once as JOBS
# (default: the cores): starting it once per file cost more than the
# formatting itself.
set -uo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
report=$(mktemp)
trap 'rm -f "$report"' EXIT
git ls-files -z '*.h' '*.cpp' |
    xargs -0 -n 100 -P "$jobs" clang-format --dry-run -Werror >/dev/null 2>"$report"
status=$?
# Each unformatted file is named in the lines of its warnings.
mapfile -t bad < <(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' \
    "$report" | sort -u)
if [[ ${#bad[@]} -gt 0 ]]; then
    echo "not formatted (clang-format -i fixes them):" >&2
    printf '  %s\n' "${bad[@]}" >&2
    exit 1
fi
if [[ $status -ne 0 ]]; then
    echo "clang-format failed:" >&2
    head -n 20 "$report" >&2
    exit 1
fi
echo "formatting checked"
