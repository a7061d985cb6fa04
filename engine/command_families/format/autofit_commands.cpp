// engine/command_families/format/autofit_commands.cpp — AutoFit: column widths measured
// from the shown text of the stored cells (walked once, band by band, for
// every target column together), and row heights handed back to the
// automatic height commit measures.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/limits.h"
#include "engine/command_families/format/autofit.h"
#include "engine/command_families/format/format_handlers.h"
#include "engine/command_families/format/line_spans.h"
#include "engine/commit/transaction.h"
#include "engine/display/cell_text.h"
#include "engine/engine.h"
#include "engine/text_metrics/estimate_text_width.h"
#include "model/objects/auto_filter.h"
#include "model/objects/table.h"
#include "numfmt/format_cache.h"

namespace calvix::engine::format {

namespace {

constexpr float kTextMargin = 6;
constexpr float kIndentStep = 9;
constexpr float kFilterButtonAllowance = 50.0f / 3.0f;
constexpr float kNarrowestFit = 8;
constexpr float kWidestFit = 1785;
constexpr std::uint32_t kAutofitColumnsPerSpan = 16'384;
constexpr std::uint32_t kAutofitRowsPerSpan = 100'001;
constexpr std::uint32_t kExactMeasurements = 2'000;

bool under_filter_button(const model::Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    if (const auto& af = *sheet.autofilter; af)
        if (row == af->range.start.row && col >= af->range.start.col && col <= af->range.end.col)
            return true;
    for (const model::Table& t : *sheet.tables)
        if (t.header_row && t.filter_button && row == t.range.start.row &&
            col >= t.range.start.col && col <= t.range.end.col)
            return true;
    return false;
}

// Line widths through the measurer, each (style, line) once per command:
// an open-addressing table of 8-byte slots (the hash's high half as a tag,
// and where the entry sits) over blocks of entries, each the hash's low
// half, the style id, the line's length, its width and the line. The slots
// stay small, so fewer look-ups miss the caches; a look-up reads an entry
// only on a tag match; entries never move (a full block is followed by a
// new one, nothing copied), and the table grows by one pass over them. A
// line's slot can be fetched ahead of its look-up (`hash_and_fetch`), while
// the caller formats the next cell.
class Measure {
  public:
    explicit Measure(const TextMeasurer* measurer) : measurer_(measurer) {}

    bool caches() const noexcept { return measurer_ != nullptr; }

    std::uint64_t hash_and_fetch(std::string_view line, std::uint32_t style_id) const noexcept {
        const std::uint64_t h = hash_of(line, style_id);
        if (!slots_.empty()) __builtin_prefetch(&slots_[h & (slots_.size() - 1)]);
        return h;
    }

    float operator()(std::string_view line, std::uint32_t style_id, const model::Style& style,
                     std::uint64_t h) {
        if (!measurer_) return estimate_text_width(line, style.font.size, style.font.bold);
        if (line.size() >= UINT32_MAX - sizeof(Head)) return measure(line, style);
        if (slots_.empty() || (used_ + 1) * 4 > slots_.size() * 3) grow();
        const std::size_t mask = slots_.size() - 1;
        const auto tag = static_cast<std::uint32_t>(h >> 32);
        for (std::size_t i = h & mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (slot.key == 0) {
                const float w = measure(line, style);
                const Head head{static_cast<std::uint32_t>(h), style_id,
                                static_cast<std::uint32_t>(line.size()), w};
                if (const std::uint32_t key = store(head, line)) {
                    slot = Slot{tag, key};
                    ++used_;
                }
                return w;
            }
            if (slot.tag == tag) {
                const char* entry = entry_at(slot.key);
                const Head head = head_of(entry);
                if (head.hash == static_cast<std::uint32_t>(h) && head.style == style_id &&
                    head.size == line.size() &&
                    std::string_view(entry + sizeof(Head), line.size()) == line)
                    return head.width;
            }
        }
    }

  private:
    struct Head {
        std::uint32_t hash;  // the low half
        std::uint32_t style;
        std::uint32_t size;
        float width;
    };
    static_assert(sizeof(Head) == 16);
    struct Slot {
        std::uint32_t tag = 0;
        std::uint32_t key = 0;  // block number (from 1) and offset; 0: empty
    };
    struct Block {
        std::unique_ptr<char[]> bytes;
        std::size_t used = 0;
        std::size_t size = 0;
    };
    static constexpr unsigned kOffsetBits = 20;
    static constexpr std::size_t kBlockBytes = std::size_t{1} << kOffsetBits;
    static constexpr std::size_t kMaxBlocks = (std::size_t{1} << (32 - kOffsetBits)) - 1;

