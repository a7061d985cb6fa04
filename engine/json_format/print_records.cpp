// engine/json_format/print_records.cpp — the page setup record.
#include "engine/json_format/print_records.h"

#include <array>

#include "engine/json_format/json_enum.h"
#include "engine/json_format/json_value_writer.h"
#include "engine/json_format/record_reader.h"
#include "engine/json_format/value_records.h"

namespace calvix::engine {

namespace {

using Rule = KeyRule;

// A key's position in this table is the number that read_print_settings switches on, and in the
// array form it is also the position of the value, so moving an entry changes both. The Default
// keys stand together at the end because a short array may stop only where every key left is
// Default: 16 elements are enough, while 15 fail at "col_breaks", which is Required. Optional lets
// an object leave the key out but doesn't let an array end before it.
constexpr std::array<RecordKey, 24> kPrintKeys{{
    {"orientation", Rule::Required},
    {"paper", Rule::Required},
    {"margins", Rule::Required},
    {"print_area", Rule::Optional},
    {"title_rows", Rule::Optional},
    {"title_cols", Rule::Optional},
    {"scale", Rule::Required},
    {"fit_to", Rule::Optional},
    {"gridlines", Rule::Required},
    {"headings", Rule::Required},
    {"center_h", Rule::Required},
    {"center_v", Rule::Required},
    {"header", Rule::Required},
    {"footer", Rule::Required},
    {"row_breaks", Rule::Required},
    {"col_breaks", Rule::Required},
    // Added later: files without them read with the defaults.
    {"different_first", Rule::Default},
    {"different_odd_even", Rule::Default},
    {"first_header", Rule::Default},
    {"first_footer", Rule::Default},
    {"even_header", Rule::Default},
    {"even_footer", Rule::Default},
    {"hf_scale_with_doc", Rule::Default},
    {"hf_align_with_margins", Rule::Default},
}};
// The name is used in the messages for a value that is neither object nor array and for an array
// that is too short.
constexpr RecordShape kPrint{"PrintSettings", kPrintKeys};

// Serves two errors of read_tuple: a value that is no array, and an array that ends before its
// sixth element.
constexpr std::string_view kSixMargins = "an array of length 6";
constexpr std::string_view kRecordName = "the print settings";

// Reads the margins as a bare array without keys, so position alone tells them apart. Fewer than
// six elements fail, and the length named in the error is the number found, such as 5 when the
// last one is missing.
JsonResult<model::Margins> read_margins(JsonReader& reader) {
    model::Margins margins;
    // The order left, right, top, bottom, header, footer is the format itself and must stay equal
    // to the list in write_print_to. All six are floats, so a swap on one side would compile and
    // silently exchange two margins on reload.
    float* const fields[] = {&margins.left,   &margins.right,  &margins.top,
                             &margins.bottom, &margins.header, &margins.footer};
    auto ok = read_tuple(reader, 6, kSixMargins,
                         [&](std::size_t i) { return assign(*fields[i], reader.read_f32()); });
    if (!ok) return std::unexpected(std::move(ok.error()));
    return margins;
}

// Reads a field that holds two numbers or nothing. The number reader is passed in so that one
// template serves both the 32-bit title ranges and the 16-bit fit; it is called once for each
// half, in order.
template <class T, class Read>
JsonStatus read_optional_pair(JsonReader& reader, std::optional<std::pair<T, T>>& out,
                              Read&& read_number) {
    // The return type is spelled out because the body returns both an error and a plain pair,
    // which a lambda can't deduce. The pair is filled aside and handed over only when both halves
    // have been read.
    return read_optional(reader, out, [&]() -> JsonResult<std::pair<T, T>> {
        std::pair<T, T> pair{};
        auto ok = read_pair(
            reader, [&] { return assign(pair.first, read_number()); },
            [&] { return assign(pair.second, read_number()); });
        if (!ok) return std::unexpected(std::move(ok.error()));
        return pair;
    });
}

// The breaks are a plain list of 32-bit numbers. Nothing here checks their order or compares them
// with each other.
JsonResult<std::vector<std::uint32_t>> read_breaks(JsonReader& reader) {
    return read_list<std::uint32_t>(reader, [&] { return reader.read_u32(); });
}

// Writes null for an empty pair, so that the key is still followed by a value. Both halves go
// through u64 whatever T is, since a narrower unsigned number widens without loss.
template <class Writer, class T>
void write_optional_pair(Writer& writer, const std::optional<std::pair<T, T>>& pair) {
    if (!pair) {
        writer.null();
        return;
    }
    writer.begin_array();
    writer.u64(pair->first);
    writer.u64(pair->second);
    writer.end_array();
}

// An empty list becomes an empty array, not null: the break keys are Required and are read back as
// lists, not as optional values.
template <class Writer>
void write_breaks(Writer& writer, const std::vector<std::uint32_t>& breaks) {
    writer.begin_array();
    for (const std::uint32_t index : breaks) writer.u64(index);
    writer.end_array();
}

// One body serves both writers, so the text and the in-memory value have the same keys in the same
// order. The keys are spelled out here apart from kPrintKeys and must match it: a misspelt one
// would be skipped as unknown on reading, and a Required key would then be reported missing.
// Keeping the table's order also lets the reader find each key at the first place it looks.
template <class Writer>
void write_print_to(Writer& writer, const model::PrintSettings& print) {
    writer.begin_object();
    writer.key("orientation");
    write_enum(writer, print.orientation);
    writer.key("paper");
    writer.string(print.paper);
    writer.key("margins");
    writer.begin_array();
    for (const float margin : {print.margins.left, print.margins.right, print.margins.top,
                               print.margins.bottom, print.margins.header, print.margins.footer}) {
        writer.number(margin, kRecordName);
    }
    writer.end_array();
    writer.key("print_area");
    if (print.print_area) {
        write_range_ref(writer, *print.print_area);
    } else {
        writer.null();
    }
    writer.key("title_rows");
    write_optional_pair(writer, print.title_rows);
    writer.key("title_cols");
    write_optional_pair(writer, print.title_cols);
    writer.key("scale");
    writer.u64(print.scale);
    writer.key("fit_to");
    write_optional_pair(writer, print.fit_to);
    // These four follow the table's order, keys 8 to 11, as does the pointer list in
    // read_print_settings.
    const std::pair<std::string_view, bool> flags[] = {
        {"gridlines", print.gridlines},
        {"headings", print.headings},
        {"center_h", print.center_h},
        {"center_v", print.center_v},
    };
    for (const auto& [key, flag] : flags) {
        writer.key(key);
        writer.boolean(flag);
    }
    writer.key("header");
    writer.string(print.header);
    writer.key("footer");
    writer.string(print.footer);
    writer.key("row_breaks");
    write_breaks(writer, print.row_breaks);
    writer.key("col_breaks");
    write_breaks(writer, print.col_breaks);
    writer.key("different_first");
    writer.boolean(print.different_first);
    writer.key("different_odd_even");
    writer.boolean(print.different_odd_even);
    // Holds pointers to the texts so that the strings aren't copied just to be written.
    const std::pair<std::string_view, const std::string*> texts[] = {
        {"first_header", &print.first_header},
        {"first_footer", &print.first_footer},
        {"even_header", &print.even_header},
        {"even_footer", &print.even_footer},
    };
    for (const auto& [key, text] : texts) {
        writer.key(key);
        writer.string(*text);
    }
    writer.key("hf_scale_with_doc");
    writer.boolean(print.hf_scale_with_doc);
    writer.key("hf_align_with_margins");
    writer.boolean(print.hf_align_with_margins);
    writer.end_object();
}

}  // namespace

// Starts from a new PrintSettings and overwrites only what the input gives. An absent Default or
// Optional key never reaches the switch, so its field keeps the value it was constructed with.
JsonResult<model::PrintSettings> read_print_settings(JsonReader& reader) {
    model::PrintSettings print;
    // Both pointer lists must follow the key order in kPrintKeys, because the switch turns a key's
    // number into a position in them.
    bool* const flags[] = {&print.gridlines, &print.headings, &print.center_h, &print.center_v};
    std::string* const texts[] = {&print.first_header, &print.first_footer, &print.even_header,
                                  &print.even_footer};
    auto status = read_record(reader, kPrint, [&](std::size_t field) -> JsonStatus {
        switch (field) {
            case 0:
                return assign(print.orientation, read_enum<model::PageOrientation>(reader));
            case 1:
                return assign(print.paper, reader.read_text());
            case 2:
                return assign(print.margins, read_margins(reader));
            case 3:
                return read_optional(reader, print.print_area,
                                     [&] { return read_range_ref(reader); });
            case 4:
                return read_optional_pair(reader, print.title_rows,
                                          [&] { return reader.read_u32(); });
            case 5:
                return read_optional_pair(reader, print.title_cols,
                                          [&] { return reader.read_u32(); });
            case 6:
                return assign(print.scale, reader.read_u16());
            case 7:
                return read_optional_pair(reader, print.fit_to, [&] { return reader.read_u16(); });
            case 8:
            case 9:
            case 10:
            case 11:
                // The first flag is key 8, so key 10, "center_h", gives entry 2.
                return assign(*flags[field - 8], reader.read_bool());
            case 12:
                return assign(print.header, reader.read_text());
            case 13:
                return assign(print.footer, reader.read_text());
            case 14:
                return assign(print.row_breaks, read_breaks(reader));
            case 15:
                return assign(print.col_breaks, read_breaks(reader));
            case 16:
                return assign(print.different_first, reader.read_bool());
            case 17:
                return assign(print.different_odd_even, reader.read_bool());
            case 18:
            case 19:
            case 20:
            case 21:
                // The first of these texts is key 18, so key 20, "even_header", gives entry 2.
                return assign(*texts[field - 18], reader.read_text());
            case 22:
                return assign(print.hf_scale_with_doc, reader.read_bool());
            // Only key 23 comes here, as read_record passes no number beyond the table. A key
            // added to kPrintKeys needs a case of its own, or its value would be read into this
            // flag.
            default:
                return assign(print.hf_align_with_margins, reader.read_bool());
        }
    });
    // The record is moved out only now, when the pointers into it are no longer used.
    return finish_record(std::move(status), std::move(print));
}

// The template is local to this source, so the header offers one plain function for each kind of
// writer.
void write_print_settings(JsonWriter& writer, const model::PrintSettings& print) {
    write_print_to(writer, print);
}

void write_print_settings(JsonValueWriter& writer, const model::PrintSettings& print) {
    write_print_to(writer, print);
}

}  // namespace calvix::engine
