// ui/dialogs/tests/data_dialogs_test.cpp — Data Validation, Advanced Filter
// and Sort: the forms rebuilt from their values, the rule the dialog opens
// on, the validation values an agent sets and the rule OK sends, the column "+ Add Level" gives,
// the sort levels sent on OK, the sort values an agent sets and sees, and the current region found
// once while nothing changes.
#include "ui/dialogs/data/data_dialogs.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cfloat>
#include <functional>
#include <map>

#include "ui/app/tests/app_fixture.h"
#include "ui/dialogs/confirm.h"
#include "ui/dialogs/open.h"
#include "ui/dialogs/tests/dialogs_host.h"
#include "ui/i18n/language.h"
#include "ui/i18n/tr.h"
#include "ui/toolkit/drawn_texts.h"

namespace calvix::ui::dialogs {
namespace {

using test::key;

// Flattens a form to "key=label" texts in form order, so that one vector comparison checks the
// keys, the labels and their order. Tests also index the result to check a field's position.
std::vector<std::string> labels(const std::vector<DialogField>& form) {
    std::vector<std::string> out;
    for (const DialogField& f : form) out.push_back(f.key + "=" + f.label);
    return out;
}

// The expected form is put together from three parts: the type field, the fields that depend on
// type and operator, and a tail shared by all the rows.
TEST(ValidationForm, FieldsFollowTypeAndOperator) {
    using L = std::vector<std::string>;
    const L tail{"inputMessage=Input message:", "errorStyle=Error style",
                 "errorMessage=Error message:"};
    // The operator decides how many bounds are asked for and the type how they are worded:
    // greaterOrEqual needs a minimum alone, a date with less an end date alone. The list and
    // custom rows pass "between" and still get a single formula and no operator field. An unknown
    // operator, "odd", gives one field labelled "Value:", and an unknown type gets the same form
    // as "any".
    struct Case {
        const char *type, *op;
        L middle;
    } cases[]{
        {"list",
         "between",
         {"formula1=Source:", "ignoreBlank=Ignore blank", "dropdown=In-cell dropdown"}},
        {"whole",
         "greaterOrEqual",
         {"operator=Data", "formula1=Minimum:", "ignoreBlank=Ignore blank"}},
        {"whole",
         "between",
         {"operator=Data", "formula1=Minimum:", "formula2=Maximum:", "ignoreBlank=Ignore blank"}},
        {"date", "less", {"operator=Data", "formula1=End date:", "ignoreBlank=Ignore blank"}},
        {"date", "equal", {"operator=Data", "formula1=Date:", "ignoreBlank=Ignore blank"}},
        {"time",
         "notBetween",
         {"operator=Data",
          "formula1=Start time:", "formula2=End time:", "ignoreBlank=Ignore blank"}},
        {"textLength", "odd", {"operator=Data", "formula1=Value:", "ignoreBlank=Ignore blank"}},
        {"custom", "between", {"formula1=Formula:", "ignoreBlank=Ignore blank"}},
        {"any", "between", {}},
        {"nonsense", "between", {}},
    };
    for (const Case& c : cases) {
        // For the list row this makes 1 + 3 + 3 = 7 entries, and for "any" 1 + 0 + 3 = 4.
        L want{"type=Allow"};
        want.insert(want.end(), c.middle.begin(), c.middle.end());
        want.insert(want.end(), tail.begin(), tail.end());
        EXPECT_EQ(labels(validation_form(c.type, c.op)), want) << c.type << " " << c.op;
    }
}

// GoogleTest builds a new fixture for each test, so rules, cells and open dialogs do not carry
// over from one to the next. The member f is constructed before the constructor body runs, so the
// app exists when the dialogs are installed into it.
struct DataDialogs : ::testing::Test {
    test::AppFixture f;
    DataDialogs() { install_dialogs(f.app); }
    // Confirms the open dialog by the Enter key. Callers look at the dialog and the cells straight
    // afterwards, so the settling is done here.
    void enter() {
        f.frame(key(toolkit::Key::Enter));
        f.settle();
    }
};

TEST_F(DataDialogs, ValidationOpensOnTheFirstRuleOverTheActiveCell) {
    Json values = validation_values(*f.app.engine);
    // The whole object is compared, so on a cell without a rule there must be no formula keys at
    // all, not even empty ones.
    EXPECT_EQ(values, (Json{{"type", "list"},
                            {"operator", "between"},
                            {"ignoreBlank", true},
                            {"dropdown", true},
                            {"errorStyle", "stop"}}));
    f.run("data.validation", Json{{"range", "A1:B4"},
                                  {"type", "whole"},
                                  {"operator", "greaterOrEqual"},
                                  {"formula1", "3"},
                                  {"inputTitle", "Hint"}});
    f.run("data.validation", Json{{"range", "D1:D9"}, {"type", "list"}, {"formula1", "a,b"}});
    f.select("D5");
    EXPECT_EQ(validation_values(*f.app.engine)["type"], "list");
    // B2 lies inside A1:B4 without being its first cell, so the rule has to be found by its range
    // and not by its corner.
    f.select("B2");
    values = validation_values(*f.app.engine);
    EXPECT_EQ(values["type"], "whole");
    EXPECT_EQ(values["operator"], "greaterOrEqual");
    EXPECT_EQ(values["formula1"], "3");
    EXPECT_EQ(values["inputTitle"], "Hint");
    // The rule was set with one bound, and the second is left out of the values instead of being
    // given as empty text.
    EXPECT_FALSE(values.contains("formula2"));
}

TEST_F(DataDialogs, ValidationBySwitchingTypeAndConfirming) {
    f.select("D4");
    f.app.open_dialog(DialogId::DataValidation, {});
    ASSERT_TRUE(f.app.dialog);
    f.frames(2);
    f.app.dialog->set_field("type", "decimal");
    f.app.dialog->set_field("operator", "between");
    // The form is rebuilt while a frame is drawn, so one has to pass between setting the type and
    // reading the labels.
    f.frames(1);
    EXPECT_EQ(labels(f.app.dialog->form)[3], "formula2=Maximum:");
    f.app.dialog->set_field("formula1", "1");
    f.app.dialog->set_field("formula2", "5");
    enter();
    EXPECT_FALSE(f.app.dialog);
    // Opened again with no parameters, the dialog can get "decimal" and "5" only from the rule
    // that Enter put on D4.
    f.app.open_dialog(DialogId::DataValidation, {});
    EXPECT_EQ((*f.app.dialog->values)["type"], "decimal");
    EXPECT_EQ((*f.app.dialog->values)["formula2"], "5");
}

// Each field takes a value of its own kind and refuses any other, which the
// values keep for the command to judge; the form follows the type and
// comparison as it read them before.
TEST(ValidationSetupValues, AFieldRefusesAValueOfAnotherKindAndTheValuesKeepIt) {
    using Key = ValidationSetup::Key;
    using Type = ValidationType;
    using Op = ValidationOperator;
    // `held` tells whether the typed field accepted the value, and `reads` checks what the form
    // works with in either case.
    struct Case {
        const char* key;
        Key field;
        Json set;
        bool held;
        std::function<bool(const ValidationSetup&)> reads;
    };
    // A refused value is read in different ways. An unknown word leaves the type or operator
    // empty, while a value that is no text falls back: 7 reads as Any, null as Between. A dropdown
    // of "yes" reads as off, and a formula2 of the number 5 is refused but still read as the text
    // "5".
    const std::vector<Case> cases = {
        {"type", Key::Type, "date", true, [](auto& s) { return s.type == Type::Date; }},
        {"type", Key::Type, "nonsense", false, [](auto& s) { return !s.type; }},
        {"type", Key::Type, 7, false, [](auto& s) { return s.type == Type::Any; }},
        {"operator", Key::Operator, "less", true, [](auto& s) { return s.op == Op::Less; }},
        {"operator", Key::Operator, "odd", false, [](auto& s) { return !s.op; }},
        {"operator", Key::Operator, Json(), false, [](auto& s) { return s.op == Op::Between; }},
        {"errorStyle", Key::ErrorStyle, "warning", true,
         [](auto& s) { return s.error_style == ValidationErrorStyle::Warning; }},
        {"ignoreBlank", Key::IgnoreBlank, false, true, [](auto& s) { return !s.ignore_blank; }},
        {"dropdown", Key::Dropdown, "yes", false, [](auto& s) { return !s.dropdown; }},
        {"formula1", Key::Formula1, "=A1", true, [](auto& s) { return s.formula1 == "=A1"; }},
        {"formula2", Key::Formula2, 5, false, [](auto& s) { return s.formula2 == "5"; }},
        {"errorMessage", Key::ErrorMessage, Json(), false,
         [](auto& s) { return s.error_message.empty(); }},
    };
    for (const Case& c : cases) {
        // A new app and record for each row keep a value refused in one row from showing in the
        // next.
        test::AppFixture f;
        Dialog d = data_validation_record(*f.app.engine);
        // No frame is drawn in this test, so the typed state is made here from the record's
        // values, before set_field, which has to find it in place.
        d.typed_state = std::make_shared<ValidationSetup>(*d.values);
        d.set_field(c.key, c.set);
        const auto& setup = dynamic_cast<const ValidationSetup&>(*d.typed_state);
        EXPECT_EQ(setup.holds(c.field), c.held) << c.key << " " << c.set;
        EXPECT_TRUE(c.reads(setup)) << c.key << " " << c.set;
        // What is shown is the value as it was set, not as it was read: a type of 7 comes back as
        // 7 although the form treats it as Any.
        EXPECT_EQ(d.shown_values()[c.key], c.set) << c.key;
    }
}

TEST_F(DataDialogs, ValidationSendsTheRuleOfTheChosenTypeAndComparison) {
    f.select("D4");
    f.app.open_dialog(DialogId::DataValidation, {});
    f.frames(2);
    // The reference holds while the dialog stays open, and nothing in this test confirms or closes
    // it.
    Dialog& d = *f.app.dialog;
    const Json opened{{"ignoreBlank", true}, {"dropdown", true}, {"errorStyle", "stop"}};
    struct Case {
        Json set, sent;
    } cases[]{
        {Json{{"type", "whole"}, {"operator", "greater"}, {"formula1", "3"}, {"formula2", "9"}},
         Json{{"type", "whole"}, {"operator", "greater"}, {"formula1", "3"}}},
        {Json{{"type", "date"}, {"operator", "between"}, {"formula1", "1"}, {"formula2", "9"}},
         Json{{"type", "date"}, {"operator", "between"}, {"formula1", "1"}, {"formula2", "9"}}},
        {Json{{"type", "list"}, {"operator", "less"}, {"formula1", "a,b"}},
         Json{{"type", "list"}, {"formula1", "a,b"}, {"dropdown", true}}},
        {Json{{"type", "any"}, {"errorMessage", "No"}},
         Json{{"type", "any"}, {"errorMessage", "No"}}},
    };
    // The rows share one dialog, so values pile up and the order matters. The list row still holds
    // formula2 "9" from the date row, and the "any" row still holds formula1 "a,b"; neither may be
    // sent.
    for (const Case& c : cases) {
        for (const auto& [key, value] : c.set.items()) d.set_field(key, value);
        f.frames(1);
        // Builds the expected rule from the opening values. The dropdown is taken out first
        // because the list row alone sends it and adds it back. The first row thus becomes
        // ignoreBlank, errorStyle, type, operator and formula1.
        Json want = opened;
        want.erase("dropdown");
        want.update(c.sent);
        EXPECT_EQ(dialog_params(d), want) << c.set;
    }
}

TEST_F(DataDialogs, ValidationBuildsItsFormOnlyWhenTheTypeOrComparisonChanges) {
    f.app.open_dialog(DialogId::DataValidation, {});
    f.frames(2);
    Dialog& d = *f.app.dialog;
    // The address of the first field stands for the form as built: if it is unchanged after more
    // frames, the fields were not put into new storage. The pointer is compared and never read
    // through.
    const DialogField* built = d.form.data();
    d.set_field("formula1", "a,b");
    f.frames(3);
    EXPECT_EQ(d.form.data(), built);
    d.set_field("type", "whole");
    d.set_field("operator", "notBetween");
    // Type and operator were both set before this one frame, which has to pick up the two changes
    // together.
    f.frames(1);
    EXPECT_EQ(labels(d.form)[3], "formula2=Maximum:");
    d.set_field("operator", "odd");
    f.frames(1);
    EXPECT_EQ(labels(d.form)[2], "formula1=Value:");
    // Type, operator, one formula and "Ignore blank" make four, and the input message, error style
    // and error message bring it to seven.
    EXPECT_EQ(d.form.size(), 7u);
}

// A type the dialog does not offer is the command's to refuse.
TEST_F(DataDialogs, ValidationOfATypeNotOfferedIsRefusedOnOk) {
    f.app.open_dialog(DialogId::DataValidation, {});
    f.frames(2);
    f.app.dialog->set_field("type", "nonsense");
    f.frames(1);
    // After the refusal the dialog must still be open behind the message box, with the refused
    // type in it, so that the entry can be corrected.
    confirm_in_window(test::DialogsHost(f.app));
    ASSERT_TRUE(f.app.dialog);
    ASSERT_TRUE(f.app.message_box);
    EXPECT_EQ(f.app.message_box->title, "Data Validation");
    EXPECT_EQ(f.app.dialog->shown_values()["type"], "nonsense");
}

TEST_F(DataDialogs, AdvancedFilterShowsCopyToOnlyWhileCopying) {
    f.run("selection.set", Json{{"cell", "C5"}});
    Dialog d = advanced_filter_record("C5", Json{{"action", "copy"}, {"copyTo", "K1"}});
    EXPECT_EQ((*d.values)["range"], "C5");
    EXPECT_EQ(labels(d.form)[3], "copyTo=Copy to:");
    // No frame is drawn for this record, so leaving out copyTo must follow from the action in the
    // values and not from which rows are on screen.
    d.set_field("action", "inPlace");
    EXPECT_FALSE(dialog_params(d).contains("copyTo"));
    EXPECT_EQ(advanced_filter_form(false).size(), 4u);
    // The rows follow the action chosen, and the hidden "Copy to:" keeps
    // its text for when it shows again.
    f.app.open_dialog(DialogId::AdvancedFilter, Json{{"copyTo", "K1"}});
    f.frames(3);
    // A widget that was not drawn has no centre, which is how a hidden row is told here. The
    // dialog was opened with a copyTo but no action, so the text alone does not bring the row up.
    EXPECT_FALSE(f.widget_centre("field:copyTo"));
    const auto copy = f.widget_centre("option:action=copy");
    ASSERT_TRUE(copy);
    f.click(*copy);
    f.frames(2);
    EXPECT_TRUE(f.widget_centre("field:copyTo"));
    EXPECT_EQ(dialog_params(*f.app.dialog)["copyTo"], "K1");
    f.app.dialog->set_field("action", "inPlace");
    f.frames(2);
    EXPECT_FALSE(f.widget_centre("field:copyTo"));
    EXPECT_EQ(f.app.dialog->shown_values()["copyTo"], "K1");
}

// The level's caption ends before the column box in every language: the
// boxes start after the longer caption, not at a set place.
TEST_F(DataDialogs, SortCaptionsEndBeforeTheirBoxes) {
    using ui::Language;
    for (const Language language : {Language::English, Language::Japanese, Language::German,
                                    Language::Greek, Language::Vietnamese}) {
        SCOPED_TRACE(language.code());
        // The language is set before the dialog opens, so its first frame is already laid out with
        // the translated texts.
        f.app.ui_state.language = language.index();
        f.app.open_dialog(DialogId::Sort, Json::object());
        f.frames(4);
        std::optional<toolkit::WidgetPlace> box;
        for (const toolkit::WidgetPlace& w : f.context.widgets().this_frame())
            if (w.name == "combo:sortBy0") box = w;
        ASSERT_TRUE(box);
        const std::string caption(tr("Sort by", language.index()));
        toolkit::GlyphIndex glyphs;
        bool found = false;
        for (const toolkit::DrawnText& t :
             toolkit::drawn_texts(*f.last_draw, *ImGui::GetIO().Fonts, glyphs)) {
            if (t.text != caption) continue;
            found = true;
            // Measures the caption in the font and size it was drawn with. FLT_MAX and 0 switch
            // off the width limit and the wrapping, so the result is the full width on one line.
            const float right =
                t.x + t.font->CalcTextSizeA(t.size, FLT_MAX, 0.0f, caption.c_str()).x;
            EXPECT_LE(right, box->x) << caption;
        }
        // Without this check a caption that was never drawn would pass, as the loop would have
        // compared nothing.
        EXPECT_TRUE(found) << "no caption " << caption << " drawn";
        // The closed dialog gets a frame of its own, so the next language starts from a screen
        // without it.
        f.app.dialog.reset();
        f.frame();
    }
}

// Over a list with a long header, a level's row keeps every control inside
// the dialog in every language, its column box wide enough for the
// header's first words: the dialog is as wide as the translated texts
// after the box need.
TEST_F(DataDialogs, SortLevelRowFitsTheDialogInEveryLanguage) {
    f.run("cell.set", Json{{"cell", "A1"}, {"input", "Quantity ordered each month"}});
    f.run("cell.set", Json{{"cell", "A2"}, {"input", "3"}});
    f.select("A2");
    for (const ui::Language language : ui::Language::ALL) {
        SCOPED_TRACE(language.code());
        f.app.ui_state.language = language.index();
        f.app.open_dialog(DialogId::Sort, Json::object());
        f.frames(4);
        std::map<std::string, toolkit::WidgetPlace> at;
        for (const toolkit::WidgetPlace& w : f.context.widgets().this_frame()) at[w.name] = w;
        // The names are asserted before use because indexing the map with a missing one would
        // insert an empty place, and the comparisons below would then run on zeros.
        for (const char* name : {"dialog", "combo:sortBy0", "combo:sortOn0", "option:order0=desc",
                                 "button:removeLevel0"})
            ASSERT_TRUE(at.contains(name)) << name;
        const toolkit::WidgetPlace& dialog = at["dialog"];
        const toolkit::WidgetPlace& remove = at["button:removeLevel0"];
        const toolkit::WidgetPlace& desc = at["option:order0=desc"];
        EXPECT_LE(remove.x + remove.width, dialog.x + dialog.width) << "the × is pushed out";
        // The remove button may begin where the descending option ends but not before, so the two
        // cannot overlap even when the row fits the dialog.
        EXPECT_GE(remove.x, desc.x + desc.width);
        EXPECT_GE(at["combo:sortBy0"].width, 120);
        f.app.dialog.reset();
        f.frame();
    }
}

TEST(SortLevels, AddLevelTakesTheFirstUnusedColumn) {
    const std::vector<SortColumnChoice> four{
        {"A", "A: Name", "A: Name"}, {"B", "B: City", "B: City"}, {"C", "C", "C"}, {"D", "D", "D"}};
    const std::vector<SortColumnChoice> one{{"C", "C", "C"}};
    const auto on = [](std::initializer_list<const char*> columns) {
        std::vector<SortLevel> levels;
        for (const char* column : columns) levels.push_back(SortLevel{.column = column});
        return levels;
    };
    struct Case {
        // The columns are a view and not a copy, so the lists `four` and `one` have to outlive the
        // cases.
        std::vector<SortLevel> levels;
        std::span<const SortColumnChoice> columns;
        // With A and B taken the answer is C. When all four are taken it is the last, D, and a
        // lone column C is given again although used. With no columns to choose from, the answer
        // is "B".
        const char* want;
    } cases[]{{on({"A", "B"}), four, "C"},
              {on({"A", "B", "C", "D"}), four, "D"},
              {on({"C"}), one, "C"},
              {on({}), {}, "B"},
              {on({}), four, "A"}};
    for (const Case& c : cases)
        EXPECT_EQ(next_sort_column(c.levels, c.columns), c.want) << c.levels.size();
}

TEST_F(DataDialogs, SortSendsItsLevelsAndScansTheRegionOnce) {
    // The sales run against the order of the names, so a sort by column B cannot be mistaken for
    // one by column A.
    const char* rows[][2]{{"Name", "Sales"}, {"b", "1"}, {"a", "2"}, {"c", "3"}};
    // The address is made from the indexes: r = 1 and c = 1 give "B2", which receives "1".
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 2; ++c)
            f.run("cell.set", Json{{"cell", std::string(1, char('A' + c)) + std::to_string(r + 1)},
                                   {"input", rows[r][c]}});
    f.select("B2");
    f.app.open_dialog(DialogId::Sort, {});
    ASSERT_TRUE(f.app.dialog);
    EXPECT_EQ((*f.app.dialog->values)["levels"],
              Json::array({{{"column", "B"}, {"order", "asc"}}}));
    // The count is taken after opening and before any frame. Thirty frames may add one scan
    // between them, so the region has to be remembered from frame to frame.
    const std::uint64_t scans = sort_region_scans();
    f.frames(30);
    EXPECT_EQ(sort_region_scans(), scans + 1);
    const auto& choices = sort_column_choices(*f.app.engine, *f.app.dialog);
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[0].label, "A: Name");
    // The column is given in lower case, as an agent might send it, and must still sort by B.
    f.app.dialog->set_field("levels", Json::array({{{"column", "b"}, {"order", "desc"}}}));
    enter();
    EXPECT_FALSE(f.app.dialog);
    // Sales of 3, 2, 1 from the top put the names in the order c, a, b under the header, so A2
    // holds c and A4 holds b.
    EXPECT_EQ(f.value("A2"), "c");
    EXPECT_EQ(f.value("A4"), "b");
}

