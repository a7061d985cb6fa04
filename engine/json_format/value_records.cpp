// engine/json_format/value_records.cpp — tagged values, arrays, formulas and
// references.
#include "engine/json_format/value_records.h"

#include <array>
#include <limits>
#include <string>

#include "core/cell_text_limit.h"
#include "core/unicode.h"
#include "engine/json_format/json_enum.h"
#include "engine/json_format/json_value_writer.h"
#include "engine/json_format/key_tables.h"
#include "engine/json_format/record_reader.h"

namespace calvix::engine {

namespace {

// Reads and writes cell values, cell and range references and formula records as JSON. A value
// enters at read_value, which picks the map or array form by its first character; both forms end
// in read_content, which reads by tag and comes back to read_value for the elements of an array.
// The flag `held`, handed down all these calls, tells whether the content was set aside before its
// tag was known. Errors travel back as unexpected results. Each record is written by one template,
// so the text writer and the value writer get the same members in the same order.
constexpr const RecordShape& kValueCellRef = keys::kCellRef;
constexpr const RecordShape& kRange = keys::kRangeRef;

// The position of a key here is the field number that read_array_content switches on, so the table
// and the switch must change together.
constexpr std::array<RecordKey, 3> kArrayKeys{{
    {"rows", KeyRule::Required},
    {"cols", KeyRule::Required},
    {"data", KeyRule::Required},
}};
constexpr RecordShape kArray{"Array", kArrayKeys};

// The order fixes the case numbers in read_formula_record: 0 is the text, 1 the array block, and
// anything else the dynamic flag.
constexpr std::array<RecordKey, 3> kFormulaKeys{{
    {"text", KeyRule::Required},
    {"array", KeyRule::Optional},
    {"dynamic", KeyRule::Default},
}};
constexpr RecordShape kFormula{"Formula", kFormulaKeys};

// Enumerators and kTagNames must stay in the same order, because a name's index is cast straight
// to a Tag: "Bool" is found at index 3, which is Tag::Bool. A new tag also needs a case in
// read_content and a new bound in the message of read_sequence_tag.
enum class Tag : std::uint8_t { Empty, Number, Text, Bool, Error, Array };
constexpr std::array<std::string_view, 6> kTagNames{"Empty", "Number", "Text",
                                                    "Bool",  "Error",  "Array"};
constexpr EnumShape kTags{"Value", kTagNames};
constexpr std::string_view kValuePair = "adjacently tagged enum Value";

// Declared ahead because the calls form a ring: an array's elements are values, and a value may
// itself be an array.
JsonResult<Value> read_value(JsonReader& reader, bool held);

// Reads the object behind an "Array" tag. `held` goes on to each element, so a number as tag is
// accepted at any depth inside content that was set aside.
JsonResult<Value> read_array_content(JsonReader& reader, bool held) {
    std::uint64_t rows = 0;
    std::uint64_t cols = 0;
    std::vector<Value> data;
    auto status = read_record(reader, kArray, [&](std::size_t field) -> JsonStatus {
        switch (field) {
            case 0:
                return assign(rows, reader.read_u64());
            case 1:
                return assign(cols, reader.read_u64());
            default:
                return assign(data,
                              read_list<Value>(reader, [&] { return read_value(reader, held); }));
        }
    });
    if (!status) return std::unexpected(std::move(status.error()));
    // An array whose shape disagrees with its data would not save as read:
    // refuse it here, where the file can still be named.
    if (rows == 0 || cols == 0 || rows > std::numeric_limits<std::uint64_t>::max() / cols ||
        rows * cols != data.size()) {
        // In the test above, the zero checks come first so that the division by cols is defined,
        // and the division comes before the product so that the product cannot wrap. With rows and
        // cols both 2^32, the product would wrap to 0 and match an empty list; instead rows
        // exceeds max / cols, which is 2^32 - 1. An array of 2 rows by 3 columns needs exactly 6
        // elements.
        return std::unexpected(reader.error(
            invalid_length(data.size(), "an array of " + std::to_string(rows) + " rows by " +
                                            std::to_string(cols) + " columns")));
    }
    auto array = Array::from_vec(rows, cols, std::move(data));
    if (!array)
        return std::unexpected(reader.error(invalid_value("an empty array", "at least one value")));
    return Value::from_array(std::move(*array));
}

// Reads the content alone, with the reader standing at its start; the caller deals with the tag,
// the key and the closing bracket. Only the array case uses `held`.
JsonResult<Value> read_content(JsonReader& reader, Tag tag, bool held) {
    switch (tag) {
        case Tag::Empty: {
            // Looking first gives any content other than null a type error that names what was
            // expected; literal() then only has to deal with a misspelt null.
            if (reader.peek() != 'n') return std::unexpected(reader.wrong_type("unit variant"));
            if (auto ok = reader.literal("null"); !ok)
                return std::unexpected(std::move(ok.error()));
            return Value::empty();
        }
        case Tag::Number: {
            auto x = reader.read_f64();
            if (!x) return std::unexpected(std::move(x.error()));
            return Value::number(*x);
        }
        case Tag::Text: {
            auto text = reader.read_text_view();
            if (!text) return std::unexpected(std::move(text.error()));
            // No more is copied than a cell keeps and one character to tell
            // the loader that the text was longer (it cuts it and says so).
            return Value::text_from_str(first_chars(*text, kMaxCellTextChars + 1));
        }
        case Tag::Bool: {
            auto b = reader.read_bool();
            if (!b) return std::unexpected(std::move(b.error()));
            return Value::boolean(*b);
        }
        case Tag::Error: {
            auto kind = read_enum<ErrorKind>(reader);
            if (!kind) return std::unexpected(std::move(kind.error()));
            return Value::error(*kind);
        }
        case Tag::Array:
            return read_array_content(reader, held);
    }
    // Every tag returns from its own case, so this line serves only a Tag outside the six. Neither
    // the name lookup nor the range check on a numeric tag lets one through.
    return Value::empty();
}

// The tag of the array form: a name, or inside held-aside content also its
// number.
JsonResult<Tag> read_sequence_tag(JsonReader& reader, bool held) {
    const int c = reader.peek();
    // Inside held content [1, 2.5] reads as the number 2.5, since index 1 is Tag::Number.
    // Elsewhere the same text falls through to the type error below.
    if (held && c >= '0' && c <= '9') {
        auto n = reader.number();
        if (!n) return std::unexpected(std::move(n.error()));
        // The kind is tested before `u` is used, and the bound keeps the cast within the enum: 5
        // gives Array, 6 is refused.
        if (n->kind != JsonNumber::Kind::Unsigned || n->u >= kTagNames.size()) {
            return std::unexpected(
                reader.error(invalid_value(n->describe(), "variant index 0 <= i < 6")));
        }
        return static_cast<Tag>(n->u);
    }
    if (c != '"') return std::unexpected(reader.wrong_type("variant identifier"));
    auto name = reader.string();
    if (!name) return std::unexpected(std::move(name.error()));
    auto index = variant_index(reader, kTags, *name);
    if (!index) return std::unexpected(std::move(index.error()));
    return static_cast<Tag>(*index);
}

// The second callback uses the tag that the first one stored, so the pair has to be read strictly
// in order. That is why this form never needs to set content aside.
JsonResult<Value> read_value_sequence(JsonReader& reader, bool held) {
    Tag tag = Tag::Empty;
    Value value;
    auto status = read_pair(
        reader, [&] { return assign(tag, read_sequence_tag(reader, held)); },
        [&] { return assign(value, read_content(reader, tag, held)); }, kValuePair);
    if (!status) return std::unexpected(std::move(status.error()));
    return value;
}

// Takes "t" and "v" in either order. For {"v": 2.5, "t": "Number"}, "v" comes while no tag is
// known, so its position is noted and the value skipped. At "t" the reader goes back, reads 2.5 as
// a number and returns to the point after "Number", where the loop finds the closing brace.
JsonResult<Value> read_value_map(JsonReader& reader, bool held) {
    if (auto opened = reader.open(); !opened) return std::unexpected(std::move(opened.error()));
    std::optional<Tag> tag;
    std::optional<Value> value;
    constexpr std::size_t kNotHeld = std::numeric_limits<std::size_t>::max();
    std::size_t held_at = kNotHeld;
    for (bool first = true;; first = false) {
        std::string_view key;
        auto more = reader.next_key(first, key);
        if (!more) return std::unexpected(std::move(more.error()));
        if (!*more) break;
        if (key == "t") {
            if (tag) return std::unexpected(reader.error(duplicate_field("t")));
            if (auto ok = reader.colon(); !ok) return std::unexpected(std::move(ok.error()));
            auto index = read_unit_variant(reader, kTags);
            if (!index) return std::unexpected(std::move(index.error()));
            tag = static_cast<Tag>(*index);
            if (held_at != kNotHeld) {
                // The place after the tag must be saved before seeking back; otherwise the loop
                // would carry on from the end of the content and meet "t" a second time.
                const std::size_t resume = reader.position();
                reader.seek(held_at);
                // Passes true whatever this map was called with, because it set the content aside
                // itself. Where the tag came first, the caller's flag is passed on unchanged.
                auto content = read_content(reader, *tag, true);
                if (!content) return content;
                value = std::move(*content);
                reader.seek(resume);
            }
        } else if (key == "v") {
            // Two tests are needed: `value` is set when the tag came first, `held_at` when it did
            // not. `held_at` is not reset after the content is read, so a later "v" is still a
            // duplicate.
            if (value || held_at != kNotHeld)
                return std::unexpected(reader.error(duplicate_field("v")));
            if (auto ok = reader.colon(); !ok) return std::unexpected(std::move(ok.error()));
            if (tag) {
                auto content = read_content(reader, *tag, held);
                if (!content) return content;
                value = std::move(*content);
            } else {
                // Called for its effect on the reader, not its result: the position noted next is
                // where read_content will later start.
                reader.peek();
                held_at = reader.position();
                if (auto ok = reader.skip_value(); !ok)
                    return std::unexpected(std::move(ok.error()));
            }
        } else {
            if (auto ok = reader.colon(); !ok) return std::unexpected(std::move(ok.error()));
            if (auto ok = reader.skip_value(); !ok) return std::unexpected(std::move(ok.error()));
        }
    }
    reader.close();
    // A missing tag is reported before missing content, so {} names "t" and {"t": "Number"} names
    // "v". Only {"t": "Empty"} is complete without content.
    if (!tag) return std::unexpected(reader.error(missing_field("t")));
    if (value) return std::move(*value);
    if (*tag == Tag::Empty) return Value::empty();
    return std::unexpected(reader.error(missing_field("v")));
}

JsonResult<Value> read_value(JsonReader& reader, bool held) {
    const int c = reader.peek();
    if (c == '{') return read_value_map(reader, held);
    if (c == '[') return read_value_sequence(reader, held);
    return std::unexpected(reader.wrong_type(kValuePair));
}

}  // namespace

JsonResult<CellRef> read_cell_ref(JsonReader& reader) {
    CellRef ref;
    // Field 0 is the row and the other the column, which relies on the key order of the shared
    // cell reference table.
    auto status = read_record(reader, kValueCellRef, [&](std::size_t field) {
        return assign(field == 0 ? ref.row : ref.col, reader.read_u32());
    });
    if (!status) return std::unexpected(std::move(status.error()));
    // Every cell the model addresses lies on the grid; one past it would
    // not survive the next edit or save unchanged.
    if (!ref.on_grid()) {
        return std::unexpected(reader.error(invalid_value(
            "cell at row " + std::to_string(ref.row) + ", column " + std::to_string(ref.col),
            "a cell of the grid of " + std::to_string(kMaxRows) + " rows and " +
                std::to_string(kMaxCols) + " columns")));
    }
    return ref;
}

JsonResult<RangeRef> read_range_ref(JsonReader& reader) {
    RangeRef range;
    auto status = read_record(reader, kRange, [&](std::size_t field) {
        return assign(field == 0 ? range.start : range.end, read_cell_ref(reader));
    });
    if (!status) return std::unexpected(std::move(status.error()));
    // Both corners have already passed the grid check in read_cell_ref. Equal corners are accepted
    // as a one-cell range; a start at row 5 with an end at row 2 is refused, not swapped.
    if (range.start.row > range.end.row || range.start.col > range.end.col) {
        return std::unexpected(reader.error(invalid_value(
            "range from row " + std::to_string(range.start.row) + ", column " +
                std::to_string(range.start.col) + " to row " + std::to_string(range.end.row) +
                ", column " + std::to_string(range.end.col),
            "a range whose start lies at or before its end")));
    }
    return range;
}

namespace {

template <class Writer>
void write_cell_ref_to(Writer& writer, const CellRef& ref) {
    writer.begin_object();
    writer.key("row");
    writer.u64(ref.row);
    writer.key("col");
    writer.u64(ref.col);
    writer.end_object();
}

template <class Writer>
void write_range_ref_to(Writer& writer, const RangeRef& range) {
    writer.begin_object();
    writer.key("start");
    write_cell_ref_to(writer, range.start);
    writer.key("end");
    write_cell_ref_to(writer, range.end);
    writer.end_object();
}

}  // namespace

void write_cell_ref(JsonWriter& writer, const CellRef& ref) {
    write_cell_ref_to(writer, ref);
}

void write_cell_ref(JsonValueWriter& writer, const CellRef& ref) {
    write_cell_ref_to(writer, ref);
}

void write_range_ref(JsonWriter& writer, const RangeRef& range) {
    write_range_ref_to(writer, range);
}

void write_range_ref(JsonValueWriter& writer, const RangeRef& range) {
    write_range_ref_to(writer, range);
}

JsonResult<Value> read_cell_value(JsonReader& reader) {
    return read_value(reader, false);
}

namespace {

template <class Writer>
void write_cell_value_to(Writer& writer, const Value& value) {
    writer.begin_object();
    writer.key("t");
    switch (value.kind()) {
        // Only the tag is written; read_value_map accepts an Empty without "v".
        case ValueKind::Empty:
            writer.string("Empty");
            break;
        case ValueKind::Number:
            writer.string("Number");
            writer.key("v");
            // Nothing is returned from here when the number cannot be written. The text writer
            // keeps the failure, and workbook_to_json asks for it after the last member.
            writer.number(value.as_number(), "a cell value");
            break;
        case ValueKind::Text:
            writer.string("Text");
            writer.key("v");
            writer.string(value.as_text());
            break;
        case ValueKind::Bool:
            writer.string("Bool");
            writer.key("v");
            writer.boolean(value.as_bool());
            break;
        case ValueKind::Error:
            writer.string("Error");
            writer.key("v");
            write_enum(writer, value.as_error());
            break;
        case ValueKind::Array: {
            const Array& array = value.as_array();
            writer.string("Array");
            writer.key("v");
            writer.begin_object();
            writer.key("rows");
            writer.u64(array.rows);
            writer.key("cols");
            writer.u64(array.cols);
            writer.key("data");
            writer.begin_array();
            // Elements go out as one flat list, each with its own tag. Their number must equal
            // rows times cols, or read_array_content will refuse the array.
            for (const Value& element : array.data) write_cell_value_to(writer, element);
            writer.end_array();
            writer.end_object();
            break;
        }
    }
    writer.end_object();
}

}  // namespace

void write_cell_value(JsonWriter& writer, const Value& value) {
    write_cell_value_to(writer, value);
}

void write_cell_value(JsonValueWriter& writer, const Value& value) {
    write_cell_value_to(writer, value);
}

JsonResult<model::Formula> read_formula_record(JsonReader& reader) {
    model::Formula formula;
    auto status = read_record(reader, kFormula, [&](std::size_t field) -> JsonStatus {
        switch (field) {
            case 0: {
                auto text = reader.read_text_view();
                if (!text) return std::unexpected(std::move(text.error()));
                formula = model::Formula::with_text(*text, std::nullopt);
                return {};
            }
            case 1: {
                // A null leaves `block` empty, and the formula then gets no array range.
                std::optional<RangeRef> block;
                if (auto ok = read_optional(reader, block, [&] { return read_range_ref(reader); });
                    !ok)
                    return ok;
                if (block) formula.set_array(*block);
                return {};
            }
            default:
                bool dynamic = false;
                if (auto ok = assign(dynamic, reader.read_bool()); !ok) return ok;
                formula.set_dynamic(dynamic);
                return {};
        }
    });
    if (!status) return std::unexpected(std::move(status.error()));
    return formula;
}

namespace {

template <class Writer>
void write_formula_record_to(Writer& writer, const model::Formula& formula) {
    writer.begin_object();
    writer.key("text");
    writer.string(formula.text());
    writer.key("array");
    if (formula.array()) {
        write_range_ref_to(writer, *formula.array());
    } else {
        writer.null();
    }
    // The two optional members differ: a missing array range is written as null, while a false
    // flag is left out altogether.
    if (formula.dynamic()) {
        writer.key("dynamic");
        writer.boolean(true);
    }
    writer.end_object();
}

}  // namespace

void write_formula_record(JsonWriter& writer, const model::Formula& formula) {
    write_formula_record_to(writer, formula);
}

void write_formula_record(JsonValueWriter& writer, const model::Formula& formula) {
    write_formula_record_to(writer, formula);
}

}  // namespace calvix::engine
