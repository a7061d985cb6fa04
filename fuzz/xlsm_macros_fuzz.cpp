// fuzz/xlsm_macros_fuzz.cpp — the macros stored in a workbook's hidden names
// through the program's own open and save. The input after its first byte is
// split at NUL bytes into up to eight texts, each stored as one macro's
// hidden names of a package the program writes: chunk names, or for an odd
// first byte the single-name form older files hold. The package opens as
// "file.open" opens it, to a workbook or one error, never a crash, a hang or
// unbounded memory (however deep a text nests); a workbook that opens saves
// as .xlsx, and that file opens again with the same macros and kept macros
// and no macro left out.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files/workbook_encoding.h"
#include "engine/files/workbook_loading.h"
#include "engine/hidden_names/hidden_name_store.h"
#include "engine/macros/macro_storage.h"
#include "formats/xlsx/write/register_xlsx_files.h"
#include "formats/xlsx/write/xlsx_package_writer.h"
#include "fuzz/settled_input.h"
#include "model/defined_name.h"
#include "model/workbook.h"

namespace {

using namespace calvix;

constexpr std::size_t kMaxTexts = 8;

[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

std::vector<std::string_view> split_texts(std::string_view rest) {
    std::vector<std::string_view> texts;
    while (texts.size() + 1 < kMaxTexts) {
        const std::size_t nul = rest.find('\0');
        if (nul == std::string_view::npos) break;
        texts.push_back(rest.substr(0, nul));
        rest.remove_prefix(nul + 1);
    }
    texts.push_back(rest);
    return texts;
}

// A workbook whose hidden names hold the texts as stored macros 0, 1, ...;
// none when the store refuses a text (too large).
std::optional<model::Workbook> workbook_with(const std::vector<std::string_view>& texts,
                                             bool single_names) {
    model::Workbook book;
    if (single_names) {
        auto& names = book.names.write();
        for (std::size_t i = 0; i < texts.size(); ++i) {
            model::DefinedName name;
            name.name = "_qv_macro_" + std::to_string(i);
            name.formula = "\"";
            for (const char c : texts[i]) {
                if (c == '"') name.formula += '"';
                name.formula += c;
            }
            name.formula += '"';
            name.hidden = true;
            names.push_back(std::move(name));
        }
        return book;
    }
    std::vector<engine::HiddenText> entries;
    for (std::size_t i = 0; i < texts.size(); ++i)
        entries.push_back({"macro_" + std::to_string(i), std::string(texts[i])});
    if (!engine::store_hidden_texts(book, entries)) return std::nullopt;
    return book;
}

bool drops_a_macro(const std::vector<std::string>& notes) {
    for (const std::string& note : notes)
        if (note.find("couldn't be opened") != std::string::npos) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const calvix::fuzz::SettledInput settled;
    static const bool registered = (xlsx::register_xlsx_files(), true);
    (void)registered;
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::optional<model::Workbook> book = workbook_with(split_texts(rest), data[0] % 2 == 1);
    if (!book) return 0;
    // The program's own writer; a name it cannot write (a text that is not
    // UTF-8, a literal past a formula's length) is not what is fuzzed here.
    auto package = xlsx::write_xlsx_package(*book, xlsx::WorkbookFlavor::Xlsm, "fuzz.xlsm");
    if (!package) return 0;

    auto opened =
        engine::load_workbook_bytes("fuzz.xlsm", engine::SniffedBytes(package->bytes), false);
    if (!opened) return 0;
    const model::Workbook& workbook = opened->workbook;
    for (const model::DefinedName& name : *workbook.names)
        if (engine::parse_macro_name_key(name) && engine::parse_macro_name_key(name)->number)
            fail("a stored macro's name stayed in the opened workbook", name.name);

    auto saved = engine::encode_workbook_for_path(workbook, "again.xlsx");
    if (!saved) fail("an opened workbook did not save", saved.error());
    const std::string bytes = std::move(*saved).joined();
    auto again = engine::load_workbook_bytes("again.xlsx", engine::SniffedBytes(bytes), false);
    if (!again) fail("a saved workbook did not open", again.error());
    if (drops_a_macro(again->notes)) fail("a saved macro was left out when opened again", "");
    if (!(*again->workbook.macros == *workbook.macros))
        fail("the macros changed through a save", "");
    if (!(*again->workbook.kept_macros == *workbook.kept_macros))
        fail("the kept macros changed through a save", "");
    return 0;
}
