// apps/calvix/tests/sheet_gestures_program_test.cpp — the sheet structure
// gestures in the running program, driven through the control channel: a
// sheet tab dragged to a new place, a tab renamed from its menu, rows
// inserted and deleted from the row heading menu, and copied rows inserted
// from the cell menu. Each changes the workbook and is one undo step.
//
// Tabs and menu entries are found from the screenshot: the channel reports
// the grid's rectangle, the tab strip sits under it, and a menu's entries
// are the rows of text ink inside the open menu.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "apps/calvix/tests/control_program.h"

namespace calvix::app {
namespace {

using testing::Agent;
using testing::Image;
using testing::Json;
using namespace std::chrono_literals;

// The tab strip starts after the bar's three 24-point buttons and its
// margins (8 before, 8 after), and a tab with a short name is 72 points
// wide; the row is 30 points high, 4 points under the grid.
constexpr float kTabStripLeft = 8 + 3 * 24 + 8;
constexpr float kShortTabWidth = 72;
constexpr float kTabRowMiddle = 4 + 15;

bool dark(const Image& image, int x, int y) {
    if (x < 0 || y < 0 || x >= static_cast<int>(image.width) || y >= static_cast<int>(image.height))
        return false;
    const std::size_t i = (static_cast<std::size_t>(y) * image.width + x) * 4;
    const double luma =
        0.299 * image.rgba[i] + 0.587 * image.rgba[i + 1] + 0.114 * image.rgba[i + 2];
    return luma < 110;
}

// The middles of the rows of text in [x0, x1) × [y0, y1), top to bottom: runs
// of pixel rows holding dark ink, at least 4 rows high (a separator line is
// thinner), gaps of up to 2 rows joined.
std::vector<float> text_rows(const Image& image, float x0, float x1, float y0, float y1) {
    std::vector<std::pair<int, int>> runs;
    for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y) {
        bool ink = false;
        for (int x = static_cast<int>(x0); x < static_cast<int>(x1) && !ink; ++x)
            ink = dark(image, x, y);
        if (!ink) continue;
        if (!runs.empty() && y - runs.back().second <= 2)
            runs.back().second = y;
        else
            runs.emplace_back(y, y);
    }
    std::vector<float> out;
    for (const auto& [top, bottom] : runs)
        if (bottom - top + 1 >= 4) out.push_back((top + bottom) / 2.0f);
    return out;
}

class SheetGesturesProgram : public testing::ControlProgram {
  protected:
    void SetUp() override {
        start();
        if (IsSkipped() || HasFatalFailure()) return;
        agent_ = connect();
        ASSERT_TRUE(agent_) << testing::slurp(out_);
    }
    Json command(const std::string& id, Json params = Json::object()) {
        const Json reply =
            agent_->request("command", {{"command", id}, {"params", std::move(params)}});
        EXPECT_EQ(reply.value("ok", false), true) << id << ": " << reply.dump();
        return reply.value("result", Json());
    }
    Json ask(const std::string& method, Json params = Json::object()) {
        const Json reply = agent_->request(method, std::move(params));
        EXPECT_EQ(reply.value("ok", false), true) << method << ": " << reply.dump();
        return reply.value("result", Json());
    }
    // Lets queued input and the frames after it pass: each "ui.inspect"
    // waits for the input queued before it.
    void settle(int rounds = 10) {
        for (int i = 0; i < rounds; ++i) {
            agent_->request("ui.inspect");
            std::this_thread::sleep_for(20ms);
        }
    }
    Image shot() {
        Image image;
        const Json reply = screenshot_base64(*agent_, image);
        EXPECT_EQ(reply.value("ok", false), true) << reply.dump().substr(0, 300);
        return image;
    }
    // The grid rectangle [x, y, width, height], once the window's layout has
    // settled (the bars above the grid take their height over the first
    // frames).
    Json grid() {
        Json previous;
        for (int round = 0; round < 50; ++round) {
            settle(3);
            const Json g = ask("ui.inspect")["grid"];
            if (g.is_array() && g == previous) return g;
            previous = g;
        }
        return previous;
    }
    Json sheet_names() {
        const Json state = command("document.inspect");
        Json names = Json::array();
        for (const Json& s : state["sheets"]) names.push_back(s["name"]);
        return names;
    }
    std::size_t undo_depth() { return command("document.inspect")["undo"].size(); }
    Json inputs(const std::string& column, int rows) {
        Json out = Json::array();
        for (int r = 1; r <= rows; ++r)
            out.push_back(ask("cell.get", {{"cell", column + std::to_string(r)}})["input"]);
        return out;
    }
    std::string input(const std::string& cell) {
        return ask("cell.get", {{"cell", cell}})["input"].get<std::string>();
    }
    // Right-clicks at (x, y), then reads the open menu's entries in the
    // column [x + 8, x + 60) between `top` and `bottom`.
    std::vector<float> open_menu(float x, float y, float top, float bottom) {
        EXPECT_EQ(agent_->request("ui.click", {{"x", x}, {"y", y}, {"button", "right"}})["ok"],
                  true);
        settle();
        return text_rows(shot(), x + 8, x + 60, top, bottom);
    }
    void click(float x, float y) {
        EXPECT_EQ(agent_->request("ui.click", {{"x", x}, {"y", y}})["ok"], true);
        settle();
    }
    // The middle of a cell on screen (the request also clicks it).
    std::pair<float, float> cell_middle(const std::string& cell) {
        const Json r = ask("ui.cell.click", {{"cell", cell}});
        settle(4);
        return {r.value("x", 0.0f), r.value("y", 0.0f)};
    }

