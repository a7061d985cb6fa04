#!/usr/bin/env bash
# Prints how many compiled units depend on each of the given headers (by
# default the few whose changes rebuild the most), from the dependencies
# ninja recorded in a build folder after a whole build. A unity batch is one
# unit however many of its files include the header.
#
#   scripts/count_header_units.sh [BUILD_DIR] [HEADER...]
#
# HEADER is a path from the top of the checkout (model/workbook.h).
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
shift || true
if [ $# -eq 0 ]; then
    set -- ui/app/app.h model/workbook.h engine/engine.h
fi
if [ ! -f "$build/build.ninja" ]; then
    echo "no build.ninja in $build" >&2
    exit 2
fi
# Only the objects the build folder still makes count: the dependency log
# keeps the records of unity batches that a later configuration dropped.
objects=$(mktemp)
trap 'rm -f "$objects"' EXIT
ninja -C "$build" -t targets all | sed -n 's/^\(.*\.o\): .*/\1/p' >"$objects"
ninja -C "$build" -t deps | python3 -c '
import os, sys
top, build, objects, headers = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
current = set(open(objects).read().split())
wanted = {os.path.join(top, h): h for h in headers}
counts = dict.fromkeys(headers, 0)
seen = set()
counting = False
def close():
    for h in seen:
        counts[h] += 1
    seen.clear()
for line in sys.stdin:
    if not line.strip():
        continue
    if not line[0].isspace():
        close()
        counting = line.split(":", 1)[0] in current
        continue
    if not counting:
        continue
    dep = os.path.normpath(os.path.join(build, line.strip()))
    if dep in wanted:
        seen.add(wanted[dep])
close()
for h in headers:
    print(f"{counts[h]:6d}  {h}")
' "$PWD" "$build" "$objects" "$@"
