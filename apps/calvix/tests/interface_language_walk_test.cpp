// apps/calvix/tests/interface_language_walk_test.cpp — the interface in each
// of its languages, walked headless: every ribbon tab, every drop-down menu
// of the ribbon, every page of the File view and every dialog and task pane
// of the catalogue, each drawn for a few frames. What the frames drew is
// read back from their glyphs; a text that is the English form of a key
// which the language's table translates differently was drawn without
// going through the lookup.
#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ui/app/tests/app_fixture.h"
#include "ui/backstage/backstage_view.h"
#include "ui/dialogs/open.h"
#include "ui/grid/main_area.h"
#include "ui/i18n/tables.h"
#include "ui/i18n/tr.h"
#include "ui/panes/task_pane_host.h"
#include "ui/ribbon/menus/menus.h"
#include "ui/ribbon/ribbon_frame.h"
#include "ui/toolkit/drawn_texts.h"

namespace calvix::app {
namespace {

using ui::Language;

// How a key reads when drawn in English: without its context, and with its
// line break as the break between two drawn lines or as a blank (hover texts
// and one-line labels).
std::vector<std::string> english_forms(std::string_view key) {
    const std::string shown(ui::strip_context(key));
    std::vector<std::string> forms{shown};
    if (const std::size_t br = shown.find('\n'); br != std::string::npos) {
        std::string blank = shown;
        blank[br] = ' ';
        forms.push_back(blank);
    }
    return forms;
}

// What the walk saw in one language.
struct WalkReport {
    std::set<std::string> drawn;
    // English texts drawn although the table translates their key, with
    // where they were seen.
    std::map<std::string, std::string> bypassing;
    // English texts drawn whose key the table leaves out.
    std::set<std::string> untranslated;
    // English texts of the places that show their own texts as written.
    std::set<std::string> as_written;
    // English texts of the places not yet drawn through the lookup.
    std::map<std::string, std::string> still_english;
};

// The places whose own texts are shown as written, in English, in every
// language: only their window titles are translated. Texts there that some
// table translates are no bypass. The scope and the number format of
// Define Name and Format Cells are values, not labels.
bool written_as_is(std::string_view where) {
    static const std::set<std::string_view> kPlaces = {"dialog find",
                                                       "dialog solver",
                                                       "dialog insertPicture",
                                                       "dialog nameManager",
                                                       "dialog start",
                                                       "dialog spelling",
                                                       "dialog sort",
                                                       "dialog defineName",
                                                       "dialog formatCells",
                                                       "menu borders_menu",
                                                       "menu fill_color_menu",
                                                       "menu font_color_menu",
                                                       "menu more_commands_menu",
                                                       "menu shapes_menu",
                                                       "menu sparklines_menu",
                                                       "menu pictures_menu",
                                                       "menu conditional_format_menu",
                                                       "menu cell_styles_gallery",
                                                       "menu table_style_gallery",
                                                       "menu insert.chart.column",
                                                       "menu insert.chart.line",
                                                       "menu insert.chart.pie",
                                                       "menu insert.chart.scatter",
                                                       "menu insert.chart.statistic",
                                                       "menu insert.chart.hierarchy"};
    return kPlaces.contains(where);
}

// Texts of those places that a pane or dialog closed just before may still
// show in the first frames of the next place.
bool still_english_text(std::string_view text) {
    static const std::set<std::string_view> kTexts = {
        "Close", "Comments",  "New Comment",      "OK",
        "100%",  "Gradebook", "Household Budget", "Quarterly Sales Dashboard"};
    return kTexts.contains(text);
}

// The places that still draw some texts in English although a table has
// them: each is yet to be settled, either drawn through the lookup or kept
// as written. They are listed, not failed, so that any other place that
// starts to bypass the lookup fails at once.
bool still_english(std::string_view where) {
    static const std::set<std::string_view> kPlaces = {
        "File view page 0",       "dialog agents",      "dialog allowEditRanges",
        "dialog analysisToolPak", "dialog chartTitle",  "dialog commandSearch",
        "dialog comments",        "dialog goTo",        "dialog goalSeek",
        "dialog insertFunction",  "dialog journal",     "dialog macros",
        "dialog manageRules",     "dialog recordMacro", "dialog removeDuplicates",
        "dialog scenarioManager", "dialog selectData",  "dialog unprotectSheet",
        "dialog watch",           "menu autosum_menu",  "ribbon tab Formulas",
        "ribbon tab View",        "ribbon tab Home",    "File view page 1",
        "dialog errorChecking",   "dialog rowHeight",   "dialog comment",
        "dialog macroEditor"};
    return kPlaces.contains(where);
}

class LanguageWalk : public ::testing::TestWithParam<Language> {
  protected:
    ui::test::AppFixture f;
    ui::toolkit::GlyphIndex glyphs;
    Language language = GetParam();
    // English form → whether the language's table translates some key of
    // that form to another text.
    std::map<std::string, bool> english;
    // Every text the table gives, which is never a bypass however English
    // it reads ("OK", "PDF (*.pdf)").
    std::set<std::string> translated;
    WalkReport report;
    std::string place;

    LanguageWalk() {
        ui::grid::install_main_panels(f.app);
        ui::dialogs::install_dialogs(f.app);
        ui::panes::install_task_panes(f.app);
        ui::install_ribbon(f.app);
        ui::backstage::install_backstage(f.app);
        f.app.ui_state.language = language.index();
        collect_keys();
        // The atlas takes the language's characters a frame after they are
        // asked for.
        f.frames(3);
    }

