// ui/ribbon/header_footer/header_footer_tab.cpp — the Header & Footer tab's
// groups and its two option columns, driving the page layout view's
// header and footer editor.
#include "ui/ribbon/header_footer/header_footer_tab.h"

#include <imgui.h>

#include <string>

#include "engine/engine.h"
#include "model/page_setup.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"
#include "ui/paper_view/header_footer_editor.h"
#include "ui/ribbon/tab_frame.h"

namespace calvix::ui {

namespace {

struct OptionBox {
    std::string_view label;
    std::string_view key;
    bool shown;
};

// One column of two option boxes; a change goes to the editor of the tab's
// context, which commits, sends the option and reopens on the same place.
void option_column(const TabFrame& tab, std::array<OptionBox, 2> boxes) {
    tab_column([&] {
        for (const OptionBox& box : boxes) {
            bool value = box.shown;
            if (tab_check(tab, box.key, tr(box.label, tab.ribbon.settings.language), value))
                tab.ribbon.services.set_header_footer_option(tab.context, box.key, value);
        }
    });
}

}  // namespace

const std::array<HeaderFooterCode, 7> HEADER_FOOTER_CODES = {{
    {"Page\nNumber", "Page Number", Icon::PageNumber, "&[Page]"},
    {"Number\nof Pages", "Number of Pages", Icon::PageCount, "&[Pages]"},
    {"Current\nDate", "Current Date", Icon::CurrentDate, "&[Date]"},
    {"Current\nTime", "Current Time", Icon::CurrentTime, "&[Time]"},
    {"File\nPath", "File Path", Icon::Folder, "&[Path]&[File]"},
    {"File\nName", "File Name", Icon::FileName, "&[File]"},
    {"Sheet\nName", "Sheet Name", Icon::SheetGrid, "&[Tab]"},
}};

HeaderFooterOptions header_footer_options(const RibbonContext& ribbon, std::size_t sheet) {
    HeaderFooterOptions o;
    auto doc = ribbon.engine.active_document();
    if (!doc) return o;
    const model::Workbook& wb = (*doc)->workbook();
    if (sheet >= wb.sheets.size()) return o;
    const model::PrintSettings& print = *wb.sheet(sheet).print;
    o.different_first = print.different_first;
    o.different_odd_even = print.different_odd_even;
    o.scale_with_doc = print.hf_scale_with_doc;
    o.align_with_margins = print.hf_align_with_margins;
    return o;
}

void header_footer_tab(const RibbonContext& ribbon, toolkit::Context& context,
                       RibbonControls* drawn) {
    paper_view::PaperViewState& state = paper_view::paper_view_state(context);
    if (!state.editor) return;
    const TabFrame tab(ribbon, context, drawn);
    const paper_view::HeaderFooterEditor editor = *state.editor;
    // 1. The presets, from the menu layer under each button's id.
    const Response header = tab_large(tab, "Header", Icon::GoToHeader, "Header", "Header", true);
    tab_menu(tab, "header_footer_presets_menu:0", header);
    const Response footer = tab_large(tab, "Footer", Icon::GoToFooter, "Footer", "Footer", true);
    tab_menu(tab, "header_footer_presets_menu:1", footer);
    tab_separator();
    // 2. The codes, at the caret.
    for (const HeaderFooterCode& c : HEADER_FOOTER_CODES)
        if (tab_large(tab, c.tooltip, c.icon, c.label, c.tooltip, false).clicked && state.editor)
            paper_view::insert_header_footer_code(state, c.code);
    tab_separator();
    // 3. The moves between the bands; the band already edited stays.
    const bool to_header =
        tab_large(tab, "Go to Header", Icon::GoToHeader, "Go to\nHeader", "Go to Header", false)
            .clicked;
    const bool to_footer =
        tab_large(tab, "Go to Footer", Icon::GoToFooter, "Go to\nFooter", "Go to Footer", false)
            .clicked;
    if (state.editor && ((to_header && editor.footer) || (to_footer && !editor.footer)))
        ribbon.services.switch_header_footer(context, to_footer);
    tab_separator();
    // 4. The options of the edited sheet as it holds them now.
    const HeaderFooterOptions o = header_footer_options(ribbon, editor.sheet);
    option_column(tab,
                  {{{"Different First Page", "differentFirst", o.different_first},
                    {"Different Odd & Even Pages", "differentOddEven", o.different_odd_even}}});
    option_column(tab, {{{"Scale with Document", "scaleWithDoc", o.scale_with_doc},
                         {"Align with Page Margins", "alignWithMargins", o.align_with_margins}}});
}

}  // namespace calvix::ui
