// formats/shared/part_name.cpp — part keys, splitting and target resolution.
#include "formats/shared/part_name.h"

#include <vector>

namespace calvix::xlsx {

// Turns part names and relationship targets into comparable or resolved forms, with no state kept
// between calls. part_key folds slashes and case for lookup, while split_part_name and
// resolve_part_target keep the case as written, so their results still differ from a lookup key.
// split_part_name returns views into its argument, which must outlive the result.
std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::string part_key(std::string_view name) {
    std::size_t start = 0;
    while (start < name.size() && (name[start] == '/' || name[start] == '\\')) ++start;
    std::string key(name.substr(start));
    for (char& c : key) {
        if (c == '\\') {
            c = '/';
        } else if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return key;
}

SplitPartName split_part_name(std::string_view name) {
    while (!name.empty() && name.front() == '/') name.remove_prefix(1);
    const std::size_t slash = name.rfind('/');
    if (slash == std::string_view::npos) return {std::nullopt, name};
    return {name.substr(0, slash), name.substr(slash + 1)};
}

namespace {

// Runs for the folder and then for the target on one list, so a ".." in the target can pop what
// the folder pushed: "xl/worksheets" then "../media/a.png" leaves xl, media, a.png.
void push_segments(std::vector<std::string>& segments, std::string_view path) {
    std::size_t start = 0;
    // At start == size the pass sees an empty segment and skips it, so an empty path or a trailing
    // '/' adds nothing.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view seg = path.substr(start, end - start);
        if (seg == "..") {
            if (!segments.empty()) segments.pop_back();
        } else if (!seg.empty() && seg != ".") {
            segments.emplace_back(seg);
        }
        start = end + 1;
    }
}

}  // namespace

std::string resolve_part_target(std::optional<std::string_view> folder, std::string_view target) {
    std::string t(target);
    for (char& c : t) {
        if (c == '\\') c = '/';
    }
    // Cut before splitting, so a '/' or ".." inside the fragment cannot alter the path.
    if (const std::size_t hash = t.find('#'); hash != std::string::npos) t.resize(hash);
    std::vector<std::string> segments;
    if (!t.starts_with('/') && folder) {
        std::string f(*folder);
        for (char& c : f) {
            if (c == '\\') c = '/';
        }
        push_segments(segments, f);
    }
    push_segments(segments, t);
    std::string out;
    for (const std::string& s : segments) {
        if (!out.empty()) out.push_back('/');
        out += s;
    }
    return out;
}

}  // namespace calvix::xlsx