    // The entry's key, or 0 when no block is left for it (it is then
    // measured again should it come back, never lost).
    std::uint32_t store(const Head& head, std::string_view line) {
        const std::size_t need = sizeof head + line.size();
        if (blocks_.empty() || blocks_.back().size - blocks_.back().used < need) {
            if (blocks_.size() == kMaxBlocks) return 0;
            // An entry larger than a block gets a block of its own size.
            const std::size_t size = std::max(need, kBlockBytes);
            blocks_.push_back(Block{std::make_unique_for_overwrite<char[]>(size), 0, size});
        }
        Block& block = blocks_.back();
        char* at = block.bytes.get() + block.used;
        std::memcpy(at, &head, sizeof head);
        std::memcpy(at + sizeof head, line.data(), line.size());
        const auto key = static_cast<std::uint32_t>((blocks_.size() << kOffsetBits) | block.used);
        block.used += need;
        return key;
    }

    const char* entry_at(std::uint32_t key) const noexcept {
        return blocks_[(key >> kOffsetBits) - 1].bytes.get() + (key & (kBlockBytes - 1));
    }

    static Head head_of(const char* entry) noexcept {
        Head head;
        std::memcpy(&head, entry, sizeof head);
        return head;
    }

    float measure(std::string_view line, const model::Style& style) {
        const float w = (*measurer_)(line, style, calls_ < kExactMeasurements);
        ++calls_;
        return w;
    }

    static std::uint64_t hash_of(std::string_view line, std::uint32_t style_id) noexcept {
        return std::hash<std::string_view>()(line) * 31 + style_id;
    }

    // The entries in the order stored, each hashed again (the slots keep
    // only half of each hash).
    void grow() {
        slots_.assign(slots_.empty() ? 1024 : slots_.size() * 2, Slot());
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t b = 0; b < blocks_.size(); ++b) {
            const Block& block = blocks_[b];
            for (std::size_t at = 0; at < block.used;) {
                const Head head = head_of(block.bytes.get() + at);
                const std::uint64_t h = hash_of(
                    std::string_view(block.bytes.get() + at + sizeof head, head.size), head.style);
                std::size_t i = h & mask;
                while (slots_[i].key != 0) i = (i + 1) & mask;
                slots_[i] = Slot{static_cast<std::uint32_t>(h >> 32),
                                 static_cast<std::uint32_t>(((b + 1) << kOffsetBits) | at)};
                at += sizeof head + head.size;
            }
        }
    }

    const TextMeasurer* measurer_;
    std::vector<Slot> slots_;
    std::vector<Block> blocks_;
    std::size_t used_ = 0;
    std::uint32_t calls_ = 0;
};

}  // namespace

