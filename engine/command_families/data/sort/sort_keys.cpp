// engine/command_families/data/sort/sort_keys.cpp — reading sort key values and ordering
// lines by them.
#include "engine/command_families/data/sort/sort_keys.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numeric>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "core/huge_pages.h"
#include "core/name_compare.h"
#include "core/unicode.h"
#include "engine/command_families/data/sort/distinct_texts.h"
#include "engine/command_families/data/sort/place_sort.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

constexpr std::uint32_t kNoColor = std::numeric_limits<std::uint32_t>::max();

enum class KeyKind : std::uint8_t { Values, CustomList, Color, Neutral };

KeyKind key_kind(const SortKey& key) {
    if (key.by == "values") return key.custom_list ? KeyKind::CustomList : KeyKind::Values;
    if (key.by == "cellColor" || key.by == "fontColor") return KeyKind::Color;
    return KeyKind::Neutral;
}

std::uint32_t color_rank(const model::Color& color, const model::Theme& theme) {
    if (auto rgb = color.to_rgb(theme))
        return (std::uint32_t{rgb->r} << 16) | (std::uint32_t{rgb->g} << 8) | rgb->b;
    return kNoColor;
}

// The position of a text in the list (ASCII case folded); past the list for
// anything else.
std::uint32_t list_position(const Value& v, const std::vector<std::string>& list) {
    const auto past = static_cast<std::uint32_t>(list.size());
    if (v.kind() != ValueKind::Text) return past;
    const std::string_view text = v.as_text();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (eq_ignore_ascii_case(list[i], text)) return static_cast<std::uint32_t>(i);
    return past;
}

Ordering reverse(Ordering o) {
    return static_cast<Ordering>(-static_cast<int>(o));
}

Ordering compare_ranks(std::uint32_t a, std::uint32_t b) {
    return a < b ? Ordering::Less : (a > b ? Ordering::Greater : Ordering::Equal);
}

// One key's order of two non-blank values, ascending.
Ordering compare_present(const SortKeyValue& a, const SortKeyValue& b, KeyKind kind,
                         bool match_case) {
    switch (kind) {
        case KeyKind::CustomList:
        case KeyKind::Color:
            return compare_ranks(a.rank, b.rank);
        case KeyKind::Neutral:
            return Ordering::Equal;
        case KeyKind::Values:
            break;
    }
    const ValueKind ka = a.value.kind();
    const ValueKind kb = b.value.kind();
    if (ka == ValueKind::Number && kb == ValueKind::Number)
        return compare_numbers(a.value.as_number(), b.value.as_number());
    if (ka == ValueKind::Error && kb == ValueKind::Error) return Ordering::Equal;
    if (ka == ValueKind::Text && kb == ValueKind::Text) {
        const int c = a.ascii && b.ascii ? a.folded.compare(b.folded) : 0;
        const Ordering o =
            a.ascii && b.ascii
                ? (c < 0 ? Ordering::Less : (c > 0 ? Ordering::Greater : Ordering::Equal))
                : compare_text_ci(a.value.as_text(), b.value.as_text());
        if (o != Ordering::Equal || !match_case) return o;
        return case_tie_break(a.value.as_text(), b.value.as_text());
    }
    return compare_values(a.value, b.value);
}

// A character that counts as lowercase: ASCII a to z, or a letter that its
// own lowercase mapping leaves unchanged while it has an uppercase partner
// (a letter whose mapping changes it is uppercase or titlecase).
bool is_lower(char32_t c) {
    if (c < 0x80) return c >= 'a' && c <= 'z';
    if (!is_alphabetic(c)) return false;
    const LowercaseMapping m = lowercase_full(c);
    return m.size == 1 && m.cps[0] == c && fold_char(c) == c;
}

// A text key's value: an ASCII text also with its letters lower-cased.
SortKeyValue text_key_value(const Value& text) {
    SortKeyValue kv{text, 0};
    if (is_ascii(text.as_text())) {
        kv.ascii = true;
        kv.folded = text.as_text();
        for (char& c : kv.folded)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    return kv;
}

}  // namespace

