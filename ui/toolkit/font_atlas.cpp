// ui/toolkit/font_atlas.cpp — baking a Context's font definitions into the
// toolkit's atlas through FreeType: one font per distinct family list, its
// first face added and the later ones merged in (a merged face never
// replaces a glyph an earlier face has). The atlas holds a small base set of
// characters plus those texts asked for since.
#include <imgui.h>
#include <imgui_freetype.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>

#include "core/unicode.h"
#include "ui/toolkit/context.h"
#include "ui/toolkit/face_metrics.h"

namespace calvix::ui::toolkit {

namespace {

// Pixel size file faces are baked at; text of other sizes is scaled.
constexpr float kBakePixels = 16;
// The built-in face is a bitmap design for this size.
constexpr float kBuiltinPixels = 13;
// Every font draws at this size unless a caller asks for another.
constexpr float kDefaultPixels = 13;

// What every atlas holds: Latin with its common extensions, and the
// punctuation and marks the interface draws itself.
constexpr std::array<std::pair<char32_t, char32_t>, 13> kBaseRanges{{
    {0x0020, 0x017F},  // Basic Latin, Latin-1, Latin Extended-A
    {0x03A3, 0x03A3},  // Σ and Ω, which the Sum, Subtotal and Symbol icons draw
    {0x03A9, 0x03A9},
    {0x2010, 0x2027},  // dashes, quotes, bullet, ellipsis
    {0x2030, 0x203A},
    {0x20AC, 0x20AC},  // euro sign
    {0x2122, 0x2122},
    {0x2190, 0x2193},  // arrows
    {0x21E7, 0x21E7},  // the Shift mark of shortcut texts ("New sheet (⇧F11)")
    {0x2212, 0x2212},  // the minus sign of the Ungroup icon
    {0x2303, 0x2303},  // up arrowhead
    {0x2713, 0x2715},  // check marks, multiplication x
    {0xFFFD, 0xFFFD},
}};

constexpr char32_t kLargestBakeable = 0xFFFF;  // the toolkit's characters are 16-bit

bool in_base(char32_t c) noexcept {
    return std::ranges::any_of(kBaseRanges,
                               [c](const auto& r) { return c >= r.first && c <= r.second; });
}

}  // namespace

void Context::need_glyphs(std::string_view text) {
    if (atlas_owner_) {
        atlas_owner_->need_glyphs(text);
        return;
    }
    bool added = false;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = next_code_point(text, pos);
        if (c < 0x80 || c > kLargestBakeable || in_base(c)) continue;
        const auto it = std::ranges::lower_bound(extra_glyphs_, c);
        if (it != extra_glyphs_.end() && *it == c) continue;
        extra_glyphs_.insert(it, c);
        added = true;
    }
    if (!added) return;
    fonts_requested_ = true;
    repaint_.request();
}

bool Context::glyph_requested(char32_t c) const noexcept {
    if (atlas_owner_) return atlas_owner_->glyph_requested(c);
    return in_base(c) || std::ranges::binary_search(extra_glyphs_, c);
}

namespace {

// The name a family's font goes by in the atlas: a named family's own name;
// the stock proportional and monospace families are the interface's "ui" and
// "mono".
std::string_view family_label(const FontFamily& family) {
    switch (family.kind) {
        case FamilyKind::Proportional:
            return "ui";
        case FamilyKind::Monospace:
            return "mono";
        case FamilyKind::Named:
            break;
    }
    return family.name;
}

void name_config(ImFontConfig& config, std::string_view label) {
    const std::size_t n = std::min(label.size(), sizeof(config.Name) - 1);
    std::memcpy(config.Name, label.data(), n);
    config.Name[n] = '\0';
}

// Text is drawn scaled from the baked size, so a glyph one texel high (a
// hyphen, a dash, an underscore) becomes a quad thinner than a pixel; one
// that falls between two rows of pixel centres is not drawn at all (hyphens
// vanished from 13.5 px names). Each quad grows by half a texel on every
// side into the transparent padding round its glyph: the picture is the
// same, since the mapping from quad to texture is unchanged and the added
// border samples no further than the padding texel's centre, but a quad is
// now at least one pixel across down to half the baked size.
void widen_glyph_quads(ImFontAtlas& atlas) {
    if (atlas.TexGlyphPadding < 1 || atlas.TexWidth <= 0 || atlas.TexHeight <= 0) return;
    const float du = 0.5f / static_cast<float>(atlas.TexWidth);
    const float dv = 0.5f / static_cast<float>(atlas.TexHeight);
    for (ImFont* font : atlas.Fonts) {
        for (ImFontGlyph& g : font->Glyphs) {
            if (!g.Visible) continue;
            g.X0 -= 0.5f;
            g.Y0 -= 0.5f;
            g.X1 += 0.5f;
            g.Y1 += 0.5f;
            g.U0 -= du;
            g.V0 -= dv;
            g.U1 += du;
            g.V1 += dv;
        }
    }
}

}  // namespace

