// engine/pivot/pivot_text_numbers.h — the texts of one pivot cache field
// numbered by item identity, so a computation finds a text's item by its
// number instead of by its characters: texts equal under full case folding
// share a number, numbers count from 0 in order of first appearance, and
// each number's item key ("t" and the folded text) is kept once.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/value.h"
#include "engine/pivot/pivot_text_positions.h"

namespace calvix::engine {

struct PivotTextNumbers {
    static constexpr std::uint32_t kNotText = 0xFFFFFFFFu;

    // Per record, the number of its text, or kNotText where the cell holds
    // something else. Empty when no record of the field holds a text.
    std::vector<std::uint32_t> numbers;
    // The keys end to end; key n ends at key_ends[n]. A vector, not a
    // string: views into it stay valid when the cache moves.
    std::vector<char> keys;
    std::vector<std::size_t> key_ends;
    // Per number, its key's place among the keys in byte order: items of
    // the field's texts sort by it.
    std::vector<std::uint32_t> ranks;

    bool empty() const noexcept { return numbers.empty(); }
    std::size_t count() const noexcept { return key_ends.size(); }
    std::string_view key(std::uint32_t number) const noexcept {
        const std::size_t begin = number == 0 ? 0 : key_ends[number - 1];
        return {keys.data() + begin, key_ends[number] - begin};
    }
    std::size_t heap_bytes() const noexcept;
};

// Numbers one field's cells as the records are read, one cell a record.
// Every text added must stay alive until finish(): a text met again in the
// same storage is known by its address alone.
class PivotTextNumbering {
  public:
    PivotTextNumbering() = default;
    // Numbers at most `most_texts` distinct texts: the field's numbering is
    // given up when one more comes, and finish() then answers no numbers.
    explicit PivotTextNumbering(std::size_t most_texts) : most_texts_(most_texts) {}

    // Inline: the cache calls it for every cell it reads, most of them no
    // texts.
    void add(const Value& value, std::size_t expected_records) {
        const std::size_t record = records_++;
        if (value.kind() == ValueKind::Text)
            add_text(value.as_text(), record, expected_records);
        else if (!out_.numbers.empty())
            out_.numbers.push_back(PivotTextNumbers::kNotText);
    }
    // The same as adding `count` cells none of which holds a text.
    void add_no_texts(std::size_t count) {
        records_ += count;
        if (!out_.numbers.empty())
            out_.numbers.resize(out_.numbers.size() + count, PivotTextNumbers::kNotText);
    }
    PivotTextNumbers finish();
    bool given_up() const noexcept { return given_up_; }

  private:
    void add_text(std::string_view text, std::size_t record, std::size_t expected_records);
    // Numbers the texts waiting, in the order they came.
    void number_waiting();
    // Makes room at once for the texts the records to come are likely to
    // add, when the table of folded texts is full and large: a field of a
    // text a record (an identifier column) would otherwise double its
    // table, and its keys, a dozen times over a million records.
    void foresee(std::size_t record);

    // Gives the numbering up: what it holds goes at once.
    void give_up();

    PivotTextNumbers out_;
    std::size_t most_texts_ = SIZE_MAX;
    bool given_up_ = false;
    std::size_t records_ = 0;
    std::size_t expected_records_ = 0;
    // The storage addresses met last, a slot each by address: texts shared
    // between cells are met again in the same storage. Room for a few times
    // the texts of a field of a thousand: with as many slots as texts, a
    // third of the cells found their slot taken by another text and went to
    // the folded texts, paying a mispredicted branch besides. On the heap: 64 KiB is
    // much for a stack.
    struct Recent {
        const char* data = nullptr;
        std::uint32_t number = 0;
    };
    static constexpr unsigned kRecentBits = 12;
    std::vector<Recent> recent_ = std::vector<Recent>(std::size_t{1} << kRecentBits);
    TextPositions by_folded_;  // folded text → number
    // Texts not met last in their storage wait, folded, until a batch of
    // them is looked up: the first slot each lookup reads in a table of
    // many texts is asked for as it comes, so the batch's misses overlap.
    struct Waiting {
        std::string folded;
        std::uint64_t hash = 0;
        std::size_t record = 0;
        const char* data = nullptr;
        std::size_t recent = 0;
    };
    static constexpr std::size_t kBatch = 16;
    std::array<Waiting, kBatch> waiting_;
    std::size_t waiting_count_ = 0;
};

}  // namespace calvix::engine
