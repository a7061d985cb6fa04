// The workbook-wide records: reading edge cases and write-read round trips.
#include "engine/json_format/workbook_records.h"

#include <gtest/gtest.h>

#include <string>

namespace calvix::engine {
namespace {

// Reads a whole document with `read`; "ok" or the error text.
template <class Read>
std::string workbook_read_text(std::string_view text, Read read) {
    // A record reader stops right after its value, so the end of the document is checked
    // separately; otherwise text behind a good record would go unnoticed. An error from the record
    // itself is returned first.
    JsonReader reader(text);
    auto value = read(reader);
    if (!value) return value.error().text();
    if (auto ok = reader.end_of_document(); !ok) return ok.error().text();
    return "ok";
}

struct Case {
    std::string_view text;
    std::string_view result;
};

TEST(WorkbookRecords, CalcSettingsNeedEveryKey) {
    // The calculation settings have no optional part in either form. A missing key or value is
    // reported at the closing bracket, column 81 or 28, and a wrong type at the end of the value,
    // column 22. 100.0 is refused although it is whole, because the text makes it a floating point
    // number.
    const Case cases[] = {
        {R"({"mode": "Manual", "iterative": true, "max_iterations": 100, "max_change": 0.001,
            "precision_as_displayed": false})",
         "ok"},
        {R"(["Manual", true, 100, 0.001, false])", "ok"},
        {R"({"mode": "Manual", "iterative": true, "max_iterations": 100, "max_change": 0.001})",
         "missing field `precision_as_displayed` at line 1 column 81"},
        {R"(["Manual", true, 100, 0.001])",
         "invalid length 4, expected struct CalcSettings with 5 elements at line 1 column 28"},
        {R"(["Manual", true, 100.0, 0.001, false])",
         "invalid type: floating point `100.0`, expected u32 at line 1 column 22"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(workbook_read_text(c.text, read_calc_settings), c.result) << c.text;
}

TEST(WorkbookRecords, DefinedNames) {
    // The scope is the second value and may be left out only in the object form. In the array form
    // it needs a null to hold its place: without it "0.1" is read as the scope, which gives the
    // type error at column 14.
    const Case cases[] = {
        {R"({"name": "Rate", "formula": "0.1", "comment": "", "hidden": false})", "ok"},
        {R"(["Rate", null, "0.1", "", false])", "ok"},
        {R"(["Rate", "0.1", "", false])",
         "invalid type: string \"0.1\", expected usize at line 1 column 14"},
        {R"({"name": "Rate", "formula": "0.1", "hidden": false})",
         "missing field `comment` at line 1 column 51"},
        {R"({"name": "Rate", "comment": ""})", "missing field `formula` at line 1 column 31"},
        {R"({"name": "Rate", "scope": -1, "formula": "1", "comment": "", "hidden": false})",
         "invalid value: integer `-1`, expected usize at line 1 column 28"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(workbook_read_text(c.text, read_defined_name), c.result) << c.text;

    // The cases above check only success or the message; this one looks at the values, with a
    // scope that is present.
    JsonReader local(
        R"({"name": "Rate", "scope": 1, "formula": "0.1", "comment": "", "hidden": true})");
    auto name = read_defined_name(local);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->scope, 1u);
    EXPECT_TRUE(name->hidden);
}

TEST(WorkbookRecords, PhoneticText) {
    // The properties may be missing in both forms, the runs may not. A run has a "text" of its
    // own: the error at column 45 is at the end of the run, and the outer text doesn't stand in
    // for it.
    const Case strings[] = {
        {R"({"text": "x", "runs": []})", "ok"},
        {R"(["x", []])", "ok"},
        {R"({"text": "x"})", "missing field `runs` at line 1 column 13"},
        {R"({"text": "x", "runs": [{"start": 0, "end": 2}]})",
         "missing field `text` at line 1 column 45"},
        {R"({"text": "x", "runs": [], "props": {"font_id": 1, "font_id": 2}})",
         "duplicate field `font_id` at line 1 column 59"},
    };
    for (const Case& c : strings)
        EXPECT_EQ(workbook_read_text(c.text, read_phonetic_string), c.result) << c.text;

    // Unlike the other records here, every property has a default, so an empty object and an empty
    // array both give the default properties.
    for (std::string_view text : {"{}", "[]"}) {
        JsonReader reader(text);
        auto props = read_phonetic_props(reader);
        ASSERT_TRUE(props) << text;
        EXPECT_EQ(*props, model::PhoneticProps{}) << text;
    }
    // A short array fills the properties from the front, so the single value is the font id.
    JsonReader three("[3]");
    EXPECT_EQ(read_phonetic_props(three)->font_id, 3u);
}

TEST(WorkbookRecords, WrittenRecordsReadBackEqual) {
    model::CalcSettings calc;
    calc.mode = model::CalcMode::AutomaticExceptTables;
    calc.iterative = true;
    calc.max_iterations = 4294967295u;
    // The smallest positive double, which comes back as zero if the writer or reader loses
    // precision.
    calc.max_change = 5e-324;
    calc.precision_as_displayed = true;
    JsonWriter w;
    write_calc_settings(w, calc);
    JsonReader calc_reader(w.text());
    EXPECT_EQ(*read_calc_settings(calc_reader), calc);

    // Non-ASCII text, a quote and a line feed cover what has to be escaped or passed through, and
    // the last property is left empty to show that an absent value stays absent.
    model::PhoneticString phonetic{"\xE6\x9D\xB1\xE4\xBA\xAC",
                                   {{0, 1, "to\"u"}, {1, 2, "kyou\n"}},
                                   model::PhoneticProps{2, "Hiragana", std::nullopt}};
    JsonWriter pw;
    write_phonetic_string(pw, phonetic);
    JsonReader phonetic_reader(pw.text());
    EXPECT_EQ(*read_phonetic_string(phonetic_reader), phonetic);

    // The "\r\n" must come back as both characters, not folded into one line end.
    model::DocProps props{"T", "S", "A", "C", "K", "multi\r\nline"};
    JsonWriter dw;
    write_doc_props(dw, props);
    JsonReader props_reader(dw.text());
    EXPECT_EQ(*read_doc_props(props_reader), props);
}

TEST(WorkbookRecords, NewWorkbookCalcAndPropsText) {
    JsonWriter w;
    write_calc_settings(w, model::CalcSettings{});
    EXPECT_EQ(w.text(),
              "{\n  \"mode\": \"Automatic\",\n  \"iterative\": false,\n  \"max_iterations\": 100,\n"
              "  \"max_change\": 0.001,\n  \"precision_as_displayed\": false\n}");
    JsonWriter pw;
    // Properties that are present but at their defaults are still written as an object, so they
    // stay distinct from no properties at all. Within it only "font_id" appears; the two optional
    // values are left out.
    model::PhoneticString bare{"x", {}, model::PhoneticProps{}};
    write_phonetic_string(pw, bare);
    EXPECT_EQ(pw.text(),
              "{\n  \"text\": \"x\",\n  \"runs\": [],\n  \"props\": {\n    \"font_id\": 0\n  }\n}");
}

TEST(WorkbookRecords, NonFiniteNumbersFailTheSave) {
    model::CalcSettings calc;
    calc.max_change = std::numeric_limits<double>::infinity();
    JsonWriter w;
    write_calc_settings(w, calc);
    // Writing returns nothing, so the fault is kept in the writer and has to be asked for
    // afterwards. The message is the same one that a save of the whole workbook returns.
    ASSERT_TRUE(w.failure());
    EXPECT_EQ(*w.failure(), "cannot save a number that is not finite in the calculation settings");
}

}  // namespace
}  // namespace calvix::engine