// The atlas copies the bytes of a face it does not own as the face is added,
// at every build: a CJK collection is 20 MB and is merged into several
// fonts, so a build spent most of its time copying and touching fresh
// memory. baked_fonts_ keeps each face's bytes alive for as long as the
// atlas reads them, so the atlas is handed them as its own, and they are
// marked as not its own again before it would free them: before each clear
// and before the context that owns the atlas is destroyed.
void Context::disown_font_data(ImFontAtlas& atlas) const noexcept {
    for (ImFontConfig& config : atlas.ConfigData)
        for (const auto& [name, data] : baked_fonts_.font_data)
            if (data.bytes && config.FontData == data.bytes->data())
                config.FontDataOwnedByAtlas = false;
}

void Context::build_font_atlas() {
    ImGuiIO& io = ImGui::GetIO();
    ImFontAtlas& atlas = *io.Fonts;
    disown_font_data(atlas);
    atlas.Clear();
    baked_fonts_ = fonts_;
    atlas.FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
    family_fonts_.clear();

    // Ranges: pairs of first and last character, zero-terminated.
    glyph_ranges_.clear();
    for (const auto& [first, last] : kBaseRanges) {
        glyph_ranges_.push_back(static_cast<std::uint16_t>(first));
        glyph_ranges_.push_back(static_cast<std::uint16_t>(last));
    }
    for (std::size_t i = 0; i < extra_glyphs_.size();) {
        std::size_t j = i;
        while (j + 1 < extra_glyphs_.size() && extra_glyphs_[j + 1] == extra_glyphs_[j] + 1) ++j;
        glyph_ranges_.push_back(static_cast<std::uint16_t>(extra_glyphs_[i]));
        glyph_ranges_.push_back(static_cast<std::uint16_t>(extra_glyphs_[j]));
        i = j + 1;
    }
    glyph_ranges_.push_back(0);
    const auto* ranges = reinterpret_cast<const ImWchar*>(glyph_ranges_.data());

    // A face's metrics are read once per build, however many families use it.
    std::map<std::pair<const void*, std::uint32_t>, std::optional<float>> em_shares;
    const auto em_share = [&](const FontData& data) {
        const auto key = std::pair<const void*, std::uint32_t>(data.bytes.get(), data.index);
        auto [it, fresh] = em_shares.try_emplace(key);
        if (fresh) it->second = em_share_of_line(data);
        return it->second;
    };

    // Each baked font carries the name of the first family that uses it, so
    // that drawing code can find a family's font in the atlas by its name.
    const auto bake = [&](const std::vector<std::string>& names,
                          std::string_view label) -> ImFont* {
        ImFont* font = nullptr;
        const FontData* first = names.empty() ? nullptr : baked_fonts_.find(names.front());
        const float pixels = first && !first->builtin() ? kBakePixels : kBuiltinPixels;
        // The builder scales each face to the same line height; a face
        // whose em takes a smaller share of its line (the CJK faces, which
        // leave more room above and below) would draw its characters
        // smaller than the first face's. Merged faces are sized so that
        // their em matches the first face's.
        std::optional<float> lead_em;
        for (const std::string& name : names) {
            const FontData* data = baked_fonts_.find(name);
            if (!data || (!data->builtin() && data->bytes->empty())) continue;
            ImFontConfig config;
            config.MergeMode = font != nullptr;
            if (!config.MergeMode) name_config(config, label);
            float face_pixels = pixels;
            if (!config.MergeMode)
                lead_em = em_share(*data);
            else if (lead_em)
                if (const std::optional<float> em = em_share(*data))
                    // The builder takes whole pixels, cutting off the rest.
                    face_pixels = std::round(pixels * *lead_em / *em);
            config.SizePixels = face_pixels;
            config.GlyphRanges = ranges;
            ImFont* made = nullptr;
            if (data->builtin()) {
                made = atlas.AddFontDefault(&config);
            } else {
                config.FontDataOwnedByAtlas = true;  // not copied; see disown_font_data
                config.FontNo = static_cast<int>(data->index);
                made = atlas.AddFontFromMemoryTTF(const_cast<std::uint8_t*>(data->bytes->data()),
                                                  static_cast<int>(data->bytes->size()),
                                                  face_pixels, &config, ranges);
            }
            if (!font) font = made;
        }
        if (!font) {
            ImFontConfig config;
            config.SizePixels = kBuiltinPixels;
            name_config(config, label);
            font = atlas.AddFontDefault(&config);
        }
        return font;
    };

    // The proportional family first: the toolkit's widgets draw with it.
    const FontFamily proportional{FamilyKind::Proportional, {}};
    std::map<std::vector<std::string>, ImFont*> by_list;
    const auto font_for = [&](const std::vector<std::string>& names, const FontFamily& family) {
        auto [it, fresh] = by_list.try_emplace(names, nullptr);
        if (fresh) it->second = bake(names, family_label(family));
        return it->second;
    };
    static const std::vector<std::string> kNone;
    const std::vector<std::string>* prop_list = baked_fonts_.family(proportional);
    family_fonts_[proportional] = font_for(prop_list ? *prop_list : kNone, proportional);
    for (const auto& [family, names] : baked_fonts_.families)
        family_fonts_[family] = font_for(names, family);

    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    atlas.GetTexDataAsRGBA32(&pixels, &w, &h);
    if (!atlas.IsBuilt() || !pixels) {
        // A face the builder refused: fall back to the built-in face alone so
        // that the toolkit always has a font.
        disown_font_data(atlas);
        atlas.Clear();
        family_fonts_.clear();
        ImFontConfig config;
        config.SizePixels = kBuiltinPixels;
        ImFont* builtin = atlas.AddFontDefault(&config);
        atlas.GetTexDataAsRGBA32(&pixels, &w, &h);
        family_fonts_[proportional] = builtin;
    }
    widen_glyph_quads(atlas);
    for (ImFont* f : atlas.Fonts) f->Scale = kDefaultPixels / f->FontSize;
    io.FontDefault = family_fonts_[proportional];
}

ImFont* Context::font(const FontFamily& family) const noexcept {
    if (atlas_owner_) return atlas_owner_->font(family);
    auto it = family_fonts_.find(family);
    if (it == family_fonts_.end())
        it = family_fonts_.find(FontFamily{FamilyKind::Proportional, {}});
    return it == family_fonts_.end() ? nullptr : it->second;
}

bool Context::has_glyph(const FontFamily& family, char32_t c) const noexcept {
    if (c > kLargestBakeable) return false;
    const ImFont* f = font(family);
    return f && const_cast<ImFont*>(f)->FindGlyphNoFallback(static_cast<ImWchar>(c)) != nullptr;
}

std::size_t Context::atlas_bytes() const noexcept {
    if (atlas_owner_) return atlas_owner_->atlas_bytes();
    make_current();
    const ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    return static_cast<std::size_t>(atlas->TexWidth) * static_cast<std::size_t>(atlas->TexHeight) *
           4;
}

}  // namespace calvix::ui::toolkit
