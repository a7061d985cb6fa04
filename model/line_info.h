// model/line_info.h — LineInfo: the properties of one column or row of a
// sheet, and LineMap, the sparse map of the lines that have any.
//
// A sheet keeps entries only for lines that differ from the defaults; a line
// without an entry has every default below. The geometry built on these maps
// (sizes, positions, the line at a position) is in model/geometry.h.
//
// LineMap keeps runs of consecutive lines with equal records: hiding every
// row of a sheet is one run, not a million entries, so copying the map for
// the next workbook version costs what the runs cost. It reads like an
// ordered map of lines (find, iteration line by line, size in lines); a
// write to one line splits its run, and `update` changes a span of lines
// run by run. Walkers that can take a whole run at once use `runs`.
#pragma once

#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <type_traits>
#include <utility>

namespace calvix::model {

struct LineInfo {
    // The line's own width or height in pixels; none: the sheet's default.
    std::optional<float> size;
    bool hidden = false;
    std::uint8_t outline = 0;  // outline (grouping) level, 0 for none
    bool collapsed = false;    // the outline group at this line is collapsed
    // Style index applied to the positions of the line without a stored cell.
    std::optional<std::uint32_t> style;
    // The size was set by hand; the automatic row height leaves it alone.
    bool custom = false;

    friend bool operator==(const LineInfo&, const LineInfo&) = default;
};

// Lines first..last (inclusive) that share one record.
struct LineRun {
    std::uint32_t last = 0;
    LineInfo info;
};

class LineMap {
    using Runs = std::map<std::uint32_t, LineRun>;  // first line → run

  public:
    // One line met by a walk: its index and its record.
    template <bool Const>
    struct Entry {
        std::uint32_t first;
        std::conditional_t<Const, const LineInfo&, LineInfo&> second;
    };

    template <bool Const>
    class Iterator {
        using RunIt = std::conditional_t<Const, Runs::const_iterator, Runs::iterator>;
        using RunsRef = std::conditional_t<Const, const Runs*, Runs*>;

      public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = Entry<Const>;
        using difference_type = std::ptrdiff_t;
        using reference = Entry<Const>;
        struct Arrow {
            Entry<Const> entry;
            const Entry<Const>* operator->() const noexcept { return &entry; }
        };
        using pointer = Arrow;

        Iterator() = default;
        Iterator(RunsRef runs, RunIt it, std::uint32_t line) : runs_(runs), it_(it), line_(line) {}
        // A mutable iterator reads as a constant one.
        operator Iterator<true>() const  // NOLINT: as map iterators convert
            requires(!Const) {
            return Iterator<true>(runs_, Runs::const_iterator(it_), line_);
        }

        Entry<Const> operator*() const noexcept { return {line_, it_->second.info}; }
        Arrow operator->() const noexcept { return Arrow{**this}; }
        Iterator& operator++() noexcept {
            if (line_ < it_->second.last) {
                ++line_;
            } else if (++it_ != runs_->end()) {
                line_ = it_->first;
            }
            return *this;
        }
        Iterator operator++(int) noexcept {
            Iterator old = *this;
            ++*this;
            return old;
        }
        Iterator& operator--() noexcept {
            if (it_ != runs_->end() && line_ > it_->first) {
                --line_;
            } else {
                --it_;
                line_ = it_->second.last;
            }
            return *this;
        }
        Iterator operator--(int) noexcept {
            Iterator old = *this;
            --*this;
            return old;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) noexcept {
            return a.it_ == b.it_ && (a.it_ == a.runs_->end() || a.line_ == b.line_);
        }

      private:
        friend class LineMap;
        RunsRef runs_ = nullptr;
        RunIt it_{};
        std::uint32_t line_ = 0;
    };

    using key_type = std::uint32_t;
    using mapped_type = LineInfo;
    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;
    using size_type = std::uint64_t;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    LineMap() = default;
    LineMap(std::initializer_list<std::pair<const std::uint32_t, LineInfo>> lines) {
        for (const auto& [line, info] : lines) (*this)[line] = info;
        compact();
    }
    // A copy keeps equal neighbouring runs as one.
    LineMap(const LineMap& other) : runs_(other.runs_), lines_(other.lines_) { compact(); }
    LineMap(LineMap&&) noexcept = default;
    LineMap& operator=(const LineMap& other) {
        if (this != &other) {
            runs_ = other.runs_;
            lines_ = other.lines_;
            compact();
        }
        return *this;
    }
    LineMap& operator=(LineMap&&) noexcept = default;

