// Password hashes, sheet protection and edit ranges: exact text, defaults,
// refusals and both writers reading back.
#include "engine/json_format/protection_records.h"

#include <gtest/gtest.h>

#include "engine/json_format/tests/record_test_util.h"

namespace calvix::engine {
namespace {

using testing::read_back;
using testing::read_status;
using testing::written;
using testing::written_value;

// Pins the JSON form of password hashes, sheet protection and edit ranges: exact text, round trips
// through both writers, and the message for each kind of bad input. `iterated` supplies the
// password that the tests reuse, and `protection_failure` strips the position so that tables of
// cases can compare the message alone. In those tables an empty error means that the text must
// read. The records differ in how they treat missing members, so a rule proved for one should not
// be carried over to another.
constexpr auto kWriteHash = [](auto& writer, const model::PasswordHash& hash) {
    write_password_hash(writer, hash);
};
constexpr auto kWriteProtection = [](auto& writer, const model::SheetProtection& protection) {
    write_sheet_protection(writer, protection);
};
constexpr auto kWriteRange = [](auto& writer, const model::EditRange& range) {
    write_edit_range(writer, range);
};

// The four values are the algorithm, hash, salt and spin count, in the order that the array form
// under `Iterated` also uses.
model::PasswordHash iterated() {
    return model::PasswordHash::Iterated{"SHA-512", "aGFzaA==", "c2FsdA==", 100000};
}

// The message of a failed read, without its position.
template <class Read>
std::string protection_failure(std::string_view text, Read read) {
    const std::string status = read_status(text, read);
    // "ok" contains no position marker, so it comes back whole and never matches an expected
    // message by accident.
    return status.substr(0, status.find(" at line "));
}

TEST(ProtectionRecords, ProgramMadePasswordIsWrittenAsIterated) {
    model::SheetProtection protection;
    protection.password = iterated();
    protection.select_locked = protection.select_unlocked = true;
    protection.autofilter = true;
    // The numeric `password_hash` is not set, and its key is missing from the text instead of
    // appearing as null. A variant that carries data is written as an object whose single key is
    // the variant's name.
    EXPECT_EQ(written(protection, kWriteProtection), R"({
  "password": {
    "Iterated": {
      "algorithm": "SHA-512",
      "hash": "aGFzaA==",
      "salt": "c2FsdA==",
      "spin_count": 100000
    }
  },
  "select_locked": true,
  "select_unlocked": true,
  "format_cells": false,
  "format_columns": false,
  "format_rows": false,
  "insert_columns": false,
  "insert_rows": false,
  "delete_columns": false,
  "delete_rows": false,
  "sort": false,
  "autofilter": true
})");
}

TEST(ProtectionRecords, PasswordsAreLeftOutWhenAbsent) {
    model::SheetProtection protection;
    const std::string none = written(protection, kWriteProtection);
    // The search has no quotes, so it rules out `password` and `password_hash` with one check.
    EXPECT_EQ(none.find("password"), std::string::npos);
    EXPECT_TRUE(none.starts_with("{\n  \"select_locked\": false,")) << none;

    // This is the largest 64-bit unsigned value. A writer or reader that went through a double
    // would round it to 18446744073709551616, so it proves that the number stays an integer
    // throughout.
    protection.password_hash = 18446744073709551615u;
    const std::string hash_only = written(protection, kWriteProtection);
    EXPECT_TRUE(hash_only.starts_with(
        "{\n  \"password_hash\": 18446744073709551615,\n  \"select_locked\": false,"))
        << hash_only;
    // The closing quote is part of the search; without it the text would match inside
    // `password_hash`, which is present here.
    EXPECT_EQ(hash_only.find("\"password\""), std::string::npos);
}

TEST(ProtectionRecords, LegacyHashIsItsNumber) {
    EXPECT_EQ(written(model::PasswordHash(model::PasswordHash::Legacy{65535}), kWriteHash),
              "{\n  \"Legacy\": 65535\n}");
    struct Case {
        std::string_view text;
        std::string_view error;
    };
    // 65535 is the largest value the legacy hash can hold, and 65536 and -1 lie just outside. A
    // bare variant name is refused because both variants carry data, and an object must name
    // exactly one variant: two keys or none fail with "expected value".
    const Case cases[] = {
        {R"({"Legacy": 65535})", ""},
        {R"({"Legacy": 65536})", "invalid value: integer `65536`, expected u16"},
        {R"({"Legacy": -1})", "invalid value: integer `-1`, expected u16"},
        {R"("Legacy")", "invalid type: unit variant, expected newtype variant"},
        {R"("Iterated")", "invalid type: unit variant, expected struct variant"},
        {R"({"Iterated": {"algorithm": "SHA-512", "hash": "", "salt": "", "spin_count": "100000"}})",
         "invalid type: string \"100000\", expected u32"},
        {R"({"Iterated": {"algorithm": "SHA-512", "hash": "", "salt": ""}})",
         "missing field `spin_count`"},
        {R"({"Iterated": ["SHA-512", "", ""]})",
         "invalid length 3, expected struct variant PasswordHash::Iterated with 4 elements"},
        {R"({"Iterated": 5})",
         "invalid type: integer `5`, expected struct variant PasswordHash::Iterated"},
        {R"({"Legacy": 1, "Iterated": null})", "expected value"},
        {R"({"Sha": 1})", "unknown variant `Sha`, expected `Legacy` or `Iterated`"},
        {R"({})", "expected value"},
        {"7", "expected value"},
    };
    for (const Case& c : cases) {
        if (c.error.empty()) {
            EXPECT_EQ(read_status(c.text, read_password_hash), "ok") << c.text;
        } else {
            EXPECT_EQ(protection_failure(c.text, read_password_hash), c.error) << c.text;
        }
    }
    // The fields of `Iterated` may come as an array too, but all four are needed; the case above
    // with three is refused.
    const model::PasswordHash from_array = read_back(
        R"({"Iterated": ["SHA-512", "aGFzaA==", "c2FsdA==", 100000]})", read_password_hash);
    EXPECT_EQ(from_array, iterated());
}

TEST(ProtectionRecords, EveryFormReadsBack) {
    // The four records cover no password at all, a legacy one, an iterated one together with a
    // number, and a number alone. The two password fields are independent, so setting one must not
    // clear or replace the other.
    std::vector<model::SheetProtection> protections(4);
    protections[1].password = model::PasswordHash::Legacy{0xCC1A};
    protections[1].sort = protections[1].format_rows = true;
    protections[2].password = iterated();
    protections[2].password_hash = 42;
    protections[3].password_hash = 18446744073709551615u;
    protections[3].insert_columns = protections[3].delete_rows = true;
    for (const model::SheetProtection& protection : protections) {
        const std::string text = written(protection, kWriteProtection);
        EXPECT_EQ(read_back(text, read_sheet_protection), protection) << text;
        const std::string value = written_value(protection, kWriteProtection);
        EXPECT_EQ(read_back(value, read_sheet_protection), protection) << value;
    }
}

TEST(ProtectionRecords, SheetProtectionNeedsEveryPermission) {
    // Holds the members without the outer braces, so that further keys can be put in front of
    // them. The two password keys are left out because only the eleven permissions are required.
    constexpr std::string_view kEleven =
        R"("select_locked": true, "select_unlocked": true, "format_cells": false,
           "format_columns": false, "format_rows": false, "insert_columns": false,
           "insert_rows": false, "delete_columns": false, "delete_rows": false,
           "sort": false, "autofilter": false)";
    const std::string only_permissions = "{" + std::string(kEleven) + "}";
    const model::SheetProtection plain = read_back(only_permissions, read_sheet_protection);
    EXPECT_FALSE(plain.password || plain.password_hash);
    EXPECT_TRUE(plain.select_locked);
    // A null password reads the same as a missing key, although the writer leaves the key out.
    EXPECT_EQ(
        read_back("{\"password\": null, " + std::string(kEleven) + "}", read_sheet_protection),
        plain);

