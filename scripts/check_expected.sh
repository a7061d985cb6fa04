#!/usr/bin/env bash
# Checks that no C++ source spells std::expected but core/expected.h: a
# result typed std::expected<…> can be dropped without a word, while
# calvix::Expected is [[nodiscard]] and a dropped one stops the build. Exits 0
# when clean, 1 with the lines that spell it. Replacing them all:
#   git ls-files -z '*.h' '*.cpp' ':!:core/expected.h' |
#       xargs -0 grep -lZ 'std::expected<' | xargs -0 sed -i 's/std::expected</calvix::Expected</g'
# (then include "core/expected.h" where <expected> was, and clang-format).
set -uo pipefail
cd "$(dirname "$0")/.."
if git grep -n 'std::expected\s*<' -- '*.h' '*.cpp' ':!:core/expected.h'; then
    echo "std::expected spelled above: write calvix::Expected (core/expected.h)" >&2
    exit 1
fi
echo "results checked"
