// ostrel-libs/update/release_feed.cpp — reading the release list and checking
// its links and file names.
#include "ostrel-libs/update/release_feed.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "core/json_parse.h"

namespace ostrel::update {
namespace {

// The code point at `i` of UTF-8 text (a malformed byte reads as itself).
char32_t code_point(std::string_view s, std::size_t i, std::size_t& len) {
    // The lead byte's high bits give the length. Bytes C3 A9 have n = 2 and a payload of 3, so the
    // result is (3 << 6) | 0x29 = 0xE9.
    auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
    // A sequence cut off by the end of the text is read as one byte, which keeps the loop below
    // inside the view.
    if (i + n > s.size()) n = 1;
    char32_t cp = n == 1 ? b : n == 2 ? (b & 0x1f) : n == 3 ? (b & 0x0f) : (b & 0x07);
    for (std::size_t k = 1; k < n; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
    len = n;
    return cp;
}

// Covers the C1 range 0x80 to 0x9f too, so a stray byte from that range, read as itself, also
// counts as a control character.
bool is_control(char32_t c) {
    return c <= 0x1f || (c >= 0x7f && c <= 0x9f);
}

bool is_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0d) || c == 0x20 || c == 0x85 || c == 0xa0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200a) || c == 0x2028 || c == 0x2029 || c == 0x202f ||
           c == 0x205f || c == 0x3000;
}

template <class Pred>
bool any_code_point(std::string_view s, Pred pred) {
    // code_point sets len to at least 1 before the increment uses it, so the loop always advances.
    for (std::size_t i = 0, len = 0; i < s.size(); i += len)
        if (pred(code_point(s, i, len))) return true;
    return false;
}

// Refuses empty and dot segments, since these could make a path resolve somewhere other than where
// it reads. "tag/v1.2" passes; "tag//v1.2", "tag/../x" and "tag/" do not.
bool plain_segments(std::string_view rest) {
    std::size_t start = 0;
    while (true) {
        std::size_t slash = rest.find('/', start);
        std::string_view seg = rest.substr(start, slash == rest.npos ? rest.npos : slash - start);
        if (seg.empty() || seg == "." || seg == "..") return false;
        if (slash == rest.npos) return true;
        start = slash + 1;
    }
}

