// formats/shared/decrypt_error.cpp — the truncation errors of the encrypted-package
// reader.
#include "formats/shared/decrypt_error.h"

namespace calvix::xlsx {

DecryptError truncated_encryption_info_error() {
    return {DecryptError::Kind::Damaged, "truncated EncryptionInfo"};
}

DecryptError truncated_standard_header_error() {
    return {DecryptError::Kind::Damaged, "truncated Standard encryption header"};
}

}  // namespace calvix::xlsx