    std::string no_sort = only_permissions;
    // 14 is the length of `"sort": false,` with its comma, so what remains is still valid JSON and
    // the only thing wrong with it is the missing key.
    no_sort.erase(no_sort.find(R"("sort": false,)"), 14);
    EXPECT_EQ(protection_failure(no_sort, read_sheet_protection), "missing field `sort`");

    const std::string eleven_flags =
        "[true, true, false, false, false, false, false, false, false, false, false]";
    // An array has no names, so the two password places cannot be skipped as they can in the
    // object form. The first `true` lands where the password is expected.
    EXPECT_EQ(protection_failure(eleven_flags, read_sheet_protection), "expected value");
    // `substr(1)` drops the opening bracket, which joins the two nulls and the eleven flags into
    // one array of 13 values.
    EXPECT_EQ(read_back("[null, null, " + eleven_flags.substr(1), read_sheet_protection), plain);
    EXPECT_EQ(protection_failure("[null, null, true]", read_sheet_protection),
              "invalid length 3, expected struct SheetProtection with 13 elements");
    // Here both brackets are dropped before the pieces are joined, so the added `true` is the
    // fourteenth value, one more than the record has.
    EXPECT_EQ(protection_failure(
                  "[null, null, " + eleven_flags.substr(1, eleven_flags.size() - 2) + ", true]",
                  read_sheet_protection),
              "trailing characters");
}

