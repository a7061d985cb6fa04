// formats/xlsx/write/link_paths.cpp — resolving kept external-link targets against
// the folder a workbook was read from, and writing them relative to the
// folder it is saved into.
#include "formats/xlsx/write/link_paths.h"

#include <memory>
#include <string>
#include <vector>

#include "core/name_compare.h"
#include "formats/shared/xml/xml_text.h"
#include "formats/xlsx/passthrough/kept_content.h"
#include "formats/xlsx/passthrough/relationship_kinds.h"
#include "formats/xlsx/write/kept_sheet_content.h"
#include "model/workbook.h"

namespace calvix::xlsx {

namespace {

using Parts = std::pair<std::string, std::vector<std::string>>;

// Windows rules, and "/" as the root of the paths of this system.
std::optional<Parts> split_folder(std::string_view path) {
    // A path that begins with two slashes goes to absolute_path_parts instead, since by Windows
    // rules it can name a network share and not the root "/".
    if (path.starts_with('/') && !path.starts_with("//")) {
        Parts parts{"/", {}};
        std::size_t i = 0;
        // Runs of slashes count as one and a slash at the end adds nothing: "/home//a/./b/../c/"
        // gives the root "/" with home, a and c.
        while (i < path.size()) {
            while (i < path.size() && path[i] == '/') ++i;
            std::size_t end = i;
            while (end < path.size() && path[end] != '/') ++end;
            const std::string_view part = path.substr(i, end - i);
            i = end;
            if (part.empty() || part == ".") continue;
            if (part == "..") {
                // A ".." at the root is ignored here, whereas in rewritten a target that climbs
                // above the root makes the whole rewrite give up.
                if (!parts.second.empty()) parts.second.pop_back();
                continue;
            }
            parts.second.emplace_back(part);
        }
        return parts;
    }
    return absolute_path_parts(path);
}

bool has_scheme(std::string_view target) {
    const std::size_t colon = target.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!letter(target[0])) return false;
    for (const char c : target.substr(0, colon))
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
    return true;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The lead byte tells how many continuation bytes (10xxxxxx) must follow, 0 to 3. The count 4
// stands for a byte that cannot lead a character, such as a stray 0x80.
bool valid_utf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t n = c < 0x80             ? 0
                              : (c & 0xE0) == 0xC0 ? 1
                              : (c & 0xF0) == 0xE0 ? 2
                              : (c & 0xF8) == 0xF0 ? 3
                                                   : 4;
        // i + n is the index of the character's last byte, so a character cut short by the end of
        // the text is refused before the loop below could read past it.
        if (n == 4 || i + n >= s.size()) return false;
        for (std::size_t k = 1; k <= n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n + 1;
    }
    return true;
}

// Each % and two characters that read as a base-16 byte (an optional
// leading + accepted, as an integer parser reads it) become that byte;
// when the result is no UTF-8 the segment stands as written.
std::string percent_decode(std::string_view segment) {
    std::string out;
    for (std::size_t i = 0; i < segment.size(); ++i) {
        // Both characters after the % must lie inside the segment; a % closer to the end is copied
        // as it is.
        if (segment[i] == '%' && i + 2 < segment.size()) {
            const int a = hex_value(segment[i + 1]);
            const int b = hex_value(segment[i + 2]);
            // "%20" gives 2 * 16 + 0 = 32, a space; "%+5" gives 5; "%zz" gives -1, so its % is
            // copied as plain text.
            const int value = segment[i + 1] == '+' && b >= 0 ? b
                              : a >= 0 && b >= 0              ? a * 16 + b
                                                              : -1;
            if (value >= 0) {
                out.push_back(static_cast<char>(value));
                i += 2;
                continue;
            }
        }
        out.push_back(segment[i]);
    }
    return valid_utf8(out) ? out : std::string(segment);
}

// One path component in two forms: the decoded name, used to compare with folder names and in file
// URLs, and the text that goes into a relative target.
struct Component {
    std::string plain;
    std::string written;
};

// The new target, or none to leave it as it is.
std::optional<std::string> rewritten(std::string_view target, const Parts& source,
                                     const Parts& folder) {
    // Only a target relative to the source folder changes its meaning when the workbook moves;
    // rooted targets and URLs are left as they are.
    if (target.empty() || target.starts_with('/') || target.starts_with('\\') || has_scheme(target))
        return std::nullopt;
    std::vector<Component> resolved;
    // Folder names come in as plain text, so they are encoded here in case they end up in the
    // relative target.
    for (const std::string& c : source.second) resolved.push_back({c, percent_encode(c)});
    std::size_t i = 0;
    // With <= a target that ends in a separator gets one more, empty segment, which is skipped; i
    // then becomes size + 1 and the loop ends.
    while (i <= target.size()) {
        const std::size_t end = std::min(target.find_first_of("/\\", i), target.size());
        const std::string_view segment = target.substr(i, end - i);
        i = end + 1;
        if (segment.empty() || segment == ".") continue;
        if (segment == "..") {
            if (resolved.empty()) return std::nullopt;
            resolved.pop_back();
            continue;
        }
        // The segment keeps its own spelling for output, so escapes already in the target are
        // neither lost nor encoded twice.
        resolved.push_back({percent_decode(segment), std::string(segment)});
    }
    if (resolved.empty()) return std::nullopt;
    std::string out;
    // On one root the result climbs out of the new folder and down to the file. Source /a/b,
    // target "../c/x%20y.xlsx" and new folder /a/d resolve to a, c, "x y.xlsx"; only a is shared,
    // so one "../" is followed by "c/x%20y.xlsx".
    if (eq_ignore_ascii_case(source.first, folder.first)) {
        std::size_t shared = 0;
        // The last component is never counted as shared, so the relative target cannot come out
        // empty.
        const std::size_t most = std::min(resolved.size() - 1, folder.second.size());
        while (shared < most && folder.second[shared] == resolved[shared].plain) ++shared;
        for (std::size_t k = shared; k < folder.second.size(); ++k) out += "../";
        for (std::size_t k = shared; k < resolved.size(); ++k) {
            if (k > shared) out += '/';
            out += resolved[k].written;
        }
        return out;
    }
    // No relative path leads from one root to another, so the target becomes absolute, with the
    // separator that the source root itself uses.
    const char separator = source.first.find('\\') != std::string::npos ? '\\' : '/';
    out = "file:///" + source.first;
    for (std::size_t k = 0; k < resolved.size(); ++k) {
        if (k > 0) out += separator;
        out += resolved[k].plain;
    }
    return out;
}

}  // namespace

