// apps/calvix/tests/interface_language_walk_test.cpp — the interface in each
// of its languages, walked headless: every ribbon tab, every drop-down menu
// of the ribbon, every page of the File view and every dialog and task pane
// of the catalogue, each drawn for a few frames. What the frames drew is
// read back from their glyphs; a text that is the English form of a key
// which the language's table translates differently was drawn without
// going through the lookup.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ui/app/tests/app_fixture.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/app_state/typed_path.h"
#include "ui/backstage/backstage_view.h"
#include "ui/dialogs/open.h"
#include "ui/grid/main_area.h"
#include "ui/grid_selection/grid_drag.h"
#include "ui/host/file_pickers.h"
#include "ui/i18n/tables.h"
#include "ui/i18n/tr.h"
#include "ui/panes/task_pane_host.h"
#include "ui/ribbon/app_ribbon.h"
#include "ui/ribbon/menus/menus.h"
#include "ui/ribbon/ribbon_frame.h"
#include "ui/title_bar/title_bar.h"
#include "ui/toolkit/drawn_texts.h"

namespace calvix::app {
namespace {

using ui::Language;

// A two-line key as a one-line hover text or label reads with a blank for
// its line break; none for a key of one line.
std::optional<std::string> one_line_form(std::string_view shown) {
    const std::size_t br = shown.find('\n');
    if (br == std::string_view::npos) return std::nullopt;
    std::string blank(shown);
    blank[br] = ' ';
    return blank;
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
};

// The places whose own texts are shown as written, in English, in every
// language: only their window titles are translated. Texts there that some
// table translates are no bypass.
bool written_as_is(std::string_view where) {
    static const std::set<std::string_view> kPlaces = {"dialog find",
                                                       "dialog solver",
                                                       "dialog goalSeek",
                                                       "dialog analysisToolPak",
                                                       "dialog insertPicture",
                                                       "dialog nameManager",
                                                       "dialog start",
                                                       "dialog spelling",
                                                       "dialog goTo",
                                                       "dialog manageRules",
                                                       "dialog macros",
                                                       "dialog recordMacro",
                                                       "dialog commandSearch",
                                                       "dialog watch",
                                                       "dialog comments",
                                                       "File view page 0",
                                                       "menu autosum_menu",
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

// Lines that read as a key but are something else, or kept as written: the
// lines of the View tab's "New\nWindow" and "Arrange\nAll", which no table
// has, the status bar's zoom, a number with a percent sign, and the Zoom
// dialog's preset captions, shown as written; the scope Define Name opens
// with and the number format codes of Format Cells, which are values.
bool no_key_after_all(std::string_view text, std::string_view where) {
    static const std::set<std::pair<std::string_view, std::string_view>> kLines = {
        {"New", "ribbon tab View"},
        {"All", "ribbon tab View"},
        {"100%", "ribbon tab Home"},
        {"100%", "dialog zoom"},
        {"Workbook", "dialog defineName"},
        {"General", "dialog formatCells"},
        {"General", "dialog formatCells Number"}};
    return kLines.contains({text, where});
}

class LanguageWalk : public ::testing::TestWithParam<Language> {
  protected:
    ui::test::AppFixture f;
    ui::toolkit::GlyphIndex glyphs;
    Language language = GetParam();
    // English form → whether the language's table translates every key of
    // that form to another text (where one of them has no entry, as
    // "Format Cells|Fill" beside "Fill", the English is its fallback); and
    // the same for the one-line forms of the two-line keys, which count only
    // for a text that is no key itself (a dialog titled "Agent Control" is
    // not the ribbon's "Agent\nControl").
    std::map<std::string, bool> english, one_line;
    // Every text the table gives, which is never a bypass however English
    // it reads ("OK", "PDF (*.pdf)").
    std::set<std::string> translated;
    WalkReport report;
    std::set<std::string> seen_before;

    LanguageWalk() {
        ui::install_title_bar(f.app);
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
            const std::string shown(ui::strip_context(key));
            english.emplace(shown, true).first->second &= differs;
            if (auto blank = one_line_form(shown))
                one_line.emplace(*blank, true).first->second &= differs;
        }
    }

    // Looks at the texts of the frame just run. A text the place before
    // drew too (the ribbon, the grid, a pane that takes a frame to go) was
    // judged there.
    void look(std::string_view where) {
        ASSERT_TRUE(f.last_draw);
        const std::vector<ui::toolkit::DrawnText> texts =
            ui::toolkit::drawn_texts(*f.last_draw, *ImGui::GetIO().Fonts, glyphs);
        std::set<std::string> now;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            now.insert(texts[i].text);
            report.drawn.insert(texts[i].text);
            if (seen_before.contains(texts[i].text)) continue;
            judge(texts[i].text, where);
            // A label of two lines, or a wrapped sentence, is drawn a line at
            // a time: the next lines below it in the same list join it.
            std::string joined = texts[i].text, blanks = texts[i].text;
            bool wrapped = true;
            for (std::size_t j = i + 1; j < texts.size() && j < i + 4; ++j) {
                const auto& prev = texts[j - 1];
                const auto& next = texts[j];
                if (next.list != prev.list || next.y <= prev.y ||
                    next.y - prev.y > 1.8f * prev.size)
                    break;
                joined += "\n" + next.text;
                judge(joined, where);
                // A wrapped sentence keeps its left edge; the lines of a
                // large button's label are centred each.
                wrapped = wrapped && next.x == prev.x;
                if (!wrapped) continue;
                blanks += " " + next.text;
                judge(blanks, where);
            }
        }
        seen_before = std::move(now);
    }

    void judge(const std::string& text, std::string_view where) {
        auto it = english.find(text);
        if (it == english.end()) {
            it = one_line.find(text);
            if (it == one_line.end()) return;
        }
        if (translated.contains(text) || no_key_after_all(text, where)) return;
        // The message box (a dialog that needs a chart says so in one) shows
        // its "  OK  " as written, and the colour picker its captions.
        if (text == "OK" && f.app.message_box) return;
        if (text == "Theme Colors" || text == "Standard Colors" || text == "More Colors…") return;
        if (!it->second)
            report.untranslated.insert(text);
        else if (written_as_is(where))
            report.as_written.insert(text);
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
        ui::on_app_ribbon(f.app, [&](const ui::RibbonContext& ribbon) {
            ui::draw_menu_body(ribbon, f.context, menu);
        });
        ImGui::End();
        f.last_draw = f.context.end_frame();
    }

    void walk() {
        for (const char* tab : {"Home", "Insert", "Draw", "Page Layout", "Formulas", "Data",
                                "Review", "View", "Automate"}) {
            f.app.ui_state.ribbon_tab = tab;
            frames_and_look(std::string("ribbon tab ") + tab);
            hover_texts(std::string("ribbon tab ") + tab);
        }
        f.app.ui_state.ribbon_tab = "Home";
        context_menus();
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
        for (std::string_view name : ui::dialogs::catalogue_names())
            look_at_dialog(name, ui::Json::object(), std::string("dialog ") + std::string(name));
        // The pages of the dialogs that have them, each opened on its page.
        for (const char* page : {"Number", "Alignment", "Font", "Border", "Fill", "Protection"})
            look_at_dialog("formatCells", ui::Json{{"tab", page}},
                           std::string("dialog formatCells ") + page);
        for (const char* page : {"Page", "Margins", "Header/Footer", "Sheet"})
            look_at_dialog("pageSetup", ui::Json{{"tab", page}},
                           std::string("dialog pageSetup ") + page);
    }

    // The menus of the grid (a cell, a column and a row heading, a fill
    // handle dragged with the secondary button), of a sheet tab and of the
    // title bar's Share button.
    void context_menus() {
        if (const auto share = f.widget_centre("title:Share")) {
            f.click(*share);
            frames_and_look("share menu");
            f.frame(ui::test::key(ui::toolkit::Key::Escape));
            f.frames(2);
        } else {
            ADD_FAILURE() << "no Share button drawn";
        }
        namespace grid = ui::grid;
        const grid::ScreenPoint at{400, 400};
        f.app.cell_menu = grid::CellMenuRequest{at, f.context.frame_number() + 1};
        frames_and_look("cell menu");
        f.app.cell_menu.reset();
        for (bool columns : {true, false}) {
            f.app.header_menu = grid::HeaderMenuRequest{at, columns, f.context.frame_number() + 1};
            frames_and_look(columns ? "column heading menu" : "row heading menu");
            f.app.header_menu.reset();
        }
        f.app.fill_menu = grid::FillMenuRequest{*parse_range_ref("A1"), *parse_range_ref("A1:A5"),
                                                at, f.context.frame_number() + 1};
        frames_and_look("fill menu");
        f.app.fill_menu.reset();
        f.frames(2);
        // The sheet tab is found by its drawn name and clicked with the
        // secondary button, as a person opens its menu.
        const std::vector<ui::toolkit::DrawnText> texts =
            ui::toolkit::drawn_texts(*f.last_draw, *ImGui::GetIO().Fonts, glyphs);
        for (const ui::toolkit::DrawnText& t : texts) {
            if (t.text != "Sheet1") continue;
            const float x = t.x + 10, y = t.y + t.size / 2;
            using ui::toolkit::PointerButton;
            using ui::toolkit::PointerButtonEvent;
            f.frame({ui::toolkit::PointerMoved{x, y}});
            f.frame({PointerButtonEvent{x, y, PointerButton::Secondary, true, {}}});
            f.frame({PointerButtonEvent{x, y, PointerButton::Secondary, false, {}}});
            frames_and_look("sheet tab menu");
            f.frame(ui::test::key(ui::toolkit::Key::Escape));
            f.frames(2);
            break;
        }
    }

    // The hover text of every named control the last frame drew: the
    // pointer rests on it long enough for its hover text to show.
    void hover_texts(const std::string& where) {
        std::vector<ui::toolkit::WidgetPlace> places;
        for (const ui::toolkit::WidgetPlace& w : f.context.widgets().last_frame())
            if (w.name.starts_with("ribbon:")) places.push_back(w);
        for (const ui::toolkit::WidgetPlace& w : places) {
            f.frame({ui::toolkit::PointerMoved{w.x + w.width / 2, w.y + w.height / 2}});
            f.time += 1.0;
            f.frame();
            f.frame();
            look("hover text of " + w.name + " on " + where);
        }
        f.frame({ui::toolkit::PointerMoved{720, 600}});
    }

    void look_at_dialog(std::string_view name, ui::Json params, const std::string& where) {
        f.app.open_dialog_by_name(std::string(name), std::move(params));
        frames_and_look(where);
        f.app.dialog.reset();
        f.app.message_box.reset();
        f.app.panes.task_pane.reset();
        f.frame();
    }
};

// What a walk over the ribbon tabs and the dialogs found drawn wider than
// its box: each text with where it was seen.
class CutTextWalk : public LanguageWalk {
  protected:
    std::map<std::string, std::string> cut;

