// engine/json_format/key_tables.h — the member names of the records of the
// JSON workbook file, in declaration order, with how each is read when it is
// absent.
//
// These tables are the one source of the names and their order: the readers
// match keys against them, the array form takes values in their order, and
// the writers write the members in the same order. Records whose readers
// decide every absent key themselves still list their names here.
#pragma once

#include <array>
#include <string_view>

#include "engine/json_format/record_reader.h"

namespace calvix::engine::keys {

inline constexpr KeyRule R = KeyRule::Required;
inline constexpr KeyRule D = KeyRule::Default;
inline constexpr KeyRule O = KeyRule::Optional;

// --- references and values ---------------------------------------------------

inline constexpr std::array<RecordKey, 2> kCellRefKeys{{{"row", R}, {"col", R}}};
inline constexpr RecordShape kCellRef{"CellRef", kCellRefKeys};

inline constexpr std::array<RecordKey, 2> kRangeRefKeys{{{"start", R}, {"end", R}}};
inline constexpr RecordShape kRangeRef{"RangeRef", kRangeRefKeys};

// --- the workbook and its records --------------------------------------------

// "show_objects", "phonetics" and "macros" have defaults; "vba_project" and
// "csv_delimiter" are optional but count as defaults, so the array form may
// end after "cell_styles"; "structure_password" is optional and its element
// must stand in the array form.
inline constexpr std::array<RecordKey, 17> kWorkbookKeys{{
    {"sheets", R},
    {"names", R},
    {"styles", R},
    {"theme", R},
    {"date_system", R},
    {"calc", R},
    {"show_objects", D},
    {"active_sheet", R},
    {"props", R},
    {"protected_structure", R},
    {"structure_password", O},
    {"custom_lists", R},
    {"cell_styles", R},
    {"phonetics", D},
    {"vba_project", D},
    {"csv_delimiter", D},
    {"macros", D},
}};
inline constexpr RecordShape kWorkbook{"Workbook", kWorkbookKeys};
// Field numbers of the workbook record.
enum WorkbookField : std::size_t {
    kSheets,
    kNames,
    kStyles,
    kTheme,
    kDateSystem,
    kCalc,
    kShowObjects,
    kActiveSheet,
    kProps,
    kProtectedStructure,
    kStructurePassword,
    kCustomLists,
    kCellStyles,
    kPhonetics,
    kVbaProject,
    kCsvDelimiter,
    kMacros,
};

inline constexpr std::array<RecordKey, 5> kCalcSettingsKeys{{
    {"mode", R},
    {"iterative", R},
    {"max_iterations", R},
    {"max_change", R},
    {"precision_as_displayed", R},
}};
inline constexpr RecordShape kCalcSettings{"CalcSettings", kCalcSettingsKeys};

inline constexpr std::array<RecordKey, 6> kDocPropsKeys{{
    {"title", R},
    {"subject", R},
    {"author", R},
    {"company", R},
    {"keywords", R},
    {"description", R},
}};
inline constexpr RecordShape kDocProps{"DocProps", kDocPropsKeys};

inline constexpr std::array<RecordKey, 5> kDefinedNameKeys{{
    {"name", R},
    {"scope", O},
    {"formula", R},
    {"comment", R},
    {"hidden", R},
}};
inline constexpr RecordShape kDefinedName{"DefinedName", kDefinedNameKeys};

inline constexpr std::array<RecordKey, 3> kPhoneticStringKeys{{
    {"text", R}, {"runs", R}, {"props", D},  // the array form may end before it
}};
inline constexpr RecordShape kPhoneticString{"PhoneticString", kPhoneticStringKeys};

inline constexpr std::array<RecordKey, 3> kPhoneticRunKeys{{
    {"start", R},
    {"end", R},
    {"text", R},
}};
inline constexpr RecordShape kPhoneticRun{"PhoneticRun", kPhoneticRunKeys};

inline constexpr std::array<RecordKey, 3> kPhoneticPropsKeys{{
    {"font_id", D},
    {"kind", D},
    {"alignment", D},
}};
inline constexpr RecordShape kPhoneticProps{"PhoneticProps", kPhoneticPropsKeys};

// --- styles ------------------------------------------------------------------

inline constexpr std::array<RecordKey, 1> kStyleTableKeys{{{"styles", R}}};
inline constexpr RecordShape kStyleTable{"StyleTable", kStyleTableKeys};

inline constexpr std::array<RecordKey, 7> kStyleKeys{{
    {"font", R},
    {"fill", R},
    {"borders", R},
    {"align", R},
    {"num_fmt", R},
    {"protection", R},
    {"dxf_stated", D},
}};
inline constexpr RecordShape kStyle{"Style", kStyleKeys};

inline constexpr std::array<RecordKey, 11> kFontKeys{{
    {"name", R},
    {"size", R},
    {"bold", R},
    {"italic", R},
    {"underline", R},
    {"strike", R},
    {"color", R},
    {"vert", R},
    {"charset", D},
    {"family", D},
    {"minor", D},
}};
inline constexpr RecordShape kFont{"Font", kFontKeys};

inline constexpr std::array<RecordKey, 3> kFillKeys{{{"pattern", R}, {"fg", R}, {"bg", R}}};
inline constexpr RecordShape kFill{"Fill", kFillKeys};

inline constexpr std::array<RecordKey, 6> kBordersKeys{{
    {"left", R},
    {"right", R},
    {"top", R},
    {"bottom", R},
    {"diag_down", R},
    {"diag_up", R},
}};
inline constexpr RecordShape kBorders{"Borders", kBordersKeys};

inline constexpr std::array<RecordKey, 2> kBorderLineKeys{{{"style", R}, {"color", R}}};
inline constexpr RecordShape kBorderLine{"BorderLine", kBorderLineKeys};

inline constexpr std::array<RecordKey, 6> kAlignmentKeys{{
    {"h", R},
    {"v", R},
    {"wrap", R},
    {"shrink", R},
    {"indent", R},
    {"rotation", R},
}};
inline constexpr RecordShape kAlignment{"Alignment", kAlignmentKeys};

inline constexpr std::array<RecordKey, 2> kProtectionKeys{{{"locked", R}, {"hidden", R}}};
inline constexpr RecordShape kProtection{"Protection", kProtectionKeys};

// "scheme" may be left out of the object form only: in the array form its
// element must stand (null for none).
inline constexpr std::array<RecordKey, 8> kDxfStatedKeys{{
    {"bold", R},
    {"italic", R},
    {"strike", R},
    {"underline", R},
    {"size", R},
    {"name", R},
    {"scheme", O},
    {"protection", R},
}};
inline constexpr RecordShape kDxfStated{"DxfStated", kDxfStatedKeys};

// --- floating objects ----------------------------------------------------------

inline constexpr std::array<RecordKey, 6> kAnchorKeys{{
    {"cell", R},
    {"dx", R},
    {"dy", R},
    {"width", R},
    {"height", R},
    {"mode", D},
}};
inline constexpr RecordShape kAnchor{"Anchor", kAnchorKeys};

inline constexpr std::array<RecordKey, 7> kShapeKeys{{
    {"id", R},
    {"kind", R},
    {"anchor", R},
    {"fill", R},
    {"line", R},
    {"text", R},
    {"format", D},
}};
inline constexpr RecordShape kShape{"Shape", kShapeKeys};

// Every key may be left out, in either form.
inline constexpr std::array<RecordKey, 10> kShapeFormatKeys{{
    {"no_line", D},
    {"font_size", D},
    {"bold", D},
    {"italic", D},
    {"font", D},
    {"text_color", D},
    {"text_outline", D},
    {"align", D},
    {"anchor", D},
    {"rtl", D},
}};
inline constexpr RecordShape kShapeFormat{"ShapeFormat", kShapeFormatKeys};

inline constexpr std::array<RecordKey, 5> kImageKeys{
    {{"id", R}, {"anchor", R}, {"data", R}, {"mime", R}, {"alt", R}}};
inline constexpr RecordShape kImage{"Image", kImageKeys};

// "selected" is null when every item is selected; its element must stand in
// the array form.
inline constexpr std::array<RecordKey, 7> kSlicerKeys{{
    {"id", R},
    {"table", R},
    {"column", R},
    {"caption", R},
    {"anchor", R},
    {"selected", O},
    {"columns", R},
}};
inline constexpr RecordShape kSlicer{"Slicer", kSlicerKeys};

// --- tables and filters --------------------------------------------------------

// "filter", "table_type" and "connection_id" may be left off the array form.
inline constexpr std::array<RecordKey, 15> kTableKeys{{
    {"id", R},
    {"name", R},
    {"range", R},
    {"header_row", R},
    {"totals_row", R},
    {"columns", R},
    {"style", R},
    {"banded_rows", R},
    {"banded_cols", R},
    {"first_col", R},
    {"last_col", R},
    {"filter_button", R},
    {"filter", D},
    {"table_type", D},
    {"connection_id", D},
}};
inline constexpr RecordShape kTable{"Table", kTableKeys};

// "totals_label" and "formula" need their element in the array form (null
// when empty); "unique_name" and "xml" may be left off.
inline constexpr std::array<RecordKey, 6> kTableColumnKeys{{
    {"name", R},
    {"totals", R},
    {"totals_label", O},
    {"formula", O},
    {"unique_name", D},
    {"xml", D},
}};
inline constexpr RecordShape kTableColumn{"TableColumn", kTableColumnKeys};

inline constexpr std::array<RecordKey, 4> kXmlColumnPrKeys{{
    {"map_id", R},
    {"xpath", R},
    {"data_type", R},
    {"denormalized", R},
}};
inline constexpr RecordShape kXmlColumnPr{"XmlColumnPr", kXmlColumnPrKeys};

inline constexpr std::array<RecordKey, 2> kAutoFilterKeys{{{"range", R}, {"criteria", R}}};
inline constexpr RecordShape kAutoFilter{"AutoFilter", kAutoFilterKeys};

// The struct variants of a filter criterion; a key that may be empty still
// needs its element (null) in the array form.
inline constexpr std::array<RecordKey, 2> kValuesCriterionKeys{{{"values", R}, {"blanks", R}}};
inline constexpr RecordShape kValuesCriterion{"variant FilterCriterion::Values",
                                              kValuesCriterionKeys};
inline constexpr std::array<RecordKey, 3> kCustomCriterionKeys{{{"a", R}, {"b", O}, {"and", R}}};
inline constexpr RecordShape kCustomCriterion{"variant FilterCriterion::Custom",
                                              kCustomCriterionKeys};
inline constexpr std::array<RecordKey, 3> kTop10CriterionKeys{
    {{"bottom", R}, {"percent", R}, {"count", R}}};
inline constexpr RecordShape kTop10Criterion{"variant FilterCriterion::Top10", kTop10CriterionKeys};
inline constexpr std::array<RecordKey, 2> kIconCriterionKeys{{{"set", R}, {"id", O}}};
inline constexpr RecordShape kIconCriterion{"variant FilterCriterion::Icon", kIconCriterionKeys};

// --- conditional formats and validations -------------------------------------

inline constexpr std::array<RecordKey, 4> kCondFormatKeys{{
    {"ranges", R},
    {"rule", R},
    {"priority", R},
    {"stop_if_true", R},
}};
inline constexpr RecordShape kCondFormat{"CondFormat", kCondFormatKeys};

// The bodies of the rule variants; "b" of CellIs may be null or absent but
// needs its element in the array form.
inline constexpr std::array<RecordKey, 4> kCellIsKeys{
    {{"op", R}, {"a", R}, {"b", O}, {"style", R}}};
inline constexpr std::array<RecordKey, 2> kExpressionKeys{{{"formula", R}, {"style", R}}};
inline constexpr std::array<RecordKey, 2> kTextRuleKeys{{{"text", R}, {"style", R}}};
inline constexpr std::array<RecordKey, 1> kStyleRuleKeys{{{"style", R}}};
inline constexpr std::array<RecordKey, 4> kTop10RuleKeys{
    {{"bottom", R}, {"percent", R}, {"rank", R}, {"style", R}}};
inline constexpr std::array<RecordKey, 4> kAverageRuleKeys{
    {{"below", R}, {"equal", R}, {"std_dev", R}, {"style", R}}};
inline constexpr std::array<RecordKey, 2> kPeriodRuleKeys{{{"period", R}, {"style", R}}};
inline constexpr std::array<RecordKey, 1> kColorScaleKeys{{{"stops", R}}};
inline constexpr std::array<RecordKey, 5> kDataBarKeys{{
    {"min", R},
    {"max", R},
    {"color", R},
    {"gradient", R},
    {"show_value", R},
}};
inline constexpr std::array<RecordKey, 4> kIconSetKeys{
    {{"set", R}, {"thresholds", R}, {"reverse", R}, {"show_value", R}}};
// In the order of the rule's variants; the names read "variant CfRule::X".
inline constexpr std::array<RecordShape, 18> kCfRuleBodies{{
    {"variant CfRule::CellIs", kCellIsKeys},
    {"variant CfRule::Expression", kExpressionKeys},
    {"variant CfRule::ContainsText", kTextRuleKeys},
    {"variant CfRule::NotContainsText", kTextRuleKeys},
    {"variant CfRule::BeginsWith", kTextRuleKeys},
    {"variant CfRule::EndsWith", kTextRuleKeys},
    {"variant CfRule::Blanks", kStyleRuleKeys},
    {"variant CfRule::NoBlanks", kStyleRuleKeys},
    {"variant CfRule::Errors", kStyleRuleKeys},
    {"variant CfRule::NoErrors", kStyleRuleKeys},
    {"variant CfRule::Duplicate", kStyleRuleKeys},
    {"variant CfRule::Unique", kStyleRuleKeys},
    {"variant CfRule::Top10", kTop10RuleKeys},
    {"variant CfRule::AboveAverage", kAverageRuleKeys},
    {"variant CfRule::TimePeriod", kPeriodRuleKeys},
    {"variant CfRule::ColorScale", kColorScaleKeys},
    {"variant CfRule::DataBar", kDataBarKeys},
    {"variant CfRule::IconSet", kIconSetKeys},
}};

// Every key but "f2" is required.
inline constexpr std::array<RecordKey, 14> kValidationKeys{{
    {"ranges", R},
    {"kind", R},
    {"op", R},
    {"f1", R},
    {"f2", O},
    {"allow_blank", R},
    {"in_cell_dropdown", R},
    {"input_title", R},
    {"input_message", R},
    {"show_input", R},
    {"error_title", R},
    {"error_message", R},
    {"error_style", R},
    {"show_error", R},
}};
inline constexpr RecordShape kValidation{"Validation", kValidationKeys};

// --- comments, notes and hyperlinks -------------------------------------------

// "dates", "note_box" and "author_line" may be left out ("note_box" also as
// null); a note without "author_line" is saved with its author's line.
inline constexpr std::array<RecordKey, 9> kCommentKeys{{
    {"author", R},
    {"text", R},
    {"replies", R},
    {"threaded", R},
    {"resolved", R},
    {"visible", R},
    {"dates", D},
    {"note_box", D},
    {"author_line", D},
}};
inline constexpr RecordShape kComment{"Comment", kCommentKeys};
inline constexpr std::array<RecordKey, 3> kNoteBoxKeys{{{"from", R}, {"to", R}, {"size_pt", D}}};
inline constexpr RecordShape kNoteBox{"NoteBox", kNoteBoxKeys};
inline constexpr std::array<RecordKey, 4> kNoteCornerKeys{
    {{"col", R}, {"col_px", R}, {"row", R}, {"row_px", R}}};
inline constexpr RecordShape kNoteCorner{"NoteCorner", kNoteCornerKeys};
inline constexpr std::array<RecordKey, 3> kHyperlinkKeys{
    {{"target", R}, {"tooltip", O}, {"external", D}}};
inline constexpr RecordShape kHyperlink{"Hyperlink", kHyperlinkKeys};

// --- charts and sparklines ---------------------------------------------------

// The titles and "source" need their element in the array form (null when
// empty); "pivot" may be left off.
inline constexpr std::array<RecordKey, 14> kChartKeys{{
    {"id", R},
    {"kind", R},
    {"anchor", R},
    {"title", O},
    {"series", R},
    {"legend", R},
    {"data_labels", R},
    {"gridlines", R},
    {"style", R},
    {"x_title", O},
    {"y_title", O},
    {"source", O},
    {"by_rows", R},
    {"pivot", D},
}};
inline constexpr RecordShape kChart{"Chart", kChartKeys};

// The optional texts, colour and kind need their element in the array form;
// the last three may be left off.
inline constexpr std::array<RecordKey, 10> kSeriesKeys{{
    {"name", O},
    {"categories", O},
    {"values", R},
    {"bubble_sizes", O},
    {"color", O},
    {"secondary", R},
    {"kind", O},
    {"smooth", D},
    {"quartiles", D},
    {"trendlines", D},
}};
inline constexpr RecordShape kSeries{"Series", kSeriesKeys};

inline constexpr std::array<RecordKey, 10> kTrendlineKeys{{
    {"kind", R},
    {"name", O},
    {"forward", R},
    {"backward", R},
    {"intercept", O},
    {"display_equation", R},
    {"display_r_squared", R},
    {"color", O},
    {"width", O},
    {"dash", O},
}};
inline constexpr RecordShape kTrendline{"Trendline", kTrendlineKeys};

inline constexpr std::array<RecordKey, 5> kSparklineKeys{
    {{"cell", R}, {"source", R}, {"kind", R}, {"color", R}, {"markers", R}}};
inline constexpr RecordShape kSparkline{"Sparkline", kSparklineKeys};

// --- pivot tables ----------------------------------------------------------------

// No key of a pivot record is required: an absent one, or one past the end of
// a short array, keeps the value of a new record.
inline constexpr std::array<RecordKey, 20> kPivotTableKeys{{
    {"id", D},
    {"name", D},
    {"source", D},
    {"anchor", D},
    {"rows", D},
    {"columns", D},
    {"values", D},
    {"filters", D},
    {"layout", D},
    {"enable_show_details", D},
    {"grand_totals_rows", D},
    {"grand_totals_cols", D},
    {"subtotals", D},
    {"subtotals_top", D},
    {"style", D},
    {"show_headers", D},
    {"last_range", D},
    {"calculated_fields", D},
    {"values_on_rows", D},
    {"values_position", D},
}};
inline constexpr RecordShape kPivotTable{"PivotTable", kPivotTableKeys};

inline constexpr std::array<RecordKey, 5> kPivotFieldKeys{
    {{"source_col", D}, {"sort", D}, {"date_group", D}, {"collapsed_items", D}, {"item_order", D}}};
inline constexpr RecordShape kPivotField{"PivotField", kPivotFieldKeys};

inline constexpr std::array<RecordKey, 5> kPivotValueKeys{
    {{"source_col", D}, {"func", D}, {"name", D}, {"show_as", D}, {"number_format", D}}};
inline constexpr RecordShape kPivotValue{"PivotValue", kPivotValueKeys};

inline constexpr std::array<RecordKey, 2> kPivotFilterKeys{{{"source_col", D}, {"selected", D}}};
inline constexpr RecordShape kPivotFilter{"PivotFilter", kPivotFilterKeys};

inline constexpr std::array<RecordKey, 2> kPivotCalcFieldKeys{{{"name", D}, {"formula", D}}};
inline constexpr RecordShape kPivotCalcField{"PivotCalcField", kPivotCalcFieldKeys};

// --- what-if scenarios (kept in a hidden name, not in the workbook record) -------

inline constexpr std::array<RecordKey, 5> kScenarioKeys{
    {{"name", R}, {"sheet", R}, {"changing", R}, {"values", R}, {"comment", D}}};
inline constexpr RecordShape kScenario{"Scenario", kScenarioKeys};

// --- records whose readers come with the commands ------------------------------

template <std::size_t N>
using Names = std::array<std::string_view, N>;

inline constexpr Names<4> kEditRange{"title", "ranges", "password", "security_descriptor"};
inline constexpr Names<8> kNamedInput{"name",   "kind",     "rows",     "cols",
                                      "header", "colTypes", "nonEmpty", "defaultRef"};

}  // namespace calvix::engine::keys