Ordering case_tie_break(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const char32_t ca = next_code_point(a, i);
        const char32_t cb = next_code_point(b, j);
        if (ca == cb) continue;
        const bool la = is_lower(ca);
        const bool lb = is_lower(cb);
        if (la && !lb) return Ordering::Less;
        if (lb && !la) return Ordering::Greater;
        return Ordering::Equal;
    }
    return Ordering::Equal;
}

SortKeyTable sort_key_values(const model::Workbook& workbook, const model::Sheet& sheet,
                             const RangeRef& span, const SortRequest& request) {
    SortKeyTable table;
    table.keys = request.keys.size();
    const std::uint32_t first = request.by_columns ? span.start.col : span.start.row;
    const std::uint32_t last = request.by_columns ? span.end.col : span.end.row;
    table.values.reserve((std::size_t{last} - first + 1) * table.keys);
    const model::Theme& theme = *workbook.theme;
    for (std::uint64_t line = first; line <= last; ++line) {
        for (const SortKey& key : request.keys) {
            const auto l = static_cast<std::uint32_t>(line);
            const std::uint32_t row = request.by_columns ? key.key_index : l;
            const std::uint32_t col = request.by_columns ? l : key.key_index;
            SortKeyValue kv{sheet.value_at(row, col), 0};
            switch (key_kind(key)) {
                case KeyKind::CustomList:
                    kv.rank = list_position(kv.value, *key.custom_list);
                    break;
                case KeyKind::Color: {
                    const model::Style& style = workbook.styles->get(sheet.style_at(row, col));
                    kv.rank =
                        color_rank(key.by == "cellColor" ? style.fill.fg : style.font.color, theme);
                    break;
                }
                case KeyKind::Values:
                    if (kv.value.kind() == ValueKind::Text) kv = text_key_value(kv.value);
                    break;
                case KeyKind::Neutral:
                    break;
            }
            table.values.push_back(std::move(kv));
        }
    }
    return table;
}

namespace {

// The comparator over keys whose kinds were worked out once (the kinds are
// texts in the request; comparing them in every call costs more than the
// values do).
Ordering compare_lines(std::span<const SortKeyValue> a, std::span<const SortKeyValue> b,
                       std::span<const SortKey> keys, std::span<const KeyKind> kinds,
                       bool match_case) {
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const KeyKind kind = kinds[k];
        if (kind == KeyKind::Neutral) continue;
        const bool blank_a = a[k].value.is_empty();
        const bool blank_b = b[k].value.is_empty();
        Ordering o = Ordering::Equal;
        if (blank_a || blank_b) {
            // Blanks go last whatever the direction.
            o = blank_a == blank_b ? Ordering::Equal
                                   : (blank_a ? Ordering::Greater : Ordering::Less);
        } else {
            o = compare_present(a[k], b[k], kind, match_case);
            if (keys[k].descending) o = reverse(o);
        }
        if (o != Ordering::Equal) return o;
    }
    return Ordering::Equal;
}

std::vector<KeyKind> key_kinds(std::span<const SortKey> keys) {
    std::vector<KeyKind> kinds;
    kinds.reserve(keys.size());
    for (const SortKey& key : keys) kinds.push_back(key_kind(key));
    return kinds;
}

}  // namespace

Ordering cell_sort_comparator(std::span<const SortKeyValue> a, std::span<const SortKeyValue> b,
                              std::span<const SortKey> keys, bool match_case) {
    return compare_lines(a, b, keys, key_kinds(keys), match_case);
}

