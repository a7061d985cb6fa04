// formats/xlsx/write/protection_xml.cpp — password attributes, sheet protection and
// allow-edit ranges.
#include "formats/xlsx/write/protection_xml.h"

#include <array>
#include <utility>

#include "formats/shared/xml/xml_text.h"
#include "formats/xlsx/protection_reader.h"
#include "formats/xlsx/write/range_list_text.h"
#include "formats/xlsx/write/xml_pieces.h"
#include "model/protection/edit_range.h"

namespace calvix::xlsx {

namespace {

// The value goes out as given: callers escape free text themselves, while hexadecimal and decimal
// digits need no escaping.
void push_prefixed_attr(std::string& out, std::string_view prefix, std::string_view name,
                        std::string_view escaped_value) {
    push_attr(out, protection_attr_name(prefix, name), escaped_value);
}

// Digits are filled in from the right over a text of four zeros, so leading zeros survive: 0xCBE
// gives "0CBE".
std::string hex4(std::uint16_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text(4, '0');
    for (int i = 3; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
        value = static_cast<std::uint16_t>(value >> 4);
    }
    return text;
}

}  // namespace

// A hash is written in one form only, the legacy one being tested first; a hash that is neither
// adds nothing. The caller must have a start tag open, since only attributes are appended.
void password_hash_attrs(std::string& out, const model::PasswordHash& hash,
                         std::string_view prefix) {
    if (const auto* legacy = hash.legacy()) {
        push_prefixed_attr(out, prefix, "password", hex4(legacy->value));
        return;
    }
    if (const auto* iterated = hash.iterated()) {
        push_prefixed_attr(out, prefix, "algorithmName", escape_xml_attr(iterated->algorithm));
        // Hash and salt are copied as stored text, without decoding. They mean nothing without the
        // algorithm and the spin count, so the four attributes belong together.
        push_prefixed_attr(out, prefix, "hashValue", escape_xml_attr(iterated->hash));
        push_prefixed_attr(out, prefix, "saltValue", escape_xml_attr(iterated->salt));
        push_prefixed_attr(out, prefix, "spinCount", std::to_string(iterated->spin_count));
    }
}

void write_sheet_protection(std::string& out, const model::Sheet& sheet) {
    // This dereference only reaches an optional; an empty one means the sheet is not protected.
    const auto& protection = *sheet.protection;
    if (!protection) return;
    const model::SheetProtection& p = *protection;
    // Objects and scenarios are locked on every protected sheet; no setting read here changes
    // that.
    out += R"(<sheetProtection sheet="1" objects="1" scenarios="1")";
    // An allowed action is written as its attribute turned off: the format's
    // defaults forbid every one of them on a protected sheet.
    const std::array<std::pair<bool, std::string_view>, 9> allowed{{
        {p.format_cells, "formatCells"},
        {p.format_columns, "formatColumns"},
        {p.format_rows, "formatRows"},
        {p.insert_columns, "insertColumns"},
        {p.insert_rows, "insertRows"},
        {p.delete_columns, "deleteColumns"},
        {p.delete_rows, "deleteRows"},
        {p.sort, "sort"},
        {p.autofilter, "autoFilter"},
    }};
    for (const auto& [on, name] : allowed) {
        if (on) push_attr(out, name, "0");
    }
    // Selection works the other way round from the actions above: the format allows it by default,
    // so the forbidden case is the one written.
    if (!p.select_locked) out += R"( selectLockedCells="1")";
    if (!p.select_unlocked) out += R"( selectUnlockedCells="1")";
    if (p.password) password_hash_attrs(out, *p.password, {});
    out += "/>";
}

void write_protected_ranges(std::string& out, const model::Sheet& sheet) {
    bool any = false;
    for (const model::EditRange& range : *sheet.edit_ranges) {
        // `sqref` is required and would be empty for such an entry, so the entry is skipped along
        // with its title and password.
        if (range.ranges.empty()) continue;
        // The wrapper is opened by the first entry actually written, and `any` decides whether it
        // is closed. With an empty entry followed by two filled ones, it opens at the second.
        if (!any) out += "<protectedRanges>";
        any = true;
        out += "<protectedRange";
        push_escaped_attr(out, "name", range.title);
        push_attr(out, "sqref", sqref_text(range.ranges));
        if (range.password) password_hash_attrs(out, *range.password, {});
        if (range.security_descriptor) {
            push_escaped_attr(out, "securityDescriptor", *range.security_descriptor);
        }
        out += "/>";
    }
    if (any) out += "</protectedRanges>";
}

}  // namespace calvix::xlsx
