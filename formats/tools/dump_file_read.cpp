// formats/tools/dump_file_read.cpp — the open path's dispatch by content, for
// the dump tool.
#include "formats/tools/dump_file_read.h"

#include "engine/files/file_format.h"
#include "engine/files/sniff.h"
#include "engine/files/unreadable_format.h"
#include "formats/csv/delimited_text.h"
#include "formats/encrypted/decrypt_package.h"
#include "formats/encrypted/encryption_info.h"
#include "formats/ods/ods_import.h"
#include "formats/xls/xls_import.h"
#include "formats/xlsb/xlsb_import.h"

namespace calvix::xlsx {

namespace {

// A DecryptError as one line: its kind, then its text.
std::string decrypt_error_line(const DecryptError& error) {
    using Kind = DecryptError::Kind;
    // The text that comes with a wrong password is dropped. Damaged leaves the switch, so the last
    // return also serves any value outside the cases and the function returns a line on each path.
    switch (error.kind) {
        case Kind::WrongPassword:
            return "wrong password";
        case Kind::Unsupported:
            return "unsupported encryption: " + error.text;
        case Kind::Damaged:
            break;
    }
    return "damaged encrypted file: " + error.text;
}

// The importers differ in result type, but each result has a `workbook` and `notes`. These are
// moved out, so the argument is spent afterwards.
template <class Imported>
calvix::Expected<XlsxReadResult, std::string> as_result(
    calvix::Expected<Imported, XlsxError>&& imported) {
    if (!imported) return std::unexpected(imported.error().display());
    return XlsxReadResult{std::move(imported->workbook), std::move(imported->notes)};
}

}  // namespace

calvix::Expected<XlsxReadResult, std::string> read_file_for_dump(
    std::string_view path, std::string_view bytes, const std::optional<std::string>& password) {
    using engine::FileFormat;
    using engine::SniffedFormat;
    // The extension counts only when the content decides nothing: an xlsx package named data.csv
    // is still read as xlsx.
    const std::optional<FileFormat> format = engine::format_from_extension(path);
    switch (engine::sniff_file_format(bytes)) {
        case SniffedFormat::Xlsx:
            return as_result(read_xlsx_package(bytes));
        case SniffedFormat::Xlsb:
            return as_result(import_xlsb_workbook(bytes));
        case SniffedFormat::Ods:
            return as_result(import_ods_document(bytes));
        case SniffedFormat::EncryptedPackage: {
            // Inspecting first lets damaged or unsupported encryption be reported as such, since
            // no password would help there.
            if (!password) {
                auto inspected = inspect_encrypted_package(bytes);
                if (!inspected) return std::unexpected(decrypt_error_line(inspected.error()));
                return std::unexpected(std::string("password required"));
            }
            auto plain = decrypt_package(bytes, *password);
            if (!plain) return std::unexpected(decrypt_error_line(plain.error()));
            // This check keeps the recursion below to one level, and makes it right to pass no
            // password on.
            if (engine::sniff_file_format(*plain) == SniffedFormat::EncryptedPackage)
                return std::unexpected(std::string("it holds another encrypted file"));
            // The decrypted bytes are sniffed afresh. `path` goes along because they may need the
            // extension to be placed.
            return read_file_for_dump(path, *plain, std::nullopt);
        }
        case SniffedFormat::Xls:
            return as_result(import_xls_workbook(bytes));
        case SniffedFormat::OtherCompound:
            return std::unexpected(std::string("a legacy binary file but not a workbook"));
        case SniffedFormat::Text:
        case SniffedFormat::Unrecognized:
            if (std::optional<std::string> refusal = engine::unreadable_format_refusal(path, bytes))
                return std::unexpected(std::move(*refusal));
            break;
    }
    // The content gave no answer, so the extension chooses here. Without these two lines such a
    // file would be read as delimited text.
    if (format == FileFormat::Ods) return as_result(import_ods_document(bytes));
    if (format == FileFormat::Xlsb) return as_result(import_xlsb_workbook(bytes));
    DelimitedTextOptions options;
    // Only a tab-separated extension sets the delimiter. Any other one, even .xlsx on plain text,
    // keeps the default options.
    if (format == FileFormat::Tsv) options.delimiter = '\t';
    return as_result(import_delimited_text(bytes, options));
}

}  // namespace calvix::xlsx
