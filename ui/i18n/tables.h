// ui/i18n/tables.h — the language tables behind `tr`: one exact lookup per
// language but English, and the listing of their entries for the tests, the
// coverage checks and the benchmarks.
//
// The tables are generated at build time from ui/i18n/data/catalogue.tsv,
// each language in a translation unit of its own; the keys are stored once
// for all of them.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "ui/i18n/language.h"

namespace calvix::ui {

std::optional<std::string_view> tr_es(std::string_view text) noexcept;
std::optional<std::string_view> tr_el(std::string_view text) noexcept;
std::optional<std::string_view> tr_zh(std::string_view text) noexcept;
std::optional<std::string_view> tr_ja(std::string_view text) noexcept;
std::optional<std::string_view> tr_ko(std::string_view text) noexcept;
std::optional<std::string_view> tr_ru(std::string_view text) noexcept;
std::optional<std::string_view> tr_pt(std::string_view text) noexcept;
std::optional<std::string_view> tr_de(std::string_view text) noexcept;
std::optional<std::string_view> tr_cs(std::string_view text) noexcept;
std::optional<std::string_view> tr_fr(std::string_view text) noexcept;
std::optional<std::string_view> tr_sr(std::string_view text) noexcept;
std::optional<std::string_view> tr_tr(std::string_view text) noexcept;
std::optional<std::string_view> tr_pl(std::string_view text) noexcept;
std::optional<std::string_view> tr_it(std::string_view text) noexcept;
std::optional<std::string_view> tr_uk(std::string_view text) noexcept;
std::optional<std::string_view> tr_vi(std::string_view text) noexcept;
std::optional<std::string_view> tr_nl(std::string_view text) noexcept;
std::optional<std::string_view> tr_ro(std::string_view text) noexcept;

// The table of a language, or none for English.
using TableLookup = std::optional<std::string_view> (*)(std::string_view) noexcept;
TableLookup table_of(Language language) noexcept;

struct TableEntry {
    std::string_view key;
    std::string_view text;
};

// The entries of a language's table, in its stored order (by key length,
// then key bytes); English has none.
std::size_t table_size(Language language) noexcept;
TableEntry table_entry(Language language, std::size_t i) noexcept;

// The static bytes of all tables: entries, length indexes and texts of
// each, and the shared keys once.
std::size_t tables_rodata_bytes() noexcept;

}  // namespace calvix::ui