    std::unique_ptr<Agent> agent_;
};

// Three sheets with one-letter names, the first active: each tab is 72
// points wide.
class SheetTabGestures : public SheetGesturesProgram {
  protected:
    void SetUp() override {
        SheetGesturesProgram::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        command("home.insertSheet");
        command("home.insertSheet");
        for (int i = 0; i < 3; ++i)
            command("sheet.rename", {{"sheet", i}, {"name", std::string(1, char('A' + i))}});
        command("sheet.activate", {{"sheet", 0}});
        const Json g = grid();
        ASSERT_TRUE(g.is_array());
        left_ = g[0].get<float>() + kTabStripLeft;
        row_y_ = g[1].get<float>() + g[3].get<float>() + kTabRowMiddle;
        // Each tab's centred name is where the layout puts it.
        const Image image = shot();
        for (int i = 0; i < 3; ++i) {
            const float middle = tab_middle(i);
            EXPECT_EQ(text_rows(image, middle - 8, middle + 8, row_y_ - 15, row_y_ + 15).size(), 1u)
                << "no name drawn on tab " << i;
        }
    }
    float tab_middle(int i) const { return left_ + kShortTabWidth * (i + 0.5f); }

    float left_ = 0, row_y_ = 0;
};

TEST_F(SheetTabGestures, DraggingATabMovesTheSheetInOneUndoStep) {
    const std::size_t depth = undo_depth();
    // Two tab widths to the right: A goes after C.
    ASSERT_EQ(agent_->request("ui.drag", {{"x", tab_middle(0)},
                                          {"y", row_y_},
                                          {"toX", tab_middle(2)},
                                          {"toY", row_y_},
                                          {"steps", 10}})["ok"],
              true);
    const Json moved = until([&] { return sheet_names(); },
                             [](const Json& n) {
                                 return n == Json{"B", "C", "A"};
                             });
    EXPECT_EQ(moved, (Json{"B", "C", "A"}));
    EXPECT_EQ(undo_depth(), depth + 1);
    command("edit.undo");
    EXPECT_EQ(sheet_names(), (Json{"A", "B", "C"}));
}

TEST_F(SheetTabGestures, RenameFromTheTabMenu) {
    const std::size_t depth = undo_depth();
    // The menu opens at the pointer, moved up to stay on the screen; its
    // third entry is Rename.
    const std::vector<float> entries = open_menu(tab_middle(0), row_y_, row_y_ - 320, row_y_ + 60);
    ASSERT_GE(entries.size(), 6u);
    click(tab_middle(0) + 20, entries[2]);
    // The name field opens over the tab with its name; the name is replaced
    // and Enter renames.
    ASSERT_EQ(agent_->request("ui.key", {{"key", "end"}})["ok"], true);
    ASSERT_EQ(agent_->request("ui.key", {{"key", "backspace"}})["ok"], true);
    ASSERT_EQ(agent_->request("ui.text", {{"text", "Data"}})["ok"], true);
    ASSERT_EQ(agent_->request("ui.key", {{"key", "enter"}})["ok"], true);
    const Json renamed = until([&] { return sheet_names(); },
                               [](const Json& n) {
                                   return n == Json{"Data", "B", "C"};
                               });
    EXPECT_EQ(renamed, (Json{"Data", "B", "C"}));
    EXPECT_EQ(undo_depth(), depth + 1);
    command("edit.undo");
    EXPECT_EQ(sheet_names(), (Json{"A", "B", "C"}));
}

// A1:A5 hold 1 to 5 and B1 sums them.
class GridMenuGestures : public SheetGesturesProgram {
  protected:
    void SetUp() override {
        SheetGesturesProgram::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (int r = 1; r <= 5; ++r)
            command("cell.set", {{"cell", "A" + std::to_string(r)}, {"value", r}});
        command("cell.set", {{"cell", "B1"}, {"input", "=SUM(A1:A5)"}});
        const Json g = grid();
        ASSERT_TRUE(g.is_array());
        heading_x_ = g[0].get<float>() + 10;
    }
    // Opens the row heading menu of `row` and picks its entry `index`
    // (Cut, Copy, Paste, Insert, Delete, ...).
    void row_menu(int row, std::size_t index) {
        const float y = cell_middle("A" + std::to_string(row)).second;
        const std::vector<float> entries = open_menu(heading_x_, y, y, y + 400);
        ASSERT_GT(entries.size(), index);
        click(heading_x_ + 20, entries[index]);
    }

