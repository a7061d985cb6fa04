#include "ui/editor/autocomplete.h"

#include <gtest/gtest.h>

#include "model/sheet.h"

namespace calvix::ui {
namespace {

model::Sheet column(std::initializer_list<std::pair<std::uint32_t, Value>> cells) {
    model::Sheet sheet("Sheet1");
    for (const auto& [row, value] : cells) (void)sheet.set_cell(row, 0, model::Cell{value, {}, 0});
    return sheet;
}

Value text(std::string_view t) {
    return Value::text_from_str(t);
}

TEST(Autocomplete, ProposesTheOneMatchingText) {
    const model::Sheet cities = column({{0, text("Berlin")}, {1, text("Bern")}, {2, text("Bonn")}});
    struct Case {
        std::string_view typed;
        std::optional<std::string> proposal;
    };
    const Case cases[] = {{"B", std::nullopt},      {"Berl", "Berlin"},  {"bon", "Bonn"},
                          {"Berlin", std::nullopt}, {"x", std::nullopt}, {"", std::nullopt},
                          {"=B", std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(autocomplete_value(cities, 3, 0, c.typed), c.proposal) << c.typed;
}

TEST(Autocomplete, CaseOnlyDifferencesAreNotAmbiguous) {
    const model::Sheet sheet = column({{0, text("berlin")}, {1, text("BERLIN")}});
    EXPECT_EQ(autocomplete_value(sheet, 2, 0, "Be"), "BERLIN");
    // Below: first row compares only downwards.
    const model::Sheet below = column({{1, text("Apple")}, {2, text("apricot")}});
    EXPECT_EQ(autocomplete_value(below, 0, 0, "app"), "Apple");
    EXPECT_EQ(autocomplete_value(below, 0, 0, "ap"), std::nullopt);
}

TEST(Autocomplete, BlockEndsAtEmptyCellsAndSkipsNumbers) {
    const model::Sheet gap = column({{0, text("Berlin")}, {2, Value::number(5)}});
    EXPECT_EQ(autocomplete_value(gap, 3, 0, "Be"), std::nullopt);
    const model::Sheet numbers =
        column({{0, text("12abc")}, {1, Value::number(7)}, {2, text("3.5x")}});
    EXPECT_EQ(autocomplete_value(numbers, 3, 0, "12a"), "12abc");
    for (const char* typed : {"12", "3.5", "1-2"})
        EXPECT_EQ(autocomplete_value(numbers, 3, 0, typed), std::nullopt) << typed;
}

TEST(Autocomplete, ScansAtMost5000RowsEachWay) {
    model::Sheet sheet("Sheet1");
    (void)sheet.set_cell(0, 0, model::Cell{text("Faraway"), {}, 0});
    for (std::uint32_t r = 1; r < 6000; ++r)
        (void)sheet.set_cell(r, 0, model::Cell{Value::number(r), {}, 0});
    EXPECT_EQ(autocomplete_value(sheet, 6000, 0, "Far"), std::nullopt);
    EXPECT_EQ(autocomplete_value(sheet, 5000, 0, "Far"), "Faraway");
}

TEST(Autocomplete, Suffix) {
    EXPECT_EQ(completion_suffix("Berlin", "BER"), "lin");
    EXPECT_EQ(completion_suffix("Berlin", "Berlin"), std::nullopt);
    EXPECT_EQ(completion_suffix("Berlin", "Berlinx"), std::nullopt);
    EXPECT_EQ(completion_suffix("\xC3\xA4pfel", "\xC3\x84p"), "fel");
}

}  // namespace
}  // namespace calvix::ui
