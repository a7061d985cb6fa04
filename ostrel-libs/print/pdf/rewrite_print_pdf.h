// ostrel-libs/print/pdf/rewrite_print_pdf.h — the print-ready PDF made ready
// for the printer: placed pages turned or fitted onto the paper, copies laid
// into the document where they may share it, all as an incremental update.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "ostrel-libs/print/pdf/lay_copies.h"
#include "ostrel-libs/print/pdf/page_placement.h"
#include "ostrel-libs/print/pdf/print_pdf.h"

namespace ostrel::print {

struct RewrittenPdf {
    std::string bytes;  // the input itself when nothing had to change
};
struct CopiesMustBeSeparate {};  // print a single-copy document several times
struct RewriteError {
    std::string message;
};
using RewriteResult = std::variant<RewrittenPdf, CopiesMustBeSeparate, RewriteError>;

RewriteResult rewrite_print_pdf(const PrintPdf& pdf, std::span<const PagePlacement> placements,
                                std::uint32_t copies, Sides sides);

}  // namespace ostrel::print