    float heading_x_ = 0;
};

TEST_F(GridMenuGestures, RowHeadingMenuInsertsAndDeletesRows) {
    const Json before = inputs("A", 6);
    std::size_t depth = undo_depth();
    row_menu(3, 3);
    const Json inserted =
        until([&] { return inputs("A", 6); }, [](const Json& a) { return a[2] == ""; });
    EXPECT_EQ(inserted, (Json{"1", "2", "", "3", "4", "5"}));
    EXPECT_EQ(input("B1"), "=SUM(A1:A6)");
    EXPECT_EQ(undo_depth(), depth + 1);
    command("edit.undo");
    EXPECT_EQ(inputs("A", 6), before);
    EXPECT_EQ(input("B1"), "=SUM(A1:A5)");

    depth = undo_depth();
    row_menu(2, 4);
    const Json deleted =
        until([&] { return inputs("A", 6); }, [](const Json& a) { return a[1] == "3"; });
    EXPECT_EQ(deleted, (Json{"1", "3", "4", "5", "", ""}));
    EXPECT_EQ(input("B1"), "=SUM(A1:A4)");
    EXPECT_EQ(undo_depth(), depth + 1);
    command("edit.undo");
    EXPECT_EQ(inputs("A", 6), before);
}

TEST_F(GridMenuGestures, CellMenuInsertsCopiedRows) {
    command("selection.set", {{"range", "1:2"}});
    command("edit.copy");
    const std::size_t depth = undo_depth();
    // With whole rows copied the cell menu's sixth entry, after Insert…, is
    // Insert Copied Cells; the right-click selects C4 first.
    const auto [x, y] = cell_middle("C4");
    const std::vector<float> entries = open_menu(x, y, y, y + 600);
    ASSERT_GT(entries.size(), 5u);
    click(x + 20, entries[5]);
    const Json inserted =
        until([&] { return inputs("A", 8); }, [](const Json& a) { return a[3] == "1"; });
    EXPECT_EQ(inserted, (Json{"1", "2", "3", "1", "2", "4", "5", ""}));
    EXPECT_EQ(input("B1"), "=SUM(A1:A7)");
    // The copied formula row came along, its references moved with it.
    EXPECT_EQ(input("B4"), "=SUM(A4:A8)");
    EXPECT_EQ(undo_depth(), depth + 1);
    command("edit.undo");
    EXPECT_EQ(inputs("A", 8), (Json{"1", "2", "3", "4", "5", "", "", ""}));
    EXPECT_EQ(input("B1"), "=SUM(A1:A5)");
}

}  // namespace
}  // namespace calvix::app
