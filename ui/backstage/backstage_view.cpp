// ui/backstage/backstage_view.cpp — the File view's frame: the navigation
// column, the page area with its title, Escape, and applying the frame's
// request once both panels are drawn.
#include "ui/backstage/backstage_view.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/command_families/command_ids.h"
#include "engine/engine.h"
#include "ui/app_state/app_access.h"
#include "ui/app_state/app_contexts.h"
#include "ui/app_state/backstage_context.h"
#include "ui/app_state/backstage_state.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/dialog.h"
#include "ui/app_state/main_panels.h"
#include "ui/app_state/window_state.h"
#include "ui/backstage/app_backstage_services.h"
#include "ui/backstage/file_pages.h"
#include "ui/backstage/info_pages.h"
#include "ui/backstage/options_page.h"
#include "ui/backstage/print_page.h"
#include "ui/backstage/recent_list.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"
#include "ui/toolkit/context.h"
#include "ui/toolkit/window_focus.h"
#include "ui/widgets/bar_text.h"
#include "ui/widgets/icon_painter.h"

namespace calvix::ui::backstage {

namespace {

// Used for the height of each row and for the space nav_column reserves for its last two rows, so
// both follow a change made here.
constexpr float kNavItemHeight = 38;
// The memory key under which backstage_view stores a frame's access entries and
// backstage_access_entries finds them.
constexpr char kAccessId[] = "backstage_access";

// The navigation rows' icon codes.
constexpr std::uint8_t kIconBack = 116, kIconHome = 45, kIconNew = 117, kIconOpen = 118,
                       kIconInfo = 119, kIconSave = 44, kIconPrint = 120, kIconExport = 101,
                       kIconClose = 49, kIconAccount = 119, kIconOptions = 103;

void nav_separator(theme::Color text) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(kNavWidth, 17));
    // Alpha is scaled along with the colour channels: opaque white becomes 89 in all four (255 *
    // 0.35 = 89.25).
    const theme::Color line{static_cast<std::uint8_t>(std::lround(text.r * 0.35)),
                            static_cast<std::uint8_t>(std::lround(text.g * 0.35)),
                            static_cast<std::uint8_t>(std::lround(text.b * 0.35)),
                            static_cast<std::uint8_t>(std::lround(text.a * 0.35))};
    // Puts the line on a pixel's centre so that a width of 1 fills one pixel row: at.y = 100 gives
    // 108.5, the middle of the 17 high strip.
    const float y = std::floor(at.y + 8.5f) + 0.5f;
    ImGui::GetWindowDrawList()->AddLine(ImVec2(at.x + 20, y), ImVec2(at.x + kNavWidth - 20, y),
                                        line.packed(), 1.0f);
}

// Draws one row and tells whether it was clicked. The label is translated for display, but the
// "nav:" note keeps the untranslated one, so a row is found under the same name in every language.
bool nav_row(PageFrame& f, std::uint8_t icon, std::string_view label, bool selected) {
    const std::string_view shown = tr(label, f.language);
    const Response r =
        backstage_nav_item(icon, shown, selected, f.colors.nav_text, f.colors.item_fill, f.palette);
    announce(f, shown, r, selected);
    f.context.widgets().note("nav:" + std::string(label), r.min.x, r.min.y, r.max.x - r.min.x,
                             r.max.y - r.min.y);
    return r.clicked;
}

// A click only leaves a request; f.state.page stays as it is until backstage_view has drawn both
// panels.
void nav_page_row(PageFrame& f, std::uint8_t icon, std::string_view label, BackstagePage page) {
    if (nav_row(f, icon, label, f.state.page == page)) f.request.page = page;
}

// Save: a workbook with a file is saved and the view closes; one without
// goes to Save As.
void nav_save(PageFrame& f) {
    // When the cell edit cannot be finished, nothing is saved and the view stays open on its page.
    if (!f.view.services.finish_cell_edit()) return;
    auto doc = f.view.engine.active_document();
    // No active document takes the same way as a document without a path.
    if (!doc || !(*doc)->path) {
        f.request.page = BackstagePage::SaveAs;
        return;
    }
    f.view.commands.dispatch(engine::command_ids::kFileSave, Json::object());
    f.request.close = true;
}