    // -- Reading ---------------------------------------------------------------
    // The number of lines with a record.
    size_type size() const noexcept { return lines_; }
    bool empty() const noexcept { return lines_ == 0; }
    const_iterator begin() const noexcept {
        return const_iterator(&runs_, runs_.begin(), runs_.empty() ? 0 : runs_.begin()->first);
    }
    const_iterator end() const noexcept { return const_iterator(&runs_, runs_.end(), 0); }
    const_iterator cbegin() const noexcept { return begin(); }
    const_reverse_iterator rbegin() const noexcept { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const noexcept { return const_reverse_iterator(begin()); }
    const_iterator cend() const noexcept { return end(); }
    const_iterator find(std::uint32_t line) const noexcept;
    // The first line at or after `line` / after `line`.
    const_iterator lower_bound(std::uint32_t line) const noexcept;
    const_iterator upper_bound(std::uint32_t line) const noexcept {
        return line == UINT32_MAX ? end() : lower_bound(line + 1);
    }
    bool contains(std::uint32_t line) const noexcept { return find(line) != end(); }
    size_type count(std::uint32_t line) const noexcept { return contains(line) ? 1 : 0; }
    // The record of a line that has one (std::out_of_range otherwise).
    const LineInfo& at(std::uint32_t line) const;
    // The runs in line order: first line → (last line, record).
    const Runs& runs() const noexcept { return runs_; }

    // -- Writing ---------------------------------------------------------------
    // The record of `line`, made (with every default) when it has none.
    LineInfo& operator[](std::uint32_t line);
    LineInfo& at(std::uint32_t line);
    // Writable walks and look-ups give each line a record of its own.
    iterator begin();
    iterator end() noexcept { return iterator(&runs_, runs_.end(), 0); }
    iterator find(std::uint32_t line);
    iterator lower_bound(std::uint32_t line);
    iterator upper_bound(std::uint32_t line) {
        return line == UINT32_MAX ? end() : lower_bound(line + 1);
    }
    std::pair<iterator, bool> try_emplace(std::uint32_t line, LineInfo info = {});
    std::pair<iterator, bool> emplace(std::uint32_t line, LineInfo info) {
        return try_emplace(line, std::move(info));
    }
    std::pair<iterator, bool> insert(const std::pair<const std::uint32_t, LineInfo>& entry) {
        return try_emplace(entry.first, entry.second);
    }
    std::pair<iterator, bool> insert_or_assign(std::uint32_t line, LineInfo info);
    // Gives `line` the record `info`, joined with equal neighbouring runs: a
    // file reader writing its lines in order keeps a run for lines alike (a
    // million rows of one stated height), not a record for each.
    void assign(std::uint32_t line, const LineInfo& info);
    iterator emplace_hint(const_iterator, std::uint32_t line, LineInfo info) {
        return try_emplace(line, std::move(info)).first;
    }
    // Removes the lines from `first` up to, not including, `last`.
    iterator erase(const_iterator first, const_iterator last);
    size_type erase(std::uint32_t line);
    iterator erase(const_iterator at);
    void clear() noexcept {
        runs_.clear();
        lines_ = 0;
    }
    // Applies edit(LineInfo&) to every line first..last: lines without a
    // record get one first (made with every default) when `create`, else
    // are passed over. Costs the runs it meets, not the lines.
    template <class Edit>
    void update(std::uint32_t first, std::uint32_t last, Edit&& edit, bool create = true);
    // Joins neighbouring runs with equal records.
    void compact();

    // Equal when the same lines have equal records, however the runs fall.
    friend bool operator==(const LineMap& a, const LineMap& b);

  private:
    // Makes `line` the first line of a run when a run covers it; gives that
    // run, or end() when no run covers the line.
    Runs::iterator split_at(std::uint32_t line);
    // The run holding `line` alone (made when the line has no record and
    // `create`), or end().
    Runs::iterator isolate(std::uint32_t line, bool create);
    // Joins the run at `it` with equal neighbours.
    void merge_around(Runs::iterator it);

    Runs runs_;
    size_type lines_ = 0;
};

template <class Edit>
void LineMap::update(std::uint32_t first, std::uint32_t last, Edit&& edit, bool create) {
    if (last < first) return;
    split_at(first);
    if (last != UINT32_MAX) split_at(last + 1);
    std::uint64_t line = first;
    auto it = runs_.lower_bound(first);
    while (line <= last) {
        if (it == runs_.end() || it->first > line) {
            // A gap without records up to the next run (or the span's end).
            const std::uint64_t gap_end =
                it == runs_.end() ? std::uint64_t{last}
                                  : std::min<std::uint64_t>(last, std::uint64_t{it->first} - 1);
            if (create) {
                LineInfo info;
                edit(info);
                it = runs_.emplace_hint(it, static_cast<std::uint32_t>(line),
                                        LineRun{static_cast<std::uint32_t>(gap_end), info});
                lines_ += gap_end - line + 1;
                ++it;
            }
            line = gap_end + 1;
            continue;
        }
        edit(it->second.info);
        line = std::uint64_t{it->second.last} + 1;
        ++it;
    }
    // Join equal runs inside the span and at both of its ends.
    auto from = runs_.lower_bound(first);
    if (from != runs_.begin()) --from;
    while (from != runs_.end() && from->first <= last) {
        auto next = std::next(from);
        if (next != runs_.end() && std::uint64_t{from->second.last} + 1 == next->first &&
            from->second.info == next->second.info) {
            from->second.last = next->second.last;
            runs_.erase(next);
        } else {
            from = next;
        }
    }
    if (from != runs_.end()) merge_around(from);
}

}  // namespace calvix::model