namespace {

// One line's value under one key, made small for the sort: the kind's rank
// as values of different kinds order, the number (a logical as 0 or 1), and
// for texts their place among the key's distinct texts (equal texts share
// one), for lists and colours the key's own rank.
struct PreparedKey {
    double number = 0;
    std::uint32_t rank = 0;
    std::uint8_t kind_rank = 0;
    bool blank = false;
};

std::uint8_t kind_rank_of(ValueKind kind) {
    switch (kind) {
        case ValueKind::Number:
            return 0;
        case ValueKind::Text:
            return 1;
        case ValueKind::Bool:
            return 2;
        case ValueKind::Error:
            return 3;
        default:
            return 5;
    }
}

// The place of each of a key's distinct texts in the comparator's text
// order, equal texts sharing one.
std::vector<std::uint32_t> dense_text_ranks(const std::vector<const SortKeyValue*>& texts,
                                            bool match_case) {
    std::vector<std::uint32_t> by_order(texts.size());
    std::iota(by_order.begin(), by_order.end(), 0u);
    const auto text_order = [&](std::uint32_t a, std::uint32_t b) {
        return compare_present(*texts[a], *texts[b], KeyKind::Values, match_case);
    };
    std::sort(by_order.begin(), by_order.end(),
              [&](std::uint32_t a, std::uint32_t b) { return text_order(a, b) == Ordering::Less; });
    std::vector<std::uint32_t> dense(texts.size());
    std::uint32_t rank = 0;
    for (std::size_t i = 0; i < by_order.size(); ++i) {
        if (i > 0 && text_order(by_order[i - 1], by_order[i]) != Ordering::Equal) ++rank;
        dense[by_order[i]] = rank;
    }
    return dense;
}

// The prepared keys of every line, `keys` per line as in the table. A
// key's texts are ranked once among its distinct texts with the text order
// of the comparator, so that the sort compares numbers only.
std::vector<PreparedKey> prepare_keys(const SortKeyTable& table, std::span<const KeyKind> kinds,
                                      bool match_case) {
    const std::size_t width = table.keys;
    const std::size_t lines = width == 0 ? 0 : table.values.size() / width;
    std::vector<PreparedKey> out(table.values.size());
    for (std::size_t k = 0; k < width; ++k) {
        std::unordered_map<std::string_view, std::uint32_t> distinct;
        std::vector<const SortKeyValue*> texts;  // the first of each distinct text
        for (std::size_t line = 0; line < lines; ++line) {
            const SortKeyValue& v = table.values[line * width + k];
            PreparedKey& p = out[line * width + k];
            p.blank = v.value.is_empty();
            if (kinds[k] != KeyKind::Values) {
                p.rank = v.rank;
                continue;
            }
            const ValueKind kind = v.value.kind();
            p.kind_rank = kind_rank_of(kind);
            if (kind == ValueKind::Number) {
                p.number = v.value.as_number();
            } else if (kind == ValueKind::Bool) {
                p.number = v.value.as_bool() ? 1 : 0;
            } else if (kind == ValueKind::Text) {
                const auto [it, added] = distinct.try_emplace(
                    v.value.as_text(), static_cast<std::uint32_t>(texts.size()));
                if (added) texts.push_back(&v);
                p.rank = it->second;
            }
        }
        if (texts.empty()) continue;
        const std::vector<std::uint32_t> dense = dense_text_ranks(texts, match_case);
        for (std::size_t line = 0; line < lines; ++line) {
            PreparedKey& p = out[line * width + k];
            if (!p.blank && p.kind_rank == 1) p.rank = dense[p.rank];
        }
    }
    return out;
}

// One key's order of two lines' prepared values.
Ordering compare_prepared_key(const PreparedKey& x, const PreparedKey& y, const SortKey& key,
                              KeyKind kind) {
    if (kind == KeyKind::Neutral) return Ordering::Equal;
    if (x.blank || y.blank) {
        // Blanks go last whatever the direction.
        return x.blank == y.blank ? Ordering::Equal
                                  : (x.blank ? Ordering::Greater : Ordering::Less);
    }
    Ordering o = Ordering::Equal;
    if (kind != KeyKind::Values || (x.kind_rank == 1 && y.kind_rank == 1))
        o = compare_ranks(x.rank, y.rank);
    else if (x.kind_rank != y.kind_rank)
        o = x.kind_rank < y.kind_rank ? Ordering::Less : Ordering::Greater;
    else if (x.kind_rank == 0)
        o = compare_numbers(x.number, y.number);
    else if (x.kind_rank == 2)
        o = x.number < y.number ? Ordering::Less
                                : (x.number > y.number ? Ordering::Greater : Ordering::Equal);
    return key.descending ? reverse(o) : o;
}

// compare_lines over prepared keys, from key `from` on.
Ordering compare_prepared(const PreparedKey* a, const PreparedKey* b, std::span<const SortKey> keys,
                          std::span<const KeyKind> kinds, std::size_t from = 0) {
    for (std::size_t k = from; k < keys.size(); ++k) {
        const Ordering o = compare_prepared_key(a[k], b[k], keys[k], kinds[k]);
        if (o != Ordering::Equal) return o;
    }
    return Ordering::Equal;
}

}  // namespace

