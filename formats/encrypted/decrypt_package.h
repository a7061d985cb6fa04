// formats/encrypted/decrypt_package.h — a password-encrypted package and its
// password to the bytes of the zip package inside.
//
// The password is verified before anything else is decrypted, so a wrong
// one is always WrongPassword, never damage; an Agile package's integrity
// is checked before its content is decrypted. The password is not kept and
// reaches no error text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/expected.h"
#include "formats/encrypted/encryption_info.h"
#include "formats/shared/decrypt_error.h"

namespace calvix::xlsx {

// Agile packages are encrypted in segments of this many bytes.
inline constexpr std::size_t kSegmentLength = 4096;

struct DecryptLimits {
    std::uint32_t max_spin = kMaxSpinCount;
};

// The plain package, exactly its stated size.
[[nodiscard]] calvix::Expected<std::string, DecryptError> decrypt_package(
    std::string_view bytes, std::string_view password, const DecryptLimits& limits = {});

// The same from the two streams already taken out of the compound file.
[[nodiscard]] calvix::Expected<std::string, DecryptError> decrypt_streams(
    const EncryptedStreams& streams, std::string_view password, const DecryptLimits& limits = {});

}  // namespace calvix::xlsx
