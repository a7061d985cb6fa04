// formats/xlsx/write/protection_xml.h — the worksheet's protection elements: the
// attributes of a stored password hash, `sheetProtection` and the allow-edit
// ranges (`protectedRanges`).
//
// Password hashes are the user's data carried through from the model; nothing
// here computes or checks one. Every function appends to the part's buffer.
#pragma once

#include <string>
#include <string_view>

#include "model/protection/password_hash.h"
#include "model/sheet.h"

namespace calvix::xlsx {

// Appends the attributes of the hash, each with a leading blank: `password`
// as four upper-case hexadecimal digits for a legacy hash; `algorithmName`,
// `hashValue`, `saltValue`, `spinCount` for an iterated one (names under
// `prefix`).
void password_hash_attrs(std::string& out, const model::PasswordHash& hash,
                         std::string_view prefix);

// Appends `sheetProtection` when the sheet is protected, else nothing.
void write_sheet_protection(std::string& out, const model::Sheet& sheet);

// Appends `protectedRanges` with one element per allow-edit range that has
// at least one range; nothing when none has.
void write_protected_ranges(std::string& out, const model::Sheet& sheet);

}  // namespace calvix::xlsx