void nav_column(PageFrame& f) {
    // Without spacing the rows touch, and the foot calculation below can count row heights alone.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 0));
    if (nav_row(f, kIconBack, "Back", false)) f.request.close = true;
    ImGui::Dummy(ImVec2(kNavWidth, 10));
    nav_page_row(f, kIconHome, "Home", BackstagePage::Home);
    nav_page_row(f, kIconNew, "New", BackstagePage::New);
    nav_page_row(f, kIconOpen, "Open", BackstagePage::Open);
    nav_separator(f.colors.nav_text);
    nav_page_row(f, kIconInfo, "Info", BackstagePage::Info);
    if (nav_row(f, kIconSave, "Save", false)) nav_save(f);
    nav_page_row(f, kIconSave, "Save As", BackstagePage::SaveAs);
    nav_page_row(f, kIconPrint, "Print", BackstagePage::Print);
    nav_page_row(f, kIconExport, "Export", BackstagePage::Export);
    // The && order matters: the cell edit is finished only on a click, and a refusal leaves both
    // the workbook and the view open.
    if (nav_row(f, kIconClose, "Close", false) && f.view.services.finish_cell_edit()) {
        f.view.commands.dispatch(engine::command_ids::kFileClose, Json::object());
        f.request.close = true;
    }
    // Account and Options sit at the foot of the column, Options lowest.
    const float foot = ImGui::GetContentRegionAvail().y - 2 * kNavItemHeight;
    // With 500 left the spacer is 500 - 2 * 38 = 424 high, which puts Options on the bottom edge.
    // In a column too short for that the two rows simply follow Close.
    if (foot > 0) ImGui::Dummy(ImVec2(kNavWidth, foot));
    nav_page_row(f, kIconAccount, "Account", BackstagePage::Account);
    nav_page_row(f, kIconOptions, "Options", BackstagePage::Options);
    ImGui::PopStyleVar();
}

// Draws the page the frame began with, even when a row was clicked in the column just before.
void page_body(PageFrame& f) {
    ui_label("ui", 28, f.colors.text, tr(backstage_page_title(f.state.page), f.language));
    ImGui::Dummy(ImVec2(0, 18));
    // There is no default case, so a compiler that checks enum switches can point out a page added
    // to BackstagePage but not drawn here.
    switch (f.state.page) {
        case BackstagePage::Home:
            home_page(f);
            break;
        case BackstagePage::New:
            new_page(f);
            break;
        case BackstagePage::Open:
            open_page(f);
            break;
        case BackstagePage::Info:
            info_page(f);
            break;
        case BackstagePage::SaveAs:
            save_as_page(f);
            break;
        case BackstagePage::Print:
            print_page(f);
            break;
        case BackstagePage::Export:
            export_page(f);
            break;
        case BackstagePage::Options:
            options_page(f);
            break;
        case BackstagePage::Account:
            account_page(f);
            break;
    }
}

// The page area: margins of 44 left, 32 right, 26 top and 32 bottom inside
// a vertical scroll area, the content at most 760 wide.
void page_area(PageFrame& f) {
    // ImGui adds the item spacing after the Dummy, so it is taken off first: with a spacing of 4
    // the Dummy is 22 high and the title starts at 26.
    ImGui::Dummy(ImVec2(0, 26 - ImGui::GetStyle().ItemSpacing.y));
    ImGui::Indent(44);
    // Measured after the Indent, so the left margin is already gone and only the right one is
    // subtracted: 600 available gives 568. The lower bound of 1 keeps the width positive in a very
    // narrow window.
    const float width = std::clamp(ImGui::GetContentRegionAvail().x - 32, 1.0f, kPageMaxWidth);
    ImGui::PushItemWidth(width);
    ImGui::BeginGroup();
    // Cuts content that is wider than the page column, with one unit to spare on the right. The
    // height is left open, and the final true intersects with the current clip, so the scroll area
    // still bounds it.
    ImGui::PushClipRect(ImGui::GetCursorScreenPos(),
                        ImVec2(ImGui::GetCursorScreenPos().x + width + 1, FLT_MAX), true);
    page_body(f);
    ImGui::PopClipRect();
    ImGui::EndGroup();
    ImGui::PopItemWidth();
    ImGui::Unindent(44);
    ImGui::Dummy(ImVec2(0, 32));
}

