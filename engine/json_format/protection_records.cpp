// engine/json_format/protection_records.cpp — password hashes, sheet
// protection and allow-edit ranges.
#include "engine/json_format/protection_records.h"

#include <array>

#include "engine/json_format/json_value_writer.h"
#include "engine/json_format/record_reader.h"
#include "engine/json_format/value_records.h"

namespace calvix::engine {

namespace {

using Rule = KeyRule;

// The position is the variant number that read_hash_data and read_password_hash test: 0 for
// "Legacy", 1 for "Iterated". write_hash_to spells the same names itself, so a rename has to be
// made in both places.
constexpr std::array<std::string_view, 2> kHashVariants{"Legacy", "Iterated"};
constexpr EnumShape kHash{"PasswordHash", kHashVariants};

// The three texts come first and the number last, which read_iterated relies on. With all four
// Required, neither the object nor the array form may leave one out.
constexpr std::array<RecordKey, 4> kIteratedKeys{{
    {"algorithm", Rule::Required},
    {"hash", Rule::Required},
    {"salt", Rule::Required},
    {"spin_count", Rule::Required},
}};
// "struct variant PasswordHash::Iterated with 4 elements" in the messages.
constexpr RecordShape kIterated{"variant PasswordHash::Iterated", kIteratedKeys};

// The two passwords may be absent from an object, which is how the writer shows that there are
// none. In the array form they still need their places, since the permissions after them are
// Required. The permissions start at position 2, and that offset is built into the reader and the
// writer.
constexpr std::array<RecordKey, 13> kProtectionKeys{{
    {"password", Rule::Optional},
    {"password_hash", Rule::Optional},
    {"select_locked", Rule::Required},
    {"select_unlocked", Rule::Required},
    {"format_cells", Rule::Required},
    {"format_columns", Rule::Required},
    {"format_rows", Rule::Required},
    {"insert_columns", Rule::Required},
    {"insert_rows", Rule::Required},
    {"delete_columns", Rule::Required},
    {"delete_rows", Rule::Required},
    {"sort", Rule::Required},
    {"autofilter", Rule::Required},
}};
constexpr RecordShape kProtection{"SheetProtection", kProtectionKeys};

// The numbers 0 to 3 are the cases of read_edit_range. An array of three elements is complete,
// while one of two fails at "password": Optional alone doesn't allow an array to end early.
constexpr std::array<RecordKey, 4> kEditRangeKeys{{
    {"title", Rule::Required},
    {"ranges", Rule::Required},
    {"password", Rule::Optional},
    // Empty when absent; the array form may end before it.
    {"security_descriptor", Rule::Default},
}};
constexpr RecordShape kEditRange{"EditRange", kEditRangeKeys};

// The eleven permissions, in key order after the two passwords.
using Permission = bool model::SheetProtection::*;
// Entry i belongs to key i + 2 of kProtectionKeys, so entry 9, sort, goes with key 11, "sort". The
// members all have the same type, so the compiler can't notice a wrong order; a swap would put two
// permissions under each other's keys in both reading and writing.
constexpr std::array<Permission, 11> kPermissions{
    &model::SheetProtection::select_locked, &model::SheetProtection::select_unlocked,
    &model::SheetProtection::format_cells,  &model::SheetProtection::format_columns,
    &model::SheetProtection::format_rows,   &model::SheetProtection::insert_columns,
    &model::SheetProtection::insert_rows,   &model::SheetProtection::delete_columns,
    &model::SheetProtection::delete_rows,   &model::SheetProtection::sort,
    &model::SheetProtection::autofilter,
};

// Reads the data of the "Iterated" variant, itself a record in object or array form. The hash is
// built only after the whole record has been read, so a failure yields an error and no half-filled
// hash.
JsonResult<model::PasswordHash> read_iterated(JsonReader& reader) {
    model::PasswordHash::Iterated iterated;
    std::string* const texts[] = {&iterated.algorithm, &iterated.hash, &iterated.salt};
    auto status = read_record(reader, kIterated, [&](std::size_t field) -> JsonStatus {
        // Keys 0 to 2 match the pointer list above; the only number left is 3, the spin count. The
        // texts are stored as given, without decoding the hash or the salt.
        if (field < 3) return assign(*texts[field], reader.read_text());
        return assign(iterated.spin_count, reader.read_u32());
    });
    if (!status) return std::unexpected(std::move(status.error()));
    return model::PasswordHash(std::move(iterated));
}

// Reads just the data behind the variant's name: a bare 16-bit number for variant 0, a record for
// variant 1. The brace that closes the surrounding object is left for read_password_hash.
JsonResult<model::PasswordHash> read_hash_data(JsonReader& reader, std::size_t variant) {
    if (variant == 0) {
        auto value = reader.read_u16();
        if (!value) return std::unexpected(std::move(value.error()));
        return model::PasswordHash(model::PasswordHash::Legacy{*value});
    }
    return read_iterated(reader);
}

// Writes the one-key object that read_password_hash expects. The outer braces are shared by both
// kinds; the iterated kind nests a second object inside them, and each begin_object needs its own
// end_object.
template <class Writer>
void write_hash_to(Writer& writer, const model::PasswordHash& hash) {
    writer.begin_object();
    if (const auto* legacy = hash.legacy()) {
        writer.key("Legacy");
        writer.u64(legacy->value);
    } else if (const auto* iterated = hash.iterated()) {
        writer.key("Iterated");
        writer.begin_object();
        writer.key("algorithm");
        writer.string(iterated->algorithm);
        writer.key("hash");
        writer.string(iterated->hash);
        writer.key("salt");
        writer.string(iterated->salt);
        writer.key("spin_count");
        writer.u64(iterated->spin_count);
        writer.end_object();
    }
    writer.end_object();
}

// A missing password leaves its key out altogether, which the Optional rule accepts on reading.
// The permissions are written even when false, because their keys are Required.
template <class Writer>
void write_protection_to(Writer& writer, const model::SheetProtection& protection) {
    writer.begin_object();
    // The two password fields are independent, and both are written when both are set. "password"
    // holds the one-key hash object, "password_hash" a plain number.
    if (protection.password) {
        writer.key("password");
        write_hash_to(writer, *protection.password);
    }
    if (protection.password_hash) {
        writer.key("password_hash");
        writer.u64(*protection.password_hash);
    }
    for (std::size_t i = 0; i < kPermissions.size(); ++i) {
        // The name is taken from the reader's own table, so the two sides can't drift apart: i = 0
        // writes key 2, "select_locked".
        writer.key(kProtectionKeys[i + 2].key);
        writer.boolean(protection.*kPermissions[i]);
    }
    writer.end_object();
}

// The title and the ranges are Required, so a record without ranges still writes an empty array.
template <class Writer>
void write_edit_range_to(Writer& writer, const model::EditRange& range) {
    writer.begin_object();
    writer.key("title");
    writer.string(range.title);
    writer.key("ranges");
    writer.begin_array();
    for (const RangeRef& ref : range.ranges) write_range_ref(writer, ref);
    writer.end_array();
    writer.key("password");
    if (range.password) {
        write_hash_to(writer, *range.password);
    } else {
        writer.null();
    }
    // Unlike the password, a missing descriptor gets no null: its key is the last one and has the
    // rule Default, so it may simply be absent.
    if (range.security_descriptor) {
        writer.key("security_descriptor");
        writer.string(*range.security_descriptor);
    }
    writer.end_object();
}

}  // namespace

// Works in three steps that must keep this order: the head takes the brace, the name and the
// colon, read_hash_data takes the value, and end_variant takes the closing brace.
JsonResult<model::PasswordHash> read_password_hash(JsonReader& reader) {
    auto head = read_variant_head(reader, kHash);
    if (!head) return std::unexpected(std::move(head.error()));
    if (!head->in_object) {
        // "Legacy" or "Iterated" alone: the variant's data is missing.
        return std::unexpected(reader.error(
            invalid_type("unit variant", head->index == 0 ? "newtype variant" : "struct variant")));
    }
    auto hash = read_hash_data(reader, head->index);
    if (!hash) return hash;
    // Anything but the closing brace fails here, so an object that names both kinds is refused at
    // the comma after the first.
    if (auto ok = end_variant(reader); !ok) return std::unexpected(std::move(ok.error()));
    return hash;
}

// Keys 0 and 1 are the passwords and the rest are permissions. A password that isn't given leaves
// its field empty.
JsonResult<model::SheetProtection> read_sheet_protection(JsonReader& reader) {
    model::SheetProtection protection;
    auto status = read_record(reader, kProtection, [&](std::size_t field) -> JsonStatus {
        switch (field) {
            case 0:
                return read_optional(reader, protection.password,
                                     [&] { return read_password_hash(reader); });
            case 1:
                // Read as a 64-bit number, the same width the writer uses for this field.
                return read_optional(reader, protection.password_hash,
                                     [&] { return reader.read_u64(); });
            default:
                // The reverse of the writer's offset: key 11, "sort", sets entry 9 of
                // kPermissions.
                return assign(protection.*kPermissions[field - 2], reader.read_bool());
        }
    });
    return finish_record(std::move(status), std::move(protection));
}

// The ranges are read one by one with the shared range reader, and an error in any of them ends
// the whole record.
JsonResult<model::EditRange> read_edit_range(JsonReader& reader) {
    model::EditRange range;
    auto status = read_record(reader, kEditRange, [&](std::size_t field) -> JsonStatus {
        switch (field) {
            case 0:
                return assign(range.title, reader.read_text());
            case 1:
                return assign(range.ranges,
                              read_list<RangeRef>(reader, [&] { return read_range_ref(reader); }));
            case 2:
                return read_optional(reader, range.password,
                                     [&] { return read_password_hash(reader); });
            default:
                // The rule Default only covers an absent key. When the key or the fourth array
                // element is present, its value is still read as an optional text.
                return read_optional(reader, range.security_descriptor,
                                     [&] { return reader.read_text(); });
        }
    });
    return finish_record(std::move(status), std::move(range));
}

// These overloads give each writer type a plain function, while the templates that do the work
// stay local to this source.
void write_password_hash(JsonWriter& writer, const model::PasswordHash& hash) {
    write_hash_to(writer, hash);
}

void write_password_hash(JsonValueWriter& writer, const model::PasswordHash& hash) {
    write_hash_to(writer, hash);
}

void write_sheet_protection(JsonWriter& writer, const model::SheetProtection& protection) {
    write_protection_to(writer, protection);
}

void write_sheet_protection(JsonValueWriter& writer, const model::SheetProtection& protection) {
    write_protection_to(writer, protection);
}

void write_edit_range(JsonWriter& writer, const model::EditRange& range) {
    write_edit_range_to(writer, range);
}

void write_edit_range(JsonValueWriter& writer, const model::EditRange& range) {
    write_edit_range_to(writer, range);
}

}  // namespace calvix::engine
