// formats/xlsx/passthrough/vml_text.cpp — VML shapes found and merged by text search.
#include "formats/xlsx/passthrough/vml_text.h"

#include <algorithm>
#include <limits>

#include "core/unicode.h"
#include "formats/shared/limits.h"
#include "formats/shared/xml/xml_element.h"
#include "formats/shared/xml/xml_text.h"

namespace calvix::xlsx {

namespace {

// This also matches the start of v:shapetype, so a hit counts as a shape only after name_ends_at
// has looked at the character behind it.
constexpr std::string_view kShapeOpen = "<v:shape";
constexpr std::string_view kShapeClose = "</v:shape>";
constexpr std::string_view kShapeIdMarker = "_x0000_s";
// Shape 1025 lies in block 1025 / 1024 = 1, shape 2050 in block 2.
constexpr std::uint64_t kBlockSize = 1024;

// Where the o:idmap data list closes: the quote after `data="`, or npos.
std::size_t idmap_list_end(std::string_view text) {
    const std::size_t idmap = text.find("<o:idmap");
    if (idmap == std::string_view::npos) return std::string_view::npos;
    const std::size_t data = text.find("data=\"", idmap);
    if (data == std::string_view::npos) return std::string_view::npos;
    // The 6 is the length of data=", so the search starts behind the opening quote.
    // merge_note_shapes inserts at the returned position to lengthen the list.
    return text.find('"', data + 6);
}

// Whether the o:idmap list ending at `close` names the block.
bool idmap_lists_block(std::string_view text, std::size_t close, std::uint64_t block) {
    // `close` must come from idmap_list_end on the same text, as the backward search relies on a
    // data=" being there. An empty list gives open == close and a single empty piece.
    const std::size_t open = text.rfind("data=\"", close) + 6;
    std::string_view list = text.substr(open, close - open);
    while (true) {
        const std::size_t comma = list.find(',');
        std::string_view piece = list.substr(0, comma);
        while (!piece.empty() && (piece.front() == ' ' || piece.front() == '+'))
            piece.remove_prefix(1);
        while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
        // A piece that is not a number yields no value, which compares unequal to any block.
        if (parse_decimal_digits(piece, std::numeric_limits<std::uint64_t>::max()) == block)
            return true;
        if (comma == std::string_view::npos) return false;
        list.remove_prefix(comma + 1);
    }
}

// `any` tells a drawing without numbered ids from one whose highest number is 0; the returned
// number is 0 in both cases.
std::uint64_t largest_shape_number(std::string_view text, bool& any) {
    const std::vector<std::uint64_t> numbers = numbers_after_marker(text, kShapeIdMarker);
    any = !numbers.empty();
    return any ? *std::ranges::max_element(numbers) : 0;
}

std::string_view trim_space(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// Whether an element name that ends right before `at` is whole there.
bool name_ends_at(std::string_view text, std::size_t at) {
    // Text that stops right after the name counts as cut off, and the check keeps text[at] in
    // bounds.
    if (at >= text.size()) return false;
    const char next = text[at];
    return next == '/' || next == '>' || is_white_space(decode_utf8_at(text, at).cp);
}

}  // namespace

// Spans come out ascending and without overlap because each search resumes at the end of the last
// span. strip_note_shapes depends on this when it copies the text between them.
std::vector<std::pair<std::size_t, std::size_t>> vml_shape_spans(std::string_view vml) {
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = vml.find(kShapeOpen, from);
        if (at == std::string_view::npos) break;
        const std::size_t after = at + kShapeOpen.size();
        if (after >= vml.size()) break;
        if (!name_ends_at(vml, after)) {  // v:shapetype and the like
            from = after;
            continue;
        }
        const std::size_t gt = vml.find('>', at);
        if (gt == std::string_view::npos) break;
        std::size_t end;
        // The '>' lies behind the element name, so gt - 1 is a valid index. A self-closed shape
        // must end here: searching on for an end tag would take in the shape that follows.
        if (vml[gt - 1] == '/') {
            end = gt + 1;
        } else {
            const std::size_t close = vml.find(kShapeClose, gt + 1);
            if (close == std::string_view::npos) break;
            end = close + kShapeClose.size();
        }
        spans.emplace_back(at, end);
        from = end;
    }
    return spans;
}

std::string strip_note_shapes(std::string_view vml) {
    std::string out;
    out.reserve(vml.size());
    // `copied` marks how far the input is dealt with. With one note shape at 100 to 300 in 500
    // bytes, bytes 0 to 100 and then 300 to 500 are copied. Other shapes are passed over here and
    // travel with the next stretch.
    std::size_t copied = 0;
    for (const auto& [start, end] : vml_shape_spans(vml)) {
        if (vml.substr(start, end - start).find("ObjectType=\"Note\"") == std::string_view::npos)
            continue;
        out.append(vml.substr(copied, start - copied));
        copied = end;
    }
    out.append(vml.substr(copied));
    return out;
}

std::size_t count_shapes_holding(std::string_view vml,
                                 std::initializer_list<std::string_view> needles) {
    std::size_t count = 0;
    for (const auto& [start, end] : vml_shape_spans(vml)) {
        const std::string_view shape = vml.substr(start, end - start);
        // The bool adds 0 or 1. With no needles each shape counts, as all_of holds for an empty
        // list.
        count += std::ranges::all_of(needles, [&](std::string_view needle) {
            return shape.find(needle) != std::string_view::npos;
        });
    }
    return count;
}

std::size_t count_drawn_primitives(std::string_view vml) {
    constexpr std::string_view kPrimitives[] = {"<v:line", "<v:rect",  "<v:roundrect", "<v:oval",
                                                "<v:arc",  "<v:curve", "<v:polyline",  "<v:image"};
    std::size_t count = 0;
    for (const std::string_view open : kPrimitives) {
        // The name check keeps v:imagedata from counting as v:image, since the letter d follows
        // the name.
        for (std::size_t at = vml.find(open); at != std::string_view::npos;
             at = vml.find(open, at + open.size()))
            count += name_ends_at(vml, at + open.size());
    }
    return count;
}

std::vector<std::uint64_t> numbers_after_marker(std::string_view text, std::string_view marker) {
    std::vector<std::uint64_t> numbers;
    // An empty marker would be found at `from` without ever moving it on, so the loop would not
    // end.
    if (marker.empty()) return numbers;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = text.find(marker, from);
        if (at == std::string_view::npos) break;
        std::size_t i = at + marker.size();
        std::uint64_t value = 0;
        std::size_t digits = 0;
        // The digit limit keeps `value` from overflowing. A longer number is cut to its leading
        // digits and the rest is ignored.
        while (i < text.size() && digits < kMaxVmlDigits && text[i] >= '0' && text[i] <= '9') {
            value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
            ++digits;
            ++i;
        }
        if (digits > 0) numbers.push_back(value);
        from = at + marker.size();
    }
    return numbers;
}

