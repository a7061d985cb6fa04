// engine/json_format/workbook_sheets.cpp — sheets, structure password and
// macros of the workbook record.
#include "engine/json_format/workbook_sheets.h"

#include "engine/json_format/protection_records.h"
#include "engine/json_format/record_reader.h"
#include "model/macros/macro.h"

namespace calvix::engine {

namespace {

constexpr std::string_view kNotYet = " not available in this version yet";

}  // namespace

JsonStatus read_workbook_sheets(JsonReader& reader, model::Workbook& book) {
    (void)book;
    if (reader.peek() != '[') return std::unexpected(reader.wrong_type(json_type::kSequence));
    if (auto ok = reader.open(); !ok) return ok;
    auto more = reader.next_element(true);
    if (!more) return std::unexpected(std::move(more.error()));
    if (*more) return std::unexpected(reader.error("reading sheets is" + std::string(kNotYet)));
    reader.close();
    return {};
}

void write_workbook_sheets(JsonWriter& writer, const model::Workbook& book) {
    writer.begin_array();
    if (!book.sheets.empty()) writer.fail("saving sheets is" + std::string(kNotYet));
    writer.end_array();
}

JsonStatus read_structure_password(JsonReader& reader, model::Workbook& book) {
    auto null = reader.take_null();
    if (!null) return std::unexpected(std::move(null.error()));
    if (*null) {
        book.structure_password.reset();
        return {};
    }
    return assign(book.structure_password, read_password_hash(reader));
}

void write_structure_password(JsonWriter& writer, const model::PasswordHash& hash) {
    write_password_hash(writer, hash);
}

std::expected<void, std::string> check_workbook_macros(const model::Workbook& book) {
    if (!book.macros->empty()) return std::unexpected("saving macros is" + std::string(kNotYet));
    return {};
}

void write_workbook_macros(JsonWriter& writer, const model::Workbook& book) {
    if (!book.macros->empty()) writer.fail("saving macros is" + std::string(kNotYet));
}

}  // namespace calvix::engine
