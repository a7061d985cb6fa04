// ostrel-libs/print/tests/test_pdfs.h — print-ready PDFs from the program's
// own writer for the print tests.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "pdf/pdf_document.h"

namespace ostrel::print::testing {

// Builds PDF input in memory: writer_pdf puts the same text on each of the asked number of pages,
// A4 in points by default, and as_bytes views the result as bytes.
inline std::string writer_pdf(int pages, float width = 595.28f, float height = 841.89f,
                              const char* text = "cell text") {
    calvix::pdf::PdfDocument doc;
    for (int i = 0; i < pages; ++i)
        doc.add_page(width, height)
            .text(72, 72, 11, calvix::pdf::PdfStandardFont::Helvetica, 0, text);
    return calvix::pdf::write_pdf(std::move(doc));
}

// The span borrows the string's buffer, so the string must outlive it unchanged.
inline std::span<const std::uint8_t> as_bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

}  // namespace ostrel::print::testing
