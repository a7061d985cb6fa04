// functions/lookup/exact_index.cpp — building an ExactIndex and searching
// through it.
#include "functions/lookup/exact_index.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "core/unicode.h"
#include "functions/shared_indexes.h"

namespace calvix::functions {

namespace {

// The key of a value under lookup equality; none for values that equal
// nothing (NaN, arrays).
std::optional<std::string> exact_key(const Value& v) {
    switch (v.kind()) {
        case ValueKind::Number: {
            double x = v.as_number();
            if (std::isnan(x)) return std::nullopt;
            if (x == 0) x = 0.0;
            const auto bits = std::bit_cast<std::uint64_t>(x);
            std::string key(9, 'n');
            std::memcpy(key.data() + 1, &bits, 8);
            return key;
        }
        case ValueKind::Text:
            return "t" + lowercase_full(v.as_text());
        case ValueKind::Bool:
            return v.as_bool() ? "b1" : "b0";
        case ValueKind::Error:
            return std::string("e") +
                   static_cast<char>(static_cast<std::uint8_t>(v.as_error()) + 1);
        case ValueKind::Empty:
            return "z";
        case ValueKind::Array:
            break;
    }
    return std::nullopt;
}

}  // namespace

ExactIndex::ExactIndex(const Array& array, bool by_column, std::size_t line) {
    const std::size_t n = by_column ? array.rows : array.cols;
    for (std::size_t i = 0; i < n; ++i) {
        const Value& v = by_column ? array.at(i, line) : array.at(line, i);
        std::optional<std::string> key = exact_key(v);
        if (!key) continue;
        const auto at = static_cast<std::uint32_t>(i);
        const auto [it, fresh] = first_last_.try_emplace(std::move(*key), at, at);
        if (!fresh) it->second.second = at;
    }
}

std::optional<std::size_t> ExactIndex::find(const Value& value, bool backward) const {
    const std::optional<std::string> key = exact_key(value);
    if (!key) return std::nullopt;
    const auto it = first_last_.find(*key);
    if (it == first_last_.end()) return std::nullopt;
    return backward ? it->second.second : it->second.first;
}

std::optional<std::optional<std::size_t>> shared_exact_find(EvalContext* context,
                                                            const Array& array, bool by_column,
                                                            std::size_t line, const Value& value,
                                                            bool backward) {
    if (context == nullptr) return std::nullopt;
    SharedIndexes* shared = context->shared_indexes(array);
    if (shared == nullptr) return std::nullopt;
    const IndexKind kind = by_column ? IndexKind::ExactColumn : IndexKind::ExactRow;
    const ExactIndex& index =
        shared->get<ExactIndex>(kind, line, [&] { return ExactIndex(array, by_column, line); });
    return index.find(value, backward);
}

}  // namespace calvix::functions
