// apps/calvix/tests/journey_file_view_test.cpp — the File view's pages as a
// person sees them: the Account page's web site tile, the Options page's
// boxes and its list of languages, each name in its own script.
#if CALVIX_TEST_X11
#include <algorithm>
#include <climits>
#include <map>

#include "apps/calvix/tests/journey.h"
#include "apps/calvix/tests/screen_pixels.h"

namespace calvix::app {
namespace {

using testing::Json;
using testing::Rect;

class FileViewJourney : public testing::Journey {
  protected:
    // The 30 × 30 icon square of a File view tile (17 points below its top,
    // centred), as RGB bytes of a screenshot.
    std::optional<std::vector<std::uint8_t>> tile_icon(std::string_view tile) {
        const auto r = wait_widget(tile);
        if (!r) return std::nullopt;
        testing::Image shot;
        if (screenshot_base64(*agent_, shot)["ok"] != true) return std::nullopt;
        std::vector<std::uint8_t> out;
        const int left = static_cast<int>(r->mid_x()) - 15, top = static_cast<int>(r->y) + 17;
        for (int y = top; y < top + 30; ++y)
            for (int x = left; x < left + 30; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * shot.width + x) * 4;
                out.insert(out.end(), shot.rgba.begin() + i, shot.rgba.begin() + i + 3);
            }
        return out;
    }
};

// The web site tile does not wear the open folder of the file tiles.
TEST_F(FileViewJourney, AccountWebsiteTileIsNoFolder) {
    ASSERT_TRUE(begin());
    ASSERT_TRUE(click("tab:File"));
    ASSERT_TRUE(click("nav:Open"));
    const auto folder = tile_icon("file:Browse…");
    ASSERT_TRUE(folder) << "no Browse… tile on the Open page";
    ASSERT_TRUE(click("nav:Account"));
    const auto site = tile_icon("file:Morvane\nWebsite");
    ASSERT_TRUE(site) << "no web site tile on the Account page";
    keep_screenshot("account");
    std::size_t differing = 0;
    for (std::size_t i = 0; i < site->size(); ++i) differing += (*site)[i] != (*folder)[i];
    EXPECT_GT(differing, 60u) << "the web site tile shows the folder icon";
}

// File ▸ Print: the Copies label stands on the line of the number in its
// field (their ink begins on the same row), not above it.
TEST_F(FileViewJourney, PrintCopiesLabelStandsOnItsFieldsLine) {
    ASSERT_TRUE(begin());
    ASSERT_TRUE(click("tab:File"));
    ASSERT_TRUE(click("nav:Print"));
    const auto field = wait_widget("field:copies");
    ASSERT_TRUE(field) << "no copies field on the Print page";
    keep_screenshot("print");
    const testing::Image shot = screenshot();
    const auto first_ink = [&](float x0, float x1) -> std::optional<float> {
        for (float y = field->y - 4; y < field->y + field->height + 4; y += 1)
            if (testing::ink_in(shot, x0, y, x1, y + 1)) return y;
        return std::nullopt;
    };
    const auto label = first_ink(field->x - 60, field->x - 2);
    const auto number = first_ink(field->x + 4, field->x + field->width - 4);
    ASSERT_TRUE(label && number) << "no ink of the label or of the number";
    EXPECT_NEAR(*label, *number, 1) << "the label stands above the field's line";
}

// The two boxes of the General section start at one edge, right of both
// captions.
TEST_F(FileViewJourney, OptionsBoxesLineUp) {
    ASSERT_TRUE(begin());
    ASSERT_TRUE(click("tab:File"));
    ASSERT_TRUE(click("nav:Options"));
    const auto theme = wait_widget("combo:backstage_theme");
    const auto language = wait_widget("combo:backstage_language");
    ASSERT_TRUE(theme && language);
    keep_screenshot("options");
    EXPECT_NEAR(theme->x, language->x, 0.5);
    EXPECT_NEAR(theme->width, language->width, 0.5);
    EXPECT_GT(language->y, theme->y + theme->height) << "the rows overlap";
}

// The ink of one row of a list: its dark pixels inside the row's rectangle,
// cut to their bounding box.
struct Ink {
    int width = 0, height = 0;
    std::vector<bool> dots;

