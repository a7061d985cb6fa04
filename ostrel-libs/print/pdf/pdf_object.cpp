// ostrel-libs/print/pdf/pdf_object.cpp — constructors, equality and the
// small lookups of the PDF object model.
#include "ostrel-libs/print/pdf/pdf_object.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace ostrel::print {

// Builds owned PDF values, compares them, edits dictionaries and reads numbers from their text.
// The factories set the kind and the one matching payload and leave the other fields at their
// defaults; they store number, name and string text without checking it. Dictionaries are plain
// vectors searched from front to back, so the order of entries survives edits. Numeric values are
// worked out from the stored text at each call and never kept.
PdfObject PdfObject::null() {
    return {};
}

// Order counts: the same entries in another sequence compare unequal. The body stands here because
// the header declares the operator before PdfDictEntry is complete.
bool operator==(const PdfDictionary& a, const PdfDictionary& b) {
    return a.entries == b.entries;
}

PdfObject PdfObject::make_bool(bool value) {
    PdfObject o;
    o.kind = PdfKind::Bool;
    o.boolean = value;
    return o;
}

PdfObject PdfObject::number(std::string text) {
    PdfObject o;
    o.kind = PdfKind::Number;
    o.bytes = std::move(text);
    return o;
}

PdfObject PdfObject::name(std::string name) {
    PdfObject o;
    o.kind = PdfKind::Name;
    o.bytes = std::move(name);
    return o;
}

PdfObject PdfObject::string(std::string raw) {
    PdfObject o;
    o.kind = PdfKind::String;
    o.bytes = std::move(raw);
    return o;
}

PdfObject PdfObject::make_array(std::vector<PdfObject> elements) {
    PdfObject o;
    o.kind = PdfKind::Array;
    o.array = std::move(elements);
    return o;
}

PdfObject PdfObject::make_dictionary(PdfDictionary dictionary) {
    PdfObject o;
    o.kind = PdfKind::Dictionary;
    o.dictionary = std::move(dictionary);
    return o;
}

PdfObject PdfObject::make_reference(PdfObjectId id) {
    PdfObject o;
    o.kind = PdfKind::Reference;
    o.reference = id;
    return o;
}

bool operator==(const PdfObject& a, const PdfObject& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case PdfKind::Null:
            return true;
        case PdfKind::Bool:
            return a.boolean == b.boolean;
        case PdfKind::Number:
        case PdfKind::Name:
        case PdfKind::String:
            // Text is compared, not meaning: the numbers 1 and 1.0 are unequal.
            return a.bytes == b.bytes;
        case PdfKind::Array:
            return a.array == b.array;
        case PdfKind::Dictionary:
            return a.dictionary == b.dictionary;
        case PdfKind::Reference:
            return a.reference == b.reference;
    }
    return false;
}

const PdfObject* dict_get(const PdfDictionary& dictionary, std::string_view key) {
    for (const PdfDictEntry& e : dictionary.entries)
        if (e.key == key) return &e.value;
    return nullptr;
}

void dict_set_parsed(PdfDictionary& dictionary, std::string key, PdfObject value) {
    for (const PdfDictEntry& e : dictionary.entries)
        if (e.key == key) {
            // The loop has to end right after this call, since erasing invalidates its iterators.
            // Adding A again to A, B leaves B, A.
            dict_remove(dictionary, key);
            break;
        }
    dictionary.entries.push_back({std::move(key), std::move(value)});
}

void dict_remove(PdfDictionary& dictionary, std::string_view key) {
    // The key must not be a view into one of this dictionary's own entries, as erasing moves or
    // destroys their strings.
    std::erase_if(dictionary.entries, [&](const PdfDictEntry& e) { return e.key == key; });
}

void dict_append(PdfDictionary& dictionary, std::string key, PdfObject value) {
    // There is no search for an existing key: a caller that replaces an entry removes the old one
    // first, as build_page does with Contents.
    dictionary.entries.push_back({std::move(key), std::move(value)});
}

std::optional<std::int64_t> integer_text_value(std::string_view text) {
    // from_chars accepts a minus but no plus, so a leading plus is taken off first; a lone + is
    // then empty and gives nothing.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    const std::size_t digits_from = text.front() == '-' ? 1 : 0;
    if (text.size() == digits_from) return std::nullopt;
    if (!std::all_of(text.begin() + static_cast<std::ptrdiff_t>(digits_from), text.end(),
                     [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Digits beyond the 64-bit range set ec: 9223372036854775807 is read, 9223372036854775808
    // gives nothing.
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> decimal_text_value(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    // from_chars takes neither a sign after the minus nor anything but
    // digits, a point and a sign here: the lexer admits no other bytes.
    if (text.size() > 1 && text.front() == '-' && (text[1] == '-' || text[1] == '+'))
        return std::nullopt;
    double value = 0;
    // The fixed format knows no exponent, so 1e3 stops at the e and fails the test that the whole
    // text was used; .5 is read as 0.5.
    const auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::int64_t> as_integer(const PdfObject& object) {
    if (object.kind != PdfKind::Number) return std::nullopt;
    return integer_text_value(object.bytes);
}

std::optional<double> number_value(const PdfObject& object) {
    if (object.kind != PdfKind::Number) return std::nullopt;
    return decimal_text_value(object.bytes);
}

}  // namespace ostrel::print