namespace {

// The stable order of `lines` lines by their prepared keys, found by
// comparing them: for keys holding a number that is not finite, which no
// place can stand for (compare_numbers finds a NaN equal to every number).
std::vector<std::uint32_t> order_by_comparing(const std::vector<PreparedKey>& prepared,
                                              std::size_t lines, std::span<const SortKey> keys,
                                              std::span<const KeyKind> kinds) {
    std::vector<std::uint32_t> order(lines);
    const std::size_t width = keys.size();
    if (width == 0) {
        std::iota(order.begin(), order.end(), 0u);
        return order;
    }
    // The first key travels with its line, so the merges read it in place;
    // only lines equal under it look up the others.
    struct Entry {
        PreparedKey first;
        std::uint32_t line;
    };
    std::vector<Entry> entries(lines);
    for (std::size_t i = 0; i < lines; ++i)
        entries[i] = {prepared[i * width], static_cast<std::uint32_t>(i)};
    std::stable_sort(entries.begin(), entries.end(), [&](const Entry& x, const Entry& y) {
        const Ordering o = compare_prepared_key(x.first, y.first, keys[0], kinds[0]);
        if (o != Ordering::Equal) return o == Ordering::Less;
        return width > 1 && compare_prepared(&prepared[std::size_t{x.line} * width],
                                             &prepared[std::size_t{y.line} * width], keys, kinds,
                                             1) == Ordering::Less;
    });
    for (std::size_t i = 0; i < lines; ++i) order[i] = entries[i].line;
    return order;
}

// The order-preserving unsigned image of a finite double: the sign bit set
// for a positive one, every bit flipped for a negative one.
std::uint64_t ordered_bits(double x) {
    const auto u = std::bit_cast<std::uint64_t>(x);
    return u >> 63 ? ~u : u | (std::uint64_t{1} << 63);
}

// Whole numbers below this in magnitude are more than compare_numbers'
// tolerance (1e-13 of the larger) apart whenever they differ.
constexpr double kWhole = 1e13;

// Key `k`'s place of each line, into `place` (one per line): numbers that
// order the lines as compare_prepared_key does, the direction and the blanks
// (last either way) included. False when a number is not finite.
bool key_places(const std::vector<PreparedKey>& prepared, std::size_t lines, std::size_t width,
                std::size_t k, const SortKey& key, KeyKind kind,
                std::vector<std::uint64_t>& place) {
    const auto at = [&](std::size_t line) -> const PreparedKey& {
        return prepared[line * width + k];
    };
    place.resize(lines);
    if (kind != KeyKind::Values) {
        constexpr std::uint64_t kTop = 0xFFFF'FFFF;
        for (std::size_t line = 0; line < lines; ++line) {
            const PreparedKey& p = at(line);
            place[line] = p.blank ? kTop + 1 : (key.descending ? kTop - p.rank : p.rank);
        }
        return true;
    }
    std::uint64_t texts = 0;
    std::size_t count = 0;    // the numbers
    bool small_whole = true;  // every number whole and below kWhole in magnitude
    for (std::size_t line = 0; line < lines; ++line) {
        const PreparedKey& p = at(line);
        if (p.blank) continue;
        if (p.kind_rank == 0) {
            if (!std::isfinite(p.number)) return false;
            small_whole =
                small_whole && std::abs(p.number) < kWhole && std::trunc(p.number) == p.number;
            ++count;
        } else if (p.kind_rank == 1) {
            texts = std::max<std::uint64_t>(texts, std::uint64_t{p.rank} + 1);
        }
    }
    std::uint64_t next = 0;
    if (small_whole) {
        // Two such numbers differ by at least 1, more than compare_numbers'
        // tolerance for them: they order exactly, each its own place (given
        // below with the other kinds').
        next = 2 * static_cast<std::uint64_t>(kWhole);
    } else {
        // The numbers in exact order. compare_numbers orders numbers as they
        // round to 15 significant digits (two farther apart than its
        // tolerance never round alike), so the numbers it finds equal are
        // neighbours here and share one place.
        std::vector<PlacedLine> numbers, spare;
        numbers.reserve(count);
        for (std::size_t line = 0; line < lines; ++line) {
            const PreparedKey& p = at(line);
            if (!p.blank && p.kind_rank == 0)
                numbers.push_back({ordered_bits(p.number), static_cast<std::uint32_t>(line)});
        }
        sort_by_place(numbers, spare);
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            if (i > 0 && compare_numbers(at(numbers[i - 1].line).number,
                                         at(numbers[i].line).number) != Ordering::Equal)
                ++next;
            place[numbers[i].line] = next;
        }
        if (!numbers.empty()) ++next;
    }
    // Then the kinds in their order: texts by rank, false and true, errors
    // (all equal), anything else (all equal).
    const std::uint64_t text_base = next, bool_base = text_base + texts, error_base = bool_base + 2,
                        other = error_base + 1;
    for (std::size_t line = 0; line < lines; ++line) {
        const PreparedKey& p = at(line);
        std::uint64_t& q = place[line];
        if (p.blank) {
            q = other + 1;
            continue;
        }
        switch (p.kind_rank) {
            case 0:
                if (small_whole) q = static_cast<std::uint64_t>(p.number + kWhole);
                break;
            case 1:
                q = text_base + p.rank;
                break;
            case 2:
                q = bool_base + (p.number != 0 ? 1 : 0);
                break;
            case 3:
                q = error_base;
                break;
            default:
                q = other;
        }
        if (key.descending) q = other - q;
    }
    return true;
}