    // The draw lists of the windows whose names hold `part`, and of their
    // child windows.
    static std::set<const ImDrawList*> lists_of(std::string_view part) {
        std::set<const ImDrawList*> out;
        for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
            if (w->Active && std::string_view(w->Name).find(part) != std::string::npos)
                out.insert(w->DrawList);
        return out;
    }
    static std::set<const ImDrawList*> dialog_lists() {
        std::set<const ImDrawList*> out;
        const ImGuiContext& g = *ImGui::GetCurrentContext();
        for (ImGuiWindow* w : g.Windows)
            if (w->Active && w->RootWindow == w && !(w->Flags & ImGuiWindowFlags_Tooltip) &&
                (w->Flags & ImGuiWindowFlags_AlwaysAutoResize) &&
                !(w->Flags & ImGuiWindowFlags_Popup))
                for (ImGuiWindow* c : g.Windows)
                    if (c->Active && c->RootWindow == w) out.insert(c->DrawList);
        return out;
    }
    void look_for_cuts(const std::set<const ImDrawList*>& lists, const std::string& where) {
        ASSERT_TRUE(f.last_draw);
        for (const ui::toolkit::DrawnText& t :
             ui::toolkit::drawn_texts(*f.last_draw, *ImGui::GetIO().Fonts, glyphs))
            if (t.cut && lists.contains(f.last_draw->CmdLists[t.list])) cut.emplace(t.text, where);
    }
    void walk_for_cuts() {
        for (const char* tab : {"Home", "Insert", "Draw", "Page Layout", "Formulas", "Data",
                                "Review", "View", "Automate"}) {
            f.app.ui_state.ribbon_tab = tab;
            f.frame();
            f.frame();
            look_for_cuts(lists_of("ribbon"), std::string("ribbon tab ") + tab);
        }
        f.app.ui_state.ribbon_tab = "Home";
        for (std::string_view name : ui::dialogs::catalogue_names()) {
            f.app.open_dialog_by_name(std::string(name), ui::Json::object());
            f.frame();
            f.frame();
            look_for_cuts(dialog_lists(), std::string("dialog ") + std::string(name));
            f.app.dialog.reset();
            f.app.message_box.reset();
            f.app.panes.task_pane.reset();
            f.frame();
        }
        // The box for a typed path, with why no picker showed.
        ASSERT_TRUE(ui::offer_typed_path(f.app, ui::Json{{"action", "saveAs"}},
                                         std::string(ui::kNoPickerMessage)));
        f.frame();
        f.frame();
        look_for_cuts(dialog_lists(), "dialog filePath");
        f.app.dialog.reset();
        f.frame();
    }
};

// Every text of the ribbon and the dialogs fits its box or was shortened to
// fit (with its full text on hover): none is cut by its box's edge.
TEST_P(CutTextWalk, NoTextIsDrawnWiderThanItsBox) {
    walk_for_cuts();
    std::string listed;
    for (const auto& [text, where] : cut) listed += "\n  \"" + text + "\" in " + where;
    EXPECT_TRUE(cut.empty()) << language.code() << ":" << listed;
}

INSTANTIATE_TEST_SUITE_P(Languages, CutTextWalk, ::testing::ValuesIn(Language::ALL),
                         [](const auto& info) { return std::string(info.param.code()); });

TEST_P(LanguageWalk, EveryTextWithATranslationIsDrawnTranslated) {
    walk();
    std::string bypassing;
    for (const auto& [text, where] : report.bypassing)
        bypassing += "\n  \"" + text + "\" in " + where;
    EXPECT_TRUE(report.bypassing.empty()) << language.code() << ":" << bypassing;
    // What the walk saw, for the test report: texts drawn, and of those in
    // English the ones no table of this language has and the ones shown as
    // written.
    RecordProperty("drawn", static_cast<int>(report.drawn.size()));
    RecordProperty("englishWithoutEntry", static_cast<int>(report.untranslated.size()));
    RecordProperty("englishAsWritten", static_cast<int>(report.as_written.size()));
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageWalk, ::testing::ValuesIn(Language::ALL),
                         [](const auto& info) { return std::string(info.param.code()); });

}  // namespace
}  // namespace calvix::app
