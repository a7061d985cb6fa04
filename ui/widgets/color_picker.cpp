// ui/widgets/color_picker.cpp — the picker's rows, its keyboard cursor, the
// More Colors editor and the colour conversions it needs.
#include "ui/widgets/color_picker.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cmath>
#include <variant>

#include "ui/toolkit/context.h"
#include "ui/toolkit/popup_look.h"
#include "ui/widgets/widget_response.h"

namespace calvix::ui {

namespace {

// The swatch size in points. The ring is drawn one point outside it, so it falls in the two-point
// gap the rows leave between swatches.
constexpr float kSwatchWidth = 16, kSwatchHeight = 14;
// The recent row takes these two fixed colours, while the theme and standard rows take their ring
// from the palette they are given.
constexpr theme::Color kRecentOutline{0xC8, 0xC8, 0xC8, 255};
constexpr theme::Color kRecentRing{0xE8, 0x7D, 0x2B, 255};
constexpr theme::Color kPreviewOutline{0xA0, 0xA0, 0xA0, 255};
// Where the editor starts when there is no recent colour, or when the newest one can't be read as
// hex.
constexpr model::Rgb kMoreColorsStart{0x44, 0x72, 0xC4};
// "#" and six digits. Both the text copied into the hex field and the field's buffer are sized by
// it.
constexpr std::size_t kHexFieldLength = 7;

theme::Color opaque(model::Rgb rgb) {
    return theme::Color{rgb.r, rgb.g, rgb.b, 255};
}

// The value 0 to 15 of a hex digit in either case, or -1, which parse_hex_color takes as a reason
// to refuse the whole text.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The code points Unicode counts as white space, so a no-break space pasted with a colour is
// trimmed too. The zero-width space U+200B is not one of them: the range stops at U+200A.
bool unicode_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// The code point that starts at `at` and its length in bytes.
std::pair<char32_t, std::size_t> decode_at(std::string_view s, std::size_t at) {
    // Plain char may be signed, and a byte of 0x80 or more would then be negative and pass for
    // ASCII in the next line.
    const auto b = static_cast<unsigned char>(s[at]);
    // The top bits of the lead byte give the length: 110 is two bytes, 1110 is three, and whatever
    // else is not ASCII counts as four. E3 80 80 has length 3 and decodes to U+3000.
    const std::size_t n = b < 0x80 ? 1 : b >> 5 == 6 ? 2 : b >> 4 == 14 ? 3 : 4;
    // A sequence cut off by the end of the text becomes U+FFFD. That is no white space, so
    // trimming stops there instead of reading past the end.
    if (at + n > s.size()) return {0xFFFD, 1};
    char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (std::size_t i = 1; i < n; ++i) c = c << 6 | (static_cast<unsigned char>(s[at + i]) & 0x3F);
    return {c, n};
}

// The result is a view into the caller's text, so it must not outlive that text.
std::string_view trim_unicode_space(std::string_view s) {
    while (!s.empty()) {
        const auto [c, n] = decode_at(s, 0);
        if (!unicode_space(c)) break;
        s.remove_prefix(n);
    }
    while (!s.empty()) {
        // Steps back from the last byte over continuation bytes (10xxxxxx) to the lead byte of the
        // last character.
        std::size_t start = s.size() - 1;
        while (start > 0 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
        const auto [c, n] = decode_at(s, start);
        // The decoded character must end exactly at the end of the text. Otherwise the tail is
        // malformed and stays as it is.
        if (!unicode_space(c) || start + n != s.size()) break;
        s.remove_suffix(n);
    }
    return s;
}

// One swatch: fill, optional outline inside, and the ring on the swatch
// grown by a point; corners rounded by 1. True on a primary click.
bool swatch(std::string_view id, theme::Color fill, std::optional<theme::Color> outline,
            theme::Color ring_color, bool ring_always) {
    // The callers pass the same id for each swatch of a row, so they must push an id of their own
    // around the call to keep the swatches apart.
    const Response r = interact(id, ImVec2(kSwatchWidth, kSwatchHeight));
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    dl.AddRectFilled(r.min, r.max, fill.packed(), 1);
    if (outline) dl.AddRect(r.min, r.max, outline->packed(), 1, 0, 1);
    // Hover and the keyboard cursor share one ring, so two swatches may be ringed at once.
    if (r.hovered || ring_always)
        dl.AddRect(ImVec2(r.min.x - 1, r.min.y - 1), ImVec2(r.max.x + 1, r.max.y + 1),
                   ring_color.packed(), 1, 0, 1.5f);
    return r.clicked;
}

model::Rgb rgb_of(std::uint32_t v) {
    return model::rgb_from_u32(v);
}

// Folds the frame's key events into flags. Order and number are lost: two presses of the right
// arrow in one frame move the cursor by one column.
PaletteKeys keys_of(const toolkit::Context& context) {
    PaletteKeys keys;
    for (const auto& e : const_cast<toolkit::Context&>(context).events()) {
        const auto* key = std::get_if<toolkit::KeyEvent>(&e);
        // Skips events that aren't keys, and key releases, which would otherwise move the cursor a
        // second time.
        if (!key || !key->pressed) continue;
        using toolkit::Key;
        keys.up = keys.up || key->key == Key::ArrowUp;
        keys.down = keys.down || key->key == Key::ArrowDown;
        keys.left = keys.left || key->key == Key::ArrowLeft;
        keys.right = keys.right || key->key == Key::ArrowRight;
        keys.enter = keys.enter || key->key == Key::Enter || key->key == Key::KeypadEnter;
    }
    return keys;
}

// Text and HSV are filled from the same colour, so the hex field and the picker agree from the
// first frame.
MoreColorsState editor_at(model::Rgb rgb) {
    const HsvColor hsv = srgb_to_hsv(rgb);
    return MoreColorsState{hex_color_text(rgb), hsv.hue, hsv.saturation, hsv.value, 1.0f};
}

// The editor's HSV is in linear light, so its fields must go through hsv_to_srgb and can't be
// scaled to bytes directly.
model::Rgb custom_rgb(const MoreColorsState& s) {
    return hsv_to_srgb(HsvColor{s.hue, s.saturation, s.value, s.alpha});
}

}  // namespace

std::string hex_color_text(std::uint32_t rgb) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text = "#";
    // Takes four bits at a time from bit 23 down, so 0x4472C4 gives "#4472C4". Bits above the 24th
    // are ignored.
    for (int shift = 20; shift >= 0; shift -= 4) text += kDigits[(rgb >> shift) & 0xF];
    return text;
}

std::string hex_color_text(model::Rgb rgb) {
    // Red and green are widened before the shift, so the packing is done in unsigned 32-bit
    // arithmetic.
    return hex_color_text(std::uint32_t(rgb.r) << 16 | std::uint32_t(rgb.g) << 8 | rgb.b);
}

std::optional<model::Rgb> parse_hex_color(std::string_view text) {
    std::string_view s = trim_unicode_space(text);
    if (!s.empty() && s.front() == '#') s.remove_prefix(1);
    std::array<int, 6> d{};
    // The length must be checked before the loop, which writes one entry of the six-entry array
    // for each character.
    if (s.size() != 3 && s.size() != 6) return std::nullopt;
    for (std::size_t i = 0; i < s.size(); ++i)
        if ((d[i] = hex_digit(s[i])) < 0) return std::nullopt;
    // A short digit stands for itself twice, and 17 is 16 + 1: "a" is 10 * 17 = 170, or 0xAA.
    if (s.size() == 3)
        return model::Rgb{std::uint8_t(d[0] * 17), std::uint8_t(d[1] * 17),
                          std::uint8_t(d[2] * 17)};
    return model::Rgb{std::uint8_t(d[0] * 16 + d[1]), std::uint8_t(d[2] * 16 + d[3]),
                      std::uint8_t(d[4] * 16 + d[5])};
}

void remember_recent_color(std::vector<std::string>& list, std::string_view color) {
    // The copy is made before the list changes, so `color` may be a view of one of the list's own
    // entries.
    std::string upper(color);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // The old entry goes before the new one is inserted, so a repeated colour moves to the front
    // and takes no second place. The match is exact, which is why the text is upper-cased first.
    std::erase(list, upper);
    list.insert(list.begin(), std::move(upper));
    if (list.size() > kMaxRecentColors) list.resize(kMaxRecentColors);
}

// The sRGB curve with its constants scaled by 255, so the byte needs no division first: 3294.6 is
// 12.92 * 255, 14.025 is 0.055 * 255 and 269.025 is 1.055 * 255. Bytes up to 10 lie on the
// straight part.
double srgb_to_linear(std::uint8_t b) noexcept {
    return b <= 10 ? b / 3294.6 : std::pow((b + 14.025) / 269.025, 2.4);
}

std::uint8_t linear_to_srgb(double v) noexcept {
    const double e = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
    // Clamped before the cast, because converting a double outside the byte's range is undefined.
    // Linear 1 gives 255, and so does anything above it.
    return static_cast<std::uint8_t>(std::clamp(std::round(e * 255), 0.0, 255.0));
}

// Works on linear light, so the value differs from that of an HSV taken from the sRGB bytes. Hue
// is in turns, 0 to 1, not in degrees.
HsvColor srgb_to_hsv(model::Rgb rgb) noexcept {
    const double r = srgb_to_linear(rgb.r), g = srgb_to_linear(rgb.g), b = srgb_to_linear(rgb.b);
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    double hue = 0;
    // A grey has no hue and keeps 0; going on would divide by zero.
    if (mx != mn) {
        // Six times the spread makes each branch cover a sixth of a turn on either side of its
        // primary, at 0, 1/3 and 2/3.
        const double d = (mx - mn) * 6;
        if (mx == r)
            hue = (g - b) / d;
        else if (mx == g)
            hue = (b - r) / d + 1.0 / 3;
        else
            hue = (r - g) / d + 2.0 / 3;
        // Wraps a negative hue into the turn. Magenta (255, 0, 255) takes the red branch, gets
        // -1/6 and ends at 5/6.
        hue = hue + 1 - std::floor(hue + 1);
    }
    // Black has a maximum of 0, so its saturation is set to 0 rather than computed as 0/0.
    return HsvColor{static_cast<float>(hue), static_cast<float>(mx == 0 ? 0 : 1 - mn / mx),
                    static_cast<float>(mx), 1.0f};
}

// The inverse of srgb_to_hsv; alpha is not used. Hue 0.25 with saturation and value 1 gives h6 =
// 1.5, sector 1 and f = 0.5, so linear (0.5, 1, 0), which is "#BCFF00".
model::Rgb hsv_to_srgb(const HsvColor& c) noexcept {
    const double h = c.hue, s = c.saturation, v = c.value;
    double r = v, g = v, b = v;
    if (s > 0) {
        const double h6 = (h - std::floor(h)) * 6;
        // A tiny negative hue can round to a full turn and make h6 exactly 6; the remainder brings
        // it back to sector 0.
        const int i = static_cast<int>(std::floor(h6)) % 6;
        const double f = h6 - std::floor(h6);
        // Within a sector one channel stays at v and one at p, the lowest; the third falls as q or
        // rises as t.
        const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
        switch (i) {
            case 0:
                r = v, g = t, b = p;
                break;
            case 1:
                r = q, g = v, b = p;
                break;
            case 2:
                r = p, g = v, b = t;
                break;
            case 3:
                r = p, g = q, b = v;
                break;
            case 4:
                r = t, g = p, b = v;
                break;
            default:
                r = v, g = p, b = q;
                break;
        }
    }
    return model::Rgb{linear_to_srgb(r), linear_to_srgb(g), linear_to_srgb(b)};
}

std::string theme_shade_text(std::span<const std::uint32_t> theme, std::uint32_t row,
                             std::uint32_t column) {
    // Both limits count: the span may hold fewer than twelve colours, and entries past the twelfth
    // are not used.
    const std::uint32_t base = column < theme.size() && column < 12 ? theme[column] : 0;
    // A row past the last tint uses the last one, so row 9 gives the same shade as row 5.
    return hex_color_text(
        model::apply_tint(rgb_of(base), kThemeTints[std::min<std::uint32_t>(row, 5)]));
}

std::optional<PaletteCursor> move_palette_cursor(std::optional<PaletteCursor> cursor,
                                                 const PaletteKeys& keys) noexcept {
    if (!keys.arrow()) return cursor;
    // The first arrow only brings the cursor in: right lands on column 1, left on column 9, up and
    // down on column 0, in the top row in each case.
    if (!cursor) return PaletteCursor{0, keys.right ? 1u : keys.left ? 9u : 0u};
    // Rows stop at the ends while columns wrap round. One vertical and one horizontal key can both
    // count in a frame: down and right from row 5, column 9 lead to row 6, column 0.
    PaletteCursor c = *cursor;
    if (keys.up)
        c.row = c.row == 0 ? 0 : c.row - 1;
    else if (keys.down)
        c.row = std::min(c.row + 1, kStandardRow);
    if (keys.left)
        c.col = c.col == 0 ? 9 : c.col - 1;
    else if (keys.right)
        c.col = c.col == 9 ? 0 : c.col + 1;
    return c;
}

std::optional<std::string> palette_enter_choice(std::optional<PaletteCursor> cursor,
                                                std::span<const std::uint32_t> theme) {
    if (!cursor) return std::nullopt;
    // Rows from kStandardRow on mean the standard colours, and the remainder keeps the column
    // inside their ten entries.
    if (cursor->row >= kStandardRow) return std::string(kStandardColors[cursor->col % 10]);
    // The same call the grid paints from, so Enter and a click on a cell give the same text.
    return theme_shade_text(theme, cursor->row, cursor->col);
}

void paint_theme_color_grid(std::span<const std::uint32_t> theme, const theme::Palette& palette,
                            std::optional<PaletteCursor> cursor,
                            std::optional<std::string>& chosen) {
    ImGui::PushID("theme_grid");
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(2, 2));
    for (std::uint32_t r = 0; r < kThemeTints.size(); ++r) {
        for (std::uint32_t c = 0; c < kThemeColumns; ++c) {
            if (c > 0) ImGui::SameLine();
            // Row times ten plus column is different for each cell: row 2, column 3 is 23.
            ImGui::PushID(static_cast<int>(r * kThemeColumns + c));
            const std::string text = theme_shade_text(theme, r, c);
            const bool at_cursor = cursor && cursor->row == r && cursor->col == c;
            // The parse result can be dereferenced unchecked because theme_shade_text ends in
            // hex_color_text, which writes "#" and six digits.
            if (swatch("cell", opaque(*parse_hex_color(text)), palette.separator,
                       palette.icon_orange, at_cursor))
                chosen = text;
            ImGui::PopID();
        }
    }
    ImGui::PopStyleVar();
    ImGui::PopID();
}