// The stable order of `lines` lines by their prepared keys: a stable sort
// by the places of each key from the last to the first. Keys whose places
// span few bits go in one sort together: each key's places, less their
// least, fill the bits above those of the keys after it. The lines travel
// with their joined places, so a later sort starts from the order the one
// before left.
std::vector<std::uint32_t> order_by_prepared(const std::vector<PreparedKey>& prepared,
                                             std::size_t lines, std::span<const SortKey> keys,
                                             std::span<const KeyKind> kinds) {
    std::vector<std::uint32_t> order(lines);
    std::iota(order.begin(), order.end(), 0u);
    if (lines < 2) return order;
    // The joined places of the lines in their first order, one word each;
    // only when the keys' bits pass 64, and the lines must be sorted between
    // two keys, do they travel as items with their places.
    std::vector<std::uint64_t> joined;
    resize_in_huge_pages(joined, lines, std::uint64_t{0});
    std::vector<PlacedLine> items, spare;
    std::vector<std::uint64_t> place;
    unsigned used = 0;  // the bits of the items' places the keys so far take
    for (std::size_t k = keys.size(); k-- > 0;) {
        if (kinds[k] == KeyKind::Neutral) continue;
        if (!key_places(prepared, lines, keys.size(), k, keys[k], kinds[k], place))
            return order_by_comparing(prepared, lines, keys, kinds);
        const auto [lo, hi] = std::ranges::minmax(place);
        const auto bits = static_cast<unsigned>(std::bit_width(hi - lo));
        if (bits == 0) continue;  // every line alike under this key
        if (used + bits > 64) {
            if (items.empty()) {
                items.resize(lines);
                for (std::size_t i = 0; i < lines; ++i)
                    items[i] = {joined[i], static_cast<std::uint32_t>(i)};
                std::vector<std::uint64_t>().swap(joined);
            }
            sort_by_place(items, spare);
            for (PlacedLine& item : items) item.place = 0;
            used = 0;
        }
        if (items.empty()) {
            for (std::size_t i = 0; i < lines; ++i) joined[i] |= (place[i] - lo) << used;
        } else {
            for (PlacedLine& item : items) item.place |= (place[item.line] - lo) << used;
        }
        used += bits;
    }
    if (used == 0) return order;
    if (items.empty() && used <= 32) {
        // Places and lines fit one word each item: half the bytes to move,
        // made in place.
        std::vector<std::uint64_t>().swap(place);
        for (std::size_t i = 0; i < lines; ++i) joined[i] = joined[i] << 32 | i;
        std::vector<std::uint64_t> joined_spare;
        sort_packed_lines(joined, joined_spare);
        for (std::size_t i = 0; i < lines; ++i) order[i] = static_cast<std::uint32_t>(joined[i]);
        return order;
    }
    if (items.empty()) {
        items.resize(lines);
        for (std::size_t i = 0; i < lines; ++i)
            items[i] = {joined[i], static_cast<std::uint32_t>(i)};
    }
    sort_by_place(items, spare);
    for (std::size_t i = 0; i < lines; ++i) order[i] = items[i].line;
    return order;
}

}  // namespace