TEST_F(DataDialogs, ALevelRowWritesItsDefaultsAndUpperCase) {
    f.app.open_dialog(DialogId::Sort, {});
    (*f.app.dialog->values)["levels"] =
        Json::array({Json::object(), {{"column", "c"}, {"order", "DESC"}}});
    f.frames(2);
    // An empty level is filled in as column A, by values, ascending. In the second, "c" becomes
    // "C", but "DESC" in capitals is not taken as descending and ends as "asc".
    EXPECT_EQ(f.app.dialog->shown_values()["levels"],
              Json::array({{{"column", "A"}, {"by", "values"}, {"order", "asc"}},
                           {{"column", "C"}, {"by", "values"}, {"order", "asc"}}}));
}

TEST_F(DataDialogs, SortValuesShowAsSetUntilAFrameAndKeepWhatTheRowsDoNotEdit) {
    std::vector<Json> sent;
    f.app.dispatch_observer = [&](const std::string&, const Json& params) {
        sent.push_back(params);
    };
    f.select("C3");
    f.app.open_dialog(DialogId::Sort, {});
    f.frames(2);
    // One level carries a key the rows have no control for, and the other is no object at all.
    const Json levels = Json::array({{{"column", "b"}, {"customList", {"x", "y"}}}, "junk"});
    f.app.dialog->set_field("levels", levels);
    EXPECT_EQ(f.app.dialog->shown_values()["levels"], levels);
    f.frames(1);
    // Drawing gives "junk" the default row, A ascending, and keeps customList on the first level
    // beside the defaults added to it.
    const Json drawn = Json::array(
        {{{"column", "B"}, {"by", "values"}, {"order", "asc"}, {"customList", {"x", "y"}}},
         {{"column", "A"}, {"by", "values"}, {"order", "asc"}}});
    EXPECT_EQ(f.app.dialog->shown_values()["levels"], drawn);
    // The header set alone leaves the levels as the rows hold them.
    f.app.dialog->set_field("header", false);
    f.frames(1);
    EXPECT_EQ(f.app.dialog->shown_values()["header"], false);
    EXPECT_EQ(f.app.dialog->shown_values()["levels"], drawn);
    // The order picked by the pointer, then OK.
    const std::optional<ImVec2> desc = f.widget_centre("option:order0=desc");
    // The optional is asserted before it is read, since an option that was not drawn has no place
    // to click.
    ASSERT_TRUE(desc);
    f.click(*desc);
    enter();
    EXPECT_FALSE(f.app.dialog);
    Json keys = drawn;
    keys[0]["order"] = "desc";
    // The observer has been listening since before the dialog opened, so a single entry shows that
    // drawing, setting fields and clicking sent nothing and OK sent one command.
    ASSERT_EQ(sent.size(), 1u);
    // The levels go out under "keys", with customList still in the first and the clicked order in
    // place of "asc".
    EXPECT_EQ(sent[0], (Json{{"header", false}, {"keys", keys}}));
}

}  // namespace
}  // namespace calvix::ui::dialogs
