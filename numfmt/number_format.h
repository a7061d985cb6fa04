// numfmt/number_format.h — NumberFormat: one compiled number-format code.
//
// A code is compiled once into a NumberFormat, shared by reference count
// (NumberFormatPtr) and never changed afterwards, so it may be rendered on any
// thread. Compiling never fails: codes that make no sense still compile, and
// over-long codes compile to the General format.
//
// Rendering (`render`, `render_number`) is defined beside the renderers; this
// header only declares it so that callers hold one type.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "numfmt/format_section.h"

namespace calvix {
class Value;
}

namespace calvix::numfmt {

struct RenderedText;    // rendered_text.h
struct RenderedNumber;  // rendered_text.h: a RenderedText plus date_overflow

// Category indices, in the order of the Format Cells dialog's category list.
inline constexpr unsigned kCategoryGeneral = 0;
inline constexpr unsigned kCategoryNumber = 1;
inline constexpr unsigned kCategoryCurrency = 2;
inline constexpr unsigned kCategoryAccounting = 3;
inline constexpr unsigned kCategoryDate = 4;
inline constexpr unsigned kCategoryTime = 5;
inline constexpr unsigned kCategoryPercentage = 6;
inline constexpr unsigned kCategoryFraction = 7;
inline constexpr unsigned kCategoryScientific = 8;
inline constexpr unsigned kCategoryText = 9;
inline constexpr unsigned kCategorySpecial = 10;
inline constexpr unsigned kCategoryCustom = 11;

struct NumberFormat {
    std::string code;                         // exactly as passed in (not trimmed)
    std::vector<FormatSection> sections;      // one to four; empty for General
    std::optional<std::size_t> text_section;  // the section for text values
    std::size_t number_section_count = 0;     // sections 0 .. n-1 serve numbers
    bool is_general = false;

    // The category index (kCategory…) of this format.
    unsigned category() const;

    // The text a value shows through this format (numbers, texts, booleans,
    // errors, arrays, empty), with the 1904 date system when `date1904`.
    RenderedText render(const Value& value, bool date1904) const;

    // A finite number through this format, reporting date overflow.
    RenderedNumber render_number(double x, bool date1904) const;
};

using NumberFormatPtr = std::shared_ptr<const NumberFormat>;

// Compiles a code. A code that is blank, "general" in any letter case,
// exactly "checkbox", or 256 characters or longer gives the General format
// (with the code kept as passed in).
NumberFormatPtr compile_number_format(std::string_view code);

}  // namespace calvix::numfmt
