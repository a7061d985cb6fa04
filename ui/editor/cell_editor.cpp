// ui/editor/cell_editor.cpp — the text operations of a cell edit. Every
// special character they look for is ASCII, so walking the UTF-8 bytes
// never splits a character.
#include "ui/editor/cell_editor.h"

#include <algorithm>

#include "core/unicode.h"
#include "ui/formula_text/function_help.h"

namespace calvix::ui {

namespace {

bool is_word_byte(char c) noexcept {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.';
}

bool is_digit_byte(char c) noexcept {
    return c >= '0' && c <= '9';
}

bool is_continuation(char c) noexcept {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The start of the word (letters, digits, "_", ".") that ends at byte `end`.
std::size_t word_start(std::string_view text, std::size_t end) noexcept {
    std::size_t start = end;
    while (start > 0 && is_word_byte(text[start - 1])) --start;
    return start;
}

std::string ascii_upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

}  // namespace

std::size_t byte_offset_of(std::string_view text, std::size_t index) noexcept {
    return first_chars(text, index).size();
}

std::size_t char_count(std::string_view text) noexcept {
    return count_lead_bytes_up_to(text, text.size());
}

bool CellEditor::is_formula() const noexcept {
    if (text.empty()) return false;
    if (text[0] == '=') return true;
    if (text.size() < 2) return false;
    if (text[0] == '+') return true;
    return text[0] == '-' && !is_digit_byte(text[1]);
}

bool CellEditor::at_pointed_reference() const noexcept {
    if (!reference_span) return false;
    const auto [start, end] = *reference_span;
    const auto on_boundary = [this](std::size_t at) {
        return at == text.size() || !is_continuation(text[at]);
    };
    return start <= end && end <= text.size() && on_boundary(start) && on_boundary(end) &&
           end == byte_offset_of(text, caret);
}

bool CellEditor::accepts_reference() const {
    if (!is_formula()) return false;
    if (at_pointed_reference()) return true;
    const std::string_view before =
        trim_white_space_end(std::string_view(text).substr(0, byte_offset_of(text, caret)));
    if (before.empty()) return false;
    return std::string_view("&(*+,-/:;<=>^{").find(before.back()) != std::string_view::npos;
}

void CellEditor::point_reference(std::string_view reference) {
    const std::size_t c = byte_offset_of(text, caret);
    const std::size_t start = at_pointed_reference() ? reference_span->first : c;
    text.replace(start, c - start, reference);
    reference_span = std::pair{start, start + reference.size()};
    caret = char_count(std::string_view(text).substr(0, reference_span->second));
    caret_moved = true;
}

void CellEditor::add_reference(std::string_view reference) {
    const std::string_view separator =
        at_pointed_reference() ? (semicolon_lists ? ";" : ",") : std::string_view();
    reference_span.reset();
    point_reference(std::string(separator) + std::string(reference));
    if (reference_span) reference_span->first += separator.size();
}

void CellEditor::insert_text(std::string_view inserted) {
    const std::size_t n = char_count(text);
    std::size_t lo = std::min(caret, n), hi = lo;
    if (!caret_moved) {
        lo = std::min({caret, anchor, n});
        hi = std::min(std::max(caret, anchor), n);
    }
    const std::size_t from = byte_offset_of(text, lo), to = byte_offset_of(text, hi);
    text.replace(from, to - from, inserted);
    reference_span.reset();
    caret = anchor = lo + char_count(inserted);
    candidates.clear();
    candidate_index = 0;
    suggestion.reset();
    focus_requested = true;
    caret_moved = true;
}

std::optional<std::pair<std::string, std::size_t>> CellEditor::function_at_caret() const {
    if (!is_formula()) return std::nullopt;
    const char separator = semicolon_lists ? ';' : ',';
    long depth = 0;
    bool quoted = false;
    std::size_t argument = 0;
    for (std::size_t i = byte_offset_of(text, caret); i-- > 0;) {
        const char c = text[i];
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (quoted) continue;
        if (c == ')' || c == ']' || c == '}') {
            ++depth;
        } else if (c == '[' || c == '{') {
            --depth;
        } else if (c == '(') {
            if (depth != 0) {
                --depth;
                continue;
            }
            const std::string_view name =
                std::string_view(text).substr(word_start(text, i), i - word_start(text, i));
            if (name.empty()) return std::nullopt;
            return std::pair{ascii_upper(name), argument};
        } else if (c == separator && depth == 0) {
            ++argument;
        }
    }
    return std::nullopt;
}

void CellEditor::update_candidates(const std::vector<std::string>& names) {
    candidates.clear();
    if (is_formula()) {
        const std::size_t c = byte_offset_of(text, caret);
        const std::string_view word =
            std::string_view(text).substr(word_start(text, c), c - word_start(text, c));
        if (!word.empty() && !is_digit_byte(word.front())) {
            const std::string prefix = ascii_upper(word);
            for (const std::string& name : names) {
                if (!name.starts_with(prefix)) continue;
                candidates.push_back(name);
                if (candidates.size() == kCandidatesMax) break;
            }
            if (candidates.size() == 1 && candidates.front() == prefix) candidates.clear();
        }
    }
    candidate_index = candidates.empty() ? 0 : std::min(candidate_index, candidates.size() - 1);
}

bool CellEditor::accept_candidate() {
    if (candidate_index >= candidates.size()) return false;
    const std::string name = candidates[candidate_index];
    const std::size_t c = byte_offset_of(text, caret);
    const std::size_t s = word_start(text, c);
    text.replace(s, c - s, name + "(");
    caret = char_count(std::string_view(text).substr(0, s + name.size() + 1));
    candidates.clear();
    caret_moved = true;
    return true;
}

bool CellEditor::insert_argument_names(std::uint8_t language) {
    if (!is_formula()) return false;
    const std::size_t c = byte_offset_of(text, caret);
    if (std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(c), '"') % 2 == 1)
        return false;
    const bool after_paren = c > 0 && text[c - 1] == '(';
    if (!after_paren && c < text.size() && text[c] == '(') return false;
    const std::size_t name_end = after_paren ? c - 1 : c;
    const std::size_t name_begin = word_start(text, name_end);
    const std::string_view name = std::string_view(text).substr(name_begin, name_end - name_begin);
    if (name.empty() || is_digit_byte(name.front())) return false;
    const auto signature = localized_signature(name, semicolon_lists, language);
    if (!signature) return false;

