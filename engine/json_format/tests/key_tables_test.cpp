// The key tables are the one source of member names and order: each record
// writes exactly its table's keys in the table's order, and reads back equal
// from its object form, its array form and its keys in another order.
#include "engine/json_format/key_tables.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/json_value.h"
#include "engine/json_format/style_records.h"
#include "engine/json_format/value_records.h"
#include "engine/json_format/workbook_file.h"
#include "engine/json_format/workbook_records.h"
#include "model/defined_name.h"
#include "model/phonetic.h"
#include "model/workbook.h"

namespace calvix::engine {
namespace {

using Ordered = nlohmann::ordered_json;

// One record kind: its table, the text of a sample with every key present,
// and a reader that gives the text its result writes (or the error).
struct Kind {
    // The table is only pointed at, so it must outlive the entry.
    const RecordShape* shape;
    std::function<std::string()> write;
    std::function<std::string(std::string_view)> reread;
};

template <class Read, class Write>
std::function<std::string(std::string_view)> reread_with(Read read, Write write) {
    // Both callables are captured by value because the returned function is used after this call
    // has ended.
    return [read, write](std::string_view text) -> std::string {
        JsonReader reader(text);
        auto value = read(reader);
        if (!value) return "error: " + value.error().text();
        // Text left after the record counts as an error too. The "error: " prefix cannot be
        // mistaken for a written record, which starts with a brace.
        if (auto ok = reader.end_of_document(); !ok) return "error: " + ok.error().text();
        JsonWriter writer;
        write(writer, *value);
        return writer.text();
    };
}

template <class T, class Write>
std::function<std::string()> sample(T value, Write write) {
    // The closure owns a copy of the sample, so it stays valid once the locals of `kinds` are
    // gone.
    return [value, write] {
        JsonWriter writer;
        write(writer, value);
        return writer.text();
    };
}

// A member left at its default could be lost in reading without any change in the text; the values
// set here would be missed.
model::Workbook sample_workbook() {
    model::Workbook book = model::Workbook::without_sheets();
    book.show_objects = model::ShowObjects::None;
    book.structure_password = model::PasswordHash(model::PasswordHash::Legacy{7});
    book.phonetics.set({model::PhoneticString{"a", {}, std::nullopt}});
    book.vba_project = model::SharedBytes(std::vector<std::uint8_t>{1});
    book.csv_delimiter = ';';
    book.kept_macros.set({JsonValue(nlohmann::json{{"name", "m"}})});
    return book;
}

// The text writer of an overloaded record writer.
#define TEXT_WRITER(write) [](JsonWriter& w, const auto& value) { write(w, value); }

std::vector<Kind> kinds() {
    model::DefinedName name;
    name.name = "N";
    name.scope = 1;
    name.formula = "1";
    model::PhoneticString phonetic{"x", {{0, 1, "y"}}, model::PhoneticProps{3, "k", "a"}};
    model::Style style;
    style.dxf_stated.scheme = "minor";
    model::StyleTable table = model::StyleTable::default_table();
    // Macro entries read back wait in `pending_macros`; kept again, they
    // are written as before.
    const auto write_book = [](JsonWriter& w, const model::Workbook& book) {
        // The workbook arrives as const, so the macro entries are moved over in a copy.
        model::Workbook copy = book;
        // With nothing pending, the copy is written as it stands.
        if (!copy.pending_macros.empty()) {
            std::vector<JsonValue> kept;
            for (const std::string& text : copy.pending_macros)
                kept.emplace_back(nlohmann::json::parse(text));
            copy.kept_macros.set(std::move(kept));
        }
        write_workbook(w, copy);
    };
    // Each row ties a table to the writer and reader of its record, and a new kind joins all the
    // checks below by adding a row. Overloaded writers cannot be passed by name, since the
    // template could not tell which one is meant, so they are wrapped in a lambda.
    return {
        {&keys::kCellRef, sample(CellRef{3, 4}, TEXT_WRITER(write_cell_ref)),
         reread_with(read_cell_ref, TEXT_WRITER(write_cell_ref))},
        {&keys::kRangeRef, sample(RangeRef{{1, 2}, {3, 4}}, TEXT_WRITER(write_range_ref)),
         reread_with(read_range_ref, TEXT_WRITER(write_range_ref))},
        {&keys::kCalcSettings, sample(model::CalcSettings{}, TEXT_WRITER(write_calc_settings)),
         reread_with(read_calc_settings, TEXT_WRITER(write_calc_settings))},
        {&keys::kDocProps,
         sample(model::DocProps{"t", "s", "a", "c", "k", "d"}, TEXT_WRITER(write_doc_props)),
         reread_with(read_doc_props, TEXT_WRITER(write_doc_props))},
        {&keys::kDefinedName, sample(name, TEXT_WRITER(write_defined_name)),
         reread_with(read_defined_name, TEXT_WRITER(write_defined_name))},
        {&keys::kPhoneticString, sample(phonetic, TEXT_WRITER(write_phonetic_string)),
         reread_with(read_phonetic_string, TEXT_WRITER(write_phonetic_string))},
        {&keys::kStyle, sample(style, TEXT_WRITER(write_style)),
         reread_with(read_style, TEXT_WRITER(write_style))},
        {&keys::kStyleTable, sample(table, TEXT_WRITER(write_style_table)),
         reread_with(read_style_table, TEXT_WRITER(write_style_table))},
        {&keys::kWorkbook, sample(sample_workbook(), write_book),
         reread_with(read_workbook, write_book)},
    };
}

std::vector<std::string> keys_of(const RecordShape& shape) {
    std::vector<std::string> names;
    for (const RecordKey& key : shape.keys) names.emplace_back(key.key);
    return names;
}

TEST(KeyTables, EveryRecordWritesItsTableAndReadsBackInEveryForm) {
    for (const Kind& kind : kinds()) {
        const std::string name(kind.shape->name);
        const std::string text = kind.write();
        // The ordered form keeps members as they stand in the text. The plain json type would sort
        // them and hide a wrong order.
        const Ordered object = Ordered::parse(text);
        std::vector<std::string> written;
        for (const auto& [key, value] : object.items()) written.push_back(key);
        // Comparing the lists finds a missing key, an extra key and a changed order alike.
        EXPECT_EQ(written, keys_of(*kind.shape)) << name;

        // The object form as written.
        EXPECT_EQ(kind.reread(text), text) << name;

        // The keys in reverse order.
        Ordered reversed = Ordered::object();
        // Only the record's own keys are reversed; objects nested in its values keep their order.
        for (auto it = written.rbegin(); it != written.rend(); ++it) reversed[*it] = object[*it];
        // The result must equal the original text, so the order of the input has no effect on the
        // order written.
        EXPECT_EQ(kind.reread(reversed.dump()), text) << name;

        // The array form: the values in key order.
        Ordered array = Ordered::array();
        // Values stand without names here and are matched by place alone: a cell reference with
        // row 1 and col 2 is `[1,2]`. Changing the order of a table would change the meaning of
        // such arrays.
        for (const std::string& key : written) array.push_back(object[key]);
        EXPECT_EQ(kind.reread(array.dump()), text) << name;

        // One element too few names the record and its key count (unless
        // the last key has a default).
        if (kind.shape->keys.back().rule != KeyRule::Default) {
            array.erase(array.size() - 1);
            // With two keys, dropping one gives "invalid length 1" followed by the record's name
            // and its full count of two.
            const std::string expected = "invalid length " + std::to_string(written.size() - 1) +
                                         ", expected " +
                                         struct_with_elements(kind.shape->name, written.size());
            // Only the start is compared, because the position follows the message.
            EXPECT_TRUE(kind.reread(array.dump()).starts_with("error: " + expected)) << name;
        }
    }
}

TEST(KeyTables, UnknownAndMiscasedKeysAreSkippedRepeatedOnesRefused) {
    // `Row` differs from `row` by case and counts as unknown, so its 9 does not replace the 1. The
    // nested value under `x` is passed over as a whole.
    EXPECT_EQ(reread_with(read_cell_ref, TEXT_WRITER(write_cell_ref))(
                  R"({"Row": 9, "row": 1, "col": 2, "x": [[{}]]})"),
              "{\n  \"row\": 1,\n  \"col\": 2\n}");
    // A repeated key is refused even when both values agree. Column 39 is the closing quote of the
    // second `formula`, so the error comes before its value is read.
    EXPECT_EQ(
        reread_with(read_defined_name, TEXT_WRITER(write_defined_name))(
            R"({"name": "a", "formula": "1", "formula": "1", "comment": "", "hidden": false})"),
        "error: duplicate field `formula` at line 1 column 39");
    // Keys absent from `props` stay absent when it is written again, so no defaults are added to
    // the text.
    EXPECT_EQ(reread_with(read_phonetic_string, TEXT_WRITER(write_phonetic_string))(
                  R"({"text": "a", "runs": [], "props": {"font_id": 0}})"),
              "{\n  \"text\": \"a\",\n  \"runs\": [],\n  \"props\": {\n    \"font_id\": 0\n  }\n}");
}

}  // namespace
}  // namespace calvix::engine
