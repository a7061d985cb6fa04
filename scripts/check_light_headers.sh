#!/usr/bin/env bash
# Checks that the most included headers stay light: none of them may reach,
# through the project headers it includes, <nlohmann/json.hpp>, <filesystem>
# or <imgui.h> (each costs seconds in every unit that includes it). The set
# is the headers named below and every project header that more than
# LIGHT_HEADERS_FROM (100) source files of the tree include. Exits 0 when
# clean, 1 with the offending headers and the include chain that reaches the
# heavy one. The few known exceptions listed in `known` are printed, not
# failed, until their header is made light; an exception that no longer
# holds fails too, so the list only shrinks.
#
# The interface's vocabulary (ui/app_state/) lies under the App and every
# panel: none of its headers may reach, through the project headers it
# includes, a header of the App's folder or of a panel (any ui/ folder the
# vocabulary is not built on), and those that more than VOCABULARY_FROM (20)
# source files include may not reach <nlohmann/json.hpp> (but the known
# exceptions) nor <imgui.h>.
set -uo pipefail
cd "$(dirname "$0")/.."
exec python3 - "${LIGHT_HEADERS_FROM:-100}" "${VOCABULARY_FROM:-20}" <<'PY'
import os, re, sys

threshold = int(sys.argv[1])
vocabulary_threshold = int(sys.argv[2])
vocabulary = "ui/app_state/"
# The ui/ folders the vocabulary is built on (its library's dependencies).
vocabulary_below = {"app_state", "command_rows", "editor", "formula_text", "grid_selection",
                    "grid_cell", "widgets", "theme", "toolkit", "host", "printing", "i18n"}
named = [
    "model/workbook.h", "model/sheet.h", "engine/engine.h", "engine/document.h",
    "ui/app/app.h", "core/value.h", "engine/engine_access.h", "ui/app_state/app_access.h",
]
heavy = ["nlohmann/json.hpp", "filesystem", "imgui.h"]
# (header, heavy header it still reaches): why.
known = {
    ("ui/app/app.h", "nlohmann/json.hpp"): "the App's command entry and queues pass JSON values",
    # The toolkit is the layer over the immediate-mode library.
    ("ui/toolkit/visuals.h", "imgui.h"): "Visuals holds the toolkit's style by value",
    ("ui/widgets/widget_response.h", "imgui.h"): "Response holds the toolkit's rectangle corners by value",
    ("ui/toolkit/context.h", "imgui.h"): "the toolkit context holds its Visuals",
}
modules = [d for d in sorted(os.listdir(".")) if os.path.isdir(d) and not d.startswith((".", "build"))]
include = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')

files = set()
for top in modules:
    for folder, dirs, names in os.walk(top):
        dirs[:] = [d for d in dirs if not d.startswith("build")]
        files.update(os.path.join(folder, n) for n in names if n.endswith((".h", ".hpp", ".cpp")))

direct = {}
def includes(path):
    if path not in direct:
        found = []
        with open(path, errors="replace") as f:
            for line in f:
                m = include.match(line)
                if not m:
                    continue
                name = m.group(2)
                if m.group(1) == "<":
                    found.append(("<", name))
                    continue
                local = os.path.normpath(os.path.join(os.path.dirname(path), name))
                if name in files:
                    found.append(('"', name))
                elif local in files:
                    found.append(('"', local))
        direct[path] = found
    return direct[path]

reach = {}
def closure(path):
    # Every header reached from `path`, each with the header that included it.
    if path in reach:
        return reach[path]
    seen = {path: None}
    todo = [path]
    while todo:
        cur = todo.pop()
        for kind, name in includes(cur):
            key = name if kind == '"' else "<" + name + ">"
            if key not in seen:
                seen[key] = cur
                if kind == '"':
                    todo.append(name)
    reach[path] = seen
    return seen

counts = {}
for path in sorted(files):
    if path.endswith(".cpp"):
        for h in closure(path):
            if h.endswith((".h", ".hpp")) and not h.startswith("<"):
                counts[h] = counts.get(h, 0) + 1

checked = list(named)
checked += sorted(h for h, n in counts.items() if n > threshold and h not in named)
problems = []
exceptions = []
for (h, big) in sorted(known):
    if h not in files or "<" + big + ">" not in closure(h):
        problems.append(f"{h} no longer reaches <{big}>: drop it from the known exceptions")
for h in checked:
    if h not in files:
        problems.append(f"{h}: listed but not found")
        continue
    seen = closure(h)
    for big in heavy:
        key = "<" + big + ">"
        if key in seen and (h, big) in known:
            exceptions.append(f"{h} reaches {key} ({known[(h, big)]})")
        elif key in seen:
            chain, cur = [key], seen[key]
            while cur is not None:
                chain.append(cur)
                cur = seen[cur]
            problems.append(f"{h} ({counts.get(h, 0)} files) includes {key}: " + " <- ".join(chain))
def chain_to(seen, key):
    chain, cur = [key], seen[key]
    while cur is not None:
        chain.append(cur)
        cur = seen[cur]
    return " <- ".join(chain)

vocabulary_headers = sorted(h for h in files if h.startswith(vocabulary) and h.endswith(".h"))
for h in vocabulary_headers:
    seen = closure(h)
    for key in sorted(seen):
        parts = key.split("/")
        if key.startswith("ui/") and len(parts) > 2 and parts[1] not in vocabulary_below:
            problems.append(f"{h} reaches {key}, above the vocabulary: " + chain_to(seen, key))
            break
    if counts.get(h, 0) <= vocabulary_threshold or h in checked:
        continue
    for big in ["nlohmann/json.hpp", "imgui.h"]:
        key = "<" + big + ">"
        if key in seen and (h, big) in known:
            exceptions.append(f"{h} reaches {key} ({known[(h, big)]})")
        elif key in seen:
            problems.append(f"{h} ({counts.get(h, 0)} files) includes {key}: " + chain_to(seen, key))
if problems:
    print("light headers: these headers reach a heavy header:", file=sys.stderr)
    for p in problems:
        print("  " + p, file=sys.stderr)
    sys.exit(1)
for e in exceptions:
    print("  known exception: " + e)
print(f"light headers checked: none of {len(checked)} headers reaches json.hpp, filesystem or imgui.h but the known exceptions")
print(f"vocabulary checked: none of {len(vocabulary_headers)} headers of {vocabulary} reaches the App or a panel, "
      f"none included by more than {vocabulary_threshold} files reaches json.hpp or imgui.h but the known exceptions")
PY
