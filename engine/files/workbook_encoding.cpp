// engine/files/workbook_encoding.cpp — encoders by format.
#include "engine/files/workbook_encoding.h"

#include <filesystem>
#include <new>
#include <system_error>

#include "core/out_of_memory.h"
#include "engine/files/delimited_writer.h"
#include "engine/files/html_export.h"
#include "engine/files/xlsx_package_hook.h"
#include "engine/json_format/json_writer.h"
#include "engine/json_format/workbook_file.h"
#include "engine/macros/macro_storage.h"

namespace calvix::engine {

namespace {

// The file name when the path has one, else the whole path.
std::string shown_name(std::string_view target) {
    const std::string_view name = path_file_name(target);
    return std::string(name.empty() ? target : name);
}

using Encoded = calvix::Expected<EncodedSummary, std::string>;

std::string unknown_format(std::string_view target) {
    return shown_name(target) + ": unknown file format. Save as .xlsx, .csv, .tsv, .json or .html.";
}

// Looks up the active sheet and streams it through the sink as delimited text. The summary goes
// back with size 0, because encode_workbook_into counts the bytes as they pass.
[[nodiscard]] Encoded delimited(const model::Workbook& workbook, std::uint8_t delimiter,
                                const PieceSink& sink) {
    const model::Sheet* sheet = workbook.find_sheet(workbook.active_sheet.get());
    // With no active sheet this succeeds without handing over a single piece, so the result is an
    // empty file and not an error.
    if (!sheet) return EncodedSummary{};
    auto written = sheet_to_delimited_pieces(workbook, *sheet, delimiter,
                                             [&](std::string&& piece) { sink(std::move(piece)); });
    if (!written) return std::unexpected(std::move(written.error()));
    return EncodedSummary{};
}

// `writer` is called without a check, so it must be set: encode gets here only after save_refusal
// has found a registered one.
[[nodiscard]] Encoded xlsx_package(const model::Workbook& workbook, std::string_view target,
                                   std::string_view source_path, XlsxPackageWriter writer,
                                   const PieceSink& sink) {
    const std::string_view name = path_file_name(target);
    std::error_code error;
    // The overload taking an error code reports a failed lookup through `error` instead of
    // throwing a filesystem error, and the save goes on with an empty path.
    const std::filesystem::path absolute =
        std::filesystem::absolute(std::filesystem::path(std::string(target)), error);
    // Normalising works on the text alone and never touches the disk: "/a/b/../c.xlsx" becomes
    // "/a/c.xlsx", with symbolic links left unresolved.
    const std::string path = error ? std::string() : absolute.lexically_normal().string();
    const PieceSink* const to = &sink;
    // A file name that is not valid UTF-8 is passed as empty. The target points at the caller's
    // sink and is built from locals of this function, so it is only for use during the writer call
    // below.
    const PackageSaveTarget where{valid_utf8(name) ? name : std::string_view(), path, source_path,
                                  to};
    auto written = writer(workbook, workbook_flavor_from_path(target), where);
    if (!written) return std::unexpected(std::move(written.error()));
    // A writer that made the bytes whole hands them over at the end.
    if (!written->bytes.empty()) sink(std::move(written->bytes));
    // The 0 is a placeholder that encode_workbook_into overwrites with the counted size; only the
    // left-out sentences matter here.
    return EncodedSummary{0, std::move(written->left_out)};
}

[[nodiscard]] Encoded encode(const model::Workbook& workbook, std::string_view target,
                             FileFormat format, std::string_view source_path,
                             const PieceSink& sink) {
    // This has to come before the switch: it turns back the import-only formats and guarantees
    // that a package writer is registered before the Xlsx case fetches it.
    if (auto refused = save_refusal(target, format)) return std::unexpected(std::move(*refused));
    switch (format) {
        case FileFormat::Xlsx: {
            // The package has no place of its own for macros: they travel in
            // hidden defined names of a copy, and the open workbook keeps
            // them as they are.
            auto stored = store_macros_in_names(workbook);
            if (!stored) return std::unexpected(std::move(stored.error()));
            // An empty result inside `stored` means no copy was made, and the workbook itself is
            // written. Otherwise the reference leads through `stored`, which must stay alive until
            // the writer has returned.
            const model::Workbook& written = *stored ? **stored : workbook;
            return xlsx_package(written, target, source_path, xlsx_package_writer(), sink);
        }
        // save_refusal has already answered for these three, so they are listed to keep the switch
        // complete and would fall to the general error at the end.
        case FileFormat::Xls:
        case FileFormat::Xlsb:
        case FileFormat::Ods:
            break;
        case FileFormat::Csv:
            return delimited(workbook, workbook.csv_separator(), sink);
        case FileFormat::Tsv:
            return delimited(workbook, std::uint8_t{'\t'}, sink);
        case FileFormat::Json: {
            // The text travels through the sink piece by piece; the returned value is only asked
            // whether the encoding failed.
            auto text = workbook_to_json(workbook, sink);
            if (!text) return std::unexpected(std::move(text.error()));
            return EncodedSummary{};
        }
        case FileFormat::Html: {
            auto written = write_html_pieces(workbook, workbook.active_sheet.get(),
                                             [&](std::string&& piece) { sink(std::move(piece)); });
            if (!written) return std::unexpected(std::move(written.error()));
            return EncodedSummary{};
        }
    }
    return std::unexpected(shown_name(target) + ": unknown file format");
}

}  // namespace

std::optional<std::string> save_refusal(std::string_view target, FileFormat format) {
    switch (format) {
        case FileFormat::Xlsx:
            // The answer depends on whether a writer is registered at the moment of the call, so
            // the same target can be refused earlier and accepted later.
            if (xlsx_package_writer()) return std::nullopt;
            return shown_name(target) +
                   ": saving xlsx packages is not available in this version yet. "
                   "Save as .json, .csv, .tsv or .html.";
        case FileFormat::Xls:
            return "The .xls (BIFF8) format is supported for import only. Save as .xlsx or "
                   "another supported export format.";
        case FileFormat::Xlsb:
            return "XLSB is supported for data import only. Save as .xlsx or another supported "
                   "export format.";
        case FileFormat::Ods:
            return "ODS is supported for data import only. Save as .xlsx or another supported "
                   "export format.";
        case FileFormat::Csv:
        case FileFormat::Tsv:
        case FileFormat::Json:
        case FileFormat::Html:
            return std::nullopt;
    }
    // Reached only by a value outside the enumerators, since every case above returns.
    return unknown_format(target);
}

// A given format wins over the extension: "report.json" with Csv is judged as CSV. The extension
// is read only when no format is given.
std::optional<std::string> save_refusal(std::string_view target, std::optional<FileFormat> format) {
    if (!format) format = format_from_extension(target);
    if (!format) return unknown_format(target);
    // The dereferenced value is a plain FileFormat, which selects the other overload; passing the
    // optional itself would recurse without end.
    return save_refusal(target, *format);
}

// A moved-from object has an empty vector, so its pieces are handed back once, by the object that
// took them over.
EncodedFile::~EncodedFile() {
    recycle_text_pieces(chunks);
}

std::size_t EncodedFile::size() const noexcept {
    std::size_t total = 0;
    for (const std::string& chunk : chunks) total += chunk.size();
    return total;
}

std::string EncodedFile::joined() && {
    // A single piece is moved out whole, without copying its bytes.
    if (chunks.size() == 1) return std::move(chunks.front());
    std::string text;
    text.reserve(size());
    for (std::string& chunk : chunks) {
        text += chunk;
        // Swapping with an empty string releases the piece's memory at once, which clear() need
        // not do. With pieces of 4 and 6 bytes, 10 are reserved up front and the first 4 are freed
        // before the second piece is copied.
        std::string().swap(chunk);
    }
    return text;
}

calvix::Expected<EncodedSummary, std::string> encode_workbook_into(const model::Workbook& workbook,
                                                                   std::string_view target,
                                                                   std::optional<FileFormat> format,
                                                                   std::string_view source_path,
                                                                   const PieceSink& sink) {
    if (!format) format = format_from_extension(target);
    if (!format) return std::unexpected(unknown_format(target));
    // The size is what went through, whichever way the encoder handed it.
    std::size_t size = 0;
    const PieceSink counted = [&](std::string&& piece) {
        // The size is read before the move, since the piece may be empty afterwards.
        size += piece.size();
        sink(std::move(piece));
    };
    auto summary = encode(workbook, target, *format, source_path, counted);
    // Replaces the encoder's own figure: pieces of 100 and 28 bytes give 128, even where the
    // encoder returned 0.
    if (summary) summary->size = size;
    return summary;
}

calvix::Expected<EncodedSummary, std::string> write_workbook_file(const model::Workbook& workbook,
                                                                  std::string_view target,
                                                                  std::optional<FileFormat> format,
                                                                  std::string_view source_path,
                                                                  FileSystem& fs) {
    EncodedSummary encoded;
    // The producer can return only success or an error, so the summary leaves through the captured
    // `encoded`, which is returned only once the write as a whole has succeeded.
    const auto produce = [&](const PieceSink& sink) -> calvix::Expected<void, std::string> {
        auto summary = encode_workbook_into(workbook, target, format, source_path, sink);
        if (!summary) return std::unexpected(std::move(summary.error()));
        encoded = std::move(*summary);
        return {};
    };
    // Running out of memory anywhere in the encoding (a thread of the writer
    // that could not start among it) fails this save alone, the target left
    // as it was (the temporary file goes with the unwinding).
    try {
        if (auto written = write_file_atomically(target, produce, fs); !written)
            return std::unexpected(std::move(written.error()));
        return encoded;
    } catch (...) {
        // Any other exception is passed on unchanged. The message is built after the handler has
        // ended.
        if (!out_of_memory_in_flight()) throw;
    }
    return std::unexpected(shown_name(target) +
                           ": there is not enough memory to write it; the file was left as "
                           "it was. Close other workbooks or programs and try again.");
}

namespace {

// Gathers the pieces in memory for both functions below. On failure the pieces collected so far
// are dropped with `file`, so no partial result gets out.
[[nodiscard]] calvix::Expected<EncodedFile, std::string> collected(const model::Workbook& workbook,
                                                                   std::string_view target,
                                                                   std::optional<FileFormat> format,
                                                                   std::string_view source_path) {
    EncodedFile file;
    auto summary = encode_workbook_into(
        workbook, target, format, source_path,
        [&file](std::string&& piece) { file.chunks.push_back(std::move(piece)); });
    if (!summary) return std::unexpected(std::move(summary.error()));
    file.left_out = std::move(summary->left_out);
    return file;
}

}  // namespace

calvix::Expected<EncodedFile, std::string> encode_workbook(const model::Workbook& workbook,
                                                           std::string_view target,
                                                           FileFormat format,
                                                           std::string_view source_path) {
    // The format is passed as a set value, so the extension is not consulted.
    return collected(workbook, target, format, source_path);
}

calvix::Expected<EncodedFile, std::string> encode_workbook_for_path(const model::Workbook& workbook,
                                                                    std::string_view target,
                                                                    std::string_view source_path) {
    // Passing no format makes encode_workbook_into take it from the target's extension.
    return collected(workbook, target, std::nullopt, source_path);
}

}  // namespace calvix::engine