std::uint64_t max_vml_shape_block(std::string_view vml) {
    bool any = false;
    // If the highest id is _x0000_s2050 this gives 2; a data list of "1,3" then raises the result
    // to 3.
    std::uint64_t best = largest_shape_number(vml, any) / kBlockSize;
    const std::size_t close = idmap_list_end(vml);
    if (close == std::string_view::npos) return best;
    const std::size_t open = vml.rfind("data=\"", close) + 6;
    std::string_view list = vml.substr(open, close - open);
    while (true) {
        const std::size_t comma = list.find(',');
        std::string_view piece = trim_space(list.substr(0, comma));
        if (piece.starts_with('+')) piece.remove_prefix(1);
        if (const auto n = parse_decimal_digits(piece, std::numeric_limits<std::uint64_t>::max()))
            best = std::max(best, *n);
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return best;
}

std::string merge_note_shapes(std::string_view kept, std::string_view generated) {
    const std::size_t tail = kept.rfind("</xml>");
    if (tail == std::string_view::npos) return std::string(generated);
    bool any = false;
    const std::uint64_t largest = largest_shape_number(kept, any);
    // The new block follows from the shape ids alone, not from the o:idmap list. If 2050 is the
    // largest kept number, the notes go to block 3 and start at 3 * 1024 + 1 = 3073; with no kept
    // ids they start at 1025.
    const std::uint64_t block = any ? largest / kBlockSize + 1 : 1;

    std::string insertion;
    // The type is copied only when the kept drawing has none under this id, so that the id is not
    // defined twice. It goes in ahead of the note shapes.
    if (kept.find("id=\"_x0000_t202\"") == std::string_view::npos) {
        const std::size_t type_at = generated.find("<v:shapetype");
        if (type_at != std::string_view::npos) {
            const std::size_t type_end = generated.find("</v:shapetype>", type_at);
            if (type_end != std::string_view::npos)
                insertion.append(generated.substr(type_at, type_end + 14 - type_at));
        }
    }
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    // Here and for `id`, the result stops at the maximum instead of wrapping round to small
    // numbers that kept shapes may already use.
    const std::uint64_t base = block > kMax / kBlockSize ? kMax : block * kBlockSize;
    std::uint64_t number = 0;
    for (const auto& [start, end] : vml_shape_spans(generated)) {
        // Counting comes before the id is looked for, so a shape without such an id still uses up
        // a number.
        ++number;
        const std::uint64_t id = base > kMax - number ? kMax : base + number;
        const std::string_view span = generated.substr(start, end - start);
        const std::size_t attr = span.find("id=\"_x0000_s");
        // id=" is 4 characters long, so this search starts inside the value and finds its closing
        // quote. When there is no id, npos is passed on and the shape is copied unchanged.
        const std::size_t quote = attr == std::string_view::npos ? attr : span.find('"', attr + 4);
        if (quote == std::string_view::npos) {
            insertion.append(span);
            continue;
        }
        insertion.append(span.substr(0, attr));
        insertion += "id=\"_x0000_s";
        push_decimal(insertion, id);
        insertion += '"';
        insertion.append(span.substr(quote + 1));
    }

    // The list is extended while `head` still holds only kept text, so idmap_list_end cannot hit
    // the generated shapes. The tail is cut from `kept`, whose positions the insertion does not
    // shift.
    std::string head(kept.substr(0, tail));
    // A drawing saved and read again already lists the notes' block: listing
    // it once more would grow the list with every save.
    if (const std::size_t close = idmap_list_end(head);
        close != std::string::npos && !idmap_lists_block(head, close, block)) {
        std::string added = ",";
        push_decimal(added, block);
        head.insert(close, added);
    }
    head += insertion;
    head.append(kept.substr(tail));
    return head;
}

}  // namespace calvix::xlsx
