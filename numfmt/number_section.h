// numfmt/number_section.h — rendering a number through a Number section.
//
// `render_number_section` shows x ≥ 0 through a section of kind Number:
// percent and thousands scaling, digits spread over the '0', '#' and '?'
// placeholders with grouping, exponents (engineering form when there are
// several integer placeholders) and fractions (fixed denominator or best
// approximation). The caller chooses the section and adds any minus sign.
// The helpers below are the building blocks, exposed for the renderers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/small_vector.h"
#include "numfmt/format_section.h"
#include "numfmt/section_text.h"

namespace calvix::numfmt {

// Renders x (≥ 0; negative input is treated as its magnitude) through a
// section of kind Number.
SectionText render_number_section(const FormatSection& section, double x);

// Positions of Digit tokens, in order.
using PlaceholderPositions = SmallVector<std::size_t, 32>;

// Working state of one rendering, indexed by token position: what each token
// shows (output), the text put just before it (prefix; one position more
// than there are tokens, for text after the last token), and for Literal
// tokens an optional replacement. All texts live in one store, so that a
// rendering normally allocates nothing but its result.
class NumberSectionWork {
  public:
    explicit NumberSectionWork(std::size_t token_count) : slots_(token_count + 1) {}
    NumberSectionWork(const NumberSectionWork&) = delete;
    NumberSectionWork& operator=(const NumberSectionWork&) = delete;

    std::string_view output(std::size_t i) const { return view(slots_[i].output); }
    std::string_view prefix(std::size_t i) const { return view(slots_[i].prefix); }
    std::optional<std::string_view> replacement(std::size_t i) const {
        if (!slots_[i].replaced) return std::nullopt;
        return view(slots_[i].replacement);
    }

    void set_output(std::size_t i, std::string_view text) { slots_[i].output = keep(text); }
    void set_prefix(std::size_t i, std::string_view text) { slots_[i].prefix = keep(text); }
    void set_replacement(std::size_t i, std::string_view text) {
        slots_[i].replacement = keep(text);
        slots_[i].replaced = true;
    }

    // Building an output in place: append to `store()`, then record what was
    // appended since `start` as the output of token i.
    std::string& store() { return store_; }
    void set_output_since(std::size_t i, std::size_t start) {
        slots_[i].output = {static_cast<std::uint32_t>(start),
                            static_cast<std::uint32_t>(store_.size() - start)};
    }

  private:
    // Plain aggregates without initialisers: the inline store is not
    // cleared as a whole, only the slots in use are (value-initialised).
    struct Range {
        std::uint32_t offset;
        std::uint32_t length;
    };
    struct Slot {
        Range output;
        Range prefix;
        Range replacement;
        bool replaced;
    };

    std::string_view view(Range r) const {
        return std::string_view(store_).substr(r.offset, r.length);
    }
    Range keep(std::string_view text) {
        const auto offset = static_cast<std::uint32_t>(store_.size());
        store_.append(text);
        return {offset, static_cast<std::uint32_t>(text.size())};
    }

    std::string store_;
    SmallVector<Slot, 24> slots_;
};

// Positions of the Digit tokens among tokens[first, last), appended to `out`.
void placeholder_indices(const std::vector<FormatToken>& tokens, std::size_t first,
                         std::size_t last, PlaceholderPositions& out);

// Spreads `digits` over the placeholders (positions of Digit tokens, left to
// right), writing their output texts. Served from the rightmost; the leftmost
// takes all digits that remain. With `grouping` a "," stands after every
// third digit from the right; with `force_zero` the rightmost placeholder
// shows "0" when it gets no digit, whatever its character.
void fill_placeholders(const std::vector<FormatToken>& tokens,
                       std::span<const std::size_t> placeholders, std::string_view digits,
                       bool grouping, bool force_zero, NumberSectionWork& work);

// Blanks tokens[first, last): Literal tokens get a replacement text, Digit,
// FractionBar and Denominator tokens an output text — one space per character
// with `spaces`, empty without.
void blank_tokens(const std::vector<FormatToken>& tokens, std::size_t first, std::size_t last,
                  bool spaces, NumberSectionWork& work);

// True when either digit text holds a character other than '0'.
bool has_nonzero_digit(std::string_view integer_digits, std::string_view decimal_digits) noexcept;

}  // namespace calvix::numfmt