// A popup that was open when the frame began and took the Escape itself
// (a combo list closing) counts as open.
bool escape_allowed(const BackstageContext& view, bool popup_at_start) {
    // Escape belongs first to whatever lies nearer the user: a text field being typed in, a popup,
    // a dialog or a message box. Only when none of them is there may it close the view.
    return !ImGui::GetIO().WantTextInput && !popup_at_start && !toolkit::any_popup_open() &&
           !view.window.dialog && !view.window.message_box;
}

ImVec4 to_vec(theme::Color c) {
    return ImVec4(c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f);
}

}  // namespace

BackstageColors backstage_colors(const theme::Palette& palette) noexcept {
    BackstageColors c;
    // The column is the accent green in the light theme and its deep tint in
    // the dark one; the page is the surface.
    c.nav_fill = palette.dark ? palette.accent_soft : palette.accent;
    c.nav_text = palette.dark ? palette.text : palette.white;
    // The fill is translucent so the column's colour shows through: a faint white lightens the
    // dark tint, a faint black darkens the accent.
    c.item_fill = palette.dark ? theme::Color{255, 255, 255, 30} : theme::Color{0, 0, 0, 46};
    c.page_fill = palette.surface;
    c.text = palette.text;
    c.text_secondary = palette.text_secondary;
    c.hover = palette.hover;
    c.border = palette.surface_raised;
    c.accent = palette.accent;
    return c;
}

// Returns the untranslated title, which page_body passes through tr. The views point at string
// literals and stay valid for the whole run.
std::string_view backstage_page_title(BackstagePage page) noexcept {
    switch (page) {
        case BackstagePage::Home:
            return "Home";
        case BackstagePage::New:
            return "New";
        case BackstagePage::Open:
            return "Open";
        case BackstagePage::Info:
            return "Info";
        case BackstagePage::SaveAs:
            return "Save As";
        case BackstagePage::Print:
            return "Print";
        case BackstagePage::Export:
            return "Export";
        case BackstagePage::Options:
            return "Options";
        case BackstagePage::Account:
            return "Account";
    }
    // Reached only by a value outside the enumerators, since the switch returns for each of them.
    return "Home";
}

// Scales all four channels by 0.55, so a hovered row looks weaker than the selected one: the light
// theme's 0, 0, 0, 46 becomes 0, 0, 0, 25, and the dark theme's 255, 255, 255, 30 becomes 140,
// 140, 140, 17.
theme::Color hovered_item_fill(theme::Color fill) noexcept {
    auto scaled = [](std::uint8_t v) {
        return static_cast<std::uint8_t>(std::clamp<long>(std::lround(v * 0.55), 0, 255));
    };
    return {scaled(fill.r), scaled(fill.g), scaled(fill.b), scaled(fill.a)};
}

Response backstage_nav_item(std::uint8_t icon, std::string_view label, bool selected,
                            theme::Color text, theme::Color item_fill,
                            const theme::Palette& palette) {
    // Every row uses the inner name "nav_item", so the label in the ID stack is what tells them
    // apart; two rows with the same shown label would collide. Both ends are passed because a
    // string_view need not end in a null.
    ImGui::PushID(label.data(), label.data() + label.size());
    const Response r = interact("nav_item", ImVec2(kNavWidth, kNavItemHeight));
    ImGui::PopID();
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    // Selection goes before hover, so the pointer does not change the selected row. Besides the
    // fill it gets a bar 4 wide at the left edge in the text colour.
    if (selected) {
        painter.AddRectFilled(r.min, r.max, item_fill.packed());
        painter.AddRectFilled(r.min, ImVec2(r.min.x + 4, r.max.y), text.packed());
    } else if (r.hovered) {
        painter.AddRectFilled(r.min, r.max, hovered_item_fill(item_fill).packed());
    }
    // Icon and label are both centred on this line. The icon is 17 square around x = 30, from 21.5
    // to 38.5, which leaves 11.5 before the label at 50.
    const float mid = (r.min.y + r.max.y) * 0.5f;
    paint_icon(painter, ImVec2(r.min.x + 30 - 8.5f, mid - 8.5f),
               ImVec2(r.min.x + 30 + 8.5f, mid + 8.5f), icon, text, palette);
    const TextFont font = family_font("ui", 14);
    const ImVec2 size = text_size(font, label);
    paint_text(painter, font, ImVec2(r.min.x + 50, mid - size.y * 0.5f), text, label);
    return r;
}

