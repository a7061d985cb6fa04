// engine/json_format/style_values.h — cell styles from in-memory JSON values,
// as commands carry them: a whole `Style` (object or array form) read with
// the keys, forms and defaults of the file's style records, and the style
// patch that changes only the keys it names.
//
// A read returns the whole record or an error; nothing partial. The errors
// are the file reader's texts without a position.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/json_format/json_error.h"
#include "model/styles/style.h"

namespace calvix::engine {

// The value is only read: nothing is copied from it but the texts kept.
JsonResult<model::Style> style_from_json_value(const nlohmann::json& value);
JsonResult<model::Font> font_from_json_value(const nlohmann::json& value);
JsonResult<model::Color> color_from_json_value(const nlohmann::json& value);

// The JSON form of `style`, every key present (as the file writes it), with
// the values its text reads back as: a font size of 11.3 is 11.3, not the
// digits of the 32-bit float widened.
nlohmann::json style_to_json_value(const model::Style& style);

// `patch` merged into `base`: when both are objects, each member of the patch
// is merged into the base's member of that key (null when the base lacks it)
// and the base's other members stay; otherwise the result is the patch.
// Never fails.
nlohmann::json json_merge(nlohmann::json base, const nlohmann::json& patch);

// `patch` merged into the JSON form of `base` (objects merge key by key, a
// colour and every other value replaces) and read back whole. On an error the caller
// keeps `base`: nothing is changed.
JsonResult<model::Style> apply_style_patch(const model::Style& base, const nlohmann::json& patch);

}  // namespace calvix::engine
