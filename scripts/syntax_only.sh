#!/usr/bin/env bash
# syntax_only.sh DIR JOBS OBJECT...: has the compiler of the configured build
# folder DIR read the source of each OBJECT with its own command and
# -fsyntax-only, JOBS at a time, and fails when it refuses one.
#
# Why: test.sh's GCC stage must see every source GCC refuses, but only a few
# libraries need GCC's objects (the suites that cannot run under the
# sanitizers). Parsing and instantiating is what finds a refused source;
# code generation, which this skips, is a third to a half of an -O0
# compile of the command and interface sources.
set -euo pipefail
dir=$1 jobs=$2
shift 2
(($#)) || exit 0

# What the compiles read that the build makes first: the precompiled headers
# and the generated sources among the objects' inputs. Not the programs a
# test's objects wait for (their order-only inputs): those would be built
# whole.
mapfile -t made < <(comm -12 <(ninja -C "$dir" -t inputs "$@" | sort -u) \
    <(ninja -C "$dir" -t targets all |
        sed -nE 's/^(.*): CUSTOM_COMMAND$/\1/p; s/^(.*\.(gch|pch)): CXX_COMPILER_.*$/\1/p' | sort -u))
if ((${#made[@]})); then
    ninja -C "$dir" -j "$jobs" "${made[@]}"
fi

# One edge per object in a ninja file of its own, so that ninja runs them
# in parallel, prints the refused ones and keeps its log apart from the
# folder's. Each command is the object's own without the caching launcher:
# ccache cannot keep a compile that writes no object.
launcher='^(.* -E env( [^ ]+=[^ ]*)* )?[^ ]*ccache (.*)$'
{
    echo 'builddir = syntax_only'
    echo 'rule syntax'
    echo '  command = $cmd -fsyntax-only && : > $out'
    echo '  description = reading $in'
    echo '  depfile = $out.d'
    echo '  deps = gcc'
    while IFS= read -r cmd; do
        [[ $cmd =~ $launcher ]] && cmd=${BASH_REMATCH[3]}
        [[ $cmd =~ \ -o\ ([^ ]+) ]] || { echo "no object in: $cmd" >&2; exit 1; }
        obj=${BASH_REMATCH[1]}
        [[ $cmd =~ \ -c\ ([^ ]+) ]] || { echo "no source in: $cmd" >&2; exit 1; }
        src=${BASH_REMATCH[1]}
        # A dependency file of its own, named for the check, so that a
        # second check reads again only what a changed header reaches and the
        # build's own file is left alone.
        [[ $cmd =~ \ -MF\ ([^ ]+) ]] && cmd=${cmd/ -MF ${BASH_REMATCH[1]} / -MF $obj.syntax.d }
        cmd=${cmd/ -MT $obj / -MT $obj.syntax }
        printf 'build %s.syntax: syntax %s\n  cmd = %s\n' "$obj" "$src" "${cmd//\$/\$\$}"
    done < <(ninja -C "$dir" -t commands -s "$@")
} >"$dir/syntax_only.ninja"
mkdir -p "$dir/syntax_only"
ninja -C "$dir" -f syntax_only.ninja -j "$jobs" -k 0
