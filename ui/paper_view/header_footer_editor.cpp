// ui/paper_view/header_footer_editor.cpp — opening, moving and closing the
// header and footer editor.
#include "ui/paper_view/header_footer_editor.h"

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/command_families/command_ids.h"
#include "engine/engine.h"
#include "model/page_setup.h"
#include "model/workbook.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/paper_view_context.h"
#include "ui/app_state/window_state.h"
#include "ui/host/ui_state.h"
#include "ui/paper_view/page_geometry_cache.h"
#include "ui/toolkit/context.h"

namespace calvix::ui::paper_view {

namespace {

// Leaves the "Header & Footer" tab for the one the editor came from.
void restore_tab(const PaperViewContext& paper, const HeaderFooterEditor& editor) {
    // Acts only while the editor's tab is still showing, so a tab the user has since chosen is
    // left alone.
    if (paper.settings.ribbon_tab == kHeaderFooterTab)
        paper.settings.ribbon_tab = editor.previous_tab;
}

// Gives null when there is no document or it has no such sheet; callers use this to decide whether
// the editor can reopen.
const model::Sheet* document_sheet(const PaperViewContext& paper, std::size_t sheet) {
    auto doc = paper.engine.active_document();
    return doc ? (*doc)->workbook().find_sheet(sheet) : nullptr;
}

}  // namespace

// One state per toolkit context, made on first use and kept in the context's memory under a fixed
// id, so callers share the same editor.
PaperViewState& paper_view_state(toolkit::Context& context) {
    return *context.memory().get_or_insert_shared<PaperViewState>(
        toolkit::id_of("calvix.paper_view"), [] { return std::make_shared<PaperViewState>(); });
}

// The result refers into the settings passed in, so they must outlive it.
const std::string& header_footer_text(const model::PrintSettings& s, HeaderFooterKind kind,
                                      bool footer) noexcept {
    switch (kind) {
        case HeaderFooterKind::Even:
            return footer ? s.even_footer : s.even_header;
        case HeaderFooterKind::First:
            return footer ? s.first_footer : s.first_header;
        case HeaderFooterKind::Default:
            break;
    }
    return footer ? s.footer : s.header;
}

// These names must pair with the fields chosen in header_footer_text, or a commit would write the
// text to a different header or footer than the one opened.
std::string_view header_footer_key(HeaderFooterKind kind, bool footer) noexcept {
    switch (kind) {
        case HeaderFooterKind::Even:
            return footer ? "evenFooter" : "evenHeader";
        case HeaderFooterKind::First:
            return footer ? "firstFooter" : "firstHeader";
        case HeaderFooterKind::Default:
            break;
    }
    return footer ? "footer" : "header";
}

// Steps over one lead byte and its UTF-8 continuation bytes per character. In "aéb", 2 characters
// give offset 3, since é takes two bytes. A count past the end gives the text's size.
std::size_t byte_offset(std::string_view text, std::size_t chars) noexcept {
    std::size_t i = 0;
    for (std::size_t seen = 0; i < text.size() && seen < chars; ++seen) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
}

std::size_t character_count(std::string_view text) noexcept {
    std::size_t n = 0;
    for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

void open_header_footer_editor(const PaperViewContext& paper, PaperViewState& state,
                               const PageGeometryCache& pages, std::size_t sheet,
                               std::uint32_t page_row, std::uint32_t page_col, std::size_t section,
                               bool footer) {
    // There are three sections, 0 to 2; a larger index such as 7 becomes 2.
    section = std::min<std::size_t>(section, 2);
    // The same header or footer is already open, so only the section changes and uncommitted text
    // stays. The caret moves to the end only when the section differs.
    if (HeaderFooterEditor* e = state.editor ? &*state.editor : nullptr;
        e && e->sheet == sheet && e->page_row == page_row && e->page_col == page_col &&
        e->footer == footer) {
        if (e->section != section) {
            e->section = section;
            e->caret = character_count(e->sections[section]);
            e->caret_request = e->caret;
        }
        e->focus_request = true;
        return;
    }
    // Committing first also restores the earlier tab, so the tab remembered below is the real one.
    // The document and sheet are looked up afterwards because the commit may have changed them.
    commit_header_footer_editor(paper, state);
    if (paper.window.cell_edit && !paper.services.finish_cell_edit()) return;
    auto doc = paper.engine.active_document();
    if (!doc) return;
    const model::Sheet* s = (*doc)->workbook().find_sheet(sheet);
    if (!s) return;
    const model::PrintSettings& print = *s->print;

    // The page number decides the kind when page geometry is kept. Without it only the page at 0,
    // 0 can be recognised, as the first.
    HeaderFooterKind kind = HeaderFooterKind::Default;
    if (const GeometryPtr g = pages.kept((*doc)->workbook_ptr(), sheet))
        kind = header_footer_kind(print, page_number(*g, page_row, page_col));
    else if (page_row == 0 && page_col == 0 && print.different_first)
        kind = HeaderFooterKind::First;

    HeaderFooterEditor e;
    const HeaderFooterSections stored =
        split_header_footer(header_footer_text(print, kind, footer));
    for (std::size_t i = 0; i < 3; ++i) e.sections[i] = header_footer_display_codes(stored[i]);
    // Taken after the conversion to display codes, so the conversion itself does not count as an
    // edit at commit.
    e.opened_sections = e.sections;
    // Remembering the editor's own tab would leave nowhere to return to, so Home is used instead.
    e.previous_tab = paper.settings.ribbon_tab == kHeaderFooterTab ? std::string("Home")
                                                                   : paper.settings.ribbon_tab;
    paper.settings.ribbon_tab = std::string(kHeaderFooterTab);
    paper.settings.ribbon_collapsed = false;
    e.sheet = sheet;
    e.page_row = page_row;
    e.page_col = page_col;
    e.footer = footer;
    e.section = section;
    e.caret = character_count(e.sections[section]);
    e.caret_request = e.caret;
    e.focus_request = true;
    e.kind = kind;
    state.editor = std::move(e);
}

void commit_header_footer_editor(const PaperViewContext& paper, PaperViewState& state) {
    if (!state.editor) return;
    // The editor is taken out of the state before the command is sent, so anything reading the
    // state during the command finds it closed.
    const HeaderFooterEditor e = std::move(*state.editor);
    state.editor.reset();
    restore_tab(paper, e);
    // Unchanged text sends no command, though the editor has closed and the tab is restored.
    if (e.sections == e.opened_sections) return;
    HeaderFooterSections stored;
    for (std::size_t i = 0; i < 3; ++i) stored[i] = print_header_footer_codes(e.sections[i]);
    paper.commands.dispatch(
        engine::command_ids::kPageLayoutHeaderFooter,
        Json{{"sheet", e.sheet},
             {std::string(header_footer_key(e.kind, e.footer)), join_header_footer(stored)}});
}

// Closes like a commit but drops the edited text.
void cancel_header_footer_editor(const PaperViewContext& paper, PaperViewState& state) {
    if (!state.editor) return;
    const HeaderFooterEditor e = std::move(*state.editor);
    state.editor.reset();
    restore_tab(paper, e);
}

void switch_header_footer(const PaperViewContext& paper, PaperViewState& state,
                          const PageGeometryCache& pages, bool footer) {
    if (!state.editor || state.editor->footer == footer) return;
    // A copy is needed because the commit clears the editor, and its place is used to reopen.
    const HeaderFooterEditor at = *state.editor;
    commit_header_footer_editor(paper, state);
    if (document_sheet(paper, at.sheet))
        open_header_footer_editor(paper, state, pages, at.sheet, at.page_row, at.page_col,
                                  at.section, footer);
}

void set_header_footer_option(const PaperViewContext& paper, PaperViewState& state,
                              const PageGeometryCache& pages, std::string_view key, bool value) {
    if (!state.editor) return;
    const HeaderFooterEditor at = *state.editor;
    // Typed text is saved under the old kind before the option changes. Reopening then picks the
    // kind again, so turning on a different first page can switch the editor to the first page's
    // text.
    commit_header_footer_editor(paper, state);
    paper.commands.dispatch(engine::command_ids::kPageLayoutHeaderFooter,
                            Json{{"sheet", at.sheet}, {std::string(key), value}});
    if (document_sheet(paper, at.sheet))
        open_header_footer_editor(paper, state, pages, at.sheet, at.page_row, at.page_col,
                                  at.section, at.footer);
}

void insert_header_footer_code(PaperViewState& state, std::string_view code) {
    if (!state.editor) return;
    HeaderFooterEditor& e = *state.editor;
    std::string& text = e.sections[e.section];
    // The caret counts characters and may lie past the end of a shortened text, so it is limited
    // first and then turned into a byte offset, which keeps the insertion from splitting a
    // character. A 7-character code inserted at 5 leaves the caret at 12.
    const std::size_t at = std::min(e.caret, character_count(text));
    text.insert(byte_offset(text, at), code);
    e.caret = at + character_count(code);
    e.caret_request = e.caret;
    e.focus_request = true;
}

}  // namespace calvix::ui::paper_view
