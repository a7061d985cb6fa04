// The atlas bakes the installed faces and grows when a text needs
// characters it was not built with.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "ui/toolkit/context.h"

namespace calvix::ui::toolkit {
namespace {

const std::filesystem::path kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

FontDefinitions dejavu_fonts() {
    std::ifstream in(kDejaVu, std::ios::binary);
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(
        std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    FontDefinitions d = FontDefinitions::toolkit_default();
    d.insert("dv", FontData{bytes, 0});
    d.families[FontFamily{FamilyKind::Proportional, {}}] = {"dv", std::string(kBuiltinFontName)};
    d.families[FontFamily::named("ui")] = {"dv"};
    return d;
}

void run_frame(Context& context) {
    context.begin_frame(RawInput{});
    context.end_frame();
}

TEST(FontAtlas, TextOutsideTheBaseSetIsBakedBeforeTheNextFrame) {
    if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << "DejaVu Sans is not installed";
    Context context;
    context.install_fonts(dejavu_fonts());
    ASSERT_TRUE(context.take_fonts_changed());
    const FontFamily ui = FontFamily::named("ui");
    EXPECT_TRUE(context.has_glyph(ui, U'\u2713'));
    EXPECT_FALSE(context.has_glyph(ui, U'\u03B1'));  // Greek is not in the base set
    const std::size_t before = context.atlas_bytes();

    context.begin_frame(RawInput{});
    context.need_glyphs("\u03B1\u03B2 abc");
    EXPECT_FALSE(context.has_glyph(ui, U'\u03B1'));  // the atlas is locked during a frame
    context.end_frame();
    run_frame(context);
    EXPECT_TRUE(context.take_fonts_changed());
    EXPECT_TRUE(context.has_glyph(ui, U'\u03B1'));
    EXPECT_TRUE(context.glyph_requested(U'\u03B2'));
    EXPECT_GE(context.atlas_bytes(), before);

    // Known characters (and those beyond 16 bits) ask for nothing more.
    context.need_glyphs("\u03B1 plain \U0001F600");
    run_frame(context);
    EXPECT_FALSE(context.take_fonts_changed());
}

TEST(FontAtlas, TypedTextIsBakedInTheFrameThatReceivesIt) {
    if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << "DejaVu Sans is not installed";
    Context context;
    context.install_fonts(dejavu_fonts());
    RawInput input;
    input.events.push_back(TextEvent{"\u05D0"});  // Hebrew alef
    context.begin_frame(std::move(input));
    EXPECT_TRUE(context.has_glyph(FontFamily::named("ui"), U'\u05D0'));
    context.end_frame();
}

TEST(FontAtlas, FamiliesNotNamedDrawWithTheProportionalFont) {
    Context context;  // the toolkit's defaults
    ASSERT_NE(context.font(FontFamily::named("cell")), nullptr);
    EXPECT_EQ(context.font(FontFamily::named("cell")),
              context.font(FontFamily{FamilyKind::Proportional, {}}));
    EXPECT_TRUE(context.has_glyph(FontFamily::named("cell"), U'A'));
}

TEST(FontAtlas, AFaceTheBuilderRefusesLeavesTheBuiltInFace) {
    Context context;
    FontDefinitions d = FontDefinitions::toolkit_default();
    d.insert("junk", FontData{std::make_shared<const std::vector<std::uint8_t>>(4096, 0x5A), 0});
    d.insert("empty", FontData{std::make_shared<const std::vector<std::uint8_t>>(), 0});
    d.families[FontFamily{FamilyKind::Proportional, {}}] = {"empty", "junk"};
    context.install_fonts(std::move(d));
    ASSERT_NE(context.font(FontFamily{FamilyKind::Proportional, {}}), nullptr);
    EXPECT_TRUE(context.has_glyph(FontFamily{FamilyKind::Proportional, {}}, U'A'));
    run_frame(context);
    EXPECT_GT(context.atlas_bytes(), 0u);
}

}  // namespace
}  // namespace calvix::ui::toolkit

namespace calvix::ui::toolkit {
namespace {

TEST(FontAtlas, AContextForAnotherWindowDrawsWithTheOwnersAtlas) {
    if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << "DejaVu Sans is not installed";
    Context owner;
    owner.install_fonts(dejavu_fonts());
    Context other(owner, 800, 600);
    const FontFamily ui = FontFamily::named("ui");
    EXPECT_EQ(other.font(ui), owner.font(ui));
    EXPECT_EQ(other.atlas_bytes(), owner.atlas_bytes());
    other.install_default_fonts();
    EXPECT_EQ(other.font(ui), owner.font(ui)) << "only the owner installs fonts";

    // Characters typed in the other window are baked by the owner, whose
    // next frame rebuilds the one atlas; the other window's frames follow.
    ASSERT_FALSE(owner.has_glyph(ui, U'\u03B1'));
    other.begin_frame(RawInput{.events = {TextEvent{"\u03B1"}}});
    other.end_frame();
    run_frame(owner);
    EXPECT_TRUE(owner.has_glyph(ui, U'\u03B1'));
    EXPECT_TRUE(other.has_glyph(ui, U'\u03B1'));
    other.begin_frame(RawInput{});
    EXPECT_EQ(ImGui::GetFont(), owner.font(FontFamily{FamilyKind::Proportional, {}}));
    other.end_frame();
}

}  // namespace
}  // namespace calvix::ui::toolkit

namespace calvix::ui::toolkit {
namespace {

// Whether a span drawn from `a` to `b` (in pixels from a whole-pixel
// origin) covers some pixel's centre, so the rasteriser draws it at all.
bool covers_a_pixel_centre(float a, float b) {
    for (float n = std::floor(a) - 1; n <= std::ceil(b) + 1; ++n)
        if (a <= n + 0.5f && n + 0.5f < b) return true;
    return false;
}

TEST(FontAtlas, ThinGlyphsStayVisibleAtEverySizeTheInterfaceScalesTo) {
    if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << "DejaVu Sans is not installed";
    Context context;
    context.install_fonts(dejavu_fonts());
    ImFont* font = context.font(FontFamily::named("ui"));
    ASSERT_NE(font, nullptr);
    // Text starts on a whole pixel (the toolkit floors the origin); each
    // glyph's quad is its baked box scaled. A quad between two pixel
    // centres draws nothing: a hyphen at 13.5 px vanished so.
    for (float size = 10; size <= 20; size += 0.5f) {
        const float k = size / font->FontSize;
        for (const char* glyphs : {"-_.,:;'|!il1", "abcdefghijklmnopqrstuvwxyz", "\u2013\u2014"}) {
            const std::string text = glyphs;
            for (std::size_t pos = 0; pos < text.size();) {
                unsigned c = 0;
                pos += static_cast<std::size_t>(
                    ImTextCharFromUtf8(&c, text.c_str() + pos, text.c_str() + text.size()));
                const ImFontGlyph* g = font->FindGlyphNoFallback(static_cast<ImWchar>(c));
                ASSERT_NE(g, nullptr) << c;
                SCOPED_TRACE(testing::Message()
                             << "U+" << std::hex << c << std::dec << " at " << size << " px");
                EXPECT_TRUE(covers_a_pixel_centre(g->Y0 * k, g->Y1 * k));
                EXPECT_TRUE(covers_a_pixel_centre(g->X0 * k, g->X1 * k));
            }
        }
    }
}

}  // namespace
}  // namespace calvix::ui::toolkit

namespace calvix::ui::toolkit {
namespace {

const std::filesystem::path kNotoCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

std::shared_ptr<const std::vector<std::uint8_t>> file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::make_shared<const std::vector<std::uint8_t>>(std::istreambuf_iterator<char>(in),
                                                             std::istreambuf_iterator<char>());
}

// A CJK face merged behind a Latin one draws its characters at the same
// size: its ideographs are one em wide, as wide as the Latin face's em
// dash, and stand taller than a Latin capital. (Noto Sans CJK reserves
// more room above and below its em than DejaVu Sans; baked to the same
// line height, its ideographs came out a fifth smaller.)
TEST(FontAtlas, AMergedCjkFaceDrawsAtTheSizeOfTheFaceBeforeIt) {
    if (!std::filesystem::exists(kDejaVu) || !std::filesystem::exists(kNotoCjk))
        GTEST_SKIP() << "DejaVu Sans or Noto Sans CJK is not installed";
    FontDefinitions d = FontDefinitions::toolkit_default();
    d.insert("dv", FontData{file_bytes(kDejaVu), 0});
    d.insert("cjk", FontData{file_bytes(kNotoCjk), 2});
    d.families[FontFamily{FamilyKind::Proportional, {}}] = {"dv", "cjk"};
    d.families[FontFamily::named("ui")] = {"dv", "cjk"};
    Context context;
    context.install_fonts(std::move(d));
    context.need_glyphs("\u65E5\u4E2D\uD55C\u3042");
    run_frame(context);
    run_frame(context);
    ImFont* font = context.font(FontFamily::named("ui"));
    ASSERT_NE(font, nullptr);
    const auto glyph = [&](char32_t c) {
        const ImFontGlyph* g = font->FindGlyphNoFallback(static_cast<ImWchar>(c));
        EXPECT_NE(g, nullptr) << "U+" << std::hex << static_cast<unsigned>(c);
        return g;
    };
    const ImFontGlyph* dash = glyph(U'\u2014');
    const ImFontGlyph* capital = glyph(U'H');
    ASSERT_TRUE(dash && capital);
    const float cap_height = capital->Y1 - capital->Y0;
    for (const char32_t c : {U'\u65E5', U'\u4E2D', U'\uD55C'}) {
        const ImFontGlyph* g = glyph(c);
        ASSERT_NE(g, nullptr);
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<unsigned>(c));
        // Hinting may move an advance by a pixel of the 14 an em takes.
        EXPECT_NEAR(g->AdvanceX / dash->AdvanceX, 1.0f, 0.1f);
        EXPECT_GT(g->Y1 - g->Y0, cap_height);
    }
}

}  // namespace
}  // namespace calvix::ui::toolkit