// A missing key and a value of another type give the same empty result, so callers need no type
// checks and no exception arises from a wrong type.
std::optional<std::string> string_field(const nlohmann::json& obj, const char* key) {
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// Reads exactly n digits, or returns -1 when the text is too short or holds anything else. Callers
// can therefore treat a result of 0 or more as proof that those positions exist.
int digits(std::string_view s, std::size_t at, std::size_t n) {
    if (at + n > s.size()) return -1;
    int v = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return -1;
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

}  // namespace

bool is_hex_digest(std::string_view text) {
    if (text.size() != 64) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}

std::string cut_with_ellipsis(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return std::string(text);
    // Steps back over continuation bytes so no character is split. For "aé" with a limit of 2,
    // index 2 is a continuation byte and index 1 a lead byte, so the result is "a…". The ellipsis
    // adds three bytes beyond the cut.
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "\u2026";
}

bool is_safe_https_url(std::string_view url) {
    if (!url.starts_with("https://") || url.size() > 2000) return false;
    std::string_view rest = url.substr(8);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // User info before "@" and backslashes are refused because they can make the real host differ
    // from the one a reader sees.
    if (authority.empty() || authority.find_first_of("@\\") != authority.npos) return false;
    if (any_code_point(url, [](char32_t c) { return is_control(c) || is_space(c); })) return false;
    // "%" is in this set, so a link with any percent escape is refused, unlike in
    // is_release_download_url.
    return url.find_first_of("!\"$%&'()*;<>[]^`{|}") == url.npos;
}

// The name must be a single path component: no separators, no leading dot (which also rules out
// "." and ".."), and no characters that Windows reserves. The limit of 200 counts bytes, not
// characters.
bool is_safe_file_name(std::string_view name) {
    if (name.empty() || name.size() > 200 || name[0] == '.') return false;
    if (any_code_point(name, is_control)) return false;
    return name.find_first_of("\"*/:<>?\\|") == name.npos;
}

bool is_release_download_url(std::string_view url, std::string_view download_prefix) {
    if (!url.starts_with(download_prefix)) return false;
    std::string_view rest = url.substr(download_prefix.size());
    if (rest.find_first_of("#?\\") != rest.npos) return false;
    // Looks for escaped separators, which the slash count below would not see. Setting bit 0x20
    // lowers the letter, so "%2F" and "%2f" are both refused, as are "%5C" and "%5c"; other
    // escapes pass this loop.
    for (std::size_t p = rest.find('%'); p != rest.npos; p = rest.find('%', p + 1)) {
        if (p + 2 < rest.size()) {
            char a = rest[p + 1], b = static_cast<char>(rest[p + 2] | 0x20);
            if (a == '2' && b == 'f') return false;
            if (a == '5' && b == 'c') return false;
        }
    }
    std::size_t slash = rest.find('/');
    // Exactly one slash may remain, giving tag and file: "v1.2.0/app.zip" splits into "v1.2.0" and
    // "app.zip".
    if (slash == rest.npos || rest.find('/', slash + 1) != rest.npos) return false;
    std::string_view tag = rest.substr(0, slash), file = rest.substr(slash + 1);
    if (tag.empty() || tag.size() > 64 || tag == "." || tag == "..") return false;
    return is_safe_file_name(file);
}

std::optional<std::string> release_page_url(std::string_view url, std::string_view releases_page) {
    if (!is_safe_https_url(url) || !url.starts_with(releases_page)) return std::nullopt;
    std::string_view rest = url.substr(releases_page.size());
    if (rest.empty()) return std::string(url);
    // The next character must be "/", otherwise a sibling path such as "releases-old" would pass
    // the prefix test.
    if (rest[0] != '/' || rest.size() == 1) return std::nullopt;
    rest.remove_prefix(1);
    if (rest.find_first_of("#?\\") != rest.npos || !plain_segments(rest)) return std::nullopt;
    return std::string(url);
}

std::optional<std::int64_t> parse_rfc3339(std::string_view s) {
    s = trim_unicode_space(s);
    // YYYY-MM-DDTHH:MM:SS[.frac](Z|±HH:MM)
    int y = digits(s, 0, 4), mo = digits(s, 5, 2), d = digits(s, 8, 2);
    int h = digits(s, 11, 2), mi = digits(s, 14, 2), se = digits(s, 17, 2);
    // The digit tests come first on purpose: once the seconds have been read, the text has at
    // least 19 bytes, so the separator positions can be indexed. A leap second (60) is accepted.
    if (y < 0 || mo < 1 || mo > 12 || d < 1 || h < 0 || h > 23 || mi < 0 || mi > 59 || se < 0 ||
        se > 60 || s[4] != '-' || s[7] != '-' || (s[10] != 'T' && s[10] != 't' && s[10] != ' ') ||
        s[13] != ':' || s[16] != ':')
        return std::nullopt;
    std::size_t i = 19;
    // A fraction needs at least one digit; its value is dropped, not rounded.
    if (i < s.size() && s[i] == '.') {
        ++i;
        std::size_t start = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        if (i == start) return std::nullopt;
    }
    int offset = 0;
    if (i < s.size() && (s[i] == 'Z' || s[i] == 'z')) {
        ++i;
    } else if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        int oh = digits(s, i + 1, 2), om = digits(s, i + 4, 2);
        // om is 0 or more only if the text reaches past i + 3, so the colon can be read.
        if (oh < 0 || om < 0 || oh > 23 || om > 59 || s[i + 3] != ':') return std::nullopt;
        offset = (oh * 60 + om) * 60 * (s[i] == '-' ? -1 : 1);
        i += 6;
    } else {
        return std::nullopt;
    }
    if (i != s.size()) return std::nullopt;
    std::chrono::year_month_day ymd{std::chrono::year(y), std::chrono::month(mo),
                                    std::chrono::day(d)};
    // Catches days the month does not have, such as 30 February; above, the day has only a lower
    // bound.
    if (!ymd.ok()) return std::nullopt;
    std::int64_t days = std::chrono::sys_days(ymd).time_since_epoch().count();
    // Local time minus offset gives UTC. "1970-01-02T01:00:00+01:00" is 86400 + 3600 - 3600 =
    // 86400.
    return days * 86400 + h * 3600 + mi * 60 + se - offset;
}

