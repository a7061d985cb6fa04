// formats/xlsx/write/tests/get_data_text_test.cpp — the get-data commands on their
// delimited-text path, through the registered importer: the delimiter given
// or found on the first line, typed fields, the importer's refusals, and From
// Table/Range with its sheet name.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "engine/files/file_import_hooks.h"
#include "formats/xlsx/write/register_xlsx_files.h"
#include "model/objects/table.h"
#include "model/styles/style_table.h"

namespace calvix::xlsx {
namespace {

using Json = nlohmann::json;

// Fixture for one import: an engine whose active document is a new unsaved workbook, with the file
// hooks registered. The delimited-text importer is a global hook, so the destructor clears it and
// the next test starts without one. book() and active() look up the active document and sheet on
// every call, so after a command they show the sheet it left active.
struct Importing {
    engine::Engine engine;
    Importing() {
        register_xlsx_files();
        engine.add_document(engine::Document(model::Workbook(), "Book1", std::nullopt, false));
    }
    ~Importing() { engine::set_delimited_text_importer(nullptr); }
    const model::Workbook& book() { return (*engine.active_document())->workbook(); }
    const model::Sheet& active() { return book().sheet(book().active_sheet.get()); }
    std::string text(std::uint32_t r, std::uint32_t c) {
        return active().value_at(r, c).display_text();
    }
    // Gives "ok" or the refusal's text, so one comparison checks both that a command failed and
    // why.
    std::string error(std::string_view id, Json params) {
        auto r = engine::run_command(engine, id, std::move(params));
        return r ? std::string("ok") : r.error().text();
    }
};

TEST(GetDataText, DelimiterGivenOrFoundOnTheFirstLine) {
    struct Case {
        const char* text;
        const char* delimiter;  // nullptr: found
        const char* result;
        const char* b2;
    };
    const Case cases[] = {
        {"a;b\n1;2\n", ";", R"({"cols":2,"rows":2,"sheet":"Sheet2"})", "2"},
        // A tab on the first line picks the tab for every line.
        {"a\tb\n1,5\t2\n", nullptr, R"({"cols":2,"rows":2,"sheet":"Sheet2"})", "2"},
        // Semicolons are not looked for: one column.
        {"a;b\n1;2\n", nullptr, R"({"cols":1,"rows":2,"sheet":"Sheet2"})", ""},
        {"\n\n,x,y\n,1,2\n", nullptr, R"({"cols":2,"rows":2,"sheet":"Sheet2"})", "2"},
    };
    // Each case needs a fresh engine: an import adds a sheet, and the expected name "Sheet2" holds
    // only for the first one. In the last case the blank lines and the empty first column are
    // trimmed, so x lands in A1 and the 2 in B2.
    for (const Case& c : cases) {
        Importing f;
        Json params{{"text", c.text}};
        if (c.delimiter) params["delimiter"] = c.delimiter;
        auto r = engine::run_command(f.engine, "data.fromTextCsv", params);
        ASSERT_TRUE(r) << c.text << ": " << r.error().text();
        EXPECT_EQ(r->dump(), c.result) << c.text;
        EXPECT_EQ(f.text(1, 1), c.b2) << c.text;
        EXPECT_EQ((*f.active().tables).size(), 1u) << c.text;
    }
}

TEST(GetDataText, FieldsAreTypedAndTheirFormatsLeftBehind) {
    Importing f;
    ASSERT_EQ(f.error("data.getData", Json{{"text", "when,n,ok\n2024-01-15,12.5,TRUE\n"}}), "ok");
    const Value when = f.active().value_at(1, 0);
    ASSERT_EQ(when.kind(), ValueKind::Number);
    // 45306 is the serial of 2024-01-15: 45292 for 1 January 2024 plus 14 days. The field becomes
    // a number, but the cell's format stays General.
    EXPECT_EQ(when.as_number(), 45306);
    EXPECT_EQ(f.book().styles->get(f.active().style_at(1, 0)).num_fmt.view(), "General");
    EXPECT_EQ(f.active().value_at(1, 2).kind(), ValueKind::Bool);
}

TEST(GetDataText, RefusalsOfTheImport) {
    struct Case {
        Json params;
        const char* error;
    };
    const Case cases[] = {
        {Json{{"text", ""}}, "The file is empty."},
        {Json{{"text", "\n\n"}}, "The file is empty."},
        {Json{{"text", "a\"b"}, {"delimiter", "\""}},
         "the file is not a valid spreadsheet: the delimiter and quote character must differ"},
    };
    for (const Case& c : cases) {
        Importing f;
        EXPECT_EQ(f.error("data.fromTextCsv", c.params), c.error) << c.params.dump();
        // A refused import adds no sheet, so the workbook still has just the one it began with.
        EXPECT_EQ(f.book().sheets.size(), 1u);
    }
}

TEST(GetDataText, FromTableRangeTakesTheRegionAroundOneCell) {
    Importing f;
    // Thirty characters leave room for one more before the limit of 31 for a sheet name, so the
    // new sheet's name can differ from its source only by the trailing space expected below.
    const std::string name(30, 'N');
    ASSERT_EQ(f.error("sheet.rename", Json{{"name", name}}), "ok");
    ASSERT_EQ(f.error("range.setValues",
                      Json{{"range", "B2"}, {"values", Json{{"x", "y"}, {1, 2}, {3, 4}}}}),
              "ok");
    // C3 lies inside the filled block B2:C4, so the command widens it to 3 rows by 2 columns. The
    // copy starts at A1, which puts the 4 of C4 in B3.
    auto r = engine::run_command(f.engine, "data.fromTableRange", Json{{"range", "C3"}});
    ASSERT_TRUE(r) << r.error().text();
    EXPECT_EQ(r->dump(), R"({"cols":2,"rows":3,"sheet":")" + name + R"( "})");
    EXPECT_EQ(f.active().name, name + " ");
    EXPECT_EQ(f.text(0, 0), "x");
    EXPECT_EQ(f.text(2, 1), "4");
}

}  // namespace
}  // namespace calvix::xlsx