namespace calvix::ui::toolkit {
namespace {

// The atlas reads a face's bytes where they lie (a CJK collection is 20 MB,
// merged into several fonts, and was copied at every build), and whatever it
// bakes or clears, the bytes stay their owner's: a rebuild for new
// characters, other fonts installed, the context's end.
TEST(FontAtlas, TheAtlasReadsTheFacesInPlaceAndLeavesThemToTheirOwner) {
    if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << "DejaVu Sans is not installed";
    const auto bytes = file_bytes(kDejaVu);
    const std::vector<std::uint8_t> original = *bytes;
    {
        Context context;
        FontDefinitions d = FontDefinitions::toolkit_default();
        d.insert("dv", FontData{bytes, 0});
        d.families[FontFamily{FamilyKind::Proportional, {}}] = {"dv"};
        d.families[FontFamily::named("ui")] = {"dv"};
        d.families[FontFamily{FamilyKind::Monospace, {}}] = {"dv", std::string(kBuiltinFontName)};
        context.install_fonts(std::move(d));
        const auto faces_read_in_place = [&] {
            context.make_current();
            int in_place = 0;
            for (const ImFontConfig& config : ImGui::GetIO().Fonts->ConfigData)
                if (config.FontData == bytes->data()) ++in_place;
            return in_place;
        };
        EXPECT_EQ(faces_read_in_place(), 2) << "one font of each list, none a copy";

        context.need_glyphs("\u03B1\u03B2");
        run_frame(context);
        run_frame(context);
        ASSERT_TRUE(context.has_glyph(FontFamily::named("ui"), U'\u03B1'));
        EXPECT_EQ(faces_read_in_place(), 2);

        context.install_default_fonts();
        run_frame(context);
        EXPECT_EQ(faces_read_in_place(), 0);
        EXPECT_TRUE(context.has_glyph(FontFamily{FamilyKind::Proportional, {}}, U'A'));
        context.install_fonts(dejavu_fonts());
        context.install_fonts([&] {
            FontDefinitions again = FontDefinitions::toolkit_default();
            again.insert("dv", FontData{bytes, 0});
            again.families[FontFamily{FamilyKind::Proportional, {}}] = {"dv"};
            return again;
        }());
        run_frame(context);
        EXPECT_EQ(faces_read_in_place(), 1);
    }
    EXPECT_EQ(bytes.use_count(), 1);
    EXPECT_EQ(*bytes, original);
}

}  // namespace
}  // namespace calvix::ui::toolkit
