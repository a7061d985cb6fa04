#!/usr/bin/env bash
# Builds the Tessary program and runs it: installs the Debian packages the
# build needs when they are missing, builds only the `calvix` target
# (RelWithDebInfo, in build/) and starts it with the arguments given, e.g.
#   ./run.sh
#   ./run.sh book.json
#   ./run.sh --sample grades
# Without a display, run it under a virtual one:
#   xvfb-run -a -s '-screen 0 1440x900x24' ./run.sh
# While it builds it says what it is doing on one line (a first build takes
# minutes); cmake's and ninja's whole output goes to build/run-build.log,
# whose end it prints when a step fails.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
source scripts/build_status.sh
install_deps "${CALVIX_RUN_PACKAGES[@]}"
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
mkdir -p build
log=build/run-build.log
: >"$log"
status_step "$log" "configuring" cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo || exit $?
status_step "$log" "building calvix" ninja -C build -j"${JOBS:-$(nproc)}" calvix || exit $?
exec build/apps/calvix/calvix "$@"