namespace {

// The values the key cells of every line show, as Sheet::value_ref_at
// answers them (none where nothing shows): `indices.size()` per line, line
// after line, for the distinct key indices (columns, or rows when sorting
// columns) in `indices`, ascending. Indices near each other are read in one
// walk of the store, what spilled asked for only where no cell shows.
std::vector<const Value*> shown_values(const model::Sheet& sheet, std::uint32_t first,
                                       std::uint32_t last, std::span<const std::uint32_t> indices,
                                       bool by_columns) {
    const std::size_t stride = indices.size();
    std::vector<const Value*> out;
    resize_in_huge_pages(out, (std::size_t{last} - first + 1) * stride, nullptr);
    // A gap of more than this many other indices starts another walk: those
    // cells would cost more to read past than a walk of their own.
    constexpr std::uint32_t kMaxGap = 2;
    std::vector<std::int32_t> slot_of;  // per index of a walk, its place in `indices` or -1
    for (std::size_t from = 0; from < stride;) {
        std::size_t to = from + 1;
        while (to < stride && indices[to] - indices[to - 1] <= kMaxGap + 1) ++to;
        const std::uint32_t lo = indices[from], hi = indices[to - 1];
        slot_of.assign(std::size_t{hi} - lo + 1, -1);
        for (std::size_t j = from; j < to; ++j)
            slot_of[indices[j] - lo] = static_cast<std::int32_t>(j);
        const RangeRef walk =
            by_columns ? RangeRef{{lo, first}, {hi, last}} : RangeRef{{first, lo}, {last, hi}};
        sheet.cells().for_each_run(walk, [&](const model::CellRun& run) {
            for (std::uint32_t i = 0; i < run.size(); ++i) {
                const model::CellView c = run.cell(i);
                const std::int32_t slot = slot_of[(by_columns ? run.row(i) : run.col(i)) - lo];
                if (slot >= 0 && (!c.value.is_empty() || c.has_formula()))
                    out[(std::size_t{by_columns ? run.col(i) : run.row(i)} - first) * stride +
                        static_cast<std::size_t>(slot)] = &c.value;
            }
        });
        from = to;
    }
    if (sheet.has_spilled_values()) {
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (out[i]) continue;
            const auto l = static_cast<std::uint32_t>(first + i / stride);
            const std::uint32_t index = indices[i % stride];
            out[i] = by_columns ? sheet.value_ref_at(index, l) : sheet.value_ref_at(l, index);
        }
    }
    return out;
}

}  // namespace

std::vector<std::uint32_t> sorted_line_order(const SortKeyTable& table,
                                             std::span<const SortKey> keys, bool match_case) {
    const std::size_t lines = table.keys == 0 ? 0 : table.values.size() / table.keys;
    const std::vector<KeyKind> kinds = key_kinds(keys);
    return order_by_prepared(prepare_keys(table, kinds, match_case), lines, keys, kinds);
}

