// Workbooks with sheets through the whole file: generated workbooks round
// trip, and the checks that need the sheets (scopes, names, style indices).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "core/json_value.h"
#include "engine/json_format/tests/workbook_test_util.h"
#include "engine/json_format/workbook_file.h"
#include "engine/json_format/workbook_loader.h"
#include "model/defined_name.h"

namespace calvix::engine {
namespace {

using testing::file_of;

Value random_value(std::mt19937& random) {
    static const double kNumbers[] = {
        5e-324, 1.7976931348623157e308, 1e16, -0.0, 0.1, -2.5, 1e-7, 42, 1e21};
    static const char* const kTexts[] = {"",         "plain",  "tab\tquote\"back\\",
                                         "\x01\x1f", "日本語", "😀 emoji"};
    switch (random() % 5) {
        case 0:
            return Value::number(kNumbers[random() % std::size(kNumbers)]);
        case 1:
            return Value::text_from_str(kTexts[random() % std::size(kTexts)]);
        case 2:
            return Value::boolean(random() % 2 == 0);
        case 3:
            return Value::error(static_cast<ErrorKind>(random() % kErrorKindCount));
        default:
            return Value::number(static_cast<double>(random() % 1000) / 8);
    }
}

model::Workbook generated_workbook(unsigned seed) {
    std::mt19937 random(seed);
    model::Workbook book = model::Workbook::without_sheets();
    for (int bold = 0; bold < 3; ++bold) {
        model::Style style;
        style.font.bold = bold % 2 == 1;
        style.font.size = 8.43f + static_cast<float>(bold);
        (void)book.styles.write().intern(style);
    }
    const std::uint32_t style_count = static_cast<std::uint32_t>(book.styles->styles.size());
    const int sheets = 1 + static_cast<int>(random() % 3);
    for (int s = 0; s < sheets; ++s) {
        auto added = book.add_sheet("Sheet " + std::to_string(s + 1));
        EXPECT_TRUE(added.has_value());
        model::Sheet& sheet = book.sheet_mut(*added);
        const int cells = static_cast<int>(random() % 200);
        for (int c = 0; c < cells; ++c) {
            const std::uint32_t row = random() % 300;
            const std::uint32_t col = random() % 20;
            model::Cell cell;
            cell.value = random_value(random);
            cell.style = random() % style_count;
            if (random() % 4 == 0) {
                cell.formula =
                    model::FormulaPtr::make(model::Formula::from_text("A1*2+SUM(B1:C3)"));
            }
            EXPECT_TRUE(sheet.set_cell(row, col, std::move(cell)).has_value());
        }
    }
    model::DefinedName name;
    name.name = "Local";
    name.formula = "1";
    name.scope = random() % static_cast<unsigned>(sheets);
    book.names.set({name});
    book.active_sheet.set(random() % static_cast<unsigned>(sheets));
    return book;
}

// Whether every object in `value` has its keys in ascending byte order, in
// the order the text gave them.
bool keys_ascend(const nlohmann::ordered_json& value) {
    if (value.is_object()) {
        const std::string* last = nullptr;
        for (const auto& [key, member] : value.items()) {
            if (last && !(*last < key)) return false;
            last = &key;
            if (!keys_ascend(member)) return false;
        }
    } else if (value.is_array()) {
        for (const auto& element : value) {
            if (!keys_ascend(element)) return false;
        }
    }
    return true;
}

TEST(WorkbookSheets, GeneratedWorkbooksRoundTrip) {
    for (unsigned seed = 1; seed <= 25; ++seed) {
        const model::Workbook book = generated_workbook(seed);
        const std::string first = file_of(book);
        auto read = workbook_from_json(first);
        ASSERT_TRUE(read.has_value()) << seed << ": " << read.error().text();
        // write → read → write gives the same bytes.
        ASSERT_EQ(file_of(*read), first) << seed;
        // read → write → read gives an equal model, cell by cell.
        ASSERT_EQ(read->sheets.size(), book.sheets.size());
        for (std::size_t s = 0; s < book.sheets.size(); ++s) {
            const model::Sheet& original = book.sheet(s);
            const model::Sheet& back = read->sheet(s);
            EXPECT_EQ(back.name, original.name);
            for (std::uint32_t row = 0; row < 300; ++row) {
                for (std::uint32_t col = 0; col < 20; ++col) {
                    const model::Cell* a = original.cells.get(row, col);
                    const model::Cell* b = back.cells.get(row, col);
                    ASSERT_EQ(a == nullptr, b == nullptr) << seed << " " << row << " " << col;
                    if (a) EXPECT_TRUE(a->eq(*b)) << seed << " " << row << " " << col;
                }
            }
        }
        // The sorted form (a kept macro) reads back to the same workbook.
        model::Workbook kept = *read;
        kept.kept_macros.set({JsonValue(nlohmann::json{{"name", "newer"}})});
        const std::string sorted_text = file_of(kept);
        EXPECT_TRUE(keys_ascend(nlohmann::ordered_json::parse(sorted_text))) << seed;
        EXPECT_FALSE(keys_ascend(nlohmann::ordered_json::parse(first))) << seed;
        auto sorted = workbook_from_json(sorted_text);
        ASSERT_TRUE(sorted.has_value()) << seed << ": " << sorted.error().text();
        sorted->pending_macros.clear();
        EXPECT_EQ(file_of(*sorted), first) << seed;
    }
}

TEST(WorkbookSheets, SheetsBeforeOrAfterTheStylesTheyUse) {
    model::Workbook book = generated_workbook(7);
    const nlohmann::json doc = nlohmann::json::parse(file_of(book));
    // nlohmann's dump puts "sheets" after "styles"; the written file before.
    auto read = workbook_from_json(doc.dump());
    ASSERT_TRUE(read.has_value()) << read.error().text();
    EXPECT_EQ(file_of(*read), file_of(book));
}

TEST(WorkbookSheets, RefusalsThatKeepTheFileSavable) {
    model::Workbook book = model::Workbook::without_sheets();
    ASSERT_TRUE(book.add_sheet("One").has_value());
    ASSERT_TRUE(book.add_sheet("Two").has_value());
    nlohmann::json doc = nlohmann::json::parse(file_of(book));

    nlohmann::json scoped = doc;
    scoped["names"] = nlohmann::json::array(
        {{{"name", "X"}, {"scope", 2}, {"formula", "1"}, {"comment", ""}, {"hidden", false}}});
    auto read = workbook_from_json(scoped.dump());
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error().message,
              "the name `X` is local to sheet 2, which the workbook does not have");

