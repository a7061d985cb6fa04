// Opening a JSON workbook: the loader's message and the steps after reading.
#include "engine/json_format/workbook_loader.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/json_value.h"
#include "engine/json_format/workbook_file.h"
#include "model/workbook.h"

namespace calvix::engine {
namespace {

TEST(WorkbookLoader, FailureNamesTheFormatAndThePosition) {
    auto opened = load_json_workbook("{\n\"sheets\": []\n}");
    ASSERT_FALSE(opened.has_value());
    EXPECT_EQ(opened.error(),
              "not a Tessary JSON workbook: missing field `names` at line 3 column 1");
}

TEST(WorkbookLoader, SheetlessFileBecomesANewWorkbookKeepingOnlyMacros) {
    model::Workbook book = model::Workbook::without_sheets();
    // This title and the delimiter below differ from the defaults, so the checks can tell a fresh
    // workbook from the one that was read.
    book.props.write().title = "dropped";
    book.csv_delimiter = ';';
    auto file = workbook_to_json(book);
    ASSERT_TRUE(file.has_value());
    std::string text = file->joined();
    text.insert(text.size() - 2, ",\n  \"macros\": [{\"name\": \"kept\"}]");
    auto opened = load_json_workbook(text);
    ASSERT_TRUE(opened.has_value()) << opened.error();
    // With no sheets in the file, the result starts over with one new sheet, and only the pending
    // macros are carried across.
    ASSERT_EQ(opened->sheets.size(), 1u);
    EXPECT_EQ(opened->sheets[0]->name, "Sheet1");
    EXPECT_EQ(opened->props->title, "");
    EXPECT_FALSE(opened->csv_delimiter);
    ASSERT_EQ(opened->pending_macros.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(opened->pending_macros[0])["name"], "kept");
}

TEST(WorkbookLoader, JsonFileNames) {
    // Only the ending after the last dot decides, in any letter case. The dot is required, so
    // "json" alone doesn't count, while "book.xlsx.json" does.
    const struct {
        std::string_view name;
        bool json;
    } cases[] = {
        {"book.json", true}, {"BOOK.QVJSON", true}, {"a.b.Json", true},       {"book.jsonx", false},
        {"json", false},     {"book.", false},      {"book.xlsx.json", true},
    };
    for (const auto& c : cases) EXPECT_EQ(is_json_workbook_name(c.name), c.json) << c.name;
}

}  // namespace
}  // namespace calvix::engine
