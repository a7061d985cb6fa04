#!/usr/bin/env bash
# Checks that every C++ source of the repository is formatted as .clang-format
# says; lists the files that are not. Exits non-zero when any file differs.
# Formatting them: git ls-files -z '*.h' '*.cpp' | xargs -0 clang-format -i
set -uo pipefail
cd "$(dirname "$0")/.."
bad=()
while IFS= read -r -d '' file; do
    clang-format --dry-run -Werror "$file" >/dev/null 2>&1 || bad+=("$file")
done < <(git ls-files -z '*.h' '*.cpp')
if [[ ${#bad[@]} -gt 0 ]]; then
    echo "not formatted (clang-format -i fixes them):" >&2
    printf '  %s\n' "${bad[@]}" >&2
    exit 1
fi
echo "formatting checked"
