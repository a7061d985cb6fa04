#!/usr/bin/env python3
"""header_units.py ROOT LIST: the headers that need a source of their own to
be compiled alone.

LIST names one file a line: a header as "h PATH", a source compiled on its
own (no precompiled or forced header, no unity batch) as "s PATH", paths
relative to ROOT or absolute. Prints, one a line and relative to ROOT, each
header that no such source includes before anything else: a source whose
first directive is #include "that header", with only comments and blank
lines above it, already compiles the header alone, so the header's own unit
would read the same text a second time.
"""
import os
import re
import sys

INCLUDE = re.compile(r'#\s*include\s*"([^"]+)"')


def first_directive(text):
    """The first line of text that is neither blank nor comment, or None."""
    pos, size = 0, len(text)
    while pos < size:
        if text.startswith("//", pos):
            end = text.find("\n", pos)
            pos = size if end < 0 else end + 1
        elif text.startswith("/*", pos):
            end = text.find("*/", pos + 2)
            if end < 0:
                return None
            pos = end + 2
        elif text[pos].isspace():
            pos += 1
        else:
            end = text.find("\n", pos)
            return text[pos:] if end < 0 else text[pos:end]
    return None


def first_header(root, source):
    """The header source includes first, relative to root, or None."""
    try:
        with open(source, encoding="utf-8", errors="replace") as f:
            line = first_directive(f.read())
    except OSError:
        return None
    match = INCLUDE.match(line or "")
    if not match:
        return None
    name = match.group(1)
    # Quoted includes look beside the including file first, then at the
    # include root.
    for base in (os.path.dirname(source), root):
        path = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(path):
            return os.path.relpath(path, root)
    return None


def main():
    root, listing = os.path.abspath(sys.argv[1]), sys.argv[2]
    headers, covered = [], set()
    with open(listing, encoding="utf-8") as f:
        for line in f:
            kind, _, path = line.rstrip("\n").partition(" ")
            if not path:
                continue
            path = os.path.join(root, path)
            if kind == "h":
                headers.append(os.path.relpath(path, root))
            elif kind == "s":
                header = first_header(root, path)
                if header:
                    covered.add(header)
    for header in headers:
        if header not in covered:
            print(header)


if __name__ == "__main__":
    main()
