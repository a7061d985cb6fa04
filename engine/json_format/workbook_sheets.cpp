// engine/json_format/workbook_sheets.cpp — sheets, structure password and
// macros of the workbook record.
#include "engine/json_format/workbook_sheets.h"

#include <nlohmann/json.hpp>

#include "engine/json_format/macro_records.h"
#include "engine/json_format/protection_records.h"
#include "engine/json_format/record_reader.h"
#include "engine/json_format/sheet_records.h"
#include "model/macros/macro.h"
#include "model/workbook.h"

namespace calvix::engine {

// Moves sheets, the structure password and macros between a Workbook and its JSON. Sheets are read
// one at a time with one shared context and added to the book in file order, so after an error the
// book may already hold the earlier ones. Readers return their errors, while a sheet that fails to
// write leaves its message in the writer.
JsonStatus read_workbook_sheets(JsonReader& reader, model::Workbook& book,
                                const SheetReadContext& context) {
    if (reader.peek() != '[') return std::unexpected(reader.wrong_type(json_type::kSequence));
    if (auto ok = reader.open(); !ok) return ok;
    for (bool first = true;; first = false) {
        auto more = reader.next_element(first);
        if (!more) return std::unexpected(std::move(more.error()));
        if (!*more) break;
        auto sheet = read_sheet(reader, context);
        if (!sheet) return std::unexpected(std::move(sheet.error()));
        // Two sheets of one name could not be told apart by a reference.
        if (auto added = book.add_sheet(model::SheetPtr::make(std::move(*sheet))); !added) {
            // The message from add_sheet becomes a reader error, so it carries a position in the
            // file.
            return std::unexpected(reader.error(added.error()));
        }
    }
    reader.close();
    return {};
}

void write_workbook_sheets(JsonWriter& writer, const model::Workbook& book) {
    writer.begin_array();
    for (const model::SheetPtr& sheet : book.sheets) {
        if (auto ok = write_sheet(writer, *sheet); !ok) {
            // The failure is kept in the writer because this function returns nothing; the array
            // is still closed after the break.
            writer.fail(ok.error().message);
            break;
        }
    }
    writer.end_array();
}

JsonStatus read_structure_password(JsonReader& reader, model::Workbook& book) {
    auto null = reader.take_null();
    if (!null) return std::unexpected(std::move(null.error()));
    // A consumed null clears the password, replacing any the book had.
    if (*null) {
        book.structure_password.reset();
        return {};
    }
    return assign(book.structure_password, read_password_hash(reader));
}

void write_structure_password(JsonWriter& writer, const model::PasswordHash& hash) {
    write_password_hash(writer, hash);
}

// Has to run before write_workbook_macros, which checks no sizes itself.
calvix::Expected<void, std::string> check_workbook_macros(const model::Workbook& book) {
    for (const model::Macro& macro : *book.macros) {
        if (auto ok = check_macro_size(macro); !ok) return ok;
    }
    return {};
}

void write_workbook_macros(JsonWriter& writer, const model::Workbook& book) {
    for (const model::Macro& macro : *book.macros) write_macro(writer, macro);
}

}  // namespace calvix::engine
