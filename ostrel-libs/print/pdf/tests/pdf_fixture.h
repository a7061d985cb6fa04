// ostrel-libs/print/pdf/tests/pdf_fixture.h — hand-built PDFs for the reader
// and rewriter tests: objects with exact offsets, closed by a classic table
// or a cross-reference stream, optionally as an update of an earlier file.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/expected.h"
#include "ostrel-libs/print/pdf/print_pdf.h"

namespace ostrel::print::testing {

struct PdfFixture {
    std::string bytes = "%PDF-1.7\n";
    std::map<std::uint32_t, std::uint64_t> offsets;  // of the current revision

    void object(std::uint32_t number, const std::string& body) {
        offsets[number] = bytes.size();
        bytes += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
    }
    void stream(std::uint32_t number, const std::string& dict_entries, const std::string& data) {
        offsets[number] = bytes.size();
        bytes += std::to_string(number) + " 0 obj\n<<" + dict_entries + " /Length " +
                 std::to_string(data.size()) + ">>\nstream\n" + data + "\nendstream\nendobj\n";
    }
    // A classic table with one subsection per object; returns its offset.
    std::uint64_t classic(const std::string& trailer_entries,
                          std::vector<std::uint32_t> free = {}) {
        const std::uint64_t at = bytes.size();
        bytes += "xref\n";
        std::map<std::uint32_t, std::string> lines;
        for (const auto& [n, off] : offsets) {
            char line[32];
            std::snprintf(line, sizeof line, "%010llu 00000 n\r\n",
                          static_cast<unsigned long long>(off));
            lines[n] = line;
        }
        for (std::uint32_t n : free) lines[n] = "0000000000 65535 f\r\n";
        for (const auto& [n, line] : lines) bytes += std::to_string(n) + " 1\n" + line;
        bytes +=
            "trailer\n<<" + trailer_entries + ">>\nstartxref\n" + std::to_string(at) + "\n%%EOF\n";
        offsets.clear();
        return at;
    }
};

// A one-page document: catalog 1, pages 2, page 3 with content 4.
inline std::string one_page_pdf(const std::string& page_extra = "",
                                const std::string& pages_extra = "") {
    PdfFixture f;
    f.object(1, "<</Type /Catalog /Pages 2 0 R>>");
    f.object(2, "<</Type /Pages /Kids [3 0 R] /Count 1" + pages_extra + ">>");
    f.object(3, "<</Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R" + page_extra +
                    ">>");
    f.stream(4, "", "0 0 m 10 10 l S");
    f.classic(" /Size 5 /Root 1 0 R");
    return f.bytes;
}

// Reads bytes kept alive for the rest of the test program: a reading
// borrows its bytes.
inline calvix::Expected<PrintPdf, std::string> read_kept(std::string bytes) {
    static std::deque<std::string> kept;
    kept.push_back(std::move(bytes));
    return read_print_pdf(kept.back());
}

}  // namespace ostrel::print::testing
