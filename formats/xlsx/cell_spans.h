// formats/xlsx/cell_spans.h — CellSpans: a scanned cell's text fields as places
// in the bytes they were scanned from, and the fields (SheetCellFields) they
// stand for.
//
// The row scanner writes a cell's fields as spans (ten of 8 bytes) rather
// than as views: a third of the size, so that the scan touches little
// memory per cell and a batch of rows is copied over to the reading thread
// as it lies, the spans shifted to where the row's bytes landed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>

#include "formats/xlsx/sheet_data_reader.h"

namespace calvix::xlsx {

// Where a field's text lies; `size` kAbsent for a field the row or cell
// does not have (an empty text is a size of 0).
struct TextSpan {
    static constexpr std::uint32_t kAbsent = UINT32_MAX;
    std::uint32_t at = 0;
    std::uint32_t size = kAbsent;

    bool present() const noexcept { return size != kAbsent; }
};

using TextField = std::optional<std::string_view>;

// The text fields of a row, a cell and a formula, in the order of their
// spans.
inline constexpr TextField SheetRowFields::*kRowFields[] = {&SheetRowFields::r,
                                                            &SheetRowFields::ht,
                                                            &SheetRowFields::custom_height,
                                                            &SheetRowFields::hidden,
                                                            &SheetRowFields::collapsed,
                                                            &SheetRowFields::outline_level,
                                                            &SheetRowFields::custom_format,
                                                            &SheetRowFields::s};
inline constexpr TextField SheetCellFields::*kCellFields[] = {
    &SheetCellFields::r,  &SheetCellFields::s,  &SheetCellFields::t,
    &SheetCellFields::cm, &SheetCellFields::vm, &SheetCellFields::v};
inline constexpr TextField SheetFormulaFields::*kFormulaFields[] = {
    &SheetFormulaFields::t, &SheetFormulaFields::si, &SheetFormulaFields::ref};
// Places in those lists.
inline constexpr std::size_t kCellRField = 0;
inline constexpr std::size_t kCellSField = 1;
inline constexpr std::size_t kCellTField = 2;
inline constexpr std::size_t kCmField = 3;
inline constexpr std::size_t kVmField = 4;
inline constexpr std::size_t kVField = 5;
inline constexpr std::size_t kFormulaTypeField = 0;
inline constexpr std::size_t kFormulaSiField = 1;
inline constexpr std::size_t kFormulaRefField = 2;
static_assert(kCellFields[kCellRField] == &SheetCellFields::r);
static_assert(kCellFields[kCellSField] == &SheetCellFields::s);
static_assert(kCellFields[kCellTField] == &SheetCellFields::t);
static_assert(kCellFields[kCmField] == &SheetCellFields::cm);
static_assert(kCellFields[kVmField] == &SheetCellFields::vm);
static_assert(kCellFields[kVField] == &SheetCellFields::v);
static_assert(kFormulaFields[kFormulaTypeField] == &SheetFormulaFields::t);
static_assert(kFormulaFields[kFormulaSiField] == &SheetFormulaFields::si);
static_assert(kFormulaFields[kFormulaRefField] == &SheetFormulaFields::ref);

// A cell's fields as spans.
struct CellSpans {
    // Sets only what each member's own initialiser sets: value-initialising
    // the record (emplace_back()) would first zero all of it, one block
    // store per cell that cost the scanning thread more than the rest of
    // the cell's work there.
    CellSpans() noexcept {}

    std::array<TextSpan, std::size(kCellFields)> fields;
    TextSpan f_text;  // absent without an f child
    std::array<TextSpan, std::size(kFormulaFields)> f_fields;

    // Every present span moved by `by` bytes.
    void shift(std::uint32_t by) noexcept {
        for (TextSpan& s : fields)
            if (s.present()) s.at += by;
        if (f_text.present()) f_text.at += by;
        for (TextSpan& s : f_fields)
            if (s.present()) s.at += by;
    }
};

// The field a span of `bytes` stands for; inline, as it runs for every
// field of every cell.
inline void set_text(TextField& field, const char* bytes, TextSpan span) {
    if (!span.present()) {
        field.reset();
    } else {
        field.emplace(bytes + span.at, span.size);
    }
}

// Each field of `to` from its span.
template <typename Fields, std::size_t N>
void set_texts(Fields& to, TextField Fields::*const (&members)[N], const char* bytes,
               const std::array<TextSpan, N>& spans) {
    for (std::size_t i = 0; i < N; ++i) set_text(to.*members[i], bytes, spans[i]);
}

// The text a span stands for, none when absent.
inline TextField text_at(const char* bytes, TextSpan span) {
    if (!span.present()) return std::nullopt;
    return std::string_view(bytes + span.at, span.size);
}

// The text fields of `cell` (its v, its f and their attributes) as views of
// `bytes`; the rest of `to` is left as it is.
inline void set_cell_texts(SheetCellFields& to, const char* bytes, const CellSpans& cell) {
    set_texts(to, kCellFields, bytes, cell.fields);
    if (!cell.f_text.present()) {
        to.f.reset();
    } else {
        SheetFormulaFields& f = to.f.emplace();
        f.text = std::string_view(bytes + cell.f_text.at, cell.f_text.size);
        set_texts(f, kFormulaFields, bytes, cell.f_fields);
    }
}

}  // namespace calvix::xlsx
