#!/usr/bin/env bash
# Checks that ui's sub-folders include one another without a cycle. The
# graph has an edge a -> b when a header or source under ui/a/ (its tests/
# folders aside: a test may set up the layers above it) has an
# `#include "ui/b/…"` line. Exits 0 when the graph has no cycle, 1 with each
# cycle found, every edge of it shown with one include line that makes it.
# The back edges listed in `known` are left out of the graph and printed,
# not failed, until the folder stops including the other; a known edge that
# no longer exists fails too, so the list only shrinks.
set -uo pipefail
cd "$(dirname "$0")/.."
exec python3 - <<'PY'
import os, re, sys

# (from folder, to folder): why the lower folder still reaches up.
known = {
}
include = re.compile(r'^\s*#\s*include\s*"ui/([^/"]+)/[^"]+"')

edges = {}  # (a, b) -> [(file, line number), ...]
folders = sorted(d for d in os.listdir("ui") if os.path.isdir(os.path.join("ui", d)))
for top in folders:
    for folder, dirs, names in os.walk(os.path.join("ui", top)):
        dirs[:] = sorted(d for d in dirs if d != "tests")
        for name in sorted(names):
            if not name.endswith((".h", ".hpp", ".cpp")):
                continue
            path = os.path.join(folder, name)
            with open(path, errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = include.match(line)
                    if m and m.group(1) != top and m.group(1) in folders:
                        edges.setdefault((top, m.group(1)), []).append((path, number))

problems = []
for edge in sorted(known):
    if edge not in edges:
        problems.append(f"ui/{edge[0]} no longer includes ui/{edge[1]}: drop it from the known back edges")

graph = {f: sorted(b for (a, b) in edges if a == f and (a, b) not in known) for f in folders}

# Every cycle's strongly connected component (Tarjan), then one cycle in it.
index, low, stack, on_stack, components = {}, {}, [], set(), []
def connect(v):
    index[v] = low[v] = len(index)
    stack.append(v)
    on_stack.add(v)
    for w in graph[v]:
        if w not in index:
            connect(w)
            low[v] = min(low[v], low[w])
        elif w in on_stack:
            low[v] = min(low[v], index[w])
    if low[v] == index[v]:
        component = []
        while True:
            w = stack.pop()
            on_stack.discard(w)
            component.append(w)
            if w == v:
                break
        if len(component) > 1:
            components.append(sorted(component))
sys.setrecursionlimit(10000)
for f in folders:
    if f not in index:
        connect(f)

def one_cycle(component):
    # The shortest way back to the component's first folder.
    members, start = set(component), component[0]
    paths, todo = {start: [start]}, [start]
    while todo:
        cur = todo.pop(0)
        for w in graph[cur]:
            if w == start:
                return paths[cur] + [start]
            if w in members and w not in paths:
                paths[w] = paths[cur] + [w]
                todo.append(w)
    return component

for component in components:
    cycle = one_cycle(component)
    lines = [f"cycle among {len(component)} folders ({', '.join(component)}): " + " -> ".join(cycle)]
    for a, b in zip(cycle, cycle[1:]):
        path, number = edges[(a, b)][0]
        lines.append(f"    ui/{a} -> ui/{b}: {len(edges[(a, b)])} includes, e.g. {path}:{number}")
    problems.append("\n".join(lines))

if problems:
    print("ui folder cycles: the sub-folders of ui include one another in a cycle:", file=sys.stderr)
    for p in problems:
        print("  " + p, file=sys.stderr)
    sys.exit(1)
for (a, b) in sorted(known):
    print(f"  known back edge: ui/{a} -> ui/{b} ({len(edges[(a, b)])} includes; {known[(a, b)]})")
but = " but through the known back edges" if known else ""
print(f"ui folder cycles checked: {len(folders)} folders, {len(edges)} edges, no cycle{but}")
PY
