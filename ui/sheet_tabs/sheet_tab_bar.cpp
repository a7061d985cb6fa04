// ui/sheet_tabs/sheet_tab_bar.cpp — the sheet tab bar row.
#include "ui/sheet_tabs/sheet_tab_bar.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/command_families/command_ids.h"
#include "engine/document.h"
#include "engine/engine_access.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/app_state/app_access.h"
#include "ui/app_state/documents_state.h"
#include "ui/app_state/main_panels.h"
#include "ui/sheet_tabs/sheet_tab_services.h"
#include "ui/toolkit/context.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/frame_keys.h"
#include "ui/widgets/ribbon_combo.h"

namespace calvix::ui {

namespace {

// Draws the sheet tab bar and computes what it needs from the document. sheet_tab_bar_row moves x
// from left to right past the navigation buttons, the strip, New sheet, the split handle and the
// scrollbar, placing each by screen position. Tabs and navigator entries carry the sheet's index
// in the workbook, which is what the commands expect. The split ratio is kept per document in
// documents_of(app): the row reads it before laying out the strip, and the handle writes it for
// the following frame. A digest of what the strip shows tells when the active tab has to be
// scrolled into view.
constexpr float kRowHeight = 30;

// Shared by the tabs and the navigator so that both list the same sheets. Any state other than
// Visible is left out.
bool listed(const model::Sheet& sheet) {
    return sheet.visibility == model::SheetVisibility::Visible;
}

// FNV-1a over the bytes of each value.
struct Digest {
    std::uint64_t h = 14695981039346656037ull;
    void bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= p[i];
            // The unsigned product wraps modulo 2^64, which the hash relies on. The xor has to
            // come before the multiplication.
            h *= 1099511628211ull;
        }
    }
    // Hashes the raw bytes of v, so it suits plain numbers and flags. A type with padding or
    // pointers could give different digests for equal values.
    template <class T>
    void value(const T& v) {
        bytes(&v, sizeof v);
    }
    void text(const std::string& s) {
        // The length goes in first so that neighbouring texts cannot run together: "ab" then "c"
        // differs from "a" then "bc".
        value(s.size());
        bytes(s.data(), s.size());
    }
};

// Gives a number that changes when the document, the active sheet, a tab's name, order or colour,
// or the strip's width changes. Scrolling the strip by hand alters none of these inputs, so it
// leaves the key as it was.
std::uint64_t reveal_key(std::uint64_t document, std::uint64_t active,
                         const std::vector<SheetTab>& tabs, float strip_width) {
    Digest d;
    d.value(document);
    d.value(active);
    for (const SheetTab& tab : tabs) {
        d.text(tab.name);
        d.value(tab.index);
        d.value(tab.has_color);
        d.bytes(tab.color.data(), tab.color.size());
        d.value(tab.active);
    }
    d.value(strip_width);
    return d.h;
}

// Accepts a key only when the whole of it is a decimal number that fits: "12" gives 12, while "",
// "-1", "12x" and a number beyond 64 bits give none.
std::optional<std::uint64_t> parse_index(std::string_view key) {
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), value);
    if (ec != std::errc() || end != key.data() + key.size() || key.empty()) return std::nullopt;
    return value;
}

// Places the cursor at x with an item of `height` centred on the row.
void place(float x, float top, float height) {
    // A 24 point button in the 30 point row starts 3 points down, and an item as tall as the row
    // starts at its top.
    ImGui::SetCursorScreenPos(ImVec2(x, top + (kRowHeight - height) * 0.5f));
}

}  // namespace

std::vector<SheetTab> sheet_tabs_of(const engine::Document& document) {
    const model::Workbook& wb = document.workbook();
    std::vector<SheetTab> tabs;
    for (std::size_t i = 0; i < wb.sheets.size(); ++i) {
        const model::Sheet& sheet = wb.sheet(i);
        if (!listed(sheet)) continue;
        // The index is the position in the workbook, not in this list. With the second of three
        // sheets hidden, the tabs carry 0 and 2.
        SheetTab tab{sheet.name, i, false, {}, i == document.active_sheet()};
        // A colour that does not resolve against the theme leaves has_color false, and the tab is
        // drawn as one without a colour.
        if (sheet.tab_color)
            if (const std::optional<model::Rgb> rgb = sheet.tab_color->to_rgb(*wb.theme)) {
                tab.has_color = true;
                tab.color = {rgb->r, rgb->g, rgb->b};
            }
        tabs.push_back(std::move(tab));
    }
    return tabs;
}

std::vector<ListEntry> sheet_navigator_entries(const engine::Document& document) {
    const model::Workbook& wb = document.workbook();
    std::vector<ListEntry> entries;
    // The key is the index as text, which parse_index turns back into a number when a row is
    // picked.
    for (std::size_t i = 0; i < wb.sheets.size(); ++i)
        if (listed(wb.sheet(i))) entries.push_back(ListEntry{std::to_string(i), wb.sheet(i).name});
    return entries;
}

std::optional<float> tab_split_ratio(std::optional<float> stored, float x, float w, float right) {
    if (!stored) return std::nullopt;
    const float r = *stored;
    // isnormal rejects zero, NaN, infinity and denormal widths before anything is divided by w.
    if (!std::isnormal(w) || w < 0 || !std::isfinite(x + r * w)) return 0.6f;
    const float low = 32 / w;
    // Taking the larger of the two keeps high from falling below low, which std::clamp requires.
    // With x 100, w 1000 and right 1100 the range is 0.032 to 0.892; with w 100 and right 200 both
    // ends are 0.32.
    const float high = std::max((right - 8 - 100 - x) / w, low);
    return std::clamp(r, low, high);
}

