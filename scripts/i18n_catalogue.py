#!/usr/bin/env python3
# scripts/i18n_catalogue.py — builds and edits the interface translation
# catalogue (ui/i18n/data/catalogue.tsv) and the key fixture of its tests.
#
#   i18n_catalogue.py groups DOC...     print "group<TAB>key" for every key of
#                                       the "**Group N**" lists in DOC files
#   i18n_catalogue.py init GROUPS       write a catalogue with empty columns
#   i18n_catalogue.py merge LANG FILE   fill column LANG from "key<TAB>text"
#                                       lines (\n written as backslash-n)
#   i18n_catalogue.py missing [LANG]    count the keys still untranslated
#
# The build reads only the catalogue; this script is for the people who
# edit it.
import re
import sys

CATALOGUE = "ui/i18n/data/catalogue.tsv"
LANGS = ["es", "el", "zh", "ja", "ko", "ru", "pt", "de", "cs", "fr",
         "sr", "tr", "pl", "it", "uk", "vi", "nl", "ro"]
# The languages that translate each group.
GROUP_LANGS = {
    1: LANGS,
    2: "es el zh ja ko ru pt de cs fr sr pl it uk nl ro".split(),
    3: "es el zh ja ko ru pt de cs fr sr pl it uk ro".split(),
    4: "es zh ja ko ru pt de cs fr sr ro".split(),
    5: "el ja pt de cs pl it uk nl ro".split(),
    6: "es zh ja ko ru pt de cs fr sr".split(),
    7: "el ja pt cs pl it uk nl ro".split(),
    8: "es el ja pt pl it uk ro".split(),
    9: "el ja pt pl it uk ro".split(),
    10: "es el pl it uk ro".split(),
    11: "el pl it uk ro".split(),
    12: "ja pt de ro".split(),
    13: "ja pt ro".split(),
    14: ["ja"],
    15: ["ro"],
}


def groups(paths):
    out = []
    for path in paths:
        lines = open(path, encoding="utf-8").read().split("\n")
        for i, line in enumerate(lines):
            m = re.match(r"\*\*Group (\d+)\*\* \((\d+) texts?;", line)
            if not m:
                continue
            group, count = int(m.group(1)), int(m.group(2))
            body = lines[i + 1]
            keys = re.findall(r'"([^"]*)"', body)
            if len(keys) != count:
                sys.exit(f"group {group}: {len(keys)} keys, expected {count}")
            out += [(group, k) for k in keys]
    return out


def read_catalogue():
    rows = [l.split("\t") for l in open(CATALOGUE, encoding="utf-8").read().split("\n") if l]
    return rows[0], rows[1:]


def write_catalogue(header, rows):
    with open(CATALOGUE, "w", encoding="utf-8") as f:
        for r in [header] + rows:
            f.write("\t".join(r) + "\n")


def main():
    cmd = sys.argv[1]
    if cmd == "groups":
        for g, k in groups(sys.argv[2:]):
            print(f"{g}\t{k}")
    elif cmd == "init":
        rows = [l.split("\t", 1) for l in open(sys.argv[2], encoding="utf-8").read().split("\n") if l]
        write_catalogue(["key", "group"] + LANGS, [[k, g] + [""] * len(LANGS) for g, k in rows])
    elif cmd == "merge":
        lang, path = sys.argv[2], sys.argv[3]
        header, rows = read_catalogue()
        col = header.index(lang)
        index = {r[0]: r for r in rows}
        bad = 0
        for n, line in enumerate(open(path, encoding="utf-8").read().split("\n"), 1):
            if not line.strip():
                continue
            if "\t" not in line:
                print(f"{path}:{n}: no tab: {line}")
                bad += 1
                continue
            key, text = line.split("\t", 1)
            row = index.get(key)
            if row is None:
                print(f"{path}:{n}: not a key: {key!r}")
                bad += 1
            elif lang not in GROUP_LANGS[int(row[1])]:
                print(f"{path}:{n}: {lang} does not translate {key!r} (group {row[1]})")
                bad += 1
            else:
                row[col] = text
        write_catalogue(header, rows)
        if bad:
            sys.exit(f"{bad} lines refused")
    elif cmd == "missing":
        header, rows = read_catalogue()
        for lang in sys.argv[2:] or LANGS:
            col = header.index(lang)
            todo = [r[0] for r in rows if lang in GROUP_LANGS[int(r[1])] and not r[col]]
            print(f"{lang}: {len(todo)} missing")
            if sys.argv[2:]:
                for k in todo:
                    print(f"  {k}")


main()
