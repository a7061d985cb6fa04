// ui/theme/tests/tr_glyph_coverage_test.cpp — no tofu: every character of
// every translation in the language tables has a glyph in some face of the
// interface family ("ui") as the font set-up builds it for that language,
// on a machine with the packages of scripts/deps.sh (DejaVu for Greek,
// Cyrillic and Vietnamese, Noto Sans CJK for Chinese, Japanese and Korean).
#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/unicode.h"
#include "ui/i18n/tables.h"
#include "ui/theme/font_setup.h"

namespace calvix::ui::theme {
namespace {

using toolkit::FontFamily;

// The glyph lookups of the faces of one family list, in order.
class FaceChain {
  public:
    FaceChain(const toolkit::FontDefinitions& fonts, const std::vector<std::string>& names) {
        FT_Init_FreeType(&library_);
        for (const std::string& name : names) {
            const toolkit::FontData* data = fonts.find(name);
            if (!data) continue;
            if (data->builtin()) {
                builtin_ = true;  // the toolkit's own face: printable ASCII
                continue;
            }
            FT_Face face = nullptr;
            if (FT_New_Memory_Face(library_, data->bytes->data(),
                                   static_cast<FT_Long>(data->bytes->size()),
                                   static_cast<FT_Long>(data->index), &face) == 0)
                faces_.push_back(face);
        }
    }
    ~FaceChain() {
        for (FT_Face f : faces_) FT_Done_Face(f);
        FT_Done_FreeType(library_);
    }
    FaceChain(const FaceChain&) = delete;
    FaceChain& operator=(const FaceChain&) = delete;

    bool covers(char32_t c) const {
        if (c == '\n') return true;
        if (builtin_ && c >= 0x20 && c < 0x7F) return true;
        for (FT_Face f : faces_)
            if (FT_Get_Char_Index(f, c) != 0) return true;
        return false;
    }
    std::size_t faces() const { return faces_.size(); }

  private:
    FT_Library library_ = nullptr;
    std::vector<FT_Face> faces_;
    bool builtin_ = false;
};

// The marks the interface draws with a stand-in when its font lacks them.
char32_t stand_in(char32_t c) {
    switch (c) {
        case 0x2715:
            return 0x00D7;
        case 0x2713:
            return 0x2714;
        case 0x2303:
            return '^';
        default:
            return c;
    }
}

TEST(TrGlyphCoverage, EveryTranslatedCharacterHasAGlyphInTheInterfaceFont) {
    for (const Language l : Language::ALL) {
        if (l == Language::English) continue;
        const toolkit::FontDefinitions fonts = setup_fonts(l.index(), nullptr);
        const auto* names = fonts.family(FontFamily::named("ui"));
        ASSERT_NE(names, nullptr);
        const FaceChain chain(fonts, *names);
        ASSERT_GT(chain.faces(), 0u) << l.code();
        // A chain that lacks the script altogether reads as a fault, not as a
        // table without such characters.
        if (l == Language::Japanese || l == Language::ChineseSimplified)
            EXPECT_TRUE(chain.covers(0x8868));
        if (l == Language::Korean) EXPECT_TRUE(chain.covers(0xD55C));
        std::map<char32_t, std::string> missing;
        for (std::size_t i = 0; i < table_size(l); ++i) {
            const TableEntry e = table_entry(l, i);
            for (std::size_t at = 0; at < e.text.size();) {
                const char32_t c = next_code_point(e.text, at);
                if (!chain.covers(c) && !chain.covers(stand_in(c)))
                    missing.emplace(c, std::string(e.key));
            }
        }
        for (const auto& [c, key] : missing)
            ADD_FAILURE() << l.code() << ": no glyph for U+" << std::hex
                          << static_cast<std::uint32_t>(c) << " (first in the text of \"" << key
                          << "\")";
    }
}

}  // namespace
}  // namespace calvix::ui::theme
