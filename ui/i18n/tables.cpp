// ui/i18n/tables.cpp — the table of each language by index, and the
// listing of the generated tables' entries.
#include "ui/i18n/tables.h"

#include <array>

#include "ui/i18n/table_data.h"

namespace calvix::ui {

namespace {

using tables::Table;

// By language index; English has none.
constexpr std::array<const Table*, Language::COUNT> kTables = {nullptr,
                                                               &tables::kTable_es,
                                                               &tables::kTable_el,
                                                               &tables::kTable_zh,
                                                               &tables::kTable_ja,
                                                               &tables::kTable_ko,
                                                               &tables::kTable_ru,
                                                               &tables::kTable_pt,
                                                               &tables::kTable_de,
                                                               &tables::kTable_cs,
                                                               &tables::kTable_fr,
                                                               &tables::kTable_sr,
                                                               &tables::kTable_tr,
                                                               &tables::kTable_pl,
                                                               &tables::kTable_it,
                                                               &tables::kTable_uk,
                                                               &tables::kTable_vi,
                                                               &tables::kTable_nl,
                                                               &tables::kTable_ro};

// Same order as kTables and Language::Value. The three must change together, or a language would
// answer with another one's texts.
constexpr std::array<TableLookup, Language::COUNT> kLookups = {
    nullptr, tr_es, tr_el, tr_zh, tr_ja, tr_ko, tr_ru, tr_pt, tr_de, tr_cs,
    tr_fr,   tr_sr, tr_tr, tr_pl, tr_it, tr_uk, tr_vi, tr_nl, tr_ro};

}  // namespace

// The result is a null pointer for English, so a caller has to test it before the call.
TableLookup table_of(Language language) noexcept {
    return kLookups[language.index()];
}

// The last bound, at max_length + 1, is the total number of entries, which spares the table a
// field of its own.
std::size_t table_size(Language language) noexcept {
    const Table* t = kTables[language.index()];
    return t ? t->by_length[t->max_length + 1] : 0;
}

// The language must have a table and i must be below table_size(language); neither is checked. The
// views point into static arrays and stay valid for the whole run.
TableEntry table_entry(Language language, std::size_t i) noexcept {
    const Table& t = *kTables[language.index()];
    // The entries are ordered by key length: the run that holds i tells it.
    std::size_t length = 0;
    while (t.by_length[length + 1] <= i) ++length;
    // The entry stores no key length, so the loop above derives it. With bounds 0 0 0 1 3 and i =
    // 1, it steps past the bounds 0, 0 and 1 and stops at 3, giving length 3. The last bound
    // exceeds a valid i, which ends the loop.
    const tables::Entry& e = t.entries[i];
    return {std::string_view(tables::kKeyBytes + e.key, length),
            std::string_view(t.texts + e.text, e.text_size)};
}

// The key bytes are added once, outside the loop, because the tables share them. Each table's
// share was summed by sizeof when it was generated, so it includes the terminating null of its
// texts.
std::size_t tables_rodata_bytes() noexcept {
    std::size_t bytes = tables::kKeyBytesSize;
    for (const Table* t : kTables)
        if (t) bytes += t->rodata_bytes;
    return bytes;
}

}  // namespace calvix::ui
