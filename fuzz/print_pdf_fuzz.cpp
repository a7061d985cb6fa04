// fuzz/print_pdf_fuzz.cpp — hostile bytes through the print path's PDF
// side: read, place on the paper (fitted and not), rewrite with laid
// copies, and read the rewrite back.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "ostrel-libs/print/pdf/rewrite_print_pdf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ostrel::print;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto pdf = read_print_pdf(bytes);
    if (!pdf) return 0;
    (void)check_paper_sizes(pdf->pages, 612, 792, false, 0);
    const auto placements = check_paper_sizes(pdf->pages, 595.28, 841.89, true, 18);
    if (!placements) return 0;
    for (const auto& [copies, sides] :
         {std::pair{1u, Sides::OneSided}, std::pair{3u, Sides::TwoSided}}) {
        const RewriteResult result = rewrite_print_pdf(*pdf, *placements, copies, sides);
        if (const auto* rewritten = std::get_if<RewrittenPdf>(&result))
            (void)read_print_pdf(rewritten->bytes);
    }
    return 0;
}
