// engine/files/workbook_encoding.cpp — encoders by format.
#include "engine/files/workbook_encoding.h"

#include <filesystem>
#include <system_error>

#include "engine/files/delimited_writer.h"
#include "engine/files/html_export.h"
#include "engine/files/xlsx_package_hook.h"
#include "engine/json_format/json_writer.h"
#include "engine/json_format/workbook_file.h"

namespace calvix::engine {

namespace {

// The file name when the path has one, else the whole path.
std::string shown_name(std::string_view target) {
    const std::string_view name = path_file_name(target);
    return std::string(name.empty() ? target : name);
}

[[nodiscard]] std::expected<EncodedFile, std::string> one_piece(
    std::expected<std::string, std::string> text) {
    if (!text) return std::unexpected(std::move(text.error()));
    EncodedFile file;
    file.chunks.push_back(std::move(*text));
    return file;
}

[[nodiscard]] std::expected<EncodedFile, std::string> delimited(const model::Workbook& workbook,
                                                                std::uint8_t delimiter) {
    const model::Sheet* sheet = workbook.find_sheet(workbook.active_sheet.get());
    if (!sheet) return EncodedFile{};
    return one_piece(sheet_to_delimited(workbook, *sheet, delimiter));
}

[[nodiscard]] std::expected<EncodedFile, std::string> xlsx_package(const model::Workbook& workbook,
                                                                   std::string_view target,
                                                                   std::string_view source_path,
                                                                   XlsxPackageWriter writer) {
    const std::string_view name = path_file_name(target);
    std::error_code error;
    const std::filesystem::path absolute =
        std::filesystem::absolute(std::filesystem::path(std::string(target)), error);
    const std::string path = error ? std::string() : absolute.lexically_normal().string();
    const PackageSaveTarget where{valid_utf8(name) ? name : std::string_view(), path, source_path};
    auto written = writer(workbook, workbook_flavor_from_path(target), where);
    if (!written) return std::unexpected(std::move(written.error()));
    EncodedFile file;
    file.chunks.push_back(std::move(written->bytes));
    file.left_out = std::move(written->left_out);
    return file;
}

}  // namespace

EncodedFile::~EncodedFile() {
    recycle_text_pieces(chunks);
}

std::size_t EncodedFile::size() const noexcept {
    std::size_t total = 0;
    for (const std::string& chunk : chunks) total += chunk.size();
    return total;
}

std::string EncodedFile::joined() && {
    if (chunks.size() == 1) return std::move(chunks.front());
    std::string text;
    text.reserve(size());
    for (std::string& chunk : chunks) {
        text += chunk;
        std::string().swap(chunk);
    }
    return text;
}

std::expected<EncodedFile, std::string> encode_workbook(const model::Workbook& workbook,
                                                        std::string_view target, FileFormat format,
                                                        std::string_view source_path) {
    switch (format) {
        case FileFormat::Xlsx:
            if (const XlsxPackageWriter writer = xlsx_package_writer())
                return xlsx_package(workbook, target, source_path, writer);
            return std::unexpected(shown_name(target) +
                                   ": saving xlsx packages is not available in this version yet. "
                                   "Save as .json, .csv, .tsv or .html.");
        case FileFormat::Xls:
            return std::unexpected(std::string(
                "The .xls (BIFF8) format is supported for import only. Save as .xlsx or another "
                "supported export format."));
        case FileFormat::Xlsb:
            return std::unexpected(std::string(
                "XLSB is supported for data import only. Save as .xlsx or another supported "
                "export format."));
        case FileFormat::Ods:
            return std::unexpected(std::string(
                "ODS is supported for data import only. Save as .xlsx or another supported export "
                "format."));
        case FileFormat::Csv:
            return delimited(workbook, workbook.csv_separator());
        case FileFormat::Tsv:
            return delimited(workbook, std::uint8_t{'\t'});
        case FileFormat::Json: {
            auto text = workbook_to_json(workbook);
            if (!text) return std::unexpected(std::move(text.error()));
            return EncodedFile{std::move(text->chunks)};
        }
        case FileFormat::Html:
            return one_piece(write_html_document(workbook, workbook.active_sheet.get()));
    }
    return std::unexpected(shown_name(target) + ": unknown file format");
}

std::expected<EncodedFile, std::string> encode_workbook_for_path(const model::Workbook& workbook,
                                                                 std::string_view target,
                                                                 std::string_view source_path) {
    const std::optional<FileFormat> format = format_from_extension(target);
    if (!format)
        return std::unexpected(shown_name(target) +
                               ": unknown file format. Save as .xlsx, .csv, .tsv, .json or .html.");
    return encode_workbook(workbook, target, *format, source_path);
}

}  // namespace calvix::engine
