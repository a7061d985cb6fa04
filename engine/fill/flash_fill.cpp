// engine/fill/flash_fill.cpp — learning and applying flash fill programs.
#include "engine/fill/flash_fill.h"

#include "core/limits.h"
#include "core/unicode.h"
#include "engine/display/cell_text.h"
#include "engine/helpers/text_pieces.h"
#include "engine/limits.h"
#include "functions/text/case_map.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

// Learns how a typed result is assembled from the words of the text to its left, then applies that
// recipe to the rows still empty. flash_fill collects examples and gaps from the contiguous block
// of source cells, has learn_flash_program build two candidates from the first example, and keeps
// the one choose_flash_program finds to fit every example. Both learning and applying go through
// split_words, first_char and apply_case, so a learned step replays the same way it was matched.
// The sheet is taken for writing only once there is at least one result.
std::string_view first_char(std::string_view text) {
    if (text.empty()) return text;
    const std::size_t len = decode_utf8_at(text, 0).length;
    return text.substr(0, len == 0 ? 1 : len);
}

// Turns a token index into a position: with 3 words, 2 and -1 both give 2, while 3 and -4 give
// none.
std::optional<std::size_t> resolve_index(std::int32_t index, std::size_t count) {
    if (index >= 0) {
        if (static_cast<std::size_t>(index) < count) return static_cast<std::size_t>(index);
        return std::nullopt;
    }
    // Widened before negating, since the smallest 32-bit value has no positive counterpart.
    const auto back = static_cast<std::size_t>(-static_cast<std::int64_t>(index));
    if (count < back) return std::nullopt;
    return count - back;
}

bool is_empty_at(const model::Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    return sheet.value_at(row, col).is_empty();
}

}  // namespace

std::string apply_case(std::string_view text, LetterCase letter_case) {
    switch (letter_case) {
        case LetterCase::Same:
            return std::string(text);
        case LetterCase::Upper:
            return functions::upper_text(text);
        case LetterCase::Lower:
            return functions::lower_text(text);
        case LetterCase::Capitalized:
            break;
    }
    std::string out;
    std::size_t pos = 0;
    bool first = true;
    while (pos < text.size()) {
        // A decoded length of 0 counts as one byte, so the loop advances on any input. Each
        // character is mapped on its own, and one may become several.
        const std::size_t len = decode_utf8_at(text, pos).length;
        const std::string_view one = text.substr(pos, len == 0 ? 1 : len);
        out += first ? functions::upper_text(one) : lowercase_full(one);
        first = false;
        pos += one.size();
    }
    return out;
}

// Greedy and without backtracking: each step takes the longest word match at the front of `rest`,
// else an initial, else one literal character. For the words "Ada" and "Lovelace" and the target
// "A. Lovelace" it yields initial 0, the literal ". " and word 1; counted from the end, the
// indexes are -2 and -1.
FlashProgram learn_flash_program(std::string_view source, std::string_view target, bool from_end) {
    const std::vector<std::string> words = split_words(source);
    const auto count = static_cast<std::int32_t>(std::min<std::size_t>(words.size(), INT32_MAX));
    auto number = [&](std::size_t i) {
        return from_end ? static_cast<std::int32_t>(i) - count : static_cast<std::int32_t>(i);
    };
    FlashProgram program;
    std::string_view rest = target;
    // Each literal character uses up a step, even when merged into the token before it. If the
    // steps run out, the program covers only part of the target, and choose_flash_program then
    // rejects it because its output differs from the example.
    for (std::size_t step = 0; step < kFlashStepsMax && !rest.empty(); ++step) {
        std::optional<FlashToken> best;
        std::size_t best_len = 0;
        for (std::size_t w = 0; w < words.size(); ++w) {
            for (std::uint8_t c = 0; c <= 3; ++c) {
                const std::string cand = apply_case(words[w], static_cast<LetterCase>(c));
                if (cand.empty() || cand.size() > rest.size() || !rest.starts_with(cand)) continue;
                // Strictly longer, so on a tie the earliest word and the lowest letter case win.
                // An unchanged word is thus preferred to a converted one with the same text.
                if (cand.size() > best_len) {
                    best_len = cand.size();
                    best = FlashToken{
                        FlashToken::Kind::Word, {}, number(w), static_cast<LetterCase>(c)};
                }
            }
        }
        if (best && best_len >= 2) {
            program.push_back(*best);
            rest.remove_prefix(best_len);
            continue;
        }
        if (!best) {
            std::optional<std::pair<FlashToken, std::size_t>> initial;
            for (std::size_t w = 0; w < words.size() && !initial; ++w) {
                if (words[w].empty()) continue;
                // Stops at Lower, because capitalizing a single character is the same as
                // upper-casing it.
                for (std::uint8_t c = 0; c <= 2 && !initial; ++c) {
                    const std::string cand =
                        apply_case(first_char(words[w]), static_cast<LetterCase>(c));
                    if (!cand.empty() && rest.starts_with(cand))
                        initial.emplace(FlashToken{FlashToken::Kind::Initial,
                                                   {},
                                                   number(w),
                                                   static_cast<LetterCase>(c)},
                                        cand.size());
                }
            }
            if (initial) {
                program.push_back(initial->first);
                rest.remove_prefix(initial->second);
                continue;
            }
        } else {
            program.push_back(*best);
            rest.remove_prefix(best_len);
            continue;
        }
        const std::string_view ch = first_char(rest);
        // Neighbouring literal characters share one token, so ". " is stored as one piece of text.
        if (!program.empty() && program.back().kind == FlashToken::Kind::Literal)
            program.back().text += ch;
        else
            program.push_back(
                FlashToken{FlashToken::Kind::Literal, std::string(ch), 0, LetterCase::Same});
        rest.remove_prefix(ch.size());
    }
    return program;
}

