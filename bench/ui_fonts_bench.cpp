// The font set-up after the first (served by the file cache), and the size
// of the atlas texture for English and for Japanese text.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/unicode.h"
#include "ui/theme/font_setup.h"
#include "ui/toolkit/context.h"

namespace {

using namespace calvix::ui;

void BM_FontSetupCached(benchmark::State& state) {
    benchmark::DoNotOptimize(theme::setup_fonts(0));
    const std::uint64_t reads = theme::font_file_reads();
    for (auto _ : state) benchmark::DoNotOptimize(theme::setup_fonts(0));
    state.SetItemsProcessed(state.iterations());
    state.counters["file_reads"] = static_cast<double>(theme::font_file_reads() - reads);
}
BENCHMARK(BM_FontSetupCached);

// Every character of the toolkit's Japanese set: kana, CJK punctuation and
// the common kanji.
std::string japanese_text() {
    toolkit::Context scratch;
    scratch.make_current();
    std::string text;
    for (const ImWchar* r = ImGui::GetIO().Fonts->GetGlyphRangesJapanese(); r[0]; r += 2)
        for (char32_t c = r[0]; c <= r[1]; ++c) calvix::append_utf8(text, c);
    return text;
}

// Machines without a CJK candidate font: a CJK face found elsewhere is
// placed where the Japanese candidates look for Windows fonts (WINDIR points
// at a scratch folder), so that the Japanese figure includes CJK glyphs.
bool provide_cjk_face() {
    namespace fs = std::filesystem;
    const fs::path face = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
    if (!fs::exists(face)) return false;
    const fs::path dir = fs::temp_directory_path() / "calvix-bench-fonts";
    std::error_code ec;
    fs::create_directories(dir, ec);
    fs::copy_file(face, dir / "win\\Fonts\\YuGothR.ttc", fs::copy_options::overwrite_existing, ec);
    if (ec) return false;
    ::setenv("WINDIR", (dir / "win").c_str(), 1);
    return true;
}

void BM_FontAtlas(benchmark::State& state) {
    const bool japanese = state.range(0) != 0;
    if (japanese) state.counters["cjk_face_added"] = provide_cjk_face() ? 1 : 0;
    const std::string text = japanese ? japanese_text() : std::string("Sheet1 Total 12.50");
    std::size_t bytes = 0;
    for (auto _ : state) {
        toolkit::Context context;
        context.install_fonts(theme::setup_fonts(japanese ? theme::kJapaneseLanguage : 0));
        context.need_glyphs(text);
        context.begin_frame(toolkit::RawInput{});
        context.end_frame();
        bytes = context.atlas_bytes();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters[japanese ? "atlas_bytes_ja" : "atlas_bytes_en"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FontAtlas)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