void paint_standard_color_row(std::optional<PaletteCursor> cursor, const theme::Palette& palette,
                              std::optional<std::string>& chosen) {
    ImGui::PushID("standard_row");
    // Narrows the gap between swatches and keeps the style's vertical spacing.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(2, ImGui::GetStyle().ItemSpacing.y));
    for (std::uint32_t i = 0; i < kStandardColors.size(); ++i) {
        if (i > 0) ImGui::SameLine();
        ImGui::PushID(static_cast<int>(i));
        const auto rgb = model::parse_rgb_hex(kStandardColors[i]);
        const bool at_cursor = cursor && cursor->row == kStandardRow && cursor->col == i;
        if (swatch("standard", opaque(rgb_of(rgb.value_or(0))), std::nullopt, palette.icon_orange,
                   at_cursor))
            chosen = std::string(kStandardColors[i]);
        ImGui::PopID();
    }
    ImGui::PopStyleVar();
    ImGui::PopID();
}

void paint_recent_color_row(const std::vector<std::string>& recent,
                            std::optional<std::string>& chosen) {
    ImGui::PushID("recent_row");
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(2, ImGui::GetStyle().ItemSpacing.y));
    for (std::size_t i = 0; i < recent.size(); ++i) {
        if (i > 0) ImGui::SameLine();
        ImGui::PushID(static_cast<int>(i));
        // An entry that can't be read is painted black, but a click still answers with its own
        // text. Choosing a recent colour does not move it to the front.
        const model::Rgb rgb = parse_hex_color(recent[i]).value_or(model::Rgb{});
        if (swatch("recent", opaque(rgb), kRecentOutline, kRecentRing, false)) chosen = recent[i];
        if (ImGui::IsItemHovered()) toolkit::tooltip(recent[i]);
        ImGui::PopID();
    }
    ImGui::PopStyleVar();
    ImGui::PopID();
}

