#!/usr/bin/env python3
# scripts/unity_groups.py — sorts the sources of one target into unity batches
# that cannot change each other's meaning.
#
#   unity_groups.py SIZE ALONE_LIST SOURCE...
#
# Prints one line "GROUP<TAB>SOURCE" for every source that joins a batch;
# the sources not printed compile alone. ALONE_LIST is a file naming, one a
# line, the file names that always compile alone (cmake/calvix_unity_skips.cmake
# holds them for CMake, which writes the list out).
#
# In one unity source a file sees every declaration of the files before it.
# Two files share a batch only when neither can see anything of the other
# that it could not see alone:
#   - a name that one file keeps to itself (an anonymous namespace, static,
#     a namespace-scope variable, type or alias, a macro left defined) is
#     written nowhere in the other or in the project headers it includes,
#     outside a member access;
#   - a namespace-scope function that one file defines is not declared at
#     namespace scope in the other (a new overload could win a call there);
#   - neither file has a `using namespace` at namespace scope, an operator
#     overload of its own, or includes a header known for macros that change
#     ordinary words (X11).
# The test errs on the safe side: names are compared as words, so a shared
# word costs a batch split, never a silent change of an overload's choice.
# Files are placed in order, each in the first batch with room that it does
# not clash with, so the same sources always give the same batches.
import os
import re
import sys

KEYWORDS = set("""
alignas alignof and asm auto bitand bitor bool break case catch char char8_t char16_t char32_t
class compl concept const consteval constexpr constinit const_cast continue co_await co_return
co_yield decltype default delete do double dynamic_cast else enum explicit export extern false
float for friend goto if inline int long mutable namespace new noexcept not nullptr operator or
private protected public register reinterpret_cast requires return short signed sizeof static
static_assert static_cast struct switch template this thread_local throw true try typedef typeid
typename union unsigned using virtual void volatile wchar_t while final override
""".split())
CLASS_KEYS = {"struct", "class", "union", "enum"}
MACRO_HEADERS = re.compile(r"#\s*include\s*[<\"](X11/|GL/glx)")

TOKEN = re.compile(
    r"""R"([^(\s]{0,16})\((?:.|\n)*?\)\1"|"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*'|//[^\n]*|/\*(?:.|\n)*?\*/"""
    r"""|[A-Za-z_]\w*|\d[\w.']*|::|->|[{}()\[\];,<>=.:#~!%^&*+\-|/?]|\S"""
)


def preprocess(text):
    """The text without preprocessor lines, and the macros it leaves defined."""
    defined = {}
    out = []
    lines = text.split("\n")
    i = 0
    while i < len(lines):
        line = lines[i]
        if line.lstrip().startswith("#"):
            full = line
            while full.endswith("\\") and i + 1 < len(lines):
                i += 1
                full = full[:-1] + lines[i]
            m = re.match(r"\s*#\s*define\s+([A-Za-z_]\w*)", full)
            if m:
                defined[m.group(1)] = True
            m = re.match(r"\s*#\s*undef\s+([A-Za-z_]\w*)", full)
            if m:
                defined.pop(m.group(1), None)
            out.append("")
        else:
            out.append(line)
        i += 1
    return "\n".join(out), set(defined)


def tokens(text):
    result = []
    for m in TOKEN.finditer(text):
        t = m.group(0)
        if t.startswith(("//", "/*", '"', "R\"", "'")):
            continue
        result.append(t)
    return result


def is_ident(t):
    return t[0].isalpha() or t[0] == "_"


def strip_angles(head):
    """Head tokens with template argument lists and bracketed parts removed
    (depth 0 only), keeping '(' as a marker of a parameter list."""
    out = []
    angle = 0
    paren = 0
    for i, t in enumerate(head):
        if paren:
            if t in "([":
                paren += 1
            elif t in ")]":
                paren -= 1
            continue
        if t == "<" and i > 0 and (is_ident(head[i - 1]) or head[i - 1] in (">", "template")) and head[i - 1] != "operator":
            angle += 1
            continue
        if angle:
            if t == "<":
                angle += 1
            elif t == ">":
                angle -= 1
            elif t == ">>":
                angle = max(0, angle - 2)
            continue
        if t in "([":
            out.append(t)
            paren = 1
            continue
        out.append(t)
    return out


