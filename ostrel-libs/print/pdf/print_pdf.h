// ostrel-libs/print/pdf/print_pdf.h — PrintPdf: the print-ready PDF as read
// for printing. read_print_pdf finds the catalog, walks the page tree
// (iteratively, bounded) and checks every page for what printing cannot
// carry; what it returns is all the rewriter needs for an incremental
// update. Page content is never interpreted.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "ostrel-libs/print/pdf/pdf_object.h"

namespace ostrel::print {

using PdfBox = std::array<double, 4>;  // x0, y0, x1, y1, lower-left first

struct PrintPdfPage {
    PdfDictionary dictionary;  // as read, with "Contents" normalised
    PdfBox media_box{0, 0, 612, 792};
    PdfBox crop_box{0, 0, 612, 792};
    // The nearest ancestor's "Resources" when the page has none of its own:
    // one shared value serves every page below the same ancestor.
    std::shared_ptr<const PdfObject> inherited_resources;
    std::optional<PdfObjectId> id;
    std::uint32_t rotation = 0;
    bool annotations_print_as_shown = true;
    bool has_annotations = false;
    // Every annotation is a link without an appearance: nothing of it is
    // printed, so the page prints as shown and the links may be dropped.
    bool only_unprinted_links = false;
};

struct PrintPdf {
    std::vector<PrintPdfPage> pages;
    PdfDictionary trailer;
    PdfDictionary catalog;
    std::string_view data;  // borrowed: the caller keeps the bytes alive
    std::uint64_t startxref_offset = 0;
    std::uint32_t next_object_number = 0;
    bool xref_is_stream = false;
};

inline constexpr std::size_t kMaxPrintPages = 100'000;
inline constexpr int kMaxPageTreeDepth = 64;

calvix::Expected<PrintPdf, std::string> read_print_pdf(std::string_view bytes);
// The result borrows the bytes: a temporary would be gone before it is used.
calvix::Expected<PrintPdf, std::string> read_print_pdf(std::string&& bytes) = delete;

// Removes every "Contents" entry, keeping the order of the others.
void remove_contents_entries(PdfDictionary& page);

}  // namespace ostrel::print
