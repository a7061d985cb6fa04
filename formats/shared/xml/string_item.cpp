// formats/shared/xml/string_item.cpp — plain text and phonetic runs of string items.
#include "formats/shared/xml/string_item.h"

#include <algorithm>
#include <array>

#include "core/unicode.h"
#include "formats/shared/utf16_text.h"
#include "formats/shared/xml/raw_scan.h"
#include "formats/shared/xml/x_escapes.h"

namespace calvix::xlsx {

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

RawScan scan_string_item(std::string_view bytes, const RawElementBounds& bounds, std::string& raw,
                         std::string_view& text) {
    // The item and its t children nest two deep.
    if (bounds.depth_left < 2 || !bytes.starts_with("<si")) return {};
    const bool window_cut = bytes.size() > kMaxScannedElementBytes;
    const std::string_view in = bytes.substr(0, kMaxScannedElementBytes);
    const auto ignore = [](std::string_view, std::string_view) {};
    RawScanCursor cur(in, 3);
    raw.clear();
    std::size_t elements = 0;
    // Most items are one t of text without references, which is taken where
    // it lies; `raw` holds the text once it has to be made.
    std::string_view first;
    TextMarks first_marks;
    bool as_it_lies = true;
    std::size_t bodies = 0;
    // Whether the bytes up to `checked` are UTF-8: the markup is checked as
    // it is passed, a text only when its scan left it to check (it holds
    // more than ASCII and well-formed two-byte letters). Every piece ends
    // at an ASCII byte, so no character is cut between two.
    std::size_t checked = 0;
    bool utf8 = true;
    const auto check_to = [&](std::size_t end) {
        utf8 = utf8 && scanned_bytes_are_utf8(in.substr(checked, end - checked));
        checked = end;
    };
    const auto scan = [&]() {
        ScanTagEnd end{};
        if (const ScanStep s = cur.attributes(end, ignore); s != ScanStep::Ok) return s;
        if (end == ScanTagEnd::Empty) return ScanStep::Ok;
        while (true) {
            if (const ScanStep m = cur.to_markup(); m != ScanStep::Ok) return m;
            if (cur.left() < 4) return ScanStep::Short;
            if (cur.peek(1) == '/') return cur.end_tag("si");
            if (!cur.at_tag("t") || ++elements > bounds.max_elements) return ScanStep::Declined;
            cur.advance(2);
            ScanTagEnd t_end{};
            if (const ScanStep s = cur.attributes(t_end, ignore); s != ScanStep::Ok) return s;
            if (t_end == ScanTagEnd::Empty) continue;
            std::string_view body;
            TextMarks marks;
            const std::size_t body_start = cur.pos();
            if (const ScanStep s = cur.text_content("t", body, marks); s != ScanStep::Ok) return s;
            check_to(body_start);
            utf8 = utf8 && (!marks.utf8_to_check || scanned_bytes_are_utf8(body));
            checked = body_start + body.size();
            if (++bodies == 1 && !marks.reference) {
                first = body;
                first_marks = marks;
                continue;
            }
            if (as_it_lies) {
                append_expanded_text(raw, first);
                as_it_lies = false;
            }
            append_expanded_text(raw, body);
        }
    };
    const ScanStep step = scan();
    if (step == ScanStep::Short) return {window_cut ? RawScan::Declined : RawScan::Short, 0};
    if (step == ScanStep::Declined) return {};
    check_to(cur.pos());
    if (!utf8) return {};
    text = as_it_lies ? first : std::string_view(raw);
    // A text taken as it lies holds an escape only where it holds an '_'.
    if ((!as_it_lies || first_marks.underscore) && text.find("_x") != std::string_view::npos) {
        raw = decode_x_escapes(text);
        text = raw;
    }
    return {RawScan::Taken, cur.pos()};
}

namespace {

constexpr std::array<std::string_view, 4> kPhoneticKinds = {
    "Hiragana", "noConversion", "halfwidthKatakana", "fullwidthKatakana"};
constexpr std::array<std::string_view, 4> kPhoneticAlignments = {"left", "center", "noControl",
                                                                 "distributed"};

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
    const std::uint32_t length = utf16_length(base_text);
    for (const XmlElement& run : item.children) {
        if (run.name != "rPh") continue;
        const auto sb = run.attr_u32("sb");
        const auto eb = run.attr_u32("eb");
        if (!sb || !eb) continue;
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
