// ui/paper_view/header_footer_editor.h — the header and footer editor of the
// page layout view: the state of the one edit in progress (the three
// section texts of one band of one page, in the editing form), and the
// operations that open it, move it between sections and bands, insert
// field codes at the caret, change an option, and close it with or without
// writing the change back with one "pageLayout.headerFooter".
//
// Opening switches the ribbon to its "Header & Footer" tab and closing puts
// the previous tab back. Nothing reaches the workbook before the commit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/command_families/print/header_footer/header_footer_text.h"
#include "ui/paper_view/page_layout_geometry.h"

namespace calvix::ui {
struct PaperViewContext;
namespace toolkit {
class Context;
}
}  // namespace calvix::ui

namespace calvix::ui::paper_view {

// The section texts and their conversions are the engine's.
using engine::header_footer_display_codes;
using engine::HeaderFooterSections;
using engine::join_header_footer;
using engine::print_header_footer_codes;
using engine::split_header_footer;

class PageGeometryCache;

inline constexpr std::string_view kHeaderFooterTab = "Header & Footer";

struct HeaderFooterEditor {
    // The caret the next frame puts into the field (then cleared).
    std::optional<std::size_t> caret_request;
    HeaderFooterSections sections;
    HeaderFooterSections opened_sections;
    std::string previous_tab;
    std::size_t sheet = 0;
    std::uint32_t page_row = 0, page_col = 0;
    std::size_t section = 1;  // 0 left, 1 centre, 2 right
    std::size_t caret = 0;    // characters into the active section
    bool footer = false;
    bool focus_request = false;
    HeaderFooterKind kind = HeaderFooterKind::Default;
};

// What the page layout view keeps between frames besides its pages.
struct PaperViewState {
    std::optional<HeaderFooterEditor> editor;
    // Set by the Insert tab's Header & Footer button: open the header of
    // the first printed page in the next frame.
    bool header_footer_request = false;
};

// The state of a toolkit context, under "calvix.paper_view".
PaperViewState& paper_view_state(toolkit::Context& context);

// The stored text of a kind's header (footer).
const std::string& header_footer_text(const model::PrintSettings& settings, HeaderFooterKind kind,
                                      bool footer) noexcept;

// The "pageLayout.headerFooter" key of a band of a kind: "header",
// "evenHeader", "firstHeader", "footer", …
std::string_view header_footer_key(HeaderFooterKind kind, bool footer) noexcept;

// Opens the editor on a band of a page of sheet `sheet` of the active
// document, or only moves it to `section` when it is open on that band
// already. An open editor elsewhere is committed first, and an open cell
// edit finished (when that refuses, nothing opens). `pages` gives the
// page's number, and so its kind, while it holds that sheet's pages.
void open_header_footer_editor(const PaperViewContext& paper, PaperViewState& state,
                               const PageGeometryCache& pages, std::size_t sheet,
                               std::uint32_t page_row, std::uint32_t page_col, std::size_t section,
                               bool footer);

// Closes the editor and, when a section changed, sends the band's new text.
void commit_header_footer_editor(const PaperViewContext& paper, PaperViewState& state);

// Closes the editor and drops the typed text.
void cancel_header_footer_editor(const PaperViewContext& paper, PaperViewState& state);

// Go to Header / Go to Footer: commits and reopens on the other band of the
// same page and section (only while the editor is on the other band).
void switch_header_footer(const PaperViewContext& paper, PaperViewState& state,
                          const PageGeometryCache& pages, bool footer);

// Commits, sends one option ("differentFirst", "differentOddEven",
// "scaleWithDoc", "alignWithMargins") and reopens on the same place,
// reading the sheet after the change.
void set_header_footer_option(const PaperViewContext& paper, PaperViewState& state,
                              const PageGeometryCache& pages, std::string_view key, bool value);

// Inserts `code` at the caret of the active section and puts the caret and
// the keyboard focus back after it.
void insert_header_footer_code(PaperViewState& state, std::string_view code);

// The byte offset of character `chars` of a UTF-8 text (its end when
// beyond).
std::size_t byte_offset(std::string_view text, std::size_t chars) noexcept;

// The number of characters (Unicode scalar values) of a UTF-8 text.
std::size_t character_count(std::string_view text) noexcept;

}  // namespace calvix::ui::paper_view
