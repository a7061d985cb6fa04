// formats/xlsx/write/tests/deep_macro_file_test.cpp — a workbook whose stored macro
// text nests far past the JSON limit, opened and saved through "file.open"
// and "file.saveAs": the macro is dropped with the open's note, the others
// load, and the workbook saves and opens again.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "engine/files/base64_text.h"
#include "engine/files/tests/temp_folder.h"
#include "engine/hidden_names/data_name.h"
#include "engine/hidden_names/hidden_name_store.h"
#include "engine/json_format/macro_records.h"
#include "formats/xlsx/read_package.h"
#include "formats/xlsx/write/tests/files_registered.h"
#include "formats/xlsx/write/xlsx_package_writer.h"
#include "model/limits.h"
#include "model/macros/macro.h"

namespace calvix::xlsx {
namespace {

using nlohmann::json;

// The definition of a macro named `name` with a member "x" nested `depth`
// deep, as the name's text holds it.
std::string deep_definition(std::string_view name, std::size_t depth, bool newer) {
    json head = engine::to_json_value(model::Macro::named(std::string(name)));
    if (newer) head["v"] = 99;
    std::string text = head.dump();
    text.pop_back();  // the closing brace
    return text + ",\"x\":" + std::string(depth, '[') + std::string(depth, ']') + "}";
}

// The program's own save of a workbook with the macros Good and Deep, then
// Deep's hidden names rewritten to hold `text`.
std::string package_with_deep_macro(const engine::TempFolder& dir, const std::string& text) {
    engine::Engine engine;
    model::Workbook book;
    book.macros.set({model::Macro::named("Good"), model::Macro::named("Deep")});
    engine.add_document(engine::Document(std::move(book), "Book1", std::nullopt, false));
    const std::string saved = dir.file("saved.xlsm");
    EXPECT_TRUE(engine::run_command(engine, "file.save", {{"path", saved}}));

    auto read = read_xlsx_package(engine::read_whole(saved));
    EXPECT_TRUE(read);
    if (!read) return {};
    model::Workbook& stored = read->workbook;
    std::string deep_key;
    for (const model::DefinedName& name : *stored.names) {
        const auto value = engine::read_hidden_json(stored, engine::parse_data_name(name.name).key);
        if (value && (*value)["name"] == "Deep") deep_key = engine::parse_data_name(name.name).key;
    }
    EXPECT_FALSE(deep_key.empty());
    const engine::HiddenText entry{deep_key, text};
    EXPECT_TRUE(engine::store_hidden_texts(stored, std::span(&entry, 1)));
    auto written = write_xlsx_package(stored, WorkbookFlavor::Xlsm, "deep.xlsm");
    EXPECT_TRUE(written);
    return written ? std::move(written->bytes) : std::string();
}

TEST(DeepMacroFile, OpensWithTheNoteAndSaves) {
    testing::XlsxFilesRegistered registered;
    engine::TempFolder dir;
    const std::string dropped =
        "1 macro in the workbook couldn't be opened: it is damaged or over the limits";
    struct Case {
        std::string text;
        const char* note;
        bool kept = false;  // and so written back, and told again
    };
    const Case cases[] = {
        {deep_definition("Deep", 1'000'000, false), dropped.c_str()},
        {deep_definition("Deep", 1'000'000, true), dropped.c_str()},
        {deep_definition("Deep", 100'000, true), dropped.c_str()},
        // Within a macro's depth limit, a newer format's macro is kept and
        // written back.
        {deep_definition("Deep", model::kMacroJsonDepth - 1, true),
         "1 macro in the workbook was made by a newer version", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        const std::string bytes = package_with_deep_macro(dir, c.text);
        ASSERT_FALSE(bytes.empty());
        for (const char* name : {"deep.xlsm", "deep.xlsx"}) {
            SCOPED_TRACE(name);
            const std::string path = dir.file(name);
            std::ofstream(path, std::ios::binary) << bytes;
            engine::Engine engine;
            auto opened = engine::run_command(engine, "file.open", {{"path", path}});
            ASSERT_TRUE(opened) << opened.error().text();
            ASSERT_EQ((*opened)["warnings"].size(), 1u) << opened->dump();
            EXPECT_TRUE((*opened)["warnings"][0].get<std::string>().starts_with(c.note))
                << opened->dump();
            const model::Workbook& book = engine.active_document().value()->workbook();
            ASSERT_EQ(book.macros->size(), 1u);
            EXPECT_EQ((*book.macros)[0].name, "Good");
            EXPECT_TRUE(book.names->empty());

            const std::string again = dir.file("again.xlsx");
            auto saved = engine::run_command(engine, "file.saveAs", {{"path", again}});
            ASSERT_TRUE(saved) << saved.error().text();
            engine::Engine reopened;
            auto back = engine::run_command(reopened, "file.open", {{"path", again}});
            ASSERT_TRUE(back) << back.error().text();
            EXPECT_EQ((*back)["warnings"], c.kept ? (*opened)["warnings"] : json::array());
            EXPECT_EQ(reopened.active_document().value()->workbook().macros->size(), 1u);
        }
    }
}

}  // namespace
}  // namespace calvix::xlsx