// The result is a view into `path` and lasts only as long as that text; a path without a separator
// gives an empty view.
std::string_view parent_folder(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    if (slash == std::string_view::npos) return {};
    if (slash == 0) return path.substr(0, 1);
    return path.substr(0, slash);
}

std::optional<model::Workbook> normalize_link_path(const model::Workbook& workbook,
                                                   std::string_view source_folder,
                                                   std::string_view new_folder) {
    const KeptContent* kept = kept_content_of(workbook.kept_parts);
    if (!kept) return std::nullopt;
    const std::optional<Parts> source = split_folder(source_folder);
    const std::optional<Parts> folder = split_folder(new_folder);
    if (!source || !folder) return std::nullopt;
    // Both folders are compared after "." and ".." are resolved, so "/a/./b" and "/a/b" count as
    // the same folder.
    if (*source == *folder) return std::nullopt;
    // The kept store belongs to the caller's workbook as well, so targets are changed in a copy of
    // it.
    auto copy = std::make_shared<KeptContent>(*kept);
    bool changed = false;
    for (KeptPart& part : copy->parts) {
        for (Relationship& r : part.relationships) {
            if (!r.external || !has_type(r, {"externalLinkPath"})) continue;
            if (auto target = rewritten(r.target, *source, *folder)) {
                r.target = std::move(*target);
                changed = true;
            }
        }
    }
    // The workbook is copied only once a target was really rewritten; otherwise the copied store
    // is dropped.
    if (!changed) return std::nullopt;
    model::Workbook result = workbook;
    result.kept_parts = std::move(copy);
    return result;
}

}  // namespace calvix::xlsx
