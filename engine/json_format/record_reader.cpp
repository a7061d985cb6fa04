// engine/json_format/record_reader.cpp — records and enumerations by the
// format's common reading rules.
#include "engine/json_format/record_reader.h"

#include <bitset>
#include <stdexcept>

#include "core/json_plain.h"
#include "engine/limits.h"

namespace calvix::engine {

namespace {

// Accepts the keys in any order, skips unknown ones, refuses a repeated one and looks for missing
// ones only at the end. Optional and Default mean the same here: the key may be absent.
JsonStatus read_object_form(JsonReader& reader, const RecordShape& shape,
                            FunctionRef<JsonStatus(std::size_t)> read_field) {
    if (auto opened = reader.open(); !opened) return opened;
    std::bitset<kMaxRecordKeys> seen;
    // Counts distinct known keys only, since a repeated key has already failed and an unknown one
    // is skipped before the count.
    std::size_t given = 0;
    // Files written by this program give the keys in the record's order:
    // the search starts at the key after the last one found.
    std::size_t expected = 0;
    for (bool first = true;; first = false) {
        std::string_view key;
        // The key that should come next is handed to next_key as a hint; past the last key the
        // hint is empty.
        const std::string_view due =
            expected < shape.keys.size() ? shape.keys[expected].key : std::string_view();
        auto more = reader.next_key(first, key, due);
        if (!more) return std::unexpected(std::move(more.error()));
        if (!*more) break;
        // When the returned key has the same address as the hint, it is the hint itself and needs
        // no search. The test for an empty hint comes first because empty views may share a null
        // address, which would pass for a match.
        const std::size_t index =
            !due.empty() && key.data() == due.data() ? expected : field_index(shape, key, expected);
        // After an unknown key this lies past the end: with 4 keys the index is 4 and the next
        // start is 5. field_index then searches the whole table from the beginning, and the order
        // is picked up again at the next known key.
        expected = index + 1;
        if (index == shape.keys.size()) {
            if (auto ok = reader.colon(); !ok) return ok;
            if (auto ok = reader.skip_value(); !ok) return ok;
            continue;
        }
        // Checked before the value is read, so a second value never overwrites the first.
        if (seen[index]) return std::unexpected(reader.error(duplicate_field(key)));
        seen[index] = true;
        ++given;
        if (!reader.take(':')) {
            if (auto ok = reader.colon(); !ok) return ok;
        }
        // The callback must consume exactly one value, because next_key goes on from wherever it
        // leaves the reader.
        if (auto ok = read_field(index); !ok) return ok;
    }
    reader.close();
    // Every key given: none can be missing.
    if (given == shape.keys.size()) return {};
    // Reports the first missing key in the table's order, whatever order the input had.
    for (std::size_t i = 0; i < shape.keys.size(); ++i) {
        if (!seen[i] && shape.keys[i].rule == KeyRule::Required) {
            return std::unexpected(reader.error(missing_field(shape.keys[i].key)));
        }
    }
    return {};
}

// Values are matched to keys by position alone, so no key can be skipped in the middle; only the
// end may be left off.
JsonStatus read_array_form(JsonReader& reader, const RecordShape& shape,
                           FunctionRef<JsonStatus(std::size_t)> read_field) {
    if (auto opened = reader.open(); !opened) return opened;
    for (std::size_t i = 0; i < shape.keys.size(); ++i) {
        auto more = reader.next_element(i == 0);
        if (!more) return std::unexpected(std::move(more.error()));
        if (!*more) {
            reader.close();
            // The array ended after i elements, which is allowed only if all the remaining keys
            // are Default. The error names the position of the first key that isn't.
            for (std::size_t j = i; j < shape.keys.size(); ++j) {
                if (shape.keys[j].rule != KeyRule::Default) {
                    return std::unexpected(reader.error(
                        invalid_length(j, struct_with_elements(shape.name, shape.keys.size()))));
                }
            }
            return {};
        }
        if (auto ok = read_field(i); !ok) return ok;
    }
    // With no keys the loop above never asked for an element, so the array must be shown to be
    // empty here.
    if (shape.keys.empty()) {
        auto more = reader.next_element(true);
        if (!more) return std::unexpected(std::move(more.error()));
        if (!*more) {
            reader.close();
            return {};
        }
        return std::unexpected(reader.fault(JsonFault::TrailingCharacters));
    }
    if (auto ok = reader.end_record_array(); !ok) return ok;
    reader.close();
    return {};
}

}  // namespace

namespace {

// The sizes must be equal first, because same_short_text gets one length for both texts.
bool same_key(std::string_view candidate, std::string_view key) noexcept {
    return candidate.size() == key.size() &&
           same_short_text(candidate.data(), key.data(), key.size());
}

}  // namespace

std::size_t field_index(const RecordShape& shape, std::string_view key) noexcept {
    return field_index(shape, key, 0);
}

// Searches from the given position to the end and then wraps round: with 4 keys and a start of 3
// it tries 3, 0, 1, 2. A start past the end is allowed. An unknown key gives the number of keys,
// which callers must test before using the result as an index.
std::size_t field_index(const RecordShape& shape, std::string_view key, std::size_t from) noexcept {
    const std::size_t count = shape.keys.size();
    for (std::size_t i = from; i < count; ++i)
        if (same_key(shape.keys[i].key, key)) return i;
    for (std::size_t i = 0; i < from && i < count; ++i)
        if (same_key(shape.keys[i].key, key)) return i;
    return count;
}

// The first character picks the form, and the callback gets the key's number in either case, at
// most once for each key. It may already have stored some fields when a later one fails.
JsonStatus read_record(JsonReader& reader, const RecordShape& shape,
                       FunctionRef<JsonStatus(std::size_t)> read_field) {
    // The object form marks keys in a bitset of this fixed size, so a larger table would index
    // past it. The shape comes from the program and not from the input, hence an exception instead
    // of a read error.
    if (shape.keys.size() > kMaxRecordKeys) throw std::logic_error("record with too many keys");
    const int c = reader.peek();
    if (c == '{') return read_object_form(reader, shape, read_field);
    if (c == '[') return read_array_form(reader, shape, read_field);
    return std::unexpected(reader.wrong_type(struct_text(shape.name)));
}

// Names must match exactly, including case. The result is the position in the shape's list.
JsonResult<std::size_t> variant_index(const JsonReader& reader, const EnumShape& shape,
                                      std::string_view name) {
    for (std::size_t i = 0; i < shape.variants.size(); ++i) {
        if (shape.variants[i] == name) return i;
    }
    return std::unexpected(
        reader.error(unknown_variant(name, shape.variants.data(), shape.variants.size())));
}

// Takes either a bare name or an object whose only key is the name. With in_object set, the reader
// stands after the colon with the object still open: the caller must read the data and then call
// end_variant. After a bare name there is nothing left to close.
JsonResult<VariantHead> read_variant_head(JsonReader& reader, const EnumShape& shape) {
    const int c = reader.peek();
    if (c == '"') {
        auto name = reader.string();
        if (!name) return std::unexpected(std::move(name.error()));
        auto index = variant_index(reader, shape, *name);
        if (!index) return std::unexpected(std::move(index.error()));
        return VariantHead{*index, false};
    }
    if (c != '{')
        return std::unexpected(reader.fault(c < 0 ? JsonFault::EofValue : JsonFault::Value));
    if (auto opened = reader.open(); !opened) return std::unexpected(std::move(opened.error()));
    std::string_view key;
    auto more = reader.next_key(true, key);
    if (!more) return std::unexpected(std::move(more.error()));
    if (!*more) {
        // "{}" names no variant: the "}" stands where the name was due.
        return std::unexpected(reader.fault_at(JsonFault::Value, reader.position() - 1));
    }
    // The name is judged before the colon, so an unknown variant is reported even when the colon
    // is missing too.
    auto index = variant_index(reader, shape, key);
    if (!index) return std::unexpected(std::move(index.error()));
    if (auto ok = reader.colon(); !ok) return std::unexpected(std::move(ok.error()));
    return VariantHead{*index, true};
}

// Closes the object opened by read_variant_head. A comma is refused as well, which keeps the
// object to a single key; running out of input gets its own error.
JsonStatus end_variant(JsonReader& reader) {
    if (reader.take('}')) {
        reader.close();
        return {};
    }
    return std::unexpected(
        reader.fault(reader.peek() < 0 ? JsonFault::EofObject : JsonFault::Value));
}

// A variant without data may be given as its bare name or as an object with null behind the name,
// and both give the same index.
JsonResult<std::size_t> read_unit_variant(JsonReader& reader, const EnumShape& shape) {
    auto head = read_variant_head(reader, shape);
    if (!head) return std::unexpected(std::move(head.error()));
    if (!head->in_object) return head->index;
    // Looking at the first letter separates a value of the wrong type from a misspelt null, which
    // literal reports.
    if (reader.peek() != 'n') return std::unexpected(reader.wrong_type("unit variant"));
    if (auto ok = reader.literal("null"); !ok) return std::unexpected(std::move(ok.error()));
    if (auto ok = end_variant(reader); !ok) return std::unexpected(std::move(ok.error()));
    return head->index;
}

// Unlike a record's array form, this has no defaults: each of the count elements must be there. On
// a short array i equals the number of elements read, so that is the length in the error.
JsonStatus read_tuple(JsonReader& reader, std::size_t count, std::string_view expected,
                      FunctionRef<JsonStatus(std::size_t)> read_element) {
    if (reader.peek() != '[') return std::unexpected(reader.wrong_type(expected));
    if (auto opened = reader.open(); !opened) return opened;
    for (std::size_t i = 0; i < count; ++i) {
        auto more = reader.next_element(i == 0);
        if (!more) return std::unexpected(std::move(more.error()));
        if (!*more) return std::unexpected(reader.error(invalid_length(i, expected)));
        if (auto ok = read_element(i); !ok) return ok;
    }
    if (auto ok = reader.end_record_array(); !ok) return ok;
    reader.close();
    return {};
}

// Order matters: the first callback reads element 0 and the second element 1, and the second isn't
// called if the first fails.
JsonStatus read_pair(JsonReader& reader, FunctionRef<JsonStatus()> first,
                     FunctionRef<JsonStatus()> second, std::string_view expected) {
    return read_tuple(reader, 2, expected,
                      [&](std::size_t i) { return i == 0 ? first() : second(); });
}

}  // namespace calvix::engine
