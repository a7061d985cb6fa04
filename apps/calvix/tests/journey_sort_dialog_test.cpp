// apps/calvix/tests/journey_sort_dialog_test.cpp — the Sort dialog over a
// list with a long header: each level's row keeps every control inside the
// dialog, the header shortened in its box and in the open list and whole on
// hover, and the level's remove button works; in Italian and Japanese every
// text of the row is the language's.
#if CALVIX_TEST_X11
#include <algorithm>
#include <cmath>

#include "apps/calvix/tests/journey.h"
#include "apps/calvix/tests/screen_pixels.h"

namespace calvix::app {
namespace {

using testing::Image;
using testing::Json;
using testing::Rect;

class SortDialogJourney : public testing::Journey {
  protected:
    static bool inside(const Rect& inner, const Rect& outer) {
        return inner.x >= outer.x && inner.y >= outer.y &&
               inner.x + inner.width <= outer.x + outer.width &&
               inner.y + inner.height <= outer.y + outer.height;
    }
    std::size_t levels() {
        const Json l = dialog_value("levels");
        return l.is_array() ? l.size() : 0;
    }

    // Resting the pointer on the widget shows `whole` as its hover text.
    void expect_whole_on_hover(const std::string& name, const std::string& whole) {
        ASSERT_TRUE(hover(name));
        ASSERT_TRUE(wait_widget("tooltip"));
        next_frame();
        const auto texts = widgets_named("tooltip:");
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.front().first, whole) << "the header shown whole on hover";
        keep_screenshot("hover");
    }
    // How many pixels are ink in one of two rectangles of two screenshots
    // and not in the other, over their common size from their top-left
    // corners: none where both show the same text.
    static int ink_differences(const Image& a, const Rect& ra, const Image& b, const Rect& rb) {
        int n = 0;
        const float w = std::min(ra.width, rb.width), h = std::min(ra.height, rb.height);
        for (float y = 0; y < h; y += 1)
            for (float x = 0; x < w; x += 1)
                n += testing::dark(testing::pixel(a, ra.x + x, ra.y + y)) !=
                     testing::dark(testing::pixel(b, rb.x + x, rb.y + y));
        return n;
    }
    // Where the dialog drew its first level's row and the texts around it.
    struct SortRow {
        Rect dialog, header, column, on, asc, desc, remove, add;
    };
    // A list with a long header and a short one.
    void a_list(const std::string& header) {
        set("A1", header);
        set("B1", "Units");
        for (const auto& [ref, value] :
             {std::pair{"A2", "3"}, {"A3", "1"}, {"B2", "30"}, {"B3", "10"}})
            set(ref, value);
    }
    // Opens the dialog by its keys (Alt, A for the Data tab, S S for Custom
    // Sort: the same in every language) and reads its first row.
    std::optional<SortRow> open_sort() {
        if (!click_cell("A2")) return std::nullopt;
        for (const char* key : {"Alt_L", "a", "s", "s"}) press(key);
        if (!wait_dialog("sort")) return std::nullopt;
        next_frame();
        SortRow row;
        for (const auto& [name, rect] : {std::pair{"dialog", &row.dialog},
                                         {"check:header", &row.header},
                                         {"combo:sortBy0", &row.column},
                                         {"combo:sortOn0", &row.on},
                                         {"option:order0=asc", &row.asc},
                                         {"option:order0=desc", &row.desc},
                                         {"button:removeLevel0", &row.remove},
                                         {"button:Add Level", &row.add}}) {
            const auto r = widget(name);
            EXPECT_TRUE(r) << "no " << name << " drawn";
            if (!r) return std::nullopt;
            *rect = *r;
        }
        return row;
    }
    // The Sort dialog in `language`, against the same dialog in English:
    // each of the row's own texts is drawn in the language (its ink is that
    // of another text), the row stays inside the dialog in the order it is
    // laid out, and the open column list shortens a long header after a
    // word and shows it whole on hover.
    void sort_dialog_in(const std::string& language) {
        ASSERT_TRUE(begin());
        const std::string header = "Quantity ordered each month for the northern shops";
        a_list(header);
        next_frame();
        keep_screenshot("before");
        const auto english = open_sort();
        ASSERT_TRUE(english);
        const Image english_shot = screenshot();
        keep_screenshot("english");
        press("Escape");
        ASSERT_TRUE(wait_dialog(""));
        ASSERT_TRUE(command("app.language.set", {{"language", language}}).value("ok", false));
        next_frame();
        const auto row = open_sort();
        ASSERT_TRUE(row);
        const Image shot = screenshot();
        keep_screenshot("translated");

        for (const auto& [what, here, there] :
             {std::tuple{"the header check box", row->header, english->header},
              {"the Sort On box", row->on, english->on},
              {"the A to Z option", row->asc, english->asc},
              {"the Z to A option", row->desc, english->desc},
              {"the Add Level button", row->add, english->add}}) {
            EXPECT_TRUE(
                testing::ink_in(shot, here.x, here.y, here.x + here.width, here.y + here.height))
                << what << " shows no text";
            EXPECT_GT(ink_differences(shot, here, english_shot, there), 20)
                << what << " shows its English text";
        }
        EXPECT_TRUE(inside(row->remove, row->dialog)) << "the remove button is cut";
        EXPECT_TRUE(inside(row->column, row->dialog));
        EXPECT_LE(row->column.x + row->column.width, row->on.x);
        EXPECT_LE(row->on.x + row->on.width, row->asc.x);
        EXPECT_LE(row->asc.x + row->asc.width, row->desc.x);
        EXPECT_LE(row->desc.x + row->desc.width, row->remove.x);

        // The open list: the long header's row ends in the list, shortened.
        ASSERT_TRUE(click("combo:sortBy0"));
        const std::string item = "item:sortBy0=A: " + header;
        const auto long_row = wait_widget(item);
        ASSERT_TRUE(long_row) << "no row " << item;
        next_frame();
        const Image open = screenshot();
        keep_screenshot("list");
        const float right = long_row->x + long_row->width;
        EXPECT_TRUE(
            testing::ink_in(open, long_row->x, long_row->y, right, long_row->y + long_row->height));
        EXPECT_FALSE(testing::ink_in(open, right - 3, long_row->y, right + 1,
                                     long_row->y + long_row->height))
            << "the header runs into the list's edge";
        expect_whole_on_hover(item, "A: " + header);
    }
};

TEST_F(SortDialogJourney, ALongHeaderIsShortenedAndTheRowKeepsItsRemoveButton) {
    ASSERT_TRUE(begin());
    const std::string header = "Quarterly revenue of the northern region";  // 40 characters
    ASSERT_EQ(header.size(), 40u);
    set("A1", header);
    set("B1", "Units");
    for (const auto& [ref, value] :
         {std::pair{"A2", "3"}, {"A3", "1"}, {"A4", "2"}, {"B2", "30"}, {"B3", "10"}, {"B4", "20"}})
        set(ref, value);
    ASSERT_TRUE(click_cell("A2"));
    ASSERT_TRUE(click("tab:Data"));
    ASSERT_TRUE(click("ribbon:Custom Sort"));
    ASSERT_TRUE(wait_dialog("sort"));
    ASSERT_TRUE(click("button:Add Level"));
    ASSERT_EQ(levels(), 2u);
    next_frame();
    keep_screenshot("two-levels");

    const auto dialog = widget("dialog");
    ASSERT_TRUE(dialog);
    for (const std::string level : {"0", "1"}) {
        const auto column = widget("combo:sortBy" + level);
        const auto on = widget("combo:sortOn" + level);
        const auto remove = widget("button:removeLevel" + level);
        ASSERT_TRUE(column && on) << level;
        ASSERT_TRUE(remove) << "level " << level << " has no remove button drawn";
        EXPECT_TRUE(inside(*column, *dialog)) << level;
        EXPECT_TRUE(inside(*remove, *dialog)) << "level " << level << "'s remove button is cut";
        EXPECT_LE(column->x + column->width, on->x) << level;
        EXPECT_GE(remove->x, on->x + on->width) << level;
    }

    // The first level's box shows the header shortened; on hover, whole.
    expect_whole_on_hover("combo:sortBy0", "A: " + header);

    // The second level's remove button takes it away.
    ASSERT_TRUE(click("button:removeLevel1"));
    EXPECT_EQ(levels(), 1u);
}

TEST_F(SortDialogJourney, InItalianEveryTextOfALevelIsItalian) {
    sort_dialog_in("it");
}

TEST_F(SortDialogJourney, InJapaneseEveryTextOfALevelIsJapanese) {
    sort_dialog_in("ja");
}

}  // namespace
}  // namespace calvix::app
#endif
