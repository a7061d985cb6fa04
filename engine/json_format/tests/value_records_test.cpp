// Tagged cell values, formulas and references in the JSON form.
#include "engine/json_format/value_records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace calvix::engine {
namespace {

// The value read, shown compactly ("N:3", "T:a", "E:Div0", "A:2x1[N:1,T:a]"),
// or the error message.
std::string show(const Value& v) {
    // The compact form includes the kind, so the number 3 and the text "3" cannot be confused in a
    // comparison.
    switch (v.kind()) {
        case ValueKind::Empty:
            return "Empty";
        case ValueKind::Number: {
            std::string out;
            JsonWriter w;
            // Formats through the JSON writer, so numbers look here as they do in written files:
            // an input of 3 shows as N:3.0.
            w.f64(v.as_number());
            return "N:" + w.text();
        }
        case ValueKind::Text:
            return "T:" + std::string(v.as_text());
        case ValueKind::Bool:
            return v.as_bool() ? "B:true" : "B:false";
        case ValueKind::Error:
            // Uses the error's numeric value as an index, so the table of names must stay in the
            // order of the enumerators.
            return "E:" + std::string(enum_names(ErrorKind{})[static_cast<int>(v.as_error())]);
        case ValueKind::Array: {
            const Array& a = v.as_array();
            std::string out = "A:" + std::to_string(a.rows) + "x" + std::to_string(a.cols) + "[";
            // Calls itself for each element, with a comma before all but the first.
            for (std::size_t i = 0; i < a.data.size(); ++i) out += (i ? "," : "") + show(a.data[i]);
            return out + "]";
        }
    }
    // Each case above returns, so this is reached just for a kind outside the listed ones.
    return "?";
}

std::string value_text(std::string_view text) {
    JsonReader reader(text);
    auto value = read_cell_value(reader);
    if (!value) return value.error().message;
    // Without this a valid value followed by more text would count as read.
    if (auto ok = reader.end_of_document(); !ok) return ok.error().message;
    return show(*value);
}

TEST(ValueRecords, TaggedForms) {
    // The tag may come before or after the content. With v first, the content is held until t is
    // known, and inner arrays may then give their tags as numbers counted from 0: in [[1, 5], [4,
    // "NA"]] the 1 is Number and the 4 is Error, while 6 is past the last index, 5. With t first
    // the same number is refused, and an object's t may not be a number in the held case either.
    const struct {
        std::string_view text;
        // An array's rows times cols must equal its data length, and neither may be zero, so 0 by
        // 0 with no data is refused although the product fits. 4294967296 squared is 2 to the
        // 64th, which wraps to 0 in 64 bits and would then match the empty data; that case ensures
        // the check is not fooled by the overflow.
        std::string_view result;
    } cases[] = {
        {R"({"t": "Number", "v": 3})", "N:3.0"},
        {R"({"v": 3, "t": "Number"})", "N:3.0"},
        {R"(["Number", 3])", "N:3.0"},
        {R"({"t": "Empty"})", "Empty"},
        {R"({"t": "Empty", "v": null})", "Empty"},
        {R"({"t": "Empty", "v": 0})", "invalid type: integer `0`, expected unit variant"},
        {R"(["Empty"])", "invalid length 1, expected adjacently tagged enum Value"},
        {R"(["Empty", null])", "Empty"},
        {R"({"t": "Number", "v": null})", "invalid type: null, expected f64"},
        {R"({"t": "Number", "v": "3"})", "invalid type: string \"3\", expected f64"},
        {R"({"t": "Error", "v": "Div0"})", "E:Div0"},
        {R"({"t": "Error", "v": {"Div0": null}})", "E:Div0"},
        {R"({"t": "Error", "v": "#DIV/0!"})",
         "unknown variant `#DIV/0!`, expected one of `Null`, `Div0`, `Value`, `Ref`, `Name`, "
         "`Num`, `NA`, "
         "`GettingData`, `Spill`, `Calc`, `Circ`"},
        {R"({"t": {"Bool": null}, "v": true})", "B:true"},
        {R"([{"Bool": null}, true])", "invalid type: map, expected variant identifier"},
        {R"({"t": "Text", "v": "a", "extra": [1, 2]})", "T:a"},
        {R"({"v": 1})", "missing field `t`"},
        {R"({"t": "Text"})", "missing field `v`"},
        {R"({"t": "Text", "t": "Text", "v": "a"})", "duplicate field `t`"},
        {R"({"v": 1, "v": 2, "t": "Number"})", "duplicate field `v`"},
        {R"({"t": "number", "v": 1})",
         "unknown variant `number`, expected one of `Empty`, `Number`, `Text`, `Bool`, `Error`, "
         "`Array`"},
        {"5", "invalid type: integer `5`, expected adjacently tagged enum Value"},
        {R"("abc")", "invalid type: string \"abc\", expected adjacently tagged enum Value"},
        {R"(["Number", 1, 2])", "trailing characters"},
        {R"({"t": "Array", "v": {"rows": 2, "cols": 1, "data": [{"t": "Number", "v": 1.0}, {"t": "Text", "v": "a"}]}})",
         "A:2x1[N:1.0,T:a]"},
        // Held aside: "v" before "t", where inner array forms may number their tags.
        {R"({"v": {"rows": 1, "cols": 2, "data": [[1, 5], [4, "NA"]]}, "t": "Array"})",
         "A:1x2[N:5.0,E:NA]"},
        {R"({"v": {"rows": 1, "cols": 1, "data": [[6, 5]]}, "t": "Array"})",
         "invalid value: integer `6`, expected variant index 0 <= i < 6"},
        {R"({"t": "Array", "v": {"rows": 1, "cols": 1, "data": [[1, 5]]}})",
         "invalid type: integer `1`, expected variant identifier"},
        {R"({"v": {"rows": 1, "cols": 1, "data": [{"t": 1, "v": 5}]}, "t": "Array"})",
         "expected value"},
        // A shape that disagrees with the data would not save back.
        {R"({"t": "Array", "v": {"rows": 2, "cols": 2, "data": [{"t": "Empty"}]}})",
         "invalid length 1, expected an array of 2 rows by 2 columns"},
        {R"({"t": "Array", "v": {"rows": 0, "cols": 0, "data": []}})",
         "invalid length 0, expected an array of 0 rows by 0 columns"},
        {R"({"t": "Array", "v": {"rows": 4294967296, "cols": 4294967296, "data": []}})",
         "invalid length 0, expected an array of 4294967296 rows by 4294967296 columns"},
    };
    // The input is printed with a mismatch, since many cases share similar messages.
    for (const auto& c : cases) EXPECT_EQ(value_text(c.text), c.result) << c.text;
}

TEST(ValueRecords, WrittenValuesReadBack) {
    // Chosen for what is hard to write: 5e-324 is the smallest positive double, 1e16 is large
    // enough to tempt a writer into exponent form, and the text needs its tab and quotes escaped.
    // The array nests two further values.
    const Value values[] = {
        Value::empty(),
        Value::number(-0.5),
        Value::number(5e-324),
        Value::number(1e16),
        Value::text_from_str("tab\there \"q\""),
        Value::boolean(false),
        Value::error(ErrorKind::GettingData),
        Value::from_array(*Array::from_vec(2, 1, {Value::number(1), Value::text_from_str("a")})),
    };
    for (const Value& value : values) {
        JsonWriter writer;
        write_cell_value(writer, value);
        JsonReader reader(writer.text());
        auto back = read_cell_value(reader);
        ASSERT_TRUE(back) << writer.text();
        // Compares the compact forms, which contain the kind, the content and, for arrays, the
        // shape.
        EXPECT_EQ(show(*back), show(value)) << writer.text();
    }
    // An empty value is written without a v key, which the reader accepts for this tag; for Text a
    // missing v is an error.
    JsonWriter empty;
    write_cell_value(empty, Value::empty());
    EXPECT_EQ(empty.text(), "{\n  \"t\": \"Empty\"\n}");
    JsonWriter nan;
    // JSON has no NaN, so the writer records a failure, which has to be asked for after writing.
    // This differs from a style's font size, where NaN becomes null.
    write_cell_value(nan, Value::number(std::nan("")));
    EXPECT_TRUE(nan.failure());
}

TEST(ValueRecords, FormulaTextKeptAsWritten) {
    // The raw string needs the j delimiter because the formula text ends in a parenthesis followed
    // by a quote, which would close a plain raw literal early. The two cells use different forms
    // on purpose of coverage: start is an object, end is an array of row and column.
    JsonReader reader(
        R"j({"text": "sum( A1:A3 )", "array": {"start": {"row": 0, "col": 1}, "end": [2, 1]}})j");
    auto formula = read_formula_record(reader);
    ASSERT_TRUE(formula) << formula.error().text();
    EXPECT_EQ(formula->text(), "sum( A1:A3 )");
    ASSERT_TRUE(formula->array());
    // Row 2 comes from the first element of [2, 1], which shows that the row precedes the column.
    // The missing dynamic key reads as false.
    EXPECT_EQ(formula->array()->end.row, 2u);
    EXPECT_FALSE(formula->dynamic());
    JsonWriter writer;
    write_formula_record(writer, *formula);
    // Spacing and lower case of the formula are unchanged, but the end cell, read from an array,
    // is written as an object. No dynamic key appears, because it is false.
    EXPECT_EQ(
        writer.text(),
        "{\n  \"text\": \"sum( A1:A3 )\",\n  \"array\": {\n    \"start\": {\n      \"row\": 0,\n"
        "      \"col\": 1\n    },\n    \"end\": {\n      \"row\": 2,\n      \"col\": 1\n    }\n  "
        "}\n}");

    // The reverse case: with no array range the key is still written, as null, and dynamic appears
    // now that it is true.
    model::Formula dynamic = model::Formula::with_text("SEQUENCE(3)", std::nullopt);
    dynamic.set_dynamic(true);
    JsonWriter dw;
    write_formula_record(dw, dynamic);
    EXPECT_EQ(dw.text(),
              "{\n  \"text\": \"SEQUENCE(3)\",\n  \"array\": null,\n  \"dynamic\": true\n}");
}

}  // namespace
}  // namespace calvix::engine
