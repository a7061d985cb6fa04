// formats/xlsx/formula_shapes.cpp — reading repeated relative formulas once.
#include "formats/xlsx/formula_shapes.h"

#include <string>

#include "core/limits.h"
#include "formats/shared/limits.h"
#include "formula/printer.h"
#include "formula/rewrite.h"

namespace calvix::xlsx {

namespace {

// Texts the shape is not tried on: error literals (a moved reference that
// leaves the grid prints as one) and bracketed references.
bool shape_candidate(std::string_view text) {
    // A plain loop: find_first_of searches the two characters once per byte.
    for (const char c : text) {
        if (c == '#' || c == '[') return false;
    }
    return !text.empty();
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

template <class Run>
void digit_runs(std::string_view text, std::string& key, std::vector<Run>& runs) {
    // The key is never longer than the text: written through a pointer into
    // a buffer of that size, then cut to what was written.
    key.resize(text.size());
    char* out = key.data();
    runs.clear();
    for (std::size_t i = 0; i < text.size();) {
        if (!is_digit(text[i])) {
            *out++ = text[i++];
            continue;
        }
        const std::size_t begin = i;
        while (i < text.size() && is_digit(text[i])) ++i;
        *out++ = '#';
        Run run;
        run.begin = static_cast<std::uint32_t>(begin);
        run.size = static_cast<std::uint32_t>(i - begin);
        runs.push_back(run);
    }
    key.resize(static_cast<std::size_t>(out - key.data()));
}

// The value of a run written as a row number is (no leading zero, at most
// seven digits); none otherwise.
std::optional<std::uint32_t> row_number(std::string_view digits) {
    if (digits.empty() || digits.size() > static_cast<std::size_t>(kMaxRowDigits) ||
        digits[0] == '0')
        return std::nullopt;
    std::uint32_t v = 0;
    for (const char c : digits) v = v * 10 + static_cast<std::uint32_t>(c - '0');
    return v;
}

}  // namespace

std::string_view FormulaShapes::key_of(std::string_view text) {
    digit_runs(text, key_, runs_);
    return key_;
}

bool FormulaShapes::learn_runs(Model& m) {
    printed_.clear();
    formula::write_formula(printed_, m.tree);
    if (printed_ != m.text) return false;
    std::string model_key;
    std::vector<Run> model_runs;
    digit_runs(m.text, model_key, model_runs);
    std::string probe_key;
    std::vector<Run> probe_runs;
    // A move of one row each way: one of them keeps every reference on the
    // grid unless the formula reaches both its edges.
    for (const std::int64_t delta : {1, -1}) {
        printed_.clear();
        formula::write_formula(printed_, formula::offset_refs(m.tree, delta, 0));
        digit_runs(std::string_view(printed_), probe_key, probe_runs);
        if (probe_key != model_key) continue;
        bool told = true;
        for (std::size_t i = 0; i < model_runs.size() && told; ++i) {
            Run& run = model_runs[i];
            const std::string_view written = std::string_view(m.text).substr(run.begin, run.size);
            const std::string_view probed =
                std::string_view(printed_).substr(probe_runs[i].begin, probe_runs[i].size);
            if (written == probed) continue;
            const auto before = row_number(written);
            const auto after = row_number(probed);
            told = before && after && std::int64_t{*after} == std::int64_t{*before} + delta;
            if (told) {
                run.moves = true;
                run.value = *before;
            }
        }
        if (!told) return false;
        m.runs = std::move(model_runs);
        return true;
    }
    return false;
}

bool FormulaShapes::runs_match(const Model& m, std::string_view text, std::int64_t dr) const {
    // Same key: as many runs, with the same text between them.
    for (std::size_t i = 0; i < m.runs.size(); ++i) {
        const Run& model = m.runs[i];
        const std::string_view run = text.substr(runs_[i].begin, runs_[i].size);
        if (!model.moves) {
            if (run != std::string_view(m.text).substr(model.begin, model.size)) return false;
            continue;
        }
        // The row the move gives, on the grid and written without leading
        // zeros, as the printer writes it.
        const auto row = row_number(run);
        if (!row || *row > kMaxRows || std::int64_t{*row} != std::int64_t{model.value} + dr) {
            return false;
        }
    }
    return true;
}

FormulaShapes::Model* FormulaShapes::find_model(std::string_view key) {
    for (const auto& [known, model] : recent_) {
        if (model != nullptr && known == key) return model;
    }
    const auto it = models_.find(key);
    if (it == models_.end()) return nullptr;
    recent_[recent_next_] = {it->first, &it->second};
    recent_next_ = (recent_next_ + 1) % kRecentModels;
    return &it->second;
}

void FormulaShapes::expect_next(Model& m, std::string_view text, CellRef at) {
    Next& next = nexts_[at.col % kNexts];
    next.model = &m;
    next.era = era_;
    next.at = at;
    next.text.assign(text);
    next.moving.clear();
    for (std::size_t i = 0; i < m.runs.size(); ++i)
        if (m.runs[i].moves) next.moving.emplace_back(runs_[i].begin, runs_[i].size);
    if (!step_down(next)) next.model = nullptr;
}

bool FormulaShapes::step_down(Next& next) {
    for (const auto& [begin, size] : next.moving) {
        // One added to the run's digits, from the last; a carry out of its
        // first digit would make the text longer.
        char* digits = next.text.data() + begin;
        std::uint32_t i = size;
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        if (i == 0) return false;
        ++digits[i - 1];
        // A row past the grid's last: runs_match refuses it.
        static const std::string last_row = std::to_string(kMaxRows);
        if (size == last_row.size() && std::string_view(digits, size) > last_row) return false;
    }
    ++next.at.row;
    return true;
}

std::optional<model::Formula> FormulaShapes::reuse(std::string_view text, CellRef at) {
    if (check_ == Check::Digits) {
        Next& next = nexts_[at.col % kNexts];
        if (next.model != nullptr && next.era == era_ && next.at == at && next.text == text &&
            next.model->misses < kMaxShapeMisses) {
            Model& m = *next.model;
            m.misses = 0;
            const std::int64_t dr = std::int64_t{at.row} - m.at.row;
            if (!step_down(next)) next.model = nullptr;
            return model::Formula::from_moved_tree(m.tree, dr, 0);
        }
    }
    if (!shape_candidate(text)) return std::nullopt;
    Model* found = find_model(key_of(text));
    if (found == nullptr || found->misses >= kMaxShapeMisses) return std::nullopt;
    Model& m = *found;
    const std::int64_t dr = std::int64_t{at.row} - m.at.row;
    const std::int64_t dc = std::int64_t{at.col} - m.at.col;
    std::optional<formula::Expr> moved;
    bool same = false;
    if (check_ == Check::Digits && dc == 0 && m.runs_state == Model::Runs::Unknown) {
        m.runs_state = learn_runs(m) ? Model::Runs::Told : Model::Runs::Untold;
    }
    const bool by_runs = check_ == Check::Digits && dc == 0 && m.runs_state == Model::Runs::Told;
    if (by_runs) {
        same = runs_match(m, text, dr);
    } else {
        moved = formula::offset_refs(m.tree, dr, dc);
        printed_.clear();
        formula::write_formula(printed_, *moved);
        same = printed_ == text;
    }
    if (!same) {
        ++m.misses;
        return std::nullopt;
    }
    m.misses = 0;
    if (by_runs) expect_next(m, text, at);
    if (moved) return model::Formula::from_tree(std::move(*moved));
    return model::Formula::from_moved_tree(m.tree, dr, dc);
}

void FormulaShapes::remember(std::string_view text, const formula::Expr& tree, CellRef at) {
    if (!shape_candidate(text)) return;
    const std::string_view key = key_of(text);
    auto it = models_.find(key);
    if (it == models_.end()) {
        if (models_.size() >= kMaxShapeModels) return;
        it = models_.emplace(std::string(key), Model{}).first;
    }
    Model& m = it->second;
    ++era_;  // what was expected of the model before holds no more
    m.tree = tree;
    m.at = at;
    m.text.assign(text);
    m.runs.clear();
    m.runs_state = Model::Runs::Unknown;
}

}  // namespace calvix::xlsx