void custom_color_hex_row(MoreColorsState& custom) {
    ImGui::TextUnformatted("Hex");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(72);
    std::string text = custom.color;
    // Cut to the field's length before the copy below, which has no bound of its own and would run
    // past the buffer.
    if (text.size() > kHexFieldLength) text.resize(kHexFieldLength);
    // The buffer holds the 7 characters and the terminating zero.
    std::array<char, kHexFieldLength + 1> buffer{};
    std::copy(text.begin(), text.end(), buffer.begin());
    if (ImGui::InputText("##hex", buffer.data(), buffer.size())) {
        // The typed text is kept even while it is incomplete, and the HSV fields then hold the
        // last readable colour. On the way to six digits, "#447" already reads as "#444477".
        custom.color = buffer.data();
        if (const auto rgb = parse_hex_color(custom.color)) {
            const HsvColor hsv = srgb_to_hsv(*rgb);
            custom.hue = hsv.hue;
            custom.saturation = hsv.saturation;
            custom.value = hsv.value;
            custom.alpha = 1;
        }
    }
    ImGui::SameLine();
    // The position is read before Dummy moves the cursor on. Dummy reserves the room, as drawing
    // into the draw list takes none.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(36, 18));
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    // The preview follows the HSV fields, so it stays on the last readable colour while the text
    // is half typed.
    dl.AddRectFilled(at, ImVec2(at.x + 36, at.y + 18), opaque(custom_rgb(custom)).packed(), 1);
    dl.AddRect(at, ImVec2(at.x + 36, at.y + 18), kPreviewOutline.packed(), 1, 0, 1);
    ImGui::SameLine();
    ImGui::TextUnformatted("New");
}

