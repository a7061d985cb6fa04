// The JSON workbook file as a whole: the document entry's errors and
// positions, the workbook record's keys, the written layout and round trips.
#include "engine/json_format/workbook_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/json_value.h"
#include "engine/json_format/key_tables.h"
#include "engine/json_format/macro_records.h"
#include "engine/json_format/tests/workbook_test_util.h"
#include "model/defined_name.h"
#include "model/limits.h"
#include "model/macros/macro.h"
#include "model/phonetic.h"
#include "model/workbook.h"

namespace calvix::engine {
namespace {

using testing::file_of;

// A workbook without sheets: every other part of the record, at its
// defaults unless a test changes it.
const std::string& base_text() {
    // Written once, on the first call, and then shared by the tests of this file through a const
    // reference. A test that wants other text copies it first, so no test sees another one's
    // edits.
    static const std::string text = file_of(model::Workbook::without_sheets());
    return text;
}

// The parsed form keeps an object's keys in byte order and holds each key once. Text dumped from
// it is therefore one compact line in sorted order, unlike base_text(), and it can't carry a
// duplicate key. Tests about positions, layout or duplicates edit the text itself instead.
nlohmann::json base_json() {
    return nlohmann::json::parse(base_text());
}

// "ok" or the error's text.
std::string read_result(std::string_view text) {
    // The position is part of text(), so a caller has to know the exact line and column of the
    // input it passes. Tests that build their input with dump() use read_message instead.
    auto book = workbook_from_json(text);
    return book ? "ok" : book.error().text();
}

// The message without its position.
std::string read_message(std::string_view text) {
    auto book = workbook_from_json(text);
    return book ? "ok" : book.error().message;
}

// Replaces the value of a key the base text has, or adds the key when the written defaults left it
// out, such as "csv_delimiter".
std::string with(std::string_view key, const nlohmann::json& value) {
    nlohmann::json doc = base_json();
    doc[std::string(key)] = value;
    return doc.dump();
}

// Erasing a key that isn't there does nothing, so callers may list keys that the base text already
// leaves out at their defaults.
std::string without(std::initializer_list<std::string_view> keys) {
    nlohmann::json doc = base_json();
    for (std::string_view key : keys) doc.erase(std::string(key));
    return doc.dump();
}

// The first `count` values of the record in its array form.
std::string array_form(std::size_t count) {
    // Position alone decides which field a value belongs to here, so the values follow the key
    // table and not the sorted order of the parsed object. `count` must not pass the length of the
    // table, because it indexes it directly.
    const nlohmann::json doc = base_json();
    nlohmann::json array = nlohmann::json::array();
    for (std::size_t i = 0; i < count; ++i) {
        const std::string key(keys::kWorkbook.keys[i].key);
        if (doc.contains(key)) {
            array.push_back(doc[key]);
        } else if (key == "show_objects") {
            // Null would be refused for this field, as FieldValues shows, so the array form needs
            // the default spelled out.
            array.push_back("All");
        } else if (key == "phonetics") {
            // A null is refused here too; the field wants a sequence, and the empty one is its
            // default.
            array.push_back(nlohmann::json::array());
        } else {
            // The other keys that the written defaults leave out hold optional values or macros,
            // and those accept null as "none".
            array.push_back(nullptr);
        }
    }
    return array.dump();
}

// Depth 3 gives "[[[]]]": the innermost list is empty, so the depth is exactly the number of
// levels.
std::string nested_arrays(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(WorkbookFile, DocumentEntryErrorsAndPositions) {
    const std::string base = base_text();
    // The first line of the base text is "{"; its members start on line 2.
    const std::uint64_t last_line = 1 + std::count(base.begin(), base.end(), '\n');
    // Columns count from 1 and name the last byte read when the fault was seen: "\"abc\"" is five
    // bytes long, so its type error stands at column 5, and a repeated key is reported at its
    // closing quote, column 23. Empty input is the exception with column 0. The escaped key shows
    // that names are compared after unescaping, and the "\r\n" case that the pair counts as one
    // line end.
    const struct {
        std::string text;
        std::string result;
    } cases[] = {
        {"", "EOF while parsing a value at line 1 column 0"},
        {"\xEF\xBB\xBF" + base, "expected value at line 1 column 1"},
        {"\"abc\"", "invalid type: string \"abc\", expected struct Workbook at line 1 column 5"},
        {"5", "invalid type: integer `5`, expected struct Workbook at line 1 column 1"},
        {"null", "invalid type: null, expected struct Workbook at line 1 column 4"},
        {"{}", "missing field `sheets` at line 1 column 2"},
        {base + " \t\r\n", "ok"},
        {base + "\nx",
         "trailing characters at line " + std::to_string(last_line + 1) + " column 1"},
        {base + base, "trailing characters at line " + std::to_string(last_line) + " column 2"},
        {R"({"sheets": [], "sheets": []})", "duplicate field `sheets` at line 1 column 23"},
        {"{\"she\\u0065ts\": [], \"sheets\": []}", "duplicate field `sheets` at line 1 column 28"},
        {"{\r\n\"sheets\": 5}",
         "invalid type: integer `5`, expected a sequence at line 2 column 11"},
    };
    // Going through read_result compares message and position together; the input is printed on
    // failure because the cases carry no names.
    for (const auto& c : cases) EXPECT_EQ(read_result(c.text), c.result) << c.text;
}

TEST(WorkbookFile, MissingKeysAreNamedInDeclarationOrder) {
    // Both keys are missing, but only one is reported. Byte order would name "calc" first, so this
    // result proves that the reader checks in the record's own order.
    EXPECT_EQ(read_message(without({"calc", "names"})), "missing field `names`");
    EXPECT_EQ(read_message(without({"props"})), "missing field `props`");
    // The keys with defaults or optional values may all be left out.
    const std::string minimal = without({"show_objects", "structure_password", "phonetics",
                                         "vba_project", "csv_delimiter", "macros"});
    auto book = workbook_from_json(minimal);
    ASSERT_TRUE(book.has_value()) << book.error().text();
    // What an absent key turns into: the show setting gets its default, the optional values stay
    // empty and the two lists have no entries.
    EXPECT_EQ(book->show_objects, model::ShowObjects::All);
    EXPECT_FALSE(book->structure_password);
    EXPECT_FALSE(book->vba_project);
    EXPECT_FALSE(book->csv_delimiter);
    EXPECT_TRUE(book->phonetics->empty());
    EXPECT_TRUE(book->pending_macros.empty());
    // A key in other letter case is unknown and skipped.
    EXPECT_EQ(read_message(with("Names", 1)), "ok");
}

// The array form has no names, so values can be left out only from the end. The four after the
// cell styles may go, which is why 13 of 17 values are enough and 12 are not.
TEST(WorkbookFile, ArrayFormMayEndAfterTheCellStyles) {
    // The number in the message is the position of the first value that was needed and not found,
    // counted from zero, and not always the number given. With five values, position 5 is missing
    // and named. With six, position 6 may be absent and takes its default, so the reader goes on
    // and stops at position 7.
    const struct {
        std::size_t count;
        std::string message;
    } cases[] = {
        {17, "ok"},
        {13, "ok"},
        {12, "invalid length 12, expected struct Workbook with 17 elements"},
        {6, "invalid length 7, expected struct Workbook with 17 elements"},
        {5, "invalid length 5, expected struct Workbook with 17 elements"},
        {0, "invalid length 0, expected struct Workbook with 17 elements"},
    };
    for (const auto& c : cases) EXPECT_EQ(read_message(array_form(c.count)), c.message) << c.count;
    std::string long_form = array_form(17);
    // Put in front of the closing bracket, this makes an eighteenth value. The reader stops after
    // the seventeenth and wants the end of the list, so the fault is reported as trailing
    // characters and not as a wrong length.
    long_form.insert(long_form.size() - 1, ",1");
    EXPECT_EQ(read_message(long_form), "trailing characters");
}

TEST(WorkbookFile, FieldValues) {
    // Each case changes one key of a record that is otherwise good, so the message can only come
    // from that value. In these initializers a braced list of pairs that start with a string
    // becomes a JSON object, so {{"D1904", nullptr}} is {"D1904": null}. Lists are spelled with
    // json::array to keep them from turning into objects.
    const struct {
        std::string key;
        nlohmann::json value;
        std::string message;
    } cases[] = {
        {"show_objects", "none",
         "unknown variant `none`, expected one of `All`, `Placeholders`, `None`"},
        {"show_objects", nullptr, "expected value"},
        {"date_system", {{"D1904", nullptr}}, "ok"},
        {"date_system", 1, "expected value"},
        {"csv_delimiter", 256, "invalid value: integer `256`, expected u8"},
        {"active_sheet", -1, "invalid value: integer `-1`, expected usize"},
        {"vba_project", "AQ*I", "invalid base64"},
        {"vba_project", 5, "invalid type: integer `5`, expected a string"},
        {"phonetics", nullptr, "invalid type: null, expected a sequence"},
        {"styles", {{"styles", nlohmann::json::array()}}, "ok"},
        {"styles", nlohmann::json::array(),
         "invalid length 0, expected struct StyleTable with 1 element"},
        {"styles", nlohmann::json::array({nlohmann::json::array()}), "ok"},
        {"cell_styles", nlohmann::json::array({nlohmann::json::array({"Good"})}),
         "invalid length 1, expected a tuple of size 2"},
        {"calc", nlohmann::json::array({"Manual", true, 100, 0.001}),
         "invalid length 4, expected struct CalcSettings with 5 elements"},
        {"structure_password", nullptr, "ok"},
        {"names", nlohmann::json::array({5}),
         "invalid type: integer `5`, expected struct DefinedName"},
    };
    // Only the message is compared, because the column would depend on the sorted, compact text
    // that with() makes.
    for (const auto& c : cases) EXPECT_EQ(read_message(with(c.key, c.value)), c.message) << c.key;

    // The delimiter is stored as a character code, and 59 is ';'. The case with 256 above is the
    // first number that no longer fits the eight bits.
    auto book = workbook_from_json(with("csv_delimiter", 59));
    ASSERT_TRUE(book.has_value());
    EXPECT_EQ(book->csv_delimiter, std::optional<std::uint8_t>(59));
    // A choice without data may be written as its bare name or as an object with that name and
    // null. The table above only shows that the object is accepted; this checks which value it
    // gives.
    book = workbook_from_json(with("date_system", {{"D1904", nullptr}}));
    ASSERT_TRUE(book.has_value());
    EXPECT_EQ(book->date_system, model::DateSystem::D1904);
    // No value is corrected while reading: an active sheet past the last.
    book = workbook_from_json(with("active_sheet", 7));
    ASSERT_TRUE(book.has_value());
    EXPECT_EQ(book->active_sheet.get(), 7u);
}

TEST(WorkbookFile, VbaProjectIsLenientBase64) {
    // The bytes 1 and 2 without padding, an escaped line feed inside.
    std::string text = with("vba_project", "AQ");
    // No space after the colon, because dump() without an indent writes none. With the indented
    // base text this search would find nothing, which the assertion below would catch.
    const std::string quoted = "\"vba_project\":\"AQ\"";
    const std::size_t at = text.find(quoted);
    ASSERT_NE(at, std::string::npos);
    // The doubled backslash puts the two characters of a JSON escape into the text. The reader
    // turns them into a real line feed, so the base64 step is what has to skip it. It is not open
    // to just any character: the '*' in FieldValues is an error.
    text.replace(at, quoted.size(), "\"vba_project\":\"AQ\\nI\"");
    auto book = workbook_from_json(text);
    ASSERT_TRUE(book.has_value()) << book.error().text();
    ASSERT_TRUE(book->vba_project);
    // Copied into a vector so that the whole content, length included, is compared in one step.
    const std::vector<std::uint8_t> bytes(book->vba_project->view().begin(),
                                          book->vba_project->view().end());
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{1, 2}));
}

TEST(WorkbookFile, MacroEntriesAreKeptAsValues) {
    // The reader accepts more than a list: null and [] both mean no macros, a list gives one entry
    // for each element, and any other value, even a plain string, stands as a single entry.
    // Whether an entry really describes a macro is not decided here.
    const struct {
        nlohmann::json value;
        std::vector<nlohmann::json> entries;
    } cases[] = {
        {nullptr, {}},
        {nlohmann::json::array(), {}},
        {{{"name", "m"}}, {{{"name", "m"}}}},
        {nlohmann::json::array({1, 2}), {1, 2}},
        {"text", {"text"}},
    };
    for (const auto& c : cases) {
        auto book = workbook_from_json(with("macros", c.value));
        ASSERT_TRUE(book.has_value()) << c.value.dump();
        std::vector<nlohmann::json> found;
        // Entries are kept as JSON text, so they are parsed before comparing; otherwise the
        // spacing of the file would matter.
        for (const std::string& entry : book->pending_macros)
            found.push_back(nlohmann::json::parse(entry));
        EXPECT_EQ(found, c.entries) << c.value.dump();
    }
    EXPECT_EQ(read_message(with("macros", nlohmann::json::parse(R"({"a": 1, "a": 2})"))),
              "ok");  // nlohmann's own parse keeps one: the text below keeps both
    // The duplicate has to be written into the text by hand, since a parsed object can't hold it.
    std::string text = base_text();
    // The base text ends in "\n}", so two bytes before its end is just behind the last member. A
    // comma and a new member fit there and leave the closing brace on its own line. Other tests
    // here add members in the same way.
    text.insert(text.size() - 2, ",\n  \"macros\": {\"a\": 1, \"a\": 2}");
    EXPECT_EQ(read_message(text), "duplicate field `a`");
}

TEST(WorkbookFile, NestingBudgetCountsMacrosButNotSkippedValues) {
    const auto insert = [](std::string key, const std::string& value) {
        std::string text = base_text();
        text.insert(text.size() - 2, ",\n  \"" + key + "\": " + value);
        return text;
    };
    // The workbook's own object is one level, so 126 lists make 127 levels, the most that is read.
    // One list more makes 128 and is refused.
    EXPECT_EQ(read_message(insert("macros", nested_arrays(126))), "ok");
    EXPECT_EQ(read_message(insert("macros", nested_arrays(127))), "recursion limit exceeded");
    // The value of an unknown key is skipped without using up the budget, so 500 levels are no
    // error.
    EXPECT_EQ(read_message(insert("later", nested_arrays(500))), "ok");
    // A million open brackets, known key or not: one error, no crash.
    EXPECT_EQ(read_message(insert("macros", std::string(1'000'000, '['))),
              "recursion limit exceeded");
    // The skipped brackets are closed by the workbook's own "}".
    EXPECT_EQ(read_message(insert("later", std::string(1'000'000, '['))), "expected value");
}

// "macros" stands as text: each entry is built once to check it and kept as
// the file's text; entries past the size a definition may have and those
// past the most a workbook keeps are passed over unbuilt, counted, and the
// rest of the file reads on. Their brackets still count against the nesting
// budget, and their faults still fail the file.
TEST(WorkbookFile, MacroEntriesPastTheirBoundsArePassedOverUnbuilt) {
    const auto insert = [](const std::string& value) {
        std::string text = base_text();
        text.insert(text.size() - 2, ",\n  \"macros\": " + value);
        return text;
    };
    // A list counts as a value itself: zeros(3) is "[0,0,0]" and counts as four values. So
    // zeros(values - 1) exactly fills the bound and zeros(values) is one over it.
    const auto zeros = [](std::size_t n) {
        std::string out = "[";
        for (std::size_t i = 0; i < n; ++i) out += i == 0 ? "0" : ",0";
        return out + "]";
    };
    const auto repeated = [](std::size_t n, const std::string& entry) {
        std::string out = "[";
        for (std::size_t i = 0; i < n; ++i) out += (i == 0 ? "" : ",") + entry;
        return out + "]";
    };
    const std::uint32_t values = model::kMacroJsonValues;
    // One byte over the bound for the text of a single entry, while the entry is only one value,
    // so the text bound alone decides.
    const std::string big_text = "\"" + std::string(model::kMacroJsonTextBytes + 1, 'x') + "\"";
    // Entries each within their bound, five of which pass the bound of the
    // texts together.
    const std::string fifth_of_sum =
        "\"" + std::string(model::kMaxKeptTextsBytes / 5 + 16, 'y') + "\"";
    // Four of these entries together are still below the shared bound and the fifth crosses it.
    // All five are kept and only the following 1 is passed over, so an entry is taken as long as
    // the texts before it have not gone past the bound.
    std::string past_sum = repeated(5, fifth_of_sum);
    past_sum.insert(past_sum.size() - 1, ",1");
    // In each case, kept and passed-over entries add up to the number of entries in the input:
    // 1002 entries give 1000 and 2. An entry past its bound doesn't end the list, as the small
    // macro after the oversized one is still kept.
    const struct {
        const char* what;
        std::string macros;
        std::size_t kept;
        std::uint64_t passed_over;
    } cases[] = {
        {"entries past the most a workbook keeps", repeated(1002, R"({"name": "m"})"), 1000, 2},
        {"an entry of as many values as it may hold", "[" + zeros(values - 1) + "]", 1, 0},
        {"an entry of one value more", "[" + zeros(values) + ", {\"name\": \"m\"}]", 1, 1},
        {"one entry that is not a list", "{\"name\": \"m\", \"steps\": " + zeros(values) + "}", 0,
         1},
        {"an entry whose texts are too long", "[" + big_text + ", 1]", 1, 1},
        {"entries past the bound of the texts together", past_sum, 5, 1},
    };
    // Passing an entry over is not an error, so the read must succeed and the loss shows only in
    // pending_macros_dropped.
    for (const auto& c : cases) {
        auto book = workbook_from_json(insert(c.macros));
        ASSERT_TRUE(book.has_value()) << c.what << ": " << book.error().text();
        EXPECT_EQ(book->pending_macros.size(), c.kept) << c.what;
        EXPECT_EQ(book->pending_macros_dropped, c.passed_over) << c.what;
        // (Each is the file's text of one value.)
        for (const std::string& entry : book->pending_macros)
            if (entry.size() < 100) EXPECT_TRUE(nlohmann::json::accept(entry)) << c.what;
    }
    EXPECT_EQ(nlohmann::json::parse(
                  workbook_from_json(insert(R"([ {"name" : "kept"} ])"))->pending_macros.at(0)),
              (nlohmann::json{{"name", "kept"}}));
    // This list is already past the value bound when its last zero has been read, so whatever the
    // next lines append to it is met while the reader is passing over and no longer building.
    const std::string past = zeros(values);
    const std::string deep_after =
        past.substr(0, past.size() - 1) + ",[" + nested_arrays(130) + "]]";
    EXPECT_EQ(read_message(insert("[" + deep_after + "]")), "recursion limit exceeded");
    // The thousand small entries use up the count, so the nested one is passed over from its first
    // bracket. Its 127 levels stand inside the macro list and the workbook, which makes 129.
    std::string deep_last = repeated(1000, "1");
    deep_last.insert(deep_last.size() - 1, "," + nested_arrays(127));
    EXPECT_EQ(read_message(insert(deep_last)), "recursion limit exceeded");
    // The stray x comes after the value bound, so this shows that skipped text must still be valid
    // JSON.
    EXPECT_NE(read_message(insert("[" + past.substr(0, past.size() - 1) + ",x]]")), "ok");
}

TEST(WorkbookFile, WrittenLayout) {
    const std::string text = base_text();
    EXPECT_EQ(text.front(), '{');
    EXPECT_EQ(text.back(), '}');
    // Fields left out at their defaults. Optional does not always mean left out: "vba_project" is
    // written as null, as the next check shows.
    for (std::string_view absent :
         {"show_objects", "structure_password", "phonetics", "csv_delimiter", "macros"}) {
        EXPECT_EQ(text.find("\"" + std::string(absent) + "\""), std::string::npos) << absent;
    }
    EXPECT_NE(text.find("\n  \"vba_project\": null"), std::string::npos);
    EXPECT_NE(text.find("\n  \"custom_lists\": [],\n"), std::string::npos);
    EXPECT_NE(text.find("\n  \"cell_styles\": [],\n"), std::string::npos);
    EXPECT_NE(text.find("\n  \"calc\": {\n    \"mode\": \"Automatic\",\n    \"iterative\": false,\n"
                        "    \"max_iterations\": 100,\n    \"max_change\": 0.001,\n"
                        "    \"precision_as_displayed\": false\n  },\n"),
              std::string::npos);

    model::Workbook book = model::Workbook::without_sheets();
    book.csv_delimiter = ';';
    book.show_objects = model::ShowObjects::Placeholders;
    const std::string changed = file_of(book);
    // The delimiter ';' is written as its code 59, and with no macros it is the last member, so no
    // comma follows.
    EXPECT_NE(changed.find("\n  \"csv_delimiter\": 59\n}"), std::string::npos);
    EXPECT_NE(changed.find("  },\n  \"show_objects\": \"Placeholders\",\n  \"active_sheet\": 0,"),
              std::string::npos);
    // The keys stand in table order.
    std::size_t last = 0;
    // Keys that this workbook leaves out are passed over, so only the order of the written ones is
    // checked. The two-space indent in the search matches the top level only, which keeps a nested
    // key of the same name from being found.
    for (const RecordKey& key : keys::kWorkbook.keys) {
        const std::size_t at = changed.find("\n  \"" + std::string(key.key) + "\": ");
        if (at == std::string::npos) continue;
        EXPECT_GT(at, last) << key.key;
        last = at;
    }
}

TEST(WorkbookFile, KeptMacrosSortEveryObjectsKeys) {
    model::Workbook book = model::Workbook::without_sheets();
    // One kept macro is enough to switch the whole file from table order to byte order, not just
    // the macro itself.
    book.kept_macros.set({JsonValue(nlohmann::json{{"name", "later"}, {"format", 9}})});
    const std::string text = file_of(book);
    // The top level in byte order: "active_sheet" first, "vba_project" last.
    const std::vector<std::string_view> top = {
        "active_sheet", "calc",  "cell_styles", "custom_lists",        "date_system",
        "macros",       "names", "props",       "protected_structure", "sheets",
        "styles",       "theme", "vba_project"};
    std::size_t last = 0;
    // This list must hold every key written for this workbook's defaults plus "macros". The first
    // match is at offset 1, right behind the "{", so the starting value 0 works for the first key
    // too.
    for (std::string_view key : top) {
        const std::size_t at = text.find("\n  \"" + std::string(key) + "\": ");
        ASSERT_NE(at, std::string::npos) << key;
        EXPECT_GT(at, last) << key;
        last = at;
    }
    EXPECT_TRUE(text.ends_with("\n  \"vba_project\": null\n}"));
    EXPECT_NE(
        text.find(
            "\"macros\": [\n    {\n      \"format\": 9,\n      \"name\": \"later\"\n    }\n  ]"),
        std::string::npos);
    // Nested objects too: "iterative" now comes before "mode".
    EXPECT_LT(text.find("\"iterative\""), text.find("\"mode\""));
    // The sorted text reads back like the declared one.
    auto read = workbook_from_json(text);
    ASSERT_TRUE(read.has_value()) << read.error().text();
    // The kept macro comes back as a pending entry; reading alone does not put it into kept_macros
    // again.
    ASSERT_EQ(read->pending_macros.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(read->pending_macros[0])["name"], "later");
}

TEST(WorkbookFile, OwnMacrosComeLastAndKeptOnesAfterThem) {
    model::Workbook book = model::Workbook::without_sheets();
    book.macros.set({model::Macro::named("First"), model::Macro::named("Second")});
    std::string text = file_of(book);
    const std::size_t macros = text.find("\n  \"macros\": [");
    ASSERT_NE(macros, std::string::npos);
    // The comma in the search text matters: it shows that "vba_project" is no longer the last
    // member and that the macros follow it.
    EXPECT_GT(macros, text.find("\n  \"vba_project\": null,"));
    EXPECT_LT(text.find("\"First\""), text.find("\"Second\""));
    // Read back, the definitions wait for the macro loader as values.
    auto read = workbook_from_json(text);
    ASSERT_TRUE(read.has_value()) << read.error().text();
    ASSERT_EQ(read->pending_macros.size(), 2u);
    // The round trip ends only here. The reader leaves the definitions as JSON text, and this call
    // turns one into a macro that can be compared with the original.
    auto first = macro_from_json_value(nlohmann::json::parse(read->pending_macros[0]));
    ASSERT_TRUE(first.has_value()) << first.error().text();
    EXPECT_EQ(*first, book.macros->at(0));

    // From here on the file is written with sorted keys. The order inside the macro list must not
    // be sorted with them: own macros first in their order, then the kept ones.
    book.kept_macros.set({JsonValue(nlohmann::json{{"name", "Newer"}, {"format", 9}})});
    text = file_of(book);
    EXPECT_LT(text.find("\"First\""), text.find("\"Newer\""));
    EXPECT_LT(text.find("\"Second\""), text.find("\"Newer\""));
    read = workbook_from_json(text);
    ASSERT_TRUE(read.has_value()) << read.error().text();
    EXPECT_EQ(read->pending_macros.size(), 3u);
}

TEST(WorkbookFile, MacroTooLargeFailsTheSaveWithItsMessage) {
    model::Workbook book = model::Workbook::without_sheets();
    model::Macro macro = model::Macro::named("Big");
    macro.description = std::string(4'200'000, 'x');
    // Asked directly so that the test has the message to compare with. The save below must hand on
    // this same text unchanged.
    const auto checked = check_macro_size(macro);
    ASSERT_FALSE(checked.has_value());
    book.macros.set({macro});
    // Writing treats size differently from reading: an oversized entry in a file is dropped and
    // counted, while an oversized macro of the workbook stops the save, so it can't get lost
    // unnoticed.
    auto file = workbook_to_json(book);
    ASSERT_FALSE(file.has_value());
    EXPECT_EQ(file.error(), checked.error());
}

// A finished file's pieces are written into again by the next file: what
// they held before must not show through, however long either file is.
TEST(WorkbookFile, ReusedPiecesOfTextHoldOnlyTheNewFile) {
    // The row number at the end makes every cell's text different, so a leftover from another
    // place or another file can't pass for the right text.
    const auto book_of = [](std::uint32_t rows, std::string_view text) {
        model::Workbook book = model::Workbook::without_sheets();
        model::Sheet& sheet = book.sheet_mut(*book.add_sheet("S"));
        for (std::uint32_t row = 0; row < rows; ++row) {
            model::Cell cell;
            cell.value = Value::text_from_str(std::string(text) + std::to_string(row));
            EXPECT_TRUE(sheet.set_cell(row, 0, std::move(cell)));
        }
        return book;
    };
    const model::Workbook small = book_of(3, "small");
    const model::Workbook large = book_of(40'000, "a longer text in every cell ");
    // Taken before the large workbook is written, so this is the reference that the later save of
    // the same workbook must match.
    const std::string small_text = file_of(small);
    std::string large_text;
    {
        // The inner block ends the file's life before the pool is looked at, as pieces can be
        // reused only once their file is done with them.
        auto file = workbook_to_json(large);
        ASSERT_TRUE(file.has_value());
        // Without more than one chunk, the test would not cover reuse across several pieces.
        ASSERT_GT(file->chunks.size(), 1u);
        large_text = file->joined();
    }
    EXPECT_GT(pooled_text_bytes(), 0u);
    // The short file now follows the long one, the order in which old text behind the new end
    // would show.
    EXPECT_EQ(file_of(small), small_text);
    EXPECT_TRUE(file_of(large) == large_text);  // megabytes: no printed diff
    EXPECT_EQ(workbook_from_json(file_of(large))->sheet(0).cells().len(), 40'000u);
}

// A save streams the text into its file: the pieces handed over as they
// are made are the file's text, with keys in declared order and sorted.
TEST(WorkbookFile, StreamedPiecesAreTheFileText) {
    model::Workbook book = model::Workbook::without_sheets();
    model::Sheet& sheet = book.sheet_mut(*book.add_sheet("S"));
    for (std::uint32_t row = 0; row < 40'000; ++row)
        ASSERT_TRUE(
            sheet.set_value(row, row % 3, Value::text_from_string("text " + std::to_string(row))));
    // The order of the two rounds matters: the kept macro set in the second stays in the workbook,
    // so the round in declared order has to come first.
    for (const bool sorted : {false, true}) {
        SCOPED_TRACE(sorted);
        if (sorted)
            book.kept_macros.set({JsonValue(nlohmann::json{{"name", "later"}, {"format", 9}})});
        const std::string whole = file_of(book);
        std::vector<std::string> pieces;
        // The callback gets each piece as an rvalue and takes it over. The pieces are only moved
        // into the list, in the order of the calls, which must be the order of the text.
        auto streamed = workbook_to_json(
            book, [&pieces](std::string&& piece) { pieces.push_back(std::move(piece)); });
        ASSERT_TRUE(streamed) << streamed.error();
        EXPECT_GT(pieces.size(), 1u);
        std::string joined;
        for (const std::string& piece : pieces) joined += piece;
        EXPECT_TRUE(joined == whole);  // megabytes: no printed diff
        // The callback took the pieces, so the test hands them back for reuse itself.
        recycle_text_pieces(pieces);
    }
}

// Pieces the size of a sheet's slice of text go round within a save of
// slices: a few are kept, no more, a later slice takes one with room for it,
// and they are let go when the save ends; outside one none is kept.
TEST(WorkbookFile, SlicePiecesAreKeptAFewAtATimeWithinASave) {
    const auto slices = [] {
        // Forty empty strings with room for 300 to 339 KiB each: (300 + i) << 10 bytes. Only their
        // capacity matters to the pool, not their content.
        std::vector<std::string> given(40);
        for (std::size_t i = 0; i < given.size(); ++i) given[i].reserve((300 + i) << 10);
        return given;
    };
    // Tests that ran earlier in the same process may have left pieces in the pool, so the checks
    // compare with this value and not with zero.
    const std::size_t before = pooled_text_bytes();
    {
        std::vector<std::string> given = slices();
        recycle_text_pieces(given);
        // The list is emptied even when nothing is kept, so a caller can't go on using pieces it
        // has given away.
        EXPECT_TRUE(given.empty());
        EXPECT_EQ(pooled_text_bytes(), before);
    }
    {
        // This object's lifetime marks the save. Pieces of slice size are kept while it exists,
        // and the end of the block lets them go, which the last check confirms.
        const SlicePieces save;
        std::vector<std::string> given = slices();
        recycle_text_pieces(given);
        EXPECT_GT(pooled_text_bytes(), before);
        EXPECT_LE(pooled_text_bytes() - before, std::size_t{16} << 20);
        std::string slice;
        // A request for 200 KiB may be served by a larger piece, here one of at least 300 KiB. The
        // checks below allow up to 1 MiB and want the string empty, so a caller can append to it
        // at once.
        ASSERT_TRUE(take_pooled_text(slice, std::size_t{200} << 10));
        EXPECT_GE(slice.capacity(), std::size_t{200} << 10);
        EXPECT_LE(slice.capacity(), std::size_t{1} << 20);
        EXPECT_TRUE(slice.empty());
        // Too small a room is never served from the kept pieces.
        std::string tiny;
        EXPECT_FALSE(take_pooled_text(tiny, 1000));
    }
    EXPECT_EQ(pooled_text_bytes(), before);
}

TEST(WorkbookFile, NonFiniteNumberFailsTheSave) {
    model::Workbook book = model::Workbook::without_sheets();
    // JSON has no way to write infinity, so the save has to fail as a whole and name the place of
    // the number.
    book.calc.max_change = std::numeric_limits<double>::infinity();
    auto file = workbook_to_json(book);
    ASSERT_FALSE(file.has_value());
    EXPECT_EQ(file.error(), "cannot save a number that is not finite in the calculation settings");
}

TEST(WorkbookFile, RoundTripKeepsEveryWorkbookField) {
    // Values at the edges of number writing: the smallest positive and the largest finite double,
    // a large whole number, negative zero, and a fraction without an exact binary form.
    const double numbers[] = {5e-324, 1.7976931348623157e308, 1e16, -0.0, 0.1, 123456789.0};
    for (double number : numbers) {
        model::Workbook book = model::Workbook::without_sheets();
        book.calc.max_change = number;
        book.calc.mode = model::CalcMode::Manual;
        book.calc.max_iterations = 4294967295u;
        book.date_system = model::DateSystem::D1904;
        book.show_objects = model::ShowObjects::None;
        // Sheet 3 doesn't exist in this workbook; neither writing nor reading corrects it.
        book.active_sheet.set(3);
        book.protected_structure = true;
        book.structure_password = model::PasswordHash(model::PasswordHash::Legacy{0xCC1A});
        model::DefinedName name;
        name.name = "Rate";
        name.formula = "0.05";
        name.comment = "tab\there \"quoted\" \x01";
        name.hidden = true;
        book.names.set({name});
        book.props.write().title = "Sales — 2026";
        book.custom_lists.set({{"Low", "Mid", "High"}, {}});
        book.cell_styles.set({{"Good", model::Style()}});
        model::PhoneticString phonetic;
        phonetic.text = "東京";
        phonetic.runs.push_back({0, 2, "とうきょう"});
        phonetic.props = model::PhoneticProps{};
        book.phonetics.set({phonetic});
        book.vba_project = model::SharedBytes(std::vector<std::uint8_t>{0, 1, 2, 255});
        book.csv_delimiter = '\t';

        const std::string first = file_of(book);
        auto read = workbook_from_json(first);
        ASSERT_TRUE(read.has_value()) << read.error().text();
        // Comparing the second text with the first covers fields that have no check of their own
        // below. It also catches a lost sign of zero, which the next comparison can't, because
        // -0.0 == 0.0.
        EXPECT_EQ(file_of(*read), first);
        EXPECT_EQ(read->calc.max_change, number);
        EXPECT_EQ(read->names->at(0).comment, name.comment);
        EXPECT_EQ(read->structure_password, book.structure_password);
        EXPECT_EQ(read->vba_project, book.vba_project);
        EXPECT_EQ(*read->custom_lists, *book.custom_lists);
        EXPECT_EQ(read->active_sheet.get(), 3u);
    }
}

TEST(WorkbookFile, CutAtEveryOffsetFailsCleanly) {
    model::Workbook book = model::Workbook::without_sheets();
    model::DefinedName x;
    x.name = "x";
    x.formula = "1";
    book.names.set({x});
    // The list of steps has an integer, a fraction and a string, so that cuts also fall inside
    // tokens of different kinds within a macro.
    book.kept_macros.set({JsonValue(nlohmann::json{{"name", "m"}, {"steps", {1, 2.5, "x"}}})});
    const std::string text = file_of(book);
    // The range ends one byte short of the whole text. That last cut removes only the closing
    // brace and must still fail.
    for (std::size_t cut = 0; cut < text.size(); ++cut) {
        auto read = workbook_from_json(std::string_view(text).substr(0, cut));
        ASSERT_FALSE(read.has_value()) << cut;
        EXPECT_GT(read.error().line, 0u) << cut;
    }
}

}  // namespace
}  // namespace calvix::engine