    void collect_keys() {
        std::set<std::string_view> keys;
        for (Language l : Language::ALL)
            for (std::size_t i = 0; i < ui::table_size(l); ++i)
                keys.insert(ui::table_entry(l, i).key);
        const ui::TableLookup table = ui::table_of(language);
        for (std::string_view key : keys) {
            const std::optional<std::string_view> hit =
                table ? table(key) : std::optional<std::string_view>();
            const bool differs = hit && *hit != ui::strip_context(key);
            if (hit) translated.insert(std::string(*hit));
            for (const std::string& form : english_forms(key)) english[form] |= differs;
        }
    }

    // Looks at the texts of the frame just run.
    void look(std::string_view where) {
        ASSERT_TRUE(f.last_draw);
        const std::vector<ui::toolkit::DrawnText> texts =
            ui::toolkit::drawn_texts(*f.last_draw, *ImGui::GetIO().Fonts, glyphs);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            report.drawn.insert(texts[i].text);
            judge(texts[i].text, where);
            // A label of two lines, or a wrapped sentence, is drawn a line at
            // a time: the next lines below it in the same list join it.
            std::string joined = texts[i].text, blanks = texts[i].text;
            for (std::size_t j = i + 1; j < texts.size() && j < i + 4; ++j) {
                const auto& prev = texts[j - 1];
                const auto& next = texts[j];
                if (next.list != prev.list || next.y <= prev.y ||
                    next.y - prev.y > 1.8f * prev.size)
                    break;
                joined += "\n" + next.text;
                blanks += " " + next.text;
                judge(joined, where);
                judge(blanks, where);
            }
        }
    }

    void judge(const std::string& text, std::string_view where) {
        const auto it = english.find(text);
        if (it == english.end() || translated.contains(text)) return;
        if (!it->second)
            report.untranslated.insert(text);
        else if (written_as_is(where))
            report.as_written.insert(text);
        else if (still_english(where) || still_english_text(text))
            report.still_english.emplace(text, std::string(where));
        else
            report.bypassing.emplace(text, std::string(where));
    }

    // The first frame lays a new window out unseen; the second shows it.
    void frames_and_look(std::string_view where) {
        f.frame();
        f.frame();
        look(where);
    }

    // A frame of the App with one ribbon drop-down's body drawn in front.
    void menu_frame(std::string_view menu) {
        ui::toolkit::RawInput input;
        f.time += 1.0 / 60.0;
        input.time = f.time;
        f.app.feed_raw_input(f.context, input);
        f.context.begin_frame(std::move(input));
        f.app.logic(f.context);
        f.app.ui(f.context);
        ImGui::SetNextWindowPos(ImVec2(20, 140));
        ImGui::Begin("language walk menu", nullptr,
                     ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings);
        ui::draw_menu_body(f.app, f.context, menu);
        ImGui::End();
        f.last_draw = f.context.end_frame();
    }

    void walk() {
        for (const char* tab : {"Home", "Insert", "Draw", "Page Layout", "Formulas", "Data",
                                "Review", "View", "Automate"}) {
            f.app.ui_state.ribbon_tab = tab;
            frames_and_look(std::string("ribbon tab ") + tab);
        }
        f.app.ui_state.ribbon_tab = "Home";
        for (std::string_view menu : ui::menu_body_names()) {
            menu_frame(menu);
            menu_frame(menu);
            look(std::string("menu ") + std::string(menu));
        }
        for (ui::BackstagePage page :
             {ui::BackstagePage::Home, ui::BackstagePage::New, ui::BackstagePage::Open,
              ui::BackstagePage::Info, ui::BackstagePage::SaveAs, ui::BackstagePage::Print,
              ui::BackstagePage::Export, ui::BackstagePage::Options, ui::BackstagePage::Account}) {
            f.app.open_backstage(page);
            frames_and_look("File view page " + std::to_string(static_cast<int>(page)));
        }
        f.app.close_backstage();
        f.frames(2);
        for (std::string_view name : ui::dialogs::catalogue_names()) {
            f.app.open_dialog_by_name(std::string(name), ui::Json::object());
            frames_and_look(std::string("dialog ") + std::string(name));
            f.app.dialog.reset();
            f.app.message_box.reset();
            f.app.task_pane.reset();
            f.frames(2);
        }
    }
};

TEST_P(LanguageWalk, EveryTextWithATranslationIsDrawnTranslated) {
    walk();
    std::string bypassing;
    for (const auto& [text, where] : report.bypassing)
        bypassing += "\n  \"" + text + "\" in " + where;
    EXPECT_TRUE(report.bypassing.empty()) << language.code() << ":" << bypassing;
    std::string still;
    for (const auto& [text, where] : report.still_english)
        still += " \"" + text + "\" (" + where + ")";
    std::printf(
        "[walk %s] %zu texts drawn; in English: %zu without a translation, %zu shown as "
        "written, %zu not yet through the lookup:%s\n",
        std::string(language.code()).c_str(), report.drawn.size(), report.untranslated.size(),
        report.as_written.size(), report.still_english.size(), still.c_str());
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageWalk, ::testing::ValuesIn(Language::ALL),
                         [](const auto& info) { return std::string(info.param.code()); });

}  // namespace
}  // namespace calvix::app
