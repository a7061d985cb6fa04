// formats/xlsx/protection_reader.cpp — sheet protection, allow-edit ranges and
// password hashes.
#include "formats/xlsx/protection_reader.h"

#include <array>
#include <cstdint>
#include <utility>

#include "core/unicode.h"
#include "formats/xlsx/validation_reader.h"
#include "model/protection/edit_range.h"

namespace calvix::xlsx {

namespace {

// An optional "+", then one or more hexadecimal digits of either case, at
// most FFFF.
std::optional<std::uint16_t> parse_hex16(std::string_view text) {
    // Just one sign is removed: "+1F" reads as 31, while "++1F" fails at the second plus and "+"
    // alone fails the empty test.
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : text) {
        std::uint32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<std::uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<std::uint32_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<std::uint32_t>(c - 'A' + 10);
        } else {
            return std::nullopt;
        }
        value = value * 16 + digit;
        // Checking after each digit keeps the 32-bit sum from overflowing however long the text
        // is. The limit is on the value, not the length, so "0000FF" reads as 255 while "10000" is
        // refused.
        if (value > 0xFFFF) return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

}  // namespace

std::string protection_attr_name(std::string_view prefix, std::string_view name) {
    if (name.empty()) return {};
    if (prefix.empty()) return std::string(name);
    std::string out(prefix);
    char first = name.front();
    // Only ASCII letters a to z are raised, independent of locale; another first character is
    // copied unchanged.
    if (first >= 'a' && first <= 'z') first = static_cast<char>(first - 'a' + 'A');
    out += first;
    out += name.substr(1);
    return out;
}

std::optional<model::PasswordHash> read_password_hash(const XmlElement& element,
                                                      std::string_view prefix) {
    // Every name lookup goes through protection_attr_name, so one function serves both prefixed
    // and plain attributes. With an empty prefix the names are used as they stand.
    const auto attr = [&](std::string_view name) {
        return element.attr(protection_attr_name(prefix, name));
    };
    const auto algorithm = attr("algorithmName");
    const auto hash = attr("hashValue");
    // Either attribute alone selects the iterated form, and the missing parts become empty texts
    // or a spin count of 0. A password attribute on the same element is then ignored.
    if (algorithm || hash) {
        model::PasswordHash::Iterated iterated;
        iterated.algorithm = std::string(algorithm.value_or(""));
        iterated.hash = std::string(hash.value_or(""));
        iterated.salt = std::string(attr("saltValue").value_or(""));
        iterated.spin_count =
            element.attr_u32(protection_attr_name(prefix, "spinCount")).value_or(0);
        return model::PasswordHash(std::move(iterated));
    }
    const auto password = attr("password");
    // None means the element has no password at all, which differs from the empty hash returned
    // for an unreadable one.
    if (!password) return std::nullopt;
    if (const auto legacy = parse_hex16(trim_white_space(*password))) {
        return model::PasswordHash(model::PasswordHash::Legacy{*legacy});
    }
    // A password attribute that does not read still keeps the element behind
    // a password: an empty hash, which the model reports as damaged when a
    // password is checked against it.
    return model::PasswordHash(model::PasswordHash::Iterated{});
}

void read_sheet_protection(const XmlElement& element, model::Sheet& sheet) {
    // A missing or unreadable sheet attribute also returns here, leaving the sheet's protection as
    // it was.
    if (element.attr_bool("sheet") != true) return;
    model::SheetProtection p;
    p.password = read_password_hash(element, {});
    // Selecting is allowed unless the file forbids it; every other action is
    // forbidden unless the file allows it (an attribute reading false).
    p.select_locked = element.attr_bool("selectLockedCells") != true;
    p.select_unlocked = element.attr_bool("selectUnlockedCells") != true;
    // Pairs each permission member with its attribute name so that one loop applies the same
    // inverted test to all of them; a new permission needs an entry here and a larger array size.
    const std::array<std::pair<bool model::SheetProtection::*, std::string_view>, 9> allowed{{
        {&model::SheetProtection::format_cells, "formatCells"},
        {&model::SheetProtection::format_columns, "formatColumns"},
        {&model::SheetProtection::format_rows, "formatRows"},
        {&model::SheetProtection::insert_columns, "insertColumns"},
        {&model::SheetProtection::insert_rows, "insertRows"},
        {&model::SheetProtection::delete_columns, "deleteColumns"},
        {&model::SheetProtection::delete_rows, "deleteRows"},
        {&model::SheetProtection::sort, "sort"},
        {&model::SheetProtection::autofilter, "autoFilter"},
    }};
    for (const auto& [field, name] : allowed) p.*field = element.attr_bool(name) == false;
    // The settings are assigned whole, only after everything is read, replacing any earlier
    // protection of the sheet.
    sheet.protection.write() = std::move(p);
}

void read_protected_ranges(const XmlElement& element, model::Sheet& sheet) {
    for (const XmlElement& child : element.children) {
        if (child.name != "protectedRange") continue;
        std::vector<RangeRef> ranges = parse_sqref(child.attr("sqref").value_or(""));
        // An entry without a usable range is skipped before its title or password is read.
        if (ranges.empty()) continue;
        model::EditRange range;
        range.title = std::string(child.attr("name").value_or(""));
        range.ranges = std::move(ranges);
        range.password = read_password_hash(child, {});
        // The descriptor is set only when the attribute is present, so an absent one stays
        // distinct from a present but empty one if the field is optional.
        if (const auto descriptor = child.attr("securityDescriptor")) {
            range.security_descriptor = std::string(*descriptor);
        }
        sheet.edit_ranges.write().push_back(std::move(range));
    }
}

}  // namespace calvix::xlsx
