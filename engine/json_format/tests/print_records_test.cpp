// The page setup record: its exact text, the keys it needs and defaults, and
// both writers reading back.
#include "engine/json_format/print_records.h"

#include <gtest/gtest.h>

#include "engine/json_format/tests/record_test_util.h"

namespace calvix::engine {
namespace {

using testing::read_back;
using testing::read_status;
using testing::written;
using testing::written_value;

// Pins the JSON form of the print settings: the exact text of a new sheet, the keys that must be
// present, the defaults of the others, and the values the reader refuses or accepts. Most cases
// start from `kRequiredOnly`, which `edited` changes in one place before the text goes to
// `read_print_settings`. `filled_settings` supplies a record with awkward values for the round
// trip and for the truncation test. The writer lambda is generic so that it serves both the text
// writer and the value writer.
constexpr auto kWrite = [](auto& writer, const model::PrintSettings& print) {
    write_print_settings(writer, print);
};

// The twelve keys every file must give, with the sixteenth-to-last ones that
// may be null left out.
constexpr std::string_view kRequiredOnly = R"({
  "orientation": "Landscape", "paper": "A4", "margins": [1, 1, 1, 1, 0.5, 0.5],
  "scale": 100, "gridlines": false, "headings": false, "center_h": false,
  "center_v": false, "header": "", "footer": "", "row_breaks": [], "col_breaks": []
})";

TEST(PrintRecords, NewSheetSettingsWriteEveryKey) {
    // The order of the keys matters as well as their names, because the array form is read by
    // position in this same order. The margins are floats and must appear in their short form, 0.7
    // and not the widened 0.699999988079071.
    EXPECT_EQ(written(model::PrintSettings::default_settings(), kWrite), R"({
  "orientation": "Portrait",
  "paper": "Letter",
  "margins": [
    0.7,
    0.7,
    0.75,
    0.75,
    0.3,
    0.3
  ],
  "print_area": null,
  "title_rows": null,
  "title_cols": null,
  "scale": 100,
  "fit_to": null,
  "gridlines": false,
  "headings": false,
  "center_h": false,
  "center_v": false,
  "header": "",
  "footer": "",
  "row_breaks": [],
  "col_breaks": [],
  "different_first": false,
  "different_odd_even": false,
  "first_header": "",
  "first_footer": "",
  "even_header": "",
  "even_footer": "",
  "hf_scale_with_doc": true,
  "hf_align_with_margins": true
})");
}

// Builds settings from values that are easy to lose on the way: numeric limits, empty-looking
// numbers, escapes and repeated entries. Fields left alone here, such as `headings` and
// `center_h`, keep their defaults.
model::PrintSettings filled_settings() {
    model::PrintSettings print;
    print.orientation = model::PageOrientation::Landscape;
    print.paper = "B5 (ISO)";
    // The values run from zero through 1e-7 up to 3.4e38, close to the largest finite float, so
    // the writer has to print enough digits for each to read back as the same float.
    print.margins = {0.25f, 1.5f, 8.43f, 0.0f, 1e-7f, 3.4e38f};
    print.print_area = RangeRef{{2, 1}, {40, 7}};
    print.title_rows = std::pair<std::uint32_t, std::uint32_t>{0, 1};
    // 4294967295 is the largest 32-bit unsigned value, and using it for both ends also covers a
    // span whose first and last are the same.
    print.title_cols = std::pair<std::uint32_t, std::uint32_t>{4294967295u, 4294967295u};
    print.scale = 65535;
    print.fit_to = std::pair<std::uint16_t, std::uint16_t>{1, 0};
    print.gridlines = print.center_v = true;
    print.header = "&L&A&RPage &P of &N";
    print.footer = "\"quoted\"\n";
    // Unsorted and with a duplicate on purpose: the list has to come back as given, so a reader
    // that sorted it or dropped repeats would fail.
    print.row_breaks = {40, 20, 20};
    print.col_breaks = {3};
    print.different_first = print.different_odd_even = true;
    print.first_header = "first h";
    print.first_footer = "first f";
    print.even_header = "even h";
    print.even_footer = "even f";
    print.hf_scale_with_doc = print.hf_align_with_margins = false;
    return print;
}

