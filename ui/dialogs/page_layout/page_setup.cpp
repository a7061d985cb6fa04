// ui/dialogs/page_layout/page_setup.cpp — the Page Setup dialog. All its
// rows live in one form, so agents see every value; the body shows the rows
// of one page at a time through the generic form's own row drawing, whose
// edits reach the dialog's typed state (page_setup_state.h).
#include "ui/dialogs/page_layout/page_setup.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "core/cell_ref.h"
#include "engine/command_families/command_ids.h"
#include "model/page_setup.h"
#include "model/sheet.h"
#include "ui/app_state/dialogs_context.h"
#include "ui/app_state/paper_sizes.h"
#include "ui/dialogs/form_fields.h"
#include "ui/dialogs/json_reads.h"
#include "ui/dialogs/open.h"
#include "ui/dialogs/page_layout/page_setup_state.h"
#include "ui/dialogs/window.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"
#include "ui/toolkit/widget_map.h"

namespace calvix::ui::dialogs {

namespace {

using namespace form;

constexpr std::array<std::string_view, 4> kPages = {"Page", "Margins", "Header/Footer", "Sheet"};

constexpr std::array<std::string_view, 6> kMargins = {"left",   "right",  "top",
                                                      "bottom", "header", "footer"};

// Which page each row belongs to, by the row's key.
std::string_view page_of(std::string_view key) {
    for (std::string_view k : {"orientation", "paper", "scaling", "scale", "fitWidth", "fitHeight"})
        if (key == k) return "Page";
    for (std::string_view k : {"headerText", "footerText"})
        if (key == k) return "Header/Footer";
    for (std::string_view k : {"printArea", "titleRows", "titleCols", "gridlines", "headings"})
        if (key == k) return "Sheet";
    return "Margins";
}

// A margin as the sheet keeps it (a 32-bit float) shown to four decimals,
// so a stored 0.7 reads 0.7.
Json margin_value(float inches) {
    const double v = std::round(static_cast<double>(inches) * 10000.0) / 10000.0;
    return std::isfinite(v) ? Json(v) : Json();
}

std::string row_band(const std::optional<std::pair<std::uint32_t, std::uint32_t>>& rows) {
    if (!rows) return {};
    return "$" + std::to_string(rows->first + 1) + ":$" + std::to_string(rows->second + 1);
}

std::string column_band(const std::optional<std::pair<std::uint32_t, std::uint32_t>>& cols) {
    if (!cols) return {};
    return "$" + column_letters(cols->first) + ":$" + column_letters(cols->second);
}

std::vector<DialogField> page_setup_rows() {
    Options papers;
    for (std::string_view p : kOfferedPaperSizes)
        papers.emplace_back(std::string(p), std::string(p));
    return {
        choice("orientation", "Orientation",
               {{"portrait", "Portrait"}, {"landscape", "Landscape"}}),
        choice("paper", "Paper size:", std::move(papers)),
        choice("scaling", "Scaling",
               {{"scale", "Adjust to % of normal size"}, {"fit", "Fit to pages"}}),
        number("scale", "Adjust to (%):"),
        number("fitWidth", "Fit to pages wide (0 = automatic):"),
        number("fitHeight", "By pages tall (0 = automatic):"),
        number("left", "Left margin (in):"),
        number("right", "Right margin (in):"),
        number("top", "Top margin (in):"),
        number("bottom", "Bottom margin (in):"),
        number("header", "Header (in):"),
        number("footer", "Footer (in):"),
        check("centerH", "Center on page horizontally"),
        check("centerV", "Center on page vertically"),
        text("headerText",
             "Header (&L left, &C center, &R right; &P page, &N pages, &D date, &A sheet):"),
        text("footerText", "Footer:"),
        text("printArea", "Print area:"),
        text("titleRows", "Rows to repeat at top:"),
        text("titleCols", "Columns to repeat at left:"),
        check("gridlines", "Gridlines"),
        check("headings", "Row and column headings"),
    };
}

Json page_setup_values(const model::PrintSettings& p) {
    const model::Margins& m = p.margins;
    const bool fitted = p.fit_to.has_value();
    return Json{
        {"orientation",
         p.orientation == model::PageOrientation::Landscape ? "landscape" : "portrait"},
        {"paper", p.paper},
        {"scaling", fitted ? "fit" : "scale"},
        {"scale", p.scale},
        {"fitWidth", fitted ? p.fit_to->first : 1},
        {"fitHeight", fitted ? p.fit_to->second : 1},
        {"left", margin_value(m.left)},
        {"right", margin_value(m.right)},
        {"top", margin_value(m.top)},
        {"bottom", margin_value(m.bottom)},
        {"header", margin_value(m.header)},
        {"footer", margin_value(m.footer)},
        {"centerH", p.center_h},
        {"centerV", p.center_v},
        {"headerText", p.header},
        {"footerText", p.footer},
        {"printArea", p.print_area ? p.print_area->to_a1() : std::string()},
        {"titleRows", row_band(p.title_rows)},
        {"titleCols", column_band(p.title_cols)},
        {"gridlines", p.gridlines},
        {"headings", p.headings},
    };
}

struct PageTabs final : DialogBodyState {
    int frames = 0;
};

// A page count as the command takes it: a whole number, not negative.
Json page_count(const Json& v) {
    if (!v.is_number()) return 0;
    const double n = v.get<double>();
    return std::isfinite(n) && n > 0 ? static_cast<std::int64_t>(std::llround(n)) : 0;
}

}  // namespace

Dialog page_setup_record(const SharedValues& shared, const Json& params) {
    const model::PrintSettings settings =
        shared.sheet ? *shared.sheet->print : model::PrintSettings::default_settings();
    Dialog d = Dialog::form_dialog(DialogId::PageSetup, "Page Setup",
                                   engine::command_ids::kPageLayoutPageSetup, page_setup_rows(),
                                   page_setup_values(settings));
    const std::string tab = json_text(params, "tab");
    d.tab = std::ranges::find(kPages, tab) != kPages.end() ? tab : std::string(kPages.front());
    d.typed_state = std::make_shared<PageSetupState>(*d.values);
    return d;
}

void page_setup_params(Json& p) {
    Json margins = Json::object();
    for (std::string_view key : kMargins) {
        const std::string k(key);
        if (p.contains(k) && p[k].is_number()) margins[k] = p[k];
        p.erase(k);
    }
    p["margins"] = std::move(margins);
    for (const auto& [from, to] : {std::pair{"headerText", "header"}, {"footerText", "footer"}}) {
        if (p.contains(from) && p[from].is_string()) p[to] = p[from];
        p.erase(from);
    }
    // Compared as a value: an agent may have set a scaling of another kind.
    const auto scaling = p.find("scaling");
    const bool fit = scaling != p.end() && *scaling == "fit";
    p.erase("scaling");
    if (fit) {
        p.erase("scale");
        p["fitWidth"] = page_count(p.value("fitWidth", Json()));
        p["fitHeight"] = page_count(p.value("fitHeight", Json()));
    } else {
        // The percentage alone: the command then drops any fitting.
        p.erase("fitWidth");
        p.erase("fitHeight");
        p["fitToPage"] = false;
    }
}

void page_setup_body(BodyFrame& frame) {
    Dialog& d = frame.dialog;
    const std::uint8_t lang = frame.host.settings.language;
    // The page the dialog opened on is selected over its first frames,
    // until the tab bar has laid it out; after that the bar follows the
    // person's clicks and `tab` records the page shown.
    PageTabs& tabs = body_state<PageTabs>(d);
    const bool opening = tabs.frames < 2;
    ++tabs.frames;
    if (ImGui::BeginTabBar("page_setup_pages")) {
        for (std::string_view page : kPages) {
            const std::string label = std::string(tr(page, lang)) + "##" + std::string(page);
            const ImGuiTabItemFlags flags =
                opening && d.tab == page ? ImGuiTabItemFlags_SetSelected : ImGuiTabItemFlags_None;
            const bool shown = ImGui::BeginTabItem(label.c_str(), nullptr, flags);
            toolkit::note_item("page:" + std::string(page));
            if (!shown) continue;
            if (!opening) d.tab = std::string(page);
            ImGui::EndTabItem();
        }
        ImGui::EndTabBar();
    }
    // Only the rows of the page shown are drawn: the form is lent the
    // page's rows for the frame and gets all of them back after.
    std::vector<DialogField> all = std::move(d.form);
    for (const DialogField& field : all)
        if (page_of(field.key) == d.tab) d.form.push_back(field);
    form_rows(d, lang);
    d.form = std::move(all);
    dialog_button_row(frame.context, lang, frame.outcome, frame.take_keys);
}

}  // namespace calvix::ui::dialogs