std::vector<std::uint32_t> span_line_order(const model::Workbook& workbook,
                                           const model::Sheet& sheet, const RangeRef& span,
                                           const SortRequest& request) {
    const std::span<const SortKey> keys = request.keys;
    const std::size_t width = keys.size();
    const std::uint32_t first = request.by_columns ? span.start.col : span.start.row;
    const std::uint32_t last = request.by_columns ? span.end.col : span.end.row;
    const std::size_t lines = width == 0 ? 0 : std::size_t{last} - first + 1;
    const std::vector<KeyKind> kinds = key_kinds(keys);
    const model::Theme& theme = *workbook.theme;
    std::vector<PreparedKey> out;
    resize_in_huge_pages(out, lines * width);
    // The cells of every key whose values count, all read first.
    std::vector<std::uint32_t> indices;
    for (std::size_t k = 0; k < width; ++k)
        if (kinds[k] == KeyKind::Values || kinds[k] == KeyKind::CustomList)
            indices.push_back(keys[k].key_index);
    std::ranges::sort(indices);
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    const std::size_t stride = indices.size();
    const std::vector<const Value*> shown =
        lines == 0 || stride == 0 ? std::vector<const Value*>()
                                  : shown_values(sheet, first, last, indices, request.by_columns);
    for (std::size_t k = 0; k < width; ++k) {
        const SortKey& key = keys[k];
        const std::size_t slot = static_cast<std::size_t>(
            std::ranges::lower_bound(indices, key.key_index) - indices.begin());
        const auto value_of = [&](std::size_t i) { return shown[i * stride + slot]; };
        // The key's distinct texts, each read once as the table would hold
        // it; the values stay valid, as nothing moves while the order is made.
        DistinctTexts distinct;
        std::vector<SortKeyValue> texts;
        // Texts lie all over the heap: a block of lines has its texts read
        // before any is looked up, so that their misses overlap.
        constexpr std::size_t kTextBlock = 32;
        std::string_view block_texts[kTextBlock];
        for (std::size_t i = 0; i < lines; ++i) {
            const auto l = static_cast<std::uint32_t>(first + i);
            const std::uint32_t row = request.by_columns ? key.key_index : l;
            const std::uint32_t col = request.by_columns ? l : key.key_index;
            const Value* v =
                slot < stride && indices[slot] == key.key_index ? value_of(i) : nullptr;
            PreparedKey& p = out[i * width + k];
            p.blank = !v || v->is_empty();
            switch (kinds[k]) {
                case KeyKind::CustomList:
                    p.rank = list_position(v ? *v : Value(), *key.custom_list);
                    continue;
                case KeyKind::Color: {
                    const Value* shown = sheet.value_ref_at(row, col);
                    p.blank = !shown || shown->is_empty();
                    const model::Style& style = workbook.styles->get(sheet.style_at(row, col));
                    p.rank =
                        color_rank(key.by == "cellColor" ? style.fill.fg : style.font.color, theme);
                    continue;
                }
                case KeyKind::Neutral:
                    continue;
                case KeyKind::Values:
                    break;
            }
            if (i % kTextBlock == 0) {
                for (std::size_t j = i; j < std::min(lines, i + kTextBlock); ++j)
                    if (const Value* t = value_of(j); t && t->is_text())
                        block_texts[j - i] = t->as_text();
            }
            if (p.blank) {
                p.kind_rank = kind_rank_of(ValueKind::Empty);
                continue;
            }
            const ValueKind kind = v->kind();
            p.kind_rank = kind_rank_of(kind);
            if (kind == ValueKind::Number) {
                p.number = v->as_number();
            } else if (kind == ValueKind::Bool) {
                p.number = v->as_bool() ? 1 : 0;
            } else if (kind == ValueKind::Text) {
                const auto [index, added] = distinct.find_or_add(block_texts[i % kTextBlock]);
                if (added) texts.push_back(text_key_value(*v));
                p.rank = index;
            }
        }
        if (texts.empty()) continue;
        std::vector<const SortKeyValue*> views;
        views.reserve(texts.size());
        for (const SortKeyValue& t : texts) views.push_back(&t);
        const std::vector<std::uint32_t> dense = dense_text_ranks(views, request.match_case);
        for (std::size_t i = 0; i < lines; ++i) {
            PreparedKey& p = out[i * width + k];
            if (!p.blank && p.kind_rank == 1) p.rank = dense[p.rank];
        }
    }
    return order_by_prepared(out, lines, keys, kinds);
}

}  // namespace calvix::engine
