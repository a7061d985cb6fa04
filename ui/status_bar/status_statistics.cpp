// ui/status_bar/status_statistics.cpp — the status bar's statistic texts and the
// copy kept between frames.
#include "ui/status_bar/status_statistics.h"

#include <memory>
#include <span>

#include "core/value.h"
#include "engine/document.h"
#include "engine/engine_access.h"
#include "engine/helpers/selection_stats.h"
#include "engine/prefs.h"
#include "engine/workbook_ptr.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "numfmt/format_cache.h"
#include "numfmt/rendered_text.h"
#include "ui/toolkit/context.h"

namespace calvix::ui::status_bar {

namespace {

// What the texts were worked out for. Holding the workbook version keeps it
// shared, so any write to it or to its sheets makes a new version and the
// key no longer matches.
struct StatsKey {
    std::uint64_t document = 0;
    engine::WorkbookPtr workbook;
    std::uint64_t sheet = 0;
    engine::Selection selection;
    engine::StatusBarStats shown;

    bool matches(const engine::Document& d, const engine::StatusBarStats& s) const {
        return document == d.id && workbook.same(d.workbook_ptr()) && sheet == d.active_sheet() &&
               selection == d.selection && shown == s;
    }
};

struct KeptStats {
    std::optional<StatsKey> key;
    std::vector<std::string> texts;
};

bool single_cell(const engine::Selection& selection) {
    return selection.ranges.size() == 1 && selection.ranges[0].start == selection.ranges[0].end;
}

// The document and sheet the statistics are for, when there are any.
struct Subject {
    const engine::Document* document = nullptr;
    const model::Sheet* sheet = nullptr;
};

Subject subject_of(const engine::Engine& engine) {
    auto doc = engine::active_document(engine);
    if (!doc) return {};
    const model::Sheet* sheet = (*doc)->workbook().find_sheet((*doc)->active_sheet());
    if (!sheet || single_cell((*doc)->selection)) return {};
    return {*doc, sheet};
}

std::vector<std::string> texts_for(const engine::Document& document, const model::Sheet& sheet,
                                   const engine::StatusBarStats& shown) {
    const engine::SelectionStats stats =
        engine::selection_stats(sheet, std::span<const RangeRef>(document.selection.ranges));
    const auto value = [&](double x) { return format_status_value(document, sheet, x); };
    std::vector<std::string> texts;
    if (shown.average && stats.average) texts.push_back("Average: " + value(*stats.average));
    if (shown.count && stats.count > 0) texts.push_back("Count: " + std::to_string(stats.count));
    if (shown.numerical_count && stats.count > 0)
        texts.push_back("Numerical Count: " + std::to_string(stats.numeric));
    if (stats.numeric > 0) {
        if (shown.minimum) texts.push_back("Minimum: " + value(stats.min));
        if (shown.maximum) texts.push_back("Maximum: " + value(stats.max));
        if (shown.sum) texts.push_back("Sum: " + value(stats.sum));
    }
    return texts;
}

}  // namespace

std::string format_status_value(const engine::Document& document, const model::Sheet& sheet,
                                double value) {
    const model::Workbook& wb = document.workbook();
    const CellRef active = document.selection.active;
    const model::Style& style = wb.styles->get(sheet.style_at(active.row, active.col));
    std::string_view code = style.num_fmt.view();
    // General would show a sum without grouping and with as many digits as
    // fit a cell; the bar groups thousands and keeps up to ten decimals.
    if (code == "General") code = "#,##0.##########";
    std::string text =
        numfmt::compile_number_format_cached(code)
            ->render(Value::number(value), wb.date_system == model::DateSystem::D1904)
            .text;
    // An integer leaves the decimal point of the empty decimal part behind.
    while (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

std::vector<std::string> status_bar_stats_texts(const engine::Engine& engine) {
    const Subject s = subject_of(engine);
    if (!s.document) return {};
    return texts_for(*s.document, *s.sheet, engine::prefs(engine).status_bar);
}

std::vector<std::string> kept_status_bar_stats_texts(toolkit::Context& context,
                                                     const engine::Engine& engine) {
    const std::shared_ptr<KeptStats> kept = context.memory().get_or_insert_shared<KeptStats>(
        toolkit::id_of("calvix.status_bar_stats"), [] { return std::make_shared<KeptStats>(); });
    const Subject s = subject_of(engine);
    if (!s.document) {
        // Nothing to show: let go of the version held for the last texts.
        kept->key.reset();
        kept->texts.clear();
        return {};
    }
    const engine::StatusBarStats& shown = engine::prefs(engine).status_bar;
    if (!kept->key || !kept->key->matches(*s.document, shown)) {
        kept->texts = texts_for(*s.document, *s.sheet, shown);
        kept->key = StatsKey{s.document->id, s.document->workbook_ptr(), s.document->active_sheet(),
                             s.document->selection, shown};
    }
    return kept->texts;
}

}  // namespace calvix::ui::status_bar