    friend bool operator==(const Ink&, const Ink&) = default;
};

Ink row_ink(const testing::Image& shot, const Rect& r) {
    int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
    const int left = static_cast<int>(r.x), top = static_cast<int>(r.y);
    const int right = static_cast<int>(r.x + r.width), bottom = static_cast<int>(r.y + r.height);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (testing::dark(testing::pixel(shot, static_cast<float>(x), static_cast<float>(y)))) {
                x0 = std::min(x0, x), y0 = std::min(y0, y);
                x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    Ink ink;
    if (x1 < 0) return ink;
    ink.width = x1 - x0 + 1;
    ink.height = y1 - y0 + 1;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            ink.dots.push_back(
                testing::dark(testing::pixel(shot, static_cast<float>(x), static_cast<float>(y))));
    return ink;
}

class LanguageListJourney : public FileViewJourney {
  protected:
    // Turns the mouse wheel over a row of the open list until its last row
    // is in view.
    void turn_to_foot(const Rect& row) {
        for (int notch = 0; notch < 12; ++notch) click_at(row.mid_x(), row.mid_y(), 1, 5);
    }
    // The ink of the Options page's caption of the language box.
    Ink caption_ink() {
        const auto box = widget("combo:backstage_language");
        if (!box) return {};
        return row_ink(screenshot(), Rect{box->x - 120, box->y, 115, box->height});
    }
    // Opens the Options page's language list and reads each row's ink: the
    // rows in view at first, then, with the list turned to its end by the
    // mouse wheel, the rows at its foot.
    std::map<std::string, Ink> language_rows(const std::string& tag) {
        std::map<std::string, Ink> rows;
        if (!click("combo:backstage_language")) return rows;
        const std::string prefix = "item:backstage_language=";
        if (!wait_widget(prefix + "Italiano")) return rows;
        next_frame();  // drawn with the glyphs the rows asked for
        keep_screenshot(tag + "-top");
        auto listed = widgets_named(prefix);
        if (listed.size() < 11) return rows;
        const float top = listed.front().second.y;
        const float shown_bottom = listed[10].second.y + listed[10].second.height;
        testing::Image shot = screenshot();
        for (const auto& [name, r] : listed)
            if (r.y + r.height <= shown_bottom) rows[name] = row_ink(shot, r);
        turn_to_foot(listed[5].second);
        keep_screenshot(tag + "-foot");
        shot = screenshot();
        for (const auto& [name, r] : widgets_named(prefix))
            if (r.y >= top) rows[name] = row_ink(shot, r);
        press("Escape");
        return rows;
    }
};

// Every language's own name draws in its own script, as large as the Latin
// names: a row reads the same in the English interface as in the Russian
// one (whose texts bring Cyrillic along, but not all of Ukrainian's
// letters), and the CJK names stand as tall as a Latin name with capitals
// and ascenders.
TEST_F(LanguageListJourney, EveryNameDrawsInItsOwnScriptWhateverTheInterfaceLanguage) {
    ASSERT_TRUE(begin());
    ASSERT_TRUE(click("tab:File"));
    ASSERT_TRUE(click("nav:Options"));
    ASSERT_TRUE(wait_widget("combo:backstage_language"));
    const std::map<std::string, Ink> english = language_rows("english");
    ASSERT_EQ(english.size(), 19u) << "rows neither at the top nor at the foot of the list";
    const int latin = english.at("Italiano").height;
    for (const char* cjk : {"\u65E5\u672C\u8A9E", "\u7B80\u4F53\u4E2D\u6587", "\uD55C\uAD6D\uC5B4"})
        EXPECT_GT(english.at(cjk).height, latin) << cjk << " is drawn smaller than Latin text";

    // A person picks Русский: the list turned to its foot, a click on it.
    const Ink english_caption = caption_ink();
    ASSERT_TRUE(click("combo:backstage_language"));
    const auto italiano = wait_widget("item:backstage_language=Italiano");
    ASSERT_TRUE(italiano);
    turn_to_foot(*italiano);
    ASSERT_TRUE(click("item:backstage_language=\u0420\u0443\u0441\u0441\u043A\u0438\u0439"));
    ASSERT_NE(caption_ink(), english_caption) << "the interface is not in Russian";
    const std::map<std::string, Ink> russian = language_rows("russian");
    ASSERT_EQ(russian.size(), 19u) << "rows neither at the top nor at the foot of the list";
    for (const auto& [name, ink] : english) {
        // The current row is highlighted in each list.
        if (name == "English" || name == "\u0420\u0443\u0441\u0441\u043A\u0438\u0439") continue;
        EXPECT_GT(ink.width, 0) << name;
        EXPECT_TRUE(russian.contains(name) && russian.at(name) == ink)
            << name << " draws differently in the English and the Russian interface";
    }
}

}  // namespace
}  // namespace calvix::app
#endif
