// ui/app/tests/frame_out_of_memory_test.cpp — the drawing library running out
// of memory in the middle of a frame: its refusal reaches the frame as
// std::bad_alloc (ui/toolkit/allocator.h), the frame is dropped with the
// memory message, and the frames after it draw in full.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdlib>
#include <string>

#include "app_fixture.h"
#include "ui/toolkit/allocator.h"

namespace calvix::ui::test {
namespace {

// The library's memory as these tests hand it out: while armed, the
// allocation numbered `refuse_at` (counted from the arming) is refused, with
// `and_after` every one after it too, and so is every block of at least
// `refuse_bytes`.
struct Refusals {
    bool armed = false;
    std::size_t count = 0;
    std::size_t refuse_at = 0;
    bool and_after = false;
    std::size_t refuse_bytes = 0;
    std::size_t refused = 0;
};
Refusals g_refusals;

void* refusing_allocate(std::size_t bytes) noexcept {
    Refusals& r = g_refusals;
    if (r.armed) {
        ++r.count;
        const bool counted =
            r.refuse_at > 0 && (r.count == r.refuse_at || (r.and_after && r.count > r.refuse_at));
        if (counted || (r.refuse_bytes > 0 && bytes >= r.refuse_bytes)) {
            ++r.refused;
            return nullptr;
        }
    }
    return std::malloc(bytes);
}

// Puts the refusing source under the toolkit's allocator for one test.
class RefusingMemory {
  public:
    RefusingMemory() : previous_(toolkit::set_raw_memory({&refusing_allocate, nullptr})) {
        g_refusals = {};
    }
    RefusingMemory(const RefusingMemory&) = delete;
    RefusingMemory& operator=(const RefusingMemory&) = delete;
    ~RefusingMemory() {
        toolkit::set_raw_memory(previous_);
        g_refusals = {};
    }

  private:
    toolkit::RawMemory previous_;
};

void expect_dropped_with_the_message(AppFixture& f) {
    EXPECT_EQ(f.last_draw, nullptr);
    EXPECT_FALSE(f.context.in_frame());
    EXPECT_EQ(ImGui::GetCurrentContext()->CurrentWindowStack.Size, 0);
    EXPECT_EQ(ImGui::GetCurrentContext()->ColorStack.Size, 0);
    ASSERT_TRUE(f.app.message_box);
    EXPECT_EQ(f.app.message_box->text, kFrameOutOfMemoryText);
}

// A panel that draws many lines, as the grid draws a copy outline over a
// million rows: the window's draw list must grow to megabytes, and that
// growth is refused. The frame is dropped with the memory message, the next
// frames draw, and with memory enough again the same lines draw in full.
TEST(FrameOutOfMemory, ARefusedDrawListGrowthDropsTheFrameAndTheNextDraw) {
    RefusingMemory memory;
    AppFixture f;
    // As the window's renderer says: a list of more than 65,536 vertices
    // draws in parts.
    ImGui::GetIO().BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    constexpr int kLines = 200'000;
    bool refuse = true;
    f.app.panels.grid_view = [&](AppAccess&, toolkit::Context&) {
        ImGui::BeginChild("lines");
        ImGui::PushID("many");
        ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(1, 2, 3, 255));
        g_refusals.armed = refuse;
        g_refusals.refuse_bytes = std::size_t{1} << 20;
        ImDrawList& list = *ImGui::GetWindowDrawList();
        for (int i = 0; i < kLines; ++i) {
            const float y = static_cast<float>(i % 800);
            list.AddLine(ImVec2(10, y), ImVec2(200, y + 1), IM_COL32(0, 0, 0, 255));
        }
        g_refusals.armed = false;
        ImGui::PopStyleColor();
        ImGui::PopID();
        ImGui::EndChild();
    };
    f.frame();
    EXPECT_GT(g_refusals.refused, 0u);
    expect_dropped_with_the_message(f);

    refuse = false;
    f.frame();
    ASSERT_NE(f.last_draw, nullptr);
    EXPECT_GT(f.last_draw->CmdListsCount, 0);
    int vertices = 0;
    for (int i = 0; i < f.last_draw->CmdListsCount; ++i)
        vertices += f.last_draw->CmdLists[i]->VtxBuffer.Size;
    EXPECT_GE(vertices, kLines * 4) << "every line is drawn once memory is there";
    f.frame();
    EXPECT_NE(f.last_draw, nullptr);
}

// Each allocation of the library refused in turn, from the middle of a
// panel's drawing to the end of the frame (a new window and child, a table,
// widgets, lines, the frame's closing and its draw data), alone or with
// every one after it as when memory has run out: the frame is dropped (or,
// refused only while it builds its draw data, finishes), and the frames
// after it draw. Each round starts a program of its own, whose first
// drawing of the panel allocates for all of it.
class FrameOutOfMemoryAt : public ::testing::TestWithParam<bool> {};

void draw_windows_table_and_lines(bool arm) {
    if (arm) g_refusals.armed = true;
    ImGui::BeginChild("outer", ImVec2(600, 400));
    ImGui::PushID("rows");
    ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(1, 2, 3, 255));
    ImGui::TextUnformatted("a text");
    ImGui::Button("button");
    if (ImGui::BeginTable("table", 2)) {
        for (int row = 0; row < 8; ++row) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::Text("%d", row);
            ImGui::TableNextColumn();
            ImGui::TextUnformatted("cell");
        }
        ImGui::EndTable();
    }
    ImGui::BeginChild("inner", ImVec2(200, 100), true);
    ImDrawList& list = *ImGui::GetWindowDrawList();
    for (int i = 0; i < 2'000; ++i) list.AddLine(ImVec2(0, 0), ImVec2(50, 50), 0xff000000);
    ImGui::EndChild();
    ImGui::PopStyleColor();
    ImGui::PopID();
    ImGui::EndChild();
}

TEST_P(FrameOutOfMemoryAt, EachAllocationOfAFrameRefusedInTurnIsRecovered) {
    RefusingMemory memory;
    std::size_t refused_rounds = 0;
    for (std::size_t round = 1;; ++round) {
        SCOPED_TRACE("allocation " + std::to_string(round));
        AppFixture f;
        bool arm = true;
        f.app.panels.grid_view = [&](AppAccess&, toolkit::Context&) {
            draw_windows_table_and_lines(arm);
        };
        g_refusals = {};
        g_refusals.refuse_at = round;
        g_refusals.and_after = GetParam();
        f.frame();
        arm = false;
        g_refusals.armed = false;
        if (g_refusals.refused == 0) break;
        ++refused_rounds;
        if (!f.last_draw) expect_dropped_with_the_message(f);
        f.app.message_box.reset();
        f.frame();
        f.frame();
        ASSERT_NE(f.last_draw, nullptr);
        EXPECT_GT(f.last_draw->CmdListsCount, 0);
        ASSERT_LT(round, 10'000u) << "a frame of ten thousand allocations";
    }
    EXPECT_GT(refused_rounds, 10u) << "the frame allocates for its new windows and table";
}

INSTANTIATE_TEST_SUITE_P(OneOrAllAfter, FrameOutOfMemoryAt, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "AndAllAfter" : "Alone"; });

}  // namespace
}  // namespace calvix::ui::test
