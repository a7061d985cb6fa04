#!/usr/bin/env bash
# Builds the Tessary program and runs it: installs the Debian packages the
# build needs when they are missing, builds only the `calvix` target
# (RelWithDebInfo, in build/) and starts it with the arguments given, e.g.
#   ./run.sh
#   ./run.sh book.json
#   ./run.sh --sample grades
# Without a display, run it under a virtual one:
#   xvfb-run -a -s '-screen 0 1440x900x24' ./run.sh
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
install_deps "${CALVIX_RUN_PACKAGES[@]}"
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C build -j"${JOBS:-$(nproc)}" calvix >/dev/null
exec build/apps/calvix/calvix "$@"