TEST(PrintRecords, BothWritersReadBack) {
    for (const model::PrintSettings& print :
         {model::PrintSettings::default_settings(), filled_settings()}) {
        // Reading back alone would not show a fault shared by writer and reader; the exact text in
        // the test above covers that side.
        const std::string text = written(print, kWrite);
        EXPECT_EQ(read_back(text, read_print_settings), print) << text;
        // The value form widens the margins to 64 bits; they still read back.
        const std::string value = written_value(print, kWrite);
        EXPECT_EQ(read_back(value, read_print_settings), print) << value;
    }
    // The value writer puts no space after the colon, so the searched text is the compact form.
    // 0.7f widened to a double prints as 0.699999988079071, which shows that this form carries the
    // 64-bit value.
    EXPECT_NE(written_value(model::PrintSettings::default_settings(), kWrite)
                  .find("\"margins\":[0.699999988079071,"),
              std::string::npos);
}

TEST(PrintRecords, LaterKeysTakeTheirDefaults) {
    const model::PrintSettings print = read_back(kRequiredOnly, read_print_settings);
    EXPECT_EQ(print.orientation, model::PageOrientation::Landscape);
    // The margins 1 and 0.5 are exact in binary, so plain equality holds without a tolerance.
    EXPECT_EQ(print.margins, (model::Margins{1, 1, 1, 1, 0.5f, 0.5f}));
    // One check covers four optionals: it fails as soon as any of them holds a value.
    EXPECT_FALSE(print.print_area || print.title_rows || print.title_cols || print.fit_to);
    EXPECT_FALSE(print.different_first || print.different_odd_even);
    EXPECT_TRUE(print.first_header.empty() && print.even_footer.empty());
    // These two flags default to true, unlike the other booleans among the later keys, so
    // zero-filling the missing fields would be wrong.
    EXPECT_TRUE(print.hf_scale_with_doc && print.hf_align_with_margins);

    // The array form: the first sixteen values, the optional ones as null.
    const model::PrintSettings from_array = read_back(
        R"(["Landscape", "A4", [1, 1, 1, 1, 0.5, 0.5], null, null, null, 100, null,
            false, false, false, false, "", "", [], []])",
        read_print_settings);
    EXPECT_EQ(from_array, print);
}

// `kRequiredOnly` with `from` replaced by `to`.
std::string edited(std::string_view from, std::string_view to) {
    std::string text(kRequiredOnly);
    const std::size_t at = text.find(from);
    // A stale `from` must stop the test: without the throw the text would stay unedited, and a
    // case could pass or fail for the wrong reason. Only the first occurrence is replaced.
    if (at == std::string::npos) throw std::logic_error("fixture has no " + std::string(from));
    return text.replace(at, from.size(), to);
}

TEST(PrintRecords, RefusedValues) {
    // `text` owns its string because `edited` returns a temporary, and a view of it would dangle
    // once the table is built. An empty `error` means that the read must fail but the message is
    // left open.
    struct Case {
        std::string text;
        std::string_view error;  // the message without its position
    };
    // Keys are added by replacing `"scale": 100` with itself plus the new key. Numbers sit one
    // past their type, such as 65536 for 16 bits, and 1e39 is beyond the range of a float. With
    // both `orientation` and `paper` removed, the error names the first one in field order.
    const Case cases[] = {
        {edited(R"("scale": 100,)", ""), "missing field `scale`"},
        {edited(R"("orientation": "Landscape", "paper": "A4",)", ""),
         "missing field `orientation`"},
        {edited("[1, 1, 1, 1, 0.5, 0.5]", "[1, 1, 1, 1, 0.5]"),
         "invalid length 5, expected an array of length 6"},
        {edited("[1, 1, 1, 1, 0.5, 0.5]", "[1, 1, 1, 1, 0.5, 0.5, 0.5]"), "trailing characters"},
        {edited("[1, 1, 1, 1, 0.5, 0.5]", "[1, 1, null, 1, 0.5, 0.5]"),
         "invalid type: null, expected f32"},
        {edited("[1, 1, 1, 1, 0.5, 0.5]", "[1, 1, 1e39, 1, 0.5, 0.5]"), ""},
        {edited(R"("scale": 100)", R"("scale": 65536)"),
         "invalid value: integer `65536`, expected u16"},
        {edited(R"("scale": 100)", R"("scale": -1)"), "invalid value: integer `-1`, expected u16"},
        {edited(R"("scale": 100)", R"("scale": 100.0)"),
         "invalid type: floating point `100.0`, expected u16"},
        {edited(R"("orientation": "Landscape")", R"("orientation": "landscape")"),
         "unknown variant `landscape`, expected `Portrait` or `Landscape`"},
        {edited(R"("gridlines": false)", R"("gridlines": false, "gridlines": false)"),
         "duplicate field `gridlines`"},
        {edited(R"("header": "")", R"("header": null)"), "invalid type: null, expected a string"},
        {edited(R"("scale": 100)", R"("scale": 100, "fit_to": [1])"),
         "invalid length 1, expected a tuple of size 2"},
        {edited(R"("scale": 100)", R"("scale": 100, "fit_to": [1, 0, 0])"), "trailing characters"},
        {edited(R"("scale": 100)", R"("scale": 100, "fit_to": [1, 65536])"),
         "invalid value: integer `65536`, expected u16"},
        {edited(R"("scale": 100)", R"("scale": 100, "title_rows": [0, 4294967296])"),
         "invalid value: integer `4294967296`, expected u32"},
        {edited(R"("row_breaks": [])", R"("row_breaks": [-5])"),
         "invalid value: integer `-5`, expected u32"},
        {edited(R"("scale": 100)", R"("scale": 100, "hf_scale_with_doc": null)"),
         "invalid type: null, expected a boolean"},
    };
    for (const Case& c : cases) {
        const std::string status = read_status(c.text, read_print_settings);
        if (c.error.empty()) {
            EXPECT_NE(status, "ok") << c.text;
        } else {
            // If the status has no position, as with "ok", `find` gives `npos` and the whole
            // status is compared, so an unexpected success still shows up as a mismatch.
            EXPECT_EQ(status.substr(0, status.find(" at line ")), c.error) << c.text;
        }
    }
    // The array form stops early only after the sixteenth value.
    EXPECT_EQ(read_status(R"(["Landscape", "A4", [1, 1, 1, 1, 0.5, 0.5]])", read_print_settings),
              "invalid length 3, expected struct PrintSettings with 24 elements at line 1 "
              "column 43");
}

