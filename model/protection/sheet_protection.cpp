// model/protection/sheet_protection.cpp — checking a typed password against a sheet's
// stored protection.
#include "model/protection/sheet_protection.h"

namespace calvix::model {

namespace {

constexpr std::uint64_t kFnvPrime = 0x100000001b3;

// 64-bit FNV-1a over the bytes: XOR each byte in, then multiply (wrapping).
std::uint64_t stored_sheet_hash(std::string_view bytes) noexcept {
    std::uint64_t h = kStoredSheetHashBasis;
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= kFnvPrime;
    }
    return h;
}

}  // namespace

calvix::Expected<void, std::string> SheetProtection::check_password(std::string_view typed) const {
    if (password) {
        const calvix::Expected<bool, std::string> ok = password->verify(typed);
        if (!ok) return std::unexpected(ok.error());
        if (!*ok) return std::unexpected(std::string(kWrongPasswordMessage));
        return {};
    }
    if (password_hash) {
        if (stored_sheet_hash(typed) != *password_hash) {
            return std::unexpected(std::string(kWrongPasswordMessage));
        }
        return {};
    }
    return {};
}

}  // namespace calvix::model
