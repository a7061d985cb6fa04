// model/cells/compact_text.cpp — storing a compact text inside the object or in
// one heap block, and printing it for test messages.
#include "model/cells/compact_text.h"

#include <cstring>
#include <limits>
#include <ostream>
#include <stdexcept>

#include "core/record_pool.h"

namespace calvix::model {

namespace {

// A formula text past the inline room is mostly 16 to 40 characters, one per
// formula cell: those come from the shared pools (in steps of 8 bytes, where
// the C allocator's chunks step by 16 and add 8).
char* take_chars(std::size_t n) {
    if (n <= RecordPool::kSharedUpTo) return static_cast<char*>(RecordPool::shared(n).take());
    return new char[n];
}

void give_chars(char* chars, std::size_t n) noexcept {
    if (n <= RecordPool::kSharedUpTo) {
        RecordPool::shared(n).give(chars);
        return;
    }
    delete[] chars;
}

}  // namespace

void CompactText::assign(std::string_view text) {
    if (text.size() <= kInline) {
        std::memcpy(rep_.local, text.data(), text.size());
        set_local_size(text.size());
        return;
    }
    // Formula texts are far shorter than 4 GiB; a longer one is an internal bug.
    if (text.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("CompactText: text too long");
    char* chars = take_chars(text.size());
    std::memcpy(chars, text.data(), text.size());
    rep_.heap.chars = chars;
    rep_.heap.size = static_cast<std::uint32_t>(text.size());
    rep_.local[kTag] = static_cast<char>(kHeapTag);
}

void CompactText::release() noexcept {
    if (on_heap()) give_chars(rep_.heap.chars, rep_.heap.size);
    set_local_size(0);
}

void PrintTo(const CompactText& text, std::ostream* os) {
    *os << '"' << text.view() << '"';
}

}  // namespace calvix::model