    nlohmann::json twins = doc;
    twins["sheets"][1]["name"] = "ONE";
    read = workbook_from_json(twins.dump());
    ASSERT_FALSE(read.has_value());
    EXPECT_GT(read.error().line, 0u);
}

TEST(WorkbookSheets, StyleIndexPastTheTableNamesTheCellInEitherOrder) {
    model::Workbook book = model::Workbook::without_sheets();
    ASSERT_TRUE(book.add_sheet("One").has_value());
    ASSERT_TRUE(book.sheet_mut(0).set_value(0, 0, Value::number(1)).has_value());
    ASSERT_TRUE(book.sheet_mut(0).set_cell_style(4, 2, 1).has_value());
    const std::string declared = file_of(book);  // "sheets" before "styles"
    auto read = workbook_from_json(declared);
    ASSERT_FALSE(read.has_value());
    const JsonError error = read.error();
    EXPECT_NE(error.message.find("integer `1`"), std::string::npos) << error.message;
    // The position is that of the style value itself, wherever the styles stand.
    const std::size_t style_at = declared.find("\"style\": 1");
    ASSERT_NE(style_at, std::string::npos);
    const auto line = 1 + std::count(declared.begin(), declared.begin() + style_at, '\n');
    EXPECT_EQ(error.line, static_cast<std::uint64_t>(line));

    auto styles_first = workbook_from_json(nlohmann::json::parse(declared).dump());
    ASSERT_FALSE(styles_first.has_value());
    EXPECT_EQ(styles_first.error().message, error.message);
}

TEST(WorkbookSheets, LoaderKeepsTheActiveSheetInRange) {
    model::Workbook book = model::Workbook::without_sheets();
    ASSERT_TRUE(book.add_sheet("One").has_value());
    ASSERT_TRUE(book.add_sheet("Two").has_value());
    const struct {
        std::uint64_t stored;
        std::uint64_t opened;
    } cases[] = {{1, 1}, {2, 0}, {std::numeric_limits<std::uint64_t>::max(), 0}};
    for (const auto& c : cases) {
        book.active_sheet.set(c.stored);
        auto opened = load_json_workbook(file_of(book));
        ASSERT_TRUE(opened.has_value()) << opened.error();
        EXPECT_EQ(opened->active_sheet.get(), c.opened) << c.stored;
    }
}

}  // namespace
}  // namespace calvix::engine