def head_names(head, body):
    """(kind, names) declared by one namespace-scope statement: kind is
    'leak', 'function', 'alias' or 'other'."""
    while head and head[0] == "[" and len(head) > 1 and head[1] == "[":
        depth = 0
        for j, t in enumerate(head):
            depth += 1 if t == "[" else -1 if t == "]" else 0
            if depth == 0:
                head = head[j + 1:]
                break
        else:
            break
    if not head:
        return "other", []
    if head[0] == "using":
        if len(head) > 1 and head[1] == "namespace":
            return "leak", []
        if "=" in head:
            return "alias", [head[1]] if is_ident(head[1]) else []
        idents = [t for t in head if is_ident(t) and t not in KEYWORDS]
        return "alias", idents[-1:]
    if head[0] == "namespace":
        return "alias", [head[1]] if len(head) > 1 and is_ident(head[1]) else []
    if head[0] in ("static_assert", "template") and "(" not in head and "<" not in head:
        return "other", []
    flat = strip_angles(head)
    if flat and flat[0] == "template":
        flat = flat[1:]
    if flat and flat[0] == "typedef":
        idents = [t for t in flat if is_ident(t) and t not in KEYWORDS]
        return "other", idents[-1:]
    if "operator" in flat:
        k = flat.index("operator")
        op = "operator" + "".join(flat[k + 1:k + 3])
        qualified = k > 0 and flat[k - 1] == "::"
        return ("function", [] if qualified else [op])
    for k, t in enumerate(flat):
        if t in CLASS_KEYS and (k + 1 < len(flat)):
            names = []
            j = k + 1
            while j < len(flat) and flat[j] in ("class", "struct", "alignas", "("):
                j += 1
            if j < len(flat) and is_ident(flat[j]) and flat[j] not in KEYWORDS and not (j + 1 < len(flat) and flat[j + 1] == "::"):
                names.append(flat[j])
            if t == "enum" and not (k + 1 < len(flat) and flat[k + 1] in ("class", "struct")) and body:
                names += enumerators(body)
            return "other", names
        if t in ("(", "=", "{", "[", ":"):
            break
    # A function (a parameter list before any '=') or variables.
    first_paren = flat.index("(") if "(" in flat else None
    first_eq = flat.index("=") if "=" in flat else None
    if first_paren is not None and (first_eq is None or first_paren < first_eq):
        before = flat[:first_paren]
        if before and is_ident(before[-1]) and before[-1] not in KEYWORDS:
            if len(before) > 1 and before[-2] == "::":
                return "function", []
            if len(before) == 1:
                return "other", []  # a macro call such as TEST(...)
            return "function", [before[-1]]
        return "other", []
    names = []
    piece = []
    for t in flat + [","]:
        if t == ",":
            stop = [i for i, u in enumerate(piece) if u in ("=", "{", "[", "(")]
            decl = piece[: stop[0]] if stop else piece
            idents = [u for u in decl if is_ident(u) and u not in KEYWORDS]
            if idents and not (len(decl) > 1 and decl[-2] == "::"):
                names.append(idents[-1])
            piece = []
        else:
            piece.append(t)
    return "other", names


def enumerators(body):
    names = []
    depth = 0
    expect = True
    for t in body:
        if t in "({[":
            depth += 1
        elif t in ")}]":
            depth -= 1
        elif depth == 0:
            if expect and is_ident(t):
                names.append(t)
                expect = False
            elif t == ",":
                expect = True
    return names


ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
_header_words = {}


def words_of(toks):
    return {t for i, t in enumerate(toks) if is_ident(t) and not (i > 0 and toks[i - 1] in (".", "->"))}


def project_includes(text, here):
    found = []
    for name in INCLUDE.findall(text):
        for base in (here, ROOT):
            path = os.path.normpath(os.path.join(base, name))
            if os.path.isfile(path):
                found.append(path)
                break
    return found


def namespaces_of(toks):
    """The namespace names a text opens (each part of a::b::c)."""
    names = set()
    for i, t in enumerate(toks):
        if t == "namespace" and not (i > 0 and toks[i - 1] == "using"):
            j = i + 1
            while j < len(toks) and (is_ident(toks[j]) or toks[j] == "::"):
                if toks[j] != "::" and toks[j] != "inline":
                    names.add(toks[j])
                j += 1
    return names


def qualifiers_of(toks):
    """The names a text writes before `::` (looked up as namespaces or types)."""
    return {t for i, t in enumerate(toks[:-1]) if is_ident(t) and toks[i + 1] == "::"}


def header_words(path, seen):
    """The words of a project header and of every project header it reaches,
    the namespaces they open and the names they write before `::`."""
    if path in seen:
        return set(), set(), set()
    seen.add(path)
    if path not in _header_words:
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        toks = tokens(preprocess(text)[0])
        _header_words[path] = (words_of(toks), namespaces_of(toks), qualifiers_of(toks),
                               project_includes(text, os.path.dirname(path)))
    words, spaces, quals, includes = _header_words[path]
    result = set(words)
    opened = set(spaces)
    qualified = set(quals)
    for inc in includes:
        w, n, q = header_words(inc, seen)
        result |= w
        opened |= n
        qualified |= q
    return result, opened, qualified


