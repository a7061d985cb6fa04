// engine/json_format/record_reader.h — the rules every record and
// enumeration reader of the JSON workbook form follows.
//
// A record is described by its name and its ordered keys, each with its
// reading rule; `read_record` reads the object form (keys in any order,
// unknown keys skipped, a known key twice refused, missing keys by their
// rule) or the array form (values in key order), and calls back with each
// field's position for the caller to read its value. Fields start out holding
// their defaults (and the empty state for optional fields), so the reader
// only has to report what is missing.
//
// An enumeration is described by its ordered variant names. A variant
// without data is a bare string or a one-key object whose value is null; a
// variant with data is a one-key object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "core/function_ref.h"
#include "engine/json_format/json_reader.h"

namespace calvix::engine {

// How a record's key is read when it is absent.
enum class KeyRule : std::uint8_t {
    Required,  // its absence fails the read
    Default,   // the field keeps its stated value
    Optional,  // the field stays empty; null also means empty
};

struct RecordKey {
    std::string_view key;
    KeyRule rule;
};

struct RecordShape {
    std::string_view name;  // "Workbook", for "struct Workbook"
    std::span<const RecordKey> keys;
};

// The field number of `key`, or keys.size() for a key the record doesn't know.
std::size_t field_index(const RecordShape& shape, std::string_view key) noexcept;
// The same, looking first from key `from` on (where the caller expects it).
std::size_t field_index(const RecordShape& shape, std::string_view key, std::size_t from) noexcept;

// Reads one record of `shape` at the reader's position; `read_field(i)` reads
// the value of the i-th key (the reader at the value).
JsonStatus read_record(JsonReader& reader, const RecordShape& shape,
                       FunctionRef<JsonStatus(std::size_t)> read_field);

struct EnumShape {
    std::string_view name;  // "DateSystem"
    std::span<const std::string_view> variants;
};

// The variant index of `name`, or the unknown-variant error (at the reader's
// position).
JsonResult<std::size_t> variant_index(const JsonReader& reader, const EnumShape& shape,
                                      std::string_view name);

// The start of an enumeration value: its variant and whether it was given in
// the object form, with the reader then at the variant's data (close it with
// `end_variant`).
struct VariantHead {
    std::size_t index = 0;
    bool in_object = false;
};
JsonResult<VariantHead> read_variant_head(JsonReader& reader, const EnumShape& shape);
// After the data of an object-form variant: "}" must follow.
JsonStatus end_variant(JsonReader& reader);

// A variant of an enumeration whose variants carry no data.
JsonResult<std::size_t> read_unit_variant(JsonReader& reader, const EnumShape& shape);

// Stores the value of a reader's result in `target`, or passes its error on.
template <class T, class Result>
JsonStatus assign(T& target, Result&& result) {
    if (!result) return std::unexpected(std::move(result.error()));
    target = std::move(*result);
    return {};
}

// The record a `read_record` call has filled, or the call's error.
template <class T>
JsonResult<T> finish_record(JsonStatus status, T&& record) {
    if (!status) return std::unexpected(std::move(status.error()));
    return std::move(record);
}

// A list: a JSON array whose elements `read` gives (a callable giving
// JsonResult<T>). Grows element by element: nothing is sized from the file.
template <class T, class Read>
JsonResult<std::vector<T>> read_list(JsonReader& reader, Read&& read) {
    if (reader.peek() != '[') return std::unexpected(reader.wrong_type(json_type::kSequence));
    if (auto opened = reader.open(); !opened) return std::unexpected(std::move(opened.error()));
    std::vector<T> list;
    for (bool first = true;; first = false) {
        auto more = reader.next_element(first);
        if (!more) return std::unexpected(std::move(more.error()));
        if (!*more) break;
        auto element = read();
        if (!element) return std::unexpected(std::move(element.error()));
        list.push_back(std::move(*element));
    }
    reader.close();
    return list;
}

// A JSON array of exactly `count` values, the i-th read by `read_element(i)`;
// `expected` names it in the errors (a short array fails with its length, a
// long one with "trailing characters").
JsonStatus read_tuple(JsonReader& reader, std::size_t count, std::string_view expected,
                      FunctionRef<JsonStatus(std::size_t)> read_element);

// A pair: a JSON array of exactly two values, read by `first` and `second`;
// `expected` names it in the errors ("a tuple of size 2" unless given).
JsonStatus read_pair(JsonReader& reader, FunctionRef<JsonStatus()> first,
                     FunctionRef<JsonStatus()> second,
                     std::string_view expected = json_type::kPair);

// An optional value: null gives the empty field, anything else is read by
// `read` (a callable giving JsonResult<T>).
template <class T, class Read>
JsonStatus read_optional(JsonReader& reader, std::optional<T>& out, Read&& read) {
    auto null = reader.take_null();
    if (!null) return std::unexpected(std::move(null.error()));
    if (*null) {
        out.reset();
        return {};
    }
    auto value = read();
    if (!value) return std::unexpected(std::move(value.error()));
    out = std::move(*value);
    return {};
}

}  // namespace calvix::engine
