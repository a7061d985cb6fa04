// ui/dialogs/tests/names_dialogs_test.cpp — the Name Manager's list asked
// once per workbook change, the value column's cut, Insert Function's
// search with Spanish names and what OK types, Paste Name's keys, and Pick
// From List's values.
#include "ui/dialogs/names/names_dialogs.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <optional>

#include "engine/command_kit/flat_reply.h"
#include "ui/app/tests/app_fixture.h"
#include "ui/dialogs/open.h"
#include "ui/formula_text/function_help.h"
#include "ui/i18n/language.h"
#include "ui/toolkit/atlas_font.h"
#include "ui/toolkit/drawn_texts.h"
#include "ui/toolkit/tests/drawn_font.h"

namespace calvix::ui::dialogs {
namespace {

using test::key;

// GoogleTest builds a new fixture for each test, so defined names, the language and open dialogs
// do not pass from one test to the next.
struct NamesDialogs : ::testing::Test {
    test::AppFixture f;
    NamesDialogs() { install_dialogs(f.app); }
    // Enter goes in as a frame of its own and settle() follows, so callers look at the dialog or
    // the cell edit only after the key has been handled.
    void enter() {
        f.frame(key(toolkit::Key::Enter));
        f.settle();
    }
    std::size_t journal_count(const std::string& id) {
        std::size_t n = 0;
        for (const auto& entry : f.app.engine->journal.entries) n += entry.id == id;
        return n;
    }
};

TEST_F(NamesDialogs, NameManagerAsksForTheNamesOncePerChange) {
    f.run("formulas.defineName", Json{{"name", "Rate"}, {"refersTo", "=0.05"}});
    f.app.open_dialog(DialogId::NameManager, {});
    ASSERT_TRUE(f.app.dialog);
    // Taken before the first frames are drawn, so the comparison below covers the list's own query
    // as well as the idle frames: listing names must leave no journal entry.
    const std::size_t journal = f.app.engine->journal.entries.size();
    f.frames(2);
    // The counter is compared with this baseline and not with a fixed number. Thirty further
    // frames without a change must add nothing to it.
    const std::uint64_t asked = name_manager_queries();
    f.frames(30);
    EXPECT_EQ(name_manager_queries(), asked);
    EXPECT_EQ(f.app.engine->journal.entries.size(), journal);
    const engine::ValueRecords& names = name_manager_names(*f.app.engine, *f.app.dialog);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names.field(0, "name").as_text(), "Rate");
    EXPECT_EQ(names.field(0, "value").as_number(), 0.05);
    f.run("formulas.defineName", Json{{"name", "Tax"}, {"refersTo", "=0.2"}});
    f.frames(2);
    // Two frames were drawn after the second name was defined, yet the count rises by one: the
    // first of them to need the list asks, the other reuses the answer.
    EXPECT_EQ(name_manager_queries(), asked + 1);
    EXPECT_EQ(name_manager_names(*f.app.engine, *f.app.dialog).size(), 2u);
}

TEST_F(NamesDialogs, DefineNameOpenedFromTheManagerBringsItBack) {
    f.run("formulas.defineName", Json{{"name", "Rate"}, {"refersTo", "=0.05"}});
    f.app.open_dialog(DialogId::NameManager, {});
    f.frames(3);
    // ImGui takes a window's identity from the part after "###", so the lookup works whatever
    // title the dialog shows.
    ImGuiWindow* w = ImGui::FindWindowByName("###dialog");
    ASSERT_TRUE(w);
    // "New…" is the first widget under the title bar.
    const float x = w->Pos.x + ImGui::GetStyle().WindowPadding.x + 12;
    // Window position, title bar and padding give the corner of the content area; the extra 12 and
    // 6 pixels move the point inside the button. A widget placed above it, or a different first
    // widget, would make this click miss.
    const float y = w->Pos.y + w->TitleBarHeight() + ImGui::GetStyle().WindowPadding.y + 6;
    // The move comes first so that the press and the release both happen over the button.
    f.frame({toolkit::PointerMoved{x, y},
             toolkit::PointerButtonEvent{x, y, toolkit::PointerButton::Primary, true, {}},
             toolkit::PointerButtonEvent{x, y, toolkit::PointerButton::Primary, false, {}}});
    f.settle();
    ASSERT_TRUE(f.app.dialog);
    ASSERT_EQ(f.app.dialog->name, "defineName");
    // The fields are written straight into the dialog record, as typing would leave them, and one
    // frame is drawn before Enter confirms.
    f.app.dialog->set_field("name", "Tax");
    f.app.dialog->set_field("refersTo", "=0.2");
    f.frames(1);
    enter();
    ASSERT_TRUE(f.app.dialog);
    // Confirming returns to the manager instead of leaving no dialog open, and the list there
    // already holds both Rate and Tax.
    EXPECT_EQ(f.app.dialog->name, "nameManager");
    f.frames(1);
    EXPECT_EQ(name_manager_names(*f.app.engine, *f.app.dialog).size(), 2u);
    // Escape in the manager ends the chain; it does not bring Define Name back.
    f.frame(key(toolkit::Key::Escape));
    EXPECT_FALSE(f.app.dialog);
}

// A name's value reads as its compact JSON text: numbers as digits, texts
// quoted with JSON escapes, arrays and error objects in JSON notation;
// thirty characters at most, never cut inside one.
TEST(NameValues, ShownAsCompactJsonCutAtThirtyCharacters) {
    // The limit counts characters, not bytes: the opening quote and 29 accented letters make 30
    // characters but 59 bytes in UTF-8. The closing quote falls beyond the cut and is not added
    // back.
    std::string accents, want = "\"";
    for (int i = 0; i < 40; ++i) accents += "é";
    for (int i = 0; i < 29; ++i) want += "é";
    // Whole floating numbers lose their fraction, alone (42.0 gives 42) and inside arrays (1.0
    // gives 1). A null by itself shows as nothing but stays "null" within an array. In the long
    // array the brackets and 1 to 9 with commas take 20 characters, "10,11,12," brings it to 29,
    // and the thirtieth is the first digit of 13.
    const struct {
        Json value;
        std::string shown;
    } cases[]{
        {Json("abc"), "\"abc\""},
        {Json(42), "42"},
        {Json(42.0), "42"},
        {Json(-3.0), "-3"},
        {Json(0.5), "0.5"},
        {Json(1e300), "1e+300"},
        {Json(true), "true"},
        {Json(nullptr), ""},
        {Json{{"error", "#NAME?"}}, R"({"error":"#NAME?"})"},
        {Json::parse(R"([["pear pie"]])"), R"([["pear pie"]])"},
        {Json::parse(R"([[1.0,2.0],[3,4]])"), "[[1,2],[3,4]]"},
        {Json::parse(R"([["say \"hi\"\n"]])"), R"([["say \"hi\"\n"]])"},
        {Json::parse(R"([[1,{"error":"#N/A"},null]])"), R"([[1,{"error":"#N/A"},null]])"},
        {Json(std::string(40, 'x')), "\"" + std::string(29, 'x')},
        {Json(accents), want},
        {Json::parse("[[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16]]"),
         "[[1,2,3,4,5,6,7,8,9,10,11,12,1"},
    };
    for (const auto& c : cases) EXPECT_EQ(name_value_text(c.value), c.shown) << c.value.dump();
}

// The empty list's line is drawn in the italic face (or slanted where
// there is none), not in the interface's upright face; the headings in the
// bold one.
TEST_F(NamesDialogs, NoNamesDefinedIsDrawnInItalics) {
    f.app.open_dialog(DialogId::NameManager, {});
    f.frames(3);
    ASSERT_TRUE(f.last_draw);
    toolkit::GlyphIndex glyphs;
    const ImFont* italic = toolkit::atlas_font("cell-italic");
    const ImFont* upright = toolkit::atlas_font("ui");
    // Were both names to resolve to one face, the font comparison below could not tell italic from
    // upright, so the test stops here.
    ASSERT_NE(italic, upright) << "the machine has no italic face for this test";
    std::optional<toolkit::DrawnText> hint;
    for (const toolkit::DrawnText& t :
         toolkit::drawn_texts(*f.last_draw, *ImGui::GetIO().Fonts, glyphs))
        if (t.text == "No names defined") hint = t;
    ASSERT_TRUE(hint) << "no line \"No names defined\" drawn";
    EXPECT_EQ(hint->font, italic);
    // The headings are upright and strong.
    for (const char* heading : {"Name", "Value", "Refers To", "Scope"})
        EXPECT_EQ(toolkit::test::drawn_font(f.last_draw, heading), toolkit::atlas_font("ui-bold"))
            << heading;
}

TEST(InsertFunctionSearch, NamesAndDescriptionsInAnyCase) {
    const auto& list = function_help_list();
    const std::uint8_t en = kEnglish;
    // An empty search matches the whole list, but at most 300 rows come back.
    const std::vector<std::size_t> all = function_matches("", false, en);
    EXPECT_EQ(all.size(), std::min<std::size_t>(300, list.size()));
    // Results are indexes into function_help_list(), not names. The search text is in capitals
    // while the check uses "look", so a hit may differ from it in case.
    for (const std::size_t i : function_matches("LOOK", false, en)) {
        const std::string name = list[i]["name"];
        const std::string description = list[i].value("description", "");
        // The space keeps the end of a name and the start of its description from forming a match
        // together.
        std::string both = name + " " + description;
        // The cast to unsigned char matters for bytes above 127, since tolower is undefined for
        // negative values other than EOF.
        for (char& c : both) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_NE(both.find("look"), std::string::npos) << name;
    }
    const std::uint8_t es = static_cast<std::uint8_t>(Language::Spanish);
    bool suma = false;
    // The Spanish word finds the entry, whose "name" in the list is still the English "SUM".
    for (const std::size_t i : function_matches("suma", true, es)) suma |= list[i]["name"] == "SUM";
    EXPECT_TRUE(suma);
    EXPECT_EQ(function_category_label("DateTime"), "Date & Time");
    EXPECT_EQ(function_category_label("Text"), "Text");
}

TEST_F(NamesDialogs, InsertFunctionStartsTheFormulaInSpanishUnlessANameTakesIt) {
    f.app.ui_state.language = static_cast<std::uint8_t>(Language::Spanish);
    struct Case {
        bool name_suma;
        // The order of the cases matters: both run in one workbook, and the name SUMA defined for
        // the second stays defined. With that name taken, OK falls back to the English "=SUM(".
        const char* want;
    } cases[]{{false, "=SUMA("}, {true, "=SUM("}};
    for (const Case& c : cases) {
        if (c.name_suma) f.run("formulas.defineName", Json{{"name", "SUMA"}, {"refersTo", "=1"}});
        f.app.open_dialog(DialogId::InsertFunction, {});
        f.app.dialog->search = "suma";
        f.frames(2);
        const auto rows = function_matches("suma", true, f.app.ui_state.language);
        const auto& list = function_help_list();
        // The selection is a position among the filtered rows, not in the full list, so the same
        // search is repeated here to find where SUM stands.
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (list[rows[i]]["name"] == "SUM") f.app.dialog->selected = i;
        enter();
        EXPECT_FALSE(f.app.dialog);
        ASSERT_TRUE(f.app.cell_edit);
        EXPECT_EQ(f.app.cell_edit->text, c.want);
        // Ends the edit that OK started, so the next case opens its dialog with no cell edit in
        // progress.
        f.app.cancel_cell_edit();
    }
}

TEST_F(NamesDialogs, PasteNameFollowsTheArrowsAndPastesTheChosenName) {
    for (const char* n : {"Alpha", "Beta", "Gamma"})
        f.run("formulas.defineName", Json{{"name", n}, {"refersTo", "=1"}});
    f.app.open_dialog(DialogId::PasteName, {});
    ASSERT_TRUE(f.app.dialog);
    EXPECT_EQ(f.app.dialog->payload, Json::array({"Alpha", "Beta", "Gamma"}));
    // Four presses are one more than there are names, so the selection must stop at the last. If
    // it wrapped, starting on Alpha would end on Beta and starting with none chosen would end on
    // Alpha.
    for (int i = 0; i < 4; ++i) {
        f.frame(key(toolkit::Key::ArrowDown));
        f.settle();
    }
    EXPECT_EQ(f.app.dialog->shown_values()["name"], "Gamma");
    f.frame(key(toolkit::Key::ArrowUp));
    f.settle();
    EXPECT_EQ(f.app.dialog->shown_values()["name"], "Beta");
    // Here the value changes without a key press; the next frame moves the highlighted row to
    // match it.
    f.app.dialog->set_field("name", "Alpha");
    f.frames(1);
    EXPECT_EQ(f.app.dialog->selected, 0u);
}

TEST_F(NamesDialogs, PickListValuesAboveTheActiveCell) {
    // B2 is left empty on purpose: it separates "x" in B1 from the block B3:B6.
    for (const auto& [cell, input] :
         {std::pair{"B1", "x"}, std::pair{"B3", "3"}, std::pair{"B4", "1"}, std::pair{"B5", "3"},
          std::pair{"B6", "b"}})
        f.run("cell.set", Json{{"cell", cell}, {"input", input}});
    struct Case {
        // From B7 the block above is 3, 1, 3, b, which comes back sorted with the second 3
        // dropped. B1 has nothing above it and B3 has an empty cell directly above, so both give
        // an empty list.
        const char* cell;
        std::vector<std::string> want;
    } cases[]{{"B7", {"1", "3", "b"}}, {"B1", {}}, {"B3", {}}};
    for (const Case& c : cases) {
        // The values depend on the active cell, which pick_list_values reads from the document, so
        // the selection has to be made first.
        f.select(c.cell);
        auto values = pick_list_values(**f.app.engine->active_document());
        ASSERT_TRUE(values);
        EXPECT_EQ(*values, c.want) << c.cell;
    }
    // A cell holding only a style ends the block like an empty one.
    f.run("cell.set", Json{{"cell", "D1"}, {"input", "top"}});
    f.run("cell.set", Json{{"cell", "D3"}, {"input", "low"}});
    // Bold gives D2 a style but no content. Reading up from D4 takes "low" from D3 and stops at
    // D2, so "top" in D1 is not offered.
    f.select("D2");
    f.run("home.bold");
    f.select("D4");
    EXPECT_EQ(*pick_list_values(**f.app.engine->active_document()),
              std::vector<std::string>{"low"});
    // Spilled values count as entries too.
    f.run("cell.set", Json{{"cell", "F1"}, {"input", "=SEQUENCE(3)"}});
    // Only F1 has an input; F2 and F3 get 2 and 3 from its spill.
    f.select("F4");
    EXPECT_EQ(*pick_list_values(**f.app.engine->active_document()),
              (std::vector<std::string>{"1", "2", "3"}));
}

}  // namespace
}  // namespace calvix::ui::dialogs