std::optional<std::string> apply_flash_program(const FlashProgram& program,
                                               std::string_view source) {
    const std::vector<std::string> words = split_words(source);
    std::string out;
    for (const FlashToken& token : program) {
        if (token.kind == FlashToken::Kind::Literal) {
            out += token.text;
            continue;
        }
        auto at = resolve_index(token.index, words.size());
        // A missing word discards the whole output, so no partly built text is ever returned.
        if (!at) return std::nullopt;
        const std::string_view word = words[*at];
        out += apply_case(token.kind == FlashToken::Kind::Word ? word : first_char(word),
                          token.letter_case);
    }
    return out;
}

// Order matters when several candidates fit. If "Ada Lovelace" gives "Lovelace", word 1 and word
// -1 both fit; a further example "Ada King Lovelace" with the same result leaves only the one
// counted from the end.
std::optional<FlashProgram> choose_flash_program(std::span<const FlashProgram> candidates,
                                                 std::span<const FlashExample> examples) {
    for (const FlashProgram& candidate : candidates) {
        bool all = true;
        for (const FlashExample& example : examples) {
            auto out = apply_flash_program(candidate, example.source);
            if (!out || *out != example.target) {
                all = false;
                break;
            }
        }
        if (all) return candidate;
    }
    return std::nullopt;
}

std::uint64_t flash_fill(model::Workbook& workbook, std::vector<calc::CellKey>& changed,
                         std::size_t sheet_index, std::uint32_t r0, std::uint32_t col) {
    const model::Sheet* sheet = workbook.find_sheet(sheet_index);
    if (!sheet || col == 0) return 0;
    const std::uint32_t src = col - 1;
    // The block grows up and down from the given row until the source column has an empty cell;
    // the row itself is not tested.
    std::uint32_t top = r0;
    while (top > 0 && !is_empty_at(*sheet, top - 1, src)) --top;
    std::uint32_t bottom = r0;
    while (bottom < kMaxRows - 1 && !is_empty_at(*sheet, bottom + 1, src) &&
           bottom + 1 - top <= kFlashRowsMax)
        ++bottom;

    std::vector<FlashExample> examples;
    std::vector<std::pair<std::uint32_t, std::string>> gaps;
    for (std::uint32_t row = top; row <= bottom; ++row) {
        // Works on the text from cell_view_text rather than the stored value. Rows with an empty
        // target cell become gaps, all others become examples that the program must reproduce.
        std::string source = cell_view_text(workbook, *sheet, row, src);
        if (is_empty_at(*sheet, row, col))
            gaps.emplace_back(row, std::move(source));
        else
            examples.push_back({std::move(source), cell_view_text(workbook, *sheet, row, col)});
    }
    // Without an example there is nothing to learn from, and the front() calls below need one.
    if (examples.empty()) return 0;
    const FlashProgram candidates[] = {
        learn_flash_program(examples.front().source, examples.front().target, false),
        learn_flash_program(examples.front().source, examples.front().target, true),
    };
    const auto program = choose_flash_program(candidates, examples);
    if (!program) return 0;
    // Every filled cell gets the style of the block's top row in the target column, read before
    // any write.
    const std::uint32_t style = sheet->style_at(top, col);
    std::vector<std::pair<std::uint32_t, std::string>> results;
    // A gap whose source lacks a needed word is left as it is and not counted.
    for (auto& [row, source] : gaps)
        if (auto text = apply_flash_program(*program, source))
            results.emplace_back(row, std::move(*text));
    if (results.empty()) return 0;
    model::Sheet& out = workbook.sheet_mut(sheet_index);
    for (auto& [row, text] : results) {
        model::Cell cell;
        cell.value = Value::text_from_string(std::move(text));
        cell.style = style;
        (void)out.set_cell(row, col, std::move(cell));
        changed.push_back({sheet_index, row, col});
    }
    return results.size();
}

}  // namespace calvix::engine