std::vector<std::pair<std::uint32_t, float>> fit_column_widths(const model::Workbook& wb,
                                                               const model::Sheet& sheet,
                                                               const std::vector<LineSpan>& spans,
                                                               const TextMeasurer* measurer) {
    std::vector<std::pair<std::uint32_t, float>> noted;
    const auto used = sheet.used_range();
    if (!used) return noted;
    // The columns asked for, in the order asked, and the band walk's reach.
    std::vector<std::uint32_t> order;
    std::vector<char> wanted(kMaxCols, 0);
    std::uint32_t lo = kLastCol, hi = 0;
    for (const LineSpan& span : spans) {
        if (span.last < span.first) continue;
        const std::uint32_t end = std::min<std::uint64_t>(
            span.last, std::uint64_t{span.first} + kAutofitColumnsPerSpan - 1);
        for (std::uint32_t c = span.first;; ++c) {
            order.push_back(c);
            wanted[c] = 1;
            lo = std::min(lo, c);
            hi = std::max(hi, c);
            if (c == end) break;
        }
    }
    if (order.empty()) return noted;
    std::vector<float> width(kMaxCols, 0.0f);
    const float zoom = std::clamp(sheet.zoom / 100.0f, 0.1f, 1.0f);
    Measure measure(measurer);
    const RangeRef walk{{used->start.row, lo}, {used->end.row, hi}};
    const bool merges = !sheet.merges->empty();
    const bool is_1904 = model::is_1904(wb.date_system);
    std::vector<numfmt::NumberFormatPtr> formats;  // by style id, compiled once
    // A few cells behind the walk: a cell's lines are looked up once the
    // next cells' texts are made and their slots fetched, so the fetches
    // overlap the formatting. The look-ups keep the walk's order.
    struct Line {
        std::string_view text;
        std::uint64_t hash;
    };
    struct Shown {
        std::string text;
        std::vector<Line> lines;
        std::uint32_t col = 0;
        std::uint32_t style_id = 0;
        const model::Style* style = nullptr;
        float extra = 0;
    };
    // The cells' texts stay in place (their lines view them) until looked up.
    constexpr std::size_t kAhead = 8;
    Shown shown[kAhead];
    std::size_t made = 0;     // cells made so far; shown[made % kAhead] is next
    std::size_t settled = 0;  // cells looked up so far
    const auto settle = [&](Shown& cell) {
        for (const Line& line : cell.lines) {
            const float w = line.text.empty()
                                ? 0.0f
                                : measure(line.text, cell.style_id, *cell.style, line.hash);
            const float candidate = cell.extra + (w + kTextMargin);
            if (candidate > width[cell.col]) width[cell.col] = candidate;  // NaN never wins
        }
    };
    sheet.cells().for_each_run(walk, [&](const model::CellRun& run) {
        for (std::uint32_t i = 0; i < run.size(); ++i) {
            const std::uint32_t col = run.col(i);
            if (!wanted[col]) continue;
            const std::uint32_t row = run.row(i);
            if (merges)
                if (const auto m = sheet.merge_at(row, col); m && !(m->start == m->end)) continue;
            const model::CellView cell = run.cell(i);
            const std::uint32_t style_id = cell.style;
            const model::Style& style = wb.styles->get(style_id);
            Shown& next = shown[made % kAhead];
            // A stored value as its style formats it; formulas shown as text
            // and empty cells (a spilled value may show there) as the grid
            // shows them.
            if (cell.value.is_empty() || (sheet.show_formulas && cell.has_formula())) {
                next.text = cell_view_text(wb, sheet, row, col);
            } else {
                if (style_id >= formats.size()) formats.resize(std::size_t{style_id} + 1);
                if (!formats[style_id])
                    formats[style_id] = numfmt::compile_number_format_cached(style.num_fmt.view());
                next.text = format_value_with(*formats[style_id], is_1904, cell.value);
            }
            if (next.text.empty()) continue;
            next.col = col;
            next.style_id = style_id;
            next.style = &style;
            next.extra =
                style.align.indent * kIndentStep +
                (under_filter_button(sheet, row, col) ? kFilterButtonAllowance / zoom : 0.0f);
            next.lines.clear();
            std::string_view rest = next.text;
            while (!rest.empty()) {
                const std::size_t lf = rest.find('\n');
                std::string_view line = rest.substr(0, lf);
                if (lf != std::string_view::npos && !line.empty() && line.back() == '\r')
                    line.remove_suffix(1);
                next.lines.push_back({line, measure.caches() && !line.empty()
                                                ? measure.hash_and_fetch(line, style_id)
                                                : 0});
                if (lf == std::string_view::npos) break;
                rest.remove_prefix(lf + 1);
            }
            if (++made - settled == kAhead) settle(shown[settled++ % kAhead]);
        }
    });
    while (settled < made) settle(shown[settled++ % kAhead]);
    for (const std::uint32_t c : order)
        if (width[c] > 0) noted.emplace_back(c, std::clamp(width[c], kNarrowestFit, kWidestFit));
    return noted;
}

CommandResult autofit_column_width(Engine& engine, const Json& params) {
    auto target = line_spans_arg(engine, params, false);
    if (!target) return std::unexpected(target.error());
    if (auto ok = check_line_protection(engine, target->sheet, false); !ok)
        return std::unexpected(ok.error());
    const std::shared_ptr<const TextMeasurer> measurer = engine.text_measurer;
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        const model::Sheet* read = tx.workbook.find_sheet(target->sheet);
        if (!read) return std::unexpected(CommandError::message("no such sheet"));
        const auto noted = fit_column_widths(tx.workbook, *read, target->spans, measurer.get());
        if (noted.empty()) return Json();
        auto sheet = tx.sheet_mut(target->sheet);
        if (!sheet) return std::unexpected(sheet.error());
        model::LineMap& cols = (*sheet)->cols.write();
        for (const auto& [c, w] : noted) {
            model::LineInfo& info = cols[c];
            info.size = std::ceil(w);
            info.hidden = false;
        }
        return Json();
    });
}

CommandResult autofit_row_height(Engine& engine, const Json& params) {
    auto target = line_spans_arg(engine, params, true);
    if (!target) return std::unexpected(target.error());
    if (auto ok = check_line_protection(engine, target->sheet, true); !ok)
        return std::unexpected(ok.error());
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        for (const LineSpan& span : target->spans) {
            if (span.last < span.first) continue;
            const std::uint32_t end = static_cast<std::uint32_t>(std::min<std::uint64_t>(
                span.last, std::uint64_t{span.first} + kAutofitRowsPerSpan - 1));
            if (auto sheet = tx.sheet_mut(target->sheet)) {
                (*sheet)->rows.write().update(
                    span.first, end,
                    [](model::LineInfo& info) {
                        info.hidden = false;
                        info.custom = false;
                    },
                    false);
            }
            for (std::uint32_t r = span.first;; ++r) {
                tx.rows.push_back({target->sheet, r});
                if (r == end) break;
            }
        }
        tx.structural = true;
        return Json();
    });
}

}  // namespace calvix::engine::format
