// ostrel-libs/print/paper_match.cpp — gathering, describing and choosing
// the printer's papers.
#include "ostrel-libs/print/paper_match.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cmath>

#include "ostrel-libs/print/print_filters.h"
#include "ostrel-libs/print/print_ticket.h"
#include "ostrel-libs/print/schema/print_schema_lookup.h"

namespace ostrel::print {

namespace {

using schema::kPskNamespace;

void referred_parameters(const std::vector<schema::ScoredProperty>& scored,
                         std::vector<const schema::QName*>& out) {
    for (const schema::ScoredProperty& s : scored) {
        if (s.parameter_ref) out.push_back(&*s.parameter_ref);
        referred_parameters(s.scored_properties, out);
    }
}

std::uint32_t side_of(const MediaOption& option, std::string_view keyword) {
    for (const schema::ScoredProperty& s : option.option.scored_properties) {
        if (!s.name.is(kPskNamespace, keyword)) continue;
        if (s.value) return s.value->integer().value_or(0);
        if (s.parameter_ref)
            for (const schema::ParameterInit& i : option.inits)
                if (i.name.same_name(*s.parameter_ref))
                    return i.value ? i.value->integer().value_or(0) : 0;
        return 0;
    }
    return 0;
}

bool alphanumeric(UChar32 c) {
    if (u_isUAlphabetic(c)) return true;
    const auto type = u_charType(c);
    return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

}  // namespace

const std::vector<KnownPaperSize>& known_paper_sizes() {
    static const std::vector<KnownPaperSize> table = {
        {612, 792, {"Letter", "US Letter"}},
        {612, 1008, {"Legal", "US Legal"}},
        {792, 1224, {"Tabloid", "Ledger", "ANSI B"}},
        {419.53, 595.28, {"A5"}},
        {595.28, 841.89, {"A4"}},
        {841.89, 1190.55, {"A3"}},
        {1190.55, 1683.78, {"A2"}},
        {1683.78, 2383.94, {"A1"}},
        {2383.94, 3370.39, {"A0"}},
        {648, 864, {"ARCH A"}},
        {864, 1296, {"ARCH B"}},
        {1296, 1728, {"ARCH C"}},
        {1728, 2592, {"ARCH D"}},
        {2160, 3024, {"ARCH E1"}},
        {2592, 3456, {"ARCH E"}},
        {1224, 1584, {"ANSI C"}},
        {1584, 2448, {"ANSI D"}},
        {2448, 3168, {"ANSI E"}},
    };
    return table;
}

std::optional<schema::ParameterInit> default_parameter_init(
    const schema::ParameterDef& definition) {
    for (const schema::Property& p : definition.properties) {
        if (!p.name.is(schema::kPsfNamespace, "DefaultValue")) continue;
        if (!p.value) return std::nullopt;
        return schema::ParameterInit{definition.name, p.value};
    }
    return std::nullopt;
}

std::vector<MediaOption> collect_media_options(const schema::SchemaDocument& capabilities) {
    std::vector<MediaOption> out;
    for (const schema::Feature& f : capabilities.features) {
        if (!f.name.is(kPskNamespace, "PageMediaSize")) continue;
        for (const schema::Option& o : f.options) {
            MediaOption m{o, {}};
            std::vector<const schema::QName*> referred;
            referred_parameters(o.scored_properties, referred);
            for (const schema::ParameterDef& d : capabilities.parameter_defs) {
                const bool wanted = std::ranges::any_of(
                    referred, [&](const schema::QName* n) { return n->same_name(d.name); });
                if (!wanted) continue;
                if (auto init = default_parameter_init(d)) m.inits.push_back(std::move(*init));
            }
            out.push_back(std::move(m));
        }
    }
    return out;
}

std::pair<std::uint32_t, std::uint32_t> media_option_size(const MediaOption& option) {
    return {side_of(option, "MediaSizeWidth"), side_of(option, "MediaSizeHeight")};
}

std::vector<MediaEntry> describe_media_options(std::span<const MediaOption> options) {
    std::vector<MediaEntry> out;
    out.reserve(options.size());
    for (const MediaOption& m : options) {
        MediaEntry e;
        for (const schema::Property& p : m.option.properties)
            if (p.name.is(kPskNamespace, "DisplayName")) {
                if (p.value && p.value->is_text()) e.display_name = p.value->text;
                break;
            }
        std::tie(e.width, e.height) = media_option_size(m);
        e.standard = m.option.name && m.option.name->namespace_uri &&
                     *m.option.name->namespace_uri == kPskNamespace;
        out.push_back(std::move(e));
    }
    return out;
}

std::vector<PaperCandidate> paper_candidates(std::span<const MediaEntry> entries,
                                             std::uint32_t shorter, std::uint32_t longer) {
    std::vector<PaperCandidate> out;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (const auto d = paper_distance(entries[i].width, entries[i].height, shorter, longer))
            out.push_back({&entries[i], i, *d});
    return out;
}

std::optional<std::size_t> match_paper_size(std::span<const MediaEntry> entries, double width,
                                            double height) {
    if (std::isnan(width)) width = height;
    if (std::isnan(height)) height = width;
    const double shorter = std::min(width, height), longer = std::max(width, height);
    for (const double side : {shorter, longer})
        if (!std::isfinite(side) || side <= 0 || side > 14'400) return std::nullopt;
    std::span<const std::string_view> aliases;
    for (const KnownPaperSize& k : known_paper_sizes())
        if (std::abs(k.shorter - shorter) <= 0.5 && std::abs(k.longer - longer) <= 0.5) {
            aliases = k.aliases;
            break;
        }
    auto candidates =
        paper_candidates(entries, points_to_microns(shorter), points_to_microns(longer));
    if (candidates.empty()) return std::nullopt;
    auto key = [&](const PaperCandidate& c) {
        const bool named = std::ranges::any_of(aliases, [&](std::string_view a) {
            return matches_paper_alias(c.entry->display_name, a);
        });
        return std::tuple{!named, !c.entry->standard, c.score};
    };
    std::ranges::stable_sort(candidates, [&](const PaperCandidate& a, const PaperCandidate& b) {
        return key(a) < key(b);
    });
    return candidates.front().index;
}

bool matches_paper_alias(const std::optional<std::string>& display_name, std::string_view alias) {
    if (!display_name) return false;
    const std::string_view name = *display_name;
    if (alias.size() > name.size()) return false;
    if (alias.size() < name.size() &&
        (static_cast<unsigned char>(name[alias.size()]) & 0xc0) == 0x80)
        return false;
    for (std::size_t i = 0; i < alias.size(); ++i) {
        unsigned char a = static_cast<unsigned char>(alias[i]),
                      n = static_cast<unsigned char>(name[i]);
        if (a >= 'A' && a <= 'Z') a = static_cast<unsigned char>(a + 32);
        if (n >= 'A' && n <= 'Z') n = static_cast<unsigned char>(n + 32);
        if (a != n) return false;
    }
    if (alias.size() == name.size()) return true;
    UChar32 next = 0;
    auto at = static_cast<std::int32_t>(alias.size());
    U8_NEXT(name.data(), at, static_cast<std::int32_t>(name.size()), next);
    return next < 0 || !alphanumeric(next);
}

}  // namespace ostrel::print