TEST(PrintRecords, AcceptedVariations) {
    const model::PrintSettings zero_scale =
        read_back(edited(R"("scale": 100)", R"("scale": 0)"), read_print_settings);
    // The reader checks only that the scale fits in 16 bits, so code that uses it has to be ready
    // for 0.
    EXPECT_EQ(zero_scale.scale, 0);
    const model::PrintSettings portrait =
        read_back(edited(R"("orientation": "Landscape")", R"("orientation": {"Portrait": null})"),
                  read_print_settings);
    EXPECT_EQ(portrait.orientation, model::PageOrientation::Portrait);
    const model::PrintSettings breaks =
        read_back(edited(R"("row_breaks": [])", R"("row_breaks": [40, 20, 20], "unknown": [[{}]])"),
                  read_print_settings);
    EXPECT_EQ(breaks.row_breaks, (std::vector<std::uint32_t>{40, 20, 20}));
    const model::PrintSettings fit = read_back(
        edited(R"("scale": 100)", R"("scale": 100, "fit_to": [1, 0], "print_area": null)"),
        read_print_settings);
    // The second number may be 0 and is kept as 0, not turned into an empty optional.
    EXPECT_EQ(fit.fit_to, (std::pair<std::uint16_t, std::uint16_t>{1, 0}));
    EXPECT_FALSE(fit.print_area);
}

// A writer does not stop the test with an exception here; it keeps the problem and hands it over
// through `failure()`, which has to be asked after writing. Both writers must give the same
// message.
TEST(PrintRecords, MarginThatIsNotFiniteFailsTheSave) {
    model::PrintSettings print;
    print.margins.top = std::numeric_limits<float>::infinity();
    for (const bool as_value : {false, true}) {
        std::optional<std::string> failure;
        if (as_value) {
            JsonValueWriter writer;
            write_print_settings(writer, print);
            failure = writer.failure();
        } else {
            JsonWriter writer;
            write_print_settings(writer, print);
            failure = writer.failure();
        }
        EXPECT_EQ(failure, "cannot save a number that is not finite in the print settings");
    }
}

TEST(PrintRecords, TextCutAnywhereFailsCleanly) {
    const std::string text = written(filled_settings(), kWrite);
    // Each proper prefix is tried, from the empty text to the one lacking only its last character.
    // This works because the text ends with the closing brace; a newline after it would make the
    // longest prefix a complete record.
    for (std::size_t cut = 0; cut < text.size(); ++cut) {
        const std::string status = read_status(text.substr(0, cut), read_print_settings);
        ASSERT_NE(status, "ok") << cut;
        // Even the empty text has to report a position, since the helpers that compare messages
        // cut them at this marker.
        ASSERT_NE(status.find(" at line "), std::string::npos) << status;
    }
}

}  // namespace
}  // namespace calvix::engine
