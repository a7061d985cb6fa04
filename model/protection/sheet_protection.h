// model/protection/sheet_protection.h — SheetProtection: what stays allowed on a
// protected sheet, and the check of a typed password when unprotecting it.
//
// A sheet is protected exactly while it holds a SheetProtection. Two forms of
// password may be stored. `password` is a PasswordHash and the only form new
// protection ever sets (always the salted, iterated kind). `password_hash` is
// an older unsalted 64-bit hash that only comes from stored workbooks: it is
// accepted when checking what a file holds and never made for new protection,
// so nothing here computes one except the check itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/expected.h"
#include "model/protection/password_hash.h"

namespace calvix::model {

// The refusal of a wrong password.
inline constexpr std::string_view kWrongPasswordMessage =
    "The password you supplied is not correct.";

// The offset basis of the stored 64-bit password hash: FNV-1a with the
// standard 64-bit prime but this basis in place of the published one. It must
// never change, or every stored hash stops matching.
inline constexpr std::uint64_t kStoredSheetHashBasis = 0x43616C7669785348;  // "CalvixSH"

// Each flag tells whether that action stays allowed while the sheet is
// protected. A default-constructed record allows nothing and has no password;
// the protect command sets every field.
struct SheetProtection {
    std::optional<PasswordHash> password;
    std::optional<std::uint64_t> password_hash;  // only ever as read from a file
    bool select_locked = false;
    bool select_unlocked = false;
    bool format_cells = false;
    bool format_columns = false;
    bool format_rows = false;
    bool insert_columns = false;
    bool insert_rows = false;
    bool delete_columns = false;
    bool delete_rows = false;
    bool sort = false;
    bool autofilter = false;

    // True when unprotecting needs a password.
    bool has_password() const noexcept { return password || password_hash; }

    // Whether `typed` (UTF-8) unprotects the sheet, checked in this order:
    // with `password` through PasswordHash::verify when present; otherwise
    // against `password_hash` when present; otherwise no password is needed.
    // A mismatch fails with kWrongPasswordMessage; a stored hash that cannot
    // be checked fails with the text of the verify error.
    [[nodiscard]] calvix::Expected<void, std::string> check_password(std::string_view typed) const;

    friend bool operator==(const SheetProtection&, const SheetProtection&) = default;
};

}  // namespace calvix::model
