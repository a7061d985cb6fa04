// formats/xls/xls_globals.h — XlsGlobals: what the workbook-globals substream of
// an .xls file yields (sheets, XF formats, number formats, shared strings,
// link tables, NAME records, the date system), and the readers that fill it.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "core/value.h"
#include "formats/xls/biff_records.h"
#include "formats/xls/formula/biff_formula.h"
#include "formats/xls/xls_budget.h"
#include "model/styles/style_table.h"

namespace calvix::xlsx {

// One BOUNDSHEET record.
struct XlsBoundSheet {
    std::string name;
    std::uint32_t position = 0;
    std::uint8_t visibility = 0;  // 0 visible, 1 hidden, 2 very hidden
    // 0 worksheet or dialog, 1 macro sheet, 2 chart, 6 VBA module.
    std::uint8_t sheet_type = 0;
};

// One NAME record.
struct XlsNameRecord {
    std::string name;  // a built-in name's English name
    std::string tokens;
    std::string extra;
    bool builtin = false;
    std::uint8_t builtin_index = 0;
    std::uint16_t sheet_number = 0;  // 0 workbook, n the n-th BOUNDSHEET
    bool hidden = false;
    bool is_macro = false;
    // A function newer than the format's own table, called through this
    // hidden name flagged as a function: a part of formulas, not a macro.
    bool newer_function = false;
};

inline constexpr std::uint8_t kBuiltinPrintArea = 6;
inline constexpr std::uint8_t kBuiltinPrintTitles = 7;

struct XlsGlobals {
    std::vector<XlsBoundSheet> bound_sheets;
    std::vector<std::uint16_t> xf_formats;
    std::map<std::uint16_t, std::string> number_formats;
    std::vector<Value> shared_strings;
    XlsLinkTables link_tables;
    std::vector<XlsNameRecord> name_records;
    bool date1904 = false;
    bool precision_as_displayed = false;
    std::set<std::uint32_t> seen_positions;
    std::vector<std::uint32_t> style_ids;
};

// The globals from the record after the globals' BOF to their EOF (or the
// end of the stream).
[[nodiscard]] calvix::Expected<XlsGlobals, XlsxError> read_xls_globals(BiffStream& stream,
                                                                       XlsImportBudget& budget,
                                                                       ImportNotes& notes);

[[nodiscard]] calvix::Expected<XlsNameRecord, XlsxError> read_name_record(RecordCursor& cursor);

// The refusal of a FILEPASS record (its body at `cursor`), wherever in the
// stream it stands, naming the protection it declares: XOR obfuscation
// (type 0), or RC4 (type 1) in its plain (version 1.1) or its CryptoAPI form
// (versions 2.2 to 4.2). None of them is decrypted here, with or without a
// password: files a program protects without asking for one use a built-in
// password and are refused the same way.
std::string xls_encryption_refusal(RecordCursor& cursor);

// One style id per XF: 0 for "General", else the default style with the
// XF's number format, interned in `styles`.
std::vector<std::uint32_t> xf_style_ids(const std::vector<std::uint16_t>& xf_formats,
                                        const std::map<std::uint16_t, std::string>& formats,
                                        model::StyleTable& styles);

// One byte per NAME record: 1 when its tokens do not decode as a name.
std::vector<std::uint8_t> name_failure_flags(const std::vector<XlsNameRecord>& names,
                                             const XlsLinkTables& links);

}  // namespace calvix::xlsx
