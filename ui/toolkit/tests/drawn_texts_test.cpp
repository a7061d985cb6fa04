// Texts read back from a frame's glyph quads: each drawn line once, blanks
// where the pen skipped one, texts side by side apart, whatever drew them.
#include "ui/toolkit/drawn_texts.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <vector>

#include "ui/toolkit/context.h"

namespace calvix::ui::toolkit {
namespace {

// The texts of the second frame that draws `draw`: a new window that sizes
// itself is laid out unseen in its first.
std::vector<std::string> drawn(Context& context, const auto& draw) {
    for (int frame = 0; frame < 2; ++frame) {
        context.begin_frame(RawInput{});
        ImGui::SetNextWindowPos(ImVec2(10, 10));
        ImGui::Begin("texts", nullptr, ImGuiWindowFlags_AlwaysAutoResize);
        draw();
        ImGui::End();
        if (frame == 0) context.end_frame();
    }
    const ImDrawData* data = context.end_frame();
    GlyphIndex index;
    std::vector<std::string> out;
    for (const DrawnText& t : drawn_texts(*data, *ImGui::GetIO().Fonts, index))
        out.push_back(t.text);
    return out;
}

TEST(DrawnTexts, EachLineOfEachWidgetComesBackWhole) {
    Context context;
    context.install_default_fonts();
    context.begin_frame(RawInput{});
    context.end_frame();
    bool on = false;
    const std::vector<std::string> texts = drawn(context, [&] {
        ImGui::TextUnformatted("Find what:");
        ImGui::SameLine();
        ImGui::TextUnformatted("Replace");
        ImGui::Checkbox("Match entire cell contents", &on);
        ImGui::TextUnformatted("Find &\nSelect");
        ImGui::GetWindowDrawList()->AddText(ImGui::GetCursorScreenPos(), 0xFF000000u,
                                            "drawn  by hand");
        ImGui::Dummy(ImVec2(100, 20));
    });
    // The window's title comes first, then its items in drawing order; two
    // blanks in a row are more than a blank and part the line.
    const std::vector<std::string> want = {
        "texts",  "Find what:", "Replace", "Match entire cell contents",
        "Find &", "Select",     "drawn",   "by hand"};
    EXPECT_EQ(texts, want);
}

}  // namespace
}  // namespace calvix::ui::toolkit
