// engine/cond_format/cond_format_style.h — what a sheet's conditional formats
// add to one cell's look: a differential style merged from the matching
// rules, a colour-scale fill, a data bar, an icon, and whether the value is
// hidden. The grid and the page painter lay it over the cell's own style.
//
// Rules that need figures over their whole ranges (duplicates, ranks,
// averages, scales, bars and icons) compute them once into a CfStatsCache the
// caller owns, which also keeps what each rule's formulas gave at each cell
// styled: a frame that draws the same cells again evaluates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/clock.h"
#include "core/flat_table.h"
#include "core/value.h"
#include "engine/cond_format/text_counts.h"
#include "model/sheet.h"
#include "model/styles/color.h"
#include "model/styles/style.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

struct RuleFormulaParts;

// The slots of a table keyed by a number's bit pattern. The free key is a
// signalling NaN that no calculation produces; a number with exactly that
// pattern is simply not kept.
struct NumberBitsSlots {
    static constexpr std::uint64_t kFree = 0x7FF4'0000'0000'0BADull;
    static constexpr std::size_t kMinCapacity = 1;
    static std::uint64_t free_key() noexcept { return kFree; }
    static bool is_free(std::uint64_t key) noexcept { return key == kFree; }
    static std::size_t home(std::uint64_t key, std::size_t capacity) noexcept {
        return scale_hash(key * 0x9E37'79B9'7F4A'7C15ull, capacity);
    }
};

// The figures of one rule over its ranges.
struct CfRuleStats {
    std::vector<double> numbers;  // every Number, ascending
    // Duplicate and Unique only: lower-cased text → cells (empty when the
    // ranges hold numbers alone), and each distinct number (by its bits) →
    // the count of cells showing its text.
    TextCounts text_counts;
    FlatTable<std::uint64_t, std::uint64_t, NumberBitsSlots> number_counts;
    double mean = 0.0;
    double std_dev = 0.0;  // population form
    // How many values read were neither empty nor numbers, and whether
    // positions were left unread past the cap.
    std::uint64_t other_values = 0;
    bool unread = false;
};

// What one sheet's conditional formats worked out for one workbook version:
// each rule's figures, and the value each rule formula gave at each cell
// styled. A cache serves one workbook and one sheet at a time: asked about
// another sheet, or a workbook at another address, it starts over. An owner
// that keeps it from one frame to the next also holds the version it was
// filled for (a held version is shared, so no edit changes it in place and
// every edit or recalculation publishes another) and empties the cache when
// the version shown is another. A formula that read the clock (NOW, TODAY),
// or gave an array or a long text, is evaluated afresh every time.
struct CfStatsCache {
    // Rule position in the sheet's list → its figures.
    std::unordered_map<std::size_t, CfRuleStats> stats;

    // (rule position, formula of the rule, row, column) → the formula's value.
    struct ResultKey {
        std::uint64_t rule = 0;  // position << 8 | formula (0: the first, 1: the second)
        std::uint64_t cell = 0;  // row << 32 | column
        friend bool operator==(const ResultKey&, const ResultKey&) = default;
    };
    struct ResultKeyHash {
        std::size_t operator()(const ResultKey& k) const noexcept {
            return static_cast<std::size_t>((k.rule * 0x9E37'79B9'7F4A'7C15ull) ^
                                            (k.cell * 0xC2B2'AE3D'27D4'EB4Full));
        }
    };
    std::unordered_map<ResultKey, Value, ResultKeyHash> results;

    // Rule position << 8 | formula of the rule → the formula with its parts
    // that are the same at every cell worked out (engine/cond_format/
    // rule_parts.h): a frame's cells, and every frame of the version,
    // evaluate only what differs from cell to cell.
    std::unordered_map<std::uint64_t, std::shared_ptr<const RuleFormulaParts>> parts;
    // How many rule formulas were split and their parts worked out, over
    // the cache's life (clear leaves it).
    std::uint64_t splits = 0;

    // The workbook and sheet the contents are for; none before the first use.
    const model::Workbook* workbook = nullptr;
    std::uint64_t sheet = 0;

    // Empties the cache unless it already serves `book`'s sheet `sheet_index`,
    // and makes it serve them.
    void serve(const model::Workbook& book, std::uint64_t sheet_index);
    void clear() noexcept;
};

// At most this many formula values are kept: past it the kept ones go and
// the cache fills again (scrolling through a long sheet keeps its memory
// bounded). Arrays and texts longer than kCfKeptTextBytes are not kept.
inline constexpr std::size_t kCfKeptResults = 250'000;
inline constexpr std::size_t kCfKeptTextBytes = 64;

// At most this many positions of one range are read for a rule's figures.
inline constexpr std::uint64_t kCfStatsPositionsPerRange = 2'000'000;

struct CfDataBar {
    float fill = 0.0f;  // 0 to 1
    model::Rgb color;
    bool gradient = false;
    friend bool operator==(const CfDataBar&, const CfDataBar&) = default;
};

struct CfOutcome {
    std::optional<model::Style> style;
    std::optional<std::pair<std::string, std::size_t>> icon;  // set name, index (0 = lowest)
    std::optional<CfDataBar> data_bar;
    std::optional<model::Rgb> color_scale;
    bool hide_value = false;
};

// The conditional look of the cell at (row, col) of the sheet; none when the
// sheet does not exist, has no conditional formats, or no rule contributed.
// Formula errors only make a rule not match. "Today" of the date rules is the
// clock's local civil date, the date TODAY() gives.
std::optional<CfOutcome> cond_format_style(CfStatsCache& cache, const model::Workbook& workbook,
                                           std::uint64_t sheet, std::uint32_t row,
                                           std::uint32_t col, const Clock& clock = system_clock());

// Lays a differential style (a conditional format's, a table style's) over
// `style`: a fill with a pattern, a font colour that is not Auto,
// bold/italic/strike switched on (never off), an underline, a number format
// other than "General", and each of the four outer lines that has a style.
void merge_differential_style(model::Style& style, const model::Style& differential);

}  // namespace calvix::engine
