// ui/app/cell_editor.cpp — the text operations of a cell edit, in
// characters (code points), never splitting one.
#include <algorithm>

#include "ui/app/window_state.h"

namespace calvix::ui {

namespace {

// The byte offset of character `index` (the end when past it).
std::size_t byte_at(std::string_view text, std::size_t index) noexcept {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // UTF-8 continuation bytes have the form 10xxxxxx and start no character. In "aéb" the é
        // takes two bytes, so character 2 is at byte 3.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (chars == index) return i;
        ++chars;
    }
    return text.size();
}

std::size_t char_count(std::string_view text) noexcept {
    return static_cast<std::size_t>(std::ranges::count_if(
        text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

bool CellEditor::is_formula() const noexcept {
    if (text.starts_with("=")) return true;
    // A lone "+" or "-" is still plain text; with anything after it, as in "-5", the text counts
    // as a formula.
    return text.size() > 1 && (text[0] == '+' || text[0] == '-');
}

// Replaces the selection, whichever end the caret is at. In "hello" with anchor 1 and caret 4,
// inserting "a" gives "hao" with the caret at 2.
void CellEditor::insert_text(std::string_view inserted) {
    const std::size_t n = char_count(text);
    const std::size_t lo = std::min({caret, anchor, n}), hi = std::min(std::max(caret, anchor), n);
    const std::size_t from = byte_at(text, lo), to = byte_at(text, hi);
    text.replace(from, to - from, inserted);
    caret = anchor = lo + char_count(inserted);
}

void CellEditor::erase(bool forward) {
    const std::size_t n = char_count(text);
    std::size_t lo = std::min({caret, anchor, n}), hi = std::min(std::max(caret, anchor), n);
    // With a selection, just that is removed and the direction does not matter; otherwise one
    // character is taken, and nothing happens at either end of the text.
    if (lo == hi) {
        if (forward) {
            if (hi == n) return;
            ++hi;
        } else {
            if (lo == 0) return;
            --lo;
        }
    }
    const std::size_t from = byte_at(text, lo), to = byte_at(text, hi);
    text.erase(from, to - from);
    caret = anchor = lo;
}

void CellEditor::move_caret(long delta, bool to_edge) {
    const std::size_t n = char_count(text);
    // To the edge, only the sign of `delta` counts, and zero goes to the end.
    if (to_edge) {
        caret = delta < 0 ? 0 : n;
    } else {
        const long moved = static_cast<long>(std::min(caret, n)) + delta;
        caret = static_cast<std::size_t>(std::clamp(moved, 0L, static_cast<long>(n)));
    }
    anchor = caret;
}

bool accepts_reference(const CellEditor& editor, bool pointing) {
    if (!editor.is_formula()) return false;
    const std::string_view text = editor.text;
    // The byte offset of the caret, which counts characters.
    const std::size_t pos = byte_at(text, editor.caret);
    // While pointing, a caret at the end accepts another reference whatever comes before it.
    if (pointing && pos >= text.size()) return true;
    if (pos == 0) return false;
    static constexpr std::string_view kBefore = "&(*+,-/:;<=>^{";
    // After "=A1+" a reference fits, after "=A1" it does not. The listed characters are all ASCII,
    // so the last byte of a longer character never matches.
    return kBefore.find(text[pos - 1]) != std::string_view::npos;
}

}  // namespace calvix::ui
