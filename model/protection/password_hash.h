// model/protection/password_hash.h — PasswordHash: the stored form of a protection
// password (sheet, workbook structure, editable ranges), checking a typed
// password against it and making new hashes.
//
// The model never keeps a password. Two kinds of hash come from files: the
// 16-bit legacy hash of older files, which is only ever verified, and the
// salted, iterated SHA-2 hash, which is also the only kind the program makes.
// A stored spin count above kMaxSpinCount is refused before any hashing, so
// one opened file cannot make a check run for long. Digests are compared in
// constant time.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/expected.h"

namespace calvix::model {

class PasswordHash {
  public:
    enum class Kind : std::uint8_t { Legacy = 0, Iterated = 1 };

    struct Legacy {
        std::uint16_t value = 0;

        friend bool operator==(const Legacy&, const Legacy&) = default;
    };

    struct Iterated {
        std::string algorithm;  // as written in the file, e.g. "SHA-512"
        std::string hash;       // the final digest, Base64
        std::string salt;       // the salt bytes, Base64
        std::uint32_t spin_count = 0;

        friend bool operator==(const Iterated&, const Iterated&) = default;
    };

    PasswordHash(Legacy legacy) : data_(legacy) {}
    PasswordHash(Iterated iterated) : data_(std::move(iterated)) {}

    Kind kind() const noexcept { return static_cast<Kind>(data_.index()); }
    // The payload of the matching kind, or null.
    const Legacy* legacy() const noexcept { return std::get_if<Legacy>(&data_); }
    const Iterated* iterated() const noexcept { return std::get_if<Iterated>(&data_); }

    // True when `password` (UTF-8) matches, false when it does not; an error
    // text when the stored hash cannot be checked (damaged, unsupported
    // algorithm, spin count above the limit).
    [[nodiscard]] calvix::Expected<bool, std::string> verify(std::string_view password) const;

    // A SHA-512 hash of `password` with the given salt and 100000 rounds.
    static PasswordHash new_iterated(std::string_view password, std::span<const std::uint8_t> salt);
    // The same with a fresh salt from random_salt: the way new protection is set.
    [[nodiscard]] static calvix::Expected<PasswordHash, std::string> new_iterated(
        std::string_view password);

    friend bool operator==(const PasswordHash&, const PasswordHash&) = default;

  private:
    std::variant<Legacy, Iterated> data_;
};

// The first 16 bytes of the SHA-512 digest of `bytes`.
std::array<std::uint8_t, 16> sha512_prefix16(std::span<const std::uint8_t> bytes);

// 16 bytes from the operating system's secure random source, for the salt of
// a new hash; an error text when no secure randomness is available.
[[nodiscard]] calvix::Expected<std::vector<std::uint8_t>, std::string> random_salt();

}  // namespace calvix::model
