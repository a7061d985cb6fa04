// formats/xlsx/protection_reader.h — sheet protection, allow-edit ranges and the
// password hashes stored with them (and with the workbook structure).
//
// Hashes are carried as written: nothing here checks a password against
// them or computes one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "formats/shared/xml/xml_element.h"
#include "model/protection/password_hash.h"
#include "model/sheet.h"

namespace calvix::xlsx {

// The attribute name under a prefix: the name itself for an empty prefix,
// else the prefix followed by the name with an ASCII lower-case first letter
// raised ("workbook" and "algorithmName" give "workbookAlgorithmName"); an
// empty name gives an empty text. The reader and the writer of protection
// elements both spell names through it.
std::string protection_attr_name(std::string_view prefix, std::string_view name);

// The hash an element carries: the iterated form when it has algorithmName or
// hashValue; else the legacy form from a password of at most four
// hexadecimal digits (a password that does not read gives an iterated hash
// with empty texts); else none. Names are taken under `prefix`.
std::optional<model::PasswordHash> read_password_hash(const XmlElement& element,
                                                      std::string_view prefix);

// sheetProtection: protects the sheet when its sheet attribute reads true.
void read_sheet_protection(const XmlElement& element, model::Sheet& sheet);

// protectedRanges: appends one allow-edit range per protectedRange child
// that has at least one readable range.
void read_protected_ranges(const XmlElement& element, model::Sheet& sheet);

}  // namespace calvix::xlsx