float sheet_strip_width(std::optional<float> ratio, float w) {
    // The 32 points taken off are the 6 point gap and the 26 point New sheet button, so the handle
    // lands exactly at the ratio. For w 1000 and ratio 0.6 the strip is 568 wide and the button
    // ends at 600.
    return ratio ? std::max(w * *ratio - 32, 0.0f) : std::max(0.6f * w, 100.0f);
}

void sheet_tab_bar_row(toolkit::Context& context, const theme::Palette& palette, AppAccess& app) {
    const theme::Color color = palette.text_secondary;
    const ImVec2 start = ImGui::GetCursorScreenPos();
    const float top = start.y;
    float x = start.x + 8;

    place(x, top, 24);
    if (icon_button(context, Icon::ChevronLeft, color, "Previous sheet", 24, 24).clicked)
        app.dispatch(engine::command_ids::kSheetPrevious, Json::object());
    x += 24;
    place(x, top, 24);
    if (icon_button(context, Icon::ChevronRight, color, "Next sheet", 24, 24).clicked)
        app.dispatch(engine::command_ids::kSheetNext, Json::object());
    x += 24;
    place(x, top, 24);
    const Response all = icon_button(context, Icon::List, color, "All sheets", 24, 24);
    x += 24;

    auto doc = engine::active_document(engine_of(app));
    const bool has_window = doc && engine::active_window(engine_of(app));
    std::vector<ListEntry> entries;
    std::vector<RibbonComboItem> items;
    std::string current;
    // The entries are built only while the navigator is open or opening.
    if (has_window &&
        (all.clicked || ostrel::ui::combo_popup_open(ostrel::ui::combo_popup_id(all.id)))) {
        entries = sheet_navigator_entries(**doc);
        current = std::to_string((*doc)->active_sheet());
        items.reserve(entries.size());
        for (const ListEntry& e : entries) items.push_back(RibbonComboItem{e.key, 0, e.label});
    }
    // Runs on every frame, with an empty list while the navigator is closed. A pick comes back as
    // the entry's key.
    if (auto picked = ribbon_combo(context, all, "sheet_navigator", current, items, {}))
        if (auto index = parse_index(*picked)) select_sheet(app, *index);
    x += 8;

    // Nothing below may run without a document, since doc is dereferenced there. The Dummy still
    // reserves the space of the buttons already drawn.
    if (!has_window) {
        place(start.x, top, kRowHeight);
        ImGui::Dummy(ImVec2(x - start.x, kRowHeight));
        return;
    }
    const engine::Document& document = **doc;
    const float row_x = x;
    // The content region is relative to the window, so the window's position is added to reach
    // screen coordinates like row_x.
    const float row_w = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x - row_x;
    float right = row_x + row_w;
    // A grid that ends earlier limits how far the bar reaches, but row_w stays the full width, so
    // ratios keep the same base.
    if (const auto& grid = grid_rect_of(app)) right = std::min(right, grid->x + grid->width);

    std::optional<float> stored;
    // Uses find and not [], so that drawing a document that was never split does not store a ratio
    // for it.
    if (auto it = documents_of(app).tab_split_ratios.find(document.id);
        it != documents_of(app).tab_split_ratios.end())
        stored = it->second;
    const std::optional<float> ratio = tab_split_ratio(stored, row_x, row_w, right);
    const float strip_width = sheet_strip_width(ratio, row_w);
    const std::vector<SheetTab> tabs = sheet_tabs_of(document);
    const bool reveal =
        reveal_changed(context, ImGui::GetCurrentWindow()->ID,
                       reveal_key(document.id, document.active_sheet(), tabs, strip_width));
    place(x, top, kRowHeight);
    sheet_tab_strip(context, tabs, app,
                    SheetTabColours{palette.surface_raised, palette.text, palette.accent,
                                    palette.hover, palette.surface_2},
                    reveal, ImVec2(strip_width, kRowHeight));
    x += strip_width + 6;

    place(x, top, 26);
    const Response add = icon_button(context, Icon::Plus, color, "New sheet (\u21e7F11)", 26, 26);
    context.widgets().note("bar:New sheet", add.min.x, add.min.y, add.max.x - add.min.x,
                           add.max.y - add.min.y);
    if (add.clicked) app.dispatch(engine::command_ids::kHomeInsertSheet, Json::object());
    x += 26;

    // The rest of the row: the handle, then the scrollbar up to the right end.
    const float rest_right =
        std::min(ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x, right);
    float handle_x = x;
    // The handle sits at the ratio but leaves 8 points for itself and 100 for the scrollbar. The
    // outer max wins in a narrow row, so the handle does not cover the New sheet button.
    if (ratio) handle_x = std::max(x, std::min(row_x + row_w * *ratio, right - 8 - 100));
    tab_split_handle(app, context, ImVec2(handle_x, top), ImVec2(handle_x + 8, top + kRowHeight),
                     row_x, row_w, right, document.id, palette);
    const float mid = top + kRowHeight * 0.5f;
    // The grid view owns the horizontal scrollbar; the row gives it its place.
    if (panels_of(app).sheet_hscrollbar)
        panels_of(app).sheet_hscrollbar(app, context, handle_x + 8, mid - 7, rest_right, mid + 7);
    // The items were placed by screen position, so the row is submitted once more as a single
    // block to give the layout its full extent.
    place(start.x, top, kRowHeight);
    ImGui::Dummy(ImVec2(std::max(rest_right - start.x, 0.0f), kRowHeight));
}

}  // namespace calvix::ui
