// functions/text/regex_pattern.cpp — pattern compilation and its memo.
#include "functions/text/regex_pattern.h"

#include <re2/re2.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace calvix::functions {

namespace {

// The memo of one thread: the most recently used patterns first. A failed
// compile is remembered too (as a null program), so a bad pattern lifted over
// a column fails fast.
struct CompiledPattern {
    // Part of the key: the same pattern with the other case setting is a separate entry.
    bool ignore_case = false;
    // The pattern as the caller wrote it, before named groups are translated, so a lookup needs no
    // translation.
    std::string pattern;
    std::unique_ptr<const re2::RE2> program;
};

constexpr std::size_t kMemoSize = 4;

// Each thread has its own list, so no locking is needed, but a program must not be handed to code
// that outlives the entry.
std::vector<CompiledPattern>& memo() {
    thread_local std::vector<CompiledPattern> patterns;
    return patterns;
}

std::unique_ptr<const re2::RE2> compile(std::string_view pattern, bool ignore_case) {
    // Both limits are tested before the engine sees the pattern, the cheap length test first.
    if (pattern.size() > kMaxPatternBytes || group_nesting(pattern) > kMaxPatternNesting)
        return nullptr;
    re2::RE2::Options options;
    options.set_case_sensitive(!ignore_case);
    options.set_log_errors(false);
    // RE2 takes a single memory limit, so the two budgets are added: 4 MiB + 4 MiB = 8,388,608
    // bytes.
    options.set_max_mem(static_cast<std::int64_t>(kPatternProgramBytes + kPatternCacheBytes));
    const std::string translated = translate_named_groups(pattern);
    auto program = std::make_unique<const re2::RE2>(translated, options);
    // Covers syntax errors as well as patterns that exceed the memory limit.
    if (!program->ok()) return nullptr;
    return program;
}

// Skips a character class starting at `i` ('['); returns the index after it.
std::size_t skip_class(std::string_view p, std::size_t i) noexcept {
    ++i;
    if (i < p.size() && p[i] == '^') ++i;
    if (i < p.size() && p[i] == ']') ++i;  // a leading ']' is literal
    while (i < p.size() && p[i] != ']') {
        // An escape skips two characters, so an escaped "]" does not end the class.
        if (p[i] == '\\')
            ++i;
        else if (p[i] == '[' && i + 1 < p.size() && p[i + 1] == ':') {
            // Jumps over a named class such as `[:alpha:]`; otherwise the "]" in `[[:alpha:]]`
            // that belongs to it would be taken for the end.
            const std::size_t close = p.find(":]", i + 2);
            if (close != std::string_view::npos) i = close + 1;
        }
        ++i;
    }
    // Clamped because an unclosed class or a trailing backslash can carry `i` to or past the end.
    return std::min(i + 1, p.size());
}

}  // namespace

std::string translate_named_groups(std::string_view p) {
    std::string out;
    out.reserve(p.size() + 8);
    for (std::size_t i = 0; i < p.size();) {
        if (p[i] == '\\') {
            // At a trailing backslash `substr` gives just that one character, and `i` passing the
            // end stops the loop.
            out.append(p.substr(i, 2));
            i += 2;
        } else if (p[i] == '[') {
            const std::size_t end = skip_class(p, i);
            out.append(p.substr(i, end - i));
            // `(?<y>a)` becomes `(?P<y>a)`. A following "=" or "!" marks a lookbehind, not a name,
            // and is copied as it stands.
            i = end;
        } else if (p.compare(i, 3, "(?<") == 0 && i + 3 < p.size() && p[i + 3] != '=' &&
                   p[i + 3] != '!') {
            out.append("(?P<");
            i += 3;
        } else {
            out.push_back(p[i++]);
        }
    }
    return out;
}

int group_nesting(std::string_view p) noexcept {
    int depth = 0;
    int deepest = 0;
    for (std::size_t i = 0; i < p.size();) {
        if (p[i] == '\\') {
            i += 2;
        } else if (p[i] == '[') {
            i = skip_class(p, i);
        } else {
            if (p[i] == '(') deepest = std::max(deepest, ++depth);
            // A stray ")" must not push the depth below zero, or later groups would be
            // undercounted; the compile step judges whether the pattern is balanced.
            if (p[i] == ')' && depth > 0) --depth;
            ++i;
        }
    }
    return deepest;
}

calvix::Expected<const re2::RE2*, ErrorKind> compile_pattern(std::string_view pattern,
                                                             bool ignore_case) {
    std::vector<CompiledPattern>& patterns = memo();
    auto found = std::find_if(patterns.begin(), patterns.end(), [&](const CompiledPattern& p) {
        return p.ignore_case == ignore_case && p.pattern == pattern;
    });
    if (found == patterns.end()) {
        // Drops the least recently used entry, which is always last, before the new one goes in
        // front.
        if (patterns.size() == kMemoSize) patterns.pop_back();
        patterns.insert(patterns.begin(), CompiledPattern{ignore_case, std::string(pattern),
                                                          compile(pattern, ignore_case)});
    } else if (found != patterns.begin()) {
        // Brings the hit to the front and shifts those before it back by one: A, B, C, D with a
        // hit on C becomes C, A, B, D.
        std::rotate(patterns.begin(), found, found + 1);
    }
    // Whether found or new, the wanted entry is now in front.
    const re2::RE2* program = patterns.front().program.get();
    if (program == nullptr) return std::unexpected(ErrorKind::Value);
    return program;
}

}  // namespace calvix::functions
