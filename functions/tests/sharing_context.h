// functions/tests/sharing_context.h — a context that shares indexes over
// every array it is asked about, as a pass does over the arrays it keeps.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "core/value.h"
#include "functions/eval_context.h"
#include "functions/shared_indexes.h"

namespace calvix::functions::testing {

class SharingContext final : public PlainEvalContext {
  public:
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
