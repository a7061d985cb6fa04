// The cache's numbered texts against a plain map from item keys to numbers
// in first appearance, and reports computed with the numbers against the
// same reports computed from the texts themselves.
#include "engine/pivot/pivot_text_numbers.h"

#include <map>
#include <random>

#include "core/unicode.h"
#include "engine/pivot/pivot_items.h"
#include "engine/pivot/tests/pivot_fixture.h"

namespace calvix::engine {
namespace {

using G = model::DateGroup;
using S = model::PivotSort;

// Columns: Name (texts in several cases and scripts, an ASCII text and
// another folding alike, the same spelling in shared and in separate
// storage), Mixed (texts among numbers, booleans,
// errors and blanks), Late (numbers, then texts from some record on),
// Amount (numbers only), Word (texts only). Some rows are left empty and are
// no records.
model::Workbook texts_source(std::mt19937_64& rng, std::uint32_t rows) {
    model::Workbook wb;
    model::Sheet& s = wb.sheet_mut(0);
    const char* headers[] = {"Name", "Mixed", "Late", "Amount", "Word"};
    for (std::uint32_t c = 0; c < 5; ++c)
        EXPECT_TRUE(s.set_value(0, c, Value::text_from_str(headers[c])));
    // clang-format off
    const char* words[] = {"East", "EAST", "east", "eAsT", "West", "Süd", "SÜD", "süd", "Ärger",
                           "ärger", "", "A", "a", "Region 12", "REGION 12", "İx", "KEY",
                           "\xE2\x84\xAA" "ey"};  // the Kelvin sign folds to k
    // clang-format on
    std::vector<Value> shared;
    for (const char* w : words) shared.push_back(Value::text_from_str(w));
    auto text = [&] {
        const std::size_t w = rng() % std::size(words);
        return rng() % 2 ? shared[w] : Value::text_from_str(words[w]);
    };
    const std::uint32_t late = 1 + static_cast<std::uint32_t>(rng() % rows);
    for (std::uint32_t r = 1; r <= rows; ++r) {
        if (rng() % 20 == 0) continue;  // an empty row
        EXPECT_TRUE(s.set_value(r, 0, rng() % 10 ? text() : Value()));
        const auto pick = rng() % 6;
        EXPECT_TRUE(s.set_value(r, 1,
                                pick < 2   ? text()
                                : pick < 3 ? Value::number(static_cast<double>(rng() % 4))
                                : pick < 4 ? Value::boolean(rng() % 2)
                                : pick < 5 ? Value::error(ErrorKind::NA)
                                           : Value()));
        EXPECT_TRUE(
            s.set_value(r, 2, r < late ? Value::number(static_cast<double>(rng() % 3)) : text()));
        EXPECT_TRUE(s.set_value(r, 3, Value::number(static_cast<double>(rng() % 100))));
        EXPECT_TRUE(s.set_value(r, 4, text()));
    }
    return wb;
}

TEST(PivotTextNumbers, NumbersMatchAPlainMapOfKeys) {
    std::mt19937_64 rng(2027);
    // Thirty small sources, then a few of several thousand rows, which the
    // cache reads and numbers in more than one batch.
    for (int round = 0; round < 33; ++round) {
        const std::uint32_t most = round < 30 ? 120 : 7'000;
        const auto rows =
            static_cast<std::uint32_t>(round < 30 ? 1 + rng() % most : 5'000 + rng() % 2'000);
        const model::Workbook wb = texts_source(rng, rows);
        auto cache = build_pivot_cache(wb, "Sheet1!A1:E" + std::to_string(most + 10), 0);
        ASSERT_TRUE(cache);
        ASSERT_EQ(cache->texts.size(), cache->width());
        for (std::size_t f = 0; f < cache->width(); ++f) {
            const PivotTextNumbers& texts = cache->texts[f];
            std::map<std::string, std::uint32_t> plain;
            for (std::size_t r = 0; r < cache->record_count(); ++r) {
                const Value& v = cache->record(r)[f];
                if (v.kind() != ValueKind::Text) {
                    if (!texts.empty()) EXPECT_EQ(texts.numbers[r], PivotTextNumbers::kNotText);
                    continue;
                }
                const std::string key = pivot_item_for_value(wb, v, G::None, "General", r).key;
                const auto want =
                    plain.try_emplace(key, static_cast<std::uint32_t>(plain.size())).first->second;
                ASSERT_EQ(texts.numbers.size(), cache->record_count()) << "field " << f;
                ASSERT_EQ(texts.numbers[r], want) << "round " << round << " record " << r;
                EXPECT_EQ(texts.key(texts.numbers[r]), key);
            }
            EXPECT_EQ(texts.count(), plain.size()) << "round " << round << " field " << f;
            EXPECT_EQ(texts.empty(), plain.empty()) << "round " << round << " field " << f;
        }
    }
}

// With a bound on the texts numbered, a field of more distinct texts than
// the bound is left without numbers; every other field is numbered as
// without the bound, and the records are the same.
TEST(PivotTextNumbers, FieldsOfMoreTextsThanTheBoundAreLeftUnnumbered) {
    std::mt19937_64 rng(31);
    const model::Workbook wb = texts_source(rng, 6'000);
    auto full = build_pivot_cache(wb, "Sheet1!A1:E6001", 0);
    ASSERT_TRUE(full);
    std::vector<std::size_t> bounds{0, 1, SIZE_MAX};
    for (const PivotTextNumbers& texts : full->texts)
        if (!texts.empty()) bounds.insert(bounds.end(), {texts.count() - 1, texts.count()});
    for (const std::size_t bound : bounds) {
        auto bounded = build_pivot_cache(wb, "Sheet1!A1:E6001", 0, bound);
        ASSERT_TRUE(bounded);
        ASSERT_EQ(bounded->cells.size(), full->cells.size());
        for (std::size_t i = 0; i < full->cells.size(); ++i)
            ASSERT_TRUE(bounded->cells[i].same_storage(full->cells[i]) ||
                        bounded->cells[i].eq(full->cells[i]))
                << "cell " << i;
        for (std::size_t f = 0; f < full->width(); ++f) {
            const PivotTextNumbers& want = full->texts[f];
            const PivotTextNumbers& got = bounded->texts[f];
            if (want.count() > bound) {
                EXPECT_TRUE(got.empty()) << "bound " << bound << " field " << f;
                EXPECT_EQ(got.count(), 0u);
                continue;
            }
            EXPECT_EQ(got.numbers, want.numbers) << "bound " << bound << " field " << f;
            EXPECT_EQ(got.keys, want.keys) << "bound " << bound << " field " << f;
            EXPECT_EQ(got.ranks, want.ranks) << "bound " << bound << " field " << f;
        }
    }
}

// More distinct texts than the numbering has slots for the storages met
// last, each met many times in one shared storage and now and then in a
// storage of its own or in another case: a text whose slot another text
// took is found through the maps, never given that text's number.
TEST(PivotTextNumbers, ManyTextsKeepTheirNumbers) {
    constexpr std::uint32_t kTexts = 6000, kRows = 30000;
    std::mt19937_64 rng(5150);
    model::Workbook wb;
    model::Sheet& s = wb.sheet_mut(0);
    ASSERT_TRUE(s.set_value(0, 0, Value::text_from_str("Code")));
    std::vector<Value> shared;
    for (std::uint32_t i = 0; i < kTexts; ++i)
        shared.push_back(Value::text_from_string("Code " + std::to_string(i)));
    for (std::uint32_t r = 1; r <= kRows; ++r) {
        const std::uint32_t i = static_cast<std::uint32_t>(rng() % kTexts);
        const auto how = rng() % 8;
        ASSERT_TRUE(s.set_value(r, 0,
                                how == 0   ? Value::text_from_string("CODE " + std::to_string(i))
                                : how == 1 ? Value::text_from_string("Code " + std::to_string(i))
                                           : shared[i]));
    }
    auto cache = build_pivot_cache(wb, "Sheet1!A1:A30001", 0);
    ASSERT_TRUE(cache);
    const PivotTextNumbers& texts = cache->texts[0];
    ASSERT_EQ(texts.numbers.size(), cache->record_count());
    std::map<std::string, std::uint32_t> plain;
    for (std::size_t r = 0; r < cache->record_count(); ++r) {
        const std::string key =
            pivot_item_for_value(wb, cache->record(r)[0], G::None, "General", r).key;
        const auto want =
            plain.try_emplace(key, static_cast<std::uint32_t>(plain.size())).first->second;
        ASSERT_EQ(texts.numbers[r], want) << "record " << r;
        ASSERT_EQ(texts.key(want), key);
    }
    EXPECT_GT(plain.size(), 5000u);
    EXPECT_EQ(texts.count(), plain.size());
}

// Fields of tens of thousands of distinct texts, enough for the numbering to
// size its tables from the records read so far: texts all new, new ones
// first and then only earlier ones in another case, texts repeating first
// and new ones only late, and a text a record ending in texts met before.
// Every number is the plain map's.
TEST(PivotTextNumbers, FieldsOfManyTextsNumberedAsAPlainMap) {
    constexpr std::size_t kRecords = 60'000;
    enum class Pattern { AllNew, NewThenAgain, AgainThenNew, NewThenOld };
    for (const Pattern pattern :
         {Pattern::AllNew, Pattern::NewThenAgain, Pattern::AgainThenNew, Pattern::NewThenOld}) {
        std::mt19937_64 rng(77 + static_cast<int>(pattern));
        std::vector<Value> cells;
        for (std::size_t r = 0; r < kRecords; ++r) {
            std::size_t id = r;
            bool upper = false;
            switch (pattern) {
                case Pattern::AllNew:
                    break;
                case Pattern::NewThenAgain:
                    if (r >= 20'000) id = rng() % 20'000, upper = rng() % 2;
                    break;
                case Pattern::AgainThenNew:
                    if (r < 40'000) id = rng() % 50;
                    break;
                case Pattern::NewThenOld:
                    if (r >= 50'000) id = rng() % 50'000, upper = true;
                    break;
            }
            cells.push_back(Value::text_from_string((upper ? "ID-" : "id-") + std::to_string(id)));
        }
        PivotTextNumbering numbering;
        for (const Value& v : cells) numbering.add(v, kRecords);
        const PivotTextNumbers out = numbering.finish();
        ASSERT_EQ(out.numbers.size(), kRecords);
        std::map<std::string, std::uint32_t> plain;
        for (std::size_t r = 0; r < kRecords; ++r) {
            const std::string key = "t" + lowercase_full(cells[r].as_text());
            const auto want =
                plain.try_emplace(key, static_cast<std::uint32_t>(plain.size())).first->second;
            ASSERT_EQ(out.numbers[r], want) << static_cast<int>(pattern) << " record " << r;
        }
        ASSERT_EQ(out.count(), plain.size());
        for (const auto& [key, number] : plain) EXPECT_EQ(out.key(number), key);
        std::uint32_t rank = 0;
        for (const auto& [key, number] : plain) ASSERT_EQ(out.ranks[number], rank++) << key;
    }
}

// The same index fed with and without the numbers gives the same items.
TEST(PivotTextNumbers, IndexedItemsMatchTheItemsOfTheTexts) {
    std::mt19937_64 rng(404);
    for (int round = 0; round < 20; ++round) {
        const model::Workbook wb = texts_source(rng, 1 + static_cast<std::uint32_t>(rng() % 120));
        auto cache = build_pivot_cache(wb, "Sheet1!A1:E130", 0);
        ASSERT_TRUE(cache);
        for (std::size_t f = 0; f < cache->width(); ++f) {
            ItemIndex numbered(wb, G::None, "0.0", &cache->texts[f]);
            ItemIndex plain(wb, G::None, "0.0");
            for (std::size_t r = 0; r < cache->record_count(); ++r)
                ASSERT_EQ(numbered.intern(cache->record(r)[f], r),
                          plain.intern(cache->record(r)[f], r))
                    << "round " << round << " field " << f << " record " << r;
            ASSERT_EQ(numbered.size(), plain.size());
            for (std::size_t i = 0; i < plain.size(); ++i) {
                const IndexedItem &a = numbered.items()[i], &b = plain.items()[i];
                EXPECT_EQ(a.key, b.key);
                EXPECT_EQ(a.label(), b.label());
                EXPECT_EQ(a.sort_text, b.sort_text);
                EXPECT_TRUE(a.value->eq(*b.value)) << a.label();
                EXPECT_EQ(a.first_record, b.first_record);
                EXPECT_EQ(a.rank_class, b.rank_class);
                EXPECT_EQ(a.plain_number, b.plain_number);
            }
        }
    }
}

void expect_same_report(const PivotReport& a, const PivotReport& b, int round) {
    ASSERT_EQ(a.rows.size(), b.rows.size()) << "round " << round;
    ASSERT_EQ(a.width, b.width) << "round " << round;
    for (std::size_t r = 0; r < a.rows.size(); ++r)
        for (std::size_t c = 0; c < a.width; ++c) {
            const ReportCell &x = a.rows[r][c], &y = b.rows[r][c];
            EXPECT_TRUE(x.value.eq(y.value) || (x.value.is_error() && y.value.is_error() &&
                                                x.value.as_error() == y.value.as_error()))
                << "round " << round << " row " << r << " col " << c;
            EXPECT_EQ(x.style, y.style);
            EXPECT_EQ(x.indent, y.indent);
            EXPECT_EQ(x.number_format, y.number_format);
        }
    EXPECT_EQ(a.row_kinds, b.row_kinds);
    EXPECT_EQ(a.leaf_rows, b.leaf_rows);
    EXPECT_EQ(a.series, b.series);
    EXPECT_EQ(a.label_column, b.label_column);
}

// Reports over random layouts: with the cache as read, and with the numbers
// dropped so every item is found by its text.
TEST(PivotTextNumbers, ReportsMatchThoseFoundByText) {
    std::mt19937_64 rng(77);
    const S sorts[] = {S::Asc, S::Desc, S::None};
    const char* axis[] = {"Name", "Mixed", "Late", "Word"};
    for (int round = 0; round < 80; ++round) {
        const model::Workbook wb = texts_source(rng, 1 + static_cast<std::uint32_t>(rng() % 120));
        auto cache = build_pivot_cache(wb, "Sheet1!A1:E130", 0);
        ASSERT_TRUE(cache);
        PivotCache by_text = *cache;
        for (PivotTextNumbers& texts : by_text.texts) texts = {};
        model::PivotTable p;
        p.source = "Sheet1!A1:E130";
        p.layout = rng() % 2 ? model::PivotLayout::Tabular : model::PivotLayout::Compact;
        const std::size_t first = rng() % 4;
        model::PivotField row = test::field(axis[first]);
        row.sort = sorts[rng() % 3];
        if (rng() % 3 == 0) row.collapsed_items = {"east"};
        p.rows.push_back(row);
        if (rng() % 2) {
            model::PivotField col = test::field(axis[(first + 1) % 4]);
            col.sort = sorts[rng() % 3];
            p.columns.push_back(col);
        }
        if (rng() % 2) {
            model::PivotField inner = test::field(axis[(first + 2 + rng() % 2) % 4]);
            inner.sort = sorts[rng() % 3];
            p.rows.push_back(inner);
        }
        p.values.push_back(test::value("Amount", model::PivotFunc::Sum, "Sum of Amount"));
        if (rng() % 3 == 0) {
            model::PivotFilter f;
            f.source_col = "Name";
            f.selected = std::vector<std::string>{"EAST", "(blank)", "süd", ""};
            p.filters.push_back(f);
        }
        auto numbered = pivot_compute(wb, p, *cache);
        auto plain = pivot_compute(wb, p, by_text);
        ASSERT_TRUE(numbered) << numbered.error();
        ASSERT_TRUE(plain) << plain.error();
        expect_same_report(*numbered, *plain, round);
    }
}

// The ranks follow the keys' byte order wherever the keys differ: in their
// first eight bytes, only past them (long shared prefixes), or by length
// alone, zero bytes included, over fields of a few texts and of many.
TEST(PivotTextNumbers, RanksFollowTheKeysByteOrder) {
    std::mt19937_64 rng(3141);
    const char letters[] = "aB1 \0\x7f\xc3\xa4";
    const std::string alphabet(letters, sizeof letters - 1);
    for (const std::size_t distinct : {1u, 7u, 300u, 5000u}) {
        std::vector<Value> texts;
        for (std::size_t i = 0; i < distinct; ++i) {
            std::string t = rng() % 2 ? "Region number " : "";
            for (std::size_t n = rng() % 12; n > 0; --n) t += alphabet[rng() % alphabet.size()];
            texts.push_back(Value::text_from_string(std::move(t)));
        }
        PivotTextNumbering numbering;
        for (std::size_t r = 0; r < 3 * distinct; ++r) numbering.add(texts[rng() % distinct], 0);
        const PivotTextNumbers out = numbering.finish();
        std::vector<std::uint32_t> by_rank(out.count());
        for (std::uint32_t n = 0; n < out.count(); ++n) {
            ASSERT_LT(out.ranks[n], out.count());
            by_rank[out.ranks[n]] = n;
        }
        for (std::size_t i = 1; i < by_rank.size(); ++i)
            ASSERT_LT(out.key(by_rank[i - 1]), out.key(by_rank[i])) << distinct << " at " << i;
    }
}

}  // namespace
}  // namespace calvix::engine
