// engine/files/workbook_encoding.h — a workbook encoded for the format its
// target denotes: wholly in memory, or into its file as it is made.
//
// JSON and xlsx packages write the whole workbook; CSV, TSV and HTML write
// the active sheet only (an export). An xlsx package is written by the
// registered package writer (xlsx_package_hook.h), and refused naming the
// file while none is registered; the import-only formats are refused with
// their own messages.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/expected.h"
#include "engine/files/atomic_write.h"
#include "engine/files/file_format.h"
#include "model/sheet.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

// The bytes of a file in pieces, in order (a large JSON workbook is never
// held twice while it is written).
struct EncodedFile {
    EncodedFile() = default;
    explicit EncodedFile(std::vector<std::string> pieces) : chunks(std::move(pieces)) {}
    EncodedFile(EncodedFile&&) noexcept = default;
    EncodedFile& operator=(EncodedFile&&) noexcept = default;
    // Pieces of a workbook's text go back for the next save to reuse.
    ~EncodedFile();

    std::vector<std::string> chunks;
    // What the format could not hold, as sentences for the user.
    std::vector<std::string> left_out;

    std::size_t size() const noexcept;
    // The pieces as one text, taken over.
    std::string joined() &&;
};

// What an encoding handed over besides its bytes.
struct EncodedSummary {
    std::size_t size = 0;  // bytes
    // What the format could not hold, as sentences for the user.
    std::vector<std::string> left_out;
};

// Why a workbook cannot be saved as `format` (the target's extension's
// when none is given), as the encoders below refuse it, or none; nothing is
// encoded.
std::optional<std::string> save_refusal(std::string_view target, FileFormat format);
std::optional<std::string> save_refusal(std::string_view target, std::optional<FileFormat> format);

// Encodes as encode_workbook does, handing the bytes to `sink` in order as
// they are made: a JSON workbook in pieces as its text grows, an xlsx
// package as its archive is laid out, CSV, TSV and web pages a slice of
// rows at a time. After a failure what was handed over is not a whole file.
[[nodiscard]] calvix::Expected<EncodedSummary, std::string> encode_workbook_into(
    const model::Workbook& workbook, std::string_view target, std::optional<FileFormat> format,
    std::string_view source_path, const PieceSink& sink);

// Encodes into the file `target` as encode_workbook_into does, each piece
// written as it is made (write_file_atomically): a failure of either leaves
// the target as it was, and so does memory running out (a message, never
// the end of the process). Saves and exports alike hold no more than the
// pieces in flight.
[[nodiscard]] calvix::Expected<EncodedSummary, std::string> write_workbook_file(
    const model::Workbook& workbook, std::string_view target, std::optional<FileFormat> format,
    std::string_view source_path = {}, FileSystem& fs = posix_file_system());

// `source_path`: the absolute path the workbook was read from, or empty;
// an xlsx package saved into another folder keeps its links reaching their
// files from there.
[[nodiscard]] calvix::Expected<EncodedFile, std::string> encode_workbook(
    const model::Workbook& workbook, std::string_view target, FileFormat format,
    std::string_view source_path = {});

// The format from the target's extension; an unknown one is refused naming
// the file.
[[nodiscard]] calvix::Expected<EncodedFile, std::string> encode_workbook_for_path(
    const model::Workbook& workbook, std::string_view target, std::string_view source_path = {});

}  // namespace calvix::engine