void custom_color_buttons(MoreColorsState& custom, std::vector<std::string>& recent,
                          std::optional<std::string>& chosen, bool& close_request) {
    if (ImGui::Button("  OK  ")) {
        // The text comes first, so typed digits are taken exactly, without a trip through the
        // float HSV. The HSV fields count when the text can't be read.
        const model::Rgb rgb = parse_hex_color(custom.color).value_or(custom_rgb(custom));
        const std::string text = hex_color_text(rgb);
        remember_recent_color(recent, text);
        chosen = text;
        close_request = true;
    }
    ImGui::SameLine();
    // Leaves `recent` and `chosen` alone; only the editor closes.
    if (ImGui::Button("Cancel")) close_request = true;
}

std::optional<std::string> color_palette(toolkit::Context& context,
                                         std::span<const std::uint32_t> theme,
                                         std::string_view first_entry, bool allow_more) {
    // 1.
    const theme::Palette palette = theme::palette(context);
    const toolkit::Id area = ImGui::GetID("color_palette");
    // The state is copied out of the context here and written back at the end. A return in between
    // would lose the frame's changes.
    std::optional<PaletteCursor> cursor = palette_cursor(context, area);
    std::optional<MoreColorsState> editor = more_colors_state(context, area);
    std::vector<std::string> recent = recent_colors(context);
    std::optional<std::string> chosen;

    // 2. The keys are read, not consumed.
    const PaletteKeys keys = keys_of(context);
    // The cursor moves before Enter is looked at, so an arrow and Enter in the same frame choose
    // the cell just reached.
    cursor = move_palette_cursor(cursor, keys);
    if (keys.arrow() || keys.enter) context.repaint().request();
    // The rows below may set `chosen` again, so a click in the same frame wins over Enter.
    if (keys.enter)
        if (auto c = palette_enter_choice(cursor, theme)) chosen = std::move(c);

    // 3.–6.
    const std::string first(first_entry);
    // The label is copied first because Button needs a terminating zero, which a string_view
    // doesn't promise.
    if (ImGui::Button(first.c_str())) chosen = "none";
    ImGui::TextUnformatted("Theme Colors");
    paint_theme_color_grid(theme, palette, cursor, chosen);
    ImGui::TextUnformatted("Standard Colors");
    paint_standard_color_row(cursor, palette, chosen);
    if (!recent.empty()) {
        ImGui::TextUnformatted("Recent Colors");
        paint_recent_color_row(recent, chosen);
    }

    // 7.–8.
    if (allow_more) {
        ImGui::Separator();
        if (ImGui::Button("More Colors\xE2\x80\xA6")) {
            // Pressed while the editor is open, the button starts it again from the newest recent
            // colour.
            const auto newest = recent.empty() ? std::nullopt : parse_hex_color(recent.front());
            editor = editor_at(newest.value_or(kMoreColorsStart));
        }
    }
    // Tested after the button, so the editor appears in the same frame as the click that opens it.
    if (editor) {
        float hsv[3] = {editor->hue, editor->saturation, editor->value};
        if (ImGui::ColorPicker3("##more_colors", hsv,
                                ImGuiColorEditFlags_NoAlpha | ImGuiColorEditFlags_InputHSV |
                                    ImGuiColorEditFlags_DisplayHSV |
                                    ImGuiColorEditFlags_NoSidePreview |
                                    ImGuiColorEditFlags_NoInputs)) {
            editor->hue = hsv[0];
            editor->saturation = hsv[1];
            editor->value = hsv[2];
            // The picker was moved, so the text is rewritten from HSV. This must come before the
            // hex row, which shows the text and reads it back.
            editor->color = hex_color_text(custom_rgb(*editor));
        }
        custom_color_hex_row(*editor);
        bool close = false;
        custom_color_buttons(*editor, recent, chosen, close);
        // Reset after both rows have used it. Storing the empty state below keeps the editor
        // closed in the next frame.
        if (close) editor.reset();
    }

    // 9.
    set_recent_colors(context, std::move(recent));
    set_more_colors_state(context, area, std::move(editor));
    set_palette_cursor(context, area, cursor);
    return chosen;
}

}  // namespace calvix::ui
