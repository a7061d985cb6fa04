// engine/files/file_import_hooks.h — the seams through which the importers
// of the xlsx layer reach the engine's open path: the package tests of the
// format sniffer, the encrypted-package reader, the data-only importers and
// delimited-text import.
//
// Like the package reader (xlsx_package_hook.h), they live in a layer that
// builds on the engine, so the program registers them once at start-up.
// Without them the sniffer answers from the signatures alone and the open
// path refuses encrypted packages, XLSB, ODS and delimited text as not
// available.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/expected.h"
#include "engine/files/xlsx_package_hook.h"

namespace calvix::engine {

// A test of the bytes of a whole file; never fails.
using PackageTest = bool (*)(std::string_view bytes);

// The sub-tests `sniff_file_format` asks; a null member answers false.
struct PackageTests {
    PackageTest is_ods_package = nullptr;
    PackageTest is_xlsb_package = nullptr;
    PackageTest is_encrypted_package = nullptr;
    PackageTest is_xls_compound_file = nullptr;
};

void set_package_tests(const PackageTests& tests) noexcept;
PackageTests package_tests() noexcept;

// How one delimited-text import reads its fields.
struct DelimitedImportOptions {
    // Fields read as typed input; false keeps them as text.
    bool convert_values = true;
    // 0 detects comma, semicolon or tab.
    std::uint8_t delimiter = 0;
    // 0 is the double quote.
    std::uint8_t quote = 0;
};

// The workbook has one sheet and `csv_delimiter` set to the delimiter used;
// the error is the importer's own text.
using DelimitedTextImporter = calvix::Expected<ReadPackage, std::string> (*)(
    std::string_view bytes, const DelimitedImportOptions& options);

void set_delimited_text_importer(DelimitedTextImporter importer) noexcept;
DelimitedTextImporter delimited_text_importer() noexcept;

// An importer of another workbook format (XLSB and ODS as data, legacy .xls
// with its formulas): the workbook with its notes, or the error's display
// text.
using DataImporter = calvix::Expected<ReadPackage, std::string> (*)(std::string_view bytes);

struct DataImporters {
    DataImporter xlsb = nullptr;
    DataImporter ods = nullptr;
    DataImporter xls = nullptr;
};

void set_data_importers(const DataImporters& importers) noexcept;
DataImporters data_importers() noexcept;

// Why an encrypted package does not open.
struct EncryptionFailure {
    enum class Kind { WrongPassword, Unsupported, Damaged };
    Kind kind = Kind::Damaged;
    std::string detail;  // Unsupported: the encryption; Damaged: what is wrong
};

// The message naming the file (as the caller gives its name).
std::string encryption_failure_text(std::string_view file_name, const EncryptionFailure& failure);

struct EncryptedPackageReader {
    // Whether the bytes are a readable encrypted package; hashes nothing.
    calvix::Expected<void, EncryptionFailure> (*inspect)(std::string_view bytes) = nullptr;
    // The plain package inside. The password is not kept.
    calvix::Expected<std::string, EncryptionFailure> (*decrypt)(
        std::string_view bytes, std::string_view password) = nullptr;
};

void set_encrypted_package_reader(const EncryptedPackageReader& reader) noexcept;
EncryptedPackageReader encrypted_package_reader() noexcept;

}  // namespace calvix::engine