    std::string_view args;
    if (const std::size_t open = signature->find('('); open != std::string::npos) {
        args = trim_white_space_end(std::string_view(*signature).substr(open + 1));
        while (args.ends_with(')')) args.remove_suffix(1);
    }
    const char separator = semicolon_lists ? ';' : ',';
    std::string joined;
    for (bool first = true;; first = false) {
        const std::size_t cut = args.find(separator);
        std::string_view piece = trim_white_space(args.substr(0, cut));
        while (piece.starts_with('[')) piece.remove_prefix(1);
        while (piece.ends_with(']')) piece.remove_suffix(1);
        if (!first) joined += separator;
        joined += piece;
        if (cut == std::string_view::npos) break;
        args.remove_prefix(cut + 1);
    }
    const bool closed = after_paren && c < text.size() && text[c] == ')';
    const std::string inserted = (after_paren ? "" : "(") + joined + (closed ? "" : ")");
    text.insert(c, inserted);
    caret = char_count(std::string_view(text).substr(0, c)) + char_count(inserted);
    candidates.clear();
    suggestion.reset();
    caret_moved = true;
    return true;
}

void CellEditor::erase(bool forward) {
    const std::size_t n = char_count(text);
    std::size_t lo = std::min({caret, anchor, n}), hi = std::min(std::max(caret, anchor), n);
    if (lo == hi) {
        if (forward) {
            if (hi == n) return;
            ++hi;
        } else {
            if (lo == 0) return;
            --lo;
        }
    }
    const std::size_t from = byte_offset_of(text, lo), to = byte_offset_of(text, hi);
    text.erase(from, to - from);
    caret = anchor = lo;
}

void CellEditor::move_caret(long delta, bool to_edge) {
    const std::size_t n = char_count(text);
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
    const std::size_t pos = byte_offset_of(text, editor.caret);
    if (pointing && pos >= text.size()) return true;
    if (pos == 0) return false;
    static constexpr std::string_view kBefore = "&(*+,-/:;<=>^{";
    return kBefore.find(text[pos - 1]) != std::string_view::npos;
}

}  // namespace calvix::ui
