// functions/tests/sharing_context.h — a context that shares indexes over
// every array it is asked about, as a pass does over the arrays it keeps.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "core/value.h"
#include "functions/eval_context.h"
#include "functions/shared_indexes.h"

namespace calvix::functions::testing {

class SharingContext final : public EvalContext {
  public:
    bool is_1904() const override { return false; }
    double now() const override { return 0; }
    double random_number() override { return 0.5; }
    std::optional<bool> eval_criteria_formula(std::uint64_t, std::uint64_t, const Array&,
                                              std::uint64_t) override {
        return std::nullopt;
    }
    bool has_callable() const override { return false; }
    std::optional<Value> apply_callable(const Value&) override { return std::nullopt; }
    SharedIndexes* shared_indexes(const Array& array) override {
        ++asked;
        std::unique_ptr<SharedIndexes>& slot = indexes[&array];
        if (!slot) slot = std::make_unique<SharedIndexes>();
        return slot.get();
    }

    std::map<const Array*, std::unique_ptr<SharedIndexes>> indexes;
    int asked = 0;
};

}  // namespace calvix::functions::testing
