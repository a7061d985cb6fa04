// formats/xlsx/import_ops.cpp — shared import operations.
#include "formats/xlsx/import_ops.h"

#include "core/limits.h"
#include "core/name_compare.h"
#include "core/sheet_name.h"
#include "core/unicode.h"
#include "model/workbook.h"

namespace calvix::xlsx {

const PartRelationship* find_relationship(std::span<const PartRelationship> rels,
                                          std::string_view kind) {
    // The first match wins when several relationships share a kind. The pointer goes into the
    // caller's span and is good only while the storage behind it lives.
    for (const PartRelationship& r : rels) {
        if (r.kind == kind) return &r;
    }
    return nullptr;
}

const PartRelationship* find_relationship_by_id(std::span<const PartRelationship> rels,
                                                std::string_view id) {
    for (const PartRelationship& r : rels) {
        if (r.id == id) return &r;
    }
    return nullptr;
}

// Gives the part's tree, an empty optional for a part that is missing or cannot be read, or an
// error, which is kept for TooLarge alone. Both empty cases have already left a note.
calvix::Expected<std::optional<XmlElement>, XlsxError> read_optional_xml_part(
    XlsxReadContext& ctx, std::string_view name) {
    auto root = ctx.package.read_xml_part(name);
    if (!root) {
        if (root.error().kind == XlsxError::Kind::TooLarge) {
            return std::unexpected(std::move(root.error()));
        }
        ctx.note("skipped " + std::string(name) + ": " + root.error().display());
        return std::optional<XmlElement>{};
    }
    if (!*root) ctx.note("missing part " + std::string(name));
    return root;
}

std::string make_unique_sheet_name(const model::Workbook& workbook, std::string_view name,
                                   std::size_t position) {
    std::string cleaned = clean_sheet_name(name, 31);
    // A name with nothing left after cleaning is made from the zero-based position: position 0
    // gives "Sheet1".
    if (trim_white_space(cleaned).empty()) cleaned = "Sheet" + std::to_string(position + 1);
    if (!workbook.sheet_index(cleaned)) return cleaned;
    // The base keeps room for " (n)" within the 31 characters.
    const std::string base = clean_sheet_name(cleaned, 25);
    // With "Data" taken, "Data (2)" is tried, then "Data (3)", until one is free. A base of 25
    // characters leaves six for the suffix, enough for " (999)".
    for (std::size_t n = 2;; ++n) {
        std::string candidate = base + " (" + std::to_string(n) + ")";
        if (!workbook.sheet_index(candidate)) return candidate;
    }
}

std::string strip_dollar_signs(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c != '$') out.push_back(c);
    }
    return out;
}

namespace {

// The last "!" is the one that counts, as a quoted sheet name may hold others: "'A!B'!$C$1" gives
// "$C$1".
std::string_view after_last_bang(std::string_view text) {
    const std::size_t bang = text.rfind('!');
    return bang == std::string_view::npos ? text : text.substr(bang + 1);
}

std::optional<std::uint32_t> title_row(std::string_view s) {
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    // Eight digits give at most 99,999,999, so the sum below cannot overflow 32 bits before it is
    // held against kMaxRows. A lone "+" is empty by now and refused.
    if (s.empty() || s.size() > 8) return std::nullopt;
    std::uint32_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + static_cast<std::uint32_t>(c - '0');
    }
    if (v < 1 || v > kMaxRows) return std::nullopt;
    return v;
}

std::optional<std::uint32_t> title_col(std::string_view s) {
    if (s.empty() || s.size() > 3) return std::nullopt;
    std::uint32_t v = 0;
    for (char c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c < 'A' || c > 'Z') return std::nullopt;
        // Letters are digits of base 26 with A as 1, so "AB" is 1 * 26 + 2 = 28. The result is
        // one-based, like that of title_row.
        v = v * 26 + static_cast<std::uint32_t>(c - 'A' + 1);
    }
    if (v > kMaxCols) return std::nullopt;
    return v;
}

}  // namespace

std::optional<RangeRef> parse_print_area_text(std::string_view text) {
    const std::size_t comma = text.find(',');
    if (comma != std::string_view::npos) text = text.substr(0, comma);
    // Only the first area is kept: "Data!$A$1:$B$5,Data!$D$1:$E$5" is read as "A1:B5".
    return parse_range_ref(strip_dollar_signs(after_last_bang(trim_white_space(text))));
}

PrintTitles parse_print_titles_text(std::string_view text) {
    PrintTitles out;
    std::size_t start = 0;
    // The last piece sets start to one past the size, which ends the loop. An empty text passes
    // once as an empty piece, which has no colon and is skipped.
    while (start <= text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string piece =
            strip_dollar_signs(after_last_bang(trim_white_space(text.substr(start, end - start))));
        start = end + 1;
        const std::size_t colon = piece.find(':');
        if (colon == std::string::npos) continue;
        // Both views point into piece, so it has to be an owning string that outlives them.
        const std::string_view first(piece.data(), colon);
        const std::string_view last = std::string_view(piece).substr(colon + 1);
        const auto r1 = title_row(first);
        const auto r2 = title_row(last);
        // "Data!$1:$3,Data!$A:$B" gives rows 0 to 2 and columns 0 to 1, both zero-based. A
        // reversed pair, or one such as "A1:B2", fits neither test and is ignored; of several row
        // pieces the last one stands.
        if (r1 && r2 && *r1 <= *r2) {
            out.rows = {{*r1 - 1, *r2 - 1}};
            continue;
        }
        const auto c1 = title_col(first);
        const auto c2 = title_col(last);
        if (c1 && c2 && *c1 <= *c2) out.cols = {{*c1 - 1, *c2 - 1}};
    }
    return out;
}

std::vector<std::optional<std::uint32_t>> rich_value_binding_index(
    std::span<const XmlElement* const> blocks) {
    static constexpr std::string_view kRichValueUri = "{3E2802C4-A4D2-4D8B-9148-E3BE6C30E623}";
    std::vector<std::optional<std::uint32_t>> out;
    out.reserve(blocks.size());
    for (const XmlElement* bk : blocks) {
        std::optional<std::uint32_t> index;
        if (const XmlElement* ext_list = bk->child("extLst")) {
            for (const XmlElement& ext : ext_list->children) {
                if (ext.name != "ext") continue;
                const auto uri = ext.attr("uri");
                if (!uri || !eq_ignore_ascii_case(*uri, kRichValueUri)) continue;
                if (const XmlElement* rvb = ext.child("rvb")) index = rvb->attr_u32("i");
                // The first extension with this URI decides, even when it has no rvb child; the
                // index then stays empty.
                break;
            }
        }
        // Pushed for blocks without a binding too, so that entry i of the result belongs to block
        // i.
        out.push_back(index);
    }
    return out;
}

}  // namespace calvix::xlsx
