// engine/tests/pivot_settings_test.cpp — "pivot.valueSettings" and
// "pivot.calculatedField" through run_command: the caption rules, the
// refusals word for word, and failures that keep everything as it was.
#include <gtest/gtest.h>

#include "engine/tests/pivot_command_fixture.h"

namespace calvix::engine::test {
namespace {

using PivotSettingsTest = PivotCommandTest;

TEST_F(PivotSettingsTest, ValueSettingsFailuresChangeNothing) {
    source();
    create({{"values", Json::array({"Sales", "Units"})}});
    const auto before = doc().workbook_ptr();
    const std::string p = "invalid parameters for `pivot.valueSettings`: ";
    struct Case {
        Json params;
        std::string error;
    };
    const Case cases[] = {
        {{{"field", "Sales"}, {"func", "median"}}, p + "unknown function `median`"},
        {{{"field", "Sales"}, {"func", ""}}, p + "unknown function ``"},
        {{{"field", "Sales"}, {"showAs", "percent"}}, p + "unknown showAs `percent`"},
        {{{"index", 2}}, p + "no value field at that index"},
        {{{"field", "Nope"}}, p + "`Nope` isn't in the values area"},
        {Json::object(), p + "pass `field` or `index`"},
        {{{"index", -1}}, p + "pass `field` or `index`"},
        {{{"index", 1.5}}, p + "pass `field` or `index`"},
        {{{"index", 0}, {"name", "   "}}, "The name isn't valid."},
        {{{"index", 0}, {"name", "region"}}, "PivotTable field name already exists."},
        {{{"index", 0}, {"name", "sum of units"}}, "PivotTable field name already exists."},
        {{{"index", 0}, {"numberFormat", std::string(256, '0')}},
         p + "`numberFormat` is a format code or null"},
        {{{"index", 0}, {"func", "average"}, {"numberFormat", 5}},
         p + "`numberFormat` is a format code or null"},
        {{{"index", 0}, {"numberFormat", true}}, p + "`numberFormat` is a format code or null"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fails("pivot.valueSettings", c.params), c.error) << c.params.dump();
        EXPECT_TRUE(doc().workbook_ptr().same(before)) << c.params.dump();
    }
    // Parameter errors come before the pivot is resolved.
    EXPECT_EQ(fails("pivot.valueSettings", {{"func", "nope"}, {"pivot", "Missing"}}),
              p + "unknown function `nope`");
}

TEST_F(PivotSettingsTest, AFunctionChangeRenamesDefaultCaptionsOnly) {
    source();
    create({{"values", Json::array({"Sales", {{"field", "Sales"}, {"func", "average"}}})}});
    // Another field already has "Average of Sales": this one is numbered.
    EXPECT_EQ(ok("pivot.valueSettings", {{"index", 0}, {"func", "average"}})["name"],
              "Average of Sales2");
    // Back to sum: the plain form is free again.
    EXPECT_EQ(ok("pivot.valueSettings", {{"index", 0}, {"func", "sum"}})["name"], "Sum of Sales");
    ok("pivot.valueSettings", {{"index", 1}, {"name", "Mean"}});
    const Json changed = ok("pivot.valueSettings", {{"field", "mean"}, {"func", "COUNTNUMS"}});
    EXPECT_EQ(changed["name"], "Mean");
    EXPECT_EQ(record().values[1].func, model::PivotFunc::CountNumbers);
    // An explicit name wins over the regenerated caption, trimmed.
    EXPECT_EQ(ok("pivot.valueSettings", {{"index", 0}, {"func", "max"}, {"name", " Top "}})["name"],
              "Top");
    // A lower-case numbered caption is not a default one.
    ok("pivot.valueSettings", {{"index", 0}, {"name", "sum of sales2"}});
    EXPECT_EQ(ok("pivot.valueSettings", {{"index", 0}, {"func", "min"}})["name"], "sum of sales2");
    // Renaming to its own caption in other letter case is allowed.
    EXPECT_EQ(ok("pivot.valueSettings", {{"index", 0}, {"name", "SUM OF SALES2"}})["name"],
              "SUM OF SALES2");
}

TEST_F(PivotSettingsTest, ShowAsAndFormatsAreStoredAndOneUndoStepIsMade) {
    source();
    create();
    const std::size_t undo = doc().undo.size();
    // One value field: no `field` or `index` is needed.
    const Json result = ok("pivot.valueSettings", {{"showAs", "PERCENTOFGRANDTOTAL"}});
    EXPECT_EQ(result, (Json{{"name", "Sum of Sales"}, {"range", "A3:B7"}}));
    EXPECT_EQ(record().values[0].show_as, model::ShowAs::PercentOfGrandTotal);
    EXPECT_EQ(shown("B7"), "1");
    EXPECT_EQ(num_fmt("B7"), "0.00%");
    EXPECT_EQ(doc().undo.size(), undo + 1);
    EXPECT_EQ(last_undo(), "Value Field Settings");
    ok("pivot.valueSettings", {{"showAs", "normal"}, {"numberFormat", std::string(255, '0')}});
    EXPECT_EQ(record().values[0].number_format, std::string(255, '0'));
    for (const Json& cleared : {Json(nullptr), Json("")}) {
        ok("pivot.valueSettings", {{"numberFormat", "#,##0"}});
        ok("pivot.valueSettings", {{"numberFormat", cleared}});
        EXPECT_EQ(record().values[0].number_format, std::nullopt) << cleared.dump();
    }
    // `index` wins over a `field` that matches nothing; a non-string func is absent.
    EXPECT_EQ(ok("pivot.valueSettings", {{"index", 0}, {"field", "Nope"}, {"func", 3}})["name"],
              "Sum of Sales");
}

TEST_F(PivotSettingsTest, CalculatedFieldsAreAddedChangedAndDeleted) {
    source();
    create();
    const Json added = ok("pivot.calculatedField", {{"name", "Bonus"}, {"formula", "Sales*0.1"}});
    EXPECT_EQ(added["formula"], "=Sales*0.1");
    EXPECT_EQ(added["calculatedFields"],
              (Json::array({{{"name", "Bonus"}, {"formula", "=Sales*0.1"}}})));
    EXPECT_EQ(last_undo(), "Calculated Field");
    ASSERT_EQ(record().values.size(), 2u);
    EXPECT_EQ(record().values[1].name, "Sum of Bonus");
    EXPECT_EQ(shown("C7"), "4.3");
    // Changing keeps the stored spelling and places nothing more.
    const Json changed =
        ok("pivot.calculatedField", {{"name", "BONUS"}, {"formula", "=Sales*0.2"}});
    EXPECT_EQ(changed["name"], "Bonus");
    EXPECT_EQ(changed["calculatedFields"].size(), 1u);
    EXPECT_EQ(record().values.size(), 2u);
    EXPECT_EQ(shown("C7"), "8.6");
    ok("pivot.calculatedField", {{"name", "Extra"}, {"formula", "=Units"}, {"values", false}});
    EXPECT_EQ(record().values.size(), 2u);
    EXPECT_EQ(record().calculated_fields.size(), 2u);
    // Deleting takes the value fields over it too; the formula is ignored.
    EXPECT_EQ(ok("pivot.calculatedField", {{"name", "bonus"}, {"delete", true}, {"formula", 1}}),
              (Json{{"name", "Bonus"}, {"deleted", true}, {"range", "A3:B7"}}));
    EXPECT_EQ(record().values.size(), 1u);
    EXPECT_EQ(fails("pivot.calculatedField", {{"name", "Bonus"}, {"delete", true}}),
              "invalid parameters for `pivot.calculatedField`: no calculated field `Bonus`");
}

TEST_F(PivotSettingsTest, CalculatedFieldRefusalsStoreNothing) {
    source();
    create();
    ok("pivot.calculatedField", {{"name", "B"}, {"formula", "=Sales"}});
    ok("pivot.calculatedField", {{"name", "A"}, {"formula", "=B"}});
    const auto before = doc().workbook_ptr();
    const std::string p = "invalid parameters for `pivot.calculatedField`: ";
    struct Case {
        Json params;
        std::string error;
    };
    const Case cases[] = {
        {{{"name", "  "}, {"formula", "=1"}}, p + "`name` must be 1 to 255 characters"},
        {{{"name", std::string(256, 'x')}, {"formula", "=1"}},
         p + "`name` must be 1 to 255 characters"},
        {{{"name", "Bonus"}}, p + "missing `formula`"},
        {{{"name", "Bonus"}, {"formula", "   "}}, p + "The formula is empty."},
        {{{"name", "sales"}, {"formula", "=1"}}, "PivotTable field name already exists."},
        {{{"name", "C"}, {"formula", "=Nope"}}, p + "There's no field named 'Nope'."},
        {{{"name", "C"}, {"formula", "=A1*2"}},
         p + "A calculated field can't refer to cells or tables; use field names."},
        {{{"name", "Self"}, {"formula", "=Self+1"}},
         p + "`Self` refers to itself through its formula"},
        {{{"name", "B"}, {"formula", "=A"}}, p + "`B` refers to itself through its formula"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fails("pivot.calculatedField", c.params), c.error) << c.params.dump();
        EXPECT_TRUE(doc().workbook_ptr().same(before)) << c.params.dump();
    }
    EXPECT_EQ(record().calculated_fields[0].formula, "=Sales");
    // 255 characters of two bytes each are 255 characters.
    std::string wide;
    for (int i = 0; i < 255; ++i) wide += "é";
    EXPECT_EQ(ok("pivot.calculatedField", {{"name", wide}, {"formula", "=1"}})["name"], wide);
}

TEST_F(PivotSettingsTest, WithoutANameTheDialogIsAskedForWithAFreeName) {
    source();
    create();
    const auto before = doc().workbook_ptr();
    engine.ui_requests.clear();
    EXPECT_EQ(ok("pivot.calculatedField"), Json());
    ASSERT_EQ(engine.ui_requests.size(), 1u);
    EXPECT_EQ(engine.ui_requests[0].dialog, "pivotCalculatedField");
    EXPECT_EQ(engine.ui_requests[0].args.get(),
              (Json{{"formula", "= 0"}, {"name", "Field1"}, {"pivot", "PivotTable1"}}));
    ok("pivot.calculatedField", {{"name", "Field1"}, {"formula", "=1"}});
    ok("pivot.calculatedField", {{"name", "field2"}, {"formula", "=2"}});
    engine.ui_requests.clear();
    const auto after = doc().workbook_ptr();
    ok("pivot.calculatedField");
    EXPECT_EQ(engine.ui_requests[0].args.get()["name"], "Field3");
    EXPECT_TRUE(doc().workbook_ptr().same(after));
    EXPECT_FALSE(doc().workbook_ptr().same(before));
}

}  // namespace
}  // namespace calvix::engine::test