void ui_label(std::string_view family, float size, theme::Color color, std::string_view text) {
    const TextFont font = family_font(family, size);
    // The position must be read before the Dummy, which reserves the room in the layout and moves
    // the cursor on. The paint call draws into that room and takes no part in the layout.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImVec2 extent = text_size(font, text);
    // The line is at least `size` high, whatever height the text measures.
    ImGui::Dummy(ImVec2(extent.x, std::max(extent.y, size)));
    paint_text(*ImGui::GetWindowDrawList(), font, at, color, text);
}

// Takes an untranslated text and translates it here, so callers must not pass it through tr
// themselves.
void backstage_heading(const PageFrame& frame, std::string_view text) {
    ImGui::Dummy(ImVec2(0, 6));
    ui_label("ui-bold", 15, frame.colors.text, tr(text, frame.language));
    ImGui::Dummy(ImVec2(0, 8));
}

// Shows the text exactly as given; ui_text_label is the variant that translates first.
void ui_plain_label(const PageFrame& frame, std::string_view text) {
    ui_label("ui", 12.5f, frame.colors.text_secondary, text);
}

void ui_text_label(const PageFrame& frame, std::string_view text) {
    ui_plain_label(frame, tr(text, frame.language));
}

// Records an item drawn through interact. The label is copied into the entry, so a temporary text
// may be passed; nav_row passes the translated label.
void announce(PageFrame& frame, std::string_view label, const Response& response, bool selected) {
    frame.access.push_back({std::string(label), response.min, response.max, selected});
    // Where it was drawn, for the tests that click it as a person does.
    frame.context.widgets().note("file:" + std::string(label), response.min.x, response.min.y,
                                 response.max.x - response.min.x, response.max.y - response.min.y);
}

// Reads the rectangle of ImGui's last item, so it must be called right after the widget it
// describes, before anything else is submitted. Unlike announce it leaves no widget note.
void announce_last_item(PageFrame& frame, std::string_view label, bool selected) {
    frame.access.push_back(
        {std::string(label), ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), selected});
}

// Returns a copy of the entries stored by the last frame that drew the view, or an empty list if
// nothing is stored. A frame without a File view returns early and does not touch them.
std::vector<AccessEntry> backstage_access_entries(const toolkit::Context& context) {
    return context.memory()
        .get<std::vector<AccessEntry>>(toolkit::id_of(kAccessId))
        .value_or(std::vector<AccessEntry>{});
}

