// engine/tests/command_readers_test.cpp — three small readers other commands
// share: colours of the theme command, the (command, parameters) pairs of
// macro steps, and the labels of defined names in Go To.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/command_families/macros/macro_runtime.h"
#include "engine/command_kit/param_readers.h"
#include "engine/helpers/goto_reference.h"
#include "model/defined_name.h"
#include "model/workbook.h"

namespace calvix::engine {
namespace {

using Json = nlohmann::json;

TEST(CommandReaders, HexColoursReadWithTheirNumberSignsAndLeadingZeros) {
    // Number signs in front are dropped however many there are, and a plus is accepted where a
    // minus is not. The limit is on the value, not on the digits: "0FFFFFFFF" has nine but fits in
    // 32 bits, while "1FFFFFFFF" needs 33 and is refused. The number 255 is refused because a
    // colour has to be a string.
    const std::pair<Json, std::optional<std::uint32_t>> cases[] = {
        {"#4472C4", 0x4472C4u}, {"4472c4", 0x4472C4u},      {"##FF0000", 0xFF0000u},
        {"+ff", 0xFFu},         {"0FFFFFFFF", 0xFFFFFFFFu}, {"1FFFFFFFF", std::nullopt},
        {"-ff", std::nullopt},  {"", std::nullopt},         {"#", std::nullopt},
        {"0x10", std::nullopt}, {255, std::nullopt},
    };
    for (const auto& [value, want] : cases) EXPECT_EQ(hex_color_arg(value), want) << value.dump();
}

TEST(CommandReaders, OnlyCommandStepsGiveAPair) {
    const model::Step command(model::StepKind::Command{"home.bold", JsonValue(Json::object())});
    const auto pair = command_step_pair(command);
    ASSERT_TRUE(pair.has_value());
    EXPECT_EQ(pair->first, "home.bold");
    EXPECT_EQ(pair->second.get(), Json::object());
    // Repeat and Stop are steps too, but with no command id to give, so the result is empty and
    // not a pair with an empty id.
    EXPECT_EQ(command_step_pair(model::Step(model::StepKind::Repeat{"A1:A3"})), std::nullopt);
    EXPECT_EQ(command_step_pair(model::Step(model::StepKind::Stop{"done"})), std::nullopt);
    model::Step off = command;
    // Only the switch differs from the first step, so the count of 1 out of 2 below shows that a
    // disabled step is left out.
    off.enabled = false;
    const model::Step steps[] = {command, off};
    EXPECT_EQ(plain_command_steps(steps).size(), 1u);
}

TEST(CommandReaders, GoToLabelsHideWorkbookNamesUnderTheSheetsOwn) {
    // A new workbook already has one sheet, at index 0, so Sheet2 gets index 1 and My Data index
    // 2; the scopes below are these indexes.
    model::Workbook wb;
    ASSERT_TRUE(wb.add_sheet("Sheet2"));
    ASSERT_TRUE(wb.add_sheet("My Data"));
    auto name = [](std::string text, std::optional<std::uint64_t> scope) {
        model::DefinedName n;
        n.name = std::move(text);
        n.scope = scope;
        return n;
    };
    // The names of the current sheet, in lower case: "Total" is hidden by "total", so the name is
    // lowered before it is looked up.
    const std::set<std::string> local = {"total"};
    struct Case {
        model::DefinedName name;
        std::optional<std::string> label;
    };
    // Seen from sheet 0, its own name stands bare and a name of another sheet gets that sheet in
    // front, in quotes when the sheet name has a space. Scope 7 points past the three sheets, so
    // that name gets no label.
    const Case cases[] = {
        {name("Total", std::nullopt), std::nullopt},  // hidden by the sheet's own total
        {name("total", 0), "total"},
        {name("Other", std::nullopt), "Other"},
        {name("Total", 1), "Sheet2!Total"},
        {name("Total", 2), "'My Data'!Total"},
        {name("Gone", 7), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(goto_name_label(wb, 0, local, c.name), c.label) << c.name.name;
}

}  // namespace
}  // namespace calvix::engine
