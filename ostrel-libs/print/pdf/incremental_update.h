// ostrel-libs/print/pdf/incremental_update.h — IncrementalUpdate: new and
// replaced objects appended behind the bytes that were read, closed by a
// cross-reference section of the document's own form and a trailer that
// points back to the previous section. The read bytes are never edited.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "ostrel-libs/print/pdf/pdf_object.h"

namespace ostrel::print {

struct XrefEntry {
    std::uint32_t number = 0;
    std::uint16_t generation = 0;
    std::uint64_t offset = 0;
};

struct IncrementalUpdate {
    std::string output;
    std::vector<XrefEntry> entries;
};

void begin_update(IncrementalUpdate& update, std::string_view input);
void write_object_header(IncrementalUpdate& update, std::uint32_t number, std::uint16_t generation);
void write_stream_object(IncrementalUpdate& update, std::uint32_t number, std::string_view content);
void write_dictionary_object(IncrementalUpdate& update, PdfObjectId id,
                             const PdfDictionary& dictionary);
void write_pdf_object(std::string& out, const PdfObject& value);
void write_pdf_dictionary(std::string& out, const PdfDictionary& dictionary);
void write_pdf_name(std::string& out, std::string_view bytes);
std::string pdf_real_text(double x);
PdfObject pdf_number_array(std::span<const double> values);
calvix::Expected<std::string, std::string> finish_update(IncrementalUpdate& update,
                                                         const PdfDictionary& trailer,
                                                         std::uint64_t previous_offset,
                                                         bool stream_form,
                                                         std::uint32_t next_number);

}  // namespace ostrel::print
