// engine/json_format/json_enums.cpp — the variant names of the data-less
// enumerations.
#include "engine/json_format/json_enums.h"

#include <array>

namespace calvix::engine::json_enums {

namespace {

// A name's place in its array is its index: "D1900" is 0 and "D1904" is 1. Inserting or reordering
// names, here or in an array below, changes which variant an index writes and a name reads as. The
// declared size guards one side only: a name too many does not compile, while a name too few
// leaves an empty name at the end.
constexpr std::array<std::string_view, 2> kDateSystemNames{"D1900", "D1904"};
// "None" comes last here, at index 2, so index 0 means "All" and not the absence of something.
constexpr std::array<std::string_view, 3> kShowObjectsNames{"All", "Placeholders", "None"};
constexpr std::array<std::string_view, 3> kCalcModeNames{"Automatic", "AutomaticExceptTables",
                                                         "Manual"};
constexpr std::array<std::string_view, 3> kSheetVisibilityNames{"Visible", "Hidden", "VeryHidden"};
// These names start in lower case, unlike the arrays around them. Matching is by exact bytes, so
// "Normal" would not be found here, though it is a name of kShowValuesAsNames.
constexpr std::array<std::string_view, 3> kSheetViewNames{"normal", "pageLayout",
                                                          "pageBreakPreview"};
// The names are bare words without the signs a cell shows for an error: "Div0" is index 1, "NA" is
// 6 and "Circ" is 10.
constexpr std::array<std::string_view, 11> kErrorKindNames{
    "Null", "Div0", "Value", "Ref", "Name", "Num", "NA", "GettingData", "Spill", "Calc", "Circ"};
constexpr std::array<std::string_view, 5> kUnderlineNames{"None", "Single", "Double",
                                                          "SingleAccounting", "DoubleAccounting"};
constexpr std::array<std::string_view, 3> kVertAlignNames{"Baseline", "Superscript", "Subscript"};
// The grays are not sorted by density: "Gray50" is 2, "Gray75" is 3 and "Gray25" is 4. The six
// line patterns run in the same order in both weights, so a light one lies six places after its
// dark one, as with "DarkHorizontal" at 7 and "LightHorizontal" at 13.
constexpr std::array<std::string_view, 19> kPatternTypeNames{
    "None",      "Solid",    "Gray50",         "Gray75",          "Gray25",
    "Gray125",   "Gray0625", "DarkHorizontal", "DarkVertical",    "DarkDown",
    "DarkUp",    "DarkGrid", "DarkTrellis",    "LightHorizontal", "LightVertical",
    "LightDown", "LightUp",  "LightGrid",      "LightTrellis"};
// Line weights and dash forms are mixed, so the index says nothing about thickness: "Thick" is 3
// and "Hair" is 7. "DashDot" is 9 here but 4 in kLineDashNames, so an index must not be carried
// from one enumeration to the other.
constexpr std::array<std::string_view, 14> kBorderStyleNames{"None",
                                                             "Thin",
                                                             "Medium",
                                                             "Thick",
                                                             "Dashed",
                                                             "Dotted",
                                                             "Double",
                                                             "Hair",
                                                             "MediumDashed",
                                                             "DashDot",
                                                             "MediumDashDot",
                                                             "DashDotDot",
                                                             "MediumDashDotDot",
                                                             "SlantDashDot"};
// Shares words with kVAlignNames at other places: "Center" is 2 here and 1 there, "Distributed" is
// 7 here and 4 there.
constexpr std::array<std::string_view, 8> kHAlignNames{
    "General", "Left", "Center", "Right", "Fill", "Justify", "CenterAcross", "Distributed"};
constexpr std::array<std::string_view, 5> kVAlignNames{"Top", "Center", "Bottom", "Justify",
                                                       "Distributed"};
// Not interchangeable with kPivotFunctionNames: "Sum" is 6 here and 0 there, and the count of
// numbers is spelled "CountNums" here but "CountNumbers" there.
constexpr std::array<std::string_view, 10> kTotalsFunctionNames{
    "None", "Average", "Count", "CountNums", "Max", "Min", "Sum", "StdDev", "Var", "Custom"};
// The strict comparisons come before the inclusive ones: "Greater" is 4, "Less" is 5,
// "GreaterOrEqual" is 6 and "LessOrEqual" is 7. kIfOpNames uses short names and another order.
constexpr std::array<std::string_view, 8> kCfOperatorNames{"Between",        "NotBetween", "Equal",
                                                           "NotEqual",       "Greater",    "Less",
                                                           "GreaterOrEqual", "LessOrEqual"};
// "Any" at index 0 differs from the "any" of kColTypeNames by case alone, and that one stands at
// index 4.
constexpr std::array<std::string_view, 8> kValidationKindNames{
    "Any", "Whole", "Decimal", "List", "Date", "Time", "TextLength", "Custom"};
constexpr std::array<std::string_view, 3> kErrorStyleNames{"Stop", "Warning", "Information"};
// Related kinds stand side by side, for example the columns at 0 to 2, the bars at 3 to 5 and the
// areas at 11 to 13. A new kind put beside its relatives would shift the ones after it; put after
// "Combo", at index 26, it leaves the existing indices alone.
constexpr std::array<std::string_view, 26> kChartKindNames{"ColumnClustered",
                                                           "ColumnStacked",
                                                           "ColumnStacked100",
                                                           "BarClustered",
                                                           "BarStacked",
                                                           "BarStacked100",
                                                           "Line",
                                                           "LineMarkers",
                                                           "LineStacked",
                                                           "Pie",
                                                           "Doughnut",
                                                           "Area",
                                                           "AreaStacked",
                                                           "AreaStacked100",
                                                           "Scatter",
                                                           "ScatterLines",
                                                           "Bubble",
                                                           "Radar",
                                                           "Histogram",
                                                           "Waterfall",
                                                           "Funnel",
                                                           "Treemap",
                                                           "Sunburst",
                                                           "BoxWhisker",
                                                           "Stock",
                                                           "Combo"};
// "None" is index 0, so a zero index means no legend position, while "Bottom" is 1.
constexpr std::array<std::string_view, 5> kLegendPositionNames{"None", "Bottom", "Top", "Left",
                                                               "Right"};
constexpr std::array<std::string_view, 2> kQuartileMethodNames{"Exclusive", "Inclusive"};
// "Dash" and "Dot" are the spellings here, against "Dashed" and "Dotted" in kBorderStyleNames, so
// a name valid for a border may be unknown for a line.
constexpr std::array<std::string_view, 11> kLineDashNames{
    "Solid",        "Dot",     "Dash",   "LgDash",     "DashDot",      "LgDashDot",
    "LgDashDotDot", "SysDash", "SysDot", "SysDashDot", "SysDashDotDot"};
// "Line" is 0 here, 4 in kShapeKindNames and 6 in kChartKindNames: the word alone does not give
// the index without its enumeration.
constexpr std::array<std::string_view, 3> kSparklineKindNames{"Line", "Column", "WinLoss"};
constexpr std::array<std::string_view, 3> kAnchorModeNames{"MoveAndSize", "MoveOnly", "Absolute"};
constexpr std::array<std::string_view, 9> kShapeKindNames{
    "Rectangle", "RoundedRectangle", "Ellipse", "Triangle", "Line",
    "Arrow",     "TextBox",          "Icon",    "Ink"};
constexpr std::array<std::string_view, 3> kShapeTextAlignNames{"Left", "Center", "Right"};
// The middle position is "Middle" here, whereas kVAlignNames calls it "Center".
constexpr std::array<std::string_view, 3> kShapeTextAnchorNames{"Top", "Middle", "Bottom"};
// "None" stands last, at index 2, so a zero index means "Asc". In kPivotDateGroupNames, "None" is
// index 0.
constexpr std::array<std::string_view, 3> kPivotSortNames{"Asc", "Desc", "None"};
constexpr std::array<std::string_view, 5> kPivotDateGroupNames{"None", "Years", "Quarters",
                                                               "Months", "Days"};
constexpr std::array<std::string_view, 11> kPivotFunctionNames{
    "Sum",          "Count",  "Average", "Max", "Min", "Product",
    "CountNumbers", "StdDev", "StdDevP", "Var", "VarP"};
constexpr std::array<std::string_view, 6> kShowValuesAsNames{
    "Normal", "PercentOfGrandTotal", "PercentOfColumnTotal", "PercentOfRowTotal", "RunningTotal",
    "Rank"};
constexpr std::array<std::string_view, 3> kPivotLayoutNames{"Compact", "Outline", "Tabular"};
constexpr std::array<std::string_view, 2> kPageOrientationNames{"Portrait", "Landscape"};
// From here to the end the names start in lower case, and words inside a name are marked by a
// capital, as in "shiftDown" and "notEmpty".
constexpr std::array<std::string_view, 2> kInputKindNames{"cell", "range"};
constexpr std::array<std::string_view, 5> kColTypeNames{"number", "text", "date", "bool", "any"};
constexpr std::array<std::string_view, 5> kOnConflictNames{"ask", "fail", "overwrite", "shiftDown",
                                                           "shiftRight"};
// The two emptiness tests, at 6 and 7, split the comparisons from "contains" at 8, so the
// comparisons are the indices 0 to 5.
constexpr std::array<std::string_view, 9> kIfOpNames{"eq", "ne",    "gt",       "ge",      "lt",
                                                     "le", "empty", "notEmpty", "contains"};
constexpr std::array<std::string_view, 2> kRepeatAxisNames{"rows", "columns"};

}  // namespace

// Each shape ties the enumeration's own name to its array. The arrays differ in length yet fit the
// same type, so the compiler does not notice a wrong pairing: kShapeTextAlign given the anchor
// names would still build, and "Left" would stop being accepted. A const at namespace scope is
// private to its source by default; the extern declarations in the header are what make these
// visible elsewhere.
const EnumShape kDateSystem{"DateSystem", kDateSystemNames};
const EnumShape kShowObjects{"ShowObjects", kShowObjectsNames};
const EnumShape kCalcMode{"CalcMode", kCalcModeNames};
const EnumShape kSheetVisibility{"SheetVisibility", kSheetVisibilityNames};
const EnumShape kSheetView{"SheetView", kSheetViewNames};
const EnumShape kErrorKind{"ErrorKind", kErrorKindNames};
const EnumShape kUnderline{"Underline", kUnderlineNames};
const EnumShape kVertAlign{"VertAlign", kVertAlignNames};
const EnumShape kPatternType{"PatternType", kPatternTypeNames};
const EnumShape kBorderStyle{"BorderStyle", kBorderStyleNames};
const EnumShape kHAlign{"HAlign", kHAlignNames};
const EnumShape kVAlign{"VAlign", kVAlignNames};
const EnumShape kTotalsFunction{"TotalsFunction", kTotalsFunctionNames};
const EnumShape kCfOperator{"CfOperator", kCfOperatorNames};
const EnumShape kValidationKind{"ValidationKind", kValidationKindNames};
const EnumShape kErrorStyle{"ErrorStyle", kErrorStyleNames};
const EnumShape kChartKind{"ChartKind", kChartKindNames};
const EnumShape kLegendPosition{"LegendPosition", kLegendPositionNames};
const EnumShape kQuartileMethod{"QuartileMethod", kQuartileMethodNames};
const EnumShape kLineDash{"LineDash", kLineDashNames};
const EnumShape kSparklineKind{"SparklineKind", kSparklineKindNames};
const EnumShape kAnchorMode{"AnchorMode", kAnchorModeNames};
const EnumShape kShapeKind{"ShapeKind", kShapeKindNames};
const EnumShape kShapeTextAlign{"ShapeTextAlign", kShapeTextAlignNames};
const EnumShape kShapeTextAnchor{"ShapeTextAnchor", kShapeTextAnchorNames};
const EnumShape kPivotSort{"PivotSort", kPivotSortNames};
const EnumShape kPivotDateGroup{"PivotDateGroup", kPivotDateGroupNames};
const EnumShape kPivotFunction{"PivotFunction", kPivotFunctionNames};
const EnumShape kShowValuesAs{"ShowValuesAs", kShowValuesAsNames};
const EnumShape kPivotLayout{"PivotLayout", kPivotLayoutNames};
const EnumShape kPageOrientation{"PageOrientation", kPageOrientationNames};
const EnumShape kInputKind{"InputKind", kInputKindNames};
const EnumShape kColType{"ColType", kColTypeNames};
const EnumShape kOnConflict{"OnConflict", kOnConflictNames};
const EnumShape kIfOp{"IfOp", kIfOpNames};
const EnumShape kRepeatAxis{"RepeatAxis", kRepeatAxisNames};

}  // namespace calvix::engine::json_enums

namespace calvix::engine {

// `index` must be below the number of names in `shape`, since it is used as it comes. With
// kDateSystem, index 1 writes "D1904". The index has to belong to the same enumeration as the
// shape: the 6 of "Sum" in kTotalsFunction would write "CountNumbers" through kPivotFunction.
void write_variant(JsonWriter& writer, const EnumShape& shape, std::size_t index) {
    writer.string(shape.variants[index]);
}

}  // namespace calvix::engine
