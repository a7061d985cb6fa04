// formats/xlsx/write/tests/theme_effects_file_test.cpp — the effects preset chosen by
// "pageLayout.themeEffects" saved in an xlsx file and there again when the
// file is reopened; undo after reopening goes back to the built-in preset
// only through a step of its own.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "engine/files/tests/temp_folder.h"
#include "formats/xlsx/write/tests/files_registered.h"

namespace calvix::xlsx {
namespace {

using Json = nlohmann::json;

Json ok(engine::Engine& engine, std::string_view id, Json params) {
    auto r = engine::run_command(engine, id, std::move(params));
    EXPECT_TRUE(r) << id << ": " << (r ? std::string() : r.error().text());
    return r ? *r : Json();
}

const model::Theme& theme(engine::Engine& engine) {
    return *engine.documents.at(engine.active_doc).workbook().theme;
}

TEST(ThemeEffectsFile, ThePresetComesBackWithTheFile) {
    testing::XlsxFilesRegistered registered;
    engine::TempFolder dir;
    const std::string path = dir.file("effects.xlsx");
    engine::Engine engine;
    ok(engine, "file.new", Json::object());
    const model::Theme before = theme(engine);
    ok(engine, "pageLayout.themeEffects", Json{{"name", "Soft & \"Shadowed\""}});
    ok(engine, "file.save", Json{{"path", path}});
    ok(engine, "file.close", Json::object());
    ok(engine, "file.open", Json{{"path", path}});
    model::Theme expected = before;
    expected.effects = "Soft & \"Shadowed\"";
    EXPECT_EQ(theme(engine), expected);
    // The built-in preset chosen by name is what a new workbook has, and
    // undo puts the file's preset back.
    ok(engine, "pageLayout.themeEffects", Json{{"name", model::Theme::kDefaultEffects}});
    EXPECT_EQ(theme(engine), before);
    ok(engine, "edit.undo", Json::object());
    EXPECT_EQ(theme(engine), expected);
}

}  // namespace
}  // namespace calvix::xlsx
