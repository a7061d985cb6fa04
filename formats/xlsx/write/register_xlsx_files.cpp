// formats/xlsx/write/register_xlsx_files.cpp — the engine's view of the package
// reader and writer.
#include "formats/xlsx/write/register_xlsx_files.h"

#include "engine/files/file_import_hooks.h"
#include "engine/files/xlsx_package_hook.h"
#include "formats/cfb/compound_file.h"
#include "formats/csv/delimited_text.h"
#include "formats/encrypted/decrypt_package.h"
#include "formats/encrypted/encryption_info.h"
#include "formats/ods/ods_import.h"
#include "formats/ods/ods_package.h"
#include "formats/shared/limits.h"
#include "formats/shared/zip_archive.h"
#include "formats/xls/xls_import.h"
#include "formats/xlsb/xlsb_import.h"
#include "formats/xlsb/xlsb_metadata.h"
#include "formats/xlsx/read_package.h"
#include "formats/xlsx/write/link_paths.h"
#include "formats/xlsx/write/xlsx_package_writer.h"

namespace calvix::xlsx {

namespace {

// A workbook saved into another folder than the one it was read from is
// written as a copy whose kept external links still reach their files.
[[nodiscard]] calvix::Expected<engine::WrittenPackage, std::string> write_for_engine(
    const model::Workbook& workbook, engine::WorkbookFlavor flavor,
    const engine::PackageSaveTarget& target) {
    // Holds the adjusted copy until the writer is done; the caller's workbook stays unchanged.
    std::optional<model::Workbook> moved;
    // Both paths are needed to work out how the links move. With either one empty, the workbook is
    // written as it is.
    if (!target.source_path.empty() && !target.path.empty())
        moved = normalize_link_path(workbook, parent_folder(target.source_path),
                                    parent_folder(target.path));
    XlsxWriteOptions options;
    // Without a sink from the engine, the options keep their default one.
    if (target.sink) options.sink = *target.sink;
    // Both branches are lvalues, so the choice binds a reference and does not copy the workbook.
    auto written = write_xlsx_package(moved ? *moved : workbook, flavor, target.file_name, options);
    if (!written) return std::unexpected(written.error().display());
    return engine::WrittenPackage{std::move(written->bytes), std::move(written->left_out)};
}

// A package refused as too large names the part that is over the limit and
// what the user can do, when the part can be found.
std::string too_large_message(std::string_view source, std::string_view bytes,
                              const XlsxError& error) {
    // The archive bytes are searched for the entry to name. If none is found, the message falls
    // back to the general form that read_for_engine uses for other errors.
    const std::optional<OversizedEntry> part = find_oversized_zip_entry(bytes);
    if (!part) return "We can't open '" + std::string(source) + "': " + error.display();
    // Shifting by 20 turns bytes into whole megabytes of 1,048,576 bytes, rounded down.
    const std::uint64_t kLimitMb = part->limit >> 20;
    const std::uint64_t mb = part->size >> 20;
    // Rounding down can make a part just over the limit look equal to it. With a limit of 256 MB,
    // a part of 268,435,457 bytes also gives 256 and is reported as "more than 256 MB", while one
    // of 314,572,800 bytes is reported as "300 MB".
    const std::string size = mb == kLimitMb ? "more than " + std::to_string(kLimitMb) + " MB"
                                            : std::to_string(mb) + " MB";
    // Splitting the data helps only when the large part is a worksheet, such as
    // "xl/worksheets/sheet1.xml". For other parts the CSV route is the only one offered.
    const std::string_view advice =
        part->name.find("worksheets/") != std::string::npos
            ? "To open it, split the data across several sheets, since the limit applies to each "
              "part, or save the sheet as CSV, which keeps only its values."
            : "To open it, save the data as CSV, which keeps only its values.";
    return "We can't open '" + std::string(source) + "': its part " + part->name + " unpacks to " +
           size + ", over Tessary's limit of " + std::to_string(kLimitMb) +
           " MB for one part (a guard against damaged or malicious files). " + std::string(advice);
}

[[nodiscard]] calvix::Expected<engine::ReadPackage, std::string> read_for_engine(
    std::string_view source, std::string_view bytes, ReleasableBytes* pages) {
    PackageLimits limits;
    // The pointer is only passed on to the reader, not owned here; the other limits keep their
    // defaults.
    limits.pages = pages;
    auto read = read_xlsx_package(bytes, limits);
    if (!read) {
        // This kind alone gets the search for the part. Either way the message starts with the
        // source's name, so the engine receives a complete sentence.
        if (read.error().kind == XlsxError::Kind::TooLarge)
            return std::unexpected(too_large_message(source, bytes, read.error()));
        return std::unexpected("We can't open '" + std::string(source) +
                               "': " + read.error().display());
    }
    // The macro flag is handed over here and in import_xls_for_engine; the other importers leave
    // that member at its initial value.
    return engine::ReadPackage{std::move(read->workbook), std::move(read->notes),
                               read->macros_dropped};
}

// The engine's options are copied field by field into the text reader's own type, so an option
// added to the engine's type has no effect until it is copied here too. The error text carries no
// source name, because none is passed in.
[[nodiscard]] calvix::Expected<engine::ReadPackage, std::string> import_text_for_engine(
    std::string_view bytes, const engine::DelimitedImportOptions& options) {
    DelimitedTextOptions read;
    read.convert_values = options.convert_values;
    read.delimiter = options.delimiter;
    read.quote = options.quote;
    auto imported = import_delimited_text(bytes, read);
    if (!imported) return std::unexpected(imported.error().display());
    return engine::ReadPackage{std::move(imported->workbook), std::move(imported->notes)};
}

// A kind that is neither a wrong password nor unsupported is reported as damaged, so a new
// DecryptError kind would land there unless it is mapped here. The error is consumed: its text is
// moved out.
engine::EncryptionFailure failure_for_engine(DecryptError&& error) {
    using K = engine::EncryptionFailure::Kind;
    const K kind = error.kind == DecryptError::Kind::WrongPassword ? K::WrongPassword
                   : error.kind == DecryptError::Kind::Unsupported ? K::Unsupported
                                                                   : K::Damaged;
    return {kind, std::move(error.text)};
}

// Needs no password, so an unusable file can be reported before one is asked for. Success carries
// no data.
calvix::Expected<void, engine::EncryptionFailure> inspect_for_engine(std::string_view bytes) {
    auto inspected = inspect_encrypted_package(bytes);
    if (!inspected) return std::unexpected(failure_for_engine(std::move(inspected.error())));
    return {};
}

// On success the result is the decrypted package as bytes, not a workbook; it still has to be
// read.
calvix::Expected<std::string, engine::EncryptionFailure> decrypt_for_engine(
    std::string_view bytes, std::string_view password) {
    auto plain = decrypt_package(bytes, password);
    if (!plain) return std::unexpected(failure_for_engine(std::move(plain.error())));
    // Moved because the text holds the whole package, which would otherwise be copied into the
    // result.
    return std::move(*plain);
}

// The signature has no source name, so unlike read_for_engine the error is passed on as bare
// display text. The ODS and XLS importers do the same.
[[nodiscard]] calvix::Expected<engine::ReadPackage, std::string> import_xlsb_for_engine(
    std::string_view bytes) {
    auto imported = import_xlsb_workbook(bytes);
    if (!imported) return std::unexpected(imported.error().display());
    return engine::ReadPackage{std::move(imported->workbook), std::move(imported->notes)};
}

[[nodiscard]] calvix::Expected<engine::ReadPackage, std::string> import_ods_for_engine(
    std::string_view bytes) {
    auto imported = import_ods_document(bytes);
    if (!imported) return std::unexpected(imported.error().display());
    return engine::ReadPackage{std::move(imported->workbook), std::move(imported->notes)};
}

[[nodiscard]] calvix::Expected<engine::ReadPackage, std::string> import_xls_for_engine(
    std::string_view bytes) {
    auto imported = import_xls_workbook(bytes);
    if (!imported) return std::unexpected(imported.error().display());
    return engine::ReadPackage{std::move(imported->workbook), std::move(imported->notes),
                               imported->macros_dropped};
}

}  // namespace

// Hands the engine the addresses of the adapters above, which are local to this file and so can be
// reached from outside only through these hooks. Being noexcept, it ends the program if a
// registration throws.
void register_xlsx_files() noexcept {
    // The members are given by position: the inspection first, then the decryption.
    engine::set_encrypted_package_reader({&inspect_for_engine, &decrypt_for_engine});
    // The tests are set by member name and handed over only once all four are in place.
    engine::PackageTests tests;
    tests.is_ods_package = &is_ods_package;
    tests.is_xlsb_package = &is_xlsb_package;
    tests.is_encrypted_package = &is_encrypted_package;
    tests.is_xls_compound_file = &is_xls_compound_file;
    engine::set_package_tests(tests);
    // Delimited text has a hook of its own because its importer also takes options; the three
    // importers below need only the bytes.
    engine::set_delimited_text_importer(&import_text_for_engine);
    engine::DataImporters importers;
    importers.xlsb = &import_xlsb_for_engine;
    importers.ods = &import_ods_for_engine;
    importers.xls = &import_xls_for_engine;
    engine::set_data_importers(importers);
    engine::set_xlsx_package_writer(&write_for_engine);
    engine::set_xlsx_package_reader(&read_for_engine);
}

}  // namespace calvix::xlsx
