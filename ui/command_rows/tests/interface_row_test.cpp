// The check of an interface table: each fault a row or a use can carry,
// shown on a small table, and the program's own table.
#include "ui/command_rows/interface_row.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/command_families/command_ids.h"
#include "ui/command_rows/interface_rows.h"

namespace calvix::ui {
namespace {

using toolkit::Key;

// The commands of the small tables.
bool known(std::string_view id) {
    // Stands in for the command registry, handed to the check as a predicate. Command rows need an
    // id listed here, so "home.bolder" is refused, while Later and Control rows need one that is
    // not, so "review.translate" passes and "file.save" as a Control is refused.
    return id == "home.bold" || id == "home.italic" || id == "file.save";
}

// Without a second argument the chord is for the key without Shift. No and Yes can share a key,
// but Any overlaps both, which is what the shadowing cases rest on. The table is fixed to KeyMap,
// so the case about the other table spells out its KeyChord.
constexpr KeyChord ctrl(Key key, ChordShift shift = ChordShift::No) {
    return KeyChord{key, ChordMods::Ctrl, shift, ChordTable::KeyMap, {}};
}

// The params do not make a keytip distinct: "H1" plain and "H1" with {"on":true} still count as a
// repeat, even inside one row.
constexpr RowKeytip tip(std::string_view keys, std::string_view params = {}) {
    return RowKeytip{keys, params, false};
}

// Runs each small table through the check and compares the whole error text, so a change of
// wording there has to be made here as well. Rows are counted from 1 in the messages, and a clash
// between two rows is reported on the later one.
TEST(InterfaceRowCheck, RefusesEachFaultNamingIt) {
    struct Case {
        const char* name;
        std::vector<InterfaceRow> rows;
        // A use's third member, when true, has its name looked up among the dialogs; left out, the
        // name must be the id of a row. The "formatCell" and "home.eraseBorder" cases show the two
        // different errors.
        std::vector<RowUse> uses;
        std::string error;  // empty: the table passes
    };
    // A ribbon place is the tab and the order together, the group not counting: "font" 1 and
    // "style" 1 on "Home" collide, while "font" 1 on "Home" and "font" 1 on "Data" do not. A
    // button of kind Icon must also carry a width (24 in the passing case), which Small, Large and
    // Toggle buttons go without.
    const Case cases[] = {
        {"sound",
         {{.id = "home.bold"}, {.id = "home.italic"}},
         {{"keytip \"H1\"", "home.bold"}},
         ""},
        {"empty id", {{.id = "home.bold"}, {.id = ""}}, {}, "interface row 2 has no id"},
        {"repeated id",
         {{.id = "home.bold"}, {.id = "home.bold"}},
         {},
         "interface row 2 repeats the id \"home.bold\""},
        {"unknown command",
         {{.id = "home.bolder"}},
         {},
         "interface row 1: \"home.bolder\" is no command"},
        {"later id that is a command now",
         {{.id = "home.bold", .kind = RowKind::Later}},
         {},
         "interface row 1: \"home.bold\" is a command now, not a later version's id"},
        {"control id that is a command",
         {{.id = "file.save", .kind = RowKind::Control}},
         {},
         "interface row 1: \"file.save\" is a command now, not a ribbon control's id"},
        {"later id that is none", {{.id = "review.translate", .kind = RowKind::Later}}, {}, ""},
        {"shadowed chord",
         {{.id = "home.bold", .chords = {ctrl(Key::B, ChordShift::Any)}},
          {.id = "home.italic", .chords = {ctrl(Key::B, ChordShift::Yes)}}},
         {},
         "interface row 2: a key of \"home.italic\" is already \"home.bold\"'s"},
        {"one row's own chords",
         {{.id = "home.bold", .chords = {ctrl(Key::B), ctrl(Key::B, ChordShift::Yes)}}},
         {},
         ""},
        {"one row shadowing itself",
         {{.id = "home.bold", .chords = {ctrl(Key::B), ctrl(Key::B, ChordShift::Any)}}},
         {},
         "interface row 1: a key of \"home.bold\" is already \"home.bold\"'s"},
        {"same key in the other table",
         {{.id = "home.bold", .chords = {ctrl(Key::B)}},
          {.id = "home.italic",
           .chords = {KeyChord{
               Key::B, ChordMods::Ctrl, ChordShift::No, ChordTable::CtrlKeys, {}}}}},
         {},
         ""},
        {"dialog the catalogue has",
         {{.id = "home.bold", .dialog = {DialogId::FormatCells, "", {}}}},
         {{"keytip \"HFM\"", "formatCells", true}},
         ""},
        {"dialog the catalogue lacks",
         {{.id = "home.bold", .dialog = {DialogId::Zoom, "", {}}}},
         {},
         "interface row 1: \"home.bold\" opens \"zoom\", which is no dialog"},
        {"ribbon buttons in their places",
         {{.id = "home.bold",
           .place = {"Home", "font", 1, RibbonButton::Small, Icon::Bold, "", "Bold"}},
          {.id = "home.italic",
           .place = {"Home", "font", 2, RibbonButton::Small, Icon::Italic, "", "Italic"}},
          {.id = "file.save",
           .place = {"Data", "font", 1, RibbonButton::Large, Icon::Underline, "Save", "Save",
                     DialogId::Sort}}},
         {},
         ""},
        {"ribbon button without a tooltip",
         {{.id = "home.bold",
           .place = {"Home", "font", 1, RibbonButton::Small, Icon::Bold, "Bold", ""}}},
         {},
         "interface row 1: \"home.bold\"'s button on \"Home\" lacks its group, kind or tooltip"},
        {"ribbon button without a kind",
         {{.id = "home.bold",
           .place = {"Home", "font", 1, RibbonButton::None, Icon::Bold, "", "Bold"}}},
         {},
         "interface row 1: \"home.bold\"'s button on \"Home\" lacks its group, kind or tooltip"},
        {"ribbon button at another's place",
         {{.id = "home.bold",
           .place = {"Home", "font", 1, RibbonButton::Small, Icon::Bold, "", "Bold"}},
          {.id = "home.italic",
           .place = {"Home", "style", 1, RibbonButton::Small, Icon::Italic, "", "Italic"}}},
         {},
         "interface row 2: \"home.italic\"'s button on \"Home\" is at the place of "
         "\"home.bold\"'s"},
        {"ribbon button opening a dialog the catalogue lacks",
         {{.id = "home.bold",
           .place = {"Home", "font", 1, RibbonButton::Large, Icon::Bold, "Bold", "Bold",
                     DialogId::Solver}}},
         {},
         "interface row 1: \"home.bold\"'s button opens \"solver\", which is no dialog"},
        {"icon buttons with their widths",
         {{.id = "home.bold",
           .place =
               {"Home", "font", 1, RibbonButton::Icon, Icon::Bold, "", "Bold", {}, true, {}, 24}},
          {.id = "home.italic",
           .place = {"Home", "font", 2, RibbonButton::Toggle, Icon::Italic, "", "Italic"}}},
         {},
         ""},
        {"icon button without a width",
         {{.id = "home.bold",
           .place = {"Home", "font", 1, RibbonButton::Icon, Icon::Bold, "", "Bold"}}},
         {},
         "interface row 1: \"home.bold\"'s icon button on \"Home\" has no width"},
        {"keytips of their own rows",
         {{.id = "home.bold", .keytips = {tip("H1"), tip("HB1", "{\"on\":true}")}},
          {.id = "home.italic", .keytips = {tip("H2")}}},
         {},
         ""},
        {"keytip another row holds",
         {{.id = "home.bold", .keytips = {tip("H1")}},
          {.id = "home.italic", .keytips = {tip("H1")}}},
         {},
         "interface row 2: the keytip \"H1\" of \"home.italic\" is already \"home.bold\"'s"},
        {"keytip a row repeats",
         {{.id = "home.bold", .keytips = {tip("H1"), tip("H1", "{\"on\":true}")}}},
         {},
         "interface row 1: the keytip \"H1\" of \"home.bold\" is already \"home.bold\"'s"},
        {"dialog use the catalogue lacks",
         {{.id = "home.bold"}},
         {{"keytip \"HFM\"", "formatCell", true}},
         "keytip \"HFM\" opens \"formatCell\", which is no dialog"},
        {"dangling use",
         {{.id = "home.bold"}},
         {{"keytip \"H1\"", "home.bold"}, {"keytip \"HBE\"", "home.eraseBorder"}},
         "keytip \"HBE\" names \"home.eraseBorder\", which no interface row has"},
    };
    for (const Case& c : cases) {
        // The whole dialog catalogue for these cases: FormatCells and Sort resolve, while Zoom and
        // Solver are refused because "zoom" and "solver" are missing here. Adding either name
        // would break the case that expects its refusal.
        constexpr std::string_view kDialogs[] = {"formatCells", "sort"};
        const auto checked = check_interface_rows(c.rows, known, kDialogs, c.uses);
        // The streamed message is evaluated only when the expectation fails, so error() is read
        // only if there is one. In the other branch an accepted table becomes an empty string,
        // which cannot equal the expected error and so fails the case.
        if (c.error.empty())
            EXPECT_TRUE(checked.has_value()) << c.name << ": " << checked.error();
        else
            EXPECT_EQ(checked.has_value() ? std::string() : checked.error(), c.error) << c.name;
    }
}

TEST(InterfaceRows, LookupsFindEachRowAndEachChord) {
    for (const InterfaceRow& row : interface_rows()) {
        // Compares addresses, not contents: the lookup has to return the element of the table
        // itself, and a second row with the same id would fail here for one of the two.
        EXPECT_EQ(find_interface_row(row.id), &row) << row.id;
        for (const KeyChord& chord : row.chords) {
            // A row's chord list can hold unused slots, which no key press should be looked up
            // for.
            if (!chord.used()) continue;
            // Only a Yes chord is pressed with Shift; No and Any chords are both looked up without
            // it.
            const bool shift = chord.shift == ChordShift::Yes;
            const ChordHit hit = find_chord(chord.table, chord.key, chord.mods, shift);
            EXPECT_EQ(hit.row, &row) << row.id;
            // A row may have several chords, so the right row is not enough: the hit must also
            // point at the very chord that was pressed.
            EXPECT_EQ(hit.chord, &chord) << row.id;
        }
    }
    EXPECT_EQ(find_interface_row("home.noSuchThing"), nullptr);
    EXPECT_EQ(find_interface_row(""), nullptr);
}

// The shortcuts the tooltips name, by command; no other row names one.
TEST(InterfaceRows, TheTooltipShortcutsAreTheseCommandsKeys) {
    namespace ids = engine::command_ids;
    // Read in both directions below: each command listed must answer with its keys, and each row
    // with a shortcut must be listed. Giving a row a new shortcut therefore means adding it here.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {ids::kFileSave, "Ctrl+S"},
        {ids::kEditUndo, "Ctrl+Z"},
        {ids::kEditRedo, "Ctrl+Y"},
        {ids::kEditPaste, "Ctrl+V"},
        {ids::kEditCut, "Ctrl+X"},
        {ids::kEditCopy, "Ctrl+C"},
        {ids::kHomeBold, "Ctrl+B"},
        {ids::kHomeItalic, "Ctrl+I"},
        {ids::kHomeUnderline, "Ctrl+U"},
        {ids::kFormulasAutoSum, "Alt+="},
        {ids::kInsertTable, "Ctrl+T"},
        {ids::kInsertLink, "Ctrl+K"},
        {ids::kDataFilter, "Ctrl+Shift+L"},
        {ids::kEditFlashFill, "Ctrl+E"},
        {ids::kFormulasShowFormulas, "Ctrl+`"},
    };
    for (const auto& [id, keys] : cases) EXPECT_EQ(command_shortcut(id), keys) << id;
    // The reverse direction, which the loop above cannot cover: a row whose shortcut is missing
    // from the list fails and is named with its keys.
    for (const InterfaceRow& row : interface_rows())
        if (!row.shortcut.empty())
            EXPECT_TRUE(
                std::ranges::any_of(cases, [&](const auto& c) { return c.first == row.id; }))
                << row.id << " names " << row.shortcut;
    // A command without a shortcut and an id that does not exist give the same empty text, so a
    // caller cannot tell them apart by the result.
    EXPECT_EQ(command_shortcut(ids::kEditPasteSpecial), "");
    EXPECT_EQ(command_shortcut("home.noSuchThing"), "");
}

TEST(InterfaceRows, RibbonPlacesComeByTabInTheirOrder) {
    // Counted from the table itself, independently of the tab lookup, to be compared with what the
    // lookups return in total.
    std::size_t placed = 0;
    for (const InterfaceRow& row : interface_rows())
        if (!row.place.tab.empty()) ++placed;
    std::size_t listed = 0;
    // The names must match the rows' tab text exactly. A new tab has to be added here, or its rows
    // are counted as placed but never listed.
    for (const std::string_view tab :
         {"Home", "Insert", "Draw", "Page Layout", "Formulas", "Data", "Review", "View", "Automate",
          "Table Design", "Chart Design"}) {
        const auto rows = ribbon_place_rows(tab);
        listed += rows.size();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i]->place.tab, tab) << rows[i]->id;
            // Strictly rising, so two buttons with the same order fail too; gaps are fine, as in
            // 1, 2, 5. The first row has no predecessor to compare with.
            if (i > 0) EXPECT_LT(rows[i - 1]->place.order, rows[i]->place.order) << rows[i]->id;
        }
    }
    // Since each listed row was checked to be on its own tab and rising orders rule out listing
    // one twice, equal totals mean that no placed row was left out.
    EXPECT_EQ(listed, placed) << "a row is placed on a tab this test does not list";
    EXPECT_TRUE(ribbon_place_rows("No Such Tab").empty());
}

}  // namespace
}  // namespace calvix::ui
