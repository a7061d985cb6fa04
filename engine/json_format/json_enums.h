// engine/json_format/json_enums.h — the enumerations of the JSON workbook
// form whose variants carry no data: their names in the order of their
// indices, which is how the model keeps them.
//
// The JSON form names a variant, never its index; names are case-sensitive
// and belong to their enumeration only ("None" of Underline and "None" of
// LegendPosition are unrelated).
#pragma once

#include <cstddef>

#include "engine/json_format/json_writer.h"
#include "engine/json_format/record_reader.h"

namespace calvix::engine::json_enums {

extern const EnumShape kDateSystem;
extern const EnumShape kShowObjects;
extern const EnumShape kCalcMode;
extern const EnumShape kSheetVisibility;
extern const EnumShape kSheetView;
extern const EnumShape kErrorKind;
extern const EnumShape kUnderline;
extern const EnumShape kVertAlign;
extern const EnumShape kPatternType;
extern const EnumShape kBorderStyle;
extern const EnumShape kHAlign;
extern const EnumShape kVAlign;
extern const EnumShape kTotalsFunction;
extern const EnumShape kCfOperator;
extern const EnumShape kValidationKind;
extern const EnumShape kErrorStyle;
extern const EnumShape kChartKind;
extern const EnumShape kLegendPosition;
extern const EnumShape kQuartileMethod;
extern const EnumShape kLineDash;
extern const EnumShape kSparklineKind;
extern const EnumShape kAnchorMode;
extern const EnumShape kShapeKind;
extern const EnumShape kShapeTextAlign;
extern const EnumShape kShapeTextAnchor;
extern const EnumShape kPivotSort;
extern const EnumShape kPivotDateGroup;
extern const EnumShape kPivotFunction;
extern const EnumShape kShowValuesAs;
extern const EnumShape kPivotLayout;
extern const EnumShape kPageOrientation;
extern const EnumShape kInputKind;
extern const EnumShape kColType;
extern const EnumShape kOnConflict;
extern const EnumShape kIfOp;
extern const EnumShape kRepeatAxis;

}  // namespace calvix::engine::json_enums

namespace calvix::engine {

// Writes the variant `index` of `shape` as its name.
void write_variant(JsonWriter& writer, const EnumShape& shape, std::size_t index);

}  // namespace calvix::engine