TEST(ProtectionRecords, EditRanges) {
    model::EditRange range;
    range.title = "Prices";
    range.ranges = {RangeRef{{1, 1}, {9, 2}}};
    // Unlike sheet protection, an edit range writes an absent password as null. The absent
    // `security_descriptor` is left out altogether.
    EXPECT_EQ(written(range, kWriteRange), R"({
  "title": "Prices",
  "ranges": [
    {
      "start": {
        "row": 1,
        "col": 1
      },
      "end": {
        "row": 9,
        "col": 2
      }
    }
  ],
  "password": null
})");

    model::EditRange guarded = range;
    guarded.ranges.push_back(RangeRef{{0, 0}, {0, 0}});
    guarded.password = iterated();
    guarded.security_descriptor = "O:WDG:WDD:(A;;CC;;;WD)";
    // The empty record matters too: an empty title and an empty list are written out and must read
    // back as such, even though both keys are required.
    for (const model::EditRange& r : {range, guarded, model::EditRange{}}) {
        EXPECT_EQ(read_back(written(r, kWriteRange), read_edit_range), r);
        EXPECT_EQ(read_back(written_value(r, kWriteRange), read_edit_range), r);
    }

    struct Case {
        std::string_view text;
        std::string_view error;
    };
    // In the array form the last place, the descriptor, may be missing but the password may not,
    // so three values read and two fail. The message still counts all four. An empty list of
    // ranges is accepted, while null in its place is not.
    const Case cases[] = {
        {R"({"title": "A", "ranges": [], "password": null, "security_descriptor": null})", ""},
        {R"(["A", [], null])", ""},
        {R"(["A", []])", "invalid length 2, expected struct EditRange with 4 elements"},
        {R"({"ranges": []})", "missing field `title`"},
        {R"({"title": "A"})", "missing field `ranges`"},
        {R"({"title": "A", "ranges": null})", "invalid type: null, expected a sequence"},
    };
    for (const Case& c : cases) {
        if (c.error.empty()) {
            EXPECT_EQ(read_status(c.text, read_edit_range), "ok") << c.text;
        } else {
            EXPECT_EQ(protection_failure(c.text, read_edit_range), c.error) << c.text;
        }
    }
}

}  // namespace
}  // namespace calvix::engine
