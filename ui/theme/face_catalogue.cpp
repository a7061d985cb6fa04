// ui/theme/face_catalogue.cpp — the face catalogue's routines and the
// loaded-family registry.
#include "ui/theme/face_catalogue.h"

#include <algorithm>
#include <cmath>
#include <compare>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <shared_mutex>

#include "core/unicode.h"
#include "ui/theme/font_files.h"

namespace calvix::ui::theme {

namespace {

// Turns a list of font faces into names to offer and into families the font set-up can use.
// faces_of_family picks and orders a family's faces; load_family_variants then matches them to the
// four entries of kStyles, reads their files and enters the families in the definitions. The
// overloads without a catalogue ask face_catalogue(), which returns null, so they yield the fixed
// names or nothing. Apart from this, a locked registry holds the family names last published.
// Names are mostly compared by ascii_equal, which folds only A to Z, so other letters must match
// byte for byte.
bool ascii_equal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Looks only in `names`; a face whose `family` is missing from that list is not found by it.
bool known_as(const FaceEntry& face, std::string_view name) {
    return std::ranges::any_of(face.names,
                               [&](const std::string& n) { return ascii_equal(n, name); });
}

// Empty parts are dropped: "/a//b/" gives "a" and "b". The parts are views into `path`, which must
// outlive them.
std::vector<std::string_view> path_components(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    // The <= lets `from` reach the end after a trailing slash; that last round adds nothing and
    // leaves by the break.
    while (from <= path.size()) {
        const std::size_t slash = path.find('/', from);
        const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        if (end > from) parts.push_back(path.substr(from, end - from));
        if (slash == std::string_view::npos) break;
        from = slash + 1;
    }
    return parts;
}

bool regular_weight(float w) {
    return std::fabs(w - 400.0f) < 1.0f;
}
bool upright_regular(const FaceEntry& f) {
    return !f.italic && regular_weight(f.weight);
}
// An upright face of weight 500 passes neither this nor upright_regular, so it is used only where
// no rule finds a face.
bool upright_bold(const FaceEntry& f) {
    return !f.italic && f.weight >= 600;
}
bool italic_light(const FaceEntry& f) {
    return f.italic && f.weight < 600;
}
bool italic_bold(const FaceEntry& f) {
    return f.italic && f.weight >= 600;
}

using Rule = bool (*)(const FaceEntry&);
struct Style {
    bool bold, italic;
    std::array<Rule, 4> rules;  // tried in order; null ends the list
};
// The order of the entries is the order of the keys load_family_variants returns. With only a
// regular and a bold face, italic falls back to the regular one and bold italic to the bold one.
constexpr std::array<Style, 4> kStyles{{
    {false, false, {upright_regular, nullptr, nullptr, nullptr}},
    {true, false, {upright_bold, upright_regular, nullptr, nullptr}},
    {false, true, {italic_light, upright_regular, nullptr, nullptr}},
    {true, true, {italic_bold, upright_bold, italic_light, upright_regular}},
}};

// The shared mutex lets readers run side by side. std::less<> allows a lookup by string_view
// without building a string.
struct Registry {
    std::shared_mutex mutex;
    std::set<std::string, std::less<>> names;
};
Registry& registry() {
    // Built on first use, which the language makes thread-safe.
    static Registry r;
    return r;
}

}  // namespace

const FaceCatalogue* face_catalogue() noexcept {
    // Nothing sets the cell: what would scan the machine's fonts is open.
    return nullptr;
}

// The index belongs in the key because one collection file holds several faces under the same
// path.
std::string font_source_key(const FaceEntry& face) {
    return "fnt-src:" + face.path + ":" + std::to_string(face.index);
}

// "Arial" in bold gives "fnt:Arial:bn". The name keeps its case, so "arial" makes a different key.
std::string font_family_key(std::string_view name, bool bold, bool italic) {
    std::string key = "fnt:";
    key += name;
    key += ':';
    key += bold ? 'b' : 'n';
    key += italic ? 'i' : 'n';
    return key;
}

std::vector<std::string> font_name_choices(const FaceCatalogue* catalogue) {
    std::vector<std::string> out(kFixedFontNames.begin(), kFixedFontNames.end());
    if (!catalogue) return out;
    std::set<std::string> seen;
    // Starting with the fixed names keeps a catalogue family such as "ARIAL" from being offered a
    // second time.
    for (const std::string_view n : kFixedFontNames) seen.insert(lowercase_full(n));
    std::vector<std::pair<std::string, std::string>> families;  // (lower, name)
    for (const FaceEntry& f : *catalogue) families.emplace_back(lowercase_full(f.family), f.family);
    // Being stable, the sort keeps catalogue order among spellings that differ only in case, so
    // the first one listed is offered.
    std::ranges::stable_sort(families, {}, &std::pair<std::string, std::string>::first);
    const std::string* previous = nullptr;
    for (const auto& [lower, name] : families) {
        // Skips neighbours that differ only in ASCII case; `seen` catches the other repeats,
        // including the fixed names.
        const bool repeat = previous && ascii_equal(*previous, name);
        previous = &name;
        if (repeat) continue;
        if (seen.insert(lower).second) out.push_back(name);
    }
    return out;
}

std::vector<std::string> font_name_choices() {
    return font_name_choices(face_catalogue());
}

std::vector<std::string> known_font_names(const FaceCatalogue* catalogue,
                                          const std::vector<std::string>& requested) {
    std::vector<std::string> out;
    if (!catalogue) return out;
    for (std::size_t i = 0; i < requested.size(); ++i) {
        const std::string& name = requested[i];
        // Keeps only the first of identical requests. The comparison is exact, so "Arial" and
        // "arial" can both stay.
        if (std::find(requested.begin(), requested.begin() + static_cast<std::ptrdiff_t>(i),
                      name) != requested.begin() + static_cast<std::ptrdiff_t>(i))
            continue;
        if (catalogue->empty()) continue;
        if (std::ranges::any_of(*catalogue, [&](const FaceEntry& f) { return known_as(f, name); }))
            out.push_back(name);
    }
    // Names equal in lower case are ordered by their bytes, so the result does not depend on the
    // order of the requests.
    std::ranges::stable_sort(out, [](const std::string& a, const std::string& b) {
        const std::string la = lowercase_full(a), lb = lowercase_full(b);
        return la != lb ? la < lb : a < b;
    });
    return out;
}

std::vector<std::string> known_font_names(const std::vector<std::string>& requested) {
    return known_font_names(face_catalogue(), requested);
}

std::vector<FaceEntry> faces_of_family(const FaceCatalogue* catalogue, std::string_view name) {
    std::vector<FaceEntry> out;
    if (!catalogue || catalogue->empty()) return out;
    for (const FaceEntry& f : *catalogue)
        if (ascii_equal(f.family, name)) out.push_back(f);
    // Other names count only when no face has this as its primary family name.
    if (out.empty()) {
        const FaceEntry* rep = nullptr;
        for (const FaceEntry& f : *catalogue) {
            if (!known_as(f, name)) continue;
            if (!rep) {
                rep = &f;
                continue;
            }
            // The lowest path, then the lowest index, decides, so the choice does not depend on
            // catalogue order. Comparing by component puts "/a/x" before "/a-b/x", which a plain
            // string comparison would reverse.
            const auto a = path_components(f.path), b = path_components(rep->path);
            if (a < b || (a == b && f.index < rep->index)) rep = &f;
        }
        if (!rep) return out;
        // Only faces of the chosen family that also carry the name are taken, so two families
        // sharing a name are not mixed.
        for (const FaceEntry& f : *catalogue)
            if (ascii_equal(f.family, rep->family) && known_as(f, name)) out.push_back(f);
    }
    std::ranges::stable_sort(out, [](const FaceEntry& a, const FaceEntry& b) {
        // strong_order ranks every float, even NaN, which a plain < would not; the sort needs a
        // consistent order.
        if (const auto w = std::strong_order(a.weight, b.weight); w != 0) return w < 0;
        if (a.italic != b.italic) return !a.italic;
        return a.index < b.index;
    });
    return out;
}

std::vector<FaceEntry> faces_of_family(std::string_view name) {
    return faces_of_family(face_catalogue(), name);
}

std::vector<std::string> load_family_variants(toolkit::FontDefinitions& definitions,
                                              std::string_view name,
                                              const std::vector<FaceEntry>& faces) {
    std::vector<std::string> defined;
    if (faces.empty()) return defined;
    std::vector<std::string> tail;
    // A copy, since the families are changed below. It stays empty when there is no proportional
    // family.
    if (const auto* proportional = definitions.family(toolkit::FontFamily{})) tail = *proportional;
    // Stands in when no upright regular face exists; in a list from faces_of_family it is the
    // lightest.
    const FaceEntry* regular = &faces.front();
    for (const FaceEntry& f : faces)
        if (upright_regular(f)) {
            regular = &f;
            break;
        }
    for (const Style& style : kStyles) {
        const FaceEntry* primary = nullptr;
        for (const Rule rule : style.rules) {
            // Ends at the first null, or once an earlier rule has found a face.
            if (!rule || primary) break;
            for (const FaceEntry& f : faces)
                if (rule(f)) {
                    primary = &f;
                    break;
                }
        }
        // Reached when no rule fits, as with a single upright face of weight 500.
        if (!primary) primary = &faces.front();
        std::vector<std::string> keys;
        for (const FaceEntry* face : {primary, regular}) {
            std::string key = font_source_key(*face);
            // When primary and regular are the same face, its key goes in once.
            if (std::ranges::find(keys, key) != keys.end()) continue;
            // The styles share faces, so a file entered for one style is not read again for the
            // next.
            if (!definitions.contains(key)) {
                auto bytes = read_font_file(face->path);
                // An unreadable file drops only this face; the other one can still carry the
                // style.
                if (!bytes) continue;
                definitions.insert(key, toolkit::FontData{std::move(*bytes), face->index});
            }
            keys.push_back(std::move(key));
        }
        // With neither file readable the style is left undefined, so fewer than four keys may come
        // back.
        if (keys.empty()) continue;
        // The face's own keys come first, so the proportional fonts serve only for glyphs those
        // lack.
        keys.insert(keys.end(), tail.begin(), tail.end());
        std::string family = font_family_key(name, style.bold, style.italic);
        // Replaces a family already defined under this key. `family` is still needed here, so it
        // is moved only afterwards.
        definitions.families[toolkit::FontFamily::named(family)] = std::move(keys);
        defined.push_back(std::move(family));
    }
    return defined;
}

std::vector<std::string> load_catalogue_family(const FaceCatalogue* catalogue,
                                               toolkit::FontDefinitions& definitions,
                                               std::string_view name) {
    return load_family_variants(definitions, name, faces_of_family(catalogue, name));
}

std::vector<std::string> load_catalogue_family(toolkit::FontDefinitions& definitions,
                                               std::string_view name) {
    return load_catalogue_family(face_catalogue(), definitions, name);
}

void publish_loaded_families(std::vector<std::string> names) {
    // The set is built before the lock is taken, and readers wait only for the swap. Declared
    // before the lock, it frees the old names after the unlock.
    std::set<std::string, std::less<>> next(std::make_move_iterator(names.begin()),
                                            std::make_move_iterator(names.end()));
    Registry& r = registry();
    std::unique_lock lock(r.mutex);
    r.names.swap(next);
}

// The match is exact and case-sensitive, so the key must be spelled as it was published.
bool is_loaded_family(std::string_view name) {
    Registry& r = registry();
    std::shared_lock lock(r.mutex);
    return r.names.find(name) != r.names.end();
}

}  // namespace calvix::ui::theme
