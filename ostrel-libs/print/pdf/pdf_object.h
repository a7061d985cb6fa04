// ostrel-libs/print/pdf/pdf_object.h — the PDF object model that the print
// reader and rewriter share. Numbers and strings keep their exact source
// text so that the rewriter writes them back byte for byte; only names are
// decoded. A stream is a dictionary plus a slice of the file, never a kind
// of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel::print {

struct PdfObjectId {
    std::uint32_t number = 0;
    std::uint16_t generation = 0;

    friend bool operator==(const PdfObjectId&, const PdfObjectId&) = default;
};

// The tag numbers are fixed: the reader and the rewriter agree on them.
enum class PdfKind : std::uint8_t {
    Null = 0,
    Bool = 1,
    Number = 2,
    Name = 3,
    String = 4,
    Array = 5,
    Dictionary = 6,
    Reference = 7,
};

struct PdfDictEntry;

// Entries in source order; keys are unique (a repeated key keeps the later
// entry at its own position).
struct PdfDictionary {
    std::vector<PdfDictEntry> entries;

    friend bool operator==(const PdfDictionary& a, const PdfDictionary& b);
};

struct PdfObject {
    PdfKind kind = PdfKind::Null;
    bool boolean = false;
    // Number: the token as written; Name: the decoded name without its
    // slash; String: the raw source text with its delimiters and escapes.
    std::string bytes;
    std::vector<PdfObject> array;
    PdfDictionary dictionary;
    PdfObjectId reference;

    static PdfObject null();
    static PdfObject make_bool(bool value);
    static PdfObject number(std::string text);
    static PdfObject name(std::string name);
    static PdfObject string(std::string raw);
    static PdfObject make_array(std::vector<PdfObject> elements);
    static PdfObject make_dictionary(PdfDictionary dictionary);
    static PdfObject make_reference(PdfObjectId id);

    bool is(PdfKind k) const { return kind == k; }
    bool is_name(std::string_view n) const { return kind == PdfKind::Name && bytes == n; }

    // Structural equality: only the payload of the object's own kind counts.
    friend bool operator==(const PdfObject& a, const PdfObject& b);
};

struct PdfDictEntry {
    std::string key;
    PdfObject value;

    friend bool operator==(const PdfDictEntry&, const PdfDictEntry&) = default;
};

// The value under the key, or null; references are not followed.
const PdfObject* dict_get(const PdfDictionary& dictionary, std::string_view key);
// Appends the entry, dropping an earlier entry of the same key (the parser's
// rule for repeated keys).
void dict_set_parsed(PdfDictionary& dictionary, std::string key, PdfObject value);
// Removes every entry with the key, keeping the order of the others.
void dict_remove(PdfDictionary& dictionary, std::string_view key);
// Appends an entry at the end (the rewriter's edits append).
void dict_append(PdfDictionary& dictionary, std::string key, PdfObject value);

// The readings of a Number's text that the two below give.
std::optional<std::int64_t> integer_text_value(std::string_view text);
std::optional<double> decimal_text_value(std::string_view text);
// An optional sign and decimal digits only, within the signed 64-bit range.
std::optional<std::int64_t> as_integer(const PdfObject& object);
// The decimal reading of a Number's text; none for text that is not one.
std::optional<double> number_value(const PdfObject& object);

}  // namespace ostrel::print
