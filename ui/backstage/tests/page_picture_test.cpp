// The page picture: a recorded page's operations land where the page puts
// them at the picture's scale, clips last until their restore, concave
// fills keep their notches, and text spans its printed width and turns
// with its angle.
#include "ui/backstage/page_picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "ui/app/tests/app_fixture.h"

namespace calvix::ui::test {
namespace {

using backstage::paint_page_picture;

// A Letter page painted at half size into (0, 0)–(306, 396).
struct PictureFixture : AppFixture {
    ImDrawList list{ImGui::GetDrawListSharedData()};
    pdf::PdfPage page{612, 792};

    PictureFixture() {
        page.record = true;
        list._ResetForNewFrame();
        list.PushClipRect(ImVec2(0, 0), ImVec2(1000, 1000));
    }
    void paint() { paint_page_picture(list, page, ImVec2(0, 0), ImVec2(306, 396), {}); }
    // The bounds of the vertices added from `first` on.
    ImVec4 bounds(int first = 0) const {
        ImVec4 b(1e9f, 1e9f, -1e9f, -1e9f);
        for (int i = first; i < list.VtxBuffer.Size; ++i) {
            const ImVec2 p = list.VtxBuffer[i].pos;
            b = ImVec4(std::min(b.x, p.x), std::min(b.y, p.y), std::max(b.z, p.x),
                       std::max(b.w, p.y));
        }
        return b;
    }
    // The area the index buffer's triangles cover.
    float triangle_area() const {
        float area = 0;
        for (int i = 0; i + 2 < list.IdxBuffer.Size; i += 3) {
            const ImVec2 a = list.VtxBuffer[list.IdxBuffer[i]].pos;
            const ImVec2 b = list.VtxBuffer[list.IdxBuffer[i + 1]].pos;
            const ImVec2 c = list.VtxBuffer[list.IdxBuffer[i + 2]].pos;
            area += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
        }
        return area;
    }
};

TEST(PagePicture, ShapesLandAtThePicturesScale) {
    PictureFixture f;
    f.page.fill_rect(72, 72, 144, 36, 0x0000FF);  // red
    f.paint();
    const ImVec4 b = f.bounds();
    EXPECT_NEAR(b.x, 36, 0.01);
    EXPECT_NEAR(b.y, 36, 0.01);
    EXPECT_NEAR(b.z, 108, 0.01);
    EXPECT_NEAR(b.w, 54, 0.01);
    EXPECT_EQ(f.list.VtxBuffer[0].col, 0xFF0000FFu) << "opaque red in the toolkit's byte order";
}

TEST(PagePicture, AClipLastsUntilItsRestore) {
    PictureFixture f;
    f.page.save();
    f.page.clip_rect(100, 100, 200, 100);
    f.page.fill_rect(0, 0, 612, 792, 0);
    f.page.restore();
    f.page.fill_rect(0, 0, 10, 10, 0);
    f.page.clip_rect(0, 0, 20, 20);  // outside any save: to the end
    f.paint();
    ASSERT_GE(f.list.CmdBuffer.Size, 2);
    const ImVec4 clipped = f.list.CmdBuffer[0].ClipRect;
    EXPECT_FLOAT_EQ(clipped.x, 50);
    EXPECT_FLOAT_EQ(clipped.y, 50);
    EXPECT_FLOAT_EQ(clipped.z, 150);
    EXPECT_FLOAT_EQ(clipped.w, 100);
    EXPECT_FLOAT_EQ(f.list.CmdBuffer[1].ClipRect.z, 1000) << "the restore ended the clip";
    EXPECT_EQ(f.list._ClipRectStack.Size, 1) << "every clip pushed was popped";
}

TEST(PagePicture, AConcaveFillKeepsItsNotch) {
    PictureFixture f;
    // An L of 3 squares of 100 points: 30,000 square points, 7,500 at half
    // size; its hull would be 10,000.
    const pdf::PdfPoint l[] = {{0, 0}, {200, 0}, {200, 100}, {100, 100}, {100, 200}, {0, 200}};
    f.page.polygon(l, 0x00FF00, std::nullopt);
    f.paint();
    EXPECT_NEAR(f.triangle_area(), 7500, 1);
}

TEST(PagePicture, TextSpansItsPrintedWidthAndTurns) {
    const std::string text = "Quarterly revenue";
    const float printed = pdf::pdf_text_width(text, 20, false) / 2;  // at half size
    struct Case {
        float angle;
        bool along_x;
    };
    for (const Case c : {Case{0, true}, Case{std::numbers::pi_v<float> / 2, false}}) {
        PictureFixture f;
        f.page.text(100, 200, 20, pdf::PdfStandardFont::Helvetica, 0, text, c.angle);
        f.paint();
        ASSERT_GT(f.list.VtxBuffer.Size, 0);
        const ImVec4 b = f.bounds();
        // The base point is (50, 100); glyphs stand off it by their bearings.
        if (c.along_x) {
            EXPECT_NEAR(b.x, 50, 2);
            EXPECT_NEAR(b.z, 50 + printed, 2);
            EXPECT_LT(b.w, 100 + 4) << "the text stands on its baseline";
        } else {
            EXPECT_NEAR(b.y, 100, 2);
            EXPECT_NEAR(b.w, 100 + printed, 2);
            EXPECT_GT(b.x, 50 - 4) << "turned clockwise, its top faces right";
        }
    }
}

}  // namespace
}  // namespace calvix::ui::test
