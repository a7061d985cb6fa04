// engine/files/sniff.h — what kind of file a run of bytes is, judged by its
// content alone: a zip package, a compound file, text or binary.
//
// Pure and cheap: at most the first 4,096 bytes are looked at for the text
// test. Telling ODS and XLSB from xlsx, and encrypted packages and legacy
// workbooks from other compound files, takes the package tests the program
// registers (file_import_hooks.h); without them every zip counts as an
// xlsx-family package and every compound file as "another compound file".
#pragma once

#include <cstdint>
#include <string_view>

#include "core/releasable_bytes.h"

namespace calvix::engine {

enum class SniffedFormat : std::uint8_t {
    Xlsx,              // a zip package that is neither ODS nor XLSB
    Xlsb,              // a zip package whose main part is an XLSB workbook
    Ods,               // a zip package of an OpenDocument spreadsheet
    Text,              // a byte-order mark, unmarked UTF-16, or no NUL and few control bytes
    EncryptedPackage,  // a compound file holding an encrypted package
    Xls,               // a compound file with a workbook stream
    OtherCompound,     // any other compound file
    Unrecognized,      // empty, or other binary content
};

SniffedFormat sniff_file_format(std::string_view bytes) noexcept;

// A file's bytes with the kind their content was found to be. It is made only
// by sniffing, so one open classifies its bytes once and hands the finding on
// to every step that decides by it; the bytes must outlive it.
class SniffedBytes {
  public:
    // `pages`, when given, lets a reader hand back the pages of the bytes it
    // has read (and read them in again): the bytes are then the opening's
    // own, read for it alone.
    explicit SniffedBytes(std::string_view bytes, ReleasableBytes* pages = nullptr) noexcept
        : bytes_(bytes), kind_(sniff_file_format(bytes)), pages_(pages) {}

    std::string_view bytes() const noexcept { return bytes_; }
    SniffedFormat kind() const noexcept { return kind_; }
    ReleasableBytes* pages() const noexcept { return pages_; }

  private:
    std::string_view bytes_;
    SniffedFormat kind_;
    ReleasableBytes* pages_;
};

}  // namespace calvix::engine