// A bad name or link drops the whole asset, while a missing or malformed digest or size only
// leaves that field unknown.
std::optional<ReleaseAsset> parse_asset(const nlohmann::json& asset,
                                        std::string_view download_prefix) {
    if (!asset.is_object()) return std::nullopt;
    auto name = string_field(asset, "name");
    if (!name || !is_safe_file_name(*name)) return std::nullopt;
    auto url = string_field(asset, "browser_download_url");
    if (!url || !is_release_download_url(*url, download_prefix)) return std::nullopt;
    ReleaseAsset out{*name, *url, std::nullopt, 0};
    // 71 is the 7 bytes of "sha256:" plus 64 digits. The digits are lowered so that the stored
    // form is uniform.
    if (auto digest = string_field(asset, "digest");
        digest && digest->size() == 71 && digest->starts_with("sha256:") &&
        is_hex_digest(std::string_view(*digest).substr(7))) {
        std::string hex = digest->substr(7);
        for (char& c : hex)
            if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
        out.digest = hex;
    }
    if (auto it = asset.find("size"); it != asset.end() && it->is_number_unsigned())
        out.size = it->get<std::uint64_t>();
    return out;
}

std::vector<ReleaseAsset> parse_assets(const nlohmann::json& assets,
                                       std::string_view download_prefix) {
    std::vector<ReleaseAsset> out;
    if (!assets.is_array()) return out;
    // One unusable asset does not cost the release its others.
    for (const auto& a : assets)
        if (auto asset = parse_asset(a, download_prefix)) out.push_back(std::move(*asset));
    return out;
}

// Keeps the eligible release of highest precedence, wherever it stands in the list. Malformed
// entries are skipped; only an answer that cannot be parsed or is not an array is an error. An
// empty optional means that nothing was eligible.
calvix::Expected<std::optional<Release>, std::string> parse_release_list(
    std::string_view answer, const FeedSite& site, bool prereleases_eligible) {
    auto parsed = calvix::parse_json_within_depth(answer);
    if (!parsed) return std::unexpected("unreadable answer from GitHub (" + parsed.error() + ")");
    const nlohmann::json list = std::move(*parsed);
    if (!list.is_array()) return std::unexpected(std::string("unexpected answer from GitHub"));
    const std::string releases_page = site.releases_page(), prefix = site.download_prefix();
    std::optional<Release> kept;
    for (const auto& entry : list) {
        if (!entry.is_object()) continue;
        if (auto d = entry.find("draft"); d != entry.end() && d->is_boolean() && d->get<bool>())
            continue;
        if (string_field(entry, "message")) continue;
        auto tag = string_field(entry, "tag_name");
        if (!tag || tag->empty() || tag->size() > 64) continue;
        auto version = parse_version(*tag);
        if (!version) continue;
        bool prerelease = false;
        if (auto p = entry.find("prerelease"); p != entry.end() && p->is_boolean())
            prerelease = p->get<bool>();
        // Either sign is enough: the host's flag or a prerelease part in the tag's own version.
        if (!prereleases_eligible && (prerelease || !version->prerelease.empty())) continue;
        // On equal precedence the earlier entry stays. Reading kept->version is valid because a
        // release is kept only after its tag has parsed.
        if (kept && compare_precedence(*version, *kept->version) <= 0) continue;
        Release r;
        r.tag = *tag;
        r.version = version;
        r.prerelease = prerelease;
        auto name = string_field(entry, "name");
        r.name = name ? cut_with_ellipsis(*name, 120) : std::string();
        if (r.name.empty()) r.name = *tag;
        if (auto body = string_field(entry, "body")) r.body = cut_with_ellipsis(*body, 65536);
        auto html = string_field(entry, "html_url");
        auto page = html ? release_page_url(*html, releases_page) : std::nullopt;
        // A link that fails the check is replaced by the general releases page, so html_url is
        // always filled.
        r.html_url = page ? *page : releases_page;
        if (auto published = string_field(entry, "published_at"))
            r.published_at = parse_rfc3339(*published);
        if (auto a = entry.find("assets"); a != entry.end()) r.assets = parse_assets(*a, prefix);
        kept = std::move(r);
    }
    return kept;
}

}  // namespace ostrel::update
