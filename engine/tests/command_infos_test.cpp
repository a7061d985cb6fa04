// Command descriptors: one per record in registry order, built afresh so the
// enabled flags follow the engine, with the reason exactly as the check gave
// it.
#include "engine/command_kit/command_infos.h"

#include <gtest/gtest.h>

#include "engine/command_families/command_row.h"
#include "engine/command_kit/command_registry.h"
#include "engine/tests/engine_fixture.h"

namespace calvix::engine {
namespace {

using namespace test;

// The pointer leads into infos and is good only while that vector lives unchanged; an id that is
// not listed gives null.
const CommandInfo* info_of(const std::vector<CommandInfo>& infos, std::string_view id) {
    for (const CommandInfo& info : infos)
        if (info.id == id) return &info;
    return nullptr;
}

TEST(CommandInfosTest, OnePerRecordInOrderAndNothingCached) {
    Engine engine;
    // The list follows the records passed in, not the registry, so no records give no descriptors.
    EXPECT_TRUE(command_infos({}, engine).empty());

    const auto& defs = command_registry().defs();
    // With a workbook open, undo is disabled by its empty undo list and not by the lack of a
    // workbook, which the entry pushed below would not cure.
    open(engine, model::Workbook());
    const auto before = command_infos(defs, engine);
    // The loop indexes both lists by the same i, so unequal sizes have to stop the test here.
    ASSERT_EQ(before.size(), defs.size());
    for (std::size_t i = 0; i < defs.size(); ++i) {
        EXPECT_EQ(before[i].id, defs[i].id);
        // A reason is present exactly when the command is disabled; neither may change without the
        // other.
        EXPECT_EQ(before[i].enabled, !before[i].disabled_reason);
    }
    const CommandInfo* undo = info_of(before, "edit.undo");
    ASSERT_NE(undo, nullptr);
    ASSERT_TRUE(undo->disabled_reason);
    const std::string nothing_to_undo = *undo->disabled_reason;

    Document& doc = active(engine);
    // The entry is pushed straight onto the undo list, without running a command, so the list is
    // what changes between the two calls.
    push_undo_entry(doc.undo, "Edit", doc.workbook_ptr(), doc.workbook(), doc.selection);
    // The same records are described a second time; a cached first answer would still show undo as
    // disabled.
    const auto after = command_infos(defs, engine);
    // The undo check passes now: the descriptor follows the live engine.
    EXPECT_FALSE(info_of(after, "edit.undo")->disabled_reason);
    EXPECT_TRUE(info_of(after, "edit.undo")->enabled);
}

TEST(CommandInfosTest, JsonForms) {
    Engine engine;
    CommandDef plain = def("t.plain", {}, false, false, "Plain");
    // No value from the check means enabled, and the JSON then leaves out disabled_reason
    // altogether, whereas a missing shortcut is written as null.
    plain.enabled = [](const Engine&) -> std::optional<std::string> { return std::nullopt; };
    CommandDef full = def("t.full", {}, true, true, "Full\u2026");
    full.shortcut = "Ctrl+Shift+8";
    full.menu = {"Home", "Editing"};
    full.params = "{x}";
    full.enabled = [](const Engine&) -> std::optional<std::string> { return "needs \"x\""; };
    // The records are copied into the vector, so they have to be filled in completely before this
    // line.
    const std::vector<CommandDef> defs = {plain, full};
    const auto infos = command_infos(defs, engine);
    ASSERT_EQ(infos.size(), 2u);
    // The whole text is compared, with keys in alphabetical order, so a new or renamed key fails
    // here. In the second one the quotes of the reason are escaped while the ellipsis of the label
    // stays as it is.
    EXPECT_EQ(command_info_json(infos[0]).dump(),
              R"({"enabled":true,"id":"t.plain","label":"Plain","menu":[],"params":"",)"
              R"("shortcut":null})");
    EXPECT_EQ(command_info_json(infos[1]).dump(),
              R"({"disabled_reason":"needs \"x\"","enabled":false,"id":"t.full",)"
              R"("label":"Full…","menu":["Home","Editing"],"params":"{x}",)"
              R"("shortcut":"Ctrl+Shift+8"})");
}

}  // namespace
}  // namespace calvix::engine
