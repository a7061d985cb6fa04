// formats/shared/decrypt_error.h — DecryptError, the error of the encrypted-package
// reader, and the two ready-made errors it gives for an EncryptionInfo stream
// that is cut short.
#pragma once

#include <string>

namespace calvix::xlsx {

struct DecryptError {
    enum class Kind { WrongPassword, Unsupported, Damaged };

    Kind kind = Kind::Damaged;
    // Unsupported: the encryption that cannot be opened; Damaged: what is
    // wrong; empty for WrongPassword.
    std::string text;

    friend bool operator==(const DecryptError&, const DecryptError&) = default;
};

// Damaged "truncated EncryptionInfo": the stream ends before its version, or
// an Agile stream before its reserved field.
DecryptError truncated_encryption_info_error();

// Damaged "truncated Standard encryption header": the Standard flags, header
// size, header or verifier run past the end of the stream.
DecryptError truncated_standard_header_error();

}  // namespace calvix::xlsx
