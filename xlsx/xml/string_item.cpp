// xlsx/xml/string_item.cpp — plain text and phonetic runs of string items.
#include "xlsx/xml/string_item.h"

#include <algorithm>
#include <array>

#include "core/unicode.h"
#include "xlsx/utf16_text.h"
#include "xlsx/xml/x_escapes.h"

namespace calvix::xlsx {

// Extracts the plain text and the phonetic readings of a string item. The text joins direct "t"
// children and those inside "r" runs in document order; "rPh" readings are not part of it. Escapes
// are decoded once, after joining, so "_x00" in one run and "41_" in the next still become "A".
// The phonetic reader measures its run offsets against the base text its caller passes in.
std::string string_item_text(const XmlElement& item) {
    std::string raw;
    for (const XmlElement& child : item.children) {
        if (child.name == "t") {
            raw += child.text;
        } else if (child.name == "r") {
            for (const XmlElement& part : child.children) {
                if (part.name == "t") raw += part.text;
            }
        }
    }
    return decode_x_escapes(raw);
}

namespace {

constexpr std::array<std::string_view, 4> kPhoneticKinds = {
    "Hiragana", "noConversion", "halfwidthKatakana", "fullwidthKatakana"};
constexpr std::array<std::string_view, 4> kPhoneticAlignments = {"left", "center", "noControl",
                                                                 "distributed"};

// Gives nothing both for a missing attribute and for a value outside the list. Surrounding white
// space is ignored, but letter case must match.
std::optional<std::string> one_of(const XmlElement& e, std::string_view attr,
                                  const std::array<std::string_view, 4>& allowed) {
    const auto raw = e.attr(attr);
    if (!raw) return std::nullopt;
    const std::string_view v = trim_white_space(*raw);
    if (std::find(allowed.begin(), allowed.end(), v) == allowed.end()) return std::nullopt;
    return std::string(v);
}

}  // namespace

PhoneticReading read_phonetic_runs(const XmlElement& item, std::string_view base_text) {
    PhoneticReading out;
    // Run offsets count UTF-16 units, not bytes, so a character beyond U+FFFF takes two.
    const std::uint32_t length = utf16_length(base_text);
    for (const XmlElement& run : item.children) {
        if (run.name != "rPh") continue;
        const auto sb = run.attr_u32("sb");
        const auto eb = run.attr_u32("eb");
        if (!sb || !eb) continue;
        // Clamping comes before the range test. With length 3, sb=1 eb=9 is kept as 1 to 3, while
        // sb=3 eb=9 is dropped as empty.
        const std::uint32_t end = std::min(*eb, length);
        if (*sb >= end || run.children.empty()) continue;
        const XmlElement* t = run.child("t");
        if (!t) continue;
        std::string reading = decode_x_escapes(t->text);
        if (reading.empty()) continue;
        out.runs.push_back({*sb, end, std::move(reading)});
    }
    if (const XmlElement* pr = item.child("phoneticPr")) {
        model::PhoneticProps props;
        props.font_id = pr->attr_u32("fontId").value_or(0);
        props.kind = one_of(*pr, "type", kPhoneticKinds);
        props.alignment = one_of(*pr, "alignment", kPhoneticAlignments);
        out.props = std::move(props);
    }
    return out;
}

}  // namespace calvix::xlsx
