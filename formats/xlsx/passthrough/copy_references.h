// formats/xlsx/passthrough/copy_references.h — copying kept parts together with
// every part they refer to, under the package's budgets of kept content.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "core/expected.h"
#include "formats/shared/content_types.h"
#include "formats/shared/limits.h"
#include "formats/shared/package.h"
#include "formats/xlsx/passthrough/kept_content.h"

namespace calvix::xlsx {

// The part reached by each start relationship and, breadth first, every part
// it refers to, appended to `record.parts` (each part key at most once per
// record, `claimed` tracking them), and the start relationships appended to
// `record.relationships` unless their id is already there. External
// relationships are carried, never followed. A relationship to a part kind
// the reader models itself fails unless its kind is in `allowed` (ASCII case
// ignored). All or nothing for the record and `claimed`; the budgets in
// `types` stay charged for the start relationships whose walk finished.
// The message says why nothing was kept.
[[nodiscard]] calvix::Expected<void, std::string> copy_with_references(
    ContentTypes& types, Package& package, KeptContent& record, std::span<const Relationship> start,
    ClaimedParts& claimed, std::initializer_list<std::string_view> allowed = {});

}  // namespace calvix::xlsx