class Unit:
    def __init__(self, path):
        self.path = path
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        self.leak = bool(MACRO_HEADERS.search(text))
        includes = project_includes(text, os.path.dirname(os.path.abspath(path)))
        text, macros = preprocess(text)
        toks = tokens(text)
        # The words this file's code is read with: its own and those of the
        # project headers it includes, whose declarations a neighbour's
        # helper of the same name would meet.
        self.words = words_of(toks)
        # The namespaces this file and its headers open, and the names they
        # write before `::`: a neighbour that writes `name::` for a
        # namespace it does not open could find one of these in place of
        # the one it means (a nested `testing` hides gtest's).
        self.namespaces = namespaces_of(toks)
        self.qualifiers = qualifiers_of(toks)
        seen = set()
        for inc in includes:
            w, n, q = header_words(inc, seen)
            self.words |= w
            self.namespaces |= n
            self.qualifiers |= q
        self.internal = set(macros)
        self.aliases = {}
        self.functions = set()
        self.declared = set()
        self.scan(toks)

    def record(self, head, body, anonymous):
        kind, names = head_names(head, body)
        if kind == "leak":
            self.leak = True
            return
        if kind == "alias":
            text = " ".join(head)
            for n in names:
                self.aliases[n] = text
            return
        is_static = "static" in head[:4]
        for n in names:
            if re.match(r"operator\W", n) and (anonymous or is_static):
                # An operator of its own could win another file's expression.
                self.leak = True
            self.declared.add(n)
            if kind == "function" and not anonymous and not is_static:
                self.functions.add(n)
            else:
                self.internal.add(n)

    def scan(self, toks):
        # The scopes open at this point: True for an anonymous namespace.
        scopes = []
        head = []
        i = 0
        n = len(toks)
        while i < n:
            t = toks[i]
            if t == "}":
                if scopes:
                    scopes.pop()
                head = []
                i += 1
                continue
            if t == ";":
                if head:
                    self.record(head, None, any(scopes))
                head = []
                i += 1
                continue
            if t == "{":
                if head and (head[0] == "namespace" or head[:1] == ["inline"] and head[1:2] == ["namespace"]):
                    named = any(is_ident(u) and u not in ("namespace", "inline") for u in head)
                    scopes.append(not named)
                    head = []
                    i += 1
                    continue
                if head == ["extern"]:
                    scopes.append(False)
                    head = []
                    i += 1
                    continue
                # A body: find its end.
                depth = 0
                j = i
                while j < n:
                    if toks[j] == "{":
                        depth += 1
                    elif toks[j] == "}":
                        depth -= 1
                        if depth == 0:
                            break
                    j += 1
                body = toks[i + 1:j]
                flat = strip_angles(head)
                is_function = (
                    "(" in flat
                    and ("=" not in flat or flat.index("(") < flat.index("="))
                    and not any(u in CLASS_KEYS for u in flat[: flat.index("(")])
                )
                i = j + 1
                if is_function:
                    self.record(head, body, any(scopes))
                    head = []
                elif any(u in CLASS_KEYS for u in head) and "=" not in head:
                    self.record(head, body, any(scopes))
                    # Declarators after the body: struct X {...} x;
                    while i < n and toks[i] != ";":
                        if is_ident(toks[i]) and toks[i] not in KEYWORDS:
                            self.internal.add(toks[i])
                        i += 1
                    head = []
                    i += 1
                else:
                    # An initialiser: the statement runs on to its ';'.
                    head = head + ["{", "}"]
                continue
            head.append(t)
            i += 1

    def clashes(self, other):
        """Whether the two cannot share a batch apart from their leaks (which
        the batching handles by order, see main)."""
        if self.internal & other.words or other.internal & self.words:
            return True
        if (self.namespaces - other.namespaces) & other.qualifiers or (other.namespaces - self.namespaces) & self.qualifiers:
            return True
        if self.functions & other.declared or other.functions & self.declared:
            return True
        for name, text in self.aliases.items():
            if name in other.words and other.aliases.get(name) != text:
                return True
        for name, text in other.aliases.items():
            if name in self.words and self.aliases.get(name) != text:
                return True
        return False


def describe(path):
    u = Unit(path)
    print(path, "leak" if u.leak else "")
    print("  internal:", sorted(u.internal))
    print("  functions:", sorted(u.functions))
    print("  aliases:", sorted(u.aliases))


def main():
    if sys.argv[1] == "--describe":
        for path in sys.argv[2:]:
            describe(path)
        return
    size = int(sys.argv[1])
    with open(sys.argv[2]) as f:
        alone = {line.strip() for line in f if line.strip()}
    units = []
    for path in sys.argv[3:]:
        if path.rsplit("/", 1)[-1] in alone or not path.endswith(".cpp"):
            continue
        units.append(Unit(path))
    # A file that leaks (a `using namespace`, an operator of its own, X11's
    # macros) changes only what the text after it reads: it may join a batch
    # as its last file, and the batch takes no file after it. A unity source
    # lists its files in the order of the target's sources, the order they
    # are placed in here, so the leaking file is the last one compiled.
    batches = []
    closed = set()
    for u in units:
        for k, b in enumerate(batches):
            if k not in closed and len(b) < size and not any(u.clashes(v) for v in b):
                b.append(u)
                if u.leak:
                    closed.add(k)
                break
        else:
            if u.leak:
                closed.add(len(batches))
            batches.append([u])
    for k, b in enumerate(batches):
        if len(b) < 2:
            continue
        for u in b:
            print(f"{k}\t{u.path}")


if __name__ == "__main__":
    main()