void backstage_view(const BackstageContext& view, toolkit::Context& context,
                    const ExamineFile& examine) {
    // The state is taken out of the window for the length of the frame. A state found there at the
    // end was therefore put there by an action during the frame, and code called while drawing
    // must use the frame's state, not the window's.
    std::optional<BackstageState> taken = std::move(view.window.backstage);
    view.window.backstage.reset();
    if (!taken) return;
    const theme::Palette palette = theme::palette(context);
    // Clicks are gathered here and applied after both panels are drawn, so the column and the page
    // agree on the current page throughout the frame.
    BackstageRequest request;
    PageFrame frame{view,
                    context,
                    *taken,
                    request,
                    palette,
                    backstage_colors(palette),
                    view.settings.language,
                    examine};

    // Sampled before any widget runs: a popup that closes on Escape during this frame would no
    // longer be seen by the later test.
    const bool popup_at_start = toolkit::any_popup_open();
    // The view reaches the window's edges, past the main panel's padding.
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const float top = ImGui::GetCursorScreenPos().y;
    // A viewport from 0 to 800 with the view starting at 30 gives 770. At least 1 is kept because
    // ImGui reads a child size of zero or less as relative to the space left.
    const float height = std::max(viewport->Pos.y + viewport->Size.y - top, 1.0f);
    // The false replaces the panel's clip where true would intersect with it; otherwise the view
    // would be cut at the panel's padding.
    ImGui::PushClipRect(ImVec2(viewport->Pos.x, top),
                        ImVec2(viewport->Pos.x + viewport->Size.x, top + height), false);
    ImGui::SetCursorScreenPos(ImVec2(viewport->Pos.x, top));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 10));
    ImGui::PushStyleVar(ImGuiStyleVar_ChildRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_ChildBorderSize, 0.0f);
    ImGui::PushStyleColor(ImGuiCol_ChildBg, to_vec(frame.colors.nav_fill));
    // ImGui ignores the window padding of a borderless child unless AlwaysUseWindowPadding is set,
    // and the gap of 10 above the first row comes from that padding.
    if (ImGui::BeginChild("backstage_nav", ImVec2(kNavWidth, height), false,
                          ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                              ImGuiWindowFlags_AlwaysUseWindowPadding))
        nav_column(frame);
    // EndChild must follow BeginChild even when that returned false, so it stands outside the if;
    // the same holds for the page below.
    ImGui::EndChild();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar();
    // No gap, so the page begins exactly where the column ends.
    ImGui::SameLine(0, 0);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleColor(ImGuiCol_ChildBg, to_vec(frame.colors.page_fill));
    ImGui::PushStyleColor(ImGuiCol_Text, to_vec(frame.colors.text));
    // Taken from the cursor after SameLine, so this is what the column leaves up to the window's
    // right edge.
    const float page_width =
        std::max(viewport->Pos.x + viewport->Size.x - ImGui::GetCursorScreenPos().x, 1.0f);
    if (ImGui::BeginChild("backstage_page", ImVec2(page_width, height), false,
                          ImGuiWindowFlags_HorizontalScrollbar))
        page_area(frame);
    ImGui::EndChild();
    ImGui::PopStyleColor(2);
    // Three style variables are still pushed: the column's WindowPadding, ChildRounding and the
    // page's own WindowPadding. A push added above needs its pop here.
    ImGui::PopStyleVar(3);
    ImGui::PopClipRect();

    // Must come after both panels, because they fill the list, and the move leaves the frame's own
    // one spent.
    context.memory().insert(toolkit::id_of(kAccessId), std::move(frame.access));
    // escape_allowed is tested first so that a refused Escape is not consumed and stays available
    // to others.
    if (escape_allowed(view, popup_at_start) && context.consume_key(toolkit::Key::Escape))
        request.close = true;
    if (request.page) taken->page = *request.page;
    // Closing outweighs a page change from the same frame, and the reset also drops a state that
    // an action put into the window meanwhile.
    if (request.close) {
        view.window.backstage.reset();
        return;
    }
    // A state an action made during the frame (a new File view) wins.
    if (!view.window.backstage) view.window.backstage = std::move(taken);
}

// Puts the File view into the App's panels. An empty `examine` is replaced by
// file_modified_seconds, so the panel always has a function to call. The panel owns its copy and
// gets the App anew on each call instead of capturing it.
void install_backstage(AppAccess& app, ExamineFile examine) {
    if (!examine) examine = file_modified_seconds;
    panels_of(app).backstage = [examine = std::move(examine)](AppAccess& a,
                                                              toolkit::Context& context) {
        // The temporary services object lives until the end of this full expression, so through
        // the whole of backstage_view; the context built on it must not be kept for a later frame.
        backstage_view(backstage_context(a, AppBackstageServices(a)), context, examine);
    };
}

}  // namespace calvix::ui::backstage
